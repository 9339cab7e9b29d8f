// The game rich editor: rows of pieces, per-row link records and their hit
// test, the paragraph-local marker colour, erasing paragraphs, the
// read-backs and the layout's string-table paragraphs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "../chat/ChatTestSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// Checks how the rich editor turns coded text into rows, pieces and link records, and how those
// answer clicks, hovering, erasing and drawing. Text goes in through Add, the editor breaks it
// into rows of pieces, and each code leaves records that say which row and pixels it covers; the
// tests read both sides back and compare them. The renderer gives each character 10 pixels, so
// expected positions are plain sums, and a row of the default editor takes nine characters. What
// the editor sends to its parent is read from the test dialog's command list.
class OrvanRichEditorTest : public ChatWorldFixture {
protected:
    OrvanRichEditorTest() {
        m_Renderer.m_fCharWidth = 10.0f;  // every character 10 pixels at size 14
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pDialog = UI().Dialog(0x110, 0, 0, 600, 400, 2);
        m_pEditor = NewEditor();
    }
    // Each editor gets the same place and size in the shared dialog, so two editors given the same
    // text can be compared record by record. Rows are 12 pixels high: y 5 falls on row 0 and y 17
    // on row 1.
    KOrvanRichEditor* NewEditor() {
        auto* editor =
            static_cast<KOrvanRichEditor*>(m_pDialog->AddClientWindow(u"KOrvanRichEditor", 20, 30, 100, 120, 0, 1));
        editor->m_byShowRows = 10;
        editor->m_byRowHeight = 12;
        editor->m_wMaxLine = 100;
        return editor;
    }
    // Returns AddParagraph's result, which the tests hand to EraseParagraph as the paragraph's id.
    int32_t Add(const std::u16string& text, KColor color = KColor{255, 200, 200, 200}) {
        return m_pEditor->AddParagraph(S(text), color, 0, 0);
    }
    // A click at a point relative to the editor.
    void Click(int32_t x, int32_t y, bool left = true) {
        // The handlers take the cursor in the dialog's coordinates, so the editor's own position
        // is added: a click at 75,5 is passed as 95,35.
        const KPoint cursor{m_pEditor->m_nX + x, m_pEditor->m_nY + y};
        if (left)
            m_pEditor->OnLButtonDown(KPoint{0, 0}, cursor);
        else
            m_pEditor->OnRButtonDown(KPoint{0, 0}, cursor);
    }
    // The row must exist, since the pieces are read without a null check. Text is fetched through
    // the row because a piece alone doesn't give it.
    std::vector<std::u16string> PiecesOf(int32_t row) {
        std::vector<std::u16string> out;
        const auto* pieces = m_pEditor->GetRowPieces(row);
        for (const auto& piece : pieces->m_vecPieces) out.emplace_back(pieces->Text(piece));
        return out;
    }

    EngineTestRenderer m_Renderer;
    KTestDialog* m_pDialog = nullptr;
    KOrvanRichEditor* m_pEditor = nullptr;
};

