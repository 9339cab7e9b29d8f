#pragma once
// Small helpers the trade windows share (stall set-up and buy, trade
// between players, portable trade, exchange): the main player, the backpack
// window, string texts, showing a child, the money kind of the shop
// switches, the calculator; the item grids of the stall set-up and the
// portable trade (their slot icons, drags, docks and tips).
//
// Main thread only.
#include <cstdint>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KBasicString.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "ui/KButtonBase.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KWindowManager.h"

namespace TradeWindows {

inline KPlayerBase* Main() { return KPlayerBase::s_pMainPlayer; }
inline KWindowManager* Windows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }
inline KOrvanBackpackMainDlg* Backpack() {
    KWindowManager* windows = Windows();
    return windows ? windows->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind) : nullptr;
}
inline KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}
inline void GameMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}
inline void Show(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? 0x12 : 1, 0);
}
// The money kind of the trade windows: the stored kind below 2, else the
// general NPC money kind.
inline int32_t GoldType(int32_t stored) { return stored < 2 ? stored : CSysFunctionManager::SwitchValue(FO_SETGENERALNPCGOLDTYPE); }
inline int32_t CurrentGoldType() { return CSysFunctionManager::SwitchValue(FO_SETCURRENTGOLDTYPE); }
inline bool ButtonDisabled(const KButtonBase* button) { return !button || button->m_nButtonState == 2; }
inline void SetButton(KButtonBase* button, int32_t state) {
    if (button) button->ForceButtonState(state);
}
inline void ShowDialog(int32_t flags, uint16_t kind) {
    if (KWindowManager* windows = Windows(); windows && windows->GetDialog(kind)) windows->ShowDialog(flags, kind, 0);
}
// The number calculator (518) asked for a count or an amount: owner,
// callback, prompt, maximum and money mode; 1 shown on its screen. False
// without the calculator.
inline bool AskNumber(void* owner, KDialogCallback callback, const KBasicString& prompt, int32_t maximum, int32_t money) {
    KWindowManager* windows = Windows();
    auto* calculator = windows ? windows->FindDialog<KOrvanCalculatorBase>(KOrvanCalculateDlg::kKind) : nullptr;
    if (!calculator) return false;
    calculator->m_pCallbackOwner = owner;
    calculator->m_pfnCallback = callback;
    calculator->SetPromptString(prompt);
    calculator->SetMaximumValue(maximum);
    calculator->SetMoneyMode(money);
    windows->LockDialog(KOrvanCalculateDlg::kKind, 0, 1, 0);
    calculator->SetScreenNumber(1);
    return true;
}

}  // namespace TradeWindows

#include "ui/DragKind.h"
#include "ui/KDragDrop.h"

