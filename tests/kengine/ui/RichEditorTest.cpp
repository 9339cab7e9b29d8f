// The rich text editor: paragraphs laid out into lines, the line limit that
// drops the oldest paragraphs, keeping the last line in view, centring, the
// shown position and the row under a point, money rows, the layout's keys
// and "EditParagraph" children, and a new layout from the stored texts.
// Every character is 10 pixels wide at font size 14 (the recording renderer).
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "EngineFeatureSwitchesScope.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "ui/KLayoutReader.h"
#include "ui/KRichEditor.h"
#include "ui/KRichEditorInput.h"

namespace {

class RichEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Renderer.m_fCharWidth = 10.0f;
        m_ui.Layouts({{4, 0, 8}});
        m_pOwner = m_ui.Dialog(0x0200, 0, 0, 400, 300, 2, 0, {0}, "D");
        ASSERT_NE(m_pOwner, nullptr);
        m_pEditor = static_cast<KRichEditor*>(m_pOwner->AddClientWindow(u"KRichEditor", 20, 30, 60, 120, 0, 1));
        ASSERT_NE(m_pEditor, nullptr);
    }
    std::vector<std::u16string> Lines() const {
        std::vector<std::u16string> lines;
        for (int32_t i = 0; i < m_pEditor->GetLineCount(); ++i)
            lines.emplace_back(m_pEditor->m_vecLines[i]->m_strText.View());
        return lines;
    }
    void Add(const char16_t* text, int32_t value = 0) {
        m_pEditor->AddParagraph(KBasicString(text), KColor{255, 1, 2, 3}, value, 0);
    }

    EngineTestRenderer m_Renderer;
    WindowTestScope m_ui{1024, 768};
    KTestDialog* m_pOwner = nullptr;
    KRichEditor* m_pEditor = nullptr;
};

TEST_F(RichEditorTest, ParagraphsBreakAtTheWidthAtLineFeedsAndAtBackslashN) {
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"abc\\ndef", {u"abc  ", u"def"}},
        {u"abc\ndef", {u"abc", u"def"}},
        {u"abcde", {u"abcd", u"e"}},  // as wide as the window: the last character moves down
        {u"abcdefghi", {u"abcd", u"efgh", u"i"}},
        {u"a\\x", {u"a\\x"}},  // a backslash before anything else stays
        {u"", {u""}},
    };
    m_pEditor->m_nWidth = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::u16string(c.text).size()));
        m_pEditor->ClearData(1);
        Add(c.text);
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(RichEditorTest, WithTheBreakSwitchOnLinesEndAtWords) {
    EngineFeatureSwitchesScope switches;
    m_pEditor->m_nWidth = 60;
    for (int32_t on : {0, 1}) {
        switches.Set({.bEnglishBreakLine = on != 0});
        m_pEditor->ClearData(1);
        Add(u"abc defgh");
        const std::vector<std::u16string> broken{u"abc ", u"defgh"}, cut{u"abc d", u"efgh"};
        EXPECT_EQ(Lines(), on ? broken : cut) << on;
    }
}

TEST_F(RichEditorTest, TheLineLimitDropsTheOldestParagraphsWholeHoweverLong) {
    m_pEditor->m_nWidth = 60;
    m_pEditor->m_wMaxLine = 100;
    for (int p = 0; p < 33; ++p) Add(u"aaaaabbbbbccc", p);  // three lines each
    EXPECT_EQ(m_pEditor->GetLineCount(), 99);
    Add(u"aaaaabbbbbccc", 33);  // 102 lines: the first paragraph goes
    EXPECT_EQ(m_pEditor->GetLineCount(), 99);
    EXPECT_EQ(m_pEditor->m_vecParagraphs.Count(), 33);
    EXPECT_EQ(m_pEditor->m_vecParagraphs[0].m_nValue, 1);
    EXPECT_EQ(m_pEditor->m_vecTexts.Count(), 33);

    // A paragraph of more than 255 lines is counted whole and erased whole.
    m_pEditor->ClearData(1);
    m_pEditor->m_nWidth = 5;  // one character a line
    m_pEditor->m_wMaxLine = 300;
    Add(std::u16string(260, u'x').c_str());
    EXPECT_EQ(m_pEditor->m_vecParagraphs[0].m_nLineCount, 260);
    Add(std::u16string(50, u'y').c_str());
    EXPECT_EQ(m_pEditor->GetLineCount(), 50);
    EXPECT_EQ(Lines().front(), u"y");

    // An oldest paragraph whose lines are not found goes without them, and
    // the next oldest goes after it until the lines fit again.
    m_pEditor->ClearData(1);
    m_pEditor->m_nWidth = 200;
    m_pEditor->m_wMaxLine = 2;
    Add(u"a");
    Add(u"b");
    m_pEditor->m_vecLines[0]->m_nParagraph = 1;  // paragraph 0 has no line of its own
    Add(u"c");
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"b", u"c"}));
    EXPECT_EQ(m_pEditor->m_vecParagraphs.Count(), 1);
}

