/*
 * Implements the base of the actors placed in a level: editable properties, the saved record,
 * tint, placement, collision box, light picks and debug drawing. Position, rotation and scale feed
 * both the world matrix and the oriented box, whose world centre must stay in step with the octree
 * cell the actor is filed in. Rotation and scale changes therefore take a filed actor out of its
 * level and register it again, and the property callbacks do the like around an edit. Picks of
 * lights can be remembered per actor in a table kept outside the actor, which the destructor
 * clears.
 */
#include "actors/KActor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "actors/KMesh.h"
#include "actors/KTriggerActor.h"
#include "actors/LightPickMemo.h"
#include "core/ClassPropertiesRiri.h"
#include "core/FrameTimer.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "render/KRenderInterface.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KOctree.h"
#include "scene/KViewport.h"

IMPLEMENT_KRUNTIME_CLASS(KActor, KObject, 0)

KVector3 KActor::s_vKeptScale{1.0f, 1.0f, 1.0f};

namespace {

constexpr uint32_t kActorWorldTransform = 256;  // the renderer's world transform
constexpr uint32_t kActorLineList = 2;
constexpr size_t kActorMaxLights = 8;
// Each trigger name in a record takes at least its 4-byte count and a terminator.
constexpr int64_t kActorMinNameBytes = 6;

// A float truncated toward zero to int32, held at the ends of the range
// (NaN counts as too far).
int32_t ActorSaturatingTrunc(float v) { return KActor::SaturatingTrunc(v); }

KVector3 ActorMulComponents(const KVector3& a, const KVector3& b) { return KVector3{a.x * b.x, a.y * b.y, a.z * b.z}; }

// The light pick's memo (actors/LightPickMemo.h). One light of a remembered
// pick: what the pick read of it, bit for bit, and whether it was in reach
// with the sort distance then written on it.
struct SLightPickInput {
    KLight* light;
    uint32_t pos[3];
    uint32_t range;
    bool sun;
    bool inReach;
    // Means something only while inReach is true.
    int32_t distance;
};

// The presence of an entry means that the actor wants its picks remembered; valid tells whether a
// finished pick is stored in it.
struct SLightPickMemo {
    bool valid = false;
    uint32_t center[3] = {};
    uint32_t radius = 0;
    std::vector<SLightPickInput> inputs;
    KLight* chosen[kActorMaxLights] = {};
    size_t kept = 0;
};

// Comparing bits rather than floats makes the match exact: 0 and -0 differ, and a NaN matches
// itself instead of forcing a new pick each time.
uint32_t LightPickBits(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

std::unordered_map<const KActor*, SLightPickMemo>& LightPickMemos() {
    static std::unordered_map<const KActor*, SLightPickMemo> memos;
    return memos;
}

// The picked lights into the emptied list, in one step: the list's buffer of
// 16 is kept (or made, zero-filled, as the first append makes it).
void SetPickedLights(KVector<KLight*>& list, KLight* const* chosen, size_t kept) {
    // The list is already empty here, so picking nothing leaves its buffer alone and allocates
    // none.
    if (kept == 0) return;
    list.Resize(int32_t(kept));
    KLight** slots = list.GetData();
    for (size_t i = 0; i < kept; ++i) slots[i] = chosen[i];
}

void ForgetLightPicks(const KActor* actor) {
    auto& memos = LightPickMemos();
    if (!memos.empty()) memos.erase(actor);
}

}  // namespace

// ---- object life -----------------------------------------------------------------------

void KActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    K_PROPERTY(KActor, m_byAlphaLevel, u"AlphaLevel", CLASSVAR_BYTE, u"Alpha");
    K_PROPERTY(KActor, m_bEnableToSaveInMap, u"是否存入", CLASSVAR_BYTEBOOL, u"是否存入地圖資源檔");
    K_PROPERTY_VECTOR(KActor, m_vecpTriggerActorData, u"KTriggerActorData", u"觸發 Actor", u"觸發");
    K_PROPERTY(KActor, m_bCollision, u"接受碰撞", CLASSVAR_BYTEBOOL, u"碰撞");
    K_PROPERTY(KActor, m_bCollisionWithCamera, u"是否與攝影機碰撞", CLASSVAR_BYTEBOOL, u"碰撞");
    K_PROPERTY_CB(KActor, m_bCanbeStand, u"是否可站在其上", CLASSVAR_BYTEBOOL, u"碰撞",
                  &KActor::PostStandCallBackFunction);
    K_PROPERTY(KActor, m_bCanbeProject, u"是否可被投影", CLASSVAR_BYTEBOOL, u"碰撞");
    K_PROPERTY(KActor, m_bDrawBoundingBox, u"Draw Bounding Box", CLASSVAR_BYTEBOOL, u"碰撞");
    K_PROPERTY(KActor, m_ActorName, u"Actor Name", CLASSVAR_STRING, u"Actor");
    K_PROPERTY_CB(KActor, m_Pos, u"Pos", CLASSVAR_VECTOR3, u"Actor", &KActor::PostCallBackFunction);
    K_PROPERTY_CB(KActor, m_Rot, u"Rot", CLASSVAR_ROTATOR, u"Actor", &KActor::PostCallBackFunction);
    K_PROPERTY_CB(KActor, m_vScaleSize, u"Scale", CLASSVAR_VECTOR3, u"Actor", &KActor::PostSetScaleCallBackFunction);
    // K_PROPERTY_CB is given only the callback that runs after an edit, so the one that runs
    // before is set on the registered entry. Position and rotation need both: out of the octree
    // before the value changes, back in afterwards.
    for (const char16_t* member : {u"m_Pos", u"m_Rot"})
        if (SClassVarInfo* info = props->GetVarStructByName(u"KActor", member))
            info->m_pfnPreCallBack = &KActor::PreCallBackFunction;
    if (SClassVarInfo* info = props->GetVarStructByName(u"KActor", u"m_vScaleSize"))
        info->m_pfnPreCallBack = &KActor::PreSetScaleCallBackFunction;
    K_PROPERTY(KActor, m_bEnableBlendColor, u"使用染色", CLASSVAR_BYTEBOOL, u"染色");
    K_PROPERTY(KActor, m_BlendColor, u"顏色", CLASSVAR_COLOR, u"染色");
    K_PROPERTY(KActor, m_bIsPostRender, u"是否最後繪製(盡量少用)", CLASSVAR_BYTEBOOL, u"其他");
    K_PROPERTY(KActor, m_bIsEnvObj, u"是否為環境物件", CLASSVAR_BYTEBOOL, u"其他");
    K_PROPERTY(KActor, m_bPreLoadRes, u"是否預先載入資源", CLASSVAR_BYTEBOOL, u"其他");
    K_PROPERTY(KActor, m_bEnableVisableDist, u"可視範圍開關", CLASSVAR_BYTEBOOL, u"可視範圍設定");
    K_PROPERTY(KActor, m_fVisableDist, u"可視範圍距離", CLASSVAR_FLOAT, u"可視範圍設定");
    K_GUARD_END(u"KActor::class_PropertiesSetup")
}

