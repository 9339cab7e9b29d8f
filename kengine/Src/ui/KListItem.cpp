// The list control's rows (KListItem) and the eight kinds of cell content.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "ui/KDialogBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KListCtrl.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"

namespace {

// Lays out, draws and dispatches clicks for one list row: a picture, a label and a vector of
// columns, where each column is a chain of cells linked by m_pNext. Measuring comes first, because
// a row's GetHeight also refreshes the label position that Render then reads. Render works out
// each cell's offsets and width limit just before drawing it, and the cells draw at the column
// origin plus those offsets. Changes to a cell's offset or hidden state are reported to the owning
// list control, reached through the row. A row owns its cells, and deleting the head of a chain
// deletes the rest of it.
constexpr int32_t kListItemTextSize = 14;
constexpr char16_t kListItemLineBreak = u'\n';

bool ListItemEnglish() { return KSystemConfig::Instance()->IsEnglishRegion(); }

// Gives 0 both for empty text and when there is no renderer yet, so a cell measured before the
// renderer exists keeps width 0 until it is measured again.
int32_t ListItemTextWidth(const KBasicString& text, int32_t size) {
    if (!g_KRenderInterface || text.IsEmpty()) return 0;
    return int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0));
}

int32_t ListItemFontHeight(int32_t size) {
    return g_KRenderInterface ? int32_t(g_KRenderInterface->GetFontHeight(size, 0)) : 0;
}

// Measures at the fixed size 14, whatever font size the cell draws with. The fraction is dropped
// per character, so ten characters of 7.6 add up to 70 in a caller's running total, not 76.
int32_t ListItemCharWidth(char16_t c) {
    if (!g_KRenderInterface) return 0;
    float width = 0.0f;
    g_KRenderInterface->GetCharWidth(c, width, kListItemTextSize, 0);
    return int32_t(width);
}

// Into a dialog's cache (mode 1) everything writes alpha, so that the cache
// composes over the screen as the drawing would directly.
int32_t ListItemAlphaWrite(int32_t mode) { return mode == 1 ? 1 : 0; }

void ListItemDrawText(int32_t x, int32_t y, const KBasicString& text, const KColor& color, int32_t style,
                      int32_t mode, int32_t size) {
    if (!g_KRenderInterface || text.IsEmpty()) return;
    g_KRenderInterface->DrawText(x, y, text.c_str(), &color, style, ListItemAlphaWrite(mode), size);
}

// Strict comparison by code unit: equal texts give false, "a" counts as greater than "B", and "9"
// as greater than "10". The numeric cells compare their values instead for that last reason.
bool ListItemTextGreater(const KBasicString& a, const KBasicString& b) { return a.View().compare(b.View()) > 0; }

}  // namespace

// --- KListItemContent -------------------------------------------------------------------

KListItemContent::KListItemContent() : m_bTipEnabled(ListItemEnglish() ? 1 : 0) {}

KListItemContent::~KListItemContent() {
    // The chain is deleted iteratively, so a long chain does not recurse.
    KListItemContent* next = m_pNext;
    // Each node is unlinked before it is deleted, so its own destructor finds an empty chain and
    // the loop here stays the one place that walks it.
    m_pNext = nullptr;
    while (next) {
        KListItemContent* after = next->m_pNext;
        next->m_pNext = nullptr;
        delete next;
        next = after;
    }
}

// Null for a cell without a row and for a row without a list. The setters below accept that and
// just store the value without notifying anyone.
KListCtrl* KListItemContent::OwnerListCtrl() const { return m_pOwnerItem ? m_pOwnerItem->GetListCtrl() : nullptr; }

int KListItemContent::RunClickCallback() { return m_pfnClick ? m_pfnClick(this) : 0; }

void KListItemContent::SetHide(int32_t hide) {
    if (hide != m_bHide)
        if (KListCtrl* control = OwnerListCtrl()) control->OnDirtyNotify();
    m_bHide = hide;
}

