// The stall sell set-up window (1280). docs/trade.md.
#include "trade/KOrvanStallSellSetupDlg.h"

#include <tinyxml.h>

#include <algorithm>

#include "ui/DialogCacheDraw.h"
#include "base/PopupCallbackData.h"
#include "chat/IgnoreWordManager.h"
#include "core/KException.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerController.h"
#include "render/KRenderInterface.h"
#include "TradeWindowSupport.h"
#include "resources/KTexture.h"
#include "trade/PlayerTradeState.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KOrvanPopupEdit.h"

// Lets the local player fill a stall from the backpack, set a count and price for each entry, name
// the stall, and start, modify or end it. The stall list belongs to the player pawn; this window
// keeps the selected slot, a new-entry flag and the last shown count, and reads and edits entries
// through pointers into that list. A backpack drop adds an entry, then the count pop-up and the
// price pop-up finish it or take it off again. The backpack's taken counts must follow every such
// change. After a change the icons, texts, edit locks and buttons are recomputed from the list.
IMPLEMENT_KRUNTIME_CLASS(KOrvanStallSellSetupDlg, KDialogBase, 0)

namespace {

using TradeWindows::ChildAt;
using TradeWindows::Decimal;

// Without a player pawn the size is 0, so the loops and range checks built on it treat the stall
// as having no slots.
int32_t SellStallSize() {
    KPlayerBase* main = TradeWindows::Main();
    return main ? GetStallUsableCount(*main) : 0;
}

// Returns null without a pawn or when the pawn reports anything but 0 for the slot. ApplyCount and
// ApplyPrice write through the returned pointer, so it is the live entry, not a snapshot.
SStallItem* SellEntry(int32_t slot) {
    KPlayerBase* main = TradeWindows::Main();
    SStallItem* entry = nullptr;
    return main && main->GetStallListItem(slot, &entry) == 0 ? entry : nullptr;
}

// A negative count from the backpack is raised to 0, since it would otherwise enlarge the maximum
// that UpdateRenderString works out.
int32_t SellTakenElsewhere(uint32_t itemId, int32_t slot) {
    KOrvanBackpackMainDlg* backpack = TradeWindows::Backpack();
    return backpack ? std::max(0, backpack->GetDragCount(itemId, slot)) : 0;
}

// The amount is a change, not a total: ApplyCount passes a negative value when an entry shrinks.
// Without a backpack window nothing is booked.
void SellTake(uint32_t itemId, int32_t slot, int32_t delta) {
    if (KOrvanBackpackMainDlg* backpack = TradeWindows::Backpack()) backpack->SetDragCount(itemId, slot, delta);
}

// Null or fewer than 8 bytes gives null, and each pop-up callback then returns without touching
// the window.
const SPopupCallbackData* SellAnswer(const void* data, int32_t size) {
    return data && size >= int32_t(2 * sizeof(int32_t)) ? static_cast<const SPopupCallbackData*>(data) : nullptr;
}

}  // namespace

void KOrvanStallSellSetupDlg::class_PropertiesSetup() {}

// Null when there is no window manager, so callers must test the result.
KOrvanStallSellSetupDlg* KOrvanStallSellSetupDlg::Find() {
    K_GUARD_BEGIN
    KWindowManager* windows = TradeWindows::Windows();
    return windows ? windows->FindDialog<KOrvanStallSellSetupDlg>(kKind) : nullptr;
    K_GUARD_END(u"KOrvanStallSellSetupDlg::Find")
}

