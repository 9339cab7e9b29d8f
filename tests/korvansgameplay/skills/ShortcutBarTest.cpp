// The shortcut bar window and its bars: the arrangement read from and
// written to Interface.ini (with its fallbacks), paging walks, the half
// second between uses (pending use, Escape), the key commands, the windows
// a backpack or equipment link's use is handed to, drag and drop onto and
// off the bars, what a bar draws before its data is ready, and layouts
// short of children.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <string>
#include <vector>

#include "../hud/CharStateTestSupport.h"
#include "BackPictureTestSupport.h"
#include "ChatWindowLines.h"
#include "EngineTestRenderer.h"
#include "InputTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "NumberedStringTable.h"
#include "TipDumpTestSupport.h"
#include "ValueScope.h"
#include "base/StringInfoManager.h"
#include "base/SkillItemHooks.h"
#include "bridge/GameClientBridge.h"
#include "base/OrvansDialogKinds_Items_Backpack.h"
#include "base/SysFunctionManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/PlayerItemState.h"
#include "WindowTestSupport.h"
#include "files/KConfigTokenBase.h"
#include "input/InputManager.h"
#include "options/InputCommandTargets.h"
#include "options/KInterfaceConfig.h"
#include "pawn/KPlayerBase.h"
#include "skills/KOrvanShortcutDlg.h"
#include "skills/KOrvanShortcutPage.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KOrvanTipReferenceData.h"

namespace {

// The bar window's layout: the five buttons and `bars` bars of `barChildren`
// children each (bar b at y 36 * (5 - b), its icons 32 apart from x 14).
std::string ShortcutBarLayout(int32_t bars = 6, int32_t barChildren = KOrvanShortcutPage::kChildCount) {
    std::string text = R"(<Layout><Dialog Class="KOrvanShortcutDlg" X="292" Y="508" Width="440" Height="216">)";
    for (int32_t b = 0; b < 5; ++b)
        text += "<Child Kind=\"KButton\" X=\"" + std::to_string(392 + 9 * b) + "\" Y=\"190\" Width=\"8\" Height=\"16\"/>";
    for (int32_t bar = 0; bar < bars; ++bar) {
        text += "<Child Kind=\"KOrvanShortcutPage\" X=\"" + std::string(bar < 2 ? "12" : "0") + "\" Y=\"" +
                std::to_string(36 * (5 - bar)) + "\" Width=\"376\" Height=\"36\">";
        for (int32_t c = 0; c < barChildren; ++c) {
            if (c < 2)
                text += "<Child Kind=\"KButton\" X=\"0\" Y=\"" + std::to_string(2 + 16 * c) +
                        "\" Width=\"12\" Height=\"16\"/>";
            else if (c < 12)
                text += "<Child Kind=\"KAcceleratePicture\" X=\"" + std::to_string(14 + 32 * (c - 2)) +
                        "\" Y=\"2\" Width=\"32\" Height=\"32\" Hidden=\"1\"/>";
            else if (c == 12)
                text += "<Child Kind=\"KLabel\" X=\"338\" Y=\"10\" Width=\"16\" Height=\"16\"/>";
            else
                text += "<Child Kind=\"KSimplePicture\" X=\"358\" Y=\"0\" Width=\"18\" Height=\"36\"/>";
        }
        text += "</Child>";
    }
    return text + "</Dialog></Layout>";
}

class ShortcutBarPlayer : public KPlayerBase {
public:
    ShortcutBarPlayer() { m_bDestroyed = 0; }
    ~ShortcutBarPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class ShortcutBarTest : public GameTestFixture {
protected:
    ShortcutBarTest() {
        m_pConfig = Singletons().Fresh<KInterfaceConfig>();
        auto* skills = Singletons().Fresh<CSkillManager>();
        auto* skill = new SSkillAttr;
        skill->wSkillID = 300;
        skill->byLev = 4;
        skill->strIconName = KBasicString(u"SKILL.300");
        skills->m_mapSkill.InsertUnique((uint32_t(300) << 4) | 4, skill);
        m_Main.m_bMainPlayer = 1;
        UI().Layouts({{8, 32, 24, 24, 16, 12, 40, 8, 16, 0}});
        m_Cursor.emplace(CInputManager::Instance()->m_ptCursor, KPoint{-1, -1});
    }
    ~ShortcutBarTest() noexcept override {
        if (m_pDialog && UI().Manager()) UI().Manager()->DestroyKDialog(m_pDialog);
    }
    void Setting(const char16_t* key, const char16_t* value) {
        m_pConfig->SetVarValue(KBasicString(u"SHORTCUTSAVE"), KBasicString(key), KBasicString(value));
    }
    std::u16string Saved(const char16_t* key) {
        KBasicString value;
        if (m_pConfig->GetVarValue(KBasicString(u"SHORTCUTSAVE"), KBasicString(key), value) != KCONFIG_FOUND)
            return u"(none)";
        return std::u16string(value.c_str());
    }
    KOrvanShortcutDlg* Load(const std::string& layout = ShortcutBarLayout()) {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
        m_pDialog = made.size() == 1 ? dynamic_cast<KOrvanShortcutDlg*>(made[0]) : nullptr;
        if (m_pDialog) m_pDialog->ShowWindow(eShow_Display, 0);
        return m_pDialog;
    }
    // Widget w's page for every widget, and how many widgets are shown.
    std::vector<int32_t> Pages() {
        std::vector<int32_t> pages;
        for (int32_t w = 0; w < KOrvanShortcutDlg::kPageCount; ++w)
            pages.push_back(m_pDialog->GetPageWidget(w) ? m_pDialog->GetPageWidget(w)->GetPageIndex() : -9);
        return pages;
    }
    int32_t Shown() {
        int32_t n = 0;
        for (int32_t w = 0; w < KOrvanShortcutDlg::kPageCount; ++w)
            if (m_pDialog->GetPageWidget(w) && !m_pDialog->GetPageWidget(w)->IsHidden()) ++n;
        return n;
    }
    CPlayerShortcut& Set() { return *m_Main.GetPlayerShortcut(); }
    // A fresh item table holding item 1001 (class 3, icon "ICON.1001").
    CItemManager* FreshItemTableWithItem1001() {
        CItemManager* items = Singletons().Fresh<CItemManager>();
        items->m_arrpItemAttr.resize(2000);
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = 1001;
        attr->wClassify = 3;
        attr->strIconName = KBasicString(u"ICON.1001");
        items->m_arrpItemAttr[1001] = std::move(attr);
        return items;
    }
    size_t SkillUses() const { return size_t(m_Main.ItemState().m_vecItemSkillUse.Count()); }

    // On the input manager the window scope makes (UI()).
    std::optional<ValueScope<KPoint>> m_Cursor;
    KInterfaceConfig* m_pConfig = nullptr;
    ShortcutBarPlayer m_Main;
    MainPlayerScope m_MainScope{&m_Main};
    KOrvanShortcutDlg* m_pDialog = nullptr;
};

TEST_F(ShortcutBarTest, ArrangementFromTheSettingsWithItsFallbacks) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char16_t*, const char16_t*>> settings;
        std::vector<int32_t> pages;
        int32_t shown;
        bool logged;  // the show count was out of range
    };
    const Case cases[] = {
        {"no section", {}, {0, 1, 2, 3, 4, 5}, 1, false},
        {"saved order",
         {{u"PAGE0INDEX", u"3"}, {u"PAGE1INDEX", u"0"}, {u"PAGE2INDEX", u"5"}, {u"PAGE3INDEX", u"1"},
          {u"PAGE4INDEX", u"2"}, {u"PAGE5INDEX", u"4"}, {u"NUMBEROFSHOWPAGE", u"2"}},
         {3, 0, 5, 1, 2, 4}, 2, false},
        {"duplicate page", {{u"PAGE0INDEX", u"2"}, {u"PAGE1INDEX", u"2"}}, {0, 1, 2, 3, 4, 5}, 1, false},
        {"page out of range", {{u"PAGE0INDEX", u"6"}}, {0, 1, 2, 3, 4, 5}, 1, false},
        {"page not a number", {{u"PAGE0INDEX", u"x1"}}, {0, 1, 2, 3, 4, 5}, 1, false},
        {"all six shown", {{u"NUMBEROFSHOWPAGE", u"6"}}, {0, 1, 2, 3, 4, 5}, 6, false},
        {"show count below 0", {{u"NUMBEROFSHOWPAGE", u"-3"}}, {0, 1, 2, 3, 4, 5}, 1, true},
        {"show count above 6", {{u"NUMBEROFSHOWPAGE", u"9"}}, {0, 1, 2, 3, 4, 5}, 6, true},
        {"show count 0", {{u"NUMBEROFSHOWPAGE", u"0"}}, {0, 1, 2, 3, 4, 5}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pConfig = Singletons().Fresh<KInterfaceConfig>();
        for (const auto& [key, value] : c.settings) Setting(key, value);
        KLogCapture log;
        ASSERT_NE(Load(), nullptr);
        EXPECT_EQ(Pages(), c.pages);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(log.Contains(u"NUMBEROFSHOWPAGE"), c.logged);
        UI().Manager()->DestroyKDialog(m_pDialog);
        m_pDialog = nullptr;
    }
}

TEST_F(ShortcutBarTest, ButtonsFollowTheShownBarsAndEveryChangeIsSaved) {
    ASSERT_NE(Load(), nullptr);
    auto state = [&](int32_t b) { return m_pDialog->GetButton(b)->m_nButtonState; };
    EXPECT_EQ(state(KOrvanShortcutDlg::kButtonShowOne), eButtonState_Disabled);
    EXPECT_EQ(state(KOrvanShortcutDlg::kButtonDel), eButtonState_Disabled);
    EXPECT_EQ(state(KOrvanShortcutDlg::kButtonAdd), eButtonState_Normal);
    for (int32_t n = 2; n <= 6; ++n) {
        m_pDialog->OnShowAddPageCallBack();
        EXPECT_EQ(Shown(), n);
        EXPECT_EQ(Saved(u"NUMBEROFSHOWPAGE"), std::u16string(1, char16_t(u'0' + n)));
    }
    EXPECT_EQ(state(KOrvanShortcutDlg::kButtonAdd), eButtonState_Disabled);
    EXPECT_EQ(state(KOrvanShortcutDlg::kButtonShowAll), eButtonState_Disabled);
    EXPECT_EQ(state(KOrvanShortcutDlg::kButtonDel), eButtonState_Normal);
    m_pDialog->OnShowDelPageCallBack();
    EXPECT_EQ(Shown(), 5);
    EXPECT_TRUE(m_pDialog->GetPageWidget(5)->IsHidden());
    m_pDialog->OnShowOnePageCallBack();
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Saved(u"NUMBEROFSHOWPAGE"), u"1");
    // A page change is kept too: "FUNCTION_PAGE3" while widget 2 shows page 2.
    m_pDialog->GotoPage(2);
    EXPECT_EQ(Pages(), (std::vector<int32_t>{2, 1, 0, 3, 4, 5}));
    EXPECT_EQ(Saved(u"PAGE0INDEX"), u"2");
    EXPECT_EQ(Saved(u"PAGE2INDEX"), u"0");
    // Kept across a restart of the window.
    UI().Manager()->DestroyKDialog(m_pDialog);
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(Pages(), (std::vector<int32_t>{2, 1, 0, 3, 4, 5}));
    EXPECT_EQ(Shown(), 1);
    // The widget 0 is the main bar: it does not move.
    EXPECT_FALSE(m_pDialog->GetPageWidget(0)->IsMovable());
    EXPECT_TRUE(m_pDialog->GetPageWidget(1)->IsMovable());
}

