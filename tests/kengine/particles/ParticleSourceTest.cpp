// The particle packages' readable sources (the tree writer's ParticleSource):
// the sample archive loads and every field of every member equals its
// source, the source's value forms, and damaged sources refused by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "MaterialTestSupport.h"
#include "PackageWriter.h"
#include "ParticleSource.h"
#include "actors/KMesh.h"
#include "particles/KParticle.h"
#include "resources/KTexture.h"

using namespace PackageWriter;

namespace {

// CHECK_FIELD calls SameValue without naming a type, so the member's declared type picks the
// overload. A field of a new type needs an overload here. Floats and doubles are compared exactly,
// with no tolerance, so a NaN on both sides would count as different.
bool SameValue(uint8_t a, uint8_t b) { return a == b; }
bool SameValue(uint16_t a, uint16_t b) { return a == b; }
bool SameValue(int32_t a, int32_t b) { return a == b; }
bool SameValue(float a, float b) { return a == b; }
bool SameValue(double a, double b) { return a == b; }
bool SameValue(const KVector3& a, const KVector3& b) { return a == b; }
// Bounds are compared in place: 1 to 2 does not equal 2 to 1, so swapped ends show up as a
// mismatch.
bool SameValue(const KRange& a, const KRange& b) { return a.m_fMin == b.m_fMin && a.m_fMax == b.m_fMax; }
bool SameValue(const KRangeVector& a, const KRangeVector& b) {
    return SameValue(a.x, b.x) && SameValue(a.y, b.y) && SameValue(a.z, b.z);
}
bool SameValue(const KRotation& a, const KRotation& b) { return a == b; }
bool SameValue(const KColor& a, const KColor& b) { return a == b; }
// Taken by reference to keep the length 4 in the type and compare the elements. A plain == on two
// arrays would compare their addresses.
bool SameValue(const float (&a)[4], const float (&b)[4]) { return std::equal(a, a + 4, b); }
bool SameValue(const KBasicString& a, const KBasicString& b) { return a == b; }

// One named comparison over a base class. The std::function hides which concrete class the field
// belongs to, so fields of different classes can share a table.
template <class Base>
struct SourceCheck {
    // The member's exact spelling, which is also the field name written in a source. CheckNames
    // collects these to compare them with the parser's own lists.
    std::string name;
    // Takes base references and casts them down inside, so the caller must have made sure that
    // both objects are of the class the entry was built for.
    std::function<bool(const Base&, const Base&)> same;
};

// #member turns the member into its name, so the name and the comparison cannot drift apart. The
// static_cast is unchecked: running an entry on an object of another class is undefined behaviour,
// which is why the sample test asserts equal kinds before it uses a kind's table.
#define CHECK_FIELD(Base, Class, member)                                                            \
    SourceCheck<Base> {                                                                            \
        #member, [](const Base& a, const Base& b) {                                                \
            return SameValue(static_cast<const Class&>(a).member, static_cast<const Class&>(b).member); \
        }                                                                                          \
    }
// Definitions are handled through KEmitter and keys through KObject, the base that KeysOf converts
// the different key classes to.
#define EMITTER_FIELD(Class, member) CHECK_FIELD(KEmitter, Class, member)
#define KEY_FIELD(Class, member) CHECK_FIELD(KObject, Class, member)

