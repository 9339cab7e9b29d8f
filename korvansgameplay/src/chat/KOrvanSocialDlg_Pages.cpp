// KOrvanSocialDlg: its pages, switches, guide tips, help and the pop-up
// input answers it checks for its pages (the class: chat/KOrvanSocialDlg.h).
#include <string>

#include "base/NpcMenuHooks.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "chat/BlacksManager.h"
#include "chat/IgnoreWordManager.h"
#include "chat/KBlackPage.h"
#include "chat/KFriendPage.h"
#include "ui/SocialWindowSupport.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "guild/KGuildPage.h"
#include "chat/KOrvanSocialDlg.h"
#include "chat/KOrvanHusbandWifePage.h"
#include "mail/MarriageManager.h"
#include "base/KPlayerFace.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

using namespace social_wire;

namespace {


// The feature switches are asked again on each call, so one turned off while the window is up
// takes effect at the next click or refresh.
bool GuildOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLEGUILD); }
bool SweetheartOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLESWEETHEART); }
// A missing button counts as disabled, so a switch that InitWindow could not bind also blocks its
// page.
bool Disabled(const KButtonBase* button) { return !button || button->m_nButtonState == 2; }

void EmptyTextBox() {
    const KBasicString text = StringText(4513);
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
}

// The checks of a typed text: false when it was refused (reported).
enum class ETyped { Name, GuildName, PersonMsg, BlackName };
// An empty text is refused for names, but an empty PersonMsg goes on and can be accepted: clearing
// the message is a valid answer. Without a word manager, a text that passes the empty check is
// accepted as it is.
bool Accept(const KBasicString& text, ETyped kind) {
    if (text.IsEmpty()) {
        if (kind == ETyped::BlackName) {
            Show(50603);
            return false;
        }
        if (kind != ETyped::PersonMsg) {
            EmptyTextBox();
            return false;
        }
    }
    if (CIgnoreWordManager::Exists()) {
        const CIgnoreWordManager* words = CIgnoreWordManager::Instance();
        // Names must pass both word lists, a personal message only the chat list. A word found
        // only by CheckCreateIgnoreWord therefore refuses a friend's name but not a message.
        const bool hit = words->CheckChatIgnoreWord(text) ||
                         (kind != ETyped::PersonMsg && words->CheckCreateIgnoreWord(text));
        if (hit) {
            Show(kind == ETyped::PersonMsg || kind == ETyped::GuildName ? 5026 : 5027);
            return false;
        }
    }
    return true;
}

// The pointer must have been passed as a KWindowBase* and the window must still exist, because
// IsKindOf is called through it. A null owner or a window of another kind gives null, and the
// answer is then dropped without a message.
KOrvanSocialDlg* Owner(void* owner) {
    auto* window = static_cast<KWindowBase*>(owner);
    return window && window->IsKindOf(KRUNTIME_CLASS(KOrvanSocialDlg)) ? static_cast<KOrvanSocialDlg*>(window) : nullptr;
}

}  // namespace

void KOrvanSocialDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    int32_t next = 0;
    bool stop = false;
    // Hands out the children in layout order, one per call. Once the list is used up, this and all
    // later calls give null, so a short layout leaves the remaining members null. The order of the
    // calls below is therefore the layout contract: four pages (children 0 to 3), the frame (4),
    // the switches from 5 on, then the help button. Moving one call shifts the binding of all that
    // follow.
    auto get = [&]() -> KWindowBase* {
        if (stop || next >= m_vecChild.Count()) {
            stop = true;
            return nullptr;
        }
        return m_vecChild[next++];
    };
    m_pFriendPage = As<KFriendPage>(get());
    m_pBlackPage = As<KBlackPage>(get());
    m_pGuildPage = As<KGuildPage>(get());
    m_pHusbandWifePage = As<KOrvanHusbandWifePage>(get());
    KPropertyPageBase* pages[] = {m_pFriendPage, m_pBlackPage, m_pGuildPage, m_pHusbandWifePage};
    for (KPropertyPageBase* page : pages)
        if (page) {
            m_PageManager.AddPage(page);
            page->ShowWindow(eShow_Hide, 0);
        }
    m_pFrame = get();
    // The loop variable is a reference to the pointer, so the assignment fills the array slot
    // itself.
    for (KButtonBase*& button : m_apSwitchBtn) button = As<KButtonBase>(get());
    m_pHelpBtn = As<KButtonBase>(get());
    // Wraps a handler without arguments in the button's click signature and skips missing buttons.
    // The handlers capture this, so they must not be called after the dialog is gone.
    auto onClick = [](KButtonBase* button, auto handler) {
        if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
    };
    onClick(m_apSwitchBtn[0], [this] { OnSwitchPage1(); });
    onClick(m_apSwitchBtn[1], [this] { OnSwitchPage2(); });
    onClick(m_apSwitchBtn[2], [this] { OnSwitchPage3(); });
    onClick(m_apSwitchBtn[3], [this] { OnSwitchPage4(); });
    if (m_pHelpBtn) {
        // Without a system config the version counts as 0, which hides the help button; only 1 and
        // 2 show it.
        const int32_t open = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0;
        m_pHelpBtn->ShowWindow(open == 1 || open == 2 ? eShow_Show : eShow_Hide, 0);
        onClick(m_pHelpBtn, [this] { OnOpenHelpDlg(); });
    }
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSocialDlg::InitWindow")
}

int KOrvanSocialDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        const KPlayerFace main = KPlayerFace::MainPlayer();
        KOrvanGuideTipDlg* tips = KOrvansWindowManager::s_pGuideTipDlg;
        // Flag 26 alone decides about both tips: once it is set, tip 27 is not popped here either.
        if (main && tips && !main.GetGameFunctionFlag(0, 26)) {
            tips->PopTip(26, 0xFE01, StringText(14138), 0);
            tips->PopTip(27, 0xFE02, StringText(14140), 0);
        }
        // Each opening starts on the friend page, whatever page was current when the window was
        // closed, and brings the switches up to date with the guild and marriage state.
        SwitchToFirstPage();
    } else {
        m_PageManager.HideAllPage();
        // Closing this window also hides the dialog of kind 3, without asking who opened it.
        if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, 3, 0);
    }
    return result;
    K_GUARD_END(u"KOrvanSocialDlg::OnShowWindow")
}

void KOrvanSocialDlg::OnCancel() { K_GUARD_BEGIN ShowWindow(eShow_Hide, 0);  K_GUARD_END(u"KOrvanSocialDlg::OnCancel") }

