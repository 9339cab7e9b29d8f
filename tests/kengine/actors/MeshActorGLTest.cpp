// A static mesh actor drawn by the renderer over OpenGL
// (SDL_VIDEODRIVER=offscreen): the sample box lit by the sun and a dynamic
// light reads back brighter near the light, and the night light draws the
// first section with the night material.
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
#include "resources/KTexture.h"
#include "scene/KLight.h"
#include "scene/KViewport.h"

namespace {

constexpr uint32_t kMeshGLSize = 64;

int MeshGLLuma(uint32_t c) { return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF); }

class MeshActorGLTest : public ::testing::Test {
public:
    ~MeshActorGLTest() noexcept override {}

protected:
    void SetUp() override {
        env.WriteSamplePackages();
        m_GL = std::make_unique<GLRendererFixture>(kMeshGLSize, kMeshGLSize, true);
        if (m_GL->NoDevice()) GTEST_SKIP() << m_GL->Why();
        ASSERT_TRUE(m_GL->Ready()) << m_GL->Why();
        m_pActor = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
        m_pActor->SetupProperties();
        m_pActor->SetMeshName(KBasicString(u"STATICMESH5000.BOX"));
        ASSERT_EQ(m_pActor->DirectQueryResource(), 0);
        ASSERT_EQ(m_pActor->PossessResource(), 1);
        m_pActor->m_bUseLightOperation = 0;  // the sample's vertex colours would darken the faces
        // Every section white, so that only the light makes a difference.
        for (KMaterialProperity*& p : m_pActor->m_vecpMeshMaterialProp) {
            if (p && !p->IsDestroyed()) p->Destroy();
            p = MakeTestMaterialProperty(u"T.WHITE");
        }
    }
    void TearDown() override {
        if (m_pActor && !m_pActor->IsDestroyed()) m_pActor->Destroy();
        m_GL.reset();
    }

    // One frame of the box seen from above, its top face filling the window.
    std::vector<uint32_t> Draw() {
        KD3DInterface& r = m_GL->Renderer();
        const KColor black(255, 0, 0, 0);
        EXPECT_EQ(r.Lock(m_GL->Record()), 0);
        EXPECT_EQ(r.Clear(m_GL->Record(), 0, 1, 1, &black, 1.0f), 0);
        KMatrix view, projection;
        view.m[2][2] = -1.0f;  // looking down the z axis from z = 20
        view.m[3][2] = 20.0f;
        projection.m[0][0] = 0.1f;
        projection.m[1][1] = 0.1f;
        projection.m[2][2] = 1.0f / 40.0f;
        r.SetTransform(2, &view);
        r.SetTransform(3, &projection);
        m_pActor->Render(&m_Viewport, nullptr, kRenderModeAll);
        EXPECT_EQ(r.UnLock(), 0);
        return m_GL->ReadBack();
    }

    TestClockScope clock;
    RecordTestEnvironment env;
    std::unique_ptr<GLRendererFixture> m_GL;
    KViewport m_Viewport;
    KStaticMeshActor* m_pActor = nullptr;
};

TEST_F(MeshActorGLTest, TheBoxIsBrighterNearADynamicLight) {
    auto* sun = static_cast<KSunLight*>(KObject::CreateObject(KRUNTIME_CLASS(KSunLight)));
    sun->SetupProperties();
    sun->m_oDiffuse.SetColor(0.2f, 0.2f, 0.2f, 1.0f);
    sun->m_oAmbient.SetColor(0.1f, 0.1f, 0.1f, 1.0f);
    sun->m_vDirection = KVector3{0, 0, -1};
    sun->InitProperties();
    auto* lamp = static_cast<KDynamicLight*>(KObject::CreateObject(KRUNTIME_CLASS(KDynamicLight)));
    lamp->SetupProperties();
    lamp->m_oDiffuse.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    lamp->m_oAmbient.SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    lamp->m_fRangePty = 40.0f;
    lamp->SetRange();
    lamp->m_Pos = KVector3{12.0f, 12.0f, 14.0f};  // over the top face's +x +y corner
    lamp->InitProperties();
    // The light reaches the faces through the light operation (lit vertex
    // colours times the texture); the sample's top face is dark red.
    m_pActor->m_bUseLightOperation = 1;
    m_pActor->m_bLightDirty = 0;
    m_pActor->m_vecpLight.PushBack(sun);
    m_pActor->m_vecpLight.PushBack(lamp);

    const std::vector<uint32_t> px = Draw();
    ASSERT_EQ(px.size(), size_t(kMeshGLSize) * kMeshGLSize);
    // Screen x follows +x, screen rows go down as y grows downwards.
    const int nearLight = MeshGLLuma(px[size_t(6) * kMeshGLSize + (kMeshGLSize - 7)]);
    const int farLight = MeshGLLuma(px[size_t(kMeshGLSize - 7) * kMeshGLSize + 6]);
    EXPECT_GT(nearLight, 2 * farLight) << nearLight << " against " << farLight;
    EXPECT_GT(farLight, 0);  // the sun still lights the far corner
    m_pActor->m_vecpLight.Resize(0);
    sun->Destroy();
    lamp->Destroy();
}

TEST_F(MeshActorGLTest, TheNightLightDrawsTheFirstSectionWithTheNightMaterial) {
    m_pActor->m_bLighting = 0;
    const std::vector<uint32_t> day = Draw();
    KTexture* red = MakeTestTexture(2, 255, 0, 0);
    red->AddRef();
    KMaterialProperity* night = CreateMaterialProperity();
    night->SetFullPkgName(u"T.NIGHT");
    night->m_pResource = red;
    m_pActor->m_pNightMaterialProp = night;
    m_pActor->m_bActiveNightLight = 1;
    const std::vector<uint32_t> lit = Draw();
    ASSERT_EQ(day.size(), lit.size());
    ASSERT_FALSE(day.empty());
    const uint32_t centre = uint32_t(kMeshGLSize / 2 * kMeshGLSize + kMeshGLSize / 2);
    // The top face belongs to the first section: white by day, red at night.
    EXPECT_GT((day[centre] >> 8) & 0xFF, 200u);
    EXPECT_GT((lit[centre] >> 16) & 0xFF, 200u);
    EXPECT_LT((lit[centre] >> 8) & 0xFF, 40u);
}

}  // namespace
