// The trade windows over the player's lists: the stall buy window's lines,
// scroll range, purchase and 64-bit total; the stall set-up's drop
// refusals, count and price flow, its start button after a refusal and the
// entries a new set-up brings back; the trade window's buttons by step,
// its drop refusals and its money maximum; the portable trade total, sale
// and button; the exchange's slots in use and its request.
#include <gtest/gtest.h>

#include "BackPictureTestSupport.h"
#include <tinyxml.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../pawn/WalkFixture.h"
#include "EngineTestRenderer.h"
#include "GameMessageTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "input/InputManager.h"
#include "WindowTestSupport.h"
#include "base/PopupCallbackData.h"
#include "base/SysFunctionManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/PlayerItemState.h"
#include "pawn/StallItem.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "trade/PlayerTradeState.h"
#include "world/NPCManager.h"
#include "trade/KOrvanExchangeDlg.h"
#include "trade/KOrvanP2PTradeDlg.h"
#include "trade/KOrvanPortableTradeDlg.h"
#include "trade/KOrvanStallBuyDlg.h"
#include "trade/KOrvanStallSellSetupDlg.h"
#include "trade/TradeMessages.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KMessageBox.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"
#include "ui/KSimpleLabel.h"
#include "base/PetAttrInfo.h"
#include "pets/PetManager.h"
#include "pets/PlayerPetState.h"

namespace {

constexpr uint64_t kHolderId = 0x2000000000000055ull;
constexpr uint32_t kStack = 300, kSingle = 301, kNoStall = 302, kWornSword = 303, kClass107 = 304, kNoTrade = 305,
                   kNoSale = 306;

class TradeWindowsTest : public WalkFixture {
protected:
    // The portable trade window as its layout builds it (two buttons, a
    // frame, the ten item pictures, two labels), initialised, not shown.
    KOrvanPortableTradeDlg* MakePortableWindow() {
        std::vector<const char16_t*> children = {u"KButtonBase", u"KButtonBase", u"KWindowBase"};
        for (int i = 0; i < 10; ++i) children.push_back(u"KItemPicture");
        children.push_back(u"KWindowBase");
        children.push_back(u"KWindowBase");
        auto* portable = static_cast<KOrvanPortableTradeDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanPortableTradeDlg", 0, 0, 300, 300, 5, 1, 1));
        for (const char16_t* child : children)
            portable->AttachClientWindow(static_cast<KWindowBase*>(KObject::CreateObject(child)));
        portable->InitWindow();
        return portable;
    }
    // The exchange window as its layout builds it (six frames, the ten item
    // pictures and, when asked, its exchange button), initialised.
    KOrvanExchangeDlg* MakeExchangeWindow(bool withButton) {
        auto* exchange =
            static_cast<KOrvanExchangeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanExchangeDlg", 0, 0, 300, 300, 5, 1, 1));
        std::vector<const char16_t*> children(6, u"KWindowBase");
        for (int i = 0; i < 10; ++i) children.push_back(u"KItemPicture");
        if (withButton) children.push_back(u"KButtonBase");
        for (const char16_t* child : children)
            exchange->AttachClientWindow(static_cast<KWindowBase*>(KObject::CreateObject(child)));
        exchange->InitWindow();
        return exchange;
    }
    void SetUp() override {
        WalkFixture::SetUp();
        // Kinds 0x5xx up to 0x50F (the portable window is 0x50A).
        UI().Layouts({{8, 16, 24, 16, 16, 16, 8, 8, 8, 0}});
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(400);
        m_pItems->m_arrpEquipmentAttr.resize(400);
        Item(kStack, 200, 8);
        Item(kSingle, 200, 0);
        Item(kNoStall, 200, 0).dwUserFunctionFlag = 0x20;
        Item(kWornSword, 3, 0);
        Item(kClass107, 107, 0);
        Item(kNoTrade, 200, 0).dwUserFunctionFlag = 8;
        Item(kNoSale, 200, 0).dwUserFunctionFlag = 0x10;
        for (uint32_t id : {kWornSword, kClass107}) {
            auto equip = std::make_unique<SEQUIPMENTATTR>();
            equip->unItemID = id;
            equip->nMaxDamage = 100;
            m_pItems->m_arrpEquipmentAttr[id] = std::move(equip);
        }
        m_pMain->InitItem();
        m_pMain->TradeState().m_byStallSize = 5;
        Pack().SetMaxArea(40);
        Pack().PutItem(0, kStack, 20);
        Pack().PutItem(1, kSingle, 1);
        Pack().PutItem(2, kNoStall, 1);
        Pack().PutItem(3, kWornSword, 1);
        Pack().PutItem(4, kClass107, 1);
        Pack().PutItem(5, kNoTrade, 1);
        Pack().PutItem(6, kNoSale, 1);
        SetEndurance(3, 40);
        SetEndurance(4, 40);
        m_pBackpack = static_cast<KOrvanBackpackMainDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 10, 10, 3, 1, 1));
        m_pHolder = MakePlayer(kHolderId, KVector3{-120.0f, -150.0f, 0.0f}, false);
        m_pHolder->CreateStallItemList();
        m_pHolder->m_strName = KBasicString(u"Trader");
        m_pMain->m_nGold = 5000000000LL;
        Sent().Clear();
    }
    SITEMATTR& Item(uint32_t id, uint16_t itemClass, uint32_t systemFlags) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = itemClass;
        attr->nPrice = 100;
        attr->byMaxStack = 20;
        attr->dwSystemFunctionFlag = systemFlags;
        attr->strIconName = KBasicString(u"icon");
        SITEMATTR& ref = *attr;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        return ref;
    }
    CItemAreaMain& Pack() { return *m_pMain->GetItemAreaMain(); }
    void SetEndurance(int32_t slot, uint16_t value) {
        CCompItemData* item = nullptr;
        ASSERT_EQ(Pack().GetItemByIdx(slot, item), CItemAreaMain::kFound);
        item->SetEndurance(value);
    }
    template <class T>
    T* Dialog(const char16_t* cls, std::initializer_list<const char16_t*> children) {
        auto* dialog = static_cast<T*>(UI().Manager()->CreateKDialog(cls, 0, 0, 400, 400, 5, 1, 1));
        for (const char16_t* child : children) {
            auto* w = static_cast<KWindowBase*>(KObject::CreateObject(child));
            dialog->AttachClientWindow(w);
            w->m_nWidth = w->m_nHeight = 32;
        }
        dialog->InitWindow();
        return dialog;
    }
    static SDragData BackpackDrag(uint32_t itemId, uint16_t slot) {
        SDragData drag;
        drag.m_wSourceKind = 1;
        drag.m_dwItemId = itemId;
        drag.m_wSlotIndex = slot;
        return drag;
    }
    static SStallItem Entry(uint32_t item, uint8_t count, uint32_t price, uint8_t slot) {
        SStallItem entry;
        entry.sItem.SetItemID(item);
        entry.sItem.SetCount(count);
        entry.unPrice = price;
        entry.bySlot = slot;
        return entry;
    }
    static SPopupCallbackData Popup(int32_t ok, int32_t number) {
        SPopupCallbackData data;
        data.nResult = ok;
        data.nNumber = number;
        return data;
    }
    static bool ReadAs(const std::vector<uint8_t>& bytes, auto& record) {
        CMessageReader in(bytes.data(), bytes.size());
        return record.Read(in);
    }
    static std::vector<uint8_t> Bytes(const auto&... records) {
        CMessageWriter w;
        (records.Write(w), ...);
        return w.Bytes();
    }
    CItemManager* m_pItems = nullptr;
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
    KPlayerBase* m_pHolder = nullptr;
};

// ---------------------------------------------------------------- 1281

bool TradeWindowsTestButtonOff(const KButtonBase* button) { return button && button->m_nButtonState == 2; }

TEST_F(TradeWindowsTest, TheBuyWindowShowsItemHoldingPlacesThreeAtATimeAndBuysTheChosenOne) {
    auto* buy = Dialog<KOrvanStallBuyDlg>(u"KOrvanStallBuyDlg",
                                          {u"KWindowBase", u"KButtonBase", u"KButtonBase", u"KSubSellLine", u"KSubSellLine",
                                           u"KSubSellLine", u"KOrvanPopupEdit", u"KScrollBarBase"});
    for (KSubSellLine* line : buy->m_apLines) {
        ASSERT_NE(line, nullptr);
        for (int i = 0; i < 4; ++i) line->AttachClientWindow(static_cast<KWindowBase*>(KObject::CreateObject(u"KItemPicture")));
        line->InitWindow();
    }
    for (int32_t place : {0, 2, 5, 7, 9}) m_pHolder->S2CStallUpdateOne(place, Entry(kStack, 4, 4000000000u, uint8_t(place)));
    buy->UpdateStallBuyDlg(m_pHolder);
    // One item-extension request (50/14) per entry.
    EXPECT_EQ(Sent().Sent().size(), 5u);
    Sent().Clear();
    std::vector<int32_t> shown;
    for (KSubSellLine* line : buy->m_apLines) shown.push_back(line->IsHidden() ? -1 : line->m_nStallSlot);
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 2, 5}));
    EXPECT_EQ(buy->m_pScrollBar->m_nRange, 2);
    EXPECT_EQ(buy->m_strTotal.View(), u"$0");  // nothing chosen
    EXPECT_TRUE(TradeWindowsTestButtonOff(buy->m_pBuyButton));

    // Line 1 is place 2; two of it cost 8,000,000,000, shown in full.
    buy->OnCommand(KOrvanStallBuyDlg::kCmdStallItemSelect, 1);
    EXPECT_EQ(buy->m_nSelectedSlot, 2);
    SPopupCallbackData two = Popup(1, 2), zero = Popup(1, 0);
    KOrvanStallBuyDlg::UpdateBuyCount(buy, &two, int32_t(sizeof(two)));
    KOrvanStallBuyDlg::UpdateBuyCount(buy, &zero, int32_t(sizeof(zero)));  // a 0 never replaces the count
    EXPECT_EQ(buy->m_byBuyCount, 2);
    EXPECT_EQ(buy->m_strTotal.View(), u"$8000000000");
    EXPECT_EQ(buy->m_strMoney.View(), u"$5000000000");
    // Past the limit: refused on this side.
    buy->OnBuy();
    EXPECT_EQ(m_pMain->ItemState().m_LastItemResponse, (KPlayerBase::SItemResponseReport{22, 8, 0, 255}));
    EXPECT_TRUE(Sent().Sent().empty());
    m_pHolder->TradeState().m_vecStallItem[2]->unPrice = 30;
    buy->OnBuy();
    EXPECT_EQ(Sent().Sent(),
              (std::vector<SSentGameMessage>{{3, 47, 4, Bytes(SStallTradeRequest{kHolderId, 30, 2, 2, 0, kStack})}}));

    // A line number the layout cannot give is logged and changes nothing.
    KLogCapture log;
    EXPECT_EQ(buy->OnCommand(KOrvanStallBuyDlg::kCmdStallItemSelect, 3), 0);
    EXPECT_EQ(log.Count(u"KOrvanStallBuyDlg::OnCommand() wSubID (=3) OUT OF RANGE\n"), 1u);
    EXPECT_EQ(buy->m_nSelectedSlot, 2);

    // Twenty entries: range 17; a refresh drops the selection.
    for (int32_t place = 0; place < 20; ++place) m_pHolder->S2CStallUpdateOne(place, Entry(kStack, 1, 5, uint8_t(place)));
    buy->UpdateStallBuyDlg(m_pHolder);
    EXPECT_EQ(buy->m_pScrollBar->m_nRange, 17);
    EXPECT_EQ(buy->m_nSelectedSlot, -1);
    // Closing asks the server to stop.
    Sent().Clear();
    buy->OnCancel();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 47, 7, Bytes(SStallOwnerRequest{kHolderId})}}));
}