KActor::~KActor() noexcept(false) {
    KOctree::ForgetActor(this);
    // The table is keyed by address: an entry left behind would be taken for that of a later actor
    // made at the same address.
    ForgetLightPicks(this);
}

void KActor::Destroy() {
    K_GUARD_BEGIN
    for (KTriggerActorData*& data : m_vecpTriggerActorData) {
        // The actor owns its trigger data, which LoadActorProperties creates. Entries that are
        // null or already destroyed are passed over.
        if (data && !data->IsDestroyed()) {
            data->Destroy();
            data = nullptr;
        }
    }
    m_vecpTriggerActorData.Resize(0);
    // An actor of a level stays pinned until the level's reorganise drops it.
    if (!m_pLevel) SetKeep(0);
    KObject::Destroy();
    K_GUARD_END(u"KActor::Destroy")
}

void KActor::InitProperties() {
    K_GUARD_BEGIN
    ComputeCurrentWorldMatrix();
    m_vecpLight.Resize(0);
    K_GUARD_END(u"KActor::InitProperties")
}

// Gives a default box 20 units wide and 20 high, before scaling, that stands on the actor's
// position.
void KActor::SetupProperties() {
    K_GUARD_BEGIN
    SetupCollectionData(10.0f, 10.0f);
    K_GUARD_END(u"KActor::SetupProperties")
}

// Numbers actors per class and uses the number up: at a spawn count of 3 a KActor is named KActor3
// and the count becomes 4. A null class gives an empty name and uses no number.
KBasicString KActor::NextDefaultName(KRuntimeClass* actorClass) {
    if (!actorClass) return KBasicString();
    const uint32_t n = actorClass->m_unSpawnCount++;
    std::u16string name(actorClass->m_pszClassName ? actorClass->m_pszClassName : u"");
    for (char c : std::to_string(n)) name += char16_t(c);
    return KBasicString(name.c_str());
}

// ---- the level actor record ------------------------------------------------------------

