#pragma once
// CItemAreaMain: an item area of the player (the backpack, the storage),
// slots by global index (page times slots per page plus slot).
//
// The least form: a flat row of slots holding item heads, filled by the
// item messages once they are applied (tests fill it with PutItem); the
// look-ups answer as the item windows and dialogs ask them: 0 when found,
// 4 for an index outside the area, 5 for an empty slot or another item.
#include <cstdint>
#include <vector>

#include "items/CompItemData.h"

// The item area's transfer record (28 bytes): what the last item move
// asked for, kept until the server confirms it.
struct SItemTransCmd {
    uint8_t byKind = 0;
    uint32_t dwValue1 = 0;
    uint32_t dwValue2 = 0;
    uint16_t wValue3 = 0;
    uint8_t abyValue[4] = {};
    uint16_t wValue4 = 0;
    uint32_t dwValue5 = 0;
    uint32_t dwValue6 = 0;
    // Field by field (the padding is not copied).
    void CopyFrom(const SItemTransCmd& other) {
        byKind = other.byKind;
        dwValue1 = other.dwValue1;
        dwValue2 = other.dwValue2;
        wValue3 = other.wValue3;
        for (int i = 0; i < 4; ++i) abyValue[i] = other.abyValue[i];
        wValue4 = other.wValue4;
        dwValue5 = other.dwValue5;
        dwValue6 = other.dwValue6;
    }
    bool operator==(const SItemTransCmd&) const = default;
};
static_assert(sizeof(SItemTransCmd) == 28, "the transfer record is 28 bytes");

class CItemAreaMain {
public:
    // Item areas: page and slot on the page to the global slot index.
    int32_t TransLocalIndex2Global(int32_t page, int32_t slot) const { return page * m_nSlotsPerPage + slot; }
    // Zeroes the transfer record (the backpack reload tick).
    void ClearTransRecord() { m_TransRecord = SItemTransCmd{}; }
    int32_t m_nSlotsPerPage = 40;
    SItemTransCmd m_TransRecord;

    static constexpr int32_t kFound = 0;
    static constexpr int32_t kOutOfRange = 4;
    static constexpr int32_t kEmptySlot = 5;

    void SetTotalSize(int32_t slots);
    int32_t GetTotalSize() const { return int32_t(m_vecSlot.size()); }
    // Puts a head into a slot (count 0 or item id 0 empties it); -1 for an
    // index outside the area.
    int32_t PutItem(int32_t index, uint32_t itemId, uint8_t count, uint16_t mergeId = 0);
    void RemoveItem(int32_t index) { PutItem(index, 0, 0); }
    // Empties every slot; the area keeps its size.
    void EraseAll();

    int32_t GetItemByIdx_ITEM(int32_t index, SPLAYERITEM& out) const;
    int32_t GetItemByIdx(int32_t index, const SPLAYERITEM*& out) const;
    int32_t GetItemByIDIndex(uint32_t itemId, int32_t index, const SPLAYERITEM*& out) const;
    int32_t GetItemByIDIndex_ITEM(uint32_t itemId, int32_t index, SPLAYERITEM& out) const;
    int32_t IsEmpty(int32_t index) const;
    uint32_t GetItemIDByIndex(int32_t index) const;
    // The total count of an item id over the area.
    int32_t GetTotalPushedByItemID(uint32_t itemId) const;

private:
    std::vector<SPLAYERITEM> m_vecSlot;
};
