// The chat core's checks and its receiver: what a line must pass before it
// leaves (masking, bans, blocked and own targets, the war maps' battle
// messages), and how each received chat type shows in the chat window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ChatLinesSupport.h"
#include "GameMessageTestSupport.h"
#include "HudTestSupport.h"
#include "KLogCapture.h"
#include "RecordingSoundInterface.h"
#include "audio/SystemSoundManager.h"
#include "character/HeadInfo.h"
#include "character/PlayerHeadInfo.h"
#include "chat/PlayerChatState.h"
#include "pawn/KNPCBase.h"
#include "chat/BlacksManager.h"
#include "chat/IgnoreWordManager.h"
#include "pawn/PlayerNamePlate.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"

namespace {

// Fixture of the tests below. They push a line out through C2SProcessChat and look at the sent
// packets, or feed a received payload in through DispatchBytes and look at the lines the chat
// window shows. The constructor takes a fresh block list, word list, team and raid manager, so
// that what one test adds to them does not decide the result of another.
class ChatCoreTest : public ChatLinesFixture {
protected:
    ChatCoreTest() {
        // The starting map type is 3. Tests that need a war map or a battle map set 12 or 1
        // themselves, since map type decides both whether guild chat is refused and how a battle
        // message is treated.
        m_pMap->m_eInstanceType = 3;
        m_pBlacks = Singletons().Fresh<CBlacksManager>();
        m_pWords = Singletons().Fresh<CIgnoreWordManager>();
        m_pTeam = Singletons().Fresh<CTeamManager>();
        m_pRaid = Singletons().Fresh<CRAIDManager>();
        // Drops whatever the setup may have sent, so that counts such as "exactly one packet"
        // start from zero.
        Sent().Clear();
    }
    // The text units of a sent line from an offset of its payload.
    static std::u16string TextAt(const std::vector<uint8_t>& payload, size_t at) {
        std::u16string out;
        // Joins two bytes to a unit, low byte first: 0x68 0x00 gives "h". The condition i + 1 <
        // size leaves out an odd last byte instead of reading past the end, and a zero unit ends
        // the text. The tests pass offset 2 for chat types 0x20 and 0x30, whose payload has two
        // bytes before the text.
        for (size_t i = at; i + 1 < payload.size(); i += 2) {
            const char16_t c = char16_t(payload[i] | (payload[i + 1] << 8));
            if (!c) break;
            out += c;
        }
        return out;
    }
    // A received line's payload: n, result, every-board flag, notice flag,
    // 17 units of name, the text and its terminator.
    static std::vector<uint8_t> Received(const std::u16string& name, const std::u16string& text, uint8_t result = 0,
                                   uint8_t allBoards = 0, uint8_t notice = 0, int extraBytes = 0) {
        Bytes w;
        // The count is one byte and leaves out the terminator, so a text passed here must stay
        // below 256 units. The whole payload is 4 + 34 + 2n + 2 bytes: "hi" takes 44.
        w.WriteU8(uint8_t(text.size()));
        w.WriteU8(result);
        w.WriteU8(allBoards);
        w.WriteU8(notice);
        // Pads a short name with zeros to the fixed 17 units and cuts a longer one. A name of 17
        // units or more would therefore go out without a terminator, so callers keep it to 16.
        for (size_t i = 0; i < 17; ++i) w.WriteU16(i < name.size() ? uint16_t(name[i]) : 0);
        for (char16_t c : text) w.WriteU16(uint16_t(c));
        w.WriteU16(0);
        // Bytes past the terminator make the payload longer than its count accounts for. The "two
        // spare bytes" row uses this to show that such a line is dropped.
        for (int i = 0; i < extraBytes; ++i) w.WriteU8(0);
        return w.v;
    }
    // Parses one code body (its text start and end around it).
    void ParseCode(const std::u16string& body) {
        SHyperLinkData link;
        // The parse runs between BeginTextParse and EndTextParse, so that a colour code left open
        // by one body does not reach the next. The record and the result are thrown away because
        // the callers look only at the debug line the parser leaves.
        m_pChat->BeginTextParse();
        m_pChat->ParseSingleHyperLink(std::u16string_view(body), &link, KColor{255, 255, 255, 255});
        m_pChat->EndTextParse();
    }
    // The instances the constructor got from Fresh. Tests write team and raid membership straight
    // into their fields, without going through any join message.
    CBlacksManager* m_pBlacks = nullptr;
    CIgnoreWordManager* m_pWords = nullptr;
    CTeamManager* m_pTeam = nullptr;
    CRAIDManager* m_pRaid = nullptr;
};

TEST_F(ChatCoreTest, ARefusedLineSendsNothingAndSaysWhy) {
    m_pBlacks->AddBlack(0x77, KBasicString(u"Rival"));
    struct Case {
        const char* why;
        int32_t instanceType;
        uint8_t chatType;
        std::u16string text;
        std::u16string target;
        uint8_t banState;
        bool leader;
        std::vector<std::u16string> shown;
    } const cases[] = {
        {"a whisper to a blocked name", 3, 0x50, u"hi", u"Rival", 0, false, {u"#5003 Rival"}},
        {"a whisper to oneself", 3, 0x50, u"hi", u"Hero", 0, false, {u"#5025"}},
        {"guild chat on a war map", 12, 0x80, u"hi", u"", 0, false, {u"#5028"}},
        {"a battle message from a plain member on a war map", 12, 0x30, u"go \\Scharge\\", u"", 0, false,
         {u"#4705"}},
        {"a battle message by its name, range chat", 1, 0x10, u"\\SCharge\\", u"", 0, false, {u"#4705"}},
        {"banned for a time (1 h 2 min 3 s left)", 3, 0x10, u"hi", u"", 1, false, {u"#5057 1:2:3"}},
        {"banned without end", 3, 0x20, u"hi", u"", 2, false, {u"#5058"}},
        {"banned, whisper", 3, 0x50, u"hi", u"Bob", 2, false, {u"#5058"}},
    };
    // Each row sets the map type, ban and team state anew, so the rows do not depend on their
    // order. Rows about another refusal keep ban state 0, because a ban would otherwise be a
    // second reason to refuse the line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_pMap->m_eInstanceType = c.instanceType;
        m_Player.ChatState().m_byChatBanState = c.banState;
        // 3723.4 seconds are 1 * 3600 + 2 * 60 + 3.4, which the timed ban's message shows as 1:2:3
        // with the fraction dropped. The row with ban state 2 has the same time set and still
        // expects the message without a time.
        m_Player.ChatState().m_dChatBanTime = 3723.4;
        m_pTeam->m_bInTeam = m_pTeam->m_bLeader = c.leader ? 1 : 0;
        Sent().Clear();
        // Called for its side effect: it empties the window, so that the comparison after the send
        // sees the lines of this row alone.
        TakeLines();
        m_pChat->C2SProcessChat(S(c.text), c.chatType, S(c.target));
        EXPECT_TRUE(Sent().Sent().empty());
        // Compares the whole list, so a refusal that shows its reason twice, or adds a second
        // reason, fails as well.
        EXPECT_EQ(TakeLines(), c.shown);
    }
}

