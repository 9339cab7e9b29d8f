// Static and animated mesh package records: the fields in record order, the
// build that follows (sections, streams, box tree), validation before the
// build, and the sample tree's meshes at both archive versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/KEngine.h"
#include "KLogCapture.h"
#include "resources/KMaterial.h"
#include "resources/KRecordReader.h"
#include "files/Archive.h"
#include "actors/KMesh.h"
#include "MaterialTestSupport.h"
#include "PackageWriter.h"

using namespace PackageWriter;

namespace {

// A quad of two faces over materials 1 and 0.
MeshRecord Quad() {
    MeshRecord m;
    m.package = u"PKG";
    m.object = u"QUAD";
    m.materials = {u"T.A", u"T.B"};
    m.vertices = {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}};
    for (uint16_t i = 0; i < 4; ++i) {
        MeshWedgeEntry w;
        w.vertex = i;
        w.color = 0xFF102030u + i;
        w.u = (i == 1 || i == 2) ? 1.0f : 0.0f;  // u along x, v along y
        w.v = i >= 2 ? 1.0f : 0.0f;
        w.u2 = 0.5f;
        w.v2 = 0.25f * i;
        m.wedges.push_back(w);
    }
    MeshFaceEntry a, b;
    a.material = 1;
    a.wedge[0] = 0, a.wedge[1] = 1, a.wedge[2] = 2;
    a.normal = {0.0f, 0.0f, 1.0f};
    b.material = 0;
    b.wedge[0] = 0, b.wedge[1] = 2, b.wedge[2] = 3;
    b.normal = {0.0f, 0.0f, -1.0f};
    m.faces = {a, b};
    m.emitter = u"FX.SMOKE";
    m.emitterOffset = {1.0f, 2.0f, 3.0f};
    m.emitterScale = {4.0f, 5.0f, 6.0f};
    m.rotateEmitter = 1;
    m.boxMin = {0.0f, 0.0f, 0.0f};
    m.boxMax = {1.0f, 1.0f, 0.0f};
    m.boxExtra7 = 7.5f;
    m.boxExtra8 = 8.5f;
    m.sphereCenter = {0.5f, 0.5f, 0.0f};
    m.sphereRadius = 0.75f;
    return m;
}

// The quad as an animated mesh with no key frames, its two key-frame
// counts (which end the record) set to the given values.
Bytes MeshRecordKeyFrameCountsBlock(int32_t frames, int32_t perFrame) {
    MeshRecord r = Quad();
    r.positionsPerFrame = perFrame;
    Bytes block = AnimMeshBlock(r);
    std::memcpy(block.data() + block.size() - 8, &frames, 4);
    return block;
}

template <class T>
T* ReadMesh(uint32_t kind, const Bytes& block) {
    KResource* out = nullptr;
    EXPECT_EQ(ReadRecordBlock(kind, block, &out), 0);
    return dynamic_cast<T*>(out);
}

float FloatAt(const uint8_t* data, size_t offset) {
    float f;
    std::memcpy(&f, data + offset, 4);
    return f;
}

class MeshRecord_ : public ::testing::Test {
protected:
    MaterialObjectScope m_Objects;
};

}  // namespace

using MeshRecordTest = MeshRecord_;

