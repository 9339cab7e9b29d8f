#include "activity/SignManager.h"

REGISTER_KSINGLETON(CSignManager);
