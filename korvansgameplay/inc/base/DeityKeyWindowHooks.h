#pragma once
// What the areas below the deity windows ask of the compose (264), feed
// (266) and repair (265) windows without including them: the NPC
// functions' mode, the backpack's double click and the player's result
// handlers. The windows' sources set the hooks when the program loads;
// nothing happens without them (and the backpack's offer is refused).
#include <cstdint>

struct SDeityKeyWindowHooks {
    // The compose window's mode (1 compose, 0 decompose), before it is shown.
    static void SetCompose(int32_t compose) {
        if (s_pfnSetCompose) s_pfnSetCompose(compose);
    }
    static inline void (*s_pfnSetCompose)(int32_t compose) = nullptr;
    // A shown compose window plays a result (kind 0, 1 or 4).
    static void PlayFunctionResult(int32_t kind) {
        if (s_pfnPlayFunctionResult) s_pfnPlayFunctionResult(kind);
    }
    static inline void (*s_pfnPlayFunctionResult)(int32_t kind) = nullptr;
    // A shown feed window takes a backpack item (1) or refuses it (0).
    static int32_t FeedOnDropped(uint32_t itemId, uint8_t backpackIndex) {
        return s_pfnFeedOnDropped ? s_pfnFeedOnDropped(itemId, backpackIndex) : 0;
    }
    static inline int32_t (*s_pfnFeedOnDropped)(uint32_t itemId, uint8_t backpackIndex) = nullptr;
    // A shown feed window: the feed result line, then its refresh.
    static void FeedSucceeded() {
        if (s_pfnFeedSucceeded) s_pfnFeedSucceeded();
    }
    static inline void (*s_pfnFeedSucceeded)() = nullptr;
    // A shown repair window: the effect on result 1, then its refresh.
    static void RepairAnswered(int32_t result) {
        if (s_pfnRepairAnswered) s_pfnRepairAnswered(result);
    }
    static inline void (*s_pfnRepairAnswered)(int32_t result) = nullptr;
};