TEST_F(OrvanRichEditorTest, ALinkOverARowEndGivesTwoRecordsSendingTheSameKind) {
    // Shown as "abcdef[Longname] end". Nine characters fit a row, so the link is cut after "[Lo"
    // and the last two characters make a third row.
    Add(u"abcdef\\NLongname\\ end");
    ASSERT_EQ(m_pEditor->GetLineCount(), 3);
    EXPECT_EQ(PiecesOf(0), (std::vector<std::u16string>{u"abcdef", u"[Lo"}));
    EXPECT_EQ(PiecesOf(1), (std::vector<std::u16string>{u"ngname]", u" e"}));
    ASSERT_EQ(m_pEditor->GetLinkCount(), 2);
    const SHyperLinkData* first = m_pEditor->GetLink(0);
    const SHyperLinkData* second = m_pEditor->GetLink(1);
    EXPECT_EQ(first->nRow, 0);
    // Six characters stand before the link, so it starts at 6 * 10 = 60, and the three that fit
    // end it at 90. The rest starts row 1 at 0 and its seven characters end at 70.
    EXPECT_EQ(first->m_nStart, 60);
    EXPECT_EQ(first->m_nEnd, 90);
    EXPECT_EQ(second->nRow, 1);
    EXPECT_EQ(second->m_nStart, 0);
    EXPECT_EQ(second->m_nEnd, 70);
    Click(75, 5);
    Click(30, 17, false);
    Click(95, 17);  // beyond the link on row 1: nothing
    // The command carries the link kind in its high word and the button in its low word, 1 for
    // left and 2 for right. The other value is the address of the record that was hit.
    const uint32_t kind = uint32_t(HyperLinkName) << 16;
    ASSERT_EQ(m_pDialog->m_vecCommand.size(), 2u);
    EXPECT_EQ(m_pDialog->m_vecCommand[0], (std::pair<uint32_t, intptr_t>{kind | 1, reinterpret_cast<intptr_t>(first)}));
    EXPECT_EQ(m_pDialog->m_vecCommand[1], (std::pair<uint32_t, intptr_t>{kind | 2, reinterpret_cast<intptr_t>(second)}));
    // The record of the cut-off tail still holds the link's whole text, so a click on either half
    // gives the parent the same name.
    EXPECT_EQ(U(reinterpret_cast<const SHyperLinkData*>(m_pDialog->m_vecCommand[1].second)->m_strText), u"[Longname]");
}

TEST_F(OrvanRichEditorTest, TheMarkerColourStaysInItsParagraph) {
    const KColor paragraph{255, 200, 200, 200};
    Add(u"ab\\cR255G000B000\\red\\/c\\cd");
    Add(u"\\cR000G255B000\\green and on");  // left open
    Add(u"plain");
    KOrvanRichEditor* other = NewEditor();
    other->AddParagraph(KBasicString(u"other"), paragraph, 0, 0);
    const auto* row0 = m_pEditor->GetRowPieces(0);
    const auto& first = row0->m_vecPieces;
    // The opening and closing markers take a piece each, at index 1 and 3, which is why the
    // visible texts are at 0, 2 and 4.
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(std::u16string(row0->Text(first[0])), u"ab");
    EXPECT_EQ(first[0].m_Color, paragraph);
    EXPECT_EQ(std::u16string(row0->Text(first[2])), u"red");
    EXPECT_EQ(first[2].m_Color, (KColor{255, 255, 0, 0}));
    EXPECT_EQ(std::u16string(row0->Text(first[4])), u"cd");
    EXPECT_EQ(first[4].m_Color, paragraph);
    const auto& green = m_pEditor->GetRowPieces(1)->m_vecPieces;
    EXPECT_EQ(green.back().m_Color, (KColor{255, 0, 255, 0}));
    // The open green paragraph is twelve characters long and wraps, so the row of "plain" is found
    // from the line count and not from the paragraph's number.
    const int32_t last = m_pEditor->GetLineCount() - 1;
    EXPECT_EQ(m_pEditor->GetRowPieces(last)->m_vecPieces[0].m_Color, paragraph);
    EXPECT_EQ(other->GetRowPieces(0)->m_vecPieces[0].m_Color, paragraph);
}

