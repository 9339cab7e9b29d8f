// The social windows' answers to the guild (base/SocialWindowHooks.h).
#include "base/SocialWindowHooks.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "chat/KOrvanSocialDlg.h"
#include "chat/KOrvanSocialMemberSelectDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

// The window manager is tested before Find is called, so the hooks built on this answer null or
// nothing while there is no user interface.
KOrvanSocialDlg* SocialWindow() { return KWindowManager::Exists() ? KOrvanSocialDlg::Find() : nullptr; }
KOrvanSocialMemberSelectDlg* MemberPicker() { return KWindowManager::Exists() ? KOrvanSocialMemberSelectDlg::Find() : nullptr; }

// The guild page is disabled first and the first page chosen after that, so the window does not
// stay on a page that was just disabled.
void LeaveSocialGuildPage() {
    if (KOrvanSocialDlg* social = SocialWindow()) {
        social->DisableGuildPage();
        social->SwitchToFirstPage();
    }
}

void WhisperToName(const KBasicString& name) {
    KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg;
    if (!chat) return;
    // 0x50 is 80, the chat type that the player's whisper hook sets in PlayerChatHooks_Set.cpp.
    chat->SetNowChatType(0x50);
    chat->SetWhisperTarget(name);
    chat->SetFocusMessageInputBar();
}

// The hooks are filled in by one comma expression at program load. The three input hooks take the
// address of KOrvanSocialDlg functions directly, so no window lookup is made here before those
// run.
const bool g_bSocialWindowHooksSet =
    (SSocialWindowHooks::s_pfnHasSocialWindow = [] { return SocialWindow() != nullptr; },
     SSocialWindowHooks::s_pfnGuildPage = []() -> KGuildPage* {
         KOrvanSocialDlg* social = SocialWindow();
         return social ? social->GetGuildPage() : nullptr;
     },
     SSocialWindowHooks::s_pfnLeaveGuildPage = LeaveSocialGuildPage,
     SSocialWindowHooks::s_pfnAddMemberInput = &KOrvanSocialDlg::UpdateGuildPage_AddMember,
     SSocialWindowHooks::s_pfnGuildNameInput = &KOrvanSocialDlg::UpdateGuildPage_InputGuildName,
     SSocialWindowHooks::s_pfnChangeGuildNameInput = &KOrvanSocialDlg::UpdateGuildPage_ChangeGuildName,
     SSocialWindowHooks::s_pfnHasMemberPicker = [] { return MemberPicker() != nullptr; },
     SSocialWindowHooks::s_pfnPickerGuildPage = []() -> KPropertyPageBase* {
         // The page pointer is handed out from the picker as it stands and may be null even when
         // the picker exists.
         KOrvanSocialMemberSelectDlg* picker = MemberPicker();
         return picker ? picker->m_pGuildPage : nullptr;
     },
     SSocialWindowHooks::s_pfnPickerRequestKind = [] {
         KOrvanSocialMemberSelectDlg* picker = MemberPicker();
         // 0 stands for no picker, and a picker whose kind is 0 gives the same answer;
         // s_pfnHasMemberPicker tells the two cases apart.
         return picker ? picker->GetRequestDlgKind() : 0;
     },
     SSocialWindowHooks::s_pfnDeliverPickedName =
         [](const KBasicString& name) {
             // Without a picker the chosen name is dropped without a word to the caller.
             if (KOrvanSocialMemberSelectDlg* picker = MemberPicker()) picker->DeliverName(name);
         },
     SSocialWindowHooks::s_pfnWhisperTo = WhisperToName,
     SSocialWindowHooks::s_pfnRefreshChannelMenu =
         [] {
             // The first argument is worked out at the moment of the call: 1 on a country war map,
             // 0 elsewhere. A menu that was already built changes only when this hook is called
             // again.
             if (KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg)
                 chat->RefreshChannelTypeMenu(KOrvanChannelSetDlg::OnCountryWarMap() ? 1 : 0, 1);
         },
     true);

}  // namespace
