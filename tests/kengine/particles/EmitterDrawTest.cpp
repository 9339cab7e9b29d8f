// The drawing procedures: the exact vertices of sprite quads (direction
// modes, sub-images down v first, digit blocks, spin), beam ribbons and
// their counts, spark pieces by age, track sampling and quads, the
// axis rotation of mesh particles, and draws bigger than a shared stream
// going out in batches, and the depth bias and distance darkening of
// sprites as the device has them at draw time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "MaterialTestSupport.h"
#include "MeshActorTestSupport.h"
#include "ParticleTestSupport.h"
#include "RendererTestSupport.h"
#include "actors/KMesh.h"
#include "resources/KResourceProperity.h"
#include "resources/KTexture.h"
#include "RecordingRenderInterface.h"
#include "particles/KEmitterActor.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"
#include "render/KD3DInterface.h"
#include "scene/KViewport.h"

namespace {

struct SDrawVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

KVector3 DrawPos(const SDrawVertex& v) { return KVector3{v.x, v.y, v.z}; }

void ExpectVec(const KVector3& got, const KVector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class EmitterDrawTest : public ::testing::Test {
protected:
    ~EmitterDrawTest() noexcept override {}
    void SetUp() override {
        m_pCamera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        ASSERT_NE(m_pCamera, nullptr);
        KWindowRecord record;
        record.nWidth = 640;
        record.nHeight = 480;
        m_pCamera->SetWindowRecord(record);
        m_pCamera->SetCamera(KVector3{0.0f, 0.0f, 0.0f}, KVector3{1.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
        F = m_pCamera->GetDir(0) * -1.0f;
        U = m_pCamera->GetUp(1);
        R = m_pCamera->m_vSide;
    }
    // The track procedure of def (particles living 100 s) reset on the
    // fixture's actor, its first particle spawned.
    void StartTrack(KTrackEmitterProc& proc, KTrackEmitter& def) {
        def.m_LifetimeRange = KRange{100.0f, 100.0f};
        proc.SetResourceRef(&def);
        proc.ResetEmitter(&m_Owner.m_Actor);
        proc.SpawnParticle(0, 0.0f, 0, 0, nullptr);
    }
    // One live particle of the sprite procedure at P that moved from prev.
    SParticle& Sprite(KSpriteEmitterProc& proc, KSpriteEmitter& def, const KVector3& P, const KVector3& prev) {
        proc.SetResourceRef(&def);
        proc.ResetEmitter(&m_Owner.m_Actor);
        SParticle& p = proc.m_vecParticles[0];
        p.m_nFlags = PF_ALIVE;
        p.m_vPos = P;
        p.m_vPrevPos = prev;
        p.m_vSize = KVector3{2.0f, 3.0f, 1.0f};
        p.m_Color = 0x80102030u;
        p.m_fLifetime = 1.0f;
        p.m_nSubdivision = -1;
        proc.m_nUsedParticles = 1;
        proc.m_nStreamFirst = 0;
        proc.m_nStreamLimit = 1;
        return p;
    }
    std::vector<SDrawVertex> Fill(KEmitterBase& proc, size_t count) {
        std::vector<SDrawVertex> out(count + 4, SDrawVertex{-99, -99, -99, 0, -99, -99});
        proc.FillVertexBuffer(out.data(), m_pCamera);
        return out;
    }

    KObjectSystemScope m_Objects{true};
    ScopedRandomTables m_Tables{0.5f};
    FakeEmitterOwner m_Owner;
    KViewport* m_pCamera = nullptr;
    KVector3 F, U, R;
};

TEST_F(EmitterDrawTest, SpriteDirectionModesGiveTheirHalfAxes) {
    const KVector3 P{10.0f, 0.0f, 0.0f};
    const KVector3 prev = P - KVector3{0.0f, 0.0f, 1.0f};  // moving up
    const KVector3 D{0.0f, 0.0f, 1.0f};
    const KVector3 N{-1.0f, 0.0f, 0.0f};  // the default projection normal
    const KVector3 H = [&] {
        KVector3 h{F.x, F.y, 0.0f};
        h.Normalize();
        return h;
    }();
    const KVector3 zero{0.0f, 0.0f, 0.0f};
    struct SCase {
        int32_t mode;
        KVector3 a, b;
    };
    const float sx = 2.0f, sy = 3.0f;
    const SCase cases[] = {
        {0, U * sx, R * sx},
        {1, H * sx, KVector3{-H.y, H.x, 0.0f} * sx},
        {2, zero, zero},
        {4, KVector3{0.0f, 0.0f, 1.0f} * sy, KVector3{0.0f, 1.0f, 0.0f} * sx},
        {5, D * sy, D.Cross(N) * sx},
        {6, D.Cross(N) * sy, D * sx},
        {7, U * sy, R * sx},
        {8, D * sy, [&] {
             KVector3 b = D.Cross(F * -1.0f);
             b.Normalize();
             return b * sx;
         }()},
        {9, H * sx, KVector3{-H.y, H.x, 0.0f} * sx},
        {10, zero, zero},
    };
    for (const SCase& c : cases) {
        KSpriteEmitter def;
        def.m_nUseDirectionAs = c.mode;
        KSpriteEmitterProc proc;
        Sprite(proc, def, P, prev);
        const std::vector<SDrawVertex> v = Fill(proc, 4);
        const std::string what = "mode " + std::to_string(c.mode);
        ExpectVec(DrawPos(v[0]), P - c.a - c.b, what.c_str());
        ExpectVec(DrawPos(v[1]), P - c.a + c.b, what.c_str());
        ExpectVec(DrawPos(v[2]), P + c.a - c.b, what.c_str());
        ExpectVec(DrawPos(v[3]), P + c.a + c.b, what.c_str());
        EXPECT_EQ(v[0].color, 0x80102030u);
        EXPECT_EQ(v[0].u, 0.0f);
        EXPECT_EQ(v[0].v, 1.0f);
        EXPECT_EQ(v[3].u, 1.0f);
        EXPECT_EQ(v[3].v, 0.0f);
        EXPECT_EQ(v[4].x, -99.0f) << "one quad only";
    }
}

TEST_F(EmitterDrawTest, SubImagesRunDownVFirstAndDigitBlocksCountBackFromTheAnchor) {
    KSpriteEmitter def;
    def.m_nTextureUSubdivisions = def.m_nTextureVSubdivisions = 4;
    struct SCase {
        float rel;
        int32_t fixed;
        float u0, v0;
    };
    const SCase cases[] = {{0.01f, -1, 0.0f, 0.0f}, {0.99f, -1, 0.75f, 0.75f}, {0.07f, -1, 0.0f, 0.25f},
                           {0.5f, 6, 0.25f, 0.5f}};
    for (const SCase& c : cases) {
        KSpriteEmitterProc proc;
        SParticle& p = Sprite(proc, def, KVector3{10.0f, 0.0f, 0.0f}, KVector3{10.0f, 0.0f, 0.0f});
        p.m_fTime = c.rel;
        p.m_nSubdivision = c.fixed;
        const std::vector<SDrawVertex> v = Fill(proc, 4);
        EXPECT_FLOAT_EQ(v[2].u, c.u0) << c.rel;
        EXPECT_FLOAT_EQ(v[2].v, c.v0) << c.rel;
        EXPECT_FLOAT_EQ(v[1].u, c.u0 + 0.25f) << c.rel;
        EXPECT_FLOAT_EQ(v[1].v, c.v0 + 0.25f) << c.rel;
    }
    {
        KSpriteEmitter sheetless;  // no sub-images: the whole texture
        KSpriteEmitterProc proc;
        Sprite(proc, sheetless, KVector3{}, KVector3{}).m_fTime = 0.5f;
        const std::vector<SDrawVertex> v = Fill(proc, 4);
        EXPECT_EQ(v[3].u, 1.0f);
        EXPECT_EQ(v[0].v, 1.0f);
    }

    KSpriteEmitter blocks;
    blocks.m_bShowAssignUVBlock = 1;
    blocks.m_byUSubdivisions = 10;
    blocks.m_strUBlockIndex = u"123";
    KSpriteEmitterProc proc;
    const KVector3 P{10.0f, 0.0f, 0.0f};
    Sprite(proc, blocks, P, P);
    EXPECT_EQ(proc.GetQuadsPerParticle(), 3);
    const std::vector<SDrawVertex> v = Fill(proc, 12);
    const KVector3 B = R * 2.0f;
    // Centred: the last character at P + 2B, each earlier one 2B further toward -B.
    const float digits[3] = {3.0f, 2.0f, 1.0f};
    for (int k = 0; k < 3; ++k) {
        const KVector3 centre = (DrawPos(v[4 * k]) + DrawPos(v[4 * k + 3])) * 0.5f;
        ExpectVec(centre, P + B * float(2 - 2 * k), "block centre");
        EXPECT_NEAR(v[4 * k + 2].u, 0.1f * digits[k], 1e-6f);
        EXPECT_NEAR(v[4 * k + 3].u, 0.1f * digits[k] + 0.1f, 1e-6f);
    }
    EXPECT_EQ(v[12].x, -99.0f);

    // A stored count of 0 blocks across reads as one: the block is the
    // whole width, not coordinates divided by zero.
    blocks.m_byUSubdivisions = 0;
    blocks.m_strUBlockIndex = u"0";
    KSpriteEmitterProc whole;
    Sprite(whole, blocks, P, P);
    const std::vector<SDrawVertex> w = Fill(whole, 4);
    EXPECT_EQ(w[2].u, 0.0f);
    EXPECT_EQ(w[3].u, 1.0f);
}

// A block row's columns are read once per fill; each must be the number its
// character reads as on its own, for every character a row can hold.
TEST(SpriteBlockRow, EveryCharacterNamesTheColumnItReadsAsAlone) {
    for (uint32_t c = 0; c <= 0xFFFF; ++c) {
        const char16_t one = char16_t(c);
        const KBasicString alone(std::u16string_view(&one, 1));
        ASSERT_EQ(KSpriteEmitterProc::UBlockColumn(one), alone.ToInt()) << "character " << c;
    }
}

TEST_F(EmitterDrawTest, BlockRowsShowTheColumnsOfTheirCharactersOnEveryParticle) {
    const char16_t withNul[] = {u'7', 0, u'5'};
    const KBasicString rows[] = {KBasicString(u"4321"), KBasicString(u"0"), KBasicString(u"12a"),
                                 KBasicString(u"9 -8+"), KBasicString(u"\uFF13\u0663x9"),
                                 KBasicString(std::u16string_view(withNul, 3)),
                                 KBasicString(u"98765432109876543210123")};  // longer than a short row
    for (const KBasicString& row : rows) {
        KSpriteEmitter def;
        def.m_bShowAssignUVBlock = 1;
        def.m_byUSubdivisions = 10;
        def.m_strUBlockIndex = row;
        KSpriteEmitterProc proc;
        Sprite(proc, def, KVector3{10.0f, 0.0f, 0.0f}, KVector3{10.0f, 0.0f, 0.0f});
        // A second particle: both show the same row.
        proc.m_vecParticles[1] = proc.m_vecParticles[0];
        proc.m_vecParticles[1].m_vPos = KVector3{12.0f, 1.0f, 0.0f};
        proc.m_nUsedParticles = 2;
        proc.m_nStreamLimit = 2;
        const int32_t n = row.Length();
        ASSERT_EQ(proc.GetQuadsPerParticle(), n);
        const std::vector<SDrawVertex> v = Fill(proc, size_t(8 * n));
        for (int32_t particle = 0; particle < 2; ++particle) {
            for (int32_t k = 0; k < n; ++k) {
                const float want = 0.1f * float(row.Mid(n - 1 - k, 1).ToInt());
                const SDrawVertex* quad = &v[size_t(4 * (particle * n + k))];
                EXPECT_EQ(quad[0].u, want) << "row " << k << " of " << n << ", particle " << particle;
                EXPECT_EQ(quad[3].u, want + 0.1f) << "row " << k << " of " << n << ", particle " << particle;
            }
        }
        EXPECT_EQ(v[size_t(8 * n)].x, -99.0f) << "nothing past the two rows";
    }
}

TEST_F(EmitterDrawTest, SpinTurnsTheQuadAboutTheViewAxisAndRotationScalesAccumulate) {
    KSpriteEmitter def;
    def.m_bSpinParticles = 1;
    KSpriteEmitterProc proc;
    const KVector3 P{10.0f, 0.0f, 0.0f};
    SParticle& p = Sprite(proc, def, P, P);
    p.m_vStartSpin.x = 16384.0f;  // a quarter turn
    std::vector<SDrawVertex> v = Fill(proc, 4);
    const KVector3 a = (DrawPos(v[2]) - DrawPos(v[0])) * 0.5f;  // A after the turn
    EXPECT_NEAR(std::fabs(a.Dot(U)), 0.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(a.Dot(R)), 2.0f, 1e-3f) << "the height axis now lies along the side";

    def.m_bUseRotationScale = 1;
    p.m_vStartSpin.x = 100.0f;
    p.m_fTime = 1.0f;
    p.m_fPrevTime = 0.5f;
    p.m_vSpinScale.x = 200.0f;
    p.m_nSpinAccum[3] = 0;
    Fill(proc, 4);
    EXPECT_EQ(p.m_nSpinAccum[3], 200);
    Fill(proc, 4);
    EXPECT_EQ(p.m_nSpinAccum[3], 400) << "advances at every fill";
}

TEST_F(EmitterDrawTest, BeamRibbonsAndTheirCountsWithAndWithoutBranches) {
    KBeamEmitter def;
    def.m_nHighFrequencyPoints = 8;
    def.m_nLowFrequencyPoints = 3;
    def.m_nNumParticles = 4;
    def.m_oBeamEndRange.x = KRange{80.0f, 80.0f};
    KBeamEmitterProc proc;
    proc.SetResourceRef(&def);
    proc.ResetEmitter(&m_Owner.m_Actor);
    EXPECT_EQ(proc.m_nVerticesPerBeam, 16);
    EXPECT_EQ(proc.m_nIndicesPerBeam, 42);
    proc.SpawnParticle(0, 0.0f, 0, 0, nullptr);
    proc.SpawnParticle(2, 0.0f, 0, 0, nullptr);
    proc.m_nUsedParticles = 3;
    ASSERT_EQ(proc.BuildRibbons(KVector3{0.0f, -100.0f, 0.0f}), 2);
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(proc.m_vecVertices[2 * k].u, float(k) / 7.0f, 1e-5f);
        EXPECT_EQ(proc.m_vecVertices[2 * k].v, 0.0f);
        EXPECT_EQ(proc.m_vecVertices[2 * k + 1].v, 1.0f);
    }
    // The second beam's indices follow its own vertices: (b, b+1, b+3), (b, b+3, b+2).
    EXPECT_EQ(proc.m_vecIndices[42], 16);
    EXPECT_EQ(proc.m_vecIndices[43], 17);
    EXPECT_EQ(proc.m_vecIndices[44], 19);
    EXPECT_EQ(proc.m_vecIndices[47], 18);

    // Fewer than two points are raised to two: no division by zero, no read past a beam.
    KBeamEmitter thin;
    thin.m_nHighFrequencyPoints = 1;
    thin.m_nLowFrequencyPoints = 0;
    KBeamEmitterProc small;
    small.SetResourceRef(&thin);
    small.ResetEmitter(&m_Owner.m_Actor);
    EXPECT_EQ(small.m_nVerticesPerBeam, 4);
    EXPECT_EQ(small.m_nIndicesPerBeam, 6);
    small.SpawnParticle(0, 0.0f, 0, 0, nullptr);
    small.m_nUsedParticles = 1;
    EXPECT_EQ(small.BuildRibbons(KVector3{}), 1);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(small.m_vecVertices[k].x));

    // Branching: only slot 0 takes rate spawns, branches fill the next slots.
    KBeamEmitter branching;
    branching.m_nHighFrequencyPoints = 8;
    branching.m_nLowFrequencyPoints = 3;
    branching.m_nNumParticles = 4;
    branching.m_bUseBranching = 1;
    branching.m_BranchProbability = KRange{1.0f, 1.0f};
    branching.m_BranchHFPointsRange = KRange{2.0f, 5.0f};
    branching.m_BranchSpawnAmountRange = KRange{1.0f, 1.0f};
    KBeamEmitterProc tree;
    tree.SetResourceRef(&branching);
    tree.ResetEmitter(&m_Owner.m_Actor);
    tree.SpawnParticle(2, 0.0f, 0, 0, nullptr);
    EXPECT_EQ(tree.m_vecParticles[2].m_nFlags & PF_ALIVE, 0u) << "refused: not slot 0, not a branch";
    tree.SpawnParticle(0, 0.0f, 0, 0, nullptr);
    // Only points 3 and 4 lie strictly between the bounds; a branch forks at
    // 0.2 times the chance (0.2 < the draw of 0.5), so it does not fork again.
    EXPECT_EQ(tree.m_nNextParticle, 2);
    EXPECT_NE(tree.m_vecParticles[1].m_nFlags & PF_ALIVE, 0u);
    EXPECT_NE(tree.m_vecParticles[2].m_nFlags & PF_ALIVE, 0u);
    EXPECT_EQ(tree.m_vecParticles[3].m_nFlags & PF_ALIVE, 0u);
}

// In relative coordinates the camera is taken into the owner's frame (turned
// by the owner, then moved to it), so a camera straight above a beam sees
// its ribbon flat, wherever the owner stands and however it is turned.
TEST_F(EmitterDrawTest, RelativeBeamsFaceTheCameraInTheOwnersFrame) {
    MeshActorTestRenderer renderer;
    auto* texture = static_cast<KTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KTexture)));
    texture->AddRef();
    texture->m_nTextureHandle = 1;
    KBeamEmitter def;
    def.m_nHighFrequencyPoints = 4;
    def.m_nLowFrequencyPoints = 2;
    def.m_nNumParticles = 1;
    def.m_nCoordinateSystem = 1;
    def.m_oBeamEndRange.x = KRange{80.0f, 80.0f};
    auto* beam = static_cast<KBeamEmitterProc*>(KObject::CreateObject(KRUNTIME_CLASS(KBeamEmitterProc)));
    ASSERT_NE(beam, nullptr);
    KBeamEmitterProc& proc = *beam;
    proc.SetResourceRef(&def);
    m_Owner.m_Actor.m_Pos = KVector3{500.0f, 300.0f, 0.0f};
    m_Owner.m_Actor.m_Rot.yaw = 16384;  // a quarter turn
    proc.ResetEmitter(&m_Owner.m_Actor);
    ASSERT_NE(proc.m_pMaterialProp, nullptr);
    proc.m_pMaterialProp->SetFullPkgName(u"TEST.BEAM");
    proc.m_pMaterialProp->m_pResource = texture;
    texture->AddRef();
    proc.m_pMaterialProp->m_bFailed = 0;
    proc.SpawnParticle(0, 0.0f, 0, 0, nullptr);
    proc.m_vecParticles[0].m_vSize = KVector3{1.0f, 1.0f, 1.0f};
    proc.m_nUsedParticles = 1;
    // 50 above the owner's local x = 40 (either sense of the turn puts the
    // world offset (0, 40) on the local x axis).
    m_pCamera->m_Pos = KVector3{500.0f, 340.0f, 50.0f};
    EXPECT_EQ(proc.RenderParticles(m_pCamera), 1);
    ASSERT_GE(proc.m_vecVertices.Count(), 8);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const SBeamVertex& v = proc.m_vecVertices[k];
        EXPECT_NEAR(v.z, 0.0f, 1e-3f) << "the ribbon lies flat under the camera";
        EXPECT_NEAR(std::fabs(v.y), 1.0f, 1e-3f) << "its sides are the width away";
    }
    texture->Release();
}