TEST_F(ChatCoreTest, TheBanSparesTheOtherChannelsAndARefusalLeavesTheCallersText) {
    m_Player.ChatState().m_byChatBanState = 2;
    // Country-war and help lines are not banned.
    for (uint8_t type : {uint8_t(0x90), uint8_t(0xD0)}) {
        // Cleared per type, so that the count of one below belongs to this type and not to both
        // together.
        Sent().Clear();
        EXPECT_EQ(m_pChat->C2SProcessChat(KBasicString(u"hi"), type, KBasicString()), 0);
        EXPECT_EQ(Sent().Sent().size(), 1u) << int(type);
    }
    const KBasicString typed(u"still here");
    // The same ban state 2 does stop range chat, which shows that the two sends above passed
    // because of their type and not because the ban was ineffective.
    EXPECT_EQ(m_pChat->C2SProcessChat(typed, 0x10, KBasicString()), -1);
    EXPECT_EQ(U(typed), u"still here");
}

TEST_F(ChatCoreTest, BattleMessagesOnWarMaps) {
    m_pMap->m_eInstanceType = 12;
    struct Case {
        const char* why;
        bool leader, raid;
        std::u16string text;
        bool sent;
        std::u16string sentText;
    } const cases[] = {
        {"a team leader's one battle message", true, false, u"go \\Scharge\\ now", true, u"go \\Scharge\\ now"},
        {"a raid member's", false, true, u"\\Scharge\\", true, u"\\Scharge\\"},
        {"two: cut after the first", true, false, u"a\\SCharge\\b\\Scharge\\c", true, u"a\\SCharge\\"},
        {"a plain member's plain line", false, false, u"\\Sother\\ hi", true, u"\\Sother\\ hi"},
        {"a plain member's battle message", false, false, u"\\Scharge\\", false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_pTeam->m_bInTeam = m_pTeam->m_bLeader = c.leader ? 1 : 0;
        m_pRaid->m_bInRaid = c.raid ? 1 : 0;
        Sent().Clear();
        m_pChat->C2SProcessChat(S(c.text), 0x30, KBasicString());
        // Has to be an ASSERT: the next line reads the first packet, which does not exist when
        // nothing was sent.
        ASSERT_EQ(Sent().Sent().size(), c.sent ? 1u : 0u);
        // In the row with two battle messages the cut falls right behind the first code's closing
        // backslash. The second code goes, and so do the plain "b" and "c" around it.
        if (c.sent) EXPECT_EQ(TextAt(Sent().Sent()[0].payload, 2), c.sentText);
    }
    // 256 characters or more keep both.
    int32_t found = 0;
    KBasicString out;
    // Each code is 9 units, so the text has 2 * 9 + 240 = 258. LimitBattleMessages is called
    // directly because C2SProcessChat refuses a line of 256 characters before it could be sent.
    const std::u16string longText = u"\\Scharge\\\\Scharge\\" + std::u16string(240, u'x');
    EXPECT_EQ(m_pChat->LimitBattleMessages(S(longText), out, found), 0);
    // The flag reports that a battle message is present even when the text is too long to be cut,
    // so it must not be read as "the text was shortened".
    EXPECT_EQ(found, 1);
    EXPECT_EQ(U(out), longText);
}

TEST_F(ChatCoreTest, ForbiddenWordsLeaveMaskedAroundAnItemLink) {
    // One word is enough for the three rows: it matches inside a longer word and in any mix of
    // case, and each matched letter becomes one asterisk, so the length of the line stays the
    // same.
    m_pWords->AddChatIgnoreWord(u"abc");
    struct Case {
        std::u16string typed;
        std::u16string sent;
    } const cases[] = {
        {u"xabcx", u"x***x"},
        {u"ABC and Abc", u"*** and ***"},
        {u"clean", u"clean"},
    };
    for (const Case& c : cases) {
        Sent().Clear();
        ASSERT_EQ(m_pChat->C2SProcessChat(S(c.typed), 0x20, KBasicString()), 0);
        ASSERT_EQ(Sent().Sent().size(), 1u);
        EXPECT_EQ(TextAt(Sent().Sent()[0].payload, 2), c.sent);
    }
    // The packed item is never masked: its units stay as they came.
    const std::u16string linked = u"abc \\T" + PackOf() + u"\\";
    Sent().Clear();
    ASSERT_EQ(m_pChat->C2SProcessChat(S(linked), 0x20, KBasicString()), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const std::u16string sent = TextAt(Sent().Sent()[0].payload, 2);
    // The word in front of the link is masked, which proves that the filter did run on this line
    // and did not simply skip it because of the link.
    EXPECT_EQ(sent.substr(0, 4), u"*** ");
    // Looks for the first 20 units of the pack only, wherever they stand in the sent text.
    EXPECT_NE(sent.find(PackOf().substr(0, 20)), std::u16string::npos);
}

TEST_F(ChatCoreTest, ReceivedLinesShowByTheirType) {
    // Nothing in this test binds an actor called Rival, so the blocked row rests on the name in
    // the payload and not on the id 0x77.
    m_pBlacks->AddBlack(0x77, KBasicString(u"Rival"));
    m_pWords->AddChatIgnoreWord(u"abc");
    struct Case {
        const char* why;
        uint8_t chatType;
        std::vector<uint8_t> payload;
        int result;
        std::vector<std::u16string> shown;
        uint8_t channel;  // of the one line shown
    };
    const Case cases[] = {
        {"say", 0x10, Received(u"Bob", u"hi"), 0, {u"\\NBob\\: hi"}, 16},
        {"a whisper received", 0x50, Received(u"Bob", u"psst"), 0, {u"\\NBob\\ whispers: psst"}, 17},
        {"one's own whisper's echo", 0x51, Received(u"Bob", u"psst"), 0, {u"To \\NBob\\: psst"}, 17},
        {"map chat", 0x20, Received(u"Bob", u"hi"), 0, {u"\\MHarbour\\\\NBob\\: hi"}, 18},
        {"team chat", 0x30, Received(u"Bob", u"hi"), 0, {u"[Team]\\NBob\\: hi"}, 19},
        {"raid chat", 0x40, Received(u"Bob", u"hi"), 0, {u"[Raid]\\NBob\\: hi"}, 22},
        {"trade chat", 0x70, Received(u"Bob", u"hi"), 0, {u"[Trade]\\NBob\\: hi"}, 20},
        {"guild chat", 0x80, Received(u"Bob", u"hi"), 0, {u"[Guild]\\NBob\\: hi"}, 21},
        {"war chat", 0x90, Received(u"Bob", u"hi"), 0, {u"[War]\\NBob\\: hi"}, 23},
        {"war command chat", 0xE0, Received(u"Bob", u"hi"), 0, {u"[Command]\\NBob\\: hi"}, 24},
        {"channel 0xB0 as a system line", 0xB0, Received(u"Bob", u"hi"), 0, {u"\\NBob\\: hi"}, 0},
        {"a forbidden word masked", 0x10, Received(u"Bob", u"xABCx"), 0, {u"\\NBob\\: x***x"}, 16},
        {"the addressee is offline", 0x50, Received(u"Bob", u"psst", 1), 0, {u"#5030"}, 0},
        {"a blocked speaker", 0x10, Received(u"Rival", u"hi"), -1, {}, 0},
        {"two spare bytes", 0x10, Received(u"Bob", u"hi", 0, 0, 0, 2), -1, {}, 0},
        {"an unknown result", 0x10, Received(u"Bob", u"hi", 2), -1, {}, 0},
        {"an unknown chat type", 0x05, Received(u"Bob", u"hi"), -1, {}, 0},
        {"battleground lobby without its page", 0xA3, Received(u"Bob", u"hi"), -1, {}, 0},
        {"help without its window", 0xD0, Received(u"GM", u"hi"), -1, {}, 0},
        {"an item link: the words around it masked, its units kept", 0x20,
         Received(u"Bob", u"abc \\T" + PackOf() + u"\\"), 0,
         {u"\\MHarbour\\\\NBob\\: *** \\T" + PackOf() + u"\\"}, 18},
        {"a cut-short item link in say", 0x10, Received(u"Bob", u"see \\T" + PackOf().substr(0, 100)), -1, {}, 0},
        {"a cut-short item link in map chat", 0x20, Received(u"Bob", u"see \\T" + PackOf().substr(0, 100)), -1, {},
         0},
        {"a cut-short item link in a whisper", 0x50, Received(u"Bob", u"see \\T" + PackOf().substr(0, 100)), -1, {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TakeLines();
        EXPECT_EQ(DispatchBytes(20, c.chatType, c.payload), c.result);
        // Taken before TakeLines empties the window. TakeLines gives the texts alone, while the
        // channel of a line has to be read from these records.
        const auto lines = m_pWindow->Lines();
        EXPECT_EQ(TakeLines(), c.shown);
        // The channel column counts only for a row that shows exactly one chat line. Rows that are
        // dropped, and the offline notice #5030, leave it at 0 without a check.
        if (c.shown.size() == 1 && c.result == 0 && c.shown[0] != u"#5030") {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].m_byChannel, c.channel);
        }
    }
    // The whisper's speaker is the newest reply target.
    KBasicString target;
    // The rows after the accepted whisper include say lines, a blocked Rival and a help line from
    // GM. None of them may replace Bob as the reply target.
    m_pWindow->GetPrevReplyTarget(target);
    EXPECT_EQ(U(target), u"Bob");
}

// A range line puts the speaker's text (masked) in a bubble over him, in
// the colour of its chat type; other types, a speaker who is no player
// actor and a refused line leave the bubbles as they were.
TEST_F(ChatCoreTest, ASpeakersBubbleTakesTheTextInItsTypesColour) {
    HudPawns pawns;
    KPlayerBase* bob = pawns.Player(u"Bob", 10, 0x2000000000000B0Bull);
    SNPCData wolfData;
    KNPCBase* wolf = pawns.NPC(u"Wolf", 3, 0x3000000000000001ull, &wolfData);
    // A received line carries the speaker's name and no id, so the name bound here is what links
    // the line to the actor. Wolf is bound in the same way, to show that being found by name is
    // not enough: an NPC gets no bubble.
    ASSERT_EQ(Bridge().BindKActor(KBasicString(u"Bob"), bob), 1);
    ASSERT_EQ(Bridge().BindKActor(KBasicString(u"Wolf"), wolf), 1);
    CHeadInfo* plate = GetPlayerHeadInfo(*bob);
    ASSERT_NE(plate, nullptr);
    m_pWords->AddChatIgnoreWord(u"abc");
    struct Case {
        const char* why;
        uint8_t chatType;
        std::u16string text, bubble;
        KColor colour;
    } const cases[] = {
        {"say: white", 0x10, u"hi", u"hi", KColor(255, 255, 255, 255)},
        {"war: white", 0x90, u"charge", u"charge", KColor(255, 255, 255, 255)},
        {"team: yellow", 0x30, u"here", u"here", KColor(255, 255, 255, 0)},
        {"raid: orange", 0x40, u"pull", u"pull", KColor(255, 255, 153, 0)},
        {"guild: green", 0x80, u"meet", u"meet", KColor(255, 0, 255, 0)},
        {"war command: light pink", 0xE0, u"hold", u"hold", KColor(255, 255, 204, 255)},
        {"a forbidden word masked", 0x10, u"xABCx", u"x***x", KColor(255, 255, 255, 255)},
        {"map chat: no bubble", 0x20, u"far", u"x***x", KColor(255, 255, 255, 255)},
        {"trade chat: no bubble", 0x70, u"sell", u"x***x", KColor(255, 255, 255, 255)},
    };
    // The order of the rows matters. The masked row leaves "x***x" in white, and the map and trade
    // rows after it expect just that, which shows that they did not touch the bubble.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TakeLines();
        EXPECT_EQ(DispatchBytes(20, c.chatType, Received(u"Bob", c.text)), 0);
        EXPECT_EQ(TakeLines().size(), 1u) << "the line shows on the boards too";
        EXPECT_EQ(U(plate->m_strBubble), c.bubble);
        // Compared part by part, so that a failure names the part that differs. KColor takes alpha
        // first: team yellow is 255, 255, 255, 0, thus full alpha, red and green and no blue.
        EXPECT_EQ(plate->m_BubbleColour.a, c.colour.a);
        EXPECT_EQ(plate->m_BubbleColour.r, c.colour.r);
        EXPECT_EQ(plate->m_BubbleColour.g, c.colour.g);
        EXPECT_EQ(plate->m_BubbleColour.b, c.colour.b);
    }
    // A speaker who is no player actor: the line without a bubble.
    TakeLines();
    EXPECT_EQ(DispatchBytes(20, 0x10, Received(u"Wolf", u"grr")), 0);
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"\\NWolf\\: grr"}));
    // Either outcome is right for an NPC: no head info at all, or one whose bubble is still empty.
    EXPECT_TRUE(wolf->GetHeadInfo() == nullptr || wolf->GetHeadInfo()->m_strBubble.IsEmpty());
    // A blocked speaker: neither line nor bubble.
    m_pBlacks->AddBlack(0x2000000000000B0Bull, KBasicString(u"Bob"));
    // Blocked under Bob's own actor id and name. The same speaker was heard a moment ago, so the
    // block takes effect on the next line received.
    EXPECT_EQ(DispatchBytes(20, 0x10, Received(u"Bob", u"sneaky")), -1);
    EXPECT_EQ(U(plate->m_strBubble), u"x***x");
    // The names are released before pawns, which supplied both actors, goes out of scope at the
    // end of the test.
    Bridge().UnBind(KBasicString(u"Bob"));
    Bridge().UnBind(KBasicString(u"Wolf"));
}