// Binds the controls by child index, which makes the child order in the layout a contract: 0 to 4
// are buttons, 5 to 8 edit fields, 9 onwards the slot icons, 29 the selection frame. Moving a
// child in the layout means changing the numbers here.
void KOrvanStallSellSetupDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // A child that is missing or not a button leaves its member null and gets no handler. The
    // click's points and flag are dropped, so the handlers take no arguments.
    auto button = [this](int32_t n, void (KOrvanStallSellSetupDlg::*handler)()) {
        auto* b = dynamic_cast<KButtonBase*>(ChildAt(this, n));
        if (b) b->m_pfnClickHandler = [this, handler](const KPoint&, const KPoint&, int32_t) { (this->*handler)(); };
        return b;
    };
    m_pHideButton = button(0, &KOrvanStallSellSetupDlg::OnHideUI);
    m_pCloseButton = button(1, &KOrvanStallSellSetupDlg::OnCloseStall);
    m_pStartButton = button(2, &KOrvanStallSellSetupDlg::OnStartStall);
    m_pEndButton = button(3, &KOrvanStallSellSetupDlg::OnEndStall);
    m_pModifyButton = button(4, &KOrvanStallSellSetupDlg::OnPreStall);
    // The window itself is registered as the owner. The static callbacks get it back as a void
    // pointer and cast it to this class, so no other object may be passed here.
    auto field = [this](int32_t n, KDialogCallback callback) {
        auto* f = dynamic_cast<KOrvanPopupEdit*>(ChildAt(this, n));
        if (f) f->SetPopupCallBack(this, callback);
        return f;
    };
    m_pNameField = field(5, &KOrvanStallSellSetupDlg::UpdateStallName);
    m_pTitleField = field(6, &KOrvanStallSellSetupDlg::UpdateStallTitle);
    m_pPriceField = field(7, &KOrvanStallSellSetupDlg::UpdateStallPrice);
    m_pCountField = field(8, &KOrvanStallSellSetupDlg::UpdateStallCount);
    TradeWindows::BindSlotIcons(this, 9, m_apSlotIcons);
    m_pSelectionFrame = ChildAt(this, 29);
    TradeWindows::Show(m_pSelectionFrame, false);
    // The frame only marks the slot: the icon under it takes the mouse.
    if (m_pSelectionFrame) m_pSelectionFrame->SetEnable(0);
    const int32_t count = m_vecChild.Count();
    // The money icons are the last four children. Children 0 to 29 are spoken for, so at least 34
    // are needed: with 34 the icons are 30 to 33, while with 33 the first would be 29, the
    // selection frame. Below 34 all four stay null.
    for (int32_t i = 0; i < 4; ++i) m_apMoneyIcons[size_t(i)] = count >= 34 ? ChildAt(this, count - 4 + i) : nullptr;
    K_GUARD_END(u"KOrvanStallSellSetupDlg::InitWindow")
}

// ---------------------------------------------------------------- state

void KOrvanStallSellSetupDlg::UpdateStallSellSetupDlg(int32_t running) {
    // Switches between set-up (0) and a running stall (nonzero). Either way the selection and any
    // half-finished new entry are forgotten, but the stall list itself is left alone.
    K_GUARD_BEGIN
    if (running == 0) {
        // OnPreStall sets the flag, so a stall taken back for changes keeps its name and title.
        // OnEndStall and OnCloseStall clear it, and the next set-up starts from the default texts
        // 2813 and 2814.
        if (!m_bKeepName) {
            m_strStallName = TradeWindows::Text(2813);
            m_strStallTitle = TradeWindows::Text(2814);
        }
        // An empty stored name shows the default in the field while the member stays empty.
        // OnStartStall reads the field first, so the default is what gets sent.
        if (m_pNameField)
            m_pNameField->SetWindowText(m_strStallName.IsEmpty() ? TradeWindows::Text(2813) : m_strStallName, 0);
        if (m_pTitleField)
            m_pTitleField->SetWindowText(m_strStallTitle.IsEmpty() ? TradeWindows::Text(2814) : m_strStallTitle, 0);
    }
    m_bRunning = running;
    // These resets come before the refreshes because UpdateRenderString and RefreshPopupEdit read
    // the selection: at -1 the count and price show 0 and both fields are locked.
    m_nSelectedSlot = -1;
    m_bNewEntry = 0;
    UpdateIcon();
    UpdateRenderString();
    RefreshPopupEdit();
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStallSellSetupDlg::UpdateStallSellSetupDlg")
}

// Has the pawn bring back its kept list, then books each entry's full count with the backpack
// again, so that later maximums subtract what the stall holds. Returns -1, with nothing restored,
// if the backpack window or the pawn is absent.
int32_t KOrvanStallSellSetupDlg::RestoreStallItemTemp() {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (!TradeWindows::Backpack() || !main) return -1;
    main->RestoreStallItemTemp();
    for (int32_t i = 0; i < SellStallSize(); ++i)
        if (SStallItem* entry = SellEntry(i)) SellTake(entry->sItem.GetItemID(), entry->bySlot, entry->GetCount());
    UpdateIcon();
    UpdateRenderString();
    RefreshPopupEdit();
    RefreshButtonState();
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOrvanStallSellSetupDlg::RestoreStallItemTemp")
}

