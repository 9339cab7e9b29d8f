// CMissionManager: the command file (MissionCmd.dat) and the mission scripts
// (MissionScripts.txt) compiled into command lists by NPC key and quest key.
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "base/SysFunctionManager.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "deity/DeityKeyManager.h"
#include "files/FileIO.h"
#include "items/ItemManager.h"
#include "missions/DescribeInfo.h"
#include "missions/MissionManager.h"
#include "world/NPCManager.h"
#include "base/WorldTables.h"

namespace {

// Both paths are relative, so the files are found only when the working directory is a sibling of
// RiriData.
constexpr const char16_t* kMissionCmdPath = u"..\\RiriData\\Common1\\MissionCmd.dat";
constexpr const char16_t* kMissionScriptPath = u"..\\RiriData\\Common2\\Mission\\MissionScripts.txt";
constexpr const char16_t* kValidPrefix = u"CMissionManager::CheckMissionArgument_Valid() ";

// The arguments go on by reference to the log manager, which does the formatting, so the count and
// kinds of arguments must fit the format text.
template <class... A>
void MissionScriptLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, args...);
}

// A refusal of CheckMissionArgument_Valid: the common beginning and the text.
template <class... A>
int MissionArguRefuse(const char16_t* text, const A&... args) {
    // The prefix and the text are joined before formatting. The placeholders in the text are
    // filled by the log call, and the prefix must hold no percent sign of its own. The fixed -1
    // lets a check refuse and return in a single statement.
    KBasicString line(kValidPrefix);
    line += KBasicString(text);
    MissionScriptLog(LOG_WARNING, line.c_str(), args...);
    return -1;
}

// Both ends belong to the range: with 1 and 99, the values 1 and 99 pass while 0 and 100 do not.
bool MissionInRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The three parts of a monster key: zone, monster type, monster index.
struct SMissionMonsterKeyParts {
    int32_t zone, type, index;
};
// The key is read as decimal groups of three digits: 12003045 gives zone 12, type 3 and index 45.
// Digits above the ninth are dropped by the last modulo, and a negative key gives parts of zero or
// less, which the range checks refuse.
SMissionMonsterKeyParts SplitMissionMonsterKey(int32_t key) {
    return {key / 1000000 % 1000, key / 1000 % 1000, key % 1000};
}

// With anyAllowed, 999 stands for any type or any index, so 12999999 passes as any monster of zone
// 12. The zone has no such wildcard and must be 1 to 255 in both modes. The refusal is logged
// here, so callers only pass the -1 on.
int CheckMissionMonsterKey(int32_t key, bool anyAllowed) {
    const SMissionMonsterKeyParts k = SplitMissionMonsterKey(key);
    if (!MissionInRange(k.zone, 1, 255)) return MissionArguRefuse(u"nZoneID [%d][%d] error!\n", k.zone, 255);
    if (!MissionInRange(k.type, 1, 50) && !(anyAllowed && k.type == 999))
        return MissionArguRefuse(u"nMonsterType [%d][%d] error!\n", k.type, 50);
    if (!MissionInRange(k.index, 1, 64) && !(anyAllowed && k.index == 999))
        return MissionArguRefuse(u"nMonsterIdx [%d][%d] error!\n", k.index, 64);
    return 0;
}

// A missing manager counts as an unknown key. The deity key data must therefore be in place before
// the scripts are read, or every command that names a deity key is refused.
bool MissionDeityKeyKnown(int32_t id) {
    if (!CDeityKeyManager::Exists()) return false;
    SDeityKeyAttr* attr = nullptr;
    return CDeityKeyManager::Instance()->GetKeyAttr(id, attr) == 0 && attr;
}

// Success needs both a zero result and a pointer that was filled in. Without an item manager no
// item is known, so items must be loaded before scripts that mention them.
bool MissionItemKnown(uint32_t id) {
    if (!CItemManager::Exists()) return false;
    const SITEMATTR* attr = nullptr;
    return CItemManager::Instance()->GetItemData(id, attr) == 0 && attr;
}

// Used both for the NPC part of a section key and for the kill-NPC command, so without the NPC
// manager every N section fails to load.
bool MissionNpcKnown(int32_t id) {
    if (!CNPCManager::Exists()) return false;
    SNPCData* npc = nullptr;
    return CNPCManager::Instance()->GetNPCData(id, npc) == 0 && npc;
}

// The effective types that need no check.
bool MissionTypeAlwaysValid(int32_t t) {
    // This list is consulted before the large switch of CheckMissionArgument_Valid, so a type
    // added here never reaches a case there. Only the argument values go unchecked: the number of
    // arguments has already been compared when a script line is parsed. Type 135 is the one
    // AutoGenerateMissionScriptCommand produces.
    switch (t) {
        case 102: case 103: case 104: case 106: case 107: case 109: case 117: case 135:
        case 127: case 128: case 129: case 130: case 131: case 132:
        case 138: case 139: case 140: case 141:
        case 200: case 201: case 202: case 203: case 204: case 205:
        case 214: case 215: case 216: case 217: case 219: case 220: case 238: case 239:
        case 252: case 253: case 255: case 256:
        case 260: case 261: case 262: case 263: case 264: case 265:
        case 267: case 268: case 270: case 272:
        case 424: case 425: case 426: case 427: case 431: case 432: case 433:
            return true;
        default:
            return false;
    }
}

// The byte sizes of the game-function flag sets 0 to 10.
constexpr int32_t kGameFunctionFlagBytes[11] = {8, 32, 32, 32, 3, 3, 4, 32, 8, 2, 8};

}  // namespace

// The delete stands here because DescribeInfo.h is included in this file: the class is complete,
// so its destructor really runs.
void CMissionManager::SDescribeInfoDeleter::operator()(CDescribeInfo* p) const { delete p; }

// --- the command file ------------------------------------------------------------

int CMissionManager::LoadMissionCmd() {
    K_GUARD_BEGIN
    m_pMissionCmd.reset(new CDescribeInfo);
    // The new table is installed before the file is read. If the read fails, the former table is
    // already gone and the pointer is still set, so callers must go by the return value and not by
    // the pointer.
    return m_pMissionCmd->LoadDescribeFile(kMissionCmdPath);
    K_GUARD_END(u"CMissionManager::LoadMissionCmd")
}

// Without the table every word look-up returns -1, so the script file can't be compiled until
// LoadMissionCmd has run again.
void CMissionManager::ClearMissionCmd() { K_GUARD_BEGIN m_pMissionCmd.reset();  K_GUARD_END(u"CMissionManager::ClearMissionCmd") }

