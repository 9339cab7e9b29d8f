#include "KRenderInterface.h"

KRenderInterface* g_KRenderInterface = nullptr;
