#pragma once
// What the item icons (ui/KItemPicture, skills/KAcceleratePicture) ask of
// the item area without including it: the item record a picture of a
// window stands for (the character window's worn items, the storage's and
// the guild storage's page items), and the letters the item-information
// mode ("!ItemInfo") writes over an item's picture. The item area sets the
// hooks when the program loads (items/ItemPictureHooks_Set.cpp); without
// them no record is found and no letter is written.
//
// Main thread only.
#include <cstdint>

class CCompItemData;

// One flag per letter written over an item picture in the item-information
// mode.
struct SItemInfoLetters {
    bool bUseLocked = false;   // "U": dynamic flag 6
    bool bTicket = false;      // "T": the player holds time-limit ticket data for it
    bool bUnbind = false;      // "B": the player holds payment-unbind data for it
    bool bIdentified = false;  // "D": identified
    bool bEquipEmpty = false;  // "E": an equipment item whose extra equipment data is empty
    bool bEverUnbind = false;  // "V": dynamic flag 1
    bool bHasUID = false;      // "N": its 64-bit unique id is not 0
    bool operator==(const SItemInfoLetters&) const = default;
};

struct SItemPictureHooks {
    // The record of the item that the picture at `index` of a window of
    // `dialogKind` shows: the worn item of the equipment slot the index
    // stands for in the character window (256, 286), the item at the index
    // of the storage window's current page (1033-1038, 1060-1064) or of the
    // guild storage window's (2059-2063); null for other kinds and for an
    // empty place.
    static const CCompItemData* ShownItem(int32_t dialogKind, int32_t index) {
        return s_pfnShownItem ? s_pfnShownItem(dialogKind, index) : nullptr;
    }
    // The letters of a record (none for null).
    static SItemInfoLetters InfoLetters(const CCompItemData* item) {
        return item && s_pfnInfoLetters ? s_pfnInfoLetters(*item) : SItemInfoLetters{};
    }

    static inline const CCompItemData* (*s_pfnShownItem)(int32_t dialogKind, int32_t index) = nullptr;
    static inline SItemInfoLetters (*s_pfnInfoLetters)(const CCompItemData& item) = nullptr;
};
