// The stall buy window (1281) and its lines. docs/trade.md.
#include "trade/KOrvanStallBuyDlg.h"

#include <algorithm>

#include "base/PopupCallbackData.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "pawn/KOrvansController.h"
#include "render/KRenderInterface.h"
#include "ui/KSpellTileFun.h"
#include "TradeWindowSupport.h"
#include "files/KSystemConfig.h"
#include "trade/PlayerTradeState.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KScrollBar.h"
#include "ui/KSimpleLabel.h"
#include "trade/TradeMessages.h"

// Shows the goods of another player's stall on a few scrolling lines and sends requests to buy
// them. The dialog keeps only the holder's 64-bit id and looks the player up again whenever it
// needs the goods, so a holder who is gone has to be expected at every step. Three numberings meet
// here: the line on screen, the row among occupied places (line plus scroll position), and the
// stall slot, which is what the selection stores. A click on a line reports its line number to the
// dialog, which turns it into a slot, starts the count at 1 and refreshes total, count field and
// buy button. Buying then sends slot, count and item id.
IMPLEMENT_KRUNTIME_CLASS(KSubSellLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanStallBuyDlg, KDialogBase, 0)

namespace {

using TradeWindows::ChildAt;
using TradeWindows::Decimal;

// Makes the text end at the given edge: a width of 60 and an edge of 285 start it at 225.
// Measuring and drawing must use the same size, 14, or the edge no longer lines up.
void BuyDrawRight(KRenderInterface* renderer, const KBasicString& text, int32_t right, int32_t y, const KColor& colour) {
    const int32_t w = int32_t(renderer->CalcTextWidth(text.c_str(), 14, 0));
    renderer->DrawText(right - w, y, text.c_str(), &colour, int32_t(0), 1, 14);
}

}  // namespace

// ============================================================ KSubSellLine

void KSubSellLine::class_PropertiesSetup() {}

int KSubSellLine::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KWindowBase::XMLSetProperties(element);
    int32_t value = 0;
    // The line number comes from the layout and counts screen lines from 0. Without the attribute
    // it keeps its value; the dialog checks the range when the line is clicked.
    if (LayoutReadInt(element, "SubID", value)) m_wLineNumber = uint16_t(value);
    return 1;
    K_GUARD_END(u"KSubSellLine::XMLSetProperties")
}

// The hover and selection children stay hidden for good. RenderWindow borrows their pictures and
// draws them itself over the whole line.
void KSubSellLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    m_pIcon = ChildAt(this, 0);
    m_pHover = ChildAt(this, 1);
    m_pSelection = ChildAt(this, 2);
    m_pNameLabel = ChildAt(this, 3);
    TradeWindows::Show(m_pHover, false);
    TradeWindows::Show(m_pSelection, false);
    K_GUARD_END(u"KSubSellLine::InitWindow")
}

// Fills the texts and the icon but not m_nStallSlot, which UpdateSubData sets right after the
// call. If the item's data cannot be found, the line keeps what it showed before.
void KSubSellLine::UpdateData(const SStallItem& entry) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(entry.sItem.GetItemID(), attr) != 0 || !attr) return;
    if (auto* icon = dynamic_cast<KItemPicture*>(m_pIcon)) {
        icon->SetItemPic(attr->strIconName, 0);
        icon->SetItemID(attr->unItemID);
        icon->m_wSourceIndex = entry.sItem.GetMergeID();
    }
    m_strName = attr->strItemName;
    // Price and count are kept as finished texts for RenderWindow to draw, while the name goes to
    // its own label child.
    m_strPrice = TradeWindows::Text(16062) + Decimal(entry.unPrice);
    m_strCount = TradeWindows::Text(16063) + Decimal(entry.GetCount());
    TradeWindows::SetLabelText(m_pNameLabel, m_strName);
    K_GUARD_END(u"KSubSellLine::UpdateData")
}

int KSubSellLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    SetSelected(1);
    // The parent gets the line number, not the stall slot, because only the dialog knows the
    // scroll position. SetItemSelect there also takes the mark off the other lines.
    if (m_pParent) m_pParent->OnCommand(KOrvanStallBuyDlg::kCmdStallItemSelect, m_wLineNumber);
    return KWindowBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KSubSellLine::OnLButtonDown")
}

// Returns 0 with the tip handed out, or 1 when there is none. The entry is looked up again through
// the open dialog and its holder, so a line whose goods have gone gives no tip.
int KSubSellLine::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                               int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (index == -1 || m_nStallSlot < 0 || m_nStallSlot >= kStallPlaces) return 1;
    KOrvanStallBuyDlg* window = KOrvanStallBuyDlg::Find();
    KPlayerBase* holder = window ? window->QueryStallHolder() : nullptr;
    SStallItem* entry = nullptr;
    const SITEMATTR* attr = nullptr;
    if (!holder || holder->GetStallListItem(m_nStallSlot, &entry) != 0 || !CItemManager::Exists() ||
        CItemManager::Instance()->GetItemData(entry->sItem.GetItemID(), attr) != 0 || !attr)
        return 1;
    // While the tip manager asks for the second tip, the answer is the comparison with worn
    // equipment, kept in its own tip data. Without such a comparison there is no second tip.
    if (CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2()) {
        m_CompareTipData.ClearTipData();
        if (!TradeWindows::WornComparisonTip(m_CompareTipData, entry->sItem.GetItemID())) return 1;
        if (data) *data = &m_CompareTipData;
        return 0;
    }
    SItemTipArgument arg;
    arg.nOwnerType = 0;
    arg.nAreaType = 6;
    arg.byAreaIndex = 0xFF;
    arg.unTargetItemID = entry->sItem.GetItemID();
    // Only the low 32 bits of the holder's id fit into this field.
    arg.unOwnerID = uint32_t(window->m_qwHolderID);
    arg.pItem = &entry->sItem;
    arg.strForgeName = entry->strText;
    arg.nForgeNameFlag = int32_t(entry->unTextLength);
    arg.nLowerLev = int32_t(entry->unExtra);
    if (m_TipData.GenerateItemTipData(entry->sItem.Head(), &arg, nullptr) != 0) return 1;
    if (IsDebugOutputOn()) {
        KBasicString line;
        line.sprintf(u"(ID=%u, BackIdx=%d)", entry->sItem.GetItemID(), int32_t(entry->bySlot));
        m_TipData.AddNewLineTipString(line, TradeWindows::DebugTipColour(), 0, 0);
        line.sprintf(u"(DEBUG)ID=%u, Scroll Pos=%d, Pos in SellList=%d, Pos in BackPack=%d", entry->sItem.GetItemID(),
                     window->m_nScrollPos, m_nStallSlot, int32_t(entry->bySlot));
        m_TipData.AddNewLineTipString(line, TradeWindows::DebugTipColour(), 0, 0);
    }
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KSubSellLine::QueryTipData")
}

// An unchanged state returns early, so the cached picture is redrawn only when the mark really
// changes.
void KSubSellLine::SetSelected(int32_t selected) {
    K_GUARD_BEGIN
    if (m_bSelected == selected) return;
    m_bSelected = selected;
    OnDirtyNotify();
    K_GUARD_END(u"KSubSellLine::SetSelected")
}

// A redraw is asked for only if the line was hovered, which spares the cache when the call comes
// twice.
void KSubSellLine::OnLeaveWindow() {
    K_GUARD_BEGIN
    if (m_bHovered) OnDirtyNotify();
    m_bHovered = 0;
    KWindowBase::OnLeaveWindow();
    K_GUARD_END(u"KSubSellLine::OnLeaveWindow")
}
void KSubSellLine::OnIntoWindow() {
    K_GUARD_BEGIN
    if (!m_bHovered) OnDirtyNotify();
    m_bHovered = 1;
    K_GUARD_END(u"KSubSellLine::OnIntoWindow")
}

