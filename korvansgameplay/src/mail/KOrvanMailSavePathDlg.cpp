// KOrvanMailSavePathDlg: the folder saved mails go to (SAVEPATH of
// [MAILOPTIONSAVE] in the interface settings). A folder is tested through
// the platform's path layer; the process's working folder never moves.
#include <filesystem>

#include "core/KException.h"
#include <string>
#include <system_error>

#include "MailWindowSupport.h"
#include "PlatformPath.h"
#include "base/GamePlaySettings.h"
#include "engine/KEngine.h"
#include "files/KConfigTokenBase.h"
#include "mail/KOrvanWriteMailWindows.h"
#include "ui/KEdit.h"

// Lets the player name the folder that saved mails go into and keeps it in the interface settings.
// On showing, the edit box is filled with the stored path, or with a default under the game folder
// when none is stored. The save button reads the edit box back, puts the text through the same
// folder test as the stored path, writes it to the settings and saves them. The dialog hides after
// a successful save and stays open after a refused or failed one, so the text can be corrected.
IMPLEMENT_KRUNTIME_CLASS(KOrvanMailSavePathDlg, KDialogBase, 0)

using namespace mail_windows;

void KOrvanMailSavePathDlg::class_PropertiesSetup() {}

namespace {
const KBasicString kSection(u"MAILOPTIONSAVE");
const KBasicString kKey(u"SAVEPATH");
}  // namespace

KOrvanMailSavePathDlg* KOrvanMailSavePathDlg::Find() {
    return KWindowManager::Find<KOrvanMailSavePathDlg>(kKind);
}

void KOrvanMailSavePathDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SChildren get{this};
    m_pFrame = get.Next();
    m_pPathEdit = get.Take<KEdit>();
    // A path is plain text: "\T" in "C:\Temp" starts no item link code.
    if (m_pPathEdit) m_pPathEdit->m_bRawText = 1;
    m_pSaveBtn = AsButton(get.Next());
    OnClick(m_pSaveBtn, [this] { OnSavePath(); });
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanMailSavePathDlg::InitWindow")
}

bool KOrvanMailSavePathDlg::IsFolder(const KBasicString& path) {
    K_GUARD_BEGIN
    if (path.IsEmpty()) return false;
    // With an error code passed in, is_directory returns false for a path it cannot examine, where
    // the other overload would throw. A missing path and a plain file both read as no folder.
    std::error_code error;
    return std::filesystem::is_directory(Platform::ResolveGamePath(path.View()), error);
    K_GUARD_END(u"KOrvanMailSavePathDlg::IsFolder")
}

KBasicString KOrvanMailSavePathDlg::StoredFolder() {
    K_GUARD_BEGIN
    KBasicString value;
    KConfigTokenBase* settings = SGamePlaySettings::InterfaceSettings();
    // The default stands in for a missing setting, not for a bad one: a stored path that fails the
    // folder test below comes back as an empty string. With the game folder C:\Game the default is
    // C:\Game\Message.
    if (!settings || settings->GetVarValue(kSection, kKey, value) != KCONFIG_FOUND) {
        std::u16string folder =
            g_szGameFolderPath[0] ? std::u16string(g_szGameFolderPath) : Platform::GetGameFolder().u16string();
        folder += u"\\Message";
        value = KBasicString(std::u16string_view(folder));
    }
    if (!IsFolder(value)) {
        social_wire::Log(LOG_NOTICE, u"KOrvanMailSavePathDlg: the mail folder \"%s\" is no folder\n", value);
        value = KBasicString();
    }
    return value;
    K_GUARD_END(u"KOrvanMailSavePathDlg::StoredFolder")
}

int KOrvanMailSavePathDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    // Refilled on showing, which drops text typed earlier but not saved.
    if (shown && m_pPathEdit) m_pPathEdit->SetWindowText(StoredFolder(), 0);
    return result;
    K_GUARD_END(u"KOrvanMailSavePathDlg::OnShowWindow")
}

int KOrvanMailSavePathDlg::OnSavePath() {
    K_GUARD_BEGIN
    const KBasicString path = m_pPathEdit ? m_pPathEdit->GetWindowText() : KBasicString();
    KConfigTokenBase* settings = SGamePlaySettings::InterfaceSettings();
    // Tested before the settings are touched, so a refused path leaves the stored one as it was.
    if (!IsFolder(path) || !settings) {
        social_wire::Show(13081);
        return -1;
    }
    // A settings file without the section gets it, so the path is stored.
    settings->EnsureSection(kSection);
    // The order matters: the settings are written out after the value is set, and a failure of
    // either step is reported alike.
    if (settings->SetVarValue(kSection, kKey, path) != 0 || SGamePlaySettings::SaveInterfaceSettings() != 0) {
        social_wire::Log(LOG_ERROR, u"KOrvanMailSavePathDlg: the mail folder could not be stored\n");
        social_wire::Show(13081);
        return -1;
    }
    social_wire::Show(13082);
    ShowWindow(eShow_Hide, 0);
    return 0;
    K_GUARD_END(u"KOrvanMailSavePathDlg::OnSavePath")
}

void KOrvanMailSavePathDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !Box()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanMailSavePathDlg::RenderWindow")
}
