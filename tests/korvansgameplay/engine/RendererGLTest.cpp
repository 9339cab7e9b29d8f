// The renderer on the OpenGL device (SDL_VIDEODRIVER=offscreen): the sample
// tree's packaged box drawn with its own materials and with the sample
// combiner, elasticity and rhythm, checked by reading pixels back; a JPEG
// screenshot under the game's name; the gamma ramp handed to the window; and
// a forced device loss that rebuilds the window and the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "core/FrameTimer.h"
#include "engine/GameWindow.h"
#include "GfxGLDeviceFixture.h"
#include "GfxImage.h"
#include "render/KD3DInterface.h"
#include "engine/KGamePlayEngine.h"
#include "KLogCapture.h"
#include "resources/KMaterial.h"
#include "actors/KMesh.h"
#include "options/KOrvansInputMapper.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "scene/KViewport.h"
#include "MaterialTestSupport.h"
#include "PackageWriter.h"
#include "PlatformPath.h"
#include "PlatformWindow.h"
#include "ValueScope.h"
#include "KSingletonScope.h"
#include "options/KGraphicManager.h"

using namespace Platform;

namespace {

constexpr int kSize = 64;

int R(uint32_t c) { return int((c >> 16) & 0xFF); }
int G(uint32_t c) { return int((c >> 8) & 0xFF); }
int B(uint32_t c) { return int(c & 0xFF); }

struct Rgb {
    int r, g, b;
};

int Clamp(int v) { return std::clamp(v, 0, 255); }

class RendererGLTest : public ::testing::Test {
public:
    // The viewport member is an engine object, whose destructor may throw.
    ~RendererGLTest() noexcept override {}

protected:
    void SetUp() override {
        env.WriteSamplePackages();
        KD3DInterface::s_bKeepData = 1;  // the rebuild uploads the same texels and vertices again
        CFrameTimer::Instance()->m_dTotalTime = 1.0;
        m_pSettings = std::make_unique<ValueScope<SGameWindowSettings>>(GetGameWindowSettings(), SGameWindowSettings{});
        SGameWindowSettings& s = GetGameWindowSettings();
        s.bVisible = false;
        m_pGraphics = m_Singletons.Fresh<KGraphicManager>();
        m_pGraphics->m_bWindowed = 1;
        m_pGraphics->m_nWidth = m_pGraphics->m_nHeight = kSize;
        m_pGraphics->m_byBrightness = 100;
        s.systemFactory = []() { return GfxSystem::Create(GfxBackend::OpenGL); };
        if (ConstructWindow(&m_Engine, &m_Viewport) != 0) {
            m_bSkip = true;
            GTEST_SKIP() << "no OpenGL device here: " << GfxLastError();
        }
        r = static_cast<KD3DInterface*>(g_KRenderInterface);
        r->SetTextureFilter(1);  // point sampling: one texel per 8 x 8 pixel block
    }
    void TearDown() override {
        // The loaded materials and meshes go while the renderer that holds
        // their device copies is still up: left to the environment's end,
        // they outlived this test and broke the next one's resource counts.
        env.DropAllResources();
        ReleaseWindow(&m_Viewport);
        delete g_KRenderInterface;
        g_KRenderInterface = nullptr;
        m_pSettings.reset();
        KD3DInterface::s_bKeepData = 0;
    }

    KMaterial* M(const char16_t* package, const char16_t* object) {
        return env.Load<KMaterial>(eResKind_Material, package, object);
    }