// Redraws each icon from the list. Slots at or past the usable size are handed a null entry
// without asking the pawn for them.
void KOrvanStallSellSetupDlg::UpdateIcon() {
    K_GUARD_BEGIN
    const int32_t size = SellStallSize();
    for (int32_t i = 0; i < kSlots; ++i) {
        if (i < size) TradeWindows::Show(m_apSlotIcons[size_t(i)], false);
        TradeWindows::ShowEntryIcon(m_apSlotIcons[size_t(i)], i < size ? SellEntry(i) : nullptr);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStallSellSetupDlg::UpdateIcon")
}

// Computes the count, price, their maximums and the total for the selected slot. A selection of -1
// is valid and shows zeros; a slot outside the usable range changes nothing.
void KOrvanStallSellSetupDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    if (m_nSelectedSlot < -1 || m_nSelectedSlot >= SellStallSize()) return;
    int64_t count = 0, price = 0;
    int32_t countMaximum = 0, priceMaximum = 0;
    if (m_nSelectedSlot != -1) {
        SStallItem* entry = SellEntry(m_nSelectedSlot);
        KPlayerBase* main = TradeWindows::Main();
        SPLAYERITEM held;
        // The maximum depends on the stack still in the backpack slot. If the entry, the pawn or
        // that stack cannot be found, the method leaves before writing, and the earlier texts and
        // limits stay.
        if (!entry || !main || main->GetItemAreaMain()->GetItemByIdx_ITEM(entry->bySlot, held) != CItemAreaMain::kFound) return;
        const int32_t taken = SellTakenElsewhere(entry->sItem.GetItemID(), entry->bySlot);
        // A confirmed entry's own count is already among the taken ones, so it is added back: an
        // entry of 20 from a stack of 50 with 20 taken may go up to 20 + 50 - 20 = 50. A new entry
        // has booked nothing yet, so with 20 taken by others its limit is 50 - 20 = 30.
        countMaximum = m_bNewEntry ? held.GetCount() - taken : entry->GetCount() + held.GetCount() - taken;
        priceMaximum = kPriceMaximum;
        count = entry->GetCount();
        price = entry->unPrice;
    }
    // ApplyCount measures its next change against this value, so it must match the entry's count
    // whenever the texts are rebuilt.
    m_nShownCount = int32_t(count);
    if (m_pCountField) {
        m_pCountField->SetWindowText(int32_t(count));
        m_pCountField->SetMaxValue(countMaximum);
    }
    if (m_pPriceField) {
        m_pPriceField->SetWindowText(Decimal(price), 0);
        m_pPriceField->SetMaxValue(priceMaximum);
    }
    // count x price in 64 bits: 200 x 999,999,999 is shown in full.
    m_strTotal = KBasicString(u"$") + Decimal(count * price);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStallSellSetupDlg::UpdateRenderString")
}

