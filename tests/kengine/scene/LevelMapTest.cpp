// The level's map file: the sample map's round trip, scene keys and
// versions, which actors are written, the collision height map, damaged
// files, the scene names, and the terrain and sky records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "MaterialTestSupport.h"
#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "LevelTestSupport.h"
#include "LevelWriter.h"
#include "PackageWriter.h"
#include "TerrainWriter.h"
#include "actors/KAudioActor.h"
#include "actors/KMeshActor.h"
#include "actors/KTriggerActor.h"
#include "engine/KEngine.h"
#include "files/Archive.h"
#include "files/KSystemConfig.h"
#include "particles/KEmitterActor.h"
#include "scene/KCarrierPoint.h"
#include "scene/KLevel.h"
#include "scene/KScenePath.h"
#include "scene/KSkyBox.h"
#include "scene/KTerrain.h"
#include "scene/KTerrainSection.h"
#include "scene/TerrainMaterialRiri.h"
#include "EngineScopes.h"

// A standable actor that answers the downward probe only over one point.
class KLevelMapProbeActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KLevelMapProbeActor)
public:
    void class_PropertiesSetup() override {}
    int CheckIntersect(const KVector3& origin, const KVector3&, float& outDistance, KVector3& outPoint, float,
                       int32_t, KVector3& outNormal) override {
        if (std::fabs(origin.x - m_Pos.x) > 0.5f || std::fabs(origin.y - m_Pos.y) > 0.5f) return 0;
        outDistance = origin.z - 77.0f;
        outPoint = KVector3{origin.x, origin.y, 77.0f};
        outNormal = KVector3{0.0f, 0.0f, 1.0f};
        return 1;
    }
};
IMPLEMENT_KRUNTIME_CLASS(KLevelMapProbeActor, KActor, 0)

// Stands for the game's NPC path class, which servers spawn in a connected
// client (this binary has no game classes).
class KNPCPath : public KActor {
    DECLARE_KRUNTIME_CLASS(KNPCPath)
public:
    void class_PropertiesSetup() override {}
};
IMPLEMENT_KRUNTIME_CLASS(KNPCPath, KActor, 1)

// A static mesh actor that counts how its resources were asked for.
class KLevelMapMeshProbe : public KStaticMeshActor {
    DECLARE_KRUNTIME_CLASS(KLevelMapMeshProbe)
public:
    void class_PropertiesSetup() override {}
    int DirectQueryResource() override {
        ++s_nPlain;
        return 0;
    }
    int DirectQueryResourceForLoadMap() override {
        ++s_nForLoadMap;
        return 0;
    }
    static inline int s_nPlain = 0;
    static inline int s_nForLoadMap = 0;
};
IMPLEMENT_KRUNTIME_CLASS(KLevelMapMeshProbe, KStaticMeshActor, 1)

namespace {

using Bytes = std::vector<uint8_t>;

// The archive string form of a text.
Bytes LevelMapTestString(std::u16string_view text) {
    GameTreeWriter::ArchiveBlock b;
    b.String(text);
    return b.bytes();
}

size_t LevelMapTestFindLast(const Bytes& hay, const Bytes& needle) {
    auto it = std::find_end(hay.begin(), hay.end(), needle.begin(), needle.end());
    return it == hay.end() ? std::string::npos : size_t(it - hay.begin());
}

class LevelMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Singletons.Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        NewActiveLevel();
    }
    void TearDown() override {
        g_bConnectToServer = 0;
    }

    KLevel* NewActiveLevel() {
        if (m_pLevel && !m_pLevel->IsDestroyed()) m_pLevel->Destroy();
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        g_pActiveLevel = m_pLevel;
        return m_pLevel;
    }

    // The file's first word and its block, unpacked.
    bool ReadMap(const char16_t* name, uint32_t& key, Bytes& block) {
        int rc = CArchiveManager::Instance()->Open(ARCHIVE_SCENE, name, [&](CKArchive* a) {
            if (!a->LoadU32(key) || a->ReadBlock() != 0) return -1;
            block.assign(a->GetBlock(), a->GetBlock() + a->GetBlockSize());
            return 0;
        });
        return rc == 0;
    }
    // A map file of the block as it is (a version below 5000 is not packed).
    void WriteRawMap(const char* name, const Bytes& block) {
        ASSERT_TRUE(GameTreeWriter::WriteFileBytes(m_Tree.Path(std::string("Archives/Scenes/") + name + ".kwsc"),
                                                   GameTreeWriter::BuildArchiveFile(4999, block)));
    }
    uint32_t KeyFile(const char* name) {
        const Bytes b = m_Tree.Read(std::string("ArchivesKeys/Scenes/") + name + ".key");
        return b.size() == 4 ? uint32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24) : 0xFFFFFFFFu;
    }

    ScratchGameTree m_Tree{"levelmap"};
    KObjectSystemScope m_Objects{true};
    KSingletonScope m_Singletons;
    KLevel* m_pLevel = nullptr;
    ActiveLevelScope m_ActiveLevel;  // the active level there was comes back
};