// The order decides what covers what: price and count first, then the icon and name label from the
// base class, then the hover and selection pictures on top.
void KSubSellLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    // The line's own drawing goes into the buy window's cache (a line drawn
    // outside a cache draws it on every pass); a hover or selection change
    // redraws the cache.
    const bool own = mode != 0 || !m_bCached;
    const KColor white{255, 255, 255, 255};
    if (renderer && own) {
        DrawMoneyColorText(abs.x + 57, abs.y + 24, m_strPrice, white);
        renderer->DrawText(abs.x + 57, abs.y + 42, m_strCount.c_str(), &white, int32_t(0), 1, 14);
    }
    // The icon and the name label.
    KWindowBase::RenderWindow(origin, mode);
    // Over them, the hover picture while the mouse is over the line and the
    // selection picture while it is selected, each over the whole line (the
    // two windows only hold the pictures and stay hidden).
    auto overLine = [&](KWindowBase* picture) {
        // A missing child, one without a tile, or one whose picture has no name draws nothing.
        if (!picture || !picture->m_pSpellTile) return;
        const SCutPicData* current = picture->m_pSpellTile->AccessCutPic();
        if (!current || current->m_strPicName.IsEmpty()) return;
        picture->m_pSpellTile->DrawSpellTile(float(abs.x), float(abs.y), float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0,
                                             white, 0, -1, 1);
    };
    // When the line is both hovered and selected, both pictures are drawn and the selection ends
    // up on top.
    if (own && m_bHovered) overLine(m_pHover);
    if (own && m_bSelected) overLine(m_pSelection);
    K_GUARD_END(u"KSubSellLine::RenderWindow")
}

// ============================================================ KOrvanStallBuyDlg

void KOrvanStallBuyDlg::class_PropertiesSetup() {}

KOrvanStallBuyDlg* KOrvanStallBuyDlg::Find() {
    K_GUARD_BEGIN
    KWindowManager* windows = TradeWindows::Windows();
    return windows ? windows->FindDialog<KOrvanStallBuyDlg>(kKind) : nullptr;
    K_GUARD_END(u"KOrvanStallBuyDlg::Find")
}

// Children are taken by fixed position, so a change of order in the layout has to be matched here.
// Buttons, lines, count field and scroll bar of the wrong type become null and are passed over by
// the later null checks.
void KOrvanStallBuyDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pFirstChild = ChildAt(this, 0);
    m_pBuyButton = dynamic_cast<KButtonBase*>(ChildAt(this, 1));
    if (m_pBuyButton) m_pBuyButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBuy(); };
    m_pCloseButton = dynamic_cast<KButtonBase*>(ChildAt(this, 2));
    if (m_pCloseButton) m_pCloseButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancel(); };
    for (int32_t i = 0; i < kLines; ++i) m_apLines[size_t(i)] = dynamic_cast<KSubSellLine*>(ChildAt(this, 3 + i));
    m_pCountField = dynamic_cast<KOrvanPopupEdit*>(ChildAt(this, 6));
    if (m_pCountField) m_pCountField->SetPopupCallBack(this, &KOrvanStallBuyDlg::UpdateBuyCount);
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(ChildAt(this, 7));
    for (int32_t i = 0; i < 4; ++i) m_apMoneyIcons[size_t(i)] = ChildAt(this, 8 + i);
    for (int32_t i = 0; i < 2; ++i) m_apMoneyLabels[size_t(i)] = ChildAt(this, 12 + i);
    for (int32_t i = 0; i < 4; ++i) m_apFurtherLabels[size_t(i)] = ChildAt(this, 14 + i);
    if (KSystemConfig::Exists() && KSystemConfig::Instance()->m_nRegionNo == kRegionCentredLabels) CentreRegionLabels();
    // The reset comes last because it uses the scroll bar, the count field and the buy button
    // found above.
    SetClearStallBuyDlg();
    K_GUARD_END(u"KOrvanStallBuyDlg::InitWindow")
}