// Decides which fields accept input. A running stall locks all four; in set-up the name and title
// are open, and the price and count also need a selected slot.
void KOrvanStallSellSetupDlg::RefreshPopupEdit() {
    K_GUARD_BEGIN
    auto lock = [](KOrvanPopupEdit* field, int32_t locked) {
        if (field) field->SetLockInput(locked);
    };
    if (m_bRunning) {
        for (KOrvanPopupEdit* f : {m_pNameField, m_pTitleField, m_pPriceField, m_pCountField}) lock(f, 1);
    } else {
        lock(m_pNameField, 0);
        lock(m_pTitleField, 0);
        if (m_nSelectedSlot == -1) {
            lock(m_pPriceField, 1);
            lock(m_pCountField, 1);
        } else {
            lock(m_pPriceField, 0);
            if (SStallItem* entry = SellEntry(m_nSelectedSlot)) {
                // Without an item manager the item counts as not stackable and its count stays
                // locked. OnDrop tests the same flag to decide whether to ask for a count at all.
                const bool stackable =
                    CItemManager::Exists() && CItemManager::Instance()->CheckSystemFunctionFlag(entry->sItem.GetItemID(), 8);
                // When the selected slot has no entry this is not reached, and the count field
                // keeps the lock it had.
                lock(m_pCountField, stackable ? 0 : 1);
            }
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStallSellSetupDlg::RefreshPopupEdit")
}

// State 0 opens a button and 2 shuts it. Start and the End/Modify pair are never open together,
// and Start also needs a pawn with at least one stall entry.
void KOrvanStallSellSetupDlg::RefreshButtonState() {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (m_bRunning) {
        TradeWindows::SetButton(m_pStartButton, 2);
        TradeWindows::SetButton(m_pEndButton, 0);
        TradeWindows::SetButton(m_pModifyButton, 0);
    } else {
        TradeWindows::SetButton(m_pStartButton, !main || main->IsStallListEmpty() ? 2 : 0);
        TradeWindows::SetButton(m_pEndButton, 2);
        TradeWindows::SetButton(m_pModifyButton, 2);
    }
    K_GUARD_END(u"KOrvanStallSellSetupDlg::RefreshButtonState")
}

int32_t KOrvanStallSellSetupDlg::GetGoldType() const { K_GUARD_BEGIN return TradeWindows::GoldType(m_nGoldType);  K_GUARD_END(u"KOrvanStallSellSetupDlg::GetGoldType") }

void KOrvanStallSellSetupDlg::SetGoldType(int32_t kind) {
    K_GUARD_BEGIN
    m_nGoldType = kind;
    for (KWindowBase* w : m_apMoneyIcons) TradeWindows::Show(w, false);
    // The four icons form two pairs. Gold type 1 shows icons 2 and 3, any other type shows 0 and
    // 1; all four were hidden just before, so a change of type leaves no icon of the old pair.
    const int32_t shown = GetGoldType() == 1 ? 1 : 0;
    TradeWindows::Show(m_apMoneyIcons[size_t(2 * shown)], true);
    TradeWindows::Show(m_apMoneyIcons[size_t(2 * shown + 1)], true);
    K_GUARD_END(u"KOrvanStallSellSetupDlg::SetGoldType")
}

// ---------------------------------------------------------------- selection and drops

void KOrvanStallSellSetupDlg::SelectSlot(int32_t slot) {
    // Stores the slot unchecked; UpdateRenderString does the range test. The selection has to be
    // set first because both refreshes read it.
    K_GUARD_BEGIN
    m_nSelectedSlot = slot;
    UpdateRenderString();
    RefreshPopupEdit();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStallSellSetupDlg::SelectSlot")
}

// The command's low 16 bits hold the event and the high 16 the sub-code; anything but a left click
// with kSubUseSelf goes to the base class.
int KOrvanStallSellSetupDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != kCmdLClick || (command >> 16) != kSubUseSelf) return KDialogBase::OnCommand(command, param);
    // The slot is the low byte of the parameter, so 0x103 selects slot 3.
    SelectSlot(int32_t(uint8_t(param)));
    return 1;
    K_GUARD_END(u"KOrvanStallSellSetupDlg::OnCommand")
}

// Adds a backpack stack to the stall in set-up. The checks all run before the list is touched, so
// a refused drop leaves it as it was. The entry goes to the first empty slot, wherever in the
// window the drop landed.
int KOrvanStallSellSetupDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    if (!data || !main || !items) return 1;
    // A summon item on cooldown, a running stall or a drag from elsewhere than the backpack ends
    // the drop with no message.
    if (items->CheckSummonItemIsCoolDown(data->m_dwItemId) || m_bRunning || !TradeWindows::IsBackpackDrag(data)) return 1;
    const uint32_t itemId = data->m_dwItemId;
    const int32_t slot = data->m_wSlotIndex;
    CItemAreaMain* pack = main->GetItemAreaMain();
    SPLAYERITEM held;
    if (!TradeWindows::OfferedStack(main, pack, itemId, slot, KPlayerBase::kStallErrorKind, held)) return 1;
    const SEQUIPMENTATTR* equipment = nullptr;
    // Equipment must be undamaged: an endurance of 80 against an nMaxDamage of 100 is refused with
    // error 50, while 100 passes. Classes 107, 108 and 116 may be sold at any endurance.
    if (items->GetEquipmentData(itemId, equipment) == 0 && equipment) {
        const SITEMATTR* attr = nullptr;
        if (items->GetItemData(itemId, attr) != 0 || !attr) return 1;
        const bool anyEndurance = attr->wClassify == 107 || attr->wClassify == 108 || attr->wClassify == 116;
        if (!anyEndurance && int32_t(held.GetEndurance()) != equipment->nMaxDamage) {
            main->ShowItemResponseError(KPlayerBase::kStallErrorKind, 50, itemId, slot);
            if (IsDebugOutputOn() && CStringInfoManager::Exists())
                CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG:KOrvanStallSellSetupDlg::OnDrop() GetEquipmentAttr ERROR");
            return 1;
        }
    }
    // Items carrying user flag 0x20 are turned away with error 18.
    if (items->CheckUserFunctionFlag(itemId, 0x20)) {
        main->ShowItemResponseError(KPlayerBase::kStallErrorKind, 18, itemId, slot);
        return 1;
    }
    CCompItemData* record = nullptr;
    // A nonzero value means refused and becomes the result of the drop itself, unlike the other
    // refusals, which return 1.
    if (const int32_t refused = TradeWindows::CheckOfferedRecord(main, items, pack, itemId, slot, KPlayerBase::kStallErrorKind,
                                                                 18, 3, record))
        return refused;
    // A negative index means there is no empty slot left.
    const int32_t free = main->GetStallFirstEmptyIndex();
    if (free < 0) return 1;
    m_nSelectedSlot = free;
    // The entry is put straight into the pawn's list; the server hears of it when the stall is
    // started. A nonzero return means it was not added, so the new-entry flag must not be set.
    if (main->S2CStallUpdateOne(free, TradeWindows::NewEntry(slot, itemId, held)) != 0) return 1;
    // Set before the refreshes, since UpdateRenderString picks its maximum by this flag. It stays
    // set through the count step, so that a cancel in either pop-up removes the entry.
    m_bNewEntry = 1;
    UpdateIcon();
    UpdateRenderString();
    RefreshPopupEdit();
    RefreshButtonState();
    OnDirtyNotify();
    // A stackable item with more than one in the stack opens the count pop-up, starting from 1.
    // Any other item skips it.
    if (items->CheckSystemFunctionFlag(itemId, 8) && held.GetCount() > 1) {
        if (m_pCountField) {
            m_pCountField->SetWindowText(KBasicString(u"1"), 0);
            m_pCountField->OnPopupInput();
        }
    } else {
        // The single item is taken as a confirmed count of 1; the count
        // callback then opens the price pop-up for the new entry.
        SPopupCallbackData one;
        one.nResult = 1;
        one.nNumber = 1;
        UpdateStallCount(this, &one, int32_t(sizeof(one)));
    }
    return 1;
    K_GUARD_END(u"KOrvanStallSellSetupDlg::OnDrop")
}

