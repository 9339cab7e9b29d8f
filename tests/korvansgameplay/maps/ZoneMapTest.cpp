// The zone map and the raid map: their transforms and scales by the level's
// size, the margins, the boss rule, the pre-loaded marks and their take-over
// by live actors, the removals that keep pre-loaded NPCs, the mission
// re-kinding, the one circle, the team members' marks with the border marks,
// the team-sign clicks on an injected clock, the show switches, folding and
// the flash marks of the raid map, and bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "RecordingSoundInterface.h"
#include "HudTestSupport.h"
#include "KLogCapture.h"
#include "LargeMapFrameTestSupport.h"
#include "MapWorld.h"
#include "ValueScope.h"
#include "EngineTestRenderer.h"
#include "WindowTestSupport.h"
#include "base/MapWindowHooks.h"
#include "base/MissionHooks.h"
#include "base/SysFunctionManager.h"
#include "audio/KAudioManager.h"
#include "audio/SystemSoundManager.h"
#include "base/ZoneMapHooks.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanRaidMapDlg.h"
#include "options/KInterfaceConfig.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "team/TeamManager.h"
#include "team/TeamSignManager.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KOrvansWindowManager.h"
#include "world/MapManager.h"
#include "world/PreLoadNPCManager.h"

namespace {

class ZonePlayer : public KPlayerBase {
public:
    ZonePlayer() {
        m_bDestroyed = 0;
        m_bPossessResource = 1;
        CreateUnfixDBData();
    }
    ~ZonePlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class ZoneNpc : public KNPCBase {
public:
    ZoneNpc() { m_bDestroyed = 0; }
    ~ZoneNpc() noexcept(false) override { m_bDestroyed = 1; }
};

// The world data the maps ask through their hooks, kept by the test.
struct SZoneWorld {
    std::map<int32_t, SZoneMapHooks::SNpcInfo> npcs;
    std::map<int32_t, SZoneMapHooks::SInteractiveInfo> interactives;
    std::vector<SZoneMapHooks::SPreLoadEntry> preload;
    std::vector<SZoneMapHooks::SWarpPoint> warps;
    std::vector<std::pair<float, float>> signs;
    std::vector<std::pair<int32_t, int32_t>> walks;
    std::vector<std::pair<int32_t, int32_t>> mapShow;
    std::map<int32_t, uint8_t> questState;  // NPC id -> 1 offers, 3 hands in
    std::vector<int32_t> followNpcs;
    int32_t inTeam = 1;
    int32_t optionDialog = 1;
};
SZoneWorld* g_pZone = nullptr;

class ZoneMapTest : public GameTestFixture {
protected:
    ZoneMapTest() : m_Saved(Save()) {
        g_pZone = &m_World;
        SZoneMapHooks::s_pfnNpcData = [](int32_t id, SZoneMapHooks::SNpcInfo& out) {
            auto it = g_pZone->npcs.find(id);
            if (it == g_pZone->npcs.end()) return -1;
            out = it->second;
            return 0;
        };
        SZoneMapHooks::s_pfnInteractiveData = [](int32_t id, SZoneMapHooks::SInteractiveInfo& out) {
            auto it = g_pZone->interactives.find(id);
            if (it == g_pZone->interactives.end()) return -1;
            out = it->second;
            return 0;
        };
        SZoneMapHooks::s_pfnIsPreLoadNPC = [](int32_t id) {
            return int(std::any_of(g_pZone->preload.begin(), g_pZone->preload.end(),
                                   [id](const SZoneMapHooks::SPreLoadEntry& e) { return e.nId == id; }));
        };
        SZoneMapHooks::s_pfnPreLoadList = [](std::vector<SZoneMapHooks::SPreLoadEntry>& out) { out = g_pZone->preload; };
        SZoneMapHooks::s_pfnWarpPoints = [](std::vector<SZoneMapHooks::SWarpPoint>& out) { out = g_pZone->warps; };
        SZoneMapHooks::s_pfnTeamMapNotify = [](float x, float y) {
            if (!g_pZone->inTeam) return -1;
            g_pZone->signs.push_back({x, y});
            return 0;
        };
        SZoneMapHooks::s_pfnWalkTo = [](int32_t x, int32_t y) {
            g_pZone->walks.push_back({x, y});
            return 1;
        };
        SZoneMapHooks::s_pfnOptionDialog = [] { return g_pZone->optionDialog; };
        SZoneMapHooks::s_pfnSetMapShow = [](int32_t kind, int32_t on) { g_pZone->mapShow.push_back({kind, on}); };
        SZoneMapHooks::s_pfnNpcAround = [](int32_t) { return 0; };
        SMissionHooks::s_pfnIsQuestStatus = [](int32_t npcId, uint8_t state) {
            auto it = g_pZone->questState.find(npcId);
            return it != g_pZone->questState.end() && it->second == state;
        };
        SMissionHooks::s_pfnHasFollowMissionOfNpc = [](uint16_t npcId) {
            return std::find(g_pZone->followNpcs.begin(), g_pZone->followNpcs.end(), int32_t(npcId)) !=
                   g_pZone->followNpcs.end();
        };
        m_pMaps = Singletons().Fresh<CMapManager>();
        m_pTeam = Singletons().Fresh<CTeamManager>();
        m_pConfig = Singletons().Fresh<KInterfaceConfig>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        SetUIStrings({{16222, u"dead"}, {7015, u"(done)"}, {7016, u"(new)"}, {9201, u" fallen"}, {9016, u"Fold"},
                      {9017, u"Unfold"}});
        m_Player.m_nObjectID = 0x100;  // both ids, as the spawn sets them
        m_Player.m_qwObjectId = 0x100;
        m_Player.m_bMainPlayer = 1;
        m_Player.m_nBranchNumber = 1;
        Bridge().BindKActor(0x100, 0, &m_Player);
        m_pHome = AddMap(10000, 16, u"Harbour");
        m_Player.m_pNowMapData = m_pHome;
    }
    ~ZoneMapTest() noexcept override {
        Bridge().UnBindAllKActor();
        Restore(m_Saved);
        g_pZone = nullptr;
    }

    struct SSaved {
        decltype(SZoneMapHooks::s_pfnNpcData) npc;
        decltype(SZoneMapHooks::s_pfnInteractiveData) interactive;
        decltype(SZoneMapHooks::s_pfnIsPreLoadNPC) isPre;
        decltype(SZoneMapHooks::s_pfnPreLoadList) preList;
        decltype(SZoneMapHooks::s_pfnWarpPoints) warps;
        decltype(SZoneMapHooks::s_pfnTeamMapNotify) sign;
        decltype(SZoneMapHooks::s_pfnWalkTo) walk;
        decltype(SZoneMapHooks::s_pfnOptionDialog) option;
        decltype(SZoneMapHooks::s_pfnSetMapShow) show;
        decltype(SZoneMapHooks::s_pfnNpcAround) around;
        decltype(SMissionHooks::s_pfnIsQuestStatus) quest;
        decltype(SMissionHooks::s_pfnHasFollowMissionOfNpc) follow;
    };
    static SSaved Save() {
        return {SZoneMapHooks::s_pfnNpcData,
                SZoneMapHooks::s_pfnInteractiveData,
                SZoneMapHooks::s_pfnIsPreLoadNPC,
                SZoneMapHooks::s_pfnPreLoadList,
                SZoneMapHooks::s_pfnWarpPoints,
                SZoneMapHooks::s_pfnTeamMapNotify,
                SZoneMapHooks::s_pfnWalkTo,
                SZoneMapHooks::s_pfnOptionDialog,
                SZoneMapHooks::s_pfnSetMapShow,
                SZoneMapHooks::s_pfnNpcAround,
                SMissionHooks::s_pfnIsQuestStatus,
                SMissionHooks::s_pfnHasFollowMissionOfNpc};
    }
    static void Restore(const SSaved& s) {
        SZoneMapHooks::s_pfnNpcData = s.npc;
        SZoneMapHooks::s_pfnInteractiveData = s.interactive;
        SZoneMapHooks::s_pfnIsPreLoadNPC = s.isPre;
        SZoneMapHooks::s_pfnPreLoadList = s.preList;
        SZoneMapHooks::s_pfnWarpPoints = s.warps;
        SZoneMapHooks::s_pfnTeamMapNotify = s.sign;
        SZoneMapHooks::s_pfnWalkTo = s.walk;
        SZoneMapHooks::s_pfnOptionDialog = s.option;
        SZoneMapHooks::s_pfnSetMapShow = s.show;
        SZoneMapHooks::s_pfnNpcAround = s.around;
        SMissionHooks::s_pfnIsQuestStatus = s.quest;
        SMissionHooks::s_pfnHasFollowMissionOfNpc = s.follow;
    }

