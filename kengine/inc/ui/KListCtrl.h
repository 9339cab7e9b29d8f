#pragma once
// KListCtrl: the toolkit's multi-column list, and its rows and cells.
//
// A row (KListItem) is a picture, a label and one cell per column; a cell
// holds a chain of cell contents (KListItemContent) shown one below the
// other: a picture, a check box, a label, a text, an integer, a float, a
// child window or a whole nested row (type codes 0 to 7 of AddContent).
//
// The control stacks its rows (ListItemPack: a row and its place, selection
// and ordinal), scrolls them in whole rows with the vertical scroll bar of
// its layout, keeps a hover row and a selection, and reports to its owner
// only through the five callbacks below (plain functions or bound handlers)
// and the rows' and contents' own click callbacks; it sends no OnCommand.
// Rows, pictures and the selection are drawn in render mode 1 (into the
// dialog's cache; every change that alters them ends with OnDirtyNotify);
// each frame only the hover picture (and the labels when they are drawn
// apart from their rows) is drawn.
//
// A layout lists four leading children, by position: 0 the hover picture,
// 1 the selection picture, 2 the scroll bar, 3 the picture under each row;
// each is optional.
//
// Main thread only.
#include <cstdint>
#include <functional>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KVector.h"
#include "ui/KFormattedTextData.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowBase.h"

class KListCtrl;
class KListItem;
class KScrollBarBase;

// ---- cell contents -----------------------------------------------------------------------

// The type codes of KListItem::AddContent.
enum EListItemContentType : int32_t {
    eListContent_Image = 0,
    eListContent_CheckBox = 1,
    eListContent_Label = 2,
    eListContent_String = 3,
    eListContent_Integer = 4,
    eListContent_Float = 5,
    eListContent_Composite = 6,
    eListContent_WinObject = 7,
};

// One content of a cell. Offsets are set as value plus padding; the row
// places its contents when it draws them. A content owns the contents
// chained after it.
class KListItemContent {
public:
    using ClickFn = std::function<int(KListItemContent* content)>;

    KListItemContent();
    virtual ~KListItemContent();
    KListItemContent(const KListItemContent&) = delete;
    KListItemContent& operator=(const KListItemContent&) = delete;

    virtual void Destroy() = 0;
    // origin: the column origin in the render mode's coordinates.
    virtual void Render(const KPoint& origin, int32_t mode) = 0;
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    // x within the column, y within the row.
    virtual int OnClick(int32_t x, int32_t y) = 0;
    // True when this content sorts after the other.
    virtual bool operator_biggerthan(KListItemContent* other) { return false; }
    virtual void SetColor(const KColor& color) {}
    virtual void SetTextStyle(int32_t style) {}
    virtual void GetString(KBasicString& out) {}
    virtual void SetString(const KBasicString& text) {}
    virtual void AddMultiLineColor(const KColor& color) {}
    virtual void AddMultiLineMode(int32_t style) {}
    virtual int QueryTip(int32_t x, int32_t y, int32_t screenX, int32_t screenY) { return 0; }

    void SetHide(int32_t hide);
    void SetOffsetX(int32_t x);
    void SetOffsetY(int32_t y);
    void SetOwnerItem(KListItem* row) { m_pOwnerItem = row; }
    // Appends at the end of this content's chain (taking ownership).
    void AppendContent(KListItemContent* content);

    int32_t m_bHide = 0;
    KListItem* m_pOwnerItem = nullptr;
    ClickFn m_pfnClick;
    int32_t m_nOffsetX = 0;
    int32_t m_nOffsetY = 0;
    int32_t m_nPaddingX = 0;
    int32_t m_nPaddingY = 0;
    int32_t m_nAlign = 6;  // 0 left, 1 right, 4 centre, 6 none
    KListItemContent* m_pNext = nullptr;  // owned
    int32_t m_nMaxWidth = 0;
    int32_t m_bTipEnabled = 0;  // 1 in the English regions
    int32_t m_bTextCut = 0;
    KBasicString m_strTip;
    KFormattedTextData m_TipData;

protected:
    // m_pfnClick's answer, 0 without one.
    int RunClickCallback();
    // The list control of the owner row, or null.
    KListCtrl* OwnerListCtrl() const;
};

