// Terrain sections: building, normals across borders, queries and the stored record.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "files/Archive.h"
#include "resources/KMaterial.h"
#include "scene/KTerrain.h"
#include "scene/KTerrainSection.h"
#include "scene/TerrainMaterialRiri.h"
#include "LevelTestSupport.h"

using GameTreeWriter::Bytes;

namespace {

// The record of a section, through the engine's own archive writer.
Bytes SectionSave(KTerrainSection& section) {
    return CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(section.SaveSectionData(a), 0); });
}

int SectionLoad(KTerrainSection& section, const Bytes& record) {
    CKArchive archive;
    LoadRecordBlock(archive, record, u"TEST.SECTION");
    return section.LoadSectionData(&archive);
}

// A code book with the element "Grass" and a 128 x 128 terrain of 8 x 8
// sections of 4 x 4 cells (step 4).
class SectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Singletons.Fresh<CTerrainMaterialRiri>();
        m_pTerrain = LevelTestMaps::MakeGrassTerrain(128, 128, 4);
        ASSERT_NE(m_pTerrain, nullptr);
    }
    KTerrainSection& At(int column, int row) { return *m_pTerrain->GetSection(column, row); }

    KObjectSystemScope m_Objects{true};
    KSingletonScope m_Singletons;
    KTerrain* m_pTerrain = nullptr;
};

TEST_F(SectionTest, AFlatSectionHasTheGridsEntriesAndNormalsUp) {
    KTerrainSection& s = At(2, 5);
    EXPECT_EQ(s.m_vecVertex.Count(), 25);
    EXPECT_EQ(s.m_vecCorner.Count(), 96);
    EXPECT_EQ(s.m_vecFace.Count(), 32);
    EXPECT_EQ(s.m_vecCell.Count(), 16);
    EXPECT_EQ(s.m_vecRenderList.Count(), 16);
    EXPECT_EQ(s.m_vecwSlotPaint.Count(), 1);
    EXPECT_EQ(s.m_nOriginX, -64 + 2 * 16);
    EXPECT_EQ(s.m_nOriginY, -64 + 5 * 16);
    for (const STerrainFace& f : s.m_vecFace) EXPECT_EQ(f.nz, 1.0f);
    // Cell 5 = (1, 1): corners 0, 1, 2, 2, 3, 0 are vertices 6, 7, 12, 12, 11, 6.
    const int expected[6] = {6, 7, 12, 12, 11, 6};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(s.m_vecCorner[30 + n].nVertex, expected[n]) << n;
    // Texture corners: one of the eight variants of the element's base tile.
    const float du = s.m_vecCorner[30].u - 0.0078125f, dv = s.m_vecCorner[30].v - 0.0078125f;
    EXPECT_TRUE(du == 0.0f || du == 0.25f || du == 0.5f || du == 0.75f) << du;
    EXPECT_TRUE(dv == 0.0f || dv == 0.25f) << dv;
    EXPECT_EQ(s.m_vecCell[5].anFace[1], 11);
    EXPECT_EQ(s.m_vecCell[5].awElement[3], 0);
    KVector<float> wrong;
    wrong.Resize(24);
    EXPECT_EQ(s.SetHeightField(wrong), 0);
    KTerrainSection unknown;
    KLogCapture log;
    EXPECT_EQ(unknown.InitSection(m_pTerrain, 0, 0, 16, 16, 4, KBasicString(u"Lava")), -1);
    EXPECT_TRUE(log.Contains(u"no code book names the element Lava"));
}

