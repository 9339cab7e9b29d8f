#pragma once
// The bars beside the role pages (docs/equipment.md):
//
//   KOrvanRingBarDlg (279): up to four ring slots (FUNCOPTRINGSIZE, 1-4)
//   of which the open ones take a ring dropped from the backpack; a double
//   click or a drag out of the bar takes a ring off. Tips: id 0 string
//   19094, a worn ring its item tip, an empty slot its region's name.
//   KOrvanTargetRingBarDlg (283): the observed player's rings, read-only;
//   the comparison tip shows the main player's ring in the same slot.
//   KOrvanTurnEquipBarDlg (274): the no-transformation button and one
//   button per owned turn group; picking one transforms the main player
//   locally and sends 46/29. A backpack item of class 209/210 dropped on it
//   is used (one locked for use, dynamic flag 6, is not); a group dragged
//   out and let go outside every window uses the backpack item that
//   grants it. Tips: id 0 string 19094 (and 19093 while untransformed),
//   1-3 the group's state, 4-6 strings 19095-19097.
//   KOrvanTargetTurnEquipBarDlg (284): the observed player's groups.
//
// Each bar draws its background (the ring bars also their slot frames:
// closed in every slot, open over the open ones) and its children once
// into its cache; the cache is drawn each frame, the children over it.
//
// Children by position (a missing child leaves its member null):
//   279: open frame, closed frame, 4 slot windows, 4 ring pictures;
//   283: slot frame, a further frame, 4 ring pictures;
//   274, 284: 3 empty-group pictures, then (with at least four children)
//   the no-transformation button and 3 group buttons, else 3 group buttons.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>

#include "base/OrvansDialogKinds_Hud_Equip.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KItemPicture;
class KPawnBase;
class KPlayerBase;

class KOrvanRingBarDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanRingBarDlg)
public:
    static constexpr uint16_t kKind = eDialog_RingBarDlg;
    static constexpr int32_t kRingSlots = 4;
    static constexpr int32_t kSlotWidth = 48;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // After the dialog's own: no slot window, ring picture or frame bound
    // (the open ring count stays).
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    // Tip id 0: string 19094; the command parameters 1, 2, 3, 14: the ring
    // worn there (its item tip) or the region's name. 1: no tip.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // The doll position of a ring slot 0-3 (11, 14, 15, 16), else 17.
    static uint8_t DollSlotOf(int32_t ringSlot);
    // The doll position a command parameter names: 1 11, 2 14, 3 15, 14 16,
    // else 17.
    static uint8_t DollSlotOfParameter(int32_t parameter);
    // The bar's slot count: FUNCOPTRINGSIZE held to 1-4.
    static int32_t RingSize();
    // Opens count slots, held to 1-4; refreshes while shown.
    void SetOpenRingSize(int32_t count);
    int32_t GetOpenRingSize() const { return m_nOpenRingSize; }
    void RefreshUI();
    // The ring slot whose picture holds the point, among the open ones, or
    // -1; kNoRingPicture when an open slot before it has no picture (a
    // layout short of its ring pictures), which ends the drop.
    static constexpr int32_t kNoRingPicture = -2;
    int32_t OpenSlotAt(const KPoint& cursor) const;

    // Whether a slot shows the open frame over the closed one in the cache:
    // the open slots; with the sweetheart ring slot 3 follows the marriage
    // (closed while single).
    bool SlotOpenInCache(int32_t slot) const;
    // The slot frames the cache is built with, in drawing order: per slot
    // the closed frame, the open one over an open slot, and for slot 3 with
    // the sweetheart ring the closed frame again while single, else the
    // open one.
    void DrawSlotFrames(const std::function<void(KWindowBase*, int32_t)>& draw) const;

    std::array<KWindowBase*, kRingSlots> m_apSlotWindow{};
    std::array<KItemPicture*, kRingSlots> m_apRingPic{};
    KWindowBase* m_pOpenFrame = nullptr;
    KWindowBase* m_pClosedFrame = nullptr;
    int32_t m_nOpenRingSize = 1;
    KOrvanTipReferenceData m_TipData;
};

class KOrvanTargetRingBarDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTargetRingBarDlg)
public:
    static constexpr uint16_t kKind = eDialog_TargetRingBarDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // After the dialog's own: no ring picture or frame bound.
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    // Tip id 0: string 19094; 1-4: the observed ring (the main player's own
    // in the comparison tip) or the region's name. 1: no tip.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void RefreshUI();

    std::array<KItemPicture*, KOrvanRingBarDlg::kRingSlots> m_apRingPic{};
    KWindowBase* m_pSlotFrame = nullptr;
    KWindowBase* m_pFurtherFrame = nullptr;
    KOrvanTipReferenceData m_TipData;
};

class KOrvanTurnEquipBarDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTurnEquipBarDlg)
public:
    static constexpr uint16_t kKind = eDialog_TurnEquipBarDlg;
    static constexpr int32_t kGroups = 3;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // After the dialog's own: no button and no empty-group picture bound.
    void Init() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // Index 1-3: group index - 1, when its button shows and the main player
    // owns the group (source kind 26, the state's icon, slot index the
    // group).
    int AskDragData(int32_t element, SDragData* data) override;
    // A backpack item (type 0, source kind 1): class 209/210 is used,
    // unless it is locked for use (dynamic flag 6); other classes are
    // ignored. Always 1.
    int OnDrop(SDragData* data) override;
    // A group let go where no window took it, outside the bar: its
    // backpack item is used.
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    static constexpr uint16_t kGroupDragSource = 26;
    static constexpr int32_t kUseLockFlag = 6;

    // The current group (0-2) of a pawn, or -1: its assigned turn state's
    // group while transformed, else the group of its last turn state.
    static int32_t DetectGroupOf(KPawnBase* pawn);
    int32_t DetectNowTurnGroupIndex();
    // Marks the button of a group (-1 the no-transformation button).
    void RefreshButtonSelect(int32_t group);
    void UpdateButtonIcon();
    // Selection 0 none, 1-3 group 0-2: transforms locally, sends 46/29 and
    // closes the bar.
    void OnSwitchTurnEquip4Show(int32_t selection);
    void RefreshButtonSelect_OnCommand(int32_t selection);
    // The picture of the role page's turn-equipment button: the current
    // group's state icon, the no-transformation button's picture for -1;
    // out is left as it is otherwise.
    void GetSelectButtonIcon(KBasicString& out);
    // The backpack index of the first turn item (class 209/210, function 1)
    // whose skill gives exactly two states, the second the group's current
    // state; -1 without the group's state, or at the first unknown item.
    int32_t DetectNowTurnItemIndex(int32_t group);

    std::array<KWindowBase*, kGroups> m_apEmptyPic{};
    KItemPicture* m_pNoTurnButton = nullptr;
    std::array<KItemPicture*, kGroups> m_apGroupButton{};
    int32_t m_nMarkedGroup = -2;  // the last group marked (-2 none yet)
    // While set, the player's use of a turn-equipment item (item function 1,
    // CItemManager::IsTurnEquipItem) is refused before any request goes out.
    int32_t m_bForbid = 0;
    KOrvanTipReferenceData m_TipData;
};

class KOrvanTargetTurnEquipBarDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTargetTurnEquipBarDlg)
public:
    static constexpr uint16_t kKind = eDialog_TargetTurnEquipBarDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // After the dialog's own: no button and no empty-group picture bound.
    void Init() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    // Tips as the own bar's: 1-3 the observed player's group (the main
    // player's own in the comparison tip, where 0 and 4-6 give none).
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // The observed player's group, or -1 (also without window 282 or a doll).
    int32_t DetectNowTurnGroupIndex();
    void UpdateButtonIcon();
    void GetSelectButtonIcon(KBasicString& out);

    std::array<KWindowBase*, KOrvanTurnEquipBarDlg::kGroups> m_apEmptyPic{};
    KItemPicture* m_pNoTurnButton = nullptr;
    std::array<KItemPicture*, KOrvanTurnEquipBarDlg::kGroups> m_apGroupButton{};
    KOrvanTipReferenceData m_TipData;
};
