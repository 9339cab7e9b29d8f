#include "input/InputManager.h"

#include "core/KException.h"
#include "input/InputMapper.h"
#include "input/InputLocale.h"
#include "PlatformWindow.h"
#include "render/KRenderInterface.h"

CInputManager::CInputManager() { UpdateIMEName(); }

CInputManager::~CInputManager() {
    delete m_pInputMapper;
    m_pInputMapper = nullptr;
}

void CInputManager::Destroy() {
    K_GUARD_BEGIN
    delete m_pInputMapper;
    m_pInputMapper = nullptr;
    K_GUARD_END(u"CInputManager::Destroy")
}

void CInputManager::SetInputMapper(CInputMapper* mapper) {
    K_GUARD_BEGIN
    if (!mapper || mapper == m_pInputMapper) return;
    delete m_pInputMapper;
    m_pInputMapper = mapper;
    K_GUARD_END(u"CInputManager::SetInputMapper")
}

void CInputManager::ResetReceiver() {
    K_GUARD_BEGIN
    m_KeyboardReceiver.Reset();
    m_MouseReceiver.Reset();
    K_GUARD_END(u"CInputManager::ResetReceiver")
}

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
