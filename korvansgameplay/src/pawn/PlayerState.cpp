/*
 * Turns state ids into names, binds a player state to its controller and pawn, and runs the stand
 * state. The base class clears the shared timers on entry, and the stand state builds on that: it
 * starts the idle motion, then counts a random delay down tick by tick and plays one of two idle
 * variants when it runs out. The stand state works on the pawn and controller that Init stored, so
 * Init has to come before its other calls.
 */
#include "pawn/PlayerState.h"

#include "base/KPlayerFace.h"
#include "core/KException.h"
#include "files/EngineManagers.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerController.h"

#include "base/StringInfoManager.h"

namespace {
struct SPlayerStateName {
    int32_t id;
    const char16_t* name;
};
constexpr SPlayerStateName kPlayerStateNames[] = {
    {0, u"EPS_Run"},       {1, u"EPS_Atk"},     {2, u"EPS_Stand"},      {3, u"EPS_Die"},
    {5, u"EPS_Trade"},     {7, u"EPS_Talk"},    {8, u"EPS_SitDown"},    {10, u"EPS_Gather"},
    {11, u"EPS_Stall"},    {12, u"EPS_Logout"}, {14, u"EPS_Freeze"},    {16, u"EPS_PreStall"},
    {17, u"EPS_StallBuy"}, {36, u"EPS_Cast"},   {37, u"EPS_Launch"},    {255, u"EPS_ForceState"},
};
constexpr uint32_t kUnknownPlayerStateText = 1251;

// Idle motions of the stand state.
constexpr int32_t kIdleMotionA = 110;
constexpr int32_t kIdleMotionB = 111;

int32_t StandRandom(int32_t low, int32_t high) {
    if (CProbabilityManager::Exists()) return CProbabilityManager::Instance()->GetRandomNumber(low, high);
    return RandomRange(low, high);
}

bool PlaysBlow(const KPawnBase* pawn) {
    const int32_t motion = pawn->m_nPlayMotionEndEvent;
    return pawn->IsPlayMotionRunning() && motion >= 100 && motion <= 104;
}
}  // namespace

// Returns 0 with the name, or -1 for an id outside the table, such as 4. On -1 the output holds
// the general text, or stays empty while there is no string manager.
int PlayerStateBase::FindPlayerStateString(int32_t id, KBasicString& out) {
    K_GUARD_BEGIN
    for (const SPlayerStateName& row : kPlayerStateNames)
        if (row.id == id) {
            out = row.name;
            return 0;
        }
    out.Empty();
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kUnknownPlayerStateText, out);
    return -1;
    K_GUARD_END(u"PlayerStateBase::FindPlayerStateString")
}

void PlayerStateBase::Init(KPlayerController* controller) {
    K_GUARD_BEGIN
    m_pController = controller;
    m_pPawn = controller ? controller->GetPlayer() : nullptr;
    K_GUARD_END(u"PlayerStateBase::Init")
}

void PlayerStateBase::BeginState(float param) {
    (void)param;
    // States whose time is stored before entry must not run this reset; cast and launch leave it
    // out for that reason.
    m_fTime = 0.0f;
    m_fPassTime = 0.0f;
    m_fActTime = 0.0f;
}

// ---- stand ------------------------------------------------------------------------

void PlayerState_Stand::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    if (const KPlayerFace player{m_pPawn}) {
        if (player.IsMainPlayer())
            if (auto* main = dynamic_cast<KMainPlayerController*>(m_pController)) main->HideClickMark();
        player.IdleMotion(PlaysBlow(player.AsPawn()) ? 0 : 1);
    }
    m_fIdleTimer = float(StandRandom(20, 30));
    K_GUARD_END(u"PlayerState_Stand::BeginState")
}

// The delay stands still while the controller is in fight state and goes on afterwards from where
// it stopped.
void PlayerState_Stand::Process(double* dt) {
    K_GUARD_BEGIN
    if (!dt || (m_pController && m_pController->m_bFightState)) return;
    m_fIdleTimer = float(double(m_fIdleTimer) - *dt);
    if (m_fIdleTimer >= 0.0f) return;
    // Drawn again before the checks below, so a pawn that may not idle now waits a whole new delay
    // instead of trying every tick.
    m_fIdleTimer = float(StandRandom(20, 30));
    if (!m_pPawn) return;
    KPawnBase* pawn = KPlayerFace(m_pPawn).AsPawn();
    // A pawn transformed into a model without attribute records has no idle
    // motions of its own.
    if (pawn->IsTurnModel() && pawn->GetNowTurnStateAttrSize() == 0) return;
    const int32_t playing = pawn->m_nPlayMotionEndEvent;
    if (pawn->IsPlayMotionRunning() && (playing == 40 || playing == 42)) return;
    if (pawn->IsRiding()) return;
    // A draw from 60 to 100 picks motion 111, a draw from 1 to 59 picks 110, so 110 is somewhat
    // more frequent.
    const int32_t r = StandRandom(1, 100);
    pawn->SetMotion(r >= 60 ? kIdleMotionB : kIdleMotionA, 0.0, 0, 0.1f);
    K_GUARD_END(u"PlayerState_Stand::Process")
}

void PlayerState_Stand::PlayMotionByState() {
    K_GUARD_BEGIN
    KPlayerFace(m_pPawn).IdleMotion(1);
    K_GUARD_END(u"PlayerState_Stand::PlayMotionByState")
}