namespace {

// The four section names of the command file, made once.
const KBasicString* MissionCmdSectionNames() {
    // The order If, Check, Do, Argu is fixed: GetMissionCmdValue turns a section into an index 0
    // to 3, and the same index picks the name here and the map in SMissionCmdSections. Changing
    // one order without the others would look words up in the wrong section.
    static const KBasicString names[4] = {KBasicString(CMissionManager::kKeywordIf),
                                          KBasicString(CMissionManager::kKeywordCheck),
                                          KBasicString(CMissionManager::kKeywordDo),
                                          KBasicString(CMissionManager::kKeywordArgu)};
    return names;
}

// The four sections' key maps while the script file is read: a script
// line looks up two to four words, in sections that alternate, and the
// command table's own cache keeps only the last section (so every other
// look-up hashed and compared the section's name again). Set by the load
// and cleared when it ends; nothing changes the command table meanwhile.
struct SMissionCmdSections {
    // Tells which command table the maps belong to. A look-up uses them only when this equals the
    // manager's current table; null means that no load is running.
    const CDescribeInfo* owner = nullptr;
    // Borrowed pointers in the order of MissionCmdSectionNames. The command table owns the maps,
    // and a null entry stands for a section that was not found.
    CDescribeInfo::SectionMap* maps[4] = {};
};
// One set of maps for the whole process, so only one script load may run at a time.
SMissionCmdSections g_LoadCmdSections;

class CMissionCmdSectionsScope {
public:
    explicit CMissionCmdSectionsScope(CDescribeInfo* info) {
        // With no command table the owner stays null. GetMissionCmdValue then refuses every word
        // before it looks at the maps.
        if (!info) return;
        const KBasicString* names = MissionCmdSectionNames();
        for (int i = 0; i < 4; ++i) g_LoadCmdSections.maps[i] = info->FindSectionMap(names[i]);
        g_LoadCmdSections.owner = info;
    }
    // Runs on every way out of the load, the early error returns included. Maps left behind could
    // be taken as valid for a later command table that happens to be allocated at the same
    // address.
    ~CMissionCmdSectionsScope() { g_LoadCmdSections = {}; }
    // A copy would clear the shared maps when it is destroyed, while the first scope still relies
    // on them.
    CMissionCmdSectionsScope(const CMissionCmdSectionsScope&) = delete;
    CMissionCmdSectionsScope& operator=(const CMissionCmdSectionsScope&) = delete;
};

}  // namespace

// Answers -1 for a word that is not found, 1 for an entry without a comma and 0 for a usable one.
// Only 0 fills first and second; 1 sets just parts, for the caller's log line. Nothing is logged
// here, because some callers ask about words that may well be absent.
int CMissionManager::GetMissionCmdValue(const char16_t* section, const KBasicString& word, int32_t& first,
                                        int32_t& second, int& parts) {
    K_GUARD_BEGIN
    if (!m_pMissionCmd || word.IsEmpty()) return -1;
    const KBasicString* names = MissionCmdSectionNames();
    // The pointers are compared, not the texts. A caller must pass the class's own keyword
    // constants to get the fast path; an equal text at another address gives -1 and is looked up
    // by its name below, more slowly.
    const int index = section == kKeywordIf      ? 0
                      : section == kKeywordCheck ? 1
                      : section == kKeywordDo    ? 2
                      : section == kKeywordArgu  ? 3
                                                 : -1;
    // (Not "name ? *name : KBasicString(section)": that conditional is a
    // new string, a copy of the name on every word looked up.)
    const KBasicString* value = nullptr;
    // Outside a script load, or for another table, the owner differs and the table's own look-up
    // by section name is used.
    if (index >= 0 && g_LoadCmdSections.owner == m_pMissionCmd.get()) {
        CDescribeInfo::SectionMap* map = g_LoadCmdSections.maps[index];
        // A section without a map has no words, so the word counts as not found and there is no
        // second search.
        value = map ? map->FindValue(word) : nullptr;
    } else {
        value = index >= 0 ? m_pMissionCmd->FindVarValue(names[index], word)
                           : m_pMissionCmd->FindVarValue(KBasicString(section), word);
    }
    if (!value) return -1;
    // "type,count[,ignored]": the numbers are read in place.
    const char16_t* text = value->c_str();
    const char16_t* comma = text;
    while (*comma && *comma != u',') ++comma;
    // An entry without a comma has no argument count and can't be used. The number of parts, 0 for
    // an empty entry and 1 otherwise, serves only the error text.
    if (!*comma) {
        parts = value->IsEmpty() ? 0 : 1;
        return 1;
    }
    // Conversion has to stop at the first character that is no digit: for "113,2,x" the first call
    // reads 113 up to the comma and the second starts at "2,x" and gives 2.
    first = WideStringToInt(text);
    second = WideStringToInt(comma + 1);
    parts = 2;
    return 0;
    K_GUARD_END(u"CMissionManager::GetMissionCmdValue")
}

int CMissionManager::GetMissionCmdType(const char16_t* section, const KBasicString& word, int32_t& type) {
    K_GUARD_BEGIN
    int32_t first = 0, second = 0;
    int parts = 0;
    const int rc = GetMissionCmdValue(section, word, first, second, parts);
    // An unknown word is not logged, since the script parser tries several sections in turn. A
    // malformed entry is logged, because it is an error in the command file itself.
    if (rc < 0) return -1;
    if (rc > 0) {
        MissionScriptLog(LOG_ERROR, u"CMissionManager::GetMissionCmdType() KParseWideStringToToken error! [%d][%d]\n",
                         parts, 2);
        return -1;
    }
    type = first;
    return 0;
    K_GUARD_END(u"CMissionManager::GetMissionCmdType")
}

int CMissionManager::GetMissionCmdArguSize(const char16_t* section, const KBasicString& word, uint8_t& count) {
    K_GUARD_BEGIN
    int32_t first = 0, second = 0;
    int parts = 0;
    const int rc = GetMissionCmdValue(section, word, first, second, parts);
    // Unlike GetMissionCmdType, this one logs an unknown word, so it suits words that are expected
    // to exist.
    if (rc < 0) {
        MissionScriptLog(LOG_ERROR,
                         u"CMissionManager::GetMissionCmdArguSize() GetVarValue error! Section[%s] Var[%s]\n", section,
                         word);
        return -1;
    }
    if (rc > 0) {
        MissionScriptLog(LOG_ERROR,
                         u"CMissionManager::GetMissionCmdArguSize() KParseWideStringToToken error! [%d] [%d]\n", parts,
                         2);
        return -1;
    }
    // The count is narrowed to eight bits, so it is kept as written only from 0 to 255.
    count = uint8_t(second);
    return 0;
    K_GUARD_END(u"CMissionManager::GetMissionCmdArguSize")
}

