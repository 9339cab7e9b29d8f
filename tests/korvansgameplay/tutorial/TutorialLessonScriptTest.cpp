// The lesson scripts against a recording seam: every (step, sub-step) of a
// lesson does the actions of its table in order, unlisted sub-steps pass,
// sub-steps past a step's highest do nothing, unknown steps give their
// debug lines; the practices end only on their condition; option B
// restarts and sets up again; leaving runs the exit extras and frees the
// mouse; the game's seam skips missing windows and actors.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "base/StringInfoManager.h"
#include "ValueScope.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "input/InputManager.h"
#include "pawn/KNPCBase.h"
#include "tutorial/LessonScript.h"
#include "tutorial/TutorialManager.h"

namespace {

// Picks out the actions that change where the lesson stands, plus the mouse unlock, for
// CRecordingLessonActions to hand on. A mouse lock is not among them, so a recorded "Mouse lock"
// never reaches the input manager; a test that needs the grab has to set it itself.
bool IsFlow(ELessonAct act) {
    return act == ELessonAct::Pass || act == ELessonAct::NextStep || act == ELessonAct::Timer ||
           act == ELessonAct::Finish || act == ELessonAct::MouseUnlock;
}

// Records every action; with bForwardFlow the lesson also moves on as in
// the game (pass, next step, timers, finish).
class CRecordingLessonActions : public ILessonActions {
public:
    // The action is stored before the flow runs. A forwarded pass can bring the following
    // sub-step's actions through this same method within the one call, and storing late would put
    // them in front of the pass that caused them.
    void Do(CTutorialManager& manager, const SLessonAction& action) override {
        vecDone.push_back(action);
        if (bForwardFlow && IsFlow(action.eAct)) manager.RunLessonFlow(action);
    }
    // Off, the lesson stays where a test puts it, since a Pass or a Next step is just noted down.
    // On, one NextSubStep can run through several sub-steps, so tests switch this on after they
    // have walked by hand to the place they need.
    bool bForwardFlow = false;
    // Holds the actions in the order they were done, across sub-steps and steps, until Take or a
    // test clears it. Nothing in it marks where one sub-step ends, so the reader has to clear it
    // at the right moments.
    std::vector<SLessonAction> vecDone;
};

// Writes a number the way the expected tables do: 5 gives "5", 1.5 gives "1.5", -60.78 gives
// "-60.78".
std::string Num(float value) {
    // The cast cuts towards zero, so 1.5 becomes 1 and differs from the value, which sends it on
    // to the two-decimal form. The value has to fit an int32_t for the cast to be defined.
    const int32_t whole = int32_t(value);
    if (float(whole) == value) return std::to_string(whole);
    // The tables give at most two decimals.
    char buffer[32];
    // Two decimals round away the float's inexact tail: 31.57 held as a float still prints as
    // "31.57".
    std::snprintf(buffer, sizeof buffer, "%.2f", double(value));
    // Whole values have returned above, so a value with one or two decimals keeps a digit after
    // its point when the zeros go: "1.50" ends as "1.5", never as "1.".
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    return text;
}

// Makes UTF-16 text printable for the string comparisons. It loses information on purpose of form:
// codes below 0x20 all turn into '#', so two different key codes can look alike in a table.
std::string Narrow(std::u16string_view text) {
    std::string out;
    // The limit is exclusive, so 0x20 itself stays a space. The codes 11, 1E, 1F, 20, 01 (hex)
    // therefore print as "### #", the form that lesson 2's practice row uses.
    for (char16_t c : text) out += c < 0x20 ? '#' : char(c);
    return out;
}

// The quest and shop actors and the monsters go by their NPC numbers, the spelling used in the
// expected tables. An actor without a case becomes "?", which matches no table row and so shows up
// as a failed comparison.
const char* ActorName(int32_t actor) {
    switch (actor) {
        case eLessonActor_Player: return "player";
        case eLessonActor_Guide: return "guide";
        case eLessonActor_Quest: return "52052";
        case eLessonActor_Shop: return "50109";
        case eLessonActor_Monster11030: return "11030";
        case eLessonActor_Monster11031: return "11031";
        case eLessonActor_Monster11032: return "11032";
        case eLessonActor_Monster11033: return "11033";
        default: return "?";
    }
}

// An action as the lesson tables write it.
std::string Describe(const SLessonAction& a) {
    using E = ELessonAct;
    // There is no default case: an act that is not handled here leaves the switch and is written
    // as "?". A new ELessonAct therefore needs its own case before a table can name it.
    switch (a.eAct) {
        // Three forms come out of the second number: 0 adds "(lock)", 18 adds "(18)", and any
        // other value gives the bare text. A plain row such as "Text 17650" thus does not tell
        // which other value was passed.
        case E::Text:
            return a.b == 0 ? "Text " + std::to_string(a.a) + " (lock)"
                            : "Text " + std::to_string(a.a) + (a.b == 18 ? " (18)" : "");
        case E::OkButton: return a.a ? "OK on" : "OK off";
        case E::HelpMoved: return "help moved " + std::to_string(a.a) + "," + std::to_string(a.b);
        // The sign is not folded into the plus, so an offset of -60 reads "y+-60". Lesson 4's
        // table uses both that form and "y+60".
        case E::HelpPlaced: return "help placed x+" + std::to_string(a.a) + ",y+" + std::to_string(a.b);
        case E::Pass: return "Pass";
        case E::NextStep: return "Next step";
        // A length of 0 or less is written as switching the timer off, so one act covers both
        // "Timer 1.5" and "Timer off".
        case E::Timer: return a.x > 0 ? "Timer " + Num(a.x) : "Timer off";
        case E::Title: return "Title " + std::to_string(a.a);
        case E::Effect: return "Effect " + std::to_string(a.a);
        // The x value works as a switch for the spelling: above 0 the position reads "w-351,h-63",
        // otherwise the same two numbers stand alone, as in "81,283".
        case E::EffectAt:
            return "Effect " + std::to_string(a.a) + " at " + (a.x > 0 ? "w-" : "") + std::to_string(a.b) + "," +
                   (a.x > 0 ? "h-" : "") + std::to_string(a.c);
        case E::ClearEffects: return "Clear effects";
        case E::ClearEffect: return "Clear effect " + std::to_string(a.a);
        // The suffix sets lesson 2's question, the one row here that carries "shown first", apart
        // from the questions of the other lessons.
        case E::Question: return "Question " + std::to_string(a.a) + (a.b ? " shown first" : "");
        case E::Finish: return "Finish";
        case E::MouseLock: return "Mouse lock";
        case E::MouseUnlock: return "Mouse unlock";
        // The key text consists of key codes rather than words, so codes below 0x20 show up as
        // '#'. Where the exact keys matter, a test has to compare the raw text, as lesson 2's
        // does.
        case E::KeysOnly: return "Keys only " + Narrow(a.text);
        case E::KeysUnlock: return "Keys unlock";
        // States 2 and 7 are the two that the tables name; any other is printed with its number,
        // so an unexpected state can be read straight from the failure message.
        case E::PlayerState: return a.a == 2 ? "Stand" : a.a == 7 ? "Talk" : "state " + std::to_string(a.a);
        case E::ZoomIn: return std::string("Zoom in ") + ActorName(a.a);
        case E::ZoomOut: return std::string("Zoom out ") + ActorName(a.a) + " " + Num(a.x);
        case E::CameraChase: return "Camera chase";
        case E::Camera:
            return "Camera " + Num(a.x) + "," + Num(a.y) + "," + Num(a.z) + ";" + Num(a.u) + "," + Num(a.v) + "," +
                   Num(a.w);
        case E::ViewTurn: return "View turn " + std::to_string(a.a) + "," + std::to_string(a.b) + "," + std::to_string(a.c);
        case E::ViewMode: return "View mode " + std::to_string(a.a);
        // The yaw is written when the third number is 0. That keeps "yaw 0", an angle really given
        // as in lesson 7's step 8, distinct from a placement without any angle, such as "Place
        // 52052 -189,145,0".
        case E::PlaceActor:
            return std::string("Place ") + ActorName(a.a) + " " + Num(a.x) + "," + Num(a.y) + "," + Num(a.z) +
                   (a.c ? "" : " yaw " + std::to_string(a.b));
        case E::ShowActor: return std::string("Show ") + ActorName(a.a);
        case E::HideActor: return std::string("Hide ") + ActorName(a.a);
        case E::QuestMark: return "Quest mark " + std::to_string(a.a);
        // Text number 0 stands for taking the centre text away.
        case E::CentreText: return a.a ? "Centre text " + std::to_string(a.a) : "Centre text off";
        case E::Debug: return "Debug " + Narrow(a.text);
        // The first number is the window and the text names the call on it, sometimes with a
        // leading argument inside the text, as in "260 SkillOnCommand 8272 65537,1". How many
        // numbers follow depends on the call, which the branches below sort out.
        case E::Window: {
            std::string text = std::to_string(a.a) + " " + Narrow(a.text);
            // Show prints its number even when it is 0, but never a second one.
            if (a.text == u"Show") return text + " " + std::to_string(a.b);
            // These calls are written without numbers. The ten-letter prefix covers the whole
            // UpdateTutorialData family, whatever lesson its name ends in; substr shortens itself
            // for names of fewer letters, so a short name like "Hide" does no harm.
            if (a.text == u"Hide" || a.text.substr(0, 10) == u"UpdateTuto" || a.text == u"ReceiveAllAlonePage" ||
                a.text == u"ClearTutorialData" || a.text == u"UpdateBackPackBtn")
                return text;
            // The second number appears when it is not 0, so "SetPageButtonState 2,2" and
            // "SetPageButtonState 1" come from the same call. SetShowDemoPic is the exception that
            // prints it at 0 too, giving "1,0" and "0,0".
            return text + " " + std::to_string(a.b) +
                   (a.text == u"SetShowDemoPic" || a.c != 0 ? "," + std::to_string(a.c) : "");
        }
        case E::Marker:
            return "Marker " + std::to_string(a.a) + " " + Narrow(a.text) + " " + Num(a.x) + "," + Num(a.y) + "," + Num(a.z);
        case E::WalkQuestNpc: return "52052 walks " + Num(a.x) + "," + Num(a.y) + " to " + Num(a.u) + "," + Num(a.v);
        // A single number follows the text unless it is 0: "SetAniPic NEWBORN.WAS 1" and
        // "SetAniPic NEWBORN.WAS" are the same call with 1 and with 0.
        case E::Presentation: return Narrow(a.text) + (a.a ? " " + std::to_string(a.a) : "");
    }
    // Reached when no case matched; it also gives the function a return value on that path.
    return "?";
}

// Joins the descriptions with "; " and gives an empty string for an empty list. That empty string
// is what the tables compare against where nothing may be done.
std::string Describe(const std::vector<SLessonAction>& actions) {
    std::string text;
    for (const SLessonAction& action : actions) text += (text.empty() ? "" : "; ") + Describe(action);
    return text;
}

using Walk = std::map<std::pair<int32_t, int32_t>, std::string>;
// A step's beginning in a walk.
std::pair<int32_t, int32_t> Key(int32_t step) { return {step, 0}; }

// Common ground for the lesson tests: a tutorial manager whose actions end up in m_Record.
// WalkLesson drives a lesson through its steps and turns the record into strings, and ExpectTable
// holds these against the table a test writes down.
class TutorialLessonScriptTest : public GameTestFixture {
protected:
    // The members are already built when this body runs, so g_pKEngine points to m_Engine and
    // m_Record exists before the manager is given its address. An Init that does not return 0 is
    // reported but does not stop the test.
    TutorialLessonScriptTest() {
        m_Engine.SetCurrentState(GameState_Tutorial::Instance());
        m_pManager = CTutorialManager::Instance();
        EXPECT_EQ(m_pManager->Init(), 0);
        m_pManager->SetLessonActions(&m_Record);
    }
    // The body runs before the members are destroyed, so the manager lets go of m_Record while it
    // still exists. The recorder is detached first and the manager destroyed after it; skipping
    // this would leave a pointer to a dead member behind.
    ~TutorialLessonScriptTest() override {
        m_Engine.SetCurrentState(nullptr);
        if (CTutorialManager::Exists()) {
            CTutorialManager::Instance()->SetLessonActions(nullptr);
            CTutorialManager::Instance()->Destroy();
        }
    }
    // Returns what was done since the last clear and empties the record, so consecutive calls
    // report separate stretches. Calling it twice in a row gives an empty string the second time.
    std::string Take() {
        std::string text = Describe(m_Record.vecDone);
        m_Record.vecDone.clear();
        return text;
    }
    // Every (step, sub-step) up to one past each step's highest, the lesson
    // moved on by hand: what each did, and what each step's beginning did.
    Walk WalkLesson(int32_t lessonNumber, Walk& stepBegins) {
        // A missing script is reported by a check that does not abort, which is why the null test
        // a few lines on still has to return an empty walk before the script is used.
        const SLessonScript* script = GetLessonScript(lessonNumber);
        EXPECT_NE(script, nullptr);
        Walk walk;
        if (!script) return walk;
        // bForwardFlow must be off for the whole walk. With it on, a Pass would carry the lesson
        // ahead and the sub-step numbers counted below would no longer match the state's own.
        m_pManager->GotoLesson(LessonIndexOf(lessonNumber));
        CTutorialState* state = m_pManager->GetCurrentState();
        state->RestartLesson(m_pManager);  // from a clean record
        // Throws away what entering the lesson and the first restart did, so that the second
        // restart is the one whose actions are kept for step 1.
        m_Record.vecDone.clear();
        state->RestartLesson(m_pManager);
        // Step 1 uses the record left by the restart above; the later steps clear it and move on
        // with NextStep. The script's list must therefore hold the steps in the order NextStep
        // visits them, because the keys are taken from the list and not from the state.
        for (size_t i = 0; i < script->vecSteps.size(); ++i) {
            const int32_t step = script->vecSteps[i].nStep;
            if (i > 0) {
                m_Record.vecDone.clear();
                m_pManager->GetLessonActions();
                // The step's beginning alone, then sub-step 1.
                state->NextStep(m_pManager);
            }
            // RestartLesson and NextStep run the beginning and sub-step 1:
            // split them by the sub-step 1 row's length.
            std::vector<SLessonAction> all = m_Record.vecDone;
            // A step without a row for its beginning gives null and counts as zero actions, so its
            // whole record belongs to sub-step 1 and its beginning is stored as an empty string.
            const SLessonRow* begin = script->FindStepRow(step);
            const size_t beginCount = begin ? begin->vecActions.size() : 0;
            // Example from lesson 2: step 1 records seven actions, five of them from its beginning
            // (DestroyLessonObjects up to "Show 52052"). Those five go under {1, 0}, and the
            // remaining "Title 17947; Timer 5" goes under {1, 1}.
            stepBegins[{step, 0}] = Describe(std::vector<SLessonAction>(all.begin(), all.begin() + long(beginCount)));
            walk[{step, 1}] = Describe(std::vector<SLessonAction>(all.begin() + long(beginCount), all.end()));
            m_Record.vecDone.clear();
            // Starts at 2 because sub-step 1 has been split off above, and goes one beyond the
            // highest so that the sub-step past the end is observed as well.
            for (int32_t sub = 2; sub <= script->vecSteps[i].nHighest + 1; ++sub) {
                state->NextSubStep(m_pManager);
                // Confirms that the state counts along with the loop. A recorded "Next step" does
                // not move the lesson here, so the counter goes on within the same step.
                EXPECT_EQ(state->GetSubStep(), sub);
                walk[{step, sub}] = Take();
            }
        }
        return walk;
    }
    // Compares a walk with the table; rows not named are passes (or nothing
    // past the highest).
    void ExpectTable(int32_t lessonNumber, const Walk& walk, const Walk& table) {
        // Checks both directions: first what the walk did against the table or its default, then
        // that the table names no place the walk did not visit. Without the second loop, a row
        // with a mistyped key would go unnoticed.
        const SLessonScript* script = GetLessonScript(lessonNumber);
        for (const auto& [key, done] : walk) {
            const auto found = table.find(key);
            // The walk's keys were built from this same script, so the step is found and the
            // pointer can be used without a test for null.
            const SLessonStepRange* range = script->FindStep(key.first);
            const bool past = key.second > range->nHighest;
            // A table row wins over both defaults, even past the highest sub-step; lesson 2 needs
            // that for its "Unknown SubStep" lines. Without a row, lesson 1's 1/3 is expected to
            // be "Pass".
            const std::string want = found != table.end() ? found->second : past ? "" : "Pass";
            EXPECT_EQ(done, want) << "lesson " << lessonNumber << " step " << key.first << " sub-step " << key.second;
        }
        // Uses count rather than operator[], because the walk is const and a lookup must not add
        // the key it is asking about.
        for (const auto& [key, want] : table) EXPECT_TRUE(walk.count(key)) << key.first << "/" << key.second;
    }