    SMapData* AddMap(uint32_t mapId, int32_t type, const char16_t* name) {
        auto* map = new SMapData;
        map->m_dwMapID = mapId;
        map->m_eInstanceType = type;
        map->m_strMapName = name;
        map->m_strLargeMapPic = u"MAPPIC.LARGE0";
        map->m_bOnShelf = 1;
        m_pMaps->m_vecMapData.PushBack(map);
        return map;
    }
    // A zone map with its fourteen children (check boxes at 2 and 4, ids
    // 100 and 101), initialised again so that it binds them.
    KOrvanLargeMapDlg* MakeZoneMap() {
        auto* zone = dynamic_cast<KOrvanLargeMapDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanLargeMapDlg", 0, 0, 600, 600, 2, 0, 1));
        if (!zone) return nullptr;
        for (int32_t i = 0; i < 14; ++i) {
            KWindowBase* child = zone->AddClientWindow(i == 2 || i == 4 ? u"KCheckBox" : u"KButton", 0, 0, 20, 20, 0, 1);
            if (auto* box = dynamic_cast<KCheckBox*>(child)) box->m_wID = uint16_t(i == 2 ? 100 : 101);
        }
        zone->InitWindow();
        return zone;
    }
    KOrvanRaidMapDlg* MakeRaidMap() {
        auto* raid = dynamic_cast<KOrvanRaidMapDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanRaidMapDlg", 0, 0, 256, 284, 2, 0, 1));
        if (!raid) return nullptr;
        for (int32_t i = 0; i < 3; ++i) {
            KWindowBase* child = raid->AddClientWindow(u"KButton", i == 2 ? 0 : 200 + 24 * i, i == 2 ? 28 : 2,
                                                       i == 2 ? 256 : 20, i == 2 ? 256 : 20, 0, 1);
            if (i == 1 && child) child->ShowWindow(1, 0);  // the expand button starts hidden
        }
        raid->InitWindow();
        return raid;
    }
    SZoneMapHooks::SNpcInfo Npc(const char16_t* name, int32_t kind = 16, int32_t boss = 0,
                                const char16_t* picture = u"NPCPIC.A") {
        SZoneMapHooks::SNpcInfo npc;
        npc.strName = name;
        npc.strMapPicture = picture;
        npc.nIconType = kind;
        npc.nBossValue = boss;
        return npc;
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

    SSaved m_Saved;
    SZoneWorld m_World;
    CMapManager* m_pMaps = nullptr;
    CTeamManager* m_pTeam = nullptr;
    KInterfaceConfig* m_pConfig = nullptr;
    SMapData* m_pHome = nullptr;
    ZonePlayer m_Player;
    MainPlayerScope m_Scope{&m_Player};
    HudTestRenderer m_Renderer;
};

std::u16string Str(const KBasicString& s) { return std::u16string(s.View()); }

TEST_F(ZoneMapTest, RatesSpansAndTransformsBothWaysBySize) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    const struct {
        int32_t size;
        float rate;
        int32_t span;
    } cases[] = {{4096, 1.0f, 512}, {2048, 2.0f, 256}, {1024, 4.0f, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        zone->UpdateMapData(m_pHome, c.size, c.size);
        EXPECT_FLOAT_EQ(zone->GetZoomRate(), c.rate);
        EXPECT_EQ(zone->GetViewSpan(), c.span);
        for (auto [px, py] : {std::pair{0.0f, 0.0f}, std::pair{float(c.size) / 2 - 1, -float(c.size) / 2 + 1}}) {
            zone->SetPlayerPos(px, py);
            zone->CalcMapMarginOffset();
            EXPECT_FLOAT_EQ(zone->GetMarginX(), 0.0f);
            EXPECT_FLOAT_EQ(zone->GetMarginY(), 0.0f);
        }
        // A world point, its map pixel and its window point, and back.
        KPoint m, w, m2, back;
        zone->TransWorldPosToMapPos(-400, 800, m);
        EXPECT_EQ(m.x, (800 + c.size / 2) / 8);
        EXPECT_EQ(m.y, (c.size / 2 + 400) / 8);
        zone->TransMapPosToWindowPos(m.x, m.y, w, 0, 0);
        EXPECT_EQ(w.x, int32_t(float(m.x) * c.rate) + 44);
        zone->TransWindowPosToMapPos(w.x, w.y, m2, 0, 0);
        EXPECT_EQ(m2.x, m.x);
        EXPECT_EQ(m2.y, m.y);
        zone->TransMapPosToWorldPos(m.x, m.y, back);
        EXPECT_EQ(back.x, -400);
        EXPECT_EQ(back.y, 800);
        // A picture's size moves its top-left by its half.
        KPoint sized;
        zone->TransMapPosToWindowPos(m.x, m.y, sized, 16, 10);
        EXPECT_EQ(sized.x, w.x - 8);
        EXPECT_EQ(sized.y, w.y - 5);
    }
}

TEST_F(ZoneMapTest, MapsOfOtherSizesKeepTheirMarksOnThePicture) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    for (int32_t size : {3000, 1500, 5000}) {
        SCOPED_TRACE(size);
        zone->UpdateMapData(m_pHome, size, size);
        for (auto [px, py] : {std::pair{0.0f, 0.0f}, std::pair{-float(size) / 2, float(size) / 2}}) {
            zone->SetPlayerPos(px, py);
            zone->CalcMapMarginOffset();
            EXPECT_FLOAT_EQ(zone->GetMarginX(), 0.0f);
            EXPECT_FLOAT_EQ(zone->GetMarginY(), 0.0f);
        }
        // The map's far corner lands on the area's far edge.
        KPoint m, w;
        zone->TransWorldPosToMapPos(-size / 2, size / 2, m);
        zone->TransMapPosToWindowPos(m.x, m.y, w, 0, 0);
        EXPECT_NEAR(w.x, 556, 2);
        EXPECT_NEAR(w.y, 556, 2);
    }
}

TEST_F(ZoneMapTest, ALevelWithoutASizeKeepsTheRateAndLeavesTheMapEmpty) {
    auto* zone = MakeZoneMap();
    auto* raid = MakeRaidMap();
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(raid, nullptr);
    zone->UpdateMapData(m_pHome, 2048, 2048);
    raid->UpdateMapData(m_pHome, 2048, 2048);
    KLogCapture log;
    for (auto [w, h] : {std::pair{0, 0}, std::pair{-64, 2048}, std::pair{2048, 0}}) {
        zone->UpdateMapData(m_pHome, w, h);
        raid->UpdateMapData(m_pHome, w, h);
        EXPECT_FLOAT_EQ(zone->GetZoomRate(), 2.0f);
        EXPECT_EQ(zone->IsMapUsable(), 0);
        EXPECT_FLOAT_EQ(raid->GetPixelScale(), 1.0f);
        zone->SetPlayerPos(10.0f, 10.0f);
        zone->CalcMapMarginOffset();
        EXPECT_TRUE(std::isfinite(zone->GetMarginX()));
    }
    EXPECT_TRUE(log.Contains(u"cannot be shown"));
    zone->ChangeZoomRate(0.0f);
    zone->ChangeZoomRate(-1.0f);
    EXPECT_FLOAT_EQ(zone->GetZoomRate(), 2.0f);
}

TEST_F(ZoneMapTest, RaidScaleByHeightAndItsTransforms) {
    auto* raid = MakeRaidMap();
    ASSERT_NE(raid, nullptr);
    const struct {
        int32_t w, h;
        float scale;
    } cases[] = {{2048, 2048, 1.0f}, {4096, 4096, 0.5f}, {1024, 1024, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        raid->UpdateMapData(m_pHome, c.w, c.h);
        EXPECT_FLOAT_EQ(raid->GetPixelScale(), c.scale);
        // The map's far corner: 256 pixels down from the frame's top.
        KPoint m, w;
        raid->TransWorldPosToMapPos(-c.w / 2, c.h / 2, m);
        raid->TransMapPosToWindowPos(m.x, m.y, w, 0, 0);
        EXPECT_EQ(w.y, 256 + raid->FrameY());
        EXPECT_EQ(w.x, 256 * c.w / c.h);
        KPoint m2, back;
        raid->TransWindowPosToMapPos(w.x, w.y, m2);
        EXPECT_EQ(m2.x, m.x);
        EXPECT_EQ(m2.y, m.y);
        raid->TransMapPosToWorldPos(m.x, m.y, back);
        EXPECT_EQ(back.x, -c.w / 2);
        EXPECT_EQ(back.y, c.h / 2);
    }
}

TEST_F(ZoneMapTest, TheBossRule) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    const struct {
        int32_t on, type, boss, shown;
    } cases[] = {{1, 0, 3, 1}, {1, 4, 4, 1}, {1, 0, 2, 0}, {1, 2, 4, 0}, {0, 0, 4, 0}, {1, 16, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << " " << c.type << " " << c.boss);
        Switches().Set(FO_ENABLEINSTANCELARGEMAP, c.on);
        m_pHome->m_eInstanceType = c.type;
        m_World.npcs[500] = Npc(u"Ogre", 1, c.boss);
        EXPECT_EQ(zone->ShowBoss(500), c.shown);
        EXPECT_EQ(zone->ShowBoss(501), 0);  // no record
    }
    // With monster marks off a boss is still added, in its boss size; in
    // an instance of type 2 it is not.
    m_pHome->m_eInstanceType = 0;
    Switches().Set(FO_ENABLEINSTANCELARGEMAP, 1);
    m_World.npcs[500] = Npc(u"Ogre", 1, 4);
    zone->UpdateMapData(m_pHome, 2048, 2048);
    zone->ClearShowMode(1);
    zone->AddPawnIcon(0x900, 0, 100.0f, 100.0f, KBasicString(u"Ogre"), 1, 500);
    ASSERT_NE(zone->FindPawnIcon(0x900), nullptr);
    EXPECT_EQ(zone->FindPawnIcon(0x900)->Size.x, 36);
    EXPECT_EQ(Str(zone->FindPawnIcon(0x900)->strBackPicName), u"MINIMAP.BOSS1CN");
    zone->AddPawnIcon(0x901, 0, 100.0f, 100.0f, KBasicString(u"Wolf"), 1, 502);
    EXPECT_EQ(zone->FindPawnIcon(0x901), nullptr);
    m_pHome->m_eInstanceType = 2;
    zone->AddPawnIcon(0x902, 0, 100.0f, 100.0f, KBasicString(u"Ogre"), 1, 500);
    EXPECT_EQ(zone->FindPawnIcon(0x902), nullptr);
}

// A border mark (kind 64) is drawn at its window place clamped into the
// map area, turned by the player arrow's yaw.
TEST_F(ZoneMapTest, BorderMarksAreDrawnClampedAndTurned) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    m_pHome->m_eInstanceType = 2;
    zone->ShowWindow(1, 0);
    zone->ShowWindow(18, 0);
    zone->UpdateMapData(m_pHome, 2048, 2048);
    ASSERT_FALSE(zone->IsHidden());
    zone->SetShowMode(64);
    zone->AddPawnIcon(0x901, 0, -100000.0f, -100000.0f, KBasicString(u"Far"), 64, -1);
    const SPAWNICON2* far = zone->FindPawnIcon(0x901);
    ASSERT_NE(far, nullptr);
    ASSERT_FALSE(far->strBackPicName.IsEmpty());
    zone->m_nPlayerArrowYaw = 4096;
    m_Renderer.ClearCalls();
    zone->RenderWindow(KPoint{0, 0}, 0);
    const KPoint at = zone->GetWindowPos();
    size_t borders = 0;
    for (const auto& call : m_Renderer.Calls("DrawTileName")) {
        if (call.text != std::u16string(far->strBackPicName.View())) continue;
        ++borders;
        const int32_t x = int32_t(call.args[2]) - at.x, y = int32_t(call.args[3]) - at.y;
        EXPECT_TRUE(x == KOrvanLargeMapDlg::kAreaMin || x == KOrvanLargeMapDlg::kAreaMax) << x;
        EXPECT_TRUE(y == KOrvanLargeMapDlg::kAreaMin || y == KOrvanLargeMapDlg::kAreaMax) << y;
        EXPECT_EQ(call.args[8], 4096.0) << "turned by the arrow's yaw";
    }
    EXPECT_EQ(borders, 1u);
}

// An NPC's mark size by kind: a boss the large map shows is larger and
// needs its record; kinds 16 and 2048 need the record; others fail.
TEST_F(ZoneMapTest, TheNpcMarkSizeFollowsKindBossAndRecord) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    m_pHome->m_eInstanceType = 0;
    Switches().Set(FO_ENABLEINSTANCELARGEMAP, 1);
    m_World.npcs[500] = Npc(u"Ogre", 1, 4);
    m_World.npcs[510] = Npc(u"Wolf", 1, 0);
    m_World.npcs[10] = Npc(u"Guide");
    const struct {
        int32_t kind, npc, result, width, height;
    } cases[] = {
        {1, 500, 0, 36, 32},     {1, 510, 0, 13, 13},     {1, 999, 0, 13, 13},     {16, 10, 0, 13, 13},
        {2048, 10, 0, 13, 13},   {16, 999, -1, -1, -1},   {4096, 999, 0, 11, 12},  {32768, 10, 0, 11, 12},
        {2, 10, -1, -1, -1},     {1024, 10, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " npc " << c.npc);
        int32_t width = -1, height = -1;
        EXPECT_EQ(CMapManager::GetNPCPawnMarkSize(c.kind, width, height, c.npc), c.result);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(ZoneMapTest, PreLoadedMarksAreTakenOverByIdAndByPlaceAndStayWhenTheNpcLeaves) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    zone->UpdateMapData(m_pHome, 2048, 2048);
    m_World.npcs[10] = Npc(u"Guide");
    m_World.npcs[20] = Npc(u"Guard");
    m_World.npcs[30] = Npc(u"Hidden", 16, 0, u"NONE");
    // NPC 10 once; NPC 20 twice with activity type 3, 80 world units (10
    // map pixels) apart; NPC 30 names "NONE".
    m_World.preload = {{10, 100.0f, 200.0f, 0, 0}, {20, 0.0f, 0.0f, 0, 3}, {20, 0.0f, 80.0f, 0, 3},
                       {30, 50.0f, 50.0f, 0, 0}};
    zone->PreLoadNPCPawnIcon();
    ASSERT_EQ(zone->GetPawnIcons().size(), 3u);
    for (const auto& icon : zone->GetPawnIcons()) {
        EXPECT_EQ(icon->UID, 0u);
        EXPECT_EQ(Str(icon->strBackPicName), u"NPCPIC.A");  // from the NPC record: no actor in sight
    }
    // Take-over by id: anywhere on the map.
    EXPECT_EQ(zone->AddPawnIcon(0x710, 0, -300.0f, 400.0f, KBasicString(u"Guide"), 16, 10), 0);
    ASSERT_EQ(zone->GetPawnIcons().size(), 3u);
    EXPECT_EQ(zone->GetPawnIcons()[0]->UID, 0x710u);
    // Take-over by place: within one map pixel of the second NPC 20.
    zone->AddPawnIcon(0x720, 0, 0.0f, 86.0f, KBasicString(u"Guard"), 16, 20);
    ASSERT_EQ(zone->GetPawnIcons().size(), 3u);
    EXPECT_EQ(zone->GetPawnIcons()[1]->UID, 0u);
    EXPECT_EQ(zone->GetPawnIcons()[2]->UID, 0x720u);
    // 5 map pixels from each: a mark of its own.
    zone->AddPawnIcon(0x721, 0, 0.0f, 40.0f, KBasicString(u"Guard"), 16, 20);
    EXPECT_EQ(zone->GetPawnIcons().size(), 4u);
    // Leaving sight: the pre-loaded NPCs' marks stay where last seen.
    EXPECT_EQ(zone->DelPawnIcon(uint64_t(0x710)), 0);
    EXPECT_EQ(zone->DelPawnIcon(uint64_t(0x720)), 0);
    EXPECT_EQ(zone->GetPawnIcons().size(), 4u);
    // A player's mark goes.
    zone->AddPawnIcon(0x730, 0, 0.0f, 0.0f, KBasicString(u"Mate"), 4, -1);
    EXPECT_EQ(zone->DelPawnIcon(uint64_t(0x730)), 1);
    EXPECT_EQ(zone->FindPawnIcon(0x730), nullptr);
    // By NPC id: the first mark of a pre-loaded NPC.
    EXPECT_EQ(zone->DelPawnIconByNPCID(99), 0);
    EXPECT_EQ(zone->DelPawnIconByNPCID(20), 1);
    EXPECT_EQ(zone->GetPawnIcons().size(), 3u);
}

// Pre-loaded NPCs of activity type 3 are told apart by place: a spawn
// takes one over only within one map pixel of it on both axes.
TEST_F(ZoneMapTest, APlacedNpcIsTakenOverWithinOneMapPixelOnly) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    m_World.npcs[20] = Npc(u"Guard");
    const struct {
        float dx, dy;  // world units from the mark (8 to a map pixel)
        bool takenOver;
    } cases[] = {{0.0f, 0.0f, true}, {8.0f, 0.0f, true}, {0.0f, -8.0f, true}, {8.0f, 8.0f, true},
                 {16.0f, 0.0f, false}, {0.0f, 16.0f, false}, {-16.0f, 8.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        zone->UpdateMapData(m_pHome, 2048, 2048);
        m_World.preload = {{20, 400.0f, 400.0f, 0, 3}};
        zone->PreLoadNPCPawnIcon();
        ASSERT_EQ(zone->GetPawnIcons().size(), 1u);
        zone->AddPawnIcon(0x720, 0, 400.0f + c.dx, 400.0f + c.dy, KBasicString(u"Guard"), 16, 20);
        EXPECT_EQ(zone->GetPawnIcons().size(), c.takenOver ? 1u : 2u);
        EXPECT_EQ(zone->GetPawnIcons()[0]->UID, c.takenOver ? 0x720u : 0u);
    }
}

TEST_F(ZoneMapTest, InstanceMapsGetWarpMarksButNoPreLoadedNpcs) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    m_World.npcs[10] = Npc(u"Guide");
    m_World.preload = {{10, 100.0f, 200.0f, 0, 0}};
    SZoneMapHooks::SWarpPoint warp;
    warp.dwPointId = 3;
    warp.bEnabled = warp.bShownForPlayer = warp.bHasAttr = 1;
    warp.nAttrKind = 1;
    warp.fX = -40.0f;
    warp.fY = -240.0f;
    warp.strAttrName = u"Ferry";
    SZoneMapHooks::SWarpPoint hidden = warp;
    hidden.nAttrKind = 0;
    SZoneMapHooks::SWarpPoint off = warp;
    off.bEnabled = 0;
    m_World.warps = {warp, hidden, off};
    const struct {
        int32_t type;
        size_t npcs;
    } cases[] = {{16, 1}, {0, 1}, {4, 1}, {1, 0}, {11, 0}, {12, 0}, {15, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        m_pHome->m_eInstanceType = c.type;
        zone->UpdateMapData(m_pHome, 2048, 2048);
        zone->PreLoadNPCPawnIcon();
        zone->PreLoadWarpIcon();
        size_t npcs = 0, warps = 0;
        for (const auto& icon : zone->GetPawnIcons()) {
            if (icon->eIconType == 1024) {
                ++warps;
                EXPECT_EQ(icon->Size.x, 33);
                EXPECT_EQ(icon->Size.y, 24);
                EXPECT_EQ(Str(icon->strName), u"Ferry");
                EXPECT_EQ(icon->NpcID, -1);
            } else {
                ++npcs;
            }
        }
        EXPECT_EQ(npcs, c.npcs);
        EXPECT_EQ(warps, 1u);
    }
    // While debug messages are on the warp's label also names the point.
    m_pHome->m_eInstanceType = 16;
    m_World.warps[0].strName = u"W03";
    m_World.warps[0].strComment = u"pier";
    DebugLevel().Show(true);
    zone->UpdateMapData(m_pHome, 2048, 2048);
    zone->PreLoadWarpIcon();
    DebugLevel().Show(false);
    const SPAWNICON2* labelled = nullptr;
    for (const auto& icon : zone->GetPawnIcons())
        if (icon->eIconType == 1024) labelled = icon.get();
    ASSERT_NE(labelled, nullptr);
    EXPECT_EQ(Str(labelled->strName), u"Ferry (DEBUG)W03pier");
}

TEST_F(ZoneMapTest, BadPreLoadEntriesStopThePreLoadWithALogLine) {
    auto* zone = MakeZoneMap();
    auto* raid = MakeRaidMap();
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(raid, nullptr);
    m_World.npcs[10] = Npc(u"Guide");
    SZoneMapHooks::SInteractiveInfo flag;
    flag.strName = u"Flag";
    flag.nGameType = 3;
    flag.nInfluence = 1;
    m_World.interactives[5] = flag;
    flag.nGameType = 7;
    flag.nInfluence = 3;
    m_World.interactives[6] = flag;
    const struct {
        SZoneMapHooks::SPreLoadEntry bad;
        const char16_t* line;
        size_t zoneMarks;  // the good entry before the bad one
    } cases[] = {
        {{77, 0.0f, 0.0f, 0, 0}, u"eMOBCT_Npc", 1},         // an NPC id without a record
        {{78, 0.0f, 0.0f, 1, 0}, u"eMOBCT_Interactive", 1}, // an interactive id without a record
        {{6, 0.0f, 0.0f, 1, 0}, u"EINTERACTIVEGAMETYPE", 1}, // game type 7
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
        m_World.preload = {{10, 0.0f, 0.0f, 0, 0}, c.bad, {5, 10.0f, 10.0f, 1, 0}};
        KLogCapture log;
        zone->UpdateMapData(m_pHome, 2048, 2048);
        zone->PreLoadNPCPawnIcon();
        EXPECT_EQ(zone->GetPawnIcons().size(), c.zoneMarks);  // nothing after the bad entry
        EXPECT_TRUE(log.Contains(c.line));
        raid->UpdateMapData(m_pHome, 2048, 2048);
        raid->PreLoadNPCIcon();  // the raid map stops too, without a fatal report
        EXPECT_EQ(raid->GetFlashIcons().size(), 0u);
    }
    // Influence 3 on the raid map stops its pre-load.
    m_World.interactives[6].nGameType = 3;
    m_World.preload = {{6, 0.0f, 0.0f, 1, 0}, {5, 10.0f, 10.0f, 1, 0}};
    KLogCapture log;
    raid->UpdateMapData(m_pHome, 2048, 2048);
    raid->PreLoadNPCIcon();
    EXPECT_EQ(raid->GetFlashIcons().size(), 0u);
    EXPECT_TRUE(log.Contains(u"byInfluenceFlag"));
}

TEST_F(ZoneMapTest, MissionMarksTurnBetweenOfferAndPlainAndTheWalkNeverRunsOffTheList) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    zone->UpdateMapData(m_pHome, 2048, 2048);
    m_World.npcs[10] = Npc(u"Elder");
    m_World.npcs[11] = Npc(u"Smith");
    m_World.preload = {{10, 0.0f, 0.0f, 0, 0}, {11, 16.0f, 16.0f, 0, 0}};
    zone->PreLoadNPCPawnIcon();
    ASSERT_EQ(zone->GetPawnIcons().size(), 2u);
    const struct {
        uint8_t state;
        int32_t kind;
        const char16_t* name;
    } steps[] = {{1, 128, u"Elder(new)"}, {3, 256, u"Elder(done)"}, {0, 16, u"Elder"}, {0, 16, u"Elder"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.kind);
        if (s.state) m_World.questState[10] = s.state;
        else m_World.questState.erase(10);
        zone->UpdateMissionState();
        EXPECT_EQ(zone->GetPawnIcons()[0]->eIconType, s.kind);
        EXPECT_EQ(Str(zone->GetPawnIcons()[0]->strName), s.name);
        EXPECT_EQ(zone->GetPawnIcons()[1]->eIconType, 16);
    }
    // A follow-mission NPC not around, the player at its pre-load place:
    // its mark goes; the next mark is still looked at in the same pass.
    m_World.followNpcs = {10};
    m_World.questState[11] = 1;
    m_Player.m_Pos = KVector3(0.0f, 0.0f, 0.0f);
    PreLoadNPCManager* preload = Singletons().Fresh<PreLoadNPCManager>();
    auto* entry = new SPreLoadNPCData;
    entry->nNpcID = 10;
    preload->m_vecPreLoadNPC.PushBack(entry);
    zone->UpdateMissionState();
    ASSERT_EQ(zone->GetPawnIcons().size(), 1u);
    EXPECT_EQ(zone->GetPawnIcons()[0]->NpcID, 11);
    EXPECT_EQ(zone->GetPawnIcons()[0]->eIconType, 128);
    // An activity type above 3 ends the pass with a line.
    zone->UpdateMapData(m_pHome, 2048, 2048);
    m_World.preload = {{11, 0.0f, 0.0f, 0, 4}};
    zone->PreLoadNPCPawnIcon();
    m_World.questState.clear();
    KLogCapture log;
    zone->UpdateMissionState();
    EXPECT_TRUE(log.Contains(u"byActiveType"));
}