// A label that is absent or not a KLabel is left out, since the cast gives null for both.
void KOrvanStallBuyDlg::CentreRegionLabels() {
    K_GUARD_BEGIN
    std::array<KWindowBase*, 6> labels{m_apMoneyLabels[0],    m_apMoneyLabels[1],    m_apFurtherLabels[0],
                                       m_apFurtherLabels[1], m_apFurtherLabels[2], m_apFurtherLabels[3]};
    for (KWindowBase* window : labels) {
        auto* label = dynamic_cast<KLabel*>(window);
        if (!label) continue;
        label->m_nHAlign = 4;
        label->m_nVAlign = 4;
        label->MoveToX(kRegionLabelX, 0);
        label->SetLabelWidth(kRegionLabelWidth);
    }
    K_GUARD_END(u"KOrvanStallBuyDlg::CentreRegionLabels")
}

// An id of 0 means no stall is open and gives null without a message. A set id that finds no actor
// shows message 2800, so any caller can cause that message. An actor of another kind also gives
// null, silently.
KPlayerBase* KOrvanStallBuyDlg::QueryStallHolder() {
    K_GUARD_BEGIN
    if (m_qwHolderID == 0) return nullptr;
    GameClientBridge* bridge = KOrvansController::s_pBridge;
    KActor* actor = nullptr;
    // The bridge takes the id as two halves: 0x0000000200000005 is passed as 5 and 2.
    if (!bridge || bridge->FindKActor(uint32_t(m_qwHolderID), uint32_t(m_qwHolderID >> 32), &actor) != 1 || !actor) {
        TradeWindows::GameMessage(2800);
        return nullptr;
    }
    if (actor->GetActorKind() != KPlayerBase::kPlayerActorKind) return nullptr;
    return dynamic_cast<KPlayerBase*>(actor);
    K_GUARD_END(u"KOrvanStallBuyDlg::QueryStallHolder")
}

// The holder's id must be stored before anything else, because the refresh steps find the goods
// through it. With the selection cleared, they also set the count to 0, lock the count field and
// disable the buy button.
void KOrvanStallBuyDlg::UpdateStallBuyDlg(KPlayerBase* holder) {
    K_GUARD_BEGIN
    if (!holder) return;
    m_qwHolderID = holder->GetObjectID();
    m_strHolderName = holder->m_strName;
    m_strStallName = holder->TradeState().m_strStallName;
    m_strStallTitle = holder->TradeState().m_strStallMessage;
    m_nSelectedSlot = -1;
    // This first pass gives the scroll bar the range of the new goods before its position is set
    // below; the second pass fills the lines for the row then reached.
    UpdateSubData();
    // Up one row: the bar's notice takes the row it moved to, so the row is
    // worked out once, before the bar moves.
    m_nScrollPos = std::max(0, m_nScrollPos - 1);
    if (m_pScrollBar) m_pScrollBar->SetPosition(m_nScrollPos);
    UpdateSubData();
    UpdateRenderString();
    RefreshPopupEdit();
    RefreshButtonState();
    QueryOtherStallItemExt();
    K_GUARD_END(u"KOrvanStallBuyDlg::UpdateStallBuyDlg")
}

void KOrvanStallBuyDlg::QueryOtherStallItemExt() {
    K_GUARD_BEGIN
    KPlayerBase* holder = QueryStallHolder();
    if (!holder || !CItemManager::Exists()) return;
    // The items' extension data (one request per item).
    for (int32_t i = 0; i < holder->TradeState().m_vecStallItem.Count(); ++i) {
        SStallItem* entry = nullptr;
        // The request names an item by its backpack slot, not by its place in the stall.
        // GetOtherStallItem searches by that same number.
        if (holder->GetStallListItem(i, &entry) == 0)
            CItemManager::C2SGetItemExtension(3, 0, int32_t(uint32_t(m_qwHolderID)), int32_t(uint32_t(m_qwHolderID >> 32)),
                                              entry->bySlot);
    }
    K_GUARD_END(u"KOrvanStallBuyDlg::QueryOtherStallItemExt")
}

