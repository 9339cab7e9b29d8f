// Sprite tiles (placement, blend modes, alpha reference, the states they
// leave) and 3-D lines (segments, strips, clipping, wide lines as quads), on
// the null device and, where pixels tell, on the OpenGL device.
#include <gtest/gtest.h>

#include "KLogCapture.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "render/DrawLine.h"
#include "FontTestSupport.h"
#include "GfxNullDevice.h"
#include "GfxNullDeviceFixture.h"
#include "render/KD3DSprite.h"
#include "resources/KTexture.h"
#include "resources/CommonResource.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"

using namespace Platform;

namespace {

// Makes a single-level texture filled with one colour, given as 0xAARRGGBB. The caller owns the
// returned reference and must release it before the device goes away.
GfxTexture* SolidTexture(GfxDevice* d, uint32_t w, uint32_t h, uint32_t argb) {
    GfxTexture* t = nullptr;
    EXPECT_EQ(d->CreateTexture(w, h, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, &t), GfxResult::Ok);
    GfxLockedRect lr;
    EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), GfxResult::Ok);
    // Rows are stepped by the locked pitch, not by w * 4, because a device may pad its rows.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, &argb, 4);
    t->UnlockRect(0);
    return t;
}

// Holds a sprite on a null device and a white opaque 64 x 32 texture. The sprite is declared after
// the device holder and is therefore destroyed before it.
class SpriteTile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(null.device, nullptr);
        ASSERT_EQ(sprite.Init(null.device), 0);
        texture = SolidTexture(null.device, 64, 32, 0xFFFFFFFFu);
    }
    // Runs even when a fatal check ended SetUp early, in which case the texture is still null.
    void TearDown() override {
        if (texture) texture->Release();
    }
    // Draws texels (8, 4) to (24, 12) at (100, 50), scaled by 2 and 3. The records are cleared
    // first, so each call leaves exactly one draw for DrawnState to find; device states set by a
    // test beforehand stay in force.
    void Draw(int32_t mode, const KColor& color, int32_t alphaWrite = 1, int32_t alphaTest = 1, uint8_t ref = 0,
              int32_t rotation = 0) {
        null.device->ClearCalls();
        sprite.DrawTile(texture, 8, 4, 100, 50, 16, 8, 2.0f, 3.0f, rotation, &color, alphaWrite, alphaTest, ref, mode);
    }
    // Returns a reference into the device's records, good only until the next Draw clears them.
    // With nothing recorded, at() throws instead of reading past the end.
    const GfxDeviceState& DrawnState() {
        EXPECT_EQ(null.device->Draws().size(), 1u);
        return null.device->Draws().at(0).state;
    }
    GfxNullDeviceHolder null;
    KD3DSprite sprite;
    GfxTexture* texture = nullptr;
};

