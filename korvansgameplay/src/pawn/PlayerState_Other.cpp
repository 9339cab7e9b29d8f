// The player states besides running and fighting: dead, trade, talk, sit,
// pause, gather, stall, logout, freeze, pre-stall and stall-buy. What they
// do is mostly side work around the change: the motion shown, the seated
// camera, and the local player's windows and flags (docs/fight-input.md).
// Every window is found by its kind and skipped when it does not exist.
#include <cmath>

#include "character/KOrvanTimeBarDlg.h"
#include "base/GamePlaySettings.h"
#include "base/PlayerChatHooks.h"
#include "base/GuardKeyWindowHooks.h"
#include "base/StateWindowHooks.h"
#include "base/TradeWindowHooks.h"
#include "core/KException.h"
#include "base/OrvansDialogKinds_Character.h"
#include "input/InputManager.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PawnDataChangeManager.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/PlayerState.h"
#include "base/TradeWindowHooks.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KViewport.h"
#include "team/TeamManager.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

namespace {

constexpr uint16_t kGuardKeyDialog = 0x10B;
constexpr uint16_t kReviveOptionDialog = 0x106;
constexpr uint16_t kPetBotDialog = 1040;
constexpr uint16_t kPetBotDialog2 = 1051;
constexpr uint16_t kStallSetupDialog = 1280;
constexpr uint16_t kStallBuyDialog = 1281;
constexpr int32_t kDyingMotion = 4;
constexpr int32_t kStallMotion = 24;
constexpr int32_t kSeatedMotion = 0;
constexpr int32_t kSecondSeatedMotion = 30;
constexpr uint8_t kRaceWithoutSinking = 2;

// Null both without a window manager and without such a window, so each caller has to test the
// result.
KDialogBase* StateDialog(uint16_t kind) {
    return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
}

void StateHideDialog(uint16_t kind) {
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kind, 0);
}

void StateGameMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

bool StateIsLocal(const KPlayerBase* pawn) { return pawn && pawn->m_bMainPlayer; }

bool StateStillPlaysBlow(const KPlayerBase* pawn) {
    const int32_t motion = pawn->m_nPlayMotionEndEvent;
    return pawn->IsPlayMotionRunning() && motion >= 100 && motion <= 104;
}

void StateSetDeadFlag(int32_t dead) {
    SStateWindowHooks::SetPlayerDead(dead);
}

void StateEndCenterKeepInfo() {
    SPlayerChatHooks::ShowCenterKeepInfo(KBasicString());
}

// The idle motion of a change into a state that shows the standing pawn: a
// blow that still plays keeps playing with the idle motion looping behind.
void StateIdleUnlessBlow(KPlayerBase* pawn) {
    if (pawn) pawn->IdleMotion(StateStillPlaysBlow(pawn) ? 0 : 1);
}

}  // namespace

// ---- dead (3) ------------------------------------------------------------------------

void PlayerState_Dead::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    if (!m_pPawn) return;
    if (CPawnDataChangeManager::Exists()) CPawnDataChangeManager::Instance()->Notify(0, m_pPawn);
    if (m_pController) {
        // Waiting commands and a running chase are dropped, so nothing ordered before death is
        // carried out by the dead pawn.
        m_pController->ClearCmd();
        m_pController->StopChase(nullptr);
    }
    if (m_pPawn->GetTargetPawn()) m_pPawn->SetTargetPawn(nullptr);
    if (m_pPawn->m_pEnemyPawn) m_pPawn->SetEnemyPawn(nullptr);
    if (StateIsLocal(m_pPawn)) {
        // Cleared on entry so that Process shows the death message once for each death.
        m_bDeadMsgShown = 0;
        StateSetDeadFlag(1);
        if (KDialogBase* guard = StateDialog(kGuardKeyDialog)) guard->ShowWindow(eShow_Hide, 0);
        StateHideDialog(eDialog_TimeBarDlg);
        // The mini-game mode ends: the game engine's, the scene's and the
        // player's flags.
        if (SGamePlaySettings* game = GamePlaySettings()) game->SetMiniGameMode(0);
        if (g_pActiveLevel && g_pActiveLevel->m_pSceneMap) g_pActiveLevel->m_pSceneMap->m_bHideEmitter = 0;
        m_pPawn->SetLittleGameBusy(0);
    }
    if (CItemManager::Exists() && CItemManager::Instance()->IsBlockNonStateItem())
        CItemManager::Instance()->SetBlockNonStateItem(0);
    if (m_pPawn == KPlayerBase::s_pMainPlayer)
        for (uint16_t kind : {kPetBotDialog, kPetBotDialog2})
            if (KDialogBase* bot = StateDialog(kind); bot && !bot->IsHidden()) bot->OnShowWindow(1);
    // Death also ends a travel that was under way, for any player's pawn and not just the local
    // one.
    if (m_pPawn->PawnState().m_bTravel) {
        m_pPawn->PawnState().m_bTravel = 0;
        m_pPawn->PawnState().m_nTravelWord = 0;
    }
    K_GUARD_END(u"PlayerState_Dead::BeginState")
}

