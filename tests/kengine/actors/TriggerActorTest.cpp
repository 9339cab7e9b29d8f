// Trigger actors: count-down and hour timers, area triggers touched through
// the octree, target resolution and the trigger record parts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "MeshActorTestSupport.h"
#include "actors/KTriggerActor.h"
#include "files/Archive.h"
#include "scene/KLevel.h"
#include "scene/KWeatherController.h"
#include "scene/KOctree.h"

namespace {

// A target that records what it is switched to.
class TriggerTestTarget : public KActor {
public:
    // Appends each value instead of keeping the last one, so that tests can check how often a
    // target was switched as well as to what.
    void SetEnable(uint8_t enable) override { m_vecSwitches.push_back(enable); }
    std::vector<int> m_vecSwitches;
};

// A live target, filed with the object registry (which frees it).
TriggerTestTarget& TriggerTestNewTarget() {
    // The registry owns the target, so a test needs its KObjectSystemScope before it calls this,
    // and must not delete the target itself.
    return *static_cast<TriggerTestTarget*>(KObject::RegisterNewObject(new TriggerTestTarget));
}

// Ground whose box top is met exactly by a ray straight down.
class TriggerTestFloor : public KActor {
public:
    // Tests the height only: x and y of the hit are not held against the box. From z 20 straight
    // down with direction z -1 and the top at 0, the distance is 20 and the point lies at z 0.
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float, int32_t, KVector3& outNormal) override {
        const float top = m_OBB.m_vWorldCenter.z + m_OBB.m_vExtent.z;
        // Level and rising rays miss, which also keeps the division below from dividing by zero. A
        // ray that starts exactly on the top still hits, at distance 0.
        if (direction.z >= 0.0f || origin.z < top) return 0;
        outDistance = (origin.z - top) / -direction.z;
        outPoint = origin + direction * outDistance;
        outNormal = KVector3{0.0f, 0.0f, 1.0f};
        return 1;
    }
};

// A pawn that hears touches and hands them on to the trigger it touched,
// as the game's pawns do.
class TriggerTestPawn : public KActor {
public:
    // The octree tells the pawn about the touch, and the trigger hears of it through this call
    // alone. Without it no target would be switched.
    void OnTouch(KActor* other) override {
        m_vecEvents.push_back("on");
        other->OnTouch(this);
    }
    void LeaveTouch(KActor* other) override {
        m_vecEvents.push_back("leave");
        other->LeaveTouch(this);
    }
    // Noted but not handed on, so staying inside a trigger does not fire it again.
    void OnStayTouch(KActor*) override { m_vecEvents.push_back("stay"); }
    std::vector<std::string> m_vecEvents;
};

// Sets the target pointer directly, with no lookup by name. The name matters only to a test that
// runs SetActorNameCallBack on the data returned here.
KTriggerActorData* TriggerTestLink(KActor* trigger, KActor* target, const char16_t* name = u"T") {
    auto* data = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
    data->m_strActorName = name;
    data->m_pTargetActor = target;
    trigger->m_vecpTriggerActorData.PushBack(data);
    return data;
}

template <class Writer>
std::vector<uint8_t> TriggerTestSave(Writer&& writer) {
    return CKArchive::SaveToBytes(writer);
}

TEST(TriggerActor, KindsAndCodes) {
    KTriggerActor base;
    KAreaTriggerActor area;
    KTutorialAreaTriggerActor tutorial;
    KTimerTriggerActor timer;
    const struct {
        KTriggerActor* trigger;
        int type;
    } cases[] = {{&base, 4}, {&area, 0}, {&tutorial, 3}, {&timer, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.trigger->GetClassKind(), 39);
        EXPECT_EQ(c.trigger->GetTriggerType(), c.type);
        EXPECT_EQ(c.trigger->GetActorKind(), 0x10000000u);
        EXPECT_EQ(c.trigger->Render(nullptr, nullptr, 0), 0);
    }
    EXPECT_EQ(KTriggerActorData().GetClassKind(), 24);
    EXPECT_EQ(area.m_vSize, (KVector3{4, 4, 4}));
    // A timer switches its targets on unless told otherwise; the count-down test relies on this
    // default for its first firings.
    EXPECT_EQ(timer.m_bTriggerValue, 1);
}

