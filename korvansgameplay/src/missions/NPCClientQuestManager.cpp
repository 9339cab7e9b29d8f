/*
 * Loads the conditions that tie missions to NPCs and the script texts kept by message id, adds
 * generated conditions, and answers look-ups by mission, NPC or message. Init drives the load, and
 * a step that reports failure ends it with -1. Each condition is stored by value in two maps,
 * m_mapQuest by mission and m_mapNpc by NPC, so a change to one map does not show in the other.
 * The load check asks the NPC, item, deity key and mission message managers about the ids it
 * meets, so their data has to be loaded first. The look-ups append copies, answer 1 or 0, or hand
 * out a pointer to a script the manager owns.
 */
#include "missions/NPCClientQuestManager.h"

#include <algorithm>

#include "MissionFiles.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "deity/DeityKeyManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/QuestMsgManager.h"
#include "base/KPlayerFace.h"
#include "world/NPCManager.h"
#include "base/WorldTables.h"

REGISTER_KSINGLETON(CNPCClientQuestManager);

namespace {

constexpr const char16_t* kClientQuestSource = u"src\\NPCClientQuestManager";
constexpr int32_t kClientQuestLine = 1024;
constexpr const char16_t* kCheckPrefix = u"CNPCClientQuestManager::CheckQuestData() Project setting Error!! ";

// A refusal of the load check: the common head, then the type's text.
template <class... A>
int32_t ClientQuestRefuse(const char16_t* format, const A&... args) {
    // The tail is formatted on its own, so the arguments must match the specifiers in format
    // alone. The result is -1 whatever the text, which lets CheckQuestData log and refuse in one
    // return statement.
    KBasicString tail;
    tail.sprintf(format, args...);
    MissionFiles::Log(LOG_ERROR, u"%s%s", kCheckPrefix, tail);
    return -1;
}

// When this is true, the level and job level conditions take any number, even one outside the
// limit read from the switches. Open versions 1 and 2 keep the limit.
bool ClientQuestLevelOpen() {
    const int32_t version = WorldTables::OpenVersion();
    return version != 1 && version != 2;
}

}  // namespace

// ---- life -----------------------------------------------------------------

int CNPCClientQuestManager::Init() {
    // The order matters: the generated conditions extend lists that InitQuestData has filled, and
    // the timer check at the end searches those same lists. A failed step does not empty the maps;
    // what was loaded before it stays until Destroy.
    K_GUARD_BEGIN
    if (InitQuestData() != 0) {
        MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::Init() InitQuestData\n");
        return -1;
    }
    if (AutoGenerateNPCClientQuestCommand() != 0) {
        MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::Init() AutoGenerateNPCClientQuestCommand()\n");
        return -1;
    }
    if (InitScriptData() != 0) {
        MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::Init() InitScriptData\n");
        return -1;
    }
    CMissionManager::Instance()->InitFollowMissionNPCTable();
    if (CheckTimerMissionInvalid() != 0) {
        MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::Init() CheckTimerMissionInvalid\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"CNPCClientQuestManager::Init")
}

void CNPCClientQuestManager::Destroy() {
    K_GUARD_BEGIN
    m_mapQuest.clear();
    m_mapNpc.clear();
    // The map owns the scripts, so pointers handed out by GetNPCClientScriptByMsgID end here.
    m_mapScript.clear();
    // Kept last, so that no member is touched after the object has given itself up.
    DeleteSelf();
    K_GUARD_END(u"CNPCClientQuestManager::Destroy")
}

// ---- NPCClientQuest.dat ----------------------------------------------------

int32_t CNPCClientQuestManager::ParseClientQuest_Version(const KBasicString& text, int32_t& out) {
    // The text must begin with a small v, and the number is read from what follows: "v12" gives
    // 12. On failure out keeps its old value.
    K_GUARD_BEGIN
    if (text.Length() < 1 || text.c_str()[0] != u'v') return -1;
    out = MissionFiles::ParseLeadingInt(text.c_str() + 1);
    return 0;
    K_GUARD_END(u"CNPCClientQuestManager::ParseClientQuest_Version")
}

