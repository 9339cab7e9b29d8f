// The reward view's choice: a click on a choice picture chooses its item (on
// either picture of a key pair, that pair), the talk window sets the
// highlight and asks whether the chosen item's bonus condition holds; and
// the random mission's next-round bonus.
#include "missions/KMissionReward.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "items/ItemManager.h"
#include "items/ItemRecords.h"
#include "missions/MissionManager.h"
#include "pawn/KPlayerBase.h"
#include "ui/KItemPicture.h"

namespace {

// A reward picture's left click: event 1, sub-command 7, its item index.
constexpr uint32_t kRewardPictureClick = (7u << 16) | 1u;
constexpr uint32_t kWrongBonusCountText = 7052;
constexpr uint32_t kWrongBonusIntervalText = 7053;

void ChoiceDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// The position of an index within a picture kind's range, or -1.
int32_t InRange(int32_t index, int32_t base, int32_t count) {
    const int32_t j = index - base;
    return j >= 0 && j < count && j < KMissionReward::kIndexRange ? j : -1;
}

}  // namespace

int KMissionReward::OnCommand(uint32_t command, intptr_t param) {
    if (command != kRewardPictureClick) return 0;
    const int32_t index = int32_t(param);
    if (const int32_t j = InRange(index, kChoiceIndexBase, m_vecSelectItem.Count()); j >= 0) {
        m_nSelectItem = j;
        return 0;
    }
    // Either picture of a pair chooses the pair.
    for (int32_t base : {kKey1IndexBase, kKey2IndexBase})
        if (const int32_t j = InRange(index, base, m_vecKeyPair.Count()); j >= 0) {
            m_nSelectKey = j;
            return 0;
        }
    return 0;
}

void KMissionReward::SetSelectedItemIndex(int32_t index) {
    if (index == -1) {
        m_bHighlight = 0;
        return;
    }
    if (index >= 0 && index < m_vecSelectItem.Count()) {
        m_nSelectItem = index;
        m_bHighlight = 1;
        return;
    }
    ChoiceDebug(u"Debug：KMissionReward::SetSelectedItemIndex()");
}

int32_t KMissionReward::IsRightSelectedItemIDBonus() {
    if (m_nSelectItem == -1) return 1;
    if (m_nSelectItem < 0 || m_nSelectItem >= m_vecSelectItem.Count()) {
        ChoiceDebug(u"Debug：KMissionReward::GetSelectedItemID()");
        return 1;
    }
    const SRewardItem* item = m_vecSelectItem[m_nSelectItem];
    if (!item || !item->bHasCondition) return 1;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return 1;
    switch (item->nConditionKind) {
    case 0: {
        const SMISSIONATTR* attr = nullptr;
        if (CMissionManager::GetMissionAttrByID(player->m_wCurrentQuestID, attr) != 0 || !attr) return 1;
        const int32_t type =
            CMissionManager::Exists() ? CMissionManager::Instance()->GetMissionAccepType(player->m_wCurrentQuestID) : 0;
        const SMissionDataExt* ext = type < 2 ? &player->m_FixMissionDataExt : player->GetUnfixMissionDataExt(type - 2);
        if (!ext || int32_t(ext->byBonusCount) == item->nConditionValue) return 1;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kWrongBonusCountText);
        return 0;
    }
    case 2:
        if (player->GetMissionBonusInterval() >= item->nConditionValue) return 1;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kWrongBonusIntervalText);
        return 0;
    default: return 1;
    }
}

void KMissionReward::SetRandomMissionExBonus(int32_t group, uint32_t talkValue) {
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRANDOMMISSION)) return;
    SetRandomMissionExBonusByMission(group, talkValue / 10);
}

void KMissionReward::SetRandomMissionExBonusByMission(int32_t group, uint32_t unused) {
    (void)unused;
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRANDOMMISSION) || !CMissionManager::Exists()) return;
    CMissionManager* missions = CMissionManager::Instance();
    std::vector<const CMissionManager::SRandomMissionPick*> picks;
    if (missions->GetRandomMissionForGroup(group, picks) != 0 || picks.empty() || !picks.front()) return;
    // The round: one past the completed rounds of the same cycle, else 1.
    int32_t round = 1;
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (player && group >= 0 && group < KPlayerBase::kMissionRankGroups) {
        const SMissionRankData& progress = player->m_arrMissionRankData[size_t(group)];
        if (progress.dwValueA > 0 && int32_t(progress.dwValueB) == picks.front()->nCycle)
            round = int32_t(progress.dwValueA) + 1;
    }
    const CMissionManager::SRandomMissionInfo* info = nullptr;
    if (missions->GetRandomMissionInfo(int64_t(group) * CMissionManager::kRandomRewardKeyBase + round, info) != 0 ||
        !info)
        return;
    m_nRandomMoney = info->arrReward[0];
    m_nRandomExp = info->arrReward[1];
    m_nRandomJobExp = info->arrReward[2];
    m_nRandomValueA = info->arrReward[3];
    m_nRandomValueB = info->arrReward[4];
    m_nRandomMoneyKind = 0;
    FreeItems(m_vecRandomItem);
    m_nRandomRoundLimit = missions->GetRandomGroupMaxReport(group);
    m_nRandomRound = round;
    for (const auto& [itemId, count] : info->vecRewardItem) {
        const SITEMATTR* attr = nullptr;
        if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) continue;
        auto* item = new SRewardItem;
        item->dwItemID = itemId;
        item->strName = attr->strItemName;
        item->pPicture = MakePicture(attr->strIconName, uint16_t(count), kRandomIndexBase + m_vecRandomItem.Count(),
                                     itemId);
        m_vecRandomItem.PushBack(item);
    }
    CalcHeight();
}
