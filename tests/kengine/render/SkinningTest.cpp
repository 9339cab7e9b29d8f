// Skeletal skinning and after-image streams: the arithmetic on known weights
// and frames, the refusals of bad influence streams, the renderer's buffers
// per mesh, the ribbons of after-image trails, and a skinned mesh drawn in
// two poses on the OpenGL device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "render/KD3DInterface_Skeletal.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "MaterialTestSupport.h"
#include "PackageWriter.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"

using namespace Platform;

namespace {

// Runs a stream over a table built from (frame, bind) pairs.
struct Skin {
    std::vector<SSkinBoneMatrix> table;
    std::vector<SSkinnedVertex> out;
    int32_t result = 0;

    Skin(const std::vector<KCoords>& frames, const std::vector<KCoords>& binds, const std::vector<SSkelPoint>& points,
         const std::vector<uint32_t>& stream, uint32_t capacity) {
        table.resize(binds.size() + 1);
        BuildSkinBoneTable(frames.data(), int32_t(frames.size()), binds.data(), int32_t(binds.size()), table.data());
        out.assign(capacity + 1, SSkinnedVertex{});
        result = SkinInfluenceStream(stream.data(), uint32_t(stream.size()), points.data(), uint32_t(points.size()),
                                     int32_t(binds.size()), table.data(), out.data(), capacity, u"TEST.MESH");
    }
};

void ExpectVertex(const SSkinnedVertex& v, float x, float y, float z, float nx, float ny, float nz, float u, float w) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
    EXPECT_NEAR(v.nx, nx, 1e-3f);
    EXPECT_NEAR(v.ny, ny, 1e-3f);
    EXPECT_NEAR(v.nz, nz, 1e-3f);
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, w);
}

TEST(SkinningArithmetic, InfluenceWeightsAreTheLow28BitsScaled) {
    // W = 65535 on bone 0: 65535 x 65537 / 2^32.
    EXPECT_DOUBLE_EQ(SkinInfluenceWeight(SkinWord(0, 65535)), 65535.0 * 65537.0 / 4294967296.0);
    EXPECT_NEAR(SkinInfluenceWeight(SkinWord(0, 65535)), 0.99999999977, 1e-11);
    // The bone bits count too: bone 1 adds 6 x 65537 x 2^-44.
    EXPECT_DOUBLE_EQ(SkinInfluenceWeight(SkinWord(1, 65535)) - SkinInfluenceWeight(SkinWord(0, 65535)),
                     6.0 * 65537.0 / 17592186044416.0);
    // The control nibble does not.
    EXPECT_DOUBLE_EQ(SkinInfluenceWeight(SkinWord(0, 32768, 9)), SkinInfluenceWeight(SkinWord(0, 32768)));
}

TEST(SkinningArithmetic, BoneMatrixAppliesTheBoneFrameAfterTheBindFrame) {
    // Bind: move by (10, 0, 0). Frame: a quarter turn about z (x to +y), then (1, 2, 3).
    const std::vector<KCoords> frames = {TestFrameQuarterZ(1, 2, 3)};
    const std::vector<KCoords> binds = {TestFrame(10, 0, 0)};
    // Point (1, 0, 0) -> bind (11, 0, 0) -> turned (0, 11, 0) -> moved (1, 13, 3);
    // the normal (100, 0, 0) turns to (0, 100, 0) and is not scaled.
    std::vector<uint32_t> stream;
    AddSkinRecord(stream, {{0, 65535}}, false, 0.25f, 0.75f);
    stream.push_back(kSkinStreamEnd);
    Skin s(frames, binds, {{1, 0, 0, 100, 0, 0}}, stream, 1);
    ASSERT_EQ(s.result, 1);
    ExpectVertex(s.out[0], 1, 13, 3, 0, 100, 0, 0.25f, 0.75f);
    // The table holds the translation first, then the rotation by rows.
    EXPECT_FLOAT_EQ(s.table[0].t[0], 1.0f);
    EXPECT_FLOAT_EQ(s.table[0].t[1], 12.0f);
    EXPECT_FLOAT_EQ(s.table[0].r[0][1], -1.0f);
}

TEST(SkinningArithmetic, OneInfluenceIgnoresItsWeightAndSeveralAreBlendedAsGiven) {
    const std::vector<KCoords> binds = {TestFrame(), TestFrame()};
    const std::vector<KCoords> frames = {TestFrame(), TestFrame(10, 0, 0)};
    std::vector<uint32_t> stream;
    AddSkinRecord(stream, {{1, 0}}, false, 0, 0);                     // weight 0, one bone: fully moved
    AddSkinRecord(stream, {{0, 32768}, {1, 32767}}, false, 1, 0);     // about half and half
    AddSkinRecord(stream, {{0, 16384}, {1, 16384}}, false, 0, 1);     // half the weight: not renormalised
    stream.push_back(kSkinStreamEnd);
    Skin s(frames, binds, {{1, 1, 1, 0, 0, 10}, {1, 1, 1, 0, 0, 10}, {1, 1, 1, 0, 0, 10}}, stream, 3);
    ASSERT_EQ(s.result, 3);
    ExpectVertex(s.out[0], 11, 1, 1, 0, 0, 10, 0, 0);
    const float a = float(SkinInfluenceWeight(SkinWord(0, 32768))), b = float(SkinInfluenceWeight(SkinWord(1, 32767)));
    ExpectVertex(s.out[1], a * 1 + b * 11, (a + b) * 1, (a + b) * 1, 0, 0, (a + b) * 10, 1, 0);
    const float c = float(SkinInfluenceWeight(SkinWord(0, 16384))), d = float(SkinInfluenceWeight(SkinWord(1, 16384)));
    ExpectVertex(s.out[2], c * 1 + d * 11, c + d, c + d, 0, 0, (c + d) * 10, 0, 1);
    EXPECT_NEAR(s.out[2].nz, 5.0f, 0.01f);
}

