// The top panel as a player meets it: the strip and its buttons follow the
// screen width, the activity button shines on the tick's clock, the paid
// reset asks, checks the gold, sends 36/4 and locks its button for five
// seconds, the concourse button warps or refuses, the social-network
// button shows the link state, the ticker's name and item links whisper,
// insert and show tips, and every button has its tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "../crafting/ItemOperationTestSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "activity/KOrvanFacebookLinkPublishDlg.h"
#include "activity/KOrvanTopPanel.h"
#include "base/GamePlaySettings.h"
#include "base/HyperLinkData.h"
#include "base/MapRecords.h"
#include "character/CharacterTables.h"
#include "character/KOrvanDressUpDlg.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "engine/KEngine.h"
#include "engine/KGamePlayEngine.h"
#include "input/InputManager.h"
#include "pawn/KPlayerController.h"
#include "team/BattleGroundManager.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanBulletin.h"
#include "ui/KPopupMenu.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTip.h"

namespace {

// The tests expect these texts as "s" and the number, such as s14258. Text 14326 is given to the
// fixture separately because it needs a place for the gold.
std::vector<int> PanelTextIds() {
    return {14329, 14330, 14258, 14278, 14289, 14290, 14291, 14292, 80012, 14324, 14325, 8084};
}

// Sets up a standing player of level 5 whose gold is just enough for one reset, with the panel's
// switches on. The panel is not made here: tests load it themselves, so a test can change the
// switches before the panel exists, as the one with every button off does.
class TopPanelTest : public ItemOperationFixture {
protected:
    TopPanelTest() : ItemOperationFixture("top-panel", PanelTextIds(), {{14326, "Reset for %d gold?"}}) {
        auto* controller = new KPlayerController;
        // Pawn and controller are linked both ways, since Controller() finds the controller
        // through the pawn.
        controller->SetPawn(&m_Main);
        m_Main.SetController(controller);
        controller->SetCurrentState(EPS_Stand, 0, 0.0f);
        m_Main.SetPlayerLev(5);
        // 600 is exactly what a reset costs at level 5, so one gold less is already too little.
        m_Main.m_nGold = 600;
        for (int32_t number : {FO_ENABLEACTIVITY, FO_ENABLECONCOURSE, FO_ENABLEFACEBOOKCONNECT,
                               FO_ENABLERESETATTRANDSKILLBTN, FO_ENABLESHRINKACTIVITYBTN})
            Switches().Set(number, 1);
    }
    KPlayerController* Controller() { return m_Main.GetPlayerController(); }
    // The panel as its layout makes it: five buttons, then the ticker.
    KOrvanTopPanel* Load(const char* back = "") {
        // The extra attributes go inside the Dialog tag, before its closing bracket. The cache
        // test passes a background picture this way.
        std::string t = std::string(R"(<Layout><Dialog Class="KOrvanTopPanel" X="0" Y="0" Width="1024" Height="32" )") +
                        back + ">";
        // The children's order decides their roles, the history button being first. All five start
        // at X 795, so a button found at another place was moved there by the panel.
        for (int k = 0; k < 5; ++k) t += R"(<Child Kind="KButton" X="795" Y="0" Width="40" Height="20"/>)";
        t += R"(<Child Kind="KOrvanBulletin" X="4" Y="4" Width="520" Height="20"/></Dialog></Layout>)";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
        // Anything but exactly one dialog of the right class gives null, which the tests assert
        // against.
        return made.size() == 1 ? dynamic_cast<KOrvanTopPanel*>(made[0]) : nullptr;
    }
    // Reads the first cut picture of the button's tile. A missing button, tile or picture gives an
    // empty string, so a comparison fails instead of the test crashing.
    static std::u16string NormalPicture(KButtonBase* button) {
        if (!button || !button->m_pSpellTile || button->m_pSpellTile->m_vecCutPic.Count() == 0) return {};
        return std::u16string(button->m_pSpellTile->m_vecCutPic[0]->m_strPicName.View());
    }
    // Asks the button for the picture of a given state. The social-network test uses 1 for
    // pressed, 2 for disabled and 3 for hover.
    static std::u16string StatePicture(KButtonBase* button, int32_t state) {
        SCutPicData* pic = button ? button->GetPic(state) : nullptr;
        return pic ? std::u16string(pic->m_strPicName.View()) : std::u16string();
    }
    // Copies out the messages of one main type in sending order, so unrelated traffic does not
    // disturb a count. The result stays valid after Sent().Clear().
    std::vector<SSentGameMessage> SentOf(uint8_t mainType) {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& s : Sent().Sent())
            if (s.mainType == mainType) out.push_back(s);
        return out;
    }
    // Replaces the whole key state rather than adding a key to it. The state stays until the next
    // call, so the tests release with Hold(0); 0x40 serves as Shift and 0x20 as Ctrl.
    void Hold(uint8_t bits) {
        if (CInputManager::Exists()) CInputManager::Instance()->m_byInputState = bits;
    }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }
};

TEST_F(TopPanelTest, TheStripAndItsButtonsFollowTheScreenWidth) {
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetTicker(), nullptr);
    EXPECT_EQ(panel->GetButtonCount(), 4);
    // The offset is the width less 1024 and is added to each place: at 1280 the activity button
    // stands at 983 + 256 = 1239. The ticker is 927 wide less 47 for each of the four buttons,
    // 739, plus the offset: 995.
    struct Case {
        int32_t width, offset, ticker, activity, concourse, social, reset;
    } const cases[] = {
        {1024, 0, 739, 983, 936, 889, 842},
        {1280, 256, 995, 1239, 1192, 1145, 1098},
        {1920, 896, 1635, 1879, 1832, 1785, 1738},
        {1024, 0, 739, 983, 936, 889, 842},  // back again
    };
    // The last row returns to the first width and expects the first numbers again. This would fail
    // if the panel moved the buttons from their present places instead of working the places out
    // anew.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        panel->OnAdjustLayout(c.width, 768);
        EXPECT_EQ(panel->m_nWidth, c.width);
        EXPECT_EQ(panel->GetLayoutOffset(), c.offset);
        EXPECT_EQ(panel->GetTicker()->m_nWidth, c.ticker);
        EXPECT_EQ(panel->GetActivityButton()->m_nX, c.activity);
        EXPECT_EQ(panel->GetConcourseButton()->m_nX, c.concourse);
        EXPECT_EQ(panel->GetSocialNetworkButton()->m_nX, c.social);
        EXPECT_EQ(panel->GetResetButton()->m_nX, c.reset);
        EXPECT_EQ(panel->GetHistoryButton()->m_nX, 795) << "the history button keeps its layout place";
    }
}

