#pragma once
// The quest-log page and mission tree of the offline tutorial.
//
// KTutorialMissionTypePage: the detail of a selected mission shows the
// tutorial player's progress, not the main player's.
//
// KTutorialMissionListBox: folding (17) and selecting (18) as the game
// tree does, except that selecting never unfolds a folded catalog first;
// tracking (19) only redraws (no function-bar tips).
//
// Main thread only.
#include <cstdint>

#include "missions/KMissionListBox.h"
#include "missions/KMissionTypePage.h"

class KTutorialMissionTypePage : public KMissionTypePage {
    DECLARE_KRUNTIME_CLASS(KTutorialMissionTypePage)
public:
    void class_PropertiesSetup() override;
    using KMissionTypePage::UpdateMissionDetailByClick;
    // The selected mission's detail with a completion state.
    virtual void UpdateMissionDetailByClick(int32_t state);

protected:
    KPlayerBase* DetailPlayer() const override;
    // The practice missions' detail shows the rewards of kinds 16-23
    // (items, money, experience, deity-key chips and keys, margin); any
    // other kind gives the debug line.
    bool ShowsRewardKind(uint8_t kind) const override { return kind >= 16 && kind <= 23; }
};

class KTutorialMissionListBox : public KMissionListBox {
    DECLARE_KRUNTIME_CLASS(KTutorialMissionListBox)
public:
    void class_PropertiesSetup() override;
    void ClickTree(int32_t code, int32_t catalogIndex, uint32_t missionId) override;
};
