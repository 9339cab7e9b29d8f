// The portable trade window (1290). docs/trade.md.
#include "trade/KOrvanPortableTradeDlg.h"

#include <algorithm>

#include "base/PopupCallbackData.h"
#include "core/KException.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "render/KRenderInterface.h"
#include "trade/NpcTradeManager.h"
#include "TradeWindowSupport.h"
#include "trade/PlayerTradeState.h"
#include "ui/KItemPicture.h"

// Gathers stacks from the backpack into a list and sells them in one request. The list belongs to
// the main player, and the window holds only icons, the total text and the selected place, so the
// handlers that change the list while the window stays open redraw icons and total afterwards. A
// drop puts an entry in the list first, and ApplyCount then settles its count or takes it out
// again, either directly or from the number popup. Selling, cancelling and showing the window all
// empty the list.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPortableTradeDlg, KDialogBase, 0)

namespace {

using TradeWindows::ChildAt;
using TradeWindows::Decimal;

// Gives null without a main player or when the lookup returns non-zero, so callers test the
// result. The pointer leads to the player's own entry: ApplyCount changes the listed count by
// writing through it.
SStallItem* PortableEntry(int32_t slot) {
    KPlayerBase* main = TradeWindows::Main();
    SStallItem* entry = nullptr;
    return main && main->GetPortableTradeItem(slot, &entry) == 0 ? entry : nullptr;
}

int32_t PortableListSize() {
    KPlayerBase* main = TradeWindows::Main();
    return main ? main->TradeState().m_vecPortableTrade.Count() : 0;
}

// What the other entries of this list already took from the backpack slot.
int32_t TakenByOthers(int32_t backpackSlot, int32_t except) {
    // With -1 as the exception no entry is left out, since places start at 0. If backpack slot 5
    // is listed twice, with 3 and 4 items, the result is 7.
    int32_t taken = 0;
    for (int32_t i = 0; i < PortableListSize(); ++i)
        if (SStallItem* entry = PortableEntry(i); entry && i != except && entry->bySlot == backpackSlot)
            taken += entry->GetCount();
    return taken;
}

}  // namespace

void KOrvanPortableTradeDlg::class_PropertiesSetup() {}

KOrvanPortableTradeDlg* KOrvanPortableTradeDlg::Find() {
    K_GUARD_BEGIN
    KWindowManager* windows = TradeWindows::Windows();
    return windows ? windows->FindDialog<KOrvanPortableTradeDlg>(kKind) : nullptr;
    K_GUARD_END(u"KOrvanPortableTradeDlg::Find")
}

// Children are found by position, so the order in the layout is part of the contract: close
// button, sell button, a third child, then the slot icons. A child of another type turns into null
// in the cast and gets no handler.
void KOrvanPortableTradeDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pCloseButton = dynamic_cast<KButtonBase*>(ChildAt(this, 0));
    if (m_pCloseButton) m_pCloseButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancel(); };
    m_pSellButton = dynamic_cast<KButtonBase*>(ChildAt(this, 1));
    if (m_pSellButton) m_pSellButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnSellItems(); };
    m_pThirdChild = ChildAt(this, 2);
    TradeWindows::BindSlotIcons(this, 3, m_apSlotIcons);
    const int32_t count = m_vecChild.Count();
    // The money icons are counted from the end: with 15 children they are numbers 13 and 14. With
    // fewer than 15 the pair is not assigned here.
    if (count >= 15) m_apMoneyIcons = {ChildAt(this, count - 2), ChildAt(this, count - 1)};
    K_GUARD_END(u"KOrvanPortableTradeDlg::InitWindow")
}

// Hides every icon before going through all places, so an icon whose entry was removed does not
// stay on screen. Places without an entry hand null to ShowEntryIcon.
void KOrvanPortableTradeDlg::UpdateIcon() {
    K_GUARD_BEGIN
    for (KWindowBase* icon : m_apSlotIcons) TradeWindows::Show(icon, false);
    for (int32_t i = 0; i < kSlots; ++i) TradeWindows::ShowEntryIcon(m_apSlotIcons[size_t(i)], PortableEntry(i));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPortableTradeDlg::UpdateIcon")
}