TEST_F(EmitterDrawTest, SparkPiecesCoverFixedStretchesBackFromThePresent) {
    KSparkEmitter def;
    def.m_LineSegmentsRange = KRange{1.0f, 4.9f};
    KSparkEmitterProc proc;
    proc.SetResourceRef(&def);
    proc.ResetEmitter(&m_Owner.m_Actor);
    EXPECT_EQ(proc.m_nLineSegments, 4);
    def.m_LineSegmentsRange.m_fMax = 1.5f;
    proc.ResetEmitter(&m_Owner.m_Actor);
    EXPECT_EQ(proc.m_nLineSegments, 2);
    def.m_LineSegmentsRange.m_fMax = 4.0f;
    proc.ResetEmitter(&m_Owner.m_Actor);
    proc.m_vecParticles[1].m_nFlags = PF_ALIVE;
    proc.m_vecParticles[1].m_fTime = 0.05f;
    proc.m_vecParticles[1].m_Color = 0xFF112233u;
    proc.m_vecSparks[1].m_fSegmentTime = 0.02f;
    proc.m_vecSparks[1].m_vStartVelocity = KVector3{1.0f, 0.0f, 0.0f};
    proc.m_nUsedParticles = 2;  // slot 0 is dead and writes nothing
    proc.m_nStreamLimit = 1;
    const std::vector<SDrawVertex> v = Fill(proc, 8);
    const float ages[8] = {0.05f, 0.03f, 0.03f, 0.01f, 0.01f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(v[i].x, ages[i], 1e-6f) << i;
        EXPECT_EQ(v[i].u, float(i % 2));
        EXPECT_EQ(v[i].v, float(i / 2) * 0.25f);
        EXPECT_EQ(v[i].color, 0xFF112233u);
    }
    EXPECT_EQ(v[8].x, -99.0f);
}

