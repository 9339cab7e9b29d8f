// KPlayerBase: trade between players (main type 41). The local player's
// pawn keeps both sides' steps; the senders ask the server for every change
// and the handlers apply what it sends back, driving the trade window
// (1282) through base/TradeWindowHooks.h. docs/trade.md.
#include "pawn/KPlayerBase.h"

#include <cstring>

#include "base/GamePlaySettings.h"
#include "base/MainPlayerHooks.h"
#include "base/StringInfoManager.h"
#include "base/TradeWindowHooks.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "mall/IBShopManager.h"
#include "minigames/PlayerMiniGameState.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerController.h"
#include "trade/PlayerTradeState.h"
#include "trade/TradeMessages.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

// The execC2S senders pass this to CheckIsLegalCommand first and return -1, with nothing sent,
// when it is refused.
constexpr int32_t kTradeCommand = 17;
constexpr uint16_t kTradeDialog = 1282;
// Marks the invitation's message box, so that the callback can tell its answer from that of
// another box.
constexpr uint16_t kInviteBoxTag = 1;
constexpr int32_t kPlayerTradeErrorKind = 28;

KWindowManager* PlayerTradeWindows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

// Shown on screen with debug output on; otherwise the text is dropped.
void TradeDebug(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

void TradeMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

void TradeMessage(uint32_t id, const KBasicString& name) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, name);
}

KOrvanBackpackMainDlg* TradeBackpack() {
    KWindowManager* windows = PlayerTradeWindows();
    return windows ? windows->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind) : nullptr;
}

void ClearTaken() {
    if (KOrvanBackpackMainDlg* backpack = TradeBackpack()) backpack->ClearDragCount();
}

void CancelItemSelect() {
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->CancelMouseSelectItemMode(1);
}

// Looks up a player by a 64-bit id, passed as its low and high halves: 0x0000000200000005 becomes
// 5 and 2. Gives null when the bridge does not find the actor or it is not a player, so callers
// must cope with a partner who cannot be found.
KPlayerBase* TradePlayer(uint64_t id) {
    GameClientBridge* bridge = KOrvansController::s_pBridge;
    KActor* actor = nullptr;
    if (!bridge || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1 || !actor) return nullptr;
    if (actor->GetActorKind() != KPlayerBase::kPlayerActorKind) return nullptr;
    return dynamic_cast<KPlayerBase*>(actor);
}

// A null player or one without a controller is skipped, which lets the result handler pass its
// partner lookup in untested.
void SetTradeState(KPlayerBase* player, int32_t state) {
    if (player && player->GetPlayerController()) player->GetPlayerController()->SetCurrentState(state, 1, 0.0f);
}

// Sends a default record, so the sub-code alone tells the server what is meant: 11 for item info,
// 12 for a step back, 20 for cancel. Any negative send result becomes -1, the rest 0.
int SendTradeId(uint8_t sub) {
    return SendRecord(eDestServerType_Game, eMainFuncType_P2PTrade, sub, SPCTOPCTradeIdRecord{}) < 0 ? -1 : 0;
}

}  // namespace

// ---------------------------------------------------------------- senders

// 41/2: the answer to an invitation (0 accept, 2 refused, 3 busy).
int KPlayerBase::execC2SInvitePCTOPCTradeResp2(uint64_t inviterId, uint8_t answer) {
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(kTradeCommand)) return -1;
    return SendRecord(eDestServerType_Game, eMainFuncType_P2PTrade, 2, SPCTOPCTradeAnswerRecord{inviterId, answer}) < 0 ? -1
                                                                                                                      : 0;
    K_GUARD_END(u"KPlayerBase::execC2SInvitePCTOPCTradeResp2")
}

// Asks the server to change an offer and alters nothing here; the trade window follows when
// execS2CPCTOPCTradeSelectItem gets the reply.
int KPlayerBase::execC2SPCTOPCTradeSelectItem(const SPCTOPCTRADESELECT& record) {
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(kTradeCommand)) return -1;
    // Items with user flag 8 are stopped before sending. An id of 0 names no item, so it skips the
    // test and is sent.
    if (record.unItemID && CItemManager::Exists() && CItemManager::Instance()->CheckUserFunctionFlag(record.unItemID, 8))
        return -1;
    return SendRecord(eDestServerType_Game, eMainFuncType_P2PTrade, 10, record) < 0 ? -1 : 0;
    K_GUARD_END(u"KPlayerBase::execC2SPCTOPCTradeSelectItem")
}

