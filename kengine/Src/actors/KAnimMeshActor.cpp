/*
 * Draws one animated mesh many times around an actor's position, giving the copies random offsets,
 * scales and turns and, on terrain, the ground's colour. Property callbacks, loading and cloning
 * refill the random lists or clear m_bMatrixReady; the next Render then lets CaculateBiasMatrix
 * turn the lists into matrices, which GetElementWorld joins with the actor's world matrix. The
 * elements share one vertex stream, which ProcessAnim poses from the time gathered by Tick, so
 * they move in step. SetBiasTranslate and OnUpdateBuildInfo take the actor out of its level before
 * its box changes and file it again afterwards.
 */
#include <algorithm>
#include <cmath>
#include <iterator>

#include "PlatformClock.h"
#include "actors/ActorManager.h"
#include "actors/KMesh.h"
#include "actors/KMeshActor.h"
#include "core/ClassPropertiesRiri.h"
#include "files/EngineManagers.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "resources/KResourceProperity.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"

IMPLEMENT_KRUNTIME_CLASS(KAnimMeshActor, KMeshActor, 0)

// ---- KAnimMeshActor ----------------------------------------------------------------------

namespace {

constexpr const char16_t* kAnimMeshSourcePath = u"Src\\KAnimMeshActor";
constexpr uint32_t kAnimMeshWorldTransform = 256;
constexpr uint32_t kAnimMeshTriangleList = 4;
constexpr float kAnimMeshProbeHeight = 32768.0f;
constexpr float kAnimMeshProbeDistance = 65535.0f;
constexpr uint32_t kAnimMeshWhite = 0xFFFFFFFFu;
// The disc draw gives up after this many misses (only radii below one unit
// can miss every integer point) and puts the element at the centre.
constexpr int32_t kAnimMeshDiscTries = 4096;

// A bound of the integer draw: truncated toward zero; NaN counts as 0 and
// the magnitude stays within the generator's range.
int32_t AnimMeshDrawBound(float v) {
    // Infinities give 0 just as NaN does. The test has to come before the cast, because converting
    // a float that does not fit into an integer is undefined in C++.
    if (!std::isfinite(v)) return 0;
    const float clamped = std::clamp(v, -32767.0f, 32767.0f);
    return int32_t(clamped);
}

// A random integer in [a, b] (bounds truncated toward zero).
float AnimMeshRandomIn(float a, float b) {
    const int32_t ia = AnimMeshDrawBound(a), ib = AnimMeshDrawBound(b);
    // Equal bounds return without using up a random number: 0 and 0.9 both truncate to 0, so the
    // result is 0.
    if (ia == ib) return float(ia);
    // The added one makes the far bound reachable: for 0 and 50 the remainder is taken by 51,
    // which leaves 0 to 50.
    return float(ia + Platform::Rand() % (std::abs(ib - ia) + 1));
}

// The level's height under (x, y): 1 with the hit point and ground normal.
bool AnimMeshProbe(KLevelBase* level, float x, float y, KVector3& hit, KVector3& normal) {
    // Without a level or terrain the hit point and normal are not written, so callers must test
    // the result before using them.
    if (!level || !level->m_pTerrain) return false;
    float distance = 0.0f;
    return level->CheckLevelIntersectionHeight(KVector3{x, y, kAnimMeshProbeHeight}, distance, hit,
                                               kAnimMeshProbeDistance, normal) != 0;
}

}  // namespace

// Destructors are noexcept by default; noexcept(false) lets an exception leave this one. Only heap
// memory is released here, while the render buffers are given back by ReleasePositionStream during
// Destroy.
KAnimMeshActor::~KAnimMeshActor() noexcept(false) {
    delete[] m_PositionStream.m_pVertexData;
    m_PositionStream.m_pVertexData = nullptr;
    delete[] m_PositionStream.m_pIndexData;
    m_PositionStream.m_pIndexData = nullptr;
    FreeElementMatrices();
}

// Pairs each setting with a callback that redoes just what depends on it. The element count
// redraws all three lists, the distribution settings redraw the offsets, and the scale and rotate
// switches only have the matrices rebuilt, because the drawn values stay usable.
void KAnimMeshActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KAnimMeshActor, m_wElementNum, u"元件數目", CLASSVAR_WORD, u"AnimMeshActor",
                  &KAnimMeshActor::CallBackFunctionElementNum);
    K_PROPERTY_CB(KAnimMeshActor, m_bAttachTerrain, u"附著於地表", CLASSVAR_BOOL, u"AnimMeshActor",
                  &KAnimMeshActor::CallBackFunctionBiasTranslate);
    K_PROPERTY_CB(KAnimMeshActor, m_bUseScale, u"亂數縮放", CLASSVAR_BOOL, u"AnimMeshActor",
                  &KAnimMeshActor::InvalidateMatrix);
    K_PROPERTY_CB(KAnimMeshActor, m_ScaleRange, u"單元縮放比例範圍", CLASSVAR_VECTORRANGE, u"AnimMeshActor",
                  &KAnimMeshActor::CallBackFunctionBiasScale);
    K_PROPERTY_CB(KAnimMeshActor, m_bUseRotate, u"亂數旋轉", CLASSVAR_BOOL, u"AnimMeshActor",
                  &KAnimMeshActor::InvalidateMatrix);
    K_PROPERTY_CB(KAnimMeshActor, m_bCircleArea, u"使用圓形範圍分佈", CLASSVAR_BOOL, u"分佈",
                  &KAnimMeshActor::CallBackFunctionBiasTranslate);
    K_PROPERTY_CB(KAnimMeshActor, m_fRadius, u"偏移半徑值 (圓形範圍)", CLASSVAR_FLOAT, u"分佈",
                  &KAnimMeshActor::CallBackFunctionBiasTranslate);
    K_PROPERTY_CB(KAnimMeshActor, m_vBiasTranslate, u"偏移範圍值 (方形範圍)", CLASSVAR_VECTOR3, u"分佈",
                  &KAnimMeshActor::CallBackFunctionBiasTranslate);
    // Needs no callback: ProcessAnim reads it once, when it first measures the animation's length,
    // so a later change does not move a running animation.
    K_PROPERTY(KAnimMeshActor, m_fBiasStartTime, u"初始時間偏移比例 (0~1)", CLASSVAR_FLOAT, u"時間");
    K_PROPERTY_CB(KAnimMeshActor, m_fAnimSpeed, u"動作播放速度比例", CLASSVAR_FLOAT, u"時間",
                  &KAnimMeshActor::CallBackFunctionAnimSpeed);
    K_GUARD_END(u"KAnimMeshActor::class_PropertiesSetup")
}