int32_t CMissionManager::ParseMissionField_If(const KBasicString& word) {
    K_GUARD_BEGIN
    int32_t type = 0;
    // Zero is the answer for "no such word", here and in the Do and Check readers. A type of 0 in
    // the command file can therefore not be told apart from an unknown word.
    return GetMissionCmdType(kKeywordIf, word, type) == 0 ? type : 0;
    K_GUARD_END(u"CMissionManager::ParseMissionField_If")
}

namespace {

// The type and argument count of a word from its one look-up (the type's
// and the count's readers give the same answers and lines).
int32_t MissionCmdTypeAndCount(int rc, int32_t type, int32_t size, int parts, uint8_t& count) {
    // The count is written only for a usable entry; in the other cases the caller's value stays as
    // it was, and the returned 0 tells that it must not be used.
    if (rc < 0) return 0;
    if (rc > 0) {
        MissionScriptLog(LOG_ERROR, u"CMissionManager::GetMissionCmdType() KParseWideStringToToken error! [%d][%d]\n",
                         parts, 2);
        return 0;
    }
    count = uint8_t(size);
    return type;
}

}  // namespace

int32_t CMissionManager::ParseMissionField_Do(const KBasicString& word, uint8_t& count) {
    K_GUARD_BEGIN
    int32_t type = 0, size = 0;
    int parts = 0;
    // A single look-up serves type and count, and the shared helper turns its three outcomes into
    // a type or 0.
    const int rc = GetMissionCmdValue(kKeywordDo, word, type, size, parts);
    return MissionCmdTypeAndCount(rc, type, size, parts, count);
    K_GUARD_END(u"CMissionManager::ParseMissionField_Do")
}

int32_t CMissionManager::ParseMissionField_Check(const KBasicString& word, uint8_t& count) {
    K_GUARD_BEGIN
    int32_t type = 0, size = 0;
    int parts = 0;
    // The parser asks this for the first part of every script value, even a plain number, so a
    // word that is absent must stay a quiet 0.
    const int rc = GetMissionCmdValue(kKeywordCheck, word, type, size, parts);
    return MissionCmdTypeAndCount(rc, type, size, parts, count);
    K_GUARD_END(u"CMissionManager::ParseMissionField_Check")
}

int32_t CMissionManager::ParseMissionField_Argument(const KBasicString& token, int32_t& value) {
    K_GUARD_BEGIN
    if (token.IsEmpty()) return 0;
    const char16_t first = token.c_str()[0];
    // The first character alone decides: a token such as "12abc" is treated as a number and never
    // looked up. Words in the Argu section must therefore not begin with a digit or a minus sign.
    if (first == u'-' || (first >= u'0' && first <= u'9')) {
        value = WideStringToInt(token.c_str());
        return KSCR_ArguNumeric;
    }
    int32_t type = 0;
    if (GetMissionCmdType(kKeywordArgu, token, type) == 0) {
        // A skip word leaves value untouched, and the parser does not count it as an argument.
        if (type == KSCR_ArguSkip) return KSCR_ArguSkip;
        if (type >= 304 && type <= 309) {
            // The six named types map onto 1 to 6: 304 becomes 1 and 309 becomes 6. The result is
            // stored like a number but keeps its own class.
            value = type - 303;
            return KSCR_ArguNonNumeric;
        }
        MissionScriptLog(LOG_ERROR, u"CMissionManager::ParseMissionField_Argument type[%d] error!\n", type);
        return KSCR_ArguError;
    }
    MissionScriptLog(LOG_ERROR, u"CMissionManager::ParseMissionField_Argument strToken[%s]!\n", token);
    return KSCR_ArguError;
    K_GUARD_END(u"CMissionManager::ParseMissionField_Argument")
}

// --- keys ---------------------------------------------------------------------------

int32_t CMissionManager::ComposeQuestKey(uint16_t questId, int32_t action) {
    K_GUARD_BEGIN
    if (questId == 0) {
        MissionScriptLog(LOG_ERROR, u"CMissionManager::ComposeQuestKey() wQuestID=0\n");
        return -1;
    }
    // The action gets the last two decimal digits of the key, and the bound of 12 keeps it from
    // spilling into the quest id.
    if (action < 0 || action > 12) {
        MissionScriptLog(LOG_ERROR, u"CMissionManager::ComposeQuestKey() Unknown eAction=%d\n", action);
        return -1;
    }
    // Quest 123 with action 8 gives 12308. The largest result, 65535 * 100 + 12, fits easily in 32
    // bits. CheckQuestKey and ParseMissionSection take the key apart with the same factor of 100.
    return int32_t(questId) * 100 + action;
    K_GUARD_END(u"CMissionManager::ComposeQuestKey")
}

int CMissionManager::CheckQuestKey(int32_t key) {
    K_GUARD_BEGIN
    if (key == 0) {
        MissionScriptLog(LOG_ERROR, u"CMissionManager::CheckQuestKey() Key[null] error!\n");
        return -1;
    }
    // A key such as 8 holds an action but no quest id.
    if (key / 100 == 0) {
        MissionScriptLog(LOG_ERROR, u"CMissionManager::CheckQuestKey() Quest ID[null] Key[%d] error!\n", key);
        return -1;
    }
    const int32_t action = key % 100;
    // Actions 2 to 6 and 8 to 11 pass silently. For instance 12308 has action 8 and is accepted
    // here, while 12307 goes on to the log line and is accepted too.
    if ((action >= 2 && action <= 6) || (action >= 8 && action <= 11)) return 0;
    // Other actions are named but kept: the server may still address them.
    MissionScriptLog(LOG_ERROR, u"CMissionManager::CheckQuestKey() EMission Type error! Key[%d]\n", key);
    return 0;
    K_GUARD_END(u"CMissionManager::CheckQuestKey")
}

int CMissionManager::CheckNpcKey(int32_t key) {
    K_GUARD_BEGIN
    if (key == 0) {
        MissionScriptLog(LOG_ERROR, u"CMissionManager::CheckNpcKey() Key[0] error!\n");
        return -1;
    }
    // The NPC id is what stands above the last four digits: 12340105 is NPC 1234, type 1 and a
    // remainder of 05.
    const int32_t npcId = key / 10000;
    if (npcId == 0) {
        MissionScriptLog(LOG_ERROR, u"CMissionManager::CheckNpcKey() Npc ID[0] Key[%d] error!\n", key);
        return -1;
    }
    // No log line here; SetupMissionScript reports the key when this check fails.
    if (!MissionNpcKnown(npcId)) return -1;
    // The two digits above the last two are the type, and only 0, 1 and 7 are accepted. The last
    // two digits are not tested.
    const int32_t type = key % 10000 / 100;
    if (type != 0 && type != 1 && type != 7) {
        MissionScriptLog(LOG_ERROR, u"CMissionManager::CheckNpcKey() Mission Type NotFound. Key[%d] error!\n", key);
        return -1;
    }
    return 0;
    K_GUARD_END(u"CMissionManager::CheckNpcKey")
}