TEST(TriggerActor, ACountDownFiresOnceAndEnableArmsOrStops) {
    KObjectSystemScope objects;
    TriggerTestTarget& target = TriggerTestNewTarget();
    // Declared after the scope, so the timer goes first and the object system is still there while
    // it is destroyed.
    KTimerTriggerActor timer;
    TriggerTestLink(&timer, &target);
    // Has to be set before Enable, which copies it into the remaining time.
    timer.m_duCountDownTime = 5.0;
    timer.Enable(1);
    EXPECT_EQ(timer.m_duRemainTime, 5.0);
    // 5 - 2 - 2 leaves 1, so nothing has fired yet. The next tick of 1 brings it to exactly 0, and
    // that is enough to fire.
    for (double dt : {2.0, 2.0}) timer.Tick(dt);
    EXPECT_TRUE(target.m_vecSwitches.empty());
    timer.Tick(1.0);  // brings the remaining time to 0
    EXPECT_EQ(target.m_vecSwitches, (std::vector<int>{1}));
    // Adds 15 more, three times the full count-down, to show that the timer does not start over by
    // itself.
    for (int i = 0; i < 5; ++i) timer.Tick(3.0);
    EXPECT_EQ(target.m_vecSwitches.size(), 1u);  // once per Enable
    timer.Enable(1);
    // One tick that overshoots, 6 against 5, still fires once.
    timer.Tick(6.0);
    EXPECT_EQ(target.m_vecSwitches.size(), 2u);

    // Only 1 enables; a count-down of 0 cannot run.
    timer.Enable(1);
    // The timer is running at this point, so a value other than 1 does more than fail to start it:
    // it stops the count-down.
    timer.Enable(2);
    EXPECT_EQ(timer.m_bEnable, 0);
    timer.Tick(10.0);
    EXPECT_EQ(target.m_vecSwitches.size(), 2u);
    timer.m_duCountDownTime = 0.0;
    timer.Enable(1);
    EXPECT_EQ(timer.m_bEnable, 0);
    timer.Tick(1.0);
    EXPECT_EQ(target.m_vecSwitches.size(), 2u);

    // The tool's edit of m_bEnable goes through Enable.
    timer.m_duCountDownTime = 1.0;
    timer.m_bTriggerValue = 0;  // switches the targets off
    // Writes the field without Enable, as an edit would. The remaining time is set only once the
    // callback runs.
    timer.m_bEnable = 1;
    KTimerTriggerActor::EnableCallBack(&timer);
    EXPECT_EQ(timer.m_duRemainTime, 1.0);
    timer.Tick(1.0);
    // The targets receive m_bTriggerValue, so a timer with 0 there switches them off when it
    // fires.
    EXPECT_EQ(target.m_vecSwitches.back(), 0);
}