// Takes the count pop-up's answer for the selected entry. A confirmed nonzero count is booked and
// stored; a cancel or a 0 removes a new entry but leaves an existing one with its old count, which
// UpdateRenderString writes back to the field.
void KOrvanStallSellSetupDlg::ApplyCount(bool confirmed, int32_t value) {
    K_GUARD_BEGIN
    SStallItem* entry = SellEntry(m_nSelectedSlot);
    KPlayerBase* main = TradeWindows::Main();
    if (!entry || !main) return;
    const uint32_t itemId = entry->sItem.GetItemID();
    if (confirmed && value != 0) {
        // A new entry has nothing booked, so its whole count is taken. An existing one books the
        // difference: from 5 to 8 takes 3 more, from 8 to 2 takes -6.
        if (m_bNewEntry) {
            SellTake(itemId, entry->bySlot, value);
        } else {
            SellTake(itemId, entry->bySlot, value - m_nShownCount);
        }
        m_nShownCount = value;
        if (m_pCountField) m_pCountField->SetWindowText(value);
        // The count is held in one byte. Clamping stores 300 as 255, where a bare cast would wrap
        // it to 44.
        entry->sItem.SetCount(uint8_t(std::clamp(value, 0, 255)));
    } else {
        // Nothing was booked for this entry yet, so unlike in ApplyPrice there is no GiveBack
        // before it is removed.
        if (m_bNewEntry) {
            m_bNewEntry = 0;
            if (main->S2CStallUpdateOne(m_nSelectedSlot, entry->GetCount()) != 0) return;
            m_nSelectedSlot = -1;
            RefreshPopupEdit();
            RefreshButtonState();
        }
        // A confirmed 0 is answered with text 2805; a plain cancel stays silent.
        if (confirmed) TradeWindows::MessageBoxText(2805, this);
    }
    UpdateIcon();
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStallSellSetupDlg::ApplyCount")
}

// Called by the count pop-up, and directly by OnDrop for single items, so both ways lead on to the
// price.
void KOrvanStallSellSetupDlg::UpdateStallCount(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* window = static_cast<KOrvanStallSellSetupDlg*>(owner);
    const SPopupCallbackData* answer = SellAnswer(data, size);
    if (!window || !answer) return;
    // Read before ApplyCount, which clears the flag when the new entry is cancelled.
    const bool wasNew = window->m_bNewEntry != 0;
    window->ApplyCount(answer->nResult != 0, answer->nNumber);
    // A new entry's confirmed count is followed by its price.
    if (wasNew && answer->nResult && answer->nNumber != 0 && window->m_pPriceField) window->m_pPriceField->OnPopupInput();
    K_GUARD_END(u"KOrvanStallSellSetupDlg::UpdateStallCount")
}

