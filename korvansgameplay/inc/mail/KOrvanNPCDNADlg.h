#pragma once
// KOrvanNPCDNADlg (dialog 1027): the NPC DNA window, whose marriage-instance
// page shows the instance information (86/6).
//
// The least form: the records it was given (AddDNAInstanceInfo3). Its pages
// and their requests come with the window itself.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Mail.h"
#include "ui/KDialogBase.h"

class KOrvanNPCDNADlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNPCDNADlg)
public:
    static constexpr uint16_t kKind = eDialog_NPCDNADlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void AddDNAInstanceInfo3(const uint8_t* record, int32_t size) {
        m_vecInstanceInfo.emplace_back(record, record + (size > 0 ? size : 0));
    }
    std::vector<std::vector<uint8_t>> m_vecInstanceInfo;
};