void KOrvanSocialDlg::SwitchToFirstPage() {
    K_GUARD_BEGIN
    if (m_pFriendPage) m_PageManager.ShowPage(m_pFriendPage->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanSocialDlg::SwitchToFirstPage")
}

// Rebuilds the switches from the current page and the player's state, so it has to run after each
// ShowPage. The steps build on each other: first all go to state 0, then the current page's switch
// to 1, and last the guild switch may be overruled with 2.
void KOrvanSocialDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    for (KButtonBase* button : m_apSwitchBtn)
        if (button) button->SetButtonDefaultState(0);
    const KPropertyPageBase* current = m_PageManager.GetCurrentPage();
    const KPropertyPageBase* pages[] = {m_pFriendPage, m_pBlackPage, m_pGuildPage, m_pHusbandWifePage};
    m_nPressedSwitch = -1;
    // The test of current keeps a page that was not bound from matching when there is no current
    // page, since both would be null.
    for (int32_t i = 0; i < 4; ++i)
        if (current && pages[i] == current) m_nPressedSwitch = i;
    if (m_nPressedSwitch >= 0) {
        if (m_apSwitchBtn[m_nPressedSwitch]) m_apSwitchBtn[m_nPressedSwitch]->SetButtonDefaultState(1);
    } else if (current) {
        // Every page change goes through the four pages; another current
        // page is a wrong layout, not input: logged, the switches stay up.
        Log(LOG_ERROR, u"(%s:%d) %s\n", u"src\\KOrvanSocialDlg", 208, u"Fatal Error!!");
    }
    const bool inGuild = CGuildManager::Exists() && CGuildManager::Instance()->m_bHasGuild != 0;
    // This comes after the pressed state on purpose. If the guild page is current and the player
    // has no guild, m_nPressedSwitch is 2 and button 2 goes through 0, 1 and 2, ending disabled;
    // m_nPressedSwitch keeps its 2.
    if (m_apSwitchBtn[2] && (!GuildOn() || !inGuild)) m_apSwitchBtn[2]->SetButtonDefaultState(2);
    if (m_apSwitchBtn[3]) {
        const bool married = CMarriageManager::Exists() && !CMarriageManager::Instance()->IsSingle();
        // Unlike the guild switch, this one is hidden rather than disabled, and it needs both the
        // feature and a marriage. Without a marriage manager the player counts as not married.
        m_apSwitchBtn[3]->ShowWindow(SweetheartOn() && married ? eShow_Show : eShow_Hide, 0);
    }
    K_GUARD_END(u"KOrvanSocialDlg::RefreshSwitchBtnState")
}