// Every stored field of a definition: the common ones, then each kind's.
const std::vector<SourceCheck<KEmitter>> kCommonChecks = {
    EMITTER_FIELD(KEmitter, m_bEnableCollision), EMITTER_FIELD(KEmitter, m_bUseColorScale),
    EMITTER_FIELD(KEmitter, m_bFadeOut), EMITTER_FIELD(KEmitter, m_bFadeIn), EMITTER_FIELD(KEmitter, m_bZWriteEnable),
    EMITTER_FIELD(KEmitter, m_bRespawnDeadParticles), EMITTER_FIELD(KEmitter, m_bAutoReset),
    EMITTER_FIELD(KEmitter, m_bDisabled), EMITTER_FIELD(KEmitter, m_bAlphaTest),
    EMITTER_FIELD(KEmitter, m_bUseRevolution), EMITTER_FIELD(KEmitter, m_bUseRevolutionScale),
    EMITTER_FIELD(KEmitter, m_bSpinParticles), EMITTER_FIELD(KEmitter, m_bUseSizeScale),
    EMITTER_FIELD(KEmitter, m_bUseRegularSizeScale), EMITTER_FIELD(KEmitter, m_bUniformSize),
    EMITTER_FIELD(KEmitter, m_bAutomaticInitialSpawning), EMITTER_FIELD(KEmitter, m_bUseSubdivisionScale),
    EMITTER_FIELD(KEmitter, m_bUseRandomSubdivision), EMITTER_FIELD(KEmitter, m_bUseVelocityScale),
    EMITTER_FIELD(KEmitter, m_bDirectToOtherEmitter), EMITTER_FIELD(KEmitter, m_vAcceleration),
    EMITTER_FIELD(KEmitter, m_fColorScaleRepeats), EMITTER_FIELD(KEmitter, m_ColorRandRange),
    EMITTER_FIELD(KEmitter, m_FadeOutFactor), EMITTER_FIELD(KEmitter, m_FadeInFactor),
    EMITTER_FIELD(KEmitter, m_fFadeOutStartTime), EMITTER_FIELD(KEmitter, m_fFadeInEndTime),
    EMITTER_FIELD(KEmitter, m_nOrientationMode), EMITTER_FIELD(KEmitter, m_nCoordinateSystem),
    EMITTER_FIELD(KEmitter, m_nNumParticles), EMITTER_FIELD(KEmitter, m_OrientationRange),
    EMITTER_FIELD(KEmitter, m_AutoResetTimeRange), EMITTER_FIELD(KEmitter, m_nStartLocationShape),
    EMITTER_FIELD(KEmitter, m_nSphereType), EMITTER_FIELD(KEmitter, m_nSpawnType),
    EMITTER_FIELD(KEmitter, m_wSequenceInitRot), EMITTER_FIELD(KEmitter, m_nAddLocationFromOtherEmitter),
    EMITTER_FIELD(KEmitter, m_vStartLocationOffset), EMITTER_FIELD(KEmitter, m_SphereRadiusRange),
    EMITTER_FIELD(KEmitter, m_StartLocationPolarRange), EMITTER_FIELD(KEmitter, m_StartLocationRange),
    EMITTER_FIELD(KEmitter, m_bUseVectorScale), EMITTER_FIELD(KEmitter, m_nAlphaRef),
    EMITTER_FIELD(KEmitter, m_fRevolutionScaleRepeats), EMITTER_FIELD(KEmitter, m_RevolutionCenterOffsetRange),
    EMITTER_FIELD(KEmitter, m_RevolutionsPerSecondRange), EMITTER_FIELD(KEmitter, m_StartSpinRange),
    EMITTER_FIELD(KEmitter, m_nUseRotationFrom), EMITTER_FIELD(KEmitter, m_vSpinCCWorCW),
    EMITTER_FIELD(KEmitter, m_RotationOffset), EMITTER_FIELD(KEmitter, m_SpinsPerSecondRange),
    EMITTER_FIELD(KEmitter, m_bUseRotationScale), EMITTER_FIELD(KEmitter, m_fRotationScaleRepeats),
    EMITTER_FIELD(KEmitter, m_fSizeScaleRepeats), EMITTER_FIELD(KEmitter, m_StartSizeRange),
    EMITTER_FIELD(KEmitter, m_strSoundPkg), EMITTER_FIELD(KEmitter, m_bEnableSound),
    EMITTER_FIELD(KEmitter, m_nSoundMode), EMITTER_FIELD(KEmitter, m_bLoop), EMITTER_FIELD(KEmitter, m_fDelayTime),
    EMITTER_FIELD(KEmitter, m_fSoundMaxRange), EMITTER_FIELD(KEmitter, m_fSoundMinRange),
    EMITTER_FIELD(KEmitter, m_fReserved), EMITTER_FIELD(KEmitter, m_fInitialParticlesPerSecond),
    EMITTER_FIELD(KEmitter, m_nDrawStyle), EMITTER_FIELD(KEmitter, m_nTextureUSubdivisions),
    EMITTER_FIELD(KEmitter, m_nTextureVSubdivisions), EMITTER_FIELD(KEmitter, m_nSubdivisionStart),
    EMITTER_FIELD(KEmitter, m_nSubdivisionEnd), EMITTER_FIELD(KEmitter, m_strMaterialRes),
    EMITTER_FIELD(KEmitter, m_bUseD3DBlendMode), EMITTER_FIELD(KEmitter, m_nSourceBlendMode),
    EMITTER_FIELD(KEmitter, m_nDestBlendMode), EMITTER_FIELD(KEmitter, m_fSecondsBeforeInactive),
    EMITTER_FIELD(KEmitter, m_InitialTimeRange), EMITTER_FIELD(KEmitter, m_LifetimeRange),
    EMITTER_FIELD(KEmitter, m_InitialDelayRange), EMITTER_FIELD(KEmitter, m_nAddVelocityFromOtherEmitter),
    EMITTER_FIELD(KEmitter, m_nVelocityDirection), EMITTER_FIELD(KEmitter, m_fVelocityScaleRepeats),
    EMITTER_FIELD(KEmitter, m_vMaxAbsVelocity), EMITTER_FIELD(KEmitter, m_StartVelocityRadialRange),
    EMITTER_FIELD(KEmitter, m_StartVelocityRange), EMITTER_FIELD(KEmitter, m_VelocityLossRange),
    EMITTER_FIELD(KEmitter, m_AddVelocityMultiplierRange), EMITTER_FIELD(KEmitter, m_vMinAbsVelocity),
    EMITTER_FIELD(KEmitter, m_fWarmupTicksPerSecond), EMITTER_FIELD(KEmitter, m_fRelativeWarmupTime),
    EMITTER_FIELD(KEmitter, m_bIndependentOverTime), EMITTER_FIELD(KEmitter, m_fIndependentOverTimeRate),
};