    // Collects the log lines written during a test, for the tests that check debug lines or count
    // notices.
    KLogCapture m_Log;
    KGamePlayEngine m_Engine;
    // Declared after m_Engine, so it is set up when the engine exists and is gone before the
    // engine is destroyed. Swapping the two members would break that order.
    ValueScope<KEngine*> m_EngineScope{g_pKEngine, &m_Engine};
    // Points to the singleton and is set in the constructor. The destructor asks for the instance
    // again instead of using this pointer, after checking that it still exists.
    CTutorialManager* m_pManager = nullptr;
    // The manager holds its plain address while a test runs. Some tests put null in its place to
    // use the game's own seam, and one puts it back later to read the exit actions.
    CRecordingLessonActions m_Record;
};

// The table lists the sub-steps that do something of their own; gaps such as 1/3 or 2/4 are
// checked as plain passes by ExpectTable. The end of the lesson is tried separately after the
// walk.
TEST_F(TutorialLessonScriptTest, LessonOneDoesItsTableSubStepBySubStep) {
    Walk begins;
    const Walk walk = WalkLesson(1, begins);
    ExpectTable(1, walk,
                {
                    {{1, 1}, "1793 EnalbedDialogFunction 1; 1793 SetShowDemoPic 1,0; Title 17946; Timer 5"},
                    {{1, 2}, "Timer off; Text 17608 (lock); 514 EnalbedDialogFunction 1"},
                    {{1, 4}, "Effect 0; Text 17609 (lock)"},
                    {{1, 5}, "Effect 1; Text 17610 (lock)"},
                    {{1, 6}, "Effect 2; Text 17611 (lock)"},
                    {{1, 7}, "Effect 3; Text 17612 (lock)"},
                    {{1, 8}, "Effect 4; Text 17613 (lock)"},
                    {{1, 9}, "Clear effects; Pass"},
                    {{1, 10}, "Next step"},
                    {{2, 1}, "Effect 31; Pass"},
                    {{2, 2}, "Text 17614 (lock)"},
                    {{2, 3}, "Effect 5; Text 17615 (lock)"},
                    {{2, 6}, "1793 SetShowDemoPic 1,1; Pass"},
                    {{2, 8}, "Effect 6; Text 17616 (lock)"},
                    {{2, 9}, "1793 SetShowDemoPic 1,0; Pass"},
                    {{2, 13}, "Effect 7; Text 17617 (lock)"},
                    {{2, 20}, "Next step"},
                    {{3, 1}, "Effect 8; Text 17618 (lock)"},
                    {{3, 7}, "Timer off; Clear effects; Pass"},
                    {{3, 8}, "Next step"},
                    {{4, 2}, "Text 17619 (lock)"},
                    {{4, 3}, "Effect 9; Text 17620 (lock)"},
                    {{4, 4}, "Effect 10; Text 17621 (lock)"},
                    {{4, 11}, "Next step"},
                    {{5, 1}, "Effect 11; Text 17622 (lock)"},
                    {{5, 8}, "Effect 12; Text 17623 (lock)"},
                    {{5, 15}, "Effect 13; Text 17624 (lock)"},
                    {{5, 21}, "Next step"},
                    {{6, 2}, "Effect 14; Text 17625 (lock)"},
                    {{6, 9}, "Effect 15; Text 17626 (lock)"},
                    {{6, 16}, "Effect 17; Text 17628 (lock)"},
                    {{6, 21}, "Next step"},
                    {{7, 2}, "Effect 18; Text 17629 (lock)"},
                    {{7, 16}, "Clear effects; Pass"},
                    {{7, 17}, "Next step"},
                    {{8, 1}, "Text 17630 (lock)"},
                    {{8, 4}, "SetRenderPic NCOMPO.EFFECT; Text 17631 (lock)"},
                    {{8, 5}, "SetEnableRenderPic; Pass"},
                    {{8, 6}, "Effect 19; Text 17632 (lock)"},
                    {{8, 7}, "Effect 20; Text 17633 (lock)"},
                    {{8, 8}, "Effect 21; Text 17634 (lock)"},
                    {{8, 9}, "Effect 22; Text 17635 (lock)"},
                    {{8, 14}, "Clear effects; 2305 Hide; Question 17639"},
                    {{8, 15}, "Text 17640 (lock)"},
                    {{8, 17}, "Finish"},
                });
    // Only step 9's beginning acts: it finishes the lesson.
    for (const auto& [key, done] : begins) EXPECT_EQ(done, "") << key.first;
    // The walk leaves the state on step 8, the script's last listed one, so a single NextStep
    // reaches step 9.
    CTutorialState* state = m_pManager->GetCurrentState();
    m_Record.vecDone.clear();
    // Forwarding goes on for this last move, so that the finish is really carried out and not
    // merely written down.
    m_Record.bForwardFlow = true;
    state->NextStep(m_pManager);
    EXPECT_EQ(Take(), "Finish");
    // This looks at the manager rather than the record: command 3 is there because RunLessonFlow
    // handled the finish. The string above would be the same if the action had been recorded and
    // then dropped.
    EXPECT_EQ(m_pManager->m_nMsgBoxCmd, 3);
}

// While debug texts are on, each sub-step of the screen tour is logged as a
// notice with its step and sub-step; the shipped level logs none.
TEST_F(TutorialLessonScriptTest, LessonOneLogsEachSubStepOnlyWhileDebugTextsAreOn) {
    // The whole message is compared, the newline at its end included, so a change in the wording
    // or in either number makes the count drop to 0.
    const std::u16string line = u"CTutorialManager::OnNextSubStepLesson1 nStep=1, nSubStep=2\n";
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "debug texts on" : "debug texts off");
        // Set before the lesson is entered, and set in both rounds, so that the second round does
        // not depend on what the first one left.
        DebugLevel().Show(on);
        m_pManager->GotoLesson(LessonIndexOf(1));
        CTutorialState* state = m_pManager->GetCurrentState();
        ASSERT_NE(state, nullptr);
        state->RestartLesson(m_pManager);  // step 1, sub-step 1
        // Cleared after the restart, so that lines from entering the lesson and from sub-step 1
        // are out of the way and just the move to sub-step 2 is counted.
        m_Log.Clear();
        state->NextSubStep(m_pManager);
        ASSERT_EQ(state->GetSubStep(), 2);
        size_t notices = 0;
        // Counting instead of searching makes a line logged twice fail as well. The level is
        // compared too: the same text at another level does not count.
        for (const KLogCaptureEntry& entry : m_Log.Entries())
            if (entry.message == line && entry.level == LOG_NOTICE) ++notices;
        EXPECT_EQ(notices, on ? 1u : 0u) << m_Log.Dump();
    }
}

