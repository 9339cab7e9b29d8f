#pragma once
// What the guild's pages and windows ask of the social windows of the chat
// area without including it: the social window (KOrvanSocialDlg) that holds
// the guild page, the answers it gives the guild page's input boxes, the
// member picker (KOrvanSocialMemberSelectDlg) whose guild page lists the
// members, and the chat input line's whisper. The chat area's source
// (chat/SocialWindowHooks_Set.cpp) sets the hooks when the program loads;
// without them there is no social window, no picker and no whisper, and an
// input box's answer does nothing.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

class KGuildPage;
class KPropertyPageBase;

struct SSocialWindowHooks {
    // The social window is there.
    static bool HasSocialWindow() { return s_pfnHasSocialWindow && s_pfnHasSocialWindow(); }
    // Its guild page (KOrvanSocialDlg::GetGuildPage), or null.
    static KGuildPage* GuildPage() { return s_pfnGuildPage ? s_pfnGuildPage() : nullptr; }
    // The main player has no guild any more: the window's guild page is
    // disabled and its first page shown (DisableGuildPage,
    // SwitchToFirstPage).
    static void LeaveGuildPage() {
        if (s_pfnLeaveGuildPage) s_pfnLeaveGuildPage();
    }
    // The window's answers to the guild page's input boxes, given to the
    // boxes as their callbacks (KOrvanSocialDlg::UpdateGuildPage_AddMember,
    // UpdateGuildPage_InputGuildName, UpdateGuildPage_ChangeGuildName).
    static void AddMemberInput(void* owner, const void* data, int32_t size) {
        if (s_pfnAddMemberInput) s_pfnAddMemberInput(owner, data, size);
    }
    static void GuildNameInput(void* owner, const void* data, int32_t size) {
        if (s_pfnGuildNameInput) s_pfnGuildNameInput(owner, data, size);
    }
    static void ChangeGuildNameInput(void* owner, const void* data, int32_t size) {
        if (s_pfnChangeGuildNameInput) s_pfnChangeGuildNameInput(owner, data, size);
    }

    // The member picker is there.
    static bool HasMemberPicker() { return s_pfnHasMemberPicker && s_pfnHasMemberPicker(); }
    // The picker's guild page (m_pGuildPage), or null.
    static KPropertyPageBase* PickerGuildPage() { return s_pfnPickerGuildPage ? s_pfnPickerGuildPage() : nullptr; }
    // The kind of the window the picker picks for (GetRequestDlgKind; 0
    // without the picker).
    static int32_t PickerRequestKind() { return s_pfnPickerRequestKind ? s_pfnPickerRequestKind() : 0; }
    // A picked name handed to the picker (DeliverName).
    static void DeliverPickedName(const KBasicString& name) {
        if (s_pfnDeliverPickedName) s_pfnDeliverPickedName(name);
    }

    // The chat input line set to whisper to a name and focused
    // (KOrvansWindowManager::s_pChannelSetDlg: chat type 0x50, the target,
    // the focus); nothing without the chat window.
    static void WhisperTo(const KBasicString& name) {
        if (s_pfnWhisperTo) s_pfnWhisperTo(name);
    }

    // The guild's leader changed: the chat window, when there is one,
    // rebuilds its chat-type menu (the war command entry follows the
    // leadership), for the map the player stands on and keeping his chat
    // type.
    static void RefreshChannelMenu() {
        if (s_pfnRefreshChannelMenu) s_pfnRefreshChannelMenu();
    }

    static inline bool (*s_pfnHasSocialWindow)() = nullptr;
    static inline void (*s_pfnRefreshChannelMenu)() = nullptr;
    static inline KGuildPage* (*s_pfnGuildPage)() = nullptr;
    static inline void (*s_pfnLeaveGuildPage)() = nullptr;
    static inline void (*s_pfnAddMemberInput)(void* owner, const void* data, int32_t size) = nullptr;
    static inline void (*s_pfnGuildNameInput)(void* owner, const void* data, int32_t size) = nullptr;
    static inline void (*s_pfnChangeGuildNameInput)(void* owner, const void* data, int32_t size) = nullptr;
    static inline bool (*s_pfnHasMemberPicker)() = nullptr;
    static inline KPropertyPageBase* (*s_pfnPickerGuildPage)() = nullptr;
    static inline int32_t (*s_pfnPickerRequestKind)() = nullptr;
    static inline void (*s_pfnDeliverPickedName)(const KBasicString& name) = nullptr;
    static inline void (*s_pfnWhisperTo)(const KBasicString& name) = nullptr;
};
