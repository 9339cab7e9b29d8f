// The movie dialog's typed text: markup parsing, measuring and line
// placement, and the reveal / fade clocks, over a recording renderer whose
// characters are a fixed width and whose font height is the font size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "ValueScope.h"
#include "render/KRenderInterface.h"
#include "script/HyperLinkString.h"

namespace {

class FixedFontRenderer : public EngineTestRenderer {
public:
    float GetFontHeight(int32_t size, uint32_t) override { return float(size); }
};

class HyperLinkStringTest : public ::testing::Test {
protected:
    HyperLinkStringTest() {
        m_Renderer.m_fCharWidth = 10.0f;  // 10 px per character at size 14
        m_Window.nWidth = 640;
        m_Window.nHeight = 480;
    }

    // Every timing set, as the movie dialog does before use.
    static void SetTimings(CHyperLinkString& s, float interval, float fadeIn, float keep, float fadeOut,
                           float stagger) {
        s.m_fShowInterval = interval;
        s.m_fFadeInTime = fadeIn;
        s.m_fKeepTime = keep;
        s.m_fFadeOutTime = fadeOut;
        s.m_fHideStagger = stagger;
        s.m_nAlignment = 0;
    }

    static std::u16string Visible(const CHyperLinkString& s) {
        std::u16string out;
        for (int32_t i = 0; i < s.GetCharCount(); ++i) out += s.GetChar(i).m_szText[0];
        return out;
    }

    std::vector<RecordingRenderInterface::Call> Draws() const { return m_Renderer.Calls("DrawText"); }

    FixedFontRenderer m_Renderer;
    ValueScope<KRenderInterface*> m_RendererScope{g_KRenderInterface, &m_Renderer};
    KWindowRecord m_Window;
    ValueScope<KWindowRecord*> m_WindowScope{g_pActiveWindowRecord, &m_Window};
};

TEST_F(HyperLinkStringTest, MarkupCodesBecomeCharacterAttributesAndLines) {
    struct Case {
        const char16_t* text;
        std::u16string visible;
        std::vector<std::pair<int32_t, int32_t>> lines;  // first, end
    };
    const Case cases[] = {
        {u"ab", u"ab", {{0, 2}}},
        {u"ab\\", u"ab", {{0, 2}}},                 // lone backslash at the end
        {u"ab\\R12", u"ab", {{0, 2}}},              // unclosed code drops the rest
        {u"ab\\R12cd", u"abd", {{0, 3}}},           // digits then a letter: code, digits, letter go
        {u"a\\fb\\sc\\xd", u"abcd", {{0, 4}}},      // lower-case and unknown codes vanish
        {u"\\nab", u"ab", {{0, 0}, {0, 2}}},        // leading break: an empty first line
        {u"ab\\n", u"ab", {{0, 2}}},                // trailing break: no empty last line
        {u"a\\Nbc\\nd", u"abcd", {{0, 1}, {1, 3}, {3, 4}}},
        {u"", u"", {}},
        {u"\\R0\\", u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.visible.begin(), c.visible.end()));
        CHyperLinkString s;
        s.SetString(KBasicString(c.text));
        s.CalcString();
        EXPECT_EQ(Visible(s), c.visible);
        ASSERT_EQ(s.GetLineCount(), int32_t(c.lines.size()));
        for (int32_t i = 0; i < s.GetLineCount(); ++i) {
            EXPECT_EQ(s.GetLine(i).m_nFirst, c.lines[i].first);
            EXPECT_EQ(s.GetLine(i).m_nEnd, c.lines[i].second);
        }
    }
}

TEST_F(HyperLinkStringTest, NumberCodesSetSizeColourAndEffectOfTheCharactersAfterThem) {
    CHyperLinkString s;
    s.m_nFontSize = 20;
    s.SetString(KBasicString(u"x\\S4\\\\R0\\\\G0\\ab\\A300\\\\F2\\c\\n\\F7\\\\B\\\\S\\d"));
    s.CalcString();
    ASSERT_EQ(Visible(s), u"xabcd");
    const SHyperLinkChar& x = s.GetChar(0);
    EXPECT_EQ(x.m_nFontSize, 20);
    EXPECT_EQ(x.m_byRed, 255);
    for (int i : {1, 2}) {
        const SHyperLinkChar& c = s.GetChar(i);
        EXPECT_EQ(c.m_nFontSize, 18);
        EXPECT_EQ((std::vector<int>{c.m_byAlpha, c.m_byRed, c.m_byGreen, c.m_byBlue}),
                  (std::vector<int>{255, 0, 0, 255}));
        EXPECT_EQ(c.m_byEffect, 0);
    }
    EXPECT_EQ(s.GetChar(3).m_byAlpha, 44);  // 300's low byte
    EXPECT_EQ(s.GetChar(3).m_byEffect, 2);
    // Across the line break the attributes carry; F7 gives effect 0, an empty
    // number applies 0.
    const SHyperLinkChar& d = s.GetChar(4);
    EXPECT_EQ(d.m_byEffect, 0);
    EXPECT_EQ(d.m_byBlue, 0);
    EXPECT_EQ(d.m_byAlpha, 44);
    EXPECT_EQ(d.m_nFontSize, 14);
    EXPECT_EQ(d.m_szText[1], 0);  // the record is its own one-character text
}