// Indexed by GetEmitterType(): 0 sprite, 1 mesh, 2 spark, 3 beam, 4 track. Moving a row would cast
// emitters to the wrong class. The order inside a row matters too, because the names are compared
// as a sequence with the parser's list. Sprite and mesh both have an m_nUseDirectionAs, so the
// class argument decides which one is read.
const std::vector<SourceCheck<KEmitter>> kKindChecks[5] = {
    {EMITTER_FIELD(KSpriteEmitter, m_bUseDepthBias), EMITTER_FIELD(KSpriteEmitter, m_fDepthBias),
     EMITTER_FIELD(KSpriteEmitter, m_nUseDirectionAs), EMITTER_FIELD(KSpriteEmitter, m_vProjectionNormal),
     EMITTER_FIELD(KSpriteEmitter, m_bShowAssignUVBlock), EMITTER_FIELD(KSpriteEmitter, m_byUSubdivisions),
     EMITTER_FIELD(KSpriteEmitter, m_strUBlockIndex), EMITTER_FIELD(KSpriteEmitter, m_ReservedRange)},
    {EMITTER_FIELD(KMeshEmitter, m_strStaticMeshResName), EMITTER_FIELD(KMeshEmitter, m_bUseMeshMaterial),
     EMITTER_FIELD(KMeshEmitter, m_MeshRot), EMITTER_FIELD(KMeshEmitter, m_nUseDirectionAs)},
    {EMITTER_FIELD(KSparkEmitter, m_LineSegmentsRange), EMITTER_FIELD(KSparkEmitter, m_TimeBeforeVisibleRange),
     EMITTER_FIELD(KSparkEmitter, m_TimeBetweenSegmentsRange)},
    {EMITTER_FIELD(KBeamEmitter, m_bUseBranching), EMITTER_FIELD(KBeamEmitter, m_bLinkupLifetime),
     EMITTER_FIELD(KBeamEmitter, m_BranchProbability), EMITTER_FIELD(KBeamEmitter, m_BranchHFPointsRange),
     EMITTER_FIELD(KBeamEmitter, m_BranchSpawnAmountRange), EMITTER_FIELD(KBeamEmitter, m_nLowFrequencyPoints),
     EMITTER_FIELD(KBeamEmitter, m_nHighFrequencyPoints), EMITTER_FIELD(KBeamEmitter, m_vLowFrequencyNoiseRange),
     EMITTER_FIELD(KBeamEmitter, m_vHighFrequencyNoiseRange), EMITTER_FIELD(KBeamEmitter, m_oBeamEndRange),
     EMITTER_FIELD(KBeamEmitter, m_bUseEndPoint), EMITTER_FIELD(KBeamEmitter, m_vEndPoint)},
    {EMITTER_FIELD(KTrackEmitter, m_bySegmentNum), EMITTER_FIELD(KTrackEmitter, m_fLineWidth),
     EMITTER_FIELD(KTrackEmitter, m_fSampleDiffTime), EMITTER_FIELD(KTrackEmitter, m_nFaceToType),
     EMITTER_FIELD(KTrackEmitter, m_vFaceToDir)},
};

