// The window base: the child tree, hover and button delivery, alpha,
// placement, show and hide, Tab order, static texts, parameters, drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "WindowTestSupport.h"
#include "input/InputManager.h"
#include "ui/KSpellTileFun.h"

namespace {

using Events = std::vector<std::string>;

// The dialog made in SetUp sits at 100,100 and is 200 by 100, so it covers 100..300 across and
// 100..200 down. Child positions are relative to it, so a child at 30,0 starts at screen 130,100.
// The mouse points in the tests are screen coordinates and depend on these numbers.
class WindowBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui.Layouts({{0, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 200, 100, 2, 0, {0}, "D");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use m_pDialog
        // without checking it again.
        ASSERT_NE(m_pDialog, nullptr);
    }
    KWindowManager* Manager() { return m_ui.Manager(); }
    // Goes through the manager like real mouse input, so the hover flags are set by the engine's
    // own hit testing and not by the test.
    int32_t Move(int32_t x, int32_t y) { return Manager()->OnMouseMove(KPoint{x, y}, 0, 0); }

    WindowTestScope m_ui;
    KTestDialog* m_pDialog = nullptr;
};

// Keeps the order of the calls, so one comparison checks both which texts were drawn and in what
// sequence. Outlined texts are recorded under another name and do not show up here.
std::vector<std::u16string> WindowBaseDrawnTexts(const EngineTestRenderer& renderer) {
    std::vector<std::u16string> texts;
    for (const auto& call : renderer.Calls("DrawText")) texts.push_back(call.text);
    return texts;
}

}  // namespace

TEST_F(WindowBaseTest, OfTwoOverlappingChildrenOnlyTheLastHoversAndTakesThePressWhichMovesItLast) {
    KTestWindow* a = m_pDialog->AddChild("A", 0, 0, 50, 50);   // 100..150
    KTestWindow* b = m_pDialog->AddChild("B", 30, 0, 50, 50);  // 130..180
    ASSERT_TRUE(a && b);

    // 140 lies in A's 100..150 and in B's 130..180. B was added later, so it is on top and takes
    // the hover alone.
    Move(140, 120);  // over both
    EXPECT_EQ(a->m_bHovered, 0);
    EXPECT_EQ(b->m_bHovered, 1);
    // Drops whatever the move recorded, so the comparison below sees nothing but the press.
    m_ui.ClearEvents();
    EXPECT_EQ(Manager()->OnLButtonDown(KPoint{140, 120}), 1);
    EXPECT_EQ(m_ui.Events(), (Events{"B.LDown"}));

    Move(110, 120);  // over A only: B leaves first
    EXPECT_EQ(a->m_bHovered, 1);
    EXPECT_EQ(b->m_bHovered, 0);
    m_ui.ClearEvents();
    EXPECT_EQ(Manager()->OnLButtonDown(KPoint{110, 120}), 1);
    EXPECT_EQ(m_ui.Events(), (Events{"A.LDown"}));
    // The count is asserted first because the next two lines index the list. A started at index 0,
    // and its press moved it behind B without adding a second entry.
    ASSERT_EQ(m_pDialog->m_vecChild.Count(), 2);
    EXPECT_EQ(m_pDialog->m_vecChild[1], a);  // the pressed child is on top now
    EXPECT_EQ(m_pDialog->m_vecChild[0], b);
}

