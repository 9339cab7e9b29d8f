/*
 * Registers the CPoisonManufactureManager singleton through the macro and does nothing else.
 */
#include "items/PoisonManufactureManager.h"

REGISTER_KSINGLETON(CPoisonManufactureManager);
