/*
 * Implements a drop-down box made of an edit field, a pull-down button and a scroll bar, which
 * InitWindow binds from the child list. The box owns its entries; m_nCurSel is an entry index,
 * while m_nHoverIndex is a visible row that needs m_nTopIndex added. Opening through SetPullDown
 * places the list in screen coordinates and captures the mouse, and a click on a row goes through
 * SetCurSel, which closes the list and informs the parent. The closed box is drawn into the
 * dialog's cache, the open list directly on the screen.
 */
#include "ui/KComboBox.h"

#include <tinyxml.h>

#include <algorithm>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "ui/KEdit.h"
#include "ui/KLayoutReader.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KComboBox, KWindowBase, 0)

namespace {
constexpr int32_t kComboBoxLogCategory = 13;
constexpr const char16_t* kComboBoxSource = u"KComboBox";

int32_t ComboBoxTextWidth(const KBasicString& text) {
    return g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), KComboBox::kFontSize, 0)) : 0;
}

// Rounds down for negative values too, where plain division rounds towards zero: -3 by 2 gives -2
// instead of -1. b must be positive.
int32_t ComboBoxFloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

void KComboBox::class_PropertiesSetup() {}

void KComboBox::Destroy() {
    K_GUARD_BEGIN
    for (int32_t i = m_vecItems.Count() - 1; i >= 0; --i) delete m_vecItems[i];
    m_vecItems.Resize(0);
    m_pEditBox = nullptr;
    m_pPullDownButton = nullptr;
    m_pScrollBar = nullptr;
    m_bKeepCapture = 0;
    KWindowBase::Destroy();
    K_GUARD_END(u"KComboBox::Destroy")
}

// --- entries ---------------------------------------------------------------------------

int32_t KComboBox::ShownRows() const { return std::min(m_vecItems.Count(), m_nMaxShowList); }

// With 20 entries and 8 shown rows the range is 12, the highest top index, and the page value is
// 19 / 8 = 2. m_nMaxShowList must be at least 1, which both of its setters enforce.
void KComboBox::SetUpScrollBar(int32_t viewCount) {
    if (!m_pScrollBar) return;
    const int32_t count = m_vecItems.Count();
    m_pScrollBar->SetViewRange(std::min(viewCount, m_nMaxShowList));
    m_pScrollBar->SetRange(std::max(count - m_nMaxShowList, 0));
    m_pScrollBar->m_nPage = std::max((count - 1) / m_nMaxShowList, 0);
}

void KComboBox::AddString(const KBasicString& text) {
    K_GUARD_BEGIN
    SComboItem* item = new SComboItem();
    item->m_strText = text;
    // Starts equal to the full text; AdjustComboBoxWidth below may replace it with a shortened
    // form, while m_strText stays whole.
    item->m_strShowText = text;
    m_vecItems.PushBack(item);
    SetUpScrollBar(m_vecItems.Count() - 1);
    AdjustComboBoxWidth();
    K_GUARD_END(u"KComboBox::AddString")
}

int KComboBox::AddString(const KBasicString& text, const KBasicString& picture) {
    K_GUARD_BEGIN
    if (!m_pSpellTile) Init();
    // Icons come after the hover bar and the list background, also when the
    // layout named neither.
    m_pSpellTile->CheckSize(kListPic);
    const int32_t index = m_pSpellTile->Count();
    m_pSpellTile->CutPicSetName(index, picture);
    SComboItem* item = new SComboItem();
    item->m_nPicIndex = index;
    item->m_strText = text;
    item->m_strShowText = text;
    m_vecItems.PushBack(item);
    SetUpScrollBar(m_vecItems.Count() - 1);
    AdjustComboBoxWidth();
    // This is the picture slot, not the entry's position in the list; the layout reader uses it to
    // set the icon's cut-out.
    return index;
    K_GUARD_END(u"KComboBox::AddString")
}

