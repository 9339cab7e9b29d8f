#include "login/LoginManager.h"

#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"

REGISTER_KSINGLETON(CLoginManager)

CLoginManager::CLoginManager() = default;

CLoginManager::~CLoginManager() {
    // The launcher's secrets do not outlive the manager in its memory.
    m_strPassword.Empty();
    m_strAccount.Empty();
    m_strAuthKey.Empty();
}

void CLoginManager::Destroy() { DestroyInstance(); }

int CLoginManager::Init() {
    ++m_nInitCount;
    return 0;
}

void CLoginManager::SetController() {}

void CLoginManager::DestroyLoginModel() {}

void CLoginManager::BackToVWorld() {
    ++m_nBackToVWorldCount;
    m_bFromLogout = 0;
}

void CLoginManager::StartLogin(KGamePlayEngine* engine) {
    if (engine) engine->ChangeState(GameState_SpawnMainPlayer::Instance());
}

void CLoginManager::SetAutoLogin(const KBasicString& account, const KBasicString& password) {
    m_strAccount = account;
    m_strPassword = password;
    m_bAutoLogin = 1;
}

void CLoginManager::SetAuthKey_JP(const KBasicString& key) {
    m_strAuthKey = key;
    m_bAutoLogin = 1;
}

void CLoginManager::SetAuthKey_CN(uint64_t number, const KBasicString& text, int32_t value, int32_t value2) {
    m_qwAuthNumber = number;
    m_strAuthKey = text;
    m_nAuthValue = value;
    m_nAuthValue2 = value2;
    m_bAutoLogin = 1;
}
