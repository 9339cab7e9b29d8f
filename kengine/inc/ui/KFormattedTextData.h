#pragma once
// KFormattedTextData: the content record of every tip and of the tip
// viewer, an ordered list of items (text runs, pictures and line breaks)
// with the colour, font and alignment of each run. A window keeps one,
// refills it on each QueryTipData and hands out its address: the tip copies
// it. The game's tooltip builders derive from it and set the public current
// format (font size, line height, font type) between calls.
//
// With "ENABLEENGLISHBREAKLINE" on (core/EngineFeatureSwitches.h), AddString
// breaks its text at 290 pixels (or the cut width when wider), one item per
// line, each further line after a line-break item; in English regions the
// lines end with two spaces and are not cut again by the viewer.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KVector.h"

struct SFormattedTextItem {
    enum EType : int32_t { eText = 0, ePicture = 1, eNewLine = 2, eUnset = 3 };

    int32_t m_nType = eUnset;
    int32_t m_nAlign = 0;  // 0 left, 1 right, 2 centre
    KBasicString m_strText;
    int32_t m_nCutWidth = 0;
    int32_t m_nParam = 0;
    int32_t m_bCutLine = 0;
    KColor m_Color{255, 0, 0, 0};
    int32_t m_nFontSize = 14;
    int32_t m_nLineHeight = 15;
    int32_t m_nFontType = 0;  // low byte: 0 none, 1 shadow, 2 outline
    KBasicString m_strPicName;
    int32_t m_nPicWidth = 0;
    int32_t m_nPicHeight = 0;
    int32_t m_nShowWidth = 0;
    int32_t m_nShowHeight = 0;
};

struct KFormattedTextData {
    static constexpr int32_t kBreakWidth = 290;
    static constexpr int32_t kMaxRest = 4096;

    KFormattedTextData() = default;
    KFormattedTextData(const KFormattedTextData& other) { *this = other; }
    ~KFormattedTextData();
    // Copies the items and the template; the current format stays.
    KFormattedTextData& operator=(const KFormattedTextData& other);

    void Clear();
    int IsEmpty() const { return m_vecItems.Count() == 0 ? 1 : 0; }
    void AddString(const KBasicString& text, int32_t cutWidth, int32_t param, const KColor& color, int32_t cutLine,
                   int32_t align);
    void AddImage(const KBasicString& picName, int32_t picWidth, int32_t picHeight, int32_t align, int32_t showWidth,
                  int32_t showHeight);
    void AddNewLine();
    void AddNewLineString(const KBasicString& text, int32_t cutWidth, int32_t param, const KColor& color,
                          int32_t cutLine, int32_t align);
    void AddNewLineString(const KBasicString& text, const KColor& color, int32_t cutLine, int32_t align) {
        AddNewLineString(text, 0, 0, color, cutLine, align);
    }
    void AddNewLineImage(const KBasicString& picName, int32_t picWidth, int32_t picHeight, int32_t align,
                         int32_t showWidth, int32_t showHeight);

    KVector<SFormattedTextItem*> m_vecItems;  // owned, display order
    SFormattedTextItem m_DefaultItem;
    int32_t m_nFontSize = 14;
    int32_t m_nLineHeight = 15;
    int32_t m_nFontType = 0;
};
