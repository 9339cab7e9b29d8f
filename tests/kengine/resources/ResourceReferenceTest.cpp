// Resource references (properties) and the property registry.
#include <gtest/gtest.h>

#include "actors/KSkeletalMeshSection.h"
#include "core/ClassPropertiesRiri.h"
#include "audio/KAudio.h"
#include "KLogCapture.h"
#include "resources/KMaterial.h"
#include "resources/KResourceProperity.h"
#include "PlatformText.h"
#include "ResourceTestSupport.h"

// A static-mesh reference that destroys another property when it drops its
// resource: an unregistration in the middle of the device-loss pass.
class KTestVictimProperity : public KResourceProperityBase {
    DECLARE_KRUNTIME_CLASS(KTestVictimProperity)
public:
    void class_PropertiesSetup() override {}
    // The kind puts this class among the references that the device-loss pass releases; with
    // another kind its ReleaseResource might not run there.
    uint32_t GetResourceKind() override { return eResKind_StaticMesh; }
    void ReleaseResource() override {
        // Its own reference is dropped first and the victim destroyed after it. The pointer is
        // then cleared, so a later release, such as the one when this property is itself
        // destroyed, does not touch the victim again.
        KResourceProperityBase::ReleaseResource();
        if (m_pVictim && !m_pVictim->IsDestroyed()) m_pVictim->Destroy();
        m_pVictim = nullptr;
    }
    // Not owned, and it may already be destroyed by someone else, hence the IsDestroyed test
    // before use.
    KProperityBase* m_pVictim = nullptr;
};
IMPLEMENT_KRUNTIME_CLASS(KTestVictimProperity, KResourceProperityBase, 0)

namespace {

using GameTreeWriter::ArchiveObject;

// A live object of a runtime class.
#define MAKE(T) static_cast<T*>(KObject::CreateObject(KRUNTIME_CLASS(T)))

class ResourceReferenceTest : public ::testing::Test {
protected:
    ResourceTestEnvironment env;
    CResourceManager* mgr = env.Manager();

    void SetUp() override {
        env.WriteBoxMeshPackage();
        // WALL and MIX are both materials, but their records differ in the last argument, 13 and
        // 10. The device-loss test depends on that difference: WALL is released and MIX is kept.
        env.WritePackage(eResKind_Material, "TEX", 4999,
                         {{u"WALL", ResourceTestRecord(u"TEX", u"WALL", 16, u"wall", 13)},
                          {u"MIX", ResourceTestRecord(u"TEX", u"MIX", 16, u"mix", 10)}});
        env.WritePackage(eResKind_AnimMesh, "ANIM", 5000, {{u"RUN", ResourceTestRecord(u"ANIM", u"RUN", 8, u"run")}});
        env.WritePackage(eResKind_Sound, "SND", 5000, {{u"HIT", ResourceTestRecord(u"SND", u"HIT", 8, u"hit")}});
    }
};

// NONE.NONE is the name of a reference that names nothing. Each way of asking answers null for it,
// and it does not count as a failure.
TEST_F(ResourceReferenceTest, AnUnnamedReferenceNeverAsksTheManager) {
    auto* mesh = MAKE(KStaticMeshProperity);
    auto* sound = MAKE(KAudioProperity);
    EXPECT_EQ(mesh->GetFullName(), u"NONE.NONE");
    EXPECT_EQ(mesh->m_strResourceProp, u"NONE.NONE");
    EXPECT_EQ(sound->m_strResourceProp, u"NONE.NONE");
    EXPECT_EQ(mesh->m_ResName.m_nResID, -1);
    EXPECT_EQ(mesh->GetResource(), nullptr);
    EXPECT_EQ(mesh->DirectGetResource(), nullptr);
    EXPECT_EQ(sound->GetResourceBase(), nullptr);
    // Still 0, so none of the queries above registered a name: a request would have used up an id.
    EXPECT_EQ(mgr->GetLastResourceID(), 0u);
    EXPECT_FALSE(mesh->IsFailed());
    EXPECT_EQ(mesh->GetResourceKind(), uint32_t(eResKind_StaticMesh));
    EXPECT_EQ(MAKE(KAnimMeshProperity)->GetResourceKind(), uint32_t(eResKind_AnimMesh));
    EXPECT_EQ(sound->GetResourceKind(), uint32_t(eResKind_Sound));
}

TEST_F(ResourceReferenceTest, TheFirstQueryQueuesAndALaterOneHoldsOneReference) {
    auto* property = MAKE(KStaticMeshProperity);
    property->SetFullPkgName(u"BOX.LID");
    EXPECT_EQ(property->m_strResourceProp, u"BOX.LID");
    // The first query only queues the load and answers null. The second finds the load still
    // waiting and must not queue it again. A caller simply asks again later.
    EXPECT_EQ(property->GetResource(), nullptr);
    EXPECT_EQ(property->GetResource(), nullptr);
    EXPECT_EQ(mgr->GetPendingRequestCount(), 1u);  // queued once
    ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
    // The query that finds the loaded resource takes the one reference. Later queries of either
    // form return the held pointer without counting again, so one release is enough to let go.
    KResource* lid = property->GetResource();
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->GetRefCount(), 1);
    EXPECT_EQ(lid->m_pPrev, nullptr);  // off the zero-reference list
    EXPECT_EQ(property->GetResource(), lid);
    EXPECT_EQ(property->DirectGetResource(), lid);
    EXPECT_EQ(lid->GetRefCount(), 1);
    // The cast is needed because the record keeps a signed id, with -1 for none, while the
    // manager's ids are unsigned.
    EXPECT_EQ(uint32_t(property->m_ResName.m_nResID), mgr->GetLastResourceID());

