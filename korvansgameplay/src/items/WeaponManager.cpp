#include "items/WeaponManager.h"

REGISTER_KSINGLETON(CWeaponManager)
