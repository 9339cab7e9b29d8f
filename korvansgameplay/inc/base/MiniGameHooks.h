#pragma once
// What the areas below the mini-games ask of them without including them:
// whether the main player is playing a mini-game now (a chat-room or team
// invitation is refused at once then), the zone and monster the monster
// book's button asks for, and the book panel's turn-into buttons after a
// turn state changes. The mini-games' source
// (minigames/MiniGameHooks_Set.cpp) sets the hook when the program loads;
// without it the answer is false, zone and monster 0, and nothing is
// refreshed.
//
// Main thread only.
#include <cstdint>

struct SMiniGameHooks {
    static bool PlayingMiniGame() { return s_pfnPlayingMiniGame && s_pfnPlayingMiniGame(); }
    static inline bool (*s_pfnPlayingMiniGame)() = nullptr;

    static void MonsterBookRequest(uint8_t& zone, uint8_t& monster) {
        zone = monster = 0;
        if (s_pfnMonsterBookRequest) s_pfnMonsterBookRequest(zone, monster);
    }
    static void RefreshMonsterTurnButtons(uint16_t turnValue) {
        if (s_pfnRefreshMonsterTurnButtons) s_pfnRefreshMonsterTurnButtons(turnValue);
    }
    static inline void (*s_pfnMonsterBookRequest)(uint8_t& zone, uint8_t& monster) = nullptr;
    // The end of a transformation state: the book panel forgets the monster
    // turned into and recomputes its turn-into buttons.
    static inline void (*s_pfnRefreshMonsterTurnButtons)(uint16_t turnValue) = nullptr;
    // The end of a monster-transformation state (state kind 25): the summon
    // window forgets its current monster (renewed book only).
    static void ClearSummonMonster() {
        if (s_pfnClearSummonMonster) s_pfnClearSummonMonster();
    }
    static inline void (*s_pfnClearSummonMonster)() = nullptr;

    // The monster book's title page after the boss titles changed (while the
    // book and the page are shown) and after the shown title changed (the
    // check of the title's row).
    static void RefreshBossTitlePage() {
        if (s_pfnRefreshBossTitlePage) s_pfnRefreshBossTitlePage();
    }
    static void RefreshBossTitleCheck(int32_t type, int32_t group) {
        if (s_pfnRefreshBossTitleCheck) s_pfnRefreshBossTitleCheck(type, group);
    }
    // The shown monster book's tabs after its function flag changed.
    static void RefreshShownBookFunctionFlag() {
        if (s_pfnRefreshShownBookFunctionFlag) s_pfnRefreshShownBookFunctionFlag();
    }
    static inline void (*s_pfnRefreshShownBookFunctionFlag)() = nullptr;
    static inline void (*s_pfnRefreshBossTitlePage)() = nullptr;
    static inline void (*s_pfnRefreshBossTitleCheck)(int32_t type, int32_t group) = nullptr;
};
