// Transformations of pawns (the requests of skill states, ordered by
// priority; the smallest number is shown), the model switches and their
// restores, the collision box of a size record, and turning toward a point
// (docs/pawns.md, "Transformations").
#include "pawn/KPawnBase.h"

#include <cmath>

#include "actors/KMeshActor.h"
#include "base/EquipWindowHooks.h"
#include <cstring>
#include "character/CharacterTables.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "resources/ResourceManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerEquipState.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "ui/KOrvansWindowManager.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"

namespace {

constexpr int32_t kTurnLogCategory = 13;
constexpr uint16_t kEquipmentPriority = 15;

STurnData* TurnOf(const SStateData* state) {
    if (!state || !CTurnManager::Exists()) return nullptr;
    STurnData* turn = nullptr;
    return CTurnManager::Instance()->GetTurnData(state->wTurnID, turn, -1, -1) == 0 ? turn : nullptr;
}

uint16_t PriorityOf(const SStateData* state) {
    const STurnData* turn = TurnOf(state);
    return turn ? turn->wTurnKind : 0xFFFF;
}

// From the end, the slot behind the first entry whose priority is not
// below p; 0 when there is none.
int32_t SlotBehind(const KVector<SStateData*>& list, uint16_t p) {
    for (int32_t i = list.Count() - 1; i >= 0; --i)
        if (PriorityOf(list[i]) >= p) return i + 1;
    return 0;
}

}  // namespace

int KPawnBase::IsTurnModel() const { return m_pNowTurnAttr && m_pNowTurnAttr->byTurnType != 3 ? 1 : 0; }

int KPawnBase::IsTurnWithoutHeadAnchor() const {
    K_GUARD_BEGIN
    return IsTurnModel() && m_pNowTurnAttr->byCol8 == STurnData::kNoHeadAnchor ? 1 : 0;
    K_GUARD_END(u"KPawnBase::IsTurnWithoutHeadAnchor")
}

int32_t KPawnBase::GetTurnEquipGroupByState(SStateData* state) {
    K_GUARD_BEGIN
    if (!state) return 0;
    const STurnData* turn = TurnOf(state);
    if (!turn) {
        CharacterTables::ShowDebugText(u"(DEBUG)KPawnBase::GetTurnEquipGroupByState() NotFound");
        return 0;
    }
    return int32_t(turn->byItemGroup) + 1;
    K_GUARD_END(u"KPawnBase::GetTurnEquipGroupByState")
}

void KPawnBase::SetNowTurnAttr(SStateData* state) {
    K_GUARD_BEGIN
    m_pNowTurnAttr = nullptr;
    m_pNowTurnAttr = TurnOf(state);
    // A state whose turn id the table lacks leaves no transformation: the
    // pawn shows its own look and the id is logged.
    if (state && !m_pNowTurnAttr)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTurnLogCategory,
                                            u"KPawnBase::SetNowTurnAttr() unknown turn %d ignored\n",
                                            int32_t(state->wTurnID));
    K_GUARD_END(u"KPawnBase::SetNowTurnAttr")
}

namespace {
void ApplyByKind(KPawnBase& pawn) {
    if (!pawn.m_pNowTurnAttr) return;
    switch (pawn.m_pNowTurnAttr->byTurnType) {
    case 1: pawn.TurnSkelModel(); break;
    case 2: pawn.TurnMeshModel(); break;
    case 3: pawn.TurnEquipment(); break;
    default: break;
    }
}
void RestoreByKind(KPawnBase& pawn) {
    if (!pawn.m_pNowTurnAttr) return;
    switch (pawn.m_pNowTurnAttr->byTurnType) {
    case 1: pawn.TurnRestoreSkelModel(); break;
    case 2: pawn.TurnRestoreMeshModel(); break;
    default: break;
    }
}
// The dolls and the equipment windows show the pawn's look again.
void RefreshDolls(KPawnBase& pawn) {
    if (KOrvansWindowManager::Exists())
        KOrvansWindowManager::Instance()->UpdatePlayerDollUI(dynamic_cast<KPlayerBase*>(&pawn));
}
void RefreshEquipment(KPawnBase& pawn) {
    if (KOrvansWindowManager::Exists())
        KOrvansWindowManager::Instance()->UpdateEquipmentUI(dynamic_cast<KPlayerBase*>(&pawn));
}
}  // namespace