TEST_F(ChatCoreTest, ACutOrUnterminatedPayloadIsDroppedWithALogLine) {
    // The count is 2 and the 17 name units are all "A". With 4 + 34 + 6 = 44 bytes the length is
    // exactly what a two-character line needs, so the missing name terminator is the sole reason
    // left to drop it.
    std::vector<uint8_t> unterminated = {2, 0, 0, 0};
    for (int i = 0; i < 17; ++i) unterminated.insert(unterminated.end(), {'A', 0});
    unterminated.insert(unterminated.end(), {'h', 0, 'i', 0, 0, 0});
    ASSERT_EQ(unterminated.size(), 40u + 4u);
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {"empty", {}},
        {"three bytes", {1, 0, 0}},
        {"a count past the data", {200, 0, 0, 0, 'B', 0, 0, 0}},
        {"a name without its terminator", unterminated},
    };
    // The rows fail at different points: no data, fewer bytes than the 4-byte head, and a count of
    // 200 that would need 440 bytes where 8 are present.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new capture per row, so that a log line left by an earlier row cannot satisfy the
        // check.
        KLogCapture log;
        TakeLines();
        EXPECT_EQ(DispatchBytes(20, 0x10, c.bytes), -1);
        EXPECT_TRUE(TakeLines().empty());
        EXPECT_TRUE(log.Contains(u"CS2CProcRecvChatCommand")) << log.Dump();
    }
}