// The stored offset already contains the padding, so callers pass the position without it: x 30
// with padding 10 stores 40. The list is marked dirty just when the result differs, which lets a
// layout pass repeat the same offset at no cost.
void KListItemContent::SetOffsetX(int32_t x) {
    const int32_t value = x + m_nPaddingX;
    if (value != m_nOffsetX)
        if (KListCtrl* control = OwnerListCtrl()) control->OnDirtyNotify();
    m_nOffsetX = value;
}

void KListItemContent::SetOffsetY(int32_t y) {
    const int32_t value = y + m_nPaddingY;
    if (value != m_nOffsetY)
        if (KListCtrl* control = OwnerListCtrl()) control->OnDirtyNotify();
    m_nOffsetY = value;
}

// Walks to the tail, so cells keep the order in which they were added. The content must not be in
// this chain already, since linking the tail to it would close a loop. The owner row is not set
// here; KListItem::AddContent does that beforehand.
void KListItemContent::AppendContent(KListItemContent* content) {
    if (!content || content == this) return;
    KListItemContent* last = this;
    while (last->m_pNext) last = last->m_pNext;
    last->m_pNext = content;
}

// --- the kinds ------------------------------------------------------------------------

void KListItemImage::SetPic(const KBasicString& name, float width, float height, float cutX, float cutY,
                            float jambWidth, float jambHeight) {
    m_Pic.m_strPicName = name;
    m_Pic.m_fSrcX = cutX;
    m_Pic.m_fSrcY = cutY;
    m_Pic.m_fSrcWidth = width;
    m_Pic.m_fSrcHeight = height;
    m_Pic.m_fBorderX = jambWidth;
    m_Pic.m_fBorderY = jambHeight;
    // The size of the cut also becomes the cell's layout size, with fractions dropped, so a cut
    // 24.5 wide takes 24 in the row.
    m_nWidth = int32_t(width);
    m_nHeight = int32_t(height);
}

void KListItemImage::Render(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_Pic.m_strPicName.IsEmpty()) return;
    KSpellTileFun::DrawCutPic(m_Pic, float(origin.x + m_nOffsetX), float(origin.y + m_nOffsetY), float(m_nWidth),
                              float(m_nHeight), 1.0f, 1.0f, 0, m_Color, ListItemAlphaWrite(mode), -1, 1);
    K_GUARD_END(u"KListItemImage::Render")
}

void KListItemCheckBox::Render(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_strShownPic.IsEmpty() || !g_KRenderInterface) return;
    const KColor white{255, 255, 255, 255};
    // At the column origin itself: the offsets do not apply.
    g_KRenderInterface->DrawTile(m_strShownPic, 0.0f, 0.0f, float(origin.x), float(origin.y), float(m_nWidth),
                                 float(m_nHeight), 1.0f, 1.0f, 0, &white, ListItemAlphaWrite(mode), 0xFFFFFFFFu, 1);
    K_GUARD_END(u"KListItemCheckBox::Render")
}

// The state and the shown picture change before the callback runs, so the callback already sees
// the new state. Its result is handed back to the caller.
int KListItemCheckBox::OnClick(int32_t, int32_t) {
    if (m_bChecked) {
        m_bChecked = 0;
        m_strShownPic = m_strUncheckedPic;
    } else {
        m_bChecked = 1;
        m_strShownPic = m_strCheckedPic;
    }
    return RunClickCallback();
}

// Text, tip and measured size change together; writing m_strText alone would leave the layout
// working with the old width. The height is the nominal text size, not the font height from the
// renderer.
void KListItemTextCell::SetText(const KBasicString& text) {
    m_strText = text;
    m_strTip = text;
    m_nWidth = ListItemTextWidth(text, kTextSize);
    m_nHeight = kTextSize;
}

void KListItemTextCell::Render(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    ListItemDrawText(origin.x + m_nOffsetX, origin.y + m_nOffsetY, m_strText, m_Color, 0, mode, kTextSize);
    K_GUARD_END(u"KListItemTextCell::Render")
}

