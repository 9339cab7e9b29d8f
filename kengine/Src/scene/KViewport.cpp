/*
 * Turns a camera's placement, set directly or derived from a chased actor, bone or point, into the
 * view and projection matrices used for drawing, picking and the sound listener. Setters such as
 * Chasing, Move and SetMode store the wish and raise m_bDirty. Tick then advances a running blend,
 * lets UpdateCameraData derive target, distance, eye and view matrix in that order, and ticks the
 * windows. A new m_matView reaches the renderer only when UpdateViewMatrix or Recover sends it.
 * The chased actor is a bare pointer that may outlive its object, so it is read through
 * GetChaseActor.
 */
#include "scene/KViewport.h"

#include <cmath>
#include <unordered_set>

#include "actors/KSkeletalMeshActor.h"
#include "audio/KAudioManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "PlatformCursor.h"
#include "PlatformPath.h"
#include "PlatformText.h"
#include "render/Font.h"
#include "render/ScreenFace.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "scene/KShakeViewport.h"

namespace {
constexpr const char16_t* kViewportSource = u"Src\\KViewport";
}  // namespace

IMPLEMENT_KRUNTIME_CLASS(KViewportBase, KActor, 0)
IMPLEMENT_KRUNTIME_CLASS(KViewport, KViewportBase, 1)

KViewport* g_pActiveViewport = nullptr;
uint8_t g_bySceneOverlayAlpha = 255;

// Sets both globals together so that the window record in use belongs to the active viewport.
// Passing null clears both.
void SetActiveViewport(KViewport* viewport) {
    g_pActiveViewport = viewport;
    g_pActiveWindowRecord = viewport ? viewport->GetWindowRecord() : nullptr;
}

// ---- KViewportBase -------------------------------------------------------------------------

namespace {

// The live viewports: world text may be given a viewport or a bare
// STextCamera as its camera, and the reader tells them apart by this set.
std::unordered_set<const void*>& LiveViewports() {
    // A function-local static is built on first use, so a viewport constructed during static
    // initialisation still finds a working set.
    static std::unordered_set<const void*> live;
    return live;
}

// The camera is recognised by address alone, so it must point either to a live viewport or to an
// STextCamera. Any address outside the set is read as an STextCamera.
bool ReadViewportTextCamera(const void* camera, STextCamera* out) {
    if (LiveViewports().count(camera)) {
        const KViewportBase* viewport = static_cast<const KViewportBase*>(camera);
        out->m_Pos = viewport->m_Pos;
        out->m_LookAt = viewport->m_vLookAt;
        out->m_Side = viewport->m_vSide;
        // The up vector is recomputed from view direction and side, so it is square to the view;
        // the stored m_vUp is just the reference up given to the look-at matrix.
        out->m_Up = viewport->GetUp(1);
        out->m_Dir = viewport->GetDir(0);
        out->m_bHasAxes = true;
        return true;
    }
    *out = *static_cast<const STextCamera*>(camera);
    return true;
}

}  // namespace

KViewportBase::KViewportBase() {
    // The frustum keeps a pointer back to its viewport, so it is tied to this object's address.
    m_Frustum.m_pViewport = this;
    // The viewports' text camera reader, installed with the first viewport.
    static const bool installed = (SetTextCameraReader(&ReadViewportTextCamera), true);
    (void)installed;
    // The cast fixes which address is stored: the reader casts the same pointer back to
    // KViewportBase, so the two must agree.
    LiveViewports().insert(static_cast<const KViewportBase*>(this));
}

// The address has to leave the set, or a text camera later placed at the same address would be
// read as a viewport.
KViewportBase::~KViewportBase() noexcept(false) { LiveViewports().erase(static_cast<const KViewportBase*>(this)); }

void KViewportBase::class_PropertiesSetup() {}

void KViewportBase::Destroy() {
    K_GUARD_BEGIN
    KActor::Destroy();
    K_GUARD_END(u"KViewportBase::Destroy")
}

namespace {
// One table shared by every viewport; an entry stays null when its file could not be loaded.
Platform::Cursor* s_apViewportCursor[KViewportBase::kCursorCount] = {};
bool s_bViewportCursorsLoaded = false;
// The position in this list is the cursor index that GetCursor takes, so reordering changes which
// cursor appears. Catch.ani serves the indices 2, 13 and 16.
constexpr const char16_t* kViewportCursorFiles[KViewportBase::kCursorCount] = {
    u"Normal.ani", u"Combat.ani", u"Catch.ani",      u"Talk.ani",    u"n_down.ani",      u"Forbid.ani",
    u"magic.ani",  u"always.ani", u"down.ani",       u"fight.ani",   u"I.ani",           u"noway.ani",
    u"over.ani",   u"Catch.ani",  u"AdjustSize.ani", u"point.ani",   u"Catch.ani",       u"Hammer.ani",
    u"fuction.ani", u"RepairHorse.ani", u"IdentifyUndo.ani", u"egg.ani"};
}  // namespace

void KViewportBase::Init() {
    K_GUARD_BEGIN
    KActor::Init();
    if (!s_bViewportCursorsLoaded) LoadCursorTable();
    K_GUARD_END(u"KViewportBase::Init")
}