void CNPCClientQuestManager::GetQuestParserToken(SNPCClientQuest& out, const KBasicString* cols, int32_t count) {
    // Columns are NPC, mission, complete, negate, type and up to three arguments. Only the columns
    // counted are written, so a line of five changes everything but the arguments, which stay as
    // they were in out.
    K_GUARD_BEGIN
    if (count > 0) out.wNpcID = uint16_t(cols[0].ToInt());
    if (count > 1) out.wQuestID = uint16_t(cols[1].ToInt());
    if (count > 2) out.bComplete = MissionFiles::IsTrueWord(cols[2]) ? 1 : 0;
    if (count > 3) out.bNegate = MissionFiles::IsTrueWord(cols[3]) ? 1 : 0;
    if (count > 4) out.byType = uint8_t(cols[4].ToInt());
    // Argument a sits in column 5 + a: a line of six columns sets i64Argu[0] and leaves the other
    // two alone.
    for (int32_t a = 0; a < 3; ++a)
        if (count > 5 + a) out.i64Argu[a] = int64_t(cols[5 + a].ToInt());
    K_GUARD_END(u"CNPCClientQuestManager::GetQuestParserToken")
}

void CNPCClientQuestManager::GetScriptParserToken(SNPCQuestScript& out, const KBasicString* cols) {
    // Reads two columns without a count of its own, so the caller must have checked the number of
    // columns first, as InitScriptData does.
    K_GUARD_BEGIN
    out.wMsgID = uint16_t(cols[0].ToInt());
    out.strText = cols[1];
    K_GUARD_END(u"CNPCClientQuestManager::GetScriptParserToken")
}

int32_t CNPCClientQuestManager::InitQuestData() {
    K_GUARD_BEGIN
    CU16TableReader table(kClientQuestLine);
    if (MissionFiles::OpenTable(table, MissionFiles::kClientSide2, kQuestFileName) != 0) {
        const int32_t region = WorldTables::BaseTableRegion();
        if (region != 0)
            MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::Init Open Mission\\NPCClientQuest.dat  Region=%d error\n",
                              region);
        else
            MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::Init Open Mission\\NPCClientQuest.dat error\n");
        return -1;
    }
    // The first line carries the version and is taken here, before the loop over the condition
    // lines.
    if (table.ReadLine(false) != 0) {
        MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::InitQuestData() Read Len=%d\n", table.LineLength());
        return -1;
    }
    int32_t version = 0;
    // A malformed version and one the quest message manager refuses end the same way, so this
    // table has to agree with that manager's version before any condition is read.
    if (ParseClientQuest_Version(KBasicString(table.Line()), version) != 0 ||
        CQuestMsgManager::Instance()->CheckVersion(version) != 0) {
        MissionFiles::Log(LOG_ERROR,
                          u"CNPCClientQuestManager::InitQuestData() Project setting Error!! Mission File Version NO MATCH\n");
        return -1;
    }
    const CMissionManager* missions = CMissionManager::Instance();
    SNPCClientQuest current;  // short lines keep the fields of the line before
    KBasicString cols[kQuestColumns];
    // The lambda answers false for a refused line and true for a stored one; what ReadLines makes
    // of that is the result of the whole load.
    return WorldTables::ReadLines(table, [&] {
        const int32_t count = table.Split(cols, kQuestColumns);
        // The NPC and mission ids are 16-bit and the type 8-bit: a number
        // past them would be cut to another NPC, mission or type, and the
        // line would load as a condition of something the file never named.
        const struct {
            int32_t column, max;
        } fields[] = {{0, 65535}, {1, 65535}, {4, 255}};
        for (const auto& f : fields) {
            // A column the line lacks is passed over: GetQuestParserToken will not read it either,
            // and the field keeps a value from an earlier line that has been through this test.
            if (count <= f.column) continue;
            const int32_t value = cols[f.column].ToInt();
            if (value < 0 || value > f.max) {
                MissionFiles::Log(LOG_ERROR,
                                  u"CNPCClientQuestManager::InitQuestData() column %d value %d outside 0 to %d\n",
                                  f.column, value, f.max);
                return false;
            }
        }
        GetQuestParserToken(current, cols, count);
        // Only enabled missions are checked. Lines of a disabled mission are stored as they are,
        // so both maps can hold conditions whose NPC, item or arguments were never looked up.
        if (missions->IsMissionEnable(current.wQuestID) && CheckQuestData(current) != 0) {
            MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::InitQuestData() CheckQuestData\n");
            return false;
        }
        AddQuest(current);
        return true;
    });
    K_GUARD_END(u"CNPCClientQuestManager::InitQuestData")
}

