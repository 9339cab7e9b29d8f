// KOrvanSocialMemberSelectDlg: the member picker's frame, its two pages and
// the hand-over of a chosen name to the window that asked.
#include "chat/KOrvanSocialMemberSelectDlg.h"

#include "core/KException.h"

#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "chat/KFriendPage.h"
#include "chat/KOrvanChatRoomWindows.h"
#include "ui/SocialWindowSupport.h"
#include "guild/GuildManager.h"
#include "guild/KGuildPage.h"
#include "mail/KOrvanWriteMailWindows.h"
#include "ui/KOrvansWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanSocialMemberSelectDlg, KDialogBase, 0)

using namespace social_wire;

void KOrvanSocialMemberSelectDlg::class_PropertiesSetup() {}

// Gives null when there is no window manager or it finds no such dialog, so callers must test the
// result.
KOrvanSocialMemberSelectDlg* KOrvanSocialMemberSelectDlg::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanSocialMemberSelectDlg>(kKind)
                                    : nullptr;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::Find")
}

void KOrvanSocialMemberSelectDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children: 0 the friend page, 1 the guild page, 2 a frame, 3 and 4
    // the page buttons; binding stops at the first one missing.
    KWindowBase* children[5] = {};
    // A null child ends the loop just like the end of the list. With child 2 missing, 3 and 4 stay
    // null even if the layout has them.
    for (int32_t i = 0; i < 5 && i < m_vecChild.Count() && m_vecChild[i]; ++i) children[i] = m_vecChild[i];
    m_pFriendPage = As<KFriendSelectPage>(children[0]);
    // Each binding depends on the one before, so a gap leaves the later members null. If the guild
    // page is not bound, both buttons stay null too, and the picker then works with its friend
    // page alone. The guild page asks only whether child 0 exists, not whether it was bound as the
    // friend page.
    m_pGuildPage = children[0] ? As<KGuildSelectPage>(children[1]) : nullptr;
    m_pFriendBtn = m_pGuildPage ? AsButton(children[3]) : nullptr;
    m_pGuildBtn = m_pFriendBtn ? AsButton(children[4]) : nullptr;
    if (m_pFriendPage) m_PageManager.AddPage(m_pFriendPage);
    if (m_pGuildPage) m_PageManager.AddPage(m_pGuildPage);
    if (m_pFriendBtn)
        m_pFriendBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnSwitchPage1(); };
    if (m_pGuildBtn)
        m_pGuildBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnSwitchPage3(); };
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::InitWindow")
}

// Must be called before a name is picked, as DeliverName chooses the receiving window by this
// kind. An unlisted kind is only logged and the earlier one stays in force. The list matches the
// cases in DeliverName, so a new kind has to be added in both places.
void KOrvanSocialMemberSelectDlg::SetRequestDlgKind(int32_t kind) {
    K_GUARD_BEGIN
    switch (kind) {
    case 1798:
    case 1804:
    case 1806:
    case 1808:
    case 2052:
    case 2087: m_nRequestDlgKind = kind; return;
    default: Debug(u"Debug: KOrvanSocialMemberSelectDlg::SetRequestDlgKind()"); return;
    }
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::SetRequestDlgKind")
}

int KOrvanSocialMemberSelectDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // The picker always opens on the friend page if it has one. The refresh must follow, as it
        // reads the current page to press the right button.
        if (m_pFriendPage) m_PageManager.ShowPage(m_pFriendPage->m_wPageIndex, 1);
        RefreshSwitchBtnState();
    } else {
        // Only the pages are hidden; m_nRequestDlgKind keeps its value for the next opening.
        m_PageManager.HideAllPage();
    }
    return result;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnShowWindow")
}

