#pragma once
// CStateManager: the state table.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature. The
// look-up the item checks use is here, over records that tests (and, later,
// the loader) add with AddStateData.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// One state (the fields the item checks read).
struct SStateData {
    uint16_t wStateID = 0;
};

class CStateManager : public CManagerBase, public KSingleton<CStateManager> {
    friend class KSingleton<CStateManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // The record of a state id, or null.
    const SStateData* GetStateData(uint32_t stateId) const;
    // Files a record under its id (a record of the same id is replaced).
    void AddStateData(const SStateData& state);

private:
    CStateManager() = default;

    std::unordered_map<uint32_t, std::unique_ptr<SStateData>> m_hashState;
};