// --- the script file --------------------------------------------------------------

int CMissionManager::LoadMissionScript() {
    K_GUARD_BEGIN
    const int32_t region = WorldTables::BaseTableRegion();
    CU16TableReader table;
    int opened = -1;
    // Region 0 uses the common script file alone. For any other region the path in that region's
    // own folder is put first in the list and the common file second.
    if (region != 0) {
        KBasicString regional;
        regional.sprintf(u"..\\RiriData\\Common2\\Mission_R%d\\MissionScripts.txt", region);
        opened = table.OpenFirst({regional.c_str(), kMissionScriptPath});
    } else {
        opened = table.Open(kMissionScriptPath);
    }
    if (opened < 0) {
        if (region != 0)
            MissionScriptLog(LOG_ERROR,
                             u"CMissionManager::LoadMissionScript() Open MissionScripts.txt Region=%d error\n", region);
        else
            MissionScriptLog(LOG_ERROR, u"CMissionManager::LoadMissionScript() Open MissionScripts.txt error\n");
        return -1;
    }

    // Must live until the last section is compiled, because each closeSection looks words up. It
    // is tied to the command table as it is now, so that table may not be replaced during the
    // load.
    const CMissionCmdSectionsScope sections(m_pMissionCmd.get());
    // Allocated at full size once, so the slots never move and their strings can be reused. Only
    // the first count entries belong to the current section; the later ones may still hold text of
    // an earlier one.
    std::vector<SScriptInstruction> slots(static_cast<size_t>(kMaxSectionInstructions));
    KBasicString section;
    bool sectionOpen = false;
    int32_t count = 0;
    // Compiles the lines gathered since the last header. It runs when the next header is met and
    // once more at the end of the file. The count goes back to 0 only on success, since each
    // failure ends the load.
    auto closeSection = [&]() -> bool {
        // A header without instructions fails the whole load; it is not taken as an empty script.
        if (count == 0) {
            MissionScriptLog(LOG_ERROR, u"CMissionManager::LoadMissionScript() SessionName=%s has no instruction\n",
                             section);
            return false;
        }
        if (SetupMissionScript(section, slots.data(), count) != 0) {
            MissionScriptLog(LOG_ERROR, u"CMissionManager::LoadMissionScript() SetupMissionScript SessionName=%s\n",
                             section);
            return false;
        }
        count = 0;
        return true;
    };

    // Each line is read in place: no copy of it, and its word and value go
    // straight into the section's slots, whose strings keep their storage
    // from section to section.
    int rc = 0;
    // Any result other than 0 ends the loop. A negative one is told apart afterwards as an error,
    // and the others mean the normal end of the file.
    while ((rc = table.ReadLine(false)) == 0) {
        const char16_t* begin = table.Line();
        const char16_t* end = begin;
        while (*end) ++end;
        while (end > begin && end[-1] == u' ') --end;
        while (begin < end && *begin == u' ') ++begin;
        // A semicolon marks a comment only as the first character after leading spaces; further
        // along a line it is part of the text.
        if (begin == end || *begin == u';') continue;
        const int32_t length = int32_t(end - begin);
        if (*begin == u'[' && end[-1] == u']' && length >= 2) {
            // The finished section has to be compiled before the next name is assigned, because
            // closeSection reads the name and the slots through references. Sections compiled
            // before a failure stay in the tables.
            if (sectionOpen && !closeSection()) return -1;
            // Drops the two brackets: "[Q12308]" gives "Q12308". "[]" gets this far with a length
            // of 2 and is refused as an empty name.
            section.Assign(begin + 1, length - 2);
            if (section.IsEmpty()) {
                MissionScriptLog(LOG_ERROR, u"CMissionManager::LoadMissionScript() SessionName Error=%s\n",
                                 KBasicString(begin, length));
                return -1;
            }
            sectionOpen = true;
            continue;
        }
        // The word left of the first "=", the value up to the next one (what
        // KParseWideStringToToken gives at most two parts of).
        const char16_t* equals = begin;
        while (equals < end && *equals != u'=') ++equals;
        // Every line that is neither empty, a comment nor a header must hold an equals sign; a
        // single one without it ends the load.
        if (equals == end) {
            MissionScriptLog(LOG_ERROR, u"CMissionManager::LoadMissionScript() Instruction token Error=%d\n", 1);
            return -1;
        }
        const char16_t* valueEnd = equals + 1;
        while (valueEnd < end && *valueEnd != u'=') ++valueEnd;
        // Tested before the write, since the slots don't grow.
        if (count >= kMaxSectionInstructions) {
            MissionScriptLog(LOG_ERROR, u"CMissionManager::LoadMissionScript() Instruction count = %d > %d\n",
                             count + 1, kMaxSectionInstructions);
            return -1;
        }
        // Only the ends of the whole line were trimmed. Spaces beside the equals sign stay in the
        // word or the value, so "WORD =1" would look up the word with a trailing blank.
        slots[size_t(count)].strWord.Assign(begin, int32_t(equals - begin));
        slots[size_t(count)].strValue.Assign(equals + 1, int32_t(valueEnd - equals - 1));
        ++count;
    }
    if (rc < 0) return -1;  // a line longer than the buffer (logged by the reader)
    if (!sectionOpen) return 0;
    // No header follows the last section, so it is compiled here.
    return closeSection() ? 0 : -1;
    K_GUARD_END(u"CMissionManager::LoadMissionScript")
}

