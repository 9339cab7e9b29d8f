#pragma once
// KOrvanTutorialShortcutDlg: the shortcut bar of the offline lessons (the
// tutorial layout's form of KOrvanShortcutDlg, dialog 527). It shows the
// tutorial player's shortcut set, changes it at once (nothing goes to a
// server), uses only skills from it (handed to the skill window, 260) and
// keeps no settings: the page order is read from Interface.ini but its
// values are not used, nothing is written back, and the five page buttons
// are disabled.
//
// Children by position as the game bar's: the five page buttons, then six
// KOrvanTutorialShortcutPage bars.
//
// Main thread only.
#include <cstdint>

#include "skills/KOrvanShortcutDlg.h"

class CPlayerShortcut;

class KOrvanTutorialShortcutDlg : public KOrvanShortcutDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialShortcutDlg)
public:
    // The first skill of each race (character type >> 1) in lesson 9.
    static constexpr uint32_t kLesson9Skills[5] = {2048, 2053, 59392, 38912, 2136};
    static constexpr uint32_t kButtonTips[kButtonCount] = {14237, 14238, 14239, 14240, 14237};

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnShowAllPageCallBack() override;
    void OnShowOnePageCallBack() override;
    void OnShowAddPageCallBack() override;
    void OnShowDelPageCallBack() override;
    void OnPageUpCallBack() override;
    void OnPageDnCallBack() override;
    // Every shown bar redraws its page.
    virtual void RefreshShortcutPic();

    // The key labels of the first bar only.
    void RefreshShortcutStr();
    // Every link of the tutorial player goes.
    void ClearTutorialData();
    // Only the race's first skill, on page 0 icon 0.
    void UpdateTutorialData_Lesson9();

    // The tutorial player's shortcut set, or null.
    static CPlayerShortcut* TutorialShortcut();

private:
    void SetButton(int32_t button, int32_t state);
};
