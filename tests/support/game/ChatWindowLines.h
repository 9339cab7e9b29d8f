#pragma once
// A chat window for a test: the game messages and debug lines a handler
// shows land in its ring, and Take() reads them (oldest first) and forgets
// them. The window is the game window manager's chat window while the
// object lives. The string manager must exist (texts shown as they are
// need no table).
//
//     Singletons().Fresh<CStringInfoManager>();
//     ChatWindowLines chat(UI());
//     DebugLevel().Show(true);
//     ...
//     EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"Debug: ..."}));
#include <string>
#include <vector>

#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "ui/KOrvansWindowManager.h"

class ChatWindowLines {
public:
    explicit ChatWindowLines(WindowTestScope& ui) : m_Window(KOrvansWindowManager::s_pChannelSetDlg) {
        ui.Layouts({});
        m_pChat = static_cast<KOrvanChannelSetDlg*>(
            ui.Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 400, 200, 2, 0, 1));
        KOrvansWindowManager::s_pChannelSetDlg = m_pChat;
    }
    std::vector<std::u16string> Take() {
        std::vector<std::u16string> out;
        if (!m_pChat) return out;
        for (const auto& line : m_pChat->Lines()) out.emplace_back(line.m_strText.View());
        m_pChat->ClearHoverBoardMessage();
        return out;
    }
    KOrvanChannelSetDlg* Window() const { return m_pChat; }

private:
    ValueScope<KOrvanChannelSetDlg*> m_Window;
    KOrvanChannelSetDlg* m_pChat = nullptr;
};
