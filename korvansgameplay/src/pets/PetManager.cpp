#include "pets/PetManager.h"

REGISTER_KSINGLETON(CPetManager)
