#pragma once
// The guild messages' layouts (main type 26) and the bounded view the
// handlers read them through.
//
// A guild payload is read at fixed offsets from the payload's start; every
// read goes through SGuildPayload, which answers 0 (an empty text) for bytes
// the payload does not hold, so a handler never reads past the message.
// Texts are UTF-16 little-endian fields of a fixed number of units; a field
// without a terminating zero is cut one unit short of the field, so a stored
// text always fits its field with its terminator.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "KByteOrder.h"
#include "core/KBasicString.h"

namespace GuildWire {

constexpr uint8_t kMainType = 26;
constexpr uint8_t kRouteCentre = 2;
constexpr uint8_t kRouteGame = 3;
constexpr int32_t kNameUnits = 17;  // 16 characters and a terminator

// Guild record (26/11).
constexpr size_t kInfoLevel = 0, kInfoRecruit = 1, kInfoMainRank = 4, kInfoStatus = 5, kInfoTerritory = 6,
                 kInfoMemberCount = 8, kInfoOnline = 10, kInfoRights = 12, kInfoMoneyLimits = 24,
                 kInfoItemLimits = 48, kInfoName = 72, kInfoBulletin = 106, kInfoRankNames = 1132,
                 kInfoStatement = 1240, kInfoKept = 1756, kInfoThirdKind = 1760, kInfoMoney = 1768,
                 kInfoBonus = 1776, kInfoDonate = 1784, kInfoLeader = 1808, kInfoBytes = 1844;
constexpr int32_t kBulletinUnits = 513, kStatementUnits = 257, kRankNameUnits = 9, kTextUnits = 33;

// Player guild data (26/14).
constexpr size_t kPgdState = 0, kPgdReload = 1, kPgdVersion = 2, kPgdLevel = 4, kPgdCapeOff = 5, kPgdPlayer = 8,
                 kPgdGuild = 16, kPgdName = 24, kPgdBytes = 58;
constexpr uint8_t kInGuildState = 32;

// Badge data (26/35, 26/88) and badge version (26/37).
constexpr size_t kBadgePlayer = 0, kBadgeGuild = 8, kBadgeVersion = 16, kBadgeImage = 20;
constexpr size_t kBadgeDataBytes = 20 + 1728;  // 1748
constexpr size_t kBadgeVersionBytes = 18;

// The bounded view of one payload.
struct SGuildPayload {
    const uint8_t* data = nullptr;
    size_t size = 0;

    bool Has(size_t offset, size_t bytes) const { return offset <= size && bytes <= size - offset; }
    uint8_t U8(size_t at) const { return Has(at, 1) ? data[at] : 0; }
    uint16_t U16(size_t at) const { return Has(at, 2) ? LoadLe16(data + at) : 0; }
    uint32_t U32(size_t at) const { return Has(at, 4) ? LoadLe32(data + at) : 0; }
    uint64_t U64(size_t at) const { return Has(at, 8) ? LoadLe64(data + at) : 0; }
    // The text of a field of 'units' units at 'at': up to its first zero
    // unit, at most units - 1 characters, never past the payload.
    KBasicString Text(size_t at, int32_t units) const {
        std::vector<char16_t> text;
        for (int32_t i = 0; i + 1 < units && Has(at + size_t(i) * 2, 2); ++i) {
            const char16_t unit = char16_t(LoadLe16(data + at + size_t(i) * 2));
            if (unit == 0) break;
            text.push_back(unit);
        }
        return KBasicString(text.data(), int32_t(text.size()));
    }
    // 'count' units at 'at' (a counted text), at most 'limit' of them.
    KBasicString Counted(size_t at, int32_t count, int32_t limit) const {
        if (count > limit) count = limit;
        std::vector<char16_t> text;
        for (int32_t i = 0; i < count && Has(at + size_t(i) * 2, 2); ++i) {
            const char16_t unit = char16_t(LoadLe16(data + at + size_t(i) * 2));
            if (unit == 0) break;
            text.push_back(unit);
        }
        return KBasicString(text.data(), int32_t(text.size()));
    }
};

}  // namespace GuildWire
