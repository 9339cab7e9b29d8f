/*
 * Builds a chat-room dialog by hand, child by child, and reads back what its board holds. The
 * member list is filled and initialised first, and the room's own InitWindow runs last, when the
 * whole child tree stands. Tests then drive the returned window and compare the board's texts.
 */
#pragma once
// The chat-room window and its member list built from the children a
// layout gives them (19 children, nine rows and a bar in the list), for the
// chat-room tests.
#include <string>
#include <vector>

#include "chat/KChatRoomSubWin.h"
#include "chat/KOrvanChatRoomWindows.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

inline KOrvanChatRoomVirClass* MakeChatRoomWindow(KWindowManager* windows, const char16_t* className) {
    // The cast is unchecked, so className must name a dialog class derived from
    // KOrvanChatRoomVirClass.
    auto* room = static_cast<KOrvanChatRoomVirClass*>(windows->CreateKDialog(className, 0, 0, 400, 420, 2, 0, 0));
    if (!room) return nullptr;
    const char16_t* children[] = {u"KButton",          u"KButton",  u"KButton",         u"KButton",
                                  u"KButton",          u"KWindowBase", u"KButton",      u"KButton",
                                  u"KOrvanRichEditor", u"KScrollBar", u"KRichEditorInput", u"KComboBox",
                                  nullptr,             u"KWindowBase", u"KButton",       u"KButton",
                                  u"KLabel",           u"KWindowBase", u"KLabel"};
    int32_t y = 0;
    for (const char16_t* name : children) {
        // The null entry, index 12, holds the member list's place in the child order.
        if (!name) {
            auto* members = static_cast<KChatRoomSubWin*>(room->AddClientWindow(u"KChatRoomSubWin", 260, 60, 120, 9 * 20, 0, 0));
            for (int32_t i = 0; i < KChatRoomSubWin::kRows; ++i)
                static_cast<KChatRoomMemberLine*>(members->AddClientWindow(u"KChatRoomMemberLine", 0, 20 * i, 120, 20, 0, 1))
                    ->m_wSubID = uint16_t(i);
            auto* bar = static_cast<KScrollBarBase*>(members->AddClientWindow(u"KScrollBar", 104, 0, 16, 180, 0, 1));
            bar->SetViewRange(KChatRoomSubWin::kRows);
            members->InitWindow();
            continue;
        }
        // Wrapped in a string to compare characters, not pointers.
        const bool board = std::u16string(name) == u"KOrvanRichEditor";
        // Every child but the member list advances y, the board included: index 9 lands at 318,
        // index 13 at 324.
        KWindowBase* child = room->AddClientWindow(name, 10, board ? 60 : 300 + y, board ? 240 : 60, board ? 120 : 20, 0, 1);
        if (board) {
            auto* editor = static_cast<KOrvanRichEditor*>(child);
            editor->m_byRowHeight = 12;
            editor->ChangeHeight(120);  // ten rows
        }
        y += 2;
    }
    room->InitWindow();
    return room;
}

// The texts the room window's board was given, in order.
inline std::vector<std::u16string> BoardTexts(KOrvanChatRoomVirClass* room) {
    std::vector<std::u16string> out;
    // A missing room or board looks the same as an empty board.
    if (!room || !room->m_pBoard) return out;
    // One received line can add two entries, the sender's link and then the text.
    for (KBasicString* text : room->m_pBoard->m_vecTexts) out.emplace_back(text->View());
    return out;
}
