// The movie dialog and the movie and guide-tip script commands: showing and
// hiding (bars, UI fade, the main player's script state and the 36/4
// reports), clicks and Escape, the typed texts' finished flag, and each
// command's line, run and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "ScriptTestSupport.h"
#include "ValueScope.h"
#include "core/KWideFormat.h"
#include "WindowTestSupport.h"
#include "render/KBoardTransition.h"
#include "pawn/KPlayerBase.h"
#include "render/KMovieTransition.h"
#include "render/TransitionManager.h"
#include "script/HyperLinkString.h"
#include "script/KOrvanMovieDlg.h"
#include "script/MovieScriptCmds.h"
#include "script/ScriptController.h"
#include "team/TeamManager.h"
#include "ui/GuideTipMessages.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvansWindowManager.h"

namespace {

constexpr uint8_t kScriptReportMain = 36;

// Characters 10 px wide at size 14; a font as high as its size.
class MovieTestRenderer : public EngineTestRenderer {
public:
    float GetFontHeight(int32_t size, uint32_t) override { return float(size); }
};

class MovieTest : public ScriptTestFixture {
protected:
    // The members' own initialisers run before this body, so the renderer and the window record
    // are already installed in their globals when the dialog is created. The main player starts as
    // null, and a test that needs one calls MainPlayer().
    MovieTest() : m_MainPlayer(nullptr) {
        // Text width follows the font size: four characters at size 20 come to 4 x 10 x 20 / 14 =
        // 57.1, the 57 px that the caption test centres by.
        m_Renderer.m_fCharWidth = 10.0f;
        m_Window.nWidth = 1024;
        m_Window.nHeight = 768;
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pMovie = static_cast<KOrvanMovieDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanMovieDlg", 0, 0, 1024, 768, 2, 1, 1));
        EXPECT_NE(m_pMovie, nullptr);
        CTransitionManager::Instance();
        Sent();  // the bridge is open: the dialog's reports are recorded
    }

    // A main player whose script-state byte and flags exist.
    KPlayerBase& MainPlayer() {
        // Made on the first call and returned again on later ones, so a test can call this
        // anywhere. Tests that leave it out run with no main player, which the report test below
        // relies on.
        if (!m_pPlayer) {
            m_pPlayer = std::make_unique<KPlayerBase>();
            EXPECT_EQ(m_pPlayer->CreateUnfixDBData(), 0);
            m_MainPlayer.Set(m_pPlayer.get());
        }
        return *m_pPlayer;
    }

    // One frame of the dialog: tick, then draw.
    void Frame(double dt) {
        m_pMovie->TickWindow(nullptr, dt);
        m_pMovie->RenderWindow(KPoint{0, 0}, 0);
    }

    // Returns copies in the order of sending. The tests compare whole lists, which catches an
    // extra report as well as a missing one.
    std::vector<SSentGameMessage> Reports() const {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : const_cast<MovieTest*>(this)->Sent().Sent())
            if (m.mainType == kScriptReportMain) out.push_back(m);
        return out;
    }


    // Declaration order matters: members are destroyed in reverse, so each scope ends before the
    // object it points a global at. Moving a scope above its renderer, window record or player
    // would leave the global on a destroyed object for a moment.
    MovieTestRenderer m_Renderer;
    ValueScope<KRenderInterface*> m_RendererScope{g_KRenderInterface, &m_Renderer};
    KWindowRecord m_Window;
    ValueScope<KWindowRecord*> m_WindowScope{g_pActiveWindowRecord, &m_Window};
    std::unique_ptr<KPlayerBase> m_pPlayer;
    MainPlayerScope m_MainPlayer;
    KOrvanMovieDlg* m_pMovie = nullptr;
};