void KOrvanSocialDlg::OnSwitchPage1() {
    K_GUARD_BEGIN
    if (Disabled(m_apSwitchBtn[0]) || !m_pFriendPage) return;
    m_PageManager.ShowPage(m_pFriendPage->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanSocialDlg::OnSwitchPage1")
}

void KOrvanSocialDlg::OnSwitchPage2() {
    K_GUARD_BEGIN
    if (Disabled(m_apSwitchBtn[1]) || !m_pBlackPage) return;
    m_PageManager.ShowPage(m_pBlackPage->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanSocialDlg::OnSwitchPage2")
}

void KOrvanSocialDlg::OnSwitchPage3() {
    K_GUARD_BEGIN
    if (!GuildOn() || Disabled(m_apSwitchBtn[2]) || !m_pGuildPage) return;
    m_PageManager.ShowPage(m_pGuildPage->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanSocialDlg::OnSwitchPage3")
}

void KOrvanSocialDlg::OnSwitchPage4() {
    K_GUARD_BEGIN
    if (!SweetheartOn() || Disabled(m_apSwitchBtn[3]) || !m_pHusbandWifePage) return;
    m_PageManager.ShowPage(m_pHusbandWifePage->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanSocialDlg::OnSwitchPage4")
}

// Drops the member selection before the page refreshes its buttons, so that refresh already sees
// -1. The page itself is not hidden or changed. The disabled switch lasts only until the next
// RefreshSwitchBtnState, which sets it to 0 or 1 again if the guild manager still reports a guild.
void KOrvanSocialDlg::DisableGuildPage() {
    K_GUARD_BEGIN
    if (KGuildPage* guild = GetGuildPage()) {
        guild->m_nSelectMember = -1;
        guild->RefreshButtonState();
    }
    if (m_apSwitchBtn[2]) m_apSwitchBtn[2]->SetButtonDefaultState(2);
    K_GUARD_END(u"KOrvanSocialDlg::DisableGuildPage")
}

void KOrvanSocialDlg::OnOpenHelpDlg() { K_GUARD_BEGIN KOrvanHelpVirClass::OpenRegionExposition(kHelpEntry);  K_GUARD_END(u"KOrvanSocialDlg::OnOpenHelpDlg") }

// ---- the pop-up input's answers -----------------------------------------------------------

void KOrvanSocialDlg::UpdateFriendPage_AdviseMsg(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    KBasicString text;
    KOrvanSocialDlg* social = Owner(owner);
    if (!social || !PopupText(data, size, text) || !Accept(text, ETyped::PersonMsg)) return;
    if (social->m_pFriendPage) social->m_pFriendPage->UpdateEditAdviseMsg(text, 1);
    K_GUARD_END(u"KOrvanSocialDlg::UpdateFriendPage_AdviseMsg")
}

void KOrvanSocialDlg::UpdateFriendPage_AddFriend(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    KBasicString text;
    KOrvanSocialDlg* social = Owner(owner);
    // As a Name, an empty text brings up the message box and never reaches the friend page.
    if (!social || !PopupText(data, size, text) || !Accept(text, ETyped::Name)) return;
    if (social->m_pFriendPage) social->m_pFriendPage->UpdateBtnAddFriend(text);
    K_GUARD_END(u"KOrvanSocialDlg::UpdateFriendPage_AddFriend")
}

void KOrvanSocialDlg::UpdateGuildPage_InputGuildName(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    KBasicString text;
    KOrvanSocialDlg* social = Owner(owner);
    if (!social || !PopupText(data, size, text) || !Accept(text, ETyped::GuildName)) return;
    // Goes through GetGuildPage rather than the member, so a guild page nested deeper in the
    // window is found too.
    if (KGuildPage* page = social->GetGuildPage()) page->UpdateInputGuildName(text);
    K_GUARD_END(u"KOrvanSocialDlg::UpdateGuildPage_InputGuildName")
}

void KOrvanSocialDlg::UpdateGuildPage_ChangeGuildName(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    KBasicString text;
    // The owner serves only as a check here, since the rename goes straight to the server and no
    // page is needed. The result of the send is not looked at.
    if (Owner(owner) && PopupText(data, size, text) && Accept(text, ETyped::GuildName)) SendGuildRename(text);
    // The guild NPC's rename function ends whatever was typed.
    // (The view closes through the NPC menu; without it there is none.)
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (main && SNpcMenuHooks::HasNpcMenu()) main.ToggleNpcFuncView(2, 48, 0);
    K_GUARD_END(u"KOrvanSocialDlg::UpdateGuildPage_ChangeGuildName")
}

// Returns -1 for a name outside 1 to 16 characters or a failed send. 0 means only that the message
// was sent, not that the server took the name.
int KOrvanSocialDlg::SendGuildRename(const KBasicString& name) {
    K_GUARD_BEGIN
    const int32_t n = name.Length();
    if (n < 1 || n > 16) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, eMainFuncType_Guild, 73);
    message.WriteU8(uint8_t(n));
    message.WriteU8(0);
    // The name field has a fixed size of 17 units, so the message length does not depend on the
    // name. A name of 5 gives 5 characters and 12 zeros; even the longest, 16, leaves one zero at
    // the end.
    for (int32_t i = 0; i < 17; ++i) message.WriteU16(i < n ? uint16_t(name.c_str()[i]) : 0);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"KOrvanSocialDlg::SendGuildRename")
}

void KOrvanSocialDlg::UpdateGuildPage_AddMember(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    KBasicString text;
    KOrvanSocialDlg* social = Owner(owner);
    if (!social || !PopupText(data, size, text) || !Accept(text, ETyped::Name)) return;
    if (KGuildPage* page = social->GetGuildPage()) page->UpdateBtnAddMember(text);
    K_GUARD_END(u"KOrvanSocialDlg::UpdateGuildPage_AddMember")
}

void KOrvanSocialDlg::UpdateBlackPage_AddMember(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    KBasicString text;
    KOrvanSocialDlg* social = Owner(owner);
    // BlackName differs from Name only when the text is empty: notice 50603 is shown in place of
    // the message box.
    if (!social || !PopupText(data, size, text) || !Accept(text, ETyped::BlackName)) return;
    if (social->m_pBlackPage) social->m_pBlackPage->UpdateBtnAddMember(text);
    K_GUARD_END(u"KOrvanSocialDlg::UpdateBlackPage_AddMember")
}
