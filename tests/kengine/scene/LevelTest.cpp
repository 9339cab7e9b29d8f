// The level's actor lists: spawning and naming, destruction and the
// reorganise, the frame tick, the ray tests, the light list and the
// collision height map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "MaterialTestSupport.h"
#include "KSingletonScope.h"
#include "actors/KMeshActor.h"
#include "core/KException.h"
#include "files/Archive.h"
#include "actors/KTriggerActor.h"
#include "files/EngineManagers.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KSceneMap.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "scene/TerrainMaterialRiri.h"
#include "EngineScopes.h"

// Named ahead of the actor classes; none of the code below needs its definition.
class KLevelTestLevel;

// An actor with a scripted ray answer that counts its ticks; it may spawn
// another actor from its tick.
class KLevelTestActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KLevelTestActor)
public:
    void class_PropertiesSetup() override {}
    // Counts the call first, then spawns at most one actor. The new actor starts with the spawn
    // flag at 0, so it counts its own ticks but spawns nothing further.
    void Tick(double) override {
        ++m_nTicks;
        if (m_bSpawnOnTick && m_pLevel) {
            // Cleared before the spawn, so a later tick of this actor does not spawn again.
            m_bSpawnOnTick = 0;
            m_pSpawned = m_pLevel->SpawnKActor(KRUNTIME_CLASS(KLevelTestActor), KVector3{}, KRotation{}, 0, 0, 0);
        }
    }
    // The class query that mode 3 of the ray test asks. It is separate from the per-actor
    // m_bIntersectable flag, which the level tests as well.
    int IsIntersectable() override { return m_nQuery; }
    void SetEnable(uint8_t enable) override { m_vecnSwitches.push_back(enable); }
    // Reports the scripted m_fT whatever the box, the maximum distance or the mode. Negative and
    // too distant answers therefore reach the level, whose own filtering is what the ray tests
    // check.
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float, int32_t, KVector3& outNormal) override {
        // A miss leaves the three outputs as they were.
        if (!m_bHits) return 0;
        outDistance = m_fT;
        outPoint = origin + direction * m_fT;
        outNormal = KVector3{0.0f, 1.0f, 0.0f};
        return 1;
    }
    int m_nTicks = 0;
    // One entry per call, so a test can tell a single switch from a repeated one.
    std::vector<int> m_vecnSwitches;  // what SetEnable was given, in order
    int m_bSpawnOnTick = 0;
    KActor* m_pSpawned = nullptr;
    int m_nQuery = 0;
    // On by default: a fresh actor answers each ray that reaches it with a hit at m_fT, which
    // starts as 0.
    int m_bHits = 1;
    float m_fT = 0.0f;
};
IMPLEMENT_KRUNTIME_CLASS(KLevelTestActor, KActor, 0)

// A mesh actor with a scripted ray answer (class kind 17).
class KLevelTestMesh : public KMeshActor {
    DECLARE_KRUNTIME_CLASS(KLevelTestMesh)
public:
    void class_PropertiesSetup() override {}
    // Answers each ray with a hit at m_fT. Deriving from KMeshActor is what matters here, since
    // the fading and the light style treat meshes differently from plain actors.
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float, int32_t, KVector3& outNormal) override {
        outDistance = m_fT;
        outPoint = origin + direction * m_fT;
        outNormal = KVector3{0.0f, 1.0f, 0.0f};
        return 1;
    }
    float m_fT = 0.0f;
};
IMPLEMENT_KRUNTIME_CLASS(KLevelTestMesh, KMeshActor, 0)

namespace {

// Narrows each UTF-16 unit to a char, which keeps ASCII names intact and would mangle others. The
// class names with a counter behind them are ASCII.
std::string LevelTestName(const KBasicString& s) {
    std::string out;
    for (char16_t c : std::u16string_view(s.c_str())) out += char(c);
    return out;
}

// A fresh level with an octree and no terrain, made the active one. The members are destroyed in
// reverse order, so the former active level is put back before the singletons and the object
// system go.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_NE(m_pLevel, nullptr);
        // The octree has to exist before the first registered spawn, which files the actor in it.
        ASSERT_EQ(m_pLevel->m_Octree.CreateOctree(1024, 1024), 0);
        g_pActiveLevel = m_pLevel;
        // The counters belong to the classes, not to the level, and would carry over from an
        // earlier test. At 0 the first actors are named KLevelTestActor0, KLevelTestActor1 and so
        // on.
        KRUNTIME_CLASS(KLevelTestActor)->m_unSpawnCount = 0;
        KRUNTIME_CLASS(KLevelTestMesh)->m_unSpawnCount = 0;
    }

    // Spawns an actor with a small box at the origin. With reg at 0 the actor is still listed and
    // knows its level, but it is not filed in the octree. The result is null if the spawn failed.
    KLevelTestActor* Spawn(uint8_t reg = 1) {
        auto* a = static_cast<KLevelTestActor*>(
            m_pLevel->SpawnKActor(KRUNTIME_CLASS(KLevelTestActor), KVector3{}, KRotation{}, reg, 1, 0));
        if (a) {
            a->SetupCollectionData(2.0f, 2.0f);
            // Moved through the level after the box is set, so that a registered actor is filed
            // with its new size.
            m_pLevel->MoveKActorPos(a, KVector3{0.0f, 0.0f, 0.0f});
        }
        return a;
    }

    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    KLevel* m_pLevel = nullptr;
    ActiveLevelScope m_ActiveLevel;  // the active level there was comes back
};

// A name is the class name followed by the class counter, which then goes up by one. The serial
// numbers run on separately, from 10 or above.
TEST_F(LevelTest, SpawnNamesFromTheClassCounterAndNumbersIds) {
    EXPECT_NE(m_pLevel->m_pSceneMap, nullptr);
    EXPECT_NE(m_pLevel->m_pLightManager, nullptr);
    EXPECT_EQ(m_pLevel->m_pWeatherController, nullptr);  // the map load brings the weather
    EXPECT_EQ(m_pLevel->m_fSpecularPower, 20.0f);
    EXPECT_EQ(m_pLevel->m_bUseSpecularLight, 1);

    KActor* first = Spawn();
    KActor* second = Spawn();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(LevelTestName(first->m_ActorName), "KLevelTestActor0");
    EXPECT_EQ(LevelTestName(second->m_ActorName), "KLevelTestActor1");
    EXPECT_EQ(second->m_nSerialNumber, first->m_nSerialNumber + 1);
    EXPECT_GE(first->m_nSerialNumber, 10);
    EXPECT_EQ(first->m_pLevel, m_pLevel);
    EXPECT_EQ(first->m_bInOctree, 1);
    // A map file restores the counter: the next name goes on from it.
    KRUNTIME_CLASS(KLevelTestActor)->m_unSpawnCount = 7;
    // The counter was set to 7, so the third actor skips the names 2 to 6.
    EXPECT_EQ(LevelTestName(Spawn()->m_ActorName), "KLevelTestActor7");
    // Not an actor class: nothing is listed.
    const int32_t listed = m_pLevel->GetActorList().Count();
    // A refused class gives null and leaves the list as long as it was; the null class below is
    // refused in the same way.
    EXPECT_EQ(m_pLevel->SpawnKActor(KRUNTIME_CLASS(KTerrain), KVector3{}, KRotation{}, 1, 1, 0), nullptr);
    EXPECT_EQ(m_pLevel->SpawnKActor(nullptr, KVector3{}, KRotation{}, 1, 1, 0), nullptr);
    EXPECT_EQ(m_pLevel->GetActorList().Count(), listed);
    // Unregistered: only the level is set.
    KActor* loose = Spawn(0);
    // Spawn moved this actor through the level too, and that did not file it: a move does not
    // register an actor.
    EXPECT_EQ(loose->m_bInOctree, 0);
    EXPECT_EQ(loose->m_pLevel, m_pLevel);
}

