#pragma once
// KOrvanProposDlg: the marriage proposal window (dialog kind 1570).
//
// The least form: the 64-bit target id the context menu stores before it
// shows the window.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"

class KOrvanProposDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanProposDlg)
public:
    static constexpr uint16_t kKind = 1570;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    uint64_t m_qwTargetId = 0;
};
