#pragma once
// KOrvanTutorialTipReferenceData: the tooltip builder of the tutorial's
// skill windows (the tutorial skill tree, the tutorial shortcut page). It
// writes the game builder's skill and talent lines, but every player value
// (hit points, mana, cool-down, cast time, reach, backpack, running
// cool-downs) is the tutorial player's (CTutorialManager::GetPlayer), the
// required item classes, the marriage cost and the "Texture=[" debug lines
// are left out, and a skill inside a talent tip is written by the tutorial
// skill builder. Without a tutorial player a skill tip holds its name and
// level lines only; a talent tip is complete.
//
// Main thread only.
#include <cstdint>

#include "ui/KOrvanTipReferenceData.h"

struct SSkillAttr;
struct STalentData;
class KPlayerBase;

class KOrvanTutorialTipReferenceData : public KOrvanTipReferenceData {
public:
    // Embedded = 1 inside a talent tip (no title lines, nothing red);
    // grey = 1 writes the lines in grey (the next level's skill).
    void GenerateTutorialSkillTipData(const SSkillAttr* skill, int32_t embedded, int32_t grey);
    // The shortcut page's form: a fresh tip of the skill, (skill, 0, 0).
    void GenerateTutorialSkillTipData(const SSkillAttr* skill) {
        ClearTipData();
        GenerateTutorialSkillTipData(skill, 0, 0);
    }
    void GenerateTutorialTalentTipData(const STalentData* talent, const STalentTipArgument& arg, int32_t showNext);

    // The pawn the tips read: the tutorial manager's player, or null.
    static KPlayerBase* TutorialPawn();
};