void KPawnBase::PlayerDefenseEmitterProcess() {
    K_GUARD_BEGIN
    auto* player = GetActorKind() == kPlayerActorKind ? dynamic_cast<KPlayerBase*>(this) : nullptr;
    if (!player) return;
    // The armour's glow belongs to the pawn's own figure: it goes while a
    // model stands in for it and comes back with the figure.
    if (IsTurnModel())
        player->ClearDefenseItemEmitter();
    else
        player->ReSpawnAllDefenseItemEmitter();
    K_GUARD_END(u"KPawnBase::PlayerDefenseEmitterProcess")
}

int KPawnBase::TurnRequest(SStateData* state, int32_t end) {
    K_GUARD_BEGIN
    if (!GetController()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTurnLogCategory,
                                            u"KPawnBase::TurnRequest() no controller, turn %d ignored\n",
                                            state ? int32_t(state->wTurnID) : -1);
        return 0;
    }
    if (!state || !TurnOf(state)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTurnLogCategory,
                                            u"KPawnBase::TurnRequest() unknown turn %d ignored\n",
                                            state ? int32_t(state->wTurnID) : -1);
        return 0;
    }
    TurnProcess(state, end);
    return 0;
    K_GUARD_END(u"KPawnBase::TurnRequest")
}

int KPawnBase::TurnProcess(SStateData* s, int32_t end) {
    K_GUARD_BEGIN
    if (!end) {
        const STurnData* t = TurnOf(s);
        if (!t) return 0;
        const int32_t g = GetTurnEquipGroupByState(m_pAssignTurnState);
        if (m_bAssignTurnChanged && t->wTurnKind == kEquipmentPriority && g != 0) {
            const int32_t slot = SlotBehind(m_vecTurnModel, t->wTurnKind);
            *m_vecTurnModel.InsertAt(slot) = s;
            if (slot > 0) {
                RefreshDolls(*this);
                RefreshEquipment(*this);
            }
            return 0;
        }
        // The main player's first equipment transformation of a group asks
        // the server to assign that group.
        if (t->byItemGroup != 255 && m_bMainPlayer && this == KPlayerBase::s_pMainPlayer &&
            KPlayerBase::s_pMainPlayer->EquipState().m_byAssignTurnState == 2)
            KPlayerBase::s_pMainPlayer->C2SAssignTurnModelReq(uint8_t(t->byItemGroup + 1));
        bool shown = true;  // steps 4 and 6: the glow and both refreshes; else the dolls only
        if (m_vecTurnModel.IsEmpty()) {
            m_vecTurnModel.PushBack(s);
            SetNowTurnAttr(s);
            ApplyByKind(*this);
        } else {
            const uint16_t last = PriorityOf(m_vecTurnModel[m_vecTurnModel.Count() - 1]);
            if (t->wTurnKind <= last) {
                RestoreByKind(*this);
                m_vecTurnModel.PushBack(s);
                SetNowTurnAttr(s);
                ApplyByKind(*this);
            } else {
                const int32_t slot = SlotBehind(m_vecTurnModel, t->wTurnKind);
                *m_vecTurnModel.InsertAt(slot) = s;
                shown = slot == 0;
            }
        }
        if (shown) {
            PlayerDefenseEmitterProcess();
            RefreshDolls(*this);
            RefreshEquipment(*this);
        } else {
            RefreshDolls(*this);
        }
        if (m_bAssignTurnChanged && GetTurnEquipGroupByState(m_pAssignTurnState) == 0) AssignTurnModel(s);
        return 0;
    }
    int32_t at = -1;
    for (int32_t i = m_vecTurnModel.Count() - 1; i >= 0; --i)
        if (m_vecTurnModel[i] == s) {
            at = i;
            break;
        }
    if (at < 0) return -1;
    // The assignment goes with the state that shows it: the shown turn is
    // one of the assignment's race-sex forms (or it names a form of 0) and
    // both carry the same equipment group, or the shown turn is no
    // equipment turn and the state is the assigned one.
    if (m_bAssignTurnChanged && m_pAssignTurnState) {
        const STurnData* assigned = TurnOf(m_pAssignTurnState);
        const STurnData* ending = TurnOf(s);
        const STurnData* shown = m_pNowTurnAttr;
        bool form = false;
        if (assigned && shown)
            for (const auto& pair : assigned->wRaceSexTurnID)
                form = form || shown->wTurnID == pair[0] || shown->wTurnID == pair[1] || pair[0] == 0 || pair[1] == 0;
        const bool sameGroup = assigned && ending && assigned->byItemGroup == ending->byItemGroup;
        if ((form && sameGroup) ||
            (shown && shown->wTurnKind < kEquipmentPriority && m_pAssignTurnState->wStateID == s->wStateID)) {
            m_bAssignTurnChanged = 1;
            m_pAssignTurnState = nullptr;
        }
    }
    if (m_pNowTurnAttr) {
        RestoreByKind(*this);
        if (m_pNowTurnAttr->byTurnType == 3) TurnRestoreEquipment(at);
    }
    const STurnData* own = TurnOf(s);
    if (own && own->byTurnType == 3) TurnRestoreEquipment(at);
    m_vecTurnModel.EraseAt(at);
    if (!m_vecTurnModel.IsEmpty()) {
        SStateData* last = m_vecTurnModel[m_vecTurnModel.Count() - 1];
        const STurnData* r = TurnOf(last);
        if (r && m_bAssignTurnChanged && r->wTurnKind >= kEquipmentPriority) {
            if (m_pAssignTurnState) {
                SetNowTurnAttr(m_pAssignTurnState);
                ApplyByKind(*this);
            }
        } else {
            SetNowTurnAttr(last);
            ApplyByKind(*this);
        }
    } else {
        m_pNowTurnAttr = nullptr;
    }
    PlayerDefenseEmitterProcess();
    RefreshDolls(*this);
    // A player whose transformation ended shows its equipment again: the
    // main player asks the server for that player's hidden pieces.
    auto* player = GetActorKind() == kPlayerActorKind ? dynamic_cast<KPlayerBase*>(this) : nullptr;
    if (player && !player->IsDead() && KPlayerBase::s_pMainPlayer)
        KPlayerBase::s_pMainPlayer->C2SEquipDisabledReq(uint32_t(GetObjectID()), uint32_t(GetObjectID() >> 32));
    RefreshEquipment(*this);
    return 0;
    K_GUARD_END(u"KPawnBase::TurnProcess")
}