TEST_F(ShortcutBarTest, PagingWalksToTheNextHiddenBarsPage) {
    struct Case {
        const char* name;
        int32_t shown;  // widgets 0 .. shown-1 are shown
        int32_t direction;  // +1 page up, -1 page down
        std::vector<int32_t> pages;
    };
    const Case cases[] = {
        {"up, pages 1 and 2 shown", 3, 1, {3, 1, 2, 0, 4, 5}},
        {"down wraps to 5", 1, -1, {5, 1, 2, 3, 4, 0}},
        {"up, only the main bar", 1, 1, {1, 0, 2, 3, 4, 5}},
        {"up, every page shown: trades with the next", 6, 1, {1, 0, 2, 3, 4, 5}},
        {"down, every page shown: trades with the previous", 6, -1, {5, 1, 2, 3, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pConfig = Singletons().Fresh<KInterfaceConfig>();
        Setting(u"NUMBEROFSHOWPAGE", std::u16string(1, char16_t(u'0' + c.shown)).c_str());
        ASSERT_NE(Load(), nullptr);
        if (c.direction > 0) m_pDialog->OnPageUpCallBack();
        else m_pDialog->OnPageDnCallBack();
        EXPECT_EQ(Pages(), c.pages);
        EXPECT_EQ(Saved(u"PAGE0INDEX"), std::u16string(1, char16_t(u'0' + c.pages[0])));
        UI().Manager()->DestroyKDialog(m_pDialog);
        m_pDialog = nullptr;
    }
}

TEST_F(ShortcutBarTest, UsesArePacedHalfASecondApartAndEscapeDropsThePendingOne) {
    ASSERT_NE(Load(), nullptr);
    Set().AddLinkData(0, 0, CPlayerShortcut::kTypeSkill, 300, 4);
    struct Step {
        double tick;     // ticked first
        bool press;      // then F1
        bool escape;     // then Escape
        size_t uses;     // skill uses so far
        bool pending;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"two presses within half a second",
         {{0.0, true, false, 1, false}, {0.2, true, false, 1, true}, {0.2, false, false, 1, true},
          {0.1, false, false, 2, false}, {0.6, false, false, 2, false}}},
        {"Escape before the half second",
         {{0.0, true, false, 1, false}, {0.1, true, true, 1, false}, {0.5, false, false, 1, false}}},
        {"a press past the half second goes at once",
         {{0.0, true, false, 1, false}, {0.5, true, false, 2, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Main.ItemState().m_vecItemSkillUse.Resize(0);
        m_pDialog->CancelPendingUse();
        m_pDialog->TickWindow(nullptr, 1.0);
        int32_t n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(n++);
            m_pDialog->TickWindow(nullptr, s.tick);
            if (s.press) EXPECT_TRUE(KInputCommandTargets::Get()->ShortcutUseIcon(0, 1));
            if (s.escape) m_pDialog->CancelPendingUse();
            EXPECT_EQ(SkillUses(), s.uses);
            EXPECT_EQ(m_pDialog->GetPendingUse().bPending != 0, s.pending);
        }
    }
    // The use is the link's skill at its level.
    ASSERT_GE(m_Main.ItemState().m_vecItemSkillUse.Count(), 1);
    EXPECT_EQ(m_Main.ItemState().m_vecItemSkillUse[0].wSkillID, 300);
    EXPECT_EQ(m_Main.ItemState().m_vecItemSkillUse[0].byLevel, 4);
}

TEST_F(ShortcutBarTest, TheBarsTickLeavesTheCoolDownsToThePlayer) {
    // The player's own tick runs the timers; the bar's tick, shown or
    // hidden, must neither advance them a second time nor freeze them.
    ASSERT_NE(Load(), nullptr);
    ASSERT_EQ(Set().SetAccelCountDown(900, 1.0f, 1), 0);
    m_pDialog->TickWindow(nullptr, 2.0);
    SAccelCountDown timer;
    ASSERT_EQ(Set().GetCoolDownData(900, timer), CPlayerShortcut::kTimerFound);
    EXPECT_EQ(timer.fElapsed, 0.0f);
    Set().Tick(0.4);
    ASSERT_EQ(Set().GetCoolDownData(900, timer), CPlayerShortcut::kTimerFound);
    EXPECT_FLOAT_EQ(timer.fElapsed, 0.4f);
}

TEST_F(ShortcutBarTest, TheBarAndItsIconsStandStillWhileHiddenOrPaused) {
    // An icon's shine after a cool-down runs on the bar's tick: it goes on
    // only while the bar is shown and its player is not paused.
    struct Case {
        const char* name;
        bool hidden;
        bool paused;
        float shine;  // the icon's shine time after a tick of 0.25 s
    };
    const Case cases[] = {
        {"shown, player running", false, false, 0.25f},
        {"bar hidden", true, false, 0.0f},
        {"player paused", false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Load(), nullptr);
        KAcceleratePicture* icon = m_pDialog->GetShortcutIcon(0, 0);
        ASSERT_NE(icon, nullptr);
        icon->m_wDragType = 3;
        icon->m_byCoolDownState = KAcceleratePicture::eCD_Shining;
        icon->m_fShineTime = 0.0f;
        m_pDialog->ShowWindow(c.hidden ? eShow_Hide : eShow_Display, 0);
        m_Main.m_bPause = c.paused ? 1 : 0;
        m_pDialog->TickWindow(nullptr, 0.25);
        EXPECT_FLOAT_EQ(icon->m_fShineTime, c.shine);
        m_Main.m_bPause = 0;
        UI().Manager()->DestroyKDialog(m_pDialog);
        m_pDialog = nullptr;
    }
}

TEST_F(ShortcutBarTest, KeysOnEmptySlotsAndWithoutAPlayerDoNothing) {
    ASSERT_NE(Load(), nullptr);
    EXPECT_TRUE(KInputCommandTargets::Get()->ShortcutUseIcon(0, 2));
    EXPECT_EQ(SkillUses(), 0u);
    Set().AddLinkData(0, 1, CPlayerShortcut::kTypeSkill, 300, 4);
    Setting(u"PAGE3INDEX", u"x");
    {
        MainPlayerScope nobody(nullptr);
        KInputCommandTargets::Get()->ShortcutUseIcon(0, 2);
        m_pDialog->OnShowAllPageCallBack();
        m_pDialog->OnPageUpCallBack();
        m_pDialog->OnPageDnCallBack();
    }
    EXPECT_EQ(SkillUses(), 0u);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Saved(u"PAGE3INDEX"), u"x") << "paging without a player saves nothing";
    // The second row of keys uses widget 1's page (page 1 here).
    Set().AddLinkData(1, 9, CPlayerShortcut::kTypeSkill, 300, 4);
    EXPECT_TRUE(KInputCommandTargets::Get()->ShortcutUseIcon(1, 10));
    EXPECT_EQ(SkillUses(), 1u);
    // A skill link whose id (as the server sent it) is above 65535 names no
    // skill: its key uses nothing, not skill 300 that the id's low 16 bits name.
    Set().AddLinkData(1, 8, CPlayerShortcut::kTypeSkill, 0x10000u + 300u, 4);
    m_pDialog->TickWindow(nullptr, 1.0);
    EXPECT_TRUE(KInputCommandTargets::Get()->ShortcutUseIcon(1, 9));
    EXPECT_EQ(SkillUses(), 1u);
    // The named key callbacks: Ctrl F10 is widget 1's tenth slot; a state
    // other than the key press uses nothing.
    m_pDialog->TickWindow(nullptr, 1.0);
    EXPECT_EQ(m_pDialog->OnCtrlF10CallBack(0, 0, 1), 1);
    EXPECT_EQ(SkillUses(), 1u);
    EXPECT_EQ(m_pDialog->OnCtrlF10CallBack(0, 0, KOrvanShortcutPage::kKeyPressed), 1);
    EXPECT_EQ(SkillUses(), 2u);
    EXPECT_EQ(m_pDialog->OnF10CallBack(0, 0, KOrvanShortcutPage::kKeyPressed), 1) << "widget 0's slot 9 is empty";
    EXPECT_EQ(SkillUses(), 2u);
}

TEST_F(ShortcutBarTest, ASkillUseWithoutTheTreeWindowGoesTheTreesWay) {
    // No skill tree window: the bar hands the skill to the player as the
    // tree would: past the skill's limit check, with no item slot (-1, a
    // 255 on the wire), never as the use of an item in backpack slot 0.
    ASSERT_NE(Load(), nullptr);
    auto* limited = new SSkillAttr;
    limited->wSkillID = 301;
    limited->byLev = 1;
    limited->wCostFlag = 0x20;     // restricted by the fight state:
    limited->byRestrictKind = 1;   // only while fighting
    CSkillManager::Instance()->m_mapSkill.InsertUnique((uint32_t(301) << 4) | 1, limited);
    Set().AddLinkData(0, 0, CPlayerShortcut::kTypeSkill, 300, 4);
    Set().AddLinkData(0, 1, CPlayerShortcut::kTypeSkill, 301, 1);
    m_pDialog->TickWindow(nullptr, 1.0);
    EXPECT_TRUE(KInputCommandTargets::Get()->ShortcutUseIcon(0, 1));
    ASSERT_EQ(SkillUses(), 1u);
    EXPECT_EQ(m_Main.ItemState().m_vecItemSkillUse[0].wSkillID, 300);
    EXPECT_EQ(m_Main.ItemState().m_vecItemSkillUse[0].nSlot, -1);
    m_pDialog->TickWindow(nullptr, 1.0);
    EXPECT_TRUE(KInputCommandTargets::Get()->ShortcutUseIcon(0, 2));
    EXPECT_EQ(SkillUses(), 1u);
}

TEST_F(ShortcutBarTest, DropsAddSwapOrAreRefusedAndDraggingOffDeletes) {
    ASSERT_NE(Load(), nullptr);
    Set().m_bLoadedShortcut = 1;
    KOrvanShortcutPage* bar = m_pDialog->GetPageWidget(0);
    KAcceleratePicture* slot3 = bar->GetShortcutPic(3);
    ASSERT_NE(slot3, nullptr);
    const KPoint over3{slot3->GetWindowPos().x + 4, slot3->GetWindowPos().y + 4};
    CInputManager::Instance()->m_ptCursor = over3;
    KTestDialog* other = UI().Dialog(0x0230, 0, 0, 50, 50, 2);
    ASSERT_NE(other, nullptr);
    struct Case {
        const char* name;
        uint16_t type;
        uint8_t shortcutFlag;
        int32_t dock;
        int32_t drop;
        uint8_t linkType;  // slot 3's type after the drop
    };
    const Case cases[] = {
        {"a skill from another window", 3, 0, 1, 1, 3},
        {"a storage item", 7, 0, 0, 1, 3},
        {"a backpack link of another bar", 1, 1, 0, 0, 3},
        {"an unknown kind", 40, 0, 0, 1, 3},
    };
    Sent().Clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDragData drag;
        drag.m_wDragType = c.type;
        drag.m_dwItemId = 300;
        drag.m_wSlotIndex = 4;
        drag.m_byShortcut = c.shortcutFlag;
        drag.m_pSourceWindow = other;
        KPoint dock{};
        EXPECT_EQ(bar->AskDragDock(&drag, &dock), c.dock);
        if (c.dock) EXPECT_EQ(dock.x, slot3->GetWindowPos().x);
        if (c.type == 3 || c.shortcutFlag) EXPECT_EQ(bar->OnDrop(&drag), c.drop);
        EXPECT_EQ(Set().Entry(3).byType, c.linkType);
    }
    // The one drop taken sent the add: action 1, type 3, level 4, slot 3,
    // skill 300 (20 bytes after the header).
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 51);
    EXPECT_EQ(Sent().Sent()[0].payload.size(), 20u);
    EXPECT_EQ((std::vector<uint8_t>(Sent().Sent()[0].payload.begin() + 8, Sent().Sent()[0].payload.end())),
              (std::vector<uint8_t>{1, 3, 4, 3, 0, 0, 0, 0, 0x2C, 1, 0, 0}));
    // The link dragged from slot 3 and dropped on slot 5 of the same bar
    // swaps the two; dropped back on its own slot it stays.
    SDragData drag;
    ASSERT_EQ(bar->AskDragData(3, &drag), 1);
    EXPECT_EQ(drag.m_byShortcut, 1);
    EXPECT_EQ(bar->OnDrop(&drag), 1);
    EXPECT_EQ(Set().Entry(3).byType, 3);
    KAcceleratePicture* slot5 = bar->GetShortcutPic(5);
    CInputManager::Instance()->m_ptCursor = KPoint{slot5->GetWindowPos().x + 4, slot5->GetWindowPos().y + 4};
    EXPECT_EQ(bar->OnDrop(&drag), 1);
    EXPECT_EQ(Set().Entry(3).byType, 0);
    EXPECT_EQ(Set().Entry(5).byType, 3);
    // Off the bar into empty space: removed, unless LOCKSHORTCUT is on.
    ASSERT_EQ(bar->AskDragData(5, &drag), 1);
    CInputManager::Instance()->m_ptCursor = KPoint{5, 5};
    m_pConfig->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"LOCKSHORTCUT"), KBasicString(u"1"));
    bar->OnDropped(&drag, KPoint{5, 5}, 0, 0);
    EXPECT_EQ(Set().Entry(5).byType, 3);
    m_pConfig->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"LOCKSHORTCUT"), KBasicString(u"0"));
    bar->OnDropped(&drag, KPoint{5, 5}, 1, 0);  // another window took it
    EXPECT_EQ(Set().Entry(5).byType, 3);
    Sent().Clear();
    bar->OnDropped(&drag, KPoint{5, 5}, 0, 0);
    EXPECT_EQ(Set().Entry(5).byType, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload[8], 2);  // the delete
}