// Unlike lessons 1, 4 and 5, this one has actions at the beginning of its steps, so the beginnings
// are compared with their own strings. Its table also has rows past the last regular sub-step,
// such as 1/9, where a debug line is expected instead of silence.
TEST_F(TutorialLessonScriptTest, LessonTwoDoesItsTableAndItsStepBeginnings) {
    Walk begins;
    const Walk walk = WalkLesson(2, begins);
    // Looks a beginning up through operator[], which yields an empty string for a step that was
    // never walked. An expected "" therefore cannot tell an empty beginning from a missing step;
    // the other comparisons can.
    auto begin = [&](int32_t step) { return begins[std::pair<int32_t, int32_t>(step, 0)]; };
    // The same view is set at sub-step 1/3 and again at the beginning of step 3, so it is written
    // once for both.
    const std::string camera = "Camera -95,124,55;-189,122,22; View turn 0,-3488,-32548";
    ExpectTable(2, walk,
                {
                    {{1, 1}, "Title 17947; Timer 5"},
                    {{1, 2}, "Timer off; Text 17650"},
                    {{1, 3}, "Zoom out guide 0; View mode 0; " + camera + "; Text 17651"},
                    {{1, 4}, "Text 17652"},
                    {{1, 5}, "Marker 0 UIEM03.017 -189,98,0; MouseMove"},
                    {{1, 6}, "Pass"},
                    {{1, 7}, "Timer 6; 52052 walks -189,145 to -189,98"},
                    {{1, 8}, "Timer off; Next step"},
                    {{1, 9}, "Debug DEBUG: OnNextSubStepLesson2 S1 Unknown SubStep"},
                    {{2, 1}, "Text 17653"},
                    {{2, 2}, "SetAniPic NEWBORN.WAS 1; SetEnableRenderAniPic 1; Timer 2"},
                    {{2, 3}, "Timer off; SetEnableRenderAniPic; Pass"},
                    {{2, 4}, "SetAniPic NEWBORN.WAS; SetEnableRenderAniPic 1; Timer 6; 52052 walks -189,98 to -189,145"},
                    {{2, 5}, "Timer off; SetEnableRenderAniPic; Pass"},
                    {{2, 6}, "Text 17962"},
                    {{2, 7}, "Zoom in guide; Question 17654 shown first"},
                    {{2, 8}, "Next step"},
                    {{2, 9}, "Debug DEBUG: OnNextSubStepLesson2 S2 Unknown SubStep"},
                    {{3, 1}, "Text 17654"},
                    {{3, 2}, "2305 Hide; UpdateAllActorHidden; Stand; Keys only ### #"},
                    {{3, 3}, "Keys unlock; Stand; Talk; ClearPressKeyBoard; Pass"},
                    {{3, 4}, "Text 17655 (18)"},
                    {{3, 5}, "Next step"},
                    {{3, 6}, "Debug DEBUG: OnNextSubStepLesson2 S3 Unknown SubStep"},
                    {{4, 1}, ""},
                });
    EXPECT_EQ(begin(1), "DestroyLessonObjects; ClearPressKeyBoard; Hide player; Place 52052 -189,145,0; Show 52052");
    EXPECT_EQ(begin(2), "");
    EXPECT_EQ(begin(3), "Hide 52052; Place 52052 -247,18,0; Place player -189,145,0 yaw 15000; Show player; "
                              "Zoom out guide 0; " + camera + "; View mode 1; SpawnInterActiveNPC 1054");
    // The finish stands in step 4's beginning, so the lesson ends as soon as that step is entered;
    // 4/1 is listed as doing nothing.
    EXPECT_EQ(begin(4), "DestroyLessonObjects; ReleaseAniPic; Finish");
    // The walk keys are the DirectInput codes of W, A, S, D and Escape.
    const SLessonRow* practice = Lesson2Script().FindRow(3, 2);
    // The row is used through the pointer straight after, so a missing row has to stop the test
    // here.
    ASSERT_NE(practice, nullptr);
    // The table above shows these keys just as "### #", which other control codes would match too.
    // Comparing the raw text of the row's last action pins down the exact codes.
    EXPECT_EQ(practice->vecActions.back().text, std::u16string_view(u"\x11\x1E\x1F\x20\x01"));
    // A step the script does not know: both debug lines, nothing else.
    m_Record.vecDone.clear();
    // The walk ended on step 4, so this moves to step 5. Both lookups fail there, the one for the
    // beginning and the one for sub-step 1, which explains two debug lines from one call.
    m_pManager->GetCurrentState()->NextStep(m_pManager);
    EXPECT_EQ(m_pManager->GetCurrentState()->GetStep(), 5);
    EXPECT_EQ(Take(), "Debug DEBUG: OnNextStepLesson2 Unknown Step; Debug DEBUG: OnNextSubStepLesson2 Unknown Step");
}

