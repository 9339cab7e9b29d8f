// Emitter actors and the emitter manager as the game uses them: spawning by
// package name (ids, the manager's table and the scene map's registry, the
// failures), handles that outlive their effect, the tick (delays, sounds,
// warm-up, the inactive interval, automatic resets and removal), graceful
// stops, post-UI placements and the weather stages' emitters.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "KLogCapture.h"
#include "PackageWriter.h"
#include "files/Archive.h"
#include "core/ClassPropertiesRiri.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "ParticleTestSupport.h"
#include "particles/EmitterManager.h"
#include "particles/EmitterElementText.h"
#include "particles/KEmitterActor.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"
#include "EngineScopes.h"
#include "ValueScope.h"

namespace {

// Spawns with the ordinary arguments (no owner, no level flags).
KEmitterActor* EmitterSpawn(const char16_t* name, bool currentLevel = false) {
    // The fixed position 1, 2, 3 is what the tests compare the spawned actor's place with. The
    // flag for the current level decides whether the effect is entered in the scene map or in the
    // manager's own table.
    return CEmitterManager::Instance()->SpawnEmitterActorbyPackageName(KVector3{1.0f, 2.0f, 3.0f}, KBasicString(name),
                                                                        nullptr, currentLevel, false, 0, 0, 0);
}

// Writes the sample packages before making the manager, so the EMITTER5000 names can be found by
// the first spawn. The environment is declared before the singletons and therefore outlives the
// manager.
class EmitterManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Env.WriteSamplePackages();
        m_pManager = m_Singletons.Fresh<CEmitterManager>();
    }
    RecordTestEnvironment m_Env;
    KSingletonScope m_Singletons;
    CEmitterManager* m_pManager = nullptr;
};

TEST_F(EmitterManagerTest, SpawnsNumberFromOneAndResolveUntilTheEffectIsGone) {
    EXPECT_EQ(EmitterSpawn(u"NONE"), nullptr);
    EXPECT_EQ(EmitterSpawn(u""), nullptr);
    EXPECT_EQ(m_pManager->m_dwNextEmitterID, 1u) << "refused names use no id";
    {
        // The capture is confined to this block, so the later spawns are not recorded in it.
        KLogCapture log;
        EXPECT_EQ(EmitterSpawn(u"EMITTER5000.NOSUCH"), nullptr);
        EXPECT_EQ(log.Count(u"CEmitterManager::ReferenceParticleByName()...FAILED!!!CANNOT Find EMITTER5000.NOSUCH "
                            u"Emitter File"),
                  1u)
            << log.Dump();
        for (const KLogCaptureEntry& e : log.Entries()) {
            if (e.message.find(u"CANNOT Find") != std::u16string::npos) {
                EXPECT_EQ(e.level, LOG_DEBUG);
            }
        }
    }
    // The id is taken before the package is looked up and is not given back on failure. The next
    // two effects therefore get 2 and 3, and id 1 never resolves.
    EXPECT_EQ(m_pManager->m_dwNextEmitterID, 2u) << "a missing package uses one";
    EXPECT_EQ(m_pManager->GetEmitterActor(1, false), nullptr);

    KEmitterActor* fountain = EmitterSpawn(u"EMITTER5000.FOUNTAIN");
    KEmitterActor* delayed = EmitterSpawn(u"EMITTER5000.DELAYED");
    ASSERT_NE(fountain, nullptr);
    ASSERT_NE(delayed, nullptr);
    EXPECT_EQ(fountain->m_dwEmitterID, 2u);
    EXPECT_EQ(delayed->m_dwEmitterID, 3u);
    EXPECT_EQ(fountain->m_bInScene, 0);
    EXPECT_EQ(fountain->m_strPackageName, u"EMITTER5000.FOUNTAIN");
    ASSERT_EQ(fountain->m_vecpEmitterProcs.Count(), 1);
    EXPECT_EQ(fountain->m_vecpEmitterProcs[0]->GetEmitterType(), 0u);
    // The emitter type and the class kind are separate numberings: the fountain's procedure has
    // type 0 but class kind 5.
    EXPECT_EQ(fountain->m_vecpEmitterProcs[0]->GetClassKind(), 5);
    EXPECT_EQ(delayed->m_vecpEmitterProcs[0]->GetClassKind(), 7);
    EXPECT_EQ(fountain->m_Pos.z, 3.0f);
    EXPECT_EQ(m_pManager->GetEmitterActor(2, false), fountain);
    EXPECT_EQ(m_pManager->GetEmitterActor(2, true), nullptr) << "no level loaded";

    // A handle looks its actor up again on each use instead of trusting a pointer, so it answers
    // null once the effect is destroyed, and stopping through it then does nothing.
    const SEmitterInfo handle(fountain);
    EXPECT_EQ(handle.GetEmitterActor(), fountain);
    fountain->Destroy();  // what removing itself ends in
    EXPECT_EQ(handle.GetEmitterActor(), nullptr);
    handle.DestroyEmitter(true);  // nothing to stop
    EXPECT_EQ(m_pManager->GetEmitterActor(3, false), delayed);

    // With this global set the spawn is refused before an id is taken: two effects used 2 and 3,
    // and the counter still stands at 4.
    g_bTestSpawnEmitter = 1;
    EXPECT_EQ(EmitterSpawn(u"EMITTER5000.FOUNTAIN"), nullptr);
    g_bTestSpawnEmitter = 0;
    EXPECT_EQ(m_pManager->m_dwNextEmitterID, 4u);
}