class KListItemImage : public KListItemContent {
public:
    void Destroy() override {}
    void Render(const KPoint& origin, int32_t mode) override;
    int32_t GetWidth() override { return m_bCollapsed ? 0 : m_nWidth; }
    int32_t GetHeight() override { return m_bCollapsed ? 0 : m_nHeight; }
    int OnClick(int32_t x, int32_t y) override { return RunClickCallback(); }
    void SetColor(const KColor& color) override { m_Color = color; }
    void SetPic(const KBasicString& name, float width, float height, float cutX, float cutY, float jambWidth,
                float jambHeight);

    KColor m_Color{255, 255, 255, 255};
    SCutPicData m_Pic;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_bCollapsed = 0;
};

class KListItemCheckBox : public KListItemContent {
public:
    void Destroy() override { m_strShownPic.Empty(); }
    void Render(const KPoint& origin, int32_t mode) override;
    int32_t GetWidth() override { return m_nWidth; }
    int32_t GetHeight() override { return m_nHeight; }
    // Toggles (and swaps the shown picture), then the click callback.
    int OnClick(int32_t x, int32_t y) override;

    KBasicString m_strShownPic;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    KBasicString m_strCheckedPic;
    KBasicString m_strUncheckedPic;
    int32_t m_bChecked = 0;
};

// The one-line text of the label, integer and float contents: drawn at the
// list's text size (14) in its colour, measured when the text is set, its
// height the text size; a click runs the click callback. The kinds differ
// in their value and their order only.
class KListItemTextCell : public KListItemContent {
public:
    static constexpr int32_t kTextSize = 14;

    explicit KListItemTextCell(const char16_t* text = u"") : m_strText(text) {}
    void Destroy() override { m_strText.Empty(); }
    void Render(const KPoint& origin, int32_t mode) override;
    int32_t GetWidth() override { return m_nWidth; }
    int32_t GetHeight() override { return kTextSize; }
    int OnClick(int32_t x, int32_t y) override { return RunClickCallback(); }
    void SetColor(const KColor& color) override { m_Color = color; }

    KColor m_Color{255, 255, 255, 255};
    KBasicString m_strText;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = kTextSize;

protected:
    // The text shown and its tip; measures it.
    void SetText(const KBasicString& text);
};

class KListItemLabel : public KListItemTextCell {
public:
    bool operator_biggerthan(KListItemContent* other) override;
    void SetLabel(const KBasicString& text) { SetText(text); }
};

class KListItemString : public KListItemContent {
public:
    void Destroy() override { m_strText.Empty(); }
    void Render(const KPoint& origin, int32_t mode) override;
    int32_t GetWidth() override { return m_nWidth; }
    int32_t GetHeight() override { return m_nHeight; }
    int OnClick(int32_t x, int32_t y) override { return RunClickCallback(); }
    bool operator_biggerthan(KListItemContent* other) override;
    void SetColor(const KColor& color) override { m_Color = color; }
    void SetTextStyle(int32_t style) override { m_nTextStyle = style; }
    void GetString(KBasicString& out) override { out = m_strText; }
    void SetString(const KBasicString& text) override;
    void AddMultiLineColor(const KColor& color) override { m_vecLineColor.PushBack(color); }
    void AddMultiLineMode(int32_t style) override { m_vecLineStyle.PushBack(style); }
    int QueryTip(int32_t x, int32_t y, int32_t screenX, int32_t screenY) override;
    void SetFontSize(int32_t size);
    // Stores the flag and measures the text again.
    void SetMultilineMode(int32_t multiline);

    KColor m_Color{255, 255, 255, 255};
    int32_t m_nFontSize = 14;
    KBasicString m_strText;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_bMultiline = 0;
    int32_t m_nTextStyle = 0;  // 0 plain, 1 shadow, 2 outline
    int32_t m_nLineHeight = 0;
    KVector<KColor> m_vecLineColor;
    KVector<int32_t> m_vecLineStyle;

private:
    void DrawLines(int32_t x, int32_t y, bool english, int32_t mode);
};

