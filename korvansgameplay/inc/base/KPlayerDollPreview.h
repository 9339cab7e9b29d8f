#pragma once
// KPlayerDollPreview: the turning and the projection of the player doll the
// appearance windows (fitting room, hair style, gender change) show. Each
// window keeps its own preview, so yaw and turn state never leak between
// them; they persist while a window is hidden.
//
// Turning is per tick, not per second: holding a turn button turns the doll
// kTurnStep yaw units each tick (a full turn in 64 ticks) whatever the frame
// rate, and the yaw wraps within 0-65535.
//
// Each preview also owns its off-screen scene: a render texture, one sun
// light and a skeletal doll that belongs to no level and no registry. The
// doll is drawn through the routine every interface doll uses
// (RenderDollToTexture), looking along x at the eye's side and height.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"

struct KColor;
class KEmitterActor;
class KLight;
class KRenderInterface;
class KRenderTexture;
class KSkeletalMeshActor;

class KPlayerDollPreview {
public:
    static constexpr int32_t kTurnStep = 1024;
    static constexpr int32_t kYawRange = 65536;
    // Vertical field of view, near and far plane of the doll's camera. The
    // angle is the one the doll's framing was tuned with, a little under a
    // sixth of a turn.
    static constexpr float kFieldOfView = 1.0471731f;
    static constexpr float kNearPlane = 1.0f;
    static constexpr float kFarPlane = 11000.0f;
    // The flag word of the switch into the doll's texture and back
    // (KRenderTexture::SetRenderTarget (1, 0), RestoreRenderTarget (1, 0):
    // flag 1, render-target index 0).
    static constexpr uint32_t kRenderTargetFlag = 1;

    enum ETurnState : int32_t { eTurn_None = 0, eTurn_Forward = 1, eTurn_Backward = 2 };

    explicit KPlayerDollPreview(int32_t startYaw = 0) : m_nYaw(startYaw) {}

    // One tick: turns by the current state, then, when not turning, starts
    // the turn of a held button (pressed with the cursor inside it; the
    // forward button wins).
    void TickTurn(bool forwardHeld, bool backwardHeld);
    // The click of either turn button: the turn stops at once.
    void ReleaseTurn() { m_nTurnState = eTurn_None; }

    // The doll's projection for a render texture of this size: left-handed,
    // aspect width / height; built once, on first use.
    const KMatrix& Projection(float textureWidth, float textureHeight);
    bool HasProjection() const { return m_bProjection != 0; }

    int32_t m_nYaw = 0;
    int32_t m_nTurnState = eTurn_None;

    // ---- the off-screen scene ----
    // Creates what is missing: the render texture of that size (registered
    // as the material resource package.object when a package is given), the
    // sun light and the doll at the origin turned by dollYaw. False when the
    // texture or the doll could not be made.
    bool Create(int32_t width, int32_t height, int32_t dollYaw, const char16_t* package = nullptr,
                const char16_t* object = nullptr);
    // Frees the doll (its attachments first), the light and the texture,
    // and unregisters the texture's resource name; safe to call twice.
    void Destroy();
    // The device colour word of a clear (alpha in the top byte): 0 is
    // transparent black, 255 transparent blue.
    static KColor ClearColour(uint32_t word);
    // The view of the doll's camera: from the eye along +x, z up.
    static KMatrix DollView(const KVector3& eye);
    // Draws the doll, placed at placement and turned by the yaw, into the
    // texture (cleared with the colour word); a shown mount is drawn under
    // it, and a background picture (when given) behind it over the shown
    // rectangle. False when nothing was drawn (no renderer, texture or doll).
    bool RenderDoll(KRenderInterface* renderer, const KVector3& eye, const KVector3& placement, uint32_t clearWord,
                    KSkeletalMeshActor* mount = nullptr, const KBasicString* background = nullptr,
                    uint8_t alpha = 255);
    // The fitting room's background picture into the current target, over
    // the texture rectangle the window shows (423, 298; 185 x 226 at a scale
    // of 1.25 x 1.5), white with the window's alpha.
    static void DrawBackground(KRenderInterface* renderer, const KBasicString& picture, uint8_t alpha);
    // Copies the texture rectangle into the window at dst, white with the
    // window's alpha.
    void DrawTexture(KRenderInterface* renderer, float srcX, float srcY, float width, float height, float dstX,
                     float dstY, uint8_t alpha);
    // After a reload: the doll's animation rebuilt (its key frame and bone
    // frames worked out once), started at the given key-frame time, and its
    // resources marked held, so that it draws at once.
    void RestartAnimation(float keyFrame);
    // One tick of the doll's effects. With the window's defence-item
    // emitters (m_ppGlow: the fitting room, the gender-change window) it
    // ticks them, the doll's attached emitters and every equipment
    // attachment's emitters, then moves the attached emitters with their
    // bones; in every form it ticks the cape's cloth.
    void TickEffects(double elapsed);
    // Draws the doll's effects into the current target, after the doll:
    // each equipment attachment's emitters (a hidden one is shown for its
    // draw and hidden again, so a weapon effect hidden on the scene still
    // shows on the doll); with m_ppGlow also the window's defence-item
    // emitters and the doll's attached emitters, each shown first. Outside
    // a level nothing else draws them.
    void DrawEffects();
    // The emitters attached to a shown mount (the fitting room's ride
    // actor), each shown and drawn after the doll's effects: outside a
    // level nothing else draws them either.
    void DrawMountEffects(KSkeletalMeshActor& mount);
    // Ticks each emitter of a skeletal actor's attached-emitter list (the
    // doll's, the fitting room's ride actor's).
    static void TickAttachedEmitters(KSkeletalMeshActor& actor, double elapsed);

    // The window's five defence-item emitters (KPlayerBase's doll glows), or
    // null for a preview that shows none (the hair-style window).
    static constexpr int32_t kGlows = 5;
    KEmitterActor** m_ppGlow = nullptr;

    KRenderTexture* m_pTexture = nullptr;
    KVector<KLight*> m_vecpLight;
    KSkeletalMeshActor* m_pDoll = nullptr;
    int32_t m_nTextureWidth = 0;
    int32_t m_nTextureHeight = 0;
    int32_t m_nRenders = 0;

private:
    KBasicString m_strPackage;
    KBasicString m_strObject;

    KMatrix m_Projection;
    int32_t m_bProjection = 0;
};
