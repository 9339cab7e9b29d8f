#pragma once
// The manager of chat. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "MessageReader.h"

class CChatManager : public KSingleton<CChatManager> {
    friend class KSingleton<CChatManager>;

public:
    // Applies a chat message (main type 20): 0 when applied, -1 when dropped.
    int CS2CProcRecvChatCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CChatManager() = default;
};
