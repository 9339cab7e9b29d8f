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
#include <memory>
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
    // ParseSpecialString into links[count] on (records there are reused as
    // new); `count` ends past the last accepted record.
    void ParseSpecialStringInto(KBasicString& text, std::vector<SHyperLinkData>& links, size_t& count,
                                const KColor& color);
    // SeparateRowString over the records of `pending` from `first` to `end`;
    // advances `first` past the records it placed instead of erasing them,
    // and `end` past a record it adds for a link that goes on in the next row.
    void SeparateRowStringFrom(int32_t rowIndex, const KBasicString& row, std::vector<SHyperLinkData>& pending,
                               size_t& first, size_t& end, int32_t rowLength);
    // A link record for SeparateRowString: a spare one when there is one.
    SHyperLinkData* TakeLinkRecord(SHyperLinkData&& from);
    // A dropped link's record, kept for the next link placed.
    void DropLinkRecord(SHyperLinkData* link);
    // A row's pieces: a spare record (its list keeps its room) when there is one.
    SSEPARATEROWSTRING* TakeRowPieces();
    // A dropped row's pieces, kept for the next row laid out.
    void DropRowPieces(SSEPARATEROWSTRING* pieces);
    KPoint LocalPoint(const KPoint& origin, const KPoint& cursor) const;

    std::vector<SSEPARATEROWSTRING*> m_vecpRowPieces;  // owned, one per row
    // Owned: the pieces of cleared and erased rows, for the next rows (a
    // chat board erases its oldest paragraph for every new one).
    std::vector<SSEPARATEROWSTRING*> m_vecpSpareRows;
    std::vector<SHyperLinkData*> m_vecpLinks;          // owned, rows ascending
    // The link records, owned in blocks and handed out in order: a chat
    // board places and drops links all the time, and a record of its own
    // per link (about 300 bytes, scattered over the heap) cost more than the
    // link's layout. Clearing the editor hands the blocks out again from the
    // start; a record dropped on its own waits in the spare list.
    static constexpr size_t kLinkBlockRecords = 64;
    std::vector<std::unique_ptr<SHyperLinkData[]>> m_vecLinkBlocks;
    size_t m_nLinkRecordsUsed = 0;  // handed out from the blocks, in order
    size_t m_nLinkRecordsHeld = 0;  // the most handed out at once: the records that held a link
    std::vector<SHyperLinkData*> m_vecpSpareLinks;
    std::vector<SHyperLinkData> m_vecPendingLinks;  // reused: the links of the paragraph being laid out
    std::u16string m_strParseWork;                  // reused: the text being parsed
    // The colour marker of the paragraph being laid out.
    int32_t m_bMarkerOn = 0;
    KColor m_MarkerColor{255, 0, 0, 0};
    KColor m_CurrentRowColor{255, 0, 0, 0};  // the colour of the paragraph being laid out
    std::u16string m_strMeasure;              // reused for measuring row starts
    std::u16string m_strDraw;                 // reused for drawing pieces
};
