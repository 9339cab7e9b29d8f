#include "skills/KSkillEmitterBase.h"

IMPLEMENT_KRUNTIME_CLASS(KSkillEmitterBase, KActor, 0)

void KSkillEmitterBase::class_PropertiesSetup() {}