// The id goes to zero first, so a refill set off by moving the bar finds no holder and returns
// without a message. The selection is cleared before the texts are rebuilt, which brings the count
// to 0.
void KOrvanStallBuyDlg::SetClearStallBuyDlg() {
    K_GUARD_BEGIN
    m_qwHolderID = 0;
    m_strHolderName = m_strStallName = m_strStallTitle = KBasicString();
    m_nSelectedSlot = -1;
    m_nScrollPos = 0;
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    UpdateRenderString();
    if (m_pCountField) m_pCountField->SetLockInput(1);
    TradeWindows::SetButton(m_pBuyButton, 2);
    K_GUARD_END(u"KOrvanStallBuyDlg::SetClearStallBuyDlg")
}

// Finds an entry by the backpack slot it came from and returns 0, or -1 if the holder or entry is
// missing. The pointer leads into the holder's own list and must not be kept beyond the entry;
// null is accepted when only the result matters.
int KOrvanStallBuyDlg::GetOtherStallItem(int32_t backpackIndex, CCompItemData** out) {
    K_GUARD_BEGIN
    KPlayerBase* holder = QueryStallHolder();
    if (!holder) return -1;
    for (SStallItem* entry : holder->TradeState().m_vecStallItem)
        if (entry && entry->IsOccupied() && entry->bySlot == backpackIndex) {
            if (out) *out = &entry->sItem;
            return 0;
        }
    return -1;
    K_GUARD_END(u"KOrvanStallBuyDlg::GetOtherStallItem")
}

void KOrvanStallBuyDlg::SetItemSelect(int32_t row) {
    K_GUARD_BEGIN
    const int32_t line = row - m_nScrollPos;
    if (line < 0 || line >= kLines) return;
    for (KSubSellLine* l : m_apLines)
        if (l) l->SetSelected(0);
    KSubSellLine* chosen = m_apLines[size_t(line)];
    // What is stored is the stall slot, so the selection stays with the goods when the lines
    // scroll.
    m_nSelectedSlot = chosen ? chosen->m_nStallSlot : -1;
    if (m_nSelectedSlot != -1 && chosen) {
        chosen->SetSelected(1);
        OnDirtyNotify();
    }
    K_GUARD_END(u"KOrvanStallBuyDlg::SetItemSelect")
}

