// Line breaking of UI text (KWindowManager::BreakLine, CalculationEndWord)
// and the formatted text data of tips, measured with a fixed advance: every
// character is 10 pixels wide at font size 14.
#include <gtest/gtest.h>

#include <string>

#include "EngineFeatureSwitchesScope.h"
#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "KSingletonScope.h"
#include "files/KSystemConfig.h"
#include "ui/KFormattedTextData.h"
#include "ui/KWindowManager.h"

namespace {

// Checks the line breaking of UI text by giving short strings to the window manager's break
// functions and comparing the exact text they leave. The fixture installs a test renderer with a
// fixed character width, so each expected break can be worked out by counting characters. A
// derived fixture reuses it for formatted text, adding a region and feature switches because
// AddString splits its text only with a switch on. There the tests read the resulting list of
// items, where text and line feed items alternate, and join the texts again to show what was kept.
class LineBreakTest : public ::testing::Test {
protected:
    // Set in the constructor rather than in SetUp, so a derived fixture that overrides SetUp
    // without calling the base still measures with this width.
    LineBreakTest() { m_Renderer.m_fCharWidth = 10.0f; }
    static std::u16string Break(const char16_t* text, int32_t width, int32_t mode) {
        KBasicString s(text);
        // BreakLine edits the string in place, so the result is read from s and copied out before
        // s goes out of scope.
        KWindowManager::BreakLine(s, width, mode, 14);
        return std::u16string(s.View());
    }
    EngineTestRenderer m_Renderer;
};

TEST_F(LineBreakTest, ModeZeroBreaksByCharacterClassesAndForcedBreaks) {
    struct Case {
        const char16_t* text;
        int32_t width;
        const char16_t* expected;
    };
    // At width 55 five characters (50 pixels) fit and a sixth does not. In the row with the
    // two-character "\\n", counting starts again after it: "cdefg" fills a line of 50 and only "h"
    // moves down, with no line feed added at the forced break itself.
    const Case cases[] = {
        {u"ab\ncd", 100, u"ab\ncd"},                                    // fits: unchanged
        {u"hello world foo", 75, u"hello \nworld \nfoo"},               // after the last space that fits
        {u"一二三四五六七八", 55, u"一二三四五\n六七八"},               // ideographs cut at the width
        {u"一二三四「五六", 55, u"一二三四\n「五六"},                   // an opening bracket moves down
        {u"ab\\ncdefgh", 55, u"ab\\ncdefg\nh"},                         // "\\n" stays and breaks
        {u"abcdefghij", 55, u"abcde\nfghij"},                           // a word alone is cut
        {u"abc", 5, u"a\nb\nc"},                                        // narrower than a character
        {u"abc", 0, u"a\nb\nc"},
        {u"abc", -7, u"a\nb\nc"},
        {u"", 50, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(Break(c.text, c.width, 0), std::u16string(c.expected));
    }
}

TEST_F(LineBreakTest, ModesOneToSevenBreakAtSpacesByMode) {
    struct Case {
        const char16_t* text;
        int32_t width;
        int32_t mode;
        const char16_t* expected;
    };
    // In the filling rows "abc" is 30 pixels and three spaces bring it to 60, so "def" starts past
    // the width of 55. The cut in mode 1 keeps four characters although five would fit, one fewer
    // than mode 0 puts on a line.
    const Case cases[] = {
        {u"abc def", 55, 3, u"abc\ndef"},      // the space becomes a line feed
        {u"abc def", 55, 4, u"abc\ndef"},
        {u"abc def", 55, 5, u"abc   def"},     // filled to the width with spaces
        {u"abc def", 55, 6, u"abc   def"},     // mode 6 fills the same way
        {u"abc def", 55, 9, u"abc\ndef"},      // any other mode breaks as 3 and 4 do
        {u"abc def", 55, 1, u"abc"},           // first line only
        {u"abc def", 55, 7, u"abc"},
        {u"abc def", 100, 3, u"abc def"},      // fits
        {u"abcdefghij", 55, 3, u"abcdefghij"}, // one word longer than a line overflows
        {u"abcdefghij", 55, 1, u"abcd"},       // or is cut inside the word
        {u"abc def", 0, 3, u"abc def"},        // no width: unchanged
        {u"abc def", -5, 5, u"abc def"},
        {u"abc def", 0, 1, u"abc def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(Break(c.text, c.width, c.mode), std::u16string(c.expected));
    }
}

TEST_F(LineBreakTest, ModeTwoNeverBreaksNarrowerThan290) {
    std::u16string words;
    for (int i = 0; i < 8; ++i) words += u"abcd ";  // 40 characters, 400 pixels
    EXPECT_EQ(Break(words.c_str(), 200, 2), Break(words.c_str(), 290, 2));
    // Five words with their inner spaces are 24 characters, 240 pixels. A sixth would make 29
    // characters, exactly 290, and is left out: a line has to stay below the width, not reach it.
    EXPECT_EQ(Break(words.c_str(), 290, 2), u"abcd abcd abcd abcd abcd");
    EXPECT_EQ(Break(u"short text", 200, 2), u"short text");
    const std::u16string word(40, u'x');
    EXPECT_EQ(Break(word.c_str(), 200, 2), std::u16string(27, u'x'));  // cut inside the word
}

TEST_F(LineBreakTest, WordListFormCountsLines) {
    struct Case {
        const char16_t* text;
        int32_t width;
        int32_t lines;
        const char16_t* expected;
    };
    // A word is measured together with the space after it. "aaaa " and "bbbb " are 50 each and
    // reach 100, so the second moves down, while "bbbb cccc" is 90 and stays whole. When the first
    // word reaches the width, a line feed goes in front of it too, and the empty line this leaves
    // is counted, which gives 3.
    const Case cases[] = {
        {u"", 100, 0, u""},
        {u"a b", 100, 1, u"a b"},
        {u"aaaa bbbb cccc", 100, 2, u"aaaa \nbbbb cccc"},
        {u"aaaaaaaaaaaa b", 100, 3, u"\naaaaaaaaaaaa \nb"},  // a first word that reaches the width
        {u"ab\ncd", 100, 2, u"ab\ncd"},
    };
    for (const Case& c : cases) {
        KBasicString s(c.text);
        EXPECT_EQ(KWindowManager::BreakLine(s, c.width, 14), c.lines);
        EXPECT_EQ(std::u16string(s.View()), std::u16string(c.expected));
    }
}

TEST_F(LineBreakTest, CalculationEndWordByAlignmentAndCut) {
    const KBasicString text(u"abcd");  // 40 pixels
    EXPECT_EQ(KWindowManager::CalculationEndWord(text, 100, 5, 0, 0, 14), 145);
    // Alignment 4 adds half the text width: 100 + 5 + 20 is 125, and the result is one more.
    // Alignment 0 above adds the full 40, and alignment 1 below adds none of it.
    EXPECT_EQ(KWindowManager::CalculationEndWord(text, 100, 5, 0, 4, 14), 126);
    EXPECT_EQ(KWindowManager::CalculationEndWord(text, 100, 5, 0, 1, 14), 105);
    // The text is wider than the cut width of 25, and so are the three dots at 30 pixels, yet the
    // dots are still counted in full: 100 + 5 + 30.
    EXPECT_EQ(KWindowManager::CalculationEndWord(text, 100, 5, 25, 0, 14), 135);  // "..." alone
    EXPECT_EQ(KWindowManager::CalculationEndWord(text, 100, 5, 60, 0, 14), 145);   // fits: uncut
}

TEST(BreakClass, TableRowsInOrder) {
    const KBasicString text(u"a9!\u011F\u300C\u300D \u4E00");
    // The space and the ideograph share class 3, and the letter U+011F falls in class 0 with the
    // ASCII characters. Class 1 is the opening bracket and class 2 the closing one.
    const int32_t expected[] = {0, 0, 0, 0, 1, 2, 3, 3};
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(KWindowManager::GetBreakClass(text, i), expected[i]) << i;
}

// --- KFormattedTextData ------------------------------------------------------------

class FormattedTextTest : public LineBreakTest {
protected:
    void SetUp() override {
        m_Region.Set(0);
    }
    // Breaking may drop the space at a break, so texts are compared with their spaces removed;
    // other characters must match in order.
    static std::u16string WithoutSpaces(std::u16string_view text) {
        std::u16string out;
        for (char16_t c : text)
            if (c != u' ') out += c;
        return out;
    }
    EngineFeatureSwitchesScope m_Switches;  // all off until a test turns one on
    RegionScope m_Region;
    const KColor m_White{255, 255, 255, 255};
};

TEST_F(FormattedTextTest, AddStringMakesOneItemPerLineOnlyWithTheSwitchOn) {
    std::u16string text;
    for (int i = 0; i < 30; ++i) text += u"word ";  // 150 characters
    text += u"end";
    for (int32_t region : {0, 3}) {
        for (int32_t on : {0, 1}) {
            // The trace number holds both loop values: 31 is region 3 with the switch on.
            SCOPED_TRACE(region * 10 + on);
            m_Region.Set(region);
            m_Switches.Set({.bEnglishBreakLine = on != 0});
            KFormattedTextData data;
            data.AddString(KBasicString(text.c_str(), int32_t(text.size())), 0, 7, m_White, 1, 2);
            if (!on) {
                ASSERT_EQ(data.m_vecItems.Count(), 1);
                EXPECT_EQ(data.m_vecItems[0]->m_bCutLine, 1);
                continue;
            }
            ASSERT_GT(data.m_vecItems.Count(), 1);
            std::u16string joined;
            for (int32_t i = 0; i < data.m_vecItems.Count(); ++i) {
                const SFormattedTextItem* item = data.m_vecItems[i];
                // Text items stand at even indexes and line feeds at odd ones, so a line feed
                // separates two lines and does not follow each one.
                EXPECT_EQ(item->m_nType, i % 2 ? SFormattedTextItem::eNewLine : SFormattedTextItem::eText) << i;
                if (item->m_nType != SFormattedTextItem::eText) continue;
                std::u16string line(item->m_strText.View());
                if (region == 3) {
                    ASSERT_GE(line.size(), 2u);
                    EXPECT_EQ(line.substr(line.size() - 2), u"  ");
                    EXPECT_EQ(item->m_bCutLine, 0);
                    // In region 3 each line carries two extra spaces at its end. They are taken
                    // off before the width check, which applies to the broken text alone.
                    line.resize(line.size() - 2);
                } else {
                    EXPECT_EQ(item->m_bCutLine, 1);
                }
                EXPECT_LT(int32_t(line.size()) * 10, 290) << i;
                EXPECT_EQ(item->m_nAlign, 2);
                joined += line;
            }
            EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces(text));  // nothing lost but break spaces
        }
    }
}

TEST_F(FormattedTextTest, AWordWiderThanTheLineIsCutAndACharacterWiderThanTheLineStillEnds) {
    m_Switches.Set({.bEnglishBreakLine = true});
    const std::u16string word(70, u'x');
    KFormattedTextData data;
    data.AddString(KBasicString(word.c_str()), 0, 0, m_White, 0, 0);
    std::u16string joined;
    for (const SFormattedTextItem* item : data.m_vecItems) joined += item->m_strText.View();
    EXPECT_EQ(joined, word);

    // No character fits now, so each line must still take one or the splitting would not advance.
    // Three texts with two line feeds between them make the five items.
    m_Renderer.m_fCharWidth = 400.0f;  // one character is wider than 290
    KFormattedTextData wide;
    wide.AddString(KBasicString(u"abc"), 0, 0, m_White, 0, 0);
    ASSERT_EQ(wide.m_vecItems.Count(), 5);
    EXPECT_EQ(wide.m_vecItems[4]->m_strText, KBasicString(u"c"));
}

TEST_F(FormattedTextTest, TheFirstLineIsAsWideAsTheLargerOfCutWidthAnd290) {
    m_Switches.Set({.bEnglishBreakLine = true});
    struct Case {
        int32_t chars;  // 10 pixels each, no spaces
        int32_t cutWidth;
        int32_t items;
    };
    // The row {60, 500, 3} shows that the first line really uses 500: at most 50 characters go
    // there and the few left fit one more line. Had the first line stopped at 290, at least 31
    // characters would remain, 310 pixels, and need a further break.
    const Case cases[] = {
        {28, 0, 1}, {28, 290, 1}, {40, 0, 3}, {40, 200, 3}, {40, 500, 1}, {60, 500, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chars * 1000 + c.cutWidth);
        const std::u16string text(size_t(c.chars), u'y');
        KFormattedTextData data;
        data.AddString(KBasicString(text.c_str(), int32_t(text.size())), c.cutWidth, 0, m_White, 0, 0);
        ASSERT_EQ(data.m_vecItems.Count(), c.items);
        std::u16string joined;
        for (const SFormattedTextItem* item : data.m_vecItems) joined += item->m_strText.View();
        EXPECT_EQ(joined, text);
        for (int32_t i = 2; i < data.m_vecItems.Count(); i += 2)  // later lines break at 290 again
            EXPECT_LE(data.m_vecItems[i]->m_strText.Length() * 10, 290) << i;
    }
}

TEST_F(FormattedTextTest, OnlyTheFirstLineAndTheNext4096CharactersAreKept) {
    m_Switches.Set({.bEnglishBreakLine = true});
    std::u16string text;
    while (text.size() < 6000) text += u"abcd ";
    KFormattedTextData data;
    data.AddString(KBasicString(text.c_str(), int32_t(text.size())), 0, 0, m_White, 0, 0);
    ASSERT_GT(data.m_vecItems.Count(), 2);
    std::u16string joined;
    for (const SFormattedTextItem* item : data.m_vecItems) joined += item->m_strText.View();
    size_t restStart = size_t(data.m_vecItems[0]->m_strText.Length());
    // The space at the first break belongs to neither item, so the 4096 characters are counted
    // from the character after it.
    if (text[restStart] == u' ') ++restStart;
    // The text is 6000 characters long and the first line under 30, so the limit does cut off the
    // end.
    EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces(text.substr(0, restStart + 4096)));
}

TEST_F(FormattedTextTest, ItemsPicturesAssignmentAndClear) {
    KFormattedTextData data;
    EXPECT_EQ(data.IsEmpty(), 1);
    data.AddNewLine();
    EXPECT_EQ(data.IsEmpty(), 0);
    data.AddImage(KBasicString(u"P.A"), 32, 24, 1, 0, 16);
    data.AddNewLineImage(KBasicString(u"P.B"), 32, 24, 2, 16, 12);
    // AddNewLineImage adds two items, a line feed and then the picture, which is why the second
    // picture is at index 3.
    ASSERT_EQ(data.m_vecItems.Count(), 4);
    // The shown height of 16 passed with the zero width is dropped as well; both sizes come from
    // the picture.
    EXPECT_EQ(data.m_vecItems[1]->m_nShowWidth, 32);  // one shown size zero: the picture's size
    EXPECT_EQ(data.m_vecItems[1]->m_nShowHeight, 24);
    EXPECT_EQ(data.m_vecItems[3]->m_nShowWidth, 16);
    EXPECT_EQ(data.m_vecItems[3]->m_nShowHeight, 12);
    EXPECT_EQ(data.m_vecItems[3]->m_nFontSize, 14);  // pictures keep the new-item format

    KFormattedTextData source;
    // Set before AddString, because an item takes the font size its data holds when it is added.
    source.m_nFontSize = 16;
    source.AddString(KBasicString(u"title"), 0, 0, m_White, 0, 0);
    KFormattedTextData target;
    target = source;
    // Assignment copies the items but not the format for new ones: the copied item keeps size 16
    // while the target goes on adding at 14.
    EXPECT_EQ(target.m_nFontSize, 14);
    ASSERT_EQ(target.m_vecItems.Count(), 1);
    EXPECT_EQ(target.m_vecItems[0]->m_nFontSize, 16);
    // The target gets item objects of its own, not the pointers held by the source.
    EXPECT_NE(target.m_vecItems[0], source.m_vecItems[0]);
    target.Clear();
    // Clearing data that is already empty must work, and the data must accept new items
    // afterwards.
    target.Clear();
    EXPECT_EQ(target.IsEmpty(), 1);
    target.AddNewLineString(KBasicString(u"x"), m_White, 0, 0);
    EXPECT_EQ(target.m_vecItems.Count(), 2);
}

}  // namespace
