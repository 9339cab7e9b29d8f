#pragma once
// Binding a window's children in layout order: the cursor hands them out one
// by one (a null child as null) and null for good once past the last, so a
// shorter layout leaves the rest of the members null. BindClick gives a
// button a click handler that takes no arguments.
#include <cstdint>

#include "ui/KButtonBase.h"
#include "ui/KWindowBase.h"

struct SWindowChildCursor {
    KWindowBase* window;
    int32_t next = 0;
    bool stop = false;
    KWindowBase* Next() {
        if (stop || next >= window->m_vecChild.Count()) {
            stop = true;
            return nullptr;
        }
        return window->m_vecChild[next++];
    }
    template <class T>
    T* Take() {
        return dynamic_cast<T*>(Next());
    }
};

template <class F>
inline void BindClick(KButtonBase* button, F handler) {
    if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
}

// A button whose click ends what holding it started (a doll's turn buttons:
// the click stops the turn): every release of a press on it is its click,
// also one outside the button, so a player who slides off it and lets go
// ends it as well. Whatever the layout says ("OutWindowIgnoreAct"); a window
// calls it where it binds the button. Not a button: nothing.
inline void ClickOnEveryRelease(KWindowBase* window) {
    if (auto* button = dynamic_cast<KButtonBase*>(window)) button->m_bOutWindowIgnoreAct = 0;
}
