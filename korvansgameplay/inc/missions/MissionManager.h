#pragma once
// CMissionManager: the data manager of the mission system.
//
// It owns the mission attribute table read from MissionAttr.KDat (65,536
// slots indexed by mission id, null where no record exists), the per
// mission item-complete flags, the talk-mission NPC list and the follow
// mission NPC set, the command file and the mission scripts
// (MissionManager_Scripts.cpp), and evaluates the client-side quest conditions of
// NPCClientQuest.dat against the main player (CheckMissionCondition,
// MissionManager_Condition.cpp). docs/missions.md describes the files.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

struct SNPCClientQuest;
class KPlayerBase;

// A bonus group of a mission attribute: its type and entries (kind 0-3 and
// the values of kind 0). Loading leaves the list empty.
struct SMissionBonusEntry {
    int32_t nKind = 0;
    std::vector<int32_t> vecValue;
};
struct SMissionBonusGroup {
    int32_t nGroupType = 0;
    std::vector<SMissionBonusEntry> vecEntry;
};

// One row of MissionAttr.KDat.
struct SMISSIONATTR {
    static constexpr int32_t kColumns = 39;
    int32_t nMissionID = 0;       // column 0
    int32_t nAcceptType = 0;      // column 2; 2 a guild mission
    int32_t nFlags = 0;           // column 3 (kFlag...)
    int32_t nValue4 = 0;          // column 4, kept
    int32_t nMissionLevel = 0;    // column 8
    std::vector<SMissionBonusGroup> vecBonusGroup;
    int32_t nValue9 = 0;          // column 9, kept
    int32_t nBonusKind = 0;       // column 10
    bool bCategory1 = false;      // column 11
    int32_t nOpen = 0;            // columns 12-38 by region and open version
    int32_t nGeneratedIndex = -1; // set for monster-key missions by the script commands

    static constexpr int32_t kFlagTimer = 0x01;
    static constexpr int32_t kFlagBonus = 0x02;
    static constexpr int32_t kFlagFollow = 0x04;
    static constexpr int32_t kFlagCategory2 = 0x08 | 0x10 | 0x20;
    static constexpr int32_t kFlagMonsterKey = 0x80;

    // Category 0-3: 3 monster key, 2 flags 0x08/0x10/0x20, 1 the column 11
    // switch, else 0.
    int32_t GetCategory() const;
    // 0 when a bonus group of the type holds a qualifying entry of the kind
    // (kinds 1-3 by themselves, kind 0 when its values hold the value); 1
    // otherwise.
    int32_t IsGetBonusRemunration(int32_t groupType, int32_t kind, int32_t value) const;
};

class CDescribeInfo;

// One compiled script instruction. The command a test or an action concerns
// is the CHECK word (nFuncType2) when nFuncType1 is 1 or 2 (a test), else
// the left-hand word (nFuncType1).
struct SMissionScriptCmd {
    int32_t nFuncType1 = 0;
    int32_t nFuncType2 = 0;
    int32_t nArguCount = 0;
    int64_t i64Argu[4] = {0, 0, 0, 0};
};
// A section's commands in the order of its lines; the server addresses a
// command by its position.
using MissionScriptList = KVector<SMissionScriptCmd>;

// The classes of a script argument (ParseMissionField_Argument).
enum EMissionScriptArgu : int32_t {
    KSCR_ArguNumeric = 300,
    KSCR_ArguNonNumeric = 301,
    KSCR_ArguError = 302,
    KSCR_ArguSkip = 303,
};

class CMissionManager : public CManagerBase, public KSingleton<CMissionManager> {
    friend class KSingleton<CMissionManager>;

public:
    static constexpr int32_t kAttrSlots = 65536;
    static constexpr int32_t kItemCompleteSlots = 10;
    static constexpr const char16_t* kAttrFileName = u"MissionAttr.KDat";

    // Loads the attribute table, the commands and scripts, the talk-mission
    // NPC list: 0, or -1 with the failed step logged.
    int Init() override;
    // Frees everything and deletes the singleton.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int32_t LoadMissionAttrData();
    // Every NPC of kind 51 whose description offers menu item 0.
    int32_t InitTalkMissionNpcList();
    // Every NPC named by a condition of a follow mission.
    int32_t InitFollowMissionNPCTable();

