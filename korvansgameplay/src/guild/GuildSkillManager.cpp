#include "guild/GuildSkillManager.h"

REGISTER_KSINGLETON(CGuildSkillManager);
