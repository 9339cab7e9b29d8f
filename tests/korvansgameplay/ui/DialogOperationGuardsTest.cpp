// Every operation of the inventory, skill tree and NPC menu windows names
// itself in the exception history when a fault passes through it: each row
// makes a step inside the operation throw (a window's redraw notice or one
// of its own refresh steps) and looks for the operation's name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "core/KException.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanItemListDlg.h"
#include "items/KOrvanStorageMainDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "skills/KOrvanSkillTreeDlg.h"

namespace {

// A window whose redraw notice fails.
template <class Dialog>
struct SDirtyThrows : Dialog {
    int OnDirtyNotify() override { throw u"redraw failed"; }
};

struct SBackpackPageThrows : KOrvanBackpackMainDlg {
    void RefreshSwitchPage(int32_t) override { throw u"page failed"; }
};

struct SGuardRow {
    const char* label;
    std::function<void()> run;
    std::vector<std::u16string> names;
};

class DialogOperationGuardsTest : public GameTestFixture {
protected:
    ~DialogOperationGuardsTest() override { ResetExceptionHistory(); }

    void Check(const SGuardRow& row) {
        SCOPED_TRACE(row.label);
        ResetExceptionHistory();
        EXPECT_THROW(row.run(), const char16_t*);
        const std::u16string history = GetExceptionHistory();
        for (const std::u16string& name : row.names)
            EXPECT_NE(history.find(name), std::u16string::npos)
                << std::string(name.begin(), name.end()) << " missing";
        ResetExceptionHistory();
    }
};

TEST_F(DialogOperationGuardsTest, AThrowingStepNamesTheOperationItPassedThrough) {
    SBackpackPageThrows backpackPages;
    SDirtyThrows<KOrvanBackpackMainDlg> backpack;
    SDirtyThrows<KOrvanStorageMainDlg> storage;
    SDirtyThrows<KOrvanItemListDlg> itemList;
    SDirtyThrows<KOrvanSkillTreeDlg> skillTree;
    SDirtyThrows<KOrvanNpcMenuDlg> npcMenu;
    const SGuardRow rows[] = {
        {"backpack: hiding a page refreshes the shown page",
         [&] { backpackPages.HideItemPage(0); },
         {u"KOrvanBackpackMainDlg::FullPageRefresh", u"KOrvanBackpackMainDlg::HideItemPage"}},
        {"backpack: the selection", [&] { backpack.SetSelectRealIndex(); },
         {u"KOrvanBackpackMainDlg::SetSelectRealIndex"}},
        {"backpack: the sort button", [&] { backpack.RefreshSortBtn(); },
         {u"KOrvanBackpackMainDlg::RefreshSortBtn_InsidePage", u"KOrvanBackpackMainDlg::RefreshSortBtn"}},
        {"backpack: the drop target tab", [&] { backpack.SetDragTargetPage(1, 2); },
         {u"KOrvanBackpackMainDlg::SetDragTargetPage"}},
        {"storage: the selection", [&] { storage.SetSelectRealIndex(); },
         {u"KOrvanStorageMainDlg::SetSelectRealIndex"}},
        {"item list: the height", [&] { itemList.AdjustHeight(); }, {u"KOrvanItemListDlg::AdjustHeight"}},
        {"skill tree: the remaining points", [&] { skillTree.SetNowRemainPoint(3); },
         {u"KOrvanSkillTreeDlg::SetNowRemainPoint"}},
        {"npc menu: the title", [&] { npcMenu.SetNpcName(KBasicString(u"Smith")); },
         {u"KOrvanNpcMenuDlg::SetNpcName"}},
    };
    for (const SGuardRow& row : rows) Check(row);
}

}  // namespace
