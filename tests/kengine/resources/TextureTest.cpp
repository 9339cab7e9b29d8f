// Textures, render textures and cube maps: the pixel queries, level-0 sizes,
// the alpha pass, the renderer calls of render textures and the readiness of
// cube maps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "resources/KTexture.h"
#include "MaterialTestSupport.h"
#include "PackageWriter.h"

using namespace PackageWriter;

namespace {

// A 4 x 4 texture of generated texels (seed 3).
KTexture* Picture4x4() {
    auto* t = static_cast<KTexture*>(KTexture::CreateObject());
    t->m_nWidth = 4;
    t->m_nHeight = 4;
    t->m_nDataSize = 64;
    const Bytes texels = GeneratePicture(4, 4, 3);
    t->m_pMipmap = new uint8_t[64];
    std::copy(texels.begin(), texels.end(), t->m_pMipmap);
    return t;
}

}  // namespace

TEST(Texture, PixelQueriesReturnTheSpecifiedTexel) {
    MaterialObjectScope objects;
    KTexture* t = Picture4x4();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float u, v;
        int x, y;  // -1: no texel
    } cases[] = {
        {0.5f, 0.25f, 2, 1},   {-0.5f, 0.25f, 2, 1},  {0.99f, 0.99f, 3, 3}, {-0.75f, -0.25f, 3, 1},
        {0.0f, 0.0f, 0, 0},    {1.0f, 1.0f, 0, 0},    {2.0f, -3.0f, 0, 0},  {1.5f, 3.25f, 2, 1},
        {0.2499f, 0.0f, 0, 0}, {0.25f, 0.0f, 1, 0},   {nan, 0.5f, -1, -1},  {0.5f, inf, -1, -1},
    };
    for (const auto& c : cases) {
        KColor color(1, 2, 3, 4);
        const int found = t->GetPixelColorByUV(c.u, c.v, color);
        if (c.x < 0) {
            EXPECT_EQ(found, 0) << c.u << " " << c.v;
            EXPECT_EQ(color, KColor(1, 2, 3, 4));
        } else {
            EXPECT_EQ(found, 1) << c.u << " " << c.v;
            EXPECT_EQ(color, GeneratedTexel(c.x, c.y, 3)) << c.u << " " << c.v;
        }
    }
    // The lookup by texel coordinates: bytes blue, green, red, alpha come out
    // alpha, red, green, blue; outside the texture there is none.
    KColor color;
    ASSERT_EQ(t->GetPixelColor(3, 2, color), 1);
    EXPECT_EQ(color.b, t->m_pMipmap[(3 + 2 * 4) * 4 + 0]);
    EXPECT_EQ(color.a, t->m_pMipmap[(3 + 2 * 4) * 4 + 3]);
    for (auto [x, y] : {std::pair{4, 0}, std::pair{0, 4}, std::pair{-1, 0}, std::pair{0, -1}})
        EXPECT_EQ(t->GetPixelColor(x, y, color), 0) << x << "," << y;

    // A data size smaller than the texture (set by code) is never read past.
    t->m_nDataSize = 16;
    EXPECT_EQ(t->GetPixelColor(3, 0, color), 1);
    EXPECT_EQ(t->GetPixelColor(0, 1, color), 0);
    t->m_nDataSize = 64;

    // Compressed formats and released texels have no texels to give.
    for (uint8_t format : {3, 7, 8}) {
        t->m_byPixelFormat = format;
        EXPECT_EQ(t->GetPixelColorByUV(0.5f, 0.5f, color), 0) << int(format);
    }
    t->m_byPixelFormat = 6;
    t->ReleaseMipmap();
    EXPECT_EQ(t->GetPixelColorByUV(0.5f, 0.5f, color), 0);
}

