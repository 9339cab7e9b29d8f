// Stream buffers of emitters, lens flares, transitions, icons and the
// browser: what each set-up writes and binds, the index patterns, the
// buffers that follow their element counts, and the clamp that keeps every
// producer inside its fixed buffer (and tells the caller how much to draw).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render/KBoardTransition.h"
#include "render/KD3DInterface.h"
#include "particles/KEmitterBase.h"
#include "scene/KLensFlare.h"
#include "particles/KParticle.h"
#include "scene/KViewport.h"
#include "RendererTestSupport.h"

using namespace Platform;

namespace {

// Twelve bytes of position, four of colour and eight of texture coordinates make 24 bytes, the
// stride the tests expect for these streams. A field added here would shift each vertex the
// producers write and the tests read back.
struct Vertex24 {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Producers that write what the renderer allows them, each vertex numbered.
template <class Base, int VerticesPerElement>
class CountingProc : public Base {
public:
    // The renderer has to set m_nStreamLimit before it calls this, because the limit alone decides
    // how much is written; nothing here checks the size of the buffer. The x of each vertex is its
    // own index, so a test can read one vertex back and know that the fill reached it. With a
    // limit of 10 and four vertices per element, vertices 0 to 39 are written.
    int FillVertexBuffer(void* vertices, void* argument) override {
        ++fills;
        lastArgument = argument;
        const int32_t n = this->m_nStreamLimit * VerticesPerElement * quadsPerElement;
        auto* v = static_cast<Vertex24*>(vertices);
        for (int32_t i = 0; i < n; ++i) v[i] = Vertex24{float(i), 0, 0, 0xFF00FF00u, 0, 0};
        written = n;
        return 0;
    }
    // Six indices go out per element, taken from the same limit as the vertices. The values only
    // cycle through 0 to 3, since the tests look at how many were written and not at the pattern.
    int FillIndexBuffer(void* indices, void*) override {
        auto* q = static_cast<uint16_t*>(indices);
        for (int32_t i = 0; i < this->m_nStreamLimit * 6; ++i) q[i] = uint16_t(i % 4);
        indexWritten = this->m_nStreamLimit * 6;
        return 0;
    }
    int fills = 0;
    int32_t written = 0;
    int32_t indexWritten = 0;
    // Has to match the number of quads the renderer reckons per element. The clamp divides by the
    // renderer's figure and the fill multiplies by this one, so a larger value here would write
    // past the buffer.
    int32_t quadsPerElement = 1;
    // Lets a test see that the caller's pointer arrives unchanged; it is not followed.
    void* lastArgument = nullptr;
};

class StreamBuffers : public ::testing::Test {
protected:
    // The calls recorded while the renderer is built are dropped, so the counts in the tests cover
    // only what the tests do.
    void SetUp() override {
        ASSERT_EQ(r.Build(), 0);
        r.Device().ClearCalls();
    }
    // Gives the buffer bound to stream 0, or null when none is bound. GetStreamSource hands out a
    // reference, which is given back here, so callers borrow the pointer and must not release it.
    // A pointer taken before another set-up call may name a buffer that has since been replaced,
    // which is why the tests ask again.
    GfxVertexBuffer* Stream0(uint32_t* stride = nullptr) {
        GfxVertexBuffer* b = nullptr;
        uint32_t offset = 0, s = 0;
        r->GetDevice()->GetStreamSource(0, &b, &offset, &s);
        if (b) b->Release();
        if (stride) *stride = s;
        return b;
    }
    // Copies the first n 16-bit indices of the bound index buffer. Neither the binding nor the
    // length is checked, so a test must set up a stream first and keep n within the buffer: 12000
    // bytes hold 6000 indices.
    std::vector<uint16_t> Indices(size_t n) {
        GfxIndexBuffer* ib = r->GetDevice()->GetIndices();
        const auto* p = reinterpret_cast<const uint16_t*>(ib->Data());
        return std::vector<uint16_t>(p, p + n);
    }