// A number effect shows its number as an element's text: a sprite
// element's block row.
TEST_F(EmitterManagerTest, AnElementsTextIsTheBlockRowOfASpriteElementOnly) {
    KEmitterActor* fountain = EmitterSpawn(u"EMITTER5000.FOUNTAIN");
    KEmitterActor* delayed = EmitterSpawn(u"EMITTER5000.DELAYED");
    ASSERT_NE(fountain, nullptr);
    ASSERT_NE(delayed, nullptr);
    EXPECT_TRUE(SetEmitterElementText(fountain, 0, KBasicString(u"42")));
    // The text lives in a field of the sprite procedure, which the base class pointer in the
    // actor's list does not give access to.
    auto* sprite = dynamic_cast<KSpriteEmitterProc*>(fountain->m_vecpEmitterProcs[0]);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->m_strUBlock, u"42");
    EXPECT_FALSE(SetEmitterElementText(fountain, 1, KBasicString(u"7"))) << "no second element";
    EXPECT_FALSE(SetEmitterElementText(fountain, -1, KBasicString(u"7")));
    EXPECT_FALSE(SetEmitterElementText(delayed, 0, KBasicString(u"7"))) << "not a sprite element";
    EXPECT_FALSE(SetEmitterElementText(nullptr, 0, KBasicString(u"7")));
    // The refused calls, among them index 1 just past the single element and index -1, have left
    // the first text in place.
    EXPECT_EQ(sprite->m_strUBlock, u"42");
}

TEST_F(EmitterManagerTest, LevelEmittersLiveInTheSceneMapAndItsSlotsAreReused) {
    KLevel* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->m_pSceneMap, nullptr);
    // A spawn for the current level needs an active level whose scene map can take the
    // registration; the scope makes this one active for the test.
    ActiveLevelScope active(level);
    KSceneMap& scene = *level->m_pSceneMap;

    KEmitterActor* a = EmitterSpawn(u"EMITTER5000.FOUNTAIN", true);
    KEmitterActor* b = EmitterSpawn(u"EMITTER5000.DELAYED", true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->m_bInScene, 1);
    EXPECT_EQ(a->m_pLevel, level);
    const uint32_t idA = a->m_dwEmitterID;
    // The second argument picks which registry is searched, the scene map's or the manager's own
    // table. An effect is in one of them, so the same id gives null when asked for in the other.
    EXPECT_EQ(m_pManager->GetEmitterActor(idA, true), a);
    EXPECT_EQ(m_pManager->GetEmitterActor(idA, false), nullptr);
    EXPECT_EQ(scene.m_vecEmitterSlots.Count(), 2);
    const SEmitterInfo handle(a);

    // Pass 1 lists it for the alpha pass; hidden effects are not drawn
    // unless always shown.
    EXPECT_EQ(a->Render(nullptr, nullptr, 1), 0);
    ASSERT_EQ(scene.m_vecpAlphaActor.Count(), 1);
    EXPECT_EQ(scene.m_vecpAlphaActor[0], a);
    scene.m_bHideEmitter = 1;
    // Marked as started by hand, because an actor that has not been updated yet is not drawn on
    // its first Render. With that out of the way, m_bRendered depends on the hide flag alone.
    // Render answers 0 for the hidden effect as well, so the flag is what tells the two outcomes
    // apart.
    a->m_bStarted = 1;
    EXPECT_EQ(a->Render(nullptr, nullptr, 0), 0);
    EXPECT_EQ(a->m_bRendered, 0);
    a->SetAlwaysShow();
    EXPECT_EQ(a->Render(nullptr, nullptr, 0), 0);
    EXPECT_EQ(a->m_bRendered, 1);
    scene.m_bHideEmitter = 0;

    a->DestroyEmitter(true);
    EXPECT_EQ(handle.GetEmitterActor(), nullptr);
    // Destroying an effect empties its slot but does not shorten the list, and the scene map
    // remembers the lowest free index, here 0. Once the next spawn has filled it no hole is left,
    // which is written as 0xFFFF.
    EXPECT_EQ(scene.m_vecEmitterSlots[0].m_pEmitter, nullptr);
    EXPECT_EQ(scene.m_wFirstFreeEmitterSlot, 0);
    KEmitterActor* c = EmitterSpawn(u"EMITTER5000.FOUNTAIN", true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(scene.m_vecEmitterSlots[0].m_pEmitter, c) << "the lowest free slot is filled";
    EXPECT_EQ(scene.m_wFirstFreeEmitterSlot, 0xFFFF);
    EXPECT_EQ(scene.UnRegEmitterActor(nullptr), -1);
    EXPECT_EQ(scene.RegEmitterActor(nullptr, 0, 0, 0), -1);

    // A scene map that refuses the registration drops the effect, not the game.
    scene.m_vecEmitterSlots.Resize(0xFFFF);
    scene.m_wFirstFreeEmitterSlot = 0xFFFF;
    const uint32_t next = m_pManager->m_dwNextEmitterID;
    KLogCapture log;
    EXPECT_EQ(EmitterSpawn(u"EMITTER5000.FOUNTAIN", true), nullptr);
    EXPECT_TRUE(log.Contains(u"scene manager registering emitter actor failed"));
    // As with a package that cannot be found, the failed spawn has used up its id.
    EXPECT_EQ(m_pManager->m_dwNextEmitterID, next + 1);
}