// Destruction has three stages. DestroyKActor takes the actor out of the octree and cuts its link
// to the level, ReOrganizeRemainKActor drops its list entry and its name, and the next sweep frees
// the memory.
TEST_F(LevelTest, ADestroyedActorStaysListedUntilTheReorganiseAndIsFreedAfterIt) {
    KLevelTestActor* gone = Spawn();
    KLevelTestActor* kept = Spawn();
    ASSERT_EQ(m_pLevel->DestroyKActor(gone), 0);
    EXPECT_EQ(m_pLevel->DestroyKActor(nullptr), -1);
    // The name still leads to the destroyed actor until the reorganise, so a caller that looks one
    // up in between has to ask IsDestroyed.
    EXPECT_EQ(m_pLevel->FindKActorByName(KBasicString(u"KLevelTestActor0")), gone);
    EXPECT_EQ(m_pLevel->GetActorList().Count(), 2);
    EXPECT_EQ(gone->m_bInOctree, 0);
    EXPECT_EQ(gone->m_pLevel, nullptr);
    // Pinned: a sweep leaves it.
    KObject::RoutineWork(11.0);
    EXPECT_EQ(KObject::IsObjectFiled(gone), 1);
    m_pLevel->ReOrganizeRemainKActor();
    EXPECT_EQ(m_pLevel->m_nActiveActorList, 1);
    EXPECT_EQ(m_pLevel->GetActorList().Count(), 1);
    EXPECT_EQ(m_pLevel->FindKActorByName(KBasicString(u"KLevelTestActor0")), nullptr);
    EXPECT_EQ(m_pLevel->FindKActorByName(KBasicString(u"KLevelTestActor1")), kept);
    // The same sweep that left the actor alone above now frees it; the reorganise in between made
    // the difference.
    KObject::RoutineWork(11.0);
    EXPECT_EQ(KObject::IsObjectFiled(gone), 0);
    EXPECT_EQ(KObject::IsObjectFiled(kept), 1);
    EXPECT_EQ(m_pLevel->RemoveKActor(kept), 0);
    // Removing an actor that is no longer listed is an ordinary failure with -1, whereas
    // UnRegKActor throws for one.
    EXPECT_EQ(m_pLevel->RemoveKActor(kept), -1);
}

// The server's actors go at once, before a map change; the map's own stay
// in their order, and an actor moved by an offset lands where it was plus it.
TEST_F(LevelTest, OnlyTheNetworkSpawnedActorsGoAndLeaveTheListAtOnce) {
    KLevelTestActor* map = Spawn();
    KLevelTestActor* server = Spawn();
    KLevelTestActor* mapToo = Spawn();
    // The one flag that tells the server's actor from the two around it. It sits in the middle, so
    // the list has to close the gap.
    server->m_bNetworkSpawn = 1;
    EXPECT_EQ(m_pLevel->DestroyAllKNetworkSpawnActor(), 0);
    EXPECT_TRUE(server->IsDestroyed());
    EXPECT_FALSE(map->IsDestroyed());
    // No reorganise is called here: DestroyAllKNetworkSpawnActor has done it, and the two map
    // actors have kept their order.
    const KVector<KActor*> left = m_pLevel->GetActorList();  // already reorganised
    ASSERT_EQ(left.Count(), 2);
    EXPECT_EQ(left[0], map);
    EXPECT_EQ(left[1], mapToo);

    m_pLevel->MoveKActorPos(map, KVector3{10.0f, 20.0f, 0.0f});
    // The offset is added to the present position: (10, 20, 0) plus (-4, 1, 2) gives (6, 21, 2).
    const KVector3* at = m_pLevel->MoveKActorDelta(map, KVector3{-4.0f, 1.0f, 2.0f});
    // The result points at the actor's own position, not at a copy, so it changes with the actor's
    // next move.
    ASSERT_EQ(at, &map->m_Pos);
    EXPECT_EQ(map->m_Pos.x, 6.0f);
    EXPECT_EQ(map->m_Pos.y, 21.0f);
    EXPECT_EQ(map->m_Pos.z, 2.0f);
    EXPECT_EQ(m_pLevel->MoveKActorDelta(nullptr, KVector3{}), nullptr);
}

TEST_F(LevelTest, UnregisteringAnUnlistedActorIsFatal) {
    // Created directly and not through SpawnKActor, so no level has it in a list.
    KLevelTestActor* stray = static_cast<KLevelTestActor*>(KObject::CreateObject(KRUNTIME_CLASS(KLevelTestActor)));
    EXPECT_ANY_THROW(m_pLevel->UnRegKActor(stray));
    ResetExceptionHistory();
}