// A cell of another kind, or null, makes the cast fail and counts as not greater.
bool KListItemLabel::operator_biggerthan(KListItemContent* other) {
    auto* label = dynamic_cast<KListItemLabel*>(other);
    return label && ListItemTextGreater(m_strText, label->m_strText);
}

// The number is kept beside its text because sorting uses the number: 10 is greater than 9 here,
// though the text "10" would compare as smaller.
void KListItemInteger::SetValue(int32_t value) {
    m_nValue = value;
    KStringStream text;
    text << value;
    SetText(text);
}

bool KListItemInteger::operator_biggerthan(KListItemContent* other) {
    auto* integer = dynamic_cast<KListItemInteger*>(other);
    return integer && m_nValue > integer->m_nValue;
}

void KListItemFloat::SetValue(float value) {
    m_fValue = value;
    // Large enough for the longest finite float: 39 digits, a sign, the point and one decimal make
    // 42 characters plus the terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", double(value));
    KBasicString wide;
    // The formatted text is plain single-byte characters, so widening them one by one is enough.
    // The text is rounded to one decimal while m_fValue keeps full precision, so two cells that
    // both show 2.3 can still sort apart.
    for (const char* c = text; *c; ++c) wide += char16_t(static_cast<unsigned char>(*c));
    SetText(wide);
}

bool KListItemFloat::operator_biggerthan(KListItemContent* other) {
    // A float cell can also be ranked against an integer cell, whose value is converted to float
    // first.
    if (auto* f = dynamic_cast<KListItemFloat*>(other)) return m_fValue > f->m_fValue;
    if (auto* i = dynamic_cast<KListItemInteger*>(other)) return m_fValue > float(i->m_nValue);
    return false;
}

// --- the text content -----------------------------------------------------------------------

void KListItemString::SetString(const KBasicString& text) {
    m_strText = text;
    m_strTip = text;
    // Runs the whole measuring chain again: SetFontSize with the current size calls
    // SetMultilineMode with the current mode, which recomputes width and height.
    SetFontSize(m_nFontSize);
}

void KListItemString::SetFontSize(int32_t size) {
    m_nFontSize = size;
    SetMultilineMode(m_bMultiline);
}

// Does the measuring for all text setters, not just the mode switch. It uses the width limit and
// the row's minimum height as they are at the time of the call, so a later change to either takes
// effect at the next measuring.
void KListItemString::SetMultilineMode(int32_t multiline) {
    K_GUARD_BEGIN
    m_bMultiline = multiline;
    const int32_t fontHeight = ListItemFontHeight(m_nFontSize);
    m_nLineHeight = fontHeight;
    const bool english = ListItemEnglish();
    const int32_t minHeight = m_pOwnerItem ? m_pOwnerItem->m_nMinHeight : 0;
    if (!multiline) {
        m_nWidth = ListItemTextWidth(m_strText, kListItemTextSize);
        m_nHeight = fontHeight;
        if (english) {
            if (m_nMaxWidth > 0) m_nWidth = std::min(m_nMaxWidth, ListItemTextWidth(m_strText, m_nFontSize));
            if (minHeight >= 1 && minHeight < m_nHeight) m_nHeight -= fontHeight;
        }
        return;
    }
    const std::u16string_view text = m_strText.View();
    int32_t widest = 0, line = 0, height = 0;
    for (const char16_t c : text) {
        // In the English regions a line also ends where its width reaches
        // the limit; without a limit (0) only line breaks end lines.
        const bool ends = c == kListItemLineBreak || (english && m_nMaxWidth > 0 && line >= m_nMaxWidth);
        if (ends) {
            widest = std::max(widest, line);
            line = 0;
            height += m_nLineHeight;
            // Takes back a line that would exceed the row's minimum height. With a minimum of 20
            // and lines of 16, the first line end gives 16, the second gives 32 and falls back to
            // 16.
            if (english && minHeight >= 1 && minHeight < height) height -= m_nLineHeight;
            continue;
        }
        line += ListItemCharWidth(c);
    }
    widest = std::max(widest, line);
    // The limit is tested before a character is added, so a line can run past it. With a limit of
    // 100 and characters 14 wide, a line stands at 112 after eight characters and the ninth ends
    // it; the cap brings the width back to 100.
    if (english && m_nMaxWidth > 0) widest = std::min(widest, m_nMaxWidth);
    m_nWidth = widest;
    m_nHeight = height;
    K_GUARD_END(u"KListItemString::SetMultilineMode")
}

