// The state windows' answers to the areas below them
// (base/StateWindowHooks.h), set when the program loads.
#include "base/StateWindowHooks.h"
#include "hud/KOrvanStateDlg.h"
#include "hud/KOrvanTargetBloodDlg.h"
#include "ui/KWindowManager.h"

namespace {

// The window is looked up again on every call, so no hook keeps a pointer that could outlive the
// dialog. The result is null when there is no window manager or FindDialog yields nothing, and the
// callers then do nothing.
KOrvanStateDlg* OpenStateWindow() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanStateDlg>(KOrvanStateDlg::kKind)
                                    : nullptr;
}

// The lambdas capture nothing and only assign here; no window or manager is touched until a hook
// is called.
void InstallStateWindowHooks() {
    SStateWindowHooks::s_pfnStateWindow = []() -> KDialogBase* { return OpenStateWindow(); };
    // The first argument is fixed at 3 here, so callers choose only the duration and the colour,
    // which FlashColourFromRgba converts before it reaches SetFlashParam.
    SStateWindowHooks::s_pfnFlashPortrait = [](float seconds, uint32_t colour) {
        if (KOrvanStateDlg* state = OpenStateWindow())
            state->SetFlashParam(3, seconds, KOrvanStateDlg::FlashColourFromRgba(colour));
    };
    SStateWindowHooks::s_pfnPlayPortraitRhythm = []() {
        if (KOrvanStateDlg* state = OpenStateWindow()) state->SetRhythmTexturePlay(1);
    };
    // A dialog of the kind that is no state window is left alone, unlogged.
    SStateWindowHooks::s_pfnSetPlayerDead = [](int32_t dead) {
        // dynamic_cast on a null dialog gives null, so the one test below covers a missing
        // manager, a missing dialog and a dialog of another class.
        KDialogBase* dialog = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(KOrvanStateDlg::kKind)
                                                       : nullptr;
        if (auto* state = dynamic_cast<KOrvanStateDlg*>(dialog)) state->m_bPlayerDead = dead;
    };
    SStateWindowHooks::s_pfnSetNewMailTip = [](int32_t on) {
        if (KOrvanStateDlg* state = OpenStateWindow()) state->SetNewMailTip(on);
    };
    SStateWindowHooks::s_pfnSetNewChatRoomTip = [](int32_t on) {
        if (KOrvanStateDlg* state = OpenStateWindow()) state->m_bNewChatRoomTip = on;
    };
    SStateWindowHooks::s_pfnClearCountDowns = []() {
        if (KOrvanStateDlg* state = OpenStateWindow()) state->DelCountDown(-1);
    };
    SStateWindowHooks::s_pfnAddCountDown = [](float total, float remaining, const KBasicString* title) {
        if (KOrvanStateDlg* state = OpenStateWindow()) state->AddCountDown(total, remaining, title);
    };
    SStateWindowHooks::s_pfnRefreshTexts = []() {
        if (KOrvanStateDlg* state = OpenStateWindow()) state->UpdateRenderString();
    };
    SStateWindowHooks::s_pfnUpdateSpecState = [](KPawnBase* pawn) {
        if (KOrvanStateDlg* state = OpenStateWindow()) state->UpdateSpecState(pawn);
    };
    // This hook serves the target window instead of the state window, so it makes its own manager
    // check. A found window refills and rearranges its icons from the pawn.
    SStateWindowHooks::s_pfnUpdateTargetSpecState = [](KPawnBase* pawn) {
        if (!KWindowManager::Exists()) return;
        if (auto* target = KWindowManager::Instance()->FindDialog<KOrvanTargetBloodDlg>(KOrvanTargetBloodDlg::kKind))
            target->UpdateSpecState(pawn);
    };
    SStateWindowHooks::s_pfnChangePickupType = [](uint8_t type) {
        if (KOrvanStateDlg* state = OpenStateWindow()) state->ChangePickupType(type);
    };
    SStateWindowHooks::s_pfnChangeAllocateType = [](uint8_t type) {
        if (KOrvanStateDlg* state = OpenStateWindow()) state->ChangeAllocateType(type);
    };
    // Bound directly instead of through a lambda, so no OpenStateWindow check runs before this
    // callback.
    SStateWindowHooks::s_pfnTransformRaidAnswer = &KOrvanStateDlg::OnTransformRAIDCallBack;
    SStateWindowHooks::s_pfnSpawnMobCollectEffect = []() {
        if (KOrvanStateDlg* state = OpenStateWindow()) state->SpawnMobCollectEffect();
    };
    SStateWindowHooks::s_pfnSpawnDeityKeyEffect = []() {
        if (KOrvanStateDlg* state = OpenStateWindow()) state->SpawnDeityKeyEffect();
    };
}

// The comma operator runs the installer for its effect and then yields true. Initialising this
// constant is what triggers the call during static initialisation; without it the hooks would not
// be set here.
const bool g_bStateWindowHooksSet = (InstallStateWindowHooks(), true);

}  // namespace
