// The event-tip windows: the bar's four places (newest left, the list
// behind them, the blink, the tooltip, the mouse only over buttons), the
// event-tip window a click opens with its read report (40/2), the paged
// description window, and the records' release with the windows holding
// pointers.
#include <gtest/gtest.h>

#include "ui/KSimpleLabel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "HelpTestTables.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "activity/KOrvanEventTipButtonDlg.h"
#include "activity/KOrvanTextImageDescriptionDlg.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "npc/KOrvanEventTipWindowDlg.h"
#include "npc/EventTipManager.h"
#include "ui/GuideTipMessages.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanTextImageViewer.h"
#include "ui/KSimpleLabel.h"
#include "ui/KSpellTileFun.h"

namespace {

// Builds a bar layout with the given number of places, each a KSubButtonEventTip holding one
// KButton. Every place sits at 0, 0 with size 30, so the positions and the width of 35 that the
// tests read come from the bar's own arranging and not from this text.
std::string BarLayout(int places = 4) {
    std::string t = R"(<Layout><Dialog Class="KOrvanEventTipButtonDlg" Width="200" Height="40">)";
    for (int i = 0; i < places; ++i)
        t += R"(<Child Kind="KSubButtonEventTip" X="0" Y="0" Width="30" Height="30"><Child Kind="KButton" X="0" Y="0" Width="30" Height="30"/></Child>)";
    return t + "</Dialog></Layout>";
}

// The window stands at 100, 100, and the title test adds that offset to its expected coordinates.
// The width of 504 is twice 252, the x on which the title is centred. The OK caption is what that
// test looks for to tell the children's drawing from the title's.
const char* const kTipWindowLayout =
    R"(<Layout><Dialog Class="KOrvanEventTipWindowDlg" X="100" Y="100" Width="504" Height="400">)"
    R"(<Child Kind="KOrvanTextImageViewer" X="20" Y="50" Width="460" Height="300"/>)"
    R"(<Child Kind="KButton" X="200" Y="360" Width="90" Height="24" Title="OK"/>)"
    "</Dialog></Layout>";

// The caption Close marks the children's drawing in the cache test. The two buttons without a
// caption are the pair the window takes as its page buttons.
const char* const kDescriptionLayout =
    R"(<Layout><Dialog Class="KOrvanTextImageDescriptionDlg" Width="644" Height="580">)"
    R"(<Child Kind="KButton" X="600" Y="10" Width="24" Height="24" Title="Close"/>)"
    R"(<Child Kind="KOrvanTextImageViewer" X="20" Y="80" Width="600" Height="440"/>)"
    R"(<Child Kind="KButton" X="200" Y="540" Width="60" Height="24"/>)"
    R"(<Child Kind="KButton" X="380" Y="540" Width="60" Height="24"/>)"
    "</Dialog></Layout>";

// The text the tip window's viewer shows, its labels' texts in order.
std::u16string ViewerText(const KOrvanEventTipWindowDlg& window) {
    // The viewer's children are lines, and each line's children are the pieces of text. An empty
    // line pointer counts as a line without pieces, and pieces that are not labels or have no text
    // are skipped. Nothing is put between the pieces, so a text broken over several labels still
    // compares as one string.
    std::u16string text;
    for (KWindowBase* line : window.m_pViewer->m_vecChild)
        for (KWindowBase* piece : line ? line->m_vecChild : KVector<KWindowBase*>{})
            if (auto* label = dynamic_cast<KSimpleLabel*>(piece); label && label->m_pText)
                text += label->m_pText->m_strText.c_str();
    return text;
}

// Gives each test a scratch game tree with three help strings, known values for the blink statics
// and six tip records. The tests load their windows from layout text and call the handlers
// directly, then read the windows' members, the recorded draw calls or the sent messages.
class EventTipWindowsTest : public GameTestFixture {
protected:
    // The blink timer and phase are statics shared by all bars, so a test that ticks would
    // otherwise pass its state on to the next one. Each test starts with a full kBlinkTime and
    // phase 1.
    EventTipWindowsTest()
        : m_Tree("eventtipwin"),
          m_BlinkTimer(KOrvanEventTipButtonDlg::s_fBlinkTimer, KOrvanEventTipButtonDlg::kBlinkTime),
          m_Blink(KOrvanEventTipButtonDlg::s_bBlink, 1) {
        // The bar's expected sizes, with places of 35 pixels, hold with this switch on.
        Switches().Set(FO_ENABLEEVENTTIPBTNBIGPIC, 1);
        m_Help.AddString(16612, "Your first level");
        m_Help.AddString(16613, "Level up page");
        m_Help.AddString(16615, "Second page");
        // The strings must be written to the tree before the string manager's Init, or the lookups
        // by content id would not find them.
        m_Help.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        // Record i gets id 1001 + i, flag 1 + i and the subject "Notice " with a letter counted
        // from A, so m_Tips[2] is 1003, "Notice C". All share content 16613, and a test that needs
        // another text changes its own copy.
        for (int i = 0; i < 6; ++i) {
            m_Tips[i].m_wID = uint16_t(1001 + i);
            m_Tips[i].m_byFlag = uint8_t(1 + i);
            m_Tips[i].m_byType = 1;
            m_Tips[i].m_strSubject = KBasicString(std::u16string(u"Notice ") + char16_t(u'A' + i));
            m_Tips[i].m_nContentID = 16613;
        }
    }
    // Answers null unless the layout made exactly one dialog and that dialog is a T, so callers
    // check the pointer before using it. The tests do not delete the window they get.
    template <class T>
    T* Load(const std::string& layout) {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
        return made.size() == 1 ? dynamic_cast<T*>(made[0]) : nullptr;
    }
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns a pointer. A failed load therefore still reaches the caller, which has to assert on
    // the result itself.
    KOrvanEventTipButtonDlg* Bar() {
        auto* bar = Load<KOrvanEventTipButtonDlg>(BarLayout());
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    // The ids of the shown places, left to right.
    static std::vector<int> Shown(const KOrvanEventTipButtonDlg& bar) {
        std::vector<int> ids;
        // A place inside the show count that is empty or hidden is left out, so a count that
        // disagrees with what is visible gives a shorter list and fails the comparison.
        for (int i = 0; i < bar.m_nShowCount; ++i)
            if (bar.m_pPlaces[i] && !bar.m_pPlaces[i]->IsHidden()) ids.push_back(bar.m_pPlaces[i]->GetKey());
        return ids;
    }

    ScratchGameTree m_Tree;
    ValueScope<float> m_BlinkTimer;
    ValueScope<int32_t> m_Blink;
    HelpTestTables m_Help;
    // The windows keep pointers to these records, not copies: the click test finds the address of
    // m_Tips[0] in the tip window.
    SEventTipData m_Tips[6];
};

TEST_F(EventTipWindowsTest, TheBarStandsLowInTheMiddleWithBigPlaces) {
    KOrvanEventTipButtonDlg* bar = Bar();
    ASSERT_NE(bar, nullptr);
    // Places of 35: (int)(35 + 35 x 1.2 x 3 + 6) by 35 + 4, centred, 200 up.
    EXPECT_EQ(bar->m_nWidth, 167);
    EXPECT_EQ(bar->m_nHeight, 39);
    // On the 1024 by 768 test screen this is 857 / 2, cut to 428. The mouse test uses the same
    // corner, 428, 568.
    EXPECT_EQ(bar->m_nX, (1024 - 167) / 2);
    EXPECT_EQ(bar->m_nY, 768 - 200);
    EXPECT_TRUE(bar->IsHidden());
    // All four places are filled before their positions are read.
    for (int i = 0; i < 4; ++i) bar->UpdateItem(&m_Tips[i], 0);
    std::vector<int> xs;
    for (KSubButtonEventTip* place : bar->m_pPlaces) {
        EXPECT_EQ(place->m_nWidth, 35);
        EXPECT_EQ(place->m_nY, 2);
        xs.push_back(place->m_nX);
    }
    // The step is 35 x 1.2 = 42, starting at 3. The last place ends at 129 + 35 = 164, which
    // leaves the same 3 pixels on the right of the 167 wide bar.
    EXPECT_EQ(xs, (std::vector<int>{3, 45, 87, 129}));
    KButtonBase* button = bar->m_pPlaces[0]->m_pButton;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_nWidth, 35);
    // Indexed by button state: each of the four states has its own picture, and each is cut to the
    // full 35 pixels of the button.
    const char16_t* pictures[4] = {u"KPOINT.POINT1CN", u"KPOINT.POINT1PCN", u"KPOINT.POINT1DCN", u"KPOINT.POINT1LCN"};
    for (int state = 0; state < 4; ++state) {
        SCOPED_TRACE(state);
        ASSERT_NE(button->m_pSpellTile->AccessCutPic(state), nullptr);
        EXPECT_EQ(button->m_pSpellTile->AccessCutPic(state)->m_strPicName, KBasicString(pictures[state]));
        EXPECT_EQ(button->m_pSpellTile->CutPicWidth(state, -1.0f), 35.0f);
    }
}

// Runs one bar through a sequence in which each step starts from the state the step before left,
// so the rows cannot be reordered or removed alone. Mode 0 adds a tip and mode 1 takes it away;
// the result is 1 when the list changed and 0 when it did not.
TEST_F(EventTipWindowsTest, PlacesShowTheNewestFourNewestFirst) {
    KOrvanEventTipButtonDlg* bar = Bar();
    ASSERT_NE(bar, nullptr);
    SEventTipData* a = &m_Tips[0];
    SEventTipData* b = &m_Tips[1];
    SEventTipData* c = &m_Tips[2];
    SEventTipData* d = &m_Tips[3];
    SEventTipData* e = &m_Tips[4];
    SEventTipData twinOfA = *a;  // another record with A's id
    // Here shown holds the ids left to right, and listed counts all the tips, including those
    // waiting without a place. After E the list holds five but shows 1005 to 1002; taking D away
    // leaves four, so 1001 moves into the last place. A null in logged means the row does not
    // check the log.
    const struct {
        const char* name;
        const SEventTipData* tip;
        int mode;
        int32_t result;
        std::vector<int> shown;
        size_t listed;
        bool barShown;
        const char16_t* logged;
    } steps[] = {
        {"A", a, 0, 1, {1001}, 1, true, nullptr},
        {"A again", a, 0, 0, {1001}, 1, true, u"wID repeated"},
        {"B", b, 0, 1, {1002, 1001}, 2, true, nullptr},
        {"C", c, 0, 1, {1003, 1002, 1001}, 3, true, nullptr},
        {"D", d, 0, 1, {1004, 1003, 1002, 1001}, 4, true, nullptr},
        {"E pushes A off its place", e, 0, 1, {1005, 1004, 1003, 1002}, 5, true, nullptr},
        {"A waits without a place: silent", &twinOfA, 0, 0, {1005, 1004, 1003, 1002}, 5, true, nullptr},
        {"an unknown mode", e, 2, 0, {1005, 1004, 1003, 1002}, 5, true, nullptr},
        {"receiving D brings A back", d, 1, 1, {1005, 1003, 1002, 1001}, 4, true, nullptr},
        {"D is gone", d, 1, 0, {1005, 1003, 1002, 1001}, 4, true, u"wID not found"},
        {"E", e, 1, 1, {1003, 1002, 1001}, 3, true, nullptr},
        {"B", b, 1, 1, {1003, 1001}, 2, true, nullptr},
        {"C", c, 1, 1, {1001}, 1, true, nullptr},
        {"the last one hides the bar", a, 1, 1, {}, 0, false, nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // A new capture for each step keeps a message logged by an earlier step from satisfying a
        // later one.
        KLogCapture log;
        EXPECT_EQ(bar->UpdateItem(s.tip, s.mode), s.result);
        EXPECT_EQ(Shown(*bar), s.shown);
        EXPECT_EQ(bar->m_vecItems.size(), s.listed);
        EXPECT_EQ(!bar->IsHidden(), s.barShown);
        if (s.logged) EXPECT_TRUE(log.Contains(s.logged)) << log.Dump();
        for (int i = int(s.shown.size()); i < 4; ++i) EXPECT_TRUE(bar->m_pPlaces[i]->IsHidden()) << i;
        // The shown places close up to the left after a removal: place i stands at 3, 45, 87 or
        // 129 whichever tip it holds.
        for (int i = 0; i < int(s.shown.size()); ++i) EXPECT_EQ(bar->m_pPlaces[i]->m_nX, int(35 * 1.2f * i) + 3) << i;
    }
    // The bar is empty by now, so even the tip that was removed last is no longer found by its id.
    EXPECT_EQ(bar->GetIndexByKey(1001), KOrvanEventTipButtonDlg::kNotFound);
}

TEST_F(EventTipWindowsTest, AClickOpensTheTipWindowReportsItReadAndRemovesTheButton) {
    KOrvanEventTipButtonDlg* bar = Bar();
    // The click opens this window, so it has to be loaded as well as the bar before OnBtnReceive
    // is called.
    auto* window = Load<KOrvanEventTipWindowDlg>(kTipWindowLayout);
    ASSERT_TRUE(bar && window);
    ASSERT_NE(window->m_pViewer, nullptr);
    ASSERT_NE(window->m_pOKButton, nullptr);
    // The second tip pushes the first one to place 1. The click below is therefore on the older
    // tip, and the check afterwards can show that only the clicked one goes.
    bar->UpdateItem(&m_Tips[0], 0);
    bar->UpdateItem(&m_Tips[1], 0);
    Sent();  // the bridge before the click

    // A disabled button does nothing.
    KSubButtonEventTip* place = bar->m_pPlaces[1];
    ASSERT_EQ(place->GetKey(), 1001);
    // The state is read when the click arrives: a disabled button neither opens the window nor
    // sends a report.
    place->m_pButton->m_nButtonState = eButtonState_Disabled;
    place->OnBtnReceive();
    EXPECT_TRUE(window->IsHidden());
    EXPECT_TRUE(Sent().Sent().empty());

    place->m_pButton->m_nButtonState = eButtonState_Normal;
    place->OnBtnReceive();
    EXPECT_FALSE(window->IsHidden());
    EXPECT_EQ(window->m_pEventTip, &m_Tips[0]);
    EXPECT_GT(window->m_pViewer->m_vecChild.Count(), 0);
    // The whole list is compared, so one click must send exactly one message.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, kGuideTipMainType, 2, {0, 1, 0, 1}}}));
    EXPECT_EQ(Shown(*bar), (std::vector<int>{1002}));

    // Escape keeps it; OK hides it and keeps the tip.
    window->OnCancel();
    EXPECT_FALSE(window->IsHidden());
    // Calling the handler stored in the button also proves that the window connected its OK
    // button, which a direct call of OnOK would not.
    window->m_pOKButton->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    EXPECT_TRUE(window->IsHidden());
    EXPECT_EQ(window->m_pEventTip, &m_Tips[0]);

}

// Every showing lays the tip's text out again from its record: a record the
// tip manager changed while the window was closed shows its new text.
TEST_F(EventTipWindowsTest, ShowingTheTipWindowLaysItsTextOutAgain) {
    auto* window = Load<KOrvanEventTipWindowDlg>(kTipWindowLayout);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->m_pViewer, nullptr);
    auto shownText = [&] { return ViewerText(*window); };
    // A copy, so that changing its content id below leaves the fixture's record alone. The window
    // points at this copy and sees the change without being given the tip again.
    SEventTipData tip = m_Tips[0];
    window->SetEventTipData(&tip);
    EXPECT_EQ(shownText(), u"Level up page");
    window->ShowWindow(eShow_Hide, 0);
    tip.m_nContentID = 16615;
    window->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(shownText(), u"Second page");
}

TEST_F(EventTipWindowsTest, AContentIdTheTableLacksShowsTheMissingIdText) {
    // The missing-id text expected below is the one given with m_nOpenVersion at 5, so the test
    // sets that value itself.
    ValueScope<int32_t> edition(KSystemConfig::Instance()->m_nOpenVersion, 5);
    auto* window = Load<KOrvanEventTipWindowDlg>(kTipWindowLayout);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->m_pViewer, nullptr);
    auto shownText = [&] { return ViewerText(*window); };
    struct Case {
        int32_t contentId;
        const char16_t* shown;
    };
    // The first id is in the table and shows that the lookup works. 40000 and -1 are both absent,
    // and the negative id must end in the same text as the unknown positive one.
    for (const Case& c : {Case{16613, u"Level up page"}, Case{40000, u"ERRORSTRING"}, Case{-1, u"ERRORSTRING"}}) {
        SCOPED_TRACE(c.contentId);
        SEventTipData tip = m_Tips[0];
        tip.m_nContentID = c.contentId;
        window->SetEventTipData(&tip);
        EXPECT_EQ(shownText(), c.shown);
        // The record lives only for this pass of the loop, so the window has to drop its pointer
        // before the record goes out of scope.
        window->SetEventTipData(nullptr);
    }
}

