#include "items/DefenseManager.h"

REGISTER_KSINGLETON(CDefenseManager)