void KPawnBase::AssignTurnModel(SStateData* s) {
    K_GUARD_BEGIN
    if (s) {
        const STurnData* t = TurnOf(s);
        if (t && t->wTurnKind == kEquipmentPriority) {
            m_pAssignTurnState = s;
            m_bAssignTurnChanged = 1;
        }
    } else {
        m_pAssignTurnState = nullptr;
        m_bAssignTurnChanged = 1;
    }
    if (!m_vecTurnModel.IsEmpty() && PriorityOf(m_vecTurnModel[m_vecTurnModel.Count() - 1]) >= kEquipmentPriority) {
        RestoreByKind(*this);
        if (s) {
            SetNowTurnAttr(s);
            ApplyByKind(*this);
        }
    }
    if (!m_vecTurnModel.IsEmpty()) {
        PlayerDefenseEmitterProcess();
        if (m_bMainPlayer) RefreshDolls(*this);
    }
    // The main player's bar and role page follow the assignment.
    if (m_bMainPlayer) SEquipWindowHooks::TurnAssignmentChanged();
    K_GUARD_END(u"KPawnBase::AssignTurnModel")
}

bool KPawnBase::AssignTurnModelByIndex(uint8_t index) {
    K_GUARD_BEGIN
    if (index > 3) return false;
    if (index == 0) {
        AssignTurnModel(nullptr);
        return true;
    }
    SStateData* state = nullptr;
    if (FindNowTurnStateAttrByItemGroup(uint8_t(index - 1), state) == 0 && state) AssignTurnModel(state);
    return true;
    K_GUARD_END(u"KPawnBase::AssignTurnModelByIndex")
}

