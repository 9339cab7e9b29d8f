#include "mall/IBLuckyBarManager.h"

REGISTER_KSINGLETON(CIBLuckyBarManager);
