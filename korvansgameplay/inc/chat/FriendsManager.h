#pragma once
// The manager of the friend list. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KBasicString.h"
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
    // A "/" command of the chat line: 1 when taken. The friends' commands
    // come with their pages; until then none is taken (0).
    int ProcessChannelCmd(const KBasicString&) { return 0; }

    // Requests (route 2, main type 25): 0 when sent, -1 when refused (a name
    // outside 1-16 characters is logged, an id of 0 too).
    int C2SAddFriend(const KBasicString& name);
    int C2SDelFriend(uint8_t group, uint64_t friendId);
    int C2SMoveFriend(uint64_t ownId, uint64_t friendId, uint32_t fromGroup, uint32_t toGroup);

private:
    CFriendsManager() = default;
};
