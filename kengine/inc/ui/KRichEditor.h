#pragma once
// KRichEditorBase and KRichEditor: the toolkit's read-only multi-line text
// window. Paragraphs, each with a colour and a value, are laid out into
// lines of the window's width (broken at words first while
// "ENABLEENGLISHBREAKLINE" is on, core/EngineFeatureSwitches.h; a line feed
// or a backslash and "n" end a line) and shown a fixed number of rows at a
// time.
//
// At most "MaxLine" lines are kept: the oldest paragraphs go first. The
// last line can be kept in view, a single line or a short text centred,
// and the money amounts of a row drawn in their colours (the message box's
// money rows). Layouts add paragraphs with "EditParagraph" children.
//
// Main thread only.
#include <cstdint>

#include "ui/KWindowBase.h"

class TiXmlElement;

class KRichEditorBase : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KRichEditorBase)
public:
    struct SParagraph {
        int32_t m_nNumber = 0;
        int32_t m_nLineCount = 0;
        int32_t m_nValue = 0;
    };
    struct SLine {
        KBasicString m_strText;
        KColor m_Color;
        int32_t m_nParagraph = 0;
        // Drawn after the line's own text (and a space) in a colour of its
        // own; empty for none.
        KBasicString m_strTail;
        KColor m_TailColor;
        int32_t m_nTailX = 0;  // where the tail starts, from the line's left edge
    };

    static constexpr int32_t kNoRow = 255;

    void class_PropertiesSetup() override;
    void Destroy() override;
    int32_t GetWindowKind() override { return eWindowKind_RichEditor; }
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The window's keys, the editor's keys, then every "EditParagraph".
    int XMLSetProperties(TiXmlElement* element) override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;

    virtual int IsClipToParent() { return 1; }
    virtual void EraseParagraph(int32_t number);
    virtual void ClearData(int32_t all);
    // Lays a paragraph out into lines; the number of lines made.
    virtual int32_t FixStringToParagraph_ByWidth(const KBasicString& text, const KColor& color);

    // The new paragraph's number.
    int32_t AddParagraph(const KBasicString& text, const KColor& color, int32_t value, int32_t relayout);
    // Ends the last paragraph with a text in a colour of its own: after a
    // space on the paragraph's last line, or on a line of its own when it
    // does not fit there. The stored text takes it too, after a space, so a
    // new layout (RefreshData) keeps its words, in the paragraph's colour.
    // Nothing without a paragraph or a text.
    void AppendToLastParagraph(const KBasicString& text, const KColor& color);
    // The end of the line that starts the text (at least one character);
    // next: where the following line starts.
    int32_t FindLineEnd(KBasicString& text, int32_t width, int32_t& next);
    void CalcCenterPoint();
    int32_t GetLineCount() const { return m_vecLines.Count(); }
    // Lays every stored text out again (value 0), shown rows from the height.
    void RefreshData();
    void ChangeHeight(int32_t height);
    // The first shown line; past the end the last line (0 when empty).
    void SetCurrentPos(int32_t line);
    // Every stored text followed by a carriage return and a line feed.
    void GetTextContent(KBasicString& out) const;
    // The texts of all lines, joined.
    void DebugGetVecSeparateText(KBasicString& out) const;
    // The shown row at the point (relative to the editor), or kNoRow.
    int32_t GetRowAtPoint(const KPoint& point) const;
    // A row whose amounts ("$", "," and digits) are drawn in their money
    // colours over the rest drawn in the row's colour.
    void DrawMoneyColorRow(int32_t x, int32_t y, const KBasicString& text, const KColor& color, int32_t style,
                           int32_t alphaWrite, int32_t fontSize);

    KVector<SParagraph> m_vecParagraphs;
    KVector<SLine*> m_vecLines;  // owned
    KVector<KBasicString*> m_vecTexts;  // owned, as added
    KVector<KColor> m_vecColors;
    int32_t m_nFontType = 0;
    int32_t m_nFontSize = 14;
    int32_t m_nParagraphCounter = 0;
    uint16_t m_wMaxLine = 100;
    uint8_t m_byRowHeight = 12;
    uint8_t m_byShowRows = 1;
    uint16_t m_wCurrentPos = 0;
    int32_t m_bShowLastLine = 1;
    int32_t m_bCenterX = 0;
    int32_t m_bCenterY = 0;
    int32_t m_nOffsetX = 0;
    int32_t m_nOffsetY = 0;
    int32_t m_bAlphaWrite = 0;
    int32_t m_bMoneyRows = 0;

private:
    void FreeTexts();
};

class KRichEditor : public KRichEditorBase {
    DECLARE_KRUNTIME_CLASS(KRichEditor)
public:
    void class_PropertiesSetup() override;
};