// Showing through LockDialog and hiding through ShowWindow are mirrored: the bars go in and then
// out, the low bit of the script-state byte is set and then cleared, and the third byte of the
// report is 1 and then 0.
TEST_F(MovieTest, ShowingAndHidingMoveTheBarsAndReportTheScriptState) {
    KPlayerBase& player = MainPlayer();
    player.m_fVisableDist = 100.0f;
    KMovieTransition* bars = CTransitionManager::Instance()->GetDefaultMovieTransition();
    ASSERT_NE(bars, nullptr);

    UI().Manager()->LockDialog(KOrvanMovieDlg::kKind, 0, 1, 0);
    EXPECT_EQ(m_pMovie->IsVisible(), 1);
    EXPECT_EQ(bars->m_bFadeWindows, 0);
    EXPECT_FLOAT_EQ(bars->m_fBottomBarMax, 0.15f);
    EXPECT_EQ(bars->m_nDirection, KMovieTransition::MOVIE_IN);
    EXPECT_EQ(CTransitionManager::Instance()->m_vecNormal.Num() > 0 &&
                  CTransitionManager::Instance()->m_vecNormal[0] == bars,
              true);
    EXPECT_EQ(player.m_byScriptState & 1, 1);
    EXPECT_FLOAT_EQ(player.m_fVisableDist, 6144.0f);
    EXPECT_EQ(player.m_bEnableVisableDist, 1);
    EXPECT_EQ(Reports(), (std::vector<SSentGameMessage>{{3, kScriptReportMain, 4, {0x12, 0xBB, 0x01, 0x00}}}));

    Sent().Clear();
    m_pMovie->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(player.m_byScriptState & 1, 0);
    EXPECT_FLOAT_EQ(bars->m_fBottomBarMax, 0.1f);
    EXPECT_EQ(bars->m_nDirection, KMovieTransition::MOVIE_OUT);
    ASSERT_GT(CTransitionManager::Instance()->m_vecTopLevel.Num(), 0);
    EXPECT_EQ(CTransitionManager::Instance()->m_vecTopLevel[0], bars);
    EXPECT_EQ(Reports(), (std::vector<SSentGameMessage>{{3, kScriptReportMain, 4, {0x12, 0xBB, 0x00, 0x00}}}));
    EXPECT_EQ(m_pMovie->m_bTextClock, 0);
    EXPECT_EQ(m_pMovie->m_bCanCancel, 0);
}

