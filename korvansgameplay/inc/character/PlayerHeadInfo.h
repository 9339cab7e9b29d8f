#pragma once
// CPlayerHeadInfo: the name plate over a player pawn (docs/head-info.md).
//
// The name with its exploit-rank prefix, the guild line and emblem, the
// title, the PvP stage line with its totem, the slogan box, the stall sign
// with the stall name and message, and the emotion symbol; anchored at the
// head bone "Bip01 Head". The player pawn creates it with its properties
// and destroys it with itself. The title messages set the title line
// (SetEntitleString); PvP, team and raid changes call UpdateHeadInfoData.
//
// Main thread only.
#include <cstdint>

#include "character/HeadInfo.h"
#include "core/KBasicString.h"
#include "core/KVector.h"

class KPlayerBase;
class KTextureAnim;

class CPlayerHeadInfo : public CHeadInfo {
public:
    // The player's kind codes; any other owner is a fatal error.
    explicit CPlayerHeadInfo(KPawnBase* owner);
    ~CPlayerHeadInfo() override;

    void Tick(double dt) override;
    void Render(KViewport* viewport) override;
    int32_t UpdatePos(KViewport* viewport) override;
    void RenderTitle(KViewport* viewport) override;

    // The title under the name in a colour whose bytes in memory order are
    // alpha, red, green, blue; positions follow at once (main viewport).
    int32_t SetEntitleString(const KBasicString& text, const uint8_t colour[4]);
    const KBasicString& GetEntitleString() const { return m_strTitle; }
    const uint8_t* GetEntitleColour() const { return m_abyEntitleColour; }
    // The slogan box (wrapped to 236 pixels).
    void SetSloganText(const KBasicString& text, const KColor& colour);
    // Plays the emotion symbol animation of that material name: its frames
    // are copied into the plate's own animation, which then starts.
    void PlayEmotionSymbol(const KBasicString& animation);
    // PvP stage and totem, then the name line with its rank prefix.
    void UpdateHeadInfoData();
    void UpdatePVPShowData();
    void UpdateShowArmyRank();
    void RenderSlogan();
    void RenderStall(KViewport* viewport);
    void RenderEmotion(KViewport* viewport);

    // Whether the plate shows (another player's tick tells it each frame).
    void SetShow(bool show) { m_bShow = show; }
    bool IsShown() const { return m_bShow; }
    // The battleground key display over the player (36/2): the key flag.
    void SetKeyDisplay(bool on) {
        m_bKeyFlag = on ? 1 : 0;
        m_bDirty = 1;
    }
    bool IsKeyDisplay() const { return m_bKeyFlag != 0; }
    // The stall message's wrap width.
    static constexpr int32_t kStallMessageWidth = 130;
    // The stall message as drawn: whole up to 130 pixels, else wrapped lines.
    static void SplitStallMessage(const KBasicString& message, KVector<KBasicString>& lines);

    // ---- fields ----
    KBasicString m_strHeadBone{u"Bip01 Head"};
    int32_t m_bEmotionPlaying = 0;
    KTextureAnim* m_pEmotionAnim = nullptr;  // owned: the symbol's frames copied in
    int32_t m_bInStall = 0;
    KBasicString m_strSlogan;
    KColor m_SloganColour{255, 0, 0, 0};
    uint8_t m_bySloganAlpha = 0;
    uint8_t m_bySloganIndent = 0;
    uint16_t m_wSloganWidth = 0;
    uint16_t m_wSloganHeight = 0;
    float m_fSloganFadeTime = 0.0f;
    int32_t m_nSloganX = 0;
    int32_t m_nSloganY = 0;
    KVector3 m_vSloganOffset;
    KBasicString m_strPVPStageTitle;
    KBasicString m_strPVPTotem;
    float m_fTotemOffset = 0.0f;
    KColor m_NameColour{255, 255, 255, 255};
    KColor m_TitleColour{255, 0, 0, 0};
    // The plate's visible byte (hidden other players).
    uint8_t m_byVisible = 1;
    // The alpha of the last name drawn (-1: the plate was cut by distance).
    int32_t m_nLastNameAlpha = -1;

private:
    KPlayerBase* Player() const;
    bool IsShowSlogan() const;
    uint8_t m_abyEntitleColour[4] = {255, 0, 0, 0};
    bool m_bShow = true;
};
