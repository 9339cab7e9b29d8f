// The main player's command slots: where InsertCtrlCmd puts a command by
// its flags, what it ends first, the confirm serial, the stop-attack and
// lock-and-hunt messages and their bad forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KLogCapture.h"
#include "MessageWriter.h"
#include "WalkFixture.h"
#include "bridge/GameMessage.h"

namespace {

// Inserts probe commands into the main player's controller and reads from a shared log how each
// one was ended. The flags a probe returns from Init choose its slot, and its Execute answer
// decides whether it stays there. The log is reached through this global pointer because probes
// are deleted inside the controller. It is set in SetUp and must stay set for as long as any probe
// lives. Further tests send fight messages, or hit a seated player, and check the state and the
// commands that result.
std::vector<std::string>* g_pSlotLog = nullptr;

// A command with fixed flags and Execute answer that logs its calls.
class SlotProbeCmd : public ControllerCmdBase {
public:
    SlotProbeCmd(KOrvansController* c, const char* name, uint8_t flags, int execute)
        : ControllerCmdBase(c), m_Name(name), m_Flags(flags), m_Execute(execute) {}
    // Writes through the global pointer without a null check, so each probe must be gone before
    // TearDown resets it.
    ~SlotProbeCmd() override { g_pSlotLog->push_back(m_Name + ".deleted"); }
    // InsertCtrlCmd learns the kind and what to end first from this answer.
    uint8_t Init() override { return m_Flags; }
    // 1 keeps the command in its slot; 0 means that it is done at once.
    int Execute() override { return m_Execute; }
    void Interrupt() override { g_pSlotLog->push_back(m_Name + ".Interrupt"); }
    void Exit() override { g_pSlotLog->push_back(m_Name + ".Exit"); }
    std::string m_Name;
    uint8_t m_Flags;
    int m_Execute;
};

class MainPlayerSlotsTest : public WalkFixture {
protected:
    void SetUp() override {
        WalkFixture::SetUp();
        g_pSlotLog = &m_Log;
    }
    // The base tear-down comes first, while the log is still set, because a probe deleted during
    // it still writes to the log. In the other order its destructor would go through a null
    // pointer.
    void TearDown() override {
        WalkFixture::TearDown();
        g_pSlotLog = nullptr;
    }
    // InsertCtrlCmd takes over the returned command and deletes it when it is refused, done or
    // replaced, so a test must not delete it after inserting it.
    SlotProbeCmd* Probe(const char* name, uint8_t flags, int execute = 1) {
        return new SlotProbeCmd(Main(), name, flags, execute);
    }
    std::vector<std::string> m_Log;
};

// The low four bits are the kind: 1 for the queue, 2 for the temporary slot, 3 for the target
// slot. 0x10 also ends the target command and 0x40 the temporary one. So 0x43 goes to the target
// slot and ends both, while 0x51 goes to the queue and ends both.
TEST_F(MainPlayerSlotsTest, FlagsChooseTheSlotAndWhatEndsFirst) {
    struct Case {
        const char* what;
        uint8_t flags;
        bool tempEnds, targetEnds, inTemp, inTarget;
    };
    const Case cases[] = {
        {"temporary", 0x02, true, false, true, false},
        {"temporary, end target", 0x12, true, true, true, false},
        {"target", 0x03, false, true, false, true},
        {"target, end temporary", 0x43, true, true, false, true},
        {"target, end target (0x13)", 0x13, false, true, false, true},
        {"queue, end both", 0x51, true, true, false, false},
    };
    for (const Case& k : cases) {
        Main()->ClearCmd();
        m_Log.clear();
        ASSERT_EQ(Main()->InsertCtrlCmd(Probe("t", 0x02, 1)), 0);
        // A target command waits behind an occupied temporary slot: give it its slot directly.
        Main()->m_pTargetCmd = Probe("g", 0x03, 1);
        // Drops what setting up the two occupants logged, so only the effects of the insertion
        // under test remain.
        m_Log.clear();
        auto* fresh = Probe("n", k.flags, 1);
        EXPECT_EQ(Main()->InsertCtrlCmd(fresh), 0) << k.what;
        auto ended = [&](const std::string& name) {
            return std::find(m_Log.begin(), m_Log.end(), name + ".deleted") != m_Log.end();
        };
        EXPECT_EQ(ended("t"), k.tempEnds) << k.what;
        EXPECT_EQ(ended("g"), k.targetEnds) << k.what;
        EXPECT_EQ(Main()->GetTempCmd() == fresh, k.inTemp) << k.what;
        EXPECT_EQ(Main()->GetTargetCmd() == fresh, k.inTarget) << k.what;
        if (k.tempEnds) {
            // An ended slot command is interrupted, exited, then deleted.
            const auto at = std::find(m_Log.begin(), m_Log.end(), std::string("t.Interrupt"));
            // Must stop the test here when nothing was found, since the next lines read the
            // entries that follow this iterator.
            ASSERT_NE(at, m_Log.end()) << k.what;
            EXPECT_EQ(*(at + 1), "t.Exit");
            EXPECT_EQ(*(at + 2), "t.deleted");
        }
    }
    Main()->ClearCmd();
}

TEST_F(MainPlayerSlotsTest, RefusedDoneAndUnknownKindsAreDeleted) {
    struct Case {
        uint8_t flags;
        int result;
        std::vector<std::string> log;
    };
    // Kind 0 is refused with -1 and kind 4 is accepted with 0, yet both are deleted without Exit.
    // Kinds 5 and 15 do get Exit before they are deleted.
    const Case cases[] = {
        {0x00, -1, {"n.deleted"}},
        {0x04, 0, {"n.deleted"}},
        {0x05, 0, {"n.Exit", "n.deleted"}},  // no holder for kind 5: exited and deleted
        {0x0F, 0, {"n.Exit", "n.deleted"}},
    };
    for (const Case& k : cases) {
        m_Log.clear();
        EXPECT_EQ(Main()->InsertCtrlCmd(Probe("n", k.flags)), k.result) << int(k.flags);
        EXPECT_EQ(m_Log, k.log) << int(k.flags);
        EXPECT_EQ(Main()->GetTempCmd(), nullptr);
        EXPECT_EQ(Main()->GetTargetCmd(), nullptr);
        EXPECT_EQ(Main()->GetCurCmd(), nullptr);
    }
}

TEST_F(MainPlayerSlotsTest, ATemporaryCommandThatEndsAtOnceLeavesTheSlot) {
    // A command that finishes by itself gets Exit but no Interrupt, unlike one that is pushed out
    // by another.
    EXPECT_EQ(Main()->InsertCtrlCmd(Probe("t", 0x02, 0)), 0);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"t.Exit", "t.deleted"}));
    EXPECT_EQ(Main()->GetTempCmd(), nullptr);
    // A target command waits while the temporary slot is taken.
    auto* waiting = Probe("t", 0x02, 1);
    Main()->InsertCtrlCmd(waiting);
    auto* target = Probe("g", 0x03, 1);
    Main()->InsertCtrlCmd(target);
    EXPECT_EQ(Main()->GetTargetCmd(), target);
    // While both slots are taken, the temporary command is the current one.
    EXPECT_EQ(Main()->GetCurCmd(), waiting);
    Main()->ClearCmd();
}

