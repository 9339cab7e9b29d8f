// CChatRoomManager: the chat-room messages of the centre server (main type
// 21) and the check whether the main player may use chat rooms now.
#include "chat/ChatRoomManager.h"

#include "core/KException.h"

#include <algorithm>

#include "base/ChatRoomFaces.h"
#include "base/MapRecords.h"
#include "base/MiniGameHooks.h"
#include "base/StateWindowHooks.h"
#include "bridge/GameMessage.h"
#include "chat/IgnoreWordManager.h"
#include "chat/KOrvanChatRoomWindows.h"
#include "ui/SocialWindowSupport.h"
#include "mall/IBShopManager.h"
#include "base/KPlayerFace.h"
#include "pawn/KPlayerController.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

// Handles the chat-room messages: one switch reads fixed byte offsets from the payload, updates
// the room id kept on the main player and drives the lobby and room windows where they exist. That
// id is the shared state: commands 5 and 10 set it, LeaveRoom resets it to -1, and commands 7, 8,
// 15 and 20 drop messages for another room. An invitation either opens a question box or is
// declined at once through RefuseInvitation. A separate check tells callers whether the player's
// state and map allow chat rooms.
REGISTER_KSINGLETON(CChatRoomManager);

using namespace social_wire;

namespace {

constexpr size_t kMemberListOffset = 12;  // 21/10: the first member entry
constexpr size_t kRoomNameOffset = 408;   // 21/10: the room name (17 units)
// 442 is 408 plus 17 units of two bytes, so this name follows the room name directly.
constexpr size_t kAdminNameOffset = 442;  // 21/10: the administrator's name

// Gives -1 without a main player or controller. BusyState does not list -1, so a missing player
// does not count as busy.
int32_t MainPlayerState() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const KPlayerController* controller = main ? main.GetPlayerController() : nullptr;
    return controller ? controller->GetCurrentStateID() : -1;
}

// Shared by the state check and the invitation command, so a state added here blocks both.
bool BusyState(int32_t state) { return state == 5 || state == 7 || state == 9 || state == 12 || state == 17; }

SChatRoomMember ReadMember(const CMessageReader& message, size_t at) {
    SChatRoomMember member;
    member.uid = U64(message, at);
    member.name = Text(message, at + 8, CChatRoomManager::kNameUnits);
    return member;
}

// The box has no callback, so nothing follows from closing it. Without a window manager the text
// is dropped.
void OkBox(const KBasicString& text) {
    if (!KWindowManager::Exists()) return;
    KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
}
void OkBox(uint32_t id) { OkBox(StringText(id)); }

// The player left the room, or was sent out of it.
void LeaveRoom(KOrvanChatRoomVirClass* room, bool kicked) {
    // The id is reset before the window test, so the player leaves even when no window exists.
    // With -1 stored, ownRoom rejects later messages for the old room.
    if (const KPlayerFace main = KPlayerFace::MainPlayer()) main.SetChatRoomId(-1);
    if (!room) return;
    room->ClearChatRoomData();
    room->ShowWindow(eShow_Hide, 0);
    // A kicked player's window is hidden without going back to its default size.
    if (!kicked) room->LoadDefaultSize();
}

}  // namespace

// Returns 0 when chat rooms are allowed and -1 when the state or the map type forbids them. Only
// request kinds 1 and 2 show a text on refusal; other kinds are refused silently. A missing player
// or map gives type 0, which does not block.
int CChatRoomManager::CheckMainPlayerStateForChatRoom(int32_t requestKind) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const int32_t state = MainPlayerState();
    const int32_t mapType = main && main.GetNowMapData() ? main.GetNowMapData()->m_eInstanceType : 0;
    if (!BusyState(state) && mapType != 1 && mapType != 12) return 0;
    if (requestKind == 1) Show(14434);
    if (requestKind == 2) Show(14436);
    return -1;
    K_GUARD_END(u"CChatRoomManager::CheckMainPlayerStateForChatRoom")
}

void CChatRoomManager::RefuseInvitation(uint16_t room) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, eMainFuncType_ChatRoom, 17);
    // The body is the answer code 2, three zero bytes, then the room number at body offset 4.
    message.WriteU8(2);
    message.WriteZeros(3);
    message.WriteU16(room);
    SendGameMessage(message, false);
    K_GUARD_END(u"CChatRoomManager::RefuseInvitation")
}

