#pragma once
// KOrvanInputItemBaseDlg: the base of the dialogs in which the player puts
// backpack items into a row of slots before confirming an action (guild
// donation, life-skill instance ticket, wedding admission, ...).
//
// The items stay in the backpack while they sit in a slot; the backpack
// window (kind 775) only shows them as taken (its drag counts). The dialog
// opens the backpack beside itself, takes items by drop and by the
// backpack's double-click (OnItemDockByDBCLick), asks a count with the
// calculate dialog (518) when the subclass wants one, and answers its owner
// (m_pCallbackOwner / m_pfnCallback) on OK and cancel with an
// SInputItemCallbackData.
//
// Layout children by position: 0 first child (kept), 1 the OK button, 2
// third child (kept), 3 the slot anchor (the first slot's place and the
// picture drawn behind every slot). Subclasses then make their slots with
// InitWindow(count).
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KFormattedTextData.h"

class KButtonBase;
class KItemPicture;
class KOrvanBackpackMainDlg;
struct SDragData;
struct SPopupCallbackData;

// What one slot holds: the backpack place, the count, the item (0 = empty).
struct SInputItemSlot {
    uint8_t byBackpackIndex = 0;
    uint8_t byCount = 0;
    uint16_t wReserved = 0;
    uint32_t unItemID = 0;
    bool operator==(const SInputItemSlot&) const = default;
};
static_assert(sizeof(SInputItemSlot) == 8);

// The owner callback's record: the result (1 OK, 0 cancel) and the slots.
// Handed over with its own size.
struct SInputItemCallbackData {
    int32_t nResult = 0;
    const std::vector<SInputItemSlot>* pSlots = nullptr;
};

class KOrvanInputItemBaseDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanInputItemBaseDlg)
public:
    static constexpr int32_t kSlotSize = 32;
    static constexpr uint16_t kBackpackKind = 775;
    static constexpr uint16_t kCalculateKind = 518;
    static constexpr uint32_t kIncorrectItemMessage = 50206;
    static constexpr uint32_t kCountPromptString = 16225;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    void OnOK() override;
    void OnCancel() override;

    // ---- what subclasses decide ----
    virtual void OnDropped(int32_t slot) {}
    virtual void UpdateItemIcons();
    virtual int32_t IsCountInput() { return 1; }
    virtual int32_t IsTakeOutItem() { return 1; }
    virtual uint16_t GetDragSourceKind() { return 0; }
    virtual int32_t GetSlotRowWidth() { return 0; }
    virtual int32_t GetSlotGap() { return 10; }
    virtual int32_t CheckCorrectItem(SDragData* data) { return 1; }
    virtual void ProcessIncorrectItem(SDragData* data);
    virtual int32_t TipGenerate(int32_t slot, KFormattedTextData& tip);
    virtual int32_t GetItemDockIndexByDBCLick();
    virtual void UpdateButtonState();
    virtual void OnSelectItem(int32_t slot, const SInputItemSlot& record);
    virtual void OnDocked() {}

    // ---- operations ----
    // Makes `count` slot windows in rows from the anchor.
    void InitWindow(int32_t count);
    void SetPromptString(const KBasicString& text);
    void DirectSetItemData(uint32_t recordWord, uint32_t itemId, int32_t slot);
    int32_t FindMyItemData(uint32_t itemId, int32_t backpackIndex) const;
    void ClearData();
    void RenderItemBackPic(const KPoint& origin);
    void OnItemDockByDBCLick(SDragData* data);
    void UsingCalcCount2Give(int32_t backpackIndex);
    void OnTakeCount(const SPopupCallbackData* data, int32_t size);
    static void OnTakeCountCallback(void* owner, const void* data, int32_t size);

    int32_t GetSlotCount() const { return int32_t(m_vecSlotWindows.size()); }
    const std::vector<SInputItemSlot>& GetSlots() const { return m_vecSlots; }
    KItemPicture* GetSlotWindow(int32_t slot) const {
        return slot >= 0 && slot < GetSlotCount() ? m_vecSlotWindows[size_t(slot)] : nullptr;
    }

    // ---- members ----
    uint32_t m_byCountedBackpackIndex = 0;  // the backpack slot whose count is asked
    int32_t m_nCountTargetSlot = 0;
    KWindowBase* m_pFirstChild = nullptr;
    KButtonBase* m_pOKButton = nullptr;
    KWindowBase* m_pThirdChild = nullptr;
    std::vector<KItemPicture*> m_vecSlotWindows;  // children
    std::vector<SInputItemSlot> m_vecSlots;
    KWindowBase* m_pSlotAnchor = nullptr;
    KBasicString m_astrText[4];
    int32_t m_nPromptX = 0;
    KFormattedTextData m_TipData;
    int32_t m_nMaxCount = 0;  // 0: bounded by the stack only
    int32_t m_nDockIndex = -1;

protected:
    static KOrvanBackpackMainDlg* Backpack();
    // Restarts the backpack's separate guide timer once a window of this
    // kind has used its items up (nothing while no backpack is open).
    static void RestartBackpackIBGuideTime();
    // The main player's backpack item at a place, or null.
    static const class CCompItemData* BackpackItem(int32_t backpackIndex);
    static const class CCompItemData* BackpackItem(uint32_t itemId, int32_t backpackIndex);
    static void DebugLine(const char16_t* text);
    void EmptySlot(int32_t slot);
    int32_t SlotUnderCursor() const;
    void CallOwner(int32_t result);
};