// A refresh from the server scrolls the list up one row: the bar and the
// lines move together, one row, however the bar reports its new place.
TEST_F(TradeWindowsTest, ABuyWindowRefreshScrollsTheListUpOneRowWithItsBar) {
    auto* buy = Dialog<KOrvanStallBuyDlg>(u"KOrvanStallBuyDlg",
                                          {u"KWindowBase", u"KButtonBase", u"KButtonBase", u"KSubSellLine", u"KSubSellLine",
                                           u"KSubSellLine", u"KOrvanPopupEdit", u"KScrollBarBase"});
    for (KSubSellLine* line : buy->m_apLines) {
        ASSERT_NE(line, nullptr);
        for (int i = 0; i < 4; ++i) line->AttachClientWindow(static_cast<KWindowBase*>(KObject::CreateObject(u"KItemPicture")));
        line->InitWindow();
    }
    ASSERT_NE(buy->m_pScrollBar, nullptr);
    buy->m_pScrollBar->m_nWidth = 16;
    buy->m_pScrollBar->m_nHeight = 200;
    for (int32_t place = 0; place < 20; ++place) m_pHolder->S2CStallUpdateOne(place, Entry(kStack, 1, 5, uint8_t(place)));
    buy->UpdateStallBuyDlg(m_pHolder);
    ASSERT_EQ(buy->m_pScrollBar->m_nRange, 17);
    for (int i = 0; i < 5; ++i) buy->OnMouseWheel(-120);
    ASSERT_EQ(buy->m_nScrollPos, 5);
    ASSERT_EQ(buy->m_pScrollBar->GetPosition(), 5);
    buy->UpdateStallBuyDlg(m_pHolder);
    EXPECT_EQ(buy->m_nScrollPos, 4);
    EXPECT_EQ(buy->m_pScrollBar->GetPosition(), 4);
    std::vector<int32_t> shown;
    for (KSubSellLine* line : buy->m_apLines) shown.push_back(line->IsHidden() ? -1 : line->m_nStallSlot);
    EXPECT_EQ(shown, (std::vector<int32_t>{4, 5, 6}));
}

// Region 6's layout centres the six money and further labels at x 58 and
// wraps them at 60 pixels; other regions keep the layout's places.
TEST_F(TradeWindowsTest, InRegion6TheBuyWindowCentresItsSixLabels) {
    std::initializer_list<const char16_t*> children = {
        u"KWindowBase", u"KButtonBase", u"KButtonBase", u"KSubSellLine", u"KSubSellLine", u"KSubSellLine",
        u"KOrvanPopupEdit", u"KScrollBarBase", u"KWindowBase", u"KWindowBase", u"KWindowBase", u"KWindowBase",
        u"KLabel", u"KLabel", u"KLabel", u"KLabel", u"KLabel", u"KLabel"};
    for (int32_t region : {6, 2}) {
        Region().Set(region);
        auto* buy = Dialog<KOrvanStallBuyDlg>(u"KOrvanStallBuyDlg", children);
        ASSERT_NE(buy, nullptr);
        for (int32_t i = 12; i < 18; ++i) {
            auto* label = dynamic_cast<KLabel*>(buy->m_vecChild[i]);
            ASSERT_NE(label, nullptr);
            const bool centred = region == 6;
            EXPECT_EQ(label->m_nHAlign, centred ? 4 : 6) << region << " " << i;
            EXPECT_EQ(label->m_nVAlign, centred ? 4 : 6) << region << " " << i;
            EXPECT_EQ(label->m_nX, centred ? 58 : 0) << region << " " << i;
            EXPECT_EQ(label->m_nLabelWidth, centred ? 60 : -1) << region << " " << i;
        }
        UI().Manager()->DestroyKDialog(buy);
    }
}

// ---------------------------------------------------------------- 1280

// The set-up window with its layout children: five buttons, four fields,
// twenty slot icons, the selection frame and four money icons.
void TradeWindowsTestSellChildren(KOrvanStallSellSetupDlg* sell) {
    std::vector<const char16_t*> children(5, u"KButtonBase");
    for (int i = 0; i < 4; ++i) children.push_back(u"KOrvanPopupEdit");
    for (int i = 0; i < 20; ++i) children.push_back(u"KItemPicture");
    children.push_back(u"KWindowBase");
    for (int i = 0; i < 4; ++i) children.push_back(u"KWindowBase");
    for (const char16_t* child : children) sell->AttachClientWindow(static_cast<KWindowBase*>(KObject::CreateObject(child)));
}

// The set-up window with the layout's row picture ("GridPic": "NSTALL.ROW",
// 200 x 36), not yet set up.
KOrvanStallSellSetupDlg* TradeWindowsTestGridSellSetUp(WindowTestScope& ui) {
    auto* sell = static_cast<KOrvanStallSellSetupDlg*>(ui.Manager()->CreateKDialog(u"KOrvanStallSellSetupDlg", 0, 0, 400, 400, 5, 1, 1));
    if (!sell) return nullptr;
    TiXmlDocument layout;
    layout.Parse("<Window><GridPic CutPicSet=\"NSTALL.ROW\" CutPicX=\"0\" CutPicY=\"0\" CutPicWidth=\"200\" "
                 "CutPicHeight=\"36\"/></Window>");
    if (layout.RootElement()) sell->XMLSetProperties(layout.RootElement());
    return sell;
}

KOrvanStallSellSetupDlg* TradeWindowsTestSellSetUp(WindowTestScope& ui) {
    auto* sell = static_cast<KOrvanStallSellSetupDlg*>(ui.Manager()->CreateKDialog(u"KOrvanStallSellSetupDlg", 0, 0, 400, 400, 5, 1, 1));
    TradeWindowsTestSellChildren(sell);
    sell->InitWindow();
    sell->UpdateStallSellSetupDlg(0);
    return sell;
}

TEST_F(TradeWindowsTest, TheSetUpRefusesItemsByKindAndCodeAndKeepsAnEntryOnlyWithCountAndPrice) {
    KOrvanStallSellSetupDlg* sell = TradeWindowsTestSellSetUp(UI());
    struct Case {
        const char* name;
        uint32_t item;
        uint16_t slot;
        KPlayerBase::SItemResponseReport report;
        bool listed;
    } const cases[] = {
        {"no such item", kSingle, 9, {23, 11, kSingle, 9}, false},
        {"worn-down equipment", kWornSword, 3, {23, 50, kWornSword, 3}, false},
        {"user-function flag 0x20", kNoStall, 2, {23, 18, kNoStall, 2}, false},
        {"class 107 at any endurance", kClass107, 4, {}, true},
    };
    for (const Case& c : cases) {
        m_pMain->ItemState().m_LastItemResponse = {};
        SDragData drag = BackpackDrag(c.item, c.slot);
        sell->OnDrop(&drag);
        EXPECT_EQ(m_pMain->ItemState().m_LastItemResponse, c.report) << c.name;
        EXPECT_EQ(m_pMain->IsItemInStall(c.item), c.listed) << c.name;
        // Each listed single item waits for its price: cancelled, it goes.
        if (c.listed) {
            SPopupCallbackData cancel = Popup(0, 0);
            KOrvanStallSellSetupDlg::UpdateStallPrice(sell, &cancel, int32_t(sizeof(cancel)));
            EXPECT_FALSE(m_pMain->IsItemInStall(c.item)) << c.name;
            EXPECT_EQ(m_pBackpack->GetDragCount(c.item, c.slot), 0) << c.name;
        }
    }
    // A stack: count 6 of 20, then price 999,999,999: the total in full.
    SDragData stack = BackpackDrag(kStack, 0);
    sell->OnDrop(&stack);
    SPopupCallbackData six = Popup(1, 6), price = Popup(1, 999999999);
    KOrvanStallSellSetupDlg::UpdateStallCount(sell, &six, int32_t(sizeof(six)));
    KOrvanStallSellSetupDlg::UpdateStallPrice(sell, &price, int32_t(sizeof(price)));
    SStallItem* entry = nullptr;
    ASSERT_EQ(m_pMain->GetStallListItem(0, &entry), 0);
    EXPECT_EQ(entry->GetCount(), 6);
    EXPECT_EQ(entry->unPrice, 999999999u);
    EXPECT_EQ(m_pBackpack->GetDragCount(kStack, 0), 6);
    EXPECT_EQ(sell->m_strTotal.View(), u"$5999999994");
    // The count later goes to 200 x ... : 64 bits all the way.
    entry->sItem.SetCount(200);
    sell->UpdateRenderString();
    EXPECT_EQ(sell->m_strTotal.View(), u"$199999999800");
    entry->sItem.SetCount(6);
    // Start: a refusal on this side sent nothing, and the button comes back.
    EXPECT_FALSE(TradeWindowsTestButtonOff(sell->m_pStartButton));
    m_pMain->m_qwForbiddenCommands = uint64_t(1) << 9;
    sell->OnStartStall();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_FALSE(TradeWindowsTestButtonOff(sell->m_pStartButton));
    m_pMain->m_qwForbiddenCommands = 0;
    sell->OnStartStall();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 2);
    EXPECT_TRUE(TradeWindowsTestButtonOff(sell->m_pStartButton));

    // The stall closes (the backup is taken); Modify's set-up brings it back.
    Main()->SetCurrentState(EPS_Stall, 1, 0.0f);
    Main()->SetCurrentState(EPS_Stand, 1, 0.0f);
    EXPECT_EQ(m_pMain->GetStallItemCount(), 0);
    Main()->SetCurrentState(EPS_PreStall, 1, 0.0f);
    ASSERT_EQ(m_pMain->GetStallListItem(0, &entry), 0);
    EXPECT_EQ(entry->GetCount(), 6);
}

TEST_F(TradeWindowsTest, TheSetUpsCommandsFollowThePlayersStateAndOnlyModifyKeepsTheStallsName) {
    Switches().Set(FO_ENABLESTALLBUY, 1);
    KOrvanStallSellSetupDlg* sell = TradeWindowsTestSellSetUp(UI());
    const KBasicString defaultName = sell->m_pNameField->GetWindowText();
    // The kind of the one keep-stall request (47/0) sent since the last
    // clear; -1 for none or more than one.
    auto keepStall = [&]() -> int32_t {
        int32_t kind = -1, count = 0;
        for (const SSentGameMessage& m : Sent().Sent()) {
            SKeepStallRequest request;
            if (m.mainType == eMainFuncType_StallItem && m.byCmdType == 0 && ReadAs(m.payload, request)) {
                kind = request.byKind;
                ++count;
            }
        }
        return count == 1 ? kind : -1;
    };
    auto name = [&](int32_t ok, const char16_t* text) {
        SPopupCallbackData answer = Popup(ok, 0);
        answer.SetText(KBasicString(text));
        KOrvanStallSellSetupDlg::UpdateStallName(sell, &answer, int32_t(sizeof(answer)));
    };
    // A cancelled or empty name changes nothing; a confirmed one is kept.
    name(0, u"Cancelled");
    name(1, u"");
    EXPECT_EQ(sell->m_pNameField->GetWindowText().View(), defaultName.View());
    name(1, u"Fine Wares");
    EXPECT_EQ(sell->m_strStallName.View(), u"Fine Wares");

    // Hiding during the set-up is refused; closing it leaves the set-up (1).
    Main()->SetCurrentState(EPS_PreStall, 1, 0.0f);
    sell->ShowWindow(0x12, 0);
    Sent().Clear();
    sell->OnHideUI();
    EXPECT_FALSE(sell->IsHidden());
    EXPECT_EQ(keepStall(), -1);
    sell->OnCloseStall();
    EXPECT_TRUE(sell->IsHidden());
    EXPECT_EQ(keepStall(), 1);

    // The open stall: hiding keeps it, Escape ends it (2).
    Main()->SetCurrentState(EPS_Stall, 1, 0.0f);
    sell->UpdateStallSellSetupDlg(1);
    sell->ShowWindow(0x12, 0);
    Sent().Clear();
    sell->OnHideUI();
    EXPECT_TRUE(sell->IsHidden());
    EXPECT_EQ(keepStall(), -1);
    sell->ShowWindow(0x12, 0);
    Sent().Clear();
    sell->OnCancel();
    EXPECT_TRUE(sell->IsHidden());
    EXPECT_EQ(keepStall(), 2);

    // Modify asks for the set-up again (0), which keeps the stall's name...
    Sent().Clear();
    sell->UpdateStallSellSetupDlg(1);
    name(1, u"Fine Wares");
    sell->OnPreStall();
    EXPECT_EQ(keepStall(), 0);
    EXPECT_TRUE(TradeWindowsTestButtonOff(sell->m_pModifyButton));
    sell->UpdateStallSellSetupDlg(0);
    EXPECT_EQ(sell->m_pNameField->GetWindowText().View(), u"Fine Wares");
    // ... and the set-up after an end starts from the default name.
    sell->UpdateStallSellSetupDlg(1);
    Sent().Clear();
    sell->OnEndStall();
    EXPECT_EQ(keepStall(), 2);
    sell->UpdateStallSellSetupDlg(0);
    EXPECT_EQ(sell->m_pNameField->GetWindowText().View(), defaultName.View());
    EXPECT_EQ(sell->m_strStallName.View(), defaultName.View());
}