// Splits the text with the same line-end test and character widths as SetMultilineMode. The two
// must change together, or the measured size no longer matches the drawn lines.
void KListItemString::DrawLines(int32_t x, int32_t y, bool english, int32_t mode) {
    const std::u16string_view text = m_strText.View();
    int32_t k = 0, lineWidth = 0;
    size_t start = 0;
    auto draw = [&](size_t end, bool last) {
        // An empty line draws nothing but the caller still advances k, so blank lines keep their
        // space: in "a", break, break, "b", the "b" lands two line heights down.
        if (end <= start) return;
        const KBasicString piece(text.substr(start, end - start));
        // Lines take their colour and style from the per-line vectors by index. Lines beyond the
        // end of a vector, and the last line of the text, fall back to the cell's own; the test
        // also keeps the index in range.
        const bool own = last || k >= m_vecLineColor.Count();
        const KColor color = own ? m_Color : m_vecLineColor[k];
        const int32_t style = last || k >= m_vecLineStyle.Count() ? m_nTextStyle : m_vecLineStyle[k];
        ListItemDrawText(x, y + k * m_nLineHeight, piece, color, style, mode, m_nFontSize);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool ends = c == kListItemLineBreak || (english && m_nMaxWidth > 0 && lineWidth >= m_nMaxWidth);
        if (ends) {
            draw(i, false);
            ++k;
            start = i + 1;
            lineWidth = 0;
            continue;
        }
        lineWidth += ListItemCharWidth(c);
    }
    draw(text.size(), true);
}

void KListItemString::Render(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    const int32_t x = origin.x + m_nOffsetX;
    const int32_t y = origin.y + m_nOffsetY;
    const bool english = ListItemEnglish();
    if (m_bMultiline) {
        DrawLines(x, y, english, mode);
        return;
    }
    // Text is drawn whole outside the English regions or when no limit is set. Otherwise it is
    // shortened below to fit.
    if (!english || m_nMaxWidth == 0 || m_strText.IsEmpty()) {
        ListItemDrawText(x, y, m_strText, m_Color, m_nTextStyle, mode, m_nFontSize);
        return;
    }
    int32_t width = 0;
    if (m_nAlign == 0 || m_nAlign == 1) {
        // The room left depends on the alignment: with a limit of 120 and an offset of 10,
        // alignments 0 and 1 get 110, while 4 takes the offset off both sides and gets 100.
        width = m_nMaxWidth - m_nOffsetX;
    } else if (m_nAlign == 4) {
        width = m_nMaxWidth - 2 * m_nOffsetX;
    } else {
        // The remaining alignments follow the row's centring flag, so a cell without a row has
        // nothing to decide by and draws nothing.
        if (!m_pOwnerItem) return;
        width = m_pOwnerItem->m_bCenterContents ? m_nMaxWidth - 2 * m_nOffsetX : m_nMaxWidth - m_nOffsetX;
    }
    int32_t shortened = 0;
    KBasicString shown;
    StringTooLongProcess1(shown, width, m_nFontSize, shortened, KBasicString(u"..."), m_strText);
    if (m_bTipEnabled) m_bTextCut = shortened;
    ListItemDrawText(x, y, shown, m_Color, m_nTextStyle, mode, m_nFontSize);
    K_GUARD_END(u"KListItemString::Render")
}

bool KListItemString::operator_biggerthan(KListItemContent* other) {
    auto* text = dynamic_cast<KListItemString*>(other);
    return text && ListItemTextGreater(m_strText, text->m_strText);
}

