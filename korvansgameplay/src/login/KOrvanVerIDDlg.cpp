/*
 * Runs the login screen: a dialog that takes an account and password, and a small menu that is
 * shown and hidden with it. Both pick up their child windows by position when they are
 * initialised, then adjust limits, pictures and places to the configured region. A login goes from
 * the edits through the option file, where the account may be remembered, to CLoginManager.
 * Message boxes report back through static callbacks, which may shut the game down.
 */
#include "login/KOrvanVerIDDlg.h"

#include "ui/KSpellTileFun.h"

#include <tinyxml.h>

#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "login/LoginManager.h"
#include "PlatformProcess.h"
#include "PlatformText.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KEdit.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPictureBase.h"
#include "ui/KWindowManager.h"
#include "ui/KWindowPictureAt.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanVerIDDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanVerIDSubMenu, KDialogBase, 0)

namespace {

const KBasicString kGameLoginSection(u"GAMELOGIN");
const KBasicString kDefaultLoginName(u"DEFAULTLOGINNAME");

// Fetches a child by its place in the layout. The result is null both when there are too few
// children and when the child is of another type, so callers have to test it. Only the upper bound
// is checked: the index must not be negative.
template <class T>
T* VerIDChild(KWindowBase* window, int32_t index) {
    if (index >= window->m_vecChild.Count()) return nullptr;
    return dynamic_cast<T*>(window->m_vecChild[index]);
}

int32_t VerIDRegion() { return KSystemConfig::Instance()->m_nRegionNo; }

void VerIDQuitGame() {
    if (KGamePlayEngine* engine = GetGamePlayEngine()) engine->ChangeState(GameState_Shutdown::Instance());
}

// Looks in the string info manager first and asks the window manager only if that gave nothing.
// The text stays empty when neither has it, so callers must cope with an empty result.
KBasicString VerIDUIString(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    if (text.IsEmpty() && KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

}  // namespace

void KOrvanVerIDDlg::class_PropertiesSetup() {}

void KOrvanVerIDDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The numbers are the order of the children in the layout. Moving a child there without
    // changing them here gives a null pointer or, where the type is just KWindowBase, the wrong
    // window.
    m_pBackPicWnd = VerIDChild<KWindowBase>(this, 0);
    m_pLogoPicWnd = VerIDChild<KWindowBase>(this, 1);
    m_pAccountEdit = VerIDChild<KEdit>(this, 2);
    m_pPasswordEdit = VerIDChild<KEdit>(this, 3);
    m_pRememberCheck = VerIDChild<KCheckBox>(this, 4);
    m_pLoginButton = VerIDChild<KButtonBase>(this, 5);
    m_pExtraWnd = VerIDChild<KWindowBase>(this, 6);
    // The login button logs in as Enter in the password edit does.
    if (m_pLoginButton) m_pLoginButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOK(); };
    const int32_t region = VerIDRegion();
    if (KPictureBase* logo = dynamic_cast<KPictureBase*>(m_pLogoPicWnd)) {
        KBasicString name;
        // Two digits with a leading zero: region 6 gives NLOGIN.LOGOR06, and a negative region
        // falls back to NLOGIN.LOGOR00.
        name.sprintf(u"NLOGIN.LOGOR%02d", region < 0 ? 0 : region);
        logo->SetPic(name);
    }
    if (m_pPasswordEdit) m_pPasswordEdit->SetPassword(1);
    // Every region stops the account at 12 characters, the most the login
    // server's record holds, so nothing typed is refused as too long.
    if (region == 1) {
        if (m_pAccountEdit) {
            m_pAccountEdit->SetMaxLength(10);
            m_pAccountEdit->m_typeCharacter = KEdit::eInput_LowerAlphabetNumber;
        }
        if (m_pPasswordEdit) m_pPasswordEdit->SetMaxLength(10);
    } else if (region == 6) {
        if (m_pAccountEdit) m_pAccountEdit->SetMaxLength(kAccountMaxLength);
        if (m_pPasswordEdit) {
            m_pPasswordEdit->SetMaxLength(20);
            m_pPasswordEdit->m_typeCharacter = KEdit::eInput_AnyText;
        }
        m_nWidth = 420;
        // The wider dialog draws its own picture at the new width.
        if (m_pSpellTile) {
            // Slot 0 has to exist before its name and width are set, so an empty tile gets one
            // slot first.
            if (m_pSpellTile->Count() == 0) m_pSpellTile->CreateCutPicDataSize(1);
            m_pSpellTile->CutPicSetName(0, KBasicString(u"NLOGIN.SIG006TK"));
            m_pSpellTile->CutPicWidth(0, 420.0f);
        }
        // These moves are relative to where the layout put the windows, so they must run once per
        // layout. A second run would shift everything again, the logo by another 75 and -40.
        if (m_pLogoPicWnd) m_pLogoPicWnd->MoveToDelta(75, -40);
        if (m_pBackPicWnd) m_pBackPicWnd->MoveToDelta(56, 0);
        if (m_pLoginButton) m_pLoginButton->MoveToDelta(56, 0);
        for (KEdit* edit : {m_pAccountEdit, m_pPasswordEdit})
            if (edit) {
                edit->MoveToDelta(11, 0);
                edit->m_nWidth = 247;
            }
        if (m_pExtraWnd) m_pExtraWnd->MoveToDelta(22, 0);
        if (m_pRememberCheck) m_pRememberCheck->MoveToDelta(22, 0);
    } else {
        if (m_pAccountEdit) m_pAccountEdit->SetMaxLength(kAccountMaxLength);
        if (m_pPasswordEdit) m_pPasswordEdit->SetMaxLength(12);
    }
    K_GUARD_END(u"KOrvanVerIDDlg::InitWindow")
}