TEST_F(EmitterManagerTest, AWeatherStageShowsItsPackageThroughTheManager) {
    // The hooks are static and shared by all weather effects, so the test keeps the earlier values
    // and writes them back at the end.
    const auto spawner = KWeatherEffect::s_pfnSpawnEmitter;
    const auto remover = KWeatherEffect::s_pfnRemoveEmitter;
    CEmitterManager::InstallWeatherHooks();
    auto* stage = static_cast<KWeatherEffect*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherEffect)));
    ASSERT_NE(stage, nullptr);
    stage->m_strEmitterPackageName = u"EMITTER5000.FOUNTAIN";
    stage->SpawnWeatherEffectEmitter();
    ASSERT_NE(stage->m_pEmitter, nullptr);
    auto* emitter = static_cast<KEmitterActor*>(stage->m_pEmitter);
    EXPECT_EQ(emitter->m_strPackageName, u"EMITTER5000.FOUNTAIN");
    // Taken before the stage drops its emitter, since the stage clears its own pointer and would
    // leave no way to ask whether the effect is gone.
    const SEmitterInfo handle(emitter);
    stage->DestroyWeatherEffectEmitter();
    EXPECT_EQ(stage->m_pEmitter, nullptr);
    EXPECT_EQ(handle.GetEmitterActor(), nullptr);
    EXPECT_TRUE(emitter->IsDestroyed());
    // A stale pointer is left alone.
    CEmitterManager::RemoveWeatherEmitter(emitter);
    KWeatherEffect::s_pfnSpawnEmitter = spawner;
    KWeatherEffect::s_pfnRemoveEmitter = remover;
}

// A viewport of a 1024 x 768 screen (null when none can be made).
KViewport* EmitterTestScreenViewport() {
    // The screen size has to be set before pixels are converted, because relative offsets and the
    // right and bottom anchors are worked out from it.
    auto* camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    if (!camera) return nullptr;
    KWindowRecord record;
    record.nWidth = 1024;
    record.nHeight = 768;
    camera->SetWindowRecord(record);
    return camera;
}