// Destruction sweeps in different orders and around list changes: which
// actors the reorganise keeps, in which order, and what the level still
// holds of the dropped ones (list, octree, names, pinning).
TEST_F(LevelTest, DestructionSweepsKeepTheLiveActorsInOrderWhateverMovedTheListMeanwhile) {
    // The steps a case may take. kDestroyAgain and kUnRegUnlisted expect a throw; the others have
    // to succeed.
    enum Op {
        kSpawn,          // one more actor, registered
        kDestroy,        // DestroyKActor of actor n
        kDestroyAgain,   // a second DestroyKActor of actor n: fatal
        kRemove,         // RemoveKActor of actor n: the later entries move down
        kAppend,         // AddKActor of actor n: listed once more
        kFileElsewhere,  // listed in a second level and taken out of it again
        kUnRegUnlisted,  // UnRegKActor of actor n, no longer listed: fatal
        kReorganise,
    };
    // The actor is an index in spawn order and counts the actors that kSpawn steps add. kSpawn and
    // kReorganise ignore it.
    struct Step {
        Op op;
        int actor;
    };
    // One script and what it has to leave behind. An actor in neither kept nor loose must be
    // destroyed, off the list and freed by the sweep.
    struct Case {
        const char* name;
        int spawned;             // actors spawned first
        std::vector<Step> steps;
        std::vector<int> kept;   // the list after the last reorganise
        std::vector<int> loose;  // removed without being destroyed: neither listed nor freed
    };
    // In "spawned between the destruction and the reorganise" actors 0 to 3 come first and the two
    // spawn steps add 4 and 5. With 1, 3 and 4 destroyed, 0, 2 and 5 remain in that order. In
    // "after an earlier entry was removed" actor 4 has moved from slot 4 to slot 3 by the time it
    // is destroyed, so a slot remembered from its spawn would be out of date.
    const std::vector<Case> cases = {
        {"front to back", 6, {{kDestroy, 0}, {kDestroy, 2}, {kDestroy, 4}, {kReorganise, 0}}, {1, 3, 5}, {}},
        {"back to front", 6, {{kDestroy, 5}, {kDestroy, 3}, {kDestroy, 1}, {kReorganise, 0}}, {0, 2, 4}, {}},
        {"scattered", 7, {{kDestroy, 3}, {kDestroy, 0}, {kDestroy, 6}, {kDestroy, 4}, {kReorganise, 0}}, {1, 2, 5}, {}},
        {"every one", 4, {{kDestroy, 2}, {kDestroy, 0}, {kDestroy, 3}, {kDestroy, 1}, {kReorganise, 0}}, {}, {}},
        {"none", 3, {{kReorganise, 0}}, {0, 1, 2}, {}},
        {"spawned between the destruction and the reorganise",
         4,
         {{kDestroy, 1}, {kSpawn, 0}, {kDestroy, 3}, {kSpawn, 0}, {kDestroy, 4}, {kReorganise, 0}},
         {0, 2, 5},
         {}},
        {"destroyed twice", 3, {{kDestroy, 1}, {kDestroyAgain, 1}, {kReorganise, 0}}, {0, 2}, {}},
        {"after an earlier entry was removed",
         5,
         {{kRemove, 0}, {kDestroy, 4}, {kDestroy, 2}, {kReorganise, 0}},
         {1, 3},
         {0}},
        {"after a reorganise moved the entries down",
         6,
         {{kDestroy, 0}, {kDestroy, 1}, {kReorganise, 0}, {kDestroy, 5}, {kDestroy, 3}, {kReorganise, 0}},
         {2, 4},
         {}},
        {"listed twice", 3, {{kAppend, 1}, {kDestroy, 1}, {kReorganise, 0}}, {0, 2}, {}},
        {"listed in another level meanwhile", 4, {{kFileElsewhere, 2}, {kDestroy, 2}, {kReorganise, 0}}, {0, 1, 3}, {}},
        {"removed, then unregistered",
         4,
         {{kRemove, 1}, {kUnRegUnlisted, 1}, {kRemove, 3}, {kUnRegUnlisted, 3}, {kDestroy, 2}, {kReorganise, 0}},
         {0},
         {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets levels of its own, so neither entries nor octree counts carry over from
        // the case before.
        KLevel* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->m_Octree.CreateOctree(1024, 1024), 0);
        // The second level gets no octree: it serves only to list an actor with AddKActor and drop
        // it again.
        KLevel* other = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_NE(other, nullptr);
        // Restarted per case. Within a case the counter only goes up, so each name is unique and
        // the lookups below have one possible answer.
        KRUNTIME_CLASS(KLevelTestActor)->m_unSpawnCount = 0;
        std::vector<KActor*> actors;
        // Places the actors ten units apart along x, actor 0 at -300 and actor 6 at -240, so that
        // no two share a spot. The assertions need a lambda that returns nothing, and a failed one
        // leaves just the lambda, not the test.
        auto spawn = [&] {
            KActor* a = level->SpawnKActor(KRUNTIME_CLASS(KLevelTestActor),
                                           KVector3{float(actors.size()) * 10.0f - 300.0f, 40.0f, 0.0f}, KRotation{},
                                           1, 1, 0);
            ASSERT_NE(a, nullptr);
            ASSERT_EQ(a->m_bInOctree, 1);
            actors.push_back(a);
        };
        for (int i = 0; i < c.spawned; ++i) spawn();
        for (const Step& step : c.steps) {
            // The index is looked up only for steps that name an actor. For the other two it is a
            // placeholder.
            KActor* a = step.op == kSpawn || step.op == kReorganise ? nullptr : actors[size_t(step.actor)];
            switch (step.op) {
            case kSpawn: spawn(); break;
            case kDestroy: EXPECT_EQ(level->DestroyKActor(a), 0); break;
            // Here the actor is destroyed but still listed. A second destruction throws, unlike a
            // null actor, which gives -1.
            case kDestroyAgain:
                EXPECT_ANY_THROW(level->DestroyKActor(a));
                ResetExceptionHistory();
                break;
            case kRemove: EXPECT_EQ(level->RemoveKActor(a), 0); break;
            // This lists the actor in a second slot. In "listed twice" the reorganise has to drop
            // both entries of actor 1, leaving 0 and 2.
            case kAppend: level->AddKActor(a); break;
            case kFileElsewhere:
                // Listed there at a slot past its slot here.
                for (int i = 0; i < 4; ++i) other->AddKActor(a);
                // Each removal takes out one entry, so four of them undo the four additions and
                // each has to find something to remove.
                for (int i = 0; i < 4; ++i) EXPECT_EQ(other->RemoveKActor(a), 0);
                break;
            case kUnRegUnlisted:
                EXPECT_ANY_THROW(level->UnRegKActor(a));
                ResetExceptionHistory();
                break;
            case kReorganise: level->ReOrganizeRemainKActor(); break;
            }
        }
        std::vector<KActor*> expected;
        for (int i : c.kept) expected.push_back(actors[size_t(i)]);
        const KVector<KActor*> list = level->GetActorList();
        // Compares the order too, not just which actors are left: the survivors have to stay in
        // spawn order.
        EXPECT_EQ(std::vector<KActor*>(list.begin(), list.end()), expected);
        // Both lambdas look an index up in the lists of the case; an index found in neither
        // belongs to a dropped actor.
        auto isKept = [&](size_t i) { return std::find(c.kept.begin(), c.kept.end(), int(i)) != c.kept.end(); };
        auto isLoose = [&](size_t i) { return std::find(c.loose.begin(), c.loose.end(), int(i)) != c.loose.end(); };
        // Filed: the kept ones, and the removed ones (a removal leaves the tree alone).
        int32_t filed = int32_t(expected.size());
        for (int i : c.loose) filed += actors[size_t(i)]->m_bInOctree;
        // Holds only if each removed actor is still filed. In "removed, then unregistered" one
        // actor is kept and two are loose, so both sides are 3; the failed UnRegKActor must not
        // have taken them out of the tree.
        EXPECT_EQ(int32_t(c.loose.size()) + int32_t(expected.size()), filed);
        ASSERT_NE(level->m_Octree.m_pRoot, nullptr);
        // The root counts the actors filed anywhere in the tree, so one left behind by a
        // destruction would show here.
        EXPECT_EQ(level->m_Octree.m_pRoot->m_nCount, filed);
        std::vector<KActor*> freed;
        for (size_t i = 0; i < actors.size(); ++i) {
            SCOPED_TRACE(i);
            KActor* a = actors[i];
            // Looked up before the sweep, while even the dropped actors can still be read for
            // their names.
            const KActor* named = level->FindKActorByName(a->m_ActorName);
            if (isKept(i)) {
                EXPECT_FALSE(a->IsDestroyed());
                EXPECT_EQ(a->m_pLevel, level);
                EXPECT_EQ(a->m_bInOctree, 1);
                EXPECT_EQ(named, a);
            } else if (isLoose(i)) {
                // A removal is not a destruction: the actor lives on, but the level no longer
                // finds it by name.
                EXPECT_FALSE(a->IsDestroyed());
                EXPECT_EQ(named, nullptr);
            } else {
                // Checked while the memory is still there; the sweep that frees these actors comes
                // after the loop.
                EXPECT_TRUE(a->IsDestroyed());
                EXPECT_EQ(a->m_pLevel, nullptr);
                EXPECT_EQ(a->m_bInOctree, 0);
                EXPECT_EQ(named, nullptr);
                freed.push_back(a);
            }
        }
        // The dropped ones are pinned no longer: the next sweep frees them.
        KObject::RoutineWork(11.0);
        // These pointers may only be compared from here on. IsObjectFiled is asked about the
        // address, and the actor behind it must not be read.
        for (KActor* a : freed) EXPECT_EQ(KObject::IsObjectFiled(a), 0);
        for (size_t i = 0; i < actors.size(); ++i)
            if (isKept(i) || isLoose(i)) EXPECT_EQ(KObject::IsObjectFiled(actors[i]), 1);
        for (size_t i = 0; i < actors.size(); ++i)
            if (isLoose(i)) {
                // A removed actor is still filed in this level's octree, so it is taken out by
                // hand and unlinked before it and the level are destroyed.
                if (actors[i]->m_bInOctree) level->m_Octree.DelKActor(actors[i]);
                actors[i]->m_pLevel = nullptr;
                actors[i]->Destroy();
            }
        level->Destroy();
        other->Destroy();
        // Sweeps what this case destroyed before the next one starts.
        KObject::RoutineWork(11.0);
    }
}

// The frame tick needs a viewport. With one it passes over destroyed actors and reaches those
// added to the list during the pass.
TEST_F(LevelTest, TickRunsOnlyWithACameraAndReachesActorsSpawnedMeanwhile) {
    KLevelTestActor* spawner = Spawn();
    KLevelTestActor* other = Spawn();
    KLevelTestActor* dead = Spawn();
    m_pLevel->DestroyKActor(dead);
    spawner->m_bSpawnOnTick = 1;
    // The spawner's flag is still set after this call, so the spawn happens in the first real
    // frame below.
    EXPECT_EQ(m_pLevel->Tick(0.1), 0);  // no camera: nothing at all
    EXPECT_EQ(spawner->m_nTicks, 0);

    KViewport viewport;
    ASSERT_EQ(m_pLevel->AddKViewport(&viewport), 0);
    EXPECT_EQ(m_pLevel->AddKViewport(nullptr), -1);
    m_pLevel->Tick(0.1);
    EXPECT_EQ(spawner->m_nTicks, 1);
    EXPECT_EQ(other->m_nTicks, 1);
    EXPECT_EQ(dead->m_nTicks, 0);
    ASSERT_NE(spawner->m_pSpawned, nullptr);
    // It was spawned without being registered in the octree. Being listed is enough to be ticked.
    EXPECT_EQ(static_cast<KLevelTestActor*>(spawner->m_pSpawned)->m_nTicks, 1);  // in the same pass
    // The spawner, the other actor and the spawned one; the destroyed actor is still listed but
    // not counted.
    EXPECT_EQ(KLevel::s_nTickedActorCount, 3);
    // The debug overlay's total: the live actors listed, the one spawned
    // meanwhile among them, the destroyed one not.
    EXPECT_EQ(g_EngineStats.m_nTotalActorCount, 3);
    // The viewport is a local of the test and goes before the fixture does, so the level must not
    // keep pointers to it. The other tests that add one end in the same way.
    m_pLevel->m_vecpViewport.Resize(0);
    m_pLevel->m_pViewport = nullptr;
}

// A timer trigger's Tick is work of its own: the level goes on ticking it
// after its first frame, so its count-down runs out and switches its target.
TEST_F(LevelTest, ATimerTriggerIsTickedOnEveryFrameUntilItFires) {
    KViewport viewport;
    ASSERT_EQ(m_pLevel->AddKViewport(&viewport), 0);
    KLevelTestActor* lamp = Spawn();
    auto* timer = static_cast<KTimerTriggerActor*>(
        m_pLevel->SpawnKActor(KRUNTIME_CLASS(KTimerTriggerActor), KVector3{}, KRotation{}, 1, 1, 0));
    ASSERT_TRUE(lamp && timer);
    // The trigger data are built by hand with the target already set, so BuildTriggerRelative is
    // not needed here.
    auto* data = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
    data->m_strActorName = lamp->m_ActorName;
    data->m_pTargetActor = lamp;
    timer->m_vecpTriggerActorData.PushBack(data);
    // Three frames of 2 seconds: after two of them 4 of the 5 seconds are gone and nothing
    // happens, and the third passes the limit.
    timer->m_duCountDownTime = 5.0;
    timer->Enable(1);
    m_pLevel->Tick(2.0);
    m_pLevel->Tick(2.0);
    // A class with frame work of its own must not be marked as having none, or the count-down
    // would stop after the first frame.
    EXPECT_EQ(timer->m_bNoOwnTick, 0);
    EXPECT_TRUE(lamp->m_vecnSwitches.empty());
    m_pLevel->Tick(2.0);  // 6 s in
    // One entry with the value 1: the target was switched on, and just once.
    EXPECT_EQ(lamp->m_vecnSwitches, (std::vector<int>{1}));
    m_pLevel->m_vecpViewport.Resize(0);
    m_pLevel->m_pViewport = nullptr;
}

// The level keeps track of which list slots have frame work. Each change of the list (destruction,
// reorganise, removal, spawn, spawn within a tick) has to be followed without missing an actor or
// ticking one twice.
TEST_F(LevelTest, TickCallsOnlyActorsWithWorkOfTheirOwnAndFollowsEveryListChange) {
    KViewport viewport;
    ASSERT_EQ(m_pLevel->AddKViewport(&viewport), 0);
    // Plain KActor objects, interleaved with the counting ones so that the slots to tick are not
    // adjacent.
    auto plain = [&] { return m_pLevel->SpawnKActor(KRUNTIME_CLASS(KActor), KVector3{}, KRotation{}, 1, 1, 0); };
    KActor* first = plain();
    KLevelTestActor* a = Spawn();
    KActor* second = plain();
    KLevelTestActor* b = Spawn();
    ASSERT_TRUE(first && a && second && b);
    // Actors start on a cache line, with what the frame reads of them in it.
    for (KActor* actor : {first, static_cast<KActor*>(a), second}) {
        // The object's address has to be a multiple of the alignment, for the derived class as
        // well as for KActor.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(actor) % KActor::kObjectAlignment, 0u);
        // Measures from the start of the object to the end of m_fCameraDistance. A member added in
        // front of it can push it past the first kObjectAlignment bytes and fail here.
        EXPECT_LE(reinterpret_cast<const char*>(&actor->m_fCameraDistance + 1) - reinterpret_cast<const char*>(actor),
                  ptrdiff_t(KActor::kObjectAlignment));
    }
    m_pLevel->Tick(0.1);
    EXPECT_EQ(first->m_bNoOwnTick, 1);  // its class has no work of a frame
    EXPECT_EQ(a->m_bNoOwnTick, 0);
    // Only a and b count; the two plain actors are left out even in the frame that finds they have
    // no work.
    EXPECT_EQ(KLevel::s_nTickedActorCount, 2);
    m_pLevel->Tick(0.1);
    EXPECT_EQ(a->m_nTicks, 2);
    EXPECT_EQ(b->m_nTicks, 2);
    EXPECT_EQ(KLevel::s_nTickedActorCount, 2);

    m_pLevel->DestroyKActor(a);  // listed, not ticked
    m_pLevel->Tick(0.1);
    EXPECT_EQ(a->m_nTicks, 2);
    EXPECT_EQ(b->m_nTicks, 3);
    EXPECT_EQ(KLevel::s_nTickedActorCount, 1);

    // Entries move down: b's slot changes, it is still found.
    m_pLevel->ReOrganizeRemainKActor();
    // The list was first, a, second, b. The reorganise drops a and this removes first, so b moves
    // from slot 3 to 2 and then to 1.
    ASSERT_EQ(m_pLevel->RemoveKActor(first), 0);
    KLevelTestActor* c = Spawn();
    m_pLevel->Tick(0.1);
    // Exactly one more tick for b: neither lost with its old slot nor ticked twice.
    EXPECT_EQ(b->m_nTicks, 4);
    EXPECT_EQ(c->m_nTicks, 1);

    // An actor spawned by a tick is ticked in the same pass, and the ones
    // after the spawner too.
    b->m_bSpawnOnTick = 1;
    m_pLevel->Tick(0.1);
    ASSERT_NE(b->m_pSpawned, nullptr);
    EXPECT_EQ(b->m_nTicks, 5);
    EXPECT_EQ(c->m_nTicks, 2);
    EXPECT_EQ(static_cast<KLevelTestActor*>(b->m_pSpawned)->m_nTicks, 1);
    // These are b, c and the actor b has just spawned; the plain actor still listed is not
    // counted.
    EXPECT_EQ(KLevel::s_nTickedActorCount, 3);
    m_pLevel->Tick(0.1);
    EXPECT_EQ(static_cast<KLevelTestActor*>(b->m_pSpawned)->m_nTicks, 2);
    EXPECT_EQ(c->m_nTicks, 3);
    m_pLevel->m_vecpViewport.Resize(0);
    m_pLevel->m_pViewport = nullptr;
}

// The flag m_bTickEnable can change at any time without a change of the list, so it has to be read
// in each frame. m_bNoOwnTick is a different thing: it follows from the class.
TEST_F(LevelTest, AnActorWithItsTickFlagClearIsPassedByUntilItIsSetAgain) {
    KViewport viewport;
    ASSERT_EQ(m_pLevel->AddKViewport(&viewport), 0);
    KLevelTestActor* held = Spawn();
    KLevelTestActor* other = Spawn();
    ASSERT_TRUE(held && other);
    EXPECT_EQ(held->m_bTickEnable, 1);  // on from construction
    // Cleared before the first frame, so the level has not yet seen this actor tick when it is
    // passed by.
    held->m_bTickEnable = 0;
    m_pLevel->Tick(0.1);
    EXPECT_EQ(held->m_nTicks, 0);
    EXPECT_EQ(other->m_nTicks, 1);
    EXPECT_EQ(KLevel::s_nTickedActorCount, 1);
    m_pLevel->Tick(0.1);  // the frames that tick the kept slots only pass it by too
    EXPECT_EQ(held->m_nTicks, 0);
    EXPECT_EQ(other->m_nTicks, 2);
    held->m_bTickEnable = 1;  // no change of the list: it is ticked again at once
    m_pLevel->Tick(0.1);
    EXPECT_EQ(held->m_nTicks, 1);
    EXPECT_EQ(other->m_nTicks, 3);
    EXPECT_EQ(KLevel::s_nTickedActorCount, 2);
    m_pLevel->m_vecpViewport.Resize(0);
    m_pLevel->m_pViewport = nullptr;
}

// Without a terrain GetMapSize returns 0 and writes neither output, so its caller has to look at
// the result, while GetMapHalfSize gives zeros.
TEST_F(LevelTest, TheMapSizeAndItsHalfComeFromTheTerrain) {
    int32_t width = -1, height = -1;
    EXPECT_EQ(m_pLevel->GetMapSize(width, height), 0);  // no terrain: untouched
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    const KVector3 none = m_pLevel->GetMapHalfSize();
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    // A bare terrain with just its two sizes set; both functions read nothing more for this.
    m_pLevel->m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
    m_pLevel->m_pTerrain->m_nTerrainWidth = 512;
    m_pLevel->m_pTerrain->m_nTerrainHeight = 256;
    EXPECT_EQ(m_pLevel->GetMapSize(width, height), 1);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 256);
    // Half of 512 by 256 is 256 by 128, with z left at 0.
    const KVector3 half = m_pLevel->GetMapHalfSize();
    EXPECT_EQ(half.x, 256.0f);
    EXPECT_EQ(half.y, 128.0f);
    EXPECT_EQ(half.z, 0.0f);
}

