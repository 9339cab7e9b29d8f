#pragma once
// KOrvanStallBuyDlg (dialog 1281): another player's stall as the viewer
// browses it, three lines (KSubSellLine) at a time, a buy count, the total
// of the chosen count and the viewer's money. The window keeps no entries:
// it reads the holder's stall list (KPlayerBase) each time, finding the
// holder again by his id. Buying sends 47/4 (KPlayerBase::C2SStallTrade);
// closing sends 47/7.
//
// Children in layout order: 0 kept, 1 buy button (OnBuy), 2 close button,
// 3-5 the lines, 6 the buy-count field (UpdateBuyCount), 7 the scroll bar,
// 8-11 the money icons (two of kind 0, two of kind 1), 12-13 the money
// labels, 14-17 further labels (region 6 centres these six labels).
//
// Totals and money are 64-bit and shown in full. Main thread only.
#include <array>
#include <cstdint>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Trade_StallBuy.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KOrvanPopupEdit;
class KPlayerBase;
class KScrollBarBase;
struct SStallItem;

class KSubSellLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubSellLine)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    // The tip of the line's entry (its text, length and extra value with
    // it), or with the second tip what the viewer wears in its place.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Name, price and count of an entry; an item missing from the table
    // leaves the line as it was.
    void UpdateData(const SStallItem& entry);
    // The selected mark (a change redraws the line).
    void SetSelected(int32_t selected);

    uint16_t m_wLineNumber = 0;  // "SubID"
    KWindowBase* m_pIcon = nullptr;
    KWindowBase* m_pHover = nullptr;
    KWindowBase* m_pSelection = nullptr;
    KWindowBase* m_pNameLabel = nullptr;
    KBasicString m_strName, m_strPrice, m_strCount;
    int32_t m_bSelected = 0;
    int32_t m_bHovered = 0;
    int32_t m_nStallSlot = -1;
    KOrvanTipReferenceData m_TipData, m_CompareTipData;
};

class KOrvanStallBuyDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanStallBuyDlg)
public:
    static constexpr uint16_t kKind = eDialog_StallBuyDlg;
    static constexpr uint32_t kCmdStallItemSelect = 24;
    static constexpr int32_t kLines = 3;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Into the cache, over the back picture and under the children: the
    // holder's name, the stall's name and title, the total and the money.
    void RenderCachedContent() override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // The window itself gives no tip (its lines give theirs): its tip data
    // is cleared and the answer is 1.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    static KOrvanStallBuyDlg* Find();
    void UpdateStallBuyDlg(KPlayerBase* holder);
    // One item-extension request (area kind 3) per stall entry holding an
    // item.
    void QueryOtherStallItemExt();
    void SetClearStallBuyDlg();
    // The holder's entry whose backpack slot is the argument: 0 and its
    // item record, or -1.
    int GetOtherStallItem(int32_t backpackIndex, class CCompItemData** out);
    KPlayerBase* QueryStallHolder();
    void SetItemSelect(int32_t row);
    void UpdateSubData();
    void UpdateRenderString();
    void RefreshPopupEdit();
    void RefreshButtonState();
    int32_t GetGoldType() const;
    void SetGoldType(int32_t kind);
    void OnBuy();
    static void UpdateBuyCount(void* owner, const void* data, int32_t size);

    KWindowBase* m_pFirstChild = nullptr;
    KButtonBase* m_pBuyButton = nullptr;
    KButtonBase* m_pCloseButton = nullptr;
    std::array<KSubSellLine*, kLines> m_apLines{};
    std::array<KWindowBase*, 4> m_apMoneyIcons{};
    std::array<KWindowBase*, 2> m_apMoneyLabels{};
    std::array<KWindowBase*, 4> m_apFurtherLabels{};
    // Region 6's layout: the six labels (money and further) centred on both
    // axes at x 58 of their parent, wrapped at 60 pixels.
    static constexpr int32_t kRegionCentredLabels = 6;
    static constexpr int32_t kRegionLabelX = 58;
    static constexpr int32_t kRegionLabelWidth = 60;
    void CentreRegionLabels();
    int32_t m_nSelectedSlot = -1;
    KOrvanPopupEdit* m_pCountField = nullptr;
    uint8_t m_byBuyCount = 0;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nScrollPos = 0;
    uint64_t m_qwHolderID = 0;
    KBasicString m_strHolderName, m_strStallName, m_strStallTitle;
    KBasicString m_strTotal, m_strMoney;
    KFormattedTextData m_TipData;
    int32_t m_nGoldType = 2;
};
