/*
 * Answers the PvP messages of the test server from fixed sample data: the billboard, the branch
 * offer and choice, and the ranking. React recognises a message by type, sub command, size or
 * spoken word and pushes what the page, offer and warp builders return. No state is kept between
 * messages, so a branch choice is checked against SampleBranches again and not against an offer
 * sent earlier.
 */
#include "PvpWorld.h"

#include <algorithm>

#include "KByteOrder.h"
#include "MissionWorld.h"
#include "WorldMessages.h"
#include "pawn/WarpMessages.h"

namespace testserver {

namespace {

// Widens an ASCII word to UTF-16LE, each letter followed by a zero byte, and searches the whole
// message for it. The match is case-sensitive and may fall inside a longer line.
bool Says(const Message& m, const char* word) {
    if (m.mainType() != 20 || m.subCommand() != 0x10) return false;
    std::vector<uint8_t> units;
    for (const char* c = word; *c; ++c) units.insert(units.end(), {uint8_t(*c), 0});
    return std::search(m.bytes.begin(), m.bytes.end(), units.begin(), units.end()) != m.bytes.end();
}

std::vector<uint8_t> Bytes(const CMessageWriter& w) { return std::vector<uint8_t>(w.Data(), w.Data() + w.Length()); }

}  // namespace

std::vector<PvpWorld::SBillboardEntry> PvpWorld::SampleEntries() {
    return {{3, 5200, u"Ayla"}, {2, 1800, u"Bob"}, {1, 640, u"Finn"}};
}

// Four header bytes, then 40 per entry: value, three zeros, a two-byte number and 17 name units.
// The three sample entries make 124 bytes. The page count is the caller's and is not derived from
// the entries.
std::vector<uint8_t> PvpWorld::BillboardPage(uint8_t page, uint8_t listA, const std::vector<SBillboardEntry>& entries,
                                             uint8_t pages) {
    CMessageWriter w;
    w.WriteU8(page);
    w.WriteU8(listA);
    w.WriteU8(uint8_t(entries.size()));
    w.WriteU8(pages);
    for (const SBillboardEntry& e : entries) {
        w.WriteU8(e.byValue);
        w.WriteZeros(3);
        w.WriteI16(e.nPrestige);
        // The name field has a fixed width: "Ayla" is followed by 13 zero units, and a name of 17
        // or more fills it with no terminator.
        for (size_t i = 0; i < 17; ++i) w.WriteU16(i < e.strName.size() ? uint16_t(e.strName[i]) : 0);
    }
    return WorldMessage(61, 2, Bytes(w));
}

// The last two values of each entry identify it when the client chooses, so each pair must stay
// unique; BranchWarp takes the first match.
std::vector<PvpWorld::SBranch> PvpWorld::SampleBranches() {
    return {{0, 1, 11, 101}, {1, 2, 12, 102}, {0, 3, 13, 103}, {2, 4, 14, 104}, {2, 5, 15, 105}};
}

// Eight header bytes and 12 per branch, 68 for the five samples.
std::vector<uint8_t> PvpWorld::BranchOffer(uint16_t carrierPoint, uint32_t mapId, const std::vector<SBranch>& branches) {
    CMessageWriter w;
    w.WriteU16(carrierPoint);
    w.WriteU8(uint8_t(branches.size()));
    w.WriteU8(kBranchCode);
    w.WriteU32(mapId);
    for (const SBranch& b : branches) {
        w.WriteU8(b.byState);
        w.WriteU8(b.byNumber);
        w.WriteZeros(2);
        w.WriteU32(b.dwFirst);
        w.WriteU32(b.dwSecond);
    }
    return WorldMessage(34, 45, Bytes(w));
}

std::vector<uint8_t> PvpWorld::BranchWarp(uint64_t mainId, uint32_t first, uint32_t second) {
    for (const SBranch& b : SampleBranches()) {
        // Both values must belong to the same entry: 12 and 102 give branch 2, while 12 and 103
        // fall through to the refusal.
        if (b.dwFirst != first || b.dwSecond != second) continue;
        SOtherMapWarpInfo order;
        order.qwObjectID = mainId;
        order.dwMapID = kBranchMapId;
        order.fX = kBranchArrivalX;
        order.fY = kBranchArrivalY;
        order.nYaw = kBranchArrivalYaw;
        order.byBranch = b.byNumber;
        return RecordMessage(34, 33, order);
    }
    return RecordMessage(34, 0, SWarpResultRecord{mainId, kBranchRefused, 0, 0});
}

bool PvpWorld::React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    if (Says(m, "billboard")) {
        SSPAWNKNPCMONSTERINFO keeper;
        keeper.fX = kKeeperServerX;
        keeper.fY = kKeeperServerY;
        keeper.wNPCID = kKeeperNpcId;
        replies.push_back(SpawnNPC(kKeeperId, keeper));
        replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kKeeperId));
        return true;
    }
    if (m.mainType() == 61 && m.subCommand() == 2 && m.bytes.size() == 8) {
        const uint8_t page = m.bytes[4], list = m.bytes[5];
        // Another page or list is echoed back with no entries, so the reply still names what was
        // asked for.
        replies.push_back(page == 0 && list == 1 ? BillboardPage(0, 1, SampleEntries(), 1) : BillboardPage(page, list, {}, 1));
        return true;
    }
    // 34/4: the move to another branch of the player's map, answered by
    // the same offer (the system menu's Change branch).
    if (m.mainType() == 34 && m.subCommand() == 4 && m.bytes.size() >= 4) {
        replies.push_back(BranchOffer(kBranchCarrierPoint, kBranchMapId, SampleBranches()));
        return true;
    }
    if (Says(m, "branches")) {
        replies.push_back(BranchOffer(kBranchCarrierPoint, kBranchMapId, SampleBranches()));
        return true;
    }
    // The exact size keeps byte 15 and the eight bytes from 16 on within the message.
    if (m.mainType() == 34 && m.subCommand() == kBranchCode && m.bytes.size() == 24) {
        // The chosen branch entry's two values at 16 and 20.
        KByteReader values(m.bytes.data() + 16, 8);
        uint32_t first = 0, second = 0;
        // A choice other than 1 is still claimed as handled but gets no reply.
        if (m.bytes[15] == 1 && values.ReadU32(first) && values.ReadU32(second))
            replies.push_back(BranchWarp(mainId, first, second));
        return true;
    }
    if (m.mainType() == 74 && m.subCommand() == 1 && m.bytes.size() >= 8) {
        replies.push_back(RankPage(m.bytes[4], m.bytes[6]));
        return true;
    }
    return false;
}

