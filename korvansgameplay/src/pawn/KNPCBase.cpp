#include "pawn/KNPCBase.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "MessageReader.h"
#include "pawn/KAIController.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KNPCBase, KPawnBase, 0)

KNPCBase::KNPCBase() = default;

KNPCBase::~KNPCBase() noexcept(false) {
    delete m_pAIController;
    m_pAIController = nullptr;
}

void KNPCBase::class_PropertiesSetup() {
    K_PROPERTY(KNPCBase, m_nNPCID, u"m_nNPCID", CLASSVAR_INT, u"NPC");
}

void KNPCBase::InitProperties() {
    K_GUARD_BEGIN
    KPawnBase::InitProperties();
    m_nHP = 100;
    m_nMaxHP = 1;
    m_nMaxMP = 1;
    if (IsFunctionNPC()) m_bIdleWait = 0;
    if (!m_pAIController) m_pAIController = new KAIController();
    m_pAIController->SetPawn(this);
    m_pAIController->Init();
    m_pAIController->SetCurrentState(ePawnState_Idle, 1, 0.0f);
    K_GUARD_END(u"KNPCBase::InitProperties")
}

void KNPCBase::Destroy() {
    K_GUARD_BEGIN
    if (m_pAIController) m_pAIController->Destroy();
    KPawnBase::Destroy();
    K_GUARD_END(u"KNPCBase::Destroy")
}

KOrvansController* KNPCBase::GetController() { return m_pAIController; }

int KNPCBase::S2CSpawnMove(const uint8_t* record, int32_t size) {
    K_GUARD_BEGIN
    KOrvansController* controller = GetController();
    if (!controller || !record || size <= 0) return -1;
    CMessageReader reader(record, static_cast<size_t>(size));
    return controller->S2CSpawnMove(reader);
    K_GUARD_END(u"KNPCBase::S2CSpawnMove")
}

void KNPCBase::PlayMotionEndingFun(int32_t event, const KBasicString& motion) {
    K_GUARD_BEGIN
    KPawnBase::PlayMotionEndingFun(event, motion);
    if (m_pAIController) m_pAIController->MotionEnd(event);
    K_GUARD_END(u"KNPCBase::PlayMotionEndingFun")
}

void KNPCBase::SetNPCData(SNPCData* data) {
    m_pNPCData = data;
    if (!data) return;
    m_byNPCKind = data->m_byKind;
    m_wWalkSpeed = data->m_wSpeed1;
    m_wFightSpeed = data->m_wSpeed2;
    m_fBaseSpeed = static_cast<float>(data->m_wSpeed1);
    m_fMoveSpeed = m_fBaseSpeed;
    m_bIdleWait = IsFunctionNPC() ? 0 : m_bIdleWait;
}
