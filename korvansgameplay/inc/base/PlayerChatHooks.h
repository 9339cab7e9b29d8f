#pragma once
// What the player's area (pawn/) asks of the chat area above it without
// including it: the chat parser's waiting item link, the centre text
// window, the chat window's country-war mode, block and whisper, the
// emotion window, the social window's guild page, the friend and black
// lists and the chat room's leave box. The chat area's source
// (chat/PlayerChatHooks_Set.cpp) sets the hooks when the program loads;
// without them nothing is shown or sent, no page is found and no player is
// on the black list.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

struct SGuildMemberInfo;
struct SChatItemPack;

struct SPlayerChatHooks {
    // The item link the next game message takes (CChatManager::
    // SetPendingItemLink); nothing without the chat manager.
    static void SetPendingItemLink(const SChatItemPack& pack) {
        if (s_pfnSetPendingItemLink) s_pfnSetPendingItemLink(pack);
    }
    // The centre text window the window manager holds (KOrvanCenterInfoDlg
    // by its kind): a passing line of a centre type, and the kept line.
    static void ShowCenterInfo(const KBasicString& text, int32_t centerType) {
        if (s_pfnShowCenterInfo) s_pfnShowCenterInfo(text, centerType);
    }
    static void ShowCenterKeepInfo(const KBasicString& text) {
        if (s_pfnShowCenterKeepInfo) s_pfnShowCenterKeepInfo(text);
    }
    // A passing line in a colour (0xRRGGBB).
    static void ShowColorCenterInfo(const KBasicString& text, int32_t color) {
        if (s_pfnShowColorCenterInfo) s_pfnShowColorCenterInfo(text, color);
    }
    // The chat's country-war mode (CChatManager::SwitchCountryWarMode).
    static void SwitchCountryWarMode(int32_t on) {
        if (s_pfnSwitchCountryWarMode) s_pfnSwitchCountryWarMode(on);
    }
    // The chat window's block (KOrvanChannelSetDlg::SetUIBlock), and the
    // social window's friend and guild pages'.
    static void SetChatBlock(int32_t block) {
        if (s_pfnSetChatBlock) s_pfnSetChatBlock(block);
    }
    // The chat window whispers to the name, its input bar focused.
    static void WhisperTo(const KBasicString& name) {
        if (s_pfnWhisperTo) s_pfnWhisperTo(name);
    }
    // A shown emotion window reads its list again (KOrvanEmotionDlg::
    // UpdateData).
    static void RefreshShownEmotions() {
        if (s_pfnRefreshShownEmotions) s_pfnRefreshShownEmotions();
    }
    // The social window's guild page: a member's record by id (null without
    // the window, the page or the member), and the guild's renaming
    // (KGuildPage::GetMemberInfoByUID, ChangeGuildName).
    static const SGuildMemberInfo* SocialGuildMember(uint64_t memberId) {
        return s_pfnSocialGuildMember ? s_pfnSocialGuildMember(memberId) : nullptr;
    }
    static void ChangeSocialGuildName() {
        if (s_pfnChangeSocialGuildName) s_pfnChangeSocialGuildName();
    }
    // The friend list's requests (CFriendsManager::C2SAddFriend,
    // C2SDelFriend, C2SMoveFriend).
    static void AddFriend(const KBasicString& name) {
        if (s_pfnAddFriend) s_pfnAddFriend(name);
    }
    static void DeleteFriend(uint8_t group, uint64_t friendId) {
        if (s_pfnDeleteFriend) s_pfnDeleteFriend(group, friendId);
    }
    static void MoveFriend(uint64_t ownId, uint64_t friendId, uint32_t fromGroup, uint32_t toGroup) {
        if (s_pfnMoveFriend) s_pfnMoveFriend(ownId, friendId, fromGroup, toGroup);
    }
    // The black list: its question before adding a name (CBlacksManager::
    // AddBlackAsk), the Yes of its add or remove box (25 or 26), whether it
    // holds a player (the list made when there is none), and whether it
    // holds one with the name it keeps (no list: no).
    static void AskAddBlack(const KBasicString& name) {
        if (s_pfnAskAddBlack) s_pfnAskAddBlack(name);
    }
    static void BlackListBoxYes(uint16_t code) {
        if (s_pfnBlackListBoxYes) s_pfnBlackListBoxYes(code);
    }
    static bool IsBlackListed(uint64_t id) { return s_pfnIsBlackListed && s_pfnIsBlackListed(id); }
    static bool FindBlackName(uint64_t id, KBasicString& name) {
        return s_pfnFindBlackName && s_pfnFindBlackName(id, name);
    }
    // The Yes of the chat room's leave box (KOrvanChatRoomVirClass::
    // OnLeaveRoomMsgDlgCallBack).
    static void LeaveChatRoomYes() {
        if (s_pfnLeaveChatRoomYes) s_pfnLeaveChatRoomYes();
    }
    // The chat-room window of the region (0x827 in the English regions,
    // else 0x804): true with the id of the room's administrator it holds
    // (KOrvanChatRoomVirClass::GetAdminUID); false without the window.
    static bool ChatRoomAdmin(uint64_t& adminId) {
        adminId = 0;
        return s_pfnChatRoomAdmin && s_pfnChatRoomAdmin(adminId);
    }

    static inline void (*s_pfnSetPendingItemLink)(const SChatItemPack& pack) = nullptr;
    static inline void (*s_pfnShowCenterInfo)(const KBasicString& text, int32_t centerType) = nullptr;
    static inline void (*s_pfnShowColorCenterInfo)(const KBasicString& text, int32_t color) = nullptr;
    static inline void (*s_pfnShowCenterKeepInfo)(const KBasicString& text) = nullptr;
    static inline void (*s_pfnSwitchCountryWarMode)(int32_t on) = nullptr;
    static inline void (*s_pfnSetChatBlock)(int32_t block) = nullptr;
    static inline void (*s_pfnWhisperTo)(const KBasicString& name) = nullptr;
    static inline void (*s_pfnRefreshShownEmotions)() = nullptr;
    static inline const SGuildMemberInfo* (*s_pfnSocialGuildMember)(uint64_t memberId) = nullptr;
    static inline void (*s_pfnChangeSocialGuildName)() = nullptr;
    static inline void (*s_pfnAddFriend)(const KBasicString& name) = nullptr;
    static inline void (*s_pfnDeleteFriend)(uint8_t group, uint64_t friendId) = nullptr;
    static inline void (*s_pfnMoveFriend)(uint64_t ownId, uint64_t friendId, uint32_t fromGroup,
                                          uint32_t toGroup) = nullptr;
    static inline void (*s_pfnAskAddBlack)(const KBasicString& name) = nullptr;
    static inline void (*s_pfnBlackListBoxYes)(uint16_t code) = nullptr;
    static inline bool (*s_pfnIsBlackListed)(uint64_t id) = nullptr;
    static inline bool (*s_pfnFindBlackName)(uint64_t id, KBasicString& name) = nullptr;
    static inline void (*s_pfnLeaveChatRoomYes)() = nullptr;
    static inline bool (*s_pfnChatRoomAdmin)(uint64_t& adminId) = nullptr;
};
