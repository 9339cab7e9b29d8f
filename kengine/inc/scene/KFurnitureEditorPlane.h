#pragma once
// The grid shown under a piece of furniture while it is placed in the guild
// house: square cells of 4 world units, drawn as a tinted plane, and the
// same cells once more as the renderer's walkable overlay (whose look tells
// whether the furniture may stand there). The plane keeps a small triangle
// mesh (grid vertices, corners, faces, cells) and builds from it a static
// stream for the renderer. It belongs to no level and is never saved.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "actors/KMesh.h"
#include "core/KMath.h"
#include "core/KVector.h"
#include "render/KRenderInterface.h"

class KFurnitureEditorPlane : public KActor {
    DECLARE_KRUNTIME_CLASS(KFurnitureEditorPlane)
public:
    static constexpr int32_t kCellSize = 4;
    static constexpr uint32_t kStreamFormat = 5;
    static constexpr uint32_t kVertexStride = 44;
    // Corner indices are 16-bit: six corners a cell.
    static constexpr int32_t kMaxCells = 10922;
    static constexpr uint8_t kCellWalkable = 2;

    struct SGridVertex {
        KVector3 m_vPosition;
        KVector3 m_vNormal{0.0f, 0.0f, 1.0f};
        uint32_t m_Color = 0xFF7F7F7Fu;  // bytes 0x7F, 0x7F, 0x7F, 0xFF
    };
    struct SCorner {
        int32_t m_nVertex = 0;
        float m_afExtra[4] = {};
    };
    struct SFace {
        int32_t m_anCorner[3] = {};
        KVector3 m_vNormal;
    };
    struct SCell {
        int32_t m_anFace[2] = {};
        int32_t m_anReserved[5] = {};
    };
    struct SCellRef {
        int32_t m_nCell = 0;
        int32_t m_nReserved = 0;
    };

    KFurnitureEditorPlane() = default;
    // Frees the stream data.
    ~KFurnitureEditorPlane() noexcept(false) override;

    void class_PropertiesSetup() override;
    // The device buffers and the stream data, then KObject::Destroy.
    void Destroy() override;
    void Init() override {}
    // The plane with "SYS.008", then the walkable overlay. 0.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;

    // Builds the mesh for a width and height in world units around m_Pos
    // (cells of 4, sizes below 4 give none) and its stream. 0, or -1
    // (logged, nothing built) for more cells than 16-bit indices reach.
    int32_t CreatePlaneData(int32_t width, int32_t height);
    // Moves the grid to the current m_Pos and rebuilds the stream.
    void UpdatePlaneData();
    // The stream's vertex and index data from the mesh.
    void DigestRenderInfo();
    // Builds the overlay triangles of the walkable cells and draws them. 0.
    int32_t DrawWalkableSector(KViewport* viewport);

    int32_t Columns() const { return m_nPlaneWidth > 0 ? m_nPlaneWidth / kCellSize : 0; }
    int32_t Rows() const { return m_nPlaneHeight > 0 ? m_nPlaneHeight / kCellSize : 0; }

    int32_t m_nPlaneWidth = 0;
    int32_t m_nPlaneHeight = 0;
    KVector<SGridVertex> m_vecVertex;
    KVector<SCorner> m_vecCorner;
    KVector<SFace> m_vecFace;
    KVector<SCell> m_vecCell;
    KVector<SCellRef> m_vecCellRef;
    SStreamBuffer m_oStreamBuffer;
    KVector<uint8_t> m_vecCellState;
    KVector<SOverlayVertex> m_vecWalkableVertex;
    int32_t m_bCollided = 0;

private:
    KVector3 GridPosition(int32_t column, int32_t row) const;
    void ReleaseStream();
};
