// The tutorial's function bar, help frame, item mall, shortcut bar and icon
// slot: children by switch, fixed texts, lesson-enabled buttons, the page
// order read from an Interface.ini fixture, drags per lesson, the step-10
// keys, skill uses handed to the skill window and the icon's cool-down
// states under an injected frame time.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTextTablesTestSupport.h"
#include "QuietLessonActions.h"
#include "KLogCapture.h"
#include "TutorialFormsTestSupport.h"
#include "TipDumpTestSupport.h"
#include "ValueScope.h"
#include "base/StringInfoManager.h"
#include "files/KSystemConfig.h"
#include "base/SysFunctionManager.h"
#include "input/InputManager.h"
#include "options/KInterfaceConfig.h"
#include "skills/PlayerShortcut.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"
#include "tutorial/KOrvanTutorialFunctionDlg.h"
#include "tutorial/KOrvanTutorialHelpDlg.h"
#include "tutorial/KOrvanTutorialIBShopDlg.h"
#include "tutorial/KOrvanTutorialShortcutDlg.h"
#include "tutorial/KOrvanTutorialShortcutPage.h"
#include "tutorial/KTutorialAcceleratePicture.h"
#include "tutorial/TutorialPlayerShortcut.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KSpellTileFun.h"

namespace {

// The skill window stands in by kind and records its commands.
class KTutorialSkillKindDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KTutorialSkillKindDlg)
public:
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return 260; }
    int OnCommand(uint32_t command, intptr_t param) override {
        s_vecCommands.push_back({command, uint32_t(param)});
        return 1;
    }
    static inline std::vector<std::pair<uint32_t, uint32_t>> s_vecCommands;
};
IMPLEMENT_KRUNTIME_CLASS(KTutorialSkillKindDlg, KDialogBase, 0)

std::string FunctionBarLayout(int32_t children) {
    std::string out = R"(<Layout><Dialog Class="KOrvanTutorialFunctionDlg" X="312" Y="728" Width="400" Height="40">)";
    for (int32_t i = 0; i < children; ++i) {
        if (i < children - 8)
            out += "<Child Kind=\"KButton\" X=\"" + std::to_string(10 + 20 * i) + "\" Y=\"4\" Width=\"18\" Height=\"18\"/>";
        else if (i == children - 1)  // the network light: a strip of 21-wide frames
            out += R"(<Child Kind="KLabel" X="0" Y="20" Width="21" Height="16" CutPicSet="TEST.NETLIGHT" CutPicX="0" CutPicY="0" CutPicWidth="21" CutPicHeight="16"/>)";
        else
            out += R"(<Child Kind="KLabel" X="0" Y="20" Width="60" Height="16"/>)";
    }
    return out + "</Dialog></Layout>";
}

std::string TutorialBarLayout() {
    std::string text = R"(<Layout><Dialog Class="KOrvanTutorialShortcutDlg" X="292" Y="508" Width="440" Height="216">)";
    for (int32_t b = 0; b < 5; ++b)
        text += "<Child Kind=\"KButton\" X=\"" + std::to_string(392 + 9 * b) + "\" Y=\"190\" Width=\"8\" Height=\"16\"/>";
    for (int32_t bar = 0; bar < 6; ++bar) {
        text += "<Child Kind=\"KOrvanTutorialShortcutPage\" X=\"12\" Y=\"" + std::to_string(36 * (5 - bar)) +
                "\" Width=\"376\" Height=\"36\">";
        for (int32_t c = 0; c < 15; ++c) {
            if (c < 2)
                text += "<Child Kind=\"KButton\" X=\"0\" Y=\"" + std::to_string(2 + 16 * c) + "\" Width=\"12\" Height=\"16\"/>";
            else if (c < 12)
                text += "<Child Kind=\"KTutorialAcceleratePicture\" X=\"" + std::to_string(14 + 32 * (c - 2)) +
                        "\" Y=\"2\" Width=\"32\" Height=\"32\" Hidden=\"1\"/>";
            else if (c == 12)
                text += R"(<Child Kind="KLabel" X="338" Y="10" Width="16" Height="16"/>)";
            else
                text += R"(<Child Kind="KSimplePicture" X="358" Y="0" Width="18" Height="36"/>)";
        }
        text += "</Child>";
    }
    return text + "</Dialog></Layout>";
}