TEST_F(EmitterDrawTest, TracksSampleOnTheirTimerAndBecomeRibbonsOfQuads) {
    KTrackEmitter def;
    def.m_fSampleDiffTime = 0.05f;
    def.m_bySegmentNum = 5;
    def.m_nFaceToType = 2;
    def.m_vFaceToDir = KVector3{0.0f, 0.0f, 1.0f};
    def.m_fLineWidth = 0.5f;
    KTrackEmitterProc proc;
    StartTrack(proc, def);
    ASSERT_NE(proc.m_vecParticles[0].m_nFlags & PF_ALIVE, 0u);
    proc.m_nUsedParticles = 1;
    std::vector<size_t> sizes;
    for (int frame = 0; frame < 7; ++frame) {
        proc.UpdateParticles(0.02f);
        sizes.push_back(proc.m_vecTracks[0]->size());
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 1, 1, 2, 2, 2, 3})) << "every third frame";
    for (int frame = 0; frame < 30; ++frame) proc.UpdateParticles(0.02f);
    EXPECT_EQ(proc.m_vecTracks[0]->size(), 6u) << "segments + 1 points at most";
    EXPECT_EQ(proc.m_nTrackQuads, 5);

    // A ribbon over known points: newest first.
    std::deque<KVector3>& track = *proc.m_vecTracks[0];
    track = {KVector3{0.0f, 0.0f, 0.0f}, KVector3{1.0f, 0.0f, 0.0f}, KVector3{2.0f, 0.0f, 0.0f}};
    proc.m_nTrackQuads = 2;
    proc.m_nStreamFirst = 0;
    proc.m_nStreamLimit = 2;
    const std::vector<SDrawVertex> v = Fill(proc, 8);
    const KVector3 s{0.0f, 0.0f, 0.5f};
    ExpectVec(DrawPos(v[0]), KVector3{0.0f, 0.0f, 0.0f} - s, "M0");
    ExpectVec(DrawPos(v[1]), KVector3{0.0f, 0.0f, 0.0f} + s, "Q0");
    ExpectVec(DrawPos(v[2]), KVector3{1.0f, 0.0f, 0.0f} + s, "Q1");
    ExpectVec(DrawPos(v[3]), KVector3{1.0f, 0.0f, 0.0f} - s, "M1");
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[0].v, 1.0f);
    EXPECT_EQ(v[1].v, 0.0f);
    EXPECT_EQ(v[2].u, 0.5f);
    EXPECT_EQ(v[7].u, 1.0f) << "the oldest point";
    uint16_t indices[12];
    proc.FillIndexBuffer(indices, nullptr);
    const uint16_t want[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(indices[i], want[i]);
    // The second batch of one quad writes only the last quad.
    proc.m_nStreamFirst = 1;
    proc.m_nStreamLimit = 1;
    const std::vector<SDrawVertex> last = Fill(proc, 4);
    ExpectVec(DrawPos(last[0]), KVector3{1.0f, 0.0f, 0.0f} - s, "second batch");
    EXPECT_EQ(last[4].x, -99.0f);
}

