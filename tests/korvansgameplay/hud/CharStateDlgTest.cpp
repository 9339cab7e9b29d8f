// The character window and its state page: the page ids against the tabs,
// the tab gating, every opening on the role page, the attribute costs, the
// preview, confirm (36/4 sub-code 2), the server's answer, point reduction
// (50/8 result 40 and 41, sub-code 27, the reduction item, 50/8 22 41 when it
// ends), the stat formats, and layouts short of children.
#include <gtest/gtest.h>

#include <functional>

#include "core/KException.h"
#include "ExceptionHistoryCases.h"
#include "KThrowingLog.h"
#include "CharStateTestSupport.h"
#include "HudTestSupport.h"
#include "BackPictureTestSupport.h"
#include "ui/KPictureBase.h"
#include "ProgressWorld.h"
#include "SessionWorld.h"
#include "KLogCapture.h"
#include "MessageReader.h"
#include "base/MapWindowHooks.h"
#include "base/SysFunctionManager.h"
#include "character/ModifyManager.h"
#include "character/KRolePage.h"
#include "character/ItemFunctionManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerBattle.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(uint8_t(v));
    return out;
}

class CharStateDlgTest : public CharStateWindowTest {};

TEST_F(CharStateDlgTest, TabsShowTheirPagesAndEveryOpeningStartsOnTheRolePage) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(m_pDlg->GetCurrentPage(), m_pDlg->GetPage(0));
    EXPECT_EQ(m_pDlg->m_apTab[0]->m_nButtonState, eButtonState_Pressed);
    // Tab t (0-based) shows this page id: tab 3 page 3, tab 4 page 2.
    const int32_t expected[6] = {0, 1, 3, 2, 4, 5};
    for (int32_t t = 0; t < 6; ++t) {
        SCOPED_TRACE(t);
        ASSERT_EQ(m_pDlg->OnSwitchPage(t), 0);
        EXPECT_EQ(m_pDlg->GetCurrentPage(), m_pDlg->GetPage(expected[t]));
        for (int32_t o = 0; o < 6; ++o)
            EXPECT_EQ(m_pDlg->m_apTab[o]->m_nButtonState, o == t ? eButtonState_Pressed : eButtonState_Normal);
    }
    m_pDlg->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(m_pDlg->GetCurrentPage(), nullptr);
    m_pDlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(m_pDlg->GetCurrentPage(), m_pDlg->GetPage(0));
    // A page id without a page changes nothing; a hidden tab does not block.
    EXPECT_EQ(m_pDlg->RefreshSwitchPage(9), -1);
    EXPECT_EQ(m_pDlg->GetCurrentPage(), m_pDlg->GetPage(0));
    ASSERT_TRUE(m_pDlg->m_apTab[4]->IsHidden()) << "no pet system";
    EXPECT_EQ(m_pDlg->RefreshSwitchPage(4), 0);
    EXPECT_EQ(m_pDlg->GetCurrentPage(), m_pDlg->GetPage(4));
    // A disabled tab does block.
    m_pDlg->m_apTab[1]->SetButtonDefaultState(eButtonState_Disabled);
    EXPECT_EQ(m_pDlg->RefreshSwitchPage(1), -1);
    EXPECT_EQ(m_pDlg->GetCurrentPage(), m_pDlg->GetPage(4));
}

// Tab n's click callback is OnSwitchPage<n>, the extended form's tab 7
// OnSwitchPage7: each shows its tab's page (tab 3 page 3, tab 4 page 2, tab 7
// the battlefield page) and presses its tab, whether it runs from the tab's
// click or is called by name.
TEST_F(CharStateDlgTest, EachTabsClickRunsItsNamedCallback) {
    using FCallback = int (*)(KOrvanCharStateDlg*);
    struct Case {
        bool extended;
        int32_t tab, page;
        FCallback callback;
    };
    const Case cases[] = {
        {false, 0, 0, [](KOrvanCharStateDlg* d) { return d->OnSwitchPage1(); }},
        {false, 1, 1, [](KOrvanCharStateDlg* d) { return d->OnSwitchPage2(); }},
        {false, 2, 3, [](KOrvanCharStateDlg* d) { return d->OnSwitchPage3(); }},
        {false, 3, 2, [](KOrvanCharStateDlg* d) { return d->OnSwitchPage4(); }},
        {false, 4, 4, [](KOrvanCharStateDlg* d) { return d->OnSwitchPage5(); }},
        {false, 5, 5, [](KOrvanCharStateDlg* d) { return d->OnSwitchPage6(); }},
        {true, 6, 6, [](KOrvanCharStateDlg* d) { return static_cast<KOrvanCharStateExtendDlg*>(d)->OnSwitchPage7(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        Switches().Set(FO_ENABLEEXTNEWGAMEUI, c.extended ? 1 : 0);
        SCharStateLayout layout;
        layout.extended = c.extended;
        KOrvanCharStateDlg* dlg = Open(layout);
        ASSERT_NE(dlg, nullptr);
        ASSERT_NE(dlg->m_apTab[c.tab], nullptr);
        ASSERT_TRUE(dlg->m_apTab[c.tab]->m_pfnClickHandler);
        dlg->m_apTab[c.tab]->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
        EXPECT_EQ(dlg->GetCurrentPage(), dlg->GetPage(c.page));
        EXPECT_EQ(dlg->m_apTab[c.tab]->m_nButtonState, eButtonState_Pressed);
        ASSERT_EQ(dlg->OnSwitchPage1(), 0);
        EXPECT_EQ(c.callback(dlg), 0);
        EXPECT_EQ(dlg->GetCurrentPage(), dlg->GetPage(c.page));
        EXPECT_EQ(dlg->m_apTab[c.tab]->m_nButtonState, eButtonState_Pressed);
        UI().Manager()->DestroyKDialog(dlg);
    }
}

// A page id without a page names the window's form in its debug line (shown
// only with the debug output on) and leaves the current page.
TEST_F(CharStateDlgTest, APageIdWithoutAPageNamesTheFormInItsDebugLine) {
    if (!CStringInfoManager::Exists()) Singletons().Fresh<CStringInfoManager>();
    struct Case {
        bool extended, debug;
        const char16_t* line;
    };
    const Case cases[] = {
        {false, true, u"ShowGameMessage Debug: KOrvanCharStateDlg::RefreshSwitchPage() ePageID"},
        {true, true, u"ShowGameMessage Debug: KOrvanCharStateExtendDlg::RefreshSwitchPage() ePageID"},
        {false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extended ? "extended" : "plain");
        Switches().Set(FO_ENABLEEXTNEWGAMEUI, c.extended ? 1 : 0);
        SCharStateLayout layout;
        layout.extended = c.extended;
        KOrvanCharStateDlg* dlg = Open(layout);
        ASSERT_NE(dlg, nullptr);
        DebugLevel().Show(c.debug);
        KLogCapture log;
        EXPECT_EQ(dlg->RefreshSwitchPage(c.extended ? 7 : 6), -1);
        EXPECT_EQ(dlg->GetCurrentPage(), dlg->GetPage(0));
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        else EXPECT_FALSE(log.Contains(u"RefreshSwitchPage() ePageID")) << log.Dump();
        UI().Manager()->DestroyKDialog(dlg);
    }
}

// The help button shows on the role page only, and only in the open
// versions 1 and 2; it opens the help window of the window's form. Escape
// leaves the window open while its close button is disabled.
TEST_F(CharStateDlgTest, TheHelpButtonFollowsTheRolePageAndEscapeTheCloseButton) {
    const std::vector<KDialogBase*> helps = LoadLayoutText(
        UI().Manager(), R"(<Layout><Dialog Class="KOrvanHelpDlg" Width="300" Height="300"/>)"
                        R"(<Dialog Class="KOrvanHelpExtendDlg" Width="300" Height="300"/></Layout>)");
    ASSERT_EQ(helps.size(), 2u);
    const int32_t savedOpen = KSystemConfig::Instance()->m_nOpenVersion;
    struct Case {
        bool extended;
        int32_t openVersion;
        bool helpShown;
        uint16_t help, otherHelp;
    };
    const Case cases[] = {{false, 1, true, 2055, 2085}, {true, 2, true, 2085, 2055}, {false, 0, false, 2055, 2085}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openVersion);
        KSystemConfig::Instance()->m_nOpenVersion = c.openVersion;
        Switches().Set(FO_ENABLEEXTNEWGAMEUI, c.extended ? 1 : 0);
        SCharStateLayout layout;
        layout.extended = c.extended;
        KOrvanCharStateDlg* dlg = Open(layout);
        ASSERT_NE(dlg, nullptr);
        ASSERT_NE(dlg->m_pHelpBtn, nullptr);
        EXPECT_EQ(!dlg->m_pHelpBtn->IsHidden(), c.helpShown);
        ASSERT_EQ(dlg->OnSwitchPage(1), 0);
        EXPECT_TRUE(dlg->m_pHelpBtn->IsHidden()) << "only the role page has help";
        ASSERT_EQ(dlg->OnSwitchPage(0), 0);
        EXPECT_EQ(!dlg->m_pHelpBtn->IsHidden(), c.helpShown);
        for (KDialogBase* h : helps) h->ShowWindow(eShow_Hide, 0);
        dlg->OnOpenHelpDlg();
        EXPECT_FALSE(UI().Manager()->GetDialog(c.help)->IsHidden());
        EXPECT_TRUE(UI().Manager()->GetDialog(c.otherHelp)->IsHidden());
        // Escape: nothing while the close button is disabled.
        dlg->m_pCloseBtn->SetButtonDefaultState(eButtonState_Disabled);
        dlg->OnCancel();
        EXPECT_FALSE(dlg->IsHidden());
        dlg->m_pCloseBtn->SetButtonDefaultState(eButtonState_Normal);
        dlg->OnCancel();
        EXPECT_TRUE(dlg->IsHidden());
        UI().Manager()->DestroyKDialog(dlg);
    }
    KSystemConfig::Instance()->m_nOpenVersion = savedOpen;
    for (KDialogBase* h : helps) UI().Manager()->DestroyKDialog(h);
}

// The minimap's attribute-point prompt: the hidden window is shown on
// page 1 (the state page); without the window nothing happens.
TEST_F(CharStateDlgTest, TheMinimapsPointPromptOpensTheStatePage) {
    SMapWindowHooks::ShowCharStatePage(1);  // no window yet
    ASSERT_NE(Open(), nullptr);
    m_pDlg->ShowWindow(eShow_Hide, 0);
    ASSERT_FALSE(m_pDlg->IsVisible());
    SMapWindowHooks::ShowCharStatePage(1);
    EXPECT_TRUE(m_pDlg->IsVisible());
    EXPECT_EQ(m_pDlg->GetCurrentPage(), m_pDlg->GetPage(1));
}

// The prompt ends with the window manager's focus show: a window that lives
// in another layout than the current one makes its layout current, so the
// player sees it.
TEST_F(CharStateDlgTest, TheMinimapsPointPromptShowsTheWindowInItsOwnLayout) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}, {3, 32, 0, 52, 0, 0, 0, 1, 0, 0}});
    SCharStateLayout layout;
    layout.layouts = {1};
    ASSERT_NE(Open(layout), nullptr);
    KWindowManager* windows = UI().Manager();
    ASSERT_EQ(windows->GetLayoutIndex(windows->GetCurrentLayout()), 0);
    ASSERT_EQ(KOrvanCharStateDlg::Find(), m_pDlg);
    m_pDlg->ShowWindow(eShow_Hide, 0);
    SMapWindowHooks::ShowCharStatePage(1);
    EXPECT_TRUE(m_pDlg->IsVisible());
    EXPECT_EQ(m_pDlg->GetCurrentPage(), m_pDlg->GetPage(1));
    EXPECT_EQ(windows->GetLayoutIndex(windows->GetCurrentLayout()), 1);
}

