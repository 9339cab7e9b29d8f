// CResourceHold: resources held through a map change's device-loss pass and
// digest, and given back afterwards.
#include <gtest/gtest.h>

#include "core/ClassPropertiesRiri.h"
#include "resources/KResourceProperity.h"
#include "actors/ResourceHold.h"
#include "ResourceTestSupport.h"

namespace {

#define MAKE(T) static_cast<T*>(KObject::CreateObject(KRUNTIME_CLASS(T)))

class ResourceHoldTest : public ::testing::Test {
protected:
    ResourceTestEnvironment env;
    CResourceManager* mgr = env.Manager();

    void SetUp() override {
        env.WriteBoxMeshPackage();
    }
    // What a map's load does to the resources before it reads the map: the
    // references drop their static meshes, then the unreferenced go.
    void MapLoadRelease() {
        CPropertyManager::Instance()->UnRegProperty();
        for (uint32_t kind : kMapLoadDigestedKinds) mgr->DigestResource(kind);
    }
    bool Loaded(KResource* resource) {
        CResourceHashTable* table = mgr->GetResourceHashTable(eResKind_StaticMesh);
        uint32_t id = INVALID_RESOURCE_ID;
        KResource* found = nullptr;
        return table && table->QueryResourceIDBy(resource->GetFullName(), id) == RESOURCE_FOUND &&
               table->QueryResourceObject(id, found) == RESOURCE_FOUND && found == resource;
    }
};

TEST_F(ResourceHoldTest, AHeldMeshOutlivesTheMapLoadAndTheNextQueryFindsTheSameObject) {
    auto* property = MAKE(KStaticMeshProperity);
    property->SetFullPkgName(u"BOX.LID");
    KResource* lid = property->DirectGetResource();
    ASSERT_NE(lid, nullptr);
    {
        CResourceHold hold;
        hold.HoldProperty(property);
        hold.HoldProperty(property);  // one reference per resource
        EXPECT_EQ(hold.Count(), 1);
        EXPECT_EQ(lid->GetRefCount(), 2);
        MapLoadRelease();
        EXPECT_EQ(property->GetHeldResource(), nullptr) << "the device-loss pass dropped the reference";
        ASSERT_FALSE(lid->IsDestroyed());
        EXPECT_TRUE(Loaded(lid));
        EXPECT_EQ(property->DirectGetResource(), lid) << "found loaded, not read again";
        EXPECT_EQ(lid->GetRefCount(), 2);
        hold.Release();
        EXPECT_EQ(hold.Count(), 0);
    }
    EXPECT_EQ(lid->GetRefCount(), 1);
    EXPECT_FALSE(lid->IsDestroyed());
    EXPECT_TRUE(Loaded(lid));
}

TEST_F(ResourceHoldTest, AHeldMeshThatNobodyTakesAgainIsUnloadedWhenTheHoldEnds) {
    auto* taken = MAKE(KStaticMeshProperity);
    auto* dropped = MAKE(KStaticMeshProperity);
    taken->SetFullPkgName(u"BOX.LID");
    dropped->SetFullPkgName(u"BOX.BASE");
    KResource* lid = taken->DirectGetResource();
    KResource* base = dropped->DirectGetResource();
    ASSERT_NE(lid, nullptr);
    ASSERT_NE(base, nullptr);
    CResourceHold hold;
    hold.HoldProperty(taken);
    hold.HoldProperty(dropped);
    MapLoadRelease();
    ASSERT_FALSE(base->IsDestroyed());
    // Only the first reference asks for its mesh again.
    EXPECT_EQ(taken->DirectGetResource(), lid);
    dropped->SetFullPkgName(u"NONE.NONE");
    hold.Release();
    EXPECT_TRUE(base->IsDestroyed()) << "as the map load's digest would have unloaded it";
    EXPECT_FALSE(Loaded(base));
    EXPECT_FALSE(lid->IsDestroyed());
    EXPECT_TRUE(Loaded(lid));
    // Asked for again, it is read again: a new object.
    dropped->SetFullPkgName(u"BOX.BASE");
    KResource* again = dropped->DirectGetResource();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, base);
}

}  // namespace
