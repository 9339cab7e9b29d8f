// Tips: the content viewer's layout, the tip's placement by start mode,
// direction and screen edge, the tip manager's owner rules and the second
// tip, the trigger-tip window; and the time bar. Text is measured with a
// fixed advance of 10 pixels a character.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "WindowTestSupport.h"
#include "core/ManagerManagerer.h"
#include "input/InputManager.h"
#include "ui/KFormattedTextData.h"
#include "ui/KLayoutReader.h"
#include "ui/KPictureBase.h"
#include "ui/KPopupMenu.h"
#include "ui/KScrollBar.h"
#include "ui/KTimeBar.h"
#include "ui/KTip.h"
#include "ui/KTipContentViewer.h"

namespace {

const KColor kTipWhite{255, 255, 255, 255};

class TipTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Renderer.m_fCharWidth = 10.0f;
        m_ui.Layouts({{2, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 200, 100, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
    }
    KTipContentViewer* Viewer(int32_t width = 0) {
        return static_cast<KTipContentViewer*>(
            m_pDialog->AddClientWindow(u"KTipContentViewer", 5, 5, width, 0, 0, 1));
    }
    KTip* InitTips() {
        m_ui.Manager()->InitTip(WindowTestLayouts());
        CTipManager::Instance()->InitTip2(WindowTestLayouts());
        return m_ui.Manager()->GetTip();
    }
    static KFormattedTextData Text(const char16_t* text, int32_t align = 0) {
        KFormattedTextData data;
        data.AddString(KBasicString(text), 0, 0, kTipWhite, 0, align);
        return data;
    }

    EngineTestRenderer m_Renderer;
    WindowTestScope m_ui{1024, 768};
    KTestDialog* m_pDialog = nullptr;
};

// --- the content viewer ------------------------------------------------------------

TEST_F(TipTest, ViewerSizesItselfToTheWidestLineAndStacksLines) {
    KTipContentViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    KFormattedTextData data = Text(u"a");
    data.AddNewLineString(KBasicString(u"bb"), kTipWhite, 0, 0);
    ASSERT_EQ(viewer->UpdateViewerData(&data), 0);
    EXPECT_EQ(viewer->GetViewerWidth(), 21);
    ASSERT_EQ(viewer->m_vecLines.Count(), 2);
    EXPECT_EQ(viewer->m_nHeight, 30);  // two lines of 15

    // A right-aligned run in a 101-wide viewer gets a 70 x 1 spacer.
    KFormattedTextData right = Text(u"0123456789");
    right.AddNewLineString(KBasicString(u"abc"), kTipWhite, 0, 1);
    ASSERT_EQ(viewer->UpdateViewerData(&right), 0);
    EXPECT_EQ(viewer->GetViewerWidth(), 101);
    ASSERT_EQ(viewer->m_vecLines.Count(), 2);
    KViewerLine* second = viewer->m_vecLines[1];
    ASSERT_EQ(second->m_vecSubWindows.Count(), 2);
    EXPECT_EQ(second->m_vecSubWindows[0]->m_nWidth, 70);
    EXPECT_EQ(second->m_vecSubWindows[0]->m_nHeight, 1);
    EXPECT_EQ(second->m_vecSubWindows[1]->m_nWidth, 30);

    // A 32 x 32 picture shown at 16 x 16.
    KFormattedTextData picture;
    picture.AddImage(KBasicString(u"P.A"), 32, 32, 0, 16, 16);
    ASSERT_EQ(viewer->UpdateViewerData(&picture), 0);
    EXPECT_EQ(viewer->GetViewerWidth(), 17);
    ASSERT_EQ(viewer->m_vecLines.Count(), 1);
    KWindowBase* shown = viewer->m_vecLines[0]->m_vecSubWindows[0];
    EXPECT_EQ(shown->m_nWidth, 16);
    EXPECT_EQ(shown->m_nHeight, 16);
    EXPECT_EQ(viewer->m_nHeight, 16);

    // Empty: height 0, width as it was.
    KFormattedTextData empty;
    ASSERT_EQ(viewer->UpdateViewerData(&empty), 0);
    EXPECT_EQ(viewer->m_nHeight, 0);
    EXPECT_EQ(viewer->GetViewerWidth(), 17);
    EXPECT_EQ(viewer->UpdateViewerData(nullptr), -1);
}

TEST_F(TipTest, ViewerRefusesBadItemsKeepingWhatItBuiltAndEndsWhenNarrowerThanACharacter) {
    KTipContentViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    for (int32_t bad : {3, -1, 7}) {
        KFormattedTextData data = Text(u"ok");
        data.AddNewLineString(KBasicString(u"x"), kTipWhite, 0, 0);
        data.m_vecItems[2]->m_nAlign = bad;  // alignment outside 0-2
        EXPECT_EQ(viewer->UpdateViewerData(&data), -1);
        EXPECT_EQ(viewer->m_vecLines.Count(), 2);  // the first run and the new line stay
        data.m_vecItems[2]->m_nAlign = 0;
        data.m_vecItems[2]->m_nType = bad;  // type outside 0-2
        EXPECT_EQ(viewer->UpdateViewerData(&data), -1);
    }
    KFormattedTextData narrow;
    narrow.AddString(KBasicString(u"abc"), 5, 0, kTipWhite, 1, 0);  // cut at 5: narrower than "a"
    ASSERT_EQ(viewer->UpdateViewerData(&narrow), 0);
    EXPECT_EQ(viewer->GetViewerWidth(), 6);
    std::u16string shown;
    for (KViewerLine* line : viewer->m_vecLines) shown += line->GetString().View();
    EXPECT_EQ(shown, u"abc");
}

// A run with the cut flag counts its cut width in the width pass and is
// broken over as many lines as the viewer's room needs; a new line that
// nothing fills keeps its own height.
TEST_F(TipTest, ViewerBreaksACutRunOverLinesAndKeepsEmptyLines) {
    KTipContentViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    auto lines = [&] {
        std::vector<std::pair<std::u16string, int32_t>> out;  // text and height of each line
        for (KViewerLine* line : viewer->m_vecLines) out.emplace_back(line->GetString().View(), line->m_nHeight);
        return out;
    };
    using Lines = std::vector<std::pair<std::u16string, int32_t>>;

    // 120 pixels cut at 50: the viewer is 51 wide, five characters a line.
    KFormattedTextData cut;
    cut.AddString(KBasicString(u"abcdefghijkl"), 50, 0, kTipWhite, 1, 0);
    ASSERT_EQ(viewer->UpdateViewerData(&cut), 0);
    EXPECT_EQ(viewer->GetViewerWidth(), 51);
    EXPECT_EQ(lines(), (Lines{{u"abcde", 15}, {u"fghij", 15}, {u"kl", 15}}));
    EXPECT_EQ(viewer->m_nHeight, 45);

    // A cut run that fits its cut width is not broken, and counts its own width.
    KFormattedTextData fits;
    fits.AddString(KBasicString(u"abc"), 50, 0, kTipWhite, 1, 0);
    ASSERT_EQ(viewer->UpdateViewerData(&fits), 0);
    EXPECT_EQ(viewer->GetViewerWidth(), 31);
    EXPECT_EQ(lines(), (Lines{{u"abc", 15}}));

    // Two new lines in a row leave an empty line of 18.
    KFormattedTextData gap = Text(u"a");
    gap.AddNewLine();
    gap.AddNewLineString(KBasicString(u"bb"), kTipWhite, 0, 0);
    ASSERT_EQ(viewer->UpdateViewerData(&gap), 0);
    EXPECT_EQ(viewer->GetViewerWidth(), 21);
    EXPECT_EQ(lines(), (Lines{{u"a", 15}, {u"", 18}, {u"bb", 15}}));
    EXPECT_EQ(viewer->m_nHeight, 48);
}

TEST_F(TipTest, ViewerAddsNothingForATemplateWithoutTextOrPicture) {
    KTipContentViewer* viewer = Viewer(100);
    ASSERT_NE(viewer, nullptr);
    STipLabelTemplate label;
    EXPECT_EQ(viewer->AddLabel(nullptr), -1);
    EXPECT_EQ(viewer->AddLabel(&label), -1);  // no text given
    label.m_bText = 1;
    EXPECT_EQ(viewer->AddLabel(&label), -1);  // an empty text
    label.m_Text.m_strText = u"ab";
    label.m_bText = 0;
    EXPECT_EQ(viewer->AddLabel(&label), -1);  // a text that is not marked given
    EXPECT_EQ(viewer->m_vecLines.Count(), 0);

    struct Case {
        const char16_t* name;
        int32_t picture, size;
    } const refused[] = {{u"P.A", 0, 1}, {u"", 1, 1}, {u"P.A", 1, 0}};
    for (const Case& c : refused) {
        STipImageTemplate image;
        image.m_strName = c.name;
        image.m_nWidth = image.m_nHeight = 32;
        image.m_bPicture = c.picture;
        image.m_bSize = c.size;
        viewer->AddImage(&image);
        EXPECT_EQ(viewer->m_vecLines.Count(), 0) << c.picture << c.size;
    }
    viewer->AddImage(nullptr);
    EXPECT_EQ(viewer->m_vecLines.Count(), 0);

    // Given text: a label of the measured width, white and style 0 unless given.
    label.m_bText = 1;
    ASSERT_EQ(viewer->AddLabel(&label), 0);
    ASSERT_EQ(viewer->m_vecLines.Count(), 1);
    ASSERT_EQ(viewer->m_vecLines[0]->m_vecSubWindows.Count(), 1);
    EXPECT_EQ(viewer->m_vecLines[0]->m_vecSubWindows[0]->m_nWidth, 20);
    // A picture without a shown size keeps its own.
    STipImageTemplate image;
    image.m_strName = u"P.A";
    image.m_nWidth = 32;
    image.m_nHeight = 24;
    image.m_bPicture = image.m_bSize = 1;
    viewer->AddImage(&image);
    ASSERT_EQ(viewer->m_vecLines[0]->m_vecSubWindows.Count(), 2);
    EXPECT_EQ(viewer->m_vecLines[0]->m_vecSubWindows[1]->m_nWidth, 32);
    EXPECT_EQ(viewer->m_vecLines[0]->m_vecSubWindows[1]->m_nHeight, 24);
}

TEST_F(TipTest, ScrollingMovesTheContentUpFourteenPixelsAStepAndHidesLinesOutside) {
    KTipContentViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    KFormattedTextData data = Text(u"l0");
    for (const char16_t* line : {u"l1", u"l2", u"l3", u"l4"}) data.AddNewLineString(KBasicString(line), kTipWhite, 0, 0);
    ASSERT_EQ(viewer->UpdateViewerData(&data), 0);
    ASSERT_EQ(viewer->m_vecLines.Count(), 5);
    viewer->OnScrollBarNotify(3);
    EXPECT_EQ(viewer->m_nScrollOffset, 42);
    m_Renderer.ClearCalls();
    viewer->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(viewer->m_vecLines[0]->IsHidden());
    EXPECT_TRUE(viewer->m_vecLines[1]->IsHidden());
    EXPECT_FALSE(viewer->m_vecLines[2]->IsHidden());
    EXPECT_EQ(viewer->m_vecLines[2]->m_nY, 30 - 42);
    EXPECT_EQ(viewer->m_vecLines[3]->m_nY, 45 - 42);
    EXPECT_EQ(m_Renderer.Count("Clear"), 1u);  // the texture is cleared to transparent black
}

// --- placement ---------------------------------------------------------------------

TEST_F(TipTest, StartModeDirectionAndScreenEdgeGiveThePosition) {
    KTip* tip = InitTips();
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->m_pViewer, nullptr);
    tip->m_pViewer->m_nWidth = 44;  // the tip is 50 x 20
    tip->m_pViewer->m_nHeight = 14;
    m_ui.Cursor(600, 300);
    struct Case {
        int32_t mode, direction;
        KPoint anchor;
        int32_t aw, ah;
        KPoint expected;
    };
    const Case cases[] = {
        {2, 0, {500, 400}, 0, 0, {475, 377}},    // centred above, bottom 3 px above the point
        {2, 5, {1000, 300}, 20, 20, {945, 300}}, // past the right edge: flipped left, 5-px gap
        {2, 0, {1000, 300}, 20, 20, {974, 277}}, // up: pushed back to the edge
        {2, 1, {500, 750}, 20, 20, {485, 725}},  // past the bottom: flipped above
        {2, 2, {10, 300}, 20, 20, {35, 300}},    // past the left edge: flipped right
        {2, 0, {500, 5}, 20, 20, {485, 30}},     // past the top: flipped below
        {2, 6, {1000, 5}, 20, 20, {945, 30}},    // right-up in the corner: both flipped
        {2, 3, {500, 5}, 20, 20, {447, 0}},      // left-up past the top: pushed to the edge
        {0, 7, {0, 0}, 0, 0, {653, 323}},        // the cursor, right and down
        {6, 3, {100, 100}, 0, 0, {97, 97}},      // the anchor point, left and up
        {1, 8, {0, 0}, 0, 0, {512, 384}},        // the screen centre, no direction
        {3, 0, {500, 400}, 20, 20, {600, 377}},  // the cursor column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.direction);
        tip->SetPosition(c.anchor, c.mode, c.direction, c.aw, c.ah);
        EXPECT_EQ(tip->m_nWidth, 50);
        EXPECT_EQ(tip->m_nX, c.expected.x);
        EXPECT_EQ(tip->m_nY, c.expected.y);
    }
    tip->PlaceAt(123, 45);
    tip->SetPosition(KPoint{10, 10}, 4, 5, 0, 0);  // stay
    EXPECT_EQ(tip->m_nX, 123);
    EXPECT_EQ(tip->m_nY, 45);

    // A tip that follows the cursor is centred above it on every frame.
    tip->ShowWindow(eShow_Show, 0);
    CTipManager::Instance()->m_bFollowCursor = 1;
    m_ui.Cursor(300, 200);
    m_ui.Manager()->TickAllWindow(&m_ui.Viewport(), 0.016);
    EXPECT_EQ(tip->m_nX, 300 - 25);
    EXPECT_EQ(tip->m_nY, 200 - 10 - 13);
    CTipManager::Instance()->HideTip(nullptr);
    EXPECT_EQ(CTipManager::Instance()->m_bFollowCursor, 0);

    KPoint moved;
    CTipManager::GetTipPos(moved, KPoint{10, 10}, 8);
    EXPECT_EQ(moved.x, 10);
    CTipManager::GetTipPos(moved, KPoint{10, 10}, 4);
    EXPECT_EQ(moved.x, 7);
    EXPECT_EQ(moved.y, 13);
}

TEST_F(TipTest, ATooWidePairStandsAtTheLeftEdgeSideBySide) {
    KTip* tip = InitTips();
    CTipManager* tips = CTipManager::Instance();
    ASSERT_TRUE(tip && tips->m_pTip2);
    const std::u16string wide(60, u'w');  // 600 pixels: each tip 607 wide
    m_pDialog->m_bAnswerTip = 1;
    m_pDialog->m_Tip = Text(wide.c_str());
    m_pDialog->m_Tip2 = Text(wide.c_str());
    tips->SetTip2Enable(1, 0x0200);
    tips->SetTip2Enable(1, 0x0200);
    EXPECT_EQ(tips->m_vecTip2DialogKinds.Count(), 1);
    tips->SetTip2Enable(1, 0xFFFF);
    EXPECT_EQ(tips->m_vecTip2DialogKinds.Count(), 1);
    KTestWindow* window = m_pDialog->AddChild("W", 10, 10, 20, 20);
    ASSERT_EQ(tips->ShowTip(KPoint{400, 300}, window, 2, 20, 20), 0);
    EXPECT_FALSE(tip->IsHidden());
    EXPECT_FALSE(tips->m_pTip2->IsHidden());
    EXPECT_EQ(tip->m_nWidth, 607);
    EXPECT_EQ(tip->m_nX, 0);
    EXPECT_EQ(tips->m_pTip2->m_nX, 607);
    EXPECT_EQ(tips->m_pTip2->m_nY, tip->m_nY);
    EXPECT_EQ(tips->m_bHideAllowed, 1);
    EXPECT_EQ(tips->m_bQueryingTip2, 0);
}

// A window may ask, while it answers, for the second tip after its own:
// its dialog's kind need not be listed, but some dialog must use the
// second tip, and the request holds for that one tip only.
TEST_F(TipTest, AWindowAskingForTheSecondTipGetsItWhileAnotherDialogUsesIt) {
    KTip* tip = InitTips();
    CTipManager* tips = CTipManager::Instance();
    ASSERT_TRUE(tip && tips->m_pTip2);
    m_pDialog->m_bAnswerTip = 1;
    m_pDialog->m_Tip = Text(u"first");
    m_pDialog->m_Tip2 = Text(u"second");
    KTestWindow* window = m_pDialog->AddChild("W", 10, 10, 20, 20);
    const auto secondShown = [&] { return !tips->m_pTip2->IsHidden(); };

    m_pDialog->m_bAskTip2After = 1;  // no dialog uses the second tip: asked in vain
    ASSERT_EQ(tips->ShowTip(KPoint{300, 300}, window, 0, 20, 20), 0);
    EXPECT_FALSE(secondShown());
    EXPECT_EQ(tips->m_bTip2AfterQuery, 0);

    tips->SetTip2Enable(1, 0x0300);  // another kind than the asking dialog's
    const int32_t queries = m_pDialog->m_nTipQueries;
    ASSERT_EQ(tips->ShowTip(KPoint{300, 300}, window, 0, 20, 20), 0);
    EXPECT_TRUE(secondShown());
    EXPECT_EQ(m_pDialog->m_nTipQueries, queries + 2);  // the first tip, then the second
    EXPECT_EQ(tips->m_pTip2->m_nX, tip->m_nX + tip->m_nWidth);
    EXPECT_EQ(tips->m_bTip2AfterQuery, 0);
    EXPECT_EQ(tips->m_bQueryingTip2, 0);

    m_pDialog->m_bAskTip2After = 0;  // not asked: the unlisted dialog gets one tip
    tips->HideTip(nullptr);
    ASSERT_EQ(tips->ShowTip(KPoint{300, 300}, window, 0, 20, 20), 0);
    EXPECT_FALSE(secondShown());
}

TEST_F(TipTest, HideTipKeepsAnotherDialogsTipAndTheTipsAreSafeBeforeTheSecondExists) {
    CTipManager* tips = CTipManager::Instance();
    KTestWindow* window = m_pDialog->AddChild("W", 10, 10, 20, 20);
    EXPECT_EQ(tips->ShowTip(KPoint{0, 0}, window, 0, 0, 0), 0);  // no one answers: no tip
    EXPECT_EQ(tips->ShowTip(KPoint{0, 0}, nullptr, 0, 0, 0), -1);
    m_pDialog->m_bAnswerTip = 1;
    m_pDialog->m_Tip = Text(u"tip");
    EXPECT_EQ(tips->ShowTip(KPoint{0, 0}, window, 0, 0, 0), -1);  // no tip dialog yet
    EXPECT_EQ(tips->HideTip2(), 0);

    m_ui.Manager()->InitTip(WindowTestLayouts());  // the first tip only
    ASSERT_EQ(tips->ShowTip(KPoint{300, 300}, window, 0, 20, 20), 0);
    EXPECT_EQ(KWindowManager::IsTipShown(), 1);
    KTestDialog* other = m_ui.Dialog(0x0201, 400, 100, 100, 100, 2, 0, {0}, "O");
    ASSERT_NE(other, nullptr);
    KTestWindow* elsewhere = other->AddChild("E", 5, 5, 10, 10);
    tips->HideTip(elsewhere);  // another dialog's window: the tip stays
    EXPECT_EQ(KWindowManager::IsTipShown(), 1);
    tips->m_bHideAllowed = 0;
    tips->HideTip(nullptr);
    EXPECT_EQ(KWindowManager::IsTipShown(), 1);
    tips->m_bHideAllowed = 1;
    tips->m_bTipContextC = 1;
    // What the asking window told the item tips lasts for its tip only.
    tips->m_nMobDropBindProb = 30;
    tips->m_bBackpackItem = 1;
    tips->m_bItemLink = 1;
    tips->HideTip(nullptr);  // a null window hides whoever owns it
    EXPECT_EQ(KWindowManager::IsTipShown(), 0);
    EXPECT_EQ(tips->m_bTipContextC, 0);
    EXPECT_EQ(tips->m_nMobDropBindProb, 0);
    EXPECT_EQ(tips->m_bBackpackItem, 0);
    EXPECT_EQ(tips->m_bItemLink, 0);
    EXPECT_EQ(tips->m_pTipOwner, nullptr);

    tips->SetReshowTip(1, 2, window, 3, 4, 5);
    ASSERT_NE(tips->GetReshowTip(), nullptr);
    m_pDialog->DelClientWindow(window);  // a destroyed reshow window is forgotten
    EXPECT_EQ(tips->GetReshowTip(), nullptr);
}

// The registry's shutdown ends the tip manager itself: the next engine's
// Instance() starts without the second-tip kinds of the last one.
TEST_F(TipTest, TheRegistrysShutdownDeletesTheTipManager) {
    CTipManager* tips = CTipManager::Instance();
    tips->SetTip2Enable(1, 0x0200);
    ASSERT_EQ(CManagerManagerer::Instance()->AddAndInitManager(tips, 0, MANAGER_TICK_NONE, 0), 0);
    CManagerManagerer::DestroyAllManager();
    EXPECT_FALSE(CTipManager::Exists());
    EXPECT_EQ(CTipManager::Instance()->m_bTip2InUse, 0);
    EXPECT_EQ(CTipManager::Instance()->FindTip2Dialog(0x0200), -1);
}

// The open tip asked again takes the window's new text; a hidden tip or a
// forgotten window asks nothing.
TEST_F(TipTest, TheOpenTipIsShownAgainWithItsWindowsNewData) {
    CTipManager* tips = CTipManager::Instance();
    KTip* tip = InitTips();
    ASSERT_NE(tip, nullptr);
    KTestWindow* window = m_pDialog->AddChild("W", 10, 10, 20, 20);
    m_pDialog->m_bAnswerTip = 1;
    m_pDialog->m_Tip = Text(u"old");
    EXPECT_EQ(tips->ReshowOpenTip(), 1) << "no tip open";
    ASSERT_EQ(tips->ShowTip(KPoint{300, 300}, window, 4, 20, 20), 0);
    EXPECT_EQ(tips->GetLastShownTip().m_nParam, 4);
    m_pDialog->m_Tip = Text(u"new");
    const int32_t asked = m_pDialog->m_nTipQueries;
    EXPECT_EQ(tips->ReshowOpenTip(), 0);
    EXPECT_GT(m_pDialog->m_nTipQueries, asked);
    ASSERT_EQ(tip->m_TipData.m_vecItems.Count(), 1);
    EXPECT_EQ(tip->m_TipData.m_vecItems[0]->m_strText, KBasicString(u"new"));
    tips->HideTip(nullptr);
    EXPECT_EQ(tips->ReshowOpenTip(), 1) << "hidden";
    ASSERT_EQ(tips->ShowTip(KPoint{300, 300}, window, 4, 20, 20), 0);
    m_pDialog->DelClientWindow(window);
    EXPECT_EQ(tips->GetLastShownTip().m_pWindow, nullptr) << "a destroyed window is forgotten";
}

TEST_F(TipTest, ARefusedTipIsNotShownAndAPlainTextTipIsCutAt290) {
    KTip* tip = InitTips();
    ASSERT_NE(tip, nullptr);
    KFormattedTextData bad = Text(u"x");
    bad.m_vecItems[0]->m_nType = 9;
    EXPECT_EQ(tip->SetTip(&bad), -1);
    EXPECT_TRUE(tip->IsHidden());
    EXPECT_EQ(tip->SetTip(KBasicString(u"short")), 0);
    EXPECT_FALSE(tip->IsHidden());
    EXPECT_EQ(tip->m_pViewer->GetViewerWidth(), 51);
}

// The window manager's two short forms: the data form gives the tip new
// content and leaves it where it stands (sized to the content); the point
// form centres the tip above the point itself, with no 3-pixel step first.
TEST_F(TipTest, TheWindowManagersDataFormsShowInPlaceOrAboveThePoint) {
    KWindowManager* manager = m_ui.Manager();
    const KFormattedTextData first = Text(u"abc");
    EXPECT_EQ(manager->ShowTip(&first), -1) << "no tip dialog yet";
    EXPECT_EQ(manager->ShowTip(KPoint{400, 300}, &first), -1);
    KTip* tip = InitTips();
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(manager->ShowTip(KPoint{400, 300}, &first), 0);
    EXPECT_FALSE(tip->IsHidden());
    const int32_t w = tip->m_nWidth, h = tip->m_nHeight;
    const int32_t x = 400 - w / 2, y = 300 - h / 2 - (h / 2 + 3);
    EXPECT_EQ(tip->m_nX, x);
    EXPECT_EQ(tip->m_nY, y) << "bottom edge 3 pixels above the point";

    const KFormattedTextData second = Text(u"a longer text");
    ASSERT_EQ(manager->ShowTip(&second), 0);
    ASSERT_EQ(tip->m_TipData.m_vecItems.Count(), 1);
    EXPECT_EQ(tip->m_TipData.m_vecItems[0]->m_strText, KBasicString(u"a longer text"));
    EXPECT_EQ(tip->m_nX, x) << "the data form does not move the tip";
    EXPECT_EQ(tip->m_nY, y);
    EXPECT_EQ(tip->m_nWidth, tip->m_pViewer->GetViewerWidth() + 6) << "but the frame fits the new content";

    const KFormattedTextData empty;
    EXPECT_EQ(manager->ShowTip(&empty), 0);
    EXPECT_EQ(manager->ShowTip(KPoint{10, 10}, static_cast<const KFormattedTextData*>(nullptr)), 0);
    EXPECT_EQ(manager->ShowTip(KPoint{10, 10}, &empty), 0);
    EXPECT_EQ(tip->m_TipData.m_vecItems[0]->m_strText, KBasicString(u"a longer text")) << "nothing to show";
    EXPECT_EQ(tip->m_nX, x);
}

TEST_F(TipTest, ATriggerTipWindowAsksItsDialogByShowIndex) {
    InitTips();
    m_pDialog->m_bAnswerTip = 1;
    m_pDialog->m_Tip = Text(u"trigger");
    for (const char* attributes : {"ShowIndex=\"3\"", "ShowIndex=\"three\""}) {
        auto* trigger = static_cast<KTriggerTipWindow*>(
            m_pDialog->AddClientWindow(u"KTriggerTipWindow", 10, 10, 30, 30, 0, 0));
        ASSERT_NE(trigger, nullptr);
        TiXmlDocument document;
        ASSERT_TRUE(LayoutParseText(document, (std::string("<T ") + attributes + "/>").c_str(), u"trigger"));
        trigger->XMLSetProperties(document.RootElement());
        trigger->OnIntoWindow();
        EXPECT_EQ(m_pDialog->m_nLastTipIndex, attributes[11] == '3' ? 3 : 255);
        EXPECT_EQ(KWindowManager::IsTipShown(), 1);
        trigger->OnLeaveWindow();
        EXPECT_EQ(KWindowManager::IsTipShown(), 0);
    }
}

// --- the time bar ------------------------------------------------------------------

TEST_F(TipTest, TimeBarShrinksReportsOnceHonoursTailAndPause) {
    auto* bar = static_cast<KTimeBar*>(m_pDialog->AddClientWindow(u"KTimeBar", 0, 0, 214, 12, 0, 1));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->m_pBar, nullptr);
    EXPECT_EQ(bar->m_nBarWidth, 208);
    auto commands = [&] {
        int n = 0;
        for (const std::string& e : m_ui.Events()) n += e == "D.Command";
        return n;
    };
    bar->SetTimeMax(10.0f);
    bar->StartTimer();
    m_ui.ClearEvents();
    bar->TickWindow(&m_ui.Viewport(), 5.0);
    EXPECT_EQ(bar->m_pBar->m_nWidth, 104);
    bar->TickWindow(&m_ui.Viewport(), 4.5);
    EXPECT_EQ(commands(), 0);
    bar->TickWindow(&m_ui.Viewport(), 0.5);
    EXPECT_EQ(commands(), 1);
    EXPECT_EQ(m_pDialog->m_uLastCommand, 9u);
    bar->TickWindow(&m_ui.Viewport(), 1.0);
    EXPECT_EQ(commands(), 1);

