/*
 * Loads the mission message XML into a table of records keyed by quest id and answers queries
 * about names, colours, bonus and monster-key settings from it. Init empties the table, opens the
 * regional or common file, compares its export version with the quest message file's, and turns
 * each quest element into a record. LoadQuest creates the record first, then adds texts, requests
 * and rewards through setters that find it by id, and lastly checks the values of enabled
 * missions. The string table and the quest message version must be ready before Init, because
 * names are resolved and versions compared while loading. One bad quest ends the load with -1, and
 * records stored before it stay in the table.
 */
#include "missions/MissionMsgManager.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>

#include <tinyxml.h>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "deity/DeityKeyManager.h"
#include "files/FileIO.h"
#include "items/ItemManager.h"
#include "missions/MissionManager.h"
#include "MissionFiles.h"
#include "missions/QuestMsgManager.h"
#include "ui/KLayoutReader.h"
#include "world/NPCManager.h"
#include "base/WorldTables.h"

REGISTER_KSINGLETON(CMissionMsgManager);

namespace {

// Arguments travel by const reference, so some callers hand over a KBasicString object for a %s
// while others pass plain integers. Ids are cast to int32_t by the callers to suit %d.
template <class... A>
void MissionMsgLog(const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, format, args...);
}

// A decimal integer as the file writes it: optional sign, digits (wrapping
// as 32-bit arithmetic does, like the other number readers).
int32_t MissionMsgInt(const char* text) {
    // Null reads as 0, which lets an absent attribute go through the same path as a written one.
    if (!text) return 0;
    while (*text == ' ') ++text;
    bool negative = false;
    // Either sign is stepped over, but only '-' sets the flag: the comparison uses the character
    // before the pointer moves on.
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    uint32_t value = 0;
    // Reading stops at the first character that is not a digit, so "12abc" gives 12 and "" gives
    // 0. The sum is unsigned because signed overflow would be undefined; 4294967297 wraps to 1.
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + uint32_t(*text - '0');
    // Subtracting from 0u negates without signed overflow, so "-2147483648" comes out as the
    // lowest 32-bit value.
    return int32_t(negative ? 0u - value : value);
}

// The version number, held to the 32-bit range rather than wrapped
// (`MissionFiles::ParseLeadingInt`): a wrapped number of more digits could
// equal the quest message file's version and let a file of another export
// pass the comparison.
int32_t MissionMsgVersionInt(const char* text) { return MissionFiles::ParseLeadingInt(text); }

// The attribute as an integer; false (out 0) when it is absent.
bool MissionMsgAttr(const TiXmlElement* e, const char* name, int32_t& out) {
    // A null element counts as an absent attribute, so the result of FirstChildElement can be
    // passed in unchecked, as LoadQuest does with the timer.
    const char* text = e ? e->Attribute(name) : nullptr;
    // The output is written in both cases. LoadQuest relies on this when it uses one variable for
    // two attributes in turn.
    out = MissionMsgInt(text);
    return text != nullptr;
}
// For attributes where being absent and being 0 mean the same to the caller. Where the difference
// matters, MissionMsgAttr is used for its result.
int32_t MissionMsgAttrOr0(const TiXmlElement* e, const char* name) {
    int32_t v = 0;
    MissionMsgAttr(e, name, v);
    return v;
}

// The element's text, or null.
const char* MissionMsgText(const TiXmlElement* e) { return e ? e->GetText() : nullptr; }

// Null becomes an empty string rather than being passed to the converter.
KBasicString MissionMsgWide(const char* utf8) {
    KBasicString out;
    Utf8ToKBasicString(utf8 ? utf8 : "", out);
    return out;
}

// A missing string manager gives the same answer as an unknown key. LoadQuest treats both as a
// fatal error, so the strings have to be loaded before the missions.
bool MissionMsgString(const KBasicString& key, KBasicString& out) {
    return CStringInfoManager::Exists() && CStringInfoManager::Instance()->GetMissionStringInfoData(key, out) == 0;
}

bool MissionMsgVersionMatches(int32_t version) {
    // Every mission file carries the quest message file's export version.
    return CQuestMsgManager::Instance()->CheckVersion(version) == 0;
}

// A quest id past 65535 has no attribute record, so it is never enabled:
// cut to 16 bits it would borrow another mission's switch (65545 is 9's).
bool MissionMsgEnabled(uint32_t id) {
    // The range test stands first so that the cast and the lookup run for ids that fit 16 bits.
    // With no mission manager the mission counts as not enabled, and CheckMissionMsg then skips
    // its tests.
    return id <= 65535u && CMissionManager::Exists() && CMissionManager::Instance()->IsMissionEnable(int32_t(id)) != 0;
}

// What the two numbers mean depends on the kind: item id and quantity for item kinds, amount and
// gold type for gold kinds. Code that reads a condition must look at byType first.
SQuestCondition MissionCondition(uint8_t type, int64_t value, int64_t count, uint8_t countType = 0,
                                 uint8_t countValue = 0) {
    SQuestCondition c;
    c.nValue = value;
    c.nCount = count;
    c.byCountType = countType;
    c.byCountValue = countValue;
    c.byType = type;
    return c;
}

// Keeps the low 32 bits and drops the rest: 4294967301 becomes 5, and -1 stays -1. The checks work
// on these narrowed values, which also suit %d in their messages.
int32_t Low32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// The lexicographic order of requirements: kind, then the two values, then
// the two bytes. With std::stable_sort equal ones keep the file's order.
bool MissionConditionLess(const SQuestCondition& a, const SQuestCondition& b) {
    // The comparison stops at the first member that differs, so kind 1 with value 9 sorts before
    // kind 2 with value 3. Both ties must list the members in the same order, or std::stable_sort
    // would lose its strict ordering.
    return std::tie(a.byType, a.nValue, a.nCount, a.byCountType, a.byCountValue) <
           std::tie(b.byType, b.nValue, b.nCount, b.byCountType, b.byCountValue);
}

}  // namespace

