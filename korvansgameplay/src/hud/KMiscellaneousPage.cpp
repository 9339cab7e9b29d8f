/*
 * Runs a page that lists three entries and shows a detail text for the selected one. InitWindow
 * binds the child windows by position, then sets up the picture set and the entries before it
 * fills the rows, because the rows draw on both. UpdateSubLineData copies entries into the rows
 * from m_nFirstVisible on and reapplies the selection. A press on a row sends command 32 with the
 * row's type to the page, which keeps it in m_nSelected and rebuilds the detail text. The type
 * doubles as the index into m_vecEntries, so the entries must stay in type order.
 */
#include "hud/KMiscellaneousPage.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "ui/KSpellTileFun.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "ui/KOrvanTipReferenceData.h"
#include "base/KPlayerFace.h"
#include "team/BattleGroundManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

// The IsKindOf checks in the code below rest on these runtime classes. Children and parents arrive
// as plain KWindowBase pointers, and each is cast down only after such a check, so a layout with
// another window in that place gives a null pointer and not a bad cast.
IMPLEMENT_KRUNTIME_CLASS(KMiscSubLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KMiscDetailText, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KMiscellaneousPage, KPropertyPageBase, 0)

void KMiscSubLine::class_PropertiesSetup() {}
void KMiscDetailText::class_PropertiesSetup() {}
void KMiscellaneousPage::class_PropertiesSetup() {}