TEST_F(MeshRecordTest, StaticMeshFieldsInRecordOrder) {
    const MeshRecord r = Quad();
    auto* mesh = ReadMesh<KStaticMesh>(eResKind_StaticMesh, StaticMeshBlock(r));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetResourceKind(), eResKind_StaticMesh);
    EXPECT_EQ(mesh->m_strPkgName, u"PKG");
    EXPECT_EQ(mesh->m_strObjName, u"QUAD");
    ASSERT_EQ(mesh->m_vecpMaterial.Count(), 2);
    EXPECT_EQ(mesh->m_vecpMaterial[0]->GetFullName(), u"T.A");
    EXPECT_EQ(mesh->m_vecpMaterial[1]->GetFullName(), u"T.B");
    ASSERT_EQ(mesh->m_vecVertex.Count(), 4);
    EXPECT_FLOAT_EQ(mesh->m_vecVertex[2].m_vPosition.y, 1.0f);
    EXPECT_FLOAT_EQ(mesh->m_vecVertex[2].m_vNormal.z, 1.0f);
    ASSERT_EQ(mesh->m_vecWedge.Count(), 4);
    EXPECT_EQ(mesh->m_vecWedge[3].m_dwVertexIndex, 3u);
    EXPECT_EQ(mesh->m_vecWedge[3].m_dwColor, 0xFF102033u);
    EXPECT_FLOAT_EQ(mesh->m_vecWedge[3].m_fV2, 0.75f);
    // Sorted by material: the record's second face (material 0) comes first.
    ASSERT_EQ(mesh->m_vecFace.Count(), 2);
    EXPECT_EQ(mesh->m_vecFace[0].m_wMaterialIndex, 0);
    EXPECT_EQ(mesh->m_vecFace[0].m_wWedgeIndex[1], 2);
    EXPECT_FLOAT_EQ(mesh->m_vecFace[0].m_vNormal.z, -1.0f);
    EXPECT_EQ(mesh->m_vecFace[1].m_wMaterialIndex, 1);
    EXPECT_EQ(mesh->m_strEmitterPkgName, u"FX.SMOKE");
    EXPECT_FLOAT_EQ(mesh->m_oEmitterOffset.z, 3.0f);
    EXPECT_FLOAT_EQ(mesh->m_oEmitterScale.x, 4.0f);
    EXPECT_EQ(mesh->m_bRotateEmitter, 1u);
    EXPECT_FLOAT_EQ(mesh->m_Box.m_vCornerB.x, 1.0f);
    // The box's two words are stored second first, the sphere radius first.
    EXPECT_FLOAT_EQ(mesh->m_Box.m_fExtra7, 7.5f);
    EXPECT_FLOAT_EQ(mesh->m_Box.m_fExtra8, 8.5f);
    EXPECT_FLOAT_EQ(mesh->m_BoundingSphere.m_fRadius, 0.75f);
    EXPECT_FLOAT_EQ(mesh->m_BoundingSphere.m_vCenter.x, 0.5f);
    EXPECT_EQ(mesh->GetResourceSize(), 32u * 2 + 12u * 4 + 24u * 4 + 24u * 2);
    EXPECT_EQ(mesh->ComputeResourceSize(), mesh->GetResourceSize());

    // Built: 44-byte vertices with the wedge's five values after position and normal.
    EXPECT_EQ(mesh->GetVertexLayout(), 0u);
    ASSERT_NE(mesh->m_StreamBuffer.m_pVertexData, nullptr);
    EXPECT_EQ(mesh->m_StreamBuffer.m_dwStride, 44u);
    EXPECT_EQ(mesh->m_StreamBuffer.m_dwVertexDataSize, 44u * 4);
    const uint8_t* v1 = mesh->m_StreamBuffer.m_pVertexData + 44;
    EXPECT_FLOAT_EQ(FloatAt(v1, 0), 1.0f);
    EXPECT_FLOAT_EQ(FloatAt(v1, 20), 1.0f);
    uint32_t color;
    std::memcpy(&color, v1 + 24, 4);
    EXPECT_EQ(color, 0xFF102031u);
    EXPECT_FLOAT_EQ(FloatAt(v1, 28), 1.0f);
    EXPECT_FLOAT_EQ(FloatAt(v1, 40), 0.25f);
    ASSERT_EQ(mesh->m_StreamBuffer.m_dwIndexDataSize, 12u);
    const uint16_t* idx = mesh->m_StreamBuffer.m_pIndexData;
    EXPECT_EQ(std::vector<uint16_t>(idx, idx + 6), (std::vector<uint16_t>{0, 2, 3, 0, 1, 2}));
    ASSERT_NE(mesh->m_pOBBTree, nullptr);
    EXPECT_EQ(mesh->CheckData(), 1);
}

TEST_F(MeshRecordTest, FacesSortIntoOneSectionPerMaterial) {
    MeshRecord r = Quad();
    r.materials = {u"T.A", u"T.B", u"T.C"};
    r.faces.clear();
    for (uint16_t material : {2, 0, 2, 1}) {
        MeshFaceEntry f;
        f.material = material;
        f.wedge[0] = 0, f.wedge[1] = 1, f.wedge[2] = material;
        r.faces.push_back(f);
    }
    auto* mesh = ReadMesh<KStaticMesh>(eResKind_StaticMesh, StaticMeshBlock(r));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->m_vecSection.Count(), 3);
    const uint32_t expected[3][3] = {{0, 0, 1}, {1, 3, 1}, {2, 6, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mesh->m_vecSection[i].m_dwMaterialIndex, expected[i][0]);
        EXPECT_EQ(mesh->m_vecSection[i].m_dwStartIndex, expected[i][1]);
        EXPECT_EQ(mesh->m_vecSection[i].m_dwPrimitiveCount, expected[i][2]);
        EXPECT_EQ(mesh->m_vecSection[i].m_dwVertexCount, 4u);
    }
}

