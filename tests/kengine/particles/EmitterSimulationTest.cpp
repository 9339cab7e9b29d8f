// The emitter simulation with injected random tables: the rate spawner and
// its carry, the ring, lifetimes, respawning and finishing, first updates,
// size, key tracks, colours and fades, velocity limits and loss, velocity
// directions and positions taken from another emitter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LevelTestSupport.h"
#include "files/EngineManagers.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "ParticleTestSupport.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"

namespace {

// A definition whose every range gives one value and whose rate is manual.
struct EmitterSimDefinition : KSpriteEmitter {
    EmitterSimDefinition() {
        m_bAutomaticInitialSpawning = 0;
        m_LifetimeRange = {10.0f, 10.0f};
    }
};

KVector3 EmitterSimVec(float x, float y, float z) { return {x, y, z}; }

void EmitterSimExpectVec(const KVector3& got, const KVector3& want, const char* what, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// Fraction draws one spawn of a box-shaped definition without direction
// modes takes before its initial time: start velocity, location, revolution
// centre and rate, colour (3 each), lifetime (1).
constexpr int32_t kDrawsBeforeInitialTime = 16;
// All fraction draws of such a spawn.
constexpr int32_t kDrawsPerSpawn = 26;

}  // namespace

TEST(EmitterSimulation, RandomOperationsReadTheTablesInOrder) {
    ScopedRandomTables tables(0.5f);
    tables.SetFraction(0, 0.25f);
    tables.SetFraction(1, 1.0f);
    EXPECT_FLOAT_EQ((KRange{2.0f, 4.0f}.GetRandom()), 2.5f) << "advance, then read entry 0";
    EXPECT_FLOAT_EQ((KRange{4.0f, 2.0f}.GetRandom()), 2.0f) << "reversed bounds lie between them";
    EXPECT_FLOAT_EQ((KRange{3.0f, 3.0f}.GetRandom()), 3.0f);
    const SFloatRange same{1.0f, 2.0f};
    EXPECT_FLOAT_EQ(same.GetRandom(), 1.5f);
    KRangeVector three{{0, 2}, {0, 4}, {0, 8}};
    tables.FillFractions(0.5f);
    tables.SetFraction(0, 0.25f);
    EmitterSimExpectVec(three.GetRandom(), EmitterSimVec(0.5f, 2.0f, 4.0f), "x, y, z in that order");
    EmitterSimExpectVec(three.GetCenter(), EmitterSimVec(1.0f, 2.0f, 4.0f), "midpoints");

    tables.SetNumber(0, 0.75f);
    tables.SetNumber(1, 0.00001f);
    CProbabilityManager* random = CProbabilityManager::Instance();
    EXPECT_FLOAT_EQ(random->DirectGetFLOATRandomNumber(), 0.75f);
    EXPECT_FLOAT_EQ(random->DirectGetFLOATRandomNumber(), 0.00001f);
    random->m_nNumberCursor = CProbabilityManager::kNumberCount - 2;
    tables.SetNumber(CProbabilityManager::kNumberCount - 1, 0.125f);
    EXPECT_FLOAT_EQ(random->DirectGetFLOATRandomNumber(), 0.125f);
    EXPECT_FLOAT_EQ(random->DirectGetFLOATRandomNumber(), 0.75f) << "wraps to entry 0";

    // (1 - 2u) over its length: u = 0, 0.5, 0.5 gives +x, and a table of 0.5
    // alone gives up after a few tries instead of looping.
    tables.FillNumbers(0.5f);
    tables.SetNumber(0, 0.0f);
    EmitterSimExpectVec(KVector3::RandomDirection(), EmitterSimVec(1, 0, 0), "direction");
    EmitterSimExpectVec(KVector3::RandomDirection(), EmitterSimVec(0, 0, 1), "no direction in the table");

    // A quarter turn about z turns +x to -y (a turn by -angle).
    EmitterSimExpectVec(EmitterSimVec(1, 0, 0).RotateAboutAxis(EmitterSimVec(0, 0, 1), 16384),
                        EmitterSimVec(0, -1, 0), "rotate", 1e-3f);
}

TEST(EmitterSimulation, RateSpawnerCarriesFractionsAndFillsTheRing) {
    ScopedRandomTables tables(1.0f);
    EmitterSimDefinition def;
    def.m_nNumParticles = 5;
    FakeEmitterOwner owner;
    KEmitterBase& proc = owner.AddProcedure(def);

    // 10 per second, quarter-second ticks.
    EXPECT_FLOAT_EQ(proc.SpawnParticles(0.0f, 10.0f, 0.25f), 0.5f);
    EXPECT_NEAR(proc.m_vecParticles[0].m_fTime, 0.15f, 1e-6f);
    EXPECT_NEAR(proc.m_vecParticles[1].m_fTime, 0.05f, 1e-6f);
    EXPECT_EQ(proc.m_vecParticles[0].m_nFlags, uint32_t(PF_ALIVE | PF_FRESH));
    EXPECT_EQ(proc.m_vecParticles[2].m_nFlags, 0u);
    EXPECT_NEAR(proc.SpawnParticles(0.5f, 10.0f, 0.25f), 0.0f, 1e-6f);
    EXPECT_NEAR(proc.m_vecParticles[2].m_fTime, 0.2f, 1e-6f);
    EXPECT_NEAR(proc.m_vecParticles[3].m_fTime, 0.1f, 1e-6f);
    EXPECT_NEAR(proc.m_vecParticles[4].m_fTime, 0.0f, 1e-6f);
    EXPECT_EQ(proc.m_nUsedParticles, 5);
    EXPECT_EQ(proc.m_nNextParticle, 0);
    EXPECT_EQ(proc.m_nSpawnCount, 5);

    // Past the capacity: exactly the capacity, the fraction kept; the ring
    // overwrites live slots.
    proc.m_vecParticles[0].m_fTime = 99.0f;
    EXPECT_FLOAT_EQ(proc.SpawnParticles(0.0f, 1000.5f, 1.0f), 0.5f);
    EXPECT_EQ(proc.m_nSpawnCount, 10);
    EXPECT_LT(proc.m_vecParticles[0].m_fTime, 2.0f) << "slot 0 was spawned again";
    EXPECT_EQ(proc.m_nUsedParticles, 5);

    // An infinite rate (mean life 0) spawns the capacity; the carry stays a number.
    EXPECT_EQ(proc.SpawnParticles(0.0f, std::numeric_limits<float>::infinity(), 0.1f), 0.0f);
    EXPECT_EQ(proc.m_nSpawnCount, 15);
    EXPECT_EQ(proc.SpawnParticles(0.0f, std::numeric_limits<float>::quiet_NaN(), 0.1f), 0.0f);
    EXPECT_EQ(proc.m_nSpawnCount, 15);
}

TEST(EmitterSimulation, RingWrapAndRingSizes) {
    ScopedRandomTables tables(1.0f);
    EmitterSimDefinition def;
    def.m_nNumParticles = 5;
    FakeEmitterOwner owner;
    KEmitterBase& proc = owner.AddProcedure(def);
    proc.m_fSpawnRate = 3.0f;
    EXPECT_EQ(proc.UpdateParticles(1.0f), 3);
    proc.m_fSpawnRate = 4.0f;
    proc.m_vecParticles[0].m_fLifetime = 77.0f;
    EXPECT_EQ(proc.UpdateParticles(1.0f), 5);
    EXPECT_EQ(proc.m_nUsedParticles, 5);
    EXPECT_EQ(proc.m_nNextParticle, 2) << "slots 3, 4, 0, 1";
    EXPECT_FLOAT_EQ(proc.m_vecParticles[0].m_fLifetime, 10.0f) << "the live particle in slot 0 was replaced";
    EXPECT_EQ(proc.m_nSpawnCount, 7);
    proc.UpdateParticles(1.0f);
    EXPECT_EQ(proc.m_nSpawnCount, 7) << "a used ring spawns nothing more";

    // A lifetime maximum <= 0 fills nothing, though the counters advance.
    EmitterSimDefinition dead;
    dead.m_LifetimeRange = {-1.0f, 0.0f};
    KEmitterBase& none = owner.AddProcedure(dead);
    none.m_fSpawnRate = 2.0f;
    EXPECT_EQ(none.UpdateParticles(1.0f), 0);
    EXPECT_EQ(none.m_nUsedParticles, 2);
    EXPECT_EQ(none.m_vecParticles[0].m_nFlags, 0u);

    // A negative particle count gives an empty ring that runs without harm;
    // a zero mean life with automatic spawning fills the ring at once.
    EmitterSimDefinition negative;
    negative.m_nNumParticles = -3;
    KEmitterBase& empty = owner.AddProcedure(negative);
    EXPECT_EQ(empty.m_vecParticles.Count(), 0);
    empty.m_fSpawnRate = 5.0f;
    EXPECT_EQ(empty.UpdateParticles(1.0f), 0);
    EmitterSimDefinition zeroMean;
    zeroMean.m_nNumParticles = 4;
    zeroMean.m_bAutomaticInitialSpawning = 1;
    zeroMean.m_LifetimeRange = {-1.0f, 1.0f};
    KEmitterBase& burst = owner.AddProcedure(zeroMean);
    burst.UpdateParticles(0.1f);
    EXPECT_EQ(burst.m_nUsedParticles, 4);
    EXPECT_FLOAT_EQ(burst.m_fSpawnCarry, 0.0f);
}

// A reset starts the emitter again: counters, flags and the sound clock go
// back, the carry and the idle time stay, the delays are drawn (start delay
// first) and the definition's values are copied.
TEST(EmitterSimulation, AResetClearsTheRunKeepsTheCarryAndCopiesTheDefinition) {
    ScopedRandomTables tables(0.5f);
    EmitterSimDefinition def;
    def.m_nNumParticles = 6;
    def.m_InitialDelayRange = {0.0f, 2.0f};
    def.m_AutoResetTimeRange = {10.0f, 20.0f};
    FakeEmitterOwner owner;
    KEmitterBase& proc = owner.AddProcedure(def);
    proc.m_fSpawnRate = 3.0f;
    proc.UpdateParticles(1.0f);
    proc.m_fSpawnCarry = 0.25f;
    proc.m_fIdleTime = 0.5f;
    proc.m_bFinished = proc.m_bWarmedUp = proc.m_bSoundStarted = 1;
    proc.m_dSoundDelay = 3.0;
    proc.m_bReset = 0;
    def.m_bRespawnDeadParticles = 1;
    def.m_fFadeOutStartTime = 1.5f;
    def.m_fInitialParticlesPerSecond = 9.0f;
    def.m_SphereRadiusRange = {3.0f, 4.0f};
    ScopedRandomTables fresh(0.5f);  // the cursors back at the first entry
    fresh.SetFraction(0, 0.25f);     // the start delay
    fresh.SetFraction(1, 0.75f);     // then the automatic-reset delay
    proc.ResetEmitter(&owner.m_Actor);
    EXPECT_EQ(proc.m_nUsedParticles, 0);
    EXPECT_EQ(proc.m_nNextParticle, 0);
    EXPECT_EQ(proc.m_nSpawnCount, 0);
    EXPECT_EQ(proc.m_bReset, 1);
    EXPECT_EQ(proc.m_bFinished + proc.m_bWarmedUp + proc.m_bSoundStarted, 0);
    EXPECT_EQ(proc.m_dSoundDelay, 0.0);
    EXPECT_FLOAT_EQ(proc.m_fSpawnCarry, 0.25f);
    EXPECT_FLOAT_EQ(proc.m_fIdleTime, 0.5f);
    EXPECT_FLOAT_EQ(proc.m_fInitialDelay, 0.5f);
    EXPECT_FLOAT_EQ(proc.m_fAutoResetDelay, 17.5f);
    EXPECT_EQ(proc.m_bRespawnDead, 1);
    EXPECT_FLOAT_EQ(proc.m_fFadeOutStart, 1.5f);
    EXPECT_FLOAT_EQ(proc.m_fSpawnRate, 9.0f);
    EXPECT_FLOAT_EQ(proc.m_RadiusRange.m_fMax, 4.0f);
    ASSERT_EQ(proc.m_vecParticles.Count(), 6);
    for (const SParticle& p : proc.m_vecParticles) EXPECT_EQ(p.m_nFlags, 0u);  // the ring starts dead
}

TEST(EmitterSimulation, DestroyEndsAProcedureAsAPlainObjectWhateverItsReferences) {
    KObjectSystemScope objects(true);
    KSingletonScope singletons;
    ScopedRandomTables tables(0.5f);
    EmitterSimDefinition def;
    def.m_nNumParticles = 4;
    FakeEmitterOwner owner;
    auto* proc = static_cast<KEmitterBase*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterBase)));
    ASSERT_NE(proc, nullptr);
    proc->SetResourceRef(&def);
    proc->ResetEmitter(&owner.m_Actor);
    proc->AddRef();  // a holder's reference is no reason to refuse the end
    EXPECT_NO_THROW(proc->Destroy());
    EXPECT_TRUE(proc->IsDestroyed());
    EXPECT_EQ(proc->m_vecParticles.Count(), 0);
    EXPECT_EQ(proc->m_pMaterialProp, nullptr);
}

