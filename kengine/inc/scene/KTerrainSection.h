#pragma once
// KTerrainSection: one of the 8 x 8 sections a level's terrain is cut into:
// a regular height-field grid with its own vertices, texture corners,
// triangles, cells and materials, its ray and height tests, its stored
// record, and its draw (one static vertex stream and one indexed run per
// material).
//
// Grid numbering: with C = width / step cells per row and R = height / step
// rows, vertex (i, j) has index j x (C + 1) + i; cell (i, j) has index
// j x C + i, owns corner records 6k .. 6k + 5 (its corners 0, 1, 2, 2, 3, 0)
// and faces 2k and 2k + 1.
//
// Main thread only.
#include <cstdint>

#include "actors/KMesh.h"
#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"
#include "scene/TerrainHeightHint.h"

class CKArchive;
class KCombiner;
class KLight;
class KMaterialProperity;
class KTerrain;
class KViewport;

// One draw batch: the cells of one material slot, one contiguous index
// range of the section's stream after the render list is sorted by slot.
struct STerrainBatch {
    int32_t m_nSlot = 0;
    int32_t m_nBaseVertex = 0;  // always 0
    uint32_t m_dwMinIndex = 0;
    uint32_t m_dwVertexCount = 0;
    uint32_t m_dwStartIndex = 0;
    uint32_t m_dwPrimitiveCount = 0;
};

// The stored entries, field by field as the section record holds them.
struct STerrainVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 1;
    uint32_t dwColor = 0xFF7F7F7Fu;  // A8R8G8B8
};
static_assert(sizeof(STerrainVertex) == 28, "a section vertex is 28 bytes");

struct STerrainCorner {
    int32_t nVertex = 0;
    float u = 0, v = 0;    // tile texture
    float lu = 0, lv = 0;  // light-map texture
};
static_assert(sizeof(STerrainCorner) == 20, "a corner record is 20 bytes");

struct STerrainFace {
    int32_t anCorner[3] = {0, 0, 0};
    float nx = 0, ny = 0, nz = 1;
};
static_assert(sizeof(STerrainFace) == 24, "a face is 24 bytes");

// 25 bytes in the record (written field by field); padded in memory.
struct STerrainCell {
    static constexpr int kRecordSize = 25;
    int32_t anFace[2] = {0, 0};
    int32_t nSlot = 0;
    uint8_t byDiagonal = 0;
    uint16_t wReservedA = 0;
    uint16_t wReservedB = 0;
    uint16_t awElement[4] = {0, 0, 0, 0};
};


struct STerrainRenderEntry {
    int32_t nCell = 0;
    int32_t nSlot = 0;
};

class KTerrainSection {
public:
    static constexpr int kMaxElementIndex = 256;

    KTerrainSection() = default;
    // Frees the lists; Destroy has released the materials by then (or does it now).
    virtual ~KTerrainSection();
    KTerrainSection(const KTerrainSection&) = delete;
    KTerrainSection& operator=(const KTerrainSection&) = delete;

    // Releases the slot materials and the render resources; the lists stay.
    virtual void Destroy();

    // A flat section painted with one element. 0, or -1 when the code book
    // does not know the element (nothing is built then).
    int InitSection(KTerrain* terrain, int32_t x0, int32_t y0, int32_t width, int32_t height, int32_t step,
                    const KBasicString& elementName);
    // One height per vertex in vertex order: 1, or 0 (nothing changed) for a
    // list of the wrong length.
    int SetHeightField(const KVector<float>& heights);
    KVector3 ComputeVertexNormal(int32_t vertex);
    // The vertex normal across section borders, written to every holder.
    KVector3 ComputeRelativeVertexNormal(int32_t vertex);
    int BuildSectionVertexNormal();
    // Makes m_vecHeightFace again from the lists (empty when a cell's face,
    // a face's corner or a corner's vertex lies past its list).
    void RebuildHeightFaces();

    int CheckIntersectBoundingBox(const KVector3& origin, const KVector3& direction) const;
    int CheckCollisionWithTriangle(const KVector3& origin, const KVector3& direction, float& outDistance,
                                   KVector3& outPoint, float limit, KVector3& outNormal) const;
    int CheckCollisionWithTriangleHeight(const KVector3& position, float& outDistance, KVector3& outPoint, float limit,
                                         KVector3& outNormal) const;
    // The height test over one cell's two faces (the one above reads the
    // cell's pair of m_vecHeightFace through it).
    static int HeightOverCellFaces(const STerrainHeightFace* faces, const KVector3& position, float& outDistance,
                                   KVector3& outPoint, float limit, KVector3& outNormal);
    // Moves on at every change of a section's cells or of its copy of the
    // faces, and of the terrain's sizes: a height hint taken under another
    // stamp no longer holds. Writers of the lists call RebuildHeightFaces,
    // which moves it.
    static uint64_t HeightLayoutStamp() { return s_nHeightLayoutStamp; }
    static void NextHeightLayout() { ++s_nHeightLayoutStamp; }
    static int IsInterection2D(const KVector<KVector2>& a, const KVector<KVector2>& b);
    static int WhichSize(const KVector2& axis, const KVector<KVector2>& polygon, const KVector2& origin);
    int GetGlobalFaceList(KVector<int32_t>& out, const KVector<KVector2>& polygon) const;
    int GetTriangleList(KVector<float>& out, const KVector<KVector2>& polygon, int32_t unused) const;

    // The record: 0 after writing it.
    int SaveSectionData(CKArchive* archive);
    // Reads a record into a section constructed just before: 0, or -1 with an
    // ERROR log line when the record is short or its counts or indices do not
    // fit (the section is left empty then).
    int LoadSectionData(CKArchive* archive);

