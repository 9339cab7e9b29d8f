#pragma once
// What the game areas below the player character ask of the main player
// without including it: the team's and the guild's requests name the main
// player's ids and refuse the players on its black list. The player's source
// (pawn/KPlayerBase.cpp) sets the id hooks and the black list's
// (chat/BlacksManager.cpp) the black-list hooks when the program loads; the
// ids answer 0 while no main player exists, the black list false while it
// holds nothing.
//
//     message.WriteU64(SMainPlayerHooks::ServerObjectId());
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

struct SMainPlayerHooks {
    // The main player's pawn object id (KPawnBase::GetObjectID).
    static uint64_t PawnObjectId() { return s_pfnPawnObjectId ? s_pfnPawnObjectId() : 0; }
    // The main player's server object id (KPlayerBase::m_qwObjectId).
    static uint64_t ServerObjectId() { return s_pfnServerObjectId ? s_pfnServerObjectId() : 0; }

    // Whether the black list holds the player id, or the name.
    static bool IsBlackListed(uint64_t id) { return s_pfnBlackListedId && s_pfnBlackListedId(id); }
    static bool IsBlackListedName(const KBasicString& name) {
        return s_pfnBlackListedName && s_pfnBlackListedName(name);
    }

    // Marks that a message box the player must answer is open
    // (KPlayerBase::m_bConfirmBoxOpen); nothing without a main player.
    static void SetMessageBoxPending(int32_t on) {
        if (s_pfnSetMessageBoxPending) s_pfnSetMessageBoxPending(on);
    }

    // Whether such a box is open (the question boxes of the item mall wait
    // while one is); false without a main player.
    static bool IsMessageBoxPending() { return s_pfnMessageBoxPending && s_pfnMessageBoxPending(); }

    static inline uint64_t (*s_pfnPawnObjectId)() = nullptr;
    static inline bool (*s_pfnMessageBoxPending)() = nullptr;
    static inline void (*s_pfnSetMessageBoxPending)(int32_t on) = nullptr;
    static inline uint64_t (*s_pfnServerObjectId)() = nullptr;
    static inline bool (*s_pfnBlackListedId)(uint64_t id) = nullptr;
    static inline bool (*s_pfnBlackListedName)(const KBasicString& name) = nullptr;
};
