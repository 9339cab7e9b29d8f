/*
 * Registers KGhostManager as a singleton through the project's registration macro.
 */
#include "world/KGhostManager.h"

REGISTER_KSINGLETON(KGhostManager)
