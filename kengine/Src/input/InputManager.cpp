#include "input/InputManager.h"

#include "input/InputLocale.h"

CInputManager* CInputManager::s_pInstance = nullptr;

CInputManager* CInputManager::Instance() {
    if (!s_pInstance) s_pInstance = new CInputManager();
    return s_pInstance;
}

CInputManager::CInputManager() { UpdateIMEName(); }

void CInputManager::Destroy() {}

void CInputManager::UpdateIMEName() { CheckInputLocale(); }
