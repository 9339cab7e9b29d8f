#include "character/CareerManager.h"

REGISTER_KSINGLETON(CCareerManager)
