// The player's mission requirements: the evaluation of a quest's
// requirements into an SMissionRequireState (kills, items, money, monster
// book, team, event flags, battlegrounds, map kills), the money and
// monster-key searches over the accepted missions, the random-group
// conditions, and the objective line of one evaluated requirement.
#include <algorithm>

#include "core/KException.h"
#include <string>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/PlayerMissionState.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "ui/KLayoutReader.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

namespace {

constexpr uint16_t kRequireMonsterCardClass = 509;
// Each requirement group owns ten consecutive entries of the record. A base divided by this size
// gives the group's index into the used counters of QueryMissionCompleteByQuest (flags: 40 / 10 =
// 4), so the bases must stay distinct multiples of it, and a new group also needs a larger used
// array.
constexpr int32_t kRequireGroupSize = 10;
constexpr int32_t kRequireItemBase = 0, kRequireKillBase = 10, kRequireMoneyBase = 20, kRequireTeamBase = 30,
                  kRequireFlagBase = 40, kRequireBattleBase = 50, kRequireMapKillBase = 60;
// The objective texts.
constexpr uint32_t kObjectiveItem = 7038, kObjectiveDone = 7039, kObjectiveKill = 7040, kObjectiveMoney = 7041,
                   kObjectiveMonsterKey = 7045, kObjectiveMonsterKeyOf = 7046, kObjectiveMonsterKeyCount = 7047,
                   kObjectiveMonsterBookEnd = 7050, kObjectiveMonsterBookZone = 7051, kObjectiveTeamMembers = 7206,
                   kObjectiveRaidMembers = 7207, kObjectiveMapKill = 13951, kObjectiveMapKillEnd = 2400;
// The UI font height the objective lines are measured in.
constexpr int32_t kObjectiveFontHeight = 12;

// The text is dropped when debug output is off or the string manager does not exist yet, so
// callers need no check of their own.
void RequireDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would turn it
// negative and spoil the later comparisons.
int32_t RequireClamp(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Without the string manager the result is an empty text, so the callers can join the pieces
// without checking each one.
KBasicString RequireText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

KBasicString RequireNumber(int64_t v) {
    // std::to_string yields only ASCII digits and a minus sign, so widening it character by
    // character to UTF-16 is exact.
    const std::string s = std::to_string(v);
    return KBasicString(std::u16string(s.begin(), s.end()));
}

// Without a renderer every text measures 0, which leaves the head of an objective line the full
// width.
int32_t RequireTextWidth(const KBasicString& text) {
    return g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), kObjectiveFontHeight, 0)) : 0;
}

// The monster book's state of a key: 1 collected, 0 not (also for a zone
// outside the book or without the book).
int32_t RequireBookCollected(int32_t key) {
    const KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
    if (!book) return 0;
    // Key zones count from 1 and book pages from 0, so zone 1 is page 0. Types and indexes are
    // shifted the same way below.
    const int32_t page = CMissionManager::GetMonsterKeyZone(key) - 1;
    const int32_t type = CMissionManager::GetMonsterKeyType(key), index = CMissionManager::GetMonsterKeyIndex(key);
    if (page < 0 || page >= KOrvanMonsterCollectBookDlg::kZonePages) return 0;
    // 999 stands for the whole level: type 999 asks about the complete zone, index 999 about the
    // complete type. Type has to be tested first, because a zone-wide key must not reach the calls
    // that subtract 1 from a real type.
    if (type == 999) return book->CheckMonsterCollectFlagByZone(page);
    if (index == 999) return book->CheckMonsterCollectFlagByType(page, type - 1);
    return book->CheckMonsterCollectFlag(page, type - 1, index - 1);
}

// The kinds the evaluation records (the rest are rewards or skipped).
int32_t RequireGroupBase(uint8_t kind) {
    // The returned base is the first entry of the kind's group; -1 makes the evaluation skip the
    // requirement. A kind added here also needs its own case in QueryMissionCompleteByQuest, whose
    // default branch decodes the value as a battleground requirement.
    switch (kind) {
        case eXQCT_RequestKill: return kRequireKillBase;
        case eXQCT_RequestMapKill: return kRequireMapKillBase;
        case eXQCT_RequestItem: return kRequireItemBase;
        // Gold and monster-book requirements fill one group in quest order: a quest asking for
        // gold and then a book key puts them in entries 20 and 21. Readers must look at nKind and
        // not rely on the position.
        case eXQCT_RequestGold:
        case eXQCT_RequestMonsterKeyFinish: return kRequireMoneyBase;
        case eXQCT_RequestTeam:
        case eXQCT_RequestRaid:
        case eXQCT_RequestGuildTeam:
        case eXQCT_RequestGuildRaid:
        case eXQCT_RequestTeamMemberCount:
        case eXQCT_RequestRAIDMemberCount: return kRequireTeamBase;
        case eXQCT_RequestMissionEven: return kRequireFlagBase;
        case eXQCT_RequestBGJoin:
        case eXQCT_RequestBGVictory:
        case eXQCT_RequestBGDefeat: return kRequireBattleBase;
        default: return -1;
    }
}

}  // namespace

