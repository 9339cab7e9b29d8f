// KGuildSkillRequire and KGuildSkillDescription: the guild skill details.
#include "guild/KGuildSkillPanels.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "items/ItemManager.h"
#include "render/KRenderInterface.h"
#include "ui/KItemPicture.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"
#include "ui/TipDialogKind.h"

// Shows the requirements and description of one guild skill. The requirement panel keeps text
// lines and items with pictures, and adjusts its own height whenever they change. The description
// stacks its texts, requirement panels and rich text editors from top to bottom through Layout,
// which serves measuring, drawing and listing alike. A caller clears the description, fills it,
// then calls CalcTotalHeight to set the scroll range. Scrolling changes an offset, and the next
// full draw moves the child windows to match.
IMPLEMENT_KRUNTIME_CLASS(KGuildSkillRequire, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KGuildSkillDescription, KWindowBase, 0)

namespace {

constexpr int32_t kGuildSkillFont = 14;
constexpr int32_t kGuildSkillLine = 26;

KBasicString GuildPanelText(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

KBasicString GuildPanelDecimal(int32_t value) {
    KBasicString out;
    out.sprintf(u"%d", value);
    return out;
}

// Draws nothing without a renderer or for empty text. The alpha value goes into the first
// component of the colour.
void GuildPanelDraw(int32_t x, int32_t y, const KBasicString& text, uint8_t alpha) {
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || text.IsEmpty()) return;
    const KColor white{alpha, 255, 255, 255};
    renderer->DrawText(x, y, text.c_str(), &white, int32_t(0), 1, kGuildSkillFont);
}

// Without a renderer the width is estimated at 7 pixels per character, so ten characters count as
// 70.
int32_t GuildPanelTextWidth(const KBasicString& text) {
    KRenderInterface* renderer = g_KRenderInterface;
    return renderer ? int32_t(renderer->CalcTextWidth(text.c_str(), kGuildSkillFont, 0)) : text.Length() * 7;
}

int32_t EditorHeight(const KRichEditorBase* editor) { return editor ? editor->m_nHeight : 0; }
bool EditorHasLines(const KRichEditorBase* editor) { return editor && editor->GetLineCount() > 0; }

}  // namespace

// ---- requirement panel ----

void KGuildSkillRequire::class_PropertiesSetup() {}

void KGuildSkillRequire::Destroy() {
    K_GUARD_BEGIN
    ClearRequire();
    KWindowBase::Destroy();
    K_GUARD_END(u"KGuildSkillRequire::Destroy")
}

void KGuildSkillRequire::AddRequire(const KBasicString& text, int32_t value) {
    K_GUARD_BEGIN
    m_vecLine.PushBack(SGuildSkillRequireLine{text, value});
    CalcHeight();
    K_GUARD_END(u"KGuildSkillRequire::AddRequire")
}

// Adds nothing when the item has no data. If the picture cannot be created, the item is still kept
// and drawn as text.
void KGuildSkillRequire::AddRequireItem(uint32_t itemId, int32_t count) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) < 0 || !attr) return;
    SGuildSkillRequireItem item;
    item.dwItemID = itemId;
    item.strName = attr->strItemName;
    item.nCount = count;
    if (auto* picture = dynamic_cast<KItemPicture*>(AddClientWindow(u"KItemPicture", 8, 0, 32, 32, 0, 1))) {
        picture->SetPic(attr->strIconName);
        // Taken before the item is pushed, so the index equals the position the item is about to
        // get; QueryTipData looks items up by that position.
        picture->SetItemIndex(m_vecItem.Count());
        picture->SetItemID(itemId);
        item.pPicture = picture;
    }
    m_vecItem.PushBack(item);
    CalcHeight();
    K_GUARD_END(u"KGuildSkillRequire::AddRequireItem")
}

void KGuildSkillRequire::ClearRequire() {
    K_GUARD_BEGIN
    m_vecLine.Resize(0);
    // The pictures are child windows and the list holds just pointers to them, so they are deleted
    // before the list is emptied.
    for (int32_t i = 0; i < m_vecItem.Count(); ++i)
        if (m_vecItem[i].pPicture) DelClientWindow(m_vecItem[i].pPicture);
    m_vecItem.Resize(0);
    CalcHeight();
    K_GUARD_END(u"KGuildSkillRequire::ClearRequire")
}

