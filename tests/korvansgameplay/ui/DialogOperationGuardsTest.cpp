// Every operation of the inventory, skill tree, NPC menu, common option,
// fitting room, hair-style and gender-change windows names itself in the
// exception history when a fault passes through it: each row makes a step
// inside the operation throw (a window's redraw notice, one of its own
// refresh steps, a child's or a content's reaction or a log line) and looks
// for the operation's name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ExceptionHistoryCases.h"
#include "GameTestFixture.h"
#include "KThrowingLog.h"
#include "character/KOrvanDressUpDlg.h"
#include "core/KException.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanItemListDlg.h"
#include "items/KOrvanStorageMainDlg.h"
#include "npc/KOrvanAppearanceDlgs.h"
#include "npc/KOrvanCommonOptionDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "ui/KButtonBase.h"

namespace {

// The fault sits in the page refresh step, so hiding page 0 reaches it through FullPageRefresh,
// and both names are expected. The literal is thrown as a const char16_t pointer, so a handler for
// another type, such as std::exception, would not match it.
struct SBackpackPageThrows : KOrvanBackpackMainDlg {
    void RefreshSwitchPage(int32_t) override { throw u"page failed"; }
};

// A content whose Escape handling fails.
struct SCancelThrows : OptionContent {
    void OnCancel() override { throw u"cancel failed"; }
};

// A button whose picture change fails.
struct SPicThrows : KButtonBase {
    void SetPic(int32_t, const KBasicString&) override { throw u"picture failed"; }
};

class DialogOperationGuardsTest : public GameTestFixture {
protected:
    // Runs after each test of this fixture, also when an assertion ended the test early, and
    // before the base fixture's own destructor.
    ~DialogOperationGuardsTest() override { ResetExceptionHistory(); }
};

// Except in the first row, the fault comes from the window's redraw notice, so an operation has to
// get as far as that notice for its name to be recorded.
TEST_F(DialogOperationGuardsTest, AThrowingStepNamesTheOperationItPassedThrough) {
    SBackpackPageThrows backpackPages;
    SFailsWhenDirty<KOrvanBackpackMainDlg> backpack;
    SFailsWhenDirty<KOrvanStorageMainDlg> storage;
    SFailsWhenDirty<KOrvanItemListDlg> itemList;
    SFailsWhenDirty<KOrvanSkillTreeDlg> skillTree;
    SFailsWhenDirty<KOrvanNpcMenuDlg> npcMenu;
    // A row holds the operation the fault meets first, the call to make, the operations it passes
    // after that on its way out, and a label. RefreshSortBtn, for example, goes through
    // RefreshSortBtn_InsidePage, so the inner name leads and the outer one is in the list. The
    // list is empty where the called method is itself the expected one. The lambdas capture the
    // windows by reference, so the windows must outlive this call.
    ExpectEachOperationRecorded({
        {u"KOrvanBackpackMainDlg::FullPageRefresh", [&] { backpackPages.HideItemPage(0); },
         {u"KOrvanBackpackMainDlg::HideItemPage"}, "backpack: hiding a page refreshes the shown page"},
        {u"KOrvanBackpackMainDlg::SetSelectRealIndex", [&] { backpack.SetSelectRealIndex(); },
         {}, "backpack: the selection"},
        {u"KOrvanBackpackMainDlg::RefreshSortBtn_InsidePage", [&] { backpack.RefreshSortBtn(); },
         {u"KOrvanBackpackMainDlg::RefreshSortBtn"}, "backpack: the sort button"},
        {u"KOrvanBackpackMainDlg::SetDragTargetPage", [&] { backpack.SetDragTargetPage(1, 2); },
         {}, "backpack: the drop target tab"},
        {u"KOrvanStorageMainDlg::SetSelectRealIndex", [&] { storage.SetSelectRealIndex(); },
         {}, "storage: the selection"},
        {u"KOrvanItemListDlg::AdjustHeight", [&] { itemList.AdjustHeight(); }, {}, "item list: the height"},
        {u"KOrvanSkillTreeDlg::SetNowRemainPoint", [&] { skillTree.SetNowRemainPoint(3); },
         {}, "skill tree: the remaining points"},
        {u"KOrvanNpcMenuDlg::SetNpcName", [&] { npcMenu.SetNpcName(KBasicString(u"Smith")); },
         {}, "npc menu: the title"},
    });
}

TEST_F(DialogOperationGuardsTest, TheOptionAndAppearanceWindowsNameTheirOperations) {
    SFailsWhenDirty<KOrvanCommonOptionDlg> option;
    SCancelThrows content;
    SFailsWhenDirty<KOrvanCoiffureDlg> hairStyle;
    KOrvanSexTransformDlg gender;
    SPicThrows zoom;
    // Slot 12 gets the button that throws. Both UpdateZoomButtonState rows end in its SetPic, one
    // by way of the zoom toggle and one by way of the hair choice.
    gender.m_apButton[12] = &zoom;
    KOrvanDressUpDlg room;
    SFailsOnLeave<KButtonBase> close;
    room.m_pCloseButton = &close;
    ExpectEachOperationRecorded({
        {u"KOrvanCommonOptionDlg::AddMainMessage", [&] { option.AddMainMessage(KBasicString(u"Revive?")); },
         {}, "option window: a main message"},
        {u"KOrvanCommonOptionDlg::OnCancel",
         [&] {
             // With the content current, key 1 runs OnKey, then the window's OnCancel, then the
             // content's OnCancel, which throws.
             option.m_pCurrent = &content;
             option.OnKey(1);
         },
         {u"KOrvanCommonOptionDlg::OnKey"},
         "option window: Escape goes to the content"},
        {u"KOrvanCoiffureDlg::LoadOffer",
         [&] {
             // The throwing log is local to the lambda, so unwinding destroys it as the fault
             // leaves, and the rows that follow don't meet it.
             KThrowingLog fault(u"unknown hair-style item");
             hairStyle.SetCoiffureItemID(987654, 3);
         },
         {u"KOrvanCoiffureDlg::SetCoiffureItemID"},
         "hair-style window: an unknown ticket is logged"},
        {u"KOrvanSexTransformDlg::UpdateZoomButtonState", [&] { gender.OnZoomInOutDoll(); },
         {u"KOrvanSexTransformDlg::OnZoomInOutDoll"}, "gender change: the zoom button"},
        {u"KOrvanSexTransformDlg::UpdateZoomButtonState", [&] { gender.OnChooseHairStyleR(); },
         {u"KOrvanSexTransformDlg::OnChooseHairStyleR"}, "gender change: a hair choice zooms"},
        {u"KOrvanSexTransformDlg::OnChooseFaceTypeL", [&] { gender.OnChooseFaceTypeL(); },
         {}, "gender change: a face choice zooms"},
        {u"TriedItemRow",
         [&] {
             // Item id 0 leads to a log line, and the throw from it passes TriedItemRow,
             // CheckDressUp and DressUp in that order.
             KThrowingLog fault(u"refused");
             room.DressUp(0, nullptr, 0, nullptr);
         },
         {u"KOrvanDressUpDlg::CheckDressUp", u"KOrvanDressUpDlg::DressUp"},
         "fitting room: an item id 0 is logged"},
        {u"KOrvanDressUpDlg::UnDressUp",
         [&] {
             KThrowingLog fault(u"refused");
             room.UnDressUp(0);
         },
         {},
         "fitting room: a take-off of item 0 is logged"},
        {u"KOrvanDressUpDlg::OnCancel", [&] { room.OnCancel(); }, {}, "fitting room: the close button's hover reset"},
    });
    // Locals are destroyed in reverse order of declaration, so content, zoom and close go before
    // the windows that point at them. Clearing the three pointers keeps the window destructors
    // from meeting dead objects.
    option.m_pCurrent = nullptr;
    gender.m_apButton[12] = nullptr;
    room.m_pCloseButton = nullptr;
}

}  // namespace
