#pragma once
// CActivityLittleGameRank: one row of the ten-row rank list each little-game
// window keeps. The first value is the number the row shows (0 marks an
// empty row); the two others are kept from the server's rank record; the
// name is the player's on that rank.
//
// A plain record: the windows create ten in InitWindow and free them when
// they are destroyed (DestroyEntry, then the memory).
#include <cstdint>

#include "core/KBasicString.h"

class CActivityLittleGameRank {
public:
    CActivityLittleGameRank();
    ~CActivityLittleGameRank() = default;
    // Releases the name's storage before the owner frees the entry.
    void DestroyEntry();

    int32_t m_nValue = 0;
    int32_t m_nValue2 = 0;
    int32_t m_nValue3 = 0;
    KBasicString m_strName;
};