TEST_F(LevelTest, RayTestsChooseByModeAndKeepTheNearestHit) {
    // Ray along +x from the origin; each case lists actors as (t, flags).
    enum : int { STAND = 1, CAMERA = 2, QUERY = 4, PROJECT = 8, NOHIT = 16, MESH = 32, FADE = 64 };
    // The distance the actor will report and the flags that decide which modes consider it.
    struct Spec {
        float t;
        int flags;
    };
    // The result distance is 42 where nothing is hit, the value the test puts in beforehand: a
    // miss must not write it. The hit index counts within the actors of the case.
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<Spec> actors;
        float max;
        int result;
        int hitIndex;  // -1: none
        float distance;
    } cases[] = {
        {"mode 0 nearest", 0, {{5, 0}, {3, 0}, {4, 0}}, 100, 1, 1, 3},
        {"tie keeps the first", 0, {{3, 0}, {3, 0}}, 100, 1, 0, 3},
        {"t = 0 counts", 0, {{0, 0}}, 100, 1, 0, 0},
        {"at the maximum does not count", 0, {{100, 0}}, 100, 0, -1, 42},
        {"negative does not count", 0, {{-1, 0}}, 100, 0, -1, 42},
        {"mode 1 standable only", 1, {{2, 0}, {4, STAND}, {3, STAND | NOHIT}}, 100, 1, 1, 4},
        {"mode 2 camera and stand", 2, {{2, 0}, {5, CAMERA}, {4, STAND}}, 100, 1, 2, 4},
        {"mode 3 class query", 3, {{2, 0}, {6, QUERY}}, 100, 1, 1, 6},
        {"mode 4 projectable", 4, {{2, STAND}, {7, PROJECT}}, 100, 1, 1, 7},
        {"other modes test nothing", 5, {{2, STAND}}, 100, 0, -1, 42},
        {"unintersectable actors skip 1 and 3", 1, {{2, STAND | NOHIT | QUERY}}, 100, 0, -1, 42},
    };
    for (const Case& c : cases) {
        std::vector<KActor*> spawned;
        for (const Spec& s : c.actors) {
            KLevelTestActor* a = Spawn();
            // In "mode 2 camera and stand" the actor at 2 has neither flag and drops out, leaving
            // 5 with the camera flag and 4 with the stand flag. The nearer one wins, index 2 at
            // distance 4.
            a->m_fT = s.t;
            a->SetCanbeStand((s.flags & STAND) ? 1 : 0);
            a->m_bCollisionWithCamera = (s.flags & CAMERA) ? 1 : 0;
            a->m_nQuery = (s.flags & QUERY) ? 1 : 0;
            a->m_bCanbeProject = (s.flags & PROJECT) ? 1 : 0;
            // This clears the actor's own flag but leaves its query answer, so a case can show
            // that modes 1 and 3 need the flag whatever else is set.
            if (s.flags & NOHIT) a->m_bIntersectable = 0;
            spawned.push_back(a);
        }
        // A non-null start value that is never followed. A miss has to overwrite it with null,
        // which an initial null could not show.
        KActor* hit = reinterpret_cast<KActor*>(1);
        float distance = 42.0f;
        KVector3 point, normal;
        EXPECT_EQ(m_pLevel->CheckLevelIntersection(&hit, KVector3{}, KVector3{1, 0, 0}, distance, point, c.max, c.mode,
                                                   normal),
                  c.result)
            << c.name;
        EXPECT_EQ(hit, c.hitIndex < 0 ? nullptr : spawned[size_t(c.hitIndex)]) << c.name;
        EXPECT_EQ(distance, c.distance) << c.name;
        if (c.result) {
            // The ray runs along +x from the origin with length 1, so the x of the hit point
            // equals the distance.
            EXPECT_EQ(point.x, c.distance) << c.name;
        }
        // Clears the level, so that the actors of this case do not answer the rays of the next.
        m_pLevel->DestroyAllKActor();
    }
}