// Reads the two caption texts and leaves the rest to KDialogBase. A UIStrID replaces the
// LogoStringLD text, but only if the id yields a text, so the literal in the layout serves as the
// fallback.
int KOrvanVerIDDlg::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    LayoutReadText(element, "LogoStringLD", m_strLogoStringLD);
    int32_t id = 0;
    if (LayoutReadInt(element, "UIStrID", id)) {
        KBasicString text = VerIDUIString(id);
        if (!text.IsEmpty()) m_strLogoStringLD = text;
    }
    LayoutReadText(element, "LogoStringMD", m_strLogoStringMD);
    return KDialogBase::XMLSetProperties(element);
    K_GUARD_END(u"KOrvanVerIDDlg::XMLSetProperties")
}

// Draws in layers: back picture, base dialog, logo, then the two caption lines. The captions are
// placed by screen height, not by the dialog's position, and are drawn just for mode 0 with a
// renderer present.
void KOrvanVerIDDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const float x = float(origin.x + m_nX), y = float(origin.y + m_nY);
    KColor white{GetAlphaLevel(0), 255, 255, 255};
    // The background and the logo pictures lie at the dialog's corner
    // whatever place the layout gives their windows: the background under
    // everything (not in regions 5 and 6), the logo over everything.
    const int32_t region = VerIDRegion();
    if (m_pBackPicWnd && region != 5 && region != 6)
        DrawWindowPictureAt(*m_pBackPicWnd, 0, x, y, 1.0f, 1.0f, 0, &white, 0, 0, 0);
    KDialogBase::RenderWindow(origin, mode);
    if (m_pLogoPicWnd) DrawWindowPictureAt(*m_pLogoPicWnd, 0, x, y, 1.0f, 1.0f, 0, &white, 0, 0, 0);
    if (!g_KRenderInterface || mode != 0) return;
    int32_t height = 768;
    if (KWindowManager::Exists()) height = KWindowManager::Instance()->m_nScreenHeight;
    if (!m_strLogoStringLD.IsEmpty()) g_KRenderInterface->DrawText(14, height - 30, m_strLogoStringLD.c_str(), &white, 0, 1, 13);
    if (!m_strLogoStringMD.IsEmpty()) {
        // The second line moves up only if the first is there: at height 768 it sits at 768 - 48 =
        // 720 above a first line at 738, or at 738 by itself.
        const int32_t y = m_strLogoStringLD.IsEmpty() ? height - 30 : height - 48;
        const int32_t width = KWindowManager::MeasureText(m_strLogoStringMD.c_str(), m_strLogoStringMD.Length(), 14);
        // Centred on x = 300: a text 100 wide starts at 250.
        g_KRenderInterface->DrawText(300 - width / 2, y, m_strLogoStringMD.c_str(), &white, 0, 1, 13);
    }
    K_GUARD_END(u"KOrvanVerIDDlg::RenderWindow")
}