    // A new name drops the old resource first.
    property->SetFullPkgName(u"BOX.BASE");
    // LID stays loaded with a count of 0 and waits on the zero-reference list. The id goes back to
    // -1 so that the next query looks up the new name and not the old resource.
    EXPECT_EQ(lid->GetRefCount(), 0);
    EXPECT_EQ(mgr->GetResourceKindInfo(eResKind_StaticMesh)->GetFirstZeroRefResource(), lid);
    EXPECT_EQ(property->m_ResName.m_nResID, -1);
    // The direct form loads before it returns, so no flush is needed here.
    KResource* base = property->DirectGetResource();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->m_strObjName, u"BASE");
    // Destroying the reference drops it too.
    property->Destroy();
    EXPECT_EQ(base->GetRefCount(), 0);
    EXPECT_FALSE(CPropertyManager::Instance()->IsRegistered(property));
}

TEST_F(ResourceReferenceTest, AFailedReferenceStopsAskingUntilItIsNamedAgain) {
    KLogCapture log;
    auto* property = MAKE(KStaticMeshProperity);
    property->SetFullPkgName(u"BOX.NOPE");
    // The missing object is noticed at the request itself, with nothing to flush. The reference
    // then marks itself as failed.
    EXPECT_EQ(property->GetResourceBase(), nullptr);
    EXPECT_TRUE(property->IsFailed());
    EXPECT_TRUE(log.Contains(u"CANNOT FIND RESOURCE BOX.NOPE"));
    log.Clear();
    // Neither form of query may reach the manager while the mark is set. The empty log shows it,
    // as a new attempt would have written its error line again.
    EXPECT_EQ(property->GetResourceBase(), nullptr);
    EXPECT_EQ(property->DirectGetResourceBase(), nullptr);
    EXPECT_EQ(log.Size(), 0u);

    // Giving a name clears the mark without checking that the name exists. BOX.GONE is missing
    // too, so the next query fails afresh and sets it again.
    property->SetFullPkgName(u"BOX.GONE");
    EXPECT_FALSE(property->IsFailed());
    EXPECT_EQ(property->DirectGetResourceBase(), nullptr);
    // The line names what was asked for and its kind (3, a static mesh).
    EXPECT_TRUE(log.Contains(u"KProperityBase::DirectGetResourceBase(), Error!! BOX.GONE [3]\n"))
        << log.Dump();
    EXPECT_TRUE(property->IsFailed());

    // The same property recovers once its name can be found.
    property->SetFullPkgName(u"BOX.LID");
    EXPECT_NE(property->DirectGetResourceBase(), nullptr);
}

