#include "team/KOrvanBattleGroundScoreDlg.h"

#include "base/FunctionBarHooks.h"
#include "core/KException.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBattleGroundScoreDlg, KDialogBase, 0)

void KOrvanBattleGroundScoreDlg::class_PropertiesSetup() {}

void KOrvanBattleGroundScoreDlg::TickWindow(double passed) {
    K_GUARD_BEGIN
    m_dPassedTime = passed;
    SFunctionBarHooks::SetRemainTimeByPassedTime(passed);
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::TickWindow")
}

KOrvanBattleGroundScoreDlg* KOrvanBattleGroundScoreDlg::Find() {
    if (!KWindowManager::Exists()) return nullptr;
    return dynamic_cast<KOrvanBattleGroundScoreDlg*>(KWindowManager::Instance()->GetDialog(kKind));
}
