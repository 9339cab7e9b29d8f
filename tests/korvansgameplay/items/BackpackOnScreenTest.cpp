// The backpack window as the game window draws it (an offscreen OpenGL
// window, a test start on the sample map, the sample layout and skin), read
// back as pixels: a stack shows its count less the amount lent out (a fully
// lent stack shows nothing), the gold line takes the colour of its amount,
// and a forbidden page lays its board over the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GameEngineTestBase.h"
#include "GfxGLDeviceFixture.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "render/KD3DInterface.h"
#include "scene/KViewport.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint32_t kBackpackShotW = 1024, kBackpackShotH = 768;
constexpr uint32_t kBackpackDraught = 2001;  // the sample's draught, 20 to a stack

struct SBackpackRect {
    int32_t x, y, w, h;
};

class BackpackOnScreenTest : public GameEngineTestBase {
protected:
    static std::vector<uint32_t> Pixels() {
        auto* renderer = static_cast<KD3DInterface*>(g_KRenderInterface);
        uint32_t width = 0, height = 0;
        return GfxReadBackPixels(renderer->GetDevice(), nullptr, &width, &height);
    }
    // Pixels of the rectangle that differ by more than 24 in a channel.
    static int32_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const SBackpackRect& r) {
        int32_t count = 0;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x) {
                if (x < 0 || y < 0 || x >= int32_t(kBackpackShotW) || y >= int32_t(kBackpackShotH)) continue;
                const size_t i = size_t(y) * kBackpackShotW + size_t(x);
                for (int shift : {0, 8, 16}) {
                    const int d = int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF);
                    if (d > 24 || d < -24) {
                        ++count;
                        break;
                    }
                }
            }
        return count;
    }
    // Pixels of the rectangle within 40 of the colour in every channel.
    static int32_t Near(const std::vector<uint32_t>& px, const SBackpackRect& r, const KColor& c) {
        int32_t count = 0;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x) {
                if (x < 0 || y < 0 || x >= int32_t(kBackpackShotW) || y >= int32_t(kBackpackShotH)) continue;
                const uint32_t p = px[size_t(y) * kBackpackShotW + size_t(x)];
                const int dr = int((p >> 16) & 0xFF) - c.r, dg = int((p >> 8) & 0xFF) - c.g, db = int(p & 0xFF) - c.b;
                if (dr >= -40 && dr <= 40 && dg >= -40 && dg <= 40 && db >= -40 && db <= 40) ++count;
            }
        return count;
    }
    static SBackpackRect Around(KWindowBase* window) {
        const KPoint at = window->GetWindowPos();
        return SBackpackRect{at.x, at.y, window->m_nWidth, window->m_nHeight};
    }
    // The frame after the backpack's texts and icons were refreshed.
    std::vector<uint32_t> Shot(KGamePlayEngine& engine, KOrvanBackpackMainDlg* backpack) {
        backpack->UpdateRenderString();
        backpack->UpdateBackPackBtn();
        for (int i = 0; i < 3; ++i) Frame(engine, 20);
        return Pixels();
    }
};

