#pragma once
// CMissionMsgManager: the mission messages.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0). The quest data known so far are those added to
// m_mapQuestData (the quest table's reading comes with the mission
// feature); GetQuestData answers them.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/KBasicString.h"
#include "missions/MissionRequire.h"

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// A quest's data: its name and its requirement and reward entries in the
// order of the quest table.
struct SQuestData {
    uint16_t wQuestID = 0;
    KBasicString strName;
    std::vector<SQuestRequireData> vecRequire;
};

class CMissionMsgManager : public CManagerBase, public KSingleton<CMissionMsgManager> {
    friend class KSingleton<CMissionMsgManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}
    // 0 and the quest's data, or -1 (out unchanged) for an unknown quest.
    int32_t GetQuestData(uint16_t questId, const SQuestData*& out) const {
        auto it = m_mapQuestData.find(questId);
        if (it == m_mapQuestData.end()) return -1;
        out = &it->second;
        return 0;
    }
    std::unordered_map<uint16_t, SQuestData> m_mapQuestData;

private:
    CMissionMsgManager() = default;
};