TEST(EmitterSimulation, InitialTimeBeyondTheLifeRespawnsWithTheOvershoot) {
    ScopedRandomTables tables(1.0f);
    EmitterSimDefinition def;
    def.m_LifetimeRange = {1.0f, 1.0f};
    def.m_InitialTimeRange = {0.0f, 2.0f};
    tables.SetFraction(kDrawsBeforeInitialTime, 0.75f);                   // 1.5: beyond the life
    tables.SetFraction(kDrawsPerSpawn + kDrawsBeforeInitialTime, 0.25f);  // 0.5 the second time
    FakeEmitterOwner owner;
    KEmitterBase& proc = owner.AddProcedure(def);
    tables.Rewind();
    const KVector3 zero;
    proc.SpawnParticle(0, 0.0f, PF_FRESH, 0, &zero);
    EXPECT_FLOAT_EQ(proc.m_vecParticles[0].m_fTime, 1.0f) << "0.5 overshoot + 0.5 drawn";
    EXPECT_EQ(proc.m_vecParticles[0].m_nFlags, uint32_t(PF_ALIVE)) << "the respawn has no extra flags";
    EXPECT_EQ(proc.m_nSpawnCount, 2);

    // An initial time longer than every life stops after a few respawns.
    def.m_InitialTimeRange = {5.0f, 5.0f};
    proc.SpawnParticle(1, 0.0f, 0, 0, &zero);
    EXPECT_LT(proc.m_vecParticles[1].m_fTime, 1.0f);
    EXPECT_EQ(proc.m_vecParticles[1].m_nFlags, uint32_t(PF_ALIVE));
}