TEST_F(SectionTest, AnInnerCornerHasOneNormalInAllFourSections) {
    // A bumpy height field across all sections: z from the world position.
    for (KTerrainSection& s : m_pTerrain->m_Sections) {
        KVector<float> heights;
        for (const STerrainVertex& v : s.m_vecVertex) heights.PushBack(0.05f * v.x * v.x + 0.3f * v.y + 0.01f * v.x * v.y);
        ASSERT_EQ(s.SetHeightField(heights), 1);
    }
    for (KTerrainSection& s : m_pTerrain->m_Sections) s.BuildSectionVertexNormal();
    // World (0, 0) is the last vertex of section (3, 3) and the first of (4, 4).
    const STerrainVertex* holders[4] = {&At(3, 3).m_vecVertex[24], &At(4, 3).m_vecVertex[20], &At(3, 4).m_vecVertex[4],
                                        &At(4, 4).m_vecVertex[0]};
    for (const STerrainVertex* v : holders) {
        EXPECT_EQ(v->x, 0.0f);
        EXPECT_EQ(v->y, 0.0f);
        EXPECT_EQ(v->nx, holders[0]->nx);
        EXPECT_EQ(v->ny, holders[0]->ny);
        EXPECT_EQ(v->nz, holders[0]->nz);
    }
    EXPECT_NE(holders[0]->nx, 0.0f);
    // A vertex on the terrain's outer edge away from section borders keeps its own normal.
    KTerrainSection& edge = At(0, 2);
    const KVector3 own = edge.ComputeVertexNormal(10);  // (0, 2): the left edge
    EXPECT_EQ(edge.ComputeRelativeVertexNormal(10), own);
}

TEST_F(SectionTest, RaysAndHeightsFindTheNearestFace) {
    KTerrainSection& s = At(4, 4);  // x, y from 0 to 16
    KVector<float> heights;
    for (const STerrainVertex& v : s.m_vecVertex) heights.PushBack(v.x == 8.0f ? 6.0f : 0.0f);  // a ridge at x = 8
    ASSERT_EQ(s.SetHeightField(heights), 1);
    float t = 0;
    KVector3 point, normal;
    // A level ray along +x at height 3 meets the ridge's near slope first.
    ASSERT_EQ(s.CheckCollisionWithTriangle(KVector3{1, 2, 3}, KVector3{1, 0, 0}, t, point, 1000.0f, normal), 1);
    EXPECT_NEAR(point.x, 6.0f, 1e-4f);
    EXPECT_LT(normal.x, 0.0f);
    ASSERT_EQ(s.CheckCollisionWithTriangle(KVector3{1, 2, 3}, KVector3{2, 0, 0}, t, point, 1000.0f, normal), 1);
    EXPECT_NEAR(t, 2.5f, 1e-4f);  // a direction twice as long: half the distance
    EXPECT_EQ(s.CheckCollisionWithTriangle(KVector3{1, 2, 3}, KVector3{1, 0, 0}, t, point, 4.0f, normal), 0);
    EXPECT_EQ(s.CheckIntersectBoundingBox(KVector3{1, 2, 3}, KVector3{1, 0, 0}), 1);
    EXPECT_EQ(s.CheckIntersectBoundingBox(KVector3{1, 2, 30}, KVector3{1, 0, 0}), 0);

    ASSERT_EQ(s.CheckCollisionWithTriangleHeight(KVector3{6, 2, 100}, t, point, 1000.0f, normal), 1);
    EXPECT_NEAR(point.z, 3.0f, 1e-4f);
    // The terrain's far edge belongs to its last cell; one unit further is nothing.
    ASSERT_EQ(m_pTerrain->CheckIntersectHeight(KVector3{64, 10, 50}, t, point, 1000.0f, normal), 1);
    EXPECT_NEAR(t, 50.0f, 1e-4f);
    EXPECT_EQ(m_pTerrain->CheckIntersectHeight(KVector3{65, 10, 50}, t, point, 1000.0f, normal), 0);
    EXPECT_EQ(m_pTerrain->CheckIntersectHeight(KVector3{-64.5f, 10, 50}, t, point, 1000.0f, normal), 0);
    ASSERT_EQ(m_pTerrain->CheckIntersect(KVector3{-60, -60, 40}, KVector3{0, 0, -2}, t, point, 1000.0f, normal), 1);
    EXPECT_NEAR(t, 20.0f, 1e-4f);
}

