#include "script/ScriptManager.h"

REGISTER_KSINGLETON(CScriptManager)

int CScriptManager::Init() {
    m_nTickCount = 0;
    return 0;
}

void CScriptManager::Tick(double, int32_t) { ++m_nTickCount; }

int CScriptManager::UseScript(const KBasicString& scriptName, KActor*) {
    m_strRunningScript = KBasicString();
    if (scriptName.IsEmpty()) return 0;
    return 0;  // no script of that name is loaded
}