void KOrvanSocialMemberSelectDlg::OnSwitchPage1() {
    K_GUARD_BEGIN
    if (!m_pFriendPage || (m_pFriendBtn && m_pFriendBtn->m_nButtonState == 2)) return;
    m_PageManager.ShowPage(m_pFriendPage->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnSwitchPage1")
}

void KOrvanSocialMemberSelectDlg::OnSwitchPage3() {
    K_GUARD_BEGIN
    if (!m_pGuildPage || (m_pGuildBtn && m_pGuildBtn->m_nButtonState == 2)) return;
    m_PageManager.ShowPage(m_pGuildPage->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnSwitchPage3")
}

// Works in layers like the social window's refresh: both buttons to 0, the current page's button
// to 1, then the guild button to 2 without a guild. The last step wins, so a guild page that is
// current while the player has no guild still ends with its button at 2.
void KOrvanSocialMemberSelectDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    SetButtonState(m_pFriendBtn, 0);
    SetButtonState(m_pGuildBtn, 0);
    KPropertyPageBase* current = m_PageManager.GetCurrentPage();
    if (current && current == m_pFriendPage) {
        SetButtonState(m_pFriendBtn, 1);
    } else if (current && current == m_pGuildPage) {
        SetButtonState(m_pGuildBtn, 1);
    } else {
        // With no current page, or one that is neither of the two, both buttons stay at 0 and the
        // guild test below is skipped.
        Debug(u"Debug: KOrvanSocialMemberSelectDlg::RefreshSwitchBtnState()");
        return;
    }
    const bool guild = CGuildManager::Exists() && CGuildManager::Instance()->m_bHasGuild;
    if (!guild) SetButtonState(m_pGuildBtn, 2);
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::RefreshSwitchBtnState")
}

// Passes the name to the window named by m_nRequestDlgKind. False means that nothing was delivered
// and the picker stays open; true means the name was handed over and the picker was told to hide.
bool KOrvanSocialMemberSelectDlg::DeliverName(const KBasicString& name) {
    K_GUARD_BEGIN
    const bool newMail = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMAILUI);
    switch (m_nRequestDlgKind) {
    case 1798: {
        KOrvanWriteMailDlg* write = newMail ? nullptr : KOrvanWriteMailDlg::Find();
        if (!write) return false;
        write->UpdateReceiverName(name);
        break;
    }
    case 1804: {
        KOrvanGiveGiftMailDlg* gift = newMail ? nullptr : KOrvanGiveGiftMailDlg::Find();
        if (!gift) return false;
        gift->UpdateReceiverName(name);
        break;
    }
    case 1806: {
        KOrvanWriteMailDlg_NEW* write = newMail ? KOrvanWriteMailDlg_NEW::Find() : nullptr;
        if (!write) return false;
        write->UpdateReceiverName(name);
        break;
    }
    case 1808: {
        KOrvanGiveGiftMailDlg_NEW* gift = newMail ? KOrvanGiveGiftMailDlg_NEW::Find() : nullptr;
        if (!gift) return false;
        gift->UpdateReceiverName(name);
        break;
    }
    // Both kinds lead to the same room window, and the mail switch has no say here.
    case 2052:
    case 2087: {
        // The room window takes the friend as its invitee (21/16).
        KOrvanChatRoomVirClass* room = KOrvanChatRoomVirClass::Find();
        if (!room) return false;
        room->UpdateInviteeName(name);
        break;
    }
    default: Debug(u"Debug: KOrvanSocialMemberSelectDlg::OnDecideMember() EOrvansDialogKinds"); return false;
    }
    // Reached only after a delivery, because the failing cases have returned already. Without a
    // window manager there is nothing to hide, but the result is still true.
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    return true;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::DeliverName")
}

void KOrvanSocialMemberSelectDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Before the cache is built again the pages move to the front of the
    // children, so they are drawn under the window's other children.
    if (!m_bCacheValid) m_PageManager.RenderButtomProcess(this);
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::RenderWindow")
}

// The picker takes every mouse and key event it is given, so nothing under
// it receives them while it is up.
int KOrvanSocialMemberSelectDlg::OnLButtonDown(const KPoint& o, const KPoint& c) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDown(o, c);
    // The base handler has run first, so the pages and buttons inside still react. Its result is
    // dropped on purpose: returning it would let a click that no child wanted pass through. The
    // handlers below follow the same pattern.
    return 1;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnLButtonDown")
}
int KOrvanSocialMemberSelectDlg::OnLButtonUp(const KPoint& o, const KPoint& c) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonUp(o, c);
    return 1;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnLButtonUp")
}
int KOrvanSocialMemberSelectDlg::OnRButtonDown(const KPoint& o, const KPoint& c) {
    K_GUARD_BEGIN
    KDialogBase::OnRButtonDown(o, c);
    return 1;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnRButtonDown")
}
int KOrvanSocialMemberSelectDlg::OnRButtonUp(const KPoint& o, const KPoint& c) {
    K_GUARD_BEGIN
    KDialogBase::OnRButtonUp(o, c);
    return 1;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnRButtonUp")
}
int KOrvanSocialMemberSelectDlg::OnLButtonClick(const KPoint& o, const KPoint& c) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonClick(o, c);
    return 1;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnLButtonClick")
}
int KOrvanSocialMemberSelectDlg::OnRButtonClick(const KPoint& o, const KPoint& c) {
    K_GUARD_BEGIN
    KDialogBase::OnRButtonClick(o, c);
    return 1;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnRButtonClick")
}
int KOrvanSocialMemberSelectDlg::OnLButtonDBClick(const KPoint& o, const KPoint& c) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDBClick(o, c);
    return 1;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnLButtonDBClick")
}
int KOrvanSocialMemberSelectDlg::OnRButtonDBClick(const KPoint& o, const KPoint& c) {
    K_GUARD_BEGIN
    KDialogBase::OnRButtonDBClick(o, c);
    return 1;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnRButtonDBClick")
}
int KOrvanSocialMemberSelectDlg::OnMouseMove(const KPoint& o, const KPoint& c, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    KDialogBase::OnMouseMove(o, c, dx, dy);
    // Moves count as taken as well, so windows under the picker get no hover changes from them.
    return 1;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnMouseMove")
}
int KOrvanSocialMemberSelectDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    KDialogBase::OnMouseWheel(delta);
    return 1;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnMouseWheel")
}
int KOrvanSocialMemberSelectDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    KDialogBase::OnKey(key);
    // This also holds back keys that the base does nothing with, so shortcuts handled elsewhere do
    // not fire through the picker.
    return 1;
    K_GUARD_END(u"KOrvanSocialMemberSelectDlg::OnKey")
}
