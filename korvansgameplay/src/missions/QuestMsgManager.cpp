#include "missions/QuestMsgManager.h"

REGISTER_KSINGLETON(CQuestMsgManager);