int KActor::SaveActorProperties(CKArchive* archive) {
    // The order of the writes is the record's format. LoadActorProperties starts at the name, so
    // whoever reads a record must first take the 25 bytes before it: position, rotation and the
    // octree flag. Any change here needs the same change on the reading side.
    K_GUARD_BEGIN
    if (!archive) return -1;
    archive->SaveF32(m_Pos.x);
    archive->SaveF32(m_Pos.y);
    archive->SaveF32(m_Pos.z);
    archive->SaveI32(m_Rot.roll);
    archive->SaveI32(m_Rot.pitch);
    archive->SaveI32(m_Rot.yaw);
    archive->SaveU8(m_bInOctree);
    archive->KWStringSave(m_ActorName);
    archive->SaveF32(m_vScaleSize.x);
    archive->SaveF32(m_vScaleSize.y);
    archive->SaveF32(m_vScaleSize.z);
    archive->SaveU8(m_bCanbeStand);
    archive->SaveU8(m_bCanbeProject);
    archive->SaveU32(uint32_t(m_vecpTriggerActorData.Count()));
    // A null entry is saved as an empty name, so that the number of names still equals the count
    // written before them.
    for (KTriggerActorData* data : m_vecpTriggerActorData)
        archive->KWStringSave(data ? data->m_strActorName : KBasicString());
    archive->SaveU8(m_bTriggerTarget);
    archive->SaveU8(m_bCollision);
    archive->SaveU8(m_bCollisionWithCamera);
    archive->SaveU8(m_bIsPostRender);
    archive->SaveU8(m_bIsEnvObj);
    archive->SaveU8(m_bPreLoadRes);
    archive->SaveU8(m_bEnableVisableDist);
    archive->SaveF32(m_fVisableDist);
    return 0;
    K_GUARD_END(u"KActor::SaveActorProperties")
}

// Reads the record from the name onwards and returns -1 as soon as a part is missing or refused.
// What was stored up to then stays, such as the name and the trigger targets already added, so
// after a failure the actor is only partly loaded.
int KActor::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CLogManager* log = CLogManager::Instance();
    auto cutShort = [&](const char16_t* what) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"KActor::LoadActorProperties %s: %s\n", m_ActorName, what);
        return -1;
    };
    KBasicString name;
    if (archive->KWStringLoadChecked(name) != 0) return cutShort(u"the name is refused");
    if (name.Length() == 0) {
        // A name of only a terminator, or whose first unit is 0: trigger
        // data and scripts find actors by name, so the actor gets the name
        // a new actor of its class gets, unique in its level.
        name = NextDefaultName(GetRuntimeClass());
        log->LogMessage(LOG_WARNING, kLogCategory, u"KActor::LoadActorProperties: a record without a name, named %s\n",
                        name);
    }
    m_ActorName = name;
    KVector3 scale;
    uint8_t stand = 0, project = 0;
    uint32_t count = 0;
    // The values go into locals first, so a record that ends within this group leaves the members
    // as they were.
    if (!archive->LoadF32(scale.x) || !archive->LoadF32(scale.y) || !archive->LoadF32(scale.z) ||
        !archive->LoadU8(stand) || !archive->LoadU8(project) || !archive->LoadU32(count))
        return cutShort(u"the record is cut short");
    // Stored directly and not through SetScale: the box and the world matrix do not follow until
    // they are computed again.
    m_vScaleSize = scale;
    SetCanbeStand(stand);
    m_bCanbeProject = project;
    // Refuses an impossible count before anything is created for it: 10 names need at least 60
    // bytes still to be read. The product is taken in 64 bits, since a count near the 32-bit limit
    // times 6 would wrap to a small number.
    if (int64_t(count) * kActorMinNameBytes > archive->RemainingLoadBytes())
        return cutShort(u"more trigger targets than the record holds");
    for (uint32_t i = 0; i < count; ++i) {
        KBasicString target;
        if (archive->KWStringLoadChecked(target) != 0) return cutShort(u"a trigger target name is refused");
        auto* data = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
        if (!data) return cutShort(u"no trigger data could be made");
        data->m_strActorName = target;
        m_vecpTriggerActorData.PushBack(data);
    }
    uint8_t flags[7] = {};
    float visableDist = 0.0f;
    for (uint8_t& f : flags)
        if (!archive->LoadU8(f)) return cutShort(u"the record is cut short");
    if (!archive->LoadF32(visableDist)) return cutShort(u"the record is cut short");
    // The flags come in the order in which SaveActorProperties writes them. They are assigned only
    // after the whole tail has been read, so a short record changes none of them.
    m_bTriggerTarget = flags[0];
    m_bCollision = flags[1];
    m_bCollisionWithCamera = flags[2];
    m_bIsPostRender = flags[3];
    m_bIsEnvObj = flags[4];
    m_bPreLoadRes = flags[5];
    m_bEnableVisableDist = flags[6];
    m_fVisableDist = visableDist;
    return 0;
    K_GUARD_END(u"KActor::LoadActorProperties")
}

// ---- change callbacks ------------------------------------------------------------------

void KActor::PreCallBackFunction(KObject* object) {
    // Runs before the tool overwrites position or rotation, so the actor leaves the octree while
    // its old placement still stands.
    if (auto* actor = static_cast<KActor*>(object)) actor->OctreeDelActor();
}

void KActor::PostCallBackFunction(KObject* object) {
    if (auto* actor = static_cast<KActor*>(object)) actor->UpdatepCollectionData();
}

void KActor::PostStandCallBackFunction(KObject* object) {
    // The tool wrote the byte itself: the cell's list is made again from it.
    auto* actor = static_cast<KActor*>(object);
    if (actor && actor->m_bInOctree) KOctree::RefreshStandActors(actor->m_pOctreeCell);
}