// Loads or reloads the whole table and returns how many cursors succeeded. The flag is raised
// before the loop, so files that fail are not tried again by the Init of each further viewport; a
// direct call does try them again.
int KViewportBase::LoadCursorTable() {
    K_GUARD_BEGIN
    s_bViewportCursorsLoaded = true;
    int loaded = 0;
    for (int i = 0; i < kCursorCount; ++i) {
        // Releases the cursor of an earlier load first, so a reload does not pile up handles. The
        // entry is then nulled, so a failed load cannot leave a freed cursor behind.
        Platform::FreeCursor(s_apViewportCursor[i]);
        s_apViewportCursor[i] = nullptr;
        std::u16string path = u"../EngineResource/Cursors/";
        path += kViewportCursorFiles[i];
        std::string why;
        // Each index gets a cursor of its own, also where files repeat.
        s_apViewportCursor[i] = Platform::LoadCursorFromFile(Platform::ResolveGamePath(std::u16string_view(path)), &why);
        if (s_apViewportCursor[i]) {
            ++loaded;
        } else {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"KViewportBase::Init cursor %s: %s; the default cursor is used\n",
                                                KBasicString(path.c_str()), KBasicString(Platform::Utf8ToUtf16(why).c_str()));
        }
    }
    return loaded;
    K_GUARD_END(u"KViewportBase::LoadCursorTable")
}

// Null means either an index outside the table or a cursor that failed to load.
Platform::Cursor* KViewportBase::GetCursor(int32_t index) {
    if (index < 0 || index >= kCursorCount) return nullptr;
    return s_apViewportCursor[index];
}

// The screen rectangle has to be set before the projection is rebuilt, because UpdateProjMatrix
// reads its width and height.
void KViewportBase::SetWindowRecord(const KWindowRecord& record) {
    m_WindowRecord = record;
    m_rcScreen = SViewportRect{0, 0, record.nWidth, record.nHeight};
    UpdateProjMatrix();
}

void KViewportBase::UpdateProjMatrix() {
    // A window without area, such as a minimised one, has no aspect ratio; the previous projection
    // is kept.
    if (m_rcScreen.nWidth <= 0 || m_rcScreen.nHeight <= 0) return;
    m_matProj = KPerspectiveFovLHMatrix(m_fFov, float(m_rcScreen.nWidth), float(m_rcScreen.nHeight), m_fNear, m_fFar);
}

// Unit vector from eye to look-at point. With flatten the height difference is dropped before
// normalising: eye (0,0,0) and look-at (3,4,12) give (0.6, 0.8, 0), so movement along it stays
// level.
KVector3& KViewportBase::GetDir(KVector3& out, int flatten) const {
    out.x = m_vLookAt.x - m_Pos.x;
    out.y = m_vLookAt.y - m_Pos.y;
    out.z = flatten ? 0.0f : m_vLookAt.z - m_Pos.z;
    out.Normalize();
    return out;
}

KVector3 KViewportBase::GetUp(int recompute) const {
    if (!recompute) return m_vUp;
    // View direction crossed with side. Looking along (1,0,0) with side (0,1,0) this gives
    // (0,0,1).
    KVector3 up = (m_vLookAt - m_Pos).Cross(m_vSide);
    up.Normalize();
    return up;
}

void KViewportBase::ComputeFurstum() {
    K_GUARD_BEGIN
    UpdateViewMatrix();
    // The frustum is built from m_matView itself; a mirror set by SetMirror changes what the
    // renderer receives but not this culling volume.
    m_Frustum.CalculateFrustum(m_matView, m_matProj);
    K_GUARD_END(u"KViewportBase::ComputeFurstum")
}

// ---- KViewport: lifecycle -------------------------------------------------------------------

KViewport::~KViewport() noexcept(false) { DeleteBlendKeys(); }

void KViewport::class_PropertiesSetup() {}

// The viewport owns its keys. m_nBlendKey may keep its old value, because Tick also compares it
// with the key count and an empty list ends the blend. The end callback is not run.
void KViewport::DeleteBlendKeys() {
    for (SBlendKey* key : m_vecpBlendKey) delete key;
    m_vecpBlendKey.Resize(0);
}

void KViewport::Destroy() {
    K_GUARD_BEGIN
    DeleteBlendKeys();
    KViewportBase::Destroy();
    K_GUARD_END(u"KViewport::Destroy")
}

void KViewport::Init() {
    K_GUARD_BEGIN
    KViewportBase::Init();
    // Both matrices start over here, and a perspective comes only from UpdateProjMatrix.
    // SetWindowRecord therefore has to follow Init, or the projection stays at identity.
    m_matView.SetIdentity();
    m_matProj.SetIdentity();
    m_matWorld.SetIdentity();
    // In radians, just under pi / 3. It takes effect the next time UpdateProjMatrix runs.
    m_fFov = 1.0471731f;
    m_Pos = KVector3{};
    m_vLookAt = KVector3{};
    m_vUp = KVector3{0.0f, 0.0f, 1.0f};
    m_vSide = KVector3{1.0f, 0.0f, 0.0f};
    m_matView = KLookAtLHMatrix(m_Pos, m_vLookAt, m_vUp);
    // A repeated Init keeps the shake object it already has. If creation fails the pointer stays
    // null and the camera works without it.
    if (!m_pShake) {
        m_pShake = static_cast<KShakeViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KShakeViewport)));
        if (m_pShake) m_pShake->InitShakeViewport(this);
    }
    K_GUARD_END(u"KViewport::Init")
}

