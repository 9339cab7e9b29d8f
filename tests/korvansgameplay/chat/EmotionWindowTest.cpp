// The emotion window: its pages show the unlocked emotions, and its command
// word plays symbols and motions, inserts battle messages and runs macros,
// whether the window is shown or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "ChatLinesSupport.h"
#include "EngineTestRenderer.h"
#include "HelpWindowTestSupport.h"
#include "KLogCapture.h"
#include "base/GamePlaySettings.h"
#include "chat/KOrvanEmotionDlg.h"
#include "items/KOrvanItemManufactDlg.h"
#include "skills/PlayerSkillState.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KScrollBar.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"

namespace {

constexpr uint32_t kClick = (7u << 16) | 1u;

class EmotionWindowTest : public ChatLinesFixture {
protected:
    EmotionWindowTest() {
        auto add = [&](uint32_t id, const char16_t* name, uint8_t kind) {
            SMotionData row;
            row.m_unMotionID = id;
            row.m_strName = KBasicString(name);
            row.m_strCode = KBasicString(name);
            row.m_byKind = kind;
            row.m_strIconName = KBasicString(u"NEMOTION.SMILE");
            row.m_strSound = KBasicString(u"NONE");
            m_pMotions->AddMotionData(row);
        };
        for (uint32_t id : {24u, 26u, 30u, 31u}) add(id, u"Smile", eMotionKind_Symbol);
        add(257, u"Charge", eMotionKind_BattleMessage);
        m_Player.CreateUnfixDBData();
        for (uint32_t id : {24u, 26u, 30u}) m_Player.SetGameFunctionFlag(3, int32_t(id), 1);  // 31 stays locked
        m_pEmotions = static_cast<KOrvanEmotionDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanEmotionDlg", 0, 0, 380, 270, 2, 0, 0));
        m_pEmotions->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1);
        for (const char16_t* page : {u"KSubEmotSymbol", u"KSubEmotAnimat"}) {
            KWindowBase* p = m_pEmotions->AddClientWindow(page, 0, 0, 360, 80, 0, 0);
            for (int i = 0; i < 20; ++i) p->AddClientWindow(u"KItemPicture", (i % 10) * 34, (i / 10) * 36, 32, 32, 0, 1);
            static_cast<KScrollBarBase*>(p->AddClientWindow(u"KScrollBar", 344, 0, 14, 72, 0, 1))->SetViewRange(2);
            p->InitWindow();
        }
        KWindowBase* battle = m_pEmotions->AddClientWindow(u"KSubBattleMessage", 0, 0, 360, 40, 0, 0);
        for (int i = 0; i < 10; ++i) battle->AddClientWindow(u"KItemPicture", i * 34, 0, 32, 32, 0, 1);
        battle->InitWindow();
        m_pEmotions->InitWindow();
        Sent().Clear();
        TakeLines();
    }
    int ShownIcons(KSubEmotPageBase* page) const {
        int n = 0;
        for (KItemPicture* icon : page->m_apIcon)
            if (icon && !icon->IsHidden()) ++n;
        return n;
    }
    KOrvanEmotionDlg* m_pEmotions = nullptr;
};

}  // namespace

