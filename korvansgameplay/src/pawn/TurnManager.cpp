/*
 * Registers CTurnManager as a singleton through the macro; its class comes from the header.
 */
#include "pawn/TurnManager.h"

REGISTER_KSINGLETON(CTurnManager)