// The outcome depends on three inputs: the mode, whether the tile colour is translucent, and
// whether alpha is written. The source and destination columns matter only in rows that blend.
TEST_F(SpriteTile, BlendModesFollowTheTable) {
    struct Case {
        int mode;
        uint8_t alpha;
        int alphaWrite;
        bool blending;
        uint32_t source, destination;
    } cases[] = {
        {0, 255, 1, false, 0, 0},
        {1, 255, 1, true, GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha},
        {2, 255, 1, false, 0, 0},
        {3, 255, 1, true, GfxBlend::SrcAlpha, GfxBlend::One},
        {4, 255, 1, true, GfxBlend::Zero, GfxBlend::SrcAlpha},
        {5, 255, 1, true, GfxBlend::Zero, GfxBlend::SrcColor},
        {6, 128, 1, true, GfxBlend::One, GfxBlend::InvSrcAlpha},  // premultiplied
        {9, 255, 1, true, GfxBlend::One, GfxBlend::Zero},
        {0, 128, 1, true, GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha},  // translucent: mode 0 becomes 1
        {2, 128, 1, true, GfxBlend::SrcAlpha, GfxBlend::One},          // and mode 2 becomes 3
        {0, 255, 0, true, GfxBlend::One, GfxBlend::Zero},              // no alpha write: blending always on
        {2, 255, 0, true, GfxBlend::One, GfxBlend::One},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " alpha " << int(c.alpha) << " write " << c.alphaWrite);
        Draw(c.mode, KColor(c.alpha, 255, 255, 255), c.alphaWrite);
        const GfxDeviceState& s = DrawnState();
        EXPECT_EQ(s.Render(GfxRenderState::AlphaBlendEnable), c.blending ? 1u : 0u);
        if (c.blending) {
            EXPECT_EQ(s.Render(GfxRenderState::SrcBlend), c.source);
            EXPECT_EQ(s.Render(GfxRenderState::DestBlend), c.destination);
        }
        // Alpha has its own factors. With alpha write, coverage builds up: 0.5 drawn over 0.5
        // gives 0.5 + 0.5 x 0.5 = 0.75. Without it, Zero and One keep the target's alpha, which
        // works only while blending is enabled; that is why an opaque mode 0 then blends with One
        // and Zero, a plain overwrite of the colour.
        EXPECT_EQ(s.Render(GfxRenderState::SeparateAlphaBlendEnable), 1u);
        EXPECT_EQ(s.Render(GfxRenderState::SrcBlendAlpha), c.alphaWrite ? GfxBlend::One : GfxBlend::Zero);
        EXPECT_EQ(s.Render(GfxRenderState::DestBlendAlpha), c.alphaWrite ? GfxBlend::InvSrcAlpha : GfxBlend::One);
        EXPECT_EQ(s.Render(GfxRenderState::ZWriteEnable), 0u);
        EXPECT_EQ(s.textures[0], texture);
        // Afterwards: depth writing back on; separate alpha only with alpha write.
        EXPECT_EQ(null.device->GetRenderState(GfxRenderState::ZWriteEnable), 1u);
        EXPECT_EQ(null.device->GetRenderState(GfxRenderState::SeparateAlphaBlendEnable), c.alphaWrite ? 1u : 0u);
    }
}

TEST_F(SpriteTile, AlphaReferenceScalesWithTheColoursAlpha) {
    Draw(1, KColor(128, 255, 255, 255), 1, 1, 200);
    // 200 x 128 / 255 is 100.4, cut to 100. The threshold falls with the tile's alpha, so fading a
    // tile does not make its texels fail the test.
    EXPECT_EQ(DrawnState().Render(GfxRenderState::AlphaRef), 100u);
    EXPECT_EQ(DrawnState().Render(GfxRenderState::AlphaTestEnable), 1u);
    // A value the sprite would not choose itself: finding 77 in the draw shows that the reference
    // is left untouched when the alpha test is off.
    null.device->SetRenderState(GfxRenderState::AlphaRef, 77);
    Draw(1, KColor(128, 255, 255, 255), 1, 0, 200);
    EXPECT_EQ(DrawnState().Render(GfxRenderState::AlphaTestEnable), 0u);
    EXPECT_EQ(DrawnState().Render(GfxRenderState::AlphaRef), 77u);
}

TEST_F(SpriteTile, PlacementScaleAndSourceRectangle) {
    Draw(1, KColor(255, 10, 20, 30));
    // The corners are those of the last DrawTile: 0 is top left, 1 top right and 3 bottom right.
    // So corner 3 lies at 100 + 16 x 2 = 132 and 50 + 8 x 3 = 74.
    const KVector3* c = sprite.LastCorners();
    // Top-left at the destination, size 16 x 2 by 8 x 3.
    EXPECT_FLOAT_EQ(c[0].x, 100.0f);
    EXPECT_FLOAT_EQ(c[0].y, 50.0f);
    EXPECT_FLOAT_EQ(c[3].x, 132.0f);
    EXPECT_FLOAT_EQ(c[3].y, 74.0f);
    const auto& draw = null.device->Draws().at(0);
    EXPECT_EQ(draw.draw.kind, GfxDrawCall::Kind::UserPointer);
    EXPECT_EQ(draw.draw.type, GfxPrimitiveType::TriangleStrip);
    EXPECT_EQ(draw.draw.primitiveCount, 2u);
    EXPECT_TRUE(draw.layout.pretransformed);
    // Without culling the winding of the strip does not matter.
    EXPECT_EQ(draw.state.Render(GfxRenderState::CullMode), GfxCull::None);
}

