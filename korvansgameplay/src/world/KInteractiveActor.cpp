/*
 * Represents an interactive world object as two actors: this one holds the position, gather state
 * and triggers, and an inner actor supplies the visible body. InitProperties chooses the body from
 * the record's resource kind and then adds an optional trigger. Ticking, drawing, resource calls
 * and hit tests are forwarded to the body. S2CGather and S2CUpdateInfo bring in new state, which
 * decides whether the object can be picked, whether area triggers collide and which motion a
 * skeletal body plays. Destroy takes the object off the map, ends a gathering in progress and
 * releases the bridge bindings before the base class finishes.
 */
#include "world/KInteractiveActor.h"

#include "actors/KSkeletalMeshSection.h"

#include <cmath>

#include "actors/KMeshActor.h"
#include "actors/KMobileStaticMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KTriggerActor.h"
#include "bridge/GameClientBridge.h"
#include "character/CharacterMotionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/GamePlaySettings.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "base/KPlayerFace.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "world/UpdateInfoMessages.h"

IMPLEMENT_KRUNTIME_CLASS(KInteractiveActor, KActor, 0)

namespace {

constexpr int kInteractiveLogCategory = 13;
// Gather and update payloads: the object id, then bytes 8 to 15.

// The bridge an actor is registered with: the one dispatching, else the
// engine's.
GameClientBridge* InteractiveBridge() {
    if (GameClientBridge* bridge = GameClientBridge::Dispatching()) return bridge;
    SGamePlaySettings* engine = GamePlaySettings();
    return engine ? engine->GetGameBridge() : nullptr;
}

// Lists the kinds that have a body to draw; InitProperties gives only these a view distance.
bool VisibleVisualKind(uint8_t kind) {
    return kind == KInteractiveActor::kVisualSkeletal || kind == KInteractiveActor::kVisualStaticMesh ||
           kind == KInteractiveActor::kVisualEmitter || kind == KInteractiveActor::kVisualMobileMesh;
}

}  // namespace

void KInteractiveActor::class_PropertiesSetup() {}

// An actor without a record counts as kVisualNone, so callers can branch on the kind without
// testing the record first.
uint8_t KInteractiveActor::GetVisualKind() const {
    return m_pInterActiveNPCData ? m_pInterActiveNPCData->m_byResourceKind : kVisualNone;
}

// True when at least one bit of the mask is set, not necessarily all: a mask of 6 matches a flag
// value of 4. Without a record the answer is false.
bool KInteractiveActor::TestRecordFlag(uint16_t mask) const {
    return m_pInterActiveNPCData && (m_pInterActiveNPCData->m_wFunctionFlag & mask) != 0;
}

bool KInteractiveActor::CheckGround() {
    K_GUARD_BEGIN
    if (!m_pLevel) return true;
    // The lookup works on a copy, so m_Pos stays as placed whatever the lookup writes to its
    // argument.
    KVector3 probe = m_Pos;
    if (m_pLevel->GetCollisionMapZValue(probe)) return true;
    // The server placed the actor where the map has no ground: it stays
    // where it stands rather than ending the client.
    CLogManager::Instance()->LogMessage(LOG_ERROR, kInteractiveLogCategory,
                                        u"KInteractiveActor %s: Error!! FallingDown out of range\n", m_ActorName);
    return false;
    K_GUARD_END(u"KInteractiveActor::CheckGround")
}

// Builds the body for the record's kind after the base set-up. The creation results are not
// checked, so an actor whose body could not be made carries on without one, and the forwarding
// methods below allow for a null inner actor.
void KInteractiveActor::InitProperties() {
    K_GUARD_BEGIN
    KActor::InitProperties();
    const uint8_t kind = GetVisualKind();
    switch (kind) {
    case kVisualSkeletal: CreateSkeletalMesh(); break;
    case kVisualStaticMesh: CreateStaticMesh(); break;
    case kVisualEmitter: CreateEmitterActor(); break;
    case kVisualMobileMesh: CreateMobileStaticMesh(); break;
    // With no body to make, the actor itself still needs its position, collision box and matrix.
    default:
        CheckGround();
        SetPosition(m_Pos);
        SetupCollectionData();
        ComputeCurrentWorldMatrix();
        break;
    }
    if (VisibleVisualKind(kind)) {
        m_bEnableVisableDist = 1;
        m_fVisableDist = 800.0f;
    }
    // Triggers do not depend on the visual kind, so an object without a body can have one too.
    CreateTrigger();
    K_GUARD_END(u"KInteractiveActor::InitProperties")
}