// Keeps the sub-menu in step with the dialog and sets up the edits. With a remembered account the
// focus goes to the password, otherwise to the account.
int KOrvanVerIDDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (windows) windows->ShowDialog(eShow_Display | eShow_Focus, KOrvanVerIDSubMenu::kKind, 0);
        KBasicString name;
        KOptionConfig::Instance()->GetVarValue(kGameLoginSection, kDefaultLoginName, name);
        name = KConfigTokenBase::UnescapeToken(name);
        if (!name.IsEmpty()) {
            if (m_pRememberCheck) m_pRememberCheck->SetCheck(1);
            // A saved name over the edit's limit is left out rather than cut to a different
            // account name: with a limit of 10, an 11-character name is skipped.
            if (m_pAccountEdit && name.Length() <= int32_t(m_pAccountEdit->nMaxLength))
                m_pAccountEdit->SetWindowText(name, name.Length());
            if (m_pPasswordEdit) m_pPasswordEdit->ObtainFocus();
        } else {
            if (m_pRememberCheck) m_pRememberCheck->SetCheck(0);
            if (m_pAccountEdit) {
                m_pAccountEdit->SetWindowText(m_strEmpty, 0);
                m_pAccountEdit->ObtainFocus();
            }
        }
    } else {
        if (windows) windows->ShowDialog(eShow_Hide, KOrvanVerIDSubMenu::kKind, 0);
        if (m_pAccountEdit) m_pAccountEdit->SetWindowText(m_strEmpty, 0);
        if (m_pPasswordEdit) m_pPasswordEdit->SetWindowText(m_strEmpty, 0);
    }
    return result;
    K_GUARD_END(u"KOrvanVerIDDlg::OnShowWindow")
}

// A missing button counts as enabled, so a layout without one can still log in from the password
// edit.
bool KOrvanVerIDDlg::LoginButtonDisabled() const {
    return m_pLoginButton && m_pLoginButton->m_nButtonState == eButtonState_Disabled;
}

// Code 1 moves on: from a filled account edit to the password, and from the password to OnOK once
// both are filled and the button is not disabled. Code 0 recomputes the button, which is disabled
// while either edit is empty. Other codes do nothing.
void KOrvanVerIDDlg::OnEditNotify(int32_t code, KWindowBase* sender) {
    K_GUARD_BEGIN
    (void)sender;
    if (!m_pAccountEdit || !m_pPasswordEdit) return;
    const bool both = !m_pAccountEdit->GetWindowText().IsEmpty() && !m_pPasswordEdit->GetWindowText().IsEmpty();
    if (code == 1) {
        if (m_pAccountEdit->HasFocus()) {
            if (!m_pAccountEdit->GetWindowText().IsEmpty()) m_pPasswordEdit->ObtainFocus();
        } else if (m_pPasswordEdit->HasFocus() && !LoginButtonDisabled() && both) {
            OnOK();
        }
    } else if (code == 0) {
        if (m_pLoginButton) m_pLoginButton->SetButtonDefaultState(both ? 0 : eButtonState_Disabled);
    }
    K_GUARD_END(u"KOrvanVerIDDlg::OnEditNotify")
}

