// The bridge's handlers of the player character: logout (3), warps and
// revival (34), movement (35), life skills (38), gathering (39), motions
// (53), slogans (60), the play-time limit (68) and the system notices (73).
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

#include <string>

#include "core/LogManager.h"
#include "items/RentManager.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPawnBase.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/MoveMessages.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/SloganMessages.h"
#include "pawn/SystemMessages.h"
#include "base/BroadcastTextHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/ObjectMessages.h"
#include "world/KInteractiveActor.h"
#include "world/UpdateInfoMessages.h"

namespace {

constexpr int kPawnHandlerLogCategory = 13;

// The found pawn's controller (the pawn's own, or the player's), or null.
KOrvansController* PawnController(KActor* actor) {
    if (auto* pawn = KPawnBase::FromActor(actor)) return pawn->GetController();
    if (auto* player = GameClientBridge::AsPlayer(actor)) return dynamic_cast<KOrvansController*>(player->GetController());
    return nullptr;
}

// A server move, and the update and attack that tend to follow it, read
// the pawn's place and level, its block of message fields and most of its
// controller. With hundreds of pawns in the world these lines are seldom in
// the cache, and the steps of the move would wait for them one after
// another: their loads are started together here instead.
void PrefetchMoveFields(KPawnBase* pawn) {
    if (KPawnBase::IsNPCKind(pawn->GetActorKind()) && pawn->IsKindOf(KRUNTIME_CLASS(KNPCBase)))
        __builtin_prefetch(&static_cast<KNPCBase*>(pawn)->m_pAIController);
    __builtin_prefetch(&pawn->m_Pos);
    __builtin_prefetch(&pawn->m_pMotionFocusPawn);        // the block's first line
    __builtin_prefetch(&pawn->m_byCloakHiddenByMotion);  // and its last
}

void PrefetchController(const KOrvansController* controller) {
    // The lines of the fields the messages use, the first line of a derived
    // controller's own (an NPC's controller keeps its pawn there), then the
    // command queue's storage.
    const char* at = reinterpret_cast<const char*>(controller);
    const size_t hot = reinterpret_cast<const char*>(&controller->m_bChase) - at;
    for (size_t offset = 0; offset < hot; offset += 64) __builtin_prefetch(at + offset);
    __builtin_prefetch(at + sizeof(KOrvansController) - 1);
    __builtin_prefetch(controller->GetCmdQueue().GetData());
}

}  // namespace

