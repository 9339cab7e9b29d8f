// The player's mission state: the lists and their extensions, the three flag
// sets and their handlers, the look-ups every mission check uses; and the
// mission notices of backpack transactions: which accepted missions want an
// item, the objective line, and the chat and centre texts of a met or lost
// item requirement.
#include "pawn/KPlayerBase.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"

#include <algorithm>
#include <bit>

#include "items/BackpackTransaction.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "missions/KOrvanRecordDlg.h"
#include "missions/MissionManager.h"
#include "missions/MissionMessages.h"
#include "missions/MissionMsgManager.h"
#include "missions/NPCClientQuestManager.h"
#include "character/ModifyManager.h"
#include "missions/PlayerMissionState.h"
#include "npc/EventTipManager.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "pawn/UnfixDBData.h"

namespace {

constexpr int32_t kMissionNoticeColour = 0x00FFFFFF;

// Shows the text as a game message only when debug output is on and the string manager exists;
// otherwise nothing happens. The callers return their failure value themselves, so the result of a
// check never depends on this line.
void MissionStateDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Transaction kinds for which UpdateMissionItemState does nothing at all: no notices, no quest log
// update and no refresh. A kind added here also loses the refresh at the end of that method, not
// only its texts.
bool MissionTransactionKindQuiet(uint8_t kind) {
    return kind == EIPT_PackMoveEmpty || kind == EIPT_PackMoveOther || kind == EIPT_PackMoveSwap || kind == 37 ||
           kind == EIPT_PackCutItem;
}

}  // namespace

// ---- the lists and their look-ups --------------------------------------------

SPlayerMissionData* KPlayerBase::GetMissionData(int32_t type) {
    K_GUARD_BEGIN
    if (type == 0 || type == 1) return &MissionState().m_arrMissionData[size_t(type)];
    // Types 0 and 1 are fixed array elements and are never null, while type 2 lives in a vector
    // and is null until AddUnfixMissionData has made its record. Callers that walk the lists
    // therefore test each pointer. A negative type or one above 2 falls through to null.
    if (type == 2) return GetUnfixMissionData(0);
    return nullptr;
    K_GUARD_END(u"KPlayerBase::GetMissionData")
}

// Only kind 0 is accepted. The result points into m_vecUnfixMissionData, so it must not be kept
// across anything that adds to or removes from that vector.
SPlayerMissionData* KPlayerBase::GetUnfixMissionData(int32_t kind) {
    K_GUARD_BEGIN
    if (kind != 0) return nullptr;
    // Walks from the back, so the newest record of a kind wins. The test reads i before lowering
    // it: with two records the body sees 1 and then 0, and with none it isn't entered, so the
    // unsigned index is never used after wrapping.
    for (size_t i = MissionState().m_vecUnfixMissionData.size(); i-- > 0;)
        if (MissionState().m_vecUnfixMissionData[i].byKind == kind)
            return &MissionState().m_vecUnfixMissionData[i].sData;
    return nullptr;
    K_GUARD_END(u"KPlayerBase::GetUnfixMissionData")
}

// Uses the same search, from the back, as GetUnfixMissionData, so that a list and its extension
// come from the same record. Change the two together.
SMissionDataExt* KPlayerBase::GetUnfixMissionDataExt(int32_t kind) {
    K_GUARD_BEGIN
    if (kind != 0) return nullptr;
    for (size_t i = MissionState().m_vecUnfixMissionData.size(); i-- > 0;)
        if (MissionState().m_vecUnfixMissionData[i].byKind == kind)
            return &MissionState().m_vecUnfixMissionData[i].sExt;
    return nullptr;
    K_GUARD_END(u"KPlayerBase::GetUnfixMissionDataExt")
}

// The cast only reuses the search of the non-const overload, which changes nothing; the caller
// gets a const pointer back.
const SMissionDataExt* KPlayerBase::GetUnfixMissionDataExt(int32_t kind) const {
    K_GUARD_BEGIN
    return const_cast<KPlayerBase*>(this)->GetUnfixMissionDataExt(kind);
    K_GUARD_END(u"KPlayerBase::GetUnfixMissionDataExt")
}

// Returns the existing record's list or appends a new one, so repeated calls don't create
// duplicates. Null means that the kind isn't 0.
SPlayerMissionData* KPlayerBase::AddUnfixMissionData(int32_t kind) {
    K_GUARD_BEGIN
    if (kind != 0) return nullptr;
    if (SPlayerMissionData* data = GetUnfixMissionData(kind)) return data;
    // Growing the vector can move its records, which invalidates list and extension pointers
    // obtained earlier from the two look-ups above.
    SUnfixMissionData& record = MissionState().m_vecUnfixMissionData.emplace_back();
    record.byKind = uint8_t(kind);
    return &record.sData;
    K_GUARD_END(u"KPlayerBase::AddUnfixMissionData")
}