TEST_F(EventTipWindowsTest, TheTipWindowCentresItsTitleOn252) {
    // The left edge is 252 less half the width, with the half cut to a whole number: 101 gives 252
    // - 50 = 202, the same as 100. A title of 504 pixels starts at 0.
    const struct {
        int width, left;
    } cases[] = {{100, 202}, {0, 252}, {101, 202}, {504, 0}};
    for (const auto& c : cases) EXPECT_EQ(KOrvanEventTipWindowDlg::TitleLeft(c.width), c.left) << c.width;
    // A short layout leaves the later members empty; a tip still sets.
    auto* bare = Load<KOrvanEventTipWindowDlg>(R"(<Layout><Dialog Class="KOrvanEventTipWindowDlg" Width="50" Height="50"/></Layout>)");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->m_pViewer, nullptr);
    EXPECT_EQ(bare->m_pOKButton, nullptr);
    // With no viewer to lay the text out in, setting the tip must still return normally, and OnOK
    // must still hide the window.
    bare->SetEventTipData(&m_Tips[0]);
    bare->OnOK();
    EXPECT_TRUE(bare->IsHidden());
}

// The subject is drawn every frame over the cached picture and under the
// children (a hovered OK button's caption, drawn live, stands over it):
// 18-pixel opaque white, centred on x 252 of the window, 24 pixels down.
TEST_F(EventTipWindowsTest, TheTitleIsDrawnEachFrameOverTheCacheAndUnderTheChildren) {
    auto* window = Load<KOrvanEventTipWindowDlg>(kTipWindowLayout);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->m_pOKButton, nullptr);
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;  // "Notice A": 8 x 7 x 18 / 14 = 72 pixels
    window->ShowWindow(eShow_Show, 0);
    // Without a tip there is no title.
    window->RenderWindow(KPoint{0, 0}, 0);
    for (const auto& call : renderer.Calls("DrawText")) EXPECT_NE(call.text, u"Notice A");
    window->SetEventTipData(&m_Tips[0]);
    window->RenderWindow(KPoint{0, 0}, 0);  // fills the cache
    // A hovered button draws its caption in every frame. Without the hover the caption would lie
    // in the cached picture, and a later frame would have no call to compare the title's order
    // with.
    window->m_pOKButton->m_nDisplayState = eButtonState_Hover;
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        // Dropping the earlier calls leaves one frame's drawing at a time, so the count of exactly
        // one title holds for each frame.
        renderer.ClearCalls();
        window->RenderWindow(KPoint{0, 0}, 0);
        // Set again after the frame so that the second pass also starts with a hovered button.
        window->m_pOKButton->m_nDisplayState = eButtonState_Hover;
        const auto texts = renderer.Calls("DrawText");
        std::vector<std::u16string> order;
        for (const auto& call : texts) order.push_back(call.text);
        ASSERT_EQ(std::count(order.begin(), order.end(), u"Notice A"), 1);
        const auto title = std::find(order.begin(), order.end(), u"Notice A");
        const auto caption = std::find(order.begin(), order.end(), u"OK");
        ASSERT_NE(caption, order.end()) << "the hovered button's caption is drawn live";
        EXPECT_LT(title - order.begin(), caption - order.begin()) << "the title lies under the children";
        const auto& call = texts[size_t(title - order.begin())];
        // The window's x of 100, plus the centre 252, less half of the 72 pixel title: 316. This
        // title is drawn in screen coordinates, unlike the description's subject, which goes into
        // a cache.
        EXPECT_EQ(call.args[0], 100 + 252 - 36);
        EXPECT_EQ(call.args[1], 100 + 24);
        EXPECT_EQ(uint32_t(call.args[2]), 0xFFFFFFFFu);
        EXPECT_EQ(call.args[5], 18);
    }
}