TEST(TriggerActor, AnHourTimerFiresOncePerGameDay) {
    KObjectSystemScope objects;
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    if (!level->m_pWeatherController) {
        // A level without a map has no weather: give it the default day.
        auto* made = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
        made->SetupTimeSlotDefaultProperty();
        made->BuildWeatherBlendingTable();
        made->PreWeatherEffectBlendingTable();
        level->m_pWeatherController = made;
    }
    KWeatherController* weather = level->m_pWeatherController;
    TriggerTestTarget& target = TriggerTestNewTarget();
    KTimerTriggerActor timer;
    TriggerTestLink(&timer, &target);
    timer.m_byTimerType = KTimerTriggerActor::eGameHour;
    timer.m_duGameAlarmTime = 6.0;
    timer.Enable(1);
    EXPECT_EQ(timer.m_bEnable, 1);
    // The hour comes from the level's weather controller. Without a level the tick must do
    // nothing, and the first steps below expect a count of 0.
    timer.Tick(0.1);  // no level: nothing
    level->RegKActor(&timer, 0);

    // The alarm is at 6. It fires at 6.0 and then keeps still through 7.0 and 23.5. At 0.5 a new
    // day has begun, and 6.5 fires the second time although no tick fell on 6.0 itself; 6.6 adds
    // nothing.
    const struct {
        double hour;
        size_t fired;
    } steps[] = {{5.0, 0}, {5.99, 0}, {6.0, 1}, {7.0, 1}, {23.5, 1}, {0.5, 1}, {5.0, 1}, {6.5, 2}, {6.6, 2}};
    for (const auto& s : steps) {
        // Turns the hour into game seconds and divides by the time scale, as SetGameTime counts
        // unscaled time. With a scale of 60, hour 6 would be 21600 / 60 = 360.
        weather->SetGameTime(s.hour * 3600.0 / double(weather->m_nTimeScale));
        // Brings the controller up to the new time without letting any pass. It has to come before
        // the timer's tick, which reads the hour from it.
        weather->Tick(0.0);
        timer.Tick(0.1);
        EXPECT_EQ(target.m_vecSwitches.size(), s.fired) << s.hour;
    }
    // With the time standing still the static hour counts.
    weather->m_bFlowTime = 0;
    ASSERT_GT(weather->m_vcepStaticTimeSlot.Count(), 0);
    // The timer has already fired for this day at 6.5. An hour before the alarm makes it ready
    // again, so that hour 8 on the next tick can fire the third time.
    weather->m_vcepStaticTimeSlot[0]->m_nStartHour = 3;
    timer.Tick(0.1);
    weather->m_vcepStaticTimeSlot[0]->m_nStartHour = 8;
    timer.Tick(0.1);
    EXPECT_EQ(target.m_vecSwitches.size(), 3u);
}

TEST(TriggerActor, FiringSkipsUnresolvedAndDestroyedTargets) {
    KObjectSystemScope objects;
    auto* gone = static_cast<TriggerTestTarget*>(nullptr);
    TriggerTestTarget& kept = TriggerTestNewTarget();
    auto* destroyed = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    KAreaTriggerActor trigger;
    TriggerTestLink(&trigger, gone);
    TriggerTestLink(&trigger, destroyed);
    // Linked last, so that firing has to get past the null and the destroyed target to reach it.
    TriggerTestLink(&trigger, &kept);
    // Destroyed after it was linked, so the trigger's data still points to it when the trigger
    // fires.
    destroyed->Destroy();
    // An area trigger fires without looking at who touched it, so a null toucher will do.
    trigger.OnTouch(nullptr);
    trigger.LeaveTouch(nullptr);
    EXPECT_EQ(kept.m_vecSwitches, (std::vector<int>{1, 1}));  // leaving switches on as well
}

TEST(TriggerActor, TargetNamesResolveInTheActiveLevel) {
    KObjectSystemScope objects;
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    KLevel* previous = g_pActiveLevel;
    g_pActiveLevel = level;
    TriggerTestTarget& lamp = TriggerTestNewTarget();
    lamp.m_ActorName = u"Lamp";
    // The lookup goes through the active level's actors, so the lamp needs both its name and its
    // place in that list before the callback runs.
    level->AddKActor(&lamp);
    KTriggerActor trigger;
    KTriggerActorData* data = TriggerTestLink(&trigger, nullptr, u"Lamp");
    KTriggerActorData::SetActorNameCallBack(data);
    EXPECT_EQ(data->m_pTargetActor, &lamp);
    // Resolving a name also marks the actor it finds as a trigger target.
    EXPECT_EQ(lamp.m_bTriggerTarget, 1);
    data->m_strActorName = u"Nobody";
    KTriggerActorData::SetActorNameCallBack(data);
    // A name that finds nobody keeps the old target, so after a failed lookup the name and the
    // pointer can disagree.
    EXPECT_EQ(data->m_pTargetActor, &lamp);  // unchanged
    g_pActiveLevel = previous;
}

