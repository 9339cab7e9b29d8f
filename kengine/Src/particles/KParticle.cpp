/*
 * Publishes the editable properties of particle packages, their emitters and the scale keys, and
 * holds the shared code for resetting, destroying and drawing random values. An edit to a property
 * registered with a callback goes from a static CallBackFun to SetOwnerResetResource and on to
 * KParticle::ResetResource, which raises a flag on the package. That path needs the emitter's
 * owner pointer, which the record reader and ResetResource itself both set. Ownership runs
 * downwards: a package destroys its emitters, and an emitter destroys the keys in its seven lists.
 */
#include "particles/KParticle.h"

#include "core/ClassPropertiesRiri.h"
#include "files/EngineManagers.h"
#include "core/KException.h"

// The second argument names the parent class, so the five emitter kinds hang under KEmitter. A
// further kind needs a line here, a tag in CreateEmitter and a case in ReadEmitterKind, or
// packages that hold it will not load.
IMPLEMENT_KRUNTIME_CLASS(KEmitter, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KSpriteEmitter, KEmitter, 1)
IMPLEMENT_KRUNTIME_CLASS(KMeshEmitter, KEmitter, 1)
IMPLEMENT_KRUNTIME_CLASS(KSparkEmitter, KEmitter, 1)
IMPLEMENT_KRUNTIME_CLASS(KBeamEmitter, KEmitter, 1)
IMPLEMENT_KRUNTIME_CLASS(KTrackEmitter, KEmitter, 1)
IMPLEMENT_KRUNTIME_CLASS(KParticle, KResource, 0)
IMPLEMENT_KRUNTIME_CLASS(KParticleProperity, KResourceProperityBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KParticleColorScale, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KParticleRevolutionScale, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KParticleRotationScale, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KTimeScale, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KSubdivisionScale, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KParticleVelocityScale, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KParticleBeamScale, KObject, 0)

namespace {

// Group names of the definitions' properties.
constexpr const char16_t* kParticleGroupGeneral = u"一般";
// Groups are matched by text, so properties share these constants instead of repeating the
// literal; one differing character would give a separate group.
constexpr const char16_t* kParticleGroupLife = u"生命";
constexpr const char16_t* kParticleGroupWarmup = u"預先準備時間";
constexpr const char16_t* kParticleGroupSpawning = u"產生";
constexpr const char16_t* kParticleGroupLocation = u"位置";
constexpr const char16_t* kParticleGroupVelocity = u"速度";
constexpr const char16_t* kParticleGroupRevolution = u"公轉";
constexpr const char16_t* kParticleGroupRotation = u"旋轉";
constexpr const char16_t* kParticleGroupSize = u"尺寸";
constexpr const char16_t* kParticleGroupColour = u"顏色";
constexpr const char16_t* kParticleGroupFade = u"淡入/淡出";
constexpr const char16_t* kParticleGroupTexture = u"紋理";
constexpr const char16_t* kParticleGroupTick = u"Tick";
constexpr const char16_t* kParticleGroupSound = u"音效";

// The fifteen blend factors of the source and destination blend choices.
constexpr const char16_t* kParticleBlendNames[15] = {
    u"D3DBLEND_ZERO",         u"D3DBLEND_ONE",          u"D3DBLEND_SRCCOLOR",       u"D3DBLEND_INVSRCCOLOR",
    u"D3DBLEND_SRCALPHA",     u"D3DBLEND_INVSRCALPHA",  u"D3DBLEND_DESTALPHA",      u"D3DBLEND_INVDESTALPHA",
    u"D3DBLEND_DESTCOLOR",    u"D3DBLEND_INVDESTCOLOR", u"D3DBLEND_SRCALPHASAT",    u"D3DBLEND_BOTHSRCALPHA",
    u"D3DBLEND_BOTHINVSRCALPHA", u"D3DBLEND_BLENDFACTOR", u"D3DBLEND_INVBLENDFACTOR"};

// Pairs the text of a menu entry with the number kept in the member. The two are independent, so a
// list can stand in any display order without changing what is stored.
struct SParticleChoice {
    const char16_t* label;
    int32_t value;
};

// N is deduced from the array reference, which lets callers pass a braced list without a count.
// The class and member names are plain strings that the compiler does not check, so renaming a
// member means changing the string by hand as well.
template <size_t N>
void ParticleAddChoices(const char16_t* className, const char16_t* member, const SParticleChoice (&choices)[N]) {
    // The explicit value is registered, not the position in the list. The entry {"混合 Alpha", 1} of
    // m_nDrawStyle stands fourth in its menu and still stores 1.
    for (const SParticleChoice& c : choices)
        CClassPropertiesRiri::Instance()->AddSelEnumName(className, member, c.label, c.value);
}

// Releases the keys an emitter owns and leaves the list empty. A second call finds no entries and
// does nothing, so repeated destruction of the emitter does not reach the same key twice through
// this list.
template <class T>
void DestroyKeys(KVector<T*>& list) {
    // The loop variable is a reference to the pointer, so setting it to null changes the list
    // entry and not a copy.
    for (T*& key : list) {
        // Null entries are passed over, and so are keys that something else has already destroyed.
        if (key && !key->IsDestroyed()) key->Destroy();
        key = nullptr;
    }
    // Emptied last, once no entry points at a destroyed key any more.
    list.Resize(0);
}

}  // namespace

// One point of the colour curve: a relative time and the colour that belongs to it. The record
// stores it as 8 bytes, the time first.
void KParticleColorScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KParticleColorScale, m_fRelativeTime, u"時間 [0~1]", CLASSVAR_FLOAT, u"Clolor");
    K_PROPERTY(KParticleColorScale, m_Color, u"顏色", CLASSVAR_COLOR, u"Clolor");
    K_GUARD_END(u"KParticleColorScale::class_PropertiesSetup")
}

// A revolution key pairs a relative time with one vector, 16 bytes in the record: 4 for the time
// and 12 for the three components.
void KParticleRevolutionScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KParticleRevolutionScale, m_fRelativeTime, u"時間 [0~1]", CLASSVAR_FLOAT, u"Revolution");
    K_PROPERTY(KParticleRevolutionScale, m_vRelativeRevolution, u"公轉", CLASSVAR_VECTOR3, u"Revolution");
    K_GUARD_END(u"KParticleRevolutionScale::class_PropertiesSetup")
}

