// The player's mission state: list look-ups, the unfixed records, the three
// flag sets and their handlers (56/7, 56/8, 56/10, 56/11, 56/23, 56/24).
#include <gtest/gtest.h>

#include <functional>

#include "KLogCapture.h"
#include "character/ModifyManager.h"
#include "MissionTestSupport.h"
#include "missions/MissionMessages.h"
#include "missions/PlayerMissionState.h"
#include "pawn/UnfixDBData.h"

namespace {

// Provides a mission table with three kinds of list and one player. The tests send messages
// through Dispatch and then look at the player's stored bytes and records directly, so a handler
// is judged by the state it leaves and not only by its return value.
class MissionStateTest : public MissionFilesTest {
public:
    // The order matters: the table file is written before the manager loads it, and the player
    // starts with the missions already known.
    MissionStateTest() {
        // 60 the normal list, 61 the unfixed list, 62 list type 3.
        WriteAttr({MissionAttrRow(60), MissionAttrRow(61, 0, 1, 2), MissionAttrRow(62, 0, 1, 3)});
        m_pMissions = Singletons().Fresh<CMissionManager>();
        // A fatal ASSERT cannot be used in a constructor, so a failed load is recorded and the
        // setup goes on.
        EXPECT_EQ(m_pMissions->LoadMissionAttrData(), 0);
        KPlayerBase& player = StartPlayer(30);
        player.m_bMainPlayer = 1;
    }
    KPlayerBase& P() { return *m_pPlayer; }
    // The three accessors return raw pointers into the player's login data: 288 bytes of mission
    // flags, and 128 bytes each of monster and event flags. Nothing checks an index used on them,
    // so the tests have to stay within these sizes.
    uint8_t* MissionFlags() { return P().m_pUnfixDBData->pMissionFlag; }
    uint8_t* MonsterFlags() { return P().m_pUnfixDBData->pMonsterFlag; }
    uint8_t* EventFlags() { return P().m_pUnfixDBData->pEventMissionFlag; }