// The callbacks receive a plain KObject and static_cast checks nothing at run time, so they may be
// registered only for objects of this class.
void KAnimMeshActor::CallBackFunctionElementNum(KObject* object) {
    K_GUARD_BEGIN
    if (auto* actor = static_cast<KAnimMeshActor*>(object)) actor->SetElementNum();
    K_GUARD_END(u"KAnimMeshActor::CallBackFunctionElementNum")
}
void KAnimMeshActor::CallBackFunctionBiasTranslate(KObject* object) {
    K_GUARD_BEGIN
    if (auto* actor = static_cast<KAnimMeshActor*>(object)) actor->SetBiasTranslate();
    K_GUARD_END(u"KAnimMeshActor::CallBackFunctionBiasTranslate")
}
void KAnimMeshActor::CallBackFunctionBiasScale(KObject* object) {
    K_GUARD_BEGIN
    if (auto* actor = static_cast<KAnimMeshActor*>(object)) {
        actor->SetBiasScale();
        // SetBiasScale does not clear the flag itself, unlike SetBiasTranslate, so without this
        // line the old matrices would stay in use.
        actor->m_bMatrixReady = 0;
    }
    K_GUARD_END(u"KAnimMeshActor::CallBackFunctionBiasScale")
}
void KAnimMeshActor::CallBackFunctionAnimSpeed(KObject* object) {
    K_GUARD_BEGIN
    if (auto* actor = static_cast<KAnimMeshActor*>(object)) actor->SetAnimSpeed();
    K_GUARD_END(u"KAnimMeshActor::CallBackFunctionAnimSpeed")
}
// Leaves the random lists alone, so switching scale or rotation off and on again brings back the
// same arrangement.
void KAnimMeshActor::InvalidateMatrix(KObject* object) {
    if (auto* actor = static_cast<KAnimMeshActor*>(object)) actor->m_bMatrixReady = 0;
}

// The lists own their matrices. Both are emptied together, which keeps the equal lengths that
// CaculateBiasMatrix insists on.
void KAnimMeshActor::FreeElementMatrices() {
    for (KMatrix*& m : m_vecpElementMatrix) {
        delete m;
        m = nullptr;
    }
    for (KMatrix*& m : m_vecpTranslateMatrix) {
        delete m;
        m = nullptr;
    }
    m_vecpElementMatrix.Resize(0);
    m_vecpTranslateMatrix.Resize(0);
}

// An ID of -1 means that no buffer was made. The buffers have to be removed before the struct is
// reset, since the reset forgets their IDs.
void KAnimMeshActor::ReleasePositionStream() {
    if (m_PositionStream.m_nVertexBufferID != -1 && g_KRenderInterface)
        g_KRenderInterface->RemoveVertexStreamBuffer(m_PositionStream.m_nVertexBufferID);
    if (m_PositionStream.m_nIndexBufferID != -1 && g_KRenderInterface)
        g_KRenderInterface->RemoveIndexStreamBuffer(m_PositionStream.m_nIndexBufferID);
    delete[] m_PositionStream.m_pVertexData;
    delete[] m_PositionStream.m_pIndexData;
    m_PositionStream = SStreamBuffer();
}

void KAnimMeshActor::Destroy() {
    K_GUARD_BEGIN
    ReleasePositionStream();
    FreeElementMatrices();
    m_vecBiasTranslate.Resize(0);
    m_vecBiasScale.Resize(0);
    m_vecBiasRotate.Resize(0);
    m_vecElementColor.Resize(0);
    // The matrices are gone, so the flag must go too; otherwise a later draw would take the empty
    // lists for finished ones.
    m_bMatrixReady = 0;
    KMeshActor::Destroy();
    K_GUARD_END(u"KAnimMeshActor::Destroy")
}

// The animated mesh property is put in place before the base set-up runs, so the base finds the
// slot already filled.
void KAnimMeshActor::SetupProperties() {
    K_GUARD_BEGIN
    if (!m_pMeshProp)
        m_pMeshProp = static_cast<KAnimMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KAnimMeshProperity)));
    KMeshActor::SetupProperties();
    K_GUARD_END(u"KAnimMeshActor::SetupProperties")
}

void KAnimMeshActor::InitProperties() {
    K_GUARD_BEGIN
    KMeshActor::InitProperties();
    // The stream's data is made again by InitBuildMesh.
    delete[] m_PositionStream.m_pVertexData;
    // A null pointer is also the sign by which Render knows that it must call InitBuildMesh.
    m_PositionStream.m_pVertexData = nullptr;
    m_PositionStream.m_dwVertexDataSize = 0;
    InitMeshByName(eResKind_AnimMesh);
    // A size of 50 by 50 by 0 spreads the elements from -25 to 25 in x and y, all at the actor's
    // height.
    m_vBiasTranslate = KVector3{50.0f, 50.0f, 0.0f};
    K_GUARD_END(u"KAnimMeshActor::InitProperties")
}

void KAnimMeshActor::Tick(double dt) {
    K_GUARD_BEGIN
    KMeshActor::Tick(dt);
    // Time is only gathered here and is used up by ProcessAnim during Render. An actor that is not
    // drawn for a while therefore jumps ahead at its next draw instead of resuming where it
    // stopped.
    m_dElapsedTime += dt;
    K_GUARD_END(u"KAnimMeshActor::Tick")
}