TEST_F(MeshRecordTest, TangentFormatWhileBumpOrWaterIsOn) {
    KEngine engine;
    g_pKEngine = &engine;
    engine.m_bBump = 1;
    const MeshRecord r = Quad();
    auto* mesh = ReadMesh<KStaticMesh>(eResKind_StaticMesh, StaticMeshBlock(r));
    engine.m_bBump = 0;
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexLayout(), 1u);
    EXPECT_EQ(mesh->m_StreamBuffer.m_dwStride, 56u);
    // Texture u runs along x on this quad: the tangent is +x, written at byte 24.
    EXPECT_FLOAT_EQ(mesh->m_vecFace[0].m_vTangent.x, 1.0f);
    EXPECT_FLOAT_EQ(FloatAt(mesh->m_StreamBuffer.m_pVertexData, 24), 1.0f);
    uint32_t color;
    std::memcpy(&color, mesh->m_StreamBuffer.m_pVertexData + 36, 4);
    EXPECT_EQ(color, 0xFF102030u);

    // Degenerate coordinates leave the tangent zero.
    KVector3 tangent;
    KStaticMesh::ComputeTangentBasis({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0, 0, 0, 1, 1, tangent);
    EXPECT_FLOAT_EQ(tangent.LengthSquared(), 0.0f);

    // Rebuilding after a format change releases the device buffers first.
    RecordingRenderInterface renderer;
    mesh->m_StreamBuffer.m_nVertexBufferID = 7;
    mesh->m_StreamBuffer.m_nIndexBufferID = 8;
    mesh->BuildMesh();
    EXPECT_EQ(mesh->GetVertexLayout(), 0u);
    engine.m_bWaterEffect = 1;  // the water effect wants tangents as well
    mesh->BuildMesh();
    EXPECT_EQ(mesh->GetVertexLayout(), 1u);
    EXPECT_EQ(renderer.Count("RemoveVertexStreamBuffer"), 1u);
    EXPECT_EQ(renderer.Count("RemoveIndexStreamBuffer"), 1u);
    EXPECT_EQ(mesh->m_StreamBuffer.m_nVertexBufferID, -1);
}