// The quest mark moves through 1, 2 and 3 during the explanation in step 1 and again with the
// quest pages in step 2, with a 0 before a change to 2 and after 3. That order within a row is
// part of the comparison.
TEST_F(TutorialLessonScriptTest, LessonFourDoesItsTable) {
    Walk begins;
    const Walk walk = WalkLesson(4, begins);
    ExpectTable(4, walk,
                {
                    {{1, 1}, "Hide 52052; Title 17948; Timer 5"},
                    {{1, 2}, "Timer off; Text 17910; 514 EnalbedDialogFunction 1"},
                    {{1, 3}, "Text 17963"},
                    {{1, 4}, "Text 17901; OK off; help moved -150,0; Zoom out guide 0; View mode 0; "
                             "Camera -130,116,60;-38,118,19; View turn 0,-4368,192; Hide player; "
                             "Place guide 3,185,0 yaw 16000; Show guide; Place 52052 0,135,0 yaw 440; Show 52052; "
                             "Place player -21,135,0 yaw 33000; Show player; Marker 2 UIEM03.016 0,135,25; Pass"},
                    {{1, 5}, "Timer 1.5"},
                    {{1, 6}, "OK on; Timer off"},
                    {{1, 7}, "Camera chase; Zoom in 52052; 1024 UpdateTutorialData_Lesson3; 1024 Show 18; AutoLock 3; "
                             "Text 17902; help moved 180,0"},
                    {{1, 8}, "OK on; 1024 Hide; HideAllEmitter; Text 17964"},
                    {{1, 9}, "Text 17911; help placed x+0,y+-60; Camera -107,116,59;-195,125,13; Hide player; "
                             "Place guide -219,98,0 yaw 40000; Show guide; Place 52052 -189,145,0 yaw 15000; Show 52052"},
                    {{1, 10}, "Text 17912"},
                    {{1, 11}, "Quest mark 1; Text 17913"},
                    {{1, 13}, "Quest mark 0; Quest mark 2; Text 17914"},
                    {{1, 15}, "Quest mark 3; Text 17915"},
                    {{1, 17}, "Quest mark 0; Text 17916"},
                    {{1, 18}, "Next step"},
                    {{2, 1}, "Quest mark 1; Text 17917"},
                    {{2, 4}, "1024 UpdateTutorialData_Lesson4_Accept; 1024 Show 18; Zoom in 52052; Pass"},
                    {{2, 5}, "Text 17918"},
                    {{2, 6}, "Quest mark 0; Quest mark 2; Pass"},
                    {{2, 7}, "1024 UpdateTutorialData_Lesson4_Process; Text 17919"},
                    {{2, 8}, "Quest mark 3; Pass"},
                    {{2, 9}, "1024 UpdateTutorialData_Lesson4_Complete; Text 17920"},
                    {{2, 10}, "Quest mark 0; Pass"},
                    {{2, 11}, "Next step"},
                    {{3, 1}, "Timer off; Hide player; 1024 Hide; Zoom out 52052 1; Effect 14; Text 17921; Hide 52052; "
                             "Zoom in guide"},
                    {{3, 2}, "1030 UpdateTutorialData_Lesson4; 1030 Show 18; Pass"},
                    {{3, 3}, "Text 17922; Quest mark 1"},
                    {{3, 6}, "Clear effects; Pass"},
                    {{3, 7}, "1030 Hide; Text 17923"},
                    {{3, 8}, "Text 17961"},
                    {{3, 9}, "help placed x+0,y+60; Question 17880"},
                    {{3, 10}, "Pass"},
                    {{3, 11}, "Next step"},
                    {{4, 1}, "UpdateAllActorHidden; EnalbedAllDialogFunction; Stand; Quest mark 0; "
                             "Place player -189,125,0 yaw -15000; Show player; Place 52052 -189,145,0 yaw 15000; "
                             "Show 52052; Zoom out player 1; Centre text 17904"},
                    {{4, 2}, "Centre text off; Stand; Talk; Timer 0.5"},
                    {{4, 3}, "Timer off; 1024 UpdateTutorialData_Lesson3; 1024 Show 18; Zoom in 52052; Text 17881"},
                    {{4, 4}, "Next step"},
                });
    // None of the walked steps has a beginning of its own; the finish sits in the beginning of
    // step 5, which is entered just below.
    for (const auto& [key, done] : begins) EXPECT_EQ(done, "") << key.first;
    m_Record.vecDone.clear();
    m_pManager->GetCurrentState()->NextStep(m_pManager);
    EXPECT_EQ(Take(), "Finish");
}

// Many sub-steps here are plain passes and so are not listed: step 2 has its first row at 2/5 and
// step 6 at 6/9. In those steps the text appears only after the passes have run.
TEST_F(TutorialLessonScriptTest, LessonFiveDoesItsTable) {
    Walk begins;
    const Walk walk = WalkLesson(5, begins);
    ExpectTable(5, walk,
                {
                    {{1, 1}, "Title 17949; Timer 5"},
                    {{1, 2}, "Timer off; Text 17925 (lock); 514 EnalbedDialogFunction 1"},
                    {{1, 3}, "Effect 11; 775 UpdateTutorialData_Lesson5; Text 17926 (lock)"},
                    {{1, 4}, "Next step"},
                    {{2, 5}, "Clear effects; Text 17927 (lock); 775 Show 18"},
                    {{2, 6}, "Text 17928 (lock)"},
                    {{2, 7}, "Effect 33; Text 17929 (lock)"},
                    {{2, 8}, "Next step"},
                    {{3, 1}, "775 SortPackItem4Tutorial 0; Pass"},
                    {{3, 5}, "Clear effects; Text 17930 (lock)"},
                    {{3, 6}, "Effect 34; Text 17931 (lock)"},
                    {{3, 7}, "Next step"},
                    {{4, 1}, "Effect 40; 775 OnCommand 458753; Pass"},
                    {{4, 8}, "Clear effects; Text 17932 (lock)"},
                    {{4, 9}, "Next step"},
                    {{5, 1}, "775 DropPackItem4Tutorial 0; Pass"},
                    {{5, 6}, "Text 17933 (lock)"},
                    {{5, 7}, "Text 17934 (lock)"},
                    {{5, 8}, "Next step"},
                    {{6, 9}, "Text 17935 (lock)"},
                    {{6, 10}, "775 Hide; 775 ReceiveAllAlonePage; Question 17936"},
                    {{6, 11}, "Text 17937 (18)"},
                    {{6, 12}, "Next step"},
                });
    for (const auto& [key, done] : begins) EXPECT_EQ(done, "") << key.first;
    m_Record.vecDone.clear();
    // Step 6 was the last one walked, so this enters step 7, whose one action is the finish.
    m_pManager->GetCurrentState()->NextStep(m_pManager);
    EXPECT_EQ(Take(), "Finish");
}

// The equipping rows differ in the number given to UsePackItem4Tutorial: 2, 12, 22 and 32 in steps
// 3 to 6. The mouse is locked around these stretches, and the unlock comes in a later row, so the
// two have to be changed together.
TEST_F(TutorialLessonScriptTest, LessonSixDoesItsTableEquippingBySlot) {
    Walk begins;
    const Walk walk = WalkLesson(6, begins);
    const std::string camera = "Camera -95,124,55;-189,122,22; View turn 0,-3488,-32548";
    // In the practice rows, ";#" after "Keys only" is key text as Narrow prints it, while the "; "
    // at 10/5 is the separator put in by Describe. The two look alike but mean different things.
    ExpectTable(6, walk,
                {
                    {{1, 1}, "Title 17950; 775 UpdateTutorialData_Lesson6; 256 ClearTutorialData; 527 ClearTutorialData; "
                             "Clear effects; Timer 5"},
                    {{1, 2}, "Timer off; Text 17938; OK on; 514 EnalbedDialogFunction 1"},
                    {{1, 3}, "Next step"},
                    {{2, 1}, "Text 17939; help moved 0,-50"},
                    {{2, 7}, "Next step"},
                    {{3, 1}, "775 Show 18; 256 RefreshSwitchPage 0; 256 Show 18; Text 17940; Stand; Zoom out guide 0; "
                             "View mode 0; " + camera},
                    {{3, 3}, "Mouse lock; Timer 1.5"},
                    {{3, 4}, "Mouse unlock; Pass"},
                    {{3, 5}, "775 UsePackItem4Tutorial 2; Pass"},
                    {{3, 9}, "Next step"},
                    {{4, 1}, "Text 17941"},
                    {{4, 3}, "Mouse lock; Timer 1.5"},
                    {{4, 4}, "Timer off; Pass"},
                    {{4, 5}, "775 UsePackItem4Tutorial 12; Pass"},
                    {{4, 7}, "Timer 1.5"},
                    {{4, 8}, "775 RefreshSwitchPage 1; 775 UpdateBackPackBtn; Mouse unlock; Pass"},
                    {{4, 9}, "Next step"},
                    {{5, 1}, "Text 17942"},
                    {{5, 2}, "Effect 9 at w-351,h-63; Mouse lock; Timer 1.5"},
                    {{5, 3}, "Timer off; Pass"},
                    {{5, 6}, "Timer 1.5"},
                    {{5, 7}, "Timer off; Pass"},
                    {{5, 8}, "775 UsePackItem4Tutorial 22; Pass"},
                    {{5, 9}, "Timer 1.5"},
                    {{5, 10}, "Timer off; Pass"},
                    {{5, 15}, "Next step"},
                    {{6, 1}, "Clear effect 0; Effect 9 at w-314,h-63; Pass"},
                    {{6, 2}, "Timer 1.5"},
                    {{6, 3}, "Timer off; Pass"},
                    {{6, 4}, "Timer 1.5"},
                    {{6, 5}, "Timer off; 775 UsePackItem4Tutorial 32; Pass"},
                    {{6, 6}, "Timer 1.5"},
                    {{6, 7}, "Mouse unlock; Clear effect 1; Pass"},
                    {{6, 8}, "Next step"},
                    {{7, 8}, "Next step"},
                    {{8, 7}, "Text 17954"},
                    {{8, 8}, "Next step"},
                    {{9, 1}, "775 Hide; 256 Hide; help moved 0,50; Question 17943; 256 ClearTutorialData; "
                             "527 ClearTutorialData; Camera chase; Zoom in guide"},
                    {{9, 2}, "Next step"},
                    {{10, 1}, "UpdateAllActorHidden; EnalbedAllDialogFunction; Stand; Zoom out guide 0; Centre text 17944; "
                              "ClearUseItems; 775 UpdateTutorialData_Lesson6_Practice; 775 Show 18; "
                              "256 SetLayoutChildState 6,2; 256 Show 18; Effect 29 at 81,283; Keys only ;#"},
                    {{10, 2}, "Timer 1.5"},
                    {{10, 3}, "Timer off; 256 Hide; 527 ClearTutorialData; Pass"},
                    {{10, 4}, "775 RefreshSwitchPage 1; 775 UpdateBackPackBtn; Effect 9 at w-351,h-63; Keys only ;#"},
                    {{10, 5}, "Keys only ; Centre text off; Talk; Clear effects; Pass"},
                    {{10, 6}, "Timer 1.5"},
                    {{10, 7}, "Timer off; Text 17945 (18)"},
                    {{10, 8}, "Next step"},
                });
    for (const auto& [key, done] : begins) EXPECT_EQ(done, "") << key.first;
    m_Record.vecDone.clear();
    m_pManager->GetCurrentState()->NextStep(m_pManager);
    EXPECT_EQ(Take(), "Finish");
}