    NullRendererFixture r;
};

// Quad k uses the vertices 4k + {2, 1, 0, 3, 1, 2}. Two triangles share the edge between corners 1
// and 2, so four vertices and six indices are enough for a quad.
TEST_F(StreamBuffers, SpriteQuadsAreIndexedTwoOneZeroThreeOneTwo) {
    KSpriteEmitter definition;
    CountingProc<KSpriteEmitterProc, 4> proc;
    proc.m_pSpriteEmitter = &definition;
    int argument = 0;
    // A null producer is refused with -1 before the real set-up, so the checks that follow see
    // only the second call.
    EXPECT_EQ(r->SetSpriteEmitterStreamBuffer(nullptr, 10, &argument), -1);
    ASSERT_EQ(r->SetSpriteEmitterStreamBuffer(&proc, 10, &argument), 0);
    EXPECT_EQ(proc.m_nStreamLimit, 10);
    EXPECT_EQ(proc.written, 40);
    EXPECT_EQ(proc.lastArgument, &argument);
    uint32_t stride = 0;
    GfxVertexBuffer* vb = Stream0(&stride);
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(stride, 24u);
    // The buffer has its full size whatever the count asked for: 1000 quads x 4 vertices x 24
    // bytes = 96000, though only 40 vertices are filled here.
    EXPECT_EQ(vb->GetLength(), 96000u);
    EXPECT_EQ(r->GetDevice()->GetFVF(), 0x142u);
    // Vertex 39 is the last one of ten quads, so its number shows that the whole fill landed in
    // the bound buffer.
    EXPECT_FLOAT_EQ(reinterpret_cast<const Vertex24*>(vb->Data())[39].x, 39.0f);
    EXPECT_EQ(Indices(12), (std::vector<uint16_t>{2, 1, 0, 3, 1, 2, 6, 5, 4, 7, 5, 6}));
    const std::vector<uint16_t> all = Indices(60);
    // Index 54 opens the tenth quad, whose base vertex is 9 x 4 = 36. Both the first and the last
    // entry of the pattern add 2, which gives 38 twice.
    EXPECT_EQ(all[54], 38);
    EXPECT_EQ(all[59], 38);
}

// The limit is written back into the producer, and that is how the caller learns how many elements
// to draw. The producers here trust it completely, so a clamp applied after the fill would come
// too late to keep them inside the buffer.
TEST_F(StreamBuffers, ProducersAreClampedToTheirFixedBuffersBeforeTheyFill) {
    KSpriteEmitter definition;
    CountingProc<KSpriteEmitterProc, 4> sprite;
    sprite.m_pSpriteEmitter = &definition;
    ASSERT_EQ(r->SetSpriteEmitterStreamBuffer(&sprite, 5000, nullptr), 0);
    EXPECT_EQ(sprite.m_nStreamLimit, 1000);
    EXPECT_EQ(sprite.written, 4000);
    // Quad 999 starts at vertex 3996 and its last index adds 2, giving 3998. The pattern therefore
    // runs to the end of the buffer.
    EXPECT_EQ(Indices(6000)[5999], 3998);
    // Block rows: three quads per particle, whole particles only.
    definition.m_bShowAssignUVBlock = 1;
    // With three quads per particle, 1000 quads take 1000 / 3 = 333 whole particles. They fill 333
    // x 3 x 4 = 3996 vertices, and the last four places stay unused because a particle is not
    // split.
    sprite.m_strUBlock = u"123";
    sprite.quadsPerElement = 3;
    ASSERT_EQ(r->SetSpriteEmitterStreamBuffer(&sprite, 5000, nullptr), 0);
    EXPECT_EQ(sprite.m_nStreamLimit, 333);
    EXPECT_EQ(sprite.written, 3996);
    // A negative count draws nothing and fills nothing.
    const int fills = sprite.fills;
    // The written count still holds 3996 from the call before, so it cannot show that nothing was
    // filled. The number of fills, saved above, can.
    ASSERT_EQ(r->SetSpriteEmitterStreamBuffer(&sprite, -5, nullptr), 0);
    EXPECT_EQ(sprite.m_nStreamLimit, 0);
    EXPECT_EQ(sprite.fills, fills);

    // A spark takes ten vertices, so its buffer of 5000 vertices (120000 bytes at 24 each) ends at
    // 500 sparks, and a request for 600 is cut to that.
    CountingProc<KSparkEmitterProc, 10> spark;
    ASSERT_EQ(r->SetSparkEmitterStreamBuffer(&spark, 600, nullptr), 0);
    EXPECT_EQ(spark.m_nStreamLimit, 500);
    EXPECT_EQ(spark.written, 5000);
    EXPECT_EQ(Stream0()->GetLength(), 120000u);

    CountingProc<KTrackEmitterProc, 4> track;
    // A track carries its own quad count and the call takes none, so the clamp has to act on this
    // field: 1500 becomes 1000. This producer also writes its own indices, 6000 of them at two
    // bytes each, which just fill the 12000-byte index buffer.
    track.m_nTrackQuads = 1500;
    ASSERT_EQ(r->SetTrackEmitterStreamBuffer(&track, nullptr), 0);
    EXPECT_EQ(track.m_nStreamLimit, 1000);
    EXPECT_EQ(track.written, 4000);
    EXPECT_EQ(track.indexWritten, 6000);
    EXPECT_EQ(Stream0()->GetLength(), 96000u);
    EXPECT_EQ(r->GetDevice()->GetIndices()->GetLength(), 12000u);
}

// The number of beams copied is the smallest of several limits: the ring size, the whole beams in
// the vertex and index arrays, and the whole beams that fit each fixed buffer. The first half
// makes the arrays the tightest limit, the second half the vertex buffer.
TEST_F(StreamBuffers, BeamsCopyWholeBeamsWithinTheBuffersAndTheirOwnArrays) {
    KBeamEmitterProc beam;
    beam.m_nRingSize = 10;
    beam.m_nVerticesPerBeam = 4;
    beam.m_nIndicesPerBeam = 6;
    // The arrays hold three beams only: three are copied.
    for (int i = 0; i < 12; ++i) beam.m_vecVertices.PushBack(SBeamVertex{float(i), 0, 0, 0, 0, 0});
    // Eighteen indices at six per beam make three beams, the same as twelve vertices at four per
    // beam, although the ring size says ten. The last index is 17 % 12 = 5, which the test reads
    // back below.
    for (int i = 0; i < 18; ++i) beam.m_vecIndices.PushBack(uint16_t(i % 12));
    ASSERT_EQ(r->SetBeamEmitterStreamBuffer(&beam), 0);
    EXPECT_EQ(beam.m_nStreamLimit, 3);
    GfxVertexBuffer* vb = Stream0();
    // 480000 bytes are 20000 vertices of 24 bytes, and the 120000 bytes of indices are 60000
    // entries of two bytes.
    EXPECT_EQ(vb->GetLength(), 480000u);
    EXPECT_FLOAT_EQ(reinterpret_cast<const SBeamVertex*>(vb->Data())[11].x, 11.0f);
    EXPECT_EQ(r->GetDevice()->GetIndices()->GetLength(), 120000u);
    EXPECT_EQ(Indices(18)[17], 5);

    // Long beams: 20000 vertices take 50 beams of 400, whatever the ring says.
    beam.m_nRingSize = 100;
    beam.m_nVerticesPerBeam = 400;
    beam.m_nIndicesPerBeam = 6;
    // Both arrays now hold 100 beams (40000 / 400 and 600 / 6), as many as the ring, and the index
    // buffer would take 10000. Only the vertex buffer is left to set the limit, at 20000 / 400 =
    // 50.
    beam.m_vecVertices.Resize(40000);
    beam.m_vecIndices.Resize(600);
    ASSERT_EQ(r->SetBeamEmitterStreamBuffer(&beam), 0);
    EXPECT_EQ(beam.m_nStreamLimit, 50);
    EXPECT_EQ(r->SetBeamEmitterStreamBuffer(nullptr), -1);
}

// The vertex buffer is sized exactly to the count, 36 bytes a vertex, and is kept only while the
// count stays the same. A smaller count makes a new one as well: five vertices take 180 bytes and
// four take 144.
TEST_F(StreamBuffers, TheBrowserBufferFollowsItsVertexCount) {
    std::vector<uint8_t> vertices(36 * 5);
    // The 180 bytes all differ, since the values stay below 256, so the comparison below would
    // notice a shifted or repeated copy.
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i] = uint8_t(i);
    ASSERT_EQ(r->SetBrowserStreamBuffer(nullptr, vertices.data(), 5), 0);
    uint32_t stride = 0;
    GfxVertexBuffer* first = Stream0(&stride);
    EXPECT_EQ(stride, 36u);
    EXPECT_EQ(r->GetDevice()->GetFVF(), 0x152u);
    EXPECT_EQ(first->GetLength(), 180u);
    EXPECT_EQ(std::memcmp(first->Data(), vertices.data(), vertices.size()), 0);
    r.Device().ClearCalls();
    ASSERT_EQ(r->SetBrowserStreamBuffer(nullptr, vertices.data(), 5), 0);
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer"), 0u);
    ASSERT_EQ(r->SetBrowserStreamBuffer(nullptr, vertices.data(), 4), 0);
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer"), 1u);
    EXPECT_EQ(Stream0()->GetLength(), 144u);
    // A count of zero is refused instead of leading to an empty buffer.
    EXPECT_EQ(r->SetBrowserStreamBuffer(nullptr, vertices.data(), 0), -1);
}

// Each spot sits at centre + line position x (sun - centre). On a 200 x 100 screen with the sun at
// (150, 20), position 1 gives (100 + 50, 50 - 30), the sun itself, and position 0 gives the
// centre.
TEST_F(StreamBuffers, LensFlareSpotsLieOnTheLineFromTheSunThroughTheCentre) {
    KLensFlare flare;
    // A flare without spots is a success that makes and binds nothing, so a caller cannot take the
    // return value 0 to mean that there is something to draw.
    EXPECT_EQ(r->SetLensFlareStreamBuffer(150, 20, 200, 100, 1.5f, &flare), 0);
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer"), 0u);
    EXPECT_EQ(Stream0(), nullptr);

    KLensFlareSpot onSun, atCentre;
    onSun.m_nIndex = 1;
    onSun.m_fSize = 0.1f;
    onSun.m_fLinePos = 1.0f;
    onSun.m_oFlareColor = KColor(128, 255, 0, 0);
    atCentre.m_nIndex = 3;
    atCentre.m_fSize = 0.05f;
    atCentre.m_fLinePos = 0.0f;
    atCentre.m_oFlareColor = KColor(255, 0, 0, 255);
    // The list holds pointers, so the spots must outlive each call that uses the flare.
    flare.m_vecpSpots.PushBack(&onSun);
    flare.m_vecpSpots.PushBack(&atCentre);
    ASSERT_EQ(r->SetLensFlareStreamBuffer(150, 20, 200, 100, 1.5f, &flare), 0);
    uint32_t stride = 0;
    GfxVertexBuffer* vb = Stream0(&stride);
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(stride, 36u);
    // Six vertices of 36 bytes make 216 bytes per spot.
    EXPECT_EQ(vb->GetLength(), 2u * 216u);
    EXPECT_EQ(r->GetDevice()->GetFVF(), 0x144u);
    // Covers only the first 28 bytes of a vertex, up to the first texture coordinates. The reader
    // below therefore has to step by the stride of 36 and not by sizeof(Flare).
    struct Flare {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };
    auto vertex = [&](int i) {
        Flare f;
        std::memcpy(&f, vb->Data() + size_t(i) * 36, sizeof(f));
        return f;
    };
    // On the sun: centre (150, 20), half size 10, cell 1, alpha 128 x 1.5.
    const Flare a = vertex(0), c = vertex(2), f = vertex(5);
    EXPECT_FLOAT_EQ(a.x, 140.0f);
    EXPECT_FLOAT_EQ(a.y, 10.0f);
    EXPECT_FLOAT_EQ(a.z, 0.0f);
    EXPECT_FLOAT_EQ(a.rhw, 1.0f);
    // The cells are a quarter of the texture wide: index 1 spans u from 0.25 to 0.5, and index 3
    // starts at 0.75.
    EXPECT_FLOAT_EQ(a.u, 0.25f);
    EXPECT_FLOAT_EQ(a.v, 0.0f);
    // The brightness factor scales alpha alone: 128 x 1.5 = 192, while red stays at 255.
    EXPECT_EQ(a.color, KColor(192, 255, 0, 0).ToARGB());
    EXPECT_FLOAT_EQ(c.x, 160.0f);
    EXPECT_FLOAT_EQ(c.y, 30.0f);
    EXPECT_FLOAT_EQ(c.u, 0.5f);
    EXPECT_FLOAT_EQ(f.x, 140.0f);
    EXPECT_FLOAT_EQ(f.y, 30.0f);
    // At the centre: (100, 50), half size 5, cell 3; alpha capped at 255.
    const Flare g = vertex(6);
    EXPECT_FLOAT_EQ(g.x, 95.0f);
    EXPECT_FLOAT_EQ(g.y, 45.0f);
    EXPECT_FLOAT_EQ(g.u, 0.75f);
    // 255 x 1.5 would be 382, which does not fit in eight bits and would spill into other bits or
    // wrap without the cap.
    EXPECT_EQ(g.color >> 24, 255u);

    // The same spot count keeps the buffer; another count makes a new one.
    r.Device().ClearCalls();
    // The sun position and the brightness differ from the first call, yet two spots still need 432
    // bytes, so the vertices are rewritten in the same buffer.
    ASSERT_EQ(r->SetLensFlareStreamBuffer(10, 10, 200, 100, 1.0f, &flare), 0);
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer"), 0u);
    // The same spot added twice counts twice, since the size follows the length of the list: 3 x
    // 216 = 648 bytes.
    flare.m_vecpSpots.PushBack(&onSun);
    ASSERT_EQ(r->SetLensFlareStreamBuffer(10, 10, 200, 100, 1.0f, &flare), 0);
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer"), 1u);
    EXPECT_EQ(Stream0()->GetLength(), 3u * 216u);
    // The spots are declared after the flare and so are destroyed before it. Emptying the list
    // first leaves the flare no pointers to them.
    flare.m_vecpSpots.Resize(0);
}

// Writes the four corners of one quad and keeps the viewport pointer it is given. That pointer
// stays null until the renderer asks for a fill, so it also tells whether the call was made.
class QuadBoard : public KBoardTransition {
public:
    void FillVertexBuffer(void* vertices, void* viewport) override {
        auto* v = static_cast<STransitionVertex*>(vertices);
        for (int i = 0; i < 4; ++i) v[i] = STransitionVertex{float(i), 1, 2, 0xFFFFFFFFu, 0, 0};
        argument = viewport;
    }
    void* argument = nullptr;
};

TEST_F(StreamBuffers, TheTransitionQuadUsesAnOrthographicProjectionOfTheViewport) {
    QuadBoard board;
    // A plain int stands here because only its address is compared. The size used for the
    // projection comes from the device's viewport, as the resize below shows.
    int viewport = 0;
    // A nonzero second argument is refused before the board is asked to fill anything, so its
    // pointer is still null afterwards.
    EXPECT_EQ(r->SetTransitionStreamBuffer(&viewport, 1, &board), -1);
    EXPECT_EQ(board.argument, nullptr);
    ASSERT_EQ(r->SetTransitionStreamBuffer(&viewport, 0, &board), 0);
    EXPECT_EQ(board.argument, &viewport);
    uint32_t stride = 0;
    GfxVertexBuffer* vb = Stream0(&stride);
    EXPECT_EQ(stride, 24u);
    EXPECT_EQ(vb->GetLength(), 96u);
    EXPECT_FLOAT_EQ(reinterpret_cast<const STransitionVertex*>(vb->Data())[3].x, 3.0f);
    GfxMatrix view, projection;
    // Direct3D numbers the view transform 2 and the projection 3.
    r->GetDevice()->GetTransform(GfxTransform(2), &view);
    r->GetDevice()->GetTransform(GfxTransform(3), &projection);
    // Row 3 holds the translation, so the view moves points 10 units along the depth axis.
    EXPECT_FLOAT_EQ(view.m[3][2], 10.0f);
    EXPECT_FLOAT_EQ(projection.m[0][0], 2.0f / 64.0f);
    // The depth term of an orthographic matrix is near / (near - far), here with planes at 1 and
    // 10000. The width term above is 2 / 64 for the 64-pixel viewport.
    EXPECT_FLOAT_EQ(projection.m[3][2], 1.0f / (1.0f - 10000.0f));
    // After a resize the projection is built again for the new size.
    GfxViewport smaller;
    smaller.Width = 32;
    smaller.Height = 16;
    r->GetDevice()->SetViewport(smaller);
    ASSERT_EQ(r->SetTransitionStreamBuffer(&viewport, 0, &board), 0);
    r->GetDevice()->GetTransform(GfxTransform(3), &projection);
    EXPECT_FLOAT_EQ(projection.m[0][0], 2.0f / 32.0f);
    EXPECT_FLOAT_EQ(projection.m[1][1], 2.0f / 16.0f);
}

// The corners are the position plus or minus half the width along the side vector and half the
// height along the up vector. For width 4 and height 2, R is (2, 0, 0) and U is (0, 0, 1), so the
// first corner is (10 - 2, 20, 30 + 1).
TEST_F(StreamBuffers, IconsFaceTheCameraWithTheirSideAndUpVectors) {
    KViewport camera;
    camera.m_vSide = {1, 0, 0};
    camera.m_vUp = {0, 0, 1};
    ASSERT_EQ(r->Draw3DIcon(&camera, 10, 20, 30, 4, 2, nullptr), 0);
    ASSERT_EQ(r.Device().Draws().size(), 1u);
    const auto& draw = r.Device().Draws().back();
    EXPECT_EQ(draw.draw.primitiveCount, 2u);
    // Six vertices of five floats are 120 bytes, exactly what the copy below reads, so a shorter
    // draw has to stop the test here.
    ASSERT_GE(draw.vertices.size(), 6u * 20u);
    struct V {
        float x, y, z, u, v;
    } v[6];
    std::memcpy(v, draw.vertices.data(), sizeof(v));
    // P + U - R (0, 0); P - U + R (1, 1); P - U - R (0, 1); P + U + R (1, 0); P - U + R; P + U - R.
    const float expect[6][5] = {{8, 20, 31, 0, 0}, {12, 20, 29, 1, 1}, {8, 20, 29, 0, 1},
                                {12, 20, 31, 1, 0}, {12, 20, 29, 1, 1}, {8, 20, 31, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expect[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expect[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].z, expect[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i].u, expect[i][3]) << i;
        EXPECT_FLOAT_EQ(v[i].v, expect[i][4]) << i;
    }
    // The square form is the same with width = height = size.
    ASSERT_EQ(r->Draw3DIcon(&camera, 0, 0, 0, 2, nullptr), 0);
    // The draw is fetched again because the second icon added another record, and the reference
    // taken above belongs to the first.
    std::memcpy(v, r.Device().Draws().back().vertices.data(), sizeof(v));
    // Size 2 gives half extents of 1, so the first corner, P + U - R, is (-1, 0, 1) around the
    // origin.
    EXPECT_FLOAT_EQ(v[0].x, -1.0f);
    EXPECT_FLOAT_EQ(v[0].z, 1.0f);
    EXPECT_EQ(r->Draw3DIcon(nullptr, 0, 0, 0, 2, nullptr), -1);
}

}  // namespace
