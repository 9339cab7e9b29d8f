/*
 * Keeps a tree of caption nodes under a root that gets no row of its own, shows it as rows of
 * equal height and scrolls it in whole rows. A node has a row when it is not hidden and the nodes
 * above it, up to the root, are shown and open. InitWindow has to run before AddNode, since it
 * makes the root and picks the scroll bar and the two button pictures out of the child list.
 * Adding, opening and closing nodes ends in UpdateScrollBar, which recounts the rows and brings
 * the first row back into range. Drawing stores a rectangle in each node it passes, and the mouse
 * handlers test the cursor against those rectangles.
 */
#include "ui/KTreeCtrl.h"

#include <tinyxml.h>

#include <algorithm>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "ui/KLayoutReader.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"
#include "ui/KWindowPictureAt.h"

IMPLEMENT_KRUNTIME_CLASS(KTreeCtrl, KWindowBase, 0)

namespace {
constexpr int32_t kTreeCtrlLogCategory = 13;
constexpr int32_t kTreeCtrlButtonRoom = 12;  // the open/close button before a caption

// Gives 0 while there is no renderer, so nodes can be added before one exists.
int32_t TreeCtrlTextWidth(const KBasicString& text, int32_t size) {
    return g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0)) : 0;
}

// Every node of a subtree, the root of it included, hidden or not.
template <class F>
void TreeCtrlForEach(CTreeNode* node, const F& visit) {
    // The walk also takes in the siblings after the node passed in, so a first child covers the
    // whole list under its parent. The links are read after the visit, so the visitor must not
    // delete the node.
    for (; node; node = node->m_pNextSibling) {
        visit(node);
        TreeCtrlForEach(node->m_pFirstChild, visit);
    }
}

// Counts rows: a hidden node drops out with all that is below it, a closed one counts as 1. An
// open node with two closed children, followed by a closed node with five, gives 1 + 2 + 1 = 4.
int32_t TreeCtrlCount(const CTreeNode* node) {
    int32_t n = 0;
    for (; node; node = node->m_pNextSibling) {
        if (node->m_bHidden) continue;
        ++n;
        if (node->m_bExpand) n += TreeCtrlCount(node->m_pFirstChild);
    }
    return n;
}

// The row counter is shared by the whole recursion and goes up only after the comparison, so it is
// the number of rows above the target. With A open over B and C, then D, looking for D passes A, B
// and C and stops at row 3. After a failed search the counter has no use.
bool TreeCtrlFindRow(const CTreeNode* node, const CTreeNode* target, int32_t& row) {
    for (; node; node = node->m_pNextSibling) {
        if (node->m_bHidden) continue;
        if (node == target) return true;
        ++row;
        if (node->m_bExpand && TreeCtrlFindRow(node->m_pFirstChild, target, row)) return true;
    }
    return false;
}
}  // namespace

// --- nodes ----------------------------------------------------------------------------

void CTreeNode::RenderNormal(int32_t xOffset) {
    // The position comes from m_rcNode, which DrawRow fills just before this call. The offset
    // leaves room for the open/close button.
    if (g_KRenderInterface)
        g_KRenderInterface->DrawText(xOffset + m_rcNode.left, m_rcNode.top, m_strCaption.c_str(), &m_NormalColor, 0, 0,
                                     m_nFontSize);
}

void CTreeNode::RenderHover(int32_t xOffset) {
    if (g_KRenderInterface)
        g_KRenderInterface->DrawText(xOffset + m_rcNode.left, m_rcNode.top, m_strCaption.c_str(), &m_HoverColor, 0, 0,
                                     m_nFontSize);
}

void CTreeNode::RenderSelected(int32_t xOffset) {
    // The first component is the alpha, so the mark is laid on at about half strength.
    const KColor mark{128, 255, 255, 255};
    KSpellTileFun::DrawSpellTile(KBasicString(u"NCOMPO.UIBUT"), 40.0f, 61.0f, 26.0f, 26.0f,
                                 float(xOffset + m_rcNode.left), float(m_rcNode.top),
                                 float(m_rcNode.right - m_rcNode.left), float(m_rcNode.bottom - m_rcNode.top), 9.0f,
                                 9.0f, 1.0f, 1.0f, 0, mark, 0, -1, 1);
}

