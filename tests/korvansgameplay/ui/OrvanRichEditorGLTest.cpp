// The game rich editor on the OpenGL device (SDL_VIDEODRIVER=offscreen),
// read back as pixels: a link coloured by a colour code shows in that
// colour, the plain text around it in the paragraph's.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "FontTestSupport.h"
#include "KSingletonScope.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "WindowTestSupport.h"
#include "chat/ChatManager.h"
#include "ui/KOrvanRichEditor.h"

namespace {

// Lays out one paragraph with a colour-coded link in a rich editor, draws its dialog through
// OpenGL and judges the frame by counting red and blue pixels. SetUp builds fonts, then the window
// scope, then the GL device, and skips the test when the fonts or the device are missing. The test
// takes the link's horizontal edges from the editor's own link records, so the counted areas
// follow the real font's widths. Frame gives the pixels, and Count applies a colour test to one
// rectangle of them.
constexpr int32_t kRichGLW = 480, kRichGLH = 200;

class OrvanRichEditorGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pFonts = std::make_unique<FontTestWorld>(0);
        if (!m_pFonts->Ready()) GTEST_SKIP() << m_pFonts->Why();
        m_pUI = std::make_unique<WindowTestScope>(kRichGLW, kRichGLH);
        m_pGL = std::make_unique<GLRendererFixture>(kRichGLW, kRichGLH, true);
        if (m_pGL->NoDevice()) GTEST_SKIP() << m_pGL->Why();
        ASSERT_TRUE(m_pGL->Ready()) << m_pGL->Why();
        m_pUI->Layouts({{8, 0, 8}});
        m_pDialog = m_pUI->Dialog(0x0200, 20, 20, 440, 160, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
        m_pEditor = static_cast<KOrvanRichEditor*>(m_pDialog->AddClientWindow(u"KOrvanRichEditor", 10, 10, 420, 120, 0, 1));
        ASSERT_NE(m_pEditor, nullptr);
        m_pEditor->m_byShowRows = 6;
        m_pEditor->m_byRowHeight = 18;
    }
    // Releases in the reverse of SetUp's order. It also runs after a skipped SetUp, where
    // resetting a pointer that was never filled does nothing.
    void TearDown() override {
        m_pGL.reset();
        m_pUI.reset();
        m_pFonts.reset();
    }
    std::vector<uint32_t> Frame() { return RenderDialogsFrame(*m_pGL, *m_pUI, 0xFF000000u); }
    static uint32_t At(const std::vector<uint32_t>& px, int32_t x, int32_t y) {
        return px[size_t(y) * kRichGLW + size_t(x)] & 0xFFFFFFu;
    }
    // The right and bottom edges are exclusive. Clamping to the frame keeps At from indexing
    // outside the vector when a rectangle reaches past it, and an inverted rectangle counts 0.
    static int32_t Count(const std::vector<uint32_t>& px, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                         bool (*test)(uint32_t)) {
        int32_t n = 0;
        for (int32_t y = std::max(y0, 0); y < std::min(y1, kRichGLH); ++y)
            for (int32_t x = std::max(x0, 0); x < std::min(x1, kRichGLW); ++x) n += test(At(px, x, y)) ? 1 : 0;
        return n;
    }
    // The limits leave a gap between the colours: a dim or blended edge pixel such as 0x800080 is
    // neither Red nor Blue, so soft glyph edges can't upset the zero counts.
    static bool Red(uint32_t p) { return ((p >> 16) & 0xFF) > 128 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80; }
    static bool Blue(uint32_t p) { return (p & 0xFF) > 128 && ((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80; }

    // Declared first, so it is destroyed after all the members below.
    KSingletonScope m_Singletons;
    std::unique_ptr<FontTestWorld> m_pFonts;
    std::unique_ptr<WindowTestScope> m_pUI;
    std::unique_ptr<GLRendererFixture> m_pGL;
    KTestDialog* m_pDialog = nullptr;
    KOrvanRichEditor* m_pEditor = nullptr;
};

}  // namespace

TEST_F(OrvanRichEditorGLTest, ALinkShowsInItsCodesColourAndThePlainTextInTheParagraphs) {
    m_pEditor->AddParagraph(KBasicString(u"WWWW \\CR255G000B000\\\\NBob\\\\/C\\ WWWW"), KColor{255, 0, 0, 255}, 0, 0);
    const auto* pieces = m_pEditor->GetRowPieces(0);
    ASSERT_NE(pieces, nullptr);
    ASSERT_GE(pieces->m_vecPieces.size(), 3u);
    // The colour codes may leave records too, so the name link is found by its kind. If none
    // exists both edges stay -1 and the assertion after the loop fails.
    int32_t linkX0 = -1, linkX1 = -1;
    for (int32_t k = 0; k < m_pEditor->GetLinkCount(); ++k)
        if (m_pEditor->GetLink(k)->m_wKind == HyperLinkName) {
            linkX0 = m_pEditor->GetLink(k)->m_nStart;
            linkX1 = m_pEditor->GetLink(k)->m_nEnd;
        }
    ASSERT_GT(linkX1, linkX0);
    const std::vector<uint32_t> px = Frame();
    // The dialog stands at 20,20 and the editor at 10,10 inside it, so the editor's corner is
    // frame pixel 30,30.
    const int32_t left = 20 + 10, top = 20 + 10;
    // The link "[Bob]" in red, the plain text around it in blue.
    EXPECT_GT(Count(px, left + linkX0, top - 2, left + linkX1, top + 18, Red), 8);
    EXPECT_EQ(Count(px, left + linkX0, top - 2, left + linkX1, top + 18, Blue), 0);
    // The two-pixel margin keeps glyph edges of the neighbouring link out of the plain text's
    // counts.
    EXPECT_GT(Count(px, left, top - 2, left + linkX0 - 2, top + 18, Blue), 8);
    EXPECT_EQ(Count(px, left, top - 2, left + linkX0 - 2, top + 18, Red), 0);
    EXPECT_GT(Count(px, left + linkX1 + 2, top - 2, left + 420, top + 18, Blue), 8);
}