// A follow-mission NPC that is not around loses its pre-loaded mark when
// the player comes within 500 world units of its pre-load place, or within
// sqrt(31250) map pixels of its mark; either alone is enough.
TEST_F(ZoneMapTest, AFollowNpcsMarkGoesNearItsPlaceOrNearItsMark) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    m_World.npcs[10] = Npc(u"Elder");
    m_World.followNpcs = {10};
    const struct {
        const char* what;
        float markX, markY;    // where the mark was laid (world)
        float placeX, placeY;  // the pre-load place
        bool removed;
    } cases[] = {
        {"at its place and its mark", 0.0f, 0.0f, 0.0f, 0.0f, true},
        {"at its mark, far from its place", 0.0f, 0.0f, 1500.0f, 1500.0f, true},
        {"at its place, 125 map pixels from its mark on each axis", 1000.0f, 1000.0f, 0.0f, 0.0f, true},
        {"near neither", 1000.0f, 1000.0f, 1500.0f, 1500.0f, false},
    };
    m_Player.m_Pos = KVector3(0.0f, 0.0f, 0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zone->UpdateMapData(m_pHome, 2048, 2048);
        m_World.preload = {{10, c.markX, c.markY, 0, 0}};
        zone->PreLoadNPCPawnIcon();
        ASSERT_EQ(zone->GetPawnIcons().size(), 1u);
        PreLoadNPCManager* preload = Singletons().Fresh<PreLoadNPCManager>();
        auto* entry = new SPreLoadNPCData;
        entry->nNpcID = 10;
        entry->fPos[0] = c.placeX;
        entry->fPos[1] = c.placeY;
        preload->m_vecPreLoadNPC.PushBack(entry);
        zone->UpdateMissionState();
        EXPECT_EQ(zone->GetPawnIcons().empty(), c.removed);
    }
}