// --- the tree -------------------------------------------------------------------------

void KTreeCtrl::class_PropertiesSetup() {}

void KTreeCtrl::Destroy() {
    K_GUARD_BEGIN
    if (m_pRootNode) {
        // Nothing is left to count or scroll: the nodes go without the
        // scroll updates DeleteNodeList makes after each one.
        DeleteSubtree(m_pRootNode);
        m_pRootNode = nullptr;
    }
    // The selection pointed into the tree that has just been deleted. The child pointers go as
    // well before the base class destroys the children they point to.
    m_pSelectNode = nullptr;
    m_pScrollBar = nullptr;
    m_pCollapsedPic = m_pExpandedPic = nullptr;
    KWindowBase::Destroy();
    K_GUARD_END(u"KTreeCtrl::Destroy")
}

// The order of the children is a contract with the layout: scroll bar first, then the picture for
// closed nodes, then the one for open nodes. Only the first is checked for its class; missing ones
// leave null pointers, which the drawing and scrolling code tests for.
void KTreeCtrl::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase* bar = m_vecChild.Count() > 0 ? m_vecChild[0] : nullptr;
    m_pScrollBar = bar && bar->IsKindOf(KRUNTIME_CLASS(KScrollBar)) ? static_cast<KScrollBar*>(bar) : nullptr;
    m_nScrollBarWidth = m_pScrollBar ? m_pScrollBar->m_nWidth : 0;
    m_pCollapsedPic = m_vecChild.Count() > 1 ? m_vecChild[1] : nullptr;
    m_pExpandedPic = m_vecChild.Count() > 2 ? m_vecChild[2] : nullptr;
    // An existing root is kept, so a second call does not lose the nodes.
    if (!m_pRootNode) m_pRootNode = new CTreeNode();
    K_GUARD_END(u"KTreeCtrl::InitWindow")
}

int KTreeCtrl::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KWindowBase::XMLSetProperties(element);
    int32_t v = 0;
    // An attribute that cannot be read leaves the present value alone.
    if (LayoutReadInt(element, "TreeNodeOffsetX", v)) m_nTreeNodeOffsetX = v;
    if (LayoutReadInt(element, "TreeNodeOffsetY", v)) {
        // The row height divides the page and row maths.
        if (v < 1) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kTreeCtrlLogCategory,
                                                u"KTreeCtrl: \"TreeNodeOffsetY\" %d taken as 1\n", v);
            v = 1;
        }
        m_nTreeNodeOffsetY = v;
    }
    return 1;
    K_GUARD_END(u"KTreeCtrl::XMLSetProperties")
}