// Types 0 and 1 share one extension, so a change made through either is seen by both. From 2 on
// the type becomes an unfixed kind: type 2 asks for kind 0, and type 3 asks for kind 1, which
// gives null.
SMissionDataExt* GetMissionDataExt(KPlayerBase& player, int32_t type) {
    if (type < 0) return nullptr;
    if (type < 2) return &player.MissionState().m_FixMissionDataExt;
    return player.GetUnfixMissionDataExt(type - 2);
}

// 0 and the first list type (0, 1, 2 in that order) and slot holding
// the mission; -1 when none does.
int32_t KPlayerBase::QueryMissionIndex(uint16_t missionId, int32_t& type, int32_t& slot) {
    K_GUARD_BEGIN
    for (int32_t list = 0; list < kMissionListTypes; ++list) {
        // A missing list is skipped and the search goes on. type and slot are written only on a
        // match, so after -1 they still hold what the caller put there.
        const SPlayerMissionData* data = GetMissionData(list);
        if (!data) continue;
        // Zero isn't rejected here: an id of 0 matches the first empty slot, as empty slots hold
        // 0. Callers looking for a real mission must pass a non-zero id.
        for (int32_t i = 0; i < SPlayerMissionData::kSlots; ++i)
            if (data->wMissionID[size_t(i)] == missionId) {
                type = list;
                slot = i;
                return 0;
            }
    }
    return -1;
    K_GUARD_END(u"KPlayerBase::QueryMissionIndex")
}

// 0 and the first non-empty slot, in the same order, of a timed mission;
// -1 when there is none.
int32_t KPlayerBase::QueryTimerMissionIndex(int32_t& type, int32_t& slot) {
    K_GUARD_BEGIN
    if (!CNPCClientQuestManager::Exists()) return -1;
    const CNPCClientQuestManager* scripts = CNPCClientQuestManager::Instance();
    for (int32_t list = 0; list < kMissionListTypes; ++list) {
        const SPlayerMissionData* data = GetMissionData(list);
        if (!data) continue;
        for (int32_t i = 0; i < SPlayerMissionData::kSlots; ++i) {
            const uint16_t id = data->wMissionID[size_t(i)];
            // The empty slot is ruled out first, so the script manager isn't asked about mission
            // 0.
            if (id != 0 && scripts->IsTimerMission(id)) {
                type = list;
                slot = i;
                return 0;
            }
        }
    }
    return -1;
    K_GUARD_END(u"KPlayerBase::QueryTimerMissionIndex")
}

// The non-empty slots of a list (0 when it is missing; a type of 3 or
// more shows a debug line).
int32_t KPlayerBase::GetMissionAcceptNum(int32_t type) {
    K_GUARD_BEGIN
    if (type >= kMissionListTypes) {
        MissionStateDebug(u"Debug：GetMissionAcceptNum() eType");
        return 0;
    }
    const SPlayerMissionData* data = GetMissionData(type);
    if (!data) return 0;
    return int32_t(std::count_if(data->wMissionID.begin(), data->wMissionID.end(), [](uint16_t id) { return id != 0; }));
    K_GUARD_END(u"KPlayerBase::GetMissionAcceptNum")
}

// 1 when the list of the mission's acceptance type has an empty slot
// (a missing unfixed list counts as empty; another missing list gives 0
// with a debug line).
int32_t KPlayerBase::CheckEmptyMission(uint16_t missionId) {
    K_GUARD_BEGIN
    const int32_t type = CMissionManager::Exists() ? CMissionManager::Instance()->GetMissionAccepType(missionId) : 0;
    const SPlayerMissionData* data = GetMissionData(type);
    if (!data) {
        // The unfixed list is created on demand, so its absence means that nothing occupies it
        // yet. Types 0 and 1 always have a list, so the debug line below is reached only for a
        // type outside 0 to 2.
        if (type == 2) return 1;
        MissionStateDebug(u"DEBUG: pPlayerData is NULL");
        return 0;
    }
    for (uint16_t id : data->wMissionID)
        if (id == 0) return 1;
    return 0;
    K_GUARD_END(u"KPlayerBase::CheckEmptyMission")
}

