#pragma once
// What a player keeps of the mini-games and the monster book: whether a
// mini-game window holds it (invitations are answered busy then) and the
// book's open zones, level and activation byte. KPlayerBase holds it
// (KPlayerBase::MiniGameState(), base/KPlayerAreaState.h); a file that
// reads a member includes this header. The state is made with the player
// and lives as long as it.
#include <cstdint>

struct SPlayerMiniGameState {
    // Set by the mini-game windows: invitations are answered busy.
    int32_t m_bLittleGameBusy = 0;
    int32_t IsLittleGameBusy() const { return m_bLittleGameBusy; }
    // The monster book's open zones (a zone n - 1 is open while this is at
    // least n).
    uint8_t m_byMonsterBookOpenZones = 0;
    // The monster book's level (33/9, 33/11): above 0 the book shows its
    // level picture and the detail panel's turn-into buttons may enable.
    uint8_t m_byMonsterBookLevel = 0;
    uint8_t m_byMonsterBookActive = 0;  // the monster book's activation byte
};