// The point must be relative to the origin the cell was drawn from, because it is compared with
// the cell's offsets directly. Outside the English regions it reports no hit.
int KListItemString::QueryTip(int32_t x, int32_t y, int32_t screenX, int32_t screenY) {
    K_GUARD_BEGIN
    if (!ListItemEnglish()) return 0;
    // The rest of the chain is asked first, and a hit there ends the search before this cell can
    // hide the tip again.
    if (m_pNext && m_pNext->QueryTip(x, y, screenX, screenY)) return 1;
    // Both edges count as inside: an offset of 10 and a width of 50 accept x from 10 to 60.
    const bool hit = x >= m_nOffsetX && x <= m_nOffsetX + GetWidth() && y >= m_nOffsetY && y <= m_nOffsetY + GetHeight();
    if (m_bTipEnabled && hit) {
        m_TipData.Clear();
        m_TipData.AddNewLineString(m_strTip, 290, 290, KColor{255, 255, 255, 255}, 1, 0);
        KWindowManager* manager = KWindowManager::Instance();
        if (manager->ShowTip(KPoint{screenX, screenY}, &m_TipData, eTipStart_CursorColumn, eTipDir_Up, 0, 0) == 0 &&
            !m_TipData.IsEmpty())
            if (KDialogBase* tip = manager->m_pTip) tip->ShowWindow(eShow_Show, 0);
        CTipManager::Instance()->HideTip2();
        return 1;
    }
    CTipManager::Instance()->HideTip(nullptr);
    // A hit on a cell with tips disabled hides the tip but still returns 1, which stops the cells
    // before it in the chain from handling the same point.
    return hit ? 1 : 0;
    K_GUARD_END(u"KListItemString::QueryTip")
}

// --- child windows and nested rows ------------------------------------------------------------

KListItemWinObject::~KListItemWinObject() {
    if (!m_pWindow) return;
    if (KListCtrl* control = OwnerListCtrl()) control->DelClientWindow(m_pWindow);
    m_pWindow = nullptr;
}

void KListItemWinObject::Destroy() {
    if (m_pWindow)
        if (KListCtrl* control = OwnerListCtrl()) control->DelClientWindow(m_pWindow);
    m_pWindow = nullptr;
}

// Needs a cell already added to a row that belongs to a list; without one, or when the list
// creates no window, it returns null and leaves m_pWindow as it was.
KWindowBase* KListItemWinObject::SetWinObject(const char16_t* className, int32_t width, int32_t height) {
    K_GUARD_BEGIN
    KListCtrl* control = OwnerListCtrl();
    if (!control) return nullptr;
    KWindowBase* window = control->AddClientWindow(className, 0, 0, width, height, 0, 0);
    if (!window) return nullptr;
    // Hidden until Render has placed it; Render then copies the cell's own hide state to the
    // window.
    window->m_bHidden = 1;
    m_pWindow = window;
    return window;
    K_GUARD_END(u"KListItemWinObject::SetWinObject")
}

void KListItemWinObject::Render(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (mode != 1 || !m_pWindow) return;
    KListCtrl* control = OwnerListCtrl();
    if (control && (m_nOffsetX != 0 || m_nOffsetY != 0)) {
        KWindowBase* root = control->GetRootParentDialog();
        const KPoint rootPos = root ? root->GetWindowPos() : KPoint{0, 0};
        const KPoint listPos = control->GetWindowPos();
        // Turns an origin relative to the root dialog into a position relative to the list. With
        // the root at x 100, the list at 120, an origin of 20 and an offset of 5, the window moves
        // to 20 + 5 + 100 - 120 = 5.
        m_pWindow->MoveTo(origin.x + m_nOffsetX + rootPos.x - listPos.x, origin.y + m_nOffsetY + rootPos.y - listPos.y,
                          0);
    }
    m_pWindow->m_bHidden = m_bHide;
    K_GUARD_END(u"KListItemWinObject::Render")
}

