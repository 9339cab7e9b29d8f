#pragma once
// KTreeCtrl: a hierarchy of CTreeNode records shown as indented rows of
// text with open/close buttons, connecting lines, a vertical scroll bar, a
// hover colour, a selection mark and tips for captions that had to be
// shortened (layout class "KTreeCtrl").
//
// Owners create nodes (usually of their own CTreeNode subclasses), insert
// them with AddNode, refresh the layout with UpdateTreeLayout and react to
// clicks by overriding OnClickNode or the node's OnClick. GotoTag opens and
// selects a node by a path of captions. The tree owns every node inserted
// into it.
//
// Children, taken by position in InitWindow: 0 the scroll bar, 1 the picture
// of a closed node's button, 2 the picture of an open node's button; each is
// optional.
//
// A node whose m_bHidden is set is left out with its whole subtree by every
// walk (row count, row lookup, drawing, hit test); its siblings after it
// still show.
//
// Main thread only.
#include <cstdint>

#include "core/KMath.h"
#include "core/KVector.h"
#include "ui/KWindowBase.h"

class KScrollBar;

class CTreeNode {
public:
    CTreeNode() = default;
    virtual ~CTreeNode() = default;
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;

    // The caption at (x offset + left, top) in the normal or hover colour.
    virtual void RenderNormal(int32_t xOffset);
    virtual void RenderHover(int32_t xOffset);
    // The selection mark (a cut of "NCOMPO.UIBUT" at alpha 128) over the
    // node's rectangle.
    virtual void RenderSelected(int32_t xOffset);
    virtual int OnClick() { return 0; }

    struct SRect {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        bool Contains(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    };

    KBasicString m_strCaption;  // as drawn (shortened with "..." in the English regions)
    KColor m_NormalColor{255, 0, 0, 0};
    KColor m_HoverColor{255, 0, 0, 255};
    int32_t m_nFontSize = 14;
    SRect m_rcNode;  // screen rectangle at the last drawing
    int32_t m_nTextWidth = 0;
    int32_t m_nTextHeight = 0;
    int32_t m_bExpand = 1;
    int32_t m_bHidden = 0;
    KBasicString m_strFullCaption;  // the tip
    int32_t m_bShortened = 0;
    CTreeNode* m_pParent = nullptr;
    CTreeNode* m_pNextSibling = nullptr;
    CTreeNode* m_pFirstChild = nullptr;
};

enum ETreeAddMode : int32_t {
    eTreeAdd_FirstChild = 0,
    eTreeAdd_After = 1,
    eTreeAdd_LastChild = 2,
};

class KTreeCtrl : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KTreeCtrl)
public:
    static constexpr int32_t kCaptionMargin = 18;  // AddNode's room: width - scroll bar - this
    static constexpr int32_t kMaxTagParts = 5;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnMouseWheel(int32_t delta) override;
    int OnKey(uint8_t key) override;
    void OnLeaveWindow() override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    using KWindowBase::MouseCursorInWindow;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;

    // Recounts the rows and pages and sets the scroll bar up; in the English
    // regions every caption is shortened again to the room its row has.
    virtual void UpdateTreeLayout();
    // A node with children opens or closes; one without becomes the
    // selection. Then the node's OnClick, whose result is returned.
    virtual int OnClickNode(CTreeNode* node, const KPoint& point);

    // Inserts a node the caller made (the tree owns it from then on): mode 0
    // first child of target, 1 right after target, 2 last child of target
    // (a null target is the root). Null, and nothing inserted, for a null
    // node or another mode, or mode 1 after the root.
    CTreeNode* AddNode(CTreeNode* node, CTreeNode* target, const KBasicString& caption, int32_t fontSize,
                       const KColor* color, int32_t mode);
    void UpdateScrollBar();
    int32_t CountVisibleNodes() const;
    // The node's row in display order; -1 when it is not shown.
    int32_t GetNodeRow(const CTreeNode* node) const;
    void SetAllExpand(int32_t open);
    // Deletes the node's descendants and, unless it is the root, the node.
    void DeleteNode(CTreeNode* node);
    // Deletes node, its following siblings and all their descendants; the
    // pointer becomes null.
    void DeleteNodeList(CTreeNode*& node);
    // 0 when a node is found by the captions of the tag's parts (at most
    // five), else -1.
    int GotoTag(const KBasicString& tag, char16_t separator);
    // The shown node whose last drawn rectangle holds the point, or null.
    CTreeNode* NodeAt(const KPoint& point, CTreeNode* first) const;

    void SetScrollBarUpPic(const KBasicString& p0, const KBasicString& p1, const KBasicString& p2,
                           const KBasicString& p3);
    void SetScrollBarDownPic(const KBasicString& p0, const KBasicString& p1, const KBasicString& p2,
                             const KBasicString& p3);
    void SetScrollBarBarPic(const KBasicString& picture);

    int32_t m_nNodeButtonWidth = 12;
    int32_t m_nNodeButtonHeight = 12;
    int32_t m_nTreeNodeOffsetX = 16;
    int32_t m_nTreeNodeOffsetY = 16;  // the row height, at least 1
    int32_t m_nFirstRow = 0;
    int32_t m_nRowCount = 0;
    int32_t m_nRowsPerPage = 0;
    KPoint m_ptMouse{0, 0};
    CTreeNode* m_pSelectNode = nullptr;
    CTreeNode* m_pRootNode = nullptr;  // owned
    KScrollBar* m_pScrollBar = nullptr;
    int32_t m_nScrollBarWidth = 0;
    KColor m_LineColor{255, 255, 255, 255};
    KWindowBase* m_pCollapsedPic = nullptr;
    KWindowBase* m_pExpandedPic = nullptr;

protected:
    struct SClip {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };
    // Draws the node's sibling chain from y down; the height used.
    int32_t DrawNode(CTreeNode* node, int32_t x, int32_t y, const SClip& clip, KVector<KVector3>& points);
    void DrawRow(CTreeNode* node, int32_t x, int32_t y, const SClip& clip, KVector<KVector3>& points);

private:
    void DeleteSubtree(CTreeNode* node);
    bool ScrollBarShown() const;
    KVector<KVector3> m_vecLinePoints;
};