TEST_F(MovieTest, WithoutAMainPlayerNothingIsReported) {
    UI().Manager()->LockDialog(KOrvanMovieDlg::kKind, 0, 1, 0);
    m_pMovie->ShowWindow(eShow_Hide, 0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(MovieTest, EscapeFollowsCancelTeamAndPendingEndScript) {
    // EndA is loaded so that running it gives the script manager a controller. The checks below
    // read a null controller as the end script not having run.
    ASSERT_EQ(Load("Movie.Scp", u"BEGIN_SCRIPT EndA\nTimer 1\nEND_SCRIPT\n"), 0);
    KPlayerBase& player = MainPlayer();
    CTeamManager* team = CTeamManager::Instance();

    // Cancel not allowed: nothing, and the hint is the debug line only when
    // debug texts are on.
    UI().Manager()->LockDialog(KOrvanMovieDlg::kKind, 0, 1, 0);
    // The last two arguments are the team flag and the cancel flag. With both at 0 Escape changes
    // nothing, even though an end script is pending.
    m_pMovie->RegMovieEndScript(nullptr, KBasicString(u"EndA"), 0, 0);
    m_pMovie->OnCancel();
    EXPECT_EQ(m_pMovie->IsVisible(), 1);
    EXPECT_EQ(Scripts()->m_pController, nullptr);
    m_Renderer.ClearCalls();
    Frame(0.1);
    EXPECT_EQ(m_Renderer.Count("DrawText"), 0u);
    DebugLevel().Show(true);
    Frame(0.1);
    ASSERT_EQ(m_Renderer.Count("DrawText"), 1u);
    EXPECT_EQ(m_Renderer.Last("DrawText").text, u"(DEBUG)Havn't Setting ESC Break!!");

    // A team movie while in a team: a member does nothing; the leader sends
    // a skip request at most every 0.5 s and the dialog stays.
    m_pMovie->RegMovieEndScript(nullptr, KBasicString(u"EndA"), 1, 1);
    team->m_bInTeam = 1;
    Sent().Clear();
    // A full second goes by first, so the leader's first request below is not held back by the 0.5
    // s limit.
    Frame(1.0);
    m_pMovie->OnCancel();
    EXPECT_TRUE(Reports().empty());
    team->m_bLeader = 1;
    ASSERT_EQ(player.CheckPlayerIsLeader(), 1);
    m_pMovie->OnCancel();
    m_pMovie->OnCancel();  // the timer was reset: too soon
    // Time since the last request: 0 s at the leader's second press, 0.4 s at the third, 0.6 s at
    // the fourth. Only the first and the fourth get through, which gives the two equal reports.
    Frame(0.4);
    m_pMovie->OnCancel();
    Frame(0.2);
    m_pMovie->OnCancel();
    EXPECT_EQ(Reports(), (std::vector<SSentGameMessage>{{3, kScriptReportMain, 4, {0x12, 0xAA, 0, 0}},
                                                        {3, kScriptReportMain, 4, {0x12, 0xAA, 0, 0}}}));
    EXPECT_EQ(m_pMovie->IsVisible(), 1);
    EXPECT_EQ(Scripts()->m_pController, nullptr);

    // Outside a team: the first Escape runs the end script once, the second
    // hides the dialog.
    team->m_bInTeam = 0;
    m_pMovie->OnCancel();
    EXPECT_NE(Scripts()->m_pController, nullptr);
    // The pending flag is what tells the two presses apart: the first one clears it and keeps the
    // dialog open, so the second finds nothing to run and hides the dialog.
    EXPECT_EQ(m_pMovie->m_bEndScriptPending, 0);
    EXPECT_EQ(m_pMovie->IsVisible(), 1);
    m_pMovie->OnCancel();
    EXPECT_EQ(m_pMovie->IsVisible(), 0);
}

TEST_F(MovieTest, HidingRunsAPendingEndScriptOnItsLivingPawnOnly) {
    ScriptTestPawn* pawn = NewPawn();
    UI().Manager()->LockDialog(KOrvanMovieDlg::kKind, 0, 1, 0);
    m_pMovie->RegMovieEndScript(pawn, KBasicString(u"EndB"), 0, 1);
    m_pMovie->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(pawn->m_strScriptName, u"EndB");

    // The owner destroyed meanwhile: nothing runs, one line says so.
    ScriptTestPawn* gone = NewPawn();
    UI().Manager()->LockDialog(KOrvanMovieDlg::kKind, 0, 1, 0);
    m_pMovie->RegMovieEndScript(gone, KBasicString(u"EndC"), 0, 1);
    // Destroyed between registration and hiding, so the dialog has to notice that its owner is
    // gone before using it; the log line is the sign that it did.
    gone->Destroy();
    KLogCapture log;
    m_pMovie->ShowWindow(eShow_Hide, 0);
    EXPECT_TRUE(log.Contains(u"KOrvanMovieDlg end script EndC: its pawn is gone, nothing runs"));
}

TEST_F(MovieTest, ClicksSpeedTheSpeechUpThenReleaseItAndTheTextFinishes) {
    m_pMovie->SetSpeakName(KBasicString(u"Ayla"));
    m_pMovie->SetSpeakInfo(KBasicString(u"abcde"), 1, 1.0f);
    EXPECT_EQ(m_pMovie->IsTxtFinished(), 1);  // the clock is off
    m_pMovie->OnOK(0, 0, 0);                  // clock off: nothing
    EXPECT_EQ(m_pMovie->m_pSpeakInfo->m_bFast, 0);
    m_pMovie->BeginTxt();

    // 0.2 s a character: one each 0.2 s frame; a click makes it 0.04.
    Frame(0.2);
    EXPECT_EQ(m_pMovie->m_pSpeakInfo->m_nShown, 1);
    m_pMovie->OnOK(0, 0, 0);
    EXPECT_EQ(m_pMovie->m_pSpeakInfo->m_bFast, 1);
    // 0.08 s at 0.04 s a character adds two to the one already shown, hence 3. At the slow pace of
    // 0.2 s none would have been added.
    Frame(0.08);
    EXPECT_EQ(m_pMovie->m_pSpeakInfo->m_nShown, 3);

    // All in, kept, then held while waiting for input.
    for (int i = 0; i < 40; ++i) Frame(0.125);
    // Forty frames of 0.125 s are 5 s, ample for the two characters left and the time the text is
    // kept. Without a click the text stays in this state, so IsTxtFinished() is still 0.
    EXPECT_EQ(m_pMovie->m_pSpeakInfo->IsWaitInput(), 1);
    EXPECT_EQ(m_pMovie->m_bReleaseOnNextClick, 1);
    EXPECT_EQ(m_pMovie->IsTxtFinished(), 0);
    m_pMovie->OnOK(0, 0, 0);
    EXPECT_EQ(m_pMovie->m_pSpeakInfo->m_bReleased, 1);
    for (int i = 0; i < 9; ++i) Frame(0.125);  // fades out over 1 s
    EXPECT_EQ(m_pMovie->IsTxtFinished(), 1);
    // The name does not count and stays.
    EXPECT_EQ(m_pMovie->m_pSpeakName->IsOver(), 0);
}

TEST_F(MovieTest, CaptionsAreCentredAndPlacedByTheirVerticalFraction) {
    m_pMovie->AddTxt(KBasicString(u"abcd"), 0.0f, 0.0f, 0.0f, 5.0f, 0.0f, 20, 0, 0.9f, 0.0f, 0);
    m_pMovie->BeginTxt();
    m_Renderer.ClearCalls();
    Frame(0.1);
    auto draws = m_Renderer.Calls("DrawText");
    // Each character is drawn by its own call, so four characters give four calls, and the first
    // call's position is the top left corner of the caption.
    ASSERT_EQ(draws.size(), 4u);
    // Size 20: 57 px wide, 20 high; centred on 1024 x 768 (startX has no
    // effect).
    EXPECT_EQ(draws[0].args[0], (1024 - 57) / 2);
    EXPECT_EQ(draws[0].args[1], (768 - 20) / 2);

    m_pMovie->AddTxt(KBasicString(u"abcd"), 0.0f, 0.0f, 0.0f, 5.0f, 0.0f, 20, 0, 0.0f, 0.3f, 0);
    EXPECT_EQ(m_pMovie->m_vTextLines.Num(), 1);  // replaced
    m_Renderer.ClearCalls();
    Frame(0.1);
    draws = m_Renderer.Calls("DrawText");
    ASSERT_EQ(draws.size(), 4u);
    // The fraction gives the caption's middle, not its top: 768 x 0.3 = 230.4, less half the
    // height of 20 is 220.4, cut to 220. A fraction of 0, as in the first caption, means the
    // middle of the window.
    EXPECT_EQ(draws[0].args[1], int32_t(768 * 0.3f - 10.0f));
}

TEST_F(MovieTest, EnglishBreakLineWrapsACopyAndLeavesTheCommandsText) {
    // With this switch on the shown caption loses its leading XXXX. The cut must not reach the
    // caller's string, since a command keeps its text and may run again, as the second AddTxt
    // does.
    Switches().Set(FO_ENABLEENGLISHBREAKLINE, 1);
    const KBasicString caption(u"XXXXa caption");
    m_pMovie->AddTxt(caption, 0.0f, 0.0f, 0.0f, 5.0f, 0.0f, 20, 0, 0.0f, 0.0f, 0);
    EXPECT_EQ(caption, u"XXXXa caption");
    EXPECT_EQ(m_pMovie->m_vTextLines[0]->GetString(), u"a caption");
    // Run twice, the same caption.
    m_pMovie->AddTxt(caption, 0.0f, 0.0f, 0.0f, 5.0f, 0.0f, 20, 0, 0.0f, 0.0f, 0);
    EXPECT_EQ(m_pMovie->m_vTextLines[0]->GetString(), u"a caption");
}

// ---- the commands ----

TEST_F(MovieTest, EveryMovieKeywordReadsAndWritesItsLine) {
    // A row holds a line and what the command read from it writes back, which need not be the same
    // text: fractional values come out with six decimals and flags as 0 or 1.
    struct Row {
        std::u16string line;
        const char16_t* written;  // null: refused
    };
    // Rows worth knowing: 300 comes back as 44 because a colour part keeps one byte (300 - 256);
    // yes is not a true word, so the flag becomes 0; mode 7 drops whatever follows it; the two
    // spaces inside a spoken text survive.
    const Row rows[] = {
        {u"MovieMode 1", u"MovieMode 1"},
        {u"MovieMode 0", u"MovieMode 0"},
        {u"MovieMode 1 X", nullptr},
        {u"MovieMode 2 EndA 1", nullptr},
        {u"MovieMode 2 EndA yes True", u"MovieMode 2 EndA 0 1"},
        {u"MovieMode 7 a b c d e", u"MovieMode 7"},
        {u"MovieMode", nullptr},
        {u"MovieSpeak 2 3.0 hello  world", u"MovieSpeak 2 3.000000 hello  world"},
        {u"MovieSpeak 1 1 3.0 hi", u"MovieSpeak 1 1 3.000000 hi"},
        {u"MovieSpeak", u"MovieSpeak 0 0.000000"},  // an empty text token: no space at the end
        {u"MovieTxt 0.1 0.05 0.3 2.0 0.5 24 4 0 0.3 0 Far away",
         u"MovieTxt 0.100000 0.050000 0.300000 2.000000 0.500000 24 4 0.000000 0.300000 0 Far away"},
        {u"Speak Hello there", u"Speak Hello there"},
        {u"Speak", nullptr},
        {u"MovieWait", u"MovieWait"},
        {u"MovieWait extra", nullptr},
        {u"MovieFunction 2 0.05 250 250 250 250 10", u"MovieFunction 2 0.050000 250 250 250 250 10"},
        {u"MovieFunction 3 0.3 300 0 0 255 10", u"MovieFunction 3 0.300000 44 0 0 255 10"},
        {u"MovieFunction 0", nullptr},
        {u"GuideTip 1 12 305 0 Welcome", u"GuideTip 1 12 305 0 Welcome"},
        {u"GuideTip 1 12 305 0", nullptr},
        {u"GuideTip 1 12 305 0 Two Words", nullptr},
        {u"JumpByGuideTip 1 12 Explain", u"JumpByGuideTip 1 12 Explain"},
        {u"JumpByGuideTip 1 12", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.line.begin(), row.line.end()));
        KScriptCmd* cmd = ReadWrittenAs(row.line, row.written);
        if (!cmd) continue;
        KScriptCmd* copy = cmd->Clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->ToScript(0), row.written);
        copy->Destroy();
    }
    // A text token of digits is a script-string id; identical texts share one.
    auto* byId = ReadAs<KScriptSpeak>(u"Speak 12 apples");
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->m_nMsgID, 12);
    // Two different commands with the same words must end up with the same nonzero id, so the text
    // table is shared between commands and not kept for each.
    auto* first = ReadAs<KScriptSpeak>(u"Speak Same words");
    auto* second = ReadAs<KScriptMovieSpeak>(u"MovieSpeak 0 1 Same words");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->m_nMsgID, 0);
    EXPECT_EQ(first->m_nMsgID, second->m_nMsgID);
    EXPECT_EQ(first->Clone()->ToScript(1), KBasicString((u"Speak " + WideFormat(u"%d", first->m_nMsgID)).c_str()));
}