    bar->m_fTailTime = 2.0f;
    bar->StartTimer();
    bar->TickWindow(&m_ui.Viewport(), 7.0);
    EXPECT_EQ(bar->m_pBar->m_nWidth, 26);
    bar->TickWindow(&m_ui.Viewport(), 1.0);
    EXPECT_EQ(bar->m_pBar->m_nWidth, 0);
    KWindowManager::SetPauseTimeBar(1);
    bar->TickWindow(&m_ui.Viewport(), 30.0);
    EXPECT_FLOAT_EQ(bar->GetElapsedTime(), 8.0f);
    EXPECT_EQ(commands(), 1);
    KWindowManager::SetPauseTimeBar(0);
    bar->TickWindow(&m_ui.Viewport(), 2.0);
    EXPECT_EQ(commands(), 2);

    bar->SetTimeBarWidth(100);
    EXPECT_EQ(bar->m_pBack->m_nWidth, 104);
}

TEST_F(TipTest, ACachedTimeBarDrawsItsBarAndThenItsTextLiveAtItsOwnPlaceWhileRunning) {
    auto* bar = static_cast<KTimeBar*>(m_pDialog->AddClientWindow(u"KTimeBar", 20, 30, 214, 12, 0, 1));
    ASSERT_NE(bar, nullptr);
    bar->AddStaticText(KBasicString(u"5s"), 7, 1, kTipWhite, kTipWhite);
    bar->m_bCached = 1;  // as after the dialog's cache pass
    const KPoint dialog{100, 100};
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "stopped");
        bar->m_bRunning = running ? 1 : 0;
        m_Renderer.ClearCalls();
        bar->RenderWindow(dialog, 0);
        const auto texts = m_Renderer.Calls("DrawText");
        if (!running) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, u"5s");
        EXPECT_EQ(texts[0].args[0], 100 + 20 + 7);
        EXPECT_EQ(texts[0].args[1], 100 + 30 + 1);
        const std::vector<std::string> order = m_Renderer.Sequence();
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.back(), "DrawText") << "the text is drawn over the bar";
        EXPECT_GT(order.size(), 1u) << "the bar is drawn first";
    }
    EXPECT_EQ(bar->m_bCached, 1);
}

