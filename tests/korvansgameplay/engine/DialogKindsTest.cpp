// Every game window answers its dialog kind, and its tutorial variant the
// same kind, so that the game finds whichever of the two the current layout
// holds; the backpack pages run from 776 to 787 and their base has no kind.
#include <gtest/gtest.h>

#include <string>

#include "GameTestFixture.h"
#include "core/KObject.h"
#include "ui/KDialogBase.h"

namespace {

// Creates windows by class name through KObject::CreateObject and compares the kind each one
// reports with the expected number. A fixed table covers the individually named windows, then a
// loop builds the names of the numbered backpack pages and derives their kinds from the page
// number. Each window is destroyed before the next is created, and UI() is called ahead of the
// first creation.
class DialogKindsTest : public GameTestFixture {};

TEST_F(DialogKindsTest, EachWindowAndItsTutorialVariantAnswerTheirKind) {
    UI();
    const struct {
        const char16_t* className;
        uint16_t kind;
    } rows[] = {
        {u"KMessageBox", 2},
        {u"KOrvanChosCharDlg", 10},
        {u"KOrvanCharStateDlg", 256},
        {u"KOrvanTutorialCharStateDlg", 256},
        {u"KOrvanEmotionDlg", 257},
        {u"KOrvanTutorialEmotionDlg", 257},
        {u"KOrvanStateDlg", 258},
        {u"KOrvanTutorialStateDlg", 258},
        {u"KOrvanSkillTreeDlg", 260},
        {u"KOrvanTutorialSkillTreeDlg", 260},
        {u"KOrvanLifeSkillInstanceInputDlg", 272},
        {u"KOrvanStirPotentialDlg", 273},
        {u"KOrvanElemAtkPotentialDlg", 275},
        {u"KOrvanPetPotentialDlg", 277},
        {u"KOrvanHpMpPotentialDlg", 278},
        {u"KOrvanChannelSetDlg", 513},
        {u"KOrvanTutorialChannelSetDlg", 513},
        {u"KOrvanFunctionDlg", 514},
        {u"KOrvanTutorialFunctionDlg", 514},
        {u"KOrvanTopPanel", 515},
        {u"KOrvanTutorialTopPanelDlg", 515},
        {u"KOrvanTimeBarDlg", 516},
        {u"KOrvanGMBroadcastDlg", 520},
        {u"KOrvanSystemDlg", 522},
        {u"KOrvanTutorialSystemDlg", 522},
        {u"KOrvanShortcutDlg", 527},
        {u"KOrvanTutorialShortcutDlg", 527},
        {u"KOrvanGMHelpDlg", 529},
        {u"KOrvanIBShopDlg", 768},
        {u"KOrvanTutorialIBShopDlg", 768},
        {u"KOrvanBackpackMainDlg", 775},
        {u"KOrvanTutorialBackpackMainDlg", 775},
        {u"KOrvanNPCTalkDlg", 1024},
        {u"KOrvanTutorialNPCTalkDlg", 1024},
        {u"KOrvanRecordDlg", 1030},
        {u"KOrvanTutorialRecordDlg", 1030},
        {u"KOrvanNPCTradeDlg", 1283},
        {u"KOrvanTutorialNPCTradeDlg", 1283},
        {u"KOrvanItemListDlg", 1289},
        {u"KOrvanSocialDlg", 1536},
        {u"KOrvanTutorialSocialDlg", 1536},
        {u"KOrvanGuildListDlg", 1540},
        {u"KOrvanAdmissionMarryDlg", 1571},
        {u"KOrvanWorldMapDlg", 1792},
        {u"KOrvanTutorialWorldMapDlg", 1792},
        {u"KOrvanMapDlg", 1793},
        {u"KOrvanTutorialMapDlg", 1793},
        {u"KOrvanLargeMapDlg", 1794},
        {u"KOrvanTutorialLargeMapDlg", 1794},
        {u"KOrvanHelpDlg", 2055},
        {u"KOrvanTutorialHelpDlg", 2055},
        {u"KOrvanBackpackSubDlgBase", 0xFF00},
    };
    for (const auto& row : rows) {
        const std::u16string name(row.className);
        // All rows share the same assertion lines, so the trace tells which class failed. The
        // names are plain ASCII, so narrowing each unit to char loses nothing.
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        auto* dialog = dynamic_cast<KDialogBase*>(KObject::CreateObject(row.className));
        // The cast also gives null for an object that is no KDialogBase. The assertion ends the
        // whole test here, because the next lines dereference the pointer.
        ASSERT_NE(dialog, nullptr);
        // A mismatch is recorded without leaving the loop, so the window is still destroyed and
        // the later rows still run.
        EXPECT_EQ(dialog->GetDialogKind(), row.kind);
        dialog->Destroy();
    }
    int32_t pages = 0;
    for (int n = 1; n <= 12; ++n) {
        // The number carries no leading zero: page 1 ends in "Dlg1", page 12 in "Dlg12".
        const std::string digits = std::to_string(n);
        const std::u16string number(digits.begin(), digits.end());
        for (const std::u16string& name : {u"KOrvanBackpackSubDlg" + number, u"KOrvanTutorialBackpackSubDlg" + number}) {
            SCOPED_TRACE(std::string(name.begin(), name.end()));
            auto* dialog = dynamic_cast<KDialogBase*>(KObject::CreateObject(name.c_str()));
            if (!dialog) continue;  // not every page has a tutorial variant
            // Page 1 gives 776 and page 12 gives 787; 775 itself belongs to KOrvanBackpackMainDlg
            // in the table above.
            EXPECT_EQ(dialog->GetDialogKind(), 775 + n);
            ++pages;
            dialog->Destroy();
        }
    }
    // Both spellings add to the count, which can reach 24. Without this floor, a run in which no
    // page could be created would pass, since the loop skips null results.
    EXPECT_GE(pages, 12) << "every page of the backpack";
}

}  // namespace
