#pragma once
// What the player's area (pawn/: the bridge's spawn of the tutorial player)
// asks of the tutorial area above it without including it: the spawned
// tutorial player's default look from its appearance record
// (KTutorialPlayer::BuildDefaultSkelMesh_Tutorial), and the tutorial's
// player id (CTutorialManager::SetPlayerID; the manager made when there is
// none), and the tutorial's player (CTutorialManager::GetPlayer, null without
// the manager), which the NPC talk's level marks compare while the tutorial
// runs. The tutorial area's source (tutorial/PlayerTutorialHooks_Set.cpp)
// sets the hooks when the program loads; without them nothing happens.
//
// Main thread only.
#include <cstddef>
#include <cstdint>

class KActor;
class KPlayerBase;

struct SPlayerTutorialHooks {
    // Nothing when the actor is no tutorial player.
    static void BuildDefaultLook(KActor* spawned, const uint8_t* record, size_t length) {
        if (s_pfnBuildDefaultLook) s_pfnBuildDefaultLook(spawned, record, length);
    }
    static void SetPlayerId(uint64_t id) {
        if (s_pfnSetPlayerId) s_pfnSetPlayerId(id);
    }

    static KPlayerBase* TutorialPlayer() { return s_pfnTutorialPlayer ? s_pfnTutorialPlayer() : nullptr; }

    static inline void (*s_pfnBuildDefaultLook)(KActor* spawned, const uint8_t* record, size_t length) = nullptr;
    static inline void (*s_pfnSetPlayerId)(uint64_t id) = nullptr;
    static inline KPlayerBase* (*s_pfnTutorialPlayer)() = nullptr;
};