namespace {

// Needs the string manager to show anything, so a failure caused by that manager being absent
// stays silent.
void MiscDebug(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

// The text of a string id as the string manager answers it; an id without
// text of its own gives the debug line. The answer alone cannot tell: for
// such an id it is 0 with the edition's error text.
KBasicString MiscText(int32_t id) {
    // Stays empty when there is no string manager; callers then add or show an empty text and need
    // no check of their own.
    KBasicString text;
    const SStringInfo* info = nullptr;
    if (!CStringInfoManager::Exists() || CStringInfoManager::Instance()->GetStringInfo(uint32_t(id), info) != 0 || !info)
        MiscDebug(KBasicString(u"Debug：KMiscellaneousPage::CreateSubData() NotFoundString"));
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}

// Type 0 counts as learned even without a main player. Types 1 and 2 read flags 0 and 1 of group
// 5, and are not learned while there is no player; other types never are.
bool Learned(int32_t type) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (type == 0) return true;
    return player && (type == 1 || type == 2) && player.GetGameFunctionFlag(5, type - 1) != 0;
}

KPoint MiscCursor() {
    // Without an input manager the cursor is reported at (-1, -1), and the window test is then
    // made with that point.
    if (!CInputManager::Exists()) return KPoint{-1, -1};
    const auto& c = CInputManager::Instance()->m_ptCursor;
    return KPoint{int32_t(c.x), int32_t(c.y)};
}

// A null or hidden window never counts as under the cursor. Callers rely on this: an icon hidden
// for an unlearned entry takes no presses, and a hidden help button opens nothing.
bool MiscCursorOver(KWindowBase* window) {
    const KPoint cursor = MiscCursor();
    return window && !window->IsHidden() && window->MouseCursorInWindow(cursor.x, cursor.y);
}

// One wheel step on a scroll bar: down (a negative delta) one line, at most
// the range; up one line, at least 0.
void MiscWheelStep(KScrollBarBase* bar, int32_t delta) {
    if (!bar || delta == 0) return;
    const int32_t position = bar->GetPosition();
    // Only the sign of delta counts, so a delta of -240 moves one line just as -120 does. With a
    // range of 3, a step down from 3 stays at 3, and a step up from 0 stays at 0.
    bar->SetPosition(delta < 0 ? std::min(position + 1, std::max(0, bar->m_nRange)) : std::max(position - 1, 0));
}

// A picture window bound for the lines to draw at a line's place.
void MiscDrawPictureAt(KWindowBase* picture, int32_t x, int32_t y) {
    // The picture window's own hidden state is not looked at, which lets the page keep these
    // windows hidden and still have the lines draw them. Tile 0 is stretched to the picture
    // window's size, not the line's.
    if (!picture || !picture->m_pSpellTile) return;
    const KColor white{255, 255, 255, 255};
    picture->m_pSpellTile->DrawSpellTile(0, float(x), float(y), float(picture->m_nWidth), float(picture->m_nHeight),
                                         1.0f, 1.0f, 0, white, 1, -1, 1);
}

// Gives null when the parent is missing or of another kind, so a line placed in some other window
// skips its page work and still gets the base handling.
KMiscellaneousPage* MiscPageOf(KWindowBase* window) {
    return window && window->IsKindOf(KRUNTIME_CLASS(KMiscellaneousPage)) ? static_cast<KMiscellaneousPage*>(window)
                                                                           : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- a line

void KMiscSubLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase* w = m_vecChild.Count() > 0 ? m_vecChild[0] : nullptr;
    // The first child in the layout is the icon. A line without one still works: each use of
    // m_pIcon checks for null, and the name is drawn by the line itself.
    m_pIcon = w && w->IsKindOf(KRUNTIME_CLASS(KItemPicture)) ? static_cast<KItemPicture*>(w) : nullptr;
    K_GUARD_END(u"KMiscSubLine::InitWindow")
}

// Called by the page for each visible row. An unknown type returns before any field is changed, so
// the line then keeps its former content.
void KMiscSubLine::UpdateData(int32_t type, int32_t picture, const KBasicString& name) {
    K_GUARD_BEGIN
    if (type < 0 || type > 2) {
        KBasicString line;
        line.sprintf(u"Debug：KMiscSubLine::UpdateData() eSkillType=%d", type);
        MiscDebug(line);
        return;
    }
    m_nPicture = picture;
    if (m_pIcon) {
        // The icon shows the page's picture of that number, 32 by 32.
        KMiscellaneousPage* page = MiscPageOf(m_pParent);
        KSpellTileFun* set = page ? page->m_pSpellTile : nullptr;
        // Picture 0 is the page's own background and is refused here, as is a number past the end
        // of the set. In both cases the icon keeps the picture it had.
        if (set && picture > 0 && picture < set->Count())
            if (const SCutPicData* record = set->AccessCutPic(picture)) m_pIcon->SetPic(*record);
        m_pIcon->m_nWidth = 32;
        m_pIcon->m_nHeight = 32;
        m_pIcon->SetItemIndex(type);
    }
    m_nType = type;
    m_strName = name;
    // Each refill withdraws dragging, so a permission granted earlier does not outlive the entry
    // it was given for.
    SetIconCanDrag(0, 0, 0);
    K_GUARD_END(u"KMiscSubLine::UpdateData")
}

void KMiscSubLine::ShowIcon(int32_t shown) {
    K_GUARD_BEGIN
    if (m_pIcon) m_pIcon->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KMiscSubLine::ShowIcon")
}

void KMiscSubLine::SetIconCanDrag(int32_t permitted, uint16_t kind, uint32_t value) {
    K_GUARD_BEGIN
    m_bCanDrag = permitted;
    // On withdrawal the old kind and value stay in place. That does no harm, since AskDragData
    // tests m_bCanDrag before it reads them.
    if (permitted) {
        m_wDragKind = kind;
        m_dwDragValue = value;
    }
    if (m_pIcon) m_pIcon->SetShowMouseHover(permitted);
    K_GUARD_END(u"KMiscSubLine::SetIconCanDrag")
}

// A line hands out its stored drag only while dragging is permitted; the
// page itself never permits it.
int KMiscSubLine::AskDragData(int32_t, SDragData* data) {
    if (!m_bCanDrag || !data) return 0;
    data->m_pSourceWindow = this;
    data->m_wSourceKind = m_wDragKind;
    data->m_dwItemId = m_dwDragValue;
    return 1;
}

// The page must get the command before the refresh: UpdateSubLineData reapplies m_nSelected, so
// the other order would first rebuild rows and detail text for the old selection. The page's
// SetItemSelect also clears the mark on the other lines, which this line cannot reach itself.
int KMiscSubLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bSelected = 1;
    if (m_pParent) {
        m_pParent->OnCommand(32, intptr_t(m_nType));
        // A press on the icon refreshes the lines when it is let go.
        if (KMiscellaneousPage* page = MiscPageOf(m_pParent); page && !MiscCursorOver(m_pIcon))
            page->UpdateSubLineData();
    }
    return KWindowBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KMiscSubLine::OnLButtonDown")
}