// Spreads the occupied stall places over the lines, beginning at the scroll position. If the
// holder cannot be found, it returns before touching the lines, which keep their earlier contents.
void KOrvanStallBuyDlg::UpdateSubData() {
    K_GUARD_BEGIN
    KPlayerBase* holder = QueryStallHolder();
    if (!holder) return;
    for (KSubSellLine* line : m_apLines)
        if (line) {
            line->SetSelected(0);
            line->ShowWindow(1, 0);
        }
    int32_t n = 0;
    for (int32_t slot = 0; slot < kStallPlaces; ++slot) {
        SStallItem* entry = nullptr;
        if (holder->GetStallListItem(slot, &entry) != 0) continue;
        const int32_t line = n++ - m_nScrollPos;
        if (line < 0 || line >= kLines) continue;
        if (KSubSellLine* l = m_apLines[size_t(line)]) {
            l->UpdateData(*entry);
            l->m_nStallSlot = slot;
            l->ShowWindow(0x12, 0);
        }
        if (line == kLines - 1) break;
    }
    // The mark is set again by stall slot, as the selected goods may now be on another line or out
    // of view. Hidden lines are left out because they still carry the slot they showed last.
    for (KSubSellLine* line : m_apLines)
        if (line && !line->IsHidden() && m_nSelectedSlot != -1 && line->m_nStallSlot == m_nSelectedSlot) line->SetSelected(1);
    const int32_t count = holder->GetStallItemCount();
    // The range is the highest first row: 8 entries on 3 lines give 5, and goods that fit on the
    // lines give 0.
    if (m_pScrollBar) m_pScrollBar->SetRange(count > kLines ? count - kLines : 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStallBuyDlg::UpdateSubData")
}

void KOrvanStallBuyDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    if (m_nSelectedSlot < -1 || m_nSelectedSlot >= kStallPlaces) return;
    // Without a selection this blank entry takes the place of a real one, so the total and the
    // field's highest value come out as zero.
    SStallItem empty;
    const SStallItem* entry = &empty;
    empty.unPrice = 0;
    empty.sItem.SetCount(0);
    if (m_nSelectedSlot == -1) {
        m_byBuyCount = 0;
    } else {
        KPlayerBase* holder = QueryStallHolder();
        SStallItem* found = nullptr;
        // If the selected goods are no longer there, the texts and the count field stay as they
        // were.
        if (!holder || holder->GetStallListItem(m_nSelectedSlot, &found) != 0) return;
        entry = found;
    }
    if (m_pCountField) {
        m_pCountField->SetWindowText(int32_t(m_byBuyCount));
        m_pCountField->SetMaxValue(entry->GetCount());
    }
    // Count x price and the money in 64 bits, shown in full.
    m_strTotal = KBasicString(u"$") + Decimal(int64_t(m_byBuyCount) * int64_t(entry->unPrice));
    // Without a main player, or if the amount cannot be read, the last money text remains.
    if (KPlayerBase* main = TradeWindows::Main()) {
        int64_t money = 0;
        // Kind 1 is silver; every other kind counts as gold.
        if (main->GetGoldByGoldType(money, TradeWindows::CurrentGoldType() == 1 ? 1 : 0))
            m_strMoney = KBasicString(u"$") + Decimal(money);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStallBuyDlg::UpdateRenderString")
}

// Typing makes sense only with two or more pieces. For a single piece the field is locked at the 1
// that OnCommand has set, and without a selection it is locked as well.
void KOrvanStallBuyDlg::RefreshPopupEdit() {
    K_GUARD_BEGIN
    if (!m_pCountField) return;
    if (m_nSelectedSlot == -1) {
        m_pCountField->SetLockInput(1);
        return;
    }
    KPlayerBase* holder = QueryStallHolder();
    SStallItem* entry = nullptr;
    if (!holder || holder->GetStallListItem(m_nSelectedSlot, &entry) != 0) return;
    if (entry->GetCount() == 1) m_pCountField->SetLockInput(1);
    else if (entry->GetCount() >= 2) m_pCountField->SetLockInput(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStallBuyDlg::RefreshPopupEdit")
}

// OnBuy leaves at once while the button is disabled, so state 2 keeps a purchase from starting
// without a selection.
void KOrvanStallBuyDlg::RefreshButtonState() { K_GUARD_BEGIN TradeWindows::SetButton(m_pBuyButton, m_nSelectedSlot == -1 ? 2 : 0);  K_GUARD_END(u"KOrvanStallBuyDlg::RefreshButtonState") }

int32_t KOrvanStallBuyDlg::GetGoldType() const { K_GUARD_BEGIN return TradeWindows::GoldType(m_nGoldType);  K_GUARD_END(u"KOrvanStallBuyDlg::GetGoldType") }

void KOrvanStallBuyDlg::SetGoldType(int32_t kind) {
    K_GUARD_BEGIN
    m_nGoldType = kind;
    for (KWindowBase* w : m_apMoneyIcons) TradeWindows::Show(w, false);
    for (KWindowBase* w : m_apMoneyLabels) TradeWindows::Show(w, false);
    // Icons come in pairs and labels singly: kind 1 shows icons 2 and 3 with label 1, any other
    // kind shows icons 0 and 1 with label 0.
    const int32_t shown = GetGoldType() == 1 ? 1 : 0;
    TradeWindows::Show(m_apMoneyIcons[size_t(2 * shown)], true);
    TradeWindows::Show(m_apMoneyIcons[size_t(2 * shown + 1)], true);
    TradeWindows::Show(m_apMoneyLabels[size_t(shown)], true);
    K_GUARD_END(u"KOrvanStallBuyDlg::SetGoldType")
}

int KOrvanStallBuyDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command != kCmdStallItemSelect) return KDialogBase::OnCommand(command, param);
    const int32_t line = int32_t(param);
    if (line < 0 || line >= kLines) {
        // A line number the layout cannot give: logged, the selection stays.
        CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"KOrvanStallBuyDlg::OnCommand() wSubID (=%d) OUT OF RANGE\n", line);
        return 0;
    }
    SetItemSelect(line + m_nScrollPos);
    // The count must be set before the texts are rebuilt, so the total starts at the price of one
    // piece. If no slot was selected, UpdateRenderString puts it back to 0.
    m_byBuyCount = 1;
    UpdateRenderString();
    RefreshPopupEdit();
    RefreshButtonState();
    return 1;
    K_GUARD_END(u"KOrvanStallBuyDlg::OnCommand")
}