// Sampling with no interval takes a point every update; a track sampled in
// the owner's space keeps the points it took when the owner moves on; a
// fresh spawn's empty track and a dead particle's track add no quad and
// draw nothing, the dead one staying in memory.
TEST_F(EmitterDrawTest, TrackPointsStayWhereTheyWereSampled) {
    KTrackEmitter def;
    def.m_fSampleDiffTime = 0.0f;
    def.m_bySegmentNum = 5;
    def.m_nCoordinateSystem = 1;
    def.m_nFaceToType = 2;
    def.m_vFaceToDir = KVector3{0.0f, 0.0f, 1.0f};
    def.m_fLineWidth = 1.0f;
    KTrackEmitterProc proc;
    KEmitterActor& owner = m_Owner.m_Actor;
    owner.m_matWorld.SetIdentity();
    owner.m_matWorld.m[3][0] = 10.0f;
    StartTrack(proc, def);
    proc.m_nUsedParticles = 1;
    std::deque<KVector3>& track = *proc.m_vecTracks[0];
    for (int frame = 1; frame <= 3; ++frame) {
        proc.UpdateParticles(0.02f);
        EXPECT_EQ(track.size(), size_t(frame)) << "every update samples";
    }
    EXPECT_EQ(proc.m_nTrackQuads, 2);
    const SParticle& p = proc.m_vecParticles[0];
    ExpectVec(track.front(), p.m_vPos + KVector3{10.0f, 0.0f, 0.0f}, "taken to the owner's world space");
    const KVector3 before = track.front();
    owner.m_matWorld.m[3][0] = 30.0f;
    proc.UpdateParticles(0.02f);
    ExpectVec(track[1], before, "an earlier point stays put");
    ExpectVec(track.front(), p.m_vPos + KVector3{30.0f, 0.0f, 0.0f}, "the new point follows the owner");

    // Slot 1 spawns between samplings: its empty track adds nothing.
    def.m_fSampleDiffTime = 1.0f;
    proc.UpdateParticles(0.02f);  // samples (the timer ran out), then waits a second
    proc.SpawnParticle(1, 0.0f, 0, 0, nullptr);
    proc.m_nUsedParticles = 2;
    ASSERT_EQ(proc.m_vecTracks.Count(), proc.m_vecParticles.Count());
    proc.UpdateParticles(0.02f);
    EXPECT_TRUE(proc.m_vecTracks[1]->empty());
    EXPECT_EQ(proc.m_nTrackQuads, 4) << "slot 0's five points only";

    // Slot 0 dies: no quads, nothing written, its points kept.
    proc.m_vecParticles[0].m_nFlags &= ~PF_ALIVE;
    proc.UpdateParticles(0.02f);
    EXPECT_EQ(proc.m_nTrackQuads, 0);
    EXPECT_EQ(track.size(), 5u);
    proc.m_nStreamFirst = 0;
    proc.m_nStreamLimit = 5;
    EXPECT_EQ(Fill(proc, 0)[0].x, -99.0f);
}