// The face tangent runs along the first texture coordinate's u on the face,
// at unit length; coordinates without area (det exactly 0) leave the output
// as it was.
TEST(MeshTangentBasis, TheTangentFollowsUAtUnitLengthAndDegenerateCoordinatesLeaveItAlone) {
    const struct {
        const char* name;
        KVector3 p1, p2;
        float u1, v1, u2, v2;
        KVector3 expected;
    } cases[] = {
        {"u along x", {2, 0, 0}, {0, 2, 0}, 1, 0, 0, 1, {1, 0, 0}},
        {"u along y", {2, 0, 0}, {0, 2, 0}, 0, 1, 1, 0, {0, 1, 0}},
        {"u against x", {4, 0, 0}, {0, 4, 0}, -1, 0, 0, 1, {-1, 0, 0}},
        {"u along the diagonal", {1, 0, 0}, {0, 1, 0}, 0.5f, -0.5f, 0.5f, 0.5f, {0.70710677f, 0.70710677f, 0}},
        {"a face standing in x z", {3, 0, 0}, {0, 0, 3}, 0, 1, 1, 0, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        KVector3 t{9.0f, 9.0f, 9.0f};
        KStaticMesh::ComputeTangentBasis({0, 0, 0}, c.p1, c.p2, 0, 0, c.u1, c.v1, c.u2, c.v2, t);
        EXPECT_NEAR(t.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(t.y, c.expected.y, 1e-5f) << c.name;
        EXPECT_NEAR(t.z, c.expected.z, 1e-5f) << c.name;
        EXPECT_NEAR(t.LengthSquared(), 1.0f, 1e-5f) << c.name;
    }
    const struct {
        const char* name;
        float u1, v1, u2, v2;
    } degenerate[] = {
        {"two corners alike", 0, 0, 1, 1},
        {"all corners alike", 0, 0, 0, 0},
        {"corners on one line", 1, 1, 2, 2},
    };
    for (const auto& d : degenerate) {
        KVector3 t{1.0f, 2.0f, 3.0f};
        KStaticMesh::ComputeTangentBasis({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0, d.u1, d.v1, d.u2, d.v2, t);
        EXPECT_EQ(t, (KVector3{1.0f, 2.0f, 3.0f})) << d.name;
    }
    // Edges of no length give a zero tangent, which stays zero.
    KVector3 t{1.0f, 2.0f, 3.0f};
    KStaticMesh::ComputeTangentBasis({5, 5, 5}, {5, 5, 5}, {5, 5, 5}, 0, 0, 1, 0, 0, 1, t);
    EXPECT_EQ(t, (KVector3{0.0f, 0.0f, 0.0f}));
}

TEST_F(MeshRecordTest, EmptyMeshIsValid) {
    MeshRecord r;
    r.package = u"PKG";
    r.object = u"EMPTY";
    auto* mesh = ReadMesh<KStaticMesh>(eResKind_StaticMesh, StaticMeshBlock(r));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->CheckData(), 1);
    EXPECT_EQ(mesh->m_vecSection.Count(), 0);
    EXPECT_NE(mesh->m_StreamBuffer.m_pIndexData, nullptr);  // built, so never taken for stale
    EXPECT_EQ(mesh->m_strEmitterPkgName, u"NONE.NONE");
}

TEST_F(MeshRecordTest, BadIndicesAreRefusedBeforeTheBuild) {
    const struct {
        const char* name;
        void (*damage)(MeshRecord&);
        const char16_t* logged;
    } cases[] = {
        {"wedge index equal to the wedge count", [](MeshRecord& m) { m.faces[0].wedge[2] = 4; }, u"names a wedge"},
        {"vertex index past the vertices", [](MeshRecord& m) { m.wedges[1].vertex = 9; }, u"names a wedge"},
        {"material index past the materials", [](MeshRecord& m) { m.faces[1].material = 2; }, u"past the 2 materials"},
        {"faces without materials", [](MeshRecord& m) { m.materials.clear(); }, u"past the 0 materials"},
        {"position that is no point", [](MeshRecord& m) { m.vertices[3][1] = std::nanf(""); }, u"vertex 3 is not"},
    };
    for (const auto& c : cases) {
        MeshRecord r = Quad();
        c.damage(r);
        for (bool animated : {false, true}) {
            KLogCapture log;
            KResource* out = nullptr;
            const int result = animated ? ReadRecordBlock(eResKind_AnimMesh,
                                                          AnimMeshBlock(r), &out)
                                        : ReadRecordBlock(eResKind_StaticMesh,
                                                          StaticMeshBlock(r), &out);
            EXPECT_EQ(result, -1) << c.name;
            EXPECT_EQ(out, nullptr);
            EXPECT_TRUE(log.Contains(c.logged)) << c.name << "\n" << log.Dump();
            EXPECT_EQ(log.Count(animated ? u"Error !!! AnimMesh data check error.\n"
                                         : u"Error !!! staticMesh data check error.\n"),
                      1u)
                << c.name;
            EXPECT_EQ(log.CountAtLevel(LOG_NOTICE), 1u);
        }
    }
}

TEST_F(MeshRecordTest, CountsPastTheDataAreRefused) {
    const MeshRecord r = Quad();
    Bytes block = StaticMeshBlock(r);
    // Cut inside the last field, then inflate the vertex count.
    for (size_t cut : {size_t(1), size_t(40), block.size() - 1}) {
        KLogCapture log;
        Bytes shortened(block.begin(), block.begin() + long(block.size() - cut));
        KResource* out = nullptr;
        EXPECT_EQ(ReadRecordBlock(eResKind_StaticMesh, shortened, &out), -1);
        EXPECT_EQ(log.Count(u"refused"), 1u) << cut << "\n" << log.Dump();
    }
    MeshRecord big = r;
    big.vertices.clear();
    Bytes inflated = StaticMeshBlock(big);
    // The vertex count follows the two material names: make it 100000000.
    const size_t at = 4 + 8 + 4 + 10 + 4 + 4 + 2 * (4 + 8);
    int32_t count = 0;
    std::memcpy(&count, inflated.data() + at, 4);
    ASSERT_EQ(count, 0);
    const int32_t huge = 100000000;
    std::memcpy(inflated.data() + at, &huge, 4);
    KLogCapture log;
    KResource* out = nullptr;
    EXPECT_EQ(ReadRecordBlock(eResKind_StaticMesh, inflated, &out), -1);
    EXPECT_TRUE(log.Contains(u"100000000 vertices cannot fit")) << log.Dump();
}

TEST_F(MeshRecordTest, AnimatedMeshFrames) {
    MeshRecord r = Quad();
    for (uint32_t k = 0; k < 3; ++k) {
        MeshKeyFrame f;
        f.time = 1000 * (k + 1);
        for (int i = 0; i < 4; ++i) f.positions.push_back({float(k), float(i), 0.5f});
        r.keyFrames.push_back(f);
    }
    auto* mesh = ReadMesh<KAnimMesh>(eResKind_AnimMesh, AnimMeshBlock(r));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetResourceKind(), eResKind_AnimMesh);
    EXPECT_EQ(mesh->m_strEmitterPkgName, u"NONE.NONE");  // the record has no emitter fields
    EXPECT_FLOAT_EQ(mesh->m_Box.m_fExtra8, 8.5f);
    ASSERT_EQ(mesh->m_vecpKeyFrame.Count(), 3);
    EXPECT_EQ(mesh->m_vecpKeyFrame[2]->m_dwTime, 3000u);
    ASSERT_EQ(mesh->m_vecpKeyFrame[2]->m_vecPosition.Count(), 4);
    EXPECT_FLOAT_EQ(mesh->m_vecpKeyFrame[2]->m_vecPosition[3].y, 3.0f);
    EXPECT_EQ(mesh->GetVertexLayout(), 2u);
    EXPECT_EQ(mesh->m_StreamBuffer.m_dwStride, 40u);
    // Normal first, then the wedge's values; the last 8 bytes stay zero.
    const uint8_t* v2 = mesh->m_StreamBuffer.m_pVertexData + 80;
    EXPECT_FLOAT_EQ(FloatAt(v2, 8), 1.0f);
    EXPECT_FLOAT_EQ(FloatAt(v2, 16), 1.0f);
    EXPECT_FLOAT_EQ(FloatAt(v2, 20), 1.0f);
    EXPECT_FLOAT_EQ(FloatAt(v2, 32), 0.0f);
    EXPECT_EQ(mesh->ComputeResourceSize(), (12u * 4 + 4) * 3 + 32u * 2 + 12u * 4 + 24u * 4 + 24u * 2);

    // Frame count 0: the record ends right after the positions-per-frame field.
    r.keyFrames.clear();
    r.positionsPerFrame = 4;
    const Bytes noFrames = AnimMeshBlock(r);
    auto* still = ReadMesh<KAnimMesh>(eResKind_AnimMesh, noFrames);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->m_vecpKeyFrame.Count(), 0);

    // Positions per frame that differ from the vertex count are refused.
    r.keyFrames = {MeshKeyFrame{5, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}}};
    r.positionsPerFrame = -1;
    KLogCapture log;
    KResource* out = nullptr;
    EXPECT_EQ(ReadRecordBlock(eResKind_AnimMesh, AnimMeshBlock(r), &out), -1);
    EXPECT_TRUE(log.Contains(u"3 positions per key frame for 4 vertices")) << log.Dump();
}