int KMiscSubLine::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (KMiscellaneousPage* page = MiscPageOf(m_pParent); page && MiscCursorOver(m_pIcon)) page->UpdateSubLineData();
    return KWindowBase::OnLButtonUp(origin, cursor);
    K_GUARD_END(u"KMiscSubLine::OnLButtonUp")
}

int KMiscSubLine::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    // A drag with the first button held leaves the hover look behind.
    if (m_bHovered && CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x01) != 0) {
        // Clearing the flag first means the refresh below runs once per hover and not on every
        // move while the button stays down.
        m_bHovered = 0;
        if (KMiscellaneousPage* page = MiscPageOf(m_pParent)) page->UpdateSubLineData();
    }
    return KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KMiscSubLine::OnMouseMove")
}

void KMiscSubLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden() || !m_pParent) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    KMiscellaneousPage* page = MiscPageOf(m_pParent);
    // Mode 1 draws the name and the frame, which is picture 1 of the page's set. Any other mode
    // draws the hover and selection pictures, the selection last so that it lies over the hover
    // when both apply.
    if (mode == 1) {
        const uint8_t alpha = GetAlphaLevel(0);
        if (KRenderInterface* renderer = g_KRenderInterface) {
            // Opaque white, or disabled grey 0x8C8282FF (red 0x82, green 0x82,
            // blue 0x8C); only the frame picture takes the line's alpha.
            const KColor name = m_bEnable ? KColor{255, 255, 255, 255} : KColor{255, 0x82, 0x82, 0x8C};
            renderer->DrawText(x + 8, y + 10, m_strName.c_str(), &name, int32_t(0), 1, 14);
        }
        if (page && page->m_pSpellTile && page->m_pSpellTile->Count() > 1)
            page->m_pSpellTile->DrawSpellTile(1, float(x + 218), float(y + 8), 36.0f, 36.0f, 1.0f, 1.0f, 0,
                                              KColor{alpha, 255, 255, 255}, 1, -1, 1);
    } else if (page) {
        if (m_bHovered) MiscDrawPictureAt(page->m_pHoverPic, x, y);
        if (m_bSelected) MiscDrawPictureAt(page->m_pSelectPic, x, y);
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KMiscSubLine::RenderWindow")
}

// ---------------------------------------------------------------- the detail text

void KMiscDetailText::InitWindow() {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    KWindowBase* text = count > 0 ? m_vecChild[0] : nullptr;
    KWindowBase* bar = count > 1 ? m_vecChild[1] : nullptr;
    m_pText = text && text->IsKindOf(KRUNTIME_CLASS(KRichEditorBase)) ? static_cast<KRichEditorBase*>(text) : nullptr;
    m_pScrollBar = bar && bar->IsKindOf(KRUNTIME_CLASS(KScrollBarBase)) ? static_cast<KScrollBarBase*>(bar) : nullptr;
    K_GUARD_END(u"KMiscDetailText::InitWindow")
}

void KMiscDetailText::AddMessage(const KBasicString& text, uint32_t colour) {
    K_GUARD_BEGIN
    m_vecLines.push_back(text);
    if (m_pText) m_pText->AddParagraph(text, TipColor(colour), 0, 1);
    if (m_pScrollBar) {
        // Seven lines are taken as visible, and the range counts the lines beyond them: 10 lines
        // give a range of 3, while 5 lines give 0 and not -2. It uses the editor's line count and
        // not the number of messages, so it must be read after the paragraph is added.
        m_pScrollBar->SetRange(std::max(0, (m_pText ? m_pText->GetLineCount() : 0) - 7));
        // Goes back to the top after each message, so a freshly built text is read from its first
        // line.
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KMiscDetailText::AddMessage")
}

int KMiscDetailText::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    MiscWheelStep(m_pScrollBar, delta);
    // Reports the wheel as handled even at the end of the range or without a bar, so the page does
    // not scroll its list while the cursor is over this text.
    return 1;
    K_GUARD_END(u"KMiscDetailText::OnMouseWheel")
}

