// The warp-record window on the OpenGL device (SDL_VIDEODRIVER=offscreen),
// read back as pixels: its portrait fills exactly the 42 x 42 square at
// (10, 10) of the window, and a hidden window draws nothing there.
#include <gtest/gtest.h>

#include <vector>

#include "../npc/NpcWindowsTestSupport.h"
#include "KSingletonScope.h"
#include "RendererTestSupport.h"
#include "WindowTestSupport.h"
#include "npc/KOrvanNPCRecordDlg.h"
#include "world/WarpRecordManager.h"

namespace {

constexpr int32_t kRecordGLW = 400, kRecordGLH = 340;
const KColor kRecordGLBlue{255, 0, 0, 255};
const KColor kRecordGLBlack{255, 0, 0, 0};

class NpcRecordWindowGLTest : public WindowGLTest {
protected:
    ~NpcRecordWindowGLTest() noexcept override = default;
    void SetUp() override {
        OpenWindowGL(kRecordGLW, kRecordGLH, {7, 32, 18, 52, 42, 12, 37, 17, 40, 0});
        if (!Opened()) return;
        m_pRecords = m_Singletons.Fresh<CWarpRecordManager>();
        // Item mode lists the records of NPC id 0.
        auto* record = new SWARPRECORDDATA;
        record->wNpcID = 0;
        record->vecEntry.PushBack(new SWarpRecordEntry{101, 10, 0});
        m_pRecords->m_vecWarpRecord.PushBack(record);
        // The portrait of item mode (no NPC talked to) falls back to opaque blue.
        FallBackTo(MakeTestTexture(16, 0, 0, 255, 255, 1), u"TRADE.TRA015");
        const std::vector<KDialogBase*> made = LoadLayoutText(m_pUI->Manager(), RecordWindowLayout());
        ASSERT_EQ(made.size(), 1u);
        m_pWindow = dynamic_cast<KOrvanNPCRecordDlg*>(made[0]);
        ASSERT_NE(m_pWindow, nullptr);
    }

    KSingletonScope m_Singletons;
    CWarpRecordManager* m_pRecords = nullptr;
    KOrvanNPCRecordDlg* m_pWindow = nullptr;
};

TEST_F(NpcRecordWindowGLTest, ThePortraitFillsItsSquareAtTenTen) {
    if (!Opened()) return;
    m_pWindow->ShowWindow(eShow_Hide, 0);
    const std::vector<uint32_t> hidden = Frame();
    ExpectPixel(hidden, 31, 31, kRecordGLBlack, "hidden: no portrait");
    m_pWindow->ShowWindow(eShow_Show, 0);
    const std::vector<uint32_t> shown = Frame();
    const struct {
        int32_t x, y;
        bool portrait;
    } points[] = {{10, 10, true}, {31, 31, true}, {51, 51, true}, {51, 10, true}, {8, 31, false},
                  {54, 31, false}, {31, 54, false}, {31, 8, false}};
    for (const auto& p : points)
        ExpectPixel(shown, p.x, p.y, p.portrait ? kRecordGLBlue : kRecordGLBlack,
                    std::to_string(p.x) + "," + std::to_string(p.y));
}

}  // namespace