// Unlike the other timed keys, this one holds a range for each axis instead of a single vector,
// which makes it 28 bytes in the record: 4 for the time and 6 times 4 for the bounds.
void KParticleRotationScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KParticleRotationScale, m_fRelativeTime, u"時間 [0~1]", CLASSVAR_FLOAT, u"Rotation");
    // The label gives the unit as full turns per second, so 0.25 stands for 90 degrees each
    // second.
    K_PROPERTY(KParticleRotationScale, m_vRelativeSpins, u"每秒旋轉範圍 (0 ~ 1(360 度))", CLASSVAR_VECTORRANGE, u"Rotation");
    K_GUARD_END(u"KParticleRotationScale::class_PropertiesSetup")
}

// Serves two lists of KEmitter, m_vecpSizeScale and m_vecpVectorScale. A change to its fields
// therefore affects both, and the group reads "Size" even for a key of the vector list.
void KTimeScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KTimeScale, m_fRelativeTime, u"時間 [0~1]", CLASSVAR_FLOAT, u"Size");
    K_PROPERTY(KTimeScale, m_vRelativeSize, u"尺寸", CLASSVAR_VECTOR3, u"Size");
    K_GUARD_END(u"KTimeScale::class_PropertiesSetup")
}

// Has no time of its own, just one float, so its record is 4 bytes where the timed keys start with
// a time.
void KSubdivisionScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KSubdivisionScale, m_fSubdivision, u"分割紋理座標", CLASSVAR_FLOAT, u"Texture");
    K_GUARD_END(u"KSubdivisionScale::class_PropertiesSetup")
}

// Velocity keys have the same layout as revolution keys, a time followed by a vector, but a class
// of their own so that they carry their own label and group.
void KParticleVelocityScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KParticleVelocityScale, m_fRelativeTime, u"時間 [0~1]", CLASSVAR_FLOAT, u"Velocity");
    K_PROPERTY(KParticleVelocityScale, m_vRelativeVelocity, u"速度", CLASSVAR_VECTOR3, u"Velocity");
    K_GUARD_END(u"KParticleVelocityScale::class_PropertiesSetup")
}

// Places its scale by relative length instead of relative time: 0.5 means halfway along, not
// halfway through a life.
void KParticleBeamScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KParticleBeamScale, m_vFrequencyScale, u"頻率變化", CLASSVAR_VECTOR3, u"BeamNoise");
    K_PROPERTY(KParticleBeamScale, m_fRelativeLength, u"長度 [0~1]", CLASSVAR_FLOAT, u"BeamNoise");
    K_GUARD_END(u"KParticleBeamScale::class_PropertiesSetup")
}

// Frees what the emitter owns before the base class ends the object. The lists must go first,
// since the emitter is what leads to the keys. A new key list has to be added here, in the
// property setup and in ReadEmitterCommon.
void KEmitter::Destroy() {
    K_GUARD_BEGIN
    DestroyKeys(m_vecpColorScale);
    DestroyKeys(m_vecpRevolutionScale);
    DestroyKeys(m_vecpRotationScale);
    DestroyKeys(m_vecpSizeScale);
    DestroyKeys(m_vecpVectorScale);
    DestroyKeys(m_vecpSubdivisionScale);
    DestroyKeys(m_vecpVelocityScale);
    KObject::Destroy();
    K_GUARD_END(u"KEmitter::Destroy")
}








// Destroys the emitters the package owns, then the resource itself. Emitters that are null or
// already destroyed are skipped, and a second call finds an empty list.
void KParticle::Destroy() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecpParticleEmitters.Count(); ++i) {
        // Destroy is virtual in effect through the runtime class, so this pointer to the base type
        // serves the five emitter kinds alike.
        KEmitter* emitter = m_vecpParticleEmitters[i];
        if (emitter && !emitter->IsDestroyed()) emitter->Destroy();
        // Cleared at once, so that the list holds no pointer to a destroyed emitter while the
        // later ones are being destroyed.
        m_vecpParticleEmitters[i] = nullptr;
    }
    m_vecpParticleEmitters.Resize(0);
    KResource::Destroy();
    K_GUARD_END(u"KParticle::Destroy")
}

// Fixes the class name for the long table below. The last argument is the edit callback, and
// nullptr means that an edit changes the member without requesting a reset.
#define KEMITTER_VAR(member, label, type, group, cb) K_PROPERTY_CB(KEmitter, member, label, type, group, cb)
// Key lists take no callback. The element argument is the runtime class name of the key as text,
// and it has to match the pointer type of the vector.
#define KEMITTER_KEYS(member, element, label, group) K_PROPERTY_VECTOR(KEmitter, member, element, label, group)

