#pragma once
// The country war's windows' shared helpers: texts by id, a child by
// position, the main player's question-box flag around a Yes/No box, and
// the requests' manager.
#include <cstdint>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "pvp/CountryWarManager.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowBase.h"
#include "ui/KWindowManager.h"

namespace country_war_ui {

inline KBasicString UIText(uint32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &text);
    return text;
}

inline KBasicString GameText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

inline void ShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

inline KBasicString Decimal(int64_t value) {
    KBasicString text;
    text.sprintf(u"%d", int32_t(value));
    return text;
}

inline const KColor& White() {
    static const KColor white{255, 255, 255, 255};
    return white;
}

inline KWindowBase* Child(KWindowBase* window, int32_t i) {
    return i < window->m_vecChild.Count() ? window->m_vecChild[i] : nullptr;
}

template <class T>
T* ChildAs(KWindowBase* window, int32_t i) {
    return dynamic_cast<T*>(Child(window, i));
}

template <class F>
void Bind(KButtonBase* button, F handler) {
    if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
}

inline bool Disabled(const KButtonBase* button) { return button && button->m_nButtonState == 2; }

inline CCountryWarManager* Wars() { return CCountryWarManager::Exists() ? CCountryWarManager::Instance() : nullptr; }

// True (and the flag set) when no other question of the main player is
// open: the box may be shown.
inline bool TakeQuestionFlag() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || main.IsMessageBoxEngaged() || !KWindowManager::Exists()) return false;
    main.SetMessageBoxPending(1);
    return true;
}

inline void ClearQuestionFlag() {
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
}

using BoxAnswer = void (*)(void*, int32_t, uint16_t, void*, int32_t);

// A Yes/No box (type 24) owned by the window.
inline void AskYesNo(const KBasicString& text, void* owner, BoxAnswer answer, const void* data = nullptr,
                     int32_t size = 0) {
    KWindowManager::Instance()->MessageBox(&text, 24, owner, answer, 4, 4, 1, 0, 0xFFFF, 0, data, size, 0.0f, 0, 1, 1);
}

constexpr int32_t kAnswerYes = 8;

}  // namespace country_war_ui
