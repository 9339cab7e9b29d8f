#pragma once
// CMissionManager: the data manager of the mission system.
//
// It owns the mission attribute table read from MissionAttr.KDat (65,536
// slots indexed by mission id, null where no record exists), the per
// mission item-complete flags, the talk-mission NPC list and the follow
// mission NPC set, and evaluates the client-side quest conditions of
// NPCClientQuest.dat against the main player (CheckMissionCondition,
// MissionManager_Condition.cpp). docs/missions.md describes the files.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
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
    std::unordered_map<int32_t, uint8_t> m_mapNpcQuestStateTmp;

private:
    CMissionManager();
    int32_t ReadMissionAttrRow(const KBasicString* cols, int32_t count, int32_t lineNumber);
    int32_t CheckMonsterBookCondition(const SNPCClientQuest& condition, KPlayerBase& player) const;

    std::vector<std::unique_ptr<SMISSIONATTR>> m_vecMissionAttr;
    std::vector<std::array<int32_t, kItemCompleteSlots>> m_vecItemComplete;
    std::array<KBasicString, 4> m_astrKeyword;
};
