// A lit furniture piece on the OpenGL device (offscreen, read back): the
// light the guild manager spawns for a lamp from its resource's first
// light (range 40, the attenuations derived from it) brightens the table
// standing beside it, where it reaches, and leaves a table out of its
// reach as the sun alone draws it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineScopes.h"
#include "GameTestFixture.h"
#include "LevelTestSupport.h"
#include "MaterialTestSupport.h"
#include "MeshActorTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "actors/KMeshActor.h"
#include "furniture/KFurnitureActor.h"
#include "base/FurnitureData.h"
#include "guild/GuildManager.h"
#include "resources/KMaterial.h"
#include "resources/KResourceProperity.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KViewport.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

constexpr uint32_t kLightGLFrame = 64;

int LightGLLuma(uint32_t c) { return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF); }

class FurnitureLightGLTest : public GameTestFixture {
public:
    ~FurnitureLightGLTest() noexcept override {}

protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        m_Env.WriteSamplePackages();
        m_GL = std::make_unique<GLRendererFixture>(kLightGLFrame, kLightGLFrame, true);
        if (m_GL->NoDevice()) GTEST_SKIP() << m_GL->Why();
        ASSERT_TRUE(m_GL->Ready()) << m_GL->Why();
        Singletons().Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_pActive = std::make_unique<ActiveLevelScope>(m_pLevel);
        ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"HOUSE"), 16, 512, 512, KBasicString(u"Grass")), 0);
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_Sun = static_cast<KSunLight*>(KObject::CreateObject(KRUNTIME_CLASS(KSunLight)));
        m_Sun->SetupProperties();
        m_Sun->m_oDiffuse.SetColor(0.2f, 0.2f, 0.2f, 1.0f);
        m_Sun->m_oAmbient.SetColor(0.1f, 0.1f, 0.1f, 1.0f);
        m_Sun->m_vDirection = KVector3{0, 0, -1};
        m_Sun->InitProperties();
        // The table: the sample box, no light. The lamp: the same box with
        // one white light 14 units above its foot, range 40.
        m_TableRes.nKind = eFurnitureRes_StaticMesh;
        m_TableRes.m_vecpModelName1 = {KBasicString(u"STATICMESH5000.BOX")};
        m_LampRes = m_TableRes;
        SFurnitureLightRec light;
        light.vOffset = KVector3{0.0f, 0.0f, 14.0f};
        for (int c = 0; c < 3; ++c) light.abyDiffuse[c] = 255;
        light.fRange = 40.0f;
        light.fAttenuation0 = 1.0f;
        m_LampRes.m_vecpLightAttr = {light};
    }
    void TearDown() override {
        if (m_pGuild) m_pGuild->ClearAllFurnitureInfo();
        for (KFurnitureActor* piece : m_Pieces)
            if (piece && KObject::IsObjectFiled(piece) && !piece->IsDestroyed()) m_pLevel->DestroyKActor(piece);
        if (m_Sun && !m_Sun->IsDestroyed()) m_Sun->Destroy();
        m_pActive.reset();
        if (m_pLevel) {
            m_pLevel->Destroy();
            if (!KObject::IsObjectFiled(m_pLevel)) delete m_pLevel;
        }
        m_GL.reset();
    }

    KFurnitureActor* Spawn(SFurnitureInfo& record, SFurnitureRes& res, const KVector3& at) {
        KFurnitureActor* piece = m_pGuild->SpawnPieceAt(record, res, at, 0, true);
        if (!piece) return nullptr;
        m_Pieces.push_back(piece);
        auto* mesh = dynamic_cast<KStaticMeshActor*>(piece->m_pVisionActor);
        if (!mesh || mesh->DirectQueryResource() != 0 || mesh->PossessResource() != 1) return nullptr;
        // Every section white, so that only the light makes a difference.
        for (KMaterialProperity*& p : mesh->m_vecpMeshMaterialProp) {
            if (p && !p->IsDestroyed()) p->Destroy();
            p = MakeTestMaterialProperty(u"T.WHITE");
        }
        mesh->m_bUseLightOperation = 1;
        return piece;
    }

    // The piece seen from above, its box's top face filling the frame; the
    // frame's light list is handed to the piece's draw, and its mesh takes
    // the lights in its reach from it.
    std::vector<uint32_t> Draw(KFurnitureActor* piece, const KVector<KLight*>& lights) {
        auto* mesh = static_cast<KStaticMeshActor*>(piece->m_pVisionActor);
        mesh->UpdateLight(lights);
        KD3DInterface& r = m_GL->Renderer();
        const KColor black(255, 0, 0, 0);
        EXPECT_EQ(r.Lock(m_GL->Record()), 0);
        EXPECT_EQ(r.Clear(m_GL->Record(), 0, 1, 1, &black, 1.0f), 0);
        KMatrix view, projection;
        view.m[2][2] = -1.0f;  // looking down the z axis from z = 20 over the piece
        view.m[3][0] = -piece->m_Pos.x;
        view.m[3][1] = -piece->m_Pos.y;
        view.m[3][2] = 20.0f;
        projection.m[0][0] = 0.1f;
        projection.m[1][1] = 0.1f;
        projection.m[2][2] = 1.0f / 40.0f;
        r.SetTransform(2, &view);
        r.SetTransform(3, &projection);
        piece->Render(&m_Viewport, const_cast<KVector<KLight*>*>(&lights), kRenderModeAll);
        EXPECT_EQ(r.UnLock(), 0);
        return m_GL->ReadBack();
    }

    TestClockScope m_Clock;
    RecordTestEnvironment m_Env;
    std::unique_ptr<GLRendererFixture> m_GL;
    KLevel* m_pLevel = nullptr;
    std::unique_ptr<ActiveLevelScope> m_pActive;
    CGuildManager* m_pGuild = nullptr;
    KSunLight* m_Sun = nullptr;
    KViewport m_Viewport;
    SFurnitureRes m_TableRes, m_LampRes;
    std::vector<KFurnitureActor*> m_Pieces;
};