// Last step for a new entry and the way to reprice an old one. A cancel or a 0 removes a new
// entry, while an existing one keeps its price.
void KOrvanStallSellSetupDlg::ApplyPrice(bool confirmed, int32_t value) {
    K_GUARD_BEGIN
    SStallItem* entry = SellEntry(m_nSelectedSlot);
    KPlayerBase* main = TradeWindows::Main();
    if (!entry || !main) return;
    if (confirmed && value != 0) {
        // The entry is now complete and its count is booked. If the flag stayed set,
        // UpdateRenderString would subtract the entry's own count: 20 out of a stack of 50 would
        // be limited to 30 instead of 50.
        m_bNewEntry = 0;
        if (m_pPriceField) m_pPriceField->SetWindowText(value);
        // A negative value becomes 1 and one above the limit becomes kPriceMaximum.
        // UpdateRenderString then shows the stored price, not the typed one.
        entry->unPrice = uint32_t(std::clamp(value, 1, kPriceMaximum));
    } else {
        if (m_bNewEntry) {
            m_bNewEntry = 0;
            // ApplyCount has already booked the count, so it is returned to the backpack while the
            // entry can still be read, before the list drops it.
            TradeWindows::GiveBack(*entry);
            if (main->S2CStallUpdateOne(m_nSelectedSlot, entry->GetCount()) != 0) return;
            m_nSelectedSlot = -1;
            RefreshPopupEdit();
            RefreshButtonState();
        }
        if (confirmed) TradeWindows::MessageBoxText(2806, this);
    }
    UpdateIcon();
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStallSellSetupDlg::ApplyPrice")
}

void KOrvanStallSellSetupDlg::UpdateStallPrice(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* window = static_cast<KOrvanStallSellSetupDlg*>(owner);
    const SPopupCallbackData* answer = SellAnswer(data, size);
    if (window && answer) window->ApplyPrice(answer->nResult != 0, answer->nNumber);
    K_GUARD_END(u"KOrvanStallSellSetupDlg::UpdateStallPrice")
}

// Handles both texts, with the flag choosing between title and name. A cancel, an empty text or a
// banned word keeps the old one. An accepted text is stored here and sent when the stall starts.
void KOrvanStallSellSetupDlg::ApplyName(bool title, bool confirmed, const KBasicString& text) {
    K_GUARD_BEGIN
    if (!confirmed) return;
    if (text.IsEmpty()) {
        TradeWindows::MessageBoxText(title ? 2804 : 2803, this);
        return;
    }
    // Either word list can reject the text, with message 5026. Without the manager the text is
    // accepted unchecked.
    if (CIgnoreWordManager::Exists() && (CIgnoreWordManager::Instance()->CheckChatIgnoreWord(text) ||
                                         CIgnoreWordManager::Instance()->CheckCreateIgnoreWord(text))) {
        TradeWindows::GameMessage(5026);
        return;
    }
    KOrvanPopupEdit* field = title ? m_pTitleField : m_pNameField;
    if (field) field->SetWindowText(text, 0);
    (title ? m_strStallTitle : m_strStallName) = text;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStallSellSetupDlg::ApplyName")
}

void KOrvanStallSellSetupDlg::UpdateStallName(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* window = static_cast<KOrvanStallSellSetupDlg*>(owner);
    const SPopupCallbackData* answer = SellAnswer(data, size);
    if (window && answer) window->ApplyName(false, answer->nResult != 0, KBasicString(answer->szText));
    K_GUARD_END(u"KOrvanStallSellSetupDlg::UpdateStallName")
}

void KOrvanStallSellSetupDlg::UpdateStallTitle(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* window = static_cast<KOrvanStallSellSetupDlg*>(owner);
    const SPopupCallbackData* answer = SellAnswer(data, size);
    if (window && answer) window->ApplyName(true, answer->nResult != 0, KBasicString(answer->szText));
    K_GUARD_END(u"KOrvanStallSellSetupDlg::UpdateStallTitle")
}

// Entries can be dragged out in set-up but not while the stall runs. The element number is the
// stall slot, which OnDropped later reads back from the drag data.
int KOrvanStallSellSetupDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (m_bRunning || !data || element < 0 || element >= SellStallSize()) return 0;
    return TradeWindows::EntryDragData(this, m_apSlotIcons[size_t(element)], SellEntry(element), element, 10, data);
    K_GUARD_END(u"KOrvanStallSellSetupDlg::AskDragData")
}

