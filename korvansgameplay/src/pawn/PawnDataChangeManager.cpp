#include "pawn/PawnDataChangeManager.h"

REGISTER_KSINGLETON(CPawnDataChangeManager)