// ---------------------------------------------------------------- 1282

TEST_F(TradeWindowsTest, TheTradeWindowsButtonsFollowBothStepsAndItsDropsAreChecked) {
    std::vector<const char16_t*> children = {u"KWindowBase", u"KWindowBase", u"KButtonBase", u"KButtonBase", u"KButtonBase",
                                             u"KButtonBase", u"KButtonBase", u"KWindowBase", u"KWindowBase", u"KWindowBase",
                                             u"KWindowBase", u"KButtonBase", u"KButtonBase"};
    for (int i = 0; i < 32; ++i) children.push_back(u"KItemPicture");
    for (int i = 0; i < 7; ++i) children.push_back(u"KWindowBase");
    auto* trade = static_cast<KOrvanP2PTradeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanP2PTradeDlg", 0, 0, 400, 400, 5, 1, 1));
    for (const char16_t* child : children) trade->AttachClientWindow(static_cast<KWindowBase*>(KObject::CreateObject(child)));
    trade->InitWindow();
    struct Case {
        int32_t own, other;
        bool offered;
        // confirm, back, commit: 1 enabled, 0 disabled
        int confirm, back, commit;
    } const cases[] = {
        {101, 101, false, 0, 0, 0}, {101, 101, true, 1, 0, 0}, {102, 101, true, 0, 1, 0},
        {102, 102, true, 0, 1, 1},  {102, 103, true, 0, 0, 1}, {103, 103, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        m_pMain->TradeState().SetMyPCTOPCTradeStep(c.own);
        m_pMain->TradeState().SetOtherPCTOPCTradeStep(c.other);
        trade->m_unOtherMoney = c.offered ? 10 : 0;
        trade->m_pBackButton->ForceButtonState(2);
        trade->m_pCommitButton->ForceButtonState(2);
        trade->RefreshButtonState();
        EXPECT_EQ(!TradeWindowsTestButtonOff(trade->m_pConfirmButton), c.confirm != 0) << c.own << "/" << c.other;
        EXPECT_EQ(!TradeWindowsTestButtonOff(trade->m_pBackButton), c.back != 0) << c.own << "/" << c.other;
        EXPECT_EQ(!TradeWindowsTestButtonOff(trade->m_pCommitButton), c.commit != 0) << c.own << "/" << c.other;
    }
    m_pMain->TradeState().SetMyPCTOPCTradeStep(101);
    struct Drop {
        uint32_t item;
        uint16_t slot;
        KPlayerBase::SItemResponseReport report;
    } const drops[] = {{kSingle, 9, {28, 11, kSingle, 9}}, {kNoTrade, 5, {28, 16, kNoTrade, 5}}};
    for (const Drop& d : drops) {
        SDragData drag = BackpackDrag(d.item, d.slot);
        trade->OnDrop(&drag);
        EXPECT_EQ(m_pMain->ItemState().m_LastItemResponse, d.report);
    }
    EXPECT_TRUE(Sent().Sent().empty());
    // One item: offered with count 1 at once; the same slot again is a change of count.
    SDragData single = BackpackDrag(kSingle, 1);
    trade->OnDrop(&single);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    SPCTOPCTRADESELECT add;
    add.byUpdateType = EPTU_Add;
    add.bySlot = 1;
    add.byCount = 1;
    add.unItemID = kSingle;
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 41, 10, Bytes(add)}));
    // The server's confirmation carries the item's forge bytes: the entry
    // keeps them and its change of count sends them back with it.
    add.byIsOwn = 1;
    add.byItemForgeFlag = 1;
    add.byItemForgeNameLen = 3;
    trade->SetMyItemInfo(add);
    Sent().Clear();
    trade->m_nCalcSlot = 1;
    trade->m_unCalcItemID = kSingle;
    trade->TakeCount(1);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    SPCTOPCTRADESELECT modify;
    ASSERT_TRUE(ReadAs(Sent().Sent()[0].payload, modify));
    EXPECT_EQ(modify.byUpdateType, EPTU_Modify);
    EXPECT_EQ(modify.byCount, 2);
    EXPECT_EQ(modify.byItemForgeFlag, 1);
    EXPECT_EQ(modify.byItemForgeNameLen, 3);
    // A change confirmed with a lower count changes nothing; indexes past the lists are logged.
    modify.byCount = 0;
    modify.byIsOwn = 1;
    trade->SetMyItemInfo(modify);
    EXPECT_EQ(trade->m_vecOwnItems[0].byCount, 1);
    KLogCapture log;
    SPCTOPCTRADESELECT far = modify;
    far.byIndex = 40;
    far.byUpdateType = EPTU_Remove;
    trade->SetMyItemInfo(far);
    trade->SetOtherItemInfo(far);
    EXPECT_EQ(log.Count(u"KOrvanP2PTradeDlg::SetMyItemInfo() index 40 past the list\n"), 1u);
    EXPECT_EQ(log.Count(u"KOrvanP2PTradeDlg::SetOtherItemInfo() index 40 past the list\n"), 1u);
    EXPECT_EQ(trade->m_vecOwnItems.size(), 1u);
    // The offered entry dragged out: let go on the window itself it stays
    // offered; let go outside it (and taken by no window) it is taken back.
    Sent().Clear();
    SDragData out;
    out.m_wSourceKind = 11;
    out.m_wSlotIndex = 0;
    out.m_dwItemId = kSingle;
    trade->m_bHidden = 0;  // a drag starts only from the shown window
    trade->OnDropped(&out, KPoint{200, 200}, 0, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    trade->OnDropped(&out, KPoint{5000, 5000}, 0, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    SPCTOPCTRADESELECT remove;
    ASSERT_TRUE(ReadAs(Sent().Sent()[0].payload, remove));
    EXPECT_EQ(remove.byUpdateType, EPTU_Remove);
    EXPECT_EQ(remove.byIndex, 0);
    EXPECT_EQ(remove.bySlot, 1);
    EXPECT_EQ(remove.unItemID, kSingle);
}

// The trade window with the sample layout's kinds of children: labels for
// names and pet names, a time bar at 45.
namespace {
KOrvanP2PTradeDlg* TradeWindowsTestP2PWindow(WindowTestScope& ui) {
    std::vector<const char16_t*> children = {u"KLabel",      u"KLabel",      u"KButtonBase", u"KButtonBase",
                                             u"KButtonBase", u"KButtonBase", u"KButtonBase", u"KWindowBase",
                                             u"KWindowBase", u"KLabel",      u"KLabel",      u"KButtonBase",
                                             u"KButtonBase"};
    for (int i = 0; i < 32; ++i) children.push_back(u"KItemPicture");
    children.push_back(u"KTimeBar");
    for (int i = 0; i < 2; ++i) children.push_back(u"KWindowBase");
    for (int i = 0; i < 4; ++i) children.push_back(u"KSimplePicture");
    auto* trade = static_cast<KOrvanP2PTradeDlg*>(ui.Manager()->CreateKDialog(u"KOrvanP2PTradeDlg", 0, 0, 400, 420, 5, 1, 1));
    for (const char16_t* child : children) {
        auto* w = static_cast<KWindowBase*>(KObject::CreateObject(child));
        w->m_nWidth = w->m_nHeight = 32;
        trade->AttachClientWindow(w);
    }
    trade->InitWindow();
    return trade;
}
}  // namespace

// Drawn at the window's place: the amounts under the children, each side's
// lock over them while that side has confirmed or committed, at the lock
// window's place (the left-column flag puts the own lock at 25).
TEST_F(TradeWindowsTest, TheTradeWindowDrawsTheAmountsUnderItsChildrenAndTheLocksOverThem) {
    EngineTestRenderer renderer;
    KOrvanP2PTradeDlg* trade = TradeWindowsTestP2PWindow(UI());
    ASSERT_TRUE(GiveBackPicture(trade->m_pOwnLock, u"P2P.OWNLOCK", 170.0f, 240.0f));
    ASSERT_TRUE(GiveBackPicture(trade->m_pOtherLock, u"P2P.OTHERLOCK", 170.0f, 240.0f));
    ASSERT_TRUE(GiveBackPicture(trade->m_apMoneyPictures[0], u"P2P.GOLD", 16.0f, 16.0f));
    trade->m_pOwnLock->m_nY = 70;
    trade->m_pOtherLock->m_nY = 70;
    m_pMain->TradeState().SetMyPCTOPCTradeStep(101);
    m_pMain->TradeState().SetOtherPCTOPCTradeStep(101);
    trade->StartTrade(1, KBasicString(u"Trader"), kHolderId);
    trade->ShowWindow(eShow_Show, 0);
    trade->m_strOwnMoney = KBasicString(u"1200");
    trade->m_nX = 30;
    trade->m_nY = 40;
    const auto& calls = renderer.m_vecCalls;
    auto first = [&](const std::string& name, const std::u16string& text) {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].name == name && calls[i].text == text) return int64_t(i);
        return int64_t(-1);
    };
    struct Case {
        int32_t own, other;
        bool ownLock, otherLock;
    } const cases[] = {{101, 101, false, false}, {102, 101, true, false}, {102, 103, true, true}, {103, 102, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << "/" << c.other);
        m_pMain->TradeState().SetMyPCTOPCTradeStep(c.own);
        m_pMain->TradeState().SetOtherPCTOPCTradeStep(c.other);
        renderer.ClearCalls();
        trade->RenderWindow(KPoint{0, 0}, 0);
        const int64_t amount = first("DrawText", u"1200"), gold = first("DrawTileName", u"P2P.GOLD"),
                      ownLock = first("DrawTileName", u"P2P.OWNLOCK"), otherLock = first("DrawTileName", u"P2P.OTHERLOCK");
        ASSERT_GE(amount, 0);
        ASSERT_GE(gold, 0);
        EXPECT_LT(amount, gold);  // a child over the amount
        EXPECT_EQ(ownLock >= 0, c.ownLock);
        EXPECT_EQ(otherLock >= 0, c.otherLock);
        if (ownLock >= 0) {
            EXPECT_GT(ownLock, gold);
            EXPECT_EQ(calls[size_t(ownLock)].args[2], 30 + 25);
            EXPECT_EQ(calls[size_t(ownLock)].args[3], 40 + 70);
        }
        if (otherLock >= 0) {
            EXPECT_GT(otherLock, gold);
            EXPECT_EQ(calls[size_t(otherLock)].args[2], 30 + 211);
        }
    }
    UI().Manager()->DestroyKDialog(trade);
}

// Each amount is drawn right-aligned to end at 164 (the left column) or 352
// on the line 324, the own one on the side the left-column flag gives it, in
// the colour of its digit count (a letter in it makes it white); the own
// slots start at 36 or 222 by the same flag.
TEST_F(TradeWindowsTest, TheTradeWindowDrawsEachAmountOnItsSideInItsDigitColour) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    KOrvanP2PTradeDlg* trade = TradeWindowsTestP2PWindow(UI());
    m_pMain->TradeState().SetMyPCTOPCTradeStep(101);
    m_pMain->TradeState().SetOtherPCTOPCTradeStep(101);
    for (int32_t left : {1, 0}) {
        SCOPED_TRACE(left);
        trade->ShowWindow(eShow_Hide, 0);
        trade->StartTrade(left, KBasicString(u"Trader"), kHolderId);
        trade->ShowWindow(eShow_Show, 0);
        EXPECT_EQ(trade->m_apOwnSlots[0]->m_nX, left ? 36 : 222);
        EXPECT_EQ(trade->m_apOtherSlots[1]->m_nX, (left ? 222 : 36) + 39);
        trade->m_strOwnMoney = KBasicString(u"$1,234,567");
        trade->m_strOtherMoney = KBasicString(u"12a");
        trade->m_nX = 30;
        trade->m_nY = 40;
        renderer.ClearCalls();
        trade->RenderWindow(KPoint{0, 0}, 0);
        struct Amount {
            std::u16string text;
            int32_t right;
            KColor colour;
        } const amounts[] = {{u"$1,234,567", left ? 164 : 352, KColor{255, 51, 102, 255}},
                             {u"12a", left ? 352 : 164, KColor{255, 255, 255, 255}}};
        for (const Amount& a : amounts) {
            SCOPED_TRACE(std::string(a.text.begin(), a.text.end()));
            const auto calls = renderer.Calls("DrawText");
            auto it = std::find_if(calls.begin(), calls.end(), [&](const auto& call) { return call.text == a.text; });
            ASSERT_NE(it, calls.end());
            EXPECT_EQ(it->args[0], 30 + a.right - 7 * int32_t(a.text.size()));
            EXPECT_EQ(it->args[1], 40 + 324);
            EXPECT_EQ(it->args[2], double(a.colour.ToARGB()));
            EXPECT_EQ(it->args[5], 14);
        }
    }
    trade->ShowWindow(eShow_Hide, 0);
    UI().Manager()->DestroyKDialog(trade);
}