TEST_F(MainPlayerSlotsTest, TheConfirmSerialSkipsZeroAndWrapsWithoutOverflow) {
    struct Case {
        int16_t before, after;
    };
    // The serial is a signed 16-bit value that steps by one. 32767 goes on to -32768, and -1 would
    // reach 0, which is skipped, so it becomes 1.
    const Case cases[] = {{1, 2}, {32767, -32768}, {-2, -1}, {-1, 1}, {0, 1}};
    for (const Case& k : cases) {
        Main()->m_wConfirmSerial = k.before;
        auto* command = Probe("c", 0x02);
        EXPECT_EQ(Main()->SetConfirmCmd(command), k.after) << k.before;
        EXPECT_EQ(Main()->GetConfirmCmd(), command);
    }
    // Each new confirm ended the one before: only the last is still there.
    ControllerCmdBase* last = Main()->GetConfirmCmd();
    // Five confirms were set and each replaced the one before, which makes four deletions.
    EXPECT_EQ(std::count(m_Log.begin(), m_Log.end(), std::string("c.deleted")), 4);
    EXPECT_EQ(Main()->SetConfirmCmd(nullptr), 0);
    // Returns 1 although SetConfirmCmd(nullptr) came before it, so setting null had left the old
    // command in place. Clearing only detaches the command, and the second call finds nothing and
    // returns 0.
    EXPECT_EQ(Main()->ClearConfirmCmd(last), 1);
    EXPECT_EQ(Main()->ClearConfirmCmd(last), 0);
    // The controller no longer holds this command, so the test has to delete it, and must do so
    // while the log is still set.
    delete last;
}

TEST_F(MainPlayerSlotsTest, ShortFightRecordsAreDroppedBeforeAnyFieldIsRead) {
    KLogCapture log;
    for (uint8_t sub : {0, 1, 2}) {
        CMessageWriter payload;
        payload.WriteU64(kMainId);
        // Eleven bytes in all: the player's id and three more, too short for each of the three
        // fight records.
        payload.WriteZeros(3);
        EXPECT_NE(Dispatch(43, sub, payload), 0) << int(sub);
    }
    EXPECT_GE(log.Count(u"KMainPlayerController::S2CLockAndHunt"), 1u) << log.Dump();
    EXPECT_GE(log.Count(u"KMainPlayerController::S2CStopAtk"), 1u) << log.Dump();
    EXPECT_GE(log.Count(u"KPlayerController::S2CStartAtk"), 1u) << log.Dump();
    CMessageWriter skill;
    skill.WriteU64(kMainId);
    skill.WriteU8(0);
    skill.WriteU8(1);
    EXPECT_NE(Dispatch(42, 1, skill), 0);
    EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CUseSkill")) << log.Dump();
    // The cut-off skill message must not have started anything: the player still stands in state
    // 2.
    EXPECT_EQ(Main()->GetCurrentState(), 2);
}