    CMissionManager* m_pMissions = nullptr;
};

// Mission and monster flags count from 1, event bits from 0. Mission flag 9 is byte (9 - 1) / 8 =
// 1 with mask 0x01, and 2304 is the last bit of byte 287. Event bit 1023 is byte 1023 / 8 = 127
// with mask 0x80, so for events 0 is valid and 1024 is not.
TEST_F(MissionStateTest, FlagNumbersMapToTheirBitsAndOutOfRangeGivesZero) {
    struct SCase {
        const char* name;
        // One table serves the three flag sets: this member pointer picks the look-up, and the
        // next one picks the array it is expected to read.
        int32_t (KPlayerBase::*test)(int32_t) const;
        uint8_t* (MissionStateTest::*bytes)();
        int32_t number;
        int32_t byte;  // -1: no byte holds the number
        uint8_t mask;
    };
    const SCase cases[] = {
        {"mission flag 1", &KPlayerBase::IsMissionFlagSet, &MissionStateTest::MissionFlags, 1, 0, 0x01},
        {"mission flag 8", &KPlayerBase::IsMissionFlagSet, &MissionStateTest::MissionFlags, 8, 0, 0x80},
        {"mission flag 9", &KPlayerBase::IsMissionFlagSet, &MissionStateTest::MissionFlags, 9, 1, 0x01},
        {"mission flag 2304", &KPlayerBase::IsMissionFlagSet, &MissionStateTest::MissionFlags, 2304, 287, 0x80},
        {"mission flag 0", &KPlayerBase::IsMissionFlagSet, &MissionStateTest::MissionFlags, 0, -1, 0},
        {"mission flag 2305", &KPlayerBase::IsMissionFlagSet, &MissionStateTest::MissionFlags, 2305, -1, 0},
        {"monster flag 1", &KPlayerBase::IsMonsterFlagSet, &MissionStateTest::MonsterFlags, 1, 0, 0x01},
        {"monster flag 1024", &KPlayerBase::IsMonsterFlagSet, &MissionStateTest::MonsterFlags, 1024, 127, 0x80},
        {"monster flag 1025", &KPlayerBase::IsMonsterFlagSet, &MissionStateTest::MonsterFlags, 1025, -1, 0},
        {"event bit 0", &KPlayerBase::IsEvenMissionFlagSet, &MissionStateTest::EventFlags, 0, 0, 0x01},
        {"event bit 1023", &KPlayerBase::IsEvenMissionFlagSet, &MissionStateTest::EventFlags, 1023, 127, 0x80},
        {"event bit -1", &KPlayerBase::IsEvenMissionFlagSet, &MissionStateTest::EventFlags, -1, -1, 0},
        {"event bit 1024", &KPlayerBase::IsEvenMissionFlagSet, &MissionStateTest::EventFlags, 1024, -1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t* bytes = (this->*c.bytes)();
        const int32_t size = bytes == MissionFlags() ? 288 : 128;
        // With all bits set, an out-of-range number that read any byte of the array would most
        // likely answer 1, so the expected 0 means something.
        std::fill(bytes, bytes + size, uint8_t(0xFF));
        EXPECT_EQ((P().*c.test)(c.number), c.byte >= 0 ? 1 : 0);
        // An out-of-range number has no bit of its own to test. The bytes stay at 0xFF, which does
        // no harm as each round fills them again.
        if (c.byte < 0) continue;
        // First every bit except its own is set, then only its own. Together the two answers show
        // that the look-up depends on exactly this byte and mask.
        bytes[c.byte] = uint8_t(~c.mask);
        EXPECT_EQ((P().*c.test)(c.number), 0) << "only its own bit answers";
        std::fill(bytes, bytes + size, uint8_t(0));
        bytes[c.byte] = c.mask;
        EXPECT_EQ((P().*c.test)(c.number), 1);
        std::fill(bytes, bytes + size, uint8_t(0));
    }
    // This player never went through StartPlayer, so the look-up must answer 0 without reading
    // flag bytes.
    KPlayerBase noLogin;
    EXPECT_EQ(noLogin.IsMissionFlagSet(1), 0) << "no login data";
}

TEST_F(MissionStateTest, OneByteMessagesStoreTheByteAndTipASingleChangedBit) {
    // Event tips need their manager; without table rows ShowEventTip answers
    // 1 but still is reached. The state is what counts here.
    struct SCase {
        const char* name;
        uint8_t sub;
        int32_t index;
        // The byte's value before the message. It lets the clearing case change something, 0x04 to
        // 0x00, and is 0 in the refused cases, which the count of zero bytes relies on.
        uint8_t before;
        uint8_t value;
        bool stored;
    };
    // Sub command 7 writes mission bytes 0 to 287 and 10 writes monster bytes 0 to 127. The index
    // is signed, so -1 must be refused as well as the first index past the end.
    const SCase cases[] = {
        {"mission byte 0", 7, 0, 0x00, 0x01, true},
        {"mission byte 287", 7, 287, 0x00, 0x80, true},
        {"mission byte 288", 7, 288, 0x00, 0x01, false},
        {"mission byte -1", 7, -1, 0x00, 0x01, false},
        {"mission byte cleared", 7, 12, 0x04, 0x00, true},
        {"monster byte 127", 10, 127, 0x00, 0xFF, true},
        {"monster byte 128", 10, 128, 0x00, 0x01, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t* bytes = c.sub == 7 ? MissionFlags() : MonsterFlags();
        const int32_t size = c.sub == 7 ? 288 : 128;
        std::fill(bytes, bytes + size, uint8_t(0));
        // The refused cases carry indexes outside the array, so the test itself must not write
        // there.
        if (c.index >= 0 && c.index < size) bytes[c.index] = c.before;
        KLogCapture log;
        EXPECT_EQ(Dispatch(eMainFuncType_Mission, c.sub, SMissionFlagByteRecord{c.value, c.index}), c.stored ? 0 : -1);
        if (c.stored) {
            EXPECT_EQ(bytes[c.index], c.value);
        } else {
            // The whole array is counted and not just one byte, so a write to a wrong position
            // would show up too.
            EXPECT_EQ(std::count(bytes, bytes + size, uint8_t(0)), size) << "nothing changed";
            EXPECT_TRUE(log.Contains(u"outside")) << "a line names the refused index";
        }
    }
}

TEST_F(MissionStateTest, AllFlagsMessagesClearThenStoreTheirPairs) {
    // Every byte starts as non-zero, so those the message does not name prove that the array is
    // cleared before the pairs are stored.
    std::fill(MissionFlags(), MissionFlags() + 288, uint8_t(0xAA));
    SMissionAllFlagsRecord all;
    all.vecPair = {{255, 0x11}, {3, 0x22}};
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 8, all), 0);
    for (int32_t i = 0; i < 288; ++i) {
        const uint8_t expected = i == 255 ? 0x11 : i == 3 ? 0x22 : 0;
        ASSERT_EQ(MissionFlags()[i], expected) << "byte " << i;
    }
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 8, SMissionAllFlagsRecord{}), 0);
    EXPECT_EQ(std::count(MissionFlags(), MissionFlags() + 288, uint8_t(0)), 288) << "no pairs clears all";

    // Monster flags have only 128 bytes, so the indexes 128 and 200 lie outside. Unlike the
    // one-byte message, which refuses such an index, this one still returns 0 and stores the pair
    // that fits.
    all.vecPair = {{127, 0x01}, {128, 0x02}, {200, 0x03}};
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 11, all), 0);
    EXPECT_EQ(MonsterFlags()[127], 0x01);
    // Flag 1017 is the lowest bit of byte 127, since (1017 - 1) / 8 = 127 with no remainder.
    EXPECT_EQ(P().IsMonsterFlagSet(1017), 1);

    // A count above the pairs received is refused before anything changes.
    CMessageWriter cut;
    // The message announces three pairs but brings only one, index 1 with value 9.
    cut.WriteU8(0);
    cut.WriteU8(3);
    cut.WriteU8(1);
    cut.WriteU8(9);
    KLogCapture log;
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 11, cut), -1);
    // Byte 127 still has its old value, so the array was not even cleared, and byte 1 below shows
    // that the one complete pair was not stored either.
    EXPECT_EQ(MonsterFlags()[127], 0x01);
    EXPECT_EQ(MonsterFlags()[1], 0);
}

