// The chat-room manager's messages (room scoping, kicks, invitations,
// member lists) and the marriage manager's (proposals, the wedding's lock,
// the record and the other half).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pawn/PlayerBoxAnswers.h"
#include "ChatRoomTestSupport.h"
#include "RecordingSoundInterface.h"
#include "SocialTestSupport.h"
#include "audio/KAudioManager.h"
#include "base/SysFunctionManager.h"
#include "chat/BlacksManager.h"
#include "chat/ChatRoomManager.h"
#include "chat/IgnoreWordManager.h"
#include "chat/KOrvanChatRoomWindows.h"
#include "input/InputManager.h"
#include "items/ItemManager.h"
#include "mail/KOrvanProposDlg.h"
#include "mail/MailManager.h"
#include "mail/MarriageManager.h"

namespace {

// Main message types: the tests send with them and pick the client's replies out of the sent
// messages by the same number.
constexpr uint8_t kRoom = 21;
constexpr uint8_t kMarriage = 86;

class ChatRoomTest : public SocialFixture {
protected:
    // The first list holds texts checked by their id alone, the second those checked together with
    // an argument, such as the name in 14438. A test that expects a further text needs its id in
    // the right list.
    ChatRoomTest() : SocialFixture({14434, 14436, 14419, 14443, 14427, 14439, 14440, 14441, 14442}, {14438}) {
        Singletons().Fresh<CChatRoomManager>();
        m_pRoom = MakeChatRoomWindow(UI().Manager(), u"KOrvanChatRoomDlg");
        OpenBridge();
    }
    KOrvanChatRoomVirClass* m_pRoom = nullptr;
    // The lines received (a sender line and a text each).
    size_t Lines() const {
        // A received message puts two texts on the board, and the sender's line is the one that
        // starts with a backslash and N. Counting those alone gives one per message.
        size_t n = 0;
        for (const std::u16string& text : BoardTexts(m_pRoom))
            if (text.rfind(u"\\N", 0) == 0) ++n;
        return n;
    }
    // The text follows its sender's line, so the last entry is what the newest message said; an
    // empty board gives an empty string.
    std::u16string LastText() const {
        const auto texts = BoardTexts(m_pRoom);
        return texts.empty() ? std::u16string() : texts.back();
    }
};

// The 44-byte member record: the id at 0, the name from 8. The entry message in the member-limit
// test repeats the same record after its 12-byte head.
SocialPayload Member(uint64_t uid, const std::u16string& name) {
    return SocialPayload(44).U64(0, uid).Text(8, name);
}

}  // namespace

TEST_F(ChatRoomTest, RoomScopedMessagesNeedThePlayersRoom) {
    ASSERT_NE(m_pRoom, nullptr);
    m_Player.m_nChatRoomId = 8;
    m_pRoom->GetMemberWin()->AddMember({0x77, KBasicString(u"Ann")});
    struct SCase {
        const char* what;
        uint8_t sub;
        SocialPayload payload;
        size_t lines;  // room lines afterwards
        size_t members;
    };
    // The cases run in order on one window, so the expected counts carry over. The room number
    // stands at offset 2 in a line and at 0 in a leave. A message for another room still returns
    // 0: it is ignored, not treated as malformed.
    const SCase cases[] = {
        {"a line for room 7", 15, SocialPayload(48).U16(2, 7).Text(4, u"Ann").Text(38, u"hi"), 0, 1},
        {"a leave of room 7", 7, SocialPayload(12).U16(0, 7).U64(4, 0x77), 0, 1},
        {"a line for room 8", 15, SocialPayload(48).U16(2, 8).Text(4, u"Ann").Text(38, u"hi"), 1, 1},
        {"a leave of room 8", 7, SocialPayload(12).U16(0, 8).U64(4, 0x77), 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Send(kRoom, c.sub, c.payload), 0);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(m_pRoom->GetMemberWin()->m_vecMembers.size(), c.members);
    }
    // A line arrives with its forbidden words masked.
    Singletons().Fresh<CIgnoreWordManager>()->AddChatIgnoreWord(u"BAD");
    // The forbidden word was added in capitals and arrives in small letters, so the match ignores
    // case. Each of its three letters becomes a star, and the rest of the line stays.
    EXPECT_EQ(Send(kRoom, 15, SocialPayload(48).U16(2, 8).Text(4, u"Ann").Text(38, u"bad day")), 0);
    EXPECT_EQ(Lines(), 2u);
    EXPECT_EQ(LastText(), u"*** day");
}

