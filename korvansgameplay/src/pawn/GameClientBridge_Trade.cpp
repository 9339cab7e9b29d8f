// The bridge's handlers of trade: trade between players (41), stalls (47)
// and NPC trade (55).
#include "bridge/GameClientBridge.h"

#include "base/SysFunctionManager.h"
#include "pawn/KPlayerBase.h"
#include "trade/KOrvanNPCTradeDlg.h"
#include "trade/NpcTradeManager.h"
#include "ui/KWindowManager.h"
#include "trade/NpcTradeMessages.h"
#include "base/StringInfoManager.h"

namespace {

// 55/x diagnostics: chat lines only while debug texts are on.
void TradeDiagnostic(const char16_t* text) {
    if (IsDebugOutputOn()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

}  // namespace

int GameClientBridge::ProcessP2PTradeCommand(uint8_t byCmdType, CMessageReader& message) {
    KPlayerBase* player = AsMainPlayer(FindPayloadActor(message));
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
}
GAME_MESSAGE_HANDLER(eMainFuncType_P2PTrade, GameClientBridge, ProcessP2PTradeCommand);

int GameClientBridge::ProcessStallItemCommand(uint8_t byCmdType, CMessageReader& message) {
    auto family = [&](size_t offset) -> KPlayerBase* {
        KActor* actor = FindPayloadActor(message, offset);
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
    case 11: player = family(8); break;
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
    default: return player->S2CSetStallSize(message);
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_StallItem, GameClientBridge, ProcessStallItemCommand);

int GameClientBridge::ProcessNPCTradeCommand(uint8_t byCmdType, CMessageReader& message) {
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    const int32_t n = int32_t(message.Size());
    switch (byCmdType) {
    case 0: return player->S2CTradeResponse(message);
    case 1: {
        SNpcExchangeResultRecord exchange;
        if (!ReadRecord(message, exchange)) return -1;
        PendingOperation(u"KOrvanExchangeDlg::DoAfterExchange", n);
        if (exchange.byResult == 1) {
            CStringInfoManager::Instance()->ShowGameMessage(16294);
            TradeDiagnostic(u"Debug：ExchangeItem Success");
        } else {
            TradeDiagnostic(u"Debug：ExchangeItem Fail");
        }
        return 0;
    }
    case 3: {
        if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENPCLIMITTRADE)) {
            TradeDiagnostic(u"Debug：UpdateNPCLimitTradeData Fail");
            return 0;
        }
        SNpcLimitTradeRecord update;
        if (!ReadRecord(message, update)) return -1;
        CNpcTradeManager* trade = CNpcTradeManager::Instance();
        if (update.byResult != 0 || !trade->GetNpcTradePageList(update.wShopID) || update.byCount == 0) return 0;
        // Each record names its own page; those past the message are not read.
        trade->ApplyLimitTradeUpdate(update.wShopID, update.byCount, message);
        if (KWindowManager::Exists())
            if (auto* shop = KWindowManager::Instance()->FindDialog<KOrvanNPCTradeDlg>(KOrvanNPCTradeDlg::kKind))
                if (shop->IsVisible()) shop->UpdateSaleList();
        return 0;
    }
    default:
        TradeDiagnostic(u"Debug：ProcessNPCTradeCommand() Undefine Type");
        return -1;
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_NPCTrade, GameClientBridge, ProcessNPCTradeCommand);
