// Particle package records: the package head, every emitter kind with its
// common record and key lists, the "SHAN" switch, unknown tags and damaged
// records, and the sample tree's emitter packages at both archive versions.
#include <gtest/gtest.h>

#include "engine/KEngine.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "particles/KParticle.h"
#include "MaterialTestSupport.h"
#include "PackageWriter.h"

using namespace PackageWriter;
using GameTreeWriter::ArchiveBlock;

namespace {

// Reads one emitter record from a byte block and returns the particle it produced. The status
// check is not fatal, so after a refused read this returns null, as it also does when the resource
// is of another class. Callers therefore assert on the result before they use it.
KParticle* ReadParticle(const Bytes& block) {
    KResource* out = nullptr;
    EXPECT_EQ(ReadRecordBlock(eResKind_Emitter, block, &out), 0);
    return dynamic_cast<KParticle*>(out);
}

// Gives every common field of an emitter a value of its own.
void FillCommon(KEmitter& e, float base) {
    // The order of this table decides which flags end up set, because the loop below writes by
    // position. Adding, removing or moving an entry shifts the pattern for all later ones, and the
    // flag checks in ExpectCommon have to follow.
    uint8_t* flags[] = {&e.m_bEnableCollision,  &e.m_bUseColorScale,       &e.m_bFadeOut,
                        &e.m_bFadeIn,           &e.m_bZWriteEnable,        &e.m_bRespawnDeadParticles,
                        &e.m_bAutoReset,        &e.m_bDisabled,            &e.m_bAlphaTest,
                        &e.m_bUseRevolution,    &e.m_bUseRevolutionScale,  &e.m_bSpinParticles,
                        &e.m_bUseSizeScale,     &e.m_bUseRegularSizeScale, &e.m_bUniformSize,
                        &e.m_bAutomaticInitialSpawning, &e.m_bUseSubdivisionScale, &e.m_bUseRandomSubdivision,
                        &e.m_bUseVelocityScale, &e.m_bDirectToOtherEmitter};
    // Every third flag is set: indices 0, 3, 6, 9, 12, 15 and 18. Index 3 is m_bFadeIn, so it
    // becomes 1, while m_bZWriteEnable at index 4 becomes 0. Neighbours that differ make a flag
    // read from the wrong place show up.
    for (size_t i = 0; i < std::size(flags); ++i) *flags[i] = uint8_t(i % 3 == 0);
    e.m_bUseVectorScale = 1;
    e.m_bUseRotationScale = 1;
    e.m_bUseD3DBlendMode = 1;
    // Fields built from base differ from one emitter to the next. With bases 100 apart and offsets
    // that stop at 38, no two emitters share such a value, so data read from a neighbour's record
    // cannot pass. Fields given plain numbers are the same in all emitters.
    e.m_vAcceleration = {base, base + 1, base + 2};
    e.m_fColorScaleRepeats = base + 3;
    e.m_ColorRandRange = {{base + 4, base + 5}, {base + 6, base + 7}, {base + 8, base + 9}};
    for (int i = 0; i < 4; ++i) {
        e.m_FadeOutFactor[i] = base + 10 + float(i);
        e.m_FadeInFactor[i] = base + 14 + float(i);
    }
    e.m_fFadeOutStartTime = base + 18;
    e.m_fFadeInEndTime = base + 19;
    e.m_nOrientationMode = 2;
    e.m_nCoordinateSystem = 1;
    e.m_nNumParticles = 1234;
    e.m_OrientationRange = {100, -200, 300};
    e.m_AutoResetTimeRange = {base + 20, base + 21};
    e.m_nStartLocationShape = 3;
    e.m_nSphereType = 2;
    e.m_nSpawnType = 1;
    // This value is above 32767, the largest signed 16-bit number. Read back as signed 16 bits it
    // would be -25536, so the check for 40000 holds only if the field stays unsigned.
    e.m_wSequenceInitRot = 40000;
    e.m_nAddLocationFromOtherEmitter = 0;
    e.m_vStartLocationOffset = {base + 22, base + 23, base + 24};
    e.m_SphereRadiusRange = {base + 25, base + 26};
    e.m_StartLocationPolarRange = {{1, 2}, {3, 4}, {5, 6}};
    // The first number of each pair is the larger one here. ExpectCommon wants z back as -5 and -6
    // in that order, so emitter ranges must keep their stored order, unlike the package's delay
    // range, which is put in ascending order when read.
    e.m_StartLocationRange = {{-1, -2}, {-3, -4}, {-5, -6}};
    e.m_nAlphaRef = 99;
    e.m_fRevolutionScaleRepeats = base + 27;
    e.m_RevolutionCenterOffsetRange = {{7, 8}, {9, 10}, {11, 12}};
    e.m_RevolutionsPerSecondRange = {{13, 14}, {15, 16}, {17, 18}};
    e.m_StartSpinRange = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
    e.m_nUseRotationFrom = 2;
    e.m_vSpinCCWorCW = {0.25f, 0.5f, 0.75f};
    e.m_RotationOffset = {-1, 2, -3};
    e.m_SpinsPerSecondRange = {{19, 20}, {21, 22}, {23, 24}};
    e.m_fRotationScaleRepeats = base + 28;
    e.m_fSizeScaleRepeats = base + 29;
    e.m_StartSizeRange = {{25, 26}, {27, 28}, {29, 30}};
    e.m_strSoundPkg = u"SND.FIZZ";
    e.m_bEnableSound = 1;
    e.m_nSoundMode = 1;
    e.m_bLoop = 1;
    e.m_fDelayTime = 0.125;
    e.m_fSoundMaxRange = 256.0f;
    e.m_fSoundMinRange = 16.0f;
    e.m_fReserved = 42.0f;
    e.m_fInitialParticlesPerSecond = 33.0f;
    e.m_nDrawStyle = 6;
    e.m_nTextureUSubdivisions = 4;
    e.m_nTextureVSubdivisions = 2;
    e.m_nSubdivisionStart = 1;
    e.m_nSubdivisionEnd = 7;
    e.m_strMaterialRes = u"FX.SPARK";
    e.m_nSourceBlendMode = 5;
    e.m_nDestBlendMode = 6;
    e.m_fSecondsBeforeInactive = 0.5f;
    e.m_InitialTimeRange = {base + 30, base + 31};
    e.m_LifetimeRange = {base + 32, base + 33};
    e.m_InitialDelayRange = {base + 34, base + 35};
    e.m_nAddVelocityFromOtherEmitter = 0;
    e.m_nVelocityDirection = 4;
    e.m_fVelocityScaleRepeats = base + 36;
    e.m_vMaxAbsVelocity = {31, 32, 33};
    e.m_StartVelocityRadialRange = {base + 37, base + 38};
    e.m_StartVelocityRange = {{34, 35}, {36, 37}, {38, 39}};
    e.m_VelocityLossRange = {{40, 41}, {42, 43}, {44, 45}};
    e.m_AddVelocityMultiplierRange = {{46, 47}, {48, 49}, {50, 51}};
    e.m_vMinAbsVelocity = {52, 53, 54};
    e.m_fWarmupTicksPerSecond = 30.0f;
    e.m_fRelativeWarmupTime = 2.5f;
    e.m_bIndependentOverTime = 1;
    e.m_fIndependentOverTimeRate = 4.0f;
}

// Compares both ends of a range with the usual float tolerance and does not stop the test on a
// mismatch. The order counts: first must be the minimum and second the maximum, so a swapped pair
// fails even though the numbers are the same.
void ExpectRange(const KRange& r, float first, float second, const char* what) {
    EXPECT_FLOAT_EQ(r.m_fMin, first) << what;
    EXPECT_FLOAT_EQ(r.m_fMax, second) << what;
}

// Counterpart of FillCommon, to be called with the same base; the two must change together. For
// vectors and ranges it mostly looks at a single component, for example z of m_vAcceleration,
// which is base + 2. A field read too short or too long would shift what follows it and so disturb
// the later checks.
void ExpectCommon(const KEmitter& e, float base) {
    EXPECT_EQ(e.m_bEnableCollision, 1);
    EXPECT_EQ(e.m_bUseColorScale, 0);
    EXPECT_EQ(e.m_bZWriteEnable, 0);
    EXPECT_EQ(e.m_bRespawnDeadParticles, 0);
    EXPECT_EQ(e.m_bFadeIn, 1);
    EXPECT_EQ(e.m_bAutoReset, 1);
    EXPECT_EQ(e.m_bDisabled, 0);
    EXPECT_EQ(e.m_bAlphaTest, 0);
    EXPECT_EQ(e.m_bUseRevolution, 1);
    EXPECT_EQ(e.m_bUseRegularSizeScale, 0);
    EXPECT_EQ(e.m_bUniformSize, 0);
    EXPECT_EQ(e.m_bUseSizeScale, 1);
    EXPECT_EQ(e.m_bAutomaticInitialSpawning, 1);
    EXPECT_EQ(e.m_bUseRandomSubdivision, 0);
    EXPECT_EQ(e.m_bUseVelocityScale, 1);
    EXPECT_EQ(e.m_bDirectToOtherEmitter, 0);
    EXPECT_EQ(e.m_bUseVectorScale, 1);
    EXPECT_EQ(e.m_bUseRotationScale, 1);
    EXPECT_EQ(e.m_bUseD3DBlendMode, 1);
    EXPECT_FLOAT_EQ(e.m_vAcceleration.z, base + 2);
    EXPECT_FLOAT_EQ(e.m_fColorScaleRepeats, base + 3);
    ExpectRange(e.m_ColorRandRange.z, base + 8, base + 9, "colour range z");
    EXPECT_FLOAT_EQ(e.m_FadeOutFactor[3], base + 13);
    EXPECT_FLOAT_EQ(e.m_FadeInFactor[0], base + 14);
    EXPECT_FLOAT_EQ(e.m_fFadeOutStartTime, base + 18);
    EXPECT_FLOAT_EQ(e.m_fFadeInEndTime, base + 19);
    EXPECT_EQ(e.m_nOrientationMode, 2);
    EXPECT_EQ(e.m_nCoordinateSystem, 1);
    EXPECT_EQ(e.m_nNumParticles, 1234);
    // The fill gave 100, -200, 300, so pitch is the second of the three stored members. The check
    // on m_RotationOffset further down shows in the same way that yaw is the third, with -3 out of
    // -1, 2, -3.
    EXPECT_EQ(e.m_OrientationRange.pitch, -200);
    ExpectRange(e.m_AutoResetTimeRange, base + 20, base + 21, "auto reset");
    EXPECT_EQ(e.m_nStartLocationShape, 3);
    EXPECT_EQ(e.m_nSphereType, 2);
    EXPECT_EQ(e.m_nSpawnType, 1);
    EXPECT_EQ(e.m_wSequenceInitRot, 40000);
    EXPECT_EQ(e.m_nAddLocationFromOtherEmitter, 0);
    EXPECT_FLOAT_EQ(e.m_vStartLocationOffset.y, base + 23);
    ExpectRange(e.m_SphereRadiusRange, base + 25, base + 26, "sphere radius");
    ExpectRange(e.m_StartLocationPolarRange.y, 3, 4, "polar y");
    ExpectRange(e.m_StartLocationRange.z, -5, -6, "location z");
    EXPECT_EQ(e.m_nAlphaRef, 99);
    EXPECT_FLOAT_EQ(e.m_fRevolutionScaleRepeats, base + 27);
    ExpectRange(e.m_RevolutionCenterOffsetRange.x, 7, 8, "revolution centre");
    ExpectRange(e.m_RevolutionsPerSecondRange.z, 17, 18, "revolutions");
    ExpectRange(e.m_StartSpinRange.y, 0.3f, 0.4f, "start spin");
    EXPECT_EQ(e.m_nUseRotationFrom, 2);
    EXPECT_FLOAT_EQ(e.m_vSpinCCWorCW.z, 0.75f);
    EXPECT_EQ(e.m_RotationOffset.yaw, -3);
    ExpectRange(e.m_SpinsPerSecondRange.z, 23, 24, "spins");
    EXPECT_FLOAT_EQ(e.m_fRotationScaleRepeats, base + 28);
    EXPECT_FLOAT_EQ(e.m_fSizeScaleRepeats, base + 29);
    ExpectRange(e.m_StartSizeRange.x, 25, 26, "start size");
    EXPECT_EQ(e.m_strSoundPkg, u"SND.FIZZ");
    EXPECT_EQ(e.m_bEnableSound, 1);
    EXPECT_EQ(e.m_nSoundMode, 1);
    EXPECT_EQ(e.m_bLoop, 1);
    EXPECT_DOUBLE_EQ(e.m_fDelayTime, 0.125);
    EXPECT_FLOAT_EQ(e.m_fSoundMaxRange, 256.0f);
    EXPECT_FLOAT_EQ(e.m_fSoundMinRange, 16.0f);
    EXPECT_FLOAT_EQ(e.m_fReserved, 42.0f);
    EXPECT_FLOAT_EQ(e.m_fInitialParticlesPerSecond, 33.0f);
    EXPECT_EQ(e.m_nDrawStyle, 6);
    EXPECT_EQ(e.m_nTextureUSubdivisions, 4);
    EXPECT_EQ(e.m_nTextureVSubdivisions, 2);
    EXPECT_EQ(e.m_nSubdivisionStart, 1);
    EXPECT_EQ(e.m_nSubdivisionEnd, 7);
    EXPECT_EQ(e.m_strMaterialRes, u"FX.SPARK");
    EXPECT_EQ(e.m_nSourceBlendMode, 5);
    EXPECT_EQ(e.m_nDestBlendMode, 6);
    EXPECT_FLOAT_EQ(e.m_fSecondsBeforeInactive, 0.5f);
    ExpectRange(e.m_InitialTimeRange, base + 30, base + 31, "initial time");
    ExpectRange(e.m_LifetimeRange, base + 32, base + 33, "lifetime");
    ExpectRange(e.m_InitialDelayRange, base + 34, base + 35, "initial delay");
    EXPECT_EQ(e.m_nAddVelocityFromOtherEmitter, 0);
    EXPECT_EQ(e.m_nVelocityDirection, 4);
    EXPECT_FLOAT_EQ(e.m_fVelocityScaleRepeats, base + 36);
    EXPECT_FLOAT_EQ(e.m_vMaxAbsVelocity.x, 31.0f);
    ExpectRange(e.m_StartVelocityRadialRange, base + 37, base + 38, "radial velocity");
    ExpectRange(e.m_StartVelocityRange.y, 36, 37, "start velocity");
    ExpectRange(e.m_VelocityLossRange.z, 44, 45, "velocity loss");
    ExpectRange(e.m_AddVelocityMultiplierRange.x, 46, 47, "velocity multiplier");
    EXPECT_FLOAT_EQ(e.m_vMinAbsVelocity.z, 54.0f);
    EXPECT_FLOAT_EQ(e.m_fWarmupTicksPerSecond, 30.0f);
    EXPECT_FLOAT_EQ(e.m_fRelativeWarmupTime, 2.5f);
    EXPECT_EQ(e.m_bIndependentOverTime, 1);
    EXPECT_FLOAT_EQ(e.m_fIndependentOverTimeRate, 4.0f);
}

class ParticleRecord_ : public ::testing::Test {
protected:
    // A new scope is built before each test body and torn down after it, so it outlives the
    // emitters and keys that the bodies put on the stack. The bodies hold the particles they read
    // as plain pointers and release nothing themselves.
    MaterialObjectScope m_Objects;
};

// Builds the package head shared by the record tests around the given emitters. The entries point
// at the caller's emitters, so those must stay alive, with their key lists filled, until
// ParticleBlock has turned the result into bytes.
ParticleRecord Package(std::vector<EmitterEntry> emitters) {
    ParticleRecord r;
    r.fullName = u"FX.BURST";
    // A new KParticle starts with both m_bAutoDestroy and m_bKeepAttach at 1, so the zeros written
    // here and for keepAttach can be seen in the result only if the record was really read.
    r.autoDestroy = 0;
    r.acceptLight = 1;
    r.keepAttach = 0;
    r.delayFollow = 1;
    r.emitterSize = {3.0f, 4.0f, 5.0f};
    r.delayFirst = 1.0f;
    r.delaySecond = 2.0f;
    r.emitters = std::move(emitters);
    return r;
}

}  // namespace

