#pragma once
// CFootholdWarManager: the foothold war.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0), and the footholds by map with their holders, which the
// foothold messages fill once they are built (tests fill m_vecFoothold).
// The warp's title board asks it whether the target map is a foothold and
// who holds it.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

struct SFootholdData {
    uint32_t dwMapID = 0;
    int32_t bOwned = 0;
    KBasicString strOwnerName;  // the holding guild's name
};

class CFootholdWarManager : public CManagerBase, public KSingleton<CFootholdWarManager> {
    friend class KSingleton<CFootholdWarManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // The foothold of a map, or null.
    SFootholdData* GetFootholdDataByMapID(uint32_t mapId) {
        for (SFootholdData& data : m_vecFoothold)
            if (data.dwMapID == mapId) return &data;
        return nullptr;
    }
    static int32_t IsFootholdOwned(const SFootholdData* data) { return data && data->bOwned ? 1 : 0; }

    std::vector<SFootholdData> m_vecFoothold;

private:
    CFootholdWarManager() = default;
};
