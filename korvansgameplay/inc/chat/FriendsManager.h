#pragma once
// The manager of the friend list. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CFriendsManager : public CManagerBase, public KSingleton<CFriendsManager> {
    friend class KSingleton<CFriendsManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    // Applies a friends message (main type 25): 0 when applied, -1 when dropped.
    int ProcRecvFriendCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CFriendsManager() = default;
};