// In mode 2 a mesh with m_bEnableCollisionAlpha set starts to fade when the ray meets it, whether
// or not it counts as a hit and however far away it is.
TEST_F(LevelTest, TheCameraRayFadesMeshOccludersEvenBeyondTheMaximum) {
    // Makes a mesh at the origin with a scripted distance. The flag decides whether it may fade.
    auto mesh = [&](float t, uint8_t fade) {
        auto* m = static_cast<KLevelTestMesh*>(
            m_pLevel->SpawnKActor(KRUNTIME_CLASS(KLevelTestMesh), KVector3{}, KRotation{}, 1, 1, 0));
        m->SetupCollectionData(2.0f, 2.0f);
        m_pLevel->MoveKActorPos(m, KVector3{});
        m->m_fT = t;
        m->m_bEnableCollisionAlpha = fade;
        return m;
    };
    KLevelTestMesh* near = mesh(2.0f, 1);
    KLevelTestMesh* beyond = mesh(500.0f, 1);
    KLevelTestMesh* plain = mesh(3.0f, 0);
    const int32_t stampBefore = g_nOcclusionStamp;
    KActor* hit = nullptr;
    float distance = 42.0f;
    KVector3 point, normal;
    // None of the three counts as a hit in this mode, although two lie well inside the maximum of
    // 100. The fading is a side effect of the call and does not show in its result.
    EXPECT_EQ(m_pLevel->CheckLevelIntersection(&hit, KVector3{}, KVector3{1, 0, 0}, distance, point, 100.0f, 2, normal),
              0);
    EXPECT_EQ(distance, 42.0f);
    // The stamp goes up once per camera ray, not once per mesh. The meshes met by this ray carry
    // the new value.
    EXPECT_EQ(g_nOcclusionStamp, stampBefore + 1);
    for (KLevelTestMesh* m : {near, beyond}) {
        EXPECT_EQ(m->m_bCollisionAlphaActive, 1u);
        EXPECT_EQ(m->m_nCollisionAlphaStamp, g_nOcclusionStamp);
        EXPECT_EQ(m->m_byFadeTarget, 60);
        EXPECT_EQ(m->m_bFadingDown, 1u);
        // From 255 down to 60 in 0.25 is a rate of 195 / 0.25 = 780.
        EXPECT_FLOAT_EQ(m->m_fFadeRate, (255.0f - 60.0f) / 0.25f);
    }
    // Met at 3, nearer than the mesh at 500, yet untouched, because its own flag is off.
    EXPECT_EQ(plain->m_bCollisionAlphaActive, 0u);
    EXPECT_EQ(plain->m_bFadingDown, 0u);
    // Mode 0 fades nothing and hits the mesh.
    EXPECT_EQ(m_pLevel->CheckLevelIntersection(&hit, KVector3{}, KVector3{1, 0, 0}, distance, point, 100.0f, 0, normal),
              1);
    // The meshes lie at 2, 500 and 3; mode 0 has no condition on the actor, so the one at 2 wins.
    EXPECT_EQ(hit, near);
}

