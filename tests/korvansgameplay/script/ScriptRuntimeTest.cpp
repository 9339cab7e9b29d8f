// The script runtime: script files, the keyword registry, controllers, the
// manager script and the pawn's jump and return protocol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KLogCapture.h"
#include "ScriptTestSupport.h"
#include "engine/KGamePlayEngine.h"
#include "script/OrvansScriptCmds.h"
#include "script/ScriptEngineCmds.h"
#include "script/ScriptController.h"
#include "base/StringInfoManager.h"
#include "pawn/KGhostManager.h"

namespace {

// Probe and Script look into the manager's loaded lists, while At looks into one controller's own
// command array. A test that steers or counts runs must therefore go through At, and a test about
// loading goes through Probe.
class ScriptRuntimeTest : public ScriptTestFixture {
protected:
    const KScriptCmdList* Script(const char16_t* name) { return Scripts()->FindScript(KBasicString(name)); }
    // Answers null for an unknown script, for an index past the end and for a command that is not
    // a probe, so a test can assert on the pointer before reading it. The index must not be
    // negative.
    ScriptTestProbe* Probe(const char16_t* name, int32_t index) {
        const KScriptCmdList* list = Script(name);
        if (!list || index >= list->Count()) return nullptr;
        return dynamic_cast<ScriptTestProbe*>((*list)[index]);
    }
    // A loaded one-script file of probe lines answering the results.
    KScriptController* Controller(const char16_t* name) {
        return Scripts()->CreateScriptController(KBasicString(name));
    }
    // The cast is unchecked: line i of the script must be a Probe line, which matters in scripts
    // that mix probes with Timer or WaitEvent.
    static ScriptTestProbe* At(KScriptController* c, int32_t i) {
        return static_cast<ScriptTestProbe*>(c->m_vecpScriptCmd[i]);
    }
};

// ---- files ----

TEST_F(ScriptRuntimeTest, ReadsScriptsByTheLineSyntax) {
    KLogCapture log;
    // 600 characters exceed what the reader takes as one line. The text sits inside B, so the test
    // also shows that the script around such a line survives.
    const std::u16string longLine(600, u'x');
    const int errors = Load("A.Scp", u"\xFEFF"
                                     u"BEGIN_SCRIPT A extra\r\n"
                                     u"Timer 1\r\n"
                                     u"Probe  5\n"           // two spaces: an empty token
                                     u"Probe\t5\n"           // a TAB is part of the keyword: unknown
                                     u"Probe 1 \n"           // a trailing space: an empty last token
                                     u"# a comment line\n"   // unknown keyword: ignored silently
                                     u"END_SCRIPT\n"
                                     u"Probe late\n"         // after END_SCRIPT: joins A
                                     u"\n"
                                     u"BEGIN_SCRIPT B\n" +
                                     longLine + u"\nTimer 2\nEND_SCRIPT");  // last line without LF
    EXPECT_EQ(errors, 1) << log.Dump();  // the over-long line
    ASSERT_NE(Script(u"A"), nullptr);
    // Timer, the two space-separated probes and the late probe make four. The TAB line and the
    // comment line add neither a command nor an error.
    EXPECT_EQ(Script(u"A")->Count(), 4);
    ASSERT_NE(Probe(u"A", 1), nullptr);
    // "Probe  5" splits at each space into "Probe", "" and "5". Empty tokens are kept, so a
    // doubled space shifts the later arguments by one place.
    EXPECT_EQ(Probe(u"A", 1)->count, 3);
    EXPECT_EQ(Probe(u"A", 1)->tokens[1], u"");
    EXPECT_EQ(Probe(u"A", 1)->tokens[2], u"5");
    // "Probe 1 " gives "Probe", "1" and "": the trailing space opens a third token.
    EXPECT_EQ(Probe(u"A", 2)->count, 3);
    EXPECT_EQ(Probe(u"A", 2)->tokens[2], u"");
    EXPECT_EQ(Probe(u"A", 3)->tokens[1], u"late");
    ASSERT_NE(Script(u"B"), nullptr);
    // Timer 2 is B's one command. The long line is dropped whole rather than cut into pieces, and
    // END_SCRIPT closes B even though the file ends right after it.
    EXPECT_EQ(Script(u"B")->Count(), 1);
    EXPECT_EQ(Scripts()->GetLastLoadReport().nScripts, 2);
    // Four commands in A and one in B. The late probe counts although it follows A's END_SCRIPT.
    EXPECT_EQ(Scripts()->GetLastLoadReport().nCommands, 5);
    EXPECT_TRUE(log.Contains(u"CScriptManager::LoadScript ..\\RiriData\\ClientSide1\\A.Scp: 2 scripts, 5 commands, 1 errors\n"))
        << log.Dump();
}

TEST_F(ScriptRuntimeTest, TakesAtMost32TokensOfALine) {
    std::u16string line = u"BEGIN_SCRIPT A\nProbe";
    // The keyword and 39 one-letter arguments make 40 tokens, eight more than are kept.
    for (int i = 1; i < 40; ++i) line += u" " + std::u16string(1, char16_t(u'a' + i % 26));
    EXPECT_EQ(Load("A.Scp", line + u"\nEND_SCRIPT\n"), 0);
    ASSERT_NE(Probe(u"A", 0), nullptr);
    EXPECT_EQ(Probe(u"A", 0)->count, 32);
    // The last kept token is the argument of i = 31: 31 % 26 is 5, so it is "f". The surplus is
    // dropped without an error, as the 0 from Load shows.
    EXPECT_EQ(Probe(u"A", 0)->tokens[31], std::u16string(1, char16_t(u'a' + 31 % 26)));
}

TEST_F(ScriptRuntimeTest, BadLinesAreLoggedWithFileAndLineAndSkipped) {
    struct Case {
        std::u16string text;
        const char16_t* message;
        int32_t scripts;  // A and B still load
    };
    // Each text holds one mistake, which must cost one log line and no more. In the second case
    // the nameless BEGIN_SCRIPT is followed by Timer and END_SCRIPT, which would be errors on
    // their own outside a script, yet only the first line is reported.
    const Case cases[] = {
        {u"Timer 1\nBEGIN_SCRIPT A\nEND_SCRIPT\nBEGIN_SCRIPT B\nEND_SCRIPT\n",
         u"A.Scp line 1: CScriptManager::LoadScript() error!\n", 2},
        {u"BEGIN_SCRIPT\nTimer 1\nEND_SCRIPT\nBEGIN_SCRIPT A\nEND_SCRIPT\nBEGIN_SCRIPT B\nEND_SCRIPT\n",
         u"A.Scp line 1: CScriptManager::LoadScript() error! BEGIN_SCRIPT lost script name\n", 2},
        {u"END_SCRIPT\nBEGIN_SCRIPT A\nEND_SCRIPT\nBEGIN_SCRIPT B\nEND_SCRIPT\n",
         u"A.Scp line 1: CScriptManager::LoadScript() error!\n", 2},
        {u"BEGIN_SCRIPT A\nTimer 1 2\nEND_SCRIPT\nBEGIN_SCRIPT B\nEND_SCRIPT\n",
         u"A.Scp line 2: KScriptTimer::FromScript() error!\n", 2},
        {u"BEGIN_SCRIPT A\nReturn\nEND_SCRIPT\nBEGIN_SCRIPT B\nEND_SCRIPT\n",
         u"A.Scp line 2: KScriptReturn::FromScript() error!\n", 2},
    };
    for (const Case& c : cases) {
        // Every case defines A and B again. Without emptying the table, the scripts of the case
        // before would satisfy the count below.
        Scripts()->ClearScriptList(1);
        KLogCapture log;
        EXPECT_EQ(Load("A.Scp", c.text), 1);
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u) << log.Dump();
        EXPECT_TRUE(log.Contains(c.message)) << log.Dump();
        EXPECT_EQ(Scripts()->GetScriptCount(), c.scripts);
    }
    // A file that can't be read answers -1, which keeps it apart from 0, a file loaded with no
    // refused line, and from a positive error count.
    EXPECT_EQ(Scripts()->LoadScript(KBasicString(u"..\\RiriData\\ClientSide1\\Missing.Scp")), -1);
}