TEST_F(OrvanRichEditorTest, ErasingAMiddleParagraphLowersLaterRowsAndHoverStillFindsThem) {
    Add(u"\\NAa\\");
    // The 38 shown characters take five rows, so the last link starts out on row 6 and must be on
    // row 1 once this paragraph is gone.
    const int32_t middle = Add(u"one two three four five six seven \\NBb\\");
    Add(u"\\NCc\\ x");
    const int32_t middleRows = m_pEditor->m_vecParagraphs[1].m_nLineCount;
    ASSERT_GT(middleRows, 1);
    const int32_t lastRowBefore = m_pEditor->GetLink(m_pEditor->GetLinkCount() - 1)->nRow;
    m_pEditor->EraseParagraph(middle);
    ASSERT_EQ(m_pEditor->GetLinkCount(), 2);
    const SHyperLinkData* moved = m_pEditor->GetLink(1);
    EXPECT_EQ(moved->nRow, lastRowBefore - middleRows);
    // Hovering at the lowered row must return the very same record, which shows that the hit test
    // and the stored row number were moved together.
    EXPECT_EQ(m_pEditor->MouseCursorInLink(KPoint{10, moved->nRow * 12 + 3}), moved);
    EXPECT_EQ(PiecesOf(moved->nRow), (std::vector<std::u16string>{u"[Cc]", u" x"}));
    // An unknown paragraph: logged, nothing changes.
    KLogCapture log;
    m_pEditor->EraseParagraph(99);
    EXPECT_TRUE(log.Contains(u"KOrvanRichEditor::EraseParagraph Invalid Paragraph! id=99"));
    EXPECT_EQ(m_pEditor->GetLinkCount(), 2);
    EXPECT_EQ(m_pEditor->GetLineCount(), 2);
}

// Link records are reused once their links are dropped (a cleared editor, an
// erased paragraph): every reused record must read exactly as a new one.
TEST_F(OrvanRichEditorTest, ReusedLinkRecordsReadAsNewOnes) {
    const std::vector<std::u16string> before = {u"\\cR255G000B000\\red\\/c\\ and \\NLongername\\ here",
                                                u"\\NAa\\ \\NBb\\ \\NCc\\ \\NDd\\ \\NEe\\"};
    const std::vector<std::u16string> after = {u"x \\NZz\\", u"\\CR000G255B000\\\\NGuide\\\\/C\\ y",
                                               u"one two three \\NQq\\ four"};
    using Record = std::tuple<std::u16string, int32_t, int32_t, int32_t, int32_t, uint32_t, int32_t, uint32_t>;
    // Copies the compared fields out of each record, so two editors can be matched by value
    // although their records have different addresses.
    auto links = [](KOrvanRichEditor* editor) {
        std::vector<Record> out;
        for (int32_t i = 0; i < editor->GetLinkCount(); ++i) {
            const SHyperLinkData* l = editor->GetLink(i);
            out.emplace_back(U(l->m_strText), int32_t(l->m_wKind), l->nRow, l->m_nStart, l->m_nEnd,
                             l->m_Color.ToARGB(), l->m_nValue, l->m_dwItemId);
        }
        return out;
    };
    // This editor has never dropped a link, so its records are the measure for the reused ones.
    KOrvanRichEditor* fresh = NewEditor();
    for (const std::u16string& text : after) fresh->AddParagraph(S(text), KColor{255, 200, 200, 200}, 0, 0);
    const std::vector<Record> want = links(fresh);
    ASSERT_GE(want.size(), 4u);

    // Cleared: every record goes back at once.
    for (int round = 0; round < 2; ++round) {
        for (const std::u16string& text : before) Add(text);
        m_pEditor->ClearData(1);
        EXPECT_EQ(m_pEditor->GetLinkCount(), 0);
        for (const std::u16string& text : after) Add(text);
        EXPECT_EQ(links(m_pEditor), want) << "round " << round;
        m_pEditor->ClearData(1);
    }
    // Erased paragraphs: their records wait and are taken by the next links.
    const int32_t first = Add(before[0]);
    const int32_t second = Add(before[1]);
    // Both paragraphs must go before the next texts are added: a remaining one would push their
    // rows down and the records would no longer equal the fresh editor's.
    m_pEditor->EraseParagraph(second);
    m_pEditor->EraseParagraph(first);
    ASSERT_EQ(m_pEditor->GetLinkCount(), 0);
    for (const std::u16string& text : after) Add(text);
    EXPECT_EQ(links(m_pEditor), want);

    // A link cut by a row end after a paragraph of more links (whose pending
    // records are still there): two records, as in an editor's first paragraph.
    m_pEditor->ClearData(1);
    Add(before[1]);
    // Row and link counts are read before the cut link is added, so the checks below are offsets
    // from whatever the five-link paragraph took up.
    const int32_t rows = m_pEditor->GetLineCount();
    const int32_t placed = m_pEditor->GetLinkCount();
    Add(u"abcdef\\NLongname\\ end");
    ASSERT_EQ(m_pEditor->GetLinkCount(), placed + 2);
    const SHyperLinkData* head = m_pEditor->GetLink(placed);
    const SHyperLinkData* tail = m_pEditor->GetLink(placed + 1);
    EXPECT_EQ(U(head->m_strText), u"[Longname]");
    EXPECT_EQ(U(tail->m_strText), u"[Longname]");
    EXPECT_EQ(head->nRow, rows);
    EXPECT_EQ(head->m_nStart, 60);
    EXPECT_EQ(head->m_nEnd, 90);
    EXPECT_EQ(tail->nRow, rows + 1);
    EXPECT_EQ(tail->m_nStart, 0);
    EXPECT_EQ(tail->m_nEnd, 70);
    EXPECT_EQ(PiecesOf(rows), (std::vector<std::u16string>{u"abcdef", u"[Lo"}));
    EXPECT_EQ(PiecesOf(rows + 1), (std::vector<std::u16string>{u"ngname]", u" e"}));
}