// Deletes every escort-mission record.
void KPlayerBase::ClearFollowMissionList() { K_GUARD_BEGIN MissionState().m_vecFollowMissionState.clear();  K_GUARD_END(u"KPlayerBase::ClearFollowMissionList") }

// ---- the three flag sets ---------------------------------------------------------

namespace mission_flags {

// Flag n of a 1-based set, or bit b of a 0-based one: byte and mask.
int32_t TestBit(const uint8_t* bits, int32_t bytes, int32_t bit) {
    // The bounds test comes before any shift or read. A 1-based caller passes flag - 1, so flag 0
    // arrives as -1 and reads as not set instead of touching memory before the set. A null set
    // also reads as 0.
    if (!bits || bit < 0 || bit >= bytes * 8) return 0;
    // The upper part of the number picks the byte and the low three bits the position, lowest bit
    // first. Flag 10 of a 1-based set arrives as bit 9: byte 1, position 1, mask 0x02.
    return (bits[bit >> 3] >> (bit & 7)) & 1 ? 1 : 0;
}

// Uses the same byte and bit layout as TestBit, and the two must stay in step. A null set or a bit
// out of range is dropped without a report, so a handler that has to answer failure checks
// beforehand.
void WriteBit(uint8_t* bits, int32_t bytes, int32_t bit, bool on) {
    if (!bits || bit < 0 || bit >= bytes * 8) return;
    const uint8_t mask = uint8_t(1u << (bit & 7));
    bits[bit >> 3] = on ? uint8_t(bits[bit >> 3] | mask) : uint8_t(bits[bit >> 3] & ~mask);
}

// The number (0-7) of the one changed bit, or -1 when none or several
// changed.
int32_t SingleChangedBit(uint8_t changed) {
    // Subtracting one clears the lowest set bit and fills those below it, so the AND is zero only
    // for a single bit. 0x08 & 0x07 is 0 and gives bit 3; 0x0C & 0x0B is 0x08, so two changes give
    // -1.
    if (changed == 0 || (changed & (changed - 1)) != 0) return -1;
    return std::countr_zero(unsigned(changed));
}

}  // namespace mission_flags

// Flags are numbered from 1 here. Without login data the set is null and every flag reads as 0, so
// a 0 doesn't prove that the data has arrived.
int32_t KPlayerBase::IsMissionFlagSet(int32_t flag) const {
    K_GUARD_BEGIN
    return mission_flags::TestBit(m_pUnfixDBData ? m_pUnfixDBData->pMissionFlag : nullptr, kMissionFlagBytes, flag - 1);
    K_GUARD_END(u"KPlayerBase::IsMissionFlagSet")
}

int32_t KPlayerBase::IsMonsterFlagSet(int32_t flag) const {
    K_GUARD_BEGIN
    return mission_flags::TestBit(m_pUnfixDBData ? m_pUnfixDBData->pMonsterFlag : nullptr, kMonsterFlagBytes, flag - 1);
    K_GUARD_END(u"KPlayerBase::IsMonsterFlagSet")
}

// Unlike the mission and monster flags, this set counts from 0, so the number goes through without
// the subtraction. Mixing the two conventions would be off by one bit.
int32_t KPlayerBase::IsEvenMissionFlagSet(int32_t bit) const {
    K_GUARD_BEGIN
    return mission_flags::TestBit(m_pUnfixDBData ? m_pUnfixDBData->pEventMissionFlag : nullptr, kEvenMissionFlagBytes,
                                  bit);
    K_GUARD_END(u"KPlayerBase::IsEvenMissionFlagSet")
}

// Changes just the stored bit: no refresh is sent and no tip is shown. A caller that wants the
// interface to follow must send the update itself, as the message handlers below do. Without login
// data the write is dropped.
void SetMissionFlag(KPlayerBase& player, int32_t flag, bool on) {
    SUnfixDBData* data = player.m_pUnfixDBData;
    mission_flags::WriteBit(data ? data->pMissionFlag : nullptr, KPlayerBase::kMissionFlagBytes, flag - 1, on);
}

void SetMonsterFlag(KPlayerBase& player, int32_t flag, bool on) {
    SUnfixDBData* data = player.m_pUnfixDBData;
    mission_flags::WriteBit(data ? data->pMonsterFlag : nullptr, KPlayerBase::kMonsterFlagBytes, flag - 1, on);
}

