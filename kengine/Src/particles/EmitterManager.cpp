#include "particles/EmitterManager.h"

CEmitterManager* CEmitterManager::s_pInstance = nullptr;

CEmitterManager* CEmitterManager::Instance() {
    if (!s_pInstance) s_pInstance = new CEmitterManager();
    return s_pInstance;
}
