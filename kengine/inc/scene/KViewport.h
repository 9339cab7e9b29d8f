#pragma once
// KViewport: the camera viewport through which a level is shown.
//
// Built so far: what the engine, the renderer and the screen transitions
// read of a viewport: its window record (handle, client position, size,
// windowed flag), its screen rectangle, the world, view and projection
// matrices with the eye, look-at and side vectors, the projection settings,
// the chasing-camera distance and its range, and the frame render that
// draws the scene, the transitions and the windows. Camera control comes
// with the camera subsystem, scene drawing with the scene map.
//
// Main thread only.
#include <cstdint>
#include <functional>

#include "core/KColor.h"
#include "core/KMath.h"
#include "render/KRenderInterface.h"

namespace Platform {
class Cursor;
}

// A screen rectangle in pixels.
struct SViewportRect {
    int32_t nX = 0;
    int32_t nY = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
};

class KViewportBase {
public:
    KViewportBase() = default;
    virtual ~KViewportBase() = default;
    KViewportBase(const KViewportBase&) = delete;
    KViewportBase& operator=(const KViewportBase&) = delete;

    // The unit view direction (look-at point minus eye); with flatten set
    // the vertical component is dropped before normalising.
    KVector3& GetDir(KVector3& out, int flatten) const;
    // Selects the mouse cursor shown over the view (0 normal, 10 the text
    // I-beam, ...).
    void SetCursorType(uint8_t index) { m_nCursorType = index; }
    int32_t GetCursorType() const { return m_nCursorType; }
    // The cursor of the current type: null (the system's arrow) until the
    // animated cursors are loaded, or for a type outside the table.
    Platform::Cursor* GetCursorHandle() const {
        return m_nCursorType >= 0 && m_nCursorType < kCursorCount ? s_ahCursor[m_nCursorType] : nullptr;
    }

    static constexpr int32_t kCursorCount = 22;
    static Platform::Cursor* s_ahCursor[kCursorCount];  // process-wide

    KVector3 m_Pos;                        // the eye position
    KVector3 m_vLookAt;                    // the look-at point
    KVector3 m_vSide{1.0f, 0.0f, 0.0f};    // the camera's horizontal right-hand direction
    KVector3 m_vUp{0.0f, 0.0f, 1.0f};
    KMatrix m_matWorld;
    KMatrix m_matView;
    KMatrix m_matProj;
    int32_t m_nCursorType = 0;  // the cursor shown over the view
};

class KViewport : public KViewportBase {
public:
    // Draws the scene of a frame (the scene map's place in the frame).
    using SceneRenderer = std::function<void(KViewport*)>;

    KViewport() = default;
    ~KViewport() override = default;

    // Takes the window record the game's start-up built; the screen
    // rectangle becomes the whole client area and the projection's width
    // and height follow it.
    void SetWindowRecord(const KWindowRecord& record);
    KWindowRecord* GetWindowRecord() { return &m_WindowRecord; }
    int32_t GetWidth() const { return m_rcScreen.nWidth; }
    int32_t GetHeight() const { return m_rcScreen.nHeight; }

    // Writes the projection matrix from the field of view, size and planes.
    void UpdateProjMatrix();
    // The range of the chasing distance; the distance is clamped into it.
    void SetChasingDistMinMax(float minDist, float maxDist);
    // Stores the distance clamped to the range and marks the camera for update.
    void SetChasingDist(float dist);

    // One frame: begin the scene, clear, draw the scene, then the screen
    // transitions, the windows and the top-level transitions; end the scene
    // and present. 0, or -1 without a renderer.
    int Render();

    KWindowRecord m_WindowRecord;
    SViewportRect m_rcScreen;
    float m_fFov = 1.5707964f;  // horizontal field of view, radians
    float m_fWidth = 1024.0f;
    float m_fHeight = 768.0f;
    float m_fNear = 10.0f;
    float m_fFar = 100000.0f;
    KRotation m_Rotation;       // roll, pitch, yaw
    float m_fDist = 180.0f;     // chasing distance
    float m_fDistMin = 16.0f;
    float m_fDistMax = 180.0f;
    KVector3 m_vEye;            // the eye point the camera computes
    int32_t m_bNeedUpdate = 1;  // the camera recomputes its matrices on its next tick
    KColor m_oClearColor{255, 0, 0, 0};
    SceneRenderer m_SceneRenderer;
};

// The alpha of the scene's full-screen overlay pictures: 255 at start; the
// window manager sets 0 while the UI is switched off.
extern uint8_t g_bySceneOverlayAlpha;

// The viewport that is shown (null before the first window exists).
extern KViewport* g_pActiveViewport;
// Makes a viewport the shown one; the renderer's active window record
// follows it.
void SetActiveViewport(KViewport* viewport);
