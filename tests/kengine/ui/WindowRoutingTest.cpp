// Input routing through the window manager (capture, hover, locks, keys,
// focus) and the layers (locks and their top layer, the dim picture, the
// drawing and hit order, placement, the queue, the background picture).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "MaterialTestSupport.h"
#include "WindowTestSupport.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "resources/CommonResource.h"

namespace {

using Events = std::vector<std::string>;

class WindowRoutingTest : public ::testing::Test {
protected:
    void SetUp() override { m_ui.Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}, {0, 0, 1}}); }
    KWindowManager* Manager() { return m_ui.Manager(); }
    KWindowManager::LayerManager* Layout() { return Manager()->GetCurrentLayout(); }
    int32_t Move(int32_t x, int32_t y) {
        m_ui.Cursor(x, y);
        return Manager()->OnMouseMove(KPoint{x, y}, 0, 0);
    }

    WindowTestScope m_ui;
};

}  // namespace

TEST_F(WindowRoutingTest, TheCaptureWindowGetsEveryEventWhereverTheCursorIsAndTheUITakesIt) {
    KTestDialog* a = m_ui.Dialog(0x0100, 0, 0, 100, 100, 2, 0, {0}, "A");
    KTestWindow* child = a->AddChild("W", 0, 0, 100, 100);
    child->m_nAnswer = 0;
    Move(50, 50);
    child->ObtainCapture();
    EXPECT_EQ(CInputManager::Instance()->m_bWin32MouseCapture, 1);
    m_ui.ClearEvents();
    const KPoint far{900, 700};
    EXPECT_EQ(Manager()->GetTargetWindow(far), child);
    EXPECT_EQ(Manager()->OnLButtonDown(far), 1);
    EXPECT_EQ(Manager()->OnLButtonUp(far), 1);
    EXPECT_EQ(Manager()->OnRButtonDown(far), 1);
    EXPECT_EQ(Manager()->OnLButtonClick(far), 1);
    EXPECT_EQ(Manager()->OnMouseWheel(far, -960), 1);
    EXPECT_EQ(Manager()->OnMouseMove(far, 5, 5), 1);
    // The dialog under the old cursor position is left when the move goes elsewhere.
    EXPECT_EQ(m_ui.Events(), (Events{"W.LDown", "W.LUp", "W.RDown", "W.LClick", "W.Wheel", "A.Leave", "W.Move"}));
    EXPECT_EQ(Manager()->IsBlockMouseMsg(), 1);

    Manager()->SetCapture(nullptr);
    EXPECT_EQ(CInputManager::Instance()->m_bWin32MouseCapture, 0);
    EXPECT_EQ(Manager()->OnLButtonDown(far), 0);  // nothing there: the world gets it
    Manager()->m_bUIEnable = 0;
    EXPECT_EQ(Manager()->OnLButtonDown(KPoint{50, 50}), 0);
    EXPECT_EQ(Manager()->OnMouseMove(KPoint{50, 50}, 0, 0), 0);
    EXPECT_EQ(Manager()->IsBlockMouseMsg(), 0);
}

TEST_F(WindowRoutingTest, ALeavesBeforeBEntersAndTheWorldStaysBlockedForOneMoreMove) {
    m_ui.Dialog(0x0100, 0, 0, 100, 100, 2, 0, {0}, "A");
    m_ui.Dialog(0x0101, 200, 0, 100, 100, 2, 0, {0}, "B");
    EXPECT_EQ(Manager()->IsBlockMouseMsg(), 0);
    Move(50, 50);
    EXPECT_EQ(Manager()->IsBlockMouseMsg(), 1);
    m_ui.ClearEvents();
    Move(250, 50);
    EXPECT_EQ(m_ui.Events(), (Events{"A.Leave", "B.Into"}));
    EXPECT_EQ(Move(500, 500), 0);
    EXPECT_EQ(Manager()->IsBlockMouseMsg(), 1);  // the move before was over B
    Move(510, 500);
    EXPECT_EQ(Manager()->IsBlockMouseMsg(), 0);
}

