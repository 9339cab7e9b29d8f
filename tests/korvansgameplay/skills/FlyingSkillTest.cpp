// A cast that holds no skill slot (a key elf's strike): the cast state it
// leaves, the flying object aimed at the target and flown on its flight
// time (injected ticks), its release, and the casts that fly nothing.
#include <gtest/gtest.h>

#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "SkillEmitterTestSupport.h"
#include "pawn/FlyingSkill.h"
#include "skills/KSkillEmitter_TrackBall.h"
#include "skills/SkillManager.h"

namespace {

// Casts skill rows built in memory from one pawn at another and follows the SFlyingSkillCast that
// holds the result. CastFlyingSkill fills the cast state and creates the flying object; Tick then
// moves it and releases it on arrival. The live object count, compared with the count taken before
// the test, shows whether an object was left behind or released.
class FlyingSkillTest : public ::testing::Test {
protected:
    FlyingSkillTest() {
        m_pSkills = m_Singletons.Fresh<CSkillManager>();
        Put(700, 1, {0, 1, 2, 0, 0}, u"FX.BALL,128");
        Put(701, 1, {0, 1}, u"FX.BALL,128");  // too few parameters for a ball
        Put(702, 2, {0, 1, 2, 0, 0}, u"FX.BALL,128");  // no level 1
        Put(703, 1, {0, 0, 2, 0, 0}, u"FX.BALL,128");  // no speed of its own
        const uint16_t box[4] = {120, 20, 20, 0};  // 12 units high
        target->SetupCollectionData(box);
    }
    // Files a row under the key made from its own fields, so id and level have to be set before
    // GetKey is called. A cast at level 1 therefore misses row 702, which is stored at level 2.
    void Put(uint16_t id, uint8_t level, std::initializer_list<int32_t> params, const char16_t* pack) {
        auto* skill = new SSkillAttr;  // the manager owns its records
        skill->wSkillID = id;
        skill->byLev = level;
        skill->byLaunchKind = 1;
        for (int32_t p : params) skill->vecParam.PushBack(p);
        skill->oSkLaunchEffect.ParseColumn(KBasicString(pack));
        m_pSkills->m_mapSkill.InsertUnique(skill->GetKey(), skill);
    }