TEST_F(EventTipWindowsTest, ButtonsBlinkEvery0_8SecondsWhileTheBarShows) {
    KOrvanEventTipButtonDlg* bar = Bar();
    ASSERT_NE(bar, nullptr);
    auto states = [&] {
        std::vector<int> s;
        for (KSubButtonEventTip* place : bar->m_pPlaces) s.push_back(place->m_pButton->m_nButtonState);
        return s;
    };
    // A whole second is longer than the 0.8 period, so a timer that ran while the bar was hidden
    // would show here.
    bar->TickWindow(nullptr, 1.0);  // hidden: the timer stands
    EXPECT_FLOAT_EQ(KOrvanEventTipButtonDlg::s_fBlinkTimer, 0.8f);
    bar->UpdateItem(&m_Tips[0], 0);
    // The first two ticks add up to 0.79 and change nothing; the third passes 0.8 and turns all
    // four buttons to state 3. The timer then starts again from the full 0.8 without carrying the
    // extra 0.01 over, since a tick of exactly 0.8 does not flip yet. The last 0.01 takes it past
    // the end and back to state 0.
    const struct {
        double dt;
        std::vector<int> states;  // every place, empty ones too
    } ticks[] = {
        {0.5, {0, 0, 0, 0}},
        {0.29, {0, 0, 0, 0}},
        {0.02, {3, 3, 3, 3}},
        {0.8, {3, 3, 3, 3}},
        {0.01, {0, 0, 0, 0}},
    };
    for (const auto& t : ticks) {
        bar->TickWindow(nullptr, t.dt);
        EXPECT_EQ(states(), t.states) << t.dt;
    }
}

