// The renderer's draw calls and its line, grid, circle, point and fast-line
// drawers on the null device: what each asks of the device, by count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "GfxNullDevice.h"
#include "KLogCapture.h"
#include "RendererTestSupport.h"
#include "render/Font.h"
#include "render/KD3DInterface.h"

using namespace Platform;

namespace {

class PrimitiveDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(r.Build(), 0);
        r.Device().SetRecording(true);
        r.Device().ClearCalls();
    }
    // The device draws of the calls so far, in order.
    std::vector<std::string> Draws() const {
        std::vector<std::string> out;
        for (const std::string& call : r.Device().Calls())
            if (call.rfind("DrawPrimitive", 0) == 0 || call.rfind("DrawIndexedPrimitive", 0) == 0) out.push_back(call);
        return out;
    }
    static KVector<KVector3> Points(int n) {
        KVector<KVector3> points;
        for (int i = 0; i < n; ++i) points.PushBack(KVector3{float(i), 0.0f, 0.0f});
        return points;
    }

    NullRendererFixture r;
    const KColor m_White{255, 255, 255, 255};
};

TEST_F(PrimitiveDrawTest, TheDrawCallsDrawOnlyTheirTypes) {
    EXPECT_EQ(r->DrawPrimitiveVB(6, 0, 2), 0);  // a fan: nothing drawn
    EXPECT_TRUE(Draws().empty());
    r->DrawPrimitiveVB(5, 0, 2);  // no stream bound: the device refuses, but it was asked
    EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawPrimitive(5,0,2)"}));

    // Points from the vertex in the vertex-count place; lists and strips
    // indexed; anything else nothing.
    r.Device().ClearCalls();
    r->DrawPrimitiveIB(1, 0, 0, 7, 0, 3, 1);
    r->DrawPrimitiveIB(4, 2, 1, 9, 6, 4, 1);
    r->DrawPrimitiveIB(3, 0, 0, 9, 0, 4, 1);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawPrimitive(1,7,3)", "DrawIndexedPrimitive(4,2,1,9,6,4)"}));

    r.Device().ClearCalls();
    EXPECT_EQ(r->DrawPrimitive(6, 0, 1), 0);
    EXPECT_EQ(r->DrawIndexedPrimitive(3, 0, 0, 3, 0, 1, 0), 0);
    EXPECT_TRUE(Draws().empty());
}

// Drawing from memory: kind 1 sets 12-byte positions, kind 2 20-byte
// positions with one coordinate pair, any other kind keeps the format; only
// lists of lines and triangles are drawn. An indexed draw with refresh
// factor 1 first sends the record's texture factor.
TEST_F(PrimitiveDrawTest, MemoryDrawsTakeTheirKindsFormatAndIndexedDrawsCanRefreshTheFactor) {
    const std::vector<float> vertices(60, 0.0f);
    struct Case {
        uint32_t type, kind;
        const char* draw;  // null: nothing drawn
    } const cases[] = {
        {2, 1, "DrawPrimitiveUP(2,1,12)"},
        {4, 2, "DrawPrimitiveUP(4,1,20)"},
        {4, 7, "DrawPrimitiveUP(4,1,20)"},  // the format of the call before
        {5, 1, nullptr},
        {3, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.kind);
        r.Device().ClearCalls();
        EXPECT_EQ(r->DrawPrimitiveUP(c.type, c.kind, vertices.data(), 1), 0);
        if (c.draw) {
            EXPECT_EQ(Draws(), (std::vector<std::string>{c.draw}));
        } else {
            EXPECT_TRUE(Draws().empty());
        }
    }

    r->GetCurrentRenderState()->m_TextureFactor = KColor{0x80, 0x11, 0x22, 0x33};
    r->GetDevice()->SetRenderState(GfxRenderState::TextureFactor, 0);
    r->DrawIndexedPrimitive(4, 0, 0, 3, 0, 1, 0);
    EXPECT_EQ(r.Device().GetRenderState(GfxRenderState::TextureFactor), 0u);
    r->DrawIndexedPrimitive(4, 0, 0, 3, 0, 1, 1);
    EXPECT_EQ(r.Device().GetRenderState(GfxRenderState::TextureFactor), 0x80112233u);
}

TEST_F(PrimitiveDrawTest, LinesDrawAListOrAStripOfTheirPointsAndRefuseOtherTypes) {
    struct Case {
        uint32_t type;
        int result;
        const char* draw;  // null: nothing drawn
    };
    const Case cases[] = {
        {2, 0, "DrawPrimitive(2,0,2)"},  // five points: two lines
        {3, 0, "DrawPrimitive(3,0,4)"},  // a strip of four
        {4, -1, nullptr},
    };
    r->GetDevice()->SetRenderState(GfxRenderState::FogEnable, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        r.Device().ClearCalls();
        EXPECT_EQ(r->Draw3DLine(&m_White, Points(5), c.type), c.result);
        if (c.draw) {
            EXPECT_EQ(Draws(), (std::vector<std::string>{c.draw}));
        } else {
            EXPECT_TRUE(Draws().empty());
        }
        // The line state is always put back: fog as it was.
        EXPECT_EQ(r.Device().GetRenderState(GfxRenderState::FogEnable), 1u);
    }
    EXPECT_EQ(r->Draw3DLine(&m_White, KVector<KVector3>(), 2), -1);  // no points: refused

    // Screen lines draw blended without depth writes, then write depth again.
    r.Device().ClearCalls();
    EXPECT_EQ(r->Draw2DLine(&m_White, Points(4), 2), 0);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawPrimitive(2,0,2)"}));
    EXPECT_TRUE(r.Device().HasCall("SetRenderState(ZWriteEnable,0)"));
    EXPECT_EQ(r.Device().GetRenderState(GfxRenderState::ZWriteEnable), 1u);
    EXPECT_EQ(r->Draw2DLine(&m_White, KVector<KVector3>(), 2), 0);  // a buffer exists: nothing drawn
}