    // One frame of the box seen from above (orthographic, the top face
    // filling the window), every section with 'override' or its own material.
    // Returns the back buffer as A8R8G8B8 words.
    std::vector<uint32_t> DrawBox(KStaticMesh* box, KMaterial* override) {
        KWindowRecord* w = m_Viewport.GetWindowRecord();
        const KColor black(255, 0, 0, 0);
        EXPECT_EQ(r->Lock(w), 0);
        EXPECT_EQ(r->Clear(w, 0, 1, 1, &black, 1.0f), 0);
        KMatrix world, view, projection;
        view.m[2][2] = -1.0f;  // looking down the z axis from z = 20
        view.m[3][2] = 20.0f;
        projection.m[0][0] = 0.1f;
        projection.m[1][1] = 0.1f;
        projection.m[2][2] = 1.0f / 40.0f;
        r->SetTransform(256, &world);
        r->SetTransform(2, &view);
        r->SetTransform(3, &projection);
        for (const SMeshSection& section : box->m_vecSection) {
            EXPECT_EQ(r->SetStaticStreamBuffer(&box->m_StreamBuffer), 0);
            KMaterial* material =
                override ? override : box->m_vecpMaterial[int32_t(section.m_dwMaterialIndex)]->DirectGetResource();
            EXPECT_EQ(r->SetCurrentState(&m_Viewport, material, nullptr), 0);
            EXPECT_EQ(r->DrawPrimitiveIB(4, int32_t(section.m_dwBaseVertex), section.m_dwMinIndex,
                                         section.m_dwVertexCount, section.m_dwStartIndex, section.m_dwPrimitiveCount,
                                         1),
                      0);
        }
        EXPECT_EQ(r->UnLock(), 0);
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels = GfxReadBackPixels(r->GetDevice(), nullptr, &width, &height);
        EXPECT_FALSE(pixels.empty());
        EXPECT_EQ(width, uint32_t(kSize));
        return pixels;
    }

    // Compares the centre of every 8 x 8 block with the colour expected at
    // the block's texture coordinates (u along the screen's y axis, from the
    // bottom; v along x).
    void ExpectBlocks(const std::vector<uint32_t>& pixels, const std::function<Rgb(float u, float v)>& expected,
                      int tolerance, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(pixels.size(), size_t(kSize) * kSize);
        int wrong = 0;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                const int px = 8 * j + 4, py = 8 * i + 4;
                const float u = 1.0f - (float(py) + 0.5f) / kSize, v = (float(px) + 0.5f) / kSize;
                const uint32_t got = pixels[size_t(py) * kSize + px];
                const Rgb want = expected(u, v);
                if (std::abs(R(got) - want.r) > tolerance || std::abs(G(got) - want.g) > tolerance ||
                    std::abs(B(got) - want.b) > tolerance) {
                    if (++wrong <= 4)
                        ADD_FAILURE() << "pixel (" << px << ", " << py << "): got " << R(got) << "," << G(got) << ","
                                      << B(got) << " want " << want.r << "," << want.g << "," << want.b;
                }
            }
        EXPECT_EQ(wrong, 0);
    }

    static Rgb Texel(float u, float v, int size, uint32_t seed) {
        auto wrap = [size](float c) {
            int t = int(std::floor(c * float(size))) % size;
            return t < 0 ? t + size : t;
        };
        const KColor c = PackageWriter::GeneratedTexel(wrap(u), wrap(v), seed);
        return Rgb{c.r, c.g, c.b};
    }

    TestClockScope clock;
    RecordTestEnvironment env;
    std::unique_ptr<ValueScope<SGameWindowSettings>> m_pSettings;  // the window settings of the test
    KSingletonScope m_Singletons;
    KGraphicManager* m_pGraphics = nullptr;
    KGamePlayEngine m_Engine;
    KViewport m_Viewport;
    KD3DInterface* r = nullptr;
    bool m_bSkip = false;
};