TEST_F(EventTipWindowsTest, TheTipAndTheMouseBelongToTheShownButtons) {
    KOrvanEventTipButtonDlg* bar = Bar();
    ASSERT_NE(bar, nullptr);
    bar->UpdateItem(&m_Tips[0], 0);
    KSubButtonEventTip* place = bar->m_pPlaces[0];
    Singletons().Fresh<CTipManager>();
    KFormattedTextData* data = nullptr;
    // The direction starts at 9 so that the 0 expected below can only come from the query having
    // written it.
    int32_t startMode = 0, direction = 9;
    // The answer is 0 when a tip is given and 1 when it is refused. A tip is given for the place's
    // button with -1 as the last argument.
    EXPECT_EQ(place->QueryTipData(place->m_pButton, &data, &startMode, &direction, -1), 0);
    // The caller gets a pointer to the place's own tip data, not a copy.
    ASSERT_EQ(data, &place->m_TipData);
    EXPECT_EQ(startMode, 3);
    EXPECT_EQ(direction, 0);
    std::u16string text;
    for (const SFormattedTextItem* item : place->m_TipData.m_vecItems) text += item->m_strText.View();
    EXPECT_EQ(text, u"Notice A");
    EXPECT_EQ(CTipManager::Instance()->m_nTipDialogKind, KOrvanEventTipButtonDlg::kKind);
    // Cleared so that the check after the two refused queries can show that neither of them wrote
    // to it.
    data = nullptr;
    EXPECT_EQ(place->QueryTipData(place, &data, &startMode, &direction, -1), 1);  // the place, not its button
    EXPECT_EQ(place->QueryTipData(place->m_pButton, &data, &startMode, &direction, 0), 1);
    EXPECT_EQ(data, nullptr);

    // The bar at (428, 568): its first place lies at x 3 to 38.
    const struct {
        // With one tip shown, x 60 in the bar falls where the second place would stand, 45 to 80,
        // and does not count because that place is hidden. The point 1, 1 is inside the bar but in
        // the margin before the first place, and 10, 10 is outside the bar altogether.
        int x, y, in;
    } points[] = {{428 + 10, 568 + 10, 1}, {428 + 60, 568 + 10, 0}, {428 + 1, 568 + 1, 0}, {10, 10, 0}};
    for (const auto& p : points) EXPECT_EQ(bar->MouseCursorInWindow(0, 0, p.x, p.y), p.in) << p.x;
}