// The dialog gives no tip of its own; the lines answer for the goods they show.
int KOrvanStallBuyDlg::QueryTipData(KWindowBase*, KFormattedTextData**, int32_t*, int32_t*, int32_t) {
    K_GUARD_BEGIN
    m_TipData.Clear();
    return 1;
    K_GUARD_END(u"KOrvanStallBuyDlg::QueryTipData")
}

void KOrvanStallBuyDlg::UpdateBuyCount(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* window = static_cast<KOrvanStallBuyDlg*>(owner);
    if (!window || !data || size < int32_t(2 * sizeof(int32_t))) return;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    if (answer->nResult && answer->nNumber != 0) {
        // The count is one byte, so the answer is kept between 0 and 255: 300 becomes 255 and a
        // negative number 0.
        window->m_byBuyCount = uint8_t(std::clamp(answer->nNumber, 0, 255));
    } else if (answer->nResult) {
        KBasicString text = TradeWindows::Text(2802);
        if (KWindowManager* windows = TradeWindows::Windows())
            windows->MessageBox(&text, 2, window, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
    }
    // This also runs after a cancelled or zero answer. It writes the unchanged count back into the
    // field, replacing what was typed.
    window->UpdateRenderString();
    K_GUARD_END(u"KOrvanStallBuyDlg::UpdateBuyCount")
}

// Looks up the holder and the entry again at the moment of buying, since the goods may have
// changed after the selection.
void KOrvanStallBuyDlg::OnBuy() {
    K_GUARD_BEGIN
    if (TradeWindows::ButtonDisabled(m_pBuyButton)) return;
    KPlayerBase* holder = QueryStallHolder();
    KPlayerBase* main = TradeWindows::Main();
    SStallItem* entry = nullptr;
    if (!holder || !main || holder->GetStallListItem(m_nSelectedSlot, &entry) != 0) return;
    // A count above the present stock is reported on this side and no request is sent.
    if (m_byBuyCount > entry->GetCount()) {
        main->ShowItemResponseError(KPlayerBase::kStallBuyErrorKind, 7, entry->sItem.GetItemID(), m_nSelectedSlot);
        return;
    }
    SStallPurchase purchase{uint8_t(m_nSelectedSlot), m_byBuyCount, 0, entry->sItem.GetItemID()};
    // A negative result stops here, leaving the rows where they are.
    if (main->C2SStallTrade(purchase, m_qwHolderID) < 0) return;
    // The list scrolls up one row after a sent request.
    m_nScrollPos = std::max(0, m_nScrollPos - 1);
    if (m_pScrollBar) m_pScrollBar->SetPosition(m_nScrollPos);
    // The refill is called directly too, so the lines follow the new row even without a scroll
    // bar.
    UpdateSubData();
    K_GUARD_END(u"KOrvanStallBuyDlg::OnBuy")
}

// Only the rows change here. The selection may scroll out of view and is marked again when its
// slot returns.
void KOrvanStallBuyDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollPos = std::max(0, position);
    UpdateSubData();
    K_GUARD_END(u"KOrvanStallBuyDlg::OnScrollBarNotify")
}

int KOrvanStallBuyDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar) return 1;
    const int32_t range = m_pScrollBar->m_nRange;
    // A negative delta moves one row down, at most to the bar's range, and a positive one moves
    // up, at most to 0. At range 5 and position 5, turning further down stays at 5.
    const int32_t next = delta < 0 ? std::min(m_nScrollPos + 1, range) : std::max(m_nScrollPos - 1, 0);
    m_pScrollBar->SetPosition(next);
    OnScrollBarNotify(next);
    return 1;
    K_GUARD_END(u"KOrvanStallBuyDlg::OnMouseWheel")
}

