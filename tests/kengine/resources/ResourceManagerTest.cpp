// The resource manager's tables, ids, accounting, zero-reference lists,
// unloading and digestion.
#include <gtest/gtest.h>

#include <string>

#include "core/KException.h"
#include "KLogCapture.h"
#include "ResourceTestSupport.h"

namespace {

// The new object is unknown to the manager: kind and size are set by hand because no package
// record supplies them. The size is what the manager later charges to the kind, so a test picks it
// to make totals easy to follow.
KTestResource* MakeResource(uint32_t kind, uint32_t size) {
    auto* r = static_cast<KTestResource*>(KObject::CreateObject(KRUNTIME_CLASS(KTestResource)));
    r->m_nKind = kind;
    r->m_dwResourceSize = size;
    return r;
}

// Registers a program-built resource; returns its id (0 on failure).
uint32_t AddBuilt(const char16_t* package, const char16_t* object, uint32_t kind, KResource* r) {
    // The names are upper-cased before they are copied into the resource, so its own texts agree
    // with the upper-case name the manager files it under. AddResourceObject raises its arguments
    // too, but that comes too late for the copies held in r.
    KBasicString p(package), o(object);
    p.MakeUpper();
    o.MakeUpper();
    r->m_strPkgName = p;
    r->m_strObjName = o;
    uint32_t id = 0;
    // Ids start at one, so 0 is free to mean a refusal. After a refusal r still belongs to the
    // caller, who may destroy it.
    return CResourceManager::Instance()->AddResourceObject(p, o, kind, r, id) == 0 ? id : 0;
}

bool HistoryHas(const char16_t* text) { return GetExceptionHistory().find(text) != std::u16string::npos; }

// The order of the two members matters: mgr is initialised from env, and members are built in the
// order they are declared. With mgr first, Manager() would be called on an environment that does
// not exist yet.
class ResourceManagerTest : public ::testing::Test {
protected:
    ResourceTestEnvironment env;
    CResourceManager* mgr = env.Manager();
};

TEST_F(ResourceManagerTest, IdsStartAtOneAndOneNameKeepsOneIdUntilUnloaded) {
    env.WritePackage(eResKind_StaticMesh, "BOX", 5000,
                     {{u"LID", ResourceTestRecord(u"BOX", u"LID", 10, u"a")},
                      {u"BASE", ResourceTestRecord(u"BOX", u"BASE", 10, u"b")}});
    uint32_t first = 0, again = 0, other = 0;
    ASSERT_EQ(mgr->RequestResource(u"BOX", u"LID", eResKind_StaticMesh, first), 0);
    EXPECT_EQ(first, 1u);
    // Nothing has been flushed yet, so the id must come from the request itself and not from the
    // finished load. Asking again for the same name finds the registration and hands back id 1.
    ASSERT_EQ(mgr->RequestResource(u"BOX", u"LID", eResKind_StaticMesh, again), 0);
    EXPECT_EQ(again, first);
    ASSERT_EQ(mgr->RequestResource(u"BOX", u"BASE", eResKind_StaticMesh, other), 0);
    EXPECT_EQ(other, 2u);
    ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);

    // Ids are shared by every kind and never reused: a name unloaded with
    // force and registered again gets a new, higher id.
    const uint32_t built = AddBuilt(u"RT", u"ONE", eResKind_Material, MakeResource(eResKind_Material, 1));
    // The two mesh names took ids 1 and 2, so the material gets 3: one counter serves both kinds.
    EXPECT_EQ(built, other + 1);
    EXPECT_EQ(mgr->UnloadResource(u"RT", u"ONE", eResKind_Material, 1), 0);
    const uint32_t rebuilt = AddBuilt(u"RT", u"ONE", eResKind_Material, MakeResource(eResKind_Material, 1));
    // Only a higher id is asked for here, not exactly the next one. GetLastResourceID then shows
    // that it is the newest id given out.
    EXPECT_GT(rebuilt, built);
    EXPECT_EQ(mgr->GetLastResourceID(), rebuilt);
}

