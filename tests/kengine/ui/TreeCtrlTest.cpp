// The tree control: rows and their indents, lines, clicks that open, close
// and select, GotoTag, the wheel, Escape, English shortening with its tip,
// hidden nodes and bad layouts (a row height of 0 or less, no children).
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "PlatformText.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "files/KSystemConfig.h"
#include "render/TransitionManager.h"
#include "ui/KLayoutReader.h"
#include "ui/KScrollBar.h"
#include "ui/KTip.h"
#include "ui/KTreeCtrl.h"

namespace {

// The scroll bar takes the right 16 of the tree's 200 pixels: 184 + 16 = 200. Of the two pictures
// the first becomes the closed button and the second the open one, so their order matters. Both
// use the same picture here, so a test that must tell them apart passes its own children.
const char* const kTreeChildren =
    "<Child Kind=\"KScrollBar\" X=\"184\" Width=\"16\" Height=\"160\"/>"
    "<Child Kind=\"KSimplePicture\" Width=\"12\" Height=\"12\" Hidden=\"1\" CutPicSet=\"NCOMPO.UIBUT\"/>"
    "<Child Kind=\"KSimplePicture\" Width=\"12\" Height=\"12\" Hidden=\"1\" CutPicSet=\"NCOMPO.UIBUT\"/>";

// A node that counts its clicks.
class TreeCtrlTestNode : public CTreeNode {
public:
    // Returns the new count, so the first click gives 1.
    int OnClick() override { return ++m_nClicks; }
    int m_nClicks = 0;
};

// Fixed text sizes make each position computable by hand: 10 pixels a character, 14 high. Trees
// come from Tree(), nodes from Add(), and a test draws before it clicks or reads m_rcNode.
class TreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Region 0 leaves captions whole; the shortening test sets 3 before it adds nodes.
        m_Region.Set(0);
        m_Renderer.m_fCharWidth = 10.0f;
        m_Renderer.m_fFontHeight = 14.0f;
        m_ui.Layouts({{2, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 300, 200, 2, 0, {0}, "D");
        // A fatal failure here makes gtest skip the test body, so tests use m_pDialog without
        // checking it.
        ASSERT_NE(m_pDialog, nullptr);
    }

    // A tree at (10, 10) in the dialog (screen 110, 110), 200 x 160: ten
    // rows of 16 pixels a page.
    KTreeCtrl* Tree(const std::string& attributes = "", const char* children = kTreeChildren) {
        // The 8 x 8 size is only a placeholder; the layout text below sets the real place and
        // size.
        auto* tree = static_cast<KTreeCtrl*>(m_pDialog->AddClientWindow(u"KTreeCtrl", 0, 0, 8, 8, 0, 0));
        if (!tree) return nullptr;
        // The attributes go inside the start tag, so they must be whole name="value" pairs; an
        // empty children string gives a tree without scroll bar or buttons.
        const std::string xml = "<T Width=\"200\" Height=\"160\" X=\"10\" Y=\"10\" " + attributes + ">" + children + "</T>";
        TiXmlDocument document;
        if (!LayoutParseText(document, xml.c_str(), u"tree")) return nullptr;
        // Properties and children come from the layout first, then InitWindow runs on the finished
        // set.
        tree->XMLSetProperties(document.RootElement());
        tree->InitWindow();
        return tree;
    }
    // Mode 0 puts the node first among the target's children, 1 right after the target as its
    // sibling, and 2 last among the children. A null target stands for the root.
    static TreeCtrlTestNode* Add(KTreeCtrl* tree, CTreeNode* target, const char16_t* caption, int32_t mode = 2) {
        auto* node = new TreeCtrlTestNode();
        const KColor black{255, 0, 0, 0};
        // A refused node still belongs to the caller and is deleted here; an accepted one belongs
        // to the tree, and tests must not delete it.
        if (!tree->AddNode(node, target, KBasicString(caption), 14, &black, mode)) {
            delete node;
            return nullptr;
        }
        return node;
    }
    // Draws the tree alone, at the dialog's screen corner and outside the cache pass. The recorded
    // calls and line points are both emptied first, so what a test reads comes from this draw
    // only.
    void Draw(KTreeCtrl* tree) {
        m_Renderer.ClearCalls();
        m_Renderer.m_vec2DLinePoints.clear();
        tree->RenderWindow(KPoint{100, 100}, 0);
    }
    // Captions in drawing order, which is row order from the top; rows scrolled out or hidden are
    // missing.
    std::vector<std::u16string> DrawnCaptions() {
        std::vector<std::u16string> texts;
        for (const auto& call : m_Renderer.Calls("DrawText")) texts.push_back(call.text);
        return texts;
    }
    // Takes screen coordinates and goes through the window manager, so finding the window under
    // the point and moving the focus are tested too.
    void Click(int32_t x, int32_t y) {
        m_ui.Cursor(x, y);
        m_ui.Manager()->OnMouseMove(KPoint{x, y}, 0, 0);
        m_ui.Manager()->OnLButtonDown(KPoint{x, y});
        m_ui.Manager()->OnLButtonUp(KPoint{x, y});
    }

    // Members are destroyed in reverse order: the windows in m_ui go first, while the renderer and
    // the region still exist.
    RegionScope m_Region;
    EngineTestRenderer m_Renderer;
    WindowTestScope m_ui;
    KTestDialog* m_pDialog = nullptr;
};

}  // namespace

