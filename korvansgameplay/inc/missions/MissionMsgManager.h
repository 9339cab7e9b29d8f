#pragma once
// CMissionMsgManager: the mission messages ("MissionMsg.xml").
//
// One record per mission: its name, class, expression and objective texts
// (from the mission string table, by the keys the file names), its timer,
// bonus and monster-key settings, and its requirements and rewards. The
// file is read and checked once at start-up; any fault fails Init. After a
// good load Init asks the mission manager to generate its monster-key
// script commands.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class TiXmlDocument;
class TiXmlElement;

// The kind of a requirement (0-15, 30) or a reward (16-29).
enum EXQCT : uint8_t {
    eXQCT_RequestKill = 0,
    eXQCT_RequestItem = 1,
    eXQCT_RequestGold = 2,
    eXQCT_RequestMagin = 3,
    eXQCT_RequestMonsterKeyCount = 4,
    eXQCT_RequestMonsterKeyFinish = 5,
    eXQCT_RequestTeam = 6,
    eXQCT_RequestRaid = 7,
    eXQCT_RequestGuildTeam = 8,
    eXQCT_RequestGuildRaid = 9,
    eXQCT_RequestTeamMemberCount = 10,
    eXQCT_RequestRAIDMemberCount = 11,
    eXQCT_RequestMissionEven = 12,
    eXQCT_RequestBGJoin = 13,
    eXQCT_RequestBGVictory = 14,
    eXQCT_RequestBGDefeat = 15,
    eXQCT_RewardSelect = 16,
    eXQCT_RewardItem = 17,
    eXQCT_RewardGold = 18,
    eXQCT_RewardExp = 19,
    eXQCT_RewardJobExp = 20,
    eXQCT_RewardDeityKeyChipCount = 21,
    eXQCT_RewardDeityKeyID = 22,
    eXQCT_RewardMonsterBookLevelUp = 24,
    eXQCT_RewardCheckExp = 25,
    eXQCT_RewardCheckJobExp = 26,
    eXQCT_RewardCheckGold = 27,
    eXQCT_RewardCheckItem = 28,
    eXQCT_RewardMissionRandomMission = 29,
    eXQCT_RequestMapKill = 30,
};

// One requirement or reward. nValue is an id, amount or count, nCount a
// count or a gold type (0 copper, 1 silver), by kind; the two bytes hold
// the count type and value of kinds 3, 27 and 28, and the count value of
// kinds 25 and 26 (in byCountType).
struct SQuestCondition {
    int64_t nValue = 0;
    int64_t nCount = 0;
    uint8_t byCountType = 0;
    uint8_t byCountValue = 0;
    uint8_t byType = 0;
    bool operator==(const SQuestCondition&) const = default;
};

struct SQuestBonus {
    int32_t nEnable = 0;
    int32_t bHasRewardPercent = 0;
    int32_t nMaxCount = 0;
    float fRewardPercent = 0.0f;  // the file's percent / 100
    int32_t bHasTimerRewardPercent = 0;
    int32_t nTimerMaxMinute = 0;
    int32_t nTimerParagraph = 0;
    float fTimerRewardPercent = 0.0f;
};
static_assert(sizeof(SQuestBonus) == 32);

struct SQuestMonsterKey {
    int32_t nEnable = 0;
    int32_t nMonsterMissionFlag = 0;
    int32_t nReqMonsterKeyCount = 0;
    int32_t nReqMonsterKeyCountIndex = 0;
    int32_t nReqMonsterKeyFinishIndex = 0;
    int32_t nRewDeityKeyChipCount = 0;
    int32_t nRewDeityKeyID0 = 0;
    int32_t nRewDeityKeyID1 = 0;
};
static_assert(sizeof(SQuestMonsterKey) == 32);

// One mission's messages.
struct SQuestMsgData {
    int32_t nLevel = 0;
    int32_t nClassType = 0;
    KBasicString strName;
    KBasicString strClass;
    KBasicString strExpression;
    KBasicString strMsgKey;
    KBasicString strObjective;
    KVector<SQuestCondition> vecRequest;
    KVector<SQuestCondition> vecReward;
    int32_t nTimerEnable = 0;
    int32_t nTimerMaxMinute = 0;
    SQuestBonus sBonus;
    SQuestMonsterKey sMonsterKey;
};

class CMissionMsgManager : public CManagerBase, public KSingleton<CMissionMsgManager> {
    friend class KSingleton<CMissionMsgManager>;

public:
    static constexpr const char16_t* kMissionMsgPath = u"..\\RiriData\\ClientSide2\\Mission\\MissionMsg.xml";

    // LoadQuestMsg, then the mission manager's script generation. 0 or -1.
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int32_t ClearMsgTable();
    // Reads and checks the file (region folder first). 0 or -1 (logged);
    // records read before a fault stay.
    int32_t LoadQuestMsg();
    // Loads a document already in memory (LoadQuestMsg after reading the
    // file). 0 or -1.
    int32_t LoadQuestMsgText(const char* text, size_t size);
    static int32_t ParseMissionMsg_Version(int32_t& out, const TiXmlDocument* doc);

    // 0; 100 (logged, nothing changed) for an id already present.
    int32_t SetQuestMsg(uint32_t id, int32_t level, const KBasicString& name, int32_t timerEnable,
                        int32_t timerMaxMinute, const SQuestBonus& bonus, const SQuestMonsterKey& monsterKey,
                        const KBasicString& msgKey);
    // 0; -1 without a record; 100 when the field already holds text.
    int32_t SetClass(uint32_t id, int32_t classType, const KBasicString& text);
    int32_t SetExpressionMsg(uint32_t id, const KBasicString& text);
    int32_t SetObjective(uint32_t id, const KBasicString& text);
    // Appends a copy: 0, or -1 without a record.
    int32_t SetRequest(uint32_t id, const SQuestCondition& condition);
    int32_t SetReward(uint32_t id, const SQuestCondition& condition);
    // The checks of an enabled mission's conditions. 0 or -1 (logged).
    int32_t CheckMissionMsg(uint32_t id);

    // 0 and the record, or -1 (out unchanged).
    int32_t GetQuestData(uint32_t id, const SQuestMsgData*& out) const;
    int32_t GetQuestMsg(uint32_t id, KBasicString& out) const;
    // -1 without a record; 0, and the name key's colour when it has one.
    int32_t GetQuestMsgColor(uint32_t id, uint32_t& out) const;
    int32_t IsBonusMission(uint16_t id) const;
    int32_t IsMonsterCollectMission(uint16_t id) const;
    int32_t GetMissionAccepType(uint16_t id) const;
    uint32_t GetQuestCount() const { return m_mapQuestMsg.Count(); }

private:
    CMissionMsgManager() = default;
    SQuestMsgData* Find(uint32_t id) const;
    int32_t LoadQuest(const TiXmlElement* quest);

    mutable KHashMap<uint32_t, std::unique_ptr<SQuestMsgData>> m_mapQuestMsg;
};
