#pragma once
// What a player keeps of its battles and army: the battle score (the login
// record, 36/4 sets it), the battleground state (the login record, 74/x, the
// battle messages), the battle-information value of "!BattleInfo" and the
// army rank shown on the name plate (36/2). KPlayerBase holds it
// (KPlayerBase::TeamState(), base/KPlayerAreaState.h); its methods keep
// their sources. A file that reads a member includes this header; the state
// is made with the player and lives as long as it.
#include <cstdint>

struct SPlayerTeamState {
    uint32_t m_dwBattleScore = 0;
    // The team id, named only by the team manager's range-check lines; no
    // message of the server sets it, so it stays 0.
    uint32_t m_dwTeamID = 0;
    uint16_t m_wBattleGroundState = 0;
    // The battle-information value ("!BattleInfo").
    int32_t m_nBattleInfo = 0;
    uint8_t m_byArmyRank = 0;
    // The army rank the name plate shows.
    uint8_t GetArmyRank() const { return m_byArmyRank; }
};