int CMissionMsgManager::Init() {
    K_GUARD_BEGIN
    ClearMsgTable();  // a second start reads the file anew
    // On failure the table is not emptied again: quests read before the bad one remain until the
    // next ClearMsgTable.
    if (LoadQuestMsg() != 0) return -1;
    // Runs after the load, so the mission table is complete by the time the script commands are
    // generated. A failure here fails the whole start.
    if (CMissionManager::Instance()->AutoGenerateMissionScriptCommand() != 0) {
        MissionMsgLog(u"CMissionMsgManager::Init() AutoGenerateMissionScriptCommand\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"CMissionMsgManager::Init")
}

void CMissionMsgManager::Destroy() {
    K_GUARD_BEGIN
    ClearMsgTable();
    // Comes last, after the table has been emptied; no member is used after it in this method.
    DeleteSelf();
    K_GUARD_END(u"CMissionMsgManager::Destroy")
}

// The table owns its records through unique_ptr, so pointers obtained earlier from Find or
// GetQuestData must not be used after this call.
int32_t CMissionMsgManager::ClearMsgTable() {
    K_GUARD_BEGIN
    m_mapQuestMsg.Clear();
    return 0;
    K_GUARD_END(u"CMissionMsgManager::ClearMsgTable")
}

// Returns a borrowed pointer, or null for an unknown id. The record lives on the heap behind a
// unique_ptr, so moving that unique_ptr inside the map does not change the record's address. The
// method is const yet gives a writable record, which the setters depend on.
SQuestMsgData* CMissionMsgManager::Find(uint32_t id) const {
    K_GUARD_BEGIN
    std::unique_ptr<SQuestMsgData>* found = m_mapQuestMsg.FindValue(id);
    return found ? found->get() : nullptr;
    K_GUARD_END(u"CMissionMsgManager::Find")
}

// --- loading ------------------------------------------------------------------------

int32_t CMissionMsgManager::LoadQuestMsg() {
    K_GUARD_BEGIN
    const int32_t region = WorldTables::BaseTableRegion();
    CBinaryFileIO file(CreateFileSource(EFileSource::DataTable));
    bool opened = false;
    // A non-zero region tries its own file first and falls back to the common one; region 0 goes
    // straight to the common file.
    if (region != 0) {
        KBasicString regional;
        // Region 3, for example, gives ..\RiriData\ClientSide2\Mission_R3\MissionMsg.xml.
        regional.sprintf(u"..\\RiriData\\ClientSide2\\Mission_R%d\\MissionMsg.xml", region);
        opened = file.Open(regional.c_str(), u"rb") == 0;
        if (!opened) {
            // The fallback gets a new file source, so the second open does not depend on the state
            // the failed first open left behind.
            file.SetIOBase(CreateFileSource(EFileSource::DataTable));
            opened = file.Open(kMissionMsgPath, u"rb") == 0;
        }
        if (!opened) {
            // Reached after both paths have failed. The message names the common path and gives
            // the region, from which the regional path can be worked out.
            MissionMsgLog(u"CMissionMsgManager::LoadQuestMsg Open %s  Region=%d  error\n", kMissionMsgPath, region);
            return -1;
        }
    } else if (file.Open(kMissionMsgPath, u"rb") != 0) {
        MissionMsgLog(u"CMissionMsgManager::LoadQuestMsg Open %s error\n", kMissionMsgPath);
        return -1;
    }
    const int size = file.GetFileSize();
    // A size of zero or less gives an empty buffer. That has no version element, so
    // LoadQuestMsgText later refuses it with -1.
    std::string text(size_t(size > 0 ? size : 0), '\0');
    int read = 0;
    // A failed or short read cuts the text to the bytes that arrived: 600 of 1000 leaves 600
    // characters, not 400 trailing zeros. No error is returned here; the parse and the version
    // test decide what happens to the shortened text.
    if (size > 0 && (file.Read(text.data(), size, &read) != 0 || read != size)) text.resize(size_t(read > 0 ? read : 0));
    file.Close();
    return LoadQuestMsgText(text.data(), text.size());
    K_GUARD_END(u"CMissionMsgManager::LoadQuestMsg")
}

// Returns 0 and writes the output only if MissionXML/ExportVersion exists and has text; otherwise
// it returns -1 and leaves the output as it was.
int32_t CMissionMsgManager::ParseMissionMsg_Version(int32_t& out, const TiXmlDocument* doc) {
    K_GUARD_BEGIN
    if (!doc) return -1;
    const TiXmlElement* root = doc->FirstChildElement("MissionXML");
    const TiXmlElement* version = root ? root->FirstChildElement("ExportVersion") : nullptr;
    const char* text = MissionMsgText(version);
    if (!text) return -1;
    out = MissionMsgVersionInt(text);
    return 0;
    K_GUARD_END(u"CMissionMsgManager::ParseMissionMsg_Version")
}

// Works on text in memory, apart from how the file was found. It does not empty the table: loading
// the same text twice without ClearMsgTable fails at the first quest, because SetQuestMsg refuses
// an id that is already there.
int32_t CMissionMsgManager::LoadQuestMsgText(const char* text, size_t size) {
    K_GUARD_BEGIN
    TiXmlDocument doc;
    // The copy supplies the closing zero that a pointer and a length do not promise, and turns a
    // null text into an empty one.
    const std::string copy(text ? text : "", text ? size : 0);
    const bool parsed = LayoutParseText(doc, copy.c_str(), kMissionMsgPath);
    int32_t version = 0;
    // The order matters: the version is read only from a document that parsed, and compared only
    // if it was found. The three failures share one log line, so a version message can also mean
    // broken XML or a missing ExportVersion.
    if (!parsed || ParseMissionMsg_Version(version, &doc) != 0 || !MissionMsgVersionMatches(version)) {
        MissionMsgLog(u"CMissionMsgManager::Init() Project Setting ERROR!! Mission File Version No Match!!\n");
        return -1;
    }
    // The root cannot be null here, since the version was just read from beneath the same element.
    const TiXmlElement* root = doc.FirstChildElement("MissionXML");
    // Quests are read in file order, and the first that fails ends the loop.
    for (const TiXmlElement* quest = root->FirstChildElement("quest"); quest;
         quest = quest->NextSiblingElement("quest"))
        if (LoadQuest(quest) != 0) return -1;
    return 0;
    K_GUARD_END(u"CMissionMsgManager::LoadQuestMsgText")
}

// Returns 0 when the quest is stored and accepted, -1 otherwise. A failure before step 4 leaves no
// new record; a failure after it leaves a partly filled or rejected one in the table. Steps 5 to
// 10 all find the record by id, so they cannot move ahead of step 4.
int32_t CMissionMsgManager::LoadQuest(const TiXmlElement* quest) {
    K_GUARD_BEGIN
    // 1. the name key
    const char* msg = quest->Attribute("msg");
    if (!msg) {
        MissionMsgLog(u"MissionXML lost quest.msg data!\n");
        return -1;
    }
    const KBasicString msgKey = MissionMsgWide(msg);
    KBasicString name;
    // The record stores the resolved name and also the key, because GetQuestMsgColor looks the
    // colour up by key later.
    if (!MissionMsgString(msgKey, name)) {
        MissionMsgLog(u"MissionXML quest.msg NonFound. Key=[%s]\n", msgKey);
        return -1;
    }
    // 2. the settings
    const uint32_t id = uint32_t(MissionMsgAttrOr0(quest, "id"));
    const int32_t level = MissionMsgAttrOr0(quest, "level");
    const TiXmlElement* timer = quest->FirstChildElement("timer");
    // The timer element is optional; without it both settings read as 0.
    const int32_t timerEnable = MissionMsgAttrOr0(timer, "enable");
    const int32_t timerMax = MissionMsgAttrOr0(timer, "max_minute");
    SQuestBonus bonus;
    if (const TiXmlElement* b = quest->FirstChildElement("bonus")) {
        bonus.nEnable = MissionMsgAttrOr0(b, "enable");
        bonus.nMaxCount = MissionMsgAttrOr0(b, "max_count");
        int32_t percent = 0;
        // The flag keeps apart a percentage that was not written and one written as 0, which both
        // read as 0.
        bonus.bHasRewardPercent = MissionMsgAttr(b, "reward_percent", percent) ? 1 : 0;
        // The file holds whole percents and the record a factor: 150 becomes 1.5.
        bonus.fRewardPercent = float(percent) / 100.0f;
        bonus.nTimerMaxMinute = MissionMsgAttrOr0(b, "timer_max_minute");
        bonus.nTimerParagraph = MissionMsgAttrOr0(b, "timer_paragraph");
        // The variable is reused, which works because MissionMsgAttr resets it to 0 when the
        // attribute is absent. With reward_percent 150 and no timer_reward_percent, the timer
        // factor is 0.0, not 1.5.
        bonus.bHasTimerRewardPercent = MissionMsgAttr(b, "timer_reward_percent", percent) ? 1 : 0;
        bonus.fTimerRewardPercent = float(percent) / 100.0f;
    }
    // 3. the monster-key block and its pending conditions
    SQuestMonsterKey key;
    // These wait in local lists because SetRequest and SetReward need a record, and that is
    // created only in step 4, which in turn needs the finished key block.
    KVector<SQuestCondition> pendingRequest, pendingReward;
    if (const TiXmlElement* m = quest->FirstChildElement("monsterkey")) {
        key.nEnable = MissionMsgAttrOr0(m, "enable");
        key.nMonsterMissionFlag = MissionMsgAttrOr0(m, "monstermission_flag");
        key.nReqMonsterKeyCount = MissionMsgAttrOr0(m, "req_monsterkey_count");
        // The number goes straight into the key block, and the returned flag decides below whether
        // a condition is made from it as well.
        const bool hasCount = MissionMsgAttr(m, "req_monsterkey_count_index", key.nReqMonsterKeyCountIndex);
        const bool hasFinish = MissionMsgAttr(m, "req_monsterkey_finish_index", key.nReqMonsterKeyFinishIndex);
        const bool hasChips = MissionMsgAttr(m, "rew_dietykeychip_count", key.nRewDeityKeyChipCount);
        const bool hasKey0 = MissionMsgAttr(m, "rew_dietykey_id_0", key.nRewDeityKeyID0);
        const bool hasKey1 = MissionMsgAttr(m, "rew_dietykey_id_1", key.nRewDeityKeyID1);
        // The index attribute decides, not the count: a count without an index is kept in the key
        // block but adds no condition. An index written as 0 does add one, and
        // CheckMissionMsgRequest then rejects it if the mission is enabled.
        if (hasCount)
            pendingRequest.PushBack(MissionCondition(eXQCT_RequestMonsterKeyCount, key.nReqMonsterKeyCountIndex,
                                                     key.nReqMonsterKeyCount));
        // This kind has no quantity, so nCount stays 0 and is not checked.
        if (hasFinish)
            pendingRequest.PushBack(MissionCondition(eXQCT_RequestMonsterKeyFinish, key.nReqMonsterKeyFinishIndex, 0));
        if (hasChips)
            pendingReward.PushBack(MissionCondition(eXQCT_RewardDeityKeyChipCount, key.nRewDeityKeyChipCount, 0));
        // Two ids become two conditions of the same kind, and either may be present without the
        // other.
        if (hasKey0) pendingReward.PushBack(MissionCondition(eXQCT_RewardDeityKeyID, key.nRewDeityKeyID0, 0));
        if (hasKey1) pendingReward.PushBack(MissionCondition(eXQCT_RewardDeityKeyID, key.nRewDeityKeyID1, 0));
    }
    // 4. the record
    if (SetQuestMsg(id, level, name, timerEnable, timerMax, bonus, key, msgKey) != 0) return -1;
    // These requests enter ahead of those read in step 7, but step 9 sorts them together.
    for (const SQuestCondition& c : pendingRequest)
        if (SetRequest(id, c) != 0) return -1;
    // Rewards are not sorted, so those of the monster key stay in front of the rewards read in
    // step 8.
    for (const SQuestCondition& c : pendingReward)
        if (SetReward(id, c) != 0) return -1;
    // 5. class
    if (const TiXmlElement* c = quest->FirstChildElement("class")) {
        const int32_t type = MissionMsgAttrOr0(c, "type");
        const char* text = MissionMsgText(c);
        // The class element may be left out, but once present it must have text that resolves to a
        // string. A missing type reads as 0.
        if (!text) {
            MissionMsgLog(u"MissionXML lost class inside data!\n");
            return -1;
        }
        const KBasicString k = MissionMsgWide(text);
        KBasicString value;
        if (!MissionMsgString(k, value)) {
            MissionMsgLog(u"MissionXML class NonFound. Key=[%s]\n", k);
            return -1;
        }
        if (SetClass(id, type, value) != 0) return -1;
    }
    // 6. expression, objective
    struct SMissionMsgTextField {
        const char* element;
        const char16_t* missing;
        const char16_t* notFound;
        // A pointer to the setter lets both texts share one loop. A setter named in the table must
        // have exactly this signature.
        int32_t (CMissionMsgManager::*set)(uint32_t, const KBasicString&);
    };
    static const SMissionMsgTextField kTextFields[] = {
        {"expression", u"MissionMsg.xml ERROR!! expression is NULL. nQuestID=%d\n",
         u"MissionXML expression NonFound. Key=[%s]\n", &CMissionMsgManager::SetExpressionMsg},
        {"objective", u"MissionMsg.xml ERROR!! objective is NULL. nQuestID=%d\n",
         u"MissionXML objective NonFound. Key=[%s]\n", &CMissionMsgManager::SetObjective},
    };
    for (const SMissionMsgTextField& f : kTextFields) {
        const TiXmlElement* e = quest->FirstChildElement(f.element);
        // Leaving the element out is allowed and leaves the field empty; an element without text
        // is an error.
        if (!e) continue;
        const char* text = MissionMsgText(e);
        if (!text) {
            MissionMsgLog(f.missing, int32_t(id));
            return -1;
        }
        const KBasicString k = MissionMsgWide(text);
        KBasicString value;
        if (!MissionMsgString(k, value)) {
            MissionMsgLog(f.notFound, k);
            return -1;
        }
        if ((this->*f.set)(id, value) != 0) return -1;
    }

    // 7, 8. the conditions. Each element kind: its name, whether it repeats,
    // how it reads, and its missing-data texts.
    enum EMissionMsgRead {
        eRead_TextCount,     // text: nValue (32-bit), optional count: nCount
        eRead_CountGold,     // count: nValue, GoldType: nCount (both required)
        eRead_Magin,         // text: nValue, optional counttype/countvalue in the bytes
        eRead_Presence,      // the element alone
        eRead_Text,          // text: nValue
        eRead_Text64,        // text as an unsigned 64-bit number
        eRead_CheckItem,     // count, itemid, counttype, countvalue
        eRead_CheckGold,     // count, GoldType, counttype, countvalue
        eRead_CheckExp,      // count, counttype, countvalue (countvalue in byCountType)
        eRead_Lev,           // optional lev
    };
    // One row describes one element kind. The message members may stay null only where the read
    // mode has no required part, as with eRead_Presence and eRead_Lev; other modes hand them to
    // the log.
    struct SMissionMsgElement {
        const char* name;
        uint8_t type;
        // If false, just the first element of that name is read, and further ones in the quest are
        // ignored without a message.
        bool repeats;
        EMissionMsgRead read;
        const char16_t* missing = nullptr;        // the text, or the count's text
        const char16_t* missingSecond = nullptr;  // GoldType / itemid
        const char16_t* missingThird = nullptr;   // counttype
        const char16_t* missingFourth = nullptr;  // countvalue
    };
    // Shared by reward_check_gold, reward_check_exp and reward_check_jobexp, so this line in the
    // log can come from each of the three.
    static const char16_t* const kGoldCount = u"MissionXML lost reward_gold/count inside data!\n";
    // Row order sets the order in which requests are added, which step 9 then replaces by the
    // sorted order.
    static const SMissionMsgElement kRequests[] = {
        {"request_kill", eXQCT_RequestKill, true, eRead_TextCount, u"MissionXML lost request_kill inside data!\n"},
        {"request_mapkill", eXQCT_RequestMapKill, true, eRead_TextCount,
         u"MissionXML lost request_Mapkill inside data!\n"},
        {"request_item", eXQCT_RequestItem, true, eRead_TextCount, u"MissionXML lost request_item inside data!\n"},
        {"request_gold", eXQCT_RequestGold, false, eRead_CountGold,
         u"MissionXML lost request_gold/count inside data!\n",
         u"MissionXML lost request_gold/GoldType inside data!\n"},
        {"request_magin", eXQCT_RequestMagin, false, eRead_Magin, u"MissionXML lost request_magin inside data!\n"},
        {"request_team", eXQCT_RequestTeam, false, eRead_Presence, nullptr},
        {"request_raid", eXQCT_RequestRaid, false, eRead_Presence, nullptr},
        {"request_guildteam", eXQCT_RequestGuildTeam, false, eRead_Presence, nullptr},
        {"request_guildraid", eXQCT_RequestGuildRaid, false, eRead_Presence, nullptr},
        {"request_teammembercount", eXQCT_RequestTeamMemberCount, false, eRead_Text,
         u"MissionXML lost request_teammembercount inside data!\n"},
        {"request_raidmembercount", eXQCT_RequestRAIDMemberCount, false, eRead_Text,
         u"MissionXML lost request_raidmembercount inside data!\n"},
        {"request_missioneven", eXQCT_RequestMissionEven, false, eRead_Text,
         u"MissionXML lost request_missioneven inside data!\n"},
        {"request_bg_join", eXQCT_RequestBGJoin, false, eRead_Text64,
         u"MissionXML lost request_bg_join inside data!\n"},
        {"request_bg_victory", eXQCT_RequestBGVictory, false, eRead_Text64,
         u"MissionXML lost request_bg_victory inside data!\n"},
        {"request_bg_defeat", eXQCT_RequestBGDefeat, false, eRead_Text64,
         u"MissionXML lost request_bg_defeat inside data!\n"},
    };
    // Row order matters here: rewards are never sorted in this code, so they stay in row order,
    // and in file order within a row. Moving a row changes the order in the stored record.
    static const SMissionMsgElement kRewards[] = {
        {"reward_select", eXQCT_RewardSelect, true, eRead_TextCount, u"MissionXML lost reward_select inside data!\n"},
        {"reward_check_item", eXQCT_RewardCheckItem, true, eRead_CheckItem,
         u"MissionXML lost reward_check_item/count inside data!\n",
         u"MissionXML lost reward_check_item/itemid inside data!\n",
         u"MissionXML lost reward_check_item/counttype inside data!\n",
         u"MissionXML lost reward_check_item/countvalue inside data!\n"},
        {"reward_item", eXQCT_RewardItem, true, eRead_TextCount, u"MissionXML lost reward_item inside data!\n"},
        {"reward_check_gold", eXQCT_RewardCheckGold, true, eRead_CheckGold,
         u"MissionXML lost reward_check_gold/count inside data!\n",
         u"MissionXML lost reward_check_gold/GoldType inside data!\n",
         kGoldCount, kGoldCount},
        {"reward_gold", eXQCT_RewardGold, false, eRead_CountGold, u"MissionXML lost reward_gold/count inside data!\n",
         u"MissionXML lost reward_gold/GoldType inside data!\n"},
        {"reward_check_exp", eXQCT_RewardCheckExp, true, eRead_CheckExp, kGoldCount},
        {"reward_exp", eXQCT_RewardExp, false, eRead_Text, u"MissionXML lost reward_exp inside data!\n"},
        {"reward_check_jobexp", eXQCT_RewardCheckJobExp, true, eRead_CheckExp, kGoldCount},
        {"reward_jobexp", eXQCT_RewardJobExp, false, eRead_Text, u"MissionXML lost reward_jobexp inside data!\n"},
        {"monsterbook_levelup", eXQCT_RewardMonsterBookLevelUp, false, eRead_Lev, nullptr},
        {"reward_missionrandommission", eXQCT_RewardMissionRandomMission, false, eRead_Text,
         u"MissionXML lost Reword Mission Random Bonus inside data!\n"},
    };
    // Fills one condition from one element, as the row's read mode directs. Returns false after
    // logging the first required part that is missing.
    auto readOne = [&](const SMissionMsgElement& d, const TiXmlElement* e, SQuestCondition& c) -> bool {
        const char* text = MissionMsgText(e);
        int32_t count = 0, second = 0, third = 0, fourth = 0;
        // Starts from a cleared condition, so members that a read mode does not set are 0 and not
        // left over.
        c = MissionCondition(d.type, 0, 0);
        // Logs and returns false in one go, so that each case can leave with a single return.
        auto lost = [](const char16_t* what) {
            MissionMsgLog(what);
            return false;
        };
        switch (d.read) {
            case eRead_TextCount:
                if (!text) return lost(d.missing);
                c.nValue = MissionMsgInt(text);
                // An element with text 1001 and count 5 gives nValue 1001 and nCount 5. A missing
                // count is accepted here as 0, but the checks demand at least 1 for the kinds read
                // this way, so an enabled mission fails there.
                c.nCount = MissionMsgAttrOr0(e, "count");
                return true;
            case eRead_Text:
                if (!text) return lost(d.missing);
                c.nValue = MissionMsgInt(text);
                return true;
            case eRead_Text64:
                if (!text) return lost(d.missing);
                // MissionMsgInt would wrap this number at 32 bits. The cast keeps the bits, so a
                // number of 2^63 or more is stored as negative and sorts before the positive ones
                // of its kind.
                c.nValue = int64_t(ParseUInt64(text));
                return true;
            case eRead_Magin:
                if (!text) return lost(d.missing);
                c.nValue = MissionMsgInt(text);
                // Both attributes are optional and are cut to one byte, so 256 would be stored as
                // 0.
                c.byCountType = uint8_t(MissionMsgAttrOr0(e, "counttype"));
                c.byCountValue = uint8_t(MissionMsgAttrOr0(e, "countvalue"));
                return true;
            case eRead_Presence:
                return true;
            case eRead_Lev:
                // A missing lev is not an error and gives 0.
                c.nValue = MissionMsgAttrOr0(e, "lev");
                return true;
            case eRead_CountGold:
                if (!MissionMsgAttr(e, "count", count)) return lost(d.missing);
                if (!MissionMsgAttr(e, "GoldType", second)) return lost(d.missingSecond);
                // Amount in nValue and gold type in nCount is the layout CheckMissionMsgGold
                // reads: count 500 with GoldType 1 gives 500 and 1.
                c.nValue = count;
                c.nCount = second;
                return true;
            case eRead_CheckItem:
            case eRead_CheckGold: {
                const bool item = d.read == eRead_CheckItem;
                if (!MissionMsgAttr(e, "count", count)) return lost(d.missing);
                if (!MissionMsgAttr(e, item ? "itemid" : "GoldType", second)) return lost(d.missingSecond);
                if (!MissionMsgAttr(e, "counttype", third)) return lost(d.missingThird);
                if (!MissionMsgAttr(e, "countvalue", fourth)) return lost(d.missingFourth);
                // The two kinds fill the members the other way round, each to match its plain
                // counterpart. Item 1001 with count 3 gives nValue 1001 and nCount 3; count 500
                // with GoldType 1 gives nValue 500 and nCount 1. This is why the checks can treat
                // them together with reward_item and reward_gold.
                c.nValue = item ? second : count;
                c.nCount = item ? count : second;
                c.byCountType = uint8_t(third);
                c.byCountValue = uint8_t(fourth);
                return true;
            }
            case eRead_CheckExp:
                if (!MissionMsgAttr(e, "count", count) || !MissionMsgAttr(e, "counttype", third) ||
                    !MissionMsgAttr(e, "countvalue", fourth))
                    return lost(d.missing);
                // The layout differs from the item and gold checks: the count type goes into
                // nCount. Count 800, counttype 2 and countvalue 5 give nValue 800, nCount 2 and
                // byCountType 5, while byCountValue stays 0.
                c.nValue = count;
                c.nCount = third;
                c.byCountType = uint8_t(fourth);
                return true;
        }
        // The cases above cover the enum's values and return from each; a new read mode without a
        // case would end here, with nothing logged.
        return false;
    };
    // The outer loop walks the table and not the quest's children, so conditions are grouped by
    // kind wherever they stand in the file: item, kill, item is added as kill, item, item.
    // Elements whose name is in no row are passed over silently.
    auto readAll = [&](const SMissionMsgElement* table, size_t n, bool reward) -> bool {
        for (size_t i = 0; i < n; ++i) {
            const SMissionMsgElement& d = table[i];
            for (const TiXmlElement* e = quest->FirstChildElement(d.name); e;
                 e = d.repeats ? e->NextSiblingElement(d.name) : nullptr) {
                SQuestCondition c;
                if (!readOne(d, e, c)) return false;
                // A setter's failure ends the reading just as a missing attribute does; LoadQuest
                // turns both into -1.
                if ((reward ? SetReward(id, c) : SetRequest(id, c)) != 0) return false;
            }
        }
        return true;
    };
    if (!readAll(kRequests, std::size(kRequests), false)) return -1;
    if (!readAll(kRewards, std::size(kRewards), true)) return -1;

    // 9. the requirements in one fixed order
    if (SQuestMsgData* record = Find(id); record && record->vecRequest.Count() >= 2)
        std::stable_sort(record->vecRequest.begin(), record->vecRequest.end(), MissionConditionLess);

    // 10. the checks
    if (CheckMissionMsg(id) != 0) {
        MissionMsgLog(u"CMissionMsgManager::Init() CheckMissionMsg, nQuestID=%d\n", int32_t(id));
        // The rejected record is not taken out of the table; the failed load is reported through
        // the return value alone.
        return -1;
    }
    return 0;
    K_GUARD_END(u"CMissionMsgManager::LoadQuest")
}

// --- the record setters -------------------------------------------------------------

int32_t CMissionMsgManager::SetQuestMsg(uint32_t id, int32_t level, const KBasicString& name, int32_t timerEnable,
                                        int32_t timerMaxMinute, const SQuestBonus& bonus,
                                        const SQuestMonsterKey& monsterKey, const KBasicString& msgKey) {
    K_GUARD_BEGIN
    if (Find(id)) {
        MissionMsgLog(u"CMissionMsgManager::SetQuestMsg() exists repetitive quest id(%d)\n", int32_t(id));
        // A repeated id has its own code and leaves the first record untouched. LoadQuest treats
        // every non-zero code alike, so a duplicate in the file ends the load.
        return 100;
    }
    // Requests, rewards, class and the two long texts start out empty and are filled by the other
    // setters afterwards.
    auto record = std::make_unique<SQuestMsgData>();
    record->nLevel = level;
    record->strName = name;
    record->strMsgKey = msgKey;
    record->nTimerEnable = timerEnable;
    record->nTimerMaxMinute = timerMaxMinute;
    record->sBonus = bonus;
    record->sMonsterKey = monsterKey;
    // Ownership passes to the table, and the local pointer is empty from here on. The test at the
    // top has made sure that the id is new.
    m_mapQuestMsg.InsertUniqueResize(id, std::move(record));
    return 0;
    K_GUARD_END(u"CMissionMsgManager::SetQuestMsg")
}

namespace {

// The common part of the three text setters; the member pointer picks the field. Returns -1
// without a record, 100 if the field already has text, and 0 once stored, so a text is never
// overwritten.
int32_t SetMissionMsgTextField(SQuestMsgData* record, KBasicString SQuestMsgData::*field, uint32_t id,
                               const KBasicString& text, const char16_t* before, const char16_t* already) {
    if (!record) {
        MissionMsgLog(before, int32_t(id), text);
        return -1;
    }
    // Filled means not empty: if the first text was an empty string, a second one is still
    // accepted.
    if (!(record->*field).IsEmpty()) {
        MissionMsgLog(already, int32_t(id), text);
        return 100;
    }
    record->*field = text;
    return 0;
}

}  // namespace

int32_t CMissionMsgManager::SetClass(uint32_t id, int32_t classType, const KBasicString& text) {
    K_GUARD_BEGIN
    SQuestMsgData* record = Find(id);
    const int32_t rc =
        SetMissionMsgTextField(record, &SQuestMsgData::strClass, id, text,
                               u"CMissionMsgManager::SetClass() Before creating quest id %d there is class(%s)\n",
                               u"CMissionMsgManager::SetClass() In quest id %d there is value in class  (%s)\n");
    // The type is written only together with its text, so a refused second class cannot leave the
    // first class's text with another type.
    if (rc == 0) record->nClassType = classType;
    return rc;
    K_GUARD_END(u"CMissionMsgManager::SetClass")
}

// LoadQuest calls this and SetObjective through kTextFields, so their signatures have to stay
// alike. Result codes are those of SetMissionMsgTextField.
int32_t CMissionMsgManager::SetExpressionMsg(uint32_t id, const KBasicString& text) {
    K_GUARD_BEGIN
    return SetMissionMsgTextField(
        Find(id), &SQuestMsgData::strExpression, id, text,
        u"CMissionMsgManager::SetExpressionMsg() Before creating quest id %d there is expression(%s)\n",
        u"CMissionMsgManager::SetExpressionMsg() In quest id %d there is value in expression   (%s)\n");
    K_GUARD_END(u"CMissionMsgManager::SetExpressionMsg")
}

int32_t CMissionMsgManager::SetObjective(uint32_t id, const KBasicString& text) {
    K_GUARD_BEGIN
    return SetMissionMsgTextField(
        Find(id), &SQuestMsgData::strObjective, id, text,
        u"CMissionMsgManager::SetObjective() Before creating quest id %d there is objective(%s)\n",
        u"CMissionMsgManager::SetObjective() In quest id %d there is value in objective  (%s)\n");
    K_GUARD_END(u"CMissionMsgManager::SetObjective")
}

// Appends without looking for duplicates and without sorting. Sorting happens once in LoadQuest,
// so a request added later lands at the end, out of that order.
int32_t CMissionMsgManager::SetRequest(uint32_t id, const SQuestCondition& condition) {
    K_GUARD_BEGIN
    SQuestMsgData* record = Find(id);
    if (!record) {
        MissionMsgLog(u"CMissionMsgManager::SetRequest() Before creating quest id %d there is request\n", int32_t(id));
        return -1;
    }
    record->vecRequest.PushBack(condition);
    return 0;
    K_GUARD_END(u"CMissionMsgManager::SetRequest")
}

// Appends as SetRequest does; the order of the calls is the order kept in the record.
int32_t CMissionMsgManager::SetReward(uint32_t id, const SQuestCondition& condition) {
    K_GUARD_BEGIN
    SQuestMsgData* record = Find(id);
    if (!record) {
        MissionMsgLog(u"CMissionMsgManager::SetReward() Before creating quest id %d there is reward\n", int32_t(id));
        return -1;
    }
    record->vecReward.PushBack(condition);
    return 0;
    K_GUARD_END(u"CMissionMsgManager::SetReward")
}

// --- validation ---------------------------------------------------------------------

namespace {

// Known means that the manager exists, reports success and has filled in the pointer. While the
// NPC manager is absent each id counts as unknown, so an enabled mission with a kill request would
// fail to load.
bool MissionMsgNpcKnown(int32_t id) {
    SNPCData* npc = nullptr;
    return CNPCManager::Exists() && CNPCManager::Instance()->GetNPCData(id, npc) == 0 && npc;
}
// Same three conditions as for NPCs; items must therefore be loaded before enabled missions that
// name them.
bool MissionMsgItemKnown(uint32_t id) {
    const SITEMATTR* item = nullptr;
    return CItemManager::Exists() && CItemManager::Instance()->GetItemData(id, item) == 0 && item;
}
bool MissionMsgDeityKeyKnown(int32_t id) {
    SDeityKeyAttr* key = nullptr;
    return CDeityKeyManager::Exists() && CDeityKeyManager::Instance()->GetKeyAttr(id, key) == 0 && key;
}

// A gold amount of gold type 0 (copper, tested unsigned) or 1 (silver).
bool CheckMissionMsgGold(const SQuestCondition& c, const char16_t* copper, const char16_t* silver,
                         const char16_t* goldType) {
    const int32_t amount = Low32(c.nValue);
    const int32_t type = Low32(c.nCount);
    if (type == 0) {
        // Tested unsigned, an amount of -1 becomes 4294967295 and fails the upper limit. The
        // accepted range is the same 1 to 10000000 as for silver.
        if (uint32_t(amount) >= 1u && uint32_t(amount) <= 10000000u) return true;
        MissionMsgLog(copper, amount);
        return false;
    }
    if (type == 1) {
        if (amount >= 1 && amount <= 10000000) return true;
        MissionMsgLog(silver, amount);
        return false;
    }
    // Gold types other than 0 and 1 are refused, whatever the amount.
    MissionMsgLog(goldType, type);
    return false;
}

// Tests one request by its kind and returns false after logging the first thing that is out of
// range. The values were laid out by readOne, or by LoadQuest for the monster-key kinds, so a
// change of layout there must be followed here.
bool CheckMissionMsgRequest(const SQuestCondition& c) {
    const int32_t value = Low32(c.nValue);
    const int32_t count = Low32(c.nCount);
    // Both numbers are passed on each time, though only the map kill text has places for two.
    auto fail = [](const char16_t* text, int32_t a, int32_t b = 0) {
        MissionMsgLog(text, a, b);
        return false;
    };
    switch (c.byType) {
        case eXQCT_RequestKill:
            // The target is looked up by its low 16 bits, and the message shows that same number:
            // 65546 is looked up as 10.
            if (!MissionMsgNpcKnown(int32_t(uint16_t(value))))
                return fail(u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! MISSION REQUIRED MOB KILL  "
                            u"CANNOT FIND NPC, wNpcID=%d)\n",
                            int32_t(uint16_t(value)));
            if (count < 1 || count > 100)
                return fail(u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! MISSION REQUIRED MOB KILL "
                            u"WRONG KILL COUNTS, nKillCount=%d\n",
                            count);
            return true;
        case eXQCT_RequestItem:
            if (!MissionMsgItemKnown(uint32_t(value)))
                return fail(u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! MISSION REQUIRED ITEM  "
                            u"CANNOT FIND ITEM, ItemID=%d)\n",
                            value);
            if (count < 1 || count > 1000)
                return fail(u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! MISSION REQUIRED  WRONG "
                            u"ITEM COUNTS, nCount=%d\n",
                            count);
            return true;
        case eXQCT_RequestGold:
            return CheckMissionMsgGold(c, u"CMissionMsgManager::CheckMissionMsg()1 Copper Gold[%d] error!\n",
                                       u"CMissionMsgManager::CheckMissionMsg()1 Silver Gold[%d] error!\n",
                                       u"CMissionMsgManager::CheckMissionMsg() GoldType[%d] error!\n");
        case eXQCT_RequestMonsterKeyCount:
        case eXQCT_RequestMonsterKeyFinish: {
            const bool counted = c.byType == eXQCT_RequestMonsterKeyCount;
            // The key packs three numbers in decimal, three digits each: 12005003 splits into zone
            // 12, type 5 and index 3.
            const int32_t zone = value / 1000000 % 1000, type = value / 1000 % 1000, index = value % 1000;
            // The prefix shows in the log which of the two kinds failed: the counted one carries
            // the extra "2, ".
            const char16_t* head = counted ? u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! 2, "
                                           : u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! ";
            auto failKey = [&](const char16_t* what, int32_t v) {
                KBasicString line(head);
                line += KBasicString(what);
                MissionMsgLog(line.c_str(), v);
                return false;
            };
            // Zero is tested apart, so the log shows the key itself instead of a zone of 0.
            if (value == 0) return failKey(u"nMonsterKey=%d\n", value);
            if (zone < 1 || zone > 255) return failKey(u"nZoneID=%d\n", zone);
            // 999 is accepted as a type, and below as an index, for the finish kind alone. So
            // 5999999 (zone 5, type 999, index 999) passes as a finish request and fails as a
            // counted one.
            if (!(type >= 1 && type <= 50) && !(!counted && type == 999)) return failKey(u"nMonsterType=%d\n", type);
            if (!(index >= 1 && index <= 64) && !(!counted && index == 999)) return failKey(u"nMonsterIdx=%d\n", index);
            // Limited to the counted kind, because a finish request is stored with nCount 0 and
            // would fail this range.
            if (counted && (count < 1 || count > 99))
                return fail(u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! MISSION  REQUIRED WRONG "
                            u"MONEY, nKeyCount=%d\n",
                            count);
            return true;
        }
        case eXQCT_RequestTeamMemberCount:
            if (value >= 1 && value <= 5) return true;
            return fail(u"CMissionMsgManager::CheckMissionMsg() eXQCT_RequestTeamMemberCount ERROR!! nMemberCount=%d\n",
                        value);
        case eXQCT_RequestRAIDMemberCount:
            if (value >= 1 && value <= 5) return true;
            return fail(u"CMissionMsgManager::CheckMissionMsg() eXQCT_RequestRAIDMemberCount ERROR!! nMemberCount=%d\n",
                        value);
        case eXQCT_RequestMissionEven:
            if (value >= 1 && value <= 1024) return true;
            return fail(u"CMissionMsgManager::CheckMissionMsg() eXQCT_RequestMissionEven ERROR!! nFlagID=%d\n", value);
        case eXQCT_RequestMapKill:
            // Only the number of kills is tested; the map number is not looked up and serves just
            // for the message.
            if (count >= 1 && count <= 100) return true;
            return fail(u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! MISSION REQUIRED MAP[%d]MOB "
                        u"KILL WRONG KILL COUNTS, nKillCount=%d\n",
                        value, count);
        // These kinds pass on their type alone; their values are not examined.
        case eXQCT_RequestMagin: case eXQCT_RequestTeam: case eXQCT_RequestRaid: case eXQCT_RequestGuildTeam:
        case eXQCT_RequestGuildRaid: case eXQCT_RequestBGJoin: case eXQCT_RequestBGVictory:
        case eXQCT_RequestBGDefeat:
            return true;
        // An unlisted kind is an error, so a new row in kRequests also needs a case here, or
        // enabled missions that use it will stop the load.
        default:
            return fail(u"CMissionMsgManager::CheckMissionMsg() byType=%d)\n", int32_t(c.byType));
    }
}

// The counterpart for rewards, with the same contract: true if acceptable, false after a log line.
bool CheckMissionMsgReward(const SQuestCondition& c) {
    const int32_t value = Low32(c.nValue);
    const int32_t count = Low32(c.nCount);
    auto fail = [](const char16_t* text, int32_t a) {
        MissionMsgLog(text, a);
        return false;
    };
    switch (c.byType) {
        // One test serves the three kinds because readOne stores the item id in nValue and the
        // quantity in nCount for each of them.
        case eXQCT_RewardSelect: case eXQCT_RewardItem: case eXQCT_RewardCheckItem:
            if (!MissionMsgItemKnown(uint32_t(value)))
                return fail(u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! MISSION GIVE ITEM, CANNOT "
                            u"FIND ITEM, ItemID=%d)\n",
                            value);
            if (count < 1 || count > 1000)
                return fail(u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! MISSION GIVE ITEM, WRONG "
                            u"ITEM COUNTS, nCount=%d\n",
                            count);
            return true;
        case eXQCT_RewardGold: case eXQCT_RewardCheckGold:
            return CheckMissionMsgGold(c, u"CMissionMsgManager::CheckMissionMsg()2 Copper Gold[%d] error!\n",
                                       u"CMissionMsgManager::CheckMissionMsg()2 Silver Gold[%d] error!\n",
                                       u"CMissionMsgManager::CheckMissionMsg()2 GoldType[%d] error!\n");
        // Only the amount is tested. For the two check kinds nCount holds the count type, which is
        // not examined.
        case eXQCT_RewardExp: case eXQCT_RewardJobExp: case eXQCT_RewardCheckExp: case eXQCT_RewardCheckJobExp:
            if (value >= 1 && value <= 10000000) return true;
            return fail(u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! MISSION GIVE  WRONG "
                        u"EXPERIENCE, nExp=%d\n",
                        value);
        case eXQCT_RewardDeityKeyChipCount:
            // Presence alone adds this condition in LoadQuest, so a chip count written as 0 fails
            // here for an enabled mission; leaving the attribute out avoids that.
            if (value >= 1 && value <= 255) return true;
            return fail(u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! nNeedCount=%d\n", value);
        case eXQCT_RewardDeityKeyID:
            if (MissionMsgDeityKeyKnown(value)) return true;
            return fail(u"CMissionMsgManager::CheckMissionMsg() Project Setting ERROR!! nDKeyID=%d\n", value);
        // Accepted on the kind alone, with no range test.
        case 23: case eXQCT_RewardMonsterBookLevelUp: case eXQCT_RewardMissionRandomMission:
            return true;
        default:
            return fail(u"CMissionMsgManager::CheckMissionMsg() 2 byType=%d)\n", int32_t(c.byType));
    }
}

}  // namespace

// A mission that is not enabled returns 0 untested, so out-of-range data in it still loads.
// LoadQuest calls this last, because it sees only the conditions already added, and it stops at
// the first one that fails.
int32_t CMissionMsgManager::CheckMissionMsg(uint32_t id) {
    K_GUARD_BEGIN
    if (!MissionMsgEnabled(id)) return 0;
    const SQuestMsgData* record = nullptr;
    if (GetQuestData(id, record) != 0) {
        MissionMsgLog(u"CMissionMsgManager::CheckMissionMsg() GetQuestData, nMissionID=%d\n", int32_t(id));
        return -1;
    }
    for (const SQuestCondition& c : record->vecRequest)
        if (!CheckMissionMsgRequest(c)) return -1;
    for (const SQuestCondition& c : record->vecReward)
        if (!CheckMissionMsgReward(c)) return -1;
    return 0;
    K_GUARD_END(u"CMissionMsgManager::CheckMissionMsg")
}

// --- queries -------------------------------------------------------------------------

int32_t CMissionMsgManager::GetQuestData(uint32_t id, const SQuestMsgData*& out) const {
    K_GUARD_BEGIN
    const SQuestMsgData* record = Find(id);
    if (!record) return -1;
    // Hands out a borrowed pointer, valid until the table is cleared. For an unknown id the
    // caller's pointer is left unchanged, so the return code has to be tested first.
    out = record;
    return 0;
    K_GUARD_END(u"CMissionMsgManager::GetQuestData")
}

// Copies the name that was resolved during loading; the string table is not asked again. For an
// unknown id the output stays unchanged.
int32_t CMissionMsgManager::GetQuestMsg(uint32_t id, KBasicString& out) const {
    K_GUARD_BEGIN
    const SQuestMsgData* record = Find(id);
    if (!record) return -1;
    out = record->strName;
    return 0;
    K_GUARD_END(u"CMissionMsgManager::GetQuestMsg")
}

// Unlike the name, the colour is looked up on each call with the stored key. If the mission exists
// but has no colour, the result is still 0 and the output keeps its old value, so the caller
// should put a default there beforehand.
int32_t CMissionMsgManager::GetQuestMsgColor(uint32_t id, uint32_t& out) const {
    K_GUARD_BEGIN
    const SQuestMsgData* record = Find(id);
    if (!record) return -1;
    // The lookup writes to a local first, so a failed one cannot disturb the caller's value.
    uint32_t colour = 0;
    if (CStringInfoManager::Exists() &&
        CStringInfoManager::Instance()->GetMissionStringInfoDataColor(record->strMsgKey, colour) == 0)
        out = colour;
    return 0;
    K_GUARD_END(u"CMissionMsgManager::GetQuestMsgColor")
}

// Returns the enable number as the file gave it, which need not be 1 when set, so test it against
// 0. An unknown id gives 0 as well, with an on-screen message if debug output is on.
int32_t CMissionMsgManager::IsBonusMission(uint16_t id) const {
    K_GUARD_BEGIN
    const SQuestMsgData* record = Find(id);
    if (record) return record->sBonus.nEnable;
    if (IsDebugOutputOn() && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG.CMissionMsgManager::IsBonusMission()");
    return 0;
    K_GUARD_END(u"CMissionMsgManager::IsBonusMission")
}

// Follows the same rules as IsBonusMission, with the enable number of the monster-key block; a
// quest without that block answers from the block's default.
int32_t CMissionMsgManager::IsMonsterCollectMission(uint16_t id) const {
    K_GUARD_BEGIN
    const SQuestMsgData* record = Find(id);
    if (record) return record->sMonsterKey.nEnable;
    if (IsDebugOutputOn() && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG.CMissionMsgManager::IsMonsterCollectMission()");
    return 0;
    K_GUARD_END(u"CMissionMsgManager::IsMonsterCollectMission")
}

// Without a mission manager the answer is 0. Since the call comes back into this class,
// IsMonsterCollectMission must not call this method, or the two would recurse.
int32_t CMissionMsgManager::GetMissionAccepType(uint16_t id) const {
    K_GUARD_BEGIN
    // The mission manager answers from its attribute record and asks back
    // whether the mission collects monsters.
    return CMissionManager::Exists() ? CMissionManager::Instance()->GetMissionAccepType(id) : 0;
    K_GUARD_END(u"CMissionMsgManager::GetMissionAccepType")
}
