#pragma once
// What the mail windows' sources share: children taken by index (binding
// stops at the first missing one), click handlers, the mail box window of
// the fixed render strings, text drawing and the feature switches.
#include <cstdint>

#include "base/SocialWire.h"
#include "base/SysFunctionManager.h"
#include "mail/KOrvanMailWindows.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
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
inline int32_t SwitchValue(int32_t number) {
    if (!CSysFunctionManager::Exists() || !CSysFunctionManager::Instance()->m_pFunctionOption) return 0;
    return CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(number);
}
inline int32_t Slots() { return Switch(FO_ENABLECHINAMAILUI) ? 6 : 1; }
inline KOrvanMailDlg_NEW* Box() { return KOrvanMailDlg_NEW::Find(); }
inline void DrawText(int32_t x, int32_t y, const KBasicString& text, const KColor& colour, int32_t size) {
    if (KRenderInterface* renderer = g_KRenderInterface)
        if (!text.IsEmpty()) renderer->DrawText(x, y, text.c_str(), &colour, int32_t(0), 1, size);
}
inline void PushText(KVector<KBasicString>& out, const KBasicString& text) {
    if (!text.IsEmpty()) out.PushBack(text);
}

inline constexpr KColor kMailWhite{255, 255, 255, 255};
inline KOrvanBackpackMainDlg* Backpack() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(
                                          KOrvanBackpackMainDlg::kKind)
                                    : nullptr;
}
inline CItemAreaMain* BackpackArea() {
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    return main ? main->GetItemAreaMain() : nullptr;
}
inline const SITEMATTR* ItemAttr(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (!itemId || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

}  // namespace mail_windows