// Prices are worked out from the stack now in the backpack, not from the listed entry. An entry
// whose stack is not found or has no price adds nothing, and the rest still count.
int64_t KOrvanPortableTradeDlg::Total() const {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (!main) return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < PortableListSize(); ++i) {
        SStallItem* entry = PortableEntry(i);
        CCompItemData* held = nullptr;
        if (!entry || main->GetItemAreaMain()->GetItemByIdx(entry->bySlot, held) != CItemAreaMain::kFound || !held) continue;
        // What the shop pays for one item of the stack, times the count listed.
        CCompItemData one(*held);
        // Only the copy is set to one, so the held stack keeps its count. A unit price of 30 with
        // 5 listed adds 150 to the sum.
        one.SetCount(1);
        int64_t price = 0;
        if (CNpcTradeManager::CalcNpcTradeSellPrice(one, price) != 0) continue;
        sum += price * int64_t(entry->GetCount());
    }
    return sum;
    K_GUARD_END(u"KOrvanPortableTradeDlg::Total")
}

void KOrvanPortableTradeDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    m_strTotal = Decimal(Total());
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPortableTradeDlg::UpdateRenderString")
}

int32_t KOrvanPortableTradeDlg::GetGoldType() const { K_GUARD_BEGIN return TradeWindows::GoldType(m_nGoldType);  K_GUARD_END(u"KOrvanPortableTradeDlg::GetGoldType") }

// The raw kind is stored, but the icon follows GetGoldType, which passes it through
// TradeWindows::GoldType. Both icons are hidden first so that just one is left showing: the second
// for kind 1, the first for any other.
void KOrvanPortableTradeDlg::SetGoldType(int32_t kind) {
    K_GUARD_BEGIN
    m_nGoldType = kind;
    for (KWindowBase* w : m_apMoneyIcons) TradeWindows::Show(w, false);
    TradeWindows::Show(m_apMoneyIcons[GetGoldType() == 1 ? 1 : 0], true);
    K_GUARD_END(u"KOrvanPortableTradeDlg::SetGoldType")
}

int KOrvanPortableTradeDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != kCmdLClick || (command >> 16) != kSubUseSelf) return KDialogBase::OnCommand(command, param);
    // Only the low byte of the parameter is the slot, so 0x0103 selects place 3.
    m_nSelectedSlot = int32_t(uint8_t(param));
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanPortableTradeDlg::OnCommand")
}

// A drop passes all refusals before the list is touched. Most of them answer 1, the same as an
// accepted drop, so the return value does not tell the caller whether an entry was added.
int KOrvanPortableTradeDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    if (!data || !main || !items) return 1;
    if (items->CheckSummonItemIsCoolDown(data->m_dwItemId) || !TradeWindows::IsBackpackDrag(data)) return 1;
    const uint32_t itemId = data->m_dwItemId;
    const int32_t slot = data->m_wSlotIndex;
    CItemAreaMain* pack = main->GetItemAreaMain();
    SPLAYERITEM held;
    if (!TradeWindows::OfferedStack(main, pack, itemId, slot, KPlayerBase::kPortableTradeErrorKind, held)) return 1;
    if (items->CheckUserFunctionFlag(itemId, 0x10)) {
        main->ShowItemResponseError(KPlayerBase::kPortableTradeErrorKind, 17, itemId, slot);
        return 1;
    }
    CCompItemData* record = nullptr;
    // A non-zero result ends the drop and is handed to the caller unchanged, the one way out that
    // can differ from 1.
    if (const int32_t refused = TradeWindows::CheckOfferedRecord(main, items, pack, itemId, slot, KPlayerBase::kPortableTradeErrorKind,
                                                                 17, 4, record))
        return refused;
    const int32_t free = main->GetPortableTradeListFirstEmptyIndex();
    if (free < 0) return 1;
    // What the other entries took from this stack is not offered again.
    const int32_t available = int32_t(held.GetCount()) - TakenByOthers(slot, -1);
    // With 20 held and 15 already listed from the same slot, 5 can still be offered. At zero the
    // drop ends, so one stack cannot be listed beyond its size by repeated drops.
    if (available <= 0) return 1;
    // ApplyCount takes no place as an argument and works on the selected one, so the selection has
    // to point at the new entry before the count is settled.
    m_nSelectedSlot = free;
    if (main->ModifyPortableTradeItem(free, TradeWindows::NewEntry(slot, itemId, held)) != 0) return 1;
    UpdateIcon();
    UpdateRenderString();
    OnDirtyNotify();
    // Only an item with system flag 8 and more than one piece left leads to the question, with the
    // remaining amount passed along. Anything else is listed as a single piece, even if the stack
    // is larger.
    if (items->CheckSystemFunctionFlag(itemId, 8) && available > 1) {
        if (!TradeWindows::AskNumber(this, &KOrvanPortableTradeDlg::UpdateCount, KBasicString(), available, 0)) return 1;
    } else {
        ApplyCount(true, 1);
    }
    return 1;
    K_GUARD_END(u"KOrvanPortableTradeDlg::OnDrop")
}