// Both lists keep the order of the file. Later steps rely on it: the first entry of a mission's
// list lends its NPC to the generated conditions, and InsertIntoNpcList looks for a run of
// neighbouring entries.
void CNPCClientQuestManager::AddQuest(const SNPCClientQuest& condition) {
    K_GUARD_BEGIN
    m_mapQuest[condition.wQuestID].push_back(condition);
    m_mapNpc[condition.wNpcID].push_back(condition);
    K_GUARD_END(u"CNPCClientQuestManager::AddQuest")
}

// Returns 0 for a condition that may be stored and -1 after logging why not. NPC and mission are
// tested for every type; then byType decides what the first two arguments mean and which ranges
// they must keep. The third argument is not tested.
int32_t CNPCClientQuestManager::CheckQuestData(const SNPCClientQuest& c) {
    K_GUARD_BEGIN
    if (c.wNpcID == 0) {
        MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::CheckQuestData() wNPCID=0\n");
        return -1;
    }
    SNPCData* npc = nullptr;
    if (!CNPCManager::Exists() || CNPCManager::Instance()->GetNPCData(c.wNpcID, npc) != 0 || !npc)
        return ClientQuestRefuse(u"Can't find NPC, wNpcID=%d)\n", int32_t(c.wNpcID));
    if (c.wQuestID == 0) {
        MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::CheckQuestData() wQuestID=0\n");
        return -1;
    }
    const SQuestMsgData* quest = nullptr;
    if (CMissionMsgManager::Instance()->GetQuestData(c.wQuestID, quest) != 0)
        return ClientQuestRefuse(u"Can't find Mission, QuestID=%d)\n", int32_t(c.wQuestID));
    const int64_t a0 = c.i64Argu[0], a1 = c.i64Argu[1];
    switch (c.byType) {
        case ECQCT_RACE:
            // The race is compared as an unsigned 16-bit number, so one test covers both ends: 0
            // to 4 pass, and -1 becomes 65535 and is refused.
            if (uint16_t(a0) >= 5) return ClientQuestRefuse(u"Invalid Race, nRaceID=%d\n", int32_t(uint16_t(a0)));
            return 0;
        case ECQCT_LEVEL: {
            const int32_t maxLevel = CSysFunctionManager::SwitchValue(FO_MAXPLAYERLEV);
            // Level 100 passes whatever the limit is. With a limit of 60, levels 1 to 60 and 100
            // pass, and 61 is refused unless ClientQuestLevelOpen() lifts the limit.
            if ((a0 >= 1 && a0 <= maxLevel) || a0 == 100 || ClientQuestLevelOpen()) return 0;
            return ClientQuestRefuse(u"WRONG LEV, nLevel=%d\n", int32_t(a0));
        }
        case ECQCT_FLAG:
            if (a0 < 0 || a0 > 2303) return ClientQuestRefuse(u"WRONG FLAG, nFlagID=%d\n", int32_t(a0));
            return 0;
        case ECQCT_ITEM:
        case ECQCT_NOITEM: {
            const SITEMATTR* item = nullptr;
            if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(uint32_t(a0), item) != 0 || !item)
                return ClientQuestRefuse(u"Can't find Required Item for Mission, ItemID=%d)\n", int32_t(a0));
            // The count is needed for both item types, so a condition that asks for the absence of
            // an item must also carry a number from 1 to 1000.
            if (a1 < 1 || a1 > 1000)
                return ClientQuestRefuse(u"WRONG Number of Required Item for Mission, nCount=%d\n", int32_t(a1));
            return 0;
        }
        case ECQCT_EMPTYITEM:
            if (a0 < 1 || a0 > 80) return ClientQuestRefuse(u"WRONG ITEM ROOM, nEmptyItem=%d\n", int32_t(a0));
            return 0;
        case ECQCT_KILL: {
            SNPCData* target = nullptr;
            // The NPC manager is used without asking whether it exists, because the look-up of
            // wNpcID at the top has already refused the condition if it does not.
            if (CNPCManager::Instance()->GetNPCData(uint16_t(a0), target) != 0 || !target)
                return ClientQuestRefuse(u"Can't find Required NPC for Mission, wNpcID=%d)\n", int32_t(uint16_t(a0)));
            if (a1 < 1 || a1 > 100)
                return ClientQuestRefuse(u"WRONG Number of Required NPC for Mission , nKillCount=%d\n", int32_t(a1));
            return 0;
        }
        case ECQCT_MAPKILL:
            // Only the count in the second argument is tested here; the first argument is accepted
            // as it stands.
            if (a1 < 1 || a1 > 100)
                return ClientQuestRefuse(u"WRONG Number of Required NPC for Mission , nKillCount=%d\n", int32_t(a1));
            return 0;
        case ECQCT_GOLD:
        case ECQCT_GOLDSPACE:
            if (a0 < 1 || a0 > 10000000) return ClientQuestRefuse(u"WRONG MONEY, nGold=%d\n", int32_t(a0));
            return 0;
        case ECQCT_JOBLEVEL: {
            const int32_t maxLevel = CSysFunctionManager::SwitchValue(FO_MAXPLAYERJOBLEV);
            if ((a0 >= 1 && a0 <= maxLevel) || ClientQuestLevelOpen()) return 0;
            return ClientQuestRefuse(u"WRONG JOBLEV, nLevel=%d\n", int32_t(a0));
        }
        case ECQCT_GAMEFUNFLAG:
        case ECQCT_FOLLOWSTATE:
            // The two types share a label but no rule: a follow state takes 0 or 1 as its first
            // argument and returns here, before the flag tests below.
            if (c.byType == ECQCT_FOLLOWSTATE) {
                if (a0 != 0 && a0 != 1)
                    return ClientQuestRefuse(u"Main Fail. nMainFlag=%d, nSubFlag=%d\n", int32_t(a0), int32_t(a1));
                return 0;
            }
            if (a0 < 0 || a0 > 10)
                return ClientQuestRefuse(u"Main Fail. nMainFlag=%d, nSubFlag=%d\n", int32_t(a0), int32_t(a1));
            // The main flag picks the size of its flag block, so it has to be in range before this
            // line. The sub flag is a bit number in that block: with 4 bytes, 0 to 31 pass and 32
            // is refused.
            if (a1 < 0 || a1 >= 8 * int64_t(KPlayerFace::GetGameFunctionFlagBytes(int32_t(a0))))
                return ClientQuestRefuse(u"Sub Fail. nMainFlag=%d, nSubFlag=%d\n", int32_t(a0), int32_t(a1));
            return 0;
        case ECQCT_EMPTYKEYCHIP:
            if (a0 < 1 || a0 > 255) return ClientQuestRefuse(u"EMPTYKEYCHIP. nNeedCount=%d\n", int32_t(a0));
            return 0;
        case ECQCT_DEITYKEY: {
            SDeityKeyAttr* key = nullptr;
            if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyAttr(int32_t(a0), key) != 0 || !key)
                return ClientQuestRefuse(u"DEITYKEY. nDKeyID=%d\n", int32_t(a0));
            return 0;
        }
        case ECQCT_MONSTERBOOK_ENABLE:
            if (a0 < 0 || a0 > 254) return ClientQuestRefuse(u"MONSTERBOOK_ENABLE. nZoneID=%d\n", int32_t(a0));
            return 0;
        case ECQCT_MONSTERFLAG:
            if (a0 < 1 || a0 > 1024) return ClientQuestRefuse(u"nMonsterFlagID [%d][%d] error!\n", int32_t(a0), 1024);
            return 0;
        case ECQCT_MONSTERKEY_COUNT:
        case ECQCT_MONSTERKEY_FINISHED: {
            const bool count = c.byType == ECQCT_MONSTERKEY_COUNT;
            if (a0 == 0) return ClientQuestRefuse(count ? u"2 nMonsterKey=0 error!\n" : u"nMonsterKey=0 error!\n");
            // The mission manager's split (each part modulo 1000, of the whole
            // 64-bit key), so that the load check tests the zone the
            // evaluation will use.
            const int32_t zone = int32_t(a0 / 1000000 % 1000), type = int32_t(a0 / 1000 % 1000),
                          index = int32_t(a0 % 1000);
            if (zone < 1 || zone > 255) return ClientQuestRefuse(u"nZoneID [%d][%d] error!\n", zone, 255);
            // The count form needs an exact type and index, and a number of keys in the second
            // argument. The finished form ignores that argument and accepts 999 for either part:
            // 5999999 passes there as zone 5 with any type and index, but is refused as a count.
            if (count) {
                if (type < 1 || type > 50) return ClientQuestRefuse(u"nMonsterType [%d][%d] error!\n", type, 50);
                if (index < 1 || index > 64) return ClientQuestRefuse(u"nMonsterIdx [%d][%d] error!\n", index, 64);
                if (a1 < 1 || a1 > 99) return ClientQuestRefuse(u"nKeyCount [%d][%d] error!\n", int32_t(a1), 99);
                return 0;
            }
            // The finished form names a bad type or index in the mission
            // manager's WARNING lines (999 is any) and refuses the key.
            if (!((type >= 1 && type <= 50) || type == 999)) {
                MissionFiles::Log(LOG_WARNING, u"CMissionManager::CheckMissionArgument_Valid() nMonsterType [%d][%d] error!\n",
                                  type, 50);
                return -1;
            }
            if (!((index >= 1 && index <= 64) || index == 999)) {
                MissionFiles::Log(LOG_WARNING, u"CMissionManager::CheckMissionArgument_Valid() nMonsterIdx [%d][%d] error!\n",
                                  index, 64);
                return -1;
            }
            return 0;
        }
        case ECQCT_GUILDRANK:
            if (a0 < 0 || a0 > 5) return ClientQuestRefuse(u"GUILDRANK. nGuildRank=%d\n", int32_t(a0));
            return 0;
        case ECQCT_GUILDMONEY:
            if (a0 < 0 || a0 > 2140000000) return ClientQuestRefuse(u"GUILDMONEY. nGuildMoney=%d\n", int32_t(a0));
            return 0;
        case ECQCT_EVENFLAG:
            if (a0 < 0 || a0 > 1024) return ClientQuestRefuse(u"ECQCT_EVENFLAG. nFlagID=%d Error\n", int32_t(a0));
            return 0;
        case ECQCT_LIFEMASTER:
            if (a0 < 0 || a0 > 5) return ClientQuestRefuse(u"ECQCT_LIFEMASTER. nMasterID=%d Error\n", int32_t(a0));
            return 0;
        // These three are refused although they lie below the bound tested under default, so they
        // need labels of their own.
        case ECQCT_NONE:
        case 15:
        case 26:
            break;
        default:
            // A type without a case of its own passes with its arguments untested if it is below
            // 43; from 43 up it is refused. A new type therefore needs a case here to have its
            // arguments checked, and a higher bound if it is numbered past 42.
            if (c.byType < 43) return 0;
            break;
    }
    MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::CheckQuestData() byType=%d)\n", int32_t(c.byType));
    return -1;
    K_GUARD_END(u"CNPCClientQuestManager::CheckQuestData")
}