// Across a normal vector the side of each segment is the normal x the
// direction; an inner point's joint takes the mean of its two sides. Facing
// the camera, the side is across both the view and the segment.
TEST_F(EmitterDrawTest, TrackSidesFollowTheirFaceToRule) {
    KTrackEmitter def;
    def.m_nFaceToType = 1;
    def.m_vFaceToDir = KVector3{0.0f, 0.0f, 1.0f};
    def.m_fLineWidth = 0.5f;
    KTrackEmitterProc proc;
    StartTrack(proc, def);
    proc.m_nUsedParticles = 1;
    proc.m_vecParticles[0].m_Color = 0x80102030u;
    // Newest first: a turn at (1, 0, 0) from +x to +y.
    *proc.m_vecTracks[0] = {KVector3{0.0f, 0.0f, 0.0f}, KVector3{1.0f, 0.0f, 0.0f}, KVector3{1.0f, 1.0f, 0.0f}};
    proc.m_nStreamFirst = 0;
    proc.m_nStreamLimit = 2;
    const std::vector<SDrawVertex> v = Fill(proc, 8);
    const struct {
        KVector3 at;
        float u, v;
        const char* name;
    } want[8] = {
        {{0.0f, -0.5f, 0.0f}, 0.0f, 1.0f, "M0"},   {{0.0f, 0.5f, 0.0f}, 0.0f, 0.0f, "Q0"},
        {{0.75f, 0.25f, 0.0f}, 0.5f, 0.0f, "Q1"},  {{1.25f, -0.25f, 0.0f}, 0.5f, 1.0f, "M1"},
        {{1.25f, -0.25f, 0.0f}, 0.5f, 1.0f, "M1"}, {{0.75f, 0.25f, 0.0f}, 0.5f, 0.0f, "Q1"},
        {{0.5f, 1.0f, 0.0f}, 1.0f, 0.0f, "Q2"},    {{1.5f, 1.0f, 0.0f}, 1.0f, 1.0f, "M2"},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ExpectVec(DrawPos(v[i]), want[i].at, want[i].name);
        EXPECT_EQ(v[i].u, want[i].u);
        EXPECT_EQ(v[i].v, want[i].v);
        EXPECT_EQ(v[i].color, 0x80102030u);
    }

    // Facing the camera: a vertical segment gets a side across the view.
    def.m_nFaceToType = 0;
    *proc.m_vecTracks[0] = {KVector3{5.0f, 0.0f, 0.0f}, KVector3{5.0f, 0.0f, 2.0f}};
    proc.m_nStreamLimit = 1;
    const std::vector<SDrawVertex> w = Fill(proc, 4);
    const KVector3 across = DrawPos(w[1]) - DrawPos(w[0]);
    const KVector3 view = m_pCamera->GetDir(0);
    EXPECT_NEAR(across.Length(), 1.0f, 1e-4f) << "twice the line width";
    EXPECT_NEAR(across.Dot(view), 0.0f, 1e-4f);
    EXPECT_NEAR(across.Dot(KVector3{0.0f, 0.0f, 1.0f}), 0.0f, 1e-4f);
    ExpectVec((DrawPos(w[0]) + DrawPos(w[1])) * 0.5f, KVector3{5.0f, 0.0f, 0.0f}, "centred on the newest point");
}