TEST_F(ResourceReferenceTest, EditingTheMeshNameThroughThePropertySystemTakesEffect) {
    // The lists know the member as m_strMeshProp although the code calls it m_strResourceProp.
    // Lookups by name must use the listed one.
    SClassVarInfo* info = CClassPropertiesRiri::Instance()->GetVarStructByName(u"KStaticMeshProperity", u"m_strMeshProp");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_nType, int32_t(CLASSVAR_STATICMESHREF));
    EXPECT_EQ(info->m_strGroup, u"Mesh");
    ASSERT_NE(info->m_pfnCallBack, nullptr);

    auto* property = MAKE(KStaticMeshProperity);
    property->SetFullPkgName(u"BOX.LID");
    KResource* lid = property->DirectGetResource();
    ASSERT_NE(lid, nullptr);
    // Writes only the editable copy, as a tool would. The callback afterwards carries the text
    // into the real name and drops LID, so a write has to be followed by it.
    property->m_strResourceProp = u"BOX.BASE";
    info->m_pfnCallBack(property);
    EXPECT_EQ(lid->GetRefCount(), 0);
    EXPECT_EQ(property->GetFullName(), u"BOX.BASE");
    KResource* base = property->DirectGetResource();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->m_strObjName, u"BASE");
}

// Every reference class answers its kind, keeps a new name through a digest,
// and registers the editable copy of its name under the name its property
// lists (and the files written from them) have always used.
TEST_F(ResourceReferenceTest, EveryReferenceClassNamesItsKindAndItsEditableName) {
    // Kind and listed type are separate matters: KAnimMeshProperity answers its own kind but
    // shares the listed name, type and group of the static mesh. The last two rows have no listed
    // name and leave the loop before the list checks.
    const struct {
        const char16_t* className;
        uint32_t kind;
        const char16_t* listedName;  // null: not in the property lists
        int32_t type;
        const char16_t* group;
    } cases[] = {
        {u"KMaterialProperity", eResKind_Material, u"m_strMaterialProp", CLASSVAR_MATERIALREF, u"Material"},
        {u"KSkelMaterialProperity", eResKind_Material, u"m_strMaterialProp", CLASSVAR_MATERIALREF, u"Material"},
        {u"KSkelMeshProperity", eResKind_SkeletalMesh, u"m_strSkelMeshProp", CLASSVAR_SKELMESHREF, u"SkelMesh"},
        {u"KSkelAnimProperity", eResKind_SkeletalAnim, u"m_strSkelAnimProp", CLASSVAR_SKELANIMREF, u"SkelAnim"},
        {u"KStaticMeshProperity", eResKind_StaticMesh, u"m_strMeshProp", CLASSVAR_STATICMESHREF, u"Mesh"},
        {u"KAnimMeshProperity", eResKind_AnimMesh, u"m_strMeshProp", CLASSVAR_STATICMESHREF, u"Mesh"},
        {u"KParticleProperity", eResKind_Emitter, nullptr, 0, nullptr},
        {u"KAudioProperity", eResKind_Sound, nullptr, 0, nullptr},
    };
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    for (const auto& c : cases) {
        const std::string name = Platform::Utf16ToUtf8(c.className);
        KRuntimeClass* runtimeClass = KRuntimeClass::FindKRuntimeClass(c.className);
        ASSERT_NE(runtimeClass, nullptr) << name;
        // The class is created by name, so its type is known only at run time. The cast gives null
        // if the class is not a resource reference, and the next line stops the test there.
        auto* reference = dynamic_cast<KResourceProperityBase*>(KObject::CreateObject(runtimeClass));
        ASSERT_NE(reference, nullptr) << name;
        EXPECT_EQ(reference->GetResourceKind(), c.kind) << name;
        EXPECT_EQ(reference->m_strResourceProp, u"NONE.NONE") << name;
        // The same name serves every kind because nothing is loaded here. Digest must then leave
        // both the name and its editable copy as they are, and not bring back NONE.NONE.
        reference->SetFullPkgName(u"BOX.LID");
        reference->Digest();
        EXPECT_EQ(reference->GetFullName(), u"BOX.LID") << name;
        EXPECT_EQ(reference->m_strResourceProp, u"BOX.LID") << name;
        if (!c.listedName) continue;
        SClassVarInfo* info = props->GetVarStructByName(c.className, c.listedName);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->m_strLabel, c.listedName) << name;
        EXPECT_EQ(info->m_nType, c.type) << name;
        EXPECT_EQ(info->m_strGroup, c.group) << name;
        // The listed member is the editable copy: a tool writes it at the
        // listed offset, then runs the change callback.
        auto* listed = reinterpret_cast<KBasicString*>(reinterpret_cast<char*>(static_cast<KObject*>(reference)) +
                                                       info->m_nOffset);
        // This has to stop the test and not just report, because the next step writes through the
        // computed pointer and a wrong offset would overwrite some other member.
        ASSERT_EQ(listed, &reference->m_strResourceProp) << name;
        *listed = u"BOX.BASE";
        ASSERT_NE(info->m_pfnCallBack, nullptr) << name;
        info->m_pfnCallBack(reference);
        EXPECT_EQ(reference->GetFullName(), u"BOX.BASE") << name;
    }
}

