// The world map: its scale and offset, the close button, the region and
// map hit tests and views, the team members' places, the visited flags,
// and the automatic travel along a route on the dialog's own clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "ValueScope.h"
#include "audio/KAudioManager.h"
#include "base/MapWindowHooks.h"
#include "guild/GuildManager.h"
#include "audio/KAudioManager.h"
#include "base/MapWindowHooks.h"
#include "maps/KOrvanWorldMapDlg.h"
#include "ui/EffectUIManager.h"
#include "ui/KOrvansWindowManager.h"
#include "pvp/FootholdWarManager.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "pawn/KPlayerBase.h"
#include "scene/KScenePath.h"
#include "team/TeamManager.h"
#include "ui/KPictureBase.h"
#include "world/MapManager.h"

namespace {

class WorldMapPlayer : public KPlayerBase {
public:
    WorldMapPlayer() {
        m_bDestroyed = 0;
        m_bPossessResource = 1;
        CreateUnfixDBData();
    }
    ~WorldMapPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

int g_nArrivals = 0;
void CountArrival(void*) { ++g_nArrivals; }

class WorldMapTest : public GameTestFixture {
protected:
    WorldMapTest() {
        m_pMaps = Singletons().Fresh<CMapManager>();
        m_pTeam = Singletons().Fresh<CTeamManager>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_Player.m_nObjectID = 0x100;
        m_Player.m_bMainPlayer = 1;
        m_Player.m_nBranchNumber = 1;
        g_nArrivals = 0;
    }
    ~WorldMapTest() noexcept override {}
    KOrvanWorldMapDlg* MakeWorld() {
        auto* world =
            dynamic_cast<KOrvanWorldMapDlg*>(UI().Manager()->CreateKDialog(u"KOrvanWorldMapDlg", 0, 0, 1024, 768, 2, 0, 1));
        if (world) world->SetScreen(1024, 1024);  // scale 1, offset 0: map units are pixels
        return world;
    }
    // The world map over one region (100..201 square) holding one map, the
    // player's, its entry at 120..200; the regions given to the window.
    // Null when the window is not made.
    KOrvanWorldMapDlg* MakeWorldAtHome() {
        SMapData* home = AddMap(10000, 16, u"Harbour");
        SWorldMapL1Data* coast = AddRegion(1, 100, 100, 201, 201, u"WORLDMAP.COAST");
        AddEntry(coast, 101, 1, home, 120, 120, 200, 200);
        m_Player.m_pNowMapData = home;
        auto* world = MakeWorld();
        if (world) world->SetRegions(&m_pMaps->m_vecWorldMap);
        return world;
    }
    // The player's own mark, added as a plain player mark (show mode 2 lets
    // a test add one) and placed; null when the window has none.
    static const SPAWNICON2* AddOwnMark(KOrvanWorldMapDlg* world) {
        world->SetShowMode(2);
        EXPECT_EQ(world->AddPawnIcon(0x100, KBasicString(u"me"), 32), 0);
        world->UpdateObject();
        return world->FindPawnIcon(0x100);
    }
    SMapData* AddMap(uint32_t mapId, int32_t type, const char16_t* name) {
        auto* map = new SMapData;
        map->m_dwMapID = mapId;
        map->m_eInstanceType = type;
        map->m_strMapName = name;
        map->m_bOnShelf = 1;
        m_pMaps->m_vecMapData.PushBack(map);
        return map;
    }
    SWorldMapL1Data* AddRegion(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               const char16_t* picture) {
        auto* region = new SWorldMapL1Data;
        region->m_nID = id;
        const int32_t values[7] = {left, top, right, bottom, left, top, 0};
        for (int k = 0; k < 7; ++k) region->m_nValue[k] = values[k];
        region->m_strPicture = picture;
        region->m_strText = u"WORLDMAP.HOVER";
        m_pMaps->m_vecWorldMap.PushBack(region);
        return region;
    }
    SWorldMapL2Data* AddEntry(SWorldMapL1Data* region, int32_t id, int32_t scene, SMapData* map, int32_t left,
                              int32_t top, int32_t right, int32_t bottom) {
        auto* entry = new SWorldMapL2Data;
        entry->m_nID = id;
        entry->m_nSceneID = scene;
        entry->m_pMapData = map;
        const int32_t values[4] = {left, top, right, bottom};
        for (int k = 0; k < 4; ++k) entry->m_nValue[k] = values[k];
        entry->m_strText = u"WORLDMAP.M101";
        region->m_vecEntry.PushBack(entry);
        return entry;
    }
    // A route through the points (world-map units), built as the map
    // manager builds its paths.
    static void BuildRoute(SWorldMapPathData& route, std::initializer_list<KVector3> points) {
        route.m_pScenePath = static_cast<KScenePath*>(KObject::CreateObject(u"KScenePath"));
        for (const KVector3& p : points) route.m_vecPoint.PushBack(p);
        route.BuildScenePath();
    }
    // Ticks the shown dialog in steps of dt until the run ends (at most
    // `limit` seconds); the times at which each step began.
    std::vector<double> RunToEnd(KOrvanWorldMapDlg* world, double dt, double limit, double* arrival, double* hidden) {
        std::vector<double> starts(7, -1.0);
        starts[world->GetPathRunStep()] = 0.0;
        double t = 0.0;
        while (world->IsPathRunning() && t < limit) {
            world->TickWindow(nullptr, dt);
            t += dt;
            const uint8_t step = world->GetPathRunStep();
            if (world->IsPathRunning() && step < 7 && starts[step] < 0.0) starts[step] = t;
            if (arrival && *arrival < 0.0 && g_nArrivals > 0) *arrival = t;
        }
        if (hidden) *hidden = world->IsHidden() ? t : -1.0;
        return starts;
    }

