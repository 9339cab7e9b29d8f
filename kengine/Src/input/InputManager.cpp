#include "input/InputManager.h"

#include "core/KException.h"
#include "input/InputMapper.h"
#include "input/InputLocale.h"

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
