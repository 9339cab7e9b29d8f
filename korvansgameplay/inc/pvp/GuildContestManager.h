#pragma once
// The manager of guild contests. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CGuildContestManager : public CManagerBase, public KSingleton<CGuildContestManager> {
    friend class KSingleton<CGuildContestManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    // Applies a guild-contest message (main type 69): 0 when applied, -1 when dropped.
    int ProcessGuildContestCommand(uint8_t byCmdType, CMessageReader& message);

    // The contest's member setting ("!SetGuildConstMember").
    int32_t m_nMemberSetting = 0;

private:
    CGuildContestManager() = default;
};