TEST_F(HyperLinkStringTest, SetStringTrimsSpacesAndOnlyAChangedTextIsParsedAgain) {
    CHyperLinkString s;
    s.SetString(KBasicString(u"  a b  "));
    EXPECT_EQ(s.CalcStringWidth(), 30.0f);
    EXPECT_EQ(Visible(s), u"a b");
    s.SetString(KBasicString(u"a b "));  // the same once trimmed: nothing restarts
    EXPECT_EQ(s.m_bParsed, 1);
    EXPECT_EQ(s.m_bMeasured, 1);
    s.SetString(KBasicString(u"abcd"));
    EXPECT_EQ(s.m_bParsed, 0);
    EXPECT_EQ(s.CalcStringWidth(), 40.0f);
    EXPECT_EQ(s.m_nHeight, 14);
}

TEST_F(HyperLinkStringTest, AlignmentPlacesLinesWithinTheWidestLine) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 20}, {4, 10}, {3, 0}};
    for (const auto& [alignment, offset] : cases) {
        CHyperLinkString s;
        s.m_nAlignment = alignment;
        s.SetString(KBasicString(u"abcd\\nab"));
        EXPECT_EQ(s.CalcStringWidth(), 40.0f);
        EXPECT_EQ(s.GetLine(0).m_nX, 0) << alignment;
        EXPECT_EQ(s.GetLine(1).m_nX, offset) << alignment;
    }
}

TEST_F(HyperLinkStringTest, RevealCarriesTheRemainderAndFastDividesTheIntervalByFive) {
    CHyperLinkString s;
    SetTimings(s, 0.2f, 0.0f, 10.0f, 0.0f, 0.0f);
    s.SetString(KBasicString(u"abcdefghij"));
    s.DrawString(0.5f, 0, 100);
    EXPECT_EQ(s.m_nShown, 2);
    EXPECT_NEAR(s.m_fRevealRemainder, 0.1f, 1e-5f);
    EXPECT_EQ(Draws().size(), 2u);

    s.m_bFast = 1;  // interval 0.04: 0.1 + 0.13 = 0.23 reveals five more
    s.DrawString(0.13f, 0, 100);
    EXPECT_EQ(s.m_nShown, 7);
    s.DrawString(100.0f, 0, 100);  // never past the last character
    EXPECT_EQ(s.m_nShown, 10);

    CHyperLinkString all;
    SetTimings(all, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f);
    all.SetString(KBasicString(u"abc"));
    all.DrawString(0.0f, 0, 0);
    EXPECT_EQ(all.m_nShown, 3);
}

TEST_F(HyperLinkStringTest, FadeInZeroStartsShownAtFullAlpha) {
    CHyperLinkString s;
    SetTimings(s, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f);
    s.SetString(KBasicString(u"\\A200\\ab"));
    s.DrawString(0.01f, 0, 0);
    EXPECT_EQ(s.GetChar(0).m_byPhase, eHyperLinkChar_Shown);
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(uint32_t(Draws()[0].args[2]) >> 24, 200u);

    CHyperLinkString faded;
    SetTimings(faded, 0.0f, 1.0f, 10.0f, 0.0f, 0.0f);
    faded.SetString(KBasicString(u"a"));
    faded.DrawString(0.25f, 0, 0);
    EXPECT_EQ(faded.GetChar(0).m_byPhase, eHyperLinkChar_FadeIn);
    EXPECT_EQ(faded.GetChar(0).m_byDrawAlpha, 63);  // 255 x 0.25
}

// Five characters, stagger 0.25, keep 2, fade-out 0.5, frames of 0.125 s:
// character k starts fading 2 + 0.25 k seconds after the frame in which the
// last one is in, fades over 0.5 s, and the string is over once the fifth
// is gone.
TEST_F(HyperLinkStringTest, CharactersFadeOutStaggeredAfterTheLastIsIn) {
    CHyperLinkString s;
    SetTimings(s, 0.0f, 0.0f, 2.0f, 0.5f, 0.25f);
    s.SetString(KBasicString(u"abcde"));
    s.DrawString(0.125f, 0, 0);
    ASSERT_EQ(s.m_bAllShown, 1);
    for (int32_t k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(s.GetChar(k).m_fAge, -0.25f * float(k));

    std::vector<float> fadeStart(5, -1.0f), goneAt(5, -1.0f);
    float t = 0.0f;
    for (int frame = 0; frame < 40 && !s.IsOver(); ++frame) {
        s.DrawString(0.125f, 0, 0);
        t += 0.125f;
        for (int32_t k = 0; k < 5; ++k) {
            if (fadeStart[k] < 0 && s.GetChar(k).m_byPhase == eHyperLinkChar_FadeOut) fadeStart[k] = t;
            if (goneAt[k] < 0 && s.GetChar(k).m_byPhase == eHyperLinkChar_Gone) goneAt[k] = t;
        }
    }
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(fadeStart[k], 2.0f + 0.25f * float(k)) << k;
        EXPECT_FLOAT_EQ(goneAt[k], 2.5f + 0.25f * float(k)) << k;
    }
    EXPECT_EQ(s.IsOver(), 1);
    // Gone characters are still drawn, invisibly, so the layout never moves.
    m_Renderer.ClearCalls();
    s.DrawString(0.125f, 0, 0);
    ASSERT_EQ(Draws().size(), 5u);
    for (const auto& call : Draws()) EXPECT_EQ(uint32_t(call.args[2]) >> 24, 0u);
}

