#pragma once
// An item put into a pet window's slot from the backpack: its full backpack
// index (every page, never cut to a byte) and its id (0: empty).
#include <cstdint>

struct SPetItemSlot {
    int32_t nIndex = 0;
    uint32_t unItemID = 0;
    bool IsEmpty() const { return unItemID == 0; }
};