class TutorialBarsFormTest : public TutorialFormsTestBase {
protected:
    TutorialBarsFormTest() {
        m_pConfig = Singletons().Fresh<KInterfaceConfig>();
        m_Cursor.emplace(CInputManager::Instance()->m_ptCursor, SClientPoint{-1, -1});
        KTutorialSkillKindDlg::s_vecCommands.clear();
        // The lessons' own rows would clear the bar on entry: these tests set lessons by hand.
        m_pManager->SetLessonActions(QuietLessonActions());
    }
    void Setting(const char16_t* key, const char16_t* value) {
        m_pConfig->SetVarValue(KBasicString(u"SHORTCUTSAVE"), KBasicString(key), KBasicString(value));
    }
    KOrvanTutorialShortcutDlg* LoadBar() {
        auto* bar = Load<KOrvanTutorialShortcutDlg>(TutorialBarLayout());
        if (bar) bar->ShowWindow(eShow_Display, 0);
        return bar;
    }
    KOrvanTutorialShortcutPage* Widget(KOrvanTutorialShortcutDlg* bar, int32_t w) {
        return dynamic_cast<KOrvanTutorialShortcutPage*>(bar->GetPageWidget(w));
    }
    CPlayerShortcut& Links() { return *m_Player.GetPlayerShortcut(); }
    std::string Link(int32_t page, int32_t icon) {
        // A removed link keeps its id; it links nothing.
        const SShortcutData& e = Links().Entry(page * 10 + icon);
        return e.byType == 0 ? "0:0" : std::to_string(e.byType) + ":" + std::to_string(e.unID);
    }

    KInterfaceConfig* m_pConfig = nullptr;
    std::optional<ValueScope<SClientPoint>> m_Cursor;
};

TEST_F(TutorialBarsFormTest, TheFunctionBarBindsItsChildrenByTheSwitchAndShowsFixedTexts) {
    struct Case {
        int32_t petGuild, children;
    };
    for (const Case c : {Case{0, 18}, Case{1, 20}}) {
        SCOPED_TRACE(c.children);
        Switches().Set(FO_ENABLEPETGUILDFUNCBTN, c.petGuild);
        auto* bar = Load<KOrvanTutorialFunctionDlg>(FunctionBarLayout(c.children));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->m_pRandomMissionBtn, bar->m_vecChild[0]);
        EXPECT_EQ(bar->m_pSkillBtn, bar->m_vecChild[3]);
        EXPECT_EQ(bar->m_pPetBtn, c.petGuild ? bar->m_vecChild[4] : nullptr);
        EXPECT_EQ(bar->m_pSocialBtn, bar->m_vecChild[c.petGuild ? 6 : 4]);
        EXPECT_EQ(bar->m_pZuStoreBtn, bar->m_vecChild[c.children - 9]);
        EXPECT_EQ(bar->m_pLatencyIcon, bar->m_vecChild[c.children - 1]);
        // The light starts on its first frame, at x 128, and keeps its frame's width.
        ASSERT_NE(bar->m_pLatencyIcon->m_pSpellTile, nullptr);
        EXPECT_EQ(bar->m_pLatencyIcon->m_pSpellTile->CutPicX(-1.0f), 128.0f);
        EXPECT_EQ(bar->m_pLatencyIcon->m_pSpellTile->CutPicWidth(-1.0f), 21.0f);
        EXPECT_EQ(bar->m_pHidePlayerBtn, nullptr);
        EXPECT_EQ(bar->m_pGoldLabel->GetStaticText(0).View(), u"10000");
        EXPECT_EQ(bar->m_pSilverLabel->GetStaticText(0).View(), u"0");
        EXPECT_EQ(bar->m_pMissionLabel->GetStaticText(0).View(), u"2/20");
        EXPECT_EQ(bar->m_pBackpackLabel->GetStaticText(0).View(), u"8/80");
        bar->UpdateItemNum(5);
        bar->UpdateItemNum(-1);
        EXPECT_EQ(bar->m_pBackpackLabel->GetStaticText(0).View(), u"5/80");
        // Disabling leaves the random mission alone; enabling restores.
        bar->EnalbedDialogFunction(0);
        for (KWindowBase* b : {bar->m_pCharacterBtn, bar->m_pItemBtn, bar->m_pSocialBtn, bar->m_pSystemBtn})
            EXPECT_EQ(static_cast<KButtonBase*>(b)->m_nButtonState, 2);
        if (c.petGuild) EXPECT_EQ(static_cast<KButtonBase*>(bar->m_pGuildBtn)->m_nButtonState, 2);
        EXPECT_EQ(static_cast<KButtonBase*>(bar->m_pRandomMissionBtn)->m_nButtonState, 0);
        bar->EnalbedDialogFunction(1);
        EXPECT_EQ(static_cast<KButtonBase*>(bar->m_pItemBtn)->m_nButtonState, 0);
        // A click on the character-state button opens nothing; commands are dropped.
        bar->m_pCharacterBtn->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
        EXPECT_EQ(bar->OnCommand(0x70001, 0), 0);
        // Tips: none for the experience bar's place or sub-ids 30 and 31.
        KFormattedTextData* tip = nullptr;
        int32_t mode = 0, direction = 0;
        EXPECT_EQ(bar->QueryTipData(bar->m_pSystemBtn, &tip, &mode, &direction, -1), 0);
        EXPECT_EQ(bar->QueryTipData(bar, &tip, &mode, &direction, 30), 1);
        EXPECT_EQ(bar->QueryTipData(bar, &tip, &mode, &direction, 21), 0);
        UI().Manager()->DestroyKDialog(bar);
    }
    // A short layout leaves the later roles empty.
    auto* shortBar = Load<KOrvanTutorialFunctionDlg>(FunctionBarLayout(3));
    ASSERT_NE(shortBar, nullptr);
    EXPECT_EQ(shortBar->m_pSkillBtn, nullptr);
    shortBar->EnalbedDialogFunction(0);
    shortBar->UpdateItemNum(8);
    EXPECT_EQ(Sent().Sent().size(), 0u);
}

