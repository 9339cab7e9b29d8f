#pragma once
// KViewportBase and KViewport: the game's camera.
//
// KViewportBase is the part shared with the preview viewports of windows:
// the matrices, the screen rectangle, the view frustum and the cursor
// table. It is an actor: m_Pos is the eye and m_Rot the camera rotation.
// KViewport adds the camera: modes, the chase target, zoom and turns,
// collision smoothing, blends, the mirror, the audio listener, screen <->
// world rays and the user-interface pass drawn over the 3-D picture.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "core/KVector.h"
#include "render/KRenderInterface.h"
#include "scene/KFrustum.h"

class KShakeViewport;
namespace Platform {
struct Cursor;
}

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

class KViewportBase : public KActor {
    DECLARE_KRUNTIME_CLASS(KViewportBase)
public:
    static constexpr int kCursorCount = 22;

    KViewportBase();
    ~KViewportBase() noexcept(false) override;

    void class_PropertiesSetup() override;
    void Destroy() override;
    // Loads the cursor table (once per process).
    void Init() override;

    // Appended virtual operations.
    // The user-interface pass over the 3-D picture (empty here).
    virtual int Render() { return 0; }
    virtual Platform::Window* GetWindowHandle() { return m_WindowRecord.hWnd; }
    virtual void SetWindowHandle(Platform::Window* window) { m_WindowRecord.hWnd = window; }
    // Sends the view matrix to the renderer (empty here).
    virtual void UpdateViewMatrix() {}

    // Takes the window record the game's start-up built; the screen
    // rectangle becomes the whole client area and the projection follows.
    void SetWindowRecord(const KWindowRecord& record);
    KWindowRecord* GetWindowRecord() { return &m_WindowRecord; }
    int32_t GetWidth() const { return m_rcScreen.nWidth; }
    int32_t GetHeight() const { return m_rcScreen.nHeight; }
    // Rebuilds the projection from the field of view, the rectangle and the planes.
    void UpdateProjMatrix();

    // The unit view direction (look-at point minus eye); with flatten set
    // the vertical component is dropped before normalising.
    KVector3& GetDir(KVector3& out, int flatten) const;
    KVector3 GetDir(int flatten) const {
        KVector3 out;
        return GetDir(out, flatten);
    }
    // With recompute: normalise((look-at - eye) x side); else the stored up vector.
    KVector3 GetUp(int recompute) const;
    // The frame's frustum: UpdateViewMatrix, then the planes from the matrices.
    void ComputeFurstum();
    // Which of the 22 cursors is shown over the view.
    void SetCursorType(uint8_t index) { m_nCursorType = index; }
    int32_t GetCursorType() const { return m_nCursorType; }
    // The cursor of a table index (null before the table is loaded, for a
    // file that was missing or damaged, or for an index outside the table:
    // the system's default cursor).
    static Platform::Cursor* GetCursor(int32_t index);
    // The cursor of the current type (null: the system's default cursor).
    Platform::Cursor* GetCursorHandle() const { return GetCursor(m_nCursorType); }
    // (Re)loads the 22 cursors from "../EngineResource/Cursors/"; the first
    // Init does it once for the process. A missing or damaged file leaves
    // its index at the default cursor and logs a line. The number loaded.
    static int LoadCursorTable();

    KMatrix m_matWorld;
    KMatrix m_matView;
    KWindowRecord m_WindowRecord;  // the window handle and its client size
    SViewportRect m_rcScreen;
    int32_t m_bWindowed = 1;
    float m_fFov = 1.0471731f;  // horizontal, radians
    float m_fNear = 1.0f;
    float m_fFar = 11000.0f;
    KMatrix m_matProj;
    KVector3 m_vLookAt;
    KVector3 m_vUp{0.0f, 0.0f, 1.0f};
    KVector3 m_vSide{1.0f, 0.0f, 0.0f};  // always the normalised up x view direction
    CFrustum m_Frustum;
    int32_t m_nCursorType = 0;
};

// A camera blend key: a pose and the seconds it takes to reach it.
struct SBlendKey {
    KVector3 m_vPos;
    KRotation m_Rot;
    float m_fTime = 0.0f;
};

// What Backup fills and Recover reads.
struct SViewportState {
    KVector3 vEye;
    KVector3 vLookAt;
    KVector3 vUp;
    KVector3 vSide;
    KRotation rot;
    int32_t nSpare = 0;
    KMatrix matView;
    KMatrix matProj;
};

class KViewport : public KViewportBase {
    DECLARE_KRUNTIME_CLASS(KViewport)
public:
    enum EChaseKind : int32_t { CHASE_POINT = 0, CHASE_ACTOR = 1, CHASE_BONE = 2 };
    using BlendEndFunc = void (*)(intptr_t);

    KViewport() = default;
    ~KViewport() noexcept(false) override;

    void class_PropertiesSetup() override;
    // Deletes the blend keys.
    void Destroy() override;
    // Identity matrices, the default pose and the shake controller.
    void Init() override;
    void Tick(double dt) override;
    // Store the eye / rotation and mark the camera for recomputing.
    void SetPosition(const KVector3& eye) override;
    void SetRotation(const KRotation& rotation) override;
    // The user-interface pass after the 3-D scene: fog off, the screen
    // transitions, the windows, the top-level transitions.
    int Render() override;
    void UpdateViewMatrix() override;

