// KOrvanNoticeDlg: the login notice (dialog 12).
#include "npc/KOrvanNoticeDlg.h"

#include "base/GamePlaySettings.h"
#include "base/LoginNoticeHooks.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/EngineManagers.h"
#include "engine/KEngine.h"
#include "files/KConfigTokenBase.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanNoticeDlg, KDialogBase, 0)

namespace {

constexpr int kNoticeLogCategory = 13;
constexpr uint16_t kNoticeSubMenu = 8;
constexpr uint16_t kNoticeAccountDlg = 7;
// The only region in which accepting the notice stores the patch version in the option file.
constexpr int32_t kNoticeRegionRecorded = 4;
// With this open version, accepting the notice does not lead to the account dialog in the recorded
// region.
constexpr int32_t kNoticeOpenVersionNoLogin = 6;
constexpr KColor kNoticeWhite{255, 255, 255, 255};

// Does nothing while there is no window manager.
void NoticeShowDialog(int32_t flags, uint16_t kind) {
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(flags, kind, 0);
}

}  // namespace

KOrvanNoticeDlg::~KOrvanNoticeDlg() noexcept(false) = default;

void KOrvanNoticeDlg::class_PropertiesSetup() {}

KOrvanNoticeDlg* KOrvanNoticeDlg::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Find<KOrvanNoticeDlg>(kKind);
    K_GUARD_END(u"KOrvanNoticeDlg::Find")
}

// The order matters: the line limit is set before the text is loaded, and the text is loaded
// before the scroll range is worked out from its line count.
void KOrvanNoticeDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pEditor = dynamic_cast<KRichEditorBase*>(child(0));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(1));
    m_pCheckBox = dynamic_cast<KCheckBox*>(child(2));
    m_pOKButton = dynamic_cast<KButtonBase*>(child(3));
    m_pFifth = child(4);
    if (m_pEditor) {
        m_pEditor->m_wMaxLine = kMaxLines;
        LoadLoginNoticeData(m_pEditor);
    }
    if (m_pScrollBar) {
        const int32_t lines = m_pEditor ? m_pEditor->GetLineCount() : 0;
        // The range is the number of lines that do not fit: 30 lines with a view of 12 give 18,
        // while 10 lines give -2, which becomes 0.
        const int32_t range = lines - m_pScrollBar->m_nViewRange;
        m_pScrollBar->SetRange(range > 0 ? range : 0);
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KOrvanNoticeDlg::InitWindow")
}

// Joins rows, each ended by a line break, into as few paragraphs as their order allows. There is
// at least one paragraph in the result, empty if no row was usable. A row longer than a whole
// paragraph is logged and left out, and the rows after it are still read.
KVector<KBasicString> KOrvanNoticeDlg::BuildParagraphs(const KVector<KBasicString>& rows, bool& cut) {
    K_GUARD_BEGIN
    KVector<KBasicString> paragraphs;
    cut = false;
    paragraphs.PushBack(KBasicString());
    for (const KBasicString& row : rows) {
        const int32_t length = int32_t(row.View().size());
        if (length > kParagraphLength) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kNoticeLogCategory,
                                                u"KOrvanNoticeDlg: a notice row of %d characters (at most %d) left out\n",
                                                length, kParagraphLength);
            continue;
        }
        KBasicString* current = &paragraphs[paragraphs.Count() - 1];
        // The current length includes the breaks of earlier rows. With a limit of 100, rows of 60
        // and 39 share a paragraph (61 + 39), but 60 and 40 do not (61 + 40).
        if (int32_t(current->View().size()) + length > kParagraphLength) {
            // cut is set only when one more paragraph is needed, so a notice that exactly fills
            // the last one is not reported as shortened.
            if (paragraphs.Count() == kMaxParagraphs) {
                cut = true;
                break;
            }
            paragraphs.PushBack(KBasicString());
            // Taken again because PushBack may move the elements and leave the old pointer
            // dangling.
            current = &paragraphs[paragraphs.Count() - 1];
        }
        *current += row;
        *current += KBasicString(u"\n");
    }
    return paragraphs;
    K_GUARD_END(u"KOrvanNoticeDlg::BuildParagraphs")
}