TEST_F(EmotionWindowTest, TheSymbolPageShowsTheUnlockedSymbolsAndAClickPlaysThem) {
    ASSERT_NE(m_pEmotions->m_pSymbolPage, nullptr);
    KSubEmotSymbol* page = m_pEmotions->m_pSymbolPage;
    EXPECT_EQ(ShownIcons(page), 3);
    EXPECT_FALSE(page->m_apIcon[2]->IsHidden());
    EXPECT_TRUE(page->m_apIcon[3]->IsHidden());
    // One row down shows none of the three.
    page->OnScrollBarNotify(1);
    EXPECT_EQ(ShownIcons(page), 0);
    page->OnScrollBarNotify(0);
    // A click and a double click on the first icon play symbol 24; a right
    // click does nothing.
    for (uint32_t command : {kClick, (7u << 16) | 3u, (7u << 16) | 2u}) page->OnCommand(command, 0);
    const auto sent = Sent().Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].mainType, 53);
    EXPECT_EQ(sent[0].byCmdType, 2);
    // The drag record of the second icon: kind 5, symbol 26, slot 1.
    SDragData drag;
    ASSERT_EQ(page->AskDragData(1, &drag), 1);
    EXPECT_EQ(drag.m_wDragType, 5);
    EXPECT_EQ(drag.m_dwItemId, 26u);
    EXPECT_EQ(drag.m_wSlotIndex, 1);
    EXPECT_EQ(page->AskDragData(5, &drag), 0);  // a hidden icon
}

// The symbol page takes the wheel (one row per turn); the battle-message page
// has no wheel handler and leaves the wheel unused.
TEST_F(EmotionWindowTest, OnlyTheScrollingPagesTakeTheWheel) {
    KSubEmotSymbol* symbols = m_pEmotions->m_pSymbolPage;
    KSubBattleMessage* battle = m_pEmotions->m_pBattlePage;
    ASSERT_NE(symbols, nullptr);
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(symbols->m_pScrollBar, nullptr);
    symbols->m_pScrollBar->SetRange(2);
    EXPECT_EQ(symbols->OnMouseWheel(-120), 1);
    EXPECT_EQ(symbols->m_pScrollBar->GetPosition(), 1);
    EXPECT_EQ(battle->OnMouseWheel(-120), 0);
    EXPECT_EQ(battle->OnMouseWheel(120), 0);
    EXPECT_EQ(battle->m_nFirstRow, 0);
}

TEST_F(EmotionWindowTest, TheShortcutBarsWordPlaysASymbolWhileTheWindowIsClosed) {
    m_pEmotions->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(m_pEmotions->OnCommand((8u << 16) | 1u, intptr_t(0x1000000 + 30)), 1);
    const auto sent = Sent().Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mainType, 53);
    EXPECT_EQ(sent[0].byCmdType, 2);
    ASSERT_FALSE(sent[0].payload.empty());
    EXPECT_EQ(sent[0].payload.back(), 30);
}

TEST_F(EmotionWindowTest, BadCommandWordsAreLogLines) {
    KLogCapture log;
    const intptr_t words[] = {0x2000000 + 24, 0x0030000 + 1, 0x1040000 + 1};
    for (intptr_t word : words) EXPECT_EQ(m_pEmotions->OnCommand(kClick, word), 0);
    EXPECT_TRUE(log.Contains(u"nEmotionArgumentType=2"));
    EXPECT_TRUE(log.Contains(u"nEmotionCommandType=3"));
    EXPECT_TRUE(log.Contains(u"nEmotionCommandType=4"));
    // A malformed word is logged whatever event carries it (a right click).
    EXPECT_EQ(m_pEmotions->OnCommand((7u << 16) | 2u, intptr_t(0x5000000 + 24)), 0);
    EXPECT_TRUE(log.Contains(u"nEmotionArgumentType=5"));
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(EmotionWindowTest, MacroFiveNeedsTheTalentAndTogglesThePoisonWindowInModeOne) {
    ValueScope<uint16_t> kind(KTestDialog::s_wNextKind, 805);
    KDialogBase* poison = UI().Manager()->CreateKDialog(u"KTestDialog", 0, 0, 100, 100, 2, 0, 0);
    ASSERT_NE(poison, nullptr);
    poison->ShowWindow(eShow_Show, 0);
    m_Player.SkillAreaState().m_abyTalentFlag[1] = 0;
    m_pEmotions->OnCommand(kClick, intptr_t(0x1030000 + 5));
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"#1063"});
    EXPECT_FALSE(poison->IsHidden());
    m_Player.SkillAreaState().m_abyTalentFlag[1] = 1;
    m_pEmotions->OnCommand(kClick, intptr_t(0x1030000 + 5));
    EXPECT_TRUE(poison->IsHidden());
    m_pEmotions->OnCommand(kClick, intptr_t(0x1030000 + 5));
    EXPECT_FALSE(poison->IsHidden());
    EXPECT_TRUE(TakeLines().empty());
}