void KActor::SetCanbeStand(uint8_t stand) {
    // The cell keeps a list derived from this byte, so the list must be refreshed after the byte
    // is set, not before.
    m_bCanbeStand = stand;
    if (m_bInOctree) KOctree::RefreshStandActors(m_pOctreeCell);
}

void KActor::PreSetScaleCallBackFunction(KObject* object) {
    // The kept scale is static and shared by all actors, so this call and the matching post
    // callback must come in pairs, for one actor at a time.
    if (auto* actor = static_cast<KActor*>(object)) s_vKeptScale = actor->m_vScaleSize;
}

void KActor::PostSetScaleCallBackFunction(KObject* object) {
    auto* actor = static_cast<KActor*>(object);
    if (!actor) return;
    const KVector3 scale = actor->m_vScaleSize;
    // The tool has already written the new scale, but SetScale needs the old one to work out its
    // ratio. For an edit from 2 to 3, putting the 2 back gives a ratio of 1.5; without it the
    // ratio would be 3/3 and the box would not grow.
    actor->m_vScaleSize = s_vKeptScale;
    actor->SetScale(scale);
}

// ---- tint ------------------------------------------------------------------------------

void KActor::SetBlendColor(uint8_t enable, uint32_t color, float weight) {
    m_bEnableBlendColor = enable;
    // The lowest byte carries the weight and the other three the channels; the low byte of the
    // given colour is ignored. A falling weight moves each channel towards 255: at weight 0.25 a
    // channel of 100 becomes 100 + 155 * 0.75, cut to 216, and the low byte is 63. Weights belong
    // in 0 to 1, as the mask wraps anything beyond.
    uint32_t out = uint32_t(int32_t(weight * 255.0f)) & 0xFFu;
    for (int shift = 8; shift <= 24; shift += 8) {
        const float c = float((color >> shift) & 0xFFu);
        out |= (uint32_t(int32_t(c + (255.0f - c) * (1.0f - weight))) & 0xFFu) << shift;
    }
    m_BlendColor = out;
}

void KActor::SetBlendColorInTime(uint32_t color, float seconds, int32_t force) {
    K_GUARD_BEGIN
    if (!force && m_dBlendDuration > 0.0) return;
    // Without force a running fade is left to finish. With force, a duration of zero or less ends
    // the running fade and leaves the colour where it stands.
    m_dBlendDuration = seconds;
    if (!(seconds > 0.0f)) return;
    m_bEnableBlendColor = 1;
    m_dBlendStartTime = CFrameTimer::Instance()->m_dTotalTime;
    // The fade starts from the colour shown now, so a forced fade that interrupts another one does
    // not jump.
    m_BlendFromColor = m_BlendColor;
    m_BlendToColor = color;
    K_GUARD_END(u"KActor::SetBlendColorInTime")
}

void KActor::CalculateBlendColorInTime() {
    K_GUARD_BEGIN
    if (!(m_dBlendDuration > 0.0)) return;
    const float t = float((CFrameTimer::Instance()->m_dTotalTime - m_dBlendStartTime) / m_dBlendDuration);
    // Past the end the target is set exactly, without rounding, and the zero duration marks the
    // fade as over, which lets the next unforced one begin.
    if (t > 1.0f) {
        m_BlendColor = m_BlendToColor;
        m_dBlendDuration = 0.0;
        return;
    }
    // The clock reads earlier than the start, so the colour stays as it is.
    if (t < 0.0f) return;
    uint32_t out = 0;
    // Blends all four bytes separately, the lowest one included: from 0 to 200 at t = 0.25 a byte
    // becomes 50. Blending the whole number at once would carry from one channel into the next.
    for (int shift = 0; shift <= 24; shift += 8) {
        const float from = float((m_BlendFromColor >> shift) & 0xFFu), to = float((m_BlendToColor >> shift) & 0xFFu);
        out |= (uint32_t(int32_t(from * (1.0f - t) + to * t)) & 0xFFu) << shift;
    }
    m_BlendColor = out;
    K_GUARD_END(u"KActor::CalculateBlendColorInTime")
}

// ---- placement -------------------------------------------------------------------------

void KActor::ComputeCurrentWorldMatrix() {
    m_matScale.SetIdentity();
    m_matScale.m[0][0] = m_vScaleSize.x;
    m_matScale.m[1][1] = m_vScaleSize.y;
    m_matScale.m[2][2] = m_vScaleSize.z;
    m_matTranslation.SetIdentity();
    m_matTranslation.m[3][0] = m_Pos.x;
    m_matTranslation.m[3][1] = m_Pos.y;
    m_matTranslation.m[3][2] = m_Pos.z;
    m_matRotation.SetRotation(m_Rot);
    // scale x rotation x translation, written out: the scale is diagonal and
    // the translation the identity with the position in its last row, so
    // each row of the rotation is scaled and the position is the last row
    // (the two full products give the same values; every move and turn of
    // an actor asks for them).
    const float scale[3] = {m_vScaleSize.x, m_vScaleSize.y, m_vScaleSize.z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m_matWorld.m[i][j] = scale[i] * m_matRotation.m[i][j];
        m_matWorld.m[i][3] = 0.0f;
    }
    m_matWorld.m[3][0] = m_Pos.x;
    m_matWorld.m[3][1] = m_Pos.y;
    m_matWorld.m[3][2] = m_Pos.z;
    m_matWorld.m[3][3] = 1.0f;
}