// Links the node first and then works out its caption. Once linked, the node belongs to the tree,
// which deletes it; when nullptr comes back, nothing was linked and the node stays with the
// caller. The node should not hang in a list already, because its parent and sibling links are
// simply overwritten.
CTreeNode* KTreeCtrl::AddNode(CTreeNode* node, CTreeNode* target, const KBasicString& caption, int32_t fontSize,
                              const KColor* color, int32_t mode) {
    K_GUARD_BEGIN
    if (!node || !m_pRootNode || node == m_pRootNode) return nullptr;
    if (!target) target = m_pRootNode;
    if (node == target) return nullptr;
    switch (mode) {
    case eTreeAdd_FirstChild:
        node->m_pParent = target;
        // The old head must be saved in the new node before the head is replaced, or the rest of
        // the list would be lost.
        node->m_pNextSibling = target->m_pFirstChild;
        target->m_pFirstChild = node;
        break;
    case eTreeAdd_After:
        if (!target->m_pParent) return nullptr;  // the root has no siblings
        node->m_pParent = target->m_pParent;
        node->m_pNextSibling = target->m_pNextSibling;
        target->m_pNextSibling = node;
        break;
    case eTreeAdd_LastChild: {
        node->m_pParent = target;
        node->m_pNextSibling = nullptr;
        // Walking the links rather than the nodes lets an empty list and a filled one end in the
        // same assignment. The cost grows with the number of children, which the first-child mode
        // avoids.
        CTreeNode** link = &target->m_pFirstChild;
        while (*link) link = &(*link)->m_pNextSibling;
        *link = node;
        break;
    }
    default:
        return nullptr;
    }
    // The full text is kept beside the shown one: the tip displays it, and UpdateTreeLayout
    // shortens from it again.
    node->m_strFullCaption = caption;
    node->m_strCaption = caption;
    node->m_bShortened = 0;
    if (KSystemConfig::Instance()->IsEnglishRegion()) {
        const int32_t room = m_nWidth - m_nScrollBarWidth - kCaptionMargin;
        if (TreeCtrlTextWidth(caption, fontSize) > room) {
            KBasicString shortened;
            StringTooLongProcess1(shortened, room, fontSize, node->m_bShortened, KBasicString(u"..."), caption);
            // DrawRow shows the tip with the full caption only for nodes with this flag.
            node->m_bShortened = 1;
            node->m_strCaption = shortened;
        }
    }
    if (color) node->m_NormalColor = *color;
    node->m_nFontSize = fontSize;
    // Measured from the caption as shown, because this width sets the right edge of the rectangle
    // that is hovered and clicked.
    node->m_nTextWidth = TreeCtrlTextWidth(node->m_strCaption, fontSize);
    node->m_nTextHeight = g_KRenderInterface ? int32_t(g_KRenderInterface->GetFontHeight(fontSize, 0)) : 0;
    UpdateScrollBar();
    return node;
    K_GUARD_END(u"KTreeCtrl::AddNode")
}

// Works out the page size from the window height and row height, so it is needed after either
// changes; UpdateScrollBar only uses the stored result. A height of 200 with rows of 16 gives 12
// rows a page, and 30 rows then give a scroll range of 18.
void KTreeCtrl::UpdateTreeLayout() {
    K_GUARD_BEGIN
    const int32_t rowHeight = std::max(m_nTreeNodeOffsetY, 1);
    m_nRowCount = CountVisibleNodes();
    m_nRowsPerPage = m_nHeight / rowHeight;
    if (m_pScrollBar) {
        m_pScrollBar->m_nPage = m_nRowsPerPage;
        m_pScrollBar->SetViewRange(m_nRowsPerPage);
        m_pScrollBar->SetRange(m_nRowCount - m_nRowsPerPage);
    }
    if (m_pRootNode && KSystemConfig::Instance()->IsEnglishRegion()) {
        TreeCtrlForEach(m_pRootNode, [this](CTreeNode* node) {
            node->m_bShortened = 0;
            // A node with children gives up the width of its button, a leaf that of one indent
            // step. With width 200, a bar of 16 and font size 14, a node with children has 200 -
            // 16 - 14 - 12 = 158 left.
            const int32_t room = m_nWidth - m_nScrollBarWidth - node->m_nFontSize -
                                 (node->m_pFirstChild ? kTreeCtrlButtonRoom : m_nTreeNodeOffsetX);
            if (TreeCtrlTextWidth(node->m_strFullCaption, node->m_nFontSize) > room)
                StringTooLongProcess1(node->m_strCaption, room, node->m_nFontSize, node->m_bShortened,
                                      KBasicString(u"..."), node->m_strFullCaption);
        });
    }
    K_GUARD_END(u"KTreeCtrl::UpdateTreeLayout")
}

void KTreeCtrl::UpdateScrollBar() {
    K_GUARD_BEGIN
    m_nRowCount = CountVisibleNodes();
    // The order of min and max matters. With 5 rows and a page of 12 the difference is -7, and the
    // outer max lifts it to 0. With 30 rows, a first row of 25 comes back to 18.
    m_nFirstRow = std::max(std::min(m_nFirstRow, m_nRowCount - m_nRowsPerPage), 0);
    if (m_pScrollBar) {
        // The range goes before the position, so that the position is set against the new row
        // count.
        m_pScrollBar->SetRange(m_nRowCount - m_nRowsPerPage);
        m_pScrollBar->SetPosition(m_nFirstRow);  // its notice sets the first row
    }
    K_GUARD_END(u"KTreeCtrl::UpdateScrollBar")
}

