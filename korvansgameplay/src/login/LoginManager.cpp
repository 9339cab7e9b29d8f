#include "login/LoginManager.h"

CLoginManager* CLoginManager::s_pInstance = nullptr;

CLoginManager* CLoginManager::Instance() {
    if (!s_pInstance) s_pInstance = new CLoginManager;
    return s_pInstance;
}

CLoginManager::CLoginManager() = default;