    CMapManager* m_pMaps = nullptr;
    CTeamManager* m_pTeam = nullptr;
    WorldMapPlayer m_Player;
    MainPlayerScope m_Scope{&m_Player};
    EngineTestRenderer m_Renderer;
};

TEST_F(WorldMapTest, ScaleOffsetAndTheCloseButtonOnTwoScreens) {
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    const struct {
        int32_t width, height;
        float scale, offset;
        float left, right, top, bottom;
    } screens[] = {{1920, 1080, 1.0546875f, 420.0f, 1316.484375f, 1435.6640625f, 25.3125f, 144.4921875f},
                   {1024, 768, 0.75f, 128.0f, 765.5f, 850.25f, 18.0f, 102.75f}};
    for (const auto& s : screens) {
        world->SetScreen(s.width, s.height);
        EXPECT_FLOAT_EQ(world->GetMapScale(), s.scale);
        EXPECT_FLOAT_EQ(world->GetMapOffsetX(), s.offset);
        EXPECT_EQ(world->IsInCloseButton(s.left, s.top), 1) << s.width;
        EXPECT_EQ(world->IsInCloseButton(s.right, s.bottom), 1) << s.width;
        EXPECT_EQ(world->IsInCloseButton(s.left - 0.01f, s.top), 0) << s.width;
        EXPECT_EQ(world->IsInCloseButton(s.right, s.bottom + 0.01f), 0) << s.width;
    }
}

TEST_F(WorldMapTest, TeamPlacesAroundARectanglesCentre) {
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    const struct {
        int32_t place;
        int rc;
        float x, y;
    } places[] = {{0, 0, 138, 153}, {1, 0, 151, 135}, {2, 0, 165, 153}, {3, 0, 151, 165}, {4, -1, 0, 0}, {-1, -1, 0, 0}};
    for (const auto& p : places) {
        SPAWNICON2::SPointF point;
        EXPECT_EQ(world->AdjustTeamMemberUIPos(point, p.place, 100, 100, 201, 201), p.rc) << p.place;
        if (p.rc != 0) continue;
        EXPECT_FLOAT_EQ(point.x, p.x) << p.place;
        EXPECT_FLOAT_EQ(point.y, p.y) << p.place;
    }
}

TEST_F(WorldMapTest, RegionsAndMapsAreHitOnTheirBordersAndClicksSwitchTheView) {
    SMapData* a = AddMap(10000, 16, u"Harbour");
    SMapData* b = AddMap(20000, 16, u"Field");
    SMapData* cave = AddMap(30000, 4, u"Cave");
    SWorldMapL1Data* coast = AddRegion(1, 100, 100, 300, 300, u"WORLDMAP.COAST");
    AddEntry(coast, 101, 1, a, 120, 120, 200, 200);
    AddEntry(coast, 102, 2, b, 180, 180, 260, 260);
    AddEntry(coast, 103, 3, cave, 180, 180, 260, 260);
    AddRegion(2, 400, 100, 600, 300, u"NONE");
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    world->SetRegions(&m_pMaps->m_vecWorldMap);
    EXPECT_EQ(world->IsWorldView(), 1);
    EXPECT_EQ(world->CheckRange_L1Map(100, 100), 0);
    EXPECT_EQ(world->CheckRange_L1Map(300, 300), 0);
    EXPECT_EQ(world->CheckRange_L1Map(301, 300), -1);
    EXPECT_EQ(world->CheckRange_L1Map(500, 200), 1);
    std::vector<int32_t> hits{7};
    world->CheckRange_L2MapMulti(hits, 190, 190, 0);  // the world view: nothing, the list untouched
    EXPECT_EQ(hits, std::vector<int32_t>{7});
    // A region whose picture is "NONE": the world view stays, the index moves.
    world->OnLButtonDown(KPoint{0, 0}, KPoint{500, 200});
    EXPECT_EQ(world->IsWorldView(), 1);
    world->OnLButtonDown(KPoint{0, 0}, KPoint{150, 150});
    EXPECT_EQ(world->IsWorldView(), 0);
    EXPECT_EQ(std::u16string(world->GetMapPicture().View()), u"WORLDMAP.COAST");
    EXPECT_EQ(world->CheckRange_L1Map(150, 150), -1);  // no regions in the region view
    world->CheckRange_L2MapMulti(hits, 190, 190, 0);
    EXPECT_EQ(hits, (std::vector<int32_t>{0, 1, 2}));  // overlapping maps, list order
    world->CheckRange_L2MapMulti(hits, 260, 260, 0);
    EXPECT_EQ(hits, (std::vector<int32_t>{1, 2}));
    // The tip names the maps under the cursor, not the restricted cave.
    world->OnMouseMove(KPoint{0, 0}, KPoint{190, 190}, 0, 0);
    int32_t names = 0;
    for (const SFormattedTextItem* item : world->GetTipData().m_vecItems)
        if (item && item->m_nType == SFormattedTextItem::eText) ++names;
    EXPECT_EQ(names, 2);
    // The right button returns to the world view.
    world->OnRButtonDown(KPoint{0, 0}, KPoint{190, 190});
    EXPECT_EQ(world->IsWorldView(), 1);
}

// Back in the world view (the right button, Escape) the world's picture is
// drawn again: the effect pictures' entry 1 of the window when there is
// one, else the layout's own map picture, never the region shown last.
TEST_F(WorldMapTest, BackInTheWorldViewTheWorldsPictureReturns) {
    SWorldMapL1Data* coast = AddRegion(1, 100, 100, 300, 300, u"WORLDMAP.COAST");
    AddEntry(coast, 101, 1, AddMap(10000, 16, u"Harbour"), 120, 120, 200, 200);
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    world->SetRegions(&m_pMaps->m_vecWorldMap);
    auto drawn = [this](KOrvanWorldMapDlg* dialog) {
        m_Renderer.ClearCalls();
        dialog->RenderMapInner(KPoint{0, 0});
        std::vector<std::u16string> names;
        for (const auto& call : m_Renderer.Calls("DrawTileName")) names.push_back(call.text);
        return names;
    };
    world->OnLButtonDown(KPoint{0, 0}, KPoint{150, 150});
    ASSERT_EQ(world->IsWorldView(), 0);
    EXPECT_EQ(drawn(world), std::vector<std::u16string>{u"WORLDMAP.COAST"});
    world->OnRButtonDown(KPoint{0, 0}, KPoint{150, 150});
    ASSERT_EQ(world->IsWorldView(), 1);
    EXPECT_EQ(std::u16string(world->GetMapPicture().View()), u"NONE");
    EXPECT_TRUE(drawn(world).empty()) << "the region's picture stays away from the world view";
    // With the window's effect picture: that picture, at the square's offset
    // and the map's scale.
    CEffectUIManager* effects = Singletons().Fresh<CEffectUIManager>();
    auto kind = std::make_unique<SEffectUIKindData>();
    kind->m_unKind = KOrvanWorldMapDlg::kKind;
    auto entry = std::make_unique<SEffectUIData>();
    entry->m_nKind = KOrvanWorldMapDlg::kKind;
    entry->m_byID = 1;
    entry->m_strResourceName = u"WORLDMAP.WORLD";
    kind->m_vecData.push_back(std::move(entry));
    effects->m_vecKindData.push_back(std::move(kind));
    world->SetScreen(1920, 1080);
    world->OnLButtonDown(KPoint{0, 0}, KPoint{int32_t(150 * 1080 / 1024 + 420), int32_t(150 * 1080 / 1024)});
    ASSERT_EQ(world->IsWorldView(), 0);
    world->OnCancel();
    EXPECT_EQ(std::u16string(world->GetMapPicture().View()), u"WORLDMAP.WORLD");
    m_Renderer.ClearCalls();
    world->RenderMapInner(KPoint{0, 0});
    const auto calls = m_Renderer.Calls("DrawTileName");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, u"WORLDMAP.WORLD");
    EXPECT_FLOAT_EQ(float(calls[0].args[2]), 420.0f);
    EXPECT_FLOAT_EQ(float(calls[0].args[3]), 0.0f);
    EXPECT_FLOAT_EQ(float(calls[0].args[6]), 1080.0f / 1024.0f);
}

// Opening the world map plays its show sound; hiding it is silent.
TEST_F(WorldMapTest, OpeningPlaysTheShowSound) {
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    Singletons().Fresh<KOrvansWindowManager>();
    std::vector<std::u16string> played;
    KAudioManager::Instance()->Set2DPlayRequestObserver(
        [&played](const KBasicString& package, const KBasicString& object, int32_t) {
            played.push_back(std::u16string(package.View()) + u"|" + std::u16string(object.View()));
        });
    world->m_strShowSound = u"SND.WORLDOPEN";
    world->ShowWindow(1, 0);
    EXPECT_TRUE(played.empty());
    world->ShowWindow(18, 0);
    EXPECT_EQ(played, std::vector<std::u16string>{u"SND|WORLDOPEN"});
    KAudioManager::Instance()->Set2DPlayRequestObserver(nullptr);
}

// A held foothold under the cursor names its holder in the tip, and the
// holding guild's badge is drawn 24 x 24 centred above the shown tip.
TEST_F(WorldMapTest, AHeldFootholdShowsItsGuildsBadgeAboveTheTip) {
    Switches().Set(FO_ENABLEFOOTHOLDWAR, 1);
    SMapData* field = AddMap(20000, 16, u"Field");
    SWorldMapL1Data* coast = AddRegion(1, 100, 100, 300, 300, u"WORLDMAP.COAST");
    AddEntry(coast, 102, 2, field, 180, 180, 260, 260);
    CFootholdWarManager* footholds = Singletons().Fresh<CFootholdWarManager>();
    SFootholdData held;
    held.qwGuildUID = 0x77;
    held.dwMapID = 20000;
    held.awName[0] = u'R';
    held.awName[1] = u'y';
    footholds->SetFootholdData(held);
    CGuildManager* guilds = Singletons().Fresh<CGuildManager>();
    auto* badge = static_cast<KTexture*>(KObject::CreateObject(u"KTexture"));
    ASSERT_NE(badge, nullptr);
    guilds->m_mapGuildIcon[0x77] = std::make_unique<SGuildIcon>(SGuildIcon{1, badge});
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    world->SetRegions(&m_pMaps->m_vecWorldMap);
    world->OnLButtonDown(KPoint{0, 0}, KPoint{150, 150});
    ASSERT_EQ(world->IsWorldView(), 0);
    world->OnMouseMove(KPoint{0, 0}, KPoint{190, 190}, 0, 0);
    EXPECT_EQ(world->GetFootholdGuildIcon(), badge);
    auto* tip = UI().Manager()->CreateKDialog(u"KDialogBase", 400, 300, 120, 40, 2, 0, 1);
    ASSERT_NE(tip, nullptr);
    ValueScope<KDialogBase*> tipScope(UI().Manager()->m_pTip, tip);
    auto badgeDraws = [&] {
        std::vector<std::pair<double, double>> at;
        for (const auto& call : m_Renderer.Calls("DrawTileTexture"))
            if (call.args[4] == 24.0 && call.args[5] == 24.0) at.emplace_back(call.args[2], call.args[3]);
        return at;
    };
    tip->ShowWindow(eShow_Show, 0);
    m_Renderer.ClearCalls();
    world->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(badgeDraws(), (std::vector<std::pair<double, double>>{{400 + 60 - 12, 300 - 24}}));
    tip->ShowWindow(eShow_Hide, 0);
    m_Renderer.ClearCalls();
    world->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(badgeDraws().empty()) << "no tip shown";
    // A free foothold has no badge.
    footholds->GetFootholdDataByMapID(20000)->qwGuildUID = 0;
    world->OnMouseMove(KPoint{0, 0}, KPoint{190, 190}, 0, 0);
    EXPECT_EQ(world->GetFootholdGuildIcon(), nullptr);
    guilds->m_mapGuildIcon.clear();
    badge->Destroy();
    Switches().Set(FO_ENABLEFOOTHOLDWAR, 0);
}

TEST_F(WorldMapTest, VisitedFlagsStopAtTheirGroupAndTheTwoScansDifferAtScene256) {
    SMapData* a = AddMap(20000, 16, u"Field");
    SMapData* last = AddMap(2560000, 16, u"Edge");
    SWorldMapL1Data* coast = AddRegion(1, 0, 0, 500, 500, u"WORLDMAP.COAST");
    SWorldMapL2Data* field = AddEntry(coast, 101, 2, a, 0, 0, 10, 10);
    SWorldMapL2Data* edge = AddEntry(coast, 102, 256, last, 20, 20, 30, 30);
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    world->SetRegions(&m_pMaps->m_vecWorldMap);
    world->SetVisited(20000);
    EXPECT_EQ(m_Player.GetGameFunctionFlag(1, 1), 1);
    world->UpdateVisited(20000);
    EXPECT_EQ(field->m_bVisited, 1);
    // Below 10000, and past the group's 256 bits: nothing happens.
    world->SetVisited(5000);
    EXPECT_EQ(m_Player.GetGameFunctionFlag(1, 0), 0);
    EXPECT_NO_FATAL_FAILURE(world->SetVisited(4294967295u));
    EXPECT_NO_FATAL_FAILURE(world->SetVisited(2570000));
    world->SetVisited(2560000);
    EXPECT_EQ(m_Player.GetGameFunctionFlag(1, 255), 1);
    world->UpdateVisited(2560000);
    EXPECT_EQ(edge->m_bVisited, 0);
    world->RefreshVisited();
    EXPECT_EQ(edge->m_bVisited, 1);
}

TEST_F(WorldMapTest, MembersMarksFollowTheirRecordsAndPlaces) {
    auto* world = MakeWorldAtHome();
    ASSERT_NE(world, nullptr);
    const SPAWNICON2* mine = AddOwnMark(world);
    ASSERT_NE(mine, nullptr);
    EXPECT_FLOAT_EQ(mine->oPosition.x, 150.0f);
    EXPECT_EQ(mine->nMapID, 1);
    // Hovering the mark names it; while debug messages are on its record follows.
    auto hovered = [&] {
        world->OnMouseMove(KPoint{0, 0}, KPoint{int32_t(mine->oPosition.x), int32_t(mine->oPosition.y)}, 0, 0);
        std::vector<std::pair<std::u16string, int32_t>> lines;
        for (const SFormattedTextItem* item : world->GetTipData().m_vecItems)
            if (item && item->m_nType == SFormattedTextItem::eText)
                lines.push_back({std::u16string(item->m_strText.View()), item->m_nCutWidth});
        return lines;
    };
    ASSERT_EQ(hovered().size(), 1u);
    DebugLevel().Show(true);
    const auto lines = hovered();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, u"me");
    EXPECT_EQ(lines[1].first.substr(0, 28), u"(DEBUG)nIcon=0NpcID=-1, UID=");  // no comma after the index
    EXPECT_NE(lines[1].first.find(u"nMapID=1"), std::u16string::npos);
    EXPECT_EQ(lines[1].second, 500);
    DebugLevel().Show(false);
    EXPECT_EQ(world->AddPawnIcon(0x100, KBasicString(u"me"), 2), -1);  // the own id as a player
    m_pTeam->m_bInTeam = 1;
    const CTeamManager::SMemberInfo records[] = {{KBasicString(u"Me"), 1, 0x100},
                                                 {KBasicString(u"Ann"), 1, 0x201},
                                                 {KBasicString(u"Bo"), 1, 0x202},
                                                 {KBasicString(u"Cy"), 2, 0x203},
                                                 {KBasicString(u"Di"), 1, 0x204}};
    const CTeamManager::SMemberState states[] = {{128, 0, 0, 10000}, {128, 0, 0, 10000}, {129, 0, 0, 10000},
                                                 {128, 0, 0, 10000}, {128, 0, 0, 10000}};
    for (int32_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(m_pTeam->SetMemberInfo(i, records[i]));
        ASSERT_TRUE(m_pTeam->SetMemberState(i, states[i]));
    }
    ASSERT_TRUE(m_pTeam->SetTotalMemberCount(5));
    m_pTeam->SetMemberIds({0x201, 0x202, 0x203});  // Di's id forgotten (22/62): no place
    world->UpdateTeamState();  // adds the marks
    world->UpdateTeamState();  // places them
    const SPAWNICON2* ann = world->FindPawnIcon(0x201);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->eIconType, 4);
    EXPECT_FLOAT_EQ(ann->oPosition.x, 138.0f);  // place 0 left of the centre
    const SPAWNICON2* bo = world->FindPawnIcon(0x202);
    ASSERT_NE(bo, nullptr);
    EXPECT_EQ(bo->eIconType, 8);
    EXPECT_EQ(world->FindPawnIcon(0x203), nullptr);  // another branch
    const SPAWNICON2* di = world->FindPawnIcon(0x204);
    ASSERT_NE(di, nullptr);
    EXPECT_EQ(di->eIconType, 2);  // no place: hidden until placed
    // The first record is the leader's: a living leader has kind 65536.
    m_pTeam->m_aMemberInfo[0].qwUID = 0x201;
    m_pTeam->m_aMemberInfo[1].qwUID = 0x100;
    world->UpdateTeamState();
    EXPECT_EQ(world->FindPawnIcon(0x201)->eIconType, 65536);
    m_pTeam->m_aMemberState[0].byState = 129;
    world->UpdateTeamState();
    EXPECT_EQ(world->FindPawnIcon(0x201)->eIconType, 8);
}

