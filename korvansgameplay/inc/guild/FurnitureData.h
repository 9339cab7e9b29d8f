#pragma once
// SFurnitureData: one row of the guild furniture table, as the tips and the
// furniture windows read it; SGuildFurnitureEntry: one entry of a guild's
// furniture list (the furniture id and the entry's own value). Small and
// free of the guild manager so that the tip builder and the windows need
// nothing else of the guild.
#include <cstdint>

#include "core/KBasicString.h"

struct SFurnitureData {
    uint16_t wFurnitureID = 0;
    KBasicString strName;
    KBasicString strDescription;
    KBasicString strIconName;
    uint8_t byKind = 0;      // 1 to 9
    uint16_t wValue16 = 0;
    uint32_t dwValue32 = 0;
};

struct SGuildFurnitureEntry {
    uint16_t wFurnitureID = 0;
    uint16_t wValue = 0;
};