TEST_F(TreeCtrlTest, RowsIndentsAndConnectingLines) {
    KTreeCtrl* tree = Tree();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->m_pScrollBar, nullptr);
    EXPECT_EQ(tree->m_nScrollBarWidth, 16);
    CTreeNode* a = Add(tree, nullptr, u"A");
    CTreeNode* a1 = Add(tree, a, u"A1");
    CTreeNode* a2 = Add(tree, a, u"A2");
    CTreeNode* b = Add(tree, nullptr, u"B");
    tree->UpdateTreeLayout();
    EXPECT_EQ(tree->m_nRowCount, 4);
    EXPECT_EQ(tree->m_nRowsPerPage, 10);
    const CTreeNode* nodes[] = {a, a1, a2, b};
    // Rows are numbered depth first, a parent before its children: A 0, A1 1, A2 2, B 3.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tree->GetNodeRow(nodes[i]), i);
    EXPECT_EQ(a1->m_nTextWidth, 20);
    EXPECT_EQ(a1->m_nTextHeight, 14);

    Draw(tree);
    EXPECT_EQ(DrawnCaptions(), (std::vector<std::u16string>{u"A", u"A1", u"A2", u"B"}));
    // Node left, caption x (12 further for a node with children) and top.
    struct Row {
        const CTreeNode* node;
        // The tree starts at 100 + 10 = 110. Each level adds 16 to the left edge and each row 16
        // to the top, so A2 in row 2 has left 126 and top 110 + 2 * 16 = 142.
        int32_t left, textX, top;
    } const rows[] = {{a, 110, 122, 110}, {a1, 126, 126, 126}, {a2, 126, 126, 142}, {b, 110, 110, 158}};
    const auto texts = m_Renderer.Calls("DrawText");
    ASSERT_EQ(texts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].node->m_rcNode.left, rows[i].left);
        EXPECT_EQ(rows[i].node->m_rcNode.top, rows[i].top);
        // The node's rectangle is as high as its text, 14, not as the row, 16.
        EXPECT_EQ(rows[i].node->m_rcNode.bottom, rows[i].top + 14);
        EXPECT_EQ(texts[size_t(i)].args[0], rows[i].textX);
        EXPECT_EQ(texts[size_t(i)].args[1], rows[i].top);
    }
    // Left edge, 12 for the button, then one character of 10.
    EXPECT_EQ(a->m_rcNode.right, 110 + 12 + 10);
    // Lines of A's children, one list of segments: across to the caption and
    // up to the parent's row.
    ASSERT_EQ(m_Renderer.Count("Draw2DLine"), 1u);
    EXPECT_EQ(m_Renderer.Last("Draw2DLine").args[1], 2.0);
    // Points come in pairs, one pair a segment. A1's row starts at 126, so its line runs across at
    // 126 + 8 = 134, from 116 to 124, just short of the caption at 126; then it goes up to 120 in
    // A's row. A2 does the same from 142 + 8 = 150, over A1's upright.
    const std::vector<KVector3> expected = {{116, 134, 0}, {124, 134, 0}, {116, 134, 0}, {116, 120, 0},
                                            {116, 150, 0}, {124, 150, 0}, {116, 150, 0}, {116, 120, 0}};
    ASSERT_EQ(m_Renderer.m_vec2DLinePoints.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m_Renderer.m_vec2DLinePoints[i].x, expected[i].x) << i;
        EXPECT_EQ(m_Renderer.m_vec2DLinePoints[i].y, expected[i].y) << i;
    }
    // While a screen transition runs, the rows are drawn without lines.
    g_bTransitionSettled = 0;
    Draw(tree);
    // The flag is global, so it is set back before the checks; left at 0 it would take the lines
    // from later tests too.
    g_bTransitionSettled = 1;
    EXPECT_EQ(m_Renderer.Count("Draw2DLine"), 0u);
    EXPECT_EQ(m_Renderer.Count("DrawText"), 4u);
    // Nothing goes into the dialog's cache.
    m_Renderer.ClearCalls();
    // The last argument 1 asks for the cache pass.
    tree->RenderWindow(KPoint{100, 100}, 1);
    EXPECT_EQ(m_Renderer.Count("DrawText"), 0u);
}

