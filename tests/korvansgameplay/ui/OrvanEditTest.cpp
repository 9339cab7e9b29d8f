// The chat input line: chat commands, labels and colours, special strings
// crossed and removed as one unit, scrolling, the counted length, and the
// channel edit's typing, history, Enter and text input switching.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../chat/ChatTestSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "options/InputCommandTargets.h"
#include "chat/KOrvanChannelEdit.h"
#include "ui/KOrvansWindowManager.h"

namespace {

class OrvanEditTest : public ChatWorldFixture {
protected:
    OrvanEditTest() : m_ChatWindow(KOrvansWindowManager::s_pChannelSetDlg, nullptr) {
        m_Renderer.m_fCharWidth = 10.0f;
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KWindowManager* toolkit = UI().Manager();
        m_pWindow = static_cast<KOrvanChannelSetDlg*>(toolkit->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 400, 200, 2, 0, 1));
        KOrvansWindowManager::s_pChannelSetDlg = m_pWindow;
        m_pEdit = static_cast<KOrvanChannelEdit*>(m_pWindow->AddClientWindow(u"KOrvanChannelEdit", 10, 170, 200, 20, 0, 1));
        m_pWindow->InitWindow();
        m_pEdit->SetMaxLength(200);
        const char16_t* words[] = {u"say", u"tell", u"reply", u"map", u"team", u"raid", u"guild", u"trade", u"bc", u"war", u"com"};
        for (int32_t i = 0; i < 11; ++i) m_pChat->SetChannelLabel(i, KBasicString(words[i]));
    }
    void Type(const std::u16string& text) {
        for (char16_t c : text) {
            const char16_t one[2] = {c, 0};
            m_pEdit->OnChar(one);
        }
    }
    std::u16string Line() { return U(m_pEdit->GetWindowText()); }

    EngineTestRenderer m_Renderer;
    ValueScope<KOrvanChannelSetDlg*> m_ChatWindow;
    KOrvanChannelSetDlg* m_pWindow = nullptr;
    KOrvanChannelEdit* m_pEdit = nullptr;
};

TEST_F(OrvanEditTest, ChatCommands) {
    struct Case {
        int32_t before;
        std::u16string typed;
        int32_t after;
        std::u16string line;
        std::u16string target;
    } const cases[] = {
        {48, u"/s hello", 16, u"hello", u""},
        {16, u"/s", 16, u"/s", u""},                   // no blank yet
        {16, u"/w Bob hi", 80, u"hi", u"Bob"},
        {16, u"/w Bob", 16, u"/w Bob", u""},           // the name is still being typed
        {48, u"/r ", 48, u"", u""},                    // no partner: the command goes, the type stays
        {16, u"/team x", 48, u"x", u""},               // the channel word
        {16, u"/raid x", 64, u"x", u""},
        {16, u"/RAID x", 64, u"x", u""},
        {16, u"/war x", 144, u"x", u""},
        {16, u"/com x", 224, u"x", u""},
        {16, u"/G x", 128, u"x", u""},
        {16, u"/zz x", 16, u"/zz x", u""},             // an unknown word stays
        {16, u"/ x", 16, u"/ x", u""},                 // an empty word never matches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        m_pWindow->SetNowChatType(c.before);
        m_pWindow->SetWhisperTarget(KBasicString());
        m_pEdit->SetWindowText(KBasicString(), 0);
        Type(c.typed);
        EXPECT_EQ(m_pWindow->GetNowChatType(), c.after);
        EXPECT_EQ(Line(), c.line);
        EXPECT_EQ(U(m_pWindow->GetWhisperTarget()), c.target);
    }
    // A reply with a partner whispers to the newest one.
    m_pWindow->AddReplyTarget(KBasicString(u"Ann"));
    m_pWindow->AddReplyTarget(KBasicString(u"Cy"));
    m_pEdit->SetWindowText(KBasicString(), 0);
    Type(u"/r ok");
    EXPECT_EQ(m_pWindow->GetNowChatType(), 80);
    EXPECT_EQ(U(m_pWindow->GetWhisperTarget()), u"Cy");
    EXPECT_EQ(Line(), u"ok");
}