// A disabled close button blocks closing, but a missing one does not, so a layout without the
// button can still be closed.
void KOrvanStallBuyDlg::OnCancel() {
    K_GUARD_BEGIN
    if (TradeWindows::ButtonDisabled(m_pCloseButton) && m_pCloseButton) return;
    if (m_pCloseButton) m_pCloseButton->OnLeaveWindow();
    ShowWindow(1, 0);
    KPlayerBase* main = TradeWindows::Main();
    // The stop request goes out only if the holder can still be found. The id itself is kept after
    // closing.
    if (QueryStallHolder() && main) main->C2SStopUpdateStall(m_qwHolderID);
    K_GUARD_END(u"KOrvanStallBuyDlg::OnCancel")
}

// Showing the window does not fill it; the goods come from UpdateStallBuyDlg. Only the money kind
// is brought up to date here.
int KOrvanStallBuyDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        TradeWindows::PlayShowSound(this);
        SetGoldType(TradeWindows::CurrentGoldType());
    }
    // Runs for hiding as well as showing, so the second tip is switched off again with the window.
    TradeWindows::EnableTip2(shown != 0, kKind);
    return result;
    K_GUARD_END(u"KOrvanStallBuyDlg::OnShowWindow")
}

// Positions are relative to the window, unlike in RenderWindow, because this draws into the cache.
// A changed text appears only after OnDirtyNotify.
void KOrvanStallBuyDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KColor white{255, 255, 255, 255};
    renderer->DrawText(94, 56, m_strHolderName.c_str(), &white, int32_t(0), 1, 14);
    renderer->DrawText(94, 81, m_strStallName.c_str(), &white, int32_t(0), 1, 14);
    renderer->DrawText(31, 106, m_strStallTitle.c_str(), &white, int32_t(0), 1, 14);
    BuyDrawRight(renderer, m_strTotal, 285, 359, GetMoneyAmountDifferColor(m_strTotal));
    BuyDrawRight(renderer, m_strMoney, 285, 385, GetMoneyAmountDifferColor(m_strMoney));
    K_GUARD_END(u"KOrvanStallBuyDlg::RenderCachedContent")
}

void KOrvanStallBuyDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The back picture, the texts (RenderCachedContent) and the children
    // through the cache.
    KDialogBase::RenderWindow(origin, mode);
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const KColor white{255, 255, 255, 255};
    // With debug output on: the holder's id and one line per entry holding
    // an item, two columns of 200 pixels right of the window.
    if (!IsDebugOutputOn()) return;
    KPlayerBase* holder = QueryStallHolder();
    if (!holder) return;
    KBasicString seller;
    seller.sprintf(u"Seller UID=%u", unsigned(uint32_t(m_qwHolderID)));
    renderer->DrawText(abs.x + m_nWidth, abs.y - 16, seller.c_str(), &white, int32_t(0), 1, 14);
    int32_t n = 0;
    for (int32_t slot = 0; slot < kStallPlaces; ++slot) {
        SStallItem* entry = nullptr;
        if (holder->GetStallListItem(slot, &entry) != 0 || !entry) continue;
        KBasicString line;
        line.sprintf(u"(%d)[%d/%d]%u, %u, %d", n, slot, kStallPlaces, unsigned(entry->sItem.GetItemID()),
                     unsigned(entry->unPrice), int32_t(entry->sItem.GetCount()));
        // Entries fill the two columns in turn: number 3 goes to the right column, 200 pixels
        // over, in the second row, 16 pixels down.
        renderer->DrawText(abs.x + m_nWidth + (n % 2) * 200, abs.y + (n / 2) * 16, line.c_str(), &white, int32_t(0), 1,
                           14);
        ++n;
    }
    K_GUARD_END(u"KOrvanStallBuyDlg::RenderWindow")
}