    KSingletonScope m_Singletons;
    // Declared before the pawns because their initializers call world.Pawn; members are
    // initialized in declaration order, so the constructor body can already use target.
    SkillEmitterWorld world;
    CSkillManager* m_pSkills = nullptr;
    KPawnBase* caster = world.Pawn(0x10, KVector3{0.0f, 0.0f, 0.0f});
    KPawnBase* target = world.Pawn(0x20, KVector3{300.0f, 400.0f, 5.0f});
    // A baseline rather than an assumed zero: the tests compare differences, so objects alive
    // beforehand do not disturb them.
    const int32_t m_nLiveBefore = SFlyingSkillCast::LiveObjects();
};

// The distance of 500 handed to the cast matches the ground distance between the pawns, 300 by
// 400. The factor 1.0 is a flight of one second, which is 20 ticks of 0.05.
TEST_F(FlyingSkillTest, ACastSetsItsStateAndFliesToTheTargetOnItsFlightTime) {
    SFlyingSkillCast cast;
    cast.fCastTime = 3.0f;  // a leftover of an earlier cast
    ASSERT_EQ(m_pSkills->CastFlyingSkill(cast, caster, target, 700, 500, 1.0f), 0);
    ASSERT_NE(cast.pSkill, nullptr);
    EXPECT_EQ(cast.pSkill->wSkillID, 700);
    EXPECT_EQ(cast.pSkill->byLev, 1);
    EXPECT_EQ(cast.fCastTime, 0.0f);
    EXPECT_EQ(cast.fLaunchTime, 0.0f);
    EXPECT_EQ(cast.bCasting, 1);
    EXPECT_EQ(cast.bLaunching, 1);
    ASSERT_EQ(cast.vecTarget.Count(), 1);
    EXPECT_EQ(cast.vecTarget[0].byHitKind, SFlyingSkillCast::kElfStrikeTarget);
    EXPECT_EQ(cast.vecTarget[0].nHPChange, 0);
    EXPECT_EQ(cast.wDistance, 500);
    ASSERT_NE(cast.pFlying, nullptr);
    EXPECT_EQ(cast.pFlying->m_pCaster, caster);
    EXPECT_EQ(cast.pFlying->m_nTargetID, 0x20u);
    EXPECT_FLOAT_EQ(cast.pFlying->m_vTargetPos.x, 300.0f);
    EXPECT_FLOAT_EQ(cast.pFlying->m_vTargetPos.y, 400.0f);
    // The target stands at z 5 and its box is 12 high, hence 17.
    EXPECT_FLOAT_EQ(cast.pFlying->m_vTargetPos.z, 17.0f) << "raised by the target's height";
    EXPECT_EQ(cast.pFlying->m_bLaunched, 1);
    EXPECT_EQ(cast.pFlying->m_wSpeed, 500) << "the ball's speed is the distance, not the row's";
    ASSERT_GT(cast.pFlying->m_vecEmitter.Count(), 0);
    if (KEmitterActor* ball = cast.pFlying->m_vecEmitter[0].GetEmitterActor())
        EXPECT_NEAR(ball->m_vSoundVelocity.Length(), 5000.0f, 0.5f) << "the moving sound goes at distance x 10";
    EXPECT_EQ(SFlyingSkillCast::LiveObjects(), m_nLiveBefore + 1);
    EXPECT_FALSE(cast.IsIdle());

    int32_t ticks = 0;
    // The cap of 40 ticks, two seconds of flight, ends the loop even if the object is never
    // released.
    while (cast.pFlying && ticks < 40) {
        cast.Tick(0.05);
        ++ticks;
    }
    // One tick of slack, since 0.05 has no exact binary form and the sum of twenty steps may fall
    // just short of 1.0.
    EXPECT_NEAR(ticks, 20, 1) << "the factor is the flight time in seconds";
    EXPECT_EQ(cast.pFlying, nullptr) << "released once its ball arrived";
    EXPECT_EQ(cast.nPending, 0);
    EXPECT_EQ(cast.nDirectFinish, 1);
    EXPECT_EQ(cast.bCasting, 0);
    EXPECT_EQ(SFlyingSkillCast::LiveObjects(), m_nLiveBefore);
    EXPECT_EQ(caster->m_nSkillResultsApplied, 0) << "the strike hands over no results";
}

// Row 703 has 0 where row 700 has 1 in its second parameter, yet the flight takes the same 20
// ticks, because the speed comes from the distance passed in.
TEST_F(FlyingSkillTest, ARowWithoutASpeedStillFliesOnItsFlightTime) {
    SFlyingSkillCast cast;
    KLogCapture log;
    ASSERT_EQ(m_pSkills->CastFlyingSkill(cast, caster, target, 703, 500, 1.0f), 0) << log.Dump();
    ASSERT_NE(cast.pFlying, nullptr);
    EXPECT_EQ(cast.pFlying->m_wSpeed, 500);
    int32_t ticks = 0;
    while (cast.pFlying && ticks < 40) {
        cast.Tick(0.05);
        ++ticks;
    }
    EXPECT_NEAR(ticks, 20, 1);
    EXPECT_EQ(cast.nDirectFinish, 1);
}

TEST_F(FlyingSkillTest, APawnHoldsOneFlyingObjectWhateverComesNext) {
    {
        SFlyingSkillCast cast;
        ASSERT_EQ(m_pSkills->CastFlyingSkill(cast, caster, target, 700, 10, 1.0f), 0);
        KSkillEmitter_TrackBall2* first = cast.pFlying;
        // A strike while the first still flies ends it.
        ASSERT_EQ(m_pSkills->CastFlyingSkill(cast, caster, target, 700, 20, 1.0f), 0);
        EXPECT_NE(cast.pFlying, nullptr);
        EXPECT_EQ(cast.wDistance, 20);
        // Still one above the baseline: had the second cast kept the first object alive, the count
        // would be two above.
        EXPECT_EQ(SFlyingSkillCast::LiveObjects(), m_nLiveBefore + 1);
        (void)first;
        // An arrived ball that was not ticked again is idle: the next strike
        // releases it.
        cast.pFlying->m_bFinished = 1;
        // Idle does not mean that pFlying is null: a finished object stays held until the next
        // Tick, the next cast or the end of its owner.
        EXPECT_TRUE(cast.IsIdle());
        ASSERT_EQ(m_pSkills->CastFlyingSkill(cast, caster, target, 700, 30, 1.0f), 0);
        EXPECT_EQ(SFlyingSkillCast::LiveObjects(), m_nLiveBefore + 1);
    }  // the owner goes: so does its object
    // The cast was destroyed with its third object still in flight, so this checks the release on
    // destruction.
    EXPECT_EQ(SFlyingSkillCast::LiveObjects(), m_nLiveBefore);
}

// Each row fails for one reason: 699 is not stored, 702 lacks level 1, 701 has two parameters
// instead of five, and 700 is castable but gets no target. A null line means that no log text is
// checked for that case.
TEST_F(FlyingSkillTest, CastsThatCannotFlyAreLoggedAndLeaveNothingFlying) {
    const struct {
        uint16_t skill;
        bool withTarget;
        const char16_t* line;
    } cases[] = {
        {699, true, u"CSkillManager::CastFlyingSkill skill 699 level 1 not in the skill table"},
        {702, true, u"CSkillManager::CastFlyingSkill skill 702 level 1 not in the skill table"},
        {701, true, u"Skill[701] type SKILLTYPE_TRACKBALL param size < 5!"},
        {700, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skill);
        SFlyingSkillCast cast;
        KLogCapture log;
        EXPECT_EQ(m_pSkills->CastFlyingSkill(cast, caster, c.withTarget ? target : nullptr, c.skill, 5, 1.0f), -1);
        EXPECT_EQ(cast.pFlying, nullptr);
        // Row 701 is found in the table before it is refused, so this also covers a failure after
        // the lookup.
        EXPECT_EQ(SFlyingSkillCast::LiveObjects(), m_nLiveBefore);
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        cast.Tick(0.1);  // nothing to move
    }
}

}  // namespace
