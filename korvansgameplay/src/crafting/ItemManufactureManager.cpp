/*
 * Registers CItemManufactureManager as a singleton with the KSingleton macro.
 */
#include "crafting/ItemManufactureManager.h"

REGISTER_KSINGLETON(CItemManufactureManager);