// Destroy lets the renderer drop the device buffers it made, frees the box
// tree and the streams and destroys the material references; the animated
// mesh frees its key frames first.
TEST_F(MeshRecordTest, DestroyReleasesTheDeviceBuffersTheTreeTheMaterialsAndTheFrames) {
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        MeshRecord r = Quad();
        r.keyFrames = {MeshKeyFrame{1000, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}}};
        KMesh* mesh = animated ? static_cast<KMesh*>(ReadMesh<KAnimMesh>(eResKind_AnimMesh, AnimMeshBlock(r)))
                               : static_cast<KMesh*>(ReadMesh<KStaticMesh>(eResKind_StaticMesh, StaticMeshBlock(r)));
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->m_pOBBTree, nullptr);
        ASSERT_EQ(mesh->m_vecpMaterial.Count(), 2);
        KMaterialProperity* material = mesh->m_vecpMaterial[1];
        RecordingRenderInterface renderer;
        mesh->m_StreamBuffer.m_nVertexBufferID = 7;
        mesh->m_StreamBuffer.m_nIndexBufferID = 8;
        mesh->Destroy();
        ASSERT_EQ(renderer.Count("RemoveVertexStreamBuffer"), 1u);
        EXPECT_EQ(renderer.Last("RemoveVertexStreamBuffer").args.at(0), 7.0);
        ASSERT_EQ(renderer.Count("RemoveIndexStreamBuffer"), 1u);
        EXPECT_EQ(renderer.Last("RemoveIndexStreamBuffer").args.at(0), 8.0);
        EXPECT_EQ(mesh->m_StreamBuffer.m_nVertexBufferID, -1);
        EXPECT_EQ(mesh->m_StreamBuffer.m_pVertexData, nullptr);
        EXPECT_EQ(mesh->m_StreamBuffer.m_pIndexData, nullptr);
        EXPECT_EQ(mesh->m_pOBBTree, nullptr);
        EXPECT_EQ(mesh->m_vecpMaterial.Count(), 0);
        EXPECT_TRUE(material->IsDestroyed());
        if (auto* moving = dynamic_cast<KAnimMesh*>(mesh)) EXPECT_EQ(moving->m_vecpKeyFrame.Count(), 0);
    }
}