TEST_F(BackpackOnScreenTest, CountsLessLentAmountsTheGoldColourAndTheForbiddenBoardAreDrawn) {
    KGamePlayEngine engine;
    KViewport* viewport = nullptr;
    StartOnScreen(engine, kBackpackShotW, kBackpackShotH, viewport);
    if (IsSkipped() || HasFatalFailure()) return;
    for (int i = 0; i < 3; ++i) Frame(engine, 20);
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    // The entering board's fade-out and the pictures loaded.
    for (int i = 0; i < 25; ++i) Frame(engine, 100);
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    ASSERT_NE(player, nullptr);
    CItemAreaMain* area = player->GetItemAreaMain();
    ASSERT_NE(area, nullptr);
    area->SetMaxArea(140);
    area->SetLoadedPageData(0);
    auto* backpack =
        dynamic_cast<KOrvanBackpackMainDlg*>(KWindowManager::Instance()->GetDialog(KOrvanBackpackMainDlg::kKind));
    ASSERT_NE(backpack, nullptr);
    KWindowManager::Instance()->ShowDialog(18, KOrvanBackpackMainDlg::kKind, 0);
    ASSERT_FALSE(backpack->IsHidden());
    KAcceleratePicture* first = backpack->GetItemIcon(0);
    ASSERT_NE(first, nullptr);
    const SBackpackRect slot = Around(first);

    // Slot 0 empty, then a stack of 20, then 20 with 7 lent out, then a
    // stack of 13: the lent stack shows 13 as the stack of 13 does.
    area->RemoveItem(0);
    player->m_nGold = 35;
    const std::vector<uint32_t> empty = Shot(engine, backpack);
    area->PutItem(0, kBackpackDraught, 20);
    const std::vector<uint32_t> twenty = Shot(engine, backpack);
    backpack->SetDragCount(kBackpackDraught, 0, 7);
    const std::vector<uint32_t> lent = Shot(engine, backpack);
    backpack->ClearDragCount();
    area->PutItem(0, kBackpackDraught, 13);
    const std::vector<uint32_t> thirteen = Shot(engine, backpack);
    EXPECT_GT(Differing(empty, twenty, slot), 40) << "the stack's icon in its slot";
    EXPECT_GT(Differing(twenty, lent, slot), 0) << "the count less the lent amount";
    EXPECT_EQ(Differing(lent, thirteen, slot), 0) << "20 less 7 reads as 13";
    // The whole stack lent: the slot as an empty one.
    area->PutItem(0, kBackpackDraught, 20);
    backpack->SetDragCount(kBackpackDraught, 0, 20);
    const std::vector<uint32_t> allLent = Shot(engine, backpack);
    EXPECT_EQ(Differing(empty, allLent, slot), 0);
    backpack->ClearDragCount();

    // The gold line (right-aligned at 178, from 312 down): 3,000,000,000 in
    // the colour of ten digits, 35 in that of two, which the line of ten
    // digits holds nowhere.
    const KPoint at = backpack->GetWindowPos();
    const SBackpackRect goldLine{at.x + 60, at.y + 310, 122, 20};
    const KColor& billions = GetMoneyAmountDifferColor(KBasicString(u"3000000000"));
    const KColor& tens = GetMoneyAmountDifferColor(KBasicString(u"35"));
    ASSERT_FALSE(billions.r == tens.r && billions.g == tens.g && billions.b == tens.b);
    const std::vector<uint32_t> poor = Shot(engine, backpack);
    player->m_nGold = 3000000000ll;
    const std::vector<uint32_t> rich = Shot(engine, backpack);
    EXPECT_EQ(backpack->GetGoldString(), u"3000000000");
    EXPECT_GT(Near(rich, goldLine, billions), 5) << "the amount's own colour";
    EXPECT_GT(Differing(poor, rich, goldLine), 20);

    // A forbidden page: its board over the window (the board child's picture
    // and its two red lines).
    CItemManager* items = CItemManager::Instance();
    ASSERT_NE(items, nullptr);
    items->m_arrbPackForbid[size_t(backpack->GetCurrentPage())] = 1;
    const std::vector<uint32_t> forbidden = Shot(engine, backpack);
    items->m_arrbPackForbid[size_t(backpack->GetCurrentPage())] = 0;
    const SBackpackRect window = Around(backpack);
    const int32_t changed = Differing(rich, forbidden, window);
    EXPECT_GT(changed, window.w * window.h / 20) << "the board covers a part of the window";
    EXPECT_GT(Near(forbidden, SBackpackRect{at.x + 60, at.y + 115, 200, 70}, KColor{255, 255, 0, 0}), 20)
        << "its red lines";

    ASSERT_EQ(ReleaseWindow(viewport), 0);
    viewport->Destroy();
    engine.Destroy();
    Platform::ShutdownVideo();
}

}  // namespace