// The partner's commit starts the count-down bar with its seconds (a bar
// that does not run draws nothing); hiding the window stops it. Showing the
// window offers the pet button only to a player with a pet, and a pet
// offered shows its name in its quality's colour.
TEST_F(TradeWindowsTest, TheTradeWindowsCountDownRunsAndItsPetButtonAndNamesFollowThePets) {
    Singletons().Fresh<CPetManager>();
    KOrvanP2PTradeDlg* trade = TradeWindowsTestP2PWindow(UI());
    auto* bar = dynamic_cast<KTimeBar*>(trade->m_pTimeBar);
    ASSERT_NE(bar, nullptr);
    m_pMain->TradeState().SetMyPCTOPCTradeStep(101);
    m_pMain->TradeState().SetOtherPCTOPCTradeStep(101);
    m_pMain->PetState().m_PetList.vecPet.clear();
    trade->ShowWindow(eShow_Show, 0);
    EXPECT_TRUE(TradeWindowsTestButtonOff(trade->m_pPetButton));
    trade->ShowWindow(eShow_Hide, 0);
    SPetAttrInfo pet;
    pet.qwPetID = 77;
    m_pMain->PetState().m_PetList.vecPet.push_back(pet);
    trade->ShowWindow(eShow_Show, 0);
    EXPECT_FALSE(TradeWindowsTestButtonOff(trade->m_pPetButton));
    EXPECT_EQ(bar->m_bRunning, 0);
    EXPECT_TRUE(bar->IsHidden());

    trade->CountDown(7);
    EXPECT_FALSE(bar->IsHidden());
    EXPECT_EQ(bar->m_bRunning, 1);
    EXPECT_FLOAT_EQ(bar->GetTimeMax(), 7.0f);
    EXPECT_FLOAT_EQ(bar->GetElapsedTime(), 0.0f);

    for (bool own : {true, false}) {
        SCOPED_TRACE(own ? "own" : "partner");
        SPCTOPCTRADESELECT add;
        add.byUpdateType = EPTU_PetAdd;
        add.qwPetID = 90;
        add.wPetQuality = 1120;
        add.strPetName = u"Fluff";
        KColor expected{255, 255, 255, 255};
        CPetManager::Instance()->GetPetNameColor(expected, 1.12f);
        ASSERT_NE(expected, (KColor{255, 255, 255, 255}));
        auto* label = dynamic_cast<KSimpleLabel*>(own ? trade->m_pOwnPetName : trade->m_pOtherPetName);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->m_pText, nullptr);
        if (own) trade->SetMyItemInfo(add);
        else trade->SetOtherItemInfo(add);
        EXPECT_EQ(label->m_pText->m_strText, KBasicString(u"Fluff"));
        EXPECT_EQ(label->m_pText->m_Color, expected);
    }

    trade->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(bar->m_bRunning, 0);
    m_pMain->PetState().m_PetList.vecPet.clear();
    UI().Manager()->DestroyKDialog(trade);
}

// The second tip of a partner's piece of equipment compares it with what
// the player wears in its position; with debug output on its grey line
// names that position (not the partner's backpack slot).
TEST_F(TradeWindowsTest, ThePartnersSecondTipNamesTheEquipmentPositionItComparesWith) {
    KOrvanP2PTradeDlg* trade = TradeWindowsTestP2PWindow(UI());
    m_pMain->TradeState().SetMyPCTOPCTradeStep(101);
    m_pMain->TradeState().SetOtherPCTOPCTradeStep(101);
    trade->ShowWindow(eShow_Show, 0);
    const uint8_t position = CItemManager::TransEquipClassify2Index(3);
    ASSERT_NE(int32_t(position), 9);
    CCompItemData worn;
    worn.SetItemID(kWornSword);
    worn.SetCount(1);
    ASSERT_EQ(m_pMain->SetDollEquip(position, &worn, 0), 0);
    SPCTOPCTRADESELECT add;
    add.byUpdateType = EPTU_Add;
    add.bySlot = 9;
    add.byCount = 1;
    add.unItemID = kWornSword;
    trade->SetOtherItemInfo(add);
    auto* tips = Singletons().Fresh<CTipManager>();
    tips->m_bQueryingTip2 = 1;
    DebugLevel().Set(kDebugMessageLevelOn);
    KFormattedTextData* data = nullptr;
    ASSERT_EQ(trade->QueryTipData(nullptr, &data, nullptr, nullptr, KOrvanP2PTradeDlg::kSlots), 0);
    ASSERT_NE(data, nullptr);
    ASSERT_GE(data->m_vecItems.Count(), 1);
    KBasicString expected;
    expected.sprintf(u"(DEBUG)ID=%u, Equip Idx=%d", kWornSword, int32_t(position));
    EXPECT_EQ(data->m_vecItems[data->m_vecItems.Count() - 1]->m_strText, expected);
    EXPECT_EQ(data->m_vecItems[data->m_vecItems.Count() - 1]->m_Color, (KColor{255, 130, 130, 140}));
    tips->m_bQueryingTip2 = 0;
    UI().Manager()->DestroyKDialog(trade);
}

TEST_F(TradeWindowsTest, TheMoneyCalculatorsMaximumIsTheMoneyClampedToAnInt) {
    auto* calculator = static_cast<KOrvanCalculatorBase*>(UI().Manager()->CreateKDialog(u"KOrvanCalculateDlg", 0, 0, 100, 100, 6, 1, 1));
    auto* trade = static_cast<KOrvanP2PTradeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanP2PTradeDlg", 0, 0, 400, 400, 5, 1, 1));
    std::vector<const char16_t*> children = {u"KWindowBase", u"KWindowBase", u"KButtonBase", u"KButtonBase", u"KButtonBase"};
    for (const char16_t* child : children) trade->AttachClientWindow(static_cast<KWindowBase*>(KObject::CreateObject(child)));
    trade->InitWindow();
    m_pMain->TradeState().SetMyPCTOPCTradeStep(101);
    for (int64_t gold : {5000000000LL, 4294967396LL, 1234LL}) {
        m_pMain->m_nGold = gold;
        trade->m_pMoneyButton->ForceButtonState(0);
        trade->OnBtn_TakeMoney();
        EXPECT_EQ(calculator->m_nMaxValue, int32_t(std::min<int64_t>(gold, 2147483647))) << gold;
    }
}

// ---------------------------------------------------------------- 1290

TEST_F(TradeWindowsTest, ThePortableTotalCountsOneItemsPriceAndTheSellButtonComesBackOnlyWhenNothingWent) {
    auto* portable = MakePortableWindow();
    portable->OnShowWindow(1);
    Sent().Clear();
    // Six of the stack of 20: six times what one item pays (100 x 0.2).
    m_pMain->ModifyPortableTradeItem(0, Entry(kStack, 6, 1, 0));
    m_pMain->ModifyPortableTradeItem(1, Entry(kSingle, 1, 1, 1));
    portable->UpdateRenderString();
    EXPECT_EQ(portable->m_strTotal.View(), u"140");
    // A sale refused on this side clears the list and the taken marks; Sell comes back.
    m_pBackpack->SetDragCount(kNoSale, 6, 1);
    m_pMain->ModifyPortableTradeItem(2, Entry(kNoSale, 1, 1, 6));
    portable->OnSellItems();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pMain->ItemState().m_LastItemResponse, (KPlayerBase::SItemResponseReport{88, 17, kNoSale, 6}));
    EXPECT_EQ(m_pBackpack->GetDragCount(kNoSale, 6), 0);
    EXPECT_FALSE(TradeWindowsTestButtonOff(portable->m_pSellButton));
    // A sent sale leaves the button off until the window shows again.
    m_pMain->ModifyPortableTradeItem(0, Entry(kStack, 6, 1, 0));
    portable->OnSellItems();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 2);
    EXPECT_TRUE(TradeWindowsTestButtonOff(portable->m_pSellButton));
    // A refused drop: flag 0x10.
    SDragData noSale = BackpackDrag(kNoSale, 6);
    portable->OnDrop(&noSale);
    EXPECT_EQ(m_pMain->ItemState().m_LastItemResponse, (KPlayerBase::SItemResponseReport{88, 17, kNoSale, 6}));
    // Closing ends the service: 50/8 with 32 and 66.
    Sent().Clear();
    portable->OnCancel();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 50);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 8);
}

// The portable window draws its cached back picture, then the total at
// (79, 185) from its place, left-aligned in size 14, then its children on top.
TEST_F(TradeWindowsTest, ThePortableWindowDrawsItsTotalOverItsPictureAndUnderItsChildren) {
    EngineTestRenderer renderer;
    auto* portable = MakePortableWindow();
    ASSERT_TRUE(GiveBackPicture(portable, u"PORT.BACK", 300.0f, 300.0f));
    portable->ShowWindow(eShow_Show, 0);
    m_pMain->ModifyPortableTradeItem(0, Entry(kStack, 6, 1, 0));
    portable->UpdateIcon();
    portable->UpdateRenderString();
    portable->m_nX = 30;
    portable->m_nY = 40;
    portable->OnDirtyNotify();
    portable->RenderWindow(KPoint{0, 0}, 0);
    const auto& calls = renderer.m_vecCalls;
    auto first = [&](const std::string& name, const std::u16string& text) {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].name == name && calls[i].text == text) return int64_t(i);
        return int64_t(-1);
    };
    // The total (six of the stack at 20 each) and the count the slot icon
    // writes on its item live, as a child.
    const int64_t cache = first("DrawTileTexture", u""), total = first("DrawText", u"120");
    int64_t iconCount = -1;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].name == "DrawText" && calls[i].text == u"6" && int64_t(i) > cache) iconCount = int64_t(i);
    ASSERT_GE(cache, 0);
    ASSERT_GE(total, 0);
    ASSERT_GE(iconCount, 0);
    EXPECT_LT(cache, total);
    EXPECT_LT(total, iconCount) << "the children draw over the total";
    const auto& text = calls[size_t(total)];
    EXPECT_EQ(text.args[0], 30 + 79);
    EXPECT_EQ(text.args[1], 40 + 185);
    EXPECT_EQ(text.args[3], 0) << "left-aligned";
    EXPECT_EQ(text.args[5], 14);
    // Hidden, nothing.
    portable->ShowWindow(eShow_Hide, 0);
    renderer.ClearCalls();
    portable->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(renderer.m_vecCalls.empty());
    UI().Manager()->DestroyKDialog(portable);
}