// ---- conditions -----------------------------------------------------------------

// A held mission belongs to the random group.
int32_t KPlayerBase::CheckMissionRandomByGroup(int32_t group) {
    K_GUARD_BEGIN
    if (!CMissionManager::Exists()) return 0;
    // Walks the three mission lists and stops at the first held mission that is a random-group
    // mission of the wanted group. A list without data is skipped, so the result is 0 only after
    // every available list was searched.
    const CMissionManager* missions = CMissionManager::Instance();
    for (int32_t list = 0; list < 3; ++list) {
        const SPlayerMissionData* data = GetMissionData(list);
        if (!data) continue;
        // An empty slot holds no mission of any group.
        for (uint16_t id : data->wMissionID)
            if (id != 0 && missions->IsRandomGroupMission(id) && missions->GetRandomMissionGroup(id) == group)
                return 1;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::CheckMissionRandomByGroup")
}

// The player's cycle value of the group is the pick list's.
int32_t KPlayerBase::CheckMissionRandomGroupByCompGroup(int32_t group) const {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRANDOMMISSION) || group < 1 || group > 99 || !CMissionManager::Exists()) return 0;
    // The picks are only pointers to const records of the mission manager. Only the first pick's
    // cycle is compared; an empty pick list answers 0.
    std::vector<const CMissionManager::SRandomMissionPick*> picks;
    CMissionManager::Instance()->GetRandomMissionForGroup(group, picks);
    if (picks.empty()) return 0;
    int32_t reports = 0, cycle = 0;
    // A group outside the player's rank records comes back as cycle 0, so it matches only when the
    // pick's cycle is 0 too.
    GetMissionRandomRecord(group, reports, cycle);
    // The cycle was stored as an unsigned value and passed through an int32_t. Casting both sides
    // back compares the same 32 bits, whatever sign they had in between.
    return uint32_t(cycle) == uint32_t(picks.front()->nCycle) ? 1 : 0;
    K_GUARD_END(u"KPlayerBase::CheckMissionRandomGroupByCompGroup")
}

int32_t KPlayerBase::GetPlayerMissionBGData(uint16_t questId, int32_t bgKind, int32_t band, int32_t result) const {
    // A record has to match in quest, battleground kind, band and result, and the first match
    // gives the count. The unsigned fields are widened to 64 bits first, so an argument of -1
    // cannot match a stored 0xFFFFFFFF.
    K_GUARD_BEGIN
    for (const SMissionBGData& record : MissionState().m_vecMissionBGData)
        if (record.dwQuestID == questId && int64_t(record.dwBGKind) == bgKind && int64_t(record.dwBGBand) == band &&
            int64_t(record.dwResultKind) == result)
            return RequireClamp(record.dwCount);
    // No record means that nothing was counted yet, which callers see as progress 0 and not as an
    // error.
    return 0;
    K_GUARD_END(u"KPlayerBase::GetPlayerMissionBGData")
}

int32_t KPlayerBase::GetMissionBGData(int64_t value, uint16_t questId, int32_t kind, int32_t out[4]) const {
    // The value packs three decimal fields: kind, two digits of band and three digits of required
    // count. 205010 unpacks to kind 2 (205010 / 100000), band 5 (5010 / 1000) and 10 required
    // (205010 % 1000). out receives them in that order, followed by the player's count.
    K_GUARD_BEGIN
    out[0] = RequireClamp(value / 100000);
    out[1] = RequireClamp(value % 100000 / 1000);
    out[2] = RequireClamp(value % 1000);
    // Other kinds still get the three unpacked fields, but a count of 0, and the return value 1
    // tells them apart from the battleground kinds.
    if (kind < eXQCT_RequestBGJoin || kind > eXQCT_RequestBGDefeat) {
        out[3] = 0;
        return 1;
    }
    // Turns the requirement kind into the result number of the records, starting at 1 for a join.
    // CheckBattleGroundCondition does the reverse, so both depend on the battleground kinds being
    // consecutive enumerators.
    const int32_t result = kind - eXQCT_RequestBGJoin + 1;
    // The count is capped at the required number: 12 matches for a requirement of 10 give 10, so a
    // progress display never passes its goal.
    out[3] = std::min(GetPlayerMissionBGData(questId, out[0], out[1], result), out[2]);
    return 0;
    K_GUARD_END(u"KPlayerBase::GetMissionBGData")
}

