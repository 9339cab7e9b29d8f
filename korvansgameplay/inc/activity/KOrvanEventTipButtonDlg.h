#pragma once
// KOrvanEventTipButtonDlg: the event-tip buttons (dialog kind 0x81E).
//
// The least form the event tips need: UpdateItem keeps the tips it was
// given, in order; their buttons come with the activity windows.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Activity.h"
#include "ui/KDialogBase.h"

struct SEventTipData;

class KOrvanEventTipButtonDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanEventTipButtonDlg)
public:
    static constexpr uint16_t kKind = eDialog_EventTipButtonDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    // Adds or updates the tip's button: nonzero when done.
    int32_t UpdateItem(const SEventTipData* tip, int32_t mode);

    std::vector<const SEventTipData*> m_vecItems;
};