TEST_F(LevelMapTest, TheSampleMapLoadsWholeAndSavesTheSameBlockAgain) {
    ASSERT_EQ(LevelTestMaps::WriteMap(KBasicString(LevelWriter::kSampleLevelName), true), 0);
    uint32_t key = 0;
    Bytes built;
    ASSERT_TRUE(ReadMap(u"S000R000", key, built));
    EXPECT_EQ(key, 5000u);  // a new scene (key 0) is written as 5000
    EXPECT_EQ(KeyFile("S000R000"), 5000u);
    const uint32_t timerCounter = KRUNTIME_CLASS(KTimerTriggerActor)->m_unSpawnCount;
    EXPECT_EQ(timerCounter, 2u);

    for (KRuntimeClass* c = KRuntimeClass::GetFirstClass(); c; c = c->m_pNextClass) c->m_unSpawnCount = 0;
    KLogCapture log;
    ASSERT_EQ(m_pLevel->LoadMap(KBasicString(u"S000R000")), 0) << log.Dump();
    EXPECT_EQ(m_pLevel->m_nSceneKey, 5000u);
    EXPECT_EQ(m_pLevel->m_bMapLoaded, 1);
    EXPECT_EQ(m_pLevel->GetLevelName(), KBasicString(u"S000R000"));
    // The class counters are the file's again.
    EXPECT_EQ(KRUNTIME_CLASS(KTimerTriggerActor)->m_unSpawnCount, timerCounter);
    ASSERT_NE(m_pLevel->m_pTerrain, nullptr);
    EXPECT_EQ(m_pLevel->m_pTerrain->m_nTerrainWidth, 512);
    EXPECT_EQ(m_pLevel->m_pTerrain->m_vecWalkableGrid.Count(), 128 * 128);
    EXPECT_EQ(m_pLevel->m_pTerrain->m_vecWalkableGrid[200], 2);
    EXPECT_EQ(m_pLevel->m_pTerrain->m_vecRoughWalkableGrid.Count(), 32 * 32);
    EXPECT_NE(m_pLevel->m_pWeatherController, nullptr);
    EXPECT_NE(m_pLevel->m_pSkyBox, nullptr);
    EXPECT_EQ(m_pLevel->m_vecnCollisionHeight.Count(), 128 * 128);
    EXPECT_EQ(m_pLevel->m_vecnCollisionHeight[0], 0);

    // The tree's walkable grid (re-levelled: level 1 beside an obstacle) and
    // safe area, read back from the map and its "-SafeGrid.dat".
    const GameTreeWriter::Bytes walkable = GameTreeWriter::SampleWalkableGrid();
    const int32_t columns = GameTreeWriter::kSampleWalkColumns;
    for (int32_t i = 0; i < columns * columns; ++i) {
        const uint8_t cell = m_pLevel->m_pTerrain->m_vecWalkableGrid[i];
        ASSERT_EQ(cell == 0, walkable[size_t(i)] == 0) << i;
    }
    EXPECT_EQ(m_pLevel->m_pTerrain->m_vecWalkableGrid[64 * columns + 64], 0);    // the block
    EXPECT_EQ(m_pLevel->m_pTerrain->m_vecWalkableGrid[122 * columns + 99], 1);   // the corridor
    const KVector<uint8_t>& safe = m_pLevel->m_pTerrain->m_vecSafeGrid;
    EXPECT_EQ(Bytes(safe.GetData(), safe.GetData() + safe.Count()), GameTreeWriter::SampleSafeGrid());
    EXPECT_EQ(m_Tree.Read("ServerData/Walkable/S000R000-map.dat").size(), 24u + size_t(columns * columns) * 3);

    // Twenty-four actors: two plain, three triggers with two targets each,
    // the sound, the emitter, the box, the post-render box and the water,
    // the ghosts' scene path with its five nodes, and the warp point with
    // its effect.
    const KVector<KActor*> actors = m_pLevel->GetActorList();
    ASSERT_EQ(actors.Count(), 24);
    int timers = 0, areas = 0, sounds = 0, emitters = 0, meshes = 0, paths = 0, warps = 0, warpEffects = 0;
    for (KActor* a : actors) {
        if (a->IsKindOf(KRUNTIME_CLASS(KCarrierPoint))) {
            ++warps;
            EXPECT_EQ(static_cast<KCarrierPoint*>(a)->m_strCarrierPointName, KBasicString(LevelWriter::kSampleWarpPointName));
        }
        // The warp point's effect is its own, outside the level's space.
        if (a->IsKindOf(KRUNTIME_CLASS(KEmitterActor)) && !a->m_pLevel) {
            ++warpEffects;
            continue;
        }
        // A path's nodes are listed with the level but not placed in space.
        EXPECT_EQ(a->m_bInOctree, a->IsKindOf(KRUNTIME_CLASS(KScenePathControlNode)) ? 0 : 1);
        EXPECT_EQ(a->m_pLevel, m_pLevel);
        if (a->IsKindOf(KRUNTIME_CLASS(KTimerTriggerActor))) ++timers;
        if (a->IsKindOf(KRUNTIME_CLASS(KAreaTriggerActor))) ++areas;
        if (a->IsKindOf(KRUNTIME_CLASS(KAudioActor))) ++sounds;
        if (a->IsKindOf(KRUNTIME_CLASS(KStaticMeshActor))) ++meshes;
        if (a->IsKindOf(KRUNTIME_CLASS(KScenePath))) {
            ++paths;
            EXPECT_EQ(a->m_ActorName, u"Path1");
            EXPECT_EQ(static_cast<KScenePath*>(a)->m_vecControlNode.Count(), 5);
        }
        if (a->IsKindOf(KRUNTIME_CLASS(KEmitterActor))) {
            ++emitters;
            EXPECT_EQ(static_cast<KEmitterActor*>(a)->m_strPackageName,
                      KBasicString(std::u16string_view(PackageWriter::SampleEmitterActorPackage())));
        }
        if (a->IsKindOf(KRUNTIME_CLASS(KTriggerActor))) {
            ASSERT_EQ(a->m_vecpTriggerActorData.Count(), 2);
            for (KTriggerActorData* d : a->m_vecpTriggerActorData) {
                ASSERT_NE(d->m_pTargetActor, nullptr);
                EXPECT_EQ(d->m_pTargetActor->m_bTriggerTarget, 1);
            }
        }
    }
    EXPECT_EQ(timers, 2);
    EXPECT_EQ(areas, 1);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(emitters, 1);
    EXPECT_EQ(meshes, 3);
    EXPECT_EQ(paths, 1);
    EXPECT_EQ(warps, 1);
    EXPECT_EQ(warpEffects, 1);
    ASSERT_NE(m_pLevel->FindKActorByName(KBasicString(LevelWriter::kSamplePostRenderName)), nullptr);
    EXPECT_EQ(m_pLevel->FindKActorByName(KBasicString(LevelWriter::kSamplePostRenderName))->m_bIsPostRender, 1);
    EXPECT_EQ(m_pLevel->m_vecpTriggerActor.Count(), 6);
    auto* sound = static_cast<KAudioActor*>(m_pLevel->FindKActorByName(KBasicString(u"KAudioActor0")));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->m_strSoundsName[1], KBasicString(u"SYSSOUND.CHIME"));

    // Save, load, save: the two blocks are the same, and the key rises.
    ASSERT_EQ(m_pLevel->SaveMap(KBasicString(u"S000R000"), 1), 0);
    EXPECT_TRUE(m_Tree.Exists("Archives/Scenes/S000R000.bak"));
    Bytes first, second;
    ASSERT_TRUE(ReadMap(u"S000R000", key, first));
    EXPECT_EQ(key, 5001u);
    EXPECT_EQ(KeyFile("S000R000"), 5001u);
    EXPECT_EQ(first, built);  // what the builder wrote is what a loaded level writes
    NewActiveLevel();
    ASSERT_EQ(m_pLevel->LoadMap(KBasicString(u"S000R000")), 0);
    ASSERT_EQ(m_pLevel->SaveMap(KBasicString(u"S000R000"), 1), 0);
    ASSERT_TRUE(ReadMap(u"S000R000", key, second));
    EXPECT_EQ(key, 5002u);
    EXPECT_EQ(first, second);
}

TEST_F(LevelMapTest, TheTreeBuilderWritesTheSampleMapOverTheTreesCodeBook) {
    ASSERT_TRUE(GameTreeWriter::WriteTerrainSamples(m_Tree.Root()));
    CTerrainMaterialRiri::DestroyInstance();  // the builder reads the tree's own code book
    m_Singletons.Fresh<KSystemConfig>();      // it names the code-book folder there
    std::string error;
    ASSERT_TRUE(LevelWriter::WriteSampleLevel(m_Tree.Root(), &error)) << error;
    EXPECT_EQ(KeyFile("S000R000"), 5000u);
    EXPECT_EQ(g_pActiveLevel, m_pLevel);  // put back
    // Its grid files are in the tree, and the map loads with them.
    const int32_t cells = GameTreeWriter::kSampleWalkColumns * GameTreeWriter::kSampleWalkColumns;
    const Bytes map = m_Tree.Read("ServerData/Walkable/S000R000-map.dat");
    ASSERT_EQ(map.size(), 24u + size_t(cells) * 3);
    EXPECT_EQ(map[20] | map[21] << 8, 5000);  // the map's revision
    EXPECT_EQ(m_Tree.Read("RiriData/Common1/SafeGrid/S000R000-SafeGrid.dat"), GameTreeWriter::SampleSafeGrid());
    ASSERT_EQ(m_pLevel->LoadMap(KBasicString(u"S000R000")), 0);
    EXPECT_EQ(m_pLevel->GetActorList().Count(), 24);  // with the warp point and its effect
    // The hole cells keep the hole's paint index (3, the code book's last).
    int32_t holeSlots = 0;
    for (const KTerrainSection& section : m_pLevel->m_pTerrain->m_Sections)
        for (uint16_t paint : section.m_vecwSlotPaint) holeSlots += paint == 3 ? 1 : 0;
    EXPECT_EQ(holeSlots, 1);
    EXPECT_EQ(m_pLevel->m_vecnCollisionHeight.Count(), 128 * 128);
    const KVector<uint8_t>& safe = m_pLevel->m_pTerrain->m_vecSafeGrid;
    EXPECT_EQ(Bytes(safe.GetData(), safe.GetData() + safe.Count()), GameTreeWriter::SampleSafeGrid());
    // A point in the safe area counts as safe, one outside does not.
    EXPECT_NE(m_pLevel->m_pTerrain->CheckSafeGrid(KVector3{-256 + 10 * 4 + 2, -256 + 10 * 4 + 2, 0}), 0);
    EXPECT_EQ(m_pLevel->m_pTerrain->CheckSafeGrid(KVector3{0, 0, 0}), 0);
}

