// The gallery layout (data/RiriData/UI/GalleryLayout.xml) on the OpenGL
// device (SDL_VIDEODRIVER=offscreen), over the sample tree's button picture
// NCOMPO.UIBUT, read back as pixels: a button's hover and pressed pictures
// are drawn over its dialog's cache and leave no trace when they end; check
// boxes and radio buttons show their lasting state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackageWriter.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "WindowTestSupport.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "resources/CommonResource.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"

namespace {

constexpr int32_t kGalleryW = 440, kGalleryH = 240;

class GalleryGLTest : public WindowGLTest {
protected:
    void SetUp() override {
        OpenWindowGL(kGalleryW, kGalleryH, {8, 0, 32});
        // Every named picture falls back to the sprite's picture: here the
        // sample tree's button picture itself, so each cut shows its colour.
        FallBackToButtonPicture();
        if (!Opened()) return;
        m_vecDialog = LoadSampleLayout(m_pUI->Manager(), "GalleryLayout.xml");
        // The first four dialogs (the lists, tree, grid and combo box after
        // them have their own suites).
        ASSERT_GE(m_vecDialog.size(), 4u);
        for (size_t i = 0; i < 4; ++i) m_vecDialog[i]->ShowWindow(eShow_Display, 0);
    }
    // The pixel is the colour of the picture's cut (within 2 per channel).
    void ExpectCut(const std::vector<uint32_t>& px, int32_t x, int32_t y, int32_t cut) const {
        ExpectPixel(px, x, y, PackageWriter::UiButtonStateColor(cut), "cut " + std::to_string(cut));
    }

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
