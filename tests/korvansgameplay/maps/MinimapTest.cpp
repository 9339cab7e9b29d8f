// The minimap: its scale and zoom by the level's size, the transforms and
// the circular view, the margins at the map's edges, the buttons by map
// kind, the beacons, the requests its buttons send, the pawn marks' rules,
// the hover labels, the team members' marks and the damage icons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tinyxml.h>

#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "ItemTestTables.h"
#include "HudTestSupport.h"
#include "KLogCapture.h"
#include "MapWorld.h"
#include "WindowTestSupport.h"
#include "base/MapWindowHooks.h"
#include "base/SysFunctionManager.h"
#include "base/ZoneMapHooks.h"
#include "core/EngineSettings.h"
#include "maps/KEquipDamageIconSet.h"
#include "maps/KOrvanMapDlg.h"
#include "MessageReader.h"
#include "ui/MainLayoutHooks.h"
#include "ValueScope.h"
#include "pawn/KOrvansController.h"
#include "files/KOptionConfig.h"
#include "base/StringInfoManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "options/KInterfaceConfig.h"
#include "options/KOrvanUIOptionDlg.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/NPCHeadInfo.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "team/TeamManager.h"
#include "ui/KButtonBase.h"
#include "ui/KGamePictures.h"
#include "ui/KSpellTileFun.h"
#include "world/MapManager.h"

namespace {

class MinimapPlayer : public KPlayerBase {
public:
    MinimapPlayer() {
        m_bDestroyed = 0;
        m_bPossessResource = 1;
        CreateUnfixDBData();
    }
    ~MinimapPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class MinimapNpc : public KNPCBase {
public:
    MinimapNpc() { m_bDestroyed = 0; }
    ~MinimapNpc() noexcept(false) override { m_bDestroyed = 1; }
};

class MinimapTest : public GameTestFixture {
protected:
    MinimapTest() {
        m_pMaps = Singletons().Fresh<CMapManager>();
        m_pTeam = Singletons().Fresh<CTeamManager>();
        m_pConfig = Singletons().Fresh<KInterfaceConfig>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_Player.m_nObjectID = 0x100;
        m_Player.m_bMainPlayer = 1;
        Bridge().BindKActor(0x100, 0, &m_Player);
    }
    ~MinimapTest() noexcept override { Bridge().UnBindAllKActor(); }

    // A minimap with the thirteen children of its layout (the twelfth the
    // damage icon set), initialised again so that it binds them.
    KOrvanMapDlg* MakeMinimap() {
        auto* minimap = dynamic_cast<KOrvanMapDlg*>(UI().Manager()->CreateKDialog(u"KOrvanMapDlg", 0, 0, 181, 199, 2, 0, 1));
        if (!minimap) return nullptr;
        for (int32_t i = 0; i < 13; ++i)
            minimap->AddClientWindow(i == 11 ? u"KEquipDamageIconSet" : u"KButton", 0, 0, 32, 32, 0, 1);
        minimap->InitWindow();
        return minimap;
    }
    // A map record (owned by the map manager) and its place on the world
    // map: region `region` (id, rectangle) holding scene mapId / 10000.
    SMapData* AddMap(uint32_t mapId, int32_t type, const char16_t* name) {
        auto* map = new SMapData;
        map->m_dwMapID = mapId;
        map->m_eInstanceType = type;
        map->m_strMapName = name;
        map->m_bOnShelf = 1;
        m_pMaps->m_vecMapData.PushBack(map);
        return map;
    }
    SWorldMapL1Data* AddRegion(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom) {
        auto* region = new SWorldMapL1Data;
        region->m_nID = id;
        const int32_t values[7] = {left, top, right, bottom, left, top, 0};
        for (int k = 0; k < 7; ++k) region->m_nValue[k] = values[k];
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
        region->m_vecEntry.PushBack(entry);
        return entry;
    }
    // The next member index gets the records; the id list follows them.
    void AddMember(uint64_t uid, const char16_t* name, uint8_t branch, uint8_t state, float x, float y, int32_t map) {
        m_pTeam->m_bInTeam = 1;
        const int32_t index = m_pTeam->GetMemberRecordCount();
        ASSERT_TRUE(m_pTeam->SetMemberInfo(index, {KBasicString(name), branch, uid}));
        ASSERT_TRUE(m_pTeam->SetMemberState(index, {state, x, y, map}));
        ASSERT_TRUE(m_pTeam->SetTotalMemberCount(index + 1));
        m_pTeam->RebuildMemberIds();
    }
    // A member leaves: the server numbers the others again.
    void RemoveMember(int32_t index) {
        const int32_t count = m_pTeam->GetMemberRecordCount();
        for (int32_t i = index; i + 1 < count; ++i) {
            m_pTeam->m_aMemberInfo[i] = m_pTeam->m_aMemberInfo[i + 1];
            m_pTeam->m_aMemberState[i] = m_pTeam->m_aMemberState[i + 1];
        }
        ASSERT_TRUE(m_pTeam->SetTotalMemberCount(count - 1));
        m_pTeam->RebuildMemberIds();
    }

    CMapManager* m_pMaps = nullptr;
    CTeamManager* m_pTeam = nullptr;
    KInterfaceConfig* m_pConfig = nullptr;
    MinimapPlayer m_Player;
    MainPlayerScope m_Scope{&m_Player};
    HudTestRenderer m_Renderer;
};

TEST_F(MinimapTest, ScaleAndZoomRangeFollowTheLevelsSizeInCells) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    const struct {
        int32_t width;
        int32_t cells;
        float scale;
        int32_t lowest, highest;
    } cases[] = {{512, 64, 0.5f, 0, 2},     {1024, 128, 0.25f, 0, 2}, {2048, 256, 0.125f, 0, 2},
                 {4096, 512, 0.125f, 1, 3}, {8192, 1024, 0.125f, 1, 3}};
    for (const auto& c : cases) {
        minimap->UpdateMapData(nullptr, c.width, c.width);
        EXPECT_EQ(minimap->GetMapCells(), c.cells) << c.width;
        EXPECT_FLOAT_EQ(minimap->GetMapScale(), c.scale) << c.width;
        EXPECT_EQ(minimap->IsMapUsable(), 1) << c.width;
        EXPECT_EQ(minimap->GetZoomLevel(), 2) << c.width;  // the level of every map load
        minimap->ChangeZoomLevel(0);
        EXPECT_EQ(minimap->GetZoomLevel(), c.lowest) << c.width;
        minimap->ChangeZoomLevel(4);
        EXPECT_EQ(minimap->GetZoomLevel(), c.highest) << c.width;
    }
    // Rates and view sizes by level.
    minimap->UpdateMapData(nullptr, 512, 512);
    const struct {
        uint8_t level;
        float rate;
        int32_t view;
    } levels[] = {{0, 4.0f, 45}, {1, 2.0f, 90}, {2, 1.0f, 181}};
    for (const auto& l : levels) {
        minimap->ChangeZoomLevel(l.level);
        EXPECT_FLOAT_EQ(minimap->GetZoomRate(), l.rate);
        EXPECT_EQ(minimap->GetViewSize(), l.view);
    }
}

TEST_F(MinimapTest, ALevelItCannotShowLeavesAnEmptyMapAreaAtLevelTwoWithALogLine) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    for (int32_t width : {0, 256, 1000, 16384, -512}) {
        KLogCapture log;
        minimap->UpdateMapData(nullptr, width, width);
        EXPECT_EQ(minimap->IsMapUsable(), 0) << width;
        EXPECT_EQ(minimap->GetZoomLevel(), 2) << width;
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u) << width;
        minimap->ChangeZoomLevel(0);
        EXPECT_EQ(minimap->GetZoomLevel(), 2) << width;
        minimap->SetPlayerPos(10.0f, 10.0f);
        minimap->CalcMapMarginOffset();
        EXPECT_TRUE(std::isfinite(minimap->GetMarginX())) << width;
        m_Renderer.ClearCalls();
        minimap->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(m_Renderer.Count("DrawMaskTile"), 0u) << width;
    }
}

// The frame and the title go into the dialog's cache once; every frame
// draws the cache at the dialog's place; a new map's title rebuilds it.
TEST_F(MinimapTest, TheFrameAndTitleAreDrawnOnceIntoTheCache) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->MoveTo(600, 4, 0);
    auto frames = [&] {
        size_t n = 0;
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text == KOrvanMapDlg::kFramePicture) {
                EXPECT_EQ(std::make_pair(call.args[2], call.args[3]), std::make_pair(0.0, 0.0)) << "into the cache";
                ++n;
            }
        return n;
    };
    auto cacheDraws = [&] {
        size_t n = 0;
        for (const auto& call : m_Renderer.Calls("DrawTileTexture"))
            if (call.args[2] == 600.0 && call.args[3] == 4.0 && call.args[12] == double(kTileBlendPremultiplied)) ++n;
        return n;
    };
    m_Renderer.ClearCalls();
    minimap->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(frames(), 1u);
    EXPECT_EQ(cacheDraws(), 1u);
    m_Renderer.ClearCalls();
    minimap->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(frames(), 0u) << "the cache holds it";
    EXPECT_EQ(cacheDraws(), 1u);
    minimap->UpdateMapData(AddMap(30000, 2, u"Hills"), 512, 512);
    m_Renderer.ClearCalls();
    minimap->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(frames(), 1u) << "a new title";
    bool titled = false;
    for (const auto& call : m_Renderer.Calls("DrawText"))
        titled = titled || (call.text.find(u"Hills") != std::u16string::npos && call.args[1] == 0.0);
    EXPECT_TRUE(titled);
}