TEST_F(MissionStateTest, EventFlagMessagesReplaceAllOrOneBit) {
    SEvenMissionFlagsRecord all;
    // 0x0F sets the low four bits of each byte, so bit 3 is on and bit 4 is off. The single-bit
    // messages below then turn each of them round.
    all.byFlag.fill(0x0F);
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 23, all), 0);
    EXPECT_EQ(P().IsEvenMissionFlagSet(3), 1);
    EXPECT_EQ(P().IsEvenMissionFlagSet(4), 0);
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 24, SEvenMissionFlagRecord{4, 1}), 0);
    EXPECT_EQ(P().IsEvenMissionFlagSet(4), 1);
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 24, SEvenMissionFlagRecord{3, 0}), 0);
    EXPECT_EQ(P().IsEvenMissionFlagSet(3), 0);
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 24, SEvenMissionFlagRecord{1023, 1}), 0);
    EXPECT_EQ(P().IsEvenMissionFlagSet(1023), 1);
    // A copy and not a pointer, because the array itself is what the refused messages might
    // change.
    const std::vector<uint8_t> before(EventFlags(), EventFlags() + 128);
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 24, SEvenMissionFlagRecord{1024, 1}), -1);
    EXPECT_EQ(std::vector<uint8_t>(EventFlags(), EventFlags() + 128), before) << "bit 1024 changes nothing";
    CMessageWriter cut;
    // One byte short of the 128 needed. The bytes are zeros, so a partial copy would clear set
    // bits and be seen.
    cut.WriteZeros(127);
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 23, cut), -1);
    EXPECT_EQ(std::vector<uint8_t>(EventFlags(), EventFlags() + 128), before) << "a short message changes nothing";
}

