/*
 * Holds three fixed weight tables and answers lookups by kind or by a rolled number. Init fills
 * them, the two getters reach them through Table and hand out pointers to records the tables own,
 * and Init and Destroy drop those records, so a caller must not keep such a pointer across either
 * call.
 */
#include "minigames/JewelKingManager.h"

#include "core/KException.h"

REGISTER_KSINGLETON(CJewelKingManager);

int CJewelKingManager::Init() {
    K_GUARD_BEGIN
    for (auto& table : m_aTable) table.clear();
    // These add up to 100, as do the four weights of 25 below, so a roll of 1 to 100 lands on
    // exactly one record.
    const uint8_t jewels[5] = {23, 24, 24, 24, 5};
    for (uint8_t kind = 0; kind < 5; ++kind)
        m_aTable[eTable_Jewel][kind] = std::make_unique<SJewelKingData>(SJewelKingData{kind, jewels[kind]});
    for (int32_t table : {eTable_Destiny, eTable_Chance})
        for (uint8_t kind = 0; kind < 4; ++kind)
            m_aTable[table][kind] = std::make_unique<SJewelKingData>(SJewelKingData{kind, 25});
    return 0;
    K_GUARD_END(u"CJewelKingManager::Init")
}

void CJewelKingManager::Destroy() {
    K_GUARD_BEGIN
    for (auto& table : m_aTable) table.clear();
    DeleteSelf();
    K_GUARD_END(u"CJewelKingManager::Destroy")
}

const std::map<uint8_t, std::unique_ptr<SJewelKingData>>* CJewelKingManager::Table(int32_t table) const {
    K_GUARD_BEGIN
    return table >= 0 && table < 3 ? &m_aTable[table] : nullptr;
    K_GUARD_END(u"CJewelKingManager::Table")
}

int CJewelKingManager::GetDataByIndex(int32_t table, int32_t index, const SJewelKingData** out) const {
    K_GUARD_BEGIN
    const auto* map = Table(table);
    if (!map || !out) return 0;
    auto it = map->find(uint8_t(index));
    *out = it == map->end() ? nullptr : it->second.get();
    return *out ? 1 : 0;
    K_GUARD_END(u"CJewelKingManager::GetDataByIndex")
}

// Adds up weights in ascending kind order: in the jewel table a roll of 24 misses kind 0 (1-23)
// and picks kind 1 (24-47). A roll of 0 or above 100 leaves *out null.
void CJewelKingManager::GetDataByRandom(int32_t table, int32_t roll, const SJewelKingData** out) const {
    K_GUARD_BEGIN
    const auto* map = Table(table);
    if (!map || !out) return;
    *out = nullptr;
    uint8_t sum = 0;
    for (const auto& [kind, record] : *map) {
        if (sum < roll && roll <= sum + record->byWeight) {
            *out = record.get();
            return;
        }
        sum = uint8_t(sum + record->byWeight);
    }
    K_GUARD_END(u"CJewelKingManager::GetDataByRandom")
}