// Two ridges in one section (at x = 4 and x = 12): a level ray meets the
// slopes facing it on both, and the nearer one answers whether its faces
// come before or after the farther one's in the face list.
TEST_F(SectionTest, TheNearerOfTwoRidgesAnswersInEitherDirection) {
    KTerrainSection& s = At(4, 4);  // x, y from 0 to 16
    KVector<float> heights;
    for (const STerrainVertex& v : s.m_vecVertex) heights.PushBack(v.x == 4.0f || v.x == 12.0f ? 6.0f : 0.0f);
    ASSERT_EQ(s.SetHeightField(heights), 1);
    struct Case {
        float startX, dirX;
        float distance, hitX;
    } const cases[] = {
        {0.5f, 1.0f, 1.5f, 2.0f},     // first the faces of cell column 0
        {15.5f, -1.0f, 1.5f, 14.0f},  // first the faces of cell column 3, the last in the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        float t = 0.0f;
        KVector3 point, normal;
        ASSERT_EQ(s.CheckCollisionWithTriangle(KVector3{c.startX, 5, 3}, KVector3{c.dirX, 0, 0}, t, point, 1000.0f,
                                               normal),
                  1);
        EXPECT_NEAR(t, c.distance, 1e-4f);
        EXPECT_NEAR(point.x, c.hitX, 1e-4f);
        EXPECT_GT(normal.x * -c.dirX, 0.0f) << "the slope facing the ray";
    }
}

// A section that stands in no terrain answers every query with nothing,
// even where its lists would be met.
TEST_F(SectionTest, ASectionOutsideATerrainIsMetByNothing) {
    KTerrainSection& placed = At(4, 4);
    KTerrainSection alone;
    ASSERT_EQ(alone.InitSection(m_pTerrain, 0, 0, 16, 16, 4, KBasicString(u"Grass")), 0);
    alone.m_vecwSlotPaint[0] = 1;
    placed.m_vecwSlotPaint[0] = 1;
    KVector<KVector2> square;
    for (KVector2 p : {KVector2{1, 1}, KVector2{3, 1}, KVector2{3, 3}, KVector2{1, 3}}) square.PushBack(p);
    const KVector3 above{2, 2, 10}, down{0, 0, -1};
    for (KTerrainSection* s : {&placed, &alone}) {
        const bool owned = s == &placed;
        if (!owned) alone.m_pTerrain = nullptr;
        SCOPED_TRACE(owned ? "placed" : "alone");
        float t = 0.0f;
        KVector3 point, normal;
        KVector<float> triangles;
        KVector<int32_t> faces;
        EXPECT_EQ(s->CheckIntersectBoundingBox(above, down), owned ? 1 : 0);
        EXPECT_EQ(s->CheckCollisionWithTriangle(above, down, t, point, 1000.0f, normal), owned ? 1 : 0);
        EXPECT_EQ(s->CheckCollisionWithTriangleHeight(above, t, point, 1000.0f, normal), owned ? 1 : 0);
        EXPECT_EQ(s->GetTriangleList(triangles, square, 0), owned ? 2 : 0);
        EXPECT_EQ(s->GetGlobalFaceList(faces, square), owned ? 2 : 0);
    }
    placed.m_vecwSlotPaint[0] = 0;
}

// A ray across two sections takes the nearer hit, whichever section the
// terrain visits first (row 4 before row 5).
TEST_F(SectionTest, ARayAcrossTwoSectionsTakesTheNearerHitInEitherDirection) {
    for (int row : {4, 5}) {
        KTerrainSection& s = At(4, row);  // x 0 to 16; y 0 to 16 (row 4), 16 to 32 (row 5)
        const float ridge = row == 4 ? 8.0f : 24.0f;
        KVector<float> heights;
        for (const STerrainVertex& v : s.m_vecVertex) heights.PushBack(v.y == ridge ? 6.0f : 0.0f);
        ASSERT_EQ(s.SetHeightField(heights), 1);
    }
    struct Case {
        float startY, dirY;
        float distance, hitY;
    } const cases[] = {
        {30.0f, -1.0f, 4.0f, 26.0f},  // from row 5 toward row 4: row 5's ridge is nearer
        {2.0f, 1.0f, 4.0f, 6.0f},     // from row 4 toward row 5: row 4's ridge is nearer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startY);
        float t = 0.0f;
        KVector3 point, normal;
        ASSERT_EQ(m_pTerrain->CheckIntersect(KVector3{6, c.startY, 3}, KVector3{0, c.dirY, 0}, t, point, 1000.0f,
                                             normal),
                  1);
        EXPECT_NEAR(t, c.distance, 1e-4f);
        EXPECT_NEAR(point.y, c.hitY, 1e-4f);
        EXPECT_GT(normal.y * -c.dirY, 0.0f);  // the slope facing the ray
    }
}

