// Box operations of the mesh code (bounding sphere, triangle overlap), the
// shape of the box tree, and an animated mesh's per-actor position stream.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "actors/KMesh.h"
#include "MaterialTestSupport.h"

namespace {

float MeshBoxFloatAt(const uint8_t* data, size_t offset) {
    float f;
    std::memcpy(&f, data + offset, 4);
    return f;
}

// A mesh of one wedge per vertex and the given triangles (all material 0).
void MeshBoxFill(KMesh& mesh, const std::vector<KVector3>& points, const std::vector<std::array<uint16_t, 3>>& tris) {
    for (size_t i = 0; i < points.size(); ++i) {
        SMeshVertex v;
        v.m_vPosition = points[i];
        mesh.m_vecVertex.PushBack(v);
        SMeshWedge w;
        w.m_dwVertexIndex = uint32_t(i);
        mesh.m_vecWedge.PushBack(w);
    }
    for (const auto& t : tris) {
        SMeshFace f;
        for (int k = 0; k < 3; ++k) f.m_wWedgeIndex[k] = t[k];
        mesh.m_vecFace.PushBack(f);
    }
}

class MeshBox : public ::testing::Test {
protected:
    MaterialObjectScope m_Objects;
};

template <class T>
T* MeshBoxCreate(const char16_t* className) {
    return static_cast<T*>(KObject::CreateObject(className));
}

}  // namespace

using MeshBoxTest = MeshBox;

TEST(MeshBoxMathTest, BoundingSphereIsTheMidpointAndTheDistanceToACorner) {
    CKBox box;
    // The animated mesh actor writes the larger corner first: order does not matter.
    box.m_vCornerA = {4.0f, 2.0f, 6.0f};
    box.m_vCornerB = {0.0f, -2.0f, 0.0f};
    SBoundingSphere sphere;
    sphere.m_fRadius = 99.0f;
    box.GetBoundingSphere(&sphere);
    EXPECT_FLOAT_EQ(sphere.m_vCenter.x, 2.0f);
    EXPECT_FLOAT_EQ(sphere.m_vCenter.y, 0.0f);
    EXPECT_FLOAT_EQ(sphere.m_vCenter.z, 3.0f);
    EXPECT_NEAR(sphere.m_fRadius, std::sqrt(4.0f + 4.0f + 9.0f), 1e-4f);
    EXPECT_FLOAT_EQ(SquaredDistance({1, 2, 3}, {4, 6, 3}), 25.0f);
}

TEST(MeshBoxMathTest, TrianglesAgainstABox) {
    // The unit box around (10, 10, 10): half extents 1.
    const KVector3 c{10.0f, 10.0f, 10.0f}, h{1.0f, 1.0f, 1.0f};
    const struct {
        const char* name;
        KVector3 t0, t1, t2;
        int expected;
    } cases[] = {
        {"far along x", {13, 9, 9}, {14, 9, 9}, {13, 11, 9}, 0},
        {"beside a box face", {9, 9, 11.5f}, {11, 9, 11.5f}, {10, 11, 11.5f}, 0},
        {"plane misses the corner", {13.5f, 10, 10}, {10, 13.5f, 10}, {10, 10, 13.5f}, 0},
        {"edge axis separates", {12.2f, 9.5f, 12}, {9.5f, 12.2f, 12}, {12.2f, 9.5f, 10.5f}, 0},
        {"touching a face", {9, 9, 11}, {11, 9, 11}, {10, 11, 11}, 1},
        {"touching an edge with a corner", {11, 11, 10}, {12, 11, 10}, {11, 12, 10}, 1},
        {"crossing the box", {5, 10, 10}, {15, 9, 10}, {15, 11, 10}, 1},
        {"inside the box", {9.5f, 9.5f, 10}, {10.5f, 9.5f, 10}, {10, 10.5f, 10}, 1},
        {"box inside a large triangle", {-100, -100, 10}, {100, -100, 10}, {0, 100, 10}, 1},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(CKBox::IntersectTri(c, h, tc.t0, tc.t1, tc.t2), tc.expected) << tc.name;
        // Vertex order does not change the answer.
        EXPECT_EQ(CKBox::IntersectTri(c, h, tc.t2, tc.t1, tc.t0), tc.expected) << tc.name << " (reversed)";
    }
}

