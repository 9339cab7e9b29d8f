// CMissionManager::CheckMissionCondition: one client-side quest condition
// of NPCClientQuest.dat evaluated against the main player.
#include "missions/MissionManager.h"

#include "core/KException.h"

#include <algorithm>
#include <unordered_set>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "guild/GuildManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "minigames/PlayerMiniGameState.h"
#include "missions/NPCClientQuestManager.h"
#include "pawn/KPlayerBase.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"

namespace {

// Compared with wClassify of an item row: the item test adds the monster book's count to the
// backpack count for this class alone.
constexpr uint16_t kMonsterCardClass = 509;
// Highest balance the gold-space test accepts once the bonus is added. It lies a little under the
// signed 32-bit limit of 2147483647, and the sum is formed in 64 bits, so it cannot wrap before
// the comparison.
constexpr int64_t kConditionMoneyCap = 2140000000;

// Exists() is asked before Instance() in these three helpers, so a true answer also tells the
// caller that the manager can be used straight away.
bool ConditionInGuild() { return CGuildManager::Exists() && CGuildManager::Instance()->m_bHasGuild != 0; }
bool ConditionInTeam() { return CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam(); }
bool ConditionInRaid() { return CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid(); }

// The backpack count of an item.
int64_t ConditionPackCount(KPlayerBase& player, uint32_t itemId) {
    // A player without a backpack counts as holding 0 of the item, so an absence test for one
    // piece holds for them.
    CItemAreaMain* pack = player.GetItemAreaMain();
    return pack ? pack->GetTotalPushedByItemID(itemId) : 0;
}

// The count a monster card has registered in the monster book: its item
// arguments 0 and 1 (1-based) name the zone page and the monster. -1 when
// the book, the page or the monster's node is missing.
int64_t ConditionCardCount(const SITEMATTR& card) {
    KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
    if (!book) return -1;
    // The arguments as the row holds them (a card's kind fixes no count).
    if (card.pnArgument.size() < 2) return -1;
    // Both arguments are 1-based in the row and 0-based in the book: arguments 3 and 12 ask for
    // page 2 and monster 11.
    const int32_t page = card.pnArgument[0] - 1;
    const int32_t monster = card.pnArgument[1] - 1;
    KOrvanMCollectBookZonePage* zone = book->GetZonePage(page);
    // The search has to run before GetFoundNode is read, which is why the three tests stand in
    // this order.
    if (!zone || !zone->FindTreeNode(monster) || !zone->GetFoundNode()) return -1;
    return zone->GetFoundNode()->nRegistered;
}

}  // namespace

// Answers 1 when no raid member falls outside the main player's guild, by collecting the guild's
// member ids in a set and looking up each raid member there. Without a guild or a raid the answer
// is 0.
int32_t CMissionManager::IsGuildRaid() {
    K_GUARD_BEGIN
    if (!ConditionInGuild() || !ConditionInRaid()) return 0;
    // The guild's members as the member list holds them.
    std::unordered_set<uint64_t> guild;
    // With no guild info the set stays empty, and the first raid member found then makes the
    // answer 0. Ids of 0 are left out, so a raid member with id 0 can't match one.
    if (const CGuildInfo* info = CGuildManager::Instance()->m_pGuildInfo.get())
        for (const auto& member : info->m_apMembers)
            if (member && member->m_qwMemberId != 0) guild.insert(member->m_qwMemberId);
    // Empty member slots are passed over; one member missing from the set settles the answer.
    for (const SRaidTeam& team : CRAIDManager::Instance()->m_aTeams)
        for (const auto& member : team.vecMembers)
            if (member && !guild.count(member->qwId)) return 0;
    return 1;
    K_GUARD_END(u"CMissionManager::IsGuildRaid")
}

// Splits the decimal key into zone, type and index and asks the book at the matching level. A
// result of -1 reaches CheckMissionCondition as "does not hold", even for a negated condition.
int32_t CMissionManager::CheckMonsterBookCondition(const SNPCClientQuest& c, KPlayerBase& player) const {
    K_GUARD_BEGIN
    (void)player;
    const int64_t key = c.i64Argu[0];
    if (key == 0) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug：CheckMissionCondition() nMonsterKeyIndex=0");
        return -1;
    }
    const KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
    if (!book) return -1;
    // Three decimal digits per part: key 2003004 gives zone 2, type 3, index 4, which the book is
    // asked for as page 1, type 2, index 3.
    const int32_t zone = int32_t(key / 1000000 % 1000), type = int32_t(key / 1000 % 1000), index = int32_t(key % 1000);
    const int32_t page = zone - 1;
    if (page < 0 || page >= KOrvanMonsterCollectBookDlg::kZonePages) return -1;  // outside the book: not met
    // 999 stands for a whole level. 2999000 asks for all of zone 2 and 2003999 for all of type 3
    // in it; the type is tested first, so 2999999 is a zone question too.
    if (type == 999) return book->CheckMonsterCollectFlagByZone(page);
    if (index == 999) return book->CheckMonsterCollectFlagByType(page, type - 1);
    return book->CheckMonsterCollectFlag(page, type - 1, index - 1);
    K_GUARD_END(u"CMissionManager::CheckMonsterBookCondition")
}

