// The chat area's answers to the player's area (base/PlayerChatHooks.h),
// set when the program loads.
#include "base/PlayerChatHooks.h"
#include "base/HyperLinkData.h"
#include "chat/BlacksManager.h"
#include "chat/ChatManager.h"
#include "chat/FriendsManager.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "chat/KOrvanChatRoomWindows.h"
#include "chat/KFriendPage.h"
#include "chat/KOrvanEmotionDlg.h"
#include "chat/KOrvanSocialDlg.h"
#include "guild/KGuildPage.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

// Null comes back both when there is no window manager and when the dialog is not found. The three
// centre-text hooks below test for it, so a text sent while the window is absent is dropped, not
// queued.
KOrvanCenterInfoDlg* PlayerChatCenterWindow() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanCenterInfoDlg>(KOrvanCenterInfoDlg::kKind);
}

// Answers the Yes button of both black list boxes, the one that adds and the one that removes. The
// name is not passed in: it is the manager's pending name, so that must still be the one the box
// asked about when Yes arrives.
void PlayerChatBlackListBoxYes(uint16_t code) {
    if (!CBlacksManager::Exists()) return;
    CBlacksManager* blacks = CBlacksManager::Instance();
    const KBasicString name = blacks->GetPendingName();
    // Any code other than kAddBoxCode counts as a removal, so a third kind of box would need its
    // own test here.
    if (code == CBlacksManager::kAddBoxCode)
        blacks->C2SAddBlack(name);
    else
        blacks->C2SDelBlack(name);
}

// Null means that either the social window or its guild page is absent; callers need not tell the
// two apart.
KGuildPage* PlayerChatSocialGuildPage() {
    KOrvanSocialDlg* social = KOrvanSocialDlg::Find();
    return social ? social->GetGuildPage() : nullptr;
}

// FindBlack reports a miss with a negative number, so index 0 is a valid hit. On false the
// caller's name is left as it was; on true it is overwritten, with an empty string if the entry
// pointer came back null.
bool PlayerChatFindBlackName(uint64_t id, KBasicString& name) {
    SBlackData* black = nullptr;
    if (!CBlacksManager::Exists() || CBlacksManager::Instance()->FindBlack(id, &black) < 0) return false;
    name = black ? black->m_strName : KBasicString();
    return true;
}

