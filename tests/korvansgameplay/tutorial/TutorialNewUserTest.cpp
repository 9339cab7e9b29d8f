// The tutorial's skill tree and shop as a new player meets them: the
// sample's tutorial layout (WindowState3.xml) and skill tables in a scratch
// tree. The skill tree opens with 3 points on career 25's tree and submits
// on the client; the shop buys against the tutorial player's gold; nothing
// is sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ConfigTestTree.h"
#include "ConfigTreeWriter.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/CareerManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KNPCBase.h"
#include "tutorial/KTutorialPlayer.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "trade/NpcTradeManager.h"
#include "tutorial/KOrvanTutorialNPCTalkDlg.h"
#include "tutorial/KOrvanTutorialNPCTradeDlg.h"
#include "tutorial/KOrvanTutorialSkillTreeDlg.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KGameButtons.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

// Builds the tutorial's windows over real data tables and drives them by direct commands. The
// constructor writes the scratch tree, loads the managers from it, starts the window manager in
// the tutorial state and hands the tutorial manager a player made without a login. The tests then
// fetch the dialogs that this start created, so its order matters: data first, windows next,
// player last. Setup checks are EXPECTs, because gtest's fatal assertions cannot be used in a
// constructor; the tests therefore assert their dialogs before using them.
class TutorialNewUserTest : public GameTestFixture {
protected:
    TutorialNewUserTest()
        : m_Tree("tutorialnewuser"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1) {
        Region().Set(0);
        std::string error;
        EXPECT_TRUE(GameTreeWriter::WriteRiriData(KorvansSourceDir() / "data" / "RiriData", m_Tree.Path("RiriData"),
                                                  &error))
            << error;
        // Catches what the loads below write to the log, so that a failing Init shows its reason
        // in the test output.
        KLogCapture log;
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
        EXPECT_EQ(Singletons().Fresh<CCareerManager>()->Init(), 0) << log.Dump();
        EXPECT_EQ(Singletons().Fresh<CStateManager>()->Init(), 0) << log.Dump();
        EXPECT_EQ(Singletons().Fresh<CTalentManager>()->Init(), 0) << log.Dump();
        EXPECT_EQ(Singletons().Fresh<CSkillManager>()->Init(), 0) << log.Dump();
        Singletons().Fresh<CTipManager>();
        m_pManager = Singletons().Fresh<CTutorialManager>();
        UI();
        m_pWindows = Singletons().Fresh<KOrvansWindowManager>();
        // Set before the window manager's Init, which runs with the tutorial switched on.
        Switches().Set(FO_ENABLETUTORIAL, 1);
        EXPECT_EQ(m_pWindows->Init(eWindowState_Tutorial), 0) << log.Dump();
        m_Pawn.CreateUnfixDBData_NonLogin();
        // Deliberately not 25: the skill tree test can then show that the tree does not follow the
        // player's career.
        m_Pawn.SetCareer(1);
        m_pManager->SetPlayer(&m_Pawn);
        // Drops whatever setup sent, so the empty checks at the end of the tests cover the tests'
        // own steps alone.
        Sent().Clear();
    }
    // The body runs before the members are destroyed, so the dialogs close while m_Pawn still
    // exists.
    ~TutorialNewUserTest() noexcept override { KOrvansWindowManager::Instance()->CloseAllDialog(); }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    KOrvansWindowManager* m_pWindows = nullptr;
    CTutorialManager* m_pManager = nullptr;
    KTutorialPlayer m_Pawn;
};