// Lines and items each form a block that ends in a gap, and an empty block takes no room. Two
// lines and no items give 2 * kLineStep + kBlockGap. RenderWindow advances by the same steps, so a
// change in one needs the same change in the other.
void KGuildSkillRequire::CalcHeight() {
    K_GUARD_BEGIN
    m_nHeight = (m_vecLine.IsEmpty() ? 0 : m_vecLine.Count() * kLineStep + kBlockGap) +
                (m_vecItem.IsEmpty() ? 0 : m_vecItem.Count() * kItemStep + kBlockGap);
    OnDirtyNotify();
    K_GUARD_END(u"KGuildSkillRequire::CalcHeight")
}

void KGuildSkillRequire::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Rows are clipped against the parent's height, as the panel itself may reach beyond the
    // visible part when scrolled.
    m_nParentHeight = m_pParent ? m_pParent->m_nHeight : m_nHeight;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY, top = m_nY;
    const uint8_t alpha = GetAlphaLevel(0);
    // Drawn in the full pass; in the other pass only without a cache
    // (the cache already holds them).
    if (mode == 0 && m_bCached) {
        KWindowBase::RenderWindow(origin, mode);
        return;
    }
    int32_t d = 0;
    for (int32_t i = 0; i < m_vecLine.Count(); ++i, d += kLineStep)
        if (top + d >= 0 && top + d + 16 <= m_nParentHeight)
            GuildPanelDraw(x, y + d, m_vecLine[i].strText + GuildPanelDecimal(m_vecLine[i].nValue), alpha);
    if (!m_vecLine.IsEmpty()) d += kBlockGap;
    for (int32_t i = 0; i < m_vecItem.Count(); ++i, d += kItemStep) {
        KItemPicture* picture = m_vecItem[i].pPicture;
        // An item is shown whole or not at all. In a parent 300 high, an item at 270 would end at
        // 305 and is hidden. Its picture is a window of its own, so it has to be hidden
        // explicitly. The loop still advances d on continue, which keeps later items in place.
        if (top + d < 0 || top + d + 35 > m_nParentHeight) {
            if (picture) picture->ShowWindow(eShow_Hide, 0);
            continue;
        }
        if (picture) {
            // The picture's position is relative to this panel, while the text beside it uses the
            // origin passed in.
            picture->MoveToY(d, 0);
            picture->ShowWindow(eShow_Display | eShow_Focus, 0);
        }
        GuildPanelDraw(x + 56, y + d + 8, m_vecItem[i].strName + u" × " + GuildPanelDecimal(m_vecItem[i].nCount),
                       alpha);
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KGuildSkillRequire::RenderWindow")
}

void KGuildSkillRequire::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecLine.Count(); ++i)
        out.PushBack(m_vecLine[i].strText + GuildPanelDecimal(m_vecLine[i].nValue));
    for (int32_t i = 0; i < m_vecItem.Count(); ++i)
        out.PushBack(m_vecItem[i].strName + u" × " + GuildPanelDecimal(m_vecItem[i].nCount));
    K_GUARD_END(u"KGuildSkillRequire::GetDrawnTexts")
}

// Returns 0 with the item's tip, or 1 for an index outside the list. The result points at the
// panel's own m_TipData, so the next query overwrites it.
int KGuildSkillRequire::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                     int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    // The tip belongs to the hovered window's dialog.
    BeginTipQuery(m_TipData, hovered, startMode, direction);
    if (index < 0 || index >= m_vecItem.Count()) return 1;
    m_TipData.GenerateItemTipData(m_vecItem[index].dwItemID);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KGuildSkillRequire::QueryTipData")
}

// ---- description ----

void KGuildSkillDescription::class_PropertiesSetup() {}

// Binds the children by their position in the layout. A missing child or one of another type
// becomes null, which the other methods check for.
void KGuildSkillDescription::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pRequire = dynamic_cast<KGuildSkillRequire*>(child(0));
    m_pSkillInfo = dynamic_cast<KRichEditorBase*>(child(1));
    m_pNextRequire = dynamic_cast<KGuildSkillRequire*>(child(2));
    m_pThirdRequire = dynamic_cast<KGuildSkillRequire*>(child(3));
    m_pNextSkillInfo = dynamic_cast<KRichEditorBase*>(child(4));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(5));
    K_GUARD_END(u"KGuildSkillDescription::InitWindow")
}