TEST_F(TreeCtrlTest, ClicksOpenCloseAndSelect) {
    KTreeCtrl* tree = Tree();
    ASSERT_NE(tree, nullptr);
    TreeCtrlTestNode* a = Add(tree, nullptr, u"A");
    Add(tree, a, u"A1");
    Add(tree, a, u"A2");
    TreeCtrlTestNode* b = Add(tree, nullptr, u"B");
    tree->UpdateTreeLayout();
    Draw(tree);
    // A has children, so the click closes it and does not select it. The node's own OnClick runs
    // all the same.
    Click(115, 115);  // on A
    EXPECT_EQ(a->m_bExpand, 0);
    EXPECT_EQ(tree->m_nRowCount, 2);
    EXPECT_EQ(a->m_nClicks, 1);
    EXPECT_EQ(tree->m_pSelectNode, nullptr);
    // With A closed B moves up from 158 to 110 + 16 = 126, which is where the next click aims.
    Draw(tree);
    EXPECT_EQ(DrawnCaptions(), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(b->m_rcNode.top, 126);
    Click(112, 130);  // on B
    EXPECT_EQ(tree->m_pSelectNode, b);
    EXPECT_EQ(b->m_nClicks, 1);
    EXPECT_EQ(KWindowManager::GetFocus(), tree);
    Draw(tree);
    bool marked = false;
    // A's button uses the same picture name, so the name alone would not prove the mark. The top
    // byte of the colour must be 128, about half opaque.
    for (const auto& call : m_Renderer.Calls("DrawTileName"))
        marked = marked || (call.text == u"NCOMPO.UIBUT" && call.args[0] == 40.0 && call.args[1] == 61.0 &&
                            (uint32_t(call.args[9]) >> 24) == 128u);
    EXPECT_TRUE(marked);
    // A double click neither opens nor selects.
    m_ui.Manager()->OnLButtonDBClick(KPoint{115, 115});
    EXPECT_EQ(a->m_bExpand, 0);
    EXPECT_EQ(tree->m_pSelectNode, b);
}

// The open and closed buttons are drawn at their row's corner, whatever
// place the layout gives the two picture windows in the tree.
TEST_F(TreeCtrlTest, TheButtonsLieAtTheRowsCornerWhereverTheLayoutPutsTheirPictures) {
    // Both pictures get a place away from 0, 0 and a name of their own, so a layout offset added
    // by mistake or a swapped button would show.
    const char* children =
        "<Child Kind=\"KScrollBar\" X=\"184\" Width=\"16\" Height=\"160\"/>"
        "<Child Kind=\"KSimplePicture\" X=\"70\" Y=\"90\" Width=\"12\" Height=\"12\" Hidden=\"1\" "
        "CutPicSet=\"T.CLOSED\"/>"
        "<Child Kind=\"KSimplePicture\" X=\"50\" Y=\"30\" Width=\"12\" Height=\"12\" Hidden=\"1\" "
        "CutPicSet=\"T.OPEN\"/>";
    KTreeCtrl* tree = Tree("", children);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->m_pCollapsedPic && tree->m_pExpandedPic);
    ASSERT_EQ(tree->m_pExpandedPic->m_nX, 50);
    TreeCtrlTestNode* a = Add(tree, nullptr, u"A");
    Add(tree, a, u"A1");
    TreeCtrlTestNode* b = Add(tree, nullptr, u"B");
    Add(tree, b, u"B1");
    // Setting the field directly does not go through a click, so the layout is updated afterwards.
    b->m_bExpand = 0;
    tree->UpdateTreeLayout();
    Draw(tree);
    // Place of the first draw of the named picture. If it was not drawn the result is -1, -1,
    // which no node matches, as the rows start at 110.
    auto first = [this](const char16_t* name) {
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text == name) return std::pair<double, double>{call.args[2], call.args[3]};
        return std::pair<double, double>{-1, -1};
    };
    EXPECT_EQ(first(u"T.OPEN"), (std::pair<double, double>{double(a->m_rcNode.left), double(a->m_rcNode.top)}));
    EXPECT_EQ(first(u"T.CLOSED"), (std::pair<double, double>{double(b->m_rcNode.left), double(b->m_rcNode.top)}));
}

