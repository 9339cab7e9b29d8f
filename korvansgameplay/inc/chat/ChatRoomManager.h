#pragma once
// CChatRoomManager: the receiving end of the chat-room protocol (main type
// 21, the centre server). It keeps no room data of its own: each server
// message becomes calls on the lobby and the room window (the English-
// region forms in English regions), and the main player's room number
// (KPlayerBase::m_nChatRoomId, -1 in no room). Messages scoped to a room
// (7, 8, 15, 20) are dropped unless they name the player's room.
//
// Main thread only.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CChatRoomManager : public CManagerBase, public KSingleton<CChatRoomManager> {
    friend class KSingleton<CChatRoomManager>;

public:
    void Tick(double, int32_t) override {}
    // Applies a chat-room message (main type 21): 0 when applied, -1 when dropped.
    int ProcRecvChatRoomCommand(uint8_t byCmdType, CMessageReader& message);

    // 0 when the main player may use chat rooms now, -1 otherwise (player
    // states 5, 7, 9, 12, 17; maps of type 1 or 12). Request kind 1 (lobby,
    // new room) shows 14434 on refusal, kind 2 (enter a room) 14436.
    int CheckMainPlayerStateForChatRoom(int32_t requestKind);

    // The lengths the messages are read within.
    static constexpr int32_t kMaxRoomMembers = 9;     // members 21/10 carries
    static constexpr int32_t kNameUnits = 16;          // characters of a name
    static constexpr int32_t kMaxLineUnits = 144;      // characters of a room line

private:
    CChatRoomManager() = default;
    // Refuses an invitation at once (21/17 answer 2).
    static void RefuseInvitation(uint16_t room);
};