// The description's subject and page text are drawn into its cached
// picture, in the window's own coordinates, before its children; a frame
// with the cache kept draws them no more.
TEST_F(EventTipWindowsTest, TheDescriptionsSubjectAndPageLieInItsCacheUnderItsChildren) {
    auto* window = Load<KOrvanTextImageDescriptionDlg>(kDescriptionLayout);
    ASSERT_NE(window, nullptr);
    // InitWindow reads the page caption, so the string has to be set before the call below.
    SetUIStrings({{KOrvanTextImageDescriptionDlg::kPageCaptionUIString, u"Page "}});
    window->InitWindow();
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;  // "Notice A": 8 x 7 x 18 / 14 = 72 pixels
    SEventTipData tip = m_Tips[0];
    tip.m_byType = 4;
    // For this tip the window takes its pages from the content list; a single entry gives "Page 1
    // / 1".
    tip.m_vecContents = {16613};
    window->ShowWindow(eShow_Show, 0);
    window->SetEventTipData(&tip);
    // Only the next frame's calls are to be looked at. It is the one that fills the cache, so the
    // subject, the page text and the Close caption all appear in it.
    renderer.ClearCalls();
    window->RenderWindow(KPoint{0, 0}, 0);
    const auto texts = renderer.Calls("DrawText");
    std::vector<std::u16string> order;
    for (const auto& call : texts) order.push_back(call.text);
    const auto subject = std::find(order.begin(), order.end(), u"Notice A");
    const auto page = std::find(order.begin(), order.end(), u"Page 1 / 1");
    const auto close = std::find(order.begin(), order.end(), u"Close");
    ASSERT_NE(subject, order.end());
    ASSERT_NE(page, order.end());
    ASSERT_NE(close, order.end());
    EXPECT_LT(subject - order.begin(), close - order.begin()) << "the subject lies under the children";
    EXPECT_LT(page - order.begin(), close - order.begin()) << "the page text lies under the children";
    // 322 is the middle of the 644 wide window and 36 is half of the subject's 72 pixels. No
    // window position is added, because the cached picture has its own origin.
    EXPECT_EQ(texts[size_t(subject - order.begin())].args[0], 322 - 36) << "in the window's cache";
    EXPECT_EQ(texts[size_t(subject - order.begin())].args[1], 52);
    EXPECT_EQ(texts[size_t(page - order.begin())].args[1], 544);
    renderer.ClearCalls();
    window->RenderWindow(KPoint{0, 0}, 0);
    for (const auto& call : renderer.Calls("DrawText")) EXPECT_NE(call.text, u"Notice A") << "kept in the cache";
}