// Every level the builder writes names its sky domes' materials: a level
// written with the default sky kept empty names in its record, and the
// loaded sky asked for a material of no name ("DirectGetResourceBase(),
// Error!!" at the login screen).
TEST_F(LevelMapTest, EveryLevelTheTreeBuilderWritesNamesItsSkysMaterials) {
    ASSERT_TRUE(GameTreeWriter::WriteTerrainSamples(m_Tree.Root()));
    CTerrainMaterialRiri::DestroyInstance();
    m_Singletons.Fresh<KSystemConfig>();
    const struct {
        const char16_t* name;
        bool (*write)(const std::filesystem::path&, std::string*);
    } levels[] = {{LevelWriter::kSampleLevelName, &LevelWriter::WriteSampleLevel},
                  {LevelWriter::kLoginLevelName, &LevelWriter::WriteLoginLevel},
                  {LevelWriter::kLargeLevelName, &LevelWriter::WriteLargeLevel},
                  {LevelWriter::kTutorialLevelName, &LevelWriter::WriteTutorialLevel}};
    for (const auto& level : levels) {
        SCOPED_TRACE(KBasicStringToUtf8(KBasicString(level.name)));
        std::string error;
        ASSERT_TRUE(level.write(m_Tree.Root(), &error)) << error;
        KLevel* loaded = NewActiveLevel();
        ASSERT_EQ(loaded->LoadMap(KBasicString(level.name)), 0);
        KSkyBox* sky = loaded->m_pSkyBox;
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->m_bUseStar, 1);
        EXPECT_EQ(sky->m_bUseAtmosphere, 1);
        EXPECT_EQ(sky->m_strStarMaterialName, KBasicString(u"SKY.STARS"));
        EXPECT_EQ(sky->m_strAtmosphereMaterialName, KBasicString(u"SKY.ATMOSPHERE"));
    }
}

TEST_F(LevelMapTest, TheTreeBuildersTutorialMapIsWalkableWhereTheLessonsWalk) {
    ASSERT_TRUE(GameTreeWriter::WriteTerrainSamples(m_Tree.Root()));
    CTerrainMaterialRiri::DestroyInstance();
    m_Singletons.Fresh<KSystemConfig>();
    std::string error;
    ASSERT_TRUE(LevelWriter::WriteTutorialLevel(m_Tree.Root(), &error)) << error;
    ASSERT_EQ(m_pLevel->LoadMap(KBasicString(LevelWriter::kTutorialLevelName)), 0);
    KTerrain* terrain = m_pLevel->m_pTerrain;
    ASSERT_NE(terrain, nullptr);
    struct SPlace {
        const char* what;
        float x, y;
    };
    // A click on the ground there finds the point itself walkable, at the
    // tutorial player's walk level.
    for (const SPlace& place : {SPlace{"the lesson list's place", -196, 114}, SPlace{"before the merchant", -150, -105},
                                SPlace{"the merchant", -140, -130}, SPlace{"the first practice monster", 92, -128},
                                SPlace{"the last practice monster", 162, -61}, SPlace{"a corner", -250, 250}}) {
        SCOPED_TRACE(place.what);
        KVector3 goal{place.x, place.y, 0.0f};
        ASSERT_EQ(terrain->GetNearestWalkablePos(goal, 1, 0), 1);
        EXPECT_EQ(goal.x, place.x);
        EXPECT_EQ(goal.y, place.y);
    }
    // Off the map nothing is walkable.
    KVector3 off{300.0f, 0.0f, 0.0f};
    EXPECT_EQ(terrain->GetNearestWalkablePos(off, 1, 0), 0);
}

TEST_F(LevelMapTest, TheSceneKeyGuardsSavingAndTheVersionIsAtLeast5000) {
    ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"T"), 16, 256, 256, KBasicString(u"Grass")), 0);
    // A level that is not the active one neither loads nor saves.
    g_pActiveLevel = nullptr;
    EXPECT_EQ(m_pLevel->SaveMap(KBasicString(u"S001R000"), 0), -1);
    EXPECT_EQ(m_pLevel->LoadMap(KBasicString(u"S001R000")), -1);
    g_pActiveLevel = m_pLevel;
    // Names that are not one plain path component are refused.
    EXPECT_EQ(m_pLevel->SaveMap(KBasicString(u"..\\S001R000"), 0), -1);
    EXPECT_EQ(m_pLevel->LoadMap(KBasicString(u"a/b")), -1);

    ASSERT_EQ(m_pLevel->SaveMap(KBasicString(u"S001R000"), 0), 0);
    EXPECT_EQ(KeyFile("S001R000"), 5000u);
    // The key file gone or read-only: 212, nothing written.
    const auto keyPath = m_Tree.Path("ArchivesKeys/Scenes/S001R000.key");
    std::filesystem::permissions(keyPath, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    const Bytes before = m_Tree.Read("Archives/Scenes/S001R000.kwsc");
    EXPECT_EQ(m_pLevel->CheckScenceKeyAuthority(KBasicString(u"S001R000")), 0);
    EXPECT_EQ(m_pLevel->SaveMap(KBasicString(u"S001R000"), 0), 212);
    EXPECT_EQ(m_Tree.Read("Archives/Scenes/S001R000.kwsc"), before);
    EXPECT_EQ(m_pLevel->m_nSceneKey, 5000u);
    std::filesystem::remove(keyPath);
    EXPECT_EQ(m_pLevel->SaveMap(KBasicString(u"S001R000"), 0), 212);
    EXPECT_EQ(m_pLevel->GetScenceKey(KBasicString(u"S001R000")), 0u);
    // "AutoPlayMap" never asks for the key file.
    EXPECT_EQ(m_pLevel->SaveMap(KBasicString(u"AutoPlayMap"), 0), 0);
    EXPECT_EQ(m_pLevel->GetScenceKey(KBasicString(u"AutoPlayMap")), 5001u);

    // The writer lifts a version below 5000 and keeps a higher one.
    for (uint32_t given : {17u, 6000u}) {
        m_pLevel->m_nSceneKey = given;
        ASSERT_EQ(CArchiveManager::Instance()->Save(ARCHIVE_SCENE, u"VERSION", &KLevelBase::SaveMapCallBack), 0);
        uint32_t key = 0;
        Bytes block;
        ASSERT_TRUE(ReadMap(u"VERSION", key, block));
        EXPECT_EQ(key, std::max(given, 5000u));
    }
    // Without terrain there is nothing to save.
    m_pLevel->m_pTerrain->Destroy();
    m_pLevel->m_pTerrain = nullptr;
    KLogCapture log;
    EXPECT_EQ(CArchiveManager::Instance()->Save(ARCHIVE_SCENE, u"VERSION", &KLevelBase::SaveMapCallBack), -1);
    EXPECT_TRUE(log.Contains(u"no terrain"));
    // SaveMap asks first, so the saved map is not touched.
    const Bytes kept = m_Tree.Read("Archives/Scenes/S001R000.kwsc");
    m_pLevel->m_nSceneKey = 0;
    EXPECT_EQ(m_pLevel->SaveMap(KBasicString(u"S001R000"), 0), -1);
    EXPECT_EQ(m_Tree.Read("Archives/Scenes/S001R000.kwsc"), kept);
}