TEST_F(CharStateDlgTest, TheMultiCareerTitleAndPetTabsFollowSwitchesLevelAndFlags) {
    struct Case {
        const char* name;
        int32_t multiJob, level, entitle, titleFlag, pet;
        bool careerShown, titleShown, petShown;
    };
    const Case cases[] = {
        {"all off", 0, 80, 0, 1, 0, false, false, false},
        {"level 74", 1, 74, 0, 0, 0, false, false, false},
        {"level 75", 1, 75, 0, 0, 0, true, false, false},
        {"titles without the flag", 0, 1, 1, 0, 1, false, false, true},
        {"titles with the flag", 0, 1, 1, 1, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_ENABLEMULTIPLEJOB, c.multiJob);
        Switches().Set(FO_ENABLENEWENTITLE, c.entitle);
        Switches().Set(FO_ENABLEPETSYS, c.pet);
        Player().SetPlayerLev(uint8_t(c.level));
        Player().SetGameFunctionFlag(5, 5, c.titleFlag);
        KOrvanCharStateDlg* dlg = Open();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(!dlg->m_apTab[5]->IsHidden(), c.careerShown);
        EXPECT_EQ(!dlg->m_apTab[3]->IsHidden(), c.titleShown);
        EXPECT_EQ(!dlg->m_apTab[4]->IsHidden(), c.petShown);
        UI().Manager()->DestroyKDialog(dlg);
    }
}

// The refresh dispatcher reaches the pages of the character-state window:
// types 0 and 1 the state page's HP and MP (not while it previews pending
// points), type 41 the role page's doll, type 3 the ring bar's slots (none
// here: the step does not count).
TEST_F(CharStateDlgTest, TheRefreshDispatcherReachesThePagesOfTheCharacterStateWindow) {
    auto* modify = Singletons().Fresh<CModifyManager>();
    ASSERT_NE(UI().Dialog(CModifyManager::kRecordDlg, 0, 0, 50, 50, 2), nullptr);
    ASSERT_NE(UI().Dialog(CModifyManager::kNPCTalkDlg, 0, 0, 50, 50, 2), nullptr);
    Player().m_bMainPlayer = 1;
    ASSERT_NE(Open(), nullptr);
    KStatePage* page = State();
    ASSERT_NE(page, nullptr);
    using S = CModifyManager::EStep;
    Player().SetHP(77);
    modify->RecvAllUpdateMessage(&Player(), 0);
    EXPECT_EQ(page->m_anGauge[0], 77);
    EXPECT_EQ(std::u16string(page->m_astrGauge[0].View()), u"77");
    EXPECT_EQ(modify->m_vecLastSteps.front(), S::eStep_StatePageHpMp);
    // An experience past 2^31 shows as 2147483647, as the bar and its tips
    // hold it, never as a negative number.
    Player().m_dwExp = 3000000000u;
    page->UpdateExp();
    EXPECT_EQ(std::u16string(page->m_astrGauge[2].View()), u"2147483647");
    page->m_bPreview = 1;
    Player().SetHP(55);
    modify->RecvAllUpdateMessage(&Player(), 1);
    EXPECT_EQ(page->m_anGauge[0], 77) << "a preview keeps its gauges";
    page->m_bPreview = 0;
    KRolePage* role = m_pDlg->GetRolePage();
    ASSERT_NE(role, nullptr);
    role->m_bDollNeedsLoading = 0;
    modify->RecvAllUpdateMessage(&Player(), 41);
    EXPECT_EQ(role->m_bDollNeedsLoading, 1);
    EXPECT_EQ(modify->m_vecLastSteps, (std::vector<S>{S::eStep_RolePageDoll}));
    modify->RecvAllUpdateMessage(&Player(), 3);
    for (S step : modify->m_vecLastSteps) EXPECT_NE(step, S::eStep_RingBar) << "no ring bar";
    // With ENABLEEXTNEWGAMEUI the state page of dialog 286 takes the gauges.
    Switches().Set(FO_ENABLEEXTNEWGAMEUI, 1);
    SCharStateLayout extended;
    extended.extended = true;
    ASSERT_NE(Open(extended), nullptr);
    KStatePage* extendedPage = State();
    ASSERT_NE(extendedPage, nullptr);
    Player().SetHP(66);
    modify->RecvAllUpdateMessage(&Player(), 0);
    EXPECT_EQ(extendedPage->m_anGauge[0], 66);
    EXPECT_EQ(page->m_anGauge[0], 77) << "not dialog 256's";
}

