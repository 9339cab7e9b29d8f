/*
 * Registers CPoisonManufactureManager as a singleton with the KSingleton macro.
 */
#include "crafting/PoisonManufactureManager.h"

REGISTER_KSINGLETON(CPoisonManufactureManager);
