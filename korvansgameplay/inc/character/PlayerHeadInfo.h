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

private:
    KBasicString m_strEntitle;
    uint8_t m_abyEntitleColour[4] = {255, 255, 245, 0};
};