TEST(EmitterMath, AxisRotationTurnsTheMeshUpAxisOntoTheDirection) {
    KMatrix work, out;
    KMatrix::SetRotationAxis(work, out, KVector3{0.0f, 2.0f, 0.0f}, 3.14159265f / 2.0f);
    const KVector3 up = out.TransformPoint(KVector3{0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(up.x, 1.0f, 1e-3f);
    EXPECT_NEAR(up.y, 0.0f, 1e-3f);
    EXPECT_NEAR(up.z, 0.0f, 1e-3f);
    KMatrix::SetRotationAxis(work, out, KVector3{0.0f, 0.0f, 0.0f}, 0.0f);
    EXPECT_FLOAT_EQ(out.m[2][2], 1.0f) << "a zero axis at angle 0 is the identity";
    EXPECT_FLOAT_EQ(out.m[0][0], 1.0f);
}

}  // namespace

namespace {

// More particles than the shared sprite stream holds go out in batches of
// whole particles, each drawn from what its own fill wrote.
TEST(EmitterBatches, BigSpriteAndSparkDrawsGoOutInBatchesThatFit) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    ScopedRandomTables tables(0.5f);
    FakeEmitterOwner owner;
    auto* camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    ASSERT_NE(camera, nullptr);

    KSpriteEmitter def;
    def.m_strMaterialRes = u"TEXTURE5000.CHECKER";
    def.m_nNumParticles = 1500;
    auto* sprite = static_cast<KSpriteEmitterProc*>(KObject::CreateObject(KRUNTIME_CLASS(KSpriteEmitterProc)));
    ASSERT_NE(sprite, nullptr);
    sprite->SetResourceRef(&def);
    sprite->ResetEmitter(&owner.m_Actor);
    ASSERT_EQ(sprite->m_vecParticles.Count(), 1500);
    for (SParticle& p : sprite->m_vecParticles) {
        p.m_nFlags = PF_ALIVE;
        p.m_vSize = KVector3{1.0f, 1.0f, 1.0f};
    }
    sprite->m_nUsedParticles = 1500;
    r.Device().ClearCalls();
    EXPECT_EQ(sprite->RenderParticles(camera), 1500);
    EXPECT_EQ(r.Device().CountCalls("DrawIndexedPrimitive(4,0,0,4000,0,2000)"), 1u);
    EXPECT_EQ(r.Device().CountCalls("DrawIndexedPrimitive(4,0,0,2000,0,1000)"), 1u);
    EXPECT_EQ(r.Device().CountCalls("DrawIndexedPrimitive("), 2u);
    EXPECT_EQ(sprite->m_nStreamFirst, 0);


    // Sparks of eight pieces take 16 vertices each: 312 fit the stream.
    KSparkEmitter sparkDef;
    sparkDef.m_strMaterialRes = u"TEXTURE5000.CHECKER";
    sparkDef.m_LineSegmentsRange = KRange{8.0f, 8.0f};
    sparkDef.m_nNumParticles = 400;
    auto* spark = static_cast<KSparkEmitterProc*>(KObject::CreateObject(KRUNTIME_CLASS(KSparkEmitterProc)));
    spark->SetResourceRef(&sparkDef);
    spark->ResetEmitter(&owner.m_Actor);
    for (SParticle& p : spark->m_vecParticles) p.m_nFlags = PF_ALIVE;
    spark->m_nUsedParticles = 400;
    r.Device().ClearCalls();
    EXPECT_EQ(spark->RenderParticles(camera), 400);
    EXPECT_EQ(r.Device().CountCalls("DrawPrimitive(2,0,2496)"), 1u) << r.Device().CountCalls("DrawPrimitive(");
    EXPECT_EQ(r.Device().CountCalls("DrawPrimitive(2,0,704)"), 1u);
    // The later batch draws with the spark's material too: a draw resets the
    // state, so each batch after the first sets it again.
    ASSERT_EQ(r.Device().Draws().size(), 2u);
    for (const Platform::NullGfxDevice::DrawRecord& draw : r.Device().Draws()) {
        SCOPED_TRACE(draw.call);
        EXPECT_NE(draw.state.textures[0], nullptr);
    }

    // Two beams of 8 points: 32 vertices and 28 triangles; with branching the
    // first beam is drawn once more unlit (16 vertices, 14 triangles).
    KBeamEmitter beamDef;
    beamDef.m_strMaterialRes = u"TEXTURE5000.CHECKER";
    beamDef.m_nHighFrequencyPoints = 8;
    beamDef.m_nLowFrequencyPoints = 3;
    beamDef.m_nNumParticles = 4;
    beamDef.m_bUseBranching = 1;
    auto* beam = static_cast<KBeamEmitterProc*>(KObject::CreateObject(KRUNTIME_CLASS(KBeamEmitterProc)));
    beam->SetResourceRef(&beamDef);
    beam->ResetEmitter(&owner.m_Actor);
    beam->SpawnParticle(0, 0.0f, 0, 0, nullptr);
    beam->SpawnParticle(1, 0.0f, 0, 1, nullptr);
    beam->m_nUsedParticles = 2;
    r.Device().ClearCalls();
    EXPECT_EQ(beam->RenderParticles(camera), 2);
    EXPECT_EQ(r.Device().CountCalls("DrawIndexedPrimitive(4,0,0,32,0,28)"), 1u);
    EXPECT_EQ(r.Device().CountCalls("DrawIndexedPrimitive(4,0,0,16,0,14)"), 1u);

    // Six trails of 255 segments: 1000 quads, then the remaining 530.
    KTrackEmitter trackDef;
    trackDef.m_strMaterialRes = u"TEXTURE5000.CHECKER";
    trackDef.m_nNumParticles = 6;
    auto* track = static_cast<KTrackEmitterProc*>(KObject::CreateObject(KRUNTIME_CLASS(KTrackEmitterProc)));
    track->SetResourceRef(&trackDef);
    track->ResetEmitter(&owner.m_Actor);
    for (int32_t i = 0; i < 6; ++i) {
        track->m_vecParticles[i].m_nFlags = PF_ALIVE;
        track->m_vecTracks.PushBack(new std::deque<KVector3>());
        for (int k = 0; k < 256; ++k) track->m_vecTracks[i]->push_back(KVector3{float(k), float(i), 0.0f});
    }
    track->m_nUsedParticles = 6;
    track->m_nTrackQuads = 6 * 255;
    r.Device().ClearCalls();
    EXPECT_EQ(track->RenderParticles(camera), 1);
    EXPECT_EQ(r.Device().CountCalls("DrawIndexedPrimitive(4,0,0,4000,0,2000)"), 1u);
    EXPECT_EQ(r.Device().CountCalls("DrawIndexedPrimitive(4,0,0,2120,0,1060)"), 1u);
    // Every batch draws with the track's material and its lighting stage
    // (the texture modulated by the vertex colour), the later one too.
    ASSERT_EQ(r.Device().Draws().size(), 2u);
    for (const Platform::NullGfxDevice::DrawRecord& draw : r.Device().Draws()) {
        SCOPED_TRACE(draw.call);
        EXPECT_NE(draw.state.textures[0], nullptr);
        EXPECT_EQ(draw.state.Stage(0, Platform::GfxStageState::ColorOp), Platform::GfxTop::Modulate);
        EXPECT_EQ(draw.state.Stage(0, Platform::GfxStageState::ColorArg1), Platform::GfxTa::Texture);
        EXPECT_EQ(draw.state.Stage(0, Platform::GfxStageState::ColorArg2), Platform::GfxTa::Diffuse);
    }
}

}  // namespace

