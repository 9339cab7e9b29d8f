#pragma once
// The two small mark records the map windows own and draw: a circle (a
// ping that grows from nothing to full size every second and fades, until
// its duration is over) and a flashing spot (one picture, or two that
// alternate every 0.3 s, with an optional label beside it). Their sizes
// and pictures by type are answered below (the map manager answers the same
// for its callers); the windows place, tick and draw them. Ticks take the
// seconds of the injected frame clock. The map windows' area owns them, so
// the windows need nothing of the world's map manager.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KWindowBase.h"

struct SCIRCLEICON2 {
    SCIRCLEICON2() = default;
    // Type, size and picture; the map position is left for the window; the
    // mark starts inactive with scale, elapsed, alpha and duration 0.
    SCIRCLEICON2(int32_t iconType, int32_t width, int32_t height, const KBasicString& picture);
    // Starts the mark again: active, elapsed 0, alpha 0 (the duration is
    // the window's).
    void Reset();
    // Nothing when inactive; past the duration the mark stops. Otherwise the
    // picture's scale is the second's fraction in hundredths, centred by the
    // offsets, and the alpha follows the window manager's 40-step fade.
    void Tick(double seconds);
    // Nothing when inactive; the picture at origin + offset, scaled, its
    // colour's alpha (mark alpha / 255) x alpha and its grey the mark alpha.
    void Render(const KPoint& origin, uint8_t alpha) const;

    int32_t nIconType = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    KBasicString strPicture;
    float fMapX = 0.0f;
    float fMapY = 0.0f;
    int32_t bActive = 0;
    int32_t nOffsetX = 0;
    int32_t nOffsetY = 0;
    float fScale = 0.0f;
    float fElapsed = 0.0f;
    float fAlpha = 0.0f;  // 0-255
    float fDuration = 0.0f;
};

struct SFLASHICON2 {
    SFLASHICON2() = default;
    SFLASHICON2(uint32_t word1, uint32_t word2, int32_t iconType, int32_t width, int32_t height,
                const KBasicString& name, const KBasicString& picture, const KBasicString& label, float mapX,
                float mapY);
    void SetSecondPicture(const KBasicString& picture) { strSecondPicture = picture; }
    // Static mode: the first picture only. Flashing mode: the two pictures
    // alternate from the start of the blink.
    void SetStatic();
    void SetFlashing();
    // While flashing: the blink timer runs on and the phase is
    // ((int)(timer x 10) / 3) mod 2, so the pictures change every 0.3 s.
    void Tick(double seconds);
    // The picture of the phase (static: the first) at the origin with the
    // mark's size, white at the given alpha, and the label beside it in
    // yellow. With the zoom flag set and the minimap zoomed to level z the
    // picture is scaled 2 / z and the label moves to (width + 10) / z.
    void Render(const KPoint& origin, uint8_t alpha, int32_t zoomFlag) const;

    int32_t nKey = -1;
    uint32_t dwWord1 = 0;
    uint32_t dwWord2 = 0;
    int32_t nIconType = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    KBasicString strName;
    KBasicString strPicture;
    KBasicString strLabel;
    float fMapX = 0.0f;
    float fMapY = 0.0f;
    int32_t bFlashing = 0;
    float fBlinkTimer = 0.0f;
    uint8_t byBlinkPhase = 0;
    int32_t bStatic = 0;
    KBasicString strSecondPicture;
};

// Sizes and pictures of the mark types (CMapManager's GetCircleMarkSize,
// GetFlashMarkSize, RefreshCircleIcon2 and RefreshFlashIcon2 answer these):
// 0 and the size for a known type, -1 (logged) for another; an index outside
// the list logs and changes nothing.
int MapMarkCircleSize(int32_t iconType, int32_t& width, int32_t& height);
int MapMarkFlashSize(int32_t iconType, int32_t& width, int32_t& height);
void MapMarkRefreshCircle(std::vector<SCIRCLEICON2>& circles, uint16_t index);
void MapMarkRefreshFlash(std::vector<SFLASHICON2>& flashes, uint16_t index);