int CChatRoomManager::ProcRecvChatRoomCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const int32_t current = main ? main.GetChatRoomId() : -1;
    // The room is widened to int32_t before comparing, so room 65535 stays 65535 and cannot match
    // the -1 of a player without a room. The current id was read before the switch, so it is the
    // one held before this message.
    auto ownRoom = [&](uint16_t room) { return current >= 0 && int32_t(room) == current; };
    const uint64_t ownId = main ? main.GetObjectID() : 0;
    const size_t size = message.Size();
    // Reports a short payload itself, so a case only has to return -1 when this gives false.
    auto needs = [&](size_t bytes) {
        if (size >= bytes) return true;
        GameMessageReceivers::DropShortPayload(u"CChatRoomManager::ProcRecvChatRoomCommand", byCmdType, int32_t(size),
                                               int32_t(bytes));
        return false;
    };
    switch (byCmdType) {
    case 1:
    case 3: {
        if (!needs(3)) return -1;
        const uint8_t n = U8(message, 2);
        // A page is a 4-byte head plus 76 bytes for each room: 3 rooms need 4 + 3 * 76 = 232
        // bytes. The test comes first because the lobby is handed the raw payload.
        if (size < 4 + size_t(n) * 76) {
            Log(LOG_ERROR, u"CChatRoomManager::ProcRecvChatRoomCommand() lobby page of %d rooms in %d bytes\n",
                int32_t(n), int32_t(size));
            return -1;
        }
        if (IChatRoomLobby* lobby = IChatRoomLobby::Find()) {
            lobby->SetLobbyPageData(message.Data(), int32_t(size));
            // Command 3 fills the page in the same way but leaves the dialog shown or hidden as it
            // was.
            if (byCmdType == 1) lobby->LobbyDialog()->ShowWindow(eShow_Show, 0);
        }
        return 0;
    }
    case 5: {
        if (!needs(2)) return -1;
        const uint16_t room = U16(message, 0);
        if (main) main.SetChatRoomId(room);
        if (IChatRoomLobby* lobby = IChatRoomLobby::Find()) lobby->LobbyDialog()->ShowWindow(eShow_Hide, 0);
        if (KOrvanChatRoomVirClass* window = KOrvanChatRoomVirClass::Find()) {
            window->SetChatRoomNo(room);
            window->RefreshButtonState();
            window->ShowWindow(eShow_Show, 0);
        }
        return 0;
    }
    case 7:
    case 20: {
        if (!needs(12)) return -1;
        if (!ownRoom(U16(message, 0))) return 0;
        const uint64_t uid = U64(message, 4);
        KOrvanChatRoomVirClass* window = KOrvanChatRoomVirClass::Find();
        // When the uid is the player's own, the whole room is closed instead of one member being
        // removed. Command 20 is the kicked form of 7 and adds a box.
        if (uid == ownId) {
            LeaveRoom(window, byCmdType == 20);
            if (byCmdType == 20) OkBox(14419);
            return 0;
        }
        if (window) {
            window->GetMemberWin()->RemoveMember(uid, byCmdType == 20 ? 1 : 0);
            window->UpdateMemberData();
        }
        return 0;
    }
    case 8: {
        if (!needs(20)) return -1;
        if (!ownRoom(U16(message, 0))) return 0;
        // This departure also names a new administrator: the leaver's uid is at 4, the successor's
        // at 12 and the successor's name at 20.
        const uint64_t leaver = U64(message, 4);
        KOrvanChatRoomVirClass* window = KOrvanChatRoomVirClass::Find();
        if (leaver == ownId) {
            LeaveRoom(window, false);
            return 0;
        }
        if (window) {
            window->SetNewAdmin(U64(message, 12), Text(message, 20, kNameUnits));
            window->GetMemberWin()->RemoveMember(leaver, 0);
            window->UpdateMemberData();
        }
        return 0;
    }
    case 10: {
        if (!needs(12)) return -1;
        const uint8_t asked = U8(message, 0), type = U8(message, 1);
        const uint16_t room = U16(message, 2);
        const uint64_t admin = U64(message, 4);
        // Counts the whole entries behind the 12-byte head; the division drops a partial one.
        const size_t room_for = size > kMemberListOffset ? (size - kMemberListOffset) / SChatRoomMember::kBytes : 0;
        // The smallest of three limits wins: if 8 members are announced but only 5 entries fit the
        // payload, 5 are read. The shortfall is logged and the player still joins.
        const int32_t n = std::min<int32_t>({int32_t(asked), kMaxRoomMembers, int32_t(room_for)});
        if (n < asked)
            Log(LOG_ERROR, u"CChatRoomManager::ProcRecvChatRoomCommand() 21/10 with %d members, %d read\n",
                int32_t(asked), n);
        // Stored before the window is looked up, so the join counts even without a window.
        if (main) main.SetChatRoomId(room);
        if (IChatRoomLobby* lobby = IChatRoomLobby::Find()) lobby->LobbyDialog()->ShowWindow(eShow_Hide, 0);
        KOrvanChatRoomVirClass* window = KOrvanChatRoomVirClass::Find();
        if (!window) return 0;
        window->SetChatRoomNo(room);
        const KBasicString adminName = Text(message, kAdminNameOffset, kNameUnits);
        KBasicString info;
        // Type 0 uses the room name from the payload, type 1 builds a title from the
        // administrator's name, and other types leave the info empty.
        if (type == 0) {
            info = Text(message, kRoomNameOffset, kNameUnits);
        } else if (type == 1) {
            info = adminName;
            info += StringText(14443);
        }
        window->SetChatRoomData(admin, adminName, info);
        for (int32_t i = 0; i < n; ++i)
            window->GetMemberWin()->AddMember(ReadMember(message, kMemberListOffset + size_t(i) * SChatRoomMember::kBytes));
        window->UpdateMemberData();
        if (window->IsHidden()) window->ShowWindow(eShow_Show, 0);
        return 0;
    }
    case 11: {
        if (!needs(8)) return -1;
        if (KOrvanChatRoomVirClass* window = KOrvanChatRoomVirClass::Find()) {
            // The payload starts with the member entry and no room number is read, so there is no
            // ownRoom test here.
            window->GetMemberWin()->AddMember(ReadMember(message, 0));
            window->UpdateMemberData();
        }
        return 0;
    }
    case 13: {
        if (!needs(2)) return -1;
        IChatRoomLobby* lobby = IChatRoomLobby::Find();
        if (!lobby) return 0;
        // The id must be stored first, because the password question takes no room argument.
        lobby->SetPendingRoomID(U16(message, 0));
        lobby->AskPendingRoomPassword();
        return 0;
    }
    case 15: {
        if (!needs(4)) return -1;
        if (!ownRoom(U16(message, 2))) return 0;
        const uint8_t colour = U8(message, 0);
        const KBasicString sender = Text(message, 4, kNameUnits);
        KBasicString text = Text(message, 38, kMaxLineUnits);
        // The filter writes to a second string, which then replaces the text. Without the word
        // manager the line is shown as received.
        if (CIgnoreWordManager::Exists()) {
            KBasicString masked;
            CIgnoreWordManager::Instance()->ReplaceChatIgnoreWord(text, masked);
            text = masked;
        }
        KOrvanChatRoomVirClass* window = KOrvanChatRoomVirClass::Find();
        if (!window) return 0;
        window->RecvMessage(sender, text, colour);
        // A hidden window still receives the line; the tip is raised in addition.
        if (window->IsHidden()) SStateWindowHooks::SetNewChatRoomTip(1);
        return 0;
    }
    case 16: {
        if (!needs(2)) return -1;
        const uint16_t room = U16(message, 0);
        const uint8_t type = U8(message, 2);
        const KBasicString inviter = Text(message, 4, kNameUnits);
        const KBasicString roomName = Text(message, 38, kNameUnits);
        KOrvanChatRoomVirClass* window = KOrvanChatRoomVirClass::Find();
        // Any of these declines for the player without asking. The room window is required because
        // it is passed to the box together with its callback.
        if (BusyState(MainPlayerState()) || SMiniGameHooks::PlayingMiniGame() || !CIBShopManager::IsHideIBShopDlg() || !window ||
            !KWindowManager::Exists()) {
            RefuseInvitation(room);
            return 0;
        }
        KBasicString text = inviter;
        text += StringText(14426);
        if (type != 1) text += roomName;
        text += StringText(14411);
        // The box carries the room as two bytes, low byte first: room 300 (0x012C) becomes 0x2C,
        // 0x01.
        const uint8_t data[2] = {uint8_t(room), uint8_t(room >> 8)};
        KWindowManager::Instance()->MessageBox(&text, 24, window, &KOrvanChatRoomVirClass::MessageDlgCallBack_ChatRoom, 4, 4,
                                               1, 0, 0, 0, data, 2, 0.0f, 0, 0, 0);
        return 0;
    }
    case 17: {
        switch (U8(message, 0)) {
        case 1: OkBox(14417); break;
        case 2: OkBox(14414); break;
        case 3: OkBox(14418); break;
        case 4: OkBox(14433); break;
        default: break;
        }
        return 0;
    }
    case 21: {
        // Indexed by the code byte: code 3 gives text 14414. A code past the table opens a box
        // with empty text instead of reading beyond it.
        static constexpr uint32_t kTexts[] = {14416, 14420, 14422, 14414, 14421, 14423, 14424, 14437, 14444};
        const uint8_t code = U8(message, 0);
        OkBox(code < std::size(kTexts) ? StringText(kTexts[code]) : KBasicString());
        return 0;
    }
    case 22: {
        const KBasicString name = Text(message, 0, kNameUnits);
        KBasicString text = name;
        text += StringText(14415);
        OkBox(text);
        Show(14438, name);
        return 0;
    }
    default:
        Log(LOG_ERROR, u"CChatRoomManager::ProcRecvChatRoomCommand() Unknown Cmd=%d\n", int32_t(byCmdType));
        return -1;
    }
    K_GUARD_END(u"CChatRoomManager::ProcRecvChatRoomCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_ChatRoom, CChatRoomManager, ProcRecvChatRoomCommand);