TEST_F(MeshRecordTest, KeyFrameCountsWhoseByteProductOverflowsAreRefused) {
    // Frame count and positions per frame both come from the record; their
    // byte product (frames x (4 + 12 x positions)) passes 64 bits for the
    // largest counts and must still be refused cleanly.
    const struct {
        int32_t frames, perFrame;
        const char16_t* logged;
    } cases[] = {
        {INT32_MAX, INT32_MAX, u"2147483647 key frames of 2147483647 positions cannot fit"},
        {INT32_MAX, 4, u"2147483647 key frames of 4 positions cannot fit"},
        {2, INT32_MAX, u"2 key frames of 2147483647 positions cannot fit"},
    };
    for (const auto& c : cases) {
        KLogCapture log;
        KResource* out = nullptr;
        EXPECT_EQ(ReadRecordBlock(eResKind_AnimMesh,
                                  MeshRecordKeyFrameCountsBlock(c.frames, c.perFrame), &out),
                  -1)
            << c.frames << " x " << c.perFrame;
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(log.Count(u"refused"), 1u) << log.Dump();
        EXPECT_TRUE(log.Contains(c.logged)) << log.Dump();
    }
}

// The animated-mesh fuzz target's regression corpus keeps the largest
// counts (their byte product once overflowed 64 signed bits): the file is
// the block built here, and it is refused for its counts.
TEST_F(MeshRecordTest, TheCorpusKeyFrameOverflowInputIsRefusedForItsCounts) {
    const Bytes file = ReadFuzzCorpusFile("fuzz_record_animmesh", "finding-keyframe-bytes-overflow");
    EXPECT_EQ(file, MeshRecordKeyFrameCountsBlock(INT32_MAX, INT32_MAX));
    KLogCapture log;
    KResource* out = nullptr;
    EXPECT_EQ(ReadRecordBlock(eResKind_AnimMesh, file, &out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(log.Contains(u"2147483647 key frames of 2147483647 positions cannot fit")) << log.Dump();
}

TEST_F(MeshRecordTest, BoxTree) {
    MeshRecord r = Quad();
    auto* mesh = ReadMesh<KStaticMesh>(eResKind_StaticMesh, StaticMeshBlock(r));
    ASSERT_NE(mesh, nullptr);
    // Ten faces or fewer: the root still splits once, into two leaves.
    const SOBBTreeNodeInfo* root = mesh->m_pOBBTree;
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->m_pChild[0], nullptr);
    ASSERT_NE(root->m_pChild[1], nullptr);
    EXPECT_EQ(root->m_pChild[0]->m_pChild[0], nullptr);
    EXPECT_FLOAT_EQ(root->m_vSphereCenter.x, 0.5f);
    // Both faces cross x = 0.5, the split of the root: they stay in the root.
    EXPECT_EQ(root->m_vecFaceIndex.Count(), 2);
    EXPECT_THROW(mesh->ComputeOBB(), const char16_t*);  // "Construct OBB Tree twice"
    ResetExceptionHistory();

    // Far-flung coordinates put every face in both children at every level;
    // the build stays bounded and keeps every face somewhere in the tree.
    MeshRecord wide = Quad();
    wide.vertices.push_back({3.0e37f, 3.0e37f, 3.0e37f, 0, 0, 1});
    wide.faces.clear();
    for (int i = 0; i < 400; ++i) wide.faces.push_back(MeshFaceEntry{0, {0, 0, 0}, {0, 0, 1}});
    auto* far = ReadMesh<KStaticMesh>(eResKind_StaticMesh, StaticMeshBlock(wide));
    ASSERT_NE(far, nullptr);
    size_t entries = 0, nodes = 0;
    std::vector<const SOBBTreeNodeInfo*> stack{far->m_pOBBTree};
    std::vector<bool> seen(400, false);
    while (!stack.empty()) {
        const SOBBTreeNodeInfo* node = stack.back();
        stack.pop_back();
        ++nodes;
        entries += size_t(node->m_vecFaceIndex.Count());
        for (uint32_t f : node->m_vecFaceIndex) seen[f] = true;
        for (const SOBBTreeNodeInfo* child : node->m_pChild)
            if (child) stack.push_back(child);
    }
    EXPECT_LE(entries, KMesh::kOBBFaceBudgetPerFace * 400 + KMesh::kOBBFaceBudgetBase + 400);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 400);
}

class MeshRecordSample : public ::testing::TestWithParam<int32_t> {};

