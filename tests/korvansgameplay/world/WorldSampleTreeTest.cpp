// The world-data managers start from the sample tree, in each of its forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "SampleTreeTestSupport.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "files/RiriDataPackManager.h"
#include "world/KNPCDescribe.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "world/PreLoadNPCManager.h"
#include "world/WarpRecordManager.h"

namespace {

class WorldSampleTree : public SampleTreeTest {};

TEST_P(WorldSampleTree, TheManagersInitialiseAndAnswer) {
    const SSampleTreeForm form = GetParam();
    KLogCapture log;
    ASSERT_TRUE(LoadSampleBase(log));

    CMapManager* maps = CMapManager::Instance();
    ASSERT_EQ(maps->Init(), 0) << log.Dump();
    ASSERT_EQ(CWarpRecordManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CNPCManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(PreLoadNPCManager::Instance()->LoadNPC(KBasicString(u"S000R000"), 0), 0) << log.Dump();
    // Regions past 2 have no points 6400 and 6401: their attribute rows stay, logged.
    const size_t logged = form.region > 2 ? 2u : 0u;
    EXPECT_EQ(log.Count(u"CarrierPointInfo 沒有"), logged);
    EXPECT_EQ(log.CountAtLevel(LOG_FATAL) + log.CountAtLevel(LOG_ERROR), logged) << log.Dump();

    // The 2048-unit map's pre-load cases: the road guide twice at two
    // places (activity type 3, taken over by place), an NPC whose map
    // picture is "NONE", an interactive actor of game type 5, the boss
    // (NPC 41, grade 4), the hunter whose follow mission (103) walks to
    // him, and the banner (interactive actor 7: game type 3, side 1).
    {
        PreLoadNPCManager* preload = PreLoadNPCManager::Instance();
        ASSERT_EQ(preload->LoadNPC(KBasicString(u"S003R000"), 0), 0) << log.Dump();
        ASSERT_EQ(preload->m_vecPreLoadNPC.Count(), 7);
        const struct {
            int32_t id;
            uint8_t gamePlayType, activeType;
        } entries[] = {{20, 0, 3}, {20, 0, 3}, {40, 0, 0}, {1, 1, 0}, {41, 0, 1}, {31, 0, 0}, {7, 1, 0}};
        for (int32_t i = 0; i < 7; ++i) {
            EXPECT_EQ(preload->m_vecPreLoadNPC[i]->nNpcID, entries[i].id) << i;
            EXPECT_EQ(preload->m_vecPreLoadNPC[i]->byGamePlayType, entries[i].gamePlayType) << i;
            EXPECT_EQ(preload->m_vecPreLoadNPC[i]->byActiveType, entries[i].activeType) << i;
        }
        SNPCData* unmarked = nullptr;
        ASSERT_EQ(CNPCManager::Instance()->GetNPCData(40, unmarked), 0);
        EXPECT_EQ(unmarked->m_strName68.View(), u"NONE");
        SNPCData* guide = nullptr;
        ASSERT_EQ(CNPCManager::Instance()->GetNPCData(20, guide), 0);
        EXPECT_EQ(guide->m_strName68.View(), u"NMINIMAP.NPC001");
        SInterActiveNPCData* crystal = nullptr;
        ASSERT_EQ(CNPCManager::Instance()->GetInterActiveNPC(1, crystal), 0);
        EXPECT_EQ(crystal->m_byKind, 5);
        SNPCData* boss = nullptr;
        ASSERT_EQ(CNPCManager::Instance()->GetNPCData(41, boss), 0);
        EXPECT_EQ(boss->m_byGrade, 4);
        SInterActiveNPCData* banner = nullptr;
        ASSERT_EQ(CNPCManager::Instance()->GetInterActiveNPC(7, banner), 0);
        EXPECT_EQ(banner->m_byKind, 3);
        EXPECT_EQ(banner->m_byV, 1);
        ASSERT_EQ(preload->LoadNPC(KBasicString(u"S000R000"), 0), 0) << log.Dump();
    }
    // Maps and the route through two carrier points.
    EXPECT_EQ(maps->m_vecMapData.Count(), 9);
    // The tutorial's map: the level the tutorial player's spawn loads.
    SMapData* tutorial = nullptr;
    ASSERT_EQ(maps->GetMapDataByIDNum(120000u, tutorial), 0);
    EXPECT_EQ(tutorial->m_strSceneName.View(), u"S012R000");
    EXPECT_EQ(tutorial->m_nMapSize, 512);
    // The guild territory: a map of its own level and instance type 9.
    SMapData* territory = nullptr;
    ASSERT_EQ(maps->GetMapDataByIDStr(KBasicString(u"S009R000"), territory), 0);
    EXPECT_EQ(territory->m_dwMapID, 90000u);
    EXPECT_EQ(territory->m_strSceneName.View(), u"S009R000");
    EXPECT_EQ(territory->m_eInstanceType, 9);
    // The maps' fallback record (the map windows without a main player): a
    // 4096-unit map of its own.
    SMapData* fallback = nullptr;
    ASSERT_EQ(maps->GetMapDataByIDStr(KBasicString(u"S035R000"), fallback), 0);
    EXPECT_EQ(fallback->m_nMapSize, 4096);
    EXPECT_EQ(fallback->m_dwMapID, 350000u);
    KVector<uint32_t> route;
    ASSERT_EQ(maps->SearchWarpRoute(10000, 30000, route), 1);
    ASSERT_EQ(route.Count(), 2);
    EXPECT_EQ(route[0], 101u);
    EXPECT_EQ(route[1], 202u);
    EXPECT_EQ(maps->SearchWarpRoute(10000, 0, route), 0);
    int32_t reverse = -1;
    const SWorldMapPathData* meadow = maps->GetWorldMapPathDataByID(101, 201, reverse);
    ASSERT_NE(meadow, nullptr);
    EXPECT_EQ(meadow->m_vecPoint.Count(), 4);  // the journey's four points
    SMapInstanceInfo* instance = nullptr;
    EXPECT_EQ(maps->GetInstanceInfoByInstanceID(1, instance), 0);
    // The warp's sample: S002R000's title picture, a map of instance type
    // 12, and the layered carrier point 203 (layer 0x0203).
    SMapData* map = nullptr;
    ASSERT_EQ(maps->GetMapDataByIDNum(20000, map), 0);
    EXPECT_EQ(map->m_strTitlePic.View(), u"MAPPIC.TITLE2");
    ASSERT_EQ(maps->GetMapDataByIDNum(40000, map), 0);
    EXPECT_EQ(map->m_eInstanceType, 12);
    // The guild town, of instance type 1 (the guild lines' main-city maps).
    ASSERT_EQ(maps->GetMapDataByIDNum(360000, map), 0);
    EXPECT_EQ(map->m_eInstanceType, 1);
    SWarpAttrData* layered = nullptr;
    ASSERT_EQ(maps->GetWarpAttr(203, layered), 0);
    EXPECT_EQ(layered->m_wLayer, 0x0203);
    EXPECT_EQ(maps->CheckIsOnShelfByToCarrierID(203), 1);
    // The 2 x 2 world map: four regions of 256 x 256, each named, the first
    // with the four maps (the meadow, scene 0, last), each map with its
    // picture (and the visited one, "L").
    ASSERT_EQ(maps->m_vecWorldMap.Count(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const SWorldMapL1Data* region = maps->m_vecWorldMap[i];
        EXPECT_EQ(region->m_nValue[0], 256 * (i % 2));
        EXPECT_EQ(region->m_nValue[1], 256 * (i / 2));
        EXPECT_EQ(region->m_nValue[2] - region->m_nValue[0], 256);
        EXPECT_EQ(region->m_nValue[3] - region->m_nValue[1], 256);
        EXPECT_EQ(region->m_vecEntry.Count(), i == 0 ? 4 : 0);
        EXPECT_EQ(region->m_nValue[6], 24101 + i);
    }
    SWorldMapL1Data* meadowArea = nullptr;
    SWorldMapL2Data* meadowEntry = nullptr;
    ASSERT_EQ(maps->GetWorldMapDataByID(0, meadowArea, meadowEntry), 0);
    EXPECT_EQ(meadowArea, maps->m_vecWorldMap[0]);
    EXPECT_EQ(maps->m_vecWorldMap[0]->m_vecEntry[1]->m_strText.View(), u"WORLDMAP.M002");
    // Team-search options by type: the areas 1 and 2, the instances (the
    // keep cellars and one in each area), the mission area.
    for (const auto& [type, ids] : std::vector<std::pair<int32_t, std::vector<int32_t>>>{
             {0, {1, 2}}, {1, {1, 101, 201}}, {2, {1}}}) {
        KVector<STeamSearchOption*> options;
        maps->GetTeamSearchOptionData(type, options);
        std::vector<int32_t> got;
        for (STeamSearchOption* option : options) got.push_back(option->m_nNumber);
        EXPECT_EQ(got, ids) << "type " << type;
    }

    // The warp-record NPC, its destinations and its NPC data.
    SWARPRECORDDATA* warps = nullptr;
    ASSERT_EQ(CWarpRecordManager::Instance()->GetWarpDataByNPCID(20, warps), 0);
    EXPECT_EQ(warps->vecEntry.Count(), 6);
    CNPCManager* npcs = CNPCManager::Instance();
    SNPCData* npc = nullptr;
    ASSERT_EQ(npcs->GetNPCData(10, npc), 0);
    EXPECT_EQ(npcs->GetNPCPawnIconType(*npc), 1);
    ASSERT_EQ(npcs->GetNPCData(20, npc), 0);
    EXPECT_EQ(npc->m_strName.View(), u"Road guide");
    KNPCDescribe* describe = nullptr;
    ASSERT_EQ(npcs->GetNPCDescribe(20, describe), 0);
    EXPECT_EQ(describe->String2MenuItem(KBasicString(u"WARP")), 29);
    ASSERT_EQ(npcs->GetNPCData(30, npc), 0);
    // A kind-51 NPC with more than missions (its describe: missions, the
    // storage, the trade) takes the function mark.
    EXPECT_EQ(npcs->GetNPCPawnIconType(*npc), 2048);
    // The storekeeper (NPC 32) has one function, the storage: talking to
    // her opens it without the menu.
    ASSERT_EQ(npcs->GetNPCData(32, npc), 0);
    EXPECT_EQ(npc->m_strName.View(), u"Storekeeper");
    ASSERT_EQ(npcs->GetNPCDescribe(32, describe), 0);
    EXPECT_EQ(describe->QueryNpcMenuCount_L1(), 1);
    EXPECT_EQ(describe->GetNpcMenuSingleItem_L1(), describe->String2MenuItem(KBasicString(u"STORAGE")));
    SInterActiveNPCData* actor = nullptr;
    ASSERT_EQ(npcs->GetInterActiveNPC(1, actor), 0);
    EXPECT_NE(actor->m_pMobile, nullptr);
    EXPECT_NE(npcs->GetLimitNPCFunction(20), nullptr);
    EXPECT_EQ(PreLoadNPCManager::Instance()->IsPreLoadNPC(20), 1);

    PreLoadNPCManager::Instance()->Destroy();
    npcs->Destroy();
    CWarpRecordManager::Instance()->Destroy();
    maps->Destroy();
}

INSTANTIATE_TEST_SUITE_P(Forms, WorldSampleTree, kSampleTreeForms, SampleTreeFormName);

}  // namespace