TEST_F(ResourceManagerTest, ProgramBuiltResourceIsUpperCasedCataloguedAndRegisteredOnce) {
    // Lower-case names are passed on purpose. AddResourceObject takes both strings by reference
    // and rewrites them, so the caller's own variables hold the upper-case form afterwards.
    KBasicString package(u"box"), object(u"lid");
    uint32_t id = 0;
    KTestResource* r = MakeResource(eResKind_Material, 100);
    ASSERT_EQ(mgr->AddResourceObject(package, object, eResKind_Material, r, id), 0);
    EXPECT_EQ(package, u"BOX");
    EXPECT_EQ(object, u"LID");
    KResource* found = nullptr;
    EXPECT_EQ(mgr->QueryResourceObject(id, eResKind_Material, found), RESOURCE_FOUND);
    EXPECT_EQ(found, r);
    // Being accounted means that the size has been charged to the kind: the material total goes
    // from 0 to 100 and must come down by the same amount when the resource goes.
    EXPECT_TRUE(r->IsAccounted());
    EXPECT_EQ(mgr->GetUsedSize(eResKind_Material), 100u);
    // Catalogued without a package file.
    EXPECT_EQ(mgr->CheckResourceExisted(u"BOX", u"LID", eResKind_Material), RESOURCE_FOUND);
    EXPECT_EQ(mgr->GetPackageCatalog(eResKind_Material)->FindObjectCatalog(u"BOX")->m_dwArchiveVersion, 0u);

    // The names are raised before the lookup, so the lower-case pair meets the existing BOX.LID
    // and is refused. The id argument keeps its 77 then, which means a caller has to test the
    // answer and not the id.
    KBasicString again1(u"box"), again2(u"lid");
    uint32_t unchanged = 77;
    EXPECT_EQ(mgr->AddResourceObject(again1, again2, eResKind_Material, MakeResource(eResKind_Material, 1), unchanged), -1);
    EXPECT_EQ(unchanged, 77u);
    // Only ASCII letters change.
    KBasicString mixed(u"a\u00e9z_9"), obj(u"x");
    ASSERT_EQ(mgr->AddResourceObject(mixed, obj, eResKind_Material, MakeResource(eResKind_Material, 1), id), 0);
    // The accented letter stays U+00E9, where full Unicode rules would give U+00C9. The a and z
    // around it are raised, and the underscore and digit have no case.
    EXPECT_EQ(mixed, u"A\u00e9Z_9");
}

TEST_F(ResourceManagerTest, SizeLimitsRefuseWithALogLineInsteadOfEnding) {
    KLogCapture log;
    // One resource of exactly 10,000,000 bytes is fine; one more byte is refused.
    EXPECT_NE(AddBuilt(u"BIG", u"OK", eResKind_StaticMesh, MakeResource(eResKind_StaticMesh, 10000000)), 0u);
    KTestResource* tooBig = MakeResource(eResKind_StaticMesh, 10000001);
    // A refusal must leave no trace: the resource is not accounted, the catalogue has no entry for
    // it and the total stays at the 10,000,000 bytes of BIG.OK.
    EXPECT_EQ(AddBuilt(u"BIG", u"NO", eResKind_StaticMesh, tooBig), 0u);
    EXPECT_TRUE(log.Contains(u"Memory usage overflowed"));
    EXPECT_FALSE(tooBig->IsAccounted());
    EXPECT_EQ(mgr->CheckResourceExisted(u"BIG", u"NO", eResKind_StaticMesh), RESOURCE_NOT_FOUND);
    EXPECT_EQ(mgr->GetUsedSize(eResKind_StaticMesh), 10000000u);
    tooBig->Destroy();

    // The kind's total stops at 400,000,000 bytes.
    for (int i = 0; i < 39; ++i) {
        // BIG.OK already counts for 10,000,000, so 39 further steps of the same size reach exactly
        // 400,000,000. Each step is as large as one charge may be, and the last shows that the
        // limit itself is still allowed.
        ASSERT_EQ(mgr->AddResourceSize(eResKind_StaticMesh, 10000000), 0) << i;
    }
    EXPECT_EQ(mgr->GetUsedSize(eResKind_StaticMesh), 400000000u);
    log.Clear();
    EXPECT_EQ(mgr->AddResourceSize(eResKind_StaticMesh, 1), -1);
    EXPECT_TRUE(log.Contains(u"Memory usage overflowed"));
    // Five bytes are far below the limit for one resource, so only the full total can refuse this
    // one. Neither the name table nor the catalogue may keep BIG.LATE, or the name would lead to a
    // resource that was never entered.
    KTestResource* overTotal = MakeResource(eResKind_StaticMesh, 5);
    EXPECT_EQ(AddBuilt(u"BIG", u"LATE", eResKind_StaticMesh, overTotal), 0u);
    uint32_t id = 0;
    EXPECT_NE(mgr->GetResourceHashTable(eResKind_StaticMesh)->QueryResourceIDBy(u"BIG.LATE", id), RESOURCE_FOUND);
    EXPECT_EQ(mgr->CheckResourceExisted(u"BIG", u"LATE", eResKind_StaticMesh), RESOURCE_NOT_FOUND);
    // Gives back the 39 charges made by hand, 390,000,000 bytes, and leaves the 10,000,000 that
    // belong to BIG.OK. No resource stands behind those charges, so nothing else would subtract
    // them, and a manager destroyed with a total above zero throws.
    EXPECT_EQ(mgr->SubtractResourceSize(eResKind_StaticMesh, 390000000), 0);
    overTotal->Destroy();
}