TEST_F(ChatRoomTest, AKickOfThePlayerLeavesTheRoom) {
    ASSERT_NE(m_pRoom, nullptr);
    m_Player.m_nChatRoomId = 8;
    m_pRoom->SetChatRoomNo(8);
    m_pRoom->ShowWindow(eShow_Show, 0);
    // The kick names room 8 at offset 0 and the player at 4. Afterwards "no room" reads
    // differently in the two places: -1 on the player, 0 in the window.
    EXPECT_EQ(Send(kRoom, 20, SocialPayload(12).U16(0, 8).U64(4, kHeroId)), 0);
    EXPECT_EQ(m_Player.m_nChatRoomId, -1);
    EXPECT_TRUE(m_pRoom->IsHidden());
    EXPECT_EQ(m_pRoom->GetChatRoomNo(), 0);
}

TEST_F(ChatRoomTest, EnteringAddsAtMostNineMembersWithinThePayload) {
    ASSERT_NE(m_pRoom, nullptr);
    struct SCase {
        const char* what;
        uint8_t n;
        size_t entries;  // member entries the payload holds
        size_t added;
    };
    // The rows added are bounded by the count asked for, by nine, and by what the payload holds.
    // Five asked with two there is 12 + 2 * 44 = 100 bytes and gives two rows; the message is
    // still accepted.
    const SCase cases[] = {{"three", 3, 3, 3}, {"twelve asked, nine read", 12, 9, 9}, {"five asked, two there", 5, 2, 2}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the member list, so each case counts its own rows and not those of the case
        // before.
        m_pRoom->ClearChatRoomData();
        SocialPayload p(12 + 44 * c.entries);
        // The head: the member count at 0, the room at 2 and the admin's id at 4; the member
        // records start at 12.
        p.U8(0, c.n).U8(1, 0).U16(2, 8).U64(4, 0x55);
        for (size_t i = 0; i < c.entries; ++i) p.U64(12 + 44 * i, 0x100 + i).Text(12 + 44 * i + 8, u"M");
        EXPECT_EQ(Send(kRoom, 10, p), 0);
        EXPECT_EQ(m_pRoom->GetMemberWin()->m_vecMembers.size(), c.added);
        EXPECT_EQ(m_Player.m_nChatRoomId, 8);
        EXPECT_EQ(m_pRoom->GetAdminUID(), 0x55u);
    }
    // A join when ten are listed adds no row.
    for (int i = 0; i < 8; ++i) m_pRoom->GetMemberWin()->AddMember({uint64_t(0x200 + i), KBasicString(u"X")});
    EXPECT_EQ(m_pRoom->GetMemberWin()->m_vecMembers.size(), 10u);
    EXPECT_EQ(Send(kRoom, 11, Member(0x300, u"Late")), 0);
    EXPECT_EQ(m_pRoom->GetMemberWin()->m_vecMembers.size(), 10u);
}

TEST_F(ChatRoomTest, InvitationsWhileBusyAreRefusedWithTwo) {
    ASSERT_NE(m_pRoom, nullptr);
    const SocialPayload invitation = SocialPayload(72).U16(0, 0x0203).U8(2, 0).Text(4, u"Bob").Text(38, u"Hall");
    struct SCase {
        int32_t state;
        bool refused;
    };
    // Of these states standing is the one in which the invitation gets no immediate answer; the
    // others are refused on the player's behalf.
    const SCase cases[] = {{EPS_Stand, false}, {5, true}, {EPS_Talk, true}, {9, true}, {12, true}, {17, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.state);
        Sent().Clear();
        m_Controller.m_eCurPlayerState = c.state;
        EXPECT_EQ(Send(kRoom, 16, invitation), 0);
        const auto sent = SentOf(kRoom);
        ASSERT_EQ(sent.size(), c.refused ? 1u : 0u);
        // The refusal carries its code 2 in the first byte and the invitation's room number from
        // byte 4, low byte first: 0x0203 goes out as 03 02.
        if (c.refused) EXPECT_EQ(sent[0], (SSentGameMessage{2, kRoom, 17, {2, 0, 0, 0, 0x03, 0x02}}));
    }
}