// Takes one login attempt from the edits to CLoginManager. It is reached from the button and from
// OnEditNotify, so it checks the button state and the empty texts itself.
void KOrvanVerIDDlg::OnOK() {
    K_GUARD_BEGIN
    if (LoginButtonDisabled() || !m_pAccountEdit || !m_pPasswordEdit) return;
    KBasicString account = m_pAccountEdit->GetWindowText();
    KBasicString password = m_pPasswordEdit->GetWindowText();
    if (account.IsEmpty() || password.IsEmpty()) {
        const KBasicString text = VerIDUIString(11004);
        if (KWindowManager::Exists())
            KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 1, 0xFFFF, 0, nullptr, 0, 0.0f,
                                                   0, 1, 1);
        return;
    }
    KOptionConfig* options = KOptionConfig::Instance();
    const bool remember = m_pRememberCheck && m_pRememberCheck->GetCheck();
    // Written before the attempt, so the name is kept even if the login then fails. Unticked
    // stores an empty text, which OnShowWindow reads as no remembered account. The escaping must
    // match the UnescapeToken there.
    options->SetVarValue(kGameLoginSection, kDefaultLoginName,
                         remember ? KConfigTokenBase::EscapeToken(account) : KBasicString());
    options->SaveOptionFile();
    const int loggedIn = CLoginManager::Instance()->IDPwdProcess(account, password);
    // The password is needed until IDPwdProcess returns; this local copy is then wiped on success
    // and failure alike.
    WipeLoginText(password);
    if (loggedIn) CLoginManager::Instance()->BackToVWorld();
    K_GUARD_END(u"KOrvanVerIDDlg::OnOK")
}

// The action travels through the message box to OnMsgBack_LoginError, which decides what button 2
// does. Pass 0 to just close the box or 1 to quit the game. Returns 0 without showing anything if
// there is no window manager.
int32_t KOrvanVerIDDlg::MessageBox_LoginError(const KBasicString& text, uint16_t action) {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return 0;
    KWindowManager* windows = KWindowManager::Instance();
    return windows->MessageBox(&text, 2, windows->GetDialog(kKind), &KOrvanVerIDDlg::OnMsgBack_LoginError, 4, 4, 1, 1,
                               action, 1, nullptr, 0, 0.0f, 0, 1, 1);
    K_GUARD_END(u"KOrvanVerIDDlg::MessageBox_LoginError")
}

void KOrvanVerIDDlg::OnMsgBack_LoginError(void*, int32_t button, uint16_t action, void*, int32_t) {
    K_GUARD_BEGIN
    if (button != 2) return;
    if (action == 0) return;
    if (action == 1) {
        VerIDQuitGame();
        return;
    }
    // Reached only by button 2 with an action other than 0 or 1, for example 2; a new action needs
    // its own branch above.
    K_FATAL_ASSERT(u"src\\KOrvanVerIDDlg", 418, u"Fatal error!!");
    K_GUARD_END(u"KOrvanVerIDDlg::OnMsgBack_LoginError")
}

void KOrvanVerIDDlg::OnMsgCallBack_CheckProgramVersion(void*, int32_t button, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (button == 2) VerIDQuitGame();
    K_GUARD_END(u"KOrvanVerIDDlg::OnMsgCallBack_CheckProgramVersion")
}

// ---- the sub-menu --------------------------------------------------------------------------------

void KOrvanVerIDSubMenu::class_PropertiesSetup() {}

void KOrvanVerIDSubMenu::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pLinkWebButton = VerIDChild<KButtonBase>(this, 0);
    m_pOptionButton = VerIDChild<KButtonBase>(this, 1);
    m_pCancelButton = VerIDChild<KButtonBase>(this, 2);
    if (m_pLinkWebButton) m_pLinkWebButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnLinkWeb(); };
    if (m_pOptionButton) m_pOptionButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOption(); };
    if (m_pCancelButton) m_pCancelButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancel(); };
    // Region 6 goes without the web link: its button is hidden and moved up to -43, and the menu
    // shrinks to 90, enough for two picture rows, which end at 43 + 44 = 87.
    if (VerIDRegion() == 6) {
        if (m_pLinkWebButton) m_pLinkWebButton->ShowWindow(eShow_Hide, 0);
        m_nHeight = 90;
        if (m_pLinkWebButton) m_pLinkWebButton->MoveToY(-43, 0);
        if (m_pOptionButton) m_pOptionButton->MoveToY(13, 0);
        if (m_pCancelButton) m_pCancelButton->MoveToY(58, 0);
    }
    K_GUARD_END(u"KOrvanVerIDSubMenu::InitWindow")
}

