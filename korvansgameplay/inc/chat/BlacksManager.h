#pragma once
// The manager of the black list. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "MessageReader.h"

class CBlacksManager : public KSingleton<CBlacksManager> {
    friend class KSingleton<CBlacksManager>;

public:
    // Applies a black-list message (main type 27): 0 when applied, -1 when dropped.
    int ProcRecvBlackCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CBlacksManager() = default;
};
