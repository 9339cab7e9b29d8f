#include "skills/KSkillEmitterBase.h"

#include "actors/KSkeletalMeshActor.h"
#include "base/SkillPawnHooks.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "particles/EmitterManager.h"
#include "scene/KLevel.h"
#include "skills/EffectPack.h"
#include "skills/SkillManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSkillEmitterBase, KActor, 0)

namespace {

constexpr int32_t kSkillEmitterBaseLogCategory = 25;

KActor* FindThroughOpenBridge(uint64_t id) {
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1) return nullptr;
    return actor;
}

}  // namespace

KSkillEmitterBase::FindActorFn KSkillEmitterBase::s_pfnFindActor = &FindThroughOpenBridge;

KSkillEmitterBase::~KSkillEmitterBase() noexcept(false) {
    // An owner that forgot Destroy: the handles are let go here, and the
    // fault is logged instead of thrown while the object is torn down.
    if (m_vecEmitter.Count() > 0 || m_vecEmitter2.Count() > 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillEmitterBaseLogCategory,
                                                u"KSkillEmitterBase: %d effect handles left at destruction\n",
                                                int32_t(m_vecEmitter.Count() + m_vecEmitter2.Count()));
        try {
            if (CEmitterManager::Exists()) {
                DestroyEmitterList(m_vecEmitter, true);
                DestroyEmitterList(m_vecEmitter2, true);
            }
        } catch (...) {
        }
        m_vecEmitter.Resize(0);
        m_vecEmitter2.Resize(0);
    }
}

void KSkillEmitterBase::class_PropertiesSetup() {}

KActor* KSkillEmitterBase::FindActorByID(uint64_t id) {
    if (id == 0 || !s_pfnFindActor) return nullptr;
    return s_pfnFindActor(id);
}

KPawnBase* KSkillEmitterBase::FindPawnByID(uint64_t id) {
    KActor* actor = FindActorByID(id);
    if (!actor || actor->IsDestroyed()) return nullptr;
    return SSkillPawnHooks::FromActor(actor);
}

int KSkillEmitterBase::SetDefaultValue(const SSkillEmitterSpawn* spawn) {
    K_GUARD_BEGIN
    if (!spawn || !spawn->pSkillData) return -1;
    m_bySlot = spawn->bySlot;
    m_pCaster = spawn->pCaster;
    m_qwTargetID = spawn->qwTargetID;
    m_vTargetPos = spawn->vTargetPos;
    m_pSkill = spawn->pSkillData;
    m_pLaunchEffect = &m_pSkill->oSkLaunchEffect;
    m_pCastEffect = &m_pSkill->oSkCastEffect;
    m_pHitEffect = &m_pSkill->oSkHitEffect;
    m_pHitInvolveEffect = &m_pSkill->oSkHitInvolveEffect;
    return 0;
    K_GUARD_END(u"KSkillEmitterBase::SetDefaultValue")
}

void KSkillEmitterBase::StartMainEffect(float seconds) {
    m_fProcessTime = seconds;
    m_bFired = 1;
}

void KSkillEmitterBase::EraseEmitter(KActor* emitter) {
    if (!emitter) return;
    for (KVector<SEmitterInfo>* list : {&m_vecEmitter, &m_vecEmitter2}) {
        for (int32_t i = 0; i < list->Count(); ++i) {
            if ((*list)[i].m_pEmitterActor == emitter) {
                list->EraseAt(i);
                return;
            }
        }
    }
}

void KSkillEmitterBase::Destroy() {
    K_GUARD_BEGIN
    // Kinds destroy their lists first; whatever is left goes now, so that
    // nothing dangles once the object is freed.
    DestroyEmitterList(m_vecEmitter2, true);
    DestroyEmitterList(m_vecEmitter, true);
    KActor::Destroy();
    K_GUARD_END(u"KSkillEmitterBase::Destroy")
}

void KSkillEmitterBase::DestroyEmitterList(KVector<SEmitterInfo>& list, bool immediately) {
    K_GUARD_BEGIN
    if (list.Count() == 0) return;
    KVector<SEmitterInfo> copy = list;
    list.Resize(0);
    for (int32_t i = copy.Count() - 1; i >= 0; --i) copy[i].DestroyEmitter(immediately);
    list.Resize(0);
    K_GUARD_END(u"KSkillEmitterBase::DestroyEmitterList")
}

bool KSkillEmitterBase::HasLaunchPack() const { return m_pLaunchEffect && m_pLaunchEffect->Count() > 0; }
bool KSkillEmitterBase::HasCastPack() const { return m_pCastEffect && m_pCastEffect->Count() > 0; }

void KSkillEmitterBase::SpawnCastOnCaster() {
    if (HasCastPack() && m_pCaster) m_pCastEffect->Spawn(this, m_pCaster, m_vecEmitter2);
}

void KSkillEmitterBase::SpawnLaunchOnCaster() {
    if (HasLaunchPack() && m_pCaster) m_pLaunchEffect->Spawn(this, m_pCaster, m_vecEmitter);
}

int KSkillEmitterBase::UseResultsPending() const {
    return m_pCaster ? SSkillPawnHooks::SlotResultsPending(m_pCaster, m_bySlot) : 0;
}

void KSkillEmitterBase::EndUseResults() {
    if (m_pCaster) SSkillPawnHooks::EndSlotResults(m_pCaster, m_bySlot);
}

bool KSkillEmitterBase::IsTransferSkill() const { return m_pSkill && m_pSkill->bySkillKind == 11; }

void KSkillEmitterBase::SetTargetOntoLevel() {
    KLevelBase* level = m_pCaster && SSkillPawnHooks::Actor(m_pCaster)->m_pLevel ? SSkillPawnHooks::Actor(m_pCaster)->m_pLevel : g_pActiveLevel;
    if (!level) return;
    float distance = 0.0f;
    KVector3 point, normal;
    if (level->CheckLevelIntersectionHeight(m_vTargetPos, distance, point, 65535.0f, normal)) m_vTargetPos = point;
}

void KSkillEmitterBase::MoveActor(KActor* actor, const KVector3& position) {
    if (!actor) return;
    if (actor->m_pLevel)
        actor->m_pLevel->MoveKActorPos(actor, position);
    else
        actor->m_Pos = position;
}
