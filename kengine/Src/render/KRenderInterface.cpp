#include "render/KRenderInterface.h"

KRenderInterface* g_KRenderInterface = nullptr;
KWindowRecord* g_pActiveWindowRecord = nullptr;