// An item dragged out of the backpack window (whose record names the kind
// in its source kind and leaves the drag type 0) docks on a bar, is linked
// there as a backpack item of its slot, and the add sent says so.
TEST_F(ShortcutBarTest, ABackpackItemDraggedOntoTheBarIsLinkedAsABackpackItem) {
    FreshItemTableWithItem1001();
    ASSERT_NE(Load(), nullptr);
    Set().m_bLoadedShortcut = 1;
    m_Main.GetItemAreaMain()->SetMaxArea(140);
    for (int32_t p = 0; p < 7; ++p) m_Main.GetItemAreaMain()->SetLoadedPageData(p);
    ASSERT_EQ(m_Main.GetItemAreaMain()->PutItem(6, 1001, 2), 0);
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), BackpackWindowLayout());
    ASSERT_EQ(made.size(), 1u);
    auto* backpack = dynamic_cast<KOrvanBackpackMainDlg*>(made[0]);
    ASSERT_NE(backpack, nullptr);
    UI().Manager()->ShowDialog(18, KOrvanBackpackMainDlg::kKind, 0);
    SDragData drag;
    ASSERT_EQ(backpack->AskDragData(6, &drag), 1);
    KOrvanShortcutPage* bar = m_pDialog->GetPageWidget(0);
    KAcceleratePicture* slot2 = bar->GetShortcutPic(2);
    ASSERT_NE(slot2, nullptr);
    CInputManager::Instance()->m_ptCursor = KPoint{slot2->GetWindowPos().x + 4, slot2->GetWindowPos().y + 4};
    Sent().Clear();
    KPoint dock{};
    DebugLevel().Show(true);
    {
        KLogCapture log;
        EXPECT_EQ(bar->AskDragDock(&drag, &dock), 1);
        EXPECT_FALSE(log.Contains(u"AskDragDock() m_wType")) << log.Dump();
    }
    DebugLevel().Show(false);
    EXPECT_EQ(dock.x, slot2->GetWindowPos().x);
    EXPECT_EQ(dock.y, slot2->GetWindowPos().y);
    EXPECT_EQ(bar->OnDrop(&drag), 1);
    EXPECT_EQ(Set().Entry(2).byType, CPlayerShortcut::kPlaceBackpack);
    EXPECT_EQ(Set().Entry(2).unID, 1001u);
    EXPECT_EQ(Set().Entry(2).byIndex, 6);
    // The add: action 1, type 1, the backpack slot 6, bar slot 2, item 1001.
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 51);
    EXPECT_EQ((std::vector<uint8_t>(Sent().Sent()[0].payload.begin() + 8, Sent().Sent()[0].payload.end())),
              (std::vector<uint8_t>{1, 1, 6, 2, 0, 0, 0, 0, 0xE9, 3, 0, 0}));
    UI().Manager()->DestroyKDialog(backpack);
}