TEST(EmitterSimulation, FreshParticlesDyingRespawningAndFinishing) {
    struct SCase {
        const char* name;
        uint8_t respawn;
        int32_t live[3];     // after the ticks of 1 s
        int32_t finished[3];
    };
    const SCase cases[] = {
        {"without respawning", 0, {2, 1, 0}, {0, 0, 1}},
        {"with respawning", 1, {2, 2, 2}, {0, 0, 0}},
    };
    for (const SCase& c : cases) {
        ScopedRandomTables tables(1.0f);
        EmitterSimDefinition def;
        def.m_nNumParticles = 2;
        def.m_bAutomaticInitialSpawning = 1;  // 2 per second
        def.m_LifetimeRange = {1.0f, 1.0f};
        def.m_bRespawnDeadParticles = c.respawn;
        def.m_StartVelocityRange = {{1, 1}, {0, 0}, {0, 0}};
        FakeEmitterOwner owner;
        KEmitterBase& proc = owner.AddProcedure(def);
        for (int tick = 0; tick < 3; ++tick) {
            EXPECT_EQ(proc.UpdateParticles(1.0f), c.live[tick]) << c.name << " tick " << tick;
            EXPECT_EQ(proc.m_bFinished, c.finished[tick]) << c.name << " tick " << tick;
            if (tick == 0) {
                // Spawned at ages 0.5 and 0, already moved by their age, not
                // moved or aged again by their first update.
                EXPECT_FLOAT_EQ(proc.m_vecParticles[0].m_fTime, 0.5f) << c.name;
                EXPECT_FLOAT_EQ(proc.m_vecParticles[0].m_vPos.x, 0.5f) << c.name;
                EXPECT_FLOAT_EQ(proc.m_vecParticles[1].m_vPos.x, 0.0f) << c.name;
                EXPECT_EQ(proc.m_vecParticles[0].m_nFlags, uint32_t(PF_ALIVE)) << c.name;
            }
        }
        if (c.respawn) {
            EXPECT_LE(proc.m_vecParticles[0].m_fTime, 1.0f);
            EXPECT_EQ(proc.m_nSpawnCount, 5) << "slot 0 died twice, slot 1 once, each came back in place";
        }
    }
}