// Takes a 0-based bit, matching IsEvenMissionFlagSet, and leaves the refresh to the caller.
void SetEvenMissionFlag(KPlayerBase& player, int32_t bit, bool on) {
    SUnfixDBData* data = player.m_pUnfixDBData;
    mission_flags::WriteBit(data ? data->pEventMissionFlag : nullptr, KPlayerBase::kEvenMissionFlagBytes, bit, on);
}

// How many of an item the main player's backpack holds for a mission
// (forbidden pages left out).
int32_t KPlayerBase::GetMissionItemCount(uint32_t itemId) {
    K_GUARD_BEGIN
    CItemAreaMain* pack = GetItemAreaMain();
    if (!pack) return 0;
    int32_t count = 0;
    for (int32_t page = 0; page < pack->GetMaxPage(); ++page) {
        // Without an item manager no page counts as forbidden, so all pages are added up.
        if (CItemManager::Exists() && CItemManager::Instance()->IsPackForbid(page)) continue;
        count += pack->GetTotalPushedByItemID(page, itemId);
    }
    return count;
    K_GUARD_END(u"KPlayerBase::GetMissionItemCount")
}

// For each accepted mission whose quest data exists, the first item
// requirement of the item: one record with entry 0 filled.
void KPlayerBase::QueryMissionCompleteByItem(uint32_t itemId, std::vector<SMissionRequireState>& out) {
    K_GUARD_BEGIN
    if (!CMissionMsgManager::Exists()) return;
    const CMissionMsgManager* quests = CMissionMsgManager::Instance();
    // All three lists are gathered first; absent ones are null and skipped in the loop. One item
    // can be wanted by several missions, and each of them gets its own record in out, which is
    // appended to and not cleared.
    std::vector<SPlayerMissionData*> lists{GetMissionData(0), GetMissionData(1), GetMissionData(2)};
    for (SPlayerMissionData* list : lists) {
        if (!list) continue;
        for (uint16_t missionId : list->wMissionID) {
            const SQuestMsgData* quest = nullptr;
            // Both the answer and the pointer are checked, which drops slots without quest data.
            if (quests->GetQuestData(missionId, quest) != 0 || !quest) continue;
            for (int32_t i = 0; i < quest->vecRequest.Count(); ++i) {
                const SQuestCondition& need = quest->vecRequest[i];
                // nValue is compared in 64 bits, so a value beyond the 32-bit item range can't
                // match by losing its upper half.
                if (need.byType != eXQCT_RequestItem || need.nValue != int64_t(itemId)) continue;
                SMissionRequireState state;
                state.wMissionID = missionId;
                SMissionRequireEntry& e = state.arrEntry[0];
                // The count is limited before it is narrowed to 32 bits: a negative one becomes 0
                // and a huge one stays at the largest positive value instead of turning negative.
                const int32_t required = int32_t(std::clamp<int64_t>(need.nCount, 0, 0x7FFFFFFF));
                // A monster card counts the book's share too (no book, page
                // or entry: none held).
                const SITEMATTR* item = nullptr;
                const int64_t counted =
                    CItemManager::Exists() && CItemManager::Instance()->GetItemData(itemId, item) == 0 && item
                        ? GetMissionItemCountForQuest(itemId, *item)
                        : GetMissionItemCount(itemId);
                const int32_t held = int32_t(std::clamp<int64_t>(counted, 0, 0x7FFFFFFF));
                e.nKind = EQCT_ITEM;
                e.nKey = int32_t(uint32_t(uint64_t(need.nValue)));
                // Progress is capped at the requirement, so a surplus isn't shown: 8 held of 5
                // wanted gives 5 of 5 and complete, 3 held gives 3 of 5 and not complete. A
                // requirement of 0 is complete at once.
                e.nCurrent = std::min(std::max(held, 0), required);
                e.nRequired = required;
                e.nDisplay = 2;
                e.bComplete = e.nCurrent >= e.nRequired ? 1 : 0;
                // The position in the quest's request list serves later as the number of the
                // notice mark, so it must be the index of the requirement itself and not a running
                // count of matches.
                e.nIndex = int32_t(i);
                out.push_back(state);
                // Stops at the first requirement for this item, which keeps it to one record for
                // each listed mission slot even if the quest names the item twice.
                break;
            }
        }
    }
    K_GUARD_END(u"KPlayerBase::QueryMissionCompleteByItem")
}

