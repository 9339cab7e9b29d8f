#include "input/InputManager.h"

#include "input/InputLocale.h"
#include "PlatformWindow.h"
#include "render/KRenderInterface.h"

CInputManager::CInputManager() { UpdateIMEName(); }

void CInputManager::Destroy() {}

void CInputManager::UpdateIMEName() { CheckInputLocale(); }

void CInputManager::SetMouseLock(int32_t on) {
    m_bMouseLock = on;
    Platform::Window* window = g_pActiveWindowRecord ? g_pActiveWindowRecord->hWnd : nullptr;
    Platform::SetCursorPinned(window, on != 0, m_ptCursor.x, m_ptCursor.y);
}

void CInputManager::SetWin32MouseCapture(int32_t on) {
    m_bWin32MouseCapture = on ? 1 : 0;
    Platform::Window* window = g_pActiveWindowRecord ? g_pActiveWindowRecord->hWnd : nullptr;
    Platform::SetMouseCapture(window, on != 0);
}
