#pragma once
// An item put into a pet window's slot from the backpack: its full backpack
// index (every page, never cut to a byte) and its id (0: empty).
#include <cstdint>
#include <span>

class KItemPicture;

struct SPetItemSlot {
    int32_t nIndex = 0;
    uint32_t unItemID = 0;
    bool IsEmpty() const { return unItemID == 0; }
};

// A slot with the picture that shows it and the name its debug lines give.
struct SPetSlotPicture {
    const SPetItemSlot& slot;
    KItemPicture* picture;
    const char16_t* name;
};

// Shows each slot's item on its picture; an empty slot hides it. An item
// the item table or the backpack no longer knows writes a debug line and
// ends the pass (the later pictures keep what they showed).
void ShowPetSlotPictures(std::span<const SPetSlotPicture> slots);