// A looping actor ignores the request, as it is playing already.
void KAnimMeshActor::PlayAnimOnce() {
    if (m_bLoopAnim) return;
    m_bPlayOnce = 1;
    // Tick has kept adding time while the actor stood still; without this reset the single run
    // would start with that idle time already spent.
    m_dElapsedTime = 0.0;
}

// Gives null when there is no property, when the resource is not there, or when it is another kind
// of mesh, so callers have to test the result.
KAnimMesh* KAnimMeshActor::GetAnimMesh() {
    K_GUARD_BEGIN
    if (!m_pMeshProp) return nullptr;
    return dynamic_cast<KAnimMesh*>(m_pMeshProp->GetResource());
    K_GUARD_END(u"KAnimMeshActor::GetAnimMesh")
}

// With no mesh yet this does nothing and the vertex data stays null, so Render tries again at its
// next call.
void KAnimMeshActor::InitBuildMesh() {
    K_GUARD_BEGIN
    KAnimMesh* mesh = GetAnimMesh();
    if (!mesh) return;
    mesh->BuildMeshVertex(m_PositionStream);
    if (g_KRenderInterface) g_KRenderInterface->SetAnimStreamBuffer(&m_PositionStream, &mesh->m_StreamBuffer, 1);
    K_GUARD_END(u"KAnimMeshActor::InitBuildMesh")
}

// Speed 0 makes ProcessAnim return at once, which would freeze whatever pose was last built. This
// sets the stream to key frame 0 instead. Other speeds need no action, because ProcessAnim reads
// the speed at each step.
void KAnimMeshActor::SetAnimSpeed() {
    K_GUARD_BEGIN
    if (m_fAnimSpeed != 0.0f) return;
    if (KAnimMesh* mesh = GetAnimMesh()) mesh->BuildMeshVertexOnFrame(m_PositionStream, 0, 0.0f);
    K_GUARD_END(u"KAnimMeshActor::SetAnimSpeed")
}

// Advances the clock, finds the key frames around the new time and rebuilds the shared vertices.
// It waits until kAnimStepSeconds have gathered, so a second pass in the same frame normally finds
// too little time and keeps the pose.
void KAnimMeshActor::ProcessAnim() {
    K_GUARD_BEGIN
    if (m_fAnimSpeed == 0.0f || (!m_bLoopAnim && !m_bPlayOnce) || m_dElapsedTime < kAnimStepSeconds) return;
    KAnimMesh* mesh = GetAnimMesh();
    if (!mesh) return;
    const KVector<SAnimKeyFrame*>& frames = mesh->m_vecpKeyFrame;
    // A negative length means not measured yet. The last key's time is the length, in units of
    // 0.0001 seconds: 25000 gives 2.5 seconds, and a start ratio of 0.5 then begins at 1.25. An
    // empty list or a null last key gives 0, and nothing is played.
    if (m_dTotalTime < 0.0) {
        m_nKeyFrameNum = frames.Count();
        const SAnimKeyFrame* last = m_nKeyFrameNum > 0 ? frames[m_nKeyFrameNum - 1] : nullptr;
        m_dTotalTime = last ? double(last->m_dwTime) * 0.0001 : 0.0;
        m_dAnimTime = m_dTotalTime * double(m_fBiasStartTime);
    }
    if (m_dTotalTime <= 0.0) return;
    // A negative speed runs the clock backwards, which is why the time is wrapped at both ends
    // below.
    m_dAnimTime += double(m_fAnimSpeed) * m_dElapsedTime;
    // The wraps take a remainder: a huge speed or a long pause cannot spin.
    if (!std::isfinite(m_dAnimTime)) m_dAnimTime = 0.0;
    if (m_dAnimTime >= m_dTotalTime) {
        if (m_bPlayOnce) {
            // A single forward run ends on the pose at time 0. That pose is still built below; the
            // cleared flag stops only the calls after this one.
            m_dAnimTime = 0.0;
            m_bPlayOnce = 0;
        } else {
            // With a length of 2.5, a time of 6.0 becomes 1.0.
            m_dAnimTime = std::fmod(m_dAnimTime, m_dTotalTime);
        }
    } else if (m_dAnimTime < 0.0) {
        if (m_bPlayOnce) {
            // A single backward run ends at the full length, where no later key is found and the
            // last key is used whole.
            m_dAnimTime = m_dTotalTime;
            m_bPlayOnce = 0;
        } else {
            // fmod keeps the sign of its first argument: -3.0 with a length of 2.5 gives -0.5, and
            // adding the length gives 2.0.
            m_dAnimTime = std::fmod(m_dAnimTime, m_dTotalTime) + m_dTotalTime;
            // An exact multiple such as -2.5 leaves a remainder of zero, and adding the length
            // would land on the end itself, outside the valid range.
            if (m_dAnimTime >= m_dTotalTime) m_dAnimTime = 0.0;
        }
    }
    // Cleared only once the time has been used. The early return for a short step leaves it alone,
    // so that short steps add up.
    m_dElapsedTime = 0.0;

    int32_t k = -1;
    // Looks for the first key strictly later than the current time; the pose lies between the key
    // before it and this one.
    for (int32_t i = 0; i < frames.Count(); ++i) {
        if (frames[i] && double(frames[i]->m_dwTime) * 0.0001 > m_dAnimTime) {
            k = i;
            break;
        }
    }
    float factor = 1.0f;
    if (k < 0) {
        // No key is later, so the last one is held at full weight. An empty list gives -1 here and
        // is turned away by the range test below.
        k = frames.Count() - 1;
    } else {
        // The first key blends from time 0. With keys at 0.5 and 1.5 seconds and a time of 0.75, k
        // is 1, the span is 1.0 and the factor 0.25.
        const double previous = k > 0 && frames[k - 1] ? double(frames[k - 1]->m_dwTime) * 0.0001 : 0.0;
        const double span = double(frames[k]->m_dwTime) * 0.0001 - previous;
        factor = span > 0.0 ? float((m_dAnimTime - previous) / span) : 1.0f;
    }
    // The frame index is passed as 16 bits; a larger one is skipped, because the cast would wrap
    // it to a wrong frame.
    if (k >= 0 && k <= 0xFFFF) mesh->BuildMeshVertexOnFrame(m_PositionStream, uint16_t(k), factor);
    K_GUARD_END(u"KAnimMeshActor::ProcessAnim")
}