// Each row gives the expected answers for one kind: 0 for accepted, -1 for refused. The emitter
// row shows that the three answers are independent, since adding is refused while subtracting
// nothing and the list calls still answer 0.
TEST_F(ResourceManagerTest, AccountingAnswersPerKind) {
    struct Case {
        uint32_t kind;
        int add, subtract, zeroRef;
    } cases[] = {
        {eResKind_Material, 0, 0, 0}, {eResKind_StaticMesh, 0, 0, 0}, {eResKind_Sound, 0, 0, 0},
        {eResKind_Emitter, -1, 0, 0},      // emitters are never accounted
        {kResourceKindCount, -1, -1, -1},  // no such kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(mgr->AddResourceSize(c.kind, 10), c.add);
        // Where the add was refused nothing was charged, so the row subtracts 0. Subtracting 10
        // from an empty total would throw instead of answering.
        EXPECT_EQ(mgr->SubtractResourceSize(c.kind, c.add == 0 ? 10 : 0), c.subtract);
        // The resource lives on the stack for one turn of the loop. The list links resources
        // through their own m_pPrev and m_pNext, so it has to be taken off again before the turn
        // ends, or the list would point at a dead object.
        KResource unlisted;
        EXPECT_EQ(mgr->AddZeroRefCountResource(c.kind, &unlisted), c.zeroRef);
        EXPECT_EQ(mgr->RemoveZeroRefCountResource(c.kind, &unlisted), c.zeroRef);
    }
    // The loop added and subtracted 10 for materials, so the total is 0 again. Taking 1 more would
    // wrap the unsigned total round, and the manager throws.
    EXPECT_THROW(mgr->SubtractResourceSize(eResKind_Material, 1), const char16_t*);
    EXPECT_TRUE(HistoryHas(u"Current used size is less than the size that want to delete."));
}

TEST_F(ResourceManagerTest, EmitterResourcesAreNeverAccountedNorListed) {
    auto* particle = static_cast<KParticle*>(KObject::CreateObject(KRUNTIME_CLASS(KParticle)));
    particle->m_dwResourceSize = 500;
    // The emitter is still registered and gets an id. Only the size, 500 here so that a charge
    // would show, and the list are left out.
    ASSERT_NE(AddBuilt(u"FX", u"ONE", eResKind_Emitter, particle), 0u);
    EXPECT_FALSE(particle->IsAccounted());
    EXPECT_EQ(particle->m_pPrev, nullptr);
    EXPECT_EQ(mgr->GetUsedSize(eResKind_Emitter), 0u);
    // The count goes from 0 to 1 and back, which is the moment a resource of another kind returns
    // to the zero-reference list. A null m_pPrev is how these tests read that a resource is off
    // it.
    particle->AddRef();
    particle->Release();
    EXPECT_EQ(particle->m_pPrev, nullptr);
}

