// The main player's skill use (UseSkillCmd) and hunt attack start: a cast
// that may go at once is sent at once, one out of range walks into range
// first, a ground skill waits for its point; a friendly skill falls back to
// the caster; a hunt on a pawn that is no enemy ends, one in reach sends the
// attack start (refused in a safe area).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "KLogCapture.h"
#include "WalkFixture.h"
#include "files/KSystemConfig.h"
#include "pawn/ControllerCmd.h"
#include "skills/SkillManager.h"
#include "world/MapManager.h"

namespace {

// The id under which the tests place the second player; a cast or attack start that names this
// pawn must carry these 8 bytes in its payload.
constexpr uint64_t kSkillTargetId = 0x3000000000000003ull;
constexpr uint16_t kCastSkillId = 300;

// Works on the main player of the walk fixture, which stands at (-150, -150) unless a test moves
// it. AddSkill supplies the record that UseSkill or a hand-built command reads, and Casts and the
// two readers take the sent payloads apart. The log of sent messages grows until it is cleared, so
// the tests call Sent().Clear() before the step whose messages they count.
class SkillCommandTest : public WalkFixture {
protected:
    void SetUp() override {
        WalkFixture::SetUp();
        m_pSkills = Singletons().Fresh<CSkillManager>();
    }
    // The skill record of the manager (which owns it) at level 1, made on
    // first use and refilled after.
    SSkillAttr* AddSkill(uint8_t targetType, uint16_t range, uint16_t minDistance = 0, uint16_t flags = 0,
                         uint8_t kind = 0) {
        SSkillAttr* skill = m_pSkills->GetSkillData(kCastSkillId, 1);
        if (!skill) {
            skill = new SSkillAttr;
            // The key packs the skill id above the low 4 bits, which hold the level: 300 at level
            // 1 gives 300 * 16 + 1 = 4801. It must match what GetSkillData looks up, or the next
            // call would not find the record and would insert a second one.
            m_pSkills->m_mapSkill.InsertUnique((uint32_t(kCastSkillId) << 4) | 1, skill);
        }
        // The same record is rewritten on later calls, so a pointer from an earlier AddSkill sees
        // the new values. wCol26 is not among the fields refilled here.
        skill->wSkillID = kCastSkillId;
        skill->byLev = 1;
        skill->wTargetType = targetType;
        skill->wMaxDistance = range;
        skill->wMinDistance = minDistance;
        skill->wTargetFlag = flags;
        skill->bySkillKind = kind;
        skill->byRange1 = 6;
        return skill;
    }
    // The 42/1 messages sent so far.
    std::vector<SSentGameMessage> Casts() {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 42 && m.byCmdType == 1) out.push_back(m);
        return out;
    }
    // Copies the bytes because a payload offset need not be aligned for the type. There is no
    // bounds check: the caller must know that 8 bytes follow the offset.
    static uint64_t U64(const std::vector<uint8_t>& p, size_t at) {
        uint64_t v = 0;
        std::memcpy(&v, p.data() + at, 8);
        return v;
    }
    static float F32(const std::vector<uint8_t>& p, size_t at) {
        float v = 0;
        std::memcpy(&v, p.data() + at, 4);
        return v;
    }
    // Null both when no temporary command is pending and when the pending one is of another type.
    UseSkillCmd* TempSkill() { return dynamic_cast<UseSkillCmd*>(Main()->GetTempCmd()); }

    CSkillManager* m_pSkills = nullptr;
};

TEST_F(SkillCommandTest, ACastThatMayGoIsSentAtOnceWithItsTarget) {
    AddSkill(6, 50);
    // The target stands 20 units from the main player, inside the range of 50, so no walk is
    // needed.
    KPlayerBase* other = MakePlayer(kSkillTargetId, KVector3{-130.0f, -150.0f, 0.0f}, false);
    m_pMain->SetTargetPawn(other);
    Sent().Clear();
    EXPECT_EQ(Main()->UseSkill(kCastSkillId, 1, 3), 0);
    ASSERT_EQ(Casts().size(), 1u);
    // Casts() returns a new vector by value; the local keeps it alive while p refers into its
    // first element.
    const std::vector<SSentGameMessage> casts = Casts();
    const std::vector<uint8_t>& p = casts[0].payload;
    ASSERT_EQ(p.size(), 20u);
    EXPECT_EQ(p[0], 1);  // level
    EXPECT_EQ(p[1], 3);  // option
    // Low byte first: 300 is 0x012C, so p[2] is 0x2C and p[3] is 0x01.
    EXPECT_EQ(p[2] | (p[3] << 8), kCastSkillId);
    EXPECT_EQ(U64(p, 4), kSkillTargetId);
    EXPECT_FLOAT_EQ(F32(p, 12), -130.0f);
    EXPECT_FLOAT_EQ(F32(p, 16), -150.0f);
    EXPECT_EQ(Main()->GetTempCmd(), nullptr);
}