TEST(Texture, LevelZeroSizes) {
    const struct {
        uint8_t format;
        int32_t w, h;
        int64_t size;
    } cases[] = {
        {6, 4, 4, 64},    {5, 256, 128, 131072}, {0, 3, 1, 12},   {3, 8, 8, 32},   {3, 1, 1, 8},
        {3, 5, 9, 48},    {7, 4, 4, 16},         {8, 16, 4, 64},  {6, 0, 4, -1},   {3, 4, -4, -1},
        {6, 65536, 65536, int64_t(65536) * 65536 * 4},
        // The largest sizes a record can give: no overflow, the plain format
        // saturating where four bytes a texel pass 63 bits.
        {6, INT32_MAX, INT32_MAX, INT64_MAX},
        {6, 1 << 30, 1 << 30, int64_t(1) << 62},
        {8, INT32_MAX, INT32_MAX, int64_t(536870912) * 536870912 * 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KTexture::ComputeLevel0Size(c.format, c.w, c.h), c.size) << int(c.format) << " " << c.w << "x" << c.h;
}

TEST(Texture, AlphaPassByBlendingType) {
    MaterialObjectScope objects;
    KTexture* t = Picture4x4();
    const int expected[] = {0, 1, 1, 1, 0, 0, 0};
    for (int type = 0; type < 7; ++type) {
        t->m_nBlendingType = type == 6 ? -1 : type;
        EXPECT_EQ(t->IsAlphaTexture(), expected[type]) << type;
    }
}

TEST(Texture, RenderTexturesAndTheRenderer) {
    MaterialObjectScope objects;
    RecordingRenderInterface renderer;
    auto* rt = static_cast<KRenderTexture*>(KRenderTexture::CreateObject());
    rt->Initial(256, 128);
    EXPECT_EQ(rt->m_byPixelFormat, 5);
    EXPECT_EQ(rt->m_nDataSize, 131072);
    EXPECT_EQ(rt->GetResourceSize(), 131104u);
    EXPECT_EQ(rt->ComputeResourceSize(), 131104u);
    ASSERT_EQ(renderer.Count("SetTextureResource"), 1u);
    EXPECT_EQ(renderer.m_vecCalls[0].object, rt);
    EXPECT_NE(rt->m_nTextureHandle, -1);

    EXPECT_EQ(rt->SetRenderTarget(0, 0), 0);
    EXPECT_EQ(rt->RestoreRenderTarget(7, 2), 0);
    ASSERT_EQ(renderer.m_vecCalls.size(), 3u);
    EXPECT_EQ(renderer.m_vecCalls[1].name, "SetRenderTarget");
    EXPECT_EQ(renderer.m_vecCalls[1].object, rt);
    EXPECT_EQ(renderer.m_vecCalls[2].name, "RestoreRenderTarget");
    EXPECT_EQ(renderer.m_vecCalls[2].args[0], 2.0);  // the renderer takes the index first
    EXPECT_EQ(renderer.m_vecCalls[2].args[1], 7.0);

    rt->Destroy();
    EXPECT_EQ(renderer.Count("ReleaseTextureResource"), 1u);

    KTexture* t = Picture4x4();
    t->Destroy();
    EXPECT_EQ(t->m_pMipmap, nullptr);
    EXPECT_EQ(renderer.Count("ReleaseTextureResource"), 2u);
}

class TextureCube : public ::testing::Test {
protected:
    void SetUp() override { m_Env.WriteSamplePackages(); }
    RecordTestEnvironment m_Env;
};

TEST_F(TextureCube, ReadyOnceEveryFaceIsATexture) {
    RecordingRenderInterface renderer;
    auto* cube = m_Env.Load<KCubeMap>(eResKind_Material, u"CUBEMAP5000", u"CUBE");
    ASSERT_NE(cube, nullptr);
    // Faces load asynchronously: each query asks for the first missing face
    // and answers -1 until all six are there.
    int rounds = 0;
    while (cube->QueryCubeTexture() != 0 && rounds < 10) {
        EXPECT_FALSE(cube->IsReady());
        ASSERT_EQ(m_Env.Manager()->FlushPendingLoads(kResourceTestWaitMs), 0);
        ++rounds;
    }
    EXPECT_EQ(rounds, 6);
    EXPECT_TRUE(cube->IsReady());
    EXPECT_EQ(cube->m_nWidth, 8);  // from face 0
    EXPECT_EQ(cube->m_nDataSize, 8 * 8 * 4);
    EXPECT_EQ(cube->m_nMipLevels, 1);
    EXPECT_EQ(renderer.Count("SetTextureResource"), 1u);
    // Ready for good: the faces are not looked at again.
    cube->m_pCubeFaceResName[2]->SetFullPkgName(u"TEXTURE5000.MISSING");
    EXPECT_EQ(cube->QueryCubeTexture(), 0);
    EXPECT_EQ(renderer.Count("SetTextureResource"), 1u);
    EXPECT_EQ(cube->IsAlphaTexture(), 0);
}

TEST_F(TextureCube, AMissingOrUnfitFaceKeepsItWaiting) {
    auto* cube = static_cast<KCubeMap*>(KCubeMap::CreateObject());
    const char16_t* faces[] = {u"TEXTURE5000.ALPHA",  u"TEXTURE5000.CHECKER", u"TEXTURE5000.FRAME0",
                               u"TEXTURE5000.FRAME1", u"TEXTURE5000.FRAME2",  u"TEXTURE5000.CLAMPED"};
    for (int i = 0; i < 6; ++i) {
        cube->m_pCubeFaceResName[i]->SetFullPkgName(faces[i]);
        if (i != 3) {
            ASSERT_NE(cube->m_pCubeFaceResName[i]->DirectGetResource(), nullptr);
        }
    }
    EXPECT_EQ(cube->QueryCubeTexture(), -1);  // face 3 still loading
    EXPECT_FALSE(cube->IsReady());
    EXPECT_EQ(cube->m_nBlendingType, 1);      // copied from face 0 on the way
    EXPECT_EQ(cube->IsAlphaTexture(), 1);     // face 0's answer

    // A render texture is no face.
    auto* rt = static_cast<KRenderTexture*>(KRenderTexture::CreateObject());
    rt->Initial(8, 8);
    KBasicString package(u"RT"), object(u"FACE");
    uint32_t id = 0;
    ASSERT_EQ(m_Env.Manager()->AddResourceObject(package, object, eResKind_Material, rt, id), 0);
    auto* other = static_cast<KCubeMap*>(KCubeMap::CreateObject());
    other->m_pCubeFaceResName[0]->SetFullPkgName(u"RT.FACE");
    for (int i = 1; i < 6; ++i) {
        other->m_pCubeFaceResName[i]->SetFullPkgName(faces[i]);
        ASSERT_NE(other->m_pCubeFaceResName[i]->DirectGetResource(), nullptr);
    }
    EXPECT_EQ(other->QueryCubeTexture(), -1);
    EXPECT_FALSE(other->IsReady());
}
