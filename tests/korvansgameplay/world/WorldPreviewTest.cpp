// The preview objects and their records: the NPC preview's pawn, the player
// preview's motion and animation hooks, and hooks of records no preview holds.
#include <gtest/gtest.h>

#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/ClassPropertiesRiri.h"
#include "pawn/KNPCBase.h"
#include "world/KAttrRecords.h"
#include "pawn/KBrowserNPCMonster.h"
#include "world/KBrowserPreview.h"
#include "world/NPCManager.h"

namespace {

// Members are destroyed in reverse order of declaration, and the destructor body runs before any
// of them, so the objects in m_Made are destroyed while m_Env still holds the object system they
// belong to. Keep m_Env first when adding members.
class WorldPreviewTest : public ::testing::Test {
protected:
    void SetUp() override { m_Env.WriteSamplePackages(); }
    ~WorldPreviewTest() override {
        // A test may destroy an object itself, as the NPC preview test does, so those already
        // destroyed are skipped.
        for (KObject* o : m_Made)
            if (!o->IsDestroyed()) o->Destroy();
    }
    // The cast is unchecked: name must be the registered name of T or of a class derived from it.
    // A failed creation returns null and is not recorded, so callers have to test the result.
    template <class T>
    T* Make(const char16_t* name) {
        auto* object = static_cast<T*>(KObject::CreateObject(name));
        if (object) m_Made.push_back(object);
        return object;
    }
    // Finds the hook by the object's runtime class, then calls it directly. The ASSERTs leave only
    // this helper, so after a missing hook the calling test still runs on.
    static void Changed(KObject* object, const char16_t* member) {
        SClassVarInfo* var =
            CClassPropertiesRiri::Instance()->GetVarStructByName(object->GetRuntimeClass()->m_pszClassName, member);
        ASSERT_NE(var, nullptr);
        ASSERT_NE(var->m_pfnCallBack, nullptr);
        var->m_pfnCallBack(object);
    }

    RecordTestEnvironment m_Env;  // objects, a tree with the sample packages, a resource manager
    KSingletonScope m_Singletons;
    std::vector<KObject*> m_Made;
};

TEST_F(WorldPreviewTest, TheNPCPreviewMakesTicksAndDestroysItsPawn) {
    auto* preview = Make<KBrowserNPCMonster>(u"KBrowserNPCMonster");
    ASSERT_NE(preview, nullptr);
    // Without a pawn nothing runs.
    EXPECT_EQ(preview->Tick(0.1), 0);
    EXPECT_EQ(preview->Render(nullptr, nullptr), 0);
    EXPECT_EQ(preview->m_oAttr.m_pOwner, nullptr);

    // NPC 59999 from the table when it has one.
    CNPCManager* npcs = m_Singletons.Fresh<CNPCManager>();
    // The table is indexed by NPC id, so the row has to sit in slot 59999. Setting the other slots
    // to null first leaves that id as the one the table knows.
    npcs->m_vecNPCData.Resize(CNPCManager::kIdSlots);
    for (int32_t i = 0; i < CNPCManager::kIdSlots; ++i) npcs->m_vecNPCData[i] = nullptr;
    auto* row = new SNPCData;
    row->wNpcID = 59999;
    row->m_strName = u"Preview";
    npcs->m_vecNPCData[59999] = row;

    // The row must be in the table before this call, which makes the pawn and takes over the row's
    // name.
    preview->InitProperties();
    KNPCBase* pawn = preview->m_pPreviewNPC;
    ASSERT_NE(pawn, nullptr);
    EXPECT_EQ(pawn->m_bLighting, 0);
    EXPECT_EQ(pawn->m_pLevel, nullptr);  // never in a level
    EXPECT_EQ(preview->m_oAttr.m_pOwner, preview);
    EXPECT_EQ(preview->m_oAttr.m_oNPCAttr.m_strName.View(), u"Preview");
    EXPECT_EQ(preview->Tick(0.1), 0);

    // The pawn's pointer was kept from before, since Destroy clears the preview's own one.
    preview->Destroy();
    EXPECT_TRUE(pawn->IsDestroyed());
    EXPECT_EQ(preview->m_pPreviewNPC, nullptr);
    EXPECT_EQ(preview->Tick(0.1), 0);
    EXPECT_EQ(preview->Render(nullptr, nullptr), 0);
}

TEST_F(WorldPreviewTest, HooksOfRecordsNoPreviewHoldsLogAndDoNothing) {
    auto* attr = Make<KPCAttr>(u"KPCAttr");
    auto* motion = Make<KPCMotion>(u"KPCMotion");
    KLogCapture log;
    attr->m_strDefaultSkelAnim = u"SKELANIM5000.WALK";
    Changed(attr, u"m_strDefaultSkelAnim");
    // Called directly instead of through Changed, because the hook's return value is checked too.
    EXPECT_EQ(KPCMotion::MotionCallBackFun(motion), -1);
    EXPECT_TRUE(log.Contains(u"KPCAttr::AnimCallBackFun: the record is held by no preview player"));
    EXPECT_TRUE(log.Contains(u"KPCMotion::MotionCallBackFun: the record is held by no actor"));
    // The refusal comes before the name is copied into the inner record; the player preview test
    // shows that copy being made.
    EXPECT_EQ(attr->m_oPCAttr.m_strDefaultSkelAnim.Length(), 0);
}

TEST_F(WorldPreviewTest, ThePlayerPreviewTakesMotionsAndWarnsOncePerMismatchedAnimation) {
    auto* player = Make<KBrowserPlayer>(u"KBrowserPlayer");
    ASSERT_NE(player, nullptr);
    player->SetupProperties();
    player->InitProperties();
    EXPECT_EQ(player->m_oMotion.m_pActor, player);
    EXPECT_EQ(player->m_oAttr.m_pBrowserPlayer, player);
    EXPECT_EQ(player->GetClassKind(), 29);

    // The motion's play time plays its name at that rate.
    player->m_oMotion.m_oMotionAttr.strMotionName = u"WALK";
    player->m_oMotion.m_oMotionAttr.fMotionTrackTime = 0.5f;
    EXPECT_EQ(KPCMotion::MotionCallBackFun(&player->m_oMotion), 0);
    EXPECT_EQ(player->m_strDefaultMotion.View(), u"WALK");
    EXPECT_DOUBLE_EQ(player->m_dDefaultTrackTime, 0.5);

    // A first section without a mesh and a second with bones do not fit.
    player->AddSection(u"SKELETAL5000.NOSUCH", u"TEXTURE5000.CHECKER");
    // AddSection appends, so the section with the missing mesh stays first and the one with bones
    // second.
    player->AddSection(u"SKELETAL5000.MAN", u"TEXTURE5000.CHECKER");
    // Each round has its own log capture, so a count of 1 means one warning per change: not one
    // for each of the two sections, and not silence the second time.
    for (int change = 1; change <= 2; ++change) {
        KLogCapture log;
        player->m_oAttr.m_strDefaultSkelAnim = u"SKELANIM5000.WALK";
        Changed(&player->m_oAttr, u"m_strDefaultSkelAnim");
        EXPECT_EQ(player->m_oAttr.m_oPCAttr.m_strDefaultSkelAnim.View(), u"SKELANIM5000.WALK");
        EXPECT_EQ(player->m_pAnimResName->GetFullName().View(), u"SKELANIM5000.WALK");
        EXPECT_EQ(log.Count(u"WARNING!! Skeletal Mesh and Skeletal won't match !!!\n"), 1u) << change << log.Dump();
    }
}

}  // namespace