// The mission notices of a backpack transaction's items.
void KPlayerBase::UpdateMissionItemState(const SBackpackTransaction& t, int32_t commands) {
    K_GUARD_BEGIN
    if (MissionTransactionKindQuiet(t.byProcType)) return;
    if (CMissionManager::Exists() && CStringInfoManager::Exists()) {
        CMissionManager* missions = CMissionManager::Instance();
        CStringInfoManager* strings = CStringInfoManager::Instance();
        const bool centre = CSysFunctionManager::IsSwitchOn(FO_ENABLEMISSIONCURRENTSTATETIP);
        // The centre dialog may be missing, so the pointer is tested at each use; the chat line
        // doesn't depend on it.
        KOrvanCenterInfoDlg* centreDlg = KOrvansWindowManager::s_pCenterInfoDlg;
        // The quest log (it may be missing) takes each mission's completion.
        KOrvanRecordDlg* record = KWindowManager::Exists()
                                      ? KWindowManager::Instance()->FindDialog<KOrvanRecordDlg>(KOrvanRecordDlg::kKind)
                                      : nullptr;
        // The caller's count is capped at the size of the command array. A count of zero or less
        // skips the loop, but the update message after it is still sent.
        const int32_t count = std::min<int32_t>(commands, SBackpackTransaction::kMaxCommands);
        for (int32_t i = 0; i < count; ++i) {
            // Fresh for each command, because the query appends; a shared vector would announce
            // the missions of earlier items again.
            std::vector<SMissionRequireState> states;
            QueryMissionCompleteByItem(t.arrCmd[size_t(i)].sItem.GetItemID(), states);
            for (const SMissionRequireState& state : states) {
                const SMissionRequireEntry& e = state.arrEntry[0];
                KBasicString line;
                const bool built = ComposeMissionCompleteByQuest(line, state.wMissionID, e, 1, -1) == 0;
                // Quiet in the quest log unless the completion was told now.
                int32_t quiet = 1;
                if (e.bComplete) {
                    // The mark makes a completion a one-time notice: two commands with the same
                    // item in one transaction, or a further pickup after completion, find it set
                    // and stay silent.
                    if (!missions->IsMissionItemCompleteShown(state.wMissionID, e.nIndex)) {
                        if (built) {
                            strings->ShowColorGameMessage(kMissionNoticeColour, line.c_str());
                            if (centre && centreDlg) centreDlg->ShowColorCenterInfo(line, kMissionNoticeColour);
                            quiet = 0;
                        }
                        // Set even when the line couldn't be composed, so the text isn't tried
                        // again at each later transaction while the requirement stays met.
                        missions->SetMissionItemCompleteIsShown(state.wMissionID, e.nIndex, 1);
                    }
                } else {
                    // Clearing the mark re-arms the notice: a player who drops from 5 of 5 to 4
                    // and collects the fifth again is told again.
                    if (missions->IsMissionItemCompleteShown(state.wMissionID, e.nIndex))
                        missions->SetMissionItemCompleteIsShown(state.wMissionID, e.nIndex, 0);
                    // Progress short of completion goes to the centre only, never to chat, and not
                    // while the whole pack is being filled, when each mission item would otherwise
                    // produce a line.
                    if (built && centre && centreDlg && t.byProcType != EIPT_InitPackAll)
                        centreDlg->ShowColorCenterInfo(line, kMissionNoticeColour);
                }
                // The log takes the evaluation's completion whatever it
                // answered: one that could not evaluate a requirement reads
                // as not complete (0).
                SMissionRequireState whole;
                // The item entry covers one requirement, while the log needs the state of the
                // entire mission, so the quest is evaluated again here.
                QueryMissionCompleteByQuest(state.wMissionID, nullptr, whole);
                if (record) record->UpdateMissionComplete(state.wMissionID, whole.nOverallState, quiet, 1);
            }
        }
    }
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, 22, 0);
    K_GUARD_END(u"KPlayerBase::UpdateMissionItemState")
}

