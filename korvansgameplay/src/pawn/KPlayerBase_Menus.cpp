// KPlayerBase: what the context menus and the item dialogs ask of the main
// player (confirmation callback, trade invitation, NPC function views, item
// areas).
#include <cstring>

#include "bridge/GameClientBridge.h"
#include "base/NpcShopHooks.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "npc/KOrvanNPCRecordDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerBoxAnswers.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/PlayerWarp.h"

#include "base/MissionHooks.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/PlayerItemState.h"
#include "items/StorageMessages.h"
#include "ui/KWindowManager.h"
#include "base/PlayerChatHooks.h"
#include "base/StringInfoManager.h"

namespace {

constexpr int32_t kPlayerMenuAnswerConfirmed = 8;
constexpr int32_t kPlayerMenuDelFriend = 12;
constexpr int32_t kPlayerMenuDelGuildMember = 9;
constexpr int32_t kPlayerMenuAnswerCancel = 32;
constexpr uint16_t kPlayerMenuQuitCountDown = 19;
constexpr uint16_t kPlayerMenuReturnCountDown = 22;
constexpr uint16_t kPlayerMenuDropItem = 2;
constexpr uint16_t kPlayerMenuNpcShopPurchase = 42;
constexpr uint16_t kPlayerMenuGiveUpMission = 16;  // the quest log's give-up box: data the 16-bit mission id
constexpr int kPlayerMenuLogCategory = 13;

uint32_t PlayerMenuWord(const void* data, int32_t size, int32_t word) {
    uint32_t value = 0;
    if (data && size >= (word + 1) * 4) std::memcpy(&value, static_cast<const uint8_t*>(data) + word * 4, 4);
    return value;
}

// The revive answer 42/9 (8 bytes): byte 0 = accepted; the offer is no
// longer pending.
int C2SReviveAnswer(KPlayerBase& player, uint8_t accepted) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 3, eMainFuncType_Skill, 9);
    message.WriteU8(accepted);
    message.WriteZeros(3);
    player.PawnState().m_bReviveAsked = 0;
    return SendGameMessage(message, false);
    K_GUARD_END(u"C2SReviveAnswer")
}

}  // namespace