TEST_F(ResourceManagerTest, ZeroReferenceListFollowsTheCounts) {
    KTestResource* a = MakeResource(eResKind_Material, 1);
    KTestResource* b = MakeResource(eResKind_Material, 2);
    // Both resources enter with a count of zero, so registering them is enough to put them on the
    // list.
    AddBuilt(u"L", u"A", eResKind_Material, a);
    AddBuilt(u"L", u"B", eResKind_Material, b);
    CResourceKindInfo* info = mgr->GetResourceKindInfo(eResKind_Material);
    // Newest first.
    EXPECT_EQ(info->GetFirstZeroRefResource(), b);
    EXPECT_EQ(b->m_pNext, a);
    EXPECT_EQ(a->m_pNext, nullptr);

    // The first reference takes a off the list at once. It was the last entry, so b, which pointed
    // to it, must now end the list.
    a->AddRef();
    EXPECT_EQ(a->m_pPrev, nullptr);
    EXPECT_EQ(b->m_pNext, nullptr);
    EXPECT_TRUE(a->IsReferenced());
    // The count goes to 2 and back to 1. Only the step to 0 lists a resource again.
    a->AddRef();
    a->Release();
    EXPECT_EQ(a->m_pPrev, nullptr);  // still referenced once
    a->Release();
    EXPECT_EQ(info->GetFirstZeroRefResource(), a);  // back at the front
    EXPECT_EQ(a->m_pNext, b);
    // IsReferenced does not tell whether the count is above zero. It records that the resource was
    // referenced at some time, and DigestResource uses that to tell a finished resource from one
    // nobody has used yet.
    EXPECT_TRUE(a->IsReferenced());  // never cleared

    // A release without a matching AddRef throws and leaves the count at 0, so it never goes
    // negative.
    EXPECT_THROW(a->Release(), const char16_t*);
    EXPECT_EQ(a->GetRefCount(), 0);
}

TEST_F(ResourceManagerTest, DestroyRefusesReferencedResourcesAndSkipsUnaccountedOnes) {
    KLogCapture log;
    KTestResource* held = MakeResource(eResKind_Material, 10);
    AddBuilt(u"D", u"HELD", eResKind_Material, held);
    held->AddRef();
    // With a count of 1 Destroy logs, throws and leaves the object as it was. It has to be
    // released before it can be destroyed.
    EXPECT_THROW(held->Destroy(), const char16_t*);
    EXPECT_TRUE(log.Contains(u"Resource::Destroy fail...\n"));
    EXPECT_TRUE(HistoryHas(u"Fatal error!!"));
    EXPECT_FALSE(held->IsDestroyed());
    held->Release();

    // Never entered: no accounting is touched.
    KTestResource* loose = MakeResource(eResKind_Material, 999);
    // The total is 10 here, from HELD. Had Destroy subtracted the 999 of the loose resource, it
    // would have asked for more than the total and thrown.
    const uint32_t before = mgr->GetUsedSize(eResKind_Material);
    loose->Destroy();
    EXPECT_TRUE(loose->IsDestroyed());
    EXPECT_EQ(mgr->GetUsedSize(eResKind_Material), before);
    EXPECT_THROW(loose->Destroy(), const char16_t*);
}

TEST_F(ResourceManagerTest, UnloadAnswersAsSpecified) {
    // The answer and the effect are separate columns because they differ: REF and FREE both answer
    // -1, yet only FREE is unloaded. A caller who needs to know must look the name up.
    struct Case {
        const char16_t* object;
        bool referenced;
        int force;
        int answer;
        bool unloaded;
    } cases[] = {
        {u"REF", true, 0, -1, false},
        {u"FREE", false, 0, -1, true},  // unloads, and still answers -1
        {u"GONE", false, 1, 0, true},
    };
    for (const Case& c : cases) {
        // Copies the name character by character into a narrow string for the trace, which works
        // because the names in the table are plain ASCII.
        SCOPED_TRACE(std::string(c.object, c.object + std::char_traits<char16_t>::length(c.object)));
        KTestResource* r = MakeResource(eResKind_StaticMesh, 50);
        ASSERT_NE(AddBuilt(u"U", c.object, eResKind_StaticMesh, r), 0u);
        if (c.referenced) r->AddRef();
        EXPECT_EQ(mgr->UnloadResource(u"U", c.object, eResKind_StaticMesh, c.force), c.answer);
        // The test goes on reading r after the unload, so it relies on the memory of a destroyed
        // object staying readable.
        EXPECT_EQ(r->IsDestroyed(), c.unloaded);
        uint32_t id = 0;
        EXPECT_EQ(mgr->GetResourceHashTable(eResKind_StaticMesh)->QueryResourceIDBy(KBasicString(u"U.") + c.object, id),
                  c.unloaded ? RESOURCE_NOT_FOUND : RESOURCE_FOUND);
        // Only the forced form removes the catalogue entry.
        EXPECT_EQ(mgr->CheckResourceExisted(u"U", c.object, eResKind_StaticMesh),
                  c.force ? RESOURCE_NOT_FOUND : RESOURCE_FOUND);
        // Released only after the checks, since the count has to be 1 while the unload is refused.
        if (c.referenced) r->Release();
    }
    // Three resources of 50 were charged, 150 in all, and FREE and GONE gave back 50 each.
    EXPECT_EQ(mgr->GetUsedSize(eResKind_StaticMesh), 50u);  // only REF remains
    EXPECT_EQ(mgr->UnloadResource(u"U", u"NOBODY", eResKind_StaticMesh, 1), -1);
}