// Putting backpack items into the portable list: a single item goes in with
// count 1 at once; a stack of 20 asks the calculator (maximum 20, showing 1)
// and takes what the player confirms; a cancelled calculator, or a confirmed
// 0, takes the new entry out again and leaves nothing taken in the backpack.
TEST_F(TradeWindowsTest, APortableDropListsOneOrWhatTheCalculatorConfirms) {
    auto* calculator = static_cast<KOrvanCalculatorBase*>(UI().Manager()->CreateKDialog(u"KOrvanCalculateDlg", 0, 0, 100, 100, 6, 1, 1));
    ASSERT_NE(calculator, nullptr);
    auto* portable = MakePortableWindow();
    struct Case {
        const char* name;
        uint32_t item;
        uint16_t slot;
        bool asks;       // the calculator is opened
        int32_t answer;  // -1: cancelled, else the confirmed value
        int32_t listed;  // the entry's count afterwards, 0: no entry
    } const cases[] = {
        {"single", kSingle, 1, false, 0, 1},
        {"stack, 5 confirmed", kStack, 0, true, 5, 5},
        {"stack, all 20", kStack, 0, true, 20, 20},
        {"stack, cancelled", kStack, 0, true, -1, 0},
        {"stack, 0 confirmed", kStack, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        portable->OnShowWindow(1);  // an empty list, nothing taken
        calculator->m_pfnCallback = nullptr;
        calculator->m_nMaxValue = 1;
        SDragData drag = BackpackDrag(c.item, c.slot);
        EXPECT_EQ(portable->OnDrop(&drag), 1) << c.name;
        EXPECT_EQ(calculator->m_pfnCallback != nullptr, c.asks) << c.name;
        if (c.asks) {
            EXPECT_EQ(calculator->m_nMaxValue, 20) << c.name;
            EXPECT_EQ(calculator->m_strScreenNumber.View(), u"1") << c.name;
            EXPECT_EQ(portable->m_nSelectedSlot, 0) << c.name;
            SPopupCallbackData answer;
            answer.nResult = c.answer >= 0 ? 1 : 0;
            answer.nNumber = std::max(c.answer, 0);
            KOrvanPortableTradeDlg::UpdateCount(portable, &answer, int32_t(sizeof(answer)));
        }
        SStallItem* entry = nullptr;
        const bool held = m_pMain->GetPortableTradeItem(0, &entry) == 0 && entry;
        EXPECT_EQ(held ? int32_t(entry->GetCount()) : 0, c.listed) << c.name;
        EXPECT_EQ(m_pBackpack->GetDragCount(c.item, c.slot), c.listed) << c.name << ": taken in the backpack";
        if (c.listed) {
            EXPECT_EQ(int32_t(entry->bySlot), int32_t(c.slot)) << c.name;
            EXPECT_EQ(entry->unPrice, 1u) << c.name;
            EXPECT_FALSE(portable->m_apSlotIcons[0]->IsHidden()) << c.name;
        } else {
            EXPECT_EQ(portable->m_nSelectedSlot, -1) << c.name;
            EXPECT_TRUE(portable->m_apSlotIcons[0]->IsHidden()) << c.name;
        }
    }
    UI().Manager()->DestroyKDialog(portable);
}

// With all ten slots listed a further drop is refused without a word;
// dragging the third of five entries out over the world gives its count
// back and moves the fourth and fifth up one slot.
TEST_F(TradeWindowsTest, AFullPortableListRefusesAndADragOutPacksTheList) {
    auto* portable = MakePortableWindow();
    portable->OnShowWindow(1);
    for (int32_t i = 0; i < 10; ++i) ASSERT_EQ(m_pMain->ModifyPortableTradeItem(i, Entry(kStack, 1, 1, 0)), 0);
    const auto before = m_pMain->ItemState().m_LastItemResponse;
    SDragData single = BackpackDrag(kSingle, 1);
    EXPECT_EQ(portable->OnDrop(&single), 1);
    EXPECT_EQ(m_pMain->ItemState().m_LastItemResponse, before) << "no error";
    EXPECT_EQ(m_pBackpack->GetDragCount(kSingle, 1), 0);
    for (int32_t i = 0; i < 10; ++i) {
        SStallItem* entry = nullptr;
        ASSERT_EQ(m_pMain->GetPortableTradeItem(i, &entry), 0);
        EXPECT_EQ(entry->sItem.GetItemID(), kStack) << i;
    }

    m_pMain->ClearPortableTradeList();
    m_pBackpack->ClearDragCount();
    for (int32_t i = 0; i < 5; ++i) {
        ASSERT_EQ(m_pMain->ModifyPortableTradeItem(i, Entry(i == 2 ? kSingle : kStack, uint8_t(i + 1), 1, i == 2 ? 1 : 0)), 0);
        m_pBackpack->SetDragCount(i == 2 ? kSingle : kStack, i == 2 ? 1 : 0, i + 1);
    }
    portable->UpdateIcon();
    SDragData out;
    ASSERT_EQ(portable->AskDragData(2, &out), 1);
    EXPECT_EQ(out.m_wSourceKind, 29);
    portable->OnDropped(&out, KPoint{5000, 5000}, 0, 0);
    std::vector<int32_t> counts;
    for (int32_t i = 0; i < 5; ++i) {
        SStallItem* entry = nullptr;
        counts.push_back(m_pMain->GetPortableTradeItem(i, &entry) == 0 && entry ? int32_t(entry->GetCount()) : 0);
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 4, 5, 0}));
    EXPECT_EQ(m_pBackpack->GetDragCount(kSingle, 1), 0) << "given back";
    EXPECT_EQ(portable->m_nSelectedSlot, -1);
    EXPECT_TRUE(portable->m_apSlotIcons[4]->IsHidden());
    UI().Manager()->DestroyKDialog(portable);
}

// ---------------------------------------------------------------- 1049

TEST_F(TradeWindowsTest, TheExchangeUsesAtMostTenSlotsAndItsAnswerEmptiesThem) {
    auto* exchange = static_cast<KOrvanExchangeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanExchangeDlg", 0, 0, 300, 300, 5, 1, 1));
    exchange->InitWindow();
    SEXCHANGEITEMATTR row;
    row.unSerialID = 9;
    row.nGroupID = 1;
    row.unCompleteSize = 12;  // past the ten slots
    row.vecoNeedItem = {{int32_t(kStack), 5, 1}};
    std::vector<const SEXCHANGEITEMATTR*> list{&row};
    exchange->OnShowWindow(1);
    exchange->SetLinkExchangeItemData(&list);
    ASSERT_EQ(exchange->Chosen(), &row);
    EXPECT_EQ(exchange->SlotsInUse(), 10);
    // A stack of 20 where 5 are needed: 5 go in; a second drop is refused (19917).
    EXPECT_EQ(exchange->PutItem(kStack, 0, -1), 1);
    EXPECT_EQ(exchange->m_aSlots[0].byCount, 5);
    EXPECT_EQ(m_pBackpack->GetDragCount(kStack, 0), 5);
    EXPECT_EQ(exchange->PutItem(kStack, 0, 0), 0);
    EXPECT_EQ(exchange->PutItem(kSingle, 1, -1), 0);  // not wanted (16293)
    exchange->DoAfterExchange();
    EXPECT_EQ(exchange->m_aSlots[0].unItemID, 0u);
    EXPECT_TRUE(exchange->m_aSources[0].empty());
    // The request: 96 bytes with the header.
    SExchangeSendRecord record;
    record.unSerialID = 9;
    record.aSlots[0] = {kStack, 5};
    record.wNpcID = 20;
    record.bySlotsInUse = 10;
    EXPECT_EQ(Bytes(record).size() + 4, 96u);
}

TEST_F(TradeWindowsTest, TheRepeatFlagDecidesWhetherTheSameItemFillsAnotherSlot) {
    auto* exchange = static_cast<KOrvanExchangeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanExchangeDlg", 0, 0, 300, 300, 5, 1, 1));
    exchange->InitWindow();
    Pack().PutItem(7, kStack, 20);
    struct Case {
        uint32_t repeat;
        std::vector<int32_t> counts;  // slots 0 and 1 after two drops from two stacks
    } const cases[] = {
        {1, {2, 2}},  // the second stack fills the next slot
        {0, {2, 0}},  // it joins slot 0, which holds what the first entry needs: refused (19917)
    };
    for (const Case& c : cases) {
        SEXCHANGEITEMATTR row;
        row.unSerialID = 3;
        row.unCompleteSize = 2;
        row.bRepeatNeedItem = c.repeat;
        row.vecoNeedItem = {{int32_t(kStack), 2, 1}, {int32_t(kStack), 4, 1}};
        std::vector<const SEXCHANGEITEMATTR*> list{&row};
        exchange->OnShowWindow(1);
        m_pBackpack->ClearDragCount();
        exchange->SetLinkExchangeItemData(&list);
        exchange->PutItem(kStack, 0, -1);
        exchange->PutItem(kStack, 7, -1);
        EXPECT_EQ((std::vector<int32_t>{exchange->m_aSlots[0].byCount, exchange->m_aSlots[1].byCount}), c.counts) << c.repeat;
        // Changing the exchange gives every count back.
        exchange->ChooseExchange(0);
        EXPECT_EQ(m_pBackpack->GetDragCount(kStack, 0) + m_pBackpack->GetDragCount(kStack, 7), 0) << c.repeat;
    }
    // Holding fewer than an entry needs: nothing goes in.
    SEXCHANGEITEMATTR row;
    row.unCompleteSize = 1;
    row.vecoNeedItem = {{int32_t(kSingle), 5, 1}};
    std::vector<const SEXCHANGEITEMATTR*> list{&row};
    exchange->SetLinkExchangeItemData(&list);
    EXPECT_EQ(exchange->PutItem(kSingle, 1, -1), 0);
    EXPECT_EQ(exchange->m_aSlots[0].unItemID, 0u);
}

}  // namespace

// The layout's "GridPic" is the row picture: one under each full row of
// five usable slots, drawn into the cache over the back picture.
TEST_F(TradeWindowsTest, TheSetUpDrawsARowPictureUnderEachRowOfFiveSlots) {
    EngineTestRenderer renderer;
    auto* sell = TradeWindowsTestGridSellSetUp(UI());
    ASSERT_NE(sell, nullptr);
    sell->InitWindow();
    sell->ShowWindow(eShow_Show, 0);
    if (m_pMain->TradeState().m_vecStallItem.Count() == 0) m_pMain->CreateStallItemList();
    ASSERT_GE(m_pMain->TradeState().m_vecStallItem.Count(), 15);
    for (uint8_t size : {uint8_t(5), uint8_t(15), uint8_t(14)}) {
        m_pMain->TradeState().m_byStallSize = size;
        sell->OnDirtyNotify();
        renderer.ClearCalls();
        sell->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::vector<double>> rows;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"NSTALL.ROW") rows.push_back({call.args[2], call.args[3], call.args[4], call.args[5]});
        std::vector<std::vector<double>> expected;
        for (int32_t r = 0; r < size / 5; ++r)
            expected.push_back({63, double(65 + 39 * r), 200, 36});
        EXPECT_EQ(rows, expected) << int(size);
    }
    UI().Manager()->DestroyKDialog(sell);
}

// The set-up's drawing order at its place on the screen: the cached back
// picture, the row pictures, the total (right-aligned to end at 287, at
// 310), the children, and last the selection frame's picture, 32 x 32 at the
// selected icon; the frame window itself stays hidden.
TEST_F(TradeWindowsTest, TheSetUpDrawsRowsTotalChildrenAndLastTheSelectionFrame) {
    EngineTestRenderer renderer;
    auto* sell = TradeWindowsTestGridSellSetUp(UI());
    ASSERT_NE(sell, nullptr);
    TradeWindowsTestSellChildren(sell);
    sell->InitWindow();
    ASSERT_TRUE(GiveBackPicture(sell->m_pSelectionFrame, u"NSTALL.FRAME", 40.0f, 40.0f));
    sell->m_pSelectionFrame->m_nWidth = 50;  // the frame's own size does not count
    sell->m_pSelectionFrame->m_nHeight = 50;
    if (m_pMain->TradeState().m_vecStallItem.Count() == 0) m_pMain->CreateStallItemList();
    m_pMain->TradeState().m_byStallSize = 10;
    m_pMain->S2CStallUpdateOne(2, Entry(kStack, 4, 30, 0));
    sell->UpdateStallSellSetupDlg(0);
    sell->ShowWindow(eShow_Show, 0);
    KWindowBase* icon = sell->m_apSlotIcons[2];
    icon->SetRelativePos(150, 65);
    sell->m_nSelectedSlot = 2;
    sell->m_strTotal = u"$120";
    sell->m_nX = 30;
    sell->m_nY = 40;
    sell->OnDirtyNotify();
    renderer.ClearCalls();
    sell->RenderWindow(KPoint{0, 0}, 0);
    const auto& calls = renderer.m_vecCalls;
    auto first = [&](const std::string& name, const std::u16string& text) {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].name == name && calls[i].text == text) return int64_t(i);
        return int64_t(-1);
    };
    const int64_t row = first("DrawTileName", u"NSTALL.ROW"), total = first("DrawText", u"$120"),
                  frame = first("DrawTileName", u"NSTALL.FRAME");
    ASSERT_GE(row, 0);
    ASSERT_GE(total, 0);
    ASSERT_GE(frame, 0);
    EXPECT_LT(row, total);
    EXPECT_LT(total, frame);
    EXPECT_EQ(calls[size_t(row)].args[2], 30 + 63);
    EXPECT_EQ(calls[size_t(row)].args[3], 40 + 65);
    EXPECT_EQ(renderer.Calls("DrawTileName").back().text, u"NSTALL.FRAME");
    EXPECT_EQ(calls[size_t(frame)].args[2], 30 + 150);
    EXPECT_EQ(calls[size_t(frame)].args[3], 40 + 65);
    const STileExtent extent = TileExtent(renderer, u"NSTALL.FRAME");
    EXPECT_NEAR(extent.right, 30 + 150 + 32, 1e-3);
    EXPECT_NEAR(extent.bottom, 40 + 65 + 32, 1e-3);
    EXPECT_TRUE(sell->m_pSelectionFrame->IsHidden());
    // No selection, no frame.
    sell->m_nSelectedSlot = -1;
    renderer.ClearCalls();
    sell->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(first("DrawTileName", u"NSTALL.FRAME"), -1);
    UI().Manager()->DestroyKDialog(sell);
}

