// The dialog kinds' row files: every window made by its class name answers
// the kind its row names, and the rest of the game finds it by that row. The
// windows whose headers many sources include take their kind from their
// sources (their headers include no row file), so a definition there that
// strays from the row shows here; the chat window and the backpack are also
// looked up as their own classes.
#include <gtest/gtest.h>

#include <cstdint>

#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "base/OrvansDialogKinds_Activity.h"
#include "base/OrvansDialogKinds_Character.h"
#include "base/OrvansDialogKinds_Chat.h"
#include "base/OrvansDialogKinds_Chat_CenterInfo.h"
#include "base/OrvansDialogKinds_Chat_Emotion.h"
#include "base/OrvansDialogKinds_Crafting.h"
#include "base/OrvansDialogKinds_Deity.h"
#include "base/OrvansDialogKinds_Engine.h"
#include "base/OrvansDialogKinds_Guild.h"
#include "base/OrvansDialogKinds_Hud.h"
#include "base/OrvansDialogKinds_Hud_State.h"
#include "base/OrvansDialogKinds_Hud_TargetBlood.h"
#include "base/OrvansDialogKinds_Items.h"
#include "base/OrvansDialogKinds_Items_Backpack.h"
#include "base/OrvansDialogKinds_Mail.h"
#include "base/OrvansDialogKinds_Mall.h"
#include "base/OrvansDialogKinds_Maps.h"
#include "base/OrvansDialogKinds_Missions.h"
#include "base/OrvansDialogKinds_Npc.h"
#include "base/OrvansDialogKinds_Pets.h"
#include "base/OrvansDialogKinds_Script.h"
#include "base/OrvansDialogKinds_Skills.h"
#include "base/OrvansDialogKinds_Team.h"
#include "base/OrvansDialogKinds_Trade.h"
#include "base/OrvansDialogKinds_Ui.h"
#include "base/OrvansDialogKinds_Ui_Calculate.h"
#include "base/OrvansDialogKinds_Ui_GuideTip.h"
#include "base/OrvansDialogKinds_Ui_Help.h"
#include "base/OrvansDialogKinds_Ui_PopupInput.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// One window to check. The kind is held twice on purpose, as the enumerator and as a plain number:
// comparing only against the enumerator would let a renumbered row file pass, because both sides
// would move together.
struct SDialogKindRow {
    // Handed to CreateKDialog as it stands, so it must match the name the window class is created
    // by; a name that yields no window ends the test at the null check.
    const char16_t* m_pszClass;
    EOrvansDialogKinds m_eRow;  // the row the game looks the window up by
    uint16_t m_wKind;           // the value the row has always had
};