// The window manager's character refresh rebuilds the role page's header
// (the level line) while that page shows; a hidden role page is left for
// its next showing.
TEST_F(CharStateDlgTest, TheCharacterRefreshGivesTheShownRolePageItsNewLevel) {
    ASSERT_NE(Open(), nullptr);
    KRolePage* role = m_pDlg->GetRolePage();
    ASSERT_NE(role, nullptr);
    ASSERT_FALSE(role->IsHidden()) << "every opening starts on the role page";
    auto header = [&] { return std::u16string(role->GetHeader(0).View()); };
    EXPECT_NE(header().find(u" 20 "), std::u16string::npos);
    Player().SetPlayerLev(21);
    KOrvansWindowManager::Instance()->UpdateCharStateUI(&Player(), 0);
    EXPECT_NE(header().find(u" 21 "), std::u16string::npos);
    m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_State);
    ASSERT_TRUE(role->IsHidden());
    Player().SetPlayerLev(22);
    KOrvansWindowManager::Instance()->UpdateCharStateUI(&Player(), 0);
    EXPECT_NE(header().find(u" 21 "), std::u16string::npos) << "a hidden role page keeps its lines";
}

TEST_F(CharStateDlgTest, CostsFollowTheBlocksOfTen) {
    const struct {
        int32_t invested, cost;
    } table[] = {{0, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {199, 20}, {200, 21}, {254, 26}, {-1, 1}, {-25, 1}};
    for (const auto& c : table) EXPECT_EQ(KStatePage::CostOf(c.invested), c.cost) << c.invested;
    // 9 -> 10 costs 1, 10 -> 11 costs 2; lowering 10 -> 9 refunds 1.
    Invest(9, 0, 0, 0, 0, 10);
    ASSERT_NE(Open(), nullptr);
    KStatePage* page = State();
    ASSERT_NE(page, nullptr);
    m_pDlg->RefreshSwitchPage(1);
    Plus(0);
    EXPECT_EQ(page->m_wWorkingPoint, 9);
    Plus(0);
    EXPECT_EQ(page->m_wWorkingPoint, 7);
    EXPECT_EQ(page->m_anCost[0], 2);
    Minus(0);
    EXPECT_EQ(page->m_wWorkingPoint, 9);
    Minus(0);
    EXPECT_EQ(page->m_wWorkingPoint, 10);
    EXPECT_EQ(page->m_astrCost[0].View(), u"1");
}

TEST_F(CharStateDlgTest, APlusPreviewsInTheModifyColourAndConfirmSendsTheInvestedValues) {
    // STR 20 invested: its plus costs 3; INT 1, CON 2, AGI 3, SPR 4.
    Invest(20, 1, 2, 3, 4, 5);
    ASSERT_NE(Open(), nullptr);
    m_pDlg->RefreshSwitchPage(1);
    KStatePage* page = State();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_dwModifyColour, 0x0000FFFFu) << "red from ModifyColorR";
    EXPECT_EQ(page->m_pConfirmBtn->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(page->m_aShown[0].colour, KStatePage::kLightGreen);
    Plus(0);
    EXPECT_EQ(page->m_wWorkingPoint, 2);
    EXPECT_EQ(page->m_aShown[0].text.View(), u"2");
    EXPECT_EQ(page->m_aShown[0].colour, page->m_dwModifyColour);
    EXPECT_EQ(page->m_aShown[1].colour, page->m_dwModifyColour);
    EXPECT_EQ(page->m_aBase[1].text.View(), u"21");
    EXPECT_EQ(page->m_apPlus[0]->m_nButtonState, eButtonState_Disabled) << "3 needed, 2 left";
    EXPECT_EQ(page->m_apMinus[0]->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(page->m_pConfirmBtn->m_nButtonState, eButtonState_Normal);
    Plus(1);  // CON 2 costs 1
    EXPECT_EQ(page->m_wWorkingPoint, 1);
    Bridge();
    Confirm();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& m = Sent().Sent()[0];
    EXPECT_EQ(m.route, 3);
    EXPECT_EQ(m.mainType, 36);
    EXPECT_EQ(m.byCmdType, 4);
    // Sub-code 2, one unset byte, STR 21, INT 1, CON 3, AGI 3, SPR 4, 1 left.
    EXPECT_EQ(m.payload, Bytes({2, 0, 21, 0, 1, 0, 3, 0, 3, 0, 4, 0, 1, 0}));
    EXPECT_EQ(page->m_anPending[0], 1) << "kept until the server answers";
    // The answer (36/4 type 2: values at 10, points at 20) clears the preview.
    std::vector<uint8_t> answer(22, 0);
    const uint16_t values[5] = {21, 1, 3, 3, 4};
    for (int i = 0; i < 5; ++i) answer[10 + 2 * i] = uint8_t(values[i]);
    answer[20] = 1;
    CMessageReader reader(answer.data(), answer.size());
    EXPECT_EQ(Player().S2CSetConst(reader), 0);
    EXPECT_EQ(page->m_anPending[0], 0);
    EXPECT_EQ(page->m_wWorkingPoint, 1);
    EXPECT_EQ(page->m_wRemainPoint, 1);
    EXPECT_EQ(page->m_aShown[0].colour, KStatePage::kLightGreen);
    EXPECT_EQ(page->m_pConfirmBtn->m_nButtonState, eButtonState_Disabled);
}

TEST_F(CharStateDlgTest, OpeningThePageAgainDropsThePendingPoints) {
    Invest(0, 0, 0, 0, 0, 4);
    ASSERT_NE(Open(), nullptr);
    m_pDlg->RefreshSwitchPage(1);
    Plus(2);
    ASSERT_EQ(State()->m_wWorkingPoint, 3);
    m_pDlg->RefreshSwitchPage(0);
    m_pDlg->RefreshSwitchPage(1);
    EXPECT_EQ(State()->m_wWorkingPoint, 4);
    EXPECT_EQ(State()->m_anPending[2], 0);
}

TEST_F(CharStateDlgTest, StatLinesFormatTheirValuesAndColours) {
    ASSERT_NE(Open(), nullptr);
    KStatePage* page = State();
    ASSERT_NE(page, nullptr);
    struct IntCase {
        int32_t preview, total, base, bonus, percent;
        const char16_t *shown, *baseText, *bonusText;
        uint32_t shownColour, bonusColour;
    };
    const uint32_t modify = page->m_dwModifyColour;
    const IntCase ints[] = {
        {12, 12, 10, 2, 0, u"12", u"10", u"+2", KStatePage::kGreen, KStatePage::kGreen},
        {8, 8, 10, -2, 1, u"8", u"10", u"-2%", KStatePage::kRed, KStatePage::kRed},
        {5, 5, 5, 0, 1, u"5", u"5", u"", KStatePage::kYellow, KStatePage::kRed},
        {15, 12, 10, 3, 1, u"15", u"13", u"+3%", modify, KStatePage::kGreen},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.shown)));
        page->UpdateSingleInfo(20, c.preview, c.total, c.base, c.bonus, c.percent);
        EXPECT_EQ(page->m_aShown[20].text.View(), c.shown);
        EXPECT_EQ(page->m_aShown[20].colour, c.shownColour);
        EXPECT_EQ(page->m_aBase[20].text.View(), c.baseText);
        EXPECT_EQ(page->m_aBonus[20].text.View(), c.bonusText);
        if (c.bonus != 0) EXPECT_EQ(page->m_aBonus[20].colour, c.bonusColour);
    }
    struct FloatCase {
        float total, bonus;
        int32_t percent;
        const char16_t *shown, *bonusText;
        uint32_t shownColour;
    };
    // The shown value is coloured by its bonus, red below 0, yellow below 1
    // and green from 1 on, whatever the value itself.
    const FloatCase floats[] = {
        {1.3f, 0.5f, 0, u"1.3", u"+0.5", KStatePage::kYellow},
        {0.5f, -0.25f, 1, u"0.5", u"-0.2%", KStatePage::kRed},
        {-0.4f, 0.0f, 1, u"-0.4", u"", KStatePage::kYellow},
        {0.4f, 1.5f, 0, u"0.4", u"+1.5", KStatePage::kGreen},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.shown)));
        page->UpdateSingleInfo(9, c.total, c.total, c.total, c.bonus, c.percent);
        EXPECT_EQ(page->m_aShown[9].text.View(), c.shown);
        EXPECT_EQ(page->m_aShown[9].colour, c.shownColour);
        EXPECT_EQ(page->m_aBonus[9].text.View(), c.bonusText);
    }
    // Division by ten cuts toward zero (line 17, type 20) and the scale
    // applies to the base and the bonus too.
    Player().m_TotalConst.m_sValue[20 - SConstSet::kFirstNarrowType] = -19;
    Player().m_BaseConst.m_sValue[20 - SConstSet::kFirstNarrowType] = -5;
    page->UpdateRenderString(1);
    EXPECT_EQ(page->m_aShown[17].text.View(), u"-1");
    EXPECT_EQ(page->m_aBase[17].text.View(), u"0");
    EXPECT_EQ(page->m_aBonus[17].text.View(), u"-1%");
}