// The height test reads each cell's faces from the section's copy of them;
// its answers must be the lists' own, bit for bit, wherever the point lies
// (cell and section edges, the far edges, beside the terrain, in holes
// where no face is met) and after each writer of the lists.
TEST_F(SectionTest, TheHeightTestGivesTheListsAnswersEverywhere) {
    for (int column = 0; column < KTerrain::kSectionsPerSide; ++column)
        for (int row = 0; row < KTerrain::kSectionsPerSide; ++row) {
            KTerrainSection& s = At(column, row);
            KVector<float> heights;
            for (const STerrainVertex& v : s.m_vecVertex)
                heights.PushBack(3.0f * std::sin(0.37f * v.x) + 0.21f * v.y + 0.013f * v.x * v.y);
            ASSERT_EQ(s.SetHeightField(heights), 1);
        }
    // Holes and odd faces written straight into one section's lists, then
    // made known: a face turned face down, a face of three equal corners,
    // and a face that takes a corner of the next cell.
    KTerrainSection& odd = At(2, 3);
    odd.m_vecFace[5].nz = -odd.m_vecFace[5].nz;
    for (int32_t& corner : odd.m_vecFace[6].anCorner) corner = odd.m_vecFace[6].anCorner[0];
    odd.m_vecFace[9].anCorner[2] = 6 * 5 + 1;
    odd.RebuildHeightFaces();

    std::vector<float> xs;
    for (float x = -66.0f; x <= 66.0f; x += 0.8125f) xs.push_back(x);
    for (int k = -16; k <= 16; ++k) {  // every cell edge, and just beside it
        const float edge = 4.0f * float(k);
        xs.insert(xs.end(), {edge, std::nextafter(edge, -1e9f), std::nextafter(edge, 1e9f), edge + 1e-30f,
                             edge - 1e-30f});
    }
    xs.push_back(-0.0f);
    struct Answer {
        int hit;
        float t;
        KVector3 point, normal;
    };
    auto probe = [&] {
        std::vector<Answer> answers;
        for (float x : xs)
            for (float y : xs) {
                Answer a{};
                a.hit = m_pTerrain->CheckIntersectHeight(KVector3{x, y, 40.0f}, a.t, a.point, 1000.0f, a.normal);
                answers.push_back(a);
            }
        return answers;
    };
    int hits = 0, holes = 0;
    for (int column = 0; column < KTerrain::kSectionsPerSide; ++column)
        for (int row = 0; row < KTerrain::kSectionsPerSide; ++row)
            ASSERT_EQ(At(column, row).m_vecHeightFace.Count(), 2 * At(column, row).m_vecCell.Count());
    const std::vector<Answer> fast = probe();
    for (int column = 0; column < KTerrain::kSectionsPerSide; ++column)
        for (int row = 0; row < KTerrain::kSectionsPerSide; ++row) At(column, row).m_vecHeightFace.Resize(0);
    const std::vector<Answer> lists = probe();
    ASSERT_EQ(fast.size(), lists.size());
    auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    for (size_t i = 0; i < fast.size(); ++i) {
        const Answer &a = fast[i], &b = lists[i];
        SCOPED_TRACE(::testing::Message() << "x " << xs[i / xs.size()] << " y " << xs[i % xs.size()]);
        ASSERT_EQ(a.hit, b.hit);
        const bool inside = std::fabs(xs[i / xs.size()]) <= 64.0f && std::fabs(xs[i % xs.size()]) <= 64.0f;
        if (!a.hit) {
            if (inside) ++holes;
            continue;
        }
        ++hits;
        ASSERT_EQ(bits(a.t), bits(b.t));
        for (int k = 0; k < 3; ++k) {
            const float* pa = &a.point.x + k;
            const float* pb = &b.point.x + k;
            const float* na = &a.normal.x + k;
            const float* nb = &b.normal.x + k;
            ASSERT_EQ(bits(*pa), bits(*pb));
            ASSERT_EQ(bits(*na), bits(*nb));
        }
    }
    EXPECT_GT(hits, 20000);
    EXPECT_GT(holes, 0);  // the turned and the flat face leave points with no ground

    // A loaded record makes the copy as the built section has it.
    KTerrainSection& built = At(5, 1);
    built.RebuildHeightFaces();
    KTerrainSection loaded;
    ASSERT_EQ(SectionLoad(loaded, SectionSave(built)), 0);
    ASSERT_EQ(loaded.m_vecHeightFace.Count(), 32);
    for (int32_t f = 0; f < 32; ++f) {
        const STerrainHeightFace &a = loaded.m_vecHeightFace[f], &b = built.m_vecHeightFace[f];
        EXPECT_TRUE(a.n == b.n && a.p[0] == b.p[0] && a.p[1] == b.p[1] && a.p[2] == b.p[2]) << f;
    }
    // A face past its list leaves no copy: the lists answer then.
    odd.m_vecCell[2].anFace[1] = odd.m_vecFace.Count();
    odd.RebuildHeightFaces();
    EXPECT_EQ(odd.m_vecHeightFace.Count(), 0);
}