    // ---- the attribute table ----
    // 0 and the record; -1 and null for an id outside 0..65535 or without one.
    static int32_t GetMissionAttrByID(int32_t missionId, const SMISSIONATTR*& out);
    int32_t FindMissionAttr(int32_t missionId, const SMISSIONATTR*& out) const;
    SMISSIONATTR* GetMissionAttrForWrite(int32_t missionId);
    // Stores a record at its id (replacing one there); false outside the table.
    bool SetMissionAttr(std::unique_ptr<SMISSIONATTR> attr);
    int32_t IsMissionEnable(int32_t missionId) const;
    int32_t CheckMissionType(int32_t missionId, int32_t mask) const;
    int32_t GetMissionCategory(int32_t missionId) const;
    int32_t QueryMissionCompleteByAttr(int32_t missionId) const;
    int32_t CheckBonusMissionEnding(int32_t missionId) const;
    int32_t MinusMissionExp4Difficulty(int32_t experience, int32_t missionId) const;
    int32_t IsMonsterCollectMission(int32_t missionId) const;
    // The list a mission is kept in: the attribute's accept type when it is
    // 2 or more, else 1 for a monster-collection mission and 0 for any
    // other (also one without attribute).
    int32_t GetMissionAccepType(int32_t missionId) const;
    // The colour class (0-4) of mission level - player level and its colour.
    static int32_t CalcMissionColorClass(int32_t playerLevel, int32_t missionLevel);
    static int32_t CalcMissionColor4PlayerLevDiffer(int32_t playerLevel, int32_t missionLevel, uint32_t& colour);
    static int32_t GetMissionGoldTypeString(int32_t moneyKind, KBasicString& out);
    static uint64_t GetPlyerGoldTotal();
    static int32_t CheckEnableMissionRewardItem(uint32_t itemId);

    // ---- item-complete flags (ids 1-65534, slots 0-9; 10 the record) ----
    static void SetMissionItemCompleteIsShown(int32_t missionId, int32_t slot, int32_t value);
    static int32_t IsMissionItemCompleteShown(int32_t missionId, int32_t slot);

    // ---- conditions ----
    // Evaluates one client condition for the main player: adds 1 to the
    // satisfied count when it holds; the kill slot advances for types 13
    // and 42. A missing main player, window or record: does not hold.
    int32_t CheckMissionCondition(const SNPCClientQuest& condition, int32_t& satisfied, int32_t& killSlot,
                                  uint16_t missionId);
    // The raid is a guild raid: in a guild and a raid, every raid member a
    // member of the player's guild.
    static int32_t IsGuildRaid();
    // The monster-mission key the server sent; -1 until then.
    int32_t m_nMonsterMissionKey = -1;

    // The talk-mission NPC list and the follow-mission NPC set.
    std::vector<uint16_t> m_vecTalkMissionNpc;
    std::unordered_set<uint16_t> m_setFollowMissionNpc;

    // ---- NPC quest states (MissionManager_NpcQuest.cpp) ----
    // Per NPC id 1-65534 two states: the one the NPC shows (written by the
    // head info once it changed the mark) and the one the last
    // recomputation found. A state is 3 x category + phase (1 accept, 2
    // running, 3 report), 0 nothing; 13 answers an NPC id outside the range.
    static constexpr uint8_t kNoQuestState = 13;
    static constexpr int32_t kQuestNpcLimit = 65535;  // NPC ids below it
    uint8_t GetNpcQuestState(int32_t npcId) const;
    uint8_t GetNpcQuestStateTmp(int32_t npcId) const;
    // Out-of-range ids and states above 12 are ignored.
    void SetNpcQuestState(int32_t npcId, uint8_t state);
    void SetNpcQuestStateTmp(int32_t npcId, uint8_t state);
    // The replacement rule: 0 resets; report beats accept beats running
    // beats nothing; among states of one kind the first one found stays.
    void TempQuestStatus(int32_t npcId, uint8_t state);
    // Whether the computed state is the state (switch ENABLENEWNPCMENU
    // off) or of the same phase (on); 0 for an id out of range.
    int32_t IsQuestStatus(int32_t npcId, uint8_t state) const;
    // Recomputes one NPC's state from its client conditions.
    void UpdateNpcQuestState(uint16_t npcId);
    // Recomputes every talk-mission NPC pre-loaded in the current level.
    void UpdateAllNpcQuestState();
    // Folds one condition group (mission, accept 0 / report 1) into the
    // NPC's computed state.
    void UpdateMatchQuest(uint16_t npcId, uint16_t missionId, int32_t complete, int32_t counted, int32_t met);
    // 100 when the NPC takes part in a follow mission, else 101.
    int32_t CheckExistFollowMissionByNPCID(uint16_t npcId) const;
    // The NPC of the mission's first report condition, 0 when none.
    uint16_t GetCompleteMissionNpcID(uint16_t missionId) const;
    // The unmet conditions of the NPC's missions as tip lines (cleared
    // first; 100 characters each, the rest last), each also a NOTICE line.
    void DebugCheckMatchQuest(uint16_t npcId, std::vector<KBasicString>& tip);