TEST_F(LevelMapTest, OnlyLiveActorsInTheOctreeThatMaySaveAreWritten) {
    ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"T"), 16, 256, 256, KBasicString(u"Grass")), 0);
    KActor* kept = m_pLevel->SpawnKActor(KRUNTIME_CLASS(KActor), KVector3{10, 10, 0}, KRotation{}, 1, 1, 0);
    m_pLevel->SpawnKActor(KRUNTIME_CLASS(KActor), KVector3{20, 10, 0}, KRotation{}, 0, 1, 0);  // not in the octree
    KActor* unsaved = m_pLevel->SpawnKActor(KRUNTIME_CLASS(KActor), KVector3{30, 10, 0}, KRotation{}, 1, 1, 0);
    unsaved->m_bEnableToSaveInMap = 0;
    KActor* dead = m_pLevel->SpawnKActor(KRUNTIME_CLASS(KActor), KVector3{40, 10, 0}, KRotation{}, 1, 1, 0);
    m_pLevel->DestroyKActor(dead);  // still listed until the reorganise
    kept->m_ActorName = u"Kept";
    ASSERT_EQ(m_pLevel->SaveMap(KBasicString(u"S002R000"), 0), 0);

    NewActiveLevel();
    g_bConnectToServer = 1;  // nothing here comes from the servers
    ASSERT_EQ(m_pLevel->LoadMap(KBasicString(u"S002R000")), 0);
    const KVector<KActor*> actors = m_pLevel->GetActorList();
    ASSERT_EQ(actors.Count(), 1);
    EXPECT_EQ(actors[0]->m_ActorName, KBasicString(u"Kept"));
    EXPECT_EQ(m_pLevel->m_vecnCollisionHeight.Count(), 0);  // saved without building it
}

TEST_F(LevelMapTest, MeshesNeededAtOnceLoadThroughTheLoadingScreensQuery) {
    struct Case {
        const char* flag;
        uint8_t KActor::*member;
        int32_t sceneLevel;  // the engine's first level-mode switch (login or scripted scene)
        int expected;
    } const cases[] = {
        {"none", nullptr, 0, 0},
        {"m_bCanbeStand", &KActor::m_bCanbeStand, 0, 1},
        {"m_bCollision", &KActor::m_bCollision, 0, 1},
        {"m_bCollisionWithCamera", &KActor::m_bCollisionWithCamera, 0, 1},
        {"m_bPreLoadRes", &KActor::m_bPreLoadRes, 0, 1},
        {"a scene's level", nullptr, 1, 1},
    };
    g_bConnectToServer = 0;
    KEngine engine;
    g_pKEngine = &engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        engine.m_nLevelFileWord = 0;
        NewActiveLevel();
        ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"T"), 16, 256, 256, KBasicString(u"Grass")), 0);
        KActor* mesh =
            m_pLevel->SpawnKActor(KRUNTIME_CLASS(KLevelMapMeshProbe), KVector3{10, 10, 0}, KRotation{}, 1, 1, 0);
        ASSERT_NE(mesh, nullptr);
        if (c.member) mesh->*(c.member) = 1;
        mesh->SetCanbeStand(mesh->m_bCanbeStand);  // its cell learns of the byte written directly
        ASSERT_EQ(m_pLevel->SaveMap(KBasicString(u"S005R000"), 0), 0);
        NewActiveLevel();
        KLevelMapMeshProbe::s_nPlain = KLevelMapMeshProbe::s_nForLoadMap = 0;
        engine.m_nLevelFileWord = c.sceneLevel;
        ASSERT_EQ(m_pLevel->LoadMap(KBasicString(u"S005R000")), 0);
        EXPECT_EQ(KLevelMapMeshProbe::s_nForLoadMap, c.expected);
        EXPECT_EQ(KLevelMapMeshProbe::s_nPlain, 0);
    }
    g_pKEngine = nullptr;
}

TEST_F(LevelMapTest, ServerSpawnedClassesAreDroppedOnlyWhenConnected) {
    ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"T"), 16, 256, 256, KBasicString(u"Grass")), 0);
    KActor* path = m_pLevel->SpawnKActor(KRUNTIME_CLASS(KNPCPath), KVector3{10, 10, 0}, KRotation{}, 1, 1, 0);
    path->m_ActorName = u"Road";
    ASSERT_EQ(m_pLevel->SaveMap(KBasicString(u"S003R000"), 0), 0);
    for (int connected : {0, 1}) {
        NewActiveLevel();
        g_bConnectToServer = connected;
        ASSERT_EQ(m_pLevel->LoadMap(KBasicString(u"S003R000")), 0);
        m_pLevel->ReOrganizeRemainKActor();
        EXPECT_EQ(m_pLevel->GetActorList().Count(), connected ? 0 : 1) << connected;
    }
}

TEST_F(LevelMapTest, TheCollisionMapHasOneProbedHeightPerCell) {
    ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"T"), 16, 512, 256, KBasicString(u"Grass")), 0);
    m_pLevel->m_strLevelName = u"S004R000";
    // Section 0 sunk out of every probe's reach; one standable point over
    // the first cell centre (-254, -126).
    KTerrainSection* sunk = m_pLevel->m_pTerrain->GetSection(0, 0);
    KVector<float> deep;
    for (int32_t i = 0; i < sunk->m_vecVertex.Count(); ++i) deep.PushBack(-100000.0f);
    ASSERT_EQ(sunk->SetHeightField(deep), 1);
    KActor* probe = m_pLevel->SpawnKActor(KRUNTIME_CLASS(KLevelMapProbeActor), KVector3{-254, -126, 0}, KRotation{}, 1, 1, 0);
    probe->SetCanbeStand(1);
    KLogCapture log;
    m_pLevel->BuildCollisionHeightMap();
    ASSERT_EQ(m_pLevel->m_vecnCollisionHeight.Count(), 128 * 64);
    EXPECT_EQ(m_pLevel->m_vecnCollisionHeight[0], 77);
    EXPECT_EQ(m_pLevel->m_vecnCollisionHeight[1], 0);
    EXPECT_EQ(m_pLevel->m_vecnCollisionHeight[128 * 64 - 1], 0);
    // Section 0 holds 16 x 8 cells; all but the probed one found nothing,
    // each logged once.
    EXPECT_EQ(log.Count(u"Can not find Z value when store 2D CollisionMap at Scene S004R000"), 127u);
}