// The nested row is given the address of this object's spacing field. Both are members of the same
// object, so they share its lifetime.
KListItemCompositeContent::KListItemCompositeContent() { m_Item.SetColumnSpacing(&m_nColumnSpace); }

int32_t KListItemCompositeContent::GetHeight() {
    int32_t tallest = 0;
    for (int32_t i = 0; i < m_Item.m_vecContents.Count(); ++i)
        if (KListItemContent* c = m_Item.m_vecContents[i]) tallest = std::max(tallest, c->GetHeight());
    return tallest;
}

// Passes full as 1 so that the nested row draws its label together with its columns in either
// mode; with 0 it would split them between the passes.
void KListItemCompositeContent::Render(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    m_Item.Render(KPoint{origin.x + m_nOffsetX, origin.y + m_nOffsetY}, mode, 1);
    K_GUARD_END(u"KListItemCompositeContent::Render")
}

// --- KListItem ----------------------------------------------------------------------------

KListItem::KListItem() = default;

KListItem::~KListItem() {
    for (int32_t i = 0; i < m_vecContents.Count(); ++i) delete m_vecContents[i];
    m_vecContents.Resize(0);
}

// An unknown type returns null before anything is allocated or added.
KListItemContent* KListItem::AddContent(int32_t type, int32_t column) {
    K_GUARD_BEGIN
    KListItemContent* content = nullptr;
    switch (type) {
        case eListContent_Image: content = new KListItemImage; break;
        case eListContent_CheckBox: content = new KListItemCheckBox; break;
        case eListContent_Label: content = new KListItemLabel; break;
        case eListContent_String: content = new KListItemString; break;
        case eListContent_Integer: content = new KListItemInteger; break;
        case eListContent_Float: content = new KListItemFloat; break;
        case eListContent_Composite: content = new KListItemCompositeContent; break;
        case eListContent_WinObject: content = new KListItemWinObject; break;
        default: return nullptr;
    }
    return AddContent(content, column);
    K_GUARD_END(u"KListItem::AddContent")
}

// The row takes ownership. An occupied column gets the content at the end of its chain; any other
// number, negative ones included, makes a new last column, so column 5 on a row with two columns
// lands at index 2.
KListItemContent* KListItem::AddContent(KListItemContent* content, int32_t column) {
    K_GUARD_BEGIN
    if (!content) return nullptr;
    // The owner is set before linking, since the cell reaches its list control through the row.
    content->SetOwnerItem(this);
    if (column >= 0 && column < m_vecContents.Count() && m_vecContents[column])
        m_vecContents[column]->AppendContent(content);
    else
        m_vecContents.PushBack(content);
    return content;
    K_GUARD_END(u"KListItem::AddContent")
}

// An index out of range is a fatal assert, not a null result, so callers must stay below the
// column count.
KListItemContent* KListItem::GetContent(int32_t n) {
    if (n < 0 || n >= m_vecContents.Count()) K_FATAL_ASSERT(u"KListCtrl", 1715, u"Fatal Error");
    return m_vecContents[n];
}

void KListItem::SetBackGround(const KBasicString& name, const KColor& color, float width, float jambWidth) {
    m_BackPic.m_strPicName = name;
    m_BackPic.m_fSrcWidth = width;
    m_BackPic.m_fBorderX = jambWidth;
    // The source height is the row's height at this moment. Contents added later can make the row
    // taller without changing it, so the order of calls matters.
    m_BackPic.m_fSrcHeight = float(GetHeight());
    m_BackColor = color;
}

void KListItem::SetBackGround(const KBasicString& name, const KColor& color) {
    SetBackGround(name, color, m_pListCtrl ? float(m_pListCtrl->m_nWidth) : 0.0f, 0.0f);
}

void KListItem::Reposition() {
    m_nImageX = 0;
    m_nImageY = 0;
    m_nLabelX = m_Image.GetWidth();
    m_nLabelY = 0;
}