TEST_F(RichEditorTest, TheLastLineStaysInViewAndThePositionAndTheRowUnderAPointFollowTheLines) {
    m_pEditor->m_nWidth = 200;
    m_pEditor->m_byShowRows = 5;
    for (int i = 0; i < 12; ++i) Add(u"line");
    EXPECT_EQ(m_pEditor->m_wCurrentPos, 7);  // keep-last: 12 lines, 5 shown

    struct Case {
        int32_t asked;
        uint16_t stored;
    };
    for (const Case& c : {Case{3, 3}, Case{11, 11}, Case{12, 11}, Case{-1, 11}}) {
        m_pEditor->SetCurrentPos(c.asked);
        EXPECT_EQ(m_pEditor->m_wCurrentPos, c.stored) << c.asked;
    }
    m_pEditor->SetCurrentPos(5);
    m_pEditor->m_byRowHeight = 12;
    struct Point {
        KPoint at;
        int32_t row;
    };
    const Point points[] = {
        {{10, 0}, 255}, {{0, 5}, 255}, {{200, 5}, 255}, {{10, 1}, 0}, {{10, 13}, 1},
        {{10, 59}, 4},  {{10, 60}, 255},  // past the shown rows
    };
    for (const Point& p : points) EXPECT_EQ(m_pEditor->GetRowAtPoint(p.at), p.row) << p.at.x << "," << p.at.y;
    m_pEditor->SetCurrentPos(9);  // three lines left to show
    EXPECT_EQ(m_pEditor->GetRowAtPoint(KPoint{10, 30}), 2);
    EXPECT_EQ(m_pEditor->GetRowAtPoint(KPoint{10, 40}), 255);

    // An empty editor starts at its top.
    m_pEditor->ClearData(1);
    m_pEditor->SetCurrentPos(4);
    EXPECT_EQ(m_pEditor->m_wCurrentPos, 0);
    Add(u"back");
    m_Renderer.ClearCalls();
    m_pEditor->RenderWindow(KPoint{0, 0}, 1);
    ASSERT_EQ(m_Renderer.Count("DrawText"), 1u);
    EXPECT_EQ(m_Renderer.Last("DrawText").text, u"back");
}

TEST_F(RichEditorTest, ErasingAParagraphTakesItsLinesOnlyAndReportsLinesOutOfOrder) {
    m_pEditor->m_nWidth = 200;
    m_pEditor->m_bShowLastLine = 0;
    Add(u"a1\na2");
    Add(u"b1\nb2");
    Add(u"c1");
    m_pEditor->SetCurrentPos(2);
    {
        KLogCapture log;
        m_pEditor->EraseParagraph(7);  // no such paragraph
        EXPECT_EQ(m_pEditor->GetLineCount(), 5);
        m_pEditor->EraseParagraph(1);
        EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"a1", u"a2", u"c1"}));
        EXPECT_EQ(m_pEditor->m_vecParagraphs.Count(), 2);
        EXPECT_EQ(m_pEditor->m_wCurrentPos, 2);  // the first shown line stays
        EXPECT_FALSE(log.Contains(u"can not find data")) << log.Dump();
    }
    // A line of another paragraph inside paragraph 0's lines ends the
    // collection with a line; what was collected goes.
    m_pEditor->m_vecLines[1]->m_nParagraph = 2;
    KLogCapture log;
    m_pEditor->EraseParagraph(0);
    EXPECT_EQ(log.Count(u"KRichEditorBase::EraseParagraph() can not find data\n"), 1u) << log.Dump();
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"a2", u"c1"}));
    EXPECT_EQ(m_pEditor->m_vecParagraphs.Count(), 1);
}