// A walker's hint of the cell it last stood over must give the plain
// height test's answers to the bit: along walks that cross cell and section
// edges and reach the far edges, after the heights under a kept hint change,
// when a section's copy of the faces goes, and on another terrain.
TEST_F(SectionTest, TheHeightHintGivesThePlainAnswersWhereverTheWalkerGoes) {
    auto shape = [&](float a) {
        for (int column = 0; column < KTerrain::kSectionsPerSide; ++column)
            for (int row = 0; row < KTerrain::kSectionsPerSide; ++row) {
                KTerrainSection& s = At(column, row);
                KVector<float> heights;
                for (const STerrainVertex& v : s.m_vecVertex)
                    heights.PushBack(a * std::sin(0.37f * v.x) + 0.21f * v.y + 0.013f * v.x * v.y);
                ASSERT_EQ(s.SetHeightField(heights), 1);
            }
    };
    shape(3.0f);
    struct Answer {
        int hit = 0;
        float t = 0.0f;
        KVector3 point, normal;
    };
    auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    auto same = [&](const Answer& a, const Answer& b) {
        if (a.hit != b.hit) return false;
        if (!a.hit) return true;
        return bits(a.t) == bits(b.t) && bits(a.point.x) == bits(b.point.x) && bits(a.point.y) == bits(b.point.y) &&
               bits(a.point.z) == bits(b.point.z) && bits(a.normal.x) == bits(b.normal.x) &&
               bits(a.normal.y) == bits(b.normal.y) && bits(a.normal.z) == bits(b.normal.z);
    };
    auto plain = [&](KTerrain* terrain, const KVector3& p) {
        Answer a;
        a.hit = terrain->CheckIntersectHeight(p, a.t, a.point, 1000.0f, a.normal);
        return a;
    };
    auto hinted = [&](KTerrain* terrain, const KVector3& p, STerrainHeightHint& hint) {
        Answer a;
        a.hit = terrain->CheckIntersectHeight(p, a.t, a.point, 1000.0f, a.normal, hint);
        return a;
    };
    auto inBox = [](const STerrainHeightHint& h, float x, float y) {
        return h.pTerrain && x >= h.fMinX && x <= h.fMaxX && y >= h.fMinY && y <= h.fMaxY;
    };

    // Walks in several directions with steps of about half a unit, from
    // beside the terrain across it to beyond the far edges, and the points
    // on and just beside cell edges.
    std::vector<KVector3> walk;
    for (const KVector2 dir : {KVector2{0.57f, 0.0f}, KVector2{0.0f, -0.49f}, KVector2{0.41f, 0.37f},
                               KVector2{-0.33f, 0.52f}})
        for (int k = -160; k <= 160; ++k)
            walk.push_back(KVector3{dir.x * float(k), dir.y * float(k) + 0.25f, 40.0f});
    for (int k = -16; k <= 16; ++k) {
        const float edge = 4.0f * float(k);
        for (const float x : {edge, std::nextafter(edge, -1e9f), std::nextafter(edge, 1e9f), edge + 1e-30f})
            walk.push_back(KVector3{x, std::nextafter(edge, 1e9f), 40.0f});
    }
    walk.push_back(KVector3{64.0f, 63.5f, 40.0f});  // the far edges belong to the last cells
    walk.push_back(KVector3{63.5f, 64.0f, 40.0f});
    walk.push_back(KVector3{-0.0f, -0.0f, 40.0f});
    walk.push_back(KVector3{NAN, 3.0f, 40.0f});
    walk.push_back(KVector3{3.0f, 3.0f, 40.0f});
    STerrainHeightHint hint;
    int kept = 0;
    for (const KVector3& p : walk) {
        SCOPED_TRACE(::testing::Message() << "x " << p.x << " y " << p.y);
        if (inBox(hint, p.x, p.y)) ++kept;
        ASSERT_TRUE(same(hinted(m_pTerrain, p, hint), plain(m_pTerrain, p)));
        // A point the test just filled the hint for lies in its box.
        if (hint.pTerrain) EXPECT_TRUE(inBox(hint, p.x, p.y));
    }
    EXPECT_GT(kept, 600);  // most steps stay over the cell of the one before

    // The heights change under a kept hint: the new ground is met.
    const KVector3 here{10.3f, -7.6f, 40.0f};
    const Answer before = hinted(m_pTerrain, here, hint);
    ASSERT_TRUE(inBox(hint, here.x, here.y));
    shape(5.0f);
    const Answer after = hinted(m_pTerrain, here, hint);
    EXPECT_TRUE(same(after, plain(m_pTerrain, here)));
    EXPECT_NE(bits(after.t), bits(before.t));

    // A face turned face down and the copy made again: the hint does not
    // keep the old faces.
    KTerrainSection& under = At(4, 3);  // (0, -16) to (16, 0)
    ASSERT_TRUE(inBox(hint, here.x, here.y));
    for (STerrainFace& face : under.m_vecFace) face.nz = -face.nz;
    under.RebuildHeightFaces();
    EXPECT_EQ(hinted(m_pTerrain, here, hint).hit, 0);
    EXPECT_TRUE(same(hinted(m_pTerrain, here, hint), plain(m_pTerrain, here)));
    // With no copy at all the lists answer, and no hint is kept.
    under.m_vecCell[0].anFace[1] = under.m_vecFace.Count();
    under.RebuildHeightFaces();
    ASSERT_EQ(under.m_vecHeightFace.Count(), 0);
    EXPECT_TRUE(same(hinted(m_pTerrain, here, hint), plain(m_pTerrain, here)));
    EXPECT_EQ(hint.pTerrain, nullptr);

    // A hint taken on one terrain is not read on another.
    const KVector3 there{-20.5f, 30.25f, 40.0f};
    hinted(m_pTerrain, there, hint);
    ASSERT_TRUE(inBox(hint, there.x, there.y));
    KTerrain* flat = LevelTestMaps::MakeGrassTerrain(128, 128, 4);
    ASSERT_NE(flat, nullptr);
    const Answer onFlat = hinted(flat, there, hint);
    EXPECT_TRUE(same(onFlat, plain(flat, there)));
    EXPECT_EQ(bits(onFlat.t), bits(40.0f));
    EXPECT_EQ(hint.pTerrain, flat);
}