TEST(SkinningArithmetic, ReuseRecordsCopyACachedVertexWithTheirOwnCoordinates) {
    const std::vector<KCoords> binds = {TestFrame()};
    const std::vector<KCoords> frames = {TestFrame(0, 0, 5)};
    std::vector<uint32_t> stream;
    AddSkinRecord(stream, {{0, 65535}}, true, 0.1f, 0.2f);   // cached as 0
    AddSkinRecord(stream, {{0, 65535}}, false, 0.3f, 0.4f);  // not cached
    AddSkinRecord(stream, {{0, 65535}}, true, 0.5f, 0.6f);   // cached as 1
    AddSkinReuse(stream, 1, 0.7f, 0.8f);
    AddSkinReuse(stream, 0, 0.9f, 1.0f);
    stream.push_back(kSkinStreamEnd);
    // Three source vertices are consumed; reuse records take none.
    Skin s(frames, binds, {{1, 0, 0, 0, 1, 0}, {2, 0, 0, 0, 2, 0}, {3, 0, 0, 0, 3, 0}}, stream, 5);
    ASSERT_EQ(s.result, 5);
    ExpectVertex(s.out[3], 3, 0, 5, 0, 3, 0, 0.7f, 0.8f);
    ExpectVertex(s.out[4], 1, 0, 5, 0, 1, 0, 0.9f, 1.0f);
}

TEST(SkinningArithmetic, BadStreamsAreRefusedWithALogLine) {
    const std::vector<KCoords> binds = {TestFrame(), TestFrame()};
    struct Case {
        const char* name;
        std::vector<uint32_t> stream;
        uint32_t points;
        uint32_t capacity;
        const char16_t* logged;
    };
    // A one-word record (first word, u, v), appended to s.
    auto rec = [](std::vector<uint32_t> s, uint32_t first) {
        s.insert(s.end(), {first, FloatWord(0), FloatWord(0)});
        return s;
    };
    auto end = [](std::vector<uint32_t> s) {
        s.push_back(kSkinStreamEnd);
        return s;
    };
    std::vector<uint32_t> fullCache;
    for (int i = 0; i <= kSkinReuseCacheSize; ++i) AddSkinRecord(fullCache, {{0, 65535}}, true, 0, 0);
    const std::vector<Case> cases = {
        {"bone at the bone count", end(rec({}, SkinWord(2, 65535))), 1, 1, u"bone offset 12 with 2 bones"},
        {"bone offset not a bone", end(rec({}, 7)), 1, 1, u"bone offset 7 with 2 bones"},
        {"bone past the table", end(rec({}, 0xFFFu)), 1, 1, u"bone offset 4095"},
        {"reuse before anything cached", end(rec({}, 0xF0000000u)), 1, 1, u"reuse index 0 with 0 vertices cached"},
        {"reuse past the cache", end(rec(rec({}, SkinWord(0, 1, 8)), 0xF0000000u | 2048u)), 1, 2,
         u"reuse index 2048"},
        {"more records than vertices", end(rec(rec({}, SkinWord(0, 1)), SkinWord(0, 1))), 2, 1,
         u"more records than the 1 vertices"},
        {"no end word", rec({}, SkinWord(0, 1)), 1, 1, u"no end word"},
        {"fewer records than vertices", end(rec({}, SkinWord(0, 1))), 1, 2, u"1 records for 2 vertices"},
        {"no source vertex left", end(rec(rec({}, SkinWord(0, 1)), SkinWord(0, 1))), 1, 2,
         u"has no source vertex left"},
        {"record cut short", {SkinWord(0, 1, 1), SkinWord(1, 1), 0}, 1, 1, u"runs past the stream"},
        {"more stores than the cache", end(fullCache), kSkinReuseCacheSize + 1, kSkinReuseCacheSize + 1,
         u"caches more than 2048 vertices"},
    };
    for (const Case& c : cases) {
        KLogCapture log;
        const std::vector<uint32_t>& stream = c.stream;
        Skin s({}, binds, std::vector<SSkelPoint>(c.points), stream, c.capacity);
        EXPECT_EQ(s.result, -1) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name << "\n" << log.Dump();
        // Nothing is ever written past the output's capacity.
        const SSkinnedVertex& guard = s.out[c.capacity];
        EXPECT_EQ(guard.x, 0.0f) << c.name;
        EXPECT_EQ(guard.u, 0.0f) << c.name;
    }
    // A mesh with more bones than the table is refused whole.
    KLogCapture log;
    std::vector<SSkinBoneMatrix> table(1);
    SSkinnedVertex out{};
    const uint32_t endWord = kSkinStreamEnd;
    EXPECT_EQ(SkinInfluenceStream(&endWord, 1, nullptr, 0, 257, table.data(), &out, 0, u"BIG"), -1);
    EXPECT_TRUE(log.Contains(u"257 bones, the bone table holds 256")) << log.Dump();
}

