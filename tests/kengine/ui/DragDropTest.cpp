// Drag and drop through the window manager's drag window: starting and
// refusing, dock notices as the cursor crosses targets, dropping, the drag
// image at the dock point, cancelling when the source vanishes, and sources
// and targets that are destroyed during a drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "core/ClassPropertiesRiri.h"
#include "ui/KDragDrop.h"

namespace {

// The events of the drag protocol, in order ("<name>.<event> <numbers>").
std::vector<std::string>& DragTestLog() {
    static std::vector<std::string> log;
    return log;
}

class KDragTestWindow : public KTestWindow {
    DECLARE_KRUNTIME_CLASS(KDragTestWindow)
public:
    void class_PropertiesSetup() override {}
    int AskDragData(int32_t element, SDragData* data) override {
        Log("AskDragData " + std::to_string(element));
        if (!m_bGives) return 0;
        data->m_wDragType = 5;
        data->m_wSlotIndex = uint16_t(element);
        data->m_pSourceWindow = this;
        return 1;
    }
    void OnDragMove(const KPoint& p) override { m_ptLastMove = p; }
    int AskDragDock(SDragData* data, KPoint* dock) override {
        if (m_bAccepts && m_bSnaps) *dock = KPoint{m_nX + 1000, m_nY + 2000};
        return m_bAccepts && data && data->m_wDragType == 5 ? 1 : 0;
    }
    void OnDock(SDragData*, int32_t docked) override { Log("Dock " + std::to_string(docked)); }
    int OnDrop(SDragData* data) override {
        Log("Drop " + std::to_string(data ? data->m_wSlotIndex : -1));
        if (m_pShowOnDrop) m_pShowOnDrop->ShowWindow(eShow_Show, 0);
        return m_nDropResult;
    }
    void OnDropped(SDragData*, const KPoint& p, int32_t result, int32_t cancelled) override {
        Log("Dropped " + std::to_string(result) + " " + std::to_string(cancelled) + " at " + std::to_string(p.x) +
            "," + std::to_string(p.y));
    }
    void RenderWindow(const KPoint& origin, int32_t mode) override {
        if (mode == 2) Log("Image " + std::to_string(origin.x + m_nX) + "," + std::to_string(origin.y + m_nY));
    }
    void Log(const std::string& text) { DragTestLog().push_back(m_strName + "." + text); }

    int32_t m_bGives = 1;
    int32_t m_bAccepts = 1;
    int32_t m_bSnaps = 0;
    int32_t m_nDropResult = 7;
    KPoint m_ptLastMove{0, 0};
    KWindowBase* m_pShowOnDrop = nullptr;  // shown by the drop, as a slot shows its new icon
};

class DragDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui.Layouts({{8, 0, 8}});
        Manager()->InitDragDrop();
        m_pDrag = Manager()->DragWindow();
        ASSERT_NE(m_pDrag, nullptr);
        m_pSourceDialog = m_ui.Dialog(0x0200, 10, 10, 100, 100, 2, 0, {0}, "S");
        m_pTargetDialog = m_ui.Dialog(0x0201, 200, 10, 200, 100, 2, 0, {0}, "T");
        ASSERT_NE(m_pSourceDialog, nullptr);
        ASSERT_NE(m_pTargetDialog, nullptr);
        m_pSource = Child(m_pSourceDialog, "Src", 10, 10);
        m_pA = Child(m_pTargetDialog, "A", 10, 10);
        m_pB = Child(m_pTargetDialog, "B", 110, 10);
        DragTestLog().clear();
    }
    KWindowManager* Manager() { return m_ui.Manager(); }
    KDragTestWindow* Child(KDialogBase* dialog, const std::string& name, int32_t x, int32_t y) {
        auto* child =
            static_cast<KDragTestWindow*>(dialog->AddClientWindow(u"KDragTestWindow", x, y, 40, 40, 0, 1));
        if (child) child->m_strName = name;
        return child;
    }
    void Move(int32_t x, int32_t y) {
        m_ui.Cursor(x, y);
        Manager()->OnMouseMove(KPoint{x, y}, 0, 0);
    }
    void Release(int32_t x, int32_t y) {
        m_ui.Cursor(x, y);
        Manager()->OnLButtonUp(KPoint{x, y});
    }
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        out.swap(DragTestLog());
        return out;
    }

    WindowTestScope m_ui;
    KDragDrop* m_pDrag = nullptr;
    KTestDialog* m_pSourceDialog = nullptr;
    KTestDialog* m_pTargetDialog = nullptr;
    KDragTestWindow* m_pSource = nullptr;
    KDragTestWindow* m_pA = nullptr;  // screen 210..250, 20..60
    KDragTestWindow* m_pB = nullptr;  // screen 310..350, 20..60
};

}  // namespace

IMPLEMENT_KRUNTIME_CLASS(KDragTestWindow, KTestWindow, 0)