TEST(EmitterSimulation, SizesKeysColoursAndFades) {
    ScopedRandomTables tables(1.0f);
    EmitterSimDefinition def;
    def.m_LifetimeRange = {2.0f, 2.0f};
    def.m_StartSizeRange = {{2, 2}, {2, 2}, {2, 2}};
    FakeEmitterOwner owner;
    KEmitterBase& proc = owner.AddProcedure(def);
    const KVector3 zero;
    auto updateAt = [&](float age) {
        proc.SpawnParticle(0, age, 0, 0, &zero);
        proc.m_nUsedParticles = 1;
        proc.m_vecParticles[0].m_fTime -= 0.25f;  // the tick brings it back to age
        proc.UpdateParticles(0.25f);
        return proc.m_vecParticles[0];
    };

    // The regular size scale halves the size at 1 s, whatever the life.
    def.m_bUseSizeScale = 1;
    EmitterSimExpectVec(updateAt(0.0f).m_vSize, EmitterSimVec(2, 2, 2), "regular at 0");
    EmitterSimExpectVec(updateAt(1.0f).m_vSize, EmitterSimVec(1, 1, 1), "regular at 1 s", 1e-3f);

    // Size keys, repeat 0: 0.5 -> 3, 1.0 -> 5. At the very end x = frac(1) = 0:
    // the first key applies with f = 0, the default (1, 1, 1).
    def.m_bUseRegularSizeScale = 0;
    KTimeScale half, end;
    half.m_fRelativeTime = 0.5f;
    half.m_vRelativeSize = {3, 3, 3};
    end.m_fRelativeTime = 1.0f;
    end.m_vRelativeSize = {5, 5, 5};
    def.m_vecpSizeScale.PushBack(&half);
    def.m_vecpSizeScale.PushBack(&end);
    EmitterSimExpectVec(updateAt(1.5f).m_vSize, EmitterSimVec(8, 8, 8), "three quarters: half way from 3 to 5", 1e-2f);
    EmitterSimExpectVec(updateAt(2.0f).m_vSize, EmitterSimVec(2, 2, 2), "end of life: first key, f = 0", 1e-2f);
    def.m_fSizeScaleRepeats = 1.0f;  // at rel 0.25 the track is at 0.5
    EmitterSimExpectVec(updateAt(0.5f).m_vSize, EmitterSimVec(6, 6, 6), "repeated track", 1e-2f);
    def.m_vecpSizeScale.Resize(0);

    // Colour keys change red, green and blue only; fades by draw style.
    KParticleColorScale key;
    key.m_fRelativeTime = 1.0f;
    key.m_Color = KColor(0, 200, 100, 50);
    def.m_vecpColorScale.PushBack(&key);
    def.m_bUseColorScale = 1;
    struct SColourCase {
        const char* name;
        uint8_t fadeOut;
        int32_t style;
        uint32_t colour;
    };
    const SColourCase colours[] = {
        {"keys only", 0, 3, 0xFFE3B198u},       // 227, 177, 152 at half life; alpha 255
        {"soft fade", 1, 2, 0x807F7F7Fu},       // grey 127, alpha 255 - 127
        {"alpha blend fade", 1, 1, 0x7FE3B198u},
        {"translucent fade", 1, 3, 0x7F633118u},  // every channel minus 127.5
    };
    for (const SColourCase& c : colours) {
        def.m_bFadeOut = c.fadeOut;
        def.m_nDrawStyle = c.style;
        proc.ResetEmitter(&owner.m_Actor);
        const SParticle p = updateAt(1.0f);
        EXPECT_EQ(p.m_Color, c.colour) << c.name << std::hex << " got " << p.m_Color;
    }
    def.m_vecpColorScale.Resize(0);
}