TEST_F(PrimitiveDrawTest, AGridDrawsOneLinePerSpacingStepBothWaysAndACircleClosesItsStrip) {
    // 10 x 10 at spacing 5: three lines each way, six in one list.
    EXPECT_EQ(r->Draw3DGrid(&m_White, 0.0f, 0.0f, 10.0f, 10.0f, 2.0f, 5.0f), 0);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawPrimitive(2,0,6)"}));
    r.Device().ClearCalls();
    EXPECT_EQ(r->Draw3DGrid(&m_White, 0.0f, 0.0f, 10.0f, 10.0f, 2.0f, 0.0f), -1);  // no spacing: nothing
    EXPECT_TRUE(Draws().empty());

    // Four segments: five points, a strip of four.
    EXPECT_EQ(r->Draw3DCircle(&m_White, KVector3{}, 3.0f, KVector3{1, 0, 0}, KVector3{0, 1, 0}, 4), 0);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawPrimitive(3,0,4)"}));
}

TEST_F(PrimitiveDrawTest, PointsDrawAsSpritesAndFastLinesTakeAtMostAHundredSegments) {
    EXPECT_EQ(r->Draw3DPoint(&m_White, Points(3), 4.0f, nullptr, 0), 0);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawPrimitive(1,0,3)"}));
    EXPECT_TRUE(r.Device().HasCall("SetRenderState(PointSpriteEnable,1)"));
    EXPECT_EQ(r.Device().GetRenderState(GfxRenderState::PointSpriteEnable), 0u);  // off again
    EXPECT_EQ(r.Device().GetRenderState(GfxRenderState::PointScaleEnable), 0u);

    std::vector<KVector3> segments(2 * 101, KVector3{1.0f, 2.0f, 3.0f});
    r.Device().ClearCalls();
    EXPECT_EQ(r->DrawFast3DLine(1.0f, 0, KVector3{}, segments.data(), 101), -1);
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(r->DrawFast3DLine(1.0f, 0, KVector3{}, segments.data(), 100), 0);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawPrimitive(4,0,200)"}));  // two triangles a segment
}

}  // namespace

// The text front: heights and widths come from the region's font, scaled by
// a tenth for world units, and the outline form puts the font's outline
// colour back after its draw.
TEST(RendererTextFront, HeightsAndWidthsFollowTheFontAndTheOutlineColourComesBack) {
    struct Case {
        int region;        // 0: the glyph-cache font at 12 pixels; 7: the Latin font at 16
        float height20;    // GetFontHeight(20): the font's height plus the size's excess
    } const cases[] = {{0, 20.0f}, {7, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        FontTestWorld world(c.region, FontTestWorld::SampleFontInfo() +
                                          "7\tDejaVuSans.ttf\twqy-microhei.ttc\t1.0\t16\t0\t0\t6\t1.0\n");
        if (!world.Ready()) GTEST_SKIP() << world.Why();
        NullRendererFixture r;
        ASSERT_EQ(r.Build(), 0);
        CD3DCacheFontBase* font = r->GetCacheFont();
        ASSERT_NE(font, nullptr);
        EXPECT_FLOAT_EQ(r->GetFontHeight(20, 0), c.height20);
        EXPECT_FLOAT_EQ(r->GetFontHeight(20, 1), c.height20 * 0.1f);
        EXPECT_FLOAT_EQ(r->GetFontHeight(14, 0), c.height20 - 6.0f);

        float ab = 0.0f, a = 0.0f;
        ASSERT_EQ(font->CalcTextWidth(u"AB", ab, 14), 0);
        ASSERT_EQ(font->CalcTextWidth(u"A", a, 20), 0);
        ASSERT_GT(ab, 0.0f);
        EXPECT_FLOAT_EQ(r->CalcTextWidth(u"AB", 14, 0), ab);
        EXPECT_FLOAT_EQ(r->CalcTextWidth(u"AB", 14, 1), ab * 0.1f);
        float one = 0.0f;
        r->GetCharWidth(u'A', one, 20, 1);
        EXPECT_FLOAT_EQ(one, a * 0.1f);

        const KColor outline{255, 0x11, 0x22, 0x33};
        r->SetTextColorOutline(&outline);
        ASSERT_NE(font->GetTextColorOutline(), nullptr);
        EXPECT_EQ(*font->GetTextColorOutline(), 0xFF112233u);
        const KColor white{255, 255, 255, 255};
        r->DrawText(4, 4, u"Hi", &white, 0xFF00FF00u, 0, 14);
        EXPECT_EQ(*font->GetTextColorOutline(), 0xFF112233u);
    }
}