// The three resources differ only in their past: WARM was never referenced, USED was referenced
// and let go, HELD still is. Digesting frees a resource only when its count is zero and it has
// been referenced before, so 60 bytes become 40 and three names become two.
TEST_F(ResourceManagerTest, DigestFreesReleasedResourcesAndKeepsWarmOnes) {
    KTestResource* warm = MakeResource(eResKind_SkeletalMesh, 10);
    KTestResource* used = MakeResource(eResKind_SkeletalMesh, 20);
    KTestResource* held = MakeResource(eResKind_SkeletalMesh, 30);
    AddBuilt(u"G", u"WARM", eResKind_SkeletalMesh, warm);
    AddBuilt(u"G", u"USED", eResKind_SkeletalMesh, used);
    AddBuilt(u"G", u"HELD", eResKind_SkeletalMesh, held);
    used->AddRef();
    used->Release();
    held->AddRef();
    mgr->DigestResource(eResKind_SkeletalMesh);
    EXPECT_FALSE(warm->IsDestroyed());
    EXPECT_TRUE(used->IsDestroyed());
    EXPECT_FALSE(held->IsDestroyed());
    EXPECT_EQ(mgr->GetUsedSize(eResKind_SkeletalMesh), 40u);
    EXPECT_EQ(mgr->GetResourceHashTable(eResKind_SkeletalMesh)->GetNameCount(), 2u);
    // Other kinds are left alone.
    KTestResource* other = MakeResource(eResKind_Sound, 1);
    // The sound is brought into the same state as USED, so a digest that strayed beyond its own
    // kind would free it.
    AddBuilt(u"G", u"SND", eResKind_Sound, other);
    other->AddRef();
    other->Release();
    mgr->DigestResource(eResKind_SkeletalMesh);
    EXPECT_FALSE(other->IsDestroyed());
    held->Release();
}

TEST_F(ResourceManagerTest, DestroyingTheManagerWithAccountedResourcesIsFatal) {
    KTestResource* left = MakeResource(eResKind_Sound, 8);
    AddBuilt(u"S", u"LEFT", eResKind_Sound, left);
    // The manager does not unload what is left; it throws because 8 bytes are still accounted. The
    // instance is gone by the time the exception arrives, so mgr must not be used after this line.
    EXPECT_THROW(mgr->Destroy(), const char16_t*);
    EXPECT_TRUE(HistoryHas(u"After destroying, resource is not equal to zero"));
    EXPECT_FALSE(CResourceManager::Exists());
    // The leftover no longer points into the freed lists and destroys cleanly.
    EXPECT_FALSE(left->IsAccounted());
    EXPECT_EQ(left->m_pPrev, nullptr);
    left->Destroy();
    // Asked a second time because the leftover was destroyed with no manager present. Its Destroy
    // must not bring a new one into being.
    EXPECT_FALSE(CResourceManager::Exists());
}