TEST_F(MovieTest, AScriptedMovieOpensTypesWaitsAndCloses) {
    ASSERT_EQ(Load("Movie.Scp", u"BEGIN_SCRIPT EndA\nTimer 1\nEND_SCRIPT\n"), 0);
    MainPlayer();
    KBoardTransition* black = nullptr;
    m_pMovie->SetBlack(1);
    black = m_pMovie->m_pBlackBoard;
    ASSERT_NE(black, nullptr);

    EXPECT_EQ(Read(u"MovieMode 2 EndA 0 1")->Run(0.0, nullptr), eScriptRun_Next);
    EXPECT_EQ(m_pMovie->m_pBlackBoard, nullptr);  // fading out
    EXPECT_EQ(m_pMovie->IsVisible(), 1);
    EXPECT_EQ(UI().Manager()->GetCurrentLayout()->GetLockDialog(), m_pMovie);
    EXPECT_EQ(m_pMovie->m_bCanCancel, 1);
    EXPECT_EQ(m_pMovie->m_strEndScript, u"EndA");

    EXPECT_EQ(Read(u"MovieFunction 2 0.05 250 250 250 250 10")->Run(0.0, nullptr), eScriptRun_Next);
    // Function 2 sets the time per character for speech set afterwards, so it has to come before
    // MovieSpeak; the interval of 0.05 s checked further down comes from here.
    EXPECT_FLOAT_EQ(m_pMovie->m_fSpeakShowWordTime, 0.05f);
    // The same command object is run again and again, as a script does with a waiting line: it
    // returns Wait while the text clock is on and the text is unfinished, and Next otherwise.
    KScriptCmd* wait = Read(u"MovieWait");
    EXPECT_EQ(wait->Run(0.0, nullptr), eScriptRun_Next);  // clock off
    EXPECT_EQ(Read(u"MovieFunction 0 0.3 255 255 255 255 10")->Run(0.0, nullptr), eScriptRun_Next);
    EXPECT_EQ(m_pMovie->m_bTextClock, 1);
    EXPECT_EQ(Read(u"MovieSpeak 0 1.0 Ayla")->Run(0.0, nullptr), eScriptRun_Next);
    EXPECT_EQ(Read(u"MovieSpeak 1 0 0.5 Hi")->Run(0.0, nullptr), eScriptRun_Next);
    EXPECT_FLOAT_EQ(m_pMovie->m_pSpeakInfo->m_fShowInterval, 0.05f);
    EXPECT_EQ(wait->Run(0.0, nullptr), eScriptRun_Wait);
    // At most 40 frames, 5 s in all, so a text that did not finish would fail the next check and
    // not hang the test.
    for (int i = 0; i < 40 && wait->Run(0.0, nullptr) == eScriptRun_Wait; ++i) Frame(0.125);
    EXPECT_EQ(wait->Run(0.0, nullptr), eScriptRun_Next);
    EXPECT_EQ(Read(u"MovieFunction 3 0.3 255 0 0 255 10")->Run(0.0, nullptr), eScriptRun_Next);
    EXPECT_EQ(Read(u"MovieFunction 1 0.3 255 0 0 255 10")->Run(0.0, nullptr), eScriptRun_Next);
    EXPECT_EQ(m_pMovie->m_bTextClock, 0);

    // Closing runs the pending end script.
    EXPECT_EQ(Read(u"MovieMode 0")->Run(0.0, nullptr), eScriptRun_Next);
    EXPECT_EQ(m_pMovie->IsVisible(), 0);
    EXPECT_NE(Scripts()->m_pController, nullptr);

    // Speak needs a pawn owner.
    EXPECT_EQ(Read(u"Speak Hello")->Run(0.0, nullptr), eScriptRun_Skip);
    EXPECT_EQ(Read(u"Speak Hello")->Run(0.0, NewPawn()), eScriptRun_Next);
}

