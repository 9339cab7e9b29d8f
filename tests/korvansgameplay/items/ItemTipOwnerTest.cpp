// Whose an item tip is: before an item window's tip is built, the tip
// manager's owner kind is that window's root dialog's kind, so the tip's
// take-bind line follows the window the player points at, never a kind an
// earlier window left standing (a shop's query that found no item, a
// mission window's). The windows here name no kind of their own: the tip
// manager's query names it for the decompose and exchange windows, and the
// chat window, the top panel and the bulletin history name themselves for
// the tip of a clicked item link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SmallDialogLayouts.h"
#include "../crafting/ItemOperationTestSupport.h"
#include "activity/KOrvanTopPanel.h"
#include "base/HyperLinkData.h"
#include "chat/KOrvanBulletinHistoryDlg.h"
#include "items/KOrvanCrystalizeDlg.h"
#include "trade/KOrvanExchangeDlg.h"
#include "ui/KFormattedTextData.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"

namespace {

class ItemTipOwnerTest : public ItemOperationFixture {
protected:
    // A cloak that binds when bought from an NPC shop only (its take-bind
    // flag for the shop); a ring that binds when taken anywhere.
    enum : uint32_t { kShopCloak = 700, kTakeRing = 701 };
    ItemTipOwnerTest() : ItemOperationFixture("tipowner", {19055}) {
        Item(kShopCloak, 200).bBind4TakeNpc = 1;
        Item(kTakeRing, 200).dwSystemFunctionFlag = 0x40000;  // binds on take
        Singletons().Fresh<CTipManager>();
        UI().Manager()->InitTip(WindowTestLayouts());
    }
    KOrvanCrystalizeDlg* Decompose() {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), DecomposeDlgLayout());
        auto* dlg = made.size() == 1 ? dynamic_cast<KOrvanCrystalizeDlg*>(made[0]) : nullptr;
        if (dlg) dlg->ShowWindow(eShow_Show, 0);
        return dlg;
    }
    KOrvanTopPanel* TopPanel() {
        std::string t = R"(<Layout><Dialog Class="KOrvanTopPanel" X="0" Y="0" Width="1024" Height="32">)";
        for (int k = 0; k < 5; ++k) t += R"(<Child Kind="KButton" X="795" Y="0" Width="40" Height="20"/>)";
        t += R"(<Child Kind="KOrvanBulletin" X="4" Y="4" Width="520" Height="20"/></Dialog></Layout>)";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
        return made.size() == 1 ? dynamic_cast<KOrvanTopPanel*>(made[0]) : nullptr;
    }
    KOrvanBulletinHistoryDlg* BulletinHistory() {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), BulletinHistoryDlgLayout());
        return made.size() == 1 ? dynamic_cast<KOrvanBulletinHistoryDlg*>(made[0]) : nullptr;
    }
    // The texts of the tip on screen; empty when none is shown.
    std::u16string ShownTip() {
        KTip* tip = UI().Manager()->GetTip();
        std::u16string text;
        if (!tip || tip->IsHidden()) return text;
        for (const SFormattedTextItem* item : tip->m_TipData.m_vecItems) text += item->m_strText.View();
        return text;
    }
};

// Each row leaves another window's kind standing, then asks one window for
// an item's tip: the owner kind the tip was built under, and whether the
// tip says the item binds when taken (19055).
TEST_F(ItemTipOwnerTest, AnItemWindowsTipIsBuiltUnderItsRootDialogsKind) {
    KOrvanCrystalizeDlg* decompose = Decompose();
    ASSERT_NE(decompose, nullptr);
    auto* exchange = dynamic_cast<KOrvanExchangeDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanExchangeDlg", 200, 100, 300, 300, 2, 1, 1));
    ASSERT_NE(exchange, nullptr);
    KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg;
    ASSERT_NE(chat, nullptr);
    KOrvanTopPanel* panel = TopPanel();
    ASSERT_NE(panel, nullptr);
    KOrvanBulletinHistoryDlg* history = BulletinHistory();
    ASSERT_NE(history, nullptr);
    enum EWindow { eDecompose, eExchange, eChatLink, eTopPanelLink, eHistoryLink };
    struct SCase {
        const char* what;
        EWindow window;
        uint32_t before;  // the kind an earlier window left
        uint32_t item;
        uint32_t kind;    // the owner kind the tip is built under
        bool bound;       // the tip says the item binds when taken
    } const cases[] = {
        {"decompose after a shop: the shop's take-bind is not the window's", eDecompose, 0x503, kShopCloak,
         KOrvanCrystalizeDlg::kKind, false},
        {"decompose after the NPC talk window: the item's own take-bind", eDecompose, 0x400, kTakeRing,
         KOrvanCrystalizeDlg::kKind, true},
        {"exchange after a shop: the item's own take-bind", eExchange, 0x503, kTakeRing, KOrvanExchangeDlg::kKind,
         true},
        {"exchange after the loot window", eExchange, 0x303, kTakeRing, KOrvanExchangeDlg::kKind, true},
        {"a chat link after a shop", eChatLink, 0x503, kShopCloak, KOrvanChannelSetDlg::kKind, false},
        {"a chat link after the quest record", eChatLink, 0x406, kTakeRing, KOrvanChannelSetDlg::kKind, true},
        {"a top panel link after a shop", eTopPanelLink, 0x503, kShopCloak, KOrvanTopPanel::kKind, false},
        {"a bulletin history link after the loot allocation", eHistoryLink, 0x304, kTakeRing,
         KOrvanBulletinHistoryDlg::kKind, true},
    };
    CTipManager* tips = CTipManager::Instance();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        tips->HideTip(nullptr);
        tips->m_nTipDialogKind = c.before;
        tips->m_nMobDropBindProb = 1;
        switch (c.window) {
        case eDecompose:
            decompose->m_oItem.unItemID = c.item;
            ASSERT_EQ(tips->ShowTip(KPoint{120, 60}, decompose, 0, 32, 32), 0);
            break;
        case eExchange:
            exchange->m_aSlots[0].unItemID = c.item;
            ASSERT_EQ(tips->ShowTip(KPoint{220, 120}, exchange, 0, 32, 32), 0);
            break;
        case eChatLink: {
            SHyperLinkData link;
            link.m_wKind = 10;
            link.m_nValue = int32_t(c.item);
            chat->OnCommand((10u << 16) | uint32_t(KOrvanRichEditor::kEventLClick), reinterpret_cast<intptr_t>(&link));
            break;
        }
        case eTopPanelLink:
        case eHistoryLink: {
            // An item link ("T") whose pack is not the item's: the tip of
            // the item by its id.
            SHyperLinkData link;
            link.m_wKind = 1;
            link.m_dwItemId = c.item;
            if (c.window == eTopPanelLink)
                panel->OnCommand((uint32_t(KOrvanTopPanel::eSub_HyperLinkItemBulletin) << 16) | eCmd_LClick,
                                 reinterpret_cast<intptr_t>(&link));
            else
                history->OnCommand((uint32_t(KOrvanBulletinHistoryDlg::kItemLink) << 16) | eCmd_LClick,
                                   reinterpret_cast<intptr_t>(&link));
            break;
        }
        }
        EXPECT_EQ(tips->m_nTipDialogKind, c.kind);
        const std::u16string shown = ShownTip();
        ASSERT_NE(shown.find(u"Piece"), std::u16string::npos) << "the item's tip is on screen";
        EXPECT_EQ(shown.find(u"s19055") != std::u16string::npos, c.bound);
    }
}

}  // namespace
