#pragma once
// KOrvanEdit: the single-line edit of the chat input bar (layout class
// "KOrvanEdit"). Over the toolkit edit it adds
// - chat commands at the start of the line ("/" + a command word + a blank)
//   that switch the chat window's chat type and vanish from the text;
// - the chat type's label drawn in front of the text, in the chat type's
//   colour, which plain typed text takes too;
// - the chat manager's codes between backslashes shown as their display
//   texts, crossed by the cursor and removed by Backspace as one unit;
// - a counted length that includes the label and the display texts, and
//   horizontal scrolling over the shown pieces.
//
// Positions (cursor, raw lengths) count characters of the separated line:
// the stored line with its item link's packed data taken out ("\T\" stays).
//
// Choices of this widget (docs/game-windows.md, "Chat input line"):
// - a chat type outside the table is logged and range chat (16) is shown;
// - InsertWindowText refuses a text that would not fit whole (the edit's
//   cut would otherwise split an item link's packed data);
// - a command word never matches an empty channel word.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/HyperLinkData.h"
#include "ui/KEdit.h"

class KOrvanChannelSetDlg;

class KOrvanEdit : public KEdit {
    DECLARE_KRUNTIME_CLASS(KOrvanEdit)
public:
    // One shown piece: the label, plain typed text or a special string.
    struct SSeparateText {
        int32_t m_nX = 0;  // from the left edge of the text area
        KBasicString m_strText;
        KColor m_Color;
        int32_t m_nRawLength = 0;  // characters of the separated line it stands for
        int32_t m_bPlain = 0;      // 1 typed text; 0 label or special string
    };
    // A row of the chat type table.
    struct SChatTypeRow {
        int32_t m_nChatType;
        KColor m_Color;
    };
    static constexpr int32_t kScrollMargin = 20;
    static constexpr int32_t kInsertMargin = 18;
    static constexpr int32_t kRangeChat = 16;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void OnObtainFocus() override { KEdit::OnObtainFocus(); }
    int OnBackspace() override;
    void InsertWindowText(const KBasicString& text) override;
    void OnEsc() override;
    void MoveEditCursor(int32_t position) override;
    void MoveEditCursorInPixel(int32_t x) override;
    void CalculateAllLength() override;

    // Rebuilds the pieces of the separated line; runs a chat command at its
    // start first (which may shorten the line).
    void ParseSpecialString(KBasicString& separated, const SChatItemPack* pack);
    // The correction that keeps a cursor position out of a special string,
    // with the piece and the offset in it.
    int32_t GetSeparateTextIndex(int32_t position, int32_t& piece, int32_t& offset) const;
    // A new chat type's label and colour show at once.
    void UpdateChatInfo();

    // The chat type's label and colour; false for a chat type outside the
    // table.
    static bool BuildChatLabel(int32_t chatType, KBasicString& label, KColor& color);
    // The chat window's current chat type (range chat without a window).
    static int32_t CurrentChatType();
    static KOrvanChannelSetDlg* ChatWindow();

    const std::vector<SSeparateText>& GetPieces() const { return m_vecSeparateText; }

protected:
    // The separated line: 0 link separated (pack filled), 101 none, other
    // values malformed.
    int SeparateLine(KBasicString& separated, SChatItemPack& pack);
    int32_t MeasureWidth(const KBasicString& text) { return CalcTextWidthWithMode(text); }

    std::vector<SSeparateText> m_vecSeparateText;
    int32_t m_nFirstVisibleRaw = 0;  // raw position where the shown pieces start
};