// The first letter of the name picks the kind: N and Q sections become command lists in the NPC
// and quest tables, and S is accepted only as SYSTEM. Any failure returns -1, which makes
// LoadMissionScript stop.
int CMissionManager::SetupMissionScript(const KBasicString& sectionName, const SScriptInstruction* instructions,
                                        int32_t count) {
    K_GUARD_BEGIN
    const char16_t kind = sectionName.IsEmpty() ? 0 : sectionName.c_str()[0];
    if (kind == u'N' || kind == u'Q') {
        const bool npc = kind == u'N';
        // The number starts right after the letter: "N12340105" gives the key 12340105.
        const int32_t key = WideStringToInt(sectionName.c_str() + 1);
        // The key is checked before the table is touched, so a refused key leaves no entry.
        if ((npc ? CheckNpcKey(key) : CheckQuestKey(key)) != 0) {
            MissionScriptLog(LOG_ERROR,
                             npc ? u"CMissionManager::ParseMissionFile() CheckNpcKey error! NpcKey=%d\n"
                                 : u"CMissionManager::ParseMissionFile() CheckQuestKey error! nQuestKey=%d\n",
                             key);
            return -1;
        }
        ScriptTable& table = npc ? m_mapNpcScript : m_mapQuestScript;
        // A second section with the same key is an error and does not replace the first. The
        // scripts must therefore be cleared before the file is loaded again.
        if (table.Contains(uint32_t(key))) {
            MissionScriptLog(LOG_ERROR,
                             npc ? u"CMissionManager::ParseMissionFile() Repeat NpcKey[%d] error!\n"
                                 : u"CMissionManager::ParseMissionFile() Repeat Quest Key[%d] error!\n",
                             key);
            return -1;
        }
        // The entry goes in empty and is filled in place. If parsing fails, the key stays with the
        // commands that came before the bad line.
        auto inserted = table.InsertUniqueResize(uint32_t(key), std::make_unique<MissionScriptList>());
        // The list is a heap object of its own, so this reference doesn't depend on where the
        // table keeps its entries.
        MissionScriptList& list = *inserted.it.Value();
        if (ParseMissionSection(npc ? 0 : 1, key, list, instructions, count) != 0) {
            MissionScriptLog(LOG_ERROR,
                             npc ? u"CMissionManager::ParseMissionFile() ParseMissionSection error! NpcKey=%d\n"
                                 : u"CMissionManager::ParseMissionFile() ParseMissionSection error! nQuestKey=%d\n",
                             key);
            return -1;
        }
        return 0;
    }
    if (kind == u'S') {
        // The whole name is compared, so any other name beginning with S ends in the same error as
        // a bad SYSTEM section.
        if (sectionName == u"SYSTEM" && ParseMissionFile_System(instructions, count) == 0) return 0;
        MissionScriptLog(LOG_ERROR,
                         u"CMissionManager::ParseMissionFile() ParseMissionFile_System, 請修正System Section的設定\n");
        return -1;
    }
    MissionScriptLog(LOG_ERROR, u"CMissionManager::ParseMissionFile() Section Type[%d] error!\n", int32_t(kind));
    return -1;
    K_GUARD_END(u"CMissionManager::SetupMissionScript")
}

int CMissionManager::ParseMissionFile_System(const SScriptInstruction* instructions, int32_t count) {
    K_GUARD_BEGIN
    if (count != 2 || !instructions) return -1;
    // Exactly these two lines in this order are accepted. Both words are tested before either
    // value is stored, so a refused section leaves the two settings as they were.
    if (instructions[0].strWord != u"EXPORTVERSION" || instructions[1].strWord != u"CHECKMISSIONFLOW") return -1;
    m_nExportVersion = instructions[0].strValue.ToInt();
    m_bCheckMissionFlow = ParseBoolString(instructions[1].strValue);
    return 0;
    K_GUARD_END(u"CMissionManager::ParseMissionFile_System")
}

// Turns each line into one command: the left word gives the first type, the first part of the
// value may give a second type, and the remaining parts become arguments. For a line whose word
// has If type 1 and whose value is a check word entered as "113,2" followed by 1500 and 1, the
// command gets types 1 and 113 and the arguments 1500 and 1.
int CMissionManager::ParseMissionSection(int32_t kind, int32_t key, MissionScriptList& list,
                                         const SScriptInstruction* instructions, int32_t count) {
    K_GUARD_BEGIN
    // The value's parts are views of it; a part becomes a string only when
    // it is a word to look up, in the one scratch string of the section.
    std::u16string_view tokens[kMaxScriptTokens];
    KBasicString word;
    // Follows the opening steps of ParseMissionField_Argument so that numbers need no string of
    // their own. The two must classify alike, or a number here would mean something else than it
    // does there.
    auto argument = [&](std::u16string_view token, int32_t& value) -> int32_t {
        if (token.empty()) return 0;
        if (token[0] == u'-' || (token[0] >= u'0' && token[0] <= u'9')) {
            // The view ends at a comma or at the value's end: the number's
            // digits stop there as they would in a string of its own.
            value = WideStringToInt(token.data());
            return KSCR_ArguNumeric;
        }
        word.Assign(token.data(), int32_t(token.size()));
        return ParseMissionField_Argument(word, value);
    };
    // A disabled mission's quest section is stored unchecked.
    const bool unchecked = kind == 1 && count > 0 && IsMissionEnable(key / 100) == 0;
    for (int32_t i = 0; i < count; ++i) {
        const SScriptInstruction& in = instructions[i];
        // The argument loop visits all the slots, not just those found. A part left from a longer
        // line before would otherwise be counted as an argument of this one.
        for (std::u16string_view& t : tokens) t = {};
        const int found = KSplitWideStringView(in.strValue.View(), tokens, u',', kMaxScriptTokens);
        if (found <= 0) {
            MissionScriptLog(
                LOG_ERROR,
                u"CMissionManager::ParseMissionSection() KParseWideStringToToken error! Token Count[0] Key[%s]\n",
                in.strValue);
            return -1;
        }
        // The argument count is not set before it is raised below, so the parser depends on the
        // struct's own initial values.
        SMissionScriptCmd cmd;
        int32_t expected = 0;
        uint8_t argCount = 0;
        // The If section is asked first, so a word that stands in both sections is an If word.
        // Such a word brings no argument count, and expected stays 0 until a check word sets it.
        cmd.nFuncType1 = ParseMissionField_If(in.strWord);
        if (cmd.nFuncType1 == 0) {
            cmd.nFuncType1 = ParseMissionField_Do(in.strWord, argCount);
            if (cmd.nFuncType1 == 0) return -1;  // an unknown word (also one not written in upper case)
            expected = argCount;
        }
        int first = 0;
        argCount = 0;
        word.Assign(tokens[0].data(), int32_t(tokens[0].size()));
        // Tried after Do words as well as If words. When the first part is a known check word, its
        // count replaces the one expected so far, and the loop starts behind it so that the word
        // is not parsed as an argument.
        const int32_t check = ParseMissionField_Check(word, argCount);
        if (check != 0) {
            cmd.nFuncType2 = check;
            expected = argCount;
            first = 1;
        }
        // Empty parts and skip words fall through both branches. They take up no argument
        // position, so the next number moves into the next free slot.
        for (int t = first; t < kMaxScriptTokens; ++t) {
            int32_t value = 0;
            const int32_t cls = argument(tokens[t], value);
            if (cls == KSCR_ArguNumeric || cls == KSCR_ArguNonNumeric) {
                // Protects the four argument slots of the command and so has to come before the
                // store.
                if (cmd.nArguCount >= 4) {
                    MissionScriptLog(
                        LOG_ERROR,
                        t == 0 ? u"CMissionManager::ParseMissionSection() p2 KSCR_ArguNumeric, KSCR_ArguNonNumeric "
                                 u"error! [%d][%d]\n"
                               : u"CMissionManager::ParseMissionSection() p3 KSCR_ArguNumeric, KSCR_ArguNonNumeric "
                                 u"error! [%d][%d]\n",
                        cmd.nArguCount, 4);
                    return -1;
                }
                cmd.i64Argu[cmd.nArguCount++] = int64_t(value);
            } else if (cls == KSCR_ArguError) {
                MissionScriptLog(LOG_ERROR,
                                 t == 0 ? u"CMissionManager::ParseMissionSection() p2, eFuncType error=%d\n"
                                        : u"CMissionManager::ParseMissionSection() p4 error! eFuncType=%d\n",
                                 int32_t(KSCR_ArguError));
                return -1;
            }
        }
        // Catches missing and surplus arguments alike, against the count given in the command
        // file. It applies to disabled missions too.
        if (cmd.nArguCount != expected) {
            MissionScriptLog(LOG_ERROR,
                             u"CMissionManager::ParseMissionSection() Func Param Count[%d][%d] Func1[%d] Func2[%d] "
                             u"error!\n",
                             cmd.nArguCount, expected, cmd.nFuncType1, cmd.nFuncType2);
            return -1;
        }
        // For a disabled mission only this check of the values is left out; unknown words and
        // wrong counts still fail the section. The mission id comes from the key, so 12308 asks
        // about mission 123, and the mission table must be loaded before the scripts.
        if (!unchecked && CheckMissionArgument_Valid(cmd) != 0) {
            MissionScriptLog(LOG_ERROR,
                             u"CMissionManager::ParseMissionSection() CheckMissionArgument_Valid FuncType1[%d] "
                             u"FunTypep2[%d]error!\n",
                             cmd.nFuncType1, cmd.nFuncType2);
            return -1;
        }
        // Reached only after all the checks, so the list never receives a half-built command.
        list.PushBack(cmd);
    }
    return 0;
    K_GUARD_END(u"CMissionManager::ParseMissionSection")
}

