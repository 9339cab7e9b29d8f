// The pet page's doll on the OpenGL device: the pet kind's NPC model drawn
// into the page's 218 x 110 texture at its yaw, read back: an upright quad
// edge-on at yaw 0; a quarter turn on, transparent at the corners and the
// figure between them; a smaller figure once the doll has turned a further
// eighth of a turn, tick by tick.
#include <gtest/gtest.h>

#include <vector>

#include "GfxDevice.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "actors/ActorManager.h"
#include "actors/KSkeletalMeshActor.h"
#include "core/FrameTimer.h"
#include "pets/KPetInfoPage.h"
#include "render/KD3DInterface.h"
#include "resources/KTexture.h"
#include "world/NPCManager.h"

namespace {

TEST(PetDollGLTest, TheDollIsDrawnIntoThePagesTextureAndTurns) {
    RecordTestEnvironment env;
    TestClockScope clock;
    KSingletonScope singletons;
    CFrameTimer* timer = singletons.Fresh<CFrameTimer>();
    timer->Init();
    GLRendererFixture gl(800, 600);
    if (!gl.Ready()) GTEST_SKIP() << gl.Why();
    env.WriteSamplePackages();
    // The pet kind's NPC wears the sample's upright quad UIQ001, seen whole from
    // the camera of a model of size 400.
    constexpr uint16_t kKind = 54;
    CNPCManager* npcs = singletons.Fresh<CNPCManager>();
    while (npcs->m_vecNPCData.Count() <= kKind) npcs->m_vecNPCData.PushBack(nullptr);
    auto* npc = new SNPCData;
    npc->wNpcID = kKind;
    npc->m_strMeshName = KBasicString(u"SYSTEM01.UIQ001");
    npc->m_strAnimName = KBasicString(u"SYSTEM01.UIA001");
    npc->m_strMaterialName = KBasicString(u"SYSTEM01.UIT001");
    npc->m_strMaterialName2 = KBasicString(u"SYSTEM01.UIT002");
    npc->m_wCollision[2] = 400;
    npcs->m_vecNPCData[kKind] = npc;

    auto* page = static_cast<KPetInfoPage*>(KObject::CreateObject(KRUNTIME_CLASS(KPetInfoPage)));
    ASSERT_NE(page, nullptr);
    page->m_nWidth = 376;
    page->m_nHeight = 436;
    page->InitWindow();
    KMCBookDoll& doll = page->m_Doll;
    ASSERT_NE(doll.m_pDoll, nullptr);
    ASSERT_NE(doll.m_pRenderTexture, nullptr);
    page->LoadNPCDoll(kKind);
    ASSERT_EQ(page->m_bDollLoaded, 1);
    doll.m_pDoll->m_bLighting = 0;
    auto tick = [&](int32_t ticks) {
        for (int32_t k = 0; k < ticks; ++k) {
            clock.AdvanceMs(100);
            timer->Update();
            doll.Tick(0.1, nullptr, nullptr, KPoint{-1, -1});
        }
    };
    auto pixels = [&]() -> std::vector<uint32_t> {
        const int32_t before = doll.m_nRenders;
        gl->Lock(gl.Record());
        page->RenderNPCDoll(KPoint{0, 0});
        gl->UnLock();
        EXPECT_EQ(doll.m_nRenders, before + 1);
        Platform::GfxRef<Platform::GfxSurface> surface;
        auto* texture = static_cast<Platform::GfxTexture*>(gl->FindDeviceTexture(doll.m_pRenderTexture));
        if (!texture || texture->GetSurfaceLevel(0, surface.Out()) != Platform::GfxResult::Ok) return {};
        std::vector<uint32_t> px;
        uint32_t width = 0, height = 0;
        if (gl->GetDevice()->ReadSurfacePixels(surface.Get(), &px, &width, &height) != Platform::GfxResult::Ok) return {};
        EXPECT_EQ(width, uint32_t(KPetInfoPage::kDollWidth));
        EXPECT_EQ(height, uint32_t(KPetInfoPage::kDollHeight));
        return px;
    };
    auto covered = [](const std::vector<uint32_t>& px) {
        size_t n = 0;
        for (uint32_t word : px) n += word != 0 ? 1 : 0;
        return n;
    };
    tick(10);
    EXPECT_EQ(doll.m_pDoll->m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
    // A pet doll has no turn of its own: at yaw 0 the upright quad stands
    // edge-on to the camera and covers nothing; a quarter turn faces it.
    const std::vector<uint32_t> edgeOn = pixels();
    ASSERT_FALSE(edgeOn.empty());
    EXPECT_EQ(covered(edgeOn), 0u) << "drawn at the yaw alone";
    doll.m_nYaw = KMCBookDoll::kQuarterTurn;
    pixels();
    tick(1);
    const std::vector<uint32_t> facing = pixels();
    ASSERT_FALSE(facing.empty());
    EXPECT_EQ(facing.front(), 0u) << "transparent around the figure";
    EXPECT_EQ(facing.back(), 0u);
    const size_t front = covered(facing);
    EXPECT_GT(front, 0u);
    EXPECT_LT(front, facing.size());
    // Turning (the mode a held turn button sets) adds 1024 units a tick:
    // after an eighth of a turn the quad shows obliquely, a smaller figure.
    // Frame by frame as the game draws it (a tick skins the doll as the
    // last drawing turned it); the drawing follows the turn.
    doll.m_byRotateMode = 1;
    std::vector<uint32_t> turned;
    for (int32_t k = 0; k < KMCBookDoll::kFullTurn / 8 / KMCBookDoll::kTurnStep; ++k) {
        tick(1);
        turned = pixels();
    }
    tick(1);
    turned = pixels();
    EXPECT_EQ(doll.m_nYaw, KMCBookDoll::kQuarterTurn + KMCBookDoll::kFullTurn / 8 + KMCBookDoll::kTurnStep);
    ASSERT_EQ(turned.size(), facing.size());
    EXPECT_NE(turned, facing);
    EXPECT_GT(covered(turned), 0u);
    EXPECT_LT(covered(turned), front);
    page->Destroy();
}

}  // namespace