TEST_F(WorldMapTest, TheFrameIsDrawnOnceIntoTheCacheAndTheCacheEveryFrame) {
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    // The layout's four pictures: map, hover, close button, frame.
    const char16_t* pictures[] = {u"WORLDMAP.WORLD", nullptr, nullptr, u"WORLDMAP.FRAME"};
    for (const char16_t* name : pictures) {
        auto* picture = static_cast<KPictureBase*>(world->AddClientWindow(u"KSimplePicture", 0, 0, 64, 64, 0, 1));
        ASSERT_NE(picture, nullptr);
        if (name) picture->SetPic(KBasicString(name));
    }
    world->InitWindow();
    world->OnAdjustLayout(1024, 768);
    world->ShowWindow(eShow_Show, 0);
    world->OnDirtyNotify();
    auto frames = [&] {
        size_t n = 0;
        for (const auto& call : m_Renderer.Calls("DrawTileName")) n += call.text == u"WORLDMAP.FRAME";
        return n;
    };
    auto cacheDraws = [&] {
        std::vector<std::pair<double, double>> sizes;
        for (const auto& call : m_Renderer.Calls("DrawTileTexture"))
            if (call.object == static_cast<const KTexture*>(world->m_pCacheTexture)) sizes.emplace_back(call.args[4], call.args[5]);
        return sizes;
    };
    int32_t width = 0, height = 0;
    KWindowBase::GetScreenSize(width, height);
    // The frame picture is tiled over the screen: what counts is whether a
    // frame's drawing has its pieces.
    m_Renderer.ClearCalls();
    world->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_GT(frames(), 0u) << "into the cache";
    ASSERT_NE(world->m_pCacheTexture, nullptr);
    EXPECT_EQ(cacheDraws(), (std::vector<std::pair<double, double>>{{double(width), double(height)}}));
    m_Renderer.ClearCalls();
    for (int i = 0; i < 3; ++i) world->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(frames(), 0u) << "a valid cache keeps the frame";
    EXPECT_EQ(cacheDraws().size(), 3u) << "the cache every frame";
    // Marked dirty (a hover, a right click) the frame goes in again.
    world->OnRButtonDown(KPoint{0, 0}, KPoint{5, 5});
    m_Renderer.ClearCalls();
    world->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_GT(frames(), 0u);
    // A new size makes the cache anew at that size.
    world->OnAdjustLayout(800, 600);
    EXPECT_EQ(world->m_pCacheTexture, nullptr);
    m_Renderer.ClearCalls();
    world->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_NE(world->m_pCacheTexture, nullptr);
    EXPECT_EQ(world->m_pCacheTexture->m_nWidth, 800);
    EXPECT_GT(frames(), 0u);
}