TEST_P(MeshRecordSample, SampleMeshesLoadAndBuild) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    const std::u16string v = GetParam() == 5000 ? u"5000" : u"4999";
    auto* box = env.Load<KStaticMesh>(eResKind_StaticMesh, u"STATICMESH" + v, u"BOX");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_vecVertex.Count(), 8);
    EXPECT_EQ(box->m_vecWedge.Count(), 24);
    EXPECT_EQ(box->m_vecFace.Count(), 12);
    EXPECT_EQ(box->m_vecSection.Count(), 2);
    // An opaque checker and translucent glass.
    ASSERT_EQ(box->m_vecpMaterial.Count(), 2);
    EXPECT_EQ(box->m_vecpMaterial[1]->GetFullName(), (u"TEXTURE" + v + u".GLASS").c_str());
    KMaterial* checker = box->m_vecpMaterial[0]->DirectGetResource();
    KMaterial* glass = box->m_vecpMaterial[1]->DirectGetResource();
    ASSERT_TRUE(checker && glass);
    EXPECT_EQ(checker->IsAlphaTexture(), 0);
    EXPECT_EQ(glass->IsAlphaTexture(), 1);
    EXPECT_EQ(box->m_strEmitterPkgName, (u"EMITTER" + v + u".SPARKS").c_str());
    EXPECT_FLOAT_EQ(box->m_Box.m_fExtra7, 7.0f);
    EXPECT_FLOAT_EQ(box->m_Box.m_fExtra8, 8.0f);
    EXPECT_NE(box->m_pOBBTree, nullptr);
    EXPECT_EQ(box->GetResourceSize(), box->ComputeResourceSize());
    auto* flag = env.Load<KAnimMesh>(eResKind_AnimMesh, u"ANIMMESH" + v, u"FLAG");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->m_vecpKeyFrame.Count(), 3);
    EXPECT_EQ(flag->m_vecpKeyFrame[1]->m_dwTime, 10000u);
    EXPECT_EQ(flag->m_vecpKeyFrame[2]->m_dwTime, 15000u);
    EXPECT_FLOAT_EQ(flag->m_vecpKeyFrame[1]->m_vecPosition[3].y, 6.0f);
    EXPECT_EQ(flag->GetResourceSize(), flag->ComputeResourceSize());
    // Frame 0 at t 0.5 lies half way between the base pose (y 0) and the
    // first key frame (y 3 on the right-hand corners).
    SStreamBuffer positions;
    ASSERT_TRUE(flag->BuildMeshVertexOnFrame(positions, 0, 0.5f));
    float y = 0.0f;
    std::memcpy(&y, positions.m_pVertexData + 3 * 12 + 4, 4);
    EXPECT_FLOAT_EQ(y, 1.5f);
    delete[] positions.m_pVertexData;

    // The shine quad beside the box, the warp door and the error mesh.
    auto* shine = env.Load<KStaticMesh>(eResKind_StaticMesh, u"STATICMESH" + v, u"SHINE");
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->m_vecFace.Count(), 2);
    EXPECT_EQ(shine->m_vecpMaterial[0]->GetFullName(), u"SYS.021");
    auto* door = env.Load<KStaticMesh>(eResKind_StaticMesh, u"WARP", u"001");
    ASSERT_NE(door, nullptr);
    EXPECT_FLOAT_EQ(door->m_Box.m_vCornerB.z, 60.0f);
    auto* error = env.Load<KStaticMesh>(eResKind_StaticMesh, u"SYSTEM", u"ERROR");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->m_vecFace.Count(), 12);
    EXPECT_EQ(error->m_vecpMaterial[0]->GetFullName(), u"SYS.005");

    // The mesh reference repairs a static mesh whose device data are gone.
    auto* property = static_cast<KStaticMeshProperity*>(KStaticMeshProperity::CreateObject());
    property->SetFullPkgName(KBasicString(u"STATICMESH" + v + u".BOX"));
    ASSERT_EQ(property->DirectGetResource(), box);
    delete[] box->m_StreamBuffer.m_pIndexData;
    box->m_StreamBuffer.m_pIndexData = nullptr;
    KResource* fresh = property->GetResource();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, box);
    EXPECT_NE(static_cast<KMesh*>(fresh)->m_StreamBuffer.m_pIndexData, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Versions, MeshRecordSample, ::testing::Values(4999, 5000));

