#pragma once
// What the chat-room manager and the lobby windows ask of each other
// without including each other's area: the manager (chat/) reaches the
// lobby (mail/) through IChatRoomLobby, which the lobby windows implement;
// the lobby and the new-room window reach the manager's check, the room
// window and the chat's name filter through SChatRoomHooks, which the chat
// area sets when the program loads (chat/ChatRoomHooks_Set.cpp). Without
// the hooks the check allows, no room window takes data and no filter runs.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Chat.h"
#include "core/KBasicString.h"
#include "files/KSystemConfig.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

class IChatRoomLobby {
public:
    virtual ~IChatRoomLobby() noexcept(false) = default;
    // A lobby page: the payload of 21/1 or 21/3 from its page byte on.
    virtual void SetLobbyPageData(const uint8_t* data, int32_t size) = 0;
    // The room the server asked a password for (21/13).
    virtual void SetPendingRoomID(uint16_t room) = 0;
    virtual uint16_t GetPendingRoomID() const = 0;
    // Opens the password input for the pending room; false without it.
    virtual bool AskPendingRoomPassword() = 0;
    virtual KDialogBase* LobbyDialog() = 0;

    // The lobby of the region (2086 in English regions, else 2050), or null.
    static IChatRoomLobby* Find() {
        if (!KWindowManager::Exists()) return nullptr;
        return KWindowManager::Instance()->FindDialog<IChatRoomLobby>(
            uint16_t(KSystemConfig::IsEnglishRegionLoaded() ? eDialog_ChatRoomLobbyExtendDlg : eDialog_ChatRoomLobbyDlg));
    }
};

struct SChatRoomHooks {
    // CChatRoomManager::CheckMainPlayerStateForChatRoom: 0 allowed, -1 not
    // (its message shown); 0 without the manager.
    static int32_t CheckMainPlayerState(int32_t requestKind) {
        return s_pfnCheckMainPlayerState ? s_pfnCheckMainPlayerState(requestKind) : 0;
    }
    // The room window of the region takes the administrator and the
    // information text (SetChatRoomData); nothing without one.
    static void SetRoomWindowData(uint64_t adminUid, const KBasicString& adminName, const KBasicString& info) {
        if (s_pfnSetRoomWindowData) s_pfnSetRoomWindowData(adminUid, adminName, info);
    }
    // The chat's filter for typed names (CChatManager::NameFilterCallback),
    // or null.
    static inline int (*s_pfnNameFilter)(const char16_t* typed, char16_t* out, int32_t capacity) = nullptr;

    static inline int32_t (*s_pfnCheckMainPlayerState)(int32_t requestKind) = nullptr;
    static inline void (*s_pfnSetRoomWindowData)(uint64_t adminUid, const KBasicString& adminName,
                                                 const KBasicString& info) = nullptr;
};
