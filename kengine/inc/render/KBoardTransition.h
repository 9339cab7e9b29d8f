#pragma once
// KBoardTransition: a board that covers the screen (or a rectangle of it)
// with a picture, optionally with pictures and text lines on top, and that
// comes in, stays and goes out with one of several effects. Loading screens,
// map titles, battle results, script boards, the fades around warps and the
// brightness overlay of the graphic options are all boards.
//
// The picture is a material named by resource name, or a capture of the
// current frame. Effects (m_nInType, m_nOutType):
//   0 none, 1 immediate, 2 fade of the alpha,
//   3-6 wipes: a mask picture ("SYS.045") rotated and shifted over the board,
//   7 zoom: a mask picture ("SYS.044") scaled over the board.
// A non-zero type with a duration of 0 becomes 1.
//
//     KBoardTransition* board = static_cast<KBoardTransition*>(
//         CTransitionManager::Instance()->SpawnTransition(TRANSITION_BOARD, 1, 1));
//     board->SetMaterial(0, 0, u"SYS.007");
//     board->ShowInOut(1.0f, 2.0f, 1.0f, 2, 2, 1);
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KVector.h"
#include "render/CutPicture.h"
#include "render/TransitionManager.h"

class KMaterialProperity;
class KMaterial;
class KRenderTexture;
class KCombiner;

// One text line of a board.
struct SBoardText {
    KBasicString m_strText;  // already fitted to its width
    KColor m_oColor;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nFontSize = 0;
    int32_t m_nDrawMode = 0;  // 2 outlined, anything else plain
    KColor m_oOutlineColor;
};

// The board's rectangle in screen pixels.
struct SBoardRect {
    int32_t nX = 0;
    int32_t nY = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
};

// One picture of a board: the cut picture (name, source rectangle, borders)
// and its destination rectangle in screen pixels.
struct SBoardPicture {
    SCutPicData m_CutPic;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
};

class KBoardTransition : public KTransition {
    DECLARE_KRUNTIME_CLASS(KBoardTransition)
public:
    // Effect types.
    enum EBoardEffect : int32_t {
        BOARD_EFFECT_NONE = 0,
        BOARD_EFFECT_IMMEDIATE = 1,
        BOARD_EFFECT_FADE = 2,
        BOARD_EFFECT_WIPE_LEFT = 3,
        BOARD_EFFECT_WIPE_RIGHT = 4,
        BOARD_EFFECT_WIPE_UP = 5,
        BOARD_EFFECT_WIPE_DOWN = 6,
        BOARD_EFFECT_ZOOM = 7,
    };
    enum EBoardPhase : int32_t { BOARD_PHASE_IN = 0, BOARD_PHASE_HOLD = 1, BOARD_PHASE_OUT = 2 };
    static constexpr int32_t kFixedDisplayMode = 8;

    KBoardTransition() = default;
    ~KBoardTransition() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void Tick(double dt) override;
    int Render(KViewport* viewport) override;
    void FillVertexBuffer(void* vertices, void* viewport) override;
    int GetTransitionKind() override { return TRANSITION_BOARD; }

    // Starts the board: phase durations in seconds, the in and out effect
    // types, the auto-destroy flag. A negative duration is fatal.
    void ShowInOut(float inTime, float holdTime, float outTime, int32_t inType, int32_t outType,
                   int32_t autoDestroy);
    void ShowIn(float time, int32_t inType, int32_t autoDestroy) { ShowInOut(time, 0.0f, 0.0f, inType, 0, autoDestroy); }
    void ShowOut(float time, int32_t outType, int32_t autoDestroy) {
        ShowInOut(0.0f, 0.0f, time, 0, outType, autoDestroy);
    }
    // Chooses the picture: a capture of the frame, or the material named
    // PACKAGE.OBJECT (loaded at once; a texture animation starts playing).
    // Nothing changes for no capture and an empty name.
    void SetMaterial(int32_t captureScene, int32_t blendMode, const KBasicString& name);
    // The board covers this rectangle (screen pixels) instead of the viewport.
    void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
    // Fixed display: never ticked, never pruned, always at this alpha.
    void SetFixedAlpha(uint8_t alpha);
    // Adds a text line fitted to the width (a wrapped text moves up so that
    // it stays centred on its line). The board's number of text records;
    // an empty text adds nothing.
    int AddTxt(const KBasicString& text, int32_t x, int32_t y, int32_t width, int32_t fontSize, KColor color,
               int32_t drawMode, KColor outlineColor);
    // Adds a picture drawn in nine parts; "NONE.NONE" stores an empty name.
    void AddPic(const KBasicString& name, float x, float y, float width, float height, float sourceWidth,
                float sourceHeight, float borderX, float borderY, float sourceX, float sourceY);
    // The source rectangle starts at the picture's origin with the
    // destination's size, without borders.
    void AddPic(const KBasicString& name, float x, float y, float width, float height) {
        AddPic(name, x, y, width, height, width, height, 0.0f, 0.0f, 0.0f, 0.0f);
    }

    // Phase steps.
    void StartInState();
    void StartHoldState();
    void StartOutState();
    // Runs when the phase's time is used up: next phase or finish.
    void DecideState();

    // Members in the engine's order. Those the board reads before its first
    // SetMaterial, ShowInOut or SetRect start neutral: no capture, no
    // effects, phase 0, no mask transform, an empty rectangle.
    int32_t m_bCaptureScene = 0;
    KMaterialProperity* m_pMaterialProp = nullptr;  // owned
    KRenderTexture* m_pCaptureTexture = nullptr;    // owned, registered as "BT".m_strCaptureName
    KBasicString m_strCaptureName;
    KCombiner* m_pMaskCombiner = nullptr;           // owned; input 1 the mask, input 2 the picture
    int32_t m_bUseMask = 0;
    int32_t m_nInType = BOARD_EFFECT_NONE;
    int32_t m_nOutType = BOARD_EFFECT_NONE;
    int32_t m_nMode = 0;
    int32_t m_nPhase = BOARD_PHASE_IN;
    int32_t m_nBlendMode = 0;  // 0 alpha blending, 1 additive, 2 alpha-additive
    uint8_t m_byAlpha = 0;
    int32_t m_bShowPicture = 1;
    float m_fInTime = 0.0f;
    float m_fHoldTime = 0.0f;
    float m_fOutTime = 0.0f;
    float m_fRemainTime = 0.0f;
    float m_fMaskAngle = 0.0f;
    float m_fMaskOffsetU = 0.0f;
    float m_fMaskOffsetV = 0.0f;
    float m_fMaskScale = -1.0f;  // negative: not scaled
    int32_t m_bUseRect = 0;
    SBoardRect m_rcBoard;
    KVector<SBoardText*> m_vecText;        // owned
    KVector<SBoardPicture*> m_vecPicture;  // owned

    // The number the next capture's name ends in (process-wide, from 0).
    static uint32_t s_dwCaptureCounter;

private:
    // Starts the in or out phase with its duration and effect type.
    void StartEffectState(float time, int32_t phase, int32_t type);
    // The picture the board draws now (the mask combiner, the capture or the
    // named material), or null.
    KMaterial* PreparePicture();
    void CaptureScene(KViewport* viewport);
};