TEST_F(LevelMapTest, DamagedMapsAreRefusedWithALogLine) {
    ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"T"), 16, 256, 256, KBasicString(u"Grass")), 0);
    KActor* a = m_pLevel->SpawnKActor(KRUNTIME_CLASS(KLevelMapProbeActor), KVector3{10, 10, 0}, KRotation{}, 1, 1, 0);
    a->m_ActorName = u"Probe";
    ASSERT_EQ(m_pLevel->SaveMap(KBasicString(u"GOOD"), 0), 0);
    a->m_ActorName = u"KMonsterMaster3";
    m_pLevel->m_nSceneKey = 0;  // a new scene: no key file asked for
    ASSERT_EQ(m_pLevel->SaveMap(KBasicString(u"MONSTER"), 0), 0);
    uint32_t key = 0;
    Bytes good, monster;
    ASSERT_TRUE(ReadMap(u"GOOD", key, good));
    ASSERT_TRUE(ReadMap(u"MONSTER", key, monster));
    WriteRawMap("PLAIN", good);

    const Bytes probeName = LevelMapTestString(u"KLevelMapProbeActor");
    const size_t classAt = LevelMapTestFindLast(good, probeName);
    const size_t tagAt = LevelMapTestFindLast(good, LevelMapTestString(u"Actor Tag"));
    ASSERT_NE(classAt, std::string::npos);
    ASSERT_NE(tagAt, std::string::npos);
    auto spliceClass = [&](std::u16string_view name) {
        Bytes b(good.begin(), good.begin() + long(classAt));
        const Bytes s = LevelMapTestString(name);
        b.insert(b.end(), s.begin(), s.end());
        b.insert(b.end(), good.begin() + long(classAt + probeName.size()), good.end());
        return b;
    };
    auto setWord = [&](size_t at, uint32_t v) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
        return b;
    };
    Bytes wrongHeights = setWord(good.size() - 4, 1);
    wrongHeights.insert(wrongHeights.end(), {7, 0, 0, 0});
    struct Case {
        const char* name;
        Bytes block;
        const char16_t* reason;
    } const cases[] = {
        {"CUT4", Bytes(good.begin(), good.begin() + 3), u"cut short"},
        {"CUTTAG", Bytes(good.begin(), good.begin() + long(tagAt) + 5), u"the tag"},
        {"CUTEND", Bytes(good.begin(), good.end() - 1), u"cut short"},
        {"CLASSES", setWord(0, 0x7FFFFFFF), u"more class entries"},
        {"ZEROSTR", setWord(4, 0), u"a class name"},
        {"ODDSTR", setWord(4, 7), u"a class name"},
        {"ACTORS", setWord(tagAt + LevelMapTestString(u"Actor Tag").size(), 0x10000000), u"more actors"},
        {"UNKNOWN", spliceClass(u"KNoSuchClass"), u"KNoSuchClass"},
        {"NOTACTOR", spliceClass(u"KTerrain"), u"KTerrain"},
        {"HEIGHTS", wrongHeights, u"collision height count"},
        {"MONSTER", monster, u"MONSTER ERROR"},
    };
    {
        NewActiveLevel();
        ASSERT_EQ(m_pLevel->LoadMap(KBasicString(u"PLAIN")), 0);  // the unmodified block loads
    }
    for (const Case& c : cases) {
        if (std::string(c.name) != "MONSTER") WriteRawMap(c.name, c.block);
        NewActiveLevel();
        KLogCapture log;
        EXPECT_EQ(m_pLevel->LoadMap(KBasicString(std::u16string(c.name, c.name + std::strlen(c.name)).c_str())), -1)
            << c.name;
        EXPECT_TRUE(log.Contains(u"refused")) << c.name << log.Dump();
        EXPECT_TRUE(log.Contains(c.reason)) << c.name << log.Dump();
        EXPECT_EQ(m_pLevel->m_bMapLoaded, 0) << c.name;
    }
    EXPECT_EQ(KLevelBase::s_pLoadingLevel, nullptr);
}

TEST_F(LevelMapTest, SavingWritesTheGridFilesAndLoadingReadsTheSafeGrid) {
    ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"T"), 16, 256, 256, KBasicString(u"Grass")), 0);
    KTerrain* terrain = m_pLevel->m_pTerrain;
    const int32_t cells = 64 * 64;
    for (int32_t i = 1; i < cells; ++i) terrain->m_vecWalkableGrid[i] = 2;
    terrain->m_vecSafeGrid[5] = 1;
    terrain->m_vecSafeGrid[64 * 3 + 7] = 3;
    const Bytes safe(terrain->m_vecSafeGrid.GetData(), terrain->m_vecSafeGrid.GetData() + cells);
    auto word = [](const Bytes& b, size_t at) {
        return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
    };
    for (uint32_t revision : {5000u, 5001u}) {
        ASSERT_EQ(m_pLevel->SaveMap(KBasicString(u"S005R000"), 0), 0);
        const Bytes map = m_Tree.Read("ServerData/Walkable/S005R000-map.dat");
        ASSERT_EQ(map.size(), 24u + size_t(cells) * 3);
        EXPECT_EQ(word(map, 0), 256u);
        EXPECT_EQ(word(map, 16), uint32_t(cells));
        EXPECT_EQ(word(map, 20), revision);  // the map file's own revision
        // The cells as the record holds them after re-levelling.
        EXPECT_TRUE(std::equal(map.begin() + 24, map.begin() + 24 + cells, terrain->m_vecWalkableGrid.GetData()));
        EXPECT_EQ(map[24], 0);
        EXPECT_EQ(map[24 + 1], 1);
        EXPECT_EQ(m_Tree.Read("RiriData/Common1/SafeGrid/S005R000-SafeGrid.dat"), safe);
    }
    for (bool withFile : {true, false}) {
        if (!withFile) std::filesystem::remove(m_Tree.Path("RiriData/Common1/SafeGrid/S005R000-SafeGrid.dat"));
        NewActiveLevel();
        ASSERT_EQ(m_pLevel->LoadMap(KBasicString(u"S005R000")), 0);
        const KVector<uint8_t>& loaded = m_pLevel->m_pTerrain->m_vecSafeGrid;
        ASSERT_EQ(loaded.Count(), cells);
        EXPECT_EQ(Bytes(loaded.GetData(), loaded.GetData() + cells), withFile ? safe : Bytes(size_t(cells), 0));
        EXPECT_EQ(m_pLevel->m_pTerrain->CheckSafeGrid(KVector3{-128 + 7 * 4 + 2, -128 + 3 * 4 + 2, 0}),
                  withFile ? 3 : 0);
    }
}

TEST_F(LevelMapTest, SavingPutsTheMapsCarrierPointsIntoTheSharedTable) {
    // Region 3 does not know points 6400 and 6401; the shared file keeps them.
    m_Singletons.Fresh<KSystemConfig>()->m_nRegionNo = 3;
    const std::string file = "RiriData/Common1/CarrierPointInfo.dat";
    const std::u16string line6400 = u"6400,S064R000,0.000000,0.000000,0.000000,10,10,0,0,0,6401,NONE,0";
    const std::u16string line1601 = u"1601,S016R000,1.000000,2.000000,3.000000,20,20,0,0,0,6400,NONE,0";
    ASSERT_TRUE(GameTreeWriter::WriteFileBytes(
        m_Tree.Path(file), GameTreeWriter::Utf16Text(line6400 + u"\n" + line1601 + u"\n" +
                                                     u"1605,S016R000,0,0,0,10,10,0,0,0,0,OLD,0\n")));
    ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"T"), 16, 256, 256, KBasicString(u"Grass")), 0);
    auto* point = static_cast<KCarrierPoint*>(
        m_pLevel->SpawnKActor(KRUNTIME_CLASS(KCarrierPoint), KVector3{10, 20, 0}, KRotation{}, 1, 1, 0));
    point->m_strCarrierPointName = u"1606";
    point->m_strToCarrierPointName = u"1605";
    point->m_strCarrierEffectName = u"warp.one";
    auto* door = static_cast<KDoorCarrierPoint*>(
        m_pLevel->SpawnKActor(KRUNTIME_CLASS(KDoorCarrierPoint), KVector3{30, 20, 0}, KRotation{}, 1, 1, 0));
    door->m_strCarrierPointName = u"1605";
    door->m_strToCarrierPointName = u"1606";
    // Not in the map: not in the table either.
    auto* outside = static_cast<KCarrierPoint*>(
        m_pLevel->SpawnKActor(KRUNTIME_CLASS(KCarrierPoint), KVector3{50, 20, 0}, KRotation{}, 0, 1, 0));
    outside->m_strCarrierPointName = u"1607";
    ASSERT_EQ(m_pLevel->SaveMap(KBasicString(u"S016R000"), 0), 0);
    EXPECT_EQ(m_pLevel->m_pCarrierPoint, nullptr);  // only while the map is written

    const Bytes bytes = m_Tree.Read(file);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    std::u16string text;
    for (size_t k = 2; k + 1 < bytes.size(); k += 2) text.push_back(char16_t(bytes[k] | bytes[k + 1] << 8));
    EXPECT_NE(text.find(line6400 + u"\n"), std::u16string::npos) << "kept as written";
    EXPECT_NE(text.find(line1601 + u"\n"), std::u16string::npos) << "its target not rewritten";
    EXPECT_NE(text.find(u"1606,S016R000,10.000000,20.000000,"), std::u16string::npos);
    EXPECT_NE(text.find(u",1605,WARP.ONE,1\n"), std::u16string::npos);  // new: flag 1, upper case
    EXPECT_NE(text.find(u"1605,S016R000,30.000000,20.000000,"), std::u16string::npos);
    EXPECT_NE(text.find(u",1606,NONE,0\n"), std::u16string::npos);  // a door; the file's flag kept
    EXPECT_EQ(text.find(u"1607,"), std::u16string::npos);
    EXPECT_EQ(text.find(u"OLD"), std::u16string::npos);

    // Loading reads the table for the actors and drops it; the file stays.
    NewActiveLevel();
    ASSERT_EQ(m_pLevel->LoadMap(KBasicString(u"S016R000")), 0);
    EXPECT_EQ(m_pLevel->m_pCarrierPoint, nullptr);
    EXPECT_EQ(m_Tree.Read(file), bytes);

    // A table read only in part (a line longer than the reader's buffer) is
    // not written back over the whole file.
    const Bytes damaged = GameTreeWriter::Utf16Text(line1601 + u"\n" + std::u16string(2000, u'x') + u"\n" + line6400 + u"\n");
    ASSERT_TRUE(GameTreeWriter::WriteFileBytes(m_Tree.Path(file), damaged));
    KLogCapture log;
    ASSERT_EQ(m_pLevel->SaveMap(KBasicString(u"S016R000"), 0), 0);
    EXPECT_TRUE(log.Contains(u"read only in part")) << log.Dump();
    EXPECT_EQ(m_Tree.Read(file), damaged);
}

