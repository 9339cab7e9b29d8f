#pragma once
// CHeadInfo: what the 3-D view draws over one pawn (docs/head-info.md).
//
// The anchor point over the pawn's head and its screen projection, the
// speech and loudspeaker bubbles, the team sign, the battle flag with the
// key mark; the derived name plates (CPlayerHeadInfo, CNPCHeadInfo) add the
// name, title and guild lines through RenderTitle. The pawn owns its head
// info: its Tick calls Tick with the frame time, its PostRender calls Render
// with the viewport.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KMath.h"

class KPawnBase;
class KViewport;
class KMaterialProperity;

// Plates start on a cache line (see the fields): a frame's tick of a plate
// then reads one line of it.
class alignas(64) CHeadInfo {
public:
    // Bubble kinds.
    static constexpr int32_t kBubbleSpeech = 0;
    static constexpr int32_t kBubbleLoudspeaker = 1;
    static constexpr int32_t kNoTeamSign = 10;
    // The wrap width of bubbles and slogans, and the text size of plates.
    static constexpr int32_t kBubbleWrapWidth = 236;
    static constexpr int32_t kFontSize = 14;
    // Names fade between these camera distances and are cut beyond the far one.
    static constexpr float kFadeNear = 370.0f;
    static constexpr float kFadeFar = 400.0f;
    // The title distance while the engine gives none ("!TitleMin").
    static constexpr int32_t kDefaultTitleDistance = 100;

    // A null owner is a fatal error.
    explicit CHeadInfo(KPawnBase* owner);
    virtual ~CHeadInfo();
    CHeadInfo(const CHeadInfo&) = delete;
    CHeadInfo& operator=(const CHeadInfo&) = delete;

    // Virtual operations in slot order.
    virtual void Tick(double dt);
    virtual void Render(KViewport* viewport);
    virtual void RenderBattleFlag(KViewport* viewport);
    // Recomputes anchor, offset and screen positions; the new sign y.
    virtual int32_t UpdatePos(KViewport* viewport);
    virtual void RenderTitle(KViewport* viewport) { (void)viewport; }

    // Starts a bubble: 0 speech (5 s), 1 loudspeaker (15 s). Another kind is
    // refused with a log line (-1); a text whose item link cannot be read
    // leaves the bubble as it was (-1). 0 when the bubble was set.
    int SetBubbleMsg(const KBasicString& text, int32_t kind, const KColor& colour);
    void RenderBubble(KViewport* viewport);
    // 1 when the sign changed, else 0; a sign above 9 means none (10).
    int SetTeamSign(int32_t sign);
    void RenderTeamSign();

    // ---- shared helpers of the plates ----
    // The scale of what is drawn in the world: the camera distance over the
    // title distance when beyond it, else 1.
    static float ScaleForDistance(float distance);
    // The title distance of the engine (100 while the engine gives none).
    static int32_t TitleDistance();
    // The alpha of a name at a camera distance for the owner's alpha level:
    // the level up to 370 units, fading to 0 at 400; -1 beyond 400 (cut).
    static int32_t FadeAlpha(float distance, uint8_t alphaLevel);
    // The team-sign picture of a sign 0-9 (sign 9 "MINIMAP02.POINT00",
    // sign n "MINIMAP02.POINT0<n+1>").
    static KBasicString TeamSignPicture(int32_t sign);
    // An interface option of "UIOPTIONSAVE" (on while unset); defined beside
    // the interface file (options/KAccountSettingsFiles.cpp).
    static bool IsUIOptionOn(const char16_t* key);
    float CameraDistance(KViewport* viewport) const;
    // Draws a picture as a camera-facing icon through the icon material.
    void DrawIcon(KViewport* viewport, const KVector3& at, float width, float height, const KBasicString& picture);
    // A 3-D text (centre flag, size, the owner's camera distance).
    static void DrawWorldText(KViewport* viewport, const KVector3& at, const KBasicString& text, const KColor& colour,
                              int32_t centred, float size, float distance);

    // ---- fields (creation values as the plate starts) ----
    // What Tick reads and writes comes first, in the plate's first line.
    int32_t m_bDirty = 1;
    float m_fBubbleTime = 0.0f;
    KPawnBase* m_pOwner = nullptr;  // not owned
    int32_t m_bCampFlag = 0;
    uint8_t m_byBubbleAlpha = 0;
    KVector3 m_vAnchor;
    KVector3 m_vAnchorOffset;
    KBasicString m_strName;
    KBasicString m_strSecondLine;
    int32_t m_nPVPStage = 0;
    int32_t m_bShowText = 1;
    int32_t m_bShowSecondLine = 0;
    int32_t m_nBubbleX = 0;
    int32_t m_nBubbleY = 0;
    int32_t m_nSignX = 0;
    int32_t m_nSignY = 0;
    uint16_t m_wBubbleWidth = 0;
    uint16_t m_wBubbleHeight = 0;
    float m_fScale = 1.0f;
    KMaterialProperity* m_pIconMaterial = nullptr;  // owned
    float m_fNameWidth = 0.0f;
    int32_t m_bKeyFlag = 0;
    KBasicString m_strKeyCount{u"0"};
    KBasicString m_strTitle;
    KBasicString m_strBubble;
    KColor m_BubbleColour{255, 0, 0, 0};
    uint8_t m_byBubbleLines = 0;
    uint8_t m_byBubbleIndent = 0;
    int32_t m_nBubbleKind = kBubbleSpeech;
    int32_t m_nTeamSign = kNoTeamSign;
    // The raise factor of the last UpdatePos (k, before the scale).
    float m_fRaise = 0.0f;

protected:
    // The raised point's offset, projection and the bubble and sign boxes.
    void PlaceRaisedPoint(KViewport* viewport, float raise);
    // A projected coordinate as a whole pixel, held within a million pixels
    // of the screen (a point the projection cannot place counts as far off).
    static int32_t ScreenPixel(float v);
    // The camera's up and right vectors (world z and x without a viewport).
    static KVector3 CameraUp(KViewport* viewport);
    static KVector3 CameraRight(KViewport* viewport);
    // The five "SYS.BUBBLE" tiles of a speech box.
    static void DrawSpeechTiles(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t alpha, int32_t lowerRowY);

private:
    KVector3 m_vLastEye;
    KVector3 m_vLastLookAt;
};