TEST_F(ScriptRuntimeTest, TheFirstDefinitionWinsAndUnfiledListsAreFreed) {
    EXPECT_EQ(Load("A.Scp", u"BEGIN_SCRIPT A\nProbe first\nEND_SCRIPT\n"), 0);
    // Neither a repeated name nor a script without END_SCRIPT counts as an error: Load still
    // answers 0, and the outcome shows only in the table and in the destroyed commands.
    EXPECT_EQ(Load("B.Scp", u"BEGIN_SCRIPT A\nProbe second\nProbe third\nEND_SCRIPT\n"
                            u"BEGIN_SCRIPT C\nProbe never ended\n"),
              0);
    ASSERT_NE(Probe(u"A", 0), nullptr);
    EXPECT_EQ(Probe(u"A", 0)->tokens[1], u"first");
    EXPECT_EQ(Script(u"C"), nullptr);
    EXPECT_EQ(ScriptTestProbe::s_nDestroyed, 3);  // the second A's two commands and C's
    Scripts()->ClearScriptList(1);
    // One more than before: the first A's single probe, which had stayed filed until the list was
    // cleared.
    EXPECT_EQ(ScriptTestProbe::s_nDestroyed, 4);
    EXPECT_EQ(Scripts()->GetScriptCount(), 0);
}