// The common callback of the player's confirmation boxes: clears the
// pending flag; on confirmation (8) function code 12 deletes a friend
// (group = first user-data byte, id = words 1 and 2) and 9 expels a guild
// member (id = words 0 and 1). Any answer to code 45 (the passport
// offer) is told (PassportOfferAnswer); code 13 (a warp record chosen
// at an NPC) warps on Yes and shows the NPC record window again
// otherwise. The user data is read within its size.
void KPlayerBase::MessageDlgCallBack(void* owner, int32_t answer, uint16_t functionCode, void* data, int32_t size) {
    K_GUARD_BEGIN
    KPlayerBase* player = static_cast<KPlayerBase*>(owner);
    if (!player) player = s_pMainPlayer;
    // Any answer clears the flag first (the marriage boxes 64-66 keep it).
    if (player && ClearsBoxFlag(functionCode)) player->m_bConfirmBoxOpen = 0;
    if (IsLeaveBoxCode(functionCode)) {
        LeaveBoxAnswer(player, answer, functionCode);
        return;
    }
    if (BoxCodeAction(player, answer, functionCode, data, size)) return;
    // The revive offer's box (and the dead state's end, answer 0): every
    // answer goes back (42/9), accepting only with a Yes to an offer that
    // is still pending; the offer is no longer pending after it.
    if (functionCode == kReviveOfferBox) {
        if (player)
            C2SReviveAnswer(*player,
                            answer == kPlayerMenuAnswerConfirmed && player->PawnState().m_bReviveAsked ? 1 : 0);
        return;
    }
    // The logout count-down boxes (19 quitting, 22 returning): their one
    // button answers Cancel (32), which cancels the count-down.
    if (functionCode == kPlayerMenuQuitCountDown || functionCode == kPlayerMenuReturnCountDown) {
        if (player && answer == kPlayerMenuAnswerCancel)
            player->C2SLogoutReq(0, functionCode == kPlayerMenuQuitCountDown ? 3 : 7);
        return;
    }
    // The passport offer of 34/8: No refuses it, and says so.
    if (functionCode == kPassportOfferBox) {
        if (player) PassportOfferAnswer(*player, answer, static_cast<const uint8_t*>(data), size);
        return;
    }
    // The NPC talk window's bonus-quest question (31, and 32 for an accept
    // an item started): confirmed, the accept goes out.
    if (functionCode == 31 || functionCode == 32) {
        if (answer == kPlayerMenuAnswerConfirmed) SMissionHooks::TalkAcceptConfirmed(functionCode);
        return;
    }
    // The item-use boxes: each acts on OK only.
    if (functionCode == kUseAskBox || functionCode == kUseServerAskBox2 || functionCode == kUseServerAskBox3 ||
        functionCode == kUseReplaceStateBox) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        const int32_t slot = bytes && size >= 4 ? int32_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24) : -1;
        if (player) UseBoxAnswer(*player, answer, functionCode, slot);
        return;
    }
    // The put-on's binding question: OK sends the put-on again, confirmed.
    if (functionCode == kUseEquipAskBox2 || functionCode == kUseEquipAskBox3) {
        if (player) UseEquipBoxAnswer(*player, answer);
        return;
    }
    // The storage's open question answers either way.
    if (functionCode == kStorageOpenBox) {
        if (player) player->C2SAnswerOpenStorage(answer == kPlayerMenuAnswerConfirmed);
        return;
    }
    if (answer != kPlayerMenuAnswerConfirmed) return;
    switch (functionCode) {
        case kStorageDropBox: {
            // The storage item the destroy box asked about.
            if (!player) break;
            const SStorageDropPending& pending = player->ItemState().m_sStorageDropPending;
            SendRecord(3, 44, 8, SStorageSlotRequest{pending.wSlot, pending.byCount, pending.dwItemID});
            break;
        }
        case kPlayerMenuDelFriend: {
            if (size < 12) break;
            const uint64_t id = uint64_t(PlayerMenuWord(data, size, 1)) | uint64_t(PlayerMenuWord(data, size, 2)) << 32;
            SPlayerChatHooks::DeleteFriend(uint8_t(PlayerMenuWord(data, size, 0)), id);
            break;
        }
        case kPlayerMenuNpcShopPurchase: {
            // The silver purchase the shop holds back for this box.
            if (!player || !KWindowManager::Exists()) break;
            if (const SNPCTRADEREQ* pending = SNpcShopHooks::PendingPurchase()) player->C2SNPCTradeReq(*pending);
            break;
        }
        case kPlayerMenuDropItem: {
            // The drop the box asked about, as the backpack window keeps it.
            if (!player || !KWindowManager::Exists()) break;
            auto* backpack = KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind);
            if (!backpack) break;
            const KOrvanBackpackMainDlg::SConfirmItemInfo& info = backpack->GetConfirmItemInfo();
            C2SDropItem(info.byUseSlot, info.byUseCount, info.byUseExtra, info.dwUseItemID);
            break;
        }
        case kPlayerMenuGiveUpMission: {
            // Mission id 0 names no mission: nothing is given up.
            if (!data || size < 2) break;
            const uint8_t* bytes = static_cast<const uint8_t*>(data);
            const uint16_t missionId = uint16_t(bytes[0] | bytes[1] << 8);
            if (missionId != 0) C2SSetMission(missionId);
            break;
        }
        case kPlayerMenuDelGuildMember: {
            if (size < 8) break;
            const uint64_t id = uint64_t(PlayerMenuWord(data, size, 0)) | uint64_t(PlayerMenuWord(data, size, 1)) << 32;
            CGuildManager::Instance()->C2SDelGuildMember(id);
            break;
        }
        default:
            // The other answer boxes' actions come with their features.
            CLogManager::Instance()->LogMessage(LOG_NOTICE, kPlayerMenuLogCategory,
                                                u"KPlayerBase::MessageDlgCallBack: no action for function code %d\n",
                                                int32_t(functionCode));
            break;
    }
    K_GUARD_END(u"KPlayerBase::MessageDlgCallBack")
}

// Trade invitation (route 3, main type 41, sub 0: the 8-byte id); 0 when
// sent, -1 when the event state forbids trading (command 17).
int KPlayerBase::execC2SInvitePCTOPCTrade(uint64_t targetId) {
    K_GUARD_BEGIN
    constexpr int32_t kTradeCommand = 17;
    constexpr int32_t kStateStand = 2, kStateSitDown = 8;
    if (!CheckIsLegalCommand(kTradeCommand) || (m_nPlayerStateId != kStateStand && m_nPlayerStateId != kStateSitDown)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(2130);
        return -1;
    }
    if (KBasicString blackName; SPlayerChatHooks::FindBlackName(targetId, blackName)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(2122, blackName);
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, 3, 41, 0);
    message.WriteU64(targetId);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"KPlayerBase::execC2SInvitePCTOPCTrade")
}

CItemAreaMain* KPlayerBase::GetItemAreaMain() {
    K_GUARD_BEGIN
    std::unique_ptr<CItemAreaMain>& area = ItemState().m_pItemAreaMain;
    if (!area) area = std::make_unique<CItemAreaMain>(kBackpackSlots, kBackpackPageSlots);
    return area.get();
    K_GUARD_END(u"KPlayerBase::GetItemAreaMain")
}

CItemAreaMain* KPlayerBase::GetStorageArea() {
    K_GUARD_BEGIN
    std::unique_ptr<CItemAreaMain>& area = ItemState().m_pStorageArea;
    if (!area) area = std::make_unique<CItemAreaMain>(kStorageSlots, kStoragePageSlots);
    return area.get();
    K_GUARD_END(u"KPlayerBase::GetStorageArea")
}
