// The function bar's answers to the window manager and the quest log below
// it (base/FunctionBarHooks.h), set when the program loads.
#include <vector>

#include "base/FunctionBarHooks.h"
#include "hud/KBattleGroundStatus.h"
#include "hud/KOrvanFunctionDlg.h"
#include "ui/KWindowManager.h"

namespace {

// dynamic_cast gives null for a null dialog as well as for a dialog of another class, so the hooks
// below test one result and cover both cases.
KOrvanFunctionDlg* AsBar(KDialogBase* bar) { return dynamic_cast<KOrvanFunctionDlg*>(bar); }

// Only s_pfnFunctionBar looks the bar up. The other hooks work on the dialog the caller passes in
// and keep no pointer to it, so a bar that was closed and made again needs no new installation.
void InstallFunctionBarHooks() {
    SFunctionBarHooks::s_pfnFunctionBar = []() -> KDialogBase* {
        // The lookup is made anew on each call. It gives null before the window manager exists and
        // while it finds no dialog of this kind, and the caller has to be ready for that.
        return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanFunctionDlg>(KOrvanFunctionDlg::kKind)
                                        : nullptr;
    };
    // A dialog that is no function bar is left alone.
    SFunctionBarHooks::s_pfnRefreshTexts = [](KDialogBase* bar) {
        if (auto* functionBar = AsBar(bar)) functionBar->UpdateRenderString();
    };
    SFunctionBarHooks::s_pfnSetBRXMoney = [](KDialogBase* bar, int32_t amount) {
        if (auto* functionBar = AsBar(bar)) functionBar->SetBRXMoney(amount);
    };
    SFunctionBarHooks::s_pfnRefreshMissionTipPos = [](KDialogBase* bar) {
        if (auto* functionBar = AsBar(bar)) functionBar->RefreshMissionTipPos();
    };
    SFunctionBarHooks::s_pfnResetMissionTipPanel = [](KDialogBase* bar) {
        if (auto* functionBar = AsBar(bar)) functionBar->ResetMissionTipPanel();
    };
    SFunctionBarHooks::s_pfnSetMissionTipData = [](KDialogBase* bar, int32_t id, const KBasicString& name, int32_t save,
                                                   int32_t front) {
        if (auto* functionBar = AsBar(bar)) functionBar->SetMissionTipData(id, name, save, front);
    };
    SFunctionBarHooks::s_pfnDelMissionTipData = [](KDialogBase* bar, int32_t id, int32_t save) {
        if (auto* functionBar = AsBar(bar)) functionBar->DelMissionTipData(id, save);
    };
    SFunctionBarHooks::s_pfnAddMissionTipRequire = [](KDialogBase* bar, int32_t id, const SMissionRequireEntry& entry) {
        if (auto* functionBar = AsBar(bar)) functionBar->AddMissionTipRequire(id, entry);
    };
    SFunctionBarHooks::s_pfnIsMissionTip = [](KDialogBase* bar, int32_t id) {
        auto* functionBar = AsBar(bar);
        return functionBar && functionBar->IsMissionTip(id) != 0;
    };
    // Returns 0 for a dialog that is no function bar, the same answer the bar gives when it
    // refuses the order.
    SFunctionBarHooks::s_pfnUpdateOpenedTipQuestID = [](KDialogBase* bar, const std::vector<int32_t>& ids) -> int32_t {
        auto* functionBar = AsBar(bar);
        if (!functionBar) return 0;
        KVector<int32_t> order;
        // The ids are copied in their order, because an id's place in the list is the place its
        // tip is moved to.
        for (int32_t id : ids) order.PushBack(id);
        return functionBar->UpdateOpenedTipQuestID(order);
    };
    SFunctionBarHooks::s_pfnUpdateHidePlayerForMap = [](KDialogBase* bar, const SMapData* map) {
        if (auto* functionBar = AsBar(bar)) functionBar->UpdateSysShortcutBtn_HidePlayer(map);
    };
    // The times go straight to the status panel. While the bar has none they are dropped and not
    // kept for a panel made later.
    SFunctionBarHooks::s_pfnSetBattleTime = [](KDialogBase* bar, uint32_t total, uint32_t remaining) {
        auto* functionBar = AsBar(bar);
        if (functionBar && functionBar->m_pBattleGroundStatus)
            functionBar->m_pBattleGroundStatus->SetTotalTime(total, remaining);
    };
    SFunctionBarHooks::s_pfnSetRemainTimeByPassedTime = [](KDialogBase* bar, double passed) {
        auto* functionBar = AsBar(bar);
        if (functionBar && functionBar->m_pBattleGroundStatus)
            functionBar->m_pBattleGroundStatus->SetRemainTimeByPassedTime(passed);
    };
    SFunctionBarHooks::s_pfnShowBattleGroundStatus = [](KDialogBase* bar, int32_t show) {
        if (auto* functionBar = AsBar(bar)) functionBar->ShowBattleGroundStatus(show);
    };
    SFunctionBarHooks::s_pfnIsBattleGroundStatusShown = [](KDialogBase* bar) {
        auto* functionBar = AsBar(bar);
        return functionBar && functionBar->IsBattleGroundStatusShown() != 0;
    };
    SFunctionBarHooks::s_pfnEnableSendAllMissionTipTimer = [](KDialogBase* bar) {
        if (auto* functionBar = AsBar(bar)) functionBar->EnableSendAllMissionTipTimer();
    };
    // 0.0 answers for a missing bar and for a missing status panel alike, so a caller cannot tell
    // these from a total time that really is zero.
    SFunctionBarHooks::s_pfnBattleGroundTotalTime = [](KDialogBase* bar) {
        auto* functionBar = AsBar(bar);
        return functionBar && functionBar->m_pBattleGroundStatus ? double(functionBar->m_pBattleGroundStatus->m_fTotalTime)
                                                                 : 0.0;
    };
}

// The comma expression runs the installer while this file's globals are initialised; the bool is
// only there to carry it. C++ fixes no order between the globals of different source files, so an
// initialiser elsewhere must not count on the hooks being set already.
const bool g_bFunctionBarHooksSet = (InstallFunctionBarHooks(), true);

}  // namespace
