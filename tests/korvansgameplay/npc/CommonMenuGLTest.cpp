// The NPC function menu (1031) on the OpenGL device (SDL_VIDEODRIVER=offscreen),
// read back as pixels: its entry buttons stand at x 30 in 24-pixel rows
// from one row below the scroll bar's top, the bar hidden while every row
// fits; with more entries than its rows the bar shows and the rows past
// its view are not drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../npc/NpcWindowsTestSupport.h"
#include "RendererTestSupport.h"
#include "WindowTestSupport.h"
#include "npc/KOrvanCommonMenuDlg.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"

namespace {

constexpr int32_t kMenuGLW = 360, kMenuGLH = 420;

class CommonMenuGLTest : public WindowGLTest {
protected:
    ~CommonMenuGLTest() noexcept override = default;
    void SetUp() override {
        OpenWindowGL(kMenuGLW, kMenuGLH, {7, 32, 18, 52, 42, 12, 37, 17, 40, 0});
        if (!Opened()) return;
        // Every picture (the entries' MISSION.MIS009 among them) is opaque blue.
        FallBackTo(MakeTestTexture(16, 0, 0, 255, 255, 1), u"MISSION.MIS009");
        const std::vector<KDialogBase*> made = LoadLayoutText(m_pUI->Manager(), CommonMenuLayout(150));
        ASSERT_EQ(made.size(), 1u);
        m_pWindow = dynamic_cast<KOrvanCommonMenuDlg*>(made[0]);
        ASSERT_NE(m_pWindow, nullptr);
        ASSERT_NE(m_pWindow->m_pScrollBar, nullptr);
    }
    bool Drawn(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) const { return At(pixels, x, y) != 0; }

    KOrvanCommonMenuDlg* m_pWindow = nullptr;
};

TEST_F(CommonMenuGLTest, EntryRowsStandBelowTheBarsTopAndOnlyTheViewIsDrawn) {
    if (!Opened()) return;
    const struct {
        int32_t entries;
        int32_t drawnRows;  // rows drawn from the first
        bool bar;
    } cases[] = {{3, 3, false}, {9, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        m_pWindow->SetButtonNum(c.entries);
        m_pWindow->ShowWindow(eShow_Show, 0);
        const std::vector<uint32_t> pixels = Frame();
        EXPECT_EQ(!m_pWindow->m_pScrollBar->IsHidden(), c.bar);
        const int32_t left = m_pWindow->m_nX + KOrvanCommonMenuDlg::kButtonX;
        const int32_t first = m_pWindow->m_nY + m_pWindow->m_pScrollBar->m_nY + KOrvanCommonMenuDlg::kRowStep;
        // Left of the column nothing; each row's middle drawn up to the
        // last row of the view, the row after it (and the rows' gap to the
        // bar's top) not.
        EXPECT_FALSE(Drawn(pixels, left - 3, first + 12)) << "left of the column";
        EXPECT_FALSE(Drawn(pixels, left + 8, first - 6)) << "above the first row";
        for (int32_t r = 0; r < c.drawnRows; ++r)
            EXPECT_TRUE(Drawn(pixels, left + 8, first + KOrvanCommonMenuDlg::kRowStep * r + 12)) << "row " << r;
        EXPECT_FALSE(Drawn(pixels, left + 8, first + KOrvanCommonMenuDlg::kRowStep * c.drawnRows + 12))
            << "past the view";
        m_pWindow->ShowWindow(eShow_Hide, 0);
    }
}

}  // namespace
