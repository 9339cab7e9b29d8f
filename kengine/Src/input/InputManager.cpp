#include "input/InputManager.h"

#include "input/InputLocale.h"

CInputManager::CInputManager() { UpdateIMEName(); }

void CInputManager::Destroy() {}

void CInputManager::UpdateIMEName() { CheckInputLocale(); }