TEST_F(ResourceReferenceTest, AStaleMeshIsReadAgainUnlessSomeoneElseHoldsIt) {
    SMeshResourceHooks& hooks = GetMeshResourceHooks();
    // The hook must be in place before the queries, since it is what tells a reference that its
    // mesh has gone stale.
    hooks.pfnIsStale = &ResourceTestIsStale;

    auto* only = MAKE(KStaticMeshProperity);
    only->SetFullPkgName(u"BOX.LID");
    auto* old = static_cast<KTestResource*>(only->DirectGetResource());
    ASSERT_NE(old, nullptr);
    old->m_bStale = 1;  // its device data went away
    // The swap happens inside one call. This property holds the only reference, so it can let the
    // old mesh go, have it unloaded and load the name again. The caller gets the new mesh at once
    // and not a null.
    KResource* fresh = only->GetResource();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(old->IsDestroyed());
    EXPECT_EQ(fresh->GetRefCount(), 1);
    // Two builds so far, the old mesh and the fresh one.
    EXPECT_EQ(KTestResource::s_nBuildCount, 2);

    auto* first = MAKE(KStaticMeshProperity);
    auto* second = MAKE(KStaticMeshProperity);
    first->SetFullPkgName(u"BOX.BASE");
    second->SetFullPkgName(u"BOX.BASE");
    auto* shared = static_cast<KTestResource*>(first->DirectGetResource());
    ASSERT_EQ(second->DirectGetResource(), shared);
    shared->m_bStale = 1;
    // With two holders the count is 2, so the first cannot unload the mesh without leaving the
    // second with a destroyed object. Both go on with the stale one.
    EXPECT_EQ(first->GetResource(), shared);
    EXPECT_EQ(second->DirectGetResource(), shared);
    EXPECT_FALSE(shared->IsDestroyed());
    EXPECT_EQ(shared->GetRefCount(), 2);
    // Two builds for LID and one for BASE. A fourth would mean that the shared mesh was read
    // again.
    EXPECT_EQ(KTestResource::s_nBuildCount, 3);
}

// A stale mesh is unloaded under the name it was asked for, which is the one
// the manager files it under, not under the names its own record carries.
TEST_F(ResourceReferenceTest, AStaleMeshWhoseRecordNamesItOtherwiseIsStillReadAgain) {
    SMeshResourceHooks& hooks = GetMeshResourceHooks();
    hooks.pfnIsStale = &ResourceTestIsStale;
    // The package lists the object as TOP in CRATE, while the record inside calls itself
    // OLDCRATE.LID.
    env.WritePackage(eResKind_StaticMesh, "CRATE", 5000, {{u"TOP", ResourceTestRecord(u"OLDCRATE", u"LID", 16, u"top")}});

    auto* property = MAKE(KStaticMeshProperity);
    property->SetFullPkgName(u"CRATE.TOP");
    auto* old = static_cast<KTestResource*>(property->DirectGetResource());
    ASSERT_NE(old, nullptr);
    // Makes sure that the two names really differ, as the test would prove nothing otherwise.
    ASSERT_EQ(old->GetFullName(), u"OLDCRATE.LID");
    old->m_bStale = 1;
    // An unload under OLDCRATE.LID would find no such entry, and the old mesh would stay in place
    // under CRATE.TOP.
    KResource* fresh = property->GetResource();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(old->IsDestroyed());
    EXPECT_EQ(fresh->GetRefCount(), 1);
}