TEST_F(ChatRoomTest, ThePlayersStateDecidesWhetherRoomsMayBeUsed) {
    CChatRoomManager* rooms = CChatRoomManager::Instance();
    m_Controller.m_eCurPlayerState = EPS_Stand;
    EXPECT_EQ(rooms->CheckMainPlayerStateForChatRoom(1), 0);
    m_Controller.m_eCurPlayerState = 17;
    // The argument does not change the verdict, just the text: in state 17 both calls return -1,
    // with 14434 shown for 1 and 14436 for 2.
    EXPECT_EQ(rooms->CheckMainPlayerStateForChatRoom(1), -1);
    EXPECT_TRUE(Shown(14434));
    EXPECT_EQ(rooms->CheckMainPlayerStateForChatRoom(2), -1);
    EXPECT_TRUE(Shown(14436));
}

TEST_F(ChatRoomTest, BadRoomMessagesAreDropped) {
    struct SCase {
        const char* what;
        uint8_t sub;
        SocialPayload payload;
    };
    // Each payload is shorter than its message needs or than its own count claims: 4 + 76 bytes
    // hold one room, yet byte 2 announces two. These return -1, where a message for the wrong room
    // returns 0.
    const SCase cases[] = {
        {"a cut lobby page", 1, SocialPayload(2)},
        {"rooms past the lobby page", 1, SocialPayload(8).U8(2, 3)},
        {"rooms past a refreshed page", 3, SocialPayload(4 + 76).U8(2, 2)},
        {"a cut leave", 7, SocialPayload(6)},
        {"a cut entry", 10, SocialPayload(5)},
        {"an unknown sub command", 42, SocialPayload(8)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Send(kRoom, c.sub, c.payload), -1);
    }
    // A refusal name without its end is read to 16 characters.
    SocialPayload name(40);
    // Twenty letters fill all 40 bytes, so no terminator stops the read; the limit of 16
    // characters does.
    for (int i = 0; i < 20; ++i) name.U16(2 * size_t(i), u'Z');
    EXPECT_EQ(Send(kRoom, 22, name), 0);
    EXPECT_TRUE(Shown(14438, std::u16string(16, u'Z')));
}

namespace {

class MarriageTest : public SocialFixture {
protected:
    MarriageTest()
        : SocialFixture({13414, 13419, 13405, 25015, 13428, 13422, 13074, 25010, 25011},
                        {13402, 13090, 13091, 25033}) {
        // The marriage handler reads nothing while this switch is off, so the fixture turns it on
        // for all its tests; the switch-off test turns it back.
        Switches().Set(FO_ENABLESWEETHEART, 1);
        m_pMarriage = Singletons().Fresh<CMarriageManager>();
        m_pInput = Singletons().Fresh<CInputManager>();
        // The ring the proposals carry.
        auto* items = Singletons().Fresh<CItemManager>();
        // The attributes are indexed by item id, so the table has to reach 0xABCD itself, hence
        // the + 1.
        items->m_arrpItemAttr.resize(0xABCD + 1);
        auto ring = std::make_unique<SITEMATTR>();
        ring->unItemID = 0xABCD;
        ring->wClassify = KOrvanProposDlg::kRingClass;
        items->m_arrpItemAttr[0xABCD] = std::move(ring);
        OpenBridge();
    }
    // A proposal as the server sends it: the ring's item id at 24, the text's length in characters
    // at 32, the proposer's name at 34 and the text from 68. Byte 30 is left alone here; the
    // answer puts its result there. The size can be given to build a cut record.
    static SocialPayload Proposal(const std::u16string& text, size_t size = CMarriageManager::kProposalBytes) {
        SocialPayload p(size);
        p.U32(24, 0xABCD).U16(32, uint16_t(text.size())).Text(34, u"Bob").Text(68, text);
        return p;
    }
    // The marriage record: the request id at 16, the partners' ids at 24 and 32, their names at 80
    // and 114. Partner 0 comes first in both pairs, and the tests on the other half rely on that
    // order.
    SocialPayload Record(uint64_t uid0, const std::u16string& name0, uint64_t uid1, const std::u16string& name1) {
        return SocialPayload(160).U8(0, 2).U64(16, 0x4242).U64(24, uid0).U64(32, uid1).Text(80, name0).Text(114, name1);
    }
    CMarriageManager* m_pMarriage = nullptr;
    CInputManager* m_pInput = nullptr;
};

}  // namespace