void KComboBox::ShowEditText(const KBasicString& text) {
    if (m_pEditBox) m_pEditBox->SetWindowText(text, text.Length());
}

void KComboBox::SendSelChange(int32_t index) {
    // The indicator tells the parent which box is meant: indicator 2 with entry 3 sends 0x20003.
    // Just 16 bits of the index are kept.
    const uint32_t param = (uint32_t(m_nIndicator) << 16) | (uint32_t(index) & 0xFFFFu);
    if (m_pParent) m_pParent->OnCommand(kSelChangeCommand, intptr_t(param));
}

// An index without an entry changes nothing and leaves the list as it is. Otherwise the selection
// and the text are set and the list is closed before the command goes out, so a parent that
// queries the box in its handler finds the new values.
void KComboBox::SetCurSel(int32_t index, int32_t notify) {
    K_GUARD_BEGIN
    const SComboItem* item = Item(index);
    if (!item) return;
    m_nCurSel = index;
    ShowEditText(item->m_strShowText);
    SetPullDown(0);
    if (notify) SendSelChange(index);
    if (m_pParent) m_pParent->OnDirtyNotify();
    K_GUARD_END(u"KComboBox::SetCurSel")
}

void KComboBox::ClearSel() {
    K_GUARD_BEGIN
    m_nCurSel = -1;
    ShowEditText(KBasicString());
    SetPullDown(0);
    // 0xFFFF stands for no selection in the lower half of the parameter; this command is sent on
    // every call, without a notify switch.
    SendSelChange(0xFFFF);
    K_GUARD_END(u"KComboBox::ClearSel")
}

void KComboBox::GetString(int32_t index, KBasicString& out) const {
    // Without such an entry, out keeps what the caller put in it.
    if (const SComboItem* item = Item(index)) out = item->m_strText;
}

void KComboBox::SetNowString(const KBasicString& text) {
    // Needs a valid selection; calling this with none is a fatal error.
    K_GUARD_BEGIN
    if (!Item(m_nCurSel)) K_FATAL_ASSERT(kComboBoxSource, 595, u"Fatal error!!");
    m_vecItems[m_nCurSel]->m_strText = text;
    ShowEditText(text);
    K_GUARD_END(u"KComboBox::SetNowString")
}

// Deletes the entries and resets everything that indexes them. Unlike ClearSel it sends no command
// to the parent.
void KComboBox::ClearAllString() {
    K_GUARD_BEGIN
    for (int32_t i = m_vecItems.Count() - 1; i >= 0; --i) delete m_vecItems[i];
    m_vecItems.Resize(0);
    m_nTopIndex = 0;
    m_nHoverIndex = -1;
    // Nothing is left to be selected or to scroll.
    m_nCurSel = -1;
    ShowEditText(KBasicString());
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0);
        m_pScrollBar->SetViewRange(0);
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KComboBox::ClearAllString")
}

void KComboBox::SetMaxShowList(int32_t count) {
    K_GUARD_BEGIN
    if (count < 1) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kComboBoxLogCategory,
                                            u"KComboBox: list of %d entries taken as 1\n", count);
        count = 1;
    }
    m_nMaxShowList = count;
    if (!m_pScrollBar) return;
    // The same height as a full list: the rows plus a one-pixel edge at top and bottom.
    m_pScrollBar->m_nHeight = count * kRowHeight + 2;
    m_pScrollBar->SetBarPic(KBasicString(u"NALLIANCE.ALS016"), count);
    m_pScrollBar->SetRange(std::max(m_vecItems.Count() - count, 0));
    m_pScrollBar->m_nPage = 1;
    // Stays hidden until SetPullDown opens a list with more entries than rows.
    m_pScrollBar->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KComboBox::SetMaxShowList")
}

