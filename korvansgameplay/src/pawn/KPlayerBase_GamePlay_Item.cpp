// The player's item services: its item areas, the weapon motion kind of an
// item, the dice offers and results (93), the item notice with its chat
// link (46/47) and the NPC shop's answer (55/0).
#include <cstring>
#include <vector>

#include "KByteOrder.h"
#include "audio/SystemSoundManager.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "chat/ChatManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/ItemNoticeMessages.h"
#include "items/ItemManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "team/DiceMessages.h"
#include "team/KOrvanDiceAllocateDlg.h"
#include "trade/KOrvanNPCTradeDlg.h"
#include "trade/NpcTradeMessages.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"

namespace {

constexpr int kItemServiceLogCategory = 13;

void ItemServiceDebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// A record that does not fit the message (short, or a count naming more
// entries than came): -1 and a line.
int ShortMessage(const char16_t* name, int32_t size, int32_t needed) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kItemServiceLogCategory, u"%s: %d bytes, %d needed\n", name, size,
                                        needed);
    return -1;
}

const SITEMATTR* ItemOf(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

}  // namespace

// ---------------------------------------------------------------- item areas

// The main player's item areas (a second call keeps them and re-owns them).
int KPlayerBase::InitItem() {
    m_nBackpackSize = kBackpackSlots;
    m_nStorageSize = kStorageSlots;
    GetItemAreaMain()->SetOwner(0, this);
    GetStorageArea()->SetOwner(1, this);
    return 0;
}

int KPlayerBase::AddTimeLimitTicketData(const STimeLimitTicketData* entry) {
    if (!entry) return -1;
    CCompItemData* item = nullptr;
    if (GetItemAreaMain()->GetItemByIdx(entry->wBackpackIndex, item) != 0 || !item) return -1;
    m_vecTimeLimitTicket.PushBack(*entry);
    item->nTimeLimitTicketIdx = m_vecTimeLimitTicket.Count() - 1;
    return 0;
}

void KPlayerBase::DestroyItem() {
    m_pItemAreaMain.reset();
    m_pStorageArea.reset();
}

int32_t KPlayerBase::GetItemMotion(uint32_t key) {
    const SITEMATTR* attr = ItemOf(key);
    if (!attr) return 0;
    const bool twoHanded = CItemManager::IsPlayerAttachTwoHandWeapon(this) != 0;
    switch (attr->wClassify) {
        case 0: return twoHanded || m_bTempEquip ? 14 : 1;
        case 1: return twoHanded ? 11 : 10;
        case 2: return twoHanded ? 11 : 9;
        case 3: return 3;
        case 4: return 5;
        case 5: return 4;
        case 6: return 7;
        case 7: return 8;
        case 9: return 12;
        case 10: return 13;
        case 12: return 2;
        case 13: return 6;
        default: return 15;  // 8, 11 and above 13
    }
}

// ---------------------------------------------------------------- dice

int KPlayerBase::DicePickItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SDiceOfferRecord offer;
    if (!offer.Read(message))
        return ShortMessage(u"KPlayerBase::DicePickItem", int32_t(message.Size()), LeastRecordBytes<SDiceOfferRecord>());
    if (!KWindowManager::Exists()) return 0;
    auto* dice = KWindowManager::Instance()->FindDialog<KOrvanDiceAllocateDlg>(KOrvanDiceAllocateDlg::kKind);
    if (!dice) return 0;
    SDiceNotify notify;
    notify.byNoticeKind = 0;
    notify.byValue8 = offer.byValue8;
    notify.byValue10 = offer.byValue10;
    notify.byValue9 = offer.byValue9;
    notify.wValue4 = offer.wValue4;
    notify.dwValue12 = offer.dwValue12;
    dice->UpdateItem(notify);
    return 0;
    K_GUARD_END(u"KPlayerBase::DicePickItem")
}

int KPlayerBase::S2CDicePickItemRes(CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t size = int32_t(message.Size());
    SDiceResultRecord result;
    if (!result.Read(message))
        return ShortMessage(u"KPlayerBase::S2CDicePickItemRes", size, LeastRecordBytes<SDiceResultRecord>());
    // Every roll the count names must be in the message.
    const int32_t rollBytes = LeastRecordBytes<SDiceRollRecord>();
    std::vector<SDiceRollRecord> rolls(result.byRollCount);
    for (SDiceRollRecord& roll : rolls) roll.Read(message);
    if (!message.Ok())
        return ShortMessage(u"KPlayerBase::S2CDicePickItemRes rolls", size,
                            LeastRecordBytes<SDiceResultRecord>() + rollBytes * int32_t(rolls.size()));
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    if (!strings) return 0;
    const SITEMATTR* attr = ItemOf(result.dwItemID);
    const int32_t count = result.byCount;
    KBasicString rolled;
    strings->GetStringInfoData(1201, rolled);
    for (const SDiceRollRecord& roll : rolls) {
        const KBasicString name(roll.strName.c_str());
        if (roll.byChoice == SDiceRollRecord::kRolled)
            strings->ShowGameMessage(1200, name, rolled, int32_t(roll.byValue));
        else if (roll.byChoice == SDiceRollRecord::kGaveUp && attr && CSysFunctionManager::IsSwitchOn(FO_ENABLEGIVEUPROLLDICE))
            strings->ShowGameMessage(1400, name, attr->strItemName, count);
    }
    if (!attr || result.byWinner == SDiceResultRecord::kNoWinner) return 0;
    if (result.byWinner >= rolls.size()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kItemServiceLogCategory,
                                            u"KPlayerBase::S2CDicePickItemRes winner %d of %d rolls\n",
                                            int32_t(result.byWinner), int32_t(rolls.size()));
        return -1;
    }
    const KBasicString winnerName(rolls[result.byWinner].strName.c_str());
    if (winnerName == m_ActorName)
        strings->ShowGameMessage(50005, attr->strItemName, count);
    else
        strings->ShowGameMessage(1203, winnerName, int32_t(result.dwItemID), count);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CDicePickItemRes")
}

