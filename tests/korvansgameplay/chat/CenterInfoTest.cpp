// The centre information window: the newest passing line on the lower row
// replacing the older one, texts too wide cut with "...", empty texts that
// remove, the event tips' cycle and the fades as drawn (times handed in).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanCenterInfoDlg.h"

namespace {

class CenterInfoTest : public GameTestFixture {
protected:
    CenterInfoTest() {
        m_Renderer.m_fCharWidth = 7.0f;
        m_Renderer.m_fFontHeight = 18.0f;
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pWindow = static_cast<KOrvanCenterInfoDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanCenterInfoDlg", 0, 0, 1024, 768, 2, 0, 1));
    }
    static std::u16string U(const KBasicString& s) { return std::u16string(s.View()); }
    // The alpha each text was drawn with, by text.
    std::vector<std::pair<std::u16string, int>> Drawn() {
        m_Renderer.ClearCalls();
        m_pWindow->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::pair<std::u16string, int>> out;
        for (const auto& call : m_Renderer.Calls("DrawText"))
            out.emplace_back(call.text, int(uint32_t(call.args[2]) >> 24));
        return out;
    }
    void Tick(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) m_pWindow->TickWindow(nullptr, 0.05);
    }

    EngineTestRenderer m_Renderer;
    KOrvanCenterInfoDlg* m_pWindow = nullptr;
};

TEST_F(CenterInfoTest, TheNewestLineStandsLowestAndReplacesTheOlder) {
    ASSERT_NE(m_pWindow, nullptr);
    const int32_t middle = int32_t(0.2 * 768) + 22;
    const int32_t lower = int32_t(0.2 * 768) + 44;
    m_pWindow->ShowCenterInfo(KBasicString(u"one"), 0);
    Tick(0.1);
    m_pWindow->ShowCenterInfo(KBasicString(u"two"), 0);
    EXPECT_EQ(m_pWindow->m_nInfoBY, lower);
    EXPECT_EQ(m_pWindow->m_nInfoAY, middle);
    Tick(0.1);
    m_pWindow->ShowCenterInfo(KBasicString(u"three"), 0);
    EXPECT_EQ(U(m_pWindow->m_strInfoA), u"three");  // "one" was the older
    EXPECT_EQ(m_pWindow->m_nInfoAY, lower);
    EXPECT_EQ(U(m_pWindow->m_strInfoB), u"two");
    EXPECT_EQ(m_pWindow->m_nInfoBY, middle);
    EXPECT_EQ(U(m_pWindow->CenterText()), u"three");
}

TEST_F(CenterInfoTest, TextsTooWideAreCutAndStartAtTheFontSize) {
    ASSERT_NE(m_pWindow, nullptr);
    const std::u16string wide(200, u'w');
    struct Case {
        const char* why;
        int kind;  // 0 passing, 1 kept, 2 tip
        std::u16string text;
        int32_t x;
        bool cut;
    } const cases[] = {
        {"a short passing line is centred", 0, u"abc", int32_t((1024 - 3 * 9) / 2), false},
        {"a wide passing line", 0, wide, 18, true},
        {"a wide kept line", 1, wide, 18, true},
        {"a wide event tip", 2, wide, 26, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        KBasicString shown;
        int32_t x = 0;
        if (c.kind == 0) {
            m_pWindow->m_strInfoA.Empty();
            m_pWindow->m_strInfoB.Empty();
            m_pWindow->ShowCenterInfo(KBasicString(c.text), 1);
            shown = m_pWindow->m_strInfoA;
            x = m_pWindow->m_nInfoAX;
        } else if (c.kind == 1) {
            m_pWindow->ShowCenterKeepInfo(KBasicString(c.text));
            shown = m_pWindow->m_strKeepInfo;
            x = m_pWindow->m_nKeepX;
        } else {
            m_pWindow->m_EventTips.clear();
            m_pWindow->ShowEventTip(KBasicString(c.text));
            shown = m_pWindow->m_EventTips.front().text;
            x = m_pWindow->m_EventTips.front().x;
        }
        EXPECT_EQ(x, c.x);
        const std::u16string text = U(shown);
        if (c.cut) {
            ASSERT_GE(text.size(), 3u);
            EXPECT_EQ(text.substr(text.size() - 3), u"...");
            EXPECT_LT(text.size(), c.text.size());
        } else {
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST_F(CenterInfoTest, FadesFollowTheirTimesAsDrawn) {
    ASSERT_NE(m_pWindow, nullptr);
    m_pWindow->ShowCenterInfo(KBasicString(u"fresh"), 0);
    Tick(0.15);
    auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].second, 127, 2);  // half way into its 0.3 s fade-in
    Tick(1.0);
    EXPECT_EQ(Drawn()[0].second, 255);
    Tick(2.65);  // 3.8 s: half way out
    EXPECT_NEAR(Drawn()[0].second, 127, 8);
    Tick(0.6);  // past 4.3 s: gone after its last drawing
    Drawn();
    EXPECT_TRUE(m_pWindow->m_strInfoA.IsEmpty());
    EXPECT_TRUE(Drawn().empty());

    // An empty text sends both fresh lines to their fade-out at once.
    m_pWindow->ShowCenterInfo(KBasicString(u"a"), 0);
    m_pWindow->ShowCenterInfo(KBasicString(u"b"), 0);
    Tick(0.5);
    m_pWindow->ShowCenterInfo(KBasicString(), 0);
    EXPECT_TRUE(m_pWindow->CenterText().IsEmpty());
    drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].second, 255);
    Tick(0.5);
    for (const auto& [text, alpha] : Drawn()) EXPECT_NEAR(alpha, 127, 8);

    // The kept line fades in over 0.3 s and out over 1 s once removed.
    m_pWindow->ShowCenterKeepInfo(KBasicString(u"kept"));
    Tick(0.3);
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(m_pWindow->m_byKeepState, 1);
    m_pWindow->ShowCenterKeepInfo(KBasicString());
    Tick(1.05);
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(m_pWindow->KeepText().IsEmpty());
}