// The frame goes into the cache in opaque white and the cache onto the
// screen in opaque white too, also while the interface is translucent: the
// frame never fades with the window.
TEST_F(MinimapTest, TheFrameAndItsCacheAreDrawnOpaqueWhateverTheInterfacesAlpha) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->MoveTo(600, 4, 0);
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    minimap->ShowWindow(eShow_Show, 0);
    minimap->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(minimap->GetAlphaLevel(0), 128) << "the window itself follows the interface";
    minimap->OnDirtyNotify();
    m_Renderer.ClearCalls();
    minimap->RenderWindow(KPoint{0, 0}, 0);
    size_t frames = 0, caches = 0;
    for (const auto& call : m_Renderer.Calls("DrawTileName"))
        if (call.text == KOrvanMapDlg::kFramePicture) {
            EXPECT_EQ(uint32_t(call.args[9]) >> 24, 255u) << "the frame into the cache";
            ++frames;
        }
    for (const auto& call : m_Renderer.Calls("DrawTileTexture"))
        if (call.args[2] == 600.0 && call.args[3] == 4.0 && call.args[12] == double(kTileBlendPremultiplied)) {
            EXPECT_EQ(uint32_t(call.args[9]) >> 24, 255u) << "the cache onto the screen";
            ++caches;
        }
    EXPECT_EQ(frames, 1u);
    EXPECT_EQ(caches, 1u);
}

// The map and the marks take the dialog's alpha, worked out again every
// frame: an interface fade that begins after the first frame reaches the
// own arrow too.
TEST_F(MinimapTest, TheMarksFollowTheInterfacesAlphaFromFrameToFrame) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->UpdateMapData(nullptr, 512, 512);
    minimap->SetPlayerPos(0.0f, 0.0f);
    minimap->CalcMapMarginOffset();
    minimap->AddPawnIcon(0x100, 0, 0.0f, 0.0f, KBasicString(u"me"), 32);
    minimap->ShowWindow(eShow_Show, 0);
    auto arrowAlpha = [&]() -> int64_t {
        m_Renderer.ClearCalls();
        minimap->RenderWindow(KPoint{0, 0}, 0);
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text == u"NMINIMAP.MAPB06") return int64_t(uint32_t(call.args[9]) >> 24);
        return -1;
    };
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(255));
    minimap->m_bNeedCalculateAlpha = 1;
    EXPECT_EQ(arrowAlpha(), 255);
    UI().Manager()->m_byUIAlpha = 128;
    EXPECT_EQ(arrowAlpha(), 128) << "the interface faded after the first frame";
    UI().Manager()->m_byUIAlpha = 255;
    EXPECT_EQ(arrowAlpha(), 255);
}

TEST_F(MinimapTest, TransformsAndTheStrictCircularView) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->UpdateMapData(nullptr, 512, 512);  // bounds -256..256, scale 0.5
    float mx = 0.0f, my = 0.0f;
    minimap->TransWorldPosToMapPos(100.0f, -50.0f, mx, my);  // world x runs down, world y across
    EXPECT_FLOAT_EQ(mx, 103.0f);
    EXPECT_FLOAT_EQ(my, 78.0f);
    int32_t ix = 0, iy = 0;
    minimap->TransWorldPosToMapPos(100.7f, -50.7f, ix, iy);
    EXPECT_EQ(ix, 102);
    EXPECT_EQ(iy, 77);
    minimap->SetPlayerPos(0.0f, 0.0f);
    minimap->CalcMapMarginOffset();
    float wx = 0.0f, wy = 0.0f;
    minimap->MapPosToWindowPos(128.0f, 128.0f, wx, wy);  // the player stands at the view's centre
    EXPECT_FLOAT_EQ(wx, 89.5f);
    EXPECT_FLOAT_EQ(wy, 107.5f);
    float bx = 0.0f, by = 0.0f;
    minimap->WindowPosToMapPos(wx, wy, bx, by);
    EXPECT_FLOAT_EQ(bx, 128.0f);
    EXPECT_FLOAT_EQ(by, 128.0f);
    const struct {
        float x, y;
        int32_t inside;
    } points[] = {{91, 107, 1},     {171, 107, 0},   {170.9f, 107, 1}, {11, 107, 0}, {11.5f, 107, 0}, {12, 107, 1},
                  {91, 27, 0},      {91, 187.9f, 0}, {147, 163, 1},    {148, 164, 0},
                  {NAN, 107, 0},    {1e30f, 1e30f, 0}};
    for (const auto& p : points) EXPECT_EQ(KOrvanMapDlg::CheckInsideRange(p.x, p.y), p.inside) << p.x << "," << p.y;
}

TEST_F(MinimapTest, TheViewStopsTenPixelsPastTheEdgesAndCentresASmallerPicture) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->UpdateMapData(nullptr, 512, 512);  // picture 256 x 256, view 181
    const struct {
        float x, y;
        float marginX, marginY;
    } cases[] = {{256.0f, -256.0f, -10.0f, -10.0f},  // the map's top-left corner
                 {-256.0f, 256.0f, 85.0f, 85.0f},    // the bottom-right one: 256 + 10 - 181
                 {0.0f, 0.0f, 37.5f, 37.5f},
                 {200.0f, 0.0f, 37.5f, -10.0f}};
    for (const auto& c : cases) {
        minimap->SetPlayerPos(c.x, c.y);
        minimap->CalcMapMarginOffset();
        EXPECT_FLOAT_EQ(minimap->GetMarginX(), c.marginX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(minimap->GetMarginY(), c.marginY) << c.x << "," << c.y;
    }
    // A level 4096 wide and 1024 high at level 3 (view 362): the picture is
    // only 128 down, so it is centred down the view.
    minimap->UpdateMapData(nullptr, 4096, 1024);
    minimap->ChangeZoomLevel(3);
    minimap->SetPlayerPos(0.0f, 0.0f);
    minimap->CalcMapMarginOffset();
    EXPECT_FLOAT_EQ(minimap->GetMarginX(), -10.0f);
    EXPECT_FLOAT_EQ(minimap->GetMarginY(), (128.0f - 362.0f) * 0.5f);
}

TEST_F(MinimapTest, SavedZoomLevelsAreClampedAndBadOnesFallBackToTwo) {
    Switches().Set(FO_ENABLEPLAYERMAPZOOMLEVEL, 1);
    m_pConfig->SetSectionValue(KBasicString(u"UIOPTIONSAVE"));
    const struct {
        const char16_t* saved;
        int32_t width;
        int32_t level;
        int32_t logged;
    } cases[] = {{u"4", 8192, 3, 0}, {u"0", 8192, 1, 0}, {u"0", 512, 0, 0}, {u"1", 512, 1, 0},
                 {u"9", 512, 2, 1},  {u"x", 8192, 2, 1}, {u"-1", 512, 2, 1}, {u"", 512, 2, 1}};
    for (const auto& c : cases) {
        m_pConfig->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"MAPZOOMLEVEL"), KBasicString(c.saved));
        KLogCapture log;
        auto* minimap = MakeMinimap();
        ASSERT_NE(minimap, nullptr);
        minimap->UpdateMapData(nullptr, c.width, c.width);
        EXPECT_EQ(minimap->GetZoomLevel(), c.level) << std::u16string(c.saved).size() << c.width;
        EXPECT_EQ(log.CountAtLevel(LOG_WARNING) > 0 ? 1 : 0, c.logged) << c.width;
        UI().Manager()->DestroyKDialog(minimap);
    }
    // Without the switch every map load is at level 2.
    Switches().Set(FO_ENABLEPLAYERMAPZOOMLEVEL, 0);
    m_pConfig->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"MAPZOOMLEVEL"), KBasicString(u"0"));
    auto* minimap = MakeMinimap();
    minimap->UpdateMapData(nullptr, 512, 512);
    EXPECT_EQ(minimap->GetZoomLevel(), 2);
}

TEST_F(MinimapTest, ZoomClicksWriteTheLevelOnlyWithTheSwitch) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    KBasicString value;
    minimap->UpdateMapData(nullptr, 512, 512);
    minimap->OnBtnZoomIn();
    EXPECT_EQ(minimap->GetZoomLevel(), 1);
    EXPECT_NE(m_pConfig->GetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"MAPZOOMLEVEL"), value), 100);
    Switches().Set(FO_ENABLEPLAYERMAPZOOMLEVEL, 1);
    minimap->OnBtnZoomIn();
    EXPECT_EQ(minimap->GetZoomLevel(), 0);
    ASSERT_EQ(m_pConfig->GetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"MAPZOOMLEVEL"), value), 100);
    EXPECT_EQ(std::u16string(value.View()), u"0");
    EXPECT_EQ(minimap->GetSavedZoomLevel(), 0);
    // At level 0 the zoom-in button is disabled: a click changes nothing.
    EXPECT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBtnZoomIn), 2);
    minimap->OnBtnZoomIn();
    EXPECT_EQ(minimap->GetZoomLevel(), 0);
    minimap->OnBtnZoomOut();
    minimap->OnBtnZoomOut();
    EXPECT_EQ(minimap->GetZoomLevel(), 2);
    EXPECT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBtnZoomOut), 2);  // level 2 is the highest on 64 cells
    minimap->OnBtnZoomOut();
    EXPECT_EQ(minimap->GetZoomLevel(), 2);
}

