#include "team/KOrvanTeamInfo.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamInfo, KDialogBase, 0)

void KOrvanTeamInfo::class_PropertiesSetup() {}

void KOrvanTeamInfo::OnCancel() {
    ShowWindow(0x40, 0);  // releases the lock, which closes a locked window
    if (!IsHidden()) ShowWindow(1, 0);
}

void KOrvanTeamInfo::ClearTeamInfo() {
    m_vecMembers.clear();
    m_strTeamText.Empty();
}

void KOrvanTeamInfo::AddTeamInfo(const KBasicString& name, const KBasicString& career, int32_t level, int32_t leader) {
    m_vecMembers.push_back(SMemberRow{name, career, level, leader});
}