// Practice is step 10, where sub-step 1 waits for a first item and sub-step 4 for the other one.
// The loop covers the first part with a fresh start for each case; the code after it plays the
// practice through to the second.
TEST_F(TutorialLessonScriptTest, LessonSixsPracticeEndsOnlyOnItsTwoItems) {
    m_Record.bForwardFlow = true;
    struct Case {
        const char* name;
        std::vector<uint32_t> uses;
        int32_t subStep;  // where the practice stands afterwards
    };
    // The third number is the sub-step expected afterwards: 1 means still waiting, 2 means that
    // the first part ended and its timer was armed. No case ticks the manager, so none gets beyond
    // 2.
    const std::vector<Case> cases = {
        {"nothing used", {}, 1},
        {"other items change nothing", {7, 9, 0}, 1},
        {"either practice item ends the first part", {502}, 2},
        {"the other one first", {501}, 2},
        {"the same item twice does not end the second part", {501, 501}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->GotoLesson(LessonIndexOf(6));
        CTutorialState* state = m_pManager->GetCurrentState();
        // The way to step 10 is walked with the flow off, because passes and Next step rows would
        // otherwise move the lesson on by themselves and the start would not be 10/1.
        m_Record.bForwardFlow = false;
        state->RestartLesson(m_pManager);
        while (state->GetStep() < 10) state->NextStep(m_pManager);
        m_Record.bForwardFlow = true;
        // The backpack's practice page lists the two items.
        m_pManager->AddL6_UseItemPractice(501);
        m_pManager->AddL6_UseItemPractice(502);
        // For {501, 501} the first use moves the lesson to sub-step 2 and the repeated one leaves
        // it there. For {7, 9, 0} nothing listed was used and it stays at 1.
        for (uint32_t item : c.uses) m_pManager->OnPlayerUseItem(item);
        EXPECT_EQ(state->GetStep(), 10);
        EXPECT_EQ(state->GetSubStep(), c.subStep);
        // The recorder just notes "ClearUseItems" and does not carry it out, so the list has to be
        // emptied by hand. Entries left over would be counted in the next case.
        m_pManager->m_vecUseItems.clear();
    }
    // Both used: the second part ends and the lesson runs on to its last text.
    m_pManager->GotoLesson(LessonIndexOf(6));
    CTutorialState* state = m_pManager->GetCurrentState();
    m_Record.bForwardFlow = false;
    state->RestartLesson(m_pManager);
    while (state->GetStep() < 10) state->NextStep(m_pManager);
    m_Record.bForwardFlow = true;
    m_pManager->AddL6_UseItemPractice(501);
    m_pManager->AddL6_UseItemPractice(502);
    m_pManager->OnPlayerUseItem(502);
    // Sub-step 2 arms its timer; it fires into sub-step 3, which passes to 4.
    m_pManager->Tick(1.5, 0);
    // One tick of 1.5 is enough for two moves: the timer armed at sub-step 2 runs out and leads to
    // 3, and the Pass at the end of 3 leads on to 4, where the lesson waits again.
    EXPECT_EQ(state->GetSubStep(), 4);
    m_pManager->OnPlayerUseItem(7);
    EXPECT_EQ(state->GetSubStep(), 4);
    // Item 502 was used in the first part, so 501 is the one still open. Its use leads to sub-step
    // 5, which passes on to 6, and the timer armed there holds the lesson.
    m_pManager->OnPlayerUseItem(501);
    EXPECT_EQ(state->GetSubStep(), 6);
}

// The trade window is 1283 and the backpack 775, and the rows drive both. Practice in step 9 has
// two halves: 9/3 shows the window for buying and 9/4 gives the backpack another page for selling.
TEST_F(TutorialLessonScriptTest, LessonSevenDoesItsTable) {
    Walk begins;
    const Walk walk = WalkLesson(7, begins);
    ExpectTable(7, walk,
                {
                    {{1, 1}, "Title 17951; HideAllExclusiveDialog; 775 UpdateTutorialData_Lesson7; "
                             "1283 UpdateTutorialData_Lesson7; Show 50109; Marker 2 UIEM03.016 -140,-130,15; Timer 5"},
                    {{1, 2}, "Timer off; Text 17850; OK on"},
                    {{1, 3}, "Next step"},
                    {{2, 1}, "Text 17851; Stand; Zoom in guide; View turn 0,-3520,-14112"},
                    {{2, 5}, "PreDisplayProcess; MouseMove"},
                    {{2, 7}, "EndDisplayProcess"},
                    {{2, 10}, "MouseMove"},
                    {{2, 11}, "TurnPlayer -58800; Pass"},
                    {{2, 15}, "Place player -136,110,0 yaw 6600; Show player; Zoom in 50109; 775 Show 50; 1283 Show 18; "
                              "Talk; Pass"},
                    {{2, 16}, "Next step"},
                    {{3, 1}, "Text 17858; OK on; help moved 0,-50"},
                    {{3, 2}, "Text 17859"},
                    {{3, 5}, "1283 OnCommand 26,2; Pass"},
                    {{3, 6}, "Effect 39; Pass"},
                    {{3, 10}, "Clear effects; Pass"},
                    {{3, 12}, "Next step"},
                    {{4, 1}, "Text 17860"},
                    {{4, 10}, "Next step"},
                    {{5, 1}, "Text 17861"},
                    {{5, 4}, "1283 BuyNpcItem4Tutorial 2,1; Pass"},
                    {{5, 8}, "Next step"},
                    {{6, 1}, "Effect 40; Text 17852"},
                    {{6, 2}, "Text 17853"},
                    {{6, 11}, "Next step"},
                    {{7, 1}, "775 OnCommand 458753; Text 17854"},
                    {{7, 4}, "Clear effects; 775 SellPackItem4Tutorial 0; Pass"},
                    {{7, 8}, "Text 17863"},
                    {{7, 9}, "Text 17955"},
                    {{7, 10}, "Next step"},
                    {{8, 1}, "HideAllExclusiveDialog; 775 Hide; help moved 0,50; Question 17862; 775 ClearTutorialData; "
                             "Place player -196,114,0 yaw 0; Show player; Camera chase; Zoom in guide; Talk"},
                    {{8, 2}, "Next step"},
                    {{9, 1}, "UpdateAllActorHidden; EnalbedAllDialogFunction; Stand; Zoom out guide 0; "
                             "View turn 0,-3520,-14112; Centre text 17855; 775 UpdateTutorialData_Lesson7_Practice; "
                             "775 Show 18; ClearBuyItems; ClearSellItems; 1283 UpdateTutorialData_Lesson7_Practice"},
                    {{9, 2}, "Stand; Timer 0.5"},
                    {{9, 3}, "Timer off; Zoom in 50109; 1283 Show 18; Talk"},
                    {{9, 4}, "Stand; Centre text 17856; 775 UpdateTutorialData_Lesson7_PracticeB; 775 Show 18"},
                    {{9, 5}, "1283 Show 18; Talk; Pass"},
                    {{9, 6}, "Stand; Centre text off; 1283 Hide; Text 17857"},
                    {{9, 7}, "HideAllDialog; Pass"},
                    {{9, 8}, "Next step"},
                });
    for (const auto& [key, done] : begins) EXPECT_EQ(done, "") << key.first;
    m_Record.vecDone.clear();
    // The walk stopped at step 9, so this enters step 10, which has nothing to do but finish.
    m_pManager->GetCurrentState()->NextStep(m_pManager);
    EXPECT_EQ(Take(), "Finish");
}

// Sends events in the wrong order as well as the right one. Practice moves on through 9/1 (click),
// 9/3 (purchase) and 9/4 (sale), and an event meant for another of these places must leave the
// sub-step alone.
TEST_F(TutorialLessonScriptTest, LessonSevensPracticeEndsOnlyOnItsNpcItsGoodsAndItsItems) {
    // These live on the test's stack while the manager keeps their addresses, so they have to be
    // taken out again before the test returns; the manager is destroyed later, in the fixture's
    // destructor.
    KNPCBase quest, shop;
    quest.m_nNPCID = 52052;
    shop.m_nNPCID = 50109;
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Quest, &quest);
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Shop, &shop);
    m_pManager->GotoLesson(LessonIndexOf(7));
    CTutorialState* state = m_pManager->GetCurrentState();
    while (state->GetStep() < 9) state->NextStep(m_pManager);
    // Flow stays off until step 9 is reached and goes on here, so that the lesson arrives at
    // sub-step 1 and its timers and passes work from then on.
    m_Record.bForwardFlow = true;
    // The trade window's practice page lists what to buy.
    m_pManager->AddL7_BuyNpcItemPractice(11);
    m_pManager->OnPlayerClickNpc(52052);
    // The early purchase must not use up the listed entry either: the same goods number, bought
    // again at sub-step 3, has to end the first half.
    m_pManager->OnPlayerBuyNpcItem(11);  // not yet: the NPC is not clicked
    EXPECT_EQ(state->GetSubStep(), 1);
    m_pManager->OnPlayerClickNpc(50109);
    EXPECT_EQ(state->GetSubStep(), 2);
    // Sub-step 2 armed a timer of 0.5, so this one tick leads to sub-step 3, where the trade
    // window opens and the lesson waits for the purchase.
    m_pManager->Tick(0.5, 0);
    EXPECT_EQ(state->GetSubStep(), 3);
    m_pManager->AddL7_SellItem2NpcPractice(31);  // too early: the sale before the list counts for nothing
    m_pManager->OnPlayerSellItem2Npc(31);
    // The sale at sub-step 3 must neither move the lesson nor strike the item off the list. One
    // entry still being there shows the second half of that.
    EXPECT_EQ(m_pManager->m_vecSellItems.size(), 1u);
    // Removes the entry of the early attempt, so that the list holds item 31 once when it is
    // filled again for sub-step 4.
    m_pManager->m_vecSellItems.clear();
    m_pManager->OnPlayerBuyNpcItem(12);  // goods not listed
    EXPECT_EQ(state->GetSubStep(), 3);
    m_pManager->OnPlayerBuyNpcItem(11);
    EXPECT_EQ(state->GetSubStep(), 4);
    // The backpack's second page lists what to sell.
    m_pManager->AddL7_SellItem2NpcPractice(31);
    m_pManager->OnPlayerSellItem2Npc(32);
    EXPECT_EQ(state->GetSubStep(), 4);
    m_pManager->OnPlayerSellItem2Npc(31);
    EXPECT_EQ(state->GetSubStep(), 6);  // 5 passes on to the last text
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Quest, nullptr);
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Shop, nullptr);
}