TEST_F(MinimapTest, ButtonsByTheMapsInstanceType) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    const struct {
        int32_t type;
        int32_t largeMapSwitch;
        int32_t world, zone;
        bool score, beacon;
        int32_t beaconState;
        int32_t zoomOutAtTwo;
    } cases[] = {{16, 0, 0, 0, false, true, 0, 2}, {1, 0, 2, 2, true, false, 0, 2},
                 {12, 0, 2, 2, true, false, 0, 2}, {7, 0, 2, 2, false, true, 2, 2},
                 {9, 0, 2, 2, false, true, 2, 2},  {4, 1, 2, 0, false, true, 0, 2},
                 {0, 0, 2, 2, false, true, 0, 2},  {3, 0, 0, 0, false, true, 0, 0}};
    for (const auto& c : cases) {
        Switches().Set(FO_ENABLEINSTANCELARGEMAP, c.largeMapSwitch);
        SMapData map;
        map.m_eInstanceType = c.type;
        map.m_strMapName = u"Harbour";
        minimap->UpdateMapData(&map, c.type == 3 ? 8192 : 512, c.type == 3 ? 8192 : 512);
        EXPECT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBtnWorldMap), c.world) << c.type;
        EXPECT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBtnLargeMap), c.zone) << c.type;
        EXPECT_EQ(!minimap->m_pBtnBattleScore->IsHidden(), c.score) << c.type;
        EXPECT_EQ(!minimap->m_pBeacon[2]->IsHidden(), c.beacon) << c.type;
        if (c.beacon) EXPECT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBeacon[2]), c.beaconState) << c.type;
        // Level 2: restricted maps stop zooming out there.
        EXPECT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBtnZoomOut), c.zoomOutAtTwo) << c.type;
    }
    // The title: restricted kinds show the name, others the branch too.
    m_Player.m_nBranchNumber = 3;
    SMapData town;
    town.m_eInstanceType = 16;
    town.m_strMapName = u"Harbour";
    minimap->UpdateMapData(&town, 512, 512);
    EXPECT_EQ(std::u16string(minimap->m_strTitle.View()), u"Harbour(3)");
    town.m_eInstanceType = 11;
    minimap->UpdateMapData(&town, 512, 512);
    EXPECT_EQ(std::u16string(minimap->m_strTitle.View()), u"Harbour");
}

TEST_F(MinimapTest, AMapRecordThatComesAfterTheLoadIsTakenOnTheNextTick) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->UpdateMapData();  // no record for the player yet: no title
    EXPECT_TRUE(minimap->m_strTitle.IsEmpty());
    SMapData* home = AddMap(10000, 16, u"Harbour");
    m_Player.m_pNowMapData = home;
    m_Player.m_nBranchNumber = 1;
    minimap->AddPawnIcon(0x100, 0, 0.0f, 0.0f, KBasicString(u"me"), 32);
    minimap->TickWindow(nullptr, 1.0 / 60);
    EXPECT_EQ(std::u16string(minimap->m_strTitle.View()), u"Harbour(1)");
    EXPECT_NE(minimap->FindPawnIcon(0x100), nullptr);  // the marks stay
    const int32_t reloads = minimap->m_nMapReloads;
    KLogCapture log;
    minimap->TickWindow(nullptr, 1.0 / 60);  // loaded once: not again each tick
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u);
    EXPECT_EQ(minimap->m_nMapReloads, reloads);
}

// The stall beacon follows the stall function (group 5 bit 0): set when
// the main layout is readied, and again when the stall skill is learned
// (38/3 type 0), which needs the character window; a failed learning or
// another skill leaves it.
TEST_F(MinimapTest, TheStallBeaconFollowsTheStallFunction) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    ASSERT_NE(minimap->m_pBeacon[0], nullptr);
    SMainLayoutHooks::PrepareMaps(*UI().Manager());
    EXPECT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBeacon[0]), 2) << "no stall function: disabled";
    m_Player.SetGameFunctionFlag(5, 0, 1);
    auto learn = [&](uint8_t type, uint8_t flag) {
        const uint8_t bytes[4] = {0, type, flag, 0};
        CMessageReader message(bytes, sizeof bytes);
        return m_Player.S2CLearnMiscSkill(message);
    };
    EXPECT_EQ(learn(0, 1), -1) << "no character window";
    EXPECT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBeacon[0]), 2);
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanCharStateDlg", 0, 0, 300, 400, 2, 0, 1), nullptr);
    EXPECT_EQ(learn(0, 0), 0) << "failed: only the text";
    EXPECT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBeacon[0]), 2);
    EXPECT_EQ(learn(1, 1), 0);
    EXPECT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBeacon[0]), 2);
    EXPECT_EQ(learn(0, 1), 0);
    EXPECT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBeacon[0]), 0) << "the stall skill enables it";
    EXPECT_EQ(learn(7, 1), -1);
    m_Player.SetGameFunctionFlag(5, 0, 0);
    SMainLayoutHooks::PrepareMaps(*UI().Manager());
    EXPECT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBeacon[0]), 2);
}

TEST_F(MinimapTest, ABeaconFlipsItsPictureEverySixTenthsAndGoesPlainWhenOff) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->SetBeaconOn(1, 1);
    minimap->TickBeacon(0.3);
    EXPECT_EQ(minimap->m_nBeaconAlpha[1], 0);
    minimap->TickBeacon(0.3);  // 0.6 s: not yet
    EXPECT_EQ(minimap->m_nBeaconAlpha[1], 127);
    EXPECT_EQ(minimap->m_bBeaconDirection[1], 1);
    minimap->TickBeacon(0.01);  // past 0.6 s: the "S" picture, fading back
    EXPECT_EQ(minimap->m_nBeaconAlpha[1], 255);
    EXPECT_EQ(minimap->m_bBeaconDirection[1], 0);
    auto* beacon = dynamic_cast<KButtonBase*>(minimap->m_pBeacon[1]);
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(std::u16string(beacon->GetPic(0)->m_strPicName.View()), u"NMINIMAP.MAPB120S");
    minimap->TickBeacon(0.61);
    EXPECT_EQ(minimap->m_bBeaconDirection[1], 1);
    EXPECT_EQ(std::u16string(beacon->GetPic(0)->m_strPicName.View()), u"NMINIMAP.MAPB120");
    minimap->TickBeacon(0.3);
    minimap->SetBeaconOn(1, 0);
    minimap->TickBeacon(0.1);
    EXPECT_EQ(minimap->m_nBeaconAlpha[1], -1);
    EXPECT_EQ(std::u16string(beacon->GetPic(0)->m_strPicName.View()), u"NMINIMAP.MAPB120");
    EXPECT_EQ(minimap->m_nBeaconAlpha[0], -1);  // the others never started
}

TEST_F(MinimapTest, TheTeamSearchAndAuctionBoardRequestsByteForByte) {
    ASSERT_EQ(KOrvanMapDlg::SendTeamSearchRequest(), 0);
    ASSERT_EQ(KOrvanMapDlg::SendAuctionBoardRequest(), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {2, 66, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                 {3, 58, 0, {35, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                             }));
    // The team-search button in a battleground with the new team search:
    // a game message instead of the request.
    auto* minimap = MakeMinimap();
    Switches().Set(FO_ENABLENEWSEARCHTEAM, 1);
    SMapData battle;
    battle.m_eInstanceType = 12;
    minimap->UpdateMapData(&battle, 512, 512);
    Sent().Clear();
    minimap->OnBtnTeamSearch();
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(MinimapTest, PawnMarkRulesOwnIdNpcMarksAndKind63) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->UpdateMapData(nullptr, 512, 512);
    minimap->SetPlayerPos(0.0f, 0.0f);
    minimap->CalcMapMarginOffset();
    // The player's own id as another player: never a mark.
    EXPECT_EQ(minimap->AddPawnIcon(0x100, 0, 0.0f, 0.0f, KBasicString(u"me"), 2), -1);
    EXPECT_EQ(minimap->GetPawnIcons().size(), 0u);
    // An NPC whose record is kind 63 gets none; a kind-16 NPC mark is kept
    // while 16 is off, carries its NPC id, and shows once 16 is on.
    SNPCData hidden, shown;
    hidden.m_byKind = 63;
    shown.m_byKind = 30;
    shown.m_strName68 = u"NMINIMAP.NPC001";
    MinimapNpc a, b;
    a.m_pNPCData = &hidden;
    b.m_pNPCData = &shown;
    a.m_nObjectID = 0x201;
    b.m_nObjectID = 0x202;
    Bridge().BindKActor(0x201, 0, &a);
    Bridge().BindKActor(0x202, 0, &b);
    minimap->AddPawnIcon(0x201, 0, 0.0f, 0.0f, KBasicString(u"ghost"), 16, 900);
    EXPECT_EQ(minimap->FindPawnIcon(0x201), nullptr);
    minimap->ClearShowMode(16);
    EXPECT_EQ(minimap->AddPawnIcon(0x202, 0, 0.0f, 0.0f, KBasicString(u"smith"), 16, 901), 0);
    const SPAWNICON2* smith = minimap->FindPawnIcon(0x202);
    ASSERT_NE(smith, nullptr);
    EXPECT_EQ(smith->NpcID, 901);
    EXPECT_EQ(smith->Size.x, 13);
    EXPECT_EQ(std::u16string(smith->strBackPicName.View()), u"NMINIMAP.NPC001");
    auto drawn = [&] {
        m_Renderer.ClearCalls();
        minimap->RenderObjectMark_Visible(KPoint{0, 0});
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text == u"NMINIMAP.NPC001") return true;
        return false;
    };
    std::vector<SMapMarkTipLine> labels;
    EXPECT_FALSE(drawn());
    minimap->CollectMarkLabels(KPoint{89, 107}, labels);
    EXPECT_TRUE(labels.empty());
    minimap->SetShowMode(16);
    EXPECT_TRUE(drawn());
    // A monster while 1 is off is not added (every kind but 16 asks the mask).
    minimap->ClearShowMode(1);
    EXPECT_EQ(minimap->AddPawnIcon(0x300, 0, 0.0f, 0.0f, KBasicString(u"wolf"), 1), -1);
    EXPECT_EQ(minimap->FindPawnIcon(0x300), nullptr);
    // A failed picture look-up keeps the record (an NPC mark of an NPC not
    // in sight).
    EXPECT_EQ(minimap->AddPawnIcon(0x301, 0, 0.0f, 0.0f, KBasicString(u"far"), 16, 902), -1);
    EXPECT_NE(minimap->FindPawnIcon(0x301), nullptr);
    // Removal by NPC id takes the first such mark only.
    minimap->AddPawnIcon(0x302, 0, 0.0f, 0.0f, KBasicString(u"far2"), 16, 902);
    EXPECT_EQ(minimap->DelPawnIconByNPCID(902), 1);
    EXPECT_EQ(minimap->FindPawnIcon(0x301), nullptr);
    EXPECT_NE(minimap->FindPawnIcon(0x302), nullptr);
}

