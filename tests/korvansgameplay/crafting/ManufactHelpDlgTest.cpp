// The manufacture help window (2064): its level choices, formula buttons,
// materials and products over the tables of ItemTestTables, and how the
// life-skill page opens, switches and closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "ItemTestTables.h"
#include "ManufactureTestTables.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/GameMessageHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "hud/KLivingSkillPage.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemManufactureManager.h"
#include "items/KOrvanManufactHelpDlg.h"
#include "items/SiegeManufactureManager.h"
#include "pawn/KPlayerBase.h"
#include "ui/KComboBox.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "pawn/UnfixDBData.h"

namespace {

using MT = ItemTestTables;

class HelpPlayer : public KPlayerBase {
public:
    HelpPlayer() { m_bDestroyed = 0; }
    ~HelpPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// Items 10 (sword), 20 (hood), 30 (draught, stacks to 99); the player
// knows the tailor's skill (product type 1, function 18) at level 3 (and
// the smith's, type 0, at level 3 for the smithing function 8); the
// window is built with the layout's 31 children in their order.
class ManufactHelpDlgTest : public GameTestFixture {
protected:
    static constexpr int kTailor = 18, kSmith = 8;
    ManufactHelpDlgTest()
        : m_Tree("manufacthelp"), m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1), m_Main(&m_Player) {
        Region().Set(0);
        Switches().Set(FO_RACEMASK, 1);
        Switches().Set(FO_MAXPLAYERLIFESKILLLEV, 10);
        m_Player.m_bMainPlayer = 1;
        m_Player.CreateUnfixDBData();
        m_Player.m_pUnfixDBData->vecLifeSkill.PushBack(SLifeSkillEntry{1, 3, 0, 0});
        m_Player.SetGameFunctionFlag(4, kTailor, 1);
        m_Player.SetGameFunctionFlag(4, 19, 1);
        m_Player.SetGameFunctionFlag(4, kSmith, 1);
        m_Player.GetItemAreaMain()->SetMaxArea(40);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    }
    ~ManufactHelpDlgTest() noexcept override = default;
    int LoadItems() {
        std::vector<std::pair<int, std::string>> texts = ItemTestTables::Strings();
        for (int type = 0; type < 5; ++type) texts.push_back({2324 + type, "Job " + std::to_string(type)});
        texts.push_back({2391, "Lv"});
        for (int id = 14120; id <= 14134; id += 2) texts.push_back({id, "Help " + std::to_string(id)});
        return LoadManufactureItemSet(Singletons(), m_Tree, m_Tables, texts);
    }
    int LoadManufact(const std::string& rows) {
        GameTreeWriter::WriteFileBytes(m_Tree.Path(MT::kManufact), GameTreeWriter::Utf16TextFromUtf8("# m\n" + rows));
        return CItemManufactureManager::Instance()->LoadItemManufactData();
    }
    // n life-skill rows of group 1 (the tailor) at the level.
    static std::string Rows(int n, int level, const MT::Cells& cells = {}) {
        std::string rows;
        for (int i = 0; i < n; ++i) rows += MT::ManufactRow(2, 1, level, cells);
        return rows;
    }
    KOrvanManufactHelpDlg* Window() {
        KWindowManager* toolkit = UI().Manager();
        auto* dlg = static_cast<KOrvanManufactHelpDlg*>(
            toolkit->CreateKDialog(u"KOrvanManufactHelpDlg", 0, 0, 430, 450, 2, 1, 1));
        if (!dlg) return nullptr;
        auto add = [&](const char16_t* kind, int x, int y, int w, int h) { dlg->AddClientWindow(kind, x, y, w, h, 0, 1); };
        add(u"KComboBox", 20, 40, 180, 18);
        for (int j = 0; j < 17; ++j) add(u"KTextButton", 20, 66 + 20 * j, 170, 20);
        add(u"KScrollBar", 192, 66, 15, 340);
        for (int j = 0; j < 5; ++j) add(u"KItemPicture", 222 + 38 * j, 66, 32, 32);
        add(u"KItemPicture", 222, 116, 32, 32);
        add(u"KRichEditor", 222, 154, 190, 100);
        add(u"KItemPicture", 222, 262, 32, 32);
        add(u"KRichEditor", 222, 300, 190, 100);
        for (int j = 0; j < 3; ++j) add(u"KLabel", 0, 0, 150, 16);
        const KColor white{255, 255, 255, 255};
        dlg->AddStaticText(KBasicString(u" "), 20, 420, white, white);  // the help text's place
        dlg->InitWindow();
        return dlg;
    }
    static std::vector<int> ShownButtons(KOrvanManufactHelpDlg* dlg) {
        std::vector<int> shown;
        for (int j = 0; j < 17; ++j)
            if (dlg->m_pFormulaBtn[j] && !dlg->m_pFormulaBtn[j]->IsHidden()) shown.push_back(j);
        return shown;
    }
    static std::vector<int> PressedButtons(KOrvanManufactHelpDlg* dlg) {
        std::vector<int> pressed;
        for (int j = 0; j < 17; ++j)
            if (dlg->m_pFormulaBtn[j] && dlg->m_pFormulaBtn[j]->m_nButtonState == 1) pressed.push_back(j);
        return pressed;
    }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_OpenVersion;
    ItemTestTables m_Tables;
    HelpPlayer m_Player;
    MainPlayerScope m_Main;
};

TEST_F(ManufactHelpDlgTest, OpeningOffersTheLevelsUpToThePlayersAndListsThatLevel) {
    ASSERT_EQ(LoadItems(), 0);
    ASSERT_EQ(LoadManufact(Rows(2, 1) + Rows(20, 3) + Rows(10, 2)), 0);
    KOrvanManufactHelpDlg* dlg = Window();
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->m_pSubLabel, nullptr);
    dlg->UpdateLifeSkillFlag(kTailor);
    ASSERT_TRUE(dlg->IsVisible());
    EXPECT_EQ(dlg->m_eManufactType, 2);
    EXPECT_EQ(dlg->m_nProductType, 1);
    EXPECT_EQ(dlg->GetStaticText(0), u"Help 14128");
    ASSERT_EQ(dlg->m_pLevelCombo->GetCount(), 3);
    KBasicString entry;
    dlg->m_pLevelCombo->GetString(2, entry);
    EXPECT_EQ(entry, u"Job 1 Lv3");
    EXPECT_EQ(dlg->m_pLevelCombo->GetCurSel(), 2);
    EXPECT_EQ(dlg->m_byLifeJobLev, 3);
    // Twenty formulas: 17 buttons and 3 more to scroll to.
    EXPECT_EQ(ShownButtons(dlg).size(), 17u);
    EXPECT_EQ(dlg->m_pScrollBar->m_nRange, 3);
    EXPECT_EQ(dlg->m_pFormulaBtn[0]->m_Caption.m_strOriginal, u"Item 10");
    // The combo box's level 2: ten formulas, buttons 10 to 16 hidden, nothing to scroll.
    dlg->OnCommand(KComboBox::kSelChangeCommand, 1);
    EXPECT_EQ(dlg->m_byLifeJobLev, 2);
    const std::vector<int> shown = ShownButtons(dlg);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.back(), 9);
    EXPECT_EQ(dlg->m_pScrollBar->m_nRange, 0);
}