// ---- generated conditions ----------------------------------------------------

void CNPCClientQuestManager::InsertIntoNpcList(const SNPCClientQuest& condition, bool byComplete) {
    // Puts a generated condition directly behind the entries of the same mission in the NPC's
    // list, so that they stay together: a 7 added to missions 7, 7, 9 gives 7, 7, 7, 9. With
    // byComplete the entries must also share bComplete. If the NPC has no list, or the list no
    // match, nothing is added and no error is reported.
    K_GUARD_BEGIN
    auto found = m_mapNpc.find(condition.wNpcID);
    if (found == m_mapNpc.end()) return;
    std::vector<SNPCClientQuest>& list = found->second;
    auto matches = [&](const SNPCClientQuest& c) {
        return c.wQuestID == condition.wQuestID && (!byComplete || c.bComplete == condition.bComplete);
    };
    auto first = std::find_if(list.begin(), list.end(), matches);
    if (first == list.end()) return;
    // Ends at the first entry that does not match, so only the first run counts: a 7 added to 7,
    // 9, 7 goes between the first 7 and the 9.
    auto end = std::find_if_not(first, list.end(), matches);
    list.insert(end, condition);
    K_GUARD_END(u"CNPCClientQuestManager::InsertIntoNpcList")
}

// Adds the conditions that follow from a mission's attribute flags rather than from a line of the
// table. They go straight into the lists without passing CheckQuestData. Running it twice on the
// same maps would add them twice.
int32_t CNPCClientQuestManager::AutoGenerateNPCClientQuestCommand() {
    K_GUARD_BEGIN
    const CMissionManager* missions = CMissionManager::Instance();
    for (int32_t id = 0; id < CMissionManager::kAttrSlots; ++id) {
        const SMISSIONATTR* attr = nullptr;
        if (missions->FindMissionAttr(id, attr) != 0) continue;
        auto quest = m_mapQuest.find(uint16_t(id));
        // A mission without loaded conditions gets no generated ones, since there is no first
        // entry to take the NPC from. The search also avoids creating an empty list, as operator[]
        // would.
        if (quest == m_mapQuest.end() || quest->second.empty()) continue;
        if (attr->nFlags & SMISSIONATTR::kFlagFollow) {
            // Built from a fresh record, so nothing of the mission's own conditions is carried
            // over except the NPC of the first one.
            SNPCClientQuest follow;
            follow.byType = ECQCT_FOLLOWSTATE;
            follow.i64Argu[0] = id;
            follow.i64Argu[1] = 1;
            follow.bComplete = 1;
            follow.wQuestID = uint16_t(id);
            follow.wNpcID = quest->second.front().wNpcID;
            quest->second.push_back(follow);
            // Without byComplete, the condition goes behind the mission's first run at this NPC
            // whatever the complete flags of that run are.
            InsertIntoNpcList(follow, false);
        }
        if ((attr->nFlags & SMISSIONATTR::kFlagMonsterKey) && missions->IsMissionEnable(id)) {
            // A copy, not a reference: the push_back calls below may move the vector's storage.
            // The front is still the first line loaded for the mission, because a follow condition
            // was added at the back.
            SNPCClientQuest key = quest->second.front();
            key.byType = ECQCT_MONSTERMISSIONKEY;
            key.i64Argu[0] = attr->nGeneratedIndex;
            key.i64Argu[1] = 0;
            // Cleared because the copied first condition may be a negated one.
            key.bNegate = 0;
            // One condition is made for each value of the complete flag. m_mapQuest gets both, but
            // the NPC's list gets one only where it already holds an entry of this mission with
            // the same flag: if all its entries there have bComplete 0, the copy with 1 is found
            // by mission alone.
            for (int32_t complete : {1, 0}) {
                key.bComplete = complete;
                quest->second.push_back(key);
                InsertIntoNpcList(key, true);
            }
        }
    }
    return 0;
    K_GUARD_END(u"CNPCClientQuestManager::AutoGenerateNPCClientQuestCommand")
}