TEST_F(ChatCoreTest, TheChatTypeFormGivesEachTypeItsChannelAndColour) {
    struct Case {
        uint8_t type;
        uint8_t channel;
        int32_t colour;
    } const cases[] = {
        {0x10, 16, 0xFFFFFF}, {0x20, 18, 0xFFCCFF}, {0x30, 19, 0xFFFF00}, {0x40, 22, 0xFF9900},
        {0x50, 17, 0xCC66FF}, {0x51, 17, 0xCC66FF}, {0x60, 0, 0x00FFFF},  {0x70, 20, 0xFF80FF},
        {0x80, 21, 0x00FF00}, {0x90, 23, 0xFFFFFF}, {0xB0, 0, 0xFF0000},  {0xC0, 0, 0xFF0000},
        {0xE0, 24, 0xFFCCFF},
    };
    // Colours are 0xRRGGBB. Raid's 0xFF9900 is 255, 153, 0, the same orange as its bubble. Types
    // 0x60, 0xB0 and 0xC0 share channel 0, so their colour is not decided by the channel.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        TakeLines();
        m_pWindow->ShowChannelMessage(KBasicString(u"x"), c.type);
        const auto lines = m_pWindow->Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].m_byChannel, c.channel);
        EXPECT_EQ(lines[0].m_nColor, c.colour);
    }
    // The capture starts after the table has run, so the message it finds belongs to the call with
    // 0xA3. That type has no entry in the form: it is logged and adds no line.
    KLogCapture log;
    TakeLines();
    m_pWindow->ShowChannelMessage(KBasicString(u"x"), uint8_t(0xA3));
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_TRUE(log.Contains(u") Invalid Channel Type!")) << log.Dump();
}

