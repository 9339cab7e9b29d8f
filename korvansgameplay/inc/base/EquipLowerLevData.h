#pragma once
// SEquipLowerLevData: one lowered-level record of an equipment item, and
// CEquipLowerLevList, a list of them as the server numbers them.
//
// A record says by how many levels an item's level requirement is lowered.
// The server adds records one at a time (their position is the list's next
// one) and deletes them by position; a deleted record leaves a hole, so the
// positions of the later records, which the items keep as their
// lowered-level index, stay what they were. The list owns its records.
//
// Main thread only.
#include <cstdint>

#include "core/KVector.h"

struct SEquipLowerLevData {
    // 0 backpack, 1 storage, 2 guild storage; a record rebuilt from the
    // player's full list carries its entry type (0 backpack, 3-18 a worn
    // position).
    uint8_t m_byKind = 0;
    uint8_t m_byLowerLevel = 0;  // levels taken off the item's requirement
    uint16_t m_wSlot = 0;        // the item's index in its item area
};

class CEquipLowerLevList {
public:
    CEquipLowerLevList() = default;
    CEquipLowerLevList(const CEquipLowerLevList&) = delete;
    CEquipLowerLevList& operator=(const CEquipLowerLevList&) = delete;
    ~CEquipLowerLevList() { Clear(); }

    int32_t Count() const { return m_vecRecords.Count(); }
    // The record at a position: null for a hole or a position outside the list.
    SEquipLowerLevData* At(int32_t index) const {
        return index >= 0 && index < m_vecRecords.Count() ? m_vecRecords[index] : nullptr;
    }
    // Appends a copy of the record; its position.
    int32_t PushBack(const SEquipLowerLevData& record) {
        m_vecRecords.PushBack(new SEquipLowerLevData(record));
        return m_vecRecords.Count() - 1;
    }
    // Frees the record at the position and leaves a hole; false for a
    // position outside the list.
    bool Free(int32_t index) {
        if (index < 0 || index >= m_vecRecords.Count()) return false;
        delete m_vecRecords[index];
        m_vecRecords[index] = nullptr;
        return true;
    }
    void Clear() {
        for (int32_t i = 0; i < m_vecRecords.Count(); ++i) delete m_vecRecords[i];
        m_vecRecords.Resize(0);
    }

private:
    KVector<SEquipLowerLevData*> m_vecRecords;
};