namespace {

// A track draws each batch with its lights, its particle state, its z-write
// and the lighting stage (the second colour stage modulating, 1 and 4) set
// before the draw; a draw resets the state, so a later batch sets them again.
TEST_F(EmitterDrawTest, EveryTrackBatchSetsItsStateAndLightingStageBeforeItsDraw) {
    struct TrackBatchRenderer : MeshActorTestRenderer {
        int SetParticleState(KEmitterBase*) override {
            Record("SetParticleState", {});
            return 0;
        }
        int SetZWriteEnable(uint32_t value) override {
            Record("SetZWriteEnable", {double(value)});
            return 0;
        }
        // Three quads a batch at most; one beam a batch.
        int SetTrackEmitterStreamBuffer(KTrackEmitterProc* proc, void*) override {
            proc->m_nStreamLimit = std::min(3, proc->m_nTrackQuads - proc->m_nStreamFirst);
            Record("SetTrackEmitterStreamBuffer", {double(proc->m_nStreamFirst)});
            return 0;
        }
        int SetBeamEmitterStreamBuffer(KBeamEmitterProc* proc) override {
            proc->m_nStreamLimit = 1;
            Record("SetBeamEmitterStreamBuffer", {double(proc->m_nStreamFirst)});
            return 0;
        }
    };
    auto* texture = static_cast<KTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KTexture)));
    texture->AddRef();
    texture->m_nTextureHandle = 1;  // uploaded: not a stale picture to read again
    auto giveMaterial = [texture](KEmitterBase* proc) {
        proc->m_pMaterialProp->SetFullPkgName(u"TEST.TRAIL");
        proc->m_pMaterialProp->m_pResource = texture;
        texture->AddRef();
        proc->m_pMaterialProp->m_bFailed = 0;
    };
    // The calls of the draw that a batch's look depends on, in order.
    auto drawOrder = [](const RecordingRenderInterface& renderer) {
        std::vector<std::string> order;
        for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls) {
            if (call.name == "SetDiffuseStage")
                order.push_back("lighting " + std::to_string(int(call.args[0])) + "," +
                                std::to_string(int(call.args[1])));
            else if (call.name == "DrawPrimitiveIB")
                order.push_back("draw " + std::to_string(int(call.args[1])));
            else if (call.name == "SetParticleState" || call.name == "SetZWriteEnable" ||
                     call.name == "SetTrackEmitterStreamBuffer" || call.name == "SetBeamEmitterStreamBuffer" ||
                     call.name == "EnableLighting")
                order.push_back(call.name);
        }
        return order;
    };
    TrackBatchRenderer renderer;
    KTrackEmitter def;
    def.m_bZWriteEnable = 1;
    auto* proc = static_cast<KTrackEmitterProc*>(KObject::CreateObject(KRUNTIME_CLASS(KTrackEmitterProc)));
    ASSERT_NE(proc, nullptr);
    proc->SetResourceRef(&def);
    ASSERT_NE(proc->m_pMaterialProp, nullptr);
    giveMaterial(proc);
    proc->m_nTrackQuads = 5;
    renderer.ClearCalls();
    EXPECT_EQ(proc->RenderParticles(m_pCamera), 1);
    EXPECT_EQ(drawOrder(renderer), (std::vector<std::string>{"EnableLighting", "SetParticleState", "SetTrackEmitterStreamBuffer",
                                               "SetZWriteEnable", "lighting 1,4", "draw 6",
                                               "SetTrackEmitterStreamBuffer", "EnableLighting", "SetParticleState",
                                               "SetZWriteEnable", "lighting 1,4", "draw 4"}));
    EXPECT_EQ(proc->m_nStreamFirst, 0) << "back to the start for the next frame";

    // Two beams drawn one a batch: the second sets lights and state again too.
    KBeamEmitter beamDef;
    beamDef.m_nHighFrequencyPoints = 8;
    beamDef.m_nLowFrequencyPoints = 3;
    beamDef.m_nNumParticles = 2;
    beamDef.m_bZWriteEnable = 1;
    auto* beam = static_cast<KBeamEmitterProc*>(KObject::CreateObject(KRUNTIME_CLASS(KBeamEmitterProc)));
    ASSERT_NE(beam, nullptr);
    beam->SetResourceRef(&beamDef);
    beam->ResetEmitter(&m_Owner.m_Actor);
    giveMaterial(beam);
    beam->SpawnParticle(0, 0.0f, 0, 0, nullptr);
    beam->SpawnParticle(1, 0.0f, 0, 1, nullptr);
    beam->m_nUsedParticles = 2;
    renderer.ClearCalls();
    EXPECT_EQ(beam->RenderParticles(m_pCamera), 2);
    EXPECT_EQ(drawOrder(renderer),
              (std::vector<std::string>{"EnableLighting", "SetParticleState", "SetBeamEmitterStreamBuffer",
                                        "SetZWriteEnable", "draw 14", "SetBeamEmitterStreamBuffer", "EnableLighting",
                                        "SetParticleState", "SetZWriteEnable", "draw 14"}));
    texture->Release();
}

