/*
 * Its one statement registers CSiegeManufactureManager through the singleton macro.
 */
#include "items/SiegeManufactureManager.h"

REGISTER_KSINGLETON(CSiegeManufactureManager);