using ParticleRecordTest = ParticleRecord_;

TEST_F(ParticleRecordTest, EveryKindWithItsCommonRecordAndKeys) {
    KSpriteEmitter sprite;
    KMeshEmitter mesh;
    KSparkEmitter spark;
    KBeamEmitter beam;
    KTrackEmitter track;
    // The position in this array is also the type code expected after reading, 0 for the sprite up
    // to 4 for the track, and it sets the base of each emitter. The entries passed to
    // ParticleBlock must be in the same order.
    KEmitter* all[] = {&sprite, &mesh, &spark, &beam, &track};
    // The bases are 0, 100, 200, 300 and 400; the loop that checks the particle works them out
    // again from the index.
    for (size_t i = 0; i < 5; ++i) FillCommon(*all[i], float(i) * 100.0f);

    KParticleColorScale color;
    color.m_fRelativeTime = 1.0f;
    // Four different bytes, so that two colour channels swapped on the way out or in would not
    // compare equal.
    color.m_Color = KColor(0x11, 0x22, 0x33, 0x44);
    KParticleRevolutionScale revolution;
    revolution.m_fRelativeTime = 0.2f;
    revolution.m_vRelativeRevolution = {1, 2, 3};
    KParticleRotationScale rotation;
    rotation.m_fRelativeTime = 0.3f;
    rotation.m_vRelativeSpins = {{1, 2}, {3, 4}, {5, 6}};
    KTimeScale size, vector;
    size.m_fRelativeTime = 0.4f;
    size.m_vRelativeSize = {4, 5, 6};
    vector.m_fRelativeTime = 0.9f;  // stored out of time order, kept so
    KSubdivisionScale subdivision;
    subdivision.m_fSubdivision = 0.5f;
    KParticleVelocityScale velocity;
    velocity.m_fRelativeTime = 0.6f;
    velocity.m_vRelativeVelocity = {7, 8, 9};
    sprite.m_vecpColorScale.PushBack(&color);
    sprite.m_vecpRevolutionScale.PushBack(&revolution);
    sprite.m_vecpRotationScale.PushBack(&rotation);
    sprite.m_vecpSizeScale.PushBack(&size);
    sprite.m_vecpVectorScale.PushBack(&vector);
    // The size key sits in two lists at once. It is written once for each list, so the vector list
    // must come back with two keys, at 0.9 and then 0.4, while the size list still has its own
    // copy of the 0.4 key.
    sprite.m_vecpVectorScale.PushBack(&size);
    sprite.m_vecpSubdivisionScale.PushBack(&subdivision);
    sprite.m_vecpVelocityScale.PushBack(&velocity);

    sprite.m_bUseDepthBias = 1;
    sprite.m_fDepthBias = -0.25f;
    sprite.m_nUseDirectionAs = 9;
    sprite.m_vProjectionNormal = {0, 1, 0};
    sprite.m_bShowAssignUVBlock = 1;
    sprite.m_byUSubdivisions = 5;
    sprite.m_strUBlockIndex = u"4321";
    sprite.m_ReservedRange = {{1, 2}, {3, 4}, {5, 6}};
    // Set to something other than the default of 0, so that the 0 expected after reading proves
    // the value did not travel through the record.
    sprite.m_nAlignType = 2;  // not stored
    mesh.m_strStaticMeshResName = u"MESH.ROCK";
    mesh.m_bUseMeshMaterial = 0;
    mesh.m_MeshRot = {{0, 0.5f}, {0, 0.25f}, {0, 1}};
    mesh.m_nUseDirectionAs = 8;
    spark.m_LineSegmentsRange = {2, 9};
    spark.m_TimeBeforeVisibleRange = {0.1f, 0.2f};
    spark.m_TimeBetweenSegmentsRange = {0.3f, 0.4f};
    beam.m_bUseBranching = 1;
    beam.m_bLinkupLifetime = 1;
    beam.m_BranchProbability = {0.1f, 0.9f};
    beam.m_BranchHFPointsRange = {2, 8};
    beam.m_BranchSpawnAmountRange = {1, 3};
    beam.m_nLowFrequencyPoints = 7;
    beam.m_nHighFrequencyPoints = 21;
    beam.m_vLowFrequencyNoiseRange = {{1, 2}, {3, 4}, {5, 6}};
    beam.m_vHighFrequencyNoiseRange = {{7, 8}, {9, 10}, {11, 12}};
    beam.m_oBeamEndRange = {{13, 14}, {15, 16}, {17, 18}};
    beam.m_bUseEndPoint = 1;
    beam.m_vEndPoint = {0, 0, 99};
    track.m_bySegmentNum = 33;
    track.m_fLineWidth = 1.5f;
    track.m_fSampleDiffTime = 0.02f;
    track.m_nFaceToType = 2;
    track.m_vFaceToDir = {1, 0, 0};

    // The bytes have to be produced before the lists are emptied below, because the writer takes
    // the keys from the emitters. From here on the block stands on its own.
    const Bytes block = ParticleBlock(Package({{&sprite, {}}, {&mesh, {}}, {&spark, {}}, {&beam, {}}, {&track, {}}}));
    // The keys are locals declared after the emitters, so they go out of scope first. Emptying the
    // lists while the keys still exist leaves no emitter holding a pointer to a key that is gone.
    // Any new key list on an emitter needs the same treatment here.
    for (KEmitter* e : all) {
        e->m_vecpColorScale.Resize(0);
        e->m_vecpRevolutionScale.Resize(0);
        e->m_vecpRotationScale.Resize(0);
        e->m_vecpSizeScale.Resize(0);
        e->m_vecpVectorScale.Resize(0);
        e->m_vecpSubdivisionScale.Resize(0);
        e->m_vecpVelocityScale.Resize(0);
    }

    KParticle* particle = ReadParticle(block);
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->GetResourceKind(), eResKind_Emitter);
    EXPECT_EQ(particle->GetResourceSize(), 0u);
    EXPECT_EQ(particle->m_strFullName, u"FX.BURST");
    // The record holds only the full name; the package and object names come from splitting it at
    // the dot, so FX.BURST gives FX and BURST.
    EXPECT_EQ(particle->m_strPkgName, u"FX");
    EXPECT_EQ(particle->m_strObjName, u"BURST");
    EXPECT_EQ(particle->m_bAutoDestroy, 0);
    EXPECT_EQ(particle->m_bAcceptLight, 1);
    EXPECT_EQ(particle->m_bKeepAttach, 0);
    EXPECT_EQ(particle->m_bDelayFollow, 1);
    EXPECT_FLOAT_EQ(particle->m_vEmitterSize.y, 4.0f);
    ExpectRange(particle->m_EntireInitialDelayRange, 1.0f, 2.0f, "package delay");
    // Fatal on purpose: the loop and the casts below index five entries, which would run past the
    // list if fewer had been read.
    ASSERT_EQ(particle->m_vecpParticleEmitters.Count(), 5);
    for (int32_t i = 0; i < 5; ++i) {
        KEmitter* e = particle->m_vecpParticleEmitters[i];
        EXPECT_EQ(e->GetEmitterType(), uint32_t(i));
        // A freshly made emitter has no owner, so this link must have been set while the particle
        // was being read.
        EXPECT_EQ(e->m_pOwnerParticle, particle);
        // Adds the emitter's index to failures reported from ExpectCommon, whose own messages
        // cannot tell which of the five emitters was being checked. It covers only checks made
        // after it in this pass of the loop.
        SCOPED_TRACE(i);
        ExpectCommon(*e, float(i) * 100.0f);
    }

    // The static casts from here on do no checking of their own. They rely on the emitters being
    // in the order in which they were written, which the type codes compared in the loop above
    // confirm.
    auto* s = static_cast<KSpriteEmitter*>(particle->m_vecpParticleEmitters[0]);
    ASSERT_EQ(s->m_vecpColorScale.Count(), 1);
    EXPECT_FLOAT_EQ(s->m_vecpColorScale[0]->m_fRelativeTime, 1.0f);
    EXPECT_EQ(s->m_vecpColorScale[0]->m_Color, KColor(0x11, 0x22, 0x33, 0x44));
    EXPECT_FLOAT_EQ(s->m_vecpRevolutionScale[0]->m_vRelativeRevolution.z, 3.0f);
    ExpectRange(s->m_vecpRotationScale[0]->m_vRelativeSpins.y, 3, 4, "spin key");
    EXPECT_FLOAT_EQ(s->m_vecpSizeScale[0]->m_vRelativeSize.x, 4.0f);
    ASSERT_EQ(s->m_vecpVectorScale.Count(), 2);
    EXPECT_FLOAT_EQ(s->m_vecpVectorScale[0]->m_fRelativeTime, 0.9f);
    EXPECT_FLOAT_EQ(s->m_vecpVectorScale[1]->m_fRelativeTime, 0.4f);
    EXPECT_FLOAT_EQ(s->m_vecpSubdivisionScale[0]->m_fSubdivision, 0.5f);
    EXPECT_FLOAT_EQ(s->m_vecpVelocityScale[0]->m_vRelativeVelocity.y, 8.0f);
    EXPECT_EQ(s->m_bUseDepthBias, 1);
    EXPECT_FLOAT_EQ(s->m_fDepthBias, -0.25f);
    EXPECT_EQ(s->m_nUseDirectionAs, 9);
    EXPECT_FLOAT_EQ(s->m_vProjectionNormal.y, 1.0f);
    EXPECT_EQ(s->m_bShowAssignUVBlock, 1);
    EXPECT_EQ(s->m_byUSubdivisions, 5);
    EXPECT_EQ(s->m_strUBlockIndex, u"4321");
    ExpectRange(s->m_ReservedRange.z, 5, 6, "reserved");
    EXPECT_EQ(s->m_nAlignType, 0);

    auto* m = static_cast<KMeshEmitter*>(particle->m_vecpParticleEmitters[1]);
    EXPECT_EQ(m->m_strStaticMeshResName, u"MESH.ROCK");
    EXPECT_EQ(m->m_bUseMeshMaterial, 0);
    ExpectRange(m->m_MeshRot.y, 0, 0.25f, "mesh rotation");
    EXPECT_EQ(m->m_nUseDirectionAs, 8);
    auto* k = static_cast<KSparkEmitter*>(particle->m_vecpParticleEmitters[2]);
    ExpectRange(k->m_LineSegmentsRange, 2, 9, "segments");
    ExpectRange(k->m_TimeBetweenSegmentsRange, 0.3f, 0.4f, "between segments");
    auto* b = static_cast<KBeamEmitter*>(particle->m_vecpParticleEmitters[3]);
    EXPECT_EQ(b->m_bUseBranching, 1);
    EXPECT_EQ(b->m_bLinkupLifetime, 1);
    ExpectRange(b->m_BranchHFPointsRange, 2, 8, "branch points");
    EXPECT_EQ(b->m_nLowFrequencyPoints, 7);
    EXPECT_EQ(b->m_nHighFrequencyPoints, 21);
    ExpectRange(b->m_oBeamEndRange.z, 17, 18, "beam end");
    EXPECT_EQ(b->m_bUseEndPoint, 1);
    EXPECT_FLOAT_EQ(b->m_vEndPoint.z, 99.0f);
    auto* t = static_cast<KTrackEmitter*>(particle->m_vecpParticleEmitters[4]);
    EXPECT_EQ(t->m_bySegmentNum, 33);
    EXPECT_FLOAT_EQ(t->m_fLineWidth, 1.5f);
    EXPECT_FLOAT_EQ(t->m_fSampleDiffTime, 0.02f);
    EXPECT_EQ(t->m_nFaceToType, 2);
    EXPECT_FLOAT_EQ(t->m_vFaceToDir.x, 1.0f);
}