void KPawnBase::ResetTurnProcess() {
    K_GUARD_BEGIN
    if (!m_vecTurnModel.IsEmpty()) {
        SetNowTurnAttr(m_vecTurnModel[m_vecTurnModel.Count() - 1]);
        ApplyByKind(*this);
    } else {
        m_pNowTurnAttr = nullptr;
    }
    PlayerDefenseEmitterProcess();
    K_GUARD_END(u"KPawnBase::ResetTurnProcess")
}

void KPawnBase::GetDefaultBoundingBoxData(uint16_t out[4], int32_t riding, int32_t boxKind) {
    K_GUARD_BEGIN
    (void)riding;
    (void)boxKind;
    out[0] = 20;
    out[1] = 20;
    out[2] = 20;
    out[3] = 0;
    K_GUARD_END(u"KPawnBase::GetDefaultBoundingBoxData")
}

void KPawnBase::SetupCollectionData(const uint16_t box[4]) {
    K_GUARD_BEGIN
    KActor::SetupCollectionData(float(box[1]) / 20.0f, float(box[0]) / 20.0f, float(box[2]) / 20.0f, 0.0f, 0.0f,
                                float(box[3]) / 10.0f + float(box[0]) / 20.0f);
    K_GUARD_END(u"KPawnBase::SetupCollectionData")
}

float KPawnBase::GetUnscaledCollisionTop() const {
    if (m_vScaleSize.z == 0.0f) return 0.0f;
    return (m_OBB.m_vLocalCenter.z + m_OBB.m_vExtent.z) / m_vScaleSize.z;
}

namespace {
void ReplaceCollision(KPawnBase& pawn, const uint16_t box[4]) {
    KLevel* level = dynamic_cast<KLevel*>(pawn.m_pLevel);
    if (level) level->UnRegKActor(&pawn);
    pawn.SetupCollectionData(box);
    if (level) level->RegKActor(&pawn, 1);
    // The main player's camera looks at three tenths of the new height.
    if (pawn.m_bMainPlayer && &pawn == KPlayerBase::s_pMainPlayer && level) {
        if (auto* viewport = dynamic_cast<KViewport*>(level->m_pViewport))
            viewport->SetChasingOffset(KVector3{0.0f, 0.0f, float(box[0]) / 10.0f * 0.3f});
    }
}
}  // namespace

int KPawnBase::TurnSkelModel() {
    K_GUARD_BEGIN
    if (!m_pNowTurnAttr) return 0;
    const uint16_t box[4] = {m_pNowTurnAttr->wCol11, m_pNowTurnAttr->wCol12, m_pNowTurnAttr->wCol13,
                             m_pNowTurnAttr->wCol14};
    ReplaceCollision(*this, box);
    STurnResource* resource = CTurnManager::Instance()->GetTurnResource(m_pNowTurnAttr->wTurnID);
    if (resource) {
        STurnSkel set;
        set.m_pAnimResName = resource->pAnimProp;
        set.m_vecpMeshSection = resource->vecpSection;
        uint32_t tint = 0;
        std::memcpy(&tint, m_pNowTurnAttr->byCol16, 4);
        TurnSkel(&set, &tint);
    }
    for (STurnPart* part : m_pNowTurnAttr->vecPart)
        if (part)
            CreateStaticMeshAttachment(part->strName[0], part->strName[1], part->strName[2],
                                       KVector3{part->fValue[0], part->fValue[1], part->fValue[2]}, KRotation{}, 1);
    return 0;
    K_GUARD_END(u"KPawnBase::TurnSkelModel")
}