TEST(SkinningArithmetic, MeshSkinningChoosesTheLevelAndChecksTheBuffer) {
    SkinTestMesh mesh;
    mesh.AddBone(TestFrame());
    std::vector<uint32_t> one, two;
    AddSkinRecord(one, {{0, 65535}}, false, 0, 0);
    one.push_back(kSkinStreamEnd);
    AddSkinRecord(two, {{0, 65535}}, false, 0, 0);
    AddSkinRecord(two, {{0, 65535}}, false, 1, 1);
    two.push_back(kSkinStreamEnd);
    mesh.AddLOD({{1, 2, 3, 0, 0, 1}, {4, 5, 6, 0, 0, 1}}, two, {0, 1, 1}, 2);
    mesh.AddLOD({{7, 8, 9, 0, 0, 1}}, one, {0, 0, 0}, 1);
    KSkeletalMeshActor actor;
    actor.m_vecBonesCoords.PushBack(TestFrame(100, 0, 0));

    SSkinnedVertex out[2] = {};
    actor.m_nLODLevel = 1;
    ASSERT_EQ(SetSkelMeshVertexBuffer(mesh.Get(), &actor, out, 2), 0);
    EXPECT_FLOAT_EQ(out[0].x, 107.0f);
    // An index past the levels takes the last one; a negative one draws nothing.
    actor.m_nLODLevel = 5;
    ASSERT_EQ(SetSkelMeshVertexBuffer(mesh.Get(), &actor, out, 2), 0);
    EXPECT_FLOAT_EQ(out[0].x, 107.0f);
    actor.m_nLODLevel = -1;
    EXPECT_EQ(SetSkelMeshVertexBuffer(mesh.Get(), &actor, out, 2), -1);
    // A level larger than the buffer is refused before anything is written.
    actor.m_nLODLevel = 0;
    KLogCapture log;
    out[0] = SSkinnedVertex{};
    EXPECT_EQ(SetSkelMeshVertexBuffer(mesh.Get(), &actor, out, 1), -1);
    EXPECT_TRUE(log.Contains(u"2 vertices for a buffer of 1")) << log.Dump();
    EXPECT_EQ(out[0].x, 0.0f);
    // Bones without a frame of the pose keep their bind frame.
    actor.m_vecBonesCoords.Resize(0);
    ASSERT_EQ(SetSkelMeshVertexBuffer(mesh.Get(), &actor, out, 2), 0);
    EXPECT_FLOAT_EQ(out[1].x, 4.0f);
}

// ---- after-images ---------------------------------------------------------------

void Settings(KRemainImageData& d, float length, KVector3 offset, int32_t parallel) {
    d.m_fLength = length;
    d.m_vBoneOffset = offset;
    d.m_bParallelMaterial = parallel;
    d.m_oColor = KColor(200, 10, 20, 30);
}