// Macro 2 closes the item manufacture a player opened by talent (type 3);
// one an NPC opened stays open with message 15958; without the talent the
// macro is refused with 1063.
TEST_F(EmotionWindowTest, MacroTwoClosesOnlyTheTalentsOwnManufacture) {
    auto* manufacture = dynamic_cast<KOrvanItemManufactDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanItemManufactDlg", 0, 0, 300, 300, 2, 0, 0));
    ASSERT_NE(manufacture, nullptr);
    const uint32_t macroTwo = 0x1030000 + 2;
    m_Player.SkillAreaState().m_byTalentValueA = 0;
    manufacture->ShowWindow(eShow_Show, 0);
    manufacture->m_eManufactType = 3;
    m_pEmotions->OnCommand(kClick, intptr_t(macroTwo));
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"#1063"});
    EXPECT_FALSE(manufacture->IsHidden());
    m_Player.SkillAreaState().m_byTalentValueA = 1;
    manufacture->m_eManufactType = 1;  // an NPC's smithing
    m_pEmotions->OnCommand(kClick, intptr_t(macroTwo));
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"#15958"});
    EXPECT_FALSE(manufacture->IsHidden());
    manufacture->m_eManufactType = 3;
    m_pEmotions->OnCommand(kClick, intptr_t(macroTwo));
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_TRUE(manufacture->IsHidden());
}

TEST_F(EmotionWindowTest, ABattleMessageOffABattleMapInsertsNothing) {
    m_pMap->m_eInstanceType = 3;
    EXPECT_EQ(m_pEmotions->OnBattleMessage(257), -1);
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"#4704"});
    EXPECT_TRUE(GamePlaySettings() == nullptr || GamePlaySettings()->m_strShareMessage.Find(u"\\S") < 0);
    // The click of the battle page's first icon reaches the same check.
    m_pEmotions->m_pBattlePage->OnCommand(kClick, 1);
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"#4704"});
}

TEST_F(EmotionWindowTest, EscapeWithTheCloseButtonDisabledKeepsTheWindow) {
    m_pEmotions->ShowWindow(eShow_Show, 0);
    m_pEmotions->m_pCloseBtn->SetButtonDefaultState(2);
    m_pEmotions->OnCancel();
    EXPECT_FALSE(m_pEmotions->IsHidden());
    m_pEmotions->m_pCloseBtn->SetButtonDefaultState(0);
    m_pEmotions->OnCancel();
    EXPECT_TRUE(m_pEmotions->IsHidden());
}

// The help button opens the emotion page in the region's help window: 2055,
// or 2085 in the English regions, shown with focus either way.
TEST_F(EmotionWindowTest, TheHelpButtonOpensItsPageInTheRegionsHelpWindow) {
    RegionHelpWindows help(UI().Manager());
    ASSERT_TRUE(help.Made());
    EXPECT_EQ(help.CheckEveryRegion([&](int32_t region) { Region().Set(region); }, [&] { m_pEmotions->OnOpenHelpDlg(); }, "page 1006"), "");
}

