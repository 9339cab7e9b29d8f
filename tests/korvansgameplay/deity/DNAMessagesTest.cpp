// The wire layouts of the DNA board (31/x) and the deity keys' state
// (32/8): each record writes exactly the bytes the server sends, and those
// bytes read back as the record.
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "deity/DNAMessages.h"

namespace {

// Runs the DNA and deity-key records through one table: RecordLayout pairs a filled record with
// its expected bytes, and a single loop checks both the writing and the reading back. DNAIdThen
// puts the eight id bytes, lowest first, in front of a row's own tail, so those rows spell out
// only what follows the id.
std::vector<uint8_t> DNAIdThen(std::vector<uint8_t> rest) {
    std::vector<uint8_t> bytes = {8, 7, 6, 5, 4, 3, 2, 1};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}
// All eight bytes differ, so a swapped or shifted id byte shows. DNAIdThen's literal bytes must
// change with it.
constexpr uint64_t kDNARecordId = 0x0102030405060708ull;

TEST(DNAMessagesTest, RecordsKeepTheirWireLayout) {
    // Wider fields go low byte first: 0x2711 is expected as 0x11, 0x27 and 300 as 0x2C, 0x01, 0,
    // 0.
    const SRecordLayoutCase cases[] = {
        RecordLayout("31/3: the ten record bytes", SDNAOrbsRecord{kDNARecordId, {9, 1, 2, 0x83, 4, 5, 6, 7, 8, 9}},
                     DNAIdThen({9, 1, 2, 0x83, 4, 5, 6, 7, 8, 9})),
        RecordLayout("31/8, 9, 24, 25: the buff at 8", SDNABuffRecord{kDNARecordId, 0x2711}, DNAIdThen({0x11, 0x27})),
        RecordLayout("31/7: the buff, then shown or hidden", SDNATeamBuffRecord{kDNARecordId, 0x2711, 2},
                     DNAIdThen({0x11, 0x27, 2})),
        RecordLayout("31/13: the last byte, the pair count, two bytes", SDNAOrbChangeRecord{kDNARecordId, 5, 2},
                     DNAIdThen({5, 2, 0, 0})),
        RecordLayout("31/13: the flag after the pair count", SDNAOrbChangeRecord{kDNARecordId, 5, 2, 1},
                     DNAIdThen({5, 2, 1, 0})),
        RecordLayout("31/13: a pair", SDNAOrbPair{3, 4}, {3, 4}),
        RecordLayout("31/17: kind 8, names 9, level 10, buff 12, second buff 14",
                     SDNABuffTextRecord{kDNARecordId, 2, 3, 7, 0x2711, 0x2712},
                     DNAIdThen({2, 3, 7, 0, 0x11, 0x27, 0x12, 0x27})),
        RecordLayout("31/20: the last byte and the level", SDNAKeyLevelRecord{kDNARecordId, 6, 49}, DNAIdThen({6, 49})),
        RecordLayout("32/8: the consciousness, then the key button", SConsciousnessRecord{kDNARecordId, 300, 1},
                     DNAIdThen({0x2C, 0x01, 0, 0, 1})),
    };
    // EXPECT rather than ASSERT, so one wrong layout does not hide the rows after it.
    for (const SRecordLayoutCase& c : cases) {
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
}

}  // namespace