TEST_F(MinimapTest, StackedMarksListEveryLabelAndTheOwnArrowTurnsWithThePlayer) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->UpdateMapData(nullptr, 512, 512);
    minimap->SetPlayerPos(0.0f, 0.0f);
    minimap->CalcMapMarginOffset();
    minimap->AddPawnIcon(0x401, 0, 0.0f, 0.0f, KBasicString(u"Ann"), 4);
    minimap->AddPawnIcon(0x402, 0, 1.0f, 1.0f, KBasicString(u"Bo"), 8);
    minimap->AddPawnIcon(0x403, 0, 100.0f, 100.0f, KBasicString(u"far"), 4);
    std::vector<SMapMarkTipLine> labels;
    minimap->CollectMarkLabels(KPoint{89, 107}, labels);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(std::u16string(labels[0].strText.View()), u"Ann");
    EXPECT_EQ(std::u16string(labels[1].strText.View()).substr(0, 3), u"Bo[");  // a dead member's label
    // While debug messages are on each hit mark adds its record's line.
    DebugLevel().Show(true);
    labels.clear();
    minimap->CollectMarkLabels(KPoint{89, 107}, labels);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(std::u16string(labels[1].strText.View()).substr(0, 37), u"(DEBUG)nIcon=0, NpcID=-1, UID=1025, e");
    EXPECT_EQ(labels[1].nWidth, 500);
    EXPECT_EQ(std::u16string(labels[3].strText.View()).substr(0, 15), u"(DEBUG)nIcon=1,");
    DebugLevel().Show(false);
    // The own arrow: half a turn past the player's yaw, drawn at the centre.
    m_Player.m_Rot.yaw = 16384;
    minimap->AddPawnIcon(0x100, 0, 0.0f, 0.0f, KBasicString(u"me"), 32);
    EXPECT_EQ(minimap->UpdatePawnIcon(0x100, 0, 0.0f, 0.0f), 0);
    EXPECT_EQ(minimap->GetPlayerArrowYaw(), 49152);
    m_Renderer.ClearCalls();
    minimap->RenderObjectMark_Invisible(KPoint{0, 0});
    const auto arrow = m_Renderer.Last("DrawTileName");
    EXPECT_EQ(arrow.text, u"NMINIMAP.MAPB06");
    EXPECT_EQ(arrow.args[2], 89 - 7);
    EXPECT_EQ(arrow.args[3], 107 - 10);
    EXPECT_EQ(arrow.args[8], 49152);
}

// A spot tagged with an object id carries the caption it is given: made
// with one, then moved with another, it keeps its tags and shows the new
// caption beside its picture.
TEST_F(MinimapTest, AnObjectsFlashSpotTakesItsCaption) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->UpdateMapData(nullptr, 512, 512);
    minimap->SetPlayerPos(0.0f, 0.0f);
    minimap->CalcMapMarginOffset();
    const uint64_t object = (uint64_t(0x12) << 32) | 0x345u;
    minimap->SetFlashIcon(object, 7, 0.0f, 0.0f, KBasicString(u"flag"), 1, KBasicString(u"North"));
    const SFLASHICON2* spot = minimap->FindFlashIcon(7);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(std::u16string(spot->strLabel.View()), u"North");
    EXPECT_EQ(spot->dwWord1, 0x345u);
    EXPECT_EQ(spot->dwWord2, 0x12u);
    minimap->SetFlashIcon(uint64_t(0x99), 7, 1.0f, 1.0f, KBasicString(u"other"), 2, KBasicString(u"South"));
    spot = minimap->FindFlashIcon(7);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(std::u16string(spot->strLabel.View()), u"South");
    EXPECT_EQ(std::u16string(spot->strName.View()), u"flag");  // name and tags stay
    EXPECT_EQ(spot->dwWord1, 0x345u);
    EXPECT_EQ(spot->nIconType, 2);
    m_Renderer.ClearCalls();
    minimap->RenderObjectMark_Visible(KPoint{0, 0});
    bool drawn = false;
    for (const auto& call : m_Renderer.Calls("DrawText")) drawn = drawn || call.text == u"South";
    EXPECT_TRUE(drawn);
}

TEST_F(MinimapTest, EdgeArrowGeometry) {
    const float pi = 3.14159265f;
    EXPECT_NEAR(KOrvanMapDlg::CalcRadianByACos(-1.0f, 0.0f), pi, 1e-5);
    EXPECT_NEAR(KOrvanMapDlg::CalcRadianByACos(0.0f, 0.0f), 0.0f, 1e-6);
    EXPECT_NEAR(KOrvanMapDlg::CalcRadianByACos(0.0f, -1.0f), 1.5f * pi, 1e-5);
    EXPECT_NEAR(KOrvanMapDlg::CalcRadianByACos(1.0f, 1.0f), 0.25f * pi, 1e-5);
    const struct {
        float dx, dy;
    } directions[] = {{100, 0}, {-100, 0}, {0, 100}, {0, -300}, {30, 40}};
    for (const auto& d : directions) {
        float x = 0.0f, y = 0.0f;
        KOrvanMapDlg::EdgeRenderPos(d.dx, d.dy, x, y);
        EXPECT_NEAR(std::hypot(x - 91.0f, y - 109.0f), 82.0f, 1e-3) << d.dx << "," << d.dy;
    }
    float x = 0.0f, y = 0.0f;
    KOrvanMapDlg::EdgeRenderPos(100.0f, 0.0f, x, y);  // to the right: on the circle's right, a little up
    EXPECT_GT(x, 170.0f);
    EXPECT_LT(y, 109.0f);
}

class MinimapTeamTest : public MinimapTest {
protected:
    MinimapTeamTest() {
        m_pHome = AddMap(10000, 16, u"Harbour");
        m_pField = AddMap(10010, 16, u"Field");
        m_pFar = AddMap(30000, 16, u"Desert");
        SWorldMapL1Data* coast = AddRegion(1, 0, 0, 400, 400);
        AddEntry(coast, 101, 1, m_pHome, 100, 100, 200, 200);
        AddEntry(coast, 102, 1, m_pField, 300, 100, 380, 200);
        SWorldMapL1Data* south = AddRegion(2, 0, 600, 400, 1000);
        AddEntry(south, 201, 3, m_pFar, 100, 700, 200, 800);
        m_Player.m_pNowMapData = m_pHome;
        m_Player.m_nBranchNumber = 1;
        m_pMinimap = MakeMinimap();
        m_pMinimap->UpdateMapData(m_pHome, 512, 512);
        m_pMinimap->SetPlayerPos(0.0f, 0.0f);
        m_pMinimap->CalcMapMarginOffset();
        SetUIStrings({{16222, u"dead"}});
    }
    SMapData* m_pHome = nullptr;
    SMapData* m_pField = nullptr;
    SMapData* m_pFar = nullptr;
    KOrvanMapDlg* m_pMinimap = nullptr;
};