TEST_F(LevelTest, TheTerrainClearsTheHitActorWhenNearer) {
    // The book has to hold "Grass" before NewTerrain, which is given that name for the ground.
    CTerrainMaterialRiri* book = m_Singletons.Fresh<CTerrainMaterialRiri>();
    ASSERT_EQ(book->AddTexture(LevelTestMaps::SingleCodeBook(u"TERRAIN.GRASS", u"Grass")), 0);
    ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"FLAT"), 16, 1024, 1024, KBasicString(u"Grass")), 0);
    ASSERT_NE(m_pLevel->m_pTerrain, nullptr);
    ASSERT_EQ(m_pLevel->m_pLightManager->m_vecpLight.Count(), 1);  // the sun
    EXPECT_NE(m_pLevel->m_pSkyBox, nullptr);
    EXPECT_NE(m_pLevel->m_pLensFlare, nullptr);
    EXPECT_NE(m_pLevel->m_pWeatherController, nullptr);
    KLevelTestActor* a = Spawn();
    a->m_fT = 20.0f;  // farther than the ground 10 below
    KActor* hit = nullptr;
    float distance = 0.0f;
    KVector3 point, normal;
    // The ray starts at height 10 and points straight down. The ground is met at 10, before the
    // actor's 20, and the call returns 1.
    ASSERT_EQ(m_pLevel->CheckLevelIntersection(&hit, KVector3{0, 0, 10}, KVector3{0, 0, -1}, distance, point, 100.0f,
                                               0, normal),
              1);
    // A hit on the terrain has a null actor. Whether something was hit is told by the return
    // value, not by this pointer.
    EXPECT_EQ(hit, nullptr);
    EXPECT_FLOAT_EQ(distance, 10.0f);
    EXPECT_FLOAT_EQ(point.z, 0.0f);
    a->m_fT = 4.0f;  // nearer than the ground
    ASSERT_EQ(m_pLevel->CheckLevelIntersection(&hit, KVector3{0, 0, 10}, KVector3{0, 0, -1}, distance, point, 100.0f,
                                               0, normal),
              1);
    // With the actor at 4 and the ground at 10 the actor is reported again.
    EXPECT_EQ(hit, a);
    EXPECT_FLOAT_EQ(distance, 4.0f);
    // Height test: the ground below.
    EXPECT_EQ(m_pLevel->CheckLevelIntersectionHeight(KVector3{100, 100, 30}, distance, point, 1000.0f, normal), 1);
    EXPECT_FLOAT_EQ(point.z, 0.0f);
}

// The sun holds the first place and counts towards the hundred, so 99 other lights fit.
TEST_F(LevelTest, TheLightListHoldsTheSunAndAtMostOneHundredLights) {
    m_pLevel->m_pLightManager->Reset();
    KLight* sun = m_pLevel->m_pLightManager->m_vecpLight[0];
    EXPECT_EQ(sun, m_pLevel->m_pLightManager->m_pSunLight);
    std::vector<KLight*> lights;
    for (int i = 0; i < 100; ++i) {
        // Spawned unregistered and registered below, once the box is set, so the light is filed
        // with its proper size.
        auto* l = static_cast<KLight*>(
            m_pLevel->SpawnKActor(KRUNTIME_CLASS(KLight), KVector3{}, KRotation{}, 0, 1, 0));
        l->SetupCollectionData(1.0f, 1.0f);
        m_pLevel->RegKActor(l, 1);
        lights.push_back(l);
    }
    KVector<KLight*>& list = m_pLevel->m_pLightManager->m_vecpLight;
    EXPECT_EQ(list.Count(), 100);
    // Slot 0 is the sun, so lights[98] sits in slot 99 and lights[99] finds no room.
    EXPECT_EQ(list[99], lights[98]);
    EXPECT_EQ(lights[99]->m_bInOctree, 1);  // the 101st is in the octree, not in the list
    // Unregistering removes a listed light; the sun stays first.
    m_pLevel->DestroyKActor(lights[0]);
    // The light leaves this list at once, without a reorganise. The count falls to 99: the light
    // refused earlier does not move up into the free place.
    EXPECT_EQ(list.Count(), 99);
    EXPECT_EQ(list[0], sun);
}

// The heights form a grid around the origin, stored row after row. Both the column and the row
// have to be tested, not merely the resulting index.
TEST_F(LevelTest, CollisionHeightsAreBoundedByColumnAndRow) {
    m_pLevel->m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
    m_pLevel->m_pTerrain->m_nTerrainWidth = 16;  // 4 x 4 cells
    m_pLevel->m_pTerrain->m_nTerrainHeight = 16;
    // Sixteen values from 100 to 115, so a height gives away which cell was read.
    for (int i = 0; i < 16; ++i) m_pLevel->m_vecnCollisionHeight.PushBack(100 + i);
    // The column is (x + 8) / 4 and the row (y + 8) / 4. For (-8, -4) that is column 0, row 1,
    // index 4, height 104. For x = 8 the column would be 4, and without its own bound index 4
    // would also read 104. For x = -8.5 the quotient -0.125 truncates to 0, so the sign has to be
    // tested before the conversion. The value 1e30 does not fit an integer at all.
    struct Case {
        float x, y;
        int result;
        float z;
    } cases[] = {
        {-8, -8, 1, 100}, {-4, -8, 1, 101}, {7.9f, -8, 1, 103}, {-8, -4, 1, 104}, {7.9f, 7.9f, 1, 115},
        {8, -8, 0, -1},  // the right edge is outside, not the next row
        {-8.5f, 0, 0, -1}, {0, 8, 0, -1}, {0, -9, 0, -1}, {1e30f, 0, 0, -1}, {0, -1e30f, 0, -1},
    };
    for (const Case& c : cases) {
        // Starts at -1, which has to survive where the point lies outside.
        KVector3 p{c.x, c.y, -1.0f};
        EXPECT_EQ(m_pLevel->GetCollisionMapZValue(p), c.result) << c.x << ", " << c.y;
        EXPECT_EQ(p.z, c.z) << c.x << ", " << c.y;
    }
}

// Turning the light on reaches meshes only if the light style is not 0; other actors are lit
// either way. Turning it off works on both.
TEST_F(LevelTest, TheLightingSwitchFollowsTheLightStyleForMeshes) {
    KLevelTestActor* pawn = Spawn();
    // Spawned without registration, and still switched: the level goes through its list, not the
    // octree.
    auto* mesh = static_cast<KLevelTestMesh*>(
        m_pLevel->SpawnKActor(KRUNTIME_CLASS(KLevelTestMesh), KVector3{}, KRotation{}, 0, 1, 0));
    m_pLevel->m_nLightStyle = 0;
    m_pLevel->SetLevelActorLightEnable(1);
    EXPECT_EQ(mesh->m_bLighting, 0);
    EXPECT_EQ(pawn->m_bLighting, 1);
    m_pLevel->m_nLightStyle = 1;
    m_pLevel->SetLevelActorLightEnable(1);
    EXPECT_EQ(mesh->m_bLighting, 1);
    // Switching the light on also marks the mesh's lighting as out of date.
    EXPECT_EQ(mesh->m_bLightDirty, 1);
    m_pLevel->SetLevelActorLightEnable(0);
    EXPECT_EQ(mesh->m_bLighting, 0);
    EXPECT_EQ(pawn->m_bLighting, 0);
}

}  // namespace