// Each key list: its source word, how to reach it, and its key's fields.
struct KeyListCheck {
    // The word that follows "key" in a source, also passed to ParticleSourceKeyFields.
    const char* word;
    // Gives the keys in list order as borrowed pointers. They stay owned elsewhere and are valid
    // no longer than the emitter's own list.
    std::function<std::vector<const KObject*>(const KEmitter&)> list;
    // Comparisons that cast to this list's key class, so they may be run on keys from this list's
    // function and no other.
    std::vector<SourceCheck<KObject>> fields;
};

// Turns a pointer to one of KEmitter's list members into a function that reads that list from a
// given emitter. T is deduced from the member, so the table below can mix lists of different key
// classes.
template <class T>
std::function<std::vector<const KObject*>(const KEmitter&)> KeysOf(KVector<T*> KEmitter::*member) {
    // The member pointer is captured by value, so the returned function stays usable after KeysOf
    // has returned.
    return [member](const KEmitter& e) {
        std::vector<const KObject*> keys;
        // The push converts const T* to const KObject* implicitly, which compiles only if T
        // derives from KObject.
        for (const T* key : e.*member) keys.push_back(key);
        return keys;
    };
}

// "size" and "vector" use the same key class and the same fields; just the list they read differs.
// Subdivision keys have no m_fRelativeTime, and one of the damaged sources below relies on that.
const std::vector<KeyListCheck> kKeyChecks = {
    {"color", KeysOf(&KEmitter::m_vecpColorScale),
     {KEY_FIELD(KParticleColorScale, m_fRelativeTime), KEY_FIELD(KParticleColorScale, m_Color)}},
    {"revolution", KeysOf(&KEmitter::m_vecpRevolutionScale),
     {KEY_FIELD(KParticleRevolutionScale, m_fRelativeTime),
      KEY_FIELD(KParticleRevolutionScale, m_vRelativeRevolution)}},
    {"rotation", KeysOf(&KEmitter::m_vecpRotationScale),
     {KEY_FIELD(KParticleRotationScale, m_fRelativeTime), KEY_FIELD(KParticleRotationScale, m_vRelativeSpins)}},
    {"size", KeysOf(&KEmitter::m_vecpSizeScale),
     {KEY_FIELD(KTimeScale, m_fRelativeTime), KEY_FIELD(KTimeScale, m_vRelativeSize)}},
    {"vector", KeysOf(&KEmitter::m_vecpVectorScale),
     {KEY_FIELD(KTimeScale, m_fRelativeTime), KEY_FIELD(KTimeScale, m_vRelativeSize)}},
    {"subdivision", KeysOf(&KEmitter::m_vecpSubdivisionScale), {KEY_FIELD(KSubdivisionScale, m_fSubdivision)}},
    {"velocity", KeysOf(&KEmitter::m_vecpVelocityScale),
     {KEY_FIELD(KParticleVelocityScale, m_fRelativeTime), KEY_FIELD(KParticleVelocityScale, m_vRelativeVelocity)}},
};