// Registers the members that the emitter kinds have in common; each kind adds its own in its own
// setup. The CLASSVAR type tells the property system how to treat the bytes at the member's
// offset, so it must agree with the C++ type of the member.
void KEmitter::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    // Properties given this callback ask the owning package for a reset after an edit.
    KClassVarCallBack reset = &KEmitter::CallBackFun;
    // General
    KEMITTER_VAR(m_bDisabled, u"關閉", CLASSVAR_BYTEBOOL, kParticleGroupGeneral, nullptr);
    KEMITTER_VAR(m_bZWriteEnable, u"Z 值比對", CLASSVAR_BYTEBOOL, kParticleGroupGeneral, nullptr);
    KEMITTER_VAR(m_bEnableCollision, u"碰撞地表", CLASSVAR_BYTEBOOL, kParticleGroupGeneral, nullptr);
    // Life
    KEMITTER_VAR(m_InitialDelayRange, u"初始延遲時間範圍", CLASSVAR_RANGE, kParticleGroupLife, reset);
    KEMITTER_VAR(m_InitialTimeRange, u"初始時間範圍", CLASSVAR_RANGE, kParticleGroupLife, nullptr);
    KEMITTER_VAR(m_LifetimeRange, u"生命週期範圍", CLASSVAR_RANGE, kParticleGroupLife, reset);
    KEMITTER_VAR(m_bRespawnDeadParticles, u"重生死亡粒子", CLASSVAR_BYTEBOOL, kParticleGroupLife, reset);
    KEMITTER_VAR(m_bAutoReset, u"自動重置", CLASSVAR_BYTEBOOL, kParticleGroupLife, reset);
    KEMITTER_VAR(m_AutoResetTimeRange, u"自動重置時間範圍", CLASSVAR_RANGE, kParticleGroupLife, reset);
    // Warm-up
    KEMITTER_VAR(m_fRelativeWarmupTime, u"預先準備時間", CLASSVAR_FLOAT, kParticleGroupWarmup, nullptr);
    KEMITTER_VAR(m_fWarmupTicksPerSecond, u"每秒預先準備次數", CLASSVAR_FLOAT, kParticleGroupWarmup, nullptr);
    // Spawning
    KEMITTER_VAR(m_nNumParticles, u"粒子最大數量(最大數量1000)", CLASSVAR_INT, kParticleGroupSpawning, reset);
    KEMITTER_VAR(m_bAutomaticInitialSpawning, u"自動產生速率", CLASSVAR_BYTEBOOL, kParticleGroupSpawning, reset);
    KEMITTER_VAR(m_fInitialParticlesPerSecond, u"初始粒子產生速率 (粒子/秒)", CLASSVAR_FLOAT, kParticleGroupSpawning,
                 reset);
    // Location
    KEMITTER_VAR(m_nOrientationMode, u"方向模式", CLASSVAR_SELECTION, kParticleGroupLocation, reset);
    ParticleAddChoices(u"KEmitter", u"m_nOrientationMode",
                       {{u"ORI_NORMAL", 0}, {u"ORI_CAMERA_YAW", 1}, {u"ORI_CAMERA", 2}, {u"ORI_DEFAUTLTROT", 3}});
    // Holds one rotation and not a range, whatever the name says: ReadRotation fills it from three
    // integers.
    KEMITTER_VAR(m_OrientationRange, u"預設方向", CLASSVAR_ROTATOR, kParticleGroupLocation, nullptr);
    KEMITTER_VAR(m_nCoordinateSystem, u"座標系統", CLASSVAR_SELECTION, kParticleGroupLocation, nullptr);
    ParticleAddChoices(u"KEmitter", u"m_nCoordinateSystem", {{u"獨立於 Actor", 0}, {u"相對於 Actor", 1}});
    // CLASSVAR_BOOL is used for the switches stored as 32-bit integers, here and for the two sound
    // switches below. The others in this table are single bytes and use CLASSVAR_BYTEBOOL; mixing
    // the two up would read or write the wrong number of bytes.
    KEMITTER_VAR(m_bIndependentOverTime, u"逐漸脫離 Actor", CLASSVAR_BOOL, kParticleGroupLocation, nullptr);
    KEMITTER_VAR(m_fIndependentOverTimeRate, u"脫離速率", CLASSVAR_FLOAT, kParticleGroupLocation, nullptr);
    KEMITTER_VAR(m_nAddLocationFromOtherEmitter, u"加上其他發射器的位置", CLASSVAR_INT, kParticleGroupLocation,
                 nullptr);
    KEMITTER_VAR(m_bDirectToOtherEmitter, u"朝向其他發射器的方向", CLASSVAR_BYTEBOOL, kParticleGroupLocation,
                 nullptr);
    // Selects among the start areas registered below: 0 is the box range, 1 the sphere radius, 2
    // the polar range and 3 all of them.
    KEMITTER_VAR(m_nStartLocationShape, u"出生範圍形狀", CLASSVAR_SELECTION, kParticleGroupLocation, reset);
    ParticleAddChoices(u"KEmitter", u"m_nStartLocationShape",
                       {{u"方形", 0}, {u"球形", 1}, {u"極地", 2}, {u"全部", 3}});
    KEMITTER_VAR(m_StartLocationRange, u"方形出生範圍", CLASSVAR_VECTORRANGE, kParticleGroupLocation, nullptr);
    KEMITTER_VAR(m_SphereRadiusRange, u"球形半徑範圍", CLASSVAR_RANGE, kParticleGroupLocation, nullptr);
    KEMITTER_VAR(m_nSphereType, u"球形種類", CLASSVAR_SELECTION, kParticleGroupLocation, reset);
    ParticleAddChoices(u"KEmitter", u"m_nSphereType", {{u"立體", 0}, {u"向上", 1}, {u"直立", 2}});
    // By its label the spawn order applies to the upward and upright sphere types, values 1 and 2
    // of m_nSphereType.
    KEMITTER_VAR(m_nSpawnType, u"出生方式(支援向上/直立模式)", CLASSVAR_SELECTION, kParticleGroupLocation, reset);
    ParticleAddChoices(u"KEmitter", u"m_nSpawnType", {{u"隨機", 0}, {u"順時鐘", 1}, {u"逆時鐘", 2}});
    // A 16-bit value, hence CLASSVAR_WORD; the record reader takes two bytes for it.
    KEMITTER_VAR(m_wSequenceInitRot, u"依序出生起始角度", CLASSVAR_WORD, kParticleGroupLocation, reset);
    KEMITTER_VAR(m_bUseVectorScale, u"使用向量縮放變化(公轉專用)", CLASSVAR_BYTEBOOL, kParticleGroupLocation, nullptr);
    // Shares the key class of the size curve, so these keys carry their vector in m_vRelativeSize.
    KEMITTER_KEYS(m_vecpVectorScale, u"KTimeScale", u"向量縮放變化", kParticleGroupLocation);
    KEMITTER_VAR(m_StartLocationPolarRange, u"極地出生範圍", CLASSVAR_VECTORRANGE, kParticleGroupLocation, nullptr);
    KEMITTER_VAR(m_vStartLocationOffset, u"出生位置偏移", CLASSVAR_VECTOR3, kParticleGroupLocation, nullptr);
    // Velocity
    KEMITTER_VAR(m_vAcceleration, u"加速度", CLASSVAR_VECTOR3, kParticleGroupVelocity, nullptr);
    KEMITTER_VAR(m_StartVelocityRange, u"初始速度範圍", CLASSVAR_VECTORRANGE, kParticleGroupVelocity, nullptr);
    KEMITTER_VAR(m_VelocityLossRange, u"速度衰減範圍", CLASSVAR_VECTORRANGE, kParticleGroupVelocity, nullptr);
    KEMITTER_VAR(m_vMaxAbsVelocity, u"最大速度", CLASSVAR_VECTOR3, kParticleGroupVelocity, nullptr);
    KEMITTER_VAR(m_vMinAbsVelocity, u"最小速度", CLASSVAR_VECTOR3, kParticleGroupVelocity, nullptr);
    KEMITTER_VAR(m_nVelocityDirection, u"速度方向", CLASSVAR_SELECTION, kParticleGroupVelocity, nullptr);
    // The menu lists value 4 before value 3. Each entry carries its own number, so the order on
    // screen has no effect on the stored choice.
    ParticleAddChoices(u"KEmitter", u"m_nVelocityDirection",
                       {{u"無", 0},
                        {u"從發射器位置或起始位置", 1},
                        {u"朝發射器位置", 2},
                        {u"朝出生範圍的中心位置", 4},
                        {u"放射狀", 3}});
    KEMITTER_VAR(m_StartVelocityRadialRange, u"放射狀初始速度範圍", CLASSVAR_RANGE, kParticleGroupVelocity, nullptr);
    KEMITTER_VAR(m_nAddVelocityFromOtherEmitter, u"加上其他發射器的速度", CLASSVAR_INT, kParticleGroupVelocity,
                 nullptr);
    KEMITTER_VAR(m_AddVelocityMultiplierRange, u"其他發射器速度倍數", CLASSVAR_VECTORRANGE, kParticleGroupVelocity,
                 nullptr);
    KEMITTER_VAR(m_bUseVelocityScale, u"使用速度變化", CLASSVAR_BYTEBOOL, kParticleGroupVelocity, nullptr);
    KEMITTER_KEYS(m_vecpVelocityScale, u"KParticleVelocityScale", u"速度變化", kParticleGroupVelocity);
    KEMITTER_VAR(m_fVelocityScaleRepeats, u"速度變化重複次數", CLASSVAR_FLOAT, kParticleGroupVelocity, nullptr);
    // Revolution
    KEMITTER_VAR(m_bUseRevolution, u"使用公轉", CLASSVAR_BYTEBOOL, kParticleGroupRevolution, nullptr);
    KEMITTER_VAR(m_RevolutionCenterOffsetRange, u"公轉中心偏移範圍", CLASSVAR_VECTORRANGE, kParticleGroupRevolution,
                 nullptr);
    KEMITTER_VAR(m_RevolutionsPerSecondRange, u"每秒公轉範圍", CLASSVAR_VECTORRANGE, kParticleGroupRevolution,
                 nullptr);
    KEMITTER_VAR(m_bUseRevolutionScale, u"使用公轉變化", CLASSVAR_BYTEBOOL, kParticleGroupRevolution, nullptr);
    KEMITTER_VAR(m_fRevolutionScaleRepeats, u"公轉變化重複次數", CLASSVAR_FLOAT, kParticleGroupRevolution, nullptr);
    KEMITTER_KEYS(m_vecpRevolutionScale, u"KParticleRevolutionScale", u"公轉變化", kParticleGroupRevolution);
    // Rotation
    KEMITTER_VAR(m_bSpinParticles, u"粒子自轉", CLASSVAR_BYTEBOOL, kParticleGroupRotation, nullptr);
    // The unit is a full turn, as the label says: a range from 0 to 0.5 covers starting angles
    // from 0 to 180 degrees.
    KEMITTER_VAR(m_StartSpinRange, u"預設旋轉範圍 (0 ~ 1(360 度))", CLASSVAR_VECTORRANGE, kParticleGroupRotation,
                 nullptr);
    // By its label this is the chance of spinning the other way, given separately for each of the
    // three axes.
    KEMITTER_VAR(m_vSpinCCWorCW, u"反向旋轉機率", CLASSVAR_VECTOR3, kParticleGroupRotation, nullptr);
    KEMITTER_VAR(m_SpinsPerSecondRange, u"每秒旋轉範圍 (0 ~ 1(360 度))", CLASSVAR_VECTORRANGE,
                 kParticleGroupRotation, nullptr);
    // Value 2 selects the offset rotation, which is the m_RotationOffset registered next.
    KEMITTER_VAR(m_nUseRotationFrom, u"旋轉來源", CLASSVAR_SELECTION, kParticleGroupRotation, nullptr);
    ParticleAddChoices(u"KEmitter", u"m_nUseRotationFrom", {{u"無", 0}, {u"發射器", 1}, {u"偏移值", 2}});
    KEMITTER_VAR(m_RotationOffset, u"旋轉偏移值", CLASSVAR_ROTATOR, kParticleGroupRotation, nullptr);
    KEMITTER_VAR(m_bUseRotationScale, u"使用旋轉變化", CLASSVAR_BYTEBOOL, kParticleGroupRotation, nullptr);
    KEMITTER_VAR(m_fRotationScaleRepeats, u"旋轉變化重複次數", CLASSVAR_FLOAT, kParticleGroupRotation, nullptr);
    KEMITTER_KEYS(m_vecpRotationScale, u"KParticleRotationScale", u"旋轉變化", kParticleGroupRotation);
    // Size
    KEMITTER_VAR(m_StartSizeRange, u"初始尺寸範圍", CLASSVAR_VECTORRANGE, kParticleGroupSize, nullptr);
    KEMITTER_VAR(m_bUniformSize, u"等比例尺寸", CLASSVAR_BYTEBOOL, kParticleGroupSize, reset);
    KEMITTER_VAR(m_bUseSizeScale, u"使用尺寸變化", CLASSVAR_BYTEBOOL, kParticleGroupSize, nullptr);
    KEMITTER_KEYS(m_vecpSizeScale, u"KTimeScale", u"尺寸變化", kParticleGroupSize);
    KEMITTER_VAR(m_fSizeScaleRepeats, u"尺寸變化重複次數", CLASSVAR_FLOAT, kParticleGroupSize, nullptr);
    KEMITTER_VAR(m_bUseRegularSizeScale, u"規律縮小", CLASSVAR_BYTEBOOL, kParticleGroupSize, nullptr);
    // Colour
    KEMITTER_VAR(m_ColorRandRange, u"隨機顏色範圍", CLASSVAR_COLORRANGE, kParticleGroupColour, nullptr);
    KEMITTER_VAR(m_bUseColorScale, u"使用顏色變化", CLASSVAR_BYTEBOOL, kParticleGroupColour, nullptr);
    KEMITTER_KEYS(m_vecpColorScale, u"KParticleColorScale", u"顏色變化", kParticleGroupColour);
    KEMITTER_VAR(m_fColorScaleRepeats, u"顏色變化重複次數", CLASSVAR_FLOAT, kParticleGroupColour, nullptr);
    // Fade
    KEMITTER_VAR(m_bFadeIn, u"淡入", CLASSVAR_BYTEBOOL, kParticleGroupFade, nullptr);
    KEMITTER_VAR(m_bFadeOut, u"淡出", CLASSVAR_BYTEBOOL, kParticleGroupFade, nullptr);
    KEMITTER_VAR(m_fFadeInEndTime, u"淡入結束時間", CLASSVAR_FLOAT, kParticleGroupFade, nullptr);
    // Of the fade settings, this start time is the one that requests a reset.
    KEMITTER_VAR(m_fFadeOutStartTime, u"淡出開始時間", CLASSVAR_FLOAT, kParticleGroupFade, reset);
    // Both factors are arrays of four floats, read one element at a time by the record reader.
    KEMITTER_VAR(m_FadeInFactor, u"淡入係數", CLASSVAR_FLOAT4, kParticleGroupFade, nullptr);
    KEMITTER_VAR(m_FadeOutFactor, u"淡出係數", CLASSVAR_FLOAT4, kParticleGroupFade, nullptr);
    // Texture
    props->AddClassVarforUsing(u"KEmitter", u"***Material***", CLASSVAR_MATERIALREF, u"m_strMaterialRes",
                               KCLASS_VAR_OFFSET(m_strMaterialRes), u"m_strMaterialRes",
                               KCLASS_VAR_OFFSET(m_strMaterialRes), kParticleGroupTexture, 0, reset);
    KEMITTER_VAR(m_nAlphaRef, u"Alpha 參考值", CLASSVAR_INT, kParticleGroupTexture, nullptr);
    KEMITTER_VAR(m_bAlphaTest, u"Alpha 測試", CLASSVAR_BYTEBOOL, kParticleGroupTexture, nullptr);
    KEMITTER_VAR(m_nDrawStyle, u"繪製方式", CLASSVAR_SELECTION, kParticleGroupTexture, nullptr);
    // Menu order and stored value differ here: the second entry stores 2 and the fourth stores 1.
    // Keep the numbers with their labels when moving entries.
    ParticleAddChoices(u"KEmitter", u"m_nDrawStyle",
                       {{u"標準", 0},
                        {u"緩和", 2},
                        {u"半透明", 3},
                        {u"混合 Alpha", 1},
                        {u"緩和 Alpha", 4},
                        {u"變暗", 5},
                        {u"變亮", 6}});
    // Goes with the two blend selections that follow, which name Direct3D blend factors directly
    // instead of a draw style.
    KEMITTER_VAR(m_bUseD3DBlendMode, u"使用混合模式", CLASSVAR_BYTEBOOL, kParticleGroupTexture, nullptr);
    KEMITTER_VAR(m_nSourceBlendMode, u"來源混合模式", CLASSVAR_SELECTION, kParticleGroupTexture, nullptr);
    // Direct3D 9 numbers its blend factors from 1, while the array starts at 0. Index 4,
    // D3DBLEND_SRCALPHA, is therefore registered as 5, and the last index, 14, as 15. The array
    // order must follow the Direct3D numbering.
    for (int32_t i = 0; i < 15; ++i)
        props->AddSelEnumName(u"KEmitter", u"m_nSourceBlendMode", kParticleBlendNames[i], i + 1);
    KEMITTER_VAR(m_nDestBlendMode, u"目的混合模式", CLASSVAR_SELECTION, kParticleGroupTexture, nullptr);
    // Uses the same names and the same shift by one as the source factor, so equal numbers mean
    // equal factors in both members.
    for (int32_t i = 0; i < 15; ++i)
        props->AddSelEnumName(u"KEmitter", u"m_nDestBlendMode", kParticleBlendNames[i], i + 1);
    KEMITTER_VAR(m_nTextureUSubdivisions, u"紋理 U 分割數", CLASSVAR_INT, kParticleGroupTexture, nullptr);
    KEMITTER_VAR(m_nTextureVSubdivisions, u"紋理 V 分割數", CLASSVAR_INT, kParticleGroupTexture, nullptr);
    KEMITTER_VAR(m_nSubdivisionStart, u"分割起始", CLASSVAR_INT, kParticleGroupTexture, nullptr);
    KEMITTER_VAR(m_nSubdivisionEnd, u"分割結束", CLASSVAR_INT, kParticleGroupTexture, nullptr);
    KEMITTER_VAR(m_bUseSubdivisionScale, u"使用分割變化", CLASSVAR_BYTEBOOL, kParticleGroupTexture, nullptr);
    // These keys have no time, so their order in the list is the one thing that tells them apart
    // besides their value.
    KEMITTER_KEYS(m_vecpSubdivisionScale, u"KSubdivisionScale", u"分割變化", kParticleGroupTexture);
    KEMITTER_VAR(m_bUseRandomSubdivision, u"隨機分割", CLASSVAR_BYTEBOOL, kParticleGroupTexture, nullptr);
    // Tick
    KEMITTER_VAR(m_fSecondsBeforeInactive, u"更新間隔秒數", CLASSVAR_FLOAT, kParticleGroupTick, nullptr);
    // Sound
    KEMITTER_VAR(m_bEnableSound, u"播放音效", CLASSVAR_BOOL, kParticleGroupSound, nullptr);
    KEMITTER_VAR(m_strSoundPkg, u"音效", CLASSVAR_STRING, kParticleGroupSound, nullptr);
    KEMITTER_VAR(m_nSoundMode, u"音效模式", CLASSVAR_SELECTION, kParticleGroupSound, nullptr);
    // The interface mode is listed first but stores 1; the in-game mode stores 0.
    ParticleAddChoices(u"KEmitter", u"m_nSoundMode", {{u"介面用(UI用)", 1}, {u"遊戲內音效(特效用)", 0}});
    KEMITTER_VAR(m_fSoundMaxRange, u"最大距離", CLASSVAR_FLOAT, kParticleGroupSound, nullptr);
    KEMITTER_VAR(m_fSoundMinRange, u"最小距離", CLASSVAR_FLOAT, kParticleGroupSound, nullptr);
    KEMITTER_VAR(m_bLoop, u"循環播放", CLASSVAR_BOOL, kParticleGroupSound, nullptr);
    // Stored as a 64-bit float, unlike the two distances above, which are 32-bit.
    // CLASSVAR_DURATION reflects that width.
    KEMITTER_VAR(m_fDelayTime, u"延遲時間", CLASSVAR_DURATION, kParticleGroupSound, nullptr);
    K_GUARD_END(u"KEmitter::class_PropertiesSetup")
}

