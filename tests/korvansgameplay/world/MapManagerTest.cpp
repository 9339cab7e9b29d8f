// The map manager's tables: maps, carrier points, warp attributes, paths,
// routes, instances, the world map and team-search options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTableFixture.h"
#include "scene/KScenePath.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowBase.h"
#include "world/MapManager.h"

namespace {

WorldRow MapRow(const std::string& scene) {
    // All 56 columns start as "1", and columns 13 to 48, the on-shelf values, keep it, so a map
    // built here is on shelf for any region and version that reads one of them. Columns 3 and 4
    // are string ids; the fixture answers id 100 with "T100".
    WorldRow r(56, "1");
    r.Set(0, scene).Set(1, "x").Set(2, scene).Set(3, "100").Set(4, "101").Set(5, "1024").Set(6, "300");
    r.Set(9, "0").Set(10, "NONE").Set(12, "400");
    r.Set(49, "LARGE." + scene).Set(50, "MINI." + scene).Set(51, "TITLE." + scene).Set(52, "-1").Set(55, "NONE");
    return r;
}

std::string Point(int id, const std::string& scene, int target) {
    // Thirteen comma-separated fields: id, scene, x, y, height, two sizes, three angles, target,
    // effect, flag. The line ends with its own newline, so rows can simply be added together.
    return std::to_string(id) + "," + scene + ",1.000000,2.000000,0.000000,10,10,0,0,0," + std::to_string(target) +
           ",NONE,0\n";
}

// Columns 2 and 3 hold two string ids, 300 and 301. Which one names the warp depends on the
// region, so they must differ for the tests to tell them apart.
WorldRow WarpRow(int id) { return WorldRow(6).Set(0, std::to_string(id)).Set(1, "w").Set(2, "300").Set(3, "301"); }

WorldRow InstanceRow(int id, const std::string& maps, const std::string& times = "NONE") {
    // Column 8 lists the maps the instance claims, column 3 the type it gives them, and column 18
    // the opening times. Column 2 is a string id that must resolve for the row to load.
    WorldRow r(26);
    r.Set(0, std::to_string(id)).Set(2, "500").Set(3, "4").Set(8, maps).Set(18, times).Set(20, "7");
    r.Set(23, "601").Set(24, "602").Set(25, "603");
    return r;
}

WorldRow AreaRow(int id, const std::string& picture = "WORLDMAP.W2M005") {
    // A 0 in column 2 makes the row an area. Columns 3 to 9 take 10 to 16, so each of the seven
    // values shows which column it came from.
    WorldRow r(40, "1");
    r.Set(0, std::to_string(id)).Set(2, "0");
    for (int k = 0; k < 7; ++k) r.Set(3 + k, std::to_string(10 + k));
    r.Set(10, picture).Set(11, "area");
    return r;
}

WorldRow EntryRow(int id, int scene) {
    // A number other than 0 in column 2 makes the row an entry for that scene. Its area follows
    // from its own id: 100 and 101 belong to area 1, and 305 would ask for area 3.
    WorldRow r(40, "1");
    r.Set(0, std::to_string(id)).Set(2, std::to_string(scene)).Set(11, "entry");
    return r;
}

class MapManagerTest : public WorldTableTest {
protected:
    // A whole valid set: maps S001R000-S003R000, points 101<->201 and
    // 202<->301, a path 101->201, one instance on S003R000.
    void WriteValidSet() {
        // The comment line at the top is part of the check: the loader has to skip it and still
        // find three maps.
        Write("RiriData/Common2/MapInfo.KDat",
              "# maps\n" + Lines({MapRow("S001R000"), MapRow("S002R000"), MapRow("S003R000")}));
        Write("RiriData/Common1/CarrierPointInfo.dat", Point(101, "S001R000", 201) + Point(201, "S002R000", 101) +
                                                            Point(202, "S002R000", 301) + Point(301, "S003R000", 202));
        // One row for each carrier point, in rising id order. A missing row or a falling id makes
        // Init fail.
        Write("RiriData/ClientSide1/WarpAttr.KDat", Lines({WarpRow(101), WarpRow(201), WarpRow(202), WarpRow(301)}));
        // Five columns split by tabs: id, name, the two carrier points and the point list as x,y
        // pairs. The two points have to target each other, as 101 and 201 do.
        Write("RiriData/ClientSide1/WorldMapPath.KDat", "1\tp\t101\t201\t0,0,10,0\n");
        Write("RiriData/Common2/MapInstanceInfo.KDat", Lines({InstanceRow(1, "S003R000")}));
        Write("RiriData/ClientSide1/WorldMap.KDat", Lines({AreaRow(1), EntryRow(100, 1), EntryRow(101, 2)}));
        Write("RiriData/ClientSide1/TeamSearchOption.KDat",
              Lines({WorldRow(31, "1").Set(0, "1").Set(1, "5").Set(2, "700").Set(3, "9"),
                     WorldRow(31, "0").Set(0, "2").Set(1, "6")}));
    }
    // Destroy removes the instance and the next call makes a new one, so a test can run Init
    // several times by calling Destroy in between. Pointers taken from the old tables must not be
    // used after that.
    CMapManager* Map() { return CMapManager::Instance(); }
    // Turns the status and out-parameter pair into a pointer that is null when the map is unknown.
    SMapData* MapOf(uint32_t id) {
        SMapData* map = nullptr;
        return Map()->GetMapDataByIDNum(id, map) == 0 ? map : nullptr;
    }
};

TEST_F(MapManagerTest, SceneNamesAndMapIdsConvertBothWays) {
    // The id is the scene number times 10000 plus the second number times 10: S036R002 gives
    // 360000 + 20.
    EXPECT_EQ(CMapManager::TransSceneNameToMapID(u"S036R000"), 360000u);
    EXPECT_EQ(CMapManager::TransSceneNameToMapID(u"S036R002"), 360020u);
    EXPECT_EQ(CMapManager::TransMapIDToSceneName(360000).View(), u"S036R000");
    EXPECT_EQ(CMapManager::TransMapIDToSceneName(360020).View(), u"S036R002");
    // 5 is below both units, so both parts come out as 0.
    EXPECT_EQ(CMapManager::TransMapIDToSceneName(5).View(), u"S000R000");
    EXPECT_EQ(CMapManager::TransSceneNameToMapID(u"S036R002XXXXXXXXXXXXXXXXXXXXXXX"), 0u);  // 31 characters
    EXPECT_EQ(CMapManager::TransSceneNameToMapID(u"S036RXYZ"), 360000u);   // the second part counts as 0
    EXPECT_EQ(CMapManager::TransSceneNameToMapID(u"T036R002"), 0u);
    EXPECT_EQ(CMapManager::TransSceneNameToMapID(u"S1234R1"), 1230000u);  // three digits at most, then no "R"
    KLogCapture log;
    // 10000000 / 10000 is 1000, which needs four digits where the name has room for three. The
    // result is an empty name and a log line.
    EXPECT_TRUE(CMapManager::TransMapIDToSceneName(10000000).IsEmpty());  // a server value past the field
    EXPECT_TRUE(log.Contains(u"has no scene name"));
}

TEST_F(MapManagerTest, TheWholeSetLoadsAndAnswersItsLookUps) {
    WriteValidSet();
    ASSERT_EQ(Map()->Init(), 0);
    ASSERT_EQ(Map()->m_vecMapData.Count(), 3);
    SMapData* s1 = MapOf(10000);
    ASSERT_NE(s1, nullptr);
    // Column 3 holds 100, and the loader stores the text behind that id, not the number.
    EXPECT_EQ(s1->m_strMapName.View(), u"T100");
    EXPECT_EQ(s1->m_strSubTitle.View(), u"T101");
    EXPECT_EQ(s1->m_nMapSize, 1024);
    EXPECT_EQ(s1->m_nViewDistance, 300);
    EXPECT_EQ(s1->m_nLevelDistance, 400);
    EXPECT_EQ(s1->m_strMiniMapPic.View(), u"MINI.S001R000");
    EXPECT_EQ(s1->m_bOnShelf, 1);
    // Carrier points are handed to the map they stand on, so S001R000 gets 101 and none of the
    // other three.
    ASSERT_EQ(s1->m_vecCarrierPoint.Count(), 1);
    EXPECT_EQ(s1->m_vecCarrierPoint[0]->m_dwPointId, 101u);
    SMapData* byName = nullptr;
    EXPECT_EQ(Map()->GetMapDataByIDStr(KBasicString(u"S002R000"), byName), 0);
    EXPECT_EQ(byName, MapOf(20000));
    EXPECT_EQ(Map()->GetMapDataByIDStr(KBasicString(u"s002r000"), byName), -1);  // case-sensitive

    // Routes: to itself empty, through two carrier points, unreachable 0.
    KVector<uint32_t> route;
    // A leftover entry, put in so that the empty route below proves that the search clears its
    // output first.
    route.PushBack(7);
    EXPECT_EQ(Map()->SearchWarpRoute(10000, 10000, route), 1);
    EXPECT_EQ(route.Count(), 0);
    // A route lists the points to step on, not those where one arrives: 101 leads to 201 on the
    // second map, and there 202 leads to 301 on the third.
    ASSERT_EQ(Map()->SearchWarpRoute(10000, 30000, route), 1);
    ASSERT_EQ(route.Count(), 2);
    EXPECT_EQ(route[0], 101u);
    EXPECT_EQ(route[1], 202u);
    EXPECT_EQ(Map()->SearchWarpRoute(10000, 990000, route), 0);

    // Paths: n + 2 nodes, and the reverse look-up.
    int32_t reverse = -1;
    // The table stores this path as 101 to 201. Asking for it the other way round finds the same
    // record and sets reverse to 1, so the caller knows to walk it backwards.
    SWorldMapPathData* path = Map()->GetWorldMapPathDataByID(201, 101, reverse);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(reverse, 1);
    // The row has two points, (0,0) and (10,0). One more node is laid 25 units beyond each end
    // along the line, hence -25 in front and 10 + 25 = 35 behind.
    ASSERT_EQ(path->m_pScenePath->m_vecControlNode.Count(), 4);
    EXPECT_EQ(path->m_pScenePath->m_vecControlNode[0]->m_Pos, KVector3(-25.0f, 0.0f, 0.0f));
    EXPECT_EQ(path->m_pScenePath->m_vecControlNode[3]->m_Pos, KVector3(35.0f, 0.0f, 0.0f));
    // The test holds for either end of a path: 201 is the far end of the one in the table, while
    // 202 is on none.
    EXPECT_EQ(Map()->IsWorldMapPathData(201), 1);
    EXPECT_EQ(Map()->IsWorldMapPathData(202), 0);

    // Carrier points, warp attributes, the on-shelf test by destination.
    SCarrierPointInfo* point = nullptr;
    // This look-up answers 100 for found and 101 for not found, unlike its neighbours, which
    // return 0 and -1. A check against 0 would misread both results.
    EXPECT_EQ(Map()->GetCarrierPointInfoByID(202, point), 100);
    EXPECT_EQ(point->m_dwMapNo, 20000u);
    EXPECT_EQ(Map()->GetCarrierPointInfoByID(999, point), 101);
    SWarpAttrData* attr = nullptr;
    ASSERT_EQ(Map()->GetWarpAttr(202, attr), 0);
    EXPECT_EQ(attr->m_strName.View(), u"T300");
    EXPECT_EQ(Map()->CheckIsOnShelfByToCarrierID(301), 1);
    EXPECT_EQ(Map()->CheckIsOnShelfByToCarrierID(4401), 0);
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int32_t
    // value has no plain literal of that type.
    EXPECT_EQ(Map()->CheckIsOnShelfByToCarrierID(-2147483647 - 1), 0);  // any id, without overflow
    EXPECT_EQ(Map()->CheckIsOnShelfByToCarrierID(2147483647), 0);

    // The instance claims its map; the world map and team search.
    SMapInstanceInfo* instance = nullptr;
    ASSERT_EQ(Map()->GetInstanceInfoByInstanceID(1, instance), 0);
    // Loading an instance writes back into the map table: the claimed map points to the instance
    // and takes its type from column 3. A map nobody claimed keeps the None type.
    EXPECT_EQ(MapOf(30000)->m_pInstance, instance);
    EXPECT_EQ(MapOf(30000)->m_eInstanceType, 4);
    EXPECT_EQ(MapOf(10000)->m_eInstanceType, eMapInstanceType_None);
    SWorldMapL1Data* area = nullptr;
    SWorldMapL2Data* entry = nullptr;
    // The look-up goes by scene number, 2, and not by the entry's own id, which is 101.
    ASSERT_EQ(Map()->GetWorldMapDataByID(2, area, entry), 0);
    EXPECT_EQ(entry->m_nID, 101);
    EXPECT_EQ(entry->m_pMapData, MapOf(20000));
    KVector<STeamSearchOption*> options;
    Map()->GetTeamSearchOptionData(1, options);
    // The vector is filled afresh by each call; the second call below finds nothing and must leave
    // it empty although it held one option.
    ASSERT_EQ(options.Count(), 1);
    EXPECT_EQ(options[0]->m_nValue, 9);
    Map()->GetTeamSearchOptionData(2, options);  // its enabled value was 0: dropped
    EXPECT_EQ(options.Count(), 0);
    float x = 0, y = 0;
    // A map of size 1024 has a picture of 128 by 128, as the battleground test shows. The scale is
    // the given size over that: 512 / 128 = 4 and 256 / 128 = 2.
    EXPECT_EQ(Map()->GetBattleGroundMapScale(KBasicString(u"MINI.S002R000"), 512, 256, x, y), 0);
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_FLOAT_EQ(y, 2.0f);

    ASSERT_EQ(Map()->GetMarkDrawOrder().Count(), 15);
    EXPECT_EQ(Map()->GetMarkDrawOrder()[0], 1);
    EXPECT_EQ(Map()->GetMarkDrawOrder()[14], 256);

    Map()->Destroy();
    EXPECT_FALSE(CMapManager::Exists());
}

// The world's reading of a carrier point: place, sizes, facing, target and
// the last value as read; no height, roll, pitch or effect text.
TEST_F(MapManagerTest, CarrierPointsKeepWhatTheWorldReads) {
    // The valid set is written first and a single file is then replaced, so the carrier table
    // still fits the other tables. This order is used throughout these tests.
    WriteValidSet();
    Write("RiriData/Common1/CarrierPointInfo.dat",
          "101,S001R000,1.5,2.5,9.5,12,14,7,8,16384,201,WARP.BLUE,70000\n" + Point(201, "S002R000", 101) +
              Point(202, "S002R000", 301) + Point(301, "S003R000", 202));
    ASSERT_EQ(Map()->Init(), 0);
    SCarrierPointInfo* point = nullptr;
    ASSERT_EQ(Map()->GetCarrierPointInfoByID(101, point), 100);
    // The height of 9.5 in the row is dropped and z stays 0.
    EXPECT_EQ(point->m_vPos, KVector3(1.5f, 2.5f, 0.0f));
    EXPECT_EQ(point->m_byXSize, 12);
    EXPECT_EQ(point->m_byYSize, 14);
    // The extra parentheses keep the commas of the braces from splitting the macro's arguments. Of
    // the angles 7, 8 and 16384 only the last survives.
    EXPECT_EQ(point->m_rotArrival, (KRotation{0, 0, 16384}));
    EXPECT_EQ(point->m_dwTargetId, 201u);
    EXPECT_EQ(point->m_strEffectName, KBasicString());
    // 70000 is more than 16 bits can hold, so the value shows that the field is kept at full
    // width.
    EXPECT_EQ(point->m_nFlag, 70000);
}

TEST_F(MapManagerTest, BattlegroundPicturesTakeTheirMapSize) {
    WriteValidSet();
    ASSERT_EQ(Map()->Init(), 0);
    KWindowBase window;
    window.m_pSpellTile = new KSpellTileFun(&window);
    window.m_pSpellTile->CutPicSetName(u"MINI.S002R000A");  // the minimap picture and "A"
    ASSERT_EQ(Map()->GetBattleGroundMapSize(&window), 0);
    // The map's size of 1024 becomes a window of 128, an eighth. The tile's picture is set to the
    // same width, which the call below reads back.
    EXPECT_EQ(window.m_nWidth, 128);
    EXPECT_EQ(window.m_nHeight, 128);
    EXPECT_FLOAT_EQ(window.m_pSpellTile->CutPicWidth(-1.0f), 128.0f);
    window.m_pSpellTile->CutPicSetName(u"MINI.NOWHERE");
    // The size is found by matching the picture name against the maps' minimaps, so a name that
    // belongs to no map has nothing to give and fails.
    EXPECT_EQ(Map()->GetBattleGroundMapSize(&window), -1);
    float x = 0, y = 0;
    EXPECT_EQ(Map()->GetBattleGroundMapScale(KBasicString(u"MINI.NOWHERE"), 1, 1, x, y), -1);
    Map()->Destroy();
}

TEST_F(MapManagerTest, AOneCharacterLineEndsThePathTable) {
    WriteValidSet();
    // The line after "x" has too few columns and would fail the load if it were read. Init
    // returning 0 with one path shows that reading stopped at the single character.
    Write("RiriData/ClientSide1/WorldMapPath.KDat", "1\tp\t101\t201\t0,0,10,0\nx\nbroken line\n");
    ASSERT_EQ(Map()->Init(), 0);
    EXPECT_EQ(Map()->m_vecWorldMapPath.Count(), 1);
    Map()->Destroy();
    // A row whose point list is empty is skipped.
    Write("RiriData/ClientSide1/WorldMapPath.KDat", "1\tp\t101\t201\t\n");
    // The row still splits into five columns, the last one empty, so it passes the column check
    // and is then left out without failing the table.
    ASSERT_EQ(Map()->Init(), 0);
    EXPECT_EQ(Map()->m_vecWorldMapPath.Count(), 0);
    Map()->Destroy();
}

// A table that does not load makes Init fail with its step's line.
struct SBadTable {
    const char* name;
    std::string file;
    std::string text;
    // The line that says what is wrong with the row. It differs from step, the line Init adds to
    // name the table that failed; each case expects both.
    std::u16string reason;
    std::u16string step;
};

TEST_F(MapManagerTest, ABadTableFailsInitWithItsLines) {
    const std::string maps = "RiriData/Common2/MapInfo.KDat";
    // Each case replaces one file of a valid set, so the failure can come from that table alone.
    // Some rows are good by themselves and fail against another table: without warp row 301 the
    // carrier point 301 has no attribute, and entry 305 asks for area 3 where only 1 and 2 exist.
    // Restriction 4 meets the limit of known kinds, while 40 is already past the 32 bits of the
    // flag.
    const std::vector<SBadTable> cases = {
        {"55 columns", maps, MapRow("S001R000").Cut(55).Line(), u"CMapManager::LoadMapData() nCount=55, != MAX=56",
         u"CMapManager::Init() LoadMapData"},
        {"empty line", maps, MapRow("S001R000").Line() + "\n", u"CMapManager::LoadMapData() nCount=0, != MAX=56",
         u"CMapManager::Init() LoadMapData"},
        {"restriction 4", maps, MapRow("S001R000").Set(10, "4,1001").Line(),
         u"byFlagID=4 >= eMapRestrict_Max=4", u"MapID[10000] FunctionFlag error"},
        {"restriction 40", maps, MapRow("S001R000").Set(10, "40,1001").Line(), u"byFlagID=40 >= MAX=32",
         u"CMapManager::Init() LoadMapData"},
        {"restriction without comma", maps, MapRow("S001R000").Set(10, "1").Line(),
         u"MapID[10000] restrict token[1] != [2]", u"CMapManager::Init() LoadMapData"},
        {"three numbers", maps, MapRow("S001R000").Set(55, "1,2,3").Line(),
         u"CMapManager::LoadMapData() X,Y TokenCount=3, Correct=2", u"CMapManager::Init() LoadMapData"},
        {"carrier point of 12 fields", "RiriData/Common1/CarrierPointInfo.dat", "101,S001R000,1,2,0,10,10,0,0,0,201,NONE\n",
         u"KParseWideStringToToken error! [12] != CARRIERPOINTCOLSIZE[13]", u"CMapManager::Init() InitCarrierPointData"},
        {"carrier point without attribute", "RiriData/ClientSide1/WarpAttr.KDat", Lines({WarpRow(101), WarpRow(201), WarpRow(202)}),
         u"CarrierPointInfo 有 WarpID=301, WarpAttr 沒有", u"CMapManager::Init() LoadWarpAttrData"},
        {"falling warp ids", "RiriData/ClientSide1/WarpAttr.KDat", Lines({WarpRow(201), WarpRow(101)}),
         u"CMapManager::LoadWarpAttrData() error nSerialID=101", u"CMapManager::Init() LoadWarpAttrData"},
        {"repeated path id", "RiriData/ClientSide1/WorldMapPath.KDat", "1\tp\t101\t201\t0,0,10,0\n1\tp\t202\t301\t0,0,1,1\n",
         u"CMapManager::LoadWorldMapPathData() error nSerialID=1", u"CMapManager::Init() LoadWorldMapPathData"},
        {"odd point list", "RiriData/ClientSide1/WorldMapPath.KDat", "1\tp\t101\t201\t0,0,10\n", u"is odd",
         u"CMapManager::Init() LoadWorldMapPathData"},
        {"path of 6 columns", "RiriData/ClientSide1/WorldMapPath.KDat", "1\tp\t101\t201\t0,0,10,0\tx\n",
         u"nSize=6, WORLDMAPPATHCOLSIZE=5", u"CMapManager::Init() LoadWorldMapPathData"},
        {"path not linked", "RiriData/ClientSide1/WorldMapPath.KDat", "1\tp\t101\t202\t0,0,10,0\n",
         u"WarpID A(101) <-> WarpID B[202] Link error", u"CMapManager::Init() LoadWorldMapPathData"},
        {"two claims", "RiriData/Common2/MapInstanceInfo.KDat", Lines({InstanceRow(1, "S003R000"), InstanceRow(2, "S003R000")}),
         u"unMapID[30000] eMapInstanceType error...  nInstanceID=2", u"CMapManager::Init() LoadInstanceInfoData"},
        {"unknown member map", "RiriData/Common2/MapInstanceInfo.KDat", Lines({InstanceRow(1, "S009R000")}),
         u"unMapID[90000] ，並不存在.", u"CMapManager::Init() LoadInstanceInfoData"},
        {"falling instance ids", "RiriData/Common2/MapInstanceInfo.KDat", Lines({InstanceRow(2, "S003R000"), InstanceRow(1, "S002R000")}),
         u"nInstanceID=1", u"CMapManager::Init() LoadInstanceInfoData"},
        {"weekday 7", "RiriData/Common2/MapInstanceInfo.KDat", Lines({InstanceRow(1, "S003R000", "7!10,0,12,0")}),
         u"Day設定錯誤(Day 0~6)", u"CMapManager::Init() LoadInstanceInfoData"},
        {"hour 24", "RiriData/Common2/MapInstanceInfo.KDat", Lines({InstanceRow(1, "S003R000", "1!24,0,12,0")}),
         u"Hour設定錯誤", u"CMapManager::Init() LoadInstanceInfoData"},
        {"minute 60", "RiriData/Common2/MapInstanceInfo.KDat", Lines({InstanceRow(1, "S003R000", "1!10,60,12,0")}),
         u"Min設定錯誤", u"CMapManager::Init() LoadInstanceInfoData"},
        {"three numbers a period", "RiriData/Common2/MapInstanceInfo.KDat", Lines({InstanceRow(1, "S003R000", "1!10,0,12")}),
         u"nReleaseTokenCount[3]", u"CMapManager::Init() LoadInstanceInfoData"},
        {"day without !", "RiriData/Common2/MapInstanceInfo.KDat", Lines({InstanceRow(1, "S003R000", "1")}),
         u"nSparCount[1]", u"CMapManager::Init() LoadInstanceInfoData"},
        {"entry without area", "RiriData/ClientSide1/WorldMap.KDat", Lines({AreaRow(1), AreaRow(2), EntryRow(305, 1)}),
         u"nID=305 has no area", u"CMapManager::Init() LoadWorldMapData"},
        {"repeated world-map id", "RiriData/ClientSide1/WorldMap.KDat", Lines({AreaRow(1), AreaRow(1)}),
         u"CMapManager::LoadWorldMapData() error nID=1", u"CMapManager::Init() LoadWorldMapData"},
        {"entry of an unknown scene", "RiriData/ClientSide1/WorldMap.KDat", Lines({AreaRow(1), EntryRow(100, 9)}),
         u"error nSceneID=9", u"CMapManager::Init() LoadWorldMapData"},
        {"team search of 30", "RiriData/ClientSide1/TeamSearchOption.KDat", WorldRow(30, "1").Line(),
         u"nSize=30, TEAMSEARCHOPTIONCOLSIZE=31", u"CMapManager::Init() LoadTeamSearchOptionData"},
        {"over-long line", maps, MapRow("S001R000").Set(49, std::string(1100, 'A')).Line(), u"is longer than",
         u"CMapManager::Init() LoadMapData"},
    };
    for (const SBadTable& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again on every pass, which puts back the table that the case before had spoiled.
        WriteValidSet();
        Write(c.file, c.text);
        // One capture for each case, so lines from an earlier failure cannot satisfy this one.
        KLogCapture log;
        CMapManager* map = Map();
        EXPECT_EQ(map->Init(), -1);
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_TRUE(log.Contains(c.step));
        // A failed Init leaves the instance and the tables loaded so far in place. They are
        // destroyed here so that the next case starts with empty tables.
        map->Destroy();
    }
}

// A world-map id that repeats or falls is said at DEBUG level; the ERROR
// line of the failed load is Init's, which names the step.
TEST_F(MapManagerTest, AWorldMapIdOutOfOrderIsADebugLine) {
    // The first set repeats id 1 and the second falls from 2 to 1; both break the rule that ids
    // must rise.
    for (const std::string& rows : {Lines({AreaRow(1), AreaRow(1)}), Lines({AreaRow(2), AreaRow(1)})}) {
        WriteValidSet();
        Write("RiriData/ClientSide1/WorldMap.KDat", rows);
        KLogCapture log;
        EXPECT_EQ(Map()->Init(), -1);
        // Counted because the loop alone would pass if the line were never logged.
        int idLines = 0;
        for (const KLogCaptureEntry& entry : log.Entries()) {
            if (entry.message.find(u"CMapManager::LoadWorldMapData() error nID=") == std::u16string::npos) continue;
            ++idLines;
            EXPECT_EQ(entry.level, LOG_DEBUG) << "the id-order line is a DEBUG line";
        }
        EXPECT_EQ(idLines, 1);
        EXPECT_TRUE(log.Contains(u"CMapManager::Init() LoadWorldMapData"));
        Map()->Destroy();
    }
}

// A warp attribute of a known carrier point reads its layer from column 4
// and its hidden mark from column 5; one without a point keeps layer 0 and
// takes the mark from column 4, and is logged. Columns past 6 are ignored.
TEST_F(MapManagerTest, WarpAttributesReadLayerAndHiddenMarkByTheirPoint) {
    // The same two column values are read differently by the two ids. For 202, "515" is the layer,
    // too large for one byte, and "True" is the mark. For 999 the mark comes from "515", which
    // counts as not set, while "1" there counts as set.
    struct Case {
        int id;
        const char* col4;
        const char* col5;
        uint16_t layer;
        uint32_t hidden;
        bool logged;
    } const cases[] = {
        {202, "1", "0", 1, 0, false},   {202, "515", "True", 515, 1, false}, {202, "0", "1", 0, 1, false},
        {999, "1", "0", 0, 1, true},    {999, "515", "True", 0, 0, true},    {999, "0", "1", 0, 0, true},
    };
    for (const Case& c : cases) {
        // The trace number joins id and expected layer: 202 and 515 show as 202515.
        SCOPED_TRACE(c.id * 1000 + int(c.layer));
        WriteValidSet();
        std::vector<WorldRow> rows = {WarpRow(101), WarpRow(201), WarpRow(202), WarpRow(301)};
        if (c.id == 202) {
            // Index 2 is the row of point 202. Changing it in place keeps the ids in rising order,
            // and 999 is added at the end for the same reason.
            rows[2].Set(4, c.col4).Set(5, c.col5);
        } else {
            WorldRow extra(7);
            extra.Set(0, std::to_string(c.id)).Set(1, "w").Set(2, "300").Set(3, "301").Set(4, c.col4).Set(5, c.col5);
            extra.Set(6, "ignored");
            rows.push_back(extra);
        }
        Write("RiriData/ClientSide1/WarpAttr.KDat", Lines(rows));
        KLogCapture log;
        // A warp attribute without a carrier point is only logged and Init still succeeds. The
        // opposite case, a point without an attribute, fails the load.
        ASSERT_EQ(Map()->Init(), 0) << log.Dump();
        SWarpAttrData* attr = nullptr;
        ASSERT_EQ(Map()->GetWarpAttr(uint32_t(c.id), attr), 0);
        EXPECT_EQ(attr->m_wLayer, c.layer);
        EXPECT_EQ(attr->m_bHidden, c.hidden);
        EXPECT_EQ(log.Contains(u"CMapManager::LoadWarpAttrData WarpAttr 有 WarpID=999, CarrierPointInfo 沒有"), c.logged);
        Map()->Destroy();
    }
}

TEST_F(MapManagerTest, MissingStringsFailTheirTables) {
    WriteValidSet();
    // 101 is the map row's subtitle id, so the very first map cannot be completed and the load
    // stops there.
    MissingStrings() = {101};
    KLogCapture log;
    EXPECT_EQ(Map()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CMapManager::LoadMapData, MapID[10000] GetStringInfoData[101] error"));
    Map()->Destroy();
    // The assignment replaces the list, so string 101 can be found again. The maps now load, and
    // Init gets as far as the instance table, whose row needs 500.
    MissingStrings() = {500};
    EXPECT_EQ(Map()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"nInstanceID[1] GetStringInfoData[500] error"));
    // The map table was filled before the instance step failed, so the look-up still works.
    EXPECT_EQ(MapOf(30000)->m_pInstance, nullptr);  // the failed record left no claim behind
    Map()->Destroy();
}

TEST_F(MapManagerTest, MapRowsReadTheirColumns) {
    WriteValidSet();
    // Two restrictions, kinds 0 and 3, each with a value. Every kind sets its own bit: 1 << 0 and
    // 1 << 3 give the mask 0x9 checked below.
    WorldRow row = MapRow("S001R000").Set(9, "True").Set(10, "0,1001;3,1002").Set(55, "120,340");
    // Three more rules in one file: a row may have more columns than 56, a repeated map id does
    // not fail the load, and a comment line may close the file.
    Write("RiriData/Common2/MapInfo.KDat", row.Line() + MapRow("S002R000").Set(57, "extra").Line() +
                                              MapRow("S003R000").Line() + MapRow("S001R000").Set(5, "7").Line() + "# end\n");
    ASSERT_EQ(Map()->Init(), 0);
    SMapData* map = MapOf(10000);
    EXPECT_EQ(map->m_nMapSize, 1024);  // the first of two records with one id wins
    EXPECT_EQ(map->m_bFlag9, 1);
    EXPECT_EQ(map->m_wRestrictFlag, 0x9);
    ASSERT_EQ(map->m_vecRestrict.Count(), 2);
    // The argument is the bit, not the kind: 8 is 1 << 3 and gives the value of kind 3. Bit 2 is
    // kind 1, which the row does not list, so the answer is 0.
    EXPECT_EQ(map->GetKeyValue(8), 1002u);
    EXPECT_EQ(map->GetKeyValue(2), 0u);
    EXPECT_EQ(map->m_nPosX, 120);
    EXPECT_EQ(map->m_nPosY, 340);
    EXPECT_EQ(map->m_bHasPos, 1);
    EXPECT_EQ(MapOf(20000)->m_bHasPos, 0);
    // The repeated S001R000 stays in the list, so four records are counted although only three ids
    // can be found.
    EXPECT_EQ(Map()->m_vecMapData.Count(), 4);
    Map()->Destroy();
}

TEST_F(MapManagerTest, OnShelfValuesFollowRegionAndOpenVersion) {
    struct SCase {
        int region, version, expected;
    };
    // Region 1 reads columns 17 to 20: versions 1/2 column 17, 3 column 18,
    // 4 column 19, 5/6 column 20; versions 0 and 7 read nothing.
    const std::vector<SCase> cases = {{1, 1, 17}, {1, 2, 17}, {1, 3, 18}, {1, 4, 19}, {1, 5, 20},
                                      {1, 6, 20}, {1, 0, 0},  {1, 7, 0},  {7, 3, 42}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "region " << c.region << " version " << c.version);
        WriteValidSet();
        WorldRow row = MapRow("S001R000");
        // Each on-shelf column holds its own number, so the value read back tells which column was
        // used. Every region has four columns starting at 13 + 4 * region: region 7 starts at 41,
        // and version 3 takes the second, 42.
        for (int col = 13; col <= 48; ++col) row.Set(col, std::to_string(col));
        Write("RiriData/Common2/MapInfo.KDat", Lines({row, MapRow("S002R000"), MapRow("S003R000")}));
        // Region and version are read while the tables load, so they have to be set before Init.
        SetRegion(c.region);
        SetOpenVersion(c.version);
        ASSERT_EQ(Map()->Init(), 0);
        EXPECT_EQ(MapOf(10000)->m_bOnShelf, c.expected);
        Map()->Destroy();
    }
}