// ---- element placement ---------------------------------------------------------------------

float KAnimMeshActor::GetSafeRadius() const {
    if (!(m_fRadius >= 0.0f)) return 0.0f;  // NaN or negative
    return std::min(m_fRadius, kMaxRadius);
}

void KAnimMeshActor::SetElementNum() {
    K_GUARD_BEGIN
    SetBiasTranslate();
    SetBiasScale();
    SetBiasRotate();
    K_GUARD_END(u"KAnimMeshActor::SetElementNum")
}

void KAnimMeshActor::SetBiasTranslate() {
    K_GUARD_BEGIN
    m_fMinBiasZ = m_fMaxBiasZ = 0.0f;
    m_vecBiasTranslate.Resize(0);
    if (m_bAttachTerrain) {
        KVector3 hit, normal;
        // The actor is set on the ground before the offsets are drawn, because their heights are
        // measured from m_Pos.z.
        if (AnimMeshProbe(m_pLevel, m_Pos.x, m_Pos.y, hit, normal)) SetPosition(hit);
    }
    for (int32_t i = 0; i < int32_t(m_wElementNum); ++i) GenerateBiasTranslate();
    m_bMatrixReady = 0;
    if (KLevelBase* level = m_pLevel) {
        // The actor leaves the level under its old box and is filed under the new one. Changing
        // the box while it is registered would leave the level's filing out of date.
        level->UnRegKActor(this);
        CaculateBoundingBox();
        level->RegKActor(this, 1);
    }
    K_GUARD_END(u"KAnimMeshActor::SetBiasTranslate")
}

void KAnimMeshActor::GenerateBiasTranslate() {
    K_GUARD_BEGIN
    KVector3 offset;
    if (m_bCircleArea) {
        // Points are drawn in the square around the circle and rejected outside it, which spreads
        // them evenly. With radius 10 the draw covers 0 to 20; the point (3, 4) gives 49 + 36 =
        // 85, within 100, and becomes the offset (-7, -6).
        const float r = GetSafeRadius();
        offset = KVector3{};
        for (int32_t tries = 0; tries < kAnimMeshDiscTries; ++tries) {
            const float x = AnimMeshRandomIn(0.0f, 2.0f * r);
            const float y = AnimMeshRandomIn(0.0f, 2.0f * r);
            if ((x - r) * (x - r) + (y - r) * (y - r) <= r * r) {
                offset = KVector3{x - r, y - r, 0.0f};
                break;
            }
        }
    } else {
        const KVector3& size = m_vBiasTranslate;
        const float x = AnimMeshRandomIn(0.0f, size.x);
        const float y = AnimMeshRandomIn(0.0f, size.y);
        const float z = AnimMeshRandomIn(0.0f, size.z);
        // Drawing from 0 to the size and taking off half centres the range: 50 gives -25 to 25. A
        // size that is not finite was drawn as 0, so its half must be 0 too, or the offset would
        // become infinite or NaN.
        auto half = [](float v) { return std::isfinite(v) ? v / 2.0f : 0.0f; };
        offset = KVector3{x - half(size.x), y - half(size.y), z - half(size.z)};
    }
    if (m_bAttachTerrain && m_pLevel && m_pLevel->m_pTerrain) {
        KVector3 hit, normal;
        // The height is relative to the actor: ground at 130 under an actor at 100 gives 30. It
        // replaces the random z; if the probe misses, the drawn z is kept.
        if (AnimMeshProbe(m_pLevel, m_Pos.x + offset.x, m_Pos.y + offset.y, hit, normal)) offset.z = hit.z - m_Pos.z;
        // Both extremes start at 0, so the range includes the actor's own height even if all the
        // ground around it is higher or lower.
        m_fMaxBiasZ = std::max(m_fMaxBiasZ, offset.z);
        m_fMinBiasZ = std::min(m_fMinBiasZ, offset.z);
    }
    m_vecBiasTranslate.PushBack(offset);
    K_GUARD_END(u"KAnimMeshActor::GenerateBiasTranslate")
}

void KAnimMeshActor::SetBiasScale() {
    K_GUARD_BEGIN
    CProbabilityManager* random = CProbabilityManager::Instance();
    m_vecBiasScale.Resize(int32_t(m_wElementNum));
    for (int32_t i = 0; i < int32_t(m_wElementNum); ++i) {
        // The fractions are taken in the order z, y, x. Another order would give the axes
        // different numbers from the same random sequence.
        const float fz = random->GetNextFraction();
        const float fy = random->GetNextFraction();
        const float fx = random->GetNextFraction();
        // The range holds a start and an end for each axis, x first. A pair of 0.5 and 1.5 with a
        // fraction of 0.25 gives a scale of 0.75.
        const float* s = m_ScaleRange;
        m_vecBiasScale[i] = KVector3{s[0] + fx * (s[1] - s[0]), s[2] + fy * (s[3] - s[2]), s[4] + fz * (s[5] - s[4])};
    }
    K_GUARD_END(u"KAnimMeshActor::SetBiasScale")
}

