#pragma once
// The talk reply record: what the server's talk reply (56/5) becomes once
// its command indexes are looked up in the mission scripts. One head and at
// most kMaxItems items; the receiver allocates it and hands it on as a
// unique_ptr, so whoever holds it last releases it.
#include <array>
#include <cstdint>
#include <memory>

// One item: a script command's code and its first four parameters (the
// third and fourth keep their low byte; a parameter the command lacks is 0).
struct SNpcTalkItem {
    uint16_t wItemType = 0;
    uint8_t byParam2 = 0;
    uint8_t byParam3 = 0;
    uint64_t qwPARAM1 = 0;
    uint64_t qwPARAM2 = 0;
    bool operator==(const SNpcTalkItem&) const = default;
};

// Page kinds: the last decimal digit of a talk code (id x 10 + kind).
enum ETalkPageType : uint32_t {
    ETPT_Main = 0,
    ETPT_Available = 1,
    ETPT_Complete = 3,
    ETPT_Chat = 4,
};

struct SNpcTalkResponse {
    static constexpr int32_t kMaxItems = 768;
    uint8_t byMissionType = 0;
    uint16_t wCount = 0;
    uint16_t wNpcID = 0;
    uint32_t dwItemID = 0;
    uint32_t dwTalkCode = 0;
    uint8_t byDisplayMode = 0;
    // Items 0 .. wCount - 1.
    std::array<SNpcTalkItem, kMaxItems> arrItem{};

    uint16_t QuestID() const { return uint16_t(dwTalkCode / 10); }
    uint32_t PageKind() const { return dwTalkCode % 10; }
};
using NpcTalkResponsePtr = std::unique_ptr<SNpcTalkResponse>;