// Actors in sight: a function NPC's mark follows the actor and takes the
// mission kinds with the actor's name; an NPC in sight that is not a
// function NPC keeps its mark as it is (even with a mission to offer); an
// NPC whose data has kind 63 gets no mark at all.
TEST_F(ZoneMapTest, ActorsInSightFollowTheirMarksAndKind63NpcsGetNone) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    zone->UpdateMapData(m_pHome, 2048, 2048);
    static std::map<uint64_t, SMapWindowHooks::SActor> actors;
    actors.clear();
    ValueScope<decltype(SMapWindowHooks::s_pfnFindActor)> find(
        SMapWindowHooks::s_pfnFindActor, [](uint64_t uid, SMapWindowHooks::SActor& out) {
            auto it = actors.find(uid);
            if (it == actors.end()) return 0;
            out = it->second;
            return 1;
        });
    // An NPC pawn with its NPC data: the kind, function flag, id and name.
    auto npc = [](int32_t kind, int32_t function, int32_t id, const char16_t* name) {
        SMapWindowHooks::SActor actor;
        actor.bNPC = actor.bHasNPCData = 1;
        actor.nNPCKind = kind;
        actor.bFunctionNPC = function;
        actor.nNPCID = id;
        actor.strName = name;
        return actor;
    };
    const SMapWindowHooks::SActor smith = npc(1, 1, 40, u"Smith");
    const SMapWindowHooks::SActor hidden = npc(63, 1, 41, u"Hidden");
    const SMapWindowHooks::SActor guard = npc(1, 0, 42, u"Guard");
    actors = {{0x801, smith}, {0x802, hidden}, {0x803, guard}};
    m_World.npcs[42] = Npc(u"Guard");
    zone->AddPawnIcon(0x801, 0, 0.0f, 0.0f, KBasicString(u"Smith"), 16, 40);
    zone->AddPawnIcon(0x802, 0, 0.0f, 0.0f, KBasicString(u"Hidden"), 16, 41);
    zone->AddPawnIcon(0x803, 0, 0.0f, 0.0f, KBasicString(u"Guard"), 16, 42);
    EXPECT_EQ(zone->FindPawnIcon(0x802), nullptr);
    ASSERT_NE(zone->FindPawnIcon(0x801), nullptr);
    ASSERT_NE(zone->FindPawnIcon(0x803), nullptr);
    m_World.questState[40] = 1;
    m_World.questState[42] = 1;
    actors[0x801].fX = 800.0f;
    zone->UpdateMissionState();
    KPoint moved;
    zone->TransWorldPosToMapPos(800, 0, moved);
    const SPAWNICON2* mark = zone->FindPawnIcon(0x801);
    EXPECT_EQ(mark->eIconType, 128);
    EXPECT_EQ(Str(mark->strName), u"Smith(new)");
    EXPECT_EQ(int32_t(mark->oPosition.x), moved.x);
    EXPECT_EQ(int32_t(mark->oPosition.y), moved.y);
    EXPECT_EQ(zone->FindPawnIcon(0x803)->eIconType, 16);
    EXPECT_EQ(Str(zone->FindPawnIcon(0x803)->strName), u"Guard");
    // The mission taken: back to the plain kind and name.
    m_World.questState.erase(40);
    zone->UpdateMissionState();
    EXPECT_EQ(zone->FindPawnIcon(0x801)->eIconType, 16);
    EXPECT_EQ(Str(zone->FindPawnIcon(0x801)->strName), u"Smith");
}

// A kind-63 NPC coming into sight on an empty zone map adds nothing, and
// nothing added answers 0 (not the failed picture look-up's -1).
TEST_F(ZoneMapTest, AKind63NpcOnAnEmptyMapAddsNothingAndAnswersZero) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    zone->UpdateMapData(m_pHome, 2048, 2048);
    ValueScope<decltype(SMapWindowHooks::s_pfnFindActor)> find(
        SMapWindowHooks::s_pfnFindActor, [](uint64_t uid, SMapWindowHooks::SActor& out) {
            if (uid != 0x802) return 0;
            out.bNPC = out.bHasNPCData = 1;
            out.nNPCKind = 63;
            out.nNPCID = 41;
            return 1;
        });
    EXPECT_EQ(zone->AddPawnIcon(0x802, 0, 0.0f, 0.0f, KBasicString(u"Hidden"), 16, 41), 0);
    EXPECT_TRUE(zone->GetPawnIcons().empty());
}

TEST_F(ZoneMapTest, OneCircleAtATime) {
    auto* zone = MakeZoneMap();
    auto* raid = MakeRaidMap();
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(raid, nullptr);
    zone->UpdateMapData(m_pHome, 2048, 2048);
    raid->UpdateMapData(m_pHome, 2048, 2048);
    zone->AddCircleIcon(0, 0, 0.0f, 0.0f, 4, 10.0f);
    zone->TickCircles(2.0);
    zone->AddCircleIcon(0, 0, 80.0f, 80.0f, 4, 10.0f);
    ASSERT_EQ(zone->GetCircleIcons().size(), 1u);
    EXPECT_FLOAT_EQ(zone->GetCircleIcons()[0].fMapX, 138.0f);  // (80 + 1024) / 8
    EXPECT_EQ(zone->GetCircleIcons()[0].bActive, 1);
    // The raid map keeps them all until they end.
    raid->AddCircleIcon(0, 0, 0.0f, 0.0f, 4, 10.0f);
    raid->AddCircleIcon(0, 0, 80.0f, 80.0f, 1, 10.0f);
    EXPECT_EQ(raid->GetCircleIcons().size(), 2u);
}

class ZoneMapTeamTest : public ZoneMapTest {
protected:
    ZoneMapTeamTest() {
        m_pField = AddMap(10010, 16, u"Field");
        m_pFar = AddMap(30000, 16, u"Desert");
        auto* coast = new SWorldMapL1Data;
        coast->m_nID = 1;
        const int32_t coastRect[4] = {0, 0, 400, 400};
        std::copy(coastRect, coastRect + 4, coast->m_nValue);
        m_pMaps->m_vecWorldMap.PushBack(coast);
        auto entry = [](SWorldMapL1Data* region, int32_t id, int32_t scene, SMapData* map, int32_t l, int32_t t,
                        int32_t r, int32_t b) {
            auto* e = new SWorldMapL2Data;
            e->m_nID = id;
            e->m_nSceneID = scene;
            e->m_pMapData = map;
            const int32_t v[4] = {l, t, r, b};
            std::copy(v, v + 4, e->m_nValue);
            region->m_vecEntry.PushBack(e);
        };
        entry(coast, 101, 1, m_pHome, 100, 100, 200, 200);
        auto* south = new SWorldMapL1Data;
        south->m_nID = 2;
        const int32_t southRect[4] = {0, 600, 400, 1000};
        std::copy(southRect, southRect + 4, south->m_nValue);
        m_pMaps->m_vecWorldMap.PushBack(south);
        entry(south, 201, 3, m_pFar, 100, 700, 200, 800);
        m_pZone = MakeZoneMap();
        m_pZone->UpdateMapData(m_pHome, 2048, 2048);
    }
    SMapData* m_pField = nullptr;
    SMapData* m_pFar = nullptr;
    KOrvanLargeMapDlg* m_pZone = nullptr;
};

TEST_F(ZoneMapTeamTest, MembersOnThisMapOnOtherMapsOnOtherBranchesAndDead) {
    ASSERT_NE(m_pZone, nullptr);
    AddMember(0x500, u"Lead", 1, 128, 1024.0f, 1024.0f, 10000);  // the first record, at the centre
    AddMember(0x501, u"Mate", 1, 128, 1024.0f, 1104.0f, 10000);
    AddMember(0x502, u"Other", 2, 128, 1024.0f, 1024.0f, 10000);  // another branch
    AddMember(0x503, u"Away", 1, 128, 0.0f, 0.0f, 30000);         // the southern region
    AddMember(0x504, u"Gone", 1, 129, 0.0f, 0.0f, 30000);         // dead there
    m_pZone->UpdateTeamState();
    m_pZone->UpdateTeamState();
    ASSERT_NE(m_pZone->FindPawnIcon(0x500), nullptr);
    EXPECT_EQ(m_pZone->FindPawnIcon(0x500)->eIconType, 65536);
    EXPECT_FLOAT_EQ(m_pZone->FindPawnIcon(0x500)->oPosition.x, 128.0f);
    ASSERT_NE(m_pZone->FindPawnIcon(0x501), nullptr);
    EXPECT_EQ(m_pZone->FindPawnIcon(0x501)->eIconType, 4);
    EXPECT_FLOAT_EQ(m_pZone->FindPawnIcon(0x501)->oPosition.x, 138.0f);
    EXPECT_EQ(m_pZone->FindPawnIcon(0x502), nullptr);
    // Border marks toward the southern region (straight down): the window
    // point (300, 665) clamped to (300, 556); the dead one's (284, 649)
    // clamped to (284, 556). Back to map pixels with a 16 x 16 picture.
    const SPAWNICON2* away = m_pZone->FindPawnIcon(0x503);
    const SPAWNICON2* gone = m_pZone->FindPawnIcon(0x504);
    ASSERT_NE(away, nullptr);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(away->eIconType, 64);
    EXPECT_EQ(gone->eIconType, 64);
    KPoint a, g;
    m_pZone->TransWindowPosToMapPos(300, 556, a, 16, 16);
    m_pZone->TransWindowPosToMapPos(284, 556, g, 16, 16);
    EXPECT_NEAR(away->oPosition.x, float(a.x), 1.0f);
    EXPECT_NEAR(away->oPosition.y, float(a.y), 1.0f);
    EXPECT_NEAR(gone->oPosition.x, float(g.x), 1.0f);
    EXPECT_NEAR(gone->oPosition.y, float(g.y), 1.0f);
    EXPECT_LT(gone->oPosition.x, away->oPosition.x - 5.0f);  // 16 px off before the clamping
    EXPECT_EQ(Str(away->strName), u"Away Desert");
    EXPECT_EQ(Str(gone->strName), u"Gone[dead] Desert");
    // A member on a map without a record ends the update: no harm.
    m_pTeam->m_aMemberState[3].nMapID = 77777;
    KLogCapture log;
    m_pZone->UpdateTeamState();
    EXPECT_TRUE(log.Contains(u"77777"));
    m_pTeam->m_aMemberState[3].nMapID = 30000;
    // Marks of other actors with an id: monsters, NPCs and mission NPCs
    // keep their kinds; any other kind (here a dead stranger) is hidden.
    m_pZone->SetShowMode(1 | 8);
    m_pZone->AddPawnIcon(0x900, 0, 100.0f, 100.0f, KBasicString(u"Wolf"), 1, 40);
    m_pZone->AddPawnIcon(0x901, 0, 120.0f, 100.0f, KBasicString(u"Guide"), 16, 41);
    m_pZone->AddPawnIcon(0x902, 0, 140.0f, 100.0f, KBasicString(u"Corpse"), 8, -1);
    m_pZone->UpdateTeamState();
    const struct {
        uint64_t uid;
        int32_t kind;
    } strangers[] = {{0x900, 1}, {0x901, 16}, {0x902, 2}};
    for (const auto& c : strangers) {
        ASSERT_NE(m_pZone->FindPawnIcon(c.uid), nullptr) << c.uid;
        EXPECT_EQ(m_pZone->FindPawnIcon(c.uid)->eIconType, c.kind) << c.uid;
    }
    // A member who leaves keeps a hidden kind-2 record.
    RemoveMember(1);
    m_pZone->UpdateTeamState();
    ASSERT_NE(m_pZone->FindPawnIcon(0x501), nullptr);
    EXPECT_EQ(m_pZone->FindPawnIcon(0x501)->eIconType, 2);
}

