// Particle packages as players use them: the package reference, the loop
// question, the reset request and the change callbacks, and the reflected
// properties of packages, definitions and kinds (order, groups, codes,
// choices).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClassPropertiesRiri.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "MaterialTestSupport.h"
#include "ParticleTestSupport.h"
#include "particles/KParticle.h"

namespace {

// Checks particle packages from three sides: objects built by hand, sample packages loaded by
// name, and the property registry. The package tests follow the links between a KParticle and its
// definitions, in which a definition's change callback reaches the package through the owner
// pointer. The loading tests then run one procedure per definition, added in list order, since a
// definition may refer to another emitter by its index. The registry test compares whole ordered
// lists, so adding, moving or retyping a registered property means editing the expected list too.
// The two helpers turn registry entries into plain strings for those comparisons and for failure
// messages.
std::string ParticlePackageText(const KBasicString& s) {
    std::string out;
    for (char16_t c : s.View()) out += c < 128 ? char(c) : '?';
    return out;
}

// "name:code" for every property a class registered itself, in order.
std::vector<std::string> ParticlePackageOwnProperties(const char16_t* className) {
    std::vector<std::string> out;
    SClassStruct* cls = CClassPropertiesRiri::Instance()->GetClassStructByName(className);
    // An unknown class name gives the same empty list as a class that registered nothing itself.
    if (!cls) return out;
    // Goes through the class's own entries only, so the properties a kind shares with KEmitter do
    // not turn up again in the lists for the kinds.
    for (const SClassVarInfo* v : cls->m_vecOwnVars)
        out.push_back(ParticlePackageText(v->m_strVarName) + ":" + std::to_string(v->m_nType));
    return out;
}

}  // namespace

// Builds a package by hand and changes one flag at a time, so each answer can be put down to a
// single definition. The callback half depends on order: first without an owner, then the
// package's adoption, then a definition's callback again.
TEST(ParticlePackage, LoopTypeResetAndCallbacks) {
    KObjectSystemScope objects;
    auto* package = static_cast<KParticle*>(KObject::CreateObject(KRUNTIME_CLASS(KParticle)));
    ASSERT_NE(package, nullptr);
    EXPECT_FALSE(package->IsLoopParticleType()) << "an empty package ends";

    KEmitter* defs[3];
    // The loop variable is a reference to the pointer, so the assignment fills defs itself and the
    // later steps can address the definitions by index.
    for (KEmitter*& d : defs) {
        d = static_cast<KEmitter*>(KObject::CreateObject(KRUNTIME_CLASS(KSpriteEmitter)));
        package->m_vecpParticleEmitters.PushBack(d);
    }
    EXPECT_FALSE(package->IsLoopParticleType());
    defs[2]->m_bAutoReset = 1;
    EXPECT_TRUE(package->IsLoopParticleType()) << "only the last one resets itself";
    // The first flag is taken back before the next is set, so the following result comes from
    // respawning alone. It sits on the middle definition, which shows that one looping definition
    // is enough wherever it stands in the list.
    defs[2]->m_bAutoReset = 0;
    defs[1]->m_bRespawnDeadParticles = 1;
    EXPECT_TRUE(package->IsLoopParticleType());

    // A definition without an owner ignores its callback.
    KEmitter::CallBackFun(defs[0]);
    // Putting the definitions into the list has not connected them to the package, so neither
    // callback can request a reset yet.
    KSpriteEmitter::CallBackFun(defs[0]);
    EXPECT_EQ(package->m_bResetRequested, 0);

    // The package's own callback requests the reset and adopts its definitions.
    KParticle::CallBackFun(package);
    EXPECT_EQ(package->m_bResetRequested, 1);
    // The owner pointers set here are what the definition callback below needs to find the
    // package.
    for (KEmitter* d : defs) EXPECT_EQ(d->m_pOwnerParticle, package);

    // Now a definition's callback reaches the package.
    package->m_bResetRequested = 0;
    // The request was cleared just before, so a 1 can only come from this call. The definition is
    // a sprite, yet the track kind's callback finds the package through the same owner pointer.
    KTrackEmitter::CallBackFun(defs[1]);
    EXPECT_EQ(package->m_bResetRequested, 1);
    package->Destroy();
}

