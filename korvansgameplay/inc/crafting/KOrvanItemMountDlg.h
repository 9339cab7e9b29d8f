#pragma once
// The socket windows: punch (801, and 817 in English regions), mount (800)
// and dismount (803).
//
// The least form: the answer operations the socket results call. Each keeps
// the last result code, and with ENABLEAUTOPUTIBITEM the equipment slot and
// item id of the result, until the windows' feature fills them in.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Crafting.h"
#include "ui/KDialogBase.h"

class CMessageReader;

class KOrvanItemSocketDlgBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemSocketDlgBase)
public:
    void class_PropertiesSetup() override;

    virtual void ShowResponseMessage(int32_t result) { m_nLastResult = result; }
    // Keeps the result's equipment with ENABLEAUTOPUTIBITEM; flag 1 keeps
    // the window open for the next item.
    virtual void ClearData4Response(int32_t keep, const CMessageReader& payload);
    virtual void ShowSuccessEffect() { ++m_nSuccessEffects; }
    virtual void ShowFailureEffect() { ++m_nFailureEffects; }
    virtual void UpdateRenderString() { ++m_nRenderUpdates; }

    int32_t m_nLastResult = -1;
    int32_t m_nSuccessEffects = 0;
    int32_t m_nFailureEffects = 0;
    int32_t m_nRenderUpdates = 0;
    uint8_t m_byEquipIndex = 0;
    uint32_t m_unEquipID = 0;
};

class KOrvanItemMountDlg : public KOrvanItemSocketDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemMountDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemMountDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanItemPunchHoleDlg : public KOrvanItemSocketDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemPunchHoleDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemPunchHoleDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanItemPunchHoleExtendDlg : public KOrvanItemSocketDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemPunchHoleExtendDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemPunchHoleExtendDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

// The dismount window has no failure effect.
class KOrvanItemDismountDlg : public KOrvanItemSocketDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemDismountDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemDismountDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};