TEST_F(ZoneMapTest, RightClicksSendASignAtMostEveryThreeSeconds) {
    auto* zone = MakeZoneMap();
    auto* raid = MakeRaidMap();
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(raid, nullptr);
    zone->UpdateMapData(m_pHome, 4096, 4096);
    raid->UpdateMapData(m_pHome, 2048, 2048);
    const struct {
        double at;
        int32_t sent;
    } clicks[] = {{100.0, 1}, {102.0, 0}, {103.5, 1}, {50.0, 0}, {52.0, 0}, {53.5, 1}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(zone->TeamSignAt(KPoint{44 + 256, 44 + 256}, c.at), c.sent);
    }
    ASSERT_EQ(m_World.signs.size(), 3u);
    EXPECT_FLOAT_EQ(m_World.signs[0].first, 0.0f);  // the map's centre
    EXPECT_FLOAT_EQ(m_World.signs[0].second, 0.0f);
    // The raid map: nothing at all without Ctrl; with it, the same rule.
    m_World.signs.clear();
    EXPECT_EQ(raid->TeamSignAt(KPoint{128, 28 + 128}, 100.0, 0), -1);
    EXPECT_EQ(raid->m_dLastTeamSignTime, 0.0);
    EXPECT_EQ(raid->TeamSignAt(KPoint{128, 28 + 128}, 100.0, 1), 1);
    EXPECT_EQ(raid->TeamSignAt(KPoint{128, 28 + 128}, 102.0, 1), 0);
    ASSERT_EQ(m_World.signs.size(), 1u);
    EXPECT_FLOAT_EQ(m_World.signs[0].first, 0.0f);
    // Without a team nothing goes out.
    m_World.inTeam = 0;
    EXPECT_EQ(zone->TeamSignAt(KPoint{100, 100}, 200.0), 0);
}

TEST_F(ZoneMapTest, ClicksWalkToTheConvertedPointAndTheFrameToTheNearestEdge) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    zone->UpdateMapData(m_pHome, 4096, 4096);
    const struct {
        KPoint local;
        int32_t wx, wy;
    } cases[] = {
        {{300, 300}, 0, 0},            // the centre of the area
        {{44, 44}, 2048, -2048},       // the area's corner
        {{10, 300}, 0, -2048},         // on the frame: the left edge
        {{590, 590}, -2048, 2048},     // the far corner of the frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local.x);
        m_World.walks.clear();
        EXPECT_EQ(zone->WalkToWindowPoint(c.local), 1);
        ASSERT_EQ(m_World.walks.size(), 1u);
        EXPECT_EQ(m_World.walks[0].first, c.wx);
        EXPECT_EQ(m_World.walks[0].second, c.wy);
    }
}

TEST_F(ZoneMapTest, InstanceMapsCloseTheZoneMapAndTheBoxesSaveTheirChoice) {
    Switches().Set(FO_ENABLEINSTANCELARGEMAP, 1);
    m_pConfig->SetSectionValue(KBasicString(u"UIOPTIONSAVE"));
    m_pConfig->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"SHOWMONSTER"), KBasicString(u"0"));
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    auto* monsters = dynamic_cast<KCheckBox*>(zone->m_pMonsterCheck);
    auto* npcs = dynamic_cast<KCheckBox*>(zone->m_pNpcCheck);
    ASSERT_NE(monsters, nullptr);
    ASSERT_NE(npcs, nullptr);
    // The saved monster switch is off; the missing NPC key checks its box.
    EXPECT_EQ(monsters->GetCheck(), 0);
    EXPECT_EQ(npcs->GetCheck(), 1);
    EXPECT_NE(std::find(m_World.mapShow.begin(), m_World.mapShow.end(), std::pair{2, 1}), m_World.mapShow.end());
    EXPECT_NE(std::find(m_World.mapShow.begin(), m_World.mapShow.end(), std::pair{3, 0}), m_World.mapShow.end());
    zone->ShowWindow(18, 0);
    zone->SetShowMode(16);
    SMapData* survival = AddMap(20000, 11, u"Survival");
    zone->UpdateMapData(survival, 2048, 2048);
    EXPECT_TRUE(zone->IsHidden());
    EXPECT_FALSE(zone->IsShown(16));
    EXPECT_FALSE(zone->IsShown(1));
    EXPECT_TRUE(monsters->IsHidden());
    EXPECT_TRUE(npcs->IsHidden());
    EXPECT_TRUE(zone->m_pNpcLabel->IsHidden());
    zone->UpdateMapData(m_pHome, 2048, 2048);
    EXPECT_FALSE(monsters->IsHidden());
    EXPECT_FALSE(zone->m_pMonsterLabel->IsHidden());
    EXPECT_TRUE(zone->IsShown(16));   // its box is checked
    EXPECT_FALSE(zone->IsShown(1));   // its box is not
    // A box change: SetMapShow and the interface file.
    m_World.mapShow.clear();
    zone->OnCommand(7, intptr_t((100 << 16) | 1));
    ASSERT_EQ(m_World.mapShow.size(), 1u);
    EXPECT_EQ(m_World.mapShow[0], (std::pair{3, 1}));
    KBasicString value;
    ASSERT_EQ(m_pConfig->GetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"SHOWMONSTER"), value), 100);
    EXPECT_EQ(Str(value), u"1");
    zone->OnCommand(7, intptr_t((101 << 16) | 0));
    ASSERT_EQ(m_pConfig->GetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"SHOWNPC"), value), 100);
    EXPECT_EQ(Str(value), u"0");
    // Another id changes nothing; without the option window nothing either.
    zone->OnCommand(7, intptr_t((102 << 16) | 1));
    m_World.optionDialog = 0;
    zone->OnCommand(7, intptr_t((100 << 16) | 0));
    EXPECT_EQ(m_World.mapShow.size(), 2u);
}

TEST_F(ZoneMapTest, RaidFoldingSwapsTheButtonsAndTheirTip) {
    auto* raid = MakeRaidMap();
    ASSERT_NE(raid, nullptr);
    EXPECT_EQ(raid->IsExpanded(), 1);
    EXPECT_EQ(raid->FoldTipStringId(), 9016u);
    raid->OnReduction();
    EXPECT_EQ(raid->IsExpanded(), 0);
    EXPECT_TRUE(raid->m_pReduceBtn->IsHidden());
    EXPECT_FALSE(raid->m_pExpandBtn->IsHidden());
    KFormattedTextData* tip = nullptr;
    int32_t mode = 0, direction = 0;
    EXPECT_EQ(raid->QueryTipData(raid->m_pExpandBtn, &tip, &mode, &direction, -1), 0);
    EXPECT_EQ(raid->FoldTipStringId(), 9017u);
    EXPECT_EQ(raid->QueryTipData(raid->m_pMapFrame, &tip, &mode, &direction, -1), 1);
    raid->OnExpand();
    EXPECT_FALSE(raid->m_pReduceBtn->IsHidden());
    EXPECT_TRUE(raid->m_pExpandBtn->IsHidden());
    EXPECT_EQ(raid->FoldTipStringId(), 9016u);
}

// The raid map's title strip is the skin's 172 x 28 strip at (0, 228):
// its 81-pixel ends drawn as they are at the dialog's two ends and its
// middle stretched between them, never a wider cut of the skin.
TEST_F(ZoneMapTest, RaidTitleStripStretchesItsMiddleBetweenItsEnds) {
    auto* raid = MakeRaidMap();
    ASSERT_NE(raid, nullptr);
    raid->SetRelativePos(10, 20);
    raid->ShowWindow(18, 0);
    raid->UpdateMapData(m_pHome, 2048, 2048);
    m_Renderer.ClearCalls();
    raid->RenderWindow(KPoint{0, 0}, 0);
    float left = 1e9f, right = -1e9f, covered = 0.0f;
    size_t pieces = 0;
    for (const auto& call : m_Renderer.Calls("DrawTileName")) {
        if (call.text != u"NWINDOW.UIBACK") continue;
        ++pieces;
        const float srcX = float(call.args[0]), srcY = float(call.args[1]), x = float(call.args[2]);
        const float width = float(call.args[4]) * float(call.args[6]);
        EXPECT_GE(srcX, 0.0f);
        EXPECT_LE(srcX + float(call.args[4]), 172.0f);
        EXPECT_FLOAT_EQ(srcY, 228.0f);
        EXPECT_FLOAT_EQ(float(call.args[3]), 20.0f);
        left = std::min(left, x);
        right = std::max(right, x + width);
        covered += width;
        if (x == 10.0f) EXPECT_FLOAT_EQ(srcX, 0.0f) << "the left end starts the strip";
        if (x + width == 266.0f) EXPECT_FLOAT_EQ(srcX + float(call.args[4]), 172.0f) << "the right end closes it";
    }
    EXPECT_GE(pieces, 3u);
    EXPECT_FLOAT_EQ(left, 10.0f);
    EXPECT_FLOAT_EQ(right, 266.0f);
    EXPECT_FLOAT_EQ(covered, 256.0f);
}

// The raid map's picture is drawn at 60 % of the dialog's alpha, and the
// dialog's alpha is worked out again every frame: a fade of the interface
// after the first frame reaches the map too.
TEST_F(ZoneMapTest, RaidMapAlphaFollowsTheInterfaceFromFrameToFrame) {
    auto* raid = MakeRaidMap();
    ASSERT_NE(raid, nullptr);
    raid->ShowWindow(18, 0);
    raid->UpdateMapData(m_pHome, 2048, 2048);
    auto mapAlpha = [&]() -> int64_t {
        m_Renderer.ClearCalls();
        raid->RenderWindow(KPoint{0, 0}, 0);
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text == u"MAPPIC.LARGE0") return int64_t(uint32_t(call.args[9]) >> 24);
        return -1;
    };
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(255));
    ASSERT_NE(raid->MouseCursorInWindow(100, 200), 0);  // the cursor rests on the map, off the title strip
    raid->m_bNeedCalculateAlpha = 1;
    EXPECT_EQ(mapAlpha(), 153) << "60 % of an opaque dialog";
    UI().Manager()->m_byUIAlpha = 100;
    EXPECT_EQ(mapAlpha(), 100 * 153 / 255) << "the interface faded after the first frame";
    UI().Manager()->m_byUIAlpha = 255;
    EXPECT_EQ(mapAlpha(), 153);
}

