/*
 * Runs one timed state on a pawn. Setup binds the owner and the data record, InitState starts the
 * countdown, TickState advances it and fires periodic effects, EndState undoes the turn request,
 * and Destroy removes the emitters gathered at the start. Ticking only lowers the remaining time
 * to zero; it does not end the state.
 */
#include "world/KStateBase.h"

#include "core/KException.h"
#include "pawn/KPawnBase.h"
#include "skills/StateManager.h"

IMPLEMENT_KRUNTIME_CLASS(KStateBase, KObject, 0)

void KStateBase::class_PropertiesSetup() {}

uint16_t KStateBase::GetStateID() const { return m_pStateData ? m_pStateData->wStateID : 0; }

void KStateBase::Setup(KPawnBase* owner, SStateData* record, uint32_t casterLow, uint32_t casterHigh) {
    m_pOwner = owner;
    m_pStateData = record;
    m_dwCasterID[0] = casterLow;
    m_dwCasterID[1] = casterHigh;
    if (record) {
        m_wPeriod = record->wTickPeriod;
        // Preloads the accumulator so the first effect comes after the delay, not after a full
        // period. Period 3 with delay 1 starts at 2, so it fires after 1 and then every 3.
        m_dPeriodAccum = double(record->wTickPeriod) - double(record->wTickDelay);
    }
}

void KStateBase::InitState(int32_t start) {
    K_GUARD_BEGIN
    if (!m_pStateData) return;
    m_bStarted = 1;
    m_dwRemainTime = m_pStateData->nContinueTime > 0 ? uint32_t(m_pStateData->nContinueTime) : 0u;
    (void)start;
    if (m_pOwner && m_pStateData->oEffect[0].Count() > 0) m_pStateData->oEffect[0].Spawn(m_pOwner, m_vecEmitter, 0);
    if (m_pOwner && m_pStateData->wTurnID != 0) m_pOwner->TurnRequest(m_pStateData, 0);
    K_GUARD_END(u"KStateBase::InitState")
}

void KStateBase::EndState(int32_t reason, int32_t finalEffect) {
    K_GUARD_BEGIN
    (void)reason;
    // The started flag makes a second call do nothing, so the turn request is released once per
    // start.
    if (!m_pStateData || !m_bStarted) return;
    m_bStarted = 0;
    if (m_pOwner && m_pStateData->wTurnID != 0) m_pOwner->TurnRequest(m_pStateData, 1);
    if (finalEffect && m_pOwner && m_pStateData->oEffect[1].Count() > 0) m_pStateData->oEffect[1].Spawn(m_pOwner, 0, 0.0f);
    K_GUARD_END(u"KStateBase::EndState")
}

void KStateBase::TickState(double dt) {
    if (dt <= 0.0) return;
    m_dSecondAccum += dt;
    while (m_dSecondAccum >= 1.0) {
        m_dSecondAccum -= 1.0;
        if (m_dwRemainTime > 0) --m_dwRemainTime;
    }
    const uint16_t period = m_wPeriod;
    // A zero period would keep the loop below running forever; 65535 also means no periodic
    // effect.
    if (period == 0 || period == 65535) return;
    m_dPeriodAccum += dt;
    while (m_dPeriodAccum >= double(period)) {
        m_dPeriodAccum -= double(period);
        DoPeriodicEffect();
    }
}

void KStateBase::DoPeriodicEffect() {
    ++m_nPeriodicCount;
    if (m_pOwner && m_pStateData && m_pStateData->oEffect[2].Count() > 0)
        m_pStateData->oEffect[2].Spawn(m_pOwner, 0, m_fEffectScale);
}

void KStateBase::Destroy() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecEmitter.Count(); ++i) m_vecEmitter[i].DestroyEmitter(false);
    m_vecEmitter.Resize(0);
    KObject::Destroy();
    K_GUARD_END(u"KStateBase::Destroy")
}