TEST_F(RichEditorTest, ASingleLineIsCentredAndShownRowsDrawInsideTheParent) {
    m_pEditor->m_nWidth = 100;
    m_pEditor->m_byShowRows = 3;
    m_pEditor->m_byRowHeight = 16;
    m_pEditor->m_bCenterX = 1;
    m_pEditor->m_bCenterY = 1;
    m_pEditor->m_bShowLastLine = 0;
    Add(u"abcd");
    EXPECT_EQ(m_pEditor->m_nOffsetX, (100 - 40) / 2);
    EXPECT_EQ(m_pEditor->m_nOffsetY, (120 - 16) / 2);
    Add(u"ef");
    EXPECT_EQ(m_pEditor->m_nOffsetX, 0);
    EXPECT_EQ(m_pEditor->m_nOffsetY, (120 - 32) / 2);
    for (int i = 0; i < 4; ++i) Add(u"more");
    EXPECT_EQ(m_pEditor->m_nOffsetY, 0);

    m_Renderer.ClearCalls();
    m_pEditor->RenderWindow(KPoint{5, 7}, 1);
    const auto rows = m_Renderer.Calls("DrawText");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, u"abcd");
    EXPECT_EQ(rows[1].args[0], 5 + 20);
    EXPECT_EQ(rows[1].args[1], 7 + 30 + 16);
    EXPECT_EQ(rows[0].args[2], double(0xFF010203u));
    // Rows outside the parent are not drawn; a cached editor draws only
    // into the dialog's cache.
    m_pEditor->m_nY = 300 - 40;
    m_Renderer.ClearCalls();
    m_pEditor->RenderWindow(KPoint{0, 0}, 1);
    EXPECT_EQ(m_Renderer.Count("DrawText"), 2u);
    m_pEditor->m_bCached = 1;
    m_Renderer.ClearCalls();
    m_pEditor->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(m_Renderer.Count("DrawText"), 0u);
}

TEST_F(RichEditorTest, MoneyRowsDrawTheAmountsInTheirColoursOverSpaces) {
    m_pEditor->m_nWidth = 400;
    m_pEditor->m_bMoneyRows = 1;
    struct Case {
        const char16_t* text;
        std::u16string rest;
        std::vector<std::u16string> amounts;
        std::vector<double> amountX;
    };
    const Case cases[] = {
        {u"pay 12,500 now", u"pay        now", {u"12,500"}, {20 + 40}},
        {u"a, b", u"a  b", {u","}, {20 + 10}},
        {u"$5 and 7", u"   and  ", {u"$5", u"7"}, {20, 20 + 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::u16string(c.text).size()));
        m_pEditor->ClearData(1);
        Add(c.text);
        m_Renderer.ClearCalls();
        m_pEditor->RenderWindow(KPoint{0, 0}, 1);
        const auto texts = m_Renderer.Calls("DrawText");
        ASSERT_EQ(texts.size(), 1 + c.amounts.size());
        EXPECT_EQ(texts[0].text, c.rest);
        EXPECT_EQ(texts[0].args[2], double(0xFF010203u));
        for (size_t k = 0; k < c.amounts.size(); ++k) {
            EXPECT_EQ(texts[k + 1].text, c.amounts[k]);
            EXPECT_EQ(texts[k + 1].args[0], c.amountX[k]);
            EXPECT_EQ(texts[k + 1].args[2],
                      double(GetMoneyAmountDifferColor(KBasicString(c.amounts[k].c_str())).ToARGB()));
        }
    }
    EXPECT_NE(GetMoneyAmountDifferColor(KBasicString(u"12,500")).ToARGB(),
              GetMoneyAmountDifferColor(KBasicString(u",")).ToARGB());
}