// A pre-loaded NPC's mark on the raid map takes the NPC mark size of its
// kind: 13 x 13 for a monster (10 x 10 is the spawned monster's size).
TEST_F(ZoneMapTest, RaidPreLoadedMonstersHaveTheNpcMarkSize) {
    auto* raid = MakeRaidMap();
    ASSERT_NE(raid, nullptr);
    m_World.npcs[41] = Npc(u"Wolf", 1);
    m_World.preload = {{41, 160.0f, 160.0f, 0, 0}};
    raid->UpdateMapData(m_pHome, 2048, 2048);
    raid->PreLoadNPCIcon();
    ASSERT_EQ(raid->GetPawnIcons().size(), 1u);
    EXPECT_EQ(raid->GetPawnIcons()[0]->eIconType, 1);
    EXPECT_EQ(raid->GetPawnIcons()[0]->Size.x, 13);
    EXPECT_EQ(raid->GetPawnIcons()[0]->Size.y, 13);
}

TEST_F(ZoneMapTest, RaidFlagsKeepTheirCaptionAcrossSidesAndReplaceTheNpcMark) {
    auto* raid = MakeRaidMap();
    ASSERT_NE(raid, nullptr);
    raid->UpdateMapData(m_pHome, 2048, 2048);
    SZoneMapHooks::SInteractiveInfo flag;
    flag.strName = u"Flag";
    flag.nGameType = 3;
    flag.strCaption = u"North";
    const struct {
        int32_t influence, kind;
    } sides[] = {{1, 1}, {2, 2}, {255, 0}};
    for (const auto& s : sides) {
        SCOPED_TRACE(s.influence);
        flag.nInfluence = s.influence;
        m_World.interactives[5] = flag;
        m_World.preload = {{5, 80.0f, 80.0f, 1, 0}};
        raid->UpdateMapData(m_pHome, 2048, 2048);
        raid->PreLoadNPCIcon();
        ASSERT_NE(raid->FindFlashIcon(5), nullptr);
        EXPECT_EQ(raid->FindFlashIcon(5)->nIconType, s.kind);
        EXPECT_EQ(Str(raid->FindFlashIcon(5)->strLabel), u"North");
    }
    // The flag changes side: kind changes, caption stays.
    EXPECT_EQ(raid->SetFlashIcon(0, 0, 5, 80.0f, 80.0f, KBasicString(u"Flag"), 2, KBasicString(u"South")), nullptr);
    EXPECT_EQ(raid->FindFlashIcon(5)->nIconType, 2);
    EXPECT_EQ(Str(raid->FindFlashIcon(5)->strLabel), u"North");
    // A pre-loaded NPC mark at a flag's place gives way to the flag.
    m_World.npcs[40] = Npc(u"Standard");
    m_World.preload = {{40, 160.0f, 160.0f, 0, 0}};
    raid->UpdateMapData(m_pHome, 2048, 2048);
    raid->PreLoadNPCIcon();
    ASSERT_EQ(raid->GetPawnIcons().size(), 1u);
    raid->AddFlashIcon(0, 0, 40, 160.0f, 160.0f, KBasicString(u"Standard"), 1);
    EXPECT_EQ(raid->GetPawnIcons().size(), 0u);
    EXPECT_NE(raid->FindFlashIcon(40), nullptr);
    // An NPC mark stays when the NPC leaves sight; a player mark goes.
    raid->AddPawnIcon(0x800, 0, 0.0f, 0.0f, KBasicString(u"Elder"), 16, 99);
    raid->AddPawnIcon(0x801, 0, 0.0f, 0.0f, KBasicString(u"Mate"), 4, -1);
    EXPECT_EQ(raid->DelPawnIcon(uint64_t(0x800)), 0);
    EXPECT_EQ(raid->DelPawnIcon(uint64_t(0x801)), 1);
    EXPECT_NE(raid->FindPawnIcon(0x800), nullptr);
    EXPECT_EQ(raid->FindPawnIcon(0x801), nullptr);
}

// The team as the server sends it (22/5 joined, 22/42, 22/40) through the
// bridge: the zone map marks the others by their records and states, not
// the main player's own record.
TEST_F(ZoneMapTeamTest, TheServersTeamMessagesGiveTheMembersTheirMarks) {
    ASSERT_NE(m_pZone, nullptr);
    auto dispatch = [this](const std::vector<uint8_t>& message) {
        CMessageWriter payload;
        if (message.size() > 4) payload.WriteBytes(message.data() + 4, message.size() - 4);
        return Dispatch(message[2], message[3], payload);
    };
    const std::vector<testserver::MapWorld::SMember> team = {{u"Mate", 1, 0x501, 0x80, 1024.0f, 1104.0f, 10000},
                                                             {u"Self", 1, 0x100, 0x80, 1024.0f, 1024.0f, 10000},
                                                             {u"Away", 1, 0x503, 0x80, 0.0f, 0.0f, 30000}};
    ASSERT_EQ(dispatch(testserver::MapWorld::TeamResult(0, 0, u"")), 0);
    ASSERT_EQ(dispatch(testserver::MapWorld::TeamInfo(0, team)), 0);
    ASSERT_EQ(dispatch(testserver::MapWorld::TeamStates(team)), 0);
    ASSERT_EQ(m_pTeam->GetOtherMemberCount(), 2);
    EXPECT_EQ(m_pTeam->GetMemberId(0), 0x501u);
    EXPECT_EQ(m_pTeam->GetMemberId(1), 0x503u);
    m_pZone->UpdateTeamState();
    m_pZone->UpdateTeamState();
    ASSERT_NE(m_pZone->FindPawnIcon(0x501), nullptr);
    EXPECT_EQ(m_pZone->FindPawnIcon(0x501)->eIconType, 65536);  // the first record's member
    EXPECT_FLOAT_EQ(m_pZone->FindPawnIcon(0x501)->oPosition.x, 138.0f);
    EXPECT_EQ(m_pZone->FindPawnIcon(0x100), nullptr);
    ASSERT_NE(m_pZone->FindPawnIcon(0x503), nullptr);
    EXPECT_EQ(m_pZone->FindPawnIcon(0x503)->eIconType, 64);
    EXPECT_EQ(Str(m_pZone->FindPawnIcon(0x503)->strName), u"Away Desert");
    // Dismissed: the marks turn hidden (kind 2).
    ASSERT_EQ(dispatch(testserver::MapWorld::TeamResult(0, 20, u"")), 0);
    m_pZone->UpdateTeamState();
    EXPECT_EQ(m_pZone->FindPawnIcon(0x501)->eIconType, 2);
}

TEST_F(ZoneMapTest, RaidTeamMarksOnThisMapOnly) {
    auto* raid = MakeRaidMap();
    ASSERT_NE(raid, nullptr);
    raid->UpdateMapData(m_pHome, 2048, 2048);
    AddMember(0x500, u"Lead", 1, 128, 1024.0f, 1024.0f, 10000);
    AddMember(0x501, u"Down", 1, 129, 1024.0f, 1100.0f, 10000);
    AddMember(0x502, u"Far", 1, 128, 0.0f, 0.0f, 30000);
    raid->UpdateTeamState();
    ASSERT_NE(raid->FindPawnIcon(0x500), nullptr);
    EXPECT_EQ(raid->FindPawnIcon(0x500)->eIconType, 4);  // added as 4 ...
    raid->UpdateTeamState();
    EXPECT_EQ(raid->FindPawnIcon(0x500)->eIconType, 65536);  // ... the first member's on the next tick
    ASSERT_NE(raid->FindPawnIcon(0x501), nullptr);
    EXPECT_EQ(raid->FindPawnIcon(0x501)->eIconType, 8);
    EXPECT_EQ(Str(raid->FindPawnIcon(0x501)->strName), u"Down fallen");
    EXPECT_EQ(raid->FindPawnIcon(0x502), nullptr);
}

}  // namespace

namespace {

// The payload after the 4-byte header: the object id, then x at 8, y at 12.
std::vector<uint8_t> SignMessage(float x, float y, size_t size = 16) {
    std::vector<uint8_t> bytes(size, 0);
    if (size >= 16) {
        std::memcpy(bytes.data() + 8, &x, 4);
        std::memcpy(bytes.data() + 12, &y, 4);
    }
    return bytes;
}

TEST_F(ZoneMapTest, TheTeamMapSignGoesOutOnlyWithATeamAndComesBackAsACircleOnShownMaps) {
    // Out: 16 bytes, x at 8 and y at 12, nothing without a team.
    EXPECT_EQ(m_Player.C2STeamMapNotify(120.0f, -64.0f), -1);
    EXPECT_TRUE(Sent().Sent().empty());
    m_pTeam->m_bInTeam = 1;
    EXPECT_EQ(m_Player.C2STeamMapNotify(120.0f, -64.0f), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {3, 29, 6, {0, 0, 0, 0, 0x00, 0x00, 0xF0, 0x42, 0x00, 0x00, 0x80, 0xC2}},
                             }));
    // In: a circle of kind 4 on each shown map; a hidden one gets none.
    auto* zone = MakeZoneMap();
    auto* raid = MakeRaidMap();
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(raid, nullptr);
    zone->UpdateMapData(m_pHome, 2048, 2048);
    raid->UpdateMapData(m_pHome, 2048, 2048);
    zone->ShowWindow(18, 0);
    raid->ShowWindow(1, 0);
    // The sign sounds where it is received: system sound 32.
    Singletons().Fresh<CSystemSoundManager>();
    SoundRequestRecorder::NameSystemSounds({32});
    SoundRequestRecorder sounds;
    std::vector<uint8_t> bytes = SignMessage(80.9f, 160.2f);
    CMessageReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(m_Player.S2CTeamMapNotify(reader), 0);
    EXPECT_EQ(sounds.Requests(), (std::vector<std::string>{"SYSSOUND.S32"}));
    ASSERT_EQ(zone->GetCircleIcons().size(), 1u);
    EXPECT_EQ(zone->GetCircleIcons()[0].nIconType, 4);
    EXPECT_FLOAT_EQ(zone->GetCircleIcons()[0].fMapX, 148.0f);  // (160 + 1024) / 8
    EXPECT_FLOAT_EQ(zone->GetCircleIcons()[0].fDuration, 10.0f);
    EXPECT_TRUE(raid->GetCircleIcons().empty());
    // Short or non-finite payloads: a line, nothing added.
    KLogCapture log;
    for (const std::vector<uint8_t>& bad : {SignMessage(0.0f, 0.0f, 10), SignMessage(NAN, 1.0f), SignMessage(1.0f, 3.0e38f)}) {
        CMessageReader r(bad.data(), bad.size());
        EXPECT_EQ(m_Player.S2CTeamMapNotify(r), -1);
    }
    EXPECT_EQ(zone->GetCircleIcons().size(), 1u);
    EXPECT_EQ(sounds.Requests().size(), 1u) << "a refused sign is silent";
    EXPECT_TRUE(log.Contains(u"S2CTeamMapNotify"));
}