TEST_F(WorldMapTest, WhileDebugMessagesAreOnEachMarkHasALineDownTheLeft) {
    auto* world = MakeWorldAtHome();
    ASSERT_NE(world, nullptr);
    world->ShowWindow(eShow_Show, 0);
    world->SetShowMode(2);
    ASSERT_EQ(world->AddPawnIcon(0x100, KBasicString(u"me"), 32), 0);
    ASSERT_EQ(world->AddPawnIcon(0x1234567890ull, KBasicString(u"Ann"), 4), 0);
    world->UpdateObject();
    const auto& icons = world->GetPawnIcons();
    ASSERT_EQ(icons.size(), 2u);
    auto debugLines = [&] {
        std::vector<RecordingRenderInterface::Call> lines;
        for (const auto& call : m_Renderer.Calls("DrawText"))
            if (call.args[5] == 14.0) lines.push_back(call);
        return lines;
    };
    m_Renderer.ClearCalls();
    world->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(debugLines().empty()) << "debug messages off";
    DebugLevel().Show(true);
    m_Renderer.ClearCalls();
    world->RenderWindow(KPoint{0, 0}, 0);
    const auto lines = debugLines();
    ASSERT_EQ(lines.size(), 2u);
    const std::u16string first = u"[0/2] UID=256, nMapID=1, Pos=(150, 150) Pic=[" +
                                 std::u16string(icons[0]->strBackPicName.View()) + u"]";
    const std::u16string second = u"[1/2] UID=78187493520, nMapID=-1, Pos=(150, 150) Pic=[" +
                                  std::u16string(icons[1]->strBackPicName.View()) + u"]";
    EXPECT_EQ(lines[0].text, first);
    EXPECT_EQ(lines[1].text, second);
    EXPECT_EQ(lines[0].args[0], 0.0);
    EXPECT_EQ(lines[0].args[1], 0.0);
    EXPECT_EQ(lines[1].args[1], 14.0);
    EXPECT_EQ(uint32_t(lines[1].args[2]), (uint32_t(world->GetAlphaLevel(0)) << 24) | (130u << 16) | (130u << 8) | 140u);
    DebugLevel().Show(false);
}