TEST(RemainImage, DirectionsTurnIntoRotationsAndFrames) {
    // The scale is the engine's full turn, so a quarter turn is 16384.13 before truncation.
    const KRotation y = KVector3{0, 1, 0}.ToRotation();
    EXPECT_EQ(y.yaw, 16384);
    EXPECT_EQ(y.pitch, 0);
    EXPECT_EQ(y.roll, 0);
    EXPECT_EQ((KVector3{1, 0, 1}.ToRotation().pitch), 8192);
    // Turning the identity frame back by a yaw of a quarter turn: x goes to -y.
    const KCoords f = TestFrame().RotatedByReverse(y);
    EXPECT_NEAR(f.xAxis.x, 0.0f, 1e-3f);
    EXPECT_NEAR(f.xAxis.y, -1.0f, 1e-3f);
    EXPECT_NEAR(f.yAxis.x, 1.0f, 1e-3f);
    EXPECT_NEAR(f.zAxis.z, 1.0f, 1e-6f);
    // A pitch and a roll as well still give an orthonormal frame.
    const KCoords g = TestFrame(1, 2, 3).RotatedByReverse(KRotation{3000, 5000, 7000});
    auto dot = [](const KVector3& a, const KVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    EXPECT_NEAR(dot(g.xAxis, g.xAxis), 1.0f, 1e-3f);
    EXPECT_NEAR(dot(g.xAxis, g.yAxis), 0.0f, 1e-3f);
    EXPECT_NEAR(dot(g.yAxis, g.zAxis), 0.0f, 1e-3f);
    EXPECT_NEAR(dot(g.origin, g.origin), 14.0f, 1e-2f);
}

TEST(RemainImage, IndicesJoinEachSampleToTheNext) {
    std::vector<uint16_t> out(12, 0xEEEE);
    BuildRemainImageIndices(3, out.data());
    EXPECT_EQ(out, (std::vector<uint16_t>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));
    std::vector<uint16_t> none(1, 0xEEEE);
    BuildRemainImageIndices(1, none.data());
    EXPECT_EQ(none[0], 0xEEEE);
}

TEST(RemainImage, VerticesRunFromTheOffsetBaseAlongTheBlade) {
    const SRemainImageSample samples[2] = {{{0, 0, 0}, {1, 0, 0}}, {{5, 5, 0}, {0, 1, 0}}};
    SRemainImageVertex out[4] = {};
    KRemainImageData settings;
    Settings(settings, 30.0f, {-20.0f, 0.0f, 0.0f}, 0);
    BuildRemainImageVertices(samples, 2, settings, out);
    // Along +x the offset stays -20 along x; tip = base + 30 x.
    EXPECT_NEAR(out[0].x, 10.0f, 1e-3f);
    EXPECT_NEAR(out[1].x, -20.0f, 1e-3f);
    EXPECT_EQ(out[0].color, KColor(200, 10, 20, 30).ToARGB());
    EXPECT_FLOAT_EQ(out[0].u, 0.0f);
    EXPECT_FLOAT_EQ(out[0].v, 1.0f);
    EXPECT_FLOAT_EQ(out[1].v, 0.0f);
    // Along +y the offset turns with the blade: -20 along y.
    EXPECT_NEAR(out[3].x, 5.0f, 1e-2f);
    EXPECT_NEAR(out[3].y, -15.0f, 1e-2f);
    EXPECT_NEAR(out[2].y, 15.0f, 1e-2f);
    EXPECT_FLOAT_EQ(out[2].u, 0.5f);
}

TEST(RemainImage, ParallelTipsSlideOntoTheBladePlaneAndNeverBack) {
    KRemainImageData parallel;
    Settings(parallel, 10.0f, {0, 0, 0}, 1);
    // Upright blades: the previous tip slides along the root edge to above the new base.
    const SRemainImageSample upright[2] = {{{0, 0, 0}, {0, 0, 1}}, {{10, 0, 0}, {0, 0, 1}}};
    SRemainImageVertex out[4] = {};
    BuildRemainImageVertices(upright, 2, parallel, out);
    EXPECT_NEAR(out[2].x, 10.0f, 1e-3f);
    EXPECT_NEAR(out[2].z, 10.0f, 1e-3f);
    // A blade leaning back behind the previous tip: the tip would move
    // backwards, so it stays where it was.
    const SRemainImageSample leaning[2] = {{{0, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {-0.6f, 0, 0.8f}}};
    BuildRemainImageVertices(leaning, 2, parallel, out);
    EXPECT_NEAR(out[2].x, 0.0f, 1e-3f);
    EXPECT_NEAR(out[2].z, 10.0f, 1e-3f);
    // Roots along a straight line, blades leaning forward: each tip is the
    // previous one slid along the line onto the new blade's plane, so the tip
    // edge stays parallel to the roots (at z 10) where plain tips (base plus
    // blade: x 16 and 26, z 8) would not.
    const SRemainImageSample forward[3] = {
        {{0, 0, 0}, {0, 0, 1}}, {{10, 0, 0}, {0.6f, 0, 0.8f}}, {{20, 0, 0}, {0.6f, 0, 0.8f}}};
    SRemainImageVertex three[6] = {};
    BuildRemainImageVertices(forward, 3, parallel, three);
    EXPECT_NEAR(three[2].x, 17.5f, 1e-3f);
    EXPECT_NEAR(three[4].x, 27.5f, 1e-3f);
    for (int i : {0, 2, 4}) EXPECT_NEAR(three[i].z, 10.0f, 1e-3f) << i;
    KRemainImageData plain;
    Settings(plain, 10.0f, {0, 0, 0}, 0);
    BuildRemainImageVertices(forward, 3, plain, three);
    EXPECT_NEAR(three[2].x, 16.0f, 1e-3f);
    EXPECT_NEAR(three[4].z, 8.0f, 1e-3f);
    // Two samples at one place have no edge to slide along: the tip stays too.
    const SRemainImageSample still[2] = {{{0, 0, 0}, {0, 0, 1}}, {{0, 0, 0}, {1, 0, 0}}};
    BuildRemainImageVertices(still, 2, parallel, out);
    EXPECT_TRUE(std::isfinite(out[2].x));
    EXPECT_NEAR(out[2].z, 10.0f, 1e-3f);
}

// ---- the renderer ------------------------------------------------------------------

// A skeletal actor with one section naming a mesh, and after-image state.
class SkeletalStreams : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(r.Build(), 0);
        actor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(u"KSkeletalMeshActor"));
        ASSERT_NE(actor, nullptr);
    }
    void TearDown() override {
        if (actor && !actor->IsDestroyed()) actor->Destroy();
    }
    KSkeletalMesh* AddSection(const std::u16string& fullName) {
        auto* section = static_cast<KSkeletalMeshSection*>(KObject::CreateObject(u"KSkeletalMeshSection"));
        section->m_pSkelMeshProp->SetFullPkgName(KBasicString(fullName.c_str()));
        actor->m_vecpMeshSection.PushBack(section);
        KSkeletalMesh* mesh = section->m_pSkelMeshProp->DirectGetResource();
        return mesh;
    }
    // The sample man in the actor's first section, its two bones posed (the
    // second 10 up).
    KSkeletalMesh* AddSampleMan() {
        env.WriteSamplePackages();
        KSkeletalMesh* mesh = AddSection(u"SKELETAL5000.MAN");
        actor->m_vecBonesCoords.PushBack(TestFrame());
        actor->m_vecBonesCoords.PushBack(TestFrame(0, 0, 10));
        return mesh;
    }
    // Trail j of the current motion with n samples.
    void AddTrail(int32_t samples) {
        if (!actor->m_pAnimationEffect) {
            actor->m_pAnimationEffect = static_cast<KAnimationEffect*>(KObject::CreateObject(u"KAnimationEffect"));
            actor->m_pAnimationEffect->m_vecpMotionFramesEffect.PushBack(
                static_cast<KMotionFramesEffect*>(KObject::CreateObject(u"KMotionFramesEffect")));
            actor->m_nCurMotionIndex = 0;
        }
        KAnimationEffect* effect = actor->m_pAnimationEffect;
        auto* image = static_cast<KMotionRemainImage*>(KObject::CreateObject(u"KMotionRemainImage"));
        image->m_oRemainData.m_fLength = 10.0f;
        effect->m_vecpMotionFramesEffect[0]->m_vecpMotionRemainImage.PushBack(image);
        KVector<SRemainImageSample> trail;
        for (int32_t i = 0; i < samples; ++i) trail.PushBack({{float(i), 0, 0}, {0, 0, 1}});
        effect->m_vecTrail.PushBack(trail);
    }
    GfxVertexBuffer* Stream0(uint32_t* stride) {
        GfxVertexBuffer* b = nullptr;
        uint32_t offset = 0;
        r->GetDevice()->GetStreamSource(0, &b, &offset, stride);
        if (b) b->Release();
        return b;
    }

    RecordTestEnvironment env;
    NullRendererFixture r;
    KSkeletalMeshActor* actor = nullptr;
};