TEST_F(WindowBaseTest, DisabledOrHiddenChildrenGetNoButtonsOrWheel) {
    struct Case {
        const char* name;
        int32_t enabled;
        // Each row switches off one thing: the first child is visible but disabled, the second
        // enabled but hidden. A failure therefore points at one of the two conditions.
        int32_t hidden;
    } const cases[] = {{"disabled", 0, 0}, {"hidden", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KTestWindow* child = m_pDialog->AddChild("C", 0, 0, 200, 100);
        child->m_bEnable = c.enabled;
        child->m_bHidden = c.hidden;
        Move(150, 150);
        // Being disabled does not stop the hover, it only stops buttons and the wheel. Being
        // hidden stops both.
        EXPECT_EQ(child->m_bHovered, c.hidden ? 0 : 1);
        m_ui.ClearEvents();
        EXPECT_EQ(Manager()->OnLButtonDown(KPoint{150, 150}), 0);  // falls through to the world
        EXPECT_EQ(Manager()->OnRButtonDown(KPoint{150, 150}), 0);
        EXPECT_EQ(Manager()->OnMouseWheel(KPoint{150, 150}, 960), 0);
        EXPECT_EQ(m_ui.Events(), Events{});
        // The child covers the whole dialog, so it has to go before the next row adds its own at
        // the same place.
        EXPECT_EQ(m_pDialog->DelClientWindow(child), 1);
    }
}

TEST_F(WindowBaseTest, AlphaMultipliesDownTheTreeAndIsCachedUntilRecalculated) {
    KTestWindow* child = m_pDialog->AddChild("C", 0, 0, 10, 10);
    m_pDialog->m_byAlphaLevel = 128;
    child->m_byAlphaLevel = 128;
    EXPECT_EQ(Manager()->m_byUIAlpha, 255);
    // The levels multiply on a scale of 255: 128 x 128 / 255 is 64.25, cut to 64. The manager's
    // 255 checked above takes nothing off.
    EXPECT_EQ(child->GetAlphaLevel(1), 64);

    m_pDialog->m_byAlphaLevel = 255;
    // The flag is set on the dialog only and does not reach the child's cached value. The child
    // still answers 64 until it is asked with 1, which forces the calculation: 128 x 255 / 255 =
    // 128.
    m_pDialog->m_bNeedCalculateAlpha = 1;
    EXPECT_EQ(child->GetAlphaLevel(0), 64);  // cached: the flag was cleared
    EXPECT_EQ(child->GetAlphaLevel(1), 128);

    child->m_byAlphaMode = 2;  // by self
    EXPECT_EQ(child->GetAlphaLevel(1), 128);
    child->m_byAlphaMode = 1;  // by the UI alpha
    Manager()->m_byUIAlpha = 100;
    // The child's own 128 against the manager's 100: 128 x 100 / 255 is 50.2, cut to 50. The
    // dialog's level plays no part in this mode.
    EXPECT_EQ(child->GetAlphaLevel(1), 50);
    m_pDialog->m_byAlphaLevel = 255;
    m_pDialog->m_byAlphaMode = 0;
    Manager()->m_byUIAlpha = 255;
    // Guards the divisor. Dividing by 256 instead of 255 would give 254 here, and a fully opaque
    // window would lose a little alpha at each level of the tree.
    EXPECT_EQ(m_pDialog->GetAlphaLevel(1), 255);  // 255 x 255 stays 255
}

TEST_F(WindowBaseTest, DialogsClampAtTheScreenEdgeChildrenOnlyWithTheFlag) {
    KTestWindow* child = m_pDialog->AddChild("C", 0, 0, 50, 20);
    struct Case {
        bool dialog;
        int32_t clamp;
        int32_t x, y;
        // For a child the wanted values are still relative to the dialog. With the flag, -200
        // becomes -100, because the dialog stands at 100 and -100 is the screen's left edge.
        int32_t wantX, wantY;
    } const cases[] = {
        {true, 0, 900, 10, 824, 10},    // 1024 - 200
        {true, 0, -5, -7, 0, 0},
        {true, 0, 10, 700, 10, 668},    // 768 - 100
        {false, 0, 1000, -300, 1000, -300},
        {false, 1, 1000, 0, 874, 0},    // 1024 - 50 - the dialog's 100
        {false, 1, -200, -200, -100, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " dialog " << c.dialog << " clamp " << c.clamp);
        if (c.dialog) {
            // The dialog rows all pass 0 as the clamp flag and are held on the screen all the
            // same; the flag makes a difference only for the child.
            m_pDialog->MoveTo(c.x, c.y, c.clamp);
            EXPECT_EQ(m_pDialog->m_nX, c.wantX);
            EXPECT_EQ(m_pDialog->m_nY, c.wantY);
            // The child rows count on the dialog standing at 100,100, so it is put back after each
            // dialog row.
            m_pDialog->MoveTo(100, 100, 0);
        } else {
            child->MoveTo(c.x, c.y, c.clamp);
            EXPECT_EQ(child->m_nX, c.wantX);
            EXPECT_EQ(child->m_nY, c.wantY);
        }
    }
}

TEST_F(WindowBaseTest, MouseCursorInWindowCountsTheRightAndBottomEdgesAndNeverHitsUnderAHiddenRoot) {
    EXPECT_EQ(m_pDialog->MouseCursorInWindow(100, 100), 1);
    // 100 + 200 = 300 still hits and 301 does not: both ends of the range count, so a window 200
    // wide answers for 201 columns.
    EXPECT_EQ(m_pDialog->MouseCursorInWindow(300, 200), 1);
    EXPECT_EQ(m_pDialog->MouseCursorInWindow(301, 200), 0);
    EXPECT_EQ(m_pDialog->MouseCursorInWindow(150, 201), 0);
    KTestWindow* child = m_pDialog->AddChild("C", 10, 10, 20, 20);
    // The child's far corner: 100 for the dialog, 10 for its place and 20 for its size make 130,
    // which is still inside.
    EXPECT_EQ(child->MouseCursorInWindow(130, 130), 1);
    // Only the dialog's flag changes. The child's own stays as it was, so the miss below comes
    // from looking up to the root.
    m_pDialog->m_bHidden = 1;
    EXPECT_EQ(child->MouseCursorInWindow(130, 130), 0);
}

TEST_F(WindowBaseTest, TabWrapsFromTheThirdOfThreeToTheFirst) {
    // The array order is the order of registration, and that is the order Tab follows.
    KTestWindow* w[3] = {m_pDialog->AddChild("A", 0, 0, 5, 5), m_pDialog->AddChild("B", 5, 0, 5, 5),
                         m_pDialog->AddChild("C", 10, 0, 5, 5)};
    for (KTestWindow* each : w) each->RegKeyInput(each);  // passed up to the dialog, which owns the list
    w[0]->RegKeyInput(w[0]);                               // listed once
    ASSERT_EQ(m_pDialog->m_vecKeyInput.Count(), 3);

    w[2]->ObtainFocus();
    // The third is the last in the list, so the step wraps round to index 0.
    w[2]->OnTurnNextKeyInputNotify();
    EXPECT_EQ(KWindowManager::GetFocus(), w[0]);
    w[0]->OnTurnNextKeyInputNotify();
    EXPECT_EQ(KWindowManager::GetFocus(), w[1]);
    Manager()->SetFocus(nullptr);
    // The step starts from the window that has the focus, not from the one that gets the call.
    // With no focus, w[1] does not lead on to w[2].
    w[1]->OnTurnNextKeyInputNotify();
    EXPECT_EQ(KWindowManager::GetFocus(), w[0]);  // none focused: the first

    w[0]->UnregKeyInput(w[0]);
    EXPECT_EQ(m_pDialog->m_vecKeyInput.Count(), 2);
}

TEST_F(WindowBaseTest, HiddenOtherThanOneIgnoresShowAndHideAndIsNotDrawn) {
    EngineTestRenderer renderer;
    KTestWindow* child = m_pDialog->AddChild("C", 0, 0, 50, 20);
    // The child needs a text that would show up as a DrawText call, otherwise the count of zero
    // below would prove nothing.
    child->AddStaticText(KBasicString(u"x"), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    child->m_bHidden = 2;
    child->ShowWindow(eShow_Display, 0);
    EXPECT_EQ(child->m_bHidden, 2);
    child->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(child->m_bHidden, 2);
    m_pDialog->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(renderer.Count("DrawText"), 0u);

    // The counterpart: from 1 the same call does show the window, so it was the value 2 that
    // blocked it above.
    child->m_bHidden = 1;
    child->ShowWindow(eShow_Display, 0);
    EXPECT_EQ(child->m_bHidden, 0);
}

TEST_F(WindowBaseTest, ToggleShowShowsWithFocusAndHides) {
    // Starts from a hidden dialog, so that the first toggle is the one that shows.
    m_pDialog->ShowWindow(eShow_Hide, 0);
    ASSERT_TRUE(m_pDialog->IsHidden());
    m_pDialog->ToggleShow();
    EXPECT_FALSE(m_pDialog->IsHidden());
    EXPECT_EQ(KWindowManager::GetFocus(), m_pDialog);
    m_pDialog->ToggleShow();
    EXPECT_TRUE(m_pDialog->IsHidden());
    EXPECT_EQ(KWindowManager::GetFocus(), nullptr);  // a hidden dialog gives the focus up
}

TEST_F(WindowBaseTest, TheFocusChildIsDrawnLastStaticTextsTakeTheWindowAlphaAndEmptyTextsAreSkipped) {
    EngineTestRenderer renderer;
    const KColor red{255, 255, 0, 0};
    const char16_t* names[] = {u"A", u"B", u"C"};
    KTestWindow* children[3];
    for (int i = 0; i < 3; ++i) {
        children[i] = m_pDialog->AddChild("W", 10 * i, 0, 10, 10);
        children[i]->AddStaticText(KBasicString(names[i]), 1, 2, red, red);
    }
    // If this empty text were drawn, the list compared below would have a fourth entry.
    children[1]->AddStaticText(KBasicString(), 0, 0, red, red);  // never drawn
    m_pDialog->m_byAlphaLevel = 128;
    // The middle child gets the focus, so drawing it last gives A, C, B, which differs from the
    // child order A, B, C.
    children[1]->ObtainFocus();
    m_pDialog->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(WindowBaseDrawnTexts(renderer), (std::vector<std::u16string>{u"A", u"C", u"B"}));
    const auto first = renderer.Calls("DrawText")[0];
    // The place is relative to the dialog, so its own 100,100 is not in it: child x 0 plus text x
    // 1.
    EXPECT_EQ(first.args[0], 0 + 1);  // child + text, into the dialog's cache
    EXPECT_EQ(first.args[1], 2);
    // The 128 is the dialog's level passed down to the child; the red of the text is kept and only
    // its alpha changes.
    EXPECT_EQ(first.args[2], double(KColor{128, 255, 0, 0}.ToARGB()));
    EXPECT_EQ(first.args[5], 14);

    // Drawn into the dialog's cache, the texts are not drawn again.
    renderer.ClearCalls();
    // The 1 forces the cache to be drawn anew, so all three texts appear again. The 0 further down
    // reuses the cache and draws none.
    m_pDialog->RenderWindow(KPoint{0, 0}, 1);
    EXPECT_EQ(renderer.Count("DrawText"), 3u);
    renderer.ClearCalls();
    m_pDialog->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(renderer.Count("DrawText"), 0u);

    renderer.ClearCalls();
    children[0]->m_bCached = 0;
    children[0]->RenderStaticText(KPoint{0, 0}, 0, 1, 0);  // the outline form
    ASSERT_EQ(renderer.Count("DrawTextOutline"), 1u);
    EXPECT_EQ(renderer.Last("DrawTextOutline").args[3], double(KColor{128, 255, 255, 255}.ToARGB()));
}

TEST_F(WindowBaseTest, StaticTextGettersFallBackToTheFirstAndNeverFail) {
    KTestWindow* none = m_pDialog->AddChild("N", 0, 0, 5, 5);
    EXPECT_EQ(none->GetStaticText(3), u"");  // creates an empty one
    EXPECT_EQ(none->GetStaticTextCount(), 1);

    KTestWindow* one = m_pDialog->AddChild("O", 0, 0, 5, 5);
    one->AddStaticText(KBasicString(u"only"), 3, 4, KColor{}, KColor{});
    // An index past the end and a negative one both give the first text, so a caller cannot tell
    // from the result that the index was wrong.
    EXPECT_EQ(one->GetStaticText(5), u"only");
    EXPECT_EQ(one->GetStaticText(-1), u"only");
    // The setter is stricter than the getter: a bad index changes nothing and does not fall back
    // to the first text. Without an index it writes text 0.
    one->SetStaticText(KBasicString(u"new"), 0, 7);  // out of range: ignored
    EXPECT_EQ(one->GetStaticText(0), u"only");
    one->SetStaticText(KBasicString(u"new"), 0);
    EXPECT_EQ(one->GetStaticText(0), u"new");
    EXPECT_EQ(one->AccessStaticTextOriginal(0), u"new");
    EXPECT_EQ(one->GetStaticTextPos(0).x, 3);
    // A position does not fall back to the first text, whose x is 3; out of range it gives 0.
    EXPECT_EQ(one->GetStaticTextPos(9).x, 0);
}

TEST_F(WindowBaseTest, ParametersLiveInAMapOf193BucketsAndStartAtTheNoneValue) {
    float& shine = m_pDialog->AddParamter(KBasicString(u"ICON_SHINE_TIME"));
    EXPECT_EQ(shine, 0.0f);
    // AddParamter returns a reference into the map, so this assignment changes the stored value.
    // Asking again by the same name finds it, neither resetting it nor adding a second entry.
    shine = 0.6f;
    EXPECT_EQ(m_pDialog->AddParamter(KBasicString(u"ICON_SHINE_TIME")), 0.6f);
    ASSERT_NE(m_pDialog->m_pParamMap, nullptr);
    EXPECT_EQ(m_pDialog->m_pParamMap->GetBucketCount(), 193u);
    EXPECT_EQ(m_pDialog->m_pParamMap->Count(), 1u);
}

TEST_F(WindowBaseTest, ARemovedChildLosesItsParentAndADestroyedWindowGivesUpCaptureAndFocus) {
    KTestWindow* child = m_pDialog->AddChild("C", 0, 0, 5, 5);
    // Created without a parent, so the dialog does not have it in its list and must refuse to
    // remove it.
    KTestWindow* stranger = static_cast<KTestWindow*>(KObject::CreateObject(u"KTestWindow"));
    EXPECT_EQ(m_pDialog->DelClientWindow(nullptr), 0);
    EXPECT_EQ(m_pDialog->DelClientWindow(stranger), 0);

    child->ObtainFocus();
    child->ObtainCapture();
    ASSERT_EQ(KWindowManager::GetCapture(), child);
    EXPECT_EQ(m_pDialog->DelClientWindow(child), 1);
    // The child is still read after its removal: it is marked as destroyed and detached, but the
    // object is not yet gone at this point.
    EXPECT_EQ(child->m_pParent, nullptr);
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);
    EXPECT_EQ(KWindowManager::GetFocus(), m_pDialog);  // handed to the shown ancestor that wants it
    EXPECT_EQ(m_pDialog->m_vecChild.Count(), 0);
}

TEST_F(WindowBaseTest, ReleaseCaptureHandsTheCaptureToTheNearestKeepingAncestor) {
    KTestWindow* outer = m_pDialog->AddChild("O", 0, 0, 50, 50);
    // Only the outer child keeps the capture. Releasing from the inner one therefore stops there,
    // and releasing from the outer one finds no further keeper and frees it.
    outer->m_bKeepCapture = 1;
    KTestWindow* inner = static_cast<KTestWindow*>(outer->AddClientWindow(u"KTestWindow", 1, 1, 5, 5, 0, 1));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->ReleaseCapture(), 0);  // not holding it
    inner->ObtainCapture();
    EXPECT_EQ(inner->ReleaseCapture(), 1);
    EXPECT_EQ(KWindowManager::GetCapture(), outer);
    EXPECT_EQ(outer->ReleaseCapture(), 1);
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);
    // The input manager's own capture flag has to go down together with the window's, or the two
    // would disagree about who holds the mouse.
    EXPECT_EQ(CInputManager::Instance()->m_bWin32MouseCapture, 0);
}