// Spawns the trigger that the record's m_byX2 selects: 1 for an area, 2 for a timer, 3 for a
// tutorial area, and none for other values. The trigger is then pointed back at this actor as its
// target.
void KInteractiveActor::CreateTrigger() {
    K_GUARD_BEGIN
    if (!m_pInterActiveNPCData || !m_pLevel) return;
    const char16_t* className = nullptr;
    switch (m_pInterActiveNPCData->m_byX2) {
    case 1: className = u"KAreaTriggerActor"; break;
    case 2: className = u"KTimerTriggerActor"; break;
    case 3: className = u"KTutorialAreaTriggerActor"; break;
    default: return;
    }
    // The class is looked up by name, so a name that is not registered gives null and the actor
    // simply goes without a trigger.
    KRuntimeClass* triggerClass = KRuntimeClass::FindKRuntimeClass(className);
    KActor* spawned = triggerClass ? m_pLevel->SpawnKActor(triggerClass, m_Pos, m_Rot, 1, 1, 0) : nullptr;
    auto* trigger = spawned && spawned->IsKindOf(KRUNTIME_CLASS(KTriggerActor)) ? static_cast<KTriggerActor*>(spawned)
                                                                                   : nullptr;
    if (!trigger) return;
    const uint16_t* w = m_pInterActiveNPCData->m_wW;
    if (auto* area = dynamic_cast<KAreaTriggerActor*>(trigger)) {
        // The record's order differs from the vector's: values 10, 20, 30 in w[0] to w[2] give a
        // size of (20, 30, 10). The size is in place before SetupProperties runs.
        area->m_vSize = KVector3{float(w[1]), float(w[2]), float(w[0])};
        area->SetupProperties();
    } else if (auto* timer = dynamic_cast<KTimerTriggerActor*>(trigger)) {
        timer->m_byTimerType = KTimerTriggerActor::eCountDown;
        timer->m_duCountDownTime = double(m_pInterActiveNPCData->m_wX3);
        timer->Enable(1);  // a count-down of 0 stays stopped
    }
    // The link carries both the actor's name and its pointer. If the link object cannot be
    // created, the trigger is still kept, but without a target.
    auto* data = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
    if (data) {
        data->m_strActorName = m_ActorName;
        data->m_pTargetActor = this;
        trigger->m_vecpTriggerActorData.PushBack(data);
    }
    // The same trigger is held twice: Destroy destroys it through the pointer, while Tick and
    // ApplyGatherState reach it through the list.
    m_pTriggerActor = trigger;
    m_vecTrigger.PushBack(trigger);
    K_GUARD_END(u"KInteractiveActor::CreateTrigger")
}

void KInteractiveActor::SetupCollectionData() { K_GUARD_BEGIN ApplyCollectionBox(this);  K_GUARD_END(u"KInteractiveActor::SetupCollectionData") }

// Turns the record's whole numbers into a collision box, for this actor or for its body. With w =
// {40, 60, 100, 30} the sizes are 60/20 = 3, 40/20 = 2 and 100/20 = 5, and the last argument is
// 30/10 + 40/20 = 5. The values become floats before the division, so 50/20 stays 2.5.
void KInteractiveActor::ApplyCollectionBox(KActor* actor) const {
    K_GUARD_BEGIN
    if (!m_pInterActiveNPCData || !actor) return;
    const uint16_t* w = m_pInterActiveNPCData->m_wW;
    actor->SetupCollectionData(float(w[1]) / 20.0f, float(w[0]) / 20.0f, float(w[2]) / 20.0f, 0.0f, 0.0f,
                               float(w[3]) / 10.0f + float(w[0]) / 20.0f);
    K_GUARD_END(u"KInteractiveActor::ApplyCollectionBox")
}