// A map position (kind 28) reaches the parent on a left click or a hover
// only with the mission scene links on, though the click is taken either
// way; a right click always reaches it. Moving off the links hides the
// link tip only with the switch on; leaving the editor always does.
TEST_F(OrvanRichEditorTest, MapPositionsFollowTheMissionSceneLinkSwitch) {
    m_pEditor->m_nWidth = 300;  // one row
    Add(u"\\m10010X5Y6\\ \\NBob\\");  // "Harbour [Bob]": x 0..70, then 80..130
    ASSERT_EQ(m_pEditor->GetLinkCount(), 2);
    ASSERT_EQ(m_pEditor->GetLink(0)->m_wKind, HyperLinkMapPosition);
    // The parent is sent the records' addresses, so these are taken after both links are placed,
    // and no text is added while the cases run.
    const intptr_t map = reinterpret_cast<intptr_t>(m_pEditor->GetLink(0));
    const intptr_t name = reinterpret_cast<intptr_t>(m_pEditor->GetLink(1));
    const uint32_t mapKind = uint32_t(HyperLinkMapPosition) << 16, nameKind = uint32_t(HyperLinkName) << 16;
    using Commands = std::vector<std::pair<uint32_t, intptr_t>>;
    struct SCase {
        const char* name;
        int32_t missionLinks;
        // The action is stored and run later, because the switch has to be set for its case first.
        // Result is the handler's return value, sent the commands the dialog got, and hides the
        // number of times the link tip was hidden.
        std::function<int()> act;
        int result;
        Commands sent;
        int32_t hides;
    };
    const KPoint editor{m_pEditor->m_nX, m_pEditor->m_nY};
    auto at = [editor](int32_t x, int32_t y) { return KPoint{editor.x + x, editor.y + y}; };
    // The x is captured by value, since it is a parameter that is gone by the time the returned
    // action runs; what is captured by reference lives as long as the test body.
    auto left = [&](int32_t x) { return [&, x] { return m_pEditor->OnLButtonDown(KPoint{0, 0}, at(x, 5)); }; };
    auto right = [&](int32_t x) { return [&, x] { return m_pEditor->OnRButtonDown(KPoint{0, 0}, at(x, 5)); }; };
    auto move = [&](int32_t x) { return [&, x] { return m_pEditor->OnMouseMove(KPoint{0, 0}, at(x, 5), 1, 0); }; };
    auto leave = [&] { return [&] { m_pEditor->OnLeaveWindow(); return 1; }; };
    // At y 5, x 30 is on the map link, x 100 on the name and x 75 in the blank between them.
    // Hovering sends its own low word, 57, in place of a button's.
    const SCase cases[] = {
        {"left on the map, switch off", 0, left(30), 1, {}, 0},
        {"left on the map, switch on", 1, left(30), 1, {{mapKind | 1, map}}, 0},
        {"left on a name, switch off", 0, left(100), 1, {{nameKind | 1, name}}, 0},
        {"right on the map, switch off", 0, right(30), 1, {{mapKind | 2, map}}, 0},
        {"left on no link", 1, left(75), 0, {}, 0},
        {"over the map, switch off", 0, move(30), 1, {}, 0},
        {"over the map, switch on", 1, move(30), 1, {{mapKind | 57, map}}, 0},
        {"off the links, switch off", 0, move(75), 1, {}, 0},
        {"off the links, switch on", 1, move(75), 1, {}, 1},
        {"leaving, switch off", 0, leave(), 1, {}, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_ENABLEMISSIONSCENEHYPERLINK, c.missionLinks);
        // Cleared for each case, so what one action sent or hid is not counted for the next.
        m_pDialog->m_vecCommand.clear();
        m_pDialog->m_nHideLinkTips = 0;
        EXPECT_EQ(c.act(), c.result);
        EXPECT_EQ(m_pDialog->m_vecCommand, c.sent);
        EXPECT_EQ(m_pDialog->m_nHideLinkTips, c.hides);
    }
}