#undef KEMITTER_VAR
#undef KEMITTER_KEYS

// Has a plain function signature, so the object arrives as a KObject. The cast gives null for a
// null pointer or for an object that is no emitter, and the call then does nothing.
void KEmitter::CallBackFun(KObject* emitter) {
    K_GUARD_BEGIN
    if (auto* e = dynamic_cast<KEmitter*>(emitter)) e->SetOwnerResetResource();
    K_GUARD_END(u"KEmitter::CallBackFun")
}

// Passes the request up to the package, because the reset flag lives there and not on the emitter.
// Without an owner the call has no effect; ReadRecord sets the owner on loading and
// KParticle::ResetResource sets it again on each reset.
void KEmitter::SetOwnerResetResource() {
    K_GUARD_BEGIN
    if (m_pOwnerParticle) m_pOwnerParticle->ResetResource();
    K_GUARD_END(u"KEmitter::SetOwnerResetResource")
}

// Adds what a sprite has beyond the common emitter table. The depth bias pair changes its members
// without a reset, while the direction settings request one.
void KSpriteEmitter::class_PropertiesSetup() {
    K_GUARD_BEGIN
    KClassVarCallBack reset = &KSpriteEmitter::CallBackFun;
    K_PROPERTY(KSpriteEmitter, m_bUseDepthBias, u"使用深度偏差", CLASSVAR_BYTEBOOL, u"深度偏差");
    K_PROPERTY(KSpriteEmitter, m_fDepthBias, u"深度偏差值", CLASSVAR_FLOAT, u"深度偏差");
    K_PROPERTY_CB(KSpriteEmitter, m_vProjectionNormal, u"法向量", CLASSVAR_VECTOR3, u"Sprite 方向控制", reset);
    K_PROPERTY_CB(KSpriteEmitter, m_nUseDirectionAs, u"方向", CLASSVAR_SELECTION, u"Sprite 方向控制", reset);
    // The stored values run from 0 to 9 without a 2, and the menu shows 8 in second place. A new
    // direction needs an unused number, not the next position in the list.
    ParticleAddChoices(u"KSpriteEmitter", u"m_nUseDirectionAs",
                       {{u"無", 0},
                        {u"移動速度", 8},
                        {u"向上", 1},
                        {u"朝前", 3},
                        {u"法向量", 4},
                        {u"向上及法向量", 5},
                        {u"朝右及法向量", 6},
                        {u"縮放", 7},
                        {u"投影至地表", 9}});
    K_PROPERTY(KSpriteEmitter, m_bShowAssignUVBlock, u"顯示指定區塊", CLASSVAR_BYTEBOOL, u"區塊顯示");
    K_PROPERTY(KSpriteEmitter, m_byUSubdivisions, u"U 座標區塊數量(1 ~ 10)", CLASSVAR_BYTE, u"區塊顯示");
    K_PROPERTY_CB(KSpriteEmitter, m_strUBlockIndex, u"區塊索引", CLASSVAR_STRING, u"區塊顯示", reset);
    // The label marks this choice as not saved, and ReadEmitterKind indeed reads no field for it,
    // so loading a package leaves the member as construction set it.
    K_PROPERTY_CB(KSpriteEmitter, m_nAlignType, u"指定顯示方向(No Save)", CLASSVAR_SELECTION, u"區塊顯示", reset);
    ParticleAddChoices(u"KSpriteEmitter", u"m_nAlignType", {{u"置中", 0}, {u"置右", 1}, {u"置左", 2}});
    K_GUARD_END(u"KSpriteEmitter::class_PropertiesSetup")
}

