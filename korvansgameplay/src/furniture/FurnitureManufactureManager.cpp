#include "furniture/FurnitureManufactureManager.h"

REGISTER_KSINGLETON(CFurnitureManufactureManager);
