#pragma once
// SStorageTransaction: 44/11 decoded, as the player's storage handler builds
// it from the message (items/StorageMessages.h) and its transaction
// simulates and applies it.
#include <array>
#include <cstdint>

#include "items/ItemHead.h"

// 44/11 decoded: what the storage transaction simulates and applies. It
// lives only while its message is handled (about 11 KB: keep it off small
// stacks).
struct SStorageTransaction {
    static constexpr int32_t kMaxCommands = 400;
    static constexpr int32_t kPages = 10;
    // The kinds the storage tests: a whole-storage load, and a change whose
    // first gain asks for its page's extension data.
    static constexpr uint8_t kLoadAll = 64;
    static constexpr uint8_t kGainWithExtension = 17;

    uint8_t byProcType = 0;
    uint8_t byResult = 0;
    uint16_t wCmdCount = 0;
    uint32_t unCheckSum[kPages] = {};
    std::array<SItemTransCmd, kMaxCommands> arrCmd{};
};