// Adds the mesh reference and its settings. Changing the mesh or the direction requests a reset;
// changing the material switch or the rotation range does not.
void KMeshEmitter::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    KClassVarCallBack reset = &KMeshEmitter::CallBackFun;
    // Registered by direct call because a resource reference takes two pairs of name and offset.
    // Both pairs name the same string member here, as they do for the emitter's material.
    props->AddClassVarforUsing(u"KMeshEmitter", u"StaticMesh", CLASSVAR_STATICMESHREF, u"m_strStaticMeshResName",
                               KCLASS_VAR_OFFSET(m_strStaticMeshResName), u"m_strStaticMeshResName",
                               KCLASS_VAR_OFFSET(m_strStaticMeshResName), u"StaticMesh", 0, reset);
    K_PROPERTY(KMeshEmitter, m_bUseMeshMaterial, u"使用模型材質", CLASSVAR_BYTEBOOL, u"StaticMesh");
    K_PROPERTY(KMeshEmitter, m_MeshRot, u"Mesh Rot", CLASSVAR_VECTORRANGE, u"StaticMesh");
    K_PROPERTY_CB(KMeshEmitter, m_nUseDirectionAs, u"方向", CLASSVAR_SELECTION, u"StaticMesh", reset);
    // Offers two directions and gives them the numbers the sprite emitter uses for the same
    // labels, 0 and 8.
    ParticleAddChoices(u"KMeshEmitter", u"m_nUseDirectionAs", {{u"無", 0}, {u"移動速度", 8}});
    K_GUARD_END(u"KMeshEmitter::class_PropertiesSetup")
}