int KPlayerBase::execC2SPCTOPCTradeItemInfo() {
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(kTradeCommand)) return -1;
    return SendTradeId(11);
    K_GUARD_END(u"KPlayerBase::execC2SPCTOPCTradeItemInfo")
}

// Neither side's step changes here. Both go back to editing when execS2CPCTOPCTradePrev arrives.
int KPlayerBase::execC2SPCTOPCTradePrev() {
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(kTradeCommand)) return -1;
    return SendTradeId(12);
    K_GUARD_END(u"KPlayerBase::execC2SPCTOPCTradePrev")
}

int KPlayerBase::execC2SPCTOPCTradeCancel() {
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(kTradeCommand)) return -1;
    // Comes after the legality check, so a refused command keeps the backpack's taken counts. They
    // are released before the send, whatever its result.
    ClearTaken();
    return SendTradeId(20);
    K_GUARD_END(u"KPlayerBase::execC2SPCTOPCTradeCancel")
}

int KPlayerBase::execC2SPCTOPCTradeCommit(const SPCTOPCTradeCommitRecord& list) {
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(kTradeCommand)) return -1;
    // The list already carries what is being traded, so the backpack's taken counts can be
    // released before it is sent.
    ClearTaken();
    return SendRecord(eDestServerType_Game, eMainFuncType_P2PTrade, 30, list) < 0 ? -1 : 0;
    K_GUARD_END(u"KPlayerBase::execC2SPCTOPCTradeCommit")
}

// ---------------------------------------------------------------- the invitation

