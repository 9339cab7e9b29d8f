// The common option window on the OpenGL device (SDL_VIDEODRIVER=offscreen),
// read back as pixels: a plain content's two buttons stand at height - 110
// and height - 86 of its window height, 24 pixels apart, with the window's
// own (pictureless) ground around them, and a compact content's at - 62 and
// - 38.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "WindowTestSupport.h"
#include "npc/KOrvanCommonOptionDlg.h"

namespace {

constexpr int32_t kOptionGLW = 320, kOptionGLH = 260;
constexpr int32_t kOptionGLHeight = 203;

std::string OptionGLLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanCommonOptionDlg" Width="300" Height=")" +
                    std::to_string(kOptionGLHeight) + R"(">)";
    t += R"(<Child Kind="KRichEditor" X="17" Y="17" Width="266" Height="60" HeightOfRow="16" MaxShowRow="4"/>)";
    t += R"(<Child Kind="KRichEditor" X="17" Y="80" Width="266" Height="48" HeightOfRow="16" MaxShowRow="3"/>)";
    for (int i = 0; i < 4; ++i)
        t += R"(<Child Kind="KTextButton" X="30" Y="0" Width="240" Height="22" CutPicSet="NCOMPO.UIBUT" CutPicX="40" )"
             R"(CutPicY="61" CutPicWidth="26" CutPicHeight="26" CutPicJambWidth="9" CutPicJambHeight="4"/>)";
    t += R"(<Child Kind="KWindowBase" X="10" Y="0" Width="280" Height="2"/>)";
    t += R"(<Child Kind="KTimeBar" X="0" Y="0" Width="10" Height="4"/>)";
    return t + "</Dialog></Layout>";
}

class OptionWindowGLTest : public WindowGLTest {
protected:
    ~OptionWindowGLTest() noexcept override = default;
    void SetUp() override {
        OpenWindowGL(kOptionGLW, kOptionGLH, {7, 32, 18, 52, 42, 12, 37, 17, 40, 0});
        if (!Opened()) return;
        FallBackToButtonPicture();
        const std::vector<KDialogBase*> made = LoadLayoutText(m_pUI->Manager(), OptionGLLayout());
        ASSERT_EQ(made.size(), 1u);
        m_pWindow = dynamic_cast<KOrvanCommonOptionDlg*>(made[0]);
        ASSERT_NE(m_pWindow, nullptr);
    }
    // Whether the pixel shows something other than the black ground.
    bool Drawn(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) const { return At(pixels, x, y) != 0; }

    KOrvanCommonOptionDlg* m_pWindow = nullptr;
};

TEST_F(OptionWindowGLTest, ButtonsStandWhereTheContentPutsThem) {
    if (!Opened()) return;
    const struct {
        int32_t kind;
        int32_t height;  // the content's window height
        int32_t fromBottom;  // the first button's top: height - this
    } cases[] = {{0, 172, 110}, {16, 203, 62}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        m_pWindow->SetOptionFunc(c.kind);
        if (c.kind == 0) {
            m_pWindow->AddData(1, KBasicString(u"a"));
            m_pWindow->AddData(2, KBasicString(u"b"));
        }
        m_pWindow->ShowWindow(eShow_Show, 0);
        const std::vector<uint32_t> pixels = Frame();
        const int32_t x = m_pWindow->m_nX + 150;
        EXPECT_EQ(m_pWindow->m_nHeight, c.height);
        const int32_t top = m_pWindow->m_nY + c.height - c.fromBottom;
        // Each button's middle is drawn; the rows just above the first, in
        // the gap between the two and just below the second are not.
        EXPECT_TRUE(Drawn(pixels, x, top + 11)) << "first button";
        EXPECT_TRUE(Drawn(pixels, x, top + 24 + 11)) << "second button";
        EXPECT_FALSE(Drawn(pixels, x, top - 2)) << "above the first";
        EXPECT_FALSE(Drawn(pixels, x, top + 23)) << "between them";
        EXPECT_FALSE(Drawn(pixels, x, top + 24 + 24)) << "below the second";
        m_pWindow->ShowWindow(eShow_Hide, 0);
    }
}

}  // namespace
