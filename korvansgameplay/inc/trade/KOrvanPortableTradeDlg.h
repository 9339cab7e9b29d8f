#pragma once
// KOrvanPortableTradeDlg (dialog 1290): sells up to ten backpack items, or
// parts of stacks, to the NPC shop from where the player stands, during the
// item-mall service that 50/8 code 65 opens (code 66 closes it). The list
// is the player's portable trade list; Sell sends 55/2 and closing sends
// 50/8 (function 32, code 66).
//
// Children in layout order: 0 close, 1 sell (OnSellItems), 2 kept, 3-12 the
// slot icons (icon n clicks, drags and asks for its tip as slot n; a click
// selects the slot the calculator works on), the last two the money icons
// (kind 0, kind 1).
//
// The total adds count x what the shop pays for one item, in 64 bits.
// Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Trade.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;

class KOrvanPortableTradeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPortableTradeDlg)
public:
    static constexpr uint16_t kKind = eDialog_PortableTradeDlg;
    static constexpr int32_t kSlots = 10;
    static constexpr uint32_t kCmdLClick = 1, kSubUseSelf = 7;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The total at (79, 185), over the cached back picture and under the children.
    void RenderOverCache(const KPoint& abs, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    // Slot icons 0-9: the tip of the backpack item the entry comes from.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    static KOrvanPortableTradeDlg* Find();
    void UpdateIcon();
    void UpdateRenderString();
    int32_t GetGoldType() const;
    void SetGoldType(int32_t kind);
    void OnSellItems();
    static void UpdateCount(void* owner, const void* data, int32_t size);
    void ApplyCount(bool confirmed, int32_t value);
    // The sum the listed entries are worth to the shop.
    int64_t Total() const;

    KButtonBase* m_pCloseButton = nullptr;
    KButtonBase* m_pSellButton = nullptr;
    KWindowBase* m_pThirdChild = nullptr;
    std::array<KWindowBase*, 2> m_apMoneyIcons{};
    std::array<KWindowBase*, kSlots> m_apSlotIcons{};
    KBasicString m_strTotal;
    int32_t m_nGoldType = 2;
    int32_t m_nSelectedSlot = -1;
    KOrvanTipReferenceData m_TipData;
};
