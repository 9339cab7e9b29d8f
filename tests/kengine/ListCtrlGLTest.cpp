// The gallery's list (data/RiriData/UI/GalleryLayout.xml) on the OpenGL
// device (SDL_VIDEODRIVER=offscreen), one row per cell kind, read back as
// pixels: the picture under unselected rows and the selection picture are
// drawn into the dialog's cache, the hover picture over it each frame, and
// a row partly scrolled out is not drawn.
#include <gtest/gtest.h>

#include <memory>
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

class ListCtrlGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pUI = std::make_unique<WindowTestScope>(kListGLW, kListGLH);
        m_pGL = std::make_unique<GLRendererFixture>(kListGLW, kListGLH, true);
        if (m_pGL->NoDevice()) GTEST_SKIP() << m_pGL->Why();
        ASSERT_TRUE(m_pGL->Ready()) << m_pGL->Why();
        m_pUI->Layouts({{8, 0, 32}});
        m_pPicture = MakeTestTexture(PackageWriter::kUiButtonPictureWidth, PackageWriter::kUiButtonPictureHeight,
                                     PackageWriter::UiButtonTexels());
        ASSERT_NE(m_pPicture, nullptr);
        m_pSprite = std::make_unique<SpriteFallbackScope>(m_pPicture, u"NCOMPO.UIBUT");
        const std::vector<KDialogBase*> dialogs = LoadSampleLayout(m_pUI->Manager(), "GalleryLayout.xml");
        m_pList = FindListCtrl(dialogs);
        ASSERT_NE(m_pList, nullptr);
        // Only the list's dialog is shown, whatever else the gallery holds.
        m_pList->m_pParent->ShowWindow(eShow_Display, 0);
        FillListWithEveryCellKind(m_pList);
    }
    void TearDown() override {
        m_pSprite.reset();
        m_pGL.reset();
        m_pUI.reset();
    }
    std::vector<uint32_t> Frame() {
        Platform::GfxDevice* device = m_pGL->Renderer().GetDevice();
        device->BeginScene();
        device->Clear(0, nullptr, Platform::GfxClear::Target | Platform::GfxClear::ZBuffer, 0xFF000000u, 1.0f, 0);
        m_pUI->Manager()->RenderAllDialog(&m_pUI->Viewport());
        device->EndScene();
        return m_pGL->ReadBack();
    }
    void Move(int32_t x, int32_t y) {
        m_pUI->Cursor(x, y);
        m_pUI->Manager()->OnMouseMove(KPoint{x, y}, 0, 0);
    }
    static uint32_t Pixel(const std::vector<uint32_t>& px, int32_t x, int32_t y) {
        return px.size() == size_t(kListGLW) * kListGLH ? px[size_t(y) * kListGLW + size_t(x)] : 0;
    }
    static void ExpectColor(const std::vector<uint32_t>& px, int32_t row, const KColor& c, const char* what) {
        const int32_t y = kListGLTop + row * 20 + 10;
        const uint32_t p = Pixel(px, kListGLX, y);
        EXPECT_NEAR(int((p >> 16) & 0xFF), c.r, 2) << what << " row " << row;
        EXPECT_NEAR(int((p >> 8) & 0xFF), c.g, 2) << what << " row " << row;
        EXPECT_NEAR(int(p & 0xFF), c.b, 2) << what << " row " << row;
    }

    std::unique_ptr<WindowTestScope> m_pUI;
    std::unique_ptr<GLRendererFixture> m_pGL;
    KTexture* m_pPicture = nullptr;
    std::unique_ptr<SpriteFallbackScope> m_pSprite;
    KListCtrl* m_pList = nullptr;
};

const KColor kListGLBack = PackageWriter::UiButtonStateColor(0);  // the normal button cut
const KColor kListGLHover{255, 90, 140, 220};                     // the highlight at (40, 61)
const KColor kListGLSelect{255, 220, 140, 90};                    // the highlight at (66, 61)

}  // namespace

TEST_F(ListCtrlGLTest, SelectionAndHoverPicturesShowOnTheirRows) {
    ASSERT_EQ(m_pList->GetItemCount(), 8);
    std::vector<uint32_t> px = Frame();
    for (int32_t row = 0; row < 3; ++row) ExpectColor(px, row, kListGLBack, "back");
    // Row 3 is only partly in view: not drawn.
    const uint32_t partly = Pixel(px, kListGLX, kListGLTop + 3 * 20 + 5);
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