// The world view writes each region's name at its label point, centred on
// it, yellow and outlined in black (the outline colour set before and after
// each name); the region view lays the region's maps over it, a visited map
// in its lit picture ("L" after the name), at their scaled rectangles, and
// leaves out the maps off the shelf and those of restricted instance types.
TEST_F(WorldMapTest, TheWorldViewNamesItsRegionsAndTheRegionViewLightsItsVisitedMaps) {
    SetUIStrings({{7001, u"Coast"}, {7002, u"Hills"}});
    SWorldMapL1Data* coast = AddRegion(1, 100, 100, 300, 300, u"WORLDMAP.COAST");
    coast->m_nValue[4] = 200;
    coast->m_nValue[5] = 120;
    coast->m_nValue[6] = 7001;
    SWorldMapL1Data* hills = AddRegion(2, 400, 100, 600, 300, u"WORLDMAP.HILLS");
    hills->m_nValue[6] = 7002;
    SWorldMapL2Data* harbour = AddEntry(coast, 101, 1, AddMap(10000, 16, u"Harbour"), 120, 130, 200, 210);
    harbour->m_strText = u"WORLDMAP.HARBOUR";
    harbour->m_bVisited = 1;
    SWorldMapL2Data* field = AddEntry(coast, 102, 2, AddMap(20000, 16, u"Field"), 220, 140, 280, 260);
    field->m_strText = u"WORLDMAP.FIELD";
    AddEntry(coast, 103, 3, AddMap(30000, 4, u"Cave"), 120, 220, 180, 280)->m_strText = u"WORLDMAP.CAVE";
    SMapData* shut = AddMap(40000, 16, u"Shut");
    shut->m_bOnShelf = 0;
    AddEntry(coast, 104, 4, shut, 200, 220, 260, 280)->m_strText = u"WORLDMAP.SHUT";
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    world->SetRegions(&m_pMaps->m_vecWorldMap);
    world->SetScreen(1920, 1080);
    const double s = 1080.0 / 1024.0, o = 420.0;
    m_Renderer.m_fCharWidth = 7.0f;  // "Coast" at size 22: 55 pixels
    m_Renderer.ClearCalls();
    world->RenderObjectMark(KPoint{0, 0});
    std::vector<RecordingRenderInterface::Call> names;
    std::string order;
    for (const auto& call : m_Renderer.m_vecCalls) {
        if (call.name == "SetTextColorOutline") {
            order += 'o';
            EXPECT_EQ(uint32_t(call.args[0]), 0xFF000000u) << "opaque black";
        } else if (call.name == "DrawText") {
            order += 'T';
            names.push_back(call);
        }
    }
    EXPECT_EQ(order, "oTooTo");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].text, u"Coast");
    EXPECT_EQ(names[0].args[0], double(int32_t(o + 200 * s - 55 * 0.5 * s)));
    EXPECT_EQ(names[0].args[1], double(int32_t(120 * s)));
    EXPECT_EQ(uint32_t(names[0].args[2]), 0xFFFFFF91u);  // (255, 255, 255, 145)
    EXPECT_EQ(names[0].args[3], 2.0);                    // outlined
    EXPECT_EQ(names[0].args[5], 22.0);
    EXPECT_EQ(names[1].text, u"Hills");
    // Into the coast's region view.
    world->OnLButtonDown(KPoint{0, 0}, KPoint{int32_t(150 * s + o), int32_t(150 * s)});
    ASSERT_EQ(world->IsWorldView(), 0);
    m_Renderer.ClearCalls();
    world->RenderObjectMark(KPoint{0, 0});
    std::vector<RecordingRenderInterface::Call> maps;
    for (const auto& call : m_Renderer.Calls("DrawTileName"))
        if (call.text != u"WORLDMAP.W2M005") maps.push_back(call);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].text, u"WORLDMAP.HARBOURL");
    EXPECT_EQ(maps[1].text, u"WORLDMAP.FIELD");
    const struct {
        double x, y, w, h;
    } places[] = {{120 * s + o, 130 * s, 80, 80}, {220 * s + o, 140 * s, 60, 120}};
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(float(maps[k].args[2]), float(places[k].x));
        EXPECT_FLOAT_EQ(float(maps[k].args[3]), float(places[k].y));
        EXPECT_EQ(maps[k].args[4], places[k].w);
        EXPECT_EQ(maps[k].args[5], places[k].h);
        EXPECT_FLOAT_EQ(float(maps[k].args[6]), float(s));
        EXPECT_FLOAT_EQ(float(maps[k].args[7]), float(s));
        EXPECT_EQ(uint32_t(maps[k].args[9]), 0xFFFFFFFFu);
    }
    EXPECT_TRUE(m_Renderer.Calls("DrawText").empty()) << "no region names in the region view";
}

// A mark is hit within half its width of its centre on both axes: the
// player's 15 x 20 mark answers 7 pixels above or below its centre, not 8.
TEST_F(WorldMapTest, AMarkIsHitWithinHalfItsWidthOnBothAxes) {
    auto* world = MakeWorldAtHome();
    ASSERT_NE(world, nullptr);
    const SPAWNICON2* mine = AddOwnMark(world);
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->Size.x, 15);
    ASSERT_EQ(mine->Size.y, 20);
    const int32_t cx = int32_t(mine->oPosition.x), cy = int32_t(mine->oPosition.y);
    const struct {
        int32_t dx, dy;
        bool hit;
    } cases[] = {{0, 7, true}, {0, -7, true}, {7, 0, true}, {0, 8, false}, {0, -8, false}, {8, 0, false}};
    for (const auto& c : cases) {
        world->OnMouseMove(KPoint{0, 0}, KPoint{cx + c.dx, cy + c.dy}, 0, 0);
        size_t lines = 0;
        for (const SFormattedTextItem* item : world->GetTipData().m_vecItems)
            if (item && item->m_nType == SFormattedTextItem::eText) ++lines;
        EXPECT_EQ(lines, c.hit ? 1u : 0u) << c.dx << "," << c.dy;
    }
}

// Opening the map pops the two guide tips whose game-function flags (group
// 0, bits 42 and 43) are still clear, each with its help and text strings.
std::vector<std::u16string>* g_pGuideTips = nullptr;
uint32_t g_nGuideFlagsSet = 0;  // bit 0: flag 42, bit 1: flag 43

