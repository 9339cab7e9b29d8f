// A tip beside a hovered button and an open sub-menu on the OpenGL device
// (SDL_VIDEODRIVER=offscreen), read back as pixels: each frame appears where
// its placement put it and nowhere past its edges.
#include <gtest/gtest.h>

#include <vector>

#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "WindowTestSupport.h"
#include "input/InputManager.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "resources/CommonResource.h"
#include "ui/KButton.h"
#include "ui/KPopupMenu.h"
#include "ui/KTip.h"
#include "ui/KTipContentViewer.h"

namespace {

constexpr int32_t kTipGLW = 400, kTipGLH = 240;
constexpr uint32_t kTipGLBackground = 0xFF2060A0u;

class TipMenuGLTest : public WindowGLTest {
protected:
    void SetUp() override {
        OpenWindowGL(kTipGLW, kTipGLH, {4, 0, 8});
        if (!Opened()) return;
        // Every named picture falls back to the sprite's: an opaque orange one.
        FallBackTo(MakeTestTexture(128, 240, 140, 20, 255, 1), u"SYS.005");
    }
    std::vector<uint32_t> Frame() { return WindowGLTest::Frame(kTipGLBackground); }
    bool Drawn(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) const {
        return At(pixels, x, y) != (kTipGLBackground & 0xFFFFFF);
    }
    // Inside the rectangle drawn, a few pixels outside it not (on the left
    // only when nothing else stands there).
    void ExpectRectangle(const std::vector<uint32_t>& pixels, const KWindowBase* w, bool left = true) {
        const int32_t x = w->m_nX, y = w->m_nY, r = x + w->m_nWidth, b = y + w->m_nHeight;
        EXPECT_TRUE(Drawn(pixels, (x + r) / 2, (y + b) / 2));
        EXPECT_TRUE(Drawn(pixels, x + 2, y + 2));
        if (left) {
            EXPECT_FALSE(Drawn(pixels, x - 3, (y + b) / 2));
        }
        EXPECT_FALSE(Drawn(pixels, (x + r) / 2, y - 3));
        EXPECT_FALSE(Drawn(pixels, r + 8, (y + b) / 2));
        EXPECT_FALSE(Drawn(pixels, (x + r) / 2, b + 8));
    }
};

TEST_F(TipMenuGLTest, ATipBesideAHoveredButtonAppearsWhereItWasPlaced) {
    m_pUI->Manager()->InitTip(WindowTestLayouts());
    KTip* tip = m_pUI->Manager()->GetTip();
    ASSERT_NE(tip, nullptr);
    KTestDialog* dialog = m_pUI->Dialog(0x0200, 20, 150, 300, 80, 2, 0, {0}, "D");
    ASSERT_NE(dialog, nullptr);
    dialog->m_bAnswerTip = 1;
    dialog->m_nTipStartMode = eTipStart_AnchorCentre;
    dialog->m_nTipDirection = eTipDir_Right;
    dialog->m_Tip.AddImage(KBasicString(u"P.TIP"), 40, 20, 0, 40, 20);  // the tip is 47 x 26
    auto* button = static_cast<KButton*>(dialog->AddClientWindow(u"KButton", 40, 10, 50, 20, 0, 1));
    ASSERT_NE(button, nullptr);  // on the screen at 60, 160
    m_pUI->Cursor(70, 165);
    button->OnIntoWindow();
    ASSERT_FALSE(tip->IsHidden());
    // Centred on the button's height, right of it: the point moves 3 right,
    // then half the two widths plus 3, a 5-pixel gap after the button.
    EXPECT_EQ(tip->m_nWidth, 47);
    EXPECT_EQ(tip->m_nHeight, 26);
    EXPECT_EQ(tip->m_nX, 60 + 3 + 1 + (50 + 47) / 2 + 3);
    EXPECT_EQ(tip->m_nX, 110 + 5);
    EXPECT_EQ(tip->m_nY, 160 - (26 - 20) / 2);
    const std::vector<uint32_t> pixels = Frame();
    ExpectRectangle(pixels, tip);
}

TEST_F(TipMenuGLTest, AnOpenSubMenuAppearsBesideItsRow) {
    m_pUI->Manager()->InitPopupMenu();
    KPopupMenu* menu = m_pUI->Manager()->m_pPopupMenu;
    ASSERT_NE(menu, nullptr);
    KTestDialog* owner = m_pUI->Dialog(0x0200, 0, 0, 20, 20, 2, 0, {0}, "O");
    auto* data = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    ASSERT_NE(data, nullptr);
    const KColor white{255, 255, 255, 255};
    data->AddMenuItem(1, KBasicString(u"One"), 0, 0, 0, 0, 1, white);
    SMenuItem* more = data->AddMenuItem(2, KBasicString(u"More"), 0, 0, 2, 0, 1, white);
    data->AddMenuItem(21, more, KBasicString(u"Inner"), 0, 0, 0, 0, 1, white);
    const KPoint at{60, 40};
    m_pUI->Manager()->ShowPopupMenu(0, owner, &at, data, 0.7f);
    ASSERT_EQ(menu->m_vecPanels.Count(), 1);
    const KWindowBase* root = menu->m_vecPanels[0];
    menu->OnMouseMove(KPoint{0, 0}, KPoint{root->m_nX + 25, root->m_nY + 13 + 18}, 0, 0);
    ASSERT_EQ(menu->m_vecPanels.Count(), 2);
    const KWindowBase* inner = menu->m_vecPanels[0];
    root = menu->m_vecPanels[1];
    EXPECT_EQ(inner->m_nX, root->m_nX + root->m_nWidth);
    EXPECT_EQ(inner->m_nY, root->m_nY + 18);
    EXPECT_EQ(inner->m_nHeight, 18 + 14);
    const std::vector<uint32_t> pixels = Frame();
    ExpectRectangle(pixels, inner, false);  // the first level's panel is on its left
    EXPECT_TRUE(Drawn(pixels, root->m_nX + 3, root->m_nY + root->m_nHeight / 2));
    data->Destroy();
}

}  // namespace