TEST_F(MovieTest, WithoutTheMovieDialogTheCommandsLetTheScriptGoOn) {
    // The dialog is destroyed and the fixture's pointer cleared, since it would dangle. Each
    // command, MovieWait included, must then return Next, or a script would stand still on a
    // dialog that is not there.
    UI().Manager()->DestroyKDialog(m_pMovie);
    m_pMovie = nullptr;
    for (const char16_t* line : {u"MovieMode 1", u"MovieSpeak 0 1 A", u"MovieTxt 0 0 0 1 0 20 0 0 0 0 A",
                                 u"MovieFunction 0 0.3 1 1 1 1 1", u"MovieWait"})
        EXPECT_EQ(Read(line)->Run(0.0, nullptr), eScriptRun_Next) << std::u16string(line).size();
}

TEST_F(MovieTest, GuideTipsShowOnceAndTellTheServer) {
    KPlayerBase& player = MainPlayer();
    auto* guide = static_cast<KOrvanGuideTipDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanGuideTipDlg", 0, 0, 1024, 768, 2, 0, 1));
    ASSERT_NE(guide, nullptr);
    ValueScope<KOrvanGuideTipDlg*> cached(KOrvansWindowManager::s_pGuideTipDlg, guide);

    struct Case {
        const char16_t* line;
        bool had;
        int result;
        size_t icons;  // guide-tip icons afterwards
        bool sent;
    };
    // The first number decides what happens once the tip was had: 1 ends the script, 0 lets it go
    // on. The fourth decides how a new tip is handled: 0 shows an icon and sends nothing, 1 and 2
    // send the message and add no icon.
    const Case cases[] = {
        {u"GuideTip 1 12 305 0 Welcome", false, eScriptRun_Next, 1, false},
        {u"GuideTip 1 12 305 0 Welcome", true, eScriptRun_End, 0, false},
        {u"GuideTip 0 12 305 0 Welcome", true, eScriptRun_Next, 0, false},
        {u"GuideTip 1 12 305 1 Welcome", false, eScriptRun_Next, 0, true},
        {u"GuideTip 1 12 305 2 Welcome", false, eScriptRun_Next, 0, true},
        {u"GuideTip 1 99999 305 2 Welcome", false, eScriptRun_Next, 0, false},  // a type past the flags: never had
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::u16string(c.line).size()));
        guide->m_vecTipButtons.clear();
        player.SetGameFunctionFlag(0, 12, c.had ? 1 : 0);
        Sent().Clear();
        EXPECT_EQ(Read(c.line)->Run(0.0, nullptr), c.result);
        EXPECT_EQ(guide->m_vecTipButtons.size(), c.icons);
        if (c.sent)
            EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, kGuideTipMainType, 1, {0, 12, 0, 1}}}));
        else if (std::u16string(c.line).find(u"99999") == std::u16string::npos)
            EXPECT_TRUE(Sent().Sent().empty());
    }

    // JumpByGuideTip: 6 and the pawn jumps while the tip is new, 0 once had,
    // 3 without a pawn owner.
    ScriptTestPawn* pawn = NewPawn();
    player.SetGameFunctionFlag(0, 12, 0);
    EXPECT_EQ(Read(u"JumpByGuideTip 1 12 Explain")->Run(0.0, pawn), eScriptRun_Jump);
    player.SetGameFunctionFlag(0, 12, 1);
    EXPECT_EQ(Read(u"JumpByGuideTip 0 12 Explain")->Run(0.0, pawn), eScriptRun_Next);
    EXPECT_EQ(Read(u"JumpByGuideTip 1 12 Explain")->Run(0.0, nullptr), eScriptRun_Skip);
}

}  // namespace