TEST_F(TutorialNewUserTest, TheSkillTreeOpensWithThreePointsAndSubmitsOnTheClient) {
    KOrvanTutorialSkillTreeDlg* tree = KOrvanTutorialSkillTreeDlg::FindTutorial();
    ASSERT_NE(tree, nullptr) << "the tutorial layout holds the tutorial skill tree";
    EXPECT_TRUE(tree->IsHidden());
    ASSERT_NE(tree->m_pSkillTreePage, nullptr);
    ASSERT_NE(tree->m_pSkillTreePage->m_pTreeData, nullptr) << "career 25's tree, whatever the player's career";
    // 224 + 56 = 280.
    EXPECT_EQ(tree->m_nWidth, 7 * 32 + 56);
    EXPECT_EQ(tree->m_nHeight, 494);
    UI().Manager()->ShowDialog(eShow_Show, KOrvanTutorialSkillTreeDlg::kKind, 0);
    ASSERT_FALSE(tree->IsHidden());
    EXPECT_EQ(tree->m_wNowRemainPoint, 3);

    KSkillInfo* spark = tree->FindSkillInfo(12448);
    KSkillInfo* passive = tree->FindSkillInfo(12464);
    ASSERT_NE(spark, nullptr);
    ASSERT_NE(passive, nullptr);
    EXPECT_TRUE(passive->IsLocked());
    // The player clicks the spark's plus twice (its button, sub id 1), then Submit.
    auto* cell = dynamic_cast<KTutorialSkillInfo*>(spark);
    // The add button and its refresh are reached through the tutorial's cell type; a plain cell in
    // the tree would give null here.
    ASSERT_NE(cell, nullptr);
    cell->RefreshTutorialBtnState();
    ASSERT_NE(cell->m_pAddBtn, nullptr);
    EXPECT_EQ(cell->m_pAddBtn->m_nButtonState, eButtonState_Normal);
    spark->OnCommand(eCmd_LClick, 1);
    spark->OnCommand(eCmd_LClick, 1);
    // Checked before Submit: levels that are clicked but not yet submitted already count towards
    // the unlock.
    EXPECT_FALSE(passive->IsLocked()) << "two levels of the spark open the passive talent";
    ASSERT_NE(tree->m_pSubmitBtn, nullptr);
    EXPECT_EQ(tree->m_pSubmitBtn->m_nButtonState, eButtonState_Normal);
    tree->OnCommand(eCmd_LClick, 0);
    // Two clicks spent two points: 3 - 2 = 1 left, and Submit turns them into level 2.
    EXPECT_EQ(spark->m_byMaxLv, 2);
    EXPECT_EQ(tree->m_wNowRemainPoint, 1);
    // Its tip is the tutorial's: the spark's skill at level 2.
    KFormattedTextData* tip = nullptr;
    EXPECT_EQ(spark->QueryTipData(spark, &tip, nullptr, nullptr, 1), 0);
    // The tip points at the dialog's own member, so the caller must not free it.
    EXPECT_EQ(tip, &tree->m_TutorialTipData);
    // Closed and opened again: 3 points, the levels kept.
    UI().Manager()->ShowDialog(eShow_Hide, KOrvanTutorialSkillTreeDlg::kKind, 0);
    UI().Manager()->ShowDialog(eShow_Show, KOrvanTutorialSkillTreeDlg::kKind, 0);
    // One point was left at closing, so 3 shows that opening refills the points rather than
    // carrying them over.
    EXPECT_EQ(tree->m_wNowRemainPoint, 3);
    EXPECT_EQ(spark->m_byMaxLv, 2);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(TutorialNewUserTest, TheShopBuysAgainstTheTutorialGold) {
    KOrvanTutorialNPCTradeDlg* shop = KOrvanTutorialNPCTradeDlg::FindTutorial();
    ASSERT_NE(shop, nullptr) << "the tutorial layout holds the tutorial shop";
    ASSERT_NE(KOrvanTutorialNPCTalkDlg::FindTutorial(), nullptr) << "and the tutorial talk window";
    // The shop NPC's page: item 11 at 40 gold (the item's row comes with the
    // tutorial backpack's items; here a fixture).
    CItemManager* items = Singletons().Fresh<CItemManager>();
    // The table is indexed by item id, so slot 11 needs a size of at least 12; a larger table is
    // left as it is.
    if (items->m_arrpItemAttr.size() <= 11) items->m_arrpItemAttr.resize(12);
    auto attr = std::make_unique<SITEMATTR>();
    attr->unItemID = 11;
    attr->wClassify = 200;
    attr->byMaxStack = 20;
    items->m_arrpItemAttr[11] = std::move(attr);
    CNpcTradeManager* trade = Singletons().Fresh<CNpcTradeManager>();
    // The id must equal the NPC's m_nNPCID below, as the shop's goods are filed under it.
    SNPCTRADEPAGELIST& list = trade->PageListFor(50109);
    list.vecPages.resize(1);
    list.vecPages[0] = std::make_unique<SNPCTRADEPAGE>();
    list.vecPages[0]->vecItems = {SNPCTRADEITEM(11, 40, 0, 0, 1)};
    // A local whose address the manager holds from SetOfflineActor on; it has to be taken out
    // again before the test returns.
    KNPCBase npc;
    npc.m_nNPCID = 50109;
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Shop, &npc);
    m_Pawn.InitItem();
    m_Pawn.GetItemAreaMain()->SetMaxArea(20);
    // Enough for two at 40, so a purchase counted twice would leave 20 instead of 60.
    m_Pawn.m_nGold = 100;

    // Goods, NPC, bag and gold are all in place before the shop reads them.
    shop->UpdateTutorialData_Lesson7();
    UI().Manager()->ShowDialog(eShow_Show, KOrvanTutorialNPCTradeDlg::kKind, 0);
    ASSERT_FALSE(shop->IsHidden());
    EXPECT_EQ(shop->m_strMoney.View(), u"100");
    // A double click on the first goods line buys one.
    EXPECT_EQ(shop->OnCommand(KSubNPCTradeLine::kCmdDoubleClick, 0), 1);
    // 100 - 40 = 60; the bag and the money text must agree with it.
    EXPECT_EQ(m_Pawn.m_nGold, 60);
    EXPECT_EQ(m_Pawn.GetItemAreaMain()->GetTotalPushedByItemID(11), 1);
    EXPECT_EQ(shop->m_strMoney.View(), u"60");
    shop->OnCancel();
    EXPECT_TRUE(shop->IsHidden());
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Shop, nullptr);
    EXPECT_TRUE(Sent().Sent().empty());
}

}  // namespace