// Moves the matrix and the box but does not refile the actor: a filed actor stays in its present
// cell, whose reach is grown to hold the box.
void KActor::SetPosition(const KVector3& position) {
    K_GUARD_BEGIN
    m_Pos = position;
    m_bLightDirty = 1;
    ComputeCurrentWorldMatrix();
    UpdateWorldCenter();
    K_GUARD_END(u"KActor::SetPosition")
}

void KActor::SetRotation(const KRotation& rotation) {
    K_GUARD_BEGIN
    m_Rot = rotation;
    ComputeCurrentWorldMatrix();
    // Must come before the local centre is read below, because turning the box turns that centre
    // too.
    m_OBB.SetOrientation(m_Rot);
    // The turned box's local centre places its world centre.
    const KVector3 centre = m_OBB.m_vLocalCenter + m_Pos;
    // Both copies of the centre must match before the refiling is skipped, as the early return
    // leaves them unwritten.
    if (centre == m_OBB.m_vWorldCenter && centre == m_vWorldCenter) {
        if (m_bInOctree) KOctree::GrowReach(m_pOctreeCell, m_OBB);  // the box turned in place
        return;
    }
    KLevelBase* level = m_pLevel;
    const bool refile = level && m_bInOctree;
    // Taken out while the old centre still stands, and registered again only once both centres are
    // new.
    if (refile) level->UnRegKActor(this);
    m_OBB.m_vWorldCenter = centre;
    m_vWorldCenter = centre;
    if (refile) level->RegKActor(this, 1);
    else if (m_bInOctree) KOctree::GrowReach(m_pOctreeCell, m_OBB);
    K_GUARD_END(u"KActor::SetRotation")
}

void KActor::SetScale(const KVector3& scale) {
    K_GUARD_BEGIN
    KLevelBase* level = m_pLevel;
    const bool refile = level && m_bInOctree;
    if (refile) level->UnRegKActor(this);
    // A zero component of the old scale cannot give a ratio: that axis of
    // the box is left as it is.
    auto ratioOf = [](float to, float from) { return from != 0.0f ? to / from : 1.0f; };
    // The box already contains the old scale, so it is changed by the ratio of new to old: going
    // from 2 to 3 multiplies it by 1.5. This must be worked out before m_vScaleSize is
    // overwritten.
    const KVector3 ratio{ratioOf(scale.x, m_vScaleSize.x), ratioOf(scale.y, m_vScaleSize.y),
                         ratioOf(scale.z, m_vScaleSize.z)};
    m_vScaleSize = scale;
    ComputeCurrentWorldMatrix();
    OnSetScale(ratio);
    if (refile) level->RegKActor(this, 1);
    K_GUARD_END(u"KActor::SetScale")
}

// The ratio multiplies the present scale: a scale of 2 with a ratio of 1.5 becomes 3, and calls
// add up.
void KActor::SetScaleRatio(const KVector3& ratio) { SetScale(ActorMulComponents(m_vScaleSize, ratio)); }

void KActor::OnSetScale(const KVector3& ratio) {
    K_GUARD_BEGIN
    m_OBB.m_vExtent = ActorMulComponents(m_OBB.m_vExtent, ratio);
    m_OBB.m_vLocalCenter = ActorMulComponents(m_OBB.m_vLocalCenter, ratio);
    // The radius is the half diagonal of the box, so its sphere holds the box at any rotation:
    // half sizes of 3, 4 and 12 give 13.
    m_fBoundingRadius = m_OBB.m_vExtent.Length();
    UpdateWorldCenter();
    K_GUARD_END(u"KActor::OnSetScale")
}

// ---- collision box ---------------------------------------------------------------------

void KActor::SetBoundingBox(const CKBox& box) {
    K_GUARD_BEGIN
    m_OBB.SetFromBox(box.m_vCornerA, box.m_vCornerB);
    // The given box is unscaled, so it takes the whole scale here and not a ratio as in
    // OnSetScale. Passing a box that is already scaled would apply the scale twice.
    m_OBB.m_vExtent = ActorMulComponents(m_OBB.m_vExtent, m_vScaleSize);
    m_OBB.m_vLocalCenter = ActorMulComponents(m_OBB.m_vLocalCenter, m_vScaleSize);
    m_fBoundingRadius = m_OBB.m_vExtent.Length();
    UpdateWorldCenter();
    K_GUARD_END(u"KActor::SetBoundingBox")
}