void KMiscDetailText::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pText) m_pText->SetCurrentPos(position);
    K_GUARD_END(u"KMiscDetailText::OnScrollBarNotify")
}

void KMiscDetailText::ClearMessage() {
    K_GUARD_BEGIN
    m_vecLines.clear();
    if (m_pText) m_pText->ClearData(1);
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0);
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KMiscDetailText::ClearMessage")
}

// ---------------------------------------------------------------- the page

void KMiscellaneousPage::InitStringData() {
    K_GUARD_BEGIN
    m_astrPicture[1] = KBasicString(u"NALLIANCE.ALS028");
    m_astrPicture[2] = KBasicString(u"SKILL01.SK029");
    m_astrPicture[3] = KBasicString(u"SKILL.SK086");
    m_astrPicture[7] = KBasicString(u"SKILL01.SK028");
    for (int32_t kind = 9; kind <= 11; ++kind) {
        if (!CItemFunctionManager::Exists() || !CItemManager::Exists()) break;
        const uint32_t id = CItemFunctionManager::Instance()->GetItemIDByFunType(kind);
        const SITEMATTR* attr = nullptr;
        // Item kinds 9, 10 and 11 fill pictures 4, 5 and 6. UpdateSubLineData uses the same kind -
        // 5, so the two must change together. A kind without item data leaves its name empty, and
        // the loop below then skips that picture.
        if (id && CItemManager::Instance()->GetItemData(id, attr) == 0 && attr) m_astrPicture[kind - 5] = attr->strIconName;
    }
    // The page's own painter holds the set; picture 0 stays the layout's.
    if (!m_pSpellTile) m_pSpellTile = new KSpellTileFun(this);
    static constexpr float kSide[kPictureSetSize] = {0, 38, 32, 32, 32, 32, 32, 7};
    // Starts at 1 so that the layout's picture 0 is left alone. kSide gives one length for both
    // width and height, indexed by picture number.
    for (int32_t n = 1; n < kPictureSetSize; ++n) {
        if (m_astrPicture[n].IsEmpty()) continue;
        m_pSpellTile->CutPicSetName(n, m_astrPicture[n]);
        m_pSpellTile->CutPicWidth(n, kSide[n]);
        m_pSpellTile->CutPicHeight(n, kSide[n]);
    }
    K_GUARD_END(u"KMiscellaneousPage::InitStringData")
}

void KMiscellaneousPage::Init() {
    K_GUARD_BEGIN
    KPropertyPageBase::Init();
    // InitWindow fills these pointers later; until then the loops over the lines see null and skip
    // them.
    for (KMiscSubLine*& l : m_apLine) l = nullptr;
    K_GUARD_END(u"KMiscellaneousPage::Init")
}

void KMiscellaneousPage::Destroy() {
    K_GUARD_BEGIN
    m_vecEntries.clear();
    KPropertyPageBase::Destroy();
    K_GUARD_END(u"KMiscellaneousPage::Destroy")
}

void KMiscellaneousPage::CreateSubData() {
    K_GUARD_BEGIN
    m_vecEntries.clear();
    const int32_t pictures[3] = {2, 3, 7};
    // Entry n gets type n and text 16300 + n, so type 1 sits at index 1 with text 16301 and
    // picture 3. Clearing first keeps a second call from doubling the list.
    for (int32_t type = 0; type < 3; ++type) m_vecEntries.push_back({type, pictures[type], MiscText(16300 + type)});
    K_GUARD_END(u"KMiscellaneousPage::CreateSubData")
}