int32_t KTreeCtrl::CountVisibleNodes() const { return m_pRootNode ? TreeCtrlCount(m_pRootNode->m_pFirstChild) : 0; }

// Gives -1 for a null node, for the root, and for a node that is hidden or lies in a hidden or
// closed branch.
int32_t KTreeCtrl::GetNodeRow(const CTreeNode* node) const {
    if (!m_pRootNode || !node) return -1;
    int32_t row = 0;
    return TreeCtrlFindRow(m_pRootNode->m_pFirstChild, node, row) ? row : -1;
}

void KTreeCtrl::SetAllExpand(int32_t open) {
    K_GUARD_BEGIN
    if (!m_pRootNode) return;
    // Hidden nodes keep their own state, but the walk still goes through them, so shown nodes
    // below a hidden one are changed too.
    TreeCtrlForEach(m_pRootNode->m_pFirstChild, [open](CTreeNode* node) {
        if (!node->m_bHidden) node->m_bExpand = open;
    });
    UpdateScrollBar();
    K_GUARD_END(u"KTreeCtrl::SetAllExpand")
}

void KTreeCtrl::DeleteNode(CTreeNode* node) {
    K_GUARD_BEGIN
    if (!node) return;
    // A node that is neither the root nor linked into a tree is not ours.
    if (node != m_pRootNode && !node->m_pParent) return;
    // Everything below goes first. For the root the work ends here: the tree is emptied, but the
    // root stays, so that nodes can be added again.
    DeleteNodeList(node->m_pFirstChild);
    if (node == m_pRootNode) return;
    // Looks for the link that points to this node, be it the parent's first-child link or a
    // sibling's, and closes the gap before the node is deleted.
    CTreeNode** link = &node->m_pParent->m_pFirstChild;
    while (*link && *link != node) link = &(*link)->m_pNextSibling;
    if (*link) *link = node->m_pNextSibling;
    if (m_pSelectNode == node) m_pSelectNode = nullptr;
    delete node;
    K_GUARD_END(u"KTreeCtrl::DeleteNode")
}

// Takes the link itself by reference and deletes the node, all later siblings and everything below
// them. The recursion goes to the end of the sibling list first, so it is as deep as the list is
// long.
void KTreeCtrl::DeleteNodeList(CTreeNode*& node) {
    K_GUARD_BEGIN
    if (!node) return;
    DeleteNodeList(node->m_pNextSibling);
    DeleteNodeList(node->m_pFirstChild);
    if (m_pSelectNode == node) m_pSelectNode = nullptr;
    delete node;
    // The owner's link has to be null before the scroll bar update, because the recount walks the
    // tree from the root and would otherwise step onto the deleted node.
    node = nullptr;
    UpdateScrollBar();
    K_GUARD_END(u"KTreeCtrl::DeleteNodeList")
}

// Follows a path of captions, one part for each level. "A/B" with '/' finds A at the top level,
// goes down to its children, finds B there and stops with both parts used. There is no way back
// up: if the first matching A has no B, a second A beside it is not tried. Up to the match nothing
// in the tree is changed.
int KTreeCtrl::GotoTag(const KBasicString& tag, char16_t separator) {
    K_GUARD_BEGIN
    KBasicString parts[kMaxTagParts];
    const int count = KParseWideStringToToken(tag.c_str(), parts, separator, kMaxTagParts);
    if (count <= 0 || !m_pRootNode) return -1;
    CTreeNode* node = m_pRootNode->m_pFirstChild;
    int i = 0;
    while (node) {
        if (!node->m_bHidden && parts[i] == node->m_strCaption) {
            if (++i == count) break;
            node = node->m_pFirstChild;
        } else {
            node = node->m_pNextSibling;
        }
    }
    if (!node) return -1;
    m_pSelectNode = node;
    // The branches must be open before GetNodeRow is asked, as it sees open branches only. The
    // node itself is opened too.
    for (CTreeNode* n = node; n; n = n->m_pParent) n->m_bExpand = 1;
    const int32_t row = GetNodeRow(node);
    if (row == -1) return -1;
    // Asks for the node at the top of the page; UpdateScrollBar pulls this back when too few rows
    // follow, so near the end the node appears lower down.
    m_nFirstRow = row;
    UpdateScrollBar();
    return 0;
    K_GUARD_END(u"KTreeCtrl::GotoTag")
}

