#include "items/RentManager.h"

REGISTER_KSINGLETON(CRentManager)