void KMiscellaneousPage::InitWindow() {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    // An index past the last child gives null, so a layout with fewer children leaves the matching
    // pointers null.
    auto child = [&](int32_t i) { return i < count ? m_vecChild[i] : nullptr; };
    auto line = [&](int32_t i) -> KMiscSubLine* {
        KWindowBase* w = child(i);
        return w && w->IsKindOf(KRUNTIME_CLASS(KMiscSubLine)) ? static_cast<KMiscSubLine*>(w) : nullptr;
    };
    const int32_t open = KSystemConfig::Instance()->m_nOpenVersion;
    for (int32_t i = 0; i < 3; ++i) {
        // Lines and help buttons alternate in the layout: for i = 1 the line is child 2 and its
        // button child 3. The fourth line has no button and comes after them as child 6.
        m_apLine[i] = line(2 * i);
        KWindowBase* help = child(2 * i + 1);
        m_apHelpBtn[i] = help && help->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(help) : nullptr;
        if (m_apHelpBtn[i]) {
            // All three buttons share one handler that is not told which was pressed;
            // OnOpenHelpDlg finds it from the cursor. The handler holds the page's pointer, so it
            // must not be called once the page is gone.
            m_apHelpBtn[i]->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOpenHelpDlg(); };
            m_apHelpBtn[i]->ShowWindow(open == 1 || open == 2 ? eShow_Show : eShow_Hide, 0);
        }
    }
    m_apLine[3] = line(6);
    // Kept as a plain window without a kind check, which is why each use of it tests IsKindOf
    // first.
    m_pScrollBar = child(7);
    KWindowBase* detail = child(8);
    m_pDetail = detail && detail->IsKindOf(KRUNTIME_CLASS(KMiscDetailText)) ? static_cast<KMiscDetailText*>(detail) : nullptr;
    // The lines draw the hover and selection pictures at their own place;
    // the children's pass must not draw them at the layout's.
    m_pHoverPic = child(9);
    m_pSelectPic = child(10);
    for (KWindowBase* picture : {m_pHoverPic, m_pSelectPic})
        if (picture) picture->ShowWindow(eShow_Hide, 0);
    InitStringData();
    CreateSubData();
    UpdateSubLineData();
    K_GUARD_END(u"KMiscellaneousPage::InitWindow")
}

// Finds the item kind, 9 to 11, whose item carries this look for the player's race, or kNoKind. If
// the look matches the item of kind 10, the caller gets 10 and shows picture 5.
int32_t KMiscellaneousPage::TransStallState2IBFunc(uint16_t stallLook) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Two neighbouring character types share a race: 0 and 1 give 0, 8 and 9 give 4. Types from 10
    // up give more than 4 and are refused, since race is the argument index used below.
    const int32_t race = player ? player.GetCharacterType() >> 1 : 0;
    if (race > 4) {
        MiscDebug(KBasicString(u"Debug：TransStallState2IBFunc() eRace"));
        return kNoKind;
    }
    for (int32_t kind = 9; kind <= 11; ++kind) {
        if (!CItemFunctionManager::Exists() || !CItemManager::Exists()) return kNoKind;
        const uint32_t id = CItemFunctionManager::Instance()->GetItemIDByFunType(kind);
        const SITEMATTR* attr = nullptr;
        // The first kind without usable item data ends the whole search, even if a later kind
        // would have matched.
        if (!id || CItemManager::Instance()->GetItemData(id, attr) != 0 || !attr) return kNoKind;
        if (attr->GetArgument(race) == int32_t(stallLook)) return kind;
    }
    MiscDebug(KBasicString(u"Debug：TransStallState2IBFunc() NotFound wStallStateID"));
    return kNoKind;
    K_GUARD_END(u"KMiscellaneousPage::TransStallState2IBFunc")
}