void KGuildSkillDescription::ClearDescription() {
    K_GUARD_BEGIN
    for (KBasicString* text : {&m_strName, &m_strLevel, &m_strUserRank, &m_strType, &m_strRequireValue,
                               &m_strCoolDown, &m_strCastTime, &m_strPersonValue, &m_strLearnRank, &m_strNextHeader,
                               &m_strNextUserRank, &m_strNextType, &m_strNextRequireValue, &m_strNextCoolDown,
                               &m_strNextCastTime})
        text->Empty();
    for (KGuildSkillRequire* panel : {m_pRequire, m_pNextRequire, m_pThirdRequire})
        if (panel) panel->ClearRequire();
    for (KRichEditorBase* editor : {m_pSkillInfo, m_pNextSkillInfo})
        if (editor) editor->ClearData(1);
    // Range, offset and scroll bar go back to zero together, so the next skill starts at the top.
    m_nContentHeight = 0;
    m_nScrollRange = 0;
    m_nScrollOffset = 0;
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0);
        m_pScrollBar->SetPosition(0);
    }
    if (CTipManager::Exists()) CTipManager::Instance()->ClearPendingTip2();
    K_GUARD_END(u"KGuildSkillDescription::ClearDescription")
}

// Replaces the editor's text and sizes it to fit its content, which Layout then relies on.
void KGuildSkillDescription::FillText(KRichEditorBase* editor, const KBasicString& text) {
    K_GUARD_BEGIN
    if (!editor) return;
    editor->ClearData(1);
    editor->m_byShowRows = 15;
    editor->ClearData(1);
    const KColor white{255, 255, 255, 255};
    editor->AddParagraph(text, white, 0, 1);
    // The row count is stored in one byte, hence the limit of 255. Four lines give a height of 64
    // pixels; 300 lines are cut to 255 rows and 4080 pixels.
    const int32_t lines = std::min(editor->GetLineCount(), 255);
    editor->m_nHeight = 16 * lines;
    editor->m_byShowRows = uint8_t(lines);
    OnDirtyNotify();
    K_GUARD_END(u"KGuildSkillDescription::FillText")
}

void KGuildSkillDescription::SetSkillInfo(const KBasicString& text) { K_GUARD_BEGIN FillText(m_pSkillInfo, text);  K_GUARD_END(u"KGuildSkillDescription::SetSkillInfo") }
void KGuildSkillDescription::SetNextLvSkillInfo(const KBasicString& text) { K_GUARD_BEGIN FillText(m_pNextSkillInfo, text);  K_GUARD_END(u"KGuildSkillDescription::SetNextLvSkillInfo") }

// Walks the description from top to bottom with p as the running position and returns the height
// used. Texts are collected when lines is given, and child windows are moved when place is set.
// Empty parts take no room, so the same walk has to be used for measuring and for drawing.
int32_t KGuildSkillDescription::Layout(int32_t start, KVector<SLaidLine>* lines, bool place, bool forHeight) {
    K_GUARD_BEGIN
    int32_t p = start;
    auto line = [&](const KBasicString& text, int32_t at) {
        if (lines && !text.IsEmpty()) lines->PushBack(SLaidLine{text, at});
    };
    auto panel = [&](KGuildSkillRequire* require, uint32_t caption) {
        if (!require || require->IsEmpty()) return;
        line(GuildPanelText(caption), p);
        if (place) require->MoveToY(p + kGuildSkillLine, 0);
        // The caption line, the panel and a gap of 10: a panel 60 high moves p on by 96.
        p += kGuildSkillLine + require->GetHeight() + 10;
    };
    auto editor = [&](KRichEditorBase* text) {
        if (!EditorHasLines(text)) return;
        if (place) text->MoveToY(p, 0);
        p += EditorHeight(text) + 10;
    };
    auto joined = [&](uint32_t before, const KBasicString& text) {
        if (text.IsEmpty()) return;
        line(GuildPanelText(before) + text + GuildPanelText(8061), p);
        p += kGuildSkillLine;
    };
    auto typeLines = [&](const KBasicString& text) {
        if (text.IsEmpty()) return;
        line(GuildPanelText(3105), p);
        line(text, p + kGuildSkillLine);
        p += 2 * kGuildSkillLine;
    };
    auto valueLines = [&](const KBasicString& value, const KBasicString& cool) {
        // One filled value is enough to reserve both lines, so a cool-down without a cost still
        // stands on the second line.
        if (value.IsEmpty() && cool.IsEmpty()) return;
        line(value, p);
        line(cool, p + kGuildSkillLine);
        p += 2 * kGuildSkillLine;
    };
    auto single = [&](const KBasicString& text) {
        if (text.IsEmpty()) return;
        line(text, p);
        p += kGuildSkillLine;
    };
    if (!m_strName.IsEmpty()) {
        line(m_strName, p);
        p += kGuildSkillLine;
    }
    joined(3103, m_strUserRank);
    typeLines(m_strType);
    panel(m_pRequire, 3106);
    editor(m_pSkillInfo);
    valueLines(m_strRequireValue, m_strCoolDown);
    single(m_strCastTime);
    const int32_t beforeGap = p;
    p += 10;
    single(m_strNextHeader);
    // For the content height the gap and the header line count 36 whether
    // the header shows or not; drawn, an absent header takes no room.
    if (forHeight) p = beforeGap + 36;
    if (!m_strPersonValue.IsEmpty()) {
        line(GuildPanelText(3107) + m_strPersonValue, p);
        p += kGuildSkillLine;
    }
    panel(m_pNextRequire, 3108);
    joined(3109, m_strLearnRank);
    joined(3103, m_strNextUserRank);
    typeLines(m_strNextType);
    panel(m_pThirdRequire, 3106);
    editor(m_pNextSkillInfo);
    valueLines(m_strNextRequireValue, m_strNextCoolDown);
    single(m_strNextCastTime);
    return p - start;
    K_GUARD_END(u"KGuildSkillDescription::Layout")
}

