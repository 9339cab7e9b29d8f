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
#include "core/KColor.h"
#include "ui/KWindowBase.h"

// One pawn mark (fields in the order of the record the map windows share).
struct SPAWNICON2 {
    struct SPointF {
        float x = 0.0f;
        float y = 0.0f;
    };
    struct SSize {
        int32_t x = 0;
        int32_t y = 0;
    };
    int32_t nMapID = -1;   // the world map: the region; -1 elsewhere
    int32_t NpcID = -1;    // the NPC's id where the window knows it
    uint64_t UID = 0;      // the object's 64-bit id; a warp point: (point id, 0)
    int32_t eIconType = 0; // the mark kind (EMapIconType, one bit)
    uint8_t byActiveType = 0;
    SSize Size;
    KBasicString strName;
    KBasicString strBackPicName;
    SPointF oPosition;     // map position (the world map: screen position)
    SPointF oRenderPos;    // window position, edge marks (kind 64) only
};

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
// The size of a pawn mark kind (CMapManager::GetPawnMarkSize): 0, or -1 for
// an unknown kind and for kinds 16 and 2048 of an object that is found but
// is no NPC (13 x 13 also when the object is not found).
int MapMarkPawnSize(int32_t kind, uint64_t uid, int32_t& width, int32_t& height);
// The size of an NPC's mark by its kind (CMapManager::GetNPCPawnMarkSize):
// a monster the large map counts as a boss 36 x 32 (its NPC record must
// exist), another monster 13 x 13; kinds 16 and 2048 13 x 13 when the NPC
// record exists; 4096, 8192, 16384 and 32768 11 x 12. -1 otherwise.
int MapMarkNPCPawnSize(int32_t kind, int32_t npcId, int32_t& width, int32_t& height);
// The picture of a pawn mark by its kind (CMapManager::RefreshSymbolIcon2):
// 0, or -1 for an unknown kind or an NPC mark whose NPC is not found. A
// monster the large map counts as a boss gets the boss picture and size.
int MapMarkRefreshSymbol(SPAWNICON2& icon);
// The picture of a kind that needs no object (null for 16, 2048 and
// unknown kinds).
const char16_t* MapMarkSymbolPicture(int32_t kind, int32_t region, int32_t chinaMissionMark);
// The pawn mark kinds in drawing order, the first lowest
// (CMapManager::GetMarkDrawOrder); kinds 32 and 64 are drawn apart.
constexpr int32_t kMapMarkRenderOrder[] = {1, 8, 512, 1024, 2048, 4096, 8192, 16384, 32768, 2, 4, 65536, 16, 128, 256};
int MapMarkFlashSize(int32_t iconType, int32_t& width, int32_t& height);
// One line of a map window's hover tip: a mark's label (white, 290 wide),
// its place or its debug line (500 wide).
struct SMapMarkTipLine {
    KBasicString strText;
    int32_t nWidth = 290;
    KColor colour = KColor(255, 255, 255, 255);
};
// The hover tip's line for a hit mark while debug messages are on: the
// mark's index in its list and every field of the record, and with
// questStates for an NPC id 1-65534 the NPC's quest states (width 500,
// colour kMapMarkDebugColour).
KBasicString MapMarkDebugLine(int32_t index, const SPAWNICON2& icon, bool questStates = true,
                              bool commaAfterIndex = true);
constexpr KColor kMapMarkDebugColour(255, 130, 130, 140);  // the colour word 0x8C8282FF
void MapMarkRefreshCircle(std::vector<SCIRCLEICON2>& circles, uint16_t index);
void MapMarkRefreshFlash(std::vector<SFLASHICON2>& flashes, uint16_t index);