int KTreeCtrl::OnClickNode(CTreeNode* node, const KPoint&) {
    K_GUARD_BEGIN
    if (!node) return 0;
    // A node with children only opens or closes and leaves the selection as it was; a leaf becomes
    // the selection. The node's own OnClick runs in both cases and gives the result.
    if (node->m_pFirstChild) {
        node->m_bExpand = node->m_bExpand ? 0 : 1;
        UpdateScrollBar();
    } else {
        m_pSelectNode = node;
    }
    return node->OnClick();
    K_GUARD_END(u"KTreeCtrl::OnClickNode")
}

CTreeNode* KTreeCtrl::NodeAt(const KPoint& point, CTreeNode* first) const {
    for (CTreeNode* node = first; node; node = node->m_pNextSibling) {
        if (node->m_bHidden) continue;
        if (node->m_rcNode.Contains(point.x, point.y)) return node;
        // Closed branches must be left out: drawing passes them by, so their nodes still hold the
        // rectangles from when they were last open.
        if (node->m_bExpand)
            if (CTreeNode* inner = NodeAt(point, node->m_pFirstChild)) return inner;
    }
    return nullptr;
}

void KTreeCtrl::SetScrollBarUpPic(const KBasicString& p0, const KBasicString& p1, const KBasicString& p2,
                                  const KBasicString& p3) {
    if (m_pScrollBar) m_pScrollBar->SetUpPic(p0, p1, p2, p3);
}

void KTreeCtrl::SetScrollBarDownPic(const KBasicString& p0, const KBasicString& p1, const KBasicString& p2,
                                    const KBasicString& p3) {
    if (m_pScrollBar) m_pScrollBar->SetDownPic(p0, p1, p2, p3);
}

void KTreeCtrl::SetScrollBarBarPic(const KBasicString& picture) {
    if (m_pScrollBar) m_pScrollBar->SetBarPic(picture, 0);
}

void KTreeCtrl::DeleteSubtree(CTreeNode* node) {
    // Iterative, so that a long sibling chain or a deep tree needs no stack.
    KVector<CTreeNode*> pending;
    pending.PushBack(node);
    while (pending.Count() > 0) {
        CTreeNode* n = pending[pending.Count() - 1];
        pending.Resize(pending.Count() - 1);
        // The children are noted before the node goes, since their links start in it. Siblings of
        // the starting node are not followed.
        for (CTreeNode* child = n->m_pFirstChild; child; child = child->m_pNextSibling) pending.PushBack(child);
        delete n;
    }
}

bool KTreeCtrl::ScrollBarShown() const { return m_pScrollBar && !m_pScrollBar->m_bHidden; }

// --- drawing --------------------------------------------------------------------------

void KTreeCtrl::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    // Drawn live every frame over the dialog's cache: hover, tips and
    // selection change without a dirty notice.
    if (mode == 1 || m_bHidden) return;
    // Without this flag GetAlphaLevel would return the level stored earlier, and a fade of the
    // parent would not show.
    m_bNeedCalculateAlpha = 1;
    if (GetAlphaLevel(0) == 0) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const SClip clip{x, y, x + m_nWidth, y + m_nHeight};
    m_vecLinePoints.Resize(0);
    // The start lies above the window by the rows scrolled away: with first row 3 and rows of 16,
    // it is 48 pixels up. All open rows are then walked, and DrawRow decides which are drawn.
    if (m_pRootNode && m_pRootNode->m_pFirstChild)
        DrawNode(m_pRootNode->m_pFirstChild, x, y - m_nFirstRow * std::max(m_nTreeNodeOffsetY, 1), clip,
                 m_vecLinePoints);
    // The connecting lines of all rows go out in one call. The base class draws the children after
    // that, so the scroll bar lies over the rows.
    if (g_bTransitionSettled && g_KRenderInterface && m_vecLinePoints.Count() > 0)
        g_KRenderInterface->Draw2DLine(&m_LineColor, m_vecLinePoints, 2);
    KWindowBase::RenderWindow(origin, mode);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KTreeCtrl::RenderWindow")
}