// Sound 42 marks a whisper (by the chat window, once), the echo of one's
// own whisper and a help line (before the help window is looked for); a
// blocked speaker's whisper and the other lines play nothing.
TEST_F(ChatCoreTest, SoundFortyTwoMarksWhispersEchoesAndHelpLines) {
    m_pBlacks->AddBlack(0x77, KBasicString(u"Rival"));
    Singletons().Fresh<CSystemSoundManager>();
    // Gives sound 42 the name that the expected request "SYSSOUND.S42" is compared with.
    SoundRequestRecorder::NameSystemSounds({42});
    SoundRequestRecorder sounds;
    // Declared before the table because its rows hold references to these two lists.
    const std::vector<std::string> played{"SYSSOUND.S42"}, silent;
    struct Case {
        const char* why;
        uint8_t chatType;
        std::vector<uint8_t> payload;
        const std::vector<std::string>& sounds;
    } const cases[] = {
        {"a whisper received", 0x50, Received(u"Bob", u"psst"), played},
        {"one's own whisper's echo", 0x51, Received(u"Bob", u"psst"), played},
        {"a help line without its window", 0xD0, Received(u"GM", u"hi"), played},
        {"a blocked speaker's whisper", 0x50, Received(u"Rival", u"psst"), silent},
        {"say", 0x10, Received(u"Bob", u"hi"), silent},
        {"the addressee is offline", 0x50, Received(u"Bob", u"psst", 1), silent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        sounds.Clear();
        // The result is left unchecked on purpose: the help line without its window is refused and
        // yet must have played its sound.
        DispatchBytes(20, c.chatType, c.payload);
        // An exact comparison, so a whisper that asks for the sound twice fails too.
        EXPECT_EQ(sounds.Requests(), c.sounds);
    }
}

// A help line to the player names the game master in brackets after text
// 5012, the echo of one's own before it after text 5013; both are masked.
// An echo flagged as a notice adds the notice line (text 1260 around the
// name), unmasked; the flag means nothing on a line to the player. None of
// them reaches the chat window's boards.
std::vector<std::u16string> g_vecHelpLines;

TEST_F(ChatCoreTest, HelpLinesNameTheGameMasterAndANoticedEchoAddsTheNotice) {
    // The lambda captures nothing, because the sink is a plain function pointer; that is why the
    // lines go to a namespace-level vector. It returns true to say the line was taken, and the
    // dispatch then gives 0, where a help line without its window gives -1.
    ValueScope<CChatManager::FShowGMHelpLine> sink(CChatManager::s_pfnShowGMHelpLine, [](const KBasicString& line) {
        g_vecHelpLines.emplace_back(line.View());
        return true;
    });
    m_pWords->AddChatIgnoreWord(u"abc");
    // Makes the lack of masking visible. Text 1260 itself contains "Notice", so if the filter ran
    // over the finished notice line, the expected "[Notice]" would come out as asterisks.
    m_pWords->AddChatIgnoreWord(u"notice");
    struct Case {
        const char* why;
        uint8_t chatType;
        std::vector<uint8_t> payload;
        std::vector<std::u16string> lines;
    } const cases[] = {
        {"to the player", 0xD0, Received(u"GM", u"xABCx"), {u"[GM] whispers: x***x"}},
        {"to the player, flagged", 0xD0, Received(u"GM", u"hi", 0, 0, 1), {u"[GM] whispers: hi"}},
        {"the echo", 0xD1, Received(u"GM", u"xABCx"), {u"To [GM]: x***x"}},
        {"the echo with the notice", 0xD1, Received(u"GM", u"hi", 0, 0, 1),
         {u"To [GM]: hi", u"[Notice][GM]: [Notice]"}},
        {"the echo with another flag", 0xD1, Received(u"GM", u"hi", 0, 0, 2), {u"To [GM]: hi"}},
    };
    // The notice needs both the echo type 0xD1 and the flag value 1. The flag value 2 adds
    // nothing, so the flag is not a plain "not zero" test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        g_vecHelpLines.clear();
        TakeLines();
        EXPECT_EQ(DispatchBytes(20, c.chatType, c.payload), 0);
        EXPECT_EQ(g_vecHelpLines, c.lines);
        EXPECT_TRUE(TakeLines().empty());
    }
    // The vector outlives the test, so it is emptied here as well as before each row.
    g_vecHelpLines.clear();
}