TEST_F(CharStateDlgTest, WithoutAServerThePageShowsTheSampleSet) {
    SetNetworkMode(0);
    ASSERT_NE(Open(), nullptr);
    KStatePage* page = State();
    EXPECT_EQ(page->m_wRemainPoint, 123);
    EXPECT_EQ(page->m_aShown[6].text.View(), u"11");
    EXPECT_EQ(page->m_aShown[7].text.View(), u"96") << "type 3 times 8";
    EXPECT_EQ(page->m_aShown[8].text.View(), u"1.3");
    EXPECT_EQ(page->m_aShown[17].text.View(), u"3");
    EXPECT_EQ(page->m_astrGauge[0].View(), u"10");
    EXPECT_EQ(page->m_astrGauge[5].View(), u"400");
    EXPECT_EQ(page->m_astrPercent[1].View(), u"50.00%");
}

TEST_F(CharStateDlgTest, TipsNameTheirLinesAndTheCostFormatIsChecked) {
    SetUIStrings({{14007, u"Strength"}, {14008, u"Raises attack."}, {16331, u"Prestige"}});
    SCharStateLayout layout;
    ASSERT_NE(Open(layout), nullptr);
    KStatePage* page = State();
    KFormattedTextData* data = nullptr;
    int32_t start = 0, direction = 0;
    EXPECT_EQ(page->QueryTipData(nullptr, &data, &start, &direction, -1), 1);
    EXPECT_EQ(page->QueryTipData(nullptr, &data, &start, &direction, 5), 0);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(page->QueryTipData(nullptr, &data, &start, &direction, 255), 1) << "no ShowIndex";
    EXPECT_EQ(page->QueryTipData(page->m_pTip16331, &data, &start, &direction, 255), 0);
    // A format from data with a text argument is formatted safely.
    page->m_strCostFormat = KBasicString(u"Cost %s %d");
    EXPECT_NO_THROW(page->QueryTipData(nullptr, &data, &start, &direction, 5));
}

// ---- point reduction ----

class CharStateReductionTest : public CharStateWindowTest {
protected:
    static constexpr uint32_t kItem = 7101;
    CharStateReductionTest() {
        CItemFunctionManager* functions = Singletons().Fresh<CItemFunctionManager>();
        auto* record = new SITEMFUNATTR;
        record->wItemFuncID = 71;
        record->vecItemID.PushBack(kItem);
        EXPECT_TRUE(functions->TakeFunctionRecord(record));
    }
    int Result(uint8_t kind) {
        std::vector<uint8_t> bytes(16, 0);
        bytes[8] = kind;
        CMessageReader reader(bytes.data(), bytes.size());
        return Player().S2CIBUseResult(reader);
    }
};

TEST_F(CharStateReductionTest, Result40LocksTheDialogOnTheStatePageWithThreeTabsDisabled) {
    Invest(4, 0, 7, 0, 0, 0);
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(KOrvanCharStateDlg::Find(), m_pDlg);
    EXPECT_EQ(Result(40), 0);
    EXPECT_FALSE(m_pDlg->IsHidden());
    EXPECT_EQ(m_pDlg->IsPointReduction(), 1);
    EXPECT_EQ(m_pDlg->GetCurrentPage(), State());
    EXPECT_EQ(m_pDlg->m_apTab[1]->m_nButtonState, eButtonState_Pressed);
    for (int32_t t : {0, 2, 3}) EXPECT_EQ(m_pDlg->m_apTab[t]->m_nButtonState, eButtonState_Disabled) << t;
    for (int32_t t : {4, 5}) EXPECT_EQ(m_pDlg->m_apTab[t]->m_nButtonState, eButtonState_Normal) << t;
    // A disabled tab does nothing; showing it again keeps the state page.
    EXPECT_EQ(m_pDlg->OnSwitchPage(0), -1);
    EXPECT_EQ(m_pDlg->GetCurrentPage(), State());
    KStatePage* page = State();
    EXPECT_EQ(page->m_pConfirmBtn->m_nButtonState, eButtonState_Disabled);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(page->m_apMinus[i]->m_nButtonState, eButtonState_Normal);
    // One point back (CON, display 1: 7 -> 6 refunds 1); only its plus undoes it.
    Minus(1);
    EXPECT_EQ(page->m_wWorkingPoint, 1);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(page->m_apMinus[i]->m_nButtonState, eButtonState_Disabled);
        EXPECT_EQ(page->m_apPlus[i]->m_nButtonState, i == 1 ? eButtonState_Normal : eButtonState_Disabled);
    }
    Minus(0);
    EXPECT_EQ(page->m_anPending[0], 0) << "one refund per reduction";
    // A refresh by the window manager keeps the one-point rule.
    page->UpdateRenderString(0);
    EXPECT_EQ(page->m_apMinus[0]->m_nButtonState, eButtonState_Disabled);
    Plus(1);
    EXPECT_EQ(page->m_wWorkingPoint, 0);
    EXPECT_EQ(page->m_apMinus[1]->m_nButtonState, eButtonState_Normal);
    Minus(1);
    // Without the item: message 8081 and nothing sent.
    Bridge();
    Confirm();
    EXPECT_TRUE(Sent().Sent().empty());
    // With it: sub-code 27, the new values in const order, the points.
    Player().GetItemAreaMain()->PutItem(3, kItem, 1);
    Confirm();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 36);
    EXPECT_EQ(Sent().Sent()[0].payload, Bytes({27, 0, 4, 0, 0, 0, 6, 0, 0, 0, 0, 0, 1, 0}));
    // Escape ends the reduction and tells the server.
    Sent().Clear();
    m_pDlg->OnCancel();
    EXPECT_TRUE(m_pDlg->IsHidden());
    EXPECT_EQ(m_pDlg->IsPointReduction(), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 50, 8, {0, 0, 22, 41}}}));
}

