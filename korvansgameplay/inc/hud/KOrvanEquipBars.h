#pragma once
// The bars beside the role pages (docs/equipment.md):
//
//   KOrvanRingBarDlg (279): up to four ring slots (FUNCOPTRINGSIZE, 1-4)
//   of which the open ones take a ring dropped from the backpack; a double
//   click or a drag out of the bar takes a ring off.
//   KOrvanTargetRingBarDlg (283): the observed player's rings, read-only.
//   KOrvanTurnEquipBarDlg (274): the no-transformation button and one
//   button per owned turn group; picking one transforms the main player
//   locally and sends 46/29.
//   KOrvanTargetTurnEquipBarDlg (284): the observed player's groups.
//
// Children by position (a missing child leaves its member null):
//   279: open frame, closed frame, 4 slot windows, 4 ring pictures;
//   283: slot frame, a further frame, 4 ring pictures;
//   274, 284: 3 empty-group pictures, then (with at least seven children)
//   the no-transformation button and 3 group buttons, else 3 group buttons.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Hud_Equip.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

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
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;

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
    // The ring slot whose picture holds the point, among the open ones, or -1.
    int32_t OpenSlotAt(const KPoint& cursor) const;

    std::array<KWindowBase*, kRingSlots> m_apSlotWindow{};
    std::array<KItemPicture*, kRingSlots> m_apRingPic{};
    KWindowBase* m_pOpenFrame = nullptr;
    KWindowBase* m_pClosedFrame = nullptr;
    int32_t m_nOpenRingSize = 1;
};

class KOrvanTargetRingBarDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTargetRingBarDlg)
public:
    static constexpr uint16_t kKind = eDialog_TargetRingBarDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void RefreshUI();

    std::array<KItemPicture*, KOrvanRingBarDlg::kRingSlots> m_apRingPic{};
    KWindowBase* m_pSlotFrame = nullptr;
    KWindowBase* m_pFurtherFrame = nullptr;
};

class KOrvanTurnEquipBarDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTurnEquipBarDlg)
public:
    static constexpr uint16_t kKind = eDialog_TurnEquipBarDlg;
    static constexpr int32_t kGroups = 3;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;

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

    std::array<KWindowBase*, kGroups> m_apEmptyPic{};
    KItemPicture* m_pNoTurnButton = nullptr;
    std::array<KItemPicture*, kGroups> m_apGroupButton{};
    int32_t m_nMarkedGroup = -2;  // the last group marked (-2 none yet)
};

class KOrvanTargetTurnEquipBarDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTargetTurnEquipBarDlg)
public:
    static constexpr uint16_t kKind = eDialog_TargetTurnEquipBarDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    // The observed player's group, or -1 (also without window 282 or a doll).
    int32_t DetectNowTurnGroupIndex();
    void UpdateButtonIcon();

    std::array<KWindowBase*, KOrvanTurnEquipBarDlg::kGroups> m_apEmptyPic{};
    KItemPicture* m_pNoTurnButton = nullptr;
    std::array<KItemPicture*, KOrvanTurnEquipBarDlg::kGroups> m_apGroupButton{};
};
