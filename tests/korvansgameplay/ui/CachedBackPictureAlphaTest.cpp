// The alpha a dialog's back picture goes into its cached picture with while
// the interface is translucent: opaque white for the windows whose back
// picture stays solid, the window's own alpha for those that fade with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvansWindowManager.h"

namespace {

class CachedBackPictureAlphaTest : public GameTestFixture {
protected:
    CachedBackPictureAlphaTest() { UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}}); }
};

TEST_F(CachedBackPictureAlphaTest, EachWindowsBackPictureGoesIntoTheCacheAtItsAlpha) {
    constexpr uint32_t kWindows = 128;
    const struct {
        const char16_t* className;
        uint32_t alpha;  // 255 opaque, kWindows the window's alpha
    } cases[] = {
        {u"KOrvanNPCDNAChangeKeyDlg", 255},  // the DNA key change window
        {u"KOrvanCrystalizeDlg", 255},       // the decompose window
        {u"KOrvanNPCRecordDlg", kWindows},   // the warp-record window
        {u"KOrvanDeityKeyFeedDlg", kWindows},       // the deity key feed window
        {u"KOrvanFurnitureManufactDlg", kWindows},  // the furniture manufacture window
        {u"KOrvanStorageMainDlg", kWindows},        // the storage window
    };
    ValueScope<uint8_t> interfaceAlpha(UI().Manager()->m_byUIAlpha, uint8_t(kWindows));
    for (const auto& c : cases) {
        const std::u16string name(c.className);
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        KDialogBase* dlg = UI().Manager()->CreateKDialog(c.className, 40, 30, 300, 260, 2, 0, 1);
        ASSERT_NE(dlg, nullptr);
        dlg->InitWindow();
        ASSERT_TRUE(GiveBackPicture(dlg, u"CACHED.BACK"));
        dlg->ShowWindow(eShow_Show, 0);
        dlg->m_bNeedCalculateAlpha = 1;
        ASSERT_EQ(dlg->GetAlphaLevel(0), kWindows) << "the window itself follows the interface";
        EngineTestRenderer renderer;
        dlg->OnDirtyNotify();
        dlg->RenderWindow(KPoint{0, 0}, 0);
        std::vector<RecordingRenderInterface::Call> back;
        for (const auto& draw : renderer.Calls("DrawTileName"))
            if (draw.text == u"CACHED.BACK") back.push_back(draw);
        ASSERT_FALSE(back.empty());
        for (const auto& draw : back) EXPECT_EQ(uint32_t(draw.args[9]) >> 24, c.alpha);
        dlg->ShowWindow(eShow_Hide, 0);
    }
}

}  // namespace
