/*
 * Holds one square-celled patch of the terrain as index lists: cells name faces, faces name
 * corners, corners name vertices, and render entries and cells name material slots. InitSection
 * builds a flat grid and LoadSectionData reads a stored one; SetHeightField then moves the
 * vertices and rederives what depends on them. The ray and height queries work on face normals and
 * on a per-cell copy of the faces, so both must be rebuilt after a vertex moves, faces first.
 * Vertex normals are a separate step, which reaches into neighbouring sections so that shared
 * borders agree. The 2D queries collect the faces that a polygon overlaps.
 */
#include "scene/KTerrainSection.h"

#include <bit>
#include <cmath>

#include "actors/KMeshActor.h"
#include "files/EngineManagers.h"
#include "core/KException.h"
#include "core/KMathStep.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"

namespace {
// A stored section holds at most this many cells (a 1024 x 1024 grid) and
// outline points: far above any terrain, small enough to refuse nonsense.
constexpr int64_t kSectionMaxCells = 1024 * 1024;
constexpr int32_t kSectionMaxOutline = 1024;
// Unlike the cell, face and vertex counts, the slot count cannot be worked out from the grid, so
// it has a ceiling of its own.
constexpr int32_t kSectionMaxSlots = 65536;

// Crossing two successive edges gives a normal that points up when the corners run
// counter-clockwise seen from above: (0,0,0), (4,0,0), (4,4,0) has edges (4,0,0) and (0,4,0),
// whose cross product (0,0,16) normalizes to (0,0,1). Reversing the corner order turns the face
// over, and the hit tests then pass through it from above.
KVector3 SectionFaceNormal(const KVector3& p0, const KVector3& p1, const KVector3& p2) {
    KVector3 n = (p1 - p0).Cross(p2 - p1);
    n.Normalize();
    return n;
}

KVector3 SectionVertexPos(const STerrainVertex& v) { return KVector3{v.x, v.y, v.z}; }
}  // namespace

// Destroy drops the render-side objects and ClearLists the geometry; both walk the slot materials,
// and only ClearLists empties that list.
KTerrainSection::~KTerrainSection() {
    Destroy();
    ClearLists();
}

// Gives up materials, stream buffers and light-map combiners but keeps vertices, faces and cells,
// so the geometry queries still have their data afterwards.
void KTerrainSection::Destroy() {
    K_GUARD_BEGIN
    for (KMaterialProperity*& material : m_vecpSlotMaterial) DestroyMaterialProperity(material);
    ReleaseStream();
    m_vecBatch.Resize(0);
    for (KCombiner*& combiner : m_vecpLightMapMaterial) {
        // A combiner that was already destroyed elsewhere is only forgotten here, not destroyed a
        // second time.
        if (combiner && !combiner->IsDestroyed()) combiner->Destroy();
        combiner = nullptr;
    }
    m_vecpLightMapMaterial.Resize(0);
    DestroyMaterialProperity(m_pShadowColorMaterial);
    DestroyMaterialProperity(m_pWireMaterial);
    K_GUARD_END(u"KTerrainSection::Destroy")
}

// Empties the geometry and slot lists together, since they index one another: faces left behind
// without their corners would send the queries out of range. The slot materials are destroyed
// before their list shrinks, because the list holds bare pointers.
void KTerrainSection::ClearLists() {
    NextHeightLayout();
    for (KMaterialProperity*& material : m_vecpSlotMaterial) DestroyMaterialProperity(material);
    m_vecVertex.Resize(0);
    m_vecCorner.Resize(0);
    m_vecFace.Resize(0);
    m_vecCell.Resize(0);
    m_vecHeightFace.Resize(0);
    m_vecRenderList.Resize(0);
    m_vecwSlotPaint.Resize(0);
    m_vecpSlotMaterial.Resize(0);
    m_vecOutline.Resize(0);
}

// Hands the buffer ids back to the renderer, if there is one, and frees the CPU copies either way.
// An id of -1 means that no buffer was registered.
void KTerrainSection::ReleaseStream() {
    if (g_KRenderInterface) {
        if (m_StreamBuffer.m_nVertexBufferID != -1)
            g_KRenderInterface->RemoveVertexStreamBuffer(m_StreamBuffer.m_nVertexBufferID);
        if (m_StreamBuffer.m_nIndexBufferID != -1)
            g_KRenderInterface->RemoveIndexStreamBuffer(m_StreamBuffer.m_nIndexBufferID);
    }
    delete[] m_StreamBuffer.m_pVertexData;
    delete[] m_StreamBuffer.m_pIndexData;
    // Overwrites the freed pointers and the returned ids, so a later call does not work on them
    // again; Destroy can run once by hand and again from the destructor.
    m_StreamBuffer = SStreamBuffer();
}

// ---- building ------------------------------------------------------------------------------------