// Serves both the plain and the mobile mesh, choosing the class by visual kind. It returns -1 only
// when the object cannot be created, and m_pInnerActor is then null because the earlier body has
// already been dropped.
int KInteractiveActor::CreateStaticMesh() {
    K_GUARD_BEGIN
    if (m_pInnerActor && !m_pInnerActor->IsDestroyed()) m_pInnerActor->Destroy();
    m_pInnerActor = nullptr;
    KRuntimeClass* meshClass =
        GetVisualKind() == kVisualMobileMesh ? KRUNTIME_CLASS(KMobileStaticMesh) : KRUNTIME_CLASS(KStaticMeshActor);
    auto* mesh = static_cast<KStaticMeshActor*>(KObject::CreateObject(meshClass));
    if (!mesh) return -1;
    mesh->SetupProperties();
    KVector3 start = m_Pos;
    KVector3 place = m_Pos;
    if (m_pLevel) {
        // The search starts 20 units above the height found, or at the actor's own position when
        // the map has none there.
        if (m_pLevel->GetCollisionMapZValue(start)) start.z += 20.0f;
        float distance = 0.0f;
        // When the octree search finds no place, the mesh goes to the start point instead of
        // whatever the search left in place.
        if (!m_pLevel->m_Octree.GetPawnNewPosition(mesh, start, place, distance, 1000.0f, 0)) place = start;
    }
    mesh->SetPosition(place);
    mesh->SetRotation(m_Rot);
    if (m_pInterActiveNPCData) {
        mesh->m_strMeshResProp = m_pInterActiveNPCData->m_strMeshName;
        mesh->SetMeshData(m_pInterActiveNPCData->m_strMeshName, 1);
        mesh->BuildMaterialData();
    }
    // Stored only once placed and given its mesh, so other methods do not meet a half-built body.
    m_pInnerActor = mesh;
    return 0;
    K_GUARD_END(u"KInteractiveActor::CreateStaticMesh")
}

// No argument is needed, because CreateStaticMesh reads the visual kind and picks the mobile class
// itself.
int KInteractiveActor::CreateMobileStaticMesh() { K_GUARD_BEGIN return CreateStaticMesh();  K_GUARD_END(u"KInteractiveActor::CreateMobileStaticMesh") }

// Spawns the record's effect as the body. Each exit returns 0: a missing record, name, manager or
// emitter leaves the actor without a body and is not reported as a failure.
int KInteractiveActor::CreateEmitterActor() {
    K_GUARD_BEGIN
    CheckGround();
    if (!m_pInterActiveNPCData) return 0;
    const KBasicString& name = m_pInterActiveNPCData->m_strMeshName;
    // Both an empty name and the literal NONE mean that there is no effect to spawn.
    if (name.IsEmpty() || name == KBasicString(u"NONE") || !CEmitterManager::Exists()) return 0;
    KEmitterActor* emitter =
        CEmitterManager::Instance()->SpawnEmitterActorbyPackageName(m_Pos, name, this, false, false, 0, 0, 0);
    if (!emitter) return 0;
    const uint16_t* w = m_pInterActiveNPCData->m_wW;
    emitter->SetRotation(m_Rot);
    emitter->SetupCollectionData(float(w[1]) / 20.0f, float(w[0]) / 20.0f);
    emitter->ComputeCurrentWorldMatrix();
    SetPosition(m_Pos);
    SetupCollectionData();
    ComputeCurrentWorldMatrix();
    m_pInnerActor = emitter;
    return 0;
    K_GUARD_END(u"KInteractiveActor::CreateEmitterActor")
}

void KInteractiveActor::CopySkeletalTemplate(KSkeletalMeshActor* skeletal, KSkeletalMeshActor* model) {
    K_GUARD_BEGIN
    if (!skeletal || !model || skeletal == model) return;
    // The inner actor's own (empty) sections and animation property go; it
    // then holds its own list of the template's sections and the template's
    // animation property, which stay the template's: the actor keeps them at
    // its release and destruction.
    for (KSkeletalMeshSection* section : skeletal->m_vecpMeshSection)
        if (section && !section->IsDestroyed()) section->Destroy();
    skeletal->m_bKeepResource = 0;
    skeletal->m_vecpMeshSection = model->m_vecpMeshSection;
    skeletal->m_vecSectionEffect = model->m_vecSectionEffect;
    // The property is destroyed only when it is the actor's own; one already shared with the
    // template has to survive.
    if (skeletal->m_pAnimResName && skeletal->m_pAnimResName != model->m_pAnimResName &&
        !skeletal->m_pAnimResName->IsDestroyed())
        skeletal->m_pAnimResName->Destroy();
    skeletal->m_pAnimResName = model->m_pAnimResName;
    skeletal->m_strDefaultMotion = model->m_strDefaultMotion;
    // Set last, when the sections and the animation property held are the template's and no longer
    // the actor's own.
    skeletal->m_bKeepResource = 1;
    K_GUARD_END(u"KInteractiveActor::CopySkeletalTemplate")
}