TEST_F(ManufactHelpDlgTest, AShortMaterialIsGreyAndForbiddenTheOthersNormal) {
    ASSERT_EQ(LoadItems(), 0);
    // Smithing formula 0 needs 2 of item 30 and 1 of item 20 and makes item
    // 20 beside; formula 1 needs only 1 of 30.
    m_Player.m_pUnfixDBData->vecLifeSkill.PushBack(SLifeSkillEntry{0, 3, 0, 0});
    ASSERT_EQ(LoadManufact(MT::ManufactRow(1, 0, 3, {{6, "2"}, {7, "30"}, {8, "2"}, {9, "20"}, {10, "1"}, {17, "20:100"}}) +
                           MT::ManufactRow(1, 0, 3)),
              0);
    m_Player.GetItemAreaMain()->PutItem(0, 30, 2);
    KOrvanManufactHelpDlg* dlg = Window();
    ASSERT_NE(dlg, nullptr);
    dlg->UpdateLifeSkillFlag(kSmith);
    EXPECT_EQ(dlg->m_eManufactType, 1);
    EXPECT_EQ(dlg->m_nProductType, 0);
    EXPECT_EQ(dlg->m_pFormulaBtn[0]->m_Caption.m_Color, (KColor{255, 200, 200, 200})) << "item 20 is missing";
    EXPECT_EQ(dlg->m_pFormulaBtn[1]->m_Caption.m_Color, (KColor{255, 255, 255, 255}));
    EXPECT_EQ(dlg->IsStuffEnough(0), 0);
    EXPECT_EQ(dlg->IsStuffEnough(1), 1);
    EXPECT_EQ(dlg->IsStuffEnough(-1), 0);
    EXPECT_EQ(dlg->IsStuffEnough(2), 0);
    dlg->OnCommand(KOrvanManufactHelpDlg::kFormulaEvent, 0);
    ASSERT_EQ(dlg->m_nFormulaRealIndex, 0);
    EXPECT_EQ(PressedButtons(dlg), std::vector<int>{0});
    KItemPicture* first = dlg->m_pMaterialIcon[0];
    KItemPicture* second = dlg->m_pMaterialIcon[1];
    EXPECT_FALSE(first->IsHidden());
    EXPECT_EQ(first->m_nIconState, KItemPicture::eIcon_None);
    EXPECT_EQ(first->m_dwItemId, 30u);
    EXPECT_EQ(first->m_wCount, 2);
    EXPECT_EQ(KItemPicture::CountText(first->m_nCountStyle, first->m_wCount, first->m_wMax, 0), u"X2");
    EXPECT_FALSE(second->IsHidden());
    EXPECT_EQ(second->m_nIconState, KItemPicture::eIcon_Forbid);
    EXPECT_TRUE(dlg->m_pMaterialIcon[2]->IsHidden());
    // The products: the main one with its label and help, the sub one too.
    EXPECT_EQ(dlg->m_pMainIcon->m_dwItemId, 10u);
    EXPECT_FALSE(dlg->m_pMainLabel->IsHidden());
    EXPECT_EQ(dlg->m_pMainLabel->m_nX, dlg->m_pMainIcon->m_nX + 40);
    EXPECT_EQ(dlg->m_pSubIcon->m_dwItemId, 20u);
    EXPECT_FALSE(dlg->m_pSubLabel->IsHidden());
    // Formula 1 has no sub product: its icon and label go, and so does a
    // caption the layout gave the icon.
    const KColor white{255, 255, 255, 255};
    if (dlg->m_pSubIcon->GetStaticTextCount() == 0) dlg->m_pSubIcon->AddStaticText(KBasicString(u" "), 0, 34, white, white);
    dlg->m_pSubIcon->SetStaticText(KBasicString(u"Beside"), 0);
    ASSERT_EQ(dlg->m_pSubIcon->GetStaticText(0), u"Beside");
    dlg->ChooseFormulaBtn(1);
    EXPECT_EQ(dlg->m_pSubIcon->m_dwItemId, 0u);
    EXPECT_TRUE(dlg->m_pSubIcon->GetStaticText(0).IsEmpty());
    EXPECT_TRUE(dlg->m_pSubIcon->IsHidden());
    EXPECT_TRUE(dlg->m_pSubLabel->IsHidden());
    EXPECT_TRUE(dlg->m_pMaterialIcon[1]->IsHidden());
    // A button past the list, or past 16, chooses nothing to show.
    dlg->ChooseFormulaBtn(17);
    EXPECT_EQ(dlg->m_nFormulaRealIndex, 1);
    dlg->ChooseFormulaBtn(5);
    EXPECT_EQ(dlg->m_nFormulaRealIndex, 5);
    EXPECT_EQ(PressedButtons(dlg), std::vector<int>{1}) << "nothing refreshed";
    EXPECT_EQ(dlg->m_pMainIcon->m_dwItemId, 10u);
}