// All three settings are ranges, and the record stores each with its upper bound first. The number
// of line segments is the one that requests a reset.
void KSparkEmitter::class_PropertiesSetup() {
    K_GUARD_BEGIN
    KClassVarCallBack reset = &KSparkEmitter::CallBackFun;
    K_PROPERTY_CB(KSparkEmitter, m_LineSegmentsRange, u"線段數量範圍", CLASSVAR_RANGE, u"Spark", reset);
    K_PROPERTY(KSparkEmitter, m_TimeBeforeVisibleRange, u"可見前時間範圍", CLASSVAR_RANGE, u"Spark");
    K_PROPERTY(KSparkEmitter, m_TimeBetweenSegmentsRange, u"線段與時間範圍", CLASSVAR_RANGE, u"Spark");
    K_GUARD_END(u"KSparkEmitter::class_PropertiesSetup")
}

// Changing the end point or either number of noise points requests a reset. The noise ranges and
// the branch settings are registered without a callback.
void KBeamEmitter::class_PropertiesSetup() {
    K_GUARD_BEGIN
    KClassVarCallBack reset = &KBeamEmitter::CallBackFun;
    K_PROPERTY(KBeamEmitter, m_oBeamEndRange, u"電波範圍", CLASSVAR_VECTORRANGE, u"電波");
    // Decides whether the m_vEndPoint below is used as the end of the beam, by its label.
    K_PROPERTY(KBeamEmitter, m_bUseEndPoint, u"使用終點", CLASSVAR_BYTEBOOL, u"電波");
    K_PROPERTY_CB(KBeamEmitter, m_vEndPoint, u"終點", CLASSVAR_VECTOR3, u"電波", reset);
    K_PROPERTY_CB(KBeamEmitter, m_nLowFrequencyPoints, u"低頻點數", CLASSVAR_INT, u"電波雜訊", reset);
    K_PROPERTY(KBeamEmitter, m_vLowFrequencyNoiseRange, u"低頻雜訊範圍", CLASSVAR_VECTORRANGE, u"電波雜訊");
    K_PROPERTY_CB(KBeamEmitter, m_nHighFrequencyPoints, u"高頻點數", CLASSVAR_INT, u"電波雜訊", reset);
    K_PROPERTY(KBeamEmitter, m_vHighFrequencyNoiseRange, u"高頻雜訊範圍", CLASSVAR_VECTORRANGE, u"電波雜訊");
    K_PROPERTY(KBeamEmitter, m_BranchProbability, u"分支機率", CLASSVAR_RANGE, u"分支電波");
    K_PROPERTY(KBeamEmitter, m_BranchHFPointsRange, u"分支點範圍", CLASSVAR_RANGE, u"分支電波");
    K_PROPERTY(KBeamEmitter, m_BranchSpawnAmountRange, u"分支數量範圍", CLASSVAR_RANGE, u"分支電波");
    K_PROPERTY(KBeamEmitter, m_bUseBranching, u"使用分支", CLASSVAR_BYTEBOOL, u"分支電波");
    K_PROPERTY(KBeamEmitter, m_bLinkupLifetime, u"分支共用生命", CLASSVAR_BYTEBOOL, u"分支電波");
    K_GUARD_END(u"KBeamEmitter::class_PropertiesSetup")
}

