// One frame of a shown zone map (its tick and its drawing over the null
// graphics device) with 300 pre-loaded marks, 5 team members and a circle,
// against the same map's drawing alone, measured in the same run: what the
// tick's team and mission passes add to a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "base/MapRecords.h"
#include "base/MapWindowHooks.h"
#include "base/ZoneMapHooks.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "render/KD3DInterface.h"
#include "scene/KViewport.h"
#include "team/TeamManager.h"
#include "ui/KWindowManager.h"

namespace {

// A single map window, built once over the null screen, serves both benchmarks. Its surroundings
// are replaced by hooks that answer from fixed data, and the team manager is filled by hand, so no
// game files or server take part in the set-up here. Both benchmarks go through the same frame
// routine, where one flag decides whether the tick runs before the drawing. A set-up that ends
// without the expected icons makes both skip with an error.
constexpr int32_t kZoneMarks = 300, kZoneMembers = 5;

// At namespace scope because the hook lambdas capture nothing and can reach only such data.
SMapData g_ZoneMap;
SWorldMapL1Data* g_pZoneArea = nullptr;
SWorldMapL2Data g_ZoneEntry;

// The constructor runs from the class system to the screen, the hooks, the team and at last the
// window, which needs all of them. Any early return leaves ready false.
struct ZoneBenchWorld : BenchNullScreen {
    ZoneBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_zone_map", 640, 640)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        KWindowManager::Instance()->Init();
        g_ZoneMap.m_dwMapID = 10000;
        g_ZoneMap.m_eInstanceType = 16;
        g_ZoneMap.m_strMapName = u"Bench";
        g_pZoneArea = new SWorldMapL1Data;
        g_pZoneArea->m_nID = 1;
        SMapWindowHooks::s_pfnMainPlayer = [](SMapWindowHooks::SMainPlayer& out) {
            out.qwUID = 1;
            out.pMapData = &g_ZoneMap;
            out.nBranch = 1;
            return 1;
        };
        // Any map number is answered with the one bench map; 0 reports success here, while the
        // main player hook above returns 1.
        SMapWindowHooks::s_pfnMapByNum = [](uint32_t, SMapData*& out) {
            out = &g_ZoneMap;
            return 0;
        };
        SMapWindowHooks::s_pfnWorldMapByID = [](int32_t, SWorldMapL1Data*& area, SWorldMapL2Data*& entry) {
            area = g_pZoneArea;
            entry = &g_ZoneEntry;
            return 0;
        };
        SMapWindowHooks::s_pfnFindActor = [](uint64_t, SMapWindowHooks::SActor&) { return 0; };
        SZoneMapHooks::s_pfnNpcData = [](int32_t id, SZoneMapHooks::SNpcInfo& out) {
            out.strName = u"npc";
            out.strMapPicture = u"NMINIMAP.NPC016";
            out.nIconType = 16;
            out.nRegionFlag = 1;
            // The record is filled for any id; only the result tells a negative id apart.
            return id >= 0 ? 0 : -1;
        };
        // The limit matches the list below, whose ids run from 100 to 399.
        SZoneMapHooks::s_pfnIsPreLoadNPC = [](int32_t id) { return id >= 100 ? 1 : 0; };
        SZoneMapHooks::s_pfnPreLoadList = [](std::vector<SZoneMapHooks::SPreLoadEntry>& out) {
            // Lays the marks out in 15 rows of 20. Mark 25 is column 5 of row 1: x = 5 * 180 -
            // 1800 = -900 and y = 220 - 1700 = -1480.
            for (int32_t i = 0; i < kZoneMarks; ++i)
                out.push_back({100 + i, float(i % 20) * 180.0f - 1800.0f, float(i / 20) * 220.0f - 1700.0f, 0,
                               uint8_t(i % 2)});
        };
        CTeamManager* team = CTeamManager::Instance();
        team->m_bInTeam = 1;
        for (int32_t i = 0; i < kZoneMembers; ++i) {
            const uint64_t uid = 0x500 + uint64_t(i);
            team->SetMemberInfo(i, {KBasicString(u"member"), 1, uid});
            // The members stand 300 apart, at x = 1000 to 2200, and carry the same 10000 that the
            // bench map has as its id.
            team->SetMemberState(i, {uint8_t(i == 4 ? 129 : 128), 1000.0f + 300.0f * float(i), 2048.0f, 10000});
        }
        team->SetTotalMemberCount(kZoneMembers);
        team->m_byMainPlayerInfoIdx = 0;
        team->RebuildMemberIds();
        // The cast is unchecked, so the class name and the pointer type must be changed together.
        zone = static_cast<KOrvanLargeMapDlg*>(KObject::CreateObject(u"KOrvanLargeMapDlg"));
        if (!zone) return;
        zone->InitWindow();
        zone->m_nWidth = zone->m_nHeight = 600;
        zone->SetShowMode(16);
        zone->UpdateMapData(&g_ZoneMap, 4096, 4096);
        zone->PreLoadNPCPawnIcon();
        zone->AddCircleIcon(0, 0, 100.0f, 100.0f, 4, 1.0e9f);
        zone->m_bHidden = 0;
        zone->UpdateTeamState();
        // Expects 300 + 5 = 305 icons; the circle is not among them. A lost mark or member thus
        // stops the benchmarks instead of timing an emptier map.
        ready = zone->GetPawnIcons().size() == size_t(kZoneMarks + kZoneMembers);
    }
    ~ZoneBenchWorld() {
        // The window goes while its manager still exists; it is null if the set-up stopped early.
        if (zone) zone->Destroy();
        KWindowManager::Destroy();
        SetActiveViewport(nullptr);
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame(bool tick) {
        BeginFrame(KColor(255, 30, 40, 60));
        // A fixed step of 1/60 second, so the tick's input does not depend on how fast the machine
        // runs.
        if (tick) zone->TickWindow(nullptr, 1.0 / 60);
        zone->RenderWindow({0, 0}, 0);
        EndFrame();
    }

    KViewport viewport;
    KOrvanLargeMapDlg* zone = nullptr;
    bool ready = false;
};

ZoneBenchWorld& World() {
    // Held by pointer, so it lasts until the process ends and takes no part in static destruction.
    static ZoneBenchWorld* world = new ZoneBenchWorld();
    return *world;
}

void Engine_ZoneMapTickAndDraw300Marks5Members(benchmark::State& state) {
    ZoneBenchWorld& w = World();
    if (!w.ready) {
        state.SkipWithError("no zone map");
        return;
    }
    for (auto _ : state) w.Frame(true);
    // Counts marks, not frames: each iteration adds 300, and members and the circle are left out.
    state.SetItemsProcessed(int64_t(state.iterations()) * kZoneMarks);
}
BENCHMARK(Engine_ZoneMapTickAndDraw300Marks5Members)->Unit(benchmark::kMicrosecond);

void Reference_ZoneMapDrawAlone(benchmark::State& state) {
    // The same window as in the ticked benchmark, with whatever state earlier frames left in it.
    ZoneBenchWorld& w = World();
    if (!w.ready) {
        state.SkipWithError("no zone map");
        return;
    }
    for (auto _ : state) w.Frame(false);
    state.SetItemsProcessed(int64_t(state.iterations()) * kZoneMarks);
}
BENCHMARK(Reference_ZoneMapDrawAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The strings must equal the registered function names; the 0.0 asks for the ratio without
    // setting a floor.
    return KBenchRatioMain(argc, argv, {{"Engine_ZoneMapTickAndDraw300Marks5Members", "Reference_ZoneMapDrawAlone", 0.0}});
}
