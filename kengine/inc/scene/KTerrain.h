#pragma once
// KTerrain: the ground of one level: 8 x 8 terrain sections (row-major, row
// x 8 + column) over a W x H square centred on the origin, the ray and
// height queries over them, and the grids that say where pawns may walk.
//
// Grids over the same square (index = row x columns + column, a coordinate
// becomes a cell by adding W/2 (H/2), truncating toward zero, then an
// arithmetic right shift):
//   walkable grid  4 x 4 units,  W/4 x H/4 cells
//   rough grid    16 x 16 units, W/16 x H/16 cells (a sample of the walkable grid)
//   safe grid      one byte per walkable cell, nonzero inside a safe area
//   tiles          g x g units (m_nGridSize), two faces each
// Cell byte: bits 0-3 the walk level (0 not walkable, 1 beside an obstacle,
// 2 inside), bits 4-7 attribute bits (0x10 blocked by guild-house
// furniture, 0x20 never blocked by furniture).
//
// A pawn's walk test takes its required level and its attribute mask: a
// cell passes when its level reaches the required one and it has no
// attribute bit or shares one with the mask. Cells off the map never pass.
//
// The terrain record of the map file lives in KTerrainRecord.cpp.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KObject.h"
#include "core/KVector.h"
#include "render/KRenderInterface.h"
#include "scene/KTerrainSection.h"

class CKArchive;
struct SPathFinderData;
class KViewport;
class CLightManager;

class KTerrain : public KObject {
    DECLARE_KRUNTIME_CLASS(KTerrain)
public:
    static constexpr int kSectionsPerSide = 8;
    static constexpr int kSectionCount = kSectionsPerSide * kSectionsPerSide;
    static constexpr int kNearestRingCount = 8;
    static constexpr float kNearestFoundZ = 32768.0f;

    KTerrain();
    ~KTerrain() noexcept(false) override;

    void class_PropertiesSetup() override;
    // Creates the path-finder data (once).
    void Init() override;
    // Releases every section, frees the path finder, then KObject::Destroy.
    void Destroy() override;

    // ---- sizes and creation ----
    // Sets W and H (powers of two) and the sizes that follow from them, and
    // places each section: owner, column and row. 0, or -1 for sizes that
    // are not powers of two or a grid size that does not divide them.
    int SetTerrainSize(int32_t width, int32_t height, int32_t gridSize);
    // Every section flat with one element (the sizes set first). 0 or -1.
    int InitSections(const KBasicString& elementName);
    // The sections (InitSections), then an empty walkable and safe grid
    // (nothing walkable, no safe area). The rough grid stays; saving
    // rebuilds it. 0 or -1.
    int InitTerrainSection(const KBasicString& elementName);
    // A flat ground of the size for a new map (the level's NewTerrain):
    // the size, then the sections and empty grids. 0, or -1 for a size the
    // terrain refuses.
    int CreateTerrainData(KObject* level, int32_t tileSize, int32_t width, int32_t height,
                          const KBasicString& elementName);
    // A ground from a square 24-bit BMP of (2^k + 1) pixels a side: sample
    // (row y, column x) = (blue byte of pixel (column y, row x) - base) x
    // scale, W = g x (w - 1). With apply set the heights go onto the present
    // terrain (same g, W and H); else the terrain is made anew (the level's
    // octree built for it). 0, or -1 with nothing changed for a file that is
    // not such a bitmap or sizes that do not fit.
    int CreateTerrainDataFromHeightMap(KObject* level, const KBasicString& bitmapPath, int32_t tileSize,
                                       float heightBase, float heightScale, const KBasicString& elementName,
                                       int32_t apply);

    // ---- cells ----
    int32_t WalkableColumns() const { return m_nTerrainWidth >> 2; }
    int32_t WalkableRows() const { return m_nTerrainHeight >> 2; }
    int32_t RoughColumns() const { return m_nTerrainWidth >> m_nRoughGridShift; }
    int32_t RoughRows() const { return m_nTerrainHeight >> m_nRoughGridShift; }
    // Cell indices of a position (no range check).
    int32_t GetWalkableGridIndex(const KVector3& position) const;
    int32_t GetRoughGridIndex(const KVector3& position) const;
    int32_t GetGridIndex(const KVector3& position) const;
    static int32_t GetGridIndexByFace(int32_t face) { return face / 2; }
    // Cell centres with the given z.
    KVector3 GetWalkableGridPos(int32_t index, float z) const;
    KVector3 GetRoughGridPos(int32_t index, float z) const;

