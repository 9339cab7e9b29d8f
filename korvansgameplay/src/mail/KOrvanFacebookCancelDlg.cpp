// KOrvanFacebookCancelDlg: the social-network link cancel box.
#include "mail/KOrvanFacebookCancelDlg.h"

#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

// Shows a small box that lets the player confirm or leave. InitWindow ties two children of the
// layout to their handlers; confirming sends one request to the game server and hides the box at
// once, without waiting for an answer. Escape hides it too, but sends nothing.
IMPLEMENT_KRUNTIME_CLASS(KOrvanFacebookCancelDlg, KDialogBase, 0)

KOrvanFacebookCancelDlg::~KOrvanFacebookCancelDlg() noexcept(false) = default;

void KOrvanFacebookCancelDlg::class_PropertiesSetup() {}

KOrvanFacebookCancelDlg* KOrvanFacebookCancelDlg::Find() {
    return KWindowManager::Find<KOrvanFacebookCancelDlg>(kKind);
}

void KOrvanFacebookCancelDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are taken by their position in the layout, so its order must hold. A layout that is
    // too short, or a child that is not a button, gives null, and the handler is then not set.
    const int32_t n = m_vecChild.Count();
    m_pConfirm = n > 0 ? dynamic_cast<KButtonBase*>(m_vecChild[0]) : nullptr;
    m_pClose = n > 3 ? dynamic_cast<KButtonBase*>(m_vecChild[3]) : nullptr;
    if (m_pConfirm)
        m_pConfirm->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancelFacebook(); };
    if (m_pClose) m_pClose->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnClose(); };
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    K_GUARD_END(u"KOrvanFacebookCancelDlg::InitWindow")
}

void KOrvanFacebookCancelDlg::OnCancelFacebook() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kSocialNetworkMain, 1);
    // The body carries no data of its own: four zero bytes follow the header.
    message.WriteZeros(4);
    SendGameMessage(message, false);
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanFacebookCancelDlg::OnCancelFacebook")
}

int KOrvanFacebookCancelDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != kEscapeKey) return 0;
    ShowWindow(eShow_Hide, 0);
    return 1;
    K_GUARD_END(u"KOrvanFacebookCancelDlg::OnKey")
}

int KOrvanFacebookCancelDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanFacebookCancelDlg::OnLButtonDown")
}

int KOrvanFacebookCancelDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    // The sound goes with showing alone; hiding passes through the base class quietly.
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanFacebookCancelDlg::OnShowWindow")
}

void KOrvanFacebookCancelDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanFacebookCancelDlg::RenderWindow")
}
