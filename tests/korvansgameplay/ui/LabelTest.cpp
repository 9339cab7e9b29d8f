// Labels: paragraphs at the line-break escape, the three fitting rules,
// anchoring, the English regions' hit box and tip, and the weighted-length
// cut of the edit fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "ui/KEdit.h"
#include "ui/KLabel.h"

namespace {

class LabelTest : public GameTestFixture {
protected:
    LabelTest() {
        m_Renderer.m_fCharWidth = 10.0f;
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pDialog = UI().Dialog(0x110, 0, 0, 600, 400, 2);
    }
    KLabel* NewLabel() {
        auto* label = static_cast<KLabel*>(m_pDialog->AddClientWindow(u"KLabel", 40, 10, 100, 20, 0, 1));
        if (label && !label->m_pText) label->Init();
        return label;
    }
    static std::vector<std::u16string> Lines(const KLabel* label) {
        std::vector<std::u16string> out;
        for (const KBasicString& line : label->GetLines()) out.emplace_back(line.View());
        return out;
    }

    EngineTestRenderer m_Renderer;
    KTestDialog* m_pDialog = nullptr;
};

TEST_F(LabelTest, ParagraphsAndFittingRules) {
    struct Case {
        bool breakLine;
        int32_t wrap;
        int32_t width;
        std::u16string text;
        std::vector<std::u16string> lines;
    } const cases[] = {
        {false, 0, -1, u"A\\n\\nB", {u"A", u"B"}},
        {false, 0, -1, u"\\nA", {u"", u"A"}},
        {false, 0, -1, u"A\\n", {u"A"}},
        {false, 0, -1, u"", {}},
        {false, 0, 24, u"abcdefgh", {u"abcdefgh"}},         // 24 or less never cuts
        {false, 0, 25, u"abcde", {u"ab", u"cd", u"e"}},       // by characters, as many as fit
        {false, 0, 45, u"abcdefghij\\nxy", {u"abcd", u"efgh", u"ij", u"xy"}},
        {true, 0, -1, u"abcdefgh", {u"abcdefgh"}},
        {true, 0, 60, u"abcdefghij", {u"ab..."}},            // shortened with "..." (the toolkit's fit)
        {true, 0, 60, u"abcdef", {u"abcdef"}},
        {true, 1, 50, u"aaa bbb", {u"aaa", u" bbb"}},          // wrapped at the space
        {true, 1, 50, u"aaaaaaaaa", {u"aaa", u"aaa", u"aaa"}},  // no space: one fewer than fit
        {true, 1, 15, u"abc", {u"a", u"b", u"c"}},  // one character fits: a line each, none dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + " width " + std::to_string(c.width));
        Switches().Set(FO_ENABLEENGLISHBREAKLINE, c.breakLine ? 1 : 0);
        KLabel* label = NewLabel();
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->m_pText, nullptr);
        label->m_bWordWrapping = c.wrap;
        label->SetLabelWidth(c.width);
        label->SetText(KBasicString(std::u16string_view(c.text)));
        EXPECT_EQ(Lines(label), c.lines);
    }
}

TEST_F(LabelTest, ACharacterWiderThanTheLabelStillTakesALine) {
    m_Renderer.m_fCharWidth = 30.0f;
    for (bool breakLine : {false, true}) {
        Switches().Set(FO_ENABLEENGLISHBREAKLINE, breakLine ? 1 : 0);
        KLabel* label = NewLabel();
        label->m_bWordWrapping = 1;
        label->SetLabelWidth(25);
        label->SetText(KBasicString(u"abc"));
        EXPECT_EQ(Lines(label), (std::vector<std::u16string>{u"a", u"b", u"c"})) << breakLine;
    }
}

TEST_F(LabelTest, AnchoringAndDrawing) {
    KLabel* label = NewLabel();
    label->m_nHAlign = 1;  // right
    label->SetText(KBasicString(u"abc\\nde"));
    m_Renderer.ClearCalls();
    label->RenderWindow(KPoint{100, 200}, 0);
    const auto calls = m_Renderer.Calls("DrawText");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[0], 100 + 40 - 30);  // the first line ends at the label's x
    EXPECT_EQ(calls[1].args[0], 100 + 40);       // the second starts there
    EXPECT_EQ(calls[1].args[1], 200 + 10 + 18);
    label->m_nHAlign = 4;
    label->m_bWordWrapping = 1;
    label->SetText(KBasicString(u"abc\\nde"));
    EXPECT_EQ(label->GetLineOffsets(), (std::vector<int32_t>{-15, -10}));
    // A new font size lays the text out again.
    label->SetTextSize(28);
    EXPECT_EQ(label->GetLineOffsets(), (std::vector<int32_t>{-30, -20}));
}