// A four-byte header and 44 bytes per entry, so page 0 carries 136 bytes. For another page both
// counts are 0 as well.
std::vector<uint8_t> PvpWorld::RankPage(uint8_t type, uint8_t page) {
    std::vector<uint8_t> p(4, 0);
    // Page 0 holds the sample's three entries; any other page is empty.
    const std::vector<SBillboardEntry> entries = page == 0 ? SampleEntries() : std::vector<SBillboardEntry>{};
    p[0] = type;
    p[2] = uint8_t(entries.size());  // the ranking's total
    p[3] = uint8_t(entries.size());
    uint8_t place = 1;
    for (const SBillboardEntry& e : entries) {
        std::vector<uint8_t> entry(kRankEntryBytes, 0);
        entry[0] = e.byValue;
        // Places follow the list's order; nothing is sorted here, so the sample has to be listed
        // from first to last.
        entry[1] = place++;
        // Sign-extended to four bytes, then written lowest first: 5200 is 0x1450 and becomes 50 14
        // 00 00.
        const uint32_t second = uint32_t(int32_t(e.nPrestige));
        for (int b = 0; b < 4; ++b) entry[4 + size_t(b)] = uint8_t(second >> (8 * b));
        // Stops at 17 units, so the eighteenth stays zero and ends the name even when a longer one
        // is cut.
        for (size_t u = 0; u < e.strName.size() && u + 1 < kRankNameUnits; ++u) {
            entry[8 + 2 * u] = uint8_t(e.strName[u]);
            entry[9 + 2 * u] = uint8_t(e.strName[u] >> 8);
        }
        p.insert(p.end(), entry.begin(), entry.end());
    }
    return WorldMessage(74, 2, p);
}

}  // namespace testserver