// One comma expression assigns the hooks from top to bottom while the program's globals are
// initialised, and its last operand, true, becomes the constant's value. A new hook has to be
// added before that true. Code that runs during the initialisation of another source file's
// globals can't count on the hooks being set yet.
const bool g_bPlayerChatHooksSet =
    (SPlayerChatHooks::s_pfnSetPendingItemLink =
         [](const SChatItemPack& pack) {
             if (CChatManager::Exists()) CChatManager::Instance()->SetPendingItemLink(pack);
         },
     SPlayerChatHooks::s_pfnShowCenterInfo =
         [](const KBasicString& text, int32_t centerType) {
             // The window is looked up again on each call and no pointer is kept, so a window that
             // was closed and made anew is still found.
             if (KOrvanCenterInfoDlg* centre = PlayerChatCenterWindow()) centre->ShowCenterInfo(text, centerType);
         },
     SPlayerChatHooks::s_pfnShowColorCenterInfo =
         [](const KBasicString& text, int32_t color) {
             if (KOrvanCenterInfoDlg* centre = PlayerChatCenterWindow()) centre->ShowColorCenterInfo(text, color);
         },
     SPlayerChatHooks::s_pfnShowCenterKeepInfo =
         [](const KBasicString& text) {
             if (KOrvanCenterInfoDlg* centre = PlayerChatCenterWindow()) centre->ShowCenterKeepInfo(text);
         },
     SPlayerChatHooks::s_pfnSwitchCountryWarMode =
         [](int32_t on) {
             if (CChatManager::Exists()) CChatManager::Instance()->SwitchCountryWarMode(on);
         },
     SPlayerChatHooks::s_pfnSetChatBlock =
         [](int32_t block) {
             if (KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg) chat->SetUIBlock(block);
             // The social window's friend and guild pages whisper too.
             if (KOrvanSocialDlg* social = KOrvanSocialDlg::Find()) {
                 // Each page is tested on its own, so a missing friend page does not keep the
                 // guild page from getting the new block state.
                 if (social->m_pFriendPage) social->m_pFriendPage->SetUIBlock(block);
                 if (KGuildPage* guild = social->GetGuildPage()) guild->SetUIBlock(block);
             }
         },
     SPlayerChatHooks::s_pfnWhisperTo =
         [](const KBasicString& name) {
             if (KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg) {
                 // Chat type 80 is the same number that WhisperToName in SocialWindowHooks_Set.cpp
                 // writes as 0x50. The two whisper paths take the same three steps, so a change to
                 // one belongs in the other too.
                 chat->SetNowChatType(80);
                 chat->SetWhisperTarget(name);
                 chat->SetFocusMessageInputBar();
             }
         },
     SPlayerChatHooks::s_pfnRefreshShownEmotions =
         [] {
             // A hidden emotion window is left alone; only a visible one is brought up to date.
             if (KOrvanEmotionDlg* emotions = KOrvanEmotionDlg::Find())
                 if (emotions->IsVisible()) emotions->UpdateData();
         },
     SPlayerChatHooks::s_pfnSocialGuildMember =
         [](uint64_t memberId) -> const SGuildMemberInfo* {
             KGuildPage* page = PlayerChatSocialGuildPage();
             // A null result can mean no guild page or a null answer from the page itself, so it
             // does not prove that the member is unknown.
             return page ? page->GetMemberInfoByUID(memberId) : nullptr;
         },
     SPlayerChatHooks::s_pfnChangeSocialGuildName =
         [] {
             if (KGuildPage* page = PlayerChatSocialGuildPage()) page->ChangeGuildName();
         },
     SPlayerChatHooks::s_pfnAddFriend =
         [](const KBasicString& name) { CFriendsManager::Instance()->C2SAddFriend(name); },
     SPlayerChatHooks::s_pfnDeleteFriend =
         [](uint8_t group, uint64_t friendId) { CFriendsManager::Instance()->C2SDelFriend(group, friendId); },
     SPlayerChatHooks::s_pfnMoveFriend =
         [](uint64_t ownId, uint64_t friendId, uint32_t fromGroup, uint32_t toGroup) {
             CFriendsManager::Instance()->C2SMoveFriend(ownId, friendId, fromGroup, toGroup);
         },
     SPlayerChatHooks::s_pfnAskAddBlack =
         [](const KBasicString& name) { CBlacksManager::Instance()->AddBlackAsk(name, 0); },
     SPlayerChatHooks::s_pfnBlackListBoxYes = &PlayerChatBlackListBoxYes,
     SPlayerChatHooks::s_pfnIsBlackListed = [](uint64_t id) { return CBlacksManager::Instance()->FindBlack(id) >= 0; },
     SPlayerChatHooks::s_pfnFindBlackName = &PlayerChatFindBlackName,
     SPlayerChatHooks::s_pfnLeaveChatRoomYes =
         [] {
             if (KOrvanChatRoomVirClass* room = KOrvanChatRoomVirClass::Find()) room->OnLeaveRoomMsgDlgCallBack();
         },
     SPlayerChatHooks::s_pfnChatRoomAdmin =
         [](uint64_t& adminId) {
             // adminId is written only when the room window is found. Without one the hook returns
             // false and the caller's value stays, so the result has to be checked before the id
             // is used.
             const KOrvanChatRoomVirClass* room = KOrvanChatRoomVirClass::Find();
             if (room) adminId = room->GetAdminUID();
             return room != nullptr;
         },
     true);

}  // namespace
