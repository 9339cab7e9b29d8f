#include "pvp/FootholdWarManager.h"

REGISTER_KSINGLETON(CFootholdWarManager);