TEST_F(SkeletalStreams, AMeshGetsItsBuffersOnceAndIsSkinnedIntoThemOnEveryCall) {
    KSkeletalMesh* mesh = AddSampleMan();
    ASSERT_NE(mesh, nullptr);
    int32_t section = 0;
    r.Device().ClearCalls();
    ASSERT_EQ(r->SetSkeletalMeshStreamBuffer(actor, &section, 0), 0);
    // Five 32-byte vertices, dynamic and write-only in the default pool; six 16-bit indices.
    EXPECT_TRUE(r.Device().HasCall("CreateVertexBuffer(160,0x208,0x112,0)")) << r.Device().Calls().size();
    EXPECT_TRUE(r.Device().HasCall("CreateIndexBuffer(12,0x8,7,1)"));
    EXPECT_EQ(mesh->m_nRenderBufferIndex, 0);
    uint32_t stride = 0;
    GfxVertexBuffer* vb = Stream0(&stride);
    EXPECT_EQ(vb, r->GetSkelVertexBuffer(0));
    EXPECT_EQ(stride, 32u);
    EXPECT_EQ(r->GetDevice()->GetVertexDeclaration(), KD3DInterfaceTestAccess::Declarations(r.Renderer())->m_pDecl[5]);
    // The third vertex is the sample's point (0, 0, 20) on bone 1 (bind at -10, frame at +10).
    const auto* v = reinterpret_cast<const SSkinnedVertex*>(vb->Data());
    EXPECT_FLOAT_EQ(v[2].z, 20.0f);
    // The fifth vertex reuses the cached first corner with coordinates of its own.
    ExpectVertex(v[4], v[0].x, v[0].y, v[0].z, v[0].nx, v[0].ny, v[0].nz, 2.0f, 0.0f);
    // Both triangles of the index buffer have area (in the x-z plane the quad lies in).
    const auto* idx = reinterpret_cast<const uint16_t*>(r->GetDevice()->GetIndices()->Data());
    for (int t = 0; t < 2; ++t) {
        const SSkinnedVertex &a = v[idx[3 * t]], &b = v[idx[3 * t + 1]], &c = v[idx[3 * t + 2]];
        const float twiceArea = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
        EXPECT_GT(std::fabs(twiceArea), 100.0f) << "triangle " << t;
    }

    // A new pose refills the same buffer.
    actor->m_vecBonesCoords[1] = TestFrame(5, 0, 10);
    r.Device().ClearCalls();
    ASSERT_EQ(r->SetSkeletalMeshStreamBuffer(actor, &section, 0), 0);
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer"), 0u);
    EXPECT_EQ(r->GetSkelBufferCount(), 1);
    EXPECT_FLOAT_EQ(reinterpret_cast<const SSkinnedVertex*>(vb->Data())[2].x, 5.0f);

    // With skinning skipped the buffer is bound as it stands.
    mesh->m_bSkipSkinning = 1;
    actor->m_vecBonesCoords[1] = TestFrame(50, 0, 10);
    ASSERT_EQ(r->SetSkeletalMeshStreamBuffer(actor, &section, 0), 0);
    EXPECT_FLOAT_EQ(reinterpret_cast<const SSkinnedVertex*>(vb->Data())[2].x, 5.0f);
    mesh->m_bSkipSkinning = 0;

    // Releasing every skeletal buffer makes every mesh in use forget its slot.
    r->ReleaseAllSkelBufferResource();
    EXPECT_EQ(mesh->m_nRenderBufferIndex, -1);
    EXPECT_EQ(r->GetSkelBufferCount(), 0);
    ASSERT_EQ(r->SetSkeletalMeshStreamBuffer(actor, &section, 0), 0);
    EXPECT_EQ(mesh->m_nRenderBufferIndex, 0);
}

TEST_F(SkeletalStreams, ALevelOfAnotherSizeGetsBuffersOfItsOwnInTheSameSlot) {
    // A mesh with two levels of different sizes, written and read as a package.
    PackageWriter::SkeletalMeshRecord rec;
    rec.package = u"LODS";
    rec.object = u"TWO";
    rec.bones = {{u"Root", {}, -1}};
    rec.bindFrames = {TestFrame()};
    for (int n : {4, 3}) {
        PackageWriter::SkeletalLODEntry l;
        for (int i = 0; i < n; ++i) {
            l.points.push_back({float(i), 0, 0, 0, 0, 1});
            PackageWriter::AppendSkinRecord(l.skinStream, {{0, 65535}}, false, 0, 0);
            l.wedges.push_back({uint16_t(i), 0, 0});
        }
        l.skinStream.push_back(PackageWriter::kSkinEndWord);
        l.indices = {0, 1, 2};
        rec.lods.push_back(l);
    }
    env.WritePackage(eResKind_SkeletalMesh, "LODS", 5000, {{u"TWO", PackageWriter::SkeletalMeshBlock(rec)}});
    KSkeletalMesh* mesh = AddSection(u"LODS.TWO");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->m_vecpLODMesh.Count(), 2);
    int32_t section = 0;
    ASSERT_EQ(r->SetSkeletalMeshStreamBuffer(actor, &section, 0), 0);
    GfxVertexBuffer* first = r->GetSkelVertexBuffer(0);
    EXPECT_EQ(first->GetLength(), 4u * 32u);
    actor->m_nLODLevel = 1;
    ASSERT_EQ(r->SetSkeletalMeshStreamBuffer(actor, &section, 0), 0);
    EXPECT_EQ(r->GetSkelBufferCount(), 1);
    EXPECT_EQ(r->GetSkelVertexBuffer(0)->GetLength(), 3u * 32u);
    EXPECT_EQ(mesh->m_nRenderBufferIndex, 0);
}