TEST_F(WindowBaseTest, ANinePictureStretchesItsEdgesAndCentreOverTheWindow) {
    EngineTestRenderer renderer;
    SCutPicData record;
    record.m_strPicName = u"SYS.010";
    // A 30 by 30 picture with borders of 10 leaves a middle of 10 by 10. On a window of 100 by 50
    // the middle has to fill 80 by 30, hence the scales 8 and 3, while the corners stay at 1.
    record.m_fSrcWidth = 30.0f;
    record.m_fSrcHeight = 30.0f;
    record.m_fBorderX = 10.0f;
    record.m_fBorderY = 10.0f;
    m_pDialog->m_nWidth = 100;
    m_pDialog->m_nHeight = 50;
    KColor color{255, 255, 255, 255};
    m_pDialog->DrawNinePic(record, 0.0f, 0.0f, &color);
    const auto calls = renderer.Calls("DrawTileName");
    ASSERT_EQ(calls.size(), 9u);
    // args: srcX, srcY, dstX, dstY, width, height, scaleX, scaleY
    struct Piece {
        // The pieces are expected row by row from the top left. The last column starts at 100 - 10
        // = 90 and the last row at 50 - 10 = 40.
        double dstX, dstY, scaleX, scaleY;
    } const pieces[9] = {{0, 0, 1, 1},  {10, 0, 8, 1},  {90, 0, 1, 1},  {0, 10, 1, 3}, {10, 10, 8, 3},
                         {90, 10, 1, 3}, {0, 40, 1, 1}, {10, 40, 8, 1}, {90, 40, 1, 1}};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].text, u"SYS.010");
        EXPECT_EQ(calls[i].args[2], pieces[i].dstX);
        EXPECT_EQ(calls[i].args[3], pieces[i].dstY);
        EXPECT_EQ(calls[i].args[6], pieces[i].scaleX);
        EXPECT_EQ(calls[i].args[7], pieces[i].scaleY);
    }
    renderer.ClearCalls();
    m_pDialog->m_byAlphaLevel = 0;  // transparent: nothing
    m_pDialog->DrawNinePic(record, 0.0f, 0.0f, &color);
    EXPECT_EQ(renderer.Count("DrawTileName"), 0u);
}

