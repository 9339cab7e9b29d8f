#pragma once
// KOrvanNPCTradeDlg: the NPC shop window (dialog kind 0x503), and
// KSubNPCTradeLine, one of its ten goods lines.
//
// The shop lists the current page of the NPC's goods (CNpcTradeManager) in
// two columns; six trade modes (ENPCTradeMode) decide the lines per page
// and what a line shows. Buying (double click, the buy button, the count
// calculator, a line dragged into the backpack, the line's menu) and
// selling (an item dropped on the shop, the backpack's sell action) go
// through DoTrading to 55/0 (KPlayerBase::C2SNPCTradeReq), or to 32/0 and
// 32/14 in the key shops. The double click, the buy button and the
// calculator check count x the item's table price in 64 bits against the
// shop's money (silver in the silver shop, which asks first with string
// 6501); the drag and the menu check count x the entry's price against the
// gold only and ask nothing. The price rate changes the listed prices only.
// A sale of an item of rare level 2 or more asks first (string 16219).
//
// Children in layout order: 0 kept, 1 the buy button (OnAgree), 2 kept,
// 3-12 the lines, 13 the scroll bar, 14-18 the page tabs of pages 0-4, 19
// the title label, 20 the child shown in mode 1, 21 the portrait, 22 and
// 23 the gold and silver icons.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "core/KBasicString.h"
#include "trade/NpcTradeMessages.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KItemPicture;
class KNPCBase;
class KScrollBarBase;
struct SNPCTRADEITEM;
struct SNPCTRADEPAGE;

enum ENPCTradeMode : int32_t {
    eNPCTradeMode_Gold = 0,
    eNPCTradeMode_Bonus = 1,
    eNPCTradeMode_DeityKey = 2,
    eNPCTradeMode_Silver = 3,
    eNPCTradeMode_DeityKeyMisc = 4,
    eNPCTradeMode_KeyElf = 5,
};

// What a line shows of one goods entry.
struct SNPCTradeLineData {
    uint32_t unItemID = 0;
    int64_t nPrice = 0;  // the listed price, the rate in (the silver shop lists the item's silver price)
    int64_t nExtra = 0;  // the second price (mode 1)
};

class KSubNPCTradeLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubNPCTradeLine)
public:
    // The commands a line sends its dialog (OnCommand with the line index).
    static constexpr uint32_t kCmdLButtonDown = 26;
    static constexpr uint32_t kCmdLButtonUp = 27;
    static constexpr uint32_t kCmdDoubleClick = 28;
    static constexpr uint32_t kCmdRButtonClick = 2;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonClick(const KPoint& origin, const KPoint& cursor) override;
    int AskDragData(int32_t element, SDragData* data) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    // The goods' tip: the item's (deity keys and key elves by their own
    // builders); with debug output on, string 14180 with the line index.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void SetSubID(uint8_t id) { m_bySubID = id; }
    uint8_t GetSubID() const { return m_bySubID; }
    // The trade mode, the goods kind (0 shows the money icon) and the
    // shop's money icon (shared by every line).
    void SwitchTradeMode(int32_t mode, uint32_t kind, KWindowBase* moneyIcon);
    // Fills the line from its record by trade mode; a failed look-up leaves
    // the line as it was (0 filled, -1 not).
    int32_t UpdateData(const SNPCTradeLineData& data, uint32_t kind);
    // UpdateData, then the remaining count on the icon (also 0, in red).
    int32_t UpdateDataForLimitTrade(const SNPCTradeLineData& data, uint32_t kind, uint16_t remain);
    // The disabled mask's picture: the effect-UI entry 1 of kind 1283 when
    // the table has one.
    static constexpr uint32_t kDisableMaskEffectKind = 1283;
    void SetSelected(int32_t selected);
    void SetDisable(int32_t disabled);
    // The name cut to what fits into 125 pixels by width units.
    static KBasicString CutName(const KBasicString& name, int32_t pixelWidth);
    // The name as the line draws it (cut to its width units), a unit or
    // second text as drawn (cut to its width in English regions), and
    // whether the trade mode draws a second text; whether the price is drawn.
    KBasicString ShownName();
    KBasicString ShownText(const KBasicString& text, int32_t width);
    bool HasSecondText() const;
    bool PriceShown() const;

    uint8_t m_bySubID = 0;
    KItemPicture* m_pIcon = nullptr;  // child 0; null when the layout's child 0 is no item picture
    KWindowBase* m_pHoverFrame = nullptr;
    KWindowBase* m_pSelectFrame = nullptr;
    KWindowBase* m_pDisableMask = nullptr;
    KWindowBase* m_pMoneyIcon = nullptr;
    uint32_t m_unItemID = 0;
    KBasicString m_strName;
    KBasicString m_strUnit;
    KBasicString m_strPrice;
    KBasicString m_strSecond;
    KBasicString m_strIconName;
    int32_t m_bSelected = 0;
    int32_t m_bDisabled = 0;
    int32_t m_bHovered = 0;
    int32_t m_nTradeMode = 0;
    int32_t m_nOverlayHeight = 50;
    KOrvanTipReferenceData m_TipData;
};

class KOrvanNPCTradeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNPCTradeDlg)
public:
    static const uint16_t kKind;  // eDialog_NPCTradeDlg, defined in its source
    static constexpr int32_t kLineCount = 10;
    static constexpr int32_t kTabCount = 5;
    // The function types of the NPC menu that open a shop.
    static constexpr int32_t kFuncTrade = 1, kFuncKeyTrade = 2, kFuncBonusTrade = 3, kFuncSilverTrade = 4,
                             kFuncDeityKeyMisc = 57, kFuncFootholdCheckTrade = 70;
    // Trading states.
    static constexpr int32_t kStateSelling = 1, kStateBuying = 2, kStateNone = 3;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Init() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The debug list of the shown goods right of the window (debug output on).
    void RenderGoodsDebugList(const KPoint& abs);
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    // The buy button's caption (string 18810 for the deity-key compose,
    // 18811 otherwise), centred on the button.
    void SetBuyCaption(uint32_t stringId);
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int OnDrop(SDragData* data) override;
    void OnCancel() override;
    virtual void OnAgree();

    // ---- opening ----
    // By the NPC's configuration alone / for the function type the player
    // chose: 1 opened, 0 refused (see the sections of their source).
    int32_t SetSeller(KNPCBase* npc);
    int32_t SetSeller1(KNPCBase* npc, int32_t functionType);
    void SwitchBonusMode(int32_t mode);
    void SetGoldType(int32_t type);
    // The portrait child's picture: the NPC's portrait (its table's column
    // 69); empty or "NONE" leaves the portrait without a picture.
    void SetPortrait(const KBasicString& picture);

    // ---- the list ----
    void UpdateSaleList();
    void UpdateRenderString();
    void ResetUIDisplay();
    void RefreshButton();
    void SetItemSelect(int32_t index);
    void RefreshPageBtn();
    // Selects page 0-4 (a page above 4 is logged and refused); with
    // ENABLENPCLIMITTRADE a new page is asked of the server (55/3) and
    // filled by its answer.
    void RefreshSwitchPage(uint8_t page);
    // The tabs' click handlers (children 14-18, pages 0-4): nothing while
    // the tab is disabled, else that page (OnSwitchPage).
    void OnSwitchPage1() { OnSwitchPage(0); }
    void OnSwitchPage2() { OnSwitchPage(1); }
    void OnSwitchPage3() { OnSwitchPage(2); }
    void OnSwitchPage4() { OnSwitchPage(3); }
    void OnSwitchPage5() { OnSwitchPage(4); }
    void OnSwitchPage(int32_t page);
    // The first page (0-4, not null, with goods) whose first entry suits
    // the player, or -1.
    int32_t AutoGenerateSwitchPage();
    // The item id of goods entry g of the current page, or 0 (logged).
    uint32_t GetItemByIdx(int32_t index);
    // The line menu: the common pop-up menu's entries for goods index
    // `index` (menu kind 1, entry set 3), shown at the cursor; a picked entry
    // (command 6, the entry as the parameter) goes to the common callback
    // with the selected goods index.
    void UpdateMenuData(int32_t index);
    void ShowLineMenu();
    static constexpr uint32_t kCmdMenuPicked = 6;

    // ---- trading ----
    void BuyItemOnReal(int32_t index);
    void BuyItem4NpcOnReal(uint32_t itemId, int32_t index, int32_t count);
    void SellItem2NpcOnReal(uint32_t itemId, uint8_t slot);
    void UsingCalc_Count2Buy();
    static void OnCalcOK_Count(void* owner, const void* data, int32_t size);
    void DoTrading(uint32_t itemId, int32_t index, int32_t count);
    static void OnConfirm(void* owner, int32_t answer, uint16_t functionCode, void* data, int32_t size);

    // The goods entry g of the current page, or null.
    const SNPCTRADEITEM* GetPageItem(int32_t index) const;
    const SNPCTRADEPAGE* GetCurrentPage() const;
    // The price a line shows: rate / 100.0 x price, truncated.
    int64_t ShownPrice(uint32_t price) const { return int64_t(double(m_nPriceRate) / 100.0 * double(price)); }
    int32_t RowsShown() const { return m_nLinesPerPage / 2; }

    uint16_t m_wNpcTradeID = 0;
    uint64_t m_qwNpcObjectID = 0;
    uint8_t m_byCurrentPage = 0;
    int32_t m_eTradingState = kStateNone;
    std::array<KSubNPCTradeLine*, kLineCount> m_apLines{};
    int32_t m_nSelectedIndex = -1;
    uint8_t m_byBuyCount = 0;
    int32_t m_nLinesPerPage = 0;
    KScrollBarBase* m_pScrollBar = nullptr;
    // The first row of sale lines shown (the scroll position; an int: a page
    // of more than 255 rows scrolls on past them).
    int32_t m_nTopRow = 0;
    int32_t m_nTradeMode = eNPCTradeMode_Gold;
    int32_t m_nMoneyType = 0;  // 0 gold, 1 silver
    int32_t m_nPriceRate = 100;
    int32_t m_bBoughtByButton = 0;
    int32_t m_bHoldSaleList = 0;  // set while the scroll bar is reset for a page asked of the server
    SNPCTRADEREQ m_PendingReq;
    uint32_t m_unSaleItemID = 0;
    uint8_t m_bySaleSlot = 0;
    uint8_t m_bySaleCount = 0;
    KBasicString m_strTitle, m_strMoneyLabel, m_strMoney, m_strBonus, m_strKeyChipLabel, m_strKeyChip, m_strText20309;
    KBasicString m_strSellerName;
    KWindowBase* m_pChild0 = nullptr;
    KButtonBase* m_pBuyButton = nullptr;
    KWindowBase* m_pChild2 = nullptr;
    std::array<KButtonBase*, kTabCount> m_apTabs{};
    KWindowBase* m_pTitleLabel = nullptr;
    KWindowBase* m_pBonusChild = nullptr;
    KWindowBase* m_pPortrait = nullptr;
    KWindowBase* m_pGoldIcon = nullptr;
    KWindowBase* m_pSilverIcon = nullptr;
    class KObject* m_pMenuData = nullptr;
    uint8_t m_byMenuValue = 0;  // byte 10 of 55/0 when the NPC has menu item 1

private:
    KWindowBase* MoneyIcon() const { return m_nMoneyType == 1 ? m_pSilverIcon : m_pGoldIcon; }
    int32_t OpenModeBySection(int32_t section, bool single);
};
