#pragma once
// SPetAttrInfo: the player's record of one pet, as far as the windows read
// it (the potential level, four growth values, the id and the name), and
// the list the windows look a pet up in by its id. The list's owner sets
// SPetAttrLists::s_pCurrent; without one every pet counts as gone.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

struct SPetAttrInfo {
    static constexpr int32_t kNameUnits = 16;
    uint64_t qwPetID = 0;
    uint8_t byPotentialLev = 0;  // 0 to 10
    float afGrowth[4] = {};
    char16_t szName[kNameUnits + 1] = {};
    // What a pet pawn's own record holds for its plate (36/6): the kind
    // (also its NPC id), level, name length (0-16) and quality factor.
    uint16_t wKindID = 0;
    uint8_t byLevel = 0;
    uint8_t byNameLen = 0;
    float fQuality = 0.0f;
    // The pet's current HP and MP (the pet bot's conditions read them).
    int32_t nCurHP = 0;
    int32_t nCurMP = 0;
    // The attribute values and feed levels in record order (physical
    // attack, physical defence, physical accuracy, physical avoidance, magic
    // attack, magic defence, magic accuracy, magic avoidance, max HP, max
    // MP; the feed levels the first eight) and the growth factors in growth
    // order (physical attack, physical defence, physical avoidance, physical
    // accuracy, magic attack, magic defence, magic avoidance, magic
    // accuracy, HP, MP).
    float afAttrValue[10] = {};
    float afGrowthFactor[10] = {};
    uint8_t abyFeedLev[8] = {};

    // The name, at most 16 units (a record without a terminator is cut).
    KBasicString Name() const {
        int32_t n = 0;
        while (n < kNameUnits && szName[n]) ++n;
        return KBasicString(std::u16string_view(szName, size_t(n)));
    }
};

class IPetAttrList {
public:
    virtual ~IPetAttrList() = default;
    // The record of a pet id, or null when the player has no such pet.
    virtual const SPetAttrInfo* FindPet(uint64_t petId) const = 0;
};

struct SPetAttrLists {
    static inline const IPetAttrList* s_pCurrent = nullptr;
    static const SPetAttrInfo* Find(uint64_t petId) { return s_pCurrent ? s_pCurrent->FindPet(petId) : nullptr; }
};
