// The NPC record window, the game-window recipe's example
// (docs/architecture.md, "Recipe: add a game window"): made by its class
// name, found by its kind, and its kind one the game window manager accepts.
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "npc/KOrvanNPCRecordDlg.h"
#include "ui/KOrvansWindowManager.h"

namespace {

class NPCRecordDlgTest : public GameTestFixture {};

TEST_F(NPCRecordDlgTest, IsMadeByNameAndFoundByItsKind) {
    // The slot counts of the main layout's groups 0 to 9: a kind's index
    // must lie below its group's count, or the toolkit refuses the dialog.
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KWindowManager* toolkit = UI().Manager();
    KDialogBase* dialog = toolkit->CreateKDialog(u"KOrvanNPCRecordDlg", 0, 0, 200, 100, 2, 0, 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(toolkit->FindDialog<KOrvanNPCRecordDlg>(KOrvanNPCRecordDlg::kKind), dialog);
    EXPECT_TRUE(KOrvansWindowManager::IsAcceptedDialogKind(KOrvanNPCRecordDlg::kKind));
}

}  // namespace
