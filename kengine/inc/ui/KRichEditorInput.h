#pragma once
// KRichEditorInput: the toolkit's multi-line text input (layout class
// "KRichEditorInput", window kind 5). The text is a list of characters,
// each with its own colour, blink flag and brightness, wrapped into rows by
// a pixel width ("MaxLength") and by line feeds and scrolled by whole rows.
// The mouse selects characters; the owner recolours, blinks or brightens
// the selection. No text code is interpreted: every character is stored as
// typed, only "\I" (the item code) cannot be formed by typing.
//
// The owner (parent) hears of changes through OnCommand, sub-command 2:
// 0x2000a with the counted length after an edit, 0x2000b with the first
// visible row after a key that moved the cursor; in chat mode Enter sends
// OnEditNotify(1, this) instead of breaking the line.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KVector.h"
#include "ui/KWindowBase.h"

class TiXmlElement;
class KViewport;

// A character as exported (what the owner sends or shows elsewhere).
struct SColorTextChar {
    uint8_t m_byBlink = 0;
    char16_t m_wChar = 0;
    float m_fWidth = 0.0f;  // pixels at font size 14
    KColor m_Color;         // the base colour changed by the brightness operation
};

// A character as edited and drawn.
struct SSelectTextChar {
    uint8_t m_bySelected = 0;
    float m_fWidth = 0.0f;
    KColor m_Color;  // the base colour
    KBasicString m_strText;
};

class KRichEditorInput : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KRichEditorInput)
public:
    static constexpr int32_t kFontSize = 14;
    static constexpr int32_t kRowHeight = 16;
    static constexpr int32_t kRunRecords = 10;
    static constexpr uint32_t kSubCommand = 2;  // "RichEditorInput"
    static constexpr uint32_t kNotifyLength = (kSubCommand << 16) | 10;
    static constexpr uint32_t kNotifyRow = (kSubCommand << 16) | 11;

    void class_PropertiesSetup() override;
    void Destroy() override;
    int32_t GetWindowKind() override { return eWindowKind_RichEditorInput; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnChar(const char16_t* text) override;
    int OnKey(uint8_t key) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    void OnObtainFocus() override;
    void OnLoseFocus() override;
    int NeedIMEInput() override { return 1; }

    virtual int OnBackspace();
    virtual void OnDelete();
    // Puts the cursor at the column of the row (the column cut to the row).
    virtual void MoveEditCursor(int32_t column, int32_t row);
    // The cursor to the character nearest the point inside the window.
    virtual void MoveEditCursorInPixel(int32_t x, int32_t y);
    // Escape: the input lets go of the key focus.
    void OnEsc();

    // ---- the owner's operations ----
    // Inserts the text at the cursor as it stands (no limit, no code).
    void SetDefaultContent(const KBasicString& text);
    void ClearContent();
    void GetPureTextContent(KBasicString& out) const;
    // Without the units 13 and 10.
    void GetNoNLPureTextContent(KBasicString& out) const;
    void GetNoNewLineContent(KVector<SColorTextChar>& out) const;
    void SetColorToSelectedWords(const KColor& color);
    void SetBlinkToSelectedWords(uint8_t flag);
    // 0 copies the base colour to the exported one, 1 darker, 2 brighter.
    void SetBrightnessToSelectedWords(int32_t type);
    void SetSelectedWords(uint8_t flag);
    void ResetAllSelectedWords();
    void SetStartRow(int32_t row) { m_nStartRow = row; }
    uint16_t GetRowCount() const { return uint16_t(m_vecRowHead.Count()); }
    uint16_t GetTextLength() const { return uint16_t(m_nTextLength); }
    // The cursor's pixel place inside the window plus (2, 2).
    void GetCursorPixelPos(KPoint& out) const;
    // The region-weighted length: the edit box's rule (KEdit::CalculateLength).
    static int32_t CalculateLength(const KBasicString& text);
    // The "\I" guards: 1 allows, 0 refuses.
    int32_t CheckOnCharLimit(const char16_t* text) const;
    int32_t CheckOnKeyLimit(uint8_t key) const;
    void GetRowHeadEndPos();
    int32_t ComputeCurrRow(int32_t index) const;
    int32_t ComputeCurrCol(int32_t index) const;

    int32_t GetCharCount() const { return m_vecSelectChars.Count(); }
    int32_t GetCursorIndex() const { return m_nCursorRowHead + int32_t(m_wCursorCol); }
    char16_t CharAt(int32_t index) const;

    KOwnedPtrVector<SSelectTextChar> m_vecRuns;  // reused by drawing
    int32_t m_nRunCount = 0;
    KOwnedPtrVector<SSelectTextChar> m_vecSelectChars;
    KOwnedPtrVector<SColorTextChar> m_vecColorChars;
    KVector<int32_t> m_vecRowHead;
    KVector<int32_t> m_vecRowEnd;
    int32_t m_nCursorRowHead = 0;
    int32_t m_nRowCount = 0;
    int32_t m_nStartRow = 0;
    int32_t m_nMaxShowRow = 1;
    int32_t m_nMaxLine = 0;
    int32_t m_nMaxWord = 256;
    int32_t m_nTextLength = 0;
    KColor m_CursorColor{255, 255, 255, 0};
    uint16_t m_wCursorX = 0;
    uint16_t m_wCursorY = 0;
    uint16_t m_wMaxLength = 280;  // the wrap width
    uint8_t m_byCursorWidth = 8;
    uint16_t m_wCursorCol = 0;
    int32_t m_bCursorOn = 1;
    double m_dBlinkTimer = 0.0;
    int32_t m_nSelectStart = 0;
    int32_t m_nSelectEnd = 0;
    int32_t m_bSelecting = 0;
    int32_t m_bChatMode = 0;
    KWindowBase* m_pSelectMarker = nullptr;  // the first child, not owned
    int32_t m_bEditable = 1;

protected:
    void OnEnter();
    void InsertChar(int32_t index, char16_t unit, float width);
    void RemoveChar(int32_t index);
    void Notify(uint32_t command, intptr_t value);

private:
    // Row and column of the index (clamped to the text); scrolls so that
    // the row shows when scroll is set.
    void PlaceCursorAt(int32_t index, bool scroll);
    float CharWidth(char16_t unit) const;
    // Rows the text would have with `unit` inserted at `index`.
    int32_t RowsWithInsert(int32_t index, char16_t unit) const;
    template <class Visit>
    void ForSelected(Visit visit);
    void ComputeRows(const std::u16string& units, KVector<int32_t>& heads, KVector<int32_t>& ends) const;
    std::u16string Units() const;
    void DrawRow(int32_t row, int32_t x, int32_t y);
};
