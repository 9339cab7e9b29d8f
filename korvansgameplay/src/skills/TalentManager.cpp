#include "skills/TalentManager.h"

REGISTER_KSINGLETON(CTalentManager)