TEST_F(ScriptRuntimeTest, TextTokensShareOneScriptStringIdFreedWithTheList) {
    CStringInfoManager* strings = CStringInfoManager::Instance();
    EXPECT_EQ(Load("A.Scp", u"BEGIN_SCRIPT A\nProbe text Hello\nProbe text Hello\nProbe text Bye\nProbe text 0\n"
                            u"END_SCRIPT\n"),
              0);
    // The id is taken while the line is read. Both "Hello" lines get the same one, "Bye" gets
    // another, and the token "0" stands for no text, leaving id 0 and an empty string.
    const int32_t id = Probe(u"A", 0)->textId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(Probe(u"A", 1)->textId, id);
    EXPECT_NE(Probe(u"A", 2)->textId, id);
    EXPECT_EQ(Probe(u"A", 3)->textId, 0);
    EXPECT_TRUE(Probe(u"A", 3)->text.IsEmpty());
    KBasicString text;
    strings->GetScriptStringbyID(id, text);
    EXPECT_EQ(text, u"Hello");
    // A clone keeps the text without the id; writing with ids takes one.
    KScriptCmd* clone = Probe(u"A", 0)->Clone();
    EXPECT_EQ(static_cast<ScriptTestProbe*>(clone)->textId, 0);
    EXPECT_EQ(clone->ToScript(0), u"Probe text Hello");
    KBasicString expected(u"Probe text ");
    KStringStream n;
    n << id;
    expected += n;
    // ToScript(1) writes the id in place of the text. The clone had none, so its text is looked
    // up, and "Hello" is still registered under the id of the loaded line.
    EXPECT_EQ(clone->ToScript(1), expected);  // the same text, the same id
    // Reloads never use the ids up.
    for (int i = 0; i < 3; ++i) {
        Scripts()->ClearScriptList(1);
        // Once the list is cleared the id no longer resolves: the lookup answers 0 and fills in
        // the placeholder text. The reload then gets the same number again, and three rounds would
        // expose an id that was not given back.
        EXPECT_EQ(strings->GetScriptStringbyID(id, text), 0);
        EXPECT_EQ(text, u"[ERRORSTRING]");
        EXPECT_EQ(Load("A.Scp", u"BEGIN_SCRIPT A\nProbe text Hello\nEND_SCRIPT\n"), 0);
        EXPECT_EQ(Probe(u"A", 0)->textId, id);
    }
}

// ---- the registry ----