TEST_F(TopPanelTest, TheSwitchesMoveTheSocialAndResetButtons) {
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    // The places are given for a width of 1024, in slots 47 apart: 983, 936, 889 and 842. The loop
    // lays out at 1280, so 256 is added when they are compared.
    struct Case {
        const char* why;
        bool concourse, social, reset;
        int32_t socialX, resetX;
    } const cases[] = {
        {"all on", true, true, true, 889, 842},
        {"concourse off: the social button takes its place, reset stays", false, true, true, 936, 842},
        {"social off: the reset button moves right", true, false, true, 889, 889},
        {"reset off: its button goes to 936", true, true, false, 889, 936},
    };
    // Each row sets all three switches, so no row depends on what an earlier one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Switches().Set(FO_ENABLECONCOURSE, c.concourse);
        Switches().Set(FO_ENABLEFACEBOOKCONNECT, c.social);
        Switches().Set(FO_ENABLERESETATTRANDSKILLBTN, c.reset);
        // The switches change after the panel was loaded, so the layout has to run again before
        // the places are read.
        panel->OnAdjustLayout(1280, 768);
        EXPECT_EQ(panel->GetSocialNetworkButton()->m_nX, 256 + c.socialX);
        EXPECT_EQ(panel->GetResetButton()->m_nX, 256 + c.resetX);
    }
}

TEST_F(TopPanelTest, WithEveryButtonSwitchOffTheTickerTakesTheRow) {
    // These four are the switches that decide the button count. They are cleared before loading,
    // so the panel never sees them on.
    for (int32_t number : {FO_ENABLEACTIVITY, FO_ENABLECONCOURSE, FO_ENABLEFACEBOOKCONNECT, FO_ENABLERESETATTRANDSKILLBTN})
        Switches().Set(number, 0);
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    panel->OnAdjustLayout(1024, 768);
    EXPECT_EQ(panel->GetButtonCount(), 0);
    // With no buttons nothing is taken off: 927 - 47 * 0.
    EXPECT_EQ(panel->GetTicker()->m_nWidth, 927);
    for (KButtonBase* button : {panel->GetActivityButton(), panel->GetConcourseButton(),
                                panel->GetSocialNetworkButton(), panel->GetResetButton()})
        EXPECT_TRUE(button->IsHidden());
    // The history button is not in the count and has no switch among these four, so it stays
    // visible.
    EXPECT_FALSE(panel->GetHistoryButton()->IsHidden());
}

TEST_F(TopPanelTest, AShorterLayoutLeavesTheLaterRolesUnbound) {
    // The panel binds its buttons by their place among the children. Here the second child, where
    // the activity button is expected, is the ticker.
    const std::vector<KDialogBase*> made = LoadLayoutText(
        UI().Manager(), R"(<Layout><Dialog Class="KOrvanTopPanel" X="0" Y="0" Width="1024" Height="32">)"
                        R"(<Child Kind="KButton" X="0" Y="0" Width="40" Height="20"/>)"
                        R"(<Child Kind="KOrvanBulletin" X="40" Y="0" Width="400" Height="20"/></Dialog></Layout>)");
    ASSERT_EQ(made.size(), 1u);
    auto* panel = dynamic_cast<KOrvanTopPanel*>(made[0]);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->GetHistoryButton(), nullptr);
    EXPECT_EQ(panel->GetActivityButton(), nullptr) << "a ticker in the activity button's place is no button";
    EXPECT_EQ(panel->GetResetButton(), nullptr);
    ASSERT_NE(panel->GetTicker(), nullptr) << "the ticker is found among the children";
    panel->OnAdjustLayout(1280, 768);
    // The four buttons still take their room although none of them is bound: the count follows the
    // switches, not the children. 256 + 927 - 188 = 995, the same as in a full layout.
    EXPECT_EQ(panel->GetTicker()->m_nWidth, 256 + 927 - 47 * 4);
    // The unbound buttons' steps do nothing.
    panel->SetConcourseBtnState(1);
    panel->SetFacebookBtnState(1);
    // Starts the five-second lock with no button to disable. The 6.0 seconds on the next line end
    // it in one tick.
    panel->AgreeReset();
    panel->TickWindow(nullptr, 6.0);
    EXPECT_EQ(panel->IsResetWaiting(), 0) << "the lock runs without its button";
}

TEST_F(TopPanelTest, ACachedStripIsDroppedWhenTheWidthChanges) {
    // The strip is drawn into a texture, so a renderer must be in place before the first
    // RenderWindow.
    EngineTestRenderer renderer;
    KOrvanTopPanel* panel = Load(R"(CutPicSet="NWINDOW.UIBACK" CutPicWidth="64" CutPicHeight="32")");
    ASSERT_NE(panel, nullptr);
    panel->ShowWindow(eShow_Display, 0);
    panel->RenderWindow(KPoint{}, 0);
    ASSERT_NE(panel->m_pCacheTexture, nullptr) << "the strip is drawn into the cache";
    EXPECT_EQ(panel->m_bCacheValid, 1);
    // 1024 is the width the layout already gave the panel, so this call changes nothing and the
    // texture can stay.
    panel->OnAdjustLayout(1024, 768);
    EXPECT_NE(panel->m_pCacheTexture, nullptr) << "the same width keeps the cache";
    EXPECT_EQ(panel->m_bCacheValid, 1);
    panel->OnAdjustLayout(1280, 768);
    EXPECT_EQ(panel->m_pCacheTexture, nullptr);
    EXPECT_EQ(panel->m_bCacheValid, 0);
    panel->RenderWindow(KPoint{}, 0);
    ASSERT_NE(panel->m_pCacheTexture, nullptr);
    // The texture made after the drop has the new width. Keeping the old one would have left the
    // strip at 1024.
    EXPECT_EQ(panel->m_pCacheTexture->m_nWidth, 1280);
}