TEST_F(LabelTest, EnglishRegionsHitBoxAndTip) {
    Region().Set(3);
    Switches().Set(FO_ENABLEENGLISHBREAKLINE, 1);
    KLabel* label = NewLabel();
    label->SetText(KBasicString());
    // No lines and no width: zero wide, one font size high.
    EXPECT_EQ(label->MouseCursorInWindow(0, 0, 40, 10), 1);
    EXPECT_EQ(label->MouseCursorInWindow(0, 0, 41, 10), 0);
    EXPECT_EQ(label->MouseCursorInWindow(0, 0, 40, 24), 1);
    EXPECT_EQ(label->MouseCursorInWindow(0, 0, 40, 25), 0);
    label->SetLabelWidth(60);
    label->SetText(KBasicString(u"abcdefghij"));
    KFormattedTextData* tip = nullptr;
    EXPECT_EQ(label->QueryTipData(label, &tip, nullptr, nullptr, 0), 0);
    EXPECT_EQ(tip, &label->m_TipData);
    label->SetText(KBasicString(u"abc"));
    EXPECT_EQ(label->QueryTipData(label, &tip, nullptr, nullptr, 0), 1);
}

TEST_F(LabelTest, EnglishRegionsRightAlignedBoxAndTipPlaceAndHiddenTop) {
    Region().Set(3);
    Switches().Set(FO_ENABLEENGLISHBREAKLINE, 1);
    KLabel* label = NewLabel();
    label->m_nHAlign = 1;  // right: the box ends at the label's x
    label->SetLabelWidth(60);
    label->SetText(KBasicString(u"abcdefghij"));
    EXPECT_EQ(label->MouseCursorInWindow(0, 0, 40 - 60, 10), 1);
    EXPECT_EQ(label->MouseCursorInWindow(0, 0, 40 - 61, 10), 0);
    EXPECT_EQ(label->MouseCursorInWindow(0, 0, 40, 10), 1);
    EXPECT_EQ(label->MouseCursorInWindow(0, 0, 41, 10), 0);

    // Hovering the shortened text shows the whole text as a tip, placed at
    // the box's left; leaving hides it.
    UI().Manager()->InitTip(WindowTestLayouts());
    ASSERT_NE(UI().Manager()->GetTip(), nullptr);
    CTipManager* tips = CTipManager::Instance();
    tips->m_LastShown = CTipManager::SReshowTip{};
    label->OnIntoWindow();
    EXPECT_EQ(KWindowManager::IsTipShown(), 1);
    EXPECT_EQ(tips->GetLastShownTip().m_pWindow, label);
    EXPECT_EQ(tips->GetLastShownTip().m_Point.x, label->GetWindowPos().x - 60);
    EXPECT_EQ(tips->GetLastShownTip().m_Point.y, label->GetWindowPos().y);
    EXPECT_EQ(tips->m_pTipOwner, m_pDialog);
    label->OnLeaveWindow();
    EXPECT_EQ(KWindowManager::IsTipShown(), 0);

    // A text that fits asks for no tip.
    tips->m_LastShown = CTipManager::SReshowTip{};
    label->SetText(KBasicString(u"abc"));
    label->OnIntoWindow();
    EXPECT_EQ(tips->GetLastShownTip().m_pWindow, nullptr);
    EXPECT_EQ(KWindowManager::IsTipShown(), 0);

    // While the label's top-most window is hidden nothing hits it.
    m_pDialog->m_bHidden = 1;
    EXPECT_EQ(label->MouseCursorInWindow(0, 0, 30, 10), 0);
}

TEST_F(LabelTest, TheWeightedLengthCut) {
    struct Case {
        int32_t region;
        std::u16string text;
        int32_t limit;
        std::u16string kept;
    } const cases[] = {
        {0, u"\u4E00\u4E01\u4E02", 5, u"\u4E00\u4E01"},
        {0, u"abcdef", 5, u"abcde"},
        {0, u"a\uFF01b", 2, u"a"},          // full-width forms weigh 2
        {0, u"\u3001ab", 3, u"\u3001a"},     // so does CJK punctuation
        {0, u"\u3042\u3042\u3042", 2, u"\u3042\u3042"},  // kana weigh 1 outside region 2
        {2, u"\u3042\u3042\u3042", 2, u"\u3042"},
        {0, u"", 3, u""},
    };
    for (const Case& c : cases) {
        Region().Set(c.region);
        const KBasicString text(std::u16string_view(c.text));
        const KBasicString kept = KEdit::GetFixLength(text, c.limit);
        EXPECT_EQ(std::u16string(kept.View()), c.kept) << c.limit;
        EXPECT_EQ(std::u16string(text.View()), c.text);  // the argument stays
    }
}

}  // namespace