    // ---- walk tests ----
    int CheckWalkableGrid(int32_t index, uint8_t level, uint32_t mask) const;
    // Logs an index outside the rough grid.
    int CheckRoughWalkableGrid(int32_t index, uint8_t level, uint32_t mask) const;
    // 1 when the cell under the position has a walk level. Off the grid: 0, logged.
    int CheckWalkable(const KVector3& position) const;
    // The cell byte under the position. Off the grid: 0, logged.
    uint8_t GetWalkableGridAttr(const KVector3& position) const;
    // The safe-grid byte under the position; 0 without a safe grid or off it.
    int32_t CheckSafeGrid(const KVector3& position) const;
    // Moves the position to the nearest passing cell within 8 rings (its
    // centre, z = 32768): 1; its own cell passing: 1, untouched; none: 0.
    // The cell of index 0 is never taken by the ring search.
    int GetNearestWalkablePos(KVector3& position, uint8_t level, uint32_t mask) const;
    // 1 when the segment touches a forbidden cell: one that fails the walk
    // test, lies off the map, or lies in a safe area while the start does not.
    int CheckLineTouchForbidGrid(const KVector3& start, const KVector3& end, uint8_t level, uint32_t mask) const;
    // The same on the rough grid (no safe-area rule).
    int CheckLineTouchForbidRoughGrid(const KVector3& start, const KVector3& end, uint8_t level,
                                      uint32_t mask) const;
    // Walking from the end back to the start, the first passable point (z =
    // 0); none: the start with z = 0. Mode is 0 in every use.
    KVector3 GetFarestWalkablePosOnLine(const KVector3& start, const KVector3& end, uint8_t level, uint32_t mask,
                                        int32_t mode) const;

    // ---- furniture and the rough grid ----
    // A cell without bit 0x20 becomes 0x10 (blocked), unless keep is set.
    void SetWalkableAttr2(int32_t index, uint8_t keep);
    // Every cell that reads 0x10 becomes 2.
    void ClearGuildTerriorWalkableGrid();
    // Rough cell (r, k) = walkable cell (4r + 2, 4k + 2).
    void GenerateRoughTerrainWalkableGrid();

    // ---- paths (the path finder) ----
    // A path from start to target on the walkable grid: 1 with the list
    // (start index, every step's centre but the last, target index), 0 with
    // the list untouched. Ends off the map are refused.
    int GetPathNode(const KVector3& start, const KVector3& target, KVector<int32_t>& outPath, uint8_t level,
                    uint32_t mask);
    // The same on the rough grid, for ends at least 20 rough cells apart.
    int GetRoughPathNode(const KVector3& start, const KVector3& target, KVector<int32_t>& outPath, uint8_t level,
                         uint32_t mask);
    SPathFinderData* GetPathFinder() const { return m_pPathFinder.get(); }

