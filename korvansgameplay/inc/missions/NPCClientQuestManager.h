#pragma once
// CNPCClientQuestManager: the client-side NPC quests.
//
// NPCClientQuest.dat holds every mission's accept and report conditions
// (per NPC and per mission, in file order, then the generated ones);
// NPCQuestScript.dat the NPC quest texts by message id. The conditions are
// evaluated by CMissionManager::CheckMissionCondition.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// Condition types of NPCClientQuest.dat.
enum ECQCT : uint8_t {
    ECQCT_NONE = 0,
    ECQCT_RACE = 1,
    ECQCT_CLASS = 2,
    ECQCT_LEVEL = 6,
    ECQCT_TIMER_USABLE = 7,
    ECQCT_TIMER_OVERDUE = 8,
    ECQCT_FLAG = 9,
    ECQCT_ACCEPTED = 10,
    ECQCT_ITEM = 11,
    ECQCT_EMPTYITEM = 12,
    ECQCT_KILL = 13,
    ECQCT_GOLD = 14,
    ECQCT_GOLDSPACE = 16,
    ECQCT_JOBLEVEL = 17,
    ECQCT_NOITEM = 18,
    ECQCT_GAMEFUNFLAG = 19,
    ECQCT_EMPTYKEYCHIP = 20,
    ECQCT_DEITYKEY = 21,
    ECQCT_MONSTERBOOK_ENABLE = 22,
    ECQCT_MONSTERFLAG = 23,
    ECQCT_MONSTERKEY_COUNT = 24,
    ECQCT_MONSTERKEY_FINISHED = 25,
    ECQCT_GUILDRANK = 27,
    ECQCT_GUILDMONEY = 28,
    ECQCT_FOLLOWSTATE = 29,
    ECQCT_TEAM = 30,
    ECQCT_RAID = 31,
    ECQCT_TEAMKIND1 = 32,
    ECQCT_GUILDRAID = 33,
    ECQCT_TEAMMEMBERCOUNT = 34,
    ECQCT_RAIDMEMBERCOUNT = 35,
    ECQCT_MONSTERMISSIONKEY = 36,
    ECQCT_EVENFLAG = 37,
    ECQCT_BATTLEGROUND1 = 38,
    ECQCT_BATTLEGROUND2 = 39,
    ECQCT_BATTLEGROUND3 = 40,
    ECQCT_LIFEMASTER = 41,
    ECQCT_MAPKILL = 42,
};

// One condition of NPCClientQuest.dat.
struct SNPCClientQuest {
    int64_t i64Argu[3] = {0, 0, 0};  // columns 5-7
    uint16_t wNpcID = 0;             // column 0
    uint16_t wQuestID = 0;           // column 1
    int32_t bComplete = 0;           // column 2: 0 accept, 1 report
    int32_t bNegate = 0;             // column 3
    uint8_t byType = 0;              // column 4
    bool operator==(const SNPCClientQuest&) const = default;
};

// One text of NPCQuestScript.dat.
struct SNPCQuestScript {
    uint16_t wMsgID = 0;
    KBasicString strText;
};

class CNPCClientQuestManager : public CManagerBase, public KSingleton<CNPCClientQuestManager> {
    friend class KSingleton<CNPCClientQuestManager>;

public:
    static constexpr int32_t kQuestColumns = 8;
    static constexpr int32_t kScriptColumns = 2;
    static constexpr const char16_t* kQuestFileName = u"NPCClientQuest.dat";
    static constexpr const char16_t* kScriptFileName = u"NPCQuestScript.dat";

    // InitQuestData, AutoGenerateNPCClientQuestCommand, InitScriptData, the
    // follow-mission NPC table, CheckTimerMissionInvalid: 0 or -1 (logged).
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int32_t InitQuestData();
    int32_t InitScriptData();
    // The number after a leading "v"; -1 without it.
    static int32_t ParseClientQuest_Version(const KBasicString& text, int32_t& out);
    static int32_t ParseQuestScript_Version(const KBasicString& text, int32_t& out) {
        return ParseClientQuest_Version(text, out);
    }
    // Fills the fields of the columns present (the others stay).
    static void GetQuestParserToken(SNPCClientQuest& out, const KBasicString* cols, int32_t count);
    static void GetScriptParserToken(SNPCQuestScript& out, const KBasicString* cols);
    // The load check of one condition: 0, or -1 with its ERROR line.
    static int32_t CheckQuestData(const SNPCClientQuest& condition);
    int32_t AutoGenerateNPCClientQuestCommand();
    // Appends copies of the key's conditions; -1 (list untouched) when absent.
    int32_t GetNPCClientQuestByQuestID(uint16_t questId, std::vector<SNPCClientQuest>& out) const;
    int32_t GetNPCClientQuestByNPCID(uint16_t npcId, std::vector<SNPCClientQuest>& out) const;
    int32_t IsNPCHaveSpecificQuest(uint16_t npcId, uint16_t questId) const;
    int32_t GetNPCClientScriptByMsgID(uint16_t msgId, const SNPCQuestScript*& out) const;
    int32_t IsTimerMission(uint16_t questId) const;
    int32_t CheckTimerMissionInvalid() const;

    // Adds a condition to both tables (the loader's last step).
    void AddQuest(const SNPCClientQuest& condition);

private:
    CNPCClientQuestManager() = default;
    // Inserts after the first unbroken run of the NPC's conditions that
    // match (mission, and the complete value when byComplete is set).
    void InsertIntoNpcList(const SNPCClientQuest& condition, bool byComplete);

    std::unordered_map<uint16_t, std::vector<SNPCClientQuest>> m_mapQuest;
    std::unordered_map<uint16_t, std::vector<SNPCClientQuest>> m_mapNpc;
    std::unordered_map<uint16_t, std::unique_ptr<SNPCQuestScript>> m_mapScript;
};