// ---- NPCQuestScript.dat ----------------------------------------------------

int32_t CNPCClientQuestManager::InitScriptData() {
    // Goes the way of InitQuestData, version line first and then the rows, but a short line or a
    // missing column is not filled from the line before: every row has to be complete.
    K_GUARD_BEGIN
    CU16TableReader table(kClientQuestLine);
    if (MissionFiles::OpenTable(table, MissionFiles::kClientSide2, kScriptFileName) != 0) {
        const int32_t region = WorldTables::BaseTableRegion();
        const KBasicString path = MissionFiles::PlainPath(MissionFiles::kClientSide2, kScriptFileName);
        if (region != 0)
            MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::InitScriptData() open file %s  Region=%d  error...\n",
                              path, region);
        else
            MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::InitScriptData() open file %s error...\n", path);
        return -1;
    }
    if (table.ReadLine(false) != 0) {
        MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::InitScriptData() Read Len=%d\n", table.LineLength());
        // From here to the end of the version checks a failure goes to K_FATAL_ASSERT, where
        // InitQuestData returns -1 for the same cases.
        K_FATAL_ASSERT(kClientQuestSource, 893, u"ERROR");
    }
    int32_t version = 0;
    if (ParseQuestScript_Version(KBasicString(table.Line()), version) != 0) {
        MissionFiles::Log(LOG_ERROR,
                          u"CNPCClientQuestManager::InitScriptData() Project setting Error!! Mission File Version NO MATCH\n");
        K_FATAL_ASSERT(kClientQuestSource, 900, u"ERROR");
    }
    if (CQuestMsgManager::Instance()->CheckVersion(version) != 0) {
        MissionFiles::Log(LOG_ERROR,
                          u"CNPCClientQuestManager::InitScriptData() Project setting Error!! Mission File Version NO MATCH\n");
        K_FATAL_ASSERT(kClientQuestSource, 906, u"ERROR");
    }
    // One place more than a row may have, so that Split can report a surplus column. With exactly
    // kScriptColumns places, a row that is too long could pass for a correct one.
    KBasicString cols[kScriptColumns + 1];
    return WorldTables::ReadLines(table, [&] {
        const int32_t count = table.Split(cols, kScriptColumns + 1);
        if (count != kScriptColumns) {
            MissionFiles::Log(LOG_ERROR, u"NPCQuestScript.dat Incorrect Column numbers %d, MAX=%d\n", count, kScriptColumns);
            return false;
        }
        auto script = std::make_unique<SNPCQuestScript>();
        GetScriptParserToken(*script, cols);
        // Copied out before the emplace below, because script is null once it has been moved into
        // the map.
        const uint16_t id = script->wMsgID;
        // emplace does not replace an existing entry, so without this test the second text of a
        // repeated id would be dropped without a word.
        if (m_mapScript.count(id)) {
            MissionFiles::Log(LOG_ERROR, u"NPCQuestScript.dat repeated message id %d\n", int32_t(id));
            return false;
        }
        m_mapScript.emplace(id, std::move(script));
        return true;
    });
    K_GUARD_END(u"CNPCClientQuestManager::InitScriptData")
}