class KListItemInteger : public KListItemTextCell {
public:
    KListItemInteger() : KListItemTextCell(u"0") {}
    bool operator_biggerthan(KListItemContent* other) override;
    using KListItemTextCell::SetColor;
    // A null colour does nothing.
    void SetColor(const KColor* color) {
        if (color) SetColor(*color);
    }
    void SetValue(int32_t value);

    int32_t m_nValue = 0;
};

class KListItemFloat : public KListItemTextCell {
public:
    KListItemFloat() : KListItemTextCell(u"0.0") {}
    bool operator_biggerthan(KListItemContent* other) override;
    // The text is the value with one decimal ("%.1f").
    void SetValue(float value);

    float m_fValue = 0.0f;
};

// A child window of the list control shown in a cell of a visible row.
class KListItemWinObject : public KListItemContent {
public:
    ~KListItemWinObject() override;
    // Removes the window from the list control and forgets it.
    void Destroy() override;
    void Render(const KPoint& origin, int32_t mode) override;
    int32_t GetWidth() override { return m_pWindow ? m_pWindow->m_nWidth : 0; }
    int32_t GetHeight() override { return m_pWindow ? m_pWindow->m_nHeight : 0; }
    int OnClick(int32_t x, int32_t y) override { return 0; }
    // A hidden child of the owner row's list control, made by class name at
    // (0, 0) with the size; null without a list control or for a class
    // that is no window.
    KWindowBase* SetWinObject(const char16_t* className, int32_t width, int32_t height);

    KWindowBase* m_pWindow = nullptr;
};

// ---- rows ----------------------------------------------------------------------------

class KListItem {
public:
    using ClickFn = std::function<int(KListItem* row)>;

    KListItem();
    ~KListItem();
    KListItem(const KListItem&) = delete;
    KListItem& operator=(const KListItem&) = delete;

    // A content of the type code (0 to 7; else null) owned by the row: at
    // the end of the chain of cell column when it exists, else a new last
    // cell (so column -1 always opens a new one).
    KListItemContent* AddContent(int32_t type, int32_t column);
    // The same for a content the caller made (the row takes it; null gives
    // null).
    KListItemContent* AddContent(KListItemContent* content, int32_t column);
    // The first content of cell n; a bad n is fatal ("Fatal Error").
    KListItemContent* GetContent(int32_t n);
    int32_t GetContentCount() const { return m_vecContents.Count(); }
    void SetBackGround(const KBasicString& name, const KColor& color, float width, float jambWidth);
    void SetBackGround(const KBasicString& name, const KColor& color);
    void Reposition();
    int32_t GetWidth();
    int32_t GetHeight();
    // full 0 outside mode 1: the label only.
    void Render(const KPoint& origin, int32_t mode, int32_t full);
    // Point local to the row. The hit cell's first content, the control's
    // column notice, then the row's callback (whose answer is returned).
    int OnClick(const KPoint& point);
    int OnDBClick(const KPoint& point);
    // Deletes the contents and empties the picture and the label.
    void Destroy();

    void SetListCtrl(KListCtrl* control) { m_pListCtrl = control; }
    void SetColumnWidths(KVector<int32_t>* widths) { m_pvecColumnWidth = widths; }
    void SetColumnSpacing(int32_t* spacing) { m_pnColumnSpace = spacing; }
    void SetClickCallback(ClickFn callback) { m_pfnClick = std::move(callback); }
    void SetDBClickCallback(ClickFn callback) { m_pfnDBClick = std::move(callback); }
    KListCtrl* GetListCtrl() const { return m_pListCtrl; }

