// The bridge's handlers of trade: trade between players (41) and stalls
// (47). NPC trade (55) is the shop's (trade/GameClientBridge_NpcTrade.cpp).
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

#include "pawn/KPlayerBase.h"

// Resolves the player from the payload before looking at the sub-command, then returns the chosen
// handler's result unchanged.
int GameClientBridge::ProcessP2PTradeCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = AsMainPlayer(FindPayloadActor(message));
    // This comes before the switch, so an unknown sub-command whose payload gives no main player
    // returns -1 without being reported.
    if (!player) return -1;
    switch (byCmdType) {
    case 1: return player->execS2CInvitePCTOPCTrade(message);
    case 3: return player->execS2CPCTOPCTradeResult(message);
    case 10: return player->execS2CPCTOPCTradeSelectItem(message);
    case 11: return player->execS2CPCTOPCTradeItemInfo(message);
    case 12: return player->execS2CPCTOPCTradePrev(message);
    case 30: return player->execS2CPCTOPCTradeCommit(message);
    case 201: return player->execS2CPVPTrade(message);
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：S2CGamePlay_PCTOPCTrade() ERROR byCmdType=",
                                       byCmdType);
    }
    K_GUARD_END(u"GameClientBridge::ProcessP2PTradeCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_P2PTrade, GameClientBridge, ProcessP2PTradeCommand);

// Works in two passes over byCmdType: the first picks the player and turns unknown types away, the
// second calls the handler. A new type needs a case in both.
int GameClientBridge::ProcessStallItemCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    auto family = [&](size_t offset) -> KPlayerBase* {
        KActor* actor = FindPayloadActor(message, offset);
        // All bits of the player kind must be set, but further bits may be too, so this is wider
        // than an equality test. The cast below can still yield null.
        if (!actor || (actor->GetActorKind() & KPlayerBase::kPlayerActorKind) != KPlayerBase::kPlayerActorKind)
            return nullptr;
        return dynamic_cast<KPlayerBase*>(actor);
    };
    KPlayerBase* player = nullptr;
    switch (byCmdType) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 9:
    case 10: player = family(0); break;
    // Type 11 is looked up with offset 8 instead of 0.
    case 11: player = family(8); break;
    // Type 12 takes no actor from the payload.
    case 12: player = MainPlayer(); break;
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessStallItemCommand() Undefine Type", byCmdType,
                                       false);
    }
    if (!player) return -1;
    switch (byCmdType) {
    case 1: return player->S2CKeepStall(message);
    case 3: return player->S2CStallItem(message);
    case 6: return player->S2CUpdateStall(message);
    case 8: return player->S2CStopUpdateStall(message);
    case 9: return player->S2CStallErrorResult(message);
    case 10: return player->S2CStallUpdateAll(message);
    case 11: return player->S2CStallUpdateOne(message);
    // Only type 12 gets here now. A type 13 added to the first switch alone would also end up in
    // S2CSetStallSize.
    default: return player->S2CSetStallSize(message);
    }
    K_GUARD_END(u"GameClientBridge::ProcessStallItemCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_StallItem, GameClientBridge, ProcessStallItemCommand);
