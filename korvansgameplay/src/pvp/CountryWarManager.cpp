#include "pvp/CountryWarManager.h"

REGISTER_KSINGLETON(CCountryWarManager);
