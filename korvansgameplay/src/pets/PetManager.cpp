#include "pets/PetManager.h"

// The pet tables live in the header; spawning a pet, which needs the pawns
// and the running level, is PetManager_Spawn.cpp's.
REGISTER_KSINGLETON(CPetManager);