int KTerrainSection::InitSection(KTerrain* terrain, int32_t x0, int32_t y0, int32_t width, int32_t height,
                                 int32_t step, const KBasicString& elementName) {
    K_GUARD_BEGIN
    ClearLists();
    // The step is tested first because the remainders and the divisions after it need a non-zero
    // divisor. The cell count is multiplied in 64 bits so that large extents cannot wrap below the
    // limit. The lists are already empty at this point, so a refused call leaves a section without
    // geometry.
    if (step <= 0 || width < 0 || height < 0 || width % step != 0 || height % step != 0 ||
        int64_t(width / step) * int64_t(height / step) > kSectionMaxCells) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KTerrainSection::InitSection: %d x %d is not a grid of step %d\n", width,
                                            height, step);
        return -1;
    }
    CTerrainMaterialRiri* book = CTerrainMaterialRiri::Instance();
    const uint16_t element = book->GetElementIndexID(elementName);
    // The index is used on the element rectangles below, so it must be inside that table as well
    // as known by name.
    if (element == CTerrainMaterialRiri::kNoElement || element >= book->m_vecoElementTexRect.Count()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KTerrainSection::InitSection: no code book names the element %s\n",
                                            elementName);
        return -1;
    }
    m_pTerrain = terrain;
    m_nOriginX = x0;
    m_nOriginY = y0;
    m_nWidth = width;
    m_nHeight = height;
    m_nStep = step;
    // The box reaches one unit past the grid on each side, so neighbouring boxes overlap by two
    // units. A section at 0 with width 64 spans -1 to 65. The outline below uses the same margin,
    // counter-clockwise from the low corner.
    m_vBox1 = KVector3{float(x0 - 1), float(y0 - 1), 0.0f};
    m_vBox2 = KVector3{float(x0 + width + 1), float(y0 + height + 1), 0.0f};
    // The sphere the terrain's draw culls by, around the box (as a loaded record gives it).
    m_vSphereCentre = (m_vBox1 + m_vBox2) * 0.5f;
    // Half the box diagonal; both box corners lie on the sphere, so it encloses the whole box.
    m_fSphereRadius = (m_vBox1 - m_vSphereCentre).Length();
    m_vecOutline.PushBack(KVector2{float(x0 - 1), float(y0 - 1)});
    m_vecOutline.PushBack(KVector2{float(x0 + width + 1), float(y0 - 1)});
    m_vecOutline.PushBack(KVector2{float(x0 + width + 1), float(y0 + height + 1)});
    m_vecOutline.PushBack(KVector2{float(x0 - 1), float(y0 + height + 1)});

    const STexRect tile = book->m_vecoElementTexRect[element];
    const uint16_t paint = book->GetMaterialIndexID(elementName);
    // The paint index and its material are pushed as a pair, which makes this slot 0. The render
    // entries filled in below all name slot 0.
    m_vecwSlotPaint.PushBack(paint);
    KMaterialProperity* material = CreateMaterialProperity();
    if (material) material->SetFullPkgName(book->GetTerrainMaterialName(paint));
    m_vecpSlotMaterial.PushBack(material);

    const int32_t C = width / step, R = height / step;
    // A grid of C by R cells has one more vertex than cells in each direction, stored row by row:
    // 16 x 16 cells need 17 x 17 = 289 vertices. Vertex (i, j) is at j * (C + 1) + i.
    m_vecVertex.Resize((C + 1) * (R + 1));
    for (int32_t j = 0; j <= R; ++j)
        for (int32_t i = 0; i <= C; ++i) {
            STerrainVertex& v = m_vecVertex[j * (C + 1) + i];
            v = STerrainVertex{float(x0 + step * i), float(y0 + step * j), 0.0f, 0.0f, 0.0f, 1.0f, 0xFF7F7F7Fu};
        }
    CProbabilityManager* random = CProbabilityManager::Instance();
    m_vecCorner.Resize(6 * C * R);
    for (int32_t j = 0; j < R; ++j)
        for (int32_t i = 0; i < C; ++i) {
            // Shifts the cell's texture by quarter steps so that repeated tiles do not line up.
            // The draw is made once per cell, not per corner: all six corners must move together
            // or the texture would shear across the cell.
            const float du = 0.25f * float(random->GetRandomNumber(0, 3));
            const float dv = 0.25f * float(random->GetRandomNumber(0, 1));
            // p is the cell's low corner and q the vertex one row above it. With C = 4, cell (1,
            // 2) gives k = 9, p = 11 and q = 16, so its triangles are 11, 12, 17 and 17, 16, 11.
            // Both run counter-clockwise and share the diagonal from p to q + 1.
            const int32_t p = j * (C + 1) + i, q = p + C + 1;
            const int32_t k = j * C + i;
            const struct {
                int32_t vertex, corner;
            } order[6] = {{p, 0}, {p + 1, 1}, {q + 1, 2}, {q + 1, 2}, {q, 3}, {p, 0}};
            for (int n = 0; n < 6; ++n)
                m_vecCorner[6 * k + n] = STerrainCorner{order[n].vertex, tile.uv[order[n].corner][0] + du,
                                                        tile.uv[order[n].corner][1] + dv, 0.0f, 0.0f};
        }
    // Needs the vertices and corners in place; the cells below refer to the faces it makes.
    RebuildFaces();
    m_vecCell.Resize(C * R);
    m_vecRenderList.Resize(C * R);
    for (int32_t k = 0; k < C * R; ++k) {
        STerrainCell& cell = m_vecCell[k];
        cell = STerrainCell{};
        // Cell k owns faces 2k and 2k + 1, following from its six consecutive corners.
        // GetTriangleList relies on the same pairing when it halves a face index to find the cell.
        cell.anFace[0] = 2 * k;
        cell.anFace[1] = 2 * k + 1;
        for (uint16_t& e : cell.awElement) e = element;
        m_vecRenderList[k] = STerrainRenderEntry{k, 0};
    }
    // Comes last because it follows cells to faces to corners to vertices, and all four lists must
    // be complete.
    RebuildHeightFaces();
    return 0;
    K_GUARD_END(u"KTerrainSection::InitSection")
}

// Regroups the corner list in threes, so face k takes corners 3k to 3k + 2, and recomputes each
// face normal from the current vertex positions. Face 5 gets corners 15, 16 and 17. Any other
// corner assignment the faces had, such as one read from a record, is replaced.
void KTerrainSection::RebuildFaces() {
    const int32_t cells = m_vecCorner.Count() / 6;
    m_vecFace.Resize(2 * cells);
    for (int32_t k = 0; k < 2 * cells; ++k) {
        STerrainFace& face = m_vecFace[k];
        KVector3 p[3];
        for (int n = 0; n < 3; ++n) {
            face.anCorner[n] = 3 * k + n;
            p[n] = SectionVertexPos(m_vecVertex[m_vecCorner[3 * k + n].nVertex]);
        }
        const KVector3 normal = SectionFaceNormal(p[0], p[1], p[2]);
        face.nx = normal.x, face.ny = normal.y, face.nz = normal.z;
    }
}