TEST_F(MeshBoxTest, BoxTreeShape) {
    // Twelve small triangles on each side of x = 0 in a box of half extents
    // (40, 20, 20): the root splits along x, each side has over ten faces but
    // a half extent of 20 along x after the split, and splits once more.
    KStaticMesh& mesh = *MeshBoxCreate<KStaticMesh>(u"KStaticMesh");
    std::vector<KVector3> points;
    std::vector<std::array<uint16_t, 3>> tris;
    auto tri = [&](float x, float y, float z) {
        const uint16_t base = uint16_t(points.size());
        points.push_back({x, y, z});
        points.push_back({x + 0.5f, y, z});
        points.push_back({x, y + 0.5f, z});
        tris.push_back({base, uint16_t(base + 1), uint16_t(base + 2)});
    };
    for (int i = 0; i < 12; ++i) {
        tri(-35.0f + float(i), -15.0f, -15.0f);  // x < -20: lower half of the left child
        tri(25.0f + float(i), 15.0f, 15.0f);     // x > 20
    }
    tri(-0.25f, 0.0f, 0.0f);  // straddles x = 0: stays in the root
    points.push_back({-40.0f, -20.0f, -20.0f});
    points.push_back({40.0f, 20.0f, 20.0f});
    MeshBoxFill(mesh, points, tris);
    mesh.ComputeOBB();

    const SOBBTreeNodeInfo* root = mesh.m_pOBBTree;
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->m_pChild[0], nullptr);
    ASSERT_NE(root->m_pChild[1], nullptr);
    ASSERT_EQ(root->m_vecFaceIndex.Count(), 1);
    EXPECT_EQ(root->m_vecFaceIndex[0], 24u);
    // Child A is the upper half of the split axis, x first.
    EXPECT_FLOAT_EQ(root->m_pChild[0]->m_vSphereCenter.x, 20.0f);
    EXPECT_FLOAT_EQ(root->m_pChild[1]->m_vSphereCenter.x, -20.0f);
    EXPECT_NEAR(root->m_fSphereRadius, std::sqrt(40.0f * 40 + 20 * 20 + 20 * 20), 1e-2f);
    // Each child (12 faces, every half extent 20) is inner; its children have
    // equal half extents of 10 and so become leaves, split along x again.
    for (const SOBBTreeNodeInfo* child : root->m_pChild) {
        ASSERT_NE(child->m_pChild[0], nullptr);
        EXPECT_EQ(child->m_vecFaceIndex.Count(), 0);
        const SOBBTreeNodeInfo* a = child->m_pChild[0];
        const SOBBTreeNodeInfo* b = child->m_pChild[1];
        EXPECT_EQ(a->m_pChild[0], nullptr);
        EXPECT_EQ(b->m_pChild[1], nullptr);
        EXPECT_FLOAT_EQ(a->m_vSphereCenter.x - b->m_vSphereCenter.x, 20.0f);
        EXPECT_FLOAT_EQ(a->m_vSphereCenter.y, b->m_vSphereCenter.y);
        EXPECT_EQ(a->m_vecFaceIndex.Count() + b->m_vecFaceIndex.Count(), 12);
    }

    // Equal half extents split x before y before z: a cube's root children
    // differ only in x; ten faces or fewer make them leaves at once.
    KStaticMesh& cube = *MeshBoxCreate<KStaticMesh>(u"KStaticMesh");
    MeshBoxFill(cube, {{-1, -1, -1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}}, {{0, 1, 2}});
    cube.ComputeOBB();
    ASSERT_NE(cube.m_pOBBTree->m_pChild[0], nullptr);
    EXPECT_FLOAT_EQ(cube.m_pOBBTree->m_pChild[0]->m_vSphereCenter.x, 0.5f);
    EXPECT_FLOAT_EQ(cube.m_pOBBTree->m_pChild[0]->m_vSphereCenter.y, 0.0f);
    EXPECT_EQ(cube.m_pOBBTree->m_pChild[0]->m_pChild[0], nullptr);
    cube.Destroy();
    EXPECT_EQ(cube.m_pOBBTree, nullptr);
}