// ---------------------------------------------------------------- item notice

int KPlayerBase::S2CItemMessageRes(CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t size = int32_t(message.Size());
    SItemNoticeRecord notice;
    // The head and at least one byte of the item.
    if (!notice.Read(message) || message.Remaining() == 0)
        return ShortMessage(u"KPlayerBase::S2CItemMessageRes", size, LeastRecordBytes<SItemNoticeRecord>() + 1);
    const uint8_t kind = notice.byKind;
    const int32_t count = notice.nCount;
    CCompItemData item;
    const int32_t rest = int32_t(message.Remaining());
    const int32_t body = rest < SItemNoticeRecord::kItemBytes ? rest : SItemNoticeRecord::kItemBytes;
    if (item.Unpack_New3(1, message.Current(), body) < 0) {
        ItemServiceDebugLine(u"Debug: KPlayerBase::S2CItemMessageRes() Unpack_New");
        return -1;
    }
    uint8_t block[CCompItemData::kChatLinkSize + 2] = {};
    if (item.PackInChat_New(block, CCompItemData::kChatLinkSize) < 0) {
        ItemServiceDebugLine(u"Debug: KPlayerBase::S2CItemMessageRes() PackInChat");
        return -1;
    }
    SChatItemPack pack;
    for (int32_t i = 0; i < SItemLinkSplitRecord::kPackedUnits; ++i)
        pack.m_awPackData[i] = char16_t(LoadLe<uint16_t>(block + 2 * i));
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEFORGENAME) && notice.byHasForgeName != 0) {
        const int32_t length = notice.byForgeNameLength;
        pack.m_nForgeNameLength = length;
        if (length >= 1 && length <= SItemLinkSplitRecord::kMaxForgeNameUnits) {
            // The name is copied only when the message holds it whole.
            CMessageReader name(message.Data(), message.Size());
            name.Skip(size_t(SItemNoticeRecord::kForgeNameAt));
            char16_t units[SItemLinkSplitRecord::kMaxForgeNameUnits] = {};
            for (int32_t i = 0; i < length; ++i) {
                uint16_t unit = 0;
                name.ReadU16(unit);
                units[i] = char16_t(unit);
            }
            if (name.Ok())
                for (int32_t i = 0; i < length; ++i) pack.m_awForgeName[i] = units[i];
            else
                pack.m_nForgeNameLength = 0;
        }
    }
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEEQUIPLOWERLEV) && notice.byHasLowerLevel != 0)
        pack.m_nLowerLevel = notice.byLowerLevel;
    if (kind > 2) {
        ItemServiceDebugLine(u"DEBUG: KPlayerBase::S2CItemMessageRes() undefine");
        return -1;
    }
    int32_t id = 0, shown = 0;
    if (kind == 0 && count > 0) id = 3, shown = count;
    else if (kind == 1 && count < 0) id = 1002, shown = -count;
    else if (kind == 2 && count < 0) id = 50038;
    else if (kind == 2 && count > 0) id = 3, shown = count;
    if (id == 0 || !CStringInfoManager::Exists()) return 0;
    if (CChatManager::Exists()) CChatManager::Instance()->SetPendingItemLink(pack);
    if (id == 50038)
        CStringInfoManager::Instance()->ShowGameMessage(id, u"\\T\\");
    else
        CStringInfoManager::Instance()->ShowGameMessage(id, u"\\T\\", shown);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CItemMessageRes")
}

// ---------------------------------------------------------------- NPC shop answer

int KPlayerBase::S2CTradeResponse(CMessageReader& message) {
    K_GUARD_BEGIN
    SNpcTradeAnswerRecord answer;
    if (!answer.Read(message))
        return ShortMessage(u"KPlayerBase::S2CTradeResponse", int32_t(message.Size()),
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
        ItemServiceDebugLine(u"Debug：S2CTradeResponse() Result");
        return -1;
    }
    if (kind == 1 || kind == 2) {
        if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(kind == 1 ? 111 : 112);
        shop->RefreshTexts();
        return 0;
    }
    if (kind != 0) {
        ItemServiceDebugLine(u"Debug：S2CTradeResponse() byTradeType");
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
    if (npc->m_pNPCDescribe && npc->m_pNPCDescribe->CheckNpcMenuItemExist(1, -1)) shop->m_byMenuValue = answer.byMenuValue;
    shop->RefreshShop();
    shop->RefreshTexts();
    KWindowManager::Instance()->HideAllExclusiveDialog(0);
    KWindowManager::Instance()->ShowDialog(0x12, KOrvanNPCTradeDlg::kKind, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CTradeResponse")
}