namespace TradeWindows {
// A drag out of the backpack (kind 1, DragKindOf), not one of the shortcut
// bar's records.
inline bool IsBackpackDrag(const SDragData* data) {
    return data && data->m_byShortcut == 0 && DragKindOf(*data) == 1;
}
inline void MessageBoxText(uint32_t id, void* owner) {
    KBasicString text = Text(id);
    if (KWindowManager* windows = Windows())
        windows->MessageBox(&text, 2, owner, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
}
}  // namespace TradeWindows

#include "input/InputManager.h"

namespace TradeWindows {
// The mouse cursor lies over the shown window.
inline bool CursorOver(KWindowBase* window) {
    if (!window || !CInputManager::Exists()) return false;
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    const KPoint at = window->GetWindowPos();
    return cursor.x >= at.x && cursor.y >= at.y && cursor.x < at.x + window->m_nWidth && cursor.y < at.y + window->m_nHeight;
}
}  // namespace TradeWindows

namespace TradeWindows {
inline KWindowBase* ChildAt(KWindowBase* window, int32_t n) {
    return window && n >= 0 && n < window->m_vecChild.Count() ? window->m_vecChild[n] : nullptr;
}
inline KBasicString Decimal(int64_t value) {
    KBasicString text;
    text.sprintf(u"%lld", static_cast<long long>(value));
    return text;
}
}  // namespace TradeWindows

#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"

namespace TradeWindows {
// The checks of a backpack item's record that the stall set-up and the
// portable trade share before taking it in: a bound item (19057), a rented
// one (the window's item error kind with its rent code), one the item's
// dynamic function refuses for the window (50045). 0 to go on (record is
// the slot's record, or null), 1 refused, -1 refused by the function.
inline int32_t CheckOfferedRecord(KPlayerBase* main, CItemManager* items, CItemAreaMain* pack, uint32_t itemId,
                                  int32_t slot, int32_t errorKind, int32_t rentCode, int32_t functionKind,
                                  CCompItemData*& record) {
    record = nullptr;
    if (pack->GetItemByIdx(slot, record) == CItemAreaMain::kFound && record) {
        if (!record->IsUIDEmpty()) {
            GameMessage(19057);
            return 1;
        }
        if (!record->IsRentDataEmpty()) {
            main->ShowItemResponseError(errorKind, rentCode, itemId, slot);
            return 1;
        }
    }
    if (!items->CheckItemDynamicFunction(functionKind, record, main)) {
        GameMessage(50045);
        return -1;
    }
    return 0;
}
}  // namespace TradeWindows

#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"

namespace TradeWindows {
// The grey of the tips' debug lines.
inline KColor DebugTipColour() { return KColor{255, 130, 130, 140}; }

// The tip of the main player's backpack item at that slot (item id and
// slot must match), with "(ID=.., BackIdx=..)" while debug output is on.
// True when a tip was built.
inline bool BackpackItemTip(KOrvanTipReferenceData& tip, uint32_t itemId, int32_t slot) {
    KPlayerBase* main = Main();
    CItemAreaMain* pack = main ? main->GetItemAreaMain() : nullptr;
    CCompItemData* item = nullptr;
    if (!pack || itemId == 0 || pack->GetItemByIDIndex(itemId, slot, item) != CItemAreaMain::kFound || !item) return false;
    SItemTipArgument arg;
    arg.nOwnerType = 0;
    arg.nAreaType = 0;
    arg.byAreaIndex = uint8_t(slot);
    arg.unTargetItemID = itemId;
    arg.unOwnerID = uint32_t(main->m_qwObjectId);
    arg.pItem = item;
    if (tip.GenerateItemTipData(item->Head(), &arg, nullptr) != 0) return false;
    if (IsDebugOutputOn()) {
        KBasicString line;
        line.sprintf(u"(ID=%u, BackIdx=%d)", itemId, slot);
        tip.AddNewLineTipString(line, DebugTipColour(), 0, 0);
    }
    return true;
}

// The second tip of an offered item: what the main player wears where the
// item would go, for equipment (class 116 or below) of his own race. True
// when a tip was built.
inline bool WornComparisonTip(KOrvanTipReferenceData& tip, uint32_t itemId) {
    KPlayerBase* main = Main();
    const SITEMATTR* attr = nullptr;
    if (!main || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) return false;
    if (attr->wClassify > 116 || attr->byRace != main->GetRace()) return false;
    const uint8_t position = CItemManager::TransEquipClassify2Index(attr->wClassify);
    CCompItemData* worn = nullptr;
    if (main->GetDollEquip(position, worn) != 100 || !worn || worn->GetItemID() == 0) return false;
    SItemTipArgument arg;
    arg.nOwnerType = 1;
    arg.nAreaType = 1;
    arg.byAreaIndex = position;
    arg.unTargetItemID = worn->GetItemID();
    arg.unOwnerID = uint32_t(main->m_qwObjectId);
    arg.pItem = worn;
    return tip.GenerateItemTipData(worn->Head(), &arg, nullptr) == 0;
}

// The window's show sound.
inline void PlayShowSound(KDialogBase* dialog) {
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(dialog);
}

// The second (comparison) tip on or off for the window.
inline void EnableTip2(bool on, uint16_t kind) {
    if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(on ? 1 : 0, kind);
}
}  // namespace TradeWindows

#include "ui/KLabel.h"
#include "ui/KSimpleLabel.h"

namespace TradeWindows {
// A label's text, whichever label the layout gives: a KLabel lays its lines
// out again (its own SetText; the plain label's would leave the lines it
// draws as they were).
inline void SetLabelText(KWindowBase* window, const KBasicString& text) {
    if (auto* label = dynamic_cast<KLabel*>(window)) label->SetText(text);
    else if (auto* simple = dynamic_cast<KSimpleLabel*>(window)) simple->SetText(text);
}
}  // namespace TradeWindows

#include <array>

#include "pawn/StallItem.h"
#include "ui/KItemPicture.h"

namespace TradeWindows {
// The item grids of the stall set-up and the portable trade: slot icon n
// shows entry n of the window's list of backpack items (SStallItem), clicks,
// drags and asks for its tip as slot n.

// Slot icon n is child first + n; it clicks, drags and asks for its tip as
// slot n.
template <size_t N>
void BindSlotIcons(KWindowBase* window, int32_t first, std::array<KWindowBase*, N>& icons) {
    for (int32_t i = 0; i < int32_t(N); ++i) {
        icons[size_t(i)] = ChildAt(window, first + i);
        if (auto* icon = dynamic_cast<KItemPicture*>(icons[size_t(i)])) icon->SetItemIndex(i);
    }
}

// The entry's item on its slot icon: shown, with its picture, count, id and
// merge id (the item link's). An icon that is not an item picture, no entry
// or an item without its record leaves the icon as it is.
inline void ShowEntryIcon(KWindowBase* slotIcon, const SStallItem* entry) {
    auto* icon = dynamic_cast<KItemPicture*>(slotIcon);
    const SITEMATTR* attr = nullptr;
    if (!icon || !entry || !CItemManager::Exists() ||
        CItemManager::Instance()->GetItemData(entry->sItem.GetItemID(), attr) != 0 || !attr)
        return;
    icon->ShowWindow(0x12, 0);
    icon->SetItemPic(attr->strIconName, entry->GetCount());
    icon->SetItemID(attr->unItemID);
    icon->m_wSourceIndex = entry->sItem.GetMergeID();
}

// A drag out of the grid's slot `element` (source kind and drag type
// `kind`): 1 with the drag filled, 0 for a hidden icon, no entry or an item
// without its record.
inline int EntryDragData(KWindowBase* window, KWindowBase* icon, const SStallItem* entry, int32_t element,
                         uint16_t kind, SDragData* data) {
    const SITEMATTR* attr = nullptr;
    if (!icon || icon->IsHidden() || !entry || !CItemManager::Exists() ||
        CItemManager::Instance()->GetItemData(entry->sItem.GetItemID(), attr) != 0 || !attr)
        return 0;
    data->m_wSourceKind = kind;
    data->m_wDragType = kind;
    data->m_dwItemId = attr->unItemID;
    data->m_wSlotIndex = uint16_t(element);
    data->m_pSourceWindow = window;
    data->m_strPicName = attr->strIconName;
    return 1;
}

// A backpack drag docks on the first of the grid's first `count` slot icons
// that holds the cursor by the icon's own test (`MouseCursorInWindow`, its
// right and bottom edges included): its place into *dock, 1; else 0.
template <size_t N>
int DockOnSlotIcon(const std::array<KWindowBase*, N>& icons, int32_t count, KPoint* dock) {
    if (!CInputManager::Exists()) return 0;
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    for (int32_t i = 0; i < int32_t(N) && i < count; ++i) {
        KWindowBase* icon = icons[size_t(i)];
        if (!icon || !icon->MouseCursorInWindow(cursor.x, cursor.y)) continue;
        if (dock) *dock = icon->GetWindowPos();
        return 1;
    }
    return 0;
}

// The tip of a slot's entry (null: the slot lies past the list): the
// backpack item it comes from. 0 with *data set, 1 without a tip.
inline int EntryTip(KOrvanTipReferenceData& tip, const SStallItem* entry, KFormattedTextData** data,
                    int32_t* startMode, int32_t* direction) {
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    tip.ClearTipData();
    if (!entry || !BackpackItemTip(tip, entry->sItem.GetItemID(), entry->bySlot)) return 1;
    if (data) *data = &tip;
    return 0;
}

// A new entry for one item of the backpack stack at `slot` (price 1).
inline SStallItem NewEntry(int32_t slot, uint32_t itemId, const SPLAYERITEM& held) {
    SStallItem entry;
    entry.bySlot = uint8_t(slot);
    entry.unPrice = 1;
    entry.sItem.SetItemID(itemId);
    entry.sItem.SetEndurance(held.GetEndurance());
    entry.sItem.SetMergeID(held.GetMergeID());
    entry.sItem.SetCount(1);
    return entry;
}

// The backpack's stack a drop offers: false, with the window's item error
// 11, when the slot holds no such item.
inline bool OfferedStack(KPlayerBase* main, CItemAreaMain* pack, uint32_t itemId, int32_t slot, int32_t errorKind,
                         SPLAYERITEM& held) {
    if (pack->GetItemByIDIndex_ITEM(itemId, slot, held) == CItemAreaMain::kFound) return true;
    main->ShowItemResponseError(errorKind, 11, itemId, slot);
    return false;
}

// The backpack shown beside a grid window (0x12) or hidden with it,
// attached to it while shown; with `clearCounts` its taken marks are
// cleared first.
inline void AttachBackpack(bool shown, bool clearCounts) {
    KOrvanBackpackMainDlg* backpack = Backpack();
    ShowDialog(shown ? 0x12 : 1, KOrvanBackpackMainDlg::kKind);
    if (!backpack) return;
    if (clearCounts) backpack->ClearDragCount();
    backpack->SetAttachDialog(shown ? 1 : 0);
}

// An entry's items given back to the backpack's stack (its taken mark).
inline void GiveBack(const SStallItem& entry) {
    if (KOrvanBackpackMainDlg* backpack = Backpack())
        backpack->SetDragCount(entry.sItem.GetItemID(), entry.bySlot, -int32_t(entry.GetCount()));
}
}  // namespace TradeWindows