TEST(EmitterSimulation, VelocityLimitsAndLoss) {
    ScopedRandomTables tables(1.0f);
    EmitterSimDefinition def;
    def.m_StartVelocityRange = {{5, 5}, {0, 0}, {-0.1f, -0.1f}};
    def.m_vMaxAbsVelocity = {2, 0, 0};
    def.m_vMinAbsVelocity = {0, 0.5f, 0};
    def.m_VelocityLossRange = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    FakeEmitterOwner owner;
    KEmitterBase& proc = owner.AddProcedure(def);
    const KVector3 zero;
    proc.SpawnParticle(0, 0.0f, 0, 0, &zero);
    proc.m_nUsedParticles = 1;
    proc.UpdateParticles(0.1f);
    // Limited to (2, 0.5, -0.1), then each less 0.1 x 0.5 of itself.
    EmitterSimExpectVec(proc.m_vecParticles[0].m_vVelocity, EmitterSimVec(1.9f, 0.475f, -0.095f), "limited and damped");
    EmitterSimExpectVec(proc.m_vecParticles[0].m_vPos, EmitterSimVec(0.5f, 0.0f, -0.01f), "moved before the limits");
}

TEST(EmitterSimulation, VelocityDirectionsAndOtherEmitters) {
    ScopedRandomTables tables(1.0f);
    struct SCase {
        const char* name;
        int32_t direction;
        int32_t coordinates;
        KVector3 velocity;
    };
    // The particle starts 3 units along +x of an emitter at (10, 0, 0),
    // start velocity (1, 1, 1); the spawn box's centre is 1 unit behind it.
    const SCase cases[] = {
        {"none", 0, 0, EmitterSimVec(1, 1, 1)},
        {"away from the emitter, world", 1, 0, EmitterSimVec(1, 0, 0)},
        {"toward the emitter, relative", 1, 1, EmitterSimVec(-1, 0, 0)},
        {"mode 2, world", 2, 0, EmitterSimVec(-1, 0, 0)},
        {"mode 2, relative", 2, 1, EmitterSimVec(1, 0, 0)},
        {"radial, world", 3, 0, EmitterSimVec(-1, 1, 1)},
        {"away from the spawn centre, world", 4, 0, EmitterSimVec(1, 0, 0)},
        {"away from the spawn centre, relative", 4, 1, EmitterSimVec(1, 0, 0)},
    };
    for (const SCase& c : cases) {
        EmitterSimDefinition def;
        def.m_StartVelocityRange = {{1, 1}, {1, 1}, {1, 1}};
        def.m_vStartLocationOffset = {2, 0, 0};
        def.m_StartLocationRange = {{-1, 1}, {0, 0}, {0, 0}};  // draws 1
        def.m_StartVelocityRadialRange = {2, 2};
        def.m_nVelocityDirection = c.direction;
        def.m_nCoordinateSystem = c.coordinates;
        FakeEmitterOwner owner;
        owner.m_Actor.m_Pos = {10, 0, 0};
        KEmitterBase& proc = owner.AddProcedure(def);
        const KVector3 zero;
        proc.SpawnParticle(0, 0.0f, 0, 0, &zero);
        EmitterSimExpectVec(proc.m_vecParticles[0].m_vVelocity, c.velocity, c.name);
    }

    // Positions from another emitter's particle, and the velocity turned
    // along that particle's travel.
    EmitterSimDefinition source;
    EmitterSimDefinition follower;
    follower.m_nAddLocationFromOtherEmitter = 0;
    follower.m_bDirectToOtherEmitter = 1;
    follower.m_StartVelocityRange = {{0, 0}, {0, 0}, {1, 1}};
    FakeEmitterOwner owner;
    owner.m_Actor.m_Pos = {1, 1, 0};
    KEmitterBase& first = owner.AddProcedure(source);
    KEmitterBase& second = owner.AddProcedure(follower);
    first.m_nUsedParticles = 1;
    first.m_vecParticles[0].m_vPos = {5, 5, 0};
    first.m_vecParticles[0].m_vPrevPos = {4, 5, 0};
    const KVector3 zero;
    second.SpawnParticle(0, 0.0f, 0, 0, &zero);
    const SParticle& p = second.m_vecParticles[0];
    EXPECT_EQ(second.m_bLocationFromOther, 1);
    EmitterSimExpectVec(p.m_vPos, EmitterSimVec(5, 5, 0), "on the other particle");
    EmitterSimExpectVec(p.m_vOtherDir, EmitterSimVec(1, 0, 0), "its direction of travel");
    EmitterSimExpectVec(p.m_vVelocity, EmitterSimVec(1, 0, 0), "turned from +z to its travel", 1e-3f);

    // Relative coordinates of the other emitter: its position is turned by
    // the owner's rotation instead of being made relative to the owner.
    source.m_nCoordinateSystem = 1;
    follower.m_bDirectToOtherEmitter = 0;
    first.m_vecParticles[0].m_vPos = {2, 0, 0};
    second.SpawnParticle(1, 0.0f, 0, 0, &zero);
    EmitterSimExpectVec(second.m_vecParticles[1].m_vPos, EmitterSimVec(3, 1, 0), "relative other, unrotated owner");

    // No particles yet, or an index out of the list: nothing is taken.
    first.m_nUsedParticles = 0;
    second.SpawnParticle(2, 0.0f, 0, 0, &zero);
    EXPECT_EQ(second.m_bLocationFromOther, 0);
    follower.m_nAddLocationFromOtherEmitter = 7;
    first.m_nUsedParticles = 1;
    second.SpawnParticle(2, 0.0f, 0, 0, &zero);
    EXPECT_EQ(second.m_bLocationFromOther, 0);
}