// False means the column has no preset width and is measured from its content; out is then left
// untouched. A preset width of 0 still returns true.
bool KListItem::FixedColumnWidth(int32_t i, int32_t& out) const {
    if (!m_pvecColumnWidth || i < 0 || i >= m_pvecColumnWidth->Count()) return false;
    out = (*m_pvecColumnWidth)[i];
    return true;
}

// Has a side effect that Render relies on: Reposition puts the label right after the picture at
// its current width.
int32_t KListItem::GetHeight() {
    Reposition();
    int32_t height = std::max({m_nMinHeight, m_Image.GetHeight(), m_Label.GetHeight()});
    for (int32_t i = 0; i < m_vecContents.Count(); ++i)
        if (KListItemContent* c = m_vecContents[i]) height = std::max(height, c->GetHeight());
    return height;
}

int32_t KListItem::GetWidth() {
    const int32_t space = ColumnSpace();
    // m_nLabelX is the value left by the last Reposition, so GetHeight has to run after a change
    // of picture for the new width to count here.
    int32_t width = m_nLabelX + m_Label.GetWidth() + space;
    for (int32_t i = 0; i < m_vecContents.Count(); ++i) {
        int32_t w = 0;
        if (!FixedColumnWidth(i, w)) w = m_vecContents[i] ? m_vecContents[i]->GetWidth() : 0;
        width += w + space;
    }
    return width;
}

// Splits a row into two passes unless full is set: mode 1 draws background, picture and columns
// without the label, and other modes draw the label alone. With full set, everything is drawn in
// one pass.
void KListItem::Render(const KPoint& origin, int32_t mode, int32_t full) {
    K_GUARD_BEGIN
    const int32_t rowHeight = GetHeight();
    if (!full && mode != 1) {
        m_Label.SetOffsetX(m_nLabelX);
        m_Label.SetOffsetY((rowHeight - m_Label.GetHeight()) / 2 + m_nLabelY);
        m_Label.Render(origin, mode);
        return;
    }
    if (!m_BackPic.m_strPicName.IsEmpty() && m_pListCtrl)
        KSpellTileFun::DrawCutPic(m_BackPic, float(origin.x), float(origin.y), float(m_pListCtrl->m_nWidth),
                                  float(rowHeight), 1.0f, 1.0f, 0, m_BackColor, ListItemAlphaWrite(mode), -1, 1);
    m_Image.SetOffsetX(m_nImageX);
    m_Image.SetOffsetY((rowHeight - m_Image.GetHeight()) / 2 + m_nImageY);
    m_Image.Render(origin, mode);
    if (full) {
        m_Label.SetOffsetX(m_nLabelX);
        m_Label.SetOffsetY((rowHeight - m_Label.GetHeight()) / 2 + m_nLabelY);
        m_Label.Render(origin, mode);
    }
    const int32_t space = ColumnSpace();
    const int32_t baseX = m_nLabelX + m_Label.GetWidth() + space;
    KPoint column = origin;
    for (int32_t i = 0; i < m_vecContents.Count(); ++i) {
        KListItemContent* first = m_vecContents[i];
        if (!first) continue;
        first->SetOffsetX(baseX);
        int32_t chainHeight = first->GetHeight();
        if (first->m_pNext) chainHeight += first->m_pNext->GetHeight() + 3;
        // Centres the column vertically. In a row 40 high, cells of 14 and 12 with the gap of 3
        // make 29, so the first starts at 5 and, without padding, the second at 5 + 14 + 3 = 22.
        int32_t y = (rowHeight - chainHeight) >> 1;
        int32_t widest = 0;
        int32_t colw = 0;
        const bool fixed = FixedColumnWidth(i, colw);
        for (KListItemContent* c = first; c; c = c->m_pNext) {
            c->SetOffsetY(y);
            const int32_t w = c->GetWidth();
            widest = std::max(widest, w);
            if (fixed) {
                const int32_t p = c->m_nPaddingX;
                const bool centre = c->m_nAlign == 4 || (c->m_nAlign == 6 && m_bCenterContents);
                // Alignment applies to preset columns and to padding of 0 or more; with negative
                // padding the first cell stays at baseX plus that padding.
                if (p >= 0) {
                    if (c->m_nAlign == 0) {
                        c->SetOffsetX(0);
                    } else if (c->m_nAlign == 1) {
                        if (p == 0) c->SetOffsetX(baseX + std::max(colw - w, 0));
                        else c->SetOffsetX(colw - p - w > 0 ? baseX + (colw - p - w) : baseX);
                    } else if (centre) {
                        if (p == 0) {
                            c->SetOffsetX(baseX + std::max((colw - w) >> 1, 0));
                        } else {
                            // SetOffsetX adds the padding again, which keeps the cell centred: a
                            // column of 100, a cell of 60 and padding 10 leave e at 20, so baseX +
                            // 10 is passed and baseX + 20 stored.
                            const int32_t e = colw - 2 * p - w;
                            c->SetOffsetX(e >= 2 ? baseX + (e >> 1) : baseX);
                        }
                    }
                }
                // Set before Render, because a text cell shortens itself to this limit in the same
                // pass.
                c->m_nMaxWidth = colw;
            }
            // A hidden cell is not drawn but still counts towards the column's width and pushes
            // the cells below it down.
            if (!c->m_bHide) c->Render(column, mode);
            y = c->m_nOffsetY + c->GetHeight() + 3;
        }
        const int32_t advance = fixed && colw >= 1 ? colw : widest;
        column.x += advance + space;
    }
    K_GUARD_END(u"KListItem::Render")
}

