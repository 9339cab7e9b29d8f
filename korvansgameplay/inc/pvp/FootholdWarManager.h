#pragma once
// CFootholdWarManager: the foothold war. It keeps which guild holds the
// foothold of each map, as the game server tells it (78/1: 48-byte
// records, the same layout as SFootholdData), and shows the result codes
// of 78/0. The warp's title board and the world map's tip ask it whether a
// map's foothold is held and by whom.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CMessageReader;

// One foothold as 78/1 carries it (48 bytes).
struct SFootholdData {
    static constexpr int32_t kNameUnits = 17;
    uint64_t qwGuildUID = 0;             // +0: the holding guild (0: none)
    uint32_t dwMapID = 0;                // +8
    uint16_t awName[kNameUnits] = {};    // +12: the holder's name, zero-terminated
    uint16_t wBadgeVersion = 0;          // +46
    // The holder's name, cut at its field's end when it is not terminated.
    KBasicString OwnerName() const;
};
static_assert(sizeof(SFootholdData) == 48);

class CFootholdWarManager : public CManagerBase, public KSingleton<CFootholdWarManager> {
    friend class KSingleton<CFootholdWarManager>;

public:
    static constexpr int32_t kRecordBytes = 48;

    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // The foothold of a map, or null.
    SFootholdData* GetFootholdDataByMapID(uint32_t mapId);
    // Stores a map's record (a map's record is overwritten, never removed):
    // 1, or 0 for map id 0.
    int32_t SetFootholdData(const SFootholdData& data);
    // Held: a holder UID other than 0 and a name whose first four bytes are
    // not all zero.
    static int32_t IsFootholdOwned(const SFootholdData* data);
    void ClearFootholdData() { m_mapFoothold.clear(); }
    size_t FootholdCount() const { return m_mapFoothold.size(); }

    // 78/0: code 2 shows UI text 4083.
    int CS2CCommonResult(CMessageReader& payload);
    // 78/1: the records the payload holds whole (with the switch on).
    int GS2CUpdateFootholdData(CMessageReader& payload);

private:
    CFootholdWarManager() = default;
    std::unordered_map<uint32_t, std::unique_ptr<SFootholdData>> m_mapFoothold;
};
