#include "trade/NpcTradeManager.h"

REGISTER_KSINGLETON(CNpcTradeManager);