// The refusals a player is not told of (a line not sent, a received line
// dropped, a code body that is no code) leave a debug line while debug
// lines are on, and nothing while they are off; the code parser's end with
// a line break. The war-mode switch says which way it went.
TEST_F(ChatCoreTest, SilentRefusalsAndTheWarSwitchShowDebugLinesOnlyWhileDebugIsOn) {
    struct Case {
        const char* why;
        std::function<void()> act;
        std::u16string debugLine;
    } const cases[] = {
        {"an empty line", [&] { m_pChat->C2SProcessChat(KBasicString(), 0x10, KBasicString()); },
         u"Debug: CChatManager::C2SProcessChat() Word>MAX"},
        {"a line of 256 characters",
         [&] { m_pChat->C2SProcessChat(KBasicString(std::u16string(256, u'a')), 0x10, KBasicString()); },
         u"Debug: CChatManager::C2SProcessChat() Word>MAX"},
        {"a type that is received only", [&] { m_pChat->C2SProcessChat(KBasicString(u"hi"), 0x51, KBasicString()); },
         u"DEBUG:C2SProcessChat ERROR, Type=81"},
        {"a received line of an unknown result", [&] { DispatchBytes(20, 0x10, Received(u"Bob", u"hi", 2)); },
         u"DEBUG:CS2CProcRecvChatCommand() ERROR, ECHATMESSAGERESULT=2"},
        {"a received line of a type that is sent only", [&] { DispatchBytes(20, 0x05, Received(u"Bob", u"hi")); },
         u"DEBUG:CS2CProcRecvChatCommand() ERROR, EMESSAGECHANNEL=5"},
        {"a colour code without its blue part", [&] { ParseCode(u"CR255G000"); }, u"bad colour\n"},
        {"a record colour code without its green part", [&] { ParseCode(u"cR255B000"); }, u"bad colour\n"},
        {"a code of an unknown letter", [&] { ParseCode(u"Q1"); }, u"unknown code\n"},
        {"a code of the letter n", [&] { ParseCode(u"nBob"); }, u"unknown code\n"},
        {"a map position without its y", [&] { ParseCode(u"m10010X120"); }, u"Chat MapInfo m Format ERROR!\n"},
        {"war mode on", [&] { m_pChat->SwitchCountryWarMode(1); }, u"Debug: CChatManager::SwitchCountryWarMode() TRUE"},
        {"war mode off", [&] { m_pChat->SwitchCountryWarMode(0); },
         u"Debug: CChatManager::SwitchCountryWarMode() FALSE"},
    };
    // Each action runs with debug lines off and then on. The pair shows that the setting decides
    // about the message alone: in both runs nothing is sent.
    for (const Case& c : cases)
        for (const bool debug : {false, true}) {
            SCOPED_TRACE(std::string(c.why) + (debug ? ", debug on" : ", debug off"));
            // Holds the level for one pass of the inner loop, so that each pass starts from its
            // own setting.
            ValueScope<int32_t> level(DebugMessageLevel, debug ? kDebugMessageLevelOn : kDebugMessageLevelOff);
            Sent().Clear();
            TakeLines();
            c.act();
            EXPECT_TRUE(Sent().Sent().empty());
            // The numbers in the expected texts are decimal: type 0x51 appears as 81. An empty
            // line and one of 256 characters share the same message, although only the second is
            // too long.
            EXPECT_EQ(TakeLines(), debug ? std::vector<std::u16string>{c.debugLine} : std::vector<std::u16string>{});
        }
}