// Angles are in radians, and fractions from 0 to 1 cover very nearly a full turn, centred on 0.
// They are drawn even when rotation is off, ready for the switch.
void KAnimMeshActor::SetBiasRotate() {
    K_GUARD_BEGIN
    CProbabilityManager* random = CProbabilityManager::Instance();
    m_vecBiasRotate.Resize(int32_t(m_wElementNum));
    for (int32_t i = 0; i < int32_t(m_wElementNum); ++i)
        m_vecBiasRotate[i] = -3.1415193f + random->GetNextFraction() * 6.2830386f;
    K_GUARD_END(u"KAnimMeshActor::SetBiasRotate")
}

// Makes two matrices per element, one for its shape and one for its offset, because
// GetElementWorld applies them on opposite sides of the actor's world matrix.
void KAnimMeshActor::CaculateBiasMatrix() {
    K_GUARD_BEGIN
    // The two matrix lists are made and freed together: lists of different
    // lengths are a broken actor, not bad data.
    if (m_vecpElementMatrix.Count() != m_vecpTranslateMatrix.Count())
        K_FATAL_ASSERT(kAnimMeshSourcePath, 906, u"Fatal error!!");
    FreeElementMatrices();
    m_vecElementColor.Resize(0);
    const int32_t n = int32_t(m_wElementNum);
    // Lists that do not match the element count (a record's offsets, a
    // changed count) are made again instead of stopping the program.
    // (An actor never placed, such as a skeletal actor's attachment, has no
    // lists yet: they are made without a log line.) The actor is not
    // re-filed in its level here; its box follows at the next placement.
    if (m_vecBiasTranslate.Count() != n) {
        if (m_vecBiasTranslate.Count() != 0)
            CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                u"KAnimMeshActor %s: %d offsets for %d elements, drawn again\n",
                                                m_ActorName, m_vecBiasTranslate.Count(), n);
        m_fMinBiasZ = m_fMaxBiasZ = 0.0f;
        m_vecBiasTranslate.Resize(0);
        for (int32_t i = 0; i < n; ++i) GenerateBiasTranslate();
    }
    // Lists of the right length are kept, so a rebuild does not give the elements a new look.
    if (m_vecBiasScale.Count() != n) SetBiasScale();
    if (m_vecBiasRotate.Count() != n) SetBiasRotate();
    KLevelBase* level = m_pLevel;
    KTerrain* terrain = level ? level->m_pTerrain : nullptr;
    for (int32_t i = 0; i < n; ++i) {
        const KVector3& offset = m_vecBiasTranslate[i];
        KMatrix m;
        if (m_bUseScale) {
            KMatrix s;
            s.m[0][0] = m_vecBiasScale[i].x;
            s.m[1][1] = m_vecBiasScale[i].y;
            s.m[2][2] = m_vecBiasScale[i].z;
            // Vectors are rows here, with the translation in row 3, so the factor on the left acts
            // first: an element is scaled, then turned, then tilted.
            m = m * s;
        }
        if (m_bUseRotate) {
            KMatrix work, turn;
            KMatrix::SetRotationAxis(work, turn, KVector3{0.0f, 0.0f, 1.0f}, m_vecBiasRotate[i]);
            m = m * turn;
        }
        if (m_bAttachTerrain) {
            uint32_t color = kAnimMeshWhite;
            if (terrain) {
                KVector3 hit, normal;
                if (AnimMeshProbe(level, m_Pos.x + offset.x, m_Pos.y + offset.y, hit, normal)) {
                    // Tilt the element's up axis onto the ground normal.
                    const KVector3 axis{-normal.y, normal.x, 0.0f};  // (0, 0, 1) x n
                    // A normal of (0.6, 0, 0.8) gives the axis (0, 0.6, 0) and an angle of acos
                    // 0.8, about 37 degrees. The clamp matters because rounding can push normal.z
                    // just above 1, for which acos returns NaN.
                    const float angle = std::acos(std::clamp(normal.z, -1.0f, 1.0f));
                    KMatrix work, tilt;
                    KMatrix::SetRotationAxis(work, tilt, axis, angle);
                    // On level ground the axis has no length and so no direction; the tilt is left
                    // out.
                    if (axis.x != 0.0f || axis.y != 0.0f) m = m * tilt;
                }
                uint32_t shadow = 255;
                if (terrain->GetShadowMapColor(KVector3{m_Pos.x + offset.x, m_Pos.y + offset.y, 1024.0f}, shadow) != 0)
                    color = shadow;
            }
            // One colour is added per element, so the list can be read by element index. Without
            // terrain or a shadow value it is white; for an unattached actor the list stays empty.
            m_vecElementColor.PushBack(color);
        }
        m_vecpElementMatrix.PushBack(new KMatrix(m));
        auto* t = new KMatrix;
        // Element 0 gets no translation, so one copy stands at the actor's own position.
        // GetElementWorld makes the same exception.
        if (i > 0) {
            t->m[3][0] = offset.x;
            t->m[3][1] = offset.y;
            t->m[3][2] = offset.z;
        }
        m_vecpTranslateMatrix.PushBack(t);
    }
    // Set last, after both lists are complete; from then on Render uses them again until something
    // clears the flag.
    m_bMatrixReady = 1;
    K_GUARD_END(u"KAnimMeshActor::CaculateBiasMatrix")
}

// Corner A takes the upper limits and corner B the lower ones. A mesh top at 20 with a highest
// offset of 30 puts the box's top at 50. Without a mesh the previous box stays.
void KAnimMeshActor::CaculateBoundingBox() {
    K_GUARD_BEGIN
    KMesh* mesh = m_pMeshProp ? dynamic_cast<KMesh*>(m_pMeshProp->DirectGetResource()) : nullptr;
    if (!mesh) return;
    const float zA = mesh->m_Box.m_vCornerA.z, zB = mesh->m_Box.m_vCornerB.z;
    CKBox box;
    if (m_bCircleArea) {
        const float r = GetSafeRadius();
        box.m_vCornerA = KVector3{r, r, zA + m_fMaxBiasZ};
        box.m_vCornerB = KVector3{-r, -r, zB + m_fMinBiasZ};
    } else {
        box.m_vCornerA = KVector3{m_vBiasTranslate.x / 2.0f, m_vBiasTranslate.y / 2.0f, zA + m_fMaxBiasZ};
        box.m_vCornerB = KVector3{-m_vBiasTranslate.x / 2.0f, -m_vBiasTranslate.y / 2.0f, zB + m_fMinBiasZ};
    }
    SetBoundingBox(box);
    K_GUARD_END(u"KAnimMeshActor::CaculateBoundingBox")
}