TEST_F(EventTipWindowsTest, TheDescriptionPagesThroughItsContents) {
    auto* window = Load<KOrvanTextImageDescriptionDlg>(kDescriptionLayout);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->m_pViewer && window->m_pPrevButton && window->m_pNextButton);
    // The layout reader answers its own texts: the caption is read again
    // with the game's.
    SetUIStrings({{KOrvanTextImageDescriptionDlg::kPageCaptionUIString, u"Page "}});
    window->InitWindow();
    SEventTipData tip = m_Tips[0];
    tip.m_byType = 4;
    tip.m_vecContents = {16613, 16615, 16612};
    window->SetEventTipData(&tip);
    // Each step goes on from the page the last one left. State 2 is disabled and 0 is normal: the
    // back button is off on page 1, the next button on page 3, and a step past either end changes
    // nothing. A null action checks the state right after the tip was set.
    const struct {
        const char* name;
        void (KOrvanTextImageDescriptionDlg::*action)();
        const char16_t* page;
        int prev, next;
    } steps[] = {
        {"first", nullptr, u"Page 1 / 3", 2, 0},
        {"back does nothing", &KOrvanTextImageDescriptionDlg::OnPrevPage, u"Page 1 / 3", 2, 0},
        {"next", &KOrvanTextImageDescriptionDlg::OnNextPage, u"Page 2 / 3", 0, 0},
        {"next", &KOrvanTextImageDescriptionDlg::OnNextPage, u"Page 3 / 3", 0, 2},
        {"past the last", &KOrvanTextImageDescriptionDlg::OnNextPage, u"Page 3 / 3", 0, 2},
        {"back", &KOrvanTextImageDescriptionDlg::OnPrevPage, u"Page 2 / 3", 0, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.action) (window->*s.action)();
        EXPECT_EQ(std::u16string(window->m_strPage.View()), s.page);
        EXPECT_EQ(window->m_pPrevButton->m_nButtonState, s.prev);
        EXPECT_EQ(window->m_pNextButton->m_nButtonState, s.next);
        EXPECT_GT(window->m_pViewer->m_vecChild.Count(), 0);
    }
    // Showing again starts on the first page.
    window->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(std::u16string(window->m_strPage.View()), u"Page 1 / 3");

    // An empty list still counts as one page, "Page 1 / 1", but leaves the viewer without
    // children. With one entry the page text is the same and the viewer is filled. Both page
    // buttons are off in either case.
    const struct {
        std::vector<int32_t> contents;
        const char16_t* page;
        bool viewerEmpty;
    } cases[] = {{{}, u"Page 1 / 1", true}, {{16613}, u"Page 1 / 1", false}};
    for (const auto& c : cases) {
        tip.m_vecContents = c.contents;
        // The window already holds this same record. Setting it again must still read the changed
        // list and not be skipped because the pointer is equal.
        window->SetEventTipData(&tip);
        EXPECT_EQ(std::u16string(window->m_strPage.View()), c.page);
        EXPECT_EQ(window->m_pPrevButton->m_nButtonState, eButtonState_Disabled);
        EXPECT_EQ(window->m_pNextButton->m_nButtonState, eButtonState_Disabled);
        EXPECT_EQ(window->m_pViewer->m_vecChild.Count() == 0, c.viewerEmpty);
    }
    // Cancel does hide this window, while the tip window stays open on it.
    window->OnCancel();
    EXPECT_TRUE(window->IsHidden());
}