// Limits the scrolling and the selection to the first count entries without deleting any. The
// parent gets no selection command.
void KComboBox::SetMaxListStringNum(int32_t count) {
    K_GUARD_BEGIN
    if (m_pScrollBar) {
        m_pScrollBar->SetViewRange(std::min(m_vecItems.Count(), count));
        m_pScrollBar->SetRange(std::max(count - m_nMaxShowList, 0));
        m_pScrollBar->m_nPage = std::max((count - 1) / m_nMaxShowList, 0);
    }
    // A selection beyond the limit moves to the last entry within it: selection 9 with count 5
    // becomes 4. Count 0 gives -1 and an empty field.
    if (m_nCurSel >= count) {
        m_nCurSel = count - 1;
        const SComboItem* item = Item(m_nCurSel);
        if (!item) m_nCurSel = -1;
        ShowEditText(item ? item->m_strText : KBasicString());
        if (m_pParent) m_pParent->OnDirtyNotify();
    }
    K_GUARD_END(u"KComboBox::SetMaxListStringNum")
}

void KComboBox::AdjustComboBoxWidth() {
    K_GUARD_BEGIN
    const int32_t buttonWidth = m_pPullDownButton ? m_pPullDownButton->m_nWidth : 0;
    if (m_bAutoWidth) {
        int32_t widest = 0;
        for (const SComboItem* item : m_vecItems) widest = std::max(widest, ComboBoxTextWidth(item->m_strText));
        // Room for the widest full text, the button and two pixels: a text of 60 with a button of
        // 16 gives 78, unless m_nMaxWidth is less.
        int32_t w = widest + buttonWidth + 2;
        if (w > m_nMaxWidth) w = m_nMaxWidth;
        m_nWidth = w;
        if (m_pPullDownButton) m_pPullDownButton->MoveToX(w - buttonWidth, 0);
        if (m_pEditBox) m_pEditBox->m_nWidth = w;
        if (m_pScrollBar) m_pScrollBar->MoveToX(w - buttonWidth, 0);
    }
    if (KSystemConfig::Instance()->IsEnglishRegion() && m_pPullDownButton)
        for (SComboItem* item : m_vecItems)
            StringTooLongProcess1(item->m_strShowText, m_nWidth - buttonWidth - 2, kFontSize, item->m_bShortened,
                                  KBasicString(u"..."), item->m_strText);
    K_GUARD_END(u"KComboBox::AdjustComboBoxWidth")
}

// --- the list --------------------------------------------------------------------------

void KComboBox::SetPullDown(int32_t open) {
    // With the lock set, a request to open is handled as a request to close.
    K_GUARD_BEGIN
    if (m_bLockPullDown) open = 0;
    m_bPullDown = open;
    if (open) {
        const int32_t listHeight = ShownRows() * kRowHeight + 2;
        const KPoint at = GetWindowPos();
        int32_t sw = 0, sh = 0;
        GetScreenSize(sw, sh);
        m_nListX = at.x;
        // Opens below the box if the list fits on the screen, else above. With a list 100 high on
        // a screen 768 high, a box at y 300 gets its list at 315, while at y 700 the sum 816 is
        // too much and the list goes to 601.
        m_nListY = at.y + listHeight + 16 > sh ? at.y - listHeight + 1 : at.y + 15;
        if (m_pScrollBar) {
            if (m_vecItems.Count() > m_nMaxShowList) {
                // The bar is a child, so its y is taken relative to the box; it is negative when
                // the list opens upwards.
                m_pScrollBar->MoveToY(m_nListY - at.y, 0);
                m_pScrollBar->ShowWindow(eShow_Show, 0);
            } else {
                m_pScrollBar->ShowWindow(eShow_Hide, 0);
            }
        }
        ObtainFocus();
        // While open, the box holds the mouse, so a click beside the list also arrives in
        // OnLButtonUp and can close it.
        ObtainCapture();
        m_bKeepCapture = 1;
        return;
    }
    // A row hovered while the list was open is no choice once it closed.
    m_nHoverIndex = -1;
    if (m_pScrollBar) m_pScrollBar->ShowWindow(eShow_Hide, 0);
    m_bKeepCapture = 0;
    ReleaseCapture();
    // The focus passes to the edit field if it accepts typing; a locked field has no use for it,
    // so it is given up.
    if (HasFocus() && m_pEditBox && !m_pEditBox->IsInputLocked())
        m_pEditBox->ObtainFocus();
    else
        ReleaseFocus();
    K_GUARD_END(u"KComboBox::SetPullDown")
}