    KVector<KListItemContent*> m_vecContents;  // owned: the first content of each cell
    KListItemImage m_Image;
    KListItemLabel m_Label;
    KBasicString m_strTip;
    KFormattedTextData m_TipData;
    int32_t m_nImageX = 0;
    int32_t m_nImageY = 0;
    int32_t m_nLabelX = 0;
    int32_t m_nLabelY = 0;
    KVector<int32_t>* m_pvecColumnWidth = nullptr;  // not owned
    int32_t* m_pnColumnSpace = nullptr;             // not owned
    int32_t m_nMinHeight = 0;
    ClickFn m_pfnClick;
    ClickFn m_pfnDBClick;
    KListCtrl* m_pListCtrl = nullptr;
    int32_t m_bCenterContents = 0;
    SCutPicData m_BackPic;
    KColor m_BackColor{255, 0, 0, 0};

private:
    int32_t ColumnSpace() const { return m_pnColumnSpace && *m_pnColumnSpace > 0 ? *m_pnColumnSpace : 0; }
    // True with the fixed width of column i in out.
    bool FixedColumnWidth(int32_t i, int32_t& out) const;
    int ClickCells(const KPoint& point, bool hiddenToo);
};

// A whole nested row in a cell.
class KListItemCompositeContent : public KListItemContent {
public:
    KListItemCompositeContent();
    void Destroy() override { m_Item.Destroy(); }
    void Render(const KPoint& origin, int32_t mode) override;
    int32_t GetWidth() override { return m_Item.GetWidth(); }
    int32_t GetHeight() override;
    int OnClick(int32_t x, int32_t y) override { return m_Item.OnClick(KPoint{x, y}); }

    KListItem m_Item;
    int32_t m_nColumnSpace = 0;
};

// ---- the control ---------------------------------------------------------------------------