TEST_F(EmitterDrawTest, MeshParticlesDrawOncePerSectionAndTakeTheirSpawnTurn) {
    MeshActorTestRenderer renderer;
    KMeshEmitter def;
    def.m_MeshRot.y = KRange{0.25f, 0.25f};
    def.m_nNumParticles = 10;
    auto* proc = static_cast<KMeshEmitterProc*>(KObject::CreateObject(KRUNTIME_CLASS(KMeshEmitterProc)));
    ASSERT_NE(proc, nullptr);
    ASSERT_NE(proc->m_pMeshProp, nullptr);
    proc->SetResourceRef(&def);
    {
        KLogCapture log;  // the teapot is not in this test's tree
        proc->ResetEmitter(&m_Owner.m_Actor);
        EXPECT_TRUE(log.Contains(u"lose resource emitter="));
    }
    EXPECT_EQ(proc->RenderParticles(m_pCamera), 0) << "no mesh, no draw";
    auto* mesh = static_cast<KStaticMesh*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMesh)));
    mesh->m_vecSection.Resize(3);
    mesh->AddRef();
    proc->m_pMeshProp->m_pResource = mesh;
    proc->m_pMeshProp->m_bFailed = 0;
    for (int32_t i = 0; i < 10; ++i) proc->SpawnParticle(i, 0.0f, 0, 0, nullptr);
    EXPECT_EQ(proc->m_vecParticles[3].m_MeshAngles[1], 16384) << "a quarter turn in pitch";
    // A stored turn far beyond int32 saturates instead of wrapping to the
    // other end of the range.
    def.m_MeshRot.x = KRange{1.0e6f, 1.0e6f};
    proc->SpawnParticle(9, 0.0f, 0, 0, nullptr);
    EXPECT_EQ(proc->m_vecParticles[9].m_MeshAngles[0], INT32_MAX);
    def.m_MeshRot.x = KRange{};
    proc->m_nUsedParticles = 10;
    // The hand-made mesh has no device data; it is not to be read anew.
    SMeshResourceHooks& hooks = GetMeshResourceHooks();
    const auto stale = hooks.pfnIsStale;
    hooks.pfnIsStale = nullptr;
    renderer.ClearCalls();
    EXPECT_EQ(proc->RenderParticles(m_pCamera), 30);
    hooks.pfnIsStale = stale;
    // Each draw modulates the lit mesh (second colour stage) before the
    // particle's colour tints it.
    EXPECT_EQ(renderer.Count("SetDiffuseStage"), 30u);
    EXPECT_EQ(renderer.Last("SetDiffuseStage").args, (std::vector<double>{1, 4}));
}

}  // namespace

namespace {

// The device calls up to the first indexed draw: the last value each render
// state was given before it, and whether the depth bias went back to 0 after.
struct SSpriteDrawStates {
    std::string depthBias, textureFactor;
    bool biasCleared = false;
    bool drawn = false;
};
SSpriteDrawStates SpriteDrawStates(const std::vector<std::string>& calls) {
    SSpriteDrawStates s;
    const std::string bias = "SetRenderState(DepthBias,", factor = "SetRenderState(TextureFactor,";
    for (const std::string& c : calls) {
        if (!s.drawn) {
            if (c.rfind(bias, 0) == 0) s.depthBias = c.substr(bias.size());
            if (c.rfind(factor, 0) == 0) s.textureFactor = c.substr(factor.size());
            if (c.rfind("DrawIndexedPrimitive(", 0) == 0) s.drawn = true;
        } else if (c == bias + "0)") {
            s.biasCleared = true;
        }
    }
    return s;
}

TEST(EmitterDepthBias, SpritesAreDrawnWithTheBiasAndDarkenWithTheOwnersDistanceFromTheCamera) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    ScopedRandomTables tables(0.5f);
    FakeEmitterOwner owner;
    auto* camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    ASSERT_NE(camera, nullptr);
    camera->SetCamera(KVector3{0.0f, 0.0f, 0.0f}, KVector3{1.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});

    KSpriteEmitter def;
    def.m_strMaterialRes = u"TEXTURE5000.CHECKER";
    def.m_nNumParticles = 1;
    def.m_bUseDepthBias = 1;
    def.m_fDepthBias = -0.25f;  // bits 0xBE800000
    auto* sprite = static_cast<KSpriteEmitterProc*>(KObject::CreateObject(KRUNTIME_CLASS(KSpriteEmitterProc)));
    ASSERT_NE(sprite, nullptr);
    sprite->SetResourceRef(&def);
    sprite->ResetEmitter(&owner.m_Actor);
    ASSERT_EQ(sprite->m_vecParticles.Count(), 1);
    sprite->m_vecParticles[0].m_nFlags = PF_ALIVE;
    sprite->m_vecParticles[0].m_vSize = KVector3{1.0f, 1.0f, 1.0f};
    sprite->m_nUsedParticles = 1;

    // Grey c = trunc((400 - d) x 255 / 400) up to 400 units, black beyond;
    // the factor is opaque grey 0xFFcccccc.
    struct SCase {
        float distance;
        uint32_t grey;
    } const cases[] = {{0.0f, 255}, {100.0f, 191}, {200.0f, 127}, {400.0f, 0}, {500.0f, 0}};
    for (const SCase& c : cases) {
        owner.m_Actor.m_Pos = KVector3{c.distance, 0.0f, 0.0f};
        r.Device().ClearCalls();
        EXPECT_EQ(sprite->RenderParticles(camera), 1);
        const SSpriteDrawStates s = SpriteDrawStates(r.Device().Calls());
        const uint32_t factor = 0xFF000000u | c.grey << 16 | c.grey << 8 | c.grey;
        const std::string what = "owner " + std::to_string(c.distance) + " units away";
        ASSERT_TRUE(s.drawn) << what;
        EXPECT_EQ(s.depthBias, std::to_string(0xBE800000u) + ")") << what;
        EXPECT_EQ(s.textureFactor, std::to_string(factor) + ")") << what;
        EXPECT_TRUE(s.biasCleared) << what;
    }

    // Without the switch neither the bias nor the factor is touched.
    def.m_bUseDepthBias = 0;
    owner.m_Actor.m_Pos = KVector3{200.0f, 0.0f, 0.0f};
    r.Device().ClearCalls();
    EXPECT_EQ(sprite->RenderParticles(camera), 1);
    const SSpriteDrawStates plain = SpriteDrawStates(r.Device().Calls());
    EXPECT_TRUE(plain.drawn);
    EXPECT_EQ(plain.depthBias, "");
    EXPECT_NE(plain.textureFactor, std::to_string(0xFF7F7F7Fu) + ")");
    sprite->Destroy();
}

}  // namespace