// A material without its table row ends the materials there: no icon is
// shown and the materials do not refresh the window.
TEST_F(ManufactHelpDlgTest, AMaterialWithoutItsRowEndsTheMaterialsWithoutARefresh) {
    ASSERT_EQ(LoadItems(), 0);
    m_Player.m_pUnfixDBData->vecLifeSkill.PushBack(SLifeSkillEntry{0, 3, 0, 0});
    ASSERT_EQ(LoadManufact(MT::ManufactRow(1, 0, 3, {{6, "2"}, {7, "20"}, {8, "1"}, {9, "30"}, {10, "1"}})), 0);
    KOrvanManufactHelpDlg* dlg = Window();
    ASSERT_NE(dlg, nullptr);
    dlg->UpdateLifeSkillFlag(kSmith);
    dlg->OnCommand(KOrvanManufactHelpDlg::kFormulaEvent, 0);
    ASSERT_EQ(dlg->m_nFormulaRealIndex, 0);
    ASSERT_FALSE(dlg->m_pMaterialIcon[1]->IsHidden());
    // The first material's item row goes (the table loaded it, the formula
    // was checked against it).
    CItemManager::Instance()->m_arrpItemAttr[20].reset();
    dlg->UpdatePicMaterial();
    // Again, with the icons already hidden (hiding a shown icon marks the
    // window by itself): the materials add no refresh of their own.
    dlg->m_bCacheValid = 1;
    dlg->UpdatePicMaterial();
    for (KItemPicture* icon : dlg->m_pMaterialIcon) {
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->IsHidden()) << "the second material is not reached";
    }
    EXPECT_EQ(dlg->m_bCacheValid, 1);
}

