// Skill emitters: the base's lists, the track balls' layouts, flight and
// shares, the timed kinds' timelines and the key particle, all on an
// injected clock (the ticks' dt) and the engine's random tables.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KLogCapture.h"
#include "ParticleTestSupport.h"
#include "PlatformClock.h"
#include "SkillEmitterTestSupport.h"
#include "base/StringInfoManager.h"
#include "files/EngineManagers.h"
#include "skills/KSkillEmitter_Timed.h"
#include "skills/KSkillEmitter_TrackBall.h"
#include "skills/KSkillEmitter_TrackKey.h"

namespace {

// The cast relies on CreateObject of T making a T. The object belongs to the test until a skill
// slot takes it over; an emitter that never gets a slot is ended with Destroy.
template <class T>
T* NewEmitter() {
    return static_cast<T*>(T::CreateObject());
}

class SkillEmitterTest : public ::testing::Test {
protected:
    // The world has to stay the first member: the two pawns below are created from it by their
    // initialisers, which run in the order of declaration.
    SkillEmitterWorld world;
    KPawnBase* caster = world.Pawn(0x10, KVector3{0.0f, 0.0f, 0.0f});
    KPawnBase* target = world.Pawn(0x20, KVector3{100.0f, 0.0f, 0.0f});

    // A track ball of the skill from the caster at the target, set up and
    // owning slot 0 with results pending.
    // A key particle of a skill with the hit pack (no pack: empty), set up
    // against the target at the given place, not yet initialised.
    KSkillEmitter_TrackKey* Key(const char16_t* hitPack, const KVector3& targetAt) {
        SSkillAttr& skill = world.Skill({}, u"FX.KEY,128");
        skill.oSkHitEffect.ParseColumn(KBasicString(hitPack));
        skill.vecHitTime.PushBack(0.0f);
        // The second hit time is not a time for this kind: it becomes the key's start speed, 200
        // here.
        skill.vecHitTime.PushBack(200.0f);
        target->m_Pos = targetAt;
        auto* key = NewEmitter<KSkillEmitter_TrackKey>();
        SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(nullptr, 0x20, KVector3{}, skill);
        // A fatal assertion needs a function that returns void, so a failed set-up is only
        // reported here and the emitter is returned all the same.
        EXPECT_EQ(key->SetDefaultValue(&spawn), 0);
        return key;
    }

