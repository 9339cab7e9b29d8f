// The dialog kinds kept in row files of one window group each: every window
// made by its class name answers the kind its row names, and the rest of the
// game finds it by that row. The chat window and the backpack take their
// kind from their sources (their headers include no row), so those two are
// also looked up as their own classes.
#include <gtest/gtest.h>

#include <cstdint>

#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "base/OrvansDialogKinds_Chat.h"
#include "base/OrvansDialogKinds_Chat_CenterInfo.h"
#include "base/OrvansDialogKinds_Hud.h"
#include "base/OrvansDialogKinds_Hud_State.h"
#include "base/OrvansDialogKinds_Hud_TargetBlood.h"
#include "base/OrvansDialogKinds_Items_Backpack.h"
#include "base/OrvansDialogKinds_Ui.h"
#include "base/OrvansDialogKinds_Ui_Calculate.h"
#include "base/OrvansDialogKinds_Ui_GuideTip.h"
#include "base/OrvansDialogKinds_Ui_Help.h"
#include "base/OrvansDialogKinds_Ui_PopupInput.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/KOrvansWindowManager.h"

namespace {

struct SDialogKindRow {
    const char16_t* m_pszClass;
    EOrvansDialogKinds m_eRow;  // the row the game looks the window up by
    uint16_t m_wKind;           // the value the row has always had
};

const SDialogKindRow kDialogKindRows[] = {
    {u"KOrvanStateDlg", eDialog_StateDlg, 0x0102},
    {u"KOrvanTargetBloodDlg", eDialog_TargetBloodDlg, 0x0103},
    {u"KOrvanChannelSetDlg", eDialog_ChannelSetDlg, 0x0201},
    {u"KOrvanFunctionDlg", eDialog_FunctionDlg, 0x0202},
    {u"KOrvanPopupInputDlg", eDialog_PopupInputDlg, 0x0205},
    {u"KOrvanCalculateDlg", eDialog_CalculateDlg, 0x0206},
    {u"KOrvanGuideTipDlg", eDialog_GuideTipDlg, 0x0207},
    {u"KOrvanBackpackMainDlg", eDialog_BackpackMainDlg, 0x0307},
    {u"KOrvanBackpackSubDlg1", eDialog_BackpackSubDlg1, 0x0308},
    {u"KOrvanBackpackSubDlg7", eDialog_BackpackSubDlg7, 0x030E},
    {u"KOrvanBackpackSubDlg12", eDialog_BackpackSubDlg12, 0x0313},
    {u"KOrvanPopupRichInputDlg", eDialog_PopupRichInputDlg, 0x0800},
    {u"KOrvanCenterInfoDlg", eDialog_CenterInfoDlg, 0x0801},
    {u"KOrvanHelpDlg", eDialog_HelpDlg, 0x0807},
    {u"KOrvanHelpExtendDlg", eDialog_HelpExtendDlg, 0x0825},
};

// The rows of windows not made here yet keep their values too.
const SDialogKindRow kUnbuiltDialogKindRows[] = {
    {u"KOrvanEmotionDlg", eDialog_EmotionDlg, 0x0101},
    {u"KOrvanLifeSkillInstanceInputDlg", eDialog_LifeSkillInstanceInputDlg, 0x0110},
};

class DialogKindRowsTest : public GameTestFixture {
protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        // The slot counts of the main layout's groups 0 to 9: a kind's index
        // must lie below its group's count, or the toolkit refuses the dialog.
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    }
};

TEST_F(DialogKindRowsTest, EachWindowAnswersTheKindOfItsRowAndIsFoundByIt) {
    KWindowManager* toolkit = UI().Manager();
    for (const SDialogKindRow& row : kDialogKindRows) {
        SCOPED_TRACE(testing::Message() << "kind 0x" << std::hex << row.m_wKind);
        EXPECT_EQ(uint16_t(row.m_eRow), row.m_wKind);
        KDialogBase* dialog = toolkit->CreateKDialog(row.m_pszClass, 0, 0, 200, 100, 2, 0, 0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetDialogKind(), row.m_wKind);
        EXPECT_EQ(toolkit->FindDialog<KDialogBase>(row.m_eRow), dialog);
        EXPECT_TRUE(KOrvansWindowManager::IsAcceptedDialogKind(row.m_wKind));
    }
    for (const SDialogKindRow& row : kUnbuiltDialogKindRows) {
        SCOPED_TRACE(testing::Message() << "kind 0x" << std::hex << row.m_wKind);
        EXPECT_EQ(uint16_t(row.m_eRow), row.m_wKind);
        EXPECT_TRUE(KOrvansWindowManager::IsAcceptedDialogKind(row.m_wKind));
    }
}

TEST_F(DialogKindRowsTest, BackpackPagesFollowTheBackpacksKind) {
    const struct {
        int m_nPage;
        uint16_t m_wKind;
    } pages[] = {{1, eDialog_BackpackSubDlg1}, {2, eDialog_BackpackSubDlg2}, {9, eDialog_BackpackSubDlg9},
                 {12, eDialog_BackpackSubDlg12}};
    for (const auto& page : pages) {
        EXPECT_EQ(BackpackSubDlgKind(page.m_nPage), page.m_wKind) << "page " << page.m_nPage;
    }
}

TEST_F(DialogKindRowsTest, WindowsWhoseKindIsDefinedInTheirSourceAreFoundAsTheirClass) {
    KWindowManager* toolkit = UI().Manager();
    KDialogBase* chat = toolkit->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 200, 100, 2, 0, 0);
    KDialogBase* backpack = toolkit->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 200, 100, 2, 0, 0);
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(backpack, nullptr);
    EXPECT_EQ(KOrvanChannelSetDlg::kKind, uint16_t(eDialog_ChannelSetDlg));
    EXPECT_EQ(KOrvanBackpackMainDlg::kKind, uint16_t(eDialog_BackpackMainDlg));
    EXPECT_EQ(toolkit->FindDialog<KOrvanChannelSetDlg>(KOrvanChannelSetDlg::kKind), chat);
    EXPECT_EQ(toolkit->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind), backpack);
    // Each asked by the other's kind is another class: no window.
    EXPECT_EQ(toolkit->FindDialog<KOrvanChannelSetDlg>(KOrvanBackpackMainDlg::kKind), nullptr);
    EXPECT_EQ(toolkit->FindDialog<KOrvanBackpackMainDlg>(KOrvanChannelSetDlg::kKind), nullptr);
}

}  // namespace