// Returns the visible row under a screen point, or -1 outside. The one-pixel edge and the strip
// for the scroll bar on the right do not count as rows.
int32_t KComboBox::ListItemAt(int32_t x, int32_t y) const {
    const int32_t dx = x - m_nListX - 1;
    const int32_t dy = y - m_nListY - 1;
    if (dx >= 0 && dx < m_nWidth - kListBarWidth && dy >= 0 && dy < ShownRows() * kRowHeight) return dy / kRowHeight;
    return -1;
}

// --- mouse, keys and tips ----------------------------------------------------------------

int KComboBox::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    if (!m_bHidden && m_bPullDown) {
        m_nHoverIndex = ListItemAt(cursor.x, cursor.y);
        KWindowManager* manager = KWindowManager::Instance();
        if (m_nHoverIndex == -1 && m_pScrollBar && !m_pScrollBar->m_bHidden &&
            m_pScrollBar->MouseCursorInWindow(cursor.x, cursor.y) && HasCapture()) {
            // The bar and its buttons get the move as if nothing held the mouse.
            manager->m_pCapture = nullptr;
            KWindowBase::OnMouseMove(origin, cursor, dx, dy);
            // The capture has to be given back before returning, or the open list would no longer
            // get clicks outside itself.
            manager->m_pCapture = this;
            return 1;
        }
        // -1 must be sorted out before the sum: with top index 5 it would otherwise name entry 4.
        const SComboItem* item = m_nHoverIndex != -1 ? Item(m_nTopIndex + m_nHoverIndex) : nullptr;
        CTipManager* tips = CTipManager::Instance();
        if (HasTip(item)) {
            // The 0 asks QueryTipData for the hovered entry; OnIntoWindow passes 1 for the
            // selected one.
            if (tips->ShowTip(cursor, this, 0, 0, 0) != 0)
                CLogManager::Instance()->LogMessage(LOG_ERROR, kComboBoxLogCategory, u"KComboBox ShowTip\n");
            else
                tips->HideTip2();
        } else {
            tips->HideTip(nullptr);
            tips->HideTip2();
        }
    }
    return KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KComboBox::OnMouseMove")
}

int KComboBox::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_pEditBox && m_pEditBox->m_bHovered && m_pEditBox->IsInputLocked()) {
        SetPullDown(m_bPullDown ? 0 : 1);
    } else if (m_nHoverIndex != -1) {
        if (m_nHoverIndex < 0 || m_nHoverIndex >= m_nMaxShowList) K_FATAL_ASSERT(kComboBoxSource, 652, u"Fatal error!!");
        SetCurSel(m_nTopIndex + m_nHoverIndex, 1);
    } else if (m_pScrollBar && !m_pScrollBar->m_bHidden && m_pScrollBar->MouseCursorInWindow(cursor.x, cursor.y) &&
               HasCapture()) {
        KWindowManager* manager = KWindowManager::Instance();
        // As in OnMouseMove, the capture is lifted so that the scroll bar gets the release, then
        // restored so that the list stays open.
        manager->m_pCapture = nullptr;
        KWindowBase::OnLButtonUp(origin, cursor);
        manager->m_pCapture = this;
    } else if (KWindowBase::OnLButtonUp(origin, cursor) == 0) {
        // Reached when the release hit neither a row nor the bar and the base class returned 0;
        // the list closes.
        SetPullDown(0);
    }
    return 1;
    K_GUARD_END(u"KComboBox::OnLButtonUp")
}