TEST_F(ParticleRecordTest, ReversedRangesAndTheShanSwitch) {
    // The package's delay range stored as 2.0 then 1.0 is first 1.0, second 2.0.
    ArchiveBlock b;
    // This head is written by hand: the emitter count, the full name, four flag bytes, three
    // floats of emitter size and two delay floats. With a count of 0 the record ends there, and a
    // particle without emitters is still accepted.
    b.I32(0).String(u"FX.NONE").U8(0).U8(0).U8(1).U8(0).F32(2).F32(2).F32(2).F32(2.0f).F32(1.0f);
    KParticle* particle = ReadParticle(b.bytes());
    ASSERT_NE(particle, nullptr);
    ExpectRange(particle->m_EntireInitialDelayRange, 1.0f, 2.0f, "delay");
    EXPECT_EQ(particle->m_vecpParticleEmitters.Count(), 0);
    EXPECT_EQ(particle->m_bAutoDestroy, 0);

    KEngine engine;
    g_pKEngine = &engine;
    engine.m_bShan = 1;
    // The same bytes are read a second time, so the engine's switch is the only thing that
    // changed. The record stores 0 for auto destroy and the first read kept it; now the switch
    // overrides it with 1. It has to be set before the read, since that is when it takes effect.
    KParticle* forced = ReadParticle(b.bytes());
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(forced->m_bAutoDestroy, 1);
}