    // ---- sections ----
    KTerrainSection* GetSection(int32_t column, int32_t row);
    // The nearest hit of origin + t x direction (0 <= t <= maxDistance).
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, KVector3& outNormal);
    // The hit of the downward vertical through a position.
    int CheckIntersectHeight(const KVector3& position, float& outDistance, KVector3& outPoint, float maxDistance,
                             KVector3& outNormal);
    // The same answer, to the bit, for a walker that keeps a hint of the
    // cell it last stood over: a position over that cell is tested on the
    // hint's faces; another fills the hint anew (or empties it).
    int CheckIntersectHeight(const KVector3& position, float& outDistance, KVector3& outPoint, float maxDistance,
                             KVector3& outNormal, STerrainHeightHint& hint);
    // Triangles of every section under the 2-D box (x, y, z per corner
    // appended to the list): their count.
    int GetInterSectionTriangleBy2DBoundingBox(KVector<float>& outTriangles, const KVector<KVector2>& box,
                                               int32_t extra);
    // The section's cell record of a tile, or null off the tiles.
    STerrainCell* GetGridByGlobalIndex(int32_t tileIndex);
    void BuildTerrainSectionVertexNormal();
    void ReBuildTerrainSectionRenderInfo();
    // Every section's lights flag: each picks its lights again at its next draw.
    void SetAllSectionsDirty(uint8_t dirty);
    // The shadow-map colour under a position: the section's answer, 0 while
    // the blend is off or off the sections.
    int GetShadowMapColor(const KVector3& position, uint32_t& outColor);
    // m_bWireFrame := (argument = 0), copied into every section's flag.
    void SetWireFrame(int32_t wireFrame);
    // m_bShowBounding into every section's show-bounding switch.
    void ShowBoundingMap();
    // Drops every section's colour-map material (made again at its next lookup).
    void SetColorMap();
    // Points every section's light-map layer at the shadow-colour package
    // (m_bSwapShadowColor) or back at its own name.
    void SwapColorMap();
    // Draws the visible sections: those in the frustum, and with the fog on
    // only those nearer than 2200 units. Pass is handed on unchanged.
    void Render(KViewport* viewport, CLightManager* lights, int32_t pass);

    // ---- grid files ----
    // "..\ServerData\Walkable\" + name + "-map.dat": sizes, cell count,
    // version, the cells and their clearance words. 0, -1 when not written
    // (refused name, wrong grid count, unopenable file, short write).
    int SaveWalkableServerData(const KBasicString& mapName, uint32_t mapVersion);
    // "..\RiriData\Common1\SafeGrid\" + name + "-SafeGrid.dat". 0 or -1.
    int SaveWalkableServerData(const KBasicString& mapName);
    // Fills the safe grid from its file; all zeros when it is missing or short.
    int LoadSafeGridServerData(const KBasicString& mapName);
    // The clearance word of a walkable cell (0 for a cell that is not).
    uint16_t ComputeClearanceWord(int32_t index) const;
    // Splits a path at its last "\": the folder before it and the base name
    // after it without its last extension; a path without "\" gives two
    // empty texts.
    static void SplitFilePath(const KBasicString& path, KBasicString& outFolder, KBasicString& outBaseName);

    // The terrain record of a map file (KTerrainRecord.cpp). Load: the
    // sizes W and H the level read before the record (the record's own must
    // match them), then tile size, light-map and shadow-colour settings,
    // marked tiles, the sizes, the 64 section records and the walkable and
    // rough grids as (0, cell) byte pairs; the safe grid becomes zeros. 0,
    // or -1 with an ERROR line for a short or inconsistent record (the
    // terrain is then not to be used). Save: re-levels the walkable grid
    // (level 1 beside a level-0 cell, else 2; attribute bits kept),
    // resamples the rough grid, writes the record. 0.
    int LoadTerrainData(CKArchive* archive, int32_t width, int32_t height);
    int SaveTerrainData(CKArchive* archive);

    int32_t m_nGridSize = 16;
    uint8_t m_bUseLightMap = 0;
    uint8_t m_bEnableShadowColorBlend = 0;
    uint8_t m_bSwapShadowColor = 0;
    uint8_t m_bShowBounding = 0;
    KBasicString m_strShadowColorPkg{u"EVL"};
    uint8_t m_bySectionRenderArg0 = 0;  // the level's lighting switch for the sections
    uint8_t m_bySectionRenderArg1 = 1;  // set to 1 when the lighting goes on
    int32_t m_bWireFrameState = 0;
    int32_t m_bWireFrame = 0;
    KVector<uint8_t> m_vecWalkableGrid;       // W/4 x H/4
    KVector<uint8_t> m_vecSafeGrid;           // the same size
    KVector<uint8_t> m_vecRoughWalkableGrid;  // W/16 x H/16
    KVector<uint32_t> m_vecMarkedGrid;        // tiles the editor display marks
    KTerrainSection m_Sections[kSectionCount];
    KBasicString m_strTerrainName;
    int32_t m_nSectionWidth = 0;
    int32_t m_nSectionHeight = 0;
    int32_t m_nMaxGridIndex = 0;
    int32_t m_nTerrainWidth = 0;
    int32_t m_nTerrainHeight = 0;
    int32_t m_nSectionGridCountX = 0;
    int32_t m_nSectionGridCountY = 0;
    std::unique_ptr<SPathFinderData> m_pPathFinder;  // made by Init
    int32_t m_nRoughGridSize = 16;
    int32_t m_nRoughGridShift = 4;

    // ---- editor aids (KTerrainEditor.cpp): only the world editor (the
    // editor switch g_bEditorMode) builds or draws them ----
    static constexpr int32_t kOverlayBlockCells = 16384;
    enum EOverlayGrid : int32_t { OVERLAY_WALKABLE = 0, OVERLAY_SAFEGRID = 1 };
    // One shown range: its triangles, its marker material and its tiles.
    struct SSelectInfo {
        KVector<SOverlayVertex> vecVertex;
        KMaterialProperity* pMarker = nullptr;  // owned
        KVector<int32_t> vecTile;
    };
    // A range box as the editor stores it: corners and three extents.
    struct SEditorBox {
        KVector3 vMin, vMax;
        float afExtent[3] = {0.0f, 0.0f, 0.0f};
    };
    // Marks the overlay block of a cell dirty (once) in the chosen grid's list.
    void UpdateWalkableSectionVB(int32_t index, int32_t grid);
    // The section-border line strip.
    void BuildEditorLine();
    // The marker of the record made when `count` records exist: "SIGN.A0"
    // and the count up to 9, "SIGN.A" and the count from 10.
    static KBasicString SelectMarkerName(int32_t count);
    // Creates one record when n is not below the count, then appends the
    // selected tiles to record n. 0, or -1 for a negative n.
    int GetSelectGridForSelectGrid(int32_t n);
    void ClearSelectInfo(int32_t n);
    void ClearSelectGrid(int32_t flag);
    // 1 already listed, 0 added (or out of range).
    int AddFenceGrid(int32_t tile);
    // Extents |max x - min x|, |max z - min z|, |min y - max y|, in that order.
    static void SetBoxExtent(SEditorBox& box);
    // The editor pass of Render (only with the editor switch on).
    void DrawEditorPass(KViewport* viewport);
    void DrawWalkableSector(KViewport* viewport);
    void DrawSafeGrid(KViewport* viewport);
    // The four ground corners of a walkable cell (0.2 above the ground),
    // in the order (x0, y0), (x0 + 4, y0), (x0 + 4, y0 + 4), (x0, y0 + 4):
    // the diagonal flag of the tile's cell record (0 off the map or the
    // tiles; the corners are left untouched off the map).
    int GetWalkUnableFaceInfo(int32_t index, KVector3 corners[4]);
    void DestroyEditorData();
    // The editor's part of loading (loaded set) or creating a terrain: the
    // border line, and after a load every walkable block marked dirty.
    // Nothing without the editor switch.
    void EditorTerrainReady(bool loaded);
    // The editor's part of loading a safe grid: the blocks holding safe
    // cells marked dirty. Nothing without the editor switch.
    void EditorSafeGridReady();

    // ---- face and vertex lookups ----
    // One section copy of a global vertex (W/g + 1 columns, H/g + 1 rows).
    struct SLocalVertex {
        int32_t nColumn = 0, nRow = 0, nIndex = 0;
    };
    // Corner numbers (four per tile, tile t owns 4t .. 4t + 3) of global
    // face f, by the diagonal flag of the tile's cell record. 1, or 0 (out
    // untouched) for a face off the tiles.
    int GetGVertexDataSetFromGFace(int32_t face, int32_t outNumbers[3]);
    // The three corner positions of global face f from its section's face
    // and vertex lists. 1, or 0 for a face off the tiles or a section
    // without it.
    int GetVertexFromGFace(int32_t face, KVector3 outPositions[3]);
    // Every section copy of global vertex v (its own section first, then
    // the neighbours sharing it on a border). The count; 0 off the grid.
    int GetLocalVertexIndex(int32_t vertex, KVector<SLocalVertex>& out);
    // Appends the two triangles of a tile (six vertices, u and v 0 or 1 by
    // corner). 1, or 0 for a tile off the terrain.
    int AppendTileTriangles(int32_t tile, KVector<SOverlayVertex>& out);

    // ---- selection and range clipping ----
    // Triangles of the selected tiles into m_vecSelectGridVertex; every
    // vertex widens the 2-D bounds the caller preset. 1 when a selection
    // gave vertices, 0 (bounds untouched) without one.
    int GetSelectGridRange(float& minX, float& minY, float& maxX, float& maxY);
    // Global faces of every section whose outline meets the quadrilateral.
    int GetInterSectionFaceBy2DBoundingBox(KVector<int32_t>& outFaces, const KVector<KVector2>& quad);
    // The terrain under a range box turned by its rotation about its centre:
    // the faces' tiles go to m_vecFenceGrid, the tiles wholly inside to
    // m_vecSelectGrid (once each), and the clipped triangles into outVertex
    // as a triangle list (three vertices each) of (x, y, z + 1.01, u, v),
    // u and v the place in the box's own frame over its x and y extents.
    // The box's extents are set (SetBoxExtent). The vertex count, or -1 when
    // no face lies under the box (or the box has no area).
    int GetTriangleListByIntersectBoundingBox_WorldVer(SEditorBox& box, const KRotation& rotation,
                                                       KVector<SOverlayVertex>& outVertex);
    // Clips the faces against the four sides of the quadrilateral; the
    // result is m_vecClipTriangle.
    void ClippingFaceAndVertexByRectangle(const KVector<int32_t>& faces, const KVector2 corners[4]);
    // Adds a face's triangle with its three corners (positions and numbers).
    void AddTriangleAndVertex(int32_t face);
    // Signed distances of every work vertex to the vertical plane through
    // from and to, positive on the side of inside.
    void TriangleAndVertexClipConfiguration(const KVector2& from, const KVector2& to, const KVector2& inside);
    // One triangle against the distances: kept, dropped, or its inside part
    // (one or two triangles, cut corners numbered kClipCutNumber) appended
    // to m_vecClipNextTriangle.
    void ClipTriangleAndVertex(int32_t a, int32_t b, int32_t c);

    // ---- editor drawing ----
    void DrawTempInfo(KViewport* viewport);
    void DrawTerrainEditorInfo(KViewport* viewport);

    uint8_t m_bShowSelectGrid = 0;
    uint8_t m_bShowEditorLine = 0;
    int32_t m_bShowWalkable = 0, m_bShowWalkUnableFace = 0, m_bShowSafeGrid = 0;
    int32_t m_bWalkableOverlayDirty = 1, m_bSafeGridOverlayDirty = 0;
    KVector<int32_t> m_vecWalkableDirtyBlock, m_vecSafeGridDirtyBlock;
    KVector<SOverlayVertex> m_vecWalkableVertex, m_vecSafeGridVertex;
    KVector<KVector3> m_vecEditorLine;
    KVector<int32_t> m_vecFenceGrid, m_vecSelectGrid, m_vecSelectVertex, m_vecWalkUnableFace;
    int32_t m_nCursorGrid = -1;
    KVector<SSelectInfo*> m_vecSelectInfo;  // owned
    KVector<SOverlayVertex> m_vecSelectGridVertex, m_vecCursorGridVertex, m_vecMarkedGridVertex;
    KVector<int32_t> m_vecMarkVertex;  // -1 entries skipped
    // Clipping work lists: the faces, the work vertices (position, number,
    // distance to the current side), the triangles before and after a side
    // (vertex-index triples) and the clipped triangles.
    static constexpr int32_t kClipCutNumber = -99;
    KVector<int32_t> m_vecClipFace;
    KVector<KVector3> m_vecClipVertex;
    KVector<int32_t> m_vecClipVertexNumber;
    KVector<float> m_vecClipDistance;
    KVector<int32_t> m_vecClipNextTriangle;
    KVector<int32_t> m_vecClipTriangle;

private:
    // The walkable index of (column, row), -1 off the map.
    int32_t WalkIndexAt(int32_t column, int32_t row) const;
    int32_t RoughIndexAt(int32_t column, int32_t row) const;
    int32_t WalkColumnOf(float x) const;
    int32_t WalkRowOf(float y) const;
    // The cell under a position, -1 off the map.
    int32_t WalkCellOf(float x, float y) const;
    int32_t RoughCellOf(float x, float y) const;
    // A forbidden cell for the line test (index -1: off the map).
    bool ForbiddenCell(int32_t index, uint8_t level, uint32_t mask, uint8_t startSafe) const;
    int32_t SafeByte(int32_t index) const;
    // Empties a grid to n zero bytes.
    static void ZeroGrid(KVector<uint8_t>& grid, int32_t n);
};

// Change callbacks of the terrain's reflected members.
void SetColorMapCallBack(KObject* terrain);
void SwapColorMapCallBack(KObject* terrain);
void ShowBoundingMapCallBack(KObject* terrain);