TEST_F(TreeCtrlTest, GotoTagOpensSelectsAndScrolls) {
    KTreeCtrl* tree = Tree();
    ASSERT_NE(tree, nullptr);
    CTreeNode* a = Add(tree, nullptr, u"A");
    Add(tree, a, u"A1");
    CTreeNode* a2 = Add(tree, a, u"A2");
    for (int i = 0; i < 10; ++i) Add(tree, nullptr, u"B");
    CTreeNode* p = nullptr;
    CTreeNode* chain[5] = {};
    const char16_t* names[5] = {u"P1", u"P2", u"P3", u"P4", u"P5"};
    // Each node becomes the parent of the next, which gives a chain five levels deep; the first
    // goes under the root.
    for (int i = 0; i < 5; ++i) p = chain[i] = Add(tree, p, names[i]);
    tree->UpdateTreeLayout();
    tree->SetAllExpand(0);
    // With all closed only the top level counts: A, ten times B, and P1.
    EXPECT_EQ(tree->m_nRowCount, 12);

    EXPECT_EQ(tree->GotoTag(KBasicString(u"A|A2"), u'|'), 0);
    EXPECT_EQ(tree->m_pSelectNode, a2);
    EXPECT_EQ(a->m_bExpand, 1);
    // Opening A adds A1 and A2 to the 12 rows. A2 is row 2 and can become the first row, since 14
    // rows with 10 a page scroll as far as 4.
    EXPECT_EQ(tree->m_nRowCount, 14);
    EXPECT_EQ(tree->m_nFirstRow, 2);
    EXPECT_EQ(KScrollBarBase::GetPosition(tree->m_pScrollBar), 2);

    // Six parts: the first five are matched.
    EXPECT_EQ(tree->GotoTag(KBasicString(u"P1|P2|P3|P4|P5|nothing"), u'|'), 0);
    EXPECT_EQ(tree->m_pSelectNode, chain[4]);
    for (CTreeNode* n : chain) EXPECT_EQ(n->m_bExpand, 1);
    EXPECT_EQ(tree->m_nFirstRow, tree->m_nRowCount - 10);  // as far as it scrolls

    for (const char16_t* missing : {u"A|A3", u"C", u""}) {
        SCOPED_TRACE(Platform::Utf16ToUtf8(missing));
        // A path that matches only in part fails like one that matches nothing, and the selection
        // from the last success stays.
        EXPECT_EQ(tree->GotoTag(KBasicString(missing), u'|'), -1);
    }
    EXPECT_EQ(tree->m_pSelectNode, chain[4]);
}