TEST_F(MarriageTest, AProposalWhileNotStandingIsRefusedWithTwo) {
    auto* window = Make<KOrvanProposDlg>(u"KOrvanProposDlg");
    ASSERT_NE(window, nullptr);
    m_Controller.m_eCurPlayerState = EPS_Talk;
    EXPECT_EQ(Send(kMarriage, 0, Proposal(u"Yes?")), 0);
    const auto sent = SentOf(kMarriage);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].byCmdType, 1);
    EXPECT_EQ(sent[0].payload.size(), 68u + 2 * 4);  // the record through its text, no terminator
    // Byte 30 is the answer: 2 for the automatic refusal, 1 below for an acceptance. The window's
    // state stays 0, so the refused proposal was never shown.
    EXPECT_EQ(sent[0].payload[30], 2);
    EXPECT_EQ(window->m_nState, 0);
    // Standing, the window shows it; the answer echoes the same record.
    Sent().Clear();
    m_Controller.m_eCurPlayerState = EPS_Stand;
    EXPECT_EQ(Send(kMarriage, 0, Proposal(u"Yes?")), 0);
    EXPECT_TRUE(SentOf(kMarriage).empty());
    EXPECT_EQ(window->m_nState, 1);
    // The ring records (rings taken from this player's backpack) stay
    // empty; the answer carries the proposer's ring from the kept copy.
    EXPECT_EQ(window->m_RingItem[0].unItemID, 0u);
    EXPECT_EQ(m_pMarriage->C2SOvertureOfMarriageRes(1), 0);
    ASSERT_EQ(SentOf(kMarriage).size(), 1u);
    const auto& answer = SentOf(kMarriage)[0].payload;
    EXPECT_EQ(answer[30], 1);
    // The item id is put together from four bytes, low byte first, and must equal the ring the
    // proposal brought.
    EXPECT_EQ(answer[24] | answer[25] << 8 | answer[26] << 16 | answer[27] << 24, 0xABCD);
    // A second proposal while the window is open is refused with 2, not
    // left unanswered.
    Sent().Clear();
    EXPECT_EQ(Send(kMarriage, 0, Proposal(u"Me too?")), 0);
    ASSERT_EQ(SentOf(kMarriage).size(), 1u);
    EXPECT_EQ(SentOf(kMarriage)[0].payload[30], 2);
    EXPECT_EQ(window->m_nState, 1);
}

TEST_F(MarriageTest, AProposalMustCarryItsWholeRecord) {
    Make<KOrvanProposDlg>(u"KOrvanProposDlg");
    // In this state a whole proposal is refused with a message. That nothing is sent below
    // therefore shows that bad records are dropped before any answer is made.
    m_Controller.m_eCurPlayerState = EPS_Talk;
    EXPECT_EQ(Send(kMarriage, 0, Proposal(u"Yes?", 1095)), -1);
    // 514 characters would end at 68 + 2 * 514 = 1096, exactly the record's end, and are refused.
    // 513 end at 1094 and are the longest text accepted.
    EXPECT_EQ(Send(kMarriage, 0, Proposal(std::u16string(514, u'x'))), -1);
    EXPECT_TRUE(SentOf(kMarriage).empty());
    EXPECT_FALSE(m_pMarriage->HasProposal());
    // Without a kept proposal there is nothing to echo, so answering fails.
    EXPECT_EQ(m_pMarriage->C2SOvertureOfMarriageRes(1), -1);
    // 513 characters fit: the answer ends within the 1096 bytes.
    EXPECT_EQ(Send(kMarriage, 0, Proposal(std::u16string(513, u'x'))), 0);
    ASSERT_EQ(SentOf(kMarriage).size(), 1u);
    EXPECT_EQ(SentOf(kMarriage)[0].payload.size(), 68u + 2 * 513);
}