// Ends a drag that began on one of the stall's icons. The entry is removed when the drag reports
// result 0 and the mouse was let go outside this window; a release inside it changes nothing.
void KOrvanStallSellSetupDlg::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t) {
    K_GUARD_BEGIN
    if (!data || m_bRunning || result || MouseCursorInWindow(point.x, point.y)) return;
    KPlayerBase* main = TradeWindows::Main();
    SStallItem* entry = SellEntry(data->m_wSlotIndex);
    if (!entry || !main) return;
    // The count goes back to the backpack first, while the entry is still in the list to supply
    // its item, slot and amount.
    TradeWindows::GiveBack(*entry);
    if (main->S2CStallUpdateOne(data->m_wSlotIndex, entry->GetCount()) != 0) return;
    main->TrimStallItem();
    // The selection is dropped because its slot may now be empty or hold something else.
    m_nSelectedSlot = -1;
    UpdateIcon();
    UpdateRenderString();
    RefreshPopupEdit();
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStallSellSetupDlg::OnDropped")
}

// Offers a docking point for backpack drags in set-up, over the usable slots alone.
int KOrvanStallSellSetupDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (m_bRunning || !TradeWindows::IsBackpackDrag(data)) return 0;
    return TradeWindows::DockOnSlotIcon(m_apSlotIcons, SellStallSize(), dock);
    K_GUARD_END(u"KOrvanStallSellSetupDlg::AskDragDock")
}

// ---------------------------------------------------------------- commands

void KOrvanStallSellSetupDlg::OnStartStall() {
    K_GUARD_BEGIN
    if (TradeWindows::ButtonDisabled(m_pStartButton)) return;
    KPlayerBase* main = TradeWindows::Main();
    if (!main) return;
    // Shut before the request goes out, so a second click cannot send it twice. After a successful
    // send it stays shut until a later refresh reopens it.
    TradeWindows::SetButton(m_pStartButton, 2);
    m_pStartButton->OnLeaveWindow();
    const KBasicString name = m_pNameField ? m_pNameField->GetWindowText() : m_strStallName;
    const KBasicString title = m_pTitleField ? m_pTitleField->GetWindowText() : m_strStallTitle;
    // A refusal on this side sent nothing: the button comes back.
    if (main->C2SStallItem(name, title) < 0) RefreshButtonState();
    K_GUARD_END(u"KOrvanStallSellSetupDlg::OnStartStall")
}

void KOrvanStallSellSetupDlg::OnPreStall() {
    K_GUARD_BEGIN
    if (TradeWindows::ButtonDisabled(m_pModifyButton)) return;
    // Must be set before the window returns to set-up, or UpdateStallSellSetupDlg would replace
    // the name and title with the defaults.
    m_bKeepName = 1;
    TradeWindows::SetButton(m_pModifyButton, 2);
    m_pModifyButton->OnLeaveWindow();
    if (KPlayerBase* main = TradeWindows::Main()) main->C2SKeepStall(0);
    K_GUARD_END(u"KOrvanStallSellSetupDlg::OnPreStall")
}

void KOrvanStallSellSetupDlg::OnEndStall() {
    // Sends 2, the same value OnCloseStall uses for a running stall, and closes the window without
    // waiting for a reply.
    K_GUARD_BEGIN
    if (TradeWindows::ButtonDisabled(m_pEndButton)) return;
    m_bKeepName = 0;
    m_pEndButton->OnLeaveWindow();
    if (KPlayerBase* main = TradeWindows::Main()) main->C2SKeepStall(2);
    ShowWindow(1, 0);
    K_GUARD_END(u"KOrvanStallSellSetupDlg::OnEndStall")
}

void KOrvanStallSellSetupDlg::OnCloseStall() {
    K_GUARD_BEGIN
    m_bKeepName = 0;
    KPlayerBase* main = TradeWindows::Main();
    // The pawn's state picks the request: 2 for a running stall, 1 while one is being set up, none
    // otherwise. With no pawn or controller the state is -1 and the window just closes.
    const int32_t state = main && main->GetPlayerController() ? main->GetPlayerController()->GetCurrentStateID() : -1;
    if (main && state == EPS_Stall) main->C2SKeepStall(2);
    else if (main && state == EPS_PreStall) main->C2SKeepStall(1);
    if (m_pCloseButton) m_pCloseButton->OnLeaveWindow();
    ShowWindow(1, 0);
    K_GUARD_END(u"KOrvanStallSellSetupDlg::OnCloseStall")
}