// The argument is unused, since CaculateBoundingBox fetches the mesh itself. That is why
// OnUpdateBuildInfo can pass null.
void KAnimMeshActor::UpdateObjectPropertiesToActor(KMesh*) {
    K_GUARD_BEGIN
    CaculateBoundingBox();
    K_GUARD_END(u"KAnimMeshActor::UpdateObjectPropertiesToActor")
}

void KAnimMeshActor::OnUpdateBuildInfo(double) {
    K_GUARD_BEGIN
    if (KLevelBase* level = m_pLevel) {
        level->UnRegKActor(this);
        // The box and the world matrix are both renewed while the actor is out of the level, so it
        // is filed again with values that match.
        UpdateObjectPropertiesToActor(nullptr);
        ComputeCurrentWorldMatrix();
        level->RegKActor(this, 1);
    }
    InitBuildMesh();
    // The fade-in state starts from an alpha of 0, so the actor does not pop into view at full
    // strength.
    m_byAlphaLevel = 0;
    m_pResourceState = CMeshActorStateFadeInWork::Instance();
    K_GUARD_END(u"KAnimMeshActor::OnUpdateBuildInfo")
}

void KAnimMeshActor::OnUpdateRoutineWork(double dt) {
    K_GUARD_BEGIN
    KMeshActor::OnUpdateRoutineWork(dt);
    K_GUARD_END(u"KAnimMeshActor::OnUpdateRoutineWork")
}

// The offset is applied after the world matrix, so it runs along the world axes and is neither
// turned nor scaled with the actor. This agrees with the ground probes, which add the offset
// straight to m_Pos. An index outside the lists gives the actor's own matrix.
KMatrix KAnimMeshActor::GetElementWorld(int32_t element) const {
    KMatrix world = m_matWorld;
    if ((m_bUseScale || m_bUseRotate) && element >= 0 && element < m_vecpElementMatrix.Count() &&
        m_vecpElementMatrix[element])
        world = *m_vecpElementMatrix[element] * world;
    if (element > 0 && element < m_vecpTranslateMatrix.Count() && m_vecpTranslateMatrix[element])
        world = world * *m_vecpTranslateMatrix[element];
    return world;
}

// ---- queries -------------------------------------------------------------------------------

int KAnimMeshActor::CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance,
                                   KVector3& outPoint, float, int32_t, KVector3& outNormal) {
    // Only the collision box is tested, not the triangles or the single elements, and the two
    // unnamed arguments have no effect.
    K_GUARD_BEGIN
    return CheckIntersectCollisionBox(origin, direction, outDistance, outPoint, outNormal);
    K_GUARD_END(u"KAnimMeshActor::CheckIntersect")
}

// Copies the settings but not the drawn lists, so the target gets an arrangement of its own.
void KAnimMeshActor::CloneProperties(KAnimMeshActor* target) {
    K_GUARD_BEGIN
    if (!target) return;
    target->m_fBiasStartTime = m_fBiasStartTime;
    target->m_wElementNum = m_wElementNum;
    target->m_bAttachTerrain = m_bAttachTerrain;
    target->m_bCircleArea = m_bCircleArea;
    target->m_fRadius = m_fRadius;
    target->m_vBiasTranslate = m_vBiasTranslate;
    target->m_fMinBiasZ = m_fMinBiasZ;
    target->m_fMaxBiasZ = m_fMaxBiasZ;
    target->m_fAnimSpeed = m_fAnimSpeed;
    target->m_bUseScale = m_bUseScale;
    std::copy(std::begin(m_ScaleRange), std::end(m_ScaleRange), std::begin(target->m_ScaleRange));
    target->m_bUseRotate = m_bUseRotate;
    // Has to come last, because it draws the target's lists from the settings copied above. It
    // also works out the height extremes again.
    target->SetElementNum();
    K_GUARD_END(u"KAnimMeshActor::CloneProperties")
}

void KAnimMeshActor::ShowMeshInfo() {
    K_GUARD_BEGIN
    if (!IsInState(CMeshActorStateRoutineWork::Instance()) || !g_KRenderInterface) return;
    KMesh* mesh = GetMesh();
    if (!mesh) return;
    KRenderInterface* r = g_KRenderInterface;
    int32_t faces = 0;
    // One element's triangles over all sections: sections of 100 and 50 with 4 elements are shown
    // as 150 X 4 = 600.
    for (const SMeshSection& s : mesh->m_vecSection) faces += int32_t(s.m_dwPrimitiveCount);
    KBasicString line;
    const KColor white(255, 255, 255, 0), pink(255, 0, 230, 0), title(255, 200, 200, 0), grey(255, 127, 127, 127);
    line.sprintf(u"MeshActorSection Number : %d", mesh->m_vecSection.Count());
    r->DrawText(10, 7, line.c_str(), &white, int32_t(0), 0, 14);
    line.sprintf(u"Total Mesh Face Number : %d (Single) X %d (Element Number) = %d", faces, int32_t(m_wElementNum),
                 faces * int32_t(m_wElementNum));
    r->DrawText(10, 20, line.c_str(), &pink, int32_t(0), 0, 14);
    // The length is still negative until ProcessAnim has measured the animation, so there is
    // nothing to show yet.
    if (m_dTotalTime < 0.0) return;
    r->DrawText(10, 46, u"Anim Info:", &title, int32_t(0), 0, 14);
    line.sprintf(u"Total Time : %f", m_dTotalTime);
    r->DrawText(10, 59, line.c_str(), &grey, int32_t(0), 0, 14);
    line.sprintf(u"Key Frame Number : %d", m_nKeyFrameNum);
    r->DrawText(10, 72, line.c_str(), &grey, int32_t(0), 0, 14);
    line.sprintf(u"Play Speed : %f", double(m_fAnimSpeed));
    r->DrawText(10, 85, line.c_str(), &grey, int32_t(0), 0, 14);
    K_GUARD_END(u"KAnimMeshActor::ShowMeshInfo")
}