// A name box keeps the letters and digits every region allows and the
// region's own letters; spaces, punctuation and other scripts are left out.
TEST_F(ChatCoreTest, TheNameFilterKeepsTheRegionsLetters) {
    struct Case {
        int32_t region;
        std::u16string typed;
        std::u16string kept;
    } const cases[] = {
        {7, u"Ab 9-\u00E7\u015F", u"Ab9"},
        {6, u"Ab \u015F\u0130\u00E9", u"Ab\u015F\u0130"},
        {2, u"x\u30A2\u31F0\uFF66\u4E00\u9FA4", u"x\u30A2\u31F0\uFF66\u4E00"},
        {0, u"x\u4E00\u9FA3\u9FA4\u30A2!", u"x\u4E00\u9FA3"},
        {0, u"", u""},
    };
    // The rows mark the edges of the ranges. Region 0 keeps U+4E00 and U+9FA3 but drops U+9FA4, so
    // the upper end is exclusive. Katakana passes in region 2 and not in region 0, and region 6
    // keeps its own letters but not U+00E9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        // One unit more than the input, which is enough when every character is kept and the
        // terminator follows. The "?" filling means that the end of the text read back below must
        // have been written by the filter.
        std::vector<char16_t> out(c.typed.size() + 1, u'?');
        // The result is 1 even when characters were dropped or the input was empty, so it does not
        // tell a caller whether the name was changed.
        EXPECT_EQ(CChatManager::NameFilterCallback(c.typed.c_str(), out.data(), int32_t(out.size())), 1);
        EXPECT_EQ(std::u16string(out.data()), c.kept);
    }
}