// The box is centred on the position in x and y but stands on it in z, from 0 up to twice
// halfHeight. A radius of 10 and a halfHeight of 20 give a box 20 wide and 40 high before scaling.
void KActor::SetupCollectionData(float radius, float halfHeight) {
    K_GUARD_BEGIN
    m_OBB.SetFromBox(KVector3{-radius, -radius, 2.0f * halfHeight}, KVector3{radius, radius, 0.0f});
    m_OBB.m_vExtent = ActorMulComponents(m_OBB.m_vExtent, m_vScaleSize);
    m_OBB.m_vLocalCenter = ActorMulComponents(m_OBB.m_vLocalCenter, m_vScaleSize);
    m_fBoundingRadius = m_OBB.m_vExtent.Length();
    UpdateWorldCenter();
    K_GUARD_END(u"KActor::SetupCollectionData")
}

// Mind the parameter order: the half size in y comes first and the one in x third.
void KActor::SetupCollectionData(float halfY, float halfHeight, float halfX, float centreX, float centreY,
                                 float centreZ) {
    K_GUARD_BEGIN
    m_OBB.SetFromBox(KVector3{-halfX, -halfY, 2.0f * halfHeight}, KVector3{halfX, halfY, 0.0f});
    // Replaces the centre that came from the corners, so the box need not stand on the position.
    // The given centre is in unscaled units and is scaled below like the extents.
    m_OBB.m_vLocalCenter = KVector3{centreX, centreY, centreZ};
    m_OBB.m_vExtent = ActorMulComponents(m_OBB.m_vExtent, m_vScaleSize);
    m_OBB.m_vLocalCenter = ActorMulComponents(m_OBB.m_vLocalCenter, m_vScaleSize);
    m_fBoundingRadius = m_OBB.m_vExtent.Length();
    UpdateWorldCenter();
    K_GUARD_END(u"KActor::SetupCollectionData")
}

void KActor::UpdateWorldCenter() { UpdateWorldCenterAt(m_Pos); }

void KActor::UpdateWorldCenterAt(const KVector3& position) {
    // The centre is kept twice, in the box and in the actor, and the two must be written together:
    // SetRotation compares both.
    m_OBB.m_vWorldCenter = m_OBB.m_vLocalCenter + position;
    m_vWorldCenter = m_OBB.m_vWorldCenter;
    // Every change of the box ends here or in SetRotation: the octree's
    // ground bounds must keep holding it for the level's ray walk.
    if (m_bInOctree) KOctree::GrowReach(m_pOctreeCell, m_OBB);
}

// Brings matrix and box up to date first, because the octree files the actor by them. It adds
// without removing, so a filed actor must go through OctreeDelActor before; without a level
// nothing is filed and the result is 0.
int KActor::UpdatepCollectionData() {
    K_GUARD_BEGIN
    ComputeCurrentWorldMatrix();
    m_OBB.SetOrientation(m_Rot);
    UpdateWorldCenter();
    if (!m_pLevel) return 0;
    return m_pLevel->m_Octree.AddKActor(this);
    K_GUARD_END(u"KActor::UpdatepCollectionData")
}

int KActor::OctreeDelActor() {
    K_GUARD_BEGIN
    if (!m_pLevel) return 0;
    return m_pLevel->m_Octree.DelKActor(this);
    K_GUARD_END(u"KActor::OctreeDelActor")
}

int KActor::IsIntersectingtoBoundingBox(const KVector3& origin, const KVector3& direction, float& outDistance) {
    return m_OBB.IntersectRay(origin, direction, outDistance) ? 1 : 0;
}

// Tests the ray against the box alone. On a miss the outputs are left untouched; on a hit the
// normal points straight up, whichever face was struck.
int KActor::CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                           float, int32_t, KVector3& outNormal) {
    K_GUARD_BEGIN
    float distance = 0.0f;
    if (!IsIntersectingtoBoundingBox(origin, direction, distance)) return 0;
    outDistance = distance;
    // The distance counts in lengths of the direction vector, so it is a distance in world units
    // only for a direction of length 1.
    outPoint = origin + direction * distance;
    outNormal = KVector3{0.0f, 0.0f, 1.0f};
    return 1;
    K_GUARD_END(u"KActor::CheckIntersect")
}

// ---- distances and lights --------------------------------------------------------------


void KeepLightPicks(KActor* actor, bool keep) {
    if (!actor) return;
    // Asking again for an actor that already keeps its picks leaves its stored pick in place; a
    // new entry starts out invalid, so the next UpdateLight fills it.
    if (keep)
        LightPickMemos().try_emplace(actor);
    else
        ForgetLightPicks(actor);
}

bool KeepsLightPicks(const KActor* actor) { return LightPickMemos().count(actor) != 0; }