    // The steps keep the order a real use has: take the spawn record, initialise, then own slot 0
    // of the caster. Since the slot owns the ball afterwards, tests end it through the caster or
    // let it finish, and do not destroy it themselves.
    template <class T = KSkillEmitter_TrackBall>
    T* Ball(SSkillAttr& skill, uint64_t targetId = 0x20) {
        T* ball = NewEmitter<T>();
        SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(caster, targetId, target->m_Pos, skill);
        EXPECT_EQ(ball->SetDefaultValue(&spawn), 0);
        ball->InitProperties();
        SkillEmitterWorld::Use(caster, 0, skill, ball);
        return ball;
    }
};

// ---- the base ----

TEST_F(SkillEmitterTest, EraseEmitterTakesTheFirstMatchOfTheMainListThenTheCastList) {
    auto* base = NewEmitter<KSkillEmitterBase>();
    KEmitterActor a, b;
    base->m_vecEmitter.PushBack(SEmitterInfo(&a));
    base->m_vecEmitter.PushBack(SEmitterInfo(&b));
    base->m_vecEmitter2.PushBack(SEmitterInfo(&a));
    base->m_vecEmitter2.PushBack(SEmitterInfo(&b));
    // With a and b in both lists, the first removal of b shortens the main list to 1, the second
    // finds b only in the cast list, and the third finds it nowhere and changes nothing. The two
    // removals of a then empty both lists in the same order.
    const struct {
        KEmitterActor* leaving;
        int main, cast;
    } steps[] = {{&b, 1, 2}, {&b, 1, 1}, {&b, 1, 1}, {&a, 0, 1}, {&a, 0, 0}};
    for (const auto& s : steps) {
        base->EraseEmitter(s.leaving);
        EXPECT_EQ(base->m_vecEmitter.Count(), s.main) << (&s - steps);
        EXPECT_EQ(base->m_vecEmitter2.Count(), s.cast) << (&s - steps);
    }
    base->Destroy();
}

TEST_F(SkillEmitterTest, ProcessTimeFiresAndASpawnWithoutSkillIsRefused) {
    auto* base = NewEmitter<KSkillEmitterBase>();
    SSkillEmitterSpawn empty;
    // Both a record without a skill and no record at all give -1, and the same object can still be
    // set up properly afterwards.
    EXPECT_EQ(base->SetDefaultValue(&empty), -1);
    EXPECT_EQ(base->SetDefaultValue(nullptr), -1);
    SSkillAttr& skill = world.Skill({});
    SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(nullptr, 7, KVector3{1, 2, 3}, skill, 3);
    ASSERT_EQ(base->SetDefaultValue(&spawn), 0) << "a key particle has no caster";
    EXPECT_EQ(base->m_bySlot, 3);
    EXPECT_EQ(base->m_pSkill, &skill);
    // The effect pointers lead into the skill record itself and are no copies, so the record has
    // to outlive the emitter.
    EXPECT_EQ(base->m_pLaunchEffect, &skill.oSkLaunchEffect);
    EXPECT_EQ(base->m_pHitInvolveEffect, &skill.oSkHitInvolveEffect);
    // Setting up does not fire the emitter; SetProcessTime further down both stores the time and
    // sets the flag.
    EXPECT_EQ(base->m_bFired, 0);
    base->SetProcessTime(1.5f);
    EXPECT_FLOAT_EQ(base->m_fProcessTime, 1.5f);
    EXPECT_EQ(base->m_bFired, 1);
    base->Destroy();
}

TEST_F(SkillEmitterTest, HandlesLeftAtDestructionAreLetGoAndLogged) {
    KLogCapture log;
    KEmitterActor* left = nullptr;
    {
        // The emitter lives on the stack of an inner block, so its destructor runs at the closing
        // brace while one handle is still in its list.
        KSkillEmitterBase base;
        SSkillAttr& skill = world.Skill({}, u"FX.A,128");
        skill.oSkLaunchEffect.Spawn(&base, KVector3{}, base.m_vecEmitter);
        ASSERT_EQ(base.m_vecEmitter.Count(), 1);
        // The actor has to be fetched now, because the list that leads to it goes with the
        // emitter; the check after the block needs the pointer to see that the actor was destroyed
        // too.
        left = base.m_vecEmitter[0].GetEmitterActor();
    }  // no throw
    EXPECT_TRUE(log.Contains(u"1 effect handles left at destruction")) << log.Dump();
    EXPECT_TRUE(left->IsDestroyed());
}

// ---- track balls ----

TEST_F(SkillEmitterTest, LayoutsGiveEachBallItsDeviationAndDelay) {
    // In the skill's parameters the second is the speed and the third the layout. The pattern
    // depends on the number of balls: three balls of layout 0 get delays 0.2, 0.1 and 0, a single
    // one just 0. The decay belongs to the layout alone, 0.6 for layout 0 with either count, and
    // is 1 for a layout that does not exist.
    const struct {
        int32_t layout, balls;
        std::vector<KVector3> deviation;
        std::vector<float> delay;
        float decay;
    } cases[] = {
        {0, 3, {{0, 0.2f, 0.4f}, {0, -0.2f, 0.2f}, {0, 0, 0}}, {0.2f, 0.1f, 0.0f}, 0.6f},
        {1, 4, {{0, 0.4f, 0}, {0, -0.4f, 0}, {0, 0.2f, 0}, {0, -0.2f, 0}}, {0, 0, 0, 0}, 0.8f},
        {2, 1, {{0, 0, 0.4f}}, {0}, 0.92f},
        {0, 1, {{0, 0, 0}}, {0}, 0.6f},
        // A layout the table lacks, and more balls than a pattern holds: the
        // balls without a record fly straight.
        {7, 2, {{0, 0, 0}, {0, 0, 0}}, {0, 0}, 1.0f},
        {1, 10, {{0, 0.8f, 0}, {0, -0.8f, 0}, {0, 0.6f, 0}, {0, -0.6f, 0}, {0, 0.4f, 0}, {0, -0.4f, 0}, {0, 0.2f, 0},
                 {0, -0.2f, 0}, {0, 0, 0}, {0, 0, 0}},
         std::vector<float>(10, 0.0f), 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << ", " << c.balls << " balls");
        std::u16string pack;
        // The pack holds one entry for each ball, so its length and no parameter sets how many
        // balls are spawned.
        for (int32_t i = 0; i < c.balls; ++i) pack += u"FX.BALL,128;";
        SSkillAttr& skill = world.Skill({0, 100, c.layout, 0, 0}, pack.c_str());
        auto* ball = Ball(skill);
        // Spawning is called directly, without the launch, so the values are read before any tick
        // has changed them.
        ball->SpawnBall();
        ASSERT_EQ(ball->m_vecEmitter.Count(), c.balls);
        ASSERT_EQ(ball->m_vecBall.Count(), c.balls);
        for (int32_t j = 0; j < c.balls; ++j) {
            EXPECT_NEAR(ball->m_vecBall[j].vDeviation.y, c.deviation[j].y, 1e-6) << j;
            EXPECT_NEAR(ball->m_vecBall[j].vDeviation.z, c.deviation[j].z, 1e-6) << j;
            EXPECT_NEAR(ball->m_vecBall[j].fDelay, c.delay[j], 1e-6) << j;
        }
        // The shares of all balls add up to one whole result: four balls carry 0.25 each.
        EXPECT_FLOAT_EQ(ball->m_fShare, 1.0f / float(c.balls));
        EXPECT_FLOAT_EQ(ball->m_fDecay, c.decay);
        // Every case uses slot 0 of the same caster, so the use must be ended before the next one
        // takes the slot.
        caster->SkillDirectFinish(0);
    }
}

// The last ball leaves first: each waits hidden for its launch delay; all
// carry a moving sound along the launch direction.
TEST_F(SkillEmitterTest, BallsWaitHiddenForTheirDelayAndCarryAMovingSound) {
    SSkillAttr& skill = world.Skill({0, 10, 0, 0, 0}, u"FX.BALL,128;FX.BALL,128;FX.BALL,128");
    auto* ball = Ball(skill);
    ball->StartMainEffectStep2();
    ASSERT_EQ(ball->m_vecEmitter.Count(), 3);
    std::vector<KEmitterActor*> balls;
    // The actors are collected in the order of the list, so index 0 has the longest delay (0.2 s)
    // and index 2 none.
    for (const SEmitterInfo& handle : ball->m_vecEmitter) balls.push_back(handle.GetEmitterActor());
    for (KEmitterActor* b : balls) {
        EXPECT_EQ(b->m_bMovingSound, 1);
        EXPECT_NEAR(b->m_vSoundVelocity.x, 100.0f, 1e-3) << "speed x 10 toward the target";
        EXPECT_FLOAT_EQ(b->m_fMovingSoundMaxRange, 500.0f);
    }
    const struct {
        // The counts run from the launch. After one tick (0.06 s) only the ball without delay
        // shows, after two (0.12 s) the one with 0.1 s as well, and after four (0.24 s) the one
        // with 0.2 s; after three ticks (0.18 s) that last one would still be hidden.
        int32_t ticks;  // of 0.06 s, from the launch
        std::vector<uint8_t> hidden;
    } steps[] = {{1, {1, 1, 0}}, {2, {1, 0, 0}}, {4, {0, 0, 0}}};
    // The count carries over from step to step, so each step only adds the ticks still needed to
    // reach its total.
    int32_t done = 0;
    for (const auto& step : steps) {
        for (; done < step.ticks; ++done) ball->Tick(0.06);
        for (size_t j = 0; j < balls.size(); ++j) EXPECT_EQ(balls[j]->m_bHidden, step.hidden[j]) << step.ticks << " " << j;
    }
    EXPECT_GT(balls[2]->m_Pos.x, balls[0]->m_Pos.x) << "the first to leave is ahead";
    caster->SkillDirectFinish(0);
}

TEST_F(SkillEmitterTest, RecordsTheBallsCannotUseAreRefused) {
    // The speed is cut to 16 bits before it is tested: 65536 leaves 0 and is refused just like a
    // plain 0.
    const struct {
        std::initializer_list<int32_t> params;
        const char16_t* line;
    } cases[] = {
        {{0, 100, 0, 0}, u"SKILLTYPE_TRACKBALL param size < 5"},
        {{0, 0, 0, 0, 0}, u"SKILLTYPE_TRACKBALL speed 0"},
        {{0, 65536, 0, 0, 0}, u"SKILLTYPE_TRACKBALL speed 0"},  // kept to 16 bits
    };
    for (const auto& c : cases) {
        KLogCapture log;
        SSkillAttr& skill = world.Skill(c.params, u"FX.BALL,128");
        // The Ball helper expects the set-up to succeed, so the steps are written out here. A
        // refused ball never gets a slot, which is why the test destroys it.
        auto* ball = NewEmitter<KSkillEmitter_TrackBall>();
        SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(caster, 0x20, target->m_Pos, skill);
        EXPECT_EQ(ball->SetDefaultValue(&spawn), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        ball->Destroy();
    }
}

// Balls fly at their speed from the caster to the target: one share of the
// result each as it arrives (a transfer share as each leaves, for a
// transfer skill); game messages wait while they fly; the last arrival ends
// the use.
TEST_F(SkillEmitterTest, BallsHandOverTheirSharesAsTheyArrive) {
    // Kind 11 is the transfer kind: its balls count a transfer when they leave and a result when
    // they arrive, while kind 0 counts results only.
    for (uint8_t kind : {uint8_t(0), uint8_t(11)}) {
        SCOPED_TRACE(int(kind));
        SSkillAttr& skill = world.Skill({0, 100, 1, 0, 0}, u"FX.BALL,128;FX.BALL,128");
        skill.bySkillKind = kind;
        // Both passes use the same caster, so the counters start again from zero.
        caster->m_nSkillResultsApplied = caster->m_nSkillResultsTransferred = 0;
        auto* ball = Ball(skill);
        // The queue belongs to a shared instance, so the checks compare with the depth found here
        // instead of assuming zero.
        const int32_t depth = CStringInfoManager::Instance()->QueueDepth();
        ball->StartMainEffect(0.2f);
        std::vector<int32_t> applied;
        // The limit of 2.4 s makes a ball that never arrives fail the test instead of hanging it.
        // A flight of 1 s after the countdown fits well within it.
        for (int32_t i = 0; i < 24 && !ball->IsDestroyed(); ++i) {
            ball->Tick(0.1);
            applied.push_back(caster->m_nSkillResultsApplied);
            // The fourth tick ends at 0.4 s, after the launch and long before the first arrival,
            // so the queue must be held exactly once, not once for each ball.
            if (i == 3) EXPECT_EQ(CStringInfoManager::Instance()->QueueDepth(), depth + 1) << "held while flying";
        }
        // Countdown 0.2 s, launch on the second or third tick, then 100
        // units at 100 units a second: nothing arrives before the tenth tick.
        ASSERT_TRUE(ball->IsDestroyed()) << "the use ended and freed its slot";
        // Index 9 holds the count after the tenth tick, 1.0 s after the start; with the countdown
        // taken off, the balls have been in the air for less than the 1 s they need.
        EXPECT_EQ(applied[9], 0);
        EXPECT_EQ(caster->m_nSkillResultsApplied, 2);
        EXPECT_EQ(caster->m_nSkillResultsTransferred, kind == 11 ? 2 : 0);
        EXPECT_EQ(CStringInfoManager::Instance()->QueueDepth(), depth);
        EXPECT_EQ(caster->GetSkillEffect(0)->bActive, 0);
    }
}

TEST_F(SkillEmitterTest, ReverseBallsStartAtTheTargetAndGiveTheResultAsTheyLeave) {
    // The fourth parameter set to 1 makes the ball fly from the target back to the caster. At
    // speed 200 the 100 units take about 0.5 s, so the ten further ticks are enough.
    SSkillAttr& skill = world.Skill({0, 200, 0, 1, 0}, u"FX.BALL,128");
    auto* ball = Ball(skill);
    ball->StartMainEffectStep2();
    ASSERT_EQ(world.Spawns().size(), 1u);
    EXPECT_FLOAT_EQ(world.Spawns()[0].position.x, 100.0f) << "spawned on the target";
    ball->Tick(0.1);
    EXPECT_EQ(caster->m_nSkillResultsApplied, 1) << "the result share at the target's end";
    for (int32_t i = 0; i < 10 && !ball->IsDestroyed(); ++i) ball->Tick(0.1);
    EXPECT_TRUE(ball->IsDestroyed());
    // Still one: the arrival at the caster ends the use but must not hand over the share a second
    // time.
    EXPECT_EQ(caster->m_nSkillResultsApplied, 1);
}

TEST_F(SkillEmitterTest, AFlightThatCannotGoOnStillShowsTheResults) {
    // The three ways a flight can fail: nothing was spawned, all spawned balls are gone, or the
    // target is lost while the flight needs it for aiming. Each has to end the use and still show
    // the results, since no arrival will do it.
    const struct {
        const char* name;
        const char16_t* pack;
        std::initializer_list<int32_t> params;
        bool vanish, forgetTarget;
        const char16_t* line;
    } cases[] = {
        {"no particle to fire", u"", {0, 100, 0, 0, 0}, false, false, u"Cannot find the particle to fire"},
        {"every ball vanished", u"FX.BALL,128;FX.BALL,128", {0, 100, 0, 0, 0}, true, false, nullptr},
        {"reverse aim without target", u"FX.BALL,128", {0, 100, 0, 1, 1}, false, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        SSkillAttr& skill = world.Skill(c.params, c.pack);
        caster->m_nSkillResultsApplied = 0;
        auto* ball = Ball(skill);
        ball->StartMainEffectStep2();
        // The loop walks a copy of the list, so it stays valid even if destroying an actor takes
        // its handle out of the ball's own list.
        if (c.vanish)
            for (const SEmitterInfo& handle : KVector<SEmitterInfo>(ball->m_vecEmitter)) handle.DestroyEmitter(true);
        // The target is forgotten only after the launch, so the set-up and the spawn still find it
        // and the loss is met on the tick.
        if (c.forgetTarget) world.Forget(0x20);
        // One tick of 0.05 s is far too short for the 100 units at speed 100, so an end here comes
        // from the failed flight and not from an arrival.
        ball->Tick(0.05);
        EXPECT_TRUE(ball->IsDestroyed());
        // In the case with two balls the count is also 1: the result comes once as a whole and not
        // as two shares.
        EXPECT_EQ(caster->m_nSkillResultsApplied, 1) << "the whole result at the effect's end";
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        // Id 0x20 is entered in the world again, because a case that forgot the target would leave
        // the next one without it.
        world.Pawn(0x20, target->m_Pos);
    }
}

TEST_F(SkillEmitterTest, AStoppedBallEndsTheUseAndADestroyedOneClosesTheQueue) {
    SSkillAttr& skill = world.Skill({0, 100, 0, 0, 0}, u"FX.BALL,128");
    const int32_t depth = CStringInfoManager::Instance()->QueueDepth();
    auto* flying = Ball(skill);
    flying->StartMainEffectStep2();
    EXPECT_EQ(CStringInfoManager::Instance()->QueueDepth(), depth + 1);
    // Clearing the slot in mid-flight destroys the ball, and this has to release the message queue
    // as well; otherwise game messages would stay held after the skill is gone.
    caster->ClearSkillInfo(0);
    EXPECT_TRUE(flying->IsDestroyed());
    EXPECT_EQ(CStringInfoManager::Instance()->QueueDepth(), depth);

    auto* stopped = Ball(skill);
    // The stop is set before the launch, so the start must leave the ball unlaunched; the next
    // tick then finds it stopped and frees the slot.
    stopped->m_bStopped = 1;
    stopped->StartMainEffectStep2();
    EXPECT_EQ(stopped->m_bLaunched, 0) << "no launch once stopped";
    stopped->Tick(0.01);
    EXPECT_TRUE(stopped->IsDestroyed());
    EXPECT_EQ(caster->GetSkillEffect(0)->bActive, 0);
}

// The elf's ball arrives when its flight time is out, however far.
TEST_F(SkillEmitterTest, TheElfBallArrivesOnItsFlightTime) {
    for (float distance : {10.0f, 1000.0f}) {
        SCOPED_TRACE(distance);
        // Position and box centre are moved together, so the ball is aimed at the same place
        // whichever of the two it reads.
        target->m_Pos = target->m_OBB.m_vWorldCenter = KVector3{distance, 0.0f, 0.0f};
        // At speed 1 the distances alone would take 10 s and 1000 s. Arriving after 1 s in both
        // passes therefore shows that the flight time decides and not the speed.
        SSkillAttr& skill = world.Skill({0, 1, 2, 0, 0}, u"FX.BALL,128");
        auto* ball = NewEmitter<KSkillEmitter_TrackBall2>();
        SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(caster, 0x20, target->m_Pos, skill);
        ASSERT_EQ(ball->SetDefaultValue(&spawn), 0);
        ball->SetFlightTime(1.0);
        ball->InitProperties();
        // The ball writes through pointers to these two locals: it takes one off the pending count
        // and adds one to the finished count. It must not outlive them, so it is destroyed before
        // the pass ends.
        int32_t pending = 1, finished = 0;
        ball->m_pElfPending = &pending;
        ball->m_pElfDirectFinish = &finished;
        ball->StartMainEffectStep2();
        int32_t ticks = 0;
        // This ball has no skill slot that could end it, so the loop watches its own finished
        // flag; 40 ticks (2 s) are the limit.
        while (!ball->m_bFinished && ticks < 40) {
            ball->Tick(0.05);
            ++ticks;
        }
        // 1.0 s in steps of 0.05 s makes 20 ticks; one more or less is allowed because the added
        // steps are not exact.
        EXPECT_NEAR(ticks, 20, 1);
        EXPECT_EQ(pending, 0);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(caster->m_nSkillResultsApplied, 0) << "the elf's ball hands over nothing";
        ball->Destroy();
    }
}

// ---- the timed kinds ----

// Bolts and hits on their own timers: one bolt on the first fired frame,
// then every interval; hits from the first-hit delay on; the last hit ends
// the use.
TEST_F(SkillEmitterTest, BoltsAndHitsFollowTheirTimers) {
    // Both records fit an interval of the second parameter divided by the first: 3 / 3 = 1 s and 2
    // / 4 = 0.5 s. For {4, 2, 1} this is a bolt every second tick from tick 1 (1, 3, 5, 7), with
    // the first hit after 1 s on tick 4 and the others at the same spacing (6, 8, 10).
    const struct {
        std::initializer_list<int32_t> params;
        std::vector<int32_t> boltTicks, hitTicks;  // 0.25 s ticks, from 1
    } cases[] = {
        {{3, 3}, {1, 5, 9}, {2, 6, 10}},       // interval 1 s, first hit after 0.5 s
        {{4, 2, 1}, {1, 3, 5, 7}, {4, 6, 8, 10}},  // interval 0.5 s, first hit after 1 s
    };
    ScopedRandomTables random(0.5f);
    for (const auto& c : cases) {
        SSkillAttr& skill = world.Skill(c.params, u"FX.BOLT,128");
        auto* bolt = NewEmitter<KSkillEmitter_LightingBolt>();
        SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(caster, 0x20, target->m_Pos, skill);
        ASSERT_EQ(bolt->SetDefaultValue(&spawn), 0);
        bolt->InitProperties();
        SkillEmitterWorld::Use(caster, 0, skill, bolt);
        caster->m_nSkillResultsApplied = 0;
        bolt->StartMainEffect(0.0f);
        std::vector<int32_t> bolts, hits;
        // The list of spawns keeps growing over the cases, so a bolt is seen as growth since the
        // last tick. The mark is taken after the start, which leaves out whatever the set-up
        // spawned.
        size_t spawned = world.Spawns().size();
        // Twelve ticks are two more than the last expected hit, so a hit too many or a use that
        // does not end would show.
        for (int32_t t = 1; t <= 12 && !bolt->IsDestroyed(); ++t) {
            const int32_t before = caster->m_nSkillResultsApplied;
            bolt->Tick(0.25);
            if (world.Spawns().size() > spawned) bolts.push_back(t);
            spawned = world.Spawns().size();
            if (caster->m_nSkillResultsApplied > before) hits.push_back(t);
        }
        EXPECT_EQ(bolts, c.boltTicks);
        EXPECT_EQ(hits, c.hitTicks);
        EXPECT_TRUE(bolt->IsDestroyed()) << "the last hit ended the use";
    }
}

TEST_F(SkillEmitterTest, BoltStrikesJitterAroundTheTargetWithTheCRandom) {
    // The strike's jitter is (rand() % 9) - 4 on x, then on y, from the C
    // run-time generator; the engine's pre-drawn tables play no part.
    ScopedRandomTables random(0.5f);
    SSkillAttr& skill = world.Skill({1, 1}, u"FX.BOLT,128");
    for (const uint32_t seed : {7u, 12345u}) {
        SCOPED_TRACE(seed);
        Platform::SRand(seed);
        // The two draws are made in the order the strike makes them, x first. The seed is then set
        // again so that the bolt draws the same two numbers; whatever runs between that and the
        // tick must not draw from this generator.
        const int32_t dx = Platform::Rand() % 9 - 4;
        const int32_t dy = Platform::Rand() % 9 - 4;
        Platform::SRand(seed);
        const size_t before = world.Spawns().size();
        auto* bolt = NewEmitter<KSkillEmitter_LightingBolt>();
        SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(caster, 0x20, target->m_Pos, skill);
        ASSERT_EQ(bolt->SetDefaultValue(&spawn), 0);
        bolt->StartMainEffect(0.0f);
        bolt->Tick(0.1);
        ASSERT_EQ(world.Spawns().size(), before + 1);
        const KVector3 at = world.Spawns()[before].position;
        EXPECT_EQ(at.x, target->m_Pos.x + float(dx));
        // Exact comparison is fine here: the target stands on whole coordinates and the jitter is
        // a whole number from -4 to 4, so the float sums have no rounding.
        EXPECT_EQ(at.y, target->m_Pos.y + float(dy));
        // This bolt was never given a slot, so the test has to end it.
        bolt->Destroy();
    }
}

TEST_F(SkillEmitterTest, BoltRecordsWithoutACountAreRefused) {
    // A record needs at least two parameters and a positive first one. Zero and negative counts
    // are refused with lines of their own, so the log tells which mistake the record has.
    const struct {
        std::initializer_list<int32_t> params;
        const char16_t* line;
    } cases[] = {
        {{3}, u"SKILLTYPE_LIGHTINGBOLT param size < 2"},
        {{0, 2}, u"SKILLTYPE_LIGHTINGBOLT param 1 == 0"},
        {{-2, 2}, u"SKILLTYPE_LIGHTINGBOLT param 1 < 0"},
    };
    for (const auto& c : cases) {
        KLogCapture log;
        SSkillAttr& skill = world.Skill(c.params);
        auto* bolt = NewEmitter<KSkillEmitter_LightingBolt>();
        SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(caster, 0x20, target->m_Pos, skill);
        EXPECT_EQ(bolt->SetDefaultValue(&spawn), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        bolt->Destroy();
    }
}

// Unfold ends its effect when its process time is out; FixedTime never
// ends it itself.
TEST_F(SkillEmitterTest, UnfoldEndsAfterItsTimeAndFixedTimeWaitsForTheSkillCode) {
    const struct {
        // The 0.55 s are used up during the sixth tick of 0.1 s and the end shows on the seventh;
        // a time of zero ends on the very first tick.
        float seconds;
        int32_t ticksToEnd;
    } cases[] = {{0.0f, 1}, {0.55f, 7}};
    for (const auto& c : cases) {
        SSkillAttr& skill = world.Skill({}, u"FX.MAIN,128", u"FX.CAST,128");
        auto* unfold = NewEmitter<KSkillEmitter_UnfoldEffect>();
        SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(caster, 0, KVector3{}, skill);
        ASSERT_EQ(unfold->SetDefaultValue(&spawn), 0);
        unfold->InitProperties();
        // The cast effect is held in the second list until the process time is set; then that list
        // is emptied and the main effect goes into the first list.
        EXPECT_EQ(unfold->m_vecEmitter2.Count(), 1) << "the cast effect";
        SkillEmitterWorld::Use(caster, 0, skill, unfold);
        unfold->SetProcessTime(c.seconds);
        EXPECT_EQ(unfold->m_vecEmitter2.Count(), 0);
        EXPECT_EQ(unfold->m_vecEmitter.Count(), 1) << "the main effect";
        int32_t ticks = 0;
        // The limit keeps an effect that never ends from hanging the test; the tick count then
        // fails the comparison.
        while (!unfold->IsDestroyed() && ticks < 20) {
            unfold->Tick(0.1);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticksToEnd) << c.seconds;
    }
    SSkillAttr& skill = world.Skill({}, u"FX.MAIN,128", u"FX.CAST,128");
    auto* fixed = NewEmitter<KSkillEmitter_FixedTime>();
    SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(caster, 0, KVector3{}, skill);
    ASSERT_EQ(fixed->SetDefaultValue(&spawn), 0);
    fixed->InitProperties();
    SkillEmitterWorld::Use(caster, 0, skill, fixed);
    fixed->StartMainEffect(0.0f);
    // This skill has a main pack, as the unfold effect's did, but the fixed kind spawns nothing
    // from it when it starts.
    EXPECT_EQ(fixed->m_vecEmitter.Count(), 0) << "no main pack";
    // Five seconds pass although the start was given a time of 0, so no timer of its own can be
    // ending the effect. Finishing the slot afterwards is what ends it.
    for (int32_t i = 0; i < 50; ++i) fixed->Tick(0.1);
    EXPECT_FALSE(fixed->IsDestroyed());
    EXPECT_EQ(fixed->m_bFired, 0);
    caster->SkillDirectFinish(0);
}

TEST_F(SkillEmitterTest, AGushSizesItsParticlesToTheLength) {
    SSkillAttr& skill = world.Skill({}, u"FX.GUSH20,128;FX.GUSH0,128");
    auto* gush = NewEmitter<KSkillEmitter_Gush>();
    SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(caster, 0, KVector3{}, skill);
    ASSERT_EQ(gush->SetDefaultValue(&spawn), 0);
    // The gush has to own its slot before it is initialised, unlike the other kinds here, because
    // InitProperties already marks the effect as done and applies the results through that slot.
    SSkillSlot& use = SkillEmitterWorld::Use(caster, 0, skill, gush);
    use.bProcessDone = 0;
    gush->InitProperties();
    ASSERT_EQ(gush->m_vecEmitter.Count(), 2);
    KEmitterBase* tuned = gush->m_vecEmitter[0].GetEmitterActor()->m_vecpEmitterProcs[0];
    // Both ends of the life range are set to the same value, so all particles of this stream live
    // equally long and start to fade at 0.35 s of their 0.5 s.
    EXPECT_FLOAT_EQ(tuned->m_LifeRange.m_fMin, 0.5f);
    EXPECT_FLOAT_EQ(tuned->m_LifeRange.m_fMax, 0.5f);
    EXPECT_FLOAT_EQ(tuned->m_fFadeOutStart, 0.35f);
    KEmitterBase* still = gush->m_vecEmitter[1].GetEmitterActor()->m_vecpEmitterProcs[0];
    EXPECT_FLOAT_EQ(still->m_LifeRange.m_fMax, 4.0f) << "a stream of speed 0 is left as it is";
    EXPECT_EQ(use.bEffectDone, 1);
    EXPECT_EQ(caster->m_nSkillResultsApplied, 1) << "the results show at once";

    SSkillAttr& bare = world.Skill({});
    auto* empty = NewEmitter<KSkillEmitter_Gush>();
    // The second gush takes slot 1, as the first one still owns slot 0; both are finished at the
    // end.
    spawn = SkillEmitterWorld::SpawnRecord(caster, 0, KVector3{}, bare, 1);
    ASSERT_EQ(empty->SetDefaultValue(&spawn), 0);
    SSkillSlot& second = SkillEmitterWorld::Use(caster, 1, bare, empty);
    second.bProcessDone = 0;
    empty->InitProperties();
    EXPECT_EQ(second.bEffectDone, 1) << "a gush with nothing to show still ends its effect";
    caster->SkillDirectFinish(0);
    caster->SkillDirectFinish(1);
}

TEST_F(SkillEmitterTest, APlasmaBeamFollowsItsTargetAndKeepsItsLastAim) {
    SSkillAttr& skill = world.Skill({}, u"FX.BEAM,128");
    auto* plasma = NewEmitter<KSkillEmitter_Plasma>();
    SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(caster, 0x20, KVector3{}, skill);
    ASSERT_EQ(plasma->SetDefaultValue(&spawn), 0);
    plasma->InitProperties();
    SkillEmitterWorld::Use(caster, 0, skill, plasma);
    plasma->StartMainEffect(2.0f);
    ASSERT_EQ(plasma->m_vecEmitter.Count(), 1);
    // The cast relies on the first emitter of this pack being a beam.
    auto* beam = static_cast<KBeamEmitterProc*>(plasma->m_vecEmitter[0].GetEmitterActor()->m_vecpEmitterProcs[0]);
    const KVector3 path[] = {{100, 0, 0}, {100, 50, 0}};
    for (const KVector3& at : path) {
        // Position and box centre move together, so the end point expected is the same for either
        // of them.
        target->m_Pos = target->m_OBB.m_vWorldCenter = at;
        plasma->Tick(0.1);
        EXPECT_EQ(beam->m_vEndPoint, at);
    }
    world.Forget(0x20);
    // The pawn object still exists although the world has forgotten its id. Its box centre is
    // moved to the origin so that a beam still reading the old pawn would be seen to jump there.
    target->m_OBB.m_vWorldCenter = KVector3{0, 0, 0};
    // These 3 s go beyond the 2 s given at the start, so neither the lost target nor the time that
    // has run out ends the plasma; only the stop flag below does.
    for (int32_t i = 0; i < 30; ++i) plasma->Tick(0.1);
    EXPECT_EQ(beam->m_vEndPoint, (KVector3{100, 50, 0})) << "the last aim point";
    EXPECT_FALSE(plasma->IsDestroyed()) << "the skill code ends a plasma";
    plasma->m_bStopped = 1;
    plasma->Tick(0.1);
    EXPECT_TRUE(plasma->IsDestroyed());
}

// ---- the key particle ----

struct KeyHits {
    // The key takes a plain function pointer, which cannot carry state, so the calls are counted
    // in static members. They outlast a test and have to be reset before each case.
    static void Count(KObject* object, int32_t argument) {
        (void)object;
        s_nCalls += 1;
        s_nLastArg = argument;
    }
    inline static int32_t s_nCalls = 0;
    inline static int32_t s_nLastArg = 0;
};

TEST_F(SkillEmitterTest, TheKeyParticleLeavesRandomlyHomesAfterItsFreeFlightAndCallsBackOnce) {
    const struct {
        const char* name;
        const char16_t* hitPack;
        bool targetLeaves;
        int32_t calls;
    } cases[] = {
        {"no hit pack: the callback on the tick after arrival", u"", false, 1},
        {"a hit pack: the callback once it has played a second", u"FX.HIT,128", false, 1},
        {"the target leaves: no callback", u"", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyHits::s_nCalls = 0;
        ScopedRandomTables random(0.5f);
        SSkillAttr& skill = world.Skill({}, u"FX.KEY,128");
        skill.oSkHitEffect.ParseColumn(KBasicString(c.hitPack));
        skill.vecHitTime.PushBack(0.0f);
        skill.vecHitTime.PushBack(200.0f);
        auto* key = NewEmitter<KSkillEmitter_TrackKey>();
        target->m_Pos = KVector3{3.0f, 0.0f, 0.0f};  // already next to the key
        SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(nullptr, 0x20, KVector3{}, skill);
        ASSERT_EQ(key->SetDefaultValue(&spawn), 0);
        EXPECT_EQ(key->m_wSpeed, 200);
        // The callback, its object and its argument are set before InitProperties, which already
        // sends the key on its way.
        key->m_pHitObject = caster;
        key->m_pfnHitCallBack = &KeyHits::Count;
        key->m_nHitArg = 4;
        key->InitProperties();
        EXPECT_EQ(key->m_bFired, 1);
        // The start direction is random, so only its limits are checked: 10 units a second across
        // the ground and 5 to 25 upward.
        EXPECT_NEAR(std::hypot(key->m_vVelocity.x, key->m_vVelocity.y), 10.0f, 1e-3);
        EXPECT_GE(key->m_vVelocity.z, 5.0f);
        EXPECT_LE(key->m_vVelocity.z, 25.0f);
        int32_t ticks = 0;
        for (; ticks < 60 && key->m_bFired; ++ticks) {
            // Half a second in, the key is still in free flight, so the target is already gone
            // when homing would begin.
            if (c.targetLeaves && ticks == 5) world.Forget(0x20);
            key->Tick(0.1);
            // Loop indices 0 to 13 cover the first 1.4 s. The target is only 3 units away, so an
            // arrival before this would mean that the free flight had been cut short.
            if (ticks < 14) EXPECT_EQ(key->m_bArrived, 0) << "free flight for 1.5 s, tick " << ticks;
        }
        EXPECT_EQ(key->m_bFired, 0);
        // The key ends itself in all three cases, also when the target is lost and nobody is
        // called back.
        EXPECT_TRUE(key->IsDestroyed());
        EXPECT_EQ(KeyHits::s_nCalls, c.calls);
        if (c.calls) EXPECT_EQ(KeyHits::s_nLastArg, 4);
        // One case removed the target from the world, so it is created anew, and the member has to
        // follow the new pawn.
        target = world.Pawn(0x20, KVector3{100, 0, 0});
    }
}

TEST_F(SkillEmitterTest, TheKeySpeedGrowsByAThousandASecondWhileHoming) {
    ScopedRandomTables random(0.5f);
    // The target is so far away that the key cannot arrive during the ticks below, which would end
    // the growth of its speed.
    auto* key = Key(u"", KVector3{100000.0f, 0.0f, 0.0f});
    key->InitProperties();
    for (int32_t i = 0; i < 14; ++i) key->Tick(0.1);
    EXPECT_EQ(key->m_wSpeed, 200) << "no growth before homing";
    for (int32_t i = 0; i < 10; ++i) key->Tick(0.1);
    // Ten ticks of homing add 1000 to the 200 at the start. The tolerance of 100 is the growth of
    // one tick, because the tick that reaches 1.5 s may count for either phase.
    EXPECT_NEAR(int32_t(key->m_wSpeed), 1200, 100);
    key->Destroy();
}

// After arrival the key waits while its hit pack plays: with a target pawn
// and a hit pack the callback comes once more than 1.0 s have passed (the
// fifth tick of 0.25 s), without a hit pack on the first tick.
TEST_F(SkillEmitterTest, TheKeyWaitsASecondAfterArrivalOnlyWhileItsHitPackPlays) {
    const struct {
        const char16_t* hitPack;
        // Four ticks make exactly 1.0 s, which is not yet more than a second, so the callback
        // comes on the fifth.
        int32_t ticksAfterArrival;
    } cases[] = {{u"", 1}, {u"FX.HIT,128", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hit pack \"" << (c.hitPack[0] ? "FX.HIT" : "") << "\"");
        KeyHits::s_nCalls = 0;
        ScopedRandomTables random(0.5f);
        auto* key = Key(c.hitPack, KVector3{3.0f, 0.0f, 0.0f});
        key->m_pHitObject = caster;
        key->m_pfnHitCallBack = &KeyHits::Count;
        key->InitProperties();
        int32_t ticks = 0;
        // The arrival is waited for in a loop of its own, so the second count starts at zero on
        // the tick after it and does not depend on the length of the flight.
        while (ticks < 40 && !key->m_bArrived) {
            key->Tick(0.25);
            ++ticks;
        }
        ASSERT_EQ(key->m_bArrived, 1);
        int32_t after = 0;
        // The loop stops on the first callback, and the limit of 40 ticks covers a callback that
        // never comes.
        while (after < 40 && KeyHits::s_nCalls == 0) {
            key->Tick(0.25);
            ++after;
        }
        EXPECT_EQ(after, c.ticksAfterArrival);
        EXPECT_EQ(KeyHits::s_nCalls, 1);
        target = world.Pawn(0x20, KVector3{100, 0, 0});
    }
}

// The free flight bends down keeping its speed: each tick before 1.5 s
// lowers z by dt x 40 / 1.5 and scales the direction back to the old
// length. While homing a falling particle rises again and the velocity
// loses 0.2 x dt of itself each tick.
TEST_F(SkillEmitterTest, TheKeysFreeFlightBendsDownAtItsSpeedAndSlowsWhileHoming) {
    ScopedRandomTables random(0.5f);
    auto* key = Key(u"", KVector3{100000.0f, 0.0f, 0.0f});
    key->InitProperties();
    // A copy is needed, as the tick overwrites the key's own velocity.
    const KVector3 before = key->m_vVelocity;
    key->Tick(0.1);
    KVector3 bent = before;
    // For this tick the drop is 0.1 x 40 / 1.5, about 2.67. It has to come before the direction is
    // scaled back: the other way round the length would change with each tick.
    bent.z -= 0.1f * 40.0f / 1.5f;
    bent.Normalize();
    bent = bent * before.Length();
    EXPECT_NEAR(key->m_vVelocity.Length(), before.Length(), 1e-3);
    EXPECT_NEAR(key->m_vVelocity.x, bent.x, 1e-3);
    EXPECT_NEAR(key->m_vVelocity.y, bent.y, 1e-3);
    EXPECT_NEAR(key->m_vVelocity.z, bent.z, 1e-3);
    for (int32_t i = 0; i < 14; ++i) key->Tick(0.1);  // homing from here on
    // Setting the velocity by hand gives known numbers whatever the flight before did: the loss is
    // 0.2 x 0.1 = 0.02, so 4 becomes 3.92, 2 becomes 1.96 and -3 turns into 2.94. The pull toward
    // the target does not show in this velocity.
    key->m_vVelocity = KVector3{4.0f, 2.0f, -3.0f};
    key->Tick(0.1);
    EXPECT_NEAR(key->m_vVelocity.x, 4.0f * 0.98f, 1e-4);
    EXPECT_NEAR(key->m_vVelocity.y, 2.0f * 0.98f, 1e-4);
    EXPECT_NEAR(key->m_vVelocity.z, 3.0f * 0.98f, 1e-4) << "a falling particle rises again";
    key->Destroy();
}

TEST_F(SkillEmitterTest, AKeyStartSpeedTruncatesIntoSixteenBits) {
    struct Case {
        float column;
        uint16_t speed;
    };
    // The fraction is dropped first and the low 16 bits are kept: 70000.5 gives 70000 - 65536 =
    // 4464, and -1.5 gives -1 and so 65535. Values too large for a 32-bit integer and NaN must
    // give 0; a direct cast from float would be undefined for them.
    for (const Case c : {Case{200.9f, 200}, Case{70000.5f, 4464}, Case{-1.5f, 65535}, Case{1e12f, 0},
                         Case{-1e12f, 0}, Case{std::nanf(""), 0}}) {
        SSkillAttr& skill = world.Skill({}, u"FX.KEY,128");
        skill.vecHitTime.PushBack(0.0f);
        // Only the second column is the speed; the first has to be there but does not affect it.
        skill.vecHitTime.PushBack(c.column);
        auto* key = NewEmitter<KSkillEmitter_TrackKey>();
        SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(nullptr, 0x20, KVector3{}, skill);
        EXPECT_EQ(key->SetDefaultValue(&spawn), 0);
        EXPECT_EQ(key->m_wSpeed, c.speed) << c.column;
        key->Destroy();
    }
}

TEST_F(SkillEmitterTest, AKeyRecordWithoutTwoHitTimesIsRefused) {
    KLogCapture log;
    SSkillAttr& skill = world.Skill({}, u"FX.KEY,128");
    // With a single hit time there is no second column to take the start speed from, so the record
    // is refused and the reason logged.
    skill.vecHitTime.PushBack(1.0f);
    auto* key = NewEmitter<KSkillEmitter_TrackKey>();
    SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(nullptr, 0x20, KVector3{}, skill);
    EXPECT_EQ(key->SetDefaultValue(&spawn), -1);
    EXPECT_TRUE(log.Contains(u"SKILLTYPE_FIREBOLT param size < 1")) << log.Dump();
    key->Destroy();
}

}  // namespace
