#pragma once
// KOrvanRichEditor: the game's read-only multi-line text window (chat boards,
// mail and bulletin texts, descriptions; layout class "KOrvanRichEditor",
// window kind 6). Over the toolkit's rich editor it adds the in-text codes
// of the chat manager (links and colour markers between backslashes), rows
// drawn as pieces of their own colours, per-row link records with a hit
// test that hands clicks and hovering to the parent, paragraphs from the
// string table ("EditParagraph" with "StringInfoID") and three read-backs.
//
// The parent hears OnCommand((kind << 16) | event, address of the link
// record), event 1 left click, 2 right click, 57 hover; the record lives
// until its paragraph is erased, the paragraphs are laid out again or the
// editor is cleared, so it outlives the call.
//
// Choices of this widget (docs/game-windows.md, "Game rich editor"):
// - a paragraph is broken at words (ENABLEENGLISHBREAKLINE) before its codes
//   are parsed, so link positions always match the rows;
// - the marker colour of a "c" code lasts to the end of its paragraph, never
//   into the next paragraph or another editor;
// - erasing an unknown paragraph logs and changes nothing.
//
// Main thread only.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/HyperLinkData.h"
#include "ui/KRichEditor.h"

class KOrvanRichEditor : public KRichEditor {
    DECLARE_KRUNTIME_CLASS(KOrvanRichEditor)
public:
    static constexpr uint8_t kLinkCursor = 12;
    static constexpr uint32_t kEventLClick = 1;
    static constexpr uint32_t kEventRClick = 2;
    static constexpr uint32_t kEventHover = 57;

    // The pieces of one row. A piece's text is a stretch of its row's text
    // (every piece shows characters of the row as cut), so pieces keep its
    // place and length and the row's text is kept once, by the row.
    struct SSEPARATEROWSTRING {
        struct SPiece {
            int32_t m_nX = 0;       // from the row's left edge
            int32_t m_nStart = 0;   // in the row's text
            int32_t m_nLength = 0;
            KColor m_Color;
        };
        const KBasicString* m_pRowText = nullptr;  // owned by the row
        std::vector<SPiece> m_vecPieces;
        std::u16string_view Text(const SPiece& piece) const {
            if (!m_pRowText) return {};
            const std::u16string_view row = m_pRowText->View();
            if (piece.m_nStart < 0 || size_t(piece.m_nStart) >= row.size()) return {};
            return row.substr(size_t(piece.m_nStart), size_t(std::max(piece.m_nLength, 0)));
        }
        void ClearData() { m_vecPieces.clear(); }
        ~SSEPARATEROWSTRING() { ClearData(); }
    };

    void class_PropertiesSetup() override;
    void Destroy() override;
    int32_t GetWindowKind() override { return eWindowKind_OrvanRichEditor; }
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnLeaveWindow() override;

    void EraseParagraph(int32_t number) override;
    void ClearData(int32_t all) override;
    int32_t FixStringToParagraph_ByWidth(const KBasicString& text, const KColor& color) override;
    // All paragraphs as shown, each followed by "\r\n".
    virtual void GetTextParsedContent(KBasicString& out);

    // Rewrites the text, codes replaced by their display texts; appends one
    // record per accepted code with its start and end character.
    void ParseSpecialString(KBasicString& text, std::vector<SHyperLinkData>& links, const KColor& color);
    void ParseSpecialString(KBasicString& text);
    // The pieces of one row and the links placed on it.
    void SeparateRowString(int32_t rowIndex, const KBasicString& row, std::vector<SHyperLinkData>& pending,
                           int32_t rowLength);
    // The link under a point relative to the editor's top-left corner.
    SHyperLinkData* MouseCursorInLink(const KPoint& point);
    // The shown text of the last paragraph, row by row.
    void GetLastSeperateRowString(KBasicString& out);
    // The texts of all pieces of all rows.
    void DebugGetVecSeparateText(KBasicString& out) const;

    int32_t GetLinkCount() const { return int32_t(m_vecpLinks.size()); }
    SHyperLinkData* GetLink(int32_t index) const {
        return index >= 0 && index < GetLinkCount() ? m_vecpLinks[size_t(index)] : nullptr;
    }
    const SSEPARATEROWSTRING* GetRowPieces(int32_t row) const {
        return row >= 0 && row < int32_t(m_vecpRowPieces.size()) ? m_vecpRowPieces[size_t(row)] : nullptr;
    }

    ~KOrvanRichEditor() override;

private:
    void FreePiecesAndLinks();
    KPoint LocalPoint(const KPoint& origin, const KPoint& cursor) const;

    std::vector<SSEPARATEROWSTRING*> m_vecpRowPieces;  // owned, one per row
    std::vector<SHyperLinkData*> m_vecpLinks;          // owned, rows ascending
    // The colour marker of the paragraph being laid out.
    int32_t m_bMarkerOn = 0;
    KColor m_MarkerColor{255, 0, 0, 0};
    KColor m_CurrentRowColor{255, 0, 0, 0};  // the colour of the paragraph being laid out
    std::u16string m_strMeasure;              // reused for measuring row starts
    std::u16string m_strDraw;                 // reused for drawing pieces
};