void PlayerState_Dead::Process(double* dt) {
    K_GUARD_BEGIN
    (void)dt;
    // Until the pawn has its resources and a dying motion, nothing below runs; the death message
    // waits for a later tick too.
    if (!m_pPawn || !m_pPawn->PossessResource()) return;
    KBasicString dying;
    if (!m_pPawn->GetMotionName(kDyingMotion, dying)) return;
    const int32_t phase = m_pPawn->m_nMotionState;
    // In phases 1 and 2 without the hold, the motion is left to play on. Once the hold below is
    // set, these phases pass as well, so the pose is renewed on the following ticks.
    if (!(phase == 0 || ((phase == 1 || phase == 2) && m_pPawn->m_bMotionHold))) return;
    // The body lies on the last frame of its dying motion, every tick.
    m_pPawn->m_bMotionHold = 1;
    uint16_t frames = 0;
    // The count stays 0 when the lookup fails, and the pose is then left alone.
    if (m_pPawn->GetMotionDefaultFrameNum(dying, frames) && frames) {
        m_pPawn->SetMotion(kDyingMotion, 0.0, 0, 0.1f);
        // Has to follow SetMotion, because the frame number belongs to the dying motion.
        m_pPawn->SetKeyFrame(float(frames));
    }
    if (StateIsLocal(m_pPawn) && !m_bDeadMsgShown) {
        StateGameMessage(kDeathMessage);
        m_bDeadMsgShown = 1;
    }
    K_GUARD_END(u"PlayerState_Dead::Process")
}

void PlayerState_Dead::EndState() {
    K_GUARD_BEGIN
    if (m_pController) m_pController->ClearCmd();
    if (!m_pPawn) return;
    m_pPawn->m_byAlphaLevel = 255;
    m_pPawn->m_byFullAlphaLevel = 255;
    m_pPawn->IdleMotion(1);
    // Releases the hold that Process kept setting; left on, it would carry over into the state
    // after death.
    m_pPawn->m_bMotionHold = 0;
    m_pPawn->S2CSetBanState(0);
    // The rest concerns the local player's flag and windows. Other players' pawns only need the
    // reset of their look and motion above.
    if (!StateIsLocal(m_pPawn)) return;
    StateSetDeadFlag(0);
    // A revive offer still open is declined (42/9, answer 0).
    KPlayerBase::MessageDlgCallBack(m_pPawn, 0, KPlayerBase::kReviveOfferBox, nullptr, 0);
    StateHideDialog(kReviveOptionDialog);
    // The guard-key panel that death hid comes back.
    SGuardKeyWindowHooks::UpdateUI();
    if (KWindowManager::Exists()) KWindowManager::Instance()->CloseMsgBox();
    K_GUARD_END(u"PlayerState_Dead::EndState")
}

// ---- trade (5), talk (7), logout (12) ------------------------------------------------

void PlayerState_PC2PCTrade::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    if (StateIsLocal(m_pPawn)) StateIdleUnlessBlow(m_pPawn);
    K_GUARD_END(u"PlayerState_PC2PCTrade::BeginState")
}

