/*
 * Checks the engine's runtime class records and the life of the objects made from them. A class is
 * found by name or through its record, CreateObject builds, initialises and files an object,
 * Destroy only marks it, and a later sweep or the shutdown deletes it. The test classes report
 * what happened through shared static counters, which the fixture zeroes before a test. The
 * fixture also holds the object system for the length of a test, so a test that shuts the system
 * down starts it again before it returns. Failure paths are checked by the thrown text pointer,
 * the captured log and the exception history.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "KLogCapture.h"
#include "core/KObject.h"
#include "KObjectSystemScope.h"

// A small hierarchy: KObjTestAnimal > KObjTestDog > KObjTestPuppy, and
// KObjTestCat beside the dog. Each counts its Init, Destroy and deletion.
struct KObjTestCounters {
    static inline int inits = 0;
    static inline int destroys = 0;
    static inline int deletes = 0;
    static void Reset() { inits = destroys = deletes = 0; }
};

class KObjTestAnimal : public KObject {
    DECLARE_KRUNTIME_CLASS(KObjTestAnimal)
public:
    // Runs for dogs, puppies and cats too, so one counter covers the whole hierarchy. It has no
    // noexcept specifier and so allows exceptions only if KObject's destructor does; the deletion
    // test below depends on a throw getting out.
    ~KObjTestAnimal() override { ++KObjTestCounters::deletes; }
    void class_PropertiesSetup() override {}
    void Init() override {
        ++KObjTestCounters::inits;
        // Records whether the object was already marked alive while Init ran. The field starts at
        // -1, so -1 means Init never ran, 0 that it ran on an object still marked destroyed, and 1
        // that it ran on a live one.
        m_nInitSawAlive = m_bDestroyed == 0;
    }
    void Destroy() override {
        // Counted before the base call, so a Destroy that throws in KObject::Destroy is still
        // counted.
        ++KObjTestCounters::destroys;
        KObject::Destroy();
    }
    int32_t m_nInitSawAlive = -1;
};

class KObjTestDog : public KObjTestAnimal {
    DECLARE_KRUNTIME_CLASS(KObjTestDog)
public:
    void class_PropertiesSetup() override {}
    int GetClassKind() override { return 2; }
};

class KObjTestPuppy : public KObjTestDog {
    DECLARE_KRUNTIME_CLASS(KObjTestPuppy)
public:
    void class_PropertiesSetup() override {}
    // Makes the object large enough for the dump's KB figures to be more than zero: three puppies
    // take at least 9000 bytes, which is 8 KB after the division by 1024.
    char m_aPadding[3000] = {};
};

class KObjTestCat : public KObjTestAnimal {
    DECLARE_KRUNTIME_CLASS(KObjTestCat)
public:
    void class_PropertiesSetup() override {}
};

// A class whose Destroy forgets the base: shutdown must notice it.
class KObjTestForgetful : public KObject {
    DECLARE_KRUNTIME_CLASS(KObjTestForgetful)
public:
    void class_PropertiesSetup() override {}
    void Destroy() override {}
};

// The last argument becomes the record's m_unFlags; the registration test reads the dog's 1 back.
IMPLEMENT_KRUNTIME_CLASS(KObjTestAnimal, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KObjTestDog, KObjTestAnimal, 1)
IMPLEMENT_KRUNTIME_CLASS(KObjTestPuppy, KObjTestDog, 1)
IMPLEMENT_KRUNTIME_CLASS(KObjTestCat, KObjTestAnimal, 0)
IMPLEMENT_KRUNTIME_CLASS(KObjTestForgetful, KObject, 0)

namespace {

class KObjectTest : public testing::Test {
protected:
    // The scope member is built before SetUp and torn down after the test body. Deletions made by
    // that teardown therefore land in the counters after the checks, and this reset removes them
    // before the next test.
    void SetUp() override { KObjTestCounters::Reset(); }
    KObjectSystemScope m_Objects;
};

// Compares record addresses, not names, so a second record with the same name would not pass. A
// null argument gives false, since the loop ends before it could compare a null.
bool ListHolds(const KRuntimeClass* pWanted) {
    for (const KRuntimeClass* p = KRuntimeClass::GetFirstClass(); p; p = p->m_pNextClass)
        if (p == pWanted) return true;
    return false;
}

}  // namespace

// The engine's and the tests' own classes are found; each test binary of a
// higher library checks its own library's classes the same way (the game's:
// KAIAttrSetTest), as this binary links only the engine and the platform.
TEST_F(KObjectTest, FindKRuntimeClassFindsAClassOfEveryLibrary) {
    struct Case {
        const char* library;
        const char16_t* className;
    };
    const Case cases[] = {
        {"kengine", u"KObject"},
        {"tests", u"KObjTestPuppy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        KRuntimeClass* pClass = KRuntimeClass::FindKRuntimeClass(c.className);
        // Must stop the test here, because the next line reads through the pointer.
        ASSERT_NE(pClass, nullptr);
        EXPECT_EQ(IsSameString(KBasicString(c.className), pClass->m_pszClassName), 1);
        EXPECT_TRUE(ListHolds(pClass));
    }
    EXPECT_EQ(KRuntimeClass::FindKRuntimeClass(u"KNoSuchClass"), nullptr);
    // The cast selects the overload for plain text; the line after it goes through the
    // KBasicString one.
    EXPECT_EQ(KRuntimeClass::FindKRuntimeClass(static_cast<const char16_t*>(nullptr)), nullptr);
    EXPECT_EQ(KRuntimeClass::FindKRuntimeClass(KBasicString(u"KObjTestCat")), KRUNTIME_CLASS(KObjTestCat));
}

TEST_F(KObjectTest, RegistrationListEndsWithKObjectAndEveryChainReachesIt) {
    const KRuntimeClass* pLast = nullptr;
    int records = 0;
    for (const KRuntimeClass* p = KRuntimeClass::GetFirstClass(); p; p = p->m_pNextClass) {
        pLast = p;
        ++records;
        // Climbs from this record to the one without a base. A class whose base was left unset or
        // wrongly linked would end somewhere other than KObject.
        const KRuntimeClass* pRoot = p;
        while (pRoot->m_pBaseClass) pRoot = pRoot->m_pBaseClass;
        EXPECT_EQ(pRoot, KRUNTIME_CLASS(KObject)) << "chain of a class does not end at KObject";
        // Every registered class is found by its name.
        EXPECT_EQ(KRuntimeClass::FindKRuntimeClass(p->m_pszClassName), p);
    }
    EXPECT_EQ(pLast, KRUNTIME_CLASS(KObject));
    // KObject and the five classes above make six; the engine may register more, so this is a
    // lower bound.
    EXPECT_GE(records, 6);

    // Registering again changes nothing.
    KRuntimeClass::RegisterClass(KRUNTIME_CLASS(KObjTestDog));
    // KObject is the tail of the list, so its m_pNextClass is null even though it is registered. A
    // check for repeats that looked only at that pointer would add it again.
    KRuntimeClass::RegisterClass(KRUNTIME_CLASS(KObject));
    int again = 0;
    // Reaching the end matters as much as the count: linking a record in twice could drop the
    // records after it or close the list into a loop.
    for (const KRuntimeClass* p = KRuntimeClass::GetFirstClass(); p; p = p->m_pNextClass) ++again;
    EXPECT_EQ(again, records);

    const KRuntimeClass& rec = *KRUNTIME_CLASS(KObject);
    EXPECT_EQ(rec.m_unFlags, 0xFFFFu);
    EXPECT_EQ(rec.m_pBaseClass, nullptr);
    EXPECT_EQ(KRUNTIME_CLASS(KObjTestPuppy)->m_nObjectSize, int32_t(sizeof(KObjTestPuppy)));
    EXPECT_EQ(KRUNTIME_CLASS(KObjTestDog)->m_unFlags, 1u);
}

TEST_F(KObjectTest, ClassNameMapIsEmptyOutsideTheSystemsLifetime) {
    KObject::SystemStaticDestroy();
    EXPECT_EQ(KRuntimeClass::FindKRuntimeClass(u"KObject"), nullptr);
    EXPECT_EQ(KObject::CreateObject(u"KObjTestDog"), nullptr);
    // With the names gone the answer is -1, the same as for an unknown class, not the 201 given
    // for a known class that is not derived.
    EXPECT_EQ(KRuntimeClass::ISA(u"KObjTestDog", u"KObject"), -1);
    KObject::SystemStaticInit();
    EXPECT_EQ(KRuntimeClass::FindKRuntimeClass(u"KObject"), KRUNTIME_CLASS(KObject));
}

TEST_F(KObjectTest, CreateObjectByNameOrRecordFilesAnInitialisedLiveObject) {
    // Objects are counted as a difference from here, so whatever is already filed does not matter.
    const int32_t before = KObject::GetObjectCount();
    KObject* pByName = KObject::CreateObject(u"KObjTestDog");
    ASSERT_NE(pByName, nullptr);
    EXPECT_EQ(pByName->GetRuntimeClass(), KRUNTIME_CLASS(KObjTestDog));
    EXPECT_EQ(pByName->m_bDestroyed, 0);
    EXPECT_EQ(pByName->m_bKeep, 0);
    EXPECT_EQ(pByName->m_nObjectWord, 0);
    EXPECT_EQ(pByName->GetClassKind(), 2);
    // Init runs before the object counts as alive.
    EXPECT_EQ(static_cast<KObjTestDog*>(pByName)->m_nInitSawAlive, 0);

    KObject* pByRecord = KObject::CreateObject(KRUNTIME_CLASS(KObjTestCat));
    ASSERT_NE(pByRecord, nullptr);
    // Neither the cat nor the animal overrides GetClassKind, so 24 is the inherited value, unlike
    // the dog's 2.
    EXPECT_EQ(pByRecord->GetClassKind(), 24);
    KObject* pViaRecord = KRUNTIME_CLASS(KObjTestPuppy)->CreateObject();
    ASSERT_NE(pViaRecord, nullptr);
    EXPECT_FALSE(pViaRecord->IsDestroyed());
    // A class's own factory gives a live object too.
    KObject* pDirect = KObjTestCat::CreateObject();
    ASSERT_NE(pDirect, nullptr);
    EXPECT_FALSE(pDirect->IsDestroyed());

    // Dog, cat, puppy and cat: all four ways of creating reach KObjTestAnimal::Init exactly once.
    EXPECT_EQ(KObjTestCounters::inits, 4);
    EXPECT_EQ(KObject::GetObjectCount(), before + 4);

    // Nothing for KObject itself, a null record or an unknown name.
    EXPECT_EQ(KObject::CreateObject(KRUNTIME_CLASS(KObject)), nullptr);
    // The cast picks the overload that takes a record over the one that takes a name.
    EXPECT_EQ(KObject::CreateObject(static_cast<KRuntimeClass*>(nullptr)), nullptr);
    EXPECT_EQ(KObject::CreateObject(u"KNoSuchClass"), nullptr);
    EXPECT_EQ(KObject::GetObjectCount(), before + 4);
}

TEST_F(KObjectTest, NewObjectIsUnregisteredAndUninitialised) {
    const int32_t before = KObject::GetObjectCount();
    KObject* pObject = KRUNTIME_CLASS(KObjTestDog)->NewObject();
    ASSERT_NE(pObject, nullptr);
    // An object starts out marked as destroyed. This is also what lets its owner delete it
    // directly without a Destroy call first.
    EXPECT_EQ(pObject->m_bDestroyed, 1);
    EXPECT_EQ(KObjTestCounters::inits, 0);
    EXPECT_EQ(KObject::GetObjectCount(), before);
    delete pObject;  // its owner deletes it directly
    EXPECT_EQ(KObjTestCounters::deletes, 1);
    EXPECT_EQ(KRUNTIME_CLASS(KObject)->NewObject(), nullptr);
}

TEST_F(KObjectTest, IsKindOfAndIsaFollowTheBaseChain) {
    KObject* pPuppy = KObject::CreateObject(u"KObjTestPuppy");
    KObject* pCat = KObject::CreateObject(u"KObjTestCat");
    ASSERT_NE(pPuppy, nullptr);
    ASSERT_NE(pCat, nullptr);
    struct KindCase {
        KObject* object;
        const KRuntimeClass* pClass;
        int expected;
    };
    const KindCase kinds[] = {
        {pPuppy, KRUNTIME_CLASS(KObjTestPuppy), 1}, {pPuppy, KRUNTIME_CLASS(KObjTestDog), 1},
        {pPuppy, KRUNTIME_CLASS(KObjTestAnimal), 1}, {pPuppy, KRUNTIME_CLASS(KObject), 1},
        {pPuppy, KRUNTIME_CLASS(KObjTestCat), 0},    {pCat, KRUNTIME_CLASS(KObjTestDog), 0},
        {pCat, KRUNTIME_CLASS(KObjTestAnimal), 1},   {pCat, nullptr, 0},
    };
    for (const KindCase& c : kinds) EXPECT_EQ(c.object->IsKindOf(c.pClass), c.expected);

    // ISA works on names and has three answers: 200 when the class is the base or derived from it,
    // 201 when the class is known but the base is unrelated, unknown or null, and -1 when the
    // class name itself is unknown or null.
    struct IsaCase {
        const char16_t* className;
        const char16_t* baseName;
        int expected;
    };
    // The direction counts, so an animal is not a dog, and a name cut by one letter must not match
    // as a prefix.
    const IsaCase isa[] = {
        {u"KObjTestPuppy", u"KObjTestPuppy", 200}, {u"KObjTestPuppy", u"KObjTestAnimal", 200},
        {u"KObjTestPuppy", u"KObject", 200},       {u"KObject", u"KObject", 200},
        {u"KObjTestCat", u"KObjTestDog", 201},     {u"KObjTestAnimal", u"KObjTestDog", 201},
        {u"KObjTestCat", u"KObjTestAnima", 201},   {u"KObjTestCat", nullptr, 201},
        {u"KNoSuchClass", u"KObject", -1},         {nullptr, u"KObject", -1},
    };
    for (const IsaCase& c : isa) EXPECT_EQ(KRuntimeClass::ISA(c.className, c.baseName), c.expected);
}

TEST_F(KObjectTest, DestroyedObjectLivesUntilTheSweepOfTheTwentyFirstHalfSecondFrame) {
    KObject* pDead = KObject::CreateObject(u"KObjTestDog");
    KObject* pLive = KObject::CreateObject(u"KObjTestCat");
    ASSERT_NE(pDead, nullptr);
    ASSERT_NE(pLive, nullptr);
    const int32_t before = KObject::GetObjectCount();

    const uint32_t sweeps = KObject::GetSweepCount();
    EXPECT_EQ(KObject::IsObjectFiled(pDead), 1);
    pDead->Destroy();
    EXPECT_TRUE(pDead->IsDestroyed());
    EXPECT_EQ(KObject::IsObjectFiled(pDead), 1);  // marked, still in the table
    // Twenty steps of 0.5 bring the clock to exactly 10.0, which is not enough: a sweep needs more
    // than 10. The next step makes 10.5, sweeps, and takes 10 off, leaving 0.5.
    for (int frame = 1; frame <= 20; ++frame) {
        KObject::RoutineWork(0.5);
        // Still in memory and readable: the registry has not swept yet.
        ASSERT_EQ(KObjTestCounters::deletes, 0) << "frame " << frame;
        EXPECT_EQ(pDead->GetRuntimeClass(), KRUNTIME_CLASS(KObjTestDog));
    }
    EXPECT_DOUBLE_EQ(KObject::GetRoutineWorkClock(), 10.0);
    KObject::RoutineWork(0.5);
    EXPECT_EQ(KObjTestCounters::deletes, 1);
    EXPECT_EQ(KObject::GetObjectCount(), before - 1);
    // The handle test of a kept pointer: a sweep ran, and the table no longer holds it.
    EXPECT_EQ(KObject::GetSweepCount(), sweeps + 1);
    // The object is freed by now, so the pointer serves only as a value to look up and must not be
    // read through.
    EXPECT_EQ(KObject::IsObjectFiled(pDead), 0);
    EXPECT_EQ(KObject::IsObjectFiled(pLive), 1);
    EXPECT_EQ(KObject::IsObjectFiled(nullptr), 0);
    EXPECT_DOUBLE_EQ(KObject::GetRoutineWorkClock(), 0.5);
    EXPECT_FALSE(pLive->IsDestroyed());
    EXPECT_EQ(pLive->IsKindOf(KRUNTIME_CLASS(KObjTestCat)), 1);
}

TEST_F(KObjectTest, MapLoadSweepsAtOnceAndKeepsTheFollowingFramesSweeping) {
    KObject* pFirst = KObject::CreateObject(u"KObjTestDog");
    ASSERT_NE(pFirst, nullptr);
    pFirst->Destroy();
    KObject::RoutineWork(60.0);  // what the level loader passes after a map load
    EXPECT_EQ(KObjTestCounters::deletes, 1);
    // A sweep takes 10 off the clock instead of setting it to zero, and one call sweeps at most
    // once, so 60 leaves 50.
    EXPECT_DOUBLE_EQ(KObject::GetRoutineWorkClock(), 50.0);

    // Each following frame sweeps again until the clock is back at 10.
    std::vector<int> deletesPerFrame;
    for (int frame = 0; frame < 5; ++frame) {
        KObject* pNext = KObject::CreateObject(u"KObjTestCat");
        ASSERT_NE(pNext, nullptr);
        pNext->Destroy();
        const int before = KObjTestCounters::deletes;
        // Adds no time, so any sweep comes from what is left on the clock: 50, 40, 30 and 20 each
        // sweep and lose 10, and the fifth call finds exactly 10 and does nothing.
        KObject::RoutineWork(0.0);
        deletesPerFrame.push_back(KObjTestCounters::deletes - before);
    }
    EXPECT_EQ(deletesPerFrame, (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_DOUBLE_EQ(KObject::GetRoutineWorkClock(), 10.0);
}

TEST_F(KObjectTest, KeptObjectSurvivesEverySweepAndGoesAtShutdown) {
    KObject* pKept = KObject::CreateObject(u"KObjTestDog");
    ASSERT_NE(pKept, nullptr);
    pKept->SetKeep(1);
    pKept->Destroy();
    // Each call sweeps, as the clock reaches 11, 12 and 13 and drops to 1, 2 and 3. The object is
    // marked destroyed throughout, so only the keep flag holds it.
    for (int i = 0; i < 3; ++i) KObject::RoutineWork(11.0);
    EXPECT_EQ(KObjTestCounters::deletes, 0);

    KObject::SystemStaticDestroy();
    EXPECT_EQ(KObjTestCounters::deletes, 1);
    EXPECT_EQ(KObject::GetObjectCount(), 0);
    KObject::SystemStaticInit();
}

TEST_F(KObjectTest, OnlyASweepRunsTheEnginesPart) {
    // Static so that the lambda can reach it without a capture. It keeps its value between runs,
    // hence the reset on the next line.
    static int calls;
    calls = 0;
    KObject::SetEngineRoutineWork([] { ++calls; });
    KObject::RoutineWork(5.0);
    EXPECT_EQ(calls, 0);
    KObject::RoutineWork(5.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(KObjectTest, ShutdownDestroysLiveObjectsAndDeletesEverything) {
    for (int i = 0; i < 3; ++i) ASSERT_NE(KObject::CreateObject(u"KObjTestPuppy"), nullptr);
    KObject* pDone = KObject::CreateObject(u"KObjTestCat");
    ASSERT_NE(pDone, nullptr);
    pDone->Destroy();
    // Drops the cat's own Destroy from the count, so that what follows is the work of the shutdown
    // alone.
    KObjTestCounters::destroys = 0;

    KObject::SystemStaticDestroy();
    // Calling Destroy on the cat again would throw, so shutdown has to skip objects already
    // marked. The three puppies are destroyed here, and all four objects are deleted.
    EXPECT_EQ(KObjTestCounters::destroys, 3);  // only the live ones
    EXPECT_EQ(KObjTestCounters::deletes, 4);
    EXPECT_EQ(KObject::GetObjectCount(), 0);
    KObject::SystemStaticInit();
}

TEST_F(KObjectTest, ObjectWhoseDestroyDoesNotMarkItFailsShutdown) {
    KLogCapture log;
    KObject* pForgetful = KObject::CreateObject(u"KObjTestForgetful");
    ASSERT_NE(pForgetful, nullptr);
    // The empty Destroy leaves m_bDestroyed at 0, and shutdown checks the mark after the call
    // instead of assuming it.
    EXPECT_THROW(KObject::SystemStaticDestroy(), const char16_t*);
    EXPECT_TRUE(log.Contains(u"(Src\\KObject:121) \n"));
    EXPECT_NE(GetExceptionHistory().find(u" (at :121)"), std::u16string::npos);
    EXPECT_NE(GetExceptionHistory().find(u"KObject::SystemStaticDestroy"), std::u16string::npos);
    // The broken object is still filed; mark it so the scope can delete it.
    pForgetful->m_bDestroyed = 1;
}

TEST_F(KObjectTest, DestroyTwiceIsFatal) {
    KLogCapture log;
    KObject* pObject = KObject::CreateObject(u"KObjTestCat");
    ASSERT_NE(pObject, nullptr);
    pObject->Destroy();
    // Clears entries left by earlier failures, since the history is compared as a whole below.
    ResetExceptionHistory();
    // Caught by hand because the thrown value itself is checked, which EXPECT_THROW does not
    // offer.
    try {
        pObject->Destroy();
        FAIL() << "a second Destroy must throw";
    } catch (const char16_t* text) {
        EXPECT_EQ(text, nullptr);  // recorded once, passed on as null
    }
    EXPECT_TRUE(log.Contains(u"(Src\\KObject:37) \n"));
    EXPECT_EQ(log.CountAtLevel(LOG_FATAL), 1u);
    EXPECT_EQ(GetExceptionHistory(), u"Exception History:  (at :37)\n\nKObject::Destroy");
}

TEST_F(KObjectTest, DeletingALiveObjectIsFatalOnlyOnceTheSystemIsUp) {
    // Before the system is up the check is not armed.
    KObject* pEarly = KRUNTIME_CLASS(KObjTestCat)->NewObject();
    ASSERT_NE(pEarly, nullptr);
    // NewObject returns the object marked as destroyed, so the mark is cleared by hand to imitate
    // a live one.
    pEarly->m_bDestroyed = 0;
    EXPECT_NO_THROW(delete pEarly);

    KLogCapture log;
    // Arms the check in the destructor. This switch is separate from SystemStaticInit, which is
    // why the first delete above passed inside a running scope.
    KObject::SetSystemUp(true);
    KObject* pLive = KRUNTIME_CLASS(KObjTestCat)->NewObject();
    ASSERT_NE(pLive, nullptr);
    pLive->m_bDestroyed = 0;
    EXPECT_THROW(delete pLive, const char16_t*);
    EXPECT_TRUE(log.Contains(u"(Src\\KObject:27) \n"));

    // A destroyed object goes quietly.
    KObject* pDone = KRUNTIME_CLASS(KObjTestCat)->NewObject();
    ASSERT_NE(pDone, nullptr);
    EXPECT_NO_THROW(delete pDone);
    // Disarms the check again, so the state does not carry over into later tests.
    KObject::SetSystemUp(false);
}

TEST_F(KObjectTest, DumpListsLiveObjectsPerClass) {
    ASSERT_EQ(CClassPropertiesRiri::Instance()->Init(), 0);
    for (int i = 0; i < 3; ++i) ASSERT_NE(KObject::CreateObject(u"KObjTestPuppy"), nullptr);
    ASSERT_NE(KObject::CreateObject(u"KObjTestCat"), nullptr);
    KObject* pGone = KObject::CreateObject(u"KObjTestCat");
    ASSERT_NE(pGone, nullptr);
    pGone->Destroy();  // destroyed objects are not counted

    KLogCapture log;
    // The result is the number of classes with live objects, here puppy and cat, not the number of
    // objects.
    EXPECT_EQ(KObject::DumpObjectClassInfo(), 2);
    // Read from the record because the index depends on which classes are registered.
    const int32_t puppyIndex = KRUNTIME_CLASS(KObjTestPuppy)->m_pClassData->m_nClassIndex;
    const int32_t puppySize = int32_t(sizeof(KObjTestPuppy));
    const int32_t catSize = int32_t(sizeof(KObjTestCat));
    // The count is multiplied before the division: a size of 3700 would give 11100 / 1024 = 10 KB,
    // where dividing first would give 9.
    const std::u16string puppyLine = WideFormat(
        u"[%4d] classCount = %4d, SpawnCount = %4d, ObjectSize = %5d Byte, MemorySize = %4d KB, Class = %s\n",
        puppyIndex, 3, 3, puppySize, 3 * puppySize / 1024, u"KObjTestPuppy");
    EXPECT_TRUE(log.Contains(puppyLine)) << log.Dump();
    EXPECT_TRUE(log.Contains(u"Class = KObjTestCat\n"));
    // The total adds up bytes before dividing, and holds one cat only because the other is
    // destroyed.
    EXPECT_TRUE(log.Contains(WideFormat(u"MemSize = %d KB\n", (3 * puppySize + catSize) / 1024)));
    // One line for each of the two classes and one for the total.
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 3u);
}

TEST(KObjectStringTest, IsSameStringComparesTheWholeText) {
    struct Case {
        const char16_t* str;
        const char16_t* text;
        int expected;
    };
    // The pairs cover a prefix in both directions, letter case, and null, which counts as empty
    // text: it equals an empty string but not "a".
    const Case cases[] = {
        {u"guild", u"guild", 1}, {u"guild", u"guilds", 0}, {u"guilds", u"guild", 0},
        {u"Guild", u"guild", 0}, {u"", u"", 1},            {u"", nullptr, 1},
        {u"a", nullptr, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSameString(KBasicString(c.str), c.text), c.expected);

    // Longer than a C string the engine string reads at once: still exact.
    std::u16string longText(5000, u'x');
    KBasicString longString(longText.c_str(), int32_t(longText.size()));
    EXPECT_EQ(IsSameString(longString, longText.c_str()), 1);
    // Only the last of the 5000 units differs, so a comparison that stopped early would still call
    // the two texts equal.
    longText.back() = u'y';
    EXPECT_EQ(IsSameString(longString, longText.c_str()), 0);
}