// The high byte of a kind is its group and the low byte its index there: 0x0333 is group 3, index
// 51. Rows need no order, since each is checked by itself. Take class and enumerator names from
// their declarations, not from each other: KOrvanIBShopDlg_CN goes with eDialog_IBShopDlgCN, while
// KOrvanGuildSetupDlg_CN keeps its underscore. A new row whose index reaches its group's count
// also needs a larger count in SetUp.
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
    {u"KOrvanEmotionDlg", eDialog_EmotionDlg, 0x0101},
    {u"KOrvanLifeSkillInstanceInputDlg", eDialog_LifeSkillInstanceInputDlg, 0x0110},
    // The windows whose sources define their kind from the row (their
    // headers include no row file).
    {u"KOrvanCharStateDlg", eDialog_CharStateDlg, 0x0100},
    {u"KOrvanSkillTreeDlg", eDialog_SkillTreeDlg, 0x0104},
    {u"KOrvanCommonOptionDlg", eDialog_CommonOptionDlg, 0x0106},
    {u"KOrvanDeityKeyStateDlg", eDialog_DeityKeyStateDlg, 0x0107},
    {u"KOrvanCharStateExtendDlg", eDialog_CharStateExtendDlg, 0x011E},
    {u"KOrvanDeityKeyStateExtendDlg", eDialog_DeityKeyStateExtendDlg, 0x011F},
    {u"KOrvanMovieDlg", eDialog_MovieDlg, 0x0200},
    {u"KOrvanTopPanel", eDialog_TopPanel, 0x0203},
    {u"KOrvanSystemDlg", eDialog_SystemDlg, 0x020A},
    {u"KOrvanShortcutDlg", eDialog_ShortcutDlg, 0x020F},
    {u"KOrvanIBShopDlg", eDialog_IBShopDlg, 0x0300},
    {u"KOrvanItemMergeDlg", eDialog_ItemMergeDlg, 0x0301},
    {u"KOrvanItemManufactDlg", eDialog_ItemManufactDlg, 0x0305},
    {u"KOrvanItemMountDlg", eDialog_ItemMountDlg, 0x0320},
    {u"KOrvanItemPunchHoleDlg", eDialog_ItemPunchHoleDlg, 0x0321},
    {u"KOrvanItemDismountDlg", eDialog_ItemDismountDlg, 0x0323},
    {u"KOrvanIBShopDlg_CN", eDialog_IBShopDlgCN, 0x032B},
    {u"KOrvanAutoFindItemListDlg", eDialog_AutoFindItemListDlg, 0x032D},
    {u"KOrvanItemMergeDlgNew", eDialog_ItemMergeDlgNew, 0x032F},
    {u"KOrvanItemPunchHoleExtendDlg", eDialog_ItemPunchHoleExtendDlg, 0x0331},
    {u"KOrvanItemMergeExtendDlgNew", eDialog_ItemMergeExtendDlgNew, 0x0333},
    {u"KOrvanNpcMenuDlg", eDialog_NpcMenuDlg, 0x0402},
    {u"KOrvanRecordDlg", eDialog_RecordDlg, 0x0406},
    {u"KOrvanCommonMenuDlg", eDialog_CommonMenuDlg, 0x0407},
    {u"KOrvanPetBotDlg", eDialog_PetBotDlg, 0x0410},
    {u"KOrvanPetBotDlg2", eDialog_PetBotDlg2, 0x041B},
    {u"KOrvanNPCTradeDlg", eDialog_NPCTradeDlg, 0x0503},
    {u"KOrvanSocialDlg", eDialog_SocialDlg, 0x0600},
    {u"KOrvanGuildMemberStateDlg", eDialog_GuildMemberStateDlg, 0x0601},
    {u"KOrvanGuildSetupDlg", eDialog_GuildSetupDlg, 0x0602},
    {u"KOrvanBattleGroundFuncDlg", eDialog_BattleGroundFuncDlg, 0x060A},
    {u"KOrvanGuildSetupDlg_CN", eDialog_GuildSetupDlg_CN, 0x061B},
    {u"KOrvanWorldMapDlg", eDialog_WorldMapDlg, 0x0700},
    {u"KOrvanMapDlg", eDialog_MapDlg, 0x0701},
    {u"KOrvanLargeMapDlg", eDialog_LargeMapDlg, 0x0702},
    {u"KOrvanRaidMapDlg", eDialog_RaidMapDlg, 0x0703},
    {u"KOrvanReadMailDlg", eDialog_ReadMailDlg, 0x0705},
    {u"KOrvanMailDlg", eDialog_MailDlg, 0x0707},
    {u"KOrvanReadMailDlg_NEW", eDialog_ReadMailDlg_NEW, 0x070D},
    {u"KOrvanMailDlg_NEW", eDialog_MailDlg_NEW, 0x070F},
    {u"KOrvanChatRoomDlg", eDialog_ChatRoomDlg, 0x0804},
    {u"KOrvanMonsterCollectBookDlg", eDialog_MonsterCollectBookDlg, 0x0805},
    {u"KOrvanChatRoomExtendDlg", eDialog_ChatRoomExtendDlg, 0x0827},
};

// Gives each test a fresh fixture whose layout has room for the kinds in the table, so the tests
// share no windows and can run in any order.
class DialogKindRowsTest : public GameTestFixture {
protected:
    void SetUp() override {
        // GoogleTest calls only this override, so the base class's own preparation happens only
        // through this call. It comes before UI() is used.
        GameTestFixture::SetUp();
        // The slot counts of the main layout's groups 0 to 9: a kind's index
        // must lie below its group's count, or the toolkit refuses the dialog.
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    }
};

