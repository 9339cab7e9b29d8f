// The player's mission lists as the item code reads them, and the mission
// notices of backpack transactions: which accepted missions want an item,
// the objective line, and the chat and centre texts of a met or lost item
// requirement. The quest log refresh joins once its window exists.
#include "pawn/KPlayerBase.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"

#include <algorithm>
#include "items/BackpackTransaction.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "character/ModifyManager.h"
#include "ui/KOrvansWindowManager.h"

namespace {

constexpr int32_t kMissionNoticeColour = 0x00FFFFFF;

bool MissionTransactionKindQuiet(uint8_t kind) {
    return kind == EIPT_PackMoveEmpty || kind == EIPT_PackMoveOther || kind == EIPT_PackMoveSwap || kind == 37 ||
           kind == EIPT_PackCutItem;
}

}  // namespace

SPlayerMissionData* KPlayerBase::GetMissionData(int32_t type) {
    if (type == 0 || type == 1) return &m_arrMissionData[size_t(type)];
    if (type == 2) return GetUnfixMissionData(0);
    return nullptr;
}

SPlayerMissionData* KPlayerBase::GetUnfixMissionData(int32_t kind) {
    if (kind != 0 || m_vecUnfixMissionData.empty()) return nullptr;
    return &m_vecUnfixMissionData.back();
}

SPlayerMissionData* KPlayerBase::AddUnfixMissionData(int32_t kind) {
    if (kind != 0) return nullptr;
    if (SPlayerMissionData* data = GetUnfixMissionData(kind)) return data;
    m_vecUnfixMissionData.emplace_back();
    return &m_vecUnfixMissionData.back();
}

int32_t KPlayerBase::GetMissionItemCount(uint32_t itemId) {
    CItemAreaMain* pack = GetItemAreaMain();
    if (!pack) return 0;
    // (The monster book's share of a collection item joins with the book.)
    int32_t count = 0;
    for (int32_t page = 0; page < pack->GetMaxPage(); ++page) {
        if (CItemManager::Exists() && CItemManager::Instance()->IsPackForbid(page)) continue;
        count += pack->GetTotalPushedByItemID(page, itemId);
    }
    return count;
}

void KPlayerBase::QueryMissionCompleteByItem(uint32_t itemId, std::vector<SMissionRequireState>& out) {
    if (!CMissionMsgManager::Exists()) return;
    const CMissionMsgManager* quests = CMissionMsgManager::Instance();
    std::vector<SPlayerMissionData*> lists{GetMissionData(0), GetMissionData(1), GetMissionData(2)};
    for (SPlayerMissionData* list : lists) {
        if (!list) continue;
        for (uint16_t missionId : list->wMissionID) {
            const SQuestMsgData* quest = nullptr;
            if (quests->GetQuestData(missionId, quest) != 0 || !quest) continue;
            for (int32_t i = 0; i < quest->vecRequest.Count(); ++i) {
                const SQuestCondition& need = quest->vecRequest[i];
                if (need.byType != eXQCT_RequestItem || need.nValue != int64_t(itemId)) continue;
                SMissionRequireState state;
                state.wMissionID = missionId;
                SMissionRequireEntry& e = state.arrEntry[0];
                const int32_t required = int32_t(std::clamp<int64_t>(need.nCount, 0, 0x7FFFFFFF));
                const int32_t held = GetMissionItemCount(itemId);
                e.nKind = EQCT_ITEM;
                e.nKey = int32_t(uint32_t(uint64_t(need.nValue)));
                e.nCurrent = std::min(std::max(held, 0), required);
                e.nRequired = required;
                e.nDisplay = 2;
                e.bComplete = e.nCurrent >= e.nRequired ? 1 : 0;
                e.nIndex = int32_t(i);
                out.push_back(state);
                break;
            }
        }
    }
}

void KPlayerBase::UpdateMissionItemState(const SBackpackTransaction& t, int32_t commands) {
    K_GUARD_BEGIN
    if (MissionTransactionKindQuiet(t.byProcType)) return;
    if (CMissionManager::Exists() && CStringInfoManager::Exists()) {
        CMissionManager* missions = CMissionManager::Instance();
        CStringInfoManager* strings = CStringInfoManager::Instance();
        const bool centre = CSysFunctionManager::IsSwitchOn(FO_ENABLEMISSIONCURRENTSTATETIP);
        KOrvanCenterInfoDlg* centreDlg = KOrvansWindowManager::s_pCenterInfoDlg;
        const int32_t count = std::min<int32_t>(commands, SBackpackTransaction::kMaxCommands);
        for (int32_t i = 0; i < count; ++i) {
            std::vector<SMissionRequireState> states;
            QueryMissionCompleteByItem(t.arrCmd[size_t(i)].sItem.GetItemID(), states);
            for (const SMissionRequireState& state : states) {
                const SMissionRequireEntry& e = state.arrEntry[0];
                KBasicString line;
                const bool built = ComposeMissionCompleteByQuest(line, state.wMissionID, e, 1, -1) == 0;
                if (e.bComplete) {
                    if (!missions->IsMissionItemCompleteShown(state.wMissionID, e.nIndex)) {
                        if (built) {
                            strings->ShowColorGameMessage(kMissionNoticeColour, line.c_str());
                            if (centre && centreDlg) centreDlg->ShowColorCenterInfo(line, kMissionNoticeColour);
                        }
                        missions->SetMissionItemCompleteIsShown(state.wMissionID, e.nIndex, 1);
                    }
                } else {
                    if (missions->IsMissionItemCompleteShown(state.wMissionID, e.nIndex))
                        missions->SetMissionItemCompleteIsShown(state.wMissionID, e.nIndex, 0);
                    if (built && centre && centreDlg && t.byProcType != EIPT_InitPackAll)
                        centreDlg->ShowColorCenterInfo(line, kMissionNoticeColour);
                }
            }
        }
    }
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, 22, 0);
    K_GUARD_END(u"KPlayerBase::UpdateMissionItemState")
}