TEST_F(CharStateReductionTest, Result41ClosesItAndADeadPlayerSendsNothing) {
    struct Case {
        const char* name;
        bool byResult, dead;
        size_t sent;
    };
    // Result 41 stands the player up first; Escape while dead says nothing.
    const Case cases[] = {{"result 41", true, false, 1}, {"Escape, alive", false, false, 1},
                          {"Escape, dead", false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KOrvanCharStateDlg* dlg = Open();
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(Result(40), 0);
        Player().GetPlayerController()->SetCurrentState(c.dead ? EPS_Die : EPS_Stand, 1, 0.0f);
        Bridge();
        Sent().Clear();
        if (c.byResult) EXPECT_EQ(Result(41), 0);
        else dlg->OnCancel();
        EXPECT_TRUE(dlg->IsHidden());
        EXPECT_EQ(dlg->IsPointReduction(), 0);
        EXPECT_EQ(Sent().Sent().size(), c.sent);
        // A second close outside the mode does nothing.
        EXPECT_EQ(Result(41), 0);
        EXPECT_EQ(Sent().Sent().size(), c.sent);
        Player().GetPlayerController()->SetCurrentState(EPS_Stand, 1, 0.0f);
        UI().Manager()->DestroyKDialog(dlg);
    }
}

TEST_F(CharStateReductionTest, TheSessionWorldsResultsAndAnswerDriveTheReductionEndToEnd) {
    Invest(4, 0, 7, 0, 0, 0);
    ASSERT_NE(Open(), nullptr);
    Player().GetItemAreaMain()->PutItem(3, kItem, 1);
    // The world's 50/8 result 40 (its payload past the 4-byte head) starts it.
    auto deliver = [](const std::vector<uint8_t>& message, auto receive) {
        std::vector<uint8_t> payload(message.begin() + 4, message.end());
        CMessageReader reader(payload.data(), payload.size());
        return receive(reader);
    };
    const std::vector<uint8_t> start = testserver::SessionWorld::ItemUseResult(7, 40, 0, kItem);
    ASSERT_EQ(start.size(), 20u);
    EXPECT_EQ(std::vector<uint8_t>(start.begin(), start.begin() + 4), (std::vector<uint8_t>{9, 0, 50, 8}));
    EXPECT_EQ(deliver(start, [&](CMessageReader& r) { return Player().S2CIBUseResult(r); }), 0);
    ASSERT_EQ(m_pDlg->IsPointReduction(), 1);
    // CON 7 -> 6 gives its point back; the world applies what the request says.
    Minus(1);
    Bridge();
    Confirm();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    std::vector<uint8_t> request{3, 0, 36, 4};
    for (uint8_t b : Sent().Sent()[0].payload) request.push_back(b);
    int16_t invested[5] = {4, 0, 7, 0, 0};
    uint16_t remain = 0;
    const std::vector<uint8_t> answer = testserver::SessionWorld::ReductionAnswer(7, request, invested, remain);
    EXPECT_EQ(std::vector<int16_t>(invested, invested + 5), (std::vector<int16_t>{4, 0, 6, 0, 0}));
    EXPECT_EQ(remain, 1);
    EXPECT_EQ(deliver(answer, [&](CMessageReader& r) { return Player().S2CSetConst(r); }), 0);
    EXPECT_EQ(m_pDlg->IsPointReduction(), 0);
    EXPECT_EQ(State()->m_wRemainPoint, 1);
}

TEST(CharStateSessionWorld, TheReductionAnswerTakesBackOnePointAtItsCost) {
    struct Case {
        const char* name;
        std::vector<uint16_t> wanted;  // const order
        uint16_t left;
        std::vector<int16_t> applied;
        uint16_t remain;
    };
    // Invested STR 11, CON 10, 2 points left: STR 11 -> 10 gives back 2, CON 10 -> 9 gives back 1.
    const Case cases[] = {
        {"STR", {10, 0, 10, 0, 0}, 4, {10, 0, 10, 0, 0}, 4},
        {"CON", {11, 0, 9, 0, 0}, 3, {11, 0, 9, 0, 0}, 3},
        {"a wrong refund", {11, 0, 9, 0, 0}, 4, {11, 0, 10, 0, 0}, 2},
        {"two points", {11, 0, 8, 0, 0}, 4, {11, 0, 10, 0, 0}, 2},
        {"two values", {10, 0, 9, 0, 0}, 5, {11, 0, 10, 0, 0}, 2},
        {"a raised value", {12, 0, 10, 0, 0}, 0, {11, 0, 10, 0, 0}, 2},
        {"nothing", {11, 0, 10, 0, 0}, 2, {11, 0, 10, 0, 0}, 2},
        {"below zero", {11, 65535, 10, 0, 0}, 3, {11, 0, 10, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t invested[5] = {11, 0, 10, 0, 0};
        uint16_t remain = 2;
        std::vector<uint8_t> request{3, 0, 36, 4, 27, 0};
        for (uint16_t v : c.wanted) {
            request.push_back(uint8_t(v));
            request.push_back(uint8_t(v >> 8));
        }
        request.push_back(uint8_t(c.left));
        request.push_back(0);
        const std::vector<uint8_t> answer = testserver::SessionWorld::ReductionAnswer(7, request, invested, remain);
        EXPECT_EQ(std::vector<int16_t>(invested, invested + 5), c.applied);
        EXPECT_EQ(remain, c.remain);
        EXPECT_EQ(answer, testserver::ProgressWorld::Points(7, invested, remain));
    }
    int16_t invested[5] = {};
    uint16_t remain = 5;
    EXPECT_TRUE(testserver::SessionWorld::ReductionAnswer(7, {3, 0, 36, 4, 27, 0, 1}, invested, remain).empty());
}

TEST_F(CharStateReductionTest, TheServersAnswerEndsTheReductionOnTheStatePage) {
    Invest(3, 0, 0, 0, 0, 0);
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(Result(40), 0);
    Minus(0);
    Bridge();
    Sent().Clear();
    m_pDlg->ShowConstResult();
    EXPECT_EQ(m_pDlg->IsPointReduction(), 0);
    EXPECT_FALSE(m_pDlg->IsHidden());
    EXPECT_EQ(m_pDlg->GetCurrentPage(), State());
    EXPECT_EQ(m_pDlg->m_apTab[0]->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(State()->m_anPending[0], 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 50, 8, {0, 0, 22, 41}}}));
}

// The plain window ends a running reduction when an element potential
// changes (its result reopens it on the state page); the extended window
// only refreshes its page: the reduction goes on and nothing is sent.
TEST_F(CharStateReductionTest, AnElementPotentialEndsTheReductionOnlyInThePlainWindow) {
    // The potential setters refresh the windows for the logged-in pawn only.
    Player().m_bMainPlayer = 1;
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "plain");
        Switches().Set(FO_ENABLEEXTNEWGAMEUI, extended ? 1 : 0);
        SCharStateLayout layout;
        layout.extended = extended;
        Invest(3, 0, 0, 0, 0, 0);
        KOrvanCharStateDlg* dlg = Open(layout);
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(KOrvanCharStateDlg::Find(), dlg);
        ASSERT_EQ(Result(40), 0);
        ASSERT_EQ(dlg->IsPointReduction(), 1);
        Bridge();
        Sent().Clear();
        ASSERT_EQ(Player().SetEleAtkPotentialLev(1, 2), 1);
        EXPECT_FALSE(dlg->IsHidden());
        EXPECT_EQ(dlg->GetCurrentPage(), dlg->GetPage(KOrvanCharStateDlg::ePage_State));
        EXPECT_EQ(dlg->IsPointReduction(), extended ? 1 : 0);
        const std::vector<SSentGameMessage> ended{{3, 50, 8, {0, 0, 22, 41}}};
        EXPECT_EQ(Sent().Sent(), extended ? std::vector<SSentGameMessage>{} : ended);
        UI().Manager()->DestroyKDialog(dlg);
    }
}