// Returns -1 only for a null editor. If the region's notice cannot be opened, the result is still
// 0 and the editor receives one empty paragraph.
int KOrvanNoticeDlg::LoadLoginNoticeData(KRichEditorBase* editor) {
    K_GUARD_BEGIN
    if (!editor) return -1;
    KVector<KBasicString> rows;
    KBasicString name;
    // Each region has its own notice: region 4 reads LOGINNOTICE_R4.
    name.sprintf(u"LOGINNOTICE_R%d", KSystemConfig::LoadedRegionNo());
    if (CMultiRowDataManager::Exists() && CMultiRowDataManager::Instance()->BeginRead(name) == 0) {
        KBasicString row;
        while (CMultiRowDataManager::Instance()->GetNextRow(row) == 0) rows.PushBack(row);
    }
    bool cut = false;
    const KVector<KBasicString> paragraphs = BuildParagraphs(rows, cut);
    // A notice longer than the window holds shows its beginning, never an
    // empty notice the player could still accept.
    if (cut)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kNoticeLogCategory,
                                            u"KOrvanNoticeDlg: the notice %s needs more than %d paragraphs: the first "
                                            u"%d are shown\n",
                                            name.c_str(), kMaxParagraphs, kMaxParagraphs);
    for (const KBasicString& paragraph : paragraphs) editor->AddParagraph(paragraph, kNoticeWhite, 0, 1);
    return 0;
    K_GUARD_END(u"KOrvanNoticeDlg::LoadLoginNoticeData")
}

// A missing check box counts as unchecked, so the notice cannot be accepted without one.
bool KOrvanNoticeDlg::IsChecked() const {
    K_GUARD_BEGIN
    return m_pCheckBox && m_pCheckBox->GetCheck() != 0;
    K_GUARD_END(u"KOrvanNoticeDlg::IsChecked")
}

// The button state is always derived from the check box and never stored apart, so each path that
// may change the box calls this.
void KOrvanNoticeDlg::UpdateOKButtonState() {
    K_GUARD_BEGIN
    if (m_pOKButton) m_pOKButton->SetButtonDefaultState(IsChecked() ? eButtonState_Normal : eButtonState_Disabled);
    K_GUARD_END(u"KOrvanNoticeDlg::UpdateOKButtonState")
}

int KOrvanNoticeDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != kCheckCommand) return 0;
    // The upper 16 bits of param hold the option: 0x00030000 is option 3 and is only logged, while
    // 0x00000005 is option 0 and refreshes the button.
    const uint32_t option = (uint32_t(param) >> 16) & 0xFFFF;
    if (option != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kNoticeLogCategory, u"KOrvanNoticeDlg::OnCommand() wOptionID=%d\n",
                                            int32_t(option));
        return 0;
    }
    UpdateOKButtonState();
    return 0;
    K_GUARD_END(u"KOrvanNoticeDlg::OnCommand")
}

int KOrvanNoticeDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    switch (key) {
    case kKeyEnter:
    case kKeyPadEnter:
        // Enter is reported as handled even when the box is unchecked and nothing happens.
        if (IsChecked()) OnOK();
        return 1;
    case kKeySpace:
        if (m_pCheckBox) m_pCheckBox->SetCheck(m_pCheckBox->GetCheck() ? 0 : 1);
        // The box was changed from code here, so the OK button is brought into line explicitly.
        UpdateOKButtonState();
        return 0;
    default: return 0;
    }
    K_GUARD_END(u"KOrvanNoticeDlg::OnKey")
}

