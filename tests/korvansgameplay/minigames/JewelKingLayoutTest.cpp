// The sample main layout's jewel king (2071): the window binds its 80
// children in the order its code takes them (buttons, digit runs, the
// character, Little Jim and jewel pictures, the captions and labels, the
// rank list and the rank-mode switch), deals its first board from the
// layout's jewel pictures and logs nothing about its children.
#include <gtest/gtest.h>

#include <string>

#include "ConfigTreeWriter.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "files/KSystemConfig.h"
#include "minigames/JewelKingManager.h"
#include "minigames/KOrvanJewelKingDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRadioButtonBox.h"
#include "ui/KWindowManager.h"

namespace {

// Prepares what the window's start-up reads: a scratch tree that the test fills with the sample
// data, with the language and region both set to 0 before the test body runs.
class JewelKingLayoutTest : public GameTestFixture {
protected:
    JewelKingLayoutTest() : m_Tree("jewelkinglayout"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        Region().Set(0);
    }
    ~JewelKingLayoutTest() override {
        // Runs while m_Tree and m_Language still exist, since members are destroyed after this
        // body. The Exists() check covers a test that stops at an ASSERT before it has made the
        // window manager.
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->CloseAllDialog();
    }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_Language;
};

TEST_F(JewelKingLayoutTest, TheSampleLayoutGivesTheWindowItsChildrenInOrder) {
    std::string error;
    // An ASSERT, because the managers and the window below need these files; a failure prints the
    // writer's own error text.
    ASSERT_TRUE(GameTreeWriter::WriteRiriData(KorvansSourceDir() / "data" / "RiriData", m_Tree.Path("RiriData"), &error))
        << error;
    EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    EXPECT_EQ(Singletons().Fresh<CJewelKingManager>()->Init(), 0);
    UI();
    KOrvansWindowManager* windows = Singletons().Fresh<KOrvansWindowManager>();
    // Made just before Init(), so the search below is about what building the windows logs.
    KLogCapture log;
    ASSERT_EQ(windows->Init(eWindowState_Main), 0);
    EXPECT_FALSE(log.Contains(u"KOrvanJewelKingDlg")) << log.Dump();
    auto* win = KWindowManager::Instance()->FindDialog<KOrvanJewelKingDlg>(KOrvanJewelKingDlg::kKind);
    ASSERT_NE(win, nullptr);
    // Must stop the test on a mismatch: the table below indexes m_vecChild up to 79.
    ASSERT_EQ(win->m_vecChild.Count(), KOrvanJewelKingDlg::kChildren);
    EXPECT_TRUE(win->IsHidden());
    // Checks mostly the ends of each run, which shows a shift inside it. Races step by four
    // pictures: throwing, gender 1 goes from 29 to 29 + 4 * 4 = 45. Board and hand jewels
    // alternate, so hand jewel 4 is at 60 + 2 * 4 = 68.
    struct Bound {
        const char* name;
        const KWindowBase* member;
        int32_t child;
    } const bound[] = {
        {"quit", win->m_Frame.m_pQuitBtn, 1},
        {"chance", win->m_Frame.m_pChanceBtn, 2},
        {"destiny", win->m_Frame.m_pDestinyBtn, 3},
        {"combo", win->m_pComboPic, 4},
        {"combo digit 0", win->m_apComboDigit[0], 5},
        {"combo digit 9", win->m_apComboDigit[9], 14},
        {"bonus plus", win->m_pBonusPlus, 15},
        {"bonus digit 9", win->m_apBonusDigit[9], 25},
        {"standing, gender 0, race 0", win->m_apStanding[0][0], 26},
        {"throwing, gender 1, race 0", win->m_apThrowing[1][0], 29},
        {"throwing, gender 1, race 4", win->m_apThrowing[1][4], 45},
        {"Little Jim", win->m_pLittleJimPic, 48},
        {"right arm b", win->m_apArm[3], 52},
        {"ready", win->m_pReadyPic, 53},
        {"count-down 0", win->m_apCountDown[0], 54},
        {"board jewel 0", win->m_apBoardPic[0], 59},
        {"hand jewel 0", win->m_apHandPic[0], 60},
        {"hand jewel 4", win->m_apHandPic[4], 68},
        {"bomb", win->m_pBombPic, 69},
        {"region-placed", win->m_pRegionPlaced, 70},
        {"name caption", win->m_apCaption[0], 72},
        {"level caption", win->m_apCaption[2], 74},
        {"name label", win->m_apLabel[0], 75},
        {"level label", win->m_apLabel[2], 77},
        {"rank list", win->m_Frame.m_pRankList, 78},
        {"rank mode", win->m_Frame.m_pRankMode, 79},
    };
    // EXPECT keeps the loop going, so one run names every wrongly bound child.
    for (const Bound& b : bound) EXPECT_EQ(b.member, win->m_vecChild[b.child]) << b.name;
    EXPECT_EQ(win->m_pRegionPlaced->m_nX, 99);
    // The rows are there before any rank list has been passed to the window.
    EXPECT_EQ(win->m_Frame.m_pRankList->GetItemCount(), 10);
    // The captions' words come from their Text.
    EXPECT_EQ(win->m_apCaption[1]->GetStaticText(0), KBasicString(u"Score"));
    // The first board: the top row and three bottom rows.
    int32_t held = 0;
    for (const SJewelKingJewel& cell : win->m_aBoard) held += cell.Holds() ? 1 : 0;
    // 16 columns times 4 rows. A board without jewel pictures holds nothing, so this also shows
    // that the pictures were bound before the deal.
    EXPECT_EQ(held, 64);
    // The hand jewel is kept apart from m_aBoard and is not among the 64.
    EXPECT_TRUE(win->m_Hand.Holds());
}

}  // namespace
