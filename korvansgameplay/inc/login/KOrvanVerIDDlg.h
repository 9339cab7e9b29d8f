#pragma once
// The account dialog (kind 7) and its sub-menu (kind 8), the first windows
// of the login layout.
//
// KOrvanVerIDDlg: the player types an account and a password, may tick the
// box that remembers the account ("GAMELOGIN" / "DEFAULTLOGINNAME" of the
// user option file, escaped as an option-file value) and presses the login
// button or Enter; the dialog hands both texts to
// CLoginManager::IDPwdProcess and on success moves on to world selection.
// It is also the parent of the login-error box (MessageBox_LoginError) and
// the version box. Its layout gives seven children in this order: 0
// background picture, 1 logo picture, 2 account edit, 3 password edit, 4
// remember check box, 5 login button, 6 an extra window. Hiding the dialog
// empties both edits, so a password never survives a return to it.
//
// KOrvanVerIDSubMenu: three buttons shown and hidden with the dialog: 0 the
// operator's account web page, 1 the graphic options, 2 quit.
#include <cstdint>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Login.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KCheckBox;
class KEdit;

class KOrvanVerIDDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanVerIDDlg)
public:
    static constexpr uint16_t kKind = eDialog_VerIDDlg;
    // The account limit of every region: the login server's record holds 12.
    static constexpr int32_t kAccountMaxLength = 12;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnShowWindow(int32_t shown) override;
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    uint16_t GetDialogKind() override { return kKind; }
    void OnOK() override;

    // The login-error box: one OK button, parented to the account dialog;
    // action 1 ends the program when the box is closed with OK. The window
    // manager's result.
    static int32_t MessageBox_LoginError(const KBasicString& text, uint16_t action);
    // Callbacks of the login-error box and of the version box. Button code 2
    // is OK.
    static void OnMsgBack_LoginError(void* parent, int32_t button, uint16_t action, void* data, int32_t size);
    static void OnMsgCallBack_CheckProgramVersion(void* parent, int32_t button, uint16_t tag, void* data,
                                                  int32_t size);

    KEdit* m_pAccountEdit = nullptr;
    KEdit* m_pPasswordEdit = nullptr;
    KButtonBase* m_pLoginButton = nullptr;
    KCheckBox* m_pRememberCheck = nullptr;
    KBasicString m_strLogoStringLD;
    KBasicString m_strLogoStringMD;
    KBasicString m_strEmpty;
    KWindowBase* m_pBackPicWnd = nullptr;
    KWindowBase* m_pLogoPicWnd = nullptr;
    KWindowBase* m_pExtraWnd = nullptr;

private:
    bool LoginButtonDisabled() const;
};

class KOrvanVerIDSubMenu : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanVerIDSubMenu)
public:
    static constexpr uint16_t kKind = eDialog_VerIDSubMenu;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    uint16_t GetDialogKind() override { return kKind; }

    // The operator's account page of the region: the setting
    // [SYSTEMOPTION] ACCOUNTWEBPAGE<region> (regions 0 and 5 share
    // ACCOUNTWEBPAGE0), opened through the platform's URL opener; nothing in
    // other regions or when the setting is missing.
    void OnLinkWeb();
    void OnOption();
    void OnCancel();
    // The address the web button opens, empty when it opens nothing.
    static KBasicString AccountWebPage(int32_t region);

    KButtonBase* m_pOptionButton = nullptr;
    KButtonBase* m_pLinkWebButton = nullptr;
    KButtonBase* m_pCancelButton = nullptr;
};
