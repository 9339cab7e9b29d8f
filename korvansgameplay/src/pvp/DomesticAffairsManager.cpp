#include "pvp/DomesticAffairsManager.h"

REGISTER_KSINGLETON(CDomesticAffairsManager);