TEST_F(TipTest, TimeBarLayoutKeysAndCentredText) {
    for (const char* xml : {"<T TimeMax=\"7\" Width=\"150\"/>", "<T TimeMax=\"soon\"/>"}) {
        auto* bar = static_cast<KTimeBar*>(m_pDialog->AddClientWindow(u"KTimeBar", 0, 0, 214, 12, 0, 0));
        TiXmlDocument document;
        ASSERT_TRUE(LayoutParseText(document, xml, u"bar"));
        bar->XMLSetProperties(document.RootElement());
        const bool numeric = std::string(xml).find("soon") == std::string::npos;
        EXPECT_FLOAT_EQ(bar->GetTimeMax(), numeric ? 7.0f : 10.0f);
        EXPECT_EQ(bar->m_nBarWidth, numeric ? 150 : 0);
    }
    auto* bar = static_cast<KTimeBar*>(m_pDialog->AddClientWindow(u"KTimeBar", 0, 0, 214, 12, 0, 1));
    bar->AddStaticText(KBasicString(u""), 0, 0, kTipWhite, kTipWhite);
    bar->SetStaticText(KBasicString(u"abc"), 0);
    EXPECT_EQ(bar->GetStaticTextPos(0).x, 90);  // (208 - 30) / 2 + 1
    bar->SetStaticText(KBasicString(std::u16string(30, u'x').c_str()), 0);
    EXPECT_EQ(bar->GetStaticTextPos(0).x, 0);
}

}  // namespace

