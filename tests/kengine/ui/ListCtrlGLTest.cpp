// The gallery's list (data/RiriData/UI/GalleryLayout.xml) on the OpenGL
// device (SDL_VIDEODRIVER=offscreen), one row per cell kind, read back as
// pixels: the picture under unselected rows and the selection picture are
// drawn into the dialog's cache, the hover picture over it each frame, and
// a row partly scrolled out is not drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListTestSupport.h"
#include "PackageWriter.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "WindowTestSupport.h"
#include "render/KD3DInterface.h"
#include "resources/KTexture.h"
#include "ui/KListCtrl.h"

namespace {

constexpr int32_t kListGLW = 440, kListGLH = 240;
// The list stands at (214, 161) on the screen, rows 20 high, pictures 196
// wide; x 394 is right of every cell's content.
constexpr int32_t kListGLX = 394, kListGLTop = 161;

class ListCtrlGLTest : public WindowGLTest {
protected:
    void SetUp() override {
        OpenWindowGL(kListGLW, kListGLH, {8, 0, 32});
        FallBackToButtonPicture();
        if (!Opened()) return;
        const std::vector<KDialogBase*> dialogs = LoadSampleLayout(m_pUI->Manager(), "GalleryLayout.xml");
        m_pList = FindListCtrl(dialogs);
        ASSERT_NE(m_pList, nullptr);
        // Only the list's dialog is shown, whatever else the gallery holds.
        m_pList->m_pParent->ShowWindow(eShow_Display, 0);
        FillListWithEveryCellKind(m_pList);
    }
    void ExpectColor(const std::vector<uint32_t>& px, int32_t row, const KColor& c, const char* what) const {
        ExpectPixel(px, kListGLX, kListGLTop + row * 20 + 10, c, std::string(what) + " row " + std::to_string(row));
    }

    KListCtrl* m_pList = nullptr;
};

const KColor kListGLBack = PackageWriter::UiButtonStateColor(0);  // the normal button cut
const KColor kListGLHover = PackageWriter::UiButtonHighlightColor(0);   // the highlight at (40, 61)
const KColor kListGLSelect = PackageWriter::UiButtonHighlightColor(1);  // the highlight at (66, 61)

}  // namespace

TEST_F(ListCtrlGLTest, SelectionAndHoverPicturesShowOnTheirRows) {
    ASSERT_EQ(m_pList->GetItemCount(), 8);
    std::vector<uint32_t> px = Frame();
    for (int32_t row = 0; row < 3; ++row) ExpectColor(px, row, kListGLBack, "back");
    // Row 3 is only partly in view: not drawn.
    const uint32_t partly = At(px, kListGLX, kListGLTop + 3 * 20 + 5);
    EXPECT_NE(partly & 0xFFFFFF, kListGLBack.ToARGB() & 0xFFFFFF);

    ASSERT_EQ(m_pList->SelectItem(1, 1, 1), 1);
    Move(kListGLX, kListGLTop + 2 * 20 + 10);
    EXPECT_EQ(m_pList->m_nHoverItem, 2);
    px = Frame();
    ExpectColor(px, 0, kListGLBack, "back");
    ExpectColor(px, 1, kListGLSelect, "select");
    ExpectColor(px, 2, kListGLHover, "hover");

    // The hover leaves no trace; the wheel scrolls one row.
    Move(20, 20);
    m_pList->OnMouseWheel(-120);
    px = Frame();
    ExpectColor(px, 0, kListGLSelect, "select after the wheel");
    ExpectColor(px, 1, kListGLBack, "back after the wheel");
}