TEST_F(CenterInfoTest, EventTipsRunOneAfterTheOther) {
    ASSERT_NE(m_pWindow, nullptr);
    // An empty tip with nothing queued only sets the timer.
    m_pWindow->ShowEventTip(KBasicString());
    EXPECT_EQ(m_pWindow->EventTipCount(), 0u);
    m_pWindow->ShowEventTip(KBasicString(u"first"));
    EXPECT_FLOAT_EQ(m_pWindow->m_fEventTimer, 0.0f);  // the next tip starts at 0
    m_pWindow->ShowEventTip(KBasicString(u"second"));
    EXPECT_EQ(m_pWindow->m_EventTips.front().y, int32_t(0.2 * 768) + 3 * 22 + 10);
    Tick(6.35);
    Drawn();  // the first tip's last drawing
    EXPECT_EQ(U(m_pWindow->EventTipText()), u"second");
    EXPECT_FLOAT_EQ(m_pWindow->m_fEventTimer, 0.0f);
    // An empty tip cuts the current one to its fade-out.
    Tick(1.0);
    m_pWindow->ShowEventTip(KBasicString());
    Tick(0.5);
    auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].second, 127, 8);
    EXPECT_EQ(m_Renderer.Calls("DrawText").back().args[5], 26.0);
}

TEST_F(CenterInfoTest, ColoursFollowTheTypeWhileTheSwitchIsOn) {
    ASSERT_NE(m_pWindow, nullptr);
    struct Case {
        int type;
        bool switchOn;
        int32_t colour;
    } const cases[] = {
        {0, true, 0xFF0000}, {1, true, 0xFFFFFF}, {2, true, 0xFFFF00}, {3, true, 0x0000FF},
        {4, true, 0x32C565}, {5, true, 0xFF0000}, {1, false, 0xFF0000}, {4, false, 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Switches().Set(FO_ENABLECOLORGAMEMESSAGE, c.switchOn ? 1 : 0);
        m_pWindow->ShowCenterInfo(KBasicString(u"x"), c.type);
        EXPECT_EQ(m_pWindow->m_nCenterColor, c.colour);
    }
    m_pWindow->ShowCenterInfo(KBasicString(u"x"), true);
    EXPECT_EQ(m_pWindow->m_nCenterColor, 0x32C565);
}

// A change of screen size centres every shown line again at font size 18
// (the kept line on 0.2 of the height, line A lower, line B middle); queued
// event tips keep their places. Each line is drawn where it stands, the kept
// line red and the tips yellow at size 26.
TEST_F(CenterInfoTest, ANewScreenSizeCentresTheLinesAgainAndTheyAreDrawnThere) {
    ASSERT_NE(m_pWindow, nullptr);
    m_pWindow->ShowCenterKeepInfo(KBasicString(u"kept"));
    m_pWindow->ShowCenterInfo(KBasicString(u"first"), 0);
    m_pWindow->ShowCenterInfo(KBasicString(u"second"), 0);
    m_pWindow->ShowEventTip(KBasicString(u"tip"));
    Tick(1.0);
    const int32_t tipX = m_pWindow->m_EventTips.front().x, tipY = m_pWindow->m_EventTips.front().y;
    m_pWindow->OnAdjustLayout(800, 600);
    const int32_t top = int32_t(0.2 * 600), step = 18 + 4;
    auto centred = [](const char16_t* text) {
        return int32_t((800.0f - 7.0f * 18.0f / 14.0f * float(std::u16string_view(text).size())) / 2.0f);
    };
    EXPECT_EQ(m_pWindow->m_nKeepX, centred(u"kept"));
    EXPECT_EQ(m_pWindow->m_nKeepY, top);
    EXPECT_EQ(m_pWindow->m_nInfoAX, centred(u"first"));
    EXPECT_EQ(m_pWindow->m_nInfoAY, top + 2 * step);
    EXPECT_EQ(m_pWindow->m_nInfoBX, centred(u"second"));
    EXPECT_EQ(m_pWindow->m_nInfoBY, top + step);
    EXPECT_EQ(m_pWindow->m_EventTips.front().x, tipX);
    EXPECT_EQ(m_pWindow->m_EventTips.front().y, tipY);
    m_Renderer.ClearCalls();
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    struct SDrawn {
        const char16_t* text;
        int32_t x, y, size;
        uint32_t rgb;
    } const expected[] = {{u"kept", m_pWindow->m_nKeepX, top, 18, 0xFF0000},
                          {u"first", m_pWindow->m_nInfoAX, top + 2 * step, 18, 0xFF0000},
                          {u"second", m_pWindow->m_nInfoBX, top + step, 18, 0xFF0000},
                          {u"tip", tipX, tipY, 26, 0xFFFF00}};
    const auto calls = m_Renderer.Calls("DrawText");
    ASSERT_EQ(calls.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].text, expected[i].text);
        EXPECT_EQ(calls[i].args[0], double(expected[i].x));
        EXPECT_EQ(calls[i].args[1], double(expected[i].y));
        EXPECT_EQ(calls[i].args[5], double(expected[i].size));
        EXPECT_EQ(uint32_t(calls[i].args[2]) & 0xFFFFFF, expected[i].rgb);
    }
}

}  // namespace