TEST_F(LevelMapTest, SceneNamesAndMapNumbersConvertBothWays) {
    EXPECT_EQ(TransMapNoByMapID(160000), KBasicString(u"S016R000"));
    EXPECT_EQ(TransMapNoBy1("S016R000"), 160000);
    EXPECT_EQ(TransMapNoBy2(KBasicString(u"S016R000")), 160000);
    EXPECT_EQ(TransMapNoByMapID(1234567), KBasicString(u"S123R456"));
    EXPECT_EQ(TransMapNoByMapID(9999999), KBasicString(u"S999R999"));
    EXPECT_EQ(TransMapNoBy1("S999R999"), 9999990);
    KLogCapture log;
    EXPECT_TRUE(TransMapNoByMapID(10000000).IsEmpty());
    EXPECT_TRUE(TransMapNoByMapID(-10).IsEmpty());
    for (const char* bad : {"", "S16R0", "S016R0000", "s016r000", "S0A6R000", "..\\S016R000",
                            "S016R000S016R000S016R000S016R000S016R000"})
        EXPECT_EQ(TransMapNoBy1(bad), -1) << bad;
    EXPECT_EQ(TransMapNoBy1(nullptr), -1);
    EXPECT_EQ(TransMapNoBy2(KBasicString(u"S016 R00")), -1);
    EXPECT_GE(log.Count(u"not a scene name"), 8u);
}

TEST_F(LevelMapTest, TheTerrainRecordRoundTripsAndReLevelsTheWalkableGrid) {
    auto* terrain = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
    ASSERT_EQ(terrain->CreateTerrainData(nullptr, 16, 256, 256, KBasicString(u"Grass")), 0);
    const int32_t f = 64;  // walkable cells per row
    terrain->m_vecWalkableGrid.Resize(f * f);
    for (int32_t i = 0; i < f * f; ++i) terrain->m_vecWalkableGrid[i] = 1;
    const int32_t hole = 10 * f + 10;
    terrain->m_vecWalkableGrid[hole] = 0x20;     // walk level 0, an attribute bit
    terrain->m_vecWalkableGrid[hole + 1] = 0x22;  // beside it, with an attribute
    terrain->m_vecWalkableGrid[30 * f + 30] = 0x11;
    terrain->m_bUseLightMap = 1;
    terrain->m_strShadowColorPkg = u"SHADE";
    terrain->m_vecMarkedGrid.PushBack(7);
    const Bytes saved = CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(terrain->SaveTerrainData(a), 0); });
    // Re-levelled in memory: the hole's neighbours 1, interior cells 2,
    // attribute bits kept; a row's last cell sees the next row's first.
    EXPECT_EQ(terrain->m_vecWalkableGrid[hole], 0x20);
    EXPECT_EQ(terrain->m_vecWalkableGrid[hole + 1], 0x21);
    EXPECT_EQ(terrain->m_vecWalkableGrid[hole - f - 1], 0x01);
    EXPECT_EQ(terrain->m_vecWalkableGrid[hole + 2], 0x02);
    EXPECT_EQ(terrain->m_vecWalkableGrid[30 * f + 30], 0x12);
    EXPECT_EQ(terrain->m_vecRoughWalkableGrid.Count(), 16 * 16);
    EXPECT_EQ(terrain->m_vecRoughWalkableGrid[0], terrain->m_vecWalkableGrid[2 * f + 2]);

    auto* copy = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
    CKArchive archive;
    archive.AttachLoadedCopy(u"TERRAIN", saved.data(), saved.size());
    ASSERT_EQ(copy->LoadTerrainData(&archive, 256, 256), 0);
    EXPECT_EQ(archive.GetBlockPosition(), archive.GetBlockSize());
    EXPECT_EQ(copy->m_bUseLightMap, 1);
    EXPECT_EQ(copy->m_strShadowColorPkg, KBasicString(u"SHADE"));
    ASSERT_EQ(copy->m_vecMarkedGrid.Count(), 1);
    EXPECT_EQ(copy->m_vecWalkableGrid[hole + 1], 0x21);
    EXPECT_EQ(copy->m_vecSafeGrid.Count(), f * f);
    EXPECT_EQ(copy->m_vecSafeGrid[hole], 0);
    EXPECT_EQ(CKArchive::SaveToBytes([&](CKArchive* a) { copy->SaveTerrainData(a); }), saved);
    // The pairs' first bytes are 0: the grids are the record's last bytes.
    const size_t grids = size_t(f * f + 16 * 16) * 2;
    for (size_t i = saved.size() - grids; i < saved.size(); i += 2) ASSERT_EQ(saved[i], 0) << i;

    // A record whose size is not the map's, or one cut short, is refused.
    KLogCapture log;
    for (int32_t width : {512, 256}) {
        auto* other = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
        CKArchive a;
        if (width == 512)
            a.AttachLoadedCopy(u"TERRAIN", saved.data(), saved.size());
        else
            a.AttachLoadedCopy(u"TERRAIN", saved.data(), saved.size() - 1);
        EXPECT_EQ(other->LoadTerrainData(&a, width, 256), -1);
        other->Destroy();
    }
    EXPECT_EQ(log.Count(u"KTerrain::LoadTerrainData refused"), 2u);
    terrain->Destroy();
    copy->Destroy();
}