TEST_F(ResourceReferenceTest, RegistryKeysStartAtOneAndIgnoreRepeats) {
    CPropertyManager* registry = CPropertyManager::Instance();
    // Other properties may already be listed, so the counts are compared with this value and not
    // with fixed numbers.
    const uint32_t before = registry->GetPropertyCount();
    auto* a = MAKE(KStaticMeshProperity);
    auto* b = MAKE(KMaterialProperity);
    // Creating a property registers it, and keys are handed out in that order, so two made in a
    // row have neighbouring keys.
    EXPECT_EQ(b->GetRegistrationKey(), a->GetRegistrationKey() + 1);
    EXPECT_EQ(registry->GetPropertyCount(), before + 2);
    registry->RegProperty(a);  // already listed
    registry->RegProperty(nullptr);
    // The cast picks the overload that takes a property. UnRegProperty can also take a key, and
    // with no argument at all it runs the device-loss pass.
    registry->UnRegProperty(static_cast<KProperityBase*>(nullptr));
    EXPECT_EQ(registry->GetPropertyCount(), before + 2);
    a->Destroy();
    EXPECT_EQ(registry->GetPropertyCount(), before + 1);
    EXPECT_FALSE(registry->IsRegistered(a));
    EXPECT_TRUE(registry->IsRegistered(b));
}

TEST(ResourceRegistryKeyTest, TheFirstKeyIsOne) {
    ResourceTestEnvironment env;
    // A registry left from an earlier test would go on counting from its last key. Once it is
    // destroyed, creating the property below brings up a new one, whose keys begin again.
    if (CPropertyManager::Exists()) CPropertyManager::Instance()->Destroy();
    auto* p = static_cast<KResourceProperityBase*>(KObject::CreateObject(KRUNTIME_CLASS(KAnimMeshProperity)));
    EXPECT_EQ(p->GetRegistrationKey(), 1u);
}

TEST_F(ResourceReferenceTest, DeviceLossReleasesTexturesAndStaticMeshesOnly) {
    auto* texture = MAKE(KMaterialProperity);
    auto* combiner = MAKE(KMaterialProperity);
    auto* mesh = MAKE(KStaticMeshProperity);
    auto* anim = MAKE(KAnimMeshProperity);
    auto* sound = MAKE(KAudioProperity);
    texture->SetFullPkgName(u"TEX.WALL");
    combiner->SetFullPkgName(u"TEX.MIX");
    mesh->SetFullPkgName(u"BOX.LID");
    anim->SetFullPkgName(u"ANIM.RUN");
    sound->SetFullPkgName(u"SND.HIT");
    KResourceProperityBase* all[] = {texture, combiner, mesh, anim, sound};
    for (KResourceProperityBase* p : all) ASSERT_NE(p->DirectGetResourceBase(), nullptr);
    // The plain pointers are kept because the properties forget their resources in the pass, and
    // the counts are checked after that.
    KResource* wall = texture->GetHeldResource();
    KResource* lid = mesh->GetHeldResource();

    // A property destroyed during the pass is removed when the pass ends.
    auto* victim = MAKE(KStaticMeshProperity);
    auto* killer = MAKE(KTestVictimProperity);
    killer->SetFullPkgName(u"BOX.BASE");
    ASSERT_NE(killer->DirectGetResourceBase(), nullptr);
    // Set last, after naming and loading, so that no release during the preparation can destroy
    // the victim before the pass starts.
    killer->m_pVictim = victim;

    CPropertyManager* registry = CPropertyManager::Instance();
    const uint32_t before = registry->GetPropertyCount();
    // The form without an argument releases resources but leaves their properties registered.
    registry->UnRegProperty();
    EXPECT_EQ(texture->GetHeldResource(), nullptr);
    EXPECT_EQ(wall->GetRefCount(), 0);
    EXPECT_EQ(mesh->GetHeldResource(), nullptr);
    EXPECT_EQ(lid->GetRefCount(), 0);
    // The combiner is a material like the texture and still keeps its resource, so the kind alone
    // does not decide who is released.
    EXPECT_NE(combiner->GetHeldResource(), nullptr);
    EXPECT_NE(anim->GetHeldResource(), nullptr);
    EXPECT_NE(sound->GetHeldResource(), nullptr);
    EXPECT_TRUE(victim->IsDestroyed());
    // Only the victim has left the registry. The killer and the released properties are still
    // listed.
    EXPECT_EQ(registry->GetPropertyCount(), before - 1);
    EXPECT_FALSE(registry->IsRegistered(victim));
    EXPECT_EQ(registry->m_bRegistering, 1);
    // The released resources stay loaded and come back on the next query.
    EXPECT_EQ(texture->GetResourceBase(), wall);
    EXPECT_EQ(mesh->GetResource(), lid);
}