TEST_F(ManufactHelpDlgTest, ScrollingKeepsTheChosenFormulaPressedWhileInView) {
    ASSERT_EQ(LoadItems(), 0);
    ASSERT_EQ(LoadManufact(Rows(20, 3)), 0);
    KOrvanManufactHelpDlg* dlg = Window();
    ASSERT_NE(dlg, nullptr);
    dlg->UpdateLifeSkillFlag(kTailor);
    dlg->ChooseFormulaBtn(3);
    EXPECT_EQ(PressedButtons(dlg), std::vector<int>{3});
    // The wheel moves one line: up at the top stays at 0, down up to the range.
    EXPECT_EQ(dlg->OnMouseWheel(120), 1);
    EXPECT_EQ(dlg->m_nScrollOffset, 0);
    EXPECT_EQ(dlg->OnMouseWheel(-120), 1);
    EXPECT_EQ(dlg->m_nScrollOffset, 1);
    EXPECT_EQ(PressedButtons(dlg), std::vector<int>{2});
    for (int i = 0; i < 5; ++i) dlg->OnMouseWheel(-120);
    EXPECT_EQ(dlg->m_nScrollOffset, 3) << "the range is 3";
    EXPECT_EQ(PressedButtons(dlg), std::vector<int>{0});
    EXPECT_EQ(dlg->m_pFormulaBtn[16]->IsHidden(), false);
    // Formula 0 chosen at the top, then scrolled out of view.
    for (int i = 0; i < 3; ++i) dlg->OnMouseWheel(120);
    EXPECT_EQ(dlg->m_nScrollOffset, 0);
    dlg->ChooseFormulaBtn(0);
    EXPECT_EQ(PressedButtons(dlg), std::vector<int>{0});
    dlg->OnMouseWheel(-120);
    EXPECT_TRUE(PressedButtons(dlg).empty());
    EXPECT_EQ(dlg->m_nFormulaRealIndex, 0);
    EXPECT_EQ(dlg->OnMouseWheel(0), 1);
    EXPECT_EQ(dlg->m_nScrollOffset, 1);
}

