#include "pawn/KPlayerBase.h"

// Constant-initialised: empty from before any start-up code runs.
constinit KVector<int32_t> KPlayerBase::s_vecEquipList;