TEST_F(MainPlayerSlotsTest, LockAndHuntMovesTheLockedPawnAndStartsTheHunt) {
    KPlayerBase* other = MakePlayer(0x2000000000000002ull, KVector3{16.0f, -10.0f, 0.0f}, false);
    // Builds the whole 43/0 record: the receiver, the mode, three zero bytes, the locked pawn's
    // id, a second id, HP, maximum HP, MP, maximum MP and the position. The position counts from
    // the map's corner, hence the 256 added to each world value.
    auto lock = [&](uint8_t mode, float x, float y) {
        CMessageWriter payload;
        payload.WriteU64(kMainId);
        payload.WriteU8(mode);
        payload.WriteZeros(3);
        payload.WriteU64(uint64_t(other->m_nObjectID));
        payload.WriteU64(kMainId);
        payload.WriteI32(90);
        payload.WriteI32(100);
        payload.WriteI32(30);
        payload.WriteI32(40);
        payload.WriteF32(x + 256.0f);
        payload.WriteF32(y + 256.0f);
        return Dispatch(43, 0, payload);
    };
    // From y -10 to 40 is 50 units, too little to move the pawn, but the HP is taken over all the
    // same.
    EXPECT_EQ(lock(2, 16.0f, 40.0f), 0);  // 50 units: stays
    EXPECT_EQ(other->m_Pos.y, -10.0f);
    EXPECT_EQ(other->m_nHP, 90);
    EXPECT_EQ(Main()->GetTargetCmd(), nullptr);
    // From -10 to 60 is 70 units, so the pawn is put at the sent place. The mode is 3 this time,
    // and a hunt command now sits in the target slot with the locked pawn as the enemy.
    EXPECT_EQ(lock(3, 16.0f, 60.0f), 0);  // 70 units: placed, hunted
    EXPECT_EQ(other->m_Pos.y, 60.0f);
    ASSERT_NE(Main()->GetTargetCmd(), nullptr);
    EXPECT_EQ(Main()->GetTargetCmd()->GetType(), eCtrlCmd_Hunt);
    EXPECT_EQ(m_pMain->m_pEnemyPawn, other);
    Main()->ClearCmd();
}

}  // namespace

namespace {

class MainPlayerHitTest : public WalkFixture {};

TEST_F(MainPlayerHitTest, AHitWhileSeatedStandsUpUnlessCommandsAreQueued) {
    Main()->SetCurrentState(8, 0, 0.0f);
    Main()->m_SitdownState.SetType(1);
    Sent().Clear();
    Main()->BeHitCmd();
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 36);
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{16, 0, 0, 0}));  // stand up
    // With a queued command a hit changes nothing.
    Main()->SetCurrentState(8, 0, 0.0f);
    // Put straight into the queue, so no insertion rule can change the seated state before the
    // hit.
    Main()->m_vecCmd.PushBack(new ControllerCmdBase(Main()));
    Sent().Clear();
    Main()->BeHitCmd();
    EXPECT_EQ(Main()->GetCurrentState(), 8);
    EXPECT_TRUE(Sent().Sent().empty());
    Main()->ClearCmd();
}

}  // namespace

namespace {

// 43/0 hands the locked player all four values through its setters: HP,
// maximum HP, MP and maximum MP.
TEST_F(MainPlayerSlotsTest, LockAndHuntSetsTheLockedPlayersHpMpAndTheirMaxima) {
    KPlayerBase* other = MakePlayer(0x2000000000000002ull, KVector3{-140.0f, -150.0f, 0.0f}, false);
    // Starts below the 5 MP sent, so reading back 5 shows that the value is not held to the old
    // maximum.
    other->m_nMaxMP = 1;
    CMessageWriter payload;
    payload.WriteU64(kMainId);
    payload.WriteU8(1);  // not a hunt
    payload.WriteZeros(3);
    payload.WriteU64(uint64_t(other->m_nObjectID));
    payload.WriteU64(0);
    payload.WriteI32(30);
    payload.WriteI32(40);
    payload.WriteI32(5);
    payload.WriteI32(60);
    // The sent place is where the pawn already stands, so only the four values can change.
    payload.WriteF32(-140.0f + 256.0f);
    payload.WriteF32(-150.0f + 256.0f);
    KLogCapture log;
    ASSERT_EQ(Dispatch(43, 0, payload), 0) << log.Dump();
    EXPECT_EQ(other->m_nHP, 30);
    EXPECT_EQ(other->m_nMaxHP, 40);
    EXPECT_EQ(other->GetMP(), 5);
    EXPECT_EQ(other->m_nMaxMP, 60);
}

}  // namespace
