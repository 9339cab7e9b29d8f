// The map windows on the OpenGL device (SDL_VIDEODRIVER=offscreen), read
// back as pixels. The minimap: the map picture shows only inside the circle
// at (91, 107) through the mask, the frame outside it, the own arrow at the
// centre, and the map scrolls under the circle as the player walks. The
// world map: its square fills the screen's height, centred across it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GameScopes.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "WindowTestSupport.h"
#include "base/MapWindowHooks.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/KOrvanWorldMapDlg.h"
#include "pawn/KPlayerBase.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "ui/KPictureBase.h"

namespace {

constexpr int32_t kMapGLW = 300, kMapGLH = 260;
constexpr int32_t kMapGLX = 60, kMapGLY = 20;  // the dialog's top-left on the screen
constexpr uint32_t kMapGLBackground = 0xFF000000u;

class MinimapGLPlayer : public KPlayerBase {
public:
    MinimapGLPlayer() {
        m_bDestroyed = 0;
        m_bPossessResource = 1;
        CreateUnfixDBData();
    }
    ~MinimapGLPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

uint8_t Red(uint32_t rgb) { return uint8_t((rgb >> 16) & 0xFF); }
uint8_t Green(uint32_t rgb) { return uint8_t((rgb >> 8) & 0xFF); }
uint8_t Blue(uint32_t rgb) { return uint8_t(rgb & 0xFF); }

class MinimapGLTest : public WindowGLTest {
protected:
    ~MinimapGLTest() noexcept override = default;
    void SetUp() override {
        OpenWindowGL(kMapGLW, kMapGLH, {7, 32, 18, 52, 42, 12, 37, 17, 40, 0});
        if (!Opened()) return;
        // Every named picture (the frame, the arrow) falls back to an opaque blue one.
        FallBackTo(MakeTestTexture(16, 0, 0, 255, 255, 1), u"NMINIMAP.MAPFRM03");
        // The mask: opaque inside the circle of the picture, clear outside.
        std::vector<uint8_t> mask;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                const int32_t dx = 2 * x - 63, dy = 2 * y - 63;
                mask.insert(mask.end(), {255, 255, 255, uint8_t(dx * dx + dy * dy < 64 * 64 ? 255 : 0)});
            }
        // The map: no blue, red rising to the right, green rising downward.
        std::vector<uint8_t> map;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) map.insert(map.end(), {0, uint8_t(y * 4), uint8_t(x * 4), 255});
        m_pMask = MakeTestTexture(64, 64, mask, 1);
        m_pMap = MakeTestTexture(64, 64, map, 0);
        ASSERT_NE(m_pMask, nullptr);
        ASSERT_NE(m_pMap, nullptr);
        m_Player.m_nObjectID = 0x100;
        m_Player.m_bMainPlayer = 1;
        m_Player.m_Pos = KVector3{0.0f, 0.0f, 0.0f};
        m_pMinimap = dynamic_cast<KOrvanMapDlg*>(
            m_pUI->Manager()->CreateKDialog(u"KOrvanMapDlg", kMapGLX, kMapGLY, 181, 199, 2, 0, 1));
        ASSERT_NE(m_pMinimap, nullptr);
        m_pMinimap->SetRelativePos(kMapGLX, kMapGLY);
        m_pMinimap->ShowWindow(18, 0);
        ASSERT_NE(SMapWindowHooks::s_pfnMainPlayer, nullptr);
        // A 2048-unit level (256 cells: its picture 256 map pixels across).
        m_pMinimap->UpdateMapData(nullptr, 2048, 2048);
        Load(m_pMap);
        m_pMinimap->AddPawnIcon(0x100, 0, 0.0f, 0.0f, KBasicString(u"me"), 32);
    }
    // The map picture in the minimap's combiner as if its package had it.
    void Load(KTexture* map) {
        KCombiner* combiner = m_pMinimap->m_pMapMaterial;
        ASSERT_NE(combiner, nullptr);
        ASSERT_NE(combiner->m_pInputProp1, nullptr);
        ASSERT_NE(combiner->m_pInputProp2, nullptr);
        Drop();
        // The mask's name did not load (no package): the test's pictures
        // stand in for both inputs.
        combiner->m_pInputProp1->m_bFailed = 0;
        m_pMask->AddRef();
        combiner->m_pInputProp1->m_pResource = m_pMask;
        if (map) {
            combiner->m_pInputProp2->SetFullPkgName(KBasicString(u"MAPPIC.TEST"));
            combiner->m_pInputProp2->m_bFailed = 0;
            map->AddRef();
            combiner->m_pInputProp2->m_pResource = map;
        }
        m_pMinimap->m_nMapPicWidth = map ? 256 : 0;
        m_pMinimap->m_nMapPicHeight = map ? 256 : 0;
        m_pMinimap->m_bMapPicLoaded = map ? 1 : 0;
    }
    // The combiner lets go of the test's pictures.
    void Drop() {
        KCombiner* combiner = m_pMinimap ? m_pMinimap->m_pMapMaterial : nullptr;
        if (!combiner) return;
        for (KMaterialProperity* input : {combiner->m_pInputProp1, combiner->m_pInputProp2})
            if (input && input->m_pResource) {
                input->m_pResource->Release();
                input->m_pResource = nullptr;
            }
    }
    void TearDown() override {
        Drop();
        WindowGLTest::TearDown();
    }
    std::vector<uint32_t> Frame() {
        m_pMinimap->TickWindow(&m_pUI->Viewport(), 0.033);
        m_pMinimap->OnDirtyNotify();
        return WindowGLTest::Frame(kMapGLBackground);
    }
    // A dialog point on the screen.
    uint32_t Pixel(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) const {
        return At(pixels, kMapGLX + x, kMapGLY + y);
    }

