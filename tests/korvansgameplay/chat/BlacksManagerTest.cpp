// The black list: its look-ups, the asks (at once or through the Yes/No
// box and its callback), the chat commands, and the three server messages
// with their bad forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatLinesSupport.h"
#include "KLogCapture.h"
#include "chat/BlacksManager.h"

namespace {

// Drives one black list manager through its direct calls, its asks and the server messages fed in
// with DispatchBytes, and checks the list, the recorded outgoing messages and the chat lines
// shown. The static helpers build server payloads byte by byte, while Names() reads the list back
// through the public look-ups. The recorders of messages and lines are shared within a test, so a
// step that expects exact contents has to clear or take them first. The list also carries over
// from step to step, which makes the order inside several tests significant.
class BlacksManagerTest : public ChatLinesFixture {
protected:
    // The records are emptied after the manager is made, so whatever was recorded during set-up
    // can't reach the first check of a test.
    BlacksManagerTest() {
        m_pBlacks = Singletons().Fresh<CBlacksManager>();
        Sent().Clear();
        TakeLines();
    }
    // The layout is a 4-byte head with the result in byte 1, then the uid, then 17 name units: 4 +
    // 8 + 34 = 46 bytes.
    static std::vector<uint8_t> AddResult(uint8_t result, uint64_t uid, const std::u16string& name) {
        Bytes w;
        w.WriteU8(0);
        w.WriteU8(result);
        w.WriteU16(0);
        w.WriteU64(uid);
        // A short name is padded with zeros, so up to 16 characters end in a terminator. A
        // 17-character name fills the field and leaves none, and anything longer is cut.
        for (size_t i = 0; i < 17; ++i) w.WriteU16(i < name.size() ? uint16_t(name[i]) : 0);
        return w.v;
    }
    // Same head and name field as AddResult but without a uid, so the name starts at byte 4 and
    // the payload is 38 bytes.
    static std::vector<uint8_t> DelResult(uint8_t result, const std::u16string& name) {
        Bytes w;
        w.WriteU8(0);
        w.WriteU8(result);
        w.WriteU16(0);
        for (size_t i = 0; i < 17; ++i) w.WriteU16(i < name.size() ? uint16_t(name[i]) : 0);
        return w.v;
    }
    // The count sits in byte 2 and is written as given, not taken from entries, so a test can make
    // the two disagree. Each entry takes 8 + 34 = 42 bytes.
    static std::vector<uint8_t> WholeList(uint8_t n, const std::vector<std::pair<uint64_t, std::u16string>>& entries) {
        Bytes w;
        w.WriteU16(0);
        w.WriteU8(n);
        w.WriteU8(0);
        for (const auto& [uid, name] : entries) {
            w.WriteU64(uid);
            for (size_t i = 0; i < 17; ++i) w.WriteU16(i < name.size() ? uint16_t(name[i]) : 0);
        }
        return w.v;
    }
    // Returns the names in index order, so comparing the result checks the order of the list as
    // well as its contents.
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> out;
        for (int32_t i = 0; i < m_pBlacks->GetBlackListCount(); ++i) {
            SBlackData* entry = nullptr;
            if (m_pBlacks->GetBlack(i, &entry) == 0) out.emplace_back(entry->m_strName.View());
        }
        return out;
    }
    CBlacksManager* m_pBlacks = nullptr;
};

TEST_F(BlacksManagerTest, LookUpsAreExactAndGetBlackIsBounded) {
    m_pBlacks->AddBlack(1, KBasicString(u"Ann"));
    m_pBlacks->AddBlack(2, KBasicString(u"Bob"));
    EXPECT_EQ(m_pBlacks->FindBlackByName(KBasicString(u"Bob")), 1);
    EXPECT_EQ(m_pBlacks->FindBlackByName(KBasicString(u"bob")), -1) << "no case folding";
    EXPECT_EQ(m_pBlacks->FindBlackByName(KBasicString(u"Bo")), -1);
    SBlackData* entry = nullptr;
    EXPECT_EQ(m_pBlacks->FindBlack(2, &entry), 1);
    EXPECT_EQ(std::u16string(entry->m_strName.View()), u"Bob");
    EXPECT_EQ(m_pBlacks->AddBlack(2, KBasicString(u"Other")), 1) << "a listed uid is not added twice";
    KLogCapture log;
    // With two entries the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(m_pBlacks->GetBlack(2, &entry), -1);
    EXPECT_EQ(m_pBlacks->GetBlack(-1, &entry), -1);
    EXPECT_TRUE(log.Contains(u"CPlayerBlacksInfo::GetBlack() Index=2"));
    EXPECT_EQ(m_pBlacks->DelBlack(KBasicString(u"Ann")), 0);
    // The first call already removed Ann; 6 is the answer for a name that isn't listed.
    EXPECT_EQ(m_pBlacks->DelBlack(KBasicString(u"Ann")), 6);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Bob"});
}

