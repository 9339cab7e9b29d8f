#pragma once
// CCountryWarManager: the country war.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CCountryWarManager : public CManagerBase, public KSingleton<CCountryWarManager> {
    friend class KSingleton<CCountryWarManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // The country the war counts the main player to (0, 1 or 2; -1 none)
    // and the war's six leading guilds: entries [index] and [index + 3]
    // belong to that country. Filled by the war's messages when they land.
    int32_t m_nCountryIndex = -1;
    uint64_t m_aqwLeadingGuildIds[6] = {};

private:
    CCountryWarManager() = default;
};