// This lesson has no separate last step: its own row 2/55 finishes it, so no NextStep follows the
// walk. The title is in the beginning of step 1, which is why row 1/1 does not have it.
TEST_F(TutorialLessonScriptTest, LessonEightDoesItsTableAndEndsAtStepTwoSubStep55) {
    Walk begins;
    const Walk walk = WalkLesson(8, begins);
    // These two rows occur in pairs after a simulated click: one locks the mouse and starts the
    // wait, the next unlocks it and passes. Leaving out the second would keep the player's mouse
    // locked beyond the wait.
    const std::string lockWait = "Mouse lock; Timer 1.5";
    const std::string unlockPass = "Mouse unlock; Pass";
    ExpectTable(8, walk,
                {
                    {{1, 1}, "527 ClearTutorialData; Timer 5"},
                    {{1, 2}, "Timer off; Text 17970; OK on; 514 EnalbedDialogFunction 1"},
                    {{1, 3}, "Effect 10; Text 17971; help moved 0,-70"},
                    {{1, 5}, "Clear effects; 256 RefreshSwitchPage 0; 256 Show 18; Pass"},
                    {{1, 8}, "Text 17972"},
                    {{1, 10}, "256 RefreshSwitchPage 1; Pass"},
                    {{1, 13}, "Text 17973"},
                    {{1, 14}, "Effect 41; Text 17974"},
                    {{1, 15}, "Effect 42; Text 17975"},
                    {{1, 16}, "Effect 43; Text 17976"},
                    {{1, 17}, "Effect 44; Text 17977"},
                    {{1, 18}, "Effect 45; Text 17978"},
                    {{1, 19}, "Clear effects; Text 17979"},
                    {{1, 20}, "Effect 35; Text 17980"},
                    {{1, 22}, "256 TweakPoint 1,4; 256 TweakPoint 1,4; Pass"},
                    {{1, 23}, lockWait},
                    {{1, 24}, unlockPass},
                    {{1, 25}, "Effect 36; Text 17981"},
                    {{1, 27}, "256 TweakPoint 2,4; Pass"},
                    {{1, 28}, lockWait},
                    {{1, 29}, unlockPass},
                    {{1, 30}, "Effect 46; Text 17982"},
                    {{1, 32}, "256 TweakPoint 3,4; Pass"},
                    {{1, 33}, lockWait},
                    {{1, 34}, unlockPass},
                    {{1, 38}, "Clear effects; 256 Hide; Next step"},
                    {{2, 1}, "Effect 12; Text 17983"},
                    {{2, 3}, "260 MoveTo 40,240; 260 ResetAddPoint 8272; 260 Show 18; Pass"},
                    {{2, 7}, "Effect 30; Text 17984"},
                    {{2, 8}, "Clear effects; Text 17985"},
                    {{2, 10}, "Effect 38; Text 17986"},
                    {{2, 12}, "Effect 37; Text 17987"},
                    {{2, 13}, "Clear effects; Text 17988"},
                    {{2, 14}, "Effect 47; Text 17989"},
                    {{2, 16}, "260 SkillOnCommand 8272 65537,1; 260 SkillOnCommand 8272 65537,1; Pass"},
                    {{2, 20}, "Effect 48; Text 17990"},
                    {{2, 22}, "260 SkillOnCommand 8272 65537; Pass"},
                    {{2, 23}, lockWait},
                    {{2, 24}, "Mouse unlock; Effect 49; Text 17991"},
                    {{2, 34}, "Effect 50; Text 17992"},
                    {{2, 44}, "Clear effects; 260 Hide; Text 17993"},
                    {{2, 45}, "527 UpdateTutorialData_Lesson9; Pass"},
                    {{2, 47}, lockWait},
                    {{2, 48}, "Timer off; Pass"},
                    {{2, 49}, "SetAniPic NEWBORN.F1ANIME beside the shortcut bar; SetEnableRenderAniPic 1; Timer 1.5"},
                    {{2, 51}, "Timer 1.5; StartCoolDown by race"},
                    {{2, 52}, "Mouse unlock; SetEnableRenderAniPic; Pass"},
                    {{2, 53}, "help moved 0,70; 527 ClearTutorialData; Question 17994"},
                    {{2, 54}, "Text 17995 (18)"},
                    {{2, 55}, "Finish"},
                });
    // The hide and the title belong to the beginning and run once, ahead of sub-step 1. Both step
    // beginnings are compared by hand, since they are not part of the table.
    EXPECT_EQ(begins[Key(1)], "Hide 52052; Title 17952");
    EXPECT_EQ(begins[Key(2)], "");
}

// Several rows repeat the same camera, turn or picture, so the expected strings are put together
// from shared parts; a change to one of those parts affects each row that uses it.
TEST_F(TutorialLessonScriptTest, LessonNineDoesItsTable) {
    Walk begins;
    const Walk walk = WalkLesson(9, begins);
    const std::string turnA = "View turn 0,-2944,57556", turnB = "View turn 0,-2064,56860";
    const std::string overview = "Camera 31.57,10.28,61.12;100.84,-56.24,33.25";
    const std::string attach = "SetAniPic NEWBORN.ATTACHAM at 344,394 32x32 1";
    const std::string offAndGo = "Timer off; SetEnableRenderAniPic; Mouse unlock; Pass";
    // Row 2/1 names four monsters in turn. The motion number is the NPC number less 11026, so
    // 11030 gives 4 and 11033 gives 7; 11031 gives 5, the number that FillAttackList and
    // SetPlayMotion have in the later rows.
    std::string monsters = "Text 17662";
    for (const char* m : {"11030", "11031", "11032", "11033"})
        monsters += std::string("; Show ") + m + "; SetDefaultMotion W0ID01 " + std::to_string(std::stoi(m) - 11026) +
                    "; ClearMotionHold " + std::to_string(std::stoi(m) - 11026);
    monsters += "; EndPlayerEmitters; ClearPlayerTargetPawn";
    // Builds the rows that look at one monster. The marker argument holds two coordinates and the
    // height of 30 is added here: "92,-128" becomes "Marker 2 UIEM03.016 92,-128,30". The old
    // marker is removed before the new one is set.
    auto onMonster = [&](const std::string& camera, const std::string& marker, int32_t text) {
        return camera + "; " + turnB + "; RemoveMarker; Marker 2 UIEM03.016 " + marker + ",30; Text " + std::to_string(text);
    };
    ExpectTable(9, walk,
                {
                    {{1, 1}, "Title 17953; Timer 5; ClearPressKeyBoard; 775 UpdateTutorialData_Lesson9; 256 ClearTutorialData; "
                             "527 ClearTutorialData; 256 SetPageButtonState 2,2; 256 SetPageButtonState 3,2; "
                             "256 SetPageButtonState 4,2"},
                    {{1, 2}, "Timer off; Text 17660; 514 EnalbedDialogFunction 1"},
                    {{1, 3}, "Text 17661; help moved 0,-80; 775 Show 18; 256 ShowWithRolePage 18"},
                    {{1, 13}, "775 UsePackItem4Tutorial 0; Mouse lock; Timer 1.5"},
                    {{1, 14}, "Timer off; Pass"},
                    {{1, 15}, "775 UsePackItem4Tutorial 1; Timer 1.5"},
                    {{1, 16}, "Timer off; Pass"},
                    {{1, 17}, "775 UsePackItem4Tutorial 2; Timer 1.5"},
                    {{1, 18}, "Mouse unlock; Pass"},
                    {{1, 19}, "775 Hide; 256 Hide; Next step"},
                    {{2, 1}, monsters},
                    {{2, 2}, "Zoom out guide 0; View mode 0; " + overview + "; " + turnA + "; Timer 1.5"},
                    {{2, 3}, "Timer off; Pass"},
                    {{2, 4}, onMonster("Camera 41.52,-60.78,31.12;107.55,-133.26,11.45", "92,-128", 17957)},
                    {{2, 6}, onMonster("Camera 75.16,-68.01,31.12;141.19,-140.49,11.45", "128,-128", 17958)},
                    {{2, 8}, onMonster("Camera 103.99,-41.07,31.12;170.02,114.22,11.45", "156,-101", 17959)},
                    {{2, 10}, onMonster("Camera 113.38,-7.5,31.12;179.4,-79.98,11.45", "162,-61", 17960)},
                    {{2, 11}, "RemoveMarker; " + overview + "; " + turnA + "; Next step"},
                    {{3, 1}, "Text 17663; 527 UpdateTutorialData_Lesson9"},
                    {{3, 5}, "Mouse lock; " + attach + "; SetEnableRenderAniPic 1; Timer 2"},
                    {{3, 6}, offAndGo},
                    {{3, 7}, "Text 17667"},
                    {{3, 11}, "Mouse lock; SetAniPic NEWBORN.QANIME at 472,612 64x64 1; SetEnableRenderAniPic 1; Timer 2"},
                    {{3, 12}, "Timer off; SetEnableRenderAniPic; " + attach + "; SetEnableRenderAniPic 1; Timer 2"},
                    {{3, 13}, offAndGo},
                    {{3, 14}, "Text 17668"},
                    {{3, 16}, "Mouse lock; Timer 1.5; StartCoolDown by race"},
                    {{3, 17}, "Timer off; Pass"},
                    {{3, 18}, attach + "; SetEnableRenderAniPic 1; Timer 2"},
                    {{3, 19}, offAndGo},
                    {{3, 20}, "Text 17956"},
                    {{3, 21}, "Zoom in guide; help moved 0,80; Question 17664"},
                    {{3, 22}, "Next step"},
                    {{4, 1}, "UpdateAllActorHidden; EnalbedAllDialogFunction; SetMainPlayer; Place player 84,-49,0 yaw 24300; "
                             "Show player; Zoom out guide 0; Camera 13.53,27.55,45.12;82.73,-41.07,22.75; "
                             "View turn 0,-2352,57388; View mode 1; Centre text 17666; Stand; Keys only ### ##;<=>?@ABCD; "
                             "FillAttackList 5"},
                    {{4, 2}, "Next step"},
                    {{5, 3}, "Timer 1.5"},
                    {{5, 4}, "Timer off; Pass"},
                    {{5, 5}, "SetPlayMotion DOWN 5; Pass"},
                    {{5, 6}, "Timer 2"},
                    {{5, 7}, "Timer off; SetMotionHold 5; Pass"},
                    {{5, 9}, "Centre text off; Zoom in guide; ClearMainPlayer; Place player 84,-49,0 yaw 24300; Hide player; "
                             "ReleaseAniPic; Pass"},
                    {{5, 10}, "Text 17665"},
                    {{5, 11}, "Text 17965 (18)"},
                    {{5, 12}, "Next step"},
                });
    for (const auto& [key, done] : begins) EXPECT_EQ(done, "") << key.first;
    m_Record.vecDone.clear();
    m_pManager->GetCurrentState()->NextStep(m_pManager);
    EXPECT_EQ(Take(), "Finish");
}