TEST_F(MinimapTeamTest, MembersInsideOutsideDeadOnOtherBranchesAndMaps) {
    ASSERT_NE(m_pMinimap, nullptr);
    // Server positions have their origin at the map's corner (256, 256 is
    // the world's centre on this 512 level).
    AddMember(0x500, u"Lead", 1, 128, 256.0f, 256.0f, 10000);  // the first record, inside
    AddMember(0x100, u"Me", 1, 128, 256.0f, 256.0f, 10000);    // the player: skipped
    AddMember(0x501, u"Out", 1, 128, 256.0f, 500.0f, 10000);   // same map, far to the right
    AddMember(0x502, u"Dead", 1, 129, 250.0f, 256.0f, 10000);  // inside, dead
    AddMember(0x504, u"Away", 1, 128, 0.0f, 0.0f, 30000);      // another region
    m_pMinimap->UpdateTeamState();
    m_pMinimap->UpdateTeamState();
    const SPAWNICON2* lead = m_pMinimap->FindPawnIcon(0x500);
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->eIconType, 65536);
    EXPECT_EQ(std::u16string(lead->strBackPicName.View()), u"NMINIMAP.SYM004");
    EXPECT_EQ(m_pMinimap->FindPawnIcon(0x100), nullptr);
    const SPAWNICON2* out = m_pMinimap->FindPawnIcon(0x501);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->eIconType, 64);
    EXPECT_NEAR(std::hypot(out->oRenderPos.x - 91.0f, out->oRenderPos.y - 109.0f), 82.0f, 1e-3);
    EXPECT_GT(out->oRenderPos.x, 160.0f);  // toward him: to the right
    const SPAWNICON2* dead = m_pMinimap->FindPawnIcon(0x502);
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->eIconType, 8);
    EXPECT_EQ(std::u16string(dead->strBackPicName.View()), u"NMINIMAP.TEST09");
    EXPECT_EQ(std::u16string(dead->strName.View()), u"Dead[dead]");  // the suffix once
    const SPAWNICON2* away = m_pMinimap->FindPawnIcon(0x504);
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(away->eIconType, 64);
    EXPECT_EQ(std::u16string(away->strName.View()), u"Away Desert");
    EXPECT_GT(away->oRenderPos.y, 150.0f);  // the southern region lies below
    // A member who leaves: his mark stays as a hidden kind 2.
    RemoveMember(2);
    m_pMinimap->UpdateTeamState();
    ASSERT_NE(m_pMinimap->FindPawnIcon(0x501), nullptr);
    EXPECT_EQ(m_pMinimap->FindPawnIcon(0x501)->eIconType, 2);
}

TEST_F(MinimapTeamTest, AMemberOnAnUnknownMapEndsTheUpdateWithoutHarm) {
    ASSERT_NE(m_pMinimap, nullptr);
    AddMember(0x600, u"Lead", 1, 128, 256.0f, 256.0f, 10000);
    AddMember(0x503, u"Other", 2, 128, 256.0f, 256.0f, 10000);  // another branch: no mark, no look-up
    AddMember(0x601, u"Lost", 1, 128, 1.0f, 1.0f, 99990000);
    AddMember(0x602, u"Late", 1, 128, 256.0f, 256.0f, 10000);
    AddMember(0x603, u"Neg", 1, 128, 1.0f, 1.0f, -5);
    m_pMinimap->UpdateTeamState();
    EXPECT_NE(m_pMinimap->FindPawnIcon(0x600), nullptr);
    EXPECT_EQ(m_pMinimap->FindPawnIcon(0x503), nullptr);
    EXPECT_EQ(m_pMinimap->FindPawnIcon(0x601), nullptr);
    EXPECT_EQ(m_pMinimap->FindPawnIcon(0x602), nullptr);  // the update ended before him
    m_pTeam->m_aMemberState[2].nMapID = 10010;           // same region, another map
    m_pMinimap->UpdateTeamState();
    const SPAWNICON2* lost = m_pMinimap->FindPawnIcon(0x601);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->eIconType, 64);
    EXPECT_GT(lost->oRenderPos.x, 150.0f);  // the field lies right of the harbour
}

TEST_F(MinimapTest, TheSurvivalLinesCountdownUsesTheCheckedFormatter) {
    SetUIStrings({{2908, u"Kills "}, {2909, u"Left "}, {2910, u"%d:%02d"}});
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->Init();
    minimap->ShowSurviveInsInfo(3, 12);
    EXPECT_EQ(std::u16string(minimap->GetSurviveInfo().View()), u"Kills 3  Left 12");
    minimap->StartSurviveTimer(125.0);
    EXPECT_EQ(std::u16string(minimap->SurviveCountdownText().View()), u"2:05");
    // A text that asks for strings gets no stray reads.
    SetUIStrings({{2910, u"%s%s%n%d"}});
    minimap->Init();
    minimap->StartSurviveTimer(61.0);
    EXPECT_NO_FATAL_FAILURE(minimap->SurviveCountdownText());
}

TEST_F(MinimapTest, TheInterfaceOptionsTurnMarkKindsOnAndOff) {
    auto* options = dynamic_cast<KOrvanUIOptionDlg*>(UI().Manager()->CreateKDialog(u"KOrvanUIOptionDlg", 0, 0, 400, 600, 2, 0, 0));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->SetMapShow(2, 0), 0);  // no map window yet
    Singletons().Fresh<KOptionConfig>()->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"SHOWOTHERNPC"),
                                                     KBasicString(u"1"));
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    EXPECT_TRUE(minimap->IsShown(16));
    // The minimap takes each mark kind; the answer is the large map's, and
    // there is none here.
    EXPECT_EQ(options->SetMapShow(2, 0), 0);  // NPC marks off
    EXPECT_FALSE(minimap->IsShown(16));
    EXPECT_EQ(options->SetMapShow(3, 0), 0);  // monsters off
    EXPECT_FALSE(minimap->IsShown(1));
    EXPECT_EQ(options->SetMapShow(2, 1), 0);
    EXPECT_TRUE(minimap->IsShown(16));
    EXPECT_EQ(options->SetMapShow(7, 1), 0);
}

TEST_F(MinimapTest, TheLayoutPlacesTheDialogFromItsOwnYEachTime) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->SetRelativePos(0, 5);
    minimap->OnAdjustLayout(1024, 768);
    EXPECT_EQ(minimap->m_nX, 1024 - 181);
    EXPECT_EQ(minimap->m_nY, 22);
    minimap->OnAdjustLayout(1920, 1080);
    EXPECT_EQ(minimap->m_nX, 1920 - 181);
    EXPECT_EQ(minimap->m_nY, 22);
    ASSERT_NE(minimap->m_pEquipDamageIconSet, nullptr);
    EXPECT_EQ(minimap->m_pEquipDamageIconSet->m_nX, 1920 - 181 - 32);
}

// ---- damage icons ----------------------------------------------------------------------------

int32_t g_aWorn[17];

class DamageIconTest : public MinimapTest {
protected:
    DamageIconTest() : m_pSaved(SMapWindowHooks::s_pfnEquipDamageKind) {
        for (int32_t& kind : g_aWorn) kind = -1;
        SMapWindowHooks::s_pfnEquipDamageKind = [](int32_t slot) { return slot >= 0 && slot < 17 ? g_aWorn[slot] : -1; };
    }
    ~DamageIconTest() noexcept override { SMapWindowHooks::s_pfnEquipDamageKind = m_pSaved; }
    int32_t (*m_pSaved)(int32_t);
};

TEST_F(DamageIconTest, StatesBySlotRingsShareAnIconAndSlotsTwelveAndThirteenFeedNone) {
    KEquipDamageIconSet set;
    const struct {
        std::vector<std::pair<int32_t, int32_t>> worn;  // slot, kind
        int result;
        int32_t icon, state;
    } cases[] = {
        {{{6, 1}}, 1, 0, 1},
        {{{6, 2}}, 1, 0, 2},
        {{{8, 2}}, 1, 5, 2},
        {{{11, 2}, {14, 1}}, 1, 8, 1},
        {{{11, 1}, {16, 2}}, 1, 8, 2},
        {{{12, 2}}, 1, -1, 0},
        {{{13, 1}}, 1, -1, 0},
        {{{0, 1}, {1, 2}, {2, 1}}, 0, -1, 0},
        {{{6, 0}}, 0, -1, 0},
    };
    for (const auto& c : cases) {
        for (int32_t& kind : g_aWorn) kind = -1;
        for (auto [slot, kind] : c.worn) g_aWorn[slot] = kind;
        EXPECT_EQ(set.IsUpdateEquipDamageIcon(), c.result);
        for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(set.m_nIconState[i], i == c.icon ? c.state : 0) << i;
    }
    EXPECT_EQ(set.SetEquipIconState(2, 1), 0);
    EXPECT_EQ(set.SetEquipIconState(20, 1), 1);
    EXPECT_EQ(KEquipDamageIconSet::PictureSlot(5, 1), 5);
    EXPECT_EQ(KEquipDamageIconSet::PictureSlot(5, 2), 14);
    EXPECT_LT(KEquipDamageIconSet::PictureSlot(5, 0), 0);
}

// The bands through the player's worn items and the item table (no hook
// of the test's): item 10's maximum durability is 100, so 0 is destroyed,
// 1 to 5 (a twentieth, rounded up) damaged and 6 sound. The sword's slot
// (6) feeds the first icon, a ring's (14) the last; slot 12 feeds none.
TEST_F(MinimapTest, TheDamageIconsFollowTheWornItemsDurabilityBands) {
    ScratchGameTree tree("worn");
    GameTextTables strings;
    for (const auto& [id, text] : ItemTestTables::Strings()) {
        strings.m_Files[GameTextTables::kBase] += std::to_string(id) + "\tx\t0\t0\n";
        strings.m_Files[GameTextTables::kHome] += std::to_string(id) + "\t" + text + "\n";
    }
    strings.Write(tree);
    ItemTestTables().Write(tree.Root());
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    ASSERT_EQ(Singletons().Fresh<CItemManager>()->Init(), 0);
    ASSERT_EQ(m_Player.CreateUnfixDBData_NonLogin(), 0);  // the doll's slots
    auto wear = [&](int32_t slot, uint32_t itemId, uint8_t durability) {
        CCompItemData record;
        record.Head().m_abyHead[0] = uint8_t(itemId);
        record.Head().m_abyHead[1] = uint8_t(itemId >> 8);
        record.Head().m_abyHead[3] = 1;
        record.Head().m_abyHead[4] = durability;
        ASSERT_EQ(m_Player.SetDollEquip(slot, &record, 0), 0);
    };
    KEquipDamageIconSet set;
    const struct {
        int32_t slot;
        uint8_t durability;
        int result;
        int32_t icon, state;  // the icon that shows, its state (1 destroyed, 2 damaged)
    } cases[] = {
        {6, 0, 1, 0, 1}, {6, 1, 1, 0, 2}, {6, 5, 1, 0, 2}, {6, 6, 0, -1, 0}, {6, 100, 0, -1, 0},
        {14, 3, 1, 8, 2}, {11, 0, 1, 8, 1}, {8, 4, 1, 5, 2},
        {12, 0, 1, -1, 0},  // worn there, but no icon of its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot * 1000 + c.durability);
        for (int32_t slot = 0; slot < 17; ++slot) wear(slot, 0, 0);  // nothing worn
        wear(c.slot, 10, c.durability);
        EXPECT_EQ(set.IsUpdateEquipDamageIcon(), c.result);
        for (int32_t i = 0; i < KEquipDamageIconSet::kIconCount; ++i)
            EXPECT_EQ(set.m_nIconState[i], i == c.icon ? c.state : 0) << i;
    }
}