// A worn piece dragged out of the role page (whose record names it in its
// source kind) is linked as an equipped item of its doll position from the
// extended character window; the plain character window's drags are
// refused at the drop.
TEST_F(ShortcutBarTest, AWornPieceDraggedOntoTheBarIsLinkedAsAnEquippedItem) {
    CItemManager* items = FreshItemTableWithItem1001();
    items->m_arrpEquipmentAttr.resize(2000);
    items->m_arrpEquipmentAttr[1001] = std::make_unique<SEQUIPMENTATTR>();
    ASSERT_NE(Load(), nullptr);
    Set().m_bLoadedShortcut = 1;
    ASSERT_EQ(m_Main.CreateUnfixDBData_NonLogin(), 0);
    CCompItemData worn;
    worn.SetItemID(1001);
    worn.SetCount(1);
    ASSERT_EQ(m_Main.SetDollEquip(6, &worn, 0), 0);  // the weapon: shown slot 9
    KOrvanShortcutPage* bar = m_pDialog->GetPageWidget(0);
    struct Case {
        const char* name;
        bool extended;
        int32_t drop;
        uint8_t linkType;
    };
    const Case cases[] = {
        {"the extended character window", true, 1, CPlayerShortcut::kPlaceEquipment},
        {"the character window", false, 0, 0},
    };
    int32_t icon = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCharStateLayout layout;
        layout.extended = c.extended;
        layout.pageInner = {RolePageChildren()};
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), CharStateLayout(layout));
        ASSERT_EQ(made.size(), 1u);
        auto* window = dynamic_cast<KOrvanCharStateDlg*>(made[0]);
        ASSERT_NE(window, nullptr);
        window->ShowWindow(eShow_Show, 0);
        KPropertyPageBase* page = window->GetPage(KOrvanCharStateDlg::ePage_Role);
        ASSERT_NE(page, nullptr);
        SDragData drag;
        ASSERT_EQ(page->AskDragData(9, &drag), 1);
        KAcceleratePicture* slot = bar->GetShortcutPic(icon);
        CInputManager::Instance()->m_ptCursor = KPoint{slot->GetWindowPos().x + 4, slot->GetWindowPos().y + 4};
        Sent().Clear();
        KPoint dock{};
        EXPECT_EQ(bar->AskDragDock(&drag, &dock), 1);
        EXPECT_EQ(bar->OnDrop(&drag), c.drop);
        EXPECT_EQ(Set().Entry(icon).byType, c.linkType);
        if (c.drop) {
            EXPECT_EQ(Set().Entry(icon).unID, 1001u);
            EXPECT_EQ(Set().Entry(icon).byIndex, 6);
            // The add: action 1, type 2, doll position 6, bar slot, item 1001.
            ASSERT_EQ(Sent().Sent().size(), 1u);
            EXPECT_EQ((std::vector<uint8_t>(Sent().Sent()[0].payload.begin() + 8, Sent().Sent()[0].payload.end())),
                      (std::vector<uint8_t>{1, 2, 6, uint8_t(icon), 0, 0, 0, 0, 0xE9, 3, 0, 0}));
        } else {
            EXPECT_EQ(Sent().Sent().size(), 0u);
        }
        UI().Manager()->DestroyKDialog(window);
        ++icon;
    }
}