TEST_F(ScriptRuntimeTest, TheRegistryHoldsOnePrototypePerKeyword) {
    const char16_t* const keywords[] = {
        u"Timer", u"Board", u"Audio", u"MotionAudio", u"AudioVolumn", u"MoveTo", u"TurnTo", u"Zoom", u"PlayMotion",
        u"HideAllPlayer", u"CameraShader", u"PauseInput", u"PauseLoginMouse", u"MoveToForLogin",
        u"SetBoundingBoxForLogin", u"RestartScript", u"JumpToScript", u"CameraBlend", u"Camera", u"WaitEvent",
        u"Return", u"TempScene", u"G_JumpToScript", u"G_MoveTo", u"G_TurnTo", u"G_SetDefMotionAndRunRate",
        u"G_SetDefaultMotion", u"G_SetShowOrHide", u"G_SetGravityState", u"G_SetMarkBit", u"G_SetScenePathCrtlActor",
        u"G_SetCurrentSpeed", u"G_UseStack", u"G_HappyTime", u"G_SetFollowWho", u"G_WaitEvent", u"G_ByTimeSetSpeed",
        u"MovieMode", u"GuideTip", u"JumpByGuideTip", u"MovieFunction", u"MovieWait", u"MovieSpeak", u"MovieTxt",
        u"Speak", u"MMJumpToScript", u"MMSetActorMoveTo", u"MMSetActorTurnTo", u"MMSpawnActor", u"MMRemovActor",
        u"MMSetActorDefaultMotionAndRunRate", u"MMSetActorCurrentSpeed", u"MMSetActorSpeak",
        u"MMSetActorGravityState", u"MMByTimeSetSpeed"};
    for (const char16_t* keyword : keywords) {
        KScriptCmd* prototype = Scripts()->FindScriptCmd(KBasicString(keyword));
        // The keyword is narrowed to char only for the failure message, which works because all
        // the keywords are ASCII.
        ASSERT_NE(prototype, nullptr) << std::string(keyword, keyword + std::char_traits<char16_t>::length(keyword));
        EXPECT_EQ(prototype->GetName(), keyword);
        // Class names follow the keyword exactly, odd spellings included: "Timer" belongs to
        // KScriptTimer and "AudioVolumn" to KScriptAudioVolumn. Renaming one without the other
        // fails here.
        KBasicString className(u"KScript");
        className += keyword;
        EXPECT_EQ(KBasicString(prototype->GetRuntimeClass()->m_pszClassName), className);
    }
    EXPECT_EQ(KOrvansScriptManager::RegisteredCount(), 50);
    // The list above has 55 keywords, 50 of them counted by KOrvansScriptManager, and the
    // fixture's Probe makes 56. A new command has to raise these numbers and join the list.
    EXPECT_EQ(Scripts()->GetScriptCmdCount(), 56);  // with the suite's probe
    // A second prototype of a keyword is destroyed; the first stays.
    KScriptCmd* first = Scripts()->FindScriptCmd(KBasicString(u"Timer"));
    auto* second = static_cast<KScriptCmd*>(KObject::CreateObject(KRUNTIME_CLASS(KScriptTimer)));
    // Inserting hands the object over: the registry either keeps it or destroys it, so the caller
    // must not destroy it again. Keeping the first one means that a prototype pointer looked up
    // earlier stays the registered one.
    Scripts()->InserScriptCmd(second);
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(Scripts()->FindScriptCmd(KBasicString(u"Timer")), first);
    EXPECT_EQ(Scripts()->GetShaderNameByType(0), u"shan2");
}

// ---- controllers ----

class ScriptControllerTest : public ScriptRuntimeTest {
protected:
    // Script S of n probes; the probes of the controller answer the results.
    KScriptController* Make(std::vector<std::vector<int32_t>> results) {
        // One inner vector per probe line, holding that probe's answers run by run. None may be
        // empty, since the probe repeats its last answer when they run out.
        std::u16string text = u"BEGIN_SCRIPT S\n";
        for (size_t i = 0; i < results.size(); ++i) text += u"Probe\n";
        text += u"END_SCRIPT\n";
        // A script name that is already filed wins over a later one, so an S left from the
        // previous call would keep its old number of probes.
        Scripts()->ClearScriptList(1);
        EXPECT_EQ(Load("S.Scp", text), 0);
        KScriptController* c = Controller(u"S");
        for (size_t i = 0; i < results.size(); ++i) At(c, int32_t(i))->results = results[i];
        return c;
    }
};