int KPlayerBase::execS2CInvitePCTOPCTrade(CMessageReader& message) {
    // Answers at once when the player cannot or will not trade, and otherwise asks with a message
    // box. Each early exit after a readable message sends refuse or busy, so the inviter is not
    // left waiting. Returns -1 for an unreadable message alone.
    K_GUARD_BEGIN
    SPCTOPCTradeInviteRecord invite;
    if (!ReadRecord(message, invite)) return -1;
    const KBasicString name(invite.strInviterName.c_str());
    // Returns 0 whatever the send gives, because the message itself was handled.
    auto answer = [&](uint8_t value) {
        execC2SInvitePCTOPCTradeResp2(invite.qwInviterID, value);
        return 0;
    };
    // Tested first, so a blacklisted inviter is refused before the player's item selection is
    // disturbed or a box is shown.
    if (SMainPlayerHooks::IsBlackListedName(name))
        return answer(ePCTOPCTradeAnswer_Refuse);
    if (MiniGameState().IsLittleGameBusy()) return answer(ePCTOPCTradeAnswer_Busy);
    CancelItemSelect();
    const SGamePlaySettings* settings = GamePlaySettings();
    if (settings && settings->GetInterfaceOption(SGamePlaySettings::eIO_NoP2PTrade))
        return answer(ePCTOPCTradeAnswer_Refuse);
    KWindowManager* windows = PlayerTradeWindows();
    // One invitation box at a time: while the flag is set, a further inviter who gets this far is
    // told busy. An open item shop or a missing window manager gives the same answer.
    if (m_bConfirmBoxOpen || !CIBShopManager::IsHideIBShopDlg() || !windows) return answer(ePCTOPCTradeAnswer_Busy);
    KBasicString text = name;
    KBasicString question;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(2121, question);
    text += question;
    // Stays set until MessageDlgCallBack_PCTOPCTrade clears it.
    m_bConfirmBoxOpen = 1;
    uint8_t data[8];
    // The inviter's id goes along with the box as 8 raw bytes, because the callback has no other
    // way to know whom to answer.
    std::memcpy(data, &invite.qwInviterID, sizeof(data));
    windows->MessageBox(&text, 24, this, &KPlayerBase::MessageDlgCallBack_PCTOPCTrade, 4, 4, 1, 0, kInviteBoxTag, 0, data,
                        int32_t(sizeof(data)), 0.0f, 0, 0, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::execS2CInvitePCTOPCTrade")
}

// Static, so the pawn comes in as the owner. Answer 8 accepts and 16 refuses.
void KPlayerBase::MessageDlgCallBack_PCTOPCTrade(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* player = static_cast<KPlayerBase*>(owner);
    if (!player) return;
    // Tested before the open-box flag is cleared, so the answer to some other box cannot reopen
    // the way for a second invitation.
    if (tag != kInviteBoxTag) {
        TradeDebug(u"Debug：MessageDlgCallBack_PCTOPCTrade() eRegion EPCTOPCTRADE_STEP");
        return;
    }
    player->m_bConfirmBoxOpen = 0;
    // Stays 0 if the box hands back no data or fewer than 8 bytes.
    uint64_t inviter = 0;
    if (data && size >= int32_t(sizeof(inviter))) std::memcpy(&inviter, data, sizeof(inviter));
    if (answer == 8) player->execC2SInvitePCTOPCTradeResp2(inviter, ePCTOPCTradeAnswer_Accept);
    else if (answer == 16) player->execC2SInvitePCTOPCTradeResp2(inviter, ePCTOPCTradeAnswer_Refuse);
    else TradeDebug(u"Debug：MessageDlgCallBack_PCTOPCTrade() eRegion EMESSAGEBOXBUTTON");
    K_GUARD_END(u"KPlayerBase::MessageDlgCallBack_PCTOPCTrade")
}

// ---------------------------------------------------------------- results and offers

int KPlayerBase::execS2CPCTOPCTradeResult(CMessageReader& message) {
    // Result 0 opens the trade, 1 to 5 show a text and leave the steps alone, and 6 to 11 close it
    // through the shared ending. Any other value returns -1.
    K_GUARD_BEGIN
    SPCTOPCTradeResultRecord result;
    if (!ReadRecord(message, result)) return -1;
    const KBasicString name(result.strPartnerName.c_str());
    KPlayerBase* partner = TradePlayer(result.qwPartnerID);
    KWindowManager* windows = PlayerTradeWindows();
    // Results 6-11 end the trade, each with its text.
    auto end = [&](uint32_t text, bool named) {
        SetTradeState(this, EPS_Stand);
        SetTradeState(partner, EPS_Stand);
        if (named) TradeMessage(text, name);
        else TradeMessage(text);
        TradeState().m_nMyPCTOPCTradeStep = TradeState().m_nOtherPCTOPCTradeStep = EPCTOPCTRADE_STEP_IDLE;
        if (windows && windows->GetDialog(kTradeDialog)) windows->ShowDialog(1, kTradeDialog, 0);
        return 0;
    };
    switch (result.byResult) {
        case 0:
            CancelItemSelect();
            SetTradeState(this, EPS_Trade);
            SetTradeState(partner, EPS_Trade);
            TradeMessage(2115, name);
            // Both sides start in the edit step, so nothing is left over from an earlier trade
            // when the window is filled.
            TradeState().m_nMyPCTOPCTradeStep = TradeState().m_nOtherPCTOPCTradeStep = EPCTOPCTRADE_STEP_EDIT;
            STradeWindowHooks::StartTrade(result.byOwnOnLeft, name.c_str(), result.qwPartnerID);
            if (windows) {
                windows->HideAllExclusiveDialog(0);
                if (windows->GetDialog(kTradeDialog)) windows->ShowDialog(0x12, kTradeDialog, 0);
            }
            if (KOrvanBackpackMainDlg* backpack = TradeBackpack()) backpack->ReceiveAllAlonePage();
            return 0;
        case 1: TradeMessage(2116); return 0;
        case 2: TradeMessage(2117, name); return 0;
        case 3: TradeMessage(2131, name); return 0;
        case 4: TradeMessage(2126); return 0;
        case 5: TradeMessage(2132); return 0;
        case 6: return end(2119, false);
        case 7: return end(50058, true);
        case 8: return end(2124, false);
        case 9: return end(2125, false);
        case 10: return end(2128, false);
        // Same text as result 4, but this one also ends the trade, while 4 leaves states and steps
        // untouched.
        case 11: return end(2126, false);
        default: {
            KBasicString text;
            text.sprintf(u"DEBUG:execS2CPCTOPCTradeResult() ERROR, EPCTOPCTRADE_RESULT=%d", int32_t(result.byResult));
            TradeDebug(text);
            return -1;
        }
    }
    K_GUARD_END(u"KPlayerBase::execS2CPCTOPCTradeResult")
}

// The server's word on an offer from either side. A nonzero result is a refusal: the error is
// shown and the window's items stay as they are.
int KPlayerBase::execS2CPCTOPCTradeSelectItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SPCTOPCTRADESELECT record;
    if (!ReadRecord(message, record)) return -1;
    if (record.byResult != 0) {
        ShowItemResponseError(kPlayerTradeErrorKind, record.byResult, record.unItemID, record.bySlot);
        return 0;
    }
    // Exactly 1 means the player's own side; any other value goes to the partner's.
    if (record.byIsOwn == 1) STradeWindowHooks::SetMyItemInfo(record);
    else STradeWindowHooks::SetOtherItemInfo(record);
    return 0;
    K_GUARD_END(u"KPlayerBase::execS2CPCTOPCTradeSelectItem")
}

