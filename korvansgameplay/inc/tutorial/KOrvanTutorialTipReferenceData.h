#pragma once
// KOrvanTutorialTipReferenceData: the tip text the tutorial's shortcut bar
// hands out; skill tips of the lessons are built by
// GenerateTutorialSkillTipData, every other tip by the game's builders.
#include <cstdint>

#include "ui/KOrvanTipReferenceData.h"

struct SSkillAttr;

class KOrvanTutorialTipReferenceData : public KOrvanTipReferenceData {
public:
    // least form; its owner fills it: the game's skill tip of the record.
    void GenerateTutorialSkillTipData(const SSkillAttr* skill);
};
