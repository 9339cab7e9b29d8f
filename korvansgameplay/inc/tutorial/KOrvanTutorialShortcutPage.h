#pragma once
// KOrvanTutorialShortcutPage: one bar of the tutorial shortcut bar
// (KOrvanTutorialShortcutDlg). It shows a page of the tutorial player's
// links; a drop adds or swaps a link at once and is reported to the
// tutorial manager, a link dragged off into empty space goes, a click or
// function key uses a skill through the skill window (260); at step 10 of
// a lesson the keys use the lesson's backpack item. Lesson 6 links every
// drop on icon 0 of page 0 and keeps links on the bar; lesson 9 keeps a
// link dropped off the bar.
//
// Main thread only.
#include <cstdint>

#include "skills/KOrvanShortcutPage.h"
#include "tutorial/KOrvanTutorialTipReferenceData.h"

class KPlayerBase;

class KOrvanTutorialShortcutPage : public KOrvanShortcutPage {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialShortcutPage)
public:
    static constexpr int32_t kLesson6 = 4, kLesson9 = 7;
    static constexpr uint8_t kEventKey = 128;
    static constexpr uint32_t kUseSelfClick = 0x70001;

    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnPageUpCallBack() override {}
    void OnPageDnCallBack() override {}
    int OnFnCallBackCommon(uint8_t keyState, int32_t slot) override;
    void RefreshShortcutPic() override;
    int32_t RefreshShortcutTipData(int32_t page, int32_t slot) override;

    // True when the icon links nothing (icons outside 0-9 count as empty).
    bool IfShortcutPageIconIsEmpty(int32_t icon) const;

    KOrvanTutorialTipReferenceData m_TutorialTip;

private:
    // The tip of one link by its drag type, without the debug line.
    int32_t BuildTutorialTip(KPlayerBase* player, const SDragData& link);
};
