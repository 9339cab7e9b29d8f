// The sample level "T001" (mesh actors and lights) written through the map
// saver and read back through LoadMap with every actor's fields.
#include <gtest/gtest.h>

#include <string>

#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "LevelTestSupport.h"
#include "LevelWriter.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"
#include "actors/KMeshActor.h"
#include "actors/KMobileStaticMesh.h"
#include "scene/KCarrierPoint.h"
#include "resources/KMaterial.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KTerrain.h"
#include "TerrainWriter.h"
#include "scene/TerrainMaterialRiri.h"
#include "EngineScopes.h"

namespace {

class LevelT001Test : public ::testing::Test {
public:
    ~LevelT001Test() noexcept override {}

protected:
    void SetUp() override {
        env.WriteSamplePackages();
        ASSERT_EQ(r.Build(), 0);
        m_Singletons.Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
    }

    // Writes T001 with a level of its own, then loads it into a new active level.
    KLevel* WriteAndLoad(KLogCapture& log) {
        auto* writer = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        g_pActiveLevel = writer;
        EXPECT_EQ(LevelWriter::FillT001Level(writer), 0);
        EXPECT_EQ(writer->SaveMap(KBasicString(LevelWriter::kT001LevelName), 1), 0) << log.Dump();
        writer->Destroy();
        auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        g_pActiveLevel = level;
        EXPECT_EQ(level->LoadMap(KBasicString(u"T001")), 0) << log.Dump();
        return level;
    }
    template <class T>
    static T* Find(KLevel* level, const char16_t* name) {
        KActor* a = level->FindKActorByName(KBasicString(name));
        return dynamic_cast<T*>(a);
    }
    static KBasicString MaterialName(KMeshActor* a, int32_t i) {
        return i < a->m_vecpMeshMaterialProp.Count() && a->m_vecpMeshMaterialProp[i]
                   ? a->m_vecpMeshMaterialProp[i]->GetFullName()
                   : KBasicString(u"<none>");
    }

    TestClockScope clock;
    RecordTestEnvironment env;
    NullRendererFixture r;
    KSingletonScope m_Singletons;
    ActiveLevelScope m_ActiveLevel;  // the active level there was comes back
};

TEST_F(LevelT001Test, EveryActorComesBackWithItsFields) {
    KLogCapture log;
    KLevel* level = WriteAndLoad(log);
    ASSERT_NE(level->m_pTerrain, nullptr);
    EXPECT_EQ(level->m_pTerrain->m_nTerrainWidth, 256);
    EXPECT_NE(level->m_pWeatherController, nullptr);
    EXPECT_NE(level->m_pSkyBox, nullptr);
    // Ten placed actors and the effect the warp point spawns into the level.
    EXPECT_EQ(level->GetActorList().Count(), 11);

    // The cube: its mesh, both materials (the second the translucent glass) and its box.
    auto* cube = Find<KStaticMeshActor>(level, u"T001Cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->m_strMeshResProp, KBasicString(u"STATICMESH5000.BOX"));
    ASSERT_EQ(cube->m_vecpMeshMaterialProp.Count(), 2);
    EXPECT_EQ(MaterialName(cube, 0), KBasicString(u"TEXTURE5000.CHECKER"));
    EXPECT_EQ(MaterialName(cube, 1), KBasicString(u"TEXTURE5000.GLASS"));
    EXPECT_FLOAT_EQ(cube->m_Pos.z, 10.0f);
    ASSERT_EQ(cube->DirectQueryResource(), 0);
    KMaterial* glass = cube->m_vecpMeshMaterialProp[1]->GetResource();
    ASSERT_NE(glass, nullptr);
    EXPECT_NE(glass->IsAlphaTexture(), 0);
    KMaterial* checker = cube->m_vecpMeshMaterialProp[0]->GetResource();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->IsAlphaTexture(), 0);

    // No mesh named: saved as the placeholder mesh.
    auto* placeholder = Find<KStaticMeshActor>(level, u"T001Placeholder");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->m_strMeshResProp, KBasicString(u"SYSTEM.ERROR"));
    EXPECT_EQ(placeholder->m_bUseWaterEffect, 0u);

