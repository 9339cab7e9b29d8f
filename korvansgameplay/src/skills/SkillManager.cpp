#include "skills/SkillManager.h"

REGISTER_KSINGLETON(CSkillManager)
