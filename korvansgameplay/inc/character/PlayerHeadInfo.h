#pragma once
// CPlayerHeadInfo: the name plate over a player pawn.
//
// The least form: the title line that the title messages set (its text and
// colour); the drawing of the plate comes with its feature.
#include <cstdint>

#include "core/KBasicString.h"

class CPlayerHeadInfo {
public:
    // The title shown under the name, in a colour whose bytes in memory
    // order are alpha, red, green, blue.
    void SetEntitleString(const KBasicString& text, const uint8_t colour[4]) {
        m_strEntitle = text;
        for (int i = 0; i < 4; ++i) m_abyEntitleColour[i] = colour[i];
    }
    const KBasicString& GetEntitleString() const { return m_strEntitle; }
    const uint8_t* GetEntitleColour() const { return m_abyEntitleColour; }
    // Whether the plate shows (another player's tick tells it each frame).
    void SetShow(bool show) { m_bShow = show; }
    bool IsShown() const { return m_bShow; }
    // The plate reads its pawn's name, level and titles again; counted until
    // the plate is drawn.
    void UpdateHeadInfoData() { ++m_nRefreshCount; }
    int32_t GetRefreshCount() const { return m_nRefreshCount; }
    // The battleground key display over the player (36/2).
    void SetKeyDisplay(bool on) { m_bKeyDisplay = on; }
    bool IsKeyDisplay() const { return m_bKeyDisplay; }
    // The plate's visible byte (hidden other players).
    uint8_t m_byVisible = 1;

private:
    KBasicString m_strEntitle;
    uint8_t m_abyEntitleColour[4] = {255, 255, 245, 0};
    bool m_bShow = true;
    bool m_bKeyDisplay = false;
    int32_t m_nRefreshCount = 0;
};
