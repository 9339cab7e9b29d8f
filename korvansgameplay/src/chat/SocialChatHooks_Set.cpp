// The chat area's answers to the areas below it (base/SocialChatHooks.h),
// set when the program loads.
#include <string_view>

#include "base/SocialChatHooks.h"
#include "chat/ChatManager.h"
#include "chat/IgnoreWordManager.h"
#include "chat/KOrvanSocialMemberSelectDlg.h"
#include "ui/KWindowManager.h"

namespace {

// A hit in either the chat check or the create check is enough, and the second runs only if the
// first finds nothing. Without a word manager each text passes.
bool HasForbiddenWord(const KBasicString& text) {
    if (!CIgnoreWordManager::Exists()) return false;
    const CIgnoreWordManager* words = CIgnoreWordManager::Instance();
    return words->CheckChatIgnoreWord(text) || words->CheckCreateIgnoreWord(text);
}

// Returns 0 when the text was handled or there is no chat manager, and -1 when it can't be split.
// A result of 0 does not promise a link text: out changes only if the parse below returns 1.
int32_t BubbleLinkText(const KBasicString& packed, KBasicString& out) {
    if (!CChatManager::Exists()) return 0;
    CChatManager* chat = CChatManager::Instance();
    KBasicString plain;
    SChatItemPack pack;
    const int split = chat->SeparateItemPackdata4String(packed, plain, pack);
    // Split result 0 makes the unpacked item the pending link before the parse. Result 101 goes on
    // to the parse without setting one here. Any other result, say 5, ends with -1 and no parse.
    if (split == 0) {
        chat->SetPendingItemLink(pack);
    } else if (split != 101) {
        return -1;
    }
    SHyperLinkData link;
    link.m_nValue = -1;
    if (chat->ParseSingleHyperLink(std::u16string_view(u"T"), &link, KColor(255, 255, 255, 255)) == 1) out = link.m_strText;
    return 0;
}

// Narrower than HasForbiddenWord: the create check is not asked.
bool HasForbiddenChatWord(const KBasicString& text) {
    return CIgnoreWordManager::Exists() && CIgnoreWordManager::Instance()->CheckChatIgnoreWord(text) != 0;
}

// False without a manager, and out is then untouched, so the caller has to go on with its own
// text.
bool MaskChatWords(const KBasicString& text, KBasicString& out) {
    return CIgnoreWordManager::Exists() && CIgnoreWordManager::Instance()->ReplaceChatIgnoreWord(text, out) != 0;
}

void OpenPickerFor(uint16_t kind) {
    KOrvanSocialMemberSelectDlg* picker = KOrvanSocialMemberSelectDlg::Find();
    if (!picker) return;
    // The request kind is stored before the dialog is locked open, so whatever the picker does in
    // answer to LockDialog already sees the new kind.
    picker->SetRequestDlgKind(kind);
    KWindowManager::Instance()->LockDialog(KOrvanSocialMemberSelectDlg::kKind, 0, 1, 0);
}

// Comma-chained assignments run at program load, as in PlayerChatHooks_Set.cpp; true is only the
// constant's value.
const bool g_bSocialChatHooksSet = (SSocialChatHooks::s_pfnHasForbiddenWord = HasForbiddenWord,
                                    SSocialChatHooks::s_pfnHasForbiddenChatWord = HasForbiddenChatWord,
                                    SSocialChatHooks::s_pfnMaskForbiddenChatWords = MaskChatWords,
                                    SSocialChatHooks::s_pfnOpenMemberPicker = OpenPickerFor,
                                    SSocialChatHooks::s_pfnBubbleLinkText = BubbleLinkText, true);

}  // namespace