// Plays the fight of step 4 through the manager's own attack list. Hits are taken at once, but the
// lesson looks at the result in Tick, so a check straight after the last hit has to find the old
// step.
TEST_F(TutorialLessonScriptTest, LessonNinesPracticeEndsOnFiveHitsOnItsMonsterOnTheNextFrame) {
    KNPCBase monster, other;
    // The two numbers differ in their last digit alone and have their top bits set, so a
    // comparison that dropped the upper half would still tell them apart, while the round trip
    // through the signed field has to keep the full 64 bits.
    monster.m_nObjectID = int64_t(0xF000000000000010ull);
    other.m_nObjectID = int64_t(0xF000000000000011ull);
    m_pManager->SetOfflineActor(4, &monster);  // 11031
    m_pManager->SetOfflineActor(5, &other);
    // The recorder would merely note "FillAttackList 5" and the list would stay as it was. With
    // null the manager uses its own seam, which carries the action out.
    m_pManager->SetLessonActions(nullptr);  // the game's seam fills the attack list
    m_pManager->GotoLesson(LessonIndexOf(9));
    CTutorialState* state = m_pManager->GetCurrentState();
    while (state->GetStep() < 4) state->NextStep(m_pManager);
    ASSERT_EQ(state->GetSubStep(), 1);
    // Five hits are represented as five copies of the same ID, so the number of entries is the
    // number of hits asked for.
    EXPECT_EQ(m_pManager->m_vecAttackIds, std::vector<uint64_t>(5, monster.GetObjectID()));
    // Six hits are more than the five required, so a counter that ignored the target would end the
    // practice on the next tick.
    for (int32_t i = 0; i < 6; ++i) m_pManager->OnPlayerAttackMob(other.GetObjectID());
    m_pManager->Tick(0.02, 0);
    EXPECT_EQ(state->GetSubStep(), 1);
    // Four of the five hits: the tick after them must still find the practice open. This tests the
    // limit from just below.
    for (int32_t i = 0; i < 4; ++i) m_pManager->OnPlayerAttackMob(monster.GetObjectID());
    m_pManager->Tick(0.02, 0);
    EXPECT_EQ(state->GetStep(), 4);
    EXPECT_EQ(state->GetSubStep(), 1);
    m_pManager->OnPlayerAttackMob(monster.GetObjectID());
    EXPECT_EQ(state->GetStep(), 4);  // not before the frame
    m_pManager->Tick(0.02, 0);
    EXPECT_EQ(state->GetStep(), 5);
    // Leaving restores the state window's page buttons and clears the centre text.
    m_pManager->SetLessonActions(&m_Record);
    m_Record.vecDone.clear();
    m_pManager->SetCurrentState(CTutorialLessonSelect::Instance());
    // The first two entries are the common exit frame; the rest belongs to this lesson. The page
    // buttons appear without a second number because that number is 0, which Describe leaves out.
    EXPECT_EQ(Take(), "ClearAllPresentation; Mouse unlock; EnableOneSecondSubStep; Centre text off; "
                      "256 SetPageButtonState 1; 256 SetPageButtonState 2; 256 SetPageButtonState 3; "
                      "256 SetPageButtonState 4");
    // Outside lesson 9 the check only writes its line.
    m_pManager->TickCheckL9Practice();
    // The line is required when debug output is on. With debug output off the second half makes
    // the check pass.
    EXPECT_TRUE(m_Log.Contains(u"TickCheckL9Practice Unknown Lesson") || !IsDebugOutputOn());
    // Both monsters are locals of this test, so the manager must drop their addresses before they
    // go out of scope.
    m_pManager->SetOfflineActor(4, nullptr);
    m_pManager->SetOfflineActor(5, nullptr);
}

// Needs no fixture, because the function depends on its argument alone. Types come in pairs that
// share a skill, 2 and 3 both giving 2053; the cases go on past 9 and below 0, where 0 is the
// answer for no skill.
TEST(LessonCoolDown, TheSkillGoesByRaceAndTypesAbove9GetNone) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {0, 2048}, {1, 2048}, {2, 2053}, {3, 2053}, {4, 59392}, {5, 59392}, {6, 38912},
        {7, 38912}, {8, 2136}, {9, 2136}, {10, 0}, {11, 0}, {255, 0}, {-1, 0}};
    for (const auto& [type, skill] : cases) EXPECT_EQ(LessonCoolDownSkill(type), skill) << type;
}