    // Camera placement.
    void SetMode(int32_t mode) { SetMode(mode, mode); }
    void SetMode(int32_t mode, int32_t lookMode);
    // Whether the chase mode (1) may be set now: the camera chases a point,
    // or the actor it chases (for a bone, a skeletal one) is still there.
    // SetMode(1) without it is a fatal error, so a caller that cannot know
    // asks first.
    bool HasChaseTarget();
    // Chases an actor (bone -1) or one bone of a skeletal actor.
    void Chasing(KActor* actor, const KRotation& rotation, float distance, const KVector3& offset, int16_t bone);
    void ChasePoint(const KVector3& point, const KRotation& rotation, float distance, const KVector3& offset);
    // Orbit form: recomputes at once; modes and chase kind stay.
    void SetCamera(const KVector3& point, const KRotation& rotation, float distance);
    // Explicit form.
    void SetCamera(const KVector3& eye, const KVector3& lookAt, const KVector3& up);
    void SetChasingDistMinMax(float minDist, float maxDist);
    void SetChasingDist(float dist);
    void SnapToMinDistance();
    void SetChasingOffset(const KVector3& offset);
    void SetShakeOffset(const KVector3& offset);
    void SetOrbitCenter(const KVector3& point) { m_vOrbitCenter = point; }

    // Player control.
    void Zoom(float amount, int32_t horizontal);
    void Rotate(int32_t angle, int32_t axis);
    void Move(const KVector3& delta, int32_t rotated);

    // Blending.
    void MoveBlend(const KVector3& position, const KRotation& rotation, float time);
    void StopMoveBlend();
    void BlendEndCallBack();
    void SetBlendEndCallBack(BlendEndFunc func, intptr_t argument) {
        m_pfnBlendEnd = func;
        m_nBlendEndArg = argument;
    }
    int IsBlending() const { return m_nBlendKey > 0 && m_nBlendKey < m_vecpBlendKey.Count(); }

    // Queries.
    KVector3 GetChasingTarget();
    KVector3 GetVisibleCenter();
    // x, y in pixels and the depth w in out[0], out[1], out[3] (out[2] untouched).
    void WorldToScreen(KViewportBase* viewport, const KVector3& point, float out[4]);
    int ScreenToWorld(int32_t x, int32_t y, int32_t distance, KVector3& outOrigin, KVector3& outDirection);
    int ScreenHitToWorld(KActor** outActor, int32_t x, int32_t y, KVector3& outPoint, int32_t intersectMode);
    void Backup(SViewportState& state);
    void Recover(const SViewportState& state);

    void UpdateCameraData(int32_t mode, int32_t lookMode, int32_t chaseKind, double dt);
    void SetMirror(int32_t on, float height);
    void SetListener();
    // The chase target's handle is checked each use: a destroyed or deleted
    // actor is dropped and the camera keeps its last target point.
    KActor* GetChaseActor();

    KRotationMatrix m_matRotation{KRotation{}};
    int32_t m_nCameraMode = 0;
    int32_t m_nLookMode = 0;
    int32_t m_nChaseKind = CHASE_POINT;
    KVector3 m_vChasePoint;
    KActor* m_pChaseActor = nullptr;  // not owned; see GetChaseActor
    uint16_t m_wBone = 0;
    KVector3 m_vChaseOffset;
    float m_fSmoothDist = 0.0f;
    float m_fDistMin = 16.0f;
    float m_fDistMax = 180.0f;
    float m_fLastCollisionDist = 0.0f;
    float m_fDist = 180.0f;  // the desired distance
    float m_fSmoothTimeLeft = 0.0f;
    float m_fSmoothTime = 0.0f;
    KVector3 m_vShakeOffset;
    int32_t m_bWindowStyle = 1;
    KVector<SBlendKey*> m_vecpBlendKey;
    int32_t m_nBlendKey = 0;
    float m_fBlendTime = 0.0f;
    intptr_t m_nBlendEndArg = 0;
    BlendEndFunc m_pfnBlendEnd = nullptr;
    int32_t m_bDirty = 1;
    int32_t m_bViewChanged = 0;
    KShakeViewport* m_pShake = nullptr;  // a registry object, kept for the viewport's life
    int32_t m_bMirror = 0;
    KMatrix m_matMirror;
    KVector3 m_vOrbitCenter{0.0f, 0.0f, 20.0f};
    KVector3 m_vLastTarget;  // the last chase target point, kept when the target goes

private:
    void DeleteBlendKeys();
    uint32_t m_nChaseSerial = 0;  // registry serial of the chase target when it was set
};

// The alpha of the scene's full-screen overlay pictures: 255 at start; the
// window manager sets 0 while the UI is switched off.
extern uint8_t g_bySceneOverlayAlpha;

// The viewport that is shown (null before the first window exists).
extern KViewport* g_pActiveViewport;
// Makes a viewport the shown one; the renderer's active window record
// follows it.
void SetActiveViewport(KViewport* viewport);