namespace {

// Names are looked up among the actors in m_vecpTriggerActor. A name that is unknown or empty
// leaves the target as it was.
TEST_F(LevelTest, TriggerDataFindTheirTargetsByName) {
    KLevelTestActor* trigger = Spawn();
    KLevelTestActor* door = Spawn();
    KLevelTestActor* lamp = Spawn();
    m_pLevel->m_vecpTriggerActor.PushBack(door);
    m_pLevel->m_vecpTriggerActor.PushBack(lamp);
    // In spawn order the trigger is actor 0, the door 1 and the lamp 2, so the first name means
    // the lamp and the last the door. The order differs from the list's, so a match by position
    // would fail.
    const char16_t* names[] = {u"KLevelTestActor2", u"NOBODY", u"", u"KLevelTestActor1"};
    // Any non-null actor other than the door and the lamp will do here, to tell an untouched
    // target from a cleared or a matched one.
    KActor* keep = reinterpret_cast<KActor*>(trigger);
    for (const char16_t* n : names) {
        auto* d = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
        d->m_strActorName = n;
        d->m_pTargetActor = keep;  // unmatched entries keep what they had
        trigger->m_vecpTriggerActorData.PushBack(d);
    }
    m_pLevel->BuildTriggerRelative();
    EXPECT_EQ(trigger->m_vecpTriggerActorData[0]->m_pTargetActor, lamp);
    EXPECT_EQ(trigger->m_vecpTriggerActorData[1]->m_pTargetActor, keep);
    EXPECT_EQ(trigger->m_vecpTriggerActorData[2]->m_pTargetActor, keep);
    EXPECT_EQ(trigger->m_vecpTriggerActorData[3]->m_pTargetActor, door);
    // The actor owns its trigger data.
    KTriggerActorData* first = trigger->m_vecpTriggerActorData[0];
    m_pLevel->DestroyKActor(trigger);
    // Destroyed together with its owner but not yet swept, so it can still be asked.
    EXPECT_TRUE(first->IsDestroyed());
}

}  // namespace

namespace {

// Writes the four settings to a record and reads them into a second level. Each value differs from
// the default checked elsewhere or from its neighbours, so a field that is skipped or swapped
// shows up.
TEST_F(LevelTest, TheLevelRecordKeepsTheLightSettings) {
    m_pLevel->m_nLightStyle = 2;
    m_pLevel->m_bUseSpecularLight = 0;
    m_pLevel->m_fSpecularPower = 7.5f;
    m_pLevel->m_nLightOperation = 9;
    const GameTreeWriter::Bytes bytes =
        CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(m_pLevel->SaveLevelData(a), 0); });
    // The size is part of the format: a field added to or dropped from the record changes it and
    // makes stored records unreadable as they are.
    EXPECT_EQ(bytes.size(), 13u);
    KLevel* other = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    {
        CKArchive in;
        LoadRecordBlock(in, bytes, u"TEST.LEVEL");
        ASSERT_EQ(other->LoadLevelData(&in), 0);
    }
    EXPECT_EQ(other->m_nLightStyle, 2);
    EXPECT_EQ(other->m_bUseSpecularLight, 0);
    EXPECT_EQ(other->m_fSpecularPower, 7.5f);
    EXPECT_EQ(other->m_nLightOperation, 9);
    // A short record changes nothing.
    KLogCapture log;
    KLevel* fresh = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    CKArchive in;
    // Six of the thirteen bytes, so the record ends before all four settings are in.
    LoadRecordBlock(in, GameTreeWriter::Bytes(bytes.begin(), bytes.begin() + 6), u"TEST.LEVEL");
    EXPECT_EQ(fresh->LoadLevelData(&in), -1);
    // Still the value a new level starts with: the failed load reports -1 and a log line and does
    // not write this setting.
    EXPECT_EQ(fresh->m_fSpecularPower, 20.0f);
    EXPECT_TRUE(log.Contains(u"short level record"));
}

}  // namespace

namespace {

// Not on the fixture: reflection needs the object system but no level, so the test brings up a
// scope of its own.
TEST(LevelProperties, TheFourLightSettingsAreReflectedWithTheirChoices) {
    KObjectSystemScope objects(true);
    ASSERT_EQ(objects.InitResult(), 0);
    // The settings are declared on KLevelBase. Asking KLevel for its own variables would be asking
    // a different class.
    SClassStruct* level = KRUNTIME_CLASS(KLevelBase)->m_pClassData;
    ASSERT_NE(level, nullptr);
    // The choices are the number of entries a selection offers, 0 for the other types. The last
    // field says whether a change calls back.
    struct Case {
        const char16_t* name;
        int32_t type;
        int32_t choices;
        bool callBack;
    } cases[] = {
        {u"m_nLightStyle", CLASSVAR_SELECTION, 3, true},
        {u"m_bUseSpecularLight", CLASSVAR_BYTEBOOL, 0, false},
        {u"m_fSpecularPower", CLASSVAR_FLOAT, 0, true},
        {u"m_nLightOperation", CLASSVAR_SELECTION, 4, true},
    };
    // Asserted before the loop, which reads four entries by index and compares them in order of
    // declaration.
    ASSERT_EQ(level->m_vecOwnVars.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const SClassVarInfo* v = level->m_vecOwnVars[i];
        EXPECT_EQ(v->m_strVarName, KBasicString(cases[i].name));
        EXPECT_EQ(v->m_nType, cases[i].type);
        EXPECT_EQ(v->m_vecEnum.Count(), cases[i].choices);
        EXPECT_EQ(v->m_pfnCallBack != nullptr, cases[i].callBack);
        EXPECT_EQ(v->m_strGroup, KBasicString(u"地表場景參數"));
    }
    // A choice carries a value of its own that need not equal its place: the fourth one stands for
    // 9.
    EXPECT_EQ(level->m_vecOwnVars[3]->m_vecEnum[3].m_nValue, 9);
}

}  // namespace

namespace {

// A box-tested actor whose ray answer also depends on the actor (its own
// query answer and a per-actor offset of the reported distance, so that
// ties and near ties occur).
class KLevelRayBoxActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KLevelRayBoxActor)
public:
    void class_PropertiesSetup() override {}
    int IsIntersectable() override { return m_nQuery; }
    // Takes the real box test and then coarsens its distance, so that different boxes often report
    // the same value and the tie rule is put to work.
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, int32_t mode, KVector3& outNormal) override {
        if (!KActor::CheckIntersect(origin, direction, outDistance, outPoint, maxDistance, mode, outNormal)) return 0;
        // Rounds down to a multiple of 8 and adds the offset. With an offset of 2, a distance of
        // 37.5 becomes 32 + 2 = 34, while 33 becomes 34 as well. The reported distance can
        // therefore be larger than the measured one, even past the maximum.
        outDistance = float(int32_t(outDistance / 8.0f)) * 8.0f + m_fOffset;
        // The normal carries the offset, so that picking the wrong one of two tied actors can show
        // in the normal too.
        outNormal = KVector3{m_fOffset, 0.0f, 1.0f};
        return 1;
    }
    int m_nQuery = 0;
    float m_fOffset = 0.0f;
};
IMPLEMENT_KRUNTIME_CLASS(KLevelRayBoxActor, KActor, 0)

