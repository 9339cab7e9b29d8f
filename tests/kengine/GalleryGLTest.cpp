// The gallery layout (data/RiriData/UI/GalleryLayout.xml) on the OpenGL
// device (SDL_VIDEODRIVER=offscreen), over the sample tree's button picture
// NCOMPO.UIBUT, read back as pixels: a button's hover and pressed pictures
// are drawn over its dialog's cache and leave no trace when they end; check
// boxes and radio buttons show their lasting state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "PackageWriter.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "WindowTestSupport.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "ui/CommonResource.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"

namespace {

constexpr int32_t kGalleryW = 440, kGalleryH = 240;

class GalleryGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pUI = std::make_unique<WindowTestScope>(kGalleryW, kGalleryH);
        m_pGL = std::make_unique<GLRendererFixture>(kGalleryW, kGalleryH, true);
        if (m_pGL->NoDevice()) GTEST_SKIP() << m_pGL->Why();
        ASSERT_TRUE(m_pGL->Ready()) << m_pGL->Why();
        m_pUI->Layouts({{8, 0, 32}});
        // Every named picture falls back to the sprite's picture: here the
        // sample tree's button picture itself, so each cut shows its colour.
        m_pPicture = MakeTestTexture(PackageWriter::kUiButtonPictureWidth, PackageWriter::kUiButtonPictureHeight,
                                     PackageWriter::UiButtonTexels());
        ASSERT_NE(m_pPicture, nullptr);
        m_pSprite = std::make_unique<SpriteFallbackScope>(m_pPicture, u"NCOMPO.UIBUT");
        m_vecDialog = LoadSampleLayout(m_pUI->Manager(), "GalleryLayout.xml");
        ASSERT_GE(m_vecDialog.size(), 4u);  // the first four: buttons, bars, source, target
        for (KDialogBase* d : m_vecDialog) d->ShowWindow(eShow_Display, 0);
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
    // The pixel is the colour of the picture's cut (within 2 per channel).
    static void ExpectCut(const std::vector<uint32_t>& px, int32_t x, int32_t y, int32_t cut) {
        ASSERT_EQ(px.size(), size_t(kGalleryW) * kGalleryH);
        const uint32_t p = px[size_t(y) * kGalleryW + size_t(x)];
        const KColor c = PackageWriter::UiButtonStateColor(cut);
        EXPECT_NEAR(int((p >> 16) & 0xFF), c.r, 2) << x << "," << y << " cut " << cut;
        EXPECT_NEAR(int((p >> 8) & 0xFF), c.g, 2) << x << "," << y << " cut " << cut;
        EXPECT_NEAR(int(p & 0xFF), c.b, 2) << x << "," << y << " cut " << cut;
    }

    std::unique_ptr<WindowTestScope> m_pUI;
    std::unique_ptr<GLRendererFixture> m_pGL;
    KTexture* m_pPicture = nullptr;
    std::unique_ptr<SpriteFallbackScope> m_pSprite;
    std::vector<KDialogBase*> m_vecDialog;
};

// The plain button of the "Buttons" dialog: screen 20..84, 34..54.
constexpr int32_t kButtonX = 52, kButtonY = 44;

}  // namespace

TEST_F(GalleryGLTest, HoverAndPressedPicturesShowOverTheCachedDialogAndLeaveNoTrace) {
    KDialogBase* buttons = m_vecDialog[0];
    ExpectCut(Frame(), kButtonX, kButtonY, 0);
    ASSERT_EQ(buttons->m_bCacheValid, 1);

    Move(kButtonX, kButtonY);
    ExpectCut(Frame(), kButtonX, kButtonY, 3);  // hover
    EXPECT_EQ(buttons->m_bCacheValid, 1);        // drawn over the cache, not into it

    m_pUI->Manager()->OnLButtonDown(KPoint{kButtonX, kButtonY});
    ExpectCut(Frame(), kButtonX, kButtonY, 1);  // pressed while held
    EXPECT_EQ(buttons->m_bCacheValid, 1);

    Move(300, 230);  // out while held: the button keeps the mouse
    m_pUI->Manager()->OnLButtonUp(KPoint{300, 230});
    const std::vector<uint32_t> after = Frame();
    ExpectCut(after, kButtonX, kButtonY, 0);
    ExpectCut(after, 22, 36, 0);  // its corner too: nothing of the passing pictures stays

    // The disabled Cancel button shows its disabled picture and no hover.
    Move(176, 44);
    ExpectCut(Frame(), 176, 44, 2);
}

TEST_F(GalleryGLTest, CheckBoxesAndRadioButtonsShowTheirLastingState) {
    std::vector<uint32_t> px = Frame();
    ExpectCut(px, 28, 94, 5);    // check box off
    ExpectCut(px, 126, 96, 8);   // radio "One": chosen when the box was read
    ExpectCut(px, 126, 116, 7);  // radio "Two"
    Move(28, 94);
    m_pUI->Manager()->OnLButtonDown(KPoint{28, 94});
    m_pUI->Manager()->OnLButtonUp(KPoint{28, 94});
    Move(126, 116);
    m_pUI->Manager()->OnLButtonDown(KPoint{126, 116});
    m_pUI->Manager()->OnLButtonUp(KPoint{126, 116});
    Move(300, 230);
    px = Frame();
    ExpectCut(px, 28, 94, 6);    // ticked
    ExpectCut(px, 126, 96, 7);
    ExpectCut(px, 126, 116, 8);  // chosen
    auto* buttons = static_cast<KTestDialog*>(m_vecDialog[0]);
    bool chose = false;
    for (const auto& [command, param] : buttons->m_vecCommand) chose = chose || (command == 56 && param == 0xFFFF0001);
    EXPECT_TRUE(chose);
}