    MinimapGLPlayer m_Player;
    MainPlayerScope m_Scope{&m_Player};
    KTexture* m_pMask = nullptr;
    KTexture* m_pMap = nullptr;
    KOrvanMapDlg* m_pMinimap = nullptr;
};

TEST_F(MinimapGLTest, TheMapShowsInsideTheCircleTheFrameOutsideAndTheArrowAtTheCentre) {
    if (!Opened()) return;
    const std::vector<uint32_t> pixels = Frame();
    // Inside the circle, off the arrow: the map (no blue, some red and green).
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{91 + 40, 107}, {91 - 40, 107 + 20}, {91, 107 - 50}}) {
        const uint32_t p = Pixel(pixels, x, y);
        EXPECT_LT(Blue(p), 40) << x << "," << y;
        EXPECT_GT(Red(p) + Green(p), 60) << x << "," << y;
    }
    // Inside the map's square but outside the circle: the frame (blue).
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{8, 30}, {172, 188}, {8, 190}}) {
        const uint32_t p = Pixel(pixels, x, y);
        EXPECT_GT(Blue(p), 200) << x << "," << y;
        EXPECT_LT(Red(p), 40) << x << "," << y;
    }
    // The own arrow at the centre.
    EXPECT_GT(Blue(Pixel(pixels, 91, 107)), 200);
    // Outside the dialog: the background.
    EXPECT_EQ(At(pixels, kMapGLX - 5, kMapGLY + 100), kMapGLBackground & 0xFFFFFFu);
}

TEST_F(MinimapGLTest, WalkingScrollsTheMapUnderTheCircleAndNoPictureLeavesItEmpty) {
    if (!Opened()) return;
    const int32_t x = 91 + 30, y = 107 + 30;
    const uint32_t before = Pixel(Frame(), x, y);
    // World y runs across the picture (red rises with it), world x down it
    // (green falls as x grows).
    m_Player.m_Pos = KVector3{-320.0f, 400.0f, 0.0f};
    const uint32_t after = Pixel(Frame(), x, y);
    EXPECT_GT(int32_t(Red(after)), int32_t(Red(before)) + 30);
    EXPECT_GT(int32_t(Green(after)), int32_t(Green(before)) + 20);
    EXPECT_LT(Blue(after), 40);
    // Without a map picture the circle shows what the frame drew there.
    Load(nullptr);
    EXPECT_GT(Blue(Pixel(Frame(), x, y)), 200);
}

class WorldMapGLTest : public WindowGLTest {
protected:
    ~WorldMapGLTest() noexcept override = default;
    void SetUp() override {
        OpenWindowGL(400, 300, {7, 32, 18, 52, 42, 12, 37, 17, 40, 0});
        if (!Opened()) return;
        FallBackTo(MakeTestTexture(16, 0, 200, 0, 255, 1), u"WORLDMAP.WORLD");
    }
};

TEST_F(WorldMapGLTest, TheWorldSquareFillsTheScreensHeightCentredAcrossIt) {
    if (!Opened()) return;
    auto* world = static_cast<KOrvanWorldMapDlg*>(m_pUI->Manager()->CreateKDialog(u"KOrvanWorldMapDlg", 0, 0, 400, 300, 2, 0, 0));
    ASSERT_NE(world, nullptr);
    // Its map picture only (no frame over the screen).
    auto* picture = static_cast<KPictureBase*>(world->AddClientWindow(u"KSimplePicture", 0, 0, 1024, 1024, 0, 1));
    ASSERT_NE(picture, nullptr);
    picture->SetPic(KBasicString(u"WORLDMAP.WORLD"));
    world->InitWindow();
    world->OnAdjustLayout(400, 300);
    world->ShowWindow(18, 0);
    EXPECT_FLOAT_EQ(world->GetMapScale(), 300.0f / 1024.0f);
    EXPECT_FLOAT_EQ(world->GetMapOffsetX(), 50.0f);
    world->OnDirtyNotify();
    const std::vector<uint32_t> pixels = WindowGLTest::Frame(0xFF000000u);
    // Green from x 50 to 350 (the square is 300 wide), from the top to the bottom.
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{52, 150}, {200, 2}, {200, 297}, {347, 150}})
        EXPECT_GT(Green(At(pixels, x, y)), 150) << x << "," << y;
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{46, 150}, {354, 150}, {10, 10}, {390, 290}})
        EXPECT_EQ(At(pixels, x, y), 0u) << x << "," << y;
}

}  // namespace