// After a change of gold: the money requirement of the accepted missions
// told once when it is met (its mark cleared when it is not met any
// more), and the quest log's line of that mission refreshed.
void KPlayerBase::UpdateMissionGoldState() {
    K_GUARD_BEGIN
    // The money requirement's entry and its notice mark.
    constexpr int32_t kMoneyEntry = 20, kMoneyMark = 10;
    if (!CMissionManager::Exists()) return;
    SMissionRequireState state;
    QueryMissionCompleteByGold(state);
    // Mission 0 means that the query found no mission with a money requirement to report, so
    // neither the marks nor the log are touched.
    if (state.wMissionID == 0) return;
    const uint16_t missionId = state.wMissionID;
    const SMissionRequireEntry& e = state.arrEntry[size_t(kMoneyEntry)];
    bool told = false;
    if (e.bComplete) {
        if (!CMissionManager::IsMissionItemCompleteShown(missionId, kMoneyMark)) {
            KBasicString line;
            if (ComposeMissionCompleteByQuest(line, missionId, e, 1, -1) == 0 && CStringInfoManager::Exists())
                CStringInfoManager::Instance()->ShowColorGameMessage(kMissionNoticeColour, line.c_str());
            // The mark is set whether or not a line was shown, so spending and earning above the
            // required sum doesn't repeat the notice until the requirement has been unmet in
            // between.
            CMissionManager::SetMissionItemCompleteIsShown(missionId, kMoneyMark, 1);
            told = true;
        }
    } else if (CMissionManager::IsMissionItemCompleteShown(missionId, kMoneyMark)) {
        CMissionManager::SetMissionItemCompleteIsShown(missionId, kMoneyMark, 0);
    }
    SMissionRequireState require;
    QueryMissionCompleteByQuest(missionId, nullptr, require);
    // The third argument is the quiet flag: 0 only when the completion was marked in this call, 1
    // for a plain refresh. The log is looked up last, so a closed one doesn't hold back the notice
    // or the mark.
    if (KOrvanRecordDlg* log = KOrvanRecordDlg::Find())
        log->UpdateMissionComplete(missionId, require.nOverallState, told ? 0 : 1, 1);
    K_GUARD_END(u"KPlayerBase::UpdateMissionGoldState")
}

// ---- what the mission conditions ask ---------------------------------------

int32_t KPlayerBase::CheckRace(int32_t race) const {
    K_GUARD_BEGIN
    if (race >= 5 || race < 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CheckRace() Mission check nRace=%d ERROR\n", race);
        return 0;
    }
    return GetRace() == race ? 1 : 0;
    K_GUARD_END(u"KPlayerBase::CheckRace")
}

// Compares the low byte of the career, so a negative argument or one above 255 can never match.
int32_t KPlayerBase::CheckClass(int32_t career) const { K_GUARD_BEGIN return uint8_t(GetCareer()) == career ? 1 : 0;  K_GUARD_END(u"KPlayerBase::CheckClass") }

// A minimum, not an exact match: level 30 satisfies a condition of 20. The job level check below
// works the same way.
int32_t KPlayerBase::CheckLevel(int32_t level) const { K_GUARD_BEGIN return int32_t(GetLev()) >= level ? 1 : 0;  K_GUARD_END(u"KPlayerBase::CheckLevel") }

// The job level's low byte, as the level's own check reads its byte.
int32_t KPlayerBase::CheckJobLevel(int32_t level) const { K_GUARD_BEGIN return int32_t(uint8_t(GetJobLev())) >= level ? 1 : 0;  K_GUARD_END(u"KPlayerBase::CheckJobLevel") }