    // The water surface and its mirror list.
    auto* water = Find<KStaticMeshActor>(level, u"T001Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->m_strMeshResProp, KBasicString(u"STATICMESH5000.SHINE"));
    EXPECT_EQ(water->m_bUseWaterEffect, 1u);
    ASSERT_NE(water->m_pWaterProp, nullptr);
    EXPECT_EQ(water->m_pWaterProp->m_strMirrorActorNameList, KBasicString(u"T001Cube,T001Lamp"));
    EXPECT_FLOAT_EQ(water->m_pWaterProp->m_fPlaneZ, 1.0f);
    EXPECT_EQ(water->m_pWaterProp->m_oBaseColor.r, 20);
    EXPECT_EQ(water->m_pWaterProp->m_oBaseColor.b, 90);
    water->m_pWaterProp->DigestMirrorActorList();
    ASSERT_EQ(water->m_pWaterProp->m_vecpMirrorActor.Count(), 2);
    EXPECT_EQ(water->m_pWaterProp->m_vecpMirrorActor[0], cube);

    // The night lamp and its shine.
    auto* lamp = Find<KStaticMeshActor>(level, u"T001Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->m_bAcceptNightLight, 1);
    EXPECT_EQ(lamp->m_bAcceptRandomLight, 0);
    EXPECT_EQ(lamp->m_bShowShine, 1);
    EXPECT_FLOAT_EQ(lamp->m_vShineOffset.z, 15.0f);
    EXPECT_EQ(lamp->m_strNightMaterialName, KBasicString(u"SYS.008"));
    EXPECT_EQ(lamp->m_strShineMeshName, KBasicString(u"SYSTEM.SHINE"));
    EXPECT_NE(lamp->m_pShineActor, nullptr);

    // The dynamic light: range, colour and the three effectors in order.
    auto* dynamic = Find<KDynamicLight>(level, u"T001Dynamic");
    ASSERT_NE(dynamic, nullptr);
    EXPECT_FLOAT_EQ(dynamic->m_fRange, 128.0f);
    EXPECT_FLOAT_EQ(dynamic->m_fRangePty, 128.0f);
    EXPECT_FLOAT_EQ(dynamic->m_fAttenuation1, 10.0f / 128.0f);
    EXPECT_FLOAT_EQ(dynamic->m_oDiffuse.m_G, 0.8f);
    ASSERT_EQ(dynamic->m_vecpEffectors.Count(), 3);
    const KLightEffector* rhythm = dynamic->m_vecpEffectors[0];
    const KLightEffector* onOff = dynamic->m_vecpEffectors[1];
    const KLightEffector* colour = dynamic->m_vecpEffectors[2];
    EXPECT_EQ(rhythm->m_nType, KLightEffector::EFFECTOR_RHYTHM);
    EXPECT_FLOAT_EQ(rhythm->m_fCycleTime, 1.0f);
    EXPECT_FLOAT_EQ(rhythm->m_RhythmRange.m_fMin, 0.5f);
    EXPECT_EQ(onOff->m_nType, KLightEffector::EFFECTOR_ONOFF);
    EXPECT_FLOAT_EQ(onOff->m_OnRange.m_fMax, 5.0f);
    EXPECT_FLOAT_EQ(onOff->m_BlinkRange.m_fMin, 0.25f);
    EXPECT_EQ(colour->m_nType, KLightEffector::EFFECTOR_COLOR);
    EXPECT_FLOAT_EQ(colour->m_fBlendRange, 0.25f);
    ASSERT_EQ(colour->m_vecpColors.Count(), 2);
    EXPECT_FLOAT_EQ(colour->m_vecpColors[1]->m_fTime, 1.0f);
    EXPECT_EQ(colour->m_vecpColors[0]->m_Color.r, 255);
    EXPECT_EQ(colour->m_vecpColors[1]->m_Color.b, 255);

    // The static light.
    auto* fixed = Find<KStaticLight>(level, u"T001Static");
    ASSERT_NE(fixed, nullptr);
    EXPECT_FLOAT_EQ(fixed->m_fRange, 150.0f);
    EXPECT_FLOAT_EQ(fixed->m_fAttenuation1, 0.05f);
    EXPECT_FLOAT_EQ(fixed->m_oDiffuse.m_B, 1.0f);
    EXPECT_FLOAT_EQ(fixed->m_oCurDiffuse.m_G, 0.6f);  // filled once by InitProperties

    // The grass group keeps its five offsets, within the disc.
    auto* grass = Find<KAnimMeshActor>(level, u"T001Grass");
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->m_strMeshResProp, KBasicString(u"ANIMMESH5000.FLAG"));
    EXPECT_EQ(grass->m_wElementNum, 5);
    ASSERT_EQ(grass->m_vecBiasTranslate.Count(), 5);
    for (const KVector3& v : grass->m_vecBiasTranslate) EXPECT_LE(v.x * v.x + v.y * v.y, 625.0f);
    EXPECT_EQ(grass->m_bUseScale, 0u);

    // The mobile box: rotation and a three-node path.
    auto* mobile = Find<KMobileStaticMesh>(level, u"T001Mobile");
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->m_oMobile.m_bRotationEnabled, 1);
    EXPECT_EQ(mobile->m_oMobile.m_cNumOfPathNode, 3);
    EXPECT_EQ(mobile->m_oMobile.m_v3dPathNode[2], KVector3(20.0f, 20.0f, 0.0f));

    // The warp points, registered with the level as they were read.
    auto* carrier = Find<KCarrierPoint>(level, u"T001Carrier");
    auto* door = Find<KDoorCarrierPoint>(level, u"T001Door");
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->m_strCarrierMeshName, KBasicString(u"WARP.001"));
    ASSERT_NE(door->m_pCarrierMesh, nullptr);
    int32_t registered = 0;
    for (const SCarrierPointInfo* record : level->m_vecpCarrierPointInfo)
        if (record && (record->m_pActor == carrier || record->m_pActor == door)) ++registered;
    EXPECT_EQ(registered, 2);
    level->Destroy();
}

TEST_F(LevelT001Test, TheTreeBuilderWritesT001OverTheTreesOwnFiles) {
    ASSERT_TRUE(GameTreeWriter::WriteTerrainSamples(env.Tree().Root()));
    CTerrainMaterialRiri::DestroyInstance();  // the builder reads the tree's own code book
    std::string error;
    ASSERT_TRUE(LevelWriter::WriteT001Level(env.Tree().Root(), &error)) << error;
    EXPECT_TRUE(env.Tree().Exists("ArchivesKeys/Scenes/T001.key"));
    EXPECT_EQ(g_pActiveLevel, m_ActiveLevel.Previous());  // put back
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    g_pActiveLevel = level;
    ASSERT_EQ(level->LoadMap(KBasicString(u"T001")), 0);
    // Ten placed actors and the effect the warp point spawns into the level.
    EXPECT_EQ(level->GetActorList().Count(), 11);
    auto* cube = Find<KStaticMeshActor>(level, u"T001Cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(MaterialName(cube, 1), KBasicString(u"TEXTURE5000.GLASS"));
    level->Destroy();
}

}  // namespace
