#include "activity/CheckPassTimeManager.h"

REGISTER_KSINGLETON(CCheckPassTimeManager);