TEST_F(OrvanEditTest, LabelsColoursAndCountedLength) {
    struct Case {
        int32_t chatType;
        std::u16string label;
        KColor color;
    } const cases[] = {
        {16, u"", KColor{255, 255, 255, 255}},       {32, u"[Harbour]", KColor{255, 255, 204, 255}},
        {48, u"[team]", KColor{255, 255, 255, 0}},    {64, u"[raid]", KColor{255, 255, 153, 0}},
        {112, u"[trade]", KColor{255, 255, 128, 255}}, {128, u"[guild]", KColor{255, 0, 255, 0}},
        {144, u"[war]", KColor{255, 255, 255, 255}},  {208, u"[bc]", KColor{255, 255, 128, 255}},
        {224, u"[com]", KColor{255, 255, 204, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chatType);
        m_pWindow->SetNowChatType(c.chatType);
        m_pEdit->SetWindowText(KBasicString(u"ab"), 2);
        const auto& pieces = m_pEdit->GetPieces();
        ASSERT_FALSE(pieces.empty());
        if (!c.label.empty()) EXPECT_EQ(U(pieces[0].m_strText), c.label);
        EXPECT_EQ(pieces.back().m_Color, c.color);
        m_pEdit->CalculateAllLength();
        EXPECT_EQ(m_pEdit->m_nCountedLength, int32_t(c.label.size()) + 2);
    }
    m_pWindow->SetNowChatType(80);
    m_pWindow->SetWhisperTarget(KBasicString(u"Bob"));
    m_pEdit->UpdateChatInfo();
    EXPECT_EQ(U(m_pEdit->GetPieces()[0].m_strText), u"[tell][Bob]");
    // A chat type outside the table: logged, range chat.
    KLogCapture log;
    m_pWindow->m_nNowChatType = 99;
    m_pEdit->UpdateChatInfo();
    EXPECT_EQ(m_pWindow->GetNowChatType(), 16);
    EXPECT_TRUE(log.Contains(u"Invalid Channel!"));
}

TEST_F(OrvanEditTest, ALinkIsCrossedInOneStepAndRemovedWhole) {
    m_pEdit->SetWindowText(KBasicString(u"ab\\NBob\\cd"), 2);
    const auto& pieces = m_pEdit->GetPieces();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(U(pieces[1].m_strText), u"[Bob]");
    EXPECT_EQ(pieces[1].m_nRawLength, 6);
    EXPECT_EQ(pieces[1].m_nX, 20);
    m_pEdit->OnKey(205);  // right
    EXPECT_EQ(m_pEdit->m_wCursorPos, 8);
    EXPECT_EQ(m_pEdit->GetCursorPixelX(), 70);
    m_pEdit->OnKey(203);  // left
    EXPECT_EQ(m_pEdit->m_wCursorPos, 2);
    m_pEdit->MoveEditCursor(8);
    m_pEdit->OnBackspace();
    EXPECT_EQ(Line(), u"abcd");
    EXPECT_EQ(m_pEdit->m_wCursorPos, 2);
    // A click never lands inside the link.
    m_pEdit->SetWindowText(KBasicString(u"ab\\NBob\\cd"), 0);
    m_pEdit->MoveEditCursorInPixel(35);
    EXPECT_EQ(m_pEdit->m_wCursorPos, 2);
    m_pEdit->MoveEditCursorInPixel(75);
    EXPECT_EQ(m_pEdit->m_wCursorPos, 8);
    // A lone backslash stays as typed; a refused code lets its closing
    // backslash open the next.
    m_pEdit->SetWindowText(KBasicString(u"a\\y\\NAl\\"), 0);
    ASSERT_EQ(m_pEdit->GetPieces().size(), 2u);
    EXPECT_EQ(U(m_pEdit->GetPieces()[0].m_strText), u"a\\y");
    EXPECT_EQ(U(m_pEdit->GetPieces()[1].m_strText), u"[Al]");
}

TEST_F(OrvanEditTest, ALongLineKeepsTheCursorInsideTheWidth) {
    m_pEdit->m_nWidth = 100;
    m_pEdit->SetWindowText(KBasicString(std::u16string(30, u'a').c_str()), 30);
    EXPECT_LE(m_pEdit->GetCursorPixelX() + int32_t(m_pEdit->m_byCursorWidth), 100 - 20);
    EXPECT_EQ(m_pEdit->GetPieces().front().m_nX, 0);
    int32_t shown = 0;
    for (const auto& piece : m_pEdit->GetPieces()) shown += piece.m_strText.Length();
    EXPECT_LE(shown * 10, 80);
    // A click goes to the character under it, counted from the first shown.
    m_pEdit->MoveEditCursorInPixel(15);
    EXPECT_EQ(m_pEdit->m_wCursorPos, 30 - shown + 1);
}

TEST_F(OrvanEditTest, InsertingAnItemLinkThatWouldNotFitIsRefused) {
    m_pEdit->SetMaxLength(150);
    m_pEdit->SetWindowText(KBasicString(std::u16string(40, u'x').c_str()), 40);
    const KBasicString link = S(u"\\T" + PackOf() + u"\\");
    m_pEdit->InsertWindowText(link);
    EXPECT_EQ(m_pEdit->GetWindowText().Length(), 40);
    m_pEdit->SetWindowText(KBasicString(u"hi "), 3);
    m_pEdit->InsertWindowText(link);
    EXPECT_EQ(Line(), u"hi \\T" + PackOf() + u"\\");
    EXPECT_EQ(U(m_pEdit->GetPieces().back().m_strText), u"[Sword]");
    EXPECT_EQ(m_pEdit->m_wCursorPos, 6);
    // Backspace behind the link removes it with its data.
    m_pEdit->OnBackspace();
    EXPECT_EQ(Line(), u"hi ");
    // Inserted mid-line, the cursor stands right behind the link (its packed
    // data not counted), in front of the text that follows.
    m_pEdit->SetWindowText(KBasicString(u"hi yo"), 3);
    m_pEdit->InsertWindowText(link);
    EXPECT_EQ(Line(), u"hi \\T" + PackOf() + u"\\yo");
    EXPECT_EQ(m_pEdit->m_wCursorPos, 6);
}

TEST_F(OrvanEditTest, ChannelEditTypingHistoryAndEnter) {
    // Input type 1 refuses "1a" as a whole.
    m_pEdit->m_typeCharacter = KEdit::eInput_Number;
    m_pEdit->SetWindowText(KBasicString(), 0);
    m_pEdit->OnChar(u"1a");
    EXPECT_EQ(Line(), u"");
    m_pEdit->OnChar(u"12");
    EXPECT_EQ(Line(), u"12");
    m_pEdit->m_typeCharacter = KEdit::eInput_Any;
    // Typing a code letter right after a backslash changes nothing.
    m_pEdit->SetWindowText(KBasicString(u"a\\"), 2);
    m_pEdit->OnChar(u"N");
    EXPECT_EQ(Line(), u"a\\");
    // Ten sent lines keep the nine newest.
    m_pEdit->SetHistory(1);
    for (int i = 0; i < 10; ++i) {
        m_pEdit->SetWindowText(KBasicString(std::u16string(1, char16_t(u'a' + i)).c_str()), 1);
        m_pEdit->OnChar(u"\r");
    }
    ASSERT_EQ(m_pEdit->m_vecEntries.Count(), 10);
    EXPECT_EQ(U(*m_pEdit->m_vecEntries[1]), u"b");
    EXPECT_EQ(U(*m_pEdit->m_vecEntries[9]), u"j");
    m_pEdit->OnChar(u"\r");  // the same line again: no entry
    EXPECT_EQ(m_pEdit->m_vecEntries.Count(), 10);
    m_pEdit->SetWindowText(KBasicString(), 0);
    m_pEdit->OnChar(u"\r");  // empty: no entry
    EXPECT_EQ(m_pEdit->m_vecEntries.Count(), 10);
    // Enter in focus mode 0 leaves the line, in mode 1 keeps it.
    for (int32_t mode : {0, 1}) {
        m_pWindow->SetInputFocusMode(mode);
        m_pEdit->ObtainFocus();
        ASSERT_TRUE(m_pEdit->HasFocus());
        m_pEdit->OnKey(28);
        EXPECT_EQ(m_pEdit->HasFocus() != 0, mode == 1) << mode;
    }
}

// The key mapper's chat commands reach the chat window through the default
// command targets: Enter gives the input line the focus, the whisper keys
// set the line, the whisper target and the chat type.
TEST_F(OrvanEditTest, TheDefaultCommandTargetsDriveTheChatWindowsInputLine) {
    KInputCommandTargets* targets = KInputCommandTargets::Get();
    ASSERT_FALSE(m_pEdit->HasFocus());
    EXPECT_TRUE(targets->ChatFocusInputBar());
    EXPECT_TRUE(m_pEdit->HasFocus());
    EXPECT_TRUE(targets->ChatSetInputText(KBasicString(u"/w ")));
    EXPECT_EQ(Line(), u"/w ");
    bool has = true;
    EXPECT_TRUE(targets->ChatHasWhisperTarget(has));
    EXPECT_FALSE(has);
    EXPECT_TRUE(targets->ChatSetWhisperTarget(KBasicString(u"Newbie")));
    EXPECT_TRUE(targets->ChatHasWhisperTarget(has));
    EXPECT_TRUE(has);
    EXPECT_TRUE(targets->ChatSetNowChatType(80));
    EXPECT_EQ(m_pWindow->GetNowChatType(), 80);
    m_pWindow->AddReplyTarget(KBasicString(u"Hero"));
    KBasicString name;
    EXPECT_TRUE(targets->ChatPrevReplyTarget(name));
    EXPECT_EQ(U(name), u"Hero");
    EXPECT_TRUE(targets->ChatClearHoverBoardMessage());

    // Without the chat window every target answers absent.
    UI().Manager()->DestroyKDialog(m_pWindow);
    KOrvansWindowManager::s_pChannelSetDlg = nullptr;
    m_pWindow = nullptr;
    EXPECT_FALSE(targets->ChatFocusInputBar());
    EXPECT_FALSE(targets->ChatSetNowChatType(16));
    EXPECT_FALSE(targets->ChatHasWhisperTarget(has));
    EXPECT_FALSE(targets->ChatSetInputText(KBasicString()));
}

// The line reports what it shows (the window tree's dump reads it): the
// typed text, or its tail once the line scrolls, and nothing when empty.
TEST_F(OrvanEditTest, TheShownTextIsReportedAsTheEditsDisplay) {
    struct Case {
        std::u16string typed;
        bool scrolls;
    } const cases[] = {
        {u"hello", false},
        {u"abcdefghijklmnopqrstuvwxyz0123456789", true},  // 10 pixels a character in 200
        {u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        m_pEdit->SetWindowText(KBasicString(), 0);
        m_pEdit->ObtainFocus();
        Type(c.typed);
        const std::u16string shown(m_pEdit->GetDisplayText().View());
        if (!c.scrolls) {
            EXPECT_EQ(shown, c.typed);
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_LT(shown.size(), c.typed.size());
            EXPECT_TRUE(c.typed.ends_with(shown.substr(0, shown.size() - 1)) || c.typed.ends_with(shown)) << "the tail shows";
        }
        const std::string dump = UI().Manager()->DumpWindowTree();
        const std::string quoted = "edit=\"" + std::string(shown.begin(), shown.end()) + "\"";
        EXPECT_NE(dump.find(quoted), std::string::npos) << dump;
    }
}

TEST_F(OrvanEditTest, BackspaceOnAnEmptyLineLeavesTheChannelWhenSwitchedOn) {
    m_pWindow->SetNowChatType(128);
    m_pEdit->SetWindowText(KBasicString(), 0);
    m_pEdit->OnBackspace();
    EXPECT_EQ(m_pWindow->GetNowChatType(), 128);
    Switches().Set(FO_ENABLEBACKSPACECLEARCHATCHANNEL, 1);
    m_pMap->m_eInstanceType = 12;  // the country-war map keeps it
    m_pEdit->OnBackspace();
    EXPECT_EQ(m_pWindow->GetNowChatType(), 128);
    m_pMap->m_eInstanceType = 3;
    m_pEdit->OnBackspace();
    EXPECT_EQ(m_pWindow->GetNowChatType(), 16);
}

TEST_F(OrvanEditTest, BattleGroundEditKeepsTheGuard) {
    auto* edit = static_cast<KOrvanBattleGroundEdit*>(
        m_pWindow->AddClientWindow(u"KOrvanBattleGroundEdit", 10, 10, 200, 20, 0, 1));
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(KBasicString(u"\\xN"), 2);
    edit->OnBackspace();  // would join "\" and "N": refused, the cursor still moves
    EXPECT_EQ(U(edit->GetWindowText()), u"\\xN");
    EXPECT_EQ(edit->m_wCursorPos, 1);
    edit->SetWindowText(KBasicString(u"abc"), 3);
    edit->OnBackspace();
    EXPECT_EQ(U(edit->GetWindowText()), u"ab");
}

}  // namespace