// Takes one height per vertex, in the vertex list's row order. Returns 1 when the heights were
// applied and 0 when the count does not match, in which case nothing is changed; note that
// InitSection and LoadSectionData use 0 for success instead. Vertex normals are not touched here.
int KTerrainSection::SetHeightField(const KVector<float>& heights) {
    K_GUARD_BEGIN
    if (heights.Count() != m_vecVertex.Count()) return 0;
    for (int32_t i = 0; i < heights.Count(); ++i) {
        const float z = heights[i];
        m_vecVertex[i].z = z;
        // The z values sit the other way round from x and y: m_vBox1 holds the low x and y but the
        // high z, and m_vBox2 the reverse. Code that needs true minima and maxima has to sort each
        // axis, as CheckIntersectBoundingBox does. The range is only widened here, from the values
        // already held.
        m_vBox2.z = MinFloat(m_vBox2.z, z);
        m_vBox1.z = MaxFloat(m_vBox1.z, z);
    }
    m_vSphereCentre = (m_vBox1 + m_vBox2) * 0.5f;
    m_fSphereRadius = (m_vBox1 - m_vSphereCentre).Length();
    // Face normals first, since RebuildHeightFaces copies them along with the moved positions.
    RebuildFaces();
    RebuildHeightFaces();
    return 1;
    K_GUARD_END(u"KTerrainSection::SetHeightField")
}

// Averages the normals of this section's faces that use vertex a, then stores the result in the
// vertex as well as returning it. Only the up to four cells around the vertex are searched. With
// InitSection's diagonal an inner vertex meets six faces: two each in the cells at lower left and
// upper right, one each in the other two. An index out of range yields straight up and stores
// nothing.
KVector3 KTerrainSection::ComputeVertexNormal(int32_t a) {
    K_GUARD_BEGIN
    const int32_t C = CellsPerRow(), R = CellRows();
    if (a < 0 || a >= m_vecVertex.Count() || C <= 0) return KVector3{0, 0, 1};
    const int32_t j = a / (C + 1), i = a % (C + 1);
    KVector3 sum;
    int32_t count = 0;
    auto consider = [&](int32_t ci, int32_t cj) {
        if (ci < 0 || ci >= C || cj < 0 || cj >= R) return;
        const int32_t k = cj * C + ci;
        for (int f = 0; f < 2; ++f) {
            const int32_t faceIndex = 2 * k + f;
            if (faceIndex >= m_vecFace.Count()) continue;
            const STerrainFace& face = m_vecFace[faceIndex];
            for (int32_t corner : face.anCorner) {
                // Corners are compared by vertex index, because each cell has its own corners even
                // where cells share a vertex. The break keeps a face from being counted twice.
                if (corner < m_vecCorner.Count() && m_vecCorner[corner].nVertex == a) {
                    sum += KVector3{face.nx, face.ny, face.nz};
                    ++count;
                    break;
                }
            }
        }
    };
    if (j > 0) {
        consider(i - 1, j - 1);
        consider(i, j - 1);
    }
    if (j < R) {
        consider(i - 1, j);
        consider(i, j);
    }
    // A vertex that no face uses gets an upright normal, which also avoids dividing by zero.
    KVector3 n = count ? sum * (1.0f / float(count)) : KVector3{0, 0, 1};
    n.Normalize();
    STerrainVertex& v = m_vecVertex[a];
    v.nx = n.x, v.ny = n.y, v.nz = n.z;
    return n;
    K_GUARD_END(u"KTerrainSection::ComputeVertexNormal")
}

// Returns the section dc columns and dr rows away, or null when there is none or its grid differs.
// Callers turn a vertex index of this section into one of the neighbour's by plain arithmetic,
// which holds only for equal grids.
KTerrainSection* KTerrainSection::Neighbour(int32_t dc, int32_t dr) const {
    if (!m_pTerrain) return nullptr;
    KTerrainSection* s = m_pTerrain->GetSection(m_nColumn + dc, m_nRow + dr);
    // Only a section of the same grid shares vertices with this one.
    if (!s || s->CellsPerRow() != CellsPerRow() || s->CellRows() != CellRows() ||
        s->m_vecVertex.Count() != m_vecVertex.Count())
        return nullptr;
    return s;
}

// Gives a vertex on the section's border one normal across all sections that hold a copy of it, so
// that lighting shows no seam. Up to two sections share an edge vertex and up to four a corner
// vertex. Each averages its own faces, the averages are averaged again, and the result is written
// into every copy, so this call also changes neighbours.
KVector3 KTerrainSection::ComputeRelativeVertexNormal(int32_t a) {
    K_GUARD_BEGIN
    const int32_t C = CellsPerRow(), R = CellRows();
    if (a < 0 || a >= m_vecVertex.Count() || C <= 0) return KVector3{0, 0, 1};
    const int32_t j = a / (C + 1), i = a % (C + 1);
    // The second entry is the direction of the neighbour across a border, or 0 away from one. The
    // zero then repeats the first entry, and the loops below skip the repeat.
    const int32_t dxs[2] = {0, i == 0 ? -1 : (i == C ? 1 : 0)};
    const int32_t dys[2] = {0, j == 0 ? -1 : (j == R ? 1 : 0)};
    struct Holder {
        KTerrainSection* section;
        int32_t vertex;
    } holders[4];
    int32_t m = 0;
    for (int32_t dy : dys) {
        for (int32_t dx : dxs) {
            if ((dx == 0 && dy == 0) && m > 0) continue;
            if (dx == 0 && dy == 0) {
                holders[m++] = Holder{this, a};
                continue;
            }
            KTerrainSection* s = Neighbour(dx, dy);
            // Moves a to the opposite border of the neighbour. With C = R = 4, vertex 14 is the
            // right end of row 2; for dx = 1 it becomes 14 - 4 = 10, the left end of row 2. Vertex
            // 22 on the top row becomes 22 - 20 = 2 for dy = 1.
            if (!s) continue;
            // The neighbour's index of the same place.
            const int32_t vertex = a - dx * C - dy * R * (C + 1);
            bool seen = false;
            // On an edge that is not a corner, a zero offset comes round twice and finds the same
            // neighbour; counting it twice would tilt the average towards it.
            for (int32_t h = 0; h < m; ++h) seen = seen || (holders[h].section == s);
            if (!seen) holders[m++] = Holder{s, vertex};
        }
        // Away from the top and bottom borders a second row pass would only repeat the first.
        if (dys[1] == 0) break;
    }
    if (m == 1) return ComputeVertexNormal(a);
    KVector3 sum;
    for (int32_t h = 0; h < m; ++h) sum += holders[h].section->ComputeVertexNormal(holders[h].vertex);
    KVector3 n = sum * (1.0f / float(m));
    n.Normalize();
    // Written after all the averages are taken, because ComputeVertexNormal stores each section's
    // own result into its vertex and this must replace it.
    for (int32_t h = 0; h < m; ++h) {
        STerrainVertex& v = holders[h].section->m_vecVertex[holders[h].vertex];
        v.nx = n.x, v.ny = n.y, v.nz = n.z;
    }
    return n;
    K_GUARD_END(u"KTerrainSection::ComputeRelativeVertexNormal")
}

