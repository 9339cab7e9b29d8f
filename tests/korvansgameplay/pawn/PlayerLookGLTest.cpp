// The player's look drawn on the OpenGL device: a player of character type
// 0 built from the sample tree's look record and items (body parts "U01"
// and "L01" of package "A01", face and hair of "HEAD5000", the cape
// "ACIB01"), drawn offscreen and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "actors/ActorManager.h"
#include "actors/KCloakMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "character/PlayerAttrManager.h"
#include "core/FrameTimer.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"

namespace {

constexpr const char16_t* kChecker = u"TEXTURE5000.CHECKER";

// One item row as the sample item table writes it.
std::unique_ptr<SITEMATTR> SampleItem(uint32_t id, uint16_t cls, const char16_t* mesh, const char16_t* body,
                                      const char16_t* animation = u"NONE") {
    auto attr = std::make_unique<SITEMATTR>();
    attr->unItemID = id;
    attr->wClassify = cls;
    attr->vecstrStatMesh1PkName = {KBasicString(mesh)};
    attr->strStatMeshMaterial1PkName = {KBasicString(kChecker)};
    attr->vecstrStatMesh2PkName = {KBasicString(u"NONE")};
    attr->vecstrStatMeshMaterial2PkName = {KBasicString(u"NONE")};
    attr->strResourceName1 = KBasicString(body);
    attr->strResourceName2 = KBasicString(kChecker);
    attr->strResourceName3 = KBasicString(animation);
    // Body parts keep their material name (system flag 4).
    if (cls == 109 || cls == 110) attr->dwSystemFunctionFlag = ESFF_KeepMaterialName;
    return attr;
}

TEST(PlayerLookGLTest, TheSamplePlayerIsDrawnWithBodyHeadAndCape) {
    RecordTestEnvironment env;
    TestClockScope clock;
    KSingletonScope singletons;
    CFrameTimer* timer = singletons.Fresh<CFrameTimer>();
    timer->Init();
    GLRendererFixture gl(96, 96);
    if (!gl.Ready()) GTEST_SKIP() << gl.Why();
    env.WriteSamplePackages();

    CItemManager* items = singletons.Fresh<CItemManager>();
    items->m_arrpItemAttr.resize(2000);
    items->m_arrpItemAttr[101] = SampleItem(101, 601, u"HEAD5000.HAIRM", u"NONE");
    items->m_arrpItemAttr[102] = SampleItem(102, 600, u"HEAD5000.FACEM", u"NONE");
    items->m_arrpItemAttr[103] = SampleItem(103, 109, u"NONE", u"A01.U01");
    items->m_arrpItemAttr[104] = SampleItem(104, 110, u"NONE", u"A01.L01");
    items->m_arrpItemAttr[1105] = SampleItem(1105, 114, u"ACIB01.001", u"NONE", u"ACIB01.A01");
    CPlayerAttrManager* attrs = singletons.Fresh<CPlayerAttrManager>();
    SPCAttrData look;
    look.m_strDefaultSkelAnim = KBasicString(u"A001.001");
    look.m_unHairItemID = 101;
    look.m_unFaceItemID = 102;
    look.m_unUpperBodyItemID = 103;
    look.m_unLowBodyItemID = 104;
    look.m_oBoxData = SBoundingBoxData{100, 20, 100, 0};
    attrs->SetSkelMeshData(0, look);

    auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(player, nullptr);
    player->SetupProperties();
    player->InitProperties();
    player->SetCharacterType(0);
    ASSERT_EQ(player->InitMeshData(), 0);
    // The default model: both body parts, face and hair hung on their slots.
    ASSERT_EQ(player->m_vecpMeshSection.Count(), 2);
    EXPECT_EQ(player->m_vecpMeshSection[0]->m_strSkelMeshResname, u"A01.U01");
    EXPECT_EQ(player->m_vecpMeshSection[1]->m_strSkelMeshResname, u"A01.L01");
    EXPECT_NE(player->m_apAttachment[KPlayerBase::kAttachFace], nullptr);
    EXPECT_NE(player->m_apAttachment[KPlayerBase::kAttachHair], nullptr);
    // The cape, worn in the doll's cloak position.
    ASSERT_EQ(player->AttachEquip(1105, 12), 1);
    auto* cloak = dynamic_cast<KCloakMeshActor*>(player->m_apAttachment[3]);
    ASSERT_NE(cloak, nullptr);
    player->m_bLighting = 0;
    if (cloak->m_pSkelMeshActor) cloak->m_pSkelMeshActor->m_bLighting = 0;

    player->DirectQueryResource();
    ASSERT_EQ(player->m_pResourceState, CSkelMeshActorStateFadeInWork::Instance());

    // Seen from -y: world x to the left of the screen, z up, 30 units each way.
    KMatrix projection;
    projection.m[0][0] = -1.0f / 30.0f;
    projection.m[1][1] = 0.0f;
    projection.m[2][1] = 1.0f / 30.0f;
    projection.m[2][2] = 0.0f;
    projection.m[3][1] = -10.0f / 30.0f;
    projection.m[3][2] = 0.5f;
    const KMatrix identity;
    const KColor black(255, 0, 0, 0);
    auto draw = [&]() {
        gl->Lock(gl.Record());
        gl->Clear(gl.Record(), 0, 1, 1, &black, 1.0f);
        gl->SetTransform(2, &identity);
        gl->SetTransform(3, &projection);
        player->Render(nullptr, nullptr, 0);
        gl->UnLock();
        return gl.ReadBack();
    };
    auto tick = [&](double seconds) {
        clock.AdvanceMs(uint32_t(std::lround(seconds * 1000.0)));
        timer->Update();
        player->Tick(seconds);
    };
    // Screen x = 48 - 48 wx / 30, screen y = 48 - 48 (wz - 10) / 30.
    auto covered = [](const std::vector<uint32_t>& px, int x0, int x1, int y0, int y1) {
        size_t n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += (px[size_t(y) * 96 + size_t(x)] & 0x00FFFFFFu) ? 1 : 0;
        return n;
    };

    // Nothing while the model is still transparent; then, faded in over
    // the next ticks (the cape's own actor a little later), the body
    // (wx 0 to 10, wz 0 to 20: screen x 32 to 48, y 32 to 64) and the cape
    // beside it (wx -12 to -2: screen x 51 to 67).
    const std::vector<uint32_t> before = draw();
    ASSERT_EQ(before.size(), 96u * 96u);
    EXPECT_EQ(covered(before, 0, 96, 0, 96), 0u);
    for (int k = 0; k < 10; ++k) tick(0.1);
    EXPECT_EQ(player->m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
    const std::vector<uint32_t> after = draw();
    EXPECT_GT(covered(after, 32, 48, 32, 64), 150u);  // the body
    EXPECT_GT(covered(after, 51, 67, 32, 64), 40u);   // the cape
    EXPECT_EQ(covered(after, 0, 20, 0, 96), 0u);      // nothing far to the right of the model
    // Face and hair above the body (wz 22 to 31: screen y 14 to 29).
    EXPECT_GT(covered(after, 33, 48, 14, 30), 60u);
    player->Destroy();
}

}  // namespace
