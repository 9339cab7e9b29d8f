#pragma once
// KOrvanShortcutPage: one bar of the shortcut bar window (KOrvanShortcutDlg):
// ten icon slots showing one page (0-5) of the main player's shortcut set
// (CPlayerShortcut), their key labels, the page number and the page-up and
// page-down buttons. A click or key on a slot hands the use of the link to
// the window that owns its kind (backpack, character state, skill tree,
// emotions); drops from other windows add links, drops from bars swap them,
// and a link dragged off into empty space is removed.
//
// Children come from the layout by position:
//   0 page up, 1 page down, 2-11 icon slots 0-9, 12 page-number label,
//   13 background picture, 14 move handle.
// A layout with fewer children is logged at InitWindow; missing children
// stay null and are skipped.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowBase.h"

class KAcceleratePicture;
class KButtonBase;
class KOrvanShortcutDlg;
class CPlayerShortcut;

class KOrvanShortcutPage : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanShortcutPage)
public:
    static constexpr int32_t kIconCount = 10;
    static constexpr int32_t kChildPageUp = 0, kChildPageDn = 1, kChildFirstIcon = 2, kChildLabel = 12,
                             kChildBack = 13, kChildHandle = 14, kChildCount = 15;
    // Command words (sub-command << 16 | event).
    static constexpr uint32_t kSubUseSelf = 7, kSubUseLink = 8;
    static constexpr uint8_t kKeyPressed = 128;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    virtual void OnPageUpCallBack();
    virtual void OnPageDnCallBack();
    virtual int OnFnCallBackCommon(uint8_t keyState, int32_t slot);
    virtual void RefreshShortcutPic();
    // 0 with the tip built, -1 without.
    virtual int32_t RefreshShortcutTipData(int32_t page, int32_t slot);

    // The shown page 0-5 (-1 before the dialog assigns one).
    void SetPageIndex(int32_t page);
    int32_t GetPageIndex() const { return m_nPageIndex; }
    KAcceleratePicture* GetShortcutPic(int32_t slot);
    // Row 1: "FUNCTION_1".."FUNCTION_10"; row 2: "FUNCTION_2_1".."FUNCTION_2_10".
    void RefreshShortcutStr(int32_t row);
    // The mapper's short key text of an input command ("C-", "A-", "S-"
    // for the modifiers); empty for an unbound command or without a mapper.
    static KBasicString GetShortcutShortKey(const KBasicString& command);
    const KBasicString& GetKeyLabel(int32_t slot) const { return m_astrKey[size_t(slot)]; }
    // slot 0-9 as a key press (key state 128).
    int OnFnCallBack(int32_t slot, uint8_t keyState) { return OnFnCallBackCommon(keyState, slot); }
    // The callbacks of keys 1-10: slot 0-9's click callback and the target
    // of the dialog's key callbacks; the point is not used.
    int OnF1CallBack(int32_t, int32_t, uint8_t keyState) { return OnFnCallBackCommon(keyState, 0); }
    int OnF2CallBack(int32_t, int32_t, uint8_t keyState) { return OnFnCallBackCommon(keyState, 1); }
    int OnF3CallBack(int32_t, int32_t, uint8_t keyState) { return OnFnCallBackCommon(keyState, 2); }
    int OnF4CallBack(int32_t, int32_t, uint8_t keyState) { return OnFnCallBackCommon(keyState, 3); }
    int OnF5CallBack(int32_t, int32_t, uint8_t keyState) { return OnFnCallBackCommon(keyState, 4); }
    int OnF6CallBack(int32_t, int32_t, uint8_t keyState) { return OnFnCallBackCommon(keyState, 5); }
    int OnF7CallBack(int32_t, int32_t, uint8_t keyState) { return OnFnCallBackCommon(keyState, 6); }
    int OnF8CallBack(int32_t, int32_t, uint8_t keyState) { return OnFnCallBackCommon(keyState, 7); }
    int OnF9CallBack(int32_t, int32_t, uint8_t keyState) { return OnFnCallBackCommon(keyState, 8); }
    int OnF10CallBack(int32_t, int32_t, uint8_t keyState) { return OnFnCallBackCommon(keyState, 9); }
    using FnKeyCallBack = int (KOrvanShortcutPage::*)(int32_t, int32_t, uint8_t);
    // Slot 0-9's key callback (OnF1CallBack ... OnF10CallBack), null for
    // any other slot.
    static FnKeyCallBack FnKeyCallBackOf(int32_t slot);
    int32_t IsItemDataLoaded() const;
    void OnSpawnEffect(uint32_t itemId);
    void SetMovable(int32_t movable) { m_bMovable = movable; }
    int32_t IsMovable() const { return m_bMovable; }
    int32_t GetLastDragSlot() const { return m_nLastDragSlot; }
    KWindowBase* GetMoveHandle() const { return m_pHandle; }
    KButtonBase* GetPageButton(int32_t down) const { return down ? m_pPageDn : m_pPageUp; }

    // The effect name an item class plays on its icon after a use (empty:
    // none); the emitter name of class 509 comes from the item record.
    static KBasicString SpawnEffectOfClass(int32_t itemClass, bool inSafeArea, const KBasicString& ownEmitter);
    // The string id of macro 0-9's tip, 0 for other numbers.
    static uint32_t MacroTipStringId(uint32_t macro);
    // The interface option that locks the bars (UIOPTIONSAVE LOCKSHORTCUT):
    // a locked bar keeps a shortcut that is dragged off it.
    static bool IsLockedByOption();

protected:
    // The tutorial form (tutorial/KOrvanTutorialShortcutPage.h) reads these.
    KOrvanShortcutDlg* OwnerDialog() const;
    // The first icon that holds the point, or -1.
    int32_t IconAt(const KPoint& point) const;
    // Hands a use on by the link's kind (after the pacing check).
    void HandOverUse(CPlayerShortcut& shortcut, uint32_t command, int32_t slot);
    int32_t ShownPageOrNone() const { return m_nPageIndex; }
    // The tip of a piece worn in a doll slot, into 'tip': the record with
    // its own extension, at the slot of the worn equipment (area 1), owned
    // by the wearer. 0 when the tip was made.
    static int32_t RecordWornItemTip(CCompItemData* worn, uint16_t slot, uint32_t ownerId, KOrvanTipReferenceData& tip);

    KButtonBase* m_pPageUp = nullptr;
    KButtonBase* m_pPageDn = nullptr;
    std::array<KAcceleratePicture*, kIconCount> m_apIcon{};
    KWindowBase* m_pLabel = nullptr;
    KWindowBase* m_pBack = nullptr;
    KWindowBase* m_pHandle = nullptr;
    std::array<KBasicString, kIconCount> m_astrKey;
    int32_t m_nLastDragSlot = -1;
    int32_t m_nPageIndex = -1;
    KOrvanTipReferenceData m_TipData;
    int32_t m_bMoving = 0;
    int32_t m_bMovable = 1;
};