TEST(TriggerActor, AreaTriggersAreTouchedThroughThePawnPlacement) {
    KObjectSystemScope objects;
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    // The tree has to exist before RegKActor files anything in it.
    ASSERT_EQ(level->m_Octree.CreateOctree(1024, 1024), 0);
    KLevel* previous = g_pActiveLevel;
    g_pActiveLevel = level;

    TriggerTestTarget& lamp = TriggerTestNewTarget();
    KAreaTriggerActor trigger;
    trigger.SetPosition(KVector3{100, 100, 0});
    // The default size of 4 in each direction becomes a half extent of 8, 8, 4. Around the centre
    // the box reaches from 92 to 108 in x and y and from -4 to 4 in z.
    trigger.m_vScaleSize = KVector3{2, 2, 1};
    level->AddKActor(&trigger);  // listed, as a spawned actor is
    level->RegKActor(&trigger, 1);
    // Works out the world box from size, scale and position, so those have to be set before.
    trigger.SetupProperties();
    EXPECT_EQ(trigger.m_bCollision, 1);
    EXPECT_EQ(trigger.m_OBB.m_vExtent, (KVector3{8, 8, 4}));
    EXPECT_EQ(trigger.m_vWorldCenter, (KVector3{100, 100, 0}));
    EXPECT_EQ(trigger.m_bInOctree, 1);  // filed again around its box
    EXPECT_EQ(trigger.m_pLevel, level);
    TriggerTestLink(&trigger, &lamp);

    TriggerTestFloor floor;  // ground from x -100 to 300, top at 0
    floor.SetCanbeStand(1);
    floor.SetupCollectionData(200.0f, 1.0f);
    floor.SetPosition(KVector3{100, 100, -2});
    level->RegKActor(&floor, 1);

    TriggerTestPawn pawn;
    pawn.SetupCollectionData(1.0f, 1.0f);
    // The box ends at z 4, so the pawn starts outside and has not touched the trigger yet.
    pawn.SetPosition(KVector3{100, 100, 20});  // above the box
    pawn.SetActorFlag(1);
    level->RegKActor(&pawn, 1);
    KVector3 landing;
    float distance = 0.0f;
    // Dropping into the box: entering it.
    ASSERT_EQ(level->m_Octree.GetPawnNewPosition(&pawn, KVector3{100, 100, 20}, landing, distance, 1000.0f, 1), 1);
    // The pawn comes down on the floor's top at z 0, which lies inside the trigger's box, hence
    // the one "on".
    EXPECT_EQ(landing, (KVector3{100, 100, 0}));
    EXPECT_EQ(pawn.m_vecEvents, (std::vector<std::string>{"on"}));
    // The octree call only works out the landing point; moving the pawn there is left to the
    // caller.
    level->MoveKActorPos(&pawn, landing);
    // Staying inside, then walking out of it.
    pawn.m_vecEvents.clear();
    ASSERT_EQ(level->m_Octree.GetPawnNewPosition(&pawn, KVector3{102, 100, 5}, landing, distance, 1000.0f, 1), 1);
    // x 102 lies within the box and 200 beyond its edge at 108. The pawn is not moved between the
    // two calls, so the touches follow the positions asked for and not where the pawn stands.
    ASSERT_EQ(level->m_Octree.GetPawnNewPosition(&pawn, KVector3{200, 100, 5}, landing, distance, 1000.0f, 1), 1);
    EXPECT_EQ(pawn.m_vecEvents, (std::vector<std::string>{"stay", "leave"}));
    // One switch for entering and one for leaving; the stay between them adds none.
    EXPECT_EQ(lamp.m_vecSwitches, (std::vector<int>{1, 1}));
    level->RemoveKActor(&trigger);
    g_pActiveLevel = previous;
}

