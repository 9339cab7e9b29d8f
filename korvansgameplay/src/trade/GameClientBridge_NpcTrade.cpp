// The NPC shop's messages (55): the shop's answer to a purchase or sale
// and the opening of a shop (55/0, KPlayerBase::S2CTradeResponse, defined
// here beside the shop window it fills), the exchange result (55/1) and the
// limited-goods update (55/3).
#include "audio/SystemSoundManager.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "trade/KOrvanExchangeDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "trade/KOrvanNPCTradeDlg.h"
#include "trade/NpcTradeManager.h"
#include "trade/NpcTradeMessages.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"

namespace {

// 55/x diagnostics: chat lines only while debug texts are on.
void NpcTradeDiagnostic(const char16_t* text) {
    if (IsDebugOutputOn()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void NpcShopAnswerDebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// A record that does not fit the message: -1 and a line.
int NpcTradeShortMessage(const char16_t* name, int32_t size, int32_t needed) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s: %d bytes, %d needed\n", name, size, needed);
    return -1;
}

}  // namespace

// The NPC shop's answer (55/0), defined beside the shop window it fills.
int KPlayerBase::S2CTradeResponse(CMessageReader& message) {
    K_GUARD_BEGIN
    SNpcTradeAnswerRecord answer;
    if (!answer.Read(message))
        return NpcTradeShortMessage(u"KPlayerBase::S2CTradeResponse", int32_t(message.Size()),
                                    LeastRecordBytes<SNpcTradeAnswerRecord>());
    if (!KWindowManager::Exists()) return -1;
    auto* shop = KWindowManager::Instance()->FindDialog<KOrvanNPCTradeDlg>(KOrvanNPCTradeDlg::kKind);
    if (!shop) return -1;
    const uint8_t kind = answer.byTradeKind;
    const uint8_t result = answer.byResult;
    if (result != 0) {
        struct SCode {
            uint8_t result;
            uint32_t string;
        };
        static const SCode kCodes[] = {{1, 50030},  {2, 2100},   {3, 2127},   {4, 50031},  {5, 50032},  {6, 50046},
                                       {7, 50047},  {8, 50053},  {9, 50048},  {10, 50049}, {11, 50050}, {12, 50045},
                                       {13, 20310}, {14, 20311}, {15, 20312}, {22, 84700}, {23, 84703}, {24, 84701}};
        for (const SCode& code : kCodes)
            if (code.result == result) {
                if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(code.string);
                return 0;
            }
        NpcShopAnswerDebugLine(u"Debug：S2CTradeResponse() Result");
        return -1;
    }
    if (kind == 1 || kind == 2) {
        // Bought or sold: the money texts change; the lines and the
        // selection stay.
        if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(kind == 1 ? 111 : 112);
        shop->UpdateRenderString();
        return 0;
    }
    if (kind != 0) {
        NpcShopAnswerDebugLine(u"Debug：S2CTradeResponse() byTradeType");
        return -1;
    }
    const uint64_t npcId = answer.qwNpcID;
    GameClientBridge* bridge = GameClientBridge::Dispatching() ? GameClientBridge::Dispatching() : KOrvansController::s_pBridge;
    KActor* actor = nullptr;
    if (bridge) bridge->FindKActor(uint32_t(npcId), uint32_t(npcId >> 32), &actor);
    KNPCBase* npc = actor && actor->GetActorKind() == KNPCBase::kNPCActorKind ? dynamic_cast<KNPCBase*>(actor) : nullptr;
    if (!npc || !npc->IsFunctionNPC() || !shop->SetSeller1(npc, answer.bySellerParam)) {
        ToggleNpcFuncView(2, 1, 0);
        return -1;
    }
    // The price rate applies where the NPC offers the shop's menu item; a
    // rate of 0 is no rate.
    if (npc->m_pNPCDescribe && npc->m_pNPCDescribe->CheckNpcMenuItemExist(1, -1)) {
        shop->m_byMenuValue = answer.byMenuValue;
        if (answer.byMenuValue) shop->m_nPriceRate = answer.byMenuValue;
    }
    shop->RefreshPageBtn();
    shop->UpdateSaleList();
    shop->UpdateRenderString();
    KWindowManager::Instance()->HideAllExclusiveDialog(0);
    KWindowManager::Instance()->ShowDialog(0x12, KOrvanNPCTradeDlg::kKind, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CTradeResponse")
}

int GameClientBridge::ProcessNPCTradeCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    switch (byCmdType) {
    case 0: return player->S2CTradeResponse(message);
    case 1: {
        SNpcExchangeResultRecord exchange;
        if (!ReadRecord(message, exchange)) return -1;
        if (KOrvanExchangeDlg* exchangeWindow = KOrvanExchangeDlg::Find()) exchangeWindow->DoAfterExchange();
        if (exchange.byResult == 1) {
            CStringInfoManager::Instance()->ShowGameMessage(16294);
            NpcTradeDiagnostic(u"Debug：ExchangeItem Success");
        } else {
            NpcTradeDiagnostic(u"Debug：ExchangeItem Fail");
        }
        return 0;
    }
    case 3: {
        if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENPCLIMITTRADE)) {
            NpcTradeDiagnostic(u"Debug：UpdateNPCLimitTradeData Fail");
            return 0;
        }
        SNpcLimitTradeRecord update;
        if (!ReadRecord(message, update)) return -1;
        CNpcTradeManager* trade = CNpcTradeManager::Instance();
        if (update.byResult != 0 || !trade->GetNpcTradePageList(update.wShopID) || update.byCount == 0) return 0;
        // Entry 0's page is searched for every entry; those past the message
        // are not read. A page 0 drops the update (-1).
        if (trade->ApplyLimitTradeUpdate(update.wShopID, update.byCount, message) < 0) return -1;
        if (KWindowManager::Exists())
            if (auto* shop = KWindowManager::Instance()->FindDialog<KOrvanNPCTradeDlg>(KOrvanNPCTradeDlg::kKind))
                if (shop->IsVisible()) shop->UpdateSaleList();
        return 0;
    }
    default:
        NpcTradeDiagnostic(u"Debug：ProcessNPCTradeCommand() Undefine Type");
        return -1;
    }
    K_GUARD_END(u"GameClientBridge::ProcessNPCTradeCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_NPCTrade, GameClientBridge, ProcessNPCTradeCommand);