// ---------------------------------------------------------------- slot icons of 1280 and 1290

// A click on a slot icon selects that slot (the icon keeps its slot as its
// index, the entry's merge id beside it); the slot's tip describes the
// backpack item the entry comes from, and a slot without an entry has none.
TEST_F(TradeWindowsTest, ASlotIconsClickSelectsItsSlotAndItsTipDescribesTheBackpackItem) {
    std::vector<const char16_t*> sellChildren(5, u"KButtonBase");
    for (int i = 0; i < 4; ++i) sellChildren.push_back(u"KOrvanPopupEdit");
    for (int i = 0; i < 20; ++i) sellChildren.push_back(u"KItemPicture");
    for (int i = 0; i < 5; ++i) sellChildren.push_back(u"KWindowBase");
    auto* sell = static_cast<KOrvanStallSellSetupDlg*>(UI().Manager()->CreateKDialog(u"KOrvanStallSellSetupDlg", 0, 0, 400, 400, 5, 1, 1));
    for (const char16_t* child : sellChildren) sell->AttachClientWindow(static_cast<KWindowBase*>(KObject::CreateObject(child)));
    sell->InitWindow();
    auto* portable = MakePortableWindow();
    portable->OnShowWindow(1);

    // Two entries each: the stack (merge id 7) in slot 2, the single item in slot 3.
    auto withMerge = [](SStallItem entry, uint16_t merge) {
        entry.sItem.SetMergeID(merge);
        return entry;
    };
    m_pMain->S2CStallUpdateOne(2, withMerge(Entry(kStack, 4, 30, 0), 7));
    m_pMain->S2CStallUpdateOne(3, Entry(kSingle, 1, 50, 1));
    m_pMain->ModifyPortableTradeItem(2, withMerge(Entry(kStack, 4, 1, 0), 7));
    m_pMain->ModifyPortableTradeItem(3, Entry(kSingle, 1, 1, 1));
    sell->UpdateStallSellSetupDlg(0);
    portable->UpdateIcon();

    struct Window {
        const char* name;
        KDialogBase* dialog;
        std::function<KWindowBase*(int32_t)> icon;
        std::function<int32_t()> selected;
    } const windows[] = {
        {"set-up", sell, [&](int32_t n) { return sell->m_apSlotIcons[size_t(n)]; }, [&] { return sell->m_nSelectedSlot; }},
        {"portable", portable, [&](int32_t n) { return portable->m_apSlotIcons[size_t(n)]; },
         [&] { return portable->m_nSelectedSlot; }},
    };
    for (const Window& w : windows) {
        auto* icon2 = dynamic_cast<KItemPicture*>(w.icon(2));
        auto* icon3 = dynamic_cast<KItemPicture*>(w.icon(3));
        ASSERT_TRUE(icon2 && icon3) << w.name;
        EXPECT_EQ(icon2->m_nIndex, 2) << w.name << ": the icon keeps its slot, not the merge id";
        EXPECT_EQ(icon2->m_wSourceIndex, 7) << w.name;
        EXPECT_FALSE(icon2->IsHidden()) << w.name;
        for (KItemPicture* icon : {icon3, icon2}) {
            icon->OnLButtonDown(KPoint{}, KPoint{});
            icon->OnLButtonUp(KPoint{}, KPoint{});
            EXPECT_EQ(w.selected(), icon->m_nIndex) << w.name;
        }
        KFormattedTextData* tip = nullptr;
        int32_t mode = 0, direction = 0;
        EXPECT_EQ(w.dialog->QueryTipData(icon2, &tip, &mode, &direction, 2), 0) << w.name;
        EXPECT_NE(tip, nullptr) << w.name;
        EXPECT_EQ(mode, 3) << w.name;
        tip = nullptr;
        EXPECT_EQ(w.dialog->QueryTipData(w.icon(0), &tip, &mode, &direction, 0), 1) << w.name << ": an empty slot";
        EXPECT_EQ(w.dialog->QueryTipData(icon2, &tip, &mode, &direction, 40), 1) << w.name << ": past the slots";
        EXPECT_EQ(tip, nullptr) << w.name;
    }
    // The set-up's fields follow the selected entry.
    EXPECT_EQ(sell->m_pPriceField->GetWindowText().View(), u"30");
    // A slot past the stall size (5) gives no tip, whatever it holds.
    m_pMain->S2CStallUpdateOne(6, Entry(kSingle, 1, 50, 1));
    KFormattedTextData* tip = nullptr;
    EXPECT_EQ(sell->QueryTipData(sell->m_apSlotIcons[6], &tip, nullptr, nullptr, 6), 1);
}

// A backpack drag docks on the set-up's or the portable window's slot icon
// that holds the cursor by the icon's own test, its right and bottom edges
// included; not between icons, not past the stall size (5), not on the open
// stall and not for another drag.
TEST_F(TradeWindowsTest, ABackpackDragDocksOnTheSlotIconHoldingTheCursorEdgesIncluded) {
    std::vector<const char16_t*> sellChildren(5, u"KButtonBase");
    for (int i = 0; i < 4; ++i) sellChildren.push_back(u"KOrvanPopupEdit");
    for (int i = 0; i < 20; ++i) sellChildren.push_back(u"KItemPicture");
    for (int i = 0; i < 5; ++i) sellChildren.push_back(u"KWindowBase");
    auto* sell = static_cast<KOrvanStallSellSetupDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanStallSellSetupDlg", 0, 0, 400, 400, 5, 1, 1));
    for (const char16_t* child : sellChildren) sell->AttachClientWindow(static_cast<KWindowBase*>(KObject::CreateObject(child)));
    sell->InitWindow();
    auto* portable = MakePortableWindow();
    portable->OnShowWindow(1);
    // Icon n at (10 + 40 n, 20), 32 x 32, in both windows.
    auto place = [](auto& icons) {
        for (size_t n = 0; n < icons.size(); ++n) {
            icons[n]->m_nX = 10 + 40 * int32_t(n);
            icons[n]->m_nY = 20;
            icons[n]->m_nWidth = icons[n]->m_nHeight = 32;
        }
    };
    place(sell->m_apSlotIcons);
    place(portable->m_apSlotIcons);
    sell->m_bHidden = 0;
    portable->m_bHidden = 0;
    struct Case {
        const char* what;
        int32_t x, y;
        int32_t running;
        uint16_t source;
        int result;
        int32_t dockX;
    } const cases[] = {
        {"inside icon 1", 60, 30, 0, 1, 1, 50},
        {"icon 0's right and bottom edge", 42, 52, 0, 1, 1, 10},
        {"between icons 0 and 1", 45, 30, 0, 1, 0, 0},
        {"icon 5, past the stall size", 215, 30, 0, 1, 0, 0},
        {"the open stall", 60, 30, 1, 1, 0, 0},
        {"another drag", 60, 30, 0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueScope<SClientPoint> cursor(CInputManager::Instance()->m_ptCursor, SClientPoint{c.x, c.y});
        SDragData drag = BackpackDrag(kStack, 0);
        drag.m_wSourceKind = c.source;
        sell->m_bRunning = c.running;
        KPoint dock{-1, -1};
        EXPECT_EQ(sell->AskDragDock(&drag, &dock), c.result) << "set-up";
        if (c.result) EXPECT_EQ((std::pair<int32_t, int32_t>{dock.x, dock.y}), (std::pair<int32_t, int32_t>{c.dockX, 20}));
        // The portable window has no open state and uses all ten icons.
        if (c.running) continue;
        const int expected = c.x == 215 ? 1 : c.result;
        dock = KPoint{-1, -1};
        EXPECT_EQ(portable->AskDragDock(&drag, &dock), expected) << "portable";
        if (expected)
            EXPECT_EQ((std::pair<int32_t, int32_t>{dock.x, dock.y}),
                      (std::pair<int32_t, int32_t>{c.x == 215 ? 210 : c.dockX, 20}));
    }
    sell->m_bRunning = 0;
    UI().Manager()->DestroyKDialog(portable);
    UI().Manager()->DestroyKDialog(sell);
}

// ---------------------------------------------------------------- the portable trade service

// 50/8 code 65 puts the player into the item-mall service and opens 1290
// beside the backpack; a listed item's sale goes as one 55/2; closing asks
// to end the service (50/8 with 32, 66), and the answer 66 stands the
// player up and hides the window.
TEST_F(TradeWindowsTest, TheServicesResult65OpensThePortableWindowAndItsCloseEndsTheService) {
    auto* portable = MakePortableWindow();
    portable->ShowWindow(1, 0);
    m_pBackpack->ShowWindow(1, 0);
    auto result = [&](uint8_t code) {
        std::vector<uint8_t> bytes(8, 0);
        bytes.push_back(code);
        bytes.resize(16, 0);
        CMessageReader reader(bytes.data(), bytes.size());
        return m_pMain->S2CIBUseResult(reader);
    };
    ASSERT_EQ(result(65), 0);
    EXPECT_EQ(Main()->GetCurrentStateID(), 4) << "the item-mall service";
    EXPECT_FALSE(portable->IsHidden());
    EXPECT_FALSE(m_pBackpack->IsHidden());

    // The single item goes in at once (no calculator) and sells as one record.
    Sent().Clear();
    SDragData single = BackpackDrag(kSingle, 1);
    portable->OnDrop(&single);
    EXPECT_EQ(m_pBackpack->GetDragCount(kSingle, 1), 1);
    portable->OnSellItems();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& sale = Sent().Sent()[0];
    EXPECT_EQ(sale.mainType, 55);
    EXPECT_EQ(sale.byCmdType, 2);
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 0, 2, 0, 255, 1, 1, 0, 0, uint8_t(kSingle), uint8_t(kSingle >> 8), 0, 0,
                                           0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(sale.payload, expected);

    // Escape closes it and asks to end the service; the answer stands him up.
    Sent().Clear();
    portable->OnCancel();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 50);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 8);
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{0, 0, 32, 66}));
    portable->ShowWindow(0x12, 0);
    ASSERT_EQ(result(66), 0);
    EXPECT_EQ(Main()->GetCurrentStateID(), EPS_Stand);
    EXPECT_TRUE(portable->IsHidden());
}

// ---------------------------------------------------------------- the exchange's request

// Yes in the exchange's confirmation sends 55/1 for the talking NPC with
// the slots' items, the slots in use and the exchange's serial; the button
// goes off and the backpack's taken marks are cleared. No sends nothing,
// and neither does Yes while no NPC is talked to. The NPC's number goes in
// whatever it is, 0 included.
TEST_F(TradeWindowsTest, TheExchangesYesSendsItsRequestForTheTalkingNpc) {
    auto* exchange = MakeExchangeWindow(true);
    auto* menu = static_cast<KOrvanNpcMenuDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 300, 2, 1, 1));
    ASSERT_NE(menu, nullptr);
    for (const uint16_t number : {uint16_t(20), uint16_t(0)}) {
        SCOPED_TRACE(number);
        SNPCData data;
        data.wNpcID = number;
        auto npc = std::make_unique<KNPCBase>();
        npc->m_bDestroyed = 0;
        npc->SetupProperties();
        npc->m_nObjectID = 0x3000000000000014ll;
        npc->m_pNPCData = &data;

        SEXCHANGEITEMATTR row;
        row.unSerialID = 9;
        row.nGroupID = 1;
        row.unCompleteSize = 2;
        row.vecoNeedItem = {{int32_t(kStack), 5, 1}};
        std::vector<const SEXCHANGEITEMATTR*> list{&row};
        exchange->OnShowWindow(1);
        exchange->SetLinkExchangeItemData(&list);
        ASSERT_EQ(exchange->PutItem(kStack, 0, -1), 1);
        Sent().Clear();
        KOrvanExchangeDlg::OnConfirmExchange(exchange, 8, 0, nullptr, 0);
        EXPECT_TRUE(Sent().Sent().empty()) << "no NPC";
        {
            // Unbound before the NPC goes, whatever the checks below find.
            Bridge().BindKActor(0x14u, 0x30000000u, npc.get());
            menu->SetTalkNpcID(uint64_t(npc->m_nObjectID));
            struct Unbind {
                std::function<void()> run;
                ~Unbind() { run(); }
            } unbind{[&] {
                Bridge().UnBind(0x14u, 0x30000000u);
                menu->SetTalkNpcID(0);
            }};
            KOrvanExchangeDlg::OnConfirmExchange(exchange, 16, 0, nullptr, 0);
            EXPECT_TRUE(Sent().Sent().empty()) << "no";
            KOrvanExchangeDlg::OnConfirmExchange(exchange, 8, 0, nullptr, 0);
            EXPECT_EQ(Sent().Sent().size(), 1u);
            if (Sent().Sent().size() == 1u) {
                const SSentGameMessage& sent = Sent().Sent()[0];
                EXPECT_EQ(sent.mainType, 55);
                EXPECT_EQ(sent.byCmdType, 1);
                SExchangeSendRecord expected;
                expected.unSerialID = 9;
                expected.aSlots[0] = {kStack, 5};
                expected.wNpcID = number;
                expected.bySlotsInUse = 2;
                EXPECT_EQ(sent.payload, Bytes(expected));
                EXPECT_EQ(sent.payload.size() + 4, 96u);
            }
            EXPECT_EQ(m_pBackpack->GetDragCount(kStack, 0), 0);
            EXPECT_TRUE(TradeWindowsTestButtonOff(exchange->m_pExchangeButton));
        }
        npc->m_pNPCData = nullptr;
        npc->Destroy();
        exchange->DoAfterExchange();
        exchange->OnShowWindow(0);
    }
}

