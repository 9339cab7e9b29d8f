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
// Main thread only.
#include <cstdint>

#include "core/KMath.h"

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

private:
    KMatrix m_Projection;
    int32_t m_bProjection = 0;
};