TEST_F(WindowRoutingTest, APressOnAFreeSpotMovesAMovableDialogUntilTheEdgeAndFallsThroughOtherwise) {
    KTestDialog* fixed = m_ui.Dialog(0x0100, 0, 0, 100, 100, 2, 0, {0}, "F");
    KTestDialog* movable = m_ui.Dialog(0x0101, 500, 300, 200, 100, 2, 0, {0}, "M");
    movable->m_bCanMove = 1;
    Move(50, 50);
    EXPECT_EQ(Manager()->OnLButtonDown(KPoint{50, 50}), 0);
    EXPECT_EQ(fixed->m_bMoving, 0);

    Move(550, 350);
    EXPECT_EQ(Manager()->OnLButtonDown(KPoint{550, 350}), 1);
    EXPECT_EQ(movable->m_bMoving, 1);
    EXPECT_EQ(KWindowManager::GetCapture(), movable);
    Manager()->OnMouseMove(KPoint{650, 360}, 100, 10);
    EXPECT_EQ(movable->m_nX, 600);
    EXPECT_EQ(movable->m_nY, 310);
    Manager()->OnMouseMove(KPoint{1000, 360}, 400, 0);
    EXPECT_EQ(movable->m_nX, 824);  // stops at the right edge
    EXPECT_EQ(Manager()->OnLButtonUp(KPoint{1000, 360}), 1);
    EXPECT_EQ(movable->m_bMoving, 0);
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);

    // A press on a child does not start a move.
    KTestWindow* button = movable->AddChild("Btn", 0, 0, 20, 20);
    Move(830, 315);
    EXPECT_EQ(Manager()->OnLButtonDown(KPoint{830, 315}), 1);
    EXPECT_EQ(movable->m_bMoving, 0);
    EXPECT_EQ(button->m_bHovered, 1);
}

// Hiding a dialog in the middle of a move ends the move: shown again, it
// stays put under the next mouse moves instead of following them.
TEST_F(WindowRoutingTest, HidingADialogStopsItsMove) {
    KTestDialog* movable = m_ui.Dialog(0x0101, 500, 300, 200, 100, 2, 0, {0}, "M");
    movable->m_bCanMove = 1;
    Move(550, 350);
    ASSERT_EQ(Manager()->OnLButtonDown(KPoint{550, 350}), 1);
    ASSERT_EQ(movable->m_bMoving, 1);
    movable->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(movable->m_bMoving, 0);
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);
    movable->ShowWindow(eShow_Show, 0);
    Manager()->OnMouseMove(KPoint{560, 355}, 10, 5);
    EXPECT_EQ(movable->m_nX, 500);
    EXPECT_EQ(movable->m_nY, 300);
}

// A dialog shown under the cursor counts as hovered at once: the world
// ignores the mouse before the next move reaches the dialog. One shown
// elsewhere leaves the count alone.
TEST_F(WindowRoutingTest, ADialogShownUnderTheCursorBlocksTheWorldAtOnce) {
    KTestDialog* under = m_ui.Dialog(0x0100, 0, 0, 100, 100, 2, 1, {0}, "U");
    KTestDialog* away = m_ui.Dialog(0x0101, 300, 300, 100, 100, 2, 1, {0}, "A");
    Move(500, 500);
    Move(510, 500);  // nothing under the cursor for two moves
    m_ui.Cursor(50, 50);
    ASSERT_EQ(Manager()->IsBlockMouseMsg(), 0);
    away->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(Manager()->m_nHoverCount, 0);
    EXPECT_EQ(Manager()->IsBlockMouseMsg(), 0);
    under->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(Manager()->m_nHoverCount, 1);
    EXPECT_EQ(Manager()->IsBlockMouseMsg(), 1);
}

