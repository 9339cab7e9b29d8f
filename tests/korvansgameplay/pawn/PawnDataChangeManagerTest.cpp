// The pawn observers: registration, notices that unregister while they run.
#include <gtest/gtest.h>

#include <vector>

#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "actors/KActor.h"
#include "pawn/PawnDataChangeManager.h"
#include "ValueScope.h"

namespace {

struct SObserverNotice {
    KActor* observer;
    KActor* publisher;
    bool operator==(const SObserverNotice&) const = default;
};
std::vector<SObserverNotice> g_vecObserverNotices;

// The pawns' death notice: clears the target and unregisters both ways.
void ObserverUnregistersBothWays(KActor* observer, KActor* publisher) {
    g_vecObserverNotices.push_back({observer, publisher});
    CPawnDataChangeManager* m = CPawnDataChangeManager::Instance();
    m->UnRegister(0, publisher, observer);
    m->UnRegister(0, observer, publisher);
}

class PawnDataChangeManagerTest : public ::testing::Test {
protected:
    PawnDataChangeManagerTest() { g_vecObserverNotices.clear(); }
    KSingletonScope m_Singletons;
    // The registry only keys pawns by address: four distinct addresses.
    struct SPawnKeys {
        alignas(16) unsigned char key[4][16] = {};
        KActor* operator[](int i) { return reinterpret_cast<KActor*>(key[i]); }
    } m_aPawn;
    ValueScope<CSubject::FNotify> m_Notify{CPawnDataChangeManager::s_pfnRelevantNotifyDeath, &ObserverUnregistersBothWays};
};

TEST_F(PawnDataChangeManagerTest, ObserversUnregisteringDuringNotifyAreAllTold) {
    CPawnDataChangeManager* m = CPawnDataChangeManager::Instance();
    ASSERT_EQ(m->Init(), 0);
    KActor* dying = m_aPawn[0];
    for (int i = 1; i <= 3; ++i) {
        m->Register(0, dying, m_aPawn[i]);  // the pawns target the dying one...
        m->Register(0, m_aPawn[i], dying);  // ...and it fights them back
    }
    m->Register(0, dying, m_aPawn[1]);  // twice: one entry
    EXPECT_EQ(m->GetSubject(0)->Observers(dying).size(), 3u);
    EXPECT_EQ(m->Notify(0, dying), 0);
    EXPECT_EQ(g_vecObserverNotices, (std::vector<SObserverNotice>{{m_aPawn[1], dying}, {m_aPawn[2], dying}, {m_aPawn[3], dying}}));
    EXPECT_TRUE(m->GetSubject(0)->Observers(dying).empty());
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(m->GetSubject(0)->Observers(m_aPawn[i]).empty());
    EXPECT_EQ(m->DelPublisher(0, dying), 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(m->DelPublisher(0, m_aPawn[i]), 0);
    EXPECT_EQ(m->DelPublisher(0, dying), -1);  // never registered (any more)
    g_vecObserverNotices.clear();
    EXPECT_EQ(m->Notify(0, m_aPawn[2]), 0);  // nobody observes it
    EXPECT_TRUE(g_vecObserverNotices.empty());
}

TEST_F(PawnDataChangeManagerTest, UnknownRegistrationsAndOtherSubjectsAreRefusedWithoutHarm) {
    CPawnDataChangeManager* m = CPawnDataChangeManager::Instance();
    ASSERT_EQ(m->Init(), 0);
    KLogCapture log;
    EXPECT_EQ(m->UnRegister(0, m_aPawn[0], m_aPawn[1]), -1);  // no such publisher: logged, no fatal report
    EXPECT_TRUE(log.Contains(u"(inc\\PawnDataChangeManager:181) UnRegister Fatal error!!")) << log.Dump();
    m->Register(0, m_aPawn[0], m_aPawn[1]);
    EXPECT_EQ(m->UnRegister(0, m_aPawn[0], m_aPawn[2]), -1);
    EXPECT_TRUE(log.Contains(u"Delete which didn't register before"));
    EXPECT_TRUE(log.Contains(u"(inc\\PawnDataChangeManager:134) Fatal error!!")) << log.Dump();
    EXPECT_EQ(m->UnRegister(0, m_aPawn[0], m_aPawn[1]), 0);
    EXPECT_EQ(m->Register(1, m_aPawn[0], m_aPawn[1]), -1);
    EXPECT_EQ(m->Notify(1, m_aPawn[0]), -1);
    EXPECT_EQ(m->UnRegister(1, m_aPawn[0], m_aPawn[1]), -1);
    EXPECT_EQ(m->DelPublisher(1, m_aPawn[0]), -1);
    // Shutting down with a registration left: logged, no throw.
    m->Register(0, m_aPawn[2], m_aPawn[3]);
    EXPECT_NO_THROW(m->Destroy());
    EXPECT_TRUE(log.Contains(u"CPawnDataChangeManager -- Error!! Error!! Error!!"));
    EXPECT_TRUE(log.Contains(u"(src\\PawnDataChangeManager:23) CPawnDataChangeManager Error!!")) << log.Dump();
    EXPECT_FALSE(CPawnDataChangeManager::Exists());
}

TEST_F(PawnDataChangeManagerTest, APawnThatGoesLeavesEveryListItObserved) {
    CPawnDataChangeManager* m = CPawnDataChangeManager::Instance();
    ASSERT_EQ(m->Init(), 0);
    KActor* gone = m_aPawn[0];
    m->Register(0, m_aPawn[1], gone);  // it watches two pawns...
    m->Register(0, m_aPawn[2], gone);
    m->Register(0, m_aPawn[2], m_aPawn[3]);  // ...one of them watched by another too
    EXPECT_EQ(m->DelObserver(0, gone), 2);
    EXPECT_TRUE(m->GetSubject(0)->Observers(m_aPawn[1]).empty());
    EXPECT_EQ(m->GetSubject(0)->Observers(m_aPawn[2]), (std::vector<KActor*>{m_aPawn[3]}));
    EXPECT_EQ(m->Notify(0, m_aPawn[1]), 0);  // a later death tells nobody of it
    EXPECT_TRUE(g_vecObserverNotices.empty());
    EXPECT_EQ(m->DelObserver(0, gone), 0);
    EXPECT_EQ(m->DelObserver(1, gone), -1);
}

TEST_F(PawnDataChangeManagerTest, ListsLeftEmptyByTheNoticesAreNoRegistrationAtShutdown) {
    CPawnDataChangeManager* m = CPawnDataChangeManager::Instance();
    ASSERT_EQ(m->Init(), 0);
    m->Register(0, m_aPawn[0], m_aPawn[1]);
    m->Register(0, m_aPawn[1], m_aPawn[0]);
    ASSERT_EQ(m->Notify(0, m_aPawn[0]), 0);  // both directions unregistered; the lists stay, empty
    EXPECT_EQ(m->GetSubject(0)->PublisherCount(), 2u);
    KLogCapture log;
    m->Destroy();
    EXPECT_FALSE(log.Contains(u"CPawnDataChangeManager -- Error!!")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"CPawnDataChangeManager::Destroy\n")) << log.Dump();
}

// A pawn that takes itself as target or enemy would be its own observer: its
// death notice would then unregister the one entry twice, the second time a
// broken-bookkeeping report. The pair of one pawn registers nothing.
TEST_F(PawnDataChangeManagerTest, APawnPairedWithItselfObservesNobody) {
    CPawnDataChangeManager* m = CPawnDataChangeManager::Instance();
    ASSERT_EQ(m->Init(), 0);
    KActor* self = m_aPawn[0];
    m->ObserveEachOther(self, self);
    EXPECT_TRUE(m->GetSubject(0)->Observers(self).empty());
    EXPECT_EQ(m->GetSubject(0)->PublisherCount(), 0u);
    KLogCapture log;
    EXPECT_EQ(m->Notify(0, self), 0);
    EXPECT_TRUE(g_vecObserverNotices.empty());
    m->ForgetEachOther(self, self);
    EXPECT_FALSE(log.Contains(u"Fatal error!!")) << log.Dump();
    m->ObserveEachOther(self, m_aPawn[1]);  // a real pair still observes both ways
    EXPECT_EQ(m->GetSubject(0)->Observers(self), (std::vector<KActor*>{m_aPawn[1]}));
    EXPECT_EQ(m->GetSubject(0)->Observers(m_aPawn[1]), (std::vector<KActor*>{self}));
    m->ForgetEachOther(self, m_aPawn[1]);
    EXPECT_EQ(m->DelPublisher(0, self), 0);
    EXPECT_EQ(m->DelPublisher(0, m_aPawn[1]), 0);
}

}  // namespace