// --- validation ---------------------------------------------------------------------

int CMissionManager::CheckMissionArgument_Valid(const SMissionScriptCmd& cmd) {
    // First types 1 and 2 are mere conditions whose real test is the second type; for all others
    // the first type is the one examined. Returns 0 for acceptable arguments and -1 otherwise. It
    // changes nothing in the manager, so the parser and the generator can both use it.
    K_GUARD_BEGIN
    const int32_t type = (cmd.nFuncType1 == 1 || cmd.nFuncType1 == 2) ? cmd.nFuncType2 : cmd.nFuncType1;
    // The checks work on the low 32 bits. Arguments parsed from the file are 32-bit numbers and
    // lose nothing by this; a command built elsewhere may carry more, which matters for type 434.
    const int32_t a0 = int32_t(uint32_t(uint64_t(cmd.i64Argu[0])));
    const int32_t a1 = int32_t(uint32_t(uint64_t(cmd.i64Argu[1])));
    const int32_t a2 = int32_t(uint32_t(uint64_t(cmd.i64Argu[2])));
    const int32_t openVersion = WorldTables::OpenVersion();
    // Only open versions 1 and 2 enforce the level and job level limits below; with any other
    // version those two types accept every number.
    const bool strictVersion = openVersion == 1 || openVersion == 2;
    if (MissionTypeAlwaysValid(type)) return 0;
    switch (type) {
        case 100:
            return MissionInRange(a0, 0, 4) ? 0 : MissionArguRefuse(u"race error! [%d]\n", a0);
        case 101: case 230:
            if (a0 == 0) return MissionArguRefuse(u"Career ID[null] error!\n");
            if (!CCareerManager::Exists() || !CCareerManager::Instance()->GetCareer(uint16_t(a0)))
                return MissionArguRefuse(u"NotFound career info. career Id[%d]\n", a0);
            return 0;
        case 105:
            // The upper limit is read from the system switch at the time of the check. Level 100
            // passes even where the switch is lower.
            if (MissionInRange(a0, 1, CSysFunctionManager::SwitchValue(FO_MAXPLAYERLEV)) || a0 == 100 || !strictVersion) return 0;
            return MissionArguRefuse(u"Level[%d] error!\n", a0);
        case 116:
            if (MissionInRange(a0, 1, CSysFunctionManager::SwitchValue(FO_MAXPLAYERJOBLEV)) || !strictVersion) return 0;
            return MissionArguRefuse(u"JobLevel[%d] error!\n", a0);
        case 108: case 218: case 250:
            // Valid ids run from 0 to 2303; the 2304 in the message is the number of flags, not
            // the highest id.
            return MissionInRange(a0, 0, 2303) ? 0 : MissionArguRefuse(u"FlagID[%d][%d] error!\n", a0, 2304);
        case 110: case 206: case 209: case 210: case 221: case 222: case 226: case 228: case 246: case 257: case 417:
            // The mask 0x3FFFF is 262143, one below the number in the message. The range is tested
            // before the item manager is asked, and the count comes last.
            if (!MissionInRange(a0, 1, 0x3FFFF)) return MissionArguRefuse(u"Item ID[%d][%d] error!\n", a0, 262144);
            if (!MissionItemKnown(uint32_t(a0))) return MissionArguRefuse(u"Item ID[%d] error!\n", a0);
            return MissionInRange(a1, 1, 1000) ? 0 : MissionArguRefuse(u"Item Count[%d] error!\n", a1);
        case 111:
            return MissionInRange(a0, 1, 80) ? 0 : MissionArguRefuse(u"Empty item count[%d][%d] error!\n", a0, 80);
        case 112: case 143:
            // The second argument is the kill index, 0 to 9, and the third the count, 1 to 99. The
            // messages print 10 and 100, the first values that are too large.
            if (!MissionInRange(a1, 0, 9)) return MissionArguRefuse(u"KillIndex[%d][%d] error!\n", a1, 10);
            return MissionInRange(a2, 1, 99) ? 0 : MissionArguRefuse(u"Kill count[%d][%d] error!\n", a2, 100);
        case 113: case 115: case 125: case 208: case 211: case 249: case 420: case 422:
        case 225: {
            // Type 225 is the one gold command here that may take an amount away, so it accepts
            // negative amounts but not 0. The others need 1 to 10000000.
            const bool change = type == 225;
            if (a1 != 0 && a1 != 1) return MissionArguRefuse(u"GoldType[%d] error!\n", a1);
            const bool ok = change ? (MissionInRange(a0, -10000000, 10000000) && a0 != 0)
                                   : MissionInRange(a0, 1, 10000000);
            if (ok) return 0;
            const char16_t* text =
                change ? (a1 == 0 ? u"CMissionManager::CheckMissionArgument_Valid()2 Copper Gold[%d] error!\n"
                                  : u"CMissionManager::CheckMissionArgument_Valid()2 Silver Gold[%d] error!\n")
                       : (a1 == 0 ? u"CMissionManager::CheckMissionArgument_Valid()1 Copper Gold[%d] error!\n"
                                  : u"CMissionManager::CheckMissionArgument_Valid()1 Silver Gold[%d] error!\n");
            // Logged directly, because these texts already carry the method's name and the common
            // prefix would repeat it.
            MissionScriptLog(LOG_WARNING, text, a0);
            return -1;
        }
        case 212: case 213: case 223: case 224: case 247: case 248: case 418: case 419:
            return MissionInRange(a0, 1, 10000000) ? 0 : MissionArguRefuse(u"Exp[%d][%d] error!\n", a0, 10000000);
        case 251: case 421:
            return a0 <= 10000000 ? 0 : MissionArguRefuse(u"Gold[%d] error!\n", a0);
        case 118: case 240:
            return MissionInRange(a0, 1, 1024) ? 0 : MissionArguRefuse(u"nMonsterFlagID [%d][%d] error!\n", a0, 1024);
        case 119: case 241: case 242:
            // The kill and count commands need one definite monster, so 999 is not accepted here.
            if (CheckMissionMonsterKey(a0, false) != 0) return -1;
            return MissionInRange(a1, 1, 99) ? 0 : MissionArguRefuse(u"nKeyCount [%d][%d] error!\n", a1, 99);
        case 120: case 414:
            // Here 999 is allowed for the type and the index.
            return CheckMissionMonsterKey(a0, true);
        case 121: case 243: case 259:
            // Has to come first, because a0 is used as an index into the table of eleven sizes
            // just below.
            if (!MissionInRange(a0, 0, 10))
                return MissionArguRefuse(u"Main Fail. nMainFlag=%d, nSubFlag=%d)\n", a0, a1);
            // Each byte holds eight flags: set 4 has 3 bytes, so its flags run from 0 to 23, and
            // set 1 with 32 bytes goes up to 255.
            if (!MissionInRange(a1, 0, 8 * kGameFunctionFlagBytes[a0] - 1))
                return MissionArguRefuse(u"Sub Fail. nMainFlag=%d, nSubFlag=%d)\n", a0, a1);
            return 0;
        case 122: case 244: case 415:
            return MissionInRange(a0, 1, 255) ? 0 : MissionArguRefuse(u"EMPTYKEYCHIP. nNeedCount=%d)\n", a0);
        case 123: case 245: case 416:
            return MissionDeityKeyKnown(a0) ? 0 : MissionArguRefuse(u"DEITYKEY. nDKeyID=%d)\n", a0);
        case 254:
            // This type names two deity keys, and both must be known.
            if (!MissionDeityKeyKnown(a0)) return MissionArguRefuse(u"DEITYKEY. nDKeyID=%d)\n", a0);
            return MissionDeityKeyKnown(a1) ? 0 : MissionArguRefuse(u"DEITYKEY. nDKeyID=%d)\n", a1);
        case 124: case 411: case 412:
            return MissionInRange(a0, 1, 255) ? 0 : MissionArguRefuse(u"MONSTERBOOK_ENABLE. nZoneID=%d)\n", a0);
        case 258: case 423:
            return MissionInRange(a0, 1, 3) ? 0 : MissionArguRefuse(u"MONSTERBOOK_LEVELUP. nLev=%d\n", a0);
        case 126:
            return MissionInRange(a0, 0, 5) ? 0 : MissionArguRefuse(u"KSCR_CHECK_GUILDRANK. nGuildRank=%d)\n", a0);
        case 133: case 428:
            return MissionInRange(a0, 0, 5)
                       ? 0
                       : MissionArguRefuse(u"KSCR_CHECK_TEAMMEMBERCOUNT. nTeamMemberCount=%d)\n", a0);
        case 134: case 429:
            return MissionInRange(a0, 0, 50)
                       ? 0
                       : MissionArguRefuse(u"KSCR_CHECK_RAIDMEMBERCOUNT. nRaidMemberCount=%d)\n", a0);
        case 136:
            return a0 == 0 ? 0 : MissionArguRefuse(u"KSCR_CHECK_FUNCTIONOPTION. nFunc=%d)\n", a0);
        case 137: case 269:
            return MissionInRange(a0, 0, 1023) ? 0 : MissionArguRefuse(u"KSCR_CHECK_EVENFLAG. nFunc=%d)\n", a0);
        case 142:
            return MissionInRange(a0, 0, 4) ? 0 : MissionArguRefuse(u"KSCR_CHECK_LIFEMASTER. nFunc=%d)\n", a0);
        case 207: {
            const int32_t npc = int32_t(uint16_t(a0));
            if (npc == 0) return MissionArguRefuse(u"NpcID[null]\n");
            if (!MissionNpcKnown(npc)) return MissionArguRefuse(u"KILL NPC[%d]!\n", npc);
            return MissionInRange(a1, 1, 99) ? 0
                                             : MissionArguRefuse(u"KILL NPC=%d, COUNT=%d / %d error!\n", npc, a1, 100);
        }
        case 434:
            // The whole 64-bit value is tested, since a0 has only the lower half: a map id of
            // 4294967296 gives a0 = 0 but is not null.
            if (cmd.i64Argu[0] == 0) return MissionArguRefuse(u"i64MapID[null]\n");
            return MissionInRange(a1, 1, 99) ? 0
                                             : MissionArguRefuse(u"KILL MAP=%d, COUNT=%d / %d error!\n", a0, a1, 100);
        case 229:
            return MissionInRange(a0, 1, 65535) ? 0 : MissionArguRefuse(u"Warp ID[%d] error!\n", a0);
        case 231:
            // The unsigned comparison also refuses negative ids: -1 turns into 4294967295.
            if (uint32_t(a0) > 65535u) return MissionArguRefuse(u"Master ID[%d][%d] error!\n", a0, 65535);
            return MissionInRange(a1, 0, 99) ? 0 : MissionArguRefuse(u"Monster ID[%d][%d] error!\n", a1, 99);
        case 232:
            return MissionInRange(a0, 1, 60) ? 0 : MissionArguRefuse(u"nMins [%d][%d] error!\n", a0, 60);
        case 233: case 237:
            return MissionInRange(a0, 1, 100) ? 0 : MissionArguRefuse(u"nBonusCount [%d][%d] error!\n", a0, 100);
        case 234: case 236:
            return MissionInRange(a0, 1, 100) ? 0 : MissionArguRefuse(u"nBonusPercent [%d][%d] error!\n", a0, 100);
        case 235:
            if (!MissionInRange(a0, 1, 60)) return MissionArguRefuse(u"nMins [%d][%d] error!\n", a0, 60);
            return MissionInRange(a1, 1, 100) ? 0 : MissionArguRefuse(u"nParagraph [%d][%d] error!\n", a1, 100);
        case 271: case 430:
            // With the feature switched off the command is refused with no message of its own; the
            // log shows only the parser's line with the two types.
            if (CSysFunctionManager::SwitchValue(FO_ENABLENEWRANDOMMISSION) == 0) return -1;
            if (MissionInRange(a0, 0, 99)) return 0;
            MissionScriptLog(LOG_WARNING,
                             u"CMissionManager::CheckMissionArgument_Valid 隨機任務 主控臺類別超出範圍[0 ~ %d] != [%d]\n",
                             100, a0);
            return -1;
        default:
            break;
    }
    // A type found neither in the list of always valid types nor in this switch is refused. A new
    // type in the command file therefore needs an entry in one of them before the script of an
    // enabled mission can use it.
    MissionScriptLog(LOG_ERROR, u"CMissionManager::CheckMissionArgument_Valid() Func Type[%d] error!\n", type);
    std::printf("eFuncType[%d]\n", type);
    return -1;
    K_GUARD_END(u"CMissionManager::CheckMissionArgument_Valid")
}

