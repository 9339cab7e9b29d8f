#pragma once
// What the mail windows' sources share: children taken by index (binding
// stops at the first missing one), click handlers, the mail box window of
// the fixed render strings, text drawing and the feature switches.
#include <cstdint>

#include "base/SocialChatHooks.h"
#include "base/SocialWire.h"
#include "base/SysFunctionManager.h"
#include "mail/KOrvanMailWindows.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

namespace mail_windows {

// Hands out a window's children in order; null from the first missing one.
struct SChildren {
    KWindowBase* window;
    int32_t next = 0;
    bool stop = false;
    KWindowBase* Next() {
        if (stop || next >= window->m_vecChild.Count() || !window->m_vecChild[next]) {
            stop = true;
            return nullptr;
        }
        return window->m_vecChild[next++];
    }
    void Skip(int32_t n) {
        for (int32_t i = 0; i < n; ++i) Next();
    }
    template <class T>
    T* Take() {
        return dynamic_cast<T*>(Next());
    }
};

// Takes a layout's attachment icons, all N of them, and keeps the first
// 'used' (the slots the mail box has).
template <class Icon, int N>
inline void TakeSlotIcons(SChildren& children, Icon* (&icons)[N], int32_t used) {
    for (int32_t i = 0; i < N; ++i) {
        Icon* icon = children.Take<Icon>();
        if (i < used) icons[i] = icon;
    }
}

inline KButtonBase* AsButton(KWindowBase* w) {
    return w && w->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(w) : nullptr;
}
template <class F>
inline void OnClick(KButtonBase* button, F handler) {
    if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
}
inline bool Disabled(const KButtonBase* button) { return button && button->m_nButtonState == 2; }
inline void SetState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}
inline void Show(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}
inline void ShowDialog(uint16_t kind, bool shown) {
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(shown ? eShow_Show : eShow_Hide, kind, 0);
}
inline bool Switch(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }
inline int32_t Slots() { return Switch(FO_ENABLECHINAMAILUI) ? 6 : 1; }
// The mail box of the form ENABLENEWMAILUI chooses.
inline KOrvanMailDlg* Box() { return KOrvanMailDlg::Current(); }
inline void DrawText(int32_t x, int32_t y, const KBasicString& text, const KColor& colour, int32_t size) {
    if (KRenderInterface* renderer = g_KRenderInterface)
        if (!text.IsEmpty()) renderer->DrawText(x, y, text.c_str(), &colour, int32_t(0), 1, size);
}
inline void PushText(KVector<KBasicString>& out, const KBasicString& text) {
    if (!text.IsEmpty()) out.PushBack(text);
}

// A text view's row change (eCmd_OnKey with sub command 2, the first shown
// row in param): the scroll bar's range becomes the rows past the shown
// ones and its position that row. 0 for any other command, else 1 (with the
// debug line when a part is missing or the row lies past the view's rows).
// 'rowCount' is asked only once the view is there.
template <class Rows>
inline int FollowViewRow(KWindowBase* window, uint32_t command, intptr_t param, KWindowBase* view,
                         KScrollBarBase* bar, Rows rowCount, int32_t shownRows, const char16_t* debugLine) {
    if ((command & 0xFFFFu) != uint32_t(eCmd_OnKey) || (command >> 16) != uint32_t(eSubCmd_RichEditorInput)) return 0;
    const int32_t start = int32_t(param);
    if (view && bar && start < rowCount()) {
        bar->SetRange(rowCount() - shownRows);
        bar->SetPosition(start);
        window->OnDirtyNotify();
    } else {
        social_wire::Debug(debugLine);
    }
    return 1;
}

// The wheel over a text view moves its scroll bar one row (down for a
// negative delta) within the bar's range and tells the window the new row
// through 'notify'. Always 1.
template <class Notify>
inline int WheelViewRow(int32_t delta, KWindowBase* view, KScrollBarBase* bar, Notify notify) {
    if (delta == 0 || !bar || !view || !KWindowManager::Exists()) return 1;
    if (KWindowManager::Instance()->GetMouseClientWindow() != view) return 1;
    int32_t position = bar->GetPosition() + (delta < 0 ? 1 : -1);
    if (position > bar->m_nRange) position = bar->m_nRange;
    if (position < 0) position = 0;
    bar->SetPosition(position);
    notify(position);
    return 1;
}

// The attachment slot whose icon is hovered, -1 when none is.
template <class Icon>
inline int32_t HoveredSlot(const KWindowBase* hovered, Icon* const* icons, int32_t count) {
    int32_t index = -1;
    for (int32_t i = 0; i < count; ++i)
        if (hovered && hovered == icons[i]) index = i;
    return index;
}

// The debug line a sending window's slot tip ends with while debug output
// is on: where in the backpack the item lies ("(揹包位置=b, nIndex=i)";
// without the slot part when 'slot' is negative).
inline void AddBackpackTipLine(KOrvanTipReferenceData& tip, int32_t backpackIndex, int32_t slot) {
    if (!IsDebugOutputOn()) return;
    KBasicString line;
    if (slot >= 0)
        line.sprintf(u"(揹包位置=%d, nIndex=%d)", backpackIndex, slot);
    else
        line.sprintf(u"(揹包位置=%d)", backpackIndex);
    tip.AddNewLineTipString(line, TipColor(TipColors::kDebugGrey), 1, 0);
}

// The money kind a window shows (0 gold, 1 silver): its stored kind below
// 2, else the switch of the general NPC gold type.
inline int32_t ShownGoldType(int32_t stored) { return stored < 2 ? stored : CSysFunctionManager::SwitchValue(FO_SETGENERALNPCGOLDTYPE); }
// Hides both money pictures and shows the one of the kind; false (none
// shown) for a kind other than 0 and 1.
inline bool ShowGoldPicture(KWindowBase* const (&pictures)[2], int32_t kind) {
    Show(pictures[0], false);
    Show(pictures[1], false);
    if (kind != 0 && kind != 1) return false;
    Show(pictures[kind], true);
    return true;
}

// Opens the member picker for the window of a kind (the picked name goes
// back to it); nothing while the window's invite button is disabled.
inline void PickMemberFor(const KButtonBase* inviteButton, uint16_t kind) {
    if (Disabled(inviteButton)) return;
    SSocialChatHooks::OpenMemberPicker(kind);
}

// Puts a picked name into a sending window's receiver edit; an empty name
// only logs the debug line.
inline void SetReceiverName(KWindowBase* window, KEdit* edit, const KBasicString& name, const char16_t* emptyLine) {
    if (name.IsEmpty()) {
        social_wire::Debug(emptyLine);
        return;
    }
    if (edit) edit->SetWindowText(name, 0);
    window->OnDirtyNotify();
}
// Takes an accepted money amount (a negative one only logs the debug line).
inline void TakeAttachGold(int32_t accepted, int32_t value, int32_t& money, const char16_t* negativeLine) {
    if (!accepted) return;
    if (value >= 0)
        money = value;
    else
        social_wire::Debug(negativeLine);
}

inline constexpr KColor kMailWhite{255, 255, 255, 255};
inline KOrvanBackpackMainDlg* Backpack() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(
                                          KOrvanBackpackMainDlg::kKind)
                                    : nullptr;
}
inline CItemAreaMain* BackpackArea() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? main.GetItemAreaMain() : nullptr;
}
inline const SITEMATTR* ItemAttr(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (!itemId || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

}  // namespace mail_windows
