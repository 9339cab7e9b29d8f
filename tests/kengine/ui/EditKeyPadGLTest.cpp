// The edit box and the key pad on the OpenGL device (SDL_VIDEODRIVER=
// offscreen), read back as pixels: a password edit shows its stars and its
// blinking cursor where the text ends; the key pad opens under the edit's
// dialog as a lock dialog, takes clicks on its keys and nothing outside it
// reaches the dialog under it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FontTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "WindowTestSupport.h"
#include "input/InputManager.h"
#include "render/KD3DInterface.h"
#include "resources/KTexture.h"
#include "ui/KEdit.h"
#include "ui/KKeyPad.h"

namespace {

constexpr int32_t kEditGLW = 480, kEditGLH = 320;
constexpr uint32_t kEditGLBackground = 0xFF000000u;

class EditKeyPadGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pFonts = std::make_unique<FontTestWorld>(0);
        if (!m_pFonts->Ready()) GTEST_SKIP() << m_pFonts->Why();
        m_pUI = std::make_unique<WindowTestScope>(kEditGLW, kEditGLH);
        m_pGL = std::make_unique<GLRendererFixture>(kEditGLW, kEditGLH, true);
        if (m_pGL->NoDevice()) GTEST_SKIP() << m_pGL->Why();
        ASSERT_TRUE(m_pGL->Ready()) << m_pGL->Why();
        m_pUI->Layouts({{8, 0, 8}});
        // Every named picture (the pad's back and keys) falls back to an
        // opaque green picture.
        m_pPicture = MakeTestTexture(64, 20, 200, 40, 255, 1);
        m_pSprite = std::make_unique<SpriteFallbackScope>(m_pPicture, u"NCREATE.CRE014");
        m_pDialog = m_pUI->Dialog(0x0200, 40, 40, 300, 60, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
        m_pEdit = static_cast<KEdit*>(m_pDialog->AddClientWindow(u"KEdit", 20, 20, 200, 20, 0, 1));
        ASSERT_NE(m_pEdit, nullptr);
        m_pEdit->SetPassword(1);
        m_pEdit->SetFontColor(KColor{255, 255, 255, 255});
        m_pEdit->SetCursorColor(KColor{255, 255, 0, 0});
    }
    void TearDown() override {
        m_pSprite.reset();
        m_pGL.reset();
        m_pUI.reset();
        m_pFonts.reset();
    }
    std::vector<uint32_t> Frame() { return RenderDialogsFrame(*m_pGL, *m_pUI, kEditGLBackground); }
    static uint32_t At(const std::vector<uint32_t>& px, int32_t x, int32_t y) {
        return px[size_t(y) * kEditGLW + size_t(x)] & 0xFFFFFFu;
    }
    // Pixels of the rectangle whose test holds.
    static int32_t Count(const std::vector<uint32_t>& px, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                         bool (*test)(uint32_t)) {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) n += test(At(px, x, y)) ? 1 : 0;
        return n;
    }
    static bool White(uint32_t p) { return ((p >> 16) & 0xFF) > 128 && ((p >> 8) & 0xFF) > 128 && (p & 0xFF) > 128; }
    static bool Red(uint32_t p) { return ((p >> 16) & 0xFF) > 128 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80; }
    static bool Green(uint32_t p) { return ((p >> 8) & 0xFF) > 150 && ((p >> 16) & 0xFF) < 120; }

    std::unique_ptr<FontTestWorld> m_pFonts;
    std::unique_ptr<WindowTestScope> m_pUI;
    std::unique_ptr<GLRendererFixture> m_pGL;
    KTexture* m_pPicture = nullptr;
    std::unique_ptr<SpriteFallbackScope> m_pSprite;
    KTestDialog* m_pDialog = nullptr;
    KEdit* m_pEdit = nullptr;
};

}  // namespace