TEST_F(MeshBoxTest, PositionStreamFollowsTheKeyFrames) {
    KAnimMesh& mesh = *MeshBoxCreate<KAnimMesh>(u"KAnimMesh");
    MeshBoxFill(mesh, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 1, 2}});
    // A fourth wedge reuses vertex 1.
    SMeshWedge extra;
    extra.m_dwVertexIndex = 1;
    mesh.m_vecWedge.PushBack(extra);
    for (float z : {4.0f, 8.0f}) {
        auto* frame = new SAnimKeyFrame;
        for (const SMeshVertex& v : mesh.m_vecVertex) frame->m_vecPosition.PushBack({v.m_vPosition.x, 0.0f, z});
        mesh.m_vecpKeyFrame.PushBack(frame);
    }

    SStreamBuffer stream;
    stream.m_pIndexData = new uint16_t[3];
    mesh.BuildMeshVertex(stream);
    EXPECT_EQ(stream.m_dwStreamType, 2u);
    EXPECT_EQ(stream.m_dwStride, 12u);
    EXPECT_EQ(stream.m_dwVertexDataSize, 48u);
    EXPECT_EQ(stream.m_pIndexData, nullptr);
    EXPECT_EQ(stream.m_nIndexBufferID, -1);
    EXPECT_FLOAT_EQ(MeshBoxFloatAt(stream.m_pVertexData, 3 * 12), 2.0f);  // wedge 3 -> vertex 1

    // k 0 runs from the base pose to the first key frame; t 0.5 lands half way.
    ASSERT_TRUE(mesh.BuildMeshVertexOnFrame(stream, 0, 0.5f));
    EXPECT_FLOAT_EQ(MeshBoxFloatAt(stream.m_pVertexData, 2 * 12 + 4), 1.0f);  // y: 2 -> 0
    EXPECT_FLOAT_EQ(MeshBoxFloatAt(stream.m_pVertexData, 2 * 12 + 8), 2.0f);  // z: 0 -> 4
    ASSERT_TRUE(mesh.BuildMeshVertexOnFrame(stream, 1, 0.25f));
    EXPECT_FLOAT_EQ(MeshBoxFloatAt(stream.m_pVertexData, 3 * 12 + 8), 5.0f);  // z: 4 -> 8
    // k 0 with t 0 is the base pose.
    ASSERT_TRUE(mesh.BuildMeshVertexOnFrame(stream, 0, 0.0f));
    EXPECT_FLOAT_EQ(MeshBoxFloatAt(stream.m_pVertexData, 2 * 12 + 4), 2.0f);
    // Past the key frames nothing changes.
    EXPECT_FALSE(mesh.BuildMeshVertexOnFrame(stream, 2, 1.0f));
    EXPECT_FLOAT_EQ(MeshBoxFloatAt(stream.m_pVertexData, 2 * 12 + 4), 2.0f);

    // An empty stream is prepared on first use.
    SStreamBuffer fresh;
    ASSERT_TRUE(mesh.BuildMeshVertexOnFrame(fresh, 1, 1.0f));
    EXPECT_EQ(fresh.m_dwVertexDataSize, 48u);
    EXPECT_FLOAT_EQ(MeshBoxFloatAt(fresh.m_pVertexData, 8), 8.0f);
    delete[] fresh.m_pVertexData;
    delete[] stream.m_pVertexData;
    mesh.Destroy();
}