TEST_F(SkillCommandTest, ACastOutOfRangeWalksIntoRangeThenCastsOnce) {
    AddSkill(6, 30);
    // 90 units between the centres against a range of 30, so the cast has to wait for a walk.
    KPlayerBase* other = MakePlayer(kSkillTargetId, KVector3{-60.0f, -150.0f, 0.0f}, false);
    m_pMain->SetTargetPawn(other);
    Sent().Clear();
    KLogCapture log;
    EXPECT_EQ(Main()->UseSkill(kCastSkillId, 1, -1), 0);
    // The same code that CheckSkillTarget returns for a point beyond range.
    EXPECT_TRUE(log.Contains(u"code 7")) << log.Dump();
    EXPECT_TRUE(Casts().empty());
    ASSERT_NE(TempSkill(), nullptr);
    // The command is pending because of the walk; the waiting flag marks a missing ground point,
    // which this skill does not need.
    EXPECT_EQ(TempSkill()->m_bWaiting, 0);
    EXPECT_EQ(Main()->GetCurrentState(), 0);  // running
    Run(4.0);
    ASSERT_EQ(Casts().size(), 1u);
    EXPECT_EQ(Casts()[0].payload[1], 255);  // option -1
    EXPECT_EQ(U64(Casts()[0].payload, 4), kSkillTargetId);
    EXPECT_EQ(Main()->GetTempCmd(), nullptr);
    // Range is measured from edge to edge, so both collision radii come off the distance between
    // the centres.
    const float gap = other->m_Pos.x - m_pMain->m_Pos.x - other->GetCollisionRadius() - m_pMain->GetCollisionRadius();
    EXPECT_LE(gap, 30.0f);
    EXPECT_GT(gap, 20.0f);  // it stopped at the range, not at the target
}

TEST_F(SkillCommandTest, AGroundSkillWaitsForItsPointThenCastsThere) {
    SSkillAttr* skill = AddSkill(ESFT_GroundPos, 60, 5);
    skill->byRange1 = 9;  // the area radius: the ground projector is twice as wide
    Sent().Clear();
    EXPECT_EQ(Main()->UseSkill(kCastSkillId, 1, 0), 0);
    UseSkillCmd* command = TempSkill();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->m_bWaiting, 1);
    EXPECT_EQ(Main()->m_nControllerType, KMainPlayerController::kTypeSkillTarget);
    EXPECT_EQ(Main()->m_pSkillConfirmData, command->m_pSkill) << "the waiting command's skill record is kept";
    EXPECT_EQ(Main()->m_bProjectorOn, 1);
    EXPECT_FLOAT_EQ(Main()->m_fProjectorSize, 18.0f);
    // A result of 1 means the command goes on, 0 that it has ended. Executing it before the point
    // is known must neither cast nor end it.
    EXPECT_EQ(command->Execute(), 1);  // still waiting
    EXPECT_TRUE(Casts().empty());
    // 40 units from the caster, between the minimum distance 5 and the range 60, so the next
    // execution can cast without a walk.
    command->SetTargetPos(-110.0f, -150.0f);
    EXPECT_EQ(command->m_bWaiting, 0);
    EXPECT_EQ(Main()->ExecuteCmd(), 0);
    ASSERT_EQ(Casts().size(), 1u);
    // A ground cast names no pawn: the target id is 0 and the point alone says where it lands.
    EXPECT_EQ(U64(Casts()[0].payload, 4), 0u);
    EXPECT_FLOAT_EQ(F32(Casts()[0].payload, 12), -110.0f);
    EXPECT_FLOAT_EQ(F32(Casts()[0].payload, 16), -150.0f);
    EXPECT_EQ(Main()->m_nControllerType, KMainPlayerController::kTypeNormal);
    EXPECT_EQ(Main()->m_pSkillConfirmData, nullptr) << "the record is forgotten with its command";
    EXPECT_EQ(Main()->m_bProjectorOn, 0);
}