// Walks the columns with the same widths and spacing as GetWidth, and tells the list about the
// clicked column even when its cell is hidden or missing.
int KListItem::ClickCells(const KPoint& point, bool hiddenToo) {
    const int32_t space = ColumnSpace();
    int32_t x0 = std::max(m_nImageX + m_Image.GetWidth(), m_nLabelX + m_Label.GetWidth()) + space;
    for (int32_t i = 0; i < m_vecContents.Count(); ++i) {
        KListItemContent* first = m_vecContents[i];
        int32_t w = 0;
        if (!FixedColumnWidth(i, w)) w = first ? first->GetWidth() : 0;
        w += space;
        // The range is half open and includes the gap after the column, so a point belongs to one
        // column at most: from 50, a width of 80 and spacing of 5 cover 50 to 134, and the next
        // column starts at 135.
        if (point.x >= x0 && point.x < x0 + w) {
            if (first && (hiddenToo || !first->m_bHide)) first->OnClick(point.x - x0, point.y);
            if (m_pListCtrl) m_pListCtrl->OnColumnClick(i);
        }
        x0 += w;
    }
    return 0;
}

// The cell and the list handle the click before the row's own callback, whose result is returned.
// Hidden cells are skipped, whereas a double click reaches them too.
int KListItem::OnClick(const KPoint& point) {
    K_GUARD_BEGIN
    ClickCells(point, false);
    return m_pfnClick ? m_pfnClick(this) : 0;
    K_GUARD_END(u"KListItem::OnClick")
}

int KListItem::OnDBClick(const KPoint& point) {
    K_GUARD_BEGIN
    ClickCells(point, true);
    return m_pfnDBClick ? m_pfnDBClick(this) : 0;
    K_GUARD_END(u"KListItem::OnDBClick")
}

void KListItem::Destroy() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecContents.Count(); ++i) {
        KListItemContent* c = m_vecContents[i];
        // The slot is cleared before the delete, so code that looks at the row while the cell is
        // being destroyed finds null and not a dying cell.
        m_vecContents[i] = nullptr;
        delete c;
    }
    m_vecContents.Resize(0);
    // The picture and label are members and cannot be deleted, so they are cleared in place and
    // the row object itself remains.
    m_Image.Destroy();
    m_Label.Destroy();
    K_GUARD_END(u"KListItem::Destroy")
}
