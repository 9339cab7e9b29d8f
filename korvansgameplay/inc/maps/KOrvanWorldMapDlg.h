#pragma once
// KOrvanWorldMapDlg: the world map (dialog kind 0x0700). It keeps the
// visited maps, the pawn marks, and runs the travel along a world-map path
// (the carrier points a path crosses): the least form ends the run on the
// next frame and then calls the run's finish.
#include <cstdint>
#include <functional>
#include <set>

#include "base/OrvansDialogKinds_Maps.h"
#include "maps/KOrvanMapMarkDlg.h"

struct SWorldMapPathData;

class KOrvanWorldMapDlg : public KOrvanMapMarkDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanWorldMapDlg)
public:
    static constexpr uint16_t kKind = eDialog_WorldMapDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    void SetVisited(uint32_t mapId) { m_setVisited.insert(mapId); }
    void UpdateVisited(uint32_t mapId) { m_setVisited.insert(mapId); }
    int IsVisited(uint32_t mapId) const { return m_setVisited.count(mapId) ? 1 : 0; }
    // The world map's spelling of UpdateMapData.
    void UpdataMapData() { UpdateMapData(); }

    // Starts the run along the path; 0 (nothing started) without a path or
    // while another run goes on. The finish runs once, on the next frame.
    int StartPathRun(const SWorldMapPathData* path, std::function<void()> finish);
    int IsPathRunning() const { return m_pRunPath ? 1 : 0; }
    void TickWindow(KViewport* viewport, double elapsed) override;

private:
    std::set<uint32_t> m_setVisited;
    const SWorldMapPathData* m_pRunPath = nullptr;
    std::function<void()> m_fnRunFinish;
};