namespace {

// A 12 x 12 grid of quads (288 faces) over a 120 x 120 square, with a
// height of up to 60, so that the box tree splits several times.
MeshRecord MeshRecordGrid() {
    MeshRecord m = Quad();
    m.vertices.clear();
    m.wedges.clear();
    m.faces.clear();
    constexpr int kSide = 13;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            m.vertices.push_back({10.0f * float(x), 10.0f * float(y), 5.0f * float((x * y) % 13), 0.0f, 0.0f, 1.0f});
            MeshWedgeEntry w;
            w.vertex = uint16_t(y * kSide + x);
            m.wedges.push_back(w);
        }
    for (int y = 0; y + 1 < kSide; ++y)
        for (int x = 0; x + 1 < kSide; ++x) {
            const uint16_t a = uint16_t(y * kSide + x), b = uint16_t(a + 1), c = uint16_t(a + kSide + 1),
                           d = uint16_t(a + kSide);
            m.faces.push_back(MeshFaceEntry{0, {a, b, c}, {0.0f, 0.0f, 1.0f}});
            m.faces.push_back(MeshFaceEntry{1, {a, c, d}, {0.0f, 0.0f, 1.0f}});
        }
    return m;
}

// The two trees node by node (breadth first): spheres and face lists.
void ExpectSameBoxTree(const SOBBTreeNodeInfo* a, const SOBBTreeNodeInfo* b) {
    std::vector<std::pair<const SOBBTreeNodeInfo*, const SOBBTreeNodeInfo*>> queue{{a, b}};
    for (size_t i = 0; i < queue.size(); ++i) {
        const auto [x, y] = queue[i];
        ASSERT_EQ(x == nullptr, y == nullptr) << "node " << i;
        if (!x) continue;
        EXPECT_EQ(x->m_vSphereCenter.x, y->m_vSphereCenter.x);
        EXPECT_EQ(x->m_vSphereCenter.y, y->m_vSphereCenter.y);
        EXPECT_EQ(x->m_vSphereCenter.z, y->m_vSphereCenter.z);
        EXPECT_EQ(x->m_fSphereRadius, y->m_fSphereRadius);
        EXPECT_EQ(std::vector<uint32_t>(x->m_vecFaceIndex.begin(), x->m_vecFaceIndex.end()),
                  std::vector<uint32_t>(y->m_vecFaceIndex.begin(), y->m_vecFaceIndex.end()))
            << "node " << i;
        for (int k = 0; k < 2; ++k) queue.push_back({x->m_pChild[k], y->m_pChild[k]});
    }
    EXPECT_GT(queue.size(), 7u);  // split more than twice
}

}  // namespace

// The loader that reads a mesh block builds its box tree (KMesh::PrepareRecord),
// and the despatch step adopts it: the same tree the record's own build
// gives, for both mesh kinds, and none for blocks the reader refuses.
TEST_F(MeshRecordTest, LoaderBuiltBoxTreeIsAdoptedAndEqualsTheRecordsOwn) {
    const MeshRecord grid = MeshRecordGrid();
    for (const uint32_t kind : {uint32_t(eResKind_StaticMesh), uint32_t(eResKind_AnimMesh)}) {
        SCOPED_TRACE(kind);
        const Bytes block = kind == eResKind_StaticMesh ? StaticMeshBlock(grid) : AnimMeshBlock(grid);
        auto* own = ReadMesh<KMesh>(kind, block);
        ASSERT_NE(own, nullptr);

        const SRecordReader& row = GetResourceKindDescriptor(kind)->m_Reader;
        ASSERT_NE(row.m_pfnPrepare, nullptr);
        std::unique_ptr<KRecordPrepared> prepared = row.m_pfnPrepare(block.data(), uint32_t(block.size()));
        ASSERT_NE(prepared, nullptr);
        CKArchive archive;
        LoadRecordBlock(archive, block, u"TEST.RECORD");
        KResource* out = nullptr;
        ASSERT_EQ(RunRecordReader(row, &archive, &out, std::move(prepared)), 0);
        auto* adopted = dynamic_cast<KMesh*>(out);
        ASSERT_NE(adopted, nullptr);
        ExpectSameBoxTree(own->m_pOBBTree, adopted->m_pOBBTree);
        EXPECT_THROW(adopted->ComputeOBB(), const char16_t*);  // it has its tree
        ResetExceptionHistory();
    }

    // Blocks the record reader refuses prepare nothing: a wedge past the
    // vertices, a face past the wedges, a point that is not finite, a short block.
    MeshRecord badWedge = grid, badFace = grid, notFinite = grid;
    badWedge.wedges[5].vertex = uint16_t(grid.vertices.size());
    badFace.faces[3].wedge[1] = uint16_t(grid.wedges.size());
    notFinite.vertices[2][0] = std::numeric_limits<float>::infinity();
    Bytes shortBlock = StaticMeshBlock(grid);
    shortBlock.resize(shortBlock.size() / 2);
    for (const Bytes& block :
         {StaticMeshBlock(badWedge), StaticMeshBlock(badFace), StaticMeshBlock(notFinite), shortBlock})
        EXPECT_EQ(KMesh::PrepareRecord(block.data(), uint32_t(block.size())), nullptr);
}
