#include "script/ScriptManager.h"

CScriptManager* CScriptManager::s_pInstance = nullptr;

CScriptManager* CScriptManager::Instance() {
    if (!s_pInstance) s_pInstance = new CScriptManager();
    return s_pInstance;
}

int CScriptManager::Init() {
    m_nTickCount = 0;
    return 0;
}

void CScriptManager::Tick(double, int32_t) { ++m_nTickCount; }