// Every setting of this kind requests a reset when edited.
void KTrackEmitter::class_PropertiesSetup() {
    K_GUARD_BEGIN
    KClassVarCallBack reset = &KTrackEmitter::CallBackFun;
    K_PROPERTY_CB(KTrackEmitter, m_bySegmentNum, u"段數", CLASSVAR_BYTE, u"Track", reset);
    K_PROPERTY_CB(KTrackEmitter, m_fLineWidth, u"寬度", CLASSVAR_FLOAT, u"Track", reset);
    K_PROPERTY_CB(KTrackEmitter, m_fSampleDiffTime, u"取樣間隔", CLASSVAR_FLOAT, u"Track", reset);
    K_PROPERTY_CB(KTrackEmitter, m_nFaceToType, u"面向", CLASSVAR_SELECTION, u"Track", reset);
    // By the labels, 0 faces the camera, 1 takes a given normal and 2 a given tangent; the vector
    // for the last two is m_vFaceToDir.
    ParticleAddChoices(u"KTrackEmitter", u"m_nFaceToType",
                       {{u"面向攝影機", 0}, {u"設定法向量", 1}, {u"設定切線向量", 2}});
    K_PROPERTY_CB(KTrackEmitter, m_vFaceToDir, u"面向方向", CLASSVAR_VECTOR3, u"Track", reset);
    K_GUARD_END(u"KTrackEmitter::class_PropertiesSetup")
}

// The sprite class has no key lists of its own, so the base does the whole release. An owned
// object added to this class would have to be freed before that call. The same holds for the four
// other kinds below.
void KSpriteEmitter::Destroy() {
    K_GUARD_BEGIN
    KEmitter::Destroy();
    K_GUARD_END(u"KSpriteEmitter::Destroy")
}

void KMeshEmitter::Destroy() {
    K_GUARD_BEGIN
    KEmitter::Destroy();
    K_GUARD_END(u"KMeshEmitter::Destroy")
}

void KSparkEmitter::Destroy() {
    K_GUARD_BEGIN
    KEmitter::Destroy();
    K_GUARD_END(u"KSparkEmitter::Destroy")
}

void KBeamEmitter::Destroy() {
    K_GUARD_BEGIN
    KEmitter::Destroy();
    K_GUARD_END(u"KBeamEmitter::Destroy")
}

void KTrackEmitter::Destroy() {
    K_GUARD_BEGIN
    KEmitter::Destroy();
    K_GUARD_END(u"KTrackEmitter::Destroy")
}

