// The game window manager's refreshes of the main player's windows
// (base/PlayerWindowHooks.h), set when the program loads: the doll in the
// character, gender, dress-up and hair windows, the character window's
// pages, the backpack, and the state icons of the main player and his
// target. Each window only when it exists.
#include "base/EquipWindowHooks.h"
#include "base/FunctionBarHooks.h"
#include "base/ItemSelectHooks.h"
#include "base/KPlayerFace.h"
#include "base/PlayerWindowHooks.h"
#include "base/StateWindowHooks.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/KOrvanDressUpDlg.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "npc/KOrvanAppearanceDlgs.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerController.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

void UpdatePlayerDoll(KPlayerBase* player) {
    if (!player || player != KPlayerFace::MainPlayer()) return;
    KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
    KRolePage* page = character ? character->GetRolePage() : nullptr;
    if (page) page->UpdatePlayerDoll(0);  // shown or not: the next showing has the look
    if (KOrvanSexTransformDlg* gender = KOrvanSexTransformDlg::Find()) gender->UpdatePlayerDoll();
    // The fitting room puts its tried pieces on its doll again; a tried
    // mount stays (only a change of the player's look, CModifyManager's
    // look refresh, dismounts and reloads it).
    if (auto* room = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanDressUpDlg>(KOrvanDressUpDlg::kKind)
                                              : nullptr)
        room->UpdatePlayerDoll();
    if (KOrvanCoiffureDlg* hair = KOrvanCoiffureDlg::Find()) hair->UpdatePlayerDoll();
}

void UpdateCharState(KPlayerBase* player, int32_t mode) {
    if (!player || player != KPlayerFace::MainPlayer()) return;
    if (KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find()) character->RefreshShownPage(mode);
    SStateWindowHooks::RefreshTexts();
    // The backpack's money and item count, shown or not.
    if (auto* backpack = KWindowManager::Exists()
                             ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind)
                             : nullptr)
        backpack->UpdateRenderString();
    SFunctionBarHooks::RefreshTexts(KOrvansWindowManager::s_pFunctionDlg);
    SFunctionBarHooks::RefreshMissionTipPos(KOrvansWindowManager::s_pFunctionDlg);
}

void UpdateEquipment(KPlayerBase* player) {
    if (!player || player != KPlayerFace::MainPlayer()) return;
    KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
    if (KRolePage* page = character ? character->GetRolePage() : nullptr) {
        page->UpdateActiveEquipment();
        page->UpdateTurnEquipBarBtn();
    }
    SEquipWindowHooks::RefreshEquipWindows(true);
}

void UpdateBackpack(KPlayerBase* player) {
    if (!player || player != KPlayerFace::MainPlayer()) return;
    auto* backpack = KWindowManager::Exists()
                         ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind)
                         : nullptr;
    if (backpack && !backpack->IsHidden()) {
        backpack->UpdateBackPackBtn();
        backpack->RefreshSortBtn();
        backpack->UpdateRenderString();
        backpack->RefreshSwitchPage(backpack->GetCurrentPage());
        backpack->RefreshDockPage();
    }
    SFunctionBarHooks::RefreshTexts(KOrvansWindowManager::s_pFunctionDlg);
}

void RefreshBackpackSortBtn(KPlayerBase* player) {
    if (!player || player != KPlayerFace::MainPlayer()) return;
    if (auto* backpack = KWindowManager::Exists()
                             ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind)
                             : nullptr)
        backpack->RefreshSortBtn();
}

void UpdateSkillState(KPawnBase* pawn) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!pawn || !main || !KWindowManager::Exists()) return;
    if (KPlayerFace::IsMainPlayer(pawn)) SStateWindowHooks::UpdateSpecState(pawn);
    if (pawn == main.GetTargetPawn()) SStateWindowHooks::UpdateTargetSpecState(pawn);
}

const bool g_bPlayerWindowHooksSet =
    (SPlayerWindowHooks::s_pfnUpdatePlayerDoll = &UpdatePlayerDoll, SPlayerWindowHooks::s_pfnUpdateCharState = &UpdateCharState,
     SPlayerWindowHooks::s_pfnUpdateEquipment = &UpdateEquipment, SPlayerWindowHooks::s_pfnUpdateBackpack = &UpdateBackpack,
     SPlayerWindowHooks::s_pfnUpdateSkillState = &UpdateSkillState,
     SPlayerWindowHooks::s_pfnRefreshBackpackSortBtn = &RefreshBackpackSortBtn,
     SItemSelectHooks::s_pfnSkipCursorUpdate =
         [](int32_t on) {
             if (KMainPlayerController* controller = KPlayerFace::MainPlayer().GetMainController())
                 controller->SetSkipCursorUpdate(on);
         },
     true);

}  // namespace
