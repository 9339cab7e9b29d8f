#include "tutorial/KOrvanTutorialTipReferenceData.h"

// least form; its owner fills it
void KOrvanTutorialTipReferenceData::GenerateTutorialSkillTipData(const SSkillAttr* skill) {
    if (skill) GenerateSkillTipData(skill, 0, 0);
}
