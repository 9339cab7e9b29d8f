#pragma once
// The manager of chat. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CChatManager : public CManagerBase, public KSingleton<CChatManager> {
    friend class KSingleton<CChatManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // Applies a chat message (main type 20): 0 when applied, -1 when dropped.
    int CS2CProcRecvChatCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CChatManager() = default;
};
