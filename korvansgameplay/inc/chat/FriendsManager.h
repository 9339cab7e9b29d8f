#pragma once
// The manager of the friend list. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "MessageReader.h"

class CFriendsManager : public KSingleton<CFriendsManager> {
    friend class KSingleton<CFriendsManager>;

public:
    // Applies a friends message (main type 25): 0 when applied, -1 when dropped.
    int ProcRecvFriendCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CFriendsManager() = default;
};