class KListCtrl : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KListCtrl)
public:
    // A row of the control: the row, its place in content pixels, its
    // selection value, its hover picture index (non-zero draws the
    // selection picture over it) and its ordinal (the row count when added).
    struct ListItemPack : public KListItem {
        int32_t m_nX = 0;
        int32_t m_nY = 0;
        int32_t m_nSelected = 0;
        int32_t m_nHoverPicIdx = 0;
        int32_t m_nOrdinal = 0;

        // Content point.
        int IsHit(const KPoint& point);
        int IsHitWholeLine(const KPoint& point);
        // Point local to the row.
        int OnClick(const KPoint& point) { return KListItem::OnClick(point); }
        int OnDBClick(const KPoint& point) { return KListItem::OnDBClick(point); }
        void Render(const KPoint& origin, int32_t mode, int32_t full) {
            KListItem::Render(KPoint{origin.x + m_nX, origin.y + m_nY}, mode, full);
        }
    };

    using ColumnClickFn = std::function<void(KListCtrl* control, int32_t column)>;
    using ItemClickFn = std::function<void(KListCtrl* control, int32_t row)>;
    using ItemDBClickFn = std::function<int(KListCtrl* control, int32_t row)>;
    using KeyDownFn = std::function<int(KListCtrl* control, int32_t key)>;
    using ColumnHoverFn = std::function<void(KListCtrl* control, int32_t row)>;

    // What GetSelectItemIndex(out) answers when nothing is selected.
    static constexpr int32_t kNothingSelected = 101;

    ~KListCtrl() noexcept(false) override;

    void class_PropertiesSetup() override;
    void Destroy() override;
    // Takes children 0 to 3 and applies the picture attributes read.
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
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // ---- rows ----
    ListItemPack* AddItem(const KBasicString& label, const KBasicString& picture, int32_t pictureWidth,
                          int32_t pictureHeight, int32_t minHeight, int32_t centerContents);
    void Reset();
    int32_t GetItemCount() const { return m_vecItems.Count(); }
    // Any row index; one not below the count (or negative) is fatal.
    ListItemPack* GetListItem(int32_t index);
    int32_t GetItemOriginalOrdinal(int32_t index);
    int Reposition();
    void SetColumnWidth(int32_t column, int32_t width);
    // A copy of the column widths, one per column (from the layout).
    KVector<int32_t> GetColumnWidths() const { return m_vecColumnWidth; }
    void SetItemSpacing(int32_t n);
    void SetColumnSpace(int32_t n);
    void SetSelectWholeLine(int32_t flag) { m_bSelectWholeLine = flag; }

    // ---- selection and hover ----
    int SelectItemIgnoreScrollView(int32_t index, int32_t selected, int32_t exclusive);
    // 0 (nothing changed) unless the row is wholly visible.
    int SelectItem(int32_t index, int32_t selected, int32_t exclusive);
    void SelectHoveredItem();
    int32_t GetSelectItemIndex() const;
    int32_t GetSelectItemIndex(KVector<int32_t>& out) const;
    void SetHoverPicIdx(int32_t value, int32_t index);
    void ClearHover() { m_nHoverItem = -1; }
    void MoveHoverUp();
    void MoveHoverDown();
    void CalculateMouseHover(const KPoint& origin, const KPoint& cursor);
    int IsReallyHitListItemContent(const KPoint& origin, const KPoint& cursor);

    // ---- scrolling ----
    int CheckInScrollShowRange(int32_t index);
    void SetScrollPosition(int32_t n);
    void UpdateScrollPosition();
    void SetNoScroll();

    // ---- pictures ----
    void SetHoverPicture(const KBasicString& name, int32_t width, int32_t height);
    void SetSelectPicture(const KBasicString& name, int32_t width, int32_t height);

    // ---- callbacks ----
    void SetColumnClickCallback(ColumnClickFn fn) { m_pfnColumnClick = std::move(fn); }
    void SetItemClickCallback(ItemClickFn fn) { m_pfnItemClick = std::move(fn); }
    void SetItemDBClickCallback(ItemDBClickFn fn) { m_pfnItemDBClick = std::move(fn); }
    void SetKeyDownCallback(KeyDownFn fn) { m_pfnKeyDown = std::move(fn); }
    void SetColumnHoverCallback(ColumnHoverFn fn) { m_pfnColumnHover = std::move(fn); }
    void SetKeyDownCallbackToDefault() { m_pfnKeyDown = &KListCtrl::ListCtrl_DefaultKeyCallback; }
    void OnColumnClick(int32_t column);
    void OnItemClick(int32_t row);
    int OnItemDBClick(int32_t row);
    void OnColumnHover(int32_t row);

    static void ListCtrl_ClickCallback(KListCtrl* control, int32_t row);
    static int ListCtrl_DefaultKeyCallback(KListCtrl* control, int32_t key);
    static int ListCtrl_KeyToParentWndCallback(KListCtrl* control, int32_t key);

    KVector<ListItemPack*> m_vecItems;  // owned, display order
    KVector<int32_t> m_vecColumnWidth;
    int32_t m_nScrollOffset = 0;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nScrollBarWidth = 16;
    int32_t m_nRightMargin = 0;
    int32_t m_nItemOffsetX = 0;
    int32_t m_nColumnSpace = 0;
    int32_t m_nItemSpace = 0;
    int32_t m_nPressedItem = -1;
    int32_t m_nHoverItem = -1;
    int32_t m_nLastHoverItem = -1;
    int32_t m_bSelectWholeLine = 0;
    ColumnClickFn m_pfnColumnClick;
    ItemClickFn m_pfnItemClick = &KListCtrl::ListCtrl_ClickCallback;
    ItemDBClickFn m_pfnItemDBClick;
    KeyDownFn m_pfnKeyDown;
    ColumnHoverFn m_pfnColumnHover;
    KVector<int32_t> m_vecSelectedItems;
    KWindowBase* m_pHoverPic = nullptr;
    KWindowBase* m_pSelectPic = nullptr;
    KWindowBase* m_pItemBackPic = nullptr;
    int32_t m_bRenderLabelWithItem = 1;

private:
    // The picture attributes of the layout, applied in InitWindow once the
    // children exist (-1: absent).
    struct SPendingPictures {
        int32_t hoverWidth = -1, hoverHeight = -1, selectWidth = -1, selectHeight = -1;
        bool hasHover = false, hasSelect = false;
        KBasicString hoverName, selectName;
    };
    SPendingPictures m_Pending;

    void ApplyPendingAttributes();
    // The first row under the point (local to the control), or -1.
    int32_t HitRow(const KPoint& local);
    KPoint LocalPoint(const KPoint& origin, const KPoint& cursor) const;
    int32_t HeightBefore(int32_t row);
    void HideChildrenButScrollBar();
    void ShowHoverTip(const KPoint& cursor);
    void DestroyRows();
};