// 1 when the mission is in one of the three lists of accepted missions.
int32_t KPlayerBase::CheckMissionID(uint16_t missionId) {
    K_GUARD_BEGIN
    if (missionId == 0) return 0;
    for (int32_t list = 0; list < 3; ++list) {
        const SPlayerMissionData* data = GetMissionData(list);
        if (!data) continue;
        for (uint16_t id : data->wMissionID)
            if (id == missionId) return 1;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::CheckMissionID")
}



// The state byte of the first escort-mission record of a mission, 0
// when absent.
uint8_t KPlayerBase::GetFollowMissionState(uint16_t missionId) const {
    K_GUARD_BEGIN
    for (const SFollowMissionState& record : MissionState().m_vecFollowMissionState)
        if (record.wMissionID == missionId) return record.byState;
    return 0;
    K_GUARD_END(u"KPlayerBase::GetFollowMissionState")
}

// Overwrites the mission's first record or appends one, so this method adds no second record for a
// mission. The getter also stops at the first match, so both work on the same one.
void SPlayerMissionState::SetFollowMissionState(uint16_t missionId, uint8_t state) {
    K_GUARD_BEGIN
    for (SFollowMissionState& record : m_vecFollowMissionState)
        if (record.wMissionID == missionId) {
            record.byState = state;
            return;
        }
    m_vecFollowMissionState.push_back({missionId, state});
    K_GUARD_END(u"SPlayerMissionState::SetFollowMissionState")
}


uint8_t KPlayerBase::GetQuestKillCountBySlot(uint16_t missionId, int32_t slot) {
    K_GUARD_BEGIN
    if (slot >= SPlayerMissionData::kProgress) {
        MissionStateDebug(u"Debug：GetQuestKillCountBySlot() nSlot");
        return 0;
    }
    if (missionId == 0 || slot < 0) return 0;
    for (int32_t list = 0; list < 3; ++list) {
        // Each mission slot has its own row of progress bytes under the same index. The first list
        // holding the mission answers, in the order 0, 1, 2, and an absent mission reads as 0
        // kills.
        const SPlayerMissionData* data = GetMissionData(list);
        if (!data) continue;
        for (int32_t i = 0; i < SPlayerMissionData::kSlots; ++i)
            if (data->wMissionID[size_t(i)] == missionId) return data->byProgress[size_t(i)][size_t(slot)];
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::GetQuestKillCountBySlot")
}

// A life master is a learned life skill: an entry of the life-skill list
// whose product type (its first byte) is the master kind 0 to 4; empty
// slots (type 5) are no master.
int32_t KPlayerBase::CheckLifeMaster(int32_t master) const {
    K_GUARD_BEGIN
    if (master < 0 || master > 4 || !m_pUnfixDBData) return 0;
    for (const SLifeSkillEntry& entry : m_pUnfixDBData->vecLifeSkill)
        if (entry.byType == master) return 1;
    return 0;
    K_GUARD_END(u"KPlayerBase::CheckLifeMaster")
}

// ---- the flag handlers (56/7, 56/8, 56/10, 56/11, 56/23, 56/24) ----------------

namespace mission_flags {

void Refresh(KPlayerBase* player, int32_t updateType) {
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(player, updateType, 0);
}

// One byte of a 1-based flag set: replaced, refreshed, and with event tips
// on, the tip of a single changed bit (set or cleared).
int32_t SetFlagByte(KPlayerBase* player, uint8_t* bits, int32_t bytes, const SMissionFlagByteRecord& record,
                    int32_t updateType, int32_t tipKind, const char16_t* handler) {
    // The index comes from the message and is used to write memory, so it is checked against the
    // set's size before anything else. On either failure nothing is changed, refreshed or shown.
    if (record.nIndex < 0 || record.nIndex >= bytes) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"%ls: byte index %d outside 0-%d, ignored\n", handler,
                                            record.nIndex, bytes - 1);
        return -1;
    }
    if (!bits) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"%ls: no login data, ignored\n", handler);
        return -1;
    }
    // The difference has to be taken before the byte is replaced. Old 0x05 and new 0x0D differ by
    // 0x08, so bit 3 is the one that changed; an identical byte gives 0 and no tip.
    const uint8_t changed = uint8_t(bits[record.nIndex] ^ record.byMissionFlag);
    bits[record.nIndex] = record.byMissionFlag;
    // Sent after the store, so that receivers reading the flags see the new byte. It goes out even
    // if nothing changed.
    Refresh(player, updateType);
    // Turns the byte index and bit back into the 1-based flag number: byte 2, bit 3 is 2 * 8 + 3 +
    // 1 = flag 20, the number IsMissionFlagSet would take. When several bits change at once no tip
    // is shown.
    const int32_t bit = SingleChangedBit(changed);
    if (bit >= 0 && CSysFunctionManager::IsSwitchOn(FO_ENABLEEVENTTIP) && CEventTipManager::Exists())
        CEventTipManager::Instance()->ShowEventTip(tipKind, record.nIndex * 8 + bit + 1, 0);
    return 0;
}

// All bytes of a flag set: cleared, then each pair below the size stored.
int32_t SetAllFlagBytes(KPlayerBase* player, uint8_t* bits, int32_t bytes, const SMissionAllFlagsRecord& record,
                        int32_t updateType, const char16_t* handler) {
    if (!bits) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"%ls: no login data, ignored\n", handler);
        return -1;
    }
    // The message lists only some bytes, so those it leaves out must become 0 and not keep their
    // old flags. If an index appears twice, the later pair wins; an index beyond the set is
    // skipped and the rest still apply.
    std::fill(bits, bits + bytes, uint8_t(0));
    for (const SMissionFlagPair& pair : record.vecPair)
        if (pair.byIndex < bytes) bits[pair.byIndex] = pair.byValue;
    // One refresh for the entire set, and no event tips, however many flags changed.
    Refresh(player, updateType);
    return 0;
}

}  // namespace mission_flags