TEST_F(BlacksManagerTest, AsksRefuseOrSendAtOnceOrOpenTheBox) {
    m_pBlacks->AddBlack(9, KBasicString(u"Listed"));
    // A refusal gives -1, one line and no message; an accepted ask gives 0, no line and one
    // message.
    struct Case {
        const char* why;
        bool add;
        std::u16string name;
        int result;
        std::vector<std::u16string> shown;
        bool sent;
    } const cases[] = {
        {"empty", true, u"", -1, {u"#50603"}, false},
        {"17 characters", true, std::u16string(17, u'n'), -1, {u"#50604"}, false},
        {"oneself", true, u"Hero", -1, {u"#50606"}, false},
        {"listed", true, u"Listed", -1, {u"#50605 Listed"}, false},
        {"16 characters", true, std::u16string(16, u'n'), 0, {}, true},
        {"unblock an unlisted name", false, u"Nobody", -1, {u"#50611 Nobody"}, false},
        {"unblock a listed name", false, u"Listed", 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Sent().Clear();
        const KBasicString name = KBasicString(std::u16string_view(c.name));
        // The second argument of 1 sends without the box; 0 would open it and wait for an answer.
        EXPECT_EQ(c.add ? m_pBlacks->AddBlackAsk(name, 1) : m_pBlacks->DelBlackAsk(name, 1), c.result);
        EXPECT_EQ(TakeLines(), c.shown);
        // This has to be an ASSERT, because the checks below index the first message.
        ASSERT_EQ(Sent().Sent().size(), c.sent ? 1u : 0u);
        if (!c.sent) continue;
        const SSentGameMessage& m = Sent().Sent()[0];
        EXPECT_EQ(m.route, 2);
        EXPECT_EQ(m.mainType, 27);
        EXPECT_EQ(m.byCmdType, c.add ? 0 : 1);
        // 38 is the 4-byte head plus 17 units of 2 bytes, room for 16 characters and a terminator.
        ASSERT_EQ(m.payload.size(), 38u);
        EXPECT_EQ(m.payload[1], c.name.size());
        EXPECT_EQ(m.payload[4], uint8_t(c.name[0]));
        // The unit after the name must be zero. For 16 characters that is byte 4 + 32 = 36, the
        // start of the last unit.
        EXPECT_EQ(m.payload[4 + 2 * c.name.size()], 0);
    }
    // A full list refuses even a good name; oneself is named first.
    for (uint64_t i = 0; i < 31; ++i) m_pBlacks->AddBlack(100 + i, KBasicString(std::u16string_view(std::u16string(1, char16_t(u'a' + i)) + u"p")));
    // Listed plus the 31 names just added makes 32, the limit quoted in the refusal.
    EXPECT_EQ(m_pBlacks->AddBlackAsk(KBasicString(u"New"), 1), -1);
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"#50608 32"});
    EXPECT_EQ(m_pBlacks->AddBlackAsk(KBasicString(u"Hero"), 1), -1);
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"#50606"});
}

TEST_F(BlacksManagerTest, TheBoxSendsThePendingNameOnYesOnly) {
    ASSERT_EQ(m_pBlacks->AddBlackAsk(KBasicString(u"Pest"), 0), 0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    EXPECT_EQ(std::u16string(m_pBlacks->GetPendingName().View()), u"Pest");
    EXPECT_TRUE(Sent().Sent().empty());
    // A second ask while the box waits opens nothing and keeps the name.
    EXPECT_EQ(m_pBlacks->AddBlackAsk(KBasicString(u"Other"), 0), 0);
    EXPECT_EQ(std::u16string(m_pBlacks->GetPendingName().View()), u"Pest");
    KPlayerBase::MessageDlgCallBack(&m_Player, 16, CBlacksManager::kAddBoxCode, nullptr, 0);  // No
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    // The No answer closed the box, so a new ask can open it again; without that, this one would
    // be ignored like Other.
    m_pBlacks->AddBlackAsk(KBasicString(u"Pest"), 0);
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, CBlacksManager::kAddBoxCode, nullptr, 0);  // Yes
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 0);
    EXPECT_EQ(Sent().Sent()[0].payload[4], 'P');
    // DelBlackAsk refuses an unlisted name, so Pest is put on the list directly before the box for
    // removal can open.
    m_pBlacks->AddBlack(5, KBasicString(u"Pest"));
    Sent().Clear();
    m_pBlacks->DelBlackAsk(KBasicString(u"Pest"), 0);
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, CBlacksManager::kDelBoxCode, nullptr, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 1);
}

