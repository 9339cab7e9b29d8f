#pragma once
// The character creation dialog (kind 11). The least form: what the login
// manager calls on it; the creation pages come with the login screens.
#include <cstdint>

#include "core/KVector.h"
#include "engine/OrvansDialogKinds.h"
#include "login/LoginMessages.h"
#include "ui/KDialogBase.h"

class KOrvanCreateCharDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCreateCharDlg)
public:
    static constexpr uint16_t kKind = eDialog_CreateCharDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    int InitPlayer() { return 0; }
    // The create button follows the last name check (failed: disabled).
    void RefreshEnableButton(int32_t failed) { m_bNameCheckFailed = failed; }

    int32_t m_bNameCheckFailed = 0;
};