TEST_F(SpriteTile, QuarterTurnKeepsTheCentre) {
    // The angle is in units of which 16384 make a quarter turn, so 65536 make a full one.
    Draw(1, KColor(255, 255, 255, 255), 1, 1, 0, 16384);
    const KVector3* c = sprite.LastCorners();
    // Corners 0 and 3 are opposite, so their midpoint is the tile's centre at any angle: (116, 62)
    // here, the same as without rotation.
    const float cx = (c[0].x + c[3].x) / 2.0f, cy = (c[0].y + c[3].y) / 2.0f;
    EXPECT_NEAR(cx, 100.0f + 16.0f, 1e-3);  // destination + half the scaled size
    EXPECT_NEAR(cy, 50.0f + 12.0f, 1e-3);
    // The top edge (32 long) now runs vertically.
    EXPECT_NEAR(std::fabs(c[1].x - c[0].x), 0.0f, 1e-2);
    // Only the length is compared, so the test does not settle which way the tile turns.
    EXPECT_NEAR(std::fabs(c[1].y - c[0].y), 32.0f, 1e-2);
}

TEST_F(SpriteTile, NothingToDrawDrawsNothingAndStatesComeBack) {
    KColor white(255, 255, 255, 255);
    null.device->ClearCalls();
    // The cast picks the device texture overload; a bare nullptr could also match the forms that
    // take an engine texture.
    sprite.DrawTile(static_cast<GfxBaseTexture*>(nullptr), 0, 0, 0, 0, 8, 8, 1, 1, 0, &white, 1, 1, 0, 1);
    sprite.DrawTile(texture, 0, 0, 0, 0, 0.5f, 8, 1, 1, 0, &white, 1, 1, 0, 1);  // less than a texel wide
    EXPECT_TRUE(null.device->Draws().empty());

    // Each state set here differs from what a tile draw uses, such as CW culling against None, so
    // a state the sprite failed to put back would show up below.
    GfxTexture* other = SolidTexture(null.device, 4, 4, 0xFF00FF00u);
    null.device->SetTexture(0, other);
    null.device->SetFVF(GfxFvf::XYZ | GfxFvf::Normal);
    null.device->SetRenderState(GfxRenderState::CullMode, GfxCull::CW);
    null.device->SetTextureStageState(0, GfxStageState::ColorOp, GfxTop::SelectArg2);
    null.device->SetSamplerState(0, GfxSamplerState::MagFilter, GfxFilter::Anisotropic);
    Draw(1, white);
    EXPECT_EQ(null.device->GetTexture(0), other);
    EXPECT_EQ(null.device->GetFVF(), GfxFvf::XYZ | GfxFvf::Normal);
    EXPECT_EQ(null.device->GetRenderState(GfxRenderState::CullMode), GfxCull::CW);
    EXPECT_EQ(null.device->GetTextureStageState(0, GfxStageState::ColorOp), GfxTop::SelectArg2);
    EXPECT_EQ(null.device->GetSamplerState(0, GfxSamplerState::MagFilter), GfxFilter::Anisotropic);
    // Unbinds the texture first, so that the device is not left with a binding to it once this
    // test gives up its reference.
    null.device->SetTexture(0, nullptr);
    other->Release();

    KD3DSprite bare;
    EXPECT_EQ(bare.Init(nullptr), -1);
}