// ---- drawing -------------------------------------------------------------------------------

int KAnimMeshActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    if (!BeginSectionRender(pass)) return 0;
    KSceneMap* scene = m_pLevel ? m_pLevel->m_pSceneMap : nullptr;
    KMeshActor::Render(viewport, lights, pass);
    // Covers a mesh that was not there when the build-info step ran.
    if (!m_PositionStream.m_pVertexData) InitBuildMesh();
    // Has to come before the draws: all elements read the same stream, so one update poses them
    // all.
    ProcessAnim();
    KAnimMesh* mesh = GetAnimMesh();
    KRenderInterface* r = g_KRenderInterface;
    if (!mesh || !r) return 0;

    PrepareSectionLights(viewport, lights);
    // Gives the reference below something to bind to when there is no viewport, so the later code
    // needs no null test.
    KMatrix ownKept;
    KMatrix& viewMatrix = viewport ? viewport->m_matWorld : ownKept;
    // Must be a copy and not a reference, because the next line overwrites the viewport's matrix.
    const KMatrix kept = viewMatrix;
    viewMatrix = m_matWorld;
    auto restore = [&]() {
        viewMatrix = kept;
        if (m_bDepthOnly) r->SetTransform(kAnimMeshWorldTransform, &kept);
    };
    if (!m_bMatrixReady) CaculateBiasMatrix();
    // The depth passes are handed over whole and return before the sun light, materials and
    // counters are touched.
    if (pass == kRenderModeDepth || pass == kRenderModeDepthAlpha) {
        r->RenderDepth(this, pass == kRenderModeDepthAlpha ? 1u : 0u);
        restore();
        return 0;
    }
    // Counted once for the debug overlay, as the static mesh actors are.
    if (pass != kRenderModeAlpha) ++g_EngineStats.m_nAnimMeshActorCount;
    KLevelBase* level = m_pLevel;
    KWeatherController* weather = level ? level->m_pWeatherController : nullptr;
    const bool staticSun = m_bLighting && level && level->m_nLightStyle == 1 && weather;
    // Opens a bracket that has to be closed by a call with 0 on each way out below, the failing
    // one included.
    if (staticSun) weather->TickSunLight(0.0, 1);
    r->SetAnimStreamBuffer(&m_PositionStream, &mesh->m_StreamBuffer, 0);
    FillMissingMaterialSlots(mesh);

    const int32_t elements = int32_t(m_wElementNum);
    int result = 0;
    bool queued = false;
    for (const SMeshSection& section : mesh->m_vecSection) {
        const int32_t index = int32_t(section.m_dwMaterialIndex);
        // A very large unsigned index turns negative in the cast and is caught by the first test.
        // Sections without a slot or a loaded material are skipped.
        if (index < 0 || index >= m_vecpMeshMaterialProp.Count()) continue;
        KMaterialProperity* property = m_vecpMeshMaterialProp[index];
        KMaterial* material = property ? property->GetResource() : nullptr;
        if (!material) continue;
        if (pass == kRenderModeMain && material->IsAlphaTexture()) {
            // Transparent sections wait for the alpha pass, which draws only those. The flag has
            // the actor queued once, however many such sections it has.
            if (scene && !queued) scene->ProcessAlphaActor(this);
            queued = true;
            continue;
        }
        if (pass == kRenderModeAlpha && !material->IsAlphaTexture()) continue;
        for (int32_t i = 0; i < elements; ++i) {
            const KMatrix world = GetElementWorld(i);
            r->SetTransform(kAnimMeshWorldTransform, &world);
            // The element's ground colour stands in for the blend colour.
            const uint32_t base =
                m_bAttachTerrain && i < m_vecElementColor.Count() ? m_vecElementColor[i] : m_BlendColor;
            // Advanced with the first element only, so a larger element count does not speed up
            // the colour change.
            if (i == 0 && !m_bDisplayMark && !m_bHitFlash) CalculateBlendColorInTime();
            SetSectionTextureFactor(r, m_bUseSectionColor, base);
            if (i == 0) {
                SetSectionLighting(r);
                // The material and lighting are set with the first element and serve the rest of
                // the section; after that only the transform and the colour factor change.
                if (r->SetCurrentState(viewport, material, nullptr) == -1) {
                    if (staticSun) weather->TickSunLight(0.0, 0);
                    viewMatrix = kept;
                    return -1;
                }
            }
            // The first and last elements use DrawPrimitiveIB and those between use
            // DrawIndexedPrimitive. The last argument is 0 only for the first of several: three
            // elements pass 0, 1, 1 and a single one passes 1.
            if (i == 0 || i == elements - 1)
                result = r->DrawPrimitiveIB(kAnimMeshTriangleList, 0, 0, section.m_dwVertexCount,
                                            section.m_dwStartIndex, section.m_dwPrimitiveCount,
                                            (i == 0 && elements > 1) ? 0u : 1u);
            else
                result = r->DrawIndexedPrimitive(kAnimMeshTriangleList, 0, 0, section.m_dwVertexCount,
                                                 section.m_dwStartIndex, section.m_dwPrimitiveCount, 1);
            g_EngineStats.m_nAnimMeshTriangleCount += int32_t(section.m_dwPrimitiveCount);  // the debug overlay
        }
    }
    if (staticSun) weather->TickSunLight(0.0, 0);
    restore();
    return result;
    K_GUARD_END(u"KAnimMeshActor::Render")
}