int KPawnBase::TurnRestoreSkelModel() {
    K_GUARD_BEGIN
    uint16_t box[4];
    GetDefaultBoundingBoxData(box, 0, 0);
    ReplaceCollision(*this, box);
    const uint32_t untinted = 0x000000FFu;
    TurnSkel(nullptr, &untinted);
    return 0;
    K_GUARD_END(u"KPawnBase::TurnRestoreSkelModel")
}

int KPawnBase::TurnMeshModel() {
    K_GUARD_BEGIN
    if (!m_pNowTurnAttr) return 0;
    const uint16_t box[4] = {m_pNowTurnAttr->wCol11, m_pNowTurnAttr->wCol12, m_pNowTurnAttr->wCol13,
                             m_pNowTurnAttr->wCol14};
    ReplaceCollision(*this, box);
    if (m_pTransformMeshActor && !m_pTransformMeshActor->IsDestroyed()) m_pTransformMeshActor->Destroy();
    m_pTransformMeshActor = nullptr;
    const KBasicString& model = m_pNowTurnAttr->strMeshName;
    const int32_t dot = model.Find(u".");
    if (dot <= 0) return 0;
    const KBasicString pkg = model.Mid(0, dot), obj = model.Mid(dot + 1, model.Length());
    KRuntimeClass* cls = nullptr;
    if (CResourceManager::Exists()) {
        if (CResourceManager::Instance()->CheckResourceExisted(pkg, obj, 3) == 100)
            cls = KRUNTIME_CLASS(KStaticMeshActor);
        else if (CResourceManager::Instance()->CheckResourceExisted(pkg, obj, 4) == 100)
            cls = KRUNTIME_CLASS(KAnimMeshActor);
    }
    if (!cls) return 0;
    auto* actor = static_cast<KMeshActor*>(KObject::CreateObject(cls));
    if (!actor) return 0;
    actor->SetupProperties();
    // The mesh name and its property take the model name.
    actor->SetMeshName(model);
    if (auto* anim = dynamic_cast<KAnimMeshActor*>(actor)) KSkeletalMeshActor::SetUpAnimatedAttachment(anim);
    actor->InitProperties();
    actor->UpdateMaterial(0, m_pNowTurnAttr->strTextureName);
    actor->QueryResource();
    actor->SetPosition(m_Pos);
    actor->SetRotation(m_Rot);
    m_pTransformMeshActor = actor;
    m_bMeshTransformed = 1;
    return 0;
    K_GUARD_END(u"KPawnBase::TurnMeshModel")
}

int KPawnBase::TurnRestoreMeshModel() {
    K_GUARD_BEGIN
    uint16_t box[4];
    GetDefaultBoundingBoxData(box, 0, 0);
    ReplaceCollision(*this, box);
    // The skeleton was not changed by the mesh form: only the form goes.
    m_bMeshTransformed = 0;
    return 0;
    K_GUARD_END(u"KPawnBase::TurnRestoreMeshModel")
}

namespace {

// The yaw that puts the pawn's front toward the point. Every figure faces
// its own -x, and a yaw Y turns +x to (cos Y, sin Y): the front faces the
// direction d at the yaw of d plus half a turn. The current yaw is made
// non-negative first (it is the turn's start) and the target is kept within
// half a turn of it, so that the turn goes the short way.
int32_t FacingYaw(const KVector3& from, const KVector3& point, int32_t& yaw) {
    float dx = point.x - from.x, dy = point.y - from.y;
    KPawnBase::Normalize2D(dx, dy);
    if (yaw < 0) yaw += 65535;
    // The arc cosine of the last direction is kept: pawns that walk along a
    // line (and every pawn that faces the same way as the one before) ask
    // for the same x again and again.
    thread_local float lastX = 1.0f;
    thread_local int32_t lastH = 0;
    if (dx != lastX || std::signbit(dx) != std::signbit(lastX)) {
        lastX = dx;
        lastH = int32_t(std::acos(double(dx)) * 10430.622);
    }
    const int32_t h = lastH;
    int32_t target;
    if (dy > 0.0f) {
        target = h + 32768;
        if (target - yaw > 32768) target -= 65535;
    } else {
        target = 32768 - h;
        if (yaw - target > 32768) target += 65535;
    }
    return target % 65536;
}

}  // namespace