TEST_F(ResourceManagerTest, NameListsDefaultsAndRegistrationsWithoutObjects) {
    AddBuilt(u"N", u"ONE", eResKind_AnimMesh, MakeResource(eResKind_AnimMesh, 1));
    AddBuilt(u"N", u"TWO", eResKind_AnimMesh, MakeResource(eResKind_AnimMesh, 1));
    CResourceHashTable* table = mgr->GetResourceHashTable(eResKind_AnimMesh);
    // The name gets a made-up id and no object, the state of a name whose resource has not
    // arrived.
    table->AddReousrceName(u"N.PENDING", 999);  // registered, no object
    KVector<KBasicString> names;
    names.PushBack(KBasicString(u"KEPT"));
    mgr->GetUsingResourceNameList(eResKind_AnimMesh, names);
    // The list is appended to, not replaced: KEPT stays first and the two names with objects
    // follow, while N.PENDING is left out.
    ASSERT_EQ(names.Count(), 3);
    EXPECT_EQ(names[0], u"KEPT");
    // The table promises no order for its names, so either order passes.
    EXPECT_TRUE((names[1] == u"N.ONE" && names[2] == u"N.TWO") || (names[1] == u"N.TWO" && names[2] == u"N.ONE"));

    // Forgetting a registration without an object fails and keeps the name.
    EXPECT_EQ(table->DelResourceObjectBy(u"N.PENDING"), -1);
    uint32_t id = 0;
    EXPECT_EQ(table->QueryResourceIDBy(u"N.PENDING", id), RESOURCE_FOUND);
    // This is the call that removes a name with no object behind it, where DelResourceObjectBy
    // refuses.
    EXPECT_EQ(table->ForgetUnloadedName(u"N.PENDING"), 0);

    KBasicString p, o;
    // A kind whose default was never set answers two empty names.
    mgr->GetDefaultResName(p, o, eResKind_AnimMesh);
    EXPECT_TRUE(p.IsEmpty() && o.IsEmpty());
    mgr->SetDefaultResName(u"SYS", u"001", eResKind_AnimMesh);
    mgr->GetDefaultResName(p, o, eResKind_AnimMesh);
    EXPECT_EQ(p, u"SYS");
    EXPECT_EQ(o, u"001");
}

TEST_F(ResourceManagerTest, ReleaseAllResourcesKeepsWhatOthersHoldUnlessAskedToDropIt) {
    env.WritePackage(eResKind_StaticMesh, "BOX", 5000, {{u"LID", ResourceTestRecord(u"BOX", u"LID", 64, u"lid")}});
    // A property's reference, a queued load, a program-built resource nobody
    // holds and one held by hand outside any property.
    auto* property = static_cast<KStaticMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshProperity)));
    property->SetFullPkgName(u"BOX.LID");
    ASSERT_NE(property->DirectGetResourceBase(), nullptr);
    uint32_t queued = 0;
    env.WritePackage(eResKind_Sound, "SND", 5000, {{u"HIT", ResourceTestRecord(u"SND", u"HIT", 8, u"hit")}});
    // Not flushed, so the load is still waiting when the release below begins and has to be
    // settled by it.
    ASSERT_EQ(mgr->RequestResource(u"SND", u"HIT", eResKind_Sound, queued), 0);
    ASSERT_NE(AddBuilt(u"RT", u"FREE", eResKind_Material, MakeResource(eResKind_Material, 10)), 0u);
    KTestResource* held = MakeResource(eResKind_Material, 20);
    ASSERT_NE(AddBuilt(u"RT", u"HELD", eResKind_Material, held), 0u);
    held->AddRef();

    {
        KLogCapture log;
        // The answer counts the resources that were kept. The property's mesh is not among them,
        // because its reference is dropped through the property. A count taken by hand has no
        // property to let go of it, so RT.HELD stays and is named in the log.
        EXPECT_EQ(mgr->ReleaseAllResources(false, kResourceTestWaitMs), 1);
        EXPECT_TRUE(log.Contains(u"RT.HELD still referenced")) << log.Dump();
    }
    EXPECT_EQ(mgr->GetPendingRequestCount(), 0u);
    EXPECT_EQ(mgr->GetUsedSize(eResKind_StaticMesh), 0u);
    EXPECT_EQ(mgr->GetUsedSize(eResKind_Sound), 0u);
    // The materials held 10 and 20 bytes; FREE is gone and HELD remains.
    EXPECT_EQ(mgr->GetUsedSize(eResKind_Material), 20u);
    EXPECT_EQ(mgr->GetResourceHashTable(eResKind_Material)->GetNameCount(), 1u);
    EXPECT_FALSE(held->IsDestroyed());

    // Dropping held counts too leaves every kind empty.
    EXPECT_EQ(mgr->ReleaseAllResources(true, kResourceTestWaitMs), 0);
    EXPECT_TRUE(held->IsDestroyed());
    for (const SResourceKindDescriptor& row : g_aResourceKinds) {
        EXPECT_EQ(mgr->GetUsedSize(row.m_nKind), 0u) << row.m_nKind;
        EXPECT_EQ(mgr->GetResourceHashTable(row.m_nKind)->GetNameCount(), 0u) << row.m_nKind;
        EXPECT_TRUE(mgr->GetResourceKindInfo(row.m_nKind)->IsZeroRefListEmpty()) << row.m_nKind;
    }
}