int32_t KPlayerBase::CheckBattleGroundCondition(uint16_t questId, int32_t result, int64_t value) const {
    // Rebuilds the requirement kind from the result number (1 to 3) and lets GetMissionBGData
    // unpack the value. As the count is capped at the requirement, the test below succeeds exactly
    // when both are equal; a required count of 0 is met at once.
    K_GUARD_BEGIN
    if (questId == 0 || result < 1 || result > 3 || value < 0) return 0;
    int32_t bg[4] = {0, 0, 0, 0};
    GetMissionBGData(value, questId, eXQCT_RequestBGJoin + result - 1, bg);
    return bg[3] >= bg[2] ? 1 : 0;
    K_GUARD_END(u"KPlayerBase::CheckBattleGroundCondition")
}

// The player's reports in the group's cycle and the cycle value.
void KPlayerBase::GetMissionRandomRecord(int32_t group, int32_t& reports, int32_t& cycle) const {
    K_GUARD_BEGIN
    reports = cycle = 0;
    // The outputs are zeroed before this range check, so a group without a record yields 0 and 0
    // instead of whatever the caller's variables held.
    if (group < 0 || group >= int32_t(MissionState().m_arrMissionRankData.size())) return;
    reports = int32_t(MissionState().m_arrMissionRankData[size_t(group)].dwValueA);
    cycle = int32_t(MissionState().m_arrMissionRankData[size_t(group)].dwValueB);
    K_GUARD_END(u"KPlayerBase::GetMissionRandomRecord")
}

// ---- counts ---------------------------------------------------------------------

// An item requirement's count: the backpack, and for a monster card
// the book's registered count too; -1 when the book cannot answer.
int64_t KPlayerBase::GetMissionItemCountForQuest(uint32_t itemId, const SITEMATTR& item) {
    // The result goes into QueryMissionCompleteByQuest, which treats a negative count as a failed
    // evaluation. An absent book page must therefore give -1 and not 0, since 0 would mean that
    // the player holds none.
    K_GUARD_BEGIN
    CItemAreaMain* pack = GetItemAreaMain();
    // Both conditions are needed: with the switch off, a monster card is counted like an ordinary
    // item at the end of the method.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMOBCOLLECT) && item.wClassify == kRequireMonsterCardClass) {
        // A monster card also counts what the book registered of its monster.
        KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
        // The card's first two arguments name the book page and the tree node, both counted from
        // 1, so the list must hold at least two before they are read.
        if (!book || item.pnArgument.size() < 2) return -1;
        KOrvanMCollectBookZonePage* zone = book->GetZonePage(item.pnArgument[0] - 1);
        // FindTreeNode has to run before GetFoundNode, which hands out the node that the search
        // selected on the page. The order of the operands keeps it that way.
        if (!zone || !zone->FindTreeNode(item.pnArgument[1] - 1) || !zone->GetFoundNode()) return -1;
        // A missing backpack counts as 0 and the registered cards still count: 2 in the pack and 3
        // in the book give 5. The sum is formed in 64 bits.
        return int64_t(pack ? pack->GetTotalPushedByItemID(itemId) : 0) + zone->GetFoundNode()->nRegistered;
    }
    return GetMissionItemCount(itemId);
    K_GUARD_END(u"KPlayerBase::GetMissionItemCountForQuest")
}

// The money of a kind (0 the total, 1 silver) as an unsigned amount.
uint64_t KPlayerBase::GetMissionMoney(int32_t kind) const {
    K_GUARD_BEGIN
    if (kind == 0) return CMissionManager::Exists() ? CMissionManager::GetPlyerGoldTotal() : 0;
    // Silver is compared as the whole unsigned amount.
    if (kind == 1) return m_nSilver > 0 ? uint64_t(m_nSilver) : 0;
    // An unknown money kind holds nothing, so a requirement above 0 in that kind is not met.
    return 0;
    K_GUARD_END(u"KPlayerBase::GetMissionMoney")
}

// ---- the evaluation -------------------------------------------------------------