TEST_F(TutorialBarsFormTest, TheHelpFrameIsEmptyAndTheMallsResumeSendsNothing) {
    auto* help = Load<KOrvanTutorialHelpDlg>(
        R"(<Layout><Dialog Class="KOrvanTutorialHelpDlg" X="0" Y="0" Width="300" Height="300"><Child Kind="KButton" X="0" Y="0" Width="10" Height="10"/></Dialog></Layout>)");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetDialogKind(), 2055);
    EXPECT_EQ(help->m_pTree, nullptr);
    help->ShowExposition(3);
    EXPECT_EQ(help->GotoHelpTag(KBasicString(u"a"), u'|'), -1);
    help->SetPictureMode(1);
    help->RenderWindow(KPoint{0, 0}, 0);

    std::string mall = R"(<Layout><Dialog Class="KOrvanTutorialIBShopDlg" X="0" Y="0" Width="800" Height="600">)";
    for (int32_t i = 0; i < 10; ++i) mall += R"(<Child Kind="KButton" X="0" Y="0" Width="10" Height="10"/>)";
    auto* shop = Load<KOrvanTutorialIBShopDlg>(mall + "</Dialog></Layout>");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetDialogKind(), 768);
    EXPECT_EQ(shop->m_pResumeBtn, shop->m_vecChild[3]);
    EXPECT_EQ(shop->m_pMustBuyPic, shop->m_vecChild[9]);
    EXPECT_EQ(shop->m_pSpellTile->AccessCutPic()->m_strPicName.View(), u"NEWBORN.SHOPMALL");
    Sent().Clear();
    shop->m_pResumeBtn->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    EXPECT_EQ(Sent().Sent().size(), 0u);
}

TEST_F(TutorialBarsFormTest, PageOrderIsReadButNotUsedAndEveryPageButtonIsDisabled) {
    struct Case {
        const char16_t* order;  // PAGE0INDEX.. value, or null for none
        const char16_t* shown;  // NUMBEROFSHOWPAGE, or null
        std::vector<int32_t> visible;
    };
    const Case cases[] = {{nullptr, nullptr, {0}},
                          {u"3", u"3", {0, 5, 4}},
                          {u"5", u"6", {0, 5, 4, 3, 2, 1}},
                          {u"1", u"1", {0}}};
    for (const Case& c : cases) {
        m_pConfig = Singletons().Fresh<KInterfaceConfig>();
        if (c.order)
            for (int32_t n = 0; n < 6; ++n) {
                const std::u16string key = u"PAGE" + std::u16string(1, char16_t(u'0' + n)) + u"INDEX";
                Setting(key.c_str(), c.order);
            }
        if (c.shown) Setting(u"NUMBEROFSHOWPAGE", c.shown);
        auto* bar = LoadBar();
        ASSERT_NE(bar, nullptr);
        std::vector<int32_t> visible;
        for (int32_t w = 0; w < 6; ++w) {
            EXPECT_EQ(bar->GetPageWidget(w)->GetPageIndex(), w);
            if (!bar->GetPageWidget(w)->IsHidden()) visible.push_back(w);
        }
        std::vector<int32_t> expected = c.visible;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(visible, expected);
        for (int32_t b = 0; b < 5; ++b) EXPECT_EQ(bar->GetButton(b)->m_nButtonState, 2) << b;
        UI().Manager()->DestroyKDialog(bar);
    }
    // Nothing is written back, not even by a page button a lesson enabled.
    m_pConfig = Singletons().Fresh<KInterfaceConfig>();
    auto* bar = LoadBar();
    bar->OnShowAllPageCallBack();
    bar->OnShowDelPageCallBack();
    KBasicString value;
    EXPECT_NE(m_pConfig->GetVarValue(KBasicString(u"SHORTCUTSAVE"), KBasicString(u"PAGE0INDEX"), value), KCONFIG_FOUND);
    EXPECT_NE(m_pConfig->GetVarValue(KBasicString(u"SHORTCUTSAVE"), KBasicString(u"NUMBEROFSHOWPAGE"), value),
              KCONFIG_FOUND);
    // Add scans from the far end, remove from the near end.
    EXPECT_TRUE(bar->GetPageWidget(1)->IsHidden());
    EXPECT_FALSE(bar->GetPageWidget(5)->IsHidden());
}