// Must be called again after the content changes, as the setters do not update the scroll range.
void KGuildSkillDescription::CalcTotalHeight() {
    K_GUARD_BEGIN
    if (!m_pParent) {
        m_nContentHeight = 0;
        return;
    }
    // The 10 on top matches the starting position in RenderWindow, and 30 is left free below the
    // last part.
    m_nContentHeight = 10 + Layout(0, nullptr, false, true) + 30;
    const int32_t over = m_nContentHeight - m_nHeight;
    // Rounds up, so the last partly hidden stretch can still be reached: an overflow of two scroll
    // steps and one pixel gives a range of 3. Content that fits gives 0.
    m_nScrollRange = over > 0 ? (over + kScrollStep - 1) / kScrollStep : 0;
    if (m_pScrollBar) m_pScrollBar->SetRange(m_nScrollRange);
    OnDirtyNotify();
    K_GUARD_END(u"KGuildSkillDescription::CalcTotalHeight")
}

void KGuildSkillDescription::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !m_pParent) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const uint8_t alpha = GetAlphaLevel(0);
    if (mode == 0 && m_bCached) {
        KWindowBase::RenderWindow(origin, mode);
        return;
    }
    KVector<SLaidLine> lines;
    // Placing the children here, before the base class renders, is what makes panels and editors
    // follow the scroll offset.
    Layout(10 - m_nScrollOffset, &lines, true);
    for (int32_t i = 0; i < lines.Count(); ++i) {
        const int32_t p = lines[i].nTop;
        // Lines that do not fit completely in the window are left out, and the level text goes
        // with the name's line.
        if (p < 0 || p + 16 > m_nHeight) continue;
        GuildPanelDraw(x + 8, y + p, lines[i].strText, alpha);
        // The level text ends 26 pixels before the right edge, on the name's line.
        if (i == 0 && lines[i].strText == m_strName && !m_strLevel.IsEmpty())
            GuildPanelDraw(x + m_nWidth - 8 - 18 - GuildPanelTextWidth(m_strLevel), y + p, m_strLevel, alpha);
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KGuildSkillDescription::RenderWindow")
}

// Lists texts without moving any window and includes lines scrolled out of view. The level comes
// last, not beside the name, and the panels' own rows are not included.
void KGuildSkillDescription::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    KVector<SLaidLine> lines;
    Layout(10 - m_nScrollOffset, &lines, false);
    for (int32_t i = 0; i < lines.Count(); ++i) out.PushBack(lines[i].strText);
    if (!m_strLevel.IsEmpty()) out.PushBack(m_strLevel);
    K_GUARD_END(u"KGuildSkillDescription::GetDrawnTexts")
}

// The scroll bar counts in steps, while the offset is in pixels.
void KGuildSkillDescription::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollOffset = position * kScrollStep;
    OnDirtyNotify();
    K_GUARD_END(u"KGuildSkillDescription::OnScrollBarNotify")
}

int KGuildSkillDescription::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar) return 1;
    const int32_t now = m_pScrollBar->GetPosition();
    // One wheel event moves one step whatever the size of delta, held between 0 and the scroll
    // range. The pixel offset is not touched here; OnScrollBarNotify sets it.
    m_pScrollBar->SetPosition(delta < 0 ? std::min(now + 1, m_nScrollRange) : std::max(now - 1, 0));
    return 1;
    K_GUARD_END(u"KGuildSkillDescription::OnMouseWheel")
}