// Makes a skeletal body from the record's shared template. Without a template it returns 0 and
// there is no body; -1 means the object could not be created.
int KInteractiveActor::CreateSkeletalMesh() {
    K_GUARD_BEGIN
    if (!m_pInterActiveNPCData || !m_pInterActiveNPCData->m_pResourceTemplate) return 0;
    auto* skeletal = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    if (!skeletal) return -1;
    skeletal->SetupProperties();
    skeletal->InitProperties();
    // This follows the body's own SetupProperties and InitProperties, because the copy replaces
    // the sections and the animation property it holds by then.
    CopySkeletalTemplate(skeletal, m_pInterActiveNPCData->m_pResourceTemplate);
    m_pInnerActor = skeletal;
    CheckGround();
    SetPosition(m_Pos);
    skeletal->SetPosition(m_Pos);
    skeletal->SetRotation(m_Rot);
    ApplyCollectionBox(skeletal);  // the body's hit box is the actor's
    // A scale of 0 or less is ignored, and 1 needs no work; 1.5 enlarges the body evenly on all
    // three axes. The matrix is computed afterwards so that it includes the scale.
    if (m_pInterActiveNPCData->m_fX1 != 1.0f && m_pInterActiveNPCData->m_fX1 > 0.0f) {
        const float s = m_pInterActiveNPCData->m_fX1;
        skeletal->SetScale(KVector3{s, s, s});
    }
    skeletal->ComputeCurrentWorldMatrix();
    SetupCollectionData();
    ComputeCurrentWorldMatrix();
    // The motion table is shared by SetMotion and S2CUpdateInfo, and both do nothing with motions
    // while it is null.
    if (CCharacterMotionManager::Exists()) m_pMotionAttr = CCharacterMotionManager::Instance()->GetCharacterTypeMotion(0);
    // The body was created directly rather than spawned by the level, so its level is filled in by
    // hand.
    skeletal->m_pLevel = m_pLevel;
    return 0;
    K_GUARD_END(u"KInteractiveActor::CreateSkeletalMesh")
}

void KInteractiveActor::Tick(double dt) {
    K_GUARD_BEGIN
    if (m_pInnerActor && !m_pInnerActor->IsDestroyed()) {
        m_pInnerActor->Tick(dt);
        if (m_bDrawBoundingBox) m_pInnerActor->m_bDrawBoundingBox = 1;
    }
    for (int32_t i = 0; i < m_vecTrigger.Count(); ++i)
        if (m_vecTrigger[i] && !m_vecTrigger[i]->IsDestroyed()) m_vecTrigger[i]->Tick(dt);
    K_GUARD_END(u"KInteractiveActor::Tick")
}

// Passes 1 and 3 queue this actor, not its body, so the scene's later call comes back through here
// and pass 2 is turned into pass 0. The -1 tells the caller that nothing was drawn yet.
int KInteractiveActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    if (!m_pInnerActor || m_pInnerActor->IsDestroyed()) return 0;
    if (pass == 1 || pass == 3) {
        // Drawn in the scene's alpha pass (pass 2, drawn as pass 0).
        if (m_pLevel && m_pLevel->m_pSceneMap) m_pLevel->m_pSceneMap->ProcessAlphaActor(this);
        return -1;
    }
    return m_pInnerActor->Render(viewport, lights, pass == 2 ? 0 : pass);
    K_GUARD_END(u"KInteractiveActor::Render")
}

int KInteractiveActor::PostRender(KViewport* viewport, void* lights) {
    K_GUARD_BEGIN
    return m_pInnerActor && !m_pInnerActor->IsDestroyed() ? m_pInnerActor->PostRender(viewport, lights) : 0;
    K_GUARD_END(u"KInteractiveActor::PostRender")
}

