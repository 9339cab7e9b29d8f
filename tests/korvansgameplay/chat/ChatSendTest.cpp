// Sending typed chat lines: each chat type's builder, route and bytes, the
// channels closed on country-war maps, the whisper's target checks, the
// length limits, the flood window, and the chat window's Enter road (empty
// line, commands, the guild's authority).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatTestSupport.h"
#include "GameMessageTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "guild/GuildManager.h"
#include "chat/KOrvanChannelEdit.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// Base fixture for both groups of tests. The direct tests call the chat object itself, and
// ChatWindowSendTest below adds a dialog and edit line on top of the same world and the same
// record of sent messages.
class ChatSendTest : public ChatWorldFixture {
protected:
    ChatSendTest() {
        Sent();
        m_pMap->m_eInstanceType = 3;  // an ordinary field map
    }
    // Expected wire form of a text: each 16-bit unit low byte first, then a zero unit. "hi all"
    // gives 6 * 2 + 2 = 14 bytes; the terminator is in the bytes but not in the length fields
    // built from text.size().
    static std::vector<uint8_t> Units(const std::u16string& text) {
        std::vector<uint8_t> out;
        for (char16_t c : text) {
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
        }
        out.push_back(0);
        out.push_back(0);
        return out;
    }
};

TEST_F(ChatSendTest, EachChatTypeGoesToItsServerInItsForm) {
    const std::u16string text = u"hi all";
    const std::vector<uint8_t> units = Units(text);
    // Group form: a two-byte count, low byte first, then the units, so 2 + 14 = 16 bytes here. The
    // high byte is a fixed 0, which holds only for texts under 256 units.
    std::vector<uint8_t> group = {uint8_t(text.size()), 0};
    group.insert(group.end(), units.begin(), units.end());
    std::vector<uint8_t> range = {uint8_t(text.size()), 0, 0, 0};  // nobody around
    range.insert(range.end(), units.begin(), units.end());
    range.insert(range.end(), {0, 0});
    // Whisper form: four header bytes, a fixed 34-byte target field, then the units, so "hi all"
    // starts at byte 38 and the whole is 52 bytes.
    std::vector<uint8_t> whisper = {uint8_t(text.size()), 0, 0, 0};
    const std::u16string target = u"Bob";
    // Seventeen units hold 16 characters and a terminator. "Bob" fills three and the other 14 are
    // zero, so the field keeps its size whatever the name's length.
    for (int i = 0; i < 17; ++i) {
        const char16_t c = i < int(target.size()) ? target[size_t(i)] : 0;
        whisper.push_back(uint8_t(c));
        whisper.push_back(uint8_t(c >> 8));
    }
    whisper.insert(whisper.end(), units.begin(), units.end());
    struct Case {
        uint8_t type;
        int result;
        uint8_t route;  // 0: nothing sent
        const std::vector<uint8_t>* payload;
    } const cases[] = {
        {0x10, 0, 3, &range},   {0x20, 0, 3, &group}, {0x70, 0, 3, &group},  {0x30, 0, 2, &group},
        {0x40, 0, 2, &group},   {0x80, 0, 2, &group}, {0x90, 0, 2, &group},  {0xA3, 0, 2, &group},
        {0xD0, 0, 2, &group},   {0xE0, 0, 2, &group}, {0x50, 0, 2, &whisper}, {0x00, -1, 0, nullptr},
        {0x60, -1, 0, nullptr}, {0xF0, -1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Sent().Clear();
        EXPECT_EQ(m_pChat->C2SProcessChat(S(text), c.type, S(target)), c.result);
        // Refused rows carry a null payload, so they must leave the loop before the comparison
        // below dereferences it.
        if (!c.route) {
            EXPECT_TRUE(Sent().Sent().empty());
            continue;
        }
        ASSERT_EQ(Sent().Sent().size(), 1u);
        const SSentGameMessage& m = Sent().Sent()[0];
        EXPECT_EQ(m.route, c.route);
        EXPECT_EQ(m.mainType, 20);
        EXPECT_EQ(m.byCmdType, c.type);
        EXPECT_EQ(m.payload, *c.payload);
    }
}

TEST_F(ChatSendTest, RefusalsOfLengthMapAndTarget) {
    // 128 is the longest text accepted outside range chat, and appending one unit gives the first
    // refused length. Range chat goes on to 255.
    const std::u16string longest(128, u'a');
    struct Case {
        const char* why;
        int32_t instanceType;
        uint8_t type;
        std::u16string text;
        std::u16string target;
        int result;  // what C2SProcessChat answers
        bool sent;
    } const cases[] = {
        {"empty", 3, 0x10, u"", u"", -1, false},
        {"over 255", 3, 0x10, std::u16string(256, u'a'), u"", -1, false},
        {"255 in range chat", 3, 0x10, std::u16string(255, u'a'), u"", 0, true},
        {"128 in a group", 3, 0x30, longest, u"", 0, true},
        {"129 in a group", 3, 0x30, longest + u"a", u"", -1, false},
        {"map chat on a war map", 12, 0x20, u"x", u"", -1, false},
        {"map chat on type 1", 1, 0x20, u"x", u"", -1, false},
        {"trade chat on a war map", 12, 0x70, u"x", u"", -1, false},
        {"guild chat on a war map", 12, 0x80, u"x", u"", -1, false},
        {"whisper on a war map", 12, 0x50, u"x", u"Bob", -1, false},
        {"team chat on a war map", 12, 0x30, u"x", u"", 0, true},
        {"range chat on a war map", 12, 0x10, u"x", u"", 0, true},
        {"whisper without a target", 3, 0x50, u"x", u"", -1, false},
        {"whisper to 17 characters", 3, 0x50, u"x", std::u16string(17, u'b'), -1, false},
        {"whisper to 16 characters", 3, 0x50, u"x", std::u16string(16, u'b'), 0, true},
        {"whisper to oneself", 3, 0x50, u"x", u"Hero", -1, false},
        {"128 in a whisper", 3, 0x50, longest, u"Bob", 0, true},
        {"129 in a whisper", 3, 0x50, longest + u"a", u"Bob", -1, false},
        {"129 in map chat", 3, 0x20, longest + u"a", u"", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Set for every row, since the rows switch between map types and a war map left over from
        // one row would close channels in the next.
        m_pMap->m_eInstanceType = c.instanceType;
        Sent().Clear();
        EXPECT_EQ(m_pChat->C2SProcessChat(S(c.text), c.type, S(c.target)), c.result);
        // Checked apart from the result: a refusal has to leave the record empty, not just answer
        // -1.
        EXPECT_EQ(!Sent().Sent().empty(), c.sent);
    }
}

TEST_F(ChatSendTest, SixLinesPassInAFloodWindowAndARefusalStartsItAgain) {
    // Each call counts as one line even though nothing is sent, and with no Tick between them all
    // six fall in the same window.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m_pChat->CheckOverFrequency(), 0) << i;
    EXPECT_EQ(m_pChat->CheckOverFrequency(), 1);
    // Four seconds later still refused, and the refusal starts five seconds again.
    m_pChat->Tick(4.0, 0);
    EXPECT_EQ(m_pChat->CheckOverFrequency(), 1);
    m_pChat->Tick(4.0, 0);
    // Eight seconds after the first refusal but only four after the second. Had the first
    // refusal's five seconds kept running, this call would pass.
    EXPECT_EQ(m_pChat->CheckOverFrequency(), 1);
    // Five quiet seconds open the window again.
    m_pChat->Tick(5.1, 0);
    // The reopened window allows a full six lines again, not just one.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m_pChat->CheckOverFrequency(), 0) << i;
    EXPECT_EQ(m_pChat->CheckOverFrequency(), 1);
}

// Drives the same send path from the edit line. The tests type into a dialog built here, and read
// the result from the sent record, the text left in the line and its focus.
class ChatWindowSendTest : public ChatSendTest {
protected:
    ChatWindowSendTest() : m_ChatWindow(KOrvansWindowManager::s_pChannelSetDlg, nullptr) {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KWindowManager* toolkit = UI().Manager();
        m_pWindow = static_cast<KOrvanChannelSetDlg*>(toolkit->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 400, 200, 2, 0, 1));
        // The global pointer is set before the edit line is added and InitWindow runs;
        // m_ChatWindow, constructed earlier, already scopes that pointer.
        KOrvansWindowManager::s_pChannelSetDlg = m_pWindow;
        m_pEdit = static_cast<KOrvanChannelEdit*>(m_pWindow->AddClientWindow(u"KOrvanChannelEdit", 10, 170, 200, 20, 0, 1));
        m_pWindow->InitWindow();
        m_pEdit->SetMaxLength(200);
    }
    // The line as typed, then Enter's notice.
    void Enter(const std::u16string& line) {
        m_pEdit->SetWindowText(S(line), int32_t(line.size()));
        // Focus is given before the notice, so a line without focus afterwards must have lost it
        // while the notice was handled.
        m_pEdit->ObtainFocus();
        m_pWindow->OnEditNotify(1, m_pEdit);
    }
    ValueScope<KOrvanChannelSetDlg*> m_ChatWindow;
    KOrvanChannelSetDlg* m_pWindow = nullptr;
    KOrvanChannelEdit* m_pEdit = nullptr;
};

TEST_F(ChatWindowSendTest, EnterSendsOnTheLinesChatTypeAndEmptiesIt) {
    // Not sending has three outcomes here: spaces keep the text and drop the focus, missing guild
    // authority empties the line and keeps the focus, and a refused whisper keeps both.
    struct Case {
        const char* why;
        int32_t chatType;
        std::u16string line;
        std::u16string whisperTarget;
        bool sent;
        std::u16string sentText;
        std::u16string left;  // the line afterwards
        bool focus;           // the line keeps the key focus
    } const cases[] = {
        {"range chat, trimmed", 0x10, u"  hello  ", u"", true, u"hello", u"", true},
        {"only spaces", 0x10, u"   ", u"", false, u"", u"   ", false},
        {"a whisper to the bracketed target", 0x50, u"psst", u"[Bob]", true, u"psst", u"", true},
        {"guild chat without authority", 0x80, u"guild", u"", false, u"", u"", true},
        {"a refused whisper keeps its line", 0x50, u"psst", u"[Hero]", false, u"", u"psst", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each row starts from a zero count, so lines from earlier rows don't use up the flood
        // window.
        m_pChat->m_nSendCount = 0;
        m_pWindow->SetNowChatType(c.chatType);
        m_pWindow->SetWhisperTarget(S(c.whisperTarget));
        Sent().Clear();
        Enter(c.line);
        ASSERT_EQ(Sent().Sent().size(), c.sent ? 1u : 0u);
        if (c.sent) {
            const std::vector<uint8_t>& payload = Sent().Sent()[0].payload;
            EXPECT_EQ(Sent().Sent()[0].byCmdType, c.chatType);
            ASSERT_GE(payload.size(), 1u);
            // The low byte of the count shows the trimming: "  hello  " is nine units as typed,
            // but 5 is expected.
            EXPECT_EQ(payload[0], c.sentText.size());
            if (c.chatType == 0x50) {
                // The target field starts after the four header bytes, so byte 4 is the low byte
                // of its first character. Left in, the bracket would show up there.
                ASSERT_GE(payload.size(), 10u);
                EXPECT_EQ(payload[4], 'B');  // the target without its brackets
            }
        }
        EXPECT_EQ(U(m_pEdit->GetWindowText()), c.left);
        EXPECT_EQ(m_pEdit->HasFocus() != 0, c.focus);
    }
}

TEST_F(ChatWindowSendTest, AFloodedLineStaysAndTheLineGivesUpTheFocus) {
    for (int i = 0; i < 6; ++i) Enter(u"spam");
    EXPECT_EQ(Sent().Sent().size(), 6u);
    // The seventh line in one window. The count stays at six, and unlike guild chat without
    // authority the typed text is kept.
    Enter(u"more");
    EXPECT_EQ(Sent().Sent().size(), 6u);
    EXPECT_EQ(U(m_pEdit->GetWindowText()), u"more");
    EXPECT_FALSE(m_pEdit->HasFocus());
}

TEST_F(ChatWindowSendTest, GuildChatNeedsTheGuildsChatAuthority) {
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    m_pWindow->SetNowChatType(0x80);
    // With a fresh guild manager nothing grants the right yet, so this first attempt must send
    // nothing.
    Enter(u"hi guild");
    EXPECT_TRUE(Sent().Sent().empty());
    guild->m_bHasGuild = 7;
    guild->m_pGuildInfo = std::make_unique<CGuildInfo>();
    guild->m_nRank = 1;
    // The rights table is indexed by rank, so this entry must match m_nRank, and the guild info
    // must be allocated before it is written.
    guild->m_pGuildInfo->m_awRankRight[1] = 32;
    Enter(u"hi guild");
    // No Clear is needed between the attempts: the first sent nothing, so the single message
    // belongs to the second.
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].route, 2);
}

}  // namespace
