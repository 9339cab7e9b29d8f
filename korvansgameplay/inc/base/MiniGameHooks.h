#pragma once
// What the areas below the mini-games ask of them without including them:
// whether the main player is playing a mini-game now (a chat-room
// invitation is refused at once then). The mini-games' source
// (minigames/MiniGameHooks_Set.cpp) sets the hook when the program loads;
// without it the answer is false.
//
// Main thread only.

struct SMiniGameHooks {
    static bool PlayingMiniGame() { return s_pfnPlayingMiniGame && s_pfnPlayingMiniGame(); }
    static inline bool (*s_pfnPlayingMiniGame)() = nullptr;
};