// --- generation and look-ups --------------------------------------------------------

int CMissionManager::AutoGenerateMissionScriptCommand() {
    // Numbers the enabled missions with the monster key flag and appends a command with that
    // number to four quest scripts of each. The quest scripts must be loaded first. Every
    // successful run appends again, so it belongs once after each load.
    K_GUARD_BEGIN
    // The table is indexed by id, so its order is the id order.
    std::vector<SMISSIONATTR*> monsterKey;
    for (std::unique_ptr<SMISSIONATTR>& attr : m_vecMissionAttr) {
        if (!attr) continue;
        // Reset for every mission, so -1 remains on those not selected, and on all of them when a
        // later step fails.
        attr->nGeneratedIndex = -1;
        if ((attr->nFlags & SMISSIONATTR::kFlagMonsterKey) && IsMissionEnable(attr->nMissionID) != 0)
            monsterKey.push_back(attr.get());
    }
    // Every script of every mission is found and every command checked
    // before the first is appended: a failing step leaves the scripts as
    // they were loaded.
    struct SPending {
        // Borrowed from the quest table. The pointers hold because no script is added or removed
        // before the commands are appended.
        MissionScriptList* list;
        SMissionScriptCmd cmd;
    };
    std::vector<SPending> pending;
    int32_t counter = 0;
    for (SMISSIONATTR* attr : monsterKey) {
        // All four actions 8 to 11 must have a section: mission 123 needs Q12308, Q12309, Q12310
        // and Q12311. If one is missing, the whole run fails.
        for (int32_t action = 8; action <= 11; ++action) {
            const int32_t key = ComposeQuestKey(uint16_t(attr->nMissionID), action);
            std::unique_ptr<MissionScriptList>* list = key < 0 ? nullptr : m_mapQuestScript.FindValue(uint32_t(key));
            if (!list || !*list) {
                MissionScriptLog(LOG_ERROR,
                                 u"CMissionManager::AutoGenerateMissionScriptCommand 3 MissionID[%d] error\n",
                                 attr->nMissionID);
                return -1;
            }
            SMissionScriptCmd cmd;
            // The same form the parser gives to a condition: first type 1, the real test in the
            // second type, and one argument.
            cmd.nFuncType1 = 1;
            cmd.nFuncType2 = 135;
            cmd.nArguCount = 1;
            cmd.i64Argu[0] = counter;
            if (CheckMissionArgument_Valid(cmd) != 0) {
                MissionScriptLog(LOG_ERROR,
                                 u"CMissionManager::AutoGenerateMissionScriptCommand() 3 CheckMissionArgument_Valid "
                                 u"error! MissionID=%d error\n",
                                 attr->nMissionID);
                return -1;
            }
            pending.push_back(SPending{list->get(), cmd});
        }
        // Raised once per mission and not per action, so the four scripts of a mission share one
        // number.
        ++counter;
    }
    for (const SPending& p : pending) p.list->PushBack(p.cmd);
    counter = 0;
    // The same order and start as in the first pass, so each index equals the argument in that
    // mission's commands. If missions 5 and 9 are selected, they get 0 and 1.
    for (SMISSIONATTR* attr : monsterKey) attr->nGeneratedIndex = counter++;
    return 0;
    K_GUARD_END(u"CMissionManager::AutoGenerateMissionScriptCommand")
}