TEST_F(MarriageTest, TheWeddingLocksInputUntilItsQuestionOrItsEnd) {
    struct SStep {
        const char* what;
        uint32_t detail;
        uint8_t flag;
        int32_t locked;
    };
    // The steps share one manager, and each starts from the lock the last one left. Detail 0 locks
    // when the flag is set, 3 leaves the lock as it is, and 7 and 8 release it. The final step
    // starts unlocked and shows that detail 0 without the flag takes no lock.
    const SStep steps[] = {
        {"the ceremony begins", 0, 1, 1}, {"a notice", 3, 0, 1}, {"the question", 7, 0, 0},
        {"it begins again", 0, 1, 1},     {"it ends", 8, 0, 0},  {"a begin without the flag", 0, 0, 0},
    };
    for (const SStep& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(Send(kMarriage, 2, SocialPayload(12).U32(0, s.detail).U8(4, 20).U8(6, s.flag)), 0);
        EXPECT_EQ(m_pInput->m_bLockSwitch, s.locked);
        // The manager's own record of the lock must agree with the input manager after every step,
        // since Destroy below has to give back a lock that is still held.
        EXPECT_EQ(m_pMarriage->HoldsInputLock(), s.locked != 0);
        // Cleared between steps, so a box opened by the question cannot influence the steps after
        // it.
        m_Player.m_bConfirmBoxOpen = 0;
    }
    // A lock the manager holds goes with the manager (logout).
    EXPECT_EQ(Send(kMarriage, 2, SocialPayload(12).U32(0, 0).U8(4, 20).U8(6, 1)), 0);
    EXPECT_EQ(m_pInput->m_bLockSwitch, 1);
    m_pMarriage->Destroy();
    EXPECT_EQ(m_pInput->m_bLockSwitch, 0);
}

// The ceremony turns the music program off and plays "T080" looped on the
// music channel of its own (1), after fading that channel out; its end
// fades channel 1 out and turns the program back on.
TEST_F(MarriageTest, TheWeddingPlaysItsMusicOnItsOwnChannel) {
    RecordingSoundInterface sound;
    // Declared after the recorder, so it leaves scope first, while the recorder it points to still
    // exists.
    ValueScope<KSoundInterface*> installed(g_pKSoundInterface, &sound);
    KAudioManager* audio = Singletons().Fresh<KAudioManager>();
    audio->m_bDeviceReady = 1;
    // Counts stops on channel 1 with a fade of half a second and passes over stops on other
    // channels.
    auto stopsOfChannelOne = [&] {
        size_t n = 0;
        for (const auto& c : sound.Calls("StopMusic")) n += c.channel == 1 && c.fadeOut == 0.5f;
        return n;
    };
    // Byte 6, the flag for the input lock, is not set here: the music starts without it.
    EXPECT_EQ(Send(kMarriage, 2, SocialPayload(12).U32(0, 0).U8(4, 20)), 0);
    EXPECT_TRUE(Shown(13414));
    EXPECT_EQ(audio->m_bAutoMusic, 0);
    ASSERT_EQ(sound.Count("PlayMusic"), 1u);
    const RecordingSoundInterface::SCall play = sound.Calls("PlayMusic")[0];
    EXPECT_EQ(play.channel, 1);
    EXPECT_NE(std::u16string(play.path.View()).find(u"T080"), std::u16string::npos);
    EXPECT_EQ(play.fadeIn, 1.5f);
    EXPECT_EQ(play.fadeOut, 3.0f);
    EXPECT_EQ(play.loop, 1);
    // One stop already belongs to the start, where the channel is faded out before the new music;
    // the end adds the second.
    EXPECT_EQ(stopsOfChannelOne(), 1u);
    EXPECT_EQ(Send(kMarriage, 2, SocialPayload(12).U32(0, 8).U8(4, 20)), 0);
    EXPECT_EQ(stopsOfChannelOne(), 2u);
    EXPECT_EQ(audio->m_bAutoMusic, 1);
}

