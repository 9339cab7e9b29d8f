// The wire layouts of the information updates (36/x) and of gathering
// (39/0): each record writes exactly the bytes the server sends, and those
// bytes read back as the record.
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "world/UpdateInfoMessages.h"

namespace {

// Checks record layouts from a table of cases. Each RecordLayout case pairs a filled record with
// the payload expected for it, and the loop at the end compares the two and checks that the record
// reads back. The expected bytes are spelled out by hand, low byte first, so a writer and a reader
// that share one wrong offset still fail. Apart from the clock and the 36/1 entry, a payload opens
// with the 8-byte object id, and the offsets in the case names count from its first byte.
TEST(UpdateInfoMessagesTest, RecordsKeepTheirWireLayout) {
    const std::vector<uint8_t> id = {8, 7, 6, 5, 4, 3, 2, 1};
    auto after = [&](std::vector<uint8_t> rest) {
        // Works on a copy, because id is captured by reference and has to stay the bare 8 bytes
        // for the next case.
        std::vector<uint8_t> bytes = id;
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        return bytes;
    };
    // Multi-byte values show their byte order: -2 in 16 bits is FE FF, 5001 is 0x1389 and so 89
    // 13, and 40.0f is 0x42200000 and so 00 00 20 42. Bytes between fields are expected as zero,
    // so a record with uninitialised padding would fail here.
    const SRecordLayoutCase cases[] = {
        RecordLayout("36/4: kind at 8, byte at 9, 16 bits at 10, 32 bits at 12",
                     SUpdatePawnInfoRecord{0x0102030405060708ull, 22, 3, -2, 0x11223344},
                     after({22, 3, 0xFE, 0xFF, 0x44, 0x33, 0x22, 0x11})),
        RecordLayout("36/0, 36/3, 39/0: action 9, motion 10, state 11, side 12, 16 bytes",
                     SInteractiveStateRecord{0x0102030405060708ull, 0, 1, 2, 3, 4}, after({0, 1, 2, 3, 4, 0, 0, 0})),
        RecordLayout("36/5: the speed at 12", SMoveSpeedRecord{0x0102030405060708ull, 40.0f},
                     after({0, 0, 0, 0, 0x00, 0x00, 0x20, 0x42})),
        RecordLayout("39/0 to a player: result 9, value 10, target at 12",
                     SPlayerGatherRecord{0x0102030405060708ull, 1, 10, 0x55},
                     after({0, 1, 10, 0, 0x55, 0, 0, 0, 0, 0, 0, 0})),
        RecordLayout("9/0: how it shows at 9, the text at 10", SGameRoarRecord{0x0102030405060708ull, 3, 30001},
                     after({0, 3, 0x31, 0x75})),
        RecordLayout("36/4 kind 6: colours 9 to 11, the mount at 12, the bonus at 16",
                     SRidingInfoRecord{0x0102030405060708ull, 6, 1, 2, 3, 5001, 5},
                     after({6, 1, 2, 3, 0x89, 0x13, 0, 0, 5})),
        RecordLayout("36/4 kind 12: the attack interval at 12, the move speed at 16",
                     SSpeedInfoRecord{0x0102030405060708ull, 12, 1.5f, 64.0f},
                     after({12, 0, 0, 0, 0, 0, 0xC0, 0x3F, 0, 0, 0x80, 0x42})),
        RecordLayout("36/4 kind 7: start 9, motion kind 10, the tool at 12, the actor at 16",
                     SGatherInfoUpdateRecord{0x0102030405060708ull, 7, 1, 2, 5001, 0x0A0B},
                     after({7, 1, 2, 0, 0x89, 0x13, 0, 0, 0x0B, 0x0A, 0, 0, 0, 0, 0, 0})),
        RecordLayout("36/4 state change: state 9, parameter 10, the state word at 12",
                     SChangeStateRecord{0x0102030405060708ull, 1, 0x81, 2, 0x0310},
                     after({1, 0x81, 2, 0, 0x10, 0x03, 0, 0})),
        RecordLayout("36/4 kind 8: the owner at 12, the name at 20, the message at 54, 120 bytes",
                     SStallInfoRecord{0x0102030405060708ull, 8, 0x0A0B, u"Ab", u"C"}, [&] {
                         // 8 id bytes and these 16 make 24: the kind at 8, the owner at 12 to 19,
                         // and the name from 20 as UTF-16, two bytes for each character.
                         std::vector<uint8_t> bytes = after({8, 0, 0, 0, 0x0B, 0x0A, 0, 0, 0, 0, 0, 0, 'A', 0, 'b', 0});
                         // Zero-fills the rest of the name field, 34 bytes from 20 to 53, so that
                         // the next byte lands at 54.
                         bytes.resize(54, 0);
                         // Only the low byte of the UTF-16 'C' is pushed; its zero high byte comes
                         // from the resize that follows.
                         bytes.push_back('C');
                         bytes.resize(120, 0);
                         return bytes;
                     }()),
        RecordLayout("9/1: hour and minute, no id", SGameClockRecord{13, 45}, {13, 45}),
        RecordLayout("36/1: states 9, head number 10, kept 11, motion 12, times at 16, 20, 24",
                     SNPCUpdateInfoRecord{0x0102030405060708ull, 2, 7, 0, 33, 1.0f, 1.5f, 64.0f},
                     after({0, 2, 7, 0, 33, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0xC0, 0x3F, 0, 0, 0x80, 0x42})),
        RecordLayout("36/1 entry: state 0, remain 4, HP 8, MP 10", SNPCStateEntry{5, 30, -2, 3},
                     {5, 0, 0, 0, 30, 0, 0, 0, 0xFE, 0xFF, 3, 0}),
        RecordLayout("36/2: every field at its payload offset, 112 bytes", [] {
            SPlayerUpdateInfoRecord r;
            r.qwObjectID = 0x0102030405060708ull;
            r.byServerState = 0x81;
            r.byDisplayKeyNum = 3;
            r.byFightRules = 1;
            r.byHide = 1;
            r.byStateParam = 9;
            r.wHiddenMask = 0x0140;
            r.bySetupKeyPart = 0x33;
            r.byComposedKeys = 2;
            r.bySetupDeityKeyID = 6;
            // Elements get consecutive values, so a swapped or shifted element shows up as a wrong
            // byte.
            for (int i = 0; i < 8; ++i) r.abyComposedKeys[i] = uint8_t(0x10 + i);
            r.adwGlowItemID[0] = 0x0901;
            r.adwGlowItemID[1] = 0x0A01;
            for (int i = 0; i < 5; ++i) r.awMergeID[i] = uint16_t(0x0200 + i);
            r.wStallState = 0x0302;
            r.byTurnItem = 2;
            r.byTurnChanged = 1;
            r.byPawnFlag = 1;
            for (int i = 0; i < 9; ++i) r.adwItemID[i] = uint32_t(0x4000 + i);
            r.dwFightValue = 0x0B0C;
            r.dwStateWord = 0x0310;
            r.nHP = 900;
            r.nMP = -2;
            r.abyGrowAttr[0] = 0x61;
            r.abyGrowAttr[1] = 0x62;
            r.abyGrowLev[0] = 0x63;
            r.abyGrowLev[1] = 0x64;
            r.abyGrowKind[0] = 5;
            r.abyGrowKind[1] = 4;
            return r;
        }(),
                     [] {
                         // Offsets as the message counts them, 4 before the payload's.
                         std::vector<uint8_t> b(112, 0);
                         // Writes the low bytes of v, lowest first. For example at(18, 0x0140, 2)
                         // sets b[14] to 0x40 and b[15] to 0x01. Message offsets run from 4 to
                         // 115; a smaller one would wrap the unsigned subtraction.
                         auto at = [&b](size_t messageOffset, uint64_t v, int bytes) {
                             for (int i = 0; i < bytes; ++i) b[messageOffset - 4 + size_t(i)] = uint8_t(v >> (8 * i));
                         };
                         // The offsets without a call, 12, 23, 55, 109 and 111, stay zero, so the
                         // record has to write zeros there.
                         at(4, 0x0102030405060708ull, 8);
                         at(13, 0x81, 1);
                         at(14, 3, 1);
                         at(15, 1, 1);
                         at(16, 1, 1);
                         at(17, 9, 1);
                         at(18, 0x0140, 2);
                         at(20, 0x33, 1);
                         at(21, 2, 1);
                         at(22, 6, 1);
                         for (int i = 0; i < 8; ++i) at(size_t(24 + i), uint8_t(0x10 + i), 1);
                         at(32, 0x0901, 4);
                         at(36, 0x0A01, 4);
                         // Two bytes each from 40 to 49, which ends right where the 16-bit field
                         // at 50 starts.
                         for (int i = 0; i < 5; ++i) at(size_t(40 + 2 * i), uint16_t(0x0200 + i), 2);
                         at(50, 0x0302, 2);
                         at(52, 2, 1);
                         at(53, 1, 1);
                         at(54, 1, 1);
                         for (int i = 0; i < 9; ++i) at(size_t(56 + 4 * i), uint32_t(0x4000 + i), 4);
                         at(92, 0x0B0C, 4);
                         at(96, 0x0310, 4);
                         at(100, 900, 4);
                         // -2 as 32 bits; in the 36/1 entry above, the same value takes only 16.
                         at(104, 0xFFFFFFFEu, 4);
                         at(108, 0x61, 1);
                         // These two values sit two bytes apart, at 108 and 110, while the pairs
                         // from 112 on are adjacent.
                         at(110, 0x62, 1);
                         at(112, 0x63, 1);
                         at(113, 0x64, 1);
                         at(114, 5, 1);
                         at(115, 4, 1);
                         return b;
                     }()),
    };
    for (const SRecordLayoutCase& c : cases) {
        // EXPECT instead of ASSERT lets the loop go on, so one run reports every layout that
        // broke, each by its name.
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
}

}  // namespace