int CMissionManager::GetScript4Npc(int32_t key, const MissionScriptList*& out) {
    K_GUARD_BEGIN
    std::unique_ptr<MissionScriptList>* list = m_mapNpcScript.FindValue(uint32_t(key));
    // On failure out is left untouched, so the caller must check the result before using it.
    if (!list || !*list) return -1;
    // The manager keeps the list. The pointer is good until ClearMissionScript runs or SetScript
    // replaces the list of this key.
    out = list->get();
    return 0;
    K_GUARD_END(u"CMissionManager::GetScript4Npc")
}

int CMissionManager::GetScript4Quest(int32_t key, const MissionScriptList*& out) {
    K_GUARD_BEGIN
    std::unique_ptr<MissionScriptList>* list = m_mapQuestScript.FindValue(uint32_t(key));
    // Follows the rules of GetScript4Npc: out changes only on success, and the list still belongs
    // to the manager.
    if (!list || !*list) return -1;
    out = list->get();
    return 0;
    K_GUARD_END(u"CMissionManager::GetScript4Quest")
}

// Frees all the lists, so pointers handed out by the two look-ups end here. The command table is
// kept, and the scripts can be loaded again without it being read anew.
void CMissionManager::ClearMissionScript() {
    K_GUARD_BEGIN
    m_mapNpcScript.Clear();
    m_mapQuestScript.Clear();
    K_GUARD_END(u"CMissionManager::ClearMissionScript")
}

// Kind 0 means the NPC table and any other number the quest table. Neither the key nor the
// commands are checked here, so the caller must bring a valid script.
void CMissionManager::SetScript(int32_t kind, int32_t key, const MissionScriptList& list) {
    K_GUARD_BEGIN
    ScriptTable& table = kind == 0 ? m_mapNpcScript : m_mapQuestScript;
    // An existing list is replaced, not refused as in SetupMissionScript. The copy is made before
    // the old list is freed, so even the stored list itself may be passed in, but earlier pointers
    // to the old list become invalid.
    if (std::unique_ptr<MissionScriptList>* found = table.FindValue(uint32_t(key))) {
        *found = std::make_unique<MissionScriptList>(list);
        return;
    }
    table.InsertUniqueResize(uint32_t(key), std::make_unique<MissionScriptList>(list));
    K_GUARD_END(u"CMissionManager::SetScript")
}