// The menu's picture is three button rows in its cache, 43 pixels apart,
// each 124 x 44; the buttons are drawn over the cache.
void KOrvanVerIDSubMenu::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // Inside a parent the menu draws like any dialog; the cache is used only when it stands by
    // itself.
    if (m_pParent) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    if (!m_bCacheValid) {
        StartCache();
        const SCutPicData* picture = m_pSpellTile ? m_pSpellTile->AccessCutPic() : nullptr;
        if (picture && !picture->m_strPicName.IsEmpty()) {
            const KColor white{GetAlphaLevel(0), 255, 255, 255};
            for (int32_t row = 0; row < 3; ++row)
                m_pSpellTile->DrawSpellTile(0.0f, float(43 * row), 124.0f, 44.0f, 1.0f, 1.0f, 0, white, 1, -1, 1);
        }
        // The cache has its own corner at 0, 0, so the menu's place is taken off the origin: with
        // origin 0, 0 and a menu at 200, 100 this passes -200, -100.
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && g_KRenderInterface) {
        // The alpha level went into the rows when the cache was filled, so the tile is drawn at
        // 255 to avoid applying it twice.
        const KColor white{255, 255, 255, 255};
        g_KRenderInterface->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                                     float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0,
                                     kTileBlendPremultiplied);
    }
    RenderChilds(abs, mode);
    K_GUARD_END(u"KOrvanVerIDSubMenu::RenderWindow")
}

int KOrvanVerIDSubMenu::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanVerIDSubMenu::OnShowWindow")
}

// Maps a region to its key in the SYSTEMOPTION section. Regions 0 and 5 share ACCOUNTWEBPAGE0,
// while 1, 4 and 7 use their own number. Others, such as region 2, get an empty text, and
// OnLinkWeb then does nothing.
KBasicString KOrvanVerIDSubMenu::AccountWebPage(int32_t region) {
    K_GUARD_BEGIN
    int32_t page = -1;
    if (region == 0 || region == 5) page = 0;
    if (region == 1 || region == 4 || region == 7) page = region;
    KBasicString address;
    if (page < 0) return address;
    KBasicString key;
    key.sprintf(u"ACCOUNTWEBPAGE%d", page);
    KSystemConfig::Instance()->GetVarValue(KBasicString(u"SYSTEMOPTION"), key, address);
    return address;
    K_GUARD_END(u"KOrvanVerIDSubMenu::AccountWebPage")
}

void KOrvanVerIDSubMenu::OnLinkWeb() {
    K_GUARD_BEGIN
    const KBasicString address = AccountWebPage(VerIDRegion());
    if (address.IsEmpty()) return;
    const std::string url = Platform::Utf16ToUtf8(address.View());
    if (!Platform::OpenUrl(url))
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KOrvanVerIDSubMenu::OnLinkWeb the account page cannot be opened\n");
    K_GUARD_END(u"KOrvanVerIDSubMenu::OnLinkWeb")
}

void KOrvanVerIDSubMenu::OnOption() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->LockDialog(521, 0, 1, 0);
    K_GUARD_END(u"KOrvanVerIDSubMenu::OnOption")
}

void KOrvanVerIDSubMenu::OnCancel() {
    K_GUARD_BEGIN
    CLoginManager::Instance()->DestroyLoginModel();
    // Comes after DestroyLoginModel, so the login model is dealt with before the engine is told to
    // shut down.
    VerIDQuitGame();
    K_GUARD_END(u"KOrvanVerIDSubMenu::OnCancel")
}