// Evaluates one condition, returns 1 or 0 and adds 1 to satisfied when it holds. The caller owns
// both counters: it compares satisfied with the number of conditions asked, and starts killSlot at
// 0 for each quest and accept/complete group.
int32_t CMissionManager::CheckMissionCondition(const SNPCClientQuest& c, int32_t& satisfied, int32_t& killSlot,
                                               uint16_t missionId) {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return 0;
    const int64_t a0 = c.i64Argu[0], a1 = c.i64Argu[1];
    const bool negate = c.bNegate != 0;
    // -1: does not hold whatever the negation; 0/1: F, read through bNegate;
    // 2: holds whatever the negation.
    int32_t f = -1;
    bool plain = false;  // the test ignores the negation
    switch (c.byType) {
        case ECQCT_NONE: f = 1; plain = true; break;
        case ECQCT_RACE: f = player->CheckRace(int32_t(a0)); break;
        case ECQCT_CLASS: f = player->CheckClass(int32_t(a0)); break;
        case ECQCT_LEVEL: f = player->CheckLevel(int32_t(a0)); break;
        case ECQCT_TIMER_USABLE: f = player->CheckEmptyTime(); break;
        case ECQCT_TIMER_OVERDUE: f = player->CheckTimer(); break;
        case ECQCT_FLAG: f = player->IsMissionFlagSet(int32_t(a0)) ? 1 : 0; break;
        case ECQCT_ACCEPTED: f = player->CheckMissionID(uint16_t(a0)); break;
        case ECQCT_ITEM: {
            const SITEMATTR* item = nullptr;
            // An item without data leaves f at -1, so the condition fails even when negated.
            if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(uint32_t(a0), item) != 0 || !item) break;
            int64_t n = ConditionPackCount(*player, uint32_t(a0));
            if (CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMOBCOLLECT) && item->wClassify == kMonsterCardClass) {
                const int64_t registered = ConditionCardCount(*item);
                // A card the book cannot count fails the condition outright, even if the backpack
                // alone holds enough. Otherwise both counts add up: 2 in the pack and 3 registered
                // meet a1 = 5.
                if (registered < 0) break;
                n += registered;
            }
            f = n >= a1 ? 1 : 0;
            break;
        }
        case ECQCT_EMPTYITEM: f = 1; plain = true; break;
        case ECQCT_KILL:
        case ECQCT_MAPKILL: {
            const int64_t n = player->GetQuestKillCountBySlot(missionId, killSlot);
            // Kill conditions take their slots in the order they are listed, so the slot moves on
            // whether or not this one holds; otherwise the next kill condition would read the same
            // count.
            ++killSlot;
            // The negation is worked in here, hence plain below. With a1 = 5, a count of 5 holds
            // the plain form and a count of 4 the negated one.
            f = negate ? (n < a1 ? 1 : 0) : (n == a1 ? 1 : 0);
            plain = true;
            break;
        }
        case ECQCT_GOLD:
            // Money is only asked for when the quest is handed in; on the accept side the
            // condition holds. a1 then picks the purse, 0 for gold and 1 for silver.
            if (c.bComplete == 0) {
                f = 1;
                plain = true;
            } else if (a1 == 0) {
                f = player->CheckSufficientGold(a0) ? 1 : 0;
            } else if (a1 == 1) {
                f = player->CheckSufficientSilver(a0) ? 1 : 0;
            } else {
                f = 0;
            }
            break;
        case ECQCT_GOLDSPACE: {
            // The clamp keeps a negative or oversized argument from wrapping in the 32-bit
            // conversion. With 2139999000 gold, a bonus of 1000 just fits and 1001 does not.
            const int64_t reward = player->GetMissionBonus(uint32_t(std::clamp<int64_t>(a0, 0, UINT32_MAX)));
            if (a1 == 0)
                f = player->m_nGold + reward <= kConditionMoneyCap ? 1 : 0;
            else if (a1 == 1)
                f = player->m_nSilver + reward <= kConditionMoneyCap ? 1 : 0;
            else
                f = 0;
            break;
        }
        case ECQCT_JOBLEVEL: f = player->CheckJobLevel(int32_t(a0)); break;
        case ECQCT_NOITEM: {
            const int64_t n = ConditionPackCount(*player, uint32_t(a0));
            // The mirror of the item test, counting the backpack alone: with a1 = 1 the plain form
            // wants none, the negated form at least one.
            f = negate ? (n >= a1 ? 1 : 0) : (n < a1 ? 1 : 0);
            plain = true;
            break;
        }
        case ECQCT_GAMEFUNFLAG: f = player->GetGameFunctionFlag(int32_t(a0), int32_t(a1)) ? 1 : 0; break;
        // Room is what is left up to 255: with 250 chips, a0 = 5 holds and a0 = 6 does not.
        case ECQCT_EMPTYKEYCHIP: f = 255 - int64_t(player->m_byKeyChip) >= a0 ? 1 : 0; break;
        case ECQCT_DEITYKEY: f = player->GetDeityKeyByID(int32_t(a0)) ? 1 : 0; break;
        case ECQCT_MONSTERBOOK_ENABLE:
            f = int64_t(player->MiniGameState().m_byMonsterBookOpenZones) >= a0 ? 1 : 0;
            if (f && CSysFunctionManager::IsSwitchOn(FO_ENABLECHECKBOOKANDDEITY) && !player->GetGameFunctionFlag(6, 0)) f = 0;
            break;
        case ECQCT_MONSTERFLAG: f = player->IsMonsterFlagSet(int32_t(a0)) ? 1 : 0; break;
        case ECQCT_MONSTERKEY_FINISHED: f = CheckMonsterBookCondition(c, *player); break;
        case ECQCT_GUILDRANK:
            // Without a guild f stays -1, so a negated rank condition does not hold for a
            // guildless player either.
            if (!ConditionInGuild()) break;
            f = CGuildManager::Instance()->GetMainPlayerRank() == a0 ? 1 : 0;
            break;
        case ECQCT_GUILDMONEY:
            if (c.bComplete == 0) {
                f = 1;
            } else {
                // On the complete side a negated condition never holds, whatever the guild owns.
                f = ConditionInGuild() && !negate && CGuildManager::Instance()->m_i64GuildMoney >= a0 ? 1 : 0;
            }
            plain = true;
            break;
        case ECQCT_FOLLOWSTATE: f = int64_t(player->GetFollowMissionState(uint16_t(a0))) == a1 ? 1 : 0; break;
        case ECQCT_TEAM: f = ConditionInTeam() ? 1 : 0; plain = true; break;
        case ECQCT_RAID: f = ConditionInRaid() ? 1 : 0; plain = true; break;
        case ECQCT_TEAMKIND1:
            f = ConditionInTeam() && CTeamManager::Instance()->IsTeamKind1() ? 1 : 0;
            plain = true;
            break;
        case ECQCT_GUILDRAID: f = IsGuildRaid(); plain = true; break;
        case ECQCT_TEAMMEMBERCOUNT:
            f = ConditionInTeam() && CTeamManager::Instance()->CountPresentMembers() >= a0 ? 1 : 0;
            plain = true;
            break;
        case ECQCT_RAIDMEMBERCOUNT:
            f = ConditionInRaid() && CRAIDManager::Instance()->CountPresentMembers() >= a0 ? 1 : 0;
            plain = true;
            break;
        case ECQCT_MONSTERMISSIONKEY: f = int64_t(m_nMonsterMissionKey) == a0 ? 1 : 0; break;
        case ECQCT_EVENFLAG: f = player->IsEvenMissionFlagSet(int32_t(a0)) ? 1 : 0; break;
        case ECQCT_BATTLEGROUND1:
        case ECQCT_BATTLEGROUND2:
        case ECQCT_BATTLEGROUND3:
            // The three types become kinds 1 to 3 by subtraction, so their enum values must stay
            // consecutive.
            f = player->CheckBattleGroundCondition(missionId, c.byType - ECQCT_BATTLEGROUND1 + 1, a0);
            plain = true;
            break;
        case ECQCT_LIFEMASTER: f = player->CheckLifeMaster(int32_t(a0)); plain = true; break;
        default: break;  // 3-5, 15, 24, 26 and 43 on: never hold
    }
    if (f < 0) return 0;
    // For types that heed it, the negation flips the result: f = 0 with negate holds, f = 1 with
    // negate does not. Any positive f counts as true.
    const bool holds = plain ? f != 0 : (f != 0) != negate;
    if (holds) ++satisfied;
    return holds ? 1 : 0;
    K_GUARD_END(u"CMissionManager::CheckMissionCondition")
}