void KInteractiveActor::ReleaseResource() {
    K_GUARD_BEGIN
    if (m_pInnerActor) m_pInnerActor->ReleaseResource();
    K_GUARD_END(u"KInteractiveActor::ReleaseResource")
}

void KInteractiveActor::QueryResource() {
    K_GUARD_BEGIN
    if (m_pInnerActor) m_pInnerActor->QueryResource();
    K_GUARD_END(u"KInteractiveActor::QueryResource")
}

// With no body there is nothing to wait for, so the resources count as present.
int KInteractiveActor::PossessResource() { K_GUARD_BEGIN return m_pInnerActor ? m_pInnerActor->PossessResource() : 1;  K_GUARD_END(u"KInteractiveActor::PossessResource") }

// A gather state of 0 makes the object impossible to pick. In that case, and without a body, the
// out arguments are left untouched.
int KInteractiveActor::CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance,
                                      KVector3& outPoint, float maxDistance, int32_t mode, KVector3& outNormal) {
    K_GUARD_BEGIN
    if (GetVisualKind() == kVisualNone || m_nGatherState == 0 || !m_pInnerActor) return 0;
    return m_pInnerActor->CheckIntersect(origin, direction, outDistance, outPoint, maxDistance, mode, outNormal);
    K_GUARD_END(u"KInteractiveActor::CheckIntersect")
}

// Undoes the set-up in order, with the base class last. A second call returns at once, and the
// record is still needed here for the visual kind and the bound name.
void KInteractiveActor::Destroy() {
    K_GUARD_BEGIN
    if (IsDestroyed()) return;
    // Its marks leave the minimap and the zone map.
    if (CMapManager::Exists()) CMapManager::Instance()->UpdateMap_DelInteractiveActor(this);
    const uint8_t kind = GetVisualKind();
    if (m_pInnerActor && kind != kVisualNone) {
        // An emitter is ended through DestroyEmitter, while other bodies use the ordinary Destroy.
        // The conditional yields null for other kinds, which sends them to the second branch.
        if (auto* emitter = kind == kVisualEmitter ? dynamic_cast<KEmitterActor*>(m_pInnerActor) : nullptr) {
            if (!emitter->IsDestroyed()) emitter->DestroyEmitter(true);
        } else if (!m_pInnerActor->IsDestroyed()) {
            m_pInnerActor->Destroy();
        }
        m_pInnerActor = nullptr;
    }
    // A main player gathering from it stands again.
    if (const KPlayerFace main = KPlayerFace::MainPlayer()) {
        // The id is tested for being non-negative before the cast, since -1 would become a huge
        // unsigned number. Clearing the gather id afterwards ends the player's link to this
        // object.
        if (main.GetPlayerController() && m_nObjectID >= 0 && main.GetGatherActorID() == uint64_t(m_nObjectID)) {
            main.SetCurrentState(2, 1, 0.0f);
            main.SetGatherActorID(0);
        }
    }
    if (GameClientBridge* bridge = InteractiveBridge()) {
        if (m_pInterActiveNPCData) {
            KActor* named = nullptr;
            // The name is released only while it still leads to this actor, so a binding that
            // another actor has since taken over stays in place. The id below follows the same
            // rule.
            if (bridge->FindKActor(m_pInterActiveNPCData->m_strName, &named) == 1 && named == this)
                bridge->UnBind(m_pInterActiveNPCData->m_strName);
        }
        if (m_nObjectID >= 0) {
            KActor* bound = nullptr;
            // The bridge takes the 64-bit id as two halves, low first: 0x100000002 is passed as 2
            // and 1.
            const uint64_t id = uint64_t(m_nObjectID);
            if (bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &bound) == 1 && bound == this)
                bridge->UnBind(uint32_t(id), uint32_t(id >> 32));
        }
    }
    if (m_pTriggerActor && !m_pTriggerActor->IsDestroyed()) m_pTriggerActor->Destroy();
    m_pTriggerActor = nullptr;
    // The list held the trigger just destroyed, so it is emptied without destroying anything
    // again.
    m_vecTrigger.Resize(0);
    KActor::Destroy();
    K_GUARD_END(u"KInteractiveActor::Destroy")
}