TEST_F(SkeletalStreams, ASectionWithoutAMeshIsFatal) {
    int32_t section = 0;
    KLogCapture log;
    ResetExceptionHistory();
    EXPECT_THROW(r->SetSkeletalMeshStreamBuffer(actor, &section, 0), const char16_t*);
    // The fatal text, then the guarded call that let it through.
    const std::u16string history = GetExceptionHistory();
    EXPECT_NE(history.find(u"Fatal error!! (at :359)"), std::u16string::npos);
    EXPECT_NE(history.find(u"KD3DInterface::SetSkeletalMeshStreamBuffer"), std::u16string::npos);
    ResetExceptionHistory();
    // The notice names the call and the section, then the fatal line its place.
    bool notice = false, fatal = false;
    for (const KLogCaptureEntry& e : log.Entries()) {
        notice = notice || (e.level == LOG_NOTICE &&
                            e.message == u"[KSkeletalMeshActor::GetCurrentBonesCoords] Section[0], "
                                         u"KSkeletalMeshActor::GetCurrentBonesCoords pSkelMeshTmp == NULL!\n");
        fatal = fatal || (e.level == LOG_FATAL && e.message == u"(Src\\KD3DInterface_Skeletal:359) Fatal error!!\n");
    }
    EXPECT_TRUE(notice) << log.Dump();
    EXPECT_TRUE(fatal) << log.Dump();
    // The worn set's list is empty while the actor is not turned.
    EXPECT_ANY_THROW(r->SetSkeletalMeshStreamBuffer(actor, &section, 1));
}

TEST_F(SkeletalStreams, AfterImageBuffersGrowForLongerTrailsAndShortTrailsDrawNothing) {
    AddTrail(1);   // trail 0: one sample
    AddTrail(3);   // trail 1
    AddTrail(2);   // trail 2
    AddTrail(5);   // trail 3
    r.Device().ClearCalls();
    EXPECT_EQ(r->SetRemainImageStreamBuffer(actor, 0), -1);
    EXPECT_EQ(r->SetRemainImageStreamBuffer(actor, 7), -1);
    EXPECT_EQ(r.Device().CountCalls("Create"), 0u);

    ASSERT_EQ(r->SetRemainImageStreamBuffer(actor, 1), 0);
    EXPECT_TRUE(r.Device().HasCall("CreateVertexBuffer(144,0x208,0x142,0)"));
    EXPECT_TRUE(r.Device().HasCall("CreateIndexBuffer(24,0x8,7,1)"));
    uint32_t stride = 0;
    GfxVertexBuffer* vb = Stream0(&stride);
    EXPECT_EQ(stride, 24u);
    GfxIndexBuffer* ib = r->GetDevice()->GetIndices();
    ASSERT_NE(ib, nullptr);
    const auto* idx = reinterpret_cast<const uint16_t*>(ib->Data());
    EXPECT_EQ(std::vector<uint16_t>(idx, idx + 12), (std::vector<uint16_t>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));
    // A shorter trail reuses the buffers.
    r.Device().ClearCalls();
    ASSERT_EQ(r->SetRemainImageStreamBuffer(actor, 2), 0);
    EXPECT_EQ(r.Device().CountCalls("Create"), 0u);
    EXPECT_EQ(Stream0(&stride), vb);
    // A longer one makes both again at exactly its size, and its ribbon fills them whole.
    r.Device().ClearCalls();
    ASSERT_EQ(r->SetRemainImageStreamBuffer(actor, 3), 0);
    EXPECT_TRUE(r.Device().HasCall("CreateVertexBuffer(240,0x208,0x142,0)"));
    EXPECT_TRUE(r.Device().HasCall("CreateIndexBuffer(48,0x8,7,1)"));
    GfxVertexBuffer* longer = Stream0(&stride);
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(longer->GetLength(), 240u);
    const auto* ribbon = reinterpret_cast<const SRemainImageVertex*>(longer->Data());
    // The last sample's base at x 4 and its tip 10 above it, u = 4 / 5.
    EXPECT_FLOAT_EQ(ribbon[9].x, 4.0f);
    EXPECT_NEAR(ribbon[8].x, 4.0f, 1e-3f);
    EXPECT_NEAR(ribbon[8].z - ribbon[9].z, 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ribbon[8].u, 0.8f);
    const auto* longIdx = reinterpret_cast<const uint16_t*>(r->GetDevice()->GetIndices()->Data());
    EXPECT_EQ(longIdx[23], 8);
    EXPECT_EQ(longIdx[22], 9);
}