int KPlayerBase::S2CSetFlag(CMessageReader& message) {
    K_GUARD_BEGIN
    SMissionFlagByteRecord record;
    // A record that can't be read ends the handler before any flag is touched.
    if (!ReadRecord(message, record)) return -1;
    return mission_flags::SetFlagByte(this, m_pUnfixDBData ? m_pUnfixDBData->pMissionFlag : nullptr,
                                      kMissionFlagBytes, record, 11, 3, u"KPlayerBase::S2CSetFlag");
    K_GUARD_END(u"KPlayerBase::S2CSetFlag")
}

int KPlayerBase::S2CSetMonsterFlag(CMessageReader& message) {
    K_GUARD_BEGIN
    SMissionFlagByteRecord record;
    if (!ReadRecord(message, record)) return -1;
    // Shown before the index is checked, so the debug line also reports a record that SetFlagByte
    // then refuses.
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) {
        KBasicString line;
        line.sprintf(u"Debug：S2CSetMonsterFlag() nIndex=%d, byMissionFlag=%d", record.nIndex,
                     int32_t(record.byMissionFlag));
        CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
    }
    return mission_flags::SetFlagByte(this, m_pUnfixDBData ? m_pUnfixDBData->pMonsterFlag : nullptr,
                                      kMonsterFlagBytes, record, 19, 4, u"KPlayerBase::S2CSetMonsterFlag");
    K_GUARD_END(u"KPlayerBase::S2CSetMonsterFlag")
}

int KPlayerBase::S2CSetAllFlag(CMessageReader& message) {
    K_GUARD_BEGIN
    SMissionAllFlagsRecord record;
    if (!ReadRecord(message, record)) return -1;
    return mission_flags::SetAllFlagBytes(this, m_pUnfixDBData ? m_pUnfixDBData->pMissionFlag : nullptr,
                                          kMissionFlagBytes, record, 11, u"KPlayerBase::S2CSetAllFlag");
    K_GUARD_END(u"KPlayerBase::S2CSetAllFlag")
}

int KPlayerBase::S2CSetAllMonsterFlag(CMessageReader& message) {
    K_GUARD_BEGIN
    SMissionAllFlagsRecord record;
    if (!ReadRecord(message, record)) return -1;
    return mission_flags::SetAllFlagBytes(this, m_pUnfixDBData ? m_pUnfixDBData->pMonsterFlag : nullptr,
                                          kMonsterFlagBytes, record, 19, u"KPlayerBase::S2CSetAllMonsterFlag");
    K_GUARD_END(u"KPlayerBase::S2CSetAllMonsterFlag")
}

int KPlayerBase::S2CUpdateEvenMissionFlag(CMessageReader& message) {
    K_GUARD_BEGIN
    SEvenMissionFlagsRecord record;
    if (!ReadRecord(message, record)) return -1;
    // The record type selects the overload: this one replaces the whole set, while the one taking
    // SEvenMissionFlagRecord changes a single bit.
    return S2CUpdateEvenMissionFlag(record);
    K_GUARD_END(u"KPlayerBase::S2CUpdateEvenMissionFlag")
}

int KPlayerBase::S2CUpdateEvenMissionFlag(const SEvenMissionFlagsRecord& record) {
    K_GUARD_BEGIN
    uint8_t* bits = m_pUnfixDBData ? m_pUnfixDBData->pEventMissionFlag : nullptr;
    if (!bits) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KPlayerBase::S2CUpdateEvenMissionFlag: no login data\n");
        return -1;
    }
    // Copies as many bytes as byFlag holds, so that array and the login data's event set must keep
    // the same size. Every old flag is replaced; nothing is merged.
    std::copy(record.byFlag.begin(), record.byFlag.end(), bits);
    mission_flags::Refresh(this, 43);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateEvenMissionFlag")
}

int KPlayerBase::S2CUpdateEvenMissionFlag(const SEvenMissionFlagRecord& record) {
    K_GUARD_BEGIN
    if (record.wBit >= kEventFlagCount) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KPlayerBase::S2CUpdateEvenMissionFlag: bit %d outside 0-1023, ignored\n",
                                            int32_t(record.wBit));
        return -1;
    }
    // Checked before the write because SetEvenMissionFlag reports nothing; otherwise a player
    // without login data would get a refresh and a 0 for a flag that was never stored.
    if (!m_pUnfixDBData || !m_pUnfixDBData->pEventMissionFlag) return -1;
    // The bit is 0-based and passed as it came: 9 goes to byte 1, mask 0x02. Any non-zero bySet
    // sets the flag, and zero clears it.
    SetEvenMissionFlag(*this, record.wBit, record.bySet != 0);
    mission_flags::Refresh(this, 43);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateEvenMissionFlag")
}