TEST_F(MapManagerTest, Region3RulesForScene64) {
    WriteValidSet();
    // Point 101 now leads to 6401 on the scene under test and no longer back from 201. The rows
    // are not in id order, which this table accepts.
    const std::string points = Point(6400, "S064R000", 6401) + Point(6401, "S064R000", 6400) + Point(101, "S001R000", 6401) +
                               Point(201, "S002R000", 101) + Point(202, "S002R000", 301) + Point(301, "S003R000", 202);
    Write("RiriData/Common1/CarrierPointInfo.dat", points);
    Write("RiriData/ClientSide1/WarpAttr.KDat",
          Lines({WarpRow(101), WarpRow(201), WarpRow(202), WarpRow(301), WarpRow(6400), WarpRow(6401)}));
    // The usual path joins 101 and 201. Since 101 targets 6401 here, that path would fail its link
    // check, so the table is left without rows.
    Write("RiriData/ClientSide1/WorldMapPath.KDat", "# no paths\n");
    const std::string maps = Lines({MapRow("S001R000"), MapRow("S002R000"), MapRow("S003R000")});
    Write("RiriData/Common2/MapInfo.KDat", maps + MapRow("S064R000").Line());
    SetRegion(3);
    KLogCapture log;
    // MapRow leaves the on-shelf columns at 1, and region 3 refuses the whole load when scene 64
    // is on shelf.
    EXPECT_EQ(Map()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CServerMapManager::ProduceServerMapData, MapID[640000] bOnShelf error"));
    Map()->Destroy();

    WorldRow off = MapRow("S064R000");
    for (int col = 13; col <= 48; ++col) off.Set(col, "0");
    Write("RiriData/Common2/MapInfo.KDat", maps + off.Line());
    // The capture still holds the lines of the failed Init; clearing it keeps the dump below to
    // this run.
    log.Clear();
    ASSERT_EQ(Map()->Init(), 0) << log.Dump();
    SCarrierPointInfo* point = nullptr;
    // In region 3 the scene's own carrier points are left out, so 6400 is reported as not found.
    EXPECT_EQ(Map()->GetCarrierPointInfoByID(6400, point), 101);
    ASSERT_EQ(Map()->GetCarrierPointInfoByID(101, point), 100);
    // The row says 6401. The region rule sends the point to 1601 instead, and the target's name
    // follows the new id.
    EXPECT_EQ(point->m_dwTargetId, 1601u);
    EXPECT_EQ(point->m_strTargetName.View(), u"1601");
    SWarpAttrData* attr = nullptr;
    ASSERT_EQ(Map()->GetWarpAttr(6400, attr), 0);  // an attribute without its point stays
    EXPECT_EQ(attr->m_wLayer, 0);
    EXPECT_EQ(attr->m_strName.View(), u"T301");  // regions past 2 name it by column 3
    Map()->Destroy();

    // The files stay as they are, so the different answers that follow come from the region alone:
    // the target is 6401 again and point 6400 exists.
    SetRegion(1);
    ASSERT_EQ(Map()->Init(), 0);
    ASSERT_EQ(Map()->GetCarrierPointInfoByID(101, point), 100);
    EXPECT_EQ(point->m_dwTargetId, 6401u);
    EXPECT_EQ(Map()->GetCarrierPointInfoByID(6400, point), 100);
    Map()->Destroy();
}

TEST_F(MapManagerTest, OpeningTimesAndTheExtension) {
    WriteValidSet();
    // A day is written as weekday!hour,minute,hour,minute. A colon separates periods within a day
    // and a semicolon separates days, so the second instance opens twice on day 0 and once on day
    // 6.
    Write("RiriData/Common2/MapInstanceInfo.KDat",
          Lines({InstanceRow(1, "S003R000", "1!0,0,2,30"), InstanceRow(2, "S002R000", "0!10,0,12,0:20,0,22,0;6!10,0,12,0")}));
    Write("RiriData/Common2/MapInstanceInfoExt_R0.KDat", Lines({InstanceRow(2, "S003R000", "3!1,2,3,4").Set(3, "12")}));
    ASSERT_EQ(Map()->Init(), 0);
    SMapInstanceInfo* first = nullptr;
    SMapInstanceInfo* second = nullptr;
    ASSERT_EQ(Map()->GetInstanceInfoByInstanceID(1, first), 0);
    ASSERT_EQ(Map()->GetInstanceInfoByInstanceID(2, second), 0);
    ASSERT_EQ(first->m_vecDNADay.Count(), 1);
    EXPECT_EQ(first->m_vecDNADay[0]->nWeekDay, 1);
    ASSERT_EQ(first->m_vecDNADay[0]->vecTime.Count(), 1);
    const SDNAInstanceTime& t = *first->m_vecDNADay[0]->vecTime[0];
    // A start hour of 0 is stored as 24, while the end hour of 2 is kept as written.
    EXPECT_EQ(t.nStartHour, 24);
    EXPECT_EQ(t.nStartMin, 0);
    EXPECT_EQ(t.nEndHour, 2);
    EXPECT_EQ(t.nEndMin, 30);
    EXPECT_EQ(first->m_nValue20, 7);
    EXPECT_EQ(first->m_wDescTextID, 601);
    // The extension replaced the second instance's times and took S003R000.
    ASSERT_EQ(second->m_vecDNADay.Count(), 1);
    // The times are replaced and not added to: days 0 and 6 from the base table are gone and only
    // day 3 remains.
    EXPECT_EQ(second->m_vecDNADay[0]->nWeekDay, 3);
    EXPECT_EQ(second->m_eInstanceType, 12);
    // Instance 1 had claimed this map in the base table. A second claim inside that table fails
    // the load, but an extension row may take the map over.
    EXPECT_EQ(MapOf(30000)->m_pInstance, second);
    Map()->Destroy();

    // An extension row for an instance the table lacks.
    Write("RiriData/Common2/MapInstanceInfoExt_R0.KDat", Lines({InstanceRow(9, "S003R000")}));
    KLogCapture log;
    EXPECT_EQ(Map()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CMapManager::LoadInstanceInfoExtendData() GetInstanceInfoByInstanceID Error!!"));
    Map()->Destroy();
}

TEST_F(MapManagerTest, RegionalInstanceTableAndItsFallback) {
    WriteValidSet();
    m_Switches.Set(FO_BASETABLEREGION, 2);
    KLogCapture log;
    // Asking for a region whose file does not exist is no error; the plain table is used and
    // nothing about it is logged.
    ASSERT_EQ(Map()->Init(), 0);  // no region file: the plain table, no line
    EXPECT_FALSE(log.Contains(u"LoadInstanceInfoData"));
    Map()->Destroy();
    // Once the regional file exists it is read in place of the plain table, so instance 5 is found
    // and instance 1 is not.
    Write("RiriData/Common2/MapInstanceInfo_R2.KDat", Lines({InstanceRow(5, "S001R000")}));
    ASSERT_EQ(Map()->Init(), 0);
    SMapInstanceInfo* info = nullptr;
    EXPECT_EQ(Map()->GetInstanceInfoByInstanceID(5, info), 0);
    EXPECT_EQ(Map()->GetInstanceInfoByInstanceID(1, info), -1);
    Map()->Destroy();
}

TEST_F(MapManagerTest, WorldMapAreasOpenByRegionAndPictureSuffix) {
    WriteValidSet();
    WorldRow closed = AreaRow(1);
    // 2 * 3 + 4 + 10 = 20, the column set to 0. With version 2 the column is 18, which still holds
    // the row's default of "1", so the same area opens further down.
    closed.Set(20, "0");  // region 2, open version 4 reads column 3 * 2 + 4 + 10
    Write("RiriData/ClientSide1/WorldMap.KDat", Lines({closed, EntryRow(100, 1)}));
    SetRegion(2);
    SetOpenVersion(4);
    ASSERT_EQ(Map()->Init(), 0);
    SWorldMapL1Data* area = Map()->m_vecWorldMap[0];
    // A closed area loses its picture, and its first six values become 1300. The seventh keeps
    // what column 9 holds, 16.
    EXPECT_EQ(area->m_nValue[0], 1300);
    EXPECT_EQ(area->m_nValue[5], 1300);
    EXPECT_EQ(area->m_nValue[6], 16);
    EXPECT_EQ(area->m_strPicture.View(), u"NONE");
    Map()->Destroy();
    SetOpenVersion(2);
    ASSERT_EQ(Map()->Init(), 0);
    EXPECT_EQ(Map()->m_vecWorldMap[0]->m_strPicture.View(), u"WORLDMAP.W2M005");
    Map()->Destroy();

    struct SExists {
        // A static member function, because the hook takes a plain function pointer. It says yes
        // to exactly one picture, so the suffixed name can come from nowhere else.
        static bool Yes(const KBasicString& p, const KBasicString& o) {
            return p == u"WORLDMAP2" && o == u"W2M005CN";
        }
    };
    ValueScope<CMapManager::FResourceExists> exists(CMapManager::s_pfnResourceExists, &SExists::Yes);
    SetRegion(4);
    ASSERT_EQ(Map()->Init(), 0);
    EXPECT_EQ(Map()->m_vecWorldMap[0]->m_strPicture.View(), u"WORLDMAP2.W2M005CN");
    Map()->Destroy();
    // The stub still reports the suffixed picture as present, yet region 0 keeps the name from the
    // table. Both the region and an existing picture are needed for the change.
    SetRegion(0);
    ASSERT_EQ(Map()->Init(), 0);
    EXPECT_EQ(Map()->m_vecWorldMap[0]->m_strPicture.View(), u"WORLDMAP.W2M005");
    Map()->Destroy();
}

TEST_F(MapManagerTest, TeamSearchEnabledColumn) {
    WriteValidSet();
    // Region 1, open version 5: column 3 * 1 + 6 = 9.
    Write("RiriData/ClientSide1/TeamSearchOption.KDat",
          Lines({WorldRow(31, "1").Set(0, "1").Set(9, "0"), WorldRow(31, "0").Set(0, "1").Set(1, "2").Set(9, "3")}));
    // The first row has 0 in column 9 and is dropped although its other columns are set. The
    // second has 3 there and is kept.
    SetRegion(1);
    SetOpenVersion(5);
    ASSERT_EQ(Map()->Init(), 0);
    ASSERT_EQ(Map()->m_vecTeamSearchOption.Count(), 1);
    EXPECT_EQ(Map()->m_vecTeamSearchOption[0]->m_nNumber, 2);
    // The column's own value is stored, not just 1 for enabled.
    EXPECT_EQ(Map()->m_vecTeamSearchOption[0]->m_nEnabled, 3);
    Map()->Destroy();
}

}  // namespace