TEST_F(EventTipWindowsTest, TheWindowsLetGoBeforeTheRecordsAreFreed) {
    KOrvanEventTipButtonDlg* bar = Bar();
    auto* window = Load<KOrvanEventTipWindowDlg>(kTipWindowLayout);
    auto* description = Load<KOrvanTextImageDescriptionDlg>(kDescriptionLayout);
    ASSERT_TRUE(bar && window && description);
    CEventTipManager* tips = Singletons().Fresh<CEventTipManager>();
    // Five records for four places, so one of them is held only in the bar's list and must be let
    // go from there too.
    for (int i = 0; i < 5; ++i) {
        auto tip = std::make_unique<SEventTipData>(m_Tips[i]);
        // The bar takes the plain pointer before the record is moved into the manager's vector.
        // Moving a unique_ptr does not move the record, so the pointer stays good for as long as
        // the manager owns it.
        bar->UpdateItem(tip.get(), 0);
        tips->m_vecEventTipData.push_back(std::move(tip));
    }
    window->SetEventTipData(tips->m_vecEventTipData[0].get());
    description->SetEventTipData(tips->m_vecEventTipData[1].get());
    // This frees the records and the manager itself, so tips must not be used after it. The bar,
    // its places and both windows have to have dropped their pointers by the time it returns.
    tips->Destroy();
    EXPECT_FALSE(CEventTipManager::Exists());
    EXPECT_TRUE(bar->m_vecItems.empty());
    EXPECT_EQ(bar->m_nShowCount, 0);
    for (KSubButtonEventTip* place : bar->m_pPlaces) EXPECT_EQ(place->m_pNotify, nullptr);
    EXPECT_TRUE(bar->IsHidden());
    EXPECT_EQ(window->m_pEventTip, nullptr);
    EXPECT_EQ(description->m_pEventTip, nullptr);
}

}  // namespace