TEST_F(ResourceReferenceTest, ShutdownDropsReferencesBeforeDestroyingObjects) {
    // The resource is older than its reference, so the sweep meets it first.
    auto* early = MAKE(KTestResource);
    early->m_nKind = eResKind_StaticMesh;
    early->m_dwResourceSize = 12;
    KBasicString package(u"EARLY"), object(u"ONE");
    uint32_t id = 0;
    ASSERT_EQ(mgr->AddResourceObject(package, object, eResKind_StaticMesh, early, id), 0);
    auto* property = MAKE(KStaticMeshProperity);
    property->SetFullPkgName(u"EARLY.ONE");
    // The name was registered by the program, so the reference finds that very object and raises
    // its count to 1.
    ASSERT_EQ(property->DirectGetResourceBase(), early);
    EXPECT_NO_THROW(KObject::SystemStaticDestroy());
    // The 12 bytes were given back, so the sweep took the resource through its normal accounting
    // and did not merely drop it.
    EXPECT_EQ(mgr->GetUsedSize(eResKind_StaticMesh), 0u);
    // The tables still name the freed objects: forget them, and bring the
    // object system back for the rest of the test's life.
    for (uint32_t kind = 0; kind < kResourceKindCount; ++kind) {
        mgr->GetResourceHashTable(kind)->m_ObjectTable.Clear();
        mgr->GetResourceHashTable(kind)->m_NameTable.Clear();
    }
    KObject::SystemStaticInit();
}

// The manager's release of everything (the engine's shutdown) drops the
// counts of what it unloads; a reference it did not reach (not in the
// property registry) then lets go of its destroyed resource without a
// second release.
TEST_F(ResourceReferenceTest, AReferenceToAResourceUnloadedWithItsCountsLetsGoWithoutReleasing) {
    auto* held = MAKE(KTestResource);
    held->m_nKind = eResKind_StaticMesh;
    held->m_dwResourceSize = 12;
    KBasicString package(u"HELD"), object(u"ONE");
    uint32_t id = 0;
    ASSERT_EQ(mgr->AddResourceObject(package, object, eResKind_StaticMesh, held, id), 0);
    auto* property = MAKE(KStaticMeshProperity);
    property->SetFullPkgName(u"HELD.ONE");
    ASSERT_EQ(property->DirectGetResourceBase(), held);
    CPropertyManager* registry = CPropertyManager::Instance();
    ASSERT_EQ(registry->m_bRegistering, 1);
    // Removes the property by its key while it lives on and still holds its reference. From here
    // the manager's release cannot reach it through the registry.
    registry->UnRegProperty(property->m_qwRegKey);
    ASSERT_FALSE(registry->IsRegistered(property));
    // With the flag set the manager brings the count to 0 and destroys the resource, while the
    // property still points to it.
    mgr->ReleaseAllResources(true);
    ASSERT_TRUE(held->IsDestroyed());
    // An ordinary Release would throw here, because the count is already 0. The reference has to
    // notice that its resource is destroyed and only forget the pointer.
    EXPECT_NO_THROW(property->ReleaseResource());
    EXPECT_EQ(property->GetHeldResource(), nullptr);
    EXPECT_EQ(held->GetRefCount(), 0);
}

}  // namespace