TEST_F(ScriptControllerTest, EachResultCodeMovesTheControllerAsItSays) {
    struct Case {
        int32_t result;
        int tick;         // what Tick answers
        int32_t index;    // the index afterwards
        int32_t inProgress;
        int32_t secondRuns;  // runs of the command after it in that tick
    };
    // Next, Done and Skip go on to the second probe within the same tick, ending at index 2. End
    // also lands on 2 but without running it. Wait stays at 0 and is the one result that leaves
    // the command in progress. Jump stops at 1, already past the jumping command, so that a later
    // return resumes behind it. Tick answers 1 for a jump, 2 for a return and 0 otherwise.
    const Case cases[] = {
        {eScriptRun_Next, 0, 2, 0, 1},   {eScriptRun_Wait, 0, 0, 1, 0},   {eScriptRun_Done, 0, 2, 0, 1},
        {eScriptRun_Skip, 0, 2, 0, 1},   {eScriptRun_Restart, 0, 0, 0, 0}, {eScriptRun_End, 0, 2, 0, 0},
        {eScriptRun_Jump, 1, 1, 0, 0},   {eScriptRun_Return, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        KScriptController* controller = Make({{c.result}, {eScriptRun_Next}});
        EXPECT_EQ(controller->Tick(0.1, nullptr), c.tick) << c.result;
        EXPECT_EQ(controller->m_nCurIndex, c.index) << c.result;
        EXPECT_EQ(controller->m_bInProgress, c.inProgress) << c.result;
        EXPECT_EQ(At(controller, 1)->runs, c.secondRuns) << c.result;
        // Restart resets the whole list, so the second probe is reset although it has not run.
        if (c.result == eScriptRun_Restart) {
            EXPECT_EQ(At(controller, 1)->resets, 1);
        }
        controller->Destroy();
    }
    // A result outside 0..7 is the controller's fatal error.
    KScriptController* bad = Make({{9}});
    // The controller throws a wide string literal rather than an exception object, so the expected
    // type is a pointer and a handler for std::exception would not catch it.
    EXPECT_THROW(bad->Tick(0.1, nullptr), const char16_t*);
    bad->Destroy();
}

TEST_F(ScriptControllerTest, ACommandMayEndItsOwnController) {
    KScriptController* c = Make({{eScriptRun_Next}, {eScriptRun_Next}});
    // Both probes are fetched before the tick, because the controller is destroyed during it and
    // its array should not be read afterwards.
    ScriptTestProbe* first = At(c, 0);
    ScriptTestProbe* second = At(c, 1);
    first->destroyOnRun = c;
    EXPECT_EQ(c->Tick(0.1, nullptr), 0);
    EXPECT_TRUE(c->IsDestroyed());
    EXPECT_EQ(second->runs, 0);  // the loop stopped; the objects wait for the sweep
    EXPECT_TRUE(second->IsDestroyed());
    // The manager script replaced from inside itself: nobody is told.
    EXPECT_EQ(Load("M.Scp", u"BEGIN_SCRIPT M\nProbe\nTimer 1\nEND_SCRIPT\n"), 0);
    ASSERT_EQ(Scripts()->UseScript(KBasicString(u"M"), nullptr), 1);
    KScriptController* manager = Scripts()->m_pController;
    At(manager, 0)->destroyOnRun = manager;
    Scripts()->Tick(0.5, 0);
    EXPECT_TRUE(manager->IsDestroyed());
    // The manager has to forget a controller that was destroyed inside its own tick; otherwise the
    // next Tick or UseScript would work on a destroyed object.
    EXPECT_EQ(Scripts()->m_pController, nullptr);
}

TEST_F(ScriptControllerTest, ResetIndexAndPlaying) {
    KScriptController* c = Make({{eScriptRun_Wait}, {eScriptRun_Next}, {eScriptRun_Next}});
    EXPECT_EQ(c->IsPlaying(), 1);
    // With three commands the valid indexes are 0 to 2. A refused index answers 0 and leaves the
    // current one alone, which is why it is still 2 below.
    EXPECT_EQ(c->SetCurrentIndex(2), 1);
    EXPECT_EQ(c->SetCurrentIndex(3), 0);
    EXPECT_EQ(c->SetCurrentIndex(-1), 0);
    EXPECT_EQ(c->m_nCurIndex, 2);
    // The third probe answers Next, which moves the index from 2 to 3, past the end, and that is
    // what stops the controller from playing.
    c->Tick(0.0, nullptr);
    EXPECT_EQ(c->IsPlaying(), 0);
    c->Reset();
    EXPECT_EQ(c->m_nCurIndex, 0);
    EXPECT_EQ(At(c, 1)->resets, 1);  // also the commands not reached yet
    // After the reset the controller is back on the first probe, whose Wait puts it in progress;
    // the event below needs that to have a command to reach.
    c->Tick(0.0, nullptr);
    EXPECT_EQ(c->m_bInProgress, 1);
    c->OnEvent(7);
    EXPECT_EQ(At(c, 0)->events, (std::vector<int32_t>{7}));
    // Clear ends the playing at once, even with a command still waiting, and an event sent
    // afterwards must not touch the list.
    c->Clear();
    EXPECT_EQ(c->IsPlaying(), 0);
    c->OnEvent(8);  // outside the list: nothing
    c->Destroy();
}

TEST_F(ScriptControllerTest, EventsReachThePawnsScriptOnlyWhileInProgress) {
    EXPECT_EQ(Load("S.Scp", u"BEGIN_SCRIPT S\nProbe\nWaitEvent 1\nProbe\nEND_SCRIPT\n"), 0);
    ScriptTestPawn* pawn = NewPawn();
    pawn->SetScript(KBasicString(u"S"));
    pawn->EnableScript(1, 0);
    KScriptController* c = pawn->GetScriptController();
    ASSERT_NE(c, nullptr);
    // The first run waits, so that an event can arrive while the probe is in progress, and the
    // second lets the script move on to WaitEvent.
    At(c, 0)->results = {eScriptRun_Wait, eScriptRun_Next};
    ScriptTestProbe* last = At(c, 2);  // the commands stay allocated until the registry's sweep
    pawn->OnEvent(1);  // before any wait: lost
    pawn->ScriptTick(0.1);
    EXPECT_EQ(c->m_bInProgress, 1);
    pawn->OnEvent(5);
    EXPECT_EQ(At(c, 0)->events, (std::vector<int32_t>{5}));
    pawn->ScriptTick(0.1);  // the probe passes, WaitEvent waits
    EXPECT_EQ(c->m_nCurIndex, 1);
    pawn->OnEvent(0);  // not its event
    pawn->ScriptTick(0.1);
    EXPECT_EQ(c->m_nCurIndex, 1);
    pawn->OnEvent(1);
    pawn->ScriptTick(0.1);
    // Event 1 matches, so this tick passes WaitEvent, runs the last probe and reaches the end. The
    // pawn then drops its controller, so the test reads the saved pointer instead of going through
    // c.
    EXPECT_EQ(last->runs, 1);
    EXPECT_EQ(pawn->GetScriptController(), nullptr);  // finished: ended and switched off
    EXPECT_EQ(pawn->m_bEnableScript, 0);
}

TEST_F(ScriptControllerTest, ThePawnTicksItsScriptTwicePerFrame) {
    EXPECT_EQ(Load("S.Scp", u"BEGIN_SCRIPT S\nProbe\nEND_SCRIPT\n"), 0);
    ScriptTestPawn* pawn = NewPawn();
    pawn->SetScript(KBasicString(u"S"));
    pawn->EnableScript(1, 0);
    ScriptTestProbe* probe = At(pawn->GetScriptController(), 0);
    probe->results = {eScriptRun_Wait};
    pawn->Tick(0.25);
    // The first of the two ticks carries the frame's time and the second carries 0, so a command
    // that adds up dt does not count the frame twice.
    EXPECT_EQ(probe->dts, (std::vector<double>{0.25, 0.0}));
    EXPECT_EQ(probe->lastOwner, pawn);
    pawn->Tick(0.5);
    // Two frames with two runs each.
    EXPECT_EQ(probe->runs, 4);
}

TEST_F(ScriptControllerTest, JumpAndReturnStacks) {
    // The script name is the sixth token of a jump line. Deep's Return 2 leaves through both
    // callers, so Sub's own Return 1 is not reached in this test.
    EXPECT_EQ(Load("S.Scp", u"BEGIN_SCRIPT Main\nJumpToScript 0 100 0 0 Sub\nProbe back\nEND_SCRIPT\n"
                            u"BEGIN_SCRIPT Sub\nProbe skipped\nJumpToScript 0 100 0 0 Deep 0\nReturn 1\nEND_SCRIPT\n"
                            u"BEGIN_SCRIPT Deep\nProbe deep\nReturn 2\nEND_SCRIPT\n"),
              0);
    ScriptTestPawn* pawn = NewPawn();
    pawn->SetScript(KBasicString(u"Main"));
    pawn->EnableScript(1, 0);
    // The pawn's current controller changes with each jump, so Main's and its second command are
    // kept here for the checks after the return.
    KScriptController* main = pawn->GetScriptController();
    ScriptTestProbe* back = At(main, 1);
    pawn->ScriptTick(0.0);  // Main jumps to Sub
    // The stack holds the scripts to return to, not the running one: Main after the first jump,
    // Main and Sub after the second.
    EXPECT_EQ(pawn->m_vecScriptStack.Count(), 1);
    KScriptController* sub = pawn->GetScriptController();
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(sub, main);
    EXPECT_EQ(pawn->m_strScriptName, u"Sub");
    // The requested name is used up by the jump. Left in place, it would still be there for a
    // later tick to act on.
    EXPECT_TRUE(pawn->m_strJumpScriptName.IsEmpty());
    pawn->ScriptTick(0.0);  // Sub's probe, then the jump to Deep
    EXPECT_EQ(pawn->m_vecScriptStack.Count(), 2);
    pawn->ScriptTick(0.0);  // Deep's probe, then Return 2: back past Sub to Main
    EXPECT_EQ(pawn->GetScriptController(), main);
    // Return 2 takes two entries from a stack of two, leaving 0. Sub is destroyed on the way
    // because nothing will resume it, while Main becomes current again.
    EXPECT_EQ(pawn->m_vecScriptStack.Count(), 0);
    EXPECT_TRUE(sub->IsDestroyed());
    EXPECT_EQ(main->m_nCurIndex, 1);  // resumes after its jump
    pawn->ScriptTick(0.0);
    EXPECT_EQ(back->runs, 1);
    EXPECT_EQ(pawn->GetScriptController(), nullptr);
}

TEST_F(ScriptControllerTest, AJumpToAMissingScriptLetsTheJumpingScriptGoOn) {
    EXPECT_EQ(Load("S.Scp", u"BEGIN_SCRIPT Main\nJumpToScript 0 100 0 0 Nowhere\nProbe\nEND_SCRIPT\n"), 0);
    ScriptTestPawn* pawn = NewPawn();
    pawn->SetScript(KBasicString(u"Main"));
    pawn->EnableScript(1, 0);
    KScriptController* main = pawn->GetScriptController();
    // The wait keeps Main alive past the second tick. If the probe passed, the script would end,
    // the pawn would drop the controller and main could not be read.
    At(main, 1)->results = {eScriptRun_Wait};
    pawn->ScriptTick(0.0);
    EXPECT_EQ(pawn->GetScriptController(), main);
    // The failed jump leaves no stack entry behind; one left over would send a later Return back
    // into the script that is already running.
    EXPECT_EQ(pawn->m_vecScriptStack.Count(), 0);
    EXPECT_EQ(pawn->m_bEnableScript, 1);
    pawn->ScriptTick(0.0);
    // One run after two ticks: the jump used up the first, even though it found no script, and the
    // second continued behind it.
    EXPECT_EQ(At(main, 1)->runs, 1);
}

TEST_F(ScriptControllerTest, WaitEvent100AfterARunByManagerJump) {
    // The two extra values after the name make this jump start Show in the manager instead of the
    // pawn. Main stays the pawn's script and goes on to its WaitEvent.
    EXPECT_EQ(Load("S.Scp", u"BEGIN_SCRIPT Main\nJumpToScript 0 100 0 0 Show 0 1\nWaitEvent 100\nProbe\nEND_SCRIPT\n"
                            u"BEGIN_SCRIPT Show\nTimer 1\nEND_SCRIPT\n"),
              0);
    ScriptTestPawn* pawn = NewPawn();
    pawn->SetScript(KBasicString(u"Main"));
    pawn->EnableScript(1, 0);
    KScriptController* main = pawn->GetScriptController();
    ScriptTestProbe* after = At(main, 2);
    pawn->ScriptTick(0.0);  // the manager runs Show for the pawn
    EXPECT_EQ(Scripts()->m_pWaitPawn, pawn);
    ASSERT_NE(Scripts()->m_pController, nullptr);
    // This tick has to come before Show ends. Events reach only a command in progress, so an event
    // 100 sent earlier would be lost and Main would wait forever.
    pawn->ScriptTick(0.0);  // WaitEvent waits
    EXPECT_EQ(main->m_bInProgress, 1);
    // 0.5 of Show's 1 second has passed, so no event is sent and Main stays on index 1. The next
    // step brings the total to 1.1 and ends the timer.
    Scripts()->Tick(0.5, 0);
    pawn->ScriptTick(0.0);
    EXPECT_EQ(main->m_nCurIndex, 1);
    Scripts()->Tick(0.6, 0);  // Show ends: event 100
    EXPECT_EQ(Scripts()->m_pController, nullptr);
    EXPECT_EQ(Scripts()->m_pWaitPawn, nullptr);
    pawn->ScriptTick(0.0);
    EXPECT_EQ(after->runs, 1);
}

TEST_F(ScriptControllerTest, TheManagerScriptAndItsWaitingPawns) {
    EXPECT_EQ(Load("S.Scp", u"BEGIN_SCRIPT Show\nTimer 1\nEND_SCRIPT\nBEGIN_SCRIPT Empty\nEND_SCRIPT\n"
                            u"BEGIN_SCRIPT Wait\nWaitEvent 100\nProbe\nEND_SCRIPT\n"),
              0);
    ScriptTestPawn* first = NewPawn();
    ScriptTestPawn* second = NewPawn();
    // Each pawn is ticked once so that its WaitEvent is in progress before the manager script
    // starts; otherwise it could not hear the end.
    for (ScriptTestPawn* p : {first, second}) {
        p->SetScript(KBasicString(u"Wait"));
        p->EnableScript(1, 0);
        p->ScriptTick(0.0);
    }
    EXPECT_EQ(Scripts()->UseScript(KBasicString(u"Show"), first), 1);
    // A second waiting pawn: the first hears the end at once.
    EXPECT_EQ(Scripts()->UseScript(KBasicString(u"Show"), second), 1);
    EXPECT_EQ(Scripts()->m_pWaitPawn, second);
    first->ScriptTick(0.0);
    // The replaced Show had not run its second, yet the first pawn got its event 100. A pawn is
    // thus not left waiting for a script that another one pushed out.
    EXPECT_EQ(first->GetScriptController(), nullptr);  // its script went on to the end
    // A destroyed waiting pawn hears nothing.
    second->Destroy();
    // The pawn's destruction clears the manager's pointer, so Show can finish in the tick below
    // without sending the event to a destroyed pawn.
    EXPECT_EQ(Scripts()->m_pWaitPawn, nullptr);
    Scripts()->Tick(2.0, 0);
    EXPECT_EQ(Scripts()->m_pController, nullptr);
    // An empty name only ends the running script; an unknown one starts none.
    EXPECT_EQ(Scripts()->UseScript(KBasicString(u"Show"), nullptr), 1);
    EXPECT_EQ(Scripts()->UseScript(KBasicString(), nullptr), 0);
    EXPECT_EQ(Scripts()->m_pController, nullptr);
    EXPECT_EQ(Scripts()->UseScript(KBasicString(u"Nowhere"), nullptr), 0);
    // An empty script is never playing and waits for the next UseScript.
    EXPECT_EQ(Scripts()->UseScript(KBasicString(u"Empty"), nullptr), 1);
    // Show is dropped when it finishes, but a script with no commands is not playing from the
    // start, so the manager's tick does not take it as just finished.
    Scripts()->Tick(1.0, 0);
    EXPECT_NE(Scripts()->m_pController, nullptr);
}

TEST_F(ScriptControllerTest, TheScenePathsNodeScriptStartsThroughTheEngine) {
    EXPECT_EQ(Load("S.Scp", u"BEGIN_SCRIPT Node\nTimer 1\nEND_SCRIPT\n"), 0);
    // The engine is a local object, yet the script appears in the shared manager: its UseScript
    // passes the call on and keeps no controller of its own.
    KGamePlayEngine engine;
    EXPECT_EQ(engine.UseScript(KBasicString(u"Node"), nullptr), 1);
    ASSERT_NE(Scripts()->m_pController, nullptr);
    EXPECT_EQ(Scripts()->m_pController->IsPlaying(), 1);
}

// ---- the map's script files ----

TEST_F(ScriptRuntimeTest, AMapLoadReadsTheListAndTheScenesScripts) {
    // The region number picks the extra scene file: with 2 set, M01 also loads M01Ext_R2.Scp.
    Region().Set(2);
    WriteScript("RiriData/ClientSide1/ScriptList.sav", u"BEGIN_SCRIPT L\nTimer 1\nEND_SCRIPT\n");
    WriteScript("RiriData/ClientSide1/SceneScript/M01.Scp", u"BEGIN_SCRIPT S\nTimer 1\nEND_SCRIPT\n");
    WriteScript("RiriData/ClientSide1/SceneScript/M01Ext_R2.Scp", u"BEGIN_SCRIPT R\nTimer 1\nEND_SCRIPT\n");
    KGhostManager* ghosts = Singletons().Fresh<KGhostManager>();
    KLogCapture log;
    EXPECT_EQ(ghosts->LoadGhost(KBasicString(u"M01")), 0);
    EXPECT_NE(Script(u"L"), nullptr);
    EXPECT_NE(Script(u"S"), nullptr);
    EXPECT_NE(Script(u"R"), nullptr);
    // One summary line for each file: the common list, the scene's own script and its regional
    // extra.
    EXPECT_EQ(log.Count(u"CScriptManager::LoadScript "), 3u) << log.Dump();
    // Another map empties the table; a missing scene script is one line.
    log.Clear();
    EXPECT_EQ(ghosts->LoadGhost(KBasicString(u"M02")), -1);
    EXPECT_EQ(Script(u"S"), nullptr);
    // The common list is read again on each map load, so L is back after the table was emptied and
    // S is not, even though the load as a whole answers -1.
    EXPECT_NE(Script(u"L"), nullptr);
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains(u"KGhostManager::LoadGhost() ERROR, ..\\RiriData\\ClientSide1\\SceneScript\\M02.Scp\n"));
    // A map name that is not a plain name reaches no path.
    log.Clear();
    EXPECT_EQ(ghosts->LoadGhost(KBasicString(u"..\\M01")), -1);
    // The name is refused before it becomes part of a file path, since "..\\" would lead out of
    // the scene script folder.
    EXPECT_EQ(log.Count(u"is not a plain name"), 1u);
}

}  // namespace