TEST_F(TreeCtrlTest, TheWheelScrollsByOneRowWithinTheRange) {
    KTreeCtrl* tree = Tree();
    ASSERT_NE(tree, nullptr);
    for (int i = 0; i < 30; ++i) Add(tree, nullptr, u"N");
    tree->UpdateTreeLayout();
    // 30 rows with 10 a page scroll as far as row 20, so the last five of the 25 steps change
    // nothing. A negative delta scrolls down.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(tree->OnMouseWheel(-120), 1);
    EXPECT_EQ(tree->m_nFirstRow, 20);
    Draw(tree);
    // The tenth row would start at 110 + 9 * 16 = 254 and end at 270, the same as the tree's
    // bottom at 110 + 160.
    EXPECT_EQ(DrawnCaptions().size(), 9u);  // the tenth row would end on the bottom edge
    tree->OnMouseWheel(120);
    EXPECT_EQ(tree->m_nFirstRow, 19);
    for (int i = 0; i < 25; ++i) tree->OnMouseWheel(120);
    EXPECT_EQ(tree->m_nFirstRow, 0);

    // Fewer rows than a page: the wheel leaves the first row alone.
    KTreeCtrl* small = Tree();
    ASSERT_NE(small, nullptr);
    for (int i = 0; i < 3; ++i) Add(small, nullptr, u"S");
    small->UpdateTreeLayout();
    small->OnMouseWheel(-120);
    EXPECT_EQ(small->m_nFirstRow, 0);
}

TEST_F(TreeCtrlTest, AddNodeModesAndRefusals) {
    KTreeCtrl* tree = Tree();
    ASSERT_NE(tree, nullptr);
    CTreeNode* b = Add(tree, nullptr, u"B");
    // Mode 0 puts A before the older B, and mode 1 then puts C between them.
    CTreeNode* a = Add(tree, nullptr, u"A", 0);  // first child of the root
    CTreeNode* c = Add(tree, a, u"C", 1);       // right after A
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(tree->GetNodeRow(a), 0);
    EXPECT_EQ(tree->GetNodeRow(c), 1);
    EXPECT_EQ(tree->GetNodeRow(b), 2);
    CTreeNode loose;
    const KColor black{255, 0, 0, 0};
    // The refusals in turn: an unknown mode, a sibling for the root, a node as its own target, and
    // no node at all. The node is a local variable, so the tree must not keep it; its null parent
    // shows that it was not linked.
    EXPECT_EQ(tree->AddNode(&loose, a, KBasicString(u"X"), 14, &black, 3), nullptr);
    EXPECT_EQ(tree->AddNode(&loose, tree->m_pRootNode, KBasicString(u"X"), 14, &black, 1), nullptr);
    EXPECT_EQ(tree->AddNode(&loose, &loose, KBasicString(u"X"), 14, &black, 0), nullptr);
    EXPECT_EQ(tree->AddNode(nullptr, a, KBasicString(u"X"), 14, &black, 0), nullptr);
    EXPECT_EQ(loose.m_pParent, nullptr);
    EXPECT_EQ(tree->CountVisibleNodes(), 3);

    tree->m_pSelectNode = c;
    // The selection is cleared with the node, or the tree would point at a deleted one.
    tree->DeleteNode(c);
    EXPECT_EQ(tree->m_pSelectNode, nullptr);
    tree->UpdateScrollBar();
    EXPECT_EQ(tree->m_nRowCount, 2);
    // A list of siblings goes with its subtrees and the selection among them.
    CTreeNode* x1 = Add(tree, b, u"X1");
    Add(tree, x1, u"X11");
    CTreeNode* x2 = Add(tree, b, u"X2");
    tree->m_pSelectNode = x2;
    // Adding refreshes the row count without a separate call: 2 rows plus X1, X11 and X2.
    EXPECT_EQ(tree->m_nRowCount, 5);
    // Starts at the given node and takes its later siblings too; the parent B stays, with no
    // children left.
    tree->DeleteNodeList(b->m_pFirstChild);
    EXPECT_EQ(b->m_pFirstChild, nullptr);
    EXPECT_EQ(tree->m_pSelectNode, nullptr);
    EXPECT_EQ(tree->m_nRowCount, 2);
    tree->DeleteNode(tree->m_pRootNode);  // empties the tree, keeps the root
    EXPECT_EQ(tree->CountVisibleNodes(), 0);
    ASSERT_NE(tree->m_pRootNode, nullptr);
    EXPECT_EQ(tree->m_pRootNode->m_pFirstChild, nullptr);
}

