#include "missions/NPCClientQuestManager.h"

REGISTER_KSINGLETON(CNPCClientQuestManager);
