// The window manager: the registry by kind, layouts and their switches,
// showing and hiding, exclusive dialogs, the frame tick with the UI fade,
// drawing, the shared dialogs and their services, and bad layout input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "ListTestSupport.h"
#include "WindowTestSupport.h"
#include "files/EngineManagers.h"
#include "ClockTestSupport.h"
#include "input/InputManager.h"
#include "input/KControllerBase.h"
#include "ui/KMessageBox.h"
#include "ui/KPopupMenu.h"
#include "ui/KTip.h"

namespace {

using Events = std::vector<std::string>;

// The game's main-state layout table.
const std::initializer_list<std::vector<uint8_t>> kMainLayouts = {
    {7, 32, 18, 52, 42, 12, 37, 17, 40, 0},
    {0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
    {3, 32, 0, 52, 0, 0, 0, 1, 0, 0},
    {3, 0, 0, 0, 0, 0, 0, 0, 22, 0},
};

// The tests run a KWindowManager through WindowTestScope: Layouts sets how many dialogs each of
// the ten groups may hold, Dialog creates a KTestDialog in one or more layouts, and the manager's
// calls then show, lock, tick, draw or destroy it. A kind holds its group in the high byte and its
// index within the group in the low byte, so a dialog can be found only if its layout's record has
// room for that index. Some state is static or global, such as s_vecDialog, the input manager and
// the engine statistics, so tests that change the latter two put them back.
class WindowManagerTest : public ::testing::Test {
protected:
    KWindowManager* Manager() { return m_ui.Manager(); }
    int32_t LayoutIndex() { return Manager()->GetLayoutIndex(Manager()->GetCurrentLayout()); }
    WindowTestScope m_ui;
};

// Stands in for a menu owner that is a controller and not a window. It keeps the last command and
// its data, and returns 7 so that a test can tell its answer from the 0 the manager gives when
// nobody is called.
struct RecordingController : KControllerBase {
    int OnCommand(int32_t command, intptr_t data) override {
        m_nCommand = command;
        m_nData = data;
        return 7;
    }
    int32_t m_nCommand = 0;
    intptr_t m_nData = 0;
};

}  // namespace

// Each refused creation must return null, log one line and leave the registry as it was, with the
// first dialog still in its slot.
TEST_F(WindowManagerTest, ACreationIsRefusedForDuplicateKindsNonDialogClassesUnknownClassesAndBadLayers) {
    m_ui.Layouts(kMainLayouts);
    KTestDialog* first = m_ui.Dialog(0x0105, 0, 0, 10, 10, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(KWindowManager::s_vecDialog.Count(), 1);

    // Each row breaks one rule only. Rows two to four use unused kinds, so the duplicate check
    // cannot be what refuses them.
    KLogCapture log;
    struct Case {
        const char* what;
        const char16_t* className;
        uint16_t kind;
        uint8_t layer;
    } const cases[] = {
        {"duplicate kind", u"KTestDialog", 0x0105, 2},
        {"window, not dialog", u"KTestPlainWindow", 0x0106, 2},
        {"unknown class", u"KNoSuchDialog", 0x0107, 2},
        {"layer past 15", u"KTestDialog", 0x0108, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        // CreateKDialog takes no kind, so the test class gets it from this static. It goes back to
        // 0xFF00 after the call so that a later KTestDialog does not pick up this row's kind.
        KTestDialog::s_wNextKind = c.kind;
        EXPECT_EQ(Manager()->CreateKDialog(c.className, 0, 0, 10, 10, c.layer, 0, 1), nullptr);
        KTestDialog::s_wNextKind = 0xFF00;
        EXPECT_EQ(KWindowManager::s_vecDialog.Count(), 1);
        EXPECT_EQ(log.Count(u"refused"), 1u) << log.Dump();
    }
    EXPECT_EQ(Manager()->GetDialog(0x0105), first);
    EXPECT_EQ(Manager()->GetDialog(0x0106), nullptr);

    // The kind is asked for by class name alone, and for KTestDialog the answer follows the static
    // set here. A class that is no dialog, or does not exist, gives 0xFFFF.
    KTestDialog::s_wNextKind = 0x0304;
    EXPECT_EQ(KWindowManager::GetDialogKindByClassName(u"KTestDialog"), 0x0304);
    KTestDialog::s_wNextKind = 0xFF00;
    EXPECT_EQ(KWindowManager::GetDialogKindByClassName(u"KTestPlainWindow"), 0xFFFF);
    EXPECT_EQ(KWindowManager::GetDialogKindByClassName(u"KNoSuchDialog"), 0xFFFF);
}

TEST_F(WindowManagerTest, HiddenDialogsWaitInLayerZeroExceptMessageLayerOnes) {
    m_ui.Layouts(kMainLayouts);
    // Both dialogs start hidden over the same rectangle, one with home layer 2 and one with 15,
    // the message layer, so only the layer can explain the different results.
    KTestDialog* normal = m_ui.Dialog(0x0101, 0, 0, 100, 100, 2, 1);
    KTestDialog* message = m_ui.Dialog(0x0102, 0, 0, 100, 100, 15, 1);
    ASSERT_TRUE(normal && message);
    EXPECT_EQ(normal->m_byCurrentLayer, 0);
    EXPECT_EQ(message->m_byCurrentLayer, 15);
    KWindowManager::LayerManager* layout = Manager()->GetCurrentLayout();
    EXPECT_EQ(layout->m_aLayer[0].FindWindow(0x0101), 1);
    // The message dialog already sits in layer 15 here, yet nothing is hit: the hit test must skip
    // hidden windows and cannot rely on layer 0 alone.
    EXPECT_EQ(layout->TestHitWindow(KPoint{50, 50}), KWindowManager::kNoKind);

    Manager()->ShowDialog(eShow_Display, 0x0101, 0);
    EXPECT_EQ(normal->m_byCurrentLayer, 2);
    EXPECT_EQ(layout->TestHitWindow(KPoint{50, 50}), 0x0101);
    Manager()->ShowDialog(eShow_Display, 0x0102, 0);
    EXPECT_EQ(layout->TestHitWindow(KPoint{50, 50}), 0x0102);  // layer 15 first
    Manager()->ShowDialog(eShow_Hide, 0x0102, 0);
    EXPECT_EQ(message->m_byCurrentLayer, 15);  // a message dialog stays in its layer
    Manager()->ShowDialog(eShow_Hide, 0x0101, 0);
    EXPECT_EQ(normal->m_byCurrentLayer, 0);
}

// The first record adds up to 7+32+18+52+42+12+37+17+40+0 = 257 dialogs, one more than an 8-bit
// index can address, so the hidden layer must count and search with something wider.
TEST_F(WindowManagerTest, TheHiddenLayerOfTheMainLayoutHoldsAll257DialogsAndShowsTheLast) {
    m_ui.Layouts(kMainLayouts);
    const uint8_t groups[10] = {7, 32, 18, 52, 42, 12, 37, 17, 40, 0};
    KTestDialog* last = nullptr;
    int created = 0;
    for (int g = 0; g < 10; ++g)
        for (int i = 0; i < groups[g]; ++i) {
            // Group and index make the kind: the last dialog has g = 8 and i = 39, which gives
            // 0x0827. Group 9 has size 0 and adds none.
            last = m_ui.Dialog(uint16_t(g << 8 | i), 0, 0, 10, 10, 2, 1);
            created += last != nullptr;
        }
    ASSERT_EQ(created, 257);
    KWindowManager::LayerManager* layout = Manager()->GetCurrentLayout();
    EXPECT_EQ(layout->m_aLayer[0].Count(), 257);
    EXPECT_EQ(Manager()->GetDialog(0x0827), last);

    // Showing moves the dialog from layer 0 to its home layer 2, so the hidden layer drops to 256
    // and the dialog must not be left in both.
    Manager()->ShowDialog(eShow_Display, 0x0827, 0);  // the 257th
    EXPECT_FALSE(last->IsHidden());
    EXPECT_EQ(last->m_byCurrentLayer, 2);
    EXPECT_EQ(layout->m_aLayer[0].Count(), 256);
    EXPECT_EQ(layout->m_aLayer[2].FindWindow(0x0827), 1);
}

TEST_F(WindowManagerTest, AShowWithFocusSwitchesToTheDialogsLayoutAndTrunModeReturns) {
    m_ui.Layouts(kMainLayouts);
    // The dialog is placed in layout 2 only, whose record also has 52 places for group 3, so it
    // has a slot there while layout 0 stays current.
    KTestDialog* inTwo = m_ui.Dialog(0x0300, 10, 10, 50, 50, 2, 1, {2});
    ASSERT_NE(inTwo, nullptr);
    EXPECT_EQ(Manager()->GetDialog(0x0300), inTwo);  // found although layout 0 is current
    EXPECT_EQ(LayoutIndex(), 0);

    Manager()->ShowDialog(eShow_Display, 0x0300, 0);
    EXPECT_FALSE(inTwo->IsHidden());
    EXPECT_EQ(LayoutIndex(), 0);  // a plain show does not switch
    Manager()->ShowDialog(eShow_Hide, 0x0300, 0);

    // 0x12 shows the dialog and also asks for the focus, and it is the focus that makes the
    // manager change layout, unlike the plain show above.
    Manager()->ShowDialog(0x12, 0x0300, 0);
    EXPECT_EQ(LayoutIndex(), 2);
    // TrunMode with an index goes to that layout and remembers the one it left; without one it
    // steps back. The path here is 0, 2, 1, then back to 2 and to 0, where a further step or an
    // index with no layout changes nothing.
    Manager()->TrunMode(1);
    EXPECT_EQ(LayoutIndex(), 1);
    Manager()->TrunMode();
    EXPECT_EQ(LayoutIndex(), 2);
    Manager()->TrunMode();
    EXPECT_EQ(LayoutIndex(), 0);
    Manager()->TrunMode();  // no previous: layout 0
    EXPECT_EQ(LayoutIndex(), 0);
    Manager()->TrunMode(9);  // no such layout
    EXPECT_EQ(LayoutIndex(), 0);
}

// A lock goes to the dialog's layout whatever the flags: a dialog of another
// layout than 0 makes that layout current; one of layout 0 keeps it.
TEST_F(WindowManagerTest, ALockSwitchesToTheLayoutHoldingTheDialogAndAnUnknownKindLocksNothing) {
    m_ui.Layouts(kMainLayouts);
    KTestDialog* inTwo = m_ui.Dialog(0x0300, 10, 10, 50, 50, 2, 1, {2});
    KTestDialog* inZero = m_ui.Dialog(0x0301, 10, 10, 50, 50, 2, 1, {0});
    ASSERT_NE(inTwo, nullptr);
    ASSERT_NE(inZero, nullptr);
    struct Case {
        uint16_t kind;
        int32_t focus;
        KTestDialog* expected;
        int32_t layout;  // current after the lock
    };
    // The kind that no layout holds comes first and must leave layout 0 current. The two rows for
    // 0x0300 differ in focus only, to show that focus plays no part in the switch.
    const Case cases[] = {
        {0x0399, 1, nullptr, 0},  // no layout holds it
        {0x0301, 0, inZero, 0},
        {0x0300, 0, inTwo, 2},    // without focus too
        {0x0300, 1, inTwo, 2},
    };
    // Each round ends by stepping back to layout 0. Otherwise the last row would start in layout 2
    // and pass without any switch.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.kind << " focus " << c.focus);
        EXPECT_EQ(Manager()->LockDialog(c.kind, 0, c.focus, 0), c.expected);
        EXPECT_EQ(LayoutIndex(), c.layout);
        if (c.expected) {
            EXPECT_FALSE(c.expected->IsHidden());
            EXPECT_EQ(Manager()->IsLockedDialog(c.kind), 1);
            // Releasing the locks also hides the dialogs, so the next row that uses the same one
            // starts from a hidden dialog again.
            Manager()->HideAllLockedDialog();
            EXPECT_TRUE(c.expected->IsHidden());
            EXPECT_EQ(Manager()->IsLockedDialog(c.kind), 0);
        }
        while (LayoutIndex() != 0) Manager()->TrunMode();
    }
}

TEST_F(WindowManagerTest, BadLayoutRecordsAndIndicesGiveNoSlotOrNothingAndNeverCrash) {
    // Layout 0 has no room in any group, and layout 1 has the most a byte can state. A group of
    // 255 has the indices 0 to 254, so 0x09FE fits and 0x09FF does not.
    m_ui.Layouts({{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}});
    KLogCapture log;
    // An empty group: the dialog is made and sits in its layer, but has no slot.
    KTestDialog* noSlot = m_ui.Dialog(0x0001, 0, 0, 10, 10, 2, 0, {0});
    ASSERT_NE(noSlot, nullptr);
    EXPECT_EQ(Manager()->GetDialog(0x0001), nullptr);
    // Full groups: index 254 has a slot, 255 has none.
    EXPECT_NE(m_ui.Dialog(0x09FE, 0, 0, 10, 10, 2, 0, {1}), nullptr);
    EXPECT_NE(Manager()->GetDialog(0x09FE), nullptr);
    EXPECT_NE(m_ui.Dialog(0x09FF, 0, 0, 10, 10, 2, 0, {1}), nullptr);
    EXPECT_EQ(Manager()->GetDialog(0x09FF), nullptr);
    // Group 10 and above never has a slot.
    EXPECT_NE(m_ui.Dialog(0x0A00, 0, 0, 10, 10, 2, 0, {1}), nullptr);
    EXPECT_EQ(Manager()->GetDialog(0x0A00), nullptr);
    // Showing and locking find the dialog through its slot, so one without a slot gives null here
    // although it exists and sits in its layer.
    EXPECT_EQ(Manager()->ShowDialog(eShow_Display, 0x0A00, 0), nullptr);
    EXPECT_EQ(Manager()->LockDialog(0x0A00, 0, 1, 100), nullptr);
    // Invalid indices repeat the layout chosen last, which is entered once.
    KTestDialog* repeated = m_ui.Dialog(0x0102, 0, 0, 10, 10, 2, 0, {-1, 1, 7, -3});
    ASSERT_NE(repeated, nullptr);
    EXPECT_EQ(log.Count(u"does not exist"), 3u) << log.Dump();
    EXPECT_EQ(Manager()->GetLayout(1)->m_aLayer[2].Count(), 4);  // 09FE, 09FF, 0A00, 0102
    EXPECT_EQ(Manager()->GetLayout(0)->m_aLayer[2].Count(), 2);  // 0001, 0102
    // No records at all.
    Manager()->SetDlgSize(3, nullptr);
    EXPECT_EQ(Manager()->GetLayoutCount(), 2);
    // With two layouts, 5, -1 and 99 are all out of range. The queries answer 0 and the hide does
    // nothing.
    EXPECT_EQ(Manager()->CheckWindowExclusive(repeated, 5), 0);
    EXPECT_EQ(Manager()->IsHaveExclusiveDialog(-1), 0);
    Manager()->HideAllExclusiveDialog(99);
}

// The alpha rises by 6.3 a step: 129 + 6.3 = 135.3 at step 1 and 129 + 20 x 6.3 = 255 at step 20.
// It then falls the same way, so step 39 equals step 1. Steps 0 to 39 are valid.
TEST_F(WindowManagerTest, DisappearAlphasPulseFrom129To255AndBackAndStepFortyIsFatal) {
    EXPECT_FLOAT_EQ(Manager()->GetDisappearAlpha(0), 129.0f);
    EXPECT_FLOAT_EQ(Manager()->GetDisappearAlpha(20), 255.0f);
    EXPECT_FLOAT_EQ(Manager()->GetDisappearAlpha(39), Manager()->GetDisappearAlpha(1));
    EXPECT_FLOAT_EQ(Manager()->GetDisappearAlpha(1), 135.3f);
    KLogCapture log;
    // The fatal error must stop the call with an exception as well as log, so no caller goes on
    // with an alpha from past the end.
    EXPECT_ANY_THROW(Manager()->GetDisappearAlpha(40));
    EXPECT_TRUE(log.Contains(u"byStep out of range!!"));
}

TEST_F(WindowManagerTest, AFadeOutReachesHalfAtOneSecondZeroAtTwoAndIsDoneOnTheNextTick) {
    m_ui.Layouts(kMainLayouts);
    KTestDialog* shown = m_ui.Dialog(0x0100, 0, 0, 10, 10, 2);
    KWindowManager::StartUIFade(KWindowManager::UIFADE_OUT, 2.0f, KWindowManager::kAllLayers);
    // Half of the two seconds has passed, so the alpha is 255 x 0.5 = 127.5, cut to 127 and not
    // rounded.
    Manager()->TickAllWindow(&m_ui.Viewport(), 1.0);
    EXPECT_EQ(Manager()->m_byUIAlpha, 127);
    EXPECT_EQ(KWindowManager::GetUIAlpha(), 127);
    EXPECT_GT(shown->m_nDirty, 0);  // every fading frame redraws the caches
    Manager()->TickAllWindow(&m_ui.Viewport(), 1.0);
    EXPECT_EQ(Manager()->m_byUIAlpha, 0);
    // At alpha 0 the mode is still UIFADE_OUT. It becomes UIFADE_DONE one tick later, so a caller
    // that waits for the end must test the mode and not the alpha.
    EXPECT_EQ(Manager()->m_byUIFadeMode, KWindowManager::UIFADE_OUT);
    Manager()->TickAllWindow(&m_ui.Viewport(), 0.016);
    EXPECT_EQ(Manager()->m_byUIFadeMode, KWindowManager::UIFADE_DONE);
    EXPECT_EQ(Manager()->m_byUIAlpha, 0);

    // The fade-in names layer 2 only. After 0.25 of its one second the alpha is 255 x 0.25 =
    // 63.75, cut to 63.
    KWindowManager::StartUIFade(KWindowManager::UIFADE_IN, 1.0f, 2);  // one layer only
    Manager()->TickAllWindow(&m_ui.Viewport(), 0.25);
    EXPECT_EQ(Manager()->m_byUIAlpha, 63);
    EXPECT_EQ(KWindowManager::GetUIAlpha(), 255);  // not drawing layer 2 now
    // GetUIAlpha compares the layer being drawn, m_byRenderCursor, with the fading one: it gives
    // the fade's alpha while they match and 255 otherwise. Setting the cursor by hand takes the
    // place of a running draw.
    Manager()->GetCurrentLayout()->m_byRenderCursor = 2;
    EXPECT_EQ(KWindowManager::GetUIAlpha(), 63);
    // The time adds up to 1.25 s, past the length of one second, so the alpha must stop at 255 and
    // not run over.
    Manager()->TickAllWindow(&m_ui.Viewport(), 1.0);
    EXPECT_EQ(Manager()->m_byUIFadeMode, KWindowManager::UIFADE_NONE);
    EXPECT_EQ(Manager()->m_byUIAlpha, 255);

    Manager()->TickAllWindow(nullptr, 5.0);  // without a viewport only the cursor timer runs
    EXPECT_EQ(Manager()->m_byUIAlpha, 255);
}

TEST_F(WindowManagerTest, TheTickRunsShownDialogsAndSamplesTheCursorUnlessTheMouseIsLocked) {
    m_ui.Layouts(kMainLayouts);
    KTestDialog* a = m_ui.Dialog(0x0100, 0, 0, 10, 10, 2, 1);
    KTestDialog* b = m_ui.Dialog(0x0101, 0, 0, 10, 10, 2, 1);
    Manager()->ShowDialog(eShow_Display, 0x0100, 0);
    Manager()->TickAllWindow(&m_ui.Viewport(), 0.05);
    EXPECT_EQ(a->m_nTicks, 1);
    EXPECT_EQ(b->m_nTicks, 0);

    // The cursor is set after the first tick of 0.05 s. The second tick brings the timer to 0.1 s,
    // and only then does the manager copy the position.
    CInputManager::Instance()->m_ptCursor = SClientPoint{33, 44};
    EXPECT_EQ(Manager()->m_ptCursor.x, 0);  // 0.05 s: not yet
    Manager()->TickAllWindow(&m_ui.Viewport(), 0.05);
    EXPECT_EQ(Manager()->m_ptCursor.x, 33);
    // With the mouse locked, even a tick of 0.2 s, longer than the wait above, leaves the old
    // position in place.
    CInputManager::Instance()->m_bMouseLock = 1;
    CInputManager::Instance()->m_ptCursor = SClientPoint{1, 2};
    Manager()->TickAllWindow(&m_ui.Viewport(), 0.2);
    EXPECT_EQ(Manager()->m_ptCursor.x, 33);
    // The input manager is reached through Instance and outlives this test's windows, so the lock
    // has to be taken off here or it would stop cursor sampling in later tests.
    CInputManager::Instance()->m_bMouseLock = 0;

    // Three ticks have run since the dialog was shown, one of them under the mouse lock: the lock
    // stops the cursor sample but not the dialogs' ticks.
    EXPECT_EQ(a->m_nTicks, 3);
    Manager()->ShowDialog(eShow_Hide, 0x0100, 0);
    Manager()->TickAllWindow(&m_ui.Viewport(), 0.05);
    EXPECT_EQ(a->m_nTicks, 3);  // hidden dialogs leave the tick list
}

TEST_F(WindowManagerTest, TheTickAndTheDrawingOfTheWindowsAreTimedForTheDebugOverlay) {
    // Under this scope the platform clock moves only when the test advances it, so the measured
    // times can be compared exactly.
    PlatformClockScope clock;
    m_ui.Layouts(kMainLayouts);
    KTestDialog* a = m_ui.Dialog(0x0100, 0, 0, 10, 10, 2, 1);
    Manager()->ShowDialog(eShow_Display, 0x0100, 0);
    uint32_t tickMs = 25;
    // The hook holds tickMs by reference, so changing the variable below changes how long the next
    // tick takes. 25 ms is stored as 0.025, in seconds.
    a->m_fnOnTick = [&] { clock.AdvanceMs(tickMs); };
    Manager()->TickAllWindow(&m_ui.Viewport(), 0.05);
    EXPECT_DOUBLE_EQ(g_EngineStats.m_dUITickTime, 0.025);
    tickMs = 4;  // each frame's time replaces the last
    Manager()->TickAllWindow(&m_ui.Viewport(), 0.05);
    EXPECT_DOUBLE_EQ(g_EngineStats.m_dUITickTime, 0.004);
    // 9.0 is a value no frame here can produce. Reading 0.0 afterwards proves that drawing wrote
    // the time and did not just leave it alone.
    g_EngineStats.m_dUIRenderTime = 9.0;
    Manager()->RenderAllDialog(&m_ui.Viewport());
    EXPECT_DOUBLE_EQ(g_EngineStats.m_dUIRenderTime, 0.0);  // written each frame, nothing drawn took time
    // The hook refers to locals of this test, while the dialog belongs to the fixture and lives
    // longer, so the hook must go before they do.
    a->m_fnOnTick = nullptr;
    g_EngineStats = CEngineStats();
}

TEST_F(WindowManagerTest, ExclusiveDialogsBlockAndHideEachOtherUnlessExcepted) {
    m_ui.Layouts(kMainLayouts);
    KTestDialog* a = m_ui.Dialog(0x0100, 0, 0, 10, 10, 2, 1, {0}, "A");
    KTestDialog* b = m_ui.Dialog(0x0101, 0, 0, 10, 10, 2, 1, {0}, "B");
    KTestDialog* c = m_ui.Dialog(0x0102, 0, 0, 10, 10, 2, 1, {0}, "C");
    a->m_nShowAct = eShowAct_Exclusive;
    b->m_nShowAct = eShowAct_Exclusive;
    // Pushing the same kind twice must keep one entry. Only A lists C; neither B nor C has a list
    // of its own.
    a->PushExclusiveExceptDlg(0x0102);
    a->PushExclusiveExceptDlg(0x0102);
    EXPECT_EQ(a->m_vecExceptDlg.Count(), 1);

    Manager()->ShowDialog(eShow_Display, 0x0100, 0);
    EXPECT_EQ(Manager()->IsHaveExclusiveDialog(0), 1);
    // The check answers 1 because A is up and exclusive and does not list B. The show that follows
    // is refused for the same reason and leaves B hidden.
    EXPECT_EQ(Manager()->CheckWindowExclusive(b, 0), 1);
    Manager()->ShowDialog(eShow_Display, 0x0101, 0);  // refused: both exclusive
    EXPECT_TRUE(b->IsHidden());
    Manager()->ShowDialog(eShow_Display, 0x0102, 0);  // A lets C stay beside it
    EXPECT_FALSE(c->IsHidden());
    EXPECT_FALSE(a->IsHidden());

    // Only dialogs whose show act is exclusive are hidden. C was merely allowed beside A, so it
    // stays up for the next step.
    Manager()->HideAllExclusiveDialog(0);
    EXPECT_TRUE(a->IsHidden());
    EXPECT_FALSE(c->IsHidden());
    EXPECT_EQ(Manager()->IsHaveExclusiveDialog(0), 0);
    // An exclusive dialog shown while C is up hides C, since C is not on its list.
    Manager()->ShowDialog(eShow_Display, 0x0101, 0);
    EXPECT_FALSE(b->IsHidden());
    EXPECT_TRUE(c->IsHidden());
}

TEST_F(WindowManagerTest, AfterCloseAllDialogNothingIsFoundAndCaptureFocusModalAndSharedDialogsAreClear) {
    m_ui.Layouts(kMainLayouts);
    KTestDialog* a = m_ui.Dialog(0x0100, 0, 0, 10, 10, 2, 1);
    // Kind 0 is a real kind, group 0 and index 0, so the look-up after closing must find its slot
    // empty too. The dialog is hung in as the tip by hand, without InitTip.
    KTestDialog* tip = m_ui.Dialog(0x0000, 0, 0, 10, 10, 15, 1);
    Manager()->m_pTip = tip;
    Manager()->ShowDialog(0x12, 0x0100, 0);
    // Capture, focus, the modal flag and the tip are all set first, so that each null or zero
    // below is the work of CloseAllDialog and not the starting state.
    a->ObtainCapture();
    Manager()->m_bModal = 1;
    ASSERT_EQ(KWindowManager::GetFocus(), a);

    Manager()->CloseAllDialog();
    EXPECT_EQ(Manager()->GetDialog(0x0100), nullptr);
    EXPECT_EQ(Manager()->GetDialog(0x0000), nullptr);
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);
    EXPECT_EQ(KWindowManager::GetFocus(), nullptr);
    EXPECT_EQ(Manager()->m_bModal, 0);
    EXPECT_EQ(Manager()->m_pTip, nullptr);
    EXPECT_EQ(KWindowManager::s_vecDialog.Count(), 0);
    EXPECT_EQ(KWindowManager::s_vecTickDialog.Count(), 0);
    // The window is still read through the old pointer here, and DestroyKDialog further down is
    // given it too. It answers -1 for a dialog that is already gone.
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_EQ(Manager()->HideTip(), 0);  // acts as without a tip
    EXPECT_EQ(KWindowManager::IsTipShown(), 0);
    Manager()->TickAllWindow(&m_ui.Viewport(), 0.2);
    EXPECT_EQ(Manager()->DestroyKDialog(a), -1);
}

TEST_F(WindowManagerTest, ADestroyedDialogLeavesTheTickListTheQueueItsSlotsAndTheSharedMembers) {
    m_ui.Layouts(kMainLayouts);
    KTestDialog* queued = m_ui.Dialog(0x0100, 0, 0, 100, 100, 2, 1);
    // The alignment has to be set before the show: the dialog then stands in the layout queue as
    // well as in the tick list, and both must let go of it.
    queued->m_nHAlign = 5;
    Manager()->ShowDialog(eShow_Display, 0x0100, 0);
    Manager()->m_pTip = queued;
    ASSERT_EQ(KWindowManager::s_vecTickDialog.Count(), 1);
    ASSERT_EQ(Manager()->m_vecLayoutQueue.Count(), 1);
    queued->ObtainCapture();
    // Destroy is called on the dialog itself, so the manager's lists, slot, tip and capture must
    // be cleared from the dialog's own side.
    queued->Destroy();  // not through the manager
    EXPECT_EQ(KWindowManager::s_vecTickDialog.Count(), 0);
    EXPECT_EQ(Manager()->m_vecLayoutQueue.Count(), 0);
    EXPECT_EQ(KWindowManager::s_vecDialog.Count(), 0);
    EXPECT_EQ(Manager()->GetDialog(0x0100), nullptr);
    EXPECT_EQ(Manager()->m_pTip, nullptr);
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);
    // A tick, a draw and a mouse move go over everything that might still hold the old pointer.
    // The point 50,50 lay inside the dialog, so the 0 shows that it no longer takes input.
    Manager()->TickAllWindow(&m_ui.Viewport(), 0.1);
    Manager()->RenderAllDialog(&m_ui.Viewport());
    EXPECT_EQ(Manager()->OnMouseMove(KPoint{50, 50}, 0, 0), 0);
}