// The lights in reach, the nearest kActorMaxLights of them when there are
// more: what a stable sort of all of them by distance followed by a cut
// gives (ties in list order), without sorting them all. The nearest are kept
// sorted as they come, and a light no nearer than the farthest kept is
// passed over at one compare. Up to kActorMaxLights lights keep list order.
void KActor::UpdateLight(const KVector<KLight*>& lights) {
    K_GUARD_BEGIN
    // Picked again on every frame: the list is emptied with its buffer kept
    // (the slots zeroed as a new buffer's are), so that the pick allocates
    // nothing once it has picked a light.
    for (int32_t i = m_vecpLight.Count() - 1; i >= 0; --i) {
        // Working from the end means that no later slot has to move down.
        m_vecpLight[i] = nullptr;
        m_vecpLight.EraseAt(i);
    }
    // Over no lights nothing is picked and no light is written.
    if (lights.IsEmpty()) {
        m_bLightDirty = 0;
        return;
    }
    // Stays null for an actor that was not entered through KeepLightPicks; such an actor picks
    // anew on each call and stores nothing.
    SLightPickMemo* memo = nullptr;
    if (auto& memos = LightPickMemos(); !memos.empty()) {
        auto found = memos.find(this);
        if (found != memos.end()) memo = &found->second;
    }
    const uint32_t center[3] = {LightPickBits(m_vWorldCenter.x), LightPickBits(m_vWorldCenter.y),
                                LightPickBits(m_vWorldCenter.z)};
    const uint32_t radiusBits = LightPickBits(m_fBoundingRadius);
    // The cheap tests come first: the same radius, centre and number of lights. Only then is each
    // light compared with what was stored for it.
    if (memo && memo->valid && memo->radius == radiusBits && std::memcmp(memo->center, center, sizeof center) == 0 &&
        memo->inputs.size() == size_t(lights.Count())) {
        bool same = true;
        size_t i = 0;
        for (KLight* light : lights) {
            const SLightPickInput& in = memo->inputs[i++];
            // The address is compared before the light is read. The order of the list counts as
            // well, since it decides ties and the order of short picks.
            if (in.light != light) {
                same = false;
                break;
            }
            if (!light) continue;
            if (in.sun != light->IsSunLight() || in.range != LightPickBits(light->m_fRange) ||
                in.pos[0] != LightPickBits(light->m_Pos.x) || in.pos[1] != LightPickBits(light->m_Pos.y) ||
                in.pos[2] != LightPickBits(light->m_Pos.z)) {
                same = false;
                break;
            }
        }
        if (same) {
            // The sort distance sits on the light itself, which other actors' picks write too, so
            // reusing a pick has to write it again just as a full pick would.
            for (const SLightPickInput& in : memo->inputs)
                if (in.light && in.inReach) in.light->m_nSortDistance = in.distance;
            SetPickedLights(m_vecpLight, memo->chosen, memo->kept);
            m_bLightDirty = 0;
            return;
        }
    }
    const int64_t radius = ActorSaturatingTrunc(m_fBoundingRadius);
    // Two candidates are built side by side, because the number of lights in reach is known only
    // at the end: the first eight in list order, and the nearest eight sorted by distance.
    KLight* inOrder[kActorMaxLights];
    KLight* nearest[kActorMaxLights];
    int32_t nearestDistance[kActorMaxLights];
    size_t inReach = 0;
    size_t kept = 0;
    if (memo) {
        // Cleared before the inputs are rewritten, so that a pick that breaks off half way is
        // never reused.
        memo->valid = false;
        memo->inputs.clear();
    }
    for (KLight* light : lights) {
        SLightPickInput* in = nullptr;
        if (memo) {
            // Every entry of the list is recorded, also null ones and those out of reach, so that
            // the stored index matches the list index on the next call. The pointer into the
            // vector is good only until the next push_back.
            memo->inputs.push_back(SLightPickInput{light, {}, 0, false, false, 0});
            in = &memo->inputs.back();
        }
        if (!light) continue;
        if (in) {
            in->pos[0] = LightPickBits(light->m_Pos.x);
            in->pos[1] = LightPickBits(light->m_Pos.y);
            in->pos[2] = LightPickBits(light->m_Pos.z);
            in->range = LightPickBits(light->m_fRange);
            in->sun = light->IsSunLight();
        }
        // A sun light keeps distance 0 and skips the range test, so it is in reach everywhere and
        // gets ahead of lights farther off when more than eight compete.
        int32_t d = 0;
        if (!light->IsSunLight()) {
            // Summed in 64 bits, as two values held at the int32 limit would overflow. A range of
            // 300.7 and a radius of 50.2 give 350, so the limit is 122500, and a light at exactly
            // that squared distance is out.
            const int64_t reach = int64_t(ActorSaturatingTrunc(light->m_fRange)) + radius;
            const int32_t limit = ActorSaturatingTrunc(float(reach) * float(reach));
            d = ComputeDistanceSquared(light->m_Pos);
            if (d >= limit) continue;
        }
        light->m_nSortDistance = d;
        if (in) {
            in->inReach = true;
            in->distance = d;
        }
        // The count goes on past eight although storing stops there: it later decides which of the
        // two lists is used.
        if (inReach < kActorMaxLights) inOrder[inReach] = light;
        ++inReach;
        // A light exactly as far as the farthest kept one is dropped, which gives ties to the
        // light that came first.
        if (kept == kActorMaxLights && d >= nearestDistance[kept - 1]) continue;
        // While there is room a new slot is opened at the end; once full, the last slot is reused
        // and the farthest light falls out.
        size_t at = kept < kActorMaxLights ? kept++ : kept - 1;
        // Shifts farther lights up by one: with 10 and 30 kept, a 20 moves the 30 to slot 2 and
        // lands in slot 1. The strict comparison puts an equal distance behind the earlier light.
        for (; at > 0 && nearestDistance[at - 1] > d; --at) {
            nearest[at] = nearest[at - 1];
            nearestDistance[at] = nearestDistance[at - 1];
        }
        nearest[at] = light;
        nearestDistance[at] = d;
    }
    // With nine lights in reach the sorted eight are taken; with eight or fewer all are taken in
    // list order. In both cases kept is the number of filled slots.
    KLight* const* chosen = inReach > kActorMaxLights ? nearest : inOrder;
    SetPickedLights(m_vecpLight, chosen, kept);
    m_bLightDirty = 0;
    if (memo) {
        std::memcpy(memo->center, center, sizeof center);
        memo->radius = radiusBits;
        for (size_t i = 0; i < kept; ++i) memo->chosen[i] = chosen[i];
        memo->kept = kept;
        // Set last, once centre, radius, inputs and chosen lights all belong to the same pick.
        memo->valid = true;
    }
    K_GUARD_END(u"KActor::UpdateLight")
}

