#pragma once
// The domestic-affairs and finance windows' shared helpers: a child by
// position, a button's click handler, a known item, an item picture shown
// or emptied, and one white line of text at size 14.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KWindowBase.h"

namespace domestic_ui {

template <class T>
T* As(KWindowBase* window) {
    return dynamic_cast<T*>(window);
}

inline KWindowBase* Child(KWindowBase* window, int32_t i) {
    return i < window->m_vecChild.Count() ? window->m_vecChild[i] : nullptr;
}

template <class F>
void Bind(KButtonBase* button, F handler) {
    if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
}

inline const KColor& White() {
    static const KColor white{255, 255, 255, 255};
    return white;
}

// The pass `mode` 1 draws into a dialog's cache, which keeps the text's alpha.
inline void DrawLine(const KPoint& origin, const KWindowBase& window, int32_t x, int32_t y, const KBasicString& text,
                     int32_t mode = 0) {
    if (KRenderInterface* renderer = g_KRenderInterface; renderer && !text.IsEmpty())
        renderer->DrawText(origin.x + window.m_nX + x, origin.y + window.m_nY + y, text.c_str(), &White(), int32_t(0),
                           mode == 1 ? 1 : 0, 14);
}

// The window's fixed drawing goes into its dialog's cache (pass 1), or into
// every frame while the window is not in a cache.
inline bool FixedDrawingPass(const KWindowBase& window, int32_t mode) { return mode == 1 || !window.m_bCached; }

inline const SITEMATTR* KnownItem(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    if (id == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0) return nullptr;
    return attr;
}

inline void ShowItem(KItemPicture* picture, const SITEMATTR& item, uint16_t count) {
    if (!picture) return;
    picture->SetItemID(item.unItemID);
    picture->SetItemPic(item.strIconName, count);
    picture->SetShowIconState(0);
    picture->ShowWindow(eShow_Show, 0);
}

inline void EmptyPicture(KItemPicture* picture) {
    if (!picture) return;
    picture->SetItemID(0);
    picture->ShowWindow(eShow_Hide, 0);
    picture->SetShowIconState(0);
}

}  // namespace domestic_ui