void PlayerState_Talk::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    if (!m_pPawn) return;
    // Without a target the pawn keeps its facing and the talk begins all the same.
    if (KPawnBase* npc = m_pPawn->GetTargetPawn()) m_pPawn->TurnPawn(npc->m_Pos, 0.0);
    if (m_pPawn == KPlayerBase::s_pMainPlayer)
        if (auto* main = dynamic_cast<KMainPlayerController*>(m_pController)) main->m_bPollKeyboard = 0;
    K_GUARD_END(u"PlayerState_Talk::BeginState")
}

// Undoes BeginState: keyboard polling was switched off there for the main player, and without this
// it would stay off after the talk.
void PlayerState_Talk::EndState() {
    K_GUARD_BEGIN
    if (StateIsLocal(m_pPawn)) m_pPawn->StopClientNpcTalk(1);
    if (m_pPawn && m_pPawn == KPlayerBase::s_pMainPlayer)
        if (auto* main = dynamic_cast<KMainPlayerController*>(m_pController)) main->m_bPollKeyboard = 1;
    K_GUARD_END(u"PlayerState_Talk::EndState")
}

void PlayerState_Logout::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    if (StateIsLocal(m_pPawn)) StateIdleUnlessBlow(m_pPawn);
    K_GUARD_END(u"PlayerState_Logout::BeginState")
}

void PlayerState_Logout::EndState() {
    K_GUARD_BEGIN
    if (StateIsLocal(m_pPawn) && KWindowManager::Exists()) KWindowManager::Instance()->CloseMsgBox();
    K_GUARD_END(u"PlayerState_Logout::EndState")
}

// ---- sit (8) -------------------------------------------------------------------------

bool PlayerState_Sitdown::SinksCamera() const {
    // True only with a pawn and an active viewport, so callers may use both without a further
    // check. It is asked again in each method, since the viewport can go away while the pawn sits.
    K_GUARD_BEGIN
    return StateIsLocal(m_pPawn) && m_pPawn->GetRace() != kRaceWithoutSinking && g_pActiveViewport;
    K_GUARD_END(u"PlayerState_Sitdown::SinksCamera")
}

void PlayerState_Sitdown::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    if (!m_pPawn) return;
    if (SinksCamera()) {
        // Set first so that a lookup that finds nothing and writes nothing still leaves a defined
        // index for the bone position.
        m_wBone = 0;
        m_pPawn->GetBoneIndexByName(KBasicString(u"Bip01"), m_wBone);
        m_vBonePos = m_pPawn->GetBonePosition(m_wBone);
        m_vCamTarget = g_pActiveViewport->GetChasingTarget();
        m_fCamHeight = m_pPawn->GetRace() == 0 ? 8.0f : 10.0f;
    }
    // A sit type other than 0 or 1 starts no motion, and the pawn keeps the one it has.
    if (m_bySitType == 0) m_pPawn->SetMotion(kSeatedMotion, 0.0, 0, 0.1f);
    else if (m_bySitType == 1) m_pPawn->SetMotion(kSecondSeatedMotion, 0.0, 0, 0.1f);
    if (StateIsLocal(m_pPawn))
        if (auto* main = dynamic_cast<KMainPlayerController*>(m_pController)) {
            main->HideClickMark();
            main->StopFollow();
        }
    K_GUARD_END(u"PlayerState_Sitdown::BeginState")
}

void PlayerState_Sitdown::Process(double* dt) {
    K_GUARD_BEGIN
    (void)dt;
    if (!m_pPawn || !SinksCamera()) return;
    KViewport* camera = g_pActiveViewport;
    // Both positions are read again each tick, because the camera and the seated body can move
    // after the state began.
    m_vCamTarget = camera->GetChasingTarget();
    m_vBonePos = m_pPawn->GetBonePosition(m_wBone);
    // Within the frame the camera sinks in steps of 0.2 until it looks no
    // higher than the seated body's height; it never rises. The steps are
    // counted rather than walked one by one (each step's chase would only
    // overwrite the one before), so a look-at far above the body costs no
    // long loop.
    const float bound = m_vBonePos.z + m_fCamHeight;
    // An infinite height could pass the comparison and would give an infinite step count, so both
    // values have to be finite.
    if (bound < m_vCamTarget.z && std::isfinite(bound) && std::isfinite(m_vCamTarget.z)) {
        // With a bound of 10.0 and a look-at of 10.5, the gap of 0.5 is 2.5 steps, rounded up to
        // 3. The look-at ends at 9.9, less than one step below the bound.
        const float steps = std::ceil((m_vCamTarget.z - bound) / kCameraSinkStep);
        m_vCamTarget.z -= steps * kCameraSinkStep;
        camera->ChasePoint(KVector3{m_vBonePos.x, m_vBonePos.y, m_vCamTarget.z}, camera->m_Rot, camera->m_fDist,
                           KVector3{});
    }
    K_GUARD_END(u"PlayerState_Sitdown::Process")
}

