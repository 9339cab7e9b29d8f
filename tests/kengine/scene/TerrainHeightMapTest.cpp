// A terrain from a height-map bitmap, and the level's operation around it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "FileTestTree.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "RecordingRenderInterface.h"
#include "ValueScope.h"
#include "actors/KMeshActor.h"
#include "core/EngineSettings.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

// Stores the value least significant byte first, as bitmap headers hold their numbers: 54 becomes
// 54, 0, 0, 0. The buffer must already reach at + 4, since nothing here grows it.
void HeightMapPut32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
}

// A 24-bit bitmap of side x side pixels whose sampled byte (row y, column
// x of the height field) is 10 x + y.
std::vector<uint8_t> HeightMapBitmap(int32_t side, int32_t height = 0) {
    // Zero stands for a square bitmap; a second size is given only to get a file that must be
    // refused.
    if (height == 0) height = side;
    // One padding byte is enough to reach the format's four-byte row boundary for the sizes meant
    // to load: 9 gives 27 + 1 = 28, 17 gives 51 + 1 = 52.
    const size_t stride = size_t(3 * height + 1);
    // The zero fill also sets the header fields not written below, among them the compression
    // field at byte 30, where 0 means uncompressed.
    std::vector<uint8_t> b(54 + stride * size_t(side), 0);
    b[0] = 'B';
    b[1] = 'M';
    HeightMapPut32(b, 10, 54);
    HeightMapPut32(b, 18, uint32_t(side));
    HeightMapPut32(b, 22, uint32_t(height));
    b[28] = 24;
    // x picks the stored row and y the pixel in it. Only the first of a pixel's three bytes is
    // set. Values stay below 256 for the sides used, at most 10 * 16 + 16 = 176 for side 17.
    for (int32_t x = 0; x < side; ++x)
        for (int32_t y = 0; y < height; ++y) b[54 + size_t(x) * stride + size_t(3 * y)] = uint8_t(10 * x + y);
    return b;
}

class TerrainHeightMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTerrainMaterialRiri* book = m_Singletons.Fresh<CTerrainMaterialRiri>();
        ASSERT_EQ(book->AddTexture(LevelTestMaps::SingleCodeBook(u"TERRAIN.GRASS", u"Grass", nullptr)), 0);
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_NE(m_pLevel, nullptr);
    }
    // Samples turn into heights as (sample - 5) * 2. The file name is widened character by
    // character, so it must be plain ASCII.
    int New(const std::string& file, int32_t reuse, int32_t tileSize = 16) {
        return m_pLevel->NewTerrainFromHeightMap(KBasicString(u"HM"), KBasicString(std::u16string(file.begin(), file.end())),
                                                 tileSize, 5.0f, 2.0f, KBasicString(u"Grass"), reuse);
    }

    FileTestTree m_Tree;
    KObjectSystemScope m_Objects{true};
    KSingletonScope m_Singletons;
    KLevel* m_pLevel = nullptr;
};

TEST_F(TerrainHeightMapTest, SamplesBecomeSectionHeights) {
    m_Tree.Write("Game/hm.bmp", HeightMapBitmap(9));
    ASSERT_EQ(New("hm.bmp", 0), 0);
    KTerrain* terrain = m_pLevel->m_pTerrain;
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->m_nTerrainWidth, 128);
    EXPECT_EQ(terrain->m_strTerrainName, KBasicString(u"HM"));
    // Nine samples a side span eight 16-unit tiles, 128 units, which makes 32 walkable cells of 4
    // units each way.
    EXPECT_EQ(terrain->m_vecWalkableGrid.Count(), 32 * 32);
    // Section (row 2, column 3), vertex (i 1, j 0): sample row 2, column 4.
    KTerrainSection* s = terrain->GetSection(3, 2);
    ASSERT_EQ(s->m_vecVertex.Count(), 4);
    // Sample 42 gives (42 - 5) * 2 = 74. The next line checks vertex 2 (i 0, j 1), one sample row
    // up in column 3: 33 gives 56. Together they would expose swapped rows and columns.
    EXPECT_EQ(s->m_vecVertex[1].z, (float(10 * 4 + 2) - 5.0f) * 2.0f);
    EXPECT_EQ(s->m_vecVertex[2].z, (float(10 * 3 + 3) - 5.0f) * 2.0f);
    // Applied again onto the same terrain with the same sizes.
    ASSERT_EQ(New("hm.bmp", 1), 0);
    EXPECT_EQ(m_pLevel->m_pTerrain, terrain);
}