TEST_F(DragDropTest, ADragStartsOnlyForAnElementTheSourceGivesAndASecondIsRefused) {
    EXPECT_EQ(m_pDrag->GetDialogKind(), 4);
    EXPECT_EQ(m_pDrag->GetWindowKind(), eWindowKind_Dialog);
    EXPECT_EQ(m_pDrag->m_bNeedKeyFocus, 0);

    m_pSource->m_bGives = 0;
    EXPECT_EQ(Manager()->Drag(m_pSource, -20, -20, 3), 0);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Src.AskDragData 3"});
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);
    EXPECT_EQ(KWindowManager::IsDragging(), 0);
    EXPECT_EQ(m_pSource->m_bDragged, 0);

    m_pSource->m_bGives = 1;
    EXPECT_EQ(Manager()->Drag(nullptr, 0, 0, 0), 0);
    EXPECT_EQ(Manager()->Drag(m_pSource, -20, -20, 3), 1);
    EXPECT_EQ(KWindowManager::GetCapture(), m_pDrag);
    EXPECT_EQ(KWindowManager::IsDragging(), 1);
    EXPECT_EQ(m_pSource->m_bDragged, 1);
    EXPECT_EQ(m_pDrag->m_DragData.m_wSlotIndex, 3);
    EXPECT_EQ(Manager()->IsBlockMouseMsg(), 1);
    EXPECT_EQ(Manager()->Drag(m_pA, 0, 0, 1), 0);  // one drag at a time
    TakeLog();
    Release(150, 150);  // over nothing
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Src.Dropped 0 0 at 130,130"});
    EXPECT_EQ(KWindowManager::IsDragging(), 0);
    EXPECT_EQ(m_pSource->m_bDragged, 0);
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);

    // Element -1 asks the source nothing; a null source given to the drag
    // window itself is a fatal error.
    EXPECT_EQ(Manager()->Drag(m_pSource, 0, 0, -1), 1);
    EXPECT_TRUE(TakeLog().empty());
    Release(150, 150);
    KLogCapture log;
    EXPECT_THROW(m_pDrag->Drag(nullptr, 0, 0, 0), const char16_t*);
    EXPECT_TRUE(log.Contains(u"KDragDrop::Drag() m_pDragWnd NULL"));
}

TEST_F(DragDropTest, DockNoticesFollowTheCursorFromTargetToTargetAndTheDropReachesTheSource) {
    ASSERT_EQ(Manager()->Drag(m_pSource, -20, -20, 4), 1);
    TakeLog();
    Move(220, 30);  // over A, which accepts
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"A.Dock 1"});
    EXPECT_EQ(m_pSource->m_ptLastMove.x, 200);
    EXPECT_EQ(m_pSource->m_ptLastMove.y, 10);
    Move(225, 35);  // still over A: no new notice
    EXPECT_TRUE(TakeLog().empty());
    Move(320, 30);  // to B
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Dock 0", "B.Dock 1"}));
    m_pB->m_bAccepts = 0;
    Move(321, 30);  // B stops accepting
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"B.Dock 0"});
    m_pB->m_bAccepts = 1;
    Move(322, 30);  // accepting again over the same window: docked, no notice
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(m_pDrag->m_bDocked, 1);
    Release(322, 30);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B.Dock 0", "B.Drop 4", "Src.Dropped 7 0 at 302,10"}));
    EXPECT_EQ(KWindowManager::IsDragging(), 0);

    // A window that never accepted still gets the drop.
    m_pA->m_bAccepts = 0;
    ASSERT_EQ(Manager()->Drag(m_pSource, 0, 0, 1), 1);
    Move(220, 30);
    Release(220, 30);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Src.AskDragData 1", "A.Drop 1", "Src.Dropped 7 0 at 220,30"}));
}

TEST_F(DragDropTest, TheImageFollowsTheCursorAndSnapsToTheDockPointATargetChooses) {
    ASSERT_EQ(Manager()->Drag(m_pSource, -20, -20, 1), 1);
    m_pA->m_bAccepts = 0;
    Move(220, 30);
    TakeLog();
    m_pDrag->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Src.Image 200,10"});
    m_pA->m_bAccepts = 1;
    m_pA->m_bSnaps = 1;
    Move(221, 30);
    TakeLog();
    m_pDrag->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Src.Image 1010,2010"});
    Release(221, 30);
}

TEST_F(DragDropTest, HidingTheSourcesDialogCancelsWithoutTellingTheTarget) {
    ASSERT_EQ(Manager()->Drag(m_pSource, 0, 0, 2), 1);
    Move(220, 30);
    TakeLog();
    m_pSourceDialog->ShowWindow(eShow_Hide, 0);
    Move(221, 30);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Src.Dropped 0 1 at 221,30"});
    EXPECT_EQ(KWindowManager::IsDragging(), 0);
    EXPECT_EQ(m_pSource->m_bDragged, 0);
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);

    // Another window taking the mouse cancels too.
    m_pSourceDialog->ShowWindow(eShow_Display, 0);
    ASSERT_EQ(Manager()->Drag(m_pSource, 0, 0, 2), 1);
    TakeLog();
    m_pA->ObtainCapture();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Src.Dropped 0 1 at 221,30"});
    m_pA->ReleaseCapture();
}

