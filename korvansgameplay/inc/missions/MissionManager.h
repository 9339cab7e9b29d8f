#pragma once
// CMissionManager: the mission table.
//
// A manager of the game's start order. Init loads the command file and the
// mission scripts (MissionManager_Scripts.cpp); the attribute table's
// reading comes with its feature, and the mission records known so far are
// those added to m_vecMissionAttr.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class CDescribeInfo;

// A mission's record (its fields come with the mission table).
struct SMissionAttr {
    uint16_t m_wMissionID = 0;
    // The attribute flags (0x80: a monster-key mission) and the index the
    // script generation gives a monster-key mission (-1 until then).
    int32_t m_nFlag = 0;
    int32_t m_nGeneratedIndex = -1;
    // The accept type (2 and more: the mission's own accept type).
    int32_t m_nAcceptType = 0;
};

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
    // The command file, then the scripts (both tables emptied first); the
    // first failure is logged and answers -1.
    int Init() override;
    void Tick(double, int32_t) override {}
    // The record of a mission id, or null.
    const SMissionAttr* GetMissionAttrByID(uint16_t id) const {
        for (const SMissionAttr& attr : m_vecMissionAttr)
            if (attr.m_wMissionID == id) return &attr;
        return nullptr;
    }
    std::vector<SMissionAttr> m_vecMissionAttr;

    // NPC quest marks (least form): per NPC quest index the state shown (a)
    // and the state the mission checks computed (b), 0 none, 1-12 a mark,
    // 13 no valid state. Unknown indexes read 0 (no mark).
    static constexpr uint8_t kNoQuestState = 13;
    uint8_t GetNpcQuestState(int32_t index) const {
        auto it = m_mapNpcQuestState.find(index);
        return it == m_mapNpcQuestState.end() ? 0 : it->second;
    }
    uint8_t GetNpcQuestStateTmp(int32_t index) const {
        auto it = m_mapNpcQuestStateTmp.find(index);
        return it == m_mapNpcQuestStateTmp.end() ? 0 : it->second;
    }
    void SetNpcQuestState(int32_t index, uint8_t state) { m_mapNpcQuestState[index] = state; }
    void SetNpcQuestStateTmp(int32_t index, uint8_t state) { m_mapNpcQuestStateTmp[index] = state; }
    std::unordered_map<int32_t, uint8_t> m_mapNpcQuestState;
    // Notice marks: whether the chat line of a met requirement (index: the
    // requirement's index in the quest's list, 10 the money) was shown.
    int32_t IsMissionItemCompleteShown(uint16_t missionId, int32_t index) const {
        auto it = m_mapItemCompleteShown.find(ShownKey(missionId, index));
        return it != m_mapItemCompleteShown.end() && it->second ? 1 : 0;
    }
    void SetMissionItemCompleteIsShown(uint16_t missionId, int32_t index, int32_t shown) {
        m_mapItemCompleteShown[ShownKey(missionId, index)] = shown ? 1 : 0;
    }
    static int64_t ShownKey(uint16_t missionId, int32_t index) { return (int64_t(missionId) << 32) | uint32_t(index); }
    std::unordered_map<int64_t, uint8_t> m_mapItemCompleteShown;
    std::unordered_map<int32_t, uint8_t> m_mapNpcQuestStateTmp;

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
    void ClearMissionScript();
    int32_t GetExportVersion() const { return m_nExportVersion; }
    bool IsCheckMissionFlow() const { return m_bCheckMissionFlow; }
    uint32_t GetNpcScriptCount() const { return m_mapNpcScript.Count(); }
    uint32_t GetQuestScriptCount() const { return m_mapQuestScript.Count(); }

private:
    CMissionManager() = default;
    // The two numbers of a word's value: 0; 1 for a value without a comma
    // (its part count in parts); -1 for an absent word.
    int GetMissionCmdValue(const char16_t* section, const KBasicString& word, int32_t& first, int32_t& second,
                           int& parts);
    bool ScriptMissionEnabled(uint16_t missionId) const;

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