    // Monster keys: zone x 1,000,000 + type x 1,000 + index, each part
    // taken modulo 1000; 999 in a part means any.
    static int32_t ComposeMonsterKeyIndex(int32_t zone, int32_t type, int32_t index);
    static int32_t GetMonsterKeyZone(int32_t key);
    static int32_t GetMonsterKeyType(int32_t key);
    static int32_t GetMonsterKeyIndex(int32_t key);
    // The text of monster type 1-5 (strings 7070-7074); -1 for another.
    static int32_t GetMonsterTypeText(int32_t type, KBasicString& out);
    // 56/19: the new monster-mission key, then every NPC recomputed.
    int S2CUpdateMonsterMissionRandomKey(class CMessageReader& payload);

    // ---- random missions (MissionManager_Random.cpp) ----
    static constexpr int32_t kRandomGroups = 100;
    static constexpr int64_t kRandomRewardKeyBase = 100000;
    struct SRandomMissionInfo {
        int32_t nConsoleID = 0;
        int32_t nGroup = 0;
        std::vector<uint16_t> vecCandidate;
        int32_t nValue11 = 0;
        int32_t nCycleSeconds = 0;
        int32_t nReportNumber = 0;
        std::array<int32_t, 5> arrReward{};  // columns 14, 15, 16, 20, 21
        std::vector<std::pair<uint32_t, int32_t>> vecRewardItem;  // item, stack count
        std::vector<int32_t> vecAllDone, vecAnyDone, vecNotAll, vecNone;
    };
    struct SRandomMissionConsole {
        int32_t nConsoleID = 0;
        std::vector<int32_t> vecGroup;
        std::vector<int32_t> vecAnyActive;
        std::vector<int32_t> vecBlocking;
        int32_t nExclusive = 0;
    };
    struct SRandomMissionPick {
        int32_t nGroup = 0;
        int32_t nMissionID = 0;
        int32_t nCycle = 0;
    };
    // MissionRandomGroup.KDat then MissionRandom.KDat: 0 or -1 (logged).
    int32_t LoadMissionRandom();
    int32_t LoadMissionRandomGroup();
    // One row of each file (the loaders' steps, open to tests).
    int32_t ReadMissionRandomGroupRow(const KBasicString* cols, int32_t count);
    int32_t ReadMissionRandomRow(const KBasicString* cols, int32_t count);
    // Seconds of a cycle column ("m", "h,m" or "d,h,m"); -1 otherwise.
    static int32_t ParseRandomCycleSeconds(const KBasicString& cell);
    int32_t GetRandomMissionInfo(int64_t key, const SRandomMissionInfo*& out) const;
    int32_t GetRandomMissionForGroup(int32_t group, std::vector<const SRandomMissionPick*>& out) const;
    int32_t IsRandomGroupMission(int32_t missionId) const;
    int32_t GetRandomMissionGroup(int32_t missionId) const;
    int32_t GetRandomGroupMaxReport(int32_t group) const;
    const std::vector<uint16_t>& GetRandomGroupCandidates(int32_t group) const;
    const SRandomMissionConsole* FindRandomConsoleOfGroup(int32_t group) const;
    // 56/27: replaces a group's pick list.
    int S2CUpdateRandomMissionForGroup(class CMessageReader& payload);
    int32_t CheckIsNowCanAcceptRandomMission(int32_t missionId);
    int32_t CheckIsNowCanAcceptRandomMissionByGroup(int32_t group, int32_t missionId);
    void ClearMissionRandom();

    // --- the command file and the scripts (MissionManager_Scripts.cpp) ---
    // The sections of MissionCmd.dat the script words are looked up in.
    static constexpr const char16_t* kKeywordIf = u"KEYWORD_IF";
    static constexpr const char16_t* kKeywordCheck = u"KEYWORD_CHECK";
    static constexpr const char16_t* kKeywordDo = u"KEYWORD_DO";
    static constexpr const char16_t* kKeywordArgu = u"KEYWORD_ARGU";
    static constexpr int32_t kMaxSectionInstructions = 768;
    static constexpr int32_t kMaxScriptTokens = 5;
    static constexpr uint32_t kNpcScriptKeyBase = 1000000000u;
    // One instruction line: the word left of "=" and its value.
    struct SScriptInstruction {
        KBasicString strWord;
        KBasicString strValue;
    };

