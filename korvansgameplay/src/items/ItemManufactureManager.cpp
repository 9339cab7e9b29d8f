/*
 * Registers the CItemManufactureManager singleton and defines nothing else of its own.
 */
#include "items/ItemManufactureManager.h"

REGISTER_KSINGLETON(CItemManufactureManager);
