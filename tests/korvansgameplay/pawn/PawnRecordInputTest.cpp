// The pawn operations that read their records from the message: each
// record keeps the wire layout the server sends, a payload one byte short
// of it (or empty) is dropped with a line naming the operation, and counts
// that name more entries than arrived are refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameMessageTestSupport.h"
#include "KLogCapture.h"
#include "WalkFixture.h"
#include "bridge/ObjectMessages.h"
#include "pawn/FightMessages.h"
#include "pawn/KAIController.h"
#include "pawn/KNPCBase.h"
#include "pawn/NpcMessages.h"
#include "pawn/PlayerWarp.h"
#include "pawn/SystemMessages.h"
#include "pawn/WarpMessages.h"
#include "team/BattleGroundMessages.h"
#include "world/UpdateInfoMessages.h"

namespace {

// Puts the eight id bytes in front of a record's remaining bytes. They are kRecordId with the
// lowest byte first, so the two must change together. As the prefix fills offsets 0 to 7, the
// first byte of rest lands at offset 8, which is where the offsets in the case names start
// counting.
std::vector<uint8_t> IdThen(std::vector<uint8_t> rest) {
    std::vector<uint8_t> bytes = {8, 7, 6, 5, 4, 3, 2, 1};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}
// All eight bytes differ, so an id written in the wrong byte order or shifted by one place cannot
// match by chance.
constexpr uint64_t kRecordId = 0x0102030405060708ull;

// Compares each record with bytes spelled out by hand. The numbers in a case name are offsets from
// the start of the message, id included, and the zeros between named fields are padding that has
// to stay on the wire.
TEST(PawnRecordLayoutTest, RecordsKeepTheirWireLayout) {
    // Multi-byte values are picked so that their byte order shows. In the 29/4 case the count 300
    // is 0x012C and arrives as 0x2C, 1, 0, 0 from offset 12; in the 42/14 case 2.0 is a double
    // whose single non-zero byte, 0x40, sits at offset 15, with six padding bytes before the group
    // at 22.
    const SRecordLayoutCase cases[] = {
        RecordLayout("42/1 head: the result at 9, the slot at 10", SSkillUseHeadRecord{kRecordId, 0, 1, 4},
                     IdThen({0, 1, 4})),
        RecordLayout("42/1: level 11, phase 12, skill 14, tenths 16",
                     SPlayerSkillUseRecord{{kRecordId, 0, 1, 2}, 3, 16, 0x0201, 25},
                     IdThen({0, 1, 2, 3, 16, 0, 1, 2, 25, 0})),
        RecordLayout("42/14: seconds at 8, the group at 22", SSkillCoolDownRecord{kRecordId, 2.0, 0x0B0A},
                     IdThen({0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0x0A, 0x0B})),
        RecordLayout("34/5: count 8, data 9, slot 10, entries from 12", SPassportInfoRecord{kRecordId, 2, 1, 7},
                     IdThen({2, 1, 7, 0})),
        RecordLayout("34/5 entry: kind 0, index 1, map at 4", SPassportEntryRecord{2, 3, 0x04030201},
                     {2, 3, 0, 0, 1, 2, 3, 4}),
        RecordLayout("34/8: kind 8, slot 9, 12 bytes", SPassportOfferRecord{kRecordId, 2, 9, 0},
                     IdThen({2, 9, 0, 0})),
        RecordLayout("34/7, 34/10: first, confirmed, request, slot", SPassportWarpRequestRecord{4, 1, 2, 33},
                     {4, 1, 2, 33}),
        RecordLayout("50/16: ten digits after the id",
                     SKeyPadDigitsRecord{kRecordId, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
                     IdThen({9, 8, 7, 6, 5, 4, 3, 2, 1, 0})),
        RecordLayout("42/1 to an NPC: result 9, slot 10, level 11, phase 12, count 13, skill 14, time 16, "
                     "target 20, point 28",
                     SNpcSkillUseRecord{{kRecordId, 0, 1, 3}, 2, 16, 1, 0x0201, 5, 0x0807060504030201ull, 1.0f, -2.0f},
                     IdThen({0, 1, 3, 2, 16, 1, 1, 2, 5, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0x80, 0x3F, 0, 0, 0,
                             0xC0})),
        RecordLayout("29/70: hidden at 9", SBattleVisionRecord{kRecordId, 1}, IdThen({0, 1})),
        RecordLayout("29/74: the state at 8", SBattleGroundStateRecord{kRecordId, 3}, IdThen({3})),
        RecordLayout("53/1 to an NPC: the motion at 11", SNpcPlayMotionRecord{kRecordId, 6}, IdThen({0, 0, 0, 6})),
        RecordLayout("29/4: kind 9, hidden 11, count 12, grabber 16, player 24, 32 bytes",
                     SBattleGrabResourceRecord{kRecordId, 5, 1, 300, 0x0201, 0x0403},
                     IdThen({0, 5, 0, 1, 0x2C, 1, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0})),
    };
    for (const SRecordLayoutCase& c : cases) {
        // A reader and a writer that share one wrong offset would still agree with each other, so
        // reading back is not enough; the comparison with the hand-written bytes catches that.
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
    // The controller keeps its own size constant for this record. A field added to the record
    // without changing the constant, or the other way round, fails here.
    EXPECT_EQ(LeastRecordBytes<SNpcSkillUseRecord>(), KAIController::kSkillRecordSize);
}

// Adds a bare NPC to the walking fixture, so that player and NPC operations can be called
// directly, with no message dispatch in between.
class PawnRecordInputTest : public WalkFixture {
protected:
    void SetUp() override {
        WalkFixture::SetUp();
        // Built after the base SetUp and destroyed before the base TearDown, so the NPC lives
        // entirely inside the environment the base fixture provides.
        m_pNPC = new KNPCBase;
        m_pNPC->m_bDestroyed = 0;
    }
    void TearDown() override {
        m_pNPC->Destroy();
        // The fixture owns the NPC through a raw pointer: Destroy() does not replace the delete,
        // and both have to come before the base class is torn down.
        delete m_pNPC;
        WalkFixture::TearDown();
    }
    KNPCBase* m_pNPC = nullptr;
};

// Every operation against its record: the whole record is read (no drop
// line), one byte short and empty are dropped with -1 and a line naming the
// operation and the bytes it needs.
TEST_F(PawnRecordInputTest, ShortPayloadsAreDroppedWithALineNamingTheOperation) {
    using Call = std::function<int(CMessageReader&)>;
    // One operation and its smallest complete message. The size of whole doubles as the byte count
    // expected in the drop line, so a record with extra trailing bytes would break the case even
    // if the operation were right.
    struct Case {
        const char16_t* receiver;
        std::vector<uint8_t> whole;
        Call call;
    };
    SUpdatePawnInfoRecord motion;
    motion.byType = 36;
    motion.byValue = 3;
    // The passport list names 0 entries so that its head alone is a complete message; a higher
    // count would bring in the separate check on missing entries. The lambdas capture by reference
    // and use the fixture's pawns, so they must run within this test.
    const Case cases[] = {
        {u"KPlayerBase::S2CUseSkill", RecordBytes(SPlayerSkillUseRecord{{kMainId, 0, 7, 0}, 1, 0, 1, 0}),
         [&](CMessageReader& m) { return m_pMain->S2CUseSkill(m); }},
        {u"KPlayerController::UseSkill", RecordBytes(SPlayerSkillUseRecord{{kMainId, 0, 1, 0}, 1, 17, 0, 0}),
         [&](CMessageReader& m) { return Main()->UseSkill(m); }},
        {u"KPlayerController::StopSkill", RecordBytes(SPlayerSkillUseRecord{{kMainId, 0, 12, 0}, 1, 0, 0, 0}),
         [&](CMessageReader& m) { return Main()->StopSkill(m); }},
        {u"KPawnBase::SetSkillCoolDown", RecordBytes(SSkillCoolDownRecord{kMainId, 3.0, 12}),
         [&](CMessageReader& m) { return m_pMain->SetSkillCoolDown(m); }},
        {u"KPlayerBase::S2CWarpPassportInfo", RecordBytes(SPassportInfoRecord{kMainId, 0, 0, 3}),
         [&](CMessageReader& m) { return m_pMain->S2CWarpPassportInfo(m); }},
        {u"KPlayerBase::S2CWarpPassportConfirm", RecordBytes(SPassportOfferRecord{kMainId, 0, 200, 0}),
         [&](CMessageReader& m) { return m_pMain->S2CWarpPassportConfirm(m); }},
        {u"KPlayerBase::S2CGetKeyPadNum", RecordBytes(SKeyPadDigitsRecord{kMainId, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}),
         [&](CMessageReader& m) { return m_pMain->S2CGetKeyPadNum(m); }},
        {u"KPlayerBase::S2CLogoutRes", RecordBytes(SLogoutAnswerRecord{}),
         [&](CMessageReader& m) { return m_pMain->S2CLogoutRes(m); }},
        {u"KPlayerBase::S2CGameTimeLimitNotify", RecordBytes(SObjectByteRecord{kMainId, 9}),
         [&](CMessageReader& m) { return m_pMain->S2CGameTimeLimitNotify(m); }},
        {u"KPlayerBase::S2COtherMapWarp", RecordBytes(SOtherMapWarpInfo{kMainId, 99999}),
         [&](CMessageReader& m) { return m_pMain->S2COtherMapWarp(m); }},
        {u"KPlayerBase::S2CChangeState", RecordBytes(SChangeStateRecord{kMainId, 1, 0, 0, 0x0102}),
         [&](CMessageReader& m) { return m_pMain->S2CChangeState(m); }},
        {u"KPlayerBase::S2CBattleSetVision", RecordBytes(SBattleVisionRecord{kMainId, 0}),
         [&](CMessageReader& m) { return m_pMain->S2CBattleSetVision(m); }},
        {u"KPlayerBase::S2CSetBattleGroundState", RecordBytes(SBattleGroundStateRecord{kMainId, 2}),
         [&](CMessageReader& m) { return m_pMain->S2CSetBattleGroundState(m); }},
        {u"KNPCBase::S2CUseSkill", RecordBytes(SSkillUseHeadRecord{1, 0, 2, 1}),
         [&](CMessageReader& m) { return m_pNPC->S2CUseSkill(m); }},
        {u"KNPCBase::S2CSetMotion", RecordBytes(motion), [&](CMessageReader& m) { return m_pNPC->S2CSetMotion(m); }},
        {u"KNPCBase::S2CPlayMotion", RecordBytes(SNpcPlayMotionRecord{1, 2}),
         [&](CMessageReader& m) { return m_pNPC->S2CPlayMotion(m); }},
        {u"KNPCBase::S2CBattleGrabResource", RecordBytes(SBattleGrabResourceRecord{1, 4, 0, 3}),
         [&](CMessageReader& m) { return m_pNPC->S2CBattleGrabResource(m); }},
        {u"KNPCBase::S2CSpawnBGEffect", RecordBytes(SObjectIdRecord{1}),
         [&](CMessageReader& m) { return m_pNPC->S2CSpawnBGEffect(m); }},
    };
    for (const Case& c : cases) {
        {
            // Each run has its own capture in its own scope, so a drop line from one payload
            // length cannot satisfy or spoil the check of another.
            KLogCapture log;
            CMessageReader whole(c.whole.data(), c.whole.size());
            // The result is deliberately not compared: an operation may return -1 for a message it
            // has read completely, as the passport list does in the next test. The absence of the
            // drop line is what shows the record was long enough.
            c.call(whole);
            EXPECT_FALSE(log.Contains(u"needed, message dropped")) << log.Dump();
        }
        // For the 24-byte cool-down record the cuts are 23 and 0. whole must hold at least one
        // byte, since size() - 1 on an empty vector would wrap to a huge length.
        for (size_t cut : {c.whole.size() - 1, size_t(0)}) {
            KLogCapture log;
            // The same bytes are passed with a smaller length, so the length alone causes the
            // drop, not a changed field.
            CMessageReader shorter(c.whole.data(), cut);
            EXPECT_EQ(c.call(shorter), -1) << cut;
            const std::u16string line = std::u16string(c.receiver) + u" byCmdType=";
            EXPECT_TRUE(log.Contains(line)) << cut << "\n" << log.Dump();
            KBasicString tail;
            // With the cool-down record cut by one this gives "payload of 23 bytes, 24 needed".
            // The casts matter because %d takes an int, while the sizes are size_t.
            tail.sprintf(u"payload of %d bytes, %d needed", int32_t(cut), int32_t(c.whole.size()));
            EXPECT_TRUE(log.Contains(tail.c_str())) << cut << "\n" << log.Dump();
        }
    }
}

// The count byte comes from the message and cannot be relied on, so it is compared with the number
// of whole entries that follow the 12-byte head.
TEST_F(PawnRecordInputTest, APassportListThatNamesMoreEntriesThanArrivedIsRefused) {
    struct Case {
        uint8_t count;
        int32_t entries;
        bool refused;
    };
    // 3 named with 1 sent is refused, 2 with 2 passes, and 255 is the largest count the byte can
    // hold. 0 with 0 shows that an empty list is not mistaken for a short one.
    const Case cases[] = {{3, 1, true}, {2, 2, false}, {255, 0, true}, {1, 0, true}, {0, 0, false}};
    for (const Case& c : cases) {
        CMessageWriter w;
        SPassportInfoRecord{kMainId, c.count, 1, 4}.Write(w);
        for (int32_t i = 0; i < c.entries; ++i) SPassportEntryRecord{0, 0, 0}.Write(w);
        // For the case of 1 named and 0 sent, one byte remains after the head while an entry takes
        // 8. A count that rounded up would find 1 entry and let the list through.
        w.WriteU8(0xAA);  // a stray byte is no entry
        KLogCapture log;
        // The operation returns -1 for accepted and refused lists alike, so the log line below is
        // what tells them apart.
        EXPECT_EQ(m_pMain->S2CWarpPassportInfo(MessageOver(w.Data(), w.Length())), -1);
        KBasicString line;
        line.sprintf(u"%d entries named, %d received: dropped", int32_t(c.count), c.entries);
        // Checked in both directions: the line must appear for a refused list, such as "3 entries
        // named, 1 received: dropped", and must be missing for an accepted one.
        EXPECT_EQ(log.Contains(line.c_str()), c.refused) << int32_t(c.count) << "\n" << log.Dump();
    }
}

TEST_F(PawnRecordInputTest, APassportOfferKeptShortByTheBoxIsNotAnswered) {
    const std::vector<uint8_t> offer = RecordBytes(SPassportOfferRecord{kMainId, 1, 3, 0});
    // The offer record takes 12 bytes, so 11 is the longest size that is still too short and 0 is
    // the empty case.
    for (int32_t size : {0, 11}) {
        // Emptied on each pass, so that the check for no answer covers this call and not messages
        // sent earlier.
        Sent().Clear();
        KLogCapture log;
        PassportOfferAnswer(*m_pMain, 8, offer.data(), size);
        KBasicString line;
        line.sprintf(u"passport offer with %d bytes", size);
        EXPECT_TRUE(log.Contains(line.c_str())) << log.Dump();
        EXPECT_TRUE(Sent().Sent().empty());
    }
    KLogCapture log;
    // Here the size is sufficient but there is no data, so a size check alone would let the null
    // pointer be read. The line reports the 12 bytes that were claimed.
    PassportOfferAnswer(*m_pMain, 8, nullptr, 12);
    EXPECT_TRUE(log.Contains(u"passport offer with 12 bytes")) << log.Dump();
}

}  // namespace