int KComboBox::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0) return 0;
    if (m_pScrollBar) {
        const int32_t position = m_pScrollBar->GetPosition();
        // One row per call, whatever the size of delta: a negative one moves down, a positive one
        // up, held within 0 and the bar's range. m_nTopIndex is not set here but in
        // OnScrollBarNotify.
        m_pScrollBar->SetPosition(delta < 0 ? std::min(position + 1, m_pScrollBar->m_nRange)
                                            : std::max(position - 1, 0));
    }
    return 1;
    K_GUARD_END(u"KComboBox::OnMouseWheel")
}

void KComboBox::OnScrollBarNotify(int32_t position) {
    // Keeps the last page full: 20 entries with 8 rows stop at top index 12. With fewer entries
    // than rows the result is 0.
    m_nTopIndex = std::max(std::min(position, m_vecItems.Count() - ShownRows()), 0);
}

int KComboBox::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != 1) return 0;
    SetPullDown(0);
    return 1;
    K_GUARD_END(u"KComboBox::OnKey")
}

int KComboBox::OnDirtyNotify() {
    // Does not pass the notice on, which is why SetCurSel and SetMaxListStringNum call the
    // parent's OnDirtyNotify themselves.
    m_bCached = 0;
    return 0;
}

int KComboBox::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t*, int32_t*, int32_t which) {
    K_GUARD_BEGIN
    m_TipData.Clear();
    const SComboItem* item = nullptr;
    if (which == 0)
        item = m_nHoverIndex != -1 ? Item(m_nTopIndex + m_nHoverIndex) : nullptr;
    else if (which == 1)
        item = Item(m_nCurSel);
    if (!HasTip(item)) return 1;
    // The tip shows the full text, not the shortened form in the list. It lives in a member, so
    // the pointer handed out stays the property of the box.
    m_TipData.AddNewLineString(item->m_strText, 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KComboBox::QueryTipData")
}

void KComboBox::OnIntoWindow() {
    K_GUARD_BEGIN
    if (!HasTip(Item(m_nCurSel))) return;
    CTipManager* tips = CTipManager::Instance();
    if (tips->ShowTip(GetWindowPos(), this, 1, 0, 0) != 0)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kComboBoxLogCategory, u"KComboBox ShowTip\n");
    else
        tips->HideTip2();
    K_GUARD_END(u"KComboBox::OnIntoWindow")
}

void KComboBox::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    CTipManager::Instance()->HideTip(this);
    K_GUARD_END(u"KComboBox::OnLeaveWindow")
}

// --- drawing ---------------------------------------------------------------------------

void KComboBox::DrawIcon(const SComboItem& item, int32_t x, int32_t y, const KColor& color, int32_t alphaWrite) {
    // An entry added without a picture has no icon.
    if (!g_KRenderInterface || !m_pSpellTile || item.m_nPicIndex < 0 || item.m_nPicIndex >= m_pSpellTile->Count())
        return;
    const SCutPicData* record = m_pSpellTile->m_vecCutPic[item.m_nPicIndex];
    if (!record) return;
    g_KRenderInterface->DrawTile(record->m_strPicName, 0.0f, 0.0f, float(x), float(y), float(kIconSize),
                                 float(kIconSize), 1.0f, 1.0f, 0, &color, alphaWrite, uint32_t(-1), 1);
}