// The exchange's group box lists each group once, at the place of its first
// row, and its exchange box the chosen group's exchanges in list order, each
// box's selection command choosing; the exchange button asks first (string
// 19916, answered by OnConfirmExchange) and does nothing while another box of
// the player is open.
TEST_F(TradeWindowsTest, TheExchangeListsEachGroupOnceAndAsksBeforeItExchanges) {
    auto* exchange = static_cast<KOrvanExchangeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanExchangeDlg", 0, 0, 300, 300, 5, 1, 1));
    for (int32_t i = 0; i < 17; ++i) {
        const char16_t* kind = u"KWindowBase";
        if (i == 3 || i == 5) kind = u"KComboBox";
        if (i >= 6 && i <= 15) kind = u"KItemPicture";
        if (i == 16) kind = u"KButton";
        exchange->AddClientWindow(kind, 0, 0, 36, 36, 0, 1);
    }
    exchange->InitWindow();
    ASSERT_NE(exchange->m_pGroupCombo, nullptr);
    ASSERT_NE(exchange->m_pExchangeCombo, nullptr);
    ASSERT_NE(exchange->m_pExchangeButton, nullptr);
    const int32_t groups[5] = {7, 3, 7, 5, 3};
    SEXCHANGEITEMATTR rows[5];
    std::vector<const SEXCHANGEITEMATTR*> list;
    for (int32_t i = 0; i < 5; ++i) {
        rows[i].unSerialID = uint32_t(10 + i);
        rows[i].nGroupID = groups[i];
        rows[i].nGroupStrID = 100 + groups[i];
        rows[i].nExchangeValue = 200 + i;
        rows[i].unCompleteSize = 1;
        list.push_back(&rows[i]);
    }
    exchange->ShowWindow(eShow_Show, 0);
    exchange->SetLinkExchangeItemData(&list);
    EXPECT_EQ(exchange->m_vecGroupIDs, (std::vector<int32_t>{7, 3, 5}));
    EXPECT_EQ(exchange->m_pGroupCombo->GetCount(), 3);
    EXPECT_EQ(exchange->m_pGroupCombo->GetCurSel(), 0);
    EXPECT_EQ(exchange->m_vecExchangeIndexes, (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(exchange->m_pExchangeCombo->GetCount(), 2);
    EXPECT_EQ(exchange->Chosen(), &rows[0]);
    // The group box's selection (sub id 0 in the high half), then the
    // exchange box's (sub id 1).
    exchange->m_pGroupCombo->SetCurSel(1, 0);
    exchange->OnCommand(KComboBox::kSelChangeCommand, 0);
    EXPECT_EQ(exchange->m_vecExchangeIndexes, (std::vector<uint32_t>{1, 4}));
    EXPECT_EQ(exchange->Chosen(), &rows[1]);
    exchange->m_pExchangeCombo->SetCurSel(1, 0);
    exchange->OnCommand(KComboBox::kSelChangeCommand, intptr_t(1) << 16);
    EXPECT_EQ(exchange->Chosen(), &rows[4]);

    ASSERT_NE(m_pMain, nullptr);
    if (!UI().Manager()->GetMessageBox()) UI().Manager()->InitMessageBox(WindowTestLayouts());
    exchange->m_pExchangeButton->SetButtonDefaultState(0);
    auto boxOpen = [&] {
        KMessageBox* box = UI().Manager()->GetMessageBox();
        return box && !box->IsHidden() && box->m_pfnCallBack == &KOrvanExchangeDlg::OnConfirmExchange;
    };
    m_pMain->m_bConfirmBoxOpen = 1;
    exchange->OnExchange();
    EXPECT_FALSE(boxOpen()) << "another box is open";
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
    m_pMain->m_bConfirmBoxOpen = 0;
    Sent().Clear();
    exchange->OnExchange();
    ASSERT_TRUE(boxOpen());
    EXPECT_EQ(UI().Manager()->GetMessageBox()->m_pCallBackOwner, exchange);
    EXPECT_EQ(UI().Manager()->GetMessageBox()->m_wMsgType, 24);
    EXPECT_EQ(UI().Manager()->GetMessageBox()->m_wCallBackTag, 0);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
    EXPECT_TRUE(Sent().Sent().empty()) << "nothing before the answer";
    UI().Manager()->GetMessageBox()->OnNoCallBack();
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    exchange->ShowWindow(eShow_Hide, 0);
}

// A slot dragged out of the exchange and dropped outside the window gives
// its items back to the backpack, also where a window there took the drop
// (the backpack answers every drop it is given); dropped on the window
// itself it stays.
TEST_F(TradeWindowsTest, AnExchangeSlotDroppedOutsideTheWindowGoesBack) {
    auto* exchange = MakeExchangeWindow(false);
    SEXCHANGEITEMATTR row;
    row.unSerialID = 9;
    row.nGroupID = 1;
    row.unCompleteSize = 1;
    row.vecoNeedItem = {{int32_t(kStack), 5, 1}};
    std::vector<const SEXCHANGEITEMATTR*> list{&row};
    exchange->ShowWindow(eShow_Show, 0);
    struct Case {
        const char* name;
        KPoint point;
        int32_t accepted;
        bool back;
    } const cases[] = {
        {"over the world", KPoint{5000, 5000}, 0, true},
        {"onto the backpack", KPoint{5000, 5000}, 1, true},
        {"onto the window", KPoint{100, 100}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pBackpack->ClearDragCount();
        exchange->SetLinkExchangeItemData(&list);
        ASSERT_EQ(exchange->PutItem(kStack, 0, -1), 1);
        ASSERT_EQ(m_pBackpack->GetDragCount(kStack, 0), 5);
        SDragData out;
        ASSERT_EQ(exchange->AskDragData(0, &out), 1);
        EXPECT_EQ(out.m_wSourceKind, 28);
        exchange->OnDropped(&out, c.point, c.accepted, 0);
        EXPECT_EQ(m_pBackpack->GetDragCount(kStack, 0), c.back ? 0 : 5);
        EXPECT_EQ(exchange->m_aSlots[0].unItemID, c.back ? 0u : kStack);
        EXPECT_EQ(exchange->m_aSources[0].empty(), c.back);
        EXPECT_EQ(exchange->m_apSlotIcons[0]->IsHidden() != 0, c.back);
    }
    exchange->ShowWindow(eShow_Hide, 0);
}

// A stall line's name label is a KLabel in the layout: the name reaches the
// lines the label draws, not only its text.
TEST_F(TradeWindowsTest, AStallLinesNameReachesTheLinesItsLabelDraws) {
    m_pItems->m_arrpItemAttr[kSingle]->strItemName = KBasicString(u"Plain Ring");
    auto* line = static_cast<KSubSellLine*>(KObject::CreateObject(u"KSubSellLine"));
    ASSERT_NE(line, nullptr);
    for (const char16_t* child : {u"KItemPicture", u"KWindowBase", u"KWindowBase", u"KLabel"}) {
        auto* w = static_cast<KWindowBase*>(KObject::CreateObject(child));
        w->Init();
        line->AttachClientWindow(w);
    }
    line->InitWindow();
    auto* label = dynamic_cast<KLabel*>(line->m_pNameLabel);
    ASSERT_NE(label, nullptr);
    line->UpdateData(Entry(kSingle, 2, 40, 1));
    EXPECT_EQ(label->GetLines(), (std::vector<KBasicString>{KBasicString(u"Plain Ring")}));
    // The object system deletes it (a delete here would leave its table a
    // freed entry).
    line->Destroy();
}

// The exchange's information text goes into its rich editor (child 24),
// the repeat line green or red; its scroll bar (26) ranges over the lines
// past nine and follows command 13; the frames (27 usable, 28 not) are
// drawn into the background 2 pixels up and left of each slot.
TEST_F(TradeWindowsTest, TheExchangeWritesItsInformationScrollsItAndFramesItsSlots) {
    auto* exchange = static_cast<KOrvanExchangeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanExchangeDlg", 0, 0, 400, 400, 5, 1, 1));
    for (int32_t i = 0; i < 29; ++i) {
        const char16_t* kind = u"KWindowBase";
        if (i == 3 || i == 5) kind = u"KComboBox";
        if ((i >= 6 && i <= 15) || (i >= 19 && i <= 23)) kind = u"KItemPicture";
        if (i == 16) kind = u"KButton";
        if (i == 24) kind = u"KRichEditor";
        if (i == 26) kind = u"KScrollBar";
        const int32_t x = i >= 6 && i <= 15 ? 20 + 40 * (i - 6) : 0;
        const bool tall = i == 24 || i == 26;
        KWindowBase* child = exchange->AddClientWindow(kind, x, tall ? 150 : 100, tall ? 200 : 36, tall ? 144 : 36, 0, 1);
        if (i == 27 || i == 28) {
            ASSERT_NE(child->m_pSpellTile, nullptr);
            SCutPicData* pic = child->m_pSpellTile->CutPicSetName(0, KBasicString(i == 27 ? u"FRAME.USE" : u"FRAME.OFF"));
            ASSERT_NE(pic, nullptr);
            pic->m_fSrcWidth = 36.0f;
            pic->m_fSrcHeight = 36.0f;
        }
    }
    exchange->InitWindow();
    ASSERT_NE(exchange->m_pInfoText, nullptr);
    ASSERT_NE(exchange->m_pScrollBar, nullptr);
    SEXCHANGEITEMATTR row;
    row.unSerialID = 4;
    row.unCompleteSize = 2;
    row.bRepeatNeedItem = 0;
    for (int32_t i = 0; i < 12; ++i) row.vecoNeedItem.push_back({int32_t(kStack), 1, 1});
    std::vector<const SEXCHANGEITEMATTR*> list{&row};
    exchange->ShowWindow(eShow_Show, 0);
    exchange->SetLinkExchangeItemData(&list);
    const int32_t lines = exchange->m_pInfoText->GetLineCount();
    EXPECT_EQ(lines, 4 + 1 + 12);
    EXPECT_EQ(exchange->m_pScrollBar->m_nRange, lines - 9);
    EXPECT_EQ(exchange->m_pScrollBar->GetPosition(), 0);
    // Command 13 moves it a line: down for a negative value, up for a
    // positive one, within the range.
    exchange->OnCommand(KOrvanExchangeDlg::kScrollTextEvent, -1);
    EXPECT_EQ(exchange->m_pScrollBar->GetPosition(), 1);
    EXPECT_EQ(exchange->m_pInfoText->m_wCurrentPos, 1);
    exchange->OnCommand(KOrvanExchangeDlg::kScrollTextEvent, 1);
    exchange->OnCommand(KOrvanExchangeDlg::kScrollTextEvent, 1);
    EXPECT_EQ(exchange->m_pScrollBar->GetPosition(), 0);
    // The frames: the two slots in use take the usable one at (18, 98).
    EngineTestRenderer renderer;
    exchange->RenderWindow(KPoint{0, 0}, 0);
    std::vector<std::pair<std::u16string, double>> frames;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"FRAME.USE" || call.text == u"FRAME.OFF") frames.push_back({call.text, call.args[2]});
    ASSERT_GE(frames.size(), 10u);
    EXPECT_EQ(frames[0], (std::pair<std::u16string, double>{u"FRAME.USE", 18}));
    EXPECT_EQ(frames[1], (std::pair<std::u16string, double>{u"FRAME.USE", 58}));
    EXPECT_EQ(frames[2], (std::pair<std::u16string, double>{u"FRAME.OFF", 98}));
    // A backpack drag docks on the slot in use under the cursor (slot 1 at
    // 60, 100), not on a slot out of use (slot 2) nor for another drag.
    struct Dock {
        int32_t x;
        uint16_t source;
        int result;
    } const docks[] = {{70, 1, 1}, {110, 1, 0}, {70, 28, 0}};
    for (const Dock& d : docks) {
        SCOPED_TRACE(testing::Message() << d.x << "/" << d.source);
        ValueScope<SClientPoint> cursor(CInputManager::Instance()->m_ptCursor, SClientPoint{d.x, 110});
        SDragData drag = BackpackDrag(kStack, 0);
        drag.m_wSourceKind = d.source;
        KPoint dock{-1, -1};
        EXPECT_EQ(exchange->AskDragDock(&drag, &dock), d.result);
        if (d.result) EXPECT_EQ((std::pair<int32_t, int32_t>{dock.x, dock.y}), (std::pair<int32_t, int32_t>{60, 100}));
    }
    exchange->ShowWindow(eShow_Hide, 0);
}

// With debug output on the buy window writes the holder's id and one line
// per entry holding an item, two to a row, right of the window.
// The buy window's texts go into its cache at the window's own
// coordinates, over the back picture and under the children (a line's texts
// come after them); a line draws its price and count, then its icon and
// label, then over the whole line the hover picture while hovered and the
// selection picture while selected.
TEST_F(TradeWindowsTest, TheBuyWindowDrawsItsTextsUnderItsLinesAndALinesFramesOverItsLabel) {
    m_pItems->m_arrpItemAttr[kStack]->strItemName = KBasicString(u"Draught");
    auto* buy = Dialog<KOrvanStallBuyDlg>(u"KOrvanStallBuyDlg",
                                          {u"KWindowBase", u"KButtonBase", u"KButtonBase", u"KSubSellLine", u"KSubSellLine",
                                           u"KSubSellLine", u"KOrvanPopupEdit", u"KScrollBarBase"});
    for (KSubSellLine* line : buy->m_apLines) {
        ASSERT_NE(line, nullptr);
        for (const char16_t* child : {u"KItemPicture", u"KWindowBase", u"KWindowBase", u"KLabel"}) {
            auto* w = static_cast<KWindowBase*>(KObject::CreateObject(child));
            w->m_nWidth = w->m_nHeight = 20;
            line->AttachClientWindow(w);
        }
        line->m_nWidth = 260;
        line->m_nHeight = 58;
        line->InitWindow();
    }
    KSubSellLine* first = buy->m_apLines[0];
    ASSERT_TRUE(GiveBackPicture(first->m_pHover, u"STALL.HOVER", 24.0f, 24.0f));
    ASSERT_TRUE(GiveBackPicture(first->m_pSelection, u"STALL.SELECT", 24.0f, 24.0f));
    first->SetRelativePos(20, 130);
    m_pHolder->S2CStallUpdateOne(0, Entry(kStack, 4, 30, 0));
    buy->UpdateStallBuyDlg(m_pHolder);
    buy->ShowWindow(eShow_Show, 0);
    buy->m_nX = 30;
    buy->m_nY = 40;
    EngineTestRenderer renderer;
    const auto& calls = renderer.m_vecCalls;
    auto find = [&](const std::string& name, const std::u16string& text) {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].name == name && calls[i].text == text) return int64_t(i);
        return int64_t(-1);
    };
    auto render = [&] {
        buy->OnDirtyNotify();
        renderer.ClearCalls();
        buy->RenderWindow(KPoint{0, 0}, 0);
    };
    render();
    const int64_t holder = find("DrawText", u"Trader"), total = find("DrawText", u"$0"),
                  price = find("DrawText", u"30"), count = find("DrawText", u"4"), icon = find("DrawTileName", u"icon");
    ASSERT_GE(price, 0);
    EXPECT_LT(price, count);
    EXPECT_LT(count, icon);
    ASSERT_GE(holder, 0);
    ASSERT_GE(total, 0);
    ASSERT_GE(count, 0);
    EXPECT_LT(holder, count);
    EXPECT_LT(total, count);
    EXPECT_EQ(calls[size_t(holder)].args[0], 94);  // the cache's own coordinates
    EXPECT_EQ(calls[size_t(holder)].args[1], 56);
    EXPECT_EQ(find("DrawTileName", u"STALL.HOVER"), -1);
    EXPECT_EQ(find("DrawTileName", u"STALL.SELECT"), -1);

    buy->OnCommand(KOrvanStallBuyDlg::kCmdStallItemSelect, 0);
    first->OnIntoWindow();
    render();
    const int64_t hover = find("DrawTileName", u"STALL.HOVER"), select = find("DrawTileName", u"STALL.SELECT");
    ASSERT_GE(hover, 0);
    ASSERT_GE(select, 0);
    const int64_t label = find("DrawText", u"Draught");
    ASSERT_GE(label, 0);
    EXPECT_LT(label, hover);
    EXPECT_LT(hover, select);
    EXPECT_EQ(calls[size_t(hover)].args[2], 20);
    EXPECT_EQ(calls[size_t(hover)].args[3], 130);
    const STileExtent extent = TileExtent(renderer, u"STALL.SELECT");
    EXPECT_NEAR(extent.right, 20 + 260, 1e-3);
    EXPECT_NEAR(extent.bottom, 130 + 58, 1e-3);
    first->OnLeaveWindow();
    render();
    EXPECT_EQ(find("DrawTileName", u"STALL.HOVER"), -1);
    EXPECT_GE(find("DrawTileName", u"STALL.SELECT"), 0);
}