// Results by their byte: the name of the message or the other half, and the
// detail's text where the result has a table of its own.
TEST_F(MarriageTest, ResultsShowTheirTexts) {
    // The record has to come first, because result 1 takes its name from it.
    EXPECT_EQ(Send(kMarriage, 3, Record(0x10, u"Adam", 0x20, u"Eve")), 0);
    m_Player.m_byCharType = 0;  // the other half is partner 1
    struct SCase {
        uint8_t result;
        uint32_t detail;
        int id;
        const char16_t* arg;  // nullptr: none
    };
    // Every message carries the name Zed, so the argument shows where a text got its name: results
    // 0 and 17 use the message's, result 1 the partner's from the record. For result 3 the detail,
    // here 2, picks the text.
    const SCase cases[] = {
        {0, 0, 13090, u"Zed"}, {1, 0, 13091, u"Eve"}, {3, 2, 13419, nullptr}, {7, 0, 13405, nullptr},
        {11, 0, 25015, nullptr}, {17, 0, 25033, u"Zed"}, {21, 0, 13422, nullptr}, {24, 0, 13428, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.result));
        EXPECT_EQ(Send(kMarriage, 2, SocialPayload(44).U32(0, c.detail).U8(4, c.result).Text(8, u"Zed")), 0);
        EXPECT_TRUE(c.arg ? Shown(c.id, c.arg) : Shown(c.id));
    }
}

// Result 4 with a detail sends the marriage mail to the other half: subject
// 25010 and text 25011, kind flags 2, source 3, the value 57030 and 1,500,000
// gold; to a blocked other half nothing goes and 13074 is shown.
TEST_F(MarriageTest, TheMarriageMailGoesToTheOtherHalfUnlessBlocked) {
    Singletons().Fresh<CMailManager>();
    EXPECT_EQ(Send(kMarriage, 3, Record(0x10, u"Adam", 0x20, u"Eve")), 0);
    m_Player.m_byCharType = 0;
    // Detail 1 at offset 0 and result 4 at offset 4; the mail is sent while this message is
    // handled, without a further call.
    EXPECT_EQ(Send(kMarriage, 2, SocialPayload(44).U32(0, 1).U8(4, 4)), 0);
    const auto sent = SentOf(24);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].byCmdType, 0);
    const std::vector<uint8_t>& p = sent[0].payload;
    // The reads below go up to byte 257, so a shorter mail must end the test here.
    ASSERT_GE(p.size(), 258u);
    auto u16 = [&](size_t o) { return uint16_t(p[o] | p[o + 1] << 8); };
    auto u32 = [&](size_t o) { return uint32_t(u16(o)) | uint32_t(u16(o + 2)) << 16; };
    EXPECT_EQ(u16(0), 7u) << "the subject's length";
    EXPECT_EQ(u16(2), 3u) << "the receiver's length";
    // The receiver's name starts at 166, its three characters announced by the length at offset 2.
    EXPECT_EQ(u16(166), u'E');
    EXPECT_EQ(p[200], 2);
    EXPECT_EQ(p[201], 3);
    EXPECT_EQ(u16(202), 57030u);
    EXPECT_EQ(u32(204), 1500000u);
    EXPECT_EQ(u16(256), 7u) << "the text's length";
    // The text starts at 260 and has seven characters of two bytes, so the mail is 274 bytes long,
    // with no terminator.
    EXPECT_EQ(p.size(), 260u + 2 * 7);
    // Kind 5 carries 600,000.
    Sent().Clear();
    EXPECT_EQ(m_pMarriage->C2SSendMail(5), 0);
    ASSERT_EQ(SentOf(24).size(), 1u);
    // Three bytes are enough for the gold: 600000 is 0x0927C0.
    EXPECT_EQ(SentOf(24)[0].payload[204] | SentOf(24)[0].payload[205] << 8 | SentOf(24)[0].payload[206] << 16, 600000);
    // Blocked: nothing is sent.
    Sent().Clear();
    // The block goes by the partner's id, 0x20. C2SSendMail checks it before sending and returns
    // -1, so the caller can tell that no mail went out.
    Singletons().Fresh<CBlacksManager>()->AddBlack(0x20, KBasicString(u"Eve"));
    EXPECT_EQ(m_pMarriage->C2SSendMail(4), -1);
    EXPECT_TRUE(SentOf(24).empty());
    EXPECT_TRUE(Shown(13074));
}