void PlayerState_Sitdown::EndState() {
    K_GUARD_BEGIN
    if (m_pPawn && SinksCamera()) {
        KViewport* camera = g_pActiveViewport;
        // Hands the camera back to following the pawn with the player's stored offset. The
        // rotation and distance stay as they are, so the view does not turn or zoom.
        camera->Chasing(m_pPawn, camera->m_Rot, camera->m_fDist, m_pPawn->PawnState().m_vCameraOffset, -1);
    }
    // The type holds for one sit. Type 1 has to be set again before the next one, or the pawn sits
    // down with type 0.
    m_bySitType = 0;
    K_GUARD_END(u"PlayerState_Sitdown::EndState")
}

// Works before and during the sit. Before entry it only stores the type, and BeginState picks the
// motion from it; while this state is current a changed type plays its motion at once. The same
// type again does not restart the motion.
void PlayerState_Sitdown::SetType(uint8_t type) {
    K_GUARD_BEGIN
    if (m_pController && m_pController->GetCurPlayerState() == this && type != m_bySitType && m_pPawn) {
        if (type == 0) m_pPawn->SetMotion(kSeatedMotion, 0.0, 1, 0.1f);
        else if (type == 1) m_pPawn->SetMotion(kSecondSeatedMotion, 0.0, 1, 0.1f);
    }
    m_bySitType = type;
    K_GUARD_END(u"PlayerState_Sitdown::SetType")
}

// ---- pause (9) -----------------------------------------------------------------------

void PlayerState_Pause::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    if (!m_pPawn) return;
    m_pPawn->m_bPause = 1;
    // The hold goes with the pause flag, and EndState has to clear both.
    m_pPawn->m_bMotionHold = 1;
    if (!StateIsLocal(m_pPawn)) return;
    // Only a team member who is not the leader gets the input lock and the message; a leader or a
    // player without a team does not.
    const bool follower = CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam() && !m_pPawn->CheckPlayerIsLeader();
    if (follower) {
        CInputManager::Instance()->LockSwitch(1);
        StateGameMessage(kPauseMessage);
    }
    if (KWindowManager::Exists()) KWindowManager::SetPauseTimeBar(1);
    K_GUARD_END(u"PlayerState_Pause::BeginState")
}

void PlayerState_Pause::EndState() {
    K_GUARD_BEGIN
    if (!m_pPawn) return;
    m_pPawn->m_bPause = 0;
    m_pPawn->m_bMotionHold = 0;
    if (!StateIsLocal(m_pPawn)) return;
    // Unlocks without asking whether BeginState locked, so a team or leader change during the
    // pause cannot leave the lock on.
    CInputManager::Instance()->LockSwitch(0);
    if (KWindowManager::Exists()) KWindowManager::SetPauseTimeBar(0);
    StateEndCenterKeepInfo();
    K_GUARD_END(u"PlayerState_Pause::EndState")
}

// ---- gather (10) ---------------------------------------------------------------------

void PlayerState_Gather::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    // Both flags describe one gather. They are cleared on entry, so they count only when set after
    // the state has begun.
    m_bFinished = 0;
    m_bBarShown = 0;
    if (m_pPawn) m_pPawn->SetGatherMotion();
    K_GUARD_END(u"PlayerState_Gather::BeginState")
}

void PlayerState_Gather::EndState() {
    K_GUARD_BEGIN
    if (m_bFinished && m_pPawn) {
        m_pPawn->UndressGatherItem();
        StateEndCenterKeepInfo();
    }
    if (m_bBarShown && StateIsLocal(m_pPawn)) StateHideDialog(eDialog_TimeBarDlg);
    K_GUARD_END(u"PlayerState_Gather::EndState")
}

