#pragma once
// What a player keeps of its missions: the accepted mission lists and their
// extensions, the timed missions' count-downs, the quest being looked at,
// the random-group, battleground and repeat-mission data the server sent,
// the escort missions and what the mission conditions ask of the player.
// KPlayerBase holds it (KPlayerBase::MissionState(), base/KPlayerAreaState.h)
// and its methods of missions/KPlayerBase_GamePlay_Mission*.cpp read it,
// with the mission area's own helpers declared below the state; a file that
// reads a member includes this header. The state is made with
// the player and lives as long as it.
#include <array>
#include <cstdint>
#include <vector>

#include "pawn/MissionRequire.h"

struct SPlayerMissionState {
    // Random-mission groups 0-99.
    static constexpr int32_t kMissionRankGroups = 100;

    // The fixed lists 0 and 1 (1 for monster collection), their shared
    // extension, and the unfixed list's records.
    std::array<SPlayerMissionData, 2> m_arrMissionData{};
    SMissionDataExt m_FixMissionDataExt;
    std::vector<SUnfixMissionData> m_vecUnfixMissionData;
    // Remaining seconds and timer-failed marks of the timed mission of the
    // fixed lists [0] and of the unfixed list [1].
    std::array<float, 2> m_afMissionTimer{};
    std::array<int32_t, 2> m_anTimerMissionFailed{};
    // The quest the player is looking at (written by the dialogs).
    uint16_t m_wCurrentQuestID = 0;
    // Random-mission group data by group 0-99, battleground progress and
    // repeat-mission data (list 0 groups 0-2, list 1 groups 3-5).
    std::array<SMissionRankData, kMissionRankGroups> m_arrMissionRankData{};
    std::vector<SMissionBGData> m_vecMissionBGData;
    std::array<std::array<SRepeatMissionData, 3>, 2> m_arrRepeatMissionData{};
    // The mission under test, written before each condition is evaluated.
    uint16_t m_wCheckMissionID = 0;
    // The escort missions the server reported, with their state bytes.
    std::vector<SFollowMissionState> m_vecFollowMissionState;
    // Changes the state byte of the mission's first record, or appends one.
    void SetFollowMissionState(uint16_t missionId, uint8_t state);
    // The follow-mission target (S2CUpdateFollowMissionTarget); 0 = none.
    uint64_t m_qwFollowMissionTarget = 0;
};

class KPlayerBase;

// The extension of a list type: the fixed lists' shared one below 2, else
// the unfixed record's (null when it does not exist).
SMissionDataExt* GetMissionDataExt(KPlayerBase& player, int32_t type);
// Direct writers of the three flag sets for tests and tools (the server's
// messages use the player's handlers); out-of-range numbers change nothing
// (missions/KPlayerBase_GamePlay_Mission.cpp).
void SetMissionFlag(KPlayerBase& player, int32_t flag, bool on);
void SetMonsterFlag(KPlayerBase& player, int32_t flag, bool on);
void SetEvenMissionFlag(KPlayerBase& player, int32_t bit, bool on);
// Whether the quest is the timed mission whose time ran out
// (missions/KPlayerBase_GamePlay_MissionTimer.cpp).
bool IsMissionTimeUp(KPlayerBase& player, uint16_t questId);