namespace {

TEST(DemoTipLayout, TheDemoLayoutsTipDialogAnswersItsTriggersAndOwnsAMenu) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 10.0f;
    WindowTestScope ui(1024, 768);
    ui.Layouts({{4, 0, 9}});
    ui.Manager()->InitTip(WindowTestLayouts());
    ui.Manager()->InitPopupMenu();
    const std::vector<KDialogBase*> dialogs = LoadDemoLayout(ui.Manager());
    ASSERT_EQ(dialogs.size(), 5u);
    auto* demo = static_cast<KDemoTipDialog*>(dialogs[4]);
    ASSERT_TRUE(demo->IsKindOf(KRUNTIME_CLASS(KDemoTipDialog)));
    demo->ShowWindow(eShow_Show, 0);
    ASSERT_EQ(demo->m_vecChild.Count(), 4);
    auto* trigger = static_cast<KTriggerTipWindow*>(demo->m_vecChild[1]);
    ASSERT_TRUE(trigger->IsKindOf(KRUNTIME_CLASS(KTriggerTipWindow)));
    EXPECT_EQ(trigger->m_nShowIndex, 2);
    auto* bar = static_cast<KTimeBar*>(demo->m_vecChild[3]);
    ASSERT_TRUE(bar->IsKindOf(KRUNTIME_CLASS(KTimeBar)));
    EXPECT_FLOAT_EQ(bar->GetTimeMax(), 10.0f);
    EXPECT_EQ(bar->m_nBarWidth, 208);