int GameClientBridge::ProcessLogoutCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (byCmdType != 0) return 0;
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    return player->S2CLogoutRes(message);
    K_GUARD_END(u"GameClientBridge::ProcessLogoutCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Logout, GameClientBridge, ProcessLogoutCommand);

int GameClientBridge::ProcessWarpCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (byCmdType == 8 || byCmdType == 45) {
        KPlayerBase* main = MainPlayer();
        if (!main) return -1;
        return byCmdType == 8 ? main->S2CWarpPassportConfirm(message) : main->S2CBranchWarp(message);
    }
    KPlayerBase* player = AsPlayer(FindPayloadActor(message));
    if (!player) return -1;
    switch (byCmdType) {
    case 0: return player->S2CWarpResult(message);
    case 5: return player->S2CWarpPassportInfo(message);
    case 6: return player->S2CSetupPassportRes(message);
    case 7: return player->S2CPassportWarpRes(message);
    case 12: return player->S2CConcourseWarpInfoRes(message);
    case 32: return player->S2CSameMapWarp(message);
    case 33: return player->S2COtherMapWarp(message);
    case 40: return player->S2CReviverRes(message);
    case 41: return player->S2CReviverInvi(message);
    case 42: return player->S2CSetRevive(message);
    case 44: return player->S2CSetPos(message);
    case 46: return player->S2CommonInsWarpRes(message);
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, kPawnHandlerLogCategory,
                                            u"KPlayerBase::ProcessWarpCommand()  byCmdType = %d\n", int32_t(byCmdType));
        return -1;
    }
    K_GUARD_END(u"GameClientBridge::ProcessWarpCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Warp, GameClientBridge, ProcessWarpCommand);

int GameClientBridge::ProcessMoveCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KActor* actor = FindPayloadActor(message);
    if (!actor || !KPawnBase::IsPawnKind(actor->GetActorKind())) return -1;
    switch (byCmdType) {
    case 1: {
        if (KPawnBase* pawn = KPawnBase::FromActor(actor)) PrefetchMoveFields(pawn);
        KOrvansController* controller = PawnController(actor);
        if (!controller) return -1;  // a pawn without a controller cannot be moved
        PrefetchController(controller);
        message.Skip(8);  // the id: the controller reads the move after it
        return controller->S2CSpawnMove(message);
    }
    case 2: {
        // Only players have the walk-flag byte.
        KPlayerBase* player = AsPlayer(actor);
        if (!player) return -1;
        SObjectByteRecord walk;
        if (!ReadRecord(message, walk)) return -1;
        player->PawnState().m_byWalkFlag = walk.byValue;
        return 0;
    }
    default: return -1;
    }
    K_GUARD_END(u"GameClientBridge::ProcessMoveCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Move, GameClientBridge, ProcessMoveCommand);

int GameClientBridge::ProcessLifeSkillCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    switch (byCmdType) {
    case 0: return player->S2CUpdateLearnSkill(message);
    case 1: return player->S2CLearnLifeSkill(message);
    case 2: return player->S2CSetLifeSkillExp(message);
    case 3: return player->S2CLearnMiscSkill(message);
    case 4: return player->S2CInitLifeSkillExp(message);
    default:
        ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessLifeSkillCommand() byCmdType", byCmdType, false);
        return ReportUnknownSubCommand(eUnknownSub_FatalReport, u"Fatal error!!", byCmdType, false, 1, 0);
    }
    K_GUARD_END(u"GameClientBridge::ProcessLifeSkillCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_LifeSkill, GameClientBridge, ProcessLifeSkillCommand);

int GameClientBridge::ProcessGatherCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    // The actor first: an unbound id with a wrong sub command does nothing.
    KActor* actor = FindPayloadActor(message);
    if (!actor) return -1;
    if (byCmdType != 0) return ReportUnknownSubCommand(eUnknownSub_FatalReport, u"Fatal error!!", byCmdType, false, 1, 0);
    if (KPlayerBase* player = AsPlayer(actor)) {
        SPlayerGatherRecord gather;
        if (!ReadRecord(message, gather)) return -1;
        return player->S2CGather(gather);
    }
    if (actor->GetActorKind() == KInteractiveActor::kInteractiveActorKind) {
        auto* interactive = dynamic_cast<KInteractiveActor*>(actor);
        if (!interactive) return -1;
        SInteractiveStateRecord gather;
        if (!ReadRecord(message, gather)) return -1;
        return interactive->S2CGather(gather);
    }
    return 0;
    K_GUARD_END(u"GameClientBridge::ProcessGatherCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Gather, GameClientBridge, ProcessGatherCommand);

int GameClientBridge::ProcessSocialMotionCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KActor* actor = FindPayloadActor(message);
    if (!actor || !KPawnBase::IsPawnKind(actor->GetActorKind())) return -1;
    KPlayerBase* player = AsPlayer(actor);
    auto* pawn = dynamic_cast<KPawnBase*>(actor);
    switch (byCmdType) {
    case 1:
        if (player) return player->S2CPlayMotion(message);
        return pawn ? pawn->S2CPlayMotion(message) : -1;
    case 2:
        if (player) return player->S2CPlayEmotionSymbol(message);
        return pawn ? pawn->S2CPlayEmotionSymbol(message) : -1;
    default: return ReportUnknownSubCommand(eUnknownSub_FatalReport, u"Fatal error!!", byCmdType, false, 1, 0);
    }
    K_GUARD_END(u"GameClientBridge::ProcessSocialMotionCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_SocialMotion, GameClientBridge, ProcessSocialMotionCommand);

int GameClientBridge::ProcessShowSloganCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    (void)byCmdType;
    KPlayerBase* player = AsPlayer(FindPayloadActor(message));
    if (!player) return -1;
    SObjectByteRecord shown;
    CMessageReader head(message);
    if (!ReadRecord(head, shown)) return -1;
    if (shown.byValue == 0) {
        player->SetShowSlogan(0);
        return 0;
    }
    // The text ends at its zero unit or with what was received: a slogan
    // cut short keeps what came.
    SSloganRecord slogan;
    slogan.Read(message);
    player->SetShowSlogan(1);
    player->SetSloganText(KBasicString(slogan.strText.c_str()));
    return 0;
    K_GUARD_END(u"GameClientBridge::ProcessShowSloganCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_ShowSlogan, GameClientBridge, ProcessShowSloganCommand);

int GameClientBridge::ProcessGameTimeLimitCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = AsMainPlayer(FindPayloadActor(message));
    if (!player) return -1;
    if (byCmdType == 0) return player->S2CGameTimeLimitNotify(message);
    return ReportUnknownSubCommand(eUnknownSub_DebugLine,
                                   u"Debug：GameClientBridge::ProcessGameTimeLimitCommand() ERROR byCmdType=", byCmdType);
    K_GUARD_END(u"GameClientBridge::ProcessGameTimeLimitCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_GameTimeLimit, GameClientBridge, ProcessGameTimeLimitCommand);

int GameClientBridge::ProcessSystemCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    switch (byCmdType) {
    case 0: return player->S2CCheckLevelVersion(message);
    case 2: {
        SSystemValueRecord version;
        if (!ReadRecord(message, version)) return -1;
        return player->S2CCheckVersion(version.nValue);
    }
    case 3: {
        SDropPlayerRecord drop;
        if (!ReadRecord(message, drop)) return -1;
        return player->S2CDropPlayer(drop);
    }
    case 4: {
        SSystemValueRecord minutes;
        if (!ReadRecord(message, minutes)) return -1;
        CRentManager::Instance()->SetNowPassedMinute(minutes.nValue);
        return 0;
    }
    case 5: {
        SServerCloseRecord close;
        if (!ReadRecord(message, close)) return -1;
        if (close.byClosing != 0) {
            player->StartServerCloseTime();
            return 0;
        }
        // The notice of a close to come, as an event tip of the centre window.
        KBasicString format, text;
        if (CStringInfoManager::Instance()->GetStringInfoData(1268, format) != 0) return 0;
        text.sprintf(format.c_str(), close.nSeconds);
        SBroadcastTextHooks::ShowCenterEventTip(text);
        return 0;
    }
    default: return -1;
    }
    K_GUARD_END(u"GameClientBridge::ProcessSystemCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_System, GameClientBridge, ProcessSystemCommand);

// ---- the main player and the player class tests the handlers of every area use ----

KPlayerBase* GameClientBridge::MainPlayer() { return KPlayerBase::s_pMainPlayer; }

KPlayerBase* GameClientBridge::AsPlayer(KActor* actor) {
    K_GUARD_BEGIN
    if (!actor || actor->IsDestroyed() || actor->GetActorKind() != KPlayerBase::kPlayerActorKind) return nullptr;
    return dynamic_cast<KPlayerBase*>(actor);
    K_GUARD_END(u"GameClientBridge::AsPlayer")
}

KPlayerBase* GameClientBridge::AsMainPlayer(KActor* actor) {
    K_GUARD_BEGIN
    KPlayerBase* player = AsPlayer(actor);
    return player && player->m_bMainPlayer ? player : nullptr;
    K_GUARD_END(u"GameClientBridge::AsMainPlayer")
}