TEST_F(BlacksManagerTest, ChatCommandsSendAtOnce) {
    // taken tells whether the text was treated as a command, not whether the ask went through:
    // unblocking Nobody is taken, yet sends nothing. A command without a name and one in the wrong
    // case are not taken.
    struct Case {
        std::u16string text;
        int taken;
        size_t sent;
    } const cases[] = {
        {u"/AddBlackList", 0, 0}, {u"/AddBlackList Pest", 1, 1}, {u"/addblacklist Pest", 0, 0},
        {u"/DelBlackList Nobody", 1, 0}, {u"/wave Pest", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        Sent().Clear();
        EXPECT_EQ(m_pBlacks->ProcessChannelCmd(KBasicString(std::u16string_view(c.text))), c.taken);
        EXPECT_EQ(Sent().Sent().size(), c.sent);
        EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    }
}

TEST_F(BlacksManagerTest, ServerResultsChangeTheListAndSayWhy) {
    struct Case {
        const char* why;
        uint8_t sub;
        std::vector<uint8_t> payload;
        std::vector<std::u16string> shown;
        std::vector<std::u16string> list;
    };
    // The rows run in order against one list: Pest stays from the first row until "removed", and
    // the rows after it rely on the list being empty. A success result that can't be applied
    // locally shows the same line as an unknown code, #50609 for adding and #50613 for deleting.
    // The 32 in "full" is the limit, as only one name is listed there.
    const Case cases[] = {
        {"added", 0, AddResult(0, 7, u"Pest"), {u"#50610 Pest"}, {u"Pest"}},
        {"the same uid again", 0, AddResult(0, 7, u"Pest"), {u"#50609"}, {u"Pest"}},
        {"listed already", 0, AddResult(1, 8, u"Pest"), {u"#50605 Pest"}, {u"Pest"}},
        {"full", 0, AddResult(2, 8, u"X"), {u"#50608 32"}, {u"Pest"}},
        {"oneself", 0, AddResult(3, 8, u"X"), {u"#50606"}, {u"Pest"}},
        {"no such player", 0, AddResult(4, 8, u"X"), {u"#50607 X"}, {u"Pest"}},
        {"result 5", 0, AddResult(5, 8, u"X"), {u"#50615"}, {u"Pest"}},
        {"an unknown add result", 0, AddResult(9, 8, u"X"), {u"#50609"}, {u"Pest"}},
        {"removed", 1, DelResult(0, u"Pest"), {u"#50614 Pest"}, {}},
        {"removed, not listed", 1, DelResult(0, u"Pest"), {u"#50613"}, {}},
        {"not on the list", 1, DelResult(6, u"Pest"), {u"#50611 Pest"}, {}},
        {"an unknown delete result", 1, DelResult(3, u"Pest"), {u"#50613"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A result that reports a refusal is still a well-formed message, so dispatch returns 0 in
        // every row.
        EXPECT_EQ(DispatchBytes(27, c.sub, c.payload), 0);
        EXPECT_EQ(TakeLines(), c.shown);
        EXPECT_EQ(Names(), c.list);
    }
}

TEST_F(BlacksManagerTest, TheWholeListIsTakenOnlyIntoAnEmptyListAndOnlyWhole) {
    std::vector<std::pair<uint64_t, std::u16string>> two = {{1, u"Ann"}, {2, u"Bob"}};
    std::vector<uint8_t> cut = WholeList(2, two);
    // Two entries make 4 + 84 = 88 bytes; dropping one leaves the last name a byte short.
    cut.pop_back();
    // Ann is valid and comes first, so an empty list afterwards shows that a bad later entry keeps
    // the earlier ones out too.
    std::vector<std::pair<uint64_t, std::u16string>> unterminated = {{1, u"Ann"}, {2, std::u16string(17, u'z')}};
    struct Case {
        const char* why;
        std::vector<uint8_t> payload;
        int result;
    };
    // The count of 3 would need 4 + 126 = 130 bytes, but the payload holds only 88.
    const Case refused[] = {
        {"a count of 0", WholeList(0, {}), -1},
        {"a count over 32", WholeList(33, two), -1},
        {"a count past the data", WholeList(3, two), -1},
        {"cut by a byte", cut, -1},
        {"a name without its terminator", WholeList(2, unterminated), -1},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.why);
        // A fresh capture for each row, so an entry logged by an earlier row can't satisfy the
        // check.
        KLogCapture log;
        EXPECT_EQ(DispatchBytes(27, 2, c.payload), c.result);
        EXPECT_TRUE(Names().empty());
        EXPECT_FALSE(log.Entries().empty());
    }
    EXPECT_EQ(DispatchBytes(27, 2, WholeList(2, two)), 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
    // Read after the accepted list, so the later comparison covers only the refused one.
    const uint32_t version = m_pBlacks->GetListVersion();
    EXPECT_EQ(DispatchBytes(27, 2, WholeList(1, {{3, u"Cid"}})), -1) << "a second list changes nothing";
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
    EXPECT_EQ(m_pBlacks->GetListVersion(), version);
    KLogCapture log;
    // The payload is well formed and the log must name the sub-type, which ties the refusal to the
    // unknown 3 and not to the list already being filled.
    EXPECT_EQ(DispatchBytes(27, 3, WholeList(1, {{3, u"Cid"}})), -1);
    EXPECT_TRUE(log.Contains(u"byFunType=3"));
}

}  // namespace