TEST_F(TerrainHeightMapTest, BitmapsOfTheWrongKindOrSizeAreRefused) {
    std::vector<uint8_t> good = HeightMapBitmap(9);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"not BM", good});
    cases.back().bytes[0] = 'X';
    cases.push_back({"compressed", good});
    cases.back().bytes[30] = 1;
    cases.push_back({"32 bits", good});
    cases.back().bytes[28] = 32;
    cases.push_back({"not square", HeightMapBitmap(9, 5)});
    cases.push_back({"side not 2^k + 1", HeightMapBitmap(10)});
    // Drops more than one 28-byte row while the header still promises 9 x 9 pixels.
    cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 40)});
    cases.push_back({"huge side", good});
    // The largest positive 32-bit side: three bytes a pixel would already overflow a 32-bit row
    // size.
    HeightMapPut32(cases.back().bytes, 18, 0x7FFFFFFF);
    HeightMapPut32(cases.back().bytes, 22, 0x7FFFFFFF);
    cases.push_back({"offset past the end", good});
    HeightMapPut32(cases.back().bytes, 10, 0xFFFFFF00u);
    for (const Case& c : cases) {
        m_Tree.Write("Game/bad.bmp", c.bytes);
        KLogCapture log;
        EXPECT_EQ(New("bad.bmp", 0), -1) << c.name;
        // A refused file must leave the level without a terrain, not with a half-built one.
        EXPECT_EQ(m_pLevel->m_pTerrain, nullptr) << c.name;
        EXPECT_TRUE(log.Contains(u"refused")) << c.name;
    }
    EXPECT_EQ(New("missing.bmp", 0), -1);
    // Applying onto a terrain of another size.
    m_Tree.Write("Game/hm.bmp", HeightMapBitmap(9));
    ASSERT_EQ(New("hm.bmp", 0), 0);
    m_Tree.Write("Game/big.bmp", HeightMapBitmap(17));
    // 17 samples need 16 tiles of 16 units, 256 in all, against the existing 128. The next call
    // reaches 256 with the fitting bitmap and 32-unit tiles.
    EXPECT_EQ(New("big.bmp", 1), -1);
    EXPECT_EQ(New("hm.bmp", 1, 32), -1);
}

// Counts the sections drawn (the depth pass reaches the renderer per section).
class SectionCountingRenderer : public RecordingRenderInterface {
public:
    void RenderDepth(KTerrainSection*) override { ++m_nSections; }
    int m_nSections = 0;
};

TEST_F(TerrainHeightMapTest, TheFogCullsDistantSectionsOnlyWhileItIsOn) {
    ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"T"), 64, 4096, 4096, KBasicString(u"Grass")), 0);
    ASSERT_NE(m_pLevel->m_pTerrain, nullptr);
    KLevel* previous = g_pActiveLevel;
    g_pActiveLevel = m_pLevel;
    KViewport camera;
    camera.m_Pos = KVector3(0.0f, 0.0f, 1500.0f);
    camera.m_matView = KLookAtLHMatrix(camera.m_Pos, KVector3(0.0f, 0.0f, 0.0f), KVector3(0.0f, 1.0f, 0.0f));
    // The 2.6 radian angle sees about 1500 * tan(1.3) = 5400 units to each side from this height,
    // well past the map's 2048, so the frustum alone rejects no section.
    camera.m_matProj = KPerspectiveFovLHMatrix(2.6f, 1.0f, 1.0f, 1.0f, 100000.0f);
    camera.m_Frustum.CalculateFrustum(camera.m_matView, camera.m_matProj);
    SectionCountingRenderer renderer;
    KWeatherController* weather = m_pLevel->m_pWeatherController;
    ASSERT_NE(weather, nullptr);
    weather->m_bFlowTime = 0;
    ASSERT_GT(weather->m_vcepStaticTimeSlot.Count(), 0);
    weather->m_vcepStaticTimeSlot[0]->m_bFogEnable = 0;
    m_pLevel->m_pTerrain->Render(&camera, nullptr, kRenderModeDepth);
    EXPECT_EQ(renderer.m_nSections, 64);
    // The counter runs on across passes, so it is cleared before each new one.
    renderer.m_nSections = 0;
    weather->m_vcepStaticTimeSlot[0]->m_bFogEnable = 1;
    m_pLevel->m_pTerrain->Render(&camera, nullptr, kRenderModeDepth);
    // Both bounds matter: the fog has to drop far sections yet keep near ones.
    EXPECT_GT(renderer.m_nSections, 0);
    EXPECT_LT(renderer.m_nSections, 64);
    // The world editor leaves the fog distance out: only the frustum decides.
    {
        // Fog is still enabled here, so a full count shows that the editor switch alone lifts the
        // distance limit.
        ValueScope<int32_t> editor(g_bEditorMode, 1);
        renderer.m_nSections = 0;
        m_pLevel->m_pTerrain->Render(&camera, nullptr, kRenderModeDepth);
        EXPECT_EQ(renderer.m_nSections, 64);
    }
    g_pActiveLevel = previous;
}

}  // namespace