    // A section holds at most this many corner records: its indices are
    // 16 bits.
    static constexpr int32_t kMaxStreamCorners = 65536;
    // At most this many lights are bound for a section.
    static constexpr int32_t kMaxSectionLights = 8;

    // Marks the streams and batches dirty and rebuilds them.
    void ReBuildSectionRenderInfo();
    // Rebuilds what is dirty: batches (the render list sorted by slot), the
    // u16 index stream, the 44-byte vertex stream. A section with more
    // corner records than 16-bit indices reach builds no streams (logged
    // once).
    void DigestRenderInfo();
    // The light-map materials: one combiner per slot of tile texture and the
    // section's light-map texture (nothing while the terrain's light-map
    // switch is off).
    void CombineLightMap();
    // Gives the light-map layer of every light-map material the texture
    // `name` and loads it at once (the terrain's colour-map swap).
    void SetLightMapLayerName(const KBasicString& name);
    // Drops the shadow-colour material; the next shadow-colour query makes
    // it again from the terrain's colour-map package.
    void DropShadowColorMaterial();
    // Draws the section for a pass with the level's lights. Pass 3 is the
    // depth pass (through the renderer's depth pass). 0.
    int RenderSection(KViewport* viewport, const KVector<KLight*>* lights, int32_t pass);
    // The twelve box edges and three circles of the bounding sphere.
    void DrawBoundingBox(KViewport* viewport);
    // Drops the device buffers and frees the stream data.
    void ReleaseStream();
    // The shadow-map colour under a position (sampled from the terrain's
    // shadow-colour texture at the light-map coordinates): 1 with the
    // colour (A8R8G8B8), or 0.
    int GetShadowMapColor(const KVector3& position, uint32_t& outColor);
    // Whether the slot's material is the hole material "TERRAIN.000".
    bool IsHoleSlot(int32_t slot) const;

    int32_t CellsPerRow() const { return m_nStep > 0 ? m_nWidth / m_nStep : 0; }
    // The section's cell under a world position (the terrain's far edge
    // belongs to its last cell), or -1 outside the section.
    int32_t CellAtPosition(const KVector3& position) const;
    int32_t CellRows() const { return m_nStep > 0 ? m_nHeight / m_nStep : 0; }

    KTerrain* m_pTerrain = nullptr;  // owner; null until placed
    int32_t m_nOriginX = 0;
    int32_t m_nOriginY = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_bWireFrame = 0;
    uint8_t m_bLightsDirty = 1;   // pick the section lights again at the next draw
    int32_t m_bShowBounding = 0;  // draw the bounding box
    KBasicString m_strName{u"NONE.NONE"};  // light-map texture
    int32_t m_nColumn = -1;
    int32_t m_nRow = -1;
    int32_t m_nStep = 32;
    KVector<STerrainVertex> m_vecVertex;
    KVector<STerrainCorner> m_vecCorner;
    KVector<STerrainFace> m_vecFace;
    KVector<STerrainCell> m_vecCell;
    // The height test's copy of each cell's two faces (cell k: entries 2k
    // and 2k + 1, in the order of its face indices), side by side so that
    // a test reads one place instead of the cell, face, corner and vertex
    // lists in turn. InitSection, SetHeightField and LoadSectionData make it
    // again; code that writes the vertices' positions, the corners' vertex
    // indices, the faces or the cells' face indices directly calls
    // RebuildHeightFaces afterwards. When its count is not twice the cells'
    // the test reads the lists themselves.
    KVector<STerrainHeightFace> m_vecHeightFace;
    KVector<STerrainRenderEntry> m_vecRenderList;
    KVector<uint16_t> m_vecwSlotPaint;
    KVector<KMaterialProperity*> m_vecpSlotMaterial;  // registry objects, released by Destroy
    SStreamBuffer m_StreamBuffer;                     // the section's static stream (kind 5); owns both blocks
    KVector<STerrainBatch> m_vecBatch;
    KVector<KCombiner*> m_vecpLightMapMaterial;  // one per slot; registry objects, released by Destroy
    KVector<KLight*> m_vecpSectionLight;         // at most 8; the level owns the lights
    uint8_t m_byAlphaLevel = 255;
    uint8_t m_bIndexDirty = 0;
    uint8_t m_bVertexDirty = 0;
    uint8_t m_bBatchDirty = 0;
    uint8_t m_bTooManyCornersLogged = 0;
    KMaterialProperity* m_pShadowColorMaterial = nullptr;  // made by the first shadow-colour query
    KMaterialProperity* m_pWireMaterial = nullptr;         // the common wire material "SYS.021", made on first use
    KVector3 m_vBox1;  // lowest x and y, highest z
    KVector3 m_vBox2;  // highest x and y, lowest z
    float m_afBoxExtra[2] = {0.0f, 0.0f};
    KVector3 m_vSphereCentre;
    float m_fSphereRadius = 0.0f;
    KVector<KVector2> m_vecOutline;

private:
    // One face against a ray for the two collision queries: on a hit nearer
    // than best, best and limit become its distance and the normal is kept.
    bool HitFace(const STerrainFace& face, const KVector3& origin, const KVector3& direction, float& best,
                 float& limit, KVector3& outNormal) const;
    static bool HitFace(const KVector3& n, const KVector3& p0, const KVector3& p1, const KVector3& p2,
                        const KVector3& origin, const KVector3& direction, float& best, float& limit,
                        KVector3& outNormal);
    void RebuildFaces();
    void ClearLists();
    // The section that holds the grid place (column, row) of the owner, or null.
    KTerrainSection* Neighbour(int32_t dc, int32_t dr) const;

    static inline uint64_t s_nHeightLayoutStamp = 1;
};
