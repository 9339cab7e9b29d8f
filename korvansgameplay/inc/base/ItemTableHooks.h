#pragma once
// What the NPC windows ask of the item area without including it: an item's
// icon and name by its id (the pay view's item lines) and the guild storage's
// rent state of a floor (the rent menu's buttons). The item area's source
// (items/ItemTableHooks_Set.cpp) sets the hooks when the program loads;
// without them no item is known and no floor is rented.
//
//     SItemTableHooks::SItemLook look;
//     if (SItemTableHooks::Look(itemId, look)) ... look.strIcon ...
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

struct SItemTableHooks {
    struct SItemLook {
        KBasicString strIcon;
        KBasicString strName;
    };
    // The icon and name of the item table's row for the id; false (out
    // untouched) without an item table or for an id it does not hold.
    static bool Look(uint32_t itemId, SItemLook& out) { return s_pfnLook && s_pfnLook(itemId, out); }
    // CRentManager::CheckGuildRentState of the floor (1: rented); 0 without
    // the rent manager.
    static int32_t GuildRentState(int32_t floor) { return s_pfnGuildRentState ? s_pfnGuildRentState(floor) : 0; }

    // What the item mall shows of an item: its picture, name, description,
    // race, whether its use is bound to that race (use flag 0x20), class and
    // whether it is released in the current language. False (out untouched)
    // for an id the item table does not hold.
    struct SItemMallLook {
        KBasicString strIcon;
        KBasicString strName;
        KBasicString strDesc;
        uint8_t byRace = 0;
        bool bRaceOnly = false;
        uint16_t wClassify = 0xFFFF;
        bool bOnShelf = true;
    };
    static bool MallLook(uint32_t itemId, SItemMallLook& out) { return s_pfnMallLook && s_pfnMallLook(itemId, out); }

    static inline bool (*s_pfnLook)(uint32_t itemId, SItemLook& out) = nullptr;
    static inline bool (*s_pfnMallLook)(uint32_t itemId, SItemMallLook& out) = nullptr;
    static inline int32_t (*s_pfnGuildRentState)(int32_t floor) = nullptr;
};
