#pragma once
// The manager of activities. So far its receiver of server messages and
// the least of its definition table: the definitions by id (0-255) that the
// broadcasts look up. The table's loader comes with the feature and fills
// it through SetActivityData; the messages themselves are applied once the
// feature is built.
#include <array>
#include <cstdint>
#include <memory>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

// An activity definition, as far as the broadcasts read it.
struct SActivityData {
    uint16_t m_wActivityID = 0;
    uint32_t m_dwNameStringID = 0;  // the UI text of the activity's name
    int32_t m_bNewActivity = 0;     // set while the activity counts as new
};

class CActivityManager : public CManagerBase, public KSingleton<CActivityManager> {
    friend class KSingleton<CActivityManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    // Applies an activity message (main type 67): 0 when applied, -1 when dropped.
    int ProcessActivityCommand(uint8_t byCmdType, CMessageReader& message);

    static constexpr int32_t kMaxActivities = 256;
    // Stores (or replaces) the definition under its id: 0, or -1 (logged)
    // for an id past 255.
    int SetActivityData(const SActivityData& data);
    // 0 and the definition of a known id; -1 and null otherwise (an id past
    // 255 is logged).
    int GetActivityDataByID(uint32_t id, SActivityData*& out);

private:
    CActivityManager() = default;
    std::array<std::unique_ptr<SActivityData>, kMaxActivities> m_apActivity;
};