void KComboBox::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor picture{alpha, 255, 255, 255};
    const KColor text{alpha, 0, 0, 0};
    // Mode 1 fills the dialog's cache with the closed box and returns; the open list changes too
    // often for that and is drawn in the other modes.
    if (mode == 1) {
        KColor white{255, 255, 255, 255};
        DrawCacheBackPic(float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 1, -1, 1);
        const SComboItem* selected = Item(m_nCurSel);
        if (m_nComboType == 1) {
            if (selected) DrawIcon(*selected, at.x + 1, at.y + 1, picture, 1);
            // With type 1 the edit field moves right by the icon's width to make room for the
            // selected entry's icon.
            if (m_pEditBox) m_pEditBox->RenderWindow(KPoint{at.x + kIconSize, at.y}, mode);
        } else if (m_pEditBox) {
            m_pEditBox->RenderWindow(at, mode);
        }
        if (m_pPullDownButton) m_pPullDownButton->RenderWindow(at, mode);
        if (m_pEditBox) m_pEditBox->m_bCached = 1;
        // Marks both children as being in the cache. A KButtonBase then skips its own drawing in
        // mode 0 as long as it shows its lasting look.
        if (m_pPullDownButton) m_pPullDownButton->m_bCached = 1;
        return;
    }
    if (m_bPullDown && m_pSpellTile) {
        const int32_t shown = ShownRows();
        m_pSpellTile->DrawSpellTile(kListPic, float(m_nListX), float(m_nListY), float(m_nWidth),
                                    float(shown * kRowHeight + 2), 1.0f, 1.0f, 0, picture, 0, -1, 1);
        if (m_nHoverIndex != -1 && Item(m_nTopIndex + m_nHoverIndex))
            m_pSpellTile->DrawSpellTile(kHoverPic, float(m_nListX + 1), float(m_nListY + m_nHoverIndex * kRowHeight + 1),
                                        float(m_nWidth - kListBarWidth), float(kRowHeight), 1.0f, 1.0f, 0, picture, 0,
                                        -1, 1);
        const int32_t buttonWidth = m_pPullDownButton ? m_pPullDownButton->m_nWidth : 0;
        for (int32_t r = 0; r < shown && g_KRenderInterface; ++r) {
            const SComboItem* item = Item(m_nTopIndex + r);
            if (!item) break;
            // Alignment 4 centres the text in the width left of the button: 100 - 16 - 50 gives an
            // offset of 17. A text that is too wide gives a negative offset, such as -2 for -3,
            // and sticks out evenly on both sides.
            const int32_t offset =
                m_nHAlign == 4 ? ComboBoxFloorDiv(m_nWidth - buttonWidth - ComboBoxTextWidth(item->m_strShowText), 2)
                               : 0;
            const int32_t y = m_nListY + r * kRowHeight + 2;
            if (m_nComboType == 0) {
                g_KRenderInterface->DrawText(m_nListX + offset + 1, y, item->m_strShowText.c_str(), &text, 0, 0,
                                             kFontSize);
            } else if (m_nComboType == 1) {
                DrawIcon(*item, m_nListX + 1, y, picture, 0);
                g_KRenderInterface->DrawText(m_nListX + offset + 14, y, item->m_strShowText.c_str(), &text, 0, 0,
                                             kFontSize);
            }
        }
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KComboBox::RenderWindow")
}

// --- layout ----------------------------------------------------------------------------