    trigger->OnIntoWindow();
    KTip* tip = ui.Manager()->GetTip();
    ASSERT_FALSE(tip->IsHidden());
    ASSERT_EQ(tip->m_TipData.m_vecItems.Count(), 1);
    EXPECT_EQ(tip->m_TipData.m_vecItems[0]->m_strText, KBasicString(u"Demo tip 2"));
    EXPECT_EQ(tip->m_nWidth, 100 + 1 + 6);
    trigger->OnLeaveWindow();
    EXPECT_TRUE(tip->IsHidden());

    EXPECT_EQ(demo->OpenDemoMenu(KPoint{500, 300}), 1);
    EXPECT_EQ(ui.Manager()->m_pPopupMenu->m_pOwner, demo);
    EXPECT_EQ(ui.Manager()->m_pPopupMenu->m_vecPanels.Count(), 1);
}

}  // namespace

namespace {

TEST(TextImageViewer, AScrollBarChildNarrowsTheLinesAndTheWheelScrollsWithinItsRange) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 10.0f;
    WindowTestScope ui(1024, 768);
    ui.Layouts({{4, 0, 8}});
    KTestDialog* dialog = ui.Dialog(0x0200, 0, 0, 300, 200, 2);
    for (bool withBar : {false, true}) {
        SCOPED_TRACE(withBar);
        auto* viewer = static_cast<KTextImageViewer*>(dialog->AddClientWindow(u"KTextImageViewer", 0, 0, 200, 40, 0, 0));
        ASSERT_NE(viewer, nullptr);
        if (withBar) {
            ASSERT_NE(viewer->AddClientWindow(u"KScrollBar", 184, 0, 16, 200, 0, 1), nullptr);
        }
        viewer->InitWindow();
        EXPECT_EQ(viewer->m_nScrollBarWidth, withBar ? 16 : 0);
        for (int i = 0; i < 6; ++i) viewer->AddNewLine();  // six lines of 18 with gaps of 4: 132 pixels
        ASSERT_EQ(viewer->m_vecLines.Count(), 6);
        EXPECT_EQ(viewer->m_vecLines[0]->m_nWidth, withBar ? 184 : 200);
        EXPECT_EQ(viewer->GetSubLine(200 - (withBar ? 16 : 0)), viewer->m_vecLines[5]);  // an empty line takes it
        viewer->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(viewer->OnMouseWheel(-120), 1);
        if (!withBar) {
            EXPECT_EQ(viewer->m_nScrollOffset, 0);
            continue;
        }
        EXPECT_EQ(viewer->m_pScrollBar->m_nRange, (132 - 40) / 14);
        EXPECT_EQ(viewer->m_nScrollOffset, 14);
        for (int i = 0; i < 20; ++i) viewer->OnMouseWheel(-120);
        EXPECT_EQ(viewer->m_nScrollOffset, 14 * viewer->m_pScrollBar->m_nRange);
        for (int i = 0; i < 20; ++i) viewer->OnMouseWheel(120);
        EXPECT_EQ(viewer->m_nScrollOffset, 0);
        viewer->ClearSubWindow();
        EXPECT_EQ(viewer->m_vecLines.Count(), 0);
        EXPECT_EQ(viewer->m_pScrollBar->m_nRange, 0);
    }
}

}  // namespace
