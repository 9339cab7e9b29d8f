/*
 * Runs the guide tip dialog and both help windows on layouts and help tables that the tests build
 * themselves. The fixture writes the tables into a scratch tree and then initialises the string
 * and help managers from them, so the data must be complete before that point. Tests load dialogs
 * from layout text, drive them with ticks, commands and tree clicks, and read the result from the
 * tip queue, the viewer lines, the drawn text and the recorded messages. A clicked tip joins the
 * two halves: its info window can open the help book at a topic.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "HelpTestTables.h"
#include "KLogCapture.h"
#include "RecordingSoundInterface.h"
#include "ValueScope.h"
#include "ViewerTestSupport.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "ui/GuideTipMessages.h"
#include "ui/HelpInfoManager.h"
#include "ui/KButton.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "base/StringInfoManager.h"

namespace {

// The dialog looks for its KTipInfo as child 0, so that child has to stay first. The size of
// TipButtonPic, 32 x 30, becomes the size of the tip icons. The info window starts hidden and
// appears when a tip is clicked.
const std::string kGuideTipLayout =
    R"(<Layout><Dialog Class="KOrvanGuideTipDlg" Width="1024" Height="768">)"
    R"(<TipButtonPic CutPicSet="SYS.042" CutPicX="0" CutPicY="0" CutPicWidth="32" CutPicHeight="30"/>)"
    R"(<TipButtonHoverPic CutPicSet="SYS.044" CutPicX="0" CutPicY="0" CutPicWidth="32" CutPicHeight="30"/>)"
    R"(<Child Kind="KTipInfo" X="681" Y="260" Width="330" Height="240" Hidden="1">)"
    R"(<Child Kind="KButton" X="304" Y="6" Width="20" Height="20"/>)"
    R"(<Child Kind="KButton" X="230" Y="208" Width="88" Height="24"/>)"
    R"(<Child Kind="KOrvanTextImageViewer" X="10" Y="34" Width="310" Height="168"/>)"
    R"(</Child></Dialog></Layout>)";

// The help windows find their children by position: the tree has to be child 3 and the viewer
// child 4, counted from 0. The button and the two plain windows in front fill places 0 to 2, so
// removing one of them would shift the others.
std::string HelpLayout(const char* className) {
    return std::string(R"(<Layout><Dialog Class=")") + className + R"(" Width="600" Height="500">)" +
           R"(<Child Kind="KButton" X="574" Y="6" Width="20" Height="20"/>)"
           R"(<Child Kind="KWindowBase" X="0" Y="0" Width="600" Height="30"/>)"
           R"(<Child Kind="KWindowBase" X="10" Y="36" Width="180" Height="454"/>)"
           R"(<Child Kind="KHelpTreeCtrl" X="10" Y="36" Width="180" Height="454"/>)"
           R"(<Child Kind="KOrvanTextImageViewer" X="200" Y="36" Width="390" Height="454"/>)"
           R"(</Dialog></Layout>)";
}

// Holds the help data and the small helpers the tests share. The members are built before the
// constructor body runs, so the open version is already 3 when the managers load their tables.
class GuideTipAndHelpTest : public GameTestFixture {
protected:
    GuideTipAndHelpTest() : m_Tree("guidetip"), m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 3) {
        m_Renderer.m_fCharWidth = 10.0f;
        // Each row serves one case: topic 10 has two lines split by <BR>, topic 20 has no text,
        // topic 30 is the only one of its group and is not visible, and topic 40 sits alone in
        // group "A".
        m_Help.m_strHelp = HelpTestTables::Row(5, "Basics", 10, "Moving", "Walk<BR>Run") +
                           HelpTestTables::Row(5, "Basics", 20, "Talking", "") +
                           HelpTestTables::Row(6, "Hidden", 30, "Secret", "x", "0\t0\t0") +
                           HelpTestTables::Row(7, "A", 40, "B", "deep");
        // Texts for pages that have none of their own: 16603 is shown for a topic with empty text
        // and 16604 for an index without a topic. 16613 is the page of the tip that the click test
        // opens.
        m_Help.AddString(16603, "Empty page");
        m_Help.AddString(16604, "No page");
        m_Help.AddString(16613, "Tip page");
        // The files have to be written before the two Init calls below, which fill fresh managers
        // from them.
        m_Help.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        EXPECT_EQ(Singletons().Fresh<CHelpInfoManager>()->Init(), 0);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    }
    template <class T>
    T* Load(const std::string& layout, KRuntimeClass* wanted) {
        // Gives null unless the layout yields exactly one dialog of the wanted class or of a class
        // derived from it. The IsKindOf check is what makes the static_cast valid, so T and wanted
        // have to name the same class.
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
        return dialogs.size() == 1 && dialogs[0]->IsKindOf(wanted) ? static_cast<T*>(dialogs[0]) : nullptr;
    }
    KOrvanGuideTipDlg* Guide() {
        auto* guide = Load<KOrvanGuideTipDlg>(kGuideTipLayout, KRUNTIME_CLASS(KOrvanGuideTipDlg));
        if (guide) guide->ShowWindow(eShow_Show, 0);
        return guide;
    }
    // Lists the help string numbers from front to back. The front tip is the one whose turn it is.
    static std::vector<int32_t> Queue(const KOrvanGuideTipDlg* guide) {
        std::vector<int32_t> ids;
        for (const auto& tip : guide->m_vecTipButtons) ids.push_back(tip.m_pData->m_nHelpStringID);
        return ids;
    }
    // Moves time in steps of 0.5 s, so 2.0 s is four ticks. A time between two steps is rounded
    // up, 0.75 s to 1.0 s; where quarters matter the tests call TickWindow directly.
    static void Tick(KOrvanGuideTipDlg* guide, double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.5) guide->TickWindow(nullptr, 0.5);
    }
    size_t BubbleTexts(KOrvanGuideTipDlg* guide, const std::u16string& text) {
        // Earlier draw calls are dropped first, so the count covers this one frame only. A text
        // counts only if it matches as a whole.
        m_Renderer.ClearCalls();
        guide->RenderWindow(KPoint{0, 0}, 0);
        size_t count = 0;
        for (const auto& call : m_Renderer.Calls("DrawText")) count += call.text == text;
        return count;
    }

    EngineTestRenderer m_Renderer;
    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_OpenVersion;
    HelpTestTables m_Help;
};

TEST_F(GuideTipAndHelpTest, TipsQueueOncePerHelpStringAndOnlyForcedOnesWithEventTips) {
    KOrvanGuideTipDlg* guide = Guide();
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(guide->m_pTipInfo, nullptr);
    EXPECT_EQ(guide->m_nButtonWidth, 32);
    EXPECT_EQ(guide->m_nButtonHeight, 30);
    guide->PopTip(1, 500, KBasicString(u"a"), 0);
    guide->PopTip(2, 500, KBasicString(u"b"), 1);  // the same help string: nothing
    EXPECT_EQ(Queue(guide), std::vector<int32_t>{500});
    // Icons sit at the right edge: 1024 - 32 - 4.
    EXPECT_EQ(guide->m_vecTipButtons[0].m_pButton->m_nX, 988);
    EXPECT_EQ(guide->m_vecTipButtons[0].m_pButton->m_nY, 223);
    // The icon sounds "MSYS.124" when clicked.
    auto* icon = dynamic_cast<KButtonBase*>(guide->m_vecTipButtons[0].m_pButton);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->m_strLClickSound, KBasicString(u"MSYS.124"));
    // With event tips switched on, an unforced tip is dropped: 501 never enters the queue, while
    // 502, forced by the last argument, goes in front of 500.
    Switches().Set(FO_ENABLEEVENTTIP, 1);
    guide->PopTip(3, 501, KBasicString(u"c"), 0);
    guide->PopTip(4, 502, KBasicString(u"d"), 1);
    EXPECT_EQ(Queue(guide), (std::vector<int32_t>{502, 500}));
}

TEST_F(GuideTipAndHelpTest, TipsTakeTurnsShowTheirBubbleAndStandStillWhileHovered) {
    KOrvanGuideTipDlg* guide = Guide();
    ASSERT_NE(guide, nullptr);
    // Tip 1 has the text "a", tip 2 "b" and tip 3 "c", so the text that is drawn tells which tip
    // is showing its bubble.
    for (int32_t id : {1, 2, 3}) guide->PopTip(id, id, KBasicString(std::u16string(1, char16_t(u'a' + id - 1))), 0);
    EXPECT_EQ(Queue(guide), (std::vector<int32_t>{3, 2, 1}));  // new tips go in front
    // The bubble for the first 2.2 s of the 3 s.
    Tick(guide, 2.0);
    EXPECT_EQ(BubbleTexts(guide, u"c"), 1u);
    // This brings the front tip to 2.25 s, just past the 2.2 s limit for the bubble, while its
    // turn still has 0.75 s to go.
    guide->TickWindow(nullptr, 0.25);
    EXPECT_EQ(BubbleTexts(guide, u"c"), 0u);
    // Hovered: neither the show time nor the turn moves, the blink goes on.
    guide->OnIntoWindow();
    const int32_t alpha = guide->m_nHighlightAlpha;
    guide->TickWindow(nullptr, 0.25);
    guide->TickWindow(nullptr, 0.5);
    EXPECT_NE(guide->m_nHighlightAlpha, alpha);
    Tick(guide, 5.0);
    EXPECT_EQ(Queue(guide), (std::vector<int32_t>{3, 2, 1}));
    // Still the 3 - 2.25 = 0.75 s left from before the pointer came, although 0.25 + 0.5 + 5 =
    // 5.75 s have passed under it.
    EXPECT_FLOAT_EQ(guide->FirstTip()->m_fShowTime, 0.75f);
    guide->OnLeaveWindow();
    // After 3 s the first goes to the back; then the next one.
    guide->TickWindow(nullptr, 0.75);
    EXPECT_EQ(Queue(guide), (std::vector<int32_t>{2, 1, 3}));
    EXPECT_TRUE(guide->m_vecTipButtons[2].m_pButton->IsHidden());
    Tick(guide, 3.0);
    EXPECT_EQ(Queue(guide), (std::vector<int32_t>{1, 3, 2}));
    // The second has run out: the first stays in front, without its bubble.
    Tick(guide, 3.0);
    EXPECT_EQ(Queue(guide), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(BubbleTexts(guide, u"a"), 0u);
    // A fresh tip goes in front of the first one that ran out.
    guide->PopTip(4, 4, KBasicString(u"d"), 0);
    EXPECT_EQ(Queue(guide), (std::vector<int32_t>{4, 1, 3, 2}));
}

TEST_F(GuideTipAndHelpTest, AClickOpensTheTipPageTellsTheServerAndRemovesTheTip) {
    KOrvanGuideTipDlg* guide = Guide();
    auto* help = Load<KOrvanHelpDlg>(HelpLayout("KOrvanHelpDlg"), KRUNTIME_CLASS(KOrvanHelpDlg));
    ASSERT_TRUE(guide && help);
    guide->PopTip(7, 16613, KBasicString(u"Moving tip"), 1);
    guide->PopTip(8, 14000, KBasicString(u"other"), 0);
    Sent();
    // New tips go in front, so the tip added first, with help string 16613, is at index 1 and the
    // later one at index 0.
    KButton* icon = guide->m_vecTipButtons[1].m_pButton;
    // Passes the icon's own command word and parameter, which is how the dialog tells which tip
    // was clicked.
    guide->OnCommand(icon->LClickCommandWord(), icon->m_nParam);
    EXPECT_EQ(Queue(guide), std::vector<int32_t>{14000});
    // The third value depends on the tip: 3 for a forced one, 1 for the other below. The tip's own
    // number is in the payload, 7 here and 8 there.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, kGuideTipMainType, 3, {0, 7, 0, 1}}}));
    KTipInfo* info = guide->m_pTipInfo;
    EXPECT_FALSE(info->IsHidden());
    EXPECT_EQ(std::u16string(info->GetStaticText(0).View()), u"Moving tip");
    EXPECT_EQ(ViewerLineTexts(info->m_pViewer), (std::vector<std::string>{"Tip page@14", ""}));
    // The tip's text is a help-link key: the link button shows and opens the book there.
    EXPECT_FALSE(info->m_pLinkButton->IsHidden());
    // The link has the form that GotoHelpTag takes, captions from the group down joined by a
    // backslash. Following it shows the two lines of topic 10.
    EXPECT_EQ(std::u16string(info->m_strHelpLink.View()), u"Basics\\Moving");
    info->OnLinkToHelpDialg();
    EXPECT_FALSE(help->IsHidden());
    EXPECT_EQ(ViewerLineTexts(help->m_pViewer), (std::vector<std::string>{"Walk@14", "Run@14", ""}));
    // The other tip is not forced: 40/1; no link, no link button.
    Sent().Clear();
    // The icon has to be fetched again: the clicked tip has left the queue, and the remaining one
    // is at index 0.
    icon = guide->m_vecTipButtons[0].m_pButton;
    guide->OnCommand(icon->LClickCommandWord(), icon->m_nParam);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, kGuideTipMainType, 1, {0, 8, 0, 1}}}));
    EXPECT_TRUE(info->m_pLinkButton->IsHidden());
    EXPECT_TRUE(guide->m_vecTipButtons.empty());
    // The close button hides the info window.
    info->OnCommand(info->m_pCloseButton->LClickCommandWord(), info->m_pCloseButton->m_nParam);
    EXPECT_TRUE(info->IsHidden());
}

TEST_F(GuideTipAndHelpTest, TheHelpBookShowsVisibleTopicsPagesAndTags) {
    for (const char* name : {"KOrvanHelpDlg", "KOrvanHelpExtendDlg"}) {
        SCOPED_TRACE(name);
        // Both windows are loaded through their common base class, so the same checks have to hold
        // for each of them.
        auto* help = Load<KOrvanHelpVirClass>(HelpLayout(name), KRUNTIME_CLASS(KOrvanHelpVirClass));
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(help->m_pTree && help->m_pViewer);
        // Groups with a visible item, each with its items, in order.
        std::vector<std::u16string> groups;
        for (CTreeNode* node = help->m_pTree->m_pRootNode->m_pFirstChild; node; node = node->m_pNextSibling) {
            groups.emplace_back(node->m_strCaption.View());
            // Index -1 marks a group, which has no page of its own. "Hidden" is missing from the
            // list because its only topic is not visible, and a group without a visible topic gets
            // no node.
            EXPECT_EQ(static_cast<CHelpTreeNode*>(node)->m_nIndex, -1);
            EXPECT_NE(node->m_pFirstChild, nullptr);
        }
        EXPECT_EQ(groups, (std::vector<std::u16string>{u"Basics", u"A"}));
        struct Case {
            int32_t index;
            std::vector<std::string> lines;
        };
        // Topic 10 shows its own text, topic 20 exists but is empty and gets string 16603, and 99
        // is no topic at all and gets string 16604.
        for (const Case& c : std::vector<Case>{{10, {"Walk@14", "Run@14", ""}},
                                               {20, {"Empty page@14", ""}},
                                               {99, {"No page@14", ""}}}) {
            help->ShowExposition(c.index);
            EXPECT_EQ(ViewerLineTexts(help->m_pViewer), c.lines) << c.index;
        }
        // A group alone has no page.
        EXPECT_EQ(help->GotoHelpTag(KBasicString(u"A\\B"), u'\\'), 0);
        EXPECT_EQ(ViewerLineTexts(help->m_pViewer), (std::vector<std::string>{"deep@14", ""}));
        // Three more levels under "B": a six-part tag reaches the fifth.
        CTreeNode* parent = help->m_pTree->m_pRootNode->m_pFirstChild->m_pNextSibling->m_pFirstChild;
        for (const char16_t* caption : {u"C", u"D", u"E"}) {
            auto* node = new CHelpTreeNode;
            // The added nodes borrow topic 10, so reaching "E" can be seen by its page as well as
            // by the selected node.
            node->m_nIndex = 10;
            parent = help->m_pTree->AddNode(node, parent, KBasicString(caption), 14, nullptr, eTreeAdd_LastChild);
            ASSERT_NE(parent, nullptr);
        }
        // The sixth part matches nothing and there is no node with that name, yet the call returns
        // 0 and selects "E", the fifth level.
        EXPECT_EQ(help->GotoHelpTag(KBasicString(u"A\\B\\C\\D\\E\\nowhere"), u'\\'), 0);
        EXPECT_EQ(help->m_pTree->m_pSelectNode, parent);
        EXPECT_EQ(ViewerLineTexts(help->m_pViewer), (std::vector<std::string>{"Walk@14", "Run@14", ""}));
        // A group is a valid target, so the result is 0, but its index of -1 leads to the page for
        // a missing topic. Only a tag whose first part is unknown, as below, gives -1.
        EXPECT_EQ(help->GotoHelpTag(KBasicString(u"Basics"), u'\\'), 0);
        EXPECT_EQ(ViewerLineTexts(help->m_pViewer), (std::vector<std::string>{"No page@14", ""}));
        EXPECT_EQ(help->GotoHelpTag(KBasicString(u"Nothing\\Here"), u'\\'), -1);
        // Shown again: collapsed, nothing chosen, an empty page.
        help->ShowWindow(eShow_Hide, 0);
        help->ShowWindow(eShow_Show, 0);
        EXPECT_EQ(help->m_pTree->m_pSelectNode, nullptr);
        EXPECT_TRUE(help->m_pViewer->m_vecLines.Count() == 0);
        EXPECT_EQ(help->m_pTree->m_pRootNode->m_pFirstChild->m_bExpand, 0);
        help->OnCancel();
        EXPECT_TRUE(help->IsHidden());
    }
}

// A leaf clicked in either tree shows its page in the region's help window
// (2085 in the English regions, else 2055); a group only opens or closes.
// Each show sounds the window's show sound.
TEST_F(GuideTipAndHelpTest, ATreeClickShowsThePageInTheRegionsHelpWindowAndAShowSounds) {
    Singletons().Fresh<KOrvansWindowManager>();
    SoundRequestRecorder sounds;
    auto* help = Load<KOrvanHelpDlg>(HelpLayout("KOrvanHelpDlg"), KRUNTIME_CLASS(KOrvanHelpDlg));
    auto* extend = Load<KOrvanHelpExtendDlg>(HelpLayout("KOrvanHelpExtendDlg"), KRUNTIME_CLASS(KOrvanHelpExtendDlg));
    ASSERT_TRUE(help && extend && help->m_pTree && extend->m_pViewer);
    help->m_strShowSound = u"HELP.OPEN";
    extend->m_strShowSound = u"HELP.WIDE";
    // Hiding each window first makes the following call a real change from hidden to shown. One
    // request per window is expected, in the order of the loop.
    for (KOrvanHelpVirClass* window : {static_cast<KOrvanHelpVirClass*>(help), static_cast<KOrvanHelpVirClass*>(extend)}) {
        window->ShowWindow(eShow_Hide, 0);
        window->ShowWindow(eShow_Show, 0);
    }
    EXPECT_EQ(sounds.Requests(), (std::vector<std::string>{"HELP.OPEN", "HELP.WIDE"}));
    CTreeNode* group = help->m_pTree->m_pRootNode->m_pFirstChild;  // "Basics"
    ASSERT_TRUE(group && group->m_pFirstChild);
    CTreeNode* moving = group->m_pFirstChild;
    struct Case {
        int32_t region;
        std::vector<std::string> plain, english;
    };
    // The click is made in the same tree both times; only the region decides which viewer is
    // filled. Region 1 uses the plain window and region 3 the extended one, and the other viewer
    // has to stay empty.
    for (const Case& c : std::vector<Case>{{1, {"Walk@14", "Run@14", ""}, {}}, {3, {}, {"Walk@14", "Run@14", ""}}}) {
        SCOPED_TRACE(c.region);
        ValueScope<int32_t> region(KSystemConfig::Instance()->m_nRegionNo, c.region);
        // Both viewers are emptied first, or the page from the previous region would still be
        // there and hide a wrong target.
        help->m_pViewer->ClearSubWindow();
        extend->m_pViewer->ClearSubWindow();
        help->m_pTree->OnClickNode(group, KPoint{0, 0});  // a group: no page anywhere
        EXPECT_TRUE(ViewerLineTexts(help->m_pViewer).empty() && ViewerLineTexts(extend->m_pViewer).empty());
        help->m_pTree->OnClickNode(moving, KPoint{0, 0});
        // The selection stays in the tree that was clicked, even when the page appears in the
        // other window.
        EXPECT_EQ(help->m_pTree->m_pSelectNode, moving);
        EXPECT_EQ(ViewerLineTexts(help->m_pViewer), c.plain);
        EXPECT_EQ(ViewerLineTexts(extend->m_pViewer), c.english);
    }
}

TEST_F(GuideTipAndHelpTest, LayoutsWithoutTheirChildrenAreLoggedAtLoad) {
    // The capture has to be open before the layouts load, because the messages are written while
    // the dialogs are being set up.
    KLogCapture log;
    // The single button is child 0, so places 3 and 4 are empty. Loading still succeeds and the
    // dialog comes back without tree and viewer.
    auto* help = Load<KOrvanHelpDlg>(
        R"(<Layout><Dialog Class="KOrvanHelpDlg" Width="600" Height="500"><Child Kind="KButton" X="1" Y="1" Width="9" Height="9"/></Dialog></Layout>)",
        KRUNTIME_CLASS(KOrvanHelpDlg));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(log.Contains(u"KOrvanHelpVirClass::InitWindow() dialog 2055: layout child 3 (KHelpTreeCtrl) or 4 "
                             u"(KOrvanTextImageViewer) missing"))
        << log.Dump();
    // Without a tree even "Basics", which is in the help table, cannot be found, so the answer is
    // -1.
    EXPECT_EQ(help->GotoHelpTag(KBasicString(u"Basics"), u'\\'), -1);
    help->ShowExposition(10);  // no viewer: nothing to show, nothing breaks
    // Here child 0 exists but is a KButton, so it is the class check on the child that fails and
    // leaves the dialog without its info window.
    auto* guide = Load<KOrvanGuideTipDlg>(
        R"(<Layout><Dialog Class="KOrvanGuideTipDlg" Width="1024" Height="768"><Child Kind="KButton" X="1" Y="1" Width="9" Height="9"/></Dialog></Layout>)",
        KRUNTIME_CLASS(KOrvanGuideTipDlg));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(log.Contains(u"KOrvanGuideTipDlg::InitWindow() layout child 0 is not a KTipInfo")) << log.Dump();
    guide->PopTip(1, 16613, KBasicString(u"x"), 0);
    KButton* icon = guide->m_vecTipButtons[0].m_pButton;
    guide->OnCommand(icon->LClickCommandWord(), icon->m_nParam);  // no tip info window: the tip still goes
    EXPECT_TRUE(guide->m_vecTipButtons.empty());
}

}  // namespace