TEST_F(ShortcutBarTest, LayoutsShortOfChildrenAreLoggedAndSkipped) {
    struct Case {
        const char* name;
        int32_t bars;
        int32_t barChildren;
        const char16_t* line;
    };
    const Case cases[] = {
        {"two bars", 2, KOrvanShortcutPage::kChildCount, u"gives 7 of its 11 children"},
        {"bars of five children", 6, 5, u"has 5 of its 15 layout children"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        ASSERT_NE(Load(ShortcutBarLayout(c.bars, c.barChildren)), nullptr);
        EXPECT_TRUE(log.Contains(c.line));
        Set().AddLinkData(0, 4, CPlayerShortcut::kTypeSkill, 300, 4);
        m_pDialog->OnShowAllPageCallBack();
        m_pDialog->OnAllPageReturnCallBack();
        m_pDialog->GotoPage(1);
        m_pDialog->OnPageUpCallBack();
        KInputCommandTargets::Get()->ShortcutUseIcon(0, 5);
        m_pDialog->TickWindow(nullptr, 1.0);
        UI().Manager()->DestroyKDialog(m_pDialog);
        m_pDialog = nullptr;
    }
}

TEST_F(ShortcutBarTest, UseEffectsByItemClass) {
    struct Case {
        int32_t itemClass;
        bool safe;
        const char16_t* effect;
    };
    const Case cases[] = {
        {200, false, u"UIEM01.009"}, {200, true, u""}, {201, false, u"UIEM01.008"}, {201, true, u""},
        {210, true, u"UIEM01.009"},  {509, true, u"OWN.EMITTER"}, {100, false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemClass);
        EXPECT_EQ(std::u16string(KOrvanShortcutPage::SpawnEffectOfClass(c.itemClass, c.safe, KBasicString(u"OWN.EMITTER")).c_str()),
                  std::u16string(c.effect));
    }
    EXPECT_EQ(KOrvanShortcutPage::MacroTipStringId(0), 14164u);
    EXPECT_EQ(KOrvanShortcutPage::MacroTipStringId(9), 14370u);
    EXPECT_EQ(KOrvanShortcutPage::MacroTipStringId(10), 0u);
}

}  // namespace