TEST(EmitterSimulation, RevolutionAndLanding) {
    ScopedRandomTables tables(1.0f);
    const KVector3 zero;

    // One particle at (1, 0, 0) revolving about z around the spawn centre
    // at the rate given, after one tick of dt.
    const auto revolved = [&](float turnsPerSecond, float dt) {
        EmitterSimDefinition once;
        once.m_vStartLocationOffset = {1, 0, 0};
        once.m_bUseRevolution = 1;
        once.m_RevolutionsPerSecondRange = {{0, 0}, {0, 0}, {turnsPerSecond, turnsPerSecond}};
        FakeEmitterOwner spinner;
        KEmitterBase& turn = spinner.AddProcedure(once);
        turn.SpawnParticle(0, 0.0f, 0, 0, &zero);
        turn.m_nUsedParticles = 1;
        turn.UpdateParticles(dt);
        return turn.m_vecParticles[0].m_vPos;
    };
    EmitterSimExpectVec(revolved(0.25f, 1.0f), EmitterSimVec(0, -1, 0), "a quarter turn (a turn by minus the angle)",
                        1e-3f);
    // The angle is rate x scale x dt x 65535 in that order: 1.514 turns a
    // second for 0.1 s gives 9922 units (grouped as rate x (dt x 65535) it
    // would round to 9921.999 and truncate to another table entry).
    const KVector3 exact = revolved(1.514f, 0.1f);
    const KVector3 want = KVector3{1, 0, 0}.RotateAboutAxis({0, 0, 1}, 9922);
    EXPECT_FLOAT_EQ(exact.x, want.x);
    EXPECT_FLOAT_EQ(exact.y, want.y);

    // The vector-scale keys at or after the particle's relative age all apply.
    EmitterSimDefinition def;
    def.m_vStartLocationOffset = {1, 0, 0};
    def.m_bUseRevolution = 1;
    def.m_RevolutionsPerSecondRange = {{0, 0}, {0, 0}, {0.25f, 0.25f}};
    FakeEmitterOwner owner;
    KEmitterBase& proc = owner.AddProcedure(def);
    KTimeScale late, early;
    late.m_fRelativeTime = 1.0f;
    late.m_vRelativeSize = {2, 2, 2};
    early.m_fRelativeTime = 0.05f;  // before the age: not applied
    early.m_vRelativeSize = {7, 7, 7};
    def.m_vecpVectorScale.PushBack(&late);
    def.m_vecpVectorScale.PushBack(&early);
    def.m_bUseVectorScale = 1;
    proc.SpawnParticle(0, 0.0f, 0, 0, &zero);
    proc.m_nUsedParticles = 1;
    proc.UpdateParticles(1.0f);
    EmitterSimExpectVec(proc.m_vecParticles[0].m_vPos, EmitterSimVec(0, -2, 0), "scaled by the later key", 1e-3f);
    def.m_vecpVectorScale.Resize(0);

    // Landing on a flat terrain at height 0: the particle stops on it and
    // moves no more in world coordinates; relative particles never land.
    KObjectSystemScope objects(true);
    KSingletonScope singletons;
    CTerrainMaterialRiri* book = singletons.Fresh<CTerrainMaterialRiri>();
    ASSERT_EQ(book->AddTexture(LevelTestMaps::SingleCodeBook(u"TERRAIN.GRASS", u"Grass", nullptr)), 0);
    auto* terrain = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
    ASSERT_EQ(terrain->SetTerrainSize(128, 128, 4), 0);
    ASSERT_EQ(terrain->InitSections(KBasicString(u"Grass")), 0);

    struct SCase {
        const char* name;
        int32_t coordinates;
        uint8_t collision;
        bool lands;
    };
    const SCase cases[] = {
        {"world, collision on", 0, 1, true},
        {"world, collision off", 0, 0, false},
        {"relative", 1, 1, false},
    };
    for (const SCase& c : cases) {
        EmitterSimDefinition falling;
        falling.m_vStartLocationOffset = {2, 3, 0.5f};
        falling.m_StartVelocityRange = {{0, 0}, {0, 0}, {-10, -10}};
        falling.m_nCoordinateSystem = c.coordinates;
        falling.m_bEnableCollision = c.collision;
        FakeEmitterOwner ground;
        ground.m_pTerrain = terrain;
        KEmitterBase& drop = ground.AddProcedure(falling);
        drop.SpawnParticle(0, 0.0f, 0, 0, &zero);
        drop.m_nUsedParticles = 1;
        drop.UpdateParticles(0.1f);
        const SParticle& p = drop.m_vecParticles[0];
        EXPECT_EQ((p.m_nFlags & PF_LANDED) != 0, c.lands) << c.name;
        EXPECT_NEAR(p.m_vPos.z, c.lands ? 0.0f : -0.5f, 1e-4f) << c.name;
        drop.UpdateParticles(0.1f);
        EXPECT_NEAR(p.m_vPos.z, c.lands ? 0.0f : -1.5f, 1e-4f) << c.name << ": the second tick";
    }
}