TEST_F(WindowBaseTest, NotificationsAndCommandsTravelUpToTheParentWithPointerSizedWords) {
    KTestWindow* child = static_cast<KTestWindow*>(KObject::CreateObject(u"KTestWindow"));
    KWindowBase* middle = m_pDialog->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    ASSERT_NE(middle, nullptr);
    middle->AttachClientWindow(child);
    int item = 0;
    // A real address is used as the parameter, so a 64-bit build would show it if the value were
    // cut to 32 bits on the way up.
    const intptr_t pointer = reinterpret_cast<intptr_t>(&item);
    // The middle window is a plain KWindowBase that passes the command on, and the dialog above it
    // records what arrives.
    EXPECT_EQ(middle->OnCommand(6u, pointer), 1);
    EXPECT_EQ(m_pDialog->m_uLastCommand, 6u);
    EXPECT_EQ(m_pDialog->m_nLastParam, pointer);
    EXPECT_EQ(child->GetParentDialog(), m_pDialog);
    EXPECT_EQ(child->GetRootParentDialog(), m_pDialog);
    EXPECT_EQ(m_pDialog->AddClientWindow(u"KNoSuchWidget", 1), nullptr);
    EXPECT_EQ(m_pDialog->AddClientWindow(u"KObject", 1), nullptr);  // not a window
}