// ---- queries ---------------------------------------------------------------

int32_t CNPCClientQuestManager::GetNPCClientQuestByQuestID(uint16_t questId, std::vector<SNPCClientQuest>& out) const {
    // Appends to out without clearing it, so a caller can gather several missions in one vector
    // and must empty it for a fresh answer. An unknown mission gives -1 and leaves out as it was.
    K_GUARD_BEGIN
    auto it = m_mapQuest.find(questId);
    if (it == m_mapQuest.end()) return -1;
    out.insert(out.end(), it->second.begin(), it->second.end());
    return 0;
    K_GUARD_END(u"CNPCClientQuestManager::GetNPCClientQuestByQuestID")
}

int32_t CNPCClientQuestManager::GetNPCClientQuestByNPCID(uint16_t npcId, std::vector<SNPCClientQuest>& out) const {
    // Works as the look-up by mission does, on the other map: entries come in file order, with
    // generated ones placed behind the run of their mission.
    K_GUARD_BEGIN
    auto it = m_mapNpc.find(npcId);
    if (it == m_mapNpc.end()) return -1;
    out.insert(out.end(), it->second.begin(), it->second.end());
    return 0;
    K_GUARD_END(u"CNPCClientQuestManager::GetNPCClientQuestByNPCID")
}

int32_t CNPCClientQuestManager::IsNPCHaveSpecificQuest(uint16_t npcId, uint16_t questId) const {
    // Answers 1 or 0, never -1, so an unknown NPC looks the same as one without the mission.
    // Conditions of disabled missions count too.
    K_GUARD_BEGIN
    auto it = m_mapNpc.find(npcId);
    if (it == m_mapNpc.end()) return 0;
    for (const SNPCClientQuest& c : it->second)
        if (c.wQuestID == questId) return 1;
    return 0;
    K_GUARD_END(u"CNPCClientQuestManager::IsNPCHaveSpecificQuest")
}