TEST_F(ParticleRecordTest, UnknownTagsAndDamagedRecordsAreRefused) {
    KSpriteEmitter sprite;
    KTrackEmitter track;
    {
        // The second tag names no kind although the first emitter was read.
        KLogCapture log;
        KResource* out = nullptr;
        // The second member of an entry replaces the tag written for that emitter, so only the
        // track is spoiled while the sprite before it stays readable. The log counts emitters from
        // 0, which is why the message names emitter 1.
        const Bytes block = ParticleBlock(Package({{&sprite, {}}, {&track, u"Emitter Tag"}}));
        EXPECT_EQ(ReadRecordBlock(eResKind_Emitter, block, &out), -1);
        // A refusal hands out nothing at all: the particle that already had its first emitter must
        // not reach the caller half filled.
        EXPECT_EQ(out, nullptr);
        EXPECT_TRUE(log.Contains(u"emitter 1 has the unknown tag \"Emitter Tag\"")) << log.Dump();
    }
    const Bytes whole = ParticleBlock(Package({{&sprite, {}}, {&track, {}}}));
    Bytes inflated = whole;
    // The count is the first field of the record and its low byte comes first, so this one byte
    // turns 2 into 255. The remaining data cannot hold that many emitters, and the reader is
    // expected to say so rather than run off the end.
    inflated[0] = 0xFF;  // emitter count 255
    // A single track emitter puts its tag directly after the head, which gives the offset below a
    // fixed value. Using another kind or another package name would change the string lengths in
    // that sum.
    Bytes keyCount = ParticleBlock(Package({{&track, {}}}));
    // The first key count follows the head and the tag.
    const size_t keyAt = 4 + (4 + 18) + 4 + 12 + 8 + (4 + 34);
    // The track has no keys, so its count was 0. Setting the third byte, at offset 90, makes it
    // 0x100000 with the low byte first, or 1048576 keys, far more than the block could contain.
    keyCount[keyAt + 2] = 0x10;
    // Each case pairs a damaged block with a piece of text its log must contain. The cut in the
    // middle asks only for the general word, because the field it lands in depends on the size of
    // the block; the cut at the end loses one byte, so the last field is incomplete.
    const struct {
        const char* name;
        Bytes block;
        const char16_t* logged;
    } cases[] = {
        {"emitters past the data", inflated, u"255 emitters cannot fit"},
        {"keys past the data", keyCount, u"scale keys cannot fit"},
        {"cut in the middle", Bytes(whole.begin(), whole.begin() + long(whole.size() / 2)), u"refused"},
        {"cut at the end", Bytes(whole.begin(), whole.end() - 1), u"ends inside a field"},
    };
    for (const auto& c : cases) {
        KLogCapture log;
        KResource* out = nullptr;
        EXPECT_EQ(ReadRecordBlock(eResKind_Emitter, c.block, &out), -1) << c.name;
        // One damaged record must give exactly one refusal, not one from each level of reading it
        // passes through. The capture is created anew for each case, so the count does not carry
        // over.
        EXPECT_EQ(log.Count(u"refused"), 1u) << c.name << "\n" << log.Dump();
        EXPECT_TRUE(log.Contains(c.logged)) << c.name << "\n" << log.Dump();
    }
}