TEST_F(TopPanelTest, TheActivityButtonShinesOnTheTicksClock) {
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    KButtonBase* button = panel->GetActivityButton();
    // 0.7f widened to double is not the double 0.7, so the comparison must use the widened value
    // to be exact.
    EXPECT_EQ(KOrvanTopPanel::kShineSeconds, double(0.7f));
    panel->KOrvanTopPanelSetActivityBtnIsShining(1);
    EXPECT_EQ(panel->GetShinePhase(), 1);
    EXPECT_EQ(NormalPicture(button), u"EVENTS.EVENTS002S");
    // The timer is the single-precision 0.7 (0.699999988...): 0.5 and 0.2
    // bring it just below 0, 0.3 and 0.4 too; the first flip keeps the
    // shining picture (phase 0), the second shows the plain one.
    const double kShine = KOrvanTopPanel::kShineSeconds;
    // The rows follow one another on one timer. After 0.5, about 0.199999988 is left; taking 0.2
    // goes just below zero, so the phase flips and the timer starts again at its full length. The
    // overshoot is dropped, which is why 3.0 seconds, over four intervals long, still give a
    // single flip.
    struct Step {
        double elapsed;
        int32_t phase;
        const char16_t* picture;
        double timer;
    } const steps[] = {
        {0.5, 1, u"EVENTS.EVENTS002S", kShine - 0.5},
        {0.2, 0, u"EVENTS.EVENTS002S", kShine},
        {0.3, 0, u"EVENTS.EVENTS002S", kShine - 0.3},
        {0.4, 1, u"EVENTS.EVENTS002", kShine},
        {3.0, 0, u"EVENTS.EVENTS002S", kShine},  // a long frame flips once
        {kShine, 1, u"EVENTS.EVENTS002", kShine},  // exactly used up: flips
        {0.0, 1, u"EVENTS.EVENTS002", kShine},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.elapsed);
        panel->TickWindow(nullptr, s.elapsed);
        EXPECT_EQ(panel->GetShinePhase(), s.phase);
        EXPECT_EQ(NormalPicture(button), s.picture);
        // The tolerance is smaller than the gap of about 0.000000012 between 0.7 and its
        // single-precision form, so a timer restarted at the plain double 0.7 would be noticed.
        EXPECT_NEAR(panel->GetShineTimer(), s.timer, 1e-9);
    }
    panel->KOrvanTopPanelSetActivityBtnIsShining(0);
    EXPECT_EQ(panel->GetShinePhase(), 0);
    EXPECT_EQ(NormalPicture(button), u"EVENTS.EVENTS002");
    // Five seconds would have flipped a running shine, so an unchanged picture shows that the
    // timer is idle.
    panel->TickWindow(nullptr, 5.0);
    EXPECT_EQ(NormalPicture(button), u"EVENTS.EVENTS002") << "no shine, no change";
    // With the switch off the call does nothing.
    Switches().Set(FO_ENABLESHRINKACTIVITYBTN, 0);
    panel->KOrvanTopPanelSetActivityBtnIsShining(1);
    EXPECT_EQ(panel->IsActivityBtnShining(), 0);
    EXPECT_EQ(NormalPicture(button), u"EVENTS.EVENTS002");
}