TEST_F(RichEditorTest, TheLayoutSetsTheKeysAndAddsItsParagraphs) {
    m_ui.Manager()->SetUIStringCallback([](int32_t id, KBasicString* out) -> int32_t {
        if (id != 7) return -1;
        *out = u"seven";
        return 0;
    });
    TiXmlDocument document;
    ASSERT_TRUE(LayoutParseText(document,
                                "<Child Kind=\"KRichEditor\" Width=\"200\" Height=\"48\" HeightOfRow=\"16\" "
                                "MaxShowRow=\"2\" CenterAlignX=\"1\" FontType=\"Outline\" FontSize=\"Large\" "
                                "ShowLastLine=\"0\" MaxLine=\"70000\" CurrentPos=\"9\">"
                                "<EditParagraph Text=\"one\" FontColorR=\"200\" ReturnData=\"5\"/>"
                                "<EditParagraph UIStrID=\"7\" FontColor=\"White\"/>"
                                "<EditParagraph Text=\"both\" UIStrID=\"7\"/>"
                                "<EditParagraph UIStrID=\"8\"/>"
                                "</Child>",
                                u"test"));
    m_pEditor->XMLSetProperties(document.RootElement());
    EXPECT_EQ(m_pEditor->m_byRowHeight, 16);
    EXPECT_EQ(m_pEditor->m_byShowRows, 2);
    EXPECT_EQ(m_pEditor->m_bCenterX, 1);
    EXPECT_EQ(m_pEditor->m_nFontType, 2);
    EXPECT_EQ(m_pEditor->m_nFontSize, 18);
    EXPECT_EQ(m_pEditor->m_bShowLastLine, 0);
    EXPECT_EQ(m_pEditor->m_wMaxLine, uint16_t(70000));
    EXPECT_EQ(m_pEditor->m_wCurrentPos, 0);  // no lines yet when it was read
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"one", u"seven", u"both", u"seven"}));
    EXPECT_EQ(m_pEditor->m_vecLines[0]->m_Color, (KColor{255, 200, 0, 0}));
    EXPECT_EQ(m_pEditor->m_vecLines[1]->m_Color, StringConvertToColor(KBasicString(u"White")));
    EXPECT_EQ(m_pEditor->m_vecParagraphs[0].m_nValue, 5);
    KBasicString content;
    m_pEditor->GetTextContent(content);
    EXPECT_EQ(content, u"one\r\nseven\r\nboth\r\nseven\r\n");
    KBasicString joined;
    m_pEditor->DebugGetVecSeparateText(joined);
    EXPECT_EQ(joined, u"onesevenbothseven");

    // A new layout: shown rows from the height, every value 0.
    m_pEditor->ChangeHeight(64);
    EXPECT_EQ(m_pEditor->m_byShowRows, 4);
    EXPECT_EQ(m_pEditor->m_bShowLastLine, 1);
    EXPECT_EQ(Lines().size(), 4u);
    EXPECT_EQ(m_pEditor->m_vecParagraphs[0].m_nValue, 0);
    EXPECT_EQ(m_pEditor->m_vecTexts.Count(), 4);

    KLogCapture log;
    ASSERT_TRUE(LayoutParseText(document, "<Child HeightOfRow=\"256\" FontSize=\"0\" ClearData=\"1\"/>", u"test"));
    m_pEditor->XMLSetProperties(document.RootElement());
    EXPECT_EQ(m_pEditor->m_byRowHeight, 16);  // 256 is 0 in its byte: kept
    EXPECT_EQ(m_pEditor->m_nFontSize, 18);
    EXPECT_EQ(m_pEditor->GetLineCount(), 0);
    EXPECT_EQ(m_pEditor->m_vecTexts.Count(), 0);
    EXPECT_EQ(log.Count(u"kept"), 2u) << log.Dump();
}