// Returns the height its rows took, so that the caller can place the next sibling. With rows of
// 16, an open node with two closed children uses 16 + 32, and its sibling starts 48 pixels below
// it.
int32_t KTreeCtrl::DrawNode(CTreeNode* node, int32_t x, int32_t y, const SClip& clip, KVector<KVector3>& points) {
    const int32_t rowHeight = std::max(m_nTreeNodeOffsetY, 1);
    int32_t used = 0;
    for (; node; node = node->m_pNextSibling) {
        if (node->m_bHidden) continue;
        DrawRow(node, x, y + used, clip, points);
        used += rowHeight;
        if (node->m_bExpand && node->m_pFirstChild)
            used += DrawNode(node->m_pFirstChild, x + m_nTreeNodeOffsetX, y + used, clip, points);
    }
    return used;
}

void KTreeCtrl::DrawRow(CTreeNode* node, int32_t x, int32_t y, const SClip& clip, KVector<KVector3>& points) {
    const int32_t rowHeight = std::max(m_nTreeNodeOffsetY, 1);
    // The rectangle is stored before the test for visible rows, so rows scrolled out get a new
    // place as well. Otherwise NodeAt could hit them where they used to be.
    CTreeNode::SRect& rc = node->m_rcNode;
    rc.left = x;
    rc.top = y;
    rc.right = std::min(x + kTreeCtrlButtonRoom + node->m_nTextWidth,
                        ScrollBarShown() ? clip.right - m_nScrollBarWidth : clip.right);
    rc.bottom = y + node->m_nTextHeight;
    // A row that would cross the upper or lower edge is left out whole, since nothing here cuts a
    // row.
    if (!(y + rowHeight < clip.bottom && y >= clip.top)) return;

    int32_t xOffset = 0;
    if (node->m_pFirstChild) {
        if (KWindowBase* pic = node->m_bExpand ? m_pExpandedPic : m_pCollapsedPic) {
            // Exactly at the row's corner, whatever the picture's own place
            // in the tree.
            DrawWindowPictureAt(*pic, float(rc.left), float(rc.top), KColor{255, 255, 255, 255});
        }
        xOffset = kTreeCtrlButtonRoom;
    }
    // The mark goes before the caption, so that the text stays on top of it.
    if (node == m_pSelectNode) node->RenderSelected(xOffset);
    // OnLeaveWindow stores (0, 0) for "no cursor", hence the test for zero.
    if (m_ptMouse.x != 0 && m_ptMouse.y != 0 && rc.Contains(m_ptMouse.x, m_ptMouse.y)) {
        KTip* tip = KWindowManager::Exists() ? KWindowManager::Instance()->GetTip() : nullptr;
        if (tip) {
            if (node->m_bShortened) {
                tip->SetTip(node->m_strFullCaption);
                tip->SetPosition(m_ptMouse, eTipStart_Cursor, eTipDir_Left, 0, 0);
                tip->ShowWindow(eShow_Show, 0);
            } else if (!tip->m_bHidden) {
                // A node without a tip empties the tip before hiding it.
                tip->SetTip(KBasicString());
                tip->ShowWindow(eShow_Hide, 0);
            }
        }
        node->RenderHover(xOffset);
    } else {
        node->RenderNormal(xOffset);
    }
    if (node->m_pParent && node->m_pParent != m_pRootNode) {
        // Nodes of the top level have no line. For the others the vertical line stands 6 pixels
        // inside the parent's left edge: a child at 120 with an indent of 20 has its parent at
        // 100, and the line is at 106.
        const float t = float(rc.left - m_nTreeNodeOffsetX + 6);
        const float m = float(rc.top + rowHeight / 2);
        // The parent was placed earlier in the same pass, so its rectangle is current. With its
        // top at 40 and rows of 16, the line ends at 50, or at the window's upper edge when the
        // parent is scrolled out.
        const float end = float(std::max(node->m_pParent->m_rcNode.top + rowHeight - 6, clip.top));
        // Points are used in pairs: the first two are the horizontal stroke, the last two the
        // vertical one.
        points.PushBack(KVector3{t, m, 0.0f});
        points.PushBack(KVector3{t + float(m_nTreeNodeOffsetX / 2), m, 0.0f});
        points.PushBack(KVector3{t, m, 0.0f});
        points.PushBack(KVector3{t, end, 0.0f});
    }
}