// Moves the bar one line per event, within 0 and its range. The text itself is positioned in
// OnScrollBarNotify.
int KOrvanNoticeDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar) return 1;
    int32_t position = m_pScrollBar->GetPosition();
    if (delta < 0) {
        if (position < m_pScrollBar->m_nRange) ++position;
    } else if (position > 0) {
        --position;
    }
    m_pScrollBar->SetPosition(position);
    return 1;
    K_GUARD_END(u"KOrvanNoticeDlg::OnMouseWheel")
}

void KOrvanNoticeDlg::OnScrollBarNotify(int32_t position) {
    // Reaching the end refreshes the OK button, but scrolling alone does not enable it: the check
    // box still decides.
    K_GUARD_BEGIN
    if (m_pScrollBar && position == m_pScrollBar->m_nRange) UpdateOKButtonState();
    if (m_pEditor) m_pEditor->SetCurrentPos(position);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNoticeDlg::OnScrollBarNotify")
}

void KOrvanNoticeDlg::OnEditNotify(int32_t code, KWindowBase*) {
    K_GUARD_BEGIN
    if (code == 0) UpdateOKButtonState();
    K_GUARD_END(u"KOrvanNoticeDlg::OnEditNotify")
}

int KOrvanNoticeDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // This second dialog is shown and hidden together with the notice. Focus is requested
        // after it appears.
        NoticeShowDialog(eShow_Show, kNoticeSubMenu);
        ObtainFocus();
    } else {
        NoticeShowDialog(eShow_Hide, kNoticeSubMenu);
    }
    return result;
    K_GUARD_END(u"KOrvanNoticeDlg::OnShowWindow")
}

// Accepts the notice only when the box is checked and the button is not disabled, since Enter
// reaches this method without a click. Outside the recorded region it goes straight to the account
// dialog. In that region it first saves the accepted patch version, then either returns to the
// world for an automatic login or opens the account dialog.
void KOrvanNoticeDlg::OnOK() {
    K_GUARD_BEGIN
    if (!IsChecked() || (m_pOKButton && m_pOKButton->m_nButtonState == eButtonState_Disabled)) return;
    NoticeShowDialog(eShow_Hide, kKind);
    if (KSystemConfig::LoadedRegionNo() != kNoticeRegionRecorded) {
        NoticeShowDialog(eShow_Show, kNoticeAccountDlg);
        return;
    }
    const bool login = SLoginNoticeHooks::HasLogin();
    if (login && KOptionConfig::Exists()) {
        // The key as the login manager reads it: the account id escaped, so
        // an id holding '=', ']' or a line break stays within its key.
        KBasicString key(u"LASTPATCHVERSION");
        key += KConfigTokenBase::EscapeToken(SLoginNoticeHooks::AccountId());
        KBasicString version;
        version.sprintf(u"%d", GetPatchVersion());
        KOptionConfig::Instance()->SetVarValue(KBasicString(u"GAMELOGIN"), key, version);
        // SetVarValue comes first so that the saved file contains the new version.
        KOptionConfig::Instance()->SaveOptionFile();
    }
    // Without a login there is no launcher login to ask about, so the value is 0 and the manual
    // path follows.
    const int32_t automatic = login ? SLoginNoticeHooks::LauncherLogin() : 0;
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kNoticeLogCategory, u"IsAutoLogin[%d]\n", automatic);
    if (automatic) {
        SLoginNoticeHooks::BackToVWorld();
        return;
    }
    if (KSystemConfig::Exists() && KSystemConfig::Instance()->m_nOpenVersion == kNoticeOpenVersionNoLogin) return;
    NoticeShowDialog(eShow_Show, kNoticeAccountDlg);
    K_GUARD_END(u"KOrvanNoticeDlg::OnOK")
}

// Refusing the notice ends the game: the login model is destroyed first, then shutdown is
// requested if the game settings exist.
void KOrvanNoticeDlg::OnCancel() {
    K_GUARD_BEGIN
    SLoginNoticeHooks::DestroyLoginModel();
    if (SGamePlaySettings* game = GamePlaySettings()) game->RequestShutdown();
    K_GUARD_END(u"KOrvanNoticeDlg::OnCancel")
}
