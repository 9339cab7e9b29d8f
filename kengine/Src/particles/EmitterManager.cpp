#include "particles/EmitterManager.h"