TEST_F(TopPanelTest, TheActivityButtonAsksForTodaysListAndStopsTheShineWithoutPrizes) {
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    // Messages are compared whole, so the twelve zero bytes count as well as the types.
    const SSentGameMessage request{2, 67, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    struct Case {
        const char* why;
        int32_t prizes;
        int32_t shiningAfter;
    } const cases[] = {
        {"prizes pending: the shine stays", 2, 1},
        {"no prizes: the click stops it", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Sent().Clear();
        // The panel looks at the prize count when the click arrives, so it must be set before the
        // command.
        m_Main.m_nPrizeSize = c.prizes;
        panel->KOrvanTopPanelSetActivityBtnIsShining(1);
        // A command word carries the child's number in the upper 16 bits and the mouse event in
        // the lower ones.
        panel->OnCommand((uint32_t(KOrvanTopPanel::eSub_Activity) << 16) | eCmd_LClick, 0);
        EXPECT_EQ(panel->IsActivityBtnShining(), c.shiningAfter);
        // The request goes out in both rows. The prize count decides only whether the shine stays.
        EXPECT_EQ(SentOf(67), std::vector<SSentGameMessage>{request});
    }
    Switches().Set(FO_ENABLEACTIVITY, 0);
    Sent().Clear();
    panel->OnCommand((uint32_t(KOrvanTopPanel::eSub_Activity) << 16) | eCmd_LClick, 0);
    EXPECT_TRUE(SentOf(67).empty()) << "the activity switch off sends nothing";
}

TEST_F(TopPanelTest, ResetCostsByLevelAndTheButtonByLevels) {
    struct Case {
        // The cost doubles with each band of levels: 5 still pays 600, 6 pays 1200, 11 pays 2400,
        // 16 pays 4800 and 21 pays 9600. Level 0 is charged like the first band, and above 25 the
        // cost is 0.
        int32_t level;
        int32_t cost;
    } const cases[] = {{0, 600}, {1, 600}, {5, 600}, {6, 1200}, {10, 1200}, {11, 2400},
                       {16, 4800}, {21, 9600}, {25, 9600}, {26, 0}, {255, 0}};
    for (const Case& c : cases) EXPECT_EQ(KOrvanTopPanel::ResetCostAtLevel(c.level), c.cost) << c.level;
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    // Both the player's level and the job level must be at most 25 for the button to show. 25/25
    // is just inside, and 26/1 and 5/26 each fail on one of the two.
    struct Levels {
        uint8_t level;
        int32_t job;
        bool shown;
    } const levels[] = {{25, 25, true}, {26, 1, false}, {5, 26, false}, {5, 0, true}};
    for (const Levels& l : levels) {
        SCOPED_TRACE(std::to_string(l.level) + "/" + std::to_string(l.job));
        m_Main.SetPlayerLev(l.level);
        m_Main.SetPlayerJobLev(l.job);
        // Despite its name the call also shows the button: the last row brings it back after two
        // rows that hid it.
        panel->SetResetBtnHide();
        EXPECT_EQ(!panel->GetResetButton()->IsHidden(), l.shown);
        // The cost follows the player's level alone. At 5/26 the button is hidden, yet the cost is
        // still 600.
        EXPECT_EQ(panel->GetResetCostMoney(), KOrvanTopPanel::ResetCostAtLevel(l.level));
    }
    // The player's level changes refresh the button.
    m_Main.SetPlayerLev(30);
    // No direct call to SetResetBtnHide here: the button must be refreshed from within SetDownLev.
    m_Main.SetDownLev();
    EXPECT_TRUE(panel->GetResetButton()->IsHidden());
    m_Main.SetPlayerLev(20);
    // Both levels are back within the limit, so the button hidden a moment ago must return through
    // the job level's own refresh.
    m_Main.SetPlayerJobLev(3);
    m_Main.SetDownJobLev();
    EXPECT_FALSE(panel->GetResetButton()->IsHidden());
    // The button is visible at this point and level 30 would hide it. That it stays shown proves
    // the refresh was skipped.
    Switches().Set(FO_ENABLERESETATTRANDSKILLBTN, 0);
    m_Main.SetPlayerLev(30);
    m_Main.SetDownLev();
    EXPECT_FALSE(panel->GetResetButton()->IsHidden()) << "the switch off leaves it";
}

TEST_F(TopPanelTest, AConfirmedResetChecksTheGoldSendsAndLocksForFiveSeconds) {
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    KButtonBase* reset = panel->GetResetButton();
    // The loop calls this handler directly, so an empty one has to stop the test here.
    ASSERT_TRUE(reset->m_pfnClickHandler) << "the button's click reaches OnReset";
    m_Main.SetPlayerLev(5);
    // An answer of 8 confirms and 16 declines. The gold is checked only after confirming, so the
    // question appears even with 599.
    struct Case {
        const char* why;
        int64_t gold;
        int32_t answer;
        bool sent;
        std::vector<std::u16string> lines;
    } const cases[] = {
        {"599 gold is too little", 599, 8, false, {S(14329)}},
        {"No changes nothing", 600, 16, false, {}},
        {"600 gold pays", 600, 8, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_Main.m_nGold = c.gold;
        Sent().Clear();
        reset->m_pfnClickHandler(KPoint{}, KPoint{}, 1);
        // The question must be open before its callback and text are read. Nothing is sent at this
        // point.
        ASSERT_FALSE(Box()->IsHidden());
        EXPECT_EQ(Box()->m_pfnCallBack, &KOrvanTopPanel::ConfirmResetMessage);
        ASSERT_NE(Box()->m_pEditor, nullptr);
        KBasicString question;
        Box()->m_pEditor->GetTextContent(question);
        // The 600 is the cost at level 5 put into text 14326. The line end comes from the editor.
        EXPECT_EQ(std::u16string(question.View()), u"Reset for 600 gold?\r\n");
        const size_t before = ChatLines().size();
        // The test plays the message box and hands over the answer itself. The callback is static,
        // so the panel comes as its first argument.
        KOrvanTopPanel::ConfirmResetMessage(panel, c.answer, 0, nullptr, 0);
        EXPECT_EQ(NewLines(before), c.lines);
        EXPECT_EQ(SentOf(36).size(), c.sent ? 1u : 0u);
        // The box was answered without a button press, so it is closed by hand. Left open, it
        // would satisfy the next row's check without a new question.
        UI().Manager()->CloseMsgBox();
    }
    // The list is cleared at the start of every row, so this is the message of the last one, the
    // paid reset.
    ASSERT_EQ(SentOf(36), (std::vector<SSentGameMessage>{{3, 36, 4, {40, 0, 0, 0}}}));
    EXPECT_EQ(panel->IsResetWaiting(), 1);
    EXPECT_EQ(reset->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(NormalPicture(reset), u"EVENTS.EVENTS507D");
    // The lock adds up time over several ticks: 4.9 seconds leave it on, and the next 0.1 complete
    // the five.
    panel->TickWindow(nullptr, 4.9);
    EXPECT_EQ(panel->IsResetWaiting(), 1);
    EXPECT_EQ(reset->m_nButtonState, eButtonState_Disabled);
    panel->TickWindow(nullptr, 0.1);
    EXPECT_EQ(panel->IsResetWaiting(), 0);
    EXPECT_EQ(reset->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(NormalPicture(reset), u"EVENTS.EVENTS507");
}

TEST_F(TopPanelTest, AResetIsRefusedWhileFightingOrNotStanding) {
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    // The fighting row keeps the standing state, so the fight flag alone must be enough to refuse.
    // The other two rows fail on the state alone.
    struct Case {
        const char* why;
        uint8_t fight;
        uint8_t state;
    } const cases[] = {{"fighting", 1, EPS_Stand}, {"sitting", 0, EPS_SitDown}, {"running", 0, EPS_Run}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Controller()->m_bFightState = c.fight;
        Controller()->SetCurrentState(c.state, 0, 0.0f);
        // NewLines gives the chat lines added after this count, so lines from earlier rows do not
        // matter.
        const size_t before = ChatLines().size();
        panel->OnReset();
        EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(14330)});
        // The refusal comes before the question, so no box may open.
        EXPECT_TRUE(Box()->IsHidden());
    }
}

TEST_F(TopPanelTest, TheConcourseButtonWarpsOrShowsTheBusyWarpResult) {
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    const uint32_t click = (uint32_t(KOrvanTopPanel::eSub_Concourse) << 16) | eCmd_LClick;
    // The interface options live in the game engine.
    KGamePlayEngine game;
    // The global engine pointer refers to a local object here. game is declared first and so
    // destroyed last, which keeps the pointer valid for as long as this scope is active.
    ValueScope<KEngine*> engine(g_pKEngine, &game);
    // With the branch switch off the choice sent is 1 although the option is 0. With it on, the
    // option itself is sent. Fighting or running sends nothing and writes text 8084 instead.
    struct Case {
        const char* why;
        uint8_t fight, state;
        int32_t branchSwitch, branchOption;
        std::vector<SSentGameMessage> sent;
        std::vector<std::u16string> lines;
    } const cases[] = {
        {"standing, no branch button: choice 1", 0, EPS_Stand, 0, 0, {{3, 34, 12, {1, 0, 0, 0}}}, {}},
        {"sitting counts as idle", 0, EPS_SitDown, 0, 0, {{3, 34, 12, {1, 0, 0, 0}}}, {}},
        {"the branch option 0", 0, EPS_Stand, 1, 0, {{3, 34, 12, {0, 0, 0, 0}}}, {}},
        {"the branch option 1", 0, EPS_Stand, 1, 1, {{3, 34, 12, {1, 0, 0, 0}}}, {}},
        {"fighting", 1, EPS_Stand, 0, 0, {}, {S(8084)}},
        {"running", 0, EPS_Run, 0, 0, {}, {S(8084)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The switch, the option and the player's state are set in every row, so the order of the
        // rows does not matter.
        Switches().Set(FO_ENABLEBRANCHBTN, c.branchSwitch);
        game.m_aInterfaceOptions[SGamePlaySettings::eIO_ChooseSceneBranch] = c.branchOption;
        Controller()->m_bFightState = c.fight;
        Controller()->SetCurrentState(c.state, 0, 0.0f);
        Sent().Clear();
        const size_t before = ChatLines().size();
        panel->OnCommand(click, 0);
        EXPECT_EQ(SentOf(34), c.sent);
        EXPECT_EQ(NewLines(before), c.lines);
    }
    // The concourse answers disable and enable the button, unless the
    // leaving switch is on.
    struct State {
        // The last row asks for the disabled state with the leaving switch on. The row before left
        // the button normal, so a normal button here means the request was ignored.
        int32_t leave, state, buttonState;
    } const states[] = {{0, 1, eButtonState_Disabled}, {0, 0, eButtonState_Normal}, {1, 1, eButtonState_Normal}};
    for (const State& s : states) {
        Switches().Set(FO_ENABLELEAVECONCOURSE, s.leave);
        panel->SetConcourseBtnState(s.state);
        EXPECT_EQ(panel->GetConcourseButton()->m_nButtonState, s.buttonState) << s.leave << "/" << s.state;
    }
    Switches().Set(FO_ENABLECONCOURSE, 0);
    // The last row above left the player running, which alone would stop the warp. Standing idle
    // again, the silence can only come from the switch.
    Controller()->m_bFightState = 0;
    Controller()->SetCurrentState(EPS_Stand, 0, 0.0f);
    Sent().Clear();
    panel->OnCommand(click, 0);
    EXPECT_TRUE(SentOf(34).empty());
}

TEST_F(TopPanelTest, TheSocialNetworkButtonShowsTheLinkState) {
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    // The panel passes the link state on to this window as well, so it has to exist before the
    // first SetFacebookBtnState.
    auto* publish = dynamic_cast<KOrvanFacebookLinkPublishDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanFacebookLinkPublishDlg", 0, 0, 200, 100, 2, 1, 1));
    ASSERT_NE(publish, nullptr);
    KButtonBase* button = panel->GetSocialNetworkButton();
    // Only 1 counts as linked here: 7 gives the same pictures as 0. The disabled picture is the
    // normal one in both looks.
    struct Case {
        int32_t state;
        std::array<const char16_t*, 4> pictures;  // normal, pressed, disabled, hover
        int32_t linked;
    } const cases[] = {
        {1, {u"EVENTS.EVENTS504", u"EVENTS.EVENTS504P", u"EVENTS.EVENTS504", u"EVENTS.EVENTS504L"}, 1},
        {0, {u"EVENTS.EVENTS505", u"EVENTS.EVENTS505P", u"EVENTS.EVENTS505", u"EVENTS.EVENTS505L"}, 0},
        {7, {u"EVENTS.EVENTS505", u"EVENTS.EVENTS505P", u"EVENTS.EVENTS505", u"EVENTS.EVENTS505L"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        panel->SetFacebookBtnState(c.state);
        EXPECT_EQ(NormalPicture(button), c.pictures[0]);
        // The state number is also the index into the row's pictures. State 0 is compared above
        // through the tile.
        for (int32_t s = 1; s < 4; ++s) EXPECT_EQ(StatePicture(button, s), c.pictures[size_t(s)]) << s;
        EXPECT_EQ(publish->m_bLinked, c.linked);
        EXPECT_EQ(panel->m_bCacheValid, 0) << "marked dirty";
    }
    // Unlinked, the click toggles the publishing window.
    const uint32_t click = (uint32_t(KOrvanTopPanel::eSub_SocialNetwork) << 16) | eCmd_LClick;
    // The loop ended with state 7, so the button is unlinked, as the toggling needs. The window
    // starts hidden, so the first click must show it.
    publish->ShowWindow(eShow_Hide, 0);
    panel->OnCommand(click, 0);
    EXPECT_FALSE(publish->IsHidden());
    panel->OnCommand(click, 0);
    EXPECT_TRUE(publish->IsHidden());
}

TEST_F(TopPanelTest, TickerNamesWhisperInsertAndOpenTheMenu) {
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg;
    // The chat window gets an edit for the inserted text, because a link goes to whichever edit
    // has the focus.
    auto* edit = dynamic_cast<KEdit*>(chat->AddClientWindow(u"KEdit", 0, 0, 200, 20, 0, 1));
    ASSERT_NE(edit, nullptr);
    SHyperLinkData name;
    // The ticker's text has the name in brackets. The whisper target and the inserted text are
    // expected without them.
    name.m_strText = KBasicString(u"[Ayla]");
    const uint32_t left = (uint32_t(KOrvanTopPanel::eSub_HyperLinkName) << 16) | eCmd_LClick;
    const uint32_t right = (uint32_t(KOrvanTopPanel::eSub_HyperLinkName) << 16) | eCmd_RClick;

    // The command's second argument carries the record's address, so the record must live until
    // the call returns.
    panel->OnCommand(left, reinterpret_cast<intptr_t>(&name));
    EXPECT_EQ(chat->GetNowChatType(), 0x50);
    EXPECT_EQ(std::u16string(chat->GetWhisperTarget().View()), u"Ayla");

    UI().Manager()->SetFocus(edit);
    // With Shift held the same click writes the name into the focused edit instead of choosing a
    // whisper target.
    Hold(0x40);
    panel->OnCommand(left, reinterpret_cast<intptr_t>(&name));
    EXPECT_EQ(std::u16string(edit->GetWindowText().View()), u"Ayla");
    // Released before the right click, which would otherwise run with Shift still held.
    Hold(0);

    panel->OnCommand(right, reinterpret_cast<intptr_t>(&name));
    auto* menu = UI().Manager()->FindDialog<KPopupMenu>(KPopupMenu::kKind);
    // The menu is checked only if the manager finds one. The menu data below must be there in
    // either case.
    if (menu) EXPECT_FALSE(menu->IsHidden()) << "the name's pop-up menu";
    EXPECT_NE(panel->GetMenuData(), nullptr);

    // Without a record only the debug line (while debug texts are on).
    DebugLevel().Show(true);
    const size_t before = ChatLines().size();
    panel->OnCommand(left, 0);
    panel->OnCommand((uint32_t(KOrvanTopPanel::eSub_HyperLinkItemBulletin) << 16) | eCmd_LClick, 0);
    // One line for each command, in the order sent. The null record is reported and not read.
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{
                                    u"Debug：KOrvanTopPanel::OnCommand() eSubCmd_HyperLink_Name NULL",
                                    u"Debug：KOrvanTopPanel::OnCommand() eSubCmd_HyperLink_ItemBulletin NULL"}));
    // Other commands do nothing.
    EXPECT_EQ(panel->OnCommand((uint32_t(9) << 16) | eCmd_LClick, 0), 1);
}

TEST_F(TopPanelTest, ItemLinksGoIntoTheChatEditOnceAndLeaveOutAMarkedForgeName) {
    Switches().Set(FO_ENABLEFORGENAME, 1);
    Switches().Set(FO_ENABLEEQUIPLOWERLEV, 1);
    CSysFunctionManager::Instance()->PublishEngineSwitches();
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg;
    auto* edit = dynamic_cast<KEdit*>(chat->AddClientWindow(u"KEdit", 0, 0, 200, 20, 0, 1));
    ASSERT_NE(edit, nullptr);
    // The panel packs the link's item again: the line carries the item's own
    // packing, not the bytes a writer left behind the item's fields. The
    // item table's link hooks are installed for the test and put back.
    const SItemLinkHooks savedHooks = SItemLinkHooks::Installed();
    // The lookup in place can only be read by setting another, which returns the former one. Null
    // is therefore set for a moment and the former put straight back.
    const CharacterTables::FIdLookup savedLookup = CharacterTables::SetItemLookup(nullptr);
    CharacterTables::SetItemLookup(savedLookup);
    const auto savedKnown = CBattleGroundManager::s_pfnItemKnown;
    m_pItems->InstallTableLookups();
    // Installing the table lookups replaces more than this test wants. Only the repacking hook is
    // taken over; the other hooks, the item lookup and the battleground's check go back to what
    // they were.
    SItemLinkHooks hooks = savedHooks;
    hooks.RepackItem = SItemLinkHooks::Installed().RepackItem;
    CharacterTables::SetItemLookup(savedLookup);
    CBattleGroundManager::s_pfnItemKnown = savedKnown;
    SItemLinkHooks::Install(hooks);
    struct SRestore {
        SItemLinkHooks hooks;
        // Restoring in a destructor also covers a failed ASSERT, which leaves the test early and
        // would otherwise keep the changed hook for later tests.
        ~SRestore() { SItemLinkHooks::Install(hooks); }
    } const restore{savedHooks};
    ASSERT_NE(hooks.RepackItem, nullptr);
    CCompItemData item;
    item.SetItemID(1201);
    uint8_t own[SHyperLinkData::kPackedBytes] = {};
    // The item's own packing is what every expected line is built from, so a failure here would
    // make the rows below meaningless.
    ASSERT_GE(item.PackInChat_New(own, SHyperLinkData::kPackedBytes), 0);
    // Builds a record whose bytes from 200 on are overwritten with 0x11. If the panel copied the
    // record's bytes instead of packing the item again, the units from 100 on would read 0x1111
    // and the text would differ.
    auto link = [&own](const char16_t* forger, int32_t level) {
        SHyperLinkData l;
        l.m_wKind = 1;
        std::memcpy(l.m_abyItemPack.data(), own, l.m_abyItemPack.size());
        std::fill(l.m_abyItemPack.begin() + 200, l.m_abyItemPack.end(), uint8_t(0x11));
        l.m_strForgeName = KBasicString(forger);
        l.m_nLowerLevel = level;
        return l;
    };
    std::u16string packed;
    // Two bytes make one character, low byte first, so the 116 units cover the first 232 bytes.
    for (int i = 0; i < 116; ++i) packed += char16_t(own[2 * i] | (own[2 * i + 1] << 8));
    // A link is a backslash and T, the packed item, an optional F name F; part, an optional L
    // level part and a closing backslash. An empty name or a level of 0 leaves its part out. A
    // name holding a backslash or "F;" would be read as the link's own marks, so it is dropped and
    // logged, while the level is kept: L2 in the third row.
    struct Case {
        const char* why;
        SHyperLinkData record;
        std::u16string text;
        bool logged;
    } const cases[] = {
        {"name and level", link(u"Smith", 3), u"\\T" + packed + u"FSmithF;L3\\", false},
        {"no name, no level", link(u"", 0), u"\\T" + packed + u"\\", false},
        {"a backslash in the name", link(u"Sm\\ith", 2), u"\\T" + packed + u"L2\\", true},
        {"\"F;\" in the name", link(u"AF;B", 0), u"\\T" + packed + u"\\", true},
    };
    const uint32_t shiftClick = (uint32_t(KOrvanTopPanel::eSub_HyperLinkItemBulletin) << 16) | eCmd_LClick;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The edit must be empty at the start of each row, because a line that already holds a
        // link refuses another.
        edit->SetWindowText(KBasicString(u""), 0);
        UI().Manager()->SetFocus(edit);
        // A fresh capture for each row, since two of the rows expect no such log line.
        KLogCapture log;
        Hold(0x40);
        panel->OnCommand(shiftClick, reinterpret_cast<intptr_t>(&c.record));
        Hold(0);
        EXPECT_EQ(std::u16string(edit->GetWindowText().View()), c.text);
        EXPECT_EQ(log.Contains(u"holds a link mark"), c.logged) << log.Dump();
        // The line holds a link now: a second is refused.
        EXPECT_EQ(panel->InsertHyperLink(&c.record), 0);
        // The refusal must leave the first link whole, not only return 0.
        EXPECT_EQ(std::u16string(edit->GetWindowText().View()), c.text);
    }
    // Refusals: no record, a focus outside the chat, bytes that hold no
    // item (the debug line while debug texts are on, nothing inserted).
    edit->SetWindowText(KBasicString(u""), 0);
    // The edit is empty and focused, so the refusals that follow cannot come from the focus or
    // from an earlier link.
    UI().Manager()->SetFocus(edit);
    SHyperLinkData broken = link(u"", 0);
    // Letters in every unit: a line could carry them, but they are no item.
    for (size_t i = 0; i < broken.m_abyItemPack.size(); i += 2) {
        // The units run from A to T and start over: unit 19 is 0x54, unit 20 is 0x41 again.
        broken.m_abyItemPack[i] = uint8_t(0x41 + (i / 2) % 20);
        broken.m_abyItemPack[i + 1] = 0;
    }
    EXPECT_EQ(panel->InsertHyperLink(nullptr), 0);
    DebugLevel().Show(true);
    const size_t before = ChatLines().size();
    EXPECT_EQ(panel->InsertHyperLink(&broken), 0);
    const std::vector<std::u16string> lines = NewLines(before);
    // Asserted rather than expected, because the next line reads the first entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"KOrvanTopPanel::InsertHyperLink() Pack"), std::u16string::npos) << "the refused pack";
    EXPECT_TRUE(edit->GetWindowText().IsEmpty());
    // This edit belongs to the backpack. It can take text, but the panel only inserts into the
    // chat.
    auto* outside = dynamic_cast<KEdit*>(m_pBackpack->AddClientWindow(u"KEdit", 0, 0, 100, 20, 0, 1));
    ASSERT_NE(outside, nullptr);
    UI().Manager()->SetFocus(outside);
    // A record that would be accepted in the chat, so the focus is the only reason left to refuse
    // it.
    SHyperLinkData fine = link(u"", 0);
    EXPECT_EQ(panel->InsertHyperLink(&fine), 0);
    EXPECT_TRUE(outside->GetWindowText().IsEmpty());
}

// A click on an item in the ticker shows the item's tip at the panel (with
// the grey debug line while debug texts are on); with Ctrl the dress-up
// window tries the item on first.
TEST_F(TopPanelTest, AnItemInTheTickerShowsItsTipAndCtrlTriesItOn) {
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    Item(1201, 200).strItemName = KBasicString(u"Sword");  // a material
    CCompItemData sword;
    sword.SetItemID(1201);
    SHyperLinkData link;
    link.m_wKind = 27;
    // The buffer starts zeroed and is two bytes longer than the packing, so a zero unit always
    // follows the form.
    uint8_t packed[CCompItemData::kChatLinkSize + 2] = {};  // the form and its zero unit
    ASSERT_GT(sword.PackInChat_New(packed, CCompItemData::kChatLinkSize), 0);
    // The copy takes as many bytes as the record's array holds, so the packed buffer must not be
    // smaller than that.
    std::memcpy(link.m_abyItemPack.data(), packed, link.m_abyItemPack.size());
    link.m_dwItemId = 1201;
    // The panel's layout has no dress-up window (269): one is made.
    auto* dressUp =
        dynamic_cast<KOrvanDressUpDlg*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 200, 300, 2, 0, 1));
    ASSERT_NE(dressUp, nullptr);
    const uint32_t click = (uint32_t(KOrvanTopPanel::eSub_HyperLinkItemBulletin) << 16) | eCmd_LClick;
    UI().Manager()->InitTip(WindowTestLayouts());
    KTip* shown = UI().Manager()->GetTip();
    ASSERT_NE(shown, nullptr);
    // The debug line of the panel's item tip, and whether the item's name
    // is in it.
    const auto debugLine = [&]() -> const SFormattedTextItem* {
        // Looks for the exact text among the panel's own tip items and returns null if it is
        // absent, so one helper serves both the check for no line and the check of its colour.
        for (const SFormattedTextItem* item : panel->GetItemTip().m_vecItems)
            if (item && item->m_strText == KBasicString(u"(ItemPack In TopPanel)")) return item;
        return nullptr;
    };
    const auto named = [&] {
        for (const SFormattedTextItem* item : panel->GetItemTip().m_vecItems)
            if (item && std::u16string(item->m_strText.View()).find(u"Sword") != std::u16string::npos) return true;
        return false;
    };
    // Hidden first, so that finding it shown later proves the click did it.
    shown->ShowWindow(eShow_Hide, 0);

    // Plain click, debug texts off: the item's tip, no try-on.
    panel->OnCommand(click, reinterpret_cast<intptr_t>(&link));
    // The window records every try-on, so an empty list shows that a click without Ctrl never
    // reached it.
    EXPECT_TRUE(dressUp->m_vecTries.empty());
    EXPECT_TRUE(named());
    EXPECT_EQ(debugLine(), nullptr);
    EXPECT_FALSE(shown->IsHidden()) << "the tip is shown";
    EXPECT_EQ(shown->m_nStartMode, 3);

    // Ctrl with debug texts on: tried on (by the panel), and the tip ends with the grey line (alpha 255, red and green 130, blue
    // 140: the word 0x8C8282FF).
    DebugLevel().Show(true);
    Hold(0x20);
    panel->OnCommand(click, reinterpret_cast<intptr_t>(&link));
    Hold(0);
    // Exactly one entry: the item's number and the panel as the one who asked. The plain click
    // before it left none.
    EXPECT_EQ(dressUp->m_vecTries, (std::vector<KOrvanDressUpDlg::STry>{{1201, panel, 0}}));
    EXPECT_TRUE(named());
    ASSERT_NE(debugLine(), nullptr);
    EXPECT_EQ(debugLine()->m_Color, (KColor{0xFF, 0x82, 0x82, 0x8C}));
}

TEST_F(TopPanelTest, EveryButtonHasItsTip) {
    KOrvanTopPanel* panel = Load();
    ASSERT_NE(panel, nullptr);
    // Asks the panel for a hovered child's tip and flattens it to one string. Text items are
    // joined, a new line becomes "|" and other kinds are skipped. The panel's result comes back
    // with the text, so a refusal can be told from an empty tip.
    auto tip = [&](KWindowBase* hovered) {
        KFormattedTextData* data = nullptr;
        const int result = panel->QueryTipData(hovered, &data, nullptr, nullptr, -1);
        std::u16string text;
        if (data)
            for (const SFormattedTextItem* item : data->m_vecItems) {
                if (item && item->m_nType == SFormattedTextItem::eText) text += std::u16string(item->m_strText.View());
                if (item && item->m_nType == SFormattedTextItem::eNewLine) text += u"|";
            }
        return std::make_pair(result, text);
    };
    SConcourseTimer timer;
    // The player only borrows the timer, which lives in this test.
    m_Main.m_pConcourseTimer = &timer;
    // The waiting row reads as text 14289, text 14290, the number 3 and text 14291. 130 seconds
    // are a little over two minutes, and the started minute counts as a whole one: 3.
    struct Case {
        const char* why;
        KWindowBase* hovered;
        bool waiting;
        double seconds;
        std::u16string text;
    } const cases[] = {
        {"history", panel->GetHistoryButton(), false, 0, u"s14258"},
        {"activity", panel->GetActivityButton(), false, 0, u"s14278"},
        {"concourse", panel->GetConcourseButton(), false, 0, u"s14289"},
        {"concourse waiting 130 s", panel->GetConcourseButton(), true, 130.0, u"s14289s142903s14291"},
        {"social network", panel->GetSocialNetworkButton(), false, 0, u"s80012"},
        {"reset", panel->GetResetButton(), false, 0, u"s14324|s14325"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        timer.bActive = c.waiting;
        timer.dSeconds = c.seconds;
        const auto [result, text] = tip(c.hovered);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(text, c.text);
    }
    // The results differ: 0 for a tip, 1 for a child that has no button tip, and -1 further down
    // when there is no player.
    EXPECT_EQ(tip(panel->GetTicker()).first, 1) << "the ticker gives no button tip";
    // In the concourse (map type 10) with leaving allowed the button says
    // it leaves, waiting or not; elsewhere, or without the switch, it is
    // the concourse tip.
    SMapData concourse;
    concourse.m_eInstanceType = 10;
    SMapData field;
    field.m_eInstanceType = 0;
    // Only the map type and the switch together bring text 14292. Each of the last two rows lacks
    // one of them and falls back to 14289.
    struct Leave {
        const char* why;
        bool leave;
        SMapData* map;
        bool waiting;
        std::u16string text;
    } const leaves[] = {
        {"in the concourse", true, &concourse, false, u"s14292"},
        {"in the concourse, waiting", true, &concourse, true, u"s14292"},
        {"in the field", true, &field, false, u"s14289"},
        {"leaving off", false, &concourse, false, u"s14289"},
    };
    for (const Leave& c : leaves) {
        SCOPED_TRACE(c.why);
        Switches().Set(FO_ENABLELEAVECONCOURSE, c.leave ? 1 : 0);
        m_Main.m_pNowMapData = c.map;
        // The second row waits with 130 seconds left, as in the table above, yet no minutes may
        // appear in the leaving text.
        timer.bActive = c.waiting;
        timer.dSeconds = 130.0;
        EXPECT_EQ(tip(panel->GetConcourseButton()), std::make_pair(0, c.text));
    }
    // The map records and the timer are locals, while the player belongs to the fixture and
    // outlives them. Both pointers are cleared so that none is left dangling.
    m_Main.m_pNowMapData = nullptr;
    m_Main.m_pConcourseTimer = nullptr;
    {
        // Without a main player there is neither a map nor a timer to ask, so the concourse tip
        // must fail with -1 instead of reading through null. The block limits this to the one
        // check.
        MainPlayerScope none(nullptr);
        EXPECT_EQ(tip(panel->GetConcourseButton()).first, -1);
    }
}

}  // namespace
