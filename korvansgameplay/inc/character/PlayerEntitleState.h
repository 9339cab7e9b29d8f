#pragma once
// What a player keeps of its titles: the shown title and boss title, the
// titles it owns (one bit set per title file) and its boss kill counts.
// KPlayerBase holds it as m_EntitleState (base/KPlayerAreaState.h) and reads
// it through EntitleState(); the methods that read it stay KPlayerBase's
// (pawn/KPlayerBase_Entitle.cpp), and the title manager writes it
// (character/EntitleManager.cpp). A file that reads the state includes this
// header, so an edit here recompiles those files, not every file that knows
// the player.
#include <cstdint>

#include "core/KVector.h"

// The player's shown title (63/4): types 255 and flag ids 65535 mean none.
struct SShownEntitle {
    uint16_t wAdjType = 255;
    uint16_t wNounType = 255;
    uint16_t wAdjFlagID = 65535;
    uint16_t wNounFlagID = 65535;
    bool operator==(const SShownEntitle&) const = default;
};

// The player's shown boss title (63/0, 63/1): (65535, 65535, 0) when none.
struct SShownBossEntitle {
    uint16_t wType = 65535;
    uint16_t wGroup = 65535;
    uint16_t wLevel = 0;
    bool operator==(const SShownBossEntitle&) const = default;
};

struct SPlayerEntitleState {
    SShownEntitle m_ShownEntitle;
    SShownBossEntitle m_ShownBossEntitle;
    // Nine bit sets of 256 bytes, one per title file index: bit b of set f
    // is 1 when the player owns the title with flag id b of that file.
    uint8_t m_abyEntitleFlag[9][256] = {};
    KVector<uint32_t> m_vecDefeatData;  // npc id << 16 | count, one per NPC
};
