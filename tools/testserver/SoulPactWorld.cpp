/*
 * Runs a scripted game for one pet: a chat word brings the keeper, the fuse record and a seal, and
 * contract requests then get the start and the stone's update. The messages are built from the
 * same board and step constants, so the groups sent at the end agree with the stops sent before.
 * m_bKeeper tells whether the keeper is present, and m_Requests logs contract requests of the
 * right size and pet. The contract branch does not need the keeper to be there.
 */
#include "SoulPactWorld.h"

#include <algorithm>

#include "ItemWorld.h"
#include "MissionWorld.h"
#include "ShopWorld.h"
#include "WorldMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kPactMain = 82;
constexpr size_t kContractSize = 24;
constexpr uint8_t kOpenStone = 1;

// Does not grow the buffer, so the caller must size it to at least at + 8 first.
void PactPutU64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    for (int k = 0; k < 8; ++k) b[at + size_t(k)] = uint8_t(v >> (8 * k));
}
// Has no length check: React tests b.size() ahead of each call, so those conditions must keep
// their order.
uint64_t PactGetU64(const std::vector<uint8_t>& b, size_t at) {
    uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v |= uint64_t(b[at + size_t(k)]) << (8 * k);
    return v;
}
uint32_t PactGetU32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

}  // namespace

std::vector<uint8_t> SoulPactWorld::FuseRecord(uint64_t petId) {
    // 36 bytes, then 17 a stone: its id, its data count and 15 data bytes.
    std::vector<uint8_t> p(36 + 17 * 2, 0);
    p[0] = 0;  // no pact in force
    std::copy(kBoard.begin(), kBoard.end(), p.begin() + 2);
    p[14] = uint8_t(kFuseValue);
    p[15] = uint8_t(kFuseValue >> 8);
    p[16] = 2;  // two stones
    PactPutU64(p, 20, petId);
    // The stones start at bytes 36 and 53. These pointers go stale if p is resized, so its full
    // size is set at the top.
    uint8_t* first = p.data() + 36;
    first[0] = 3;  // stone id 3, filled with group 23
    first[1] = 1;
    first[2] = 23;
    uint8_t* second = first + 17;
    second[0] = 2;  // stone id 2, open: a game of two rounds
    return WorldMessage(kPactMain, 31, p);
}

std::vector<uint8_t> SoulPactWorld::Start(uint64_t petId, uint8_t stone) {
    std::vector<uint8_t> p(20 + 2 * kSteps.size(), 0);
    PactPutU64(p, 0, petId);
    p[16] = uint8_t(kSteps.size());
    p[17] = stone;
    // A step is a 16-bit cell index, low byte first: 3 fills bytes 20 and 21, 5 fills 22 and 23.
    for (size_t i = 0; i < kSteps.size(); ++i) {
        p[20 + 2 * i] = uint8_t(kSteps[i]);
        p[21 + 2 * i] = uint8_t(kSteps[i] >> 8);
    }
    return WorldMessage(kPactMain, 27, p);
}

bool SoulPactWorld::React(const Message& m, uint64_t petId, ItemWorld& items,
                          std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    if (m.mainType() == 20 && (m.subCommand() == 0x10 || m.subCommand() == 0x50) && !m_bKeeper) {
        static const uint8_t kWord[] = {'s', 0, 'o', 0, 'u', 0, 'l', 0, 'p', 0, 'a', 0, 'c', 0, 't', 0};
        // The word matches anywhere in the message, so a longer line that contains it also counts,
        // but the case must agree.
        if (std::search(b.begin(), b.end(), std::begin(kWord), std::end(kWord)) == b.end()) return false;
        m_bKeeper = true;
        SSPAWNKNPCMONSTERINFO keeper;
        keeper.fX = kKeeperServerX;
        keeper.fY = kKeeperServerY;
        keeper.wNPCID = kKeeperNpcId;
        replies.push_back(SpawnNPC(kKeeperId, keeper));
        replies.push_back(FuseRecord(petId));
        // The seal is put in before its head and the checksums are read, so the transaction
        // describes the backpack after the change. An occupied slot is left alone.
        if (items.At(kSealSlot).empty()) {
            items.Put(kSealSlot, kSealItemId, 1);
            replies.push_back(ItemWorld::Transaction(ShopWorld::kBuyKind, {{kSealSlot, 1, items.At(kSealSlot).head}},
                                                     items.CheckSums()));
        }
        replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kKeeperId));
        return true;
    }
    if (m.mainType() == 54 && m.subCommand() == 3 && m_bKeeper && b.size() >= 16 && PactGetU64(b, 8) == kKeeperId) {
        // Clearing the flag lets the word call her again.
        m_bKeeper = false;
        replies.push_back(DestroyActor(kKeeperId));
        return false;  // the talk's end is answered as every other
    }
    if (m.mainType() != kPactMain || m.subCommand() != 27 || b.size() != kContractSize || PactGetU64(b, 4) != petId)
        return false;
    // Stored before the operation is looked at, so a request that gets no reply is logged too.
    m_Requests.push_back(b);
    const uint8_t stone = b[21], operation = b[22];
    if (operation == 11 && stone == kOpenStone && PactGetU32(b, 12) == kSealItemId) {
        replies.push_back(Start(petId, stone));
    } else if (operation == 13 && stone == kOpenStone) {
        // The stops' groups go into the stone: cells 3 and 5.
        std::vector<uint8_t> p(12 + 2, 0);
        PactPutU64(p, 0, petId);
        p[8] = stone;
        p[10] = 2;
        // Cells 3 and 5 hold 21 and 22. They repeat kSteps by hand, so a change there must be made
        // here as well.
        p[12] = kBoard[3];
        p[13] = kBoard[5];
        replies.push_back(WorldMessage(kPactMain, 29, p));
    }
    return true;
}

}  // namespace testserver