// Only the first dot divides, so A.B.C keeps B.C as its object. Without a dot the whole text is
// the package. NODOT and END. both end with an empty object, and only the full name tells that one
// had a dot.
TEST(ResourceNameTest, SplitsAtTheFirstDot) {
    struct Case {
        const char16_t* full;
        const char16_t* package;
        const char16_t* object;
    } cases[] = {
        {u"SKY.SKYBOX", u"SKY", u"SKYBOX"},
        {u"A.B.C", u"A", u"B.C"},
        {u"NONE.NONE", u"NONE", u"NONE"},
        {u".X", u"", u"X"},
        {u"NODOT", u"NODOT", u""},
        {u"END.", u"END", u""},
        {u".", u"", u""},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        SResourceName name;
        EXPECT_EQ(name.m_nResID, -1);
        name.m_nResID = 5;
        name.SetResName(c.full);
        EXPECT_EQ(name.m_strFullName, c.full);
        EXPECT_EQ(name.m_strPkgName, c.package);
        EXPECT_EQ(name.m_strObjName, c.object);
        // Naming a record does not reset its id, so code that renames a live reference has to put
        // it back to -1 itself, or the old id would stay beside the new name.
        EXPECT_EQ(name.m_nResID, 5);  // untouched
    }
}

// A record that already holds a name takes the next one over its old texts,
// longer or shorter, and may be given one of its own texts.
TEST(ResourceNameTest, RenamesOverItsOwnTexts) {
    constexpr const char16_t* kLong = u"A_LONGER_PACKAGE_NAME_THAN_ONE_BLOCK.AND_A_LONG_OBJECT_NAME_AS_WELL";
    struct Case {
        const char16_t* before;
        // Values 1 to 3 hand the record one of its own members, the very text that SetResName is
        // about to overwrite, and the after column is not read then. From SKY.BOX.TOP the object
        // BOX.TOP becomes the new full name and divides into BOX and TOP.
        int32_t own;  // 0: a new text, 1: its full name, 2: its package, 3: its object
        const char16_t* after;
        const char16_t* full;
        const char16_t* package;
        const char16_t* object;
    } cases[] = {
        {u"ICONS.SKILL", 0, u"ICONS.SKILLA", u"ICONS.SKILLA", u"ICONS", u"SKILLA"},
        {u"ICONS.SKILLA", 0, u"ICONS.SKILL", u"ICONS.SKILL", u"ICONS", u"SKILL"},
        {u"A.B", 0, kLong, kLong, u"A_LONGER_PACKAGE_NAME_THAN_ONE_BLOCK", u"AND_A_LONG_OBJECT_NAME_AS_WELL"},
        {kLong, 0, u"A.B", u"A.B", u"A", u"B"},
        {u"SKY.BOX", 0, u"NODOT", u"NODOT", u"NODOT", u""},
        {u"SKY.BOX", 0, u"", u"", u"", u""},
        {u"SKY.BOX", 1, nullptr, u"SKY.BOX", u"SKY", u"BOX"},
        {u"SKY.BOX", 2, nullptr, u"SKY", u"SKY", u""},
        {u"SKY.BOX.TOP", 3, nullptr, u"BOX.TOP", u"BOX", u"TOP"},
        {u"NODOT", 3, nullptr, u"", u"", u""},
    };
    int32_t row = 0;
    for (const Case& c : cases) {
        ++row;
        SResourceName name(KBasicString(c.before));
        // The members are passed directly. A temporary copy would separate the argument from the
        // record, and the case of reading a text while it is replaced would no longer be tested.
        if (c.own == 1)
            name.SetResName(name.m_strFullName);
        else if (c.own == 2)
            name.SetResName(name.m_strPkgName);
        else if (c.own == 3)
            name.SetResName(name.m_strObjName);
        else
            name.SetResName(KBasicString(c.after));
        EXPECT_EQ(name.m_strFullName, c.full) << "row " << row;
        EXPECT_EQ(name.m_strPkgName, c.package) << "row " << row;
        EXPECT_EQ(name.m_strObjName, c.object) << "row " << row;
    }
}

}  // namespace