TEST_F(TreeCtrlTest, EscapeGoesToTheDialog) {
    KTreeCtrl* tree = Tree();
    ASSERT_NE(tree, nullptr);
    tree->ObtainFocus();
    // Cleared after the focus change, so the events checked below come from the key alone.
    m_ui.ClearEvents();
    m_ui.Manager()->OnKeyDown(1);
    EXPECT_EQ(KWindowManager::GetFocus(), m_pDialog);
    const std::vector<std::string> events = m_ui.Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "D.Key"), events.end());
    EXPECT_EQ(tree->OnKey(28), 0);
}

TEST_F(TreeCtrlTest, HiddenNodesAreLeftOutWithTheirSubtreesButTheirSiblingsShow) {
    KTreeCtrl* tree = Tree();
    ASSERT_NE(tree, nullptr);
    CTreeNode* a = Add(tree, nullptr, u"A");
    CTreeNode* h = Add(tree, a, u"H");
    Add(tree, h, u"H1");
    CTreeNode* a2 = Add(tree, a, u"A2");
    CTreeNode* b = Add(tree, nullptr, u"B");
    h->m_bHidden = 1;
    // H1 is not hidden itself but goes with its parent, which leaves A, A2 and B.
    tree->UpdateTreeLayout();
    EXPECT_EQ(tree->m_nRowCount, 3);
    EXPECT_EQ(tree->GetNodeRow(h), -1);
    EXPECT_EQ(tree->GetNodeRow(a2), 1);
    EXPECT_EQ(tree->GetNodeRow(b), 2);
    Draw(tree);
    EXPECT_EQ(DrawnCaptions(), (std::vector<std::u16string>{u"A", u"A2", u"B"}));
    EXPECT_EQ(a2->m_rcNode.top, 126);
    EXPECT_EQ(tree->NodeAt(KPoint{h->m_rcNode.left, h->m_rcNode.top}, tree->m_pRootNode->m_pFirstChild), nullptr);
    EXPECT_EQ(tree->GotoTag(KBasicString(u"A|H"), u'|'), -1);
    tree->SetAllExpand(0);
    EXPECT_EQ(h->m_bExpand, 1);  // left alone
    EXPECT_EQ(tree->m_nRowCount, 2);
}