// --- mouse and keys -------------------------------------------------------------------

int KTreeCtrl::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    // Only remembered here; DrawRow finds the hovered node from it when the window is next drawn.
    m_ptMouse = cursor;
    return KWindowBase::OnMouseMove(origin, cursor, dx, dy);
}

void KTreeCtrl::OnLeaveWindow() {
    m_ptMouse = KPoint{0, 0};
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
}

int KTreeCtrl::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KWindowBase::OnLButtonDown(origin, cursor);
    // Taken after the children have handled the press, so the focus ends up at the tree even if
    // one of them asked for it.
    ObtainFocus();
    return 1;
    K_GUARD_END(u"KTreeCtrl::OnLButtonDown")
}

int KTreeCtrl::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KWindowBase::OnLButtonUp(origin, cursor);
    // Nodes react to the release of the button, not to the press. NodeAt works with the rectangles
    // of the last drawing.
    if (m_pRootNode && m_pRootNode->m_pFirstChild)
        if (CTreeNode* node = NodeAt(cursor, m_pRootNode->m_pFirstChild)) OnClickNode(node, cursor);
    return 1;
    K_GUARD_END(u"KTreeCtrl::OnLButtonUp")
}

// The children get a double click as a plain release, and no node is looked up, so this event
// itself opens or closes nothing.
int KTreeCtrl::OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KWindowBase::OnLButtonUp(origin, cursor);
    return 1;
    K_GUARD_END(u"KTreeCtrl::OnLButtonDBClick")
}

int KTreeCtrl::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (!m_pScrollBar || m_pScrollBar->m_bHidden || delta == 0) return 1;
    // One call moves by one row, however large the delta is; its sign alone gives the direction.
    // The event counts as handled even when there is nothing to scroll.
    if (delta < 0)
        // Never below the first row, also when everything fits on a page.
        m_nFirstRow = std::max(std::min(m_nFirstRow + 1, m_nRowCount - m_nRowsPerPage), 0);
    else
        m_nFirstRow = std::max(m_nFirstRow - 1, 0);
    m_pScrollBar->SetPosition(m_nFirstRow);
    return 1;
    K_GUARD_END(u"KTreeCtrl::OnMouseWheel")
}

void KTreeCtrl::OnScrollBarNotify(int32_t position) { m_nFirstRow = position; }

int KTreeCtrl::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != 1) return 0;
    KWindowBase* root = GetRootParentDialog();
    if (!root || root == this) return 0;
    // The focus is released first, which may give it to some ancestor, and then goes to the root,
    // which gets the same key. A tree without a parent leaves the key unhandled.
    ReleaseFocus();
    root->ObtainFocus();
    return root->OnKey(1);
    K_GUARD_END(u"KTreeCtrl::OnKey")
}

int KTreeCtrl::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    // The scroll bar is asked first, so the cursor counts as inside the tree over a bar that lies
    // outside the tree's own rectangle.
    if (m_pScrollBar && m_pScrollBar->MouseCursorInWindow(ox + m_nX, oy + m_nY, px, py)) return 1;
    return KWindowBase::MouseCursorInWindow(ox, oy, px, py);
}