// The popup hands the window back as a plain pointer. Data shorter than two 32-bit values, 8
// bytes, is ignored because both the result and the number are read from it.
void KOrvanPortableTradeDlg::UpdateCount(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* window = static_cast<KOrvanPortableTradeDlg*>(owner);
    if (!window || !data || size < int32_t(2 * sizeof(int32_t))) return;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    window->ApplyCount(answer->nResult != 0, answer->nNumber);
    K_GUARD_END(u"KOrvanPortableTradeDlg::UpdateCount")
}

// A confirmed positive number becomes the entry's count. Cancelling, zero or a negative number
// removes the entry, which OnDrop had already put in the list; only the confirmed case shows a
// message.
void KOrvanPortableTradeDlg::ApplyCount(bool confirmed, int32_t value) {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    SStallItem* entry = PortableEntry(m_nSelectedSlot);
    if (!main || !entry) return;
    if (confirmed && value > 0) {
        if (KOrvanBackpackMainDlg* backpack = TradeWindows::Backpack())
            backpack->SetDragCount(entry->sItem.GetItemID(), entry->bySlot, value);
        // The count is stored in one byte, so 300 is held at 255; a bare cast would turn it into
        // 44.
        entry->sItem.SetCount(uint8_t(std::min(value, 255)));
    } else {
        if (confirmed) TradeWindows::MessageBoxText(2805, this);
        if (main->DelPortableTradeItem(m_nSelectedSlot, 1) == 0) {
            main->TrimPortableTradeList();
            m_nSelectedSlot = -1;
        }
    }
    UpdateIcon();
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPortableTradeDlg::ApplyCount")
}

// The element number is the place in the list. OnDropped uses the drag's slot index as that same
// place when the entry is pulled out.
int KOrvanPortableTradeDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data || element < 0 || element >= kSlots) return 0;
    return TradeWindows::EntryDragData(this, m_apSlotIcons[size_t(element)], PortableEntry(element), element, 29, data);
    K_GUARD_END(u"KOrvanPortableTradeDlg::AskDragData")
}

// Removes an entry only when no target took the drag and the mouse is outside this window. Letting
// go over the window itself leaves the list as it is.
void KOrvanPortableTradeDlg::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t) {
    K_GUARD_BEGIN
    if (!data || result || MouseCursorInWindow(point.x, point.y)) return;
    KPlayerBase* main = TradeWindows::Main();
    SStallItem* entry = PortableEntry(data->m_wSlotIndex);
    if (!main || !entry) return;
    // GiveBack needs the entry, so it runs before the deletion. The deletion then gets the full
    // listed count, not a single piece.
    TradeWindows::GiveBack(*entry);
    if (main->DelPortableTradeItem(data->m_wSlotIndex, entry->GetCount()) != 0) return;
    main->TrimPortableTradeList();
    m_nSelectedSlot = -1;
    UpdateIcon();
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPortableTradeDlg::OnDropped")
}

int KOrvanPortableTradeDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!TradeWindows::IsBackpackDrag(data)) return 0;
    // The list size is the number of the place after the last entry: with three entries, 3 is
    // passed.
    return TradeWindows::DockOnSlotIcon(m_apSlotIcons, PortableListSize(), dock);
    K_GUARD_END(u"KOrvanPortableTradeDlg::AskDragDock")
}

void KOrvanPortableTradeDlg::OnSellItems() {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (TradeWindows::ButtonDisabled(m_pSellButton) || !main) return;
    // The button is disabled before the request goes out, so a second click stops at the check
    // above.
    TradeWindows::SetButton(m_pSellButton, 2);
    m_pSellButton->OnLeaveWindow();
    // Whether anything was listed has to be noted now, because the list is emptied before the
    // button's state is decided.
    bool listed = false;
    for (int32_t i = 0; i < PortableListSize(); ++i) listed = listed || PortableEntry(i);
    const int result = main->C2SSellPortableTradeItem();
    // The list and the backpack's taken marks go either way; a refusal on
    // this side sent nothing, and the button comes back.
    main->ClearPortableTradeList();
    if (KOrvanBackpackMainDlg* backpack = TradeWindows::Backpack()) backpack->ClearDragCount();
    // After a sent request with entries the button stays disabled here; OnShowWindow enables it
    // the next time the window is shown.
    if (result < 0 || !listed) TradeWindows::SetButton(m_pSellButton, 0);
    m_nSelectedSlot = -1;
    UpdateIcon();
    UpdateRenderString();
    K_GUARD_END(u"KOrvanPortableTradeDlg::OnSellItems")
}

// Empties the player's list but leaves the icons and the total alone, since OnShowWindow rebuilds
// both when the window comes back.
void KOrvanPortableTradeDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseButton) m_pCloseButton->OnLeaveWindow();
    ShowWindow(1, 0);
    KPlayerBase* main = TradeWindows::Main();
    if (main) {
        main->C2SIBUseResult(32, 66);
        main->ClearPortableTradeList();
    }
    K_GUARD_END(u"KOrvanPortableTradeDlg::OnCancel")
}

int KOrvanPortableTradeDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        TradeWindows::PlayShowSound(this);
        SetGoldType(TradeWindows::CurrentGoldType());
        // The list is emptied before the icons and total are rebuilt, otherwise they would show
        // entries from an earlier use.
        if (KPlayerBase* main = TradeWindows::Main()) main->ClearPortableTradeList();
        m_nSelectedSlot = -1;
        UpdateIcon();
        UpdateRenderString();
        TradeWindows::SetButton(m_pSellButton, 0);
        TradeWindows::AttachBackpack(true, true);
    } else {
        TradeWindows::AttachBackpack(false, true);
    }
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KOrvanPortableTradeDlg::OnShowWindow")
}

int KOrvanPortableTradeDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                         int32_t index) {
    K_GUARD_BEGIN
    const bool listed = index >= 0 && index < PortableListSize();
    return TradeWindows::EntryTip(m_TipData, listed ? PortableEntry(index) : nullptr, data, startMode, direction);
    K_GUARD_END(u"KOrvanPortableTradeDlg::QueryTipData")
}

void KOrvanPortableTradeDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The cached back picture, the total (RenderOverCache), then the children.
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanPortableTradeDlg::RenderWindow")
}

// Positions are absolute here, window origin plus 79 and 185. The text is the one
// UpdateRenderString stored, so a list change shows up only after that call.
void KOrvanPortableTradeDlg::RenderOverCache(const KPoint& abs, int32_t) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KColor colour = GetMoneyAmountDifferColor(m_strTotal);
    renderer->DrawText(abs.x + 79, abs.y + 185, m_strTotal.c_str(), &colour, int32_t(0), 1, 14);
    K_GUARD_END(u"KOrvanPortableTradeDlg::RenderOverCache")
}