TEST_F(WindowRoutingTest, MoveToTopMakesAPressedDialogTheLastOfItsLayerDrawnLastAndHitFirst) {
    EngineTestRenderer renderer;
    KTestDialog* d[3];
    const char16_t* names[] = {u"1", u"2", u"3"};
    for (int i = 0; i < 3; ++i) {
        d[i] = m_ui.Dialog(uint16_t(0x0100 + i), 10 * i, 0, 100, 100, 2);
        d[i]->AddStaticText(KBasicString(names[i]), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    }
    EXPECT_EQ(Layout()->TestHitWindow(KPoint{50, 50}), 0x0102);
    Move(5, 5);
    Manager()->OnLButtonDown(KPoint{5, 5});  // only the first is under (5, 5)
    EXPECT_EQ(Layout()->m_aLayer[2].m_vecKinds[2], 0x0100);
    EXPECT_EQ(Layout()->TestHitWindow(KPoint{50, 50}), 0x0100);
    Manager()->RenderAllDialog(&m_ui.Viewport());
    std::vector<std::u16string> order;
    for (const auto& call : renderer.Calls("DrawText")) order.push_back(call.text);
    EXPECT_EQ(order, (std::vector<std::u16string>{u"2", u"3", u"1"}));
    // A hidden dialog is never hit, inside its rectangle or not.
    Manager()->ShowDialog(eShow_Hide, 0x0100, 0);
    Manager()->MoveToTop(d[0]);
    EXPECT_EQ(Layout()->TestHitWindow(KPoint{5, 5}), KWindowManager::kNoKind);
}

TEST_F(WindowRoutingTest, LocksStackLayersUpwardsUnlocksLetThemFallAndASharedLockJoinsTheTop) {
    m_ui.Dialog(0x0100, 0, 0, 10, 10, 2, 1);
    m_ui.Dialog(0x0101, 0, 0, 10, 10, 2, 1);
    m_ui.Dialog(0x0102, 0, 0, 10, 10, 3, 1);
    EXPECT_EQ(KWindowManager::IsLockActive(0), 0);
    Manager()->LockDialog(0x0100, 0, 1, 0);
    EXPECT_EQ(Layout()->m_byTopLayer, 4);
    EXPECT_EQ(KWindowManager::IsLockActive(0), 1);
    Manager()->LockDialog(0x0101, 0, 1, 0);
    EXPECT_EQ(Layout()->m_byTopLayer, 5);
    EXPECT_EQ(Manager()->IsLockedDialog(0x0101), 1);
    EXPECT_EQ(Manager()->IsLockedDialog(0x0100), 0);  // only the top lock layer counts
    Manager()->ShowDialog(eShow_Unlock, 0x0101, 0);
    EXPECT_EQ(Layout()->m_byTopLayer, 4);
    EXPECT_TRUE(Manager()->GetDialog(0x0101)->IsHidden());
    Manager()->ShowDialog(eShow_Unlock, 0x0100, 0);
    EXPECT_EQ(Layout()->m_byTopLayer, 3);
    EXPECT_EQ(KWindowManager::IsLockActive(0), 0);

    Manager()->LockDialog(0x0100, 0, 1, 0);
    Manager()->LockDialog(0x0101, 1, 1, 0);  // shared
    EXPECT_EQ(Layout()->m_byTopLayer, 4);
    EXPECT_EQ(Layout()->m_aLayer[4].Count(), 2);
    EXPECT_EQ(Manager()->LockDialog(0x0101, 0, 1, 0)->m_byCurrentLayer, 4);  // already locked: refused
    Manager()->HideAllLockedDialog();
    EXPECT_EQ(Layout()->m_byTopLayer, 3);
    EXPECT_EQ(Layout()->m_aLayer[0].FindWindow(0x0100), 1);

    // The modal flag refuses further locks.
    Manager()->m_bModal = 1;
    Manager()->LockDialog(0x0102, 0, 1, 0);
    EXPECT_EQ(Layout()->m_byTopLayer, 3);
    EXPECT_EQ(Manager()->GetDialog(0x0102)->m_byCurrentLayer, 3);
}

// The top layer counts the lock layers only: a dialog moved into the message
// layer (15) does not raise it, so the next lock still opens layer 4; a move
// down lets the empty lock layers fall; an unchanged layer and a kind missing
// from the layer its dialog names change nothing.
TEST_F(WindowRoutingTest, MovesBetweenLayersRaiseTheTopLayerOnlyForLockLayers) {
    KTestDialog* a = m_ui.Dialog(0x0100, 0, 0, 10, 10, 2);
    KTestDialog* b = m_ui.Dialog(0x0101, 0, 0, 10, 10, 2);
    KTestDialog* c = m_ui.Dialog(0x0102, 0, 0, 10, 10, 3);
    ASSERT_TRUE(a && b && c);
    KWindowManager::LayerManager* layout = Layout();
    ASSERT_EQ(layout->m_byTopLayer, 3);
    struct Step {
        const char* what;
        KTestDialog* dialog;
        int to;  // -1: a lock without sharing
        uint8_t layer, top;
    } const steps[] = {
        {"the same layer", a, 2, 2, 3},
        {"up into the message layer", a, 15, 15, 3},
        {"a lock after it opens layer 4", b, -1, 4, 4},
        {"down from the message layer beside a lock", a, 2, 2, 4},
        {"a second lock opens layer 5", c, -1, 5, 5},
        {"the top lock's dialog hidden: layer 5 falls", c, 0, 0, 4},
        {"the first lock's dialog back home: layer 4 falls", b, 2, 2, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.to < 0)
            EXPECT_EQ(layout->LockDialog(s.dialog, 0), 1);
        else
            layout->MoveWindow(s.dialog, uint8_t(s.to));
        EXPECT_EQ(s.dialog->m_byCurrentLayer, s.layer);
        EXPECT_EQ(layout->m_aLayer[s.layer].FindWindow(s.dialog->GetDialogKind()), 1);
        EXPECT_EQ(layout->m_byTopLayer, s.top);
    }
    EXPECT_EQ(layout->m_aLayer[15].FindWindow(0x0100), 0);

    // A dialog that names a layer without its kind stays where it says.
    c->m_byCurrentLayer = 1;
    layout->MoveWindow(c, 2);
    EXPECT_EQ(c->m_byCurrentLayer, 1);
    EXPECT_EQ(layout->m_aLayer[2].FindWindow(0x0102), 0);
    EXPECT_EQ(layout->m_aLayer[0].FindWindow(0x0102), 1);
    c->m_byCurrentLayer = 0;
}

TEST_F(WindowRoutingTest, LocksBeyondLayerFourteenShareIt) {
    for (int i = 0; i < 13; ++i) m_ui.Dialog(uint16_t(0x0100 + i), 0, 0, 10, 10, 2, 1);
    for (int i = 0; i < 13; ++i) Manager()->LockDialog(uint16_t(0x0100 + i), 0, 0, 0);
    EXPECT_EQ(Layout()->m_byTopLayer, 14);
    EXPECT_EQ(Layout()->m_aLayer[14].Count(), 3);
}

TEST_F(WindowRoutingTest, ALockSwallowsOutsideClicksAndKeysAndLetsTheMessageLayerBeHit) {
    KTestDialog* below = m_ui.Dialog(0x0100, 0, 0, 300, 300, 3, 0, {0}, "Below");
    KTestDialog* lock = m_ui.Dialog(0x0101, 400, 0, 100, 100, 2, 1, {0}, "Lock");
    m_ui.Dialog(0x0000, 900, 700, 50, 50, 15, 0, {0}, "Tip");
    KTestWindow* edit = lock->AddChild("Edit", 0, 0, 50, 20);
    KTestWindow* outsideEdit = below->AddChild("Out", 100, 100, 50, 20);
    ASSERT_EQ(Manager()->LockDialog(0x0101, 0, 1, 0), lock);
    EXPECT_EQ(Layout()->GetLockDialog(), lock);
    EXPECT_EQ(Layout()->TestHitWindow(KPoint{200, 200}), KWindowManager::kNoKind);  // layer 3 is shut out
    EXPECT_EQ(Layout()->TestHitWindow(KPoint{910, 710}), 0x0000);                  // layer 15 is not

    m_ui.ClearEvents();
    EXPECT_EQ(Manager()->OnLButtonDown(KPoint{200, 200}), 1);
    EXPECT_EQ(Manager()->OnMouseWheel(KPoint{200, 200}, 960), 1);
    EXPECT_EQ(Manager()->OnMouseMove(KPoint{200, 200}, 0, 0), 1);
    EXPECT_EQ(m_ui.Events(), Events{});

    outsideEdit->ObtainFocus();
    m_ui.ClearEvents();
    EXPECT_EQ(Manager()->OnKeyDown(30), 1);
    EXPECT_EQ(Manager()->OnChar(u"a"), 1);
    EXPECT_EQ(m_ui.Events(), Events{});
    edit->ObtainFocus();
    m_ui.ClearEvents();
    EXPECT_EQ(Manager()->OnKeyDown(30), 1);
    EXPECT_EQ(Manager()->OnChar(u"a"), 1);
    EXPECT_EQ(m_ui.Events(), (Events{"Edit.Key", "Edit.Char"}));
    EXPECT_EQ(Manager()->IsBlockMouseMsg(), 1);

    Manager()->ShowDialog(eShow_Unlock, 0x0101, 0);
    edit = nullptr;
    outsideEdit->ObtainFocus();
    outsideEdit->m_nAnswer = 0;
    EXPECT_EQ(Manager()->OnKeyDown(30), 0);  // no lock: the focus window's answer
    outsideEdit->m_bEnable = 0;
    m_ui.ClearEvents();
    EXPECT_EQ(Manager()->OnKeyDown(30), 0);
    EXPECT_EQ(m_ui.Events(), Events{});
}

TEST_F(WindowRoutingTest, EscapeCancelsAFocusedDialogAndSetFocusRepeatsItsNotices) {
    KTestDialog* a = m_ui.Dialog(0x0100, 0, 0, 10, 10, 2, 0, {0}, "A");
    a->ObtainFocus();
    m_ui.ClearEvents();
    EXPECT_EQ(Manager()->OnKeyDown(1), 1);
    EXPECT_EQ(Manager()->OnKeyDown(2), 0);
    EXPECT_EQ(m_ui.Events(), (Events{"A.Key", "A.Cancel", "A.Key"}));
    m_ui.ClearEvents();
    Manager()->SetFocus(a);
    EXPECT_EQ(m_ui.Events(), (Events{"A.LostFocus", "A.GotFocus"}));
}

TEST_F(WindowRoutingTest, GivingUpTheFocusFindsTheTopShownDialogThatWantsIt) {
    KTestDialog* back = m_ui.Dialog(0x0100, 0, 0, 10, 10, 1, 0, {0}, "Back");
    KTestDialog* front = m_ui.Dialog(0x0101, 0, 0, 10, 10, 3, 0, {0}, "Front");
    KTestDialog* other = m_ui.Dialog(0x0200, 0, 0, 10, 10, 2, 0, {1}, "Other");
    ASSERT_TRUE(back && front && other);
    EXPECT_EQ(Manager()->GetNextNeedFocusDialog(nullptr, 0), front);
    EXPECT_EQ(Manager()->GetNextNeedFocusDialog(front, 0), back);
    front->ObtainFocus();
    front->ShowWindow(eShow_Hide, 0);  // hiding gives the focus away
    EXPECT_EQ(KWindowManager::GetFocus(), back);
    back->m_bNeedKeyFocus = 0;
    EXPECT_EQ(Manager()->GetNextNeedFocusDialog(nullptr, 0), other);  // other layouts after the current one
    Manager()->m_bUIEnable = 0;
    EXPECT_EQ(Manager()->GetNextNeedFocusDialog(nullptr, 0), nullptr);
}

TEST_F(WindowRoutingTest, ALockDialogDimsTheScreenUnderItWithItsDimAlpha) {
    EngineTestRenderer renderer;
    m_ui.Dialog(0x0100, 0, 0, 10, 10, 2, 0, {0}, "Under");
    m_ui.Dialog(0x0101, 0, 0, 10, 10, 2, 1, {0}, "Lock");
    Manager()->LockDialog(0x0101, 0, 1, 100);
    EXPECT_EQ(Layout()->m_aLayer[4].m_byDim, 100);
    Manager()->RenderAllDialog(&m_ui.Viewport());
    ASSERT_EQ(renderer.Count("DrawTileName"), 1u);
    const auto dim = renderer.Last("DrawTileName");
    EXPECT_EQ(dim.text, u"SYS.007");
    // srcX, srcY, dstX, dstY, width, height, scaleX, scaleY, rotation, colour, alpha write, ref, blend
    EXPECT_EQ(dim.args, (std::vector<double>{0, 0, 0, 0, 64, 64, 16, 12, 0, double(KColor{100, 255, 255, 255}.ToARGB()),
                                             1, 0, 1}));
}

TEST_F(WindowRoutingTest, RefreshMouseOverDoesNotRunAgainWhileItRuns) {
    KTestDialog* a = m_ui.Dialog(0x0100, 0, 0, 100, 100, 2, 0, {0}, "A");
    m_ui.Cursor(50, 50);
    KWindowManager::s_bRefreshingMouseOver = 1;
    Manager()->RefreshMouseOver();
    EXPECT_EQ(a->m_bHovered, 0);
    KWindowManager::s_bRefreshingMouseOver = 0;
    Manager()->RefreshMouseOver();
    EXPECT_EQ(a->m_bHovered, 1);
    // A dialog moved away from under the cursor leaves at once.
    a->MoveTo(500, 500, 0);
    EXPECT_EQ(a->m_bHovered, 0);
    EXPECT_EQ(KWindowManager::s_bRefreshingMouseOver, 0);
}

TEST_F(WindowRoutingTest, QueuedDialogsLineUpFromTheLeftAndTheOldestGivesWayWhenFull) {
    KTestDialog* a = m_ui.Dialog(0x0100, 0, 0, 300, 100, 2, 1, {0}, "A");
    KTestDialog* b = m_ui.Dialog(0x0101, 0, 0, 200, 80, 2, 1, {0}, "B");
    KTestDialog* c = m_ui.Dialog(0x0102, 0, 0, 600, 80, 2, 1, {0}, "C");
    for (KTestDialog* d : {a, b, c}) d->m_nHAlign = 5;
    b->m_nVAlign = 4;
    Manager()->ShowDialog(eShow_Display, 0x0100, 0);
    Manager()->ShowDialog(eShow_Display, 0x0101, 0);
    EXPECT_EQ(a->m_nX, 30);
    EXPECT_EQ(a->m_nY, 150);
    EXPECT_EQ(b->m_nX, 350);
    EXPECT_EQ(b->m_nY, (768 - 80) / 2);
    Manager()->ShowDialog(eShow_Display, 0x0102, 0);
    EXPECT_TRUE(a->IsHidden());
    ASSERT_EQ(Manager()->m_vecLayoutQueue.Count(), 2);
    EXPECT_EQ(b->m_nX, 30);
    EXPECT_EQ(c->m_nX, 250);
    Manager()->ShowDialog(eShow_Hide, 0x0101, 0);
    EXPECT_EQ(Manager()->m_vecLayoutQueue.Count(), 1);
    EXPECT_EQ(c->m_nX, 30);
}

TEST_F(WindowRoutingTest, AlignmentsPlaceDialogsByTheirBorders) {
    KTestDialog* d = m_ui.Dialog(0x0100, 0, 0, 100, 50, 2);
    d->m_wBorderLeft = 5;
    d->m_wBorderRight = 7;
    d->m_wBorderTop = 3;
    d->m_wBorderBottom = 9;
    struct Case {
        int32_t h, v;
        int32_t x, y;
    } const cases[] = {
        {0, 2, 5, 3},
        {1, 3, 1024 - 7 - 100, 768 - 9 - 50},
        {4, 4, (1024 - 100) / 2 - 7 + 5, (768 - 50) / 2 - 9 + 3},
        {6, 6, 11, 12},  // unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        d->MoveTo(11, 12, 0);
        d->m_nHAlign = c.h;
        d->m_nVAlign = c.v;
        Manager()->AdjustLayout(d);
        EXPECT_EQ(d->m_nX, c.x);
        EXPECT_EQ(d->m_nY, c.y);
    }
}

TEST_F(WindowRoutingTest, TheBackgroundPictureFollowsTheScreenShapeAndRegion) {
    struct Case {
        int32_t w, h, region;
        const char16_t* name;
    } const cases[] = {
        {1024, 768, 3, u"BGR03.R54"},    {1280, 800, 3, u"BGR03.R1610"}, {1920, 1080, 7, u"BGR07.R1610"},
        {1280, 1024, 3, u"BGR03.R54"},   {1680, 1050, 3, u"BGR03.R1610"}, {800, 600, -1, u"BGR00.R54"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        EXPECT_EQ(KWindowManager::GetBackgroundPictureName(c.w, c.h, c.region), c.name);
    }
    KSystemConfig::Instance()->m_nRegionNo = 3;
    KWindowRecord record;
    record.nWidth = 1280;
    record.nHeight = 800;
    KViewport viewport;
    viewport.SetWindowRecord(record);
    Manager()->AdjustAllLayout(&viewport);
    EXPECT_EQ(Manager()->m_nScreenWidth, 1280);
    ASSERT_NE(CCommonResource::s_pLoadingBackgroundMaterial, nullptr);
    EXPECT_EQ(CCommonResource::s_pLoadingBackgroundMaterial->m_strResourceProp, u"BGR03.R1610");
    CCommonResource::s_pLoadingBackgroundMaterial = nullptr;
    KSystemConfig::Destroy();
}

TEST(WindowLayoutWords, LayerAlignAndActWordsAreExactAndCaseSensitive) {
    struct Case {
        const char16_t* word;
        int layer, align, act;
    } const cases[] = {
        {u"Normal", 2, 6, 2},  {u"normal", 0, 6, 2},     {u"Foreground", 3, 6, 2}, {u"Message", 15, 6, 2},
        {u"Background", 1, 6, 2}, {u"left", 0, 0, 2},    {u"right", 0, 1, 2},     {u"top", 0, 2, 1},
        {u"bottom", 0, 3, 2},  {u"center", 0, 4, 2},     {u"queue", 0, 5, 2},     {u"exclusive", 0, 6, 0},
        {u"Center", 0, 6, 2},  {u"", 0, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word, c.word + std::char_traits<char16_t>::length(c.word)));
        EXPECT_EQ(KWindowManager::GetLayerID(KBasicString(c.word)), c.layer);
        EXPECT_EQ(KWindowManager::GetAlignEnum(KBasicString(c.word)), c.align);
        EXPECT_EQ(KWindowManager::GetShowActEnum(KBasicString(c.word)), c.act);
    }
}

TEST(WindowBackground, TheSampleTreeHoldsTheBackgroundOfEachShapeAndTheManagerLoadsIt) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    WindowTestScope ui(1024, 768, false);
    ui.Layouts({{1}});
    KSystemConfig::Instance()->m_nRegionNo = 3;
    struct Case {
        int32_t w, h;
        const char16_t* object;
    } const cases[] = {{1024, 768, u"R54"}, {1280, 800, u"R1610"}};
    for (const Case& c : cases) {
        KWindowRecord record;
        record.nWidth = c.w;
        record.nHeight = c.h;
        KViewport viewport;
        viewport.SetWindowRecord(record);
        ui.Manager()->AdjustAllLayout(&viewport);
        KMaterialProperity* background = CCommonResource::s_pLoadingBackgroundMaterial;
        ASSERT_NE(background, nullptr);
        KMaterial* picture = background->DirectGetResource();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetClassKind(), eClassKind_Texture);
        EXPECT_EQ(background->GetObjName(), c.object);
        EXPECT_EQ(background->GetPkgName(), u"BGR03");
    }
    CCommonResource::s_pLoadingBackgroundMaterial = nullptr;
    KSystemConfig::Destroy();
}
