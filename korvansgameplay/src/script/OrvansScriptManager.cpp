#include "script/OrvansScriptManager.h"

namespace {
int32_t g_nOrvansScriptPrototypes = 0;
}

int KOrvansScriptManager::Init() {
    g_nOrvansScriptPrototypes = 0;
    return 0;
}

int32_t KOrvansScriptManager::RegisteredCount() { return g_nOrvansScriptPrototypes; }