TEST_F(RichEditorTest, ATailEndsTheLastParagraphInItsColourOnItsLineOrOnALineOfItsOwn) {
    const KColor green{255, 0, 255, 0};
    struct Case {
        int32_t width;
        const char16_t* tail;
        std::vector<std::u16string> lines;
        std::vector<std::u16string> tails;
        std::vector<double> tailX;  // where each drawn tail starts
    };
    const Case cases[] = {
        {200, u"(+1)", {u"HP 1 2"}, {u"(+1)"}, {20 + 70}},   // after the text and a space
        {100, u"(+1)", {u"HP 1 2", u""}, {u"", u"(+1)"}, {20}},  // too wide for the line: a line of its own
        {200, u"", {u"HP 1 2"}, {u""}, {}},                  // no text, no tail
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        m_pEditor->m_nWidth = c.width;
        m_pEditor->ClearData(1);
        Add(u"HP 1 2");
        m_pEditor->AppendToLastParagraph(KBasicString(c.tail), green);
        EXPECT_EQ(Lines(), c.lines);
        std::vector<std::u16string> tails;
        for (int32_t i = 0; i < m_pEditor->GetLineCount(); ++i)
            tails.emplace_back(m_pEditor->m_vecLines[i]->m_strTail.View());
        EXPECT_EQ(tails, c.tails);
        m_Renderer.ClearCalls();
        m_pEditor->RenderWindow(KPoint{0, 0}, 1);
        std::vector<double> tailX;
        for (const auto& call : m_Renderer.Calls("DrawText"))
            if (call.text == c.tail && !std::u16string(c.tail).empty()) {
                tailX.push_back(call.args[0]);
                EXPECT_EQ(call.args[2], double(0xFF00FF00u));
            } else {
                EXPECT_EQ(call.args[2], double(0xFF010203u)) << "the paragraph keeps its colour";
            }
        EXPECT_EQ(tailX, c.tailX);
        // The window tree shows each line as drawn, its tail after a space.
        std::string shown = " lines";
        for (size_t i = 0; i < c.lines.size(); ++i) {
            std::u16string line = c.lines[i];
            if (!c.tails[i].empty()) line += (line.empty() ? u"" : u" ") + c.tails[i];
            shown += " \"" + std::string(line.begin(), line.end()) + "\"";
        }
        EXPECT_NE(m_ui.Manager()->DumpWindowTree().find(shown), std::string::npos) << shown;
    }
    // The stored text keeps the words: a new layout shows them in the
    // paragraph's colour, and erasing the paragraph takes its tail's line too.
    m_pEditor->m_nWidth = 100;
    m_pEditor->ClearData(1);
    Add(u"HP 1 2");
    m_pEditor->AppendToLastParagraph(KBasicString(u"(+1)"), green);
    const int32_t second = m_pEditor->AddParagraph(KBasicString(u"next"), KColor{255, 1, 2, 3}, 0, 0);
    KBasicString content;
    m_pEditor->GetTextContent(content);
    EXPECT_EQ(content, KBasicString(u"HP 1 2 (+1)\r\nnext\r\n"));
    m_pEditor->EraseParagraph(0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"next"}));
    EXPECT_EQ(m_pEditor->m_vecLines[0]->m_nParagraph, second);
    m_pEditor->m_nWidth = 200;
    m_pEditor->RefreshData();
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"HP 1 2 (+1)", u"next"}));
    EXPECT_TRUE(m_pEditor->m_vecLines[0]->m_strTail.IsEmpty());
    // Without a paragraph there is nothing to end.
    m_pEditor->ClearData(1);
    m_pEditor->AppendToLastParagraph(KBasicString(u"(+1)"), green);
    EXPECT_EQ(m_pEditor->GetLineCount(), 0);
}

}  // namespace

namespace {

// The sample tree's rich text layout reads into a rich input with its
// selection marker and a rich editor with the layout's paragraphs.
TEST(RichTextSampleLayout, TheLayoutMakesARichInputAndARichEditor) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 10.0f;
    WindowTestScope ui(1024, 768);
    ui.Layouts({{8, 0, 32}});
    const std::vector<KDialogBase*> dialogs = LoadSampleLayout(ui.Manager(), "RichTextLayout.xml");
    ASSERT_EQ(dialogs.size(), 1u);
    auto* input = ChildOfKind<KRichEditorInput>(dialogs[0], eWindowKind_RichEditorInput);
    auto* editor = ChildOfKind<KRichEditor>(dialogs[0], eWindowKind_RichEditor);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(input->m_pSelectMarker, nullptr);
    EXPECT_EQ(input->m_nMaxShowRow, 4);
    EXPECT_EQ(input->m_wMaxLength, 280);
    EXPECT_EQ(input->m_nMaxLine, 4);
    EXPECT_EQ(editor->m_vecParagraphs.Count(), 2);
    EXPECT_EQ(editor->m_byRowHeight, 16);
    ASSERT_GE(editor->GetLineCount(), 3);
    EXPECT_EQ(editor->m_vecLines[editor->GetLineCount() - 2]->m_strText, u"A second paragraph  ");
    EXPECT_EQ(editor->m_vecLines[editor->GetLineCount() - 1]->m_strText, u"with its own line.");
}

}  // namespace
