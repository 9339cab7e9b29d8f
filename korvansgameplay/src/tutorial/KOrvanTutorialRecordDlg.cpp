/*
 * Turns the mission record dialog into a lesson window: the base class builds it, then four
 * buttons lose their click handlers. Missions enter through InsertMission, which adds a line to
 * the page that GetUpdatePage picks, and UpdateMissionComplete later looks that line up, so
 * inserting has to come first. The lesson 4 setup does both for the missions in kLessonMissions,
 * taking the state from the tutorial player. Clicks on the mission list come back through
 * OnCommand and refresh the detail view and the buttons.
 */
#include "tutorial/KOrvanTutorialRecordDlg.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "missions/KMissionDetail.h"
#include "missions/KMissionListBox.h"
#include "base/KPlayerFace.h"
#include "pawn/MissionRequire.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialForms.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialRecordDlg, KOrvanRecordDlg, 0)

namespace tutorial_record {

void DebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

bool NewMissionTips() { return CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMISSIONTIP); }

}  // namespace tutorial_record

void KOrvanTutorialRecordDlg::class_PropertiesSetup() {}

void KOrvanTutorialRecordDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanRecordDlg::InitWindow();
    for (KWindowBase* button : {static_cast<KWindowBase*>(m_pDropBtn), static_cast<KWindowBase*>(m_pAcceptBtn),
                                static_cast<KWindowBase*>(m_pGiveupBtn), static_cast<KWindowBase*>(m_pSwitchBtn[3])}) {
        if (!button) continue;
        // Has to follow the base InitWindow, so that a handler set there does not survive. The
        // buttons stay visible but a click runs nothing.
        button->m_pfnClickHandler = nullptr;
        button->ShowWindow(1, 0);
    }
    K_GUARD_END(u"KOrvanTutorialRecordDlg::InitWindow")
}

void KOrvanTutorialRecordDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (TutorialForms::DrawPictureOnly(*this, origin, m_nPictureMode)) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanTutorialRecordDlg::RenderWindow")
}

int KOrvanTutorialRecordDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) {
        m_PageManager.HideAllPage();
        if (CTipManager::Exists()) CTipManager::Instance()->ClearPendingTip2();
        return result;
    }
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    if (m_pMissionTypePage[0]) m_PageManager.ShowPage(m_pMissionTypePage[0]->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    if (!GetSelectPage()) {
        tutorial_record::DebugLine(u"DEBUG: KOrvanRecordDlg::OnShowWindow() GetSelectPage");
        return result;
    }
    if (m_pShowTipCheck && !tutorial_record::NewMissionTips()) m_pShowTipCheck->ForceButtonState(2);
    return result;
    K_GUARD_END(u"KOrvanTutorialRecordDlg::OnShowWindow")
}

int KOrvanTutorialRecordDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFFu) != KMissionListBox::kCmdToPage) return 0;
    if (!GetSelectPage()) return 1;
    if ((uint32_t(param) & 0xFFFFu) == KMissionListBox::kCmdLine) {
        UpdateMissionDetailByClick(int32_t(command >> 16), 0);
        RefreshBtnState();
    }
    if (m_pShowTipCheck && !tutorial_record::NewMissionTips()) m_pShowTipCheck->ForceButtonState(0);
    return 1;
    K_GUARD_END(u"KOrvanTutorialRecordDlg::OnCommand")
}

void KOrvanTutorialRecordDlg::InsertMission(uint32_t missionId, int32_t state, int32_t newlyAccepted, int32_t) {
    K_GUARD_BEGIN
    if (KMissionTypePage* page = GetUpdatePage(missionId)) page->InsertMission(missionId, state, newlyAccepted);
    K_GUARD_END(u"KOrvanTutorialRecordDlg::InsertMission")
}

void KOrvanTutorialRecordDlg::UpdateMissionComplete(uint32_t missionId, int32_t state) {
    K_GUARD_BEGIN
    KMissionTypePage* page = GetUpdatePage(missionId);
    if (!page || !page->m_pMissionListBox) return;
    SMISSIONLISTBOXINFO* line = nullptr;
    // A mission that was not inserted before has no line, and the call ends without touching the
    // buttons.
    if (page->m_pMissionListBox->QueryMissionCatalog(missionId, line) < 0 || !line) return;
    line->UpdateMissionComplete(state);
    if (line == page->GetSelectedMission()) {
        KMissionDetail* detail = page->m_pMissionDetail;
        // Saved before the detail is rebuilt, then turned into rows and capped to the new range:
        // an offset of 5 rows with a new range of 3 scrolls to 3.
        const int32_t offset = detail ? detail->m_nScrollOffset : 0;
        KOrvanRecordDlg::UpdateMissionDetailByClick(state, missionId);
        if (detail) detail->OnScrollBarNotify(std::min(offset / KMissionDetail::kScrollRow, detail->GetScrollRange()));
    }
    RefreshBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialRecordDlg::UpdateMissionComplete")
}

void KOrvanTutorialRecordDlg::UpdateTutorialData_Lesson4() {
    K_GUARD_BEGIN
    const KPlayerFace player(CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr);
    if (!player) return;
    for (uint32_t mission : kLessonMissions) {
        // Creates the line with state 0 first, since UpdateMissionComplete drops a mission it
        // cannot find; the real state follows from the player's quest data.
        InsertMission(mission, 0, 0, 0);
        SMissionRequireState require;
        player.QueryMissionCompleteByQuest(uint16_t(mission), nullptr, require);
        UpdateMissionComplete(mission, require.nOverallState);
    }
    K_GUARD_END(u"KOrvanTutorialRecordDlg::UpdateTutorialData_Lesson4")
}