// Takes one reference object through its states in turn: the null name, a name that cannot be
// found, and a name that loads. Using the same object throughout is what shows that a failure does
// not outlive a change of name.
TEST(ParticlePackage, ReferenceLoadsOrStaysEmpty) {
    RecordTestEnvironment env;
    // The sample packages must be written before the first lookup, since EMITTER5000 is loaded
    // from them.
    env.WriteSamplePackages();
    auto* reference = static_cast<KParticleProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KParticleProperity)));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->m_strResourceProp, u"NONE.NONE");
    EXPECT_EQ(reference->GetResourceKind(), uint32_t(eResKind_Emitter));
    EXPECT_EQ(reference->DirectGetResource(), nullptr) << "the null name loads nothing";

    {
        KLogCapture log;
        reference->SetFullPkgName(u"EMITTER5000.NOSUCH");
        EXPECT_EQ(reference->m_strResourceProp, u"EMITTER5000.NOSUCH");
        EXPECT_EQ(reference->DirectGetResource(), nullptr);
        // The first request tries the name and fails; this second one covers the path taken once
        // the failure is already known.
        EXPECT_EQ(reference->DirectGetResource(), nullptr) << "a failed reference stays empty";
    }

    reference->SetFullPkgName(u"EMITTER5000.SPARKS");
    KParticle* package = reference->DirectGetResource();
    ASSERT_NE(package, nullptr) << "a new name clears the failure";
    EXPECT_EQ(package->m_strFullName, u"EMITTER5000.SPARKS");
    // Asking again must give the same object and not a second copy.
    EXPECT_EQ(reference->DirectGetResource(), package);
    EXPECT_TRUE(package->IsLoopParticleType()) << "its sprite respawns its dead particles";

    // Every definition of the loaded package runs: one procedure each, a
    // few seconds of ticks, the looping sprite still alive at the end.
    {
        // The owner lives in this inner block, so its procedures are gone before the reference is
        // destroyed after it.
        FakeEmitterOwner owner;
        owner.m_Actor.m_strPackageName = package->m_strFullName;
        KLogCapture log;  // the sample textures are not all in the tree
        // Procedures are added in list order, so m_Procedures[0] belongs to the first definition,
        // the looping sprite that the checks below look at.
        for (KEmitter* definition : package->m_vecpParticleEmitters) owner.AddProcedure(*definition);
        int32_t live = 0;
        // 120 ticks of 1/30 s make 4 seconds, and live keeps the count returned by the last tick
        // only. A sprite that did not respawn its particles could have run out by then.
        for (int tick = 0; tick < 120; ++tick) live = owner.m_Procedures[0]->UpdateParticles(1.0f / 30.0f);
        // The remaining definitions get a single tick each, which checks that they run at all.
        for (size_t i = 1; i < owner.m_Procedures.size(); ++i) owner.m_Procedures[i]->UpdateParticles(1.0f / 30.0f);
        EXPECT_GT(live, 0);
        EXPECT_EQ(owner.m_Procedures[0]->m_bFinished, 0);
    }
    reference->Destroy();
}

