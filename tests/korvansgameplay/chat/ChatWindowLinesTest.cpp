// The chat window's lines: with a viewer (a KOrvanRichEditor child) a line's
// item link and codes are drawn as the names they stand for, in their own
// colours, the newest line stays in view and clearing empties the viewer;
// without one the lines stay the window's static texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChatTestSupport.h"
#include "EngineTestRenderer.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "chat/KOrvanChannelEdit.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KOrvansWindowManager.h"

namespace {

class ChatWindowLinesTest : public ChatWorldFixture {
protected:
    ChatWindowLinesTest() : m_ChatWindow(KOrvansWindowManager::s_pChannelSetDlg, nullptr) {
        m_Renderer.m_fCharWidth = 7.0f;
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    }
    // A chat window with its input line, and a viewer when asked for.
    KOrvanChannelSetDlg* NewWindow(bool withViewer) {
        auto* window = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 360, 160, 2, 0, 1));
        window->AddClientWindow(u"KOrvanChannelEdit", 4, 138, 352, 18, 0, 1);
        if (withViewer) {
            auto* viewer =
                static_cast<KOrvanRichEditor*>(window->AddClientWindow(u"KOrvanRichEditor", 6, 6, 348, 128, 0, 1));
            viewer->m_byShowRows = 8;
            viewer->m_byRowHeight = 16;
            viewer->m_wMaxLine = 200;
        }
        window->InitWindow();
        KOrvansWindowManager::s_pChannelSetDlg = window;
        return window;
    }
    static std::u16string LinkOf(uint32_t itemId) { return u"\\T" + PackOf(itemId) + u"\\"; }
    static std::vector<std::u16string> Rows(const KOrvanRichEditor& viewer) {
        std::vector<std::u16string> out;
        for (const KRichEditorBase::SLine* row : viewer.m_vecLines) out.emplace_back(row->m_strText.View());
        return out;
    }

    EngineTestRenderer m_Renderer;
    ValueScope<KOrvanChannelSetDlg*> m_ChatWindow;
};

TEST_F(ChatWindowLinesTest, LinksAndCodesAreDrawnAsTheNamesTheyStandFor) {
    const KColor white{255, 255, 255, 255};
    struct Case {
        const char* why;
        std::u16string line;
        int32_t color;
        std::u16string shown;
        std::u16string linkPiece;  // the piece drawn in the link's colour; empty: none
        KColor linkColor;
        KColor restColor;
    } const cases[] = {
        {"the loot notice's item link", u"You got " + LinkOf(kSwordId) + u" x1.", -1, u"You got [Sword] x1.",
         u"[Sword]", kSwordColor, white},
        {"a map code in a coloured line", u"Meet at \\MHarbour\\ now", 0x00FF8000, u"Meet at [Harbour] now",
         u"[Harbour]", KColor{255, 255, 128, 0}, KColor{255, 255, 128, 0}},
        {"a plain line", u"Grey wolf is defeated.", -1, u"Grey wolf is defeated.", u"", white, white},
        {"a backslash that starts no code stays", u"a\\b", -1, u"a\\b", u"", white, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        KOrvanChannelSetDlg* window = NewWindow(true);
        ASSERT_NE(window->GetViewer(), nullptr);
        window->ShowChannelMessage(S(c.line), 0, c.color);
        const KOrvanRichEditor& viewer = *window->GetViewer();
        ASSERT_EQ(Rows(viewer), (std::vector<std::u16string>{c.shown}));
        // The window itself draws no second copy, and keeps the line as given.
        EXPECT_EQ(window->GetStaticTextCount(), 0);
        ASSERT_EQ(window->LineCount(), 1);
        EXPECT_EQ(U(window->Lines()[0].m_strText), c.line);
        const auto* pieces = viewer.GetRowPieces(0);
        ASSERT_NE(pieces, nullptr);
        bool linkSeen = false;
        for (const auto& piece : pieces->m_vecPieces) {
            const std::u16string text(pieces->Text(piece));
            if (!c.linkPiece.empty() && text == c.linkPiece) {
                linkSeen = true;
                EXPECT_EQ(piece.m_Color, c.linkColor) << std::string(text.begin(), text.end());
            } else {
                EXPECT_EQ(piece.m_Color, c.restColor) << std::string(text.begin(), text.end());
            }
        }
        EXPECT_EQ(linkSeen, !c.linkPiece.empty());
        UI().Manager()->CloseAllDialog();
    }
}

TEST_F(ChatWindowLinesTest, TheNewestLineStaysInViewAndClearingEmptiesTheViewer) {
    KOrvanChannelSetDlg* window = NewWindow(true);
    KOrvanRichEditor* viewer = window->GetViewer();
    ASSERT_NE(viewer, nullptr);
    for (int i = 1; i <= 12; ++i) {
        const std::u16string line = u"line " + std::u16string(1, char16_t(u'a' + i));
        window->ShowChannelMessage(S(line), 0, -1);
    }
    ASSERT_EQ(viewer->GetLineCount(), 12);
    EXPECT_EQ(viewer->m_wCurrentPos, 4);  // rows 4 to 11 shown: the newest is the last row
    window->ClearHoverBoardMessage();
    EXPECT_EQ(viewer->GetLineCount(), 0);
    EXPECT_EQ(window->LineCount(), 0);
}

TEST_F(ChatWindowLinesTest, WithoutAViewerTheLinesAreTheWindowsTexts) {
    KOrvanChannelSetDlg* window = NewWindow(false);
    EXPECT_EQ(window->GetViewer(), nullptr);
    for (int i = 0; i < 10; ++i)
        window->ShowChannelMessage(S(u"line " + std::u16string(1, char16_t(u'0' + i))), 0, -1);
    ASSERT_EQ(window->GetStaticTextCount(), KOrvanChannelSetDlg::kShownLines);
    // Oldest shown first: lines 2 to 9.
    EXPECT_EQ(U(window->m_vecStaticText[0]->m_strText), u"line 2");
    EXPECT_EQ(U(window->m_vecStaticText[KOrvanChannelSetDlg::kShownLines - 1]->m_strText), u"line 9");
}

TEST_F(ChatWindowLinesTest, WithoutAViewerEveryRowHoldsItsLineAtItsPlaceAfterEachLine) {
    // Past the shown rows, each new line takes the oldest row's text and
    // every row moves up one: after every line (through more than two
    // turns of the rows), row r holds the line kShownLines - r back, at
    // y 4 + 16 r, its original text too.
    KOrvanChannelSetDlg* window = NewWindow(false);
    const int shown = KOrvanChannelSetDlg::kShownLines;
    auto line = [](int n) { return u"line " + std::u16string(1, char16_t(u'A' + n)); };
    for (int n = 0; n < 3 * shown + 3; ++n) {
        window->ShowChannelMessage(S(line(n)), 0, -1);
        const int rows = std::min(n + 1, shown);
        ASSERT_EQ(window->GetStaticTextCount(), rows) << n;
        for (int r = 0; r < rows; ++r) {
            const SStaticText* text = window->m_vecStaticText[r];
            ASSERT_NE(text, nullptr) << n << " row " << r;
            EXPECT_EQ(U(text->m_strText), line(n + 1 - rows + r)) << n << " row " << r;
            EXPECT_EQ(U(text->m_strOriginal), line(n + 1 - rows + r)) << n << " row " << r;
            EXPECT_EQ(text->m_nY, 4 + r * KOrvanChannelSetDlg::kLineHeight) << n << " row " << r;
        }
    }
}

}  // namespace