namespace {

// The tip of an equipment link is that of the piece worn in its slot: an
// empty slot gives no tip and names the look-up that failed. A backpack
// link whose slot no longer holds the item is shown as a link.
TEST_F(ShortcutBarTest, AnEquipmentLinksTipIsThePieceWornInItsSlot) {
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    FreshItemTableWithItem1001();
    ASSERT_NE(Load(), nullptr);
    Set().m_bLoadedShortcut = 1;
    KOrvanShortcutPage* bar = m_pDialog->GetPageWidget(0);
    ASSERT_NE(bar, nullptr);
    Set().AddLinkData(bar->GetPageIndex(), 0, CPlayerShortcut::kPlaceEquipment, 1001, 6);
    ASSERT_EQ(Set().Entry(bar->GetPageIndex() * 10).byType, CPlayerShortcut::kPlaceEquipment) << bar->GetPageIndex();
    (void)chat.Take();
    DebugLevel().Show(true);
    KFormattedTextData* data = nullptr;
    int32_t start = 0, direction = 0;
    EXPECT_EQ(bar->QueryTipData(bar, &data, &start, &direction, 0), 1);
    EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"Debug：RefreshShortcutTipData() EDT_EquipedItem GetDollEquip",
                                                        u"Debug：KOrvanShortcutPage::QueryTipData() RefreshShortcutTipData"}));
}

// A window of the backpack's kind that keeps the commands handed to it.
class KShortcutUseBackpackKindDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KShortcutUseBackpackKindDlg)
public:
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return eDialog_BackpackMainDlg; }
    int OnCommand(uint32_t command, intptr_t param) override {
        m_vecCommands.push_back({command, uint32_t(param)});
        return 1;
    }
    std::vector<std::pair<uint32_t, uint32_t>> m_vecCommands;
};
IMPLEMENT_KRUNTIME_CLASS(KShortcutUseBackpackKindDlg, KDialogBase, 0)

// A backpack link's use goes to the backpack window as its UseLink command
// with the click's event (8 << 16 | event) and the link's global slot, once
// the slot still holds the linked item; otherwise item error 11 and nothing
// is handed on.
TEST_F(ShortcutBarTest, ABackpackLinkIsHandedToTheBackpackWindowAsItsUseLinkCommand) {
    FreshItemTableWithItem1001();
    ASSERT_NE(Load(), nullptr);
    KOrvanShortcutPage* bar = m_pDialog->GetPageWidget(0);
    ASSERT_NE(bar, nullptr);
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(pack->PutItem(4, 1001, 2, 0x1234), 0);
    auto* backpack = static_cast<KShortcutUseBackpackKindDlg*>(
        UI().Manager()->CreateKDialog(u"KShortcutUseBackpackKindDlg", 0, 0, 10, 10, 2, 0, 0));
    ASSERT_NE(backpack, nullptr);
    struct Case {
        const char* name;
        uint32_t itemId;  // the link's item
        uint32_t event;   // the bar's click event
        std::vector<std::pair<uint32_t, uint32_t>> handed;
    };
    const Case cases[] = {
        {"a click", 1001, 1, {{0x80001u, 4u}}},
        {"a double click", 1001, 3, {{0x80003u, 4u}}},
        {"the slot holds another item", 1002, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set().AddLinkData(bar->GetPageIndex(), 0, CPlayerShortcut::kPlaceBackpack, c.itemId, 4);
        backpack->m_vecCommands.clear();
        m_pDialog->CancelPendingUse();
        m_pDialog->TickWindow(nullptr, 1.0);
        bar->OnCommand((7u << 16) | c.event, 0);
        EXPECT_EQ(backpack->m_vecCommands, c.handed);
    }
    UI().Manager()->DestroyKDialog(backpack);
}

// An equipped-item link is used by the role page of the character window in
// use: of 0x100, or of 0x11E with the extended window. Nothing is worn in the
// linked slot here, so the role page says so.
TEST_F(ShortcutBarTest, AnEquipmentLinkIsUsedByTheRolePageOfTheCharacterWindowInUse) {
    Singletons().Fresh<CStringInfoManager>();
    ASSERT_NE(Load(), nullptr);
    Set().AddLinkData(0, 0, CPlayerShortcut::kPlaceEquipment, 1001, 6);
    struct Case {
        const char* name;
        int32_t extended;  // ENABLEEXTNEWGAMEUI
        const char16_t* window;
    };
    const Case cases[] = {
        {"the character window", 0, u"KOrvanCharStateDlg"},
        {"the extended character window", 1, u"KOrvanCharStateExtendDlg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_ENABLEEXTNEWGAMEUI, c.extended);
        KDialogBase* window = UI().Manager()->CreateKDialog(c.window, 0, 0, 440, 520, 2, 0, 0);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->AddClientWindow(u"KRolePage", 0, 0, 376, 436, 0, 1), nullptr);
        // The other window of the pair is not the one in use.
        KDialogBase* other = UI().Manager()->CreateKDialog(c.extended ? u"KOrvanCharStateDlg" : u"KOrvanCharStateExtendDlg",
                                                           0, 0, 440, 520, 2, 0, 0);
        ASSERT_NE(other, nullptr);
        m_pDialog->CancelPendingUse();
        m_pDialog->TickWindow(nullptr, 1.0);
        DebugLevel().Show(true);
        {
            KLogCapture log;
            EXPECT_TRUE(KInputCommandTargets::Get()->ShortcutUseIcon(0, 1));
            EXPECT_EQ(log.Count(u"ShowGameMessage DEBUG.KRolePage::OnUsingEquip4Real()"), 1u) << log.Dump();
        }
        DebugLevel().Show(false);
        UI().Manager()->DestroyKDialog(other);
        UI().Manager()->DestroyKDialog(window);
    }
}

}  // namespace