// Expects current face normals, so it belongs after SetHeightField. The render info is rebuilt
// once at the end, when all vertices of this section have their new normals.
int KTerrainSection::BuildSectionVertexNormal() {
    K_GUARD_BEGIN
    for (int32_t a = 0; a < m_vecVertex.Count(); ++a) ComputeRelativeVertexNormal(a);
    ReBuildSectionRenderInfo();
    return 0;
    K_GUARD_END(u"KTerrainSection::BuildSectionVertexNormal")
}

// ---- queries -------------------------------------------------------------------------------------

int KTerrainSection::CheckIntersectBoundingBox(const KVector3& origin, const KVector3& direction) const {
    K_GUARD_BEGIN
    // A section not placed in a terrain is met by nothing.
    if (!m_pTerrain) return 0;
    // Sorted per axis, because the stored corners are not a low and a high one: z may run the
    // other way.
    const float x0 = MinFloat(m_vBox1.x, m_vBox2.x), x1 = MaxFloat(m_vBox1.x, m_vBox2.x);
    const float y0 = MinFloat(m_vBox1.y, m_vBox2.y), y1 = MaxFloat(m_vBox1.y, m_vBox2.y);
    const float z0 = MinFloat(m_vBox1.z, m_vBox2.z), z1 = MaxFloat(m_vBox1.z, m_vBox2.z);
    const KVector3 c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                           {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    // Each row names the four corners of one box side, in order around it; the loop cuts it along
    // the diagonal from its first to its third corner. Hits with a negative t lie behind the ray's
    // origin and do not count.
    static constexpr int kQuads[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
    for (const auto& q : kQuads) {
        float t = 0, u = 0, v = 0;
        if (IntersectRayTriangle(origin, direction, c[q[0]], c[q[1]], c[q[2]], t, u, v) && t >= 0.0f) return 1;
        if (IntersectRayTriangle(origin, direction, c[q[0]], c[q[2]], c[q[3]], t, u, v) && t >= 0.0f) return 1;
    }
    return 0;
    K_GUARD_END(u"KTerrainSection::CheckIntersectBoundingBox")
}

// Looks up the face's positions through corners and vertices without range checks, so the lists
// must be consistent, as InitSection and the checks in LoadSectionData make them. The facing test
// comes first to spare those lookups.
bool KTerrainSection::HitFace(const STerrainFace& face, const KVector3& origin, const KVector3& direction,
                              float& best, float& limit, KVector3& outNormal) const {
    const KVector3 n{face.nx, face.ny, face.nz};
    if (n.Dot(direction) > 0.0f) return false;
    const KVector3 p0 = SectionVertexPos(m_vecVertex[m_vecCorner[face.anCorner[0]].nVertex]);
    const KVector3 p1 = SectionVertexPos(m_vecVertex[m_vecCorner[face.anCorner[1]].nVertex]);
    const KVector3 p2 = SectionVertexPos(m_vecVertex[m_vecCorner[face.anCorner[2]].nVertex]);
    return HitFace(n, p0, p1, p2, origin, direction, best, limit, outNormal);
}

// Faces whose normal points along the ray are passed over, so terrain is hit only from its front
// side. A hit lowers best and limit together, and the next face is tested against the nearer
// limit; a caller can therefore run through faces in any order and keep the nearest. The outputs
// are untouched on a miss.
bool KTerrainSection::HitFace(const KVector3& n, const KVector3& p0, const KVector3& p1, const KVector3& p2,
                              const KVector3& origin, const KVector3& direction, float& best, float& limit,
                              KVector3& outNormal) {
    if (n.Dot(direction) > 0.0f) return false;
    float t = 0, u = 0, v = 0;
    if (!KMathStep::TrianglePlane(origin, direction, n, p0, p1, p2, t, u, v, limit)) return false;
    best = MinFloat(best, t);
    limit = best;
    outNormal = n;
    return true;
}

// Copies each cell's two faces, normals and positions included, into one flat list so that the
// height test need not follow three levels of indices. It is a copy: after any change to vertices,
// faces or cells it must be rebuilt or heights come out stale. On an index out of range the list
// is emptied, and CheckCollisionWithTriangleHeight sees the count mismatch and uses the index
// lists.
void KTerrainSection::RebuildHeightFaces() {
    NextHeightLayout();
    const int32_t cells = m_vecCell.Count();
    m_vecHeightFace.Resize(2 * cells);
    for (int32_t k = 0; k < cells; ++k)
        for (int32_t h = 0; h < 2; ++h) {
            const int32_t f = m_vecCell[k].anFace[h];
            if (f < 0 || f >= m_vecFace.Count()) {
                m_vecHeightFace.Resize(0);
                return;
            }
            const STerrainFace& face = m_vecFace[f];
            // Face h of cell k goes to 2k + h, so cell 9 occupies entries 18 and 19.
            STerrainHeightFace& out = m_vecHeightFace[2 * k + h];
            out.n = KVector3{face.nx, face.ny, face.nz};
            for (int n = 0; n < 3; ++n) {
                const int32_t c = face.anCorner[n];
                const int32_t v = c >= 0 && c < m_vecCorner.Count() ? m_vecCorner[c].nVertex : -1;
                if (v < 0 || v >= m_vecVertex.Count()) {
                    m_vecHeightFace.Resize(0);
                    return;
                }
                out.p[n] = SectionVertexPos(m_vecVertex[v]);
            }
        }
}

int KTerrainSection::CheckCollisionWithTriangle(const KVector3& origin, const KVector3& direction, float& outDistance,
                                                KVector3& outPoint, float limit, KVector3& outNormal) const {
    K_GUARD_BEGIN
    if (!m_pTerrain) return 0;
    // Tries every face of the section and keeps the nearest hit. The limit is a local copy that
    // shrinks with each hit; the caller's value is not changed. The distance counts in lengths of
    // direction, so it is in world units only for a unit vector.
    float best = 1e8f;
    bool hit = false;
    for (const STerrainFace& face : m_vecFace) {
        if (HitFace(face, origin, direction, best, limit, outNormal)) hit = true;
    }
    if (!hit) return 0;
    outDistance = best;
    outPoint = origin + direction * best;
    return 1;
    K_GUARD_END(u"KTerrainSection::CheckCollisionWithTriangle")
}

// Returns the index of the cell under the position, or -1 when the position is outside the grid or
// the section has no terrain. The height z plays no part.
int32_t KTerrainSection::CellAtPosition(const KVector3& position) const {
    if (!m_pTerrain || m_nStep <= 0) return -1;
    // CellsPerRow and CellRows; a step of a power of two (as terrains have)
    // divides a size that is not negative by a shift.
    const bool shift = (m_nStep & (m_nStep - 1)) == 0 && m_nWidth >= 0 && m_nHeight >= 0;
    const int32_t bits = std::countr_zero(uint32_t(m_nStep));
    const int32_t C = shift ? m_nWidth >> bits : CellsPerRow(), R = shift ? m_nHeight >> bits : CellRows();
    // floor(q) > -2 and floor(q) < C + 1 is q >= -1 and q < C + 1 (a NaN
    // fails both); inside that range the floor is the truncation, one less
    // below a negative fraction (without a library floor's rounding steps).
    const double qx = KMathStep::DivideByWhole(double(position.x) - double(m_nOriginX), m_nStep);
    const double qy = KMathStep::DivideByWhole(double(position.y) - double(m_nOriginY), m_nStep);
    if (!(qx >= -1.0 && qx < double(C) + 1.0 && qy >= -1.0 && qy < double(R) + 1.0)) return -1;
    // The cast truncates towards zero, so -0.25 becomes 0; the next two lines then lower it to -1,
    // which the range test refuses. Without them a point just outside the low border would count
    // as in the first cell.
    int32_t cx = int32_t(qx), cy = int32_t(qy);
    cx -= double(cx) > qx ? 1 : 0;
    cy -= double(cy) > qy ? 1 : 0;
    // The terrain's far edge belongs to its last cell.
    if (position.x == float(m_pTerrain->m_nTerrainWidth / 2)) --cx;
    // This is why the range test above lets through values up to C + 1. In a terrain 512 wide, a
    // section at 192 with step 4 and 16 cells per row sees x = 256 as column 16, which is lowered
    // to 15, its last.
    if (position.y == float(m_pTerrain->m_nTerrainHeight / 2)) --cy;
    // Column and row are bounded each on its own, so a point beside the
    // section never lands in a cell of another row.
    if (cx < 0 || cx >= C || cy < 0 || cy >= R) return -1;
    const int32_t cell = cy * C + cx;
    return cell < m_vecCell.Count() ? cell : -1;
}

namespace {

// HitFace for the height test's straight-down ray (0, 0, -1), with the
// products by the ray's components worked out: a product by -1 is an exact
// negation, and one by 0 is a zero that leaves the sum it joins unchanged but
// for the sign of a zero sum, which none of the comparisons tells apart, so
// for finite corners the answers are HitFace's to the bit
// (SectionTest.TheHeightTestGivesTheListsAnswersEverywhere compares them).
inline bool HitFaceDown(const STerrainHeightFace& face, const KVector3& o, float& best, float& limit,
                        KVector3& outNormal) {
    const KVector3& n = face.n;
    // Positive for a face that points downwards, which a fall from above does not hit.
    const float nd = -n.z;  // n . ray
    if (nd > 0.0f) return false;
    const KVector3& a = face.p[0];
    const KVector3 e1 = face.p[1] - a, e2 = face.p[2] - a;
    // ray x e2 = (e2.y, -e2.x, 0)
    const float px = e2.y, py = -e2.x;
    // Twice the triangle's area seen from above, signed by its winding. The triangle (0,0), (4,0),
    // (4,4) gives 16.
    float det = e1.x * px + e1.y * py;
    float sx = o.x - a.x, sy = o.y - a.y;
    // Flipping the sign of both the area and the offset leaves the comparisons below valid for
    // either winding.
    if (det < 0.0f) {
        det = -det;
        sx = -sx;
        sy = -sy;
    }
    // Faces that are upright or nearly so cover no area from above and are dropped here, before
    // the division.
    if (det < 0.0001f) return false;
    // u and v stay multiplied by det, so they are compared with det instead of 1 and need no
    // division. For the point (3, 1) over the triangle (0,0), (4,0), (4,4): u = 3 * 4 - 1 * 4 = 8,
    // v = 4, and the sum 12 is within 16, so the point lies over the face. Points on an edge count
    // as inside.
    const float u = sx * px + sy * py;
    if (u < 0.0f || u > det) return false;
    const float v = -(sx * e1.y - sy * e1.x);  // ray . (s x e1)
    if (v < 0.0f || u + v > det) return false;
    // The distance last (the same value; its division only for a face the
    // point lies over).
    const float t = -(n.Dot(o) - n.Dot(a)) / nd;
    // Worded as a negated range so that a NaN distance is refused too. A negative distance means
    // the point is below the face.
    if (!(t >= 0.0f && t <= limit)) return false;
    best = MinFloat(best, t);
    limit = best;
    outNormal = n;
    return true;
}

}  // namespace

// Expects two consecutive entries, the pair of one cell. A point on the shared diagonal lies over
// both faces; at equal distance the second still passes the limit, so its normal is the one
// returned.
int KTerrainSection::HeightOverCellFaces(const STerrainHeightFace* faces, const KVector3& position,
                                         float& outDistance, KVector3& outPoint, float limit, KVector3& outNormal) {
    float best = 1e8f;
    bool hit = false;
    for (int h = 0; h < 2; ++h)
        if (HitFaceDown(faces[h], position, best, limit, outNormal)) hit = true;
    if (!hit) return 0;
    outDistance = best;
    outPoint = position - KVector3{0.0f, 0.0f, best};
    return 1;
}

int KTerrainSection::CheckCollisionWithTriangleHeight(const KVector3& position, float& outDistance,
                                                      KVector3& outPoint, float limit, KVector3& outNormal) const {
    K_GUARD_BEGIN
    const int32_t cell = CellAtPosition(position);
    // A position over no cell is a miss, and the outputs are left as they were. The limit is the
    // longest drop that still counts as a hit.
    if (cell < 0) return 0;
    // The cell's two faces side by side (the same floats as the lists').
    if (m_vecHeightFace.Count() == 2 * m_vecCell.Count())
        return HeightOverCellFaces(&m_vecHeightFace[2 * cell], position, outDistance, outPoint, limit, outNormal);
    // Taken when the flat copy is absent; it tests the same two faces through the index lists.
    const KVector3 down{0.0f, 0.0f, -1.0f};
    float best = 1e8f;
    bool hit = false;
    for (int32_t f : m_vecCell[cell].anFace) {
        const STerrainFace& face = m_vecFace[f];
        if (HitFace(face, position, down, best, limit, outNormal)) hit = true;
    }
    if (!hit) return 0;
    outDistance = best;
    outPoint = position - KVector3{0.0f, 0.0f, best};
    return 1;
    K_GUARD_END(u"KTerrainSection::CheckCollisionWithTriangleHeight")
}

// Tells on which side of the line through origin the polygon lies: 1 for the side axis points to,
// 0 when points lie on both sides, -1 otherwise. Products are truncated, so anything between -1
// and 1 counts for neither side: 0.7, -0.4 and 3 give 1. A polygon with no point clearly on either
// side, or with no points, gives -1.
int KTerrainSection::WhichSize(const KVector2& axis, const KVector<KVector2>& polygon, const KVector2& origin) {
    K_GUARD_BEGIN
    int32_t positive = 0, negative = 0;
    for (const KVector2& p : polygon) {
        const KVector2 d = p - origin;
        const float dot = axis.x * d.x + axis.y * d.y;
        const double t = std::trunc(double(dot));
        if (t > 0.0) ++positive;
        if (t < 0.0) ++negative;
        if (positive && negative) return 0;
    }
    return positive ? 1 : -1;
    K_GUARD_END(u"KTerrainSection::WhichSize")
}

// Separating-axis test that returns 1 when the polygons overlap or touch and 0 when an edge of
// either one parts them. Both polygons must run counter-clockwise, because the axis of each edge
// is taken to point outwards.
int KTerrainSection::IsInterection2D(const KVector<KVector2>& a, const KVector<KVector2>& b) {
    K_GUARD_BEGIN
    // An edge separates only when every point of the other polygon lies
    // beyond it: a point on the edge's line (within one unit along the
    // axis) keeps the two touching, so polygons that share an edge overlap.
    auto onLine = [](const KVector2& axis, const KVector<KVector2>& polygon, const KVector2& origin) {
        for (const KVector2& p : polygon) {
            const KVector2 d = p - origin;
            if (std::trunc(double(axis.x * d.x + axis.y * d.y)) == 0.0) return true;
        }
        return false;
    };
    auto separated = [&onLine](const KVector<KVector2>& edges, const KVector<KVector2>& other) {
        const int32_t n = edges.Count();
        for (int32_t i = 0; i < n; ++i) {
            // Edge i runs from the previous point to point i, with the last point closing the
            // ring.
            const KVector2& from = edges[i == 0 ? n - 1 : i - 1];
            const KVector2& to = edges[i];
            const KVector2 e = to - from;
            // The edge turned a quarter to the right. For the edge (4,0) to (4,4) it is (4, 0): a
            // point at x = 6 gives 8 and is beyond, while x = 4.2 gives 0.8, truncates to 0 and
            // still touches. The axis is not normalized, so the tolerance narrows as edges get
            // longer.
            const KVector2 axis{e.y, -e.x};
            if (WhichSize(axis, other, to) == 1 && !onLine(axis, other, to)) return true;
        }
        return false;
    };
    if (separated(b, a)) return 0;
    if (separated(a, b)) return 0;
    return 1;
    K_GUARD_END(u"KTerrainSection::IsInterection2D")
}

// Appends the terrain-wide numbers of the faces that the polygon overlaps in plan and returns how
// many it added; out is not cleared, so results of several sections can be gathered in one list.
int KTerrainSection::GetGlobalFaceList(KVector<int32_t>& out, const KVector<KVector2>& polygon) const {
    K_GUARD_BEGIN
    if (!m_pTerrain || m_pTerrain->m_nGridSize <= 0) return 0;
    const int32_t C = CellsPerRow(), R = CellRows();
    const int32_t F = 2 * C, G = m_pTerrain->m_nTerrainWidth / m_pTerrain->m_nGridSize;
    if (F <= 0) return 0;
    int32_t added = 0;
    KVector<KVector2> triangle;
    for (int32_t h = 0; h < m_vecFace.Count(); ++h) {
        triangle.Resize(0);
        for (int32_t corner : m_vecFace[h].anCorner) {
            const STerrainVertex& v = m_vecVertex[m_vecCorner[corner].nVertex];
            triangle.PushBack(KVector2{v.x, v.y});
        }
        if (!IsInterection2D(triangle, polygon)) continue;
        // Counts faces row by row over the whole terrain, 2 * G to a row. With C = R = 4 and G =
        // 32, face 11 of the section at column 1, row 2 becomes 3 + 64 + 8 + 512 = 587. That is
        // the second face of cell 5 in terrain row 9: 9 * 64 + 5 * 2 + 1.
        out.PushBack((h % F) + (h / F) * 2 * G + m_nColumn * C * 2 + m_nRow * R * G * 2);
        ++added;
    }
    return added;
    K_GUARD_END(u"KTerrainSection::GetGlobalFaceList")
}

// Appends nine floats, three corners of x, y and z, for each overlapped face, and returns the
// number of triangles rather than of floats. The overlap is judged in x and y alone. The last
// parameter is not used.
int KTerrainSection::GetTriangleList(KVector<float>& out, const KVector<KVector2>& polygon, int32_t) const {
    K_GUARD_BEGIN
    if (!m_pTerrain) return 0;
    int32_t added = 0;
    KVector<KVector2> triangle;
    for (int32_t h = 0; h < m_vecFace.Count(); ++h) {
        // Cells whose slot has paint-material index 0 lend no triangles.
        const int32_t cell = h / 2;
        if (cell < m_vecCell.Count()) {
            const int32_t slot = m_vecCell[cell].nSlot;
            if (slot >= 0 && slot < m_vecwSlotPaint.Count() && m_vecwSlotPaint[slot] == 0) continue;
        }
        triangle.Resize(0);
        for (int32_t corner : m_vecFace[h].anCorner) {
            const STerrainVertex& v = m_vecVertex[m_vecCorner[corner].nVertex];
            triangle.PushBack(KVector2{v.x, v.y});
        }
        if (!IsInterection2D(triangle, polygon)) continue;
        for (int32_t corner : m_vecFace[h].anCorner) {
            const STerrainVertex& v = m_vecVertex[m_vecCorner[corner].nVertex];
            out.PushBack(v.x);
            out.PushBack(v.y);
            out.PushBack(v.z);
        }
        ++added;
    }
    return added;
    K_GUARD_END(u"KTerrainSection::GetTriangleList")
}

// ---- the record ----------------------------------------------------------------------------------

int KTerrainSection::SaveSectionData(CKArchive* archive) {
    K_GUARD_BEGIN
    CKArchive& a = *archive;
    // The fields go out in exactly the order LoadSectionData reads them; there are no tags, so a
    // change to one side must be made to both. The bounding sphere, slot materials and flat height
    // faces are not stored, since loading derives them again.
    a.KWStringSave(m_strName);
    a.SaveI32(m_nOriginX);
    a.SaveI32(m_nOriginY);
    a.SaveI32(m_nWidth);
    a.SaveI32(m_nHeight);
    for (float f : {m_vBox1.x, m_vBox1.y, m_vBox1.z, m_vBox2.x, m_vBox2.y, m_vBox2.z, m_afBoxExtra[0], m_afBoxExtra[1]})
        a.SaveF32(f);
    a.SaveI32(m_vecOutline.Count());
    for (const KVector2& p : m_vecOutline) {
        a.SaveF32(p.x);
        a.SaveF32(p.y);
    }
    a.SaveI32(m_nColumn);
    a.SaveI32(m_nRow);
    a.SaveI32(m_nStep);
    a.SaveI32(m_vecVertex.Count());
    for (const STerrainVertex& v : m_vecVertex) {
        for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz}) a.SaveF32(f);
        a.SaveU32(v.dwColor);
    }
    a.SaveI32(m_vecCorner.Count());
    for (const STerrainCorner& c : m_vecCorner) {
        a.SaveI32(c.nVertex);
        for (float f : {c.u, c.v, c.lu, c.lv}) a.SaveF32(f);
    }
    a.SaveI32(m_vecFace.Count());
    for (const STerrainFace& f : m_vecFace) {
        for (int32_t c : f.anCorner) a.SaveI32(c);
        for (float v : {f.nx, f.ny, f.nz}) a.SaveF32(v);
    }
    a.SaveI32(m_vecCell.Count());
    for (const STerrainCell& c : m_vecCell) {
        a.SaveI32(c.anFace[0]);
        a.SaveI32(c.anFace[1]);
        a.SaveI32(c.nSlot);
        a.SaveU8(c.byDiagonal);
        a.SaveU16(c.wReservedA);
        a.SaveU16(c.wReservedB);
        for (uint16_t e : c.awElement) a.SaveU16(e);
    }
    a.SaveI32(m_vecRenderList.Count());
    for (const STerrainRenderEntry& r : m_vecRenderList) {
        a.SaveI32(r.nCell);
        a.SaveI32(r.nSlot);
    }
    a.SaveI32(m_vecwSlotPaint.Count());
    for (uint16_t w : m_vecwSlotPaint) a.SaveU16(w);
    return 0;
    K_GUARD_END(u"KTerrainSection::SaveSectionData")
}