TEST_F(WindowBaseTest, HidingTheCaptureWindowLetsTheCaptureGoAndTakesItsHover) {
    KTestWindow* child = m_pDialog->AddChild("C", 0, 0, 50, 20);
    Move(110, 110);
    ASSERT_EQ(child->m_bHovered, 1);
    child->ObtainCapture();
    child->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(child->m_bHovered, 0);
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);

    // Hiding a window that does not hold the capture leaves it where it is.
    KTestWindow* other = m_pDialog->AddChild("O", 60, 0, 20, 20);
    // Here the dialog holds the capture, so hiding a child that is not the holder must not release
    // it.
    m_pDialog->ObtainCapture();
    other->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(KWindowManager::GetCapture(), m_pDialog);
}

TEST_F(WindowBaseTest, AutoMoveCentresOnTheScreenOnlyWhenBothAlignmentsAreCentre) {
    struct Case {
        int32_t hAlign, vAlign;
        int32_t wantX, wantY;
    } const cases[] = {
        {4, 4, 412, 334},  // (1024 - 200) / 2, (768 - 100) / 2
        {4, 6, 100, 100},
        {6, 4, 100, 100},
        {0, 2, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hAlign << "/" << c.vAlign);
        // The first row leaves the dialog at 412,334, so each row starts again from 100,100.
        m_pDialog->MoveTo(100, 100, 0);
        m_pDialog->m_nHAlign = c.hAlign;
        m_pDialog->m_nVAlign = c.vAlign;
        m_pDialog->AutoMoveWindow();
        EXPECT_EQ(m_pDialog->m_nX, c.wantX);
        EXPECT_EQ(m_pDialog->m_nY, c.wantY);
    }
}