TEST_F(WorldMapTest, OpeningPopsTheGuideTipsNotYetSeen) {
    SetUIStrings({{14197, u"Regions"}, {14198, u"Travel"}});
    std::vector<std::u16string> tips;
    ValueScope<std::vector<std::u16string>*> tipsScope(g_pGuideTips, &tips);
    ValueScope<decltype(SMapWindowHooks::s_pfnPopGuideTip)> popScope(
        SMapWindowHooks::s_pfnPopGuideTip, [](int32_t kind, int32_t help, const KBasicString& text) {
            KBasicString line;
            line.sprintf(u"%d/%d/", kind, help);
            g_pGuideTips->push_back(std::u16string(line.View()) + std::u16string(text.View()));
        });
    ValueScope<decltype(SMapWindowHooks::s_pfnGameFunctionFlag)> flagScope(
        SMapWindowHooks::s_pfnGameFunctionFlag, [](int32_t group, int32_t bit) -> int32_t {
            if (group != 0) return 0;
            return (bit == 42 && (g_nGuideFlagsSet & 1)) || (bit == 43 && (g_nGuideFlagsSet & 2)) ? 1 : 0;
        });
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    const struct {
        uint32_t flags;
        std::vector<std::u16string> tips;
    } cases[] = {{0, {u"42/65037/Regions", u"43/65038/Travel"}},
                 {1, {u"43/65038/Travel"}},
                 {2, {u"42/65037/Regions"}},
                 {3, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        g_nGuideFlagsSet = c.flags;
        tips.clear();
        world->ShowWindow(eShow_Hide, 0);
        world->ShowWindow(0x12, 0);
        EXPECT_EQ(tips, c.tips);
    }
    g_nGuideFlagsSet = 0;
}

// ---- automatic travel ------------------------------------------------------------------------

TEST_F(WorldMapTest, ARouteOf300PlaysItsStepsOnTheDialogsClock) {
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    world->ShowWindow(1, 0);
    SWorldMapPathData route;
    BuildRoute(route, {KVector3(100, 500, 0), KVector3(250, 500, 0), KVector3(400, 500, 0)});
    world->SetPathRunEndCallBack(&route, &CountArrival);
    world->StartPathRun(&route, 0);
    ASSERT_EQ(world->IsPathRunning(), 1);
    EXPECT_FALSE(world->IsHidden());
    EXPECT_EQ(world->GetPathRunStep(), KOrvanWorldMapDlg::ePathRunStep_FadeIn);
    const double L = world->GetRouteLength();
    ASSERT_NEAR(L, 300.0, 1.0);
    // Nothing is drawn in the first second under the board.
    world->TickWindow(nullptr, 0.5);
    m_Renderer.ClearCalls();
    world->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(m_Renderer.Count("DrawTileName"), 0u);
    world->TickWindow(nullptr, 0.5);
    world->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_GT(m_Renderer.Count("DrawTileName"), 0u);
    double arrival = -1.0, hidden = -1.0;
    const double dt = 1.0 / 64;  // exact in binary: the steps land on whole frames
    std::vector<double> starts = RunToEnd(world, dt, 20.0, &arrival, &hidden);
    const double expected[7] = {0, 1.5, 2.5, 3.5, 3.5 + L / 200.0, 3.5 + L / 200.0 + L / 80.0, 0};
    // Each step changes on the first tick at or past its end: the route's
    // two moving steps may each add a frame (the spline's length is not
    // exactly 300).
    for (int step = 1; step <= 5; ++step) {
        const double late = starts[step] + 1.0 - expected[step];  // RunToEnd began at 1.0 s
        EXPECT_GE(late, -1e-9) << step;
        EXPECT_LE(late, (step < 4 ? 0 : step - 3) * dt + 1e-9) << step;
    }
    EXPECT_NEAR(arrival - starts[5], 1.0, dt + 1e-9);
    EXPECT_EQ(g_nArrivals, 1);
    EXPECT_GT(hidden - starts[5], 2.0);  // the first tick after the closing second
    EXPECT_LE(hidden - starts[5], 2.0 + 2 * dt + 1e-9);
    EXPECT_EQ(world->IsPathRunning(), 0);
    EXPECT_EQ(world->m_nRunSoundPlays, 1);
    EXPECT_EQ(world->m_nRunSoundStops, 1);
}

// Started while hidden the travel opens behind the default board of slot 0
// with picture "SYS.007", fading in over 1 s and out over 0.5 s by alpha;
// started while shown it leaves the board as it was.
TEST_F(WorldMapTest, AHiddenStartFadesTheBoardInAndOut) {
    auto* transitions = Singletons().Fresh<CTransitionManager>();
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    SWorldMapPathData route;
    BuildRoute(route, {KVector3(100, 500, 0), KVector3(250, 500, 0), KVector3(400, 500, 0)});
    world->ShowWindow(eShow_Show, 0);
    world->StartPathRun(&route, 0);
    KBoardTransition* board = transitions->GetDefaultBoardTransition(0, 0);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->m_pMaterialProp, nullptr) << "shown: no board";
    EXPECT_EQ(board->m_fInTime, 0.0f);
    RunToEnd(world, 1.0 / 16, 30.0, nullptr, nullptr);
    ASSERT_TRUE(world->IsHidden());
    world->StartPathRun(&route, 0);
    EXPECT_EQ(world->GetPathRunStep(), KOrvanWorldMapDlg::ePathRunStep_FadeIn);
    EXPECT_EQ(transitions->GetDefaultBoardTransition(0, 0), board) << "the same board, not made anew";
    ASSERT_NE(board->m_pMaterialProp, nullptr);
    EXPECT_EQ(board->m_pMaterialProp->GetFullName(), u"SYS.007");
    EXPECT_EQ(board->m_fInTime, 1.0f);
    EXPECT_EQ(board->m_fHoldTime, 0.0f);
    EXPECT_EQ(board->m_fOutTime, 0.5f);
    EXPECT_EQ(board->m_nInType, 2);
    EXPECT_EQ(board->m_nOutType, 2);
}