// ---- layouts ----

// An attribute label fits its width to its text and stands by its
// alignment: right-aligned labels end at their laid-out x, centred ones are
// centred on it; alignment 6 keeps the layout's place and width. Its tip
// index is the low byte of "ShowIndex".
TEST_F(CharStateDlgTest, AnAttributeLabelFitsItsTextAndStandsByItsAlignment) {
    struct Case {
        const char* align;  // the "HAlign" attribute, empty for none
        int32_t x, width;
    };
    const Case cases[] = {{"1", 72, 28}, {"4", 86, 28}, {"0", 100, 28}, {"", 100, 60}};
    HudTestRenderer renderer;  // 7 pixels a character: "ABCD" is 28 wide
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        std::string label = R"(<Child Kind="KSubAttribString" X="100" Y="5" Width="60" Height="14" Title="ABCD")";
        label += R"( ShowIndex="260")";
        if (*c.align) label += std::string(" HAlign=\"") + c.align + "\"";
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(
            UI().Manager(), R"(<Layout><Dialog Class="KTestDialog" Width="300" Height="100">)" + label +
                                "/></Dialog></Layout>");
        ASSERT_EQ(dialogs.size(), 1u);
        ASSERT_EQ(dialogs[0]->m_vecChild.Count(), 1);
        KWindowBase* child = dialogs[0]->m_vecChild[0];
        ASSERT_TRUE(child->IsKindOf(KRUNTIME_CLASS(KSubAttribString)));
        auto* attribute = static_cast<KSubAttribString*>(child);
        EXPECT_EQ(attribute->m_nX, c.x);
        EXPECT_EQ(attribute->m_nWidth, c.width);
        EXPECT_EQ(attribute->m_byTipIndex, 4);
        UI().Manager()->DestroyKDialog(dialogs[0]);
    }
}

// Hovering an attribute label asks its page for the tip of its index; the
// debug line "Debug: KSubAttribString ShowTip" (debug output on) tells only
// of a tip that could not be shown: the page answered but there is no tip
// window. A label without a tip (index 255) and a tip that is shown write
// nothing.
TEST_F(CharStateDlgTest, AnAttributeLabelWritesItsDebugLineOnlyWhenItsTipFails) {
    if (!CStringInfoManager::Exists()) Singletons().Fresh<CStringInfoManager>();
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(m_pDlg->RefreshSwitchPage(1), 0);
    KStatePage* page = State();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->m_apTipRange[4]->IsKindOf(KRUNTIME_CLASS(KSubAttribString)));
    auto* label = static_cast<KSubAttribString*>(page->m_apTipRange[4]);
    DebugLevel().Show(true);
    KWindowManager* windows = UI().Manager();
    windows->InitTip(WindowTestLayouts());
    if (!CTipManager::Exists()) Singletons().Fresh<CTipManager>();
    KDialogBase* const tipWindow = windows->m_pTip;
    ASSERT_NE(windows->GetTip(), nullptr);
    struct Case {
        const char* name;
        uint8_t index;
        bool tipWindow, line;
    };
    const Case cases[] = {
        {"no tip for the label", KSubAttribString::kNoTip, true, false},
        {"no tip for the label, no tip window", KSubAttribString::kNoTip, false, false},
        {"the page answers, no tip window", 4, false, true},
        {"the tip is shown", 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label->m_byTipIndex = c.index;
        windows->m_pTip = c.tipWindow ? tipWindow : nullptr;
        KLogCapture log;
        label->OnIntoWindow();
        EXPECT_EQ(log.Contains(u"ShowGameMessage Debug: KSubAttribString ShowTip"), c.line) << log.Dump();
        label->OnLeaveWindow();
    }
    windows->m_pTip = tipWindow;
}

TEST_F(CharStateDlgTest, ShortOrWrongLayoutsLogAndBindWhatTheyHave) {
    struct Case {
        const char* name;
        SCharStateLayout layout;
        const char16_t* logged;
        int32_t pages;
        bool closeBound;
    };
    SCharStateLayout shortLayout;
    shortLayout.dialogChildren = 8;
    SCharStateLayout wrongPage;
    wrongPage.pageClasses = {"KRolePage", "KStatePage", "KWindowBase", "KPropertyPageBase", "KPropertyPageBase",
                             "KPropertyPageBase"};
    SCharStateLayout shortState;
    shortState.stateChildren = 40;
    const Case cases[] = {
        {"eight children", shortLayout, u"the layout gives 8 of 15 children", 6, true},
        {"a window for a page", wrongPage, u"child 2 is not a KPropertyPageBase", 2, false},
        {"a short state page", shortState, u"KStatePage::InitWindow() the layout gives 40 of 66 children", 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        KOrvanCharStateDlg* dlg = Open(c.layout);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Dump();
        int32_t pages = 0;
        for (int32_t p = 0; p < 6; ++p) pages += dlg->GetPage(p) ? 1 : 0;
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(dlg->m_pCloseBtn != nullptr, c.closeBound);
        EXPECT_NO_THROW(dlg->ShowPointReductionUI());
        EXPECT_NO_THROW(dlg->OnCancel());
        EXPECT_NO_THROW(dlg->ShowWindow(eShow_Show, 0));
        for (int32_t t = 0; t < 6; ++t) EXPECT_NO_THROW(dlg->OnSwitchPage(t));
        if (State()) {
            EXPECT_NO_THROW(Plus(0));
            EXPECT_NO_THROW(Confirm());
        }
        UI().Manager()->DestroyKDialog(dlg);
    }
}

TEST_F(CharStateDlgTest, ACurrentPageWithoutATabLogsAndLeavesTheTabs) {
    ASSERT_NE(Open(), nullptr);
    m_pDlg->m_apTab[0] = nullptr;
    m_pDlg->m_apPage[0] = nullptr;
    m_pDlg->m_apTab[1]->SetButtonDefaultState(eButtonState_Disabled);
    KLogCapture log;
    EXPECT_NO_THROW(m_pDlg->RefreshSwitchBtnState());
    EXPECT_TRUE(log.Contains(u"the current page matches no tab"));
    EXPECT_EQ(m_pDlg->m_apTab[1]->m_nButtonState, eButtonState_Disabled);
}

TEST_F(CharStateDlgTest, AReductionWithoutAStatePageIsRefusedBeforeTheWindowChanges) {
    ASSERT_NE(Open(), nullptr);
    m_pDlg->ShowWindow(eShow_Show, 0);
    ASSERT_FALSE(m_pDlg->IsHidden());
    KPropertyPageBase* current = m_pDlg->GetCurrentPage();
    m_pDlg->m_apPage[1] = nullptr;
    KLogCapture log;
    EXPECT_NO_THROW(m_pDlg->ShowPointReductionUI());
    EXPECT_TRUE(log.Contains(u"ShowPointReductionUI() the layout has no state page")) << log.Dump();
    EXPECT_FALSE(m_pDlg->IsHidden()) << "the refused reduction leaves the window shown";
    EXPECT_EQ(m_pDlg->GetCurrentPage(), current);
    EXPECT_EQ(m_pDlg->m_apTab[0]->m_nButtonState, eButtonState_Pressed);
}

TEST_F(CharStateDlgTest, TheExtendedFormBindsSevenPagesAndIsTheOneFound) {
    Switches().Set(FO_ENABLEEXTNEWGAMEUI, 1);
    SCharStateLayout layout;
    layout.extended = true;
    KLogCapture log;
    ASSERT_NE(Open(layout), nullptr);
    EXPECT_FALSE(log.Contains(u"children")) << log.Dump();
    EXPECT_EQ(m_pDlg->GetDialogKind(), 286);
    EXPECT_EQ(KOrvanCharStateDlg::Find(), m_pDlg);
    ASSERT_NE(m_pDlg->GetPage(6), nullptr);
    EXPECT_EQ(m_pDlg->OnSwitchPage(6), 0);
    EXPECT_EQ(m_pDlg->GetCurrentPage(), m_pDlg->GetPage(6));
    EXPECT_NE(m_pDlg->m_pSideWindow, nullptr);
    // The side window counts as inside the dialog.
    EXPECT_EQ(m_pDlg->MouseCursorInWindow(0, 0, m_pDlg->m_nX + 450, m_pDlg->m_nY + 50), 1);
}

}  // namespace