// The two-character line-break escape opens no link: it ends its row as two
// spaces, and the code after it is still a link, on the next row.
TEST_F(OrvanRichEditorTest, TheLineBreakEscapeEndsItsRowAndOpensNoLink) {
    Add(u"ab\\ncd\\NBob\\");
    ASSERT_EQ(m_pEditor->GetLineCount(), 2);
    EXPECT_EQ(PiecesOf(0), (std::vector<std::u16string>{u"ab  "}));
    EXPECT_EQ(PiecesOf(1), (std::vector<std::u16string>{u"cd", u"[Bob]"}));
    ASSERT_EQ(m_pEditor->GetLinkCount(), 1);
    // "cd" takes the first 20 pixels of row 1 and "[Bob]" the next 50. The same x on row 0 must
    // find nothing, so the hit test has to go by the row as well.
    const SHyperLinkData* link = m_pEditor->GetLink(0);
    EXPECT_EQ(link->nRow, 1);
    EXPECT_EQ(link->m_nStart, 20);
    EXPECT_EQ(link->m_nEnd, 70);
    EXPECT_EQ(m_pEditor->MouseCursorInLink(KPoint{30, 17}), link);
    EXPECT_EQ(m_pEditor->MouseCursorInLink(KPoint{30, 5}), nullptr);
}