// Hides the window without sending anything, so a running stall goes on. During set-up this is
// refused with message 2825, and the player has to start or close the stall instead.
void KOrvanStallSellSetupDlg::OnHideUI() {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    if (main && main->GetPlayerController() && main->GetPlayerController()->GetCurrentStateID() == EPS_PreStall) {
        TradeWindows::GameMessage(2825);
        return;
    }
    if (m_pHideButton) m_pHideButton->OnLeaveWindow();
    ShowWindow(1, 0);
    K_GUARD_END(u"KOrvanStallSellSetupDlg::OnHideUI")
}

// The money icons are chosen anew at each showing, as the gold type may differ from last time. The
// backpack is told on hiding as well as on showing.
int KOrvanStallSellSetupDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        TradeWindows::PlayShowSound(this);
        SetGoldType(TradeWindows::CurrentGoldType());
    }
    TradeWindows::AttachBackpack(shown != 0, false);
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KOrvanStallSellSetupDlg::OnShowWindow")
}

int KOrvanStallSellSetupDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                          int32_t index) {
    K_GUARD_BEGIN
    const bool listed = index >= 0 && index < SellStallSize();
    return TradeWindows::EntryTip(m_TipData, listed ? SellEntry(index) : nullptr, data, startMode, direction);
    K_GUARD_END(u"KOrvanStallSellSetupDlg::QueryTipData")
}

int KOrvanStallSellSetupDlg::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    // Picture 1: the background of one row of five slots.
    if (element)
        if (const TiXmlElement* grid = element->FirstChildElement("GridPic")) XMLSetCutPicProperties(this, 1, grid);
    return KDialogBase::XMLSetProperties(element);
    K_GUARD_END(u"KOrvanStallSellSetupDlg::XMLSetProperties")
}

// Paints in the order of the numbered steps, each over the one before. A window with a parent
// leaves early and takes the base class's path.
void KOrvanStallSellSetupDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The selection frame window only holds the frame's picture: the window
    // draws it last, over the icons.
    if (m_pSelectionFrame && !m_pSelectionFrame->IsHidden()) TradeWindows::Show(m_pSelectionFrame, false);
    if (m_pParent) {
        // A page of another window: drawn into that window's cache.
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    // 1. The back picture through the cache.
    if (!m_bCacheValid) {
        // The cache holds the background alone. The total, icons and frame change often and are
        // drawn live, so they need no cache rebuild.
        StartCache();
        DrawOwnBackground(KColor{GetAlphaLevel(0), 255, 255, 255});
        EndCache();
    }
    const KColor white{255, 255, 255, 255};
    if (m_bCacheValid) DialogCache::DrawCachePicture(*this, abs);
    // 2. Picture 1 under each row of five usable slots.
    const KColor rowColour{GetAlphaLevel(0), 255, 255, 255};
    if (m_pSpellTile && m_pSpellTile->Count() > 1)
        for (int32_t row = 0; row < SellStallSize() / kSlotsPerRow; ++row)
            m_pSpellTile->DrawSpellTile(1, float(abs.x + kRowX), float(abs.y + kRowY + kRowStep * row), float(kRowWidth),
                                        float(kRowHeight), 1.0f, 1.0f, 0, rowColour, 0, 0, 1);
    // 3. The total, right-aligned to end at x = 287.
    if (renderer) {
        // Measured at size 14, the size DrawText uses below, or the right edge would shift. A
        // width of 60 starts the text at 287 - 60 = 227.
        const int32_t w = int32_t(renderer->CalcTextWidth(m_strTotal.c_str(), 14, 0));
        const KColor colour = GetMoneyAmountDifferColor(m_strTotal);
        renderer->DrawText(abs.x + 287 - w, abs.y + 310, m_strTotal.c_str(), &colour, int32_t(0), 1, 14);
    }
    // 4. The children.
    RenderChilds(abs, mode);
    RenderStaticText(abs, mode, 0, 0);
    // 5. The selection frame at the selected slot's icon, 32 x 32, unless
    // the icon is hidden or under the mouse (its own hover frame shows then).
    KWindowBase* icon =
        m_nSelectedSlot >= 0 && m_nSelectedSlot < SellStallSize() ? m_apSlotIcons[size_t(m_nSelectedSlot)] : nullptr;
    if (icon && m_pSelectionFrame && m_pSelectionFrame->m_pSpellTile && !icon->IsHidden() && !TradeWindows::CursorOver(icon))
        m_pSelectionFrame->m_pSpellTile->DrawSpellTile(0, float(abs.x + icon->m_nX), float(abs.y + icon->m_nY),
                                                        float(kIconSide), float(kIconSide), 1.0f, 1.0f, 0, white, 0, 0,
                                                        1);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanStallSellSetupDlg::RenderWindow")
}
