// A fault inside an operation of the chat window or the friends manager
// leaves that operation's name in the exception history on its way out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ExceptionHistoryCases.h"
#include "GameTestFixture.h"
#include "bridge/GameMessage.h"
#include "chat/FriendsManager.h"
#include "chat/KChannelTab.h"
#include "chat/KOrvanChannelEdit.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/KException.h"

namespace {

struct SThrowingSender : IGameMessageSender {
    bool IsOpen() const override { return true; }
    int Put(const uint8_t*, int32_t) override { throw u"connection failed"; }
    void Flush() override {}
};
struct SThrowingTab : KChannelTab {
    int MouseCursorInWindow(int32_t, int32_t, int32_t, int32_t) override { throw u"hit test failed"; }
};
struct SThrowingEdit : KOrvanChannelEdit {
    void SetWindowText(const KBasicString&, int32_t) override { throw u"edit failed"; }
};

class ChatAndFriendsGuardTest : public GameTestFixture {};

TEST_F(ChatAndFriendsGuardTest, AThrowingFriendsOperationIsRecordedInTheExceptionHistory) {
    CFriendsManager* friends = Singletons().Fresh<CFriendsManager>();
    SThrowingSender throwing;
    // Declared after the throwing sender, so it is destroyed first: the bridge has the recording
    // sender back before the throwing one goes out of scope, even if the test leaves early.
    struct SSenderScope {
        GameClientBridge& bridge;
        RecordingGameMessageSender& recording;
        ~SSenderScope() { bridge.SetSender(&recording); }
    } restore{Bridge(), Sent()};
    Bridge().SetSender(&throwing);
    int32_t pages = 0, page = 0;
    // Each pair holds the name expected in the history and the call that must leave it there;
    // renaming an operation means changing its string too.
    ExpectEachOperationRecorded({
        {u"CFriendsManager::C2SAddFriend", [&] { friends->C2SAddFriend(KBasicString(u"Ann")); }},
        {u"CFriendsManager::ChangeSortType", [&] { friends->ChangeSortType(1, pages, page); }},
        {u"CFriendsManager::C2SSetShowSortType", [&] { friends->C2SSetShowSortType(1, 0); }},
    });
}

TEST_F(ChatAndFriendsGuardTest, AThrowingChatWindowOperationIsRecordedInTheExceptionHistory) {
    KOrvanChannelSetDlg chat;
    SThrowingTab tab;
    SThrowingEdit edit;
    // Locals die in reverse order: this scope, then edit, tab and chat. Clearing both pointers
    // first keeps the chat window's destructor from meeting children that are already gone and
    // live on the stack.
    struct SChildScope {
        KOrvanChannelSetDlg& dialog;
        ~SChildScope() {
            dialog.m_pTabs[0] = nullptr;
            dialog.m_pInputEdit = nullptr;
        }
    } restore{chat};
    chat.m_pTabs[0] = &tab;
    chat.m_pInputEdit = &edit;
    ExpectEachOperationRecorded({
        {u"KOrvanChannelSetDlg::OnRButtonClick", [&] { chat.OnRButtonClick(KPoint{0, 0}, KPoint{1, 1}); }},
        {u"KOrvanChannelSetDlg::SetInputWindowText", [&] { chat.SetInputWindowText(KBasicString(u"hi")); }},
    });
}

}  // namespace