TEST_F(TutorialBarsFormTest, DropsAddAndSwapAtOnceAndLessonsSixAndNineKeepTheirLinks) {
    auto* bar = LoadBar();
    ASSERT_NE(bar, nullptr);
    KOrvanTutorialShortcutPage* first = Widget(bar, 0);
    SDragData skill;
    skill.m_wDragType = 3;
    skill.m_dwItemId = 300;
    skill.m_wSlotIndex = 4;
    skill.m_pSourceWindow = bar;  // any window outside the bar's pages
    CursorOn(first->GetShortcutPic(3));
    EXPECT_EQ(first->OnDrop(&skill), 1);
    EXPECT_EQ(Link(0, 3), "3:300");
    EXPECT_EQ(m_pManager->m_nLastSetShortcutIcon, 3);
    // A drag between icons swaps.
    ASSERT_EQ(first->AskDragData(3, new (&skill) SDragData), 1);
    CursorOn(first->GetShortcutPic(7));
    EXPECT_EQ(first->OnDrop(&skill), 1);
    EXPECT_EQ(Link(0, 7), "3:300");
    EXPECT_EQ(Link(0, 3), "0:0");
    // Lesson 6: every drop links page 0 icon 0, and no link leaves the bar.
    m_pManager->GotoLesson(4);
    SDragData other;
    other.m_wDragType = 3;
    other.m_dwItemId = 301;
    other.m_pSourceWindow = bar;
    CursorOn(first->GetShortcutPic(3));
    EXPECT_EQ(first->OnDrop(&other), 1);
    EXPECT_EQ(Link(0, 0), "3:301");
    EXPECT_EQ(Link(0, 3), "0:0");
    EXPECT_EQ(m_pManager->m_nLastSetShortcutIcon, 3);
    SDragData out;
    EXPECT_EQ(first->AskDragData(0, &out), 0);
    // Lesson 9: a link dropped off the bar stays.
    m_pManager->GotoLesson(7);
    ASSERT_EQ(first->AskDragData(7, &out), 1);
    UI().Cursor(5, 5);
    first->OnDropped(&out, KPoint{5, 5}, 0, 0);
    EXPECT_EQ(Link(0, 7), "3:300");
    // Outside both, it goes.
    m_pManager->GotoLesson(0);
    first->OnDropped(&out, KPoint{5, 5}, 0, 0);
    EXPECT_EQ(Link(0, 7), "0:0");
    // Refused kinds and a battle message.
    for (uint16_t type : {uint16_t(7), uint16_t(14), uint16_t(22), uint16_t(40)}) {
        SDragData d;
        d.m_wDragType = type;
        EXPECT_EQ(first->AskDragDock(&d, nullptr), 0) << type;
    }
    EXPECT_EQ(Sent().Sent().size(), 0u);
}

// A potion dragged out of the tutorial backpack is a PackItem drag: the
// bar takes it and links it with the backpack slot as the link's byte, and
// the lesson hears of the placed link.
TEST_F(TutorialBarsFormTest, ABackpackItemDraggedOntoTheBarIsLinkedAsAPackItem) {
    auto* pack = Load<KOrvanTutorialBackpackMainDlg>(TutorialBackpackLayout());
    ASSERT_NE(pack, nullptr);
    Item(16, 300, 1, 20);
    ASSERT_EQ(Pack().PutItem(2, 16, 3), 0);
    pack->ShowWindow(eShow_Display, 0);
    pack->UpdateBackPackBtn();
    SDragData potion;
    ASSERT_EQ(pack->AskDragData(2, &potion), 1);
    auto* bar = LoadBar();
    ASSERT_NE(bar, nullptr);
    KOrvanTutorialShortcutPage* first = Widget(bar, 0);
    CursorOn(first->GetShortcutPic(4));
    KPoint dock{};
    EXPECT_EQ(first->AskDragDock(&potion, &dock), 1);
    EXPECT_EQ(first->OnDrop(&potion), 1);
    EXPECT_EQ(Link(0, 4), "1:16");
    EXPECT_EQ(Links().Entry(4).byIndex, 2);
    EXPECT_EQ(m_pManager->m_nLastSetShortcutIcon, 4);
    // A backpack reference another window holds (its shortcut mark) stays refused.
    SDragData reference = potion;
    reference.m_byShortcut = 1;
    reference.m_pSourceWindow = pack;
    CursorOn(first->GetShortcutPic(5));
    EXPECT_EQ(first->AskDragDock(&reference, &dock), 0);
    EXPECT_EQ(first->OnDrop(&reference), 0);
    EXPECT_EQ(Link(0, 5), "0:0");
    EXPECT_EQ(Sent().Sent().size(), 0u);
}

