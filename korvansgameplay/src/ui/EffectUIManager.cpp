#include "ui/EffectUIManager.h"

REGISTER_KSINGLETON(CEffectUIManager)