TEST_F(HyperLinkStringTest, WaitInputHoldsTheCharactersUntilReleased) {
    CHyperLinkString s;
    SetTimings(s, 0.5f, 0.0f, 1.0f, 0.5f, 0.0f);
    s.m_bWaitInput = 1;
    s.SetString(KBasicString(u"ab"));
    s.DrawString(0.5f, 0, 0);
    EXPECT_EQ(s.IsWaitInput(), 0);  // one of two in
    for (int i = 0; i < 80; ++i) s.DrawString(0.125f, 0, 0);  // 10 s
    EXPECT_EQ(s.IsWaitInput(), 1);
    EXPECT_EQ(s.GetChar(0).m_byPhase, eHyperLinkChar_Shown);
    EXPECT_EQ(s.IsOver(), 0);
    s.m_bReleased = 1;
    EXPECT_EQ(s.IsWaitInput(), 0);
    for (int i = 0; i < 8 && !s.IsOver(); ++i) s.DrawString(0.125f, 0, 0);
    EXPECT_EQ(s.IsOver(), 1);
}

TEST_F(HyperLinkStringTest, AKeepOf999WithoutFadeOutVanishesAtOnceAfterIt) {
    CHyperLinkString s;
    SetTimings(s, 0.0f, 0.0f, 999.0f, 0.0f, 0.0f);
    s.SetString(KBasicString(u"Ayla"));
    s.DrawString(0.5f, 0, 0);
    s.DrawString(998.0f, 0, 0);
    EXPECT_EQ(s.GetChar(0).m_byPhase, eHyperLinkChar_Shown);
    EXPECT_EQ(s.GetChar(0).m_byDrawAlpha, 255);
    s.DrawString(1.5f, 0, 0);
    EXPECT_EQ(s.GetChar(0).m_byPhase, eHyperLinkChar_Gone);
    EXPECT_EQ(s.IsOver(), 1);
}

TEST_F(HyperLinkStringTest, LinesStackUpwardsAndShareTheirBottomEdge) {
    CHyperLinkString s;
    SetTimings(s, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f);
    s.SetString(KBasicString(u"a\\S6\\b\\nc"));  // sizes 14, 20 on the first line
    s.DrawString(0.1f, 50, 300);
    EXPECT_EQ(s.m_nLineHeight, 20);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    // First line's top is one row above the last line's; the 14-size
    // character sits 6 px lower than the 20-size one.
    EXPECT_EQ(draws[0].args[0], 50);
    EXPECT_EQ(draws[0].args[1], 300 - 20 + 6);
    EXPECT_EQ(draws[1].args[0], 60);
    EXPECT_EQ(draws[1].args[1], 300 - 20);
    EXPECT_EQ(draws[2].args[1], 300);  // sizes carry over the break
}

TEST_F(HyperLinkStringTest, ALineWiderThanTheScreenStartsAt100AndWrapsNear) {
    CHyperLinkString s;
    SetTimings(s, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f);
    s.SetString(KBasicString(std::u16string(50, u'w').c_str()));  // 500 px on a 640 screen
    s.DrawString(0.1f, 300, 400);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 50u);
    EXPECT_EQ(draws[0].args[0], 100);
    EXPECT_EQ(draws[0].args[1], 400 - 14);  // pushed up one row: it takes two
    EXPECT_EQ(draws[44].args[0], 540);
    EXPECT_EQ(draws[44].args[1], 400 - 14);
    EXPECT_EQ(draws[45].args[0], 100);  // past 540: wrapped
    EXPECT_EQ(draws[45].args[1], 400);

    // A back buffer of 200 pixels or less lays out without dividing by zero.
    for (int32_t width : {200, 150, 0}) {
        m_Window.nWidth = width;
        CHyperLinkString tiny;
        SetTimings(tiny, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f);
        tiny.SetString(KBasicString(u"abc\\nde"));
        tiny.DrawString(0.1f, 0, 100);
        EXPECT_EQ(tiny.m_nShown, 5);
    }
}

}  // namespace