// The ray test over the whole current list, as the level did before it
// walked the octree (no terrain in these levels).
int LevelRayFullScan(KLevelBase* level, KActor** outActor, const KVector3& origin, const KVector3& direction,
                     float& outDistance, KVector3& outPoint, float maxDistance, int32_t mode, KVector3& outNormal) {
    // Shrinks with each hit and is passed on as the maximum, so later actors are tested against
    // the best distance so far.
    float best = maxDistance;
    KActor* hitActor = nullptr;
    KVector3 bestPoint, bestNormal;
    bool hit = false;
    const KVector<KActor*> list = level->GetActorList();
    // A mode outside 0 to 4 skips the whole loop, which comes out as a miss.
    for (int32_t i = 0; mode >= 0 && mode <= 4 && i < list.Count(); ++i) {
        KActor* a = list[i];
        // An unfiled actor has to be left out here, since a walk over the octree cannot meet it.
        if (!a || a->IsDestroyed() || !a->m_bInOctree) continue;
        if (mode == 1 && !(a->m_bIntersectable && a->m_bCanbeStand)) continue;
        if (mode == 3 && !(a->m_bIntersectable && a->IsIntersectable())) continue;
        if (mode == 4 && !a->m_bCanbeProject) continue;
        float t = 0.0f;
        KVector3 point, normal;
        if (!a->CheckIntersect(origin, direction, t, point, best, mode, normal)) continue;
        // Checked after the box test, while the conditions of the other modes come before it: the
        // camera mode tests an actor even if it cannot be the hit.
        if (mode == 2 && !(a->m_bCanbeStand || a->m_bCollisionWithCamera)) continue;
        // Strictly smaller: of two equal distances the actor listed first wins, and a hit at the
        // maximum itself does not count. The octree walk meets the actors in another order and
        // still has to give the same winner.
        if (t >= 0.0f && t < best) {
            best = t;
            hitActor = a;
            bestPoint = point;
            bestNormal = normal;
            hit = true;
        }
    }
    // Written on a miss too; the distance, the point and the normal are left alone then.
    if (outActor) *outActor = hitActor;
    if (!hit) return 0;
    outDistance = best;
    outPoint = bestPoint;
    outNormal = bestNormal;
    return 1;
}

// Compares CheckLevelIntersection with the plain scan above over a random world that keeps
// changing. The scan defines the right answer, so a deliberate change of the ray rules has to be
// made in both.
TEST_F(LevelTest, TheRayWalkOverTheOctreeAnswersAsTheWholeListDid) {
    uint32_t seed = 20261218u;
    auto next = [&seed] {
        // The arithmetic wraps at 32 bits by design of unsigned numbers. The fixed seed repeats
        // the world from run to run, and one draw more or less anywhere shifts all that follow.
        seed = seed * 1664525u + 1013904223u;
        // Drops the low eight bits, which in such a generator repeat with short periods and would
        // make the small remainders below follow a pattern.
        return seed >> 8;
    };
    // Spreads 100000 steps over the range: a draw of 50000 between -900 and 900 gives 0.
    auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * float(next() % 100000) / 100000.0f; };
    std::vector<KLevelRayBoxActor*> actors;
    // About one actor in eight is left unregistered. Size, turn and scale come before the move, so
    // a registered actor is filed with its final box.
    auto spawn = [&] {
        auto* a = static_cast<KLevelRayBoxActor*>(m_pLevel->SpawnKActor(
            KRUNTIME_CLASS(KLevelRayBoxActor), KVector3{}, KRotation{}, uint8_t(next() % 8 != 0), 1, 0));
        a->SetupCollectionData(uniform(0.5f, 40.0f), uniform(0.5f, 30.0f));
        if (next() % 3 == 0) a->SetRotation(KRotation{0, 0, int32_t(next() % 65536)});
        if (next() % 5 == 0) a->SetScale(KVector3{uniform(0.5f, 3.0f), uniform(0.5f, 3.0f), 1.0f});
        m_pLevel->MoveKActorPos(a, KVector3{uniform(-900.0f, 900.0f), uniform(-900.0f, 900.0f), uniform(-20.0f, 20.0f)});
        a->SetCanbeStand(uint8_t(next() % 2));
        a->m_bCollisionWithCamera = uint8_t(next() % 2);
        a->m_bCanbeProject = uint8_t(next() % 2);
        a->m_bIntersectable = uint8_t(next() % 6 != 0);
        a->m_nQuery = int(next() % 2);
        // An offset of 0, 1 or 2 on distances in steps of 8 gives both exact ties and near ones.
        a->m_fOffset = float(next() % 3);
        actors.push_back(a);
    };
    for (int i = 0; i < 400; ++i) spawn();

    int compared = 0, hits = 0;
    for (int round = 0; round < 40; ++round) {
        // Change the world between the rounds: moves through the level and
        // around it, turns, new sizes, destructions, new actors.
        for (int i = 0; i < 30; ++i) {
            KLevelRayBoxActor* a = actors[next() % actors.size()];
            // Destroyed actors stay in the vector and can still be read, because no sweep runs in
            // this test.
            if (a->IsDestroyed()) continue;
            const KVector3 to{a->m_Pos.x + uniform(-150.0f, 150.0f), a->m_Pos.y + uniform(-150.0f, 150.0f), a->m_Pos.z};
            switch (next() % 5) {
            case 0: m_pLevel->MoveKActorPos(a, to); break;
            case 1: a->SetPosition(to); break;  // not refiled: its box leaves its cell
            case 2: a->SetRotation(KRotation{0, 0, int32_t(next() % 65536)}); break;
            case 3: a->SetupCollectionData(uniform(0.5f, 60.0f), uniform(0.5f, 30.0f)); break;
            default: m_pLevel->DestroyKActor(a); break;
            }
        }
        // One round in four, starting with the second. In the others the destroyed actors are
        // still listed while the rays run, and both tests have to pass over them.
        if (round % 4 == 1) m_pLevel->ReOrganizeRemainKActor();
        for (int i = 0; i < 10; ++i) spawn();
        for (int ray = 0; ray < 50; ++ray) {
            // Reaches past the 900 within which the boxes are spawned, so some rays begin outside
            // them.
            const KVector3 origin{uniform(-1100.0f, 1100.0f), uniform(-1100.0f, 1100.0f), uniform(-30.0f, 30.0f)};
            // The directions are not normalised, so the walk must not rely on a length of 1.
            KVector3 direction{uniform(-2.0f, 2.0f), uniform(-2.0f, 2.0f), uniform(-0.3f, 0.3f)};
            if (ray % 10 == 0) direction = KVector3{0.0f, 0.0f, -1.0f};  // straight down
            if (ray % 10 == 1) direction.y = 0.0f;                      // along a grid line
            const float maxDistance = ray % 3 == 0 ? 65535.0f : uniform(10.0f, 3000.0f);
            // Modes 0 to 5; the last one has to miss in both.
            const int32_t mode = int32_t(next() % 6);
            KActor* hitA = reinterpret_cast<KActor*>(1);
            KActor* hitB = reinterpret_cast<KActor*>(1);
            float distA = -7.0f, distB = -7.0f;
            KVector3 pointA, pointB, normalA, normalB;
            const int a = m_pLevel->CheckLevelIntersection(&hitA, origin, direction, distA, pointA, maxDistance, mode,
                                                           normalA);
            const int b = LevelRayFullScan(m_pLevel, &hitB, origin, direction, distB, pointB, maxDistance, mode, normalB);
            // The distances are compared exactly below, without a tolerance, since both sides get
            // them from the same CheckIntersect. On a miss both keep their start value of -7.
            ASSERT_EQ(a, b) << "round " << round << " ray " << ray;
            ASSERT_EQ(hitA, hitB) << "round " << round << " ray " << ray;
            ASSERT_EQ(distA, distB);
            ASSERT_TRUE(pointA == pointB && normalA == normalB);
            ++compared;
            hits += a;
        }
    }
    EXPECT_EQ(compared, 2000);
    // Without hits the comparison would pass while showing next to nothing.
    EXPECT_GT(hits, 200);  // the rays do meet boxes
}

}  // namespace
