#pragma once
// CPVPManager: the PvP, country-war and billboard data. So far only its
// PvP-data loaded flag exists, which the pre-loaded NPC lists read (an NPC
// block of spawn type 1 stands only while the PvP data is held).
#include <cstdint>

#include "core/KSingleton.h"

class CPVPManager : public KSingleton<CPVPManager> {
    friend class KSingleton<CPVPManager>;

public:
    // 1 once the PvP data is loaded.
    int32_t m_bPVPDataLoaded = 0;

private:
    CPVPManager() = default;
};
