#pragma once
// What the game areas below the player character ask of the main player
// without including it (the team's and the guild's requests name the main
// player's ids): the player's source (pawn/KPlayerBase.cpp) sets the hooks
// when the program loads; each answers 0 while no main player exists.
//
//     message.WriteU64(SMainPlayerHooks::ServerObjectId());
//
// Main thread only.
#include <cstdint>

struct SMainPlayerHooks {
    // The main player's pawn object id (KPawnBase::GetObjectID).
    static uint64_t PawnObjectId() { return s_pfnPawnObjectId ? s_pfnPawnObjectId() : 0; }
    // The main player's server object id (KPlayerBase::m_qwObjectId).
    static uint64_t ServerObjectId() { return s_pfnServerObjectId ? s_pfnServerObjectId() : 0; }

    static inline uint64_t (*s_pfnPawnObjectId)() = nullptr;
    static inline uint64_t (*s_pfnServerObjectId)() = nullptr;
};