// Moves the partner to the confirm step. The record is read to check the message, and its contents
// are not used.
int KPlayerBase::execS2CPCTOPCTradeItemInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    SPCTOPCTradeIdRecord record;
    if (!ReadRecord(message, record)) return -1;
    TradeState().m_nOtherPCTOPCTradeStep = EPCTOPCTRADE_STEP_CONFIRM;
    STradeWindowHooks::RefreshTrade(false);
    return 0;
    K_GUARD_END(u"KPlayerBase::execS2CPCTOPCTradeItemInfo")
}

int KPlayerBase::execS2CPCTOPCTradePrev(CMessageReader& message) {
    K_GUARD_BEGIN
    SPCTOPCTradeIdRecord record;
    if (!ReadRecord(message, record)) return -1;
    // Must read the step before the next line resets it. A side that had already committed replies
    // with one step back of its own; after the reset it is editing, so a repeated message brings
    // no further reply and the two clients cannot go on answering each other.
    if (TradeState().m_nMyPCTOPCTradeStep == EPCTOPCTRADE_STEP_COMMIT) SendTradeId(12);
    TradeState().m_nMyPCTOPCTradeStep = TradeState().m_nOtherPCTOPCTradeStep = EPCTOPCTRADE_STEP_EDIT;
    STradeWindowHooks::RefreshTrade(true);
    return 0;
    K_GUARD_END(u"KPlayerBase::execS2CPCTOPCTradePrev")
}

int KPlayerBase::execS2CPCTOPCTradeCommit(CMessageReader& message) {
    K_GUARD_BEGIN
    SPCTOPCTradeCountDownRecord record;
    if (!ReadRecord(message, record)) return -1;
    // A player who is still editing has confirmed nothing, so the partner's commit is ignored and
    // no countdown starts.
    if (TradeState().m_nMyPCTOPCTradeStep == EPCTOPCTRADE_STEP_EDIT) return 0;
    TradeState().m_nOtherPCTOPCTradeStep = EPCTOPCTRADE_STEP_COMMIT;
    STradeWindowHooks::RefreshTrade(false);
    // The length comes from the server's record, not from a local constant.
    STradeWindowHooks::TradeCountDown(record.bySeconds);
    return 0;
    K_GUARD_END(u"KPlayerBase::execS2CPCTOPCTradeCommit")
}

// Code 7 is accepted silently. Others give a debug text and still return 0, unlike an unknown
// value in execS2CPCTOPCTradeResult.
int KPlayerBase::execS2CPVPTrade(CMessageReader& message) {
    K_GUARD_BEGIN
    SPVPTradeRecord record;
    if (!ReadRecord(message, record)) return -1;
    if (record.byCode == 7) return 0;
    KBasicString text;
    text.sprintf(u"DEBUG:execS2CPCTOPCTradeResult() ERROR, EPCTOPCTRADE_RESULT=%d", int32_t(record.byCode));
    TradeDebug(text);
    return 0;
    K_GUARD_END(u"KPlayerBase::execS2CPVPTrade")
}

// ---------------------------------------------------------------- both sides' steps

int32_t KPlayerBase::GetMyPCTOPCTradeStep() const { K_GUARD_BEGIN return TradeState().m_nMyPCTOPCTradeStep;  K_GUARD_END(u"KPlayerBase::GetMyPCTOPCTradeStep") }
// The partner's step is written by the result, item info, step back and commit handlers above.
// Idle is what an ended trade leaves behind.
int32_t KPlayerBase::GetOtherPCTOPCTradeStep() const { K_GUARD_BEGIN return TradeState().m_nOtherPCTOPCTradeStep;  K_GUARD_END(u"KPlayerBase::GetOtherPCTOPCTradeStep") }
