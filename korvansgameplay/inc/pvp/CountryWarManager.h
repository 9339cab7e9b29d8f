#pragma once
// CCountryWarManager: the country war.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0), and the least of its war list: eight slots by serial id
// that the broadcasts look up. The list's loader comes with the feature and
// fills them through SetCountryWarListData; the other operations come with
// the feature too.
#include <array>
#include <cstdint>
#include <memory>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// A row of the war list, as far as the broadcasts read it.
struct SCountryWarListData {
    int32_t m_nSerialID = 0;
    uint32_t m_dwNameID = 0;      // the UI text of the war's name
    uint32_t m_dwAnnounceID = 0;  // the UI text of its announcement
};

class CCountryWarManager : public CManagerBase, public KSingleton<CCountryWarManager> {
    friend class KSingleton<CCountryWarManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // The country the war counts the main player to (0, 1 or 2; -1 none)
    // and the war's six leading guilds: entries [index] and [index + 3]
    // belong to that country. Filled by the war's messages when they land.
    int32_t m_nCountryIndex = -1;

    static constexpr int32_t kListSlots = 8;
    // Stores (or replaces) the row in its serial id's slot: 0, or -1
    // (logged) for a serial id outside 0-7.
    int SetCountryWarListData(const SCountryWarListData& row);
    // The row of a serial id, or null (negative, past the slots, or empty).
    SCountryWarListData* GetCountryWarListDataBySerialID(int32_t serialId);
    uint64_t m_aqwLeadingGuildIds[6] = {};

private:
    CCountryWarManager() = default;
    std::array<std::unique_ptr<SCountryWarListData>, kListSlots> m_apList;
};