void PlayerState_Gather::SetGatherFinished(int32_t finished) {
    K_GUARD_BEGIN
    m_bFinished = finished;
    StateGameMessage(kGatherDoneMessage);
    K_GUARD_END(u"PlayerState_Gather::SetGatherFinished")
}

// ---- stall (11), pre-stall (16), stall-buy (17) --------------------------------------

void PlayerState_Stall::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    if (!m_pPawn) return;
    m_pPawn->SetMotion(kStallMotion, 0.0, 0, 0.1f);
    m_pPawn->HideWeapon(1);
    K_GUARD_END(u"PlayerState_Stall::BeginState")
}

void PlayerState_Stall::EndState() {
    K_GUARD_BEGIN
    if (!m_pPawn) return;
    // The backup has to come before the list is cleared, or there would be no entries left to save
    // for the next stall's set-up.
    if (StateIsLocal(m_pPawn) && KPlayerBase::s_pMainPlayer) KPlayerBase::s_pMainPlayer->BackupStallItemTemp();
    m_pPawn->ClearStallItemList();
    // Undoes the hiding of the weapon in BeginState, for every player's pawn.
    m_pPawn->HideWeapon(0);
    if (StateIsLocal(m_pPawn)) StateHideDialog(kStallSetupDialog);
    K_GUARD_END(u"PlayerState_Stall::EndState")
}

void PlayerState_PreStall::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    if (!StateIsLocal(m_pPawn)) return;
    // Following is stopped first, so the player does not walk on while the stall is being set up.
    if (auto* main = dynamic_cast<KMainPlayerController*>(m_pController)) main->StopFollow();
    // The stall set-up window puts the previous stall's entries back (the
    // backup is empty after a plain end); when it cannot, the list starts
    // empty.
    if (STradeWindowHooks::RestoreStallSellSetup() != 0) m_pPawn->ClearStallItemList();
    K_GUARD_END(u"PlayerState_PreStall::BeginState")
}

void PlayerState_StallBuy::EndState() {
    K_GUARD_BEGIN
    if (!StateIsLocal(m_pPawn)) return;
    // The bought-from stall's data and its window concern the local player alone; other pawns
    // leave this state without any work.
    STradeWindowHooks::ClearStallBuy();
    StateHideDialog(kStallBuyDialog);
    K_GUARD_END(u"PlayerState_StallBuy::EndState")
}

// ---- freeze (14) ---------------------------------------------------------------------

void PlayerState_Freeze::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    // The freeze motion has to be chosen before entry. With kNoMotion the pawn keeps whatever it
    // is playing.
    if (m_pPawn && m_nFreezeMotion != kNoMotion) m_pPawn->SetMotion(m_nFreezeMotion, 0.0, 0, 0.1f);
    // A freeze starts without a time limit. A limit has to be set after entry, because the flag is
    // cleared here and the base class has already zeroed the time.
    m_bTimed = 0;
    K_GUARD_END(u"PlayerState_Freeze::BeginState")
}

void PlayerState_Freeze::Process(double* dt) {
    K_GUARD_BEGIN
    if (!dt || !m_pPawn) return;
    // The motion is held for the whole freeze.
    if (m_nFreezeMotion != kNoMotion &&
        !(m_pPawn->IsPlayMotionRunning() && m_pPawn->m_nPlayMotionEndEvent == m_nFreezeMotion))
        m_pPawn->SetMotion(m_nFreezeMotion, 0.0, 0, 0.1f);
    // Without a limit the state never ends itself and lasts until something else changes it.
    if (!m_bTimed) return;
    // A rest equal to the tick still counts as running: 0.5 with a tick of 0.5 leaves 0, and the
    // next tick longer than 0 ends the freeze.
    if (double(m_fTime) >= *dt) {
        m_fTime = float(double(m_fTime) - *dt);
        return;
    }
    m_fTime = 0.0f;
    if (m_pController) m_pController->EndAction(14);
    K_GUARD_END(u"PlayerState_Freeze::Process")
}