// A device that refuses a buffer (or its lock) while a mesh gets its
// buffers: -1, one error line naming the mesh and the buffer, and the mesh
// keeps no slot; the next call with a willing device makes them.
TEST_F(SkeletalStreams, ARefusedMeshBufferAnswersMinusOneWithItsLineAndLeavesNoSlot) {
    KSkeletalMesh* mesh = AddSampleMan();
    ASSERT_NE(mesh, nullptr);
    const std::u16string name = std::u16string(mesh->m_strPkgName.c_str()) + u"." + mesh->m_strObjName.c_str();
    const struct {
        const char* operation;
        uint32_t succeedFirst;
        std::u16string line;
        int32_t slots;  // buffer slots after the refusal
    } cases[] = {
        {"CreateVertexBuffer", 0, u"the vertex buffer of 160 bytes refused.\n", 0},
        {"CreateIndexBuffer", 0, u"the index buffer of 12 bytes refused.\n", 0},
        {"Lock", 0, u"the lock of the index buffer of 12 bytes refused.\n", 0},
        // The buffers were made: the slot stays, its skinning waits for the next call.
        {"Lock", 1, u"the lock of the vertex buffer of 160 bytes refused.\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.operation << " after " << c.succeedFirst);
        r->ReleaseAllSkelBufferResource();
        ASSERT_EQ(mesh->m_nRenderBufferIndex, -1);
        int32_t section = 0;
        KLogCapture log;
        r.Device().FailCalls(c.operation, c.succeedFirst);
        EXPECT_EQ(r->SetSkeletalMeshStreamBuffer(actor, &section, 0), -1);
        r.Device().ClearFailures();
        std::vector<std::pair<int, std::u16string>> lines;
        for (const KLogCaptureEntry& e : log.Entries()) lines.emplace_back(e.level, e.message);
        EXPECT_EQ(lines, (std::vector<std::pair<int, std::u16string>>{
                             {LOG_ERROR, u"SetSkeletalMeshStreamBuffer: [" + name + u"] " + c.line}}))
            << log.Dump();
        EXPECT_EQ(r->GetSkelBufferCount(), c.slots);
        EXPECT_EQ(mesh->m_nRenderBufferIndex, c.slots - 1);
        EXPECT_EQ(r->SetSkeletalMeshStreamBuffer(actor, &section, 0), 0);
        EXPECT_EQ(mesh->m_nRenderBufferIndex, 0);
        EXPECT_EQ(r->GetSkelBufferCount(), 1);
    }
}

// The after-image buffers refused: -1 with the trail's line, nothing bound,
// and a refused buffer is made again by the next call (its size forgotten).
// Each case draws a longer trail than the last, so both buffers are due.
TEST_F(SkeletalStreams, ARefusedAfterImageBufferAnswersMinusOneWithItsLine) {
    const struct {
        int32_t samples;
        const char* operation;
        uint32_t succeedFirst;
        std::u16string line;
        size_t creates;  // buffers the next call makes
    } cases[] = {
        {3, "CreateVertexBuffer", 0, u"trail 0: the vertex buffer of 144 bytes refused.\n", 2},
        {4, "CreateIndexBuffer", 0, u"trail 1: the index buffer of 36 bytes refused.\n", 1},
        {5, "Lock", 0, u"trail 2: the lock of the vertex buffer of 240 bytes refused.\n", 0},
        {6, "Lock", 1, u"trail 3: the lock of the index buffer of 60 bytes refused.\n", 0},
    };
    for (const auto& c : cases) AddTrail(c.samples);
    int32_t trail = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.operation << " after " << c.succeedFirst);
        r->GetDevice()->SetStreamSource(0, nullptr, 0, 0);
        KLogCapture log;
        r.Device().FailCalls(c.operation, c.succeedFirst);
        EXPECT_EQ(r->SetRemainImageStreamBuffer(actor, trail), -1);
        r.Device().ClearFailures();
        std::vector<std::pair<int, std::u16string>> lines;
        for (const KLogCaptureEntry& e : log.Entries()) lines.emplace_back(e.level, e.message);
        EXPECT_EQ(lines, (std::vector<std::pair<int, std::u16string>>{
                             {LOG_ERROR, u"SetRemainImageStreamBuffer: " + c.line}}))
            << log.Dump();
        uint32_t stride = 0;
        EXPECT_EQ(Stream0(&stride), nullptr) << "nothing bound";
        r.Device().ClearCalls();
        EXPECT_EQ(r->SetRemainImageStreamBuffer(actor, trail), 0);
        EXPECT_EQ(r.Device().CountCalls("Create"), c.creates);
        EXPECT_NE(Stream0(&stride), nullptr);
        ++trail;
    }
}

TEST(RemainImage, AnInstanceEndsWithItsEmbeddedDefinition) {
    KObjectSystemScope objects(true);
    auto* image = static_cast<KMotionRemainImage*>(KObject::CreateObject(u"KMotionRemainImage"));
    ASSERT_NE(image, nullptr);
    image->Destroy();
    EXPECT_TRUE(image->m_oRemainData.IsDestroyed());
    // The sweep frees it without a fatal assertion about a live object.
    EXPECT_NO_THROW(KObject::RoutineWork(11.0));
    EXPECT_EQ(GetExceptionHistory().find(u"KObject"), std::u16string::npos);
}

// ---- drawn on the OpenGL device ----------------------------------------------------------

