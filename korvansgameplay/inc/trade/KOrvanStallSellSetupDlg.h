#pragma once
// KOrvanStallSellSetupDlg (dialog 1280): the local player's stall set-up:
// backpack items put on the stall places with a count and a unit price, the
// stall's name and title, and the start, end, modify, hide and close
// commands. The entries are the player's stall list (KPlayerBase); the
// items stay in the backpack, shown as taken there.
//
// Children in layout order: 0 hide, 1 close, 2 start, 3 end, 4 modify;
// 5-8 the name, title, price and count fields; 9-28 the twenty slot icons;
// 29 the selection frame; the last four the money icons (two of kind 0,
// two of kind 1). Slot icon n sends its clicks with index n (a click
// selects the slot); the merge id of its entry goes with the icon's item
// link. The layout's "GridPic" is the background of a row of five slots,
// drawn under each full row of the stall.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Trade.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KOrvanPopupEdit;

class KOrvanStallSellSetupDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanStallSellSetupDlg)
public:
    static constexpr uint16_t kKind = eDialog_StallSellSetupDlg;
    static constexpr int32_t kSlots = 20;
    static constexpr int32_t kPriceMaximum = 999999999;
    static constexpr uint32_t kCmdLClick = 1, kSubUseSelf = 7;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    // The layout element's "GridPic" child: picture 1, the background of a
    // row of five slots.
    int XMLSetProperties(TiXmlElement* element) override;
    // The cached back picture with a row picture at (63, 65 + 39 r), 200 x 36,
    // for each full row r of the stall's slots; the total text; the children.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    static constexpr int32_t kSlotsPerRow = 5, kRowX = 63, kRowY = 65, kRowStep = 39, kRowWidth = 200, kRowHeight = 36;
    // The selection frame's size over a slot icon.
    static constexpr int32_t kIconSide = 32;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    // Slot icons 0 .. stall size - 1: the tip of the backpack item the entry
    // comes from.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override { OnCloseStall(); }

    static KOrvanStallSellSetupDlg* Find();
    void UpdateStallSellSetupDlg(int32_t running);
    int32_t RestoreStallItemTemp();
    void UpdateIcon();
    void UpdateRenderString();
    void RefreshPopupEdit();
    void RefreshButtonState();
    int32_t GetGoldType() const;
    void SetGoldType(int32_t kind);
    void OnStartStall();
    void OnEndStall();
    void OnPreStall();
    void OnHideUI();
    void OnCloseStall();
    void SelectSlot(int32_t slot);
    static void UpdateStallName(void* owner, const void* data, int32_t size);
    static void UpdateStallTitle(void* owner, const void* data, int32_t size);
    static void UpdateStallPrice(void* owner, const void* data, int32_t size);
    static void UpdateStallCount(void* owner, const void* data, int32_t size);
    // The count entered for the selected entry (UpdateStallCount's body).
    void ApplyCount(bool confirmed, int32_t value);
    void ApplyPrice(bool confirmed, int32_t value);
    void ApplyName(bool title, bool confirmed, const KBasicString& text);

    int32_t m_bKeepCopy = 0;
    KButtonBase* m_pStartButton = nullptr;
    KButtonBase* m_pEndButton = nullptr;
    KButtonBase* m_pModifyButton = nullptr;
    KButtonBase* m_pHideButton = nullptr;
    KButtonBase* m_pCloseButton = nullptr;
    KOrvanPopupEdit* m_pNameField = nullptr;
    KOrvanPopupEdit* m_pTitleField = nullptr;
    KOrvanPopupEdit* m_pPriceField = nullptr;
    KOrvanPopupEdit* m_pCountField = nullptr;
    std::array<KWindowBase*, 4> m_apMoneyIcons{};
    int32_t m_bKeepName = 0;
    KBasicString m_strStallName, m_strStallTitle;
    std::array<KWindowBase*, kSlots> m_apSlotIcons{};
    int32_t m_nSelectedSlot = -1;
    KBasicString m_strTotal;
    int32_t m_bRunning = 0;
    int32_t m_bNewEntry = 0;
    int32_t m_nShownCount = 0;  // the count the count field shows
    KWindowBase* m_pSelectionFrame = nullptr;
    int32_t m_nGoldType = 2;
    KOrvanTipReferenceData m_TipData;
};
