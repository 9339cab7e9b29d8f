#pragma once
// KOrvanCommonMenuDlg: the common menu of an NPC function (dialog kind
// 0x0407), the window that the NPC functions without a window of their own
// open (the soldiers' pay, the guides, mount equipment, guild storage, the
// PK-ground warps, pet trade and training).
//
// The least form: it keeps the function code and the NPC it serves, which
// the NPC talk sets before it shows the window; its entries come with the
// functions.
#include <cstdint>

#include "base/OrvansDialogKinds_Npc.h"
#include "ui/KDialogBase.h"

class KPawnBase;

class KOrvanCommonMenuDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCommonMenuDlg)
public:
    static constexpr uint16_t kKind = eDialog_CommonMenuDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    void SetNPCFunc(int32_t function) { m_nNPCFunc = function; }
    int32_t GetNPCFunc() const { return m_nNPCFunc; }
    // The NPC whose function the menu serves (its object id; 0 none).
    void SetNPCDescription(KPawnBase* npc);
    uint64_t GetNPCID() const { return m_qwNPCID; }

    static KOrvanCommonMenuDlg* Find();

private:
    int32_t m_nNPCFunc = 112;
    uint64_t m_qwNPCID = 0;
};