int32_t CNPCClientQuestManager::GetNPCClientScriptByMsgID(uint16_t msgId, const SNPCQuestScript*& out) const {
    // The pointer belongs to the manager: callers must not delete it or keep it past Destroy. When
    // the id is unknown, out is not written, so the return value has to be tested first.
    K_GUARD_BEGIN
    auto it = m_mapScript.find(msgId);
    if (it == m_mapScript.end()) return -1;
    out = it->second.get();
    return 0;
    K_GUARD_END(u"CNPCClientQuestManager::GetNPCClientScriptByMsgID")
}

int32_t CNPCClientQuestManager::IsTimerMission(uint16_t questId) const {
    // One condition of the timer type is enough, whatever its complete and negate flags say. A
    // mission without conditions answers 0.
    K_GUARD_BEGIN
    auto it = m_mapQuest.find(questId);
    if (it == m_mapQuest.end()) return 0;
    for (const SNPCClientQuest& c : it->second)
        if (c.byType == ECQCT_TIMER_USABLE) return 1;
    return 0;
    K_GUARD_END(u"CNPCClientQuestManager::IsTimerMission")
}

int32_t CNPCClientQuestManager::CheckTimerMissionInvalid() const {
    // Compares two sources: a mission flagged as timed in its attributes needs a timer condition
    // in m_mapQuest. If mission 120 has the flag but no such line, the answer is -1 and Init
    // fails. The first mismatch ends the search, and a timer condition on a mission without the
    // flag is not reported.
    K_GUARD_BEGIN
    const CMissionManager* missions = CMissionManager::Instance();
    for (int32_t id = 0; id < CMissionManager::kAttrSlots; ++id) {
        const SMISSIONATTR* attr = nullptr;
        if (missions->FindMissionAttr(id, attr) != 0 || !(attr->nFlags & SMISSIONATTR::kFlagTimer)) continue;
        if (!IsTimerMission(uint16_t(id))) {
            MissionFiles::Log(LOG_ERROR, u"CNPCClientQuestManager::CheckTimerMissionInvalid() MissionID=%d error\n", id);
            return -1;
        }
    }
    return 0;
    K_GUARD_END(u"CNPCClientQuestManager::CheckTimerMissionInvalid")
}
