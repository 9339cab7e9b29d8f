// The demo dialog on the OpenGL device (SDL_VIDEODRIVER=offscreen), read back
// as pixels: drawn through its cache it matches the same dialog drawn
// directly, translucent frames over a coloured background included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "WindowTestSupport.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "resources/CommonResource.h"
#include "ui/KSpellTileFun.h"

namespace {

constexpr int32_t kCacheGLW = 400, kCacheGLH = 240;
constexpr uint32_t kCacheGLBackground = 0xFF2060A0u;

void DialogCacheGLUncache(KWindowBase* w) {
    for (KWindowBase* child : w->m_vecChild) {
        child->m_bCached = 0;
        DialogCacheGLUncache(child);
    }
}

class DialogCacheGLTest : public WindowGLTest {
protected:
    void SetUp() override {
        OpenWindowGL(kCacheGLW, kCacheGLH, {0, 0, 8});
        if (!Opened()) return;
        // Every named picture falls back to the sprite's picture: a
        // translucent orange one.
        FallBackTo(MakeTestTexture(128, 240, 140, 20, 150, 1), u"SYS.005");
    }
    template <typename Draw>
    std::vector<uint32_t> Frame(Draw draw) {
        return FrameOf(draw, kCacheGLBackground);
    }
};

}  // namespace

TEST_F(DialogCacheGLTest, TheDemoDialogThroughItsCacheMatchesDirectDrawing) {
    const std::vector<KDialogBase*> dialogs = LoadDemoLayout(m_pUI->Manager());
    ASSERT_FALSE(dialogs.empty());
    KDialogBase* demo = dialogs[0];
    demo->ShowWindow(eShow_Show, 0);

    const std::vector<uint32_t> cached = Frame([&] { m_pUI->Manager()->RenderAllDialog(&m_pUI->Viewport()); });
    ASSERT_EQ(demo->m_bCacheValid, 1);
    ASSERT_NE(demo->m_pCacheTexture, nullptr);

    // The same contents straight onto the background: the back picture,
    // then the children and static texts as a plain window draws them.
    DialogCacheGLUncache(demo);
    const std::vector<uint32_t> direct = Frame([&] {
        const KColor color{demo->GetAlphaLevel(1), 255, 255, 255};
        demo->m_pSpellTile->DrawSpellTile(float(demo->m_nX), float(demo->m_nY), float(demo->m_nWidth),
                                          float(demo->m_nHeight), 1, 1, 0, color, 1, -1, 1);
        demo->KWindowBase::RenderWindow(KPoint{0, 0}, 1);
    });
    ASSERT_EQ(cached.size(), direct.size());
    ASSERT_EQ(cached.size(), size_t(kCacheGLW) * kCacheGLH);

    int worst = 0, drawn = 0;
    for (size_t i = 0; i < cached.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const int a = int((cached[i] >> shift) & 0xFF), b = int((direct[i] >> shift) & 0xFF);
            worst = std::max(worst, std::abs(a - b));
        }
        if ((direct[i] & 0xFFFFFF) != (kCacheGLBackground & 0xFFFFFF)) ++drawn;
    }
    EXPECT_GT(drawn, 240 * 160 / 2);  // the frame covers the dialog
    EXPECT_LE(worst, 1);
    // Inside the frame the translucent picture lies over the background.
    const uint32_t mid = direct[size_t(30 + 80) * kCacheGLW + (40 + 120)] & 0xFFFFFF;
    EXPECT_NE(mid, kCacheGLBackground & 0xFFFFFF);
    EXPECT_NE(mid, 0xF08C14u);
}