TEST_F(TutorialBarsFormTest, SkillsGoToTheSkillWindowAndStepTenKeysUseTheLessonItem) {
    auto* skills = Load<KTutorialSkillKindDlg>(
        R"(<Layout><Dialog Class="KTutorialSkillKindDlg" X="0" Y="0" Width="10" Height="10"></Dialog></Layout>)");
    ASSERT_NE(skills, nullptr);
    auto* pack = Load<KOrvanTutorialBackpackMainDlg>(TutorialBackpackLayout());
    ASSERT_NE(pack, nullptr);
    Item(16, 300, 1, 20);
    auto* bar = LoadBar();
    KOrvanTutorialShortcutPage* first = Widget(bar, 0);
    Links().AddLinkData(0, 0, 3, 59392, 1);
    Links().AddLinkData(0, 1, 1, 16, 0);
    // Outside step 10 a key on the skill reaches the skill window, twice.
    first->OnFnCallBackCommon(128, 0);
    first->OnFnCallBackCommon(128, 0);
    const std::pair<uint32_t, uint32_t> use{0x80001u, (59392u << 16) | 1u};
    EXPECT_EQ(KTutorialSkillKindDlg::s_vecCommands, (std::vector<std::pair<uint32_t, uint32_t>>{use, use}));
    // An item on the bar stays inert.
    KTutorialSkillKindDlg::s_vecCommands.clear();
    Pack().PutItem(0, 16, 2);
    first->OnFnCallBackCommon(128, 1);
    EXPECT_TRUE(KTutorialSkillKindDlg::s_vecCommands.empty());
    EXPECT_EQ(Slot(0), "16x2");
    // A skill link above 65535 names no skill: nothing reaches the skill
    // window (its low 16 bits would name skill 59392).
    Links().AddLinkData(0, 2, 3, 0x10000u + 59392u, 1);
    first->OnFnCallBackCommon(128, 2);
    EXPECT_TRUE(KTutorialSkillKindDlg::s_vecCommands.empty());
    // Step 10 sub-step 1 of a lesson: the key uses backpack slot 0 while icon 0 holds a link.
    Place(3, 10, 1);
    first->OnFnCallBackCommon(128, 5);
    EXPECT_EQ(Slot(0), "16x1");
    Place(3, 10, 4);
    Pack().PutItem(20, 16, 1);
    first->OnFnCallBackCommon(1, 5);
    EXPECT_EQ(Slot(20), "0x0");
    // Icon numbers past the bar: a debug line and nothing.
    EXPECT_EQ(first->OnFnCallBackCommon(128, 10), 0);
}

// A click on a bar's icon (the left button let go over it) takes the road
// of the icon's key after the click's command: at step 10 of a lesson the
// lesson's item is used from the backpack (slot 0 at sub-step 1, slot 20 at
// sub-step 4), as the practice asks; elsewhere a backpack link stays inert.
TEST_F(TutorialBarsFormTest, AClickOnAnIconAtStepTenUsesTheLessonItem) {
    auto* pack = Load<KOrvanTutorialBackpackMainDlg>(TutorialBackpackLayout());
    ASSERT_NE(pack, nullptr);
    Item(16, 300, 1, 20);
    auto* bar = LoadBar();
    ASSERT_NE(bar, nullptr);
    KAcceleratePicture* icon = Widget(bar, 0)->GetShortcutPic(0);
    ASSERT_NE(icon, nullptr);
    ValueScope<uint8_t> input(CInputManager::Instance()->m_byInputState, uint8_t(0));
    ASSERT_EQ(Pack().PutItem(0, 16, 2), 0);
    ASSERT_EQ(Pack().PutItem(20, 16, 1), 0);
    Links().AddLinkData(0, 0, 1, 16, 0);
    const KPoint origin{0, 0}, cursor{310, 512};
    Place(3, 9, 1);
    icon->OnLButtonUp(origin, cursor);
    EXPECT_EQ(Slot(0), "16x2");
    Place(3, 10, 1);
    icon->OnLButtonUp(origin, cursor);
    EXPECT_EQ(Slot(0), "16x1");
    Place(3, 10, 4);
    icon->OnLButtonUp(origin, cursor);
    EXPECT_EQ(Slot(20), "0x0");
    EXPECT_EQ(Sent().Sent().size(), 0u);
}