// The travel sound ("MSCEN"/"A006", group 1) starts when the board's step
// ends, at 1.5 s; a travel started with the map already open plays none.
TEST_F(WorldMapTest, TheTravelSoundStartsWhenTheBoardStepEnds) {
    KAudioManager* audio = Singletons().Fresh<KAudioManager>();
    std::vector<std::u16string> played;
    // Only the travel's package counts: showing the map plays its show sound.
    audio->Set2DPlayRequestObserver([&played](const KBasicString& package, const KBasicString& object, int32_t group) {
        if (package != u"MSCEN") return;
        played.push_back(std::u16string(package.View()) + u"/" + std::u16string(object.View()) + u"/" +
                         char16_t(u'0' + group));
    });
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    SWorldMapPathData route;
    BuildRoute(route, {KVector3(100, 500, 0), KVector3(250, 500, 0), KVector3(400, 500, 0)});
    world->ShowWindow(eShow_Hide, 0);
    world->StartPathRun(&route, 0);
    for (int i = 0; i < 95; ++i) world->TickWindow(nullptr, 1.0 / 64);  // 1.484 s
    EXPECT_TRUE(played.empty());
    world->TickWindow(nullptr, 1.0 / 64);  // 1.5 s
    EXPECT_EQ(played, (std::vector<std::u16string>{u"MSCEN/A006/1"}));
    RunToEnd(world, 1.0 / 16, 30.0, nullptr, nullptr);
    EXPECT_EQ(played.size(), 1u);
    played.clear();
    world->ShowWindow(0x12, 0);
    world->StartPathRun(&route, 0);
    RunToEnd(world, 1.0 / 16, 30.0, nullptr, nullptr);
    EXPECT_TRUE(played.empty()) << "started while shown";
    audio->Set2DPlayRequestObserver(nullptr);
}

TEST_F(WorldMapTest, TheRouteGrowsWithATurningHeadAndTheBoatSailsRight) {
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    SWorldMapPathData route;
    BuildRoute(route, {KVector3(100, 500, 0), KVector3(250, 500, 0), KVector3(400, 500, 0)});
    world->StartPathRun(&route, 0);  // shown already: straight to step 1, no board, no sound
    EXPECT_EQ(world->GetPathRunStep(), KOrvanWorldMapDlg::ePathRunStep_Run_O);
    for (int i = 0; i < 200 && world->GetPathRunStep() < KOrvanWorldMapDlg::ePathRunStep_DrawRoute; ++i)
        world->TickWindow(nullptr, 1.0 / 64);
    world->TickWindow(nullptr, 0.5);  // 100 units of route
    m_Renderer.ClearCalls();
    world->RenderPathRun();
    size_t dots = 0;
    double rotation = -1.0;
    for (const auto& call : m_Renderer.Calls("DrawTileName")) {
        if (call.text == u"WORLDMAP.CIRCLE") ++dots;
        if (call.text == u"WORLDMAP.CIRCLE2") rotation = call.args[8];
    }
    EXPECT_EQ(dots, size_t(world->GetHeadDistance() / 20.0) + 1);
    EXPECT_EQ(rotation, 57344.0);  // the backward vector points left
    EXPECT_EQ(KOrvanWorldMapDlg::HeadRotation(-1.0f, 0.0f), 57344);
    EXPECT_EQ(KOrvanWorldMapDlg::HeadRotation(1.0f, 0.0f), 0x6000);
    for (int i = 0; i < 2000 && world->GetPathRunStep() < KOrvanWorldMapDlg::ePathRunStep_Sail; ++i)
        world->TickWindow(nullptr, 1.0 / 64);
    world->TickWindow(nullptr, 1.0);
    m_Renderer.ClearCalls();
    world->RenderPathRun();
    dots = 0;
    bool boat = false;
    for (const auto& call : m_Renderer.Calls("DrawTileName")) {
        if (call.text == u"WORLDMAP.CIRCLE") ++dots;
        if (call.text == u"WORLDMAP.BOAT2") boat = true;
        EXPECT_NE(call.text, u"WORLDMAP.CIRCLE2");  // no head once the route is whole
    }
    EXPECT_EQ(dots, size_t(world->GetRouteLength() / 20.0) + 1);
    EXPECT_TRUE(boat);
    RunToEnd(world, 1.0 / 64, 20.0, nullptr, nullptr);
    EXPECT_EQ(world->m_nRunSoundPlays, 0);
}

// On a 1024 x 768 screen (scale 0.75, offset 128) a route running left
// sails "WORLDMAP.BOAT1", 98 x 88 with its top left at ((p.x - 49) x scale +
// offset, (p.y - 66) x scale), and the dots are 16 x 16 centred on the route
// in the same transform.
TEST_F(WorldMapTest, ALeftwardsRouteSailsTheLeftBoatAtItsScaledPlace) {
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    world->SetScreen(1024, 768);
    SWorldMapPathData route;
    BuildRoute(route, {KVector3(400, 500, 0), KVector3(250, 500, 0), KVector3(100, 500, 0)});
    world->StartPathRun(&route, 0);
    for (int i = 0; i < 2000 && world->GetPathRunStep() < KOrvanWorldMapDlg::ePathRunStep_Sail; ++i)
        world->TickWindow(nullptr, 1.0 / 64);
    world->TickWindow(nullptr, 1.0);  // about 80 units out
    ASSERT_EQ(world->GetPathRunStep(), KOrvanWorldMapDlg::ePathRunStep_Sail);
    m_Renderer.ClearCalls();
    world->RenderPathRun();
    KVector3 boat, first;
    ASSERT_EQ(route.m_pScenePath->GetPos(world->GetBoatDistance(), boat), 0);
    ASSERT_EQ(route.m_pScenePath->GetPos(0.0, first), 0);
    bool sailed = false, dotted = false;
    for (const auto& call : m_Renderer.Calls("DrawTileName")) {
        EXPECT_NE(call.text, u"WORLDMAP.BOAT2") << "the route runs left";
        if (call.text == u"WORLDMAP.BOAT1") {
            sailed = true;
            EXPECT_FLOAT_EQ(float(call.args[2]), (boat.x - 49.0f) * 0.75f + 128.0f);
            EXPECT_FLOAT_EQ(float(call.args[3]), (boat.y - 66.0f) * 0.75f);
            EXPECT_EQ(call.args[4], 98.0);
            EXPECT_EQ(call.args[5], 88.0);
        }
        if (call.text == u"WORLDMAP.CIRCLE" && !dotted) {
            dotted = true;
            EXPECT_FLOAT_EQ(float(call.args[2]), (first.x - 8.0f) * 0.75f + 128.0f);
            EXPECT_FLOAT_EQ(float(call.args[3]), (first.y - 8.0f) * 0.75f);
            EXPECT_EQ(call.args[4], 16.0);
        }
    }
    EXPECT_TRUE(sailed);
    EXPECT_TRUE(dotted);
}

