// The wire layouts of the movement (35/x), skill (42/x) and attack (43/x)
// records and of the least object records: each record writes exactly the
// bytes the server sends, and those bytes read back as the record.
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "bridge/ObjectMessages.h"
#include "pawn/FightMessages.h"
#include "pawn/MoveMessages.h"

namespace {

// Puts the eight id bytes in front of the given rest. They are kFightRecordId with its lowest byte
// first, so the two must change together. An empty rest gives the id alone, which is the whole of
// the 8/0 record.
std::vector<uint8_t> FightIdThen(std::vector<uint8_t> rest) {
    std::vector<uint8_t> bytes = {8, 7, 6, 5, 4, 3, 2, 1};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}
// All eight bytes differ, so a reversed, shortened or shifted id cannot compare equal to the
// prefix from FightIdThen.
constexpr uint64_t kFightRecordId = 0x0102030405060708ull;

TEST(FightMessagesTest, RecordsKeepTheirWireLayout) {
    // The two 64-bit ids start at 12 and 20, which are not multiples of 8, so padding before
    // either would shift every later field. The pair 30 and 40 lands at 28 and 32, the pair 5 and
    // 6 at 36 and 40, and the floats at 44 and 48, 52 bytes in all.
    SLockAndHuntRecord lock{kFightRecordId, 3, 0x11, 0x22, 30, 40, 5, 6, 1.0f, 2.0f};
    // Expected bytes are spelled out by hand, low byte first: -3 in 16 bits is 0xFFFD and goes out
    // as FD FF, and 1.0f is 0x3F800000 and goes out as 00 00 80 3F. Where a name says "after the
    // id", the record holds no id and its offsets count from 0.
    const SRecordLayoutCase cases[] = {
        RecordLayout("8/0: the id alone", SObjectIdRecord{kFightRecordId}, FightIdThen({})),
        RecordLayout("35/2, 51/0, 31/x: the id and a byte", SObjectByteRecord{kFightRecordId, 9}, FightIdThen({9})),
        RecordLayout("35/1 after the id: kind, idle, range, start and target",
                     SSpawnMoveRecord{4, 0, 1, 2, 0x0102, 0x0304, 0x0506, 0x0708},
                     {4, 0, 1, 2, 0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0x08, 0x07}),
        RecordLayout("42/3: the ground point", SGroundTargetRecord{kFightRecordId, 1.0f, 2.0f},
                     FightIdThen({0, 0, 0x80, 0x3F, 0, 0, 0, 0x40})),
        RecordLayout("42/10: the added move rate", SAddMoveRateRecord{kFightRecordId, -3}, FightIdThen({0xFD, 0xFF})),
        RecordLayout("42/13: the pending skill value", SSkillValueRecord{kFightRecordId, 7}, FightIdThen({7, 0, 0, 0})),
        RecordLayout("43/0: mode at 8, locked at 12, its target at 20, HP 28, MP 36, place 44", lock,
                     FightIdThen({3, 0, 0, 0, 0x11, 0, 0, 0, 0, 0, 0, 0, 0x22, 0, 0, 0, 0, 0, 0, 0,
                                  30, 0, 0, 0, 40, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0,
                                  0, 0, 0x80, 0x3F, 0, 0, 0, 0x40})),
        RecordLayout("43/1 after the id: kind 1, value 2, point at 4, target at 8",
                     SStartAtkRecord{0, 1, 2, 0x0106, 0x00F0, 0x33},
                     {0, 1, 2, 0, 0x06, 0x01, 0xF0, 0, 0x33, 0, 0, 0, 0, 0, 0, 0}),
        RecordLayout("43/2 after the id: result 1, serial 2, attacker at 4", SStopAtkRecord{0, 1, 0x0203, 0x44},
                     {0, 1, 0x03, 0x02, 0x44, 0, 0, 0, 0, 0, 0, 0}),
        RecordLayout("43/3, 65/2: the second id at 8", SObjectPairRecord{kFightRecordId, 0x55},
                     FightIdThen({0x55, 0, 0, 0, 0, 0, 0, 0})),
        RecordLayout("61/0: the id and a 16-bit value", SObjectWordRecord{kFightRecordId, 0x0203}, FightIdThen({3, 2})),
        RecordLayout("a lone byte", SByteRecord{7}, {7}),
        RecordLayout("43/5: the monster at 8, its enemy at 16", SMonsterEnemyRecord{kFightRecordId, 0x66, 0x77},
                     FightIdThen({0x66, 0, 0, 0, 0, 0, 0, 0, 0x77, 0, 0, 0, 0, 0, 0, 0})),
    };
    for (const SRecordLayoutCase& c : cases) {
        EXPECT_EQ(c.written, c.wire) << c.name;
        // Checked apart from the written bytes, because a record can write correctly and still
        // read a field from the wrong place.
        EXPECT_TRUE(c.readsBack) << c.name;
    }
}

TEST(FightMessagesTest, StateAndFightRecordsKeepTheirWireLayout) {
    // Filled by member name, so each value stays tied to its field whatever the declaration order.
    // The count of 2 adds no bytes here: the record ends at 36, and a value pair has its own
    // four-byte layout.
    SSkillStateRecord state;
    state.qwObjectID = kFightRecordId;
    state.byPairs = 1;
    state.byCount = 2;
    state.byAction = 1;
    state.byIndex = 3;
    state.dwRemainTime = 60;
    state.dwCasterLow = 0x11;
    state.dwCasterHigh = 0x22;
    // A negative value shows that the sign survives in 16 bits: -1 must appear as FF FF at 24.
    state.sHPPerEffect = -1;
    state.sMPPerEffect = 2;
    state.wEffectX = 0x0A0B;
    state.wEffectY = 0x0C0D;
    state.wStateID = 0x0405;
    state.byFinalEffect = 1;
    state.byEffectScale = 50;
    // Zeros in the expected bytes are part of the layout: the 42/5 count fills only the first of
    // four bytes, and its entry ends with four zero bytes to reach 16. In 43/4 the point's 290 is
    // 0x0122, written 22 01.
    const SRecordLayoutCase cases[] = {
        RecordLayout("42/4: pairs 8, count 9, action 10, index 11, remain 12, caster 16, HP 24, MP 26, place 28, "
                     "state 32, final effect 34, scale 35",
                     state,
                     FightIdThen({1, 2, 1, 3, 60, 0, 0, 0, 0x11, 0, 0, 0, 0x22, 0, 0, 0, 0xFF, 0xFF, 2, 0,
                                  0x0B, 0x0A, 0x0D, 0x0C, 0x05, 0x04, 1, 50})),
        RecordLayout("42/4: a value pair", SSkillStateValuePair{0x0102, 0x0304}, {2, 1, 4, 3}),
        RecordLayout("42/5: the count, then three bytes", SSkillStateListRecord{kFightRecordId, 2},
                     FightIdThen({2, 0, 0, 0})),
        RecordLayout("42/5 entry: state 0, remain 4, HP 8, MP 10, 16 bytes", SSkillStateEntry{5, 30, -2, 3},
                     {5, 0, 0, 0, 30, 0, 0, 0, 0xFE, 0xFF, 3, 0, 0, 0, 0, 0}),
        RecordLayout("43/4: flag 8, point 12, attacker 16", SFightStateRecord{kFightRecordId, 1, 290, 240, 0x77},
                     FightIdThen({1, 0, 0, 0, 0x22, 0x01, 0xF0, 0, 0x77, 0, 0, 0, 0, 0, 0, 0})),
    };
    for (const SRecordLayoutCase& c : cases) {
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
}

// Compares two ways of writing the same record with each other, not with literal bytes, so a
// change to the layout has to reach both.
TEST(FightMessagesTest, AScriptsMoveOrderIsTheServersMoveRecord) {
    const SScriptMoveRecord order{0, 0, 0, 0, 0x0102, 0x0304, 0x0506, 0x0708};
    uint8_t packed[SScriptMoveRecord::kBytes] = {};
    order.Pack(packed);
    // Vector equality also compares lengths, so kBytes must match the number of bytes RecordBytes
    // produces.
    EXPECT_EQ(std::vector<uint8_t>(packed, packed + sizeof packed), RecordBytes(order));
}

}  // namespace