// ---- the session world's answer ----

namespace {

TEST(CharStateSessionWorld, ThePointsAnswerAppliesOnlyWhatAddsUp) {
    struct Case {
        const char* name;
        std::vector<uint16_t> wanted;  // const order
        uint16_t left;
        std::vector<int16_t> applied;
        uint16_t remain;
    };
    // Invested STR 9, CON 10, 10 points left: STR 9 -> 10 costs 1, CON 10 -> 11 costs 2.
    const Case cases[] = {
        {"both", {10, 0, 11, 0, 0}, 7, {10, 0, 11, 0, 0}, 7},
        {"points that do not add up", {10, 0, 11, 0, 0}, 8, {9, 0, 10, 0, 0}, 10},
        {"a lowered value", {8, 0, 10, 0, 0}, 10, {9, 0, 10, 0, 0}, 10},
        {"more than is left", {19, 0, 10, 0, 0}, 0, {9, 0, 10, 0, 0}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t invested[5] = {9, 0, 10, 0, 0};
        uint16_t remain = 10;
        std::vector<uint8_t> request{3, 0, 36, 4, 2, 0};
        for (uint16_t v : c.wanted) {
            request.push_back(uint8_t(v));
            request.push_back(uint8_t(v >> 8));
        }
        request.push_back(uint8_t(c.left));
        request.push_back(0);
        const std::vector<uint8_t> answer = testserver::SessionWorld::PointsAnswer(7, request, invested, remain);
        EXPECT_EQ(std::vector<int16_t>(invested, invested + 5), c.applied);
        EXPECT_EQ(remain, c.remain);
        EXPECT_EQ(answer, testserver::ProgressWorld::Points(7, invested, remain));
    }
    int16_t invested[5] = {};
    uint16_t remain = 5;
    EXPECT_TRUE(testserver::SessionWorld::PointsAnswer(7, {3, 0, 36, 4, 2, 0, 1}, invested, remain).empty());
}

}  // namespace

namespace {

TEST(BattleEntries, SortByTheFirstWordKeepingTiesInArrivalOrder) {
    // Key (u16 at 0), arrival number at byte 2.
    const std::vector<std::pair<uint16_t, uint8_t>> in = {{300, 0}, {5, 1}, {300, 2}, {0x0102, 3}, {5, 4}, {300, 5}};
    std::vector<std::array<uint8_t, 100>> entries;
    for (const auto& [key, arrival] : in) {
        std::array<uint8_t, 100> e{};
        e[0] = uint8_t(key);
        e[1] = uint8_t(key >> 8);
        e[2] = arrival;
        entries.push_back(e);
    }
    SortBattleEntries(entries);
    std::vector<uint8_t> order;
    for (const auto& e : entries) order.push_back(e[2]);
    EXPECT_EQ(order, (std::vector<uint8_t>{1, 4, 3, 0, 2, 5}));
}

// A fault in a refused slot's log line or in a window the tip range asks
// leaves the role page's operation in the exception history on its way out.
TEST_F(CharStateDlgTest, AThrowingRolePageOperationIsRecordedInTheExceptionHistory) {
    ASSERT_NE(Open(), nullptr);
    KPropertyPageBase* base = m_pDlg->GetPage(0);
    ASSERT_TRUE(base && base->IsKindOf(KRUNTIME_CLASS(KRolePage)));
    auto* page = static_cast<KRolePage*>(base);
    struct SThrowingWindow : KWindowBase {
        using KWindowBase::MouseCursorInWindow;
        int MouseCursorInWindow(int32_t, int32_t, int32_t, int32_t) override { throw u"hit test failed"; }
    };
    SThrowingWindow own;
    KWindowBase* const owns[] = {&own};
    KWindowBase* const turns[2] = {nullptr, nullptr};
    const KRolePage::STipRange range{{}, {}, owns, turns, nullptr};
    uint8_t slot = 0;
    ExpectEachOperationRecorded({
        {u"KRolePage::OnUsingEquip4Show",
         [&] {
             KThrowingLog fault(u"shown slot");
             page->OnUsingEquip4Show(99);
         }},
        {u"KRolePage::ShowTipInRange", [&] { KRolePage::ShowTipInRange(page, KPoint{}, KPoint{}, range, slot); }},
    });
}

// The role page draws its own picture at its rectangle; the state page lays
// its picture over its parent's area (the window's rectangle, from the
// window's place), below the tabs and caption that the window draws after
// its pages. Both into the cache only.
TEST_F(CharStateDlgTest, TheStateAndRolePagesDrawTheirOwnPictureAtTheirRectangle) {
    ASSERT_NE(Open(), nullptr);
    KStatePage* state = State();
    KRolePage* role = m_pDlg->GetRolePage();
    ASSERT_NE(state, nullptr);
    ASSERT_NE(role, nullptr);
    ASSERT_TRUE(GiveBackPicture(state, u"PAGE.STATE"));
    ASSERT_TRUE(GiveBackPicture(role, u"PAGE.ROLE"));
    const KPoint origin{40, 60};
    for (KWindowBase* page : {static_cast<KWindowBase*>(state), static_cast<KWindowBase*>(role)}) {
        const bool isState = page == state;
        SCOPED_TRACE(isState ? "state page" : "role page");
        page->m_nX = 7;
        page->m_nY = 9;
        page->ShowWindow(eShow_Show, 0);
        HudTestRenderer renderer;
        page->RenderWindow(origin, 1);
        const char16_t* name = isState ? u"PAGE.STATE" : u"PAGE.ROLE";
        const int32_t left = isState ? 40 : 47, top = isState ? 60 : 69;
        const int32_t width = isState ? m_pDlg->m_nWidth : page->m_nWidth;
        const int32_t height = isState ? m_pDlg->m_nHeight : page->m_nHeight;
        if (isState) ASSERT_NE(width, page->m_nWidth) << "the window is wider than its pages";
        EXPECT_TRUE(DrewTileAt(renderer, name, left, top));
        const STileExtent extent = TileExtent(renderer, name);
        EXPECT_DOUBLE_EQ(extent.right, double(left + width));
        EXPECT_DOUBLE_EQ(extent.bottom, double(top + height));
        renderer.ClearCalls();
        page->RenderWindow(origin, 0);
        EXPECT_TRUE(TilePlaces(renderer, name).empty()) << "drawn into the cache only";
    }
}

TEST_F(CharStateDlgTest, GaugeBarsAreDrawnInTheirColoursAtTheirShareOf162) {
    ASSERT_NE(Open(), nullptr);
    m_pDlg->RefreshSwitchPage(1);
    KStatePage* page = State();
    ASSERT_NE(page, nullptr);
    HudTestRenderer renderer;
    for (KWindowBase* bar : page->m_apGaugeBar) {
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->IsHidden()) << "the page draws its bars";
        static_cast<KPictureBase*>(bar)->SetPic(KBasicString(u"NCOMPO.GAUGE"));
    }
    const struct {
        int32_t current[4], maximum[4];
        int32_t width[4];
        std::vector<uint32_t> drawn;  // A8R8G8B8 of the bars drawn, in gauge order
    } cases[] = {
        {{50, 30, 0, 9}, {100, 30, 10, 3}, {81, 162, 0, 162}, {0xFFFF3737u, 0xFF1A44FFu, 0xFF42D1FEu}},
        {{1, -5, 7, 0}, {0, 10, 14, 0}, {162, 0, 81, 0}, {0xFFFF3737u, 0xFF8E31FEu}},
        // Experience figures far past what a 32-bit product of 162 holds.
        {{50, 30, 1000000000, 2147483647},
         {100, 30, 2000000000, 2147483647},
         {81, 162, 81, 162},
         {0xFFFF3737u, 0xFF1A44FFu, 0xFF8E31FEu, 0xFF42D1FEu}},
    };
    for (const auto& c : cases) {
        for (int g = 0; g < 4; ++g) {
            page->m_anGauge[g] = c.current[g];
            page->m_anGauge[4 + g] = c.maximum[g];
        }
        renderer.ClearCalls();
        page->RenderWindow(KPoint{0, 0}, 1);
        std::vector<uint32_t> drawn;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"NCOMPO.GAUGE" && (drawn.empty() || drawn.back() != uint32_t(call.args[9])))
                drawn.push_back(uint32_t(call.args[9]));
        EXPECT_EQ(drawn, c.drawn);
        for (int g = 0; g < 4; ++g) EXPECT_EQ(page->m_apGaugeBar[g]->m_nWidth, c.width[g]) << g;
    }
    // A page drawn at half alpha: its gauge texts take the alpha, the bars
    // keep their own opaque colours.
    page->m_byAlphaMode = 2;
    page->m_byAlphaLevel = 128;
    page->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(page->GetAlphaLevel(0), 128);
    page->m_anGauge[0] = 50;
    page->m_anGauge[4] = 100;
    renderer.ClearCalls();
    page->RenderWindow(KPoint{0, 0}, 1);
    bool barDrawn = false;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"NCOMPO.GAUGE") {
            barDrawn = true;
            EXPECT_EQ(uint32_t(call.args[9]) >> 24, 0xFFu);
        }
    EXPECT_TRUE(barDrawn);
    bool textDrawn = false;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text == std::u16string(page->m_astrGauge[0].View())) {
            textDrawn = true;
            EXPECT_EQ(uint32_t(call.args[2]) >> 24, 128u);
        }
    EXPECT_TRUE(textDrawn);
}