TEST_F(TutorialBarsFormTest, LessonNineLeavesTheRacesFirstSkillAndClearingEmptiesTheBar) {
    auto* bar = LoadBar();
    ASSERT_NE(bar, nullptr);
    const uint32_t skills[] = {2048, 2053, 59392, 38912, 2136};
    for (uint8_t type = 0; type < 12; ++type) {
        m_Player.SetCharacterType(type);
        Links().AddLinkData(3, 4, 3, 1, 1);
        bar->UpdateTutorialData_Lesson9();
        int32_t links = 0;
        for (int32_t s = 0; s < 60; ++s) links += Links().Entry(s).byType ? 1 : 0;
        EXPECT_EQ(links, type >> 1 <= 4 ? 1 : 0) << int(type);
        if (type >> 1 <= 4) EXPECT_EQ(Link(0, 0), "3:" + std::to_string(skills[type >> 1]));
    }
    bar->ClearTutorialData();
    EXPECT_EQ(Link(0, 0), "0:0");
    // Without a tutorial player nothing is taken.
    m_pManager->SetPlayer(nullptr);
    SDragData d;
    d.m_wDragType = 3;
    EXPECT_EQ(Widget(bar, 0)->OnDrop(&d), 0);
    KFormattedTextData* tip = nullptr;
    int32_t mode = 0, direction = 0;
    EXPECT_EQ(Widget(bar, 0)->QueryTipData(nullptr, &tip, &mode, &direction, 3), 1);
}

// The tutorial shortcut set's refresh of a slot shows on the slot's icon
// of the bar: a backpack link's show kind (greyed once its item is gone
// from the backpack) and, for a stacking item, the backpack's total count.
TEST_F(TutorialBarsFormTest, ARefreshedBackpackLinkShowsItsStateOnTheBarsIcon) {
    auto* bar = LoadBar();
    ASSERT_NE(bar, nullptr);
    KOrvanShortcutPage* widget = bar->GetUIShortcutPage(0);
    ASSERT_NE(widget, nullptr);
    KAcceleratePicture* icon = widget->GetShortcutPic(3);
    ASSERT_NE(icon, nullptr);
    constexpr uint32_t kItem = 500;
    Item(kItem, 200, 0, 20);  // a stacking item
    ASSERT_EQ(Pack().PutItem(4, kItem, 5), 0);
    ASSERT_EQ(Pack().PutItem(9, kItem, 3), 0);
    CTutorialPlayerShortcut shortcuts;
    shortcuts.m_arrShortcut[3].byType = CPlayerShortcut::kPlaceBackpack;
    shortcuts.m_arrShortcut[3].unID = kItem;
    shortcuts.m_arrShortcut[3].byIndex = 4;
    icon->SetEquipPicShowType(3);
    shortcuts.RefreshShortcutState(0, 3);
    EXPECT_EQ(icon->m_nEquipPicShowType, 0);
    EXPECT_EQ(icon->m_wShowCount, 8) << "the backpack's total of the item";
    Pack().RemoveItem(4);
    Pack().RemoveItem(9);
    shortcuts.RefreshShortcutState(0, 3);
    EXPECT_EQ(icon->m_nEquipPicShowType, 3) << "the item is gone: greyed";
    EXPECT_EQ(icon->m_wShowCount, 0);
}

TEST_F(TutorialBarsFormTest, TheIconAnimatesTheTutorialPlayersCoolDownByTheFrameTime) {
    auto* icon = static_cast<KTutorialAcceleratePicture*>(KObject::CreateObject(u"KTutorialAcceleratePicture"));
    ASSERT_NE(icon, nullptr);
    icon->m_nDialogKind = 527;
    icon->m_wDragType = 3;
    icon->m_nCoolDownId = 200;
    EXPECT_EQ(icon->QueryOwner(), &m_Player);
    Links().SetAccelCountDown(200, 2.0f, 1);
    struct Step {
        double advance, dt;
        uint8_t state;
        float alpha;
    };
    const Step steps[] = {{0.0, 0.0, 2, 0.0f},   {1.0, 0.1, 2, 127.5f}, {1.5, 0.1, 3, 127.5f},
                          {0.0, 0.1, 4, 0.0f},   {0.0, 0.6, 4, 0.0f},   {0.0, 0.6, 5, 0.0f},
                          {0.0, 0.1, 0, 0.0f}};
    for (const Step& s : steps) {
        Links().UpdateCountDown(s.advance);
        icon->TickWindow(nullptr, s.dt);
        EXPECT_EQ(icon->m_byCoolDownState, s.state) << s.advance << " " << s.dt;
        EXPECT_FLOAT_EQ(icon->m_fCoolDownAlpha, s.alpha);
    }
    // Owners by kind.
    struct Kind {
        int32_t kind;
        bool owned;
    };
    for (const Kind k : {Kind{258, true}, Kind{260, true}, Kind{775, true}, Kind{779, true}, Kind{780, false},
                         Kind{259, false}, Kind{1040, false}}) {
        icon->m_nDialogKind = k.kind;
        EXPECT_EQ(icon->QueryOwner() != nullptr, k.owned) << k.kind;
    }
    m_pManager->SetPlayer(nullptr);
    icon->m_nDialogKind = 527;
    EXPECT_EQ(icon->QueryOwner(), nullptr);
    icon->TickWindow(nullptr, 0.1);
    icon->Destroy();
}