// The evaluated requirements of an accepted quest: progress is null (the
// stored progress) or a 14-byte progress entry whose ten progress bytes
// start at its byte 4. 0, or -1 on failure.
int32_t KPlayerBase::QueryMissionCompleteByQuest(uint16_t questId, const uint8_t* progress,
                                                 SMissionRequireState& state) {
    // Only the main player can be evaluated; for another player the call returns 0 and leaves the
    // record as it was. The record is not cleared as a whole either: just the entries this quest
    // fills are reset, so a caller that reuses a record still sees old values in the others.
    K_GUARD_BEGIN
    if (this != s_pMainPlayer) return 0;
    if (questId == 0) {
        RequireDebug(u"Debug：QueryMissionCompleteByQuest() wQuestID == 0");
        return -1;
    }
    const SQuestMsgData* quest = nullptr;
    // Quest data that cannot be read ends the call before the record is touched, unlike the
    // failures inside the loop, which go through fail.
    if (!CMissionMsgManager::Exists() || CMissionMsgManager::Instance()->GetQuestData(questId, quest) != 0 || !quest)
        return -1;
    // Starts as complete, and each unmet entry lowers it to 0. A quest without recorded
    // requirements therefore stays complete unless the timer, mission or attribute checks below
    // change it.
    state.nOverallState = 1;
    // Holds the number of filled entries for each of the seven groups. Kills and map kills do not
    // use it; killSlot counts both of them.
    int32_t used[7] = {0, 0, 0, 0, 0, 0, 0};
    int32_t killSlot = 0;
    // A requirement the evaluation could not answer leaves the record
    // incomplete: a half-filled record never reads as complete.
    auto fail = [&] {
        state.nOverallState = 0;
        return -1;
    };
    for (int32_t i = 0; i < quest->vecRequest.Count(); ++i) {
        const SQuestCondition& need = quest->vecRequest[i];
        const int32_t base = RequireGroupBase(need.byType);
        // Must come before the base test, which would skip this kind without the debug message.
        // The requirement takes no entry and does not change the overall state.
        if (need.byType == eXQCT_RequestMonsterKeyCount) {
            RequireDebug(u"Debug：CMissionMsgManager::UpdateNpcQuestState() ECQCT_MONSTERKEY_COUNT");
            continue;
        }
        // Rewards and other unrecorded kinds have no group. They take no entry and do not
        // influence the overall state.
        if (base < 0) continue;
        // Kills and map kills share the kill slot; each other group fills
        // from its first entry.
        const bool kill = need.byType == eXQCT_RequestKill || need.byType == eXQCT_RequestMapKill;
        // A kill entry's position is its slot among all kills, so gaps are normal: a kill, a map
        // kill and another kill get slots 0, 1 and 2 and land in entries 10, 61 and 12.
        const int32_t at = kill ? killSlot : used[base / kRequireGroupSize];
        // Keeps a full group from running into the next one: an eleventh item would be written to
        // entry 10, the first kill. It also limits killSlot to 9, so the progress index 4 +
        // killSlot ends at 13, the last of the entry's 14 bytes.
        if (at >= kRequireGroupSize) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                                u"KPlayerBase::QueryMissionCompleteByQuest() quest %d has more than %d "
                                                u"requirements of kind %d\n",
                                                int32_t(questId), kRequireGroupSize, int32_t(need.byType));
            continue;
        }
        SMissionRequireEntry& e = state.arrEntry[size_t(base + at)];
        // Clears what an earlier evaluation left here, because each kind sets only the fields it
        // needs.
        e = SMissionRequireEntry{};
        e.nKind = need.byType;
        // This is the default for every kind but gold, which replaces it with its money kind for
        // the objective line.
        e.nDisplay = 2;
        switch (need.byType) {
            case eXQCT_RequestKill:
            case eXQCT_RequestMapKill: {
                // The progress bytes and the stored counts are both addressed by kill slot, which
                // is the order of the kill requirements in the quest. Skipping a kill without
                // advancing killSlot would assign all later counts to the wrong monsters.
                const int32_t counter =
                    progress ? progress[4 + killSlot] : GetQuestKillCountBySlot(questId, killSlot);
                e.nKey = RequireClamp(need.nValue);
                e.nRequired = RequireClamp(need.nCount);
                // Capped for the display: 7 kills of 5 show as 5/5, and the shared comparison
                // below still finds the entry complete.
                e.nCurrent = std::min(counter, e.nRequired);
                e.nIndex = killSlot;
                ++killSlot;
                break;
            }
            case eXQCT_RequestItem: {
                // An item that cannot be counted takes no entry: the record
                // stays as filled before it.
                const SITEMATTR* item = nullptr;
                if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(uint32_t(need.nValue), item) != 0 ||
                    !item) {
                    e = SMissionRequireEntry{};
                    return fail();
                }
                const int64_t held = GetMissionItemCountForQuest(uint32_t(need.nValue), *item);
                if (held < 0) {
                    e = SMissionRequireEntry{};
                    return fail();
                }
                e.nKey = RequireClamp(need.nValue);
                e.nRequired = RequireClamp(need.nCount);
                // The minimum is taken in 64 bits before narrowing, so a very large held count
                // ends at the required number and does not wrap.
                e.nCurrent = RequireClamp(std::min<int64_t>(held, e.nRequired));
                // For an item this is the position in the quest's requirement list, while a kill
                // stores its kill slot here.
                e.nIndex = i;
                break;
            }
            case eXQCT_RequestGold: {
                // A gold requirement keeps the amount in nValue and the money kind in nCount. A
                // negative amount is raised to 0 before the unsigned cast, which would otherwise
                // turn it into an enormous demand.
                const uint64_t required = uint64_t(std::max<int64_t>(need.nValue, 0));
                const uint64_t held = GetMissionMoney(int32_t(need.nCount));
                e.nKey = 0;
                // The entry's fields have 32 bits, so both amounts are limited for display only.
                // With 5000000000 required and 3000000000 held, both show 2147483647, yet
                // bComplete stays 0 because it compares the full amounts.
                e.nRequired = RequireClamp(int64_t(std::min<uint64_t>(required, INT32_MAX)));
                e.nDisplay = RequireClamp(need.nCount);
                e.nCurrent = RequireClamp(int64_t(std::min<uint64_t>(std::min(held, required), INT32_MAX)));
                // Amounts past 32 bits compare whole.
                e.bComplete = held >= required ? 1 : 0;
                break;
            }
            case eXQCT_RequestMonsterKeyFinish: {
                // Key 0 names no monster and fails the whole evaluation. Any other key becomes a
                // yes-or-no entry, with 1 required and the book's answer as the current value.
                e.nKey = RequireClamp(need.nValue);
                if (e.nKey == 0) {
                    RequireDebug(u"Debug：QueryMissionCompleteByQuest() nMonsterKeyIndex=0");
                    return fail();
                }
                e.nRequired = 1;
                e.nCurrent = RequireBookCollected(e.nKey);
                break;
            }
            // The four group kinds are yes-or-no entries whose nSubKind tells them apart. A
            // missing manager counts as not being in a group, so the requirement is unmet and the
            // evaluation goes on.
            case eXQCT_RequestTeam:
                e.nSubKind = 0;
                e.nRequired = 1;
                e.nCurrent = CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam() ? 1 : 0;
                break;
            case eXQCT_RequestRaid:
                e.nSubKind = 1;
                e.nRequired = 1;
                e.nCurrent = CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid() ? 1 : 0;
                break;
            case eXQCT_RequestGuildTeam:
                e.nSubKind = 2;
                e.nRequired = 1;
                // A guild team is a team of kind 1. Membership is tested first, so the kind is
                // read only while a team exists.
                e.nCurrent = CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam() &&
                                     CTeamManager::Instance()->GetTeamKind() == 1
                                 ? 1
                                 : 0;
                break;
            case eXQCT_RequestGuildRaid:
                e.nSubKind = 3;
                e.nRequired = 1;
                // The raid manager answers whether there is a raid, but the guild kind comes from
                // the team manager, so both have to exist.
                e.nCurrent = CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid() && CTeamManager::Exists() &&
                                     CTeamManager::Instance()->GetTeamKind() == 1
                                 ? 1
                                 : 0;
                break;
            case eXQCT_RequestTeamMemberCount:
                e.nSubKind = 4;
                e.nRequired = RequireClamp(need.nValue);
                e.nCurrent = CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam()
                                 ? CTeamManager::Instance()->CountPresentMembers()
                                 : 0;
                break;
            case eXQCT_RequestRAIDMemberCount:
                // Team and raid member counts share sub kind 4; nKind distinguishes them. Outside
                // a group the count is 0.
                e.nSubKind = 4;
                e.nRequired = RequireClamp(need.nValue);
                e.nCurrent = CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid()
                                 ? CRAIDManager::Instance()->CountPresentMembers()
                                 : 0;
                break;
            case eXQCT_RequestMissionEven: {
                const int32_t flag = RequireClamp(need.nValue);
                // The flag number serves as its own goal: with flag 7 set the entry holds 7 of 7,
                // without it 0 of 7, so the shared comparison below works for flags as well.
                e.nRequired = flag;
                e.nCurrent = IsEvenMissionFlagSet(flag) ? flag : 0;
                break;
            }
            // Only the three battleground kinds get here, because RequireGroupBase returned -1 for
            // every kind without a case. The count and goal are stored twice: in the battleground
            // fields for the objective line and in nCurrent and nRequired for the shared
            // comparison.
            default: {  // battlegrounds
                int32_t bg[4] = {0, 0, 0, 0};
                GetMissionBGData(need.nValue, questId, need.byType, bg);
                e.nBGKind = bg[0];
                e.nBGBand = bg[1];
                e.nBGRequired = bg[2];
                e.nBGCount = bg[3];
                e.nCurrent = bg[3];
                e.nRequired = bg[2];
                break;
            }
        }
        // Gold is left out because its 32-bit fields may both be capped at the same number; its
        // own case has already decided from the full amounts.
        if (need.byType != eXQCT_RequestGold) e.bComplete = e.nCurrent >= e.nRequired ? 1 : 0;
        if (!e.bComplete) state.nOverallState = 0;
        // Advances only after the entry is filled, so skipped requirements leave no gap in their
        // group. Kills have already moved killSlot.
        if (!kill) ++used[base / kRequireGroupSize];
    }
    // 1 means that time is left and 0 that it has run out; an expired quest is not complete even
    // with all of its requirements met.
    state.nTimerState = IsMissionTimeUp(*this, questId) ? 0 : 1;
    if (state.nOverallState == 1 && state.nTimerState == 0) state.nOverallState = 0;
    // Runs after the timer check because it overrides both states: 2 marks a quest the player does
    // not hold. The entries stay filled, so its requirements can still be shown.
    if (!CheckMissionID(questId)) state.nOverallState = state.nTimerState = 2;
    // Comes last, so only a quest that is still complete is asked about its attributes. A state of
    // 2 does not get here and cannot be lowered to 0.
    if (state.nOverallState == 1 && CMissionManager::Exists() &&
        CMissionManager::Instance()->QueryMissionCompleteByAttr(questId) == 0)
        state.nOverallState = 0;
    return 0;
    K_GUARD_END(u"KPlayerBase::QueryMissionCompleteByQuest")
}