// Area triggers collide only in state 1, while CheckIntersect accepts any state but 0. A state of
// 2 therefore leaves the object pickable with its area triggers switched off.
void KInteractiveActor::ApplyGatherState(uint8_t state) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecTrigger.Count(); ++i) {
        KTriggerActor* trigger = m_vecTrigger[i];
        if (trigger && trigger->GetTriggerType() == KTriggerActor::eAreaTrigger) trigger->m_bCollision = state == 1;
    }
    m_nGatherState = state;
    K_GUARD_END(u"KInteractiveActor::ApplyGatherState")
}

// Finds the text number listed for a result code. The first match wins, and 0 stands for no record
// or no entry.
uint32_t KInteractiveActor::GetGatherResultText(uint8_t code) const {
    K_GUARD_BEGIN
    if (!m_pInterActiveNPCData) return 0;
    const KVector<SUserFuncFlagInfo>& texts = m_pInterActiveNPCData->vecUserFuncFlagInfo;
    for (int32_t i = 0; i < texts.Count(); ++i)
        if (texts[i].byFlagID == code) return texts[i].wValue;
    return 0;
    K_GUARD_END(u"KInteractiveActor::GetGatherResultText")
}

// Action 2 plays a motion, which only a skeletal body can do, and action 3 changes the gather
// state. Other actions are ignored, and the result is 0 in every case.
int KInteractiveActor::S2CGather(const SInteractiveStateRecord& gather) {
    K_GUARD_BEGIN
    switch (gather.byAction) {
    case 2:
        if (GetVisualKind() == kVisualSkeletal) SetMotion(gather.byMotion);
        break;
    case 3: ApplyGatherState(gather.byGatherState); break;
    default: break;
    }
    return 0;
    K_GUARD_END(u"KInteractiveActor::S2CGather")
}

// Applies the gather state for every visual kind. A skeletal body gets only a new default motion
// here; unlike SetMotion, no one-off motion is started.
int KInteractiveActor::S2CUpdateInfo(const SInteractiveStateRecord& state) {
    K_GUARD_BEGIN
    ApplyGatherState(state.byGatherState);
    if (GetVisualKind() == kVisualSkeletal && m_pMotionAttr) {
        auto* skeletal = dynamic_cast<KSkeletalMeshActor*>(m_pInnerActor);
        SCHARACTER_MOTION* motion = m_pMotionAttr->GetMotionAttr(state.byMotion, 0);
        if (skeletal && motion) skeletal->SetDefaultMotion(motion->strSecondName, 0.0);
    }
    return 0;
    K_GUARD_END(u"KInteractiveActor::S2CUpdateInfo")
}

// Starts the motion's own animation and then sets its second name as the default motion. Nothing
// changes without a motion table or a skeletal body.
void KInteractiveActor::SetMotion(int32_t index) {
    K_GUARD_BEGIN
    if (!m_pMotionAttr) return;
    SCHARACTER_MOTION* motion = m_pMotionAttr->GetMotionAttr(index, 0);
    auto* skeletal = dynamic_cast<KSkeletalMeshActor*>(m_pInnerActor);
    if (!motion || !skeletal) return;  // an index the table lacks
    skeletal->SetPlayMotion(index, motion->strAnimName, 0.0, 1, 0.1f);
    skeletal->SetDefaultMotion(motion->strSecondName, 0.0);
    K_GUARD_END(u"KInteractiveActor::SetMotion")
}

// Accepts two kinds of value, 10 for the fight id and 15 for the camp mask. Another type is logged
// and answered with -1, leaving the actor unchanged.
int KInteractiveActor::UpdatePawnInfo(const SUpdatePawnInfoRecord& info) {
    K_GUARD_BEGIN
    const uint8_t type = info.byType;
    const int32_t value = info.nValue;
    switch (type) {
    case 10: SetFightID(value); return 0;
    case 15: SetCampMask(value); return 0;
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, kInteractiveLogCategory, u"byGamePlay_ConstType = %d\n",
                                            int32_t(type));
        return -1;
    }
    K_GUARD_END(u"KInteractiveActor::UpdatePawnInfo")
}