// The record's tile size (its first word) against its 256 x 256 terrain:
// only one that divides the sections' 32 units loads. Sizes from 2^28 up
// once overflowed the span of a section's tiles (eight tiles), and 2^29 and
// 2^30 wrapped it to 0, a division by zero that ended the program.
TEST_F(LevelMapTest, ATerrainRecordsTileSizeThatCannotDivideItsSectionsIsRefused) {
    auto* terrain = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
    ASSERT_EQ(terrain->CreateTerrainData(nullptr, 16, 256, 256, KBasicString(u"Grass")), 0);
    const Bytes saved = CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(terrain->SaveTerrainData(a), 0); });
    terrain->Destroy();
    ASSERT_GE(saved.size(), 4u);
    struct Case {
        uint32_t tileSize;
        int result;
    } const cases[] = {
        {16, 0}, {4, 0}, {64, -1}, {1u << 28, -1}, {1u << 29, -1}, {1u << 30, -1}, {1u << 31, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tileSize);
        Bytes record = saved;
        for (int i = 0; i < 4; ++i) record[size_t(i)] = uint8_t(c.tileSize >> (8 * i));
        auto* loaded = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
        CKArchive a;
        a.AttachLoadedCopy(u"TERRAIN", record.data(), record.size());
        KLogCapture log;
        EXPECT_EQ(loaded->LoadTerrainData(&a, 256, 256), c.result) << log.Dump();
        EXPECT_EQ(log.Count(u"KTerrain::LoadTerrainData refused: a tile size that does not divide the sections\n"),
                  c.result == 0 ? 0u : 1u)
            << log.Dump();
        if (c.result == 0) EXPECT_EQ(loaded->m_nGridSize, int32_t(c.tileSize));
        loaded->Destroy();
    }
}

// The sizes a map or the editor gives a terrain: powers of two whose
// sections hold whole tiles, and no more tiles than an int indexes.
TEST_F(LevelMapTest, TerrainSizesNeedWholeTilesInEachSectionAndAnIndexForEveryTile) {
    struct Case {
        int32_t width, height, tileSize;
        int result;
        int32_t maxGridIndex;  // when set
    } const cases[] = {
        {256, 256, 16, 0, 255},
        {256, 128, 16, 0, 127},
        {32768, 32768, 1, 0, (1 << 30) - 1},
        {65536, 32768, 1, -1, 0},         // 2^31 tiles
        {1 << 30, 1 << 30, 1 << 20, 0, (1 << 20) - 1},
        {1 << 30, 1 << 30, 1, -1, 0},     // 2^60 tiles
        {256, 256, 1 << 28, -1, 0},       // a span past 32 bits
        {256, 256, 1 << 29, -1, 0},       // a span that wrapped to 0
        {256, 256, 64, -1, 0},            // a span wider than the section
        {256, 256, 0, -1, 0},
        {256, 255, 16, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " by " << c.tileSize);
        auto* terrain = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
        EXPECT_EQ(terrain->SetTerrainSize(c.width, c.height, c.tileSize), c.result);
        if (c.result == 0) EXPECT_EQ(terrain->m_nMaxGridIndex, c.maxGridIndex);
        terrain->Destroy();
    }
}

TEST_F(LevelMapTest, TheSkyRecordRoundTripsAndItsNamesSwitchTheLayers) {
    auto* sky = static_cast<KSkyBox*>(KObject::CreateObject(KRUNTIME_CLASS(KSkyBox)));
    EXPECT_FLOAT_EQ(sky->m_fNight2DayMidTime, 0.25f);
    EXPECT_FLOAT_EQ(sky->m_matWorld.m[3][2], -5.0f);
    sky->m_vScale = KVector3{2, 3, 4};
    sky->m_fHeight = -9.0f;
    sky->m_strSunMaterialName = u"SKY.SUN";
    sky->m_fMoonShineDecay = 0.5f;
    sky->m_fDay2NightEndTime = 0.9f;
    for (int i = 0; i < 2; ++i)
        sky->m_vecbMaterialAttr.PushBack(
            static_cast<KSkyBoxMaterialAttr*>(KObject::CreateObject(KRUNTIME_CLASS(KSkyBoxMaterialAttr))));
    sky->m_vecbMaterialAttr[1]->m_bUseDecayAlpha = 1;
    const Bytes saved = CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(sky->SaveSkyBoxData(a), 0); });
    // 4 + 4 floats and switches, nine strings, 9 floats, the pairs, 4 times.
    size_t strings = 0;
    for (const char16_t* s : {u"SKY.002", u"SKY.001", u"SKY.SKYBOX", u"", u"", u"SKY.SUN", u"SKY.005", u"SKY.003",
                              u"SKY.003"})
        strings += 4 + 2 * (std::u16string_view(s).size() + 1);
    EXPECT_EQ(saved.size(), 32 + strings + 36 + 4 + 4 + 16);

    auto* copy = static_cast<KSkyBox*>(KObject::CreateObject(KRUNTIME_CLASS(KSkyBox)));
    copy->m_vecbMaterialAttr.PushBack(
        static_cast<KSkyBoxMaterialAttr*>(KObject::CreateObject(KRUNTIME_CLASS(KSkyBoxMaterialAttr))));
    CKArchive archive;
    archive.AttachLoadedCopy(u"SKY", saved.data(), saved.size());
    ASSERT_EQ(copy->LoadSkyBoxData(&archive), 0);  // the second pair is read and dropped
    EXPECT_EQ(archive.GetBlockPosition(), archive.GetBlockSize());
    EXPECT_EQ(copy->m_strSunMaterialName, KBasicString(u"SKY.SUN"));
    EXPECT_FLOAT_EQ(copy->m_fDay2NightMidTime, 0.8f);
    EXPECT_FLOAT_EQ(copy->m_matWorld.m[1][1], 3.0f);
    EXPECT_FLOAT_EQ(copy->m_matWorld.m[3][2], -9.0f);
    EXPECT_EQ(copy->m_vecbMaterialAttr.Count(), 1);
    EXPECT_EQ(copy->m_vecbMaterialAttr[0]->m_bUseDecayAlpha, 0);

    // "NONE" as the atmosphere's material turns that layer off; as the
    // star's material it does not (the star mesh's name decides).
    copy->m_strStarMaterialName = u"NONE";
    copy->m_strAtmosphereMaterialName = u"NONE.NONE";
    copy->m_bUseStar = 1;  // (off when this tree has no star mesh)
    const Bytes none = CKArchive::SaveToBytes([&](CKArchive* a) { copy->SaveSkyBoxData(a); });
    CKArchive again;
    again.AttachLoadedCopy(u"SKY", none.data(), none.size());
    ASSERT_EQ(sky->LoadSkyBoxData(&again), 0);
    EXPECT_EQ(sky->m_bUseStar, 1);
    EXPECT_EQ(sky->m_bUseAtmosphere, 0);
    // Cut short: refused.
    KLogCapture log;
    CKArchive cut;
    cut.AttachLoadedCopy(u"SKY", none.data(), none.size() - 3);
    EXPECT_EQ(sky->LoadSkyBoxData(&cut), -1);
    EXPECT_TRUE(log.Contains(u"KSkyBox::LoadSkyBoxData refused"));
    sky->Destroy();
    copy->Destroy();
}

}  // namespace

