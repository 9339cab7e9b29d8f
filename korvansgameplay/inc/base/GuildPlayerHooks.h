#pragma once
// What the guild manager asks of the players without including them: the
// player's source (pawn/KPlayerBase_GamePlay_Guild.cpp) sets these hooks
// when the program loads. Without them (a program without players) the
// answers are the empty ones given beside each.
//
// Main thread only.
#include <cstddef>
#include <cstdint>

#include "core/KBasicString.h"

struct SGuildIcon;

struct SGuildPlayerHooks {
    // An invitation (26/2 payload of 76 bytes): 0 when the main player's box
    // is shown, else the answer to send at once (1 refuse, 2 cannot answer).
    static int32_t Invite(const uint8_t* payload, size_t size) {
        return s_pfnInvite ? s_pfnInvite(payload, size) : 2;
    }
    // A player's guild data (26/14): stores it on the player the payload
    // names; false when no player carries that id. isMain: it is the main
    // player; inGuild: the player is in a guild afterwards.
    static bool PlayerGuildData(const uint8_t* payload, size_t size, bool& isMain, bool& inGuild) {
        isMain = inGuild = false;
        return s_pfnPlayerGuildData && s_pfnPlayerGuildData(payload, size, isMain, inGuild);
    }
    // Shows a cached badge on the player of that object id (0: the main
    // player) and makes it the player's badge version; false without one.
    static bool SetCapeIcon(uint64_t playerId, const SGuildIcon* icon) {
        return s_pfnSetCapeIcon && s_pfnSetCapeIcon(playerId, icon);
    }
    // The main player's badge upload flag, cleared as it is read.
    static bool TakeUploadPending() { return s_pfnTakeUploadPending && s_pfnTakeUploadPending(); }
    // The main player's name (empty without one).
    static KBasicString MainPlayerName() { return s_pfnMainPlayerName ? s_pfnMainPlayerName() : KBasicString(); }
    // The main player left the guild (or it was dismissed): the pawn's guild
    // flag and UID are cleared.
    static void ClearMainPlayerGuild() {
        if (s_pfnClearMainPlayerGuild) s_pfnClearMainPlayerGuild();
    }
    // A message box of a string with one OK button.
    static void OkBox(uint32_t stringId) {
        if (s_pfnOkBox) s_pfnOkBox(stringId);
    }
    // The main player's flag for showing the bulletin with the next guild
    // record, cleared as it is read.
    static bool TakeShowBulletin() { return s_pfnTakeShowBulletin && s_pfnTakeShowBulletin(); }

    static inline int32_t (*s_pfnInvite)(const uint8_t* payload, size_t size) = nullptr;
    static inline bool (*s_pfnPlayerGuildData)(const uint8_t* payload, size_t size, bool& isMain, bool& inGuild) = nullptr;
    static inline bool (*s_pfnSetCapeIcon)(uint64_t playerId, const SGuildIcon* icon) = nullptr;
    static inline bool (*s_pfnTakeUploadPending)() = nullptr;
    static inline KBasicString (*s_pfnMainPlayerName)() = nullptr;
    static inline void (*s_pfnClearMainPlayerGuild)() = nullptr;
    static inline void (*s_pfnOkBox)(uint32_t stringId) = nullptr;
    static inline bool (*s_pfnTakeShowBulletin)() = nullptr;
};
