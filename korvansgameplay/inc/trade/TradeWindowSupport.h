#pragma once
// Small helpers the trade windows share (stall set-up and buy, trade
// between players, portable trade, exchange): the main player, the backpack
// window, string texts, showing a child, the money kind of the shop
// switches, the calculator.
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
    return windows ? dynamic_cast<KOrvanBackpackMainDlg*>(windows->GetDialog(KOrvanBackpackMainDlg::kKind)) : nullptr;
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

#include "ui/KDragDrop.h"

namespace TradeWindows {
// A drag out of the backpack (its window names the source kind 1, its page
// windows the drag type 1), not one of the shortcut bar's records.
inline bool IsBackpackDrag(const SDragData* data) {
    return data && data->m_byShortcut == 0 &&
           (data->m_wSourceKind == 1 || (data->m_wSourceKind == 0 && data->m_wDragType == 1));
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