// ---- what the mission conditions ask ---------------------------------------

int32_t KPlayerBase::CheckRace(int32_t race) const {
    if (race >= 5 || race < 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CheckRace() Mission check nRace=%d ERROR\n", race);
        return 0;
    }
    return GetRace() == race ? 1 : 0;
}

int32_t KPlayerBase::CheckClass(int32_t career) const { return uint8_t(GetCareer()) == career ? 1 : 0; }

int32_t KPlayerBase::CheckLevel(int32_t level) const { return int32_t(GetLev()) >= level ? 1 : 0; }

int32_t KPlayerBase::CheckJobLevel(int32_t level) const { return GetJobLev() >= level ? 1 : 0; }

int32_t KPlayerBase::CheckMissionID(uint16_t missionId) {
    if (missionId == 0) return 0;
    for (int32_t list = 0; list < 3; ++list) {
        const SPlayerMissionData* data = GetMissionData(list);
        if (!data) continue;
        for (uint16_t id : data->wMissionID)
            if (id == missionId) return 1;
    }
    return 0;
}

int32_t KPlayerBase::CheckEmptyTime() const { return m_wTimerMissionID == 0 ? 1 : 0; }

int32_t KPlayerBase::CheckTimer() const {
    return m_wTimerMissionID != 0 && m_wTimerMissionID == m_wCheckMissionID && m_byTimerMissionOverdue ? 1 : 0;
}

uint8_t KPlayerBase::GetFollowMissionState(uint16_t missionId) const {
    for (const auto& [id, state] : m_vecFollowMissionState)
        if (id == missionId) return state;
    return 0;
}

void KPlayerBase::SetFollowMissionState(uint16_t missionId, uint8_t state) {
    for (auto& entry : m_vecFollowMissionState)
        if (entry.first == missionId) {
            entry.second = state;
            return;
        }
    m_vecFollowMissionState.emplace_back(missionId, state);
}

int64_t KPlayerBase::GetMissionBonus(int64_t amount) const {
    if (m_nMissionBonusPercent == 0 || !CMissionManager::Exists()) return amount;
    if (!CMissionManager::Instance()->CheckMissionType(m_wCheckMissionID, SMISSIONATTR::kFlagBonus)) return amount;
    return amount + amount * m_nMissionBonusPercent / 100;
}

uint8_t KPlayerBase::GetQuestKillCountBySlot(uint16_t missionId, int32_t slot) {
    if (missionId == 0 || slot < 0 || slot >= SPlayerMissionData::kProgress) return 0;
    for (int32_t list = 0; list < 3; ++list) {
        const SPlayerMissionData* data = GetMissionData(list);
        if (!data) continue;
        for (int32_t i = 0; i < SPlayerMissionData::kSlots; ++i)
            if (data->wMissionID[size_t(i)] == missionId) return data->byProgress[size_t(i)][size_t(slot)];
    }
    return 0;
}

bool KPlayerBase::IsEventFlagSet(int32_t flag) const {
    const uint8_t* bits = m_pUnfixDBData ? m_pUnfixDBData->pEventMissionFlag : nullptr;
    return bits && flag >= 0 && flag < kEventFlagCount && ((bits[flag >> 3] >> (flag & 7)) & 1u);
}

void KPlayerBase::SetEventFlag(int32_t flag, bool on) {
    uint8_t* bits = m_pUnfixDBData ? m_pUnfixDBData->pEventMissionFlag : nullptr;
    if (!bits || flag < 0 || flag >= kEventFlagCount) return;
    const uint8_t bit = uint8_t(1u << (flag & 7));
    bits[flag >> 3] = on ? uint8_t(bits[flag >> 3] | bit) : uint8_t(bits[flag >> 3] & ~bit);
}

int32_t KPlayerBase::CheckLifeMaster(int32_t master) const {
    return master >= 0 && master <= 4 && ((m_byLifeMasterMask >> master) & 1u) ? 1 : 0;
}

const SMissionBonusState* KPlayerBase::GetUnfixMissionDataExt(int32_t slot) const {
    if (slot < 0 || slot >= int32_t(m_vecUnfixMissionBonus.size())) return nullptr;
    return &m_vecUnfixMissionBonus[size_t(slot)];
}