TEST_F(SectionTest, PolygonTests) {
    auto poly = [](std::initializer_list<KVector2> points) {
        KVector<KVector2> out;
        for (const KVector2& p : points) out.PushBack(p);
        return out;
    };
    const KVector<KVector2> a = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(KTerrainSection::IsInterection2D(a, poly({{10, 0}, {20, 0}, {20, 10}, {10, 10}})), 1);  // a shared edge
    EXPECT_EQ(KTerrainSection::IsInterection2D(a, poly({{12, 0}, {20, 0}, {20, 10}, {12, 10}})), 0);
    EXPECT_EQ(KTerrainSection::WhichSize(KVector2{0, 1}, poly({{1, 0}, {5, 0}}), KVector2{0, 0}), -1);
    KTerrainSection& s = At(0, 0);  // x, y from -64 to -48
    s.m_vecwSlotPaint[0] = 1;       // paint index 0 lends no triangles
    KVector<float> triangles;
    EXPECT_EQ(s.GetTriangleList(triangles, poly({{-63, -63}, {-61, -63}, {-61, -61}, {-63, -61}}), 0), 2);
    EXPECT_EQ(triangles.Count(), 18);
    KVector<int32_t> faces;
    EXPECT_EQ(At(1, 0).GetGlobalFaceList(faces, poly({{-47, -63}, {-46, -63}, {-46, -62}, {-47, -62}})), 2);
    EXPECT_EQ(faces[0], 8);  // column 1: cells 4.. of terrain row 0, two faces each
    s.m_vecwSlotPaint[0] = 0;
    triangles.Resize(0);
    EXPECT_EQ(s.GetTriangleList(triangles, poly({{-63, -63}, {-61, -63}, {-61, -61}, {-63, -61}}), 0), 0);
}

