#include "ui/AdvManager.h"

REGISTER_KSINGLETON(CAdvManager);