TEST_F(SkillCommandTest, AGroundPointAtTheEdgesCastsAndOneTooCloseEndsWithoutCast) {
    struct Case {
        float x;
        bool casts;
        int result;
    } cases[] = {
        {-150.0f + 60.0f, true, 0},   // exactly at the cast range (radius 0)
        {-150.0f + 5.0f, true, 0},    // exactly at the minimum distance
        {-150.0f + 4.0f, false, 0},   // inside it: message 1111, ended
        {-150.0f + 100.0f, false, 1}, // beyond: walks there
    };
    for (const Case& c : cases) {
        SSkillAttr* skill = AddSkill(ESFT_GroundPos, 60, 5);
        // With radius 0 the limits fall exactly on the distances in the table; a real radius would
        // shift them.
        m_pMain->SetupCollectionData(0.0f, 10.0f);  // collision radius 0.0f
        // Built directly rather than through UseSkill, so the caster and the record have to be
        // filled in by hand before Execute.
        UseSkillCmd command(Main(), kCastSkillId, 1, 0, 0);
        command.m_pCaster = m_pMain;
        command.m_pSkill = skill;
        command.SetTargetPos(c.x, -150.0f);
        Sent().Clear();
        EXPECT_EQ(command.Execute(), c.result) << c.x;
        EXPECT_EQ(Casts().size(), c.casts ? 1u : 0u) << c.x;
        // The case beyond range starts a walk on behalf of a command that lives on the stack, so
        // the chase is stopped before that command goes out of scope.
        Main()->StopChase(&command);
    }
}

TEST_F(SkillCommandTest, TheGroundTargetCheckByCase) {
    struct Case {
        const char* what;
        float x, y;
        uint8_t kind;
        int32_t waiting;
        int expected;
    } cases[] = {
        {"waiting for the click", -100.0f, -150.0f, 0, 1, 11},
        {"within range", -100.0f, -150.0f, 0, 0, 1},
        {"beyond range", -50.0f, -150.0f, 0, 0, 7},
        {"inside the minimum distance", -148.0f, -150.0f, 0, 0, 8},
        {"a line kind on open ground", -100.0f, -150.0f, 3, 0, 1},
    };
    // The distances are 50, 50, 100, 2 and 50 against a range of 60 and a minimum of 5. The first
    // two cases differ in the waiting flag alone, so 11 comes from the wait and not from the
    // point.
    for (const Case& c : cases) {
        SSkillAttr* skill = AddSkill(ESFT_GroundPos, 60, 5, 0, c.kind);
        m_pMain->SetupCollectionData(0.0f, 10.0f);  // collision radius 0.0f
        UseSkillCmd command(Main(), kCastSkillId, 1, 0, 0);
        command.m_pCaster = m_pMain;
        command.m_pSkill = skill;
        // Written straight to the fields because SetTargetPos would clear the waiting flag that
        // the first case needs.
        command.m_fTargetX = c.x;
        command.m_fTargetY = c.y;
        command.m_bWaiting = c.waiting;
        EXPECT_EQ(command.CheckSkillTarget(skill), c.expected) << c.what;
    }
    // Through the wall (columns 98-101 of the grid, x about 136-148): the
    // line and the cell kinds refuse (20) when the range reaches it.
    m_pMain->m_Pos = KVector3{120.0f, -150.0f, 0.0f};
    // From x 120 to 170 is 50 units, within the range of 60, so the refusal is due to the wall
    // between them and not to the distance.
    for (uint8_t kind : {uint8_t(3), uint8_t(10)}) {
        SSkillAttr* skill = AddSkill(ESFT_GroundPos, 60, 0, 0, kind);
        UseSkillCmd command(Main(), kCastSkillId, 1, 0, 0);
        command.m_pCaster = m_pMain;
        command.m_fTargetX = 170.0f;
        command.m_fTargetY = -150.0f;
        EXPECT_EQ(command.CheckSkillTarget(skill), 20) << int(kind);
    }
    // Kind 26 is judged by the cell of the point and not by the way there: 141 on the wall is
    // refused, while 170 passes although kinds 3 and 10 were refused there.
    SSkillAttr* cell = AddSkill(ESFT_GroundPos, 60, 0, 0, 26);
    UseSkillCmd command(Main(), kCastSkillId, 1, 0, 0);
    command.m_pCaster = m_pMain;
    command.m_fTargetY = -150.0f;
    command.m_fTargetX = 141.0f;  // on the wall
    EXPECT_EQ(command.CheckSkillTarget(cell), 20);
    command.m_fTargetX = 170.0f;  // behind it
    EXPECT_EQ(command.CheckSkillTarget(cell), 1);
    // Other target types need no ground check.
    cell->wTargetType = 6;
    EXPECT_EQ(command.CheckSkillTarget(cell), 1);
}