// The state page's texts in its cache pass: the potential levels, the HP
// and MP counts, the attribute lines (cost at the range's right edge, value
// at the region's column) and the other lines right-aligned at their
// range's right edge with their suffix after them.
TEST_F(CharStateDlgTest, TheStatePagesTextsStandAtTheirColumnsAndRanges) {
    ASSERT_NE(Open(), nullptr);
    m_pDlg->RefreshSwitchPage(1);
    KStatePage* page = State();
    ASSERT_NE(page, nullptr);
    Player().m_byHPPotentialLev = 3;
    Player().m_byMPPotentialLev = 4;
    Player().m_byGeneralPotentialLev = 5;
    const int32_t savedRegion = KSystemConfig::Instance()->m_nRegionNo;
    struct Case {
        int32_t region, levelRight, attributeX;
    };
    const Case cases[] = {{0, 158, 45}, {3, 180, 45}, {6, 180, 88}};
    constexpr int32_t kChar = 7;  // the test renderer's 14-point character
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        KSystemConfig::Instance()->m_nRegionNo = c.region;
        page->m_astrGauge[0] = KBasicString(u"77");
        page->m_astrGauge[4] = KBasicString(u"900");
        page->m_astrCost[0] = KBasicString(u"6");
        page->m_aShown[1].text = KBasicString(u"L1");
        page->m_aShown[6].text = KBasicString(u"L6");
        page->m_aShown[16].text = KBasicString(u"L16");
        page->m_aShown[17].text = KBasicString(u"L17");
        HudTestRenderer renderer;
        const KPoint origin{30, 50};
        page->RenderWindow(origin, 1);
        const int32_t x0 = origin.x + page->m_nX, y0 = origin.y + page->m_nY;
        // Where a text was drawn at a row, or (-1, -1).
        auto at = [&](std::u16string_view text, int32_t y) {
            for (const auto& call : renderer.Calls("DrawText"))
                if (call.text == text && int32_t(call.args[1]) == y) return KPoint{int32_t(call.args[0]), y};
            return KPoint{-1, -1};
        };
        auto colourOf = [&](std::u16string_view text, int32_t y) {
            for (const auto& call : renderer.Calls("DrawText"))
                if (call.text == text && int32_t(call.args[1]) == y) return uint32_t(call.args[2]);
            return 0u;
        };
        EXPECT_EQ(at(u"3", y0 + 116).x, x0 + c.levelRight - kChar);
        EXPECT_EQ(at(u"4", y0 + 136).x, x0 + c.levelRight - kChar);
        EXPECT_EQ(at(u"5", y0 + 156).x, x0 + c.levelRight - kChar);
        EXPECT_EQ(colourOf(u"5", y0 + 156), 0xFF90EE8Cu) << "light green";
        EXPECT_EQ(at(u"77", y0 + 9).x, x0 + 88);
        EXPECT_EQ(at(u"/", y0 + 9).x, x0 + 132);
        EXPECT_EQ(at(u"900", y0 + 9).x, x0 + 180 - 3 * kChar);
        auto rangeRight = [&](int32_t line) {
            const KWindowBase* range = page->m_apTipRange[4 + line];
            return KPoint{x0 + range->m_nX + range->m_nWidth, y0 + range->m_nY};
        };
        const KPoint first = rangeRight(1);
        EXPECT_EQ(at(u"6", first.y).x, first.x - kChar) << "the cost";
        EXPECT_EQ(at(u"L1", first.y).x, x0 + c.attributeX);
        const KPoint sixth = rangeRight(6);
        EXPECT_EQ(at(u"L6", sixth.y).x, sixth.x - 2 * kChar);
        for (const auto& [line, suffix] : {std::pair{16, u"%"}, std::pair{17, u"/"}}) {
            SCOPED_TRACE(line);
            const KPoint right = rangeRight(line);
            const std::u16string text = line == 16 ? u"L16" : u"L17";
            EXPECT_EQ(at(text, right.y).x, right.x - 3 * kChar);
            EXPECT_EQ(at(suffix, right.y).x, right.x);
            EXPECT_EQ(colourOf(suffix, right.y), 0xFFFFFFFFu);
        }
    }
    KSystemConfig::Instance()->m_nRegionNo = savedRegion;
}

}  // namespace