void KMiscellaneousPage::UpdateSubLineData() {
    K_GUARD_BEGIN
    for (KMiscSubLine* l : m_apLine)
        if (l) l->ShowWindow(eShow_Hide, 0);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    for (int32_t r = 0; r < 4; ++r) {
        const int32_t e = m_nFirstVisible + r;
        // With three entries and the list at its start, r = 3 stops here and the fourth row stays
        // hidden.
        if (e >= int32_t(m_vecEntries.size())) break;
        KMiscSubLine* l = m_apLine[r];
        if (!l) continue;
        const SEntry& entry = m_vecEntries[size_t(e)];
        int32_t picture = entry.nPicture;
        if (entry.nType == 1) {
            // Only type 1 changes its picture: a look other than the plain one replaces the
            // entry's picture 3 with 4, 5 or 6. The entry itself is not changed, so going back to
            // the plain look brings picture 3 back.
            const uint16_t look = player ? player.GetStallState() : kPlainStall;
            if (look != kPlainStall) {
                const int32_t kind = TransStallState2IBFunc(look);
                // This also skips the scroll range and the selection update further down.
                if (kind == kNoKind) return;  // the remaining rows stay hidden
                picture = kind - 5;
            }
        } else if (entry.nType < 0 || entry.nType > 2) {
            KBasicString text;
            text.sprintf(u"Debug：KMiscellaneousPage::UpdateSubLineData() nRealIdx=%d", e);
            MiscDebug(text);
            return;
        }
        l->UpdateData(entry.nType, picture, entry.strName);
        // An entry not learned still has its row and name, but the icon is hidden and the name is
        // drawn in the disabled grey.
        const bool learned = Learned(entry.nType);
        l->ShowIcon(learned ? 1 : 0);
        l->SetEnable(learned ? 1 : 0);
        l->ShowWindow(eShow_Show, 0);
    }
    if (m_pScrollBar && m_pScrollBar->IsKindOf(KRUNTIME_CLASS(KScrollBarBase)))
        static_cast<KScrollBarBase*>(m_pScrollBar)->SetRange(std::max(0, int32_t(m_vecEntries.size()) - 4));
    // The selection is an entry and not a row, so its mark must be placed again after the rows
    // change. The detail text is rebuilt as well, which takes it back to its top.
    if (m_nSelected != -1) {
        SetItemSelect(m_nSelected);
        UpdateSubDetailData();
    }
    K_GUARD_END(u"KMiscellaneousPage::UpdateSubLineData")
}

void KMiscellaneousPage::SetItemSelect(int32_t index) {
    K_GUARD_BEGIN
    m_nSelected = index;
    for (KMiscSubLine* l : m_apLine)
        if (l) l->m_bSelected = 0;
    // The cast turns an entry above the visible part into a large row: index 0 with
    // m_nFirstVisible 1 gives -1, then 255, which fails the test for rows 0 to 3. The selection is
    // kept while its row is out of view. An index of -1 only clears the marks.
    const int32_t row = int32_t(uint8_t(index - m_nFirstVisible));
    if (index != -1 && row >= 0 && row <= 3 && m_apLine[row]) m_apLine[row]->m_bSelected = 1;
    K_GUARD_END(u"KMiscellaneousPage::SetItemSelect")
}

void KMiscellaneousPage::UpdateSubDetailData() {
    K_GUARD_BEGIN
    if (!m_pDetail) return;
    // Cleared before the checks, so no selection, or an entry not learned, leaves the detail empty
    // and not showing the former entry's text.
    m_pDetail->ClearMessage();
    if (m_nSelected < 0 || m_nSelected >= int32_t(m_vecEntries.size())) return;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const uint32_t white = 0xFFFFFFFF;
    switch (m_vecEntries[size_t(m_nSelected)].nType) {
        case 0: {
            const uint32_t score = player ? player.GetBattleScore() : 0;
            const uint32_t bonus = player ? player.GetBonusPoint() : 0;
            m_pDetail->AddMessage(MiscText(16300), white);
            KBasicString rank = MiscText(16306);
            // A score of 0 leaves the rank label without a name and asks for no rank at all. The
            // score and bonus lines do likewise: a zero shows the label alone, with no number.
            if (score != 0 && player) {
                // An exploit rank without a record adds nothing but the
                // missing-text line.
                SExploitRankData* record = nullptr;
                if (CBattleGroundManager::Exists())
                    CBattleGroundManager::Instance()->GetExploitRank(player.GetExploitRank(), record);
                if (record) {
                    rank += u"      ";
                    rank += record->strName;
                } else {
                    MiscDebug(KBasicString(u"Debug：KMiscellaneousPage::CreateSubData() NotFoundString"));
                }
            }
            m_pDetail->AddMessage(rank, white);
            KBasicString line = MiscText(16307);
            if (score != 0) {
                KBasicString value;
                value.sprintf(u"        %u", score);
                line += value;
            }
            m_pDetail->AddMessage(line, white);
            line = MiscText(16308);
            if (bonus != 0) {
                KBasicString value;
                value.sprintf(u"      %u", bonus);
                line += value;
            }
            m_pDetail->AddMessage(line, white);
            break;
        }
        case 1:
        case 2: {
            const int32_t type = m_vecEntries[size_t(m_nSelected)].nType;
            // An entry not learned can still be selected, but gets no text.
            if (!Learned(type)) break;
            m_pDetail->AddMessage(MiscText(16300 + type), white);
            // The title comes from 16300 + type and the body from its own id: type 2 shows 16302
            // and then 16310.
            m_pDetail->AddMessage(MiscText(type == 1 ? 16309 : 16310), white);
            break;
        }
        default: {
            KBasicString line;
            line.sprintf(u"Debug：KMiscellaneousPage::UpdateSubDetailData() m_nSelectRealIndex=%d", m_nSelected);
            MiscDebug(line);
            break;
        }
    }
    K_GUARD_END(u"KMiscellaneousPage::UpdateSubDetailData")
}

int KMiscellaneousPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != 32) return 0;
    if (param >= 0 && param <= 2) {
        // The line's type is taken as the entry index, which holds because CreateSubData adds the
        // types 0, 1 and 2 in that order.
        SetItemSelect(int32_t(param));
        UpdateSubDetailData();
    } else {
        KBasicString line;
        line.sprintf(u"Debug：KMiscellaneousPage::OnCommand() eType=%d", int32_t(param));
        MiscDebug(line);
    }
    return 0;
    K_GUARD_END(u"KMiscellaneousPage::OnCommand")
}

void KMiscellaneousPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // Picture 0 of the page's set (which holds the lines' pictures too)
    // over its parent's area: the parent's place, the origin the page is
    // drawn from, at the parent's width and height.
    if (mode == 1 && m_pSpellTile && m_pSpellTile->Count() > 0) {
        const SCutPicData* own = m_pSpellTile->AccessCutPic(0);
        const bool parent = m_pParent != nullptr;
        // With a parent, m_nX and m_nY are left out because origin is already the parent's place;
        // adding them would shift the background by the page's own offset.
        const float x = float(parent ? origin.x : origin.x + m_nX), y = float(parent ? origin.y : origin.y + m_nY);
        const float w = float(parent ? m_pParent->m_nWidth : m_nWidth), h = float(parent ? m_pParent->m_nHeight : m_nHeight);
        if (own && !own->m_strPicName.IsEmpty())
            m_pSpellTile->DrawSpellTile(0, x, y, w, h, 1.0f, 1.0f, 0, KColor{GetAlphaLevel(0), 255, 255, 255}, 1, -1, 1);
    }
    // Comes after the background so that the children are drawn over it.
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KMiscellaneousPage::RenderWindow")
}

void KMiscellaneousPage::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nFirstVisible = position;
    UpdateSubLineData();
    // UpdateSubLineData can return early, before it marks the selection; this call then still
    // moves the mark to the right row.
    SetItemSelect(m_nSelected);
    K_GUARD_END(u"KMiscellaneousPage::OnScrollBarNotify")
}

int KMiscellaneousPage::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (m_pDetail && MiscCursorOver(m_pDetail) && m_pDetail->OnMouseWheel(delta)) return 1;
    if (m_pScrollBar && m_pScrollBar->IsKindOf(KRUNTIME_CLASS(KScrollBarBase)))
        MiscWheelStep(static_cast<KScrollBarBase*>(m_pScrollBar), delta);
    return 1;
    K_GUARD_END(u"KMiscellaneousPage::OnMouseWheel")
}

void KMiscellaneousPage::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    // The page's help button under the cursor opens its entry.
    for (int32_t i = 0; i < 3; ++i)
        if (MiscCursorOver(m_apHelpBtn[i])) {
            // The button's place in the array picks the help entry, so kHelpEntries must keep the
            // order of the lines.
            KOrvanHelpVirClass::OpenRegionExposition(kHelpEntries[i]);
            return;
        }
    K_GUARD_END(u"KMiscellaneousPage::OnOpenHelpDlg")
}

int KMiscellaneousPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KPropertyPageBase::OnShowWindow(shown);
    // Learned flags, the stall look and the scores are read only during a refresh, so one is made
    // on each showing to pick up what changed while the page was hidden.
    if (shown) UpdateSubLineData();
    return rc;
    K_GUARD_END(u"KMiscellaneousPage::OnShowWindow")
}