TEST_F(DragDropTest, ASourceDestroyedMidDragEndsItAndADestroyedTargetIsForgotten) {
    ASSERT_EQ(Manager()->Drag(m_pSource, 0, 0, 2), 1);
    Move(220, 30);
    TakeLog();
    m_pSourceDialog->DelClientWindow(m_pSource);  // no call on the gone source
    EXPECT_EQ(KWindowManager::IsDragging(), 0);
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);
    EXPECT_TRUE(TakeLog().empty());
    KLogCapture log;
    Move(221, 30);  // the drag window no longer holds the mouse: nothing
    Release(221, 30);
    EXPECT_TRUE(TakeLog().empty());

    KDragTestWindow* source = Child(m_pSourceDialog, "Src2", 50, 50);
    ASSERT_EQ(Manager()->Drag(source, 0, 0, 2), 1);
    Move(220, 30);
    TakeLog();
    m_pTargetDialog->DelClientWindow(m_pA);
    EXPECT_EQ(m_pDrag->m_pTarget, nullptr);
    Release(150, 150);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Src2.Dropped 0 0 at 150,150"});
}

// The drag held the mouse while the cursor crossed the target's dialog, so
// nothing there was told it was entered; the release tells them, before the
// drop. A window the drop shows under the cursor then sits in entered
// windows and hears the cursor leave with them.
TEST_F(DragDropTest, AWindowTheDropShowsUnderTheCursorHearsTheCursorLeave) {
    auto* icon = static_cast<KDragTestWindow*>(m_pA->AddClientWindow(u"KDragTestWindow", 0, 0, 40, 40, 0, 1));
    ASSERT_NE(icon, nullptr);
    icon->m_strName = "Icon";
    icon->ShowWindow(eShow_Hide, 0);
    m_pA->m_pShowOnDrop = icon;
    ASSERT_EQ(Manager()->Drag(m_pSource, 0, 0, 2), 1);
    Move(220, 30);
    Release(220, 30);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Src.AskDragData 2", "A.Dock 1", "A.Dock 0", "A.Drop 2",
                                               "Src.Dropped 7 0 at 220,30"}));
    EXPECT_EQ(m_pTargetDialog->m_bHovered, 1);
    EXPECT_EQ(m_pA->m_bHovered, 1);
    EXPECT_EQ(icon->m_bHovered, 1);
    m_ui.ClearEvents();
    Move(150, 150);  // off every window
    EXPECT_EQ(icon->m_bHovered, 0);
    EXPECT_EQ(m_pA->m_bHovered, 0);
    EXPECT_EQ(m_pTargetDialog->m_bHovered, 0);
    const std::vector<std::string> events = m_ui.Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "Icon.Leave"), events.end());
}

TEST(DragDropGallery, TheGallerysSourceDialogDragsOntoItsTargetDialog) {
    WindowTestScope ui(440, 240);
    ui.Layouts({{8, 0, 32}});
    ui.Manager()->InitDragDrop();
    const std::vector<KDialogBase*> dialogs = LoadSampleLayout(ui.Manager(), "GalleryLayout.xml");
    ASSERT_GE(dialogs.size(), 4u);
    for (size_t i = 0; i < 4; ++i) dialogs[i]->ShowWindow(eShow_Display, 0);
    KDialogBase* source = dialogs[2];
    ui.ClearEvents();
    ASSERT_EQ(ui.Manager()->Drag(source, -16, -16, 0), 1);
    ui.Cursor(150, 180);
    ui.Manager()->OnMouseMove(KPoint{150, 180}, 0, 0);  // over the target: it docks the image at its centre
    EXPECT_EQ(ui.Manager()->DragWindow()->m_bDocked, 1);
    EXPECT_EQ(ui.Manager()->DragWindow()->m_ptDock.x, 150);
    ui.Manager()->OnLButtonUp(KPoint{150, 180});
    const std::vector<std::string> events = ui.Events();
    const std::vector<std::string> drag = {"Source.AskDragData", "Target.Drop", "Source.Dropped"};
    std::vector<std::string> seen;
    for (const std::string& e : events)
        if (e == drag[0] || e == drag[1] || e == drag[2]) seen.push_back(e);
    EXPECT_EQ(seen, drag);
    EXPECT_EQ(KWindowManager::IsDragging(), 0);
}

TEST_F(DragDropTest, TheCursorOverTheIdleDragWindowIsNoErrorButACaptureWithoutADragIs) {
    // The idle drag window is shown, one pixel at the top left corner.
    KLogCapture log;
    Move(0, 0);
    EXPECT_FALSE(log.Contains(u"m_pDragWnd = NULL"));
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);

    // Holding the capture with nothing dragged is released and reported.
    Manager()->SetCapture(m_pDrag);
    Move(5, 5);
    EXPECT_TRUE(log.Contains(u"KDragDrop::OnMouseMove m_pDragWnd = NULL!"));
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);
}