TEST_F(DamageIconTest, TheShieldIconKeepsItsRowAndTheMinimapShowsTheSet) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    KEquipDamageIconSet* set = minimap->m_pEquipDamageIconSet;
    ASSERT_NE(set, nullptr);
    TiXmlDocument doc;
    doc.Parse("<Window><ShieldDamageIcon CutPicSet=\"NMINIMAP.SHIELD1\"/>"
              "<ShieldDestroyIcon CutPicSet=\"NMINIMAP.SHIELD2\"/></Window>");
    set->XMLSetProperties(doc.RootElement());
    set->ShowWindow(1, 0);
    g_aWorn[8] = 2;
    minimap->UpdateEquipDamage();
    EXPECT_FALSE(set->IsHidden());
    set->SetRelativePos(900, 30);
    m_Renderer.ClearCalls();
    set->RenderWindow(KPoint{0, 40}, 0);
    auto tiles = m_Renderer.Calls("DrawTileName");
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].text, u"NMINIMAP.SHIELD1");
    EXPECT_EQ(tiles[0].args[2], 900);
    EXPECT_EQ(tiles[0].args[3], 30 + 40 + 120);
    // White at the window's own alpha level.
    set->m_byAlphaMode = 2;  // its own level
    set->m_byAlphaLevel = 128;
    set->m_bNeedCalculateAlpha = 1;
    m_Renderer.ClearCalls();
    set->RenderWindow(KPoint{0, 40}, 0);
    tiles = m_Renderer.Calls("DrawTileName");
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(uint32_t(tiles[0].args[9]), (uint32_t(set->GetAlphaLevel(0)) << 24) | 0xFFFFFFu);
    EXPECT_EQ(set->GetAlphaLevel(0), 128);
    g_aWorn[8] = 1;
    set->IsUpdateEquipDamageIcon();
    m_Renderer.ClearCalls();
    set->RenderWindow(KPoint{0, 40}, 0);
    tiles = m_Renderer.Calls("DrawTileName");
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].text, u"NMINIMAP.SHIELD2");
}

// ---- option file, level-up prompts, footprints -----------------------------------------------

TEST_F(MinimapTest, TheOptionFilesSwitchesTurnNpcAndMonsterMarksOn) {
    const struct {
        const char16_t* npc;  // nullptr: no key
        const char16_t* monster;
        bool npcShown, monsterShown;
    } cases[] = {
        {nullptr, nullptr, false, false}, {u"1", u"1", true, true}, {u"0", u"7", false, true},
        {u"abc", u"", false, false},      {u"-1", u"0", true, false},
    };
    int32_t row = 0;
    for (const auto& c : cases) {
        ++row;
        KOptionConfig* options = Singletons().Fresh<KOptionConfig>();
        if (c.npc) options->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"SHOWOTHERNPC"), KBasicString(c.npc));
        if (c.monster)
            options->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"SHOWMONSTER"), KBasicString(c.monster));
        auto* minimap = MakeMinimap();
        ASSERT_NE(minimap, nullptr);
        EXPECT_EQ(minimap->IsShown(16) != 0, c.npcShown) << row;
        EXPECT_EQ(minimap->IsShown(1) != 0, c.monsterShown) << row;
        // The kinds the dialog always sets, and the two it never does.
        EXPECT_TRUE(minimap->IsShown(32));
        EXPECT_TRUE(minimap->IsShown(32768));
        EXPECT_FALSE(minimap->IsShown(2));
        EXPECT_FALSE(minimap->IsShown(1024));
        UI().Manager()->DestroyKDialog(minimap);
    }
}

int32_t g_nCharStatePage = -1;
int32_t g_nGuideTipRestarts = 0;

class LevelUpPromptTest : public MinimapTest {
protected:
    LevelUpPromptTest()
        : m_pSavedPage(SMapWindowHooks::s_pfnShowCharStatePage),
          m_pSavedRestart(SMapWindowHooks::s_pfnRestartGuideTipFlash) {
        g_nCharStatePage = -1;
        g_nGuideTipRestarts = 0;
        SMapWindowHooks::s_pfnShowCharStatePage = [](int32_t page) { g_nCharStatePage = page; };
        SMapWindowHooks::s_pfnRestartGuideTipFlash = [] { ++g_nGuideTipRestarts; };
    }
    ~LevelUpPromptTest() noexcept override {
        SMapWindowHooks::s_pfnShowCharStatePage = m_pSavedPage;
        SMapWindowHooks::s_pfnRestartGuideTipFlash = m_pSavedRestart;
    }
    void (*m_pSavedPage)(int32_t);
    void (*m_pSavedRestart)();
};

TEST_F(LevelUpPromptTest, PromptsArePlacedByTheSwitchAndRegionAndNotBoundAsLayoutChildren) {
    const struct {
        int32_t bigPictures, region;
        int32_t x0, x1;
        const char16_t *second0, *second1;
    } cases[] = {
        {1, 0, 32, 77, u"NFRESTMAN.FMT003L", u"NFRESTMAN.FMT002L"},
        {0, 0, 52, 97, u"NFRESTMAN.FMT003L", u"NFRESTMAN.FMT002L"},
        {1, 4, 32, 77, u"NFRESTMAN.FMT003LCN", u"NFRESTMAN.FMT002LCN"},
    };
    for (const auto& c : cases) {
        Switches().Set(FO_ENABLEGUIDETIPBTNBIGPIC, c.bigPictures);
        Region().Set(c.region);
        auto* minimap = MakeMinimap();
        ASSERT_NE(minimap, nullptr);
        auto* attribute = dynamic_cast<KFlashPicture*>(minimap->GetLevelUpPrompt(0));
        auto* skill = dynamic_cast<KFlashPicture*>(minimap->GetLevelUpPrompt(1));
        ASSERT_NE(attribute, nullptr);
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(attribute->m_nX, c.x0);
        EXPECT_EQ(skill->m_nX, c.x1);
        EXPECT_EQ(attribute->m_nY, 199);
        EXPECT_EQ(attribute->m_nWidth, 32);
        EXPECT_EQ(std::u16string(attribute->m_strSecondPic.View()), c.second0);
        EXPECT_EQ(std::u16string(skill->m_strSecondPic.View()), c.second1);
        EXPECT_EQ(attribute->m_nCommandParam, 0);
        EXPECT_EQ(skill->m_nCommandParam, 1);
        EXPECT_TRUE(attribute->IsHidden());
        EXPECT_TRUE(skill->IsHidden());
        EXPECT_EQ(attribute->m_bLoop, 1);
        EXPECT_FLOAT_EQ(attribute->m_fInterval, 0.6f);
        // The prompts were made at the first InitWindow, before the layout's
        // thirteen children: the children still bind in their order.
        ASSERT_NE(minimap->m_pBeacon[0], nullptr);
        EXPECT_EQ(dynamic_cast<KFlashPicture*>(minimap->m_pBeacon[0]), nullptr);
        EXPECT_NE(minimap->m_pEquipDamageIconSet, nullptr);
        ASSERT_NE(minimap->m_pBtnBranch, nullptr);
        EXPECT_EQ(dynamic_cast<KFlashPicture*>(minimap->m_pBtnBranch), nullptr);
        UI().Manager()->DestroyKDialog(minimap);
    }
}

