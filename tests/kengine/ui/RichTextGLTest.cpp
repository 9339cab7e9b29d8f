// The rich text layout (data/RiriData/UI/RichTextLayout.xml) on the OpenGL
// device (SDL_VIDEODRIVER=offscreen), read back as pixels: the selection of
// a rich text input shows its marker picture (the sample tree's button
// picture NCOMPO.UIBUT, cut 0) under exactly the selected characters.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "PackageWriter.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "WindowTestSupport.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "ui/KRichEditor.h"
#include "ui/KRichEditorInput.h"

namespace {

// Builds a window scope and a GL device, loads the sample dialog, then draws it twice, once
// without a selection and once with one, and compares single pixels of the two frames. The fixture
// owns the window, device and sprite scopes, and their order matters: the picture fallback is set
// before the layout loads. The test changes the input's fields directly between the frames, so a
// pixel that differs comes from the selection.
constexpr int32_t kRichGLW = 400, kRichGLH = 240;
constexpr uint32_t kRichGLBackground = 0xFF000000u;

class RichTextGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pUI = std::make_unique<WindowTestScope>(kRichGLW, kRichGLH);
        m_pGL = std::make_unique<GLRendererFixture>(kRichGLW, kRichGLH, true);
        // A machine without a device skips the test, while a device that exists but did not get
        // ready fails it.
        if (m_pGL->NoDevice()) GTEST_SKIP() << m_pGL->Why();
        ASSERT_TRUE(m_pGL->Ready()) << m_pGL->Why();
        m_pUI->Layouts({{8, 0, 32}});
        m_pPicture = MakeTestTexture(PackageWriter::kUiButtonPictureWidth, PackageWriter::kUiButtonPictureHeight,
                                     PackageWriter::UiButtonTexels());
        ASSERT_NE(m_pPicture, nullptr);
        m_pSprite = std::make_unique<SpriteFallbackScope>(m_pPicture, u"NCOMPO.UIBUT");
        m_vecDialog = LoadSampleLayout(m_pUI->Manager(), "RichTextLayout.xml");
        ASSERT_EQ(m_vecDialog.size(), 1u);
        m_vecDialog[0]->ShowWindow(eShow_Display, 0);
    }
    void TearDown() override {
        // Released in the reverse of the order SetUp made them. TearDown also runs after a skip,
        // when the sprite scope is still null, and resetting an empty pointer does nothing.
        m_pSprite.reset();
        m_pGL.reset();
        m_pUI.reset();
    }
    template <class T>
    T* Child(int32_t kind) {
        return ChildOfKind<T>(m_vecDialog[0], kind);
    }
    std::vector<uint32_t> Frame() { return RenderDialogsFrame(*m_pGL, *m_pUI, kRichGLBackground); }
    static uint32_t Pixel(const std::vector<uint32_t>& px, int32_t x, int32_t y) {
        // Rows lie one after another, so (47, 35) is element 35 x 400 + 47 = 14047. The mask drops
        // the top byte, so expected colours must be masked too. Nothing checks the range of x and
        // y.
        return px[size_t(y) * kRichGLW + size_t(x)] & 0xFFFFFFu;
    }

    std::unique_ptr<WindowTestScope> m_pUI;
    std::unique_ptr<GLRendererFixture> m_pGL;
    KTexture* m_pPicture = nullptr;
    std::unique_ptr<SpriteFallbackScope> m_pSprite;
    std::vector<KDialogBase*> m_vecDialog;
};

TEST_F(RichTextGLTest, ASelectionShowsItsMarkerUnderTheSelectedCharactersOnly) {
    auto* input = Child<KRichEditorInput>(eWindowKind_RichEditorInput);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->m_pSelectMarker, nullptr);
    EXPECT_EQ(input->m_nMaxShowRow, 4);
    auto* editor = Child<KRichEditor>(eWindowKind_RichEditor);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->m_vecParagraphs.Count(), 2);

    input->SetDefaultContent(KBasicString(u"abcdefgh"));
    // The fixture's renderer has no font: give the characters the widths a
    // 12-pixel font would.
    for (int32_t i = 0; i < input->GetCharCount(); ++i) input->m_vecSelectChars[i]->m_fWidth = 12.0f;
    // Taken after the widths are set, so the two frames differ by the selection alone.
    const std::vector<uint32_t> before = Frame();
    input->m_nSelectStart = 2;
    input->m_nSelectEnd = 5;
    input->SetSelectedWords(1);
    const std::vector<uint32_t> after = Frame();

    // The input's characters start at (10 + 10 + 2, 10 + 24) on the screen.
    const int32_t x0 = 22, y0 = 34;
    const KColor cut = PackageWriter::UiButtonStateColor(0);
    const uint32_t marker = (uint32_t(cut.r) << 16) | (uint32_t(cut.g) << 8) | cut.b;
    // The end index is included: characters 2 to 5 cover 22 + 24 = 46 up to 22 + 72 = 94. The
    // samples at 47, 64 and 92 lie just inside both ends and in the middle.
    for (int32_t x : {x0 + 2 * 12 + 1, x0 + 3 * 12 + 6, x0 + 6 * 12 - 2}) {
        for (int32_t y : {y0 + 1, y0 + 8, y0 + 14}) {
            const uint32_t p = Pixel(after, x, y);
            EXPECT_NEAR(int(p >> 16), int(marker >> 16), 2) << x << "," << y;
            EXPECT_NEAR(int((p >> 8) & 0xFF), int((marker >> 8) & 0xFF), 2) << x << "," << y;
            EXPECT_NEAR(int(p & 0xFF), int(marker & 0xFF), 2) << x << "," << y;
            EXPECT_EQ(Pixel(before, x, y), kRichGLBackground & 0xFFFFFFu) << x << "," << y;
        }
    }
    // Just outside on each side: x 43 and 97, y 31 and 53.
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{
             {x0 + 2 * 12 - 3, y0 + 8}, {x0 + 6 * 12 + 3, y0 + 8}, {x0 + 3 * 12, y0 - 3}, {x0 + 3 * 12, y0 + 19}})
        EXPECT_EQ(Pixel(after, x, y), kRichGLBackground & 0xFFFFFFu) << x << "," << y;
}

}  // namespace