#undef CHECK_FIELD
#undef EMITTER_FIELD
#undef KEY_FIELD

// Joins the names of a and then b, keeping table order. For kind 2 that is the common names
// followed by the three spark names. The second table defaults to empty for the key lists, which
// have a single table.
template <class Base>
std::vector<std::string> CheckNames(const std::vector<SourceCheck<Base>>& a,
                                    const std::vector<SourceCheck<Base>>& b = {}) {
    std::vector<std::string> names;
    for (const auto& c : a) names.push_back(c.name);
    for (const auto& c : b) names.push_back(c.name);
    return names;
}

// Opened in binary so that the line ends reach the parser as they are on disk. A file that cannot
// be opened gives an empty string here, not an error.
std::string SampleSourceText() {
    std::ifstream in(ParticleSourceFolder(DefaultDataFolder()) / "EMITTER.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Narrows each UTF-16 unit to one char, which keeps ASCII names readable and mangles others. That
// is enough for the trace text it is used for.
std::string ParticleSourceText(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// Guards the comparison tables. A field that the parser accepts but a table lacks would otherwise
// go uncompared in the sample test without any failure. The vectors must match in order as well as
// content, so a new field goes at the same position in both.
TEST(ParticleSource, TheTablesBelowCoverEveryFieldASourceCanSet) {
    for (uint32_t kind = 0; kind < 5; ++kind)
        EXPECT_EQ(ParticleSourceEmitterFields(kind), CheckNames(kCommonChecks, kKindChecks[kind])) << kind;
    // Asks the parser about the words in kKeyChecks, so a new key list needs its own row there
    // before its fields are covered.
    for (const KeyListCheck& list : kKeyChecks)
        EXPECT_EQ(ParticleSourceKeyFields(list.word), CheckNames(list.fields)) << list.word;
    // These six have no comparison table. The sample test compares them by hand, so a name added
    // here also needs its own EXPECT there.
    EXPECT_EQ(ParticleSourcePackageFields(),
              (std::vector<std::string>{"m_bAutoDestroy", "m_bAcceptLight", "m_bKeepAttach", "m_bDelayFollow",
                                        "m_vEmitterSize", "m_EntireInitialDelayRange"}));
}

// The parameter is the package version to read the source for; it also selects which sample
// package is loaded.
class ParticleSourceSample : public ::testing::TestWithParam<int32_t> {};

// Follows two paths to the same data and compares the ends: the source text parsed directly, and
// the member loaded from the sample archive. Record by record, it checks the package fields, then
// the definitions, then their keys.
TEST_P(ParticleSourceSample, EveryMemberOfTheSampleArchiveEqualsItsSource) {
    const int32_t version = GetParam();
    ParticleSourceFile source;
    std::string error;
    // An assertion, not an expectation, since the rest of the test walks what was parsed.
    ASSERT_TRUE(ReadParticleSource(SampleSourceText(), version, source, &error)) << error;
    // The source itself lists both versions, so the list is the same whichever version it is read
    // for.
    EXPECT_EQ(source.Versions(), (std::vector<int32_t>{4999, 5000}));
    // The version is part of the package name: 4999 gives EMITTER4999 and 5000 gives EMITTER5000.
    const std::u16string package = u"EMITTER" + std::u16string(version == 5000 ? u"5000" : u"4999");
    ASSERT_EQ(source.Package(), package);

    RecordTestEnvironment env;
    // The packages must be written before the first Load below, which reads from them.
    env.WriteSamplePackages();
    // These sets and flags record what the sample contains. They are checked after the loop, so
    // that a sample with little in it cannot pass just because there was little to compare.
    std::set<uint32_t> kinds;
    std::set<std::string> lists;
    bool loops = false, delayedSound = false, collides = false, followsAnother = false;
    for (const ParticleRecord& record : source.Objects()) {
        const std::u16string object = ParticleSourceFile::ObjectName(record);
        SCOPED_TRACE(ParticleSourceText(object));
        // Load takes the package and the object name apart, while fullName joins them with a dot,
        // as in FX4999.ONE.
        auto* loaded = env.Load<KParticle>(eResKind_Emitter, package, object);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->m_strFullName, KBasicString(std::u16string_view(record.fullName)));
        EXPECT_EQ(loaded->m_bAutoDestroy, record.autoDestroy);
        EXPECT_EQ(loaded->m_bAcceptLight, record.acceptLight);
        EXPECT_EQ(loaded->m_bKeepAttach, record.keepAttach);
        EXPECT_EQ(loaded->m_bDelayFollow, record.delayFollow);
        EXPECT_EQ(loaded->m_vEmitterSize, record.emitterSize);
        EXPECT_EQ(loaded->m_EntireInitialDelayRange.m_fMin, record.delayFirst);
        EXPECT_EQ(loaded->m_EntireInitialDelayRange.m_fMax, record.delaySecond);
        // Must stop the test on a mismatch: the loop runs to the source's count and uses the same
        // index on the loaded list, which could otherwise be read past its end.
        ASSERT_EQ(loaded->m_vecpParticleEmitters.Count(), int32_t(record.emitters.size()));
        loops = loops || loaded->IsLoopParticleType();
        for (size_t i = 0; i < record.emitters.size(); ++i) {
            // The cast drops const so that GetEmitterType can be called. Nothing is written
            // through the reference; the comparisons below take it as const.
            KEmitter& want = const_cast<KEmitter&>(*record.emitters[i].emitter);
            KEmitter& got = *loaded->m_vecpParticleEmitters[int32_t(i)];
            const uint32_t kind = want.GetEmitterType();
            // The kind indexes kKindChecks, which has five rows, so it is bounded before use.
            ASSERT_LT(kind, 5u);
            // The field checks cast both emitters to the class of this kind, so the loaded one has
            // to be of the same kind before any of them runs.
            ASSERT_EQ(got.GetEmitterType(), kind);
            kinds.insert(kind);
            // Loops over pointers to the two tables, which avoids copying them, with the common
            // fields first.
            for (const auto* table : {&kCommonChecks, &kKindChecks[kind]})
                for (const SourceCheck<KEmitter>& field : *table)
                    EXPECT_TRUE(field.same(got, want)) << "definition " << i << " " << field.name;
            for (const KeyListCheck& list : kKeyChecks) {
                const std::vector<const KObject*> wantKeys = list.list(want), gotKeys = list.list(got);
                // Equal lengths are required before the inner loop indexes both lists with k.
                ASSERT_EQ(gotKeys.size(), wantKeys.size()) << list.word;
                // Two empty lists match trivially, so a list counts as covered only when the
                // source gives it at least one key.
                if (!wantKeys.empty()) lists.insert(list.word);
                for (size_t k = 0; k < wantKeys.size(); ++k)
                    for (const SourceCheck<KObject>& field : list.fields)
                        EXPECT_TRUE(field.same(*gotKeys[k], *wantKeys[k])) << list.word << " key " << k << " " << field.name;
            }
            // The lower bound of the delay must be above zero. With a range such as 0 to 2 the
            // start could still be immediate.
            delayedSound = delayedSound || (got.m_InitialDelayRange.m_fMin > 0.0f && got.m_bEnableSound);
            collides = collides || got.m_bEnableCollision;
            // Zero or more counts as following another emitter; -1 does not.
            followsAnother = followsAnother || got.m_nAddLocationFromOtherEmitter >= 0;
        }
    }
    // What the sample is for: every kind, every key list, a loop, a late
    // start with a sound, a landing, one emitter following another.
    EXPECT_EQ(kinds.size(), 5u);
    // Compared with the table's size, so a key list added to kKeyChecks also needs a key in the
    // sample source.
    EXPECT_EQ(lists.size(), kKeyChecks.size());
    EXPECT_TRUE(loops && delayedSound && collides && followsAnother);
}

INSTANTIATE_TEST_SUITE_P(Versions, ParticleSourceSample, ::testing::Values(4999, 5000));

// A definition that leaves these fields out keeps its default resource names, so those names must
// lead to resources that load.
TEST(ParticleSource, TheDefinitionsDefaultResourcesAreInTheTree) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    KMeshEmitter mesh;
    const std::u16string material(mesh.m_strMaterialRes.View()), teapot(mesh.m_strStaticMeshResName.View());
    // Ties the literals in the two Load calls to the real defaults. If a default changes, the test
    // stops here and does not go on to check the old names.
    ASSERT_EQ(material, u"SYS.009");
    ASSERT_EQ(teapot, u"SYSTEM.TEAPOT");
    auto* texture = env.Load<KTexture>(eResKind_Material, u"SYS", u"009");
    ASSERT_NE(texture, nullptr);
    auto* mesh3d = env.Load<KStaticMesh>(eResKind_StaticMesh, u"SYSTEM", u"TEAPOT");
    ASSERT_NE(mesh3d, nullptr);
    // The count is asserted before the first entry is read. That entry must be the same material
    // as the emitter's own default.
    ASSERT_EQ(mesh3d->m_vecpMaterial.Count(), 2);
    EXPECT_EQ(mesh3d->m_vecpMaterial[0]->GetFullName(), u"SYS.009");
}

TEST(ParticleSource, ReadsEveryValueFormAndTheVersion) {
    // Field lines belong to the latest opened item: first the particle, then the emitter, then the
    // current key. Each "key color" line starts a new key, so the two blocks append two keys.
    // There is no versions line, so the default list is tested too.
    const char* text =
        "# a comment\n"
        "package FX{version}\n"
        "particle ONE\n"
        "  m_vEmitterSize = 1 2.5 -3\n"
        "  m_EntireInitialDelayRange = 0.25 0.5\n"
        "emitter spark\n"
        "  m_bFadeIn = 1\n"
        "  m_wSequenceInitRot = 65535\n"
        "  m_nAddLocationFromOtherEmitter = -1\n"
        "  m_fDelayTime = 0.1\n"
        "  m_FadeOutFactor = 1 0.5 0.25 0\n"
        "  m_OrientationRange = 1 -2 3\n"
        "  m_StartLocationRange = 1 2 3 4 5 6\n"
        "  m_strSoundPkg = SOUND{version}.BEEP\n"
        "  m_strMaterialRes = \"\"\n"
        "  m_LineSegmentsRange = 2 9\n"
        "key color\n"
        "  m_Color = 1 2 3 4\n"
        "key color\n"
        "  m_fRelativeTime = 1\n";
    ParticleSourceFile source;
    std::string error;
    ASSERT_TRUE(ReadParticleSource(text, 4999, source, &error)) << error;
    EXPECT_EQ(source.Package(), u"FX4999");
    // The version being read, 4999, does not enter this list; the two are independent.
    EXPECT_EQ(source.Versions(), std::vector<int32_t>{5000});  // the default
    ASSERT_EQ(source.Objects().size(), 1u);
    const ParticleRecord& r = source.Objects()[0];
    EXPECT_EQ(r.fullName, u"FX4999.ONE");
    EXPECT_EQ(r.emitterSize, (KVector3{1.0f, 2.5f, -3.0f}));
    EXPECT_EQ(r.delayFirst, 0.25f);
    EXPECT_EQ(r.delaySecond, 0.5f);
    ASSERT_EQ(r.emitters.size(), 1u);
    // The source says "emitter spark", so the cast to KSparkEmitter holds.
    const auto& e = static_cast<const KSparkEmitter&>(*r.emitters[0].emitter);
    EXPECT_EQ(e.m_bFadeIn, 1);
    // The largest value 16 unsigned bits can hold, so a signed or narrower reading would fail.
    EXPECT_EQ(e.m_wSequenceInitRot, 65535);
    EXPECT_EQ(e.m_nAddLocationFromOtherEmitter, -1);
    // Needs full double precision: 0.1 read as a float and then widened is not equal to the double
    // 0.1.
    EXPECT_EQ(e.m_fDelayTime, 0.1);
    EXPECT_EQ(e.m_FadeOutFactor[2], 0.25f);
    EXPECT_EQ(e.m_OrientationRange, (KRotation{1, -2, 3}));
    // The last of the six numbers lands in the upper bound of the last axis.
    EXPECT_EQ(e.m_StartLocationRange.z.m_fMax, 6.0f);
    // {version} is replaced inside field values as well as in the package name.
    EXPECT_EQ(e.m_strSoundPkg, u"SOUND4999.BEEP");
    EXPECT_EQ(e.m_strMaterialRes, u"");
    EXPECT_EQ(e.m_LineSegmentsRange.m_fMin, 2.0f);
    EXPECT_EQ(e.m_nNumParticles, 20) << "fields not given keep their defaults";
    ASSERT_EQ(e.m_vecpColorScale.Count(), 2);
    // The first key sets just its colour and the second just its time, which shows that fields go
    // to the key opened last.
    EXPECT_EQ(e.m_vecpColorScale[0]->m_Color, KColor(1, 2, 3, 4));
    EXPECT_EQ(e.m_vecpColorScale[1]->m_fRelativeTime, 1.0f);
}

TEST(ParticleSource, DamagedSourcesAreRefusedNamingTheLine) {
    struct SCase {
        const char* what;
        const char* text;
        const char* error;
    } cases[] = {
        {"no package", "particle A\n", "line 1: particle before the package name"},
        {"empty", "# nothing\n", "line 2: no package name"},
        {"field before an object", "package P\nm_nNumParticles = 1\n", "line 2: field m_nNumParticles before any"},
        {"unknown word", "package P\nparticle A\nemiter sprite\n", "line 3: unknown word emiter"},
        {"unknown kind", "package P\nparticle A\nemitter smoke\n", "line 3: unknown emitter kind smoke"},
        {"field of another kind", "package P\nparticle A\nemitter sprite\nm_LineSegmentsRange = 1 2\n",
         "line 4: a sprite definition has no field m_LineSegmentsRange"},
        {"too few values", "package P\nparticle A\nemitter beam\nm_vEndPoint = 1 2\n",
         "line 4: m_vEndPoint wants 3 values, has 2"},
        {"not a number", "package P\nparticle A\nemitter beam\nm_nNumParticles = ten\n", "line 4: m_nNumParticles"},
        {"out of range", "package P\nparticle A\nemitter track\nm_bySegmentNum = 256\n", "line 4: m_bySegmentNum"},
        {"not finite", "package P\nparticle A\nemitter track\nm_fLineWidth = inf\n", "not a finite number"},
        {"key before emitter", "package P\nparticle A\nkey color\n", "line 3: key before any emitter"},
        {"unknown key list", "package P\nparticle A\nemitter mesh\nkey beam\n", "line 4: unknown key list beam"},
        {"field of another key", "package P\nparticle A\nemitter mesh\nkey subdivision\nm_fRelativeTime = 1\n",
         "line 5: a subdivision key has no field m_fRelativeTime"},
        {"long object name", "package P\nparticle TWELVE_CHARS\n", "line 2: object name"},
        {"object twice", "package P\nparticle A\nparticle A\n", "line 3: object A given twice"},
        {"dotted package", "package P.Q\n", "line 1: package name"},
        {"bad version", "package P\nversions 5000 x\n", "line 2: versions"},
    };
    // The source and the error are new for each case, so nothing left by one case can satisfy the
    // next.
    for (const SCase& c : cases) {
        ParticleSourceFile source;
        std::string error;
        EXPECT_FALSE(ReadParticleSource(c.text, 5000, source, &error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(source.Objects().empty()) << c.what;
    }
}

}  // namespace