// The eleven channel labels are strings 5017 to 5024, 5029, 84304 and
// 84305, by position; a position past them (or before them) is empty.
TEST_F(ChatCoreTest, InitLoadsTheElevenChannelLabels) {
    // The labels are read from the string table here, so Init has to run before GetChannelLabel is
    // asked for them.
    EXPECT_EQ(m_pChat->Init(), 0);
    const std::u16string labels[] = {u"Say",   u"Whisper", u"Reply", u"Map", u"Team",   u"Raid",
                                     u"Guild", u"Trade",   u"Help",  u"War", u"Command"};
    // The index is a position in this list and not a channel number less 16: Guild is 6 and Trade
    // is 7, while their channels are 21 and 20. Positions 0 to 7 are strings 5017 to 5024, 8 is
    // 5029 (Help), 9 and 10 are 84304 and 84305.
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(U(m_pChat->GetChannelLabel(i)), labels[i]) << i;
    EXPECT_TRUE(m_pChat->GetChannelLabel(11).IsEmpty());
    EXPECT_TRUE(m_pChat->GetChannelLabel(-1).IsEmpty());
}

TEST_F(ChatCoreTest, TheWarMapSwitchReachesTheChatWindow) {
    // Switched on first, so that the 0 checked at the end must come from the second call and
    // cannot be the window's starting value.
    m_pChat->SwitchCountryWarMode(1);
    EXPECT_EQ(m_pWindow->m_bCountryWarMode, 1);
    m_pChat->SwitchCountryWarMode(0);
    EXPECT_EQ(m_pWindow->m_bCountryWarMode, 0);
}

}  // namespace
