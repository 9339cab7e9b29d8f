/*
 * Runs the elf of a deity key as a small state machine that regains stamina while dormant and
 * spends it while its owner fights. CDeityKeyElement owns the elf and passes on its Tick; the elf
 * calls its current state object, which calls straight back into the matching OnUpdate method of
 * the elf. Stamina and state time are kept in the elf, not in the states. Idle and active change
 * into each other with the owner's fight state, while dormancy begins and ends only through
 * SetCurrentState calls from outside the update methods.
 */
#include "deity/DeityKeyElf.h"

#include "base/KPlayerFace.h"
#include "base/MapRecords.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "deity/DeityKeyManager.h"
#include "deity/PlayerDeityState.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerStateIds.h"

// One object serves all elves, so a state must hold no data of a single elf. GetCurrentStateID
// also relies on there being just one, since it compares addresses.
CDeityKeyElfStateDormancy* CDeityKeyElfStateDormancy::Instance() {
    static CDeityKeyElfStateDormancy state;
    return &state;
}
void CDeityKeyElfStateDormancy::OnUpdate(CDeityKeyElf& elf, double dt) { K_GUARD_BEGIN elf.OnUpdateDormancy(dt);  K_GUARD_END(u"CDeityKeyElfStateDormancy::OnUpdate") }

CDeityKeyElfStateIdle* CDeityKeyElfStateIdle::Instance() {
    static CDeityKeyElfStateIdle state;
    return &state;
}
void CDeityKeyElfStateIdle::OnUpdate(CDeityKeyElf& elf, double dt) { K_GUARD_BEGIN elf.OnUpdateIdle(dt);  K_GUARD_END(u"CDeityKeyElfStateIdle::OnUpdate") }

CDeityKeyElfStateActive* CDeityKeyElfStateActive::Instance() {
    static CDeityKeyElfStateActive state;
    return &state;
}
void CDeityKeyElfStateActive::OnUpdate(CDeityKeyElf& elf, double dt) { K_GUARD_BEGIN elf.OnUpdateActive(dt);  K_GUARD_END(u"CDeityKeyElfStateActive::OnUpdate") }

namespace {

// The owner's controller is in its fight state.
bool InFight(KPlayerBase* owner) {
    // An owner without a controller counts as not fighting, and in IsDead as not dead.
    KPlayerController* controller = KPlayerFace(owner).GetPlayerController();
    return controller && controller->m_bFightState != 0;
}

bool IsDead(KPlayerBase* owner) {
    KPlayerController* controller = KPlayerFace(owner).GetPlayerController();
    return controller && controller->GetCurrentStateID() == EPS_Die;
}

}  // namespace

// The key lookup may fail without stopping the set-up: the elf still starts dormant, and its key
// id then keeps the value it had.
void CDeityKeyElf::InitElf(KPlayerBase* owner, int32_t keyId) {
    K_GUARD_BEGIN
    m_pOwner = owner;
    (void)SetKeyID(keyId);
    SetCurrentState(eState_Dormancy);
    K_GUARD_END(u"CDeityKeyElf::InitElf")
}

int CDeityKeyElf::SetKeyID(int32_t keyId) {
    K_GUARD_BEGIN
    if (!CDeityKeyManager::Exists()) return -1;
    SDeityKeyElfAttr* attr = nullptr;
    // Only the low byte is looked up, so 0x105 asks for key 5. The attribute pointer is replaced
    // whatever the result, but the key id only on success.
    const int result = CDeityKeyManager::Instance()->GetKeyElfAttr(keyId & 0xFF, attr);
    m_pElfAttr = attr;
    if (result == 0) m_byKeyID = uint8_t(keyId);
    return result;
    K_GUARD_END(u"CDeityKeyElf::SetKeyID")
}

int CDeityKeyElf::IsEnable() const {
    // With the switch off each elf is enabled, even without an owner. With it on, the owner's key
    // must have reached level 10: level 9 gives 0.
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOGETDEITYELF)) return 1;
    if (!m_pOwner) return 0;
    const SDeityKeyData* key = KPlayerFace(m_pOwner).GetDeityKeyByID(m_byKeyID);
    return key && key->byKeyLev >= 10 ? 1 : 0;
    K_GUARD_END(u"CDeityKeyElf::IsEnable")
}

int CDeityKeyElf::Tick(double dt) {
    K_GUARD_BEGIN
    if (const SMapData* map = KPlayerFace(m_pOwner).GetNowMapData(); map && map->m_eInstanceType == kFrozenInstanceType)
        return 0;
    // A disabled elf, like one on a map of the frozen instance type, is not updated at all, so its
    // state time stands still and is not made up later.
    if (m_pCurrentState && IsEnable() == 1) m_pCurrentState->OnUpdate(*this, dt);
    return 0;
    K_GUARD_END(u"CDeityKeyElf::Tick")
}

