#pragma once
// The decompose window (774): one backpack item broken down into
// materials, an amount of a stack at a time. The emotion window's macro 3
// asks the server to block the items (48/3 kind 1); its answer shows the
// window. An item dropped or double-clicked in asks its amount in the
// shared calculator (518, no cancel, the stack as maximum); only a
// confirmed amount of 1 or more puts it into the slot. Agree hands item and
// amount to the player, who confirms and sends 48/2; the answer plays the
// work pose and resets the window. Closing unblocks the items.
//
// The operations read the backpack and the player, so they are defined
// with the item area (items/KOrvanCrystalizeDlg.cpp). Main thread only.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "items/ItemOperationCycle.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KItemPicture;
class KOrvanTipReferenceData;
struct SITEMATTR;

class KOrvanCrystalizeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCrystalizeDlg)
public:
    static constexpr uint16_t kKind = 774;
    static constexpr uint16_t kCalculatorKind = 518;
    static constexpr uint16_t kDragType = 20;
    static constexpr int32_t kEffectX = 108, kEffectY = 129;
    enum : uint32_t { kDropPrompt = 15963, kZeroAmount = 2805, kLevelLow = 15952, kNotDecomposable = 15953 };
    static constexpr uint32_t kNoDecomposeFlag = 0x2000;

    KOrvanCrystalizeDlg();
    ~KOrvanCrystalizeDlg() override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The background picture goes into the cache in opaque white, whatever
    // the interface's alpha.
    uint8_t CacheBackPicAlpha() override { return 255; }
    int OnShowWindow(int32_t shown) override;
    void OnMoved(int32_t x, int32_t y) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    void OnAgree();
    // The backpack's double click.
    void OnCrystalizeByItemDlg(uint32_t itemId, int32_t backpackIndex);
    // The calculator's answer.
    void OnDecideItemNum(int32_t ok, int32_t number);
    static void OnCalculatorCallBack(void* owner, const void* data, int32_t size);
    void UpdateEquipIcon();
    void ClearData();
    void OnAgreeConfirm();
    void OnSuccess();
    void OnFail();

    // The level and flag checks of a put-in (15952, 15953); true to go on.
    static bool MayDecompose(const SITEMATTR* attr, int32_t decomposeLevel);

    KWindowBase* m_pChild0 = nullptr;
    KButtonBase* m_pAgreeButton = nullptr;
    KWindowBase* m_pChild2 = nullptr;
    KItemPicture* m_pItemIcon = nullptr;

    // The slot: an item whose amount is confirmed (0 id: empty).
    SItemOpSlot m_oItem;
    int32_t m_nAmount = 0;
    // The item the calculator is asking about (0 id: none).
    SItemOpSlot m_oAsked;
    CItemOperationCycle m_oCycle;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;

private:
    // Steps 5-10 of a put-in; false when refused.
    bool TakeIn(uint32_t itemId, int32_t index, const SITEMATTR* attr, const KBasicString& prompt);
};