// One call to NextSubStep has to carry the lesson over the passes and step changes up to the next
// place that waits. The second part shows the opposite: past the end of a step a call changes the
// counter and nothing else.
TEST_F(TutorialLessonScriptTest, PassesRunOnAndASubStepPastTheHighestWaits) {
    m_Record.bForwardFlow = true;
    struct Case {
        const char* name;
        int32_t lesson, step, from;  // the lesson at step, sub-step from; then one NextSubStep
        int32_t stopStep, stopSub;   // where it comes to rest
    };
    // Second case traced: from 2/3 the call enters 2/4, and 4, 5, 6 and 7 all end in a pass, so
    // the lesson rests on the text at 2/8. In the third, 1/9 passes to 1/10, which goes to step 2,
    // where 2/1 passes to 2/2.
    const std::vector<Case> cases = {
        {"lesson 1: sub-step 3 passes to the next text", 1, 1, 2, 1, 4},
        {"lesson 1: step 2 runs its passes to the next text", 1, 2, 3, 2, 8},
        {"lesson 1: sub-step 9 passes to the next step", 1, 1, 8, 2, 2},
        {"lesson 5: step 2 begins on its first text", 5, 1, 3, 2, 5},
        {"lesson 4: option A runs on to the practice, which waits", 4, 3, 9, 4, 1},
        {"lesson 5: after the last text it finishes", 5, 6, 11, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->GotoLesson(LessonIndexOf(c.lesson));
        CTutorialState* state = m_pManager->GetCurrentState();
        // Flow is on during the approach too, so the loops below move in jumps. The starting
        // sub-steps in the cases must be places where the lesson rests; a passing one would be
        // jumped over.
        state->RestartLesson(m_pManager);
        while (state->GetStep() < c.step) state->NextStep(m_pManager);
        while (state->GetSubStep() < c.from) state->NextSubStep(m_pManager);
        // Guards the starting point: if the approach overshot it, the result after the one call
        // would say nothing about the case.
        ASSERT_EQ(state->GetStep(), c.step);
        ASSERT_EQ(state->GetSubStep(), c.from);
        state->NextSubStep(m_pManager);
        EXPECT_EQ(state->GetStep(), c.stopStep);
        EXPECT_EQ(state->GetSubStep(), c.stopSub);
    }
    // Past the highest sub-step nothing is done, however often asked.
    m_pManager->GotoLesson(LessonIndexOf(1));
    CTutorialState* state = m_pManager->GetCurrentState();
    while (state->GetStep() < 3) state->NextStep(m_pManager);
    // Off from here on, so that the next calls count sub-steps one at a time instead of following
    // step 3's Next step row.
    m_Record.bForwardFlow = false;
    for (int32_t i = 0; i < 8; ++i) state->NextSubStep(m_pManager);
    m_Record.vecDone.clear();
    for (int32_t i = 0; i < 3; ++i) state->NextSubStep(m_pManager);
    EXPECT_EQ(state->GetStep(), 3);
    // The counter is not stopped at the end of the step: 1 at the start, 8 calls and then 3 more
    // make 12.
    EXPECT_EQ(state->GetSubStep(), 12);
    EXPECT_EQ(Take(), "");
}

// Brings a lesson to its question, restarts it and compares the whole record with step 1's
// beginning and first sub-step. An enter or exit frame in the record would make the strings
// differ.
TEST_F(TutorialLessonScriptTest, OptionBRestartsAndSetsUpAgainWithoutLeaving) {
    m_Record.bForwardFlow = true;
    struct Case {
        int32_t lesson, step, subStep;  // the question
        std::string restart;            // what step 1 does again
    };
    // Lesson 5 has to stay last: the check after the loop goes on with the lesson that the final
    // case leaves behind.
    const std::vector<Case> cases = {
        {1, 8, 14, "1793 EnalbedDialogFunction 1; 1793 SetShowDemoPic 1,0; Title 17946; Timer 5"},
        {2, 2, 7,
         "DestroyLessonObjects; ClearPressKeyBoard; Hide player; Place 52052 -189,145,0; Show 52052; Title 17947; Timer 5"},
        {4, 3, 9, "Hide 52052; Title 17948; Timer 5"},
        {8, 2, 53, "Hide 52052; Title 17952; 527 ClearTutorialData; Timer 5"},
        {7, 8, 1,
         "Title 17951; HideAllExclusiveDialog; 775 UpdateTutorialData_Lesson7; 1283 UpdateTutorialData_Lesson7; "
         "Show 50109; Marker 2 UIEM03.016 -140,-130,15; Timer 5"},
        {6, 9, 1,
         "Title 17950; 775 UpdateTutorialData_Lesson6; 256 ClearTutorialData; 527 ClearTutorialData; Clear effects; "
         "Timer 5"},
        {5, 6, 10, "Title 17949; Timer 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lesson);
        m_pManager->GotoLesson(LessonIndexOf(c.lesson));
        CTutorialState* state = m_pManager->GetCurrentState();
        // Walked by hand with the flow off, so that the loops can stop exactly on the question's
        // sub-step, whatever passes lie before it.
        m_Record.bForwardFlow = false;
        while (state->GetStep() < c.step) state->NextStep(m_pManager);
        while (state->GetSubStep() < c.subStep) state->NextSubStep(m_pManager);
        // Proves that the place named in the case really asks the question. The call also empties
        // the record, so the comparison below sees the restart alone.
        EXPECT_NE(Take().find("Question"), std::string::npos);
        // Needed before the restart: each of these first sub-steps ends by arming a timer, and
        // without forwarding the timer check below would not reflect the restart.
        m_Record.bForwardFlow = true;
        state->RestartLesson(m_pManager);  // option B
        EXPECT_EQ(state->GetStep(), 1);
        EXPECT_EQ(state->GetSubStep(), 1);
        EXPECT_EQ(Take(), c.restart);  // no exit, no enter frame
        EXPECT_EQ(m_pManager->m_bFloatTimerOn, 1);
    }
    // Lesson 5's restart fills the backpack again at sub-step 3.
    CTutorialState* state = m_pManager->GetCurrentState();
    // Two moves lead from 1/1 over the text at 1/2 to 1/3, the row that contains the backpack
    // update.
    state->NextSubStep(m_pManager);
    state->NextSubStep(m_pManager);
    EXPECT_NE(Take().find("775 UpdateTutorialData_Lesson5"), std::string::npos);
}

// Compares what entering puts in front of step 1 and what leaving does, lesson by lesson. Lesson 9
// is not in this list; its exit is compared at the end of its practice test.
TEST_F(TutorialLessonScriptTest, EnteringAndLeavingRunTheFramesAndLeavingFreesTheMouse) {
    struct Case {
        int32_t lesson;
        std::string enter, exit;
    };
    const std::string frameIn = "InitAllPresentation; Show guide; Show player";
    const std::string frameOut = "ClearAllPresentation; Mouse unlock";
    const std::vector<Case> cases = {
        {1, frameIn, frameOut + "; 1793 SetShowDemoPic 0,0; Clear effects; SetEnableRenderPic; UpdateCursorState"},
        {2, frameIn + "; SetMainPlayer; ClearPlayerTarget; ClearPlayerCmd", frameOut + "; EnableOneSecondSubStep"},
        {4, frameIn, frameOut + "; Centre text off"},
        {5, frameIn, frameOut},
        {6, frameIn, frameOut},
        {7, frameIn + "; ClearPlayerTarget; ClearPlayerCmd; Show 50109", frameOut + "; Centre text off"},
        {8, frameIn, frameOut},
    };
    CInputManager* input = CInputManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lesson);
        // Goes back to the lesson selection first, so that GotoLesson really enters the lesson and
        // the record starts with its frame.
        m_pManager->SetCurrentState(CTutorialLessonSelect::Instance());
        m_Record.vecDone.clear();
        m_pManager->GotoLesson(LessonIndexOf(c.lesson));
        const std::string entered = Take();
        // Only the front part is compared, because entering also runs step 1, and its actions
        // follow the frame in the same record.
        EXPECT_EQ(entered.substr(0, c.enter.size()), c.enter);
        // A grab taken during the lesson goes with it.
        m_Record.bForwardFlow = true;
        m_pManager->GetLessonActions()->Do(*m_pManager, lesson::MouseUnlock());
        // The grab is set directly on the input manager, as the recorder does not forward a mouse
        // lock. It stands for a lesson left in the middle of a locked stretch.
        input->SetMouseLock(1);
        // Arms a timer by hand, so that leaving has one to switch off; the check on
        // m_bFloatTimerOn below would otherwise prove little.
        m_pManager->EnableFloatTimerSubStep(1, 2.0f, 1);
        m_Record.vecDone.clear();
        m_pManager->SetCurrentState(CTutorialLessonSelect::Instance());  // leaving through the step help
        EXPECT_EQ(Take(), c.exit);
        // The unlock in the exit frame gets through to the input manager because the flow is still
        // forwarded at this point; it is turned off again only after the checks.
        EXPECT_EQ(input->m_bMouseLock, 0);
        EXPECT_EQ(m_pManager->m_bFloatTimerOn, 0);
        m_Record.bForwardFlow = false;
    }
}

// Both actors are registered, so a click on the shop's number concerns an existing NPC and still
// must not end the practice. Flow is on from the start, and the lesson rests at 4/1 because that
// row has no pass.
TEST_F(TutorialLessonScriptTest, LessonFourEndsItsPracticeOnlyOnAClickOnItsNpc) {
    m_Record.bForwardFlow = true;
    KNPCBase quest, shop;
    quest.m_nNPCID = 52052;
    shop.m_nNPCID = 50109;
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Quest, &quest);
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Shop, &shop);
    m_pManager->GotoLesson(LessonIndexOf(4));
    CTutorialState* state = m_pManager->GetCurrentState();
    while (state->GetStep() < 4) state->NextStep(m_pManager);
    ASSERT_EQ(state->GetSubStep(), 1);
    m_Record.vecDone.clear();
    // Another registered NPC, a number that belongs to neither actor, zero and a negative number:
    // none may move the lesson or cause an action.
    for (int32_t other : {50109, 52074, 0, -1}) m_pManager->OnPlayerClickNpc(other);
    EXPECT_EQ(state->GetSubStep(), 1);
    EXPECT_EQ(Take(), "");
    m_pManager->OnPlayerClickNpc(52052);
    EXPECT_EQ(state->GetSubStep(), 2);
    EXPECT_EQ(Take(), "Centre text off; Stand; Talk; Timer 0.5");
    // At 4/2 the practice is already over, so the repeated click must not skip the wait of 0.5
    // that has just begun.
    m_pManager->OnPlayerClickNpc(52052);  // once only
    EXPECT_EQ(state->GetSubStep(), 2);
    // The manager outlasts these locals, so their addresses are withdrawn here.
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Quest, nullptr);
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Shop, nullptr);
}

// The checks at the end cover one debug line and the mouse; beyond that, the test asks that the
// whole run gets through without the things the actions work on.
TEST_F(TutorialLessonScriptTest, TheGameSeamSkipsMissingWindowsAndActors) {
    // No windows, no player, no offline actors: every sub-step of every
    // scripted lesson runs through the game's own seam without harm.
    m_pManager->SetLessonActions(nullptr);
    for (int32_t lessonNumber : {1, 2, 4, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(lessonNumber);
        const SLessonScript* script = GetLessonScript(lessonNumber);
        m_pManager->GotoLesson(LessonIndexOf(lessonNumber));
        CTutorialState* state = m_pManager->GetCurrentState();
        for (const SLessonStepRange& range : script->vecSteps) {
            while (state->GetStep() < range.nStep) state->NextStep(m_pManager);
            // The second condition matters because the game's seam really moves the lesson: once a
            // Next step row has led into the following step, further calls would use up that
            // step's sub-steps before its own turn.
            for (int32_t i = 0; i < range.nHighest + 1 && state->GetStep() == range.nStep; ++i)
                state->NextSubStep(m_pManager);
        }
        // Leaves each lesson before the next one starts, so that its exit actions go through the
        // same seam and a mouse lock from the run is released.
        m_pManager->SetCurrentState(CTutorialLessonSelect::Instance());
    }
    // Interactive NPC 1054 is not made: the debug line, and the lesson goes on.
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: L2 SpawnInterActiveNPC NULL"));
    EXPECT_EQ(CInputManager::Instance()->m_bMouseLock, 0);
}

// Ties lesson numbers to positions in the list. Number 3 is not in use, so from 4 on the index is
// the number less 2: lesson 4 has index 2 and title 17946 + 2 = 17948, the title in its table.
TEST(LessonDifferences, TitlesAndIndexesFollowTheLessonList) {
    const std::vector<std::pair<int32_t, int32_t>> lessons = {{1, 0}, {2, 1}, {4, 2}, {5, 3},
                                                              {6, 4}, {7, 5}, {8, 6}, {9, 7}};
    for (const auto& [number, index] : lessons) {
        EXPECT_EQ(LessonIndexOf(number), index) << number;
        EXPECT_EQ(LessonTitleId(number), 17946 + index) << number;
    }
    // The gap at 3, both ends of the range and a negative number. An unknown lesson gives -1, 0 or
    // null depending on the function, so callers have to test for the right one; index 0 is a real
    // lesson.
    for (int32_t none : {0, 3, 10, -1}) {
        EXPECT_EQ(LessonIndexOf(none), -1);
        EXPECT_EQ(LessonTitleId(none), 0);
        EXPECT_EQ(GetLessonScript(none), nullptr);
    }
}

}  // namespace