// The buy window's money is the player's money of the current kind: 1 is
// silver, every other kind (2 and above too) gold.
TEST_F(TradeWindowsTest, TheBuyWindowsMoneyIsSilverOnlyForKind1) {
    auto* buy = Dialog<KOrvanStallBuyDlg>(u"KOrvanStallBuyDlg",
                                          {u"KWindowBase", u"KButtonBase", u"KButtonBase", u"KSubSellLine", u"KSubSellLine",
                                           u"KSubSellLine", u"KOrvanPopupEdit", u"KScrollBarBase"});
    m_pMain->m_nSilver = 77;
    struct Case {
        int32_t kind;
        const char16_t* money;
    } const cases[] = {{0, u"$5000000000"}, {1, u"$77"}, {2, u"$5000000000"}, {3, u"$5000000000"}};
    for (const Case& c : cases) {
        Switches().Set(FO_SETCURRENTGOLDTYPE, c.kind);
        buy->UpdateRenderString();
        EXPECT_EQ(buy->m_strMoney.View(), c.money) << c.kind;
    }
}

// The set-up's and the portable trade's money icons: kind 1 shows the
// silver ones; every other kind GetGoldType gives (0, a general kind of 2 or
// more, a negative stored kind) the gold ones, as the trade windows know
// no other money.
TEST_F(TradeWindowsTest, TheSetUpAndPortableMoneyIconsAreSilverOnlyForKind1) {
    KOrvanStallSellSetupDlg* sell = TradeWindowsTestSellSetUp(UI());
    auto* portable = MakePortableWindow();
    struct Case {
        int32_t stored;
        int32_t general;  // SETGENERALNPCGOLDTYPE, for a stored kind of 2 or more
        bool silver;
    } const cases[] = {{0, 1, false}, {1, 0, true}, {2, 1, true}, {2, 0, false}, {2, 5, false}, {-1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << "/" << c.general);
        Switches().Set(FO_SETGENERALNPCGOLDTYPE, c.general);
        sell->SetGoldType(c.stored);
        portable->SetGoldType(c.stored);
        ASSERT_NE(sell->m_apMoneyIcons[3], nullptr);
        ASSERT_NE(portable->m_apMoneyIcons[1], nullptr);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(sell->m_apMoneyIcons[size_t(i)]->IsHidden() == 0, (i >= 2) == c.silver) << "set-up icon " << i;
        for (int32_t i = 0; i < 2; ++i)
            EXPECT_EQ(portable->m_apMoneyIcons[size_t(i)]->IsHidden() == 0, (i == 1) == c.silver) << "portable icon " << i;
    }
    UI().Manager()->DestroyKDialog(portable);
}

TEST_F(TradeWindowsTest, TheBuyWindowsDebugOverlayListsTheHoldersEntries) {
    auto* buy = Dialog<KOrvanStallBuyDlg>(u"KOrvanStallBuyDlg",
                                          {u"KWindowBase", u"KButtonBase", u"KButtonBase", u"KSubSellLine", u"KSubSellLine",
                                           u"KSubSellLine", u"KOrvanPopupEdit", u"KScrollBarBase"});
    for (int32_t place : {2, 9, 11}) m_pHolder->S2CStallUpdateOne(place, Entry(kStack, 4, 30, uint8_t(place)));
    buy->UpdateStallBuyDlg(m_pHolder);
    buy->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    auto overlay = [&] {
        std::vector<std::pair<std::u16string, std::pair<double, double>>> out;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text.rfind(u"Seller", 0) == 0 || call.text.rfind(u"(", 0) == 0)
                out.push_back({call.text, {call.args[0] - buy->m_nX - buy->m_nWidth, call.args[1] - buy->m_nY}});
        return out;
    };
    buy->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(overlay().empty()) << "debug output off";
    DebugLevel().Set(kDebugMessageLevelOn);
    renderer.ClearCalls();
    buy->RenderWindow(KPoint{0, 0}, 0);
    const auto lines = overlay();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].first.rfind(u"Seller UID=", 0), 0u);
    EXPECT_EQ(lines[0].second, (std::pair<double, double>{0, -16}));
    std::u16string item;
    for (char c : std::to_string(kStack)) item.push_back(char16_t(c));
    EXPECT_EQ(lines[1].first, u"(0)[2/20]" + item + u", 30, 4");
    EXPECT_EQ(lines[1].second, (std::pair<double, double>{0, 0}));
    EXPECT_EQ(lines[2].second, (std::pair<double, double>{200, 0}));
    EXPECT_EQ(lines[3].first, u"(2)[11/20]" + item + u", 30, 4");
    EXPECT_EQ(lines[3].second, (std::pair<double, double>{0, 16}));
}

// The trade windows' set-up: the player trade window holds no slot windows
// of either side, the exchange window no source records, child windows or
// id lists, until their InitWindow fills them again.
TEST(TradeWindowsInitTest, InitClearsTheSlotsSourcesChildrenAndIdLists) {
    {
        SCOPED_TRACE("player trade window");
        KOrvanP2PTradeDlg trade;
        trade.m_apOwnSlots.fill(&trade);
        trade.m_apOtherSlots.fill(&trade);
        trade.Init();
        for (int32_t i = 0; i < KOrvanP2PTradeDlg::kSlots; ++i) {
            EXPECT_EQ(trade.m_apOwnSlots[size_t(i)], nullptr) << i;
            EXPECT_EQ(trade.m_apOtherSlots[size_t(i)], nullptr) << i;
        }
    }
    {
        SCOPED_TRACE("exchange window");
        KOrvanExchangeDlg exchange;
        for (auto& sources : exchange.m_aSources) sources.push_back({3, 1, 4000});
        exchange.m_apSlotIcons.fill(&exchange);
        exchange.m_apRewards.fill(&exchange);
        exchange.m_pUsableFrame = exchange.m_pUnusedFrame = &exchange;
        exchange.m_vecGroupIDs = {1, 2};
        exchange.m_vecExchangeIndexes = {0, 5};
        exchange.Init();
        for (const auto& sources : exchange.m_aSources) EXPECT_TRUE(sources.empty());
        for (KWindowBase* icon : exchange.m_apSlotIcons) EXPECT_EQ(icon, nullptr);
        for (KWindowBase* reward : exchange.m_apRewards) EXPECT_EQ(reward, nullptr);
        EXPECT_EQ(exchange.m_pUsableFrame, nullptr);
        EXPECT_EQ(exchange.m_pUnusedFrame, nullptr);
        EXPECT_TRUE(exchange.m_vecGroupIDs.empty());
        EXPECT_TRUE(exchange.m_vecExchangeIndexes.empty());
    }
}
