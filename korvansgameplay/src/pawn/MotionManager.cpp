#include "pawn/MotionManager.h"

REGISTER_KSINGLETON(CMotionManager)
