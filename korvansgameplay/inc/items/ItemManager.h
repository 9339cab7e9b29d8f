#pragma once
// CItemManager: the item tables.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CItemManager : public CManagerBase, public KSingleton<CItemManager> {
    friend class KSingleton<CItemManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}
    // Non-zero when the item's system-function flags hold every bit of the
    // mask. Until the item tables load, no item has any.
    int CheckSystemFunctionFlag(uint32_t itemId, uint32_t mask) const {
        (void)itemId;
        (void)mask;
        return 0;
    }

private:
    CItemManager() = default;
};
