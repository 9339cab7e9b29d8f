#pragma once
// KOrvanRaidMapDlg: the raid map (dialog kind 0x0703): the pawn marks of
// the team's map.
#include <cstdint>

#include "base/OrvansDialogKinds_Maps.h"
#include "maps/KOrvanMapMarkDlg.h"

class KOrvanRaidMapDlg : public KOrvanMapMarkDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanRaidMapDlg)
public:
    static constexpr uint16_t kKind = eDialog_RaidMapDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void PreLoadNPCIcon() { ++m_nNPCIconLoads; }
    int32_t m_nNPCIconLoads = 0;
};
