// The mini-games' answers to the areas below them (base/MiniGameHooks.h).
#include "base/MiniGameHooks.h"
#include "ui/KWindowManager.h"
#include "minigames/ActivityLittleGameManager.h"
#include "minigames/KOrvanMCollectBookEntitlePage.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "minigames/KOrvanSummonMonsterDlg.h"
#include "base/SysFunctionManager.h"

namespace {
// The comma expression stores the hook while this constant is initialised; the bool exists only to
// make that assignment run at start-up.
const bool g_bMiniGameHooksSet = (SMiniGameHooks::s_pfnPlayingMiniGame = &CActivityLittleGameManager::IsPlayingMiniGame, true);
const bool g_bMonsterBookHooksSet = (SMiniGameHooks::s_pfnMonsterBookRequest = &KOrvanMonsterCollectBookDlg::ButtonRequest,
                                     SMiniGameHooks::s_pfnRefreshMonsterTurnButtons =
                                         [](uint16_t turnValue) {
                                             // The book is looked up at call time, as the lambda
                                             // captures nothing, so a turn value arriving with no
                                             // book or no monster panel is dropped.
                                             if (KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook)
                                                 if (KOrvanMCollectBookMonsterInfo* panel = book->GetMonsterInfo()) {
                                                     // The turn is ended before the buttons are
                                                     // refreshed, so RefreshTurnMobBtnState works on the
                                                     // panel as EndTurn leaves it.
                                                     panel->EndTurn();
                                                     panel->RefreshTurnMobBtnState(turnValue);
                                                 }
                                         },
                                     SMiniGameHooks::s_pfnClearSummonMonster =
                                         [] {
                                             // With this function switched off the summon window
                                             // isn't even searched for.
                                             if (!CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMOBCOLLECT)) return;
                                             if (KOrvanSummonMonsterDlg* summon = KOrvanSummonMonsterDlg::Find())
                                                 summon->ClearSummonMonster();
                                         },
                                     true);
const bool g_bBossTitleHooksSet =
    (SMiniGameHooks::s_pfnRefreshBossTitlePage = &KOrvanMonsterCollectBookDlg::RefreshEntitlePage,
     SMiniGameHooks::s_pfnRefreshBossTitleCheck =
         [](int32_t type, int32_t group) {
             // Only the shown book's shown title page.
             KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
             // A hidden book, or one showing another page, is left alone; the page pointer is
             // still tested on its own because the flag doesn't prove that the page exists.
             if (!book || book->IsHidden() || !book->m_bEntitlePageShown) return;
             if (KOrvanMCollectBookEntitlePage* page = book->m_pEntitlePage) page->UpdateCheckBox(type, group, nullptr);
         },
     SMiniGameHooks::s_pfnRefreshShownBookFunctionFlag =
         [] {
             // This hook finds the book through the window manager instead of s_pBook. Exists() is
             // asked first, so Instance() is not called when there is no manager, and the flags
             // are then simply not refreshed.
             auto* book = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanMonsterCollectBookDlg>(
                                                         KOrvanMonsterCollectBookDlg::kDialogKind)
                                                   : nullptr;
             if (book && !book->IsHidden()) book->UpdateFunFlagUI();
         },
     true);
}  // namespace