TEST_F(WindowManagerTest, RenderDrawsTheCurrentLayoutAndNothingWithTheUIOffButTheCaptureAtAlphaZero) {
    // This renderer records the calls by name, so the test counts draws and needs no pixels.
    EngineTestRenderer renderer;
    m_ui.Layouts(kMainLayouts);
    KTestDialog* a = m_ui.Dialog(0x0100, 0, 0, 10, 10, 2);
    a->AddStaticText(KBasicString(u"A"), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    Manager()->RenderAllDialog(&m_ui.Viewport());
    EXPECT_EQ(renderer.Count("DrawText"), 1u);

    renderer.ClearCalls();
    Manager()->m_bUIEnable = 0;
    Manager()->RenderAllDialog(&m_ui.Viewport());
    EXPECT_EQ(renderer.Count("DrawText"), 0u);
    // The capture window alone is not enough with the UI off: it is drawn only once the UI alpha
    // is 0 as well, which the next two frames tell apart.
    a->ObtainCapture();
    Manager()->RenderAllDialog(&m_ui.Viewport());
    EXPECT_EQ(renderer.Count("DrawText"), 0u);  // the UI alpha is above 0
    Manager()->m_byUIAlpha = 0;
    Manager()->RenderAllDialog(&m_ui.Viewport());
    EXPECT_EQ(renderer.Count("DrawTileTexture"), 1u);  // from its cache, built in the first frame
}

TEST_F(WindowManagerTest, UIEventsSetTheSceneOverlayAndReachShownDialogs) {
    m_ui.Layouts(kMainLayouts);
    m_ui.Dialog(0x0100, 0, 0, 10, 10, 2, 0, {0}, "A");
    m_ui.Dialog(0x0101, 0, 0, 10, 10, 2, 1, {0}, "B");
    // Events 0 and 2 take the overlay away and 1 and 3 bring it back to 255; only 2 and 3 are
    // passed on to dialogs. One delivery is expected and not two, because B is hidden.
    struct Case {
        int32_t event;
        uint8_t overlay;
        size_t delivered;
    } const cases[] = {{0, 0, 0}, {1, 255, 0}, {2, 0, 1}, {3, 255, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // 128 is neither 0 nor 255, so an event that failed to write the overlay would show up in
        // every row.
        g_bySceneOverlayAlpha = 128;
        m_ui.ClearEvents();
        KWindowManager::NotifyGameUIEvent(c.event);
        EXPECT_EQ(g_bySceneOverlayAlpha, c.overlay);
        EXPECT_EQ(m_ui.Events().size(), c.delivered);
    }
    Manager()->TrunMode(1);
    g_bySceneOverlayAlpha = 0;
    KWindowManager::NotifyGameUIEvent(1);
    EXPECT_EQ(g_bySceneOverlayAlpha, 0);  // only layout 0 brings the overlay back
    Manager()->m_bUIEnable = 0;
    KWindowManager::NotifyGameUIEvent(2);
    EXPECT_EQ(g_bySceneOverlayAlpha, 0);
}

TEST_F(WindowManagerTest, ThePopupMenuOpensForAnOwnerClosesOnItsSecondRequestAndReportsChoices) {
    m_ui.Layouts(kMainLayouts);
    KTestDialog* owner = m_ui.Dialog(0x0100, 0, 0, 10, 10, 2, 0, {0}, "Owner");
    KTestDialog* other = m_ui.Dialog(0x0101, 0, 0, 10, 10, 2, 0, {0}, "Other");
    int item = 0;
    // The address of a local serves as the menu item: the test only checks that the same pointer
    // comes out at the owner.
    SMenuItem* chosen = reinterpret_cast<SMenuItem*>(&item);
    const KPoint at{300, 200};
    // Until InitPopupMenu has made the menu, the services answer 0 and do not touch the missing
    // window.
    EXPECT_EQ(Manager()->ShowPopupMenu(0, owner, &at, nullptr, 0.5f), 0);  // no menu yet
    EXPECT_EQ(Manager()->RefreshPopupMenu(), 0);
    EXPECT_EQ(Manager()->PopupMenuCallBack(0, owner, 6, 1), 0);
    Manager()->InitPopupMenu();
    KPopupMenu* menu = Manager()->m_pPopupMenu;
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsHidden());
    EXPECT_EQ(menu->m_byCurrentLayer, 15);

    // The first argument tells what the owner is: 0 for a window, 1 for a controller. Any other
    // value is fatal, as the call with 2 below shows.
    EXPECT_EQ(Manager()->ShowPopupMenu(0, owner, &at, nullptr, 0.5f), 1);
    EXPECT_FALSE(menu->IsHidden());
    EXPECT_EQ(menu->m_pOwner, owner);
    EXPECT_EQ(menu->m_nDockX, 300);
    EXPECT_FLOAT_EQ(menu->m_fShowParam, 0.5f);
    EXPECT_EQ(KWindowManager::GetFocus(), menu);
    Manager()->ShowPopupMenu(0, owner, &at, nullptr, 0.5f);  // the same owner again closes it
    EXPECT_TRUE(menu->IsHidden());
    // The menu is closed at this point, and a different owner opens it, so the closing on a second
    // request depends on the owner being the same.
    Manager()->ShowPopupMenu(0, other, &at, nullptr, 0.5f);
    EXPECT_FALSE(menu->IsHidden());
    EXPECT_EQ(menu->m_pOwner, other);

    // A choice reaches a window owner as command 6 with the item as its parameter. After
    // SetMenuOwner the same choice goes to the controller's OnCommand instead.
    menu->OnMenuItemTriggered(chosen);
    EXPECT_EQ(other->m_uLastCommand, 6u);
    EXPECT_EQ(other->m_nLastParam, reinterpret_cast<intptr_t>(chosen));
    RecordingController controller;
    menu->SetMenuOwner(1, &controller);
    menu->OnMenuItemTriggered(chosen);
    EXPECT_EQ(controller.m_nCommand, 6);
    EXPECT_EQ(controller.m_nData, reinterpret_cast<intptr_t>(chosen));
    // The controller's own 7 comes back through the manager, so the owner's answer is passed on
    // unchanged. A null owner gives 0 and nothing is called.
    EXPECT_EQ(Manager()->PopupMenuCallBack(1, &controller, 6, 0), 7);
    EXPECT_EQ(Manager()->PopupMenuCallBack(0, nullptr, 6, 0), 0);
    KLogCapture log;
    EXPECT_ANY_THROW(Manager()->PopupMenuCallBack(2, owner, 6, 0));
    EXPECT_TRUE(log.Contains(u"Fatal error!!"));
    EXPECT_EQ(Manager()->OnKeyDown(1), 1);  // Escape closes the focused menu
    EXPECT_TRUE(menu->IsHidden());
}

TEST_F(WindowManagerTest, TextsByIdGoThroughTheInstalledCallback) {
    KBasicString text;
    // Without a callback the look-up fails with -1. With one, its return value is handed on as it
    // is, so an id it does not know also gives -1.
    EXPECT_EQ(Manager()->GetUIStringbyID(5, &text), -1);
    Manager()->SetUIStringCallback([](int32_t id, KBasicString* out) -> int32_t {
        if (id != 5) return -1;
        *out = u"five";
        return 0;
    });
    EXPECT_EQ(Manager()->GetUIStringbyID(5, &text), 0);
    EXPECT_EQ(text, u"five");
    EXPECT_EQ(Manager()->GetUIStringbyID(6, &text), -1);
}

TEST_F(WindowManagerTest, SharedDialogCreatorsRefuseClassesThatDoNotExistAndTheServicesIdle) {
    m_ui.Layouts(kMainLayouts);
    KLogCapture log;
    KVector<int32_t> layouts;
    layouts.PushBack(0);
    Manager()->InitTip(layouts);
    Manager()->InitMessageBox(layouts);
    Manager()->InitPopupMenu();
    Manager()->InitDragDrop();
    Manager()->InitIME();
    Manager()->InitKeyPad();
    // Only the shared dialogs whose classes are not built yet are refused.
    size_t missing = 0;
    // The expected number of refusals is worked out from the class registry: a name that is not
    // known as a KDialogBase counts as missing. The test therefore still holds when one of these
    // classes is added.
    for (const char16_t* cls : {u"KIME", u"KKeyPad"})
        if (KRuntimeClass::ISA(cls, u"KDialogBase") != 200) ++missing;
    EXPECT_EQ(log.Count(u"refused"), missing) << log.Dump();
    ASSERT_NE(Manager()->GetTip(), nullptr);
    ASSERT_NE(Manager()->GetMessageBox(), nullptr);
    ASSERT_NE(Manager()->DragWindow(), nullptr);
    // The drag window stays shown in the message layer even when idle, so its visibility says
    // nothing about a drag; IsDragging does.
    EXPECT_EQ(Manager()->m_pDragDrop->m_byHomeLayer, KWindowManager::kMessageLayer);
    EXPECT_EQ(Manager()->m_pDragDrop->m_bHidden, 0);
    EXPECT_EQ(Manager()->HideTip(), 0);
    EXPECT_EQ(KWindowManager::IsDragging(), 0);
    // On failure the out point must be left as it was, which the 9 makes visible.
    KPoint out{9, 9};
    EXPECT_EQ(Manager()->GetEditCursorPos(&out), 0);
    EXPECT_EQ(out.x, 9);
    Manager()->ClearIME();
    EXPECT_EQ(Manager()->Drag(nullptr, 0, 0, 0), 0);
}

TEST_F(WindowManagerTest, TheTreeDumpListsKindsLayersStatesPlacesAndTexts) {
    m_ui.Layouts(kMainLayouts);
    KTestDialog* a = m_ui.Dialog(0x0102, 40, 50, 100, 60, 2);
    a->AddChild("C", 5, 6, 7, 8)->AddStaticText(KBasicString(u"OK"), 0, 0, KColor{}, KColor{});
    m_ui.Dialog(0x0103, 0, 0, 10, 10, 2, 1);
    const std::string dump = Manager()->DumpWindowTree();
    // The whole text is compared, order included: layer 0 comes before layer 2, so the hidden
    // dialog leads although it was made second. A child is indented and given in screen
    // coordinates, 40+5 = 45 and 50+6 = 56.
    EXPECT_EQ(dump,
              "KTestDialog kind=0x0103 layer=0 hidden pos=0,0 size=10x10\n"
              "KTestDialog kind=0x0102 layer=2 shown pos=40,50 size=100x60\n"
              "  KTestWindow shown pos=45,56 size=7x8 \"OK\"\n");
}

// What a tool that drives the client needs to find: the focus window, a
// text with quotes and a line break kept on its line, and each row of a
// list at its scrolled screen place with its texts. (Edits, rich editors
// and disabled buttons: the played sessions, tools/session.)
TEST_F(WindowManagerTest, TheTreeDumpMarksTheFocusEscapesTextsAndListsRows) {
    m_ui.Layouts(kMainLayouts);
    KTestDialog* a = m_ui.Dialog(0x0102, 40, 50, 300, 200, 2);
    KTestWindow* edit = a->AddChild("E", 5, 6, 70, 18);
    edit->AddStaticText(KBasicString(u"say \"hi\"\nnow"), 0, 0, KColor{}, KColor{});
    Manager()->SetFocus(edit);
    // The list lies at 10,30 in a dialog at 40,50, so its screen origin is 50,80, the base of the
    // row position expected below.
    KListCtrl* list = MakeListFromLayout(a, "<L X=\"10\" Y=\"30\" Width=\"200\" Height=\"100\"/>");
    ASSERT_NE(list, nullptr);
    for (const char16_t* name : {u"North", u"South"}) {
        KListItem* row = list->AddItem(KBasicString(name), KBasicString(), 0, 0, 20, 0);
        static_cast<KListItemLabel*>(row->AddContent(eListContent_Label, -1))->SetLabel(KBasicString(u"open"));
    }
    list->m_nScrollOffset = 5;
    const std::string dump = Manager()->DumpWindowTree();
    // The dump must hold a backslash before each quote, and a backslash and the letter n for the
    // line break, so that one window always takes one line.
    EXPECT_NE(dump.find("  KTestWindow shown pos=45,56 size=70x18 focus \"say \\\"hi\\\"\\nnow\"\n"), std::string::npos) << dump;
    const KListCtrl::ListItemPack* second = list->m_vecItems[1];
    // The row's place is the list's screen origin plus the row's own offset, less the scroll of 5
    // in height. Offset and size are read from the row, so the test does not depend on the list's
    // own measurements.
    const std::string row = "    row 1 pos=" + std::to_string(50 + second->m_nX) + "," + std::to_string(80 + second->m_nY - 5) +
                            " size=" + std::to_string(list->m_vecItems[1]->GetWidth()) + "x" +
                            std::to_string(list->m_vecItems[1]->GetHeight()) + " \"South\" \"open\"\n";
    EXPECT_NE(dump.find(row), std::string::npos) << dump;
    // If both rows had the same offset, the position above could not tell row 1 from row 0.
    EXPECT_GT(second->m_nY, list->m_vecItems[0]->m_nY);
}

// What a window paints itself comes after its static texts, after the
// word "drawn", escaped like every text; a window that paints none has no
// such word.
TEST_F(WindowManagerTest, TheTreeDumpListsTheTextsAWindowDrawsItselfAfterDrawn) {
    struct SCase {
        std::vector<std::u16string> drawn;
        const char* tail;
    };
    // An empty list leaves out the word "drawn", but a list with one empty text keeps it and
    // prints empty quotes. The third row also has a backslash, which must be doubled.
    const SCase cases[] = {
        {{}, " \"OK\"\n"},
        {{u"Lv 1"}, " \"OK\" drawn \"Lv 1\"\n"},
        {{u"Hero", u"say \"hi\"\\"}, " \"OK\" drawn \"Hero\" \"say \\\"hi\\\"\\\\\"\n"},
        {{u""}, " \"OK\" drawn \"\"\n"},
    };
    m_ui.Layouts(kMainLayouts);
    KTestDialog* a = m_ui.Dialog(0x0102, 40, 50, 100, 60, 2);
    KTestWindow* child = a->AddChild("C", 5, 6, 7, 8);
    child->AddStaticText(KBasicString(u"OK"), 0, 0, KColor{}, KColor{});
    for (const SCase& c : cases) {
        // The same child is used for every row, so each dump has to read the texts afresh and keep
        // nothing from the row before.
        child->m_vecDrawn = c.drawn;
        EXPECT_EQ(Manager()->DumpWindowTree(), std::string("KTestDialog kind=0x0102 layer=2 shown pos=40,50 size=100x60\n"
                                                           "  KTestWindow shown pos=45,56 size=7x8") +
                                                   c.tail);
    }
}

// This is a plain TEST without the fixture, so no WindowTestScope stands behind it. The second
// Destroy shows that repeating the call is harmless too.
TEST(WindowManagerLifetime, DestroyWithoutAnInstanceDoesNothing) {
    KWindowManager::Destroy();
    EXPECT_FALSE(KWindowManager::Exists());
    KWindowManager::Destroy();
    EXPECT_FALSE(KWindowManager::Exists());
}
