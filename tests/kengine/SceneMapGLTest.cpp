// The scene map's frame on the OpenGL device (offscreen, read back): with
// the level light off the frame is cleared to grey (127, 127, 127) above the
// terrain and the terrain is drawn below the horizon; hole cells ("TERRAIN.000")
// show the clear grey through the ground.
#include <gtest/gtest.h>

#include <vector>

#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "StreamTestSupport.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

constexpr uint32_t kSceneGLSize = 64;

TEST(SceneMapGL, GreyAboveTheHorizonTerrainBelowAndHolesShowTheClear) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();  // the terrain atlas "TERRAIN.GRASS"
    GLRendererFixture gl(kSceneGLSize, kSceneGLSize, true);
    if (gl.NoDevice()) GTEST_SKIP() << gl.Why();
    ASSERT_TRUE(gl.Ready()) << gl.Why();
    KSingletonScope singletons;
    CTerrainMaterialRiri* book = singletons.Fresh<CTerrainMaterialRiri>();
    KMatCodeBook* grass = new KMatCodeBook;
    grass->m_ResName.SetResName(KBasicString(u"TERRAIN.GRASS"));
    grass->m_nElementType = KMatCodeBook::ELEMENT_SINGLE;
    grass->A.Element = u"Grass";
    grass->A.Group = u"Ground";
    ASSERT_EQ(book->AddTexture(grass), 0);

    KLevel* previousLevel = g_pActiveLevel;
    KViewport* previousCamera = g_pActiveViewport;
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ASSERT_NE(level, nullptr);
    g_pActiveLevel = level;
    ASSERT_EQ(level->NewTerrain(KBasicString(u"FLAT"), 16, 512, 512, KBasicString(u"Grass")), 0);
    level->m_bLevelLightEnable = 0;
    auto* camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    ASSERT_NE(camera, nullptr);
    camera->SetWindowRecord(*gl.Record());
    // Low over the ground, looking level along +x: sky in the upper half.
    camera->SetCamera(KVector3{-200.0f, 0.0f, 20.0f}, KVector3{200.0f, 0.0f, 10.0f}, KVector3{0.0f, 0.0f, 1.0f});
    camera->ComputeFurstum();
    SetActiveViewport(camera);
    level->AddKViewport(camera);
    for (KTerrainSection& section : level->m_pTerrain->m_Sections)
        for (KMaterialProperity* m : section.m_vecpSlotMaterial)
            if (m) m->DirectGetResource();

    auto frame = [&] {
        level->m_pSceneMap->GenerateSceneNode(&level->m_Octree, camera);
        level->m_pSceneMap->RenderScene(level);
        return gl.ReadBack();
    };
    const std::vector<uint32_t> lit = frame();
    ASSERT_EQ(lit.size(), size_t(kSceneGLSize) * kSceneGLSize);
    const uint32_t top = lit[size_t(2) * kSceneGLSize + kSceneGLSize / 2];
    const uint32_t bottom = lit[size_t(kSceneGLSize - 3) * kSceneGLSize + kSceneGLSize / 2];
    EXPECT_EQ(top & 0xFFFFFF, 0x7F7F7Fu) << std::hex << top;
    EXPECT_NE(bottom & 0xFFFFFF, 0x7F7F7Fu) << std::hex << bottom;

    // Every cell a hole: the grey shows through.
    for (KTerrainSection& section : level->m_pTerrain->m_Sections)
        for (KMaterialProperity* m : section.m_vecpSlotMaterial)
            if (m) m->SetFullPkgName(u"TERRAIN.000");
    const std::vector<uint32_t> holes = frame();
    ASSERT_EQ(holes.size(), lit.size());
    EXPECT_EQ(holes[size_t(kSceneGLSize - 3) * kSceneGLSize + kSceneGLSize / 2] & 0xFFFFFF, 0x7F7F7Fu);

    level->m_vecpViewport.Resize(0);
    level->m_pViewport = nullptr;
    SetActiveViewport(previousCamera);
    g_pActiveLevel = previousLevel;
}

}  // namespace