// The cast goes to KEmitter and not to the sprite class, since SetOwnerResetResource belongs to
// the base. The callbacks of the other four kinds work the same way.
void KSpriteEmitter::CallBackFun(KObject* emitter) {
    K_GUARD_BEGIN
    if (auto* e = dynamic_cast<KEmitter*>(emitter)) e->SetOwnerResetResource();
    K_GUARD_END(u"KSpriteEmitter::CallBackFun")
}

void KMeshEmitter::CallBackFun(KObject* emitter) {
    K_GUARD_BEGIN
    if (auto* e = dynamic_cast<KEmitter*>(emitter)) e->SetOwnerResetResource();
    K_GUARD_END(u"KMeshEmitter::CallBackFun")
}

void KSparkEmitter::CallBackFun(KObject* emitter) {
    K_GUARD_BEGIN
    if (auto* e = dynamic_cast<KEmitter*>(emitter)) e->SetOwnerResetResource();
    K_GUARD_END(u"KSparkEmitter::CallBackFun")
}

void KBeamEmitter::CallBackFun(KObject* emitter) {
    K_GUARD_BEGIN
    if (auto* e = dynamic_cast<KEmitter*>(emitter)) e->SetOwnerResetResource();
    K_GUARD_END(u"KBeamEmitter::CallBackFun")
}

void KTrackEmitter::CallBackFun(KObject* emitter) {
    K_GUARD_BEGIN
    if (auto* e = dynamic_cast<KEmitter*>(emitter)) e->SetOwnerResetResource();
    K_GUARD_END(u"KTrackEmitter::CallBackFun")
}

// Registers the emitter list and the settings for the package as a whole. Each of them carries the
// reset callback, so any edit at this level leads to ResetResource.
void KParticle::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    KClassVarCallBack reset = &KParticle::CallBackFun;
    // The element class is the common base, so one list can mix the emitter kinds. The callback
    // matters for more than the flag: ResetResource also gives an emitter just added to the list
    // its owner.
    props->AddVectorVar(u"KParticle", u"m_vecpParticleEmitters", u"KEmitter", u"Emitters", u"Emitters",
                        KCLASS_VAR_OFFSET(m_vecpParticleEmitters), 0, reset);
    K_PROPERTY_CB(KParticle, m_bAutoDestroy, u"播完馬上死", CLASSVAR_BYTEBOOL, u"Emitter Global", reset);
    K_PROPERTY_CB(KParticle, m_bAcceptLight, u"接受真實光源", CLASSVAR_BYTEBOOL, u"Emitter Global", reset);
    K_PROPERTY_CB(KParticle, m_bKeepAttach, u"持續連結骨架", CLASSVAR_BYTEBOOL, u"Emitter Global", reset);
    K_PROPERTY_CB(KParticle, m_bDelayFollow, u"延遲跟隨", CLASSVAR_BYTEBOOL, u"Emitter Global", reset);
    // The label calls this a bounding box that affects visibility, so it is the size of the whole
    // effect and not of a single particle.
    K_PROPERTY_CB(KParticle, m_vEmitterSize, u"粒子尺寸(BoundingBox，影響是否可見)", CLASSVAR_VECTOR3,
                  u"Emitter Global", reset);
    K_PROPERTY_CB(KParticle, m_EntireInitialDelayRange, u"整體初始延遲時間範圍", CLASSVAR_RANGE, u"Emitter Global",
                  reset);
    K_GUARD_END(u"KParticle::class_PropertiesSetup")
}

// Records that a reset is wanted and renews the owner links; it rebuilds nothing itself.
void KParticle::ResetResource() {
    K_GUARD_BEGIN
    m_bResetRequested = 1;
    // An emitter added by an edit has not passed through ReadRecord, so its owner is set here.
    // Without this step its own property edits would stop in SetOwnerResetResource. Empty slots in
    // the list are skipped.
    for (KEmitter* emitter : m_vecpParticleEmitters)
        if (emitter) emitter->m_pOwnerParticle = this;
    K_GUARD_END(u"KParticle::ResetResource")
}

// Counterpart of the emitter callbacks for edits on the package itself, so it needs no owner
// pointer. A null pointer or an object of another class is ignored.
void KParticle::CallBackFun(KObject* particle) {
    K_GUARD_BEGIN
    if (auto* p = dynamic_cast<KParticle*>(particle)) p->ResetResource();
    K_GUARD_END(u"KParticle::CallBackFun")
}

// One emitter that respawns its particles or resets itself is enough to make the whole package
// count as looping. An empty list, or one with null entries alone, gives false. Disabled emitters
// are counted too, since m_bDisabled is not consulted.
bool KParticle::IsLoopParticleType() const {
    K_GUARD_BEGIN
    for (const KEmitter* emitter : m_vecpParticleEmitters)
        if (emitter && (emitter->m_bRespawnDeadParticles || emitter->m_bAutoReset)) return true;
    return false;
    K_GUARD_END(u"KParticle::IsLoopParticleType")
}

// ---- KParticleProperity ---------------------------------------------------------------

void KParticleProperity::class_PropertiesSetup() {}

// ---- ranges ---------------------------------------------------------------------------

float KRange::GetRandom() const {
    // Blends between the bounds by a fraction from the shared probability manager. With bounds 2
    // and 6 and a fraction of 0.25 the result is 2 + 4 * 0.25 = 3. Equal bounds give that bound,
    // but a fraction is still drawn and the sequence moves on.
    return m_fMin + (m_fMax - m_fMin) * CProbabilityManager::Instance()->GetNextFraction();
}

// Uses a separate fraction for each axis, so results spread through the whole box instead of lying
// on its diagonal.
KVector3 KRangeVector::GetRandom() const {
    // The draws are made in the order x, y, z. Swapping them would give different vectors from the
    // same sequence of fractions.
    const float rx = x.GetRandom();
    const float ry = y.GetRandom();
    const float rz = z.GetRandom();
    return {rx, ry, rz};
}

// Takes the midpoint of each axis and draws no random number, so calling it does not disturb the
// sequence. An axis from -4 to 10 gives 3.
KVector3 KRangeVector::GetCenter() const {
    return {(x.m_fMin + x.m_fMax) * 0.5f, (y.m_fMin + y.m_fMax) * 0.5f, (z.m_fMin + z.m_fMax) * 0.5f};
}