// Walks the table and checks each row from both sides: the number the enumerator and the window
// give, then the window that the enumerator leads back to.
TEST_F(DialogKindRowsTest, EachWindowAnswersTheKindOfItsRowAndIsFoundByIt) {
    KWindowManager* toolkit = UI().Manager();
    for (const SDialogKindRow& row : kDialogKindRows) {
        // Names the row in any failure of this pass, in hex as the table writes it; the trace ends
        // with the loop body.
        SCOPED_TRACE(testing::Message() << "kind 0x" << std::hex << row.m_wKind);
        // Checks the row file alone, before a window is involved, so a changed enumerator can be
        // told from a window that answers the wrong kind.
        EXPECT_EQ(uint16_t(row.m_eRow), row.m_wKind);
        // The arguments are the same for every row and none of them is the kind, so what the
        // window answers below comes from the class behind the name.
        KDialogBase* dialog = toolkit->CreateKDialog(row.m_pszClass, 0, 0, 200, 100, 2, 0, 0);
        // Must be an ASSERT because the next line dereferences the pointer. It leaves the whole
        // test, so the rows after a failing one are not checked in that run.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetDialogKind(), row.m_wKind);
        // Asking for the base class leaves the window's own class out of the question; comparing
        // pointers shows that the lookup returns the very window just created.
        EXPECT_EQ(toolkit->FindDialog<KDialogBase>(row.m_eRow), dialog);
        // Takes the bare number, not the window, so the game's own window manager has to accept
        // the kind as well as the toolkit.
        EXPECT_TRUE(KOrvansWindowManager::IsAcceptedDialogKind(row.m_wKind));
    }
}

// Checks the page-to-kind mapping without creating windows. Page numbers start at 1 and kinds run
// on from the backpack's 0x0307: page 1 is 0x0308 and page 12 is 0x0313.
TEST_F(DialogKindRowsTest, BackpackPagesFollowTheBackpacksKind) {
    const struct {
        int m_nPage;
        // The enumerators are constants, so the braces accept them without a cast as long as the
        // value fits 16 bits; a larger one would not compile.
        uint16_t m_wKind;
    } pages[] = {{1, eDialog_BackpackSubDlg1}, {2, eDialog_BackpackSubDlg2}, {9, eDialog_BackpackSubDlg9},
                 {12, eDialog_BackpackSubDlg12}};
    for (const auto& page : pages) {
        // The page number is added to the message because the loop sets no trace, and a failure
        // would otherwise show only two kinds.
        EXPECT_EQ(BackpackSubDlgKind(page.m_nPage), page.m_wKind) << "page " << page.m_nPage;
    }
}

// Looks two windows up by their concrete classes, first each under its own kind, then with the
// kinds swapped.
TEST_F(DialogKindRowsTest, WindowsWhoseKindIsDefinedInTheirSourceAreFoundAsTheirClass) {
    KWindowManager* toolkit = UI().Manager();
    KDialogBase* chat = toolkit->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 200, 100, 2, 0, 0);
    // Both windows exist before any lookup, so the swapped lookups at the end meet an occupied
    // kind, and their null comes from the class not matching, not from an empty slot.
    KDialogBase* backpack = toolkit->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 200, 100, 2, 0, 0);
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(backpack, nullptr);
    // Compares the class's constant with the row directly, so a stray definition is reported here
    // by value and not just as a failed lookup below.
    EXPECT_EQ(KOrvanChannelSetDlg::kKind, uint16_t(eDialog_ChannelSetDlg));
    EXPECT_EQ(KOrvanBackpackMainDlg::kKind, uint16_t(eDialog_BackpackMainDlg));
    // The typed result converts to the base pointer for the comparison, so this passes only if the
    // lookup accepts the class and returns the window made above.
    EXPECT_EQ(toolkit->FindDialog<KOrvanChannelSetDlg>(KOrvanChannelSetDlg::kKind), chat);
    EXPECT_EQ(toolkit->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind), backpack);
    // Each asked by the other's kind is another class: no window.
    EXPECT_EQ(toolkit->FindDialog<KOrvanChannelSetDlg>(KOrvanBackpackMainDlg::kKind), nullptr);
    // The same check in the other direction: kind 0x0201 holds the chat window, so asking for it
    // as the backpack must give null and not a wrongly typed pointer.
    EXPECT_EQ(toolkit->FindDialog<KOrvanBackpackMainDlg>(KOrvanChannelSetDlg::kKind), nullptr);
}

}  // namespace