// Where each drawing of the bar lands: -1 before any cache, 1 inside the
// cache (between its render target and the restore), 2 after it.
std::vector<int32_t> DrawnWhere(const EngineTestRenderer& renderer, const std::string& name,
                                const std::u16string& text) {
    std::vector<int32_t> out;
    int32_t where = -1;
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls) {
        if (call.name == "SetRenderTarget") where = 1;
        else if (call.name == "RestoreRenderTarget") where = 2;
        else if (call.name == name && call.text == text) out.push_back(where);
    }
    return out;
}

TEST_F(TutorialBarsFormTest, TheStaticPartGoesIntoTheCacheAndTheLessonOverlayIsDrawnLiveOnceAFrame) {
    EngineTestRenderer renderer;
    auto* bar = LoadBar();
    ASSERT_NE(bar, nullptr);
    m_pManager->SetRenderPic(KBasicString(u"TEST.LESSONPIC"), 10.0f, 20.0f, 64.0f, 32.0f, 0.0f, 0.0f, -1.0f, -1.0f,
                             0.0f, 0.0f);
    m_pManager->m_bPicOn = 1;
    struct Frame {
        const char* what;
        bool linkChanged;
        std::vector<int32_t> number, overlay;
    };
    const Frame frames[] = {
        {"first frame builds the cache", false, {1}, {2}},
        {"cached frame", false, {}, {-1}},
        {"a changed link rebuilds the cache", true, {1}, {2}},
        {"cached again", false, {}, {-1}},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        if (f.linkChanged) bar->RefreshShortcutPic();
        renderer.ClearCalls();
        bar->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(DrawnWhere(renderer, "DrawText", u"1"), f.number);
        EXPECT_EQ(DrawnWhere(renderer, "DrawTileName", u"TEST.LESSONPIC"), f.overlay);
    }
}

