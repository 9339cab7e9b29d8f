// The mini-games' answers to the areas below them (base/MiniGameHooks.h).
#include "base/MiniGameHooks.h"
#include "minigames/ActivityLittleGameManager.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"

namespace {
const bool g_bMiniGameHooksSet = (SMiniGameHooks::s_pfnPlayingMiniGame = &CActivityLittleGameManager::IsPlayingMiniGame, true);
const bool g_bMonsterBookHooksSet = (SMiniGameHooks::s_pfnMonsterBookRequest = &KOrvanMonsterCollectBookDlg::ButtonRequest,
                                     SMiniGameHooks::s_pfnRefreshMonsterTurnButtons =
                                         [](uint16_t turnValue) {
                                             if (KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook)
                                                 if (KOrvanMCollectBookMonsterInfo* panel = book->GetMonsterInfo())
                                                     panel->RefreshTurnMobBtnState(turnValue);
                                         },
                                     true);
}  // namespace