    // Creates the command table and loads "..\RiriData\Common1\MissionCmd.dat". 0 or -1.
    int LoadMissionCmd();
    void ClearMissionCmd();
    CDescribeInfo* GetMissionCmd() const { return m_pMissionCmd.get(); }
    // The first (type) or second (argument count) number of a word's value
    // in a section. 0, or -1 for an absent word or a value without a comma.
    int GetMissionCmdType(const char16_t* section, const KBasicString& word, int32_t& type);
    int GetMissionCmdArguSize(const char16_t* section, const KBasicString& word, uint8_t& count);
    // The type of a word in its section, 0 when absent.
    int32_t ParseMissionField_If(const KBasicString& word);
    int32_t ParseMissionField_Do(const KBasicString& word, uint8_t& count);
    int32_t ParseMissionField_Check(const KBasicString& word, uint8_t& count);
    // KSCR_Argu... for one argument token (and its value), 0 for an empty one.
    int32_t ParseMissionField_Argument(const KBasicString& token, int32_t& value);

    // Reads MissionScripts.txt (the region folder first). 0 only when the
    // whole file went through; sections compiled before a failure stay.
    int LoadMissionScript();
    int SetupMissionScript(const KBasicString& sectionName, const SScriptInstruction* instructions, int32_t count);
    int ParseMissionFile_System(const SScriptInstruction* instructions, int32_t count);
    // kind 0: an NPC section, 1: a quest section.
    int ParseMissionSection(int32_t kind, int32_t key, MissionScriptList& list,
                            const SScriptInstruction* instructions, int32_t count);
    int CheckQuestKey(int32_t key);
    int CheckNpcKey(int32_t key);
    // quest id x 100 + action (0..12), or -1 (logged).
    static int32_t ComposeQuestKey(uint16_t questId, int32_t action);
    // 0 when the command's arguments fit its type, -1 (logged) otherwise.
    int CheckMissionArgument_Valid(const SMissionScriptCmd& cmd);
    // Appends the monster-key missions' generated commands to their quest
    // scripts of actions 8 to 11 and numbers those missions in id order.
    int AutoGenerateMissionScriptCommand();
    // 0 and the key's command list, or -1 when the key has no script.
    int GetScript4Npc(int32_t key, const MissionScriptList*& out);
    int GetScript4Quest(int32_t key, const MissionScriptList*& out);
    // Puts a ready command list under an NPC (kind 0) or quest (1) key,
    // replacing one there (a talk reply's commands without a script file).
    void SetScript(int32_t kind, int32_t key, const MissionScriptList& list);
    void ClearMissionScript();
    int32_t GetExportVersion() const { return m_nExportVersion; }
    bool IsCheckMissionFlow() const { return m_bCheckMissionFlow; }
    uint32_t GetNpcScriptCount() const { return m_mapNpcScript.Count(); }
    uint32_t GetQuestScriptCount() const { return m_mapQuestScript.Count(); }

private:
    CMissionManager();
    int32_t ReadMissionAttrRow(const KBasicString* cols, int32_t count, int32_t lineNumber);
    int32_t CheckMonsterBookCondition(const SNPCClientQuest& condition, KPlayerBase& player) const;

    std::vector<std::unique_ptr<SMISSIONATTR>> m_vecMissionAttr;
    std::vector<uint8_t> m_vecNpcQuestState;
    std::vector<uint8_t> m_vecNpcQuestStateTmp;
    // Random missions: candidates, flags and groups per mission id, the
    // reward records by group x 100,000 + report, consoles, pick lists.
    std::array<std::vector<uint16_t>, kRandomGroups> m_arrRandomCandidate;
    std::vector<uint8_t> m_vecRandomFlag;
    std::vector<uint16_t> m_vecRandomGroup;
    std::array<int32_t, kRandomGroups> m_arrRandomMaxReport{};
    std::unordered_map<int64_t, std::unique_ptr<SRandomMissionInfo>> m_mapRandomInfo;
    std::vector<std::unique_ptr<SRandomMissionConsole>> m_vecRandomConsole;
    std::array<std::vector<std::unique_ptr<SRandomMissionPick>>, kRandomGroups> m_arrRandomPick;
    // By mission id, made as a flag is first set (most missions have none).
    std::unordered_map<int32_t, std::array<int32_t, kItemCompleteSlots>> m_mapItemComplete;
    std::array<KBasicString, 4> m_astrKeyword;
    // The two numbers of a word's value: 0; 1 for a value without a comma
    // (its part count in parts); -1 for an absent word.
    int GetMissionCmdValue(const char16_t* section, const KBasicString& word, int32_t& first, int32_t& second,
                           int& parts);

    struct SDescribeInfoDeleter {
        void operator()(CDescribeInfo* p) const;
    };
    using ScriptTable = KHashMap<uint32_t, std::unique_ptr<MissionScriptList>>;
    std::unique_ptr<CDescribeInfo, SDescribeInfoDeleter> m_pMissionCmd;
    ScriptTable m_mapNpcScript;
    ScriptTable m_mapQuestScript;
    int32_t m_nExportVersion = 0;
    bool m_bCheckMissionFlow = false;
};
