#include "deity/DeityKeyManager.h"

REGISTER_KSINGLETON(CDeityKeyManager)
