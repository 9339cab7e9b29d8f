#pragma once
// The world and branch selection dialog (kind 9). The least form: it keeps
// the world list the login manager hands it; its lists, buttons and the
// choice come with the login screens.
#include <cstdint>

#include "core/KVector.h"
#include "engine/OrvansDialogKinds.h"
#include "ui/KDialogBase.h"

struct SVWorldInfo;

class KOrvanSelectVWDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSelectVWDlg)
public:
    static constexpr uint16_t kKind = eDialog_SelectVWDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The world list to show (borrowed from the login manager).
    void SetVWData(const KVector<SVWorldInfo*>* worlds) { m_pWorlds = worlds; }

    const KVector<SVWorldInfo*>* m_pWorlds = nullptr;
};