// With debug output on, a symbol's tip ends in the table's format of its id
// and slot, in grey; without it the tip is the emotion's alone.
TEST_F(EmotionWindowTest, ASymbolTipsDebugLineFormatsTheIdAndTheSlot) {
    KSubEmotSymbol* page = m_pEmotions->m_pSymbolPage;
    ASSERT_NE(page, nullptr);
    auto lastText = [&](bool debug) {
        DebugLevel().Show(debug);
        KFormattedTextData* data = nullptr;
        int32_t placement = 0, flag = 9;
        EXPECT_EQ(page->QueryTipData(page->m_apIcon[2], &data, &placement, &flag, 2), 0);
        EXPECT_EQ(placement, 3);
        EXPECT_EQ(flag, 0);
        std::pair<std::u16string, KColor> last;
        for (const SFormattedTextItem* item : page->m_TipData.m_vecItems)
            if (!item->m_strText.IsEmpty()) last = {std::u16string(item->m_strText.View()), item->m_Color};
        return last;
    };
    const auto [text, colour] = lastText(true);
    EXPECT_EQ(text, u"Symbol 30, slot 2");
    EXPECT_EQ(colour, (KColor{255, 130, 130, 140}));
    EXPECT_NE(lastText(false).first, u"Symbol 30, slot 2");
    // An icon beyond the page's twenty gives no tip.
    KFormattedTextData* none = nullptr;
    EXPECT_EQ(page->QueryTipData(page, &none, nullptr, nullptr, 20), 1);
}

// Macro 9 opens the siege manufacture for a guild member with the input
// focus, and closes it when shown; without a guild it only closes.
TEST_F(EmotionWindowTest, MacroNineOpensTheSiegeManufactureWithTheInputFocus) {
    ValueScope<uint16_t> kind(KTestDialog::s_wNextKind, 808);
    KDialogBase* siege = UI().Manager()->CreateKDialog(u"KTestDialog", 0, 0, 100, 100, 2, 0, 0);
    ASSERT_NE(siege, nullptr);
    siege->ShowWindow(eShow_Hide, 0);
    const uint32_t macroNine = 0x1030000 + 9;
    m_Player.m_qwGuildID = 0;
    m_pEmotions->OnCommand(kClick, intptr_t(macroNine));
    EXPECT_TRUE(siege->IsHidden());
    m_Player.m_qwGuildID = 77;
    m_pEmotions->OnCommand(kClick, intptr_t(macroNine));
    EXPECT_FALSE(siege->IsHidden());
    EXPECT_EQ(KWindowManager::GetFocus(), siege);
    m_pEmotions->OnCommand(kClick, intptr_t(macroNine));
    EXPECT_TRUE(siege->IsHidden());
    // A siege window whose layout does not take the keys as it is shown
    // still gets them from the macro.
    siege->m_bNeedKeyFocus = 0;
    m_pEmotions->ObtainFocus();
    m_pEmotions->OnCommand(kClick, intptr_t(macroNine));
    EXPECT_FALSE(siege->IsHidden());
    EXPECT_EQ(KWindowManager::GetFocus(), siege);
}

// The window's background goes into its cached picture in opaque white,
// also while the interface is translucent; the window itself follows the
// interface's alpha.
TEST_F(EmotionWindowTest, TheBackgroundGoesIntoTheCacheOpaqueWhateverTheInterfacesAlpha) {
    ASSERT_TRUE(GiveBackPicture(m_pEmotions, u"NEMOTION.BACK"));
    EngineTestRenderer renderer;
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    m_pEmotions->ShowWindow(eShow_Show, 0);
    m_pEmotions->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(m_pEmotions->GetAlphaLevel(0), 128) << "the window itself follows the interface";
    m_pEmotions->OnDirtyNotify();
    renderer.ClearCalls();
    m_pEmotions->RenderWindow(KPoint{0, 0}, 0);
    std::vector<RecordingRenderInterface::Call> back;
    for (const auto& draw : renderer.Calls("DrawTileName"))
        if (draw.text == u"NEMOTION.BACK") back.push_back(draw);
    ASSERT_FALSE(back.empty());
    for (const auto& draw : back) EXPECT_EQ(uint32_t(draw.args[9]) >> 24, 255u);
    m_pEmotions->ShowWindow(eShow_Hide, 0);
}