TEST_F(EmitterManagerTest, PostUIPlacementsUnprojectTheirAnchorPixelBeforeTheUICamera) {
    KViewport* camera = EmitterTestScreenViewport();
    ASSERT_NE(camera, nullptr);
    // The camera starts away from the origin, so that a calculation which forgot to restore it
    // would be noticed at the end.
    camera->SetCamera(KVector3{100.0f, 50.0f, 20.0f}, KVector3{0.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
    KViewport* previous = g_pActiveViewport;
    SetActiveViewport(camera);
    const KVector3 eyeBefore = camera->m_Pos;

    struct SCase {
        int32_t h, v;
        float left, right, top, bottom;
        int32_t relative;
        int32_t x, y;
    };
    // Horizontal codes are 0 left, 1 right and 4 centre; vertical ones are 2 top, 3 bottom and 4
    // centre. Relative offsets are fractions of the screen: 512 - 0.25 * 1024 = 256. Absolute ones
    // are pixels: 1024 - 24 = 1000 and 768 - 68 = 700. A code of the other axis matches no anchor,
    // so the last row gives pixel 0, 0 despite its offsets.
    const SCase cases[] = {
        {4, 4, 0.0f, 0.0f, 0.0f, 0.0f, 1, 512, 384},
        {4, 4, 0.0f, 0.25f, 0.0f, 0.0f, 1, 256, 384},
        {0, 2, 30.0f, 0.0f, 40.0f, 0.0f, 0, 30, 40},
        {1, 3, 0.0f, 24.0f, 0.0f, 68.0f, 0, 1000, 700},
        {2, 0, 30.0f, 0.0f, 40.0f, 0.0f, 0, 0, 0},  // crossed anchor codes
    };
    for (const SCase& c : cases) {
        SPostUIPlacement placement;
        placement.m_nHAlign = c.h;
        placement.m_nVAlign = c.v;
        placement.m_fLeft = c.left;
        placement.m_fRight = c.right;
        placement.m_fTop = c.top;
        placement.m_fBottom = c.bottom;
        placement.m_bRelative = c.relative;
        KVector3 got;
        m_pManager->CalculatePostUIWorldPos(placement, got);
        SViewportState saved;
        camera->Backup(saved);
        // The expected point is worked out with the UI camera, which stands at the origin facing
        // along x with z up, and at depth 60. The state is saved and recovered around it so that
        // the next case finds the viewport as it was.
        camera->SetCamera(KVector3{0.0f, 0.0f, 0.0f}, KVector3{1.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
        KVector3 want, direction;
        camera->ScreenToWorld(c.x, c.y, 60, want, direction);
        camera->Recover(saved);
        EXPECT_NEAR(got.x, want.x, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(got.z, want.z, 1e-3f) << c.x << "," << c.y;
    }
    EXPECT_FALSE(camera->m_Pos.NotEqual(eyeBefore)) << "the camera is put back";
    SetActiveViewport(previous);
}

// A window's effect at a screen point lies on that pixel's row and column,
// and moving it takes it to the new pixel.
TEST_F(EmitterManagerTest, AnEffectAtAScreenPointStandsOnItsPixelAndMovesToAnother) {
    KViewport* camera = EmitterTestScreenViewport();
    ASSERT_NE(camera, nullptr);
    KViewport* previous = g_pActiveViewport;
    SetActiveViewport(camera);
    // Gives the world point expected for a pixel, seen from the UI camera at depth 60, and leaves
    // the viewport's camera unchanged.
    auto pixel = [camera](int32_t x, int32_t y) {
        SViewportState saved;
        camera->Backup(saved);
        camera->SetCamera(KVector3{0.0f, 0.0f, 0.0f}, KVector3{1.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
        KVector3 at, direction;
        camera->ScreenToWorld(x, y, 60, at, direction);
        camera->Recover(saved);
        return at;
    };
    auto expectAt = [](const KVector3& got, const KVector3& want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
        EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
    };
    KEmitterActor* effect = m_pManager->SpawnPostUIEmitterAt(KBasicString(u"EMITTER5000.FOUNTAIN"), 300.0f, 420.0f);
    ASSERT_NE(effect, nullptr);
    expectAt(effect->m_Pos, pixel(300, 420), "spawned");
    // Guards the check above: if both rows gave the same point, an effect that ignored its y
    // coordinate would pass unnoticed.
    ASSERT_TRUE(pixel(300, 420).NotEqual(pixel(300, 0))) << "the row is kept, not the screen's top";
    m_pManager->MovePostUIEmitterTo(effect, 700.0f, 90.0f);
    expectAt(effect->m_Pos, pixel(700, 90), "moved");
    m_pManager->MovePostUIEmitterTo(nullptr, 1.0f, 1.0f);
    effect->DestroyEmitter(true);
    SetActiveViewport(previous);
}

// ---- the tick -------------------------------------------------------------------------

// A procedure that records its updates and resets and finishes when told.
class KEmitterTickProc : public KEmitterBase {
public:
    // Simulates nothing and never finishes by itself, so a test counts the steps, reads their
    // lengths and sets m_bFinished by hand.
    int32_t UpdateParticles(float dt) override {
        updates.push_back(dt);
        return 0;
    }
    // The base still has to run, because it copies the definition's settings into the procedure
    // and clears the finished flag; this override just counts the calls.
    void ResetEmitter(KEmitterActor* owner) override {
        ++resets;
        KEmitterBase::ResetEmitter(owner);
    }
    std::vector<float> updates;
    int resets = 0;
};

// Holds one start request with the strings and vectors copied, so that the values can be checked
// after the call has returned.
struct SEmitterSoundCall {
    int32_t relative;
    float position[3];
    std::u16string package, object;
    float velocity[3];
    float volume, maxRange, minRange;
    int32_t group;
    double duration;
    int32_t loop;
};
// The sound hooks are plain functions and cannot carry a test's state, so they record into these
// globals. The fixture's SetUp clears them, and a test clears them again between its cases.
std::vector<SEmitterSoundCall> g_EmitterSoundCalls;
std::vector<std::pair<int32_t, int32_t>> g_EmitterSoundStops;

// Hands out channel 7 and play id 42. The procedure has to keep both, and they must come back
// unchanged in the stop call.
int EmitterTestPlay(KActor*, int32_t relative, const float position[3], const KBasicString& package,
                    const KBasicString& object, const float velocity[3], float volume, float maxRange, float minRange,
                    int32_t group, double duration, int32_t* outChannel, int32_t* outPlayID, int32_t loop) {
    g_EmitterSoundCalls.push_back(SEmitterSoundCall{relative,
                                                    {position[0], position[1], position[2]},
                                                    std::u16string(package.View()),
                                                    std::u16string(object.View()),
                                                    {velocity[0], velocity[1], velocity[2]},
                                                    volume,
                                                    maxRange,
                                                    minRange,
                                                    group,
                                                    duration,
                                                    loop});
    *outChannel = 7;
    *outPlayID = 42;
    return 0;
}

int EmitterTestStop(int32_t channel, int32_t playID) {
    g_EmitterSoundStops.emplace_back(channel, playID);
    return 0;
}

}  // namespace

class KEmitterTestOwner : public KActor {
    DECLARE_KRUNTIME_CLASS(KEmitterTestOwner)
public:
    void class_PropertiesSetup() override {}
    // Records who was detached instead of acting on it, so a test can tell an owner that was
    // informed once from one that was never told.
    void EraseEmitter(KActor* emitter) override { erased.push_back(emitter); }
    std::vector<KActor*> erased;
};
IMPLEMENT_KRUNTIME_CLASS(KEmitterTestOwner, KActor, 0)

namespace {

KEmitterTestOwner& EmitterTestMakeOwner() {
    return *static_cast<KEmitterTestOwner*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterTestOwner)));
}

class EmitterTickTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pActor = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
        ASSERT_NE(m_pActor, nullptr);
        m_pActor->m_Pos = KVector3{5.0f, 6.0f, 7.0f};
        g_EmitterSoundCalls.clear();
        g_EmitterSoundStops.clear();
    }
    // A procedure of the definition on the actor (reset on it).
    KEmitterTickProc& Add(KEmitter& definition) {
        // The order matters: the definition must be set before the reset, which reads it. The
        // actor's list holds a bare pointer while m_Procs owns the object, so emptying that list
        // does not delete a procedure.
        auto* proc = new KEmitterTickProc;
        m_Procs.emplace_back(proc);
        proc->SetResourceRef(&definition);
        m_pActor->m_vecpEmitterProcs.PushBack(proc);
        proc->ResetEmitter(m_pActor);
        return *proc;
    }

    // Declared first so that the procedures outlive the object system, whose
    // end destroys the actor and, with it, its procedures.
    std::vector<std::unique_ptr<KEmitterTickProc>> m_Procs;
    KObjectSystemScope m_Objects{true};
    ScopedRandomTables m_Tables{0.5f};
    KEmitterActor* m_pActor = nullptr;
    // The hooks are static members shared by every emitter actor, so they are replaced for the
    // length of one test only.
    ValueScope<KEmitterActor::SoundPlayer> m_SoundPlayer{KEmitterActor::s_pfnPlay3DSound, &EmitterTestPlay};
    ValueScope<KEmitterActor::SoundStopper> m_SoundStopper{KEmitterActor::s_pfnStop3DSound, &EmitterTestStop};
};

TEST_F(EmitterTickTest, ThePackageDelayHoldsEverythingThenTheFullTickRuns) {
    KSpriteEmitter definition;
    definition.m_bEnableSound = 1;
    KEmitterTickProc& proc = Add(definition);
    // Equal ends make the random choice from the range certain, so the delay is exactly 0.5.
    m_pActor->m_EntireInitialDelayRange[0] = m_pActor->m_EntireInitialDelayRange[1] = 0.5f;
    m_pActor->ResetEmitter();
    EXPECT_FLOAT_EQ(m_pActor->m_fRemainDelay, 0.5f);
    m_pActor->Update(0.3);
    EXPECT_TRUE(proc.updates.empty());
    EXPECT_TRUE(g_EmitterSoundCalls.empty());
    // 0.5 - 0.3 leaves 0.2, which this tick uses up. The procedure then gets the full 0.3 and not
    // the 0.1 left over, and the sound starts in the same tick.
    m_pActor->Update(0.3);
    ASSERT_EQ(proc.updates.size(), 1u);
    EXPECT_FLOAT_EQ(proc.updates[0], 0.3f);
    EXPECT_EQ(g_EmitterSoundCalls.size(), 1u);
    EXPECT_EQ(m_pActor->m_fRemainDelay, 0.0f);
}

TEST_F(EmitterTickTest, SoundsStartAtTheirDelayWithTheirModeAndStopWithTheEffect) {
    struct SCase {
        int32_t mode, loop;
        uint8_t moving;
        int32_t relative;
        float position[3];
        float velocity[3];
        float maxRange, minRange;
        double duration;
    };
    // Mode 1 plays relative to the listener at the zero position, mode 0 at the actor's own
    // position 5, 6, 7. Looping asks for a duration of 3600. In the last row the moving flag
    // brings in the actor's velocity and its maximum range of 300, and the minimum range goes from
    // 32 to 40.
    const SCase cases[] = {
        {1, 1, 0, 1, {0, 0, 0}, {0, 0, 0}, 128.0f, 32.0f, 3600.0},
        {0, 0, 0, 0, {5, 6, 7}, {0, 0, 0}, 128.0f, 32.0f, 0.0},
        {0, 0, 1, 0, {5, 6, 7}, {1, 2, 3}, 300.0f, 40.0f, 0.0},
    };
    // The definitions outlive the loop: the last procedure still reads its
    // own when the sounds are stopped below.
    KMeshEmitter definitions[std::size(cases)];
    for (size_t n = 0; n < std::size(cases); ++n) {
        const SCase& c = cases[n];
        KMeshEmitter& definition = definitions[n];
        g_EmitterSoundCalls.clear();
        definition.m_bEnableSound = 1;
        definition.m_fDelayTime = 0.5;
        definition.m_nSoundMode = c.mode;
        definition.m_bLoop = c.loop;
        definition.m_strSoundPkg = u"SOUND.BOOM";
        // Drops the previous case's procedure from the actor, so that each case hears one sound.
        // The object itself stays alive in m_Procs.
        m_pActor->m_vecpEmitterProcs.Resize(0);
        KEmitterTickProc& proc = Add(definition);
        m_pActor->m_bMovingSound = c.moving;
        m_pActor->m_vSoundVelocity = KVector3{1.0f, 2.0f, 3.0f};
        m_pActor->m_fMovingSoundMaxRange = 300.0f;
        // With a delay of 0.5, the first tick reaches 0.3 and stays silent, the second reaches 0.6
        // and starts the sound, and the third must not start it again.
        m_pActor->Update(0.3);
        EXPECT_TRUE(g_EmitterSoundCalls.empty());
        m_pActor->Update(0.3);
        m_pActor->Update(0.3);
        ASSERT_EQ(g_EmitterSoundCalls.size(), 1u) << "once";
        const SEmitterSoundCall& s = g_EmitterSoundCalls[0];
        EXPECT_EQ(s.relative, c.relative);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s.position[i], c.position[i]);
            EXPECT_EQ(s.velocity[i], c.velocity[i]);
        }
        // The sound name is split at the dot into package and object before it reaches the player.
        EXPECT_EQ(s.package, u"SOUND");
        EXPECT_EQ(s.object, u"BOOM");
        EXPECT_EQ(s.volume, 1.0f);
        EXPECT_EQ(s.maxRange, c.maxRange);
        EXPECT_EQ(s.minRange, c.minRange);
        EXPECT_EQ(s.group, 1);
        EXPECT_EQ(s.duration, c.duration);
        EXPECT_EQ(s.loop, c.loop);
        EXPECT_EQ(proc.m_nSoundHandle[0], 7);
        EXPECT_EQ(proc.m_nSoundHandle[1], 42);
    }
    g_EmitterSoundStops.clear();
    // Just the last case's procedure is still on the actor, so one stop is expected, with the
    // channel and play id that the test player handed out.
    m_pActor->StopEmittersSound();
    ASSERT_EQ(g_EmitterSoundStops.size(), 1u);
    EXPECT_EQ(g_EmitterSoundStops[0], std::make_pair(7, 42));
}