TEST_F(LevelUpPromptTest, ShowHideClickAndTheCursorBelowTheCircle) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->SetRelativePos(0, 0);
    auto* attribute = dynamic_cast<KFlashPicture*>(minimap->GetLevelUpPrompt(0));
    auto* skill = dynamic_cast<KFlashPicture*>(minimap->GetLevelUpPrompt(1));
    ASSERT_NE(attribute, nullptr);
    ASSERT_NE(skill, nullptr);
    const struct {
        int32_t kind, show;
        bool attributeShown, skillShown;
    } steps[] = {{0, 1, true, false}, {1, 1, true, true}, {0, 0, false, true}, {7, 1, false, true}, {1, 0, false, false}};
    int32_t restarts = 0;
    for (const auto& step : steps) {
        minimap->UpdateLevelUpPrompt(step.kind, step.show);
        EXPECT_EQ(!attribute->IsHidden(), step.attributeShown) << step.kind << " " << step.show;
        EXPECT_EQ(!skill->IsHidden(), step.skillShown) << step.kind << " " << step.show;
        EXPECT_EQ(g_nGuideTipRestarts, ++restarts);  // every call, the unknown kind too
    }
    // A shown prompt flashes again from its first picture.
    minimap->UpdateLevelUpPrompt(0, 1);
    attribute->TickWindow(nullptr, 0.65);
    EXPECT_EQ(attribute->m_nStepMark, 1);
    minimap->UpdateLevelUpPrompt();
    EXPECT_EQ(attribute->m_nStepMark, 0);
    EXPECT_FLOAT_EQ(attribute->m_fElapsed, 0.0f);
    // The cursor over a shown prompt is in the minimap; over a hidden one not.
    const int32_t px = attribute->m_nX + 5, py = 199 + 5;
    EXPECT_EQ(minimap->MouseCursorInWindow(0, 0, px, py), 1);
    EXPECT_EQ(minimap->MouseCursorInWindow(0, 0, skill->m_nX + 5, py), 0);
    EXPECT_EQ(minimap->MouseCursorInWindow(0, 0, 90, 100), 1);
    // A click on the attribute prompt opens the character window's page 1.
    attribute->OnLButtonUp(KPoint{0, 0}, KPoint{px, py});
    EXPECT_EQ(g_nCharStatePage, 1);
    g_nCharStatePage = -1;
    skill->OnLButtonUp(KPoint{0, 0}, KPoint{px, py});
    EXPECT_EQ(g_nCharStatePage, -1);
    // Another command is not a prompt's.
    minimap->OnCommand(0x10004, 0);
    EXPECT_EQ(g_nCharStatePage, -1);
}

std::vector<SZoneMapHooks::SWarpPoint> g_vecWarpPoints;

// Every map load lays down the warp marks (kind 512, 16 x 16, the warp's
// name) of the carrier points the player may see, when playing against
// servers and outside maps of instance type 9; hidden and disabled points,
// and warps of another kind, get none.
TEST_F(MinimapTest, TheMapLoadLaysDownTheVisibleWarpMarks) {
    ValueScope<decltype(SZoneMapHooks::s_pfnWarpPoints)> hook(
        SZoneMapHooks::s_pfnWarpPoints, [](std::vector<SZoneMapHooks::SWarpPoint>& out) { out = g_vecWarpPoints; });
    SZoneMapHooks::SWarpPoint warp;
    warp.dwPointId = 7;
    warp.bEnabled = 1;
    warp.bShownForPlayer = 1;
    warp.bHasAttr = 1;
    warp.nAttrKind = 1;
    warp.fX = -40.0f;
    warp.fY = -240.0f;
    warp.strAttrName = u"Ferry";
    SZoneMapHooks::SWarpPoint unseen = warp, off = warp, other = warp;
    unseen.bShownForPlayer = 0;
    off.bEnabled = 0;
    other.nAttrKind = 0;
    g_vecWarpPoints = {warp, unseen, off, other};
    SMapData* map = AddMap(10000, 16, u"Harbour");
    m_Player.m_pNowMapData = map;
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    const struct {
        int32_t online, type;
        size_t warps;
    } cases[] = {{1, 16, 1}, {1, 0, 1}, {1, 9, 0}, {0, 16, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.online << " " << c.type);
        ValueScope<int32_t> online(g_bConnectToServer, c.online);
        map->m_eInstanceType = c.type;
        minimap->UpdateMapData(map, 2048, 2048);
        minimap->PreLoadWarpIcon();
        ASSERT_EQ(minimap->GetPawnIcons().size(), c.warps);
        if (!c.warps) continue;
        const SPAWNICON2& icon = *minimap->GetPawnIcons()[0];
        EXPECT_EQ(icon.eIconType, 512);
        EXPECT_EQ(icon.UID, 7u);
        EXPECT_EQ(icon.Size.x, 16);
        EXPECT_EQ(icon.Size.y, 16);
        EXPECT_EQ(std::u16string(icon.strName.View()), u"Ferry");
        float mx = 0.0f, my = 0.0f;
        minimap->TransWorldPosToMapPos(-40.0f, -240.0f, mx, my);
        EXPECT_FLOAT_EQ(icon.oPosition.x, mx);
        EXPECT_FLOAT_EQ(icon.oPosition.y, my);
        EXPECT_EQ(std::u16string(icon.strBackPicName.View()), u"NMINIMAP.MAPWARP");
        // Hidden by the server and shown again, in its place.
        minimap->SetShowWarpIcon(7, 0);
        EXPECT_EQ(icon.eIconType, 0);
        minimap->SetShowWarpIcon(7, 1);
        EXPECT_EQ(icon.eIconType, 512);
    }
    m_Player.m_pNowMapData = nullptr;
    g_vecWarpPoints.clear();
}

// The cursor over a shown prompt gets its tip: string 14260 for the
// attribute-point prompt, 14261 for the skill-point prompt; a hidden one
// gives none.
TEST_F(LevelUpPromptTest, EachShownPromptHasItsTip) {
    SetUIStrings({{14260, u"Attribute points to spend"}, {14261, u"Skill points to spend"}});
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->SetRelativePos(0, 0);
    KWindowBase* attribute = minimap->GetLevelUpPrompt(0);
    KWindowBase* skill = minimap->GetLevelUpPrompt(1);
    ASSERT_NE(attribute, nullptr);
    ASSERT_NE(skill, nullptr);
    auto tip = [minimap](KWindowBase* prompt) {
        minimap->OnMouseMove(KPoint{0, 0}, KPoint{prompt->m_nX + 5, prompt->m_nY + 5}, 0, 0);
        std::u16string text;
        for (const SFormattedTextItem* item : minimap->m_TipData.m_vecItems)
            if (item && item->m_nType == SFormattedTextItem::eText) text += std::u16string(item->m_strText.View());
        return text;
    };
    EXPECT_EQ(tip(attribute), u"");
    minimap->UpdateLevelUpPrompt(0, 1);
    minimap->UpdateLevelUpPrompt(1, 1);
    EXPECT_EQ(tip(attribute), u"Attribute points to spend");
    EXPECT_EQ(tip(skill), u"Skill points to spend");
}

std::vector<KVector3> g_vecTrail;

class FootPrintTest : public MinimapTest {
protected:
    FootPrintTest() : m_pSaved(SMapWindowHooks::s_pfnMainPlayerFootPrint) {
        g_vecTrail.clear();
        SMapWindowHooks::s_pfnMainPlayerFootPrint = [](KVector<KVector3>& out) {
            for (const KVector3& p : g_vecTrail) out.PushBack(p);
        };
    }
    ~FootPrintTest() noexcept override { SMapWindowHooks::s_pfnMainPlayerFootPrint = m_pSaved; }
    size_t DrawnFootPrints(KOrvanMapDlg* minimap) {
        m_Renderer.ClearCalls();
        minimap->RenderWindow(KPoint{0, 0}, 0);
        size_t n = 0;
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text == u"MINIMAP.SYM001") {
                EXPECT_EQ(call.args[4], 10);
                EXPECT_FLOAT_EQ(call.args[6], 0.5f);
                ++n;
            }
        return n;
    }
    void (*m_pSaved)(KVector<KVector3>&);
};

TEST_F(FootPrintTest, TheTrailInsideTheCircleIsDrawnWithTheSwitchAndTheFlag) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    minimap->SetRelativePos(0, 0);
    minimap->UpdateMapData(nullptr, 2048, 2048);  // 256 cells: scale 0.125, zoom 2
    minimap->SetPlayerPos(0.0f, 0.0f);
    minimap->CalcMapMarginOffset();
    // Three points near the player and one far outside the view.
    g_vecTrail = {KVector3{0.0f, 0.0f, 0.0f}, KVector3{-80.0f, 40.0f, 0.0f}, KVector3{40.0f, -120.0f, 0.0f},
                  KVector3{-900.0f, 900.0f, 0.0f}};
    std::vector<KPoint> inside;
    minimap->m_vecFootPrint.Resize(0);
    for (const KVector3& p : g_vecTrail) minimap->m_vecFootPrint.PushBack(p);
    minimap->CollectFootPrintPositions(inside);
    ASSERT_EQ(inside.size(), 3u);
    // The player's own point: map (128, 128), the view's margin 37.5 each.
    EXPECT_EQ(inside[0].x, int32_t((128.0f - minimap->GetMarginX()) - 1.0f));
    EXPECT_EQ(inside[0].y, int32_t((128.0f - minimap->GetMarginY()) + 17.0f));
    const struct {
        int32_t footSwitch, flag;
        size_t drawn;
    } cases[] = {{0, 1, 0}, {1, 0, 0}, {1, 1, 3}};
    for (const auto& c : cases) {
        Switches().Set(FO_ENABLECHINAMAPFOOTPRINT, c.footSwitch);
        minimap->SetShowFootPrint(c.flag);
        EXPECT_EQ(DrawnFootPrints(minimap), c.drawn) << c.footSwitch << c.flag;
    }
    // Each drawn frame reads the trail again; a map load clears the flag.
    g_vecTrail.resize(1);
    EXPECT_EQ(DrawnFootPrints(minimap), 1u);
    minimap->UpdateMapData(nullptr, 2048, 2048);
    EXPECT_EQ(minimap->IsShowFootPrint(), 0);
    EXPECT_EQ(DrawnFootPrints(minimap), 0u);
}

