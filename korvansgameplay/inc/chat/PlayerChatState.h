#pragma once
// What the main player keeps of its chat ban (36/4 type 41): the ban state
// (0 none, 1 timed, 2 permanent) and the seconds a timed ban has left, which
// the player's tick counts down. KPlayerBase holds it
// (KPlayerBase::ChatState(), base/KPlayerAreaState.h); the ban's methods
// are defined in chat/ChatManager_Send.cpp, which checks the ban. A file
// that reads a member includes this header; the state is made with the
// player and lives as long as it.
#include <cstdint>

struct SPlayerChatState {
    uint8_t m_byChatBanState = 0;  // 0 none, 1 timed, 2 permanent
    double m_dChatBanTime = 0.0;
};
