// Windows on the OpenGL device (SDL_VIDEODRIVER=offscreen), built in code
// and read back as pixels: a click raises a dialog over another, a dragged
// dialog stops at the screen edge, a lock dialog darkens what lies under it
// by its dim alpha, and a fade draws the windows at its exact alpha.
#include <gtest/gtest.h>

#include <vector>

#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "WindowTestSupport.h"
#include "core/ClassPropertiesRiri.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "resources/CommonResource.h"

namespace {

constexpr int32_t kDrawW = 256, kDrawH = 128;

// A dialog painted in one solid colour over its rectangle, at its alpha.
class KGLPaintDialog : public KTestDialog {
    DECLARE_KRUNTIME_CLASS(KGLPaintDialog)
public:
    void class_PropertiesSetup() override {}
    void RenderWindow(const KPoint& origin, int32_t mode) override {
        if (m_bHidden || !m_pTexture) return;
        const KColor color{GetAlphaLevel(0), 255, 255, 255};
        g_KRenderInterface->DrawTile(&m_pTexture, 0, 0, float(origin.x + m_nX), float(origin.y + m_nY), 4, 4,
                                     float(m_nWidth) / 4.0f, float(m_nHeight) / 4.0f, 0, &color, 0, 0, 1);
        KTestDialog::RenderWindow(origin, mode);
    }
    KTexture* m_pTexture = nullptr;
};
IMPLEMENT_KRUNTIME_CLASS(KGLPaintDialog, KTestDialog, 0)

class WindowDrawGLTest : public WindowGLTest {
protected:
    void SetUp() override {
        OpenWindowGL(kDrawW, kDrawH, {0, 0, 8});
        if (!Opened()) return;
        // The dim picture: a black one, through the sprite's fallback slot.
        FallBackTo(MakeTestTexture(4, 0, 0, 0, 255), u"SYS.007");
    }
    KGLPaintDialog* Paint(uint16_t kind, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b,
                          int32_t hidden = 0) {
        KTestDialog::s_wNextKind = kind;
        auto* d = static_cast<KGLPaintDialog*>(
            m_pUI->Manager()->CreateKDialog(u"KGLPaintDialog", x, y, w, h, 2, hidden, 1));
        KTestDialog::s_wNextKind = 0xFF00;
        if (d) d->m_pTexture = MakeTestTexture(4, r, g, b, 255);
        return d;
    }
    static int Red(uint32_t p) { return int((p >> 16) & 0xFF); }
};

}  // namespace

TEST_F(WindowDrawGLTest, AClickRaisesADialogOverTheOther) {
    ASSERT_NE(Paint(0x0200, 10, 10, 100, 60, 255, 0, 0), nullptr);   // red, below
    ASSERT_NE(Paint(0x0201, 60, 30, 100, 60, 0, 255, 0), nullptr);   // green, on top
    std::vector<uint32_t> px = Frame();
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(At(px, 80, 50), 0x00FF00u);
    EXPECT_EQ(At(px, 20, 20), 0xFF0000u);
    EXPECT_EQ(At(px, 200, 120), 0x000000u);

    Move(20, 20);
    m_pUI->Manager()->OnLButtonDown(KPoint{20, 20});
    px = Frame();
    EXPECT_EQ(At(px, 80, 50), 0xFF0000u);  // red is on top now
    EXPECT_EQ(At(px, 150, 80), 0x00FF00u);
}

TEST_F(WindowDrawGLTest, ADraggedDialogStopsAtTheScreenEdge) {
    KGLPaintDialog* d = Paint(0x0200, 10, 10, 60, 40, 0, 0, 255);
    ASSERT_NE(d, nullptr);
    d->m_bCanMove = 1;
    Move(20, 20);
    m_pUI->Manager()->OnLButtonDown(KPoint{20, 20});
    Move(400, 30, 380, 10);
    m_pUI->Manager()->OnLButtonUp(KPoint{400, 30});
    EXPECT_EQ(d->m_nX, kDrawW - 60);
    const std::vector<uint32_t> px = Frame();
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(At(px, kDrawW - 1, 30), 0x0000FFu);
    EXPECT_EQ(At(px, kDrawW - 60, 30), 0x0000FFu);
    EXPECT_EQ(At(px, kDrawW - 61, 30), 0x000000u);
    EXPECT_EQ(At(px, 20, 30), 0x000000u);
}

TEST_F(WindowDrawGLTest, ALockDialogDarkensWhatLiesUnderItByItsDimAlpha) {
    ASSERT_NE(Paint(0x0200, 0, 0, 120, 128, 255, 0, 0), nullptr);
    ASSERT_NE(Paint(0x0201, 150, 40, 60, 40, 0, 255, 0, 1), nullptr);
    m_pUI->Manager()->LockDialog(0x0201, 0, 1, 128);
    const std::vector<uint32_t> px = Frame();
    ASSERT_FALSE(px.empty());
    // 255 x (1 - 128/255) under the dim; the lock dialog itself is drawn above it.
    EXPECT_NEAR(Red(At(px, 50, 50)), 127, 1);
    EXPECT_EQ(At(px, 160, 50), 0x00FF00u);
}

TEST_F(WindowDrawGLTest, AFadeDrawsTheWindowsAtItsExactAlpha) {
    ASSERT_NE(Paint(0x0200, 0, 0, 100, 100, 255, 0, 0), nullptr);
    KWindowManager::StartUIFade(KWindowManager::UIFADE_OUT, 2.0f, KWindowManager::kAllLayers);
    m_pUI->Manager()->TickAllWindow(&m_pUI->Viewport(), 1.0);
    ASSERT_EQ(KWindowManager::GetUIAlpha(), 127);
    std::vector<uint32_t> px = Frame();
    ASSERT_FALSE(px.empty());
    EXPECT_NEAR(Red(At(px, 50, 50)), 127, 1);
    m_pUI->Manager()->TickAllWindow(&m_pUI->Viewport(), 1.5);
    px = Frame();
    EXPECT_EQ(At(px, 50, 50), 0x000000u);
}