// Every mission message that changes the player's missions tells the
// windows of its kind of data: mission flags 11, monster flags 19, event
// flags and the random-group, battleground and repeat data 43 (also 56/26,
// which changes nothing else), a mission taken or left 12, its progress
// 13, the escort list 33. A refused message tells nobody.
TEST_F(MissionStateTest, EachMessageRefreshesTheWindowsOfItsData) {
    CModifyManager* modify = Singletons().Fresh<CModifyManager>();
    // Returns a sender to be run later in the loop. The bytes are captured by value, because the
    // arguments are gone by the time it is called.
    auto message = [this](uint8_t sub, std::vector<uint8_t> bytes) {
        return [this, sub, bytes] {
            CMessageWriter w;
            for (uint8_t b : bytes) w.WriteU8(b);
            return Dispatch(eMainFuncType_Mission, sub, w);
        };
    };
    // All change messages concern mission 60; only the action differs: 0 accepts it, 1 reports
    // progress and 3 completes it.
    auto change = [this](uint8_t act) {
        return [this, act] {
            SMissionChangeRecord r;
            r.byActType = act;
            r.wMissionID = 60;
            return Dispatch(eMainFuncType_Mission, 2, r);
        };
    };
    struct SCase {
        const char* name;
        std::function<int()> send;
        std::vector<int32_t> types;
    };
    // The cases share one player and run in order: the accept puts mission 60 in the list before
    // the progress and the completion refer to it. Keep these three in sequence.
    const std::vector<SCase> cases = {
        {"a mission flag byte", [this] { return Dispatch(eMainFuncType_Mission, 7, SMissionFlagByteRecord{1, 0}); }, {11}},
        {"a refused flag byte", [this] { return Dispatch(eMainFuncType_Mission, 7, SMissionFlagByteRecord{1, 288}); }, {}},
        {"all mission flags", message(8, {0, 0}), {11}},
        {"a monster flag byte", [this] { return Dispatch(eMainFuncType_Mission, 10, SMissionFlagByteRecord{1, 0}); }, {19}},
        {"all monster flags", message(11, {0, 0}), {19}},
        {"all event flags", message(23, std::vector<uint8_t>(128, 0)), {43}},
        {"one event flag", [this] { return Dispatch(eMainFuncType_Mission, 24, SEvenMissionFlagRecord{4, 1}); }, {43}},
        {"a refused event flag", [this] { return Dispatch(eMainFuncType_Mission, 24, SEvenMissionFlagRecord{1024, 1}); }, {}},
        {"56/26", message(26, {}), {43}},
        {"one random group", message(29, {3, 0, 1, 0, 2, 0, 0, 0}), {43}},
        {"battleground progress", message(30, {0, 0}), {43}},
        {"escort missions", message(18, {0, 0, 0, 0}), {33}},
        {"an accept", change(0), {12}},
        {"a progress", change(1), {13}},
        {"a completion", change(3), {12}},
        {"an undefined sub command", message(9, {0, 0, 0, 0}), {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Updates pile up in the manager, so the list is emptied to leave only those of this
        // message.
        modify->m_vecUpdates.clear();
        // The return value is ignored on purpose of the table, which holds accepted and refused
        // messages alike and compares only the updates.
        c.send();
        std::vector<int32_t> types;
        // Only updates for this player count. The player is cast to KPawnBase first, because the
        // address of a base part can differ from that of the whole object once both are compared
        // as void pointers.
        for (const auto& [pawn, type] : modify->m_vecUpdates)
            if (pawn == static_cast<const void*>(static_cast<KPawnBase*>(&P()))) types.push_back(type);
        EXPECT_EQ(types, c.types);
    }
}

// Lists 0 and 1 are fixed and list 2 is the unfixed one, which exists only after a record was
// added. Any other list number gives null, and so does adding a record of a kind other than 0.
TEST_F(MissionStateTest, UnfixedLookUpsTakeTheLastRecordOfKindZero) {
    EXPECT_EQ(P().GetMissionData(2), nullptr) << "no unfixed record yet";
    EXPECT_EQ(P().GetUnfixMissionDataExt(0), nullptr);
    EXPECT_EQ(P().GetMissionData(3), nullptr);
    EXPECT_EQ(P().GetMissionData(-1), nullptr);
    EXPECT_EQ(P().AddUnfixMissionData(1), nullptr);
    SPlayerMissionData* added = P().AddUnfixMissionData(0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(P().AddUnfixMissionData(0), added) << "an existing record is reused";
    SUnfixMissionData second;
    second.sData.wMissionID[4] = 61;
    second.sExt.byTimerRunning = 1;
    // Pushed directly, because AddUnfixMissionData would return the existing record instead of
    // making a second one. The push can move the records in memory, so the pointer in added is not
    // used after it.
    P().MissionState().m_vecUnfixMissionData.push_back(second);
    EXPECT_EQ(P().GetMissionData(2)->wMissionID[4], 61) << "the last of several";
    EXPECT_EQ(P().GetUnfixMissionDataExt(0)->byTimerRunning, 1);
    EXPECT_EQ(P().GetUnfixMissionData(1), nullptr) << "kind 1 never exists";
    // Lists 0 and 1 share one extension object, while list 2 uses the one inside its last record.
    EXPECT_EQ(GetMissionDataExt(P(), 0), &P().MissionState().m_FixMissionDataExt);
    EXPECT_EQ(GetMissionDataExt(P(), 1), &P().MissionState().m_FixMissionDataExt) << "the fixed lists share theirs";
    EXPECT_EQ(GetMissionDataExt(P(), 2), &P().MissionState().m_vecUnfixMissionData.back().sExt);
}

TEST_F(MissionStateTest, LookUpsFindSlotsAndCountAcrossTheLists) {
    // Mission 70 is placed in both fixed lists to show the search order, and mission 60 gets slot
    // 2 with ten different progress values, so a count read from a wrong position is noticed.
    P().GetMissionData(1)->wMissionID[5] = 70;
    P().GetMissionData(0)->wMissionID[9] = 70;
    P().GetMissionData(0)->wMissionID[2] = 60;
    P().GetMissionData(0)->byProgress[2] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int32_t type = -1, slot = -1;
    EXPECT_EQ(P().QueryMissionIndex(70, type, slot), 0);
    EXPECT_EQ(std::make_pair(type, slot), std::make_pair(0, 9)) << "list 0 comes first";
    EXPECT_EQ(P().QueryMissionIndex(71, type, slot), -1);
    EXPECT_EQ(P().GetMissionAcceptNum(0), 2);
    EXPECT_EQ(P().GetMissionAcceptNum(1), 1);
    EXPECT_EQ(P().GetMissionAcceptNum(2), 0) << "a missing list";
    // The refusals below are looked for as debug messages in the log, so the string manager and
    // the debug display are set up before the first of them.
    Singletons().Fresh<CStringInfoManager>();
    DebugLevel().Show(true);
    KLogCapture log;
    EXPECT_EQ(P().GetMissionAcceptNum(3), 0);
    EXPECT_TRUE(log.Contains(u"ShowGameMessage Debug：GetMissionAcceptNum() eType")) << log.Dump();
    // Progress slots run from 0 to 9. Slot 9 holds the tenth value, 10, while slot 10 is past the
    // end and gives 0 with a message.
    EXPECT_EQ(P().GetQuestKillCountBySlot(60, 9), 10);
    EXPECT_EQ(P().GetQuestKillCountBySlot(60, 10), 0);
    EXPECT_TRUE(log.Contains(u"ShowGameMessage Debug：GetQuestKillCountBySlot() nSlot")) << log.Dump();
    EXPECT_EQ(P().GetQuestKillCountBySlot(99, 0), 0);
    EXPECT_EQ(P().CheckMissionID(70), 1);
    EXPECT_EQ(P().CheckMissionID(99), 0);

    // Takes a mission id, and the list checked is the one that mission belongs to: 60 the normal
    // list, 61 the unfixed one, 62 a type without a list.
    EXPECT_EQ(P().CheckEmptyMission(60), 1);
    EXPECT_EQ(P().CheckEmptyMission(61), 1) << "a missing unfixed list counts as empty";
    EXPECT_EQ(P().CheckEmptyMission(62), 0) << "list type 3 never exists";
    EXPECT_TRUE(log.Contains(u"ShowGameMessage DEBUG: pPlayerData is NULL")) << log.Dump();
    // A list is full when no slot is 0. This overwrites missions 60 and 70 in list 0, so it has to
    // come after the look-ups that need them.
    P().GetMissionData(0)->wMissionID.fill(5);
    EXPECT_EQ(P().CheckEmptyMission(60), 0) << "a full list";

    // Two records for the same key 8 with different states, so the answer 2 shows that the search
    // stops at the first match. An unknown key gives 0.
    P().MissionState().m_vecFollowMissionState = {{8, 2}, {8, 3}};
    EXPECT_EQ(P().GetFollowMissionState(8), 2) << "the first record";
    EXPECT_EQ(P().GetFollowMissionState(9), 0);
    P().ClearFollowMissionList();
    EXPECT_TRUE(P().MissionState().m_vecFollowMissionState.empty());
}

}  // namespace