TEST_F(RendererGLTest, DrawsTheSampleBoxWithItsMaterialsSavesAShotAndSurvivesARebuild) {
    clock.AdvanceMs(250);  // the engine clock reads 1.25 s: the elasticity has moved
    KStaticMesh* box = env.Load<KStaticMesh>(eResKind_StaticMesh, u"STATICMESH5000", u"BOX");
    ASSERT_NE(box, nullptr);
    KMaterial* wave = M(u"ELASTIC5000", u"WAVE");
    KRhythm* pulse = static_cast<KRhythm*>(M(u"RHYTHM5000", u"PULSE"));
    KCombiner* comb = static_cast<KCombiner*>(M(u"COMBINER5000", u"COMB"));
    ASSERT_TRUE(wave && pulse && comb);

    const auto checker = [](float u, float v) { return Texel(u, v, 8, 1); };
    // The controlled shift's first segment: (0.1, 0.2) per second for 1.25 s.
    const auto shifted = [](float u, float v) { return Texel(u + 0.125f, v + 0.25f, 8, 1); };
    // Half way through its 2 s cycle the rhythm adds its whole colour.
    const auto pulsing = [&](float u, float v) {
        const Rgb t = Texel(u + 0.125f, v + 0.25f, 8, 1);
        return Rgb{Clamp(t.r + pulse->m_oColor.r), Clamp(t.g + pulse->m_oColor.g), Clamp(t.b + pulse->m_oColor.b)};
    };
    // The combiner: its animation's current frame plus the checker, minus one half.
    KTexture* frame = static_cast<KTextureAnim*>(comb->m_pInputProp1->DirectGetResource())->GetCurrentTextrue();
    ASSERT_NE(frame, nullptr);
    const uint32_t frameSeed = 10u + uint32_t(frame->m_strObjName[5] - u'0');  // FRAME0, FRAME1, FRAME2
    const auto combined = [&](float u, float v) {
        const Rgb a = Texel(u, v, 4, frameSeed), b = Texel(u, v, 8, 1);
        return Rgb{Clamp(a.r + b.r - 128), Clamp(a.g + b.g - 128), Clamp(a.b + b.b - 128)};
    };

    ExpectBlocks(DrawBox(box, nullptr), checker, 3, "own materials (the checker on top)");
    ExpectBlocks(DrawBox(box, wave), shifted, 3, "elasticity");
    ExpectBlocks(DrawBox(box, pulse), pulsing, 3, "rhythm");
    ExpectBlocks(DrawBox(box, comb), combined, 4, "combiner");

    // The screenshot command saves the back buffer under the game's name.
    std::filesystem::create_directories(env.Tree().Root() / "Game" / "Screenshots");
    ASSERT_EQ(KOrvansInputMapper::TakeScreenShot(), 1);
    const KBasicString name = KOrvansInputMapper::MakeScreenShotName(Platform::LocalTime());
    const std::filesystem::path file = ResolveGamePath(name.View());
    EXPECT_EQ(file.parent_path().filename(), "Screenshots");
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GfxImage shot;
    ASSERT_TRUE(GfxDecodeImage(jpeg.data(), jpeg.size(), &shot)) << file;
    EXPECT_EQ(shot.width, uint32_t(kSize));
    EXPECT_EQ(shot.height, uint32_t(kSize));
    EXPECT_EQ(r->Present(m_Viewport.GetWindowRecord()), 1);

    // The gamma ramp goes to the window (it changes the display, not the
    // back buffer).
    r->BuildGammaRamp(70);
    EXPECT_EQ(r->SetKGammaRamp(), 0);
    Window* window = m_Viewport.GetWindowRecord()->hWnd;
    const uint64_t windowSerial = window->Serial();
    ASSERT_TRUE(window->HasGammaRamp());
    EXPECT_EQ(window->LastGammaRamp().red[255], r->GetGammaRamp().red[255]);
    EXPECT_EQ(window->LastGammaRamp().green[100], uint16_t(100 * 257 * 0.7));
    ExpectBlocks(DrawBox(box, nullptr), checker, 3, "after the gamma ramp");

    // A lost device: the next present reports it and the main loop rebuilds
    // the window, the device and every device object.
    r->GetDevice()->InjectDeviceLost(0);
    EXPECT_EQ(r->Present(m_Viewport.GetWindowRecord()), 0);
    ASSERT_EQ(r->IsDeviceLost(), 1u);
    ASSERT_EQ(CheckDeviceLost(&m_Engine, &m_Viewport), 1);
    EXPECT_EQ(r->IsDeviceLost(), 0u);
    // A new window (its address may be the old one's again).
    ASSERT_NE(m_Viewport.GetWindowRecord()->hWnd, nullptr);
    EXPECT_NE(m_Viewport.GetWindowRecord()->hWnd->Serial(), windowSerial);
    EXPECT_EQ(r->GetTextureFilter(), 1u);
    ExpectBlocks(DrawBox(box, nullptr), checker, 3, "after the rebuild");
    ExpectBlocks(DrawBox(box, pulse), pulsing, 3, "rhythm after the rebuild");
    EXPECT_EQ(r->Present(m_Viewport.GetWindowRecord()), 1);
}

}  // namespace
