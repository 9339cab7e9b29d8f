#pragma once
// The manager of the black list. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CBlacksManager : public CManagerBase, public KSingleton<CBlacksManager> {
    friend class KSingleton<CBlacksManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    // Applies a black-list message (main type 27): 0 when applied, -1 when dropped.
    int ProcRecvBlackCommand(uint8_t byCmdType, CMessageReader& message);

    // The index of a player on the black list, or -1.
    int32_t FindBlack(uint64_t id) const {
        for (size_t i = 0; i < m_vecBlackIds.size(); ++i)
            if (m_vecBlackIds[i] == id) return int32_t(i);
        return -1;
    }

    // Checks a name for the black list (empty 50603, over 16 characters
    // 50604, the main player's own 50606, listed 50605, 32 listed 50608) and
    // asks to block it: 0 when asked, -1 when refused. The block request
    // is not built yet: each accepted name is kept here until it sends.
    int AddBlackAsk(const KBasicString& name, int32_t sendAtOnce);
    static constexpr int32_t kMaxBlackCount = 32;

    std::vector<uint64_t> m_vecBlackIds;
    std::vector<KBasicString> m_vecBlackNames;  // the names of the entries, when known
    std::vector<KBasicString> m_vecAskedBlackNames;

private:
    CBlacksManager() = default;
};