// Pins down what the property registry holds for the particle classes: names, type codes, order,
// labels, groups, callbacks and choices. Most checks are tables, so a changed registration is
// normally matched by changing one row.
TEST(ParticlePackage, RegistryListsEveryPropertyInOrder) {
    KObjectSystemScope objects(true);
    // Everything below reads registered classes, so the test stops here if the object system did
    // not come up.
    ASSERT_EQ(objects.InitResult(), 0);
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();

    // Vector equality compares order as well as content, so swapping two registrations fails even
    // when both are still present.
    const std::vector<std::string> package = {"m_vecpParticleEmitters:200", "m_bAutoDestroy:12",
                                              "m_bAcceptLight:12",          "m_bKeepAttach:12",
                                              "m_bDelayFollow:12",          "m_vEmitterSize:17",
                                              "m_EntireInitialDelayRange:20"};
    EXPECT_EQ(ParticlePackageOwnProperties(u"KParticle"), package);
    // Each package property must carry a callback, so an edit to any of them can request a reset.
    // The emitter list has a group of its own and the other properties share the second one.
    for (const SClassVarInfo* v : props->GetClassStructByName(u"KParticle")->m_vecOwnVars) {
        EXPECT_NE(v->m_pfnCallBack, nullptr) << ParticlePackageText(v->m_strVarName);
        const bool list = v->m_nType == CLASSVAR_OBJECTVECTOR;
        EXPECT_EQ(v->m_strGroup, list ? u"Emitters" : u"Emitter Global");
    }
    EXPECT_EQ(props->GetVarStructByName(u"KParticle", u"m_vecpParticleEmitters")->m_strElementClass, u"KEmitter");
    EXPECT_EQ(ParticlePackageOwnProperties(u"KParticleProperity"), std::vector<std::string>{});

    // The strings follow registration order across the groups marked inside the list. The code
    // cannot be read off the name: m_bDisabled has 12 while m_bLoop has 2, so a new entry needs
    // its real code.
    const std::vector<std::string> emitter = {
        // General, Life, Warm-up, Spawning
        "m_bDisabled:12", "m_bZWriteEnable:12", "m_bEnableCollision:12", "m_InitialDelayRange:20",
        "m_InitialTimeRange:20", "m_LifetimeRange:20", "m_bRespawnDeadParticles:12", "m_bAutoReset:12",
        "m_AutoResetTimeRange:20", "m_fRelativeWarmupTime:10", "m_fWarmupTicksPerSecond:10", "m_nNumParticles:7",
        "m_bAutomaticInitialSpawning:12", "m_fInitialParticlesPerSecond:10",
        // Location
        "m_nOrientationMode:15", "m_OrientationRange:19", "m_nCoordinateSystem:15", "m_bIndependentOverTime:2",
        "m_fIndependentOverTimeRate:10", "m_nAddLocationFromOtherEmitter:7", "m_bDirectToOtherEmitter:12",
        "m_nStartLocationShape:15", "m_StartLocationRange:21", "m_SphereRadiusRange:20", "m_nSphereType:15",
        "m_nSpawnType:15", "m_wSequenceInitRot:4", "m_bUseVectorScale:12", "m_vecpVectorScale:200",
        "m_StartLocationPolarRange:21", "m_vStartLocationOffset:17",
        // Velocity
        "m_vAcceleration:17", "m_StartVelocityRange:21", "m_VelocityLossRange:21", "m_vMaxAbsVelocity:17",
        "m_vMinAbsVelocity:17", "m_nVelocityDirection:15", "m_StartVelocityRadialRange:20",
        "m_nAddVelocityFromOtherEmitter:7", "m_AddVelocityMultiplierRange:21", "m_bUseVelocityScale:12",
        "m_vecpVelocityScale:200", "m_fVelocityScaleRepeats:10",
        // Revolution
        "m_bUseRevolution:12", "m_RevolutionCenterOffsetRange:21", "m_RevolutionsPerSecondRange:21",
        "m_bUseRevolutionScale:12", "m_fRevolutionScaleRepeats:10", "m_vecpRevolutionScale:200",
        // Rotation
        "m_bSpinParticles:12", "m_StartSpinRange:21", "m_vSpinCCWorCW:17", "m_SpinsPerSecondRange:21",
        "m_nUseRotationFrom:15", "m_RotationOffset:19", "m_bUseRotationScale:12", "m_fRotationScaleRepeats:10",
        "m_vecpRotationScale:200",
        // Size, Colour, Fade
        "m_StartSizeRange:21", "m_bUniformSize:12", "m_bUseSizeScale:12", "m_vecpSizeScale:200",
        "m_fSizeScaleRepeats:10", "m_bUseRegularSizeScale:12", "m_ColorRandRange:26", "m_bUseColorScale:12",
        "m_vecpColorScale:200", "m_fColorScaleRepeats:10", "m_bFadeIn:12", "m_bFadeOut:12", "m_fFadeInEndTime:10",
        "m_fFadeOutStartTime:10", "m_FadeInFactor:22", "m_FadeOutFactor:22",
        // Texture, Tick, Sound
        "m_strMaterialRes:100", "m_nAlphaRef:7", "m_bAlphaTest:12", "m_nDrawStyle:15", "m_bUseD3DBlendMode:12",
        "m_nSourceBlendMode:15", "m_nDestBlendMode:15", "m_nTextureUSubdivisions:7", "m_nTextureVSubdivisions:7",
        "m_nSubdivisionStart:7", "m_nSubdivisionEnd:7", "m_bUseSubdivisionScale:12", "m_vecpSubdivisionScale:200",
        "m_bUseRandomSubdivision:12", "m_fSecondsBeforeInactive:10", "m_bEnableSound:2", "m_strSoundPkg:14",
        "m_nSoundMode:15", "m_fSoundMaxRange:10", "m_fSoundMinRange:10", "m_bLoop:2", "m_fDelayTime:11"};
    EXPECT_EQ(ParticlePackageOwnProperties(u"KEmitter"), emitter);

    // Labels that carry a unit or a limit, the material reference, groups
    // and which properties ask for a rebuild.
    struct SLabelCase {
        const char16_t* member;
        // Null means that the wording is not compared; the label must still not be empty.
        const char16_t* label;
        const char16_t* group;
        // True when changing the property must ask for a rebuild, which is read from whether a
        // callback is registered.
        bool reset;
    };
    const SLabelCase labels[] = {
        {u"m_nNumParticles", u"粒子最大數量(最大數量1000)", u"產生", true},
        {u"m_fInitialParticlesPerSecond", u"初始粒子產生速率 (粒子/秒)", u"產生", true},
        {u"m_StartSpinRange", u"預設旋轉範圍 (0 ~ 1(360 度))", u"旋轉", false},
        {u"m_SpinsPerSecondRange", u"每秒旋轉範圍 (0 ~ 1(360 度))", u"旋轉", false},
        {u"m_bUseVectorScale", u"使用向量縮放變化(公轉專用)", u"位置", false},
        {u"m_nSpawnType", u"出生方式(支援向上/直立模式)", u"位置", true},
        {u"m_strMaterialRes", u"***Material***", u"紋理", true},
        {u"m_bZWriteEnable", u"Z 值比對", u"一般", false},
        {u"m_LifetimeRange", nullptr, u"生命", true},
        {u"m_InitialTimeRange", nullptr, u"生命", false},
        {u"m_fDelayTime", nullptr, u"音效", false},
        {u"m_fFadeOutStartTime", nullptr, u"淡入/淡出", true},
        {u"m_fSecondsBeforeInactive", nullptr, u"Tick", false},
    };
    for (const SLabelCase& c : labels) {
        SClassVarInfo* v = props->GetVarStructByName(u"KEmitter", c.member);
        // An assertion and not an expectation, because the checks that follow dereference the
        // entry.
        ASSERT_NE(v, nullptr) << ParticlePackageText(KBasicString(c.member));
        if (c.label) {
            EXPECT_EQ(v->m_strLabel, c.label);
        }
        EXPECT_FALSE(v->m_strLabel.IsEmpty());
        EXPECT_EQ(v->m_strGroup, c.group) << ParticlePackageText(KBasicString(c.member));
        // Compares only whether a callback exists, not which function it is. For example,
        // m_LifetimeRange must have one and m_InitialTimeRange must not.
        EXPECT_EQ(v->m_pfnCallBack != nullptr, c.reset) << ParticlePackageText(KBasicString(c.member));
    }
    // A list property also names the class of its elements, and the colour keys use a different
    // class from the vector keys.
    EXPECT_EQ(props->GetVarStructByName(u"KEmitter", u"m_vecpColorScale")->m_strElementClass,
              u"KParticleColorScale");
    EXPECT_EQ(props->GetVarStructByName(u"KEmitter", u"m_vecpVectorScale")->m_strElementClass, u"KTimeScale");

    // Choices in their listed order.
    struct SChoiceCase {
        const char16_t* cls;
        const char16_t* member;
        // The values in the order the choices are listed, which need not be ascending.
        std::vector<int32_t> values;
    };
    // Order counts here too: m_nVelocityDirection lists 4 before 3, and m_nDrawStyle puts 2 and 3
    // ahead of 1. The sprite and mesh kinds each register their own m_nUseDirectionAs with
    // different choices, so the class name is part of the key.
    const SChoiceCase choices[] = {
        {u"KEmitter", u"m_nOrientationMode", {0, 1, 2, 3}},
        {u"KEmitter", u"m_nCoordinateSystem", {0, 1}},
        {u"KEmitter", u"m_nStartLocationShape", {0, 1, 2, 3}},
        {u"KEmitter", u"m_nSphereType", {0, 1, 2}},
        {u"KEmitter", u"m_nSpawnType", {0, 1, 2}},
        {u"KEmitter", u"m_nVelocityDirection", {0, 1, 2, 4, 3}},
        {u"KEmitter", u"m_nUseRotationFrom", {0, 1, 2}},
        {u"KEmitter", u"m_nDrawStyle", {0, 2, 3, 1, 4, 5, 6}},
        {u"KEmitter", u"m_nSoundMode", {1, 0}},
        {u"KEmitter", u"m_nSourceBlendMode", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {u"KEmitter", u"m_nDestBlendMode", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {u"KSpriteEmitter", u"m_nUseDirectionAs", {0, 8, 1, 3, 4, 5, 6, 7, 9}},
        {u"KSpriteEmitter", u"m_nAlignType", {0, 1, 2}},
        {u"KMeshEmitter", u"m_nUseDirectionAs", {0, 8}},
        {u"KTrackEmitter", u"m_nFaceToType", {0, 1, 2}},
    };
    for (const SChoiceCase& c : choices) {
        SClassVarInfo* v = props->GetVarStructByName(c.cls, c.member);
        ASSERT_NE(v, nullptr) << ParticlePackageText(KBasicString(c.member));
        std::vector<int32_t> got;
        // Only the values are collected; a few labels are checked separately below.
        for (const SClassEnumEntry& e : v->m_vecEnum) got.push_back(e.m_nValue);
        EXPECT_EQ(got, c.values) << ParticlePackageText(KBasicString(c.member));
    }
    // Entries are addressed by position, not by value. The blend values start at 1, so entry 0
    // holds value 1 and entry 14 holds value 15.
    const SClassVarInfo* blend = props->GetVarStructByName(u"KEmitter", u"m_nDestBlendMode");
    EXPECT_EQ(blend->m_vecEnum[0].m_strLabel, u"D3DBLEND_ZERO");
    EXPECT_EQ(blend->m_vecEnum[14].m_strLabel, u"D3DBLEND_INVBLENDFACTOR");
    // Position 1 of the draw styles holds value 2, because the list runs 0, 2, 3, 1.
    EXPECT_EQ(props->GetVarStructByName(u"KEmitter", u"m_nDrawStyle")->m_vecEnum[1].m_strLabel, u"緩和");

    // The kinds, each in its own order.
    EXPECT_EQ(ParticlePackageOwnProperties(u"KSpriteEmitter"),
              (std::vector<std::string>{"m_bUseDepthBias:12", "m_fDepthBias:10", "m_vProjectionNormal:17",
                                        "m_nUseDirectionAs:15", "m_bShowAssignUVBlock:12", "m_byUSubdivisions:3",
                                        "m_strUBlockIndex:14", "m_nAlignType:15"}));
    // Lists only what the mesh kind adds; its KEmitter properties were compared above.
    EXPECT_EQ(ParticlePackageOwnProperties(u"KMeshEmitter"),
              (std::vector<std::string>{"m_strStaticMeshResName:102", "m_bUseMeshMaterial:12", "m_MeshRot:21",
                                        "m_nUseDirectionAs:15"}));
    EXPECT_EQ(ParticlePackageOwnProperties(u"KBeamEmitter"),
              (std::vector<std::string>{"m_oBeamEndRange:21", "m_bUseEndPoint:12", "m_vEndPoint:17",
                                        "m_nLowFrequencyPoints:7", "m_vLowFrequencyNoiseRange:21",
                                        "m_nHighFrequencyPoints:7", "m_vHighFrequencyNoiseRange:21",
                                        "m_BranchProbability:20", "m_BranchHFPointsRange:20",
                                        "m_BranchSpawnAmountRange:20", "m_bUseBranching:12",
                                        "m_bLinkupLifetime:12"}));
    EXPECT_EQ(ParticlePackageOwnProperties(u"KSparkEmitter"),
              (std::vector<std::string>{"m_LineSegmentsRange:20", "m_TimeBeforeVisibleRange:20",
                                        "m_TimeBetweenSegmentsRange:20"}));
    EXPECT_EQ(ParticlePackageOwnProperties(u"KTrackEmitter"),
              (std::vector<std::string>{"m_bySegmentNum:3", "m_fLineWidth:10", "m_fSampleDiffTime:10",
                                        "m_nFaceToType:15", "m_vFaceToDir:17"}));
    EXPECT_EQ(ParticlePackageOwnProperties(u"KParticleBeamScale"),
              (std::vector<std::string>{"m_vFrequencyScale:17", "m_fRelativeLength:10"}));
    EXPECT_EQ(props->GetVarStructByName(u"KParticleBeamScale", u"m_fRelativeLength")->m_strGroup, u"BeamNoise");
    EXPECT_EQ(props->GetVarStructByName(u"KMeshEmitter", u"m_strStaticMeshResName")->m_strLabel, u"StaticMesh");
    EXPECT_NE(props->GetVarStructByName(u"KTrackEmitter", u"m_vFaceToDir")->m_pfnCallBack, nullptr);
    // A null callback means that editing this spark property does not request a rebuild, unlike
    // the track direction checked just before.
    EXPECT_EQ(props->GetVarStructByName(u"KSparkEmitter", u"m_TimeBeforeVisibleRange")->m_pfnCallBack, nullptr);
}

// Loads each sample effect, compares its structure with the table, then plays it for a few
// seconds. Afterwards single fields are read back to show that key lists, resource names, delays
// and links between emitters survived the loading.
TEST(ParticlePackage, SampleEffectsLoadAndPlay) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    struct SCase {
        const char16_t* object;
        // The expected kinds in list order, one for each definition, so the length of this vector
        // is also the expected definition count.
        std::vector<uint32_t> kinds;
        bool loops;
    };
    const SCase cases[] = {
        {u"FOUNTAIN", {eEmitterType_Sprite}, true},
        {u"DELAYED", {eEmitterType_Mesh}, false},
        {u"CHAIN", {eEmitterType_Beam, eEmitterType_Spark}, false},
    };
    for (const SCase& c : cases) {
        const std::string name = ParticlePackageText(KBasicString(c.object));
        auto* package = env.Load<KParticle>(eResKind_Emitter, u"EMITTER5000", c.object);
        ASSERT_NE(package, nullptr) << name;
        // The counts must agree before the loop below indexes the definitions by the table's
        // length.
        ASSERT_EQ(package->m_vecpParticleEmitters.Count(), int32_t(c.kinds.size())) << name;
        for (size_t i = 0; i < c.kinds.size(); ++i)
            EXPECT_EQ(package->m_vecpParticleEmitters[int32_t(i)]->GetEmitterType(), c.kinds[i]) << name;
        EXPECT_EQ(package->IsLoopParticleType(), c.loops) << name;
        for (KEmitter* d : package->m_vecpParticleEmitters) EXPECT_EQ(d->m_strMaterialRes, u"SYS.009") << name;

        // Created anew for each case, so one effect's draws do not shift the next one's. A
        // fraction of 0.5 makes a range give its midpoint: 0 to 1 gives 0.5.
        ScopedRandomTables tables(0.5f);
        FakeEmitterOwner owner;
        for (KEmitter* definition : package->m_vecpParticleEmitters) owner.AddProcedure(*definition);
        // 90 ticks of 1/30 s make 3 seconds, longer than the 1 second maximum start delay of
        // DELAYED. Within a tick the procedures run in list order, so in CHAIN the beam is updated
        // before the spark that takes its location from it.
        for (int tick = 0; tick < 90; ++tick)
            for (auto& proc : owner.m_Procedures) proc->UpdateParticles(1.0f / 30.0f);
        // The used count tells how many slots were handed out, not how many particles are alive,
        // so this shows that the last definition has spawned. For CHAIN that is the spark.
        EXPECT_GT(owner.m_Procedures.back()->m_nUsedParticles, 0) << name;
    }

    auto* fountain = env.Load<KParticle>(eResKind_Emitter, u"EMITTER5000", u"FOUNTAIN");
    const KEmitter& f = *fountain->m_vecpParticleEmitters[0];
    EXPECT_EQ(f.m_vecpColorScale.Count() + f.m_vecpRevolutionScale.Count() + f.m_vecpRotationScale.Count() +
                  f.m_vecpSizeScale.Count() + f.m_vecpVectorScale.Count() + f.m_vecpSubdivisionScale.Count() +
                  f.m_vecpVelocityScale.Count(),
              7)
        << "one key in every list";
    EXPECT_EQ(f.m_bEnableCollision, 1);
    auto* delayed = env.Load<KParticle>(eResKind_Emitter, u"EMITTER5000", u"DELAYED");
    // The cast relies on the kind compared in the loop above, where DELAYED holds a single mesh
    // definition.
    const auto& mesh = *static_cast<KMeshEmitter*>(delayed->m_vecpParticleEmitters[0]);
    EXPECT_EQ(mesh.m_strStaticMeshResName, u"SYSTEM.TEAPOT");
    EXPECT_EQ(mesh.m_bEnableSound, 1);
    EXPECT_FLOAT_EQ(mesh.m_InitialDelayRange.m_fMax, 1.0f);
    auto* chain = env.Load<KParticle>(eResKind_Emitter, u"EMITTER5000", u"CHAIN");
    // Index 0 is the beam at the head of the same list, so the spark takes both its location and
    // its velocity from it. Reordering the definitions would change what the index refers to.
    EXPECT_EQ(chain->m_vecpParticleEmitters[1]->m_nAddLocationFromOtherEmitter, 0);
    EXPECT_EQ(chain->m_vecpParticleEmitters[1]->m_nAddVelocityFromOtherEmitter, 0);
}
