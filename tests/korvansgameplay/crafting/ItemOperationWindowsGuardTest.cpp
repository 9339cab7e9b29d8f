// A fault inside an operation of an item operation window leaves that
// operation's name in the exception history on its way out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ExceptionHistoryCases.h"
#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "core/KException.h"
#include "crafting/KOrvanPaletteDlg.h"
#include "items/KOrvanElemAtkPotentialDlg.h"
#include "items/KOrvanEquipIdentifyDlg.h"
#include "items/KOrvanEquipLowerLevDlg.h"
#include "items/KOrvanItemManufactDlg.h"
#include "items/KOrvanHpMpPotentialDlg.h"
#include "items/KOrvanItemMergeDlg.h"
#include "items/KOrvanItemMountDlg.h"
#include "items/KOrvanManufactHelpDlg.h"
#include "items/KOrvanPoisonMakeDlg.h"
#include "items/KOrvanRepairDlg.h"
#include "items/KOrvanStirPotentialDlg.h"
#include "pets/KOrvanPetPotentialDlg.h"
#include "ui/KItemPicture.h"
#include "ui/KRichEditor.h"
#include "ui/KTimeBar.h"

namespace {

// The thrown value is a const char16_t pointer, not a std::exception, so a handler for the
// standard exception types would not catch it. The other fakes below throw the same way.
struct SThrowingPicture : KItemPicture {
    void ShowWindow(int32_t, int32_t) override { throw u"show failed"; }
};
struct SThrowingTimeBar : KTimeBar {
    void ShowWindow(int32_t, int32_t) override { throw u"show failed"; }
};
// OnCancel is the operation under test for this window and the next; the fault starts where it
// asks for the dialog's kind.
struct SThrowingRepair : KOrvanRepairDlg {
    uint16_t GetDialogKind() override { throw u"kind failed"; }
};
struct SThrowingLowerLevel : KOrvanEquipLowerLevDlg {
    uint16_t GetDialogKind() override { throw u"kind failed"; }
};
// ClearData is called on both merge windows, and the fault comes from the redraw notification it
// triggers.
struct SThrowingMerge : KOrvanItemMergeDlg {
    int OnDirtyNotify() override { throw u"redraw failed"; }
};
struct SThrowingNewMerge : KOrvanItemMergeDlgNew {
    int OnDirtyNotify() override { throw u"redraw failed"; }
};

// The potential windows, the palette, the identify window's value frames,
// the manufacture window's run and the manufacture help window: a redraw, a
// kind, an editor, a time bar or an opener's callback that fails inside one
// of their operations.
template <class Window>
struct SThrowingRedraw : Window {
    // The override keyword makes the build fail for a Window whose base has no virtual of this
    // signature, so the fake cannot silently stop replacing the real method.
    int OnDirtyNotify() override { throw u"redraw failed"; }
};
struct SThrowingEditor : KRichEditorBase {
    void ClearData(int32_t) override { throw u"clear failed"; }
};
template <class Window>
struct SThrowingKind : Window {
    uint16_t GetDialogKind() override { throw u"kind failed"; }
};

class ItemOperationWindowsGuardTest : public GameTestFixture {
protected:
    // Clears the names these tests put into the exception history, so that they do not carry over
    // to a later test.
    ~ItemOperationWindowsGuardTest() noexcept override { ResetExceptionHistory(); }
};

TEST_F(ItemOperationWindowsGuardTest, AThrowingOperationIsRecordedInTheExceptionHistory) {
    ASSERT_NE(UI().Manager(), nullptr);  // the windows' hide goes through the window manager
    SThrowingPicture picture;
    SThrowingTimeBar timeBar;
    KOrvanPoisonMakeDlg poison;
    // Detaches the stack-allocated time bar before the dialog's own destructor runs. It works
    // through declaration order: the scope is declared after the dialog and so is destroyed first,
    // also when a failed assertion leaves the test early.
    struct STimeBarScope {
        KOrvanPoisonMakeDlg& dialog;
        ~STimeBarScope() { dialog.m_pTimeBar = nullptr; }
    } restore{poison};
    poison.m_pTimeBar = &timeBar;
    SThrowingRepair repair;
    SThrowingLowerLevel lowerLevel;
    SThrowingMerge merge;
    SThrowingNewMerge newMerge;
    // Each case pairs the operation name expected in the history with a call that makes it fail.
    // ClearIcon is static and takes the failing picture as its argument; the others fail through
    // an override or a member of their own window.
    ExpectEachOperationRecorded({
        {u"KOrvanItemSocketDlgBase::ClearIcon", [&] { KOrvanItemSocketDlgBase::ClearIcon(&picture); }},
        {u"KOrvanPoisonMakeDlg::ResetTimeBar", [&] { poison.ResetTimeBar(); }},
        {u"KOrvanRepairVirClass::OnCancel", [&] { repair.OnCancel(); }},
        {u"KOrvanEquipLowerLevVirClass::OnCancel", [&] { lowerLevel.OnCancel(); }},
        {u"KOrvanItemMergeDlg::ClearData", [&] { merge.ClearData(); }},
        {u"KOrvanItemMergeDlgNew::ClearData", [&] { newMerge.ClearData(); }},
    });
}

TEST_F(ItemOperationWindowsGuardTest, PotentialPaletteAndManufactureHelpWindowsRecordAThrowingOperation) {
    ASSERT_NE(UI().Manager(), nullptr);
    SThrowingRedraw<KOrvanStirPotentialDlg> stir;
    SThrowingRedraw<KOrvanHpMpPotentialDlg> hpMp;
    SThrowingRedraw<KOrvanElemAtkPotentialDlg> element;
    SThrowingRedraw<KOrvanPetPotentialDlg> pet;
    // A second window of the same class is needed because OnCancel has to fail at the kind, while
    // hpMp fails at the redraw. The name expected for it is that of the base class,
    // KOrvanPotentialDlgBase.
    SThrowingKind<KOrvanHpMpPotentialDlg> hpMpKind;
    SThrowingRedraw<KOrvanManufactHelpDlg> help;
    // The palette's callbacks are the opener's: one that throws.
    KOrvanPaletteDlg palette;
    // Only the address counts: it is registered with both callbacks and later passed to
    // ReleaseOwner, which has to recognise the same owner to reach the cancel callback.
    int owner = 0;
    palette.SetPreviewCallback(&owner, [](void*, uint32_t) { throw u"preview failed"; });
    palette.SetCancelCallback(&owner, [](void*) { throw u"cancel failed"; });
    // Puts the palette in its picking state, in which the TickWindow case expects the preview
    // callback to run and throw.
    palette.m_bPicking = 1;
    // The identify window's value frame over an editor that fails.
    SThrowingEditor editor;
    KSubNowEquipFrame frame;
    // Same order rule as for the time bar in the test above: editor, frame, scope. The scope goes
    // first and clears the pointer, then the frame is destroyed, and the editor outlives both.
    struct SEditorScope {
        KSubNowEquipFrame& frame;
        ~SEditorScope() { frame.m_pEditor = nullptr; }
    } keep{frame};
    frame.m_pEditor = &editor;
    // The manufacture window's run over a time bar that fails.
    SThrowingTimeBar manufactBar;
    KOrvanItemManufactDlg manufact;
    struct SBarScope {
        KOrvanItemManufactDlg& dialog;
        ~SBarScope() { dialog.m_pTimeBar = nullptr; }
    } keepBar{manufact};
    manufact.m_pTimeBar = &manufactBar;
    // The optional third member lists further operations on the same call path. It can name the
    // outer one: ExecuteAutoProcess(1) is called, the fault arises in StopTimeBar, and both names
    // are expected. It can also name an inner one, as StartTimeBar under ResetTimeBar.
    ExpectEachOperationRecorded({
        {u"KOrvanItemManufactDlg::ResetTimeBar", [&] { manufact.ResetTimeBar(); },
         {u"KOrvanManufactDlgBase::StartTimeBar"}},
        {u"KOrvanManufactDlgBase::StopTimeBar", [&] { manufact.ExecuteAutoProcess(1); },
         {u"KOrvanItemManufactDlg::ExecuteAutoProcess"}},
        {u"KSubEquipFrameBase::ClearMessage", [&] { frame.ClearMessage(); }},
        {u"KOrvanPaletteDlg::TickWindow", [&] { palette.TickWindow(nullptr, 0.0); }},
        {u"KOrvanPaletteDlg::ReleaseOwner", [&] { palette.ReleaseOwner(&owner); }, {u"KOrvanPaletteDlg::OnCancel"}},
        {u"KOrvanStirPotentialDlg::UpdateButtonState", [&] { stir.UpdateButtonState(); }},
        {u"KOrvanStirPotentialDlg::OnUpdate", [&] { stir.OnUpdate(); }, {u"KOrvanStirPotentialDlg::UpdateButtonState"}},
        {u"KOrvanHpMpPotentialDlg::UpdateButtonState", [&] { hpMp.UpdateButtonState(); }},
        {u"KOrvanHpMpPotentialDlg::OnUpdate", [&] { hpMp.OnUpdate(); }},
        {u"KOrvanPotentialDlgBase::OnCancel", [&] { hpMpKind.OnCancel(); }},
        {u"KOrvanElemAtkPotentialDlg::UpdateButtonState", [&] { element.UpdateButtonState(); }},
        {u"KOrvanElemAtkPotentialDlg::OnUpdate", [&] { element.OnUpdate(); }},
        {u"KOrvanPetPotentialDlg::UpdateButtonState", [&] { pet.UpdateButtonState(); }},
        {u"KOrvanPetPotentialDlg::OnUpdate", [&] { pet.OnUpdate(); }},
        {u"KOrvanManufactHelpDlg::ClearData", [&] { help.ClearData(); }},
        {u"KOrvanManufactHelpDlg::UpdatePicProduct", [&] { help.UpdatePicProduct(); },
         {u"KOrvanManufactHelpDlg::UpdatePicMainProduct"}},
    });
}

}  // namespace
