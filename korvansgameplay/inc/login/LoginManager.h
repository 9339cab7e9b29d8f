#pragma once
// The login manager: carries the player from the login screen into the game.
// A plain process-wide singleton without virtual operations.
//
// Built so far: what the game states and the launcher's command line hand
// it. The login screens' states, the login client and the character models
// come with the login subsystem; until then Init creates no screen, and the
// login flow ends only through StartLogin.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"

class KGamePlayEngine;

class CLoginManager : public KSingleton<CLoginManager> {
public:
    CLoginManager();
    ~CLoginManager();

    // Frees the login flow and deletes the singleton.
    static void Destroy();
    // Reads the login configuration and creates the login screens' states. 0.
    int Init();
    // Makes the login scene's controller the input manager's controller.
    void SetController();
    // Removes the login screen's character models from the level.
    void DestroyLoginModel();
    // Back to the world selection after a logout.
    void BackToVWorld();
    // Ends character selection: the game goes to the spawn state.
    void StartLogin(KGamePlayEngine* engine);

    // The launcher's login data for the automatic login. The account and
    // password are kept only here and never logged.
    void SetAutoLogin(const KBasicString& account, const KBasicString& password);
    void SetAuthKey_JP(const KBasicString& key);
    const KBasicString& GetCharFolder() const { return m_strCharFolder; }
    void SetCharFolder(const KBasicString& folder) { m_strCharFolder = folder; }
    void SetAuthKey_CN(uint64_t number, const KBasicString& text, int32_t value, int32_t value2);

    int32_t m_bAutoLogin = 0;
    KBasicString m_strAccount;
    KBasicString m_strPassword;
    KBasicString m_strAuthKey;
    uint64_t m_qwAuthNumber = 0;
    int32_t m_nAuthValue = 0;
    int32_t m_nAuthValue2 = 0;
    // Set by the login state before BackToVWorld after a logout.
    int32_t m_bFromLogout = 0;
    int32_t m_nInitCount = 0;
    // The account folder of the session ("..\Game\Account\<account>\<world>\<server>"),
    // built and checked by the login; the settings files live in it.
    KBasicString m_strCharFolder;
    int32_t m_nBackToVWorldCount = 0;
};
