#include "activity/RankManager.h"

REGISTER_KSINGLETON(CRankManager);