// Needs no fixture, since it only builds definitions on the stack and looks at them. Many of these
// defaults differ from what the record tests write, for example 20 particles here against 1234
// there, which is how those tests can tell a field that was read from one left alone.
TEST(ParticleRecordDefaults, NewDefinitionsCarryTheirDefaults) {
    KSpriteEmitter s;
    EXPECT_EQ(s.m_nNumParticles, 20);
    ExpectRange(s.m_LifetimeRange, 4, 4, "lifetime");
    EXPECT_EQ(s.m_nDrawStyle, 3);
    EXPECT_EQ(s.m_nAlphaRef, 127);
    EXPECT_EQ(s.m_nAddLocationFromOtherEmitter, -1);
    EXPECT_EQ(s.m_strMaterialRes, u"SYS.009");
    EXPECT_EQ(s.m_strSoundPkg, u"SYS.001");
    EXPECT_FLOAT_EQ(s.m_fDepthBias, -0.0005f);
    EXPECT_EQ(s.m_byUSubdivisions, 16);
    EXPECT_EQ(s.m_strUBlockIndex, u"123");
    EXPECT_EQ(s.m_vProjectionNormal, (KVector3{-1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(s.m_nAlignType, 0);
    KSparkEmitter k;
    ExpectRange(k.m_LineSegmentsRange, 5, 5, "spark segments");
    ExpectRange(k.m_TimeBetweenSegmentsRange, 0, 0, "spark segment time");
    KMeshEmitter m;
    EXPECT_EQ(m.m_strStaticMeshResName, u"SYSTEM.TEAPOT");
    EXPECT_EQ(m.m_bUseMeshMaterial, 1);
    KBeamEmitter b;
    EXPECT_EQ(b.m_nLowFrequencyPoints, 5);
    EXPECT_EQ(b.m_nHighFrequencyPoints, 10);
    KTrackEmitter t;
    EXPECT_EQ(t.m_bySegmentNum, 10);
    EXPECT_FLOAT_EQ(t.m_fLineWidth, 0.1f);
    EXPECT_FLOAT_EQ(t.m_fSampleDiffTime, 0.05f);
    EXPECT_FLOAT_EQ(t.m_vFaceToDir.z, 1.0f);
    KParticle p;
    EXPECT_EQ(p.m_strFullName, u"NONE.NONE");
    EXPECT_EQ(p.m_bAutoDestroy, 1);
    EXPECT_EQ(p.m_bKeepAttach, 1);
}

// The base definition's own defaults and type code, and its Destroy: null
// slots and keys already destroyed are passed over, every list ends empty.
TEST(ParticleRecordDefaults, TheBaseDefinitionAndItsDestroy) {
    // Must stand before the first CreateObject call, as the objects of this test are made through
    // the object system and not on the stack.
    KObjectSystemScope objects;
    auto* e = static_cast<KEmitter*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitter)));
    ASSERT_NE(e, nullptr);
    // The base definition lies outside the codes 0 to 4 of the concrete kinds, so it cannot be
    // mistaken for one of them.
    EXPECT_EQ(e->GetEmitterType(), 255u);
    EXPECT_EQ(e->GetClassKind(), 24);
    EXPECT_EQ(e->m_nSourceBlendMode, 1);
    EXPECT_EQ(e->m_nDestBlendMode, 1);
    EXPECT_EQ(e->m_nAddVelocityFromOtherEmitter, -1);
    EXPECT_FLOAT_EQ(e->m_fSoundMaxRange, 128.0f);
    EXPECT_FLOAT_EQ(e->m_fSoundMinRange, 32.0f);
    EXPECT_FLOAT_EQ(e->m_fIndependentOverTimeRate, 2.0f);
    EXPECT_EQ(e->m_bUseRegularSizeScale, 1);
    EXPECT_EQ(e->m_bAutomaticInitialSpawning, 1);
    for (const KRange* r : {&e->m_ColorRandRange.x, &e->m_ColorRandRange.y, &e->m_ColorRandRange.z,
                            &e->m_StartSizeRange.x, &e->m_StartSizeRange.z, &e->m_AddVelocityMultiplierRange.x,
                            &e->m_AddVelocityMultiplierRange.z})
        ExpectRange(*r, 1, 1, "ranges of 1");
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(e->m_FadeInFactor[i], 1.0f);
        EXPECT_FLOAT_EQ(e->m_FadeOutFactor[i], 1.0f);
    }
    EXPECT_EQ(e->m_vSpinCCWorCW, (KVector3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(e->m_bUseColorScale, 0);
    EXPECT_EQ(e->m_pOwnerParticle, nullptr);

    auto* live = static_cast<KParticleColorScale*>(KObject::CreateObject(KRUNTIME_CLASS(KParticleColorScale)));
    auto* dead = static_cast<KTimeScale*>(KObject::CreateObject(KRUNTIME_CLASS(KTimeScale)));
    // Destroyed before it enters a list, so the emitter's Destroy meets a key that is already
    // finished. The pointer stays usable afterwards: Destroy marks an object, and IsDestroyed can
    // still be asked, as the checks below do.
    dead->Destroy();
    auto* speed = static_cast<KParticleVelocityScale*>(KObject::CreateObject(KRUNTIME_CLASS(KParticleVelocityScale)));
    // The null slot goes ahead of the live key, so a Destroy that stopped at the first null would
    // leave that key alive and fail the check. Likewise the velocity key is in a different list
    // from the dead one, to show that the other lists are still worked through.
    e->m_vecpColorScale.PushBack(nullptr);
    e->m_vecpColorScale.PushBack(live);
    e->m_vecpSizeScale.PushBack(dead);
    e->m_vecpVelocityScale.PushBack(speed);
    e->Destroy();
    EXPECT_TRUE(e->IsDestroyed());
    EXPECT_TRUE(live->IsDestroyed());
    EXPECT_TRUE(speed->IsDestroyed());
    for (int32_t n : {e->m_vecpColorScale.Count(), e->m_vecpRevolutionScale.Count(), e->m_vecpRotationScale.Count(),
                      e->m_vecpSizeScale.Count(), e->m_vecpVectorScale.Count(), e->m_vecpSubdivisionScale.Count(),
                      e->m_vecpVelocityScale.Count()})
        EXPECT_EQ(n, 0);
}

// The parameter is the archive version, and the test body runs once for each version listed at the
// end.
class ParticleRecordSample : public ::testing::TestWithParam<int32_t> {};

TEST_P(ParticleRecordSample, SampleEmitterPackageLoads) {
    RecordTestEnvironment env;
    // The packages must be on disk before Load asks for one of them by name.
    env.WriteSamplePackages();
    // Any parameter other than 5000 selects the 4999 names, so a further version needs its own
    // branch here as well as an entry in the list of values.
    const std::u16string v = GetParam() == 5000 ? u"5000" : u"4999";
    auto* particle = env.Load<KParticle>(eResKind_Emitter, u"EMITTER" + v, u"SPARKS");
    ASSERT_NE(particle, nullptr);
    // Load takes the package and object names separately, while the particle carries them joined
    // by a dot, such as EMITTER5000.SPARKS. The joined text is a temporary that lives until the
    // comparison is done, so taking its pointer here is fine.
    EXPECT_EQ(particle->m_strFullName, (u"EMITTER" + v + u".SPARKS").c_str());
    EXPECT_EQ(particle->m_bAutoDestroy, 0);
    ExpectRange(particle->m_EntireInitialDelayRange, 0.25f, 0.5f, "delay");
    ASSERT_EQ(particle->m_vecpParticleEmitters.Count(), 5);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(particle->m_vecpParticleEmitters[i]->GetEmitterType(), uint32_t(i));
    auto* sprite = static_cast<KSpriteEmitter*>(particle->m_vecpParticleEmitters[0]);
    EXPECT_EQ(sprite->m_nNumParticles, 40);
    EXPECT_EQ(sprite->m_strMaterialRes, u"SYS.021");
    ASSERT_EQ(sprite->m_vecpColorScale.Count(), 1);
    EXPECT_EQ(sprite->m_vecpColorScale[0]->m_Color, KColor(255, 250, 200, 10));
    EXPECT_EQ(static_cast<KMeshEmitter*>(particle->m_vecpParticleEmitters[1])->m_strStaticMeshResName,
              (u"STATICMESH" + v + u".SHINE").c_str());
}

INSTANTIATE_TEST_SUITE_P(Versions, ParticleRecordSample, ::testing::Values(4999, 5000));
