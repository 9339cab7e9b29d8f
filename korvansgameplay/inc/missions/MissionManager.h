#pragma once
// CMissionManager: the mission table.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature. The
// mission records known so far are those added to m_vecMissionAttr.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// A mission's record (its fields come with the mission table).
struct SMissionAttr {
    uint16_t m_wMissionID = 0;
};

class CMissionManager : public CManagerBase, public KSingleton<CMissionManager> {
    friend class KSingleton<CMissionManager>;

public:
    int Init() override { return 0; }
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

private:
    CMissionManager() = default;
};