TEST_F(EmitterTickTest, WarmUpInactiveIntervalAndProcedureDelay) {
    KSpriteEmitter warm;
    warm.m_fWarmupTicksPerSecond = 30.0f;
    warm.m_fRelativeWarmupTime = 2.0f;
    KSpriteEmitter idle;
    idle.m_fSecondsBeforeInactive = 0.1f;
    KSpriteEmitter late;
    late.m_InitialDelayRange = KRange{0.05f, 0.05f};
    KEmitterTickProc& w = Add(warm);
    KEmitterTickProc& i = Add(idle);
    KEmitterTickProc& d = Add(late);
    for (int tick = 0; tick < 3; ++tick) m_pActor->Update(0.04);
    // 30 steps a second for 2 seconds make 60 steps of 1/30 s, run within the first tick before
    // its ordinary step; the three ticks bring the total to 63. Index 60 is therefore the first
    // ordinary step.
    ASSERT_EQ(w.updates.size(), 63u) << "60 warm-up steps, then one per tick";
    EXPECT_FLOAT_EQ(w.updates[0], 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(w.updates[60], 0.04f);
    // The ticks add up to 0.04, 0.08 and 0.12, so the interval of 0.1 is passed on the third. The
    // procedure then gets that tick's 0.04, not the time gathered while it waited.
    ASSERT_EQ(i.updates.size(), 1u) << "one tick's step once 0.1 s went by";
    EXPECT_FLOAT_EQ(i.updates[0], 0.04f);
    // The delay of 0.05 outlasts the first tick by 0.01 and ends in the second, which already
    // updates the procedure.
    EXPECT_EQ(d.updates.size(), 2u) << "held for the first tick";
}

TEST_F(EmitterTickTest, FinishedProceduresResetAutomaticallyOrTheActorRemovesItself) {
    KSpriteEmitter looping;
    looping.m_bAutoReset = 1;
    looping.m_AutoResetTimeRange = KRange{0.5f, 0.5f};
    KEmitterTickProc& p = Add(looping);
    m_pActor->m_bAutoDestroy = 0;
    p.m_bFinished = 1;
    // Adding the procedure has already reset it, so the count is compared with this value and not
    // with zero.
    const int resets = p.resets;
    m_pActor->Update(0.3);
    EXPECT_EQ(p.resets, resets);
    // The wait runs down from 0.5 by the tick's 0.3, and a finished procedure is not updated
    // meanwhile. The next 0.3 passes the remaining 0.2 and triggers the reset, which clears the
    // finished flag.
    EXPECT_FLOAT_EQ(p.m_fAutoResetDelay, 0.2f);
    EXPECT_TRUE(p.updates.empty());
    m_pActor->Update(0.3);
    EXPECT_EQ(p.resets, resets + 1);
    EXPECT_EQ(p.m_bFinished, 0);

    // Every procedure finished and auto-destroy on: detached, silent, gone.
    KEmitterTestOwner& owner = EmitterTestMakeOwner();
    m_pActor->SetOwnerActor(&owner);
    p.m_bFinished = 1;
    // With the automatic reset off the finish is final, and whether the actor goes now depends on
    // m_bAutoDestroy alone.
    p.m_bAutoResetOn = 0;
    m_pActor->Update(0.1);
    EXPECT_FALSE(m_pActor->IsDestroyed()) << "auto-destroy off";
    m_pActor->m_bAutoDestroy = 1;
    m_pActor->Update(0.1);
    EXPECT_TRUE(m_pActor->IsDestroyed());
    ASSERT_EQ(owner.erased.size(), 1u);
    EXPECT_EQ(owner.erased[0], m_pActor);
    EXPECT_EQ(m_pActor->m_pOwnerActor, nullptr);
}

TEST_F(EmitterTickTest, AGracefulStopCutsLongLivesAndStopsBirths) {
    KSpriteEmitter longLived, twenty;
    // A maximum life above 20 seconds is cut, and then both ends become 4. The second definition
    // ends at exactly 20 and so marks the border.
    longLived.m_LifetimeRange = KRange{10.0f, 30.0f};
    twenty.m_LifetimeRange = KRange{5.0f, 20.0f};
    longLived.m_bRespawnDeadParticles = 1;
    longLived.m_bAutoReset = 1;
    KEmitterTickProc& a = Add(longLived);
    KEmitterTickProc& b = Add(twenty);
    a.m_nUsedParticles = 3;
    KEmitterTestOwner& owner = EmitterTestMakeOwner();
    m_pActor->SetOwnerActor(&owner);
    m_pActor->m_bAutoDestroy = 0;
    m_pActor->DestroyEmitter(false);
    EXPECT_EQ(a.m_LifeRange.m_fMin, 4.0f);
    EXPECT_EQ(a.m_LifeRange.m_fMax, 4.0f);
    EXPECT_EQ(b.m_LifeRange.m_fMax, 20.0f) << "exactly 20 s is kept";
    EXPECT_EQ(a.m_bRespawnDead, 0);
    EXPECT_EQ(a.m_bAutoResetOn, 0);
    // The capacity shrinks to the 3 particles already in use, so no further ones can be born while
    // those live out their time.
    EXPECT_EQ(a.m_nCapacity, 3);
    // A graceful stop turns auto-destroy on even where it was off, so that the actor removes
    // itself once its procedures finish. The owner is let go at once and does not wait for that.
    EXPECT_EQ(m_pActor->m_bAutoDestroy, 1);
    EXPECT_EQ(m_pActor->m_pOwnerActor, nullptr);
    EXPECT_EQ(owner.erased.size(), 1u);
    EXPECT_FALSE(m_pActor->IsDestroyed());
    m_pActor->DestroyEmitter(true);
    EXPECT_TRUE(m_pActor->IsDestroyed());
    m_pActor->DestroyEmitter(true);  // nothing more

    // An owner that is gone already is not told.
    auto* other = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    KEmitterTestOwner& gone = EmitterTestMakeOwner();
    other->SetOwnerActor(&gone);
    gone.Destroy();
    other->DestroyEmitter(false);
    // A destroyed owner gets no EraseEmitter call, yet the emitter still drops its pointer to it.
    EXPECT_TRUE(gone.erased.empty());
    EXPECT_EQ(other->m_pOwnerActor, nullptr);
}

TEST_F(EmitterTickTest, AStopLeavesAPinnedOrGoneEmitterAsItIs) {
    struct Case {
        const char* what;
        bool pinned, gone, immediately;
    };
    const Case cases[] = {
        {"pinned, graceful", true, false, false},
        {"pinned, immediate", true, false, true},
        {"gone, graceful", false, true, false},
        {"gone, immediate", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* actor = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
        ASSERT_NE(actor, nullptr);
        KEmitterTestOwner& owner = EmitterTestMakeOwner();
        actor->SetOwnerActor(&owner);
        // A graceful stop would set this flag to 1 and clear the owner, so starting from 0 with an
        // owner makes an unwanted stop visible.
        actor->m_bAutoDestroy = 0;
        if (c.pinned) actor->SetKeep(1);
        if (c.gone) {
            actor->Destroy();
            // Destroying the actor has already told the owner and cleared the pointer. The record
            // is emptied and the owner put back, so that whatever changes afterwards comes from
            // the DestroyEmitter call under test.
            owner.erased.clear();  // its own detach
            actor->m_pOwnerActor = &owner;
            actor->m_bAutoDestroy = 0;
        }
        actor->DestroyEmitter(c.immediately);
        // A pinned actor survives even an immediate stop, so being destroyed matches the case's
        // gone flag in all four rows.
        EXPECT_EQ(actor->IsDestroyed(), c.gone);
        EXPECT_EQ(actor->m_bAutoDestroy, 0);
        EXPECT_EQ(actor->m_pOwnerActor, &owner);
        EXPECT_TRUE(owner.erased.empty());
        actor->SetKeep(0);
    }
}

TEST_F(EmitterTickTest, HiddenEmittersNeitherTickNorDrawAndTheFirstDrawWaitsForAnUpdate) {
    KSpriteEmitter definition;
    KEmitterTickProc& p = Add(definition);
    m_pActor->SetEmitterVisible(false);
    EXPECT_EQ(m_pActor->Render(nullptr, nullptr, 0), 1);
    m_pActor->SetEnable(1);
    EXPECT_EQ(m_pActor->m_bHidden, 0);
    const int32_t before = g_EngineStats.m_nEmitterActorCount;
    EXPECT_EQ(m_pActor->Render(nullptr, nullptr, 0), -1) << "nothing drawn before the first update";
    // The actor is counted even though this Render drew nothing. No Update is called before the
    // next Render, which succeeds, so the first one itself makes the actor ready to be drawn.
    EXPECT_EQ(g_EngineStats.m_nEmitterActorCount, before + 1);
    EXPECT_EQ(m_pActor->Render(nullptr, nullptr, 0), 0);
    EXPECT_EQ(m_pActor->m_bRendered, 1);
    EXPECT_EQ(p.m_pOwner, m_pActor);
    // The extra scale and offset of moving owners enter the world matrix.
    m_pActor->m_fExtraScale = 2.0f;
    m_pActor->m_vExtraOffset = KVector3{1.0f, 0.0f, 0.0f};
    m_pActor->ComputeCurrentWorldMatrix();
    EXPECT_EQ(m_pActor->m_matWorld.m[0][0], 2.0f);
    // Row 3 of the matrix holds the translation: the actor's x of 5 plus the offset of 1 gives 6.
    // The extra scale does not multiply the offset, which would have given 7.
    EXPECT_EQ(m_pActor->m_matWorld.m[3][0], 6.0f);
    // m_bHide is a different flag from the m_bHidden checked above; SetAlwaysShow clears this one.
    m_pActor->SetHide(1);
    m_pActor->SetAlwaysShow();
    EXPECT_EQ(m_pActor->m_bHide, 0);
}

TEST_F(EmitterManagerTest, ALoopingEffectIsFrozenWhileUndrawnAndAnEndingOneIsNot) {
    KEmitterActor* loop = EmitterSpawn(u"EMITTER5000.FOUNTAIN");
    KEmitterActor* once = EmitterSpawn(u"EMITTER5000.DELAYED");
    ASSERT_NE(loop, nullptr);
    ASSERT_NE(once, nullptr);
    EXPECT_TRUE(loop->IsLoopParticleType());
    EXPECT_FALSE(once->IsLoopParticleType());
    loop->Tick(0.1);
    once->Tick(0.1);
    // m_bStarted shows whether Tick went on to an update. The looping effect has not been drawn
    // yet and is held, while the one that ends must run on unseen or it would never go away.
    EXPECT_EQ(loop->m_bStarted, 0);
    EXPECT_EQ(once->m_bStarted, 1);
    loop->m_bRendered = 1;
    loop->Tick(0.1);
    EXPECT_EQ(loop->m_bStarted, 1);
    // Tick uses up the drawn mark, so a looping effect has to be drawn again before its next tick
    // will advance it.
    EXPECT_EQ(loop->m_bRendered, 0);
}

TEST_F(EmitterManagerTest, TheLevelRecordCarriesThePackageNameAndLoadingBuildsTheEffect) {
    KEmitterActor* placed = EmitterSpawn(u"EMITTER5000.FOUNTAIN");
    ASSERT_NE(placed, nullptr);
    // The base class's part is saved on its own first. The whole record must be exactly those
    // bytes followed by the emitter's own block, which the package writer builds independently of
    // the code under test.
    const std::vector<uint8_t> actorPart =
        CKArchive::SaveToBytes([&](CKArchive* a) { placed->KActor::SaveActorProperties(a); });
    const std::vector<uint8_t> record =
        CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(placed->SaveActorProperties(a), 0); });
    std::vector<uint8_t> want = actorPart;
    const PackageWriter::Bytes own = PackageWriter::EmitterActorBlock(PackageWriter::SampleEmitterActorPackage());
    want.insert(want.end(), own.begin(), own.end());
    EXPECT_EQ(record, want);

    // The level reads the position, rotation and in-octree byte (25 bytes) itself.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // Position and rotation are three floats each, 24 bytes, and the octree flag is one more. The
    // file starts after them, where LoadActorProperties takes over.
    std::fwrite(record.data() + 25, 1, record.size() - 25, file);
    std::rewind(file);
    CKArchive archive;
    archive.Attach(0, CKArchive::MODE_LOAD, file);
    auto* copy = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    copy->SetupProperties();
    EXPECT_EQ(copy->LoadActorProperties(&archive), 0);
    // The archive was attached to a file that the test opened, and the test closes it once loading
    // is done.
    std::fclose(file);
    EXPECT_EQ(copy->m_strPackageName, u"EMITTER5000.FOUNTAIN");
    EXPECT_EQ(copy->m_vecpEmitterProcs.Count(), 1);
    EXPECT_EQ(copy->m_vecpEmitterProcs[0]->m_bReset, 1);

    // A level loader's actor never ran SetupProperties: loading makes the
    // package reference and takes the name, but leaves the collision shape
    // alone (a package that cannot be found builds no box of its own).
    placed->m_strPackageName = KBasicString(u"EMITTER5000.NOSUCH");
    const std::vector<uint8_t> missing =
        CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(placed->SaveActorProperties(a), 0); });
    auto* bare = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    // The shape before loading serves as the reference; the checks at the end compare it exactly,
    // without a tolerance.
    const KVector3 extent = bare->m_OBB.m_vExtent;
    const float radius = bare->m_fBoundingRadius;
    std::FILE* again = std::tmpfile();
    ASSERT_NE(again, nullptr);
    std::fwrite(missing.data() + 25, 1, missing.size() - 25, again);
    std::rewind(again);
    CKArchive bareArchive;
    bareArchive.Attach(0, CKArchive::MODE_LOAD, again);
    EXPECT_EQ(bare->LoadActorProperties(&bareArchive), 0);
    std::fclose(again);
    EXPECT_EQ(bare->m_strPackageName, u"EMITTER5000.NOSUCH");
    ASSERT_NE(bare->m_pParticleProperity, nullptr);
    // A package that cannot be found is no load failure: the call above answers 0, the name is
    // kept, and the actor simply has no procedures.
    EXPECT_EQ(bare->m_vecpEmitterProcs.Count(), 0);
    EXPECT_EQ(bare->m_OBB.m_vExtent.x, extent.x);
    EXPECT_EQ(bare->m_OBB.m_vExtent.y, extent.y);
    EXPECT_EQ(bare->m_OBB.m_vExtent.z, extent.z);
    EXPECT_EQ(bare->m_fBoundingRadius, radius);
}