namespace {

// A skill link's tip is the skill's own tip, as the skill windows show it.
TEST_F(ShortcutBarTest, ASkillLinksTipIsTheSkillsOwnTip) {
    Singletons().Fresh<CStringInfoManager>();
    ASSERT_NE(Load(), nullptr);
    Set().m_bLoadedShortcut = 1;
    KOrvanShortcutPage* bar = m_pDialog->GetPageWidget(0);
    ASSERT_NE(bar, nullptr);
    Set().AddLinkData(bar->GetPageIndex(), 2, CPlayerShortcut::kTypeSkill, 300, 4);
    KFormattedTextData* data = nullptr;
    int32_t start = 0, direction = 0;
    ASSERT_EQ(bar->QueryTipData(bar, &data, &start, &direction, 2), 0);
    ASSERT_NE(data, nullptr);
    KOrvanTipReferenceData expected;
    expected.GenerateSkillTipData(CSkillManager::Instance()->GetSkillData(300, 4), 0, 0);
    EXPECT_EQ(TipDump::Dump(*static_cast<KOrvanTipReferenceData*>(data)), TipDump::Dump(expected));
}

// With debug output on, a link's tip ends with a line naming its id, in the
// grey of the colour word 0x8C8282FF (alpha 255, red and green 130, blue
// 140), as every tip's debug line is.
TEST_F(ShortcutBarTest, DebugOutputEndsALinksTipWithItsIdInGrey) {
    Singletons().Fresh<CStringInfoManager>();
    ASSERT_NE(Load(), nullptr);
    KOrvanShortcutPage* bar = m_pDialog->GetPageWidget(0);
    ASSERT_NE(bar, nullptr);
    // The server's list is not in: the redraw's removal of a link to an
    // unknown battle message is refused, so the link stays for its tip.
    Set().AddLinkData(bar->GetPageIndex(), 3, CPlayerShortcut::kTypeBattleMessage, 7, 0);
    ASSERT_EQ(Set().Entry(bar->GetPageIndex() * 10 + 3).byType, CPlayerShortcut::kTypeBattleMessage);
    DebugLevel().Show(true);
    KFormattedTextData* data = nullptr;
    int32_t start = 0, direction = 0;
    ASSERT_EQ(bar->QueryTipData(bar, &data, &start, &direction, 3), 0);
    ASSERT_NE(data, nullptr);
    const std::string tip = TipDump::Dump(*data);
    const size_t at = tip.find("T \"BattleMessageID=7\"");
    ASSERT_NE(at, std::string::npos) << tip;
    EXPECT_NE(tip.find("c=0x8C8282FF", at), std::string::npos) << tip;
    EXPECT_EQ(tip.find("\nT ", at), std::string::npos) << "the debug line comes last:\n" << tip;
}

// The five buttons answer their own tips through the bar window: one new
// line of the button's string (show all 14237, show one 14238, add a bar
// 14239, remove a bar 14240, return all bars 14364), 290 wide with the
// button's y on the screen as the second width (the window at y 508, the
// buttons at 190 in it), white and wrapped, placement 3. A bar, or a button
// asking with another sub id, gets no tip.
TEST_F(ShortcutBarTest, TheButtonsTipsNameWhatEachButtonDoes) {
    NumberedStringTable strings(Singletons(), {14237, 14238, 14239, 14240, 14364});
    ASSERT_EQ(strings.InitResult(), 0);
    ASSERT_NE(Load(), nullptr);
    const int32_t ids[KOrvanShortcutDlg::kButtonCount] = {14237, 14238, 14239, 14240, 14364};
    KFormattedTextData* data = nullptr;
    int32_t start = 0, direction = 0;
    for (int32_t b = 0; b < KOrvanShortcutDlg::kButtonCount; ++b) {
        KButtonBase* button = m_pDialog->GetButton(b);
        ASSERT_NE(button, nullptr) << b;
        data = nullptr;
        start = direction = 9;
        ASSERT_EQ(m_pDialog->QueryTipData(button, &data, &start, &direction, -1), 0) << b;
        ASSERT_NE(data, nullptr) << b;
        EXPECT_EQ(start, 3) << b;
        EXPECT_EQ(direction, 0) << b;
        EXPECT_EQ(TipDump::Dump(*data),
                  "N\nT \"T" + std::to_string(ids[b]) + "\" w=290/698 c=0xFFFFFFFF wrap=1 align=0 font=14/15\n")
            << b;
    }
    EXPECT_EQ(m_pDialog->QueryTipData(m_pDialog->GetPageWidget(0), &data, &start, &direction, -1), 1);
    EXPECT_EQ(m_pDialog->QueryTipData(m_pDialog->GetButton(0), &data, &start, &direction, 0), 1);
}

}  // namespace

namespace {

// Once the server's links are in, the shown bars ask for the backpack pages
// their backpack links point into (46/14); a bar that is hidden does not.
TEST_F(ShortcutBarTest, TheServersLinksAskForTheBackpackPagesOfTheShownBars) {
    constexpr uint64_t kPlayerId = 0x0605040302010A0Bull;
    m_Main.CreateUnfixDBData();
    Bridge().BindKActor(uint32_t(kPlayerId), uint32_t(kPlayerId >> 32), &m_Main);
    Setting(u"NUMBEROFSHOWPAGE", u"1");
    ASSERT_NE(Load(), nullptr);
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    ASSERT_NE(pack, nullptr);
    // Slot 0 (the shown main bar) and slot 15 (a hidden bar) link into
    // backpack slots of two different pages.
    const int32_t shownSlot = pack->GetTotalSize() > 40 ? 40 : 1;
    CMessageWriter update;
    for (int i = 0; i < 8; ++i) update.WriteU8(uint8_t(kPlayerId >> (8 * i)));
    for (int i = 0; i < 4; ++i) update.WriteU8(0);
    for (int32_t slot = 0; slot < CPlayerShortcut::kSlotCount; ++slot) {
        const bool linked = slot == 0 || slot == 15;
        const std::vector<uint8_t> entry = {uint8_t(linked ? 1 : 0), uint8_t(slot == 0 ? shownSlot : 2), 0, 0,
                                            uint8_t(linked ? 70 : 0), 0, 0, 0};
        for (uint8_t b : entry) update.WriteU8(b);
    }
    Sent().Clear();
    ASSERT_EQ(Dispatch(51, 0, update), 0);
    EXPECT_EQ(Set().m_bLoadedShortcut, 1);
    const int32_t page = SSkillItemHooks::TransGlobalIndex2Page(pack, uint8_t(shownSlot));
    std::vector<std::vector<uint8_t>> asked;
    for (const SSentGameMessage& sent : Sent().Sent())
        if (sent.mainType == 46 && sent.byCmdType == 14) asked.push_back(sent.payload);
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_FALSE(asked[0].empty());
    EXPECT_EQ(int32_t(asked[0][0]), page);
    Bridge().UnBindAllKActor();
}

}  // namespace