int KPawnBase::TurnPawn(const KVector3& point, double dt) {
    K_GUARD_BEGIN
    if (IsNPCKind(GetActorKind()) && !CanTurnByRecord()) return 0;
    const bool samePoint = point.x == m_Pos.x && point.y == m_Pos.y && point.z == m_Pos.z;
    const bool changed = point.x != m_vLastTurnTarget.x || point.y != m_vLastTurnTarget.y ||
                         point.z != m_vLastTurnTarget.z || m_Pos.x != m_vLastTurnOrigin.x ||
                         m_Pos.y != m_vLastTurnOrigin.y || m_Pos.z != m_vLastTurnOrigin.z;
    int32_t yaw = m_Rot.yaw;
    if (changed && !samePoint) {
        m_vLastTurnOrigin = m_Pos;
        const int32_t target = FacingYaw(m_Pos, point, yaw);
        // A pawn that walks toward the point it turns to has moved at every
        // step, but the way to the point is the same: a turn toward the
        // same yaw that has not ended goes on where it is, so that it ends
        // within its tenth of a second (started again at every step it
        // would turn a sixth of what is left each frame, for some fifty
        // frames, and stop a few units short; docs/pawns.md, "Turning").
        const bool goesOn = target == m_nTurnTargetYaw && m_Rot.yaw != target && m_dTurnElapsed > 0.0 &&
                            m_dTurnElapsed < 0.1;
        if (!goesOn) {
            m_dTurnElapsed = 0.0;
            m_nTurnStartYaw = yaw;
            m_nTurnTargetYaw = target;
        }
        m_vLastTurnTarget = point;
    }
    // A rotation that stays as it is is not set again: setting one rebuilds
    // the actor's matrices, its turned box and its figure's frame (a pawn
    // that attacks or walks asks this every time, facing the way it faces).
    if (dt == 0.0) {
        if (m_Rot.yaw != m_nTurnTargetYaw) {
            KRotation r = m_Rot;
            r.yaw = m_nTurnTargetYaw;
            SetRotation(r);
        }
        return 0;
    }
    if (m_Rot.yaw == m_nTurnTargetYaw) return 0;
    m_dTurnElapsed += dt;
    int32_t target = m_nTurnTargetYaw;
    if (m_dTurnElapsed >= 0.1) {
        yaw = target;
    } else {
        if (std::abs(target - m_nTurnStartYaw) > 32768) {
            target += 65536;
            m_nTurnTargetYaw = target;
        }
        yaw = m_nTurnStartYaw + int32_t(m_dTurnElapsed * double(target - m_nTurnStartYaw) / 0.1);
    }
    yaw %= 65536;
    m_nTurnTargetYaw = target % 65536;
    if (yaw == m_Rot.yaw) return 201;
    KRotation r = m_Rot;
    r.yaw = yaw;
    SetRotation(r);
    return 201;
    K_GUARD_END(u"KPawnBase::TurnPawn")
}

int KPawnBase::TurnPawn1(const KVector3& point, float time, double dt) {
    K_GUARD_BEGIN
    // A point straight above or below gives no direction: the facing stays.
    if (point.x == m_Pos.x && point.y == m_Pos.y) return 0;
    int32_t start = m_Rot.yaw;
    int32_t target = FacingYaw(m_Pos, point, start);
    KRotation r = m_Rot;
    if (time <= 0.0f) {
        r.yaw = target;
        if (r.yaw != m_Rot.yaw) SetRotation(r);
        return 0;
    }
    if (m_Rot.yaw == target) return 0;
    int32_t yaw = target;
    if (dt < double(time)) {
        if (std::abs(target - start) > 32768) target += 65536;
        yaw = start + int32_t(dt * double(target - start) / double(time));
    }
    r.yaw = yaw % 65536;
    if (r.yaw != m_Rot.yaw) SetRotation(r);
    return 201;
    K_GUARD_END(u"KPawnBase::TurnPawn1")
}
