/*
 * Registers CSiegeManufactureManager as a singleton with the KSingleton macro.
 */
#include "crafting/SiegeManufactureManager.h"

REGISTER_KSINGLETON(CSiegeManufactureManager);
