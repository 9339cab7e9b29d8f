#include "world/WarpRecordManager.h"

REGISTER_KSINGLETON(CWarpRecordManager)
