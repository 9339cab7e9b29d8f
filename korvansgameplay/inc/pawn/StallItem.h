#pragma once
// SStallItem: one entry of a player's stall list, of the main player's
// stall backup and of his portable trade list (KPlayerBase, the stall
// section). An entry is occupied while its item record names an item; its
// count is the item's count byte.
#include <cstdint>

#include "core/KBasicString.h"
#include "items/CompItemData.h"

struct SStallItem {
    uint8_t bySlot = 255;  // the backpack slot (global index); 255 = none
    uint32_t unPrice = 0;  // unit price
    CCompItemData sItem;
    KBasicString strText;       // travels with the entry (16 units at most)
    uint32_t unTextLength = 0;  // text units on the wire (1-16, else none)
    uint32_t unExtra = 0;       // carried unchanged

    bool IsOccupied() const { return sItem.GetItemID() != 0; }
    uint8_t GetCount() const { return sItem.GetCount(); }
    // Empties the entry (pawn/StallItem.cpp).
    void Clear();
};
