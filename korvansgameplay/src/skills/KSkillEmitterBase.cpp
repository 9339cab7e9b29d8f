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
    K_GUARD_BEGIN
    if (id == 0 || !s_pfnFindActor) return nullptr;
    return s_pfnFindActor(id);
    K_GUARD_END(u"KSkillEmitterBase::FindActorByID")
}

KPawnBase* KSkillEmitterBase::FindPawnByID(uint64_t id) {
    K_GUARD_BEGIN
    KActor* actor = FindActorByID(id);
    if (!actor || actor->IsDestroyed()) return nullptr;
    return SSkillPawnHooks::FromActor(actor);
    K_GUARD_END(u"KSkillEmitterBase::FindPawnByID")
}

int KSkillEmitterBase::SetDefaultValue(const SSkillEmitterSpawn* spawn) {
    K_GUARD_BEGIN
    if (!spawn || !spawn->pSkillData) return -1;
    m_bySlot = spawn->bySlot;
    m_pCaster = spawn->pCaster;
    m_nTargetID = spawn->qwTargetID;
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
    K_GUARD_BEGIN
    if (!emitter) return;
    for (KVector<SEmitterInfo>* list : {&m_vecEmitter, &m_vecEmitter2}) {
        for (int32_t i = 0; i < list->Count(); ++i) {
            if ((*list)[i].m_pEmitterActor == emitter) {
                list->EraseAt(i);
                return;
            }
        }
    }
    K_GUARD_END(u"KSkillEmitterBase::EraseEmitter")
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

bool KSkillEmitterBase::HasLaunchPack() const { K_GUARD_BEGIN return m_pLaunchEffect && m_pLaunchEffect->Count() > 0;  K_GUARD_END(u"KSkillEmitterBase::HasLaunchPack") }
bool KSkillEmitterBase::HasCastPack() const { K_GUARD_BEGIN return m_pCastEffect && m_pCastEffect->Count() > 0;  K_GUARD_END(u"KSkillEmitterBase::HasCastPack") }

void KSkillEmitterBase::SpawnCastOnCaster() {
    K_GUARD_BEGIN
    if (HasCastPack() && m_pCaster) m_pCastEffect->Spawn(this, m_pCaster, m_vecEmitter2);
    K_GUARD_END(u"KSkillEmitterBase::SpawnCastOnCaster")
}

void KSkillEmitterBase::SpawnLaunchOnCaster() {
    K_GUARD_BEGIN
    if (HasLaunchPack() && m_pCaster) m_pLaunchEffect->Spawn(this, m_pCaster, m_vecEmitter);
    K_GUARD_END(u"KSkillEmitterBase::SpawnLaunchOnCaster")
}

int KSkillEmitterBase::UseResultsPending() const {
    K_GUARD_BEGIN
    return m_pCaster ? SSkillPawnHooks::SlotResultsPending(m_pCaster, m_bySlot) : 0;
    K_GUARD_END(u"KSkillEmitterBase::UseResultsPending")
}

void KSkillEmitterBase::EndUseResults() {
    K_GUARD_BEGIN
    if (m_pCaster) SSkillPawnHooks::EndSlotResults(m_pCaster, m_bySlot);
    K_GUARD_END(u"KSkillEmitterBase::EndUseResults")
}

bool KSkillEmitterBase::IsTransferSkill() const { return m_pSkill && m_pSkill->bySkillKind == 11; }

void KSkillEmitterBase::SetTargetOntoLevel() {
    K_GUARD_BEGIN
    KLevelBase* level = m_pCaster && SSkillPawnHooks::Actor(m_pCaster)->m_pLevel ? SSkillPawnHooks::Actor(m_pCaster)->m_pLevel : g_pActiveLevel;
    if (!level) return;
    float distance = 0.0f;
    KVector3 point, normal;
    if (level->CheckLevelIntersectionHeight(m_vTargetPos, distance, point, 65535.0f, normal)) m_vTargetPos = point;
    K_GUARD_END(u"KSkillEmitterBase::SetTargetOntoLevel")
}

void KSkillEmitterBase::MoveActor(KActor* actor, const KVector3& position) {
    K_GUARD_BEGIN
    if (!actor) return;
    if (actor->m_pLevel)
        actor->m_pLevel->MoveKActorPos(actor, position);
    else
        actor->m_Pos = position;
    K_GUARD_END(u"KSkillEmitterBase::MoveActor")
}