// The test server's sign and flag messages through the bridge: the sign
// (29/6) puts its circle on the shown zone map at the signed place, the
// flags (29/42) their flash marks and the kind-1 circle on the raid map.
TEST_F(ZoneMapTest, TheWorldsSignAndFlagMessagesReachTheMaps) {
    auto dispatch = [this](const std::vector<uint8_t>& message) {
        CMessageWriter payload;
        if (message.size() > 4) payload.WriteBytes(message.data() + 4, message.size() - 4);
        return Dispatch(message[2], message[3], payload);
    };
    auto* zone = MakeZoneMap();
    auto* raid = MakeRaidMap();
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(raid, nullptr);
    zone->UpdateMapData(m_pHome, 2048, 2048);
    raid->UpdateMapData(m_pHome, 2048, 2048);
    zone->ShowWindow(18, 0);
    raid->ShowWindow(1, 0);
    EXPECT_EQ(dispatch(testserver::MapWorld::TeamMapSign(0x100, 80.9f, 160.2f)), 0);
    EXPECT_TRUE(raid->GetCircleIcons().empty());  // hidden: no sign
    ASSERT_EQ(zone->GetCircleIcons().size(), 1u);
    EXPECT_EQ(zone->GetCircleIcons()[0].nIconType, 4);
    EXPECT_FLOAT_EQ(zone->GetCircleIcons()[0].fMapX, 148.0f);  // (160 + 1024) / 8
    // One flag NPC a case (ids 7-12), each with its place.
    PreLoadNPCManager* preload = Singletons().Fresh<PreLoadNPCManager>();
    for (int32_t id = 7; id < 13; ++id) {
        auto* entry = new SPreLoadNPCData;
        entry->nNpcID = id;
        entry->fPos[0] = float(id * 8);
        preload->m_vecPreLoadNPC.PushBack(entry);
    }
    struct Case {
        uint8_t type, markKind, side;
        int32_t flash;  // the flash mark's kind, 0 none
        size_t circles;  // the raid map's circles after it
    } const cases[] = {
        {0, 1, 1, 3, 1}, {3, 0, 0, 1, 1}, {13, 0, 1, 2, 1}, {6, 1, 0, 4, 2},
        {1, 1, 1, 0, 2},  // a side-value type: no marks
        {0, 2, 0, 0, 2},  // no mark of that kind
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const uint32_t npc = uint32_t(7 + i);
        EXPECT_EQ(dispatch(testserver::MapWorld::FlagInfo(0x100, c.type, {{c.markKind, c.side, 0x4141ull + i, npc}})), 0);
        const auto* flash = raid->FindFlashIcon(int32_t(npc));
        EXPECT_EQ(flash ? flash->nIconType : 0, c.flash);
        EXPECT_EQ(raid->GetCircleIcons().size(), c.circles);
    }
}

TEST_F(ZoneMapTest, FlagMarksGoOnTheRaidMapByKindAndSide) {
    auto* raid = MakeRaidMap();
    ASSERT_NE(raid, nullptr);
    raid->UpdateMapData(m_pHome, 2048, 2048);
    PreLoadNPCManager* preload = Singletons().Fresh<PreLoadNPCManager>();
    for (int32_t id : {7, 8}) {
        auto* entry = new SPreLoadNPCData;
        entry->nNpcID = id;
        entry->fPos[0] = float(id * 8);
        preload->m_vecPreLoadNPC.PushBack(entry);
    }
    // Type 0, three entries: kind 1 side 1 (flash 3 and a circle), kind 0
    // side 0 (flash 1), and one whose NPC has no place (skipped).
    // The payload after the 4-byte header: count at 9, type at 10, the
    // entries from 12.
    std::vector<uint8_t> bytes(12 + 16 * 3, 0);
    bytes[9] = 3;
    bytes[10] = 0;
    const struct {
        uint8_t kind, side;
        uint32_t npc;
    } entries[] = {{1, 1, 7}, {0, 0, 8}, {1, 0, 99}};
    for (size_t i = 0; i < 3; ++i) {
        uint8_t* e = bytes.data() + 12 + 16 * i;
        e[0] = entries[i].kind;
        e[1] = entries[i].side;
        e[4] = uint8_t(0x40 + i);
        std::memcpy(e + 12, &entries[i].npc, 4);
    }
    CMessageReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(m_Player.S2CBattleFlagInfo(reader), 0);
    ASSERT_NE(raid->FindFlashIcon(7), nullptr);
    EXPECT_EQ(raid->FindFlashIcon(7)->nIconType, 3);
    ASSERT_NE(raid->FindFlashIcon(8), nullptr);
    EXPECT_EQ(raid->FindFlashIcon(8)->nIconType, 1);
    EXPECT_EQ(raid->FindFlashIcon(99), nullptr);
    EXPECT_EQ(raid->GetCircleIcons().size(), 1u);
    // More entries than bytes: a line, nothing read.
    bytes[9] = 9;
    CMessageReader shortReader(bytes.data(), bytes.size());
    KLogCapture log;
    EXPECT_EQ(m_Player.S2CBattleFlagInfo(shortReader), -1);
    EXPECT_TRUE(log.Contains(u"S2CBattleFlagInfo"));
}

}  // namespace

namespace {

TEST_F(ZoneMapTest, AMapNotThereAtTheReloadIsLoadedWhenTheZoneMapOpens) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    m_World.npcs[20] = Npc(u"Road guide");
    m_World.preload = {{20, -150.0f, 60.0f, 0, 0}};
    zone->SetShowMode(16);
    KVector<KBasicString> texts;
    zone->GetDrawnTexts(texts);
    EXPECT_EQ(texts.Count(), 0);  // nothing loaded yet
    zone->ShowWindow(1, 0);
    zone->ShowWindow(18, 0);
    texts.Resize(0);
    zone->GetDrawnTexts(texts);
    ASSERT_EQ(texts.Count(), 2);
    EXPECT_EQ(Str(texts[0]), u"Harbour");
    EXPECT_EQ(Str(texts[1]), u"Road guide");
    // Shown again on the same map: the marks are not laid down twice.
    zone->ShowWindow(1, 0);
    zone->ShowWindow(18, 0);
    EXPECT_EQ(zone->GetPawnIcons().size(), 1u);
}

}  // namespace

namespace {

TEST_F(ZoneMapTest, AfterAWalkClickTheMapStillHides) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    zone->UpdateMapData(m_pHome, 512, 512);
    zone->ShowWindow(1, 0);
    zone->ShowWindow(18, 0);
    ASSERT_FALSE(zone->IsHidden());
    const KPoint at = zone->GetWindowPos();
    const KPoint cursor{at.x + 95, at.y + 574};
    zone->OnLButtonDown(zone->GetParentPos(), cursor);
    zone->OnLButtonUp(zone->GetParentPos(), cursor);
    EXPECT_EQ(m_World.walks.size(), 1u);
    zone->TickWindow(nullptr, 0.05);
    UI().Manager()->ShowDialog(1, KOrvanLargeMapDlg::kKind, 0);
    EXPECT_TRUE(zone->IsHidden());
    zone->TickWindow(nullptr, 0.05);
    EXPECT_TRUE(zone->IsHidden());
}

}  // namespace

namespace {

// The texts of a tip's text items with their cut widths and colours.
struct STipLine {
    std::u16string text;
    int32_t width;
    KColor colour;
};
std::vector<STipLine> TipLines(const KFormattedTextData& tip) {
    std::vector<STipLine> lines;
    for (const SFormattedTextItem* item : tip.m_vecItems)
        if (item && item->m_nType == SFormattedTextItem::eText)
            lines.push_back({std::u16string(item->m_strText.View()), item->m_nCutWidth, item->m_Color});
    return lines;
}

TEST_F(ZoneMapTest, TheCloseButtonHasItsTipAndOpeningSounds) {
    SetUIStrings({{16223, u"Close the map"}});
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    KFormattedTextData* tip = nullptr;
    int32_t placement = 0, value = 7;
    EXPECT_EQ(zone->QueryTipData(zone->m_pCloseBtn, &tip, &placement, &value, -1), 0);
    ASSERT_EQ(tip, &zone->m_oTipData);
    ASSERT_EQ(TipLines(*tip).size(), 1u);
    EXPECT_EQ(TipLines(*tip)[0].text, u"Close the map");
    EXPECT_EQ(placement, 2);
    EXPECT_EQ(value, 0);
    const struct {
        KWindowBase* window;
        int32_t index;
    } others[] = {{zone->m_pCloseBtn, 0}, {zone->m_pMonsterCheck, -1}, {nullptr, -1}};
    for (const auto& c : others) {
        placement = 0;
        EXPECT_EQ(zone->QueryTipData(c.window, &tip, &placement, &value, c.index), 1) << c.index;
        EXPECT_EQ(placement, 2);
        EXPECT_TRUE(zone->m_oTipData.IsEmpty());
    }

    // Opening the map plays its show sound.
    Singletons().Fresh<KOrvansWindowManager>();
    std::vector<std::u16string> played;
    KAudioManager::Instance()->Set2DPlayRequestObserver(
        [&played](const KBasicString& package, const KBasicString& object, int32_t) {
            played.push_back(std::u16string(package.View()) + u"|" + std::u16string(object.View()));
        });
    zone->m_strShowSound = u"SND.MAPOPEN";
    zone->ShowWindow(1, 0);
    EXPECT_TRUE(played.empty()) << "hiding is silent";
    zone->ShowWindow(18, 0);
    EXPECT_EQ(played, std::vector<std::u16string>{u"SND|MAPOPEN"});
    KAudioManager::Instance()->Set2DPlayRequestObserver(nullptr);
}

TEST_F(ZoneMapTest, WhileDebugMessagesAreOnTheHoverTipGivesEachMarksRecord) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    zone->UpdateMapData(m_pHome, 4096, 4096);
    zone->SetShowMode(16);
    m_World.npcs[20] = Npc(u"Road guide");
    ASSERT_EQ(zone->AddPawnIcon(0x720, 0, 0.0f, 0.0f, KBasicString(u"Guard"), 16, 20), 0);
    KPoint m, w;
    zone->TransWorldPosToMapPos(0, 0, m);
    zone->TransMapPosToWindowPos(m.x, m.y, w, 0, 0);
    Switches().Set(FO_ENABLESHOWPLAYERCOORDINATE, 1);
    std::vector<SMapMarkTipLine> lines;
    zone->CollectMarkLabels(w, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::u16string(lines[0].strText.View()), u"Guard");
    EXPECT_EQ(lines[1].nWidth, 500) << "the place line";
    EXPECT_EQ(std::u16string(lines[1].strText.View()).substr(0, 1), u"(");

    DebugLevel().Show(true);
    lines.clear();
    zone->CollectMarkLabels(w, lines);
    ASSERT_EQ(lines.size(), 2u) << "the debug line instead of the place";
    const std::u16string debug(lines[1].strText.View());
    EXPECT_EQ(debug.substr(0, 29), u"(DEBUG)nIcon=0, NpcID=20, UID");
    EXPECT_NE(debug.find(u"eIconType=16"), std::u16string::npos);
    EXPECT_NE(debug.find(u"MissionState_Icon="), std::u16string::npos) << "an NPC id gives its quest states";
    EXPECT_EQ(lines[1].nWidth, 500);
    EXPECT_EQ(lines[1].colour.a, 255);
    EXPECT_EQ(lines[1].colour.r, 130);
    EXPECT_EQ(lines[1].colour.b, 140);
    const KPoint at = zone->GetWindowPos();
    zone->OnMouseMove(zone->GetParentPos(), KPoint{at.x + w.x, at.y + w.y}, 0, 0);
    ASSERT_EQ(TipLines(zone->m_oTipData).size(), 2u);
    EXPECT_EQ(TipLines(zone->m_oTipData)[1].text, debug);
    EXPECT_EQ(TipLines(zone->m_oTipData)[1].width, 500);