TEST_F(SectionTest, SaveLoadSaveIsByteIdentical) {
    KTerrainSection& s = At(6, 1);
    s.m_vecCell[3].wReservedA = 0x1234;
    s.m_vecCell[3].wReservedB = 0xFEDC;
    s.m_afBoxExtra[1] = 2.5f;
    s.m_vecwSlotPaint.PushBack(77);  // beyond the code books: drawn with paint material 0, kept
    s.m_vecCell[4].nSlot = 1;
    const Bytes first = SectionSave(s);
    EXPECT_EQ(first.size(), size_t(4 + 20) + 16 + 32 + 4 + 32 + 12 + 4 + 25 * 28 + 4 + 96 * 20 + 4 + 32 * 24 + 4 +
                                16 * 25 + 4 + 16 * 8 + 4 + 2 * 2);
    KTerrainSection loaded;
    ASSERT_EQ(SectionLoad(loaded, first), 0);
    EXPECT_EQ(SectionSave(loaded), first);
    EXPECT_EQ(loaded.m_vecOutline.Count(), 4);
    EXPECT_EQ(loaded.m_vecwSlotPaint[1], 77);
    ASSERT_EQ(loaded.m_vecpSlotMaterial.Count(), 2);
    // Paint material 0's texture (the book's atlas is not in any package here: "SYS.005").
    EXPECT_TRUE(loaded.m_vecpSlotMaterial[1]->m_strResourceProp == CTerrainMaterialRiri::Instance()->GetTerrainMaterialName(0));
    EXPECT_TRUE(loaded.m_vecpSlotMaterial[1]->m_strResourceProp == u"SYS.005");
    EXPECT_FLOAT_EQ(loaded.m_fSphereRadius, (loaded.m_vBox1 - loaded.m_vSphereCentre).Length());
}