// ---- placement ---------------------------------------------------------------------------------

void KViewport::SetPosition(const KVector3& eye) {
    // The position lasts only in camera modes that leave the eye alone, such as 0; in modes 1, 3
    // and 4 the next update derives it from the target again.
    m_Pos = eye;
    m_bDirty = 1;
}

void KViewport::SetRotation(const KRotation& rotation) {
    m_Rot = rotation;
    m_bDirty = 1;
}

// Returns the chased actor if it still exists, otherwise forgets it and returns null. Callers must
// go through here and not read m_pChaseActor themselves.
KActor* KViewport::GetChaseActor() {
    if (!m_pChaseActor) return nullptr;
    // An actor seen alive is still allocated until the next sweep; after one,
    // only the registry's table can tell.
    if (KObject::GetSweepCount() != m_nChaseSerial) {
        // Asked before any member of the actor is touched, since after a sweep its memory may be
        // gone and even IsDestroyed would read freed storage.
        if (!KObject::IsObjectFiled(m_pChaseActor)) {
            m_pChaseActor = nullptr;
            return nullptr;
        }
        // Remembering the sweep count spares the table lookup until another sweep has taken place.
        m_nChaseSerial = KObject::GetSweepCount();
    }
    if (m_pChaseActor->IsDestroyed()) {
        m_pChaseActor = nullptr;
        return nullptr;
    }
    return m_pChaseActor;
}

// Answers beforehand what SetMode asserts for mode 1: an actor chase needs a living actor, and a
// bone chase also needs a skeletal one. Other chase kinds need no actor, so they count as having a
// target.
bool KViewport::HasChaseTarget() {
    if (m_nChaseKind != CHASE_ACTOR && m_nChaseKind != CHASE_BONE) return true;
    KActor* actor = GetChaseActor();
    if (!actor) return false;
    return m_nChaseKind != CHASE_BONE || actor->IsKindOf(KRUNTIME_CLASS(KSkeletalMeshActor));
}

// The chase target is checked only when mode 1 is asked for on either side; a missing actor is
// then a fatal error and not a quiet fallback.
void KViewport::SetMode(int32_t mode, int32_t lookMode) {
    K_GUARD_BEGIN
    if ((mode == 1 || lookMode == 1) && (m_nChaseKind == CHASE_ACTOR || m_nChaseKind == CHASE_BONE)) {
        KActor* actor = GetChaseActor();
        if (!actor) K_FATAL_ASSERT(kViewportSource, 411, u"KViewport::SetMode error!");
        if (m_nChaseKind == CHASE_BONE && !actor->IsKindOf(KRUNTIME_CLASS(KSkeletalMeshActor)))
            K_FATAL_ASSERT(kViewportSource, 416, u"KViewport::SetMode error!");
    }
    m_nCameraMode = mode;
    m_nLookMode = lookMode;
    m_bDirty = 1;
    K_GUARD_END(u"KViewport::SetMode")
}

