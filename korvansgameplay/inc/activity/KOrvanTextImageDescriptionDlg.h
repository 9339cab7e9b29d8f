#pragma once
// KOrvanTextImageDescriptionDlg: the text-and-image description window
// (dialog kind 0x820).
//
// The least form the event tips need: SetEventTipData keeps the tip whose
// subject and contents the window is to show.
#include <cstdint>

#include "base/OrvansDialogKinds_Activity.h"
#include "ui/KDialogBase.h"

struct SEventTipData;

class KOrvanTextImageDescriptionDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTextImageDescriptionDlg)
public:
    static constexpr uint16_t kKind = eDialog_TextImageDescriptionDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    void SetEventTipData(const SEventTipData* tip) { m_pEventTip = tip; }

    const SEventTipData* m_pEventTip = nullptr;
};
