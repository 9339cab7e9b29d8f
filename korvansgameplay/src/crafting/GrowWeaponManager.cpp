/*
 * Registers CGrowWeaponManager as a singleton with the KSingleton macro.
 */
#include "crafting/GrowWeaponManager.h"

REGISTER_KSINGLETON(CGrowWeaponManager);