TEST_F(ManufactHelpDlgTest, LevelsOutsideTheRangeOnlyDropTheChosenFormula) {
    ASSERT_EQ(LoadItems(), 0);
    ASSERT_EQ(LoadManufact(Rows(3, 3)), 0);
    KOrvanManufactHelpDlg* dlg = Window();
    ASSERT_NE(dlg, nullptr);
    dlg->UpdateLifeSkillFlag(kTailor);
    for (int level : {0, 11}) {
        dlg->ChooseFormulaBtn(1);
        ASSERT_EQ(dlg->m_nFormulaRealIndex, 1);
        dlg->UpdateLifeSkillLev(level);
        EXPECT_EQ(dlg->m_nFormulaRealIndex, -1) << level;
        EXPECT_EQ(dlg->m_byLifeJobLev, 3) << level;
        EXPECT_EQ(dlg->m_pLevelCombo->GetCurSel(), 2) << level;
        EXPECT_FALSE(dlg->m_pMaterialIcon[0]->IsHidden()) << "the icons stay until the next refresh";
    }
}

// A function without a formula table kind (TransLifeSkillType2DataType
// fails) ends the materials and products without a line of the window's
// own; a formula that cannot be read says so.
TEST_F(ManufactHelpDlgTest, AFunctionWithoutAFormulaKindWritesNoLineOfTheWindowsOwn) {
    ASSERT_EQ(LoadItems(), 0);
    ASSERT_EQ(LoadManufact(Rows(3, 3)), 0);
    KOrvanManufactHelpDlg* dlg = Window();
    ASSERT_NE(dlg, nullptr);
    dlg->UpdateLifeSkillFlag(kTailor);
    dlg->ChooseFormulaBtn(0);
    ASSERT_EQ(dlg->m_nFormulaRealIndex, 0);
    static std::vector<std::u16string> s_Lines;
    s_Lines.clear();
    ValueScope<bool (*)()> window(SGameMessageHooks::s_pfnHasChatWindow, [] { return true; });
    ValueScope<void (*)(const KBasicString&, uint8_t, int32_t)> chat(
        SGameMessageHooks::s_pfnShowChatLine,
        [](const KBasicString& text, uint8_t, int32_t) { s_Lines.emplace_back(text.View()); });
    DebugLevel().Show(true);
    const auto windowLines = [] {
        std::vector<std::u16string> own;
        for (const std::u16string& line : s_Lines)
            if (line.rfind(u"Debug：UpdatePic", 0) == 0) own.push_back(line);
        return own;
    };
    // Function 11 has no formula table kind.
    ValueScope<int32_t> flag(dlg->m_eLifeSkillFlag, 11);
    dlg->UpdatePicMaterial();
    dlg->UpdatePicProduct();
    EXPECT_EQ(windowLines(), std::vector<std::u16string>{});
    EXPECT_TRUE(dlg->m_pMaterialIcon[0]->IsHidden());
    EXPECT_TRUE(dlg->m_pMainIcon->IsHidden());
    // The tailor's function again, with a formula index past the list.
    dlg->m_eLifeSkillFlag = kTailor;
    ValueScope<int32_t> index(dlg->m_nFormulaRealIndex, 7);
    dlg->UpdatePicMaterial();
    const std::vector<std::u16string> own = windowLines();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].rfind(u"Debug：UpdatePicMaterial() m_eManufactType=2, byLifeJobDataType=", 0), 0u);
    DebugLevel().Show(false);
}