    // The raid map's debug line stops at the region: no quest states.
    auto* raid = MakeRaidMap();
    ASSERT_NE(raid, nullptr);
    raid->UpdateMapData(m_pHome, 2048, 2048);
    ASSERT_EQ(raid->AddPawnIcon(0x721, 0, 0.0f, 0.0f, KBasicString(u"Guard"), 16, 20), 0);
    KPoint rm, rw;
    raid->TransWorldPosToMapPos(0, 0, rm);
    raid->TransMapPosToWindowPos(rm.x, rm.y, rw, 0, 0);
    const KPoint raidAt = raid->GetWindowPos();
    // The test's frame is a button, whose own tip query would empty the
    // map's tip once the base handling runs: hovered through a hidden frame.
    raid->m_pMapFrame->ShowWindow(1, 0);
    raid->OnMouseMove(raid->GetParentPos(), KPoint{raidAt.x + rw.x, raidAt.y + rw.y}, 0, 0);
    const std::vector<STipLine> raidLines = TipLines(raid->m_oTipData);
    ASSERT_EQ(raidLines.size(), 2u);
    EXPECT_EQ(raidLines[0].text, u"Guard");
    EXPECT_EQ(raidLines[1].text.substr(0, 13), u"(DEBUG)nIcon=");
    EXPECT_EQ(raidLines[1].text.find(u"MissionState"), std::u16string::npos);
    EXPECT_NE(raidLines[1].text.find(u"nMapID="), std::u16string::npos);
    DebugLevel().Show(false);
    raid->OnMouseMove(raid->GetParentPos(), KPoint{raidAt.x + rw.x, raidAt.y + rw.y}, 0, 0);
    EXPECT_EQ(TipLines(raid->m_oTipData).size(), 1u) << "no debug line while debug messages are off";
}

}  // namespace

namespace {

// With the coordinate switch on the player's place is written into the
// hidden value label and drawn at the label's own place beside its caption
// (the value of a player at (10, 20) of a map of size S: "20+S/2,10+S/2").
TEST_F(ZoneMapTest, TheCoordinatesAreDrawnAtTheirLabelBesideTheCaption) {
    FeatureSwitchScope switches;
    switches.Set(FO_ENABLESHOWPLAYERCOORDINATE, 1);
    std::string layout = R"(<Layout><Dialog Class="KOrvanLargeMapDlg" X="212" Y="84" Width="600" Height="600">)";
    layout += R"(<Child Kind="KButton" X="566" Y="10" Width="20" Height="20"/>)";
    layout += R"(<Child Kind="KWindowBase" X="60" Y="566" Width="70" Height="16" Title="Monsters" TitleX="0"/>)";
    layout += R"(<Child Kind="KCheckBox" X="132" Y="566" Width="16" Height="16" ID="100"/>)";
    layout += R"(<Child Kind="KWindowBase" X="170" Y="566" Width="50" Height="16" Title="NPCs" TitleX="0"/>)";
    layout += R"(<Child Kind="KCheckBox" X="222" Y="566" Width="16" Height="16" ID="101"/>)";
    layout += R"(<Child Kind="KWindowBase" X="380" Y="566" Width="70" Height="16" Title="Position" TitleX="4" TitleY="1" Hidden="1"/>)";
    layout += R"(<Child Kind="KWindowBase" X="450" Y="566" Width="106" Height="16" Title=" " TitleX="0" TitleY="1" Hidden="1"/>)";
    layout += "</Dialog></Layout>";
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(made.size(), 1u);
    auto* zone = dynamic_cast<KOrvanLargeMapDlg*>(made[0]);
    ASSERT_NE(zone, nullptr);
    m_Player.m_Pos = KVector3{10.0f, 20.0f, 0.0f};
    zone->ShowWindow(18, 0);
    EngineTestRenderer renderer;
    zone->RenderWindow(KPoint{0, 0}, 0);
    const int32_t half = m_pHome->m_nMapSize / 2;
    const std::string ascii = std::to_string(20 + half) + "," + std::to_string(10 + half);
    const std::u16string value(ascii.begin(), ascii.end());
    bool drawn = false;
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls) {
        if (call.text != value) continue;
        drawn = true;
        ASSERT_GE(call.args.size(), 2u);
        EXPECT_EQ(call.args[0], double(zone->m_nX + 450));
        EXPECT_EQ(call.args[1], double(zone->m_nY + 566 + 1));
    }
    EXPECT_TRUE(drawn) << "the coordinates are drawn";
}

TEST_F(ZoneMapTest, TheFrameLiesUnderTheCaptionsAndCheckBoxesOfItsLowerStrip) {
    // The seven frame pieces (children 7 to 13) draw their pictures at the
    // frame's places before the map and the children: a caption on the
    // lower strip (child 1) shows over the frame, and a hidden piece still
    // draws. Pieces listed at other places in the layout land on the
    // frame's own.
    const std::string layout =
        LargeMapFrameLayout("KOrvanLargeMapDlg", R"(<Child Kind="KWindowBase" X="400" Y="566" Width="80" Height="16")"
                                                 R"( Hidden="1"/>)"
                                                 R"(<Child Kind="KWindowBase" X="480" Y="566" Width="80" Height="16")"
                                                 R"( Hidden="1"/>)");
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(made.size(), 1u);
    auto* zone = dynamic_cast<KOrvanLargeMapDlg*>(made[0]);
    ASSERT_NE(zone, nullptr);
    zone->ShowWindow(18, 0);
    EngineTestRenderer renderer;
    zone->RenderWindow(KPoint{0, 0}, 0);
    const std::vector<RecordingRenderInterface::Call>& calls = renderer.m_vecCalls;
    size_t caption = calls.size();
    for (size_t k = 0; k < calls.size(); ++k)
        if (calls[k].text == u"Monsters" && caption == calls.size()) caption = k;
    ASSERT_LT(caption, calls.size()) << "the caption is drawn";
    ExpectFramePiecesBefore(calls, *zone, caption, "the piece lies under the caption");
}

}  // namespace

namespace {

// Escape leaves the map open while its close button shows its disabled
// state, and closes it otherwise.
TEST_F(ZoneMapTest, EscapeKeepsTheMapOpenWhileTheCloseButtonIsDisabled) {
    auto* zone = MakeZoneMap();
    ASSERT_NE(zone, nullptr);
    auto* close = dynamic_cast<KButtonBase*>(zone->m_pCloseBtn);
    ASSERT_NE(close, nullptr);
    zone->ShowWindow(18, 0);
    ASSERT_FALSE(zone->IsHidden());
    close->SetButtonDefaultState(2);
    zone->OnCancel();
    EXPECT_FALSE(zone->IsHidden()) << "a disabled close button keeps the map";
    close->SetButtonDefaultState(0);
    zone->OnCancel();
    EXPECT_TRUE(zone->IsHidden());
}

// Keys missing from the interface file show both kinds of marks and check
// both boxes; a saved 0 leaves its kind off.
TEST_F(ZoneMapTest, MissingShowKeysShowTheMarksAndCheckTheBoxes) {
    m_pConfig->SetSectionValue(KBasicString(u"UIOPTIONSAVE"));
    auto* zone = MakeZoneMap();  // neither key in the file
    ASSERT_NE(zone, nullptr);
    auto* npcs = dynamic_cast<KCheckBox*>(zone->m_pNpcCheck);
    auto* monsters = dynamic_cast<KCheckBox*>(zone->m_pMonsterCheck);
    ASSERT_NE(npcs, nullptr);
    ASSERT_NE(monsters, nullptr);
    struct Case {
        const char16_t* npcValue;  // nullptr: no SHOWNPC key
        int32_t npcOn;
    } const cases[] = {{nullptr, 1}, {u"0", 0}, {u"1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.npcOn);
        if (c.npcValue)
            m_pConfig->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"SHOWNPC"), KBasicString(c.npcValue));
        m_World.mapShow.clear();
        zone->DisableShowInfo();
        EXPECT_EQ(npcs->GetCheck(), c.npcOn);
        EXPECT_EQ(monsters->GetCheck(), 1) << "no SHOWMONSTER key";
        EXPECT_EQ(m_World.mapShow, (std::vector<std::pair<int32_t, int32_t>>{{3, 1}, {2, c.npcOn}}));
    }
}

std::vector<float> g_vecZoneFootPrints;

// The footprints of a mouse run: each point's window place (size 0 x 0) at
// the window's corner, the top-left 10 x 10 of "MINIMAP.SYM001" at half
// scale; none without the flag.
TEST_F(ZoneMapTest, FootPrintsAreDrawnAtTheirWindowPlacesAtHalfScale) {
    ValueScope<decltype(SZoneMapHooks::s_pfnFootPrints)> hook(
        SZoneMapHooks::s_pfnFootPrints, [](std::vector<float>& xy) { xy = g_vecZoneFootPrints; });
    g_vecZoneFootPrints = {0.0f, 0.0f, 800.7f, -400.2f};
    auto* zone = dynamic_cast<KOrvanLargeMapDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanLargeMapDlg", 212, 84, 600, 600, 2, 0, 1));
    ASSERT_NE(zone, nullptr);
    zone->UpdateMapData(m_pHome, 4096, 4096);  // rate 1, margins 0
    zone->ShowWindow(18, 0);
    zone->m_bShowFootPrint = 1;
    EngineTestRenderer renderer;
    zone->RenderWindow(KPoint{0, 0}, 0);
    std::vector<std::vector<double>> drawn;
    for (const RecordingRenderInterface::Call& call : renderer.Calls("DrawTileName"))
        if (call.text == u"MINIMAP.SYM001") drawn.push_back(std::vector<double>(call.args.begin(), call.args.begin() + 8));
    // World (0, 0): map (256, 256); world (800, -400): map (206, 156).
    const std::vector<std::vector<double>> expected = {{0, 0, 212 + 300, 84 + 300, 10, 10, 0.5, 0.5},
                                                       {0, 0, 212 + 250, 84 + 200, 10, 10, 0.5, 0.5}};
    EXPECT_EQ(drawn, expected);
    zone->m_bShowFootPrint = 0;
    renderer.ClearCalls();
    zone->RenderWindow(KPoint{0, 0}, 0);
    for (const RecordingRenderInterface::Call& call : renderer.Calls("DrawTileName"))
        EXPECT_NE(call.text, u"MINIMAP.SYM001");
}

// The map's name centred over the window 20 below its top in size 26, the
// second name 51 below in size 14 (not in regions 6 and 7), both in
// (255, 255, 255, 145) with an opaque black outline.
TEST_F(ZoneMapTest, TheMapNamesAreCentredAtTheirRowsWithTheirSizes) {
    m_pHome->m_strSubTitle = u"Quay";
    auto* zone = dynamic_cast<KOrvanLargeMapDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanLargeMapDlg", 212, 84, 600, 600, 2, 0, 1));
    ASSERT_NE(zone, nullptr);
    zone->UpdateMapData(m_pHome, 4096, 4096);
    zone->ShowWindow(18, 0);
    for (int32_t region : {0, 6, 7}) {
        SCOPED_TRACE(region);
        Region().Set(region);
        EngineTestRenderer renderer;
        renderer.m_fCharWidth = 7.0f;
        zone->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::pair<std::u16string, std::vector<double>>> texts;
        for (const RecordingRenderInterface::Call& call : renderer.Calls("DrawTextOutline"))
            texts.push_back({call.text, call.args});
        const double title = double(KColor(255, 255, 255, 145).ToARGB());
        const double black = double(0xFF000000u);
        // "Harbour": 7 x 7 x 26 / 14 = 91 wide; "Quay": 4 x 7 = 28.
        std::vector<std::pair<std::u16string, std::vector<double>>> expected = {
            {u"Harbour", {212 + 254, 84 + 20, title, black, 0, 26}}};
        if (region == 0) expected.push_back({u"Quay", {212 + 286, 84 + 51, title, black, 0, 14}});
        EXPECT_EQ(texts, expected);
    }
}

}  // namespace