TEST(TriggerActor, RecordPartsFollowTheActorPart) {
    KObjectSystemScope objects;
    KActor plain;
    // The length of a plain actor's record gives the offset at which a trigger's own part begins,
    // so the checks below hold whatever the actor part contains.
    const size_t actorPart = TriggerTestSave([&](CKArchive* a) { plain.SaveActorProperties(a); }).size();

    KAreaTriggerActor area;
    area.m_vSize = KVector3{1, 2, 3};
    const auto areaRecord = TriggerTestSave([&](CKArchive* a) { EXPECT_EQ(area.SaveActorProperties(a), 0); });
    // The size adds three floats of 4 bytes.
    EXPECT_EQ(areaRecord.size(), actorPart + 12);
    KAreaTriggerActor areaCopy;
    ASSERT_EQ(LoadActorRecord(&areaCopy, areaRecord), 0);
    EXPECT_EQ(areaCopy.m_vSize, (KVector3{1, 2, 3}));
    EXPECT_EQ(areaCopy.m_OBB.m_vExtent, (KVector3{1, 2, 3}));  // the box follows

    KTimerTriggerActor timer;
    timer.m_bEnable = 1;
    timer.m_bTriggerValue = 0;
    timer.m_byTimerType = KTimerTriggerActor::eCountDown;
    timer.m_duCountDownTime = 5.0;
    timer.m_duGameAlarmTime = 6.25;
    const auto timerRecord = TriggerTestSave([&](CKArchive* a) { EXPECT_EQ(timer.SaveActorProperties(a), 0); });
    // Two flags and the timer type take a byte each and the two times 8 bytes each: 3 + 16 = 19.
    // The alarm time therefore starts at offset 11.
    ASSERT_EQ(timerRecord.size(), actorPart + 19);
    EXPECT_EQ(timerRecord[actorPart], 1);
    EXPECT_EQ(timerRecord[actorPart + 1], 0);
    double stored = 0.0;
    // Copied bytewise because a double at this offset need not be aligned.
    std::memcpy(&stored, &timerRecord[actorPart + 11], 8);
    EXPECT_EQ(stored, 6.25);

    TriggerTestTarget& target = TriggerTestNewTarget();
    KTimerTriggerActor timerCopy;
    ASSERT_EQ(LoadActorRecord(&timerCopy, timerRecord), 0);
    EXPECT_EQ(timerCopy.m_bEnable, 1);
    EXPECT_EQ(timerCopy.m_bTriggerValue, 0);
    EXPECT_EQ(timerCopy.m_duCountDownTime, 5.0);
    EXPECT_EQ(timerCopy.m_duGameAlarmTime, 6.25);
    // Loaded running, the count-down starts from its full time.
    TriggerTestLink(&timerCopy, &target);
    // No Enable is called on the copy, so loading itself has to set the remaining time. 0.5 leaves
    // 4.5 of the 5, and the next tick uses that up.
    timerCopy.Tick(0.5);
    EXPECT_TRUE(target.m_vecSwitches.empty());
    timerCopy.Tick(4.5);
    EXPECT_EQ(target.m_vecSwitches, (std::vector<int>{0}));

    // Cut short: refused with a log line.
    KLogCapture log;
    KTimerTriggerActor cut;
    // Takes 4 bytes off the end, which leaves half of the alarm time; the fields before it are
    // complete, yet the whole load reports failure.
    EXPECT_EQ(LoadActorRecord(&cut, std::vector<uint8_t>(timerRecord.begin(), timerRecord.end() - 4)), -1);
    EXPECT_TRUE(log.Contains(u"KTimerTriggerActor::LoadActorProperties"));
    KAreaTriggerActor areaCut;
    // A single missing byte, in the last float of the size, is enough for a refusal.
    EXPECT_EQ(LoadActorRecord(&areaCut, std::vector<uint8_t>(areaRecord.begin(), areaRecord.end() - 1)), -1);
}

}  // namespace
