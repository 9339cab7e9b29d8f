#pragma once
// KLabel: the text label of the game windows (layout class "KLabel"). Over
// the toolkit's simple label it adds line breaks written as backslash + "n",
// an optional label width each paragraph is fitted to (cut by characters,
// wrapped at words, or shortened with "..." by ENABLEENGLISHBREAKLINE and
// the word-wrapping flag), anchoring of the lines by the window's "HAlign",
// and in the English regions a hit area fitted to the text with a tip that
// shows a shortened text whole. Links and colour codes are shown as written.
//
// A character wider than the label width still takes a line of its own, so
// the layout always makes progress.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "ui/KFormattedTextData.h"
#include "ui/KSimpleLabel.h"

class KLabel : public KSimpleLabel {
    DECLARE_KRUNTIME_CLASS(KLabel)
public:
    static constexpr int32_t kLineSpacing = 4;
    static constexpr int32_t kMinCutWidth = 24;
    static constexpr int32_t kTipWidth = 290;

    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    using KSimpleLabel::MouseCursorInWindow;
    void OnIntoWindow() override;
    void OnLeaveWindow() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void SetStaticText(const KBasicString& text, int32_t index) override;
    using KSimpleLabel::SetStaticText;

    // Lays the text out; the money-colour result (0 without a static text).
    int SetText(const KBasicString& text);
    void SetLabelWidth(int32_t width);
    void SetTextSize(int32_t size);
    void ParseSpecialString(const KBasicString& text);
    void FixStringToParagraph_ByWidth(const KBasicString& paragraph);
    void AdjustAlign();

    const std::vector<KBasicString>& GetLines() const { return m_vecLines; }
    const std::vector<int32_t>& GetLineOffsets() const { return m_vecLineOffsets; }

    int32_t m_nMaxLineWidth = 0;
    int32_t m_bWordWrapping = 0;
    std::vector<KBasicString> m_vecLines;
    std::vector<int32_t> m_vecLineOffsets;
    int32_t m_nLabelWidth = -1;
    KFormattedTextData m_TipData;

private:
    int32_t Width(const KBasicString& text) const;
    void AddLine(const KBasicString& line, bool widest);
    int32_t BoxShift(int32_t width) const;
};
