// The mini-games' answers to the areas below them (base/MiniGameHooks.h).
#include "base/MiniGameHooks.h"
#include "minigames/ActivityLittleGameManager.h"

namespace {
const bool g_bMiniGameHooksSet = (SMiniGameHooks::s_pfnPlayingMiniGame = &CActivityLittleGameManager::IsPlayingMiniGame, true);
}  // namespace