TEST_F(SkillCommandTest, AChargesPointIsHeldToItsGroundRadius) {
    SSkillAttr* skill = AddSkill(ESFT_GroundPos, 200, 0, 0, 3);
    // The radius that holds the point. The range of 200 is wider than the 100 units tried below,
    // so the range cannot be what shortens it.
    skill->wCol26 = 30;
    UseSkillCmd command(Main(), kCastSkillId, 1, 0, 0);
    command.m_pCaster = m_pMain;
    command.m_pSkill = skill;
    command.m_bWaiting = 1;
    command.SetTargetPos(-150.0f + 60.0f, -150.0f + 80.0f);  // 100 away
    EXPECT_EQ(command.m_bWaiting, 0);
    // The offset (60, 80) has length 100 and is scaled by 30 / 100 to (18, 24): the direction
    // stays and the length becomes 30.
    EXPECT_NEAR(command.m_fTargetX, -150.0f + 18.0f, 1e-3f);
    EXPECT_NEAR(command.m_fTargetY, -150.0f + 24.0f, 1e-3f);
    command.SetTargetPos(-140.0f, -150.0f);  // within: kept
    EXPECT_FLOAT_EQ(command.m_fTargetX, -140.0f);
    skill->bySkillKind = 0;  // another kind: never held
    command.SetTargetPos(-150.0f + 60.0f, -150.0f + 80.0f);
    EXPECT_FLOAT_EQ(command.m_fTargetX, -90.0f);
}

TEST_F(SkillCommandTest, AFriendlySkillFallsBackToTheCasterOutsideRegionsOneAndTwo) {
    KSystemConfig* config = Singletons().Fresh<KSystemConfig>();
    // 10 units away and so within the range of 50 in all the cases; which id is sent depends on
    // the region, the flags and the target.
    KPlayerBase* other = MakePlayer(kSkillTargetId, KVector3{-140.0f, -150.0f, 0.0f}, false);
    struct Case {
        int32_t region;
        uint16_t flags;
        bool target;
        uint64_t expected;
    } cases[] = {
        {0, 0x1, true, kMainId},   // not in the team: the caster
        {0, 0x2, true, kMainId},   // hostile: the caster
        {0, 0x1, false, kMainId},  // no target: the caster
        {1, 0x1, true, kSkillTargetId},  // region 1 keeps the target
        {2, 0x2, true, kSkillTargetId},
        {0, 0x0, true, kSkillTargetId},  // not a friendly skill
    };
    for (const Case& c : cases) {
        config->m_nRegionNo = c.region;
        AddSkill(0, 50, 0, c.flags);
        m_pMain->SetTargetPawn(c.target ? other : nullptr);
        Sent().Clear();
        EXPECT_EQ(Main()->UseSkill(kCastSkillId, 1, 0), 0);
        ASSERT_EQ(Casts().size(), 1u) << c.region << " " << c.flags;
        EXPECT_EQ(U64(Casts()[0].payload, 4), c.expected) << c.region << " " << c.flags;
    }
}

TEST_F(SkillCommandTest, AnUnknownSkillIsRefusedAndNothingIsSent) {
    Sent().Clear();
    // No record exists for 999, so the use fails before a command is left pending.
    EXPECT_EQ(Main()->UseSkill(999, 1, 0), -1);
    EXPECT_TRUE(Casts().empty());
    EXPECT_EQ(Main()->GetTempCmd(), nullptr);
}