void CDeityKeyElf::SetCurrentState(int32_t stateId) {
    K_GUARD_BEGIN
    CDeityKeyElfState* state = nullptr;
    switch (stateId) {
    case eState_Dormancy: state = CDeityKeyElfStateDormancy::Instance(); break;
    case eState_Idle: state = CDeityKeyElfStateIdle::Instance(); break;
    case eState_Active: state = CDeityKeyElfStateActive::Instance(); break;
    // An unknown id changes nothing. Setting the state the elf is already in still restarts its
    // timer.
    default: return;
    }
    m_pCurrentState = state;
    m_dStateTime = 0.0;
    K_GUARD_END(u"CDeityKeyElf::SetCurrentState")
}

int32_t CDeityKeyElf::GetCurrentStateID() const {
    K_GUARD_BEGIN
    if (!m_pCurrentState) return -1;
    if (m_pCurrentState == CDeityKeyElfStateDormancy::Instance()) return eState_Dormancy;
    if (m_pCurrentState == CDeityKeyElfStateIdle::Instance()) return eState_Idle;
    // Anything that is neither dormant nor idle is reported as active, so a fourth state would
    // need its own test here.
    return eState_Active;
    K_GUARD_END(u"CDeityKeyElf::GetCurrentStateID")
}

void CDeityKeyElf::OnUpdateDormancy(double dt) {
    K_GUARD_BEGIN
    m_dStateTime += dt;
    if (m_dStateTime <= kDormancyStep) return;
    // The step is subtracted and the timer not zeroed, so left-over time counts towards the next
    // step. Each call grants one step at most: after a long frame of 2.5 steps, 1.5 remain and the
    // next tick grants another.
    m_dStateTime -= kDormancyStep;
    // Added up as a 32-bit number so that the sum can't wrap at 65535 before the cap. With 98
    // stamina and a maximum of 100, the sum 103 becomes 100.
    const int32_t grown = int32_t(m_wStamina) + 5;
    m_wStamina = uint16_t(grown > GetMaxStamina() ? GetMaxStamina() : grown);
    K_GUARD_END(u"CDeityKeyElf::OnUpdateDormancy")
}

// Uses no time of its own; the first tick that finds the owner fighting makes the elf active, with
// its timer at zero.
void CDeityKeyElf::OnUpdateIdle(double) {
    K_GUARD_BEGIN
    if (m_pOwner && InFight(m_pOwner)) SetCurrentState(eState_Active);
    K_GUARD_END(u"CDeityKeyElf::OnUpdateIdle")
}

void CDeityKeyElf::OnUpdateActive(double dt) {
    K_GUARD_BEGIN
    if (!m_pOwner || IsDead(m_pOwner)) return;
    // Tested after death, so the elf of a dead owner stays active, losing neither stamina nor its
    // state until the owner is alive again.
    if (!InFight(m_pOwner)) {
        SetCurrentState(eState_Idle);
        return;
    }
    m_dStateTime += dt;
    if (m_dStateTime <= kActiveStep) return;
    m_dStateTime -= kActiveStep;
    // The test keeps the unsigned value from wrapping from 0 to 65535. An elf with no stamina left
    // stays active.
    if (m_wStamina > 0) --m_wStamina;
    K_GUARD_END(u"CDeityKeyElf::OnUpdateActive")
}

CDeityKeyElement::~CDeityKeyElement() {
    delete m_pElf;
    m_pElf = nullptr;
}

void CDeityKeyElement::InitElf(KPlayerBase* owner, int32_t keyId) {
    K_GUARD_BEGIN
    delete m_pElf;
    m_pElf = new CDeityKeyElf;
    m_pElf->InitElf(owner, keyId);
    K_GUARD_END(u"CDeityKeyElement::InitElf")
}

// Any non-zero value makes the elf active even outside a fight; its next update then finds no
// fight and moves it to idle.
void CDeityKeyElement::SetDeityKeyState(int32_t setUp) {
    K_GUARD_BEGIN
    if (m_pElf) m_pElf->SetCurrentState(setUp ? CDeityKeyElf::eState_Active : CDeityKeyElf::eState_Dormancy);
    K_GUARD_END(u"CDeityKeyElement::SetDeityKeyState")
}

void CDeityKeyElement::Tick(double dt) {
    K_GUARD_BEGIN
    if (m_pElf) m_pElf->Tick(dt);
    K_GUARD_END(u"CDeityKeyElement::Tick")
}