// A plain window draws its children and static texts, never a picture of its
// own: its painter's picture is drawn by its owner (through DrawCacheBackPic)
// or by a picture class. The same picture on a KSimplePicture shows.
TEST_F(WindowBaseTest, APlainWindowDrawsNoPictureOfItsOwnAPictureDoes) {
    EngineTestRenderer renderer;
    KWindowBase* frame = m_pDialog->AddClientWindow(u"KWindowBase", 10, 20, 60, 30, 0, 1);
    KWindowBase* picture = m_pDialog->AddClientWindow(u"KSimplePicture", 80, 20, 60, 30, 0, 1);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(picture, nullptr);
    // Both windows get the same picture and size, so the class is the only thing that can decide
    // whether it is drawn.
    for (KWindowBase* w : {frame, picture}) {
        ASSERT_NE(w->m_pSpellTile, nullptr);
        w->m_pSpellTile->CutPicSetName(0, KBasicString(u"SYS.010"));
        w->m_pSpellTile->CutPicWidth(60.0f);
        w->m_pSpellTile->CutPicHeight(30.0f);
    }
    frame->AddStaticText(KBasicString(u"Row"), 2, 3, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    m_pDialog->RenderWindow(KPoint{0, 0}, 0);
    const auto tiles = renderer.Calls("DrawTileName");
    ASSERT_EQ(tiles.size(), 1u);  // the picture's, in the dialog's cache
    // 80,20 is the picture's place in the dialog. The frame's would be at 10,20, so this also
    // tells which of the two was drawn.
    EXPECT_EQ(tiles[0].args[2], 80.0);
    EXPECT_EQ(tiles[0].args[3], 20.0);
    ASSERT_EQ(renderer.Count("DrawText"), 1u);  // the frame's static text
    // The frame's x of 10 plus the text's 2.
    EXPECT_EQ(renderer.Last("DrawText").args[0], 12.0);

    // The owner draws the frame's picture where it stands in the dialog.
    renderer.ClearCalls();
    KColor white{255, 255, 255, 255};
    frame->DrawCacheBackPic(0.0f, 0.0f, 1.0f, 1.0f, 0, &white, 1, -1, 1);
    ASSERT_EQ(renderer.Count("DrawTileName"), 1u);
    EXPECT_EQ(renderer.Last("DrawTileName").args[2], 10.0);
    EXPECT_EQ(renderer.Last("DrawTileName").args[3], 20.0);
}