TEST_F(EditKeyPadGLTest, APasswordEditShowsStarsAndItsCursorBehindThem) {
    m_pEdit->OnChar(u"secret");
    m_pEdit->ObtainFocus();
    const int32_t textX = 40 + 20, textY = 40 + 20;
    const int32_t starsEnd = textX + m_pEdit->GetCursorPixelX();
    ASSERT_GT(m_pEdit->GetCursorPixelX(), 6);  // six stars of some width
    std::vector<uint32_t> px = Frame();
    // The stars' ink (white) lies between the edit's left edge and the cursor,
    // none of the secret's letters past it; the red cursor stands right
    // behind them.
    EXPECT_GT(Count(px, textX, textY, starsEnd, textY + 18, White), 6);
    EXPECT_EQ(Count(px, starsEnd + 12, textY, textX + 200, textY + 18, White), 0);
    EXPECT_GT(Count(px, starsEnd, textY, starsEnd + 12, textY + 20, Red), 2);
    EXPECT_EQ(Count(px, textX, textY, starsEnd - 1, textY + 20, Red), 0);

    // The blink's other phase: no cursor, the stars stay.
    m_pEdit->TickWindow(&m_pUI->Viewport(), 0.05);
    px = Frame();
    EXPECT_EQ(Count(px, starsEnd, textY, starsEnd + 12, textY + 20, Red), 0);
    EXPECT_GT(Count(px, textX, textY, starsEnd, textY + 18, White), 6);
}

TEST_F(EditKeyPadGLTest, TheKeyPadOpensUnderTheDialogAsALockAndItsKeysTypeIntoTheEdit) {
    m_pUI->Manager()->InitKeyPad();
    KDialogBase* pad = m_pUI->Manager()->GetDialog(KKeyPadBase::kKeyPadDialogKind);
    ASSERT_NE(pad, nullptr);
    std::vector<uint32_t> px = Frame();
    EXPECT_EQ(Count(px, 0, 100, kEditGLW, kEditGLH, Green), 0);  // hidden

    m_pEdit->SetKeyPadInput(1);
    m_pEdit->ObtainFocus();
    // Centred under the dialog: x = 40 + (300 - 280) / 2, y = 40 + 60.
    ASSERT_EQ(pad->m_nX, 50);
    ASSERT_EQ(pad->m_nY, 100);
    EXPECT_EQ(m_pUI->Manager()->IsLockedDialog(KKeyPadBase::kKeyPadDialogKind), 1);
    px = Frame();
    EXPECT_TRUE(Green(At(px, 50 + 140, 100 + 8)));    // the back picture
    EXPECT_TRUE(Green(At(px, 50 + 20 + 12, 100 + 29)));  // digit key 0
    EXPECT_TRUE(Green(At(px, 50 + 277, 100 + 120)));
    EXPECT_FALSE(Green(At(px, 50 + 284, 100 + 60)));  // nothing past its edges
    EXPECT_FALSE(Green(At(px, 50 + 140, 100 + 130)));
    EXPECT_FALSE(Green(At(px, 46, 100 + 60)));

    // A click on the key of position 2 (showing 7) types "2"; the edit shows
    // a star for it while the pad holds the edit's cursor.
    const uint8_t order[10] = {5, 3, 7, 0, 1, 2, 4, 6, 8, 9};
    static_cast<KKeyPadBase*>(pad)->SetRandomNumberSequence(order);
    const KPoint key{50 + 20 + 25 * 2 + 12, 100 + 17 + 12};
    m_pUI->Cursor(key.x, key.y);
    m_pUI->Manager()->OnMouseMove(key, 0, 0);
    m_pUI->Manager()->OnLButtonDown(key);
    m_pUI->Manager()->OnLButtonUp(key);
    EXPECT_EQ(std::u16string(m_pEdit->GetWindowText().View()), u"2");
    EXPECT_EQ(m_pEdit->m_bKeyPadCursor, 1);
    // A click on the dialog under the lock does not reach it.
    const KPoint outside{40 + 250, 40 + 30};
    m_pUI->Cursor(outside.x, outside.y);
    m_pUI->Manager()->OnMouseMove(outside, 0, 0);
    m_pUI->Manager()->OnLButtonDown(outside);
    m_pUI->Manager()->OnLButtonUp(outside);
    EXPECT_EQ(m_pEdit->m_wCursorPos, 1);
    px = Frame();
    EXPECT_GT(Count(px, 60, 60, 60 + m_pEdit->GetCursorPixelX(), 78, White), 1);  // the star
    EXPECT_GT(Count(px, 60 + m_pEdit->GetCursorPixelX(), 60, 60 + m_pEdit->GetCursorPixelX() + 12, 80, Red), 2);
}
