#pragma once
// CRankManager: the ranking.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CRankManager : public CManagerBase, public KSingleton<CRankManager> {
    friend class KSingleton<CRankManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}
    // Whether the ranking of a kind (1 to 7) is open: 1 or 0. Every kind is
    // closed until the ranking messages open them.
    int32_t GetRankIsEnable(int32_t kind) const {
        return kind >= 0 && kind < kKinds && m_bEnable[kind] ? 1 : 0;
    }
    void SetRankIsEnable(int32_t kind, int32_t on) {
        if (kind >= 0 && kind < kKinds) m_bEnable[kind] = on ? 1 : 0;
    }
    static constexpr int32_t kKinds = 8;

private:
    CRankManager() = default;
    int32_t m_bEnable[kKinds] = {};
};