TEST_F(MarriageTest, TheOtherHalfFollowsTheGenderBit) {
    EXPECT_EQ(Send(kMarriage, 3, Record(0x10, u"Adam", 0x20, u"Eve")), 0);
    EXPECT_FALSE(m_pMarriage->IsSingle());
    EXPECT_EQ(m_pMarriage->m_qwMarriageRequestID, 0x4242u);
    struct SCase {
        uint8_t charType;
        uint64_t uid;
        const char16_t* name;
    };
    // The lowest bit of the character type decides: 0 and 4 have it clear and get partner 1, Eve;
    // 1 and 5 have it set and get partner 0, Adam. The higher bits make no difference.
    const SCase cases[] = {{0, 0x20, u"Eve"}, {1, 0x10, u"Adam"}, {4, 0x20, u"Eve"}, {5, 0x10, u"Adam"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.charType));
        m_Player.m_byCharType = c.charType;
        EXPECT_EQ(m_pMarriage->GetTheOtherHalfUID(), c.uid);
        EXPECT_EQ(m_pMarriage->GetTheOtherHalfName(), c.name);
    }
}

TEST_F(MarriageTest, AQuestionWhileABoxIsPendingIsAnsweredAtOnce) {
    EXPECT_EQ(Send(kMarriage, 3, Record(1, u"A", 2, u"B")), 0);
    m_Player.m_bConfirmBoxOpen = 1;
    EXPECT_EQ(Send(kMarriage, 5, SocialPayload(4).U8(0, 3)), 0);
    EXPECT_EQ(Send(kMarriage, 2, SocialPayload(12).U32(0, 7).U8(4, 20)), 0);
    // One reply for each question, in the order asked. The first byte is 4 for the marriage
    // question and 5 for the wedding's, the second is the answer, 2 and 0. The request id 0x4242
    // from the record follows from byte 4 as eight bytes, low byte first.
    EXPECT_EQ(SentOf(kMarriage), (std::vector<SSentGameMessage>{
                                     {3, kMarriage, 4, {4, 2, 0, 0, 0x42, 0x42, 0, 0, 0, 0, 0, 0}},
                                     {3, kMarriage, 4, {5, 0, 0, 0, 0x42, 0x42, 0, 0, 0, 0, 0, 0}}}));
}

// The marriage question sets the confirmation-box flag when it opens its
// box (67); answering it clears the flag again, so later boxes and
// questions are not refused. The other marriage boxes (64-66) leave the
// flag as it is.
TEST_F(MarriageTest, AnsweringTheQuestionClearsTheBoxFlag) {
    EXPECT_EQ(Send(kMarriage, 3, Record(1, u"A", 2, u"B")), 0);
    // The flag must start clear: if it were set, the question would be answered at once and no box
    // would open.
    m_Player.m_bConfirmBoxOpen = 0;
    EXPECT_EQ(Send(kMarriage, 5, SocialPayload(4).U8(0, 3)), 0);
    ASSERT_EQ(m_Player.m_bConfirmBoxOpen, 1) << "the question's box is open";
    // Plays the player's answer by calling the box's callback directly with box number 67.
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, 67, nullptr, 0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0) << "answered, the flag is clear";
    for (const uint16_t box : {uint16_t(64), uint16_t(65), uint16_t(66)}) EXPECT_FALSE(ClearsBoxFlag(box)) << box;
    EXPECT_TRUE(ClearsBoxFlag(67));
    EXPECT_TRUE(ClearsBoxFlag(68)) << "the wedding's box";
}

TEST_F(MarriageTest, WithTheSwitchOffNothingIsRead) {
    Switches().Set(FO_ENABLESWEETHEART, 0);
    EXPECT_EQ(Send(kMarriage, 3, Record(1, u"A", 2, u"B")), 0);
    EXPECT_TRUE(m_pMarriage->IsSingle());
    // Even an unknown sub command returns 0 here, because the switch is looked at before the
    // message is. With the switch on, an unknown one returns -1, as the next test shows.
    EXPECT_EQ(Send(kMarriage, 99, SocialPayload(4)), 0);
}

TEST_F(MarriageTest, BadMarriageMessagesAreDropped) {
    // A whole record has 160 bytes; 40 are refused and store nothing, so the player still counts
    // as single at the end.
    EXPECT_EQ(Send(kMarriage, 3, SocialPayload(40)), -1);
    // Three bytes cannot hold even the four-byte detail at the start.
    EXPECT_EQ(Send(kMarriage, 2, SocialPayload(3)), -1);
    EXPECT_EQ(Send(kMarriage, 9, SocialPayload(4)), -1);
    EXPECT_TRUE(m_pMarriage->IsSingle());
}
