#pragma once
// KOrvanCharStateDlg: the character window (dialog kind 0x100) and its
// extended form KOrvanCharStateExtendDlg (0x11E, used while the feature
// switch ENABLEEXTNEWGAMEUI is on), with the role page (KRolePage) that
// shows the worn equipment on the player's doll.
//
// The least form: the role page's slot mapping and its take-off request,
// which the equipment slot's context menu uses. The role page keeps each
// request (m_vecUsedSlots) until the equipment messages that carry it out
// are built; its slots are shown in their real order so far.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Character.h"
#include "ui/KDialogBase.h"

class KRolePage : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KRolePage)
public:
    void class_PropertiesSetup() override;
    // The real equipment slot of a slot as shown.
    int32_t TransRegionView2Real(int32_t shownSlot) const { return shownSlot; }
    // Acts on (takes off) the equipment in a shown slot.
    void OnUsingEquip4Show(int32_t shownSlot) { m_vecUsedSlots.push_back(shownSlot); }

    std::vector<int32_t> m_vecUsedSlots;
};

class KOrvanCharStateDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCharStateDlg)
public:
    static constexpr uint16_t kKind = eDialog_CharStateDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The first role page among the children (at any depth), or null.
    KRolePage* GetRolePage();
};

class KOrvanCharStateExtendDlg : public KOrvanCharStateDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanCharStateExtendDlg)
public:
    static constexpr uint16_t kKind = eDialog_CharStateExtendDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};