// The first money requirement of the accepted missions into entry 20.
int32_t KPlayerBase::QueryMissionCompleteByGold(SMissionRequireState& state) {
    // Returns 0 whether or not a gold requirement was found, and leaves the record untouched when
    // there is none. Callers can tell the cases apart by the mission id or entry they put in
    // beforehand.
    K_GUARD_BEGIN
    if (!CMissionMsgManager::Exists()) return 0;
    for (int32_t list = 0; list < 3; ++list) {
        const SPlayerMissionData* data = GetMissionData(list);
        if (!data) continue;
        for (uint16_t missionId : data->wMissionID) {
            const SQuestMsgData* quest = nullptr;
            // A mission whose quest data cannot be read is passed over, so one bad id does not
            // hide a gold requirement of a later mission.
            if (missionId == 0 || CMissionMsgManager::Instance()->GetQuestData(missionId, quest) != 0 || !quest)
                continue;
            for (int32_t i = 0; i < quest->vecRequest.Count(); ++i) {
                const SQuestCondition& need = quest->vecRequest[i];
                if (need.byType != eXQCT_RequestGold) continue;
                const uint64_t required = uint64_t(std::max<int64_t>(need.nValue, 0));
                const uint64_t held = GetMissionMoney(int32_t(need.nCount));
                state.wMissionID = missionId;
                SMissionRequireEntry& e = state.arrEntry[kRequireMoneyBase];
                e = SMissionRequireEntry{};
                e.nKind = eXQCT_RequestGold;
                // The display amounts are limited to 32 bits as in QueryMissionCompleteByQuest,
                // while bComplete compares the full ones. Both places have to follow the same rule
                // or they would disagree on large sums.
                e.nRequired = RequireClamp(int64_t(std::min<uint64_t>(required, INT32_MAX)));
                e.nDisplay = RequireClamp(need.nCount);
                e.nCurrent = RequireClamp(int64_t(std::min<uint64_t>(std::min(held, required), INT32_MAX)));
                e.bComplete = held >= required ? 1 : 0;
                // Leaves all three loops at once: list order, then slot order, then requirement
                // order decides which gold requirement is reported.
                return 0;
            }
        }
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::QueryMissionCompleteByGold")
}

// The first monster-key requirement of the key's zone and monster into
// entry 21 (count) or 22 (book); -1 for key 0.
int32_t KPlayerBase::QueryMissionCompleteByMonster(int32_t monsterKey, SMissionRequireState& state) {
    K_GUARD_BEGIN
    if (monsterKey == 0) {
        RequireDebug(u"DEBUG: KPlayerBase::QueryMissionCompleteByMonster() nMonsterKey");
        return -1;
    }
    if (!CMissionMsgManager::Exists()) return 0;
    // Only zone and index identify the monster here; the key's type is not compared, so two keys
    // that differ just in type match each other.
    const int32_t zone = CMissionManager::GetMonsterKeyZone(monsterKey);
    const int32_t index = CMissionManager::GetMonsterKeyIndex(monsterKey);
    for (int32_t list = 0; list < 3; ++list) {
        const SPlayerMissionData* data = GetMissionData(list);
        if (!data) continue;
        for (uint16_t missionId : data->wMissionID) {
            const SQuestMsgData* quest = nullptr;
            if (missionId == 0 || CMissionMsgManager::Instance()->GetQuestData(missionId, quest) != 0 || !quest)
                continue;
            for (int32_t i = 0; i < quest->vecRequest.Count(); ++i) {
                const SQuestCondition& need = quest->vecRequest[i];
                if (need.byType != eXQCT_RequestMonsterKeyCount && need.byType != eXQCT_RequestMonsterKeyFinish)
                    continue;
                const int32_t key = RequireClamp(need.nValue);
                if (CMissionManager::GetMonsterKeyZone(key) != zone || CMissionManager::GetMonsterKeyIndex(key) != index)
                    continue;
                state.wMissionID = missionId;
                const bool count = need.byType == eXQCT_RequestMonsterKeyCount;
                // The entries are fixed: 20 belongs to the gold search, 21 to a key count and 22
                // to a book entry. One record can hold the results of several searches, but
                // wMissionID names only the mission found last.
                SMissionRequireEntry& e = state.arrEntry[size_t(count ? 21 : 22)];
                e = SMissionRequireEntry{};
                e.nKind = need.byType;
                e.nKey = key;
                e.nCurrent = 0;
                e.nRequired = count ? RequireClamp(need.nCount) : 1;
                e.bComplete = count ? (0 >= e.nRequired ? 1 : 0) : RequireBookCollected(key);
                return 0;
            }
        }
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::QueryMissionCompleteByMonster")
}

// ---- the objective line ----------------------------------------------------------

int32_t CMissionManager::GetMonsterTypeText(int32_t type, KBasicString& out) {
    // The five type names have consecutive string ids, so type 1 reads 7070 and type 5 reads 7074.
    // Outside 1 to 5 the output stays unchanged.
    K_GUARD_BEGIN
    if (type < 1 || type > 5) return -1;
    out = RequireText(uint32_t(7069 + type));
    return 0;
    K_GUARD_END(u"CMissionManager::GetMonsterTypeText")
}

// The objective line of an evaluated requirement (0; text untouched
// and -1 when no line can be built). A width of 0 or more fits the
// line into that many pixels, the progress kept whole.
int32_t KPlayerBase::ComposeMissionCompleteByQuest(KBasicString& text, uint16_t questId,
                                                   const SMissionRequireEntry& entry, int32_t withQuestName,
                                                   int32_t width) {
    // Works only from the evaluated entry and the quest's name and does not evaluate anything
    // again, so the entry must come from one of the queries above. Kinds with a plain counter set
    // head and suffix and share the ending after the switch; the others write text themselves and
    // return.
    K_GUARD_BEGIN
    if (questId == 0 || !CMissionMsgManager::Exists()) return -1;
    const SQuestMsgData* quest = nullptr;
    if (CMissionMsgManager::Instance()->GetQuestData(questId, quest) != 0 || !quest) return -1;
    const KBasicString q = withQuestName ? quest->strName + KBasicString(u" : ") : KBasicString();
    const KBasicString done = entry.bComplete ? RequireText(kObjectiveDone) : KBasicString();
    KBasicString head, suffix;
    bool fits = false;  // a line with a progress part that a width may fit
    switch (entry.nKind) {
        case eXQCT_RequestItem: {
            const SITEMATTR* item = nullptr;
            if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(uint32_t(entry.nKey), item) != 0 ||
                !item)
                return -1;
            head = q + RequireText(kObjectiveItem) + item->strItemName;
            fits = true;
            break;
        }
        case eXQCT_RequestKill: {
            SNPCData* npc = nullptr;
            if (!CNPCManager::Exists() || CNPCManager::Instance()->GetNPCData(entry.nKey, npc) != 0 || !npc) return -1;
            head = q + RequireText(kObjectiveKill) + npc->m_strName;
            fits = true;
            break;
        }
        case eXQCT_RequestMapKill: {
            SMapData* map = nullptr;
            if (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(uint32_t(entry.nKey), map) != 0 ||
                !map)
                return -1;
            head = RequireText(kObjectiveMapKill) + map->m_strMapName + RequireText(kObjectiveMapKillEnd);
            fits = true;
            break;
        }
        case eXQCT_RequestGold: {
            KBasicString kind;
            // For gold, nDisplay carries the money kind that the evaluation stored. The kind's
            // name goes into the suffix, so it follows the numbers and stays whole when the head
            // is shortened.
            if (CMissionManager::Exists()) CMissionManager::GetMissionGoldTypeString(entry.nDisplay, kind);
            head = q + RequireText(kObjectiveMoney);
            suffix = KBasicString(u" ") + kind;
            fits = true;
            break;
        }
        case eXQCT_RequestMonsterKeyCount:
            head = q + RequireText(kObjectiveMonsterKey) + KBasicString(u"test mob") + RequireText(kObjectiveMonsterKeyOf);
            suffix = RequireText(kObjectiveMonsterKeyCount);
            fits = true;
            break;
        // The member-count lines leave fits false, so they are written in full even when a width
        // is given.
        case eXQCT_RequestTeamMemberCount: head = q + RequireText(kObjectiveTeamMembers); break;
        case eXQCT_RequestRAIDMemberCount: head = q + RequireText(kObjectiveRaidMembers); break;
        case eXQCT_RequestTeam:
        case eXQCT_RequestRaid:
        case eXQCT_RequestGuildTeam:
        case eXQCT_RequestGuildRaid:
            // The four texts follow the order of the kinds, beginning with 7202 for a team, so
            // these enumerators must stay consecutive. These lines show no numbers, only the done
            // text once the entry is complete.
            text = q + RequireText(uint32_t(7202 + entry.nKind - eXQCT_RequestTeam)) + done;
            return 0;
        // An event flag has no visible objective. The text is emptied and 0 returned, so callers
        // must expect an empty line on success.
        case eXQCT_RequestMissionEven: text = KBasicString(); return 0;
        case eXQCT_RequestMonsterKeyFinish: {
            KBasicString line = q + RequireText(kObjectiveMonsterKey);
            if (entry.nKey == 0) {
                RequireDebug(u"Debug：ComposeMissionCompleteByQuest() nMonsterKeyIndex=0");
                return -1;
            }
            KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
            if (!book) return -1;
            const int32_t zone = CMissionManager::GetMonsterKeyZone(entry.nKey);
            const int32_t type = CMissionManager::GetMonsterKeyType(entry.nKey);
            const int32_t index = CMissionManager::GetMonsterKeyIndex(entry.nKey);
            // Three forms, chosen in the same order as in RequireBookCollected: type 999 names the
            // zone, index 999 names the zone and the monster type, and any other key names the
            // single monster.
            if (type == 999) {
                line += RequireText(kObjectiveMonsterBookZone) + RequireNumber(zone);
            } else if (index == 999) {
                KBasicString typeText;
                if (CMissionManager::GetMonsterTypeText(type, typeText) != 0) {
                    RequireDebug(u"Debug：ComposeMissionCompleteByQuest() 1238 nMonsterType");
                    return -1;
                }
                line += RequireText(kObjectiveMonsterBookZone) + RequireNumber(zone) + typeText + KBasicString(u" ");
            } else {
                // Zones outside the book have no page and so no monster.
                KOrvanMCollectBookZonePage* page = book->GetZonePage(zone - 1);
                // The search has to run first, as GetFoundNode returns what it selected. The node
                // supplies the NPC id from which the monster's name is looked up.
                if (!page || !page->FindTreeNode(index - 1) || !page->GetFoundNode()) {
                    RequireDebug(u"Debug：ComposeMissionCompleteByQuest() bFound");
                    return -1;
                }
                SNPCData* npc = nullptr;
                if (!CNPCManager::Exists() ||
                    CNPCManager::Instance()->GetNPCData(page->GetFoundNode()->nNpcID, npc) != 0 || !npc) {
                    RequireDebug(u"Debug：ComposeMissionCompleteByQuest() GetNPCData");
                    return -1;
                }
                line += npc->m_strName;
            }
            if (IsDebugOutputOn()) line += KBasicString(u"(Debug:") + RequireNumber(entry.nKey) + KBasicString(u")");
            text = line + RequireText(kObjectiveMonsterBookEnd) + done;
            return 0;
        }
        case eXQCT_RequestBGJoin:
        case eXQCT_RequestBGVictory:
        case eXQCT_RequestBGDefeat: {
            static constexpr uint32_t kKindText[7] = {13989, 13955, 13956, 13957, 13958, 13959, 13960};
            // 0 stands for no band text: a band other than the five listed adds an empty string
            // instead of failing the line.
            uint32_t band = 0;
            switch (entry.nBGBand) {
                case 0: band = 13988; break;
                case 5: band = 13987; break;
                case 10: band = 13986; break;
                case 15: band = 13962; break;
                case 20: band = 13961; break;
                default: break;
            }
            const uint32_t result = entry.nKind == eXQCT_RequestBGJoin ? 13952u
                                    : entry.nKind == eXQCT_RequestBGVictory ? 13954u
                                                                            : 13953u;
            KBasicString label;
            // The temporary strings live until the end of this statement, so the c_str pointers
            // stay valid while sprintf reads them. They must not be moved into pointer variables
            // beforehand.
            label.sprintf(u"%s%s%s%s", RequireText(kObjectiveMapKill).c_str(),
                          band ? RequireText(band).c_str() : u"",
                          entry.nBGKind >= 0 && entry.nBGKind < 7 ? RequireText(kKindText[entry.nBGKind]).c_str() : u"",
                          RequireText(result).c_str());
            // The count is capped once more because an entry may come from elsewhere: 12 of 10 is
            // written as 10/10. This line is not fitted to the width.
            text = q + label + KBasicString(u" - ") + RequireNumber(std::min(entry.nBGCount, entry.nBGRequired)) +
                   KBasicString(u"/") + RequireNumber(entry.nBGRequired) + done;
            return 0;
        }
        default: RequireDebug(u"DEBUG: ComposeMissionCompleteByQuest() eQuestCheckType"); return -1;
    }
    // With 3 of 10 done the result is "3/10", followed by the money kind or count word and, when
    // complete, the done text.
    const KBasicString counts =
        RequireNumber(entry.nCurrent) + KBasicString(u"/") + RequireNumber(entry.nRequired) + suffix + done;
    // A negative width means no limit, whereas a width of 0 is a real limit and takes the fitting
    // path below.
    if (width < 0 || !fits) {
        text = head + KBasicString(u" - ") + counts;
        return 0;
    }
    // The progress always stays whole: the head takes what room is left.
    const KBasicString tail = KBasicString(u"- ") + counts;
    // With a width of 200 and a tail of 60 pixels the head gets 140. A width smaller than the tail
    // makes this negative, as the tail is never cut.
    const int32_t room = width - RequireTextWidth(tail);
    KBasicString fitted;
    int32_t shortened = 0;
    StringTooLongProcess1(fitted, room, kObjectiveFontHeight, shortened, KBasicString(u"..."),
                          head + KBasicString(u" "));
    text = fitted + tail;
    return 0;
    K_GUARD_END(u"KPlayerBase::ComposeMissionCompleteByQuest")
}