TEST_F(TreeCtrlTest, EnglishRegionsShortenCaptionsAndTheHoveredOneShowsItsTip) {
    m_ui.Manager()->InitTip(WindowTestLayouts());
    KTip* tip = m_ui.Manager()->GetTip();
    ASSERT_NE(tip, nullptr);
    // Must come before the nodes are added, as AddNode already shortens: the flags are checked
    // before the first layout update.
    m_Region.Set(3);
    KTreeCtrl* tree = Tree();
    ASSERT_NE(tree, nullptr);
    CTreeNode* shortOne = Add(tree, nullptr, u"Short");
    CTreeNode* longOne = Add(tree, nullptr, u"A caption much too long for the tree");  // 360 px
    EXPECT_EQ(shortOne->m_bShortened, 0);
    EXPECT_EQ(longOne->m_bShortened, 1);
    EXPECT_EQ(longOne->m_strCaption.View().substr(longOne->m_strCaption.Length() - 3), u"...");
    // At most 166 pixels, so 16 characters with the three dots. The layout update below tightens
    // this to 154, or 15 characters.
    EXPECT_LE(longOne->m_nTextWidth, 200 - 16 - 18);
    tree->UpdateTreeLayout();
    EXPECT_EQ(longOne->m_bShortened, 1);
    EXPECT_LE(longOne->m_strCaption.Length() * 10, 200 - 16 - 14 - 16);
    // The whole text is kept beside the shortened one.
    EXPECT_EQ(longOne->m_strFullCaption, KBasicString(u"A caption much too long for the tree"));

    Draw(tree);
    m_ui.Cursor(120, 130);
    // The point lies in the second row, 126 to 140, which the draw before has placed. The tip is
    // checked after one more draw.
    tree->OnMouseMove(KPoint{100, 100}, KPoint{120, 130}, 0, 0);
    Draw(tree);
    EXPECT_FALSE(tip->IsHidden());
    // Now in the first row, 110 to 124, whose caption fits and so has no tip.
    tree->OnMouseMove(KPoint{100, 100}, KPoint{120, 114}, 0, 0);
    Draw(tree);
    EXPECT_TRUE(tip->IsHidden());
    // Over a node without a tip the tip is emptied before it is hidden.
    for (const SFormattedTextItem* item : tip->m_TextTip.m_vecItems)
        if (item) EXPECT_TRUE(item->m_strText.IsEmpty());
    // Hovered captions take the hover colour (blue).
    const auto texts = m_Renderer.Calls("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(uint32_t(texts[0].args[2]), 0xFF0000FFu);
    // Leaving puts the stored mouse point back to 0, outside the rows, so no caption stays
    // hovered.
    tree->OnLeaveWindow();
    EXPECT_EQ(tree->m_ptMouse.x, 0);
}

TEST_F(TreeCtrlTest, ARowHeightOfZeroOrLessIsTakenAsOneAndChildrenAreOptional) {
    for (const char* value : {"0", "-4"}) {
        SCOPED_TRACE(value);
        KLogCapture log;
        KTreeCtrl* tree = Tree(std::string("TreeNodeOffsetY=\"") + value + "\"");
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->m_nTreeNodeOffsetY, 1);
        EXPECT_EQ(log.Count(u"\"TreeNodeOffsetY\""), 1u);
        for (int i = 0; i < 3; ++i) Add(tree, nullptr, u"N");
        tree->UpdateTreeLayout();
        // Rows a page are the height divided by the row height, 160 / 1, which is why a row height
        // of 0 cannot be kept.
        EXPECT_EQ(tree->m_nRowsPerPage, 160);
        Draw(tree);
        // Removed so that no older tree lies at the same place when the click below looks for its
        // window.
        tree->Destroy();
    }
    KTreeCtrl* bare = Tree("", "");
    ASSERT_NE(bare, nullptr);
    // With no scroll bar and no pictures, each call below has to cope with the null pointers.
    EXPECT_EQ(bare->m_pScrollBar, nullptr);
    CTreeNode* a = Add(bare, nullptr, u"A");
    Add(bare, a, u"A1");
    bare->UpdateTreeLayout();
    bare->SetScrollBarBarPic(KBasicString(u"NCOMPO.UIBUT"));
    Draw(bare);
    EXPECT_EQ(bare->OnMouseWheel(-120), 1);
    Click(115, 115);
    EXPECT_EQ(a->m_bExpand, 0);
    // The click has just closed A, so finding A1 also means opening A again.
    EXPECT_EQ(bare->GotoTag(KBasicString(u"A|A1"), u'|'), 0);
    bare->Destroy();
}
