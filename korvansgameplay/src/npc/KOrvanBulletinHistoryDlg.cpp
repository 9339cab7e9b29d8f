// KOrvanBulletinHistoryDlg: the bulletin history window.
#include "npc/KOrvanBulletinHistoryDlg.h"

#include <algorithm>

#include "base/HyperLinkData.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/KException.h"
#include "core/KVector.h"
#include "mail/BulletinManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBulletinHistoryDlg, KDialogBase, 0)

KOrvanBulletinHistoryDlg::~KOrvanBulletinHistoryDlg() noexcept(false) = default;

void KOrvanBulletinHistoryDlg::class_PropertiesSetup() {}

KOrvanBulletinHistoryDlg* KOrvanBulletinHistoryDlg::Find() {
    // The manager is tested before Instance() is used, so callers get null when there is no window
    // manager and must check for it.
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanBulletinHistoryDlg>(kKind) : nullptr;
}

void KOrvanBulletinHistoryDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The children are taken by position: 0 back, 1 text, 2 scroll bar, 3 close button. A child
    // that is absent or of another type leaves its pointer null, which the other methods test
    // before use.
    const int32_t n = m_vecChild.Count();
    m_pBack = n > 0 ? m_vecChild[0] : nullptr;
    m_pText = n > 1 ? dynamic_cast<KRichEditorBase*>(m_vecChild[1]) : nullptr;
    m_pScrollBar = n > 2 ? dynamic_cast<KScrollBarBase*>(m_vecChild[2]) : nullptr;
    m_pClose = n > 3 ? dynamic_cast<KButtonBase*>(m_vecChild[3]) : nullptr;
    // The handler captures this, so the button must not call it once the dialog is gone.
    if (m_pClose) m_pClose->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnClose(); };
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::InitWindow")
}

int KOrvanBulletinHistoryDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!m_pText) return result;
    if (!shown) {
        m_pText->ClearData(1);
        return result;
    }
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    // Showing rebuilds the whole list, so the text is emptied here too. Otherwise a second show
    // without a hide between would repeat each line.
    m_pText->ClearData(1);
    KVector<KBasicString> history;
    if (CBulletinManager::Exists()) CBulletinManager::Instance()->GetHistory(history);
    for (const KBasicString& line : history) {
        m_pText->AddParagraph(line, KColor(255, 255, 255, 255), 0, 0);
        if (m_pScrollBar) {
            // The range is the number of lines beyond the kShownLines that fit, so it is worked
            // out again after each paragraph. The position is then copied from the text, which
            // keeps bar and text in step.
            m_pScrollBar->SetRange(m_pText->GetLineCount() - kShownLines);
            m_pScrollBar->SetPosition(m_pText->m_wCurrentPos);
        }
    }
    return result;
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::OnShowWindow")
}

void KOrvanBulletinHistoryDlg::OnScrollBarNotify(int32_t position) {
    if (m_pText) m_pText->SetCurrentPos(position);
}

int KOrvanBulletinHistoryDlg::OnMouseWheel(int32_t delta) {
    if (delta == 0 || !m_pScrollBar) return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    // A negative delta moves one line down and a positive one moves one line up, within 0 and
    // m_nRange. With a range of 5, position 5 stays at 5 on a further step down.
    m_pScrollBar->SetPosition(delta < 0 ? std::min(position + 1, m_pScrollBar->m_nRange) : std::max(position - 1, 0));
    // The text is moved explicitly, with the position read back from the bar.
    OnScrollBarNotify(m_pScrollBar->GetPosition());
    return 1;
}

void KOrvanBulletinHistoryDlg::OnClose() {
    if (!KWindowManager::Exists()) return;
    KWindowManager::Instance()->HideTip();
    KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
}

KBasicString KOrvanBulletinHistoryDlg::NameOfLink(const KBasicString& linkText) {
    // Drops the first and last character of the link text: "[Ann]" has 5, so 3 are copied from
    // offset 1, giving "Ann". Two characters or fewer leave no name.
    if (linkText.Length() <= 2) return KBasicString();
    return KBasicString(linkText.c_str() + 1, linkText.Length() - 2);
}

int KOrvanBulletinHistoryDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint16_t event = uint16_t(command & 0xFFFF), kind = uint16_t(command >> 16);
    const auto* link = reinterpret_cast<const SHyperLinkData*>(param);
    // The low 16 bits of command hold the event and the high 16 the link kind. param is read as a
    // link only after both match, since other commands may carry something else in it.
    if (event != 1 || kind != kNameLink || !link) return 0;
    // A left click on a sender whispers to it.
    const KBasicString name = NameOfLink(link->m_strText);
    // A link without a name still counts as handled, so 1 is returned and the chat is left as it
    // was.
    if (name.IsEmpty()) return 1;
    if (KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg) {
        chat->SetNowChatType(0x50);
        chat->SetWhisperTarget(name);
        chat->SetFocusMessageInputBar();
    }
    return 1;
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::OnCommand")
}
