#pragma once
// KOrvanLargeMapDlg: the large (zone) map (dialog kind 0x0702). It tells
// CMapManager which monsters it shows as bosses (their marks are 36 x 32
// boss pictures) and keeps the pawn marks.
#include <cstdint>
#include <set>

#include "base/OrvansDialogKinds_Maps.h"
#include "maps/KOrvanMapMarkDlg.h"

class KOrvanLargeMapDlg : public KOrvanMapMarkDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanLargeMapDlg)
public:
    static constexpr uint16_t kKind = eDialog_LargeMapDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    // 1 when the NPC is shown as a boss of the current map.
    int ShowBoss(int32_t npcId) const { return m_setBoss.count(npcId) ? 1 : 0; }
    void SetBoss(int32_t npcId) { m_setBoss.insert(npcId); }
    void PreLoadNPCPawnIcon() { ++m_nNPCIconLoads; }
    void PreLoadWarpIcon() { ++m_nWarpIconLoads; }
    int32_t m_nNPCIconLoads = 0;
    int32_t m_nWarpIconLoads = 0;

private:
    std::set<int32_t> m_setBoss;
};
