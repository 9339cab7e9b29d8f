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

class CItemAreaMain {
public:
    static constexpr int32_t kFound = 0;
    static constexpr int32_t kOutOfRange = 4;
    static constexpr int32_t kEmptySlot = 5;

    void SetTotalSize(int32_t slots);
    int32_t GetTotalSize() const { return int32_t(m_vecSlot.size()); }
    // Puts a head into a slot (count 0 or item id 0 empties it); -1 for an
    // index outside the area.
    int32_t PutItem(int32_t index, uint32_t itemId, uint8_t count, uint16_t mergeId = 0);
    void RemoveItem(int32_t index) { PutItem(index, 0, 0); }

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