// ---- the level actor record --------------------------------------------------------------

int KAnimMeshActor::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    // The base record comes first, and the order of the writes below is the file format:
    // LoadActorProperties reads the same fields with the same widths in the same order.
    KMeshActor::SaveActorProperties(archive);
    archive->SaveF32(m_fBiasStartTime);
    archive->SaveU16(m_wElementNum);
    archive->SaveU32(m_bAttachTerrain);
    archive->SaveU32(m_bCircleArea);
    archive->SaveF32(m_fRadius);
    archive->SaveF32(m_vBiasTranslate.x);
    archive->SaveF32(m_vBiasTranslate.y);
    archive->SaveF32(m_vBiasTranslate.z);
    archive->SaveF32(m_fMinBiasZ);
    archive->SaveF32(m_fMaxBiasZ);
    archive->SaveF32(m_fAnimSpeed);
    // The count goes ahead of the offsets so that the loader knows how many follow. Scales and
    // angles are not written, only their settings.
    archive->SaveU32(uint32_t(m_vecBiasTranslate.Count()));
    for (const KVector3& v : m_vecBiasTranslate) {
        archive->SaveF32(v.x);
        archive->SaveF32(v.y);
        archive->SaveF32(v.z);
    }
    archive->SaveU32(m_bUseScale);
    archive->SaveU32(m_bUseRotate);
    for (float v : m_ScaleRange) archive->SaveF32(v);
    return 0;
    K_GUARD_END(u"KAnimMeshActor::SaveActorProperties")
}

int KAnimMeshActor::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    if (KMeshActor::LoadActorProperties(archive) != 0) return -1;
    CLogManager* log = CLogManager::Instance();
    // Logs and returns -1 in one place, so that each failing read can simply return its result.
    auto cut = [&]() {
        log->LogMessage(LOG_ERROR, kLogCategory, u"KAnimMeshActor::LoadActorProperties %s: the record is cut short\n",
                        m_ActorName);
        return -1;
    };
    // The fields are read into locals, and the members are assigned only after the whole record
    // has been read. A short record thus leaves this class's own settings unchanged, though the
    // base part is already loaded.
    float start = 0, radius = 0, bx = 0, by = 0, bz = 0, minZ = 0, maxZ = 0, speed = 0;
    uint16_t elements = 0;
    uint32_t attach = 0, circle = 0, count = 0;
    if (!(archive->LoadF32(start) && archive->LoadU16(elements) && archive->LoadU32(attach) &&
          archive->LoadU32(circle) && archive->LoadF32(radius) && archive->LoadF32(bx) && archive->LoadF32(by) &&
          archive->LoadF32(bz) && archive->LoadF32(minZ) && archive->LoadF32(maxZ) && archive->LoadF32(speed) &&
          archive->LoadU32(count)))
        return cut();
    // An offset takes 12 bytes, three floats of 4. The product is made in 64 bits because a count
    // of 400,000,000 would overflow 32, and a negative remainder is raised to 0 before it becomes
    // unsigned. A count too large for the data ends here, before the loop.
    if (uint64_t(count) * 12u > uint64_t(std::max<int64_t>(0, archive->RemainingLoadBytes()))) return cut();
    KVector<KVector3> offsets;
    for (uint32_t i = 0; i < count; ++i) {
        KVector3 v;
        if (!(archive->LoadF32(v.x) && archive->LoadF32(v.y) && archive->LoadF32(v.z))) return cut();
        offsets.PushBack(v);
    }
    uint32_t useScale = 0, useRotate = 0;
    float range[6] = {};
    if (!(archive->LoadU32(useScale) && archive->LoadU32(useRotate))) return cut();
    for (float& v : range)
        if (!archive->LoadF32(v)) return cut();

    m_fBiasStartTime = start;
    m_wElementNum = elements;
    m_bAttachTerrain = attach;
    m_bCircleArea = circle;
    m_fRadius = radius;
    m_vBiasTranslate = KVector3{bx, by, bz};
    m_fMinBiasZ = minZ;
    m_fMaxBiasZ = maxZ;
    m_fAnimSpeed = speed;
    m_bUseScale = useScale;
    m_bUseRotate = useRotate;
    std::copy(std::begin(range), std::end(range), std::begin(m_ScaleRange));
    // Written as a negated range test so that NaN is reported too. The raw value is kept in the
    // member; only its use is limited.
    if (!(radius >= 0.0f && radius <= kMaxRadius))
        log->LogMessage(LOG_WARNING, kLogCategory, u"KAnimMeshActor::LoadActorProperties %s: radius %f drawn as %f\n",
                        m_ActorName, double(radius), double(GetSafeRadius()));
    m_vecBiasTranslate.Resize(0);
    for (const KVector3& v : offsets) m_vecBiasTranslate.PushBack(v);
    if (m_vecBiasTranslate.Count() != int32_t(m_wElementNum)) {
        log->LogMessage(LOG_WARNING, kLogCategory,
                        u"KAnimMeshActor::LoadActorProperties %s: %d offsets for %d elements, drawn again\n",
                        m_ActorName, m_vecBiasTranslate.Count(), int32_t(m_wElementNum));
        // Filed in its level with its box at the build-info step.
        m_fMinBiasZ = m_fMaxBiasZ = 0.0f;
        m_vecBiasTranslate.Resize(0);
        // Must follow the assignments above, since the new offsets are drawn from the loaded area,
        // radius and terrain settings.
        for (int32_t i = 0; i < int32_t(m_wElementNum); ++i) GenerateBiasTranslate();
    }
    // The record holds no scales or angles, so these are drawn anew at each load, while matching
    // offsets come back as saved.
    SetBiasScale();
    SetBiasRotate();
    m_bMatrixReady = 0;
    return 0;
    K_GUARD_END(u"KAnimMeshActor::LoadActorProperties")
}
