#pragma once
// CModifyManager: the changes shown over pawns.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature. The
// windows' refresh requests of a pawn (RecvAllUpdateMessage) are kept, last
// first out, until the windows that answer them exist.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CModifyManager : public CManagerBase, public KSingleton<CModifyManager> {
    friend class KSingleton<CModifyManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // The windows showing the pawn refresh the kind of value (update type).
    void RecvAllUpdateMessage(const void* pawn, int32_t updateType) { m_vecUpdates.emplace_back(pawn, updateType); }
    std::vector<std::pair<const void*, int32_t>> m_vecUpdates;

private:
    CModifyManager() = default;
};
