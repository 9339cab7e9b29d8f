// The chat area's answers to the lobby windows (base/ChatRoomFaces.h): the
// player-state check, the room window's data and the name filter.
#include "base/ChatRoomFaces.h"
#include "chat/ChatManager.h"
#include "chat/ChatRoomManager.h"
#include "chat/KOrvanChatRoomWindows.h"

namespace {

int32_t CheckState(int32_t kind) {
    return CChatRoomManager::Exists() ? CChatRoomManager::Instance()->CheckMainPlayerStateForChatRoom(kind) : 0;
}

void SetRoomData(uint64_t adminUid, const KBasicString& adminName, const KBasicString& info) {
    if (KOrvanChatRoomVirClass* room = KOrvanChatRoomVirClass::Find()) room->SetChatRoomData(adminUid, adminName, info);
}

const bool g_bChatRoomHooksSet = (SChatRoomHooks::s_pfnCheckMainPlayerState = &CheckState,
                                  SChatRoomHooks::s_pfnSetRoomWindowData = &SetRoomData,
                                  SChatRoomHooks::s_pfnNameFilter = &CChatManager::NameFilterCallback, true);

}  // namespace
