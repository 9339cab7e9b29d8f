// The function bar's answers to the window manager below it
// (base/FunctionBarHooks.h), set when the program loads.
#include "base/FunctionBarHooks.h"
#include "hud/KOrvanFunctionDlg.h"
#include "ui/KWindowManager.h"

namespace {

void InstallFunctionBarHooks() {
    SFunctionBarHooks::s_pfnFunctionBar = []() -> KDialogBase* {
        return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanFunctionDlg>(KOrvanFunctionDlg::kKind)
                                        : nullptr;
    };
    // A dialog that is no function bar is left alone.
    SFunctionBarHooks::s_pfnRefreshTexts = [](KDialogBase* bar) {
        if (auto* functionBar = dynamic_cast<KOrvanFunctionDlg*>(bar)) functionBar->UpdateRenderString();
    };
    SFunctionBarHooks::s_pfnRefreshMissionTipPos = [](KDialogBase* bar) {
        if (auto* functionBar = dynamic_cast<KOrvanFunctionDlg*>(bar)) functionBar->RefreshMissionTipPos();
    };
    SFunctionBarHooks::s_pfnResetMissionTipPanel = [](KDialogBase* bar) {
        if (auto* functionBar = dynamic_cast<KOrvanFunctionDlg*>(bar)) functionBar->ResetMissionTipPanel();
    };
}

const bool g_bFunctionBarHooksSet = (InstallFunctionBarHooks(), true);

}  // namespace
