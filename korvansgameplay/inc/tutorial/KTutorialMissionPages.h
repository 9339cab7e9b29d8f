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
    // The objective is the quest's text alone and the kill lines are
    // composed texts, whatever ENABLEMISSIONAUTOFINDPATH says.
    bool LinksMissionPlaces() const override { return false; }
    // The practice missions' requirements: items (kind 1), kills (0), map
    // kills (30) and the money group's kinds 2, 4 and 5; no team or
    // battleground line.
    bool ShowsRequireEntry(int32_t group, int32_t kind) const override {
        switch (group) {
            case 0: return kind == 1;
            case 1: return kind == 0;
            case 6: return kind == 30;
            case 2: return kind == 2 || kind == 4 || kind == 5;
            default: return false;
        }
    }
};

class KTutorialMissionListBox : public KMissionListBox {
    DECLARE_KRUNTIME_CLASS(KTutorialMissionListBox)
public:
    void class_PropertiesSetup() override;
    void ClickTree(int32_t code, int32_t catalogIndex, uint32_t missionId) override;
};