TEST_F(OrvanRichEditorTest, HitTestEdges) {
    Add(u"\\NAbc\\");  // "[Abc]": x 0..50 on row 0
    // The left edge is outside the link and the right edge inside: x 0 misses, 1 and 50 hit, 51
    // misses. Likewise y 0 misses, 11 still hits, and 13 is past the single 12-pixel row.
    struct Case {
        KPoint point;
        bool hit;
    } const cases[] = {
        {{0, 5}, false},  {{1, 5}, true},    {{50, 5}, true},  {{51, 5}, false},
        {{10, 0}, false}, {{10, 11}, true}, {{10, 13}, false},  // below the last row
        {{100, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_pEditor->MouseCursorInLink(c.point) != nullptr, c.hit) << c.point.x << "," << c.point.y;
}

TEST_F(OrvanRichEditorTest, ReadBacksAndTheLayoutsParagraphs) {
    Add(u"hi \\NBob\\");
    Add(u"abcdefghijklmnop");
    KBasicString parsed;
    // The three read-backs differ in their separators: this one ends every paragraph with a
    // carriage return and line feed, the next puts a line feed before each row of the last
    // paragraph alone, and the debug text joins everything with none.
    m_pEditor->GetTextParsedContent(parsed);
    EXPECT_EQ(U(parsed), u"hi [Bob]\r\nabcdefghijklmnop\r\n");
    KBasicString last;
    m_pEditor->GetLastSeperateRowString(last);
    EXPECT_EQ(U(last), u"\nabcdefghi\njklmnop");
    KBasicString debug;
    m_pEditor->DebugGetVecSeparateText(debug);
    EXPECT_EQ(U(debug), u"hi [Bob]abcdefghijklmnop");
    // With the rich-text flag clear, codes are shown as written.
    KOrvansWindowManager::SetRichTextParse(0);
    KOrvanRichEditor* raw = NewEditor();
    raw->AddParagraph(KBasicString(u"\\NBob\\"), KColor{255, 0, 0, 0}, 0, 0);
    KOrvansWindowManager::SetRichTextParse(1);
    EXPECT_EQ(raw->GetLinkCount(), 0);
    EXPECT_EQ(std::u16string(raw->GetRowPieces(0)->Text(raw->GetRowPieces(0)->m_vecPieces[0])), u"\\NBob\\");
    // A malformed packed item makes no row; an empty paragraph one.
    const int32_t before = m_pEditor->GetLineCount();
    // The packed data is cut to 50 characters and has no closing backslash.
    Add(u"\\T" + PackOf().substr(0, 50));
    EXPECT_EQ(m_pEditor->GetLineCount(), before);
    Add(u"");
    EXPECT_EQ(m_pEditor->GetLineCount(), before + 1);
    EXPECT_EQ(m_pEditor->GetWindowKind(), 6);
}

TEST_F(OrvanRichEditorTest, PiecesAreDrawnInTheirColours) {
    Add(u"a\\cR010G020B030\\b\\/c\\\\NBob\\");
    // Drops the calls recorded so far, so the count below covers this one drawing alone.
    m_Renderer.ClearCalls();
    m_pEditor->RenderWindow(KPoint{100, 200}, 1);
    const auto calls = m_Renderer.Calls("DrawText");
    // The two colour markers draw nothing, which leaves three calls. The first is at 100 + 20 =
    // 120 across and 200 + 30 = 230 down, and each later one moves right by the one character
    // before it.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, u"a");
    EXPECT_EQ(calls[1].text, u"b");
    EXPECT_EQ(calls[2].text, u"[Bob]");
    EXPECT_EQ(calls[0].args[0], 120);
    EXPECT_EQ(calls[1].args[0], 130);
    EXPECT_EQ(calls[2].args[0], 140);
    EXPECT_EQ(calls[0].args[1], 230);
}

TEST_F(OrvanRichEditorTest, BreakingAtWordsComesBeforeTheLinksArePlaced) {
    // Word breaking moves text between rows, so a record placed before it would name a row or an x
    // where its link no longer stands.
    Switches().Set(FO_ENABLEENGLISHBREAKLINE, 1);
    Add(u"aaaa bbbb \\NCc\\ dddd \\NEe\\");
    // Every record covers the characters its row shows for it.
    ASSERT_GE(m_pEditor->GetLinkCount(), 2);
    for (int32_t k = 0; k < m_pEditor->GetLinkCount(); ++k) {
        const SHyperLinkData* link = m_pEditor->GetLink(k);
        bool found = false;
        // A record passes only if a piece begins exactly at its left edge with the opening
        // bracket. The tail of a cut link has no bracket, so this also demands that word breaking
        // keeps these links whole.
        for (const auto& piece : m_pEditor->GetRowPieces(link->nRow)->m_vecPieces)
            if (piece.m_nX == link->m_nStart && m_pEditor->GetRowPieces(link->nRow)->Text(piece).substr(0, 1) == u"[")
                found = true;
        EXPECT_TRUE(found) << k;
    }
}

TEST_F(OrvanRichEditorTest, CodesAtTheEdgesCutAndBackToBack) {
    // The shown text and each accepted code's record (text, kind, first and
    // last character shown), then the placed records' pixel edges on row 0.
    using Parsed = std::tuple<std::u16string, int32_t, int32_t, int32_t>;
    using Placed = std::tuple<std::u16string, int32_t, int32_t, int32_t>;  // text, row, x0, x1
    struct Case {
        std::u16string text;
        std::u16string shown;
        std::vector<Parsed> parsed;
        std::vector<Placed> placed;
    };
    const std::u16string on = u"\\CR000G255B000\\", red = u"\\cR255G000B000\\";
    const Case cases[] = {
        {u"", u"", {}, {}},
        {u"plain", u"plain", {}, {}},
        {u"\\NAb\\ x", u"[Ab] x", {{u"[Ab]", 11, 0, 3}}, {{u"[Ab]", 0, 0, 40}}},
        {u"x \\NAb\\", u"x [Ab]", {{u"[Ab]", 11, 2, 5}}, {{u"[Ab]", 0, 20, 60}}},
        {u"\\NAb\\\\NCd\\", u"[Ab][Cd]", {{u"[Ab]", 11, 0, 3}, {u"[Cd]", 11, 4, 7}},
         {{u"[Ab]", 0, 0, 40}, {u"[Cd]", 0, 40, 80}}},
        {on + u"\\NAb\\\\/C\\", u"[Ab]", {{u"", 9, 0, -1}, {u"[Ab]", 11, 0, 3}, {u"", 9, 4, 3}},
         {{u"", 0, 0, 0}, {u"[Ab]", 0, 0, 40}}},  // a closing code past the last character is not placed
        {red + u"red\\/c\\", u"red", {{u"", 14, 0, -1}, {u"", 14, 3, 2}}, {{u"", 0, 0, 0}}},
        {red + u"r\\/c\\d", u"rd", {{u"", 14, 0, -1}, {u"", 14, 1, 0}}, {{u"", 0, 0, 0}, {u"", 0, 10, 10}}},
        // Cut codes: no closing backslash, the rest is shown as written.
        {u"a \\NAb", u"a \\NAb", {}, {}},
        {u"\\NAb\\ \\NCd", u"[Ab] \\NCd", {{u"[Ab]", 11, 0, 3}}, {{u"[Ab]", 0, 0, 40}}},
        // A refused code's closing backslash opens the next one.
        {u"\\Q\\NAb\\", u"\\Q[Ab]", {{u"[Ab]", 11, 2, 5}}, {{u"[Ab]", 0, 20, 60}}},
        {u"a\\b", u"a\\b", {}, {}},
        {u"\\\\", u"\\\\", {}, {}},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        KBasicString text = S(c.text);
        std::vector<SHyperLinkData> links;
        // The parse replaces the coded text with the shown text in place, hence a fresh string per
        // case. The records hold character positions here; the same two fields hold pixels once a
        // paragraph is placed, so "x [Ab]" gives 2 and 5 here but 20 and 60 below.
        m_pEditor->ParseSpecialString(text, links, KColor{255, 200, 200, 200});
        EXPECT_EQ(U(text), c.shown) << "case " << k;
        std::vector<Parsed> parsed;
        for (const SHyperLinkData& l : links)
            parsed.emplace_back(U(l.m_strText), int32_t(l.m_wKind), l.m_nStart, l.m_nEnd);
        EXPECT_EQ(parsed, c.parsed) << "case " << k;

        // Without the clear, rows and links of the case before would still be counted, and row 0
        // would not be this case's.
        m_pEditor->ClearData(1);
        Add(c.text);
        // Every shown text is at most nine characters long and so fits one row; the empty text
        // makes a row too.
        ASSERT_EQ(m_pEditor->GetLineCount(), 1) << "case " << k;
        std::vector<Placed> placed;
        for (int32_t i = 0; i < m_pEditor->GetLinkCount(); ++i) {
            const SHyperLinkData* l = m_pEditor->GetLink(i);
            placed.emplace_back(U(l->m_strText), l->nRow, l->m_nStart, l->m_nEnd);
        }
        EXPECT_EQ(placed, c.placed) << "case " << k;
        std::u16string row;
        // Joined, because only the row's visible text matters here and not how it was divided into
        // pieces.
        for (const std::u16string& piece : PiecesOf(0)) row += piece;
        EXPECT_EQ(row, c.shown) << "case " << k;
    }
}

}  // namespace