namespace {
// Reads the record's count field and checks it against the bytes left.
bool SectionLoadCount(CKArchive& a, int32_t& count, int64_t entryBytes) {
    // The product is taken in 64 bits before anything is resized: a count of 2147483647 at 28
    // bytes each would wrap in 32 bits and could look small enough. Callers pass the stored size
    // of one entry, not the size of the struct in memory.
    if (!a.LoadI32(count) || count < 0) return false;
    return int64_t(count) * entryBytes <= a.RemainingLoadBytes();
}
}  // namespace

// Reads straight into the members, with each list checked against those it refers to, then builds
// the derived data. Returns 0, or -1 after a refusal; the lists are then empty, while plain fields
// such as origin and extent keep whatever was read.
int KTerrainSection::LoadSectionData(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CKArchive& a = *archive;
    const char16_t* why = nullptr;
    auto fail = [&](const char16_t* reason) {
        why = reason;
        return false;
    };
    // Kept as a lambda so that each failed check can leave with its reason and the log entry and
    // clean-up stand in one place.
    auto read = [&]() -> bool {
        if (a.KWStringLoadChecked(m_strName) != 0) return fail(u"the light-map name");
        float box[8];
        if (!a.LoadI32(m_nOriginX) || !a.LoadI32(m_nOriginY) || !a.LoadI32(m_nWidth) || !a.LoadI32(m_nHeight))
            return fail(u"short before the box");
        for (float& f : box)
            if (!a.LoadF32(f)) return fail(u"short in the box");
        m_vBox1 = KVector3{box[0], box[1], box[2]};
        m_vBox2 = KVector3{box[3], box[4], box[5]};
        m_afBoxExtra[0] = box[6];
        m_afBoxExtra[1] = box[7];
        m_vSphereCentre = (m_vBox1 + m_vBox2) * 0.5f;
        m_fSphereRadius = (m_vBox1 - m_vSphereCentre).Length();

        int32_t count = 0;
        if (!SectionLoadCount(a, count, 8) || count > kSectionMaxOutline) return fail(u"the outline count");
        m_vecOutline.Resize(count);
        for (KVector2& p : m_vecOutline)
            if (!a.LoadF32(p.x) || !a.LoadF32(p.y)) return fail(u"short in the outline");
        if (!a.LoadI32(m_nColumn) || !a.LoadI32(m_nRow) || !a.LoadI32(m_nStep)) return fail(u"short at the place");
        if (m_nColumn < -1 || m_nColumn >= KTerrain::kSectionsPerSide || m_nRow < -1 ||
            m_nRow >= KTerrain::kSectionsPerSide)
            return fail(u"a place outside the 8 x 8 sections");
        // A positive step is established before the remainders and the divisions below use it.
        if (m_nStep <= 0 || m_nWidth < 0 || m_nHeight < 0 || m_nWidth % m_nStep != 0 || m_nHeight % m_nStep != 0)
            return fail(u"an extent that is not a grid of its step");
        const int64_t C = m_nWidth / m_nStep, R = m_nHeight / m_nStep;
        if (C * R > kSectionMaxCells) return fail(u"more cells than a section holds");
        const int64_t cells = C * R;
        // From here the grid fixes the counts. An extent of 64 x 64 with step 4 has 256 cells and
        // needs 289 vertices, 1536 corners, 512 faces and 256 render entries. An empty grid has no
        // vertices at all, not the single row or column that the formula would give.
        const int64_t vertices = cells ? (C + 1) * (R + 1) : 0;

        if (!SectionLoadCount(a, count, 28) || count != vertices) return fail(u"a vertex count that is not the grid's");
        m_vecVertex.Resize(count);
        for (STerrainVertex& v : m_vecVertex)
            if (!a.LoadF32(v.x) || !a.LoadF32(v.y) || !a.LoadF32(v.z) || !a.LoadF32(v.nx) || !a.LoadF32(v.ny) ||
                !a.LoadF32(v.nz) || !a.LoadU32(v.dwColor))
                return fail(u"short in the vertices");
        if (!SectionLoadCount(a, count, 20) || count != 6 * cells) return fail(u"a corner count that is not the grid's");
        m_vecCorner.Resize(count);
        for (STerrainCorner& c : m_vecCorner) {
            if (!a.LoadI32(c.nVertex) || !a.LoadF32(c.u) || !a.LoadF32(c.v) || !a.LoadF32(c.lu) || !a.LoadF32(c.lv))
                return fail(u"short in the corners");
            // Refused at load so that the queries can index vertices through corners without
            // checking again. The faces, cells and render entries below are held to the same rule.
            if (c.nVertex < 0 || c.nVertex >= m_vecVertex.Count()) return fail(u"a corner past the vertices");
        }
        if (!SectionLoadCount(a, count, 24) || count != 2 * cells) return fail(u"a face count that is not the grid's");
        m_vecFace.Resize(count);
        for (STerrainFace& f : m_vecFace) {
            for (int32_t& c : f.anCorner) {
                if (!a.LoadI32(c)) return fail(u"short in the faces");
                if (c < 0 || c >= m_vecCorner.Count()) return fail(u"a face past the corners");
            }
            if (!a.LoadF32(f.nx) || !a.LoadF32(f.ny) || !a.LoadF32(f.nz)) return fail(u"short in the faces");
        }
        if (!SectionLoadCount(a, count, STerrainCell::kRecordSize) || count != cells)
            return fail(u"a cell count that is not the grid's");
        m_vecCell.Resize(count);
        for (STerrainCell& c : m_vecCell) {
            if (!a.LoadI32(c.anFace[0]) || !a.LoadI32(c.anFace[1]) || !a.LoadI32(c.nSlot) || !a.LoadU8(c.byDiagonal) ||
                !a.LoadU16(c.wReservedA) || !a.LoadU16(c.wReservedB))
                return fail(u"short in the cells");
            for (uint16_t& e : c.awElement) {
                if (!a.LoadU16(e)) return fail(u"short in the cells");
                if (e == CTerrainMaterialRiri::kNoElement) return fail(u"an unknown element (0xFFFF) in a cell");
                if (e > kMaxElementIndex) return fail(u"an element index above 256 in a cell");
            }
            for (int32_t face : c.anFace)
                if (face < 0 || face >= m_vecFace.Count()) return fail(u"a cell past the faces");
        }
        if (!SectionLoadCount(a, count, 8) || count != cells) return fail(u"a render-list count that is not the grid's");
        m_vecRenderList.Resize(count);
        for (STerrainRenderEntry& r : m_vecRenderList) {
            if (!a.LoadI32(r.nCell) || !a.LoadI32(r.nSlot)) return fail(u"short in the render list");
            if (r.nCell < 0 || r.nCell >= m_vecCell.Count()) return fail(u"a render entry past the cells");
        }
        // A grid with cells needs at least one slot, because each cell must name a valid one.
        if (!SectionLoadCount(a, count, 2) || count > kSectionMaxSlots || (cells > 0 && count == 0))
            return fail(u"the material-slot count");
        m_vecwSlotPaint.Resize(count);
        for (uint16_t& w : m_vecwSlotPaint)
            if (!a.LoadU16(w)) return fail(u"short in the material slots");
        // Cells and render entries come before the slots in the record, so their slot numbers can
        // be checked only now that the slot count is known.
        for (const STerrainCell& c : m_vecCell)
            if (c.nSlot < 0 || c.nSlot >= count) return fail(u"a cell past the material slots");
        for (const STerrainRenderEntry& r : m_vecRenderList)
            if (r.nSlot < 0 || r.nSlot >= count) return fail(u"a render entry past the material slots");
        return true;
    };
    if (!read()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KTerrainSection::LoadSectionData %s refused: %s\n",
                                            a.GetName(), why ? why : u"");
        ClearLists();
        return -1;
    }
    // Run only after a complete read, when all indices are known to be in range.
    RebuildHeightFaces();
    // The slot materials: each the texture of its paint material (an index
    // beyond the code books draws paint material 0; the index is kept).
    CTerrainMaterialRiri* book = CTerrainMaterialRiri::Instance();
    m_vecpSlotMaterial.Resize(m_vecwSlotPaint.Count());
    for (int32_t i = 0; i < m_vecwSlotPaint.Count(); ++i) {
        KMaterialProperity* material = CreateMaterialProperity();
        const KBasicString name = book->GetTerrainMaterialName(m_vecwSlotPaint[i]);
        // Without a material name the slot keeps an unnamed material, so slot numbers and
        // materials still line up one to one.
        if (material && !name.IsEmpty()) material->SetFullPkgName(name);
        m_vecpSlotMaterial[i] = material;
    }
    CombineLightMap();
    return 0;
    K_GUARD_END(u"KTerrainSection::LoadSectionData")
}