// The test server's battleground messages through the bridge: the survival
// count-down (29/8 code 52) reaches the minimap, other results leave it;
// a grab point's count (29/4 kind 5) shows over the NPC, hidden when the
// flag says so; a player's grab is not the NPC's.
TEST_F(MinimapTest, TheWorldsBattleResultAndGrabCountReachTheMinimapAndTheNpc) {
    // A whole message of the test server as the bridge receives it: its
    // main type and sub command, the bytes after the 4-byte header.
    auto dispatch = [this](const std::vector<uint8_t>& message) {
        CMessageWriter payload;
        if (message.size() > 4) payload.WriteBytes(message.data() + 4, message.size() - 4);
        return Dispatch(message[2], message[3], payload);
    };
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    struct ResultCase {
        uint8_t code;
        uint16_t value;
        int32_t timer;
        double seconds;
    } const results[] = {
        {52, 125, 1, 125.0},  // counts down from 125 s
        {38, 9, 1, 125.0},    // leaving a battle: not built, the count-down stays
        {52, 0, 1, 0.0},      // a count-down of none
    };
    for (const ResultCase& c : results) {
        SCOPED_TRACE(int(c.code));
        dispatch(testserver::MapWorld::BattleResult(0x100, c.code, c.value));
        EXPECT_EQ(minimap->m_bSurviveTimer, c.timer);
        EXPECT_DOUBLE_EQ(minimap->m_dSurviveTime, c.seconds);
    }
    {
        // Cut short: a line, nothing changed.
        KLogCapture log;
        minimap->m_bSurviveTimer = 0;
        std::vector<uint8_t> cut = testserver::MapWorld::BattleResult(0x100, 52, 40);
        cut.resize(4 + 10);
        EXPECT_EQ(dispatch(cut), -1);
        EXPECT_EQ(minimap->m_bSurviveTimer, 0);
        EXPECT_TRUE(log.Contains(u"S2CBattleGroundResult"));
    }
    MinimapNpc npc;
    auto* plate = new CNPCHeadInfo(&npc);
    npc.SetHeadInfo(plate);
    plate->m_bKeyFlag = 1;
    Bridge().BindKActor(0x200, 0, &npc);
    struct GrabCase {
        uint64_t to;
        uint8_t kind;
        bool hidden;
        int32_t count;
        int32_t shown;
        const char16_t* number;
    } const grabs[] = {
        {0x200, 5, false, 7, 1, u"7"},
        {0x200, 3, false, 9, 1, u"7"},  // another kind: the number stays
        {0x200, 5, true, 9, 0, u"7"},   // hidden: the mark goes
        {0x200, 5, false, -2, 0, u"-2"},  // a count replaces the text only
        {0x100, 5, false, 4, 0, u"-2"},  // the player's grab: not the NPC's
        {0x999, 5, false, 5, 0, u"-2"},  // nobody: nothing
    };
    for (const GrabCase& c : grabs) {
        SCOPED_TRACE(c.count);
        dispatch(testserver::MapWorld::GrabResource(c.to, c.kind, c.hidden, c.count));
        // The number is the head info's key count; hiding takes the mark away.
        EXPECT_EQ(plate->m_bKeyFlag, c.shown);
        EXPECT_EQ(std::u16string(plate->m_strKeyCount.View()), c.number);
    }
    Bridge().UnBind(0x200, 0);
}

}  // namespace

namespace {

// 29/68 kind 2: the actor's place (whole units) is pinged on the minimap
// with a circle of kind 2 for three seconds; an actor not in the world
// pings nothing.
TEST_F(MinimapTest, ABattlegroundNoticeOfKindTwoPingsTheActorsPlace) {
    KOrvanMapDlg* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    KPlayerBase other;
    other.m_nObjectID = 0x200;
    other.m_Pos = KVector3{120.75f, 340.5f, 0.0f};
    Bridge().BindKActor(0x200, 0, &other);
    ValueScope<GameClientBridge*> bridge(KOrvansController::s_pBridge, &Bridge());
    auto notice = [](uint16_t kind, uint64_t actor) {
        std::vector<uint8_t> bytes(20, 0);
        bytes[10] = uint8_t(kind);
        bytes[11] = uint8_t(kind >> 8);
        for (int i = 0; i < 8; ++i) bytes[size_t(12 + i)] = uint8_t(actor >> (8 * i));
        return bytes;
    };
    std::vector<uint8_t> absent = notice(2, 0x300);
    CMessageReader none(absent.data(), absent.size());
    EXPECT_EQ(m_Player.S2CBattleGroundMessageNotify(none), 0);
    EXPECT_TRUE(minimap->GetCircleIcons().empty());
    std::vector<uint8_t> present = notice(2, 0x200);
    CMessageReader ping(present.data(), present.size());
    EXPECT_EQ(m_Player.S2CBattleGroundMessageNotify(ping), 0);
    ASSERT_EQ(minimap->GetCircleIcons().size(), 1u);
    Bridge().UnBind(0x200, 0);
}

// 29/68 kind 1: a board of the side's notice, its picture centred at the
// top and one line: the first side's text in its colour for camp mask 1,
// the second side's in the other colour for any other mask.
TEST_F(MinimapTest, ABattlegroundNoticeOfKindOneShowsTheSidesBoard) {
    ScratchGameTree tree("battleside");
    GameTextTables strings;
    strings.m_Files[GameTextTables::kBase] += "14295\tx\t0\t0\n14296\tx\t0\t0\n";
    strings.m_Files[GameTextTables::kHome] += "14295\tRed side\n14296\tBlue side\n";
    strings.Write(tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    auto* transitions = Singletons().Fresh<CTransitionManager>();
    ValueScope<int32_t> width(UI().Manager()->m_nScreenWidth, 1024);
    std::vector<uint8_t> bytes(20, 0);
    bytes[10] = 1;
    const struct {
        int32_t mask;
        const char16_t* text;
        KColor color;
    } sides[] = {{1, u"Red side", KColor(0xFF, 0xF2, 0x00, 0x00)},
                 {2, u"Blue side", KColor(0xFF, 0x2E, 0xE6, 0xFF)},
                 {0, u"Blue side", KColor(0xFF, 0x2E, 0xE6, 0xFF)}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.mask);
        m_Player.SetCampMask(side.mask);
        CMessageReader notice(bytes.data(), bytes.size());
        EXPECT_EQ(m_Player.S2CBattleGroundMessageNotify(notice), 0);
        ASSERT_EQ(transitions->m_vecTopLevel.Count(), 1);
        auto* board = dynamic_cast<KBoardTransition*>(transitions->m_vecTopLevel[0]);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->m_rcBoard.nX, (1024 - 256) / 2);
        EXPECT_EQ(board->m_rcBoard.nY, 100);
        EXPECT_EQ(board->m_rcBoard.nWidth, 256);
        EXPECT_EQ(board->m_rcBoard.nHeight, 128);
        EXPECT_FLOAT_EQ(board->m_fHoldTime, 2.0f);
        ASSERT_EQ(board->m_vecText.Count(), 1);
        EXPECT_EQ(std::u16string(board->m_vecText[0]->m_strText.View()), side.text);
        EXPECT_EQ(board->m_vecText[0]->m_oColor, side.color);
        EXPECT_EQ(board->m_vecText[0]->m_nY, 136);
        EXPECT_EQ(board->m_vecText[0]->m_nFontSize, 32);
        transitions->DestroyTransition(board);
    }
    m_Player.SetCampMask(0);
}

}  // namespace

// Each of the four picture buttons draws its own picture of a state: the
// plain name while normal, "P" pressed, "D" disabled, "L" hovered.
TEST_F(MinimapTest, ThePictureButtonsDrawTheirPictureOfEachState) {
    auto* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    const struct {
        KWindowBase* button;
        const char16_t* name;
    } buttons[] = {{minimap->m_pBtnLargeMap, u"NMINIMAP.MAPB020"},
                   {minimap->m_pBtnWorldMap, u"NMINIMAP.MAPB090"},
                   {minimap->m_pBtnZoomIn, u"NMINIMAP.MAPB040"},
                   {minimap->m_pBtnZoomOut, u"NMINIMAP.MAPB030"}};
    const struct {
        int32_t state;
        const char16_t* suffix;
    } states[] = {{0, u""}, {1, u"P"}, {2, u"D"}, {3, u"L"}};
    for (const auto& b : buttons) {
        auto* button = dynamic_cast<KButtonBase*>(b.button);
        ASSERT_NE(button, nullptr) << KBasicStringToUtf8(KBasicString(b.name));
        for (const auto& s : states) {
            const std::u16string wanted = std::u16string(b.name) + s.suffix;
            const SCutPicData* pic = button->GetPic(s.state);
            ASSERT_NE(pic, nullptr) << s.state;
            EXPECT_EQ(std::u16string(pic->m_strPicName.View()), wanted) << s.state;
        }
    }
    // Drawn: the zoom-out button of a restricted map at level 2 is disabled.
    SMapData arena;
    arena.m_eInstanceType = 1;
    arena.m_strMapName = u"Arena";
    minimap->UpdateMapData(&arena, 512, 512);
    ASSERT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBtnZoomOut), 2);
    m_Renderer.ClearCalls();
    minimap->m_pBtnZoomOut->RenderWindow(KPoint{0, 0}, 1);
    bool disabledDrawn = false;
    for (const auto& call : m_Renderer.Calls("DrawTileName"))
        disabledDrawn = disabledDrawn || call.text == u"NMINIMAP.MAPB030D";
    EXPECT_TRUE(disabledDrawn);
}
