#pragma once
// KFormattedTextData: the content record of a tip, an ordered list of lines
// of text with their colour, cut width and alignment. This is its least
// form: lines are kept as given; the layout of the tip viewer (breaking at
// the cut width, pictures, fonts) comes with the tip window.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KColor.h"

struct SFormattedTextLine {
    KBasicString m_strText;
    int32_t m_nCutWidth = 0;
    int32_t m_nParam = 0;
    KColor m_Color{255, 255, 255, 255};
    int32_t m_nCutLine = 0;
    int32_t m_nAlign = 0;
};

struct KFormattedTextData {
    void Clear() { m_vecLine.clear(); }
    void AddNewLineString(const KBasicString& text, int32_t cutWidth, int32_t param, const KColor& color,
                          int32_t cutLine, int32_t align) {
        m_vecLine.push_back(SFormattedTextLine{text, cutWidth, param, color, cutLine, align});
    }
    void AddNewLineString(const KBasicString& text, const KColor& color, int32_t cutLine, int32_t align) {
        AddNewLineString(text, 0, 0, color, cutLine, align);
    }
    bool IsEmpty() const { return m_vecLine.empty(); }

    std::vector<SFormattedTextLine> m_vecLine;
};
