/*
 * Keeps three fixed tables whose records have different types and serves them through one untyped
 * lookup by table and index. Init builds the records and the maps own them, so a pointer handed
 * out by GetDataByIndex is good until the next Init or Destroy.
 */
#include "minigames/JewelRoundManager.h"

#include "core/KException.h"

REGISTER_KSINGLETON(CJewelRoundManager);

int CJewelRoundManager::Init() {
    K_GUARD_BEGIN
    m_mapJewel.clear();
    m_mapDestiny.clear();
    m_mapChance.clear();
    // The eight weights add up to 100.
    const uint8_t weights[8] = {14, 13, 14, 13, 14, 13, 14, 5};
    for (uint8_t kind = 0; kind < 8; ++kind)
        m_mapJewel[kind] = std::make_unique<SJewelRoundJewel>(SJewelRoundJewel{kind, weights[kind]});
    m_mapDestiny[0] = std::make_unique<SJewelRoundDestiny>(SJewelRoundDestiny{0, 33, 18306, 10, 0});
    m_mapDestiny[1] = std::make_unique<SJewelRoundDestiny>(SJewelRoundDestiny{1, 34, 18307, -10, 0});
    m_mapDestiny[2] = std::make_unique<SJewelRoundDestiny>(SJewelRoundDestiny{2, 33, 18308, 0, -30});
    m_mapChance[0] = std::make_unique<SJewelRoundChance>(SJewelRoundChance{0, 30, 50, 0, 18318, 0});
    m_mapChance[1] = std::make_unique<SJewelRoundChance>(SJewelRoundChance{1, 0, 40, 0, 18319, 30});
    m_mapChance[2] = std::make_unique<SJewelRoundChance>(SJewelRoundChance{2, 0, 10, 1, 18320, 0});
    return 0;
    K_GUARD_END(u"CJewelRoundManager::Init")
}

void CJewelRoundManager::Destroy() {
    K_GUARD_BEGIN
    m_mapJewel.clear();
    m_mapDestiny.clear();
    m_mapChance.clear();
    DeleteSelf();
    K_GUARD_END(u"CJewelRoundManager::Destroy")
}

namespace {
// One template serves the three maps because the record type is lost in the const void* it
// returns.
template <class Map>
const void* FindJewelRecord(const Map& map, int32_t index) {
    auto it = map.find(uint8_t(index));
    return it == map.end() ? nullptr : it->second.get();
}
}  // namespace

// The caller must cast *out to the record type of the table it asked for. An unknown table returns
// 0 and leaves *out as it was, while an index without a record returns 0 and sets *out to null.
int CJewelRoundManager::GetDataByIndex(int32_t table, int32_t index, const void** out) const {
    K_GUARD_BEGIN
    if (!out) return 0;
    switch (table) {
    case eTable_Jewel: *out = FindJewelRecord(m_mapJewel, index); break;
    case eTable_Destiny: *out = FindJewelRecord(m_mapDestiny, index); break;
    case eTable_Chance: *out = FindJewelRecord(m_mapChance, index); break;
    default: return 0;
    }
    return *out ? 1 : 0;
    K_GUARD_END(u"CJewelRoundManager::GetDataByIndex")
}