TEST_F(EmitterManagerTest, TheSampleEffectsOfEveryKindPlayAndEnd) {
    struct SCase {
        const char16_t* name;
        uint32_t kind;
    };
    // The second value is the emitter type, one row for each of 0 to 4. Type 0 is shown by PUFF
    // because the fountain, also type 0, loops and would not end.
    const SCase cases[] = {{u"EMITTER5000.PUFF", 0}, {u"EMITTER5000.DELAYED", 1}, {u"EMITTER5000.EMBERS", 2},
                           {u"EMITTER5000.BOLT", 3}, {u"EMITTER5000.TRAIL", 4}};
    for (const SCase& c : cases) {
        KEmitterActor* e = EmitterSpawn(c.name);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->m_vecpEmitterProcs.Count(), 1);
        EXPECT_EQ(e->m_vecpEmitterProcs[0]->GetEmitterType(), c.kind);
        const SEmitterInfo handle(e);
        // 600 steps of 1/30 s allow each effect 20 seconds. The handle is asked before every step,
        // because an effect that has ended must not be updated through the old pointer.
        for (int tick = 0; tick < 600 && handle.GetEmitterActor(); ++tick) e->Update(1.0 / 30.0);
        EXPECT_EQ(handle.GetEmitterActor(), nullptr) << "ends on its own";
    }
}

}  // namespace
