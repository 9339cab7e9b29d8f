// The grass group and the warp door drawn by the renderer over OpenGL
// (SDL_VIDEODRIVER=offscreen), seen from the front: each element of the
// group and the door show at their places, the gaps between stay empty.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MaterialTestSupport.h"
#include "MeshActorTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "actors/ActorManager.h"
#include "actors/KMesh.h"
#include "actors/KMeshActor.h"
#include "resources/KResourceProperity.h"
#include "resources/KMaterial.h"
#include "scene/KCarrierPoint.h"
#include "scene/KViewport.h"

namespace {

constexpr uint32_t kAnimGLSize = 64;

int AnimGLLuma(uint32_t c) { return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF); }

class AnimMeshActorGLTest : public ::testing::Test {
public:
    ~AnimMeshActorGLTest() noexcept override {}

protected:
    void SetUp() override {
        env.WriteSamplePackages();
        m_GL = std::make_unique<GLRendererFixture>(kAnimGLSize, kAnimGLSize, true);
        if (m_GL->NoDevice()) GTEST_SKIP() << m_GL->Why();
        ASSERT_TRUE(m_GL->Ready()) << m_GL->Why();
    }
    void TearDown() override { m_GL.reset(); }

    static void MakeWhite(KMeshActor* actor) {
        actor->m_bLighting = 0;
        actor->m_bUseLightOperation = 0;
        for (KMaterialProperity*& p : actor->m_vecpMeshMaterialProp) {
            if (p && !p->IsDestroyed()) p->Destroy();
            p = MakeTestMaterialProperty(u"T.WHITE");
        }
    }

    // One frame seen from y = -50 looking along +y: screen x is world -x,
    // screen up is world z, 100 units across.
    std::vector<uint32_t> Draw(KActor* actor) {
        KD3DInterface& r = m_GL->Renderer();
        const KColor black(255, 0, 0, 0);
        EXPECT_EQ(r.Lock(m_GL->Record()), 0);
        EXPECT_EQ(r.Clear(m_GL->Record(), 0, 1, 1, &black, 1.0f), 0);
        KMatrix view, projection;
        view.m[0][0] = -1.0f;  // a turn, not a mirror: world x runs to the screen's left
        view.m[1][1] = 0.0f;
        view.m[2][2] = 0.0f;
        view.m[2][1] = 1.0f;  // z up the screen
        view.m[1][2] = 1.0f;  // y into the screen
        view.m[3][2] = 50.0f;
        projection.m[0][0] = 0.02f;
        projection.m[1][1] = 0.02f;
        projection.m[2][2] = 1.0f / 100.0f;
        r.SetTransform(2, &view);
        r.SetTransform(3, &projection);
        actor->Render(&m_Viewport, nullptr, kRenderModeAll);
        EXPECT_EQ(r.UnLock(), 0);
        return m_GL->ReadBack();
    }
    // The luma at world (x, z).
    static int At(const std::vector<uint32_t>& px, float x, float z) {
        const int column = int((-x * 0.02f + 1.0f) * 0.5f * float(kAnimGLSize));
        const int row = int((1.0f - z * 0.02f) * 0.5f * float(kAnimGLSize));
        return AnimGLLuma(px[size_t(row) * kAnimGLSize + size_t(column)]);
    }

    TestClockScope clock;
    RecordTestEnvironment env;
    std::unique_ptr<GLRendererFixture> m_GL;
    KViewport m_Viewport;
};

TEST_F(AnimMeshActorGLTest, EachElementOfTheGrassGroupDrawsAtItsOffset) {
    auto* grass = static_cast<KAnimMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KAnimMeshActor)));
    grass->SetupProperties();
    grass->SetMeshName(KBasicString(u"ANIMMESH5000.FLAG"));
    ASSERT_EQ(grass->DirectQueryResource(), 0);
    MakeWhite(grass);
    grass->m_bAttachTerrain = 0;
    grass->m_bUseScale = 0;
    grass->m_bUseRotate = 0;
    grass->m_wElementNum = 3;
    // The flag spans x 0..20 and z 0..20 from its origin.
    grass->SetPosition(KVector3{-10.0f, 0.0f, -10.0f});
    for (const KVector3& v : {KVector3{5.0f, 0.0f, 0.0f}, KVector3{-30.0f, 0.0f, 0.0f}, KVector3{30.0f, 0.0f, 0.0f}}) {
        grass->m_vecBiasTranslate.PushBack(v);
        grass->m_vecBiasScale.PushBack(KVector3{1.0f, 1.0f, 1.0f});
        grass->m_vecBiasRotate.PushBack(0.0f);
    }
    const std::vector<uint32_t> px = Draw(grass);
    ASSERT_EQ(px.size(), size_t(kAnimGLSize) * kAnimGLSize);
    EXPECT_GT(At(px, 0.0f, 0.0f), 600);    // element 0 at the actor, not at its stored offset
    EXPECT_GT(At(px, -30.0f, 0.0f), 600);  // element 1
    EXPECT_GT(At(px, 30.0f, 0.0f), 600);   // element 2
    EXPECT_LT(At(px, -15.0f, 0.0f), 60);   // the gaps
    EXPECT_LT(At(px, 15.0f, 0.0f), 60);
    EXPECT_LT(At(px, 0.0f, 20.0f), 60);    // above the quads
    grass->Destroy();
}

TEST_F(AnimMeshActorGLTest, TheDoorDrawsAtItsPointAndHidesWhileDisabled) {
    auto* door = static_cast<KDoorCarrierPoint*>(KObject::CreateObject(KRUNTIME_CLASS(KDoorCarrierPoint)));
    door->SetupProperties();
    door->SetPosition(KVector3{20.0f, 0.0f, -30.0f});
    door->InitProperties();
    ASSERT_NE(door->m_pCarrierMesh, nullptr);
    ASSERT_EQ(door->m_pCarrierMesh->DirectQueryResource(), 0);
    MakeWhite(door->m_pCarrierMesh);
    // The door quad: 30 wide about the point, 60 high from it.
    const std::vector<uint32_t> px = Draw(door);
    ASSERT_EQ(px.size(), size_t(kAnimGLSize) * kAnimGLSize);
    EXPECT_GT(At(px, 20.0f, 0.0f), 600);
    EXPECT_GT(At(px, 10.0f, 20.0f), 600);
    EXPECT_LT(At(px, -20.0f, 0.0f), 60);
    EXPECT_LT(At(px, 20.0f, -40.0f), 60);
    door->m_bEnableCarrier = 0;
    const std::vector<uint32_t> hidden = Draw(door);
    EXPECT_LT(At(hidden, 20.0f, 0.0f), 60);
    door->Destroy();
}

}  // namespace
