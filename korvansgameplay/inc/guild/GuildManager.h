#pragma once
// The manager of guilds. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CGuildManager : public CManagerBase, public KSingleton<CGuildManager> {
    friend class KSingleton<CGuildManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    // Applies a guild message (main type 26): 0 when applied, -1 when dropped.
    int ProcRecvGuildCommand(uint8_t byCmdType, CMessageReader& message);

    // The main player's guild, as far as the pop-up menus ask: in a guild
    // and the authority mask of his rank holds the bit.
    bool CheckAuthority(uint32_t authority) const { return m_dwGuildWord != 0 && (m_dwRankAuthority & authority) != 0; }
    int32_t GetGuildLevel() const { return m_nGuildLevel; }

    uint32_t m_dwGuildWord = 0;      // nonzero while in a guild
    uint32_t m_dwRankAuthority = 0;  // authority mask of the main player's rank
    int32_t m_nGuildLevel = 0;

private:
    CGuildManager() = default;
};