// The sample map's drawing contents (LevelWriter::FillSampleLevel over the
// sample packages): hole cells painted with "TERRAIN.000" that the draw and
// the projectors leave out, inside the grid's unwalkable block; the box, the
// post-render box and the water surface mirroring both.
namespace {

class SampleMapContentsTest : public ::testing::Test {
protected:
    ~SampleMapContentsTest() noexcept override {}
    void SetUp() override {
        m_Env.WriteSamplePackages();
        CTerrainMaterialRiri* book = m_Singletons.Fresh<CTerrainMaterialRiri>();
        // The sample code book's books, in the tree's order.
        for (const GameTreeWriter::CodeBookRecord& record : GameTreeWriter::SampleCodeBooks()) {
            KMatCodeBook* b = new KMatCodeBook;
            b->m_ResName.SetResName(KBasicString(record.resource.c_str()));
            b->m_nElementType = int32_t(record.elementType);
            b->A.Element = KBasicString(record.aElement.c_str());
            b->A.Group = KBasicString(record.aGroup.c_str());
            b->B.Element = KBasicString(record.bElement.c_str());
            b->B.Group = KBasicString(record.bGroup.c_str());
            ASSERT_EQ(book->AddTexture(b), 0);
        }
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_NE(m_pLevel, nullptr);
        g_pActiveLevel = m_pLevel;
        ASSERT_EQ(LevelWriter::FillSampleLevel(m_pLevel), 0);
        ASSERT_NE(m_pLevel->m_pTerrain, nullptr);
    }

    // The section holding (x, y) and the index of its cell there.
    KTerrainSection* CellAt(float x, float y, int32_t& cell) {
        for (KTerrainSection& s : m_pLevel->m_pTerrain->m_Sections)
            if (x >= float(s.m_nOriginX) && y >= float(s.m_nOriginY) && x < float(s.m_nOriginX + s.m_nWidth) &&
                y < float(s.m_nOriginY + s.m_nHeight)) {
                cell = int32_t(y - float(s.m_nOriginY)) / s.m_nStep * s.CellsPerRow() +
                       int32_t(x - float(s.m_nOriginX)) / s.m_nStep;
                return &s;
            }
        return nullptr;
    }

    RecordTestEnvironment m_Env;
    KSingletonScope m_Singletons;
    KLevel* m_pLevel = nullptr;
    ActiveLevelScope m_ActiveLevel;  // the active level there was comes back
};

TEST_F(SampleMapContentsTest, HoleCellsAreNotDrawnAndLieInTheUnwalkableBlock) {
    const float first = LevelWriter::kSampleHoleFirst;
    struct Case {
        float x, y;
        bool hole;
    } const cases[] = {
        // Cell centres: the two faces of a cell meet there.
        {first + 8, first + 8, true},   {first + 24, first + 8, true},  {first + 8, first + 24, true},
        {first + 24, first + 24, true}, {first - 8, first + 8, false},  {first + 40, first + 8, false},
        {first + 8, first + 40, false}, {8.0f, 8.0f, false},
    };
    KTerrain* terrain = m_pLevel->m_pTerrain;
    for (const Case& c : cases) {
        int32_t cell = -1;
        KTerrainSection* s = CellAt(c.x, c.y, cell);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(cell, 0);
        ASSERT_LT(cell, s->m_vecCell.Count());
        EXPECT_EQ(s->IsHoleSlot(s->m_vecCell[cell].nSlot), c.hole) << c.x << "," << c.y;
        // Every render entry of the cell is in the cell's slot (drawn by its batch).
        for (const STerrainRenderEntry& e : s->m_vecRenderList) {
            if (e.nCell != cell) continue;
            EXPECT_EQ(e.nSlot, s->m_vecCell[cell].nSlot);
        }
        // The projectors' triangles: none over paint 0 (the sample's grass),
        // the cell's two faces elsewhere, hole cells included.
        KVector<KVector2> square;
        for (const KVector2& p : {KVector2{c.x - 0.5f, c.y - 0.5f}, KVector2{c.x + 0.5f, c.y - 0.5f},
                                  KVector2{c.x + 0.5f, c.y + 0.5f}, KVector2{c.x - 0.5f, c.y + 0.5f}})
            square.PushBack(p);
        KVector<float> triangles;
        const int32_t slot = s->m_vecCell[cell].nSlot;
        const bool paintZero = slot >= 0 && slot < s->m_vecwSlotPaint.Count() && s->m_vecwSlotPaint[slot] == 0;
        EXPECT_EQ(s->GetTriangleList(triangles, square, 0), paintZero ? 0 : 2) << c.x << "," << c.y;
        if (c.hole) {
            // No ground to stand on: the walkable grid says so.
            const int32_t column = int32_t(c.x + 256.0f) / 4, row = int32_t(c.y + 256.0f) / 4;
            EXPECT_EQ(terrain->m_vecWalkableGrid[row * (512 / 4) + column], 0);
        }
    }
    // The hole's batch is skipped; the other batches of that section are built.
    int32_t cell = -1;
    KTerrainSection* s = CellAt(first + 8, first + 8, cell);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_vecwSlotPaint.Count(), 2);
    EXPECT_EQ(s->m_vecBatch.Count(), 2);
}

TEST_F(SampleMapContentsTest, TheWaterMirrorsTheBoxAndThePostRenderBox) {
    auto* box = dynamic_cast<KStaticMeshActor*>(m_pLevel->FindKActorByName(KBasicString(LevelWriter::kSampleBoxName)));
    auto* late =
        dynamic_cast<KStaticMeshActor*>(m_pLevel->FindKActorByName(KBasicString(LevelWriter::kSamplePostRenderName)));
    auto* water =
        dynamic_cast<KStaticMeshActor*>(m_pLevel->FindKActorByName(KBasicString(LevelWriter::kSampleWaterName)));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(late, nullptr);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(box->m_bIsPostRender, 0);
    EXPECT_EQ(late->m_bIsPostRender, 1);
    EXPECT_EQ(water->m_bIsPostRender, 0);
    EXPECT_TRUE(box->m_strMeshResProp == u"STATICMESH5000.BOX");
    EXPECT_TRUE(water->m_strMeshResProp == u"STATICMESH5000.SHINE");
    ASSERT_NE(water->m_pWaterProp, nullptr);
    EXPECT_EQ(water->m_pWaterProp->m_bUseMirror, 1u);
    EXPECT_TRUE(water->m_pWaterProp->m_strMirrorActorNameList == u"S000Box,S000LateBox");
    water->m_pWaterProp->DigestMirrorActorList();
    ASSERT_EQ(water->m_pWaterProp->m_vecpMirrorActor.Count(), 2);
    EXPECT_EQ(water->m_pWaterProp->m_vecpMirrorActor[0], box);
    EXPECT_EQ(water->m_pWaterProp->m_vecpMirrorActor[1], late);
}

// The tutorial's map is open ground: every place a lesson puts someone, and
// a step from it, is a walkable cell where a walk may end (the walking
// lesson's keys and ground clicks find their goal there), and none is safe.
TEST_F(SampleMapContentsTest, TheTutorialMapIsWalkableWhereverTheLessonsGo) {
    auto* tutorial = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ASSERT_NE(tutorial, nullptr);
    g_pActiveLevel = tutorial;
    ASSERT_EQ(LevelWriter::FillTutorialLevel(tutorial), 0);
    KTerrain* terrain = tutorial->m_pTerrain;
    ASSERT_NE(terrain, nullptr);
    const struct {
        float x, y;
    } places[] = {{-219, 98}, {-189, 145}, {-189, 98}, {-206, 146}, {-189, 125}, {0, 135},
                  {3, 185},   {-247, 18},  {-140, -130}, {92, -128}, {162, -61}, {-255, -255}};
    for (const auto& p : places) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        KVector3 goal{p.x, p.y, 0.0f};
        const int32_t cell = terrain->GetWalkableGridIndex(goal);
        EXPECT_EQ(terrain->CheckWalkableGrid(cell, 1, 16), 1);  // as a pawn asks
        EXPECT_EQ(terrain->GetNearestWalkablePos(goal, 1, 16), 1);
        EXPECT_EQ(terrain->CheckSafeGrid(goal), 0);
    }
    tutorial->Destroy();
    g_pActiveLevel = m_pLevel;
}

}  // namespace