// The markers: the start marker from the first step on, centred on the
// travel's start, the end marker from the second step on, centred on its
// end, each 45 x 45 in the map's transform; reversed, they change ends.
TEST_F(WorldMapTest, TheMarkersSitOnTheTravelsEndsFromTheirSteps) {
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    world->SetScreen(1024, 768);
    auto marker = [](const char16_t* picture) {
        auto* anim = static_cast<KTextureAnim*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureAnim)));
        auto* frame = static_cast<KTextureFrame*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureFrame)));
        frame->m_strTextureFrameResNameProp = picture;
        frame->GetTextureFrameByPkgName();
        anim->m_vcepTextureAnim.PushBack(frame);
        return anim;
    };
    ASSERT_EQ(world->m_pStartMarkAnim, nullptr);
    ASSERT_EQ(world->m_pEndMarkAnim, nullptr);
    world->m_pStartMarkAnim = marker(u"TESTMARK.START");
    world->m_pEndMarkAnim = marker(u"TESTMARK.END");
    SWorldMapPathData route;
    BuildRoute(route, {KVector3(100, 500, 0), KVector3(250, 400, 0), KVector3(400, 300, 0)});
    for (const int32_t reverse : {0, 1}) {
        SCOPED_TRACE(reverse);
        world->StartPathRun(&route, reverse);  // shown: from the first step
        const double length = route.m_pScenePath->m_dTotalLength;
        KVector3 a, b;
        ASSERT_EQ(route.m_pScenePath->GetPos(reverse ? length : 0.0, a), 0);
        ASSERT_EQ(route.m_pScenePath->GetPos(reverse ? 0.0 : length, b), 0);
        auto find = [&](const char16_t* picture) -> const RecordingRenderInterface::Call* {
            for (const auto& call : m_Renderer.Calls("DrawTileName"))
                if (call.text == picture) return &call;
            return nullptr;
        };
        m_Renderer.ClearCalls();
        world->RenderPathRun();
        const auto* start = find(u"TESTMARK.START");
        ASSERT_NE(start, nullptr);
        EXPECT_FLOAT_EQ(float(start->args[2]), (a.x - 22.5f) * 0.75f + 128.0f);
        EXPECT_FLOAT_EQ(float(start->args[3]), (a.y - 22.5f) * 0.75f);
        EXPECT_EQ(start->args[4], 45.0);
        EXPECT_EQ(start->args[5], 45.0);
        EXPECT_EQ(find(u"TESTMARK.END"), nullptr) << "not before the second step";
        for (int i = 0; i < 200 && world->GetPathRunStep() < KOrvanWorldMapDlg::ePathRunStep_ShowTarget; ++i)
            world->TickWindow(nullptr, 1.0 / 64);
        m_Renderer.ClearCalls();
        world->RenderPathRun();
        const auto* end = find(u"TESTMARK.END");
        ASSERT_NE(end, nullptr);
        EXPECT_FLOAT_EQ(float(end->args[2]), (b.x - 22.5f) * 0.75f + 128.0f);
        EXPECT_FLOAT_EQ(float(end->args[3]), (b.y - 22.5f) * 0.75f);
        RunToEnd(world, 1.0 / 16, 30.0, nullptr, nullptr);
        world->ShowWindow(0x12, 0);
    }
    // Started hidden: while the board fades (the map drawn from its first
    // second on) no marker shows; the start marker comes with the next step.
    auto starts = [&] {
        m_Renderer.ClearCalls();
        world->RenderPathRun();
        size_t n = 0;
        for (const auto& call : m_Renderer.Calls("DrawTileName")) n += call.text == u"TESTMARK.START";
        return n;
    };
    world->ShowWindow(eShow_Hide, 0);
    world->StartPathRun(&route, 0);
    world->TickWindow(nullptr, 1.25);
    ASSERT_EQ(world->GetPathRunStep(), KOrvanWorldMapDlg::ePathRunStep_FadeIn);
    EXPECT_EQ(starts(), 0u);
    world->TickWindow(nullptr, 0.25);
    ASSERT_EQ(world->GetPathRunStep(), KOrvanWorldMapDlg::ePathRunStep_Run_O);
    EXPECT_EQ(starts(), 1u);
    RunToEnd(world, 1.0 / 16, 30.0, nullptr, nullptr);
}

TEST_F(WorldMapTest, AReversedRouteGrowsFromItsFarEnd) {
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    SWorldMapPathData route;
    BuildRoute(route, {KVector3(100, 500, 0), KVector3(250, 500, 0), KVector3(400, 500, 0)});
    world->StartPathRun(&route, 1);
    for (int i = 0; i < 200 && world->GetPathRunStep() < KOrvanWorldMapDlg::ePathRunStep_DrawRoute; ++i)
        world->TickWindow(nullptr, 1.0 / 64);
    world->TickWindow(nullptr, 0.05);
    m_Renderer.ClearCalls();
    world->RenderPathRun();
    const auto dots = m_Renderer.Calls("DrawTileName");
    ASSERT_FALSE(dots.empty());
    EXPECT_EQ(dots[0].text, u"WORLDMAP.CIRCLE");
    EXPECT_NEAR(dots[0].args[2], 400.0 - 8.0, 0.5);  // B's end first
}

TEST_F(WorldMapTest, RunsThatEndEarlyStillArriveOnce) {
    auto* world = MakeWorld();
    ASSERT_NE(world, nullptr);
    // Without a route: the arrival at once, once.
    world->SetPathRunEndCallBack(world, &CountArrival);
    world->StartPathRun(nullptr, 0);
    EXPECT_EQ(g_nArrivals, 1);
    EXPECT_EQ(world->IsPathRunning(), 0);
    world->PathRunEndCallBack();
    EXPECT_EQ(g_nArrivals, 1);
    // Hidden while drawing the route: the run ends now and arrives.
    SWorldMapPathData route;
    BuildRoute(route, {KVector3(100, 500, 0), KVector3(400, 500, 0)});
    world->ShowWindow(1, 0);
    world->SetPathRunEndCallBack(world, &CountArrival);
    world->StartPathRun(&route, 0);
    for (int i = 0; i < 400 && world->GetPathRunStep() < KOrvanWorldMapDlg::ePathRunStep_DrawRoute; ++i)
        world->TickWindow(nullptr, 1.0 / 64);
    world->ShowWindow(1, 0);
    EXPECT_EQ(world->IsPathRunning(), 0);
    EXPECT_EQ(g_nArrivals, 2);
    EXPECT_EQ(world->m_nRunSoundStops, 1);
    // A route the spline rejects (one point): no dots, no head; it completes.
    SWorldMapPathData broken;
    BuildRoute(broken, {KVector3(100, 500, 0)});
    world->ShowWindow(0x12, 0);
    world->SetPathRunEndCallBack(world, &CountArrival);
    world->StartPathRun(&broken, 0);
    double hidden = -1.0;
    for (int i = 0; i < 2000 && world->IsPathRunning(); ++i) {
        world->TickWindow(nullptr, 1.0 / 64);
        m_Renderer.ClearCalls();
        world->RenderPathRun();
        for (const auto& call : m_Renderer.Calls("DrawTileName")) {
            EXPECT_NE(call.text, u"WORLDMAP.CIRCLE");
            EXPECT_NE(call.text, u"WORLDMAP.CIRCLE2");
        }
    }
    (void)hidden;
    EXPECT_EQ(world->IsPathRunning(), 0);
    EXPECT_EQ(g_nArrivals, 3);
    EXPECT_TRUE(world->IsHidden());
}

}  // namespace