namespace {

// Until the backpack pages its links point into have arrived a bar draws
// only its back and handle pictures: its page number waits with the icons.
TEST_F(ShortcutBarTest, ABarWaitingForItsBackpackPagesDrawsNoPageNumber) {
    ASSERT_NE(Load(), nullptr);
    KOrvanShortcutPage* bar = m_pDialog->GetPageWidget(0);
    ASSERT_NE(bar, nullptr);
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    ASSERT_NE(pack, nullptr);
    pack->ClearLoadedPageData();
    Set().ClearLoadedPageData();
    Set().AddLinkData(bar->GetPageIndex(), 0, CPlayerShortcut::kPlaceBackpack, 1001, 4);
    const std::string digits = std::to_string(bar->GetPageIndex() + 1);
    const std::u16string number(digits.begin(), digits.end());
    EngineTestRenderer renderer;
    bar->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_LT(CallIndex(renderer, "DrawText", number), 0) << "the page's backpack data is not in";
    EXPECT_EQ(Set().IsLoadedPageData(bar->GetPageIndex()), 0);
    pack->SetLoadedPageData(0);
    renderer.ClearCalls();
    bar->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_GE(CallIndex(renderer, "DrawText", number), 0) << "drawn once the page is in";
    EXPECT_EQ(Set().IsLoadedPageData(bar->GetPageIndex()), 1);
}

// Each icon of a bar carries its key's short text, drawn at the icon's x on
// the bar's top line in the bar's alpha, after the icon itself.
TEST_F(ShortcutBarTest, TheMainBarWritesItsKeyLabelsAtEachIconOnTheBarsTopLine) {
    CInputManager::Instance()->SetInputMapper(new CTestInputMapper());
    ASSERT_NE(Load(), nullptr);
    KOrvanShortcutPage* bar = m_pDialog->GetPageWidget(0);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(std::u16string(bar->GetKeyLabel(0).c_str()), u"F1");
    EXPECT_EQ(std::u16string(KOrvanShortcutPage::GetShortcutShortKey(KBasicString(u"FUNCTION_1")).c_str()), u"F1");
    EXPECT_TRUE(KOrvanShortcutPage::GetShortcutShortKey(KBasicString(u"NO_SUCH_COMMAND")).IsEmpty())
        << "an unbound command has no key text";
    KAcceleratePicture* icon = bar->GetShortcutPic(0);
    ASSERT_NE(icon, nullptr);
    EngineTestRenderer renderer;
    bar->RenderWindow(KPoint{100, 200}, 0);
    const auto texts = renderer.Calls("DrawText");
    const auto label = std::find_if(texts.begin(), texts.end(), [](const auto& call) { return call.text == u"F1"; });
    ASSERT_NE(label, texts.end());
    ASSERT_EQ(label->args.size(), 6u);
    EXPECT_EQ(label->args[0], double(100 + bar->m_nX + icon->m_nX));
    EXPECT_EQ(label->args[1], double(200 + bar->m_nY));
    EXPECT_EQ(uint32_t(label->args[2]) >> 24, uint32_t(bar->GetAlphaLevel(0)));
    EXPECT_EQ(uint32_t(label->args[2]) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(label->args[3], 2.0);
    EXPECT_EQ(label->args[4], 0.0);
    EXPECT_EQ(label->args[5], 10.0);
}

}  // namespace

namespace {

// Against the servers a backpack link's icon carries its item's merge id,
// as the backpack's own icon does, and an equipped link's icon the merge id
// of the item worn at its doll position; offline they carry none.
TEST_F(ShortcutBarTest, ABackpackOrEquippedLinksIconCarriesItsItemsMergeIdAgainstTheServers) {
    FreshItemTableWithItem1001();
    ASSERT_NE(Load(), nullptr);
    Set().m_bLoadedShortcut = 1;
    KOrvanShortcutPage* bar = m_pDialog->GetPageWidget(0);
    ASSERT_NE(bar, nullptr);
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(pack->PutItem(4, 1001, 2, 0x1234), 0);
    ASSERT_EQ(m_Main.CreateUnfixDBData_NonLogin(), 0);
    CCompItemData worn;
    worn.SetItemID(1001);
    worn.SetMergeID(0x0567);
    ASSERT_EQ(m_Main.SetDollEquip(6, &worn, 0), 0);
    struct Case {
        const char* name;
        uint8_t type;
        uint8_t index;
        uint16_t merge;
    } cases[] = {
        {"a backpack link", CPlayerShortcut::kPlaceBackpack, 4, 0x1234},
        {"an equipped link", CPlayerShortcut::kPlaceEquipment, 6, 0x0567},
    };
    for (const Case& c : cases)
        for (const int32_t online : {1, 0}) {
            SCOPED_TRACE(testing::Message() << c.name << (online ? " against the servers" : " offline"));
            ValueScope<int32_t> connected(g_bConnectToServer, online);
            Set().AddLinkData(bar->GetPageIndex(), 0, c.type, 1001, c.index);
            KAcceleratePicture* icon = m_pDialog->GetShortcutIcon(bar->GetPageIndex(), 0);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->m_wSourceIndex, online ? c.merge : 0);
        }
}

}  // namespace

namespace {

// The page number is written like the key labels: white in the bar's alpha,
// so a bar faded with its window fades its number too.
TEST_F(ShortcutBarTest, ThePageNumberIsWhiteInTheBarsAlpha) {
    ASSERT_NE(Load(), nullptr);
    KOrvanShortcutPage* bar = m_pDialog->GetPageWidget(0);
    ASSERT_NE(bar, nullptr);
    m_pDialog->m_byAlphaLevel = 128;
    m_pDialog->m_bNeedCalculateAlpha = 1;
    bar->m_bNeedCalculateAlpha = 1;
    for (KWindowBase* child : bar->m_vecChild)
        if (child) child->m_bNeedCalculateAlpha = 1;
    const uint8_t alpha = bar->GetAlphaLevel(0);
    ASSERT_LT(alpha, 255);
    const std::string digits = std::to_string(bar->GetPageIndex() + 1);
    const std::u16string number(digits.begin(), digits.end());
    EngineTestRenderer renderer;
    bar->RenderWindow(KPoint{0, 0}, 0);
    const auto texts = renderer.Calls("DrawText");
    const auto label = std::find_if(texts.begin(), texts.end(), [&](const auto& call) { return call.text == number; });
    ASSERT_NE(label, texts.end());
    ASSERT_GE(label->args.size(), 3u);
    EXPECT_EQ(uint32_t(label->args[2]) >> 24, uint32_t(alpha));
    EXPECT_EQ(uint32_t(label->args[2]) & 0xFFFFFFu, 0xFFFFFFu);
}

}  // namespace