int KComboBox::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KWindowBase::XMLSetProperties(element);
    int32_t v = 0;
    if (LayoutReadInt(element, "MaxShowList", v)) {
        // The shown count divides the page maths.
        if (v < 1) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kComboBoxLogCategory,
                                                u"KComboBox: \"MaxShowList\" %d taken as 1\n", v);
            v = 1;
        }
        m_nMaxShowList = v;
    }
    if (LayoutReadInt(element, "Type", v)) m_nComboType = v;
    if (const TiXmlElement* pic = element->FirstChildElement("HoverPic")) XMLSetCutPicProperties(this, kHoverPic, pic);
    if (const TiXmlElement* pic = element->FirstChildElement("ItemListPic")) XMLSetCutPicProperties(this, kListPic, pic);
    for (TiXmlElement* entry = element->FirstChildElement("ComboItem"); entry;
         entry = entry->NextSiblingElement("ComboItem")) {
        KBasicString text;
        bool found = false;
        // The string table comes first and "Text" is the fallback. An entry with neither is
        // skipped and takes no index, so later entries move up, which matters for "SelectIndex".
        if (LayoutReadInt(entry, "UIStrID", v) && KWindowManager::Instance()->GetUIStringbyID(v, &text) == 0)
            found = true;
        if (!found) found = LayoutReadText(entry, "Text", text);
        if (!found) continue;
        KBasicString picture;
        if (LayoutReadText(entry, "Pic", picture)) {
            LayoutCheckPicture(picture);
            const int index = AddString(text, picture);
            float f = 0.0f;
            if (LayoutReadFloat(entry, "CutPicX", f)) m_pSpellTile->CutPicX(index, f);
            if (LayoutReadFloat(entry, "CutPicY", f)) m_pSpellTile->CutPicY(index, f);
            if (LayoutReadFloat(entry, "CutPicWidth", f)) m_pSpellTile->CutPicWidth(index, f);
            if (LayoutReadFloat(entry, "CutPicHeight", f)) m_pSpellTile->CutPicHeight(index, f);
            if (LayoutReadFloat(entry, "CutPicJambWidth", f)) m_pSpellTile->CutPicJambWidth(index, f);
            if (LayoutReadFloat(entry, "CutPicJambHeight", f)) m_pSpellTile->CutPicJambHeight(index, f);
        } else {
            AddString(text);
        }
    }
    if (LayoutReadInt(element, "Indicator", v)) m_nIndicator = v;
    // Must come after the entries, as SetCurSel ignores an index that does not exist yet, and
    // after "Indicator", which goes into the command. The parent is notified unless "Notify" is 0.
    if (LayoutReadInt(element, "SelectIndex", v)) {
        int32_t notify = 1;
        LayoutReadInt(element, "Notify", notify);
        SetCurSel(v, notify);
    }
    if (LayoutReadInt(element, "LockPullDown", v)) m_bLockPullDown = v;
    if (LayoutReadInt(element, "AutoWidth", v)) m_bAutoWidth = v;
    // A limit below the layout width is raised to that width, and a missing one becomes the width
    // itself. InitWindow fits the box once these values are read.
    m_nMaxWidth = LayoutReadInt(element, "MaxWidth", v) ? std::max(v, m_nWidth) : m_nWidth;
    return 1;
    K_GUARD_END(u"KComboBox::XMLSetProperties")
}

void KComboBox::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase* edit = m_vecChild.Count() > 0 ? m_vecChild[0] : nullptr;
    m_pEditBox = edit && edit->IsKindOf(KRUNTIME_CLASS(KEdit)) ? static_cast<KEdit*>(edit) : nullptr;
    m_pPullDownButton = m_vecChild.Count() > 1 ? m_vecChild[1] : nullptr;
    if (m_pPullDownButton)
        m_pPullDownButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) {
            OnPullDownButtonCallBack();
        };
    KWindowBase* bar = m_vecChild.Count() > 2 ? m_vecChild[2] : nullptr;
    m_pScrollBar = bar && bar->IsKindOf(KRUNTIME_CLASS(KScrollBar)) ? static_cast<KScrollBar*>(bar) : nullptr;
    // Repeats the scroll setup, because entries added while the layout was read came before the
    // bar was bound.
    SetUpScrollBar(m_vecItems.Count());
    // The list's bar shows only while the list is open.
    if (m_pScrollBar && !m_bPullDown) m_pScrollBar->ShowWindow(eShow_Hide, 0);
    // A box made in code has no layout width limit: its own width is it.
    if (m_nMaxWidth == 0) m_nMaxWidth = m_nWidth;
    AdjustComboBoxWidth();
    // A selection the layout made before the field was bound shows now.
    if (const SComboItem* selected = Item(m_nCurSel)) ShowEditText(selected->m_strShowText);
    K_GUARD_END(u"KComboBox::InitWindow")
}
