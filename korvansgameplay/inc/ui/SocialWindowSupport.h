#pragma once
// The social windows' helpers on top of the shared wire (base/SocialWire.h):
// a window as a button or as its class, a button's default state, the
// shared pop-up input window and a row's drawing without its marks. The friends, black list, chat room and social
// pages include this header; the managers that only read messages and
// report include base/SocialWire.h. The pop-up input's opening and the row
// drawing are defined in src/ui/SocialWindowSupport.cpp, so the window's
// header stays out of here.
#include <cstdint>

#include "base/SocialWire.h"
#include "base/StringInfoManager.h"
#include "core/KColor.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace social_wire {

// A window as a button, or null.
inline KButtonBase* AsButton(KWindowBase* w) {
    return w && w->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(w) : nullptr;
}
// A button's default state (0 normal, 1 pressed, 2 disabled), when there is one.
inline void SetButtonState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}
// A window as a T, or null.
template <class T>
T* As(KWindowBase* window) {
    return dynamic_cast<T*>(window);
}

// Opens the shared pop-up input window (517) as a lock dialog for a short
// text: prompt string id, at most maxChars characters, an empty default;
// password mode with letters and digits only, or a single input without
// spaces. False without the window.
bool OpenPopupInput(void* owner, KDialogCallback callback, uint32_t prompt, int32_t maxChars, bool password);

// A list row's base drawing (its children, static texts) with its hover and
// selection pictures left out, each hidden for that pass and its own hidden
// state given back after: the rows draw those pictures themselves, at the
// row's place and size. Either picture may be null.
void RenderWithoutMarks(KWindowBase& row, KWindowBase* hover, KWindowBase* select, const KPoint& origin,
                        int32_t mode);

// The debug lines the social pages draw beside themselves while debug
// output is on: size 14, the colour word 0x8C8282FF (alpha 255, red and
// green 130, blue 140).
inline void DrawDebugLine(int32_t x, int32_t y, const KBasicString& text) {
    if (!IsDebugOutputOn()) return;
    const KColor colour{255, 130, 130, 140};
    if (KRenderInterface* renderer = g_KRenderInterface) renderer->DrawText(x, y, text.c_str(), &colour, int32_t(0), 1, 14);
}

// The caption string of the member picker's decide button for the dialog
// kind that opened it: 13072 for a mail window of the family ENABLENEWMAILUI
// selects, 13073 for the chat-room windows; 0 otherwise, with 'problem' 1
// for an old mail window while the new ones are on, 2 for a new one while
// they are off, 3 for any other kind.
inline uint32_t MemberPickerCaption(int32_t kind, bool newMail, int32_t& problem) {
    problem = 0;
    switch (kind) {
    case 1798:
    case 1804:
        if (!newMail) return 13072;
        problem = 1;
        return 0;
    case 1806:
    case 1808:
        if (newMail) return 13072;
        problem = 2;
        return 0;
    case 2052:
    case 2087: return 13073;
    default: problem = 3; return 0;
    }
}

// The member picker's caption as MemberPickerCaption gives it, or 0 after
// the asking page's own debug line: one of 'mailWindow' for a mail window
// of the family switched off (old ones while the new are on, then new ones
// while they are off; each a write window 1798/1806, then a gift window
// 1804/1808), 'otherKind' for any other kind.
inline uint32_t MemberPickerCaptionOrLog(int32_t kind, bool newMail, const char16_t* const (&mailWindow)[4],
                                         const char16_t* otherKind) {
    int32_t problem = 0;
    const uint32_t caption = MemberPickerCaption(kind, newMail, problem);
    if (caption != 0) return caption;
    if (problem == 1 || problem == 2)
        Debug(mailWindow[(problem - 1) * 2 + (kind == 1804 || kind == 1808 ? 1 : 0)]);
    else
        Debug(otherKind);
    return 0;
}

}  // namespace social_wire
