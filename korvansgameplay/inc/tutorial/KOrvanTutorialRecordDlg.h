#pragma once
// KOrvanTutorialRecordDlg: the quest log of the offline tutorial (dialog
// 1030, the game quest log's). The fourth lesson puts the three practice
// missions into it (UpdateTutorialData_Lesson4); their completion follows
// the tutorial player's mission state. The player can fold catalogs and
// select a mission, whose detail shows the tutorial player's progress.
// Nothing goes to a server: no random missions, no tracking, no giving up;
// no first-use tip and no debug overlay.
//
// KTutorialMissionTypePage and KTutorialMissionListBox are its page and
// mission tree (KTutorialMissionPages.h).
//
// Main thread only.
#include <cstdint>

#include "missions/KOrvanRecordDlg.h"

class KOrvanTutorialRecordDlg : public KOrvanRecordDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialRecordDlg)
public:
    static constexpr uint32_t kLessonMissions[3] = {10001, 10002, 10003};

    void class_PropertiesSetup() override;
    // The game quest log's set-up; then the give-up, accept, hand-in and
    // random-page buttons are hidden and do nothing (they would ask the
    // server).
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    // Only the tree's selection notice (16): a selected mission's detail.
    int OnCommand(uint32_t command, intptr_t param) override;
    // The mission on its page; the function bar's tracked tips are left
    // alone.
    void InsertMission(uint32_t missionId, int32_t state, int32_t newlyAccepted, int32_t toTop) override;
    using KOrvanRecordDlg::UpdateMissionComplete;
    // The row's completion; a selected row's detail is rebuilt, its scroll
    // position kept.
    virtual void UpdateMissionComplete(uint32_t missionId, int32_t state);
    // Without a tutorial player nothing; else the three practice missions
    // in order, each with the tutorial player's completion.
    void UpdateTutorialData_Lesson4();

    // Non-zero: only the window's own picture is drawn.
    int32_t m_nPictureMode = 0;
};