TEST_F(FurnitureLightGLTest, TheLampsLightBrightensTheTableInItsReachOnly) {
    SFurnitureInfo nearTable{301, 100, 1, 0, 0}, farTable{302, 100, 1, 0, 0}, lamp{303, 100, 1, 0, 0};
    nearTable.byCategory = farTable.byCategory = lamp.byCategory = eFurnitureCategory_Floor;
    KFurnitureActor* near = Spawn(nearTable, m_TableRes, KVector3{0.0f, 0.0f, 0.0f});
    KFurnitureActor* far = Spawn(farTable, m_TableRes, KVector3{200.0f, 0.0f, 0.0f});
    KFurnitureActor* lit = Spawn(lamp, m_LampRes, KVector3{12.0f, 12.0f, 0.0f});
    ASSERT_TRUE(near && far && lit);
    // The lamp's light: where its resource puts it, its attenuations from
    // its range.
    KDynamicLight* light = lit->m_pDLightActor;
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->m_Pos.z, lit->m_pVisionActor->m_Pos.z + 14.0f);
    EXPECT_FLOAT_EQ(light->m_fAttenuation1, 10.0f / 40.0f);
    EXPECT_FLOAT_EQ(light->m_fAttenuation2, 10.0f / 40.0f / 100.0f);
    EXPECT_EQ(m_pGuild->m_nLitFurnitureCount, 1);

    KVector<KLight*> sunOnly, withLamp;
    sunOnly.PushBack(m_Sun);
    withLamp.PushBack(m_Sun);
    withLamp.PushBack(light);
    // Screen x follows +x, screen rows go down as y grows downwards: the
    // corner toward the lamp is the top right one.
    auto corner = [](const std::vector<uint32_t>& px) { return LightGLLuma(px[size_t(6) * kLightGLFrame + (kLightGLFrame - 7)]); };
    const std::vector<uint32_t> nearDark = Draw(near, sunOnly), nearLit = Draw(near, withLamp);
    ASSERT_EQ(nearLit.size(), size_t(kLightGLFrame) * kLightGLFrame);
    EXPECT_GT(corner(nearDark), 0);  // the sun alone draws it
    EXPECT_GT(corner(nearLit), 2 * corner(nearDark)) << corner(nearLit) << " against " << corner(nearDark);
    const std::vector<uint32_t> farDark = Draw(far, sunOnly), farLit = Draw(far, withLamp);
    EXPECT_EQ(corner(farLit), corner(farDark));
    EXPECT_EQ(far->m_pVisionActor->m_vecpLight.Count(), 1);  // the sun only
}

}  // namespace