// ---- ground and drawing ----------------------------------------------------------------

void KActor::FallingDown(float height) {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    KVector3 p = m_Pos;
    if (!m_pLevel) {
        log->LogMessage(LOG_WARNING, kLogCategory, u"KActor::FallingDown %s: Error!! Not Level\n", m_ActorName);
        return;
    }
    if (!m_pLevel->GetCollisionMapZValue(p)) {
        log->LogMessage(LOG_WARNING, kLogCategory, u"KActor::FallingDown %s: Error!! FallingDown out of range\n",
                        m_ActorName);
        return;
    }
    // The search for a landing place starts 20 units above the looked-up point.
    p.z += 20.0f;
    KVector3 landing;
    float distance = 0.0f;
    // The move goes through the level and not through SetPosition, which would not refile the
    // actor. When no landing place is found the actor stays where it is.
    if (m_pLevel->m_Octree.GetPawnNewPosition(this, p, landing, distance, height, 0))
        m_pLevel->MoveKActorPos(this, landing);
    K_GUARD_END(u"KActor::FallingDown")
}

void KActor::DrawBoundingBox(KViewport* viewport) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    KVector3 c[8];
    m_OBB.GetCorners(c);
    // Pairs of corner indices: four edges around one face, four around the opposite one and four
    // joining them, so 12 edges give 24 points for the line list.
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    KVector<KVector3> lines;
    for (const auto& edge : kEdges) {
        lines.PushBack(c[edge[0]]);
        lines.PushBack(c[edge[1]]);
    }
    const KMatrix identity;
    // The corners are already in world coordinates; any other world transform would move the lines
    // a second time.
    renderer->SetTransform(kActorWorldTransform, &identity);
    const KColor boxColor = ColorOf(0x5050FFFFu);
    renderer->Draw3DLine(&boxColor, lines, kActorLineList);
    const KVector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // Three circles in the planes xy, xz and zy outline a sphere around the world centre.
    auto rings = [&](uint32_t color, float radius) {
        const KColor k = ColorOf(color);
        renderer->Draw3DCircle(&k, m_vWorldCenter, radius, x, y, 32);
        renderer->Draw3DCircle(&k, m_vWorldCenter, radius, x, z, 32);
        renderer->Draw3DCircle(&k, m_vWorldCenter, radius, z, y, 32);
    };
    rings(0xA0A0FFFFu, m_fBoundingRadius);
    // The view distance is drawn from the surface of the bounding sphere: a distance of 100 and a
    // radius of 30 put the rings at 130 and 180. They are drawn even when the distance limit is
    // off, then in the other pair of colours.
    const float view = m_fVisableDist + m_fBoundingRadius;
    rings(m_bEnableVisableDist ? 0xA0FFA0FFu : 0xFFA0A0FFu, view);
    rings(m_bEnableVisableDist ? 0x64C864FFu : 0xC86464FFu, view + 50.0f);
    // The identity set above must not leak into later draws, so the viewport's world matrix is put
    // in place, or the identity when there is no viewport.
    renderer->SetTransform(kActorWorldTransform, viewport ? &viewport->m_matWorld : &identity);
    K_GUARD_END(u"KActor::DrawBoundingBox")
}
