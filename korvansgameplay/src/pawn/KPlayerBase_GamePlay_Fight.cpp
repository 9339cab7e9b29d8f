// What the player states and the fight read of a player (least forms until
// their features fill them): the gathering motion and the level
// restriction.
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/KOrvanTimeBarDlg.h"
#include "core/KException.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerPawnState.h"

namespace {
constexpr int32_t kGatherMotion = 9;
constexpr uint8_t kLevelRestriction = 30;
}  // namespace

void KPlayerBase::SetGatherMotion() {
    K_GUARD_BEGIN
    PawnState().m_bGatherItemDressed = 1;
    SetMotion(kGatherMotion, 0.0, 0, 0.1f);
    if (!m_bMainPlayer) return;
    if (KOrvanTimeBarDlg* bar = KOrvanTimeBarDlg::Find()) {
        bar->BeginBar(2, 0, 6.0f, 1);
        bar->SetPassTime(0.0f);
        KPlayerController* controller = GetPlayerController();
        if (controller && controller->GetCurrentStateID() == 10) controller->m_GatherState.CloseTimeBarAtEnd();
    }
    K_GUARD_END(u"KPlayerBase::SetGatherMotion")
}

// 1 when either player's level is below 30.
int KPlayerBase::IsLevelRestriction(KPawnBase* other) const {
    K_GUARD_BEGIN
    if (GetLev() < kLevelRestriction) return 1;
    auto* player = dynamic_cast<KPlayerBase*>(other);
    return player && player->GetLev() < kLevelRestriction ? 1 : 0;
    K_GUARD_END(u"KPlayerBase::IsLevelRestriction")
}

// The server changed the cast speed: the running cast's remaining time
// is scaled by the ratio.
void KPlayerBase::AdjustCastTimeRatio(float ratio) {
    K_GUARD_BEGIN
    KPlayerController* controller = GetPlayerController();
    if (controller && controller->GetCurrentStateID() == 36) controller->m_CastState.AdjustRemainTime(ratio);
    K_GUARD_END(u"KPlayerBase::AdjustCastTimeRatio")
}

// 47/5 (12 bytes, the id): another player's stall; -1 when the state
// forbids it (command 5) or the id names no player.
int KPlayerBase::C2SUpdateStall(uint64_t playerId) {
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(5)) return -1;
    KActor* actor = nullptr;
    if (GameClientBridge* bridge = KOrvansController::s_pBridge)
        bridge->FindKActor(uint32_t(playerId), uint32_t(playerId >> 32), &actor);
    if (!actor || actor->GetActorKind() != kPlayerActorKind) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, 3, eMainFuncType_StallItem, 5);
    message.WriteU64(playerId);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SUpdateStall")
}

// 29/4 (16 bytes): grab a battleground crystal.
int KPlayerBase::C2SGrabResourceReq(uint64_t crystalId) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 3, eMainFuncType_BattleGround, 4);
    message.WriteZeros(4);  // [5] 0: a grab
    message.WriteU64(crystalId);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SGrabResourceReq")
}