TEST_F(TutorialBarsFormTest, APageDrawsItsStaticOrItsLivePartByPassAndCache) {
    EngineTestRenderer renderer;
    auto* bar = LoadBar();
    ASSERT_NE(bar, nullptr);
    m_pManager->SetRenderPic(KBasicString(u"TEST.LESSONPIC"), 10.0f, 20.0f, 64.0f, 32.0f, 0.0f, 0.0f, -1.0f, -1.0f,
                             0.0f, 0.0f);
    m_pManager->m_bPicOn = 1;
    KOrvanTutorialShortcutPage* page = Widget(bar, 0);
    ASSERT_NE(page, nullptr);
    struct Case {
        int32_t mode, cached;
        size_t numbers, overlays;
    };
    // The cache pass and a page outside a cache draw the number and no
    // overlay; the live pass of a cached page the overlay and no number.
    for (const Case c : {Case{1, 0, 1, 0}, Case{1, 1, 1, 0}, Case{0, 0, 1, 0}, Case{0, 1, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.cached);
        page->m_bCached = c.cached;
        renderer.ClearCalls();
        page->RenderWindow(KPoint{0, 0}, c.mode);
        EXPECT_EQ(DrawnWhere(renderer, "DrawText", u"1").size(), c.numbers);
        EXPECT_EQ(DrawnWhere(renderer, "DrawTileName", u"TEST.LESSONPIC").size(), c.overlays);
    }
    // Only the main bar carries the overlay.
    for (int32_t w = 1; w < 6; ++w) {
        KOrvanTutorialShortcutPage* other = Widget(bar, w);
        ASSERT_NE(other, nullptr);
        other->m_bHidden = 0;
        other->m_bCached = 1;
        renderer.ClearCalls();
        other->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_TRUE(DrawnWhere(renderer, "DrawTileName", u"TEST.LESSONPIC").empty()) << w;
    }
}

class TutorialBarTipTest : public TutorialBarsFormTest {
protected:
    TutorialBarTipTest() : m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        Region().Set(0);
        const std::vector<std::pair<int, std::string>> texts = {
            {14159, "Backpack slot %d"}, {14160, "Level %d"}, {14161, "Emotion %d"},
            {14162, "Action %d"},        {14164, "Macro one"}, {14167, "Macro %d"},
            {50205, "Worn out"}};
        std::string base, home;
        for (const auto& [id, text] : texts) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n" + base);
        m_Tables.Set(GameTextTables::kHome, "1\tone\n" + home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    }
    ~TutorialBarTipTest() noexcept override {}
    std::string Tip(KOrvanTutorialShortcutPage* page, int32_t icon) {
        KFormattedTextData* data = nullptr;
        int32_t mode = 0, direction = 0;
        if (page->QueryTipData(nullptr, &data, &mode, &direction, icon) != 0 || !data) return "(none)";
        return TipDump::Dump(*data);
    }

    ValueScope<int32_t> m_Language;
    ScratchGameTree m_Tree{"tutorialbartips"};
    GameTextTables m_Tables;
};

TEST_F(TutorialBarTipTest, DebugOutputAddsAGreyLineWithTheLinksIdToEachTip) {
    auto* bar = LoadBar();
    ASSERT_NE(bar, nullptr);
    KOrvanTutorialShortcutPage* page = Widget(bar, 0);
    ASSERT_NE(page, nullptr);
    Item(16, 200, 10);
    struct Case {
        const char* what;
        uint8_t type;
        uint32_t id;
        const char* debugLine;  // nullptr: no tip at all
    };
    const Case cases[] = {
        {"backpack item", 1, 16, "T \"Backpack slot 16\""},
        {"emotion", 5, 3, "T \"Emotion 3\""},
        {"action", 6, 4, "T \"Action 4\""},
        {"macro", 15, 0, "T \"Macro 0\""},
        {"macro past 9: no tip", 15, 12, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Links().AddLinkData(0, 2, c.type, c.id, 0);
        for (const int32_t level : {kDebugMessageLevelOff, kDebugMessageLevelOn}) {
            ValueScope<int32_t> debug(DebugMessageLevel, level);
            const std::string tip = Tip(page, 2);
            if (!c.debugLine) {
                EXPECT_EQ(tip, "(none)");
                continue;
            }
            const size_t at = tip.find(c.debugLine);
            if (level == kDebugMessageLevelOff) {
                EXPECT_EQ(at, std::string::npos) << tip;
                EXPECT_NE(tip, "(none)");
                continue;
            }
            ASSERT_NE(at, std::string::npos) << tip;
            EXPECT_NE(tip.find("c=0x8C8282FF", at), std::string::npos) << "grey:\n" << tip;
            EXPECT_EQ(tip.find("\nT ", at), std::string::npos) << "the debug line comes last:\n" << tip;
        }
    }
}

// An equipment link's tip is the piece the tutorial player wears in the
// link's slot; with nothing worn there the link gives no tip.
TEST_F(TutorialBarTipTest, AnEquipmentLinkShowsThePieceWornInItsSlot) {
    auto* bar = LoadBar();
    ASSERT_NE(bar, nullptr);
    KOrvanTutorialShortcutPage* page = Widget(bar, 0);
    ASSERT_NE(page, nullptr);
    Item(16, 1, 10);
    ASSERT_EQ(m_Player.CreateUnfixDBData_NonLogin(), 0);
    const int32_t position = CItemManager::TransEquipClassify2Index(1);
    Links().AddLinkData(0, 4, 2, 16, uint8_t(position));
    EXPECT_EQ(Tip(page, 4), "(none)") << "nothing is worn in the slot";
    CCompItemData worn;
    worn.SetItemID(16);
    worn.SetCount(1);
    ASSERT_EQ(m_Player.SetDollEquip(position, &worn, 0), 0);
    EXPECT_NE(Tip(page, 4), "(none)");
}

// A backpack link whose item has left the backpack shows the tip of the
// item alone, as a link: no durability line of an item nobody holds (its
// durability would read 0, "worn out").
TEST_F(TutorialBarTipTest, ABackpackLinkToAGoneItemShowsNoDurability) {
    auto* bar = LoadBar();
    ASSERT_NE(bar, nullptr);
    KOrvanTutorialShortcutPage* page = Widget(bar, 0);
    ASSERT_NE(page, nullptr);
    Item(16, 1, 10);
    Links().AddLinkData(0, 3, 1, 16, 0);
    const std::string tip = Tip(page, 3);
    EXPECT_NE(tip, "(none)");
    EXPECT_EQ(tip.find("Worn out"), std::string::npos) << tip;
}

}  // namespace
