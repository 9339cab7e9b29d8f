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

// A window whose redraw notice fails.
template <class Dialog>
struct SDirtyThrows : Dialog {
    int OnDirtyNotify() override { throw u"redraw failed"; }
};

struct SBackpackPageThrows : KOrvanBackpackMainDlg {
    void RefreshSwitchPage(int32_t) override { throw u"page failed"; }
};

// A content whose Escape handling fails.
struct SCancelThrows : OptionContent {
    void OnCancel() override { throw u"cancel failed"; }
};

// Buttons whose picture change or hover reset fails.
struct SPicThrows : KButtonBase {
    void SetPic(int32_t, const KBasicString&) override { throw u"picture failed"; }
};
struct SLeaveThrows : KButtonBase {
    void OnLeaveWindow() override { throw u"hover reset failed"; }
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

TEST_F(DialogOperationGuardsTest, TheOptionAndAppearanceWindowsNameTheirOperations) {
    SDirtyThrows<KOrvanCommonOptionDlg> option;
    SCancelThrows content;
    SDirtyThrows<KOrvanCoiffureDlg> hairStyle;
    KOrvanSexTransformDlg gender;
    SPicThrows zoom;
    gender.m_apButton[12] = &zoom;
    KOrvanDressUpDlg room;
    SLeaveThrows close;
    room.m_pCloseButton = &close;
    const SGuardRow rows[] = {
        {"option window: a main message", [&] { option.AddMainMessage(KBasicString(u"Revive?")); },
         {u"KOrvanCommonOptionDlg::AddMainMessage"}},
        {"option window: Escape goes to the content",
         [&] {
             option.m_pCurrent = &content;
             option.OnKey(1);
         },
         {u"KOrvanCommonOptionDlg::OnCancel", u"KOrvanCommonOptionDlg::OnKey"}},
        {"hair-style window: an unknown ticket is logged",
         [&] {
             KThrowingLog fault(u"unknown hair-style item");
             hairStyle.SetCoiffureItemID(987654, 3);
         },
         {u"KOrvanCoiffureDlg::LoadOffer", u"KOrvanCoiffureDlg::SetCoiffureItemID"}},
        {"gender change: the zoom button", [&] { gender.OnZoomInOutDoll(); },
         {u"KOrvanSexTransformDlg::UpdateZoomButtonState", u"KOrvanSexTransformDlg::OnZoomInOutDoll"}},
        {"gender change: a hair choice zooms", [&] { gender.OnChooseHairStyleR(); },
         {u"KOrvanSexTransformDlg::UpdateZoomButtonState", u"KOrvanSexTransformDlg::OnChooseHairStyleR"}},
        {"gender change: a face choice zooms", [&] { gender.OnChooseFaceTypeL(); },
         {u"KOrvanSexTransformDlg::OnChooseFaceTypeL"}},
        {"fitting room: an item id 0 is logged",
         [&] {
             KThrowingLog fault(u"refused");
             room.DressUp(0, nullptr, 0, nullptr);
         },
         {u"TriedItemRow", u"KOrvanDressUpDlg::CheckDressUp", u"KOrvanDressUpDlg::DressUp"}},
        {"fitting room: a take-off of item 0 is logged",
         [&] {
             KThrowingLog fault(u"refused");
             room.UnDressUp(0);
         },
         {u"KOrvanDressUpDlg::UnDressUp"}},
        {"fitting room: the close button's hover reset", [&] { room.OnCancel(); }, {u"KOrvanDressUpDlg::OnCancel"}},
    };
    for (const SGuardRow& row : rows) Check(row);
    option.m_pCurrent = nullptr;
    gender.m_apButton[12] = nullptr;
    room.m_pCloseButton = nullptr;
}

}  // namespace