TEST_F(ManufactHelpDlgTest, TheLifeSkillPageOpensSwitchesAndCloses) {
    ASSERT_EQ(LoadItems(), 0);
    m_Player.m_pUnfixDBData->vecLifeSkill.PushBack(SLifeSkillEntry{2, 1, 0, 0});
    ASSERT_EQ(LoadManufact(Rows(2, 3) + MT::ManufactRow(2, 2, 1)), 0);
    KOrvanManufactHelpDlg* dlg = Window();
    ASSERT_NE(dlg, nullptr);
    KTestDialog* page = UI().Dialog(0x0110, 0, 0, 100, 100, 2);
    auto* boxWindow = dynamic_cast<KLivingSkillDataBox*>(page->AddClientWindow(u"KProduceSkillDataBox", 0, 0, 10, 10, 0, 1));
    ASSERT_NE(boxWindow, nullptr);
    KLivingSkillDataBox& box = *boxWindow;
    EXPECT_EQ(box.OpenLivingSkillHelpDlg(kTailor), 1);
    EXPECT_EQ(dlg->m_eLifeSkillFlag, kTailor);
    EXPECT_EQ(ShownButtons(dlg).size(), 2u);
    // Another function: the window stays and shows the alchemist's level 1.
    EXPECT_EQ(box.OpenLivingSkillHelpDlg(19), 1);
    EXPECT_EQ(dlg->m_eLifeSkillFlag, 19);
    EXPECT_EQ(dlg->m_byLifeJobLev, 1);
    EXPECT_EQ(dlg->m_pLevelCombo->GetCount(), 1);
    EXPECT_EQ(ShownButtons(dlg).size(), 1u);
    // The same function again closes it; a function the player lacks does nothing.
    EXPECT_EQ(box.OpenLivingSkillHelpDlg(19), 0);
    EXPECT_FALSE(dlg->IsVisible());
    EXPECT_EQ(box.OpenLivingSkillHelpDlg(20), 0);
    EXPECT_FALSE(dlg->IsVisible());
    EXPECT_EQ(box.OpenLivingSkillHelpDlg(kTailor), 1);
    dlg->OnCancel();
    EXPECT_FALSE(dlg->IsVisible());
    // Hidden, the window takes no commands.
    dlg->OnCommand(KOrvanManufactHelpDlg::kFormulaEvent, 0);
    EXPECT_EQ(dlg->m_nFormulaRealIndex, -1);
}

TEST_F(ManufactHelpDlgTest, TipsNameTheShownIconsItemsOnly) {
    ASSERT_EQ(LoadItems(), 0);
    ASSERT_EQ(LoadManufact(Rows(1, 3)), 0);
    KOrvanManufactHelpDlg* dlg = Window();
    ASSERT_NE(dlg, nullptr);
    dlg->UpdateLifeSkillFlag(kTailor);
    KFormattedTextData* data = nullptr;
    EXPECT_EQ(dlg->QueryTipData(nullptr, &data, nullptr, nullptr, 0), 1) << "no formula chosen";
    dlg->ChooseFormulaBtn(0);
    EXPECT_EQ(dlg->QueryTipData(nullptr, &data, nullptr, nullptr, 0), 0);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(dlg->QueryTipData(nullptr, &data, nullptr, nullptr, 1), 1) << "material 1 is hidden";
    EXPECT_EQ(dlg->QueryTipData(nullptr, &data, nullptr, nullptr, -1), 1);
    EXPECT_EQ(dlg->QueryTipData(dlg->m_pMainIcon, &data, nullptr, nullptr, 7), 0);
    EXPECT_EQ(dlg->QueryTipData(dlg->m_pSubIcon, &data, nullptr, nullptr, 7), 1);
    EXPECT_EQ(dlg->QueryTipData(dlg->m_pTitle, &data, nullptr, nullptr, 7), 1);
}

}  // namespace