TEST_F(SectionTest, DamagedRecordsFailWithACodeAndALogLine) {
    KTerrainSection& s = At(0, 0);
    const Bytes good = SectionSave(s);
    // Offsets: name 4 + 20 bytes, then origin, extent, box (24 + 16 + 32), outline (4 + 32), place (12).
    const size_t outline = 24 + 16 + 32, place = outline + 4 + 32, vertices = place + 12;
    const size_t corners = vertices + 4 + 25 * 28, faces = corners + 4 + 96 * 20, cells = faces + 4 + 32 * 24;
    const size_t render = cells + 4 + 16 * 25, slots = render + 4 + 16 * 8;
    auto patch32 = [&](size_t at, uint32_t v) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
        return b;
    };
    auto patch16 = [&](size_t at, uint16_t v) {
        Bytes b = good;
        b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
        return b;
    };
    struct Case {
        const char* what;
        Bytes record;
    } cases[] = {
        {"cut short", Bytes(good.begin(), good.end() - 1)},
        {"empty", Bytes{}},
        {"odd name", patch32(0, 19)},
        {"name over 1024 units", patch32(0, 4000)},
        {"outline count past the data", patch32(outline, 0x10000000)},
        {"place outside the sections", patch32(place, 8)},
        {"step of 0", patch32(place + 8, 0)},
        {"vertex count not the grid's", patch32(vertices, 24)},
        {"corner past the vertices", patch32(corners + 4, 25)},
        {"face past the corners", patch32(faces + 4 + 8, 96)},
        {"cell past the faces", patch32(cells + 4, 32)},
        {"cell slot past the slots", patch32(cells + 4 + 8, 1)},
        {"unknown element", patch16(cells + 4 + 17, 0xFFFF)},
        {"element above 256", patch16(cells + 4 + 19, 257)},
        {"render entry past the cells", patch32(render + 4, 16)},
        {"no material slot", patch32(slots, 0)},
        {"huge cell grid", patch32(24 + 8, 0x40000000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KLogCapture log;
        KTerrainSection section;
        EXPECT_EQ(SectionLoad(section, c.record), -1);
        EXPECT_EQ(log.Count(u"KTerrainSection::LoadSectionData TEST.SECTION refused"), 1u) << log.Dump();
        EXPECT_EQ(section.m_vecVertex.Count(), 0);
        EXPECT_EQ(section.m_vecpSlotMaterial.Count(), 0);
    }
}

}  // namespace

namespace {

// The cell of a point by the plain floor of its offset over the step, with
// the far edge given to the last cell: what CellAtPosition must answer.
int32_t CellByFloor(const KTerrainSection& s, const KTerrain& terrain, const KVector3& p) {
    const int32_t C = s.m_nWidth / s.m_nStep, R = s.m_nHeight / s.m_nStep;
    const double fx = std::floor((double(p.x) - double(s.m_nOriginX)) / double(s.m_nStep));
    const double fy = std::floor((double(p.y) - double(s.m_nOriginY)) / double(s.m_nStep));
    if (!(fx > -2.0 && fx < double(C) + 1.0 && fy > -2.0 && fy < double(R) + 1.0)) return -1;
    int32_t cx = int32_t(fx), cy = int32_t(fy);
    if (p.x == float(terrain.m_nTerrainWidth / 2)) --cx;
    if (p.y == float(terrain.m_nTerrainHeight / 2)) --cy;
    if (cx < 0 || cx >= C || cy < 0 || cy >= R) return -1;
    return cy * C + cx;
}

}  // namespace

// Cell and section edges, a hair beside them on both sides, tiny and negative
// zeros, the terrain's far edges, points far outside and not-a-numbers: the
// cell found is the floor's, for a corner section and an inner one.
TEST_F(SectionTest, TheCellUnderAPointIsTheFloorsEverywhereNearEdges) {
    std::vector<float> xs = {-0.0f, 0.0f, 1e-30f, -1e-30f, 64.0f, -64.0f, 1e9f, -1e9f, std::nanf(""), INFINITY,
                             -INFINITY};
    for (int k = -20; k <= 20; ++k) {
        const float edge = 4.0f * float(k);
        xs.insert(xs.end(), {edge, std::nextafter(edge, -1e9f), std::nextafter(edge, 1e9f), edge + 0.5f,
                             edge - 2.0f, edge + 1e-30f, edge - 1e-30f});
    }
    int found = 0;
    int sections = 0;
    for (const auto& [column, row] : {std::pair{0, 0}, std::pair{2, 3}, std::pair{2, 5}, std::pair{9, 9}}) {
        const KTerrainSection* section = m_pTerrain->GetSection(column, row);
        if (!section) continue;
        ++sections;
        const KTerrainSection& s = *section;
        for (float x : xs)
            for (float y : xs) {
                const KVector3 p{x, y, 0.0f};
                const int32_t want = CellByFloor(s, *m_pTerrain, p);
                ASSERT_EQ(s.CellAtPosition(p), want) << "section " << column << "," << row << " x " << x << " y " << y;
                found += want >= 0;
            }
    }
    EXPECT_GE(sections, 2);
    EXPECT_GT(found, 1000);
}