namespace {
float ViewportClamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

// Starts following an actor, aiming at its world centre when bone is -1 and at that bone
// otherwise. Roll is dropped and the distance is held within the chase range.
void KViewport::Chasing(KActor* actor, const KRotation& rotation, float distance, const KVector3& offset,
                        int16_t bone) {
    K_GUARD_BEGIN
    if (!actor) K_FATAL_ASSERT(kViewportSource, 452, u"KViewport::Chasing error!");
    if (bone == -1) {
        m_nChaseKind = CHASE_ACTOR;
    } else {
        // GetChasingTarget and UpdateCameraData cast a bone target to KSkeletalMeshActor without
        // testing it, so the type has to be settled here.
        if (!actor->IsKindOf(KRUNTIME_CLASS(KSkeletalMeshActor)))
            K_FATAL_ASSERT(kViewportSource, 457, u"KViewport::Chasing error!");
        m_nChaseKind = CHASE_BONE;
        m_wBone = uint16_t(bone);
    }
    m_pChaseActor = actor;
    // The caller vouches that the actor is alive now, so GetChaseActor needs no registry lookup
    // until the next sweep.
    m_nChaseSerial = KObject::GetSweepCount();
    m_Rot = rotation;
    m_Rot.roll = 0;
    m_fDist = ViewportClamp(distance, m_fDistMin, m_fDistMax);
    m_vChaseOffset = offset;
    m_nCameraMode = 1;
    m_nLookMode = 1;
    m_bDirty = 1;
    // A blend left running would overwrite m_Rot in each Tick and turn the camera away from the
    // rotation just given.
    DeleteBlendKeys();
    K_GUARD_END(u"KViewport::Chasing")
}

// Chases a fixed point in world space. Unlike Chasing it leaves the blend keys in place.
void KViewport::ChasePoint(const KVector3& point, const KRotation& rotation, float distance,
                           const KVector3& offset) {
    m_vChasePoint = point;
    m_Rot = rotation;
    m_Rot.roll = 0;
    m_fDist = ViewportClamp(distance, m_fDistMin, m_fDistMax);
    m_vChaseOffset = offset;
    m_nCameraMode = 1;
    m_nLookMode = 1;
    m_nChaseKind = CHASE_POINT;
    m_bDirty = 1;
}

void KViewport::SetCamera(const KVector3& point, const KRotation& rotation, float distance) {
    K_GUARD_BEGIN
    m_vChasePoint = point;
    m_Rot = rotation;
    m_Rot.roll = 0;
    m_fDist = ViewportClamp(distance, m_fDistMin, m_fDistMax);
    m_vChaseOffset = KVector3{};
    // Updates at once as a point chase without changing the stored modes, so the next Tick goes
    // back to those. The zero time step makes the distance jump to its goal and not glide.
    UpdateCameraData(1, 1, CHASE_POINT, 0.0);
    K_GUARD_END(u"KViewport::SetCamera")
}

void KViewport::SetCamera(const KVector3& eye, const KVector3& lookAt, const KVector3& up) {
    K_GUARD_BEGIN
    m_Pos = eye;
    m_vLookAt = lookAt;
    m_vUp = up;
    const KVector3 d = lookAt - eye;
    // Same up-cross-direction order as in UpdateCameraData; swapping the operands would turn the
    // side vector round and with it the result of GetUp(1).
    m_vSide = up.Cross(d);
    m_vSide.Normalize();
    // The rotation is taken from the view direction, so a later update that works from m_Rot goes
    // on looking the same way.
    d.ToRotation(m_Rot);
    m_matView = KLookAtLHMatrix(eye, lookAt, up);
    UpdateViewMatrix();
    m_bViewChanged = 1;
    // Nothing is left to derive: while the flag is clear, GetChasingTarget returns the look-at
    // point given here.
    m_bDirty = 0;
    K_GUARD_END(u"KViewport::SetCamera")
}

void KViewport::SetChasingDistMinMax(float minDist, float maxDist) {
    K_GUARD_BEGIN
    if (maxDist <= minDist) K_FATAL_ASSERT(kViewportSource, 538, u"KViewport::SetChasingDistMinMax");
    m_fDistMin = minDist;
    m_fDistMax = maxDist;
    m_fDist = ViewportClamp(m_fDist, minDist, maxDist);
    m_bDirty = 1;
    K_GUARD_END(u"KViewport::SetChasingDistMinMax")
}

void KViewport::SetChasingDist(float dist) {
    m_fDist = ViewportClamp(dist, m_fDistMin, m_fDistMax);
    m_bDirty = 1;
}

// Moves just the smoothing state, not the wanted distance. With a clear view the next updates
// therefore glide from the minimum back out to m_fDist.
void KViewport::SnapToMinDistance() {
    m_fSmoothDist = m_fDistMin;
    m_fLastCollisionDist = m_fDistMin;
}

void KViewport::SetChasingOffset(const KVector3& offset) {
    m_vChaseOffset = offset;
    m_bDirty = 1;
}

void KViewport::SetShakeOffset(const KVector3& offset) {
    m_vShakeOffset = offset;
    m_bDirty = 1;
}

// ---- player control ------------------------------------------------------------------------

void KViewport::Zoom(float amount, int32_t horizontal) {
    // In mode 0 the eye itself travels along the view, level if horizontal is set. In modes 1 and
    // 4 the chase distance changes instead, so a positive amount moves the eye away from the
    // target.
    K_GUARD_BEGIN
    if (m_nCameraMode == 0) {
        m_Pos += GetDir(horizontal) * amount;
    } else if (m_nCameraMode == 1 || m_nCameraMode == 4) {
        // Amounts under 25 count for a tenth: 10 adds 1 to the distance, while 25 adds the full
        // 25.
        m_fDist += amount * (AbsFloat(amount) < 25.0f ? 0.1f : 1.0f);
        m_fDist = ViewportClamp(m_fDist, m_fDistMin, m_fDistMax);
    }
    m_bDirty = 1;
    K_GUARD_END(u"KViewport::Zoom")
}

// Angles are integers with 65536 to a full turn. Axis 0 is pitch, 1 roll and 2 yaw; other values
// change nothing but the dirty flag.
void KViewport::Rotate(int32_t angle, int32_t axis) {
    K_GUARD_BEGIN
    switch (axis) {
    case 0: {
        const int32_t step = angle < -16380 ? -16380 : (angle > 16380 ? 16380 : angle);
        int32_t pitch = m_Rot.pitch + step;
        // The lower limit stops 4 units short of a quarter turn (16384), where the view would run
        // parallel to the up vector and leave no side vector. Upwards, a pitch of 7000 turned by
        // 500 ends at 7068.
        pitch = pitch < -16380 ? -16380 : (pitch > 7068 ? 7068 : pitch);
        m_Rot.pitch = pitch;
        break;
    }
    case 1: m_Rot.roll += angle; break;
    case 2: m_Rot.yaw += angle; break;
    default: break;
    }
    m_bDirty = 1;
    K_GUARD_END(u"KViewport::Rotate")
}

// In mode 0 delta is a shift of the eye, turned by the camera's rotation if rotated is set. In
// mode 1 the same vector steers the orbit: x zooms, y turns the yaw the opposite way and z
// pitches. Fractions of an angle unit are cut off.
void KViewport::Move(const KVector3& delta, int32_t rotated) {
    K_GUARD_BEGIN
    if (m_nCameraMode == 0) {
        KVector3 d = delta;
        if (rotated) {
            m_matRotation.SetRotation(m_Rot);
            d = m_matRotation.TransformPoint(delta);
        }
        m_Pos += d;
    } else if (m_nCameraMode == 1) {
        if (delta.x != 0.0f) Zoom(delta.x, 0);
        if (delta.y != 0.0f) Rotate(int32_t(std::trunc(-delta.y)), 2);
        if (delta.z != 0.0f) Rotate(int32_t(std::trunc(delta.z)), 0);
    }
    m_bDirty = 1;
    K_GUARD_END(u"KViewport::Move")
}

// ---- blending ----------------------------------------------------------------------------------

namespace {
int32_t ViewportReduceYaw(int32_t yaw) {
    int32_t r = yaw % 65536;
    // The remainder keeps the sign of its operand: -100 stays -100 and becomes 65436 here.
    if (r < 0) r += 65536;
    return r;
}
}  // namespace

// Replaces any running blend by two keys, the present placement and the goal. Position and
// rotation are both blended, but modes 1, 3 and 4 derive the eye from the target afterwards, so
// there only the rotation shows.
void KViewport::MoveBlend(const KVector3& position, const KRotation& rotation, float time) {
    K_GUARD_BEGIN
    DeleteBlendKeys();
    m_Rot.yaw = ViewportReduceYaw(m_Rot.yaw);
    m_vecpBlendKey.PushBack(new SBlendKey{m_Pos, m_Rot, 0.0f});
    int32_t yaw = ViewportReduceYaw(rotation.yaw);
    // Shifts the goal by a full turn where that makes the way shorter. From 65000 to 1000 the goal
    // becomes 66536, a turn of 1536 and not of 64000 backwards.
    if (yaw - m_Rot.yaw > 32768) yaw -= 65536;
    else if (m_Rot.yaw - yaw > 32768) yaw += 65536;
    m_vecpBlendKey.PushBack(new SBlendKey{position, KRotation{rotation.roll, rotation.pitch, yaw}, time});
    m_fBlendTime = 0.0f;
    // The index names the key being approached; the one before it is where the blend comes from.
    m_nBlendKey = 1;
    K_GUARD_END(u"KViewport::MoveBlend")
}

// The camera stays where the blend had brought it, and the end callback is neither run nor
// cleared.
void KViewport::StopMoveBlend() {
    DeleteBlendKeys();
    m_nBlendKey = 0;
}

// Runs the callback only if both function and argument are set, then clears the two so that it
// serves a single blend.
void KViewport::BlendEndCallBack() {
    K_GUARD_BEGIN
    if (m_nBlendEndArg && m_pfnBlendEnd) m_pfnBlendEnd(m_nBlendEndArg);
    m_nBlendEndArg = 0;
    m_pfnBlendEnd = nullptr;
    K_GUARD_END(u"KViewport::BlendEndCallBack")
}

// ---- queries -----------------------------------------------------------------------------------

KVector3 KViewport::GetChasingTarget() {
    K_GUARD_BEGIN
    if (!m_bDirty) return m_vLookAt;
    // The offset grows with the actor, so it keeps pointing at the same part of the body: a z
    // offset of 20 on an actor scaled by 1.5 becomes 30.
    auto scaled = [this](const KActor* a) {
        return KVector3{m_vChaseOffset.x * a->m_vScaleSize.x, m_vChaseOffset.y * a->m_vScaleSize.y,
                        m_vChaseOffset.z * a->m_vScaleSize.z};
    };
    switch (m_nChaseKind) {
    case CHASE_POINT: return m_vChasePoint + m_vChaseOffset;
    case CHASE_ACTOR: {
        KActor* actor = GetChaseActor();
        if (!actor) return m_vLastTarget;
        return actor->m_vWorldCenter + scaled(actor);
    }
    case CHASE_BONE: {
        KActor* actor = GetChaseActor();
        if (!actor) return m_vLastTarget;
        return static_cast<KSkeletalMeshActor*>(actor)->GetBonePosition(m_wBone) + scaled(actor);
    }
    default: return m_vLookAt;
    }
    K_GUARD_END(u"KViewport::GetChasingTarget")
}

// The chased target while look mode is 1, otherwise the eye.
KVector3 KViewport::GetVisibleCenter() {
    K_GUARD_BEGIN
    return m_nLookMode != 1 ? m_Pos : GetChasingTarget();
    K_GUARD_END(u"KViewport::GetVisibleCenter")
}

// Projects a world point to whole pixels of the given viewport, or of this one for null. out[2] is
// not written; out[3] receives the truncated w, so the array is not a plain position.
void KViewport::WorldToScreen(KViewportBase* viewport, const KVector3& point, float out[4]) {
    K_GUARD_BEGIN
    KViewportBase* v = viewport ? viewport : this;
    const float w = float(v->m_rcScreen.nWidth), h = float(v->m_rcScreen.nHeight);
    KMatrix s;
    // Maps the projected range -1 to 1 onto the window and flips y, as screen rows count
    // downwards. At 800 by 600 the centre lands on (400, 300) and y = 1 on row 0.
    s.m[0][0] = w / 2.0f;
    s.m[1][1] = -h / 2.0f;
    s.m[3][0] = w / 2.0f;
    s.m[3][1] = h / 2.0f;
    const KMatrix m = (v->m_matView * v->m_matProj) * s;
    const float p[4] = {point.x, point.y, point.z, 1.0f};
    float r[4];
    m.TransformVector4(p, r);
    out[0] = std::trunc(r[0] / r[3]);
    out[1] = std::trunc(r[1] / r[3]);
    out[3] = std::trunc(r[3]);
    K_GUARD_END(u"KViewport::WorldToScreen")
}

int KViewport::ScreenToWorld(int32_t x, int32_t y, int32_t distance, KVector3& outOrigin, KVector3& outDirection) {
    K_GUARD_BEGIN
    const float px = ((2.0f * float(x) / float(m_rcScreen.nWidth)) - 1.0f) / m_matProj.m[0][0];
    const float py = -(((2.0f * float(y) / float(m_rcScreen.nHeight)) - 1.0f) / m_matProj.m[1][1]);
    KMatrix inv;
    m_matView.Inverse(inv);
    // The slope vector (px, py, 1) is turned into world space by the first three rows of the
    // inverse view matrix; its fourth row is the eye position.
    KVector3 dir{px * inv.m[0][0] + py * inv.m[1][0] + inv.m[2][0], px * inv.m[0][1] + py * inv.m[1][1] + inv.m[2][1],
                 px * inv.m[0][2] + py * inv.m[1][2] + inv.m[2][2]};
    dir.Normalize();
    outDirection = dir;
    // A distance of 0 starts the ray at the eye; a larger one moves the start forward along it.
    outOrigin = KVector3{inv.m[3][0], inv.m[3][1], inv.m[3][2]} + dir * float(distance);
    return 1;
    K_GUARD_END(u"KViewport::ScreenToWorld")
}

// Casts a ray of length 65535 from the eye through the pixel. Without an active level it returns 0
// and leaves the outputs alone.
int KViewport::ScreenHitToWorld(KActor** outActor, int32_t x, int32_t y, KVector3& outPoint, int32_t intersectMode) {
    K_GUARD_BEGIN
    KVector3 origin, dir;
    ScreenToWorld(x, y, 0, origin, dir);
    if (!g_pActiveLevel) return 0;
    float distance = 0.0f;
    KVector3 normal;
    return g_pActiveLevel->CheckLevelIntersection(outActor, origin, dir, distance, outPoint, 65535.0f, intersectMode,
                                                  normal);
    K_GUARD_END(u"KViewport::ScreenHitToWorld")
}

// Saves the view itself but not the modes, chase target or distance, so a Tick after Recover
// derives the camera from whatever those are by then.
void KViewport::Backup(SViewportState& state) {
    state.vEye = m_Pos;
    state.vLookAt = m_vLookAt;
    state.vUp = m_vUp;
    state.vSide = m_vSide;
    state.rot = m_Rot;
    state.matView = m_matView;
    state.matProj = m_matProj;
}

void KViewport::Recover(const SViewportState& state) {
    K_GUARD_BEGIN
    m_Pos = state.vEye;
    m_vLookAt = state.vLookAt;
    m_vUp = state.vUp;
    m_vSide = state.vSide;
    m_Rot = state.rot;
    m_matView = state.matView;
    m_matProj = state.matProj;
    if (g_KRenderInterface) {
        // Transform 2 takes the view matrix and 3 the projection. They are sent at once, so
        // drawing right after Recover already uses the restored view.
        g_KRenderInterface->SetTransform(2, &m_matView);
        g_KRenderInterface->SetTransform(3, &m_matProj);
    }
    m_bViewChanged = 0;
    m_bDirty = 1;
    K_GUARD_END(u"KViewport::Recover")
}

// ---- the camera update ----------------------------------------------------------------------

void KViewport::UpdateCameraData(int32_t mode, int32_t lookMode, int32_t chaseKind, double dt) {
    K_GUARD_BEGIN
    m_bDirty = 0;
    // Modes 1, 3 and 4 are placed relative to a target; with others the last target is left
    // untouched.
    auto uses = [&](int32_t m) { return m == 1 || m == 3 || m == 4; };
    KVector3 target = m_vLastTarget;
    if (uses(mode) || uses(lookMode)) {
        auto scaled = [this](const KActor* a) {
            return KVector3{m_vChaseOffset.x * a->m_vScaleSize.x, m_vChaseOffset.y * a->m_vScaleSize.y,
                            m_vChaseOffset.z * a->m_vScaleSize.z};
        };
        if (chaseKind == CHASE_POINT) {
            target = m_vChasePoint + m_vChaseOffset;
        } else if (chaseKind == CHASE_ACTOR) {
            if (mode == 4 || lookMode == 4) {
                target = m_vOrbitCenter;
            } else if (KActor* actor = GetChaseActor()) {
                target = actor->m_vWorldCenter + scaled(actor);
            } else {
                // The target is gone: the camera stays on its last target point.
                target = m_vLastTarget - m_vShakeOffset;
            }
        } else if (chaseKind == CHASE_BONE) {
            if (KActor* actor = GetChaseActor())
                target = static_cast<KSkeletalMeshActor*>(actor)->GetBonePosition(m_wBone) + scaled(actor);
            else
                target = m_vLastTarget - m_vShakeOffset;
        }
        // The shake is added for every chase kind. The branches for a lost actor subtract it
        // beforehand because m_vLastTarget already contains it; otherwise the camera would drift a
        // little further each frame.
        target += m_vShakeOffset;
        m_vLastTarget = target;
    }

    const bool collide = EngineSettings() ? EngineSettings()->m_nCameraWord != 0 : true;
    if (collide && ((mode == 1 && lookMode == 1) || (mode == 4 && lookMode == 4))) {
        // Zero marks smoothing that has not started yet, so the first update begins at the wanted
        // distance.
        if (m_fSmoothDist == 0.0f) {
            m_fSmoothDist = m_fDist;
            m_fLastCollisionDist = m_fDist;
        }
        float d = m_fDist;
        bool hit = false, snapKind = false;
        if (g_pActiveLevel) {
            KActor* hitActor = nullptr;
            float h = 0.0f;
            KVector3 point, normal;
            // Looks from the target back towards the eye, as far as the wanted distance. The
            // direction comes from eye and look-at as they stand before this update replaces them.
            if (g_pActiveLevel->CheckLevelIntersection(&hitActor, target, -GetDir(0), h, point, m_fDist, 2, normal)) {
                hit = true;
                // Stops 4 units in front of the obstacle but not closer than the minimum: a hit at
                // 150 gives 146, and a hit at 20 with a minimum of 50 gives 50.
                d = MaxFloat(h - 4.0f, m_fDistMin);
                snapKind = !hitActor || hitActor->m_bCanbeStand;
            }
        }
        m_fSmoothTimeLeft = MaxFloat(m_fSmoothTimeLeft - float(dt), 0.0f);
        // Changes of up to 16 units start no new glide. Beyond that, moving out takes 0.02 per
        // unit and moving in 0.004: a gap of 200 takes 4.0 outwards but 0.8 inwards.
        const float delta = d - m_fLastCollisionDist;
        if (delta > 16.0f) {
            m_fSmoothTime = AbsFloat(d - m_fSmoothDist) * 0.02f;
            m_fSmoothTimeLeft = m_fSmoothTime;
        } else if (delta < -16.0f) {
            m_fSmoothTime = AbsFloat(d - m_fSmoothDist) * 0.004f;
            m_fSmoothTimeLeft = m_fSmoothTime;
        }
        // When a standable or unnamed obstacle comes nearer the camera jumps in front of it, as a
        // glide would leave it behind the surface for a while.
        if ((d < m_fLastCollisionDist && hit && snapKind) || dt == 0.0) m_fSmoothTimeLeft = 0.0f;
        m_fLastCollisionDist = d;
        float result = d;
        if (m_fSmoothTimeLeft > 0.0f && m_fSmoothTime > 0.0f) {
            // Covers a share of the gap still left, from the distance reached so far. With 0.6 of
            // 0.8 left the share is 0.25, so 400 heading for 200 becomes 350.
            result = m_fSmoothDist + (1.0f - m_fSmoothTimeLeft / m_fSmoothTime) * (d - m_fSmoothDist);
            m_bDirty = 1;
        }
        m_fSmoothDist = result;
    } else if (uses(mode) || uses(lookMode)) {
        m_fSmoothDist = m_fDist;
    }

    m_matRotation.SetRotation(m_Rot);
    switch (mode) {
    case 1:
    // Local x points forward, so the negative distance puts the eye behind the target. Mode 0 has
    // no case here: the eye stays where SetPosition, Move or the blend put it.
    case 4: m_Pos = target + m_matRotation.TransformPoint(KVector3{-m_fSmoothDist, 0.0f, 0.0f}); break;
    case 3: m_Pos = target + m_matRotation.TransformPoint(KVector3{15.0f, 0.0f, -5.0f}); break;
    default: break;
    }
    switch (lookMode) {
    case 0: m_vLookAt = m_Pos + m_matRotation.TransformPoint(KVector3{100.0f, 0.0f, 0.0f}); break;
    case 1:
    case 4: m_vLookAt = target; break;
    case 3: m_vLookAt = m_Pos + m_matRotation.TransformPoint(KVector3{100.0f, 0.0f, -20.0f}); break;
    default: break;
    }

    m_matView = KLookAtLHMatrix(m_Pos, m_vLookAt, m_vUp);
    const KVector3 d = GetDir(0);
    // Up cross view direction written out: a view along (1,0,0) with up (0,0,1) gives side
    // (0,1,0).
    m_vSide = KVector3{m_vUp.y * d.z - d.y * m_vUp.z, d.x * m_vUp.z - d.z * m_vUp.x, d.y * m_vUp.x - m_vUp.y * d.x};
    m_vSide.Normalize();
    m_bViewChanged = 1;
    K_GUARD_END(u"KViewport::UpdateCameraData")
}

// The blend runs before the camera update, which builds the matrix from the position and rotation
// it writes. The windows come last and see this frame's camera.
void KViewport::Tick(double dt) {
    K_GUARD_BEGIN
    const int32_t count = m_vecpBlendKey.Count();
    if (m_nBlendKey > 0 && m_nBlendKey < count) {
        const float step = float(dt);
        const float keyTime = m_vecpBlendKey[m_nBlendKey]->m_fTime;
        const float f = keyTime > 0.0f ? MinFloat((m_fBlendTime + step) / keyTime, 1.0f) : 1.0f;
        // The blend clock runs up to 2.25 times as fast at the start and slows to a quarter at the
        // end. Halfway through a key of length 2, a step of 0.1 gives f = 0.55 and advances 0.115.
        m_fBlendTime += step * ((1.0f - f) * 2.0f + 0.25f);
        // Time left over from a finished key carries into the next. Afterwards the approached key
        // is longer than m_fBlendTime, so the division below cannot be by zero.
        while (m_nBlendKey < count && m_vecpBlendKey[m_nBlendKey]->m_fTime <= m_fBlendTime) {
            m_fBlendTime -= m_vecpBlendKey[m_nBlendKey]->m_fTime;
            ++m_nBlendKey;
        }
        if (m_nBlendKey < count) {
            const SBlendKey& a = *m_vecpBlendKey[m_nBlendKey - 1];
            const SBlendKey& b = *m_vecpBlendKey[m_nBlendKey];
            const float t = MinFloat(m_fBlendTime / b.m_fTime, 1.0f);
            m_Pos = a.m_vPos + (b.m_vPos - a.m_vPos) * t;
            auto lerp = [t](int32_t x, int32_t y) { return int32_t(std::trunc(float(x) + float(y - x) * t)); };
            m_Rot = KRotation{lerp(a.m_Rot.roll, b.m_Rot.roll), lerp(a.m_Rot.pitch, b.m_Rot.pitch),
                              lerp(a.m_Rot.yaw, b.m_Rot.yaw)};
            m_bDirty = 1;
        } else {
            const SBlendKey& last = *m_vecpBlendKey[count - 1];
            m_Pos = last.m_vPos;
            m_Rot = last.m_Rot;
            // Reset before the callback, so a MoveBlend started from inside it keeps its own
            // index.
            m_nBlendKey = 0;
            BlendEndCallBack();
            m_bDirty = 1;
        }
    }
    UpdateCameraData(m_nCameraMode, m_nLookMode, m_nChaseKind, dt);
    // While an actor or bone is chased in mode 1, the listener is not moved to the eye.
    if (!(m_nCameraMode == 1 && m_nLookMode == 1 && m_nChaseKind != CHASE_POINT)) SetListener();
    ScreenTickWindows(this, dt);
    K_GUARD_END(u"KViewport::Tick")
}

// ---- rendering ---------------------------------------------------------------------------------

void KViewport::UpdateViewMatrix() {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    if (m_bMirror) {
        // Reflects world space first and applies the view after it. m_matView stays unmirrored, so
        // picking and WorldToScreen are not affected.
        const KMatrix mirrored = m_matMirror * m_matView;
        g_KRenderInterface->SetTransform(2, &mirrored);
    } else {
        g_KRenderInterface->SetTransform(2, &m_matView);
    }
    K_GUARD_END(u"KViewport::UpdateViewMatrix")
}

void KViewport::SetMirror(int32_t on, float height) {
    K_GUARD_BEGIN
    m_bMirror = on;
    if (on) {
        m_matMirror.SetIdentity();
        m_matMirror.m[2][2] = -1.0f;
        // Together with the -1 this maps z to 2 * height - z: for a plane at 10, a point at 3
        // moves to 17.
        m_matMirror.m[3][2] = 2.0f * height;
    }
    UpdateViewMatrix();
    K_GUARD_END(u"KViewport::SetMirror")
}

void KViewport::SetListener() {
    K_GUARD_BEGIN
    const float position[3] = {m_Pos.x, m_Pos.y, m_Pos.z};
    const float velocity[3] = {0.0f, 0.0f, 0.0f};
    const KVector3 front = GetDir(0);
    const float orientation[6] = {front.x, front.y, front.z, 0.0f, 0.0f, 1.0f};
    KAudioManager::Instance()->SetListenerPosition(position, velocity, orientation);
    K_GUARD_END(u"KViewport::SetListener")
}

int KViewport::Render() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (renderer) {
        const KColor fogColour(255, 0, 0, 0);  // the colour word 255
        renderer->SetFogState(0, &fogColour, 0.0f, 0.0f);
    }
    CTransitionManager* transitions = CTransitionManager::Instance();
    // The setting decides what covers what: with it the top level is drawn before the windows and
    // lies under them, otherwise above them.
    const bool topFirst = EngineSettings() && EngineSettings()->m_bVUR;
    transitions->Render(this);
    if (topFirst) transitions->TopLevelRender(this);
    ScreenRenderWindows(this);
    if (!topFirst) transitions->TopLevelRender(this);
    m_bViewChanged = 0;
    return 0;
    K_GUARD_END(u"KViewport::Render")
}