TEST_F(SkillCommandTest, AHuntEndsOnAPawnThatIsNoEnemyAndStartsTheAttackInReach) {
    KPlayerBase* other = MakePlayer(kSkillTargetId, KVector3{-148.0f, -150.0f, 0.0f}, false);
    // A neutral pawn is no enemy.
    other->m_nFightMask = 0xFFFF;
    // Sharing camp 1 makes the two not hostile; the assertion below guards this precondition.
    other->m_nCampMask = m_pMain->m_nCampMask = 1;
    ASSERT_EQ(m_pMain->IsHostile(other), 0);
    Sent().Clear();
    {
        KLogCapture log;
        // The insert returns 0 even though the hunt ends at once, so its end has to be read from
        // the log and from the cleared target command.
        EXPECT_EQ(Main()->InsertCtrlCmd(new HuntCmd(Main(), kSkillTargetId)), 0);
        EXPECT_TRUE(log.Contains(u"Pawn is not my enemy")) << log.Dump();
    }
    EXPECT_EQ(Main()->GetTargetCmd(), nullptr);
    auto starts = [&] {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 43 && m.byCmdType == 1) out.push_back(m);
        return out;
    };
    EXPECT_TRUE(starts().empty());
    // An enemy in reach: 43/1 with the terrain position and the enemy.
    other->m_nFightMask = 0;
    other->m_nCampMask = 2;
    ASSERT_EQ(m_pMain->IsHostile(other), 1);
    EXPECT_EQ(Main()->InsertCtrlCmd(new HuntCmd(Main(), kSkillTargetId)), 0);
    ASSERT_EQ(starts().size(), 1u);
    const std::vector<SSentGameMessage> started = starts();
    const std::vector<uint8_t>& p = started[0].payload;
    ASSERT_EQ(p.size(), 12u);
    // The position is counted from the corner of the 512 wide map, so -150 becomes 256 - 150 =
    // 106, sent as 16 bits. Two such values and the 8 byte enemy id make up the 12 bytes.
    EXPECT_EQ(p[0] | (p[1] << 8), 256 - 150);
    EXPECT_EQ(p[2] | (p[3] << 8), 256 - 150);
    EXPECT_EQ(U64(p, 4), kSkillTargetId);
    // Its Interrupt leaves it running.
    auto* hunt = dynamic_cast<HuntCmd*>(Main()->GetTargetCmd());
    ASSERT_NE(hunt, nullptr);
    hunt->Interrupt();
    EXPECT_EQ(hunt->m_bDone, 0);
}

TEST_F(SkillCommandTest, TheAttackStartIsRefusedInASafeAreaOutsideAnInstance) {
    KPlayerBase* other = MakePlayer(kSkillTargetId, KVector3{-148.0f, -150.0f, 0.0f}, false);
    m_pMain->SetEnemyPawn(other);
    KTerrain* terrain = m_pLevel->m_pTerrain;
    // Sized like the walkable grid and filled with 1, so the main player's cell is safe wherever
    // it stands.
    terrain->m_vecSafeGrid.Resize(terrain->m_vecWalkableGrid.Count());
    for (int32_t i = 0; i < terrain->m_vecSafeGrid.Count(); ++i) terrain->m_vecSafeGrid[i] = 1;
    ASSERT_NE(m_pMain->IsInSafeArea(), 0);
    SMapData map;
    SMapInstanceInfo instance;
    // The pawn now points at locals of this test, so the pointer must be reset before they go out
    // of scope.
    m_pMain->m_pNowMapData = &map;
    struct Case {
        bool instanced;
        int32_t instanceId;
        int expected;
    } cases[] = {{false, 0, -1}, {true, 103, 0}, {true, 104, -1}, {true, 106, -1}, {true, 107, 0}};
    for (const Case& c : cases) {
        map.m_pInstance = c.instanced ? &instance : nullptr;
        instance.m_nInstanceID = c.instanceId;
        Sent().Clear();
        // Results of 0 and above are folded to 0, so the exact value of a success does not matter.
        EXPECT_EQ(m_pMain->C2SStartAtk() >= 0 ? 0 : -1, c.expected) << c.instanceId;
        EXPECT_EQ(Sent().Sent().size(), c.expected == 0 ? 1u : 0u) << c.instanceId;
    }
    m_pMain->m_pNowMapData = nullptr;
    map.m_pInstance = nullptr;
    // The hunt test sends its attack start without filling this grid, so once it is empty again
    // the refusal below comes from the missing enemy and not from the safe area.
    terrain->m_vecSafeGrid.Resize(0);
    m_pMain->SetEnemyPawn(nullptr);
    Sent().Clear();
    EXPECT_EQ(m_pMain->C2SStartAtk(), -1);  // without an enemy
    EXPECT_TRUE(Sent().Sent().empty());
}

}  // namespace
