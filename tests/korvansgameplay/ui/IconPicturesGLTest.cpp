// The icon slot's cool-down sweep on the OpenGL device
// (SDL_VIDEODRIVER=offscreen), read back as pixels: at half of the
// cool-down the icon's "A" form is drawn over the icon only where its alpha
// passes the sweep's alpha reference.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KSingletonScope.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "WindowTestSupport.h"
#include "skills/KAcceleratePicture.h"

namespace {

constexpr int32_t kIconGLW = 240, kIconGLH = 160;
constexpr int32_t kIconGLSlotX = 60, kIconGLSlotY = 60;

int32_t IconGLTimer(int32_t key, SAccelCountDown& out) {
    out = SAccelCountDown{key, 4.0f, 2.0f, 1};
    return KAcceleratePicture::kTimerRunning;
}

class IconPicturesGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pUI = std::make_unique<WindowTestScope>(kIconGLW, kIconGLH);
        m_pGL = std::make_unique<GLRendererFixture>(kIconGLW, kIconGLH, true);
        if (m_pGL->NoDevice()) GTEST_SKIP() << m_pGL->Why();
        ASSERT_TRUE(m_pGL->Ready()) << m_pGL->Why();
        m_pUI->Layouts({{8, 0, 8, 0, 16}});
        // Every named picture: pure red whose alpha rises 4 per column.
        std::vector<uint8_t> texels;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) texels.insert(texels.end(), {0, 0, 255, uint8_t(x * 4)});
        m_pPicture = MakeTestTexture(64, 64, texels, 1);
        ASSERT_NE(m_pPicture, nullptr);
        m_pSprite = std::make_unique<SpriteFallbackScope>(m_pPicture, u"ICONS.SKILL");
        m_pDialog = m_pUI->Dialog(0x0200, 40, 40, 150, 100, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
        m_pSlot = static_cast<KAcceleratePicture*>(m_pDialog->AddClientWindow(u"KAcceleratePicture", 20, 20, 64, 64, 0, 1));
        ASSERT_NE(m_pSlot, nullptr);
        m_pSlot->m_nDialogKind = 1039;
        m_pSlot->SetInitData(24, 40, 0, 1, KBasicString(u"ICONS.SKILL"));
        m_pSlot->m_nCoolDownId = 3;
        KAcceleratePicture::s_pfnMobControlTimer = &IconGLTimer;
        // The mob-control bar's slots cool only while the bar is shown: a
        // shown one of its kind, off the screen.
        ASSERT_NE(m_pUI->Dialog(1039, kIconGLW, kIconGLH, 8, 8, 2), nullptr);
    }
    void TearDown() override {
        KAcceleratePicture::s_pfnMobControlTimer = nullptr;
        m_pSprite.reset();
        m_pGL.reset();
        m_pUI.reset();
    }
    std::vector<uint32_t> Frame() { return RenderDialogsFrame(*m_pGL, *m_pUI, 0xFF000000u); }
    // The red channel at a column of the slot (texel alpha = 4 x column).
    static int32_t RedAt(const std::vector<uint32_t>& px, int32_t column) {
        return int32_t((px[size_t(kIconGLSlotY + 32) * kIconGLW + size_t(kIconGLSlotX + column)] >> 16) & 0xFF);
    }

    KSingletonScope m_Singletons;
    std::unique_ptr<WindowTestScope> m_pUI;
    std::unique_ptr<GLRendererFixture> m_pGL;
    KTexture* m_pPicture = nullptr;
    std::unique_ptr<SpriteFallbackScope> m_pSprite;
    KTestDialog* m_pDialog = nullptr;
    KAcceleratePicture* m_pSlot = nullptr;
};

}  // namespace

TEST_F(IconPicturesGLTest, AtHalfCoolDownOnlyTheATexelsPastTheReferenceAreDrawn) {
    // Idle: the icon alone, blended by its alpha.
    const std::vector<uint32_t> idle = Frame();
    // Cooling at 2 of 4 s: the sweep's reference is 128.
    m_pSlot->TickWindow(nullptr, 0.0);
    m_pSlot->TickWindow(nullptr, 0.0);
    ASSERT_EQ(m_pSlot->m_byCoolDownState, KAcceleratePicture::eCD_Cooling);
    ASSERT_NEAR(m_pSlot->m_fCoolDownAlpha, 127.5f, 0.01f);
    const std::vector<uint32_t> cooling = Frame();
    // Texels of alpha 48 and 100 stay as the icon drew them; those of alpha
    // 160 and 220 get the "A" form drawn over them.
    for (int32_t column : {12, 25}) EXPECT_NEAR(RedAt(cooling, column), RedAt(idle, column), 6) << column;
    for (int32_t column : {40, 55}) {
        EXPECT_GT(RedAt(cooling, column), RedAt(idle, column) + 10) << column;
    }
}
