#pragma once
// The manager of chat rooms. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CChatRoomManager : public CManagerBase, public KSingleton<CChatRoomManager> {
    friend class KSingleton<CChatRoomManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // Applies a chat-room message (main type 21): 0 when applied, -1 when dropped.
    int ProcRecvChatRoomCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CChatRoomManager() = default;
};