// The texture-resource and material-name forms through the renderer's
// texture table.
TEST(SpriteResourceTile, ResourceFormsFindTheDeviceTexture) {
    // Declared before the renderer so that it outlives it.
    MaterialObjectScope objects;
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    // Building the renderer is what sets up this global sprite; the resource forms look up device
    // textures through that renderer.
    ASSERT_NE(g_pKD3DSprite, nullptr);
    KTexture* t = MakeTestTexture(4, 200, 100, 50, 255, KTexture::STATE_OP_ADD);
    ASSERT_NE(t, nullptr);
    // These two fields, and the blending type given above, are what a draw takes over when it
    // passes an alpha reference above 255.
    t->m_bMask = 0;
    t->m_nAlphaRef = 90;
    const KColor white(255, 255, 255, 255);
    r.Device().ClearCalls();
    // Without a device texture the plain form draws nothing ...
    g_pKD3DSprite->DrawTile(t, 0, 0, 0, 0, 4, 4, 1, 1, 0, &white, 1, 256u, 1);
    EXPECT_TRUE(r.Device().Draws().empty());
    // ... and the creating form has the renderer build it first.
    g_pKD3DSprite->DrawTile(&t, 0, 0, 0, 0, 4, 4, 1, 1, 0, &white, 1, 256u, 1);
    // A handle of -1 means no device texture yet. Passing the address of the pointer selects the
    // form that creates one; passing the pointer itself only looks it up.
    ASSERT_NE(t->m_nTextureHandle, -1);
    ASSERT_EQ(r.Device().Draws().size(), 1u);
    // Alpha reference above 255: the texture's alpha test (off) and blending type (2, no blending).
    EXPECT_EQ(r.Device().Draws()[0].state.Render(GfxRenderState::AlphaTestEnable), 0u);
    // The call asked for mode 1, which would have blended, so blending being off shows that the
    // texture's own type replaced the caller's mode.
    EXPECT_EQ(r.Device().Draws()[0].state.Render(GfxRenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(r.Device().Draws()[0].state.textures[0], r->FindDeviceTexture(t));
    // The caller's own reference and mode.
    g_pKD3DSprite->DrawTile(t, 0, 0, 0, 0, 4, 4, 1, 1, 0, &white, 1, 200u, 3);
    ASSERT_EQ(r.Device().Draws().size(), 2u);
    EXPECT_EQ(r.Device().Draws()[1].state.Render(GfxRenderState::AlphaTestEnable), 1u);
    // The caller's 200 is used and not the texture's 90; the opaque white tile leaves it unscaled.
    EXPECT_EQ(r.Device().Draws()[1].state.Render(GfxRenderState::AlphaRef), 200u);
    EXPECT_EQ(r.Device().Draws()[1].state.Render(GfxRenderState::DestBlend), GfxBlend::One);
    // No name, or a material that loads nowhere (and no fallback picture): nothing.
    g_pKD3DSprite->DrawTile(KBasicString(), 0, 0, 0, 0, 4, 4, 1, 1, 0, &white, 1, 200u, 1);
    {
        // Drawn again (a window draws its pictures every frame), a missing
        // name is not looked up again: one failure line, however many draws.
        g_pKD3DSprite->DrawTile(KBasicString(u"NOPKG.OTHER"), 0, 0, 0, 0, 4, 4, 1, 1, 0, &white, 1, 200u, 1);
        // The capture starts only after the other missing name was drawn, so that name's failure
        // is not counted. Three draws of the new name must then add a single line.
        KLogCapture log;
        for (int i = 0; i < 3; ++i)
            g_pKD3DSprite->DrawTile(KBasicString(u"NOPKG.NOTHING"), 0, 0, 0, 0, 4, 4, 1, 1, 0, &white, 1, 200u, 1);
        EXPECT_EQ(log.Count(u"DirectGetResourceBase(), Error!!"), 1u);
    }
    {
        // The missing name's fallback line: once, and once more after each
        // fresh start of the names noted, however many draws in between.
        const char16_t* line = u"Drawn with the fallback picture SYS.005: NOPKG.NOTHING (drawn by KD3DSprite)";
        // Draws above have already noted missing names, so the list is emptied to let the first
        // round start afresh.
        CCommonResource::ForgetFallenBackPictures();
        KLogCapture log(LOG_WARNING);
        for (int round = 1; round <= 3; ++round) {
            for (int i = 0; i < 3; ++i)
                g_pKD3DSprite->DrawTile(KBasicString(u"NOPKG.NOTHING"), 0, 0, 0, 0, 4, 4, 1, 1, 0, &white, 1, 200u, 1);
            // The capture spans all the rounds, so the count adds up: after round 3 there are
            // three lines from nine draws.
            EXPECT_EQ(log.Count(line), size_t(round)) << log.Dump();
            EXPECT_EQ(CCommonResource::FallenBackPictures(), std::vector<KBasicString>{KBasicString(u"NOPKG.NOTHING")});
            // Without this the next round's draws would find the name already noted and log
            // nothing, and the count would stay at 1.
            CCommonResource::ForgetFallenBackPictures();
        }
        // Another missing name between two draws of the first notes both.
        g_pKD3DSprite->DrawTile(KBasicString(u"NOPKG.OTHER"), 0, 0, 0, 0, 4, 4, 1, 1, 0, &white, 1, 200u, 1);
        g_pKD3DSprite->DrawTile(KBasicString(u"NOPKG.NOTHING"), 0, 0, 0, 0, 4, 4, 1, 1, 0, &white, 1, 200u, 1);
        // Names are listed in the order in which they were first drawn, each of them once.
        EXPECT_EQ(CCommonResource::FallenBackPictures(),
                  (std::vector<KBasicString>{KBasicString(u"NOPKG.OTHER"), KBasicString(u"NOPKG.NOTHING")}));
        CCommonResource::ForgetFallenBackPictures();
    }
    // Still the two draws made with the texture. No fallback picture is set up at this point, so
    // the missing names were noted and logged without drawing anything.
    EXPECT_EQ(r.Device().Draws().size(), 2u);
    KTexture* none = nullptr;
    g_pKD3DSprite->DrawTile(&none, 0, 0, 0, 0, 4, 4, 1, 1, 0, &white, 1, 200u, 1);
    EXPECT_EQ(r.Device().Draws().size(), 2u);
    {
        // With a fallback picture a missing name draws it; no name still
        // draws nothing, and nothing is noted for it.
        SpriteFallbackScope fallback(t, u"SYS.005");
        CCommonResource::ForgetFallenBackPictures();
        r.Device().ClearCalls();
        g_pKD3DSprite->DrawTile(KBasicString(), 0, 0, 0, 0, 4, 4, 1, 1, 0, &white, 1, 200u, 1);
        EXPECT_TRUE(r.Device().Draws().empty());
        EXPECT_TRUE(CCommonResource::FallenBackPictures().empty());
        g_pKD3DSprite->DrawTile(KBasicString(u"NOPKG.GONE"), 0, 0, 0, 0, 4, 4, 1, 1, 0, &white, 1, 200u, 1);
        EXPECT_EQ(r.Device().Draws().size(), 1u);
        // The list is static, so it is emptied again to keep this name out of later tests.
        CCommonResource::ForgetFallenBackPictures();
    }
}

// ---- lines ------------------------------------------------------------------------------

class Line3D : public ::testing::Test {
protected:
    GfxNullDeviceHolder null{64, 64};
    CDrawLine line;
    // Points already in clip space: the identity transform.
    KMatrix identity;
    // Every z is 0.5, well inside the clip range, so no segment is lost to clipping. As a list the
    // six points pair up into three segments; as a strip they join into five.
    std::vector<KVector3> points = {{-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.5f},
                                    {-0.5f, 0.5f, 0.5f}, {0.0f, -0.5f, 0.5f}, {0.0f, 0.5f, 0.5f}};
};

// The count means different things by type: for type 2 it is the number of segments, so 3 reads
// six points, and for type 3 the number of points, so 6 gives five segments. Wide lines take two
// triangles per segment, which makes 10 for those five.
TEST_F(Line3D, ListsStripsAndOtherTypes) {
    struct Case {
        uint32_t type, count;
        float width;
        uint32_t segments;
        GfxPrimitiveType primitive;
        uint32_t primitives;
    } cases[] = {
        {2, 3, 1.0f, 3, GfxPrimitiveType::LineList, 3},      // three separate segments from six points
        {3, 3, 1.0f, 2, GfxPrimitiveType::LineList, 2},      // a strip of three points: two joined segments
        {2, 3, 4.0f, 3, GfxPrimitiveType::TriangleList, 6},  // wide: a quad per segment
        {3, 6, 2.5f, 5, GfxPrimitiveType::TriangleList, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " count " << c.count << " width " << c.width);
        null.device->ClearCalls();
        null.device->SetRenderState(GfxRenderState::ZEnable, GfxZBuffer::False);  // the lines turn it on
        // Init is repeated for each case because DrawLine3D closes the line again, as the IsOpen
        // checks around the draw show.
        ASSERT_EQ(line.Init(c.width, 1, null.device), 0);
        EXPECT_TRUE(line.IsOpen());
        EXPECT_EQ(line.DrawLine3D(null.device, c.type, points.data(), c.count, &identity, 0xFFFF0000u), 0);
        EXPECT_FALSE(line.IsOpen());
        EXPECT_EQ(line.LastSegmentCount(), c.segments);
        ASSERT_EQ(null.device->Draws().size(), 1u);
        EXPECT_EQ(null.device->Draws()[0].draw.type, c.primitive);
        EXPECT_EQ(null.device->Draws()[0].draw.primitiveCount, c.primitives);
        // The points reach the device already in screen coordinates, so the matrix passed in is
        // applied by the line code, not by the device.
        EXPECT_TRUE(null.device->Draws()[0].layout.pretransformed);
        EXPECT_EQ(null.device->GetRenderState(GfxRenderState::ZEnable), GfxZBuffer::True);
    }
    // Any other type draws nothing and succeeds.
    null.device->ClearCalls();
    line.Init(1.0f, 1, null.device);
    EXPECT_EQ(line.DrawLine3D(null.device, 4, points.data(), 3, &identity, 0xFFFFFFFFu), 0);
    EXPECT_TRUE(null.device->Draws().empty());
}

// An Init is good for one draw. Drawing without one, or a second time after it, returns -1, and a
// failed Init leaves the line closed.
TEST_F(Line3D, EveryDrawNeedsItsOwnInit) {
    EXPECT_EQ(line.DrawLine3D(null.device, 2, points.data(), 1, &identity, 0xFFFFFFFFu), -1);
    ASSERT_EQ(line.Init(1.0f, 1, null.device), 0);
    EXPECT_EQ(line.DrawLine3D(null.device, 2, points.data(), 1, &identity, 0xFFFFFFFFu), 0);
    EXPECT_EQ(line.DrawLine3D(null.device, 2, points.data(), 1, &identity, 0xFFFFFFFFu), -1);
    EXPECT_EQ(line.Init(1.0f, 1, nullptr), -1);
    EXPECT_FALSE(line.IsOpen());
}

TEST_F(Line3D, SegmentsBehindTheNearPlaneAreClipped) {
    // Under the identity matrix the near plane is z = 0. The first segment, from -0.5 to -0.1, is
    // dropped whole. The second goes from -0.5 to 0.5 and is cut halfway, at y = 0.1, so one
    // segment remains.
    const std::vector<KVector3> behind = {{0.0f, 0.0f, -0.5f}, {0.2f, 0.0f, -0.1f},   // wholly behind
                                          {0.0f, 0.0f, -0.5f}, {0.0f, 0.2f, 0.5f}};   // crossing
    line.Init(3.0f, 1, null.device);
    EXPECT_EQ(line.DrawLine3D(null.device, 2, behind.data(), 2, &identity, 0xFFFFFFFFu), 0);
    EXPECT_EQ(line.LastSegmentCount(), 1u);
}

// ---- on the OpenGL device ----------------------------------------------------------------

int Channel(uint32_t c, int shift) { return int((c >> shift) & 0xFF); }

::testing::AssertionResult Near(uint32_t got, int r, int g, int b, int tolerance = 3) {
    // Compares red, green and blue only, ignoring alpha. The tolerance leaves room for the
    // rounding of blended values on different drivers.
    if (std::abs(Channel(got, 16) - r) <= tolerance && std::abs(Channel(got, 8) - g) <= tolerance &&
        std::abs(Channel(got, 0) - b) <= tolerance)
        return ::testing::AssertionSuccess();
    char text[96];
    std::snprintf(text, sizeof(text), "got %06X, want %02X%02X%02X", got & 0xFFFFFF, r, g, b);
    return ::testing::AssertionFailure() << text;
}

TEST(SpriteLineGL, TileBlendModesAtKnownPixels) {
    GfxGLDeviceHolder gl({64, 64});
    // A machine that cannot provide an OpenGL device skips the test and reports the reason; it
    // does not fail.
    if (!gl.device) GTEST_SKIP() << gl.why;
    KD3DSprite sprite;
    ASSERT_EQ(sprite.Init(gl.device), 0);
    // Texture colour (224, 32, 16) at alpha 128 over a background of (64, 128, 192).
    GfxTexture* texture = SolidTexture(gl.device, 4, 4, 0x80E02010u);
    const int br = 64, bg = 128, bb = 192, tr = 224, tg = 32, tb = 16;
    const float a = 128.0f / 255.0f;
    // Adds the two weighted terms, then rounds and limits to 255 as the frame buffer does. In mode
    // 3, red is 224 x 0.502 + 64 = 176; in mode 2 without alpha write it is 224 + 64 = 288,
    // limited to 255.
    auto mix = [](float s, float d) { return std::min(255, int(std::lround(s + d))); };
    struct Case {
        int mode, alphaWrite;
        int r, g, b;
    } cases[] = {
        {0, 1, tr, tg, tb},
        {1, 1, mix(tr * a, br * (1 - a)), mix(tg * a, bg * (1 - a)), mix(tb * a, bb * (1 - a))},
        {2, 1, tr, tg, tb},
        {3, 1, mix(tr * a, br), mix(tg * a, bg), mix(tb * a, bb)},
        {4, 1, mix(0, br * a), mix(0, bg * a), mix(0, bb * a)},
        {5, 1, mix(0, br * tr / 255.0f), mix(0, bg * tg / 255.0f), mix(0, bb * tb / 255.0f)},
        {7, 1, tr, tg, tb},
        {2, 0, mix(tr, br), mix(tg, bg), mix(tb, bb)},  // no alpha write: mode 2 adds
    };
    // The tile colour is opaque although the texture is not. Only the tile colour's alpha turns
    // modes 0 and 2 into 1 and 3, so both still overwrite the background here.
    const KColor white(255, 255, 255, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " write " << c.alphaWrite);
        // Each case starts from a fresh background, since most modes read what is already there.
        gl.device->Clear(0, nullptr, GfxClear::Target | GfxClear::ZBuffer, GfxArgb(255, br, bg, bb), 1.0f, 0);
        // 4 x 4 texels scaled by 4 at (8, 8): pixels 8..23.
        sprite.DrawTile(texture, 0, 0, 8, 8, 4, 4, 4.0f, 4.0f, 0, &white, c.alphaWrite, 1, 0, c.mode);
        // Pixels come row by row, 64 to a row, so (x, y) is at y * 64 + x. The tile ends before 8
        // + 4 x 4 = 24, which makes 23 the last covered pixel and 24 the first outside.
        const std::vector<uint32_t> px = gl.ReadBack();
        EXPECT_TRUE(Near(px[16 * 64 + 16], c.r, c.g, c.b));
        EXPECT_TRUE(Near(px[8 * 64 + 8], c.r, c.g, c.b));      // the first covered pixel
        EXPECT_TRUE(Near(px[23 * 64 + 23], c.r, c.g, c.b));    // the last
        EXPECT_TRUE(Near(px[24 * 64 + 24], br, bg, bb));       // outside
        EXPECT_TRUE(Near(px[7 * 64 + 16], br, bg, bb));
    }
    // The texture is released while the holder still keeps the device alive.
    texture->Release();
}

TEST(SpriteLineGL, WideLinesAreQuadsOfTheirWidth) {
    GfxGLDeviceHolder gl({64, 64});
    if (!gl.device) GTEST_SKIP() << gl.why;
    CDrawLine line;
    const KMatrix identity;
    // Clip-space points: a horizontal line through the middle, x 16..48.
    const KVector3 points[2] = {{-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}};
    // The two widths take different paths: 1 is drawn as a line list and 5 as triangles.
    for (float width : {1.0f, 5.0f}) {
        SCOPED_TRACE(width);
        gl.device->Clear(0, nullptr, GfxClear::Target | GfxClear::ZBuffer, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(line.Init(width, 1, gl.device), 0);
        ASSERT_EQ(line.DrawLine3D(gl.device, 2, points, 1, &identity, 0xFF00FF00u), 0);
        const std::vector<uint32_t> px = gl.ReadBack();
        auto green = [&](int x, int y) { return Channel(px[size_t(y) * 64 + x], 8) > 128; };
        int rows = 0;
        // Counts the covered rows in one column through the middle of the line. The 24 rows
        // searched leave ample room around a width of 5, so the count does not depend on the exact
        // rows hit.
        for (int y = 20; y < 44; ++y) rows += green(32, y);
        EXPECT_EQ(rows, int(width)) << "rows covered at x = 32";
        // The line's centre lies on the border between rows 31 and 32, so a line one pixel wide
        // may fall on either.
        EXPECT_TRUE(green(20, 32) || green(20, 31));
        EXPECT_FALSE(green(10, 32));  // beyond the end
        EXPECT_FALSE(green(54, 32));
    }
}

}  // namespace