TEST(SkinningGL, TheSampleManDrawnInTwoPosesDiffersWhereTheBonesMoved) {
    RecordTestEnvironment env;
    GLRendererFixture gl(96, 96);
    if (!gl.Ready()) GTEST_SKIP() << gl.Why();

    // The sample tree's upright quad: the lower left corner on bone 0, the
    // lower right blended, the upper row on bone 1 (whose bind frame puts it
    // 10 down); its second triangle starts at the reused first corner.
    env.WriteSamplePackages();
    auto* actor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(u"KSkeletalMeshActor"));
    auto* section = static_cast<KSkeletalMeshSection*>(KObject::CreateObject(u"KSkeletalMeshSection"));
    section->m_pSkelMeshProp->SetFullPkgName(u"SKELETAL5000.MAN");
    actor->m_vecpMeshSection.PushBack(section);
    KSkeletalMesh* mesh = section->m_pSkelMeshProp->DirectGetResource();
    ASSERT_NE(mesh, nullptr);
    const SSkelLODMesh& lod = *mesh->m_vecpLODMesh[0];

    // Seen from -y, the side the quad faces (its one winding would be culled
    // from the other side): world x to the left of the screen, world z up, a
    // 30-unit half extent.
    const KMatrix projection = SideViewProjection();
    const KMatrix identity;
    const KColor black(255, 0, 0, 0);
    auto draw = [&]() {
        gl->Lock(gl.Record());
        gl->Clear(gl.Record(), 0, 1, 1, &black, 1.0f);
        gl->SetTransform(256, &identity);
        gl->SetTransform(2, &identity);
        gl->SetTransform(3, &projection);
        int32_t s = 0;
        EXPECT_EQ(gl->SetSkeletalMeshStreamBuffer(actor, &s, 0), 0);
        gl->EnableLighting(0, 1);
        gl->SetCurrentState(nullptr, nullptr, nullptr);
        const uint32_t vertices = uint32_t(lod.GetVertexCount()), triangles = uint32_t(lod.m_vecIndex.Count() / 3);
        EXPECT_EQ(gl->DrawPrimitiveIB(4, 0, 0, vertices, 0, triangles, 1), 0);
        gl->UnLock();
        return gl.ReadBack();
    };
    // Pose A: straight. Pose B: bone 1 turned a quarter about y, so the upper
    // row swings over to -x.
    actor->m_vecBonesCoords.PushBack(TestFrame());
    actor->m_vecBonesCoords.PushBack(TestFrame(0, 0, 10));
    const std::vector<uint32_t> straight = draw();
    KCoords bent = TestFrame(0, 0, 10);
    bent.xAxis = {0, 0, -1};
    bent.zAxis = {1, 0, 0};
    actor->m_vecBonesCoords[1] = bent;
    const std::vector<uint32_t> bentPx = draw();
    ASSERT_EQ(straight.size(), 96u * 96u);
    ASSERT_EQ(bentPx.size(), straight.size());

    auto lit = [](uint32_t p) { return (p & 0x00FFFFFFu) != 0; };
    auto at = [](const std::vector<uint32_t>& px, int x, int y) { return px[size_t(y) * 96 + size_t(x)]; };
    auto covered = [&](const std::vector<uint32_t>& px) {
        size_t n = 0;
        for (uint32_t p : px) n += lit(p) ? 1 : 0;
        return n;
    };
    // Both triangles have area: the straight quad (10 x 20 units, 1.6 pixels
    // a unit) covers about 512 pixels, far more than one triangle's half.
    EXPECT_GT(covered(straight), 400u);
    EXPECT_GT(covered(bentPx), 200u);
    // Screen: x = 48 - 48 * wx / 30, y = 48 - 48 * (wz - 10) / 30.
    // Near the bone-0 corner (wx 3, wz 5) it is drawn in both poses.
    EXPECT_TRUE(lit(at(straight, 43, 56)));
    EXPECT_TRUE(lit(at(bentPx, 43, 56)));
    // The upper part stood at wx 8, wz 18 in the straight pose and is gone in the bent one...
    EXPECT_TRUE(lit(at(straight, 35, 35)));
    EXPECT_FALSE(lit(at(bentPx, 35, 35)));
    // ...and lies at wx -7, wz 12 instead, drawn by the triangle that starts
    // at the reused corner.
    EXPECT_FALSE(lit(at(straight, 59, 44)));
    EXPECT_TRUE(lit(at(bentPx, 59, 44)));
    actor->Destroy();
}

TEST(SkinningGL, AnAfterImageDrawnThroughTheActorShowsItsRibbonInItsColour) {
    RecordTestEnvironment env;
    GLRendererFixture gl(96, 96);
    if (!gl.Ready()) GTEST_SKIP() << gl.Why();

    // The current motion's one after-image, green, 20 units long; its trail
    // (newest first) runs from x -10 to x 10 along the ground, the blade up,
    // so that the ribbon faces the side view (drawn without a material, it
    // has one face).
    auto* actor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(u"KSkeletalMeshActor"));
    ASSERT_NE(actor, nullptr);
    actor->m_bPossessResource = 1;
    actor->m_nCurMotionIndex = 0;
    actor->m_pAnimationEffect = static_cast<KAnimationEffect*>(KObject::CreateObject(u"KAnimationEffect"));
    KAnimationEffect* effect = actor->m_pAnimationEffect;
    effect->m_vecpMotionFramesEffect.PushBack(
        static_cast<KMotionFramesEffect*>(KObject::CreateObject(u"KMotionFramesEffect")));
    auto* image = static_cast<KMotionRemainImage*>(KObject::CreateObject(u"KMotionRemainImage"));
    image->m_oRemainData.m_fLength = 20.0f;
    image->m_oRemainData.m_vBoneOffset = KVector3{0.0f, 0.0f, 0.0f};
    image->m_oRemainData.m_oColor = KColor(255, 0, 255, 0);
    image->m_byAlpha = 255;
    effect->m_vecpMotionFramesEffect[0]->m_vecpMotionRemainImage.PushBack(image);
    KVector<SRemainImageSample> trail;
    for (float x : {-10.0f, 0.0f, 10.0f}) trail.PushBack({{x, 0, 0}, {0, 0, 1}});
    effect->m_vecTrail.PushBack(trail);

    const std::vector<uint32_t> drawn = DrawSideView(gl, [&]() { EXPECT_EQ(actor->PostRender(nullptr, nullptr), 0); });
    ASSERT_EQ(drawn.size(), 96u * 96u);
    // Screen x = 48 - 1.6 wx, y = 48 - 1.6 (wz - 10): the ribbon covers
    // x 32..64, y 32..64, and nothing else.
    const size_t inside = LitPixels(drawn, 96, 34, 62, 34, 62);
    EXPECT_GT(inside, 28u * 28u * 9u / 10u);
    EXPECT_EQ(LitPixels(drawn, 96, 0, 96, 0, 96) - LitPixels(drawn, 96, 31, 65, 31, 65), 0u);
    const uint32_t centre = drawn[48 * 96 + 48];
    EXPECT_GT((centre >> 8) & 0xFFu, 200u) << std::hex << centre;  // green
    EXPECT_LT((centre >> 16) & 0xFFu, 40u) << std::hex << centre;
    EXPECT_LT(centre & 0xFFu, 40u) << std::hex << centre;

    // The trail down to one sample draws nothing.
    effect->m_vecTrail[0].Resize(1);
    const std::vector<uint32_t> none = DrawSideView(gl, [&]() { EXPECT_EQ(actor->PostRender(nullptr, nullptr), 0); });
    EXPECT_EQ(LitPixels(none, 96, 0, 96, 0, 96), 0u);
    actor->Destroy();
}

}  // namespace
