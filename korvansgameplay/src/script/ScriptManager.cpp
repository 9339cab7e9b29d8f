#include "script/ScriptManager.h"

int CScriptManager::Init() {
    m_nTickCount = 0;
    return 0;
}

void CScriptManager::Tick(double, int32_t) { ++m_nTickCount; }
