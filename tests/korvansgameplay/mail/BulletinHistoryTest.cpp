// The bulletin history: what a received bulletin (30/5) keeps, the last ten
// of them, their display lines by region, and the bad forms of the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "mail/BulletinManager.h"

namespace {

// The tests build the raw bytes of server messages, send them through the fixture's Dispatch and
// check what the bulletin classes keep. Message 30/5 carries a whole bulletin record into the
// history, and 30/1 answers with a key that goes to one of two windows. A result of 0 means the
// message was accepted and -1 that it was refused, and a refused one must leave the history or the
// keys as they were. The manager and the windows live on across the cases of a test, so each loop
// either starts them anew or relies on nothing having changed.
class BulletinHistoryTest : public GameTestFixture {
protected:
    // A fresh manager for each test, so the counts below start from an empty history.
    BulletinHistoryTest() { m_pBulletins = Singletons().Fresh<CBulletinManager>(); }
    // A bulletin content record: n cells of the text's characters (a 0 in
    // the text stands for an empty cell), the inserted text at element p.
    static std::vector<uint8_t> Record(const std::u16string& sender, const std::u16string& cells, uint8_t p = 255,
                                       const std::u16string& inserted = u"", uint32_t value = 7, int32_t count = -1) {
        // 348 bytes of head and 513 cells of 12 bytes: 348 + 6156 = 6504.
        std::vector<uint8_t> r(6504, 0);
        // A count of -1 takes the length of the text; an explicit one lets the record claim a
        // number of cells that it does not hold.
        const int32_t n = count < 0 ? int32_t(cells.size()) : count;
        // The low byte comes first: 514 is written as 2, 2.
        r[0] = uint8_t(n);
        r[1] = uint8_t(n >> 8);
        r[2] = p;
        for (int i = 0; i < 4; ++i) r[size_t(4 + i)] = uint8_t(value >> (8 * i));
        auto put = [&](size_t at, char16_t c) {
            r[at] = uint8_t(c);
            r[at + 1] = uint8_t(c >> 8);
        };
        // The sender's field runs from byte 8 to 42, which is 17 characters, so a name of up to 16
        // leaves the terminating zero in place.
        for (size_t i = 0; i < sender.size(); ++i) put(8 + 2 * i, sender[i]);
        for (size_t i = 0; i < inserted.size(); ++i) put(42 + 2 * i, inserted[i]);
        // The character sits 2 bytes into its cell. The bound of 513 keeps a longer text from
        // being written past the end of the record.
        for (size_t i = 0; i < cells.size() && i < 513; ++i) put(348 + 12 * i + 2, cells[i]);
        return r;
    }
    int Receive(const std::vector<uint8_t>& record) {
        CMessageWriter w;
        w.WriteBytes(record.data(), record.size());
        return Dispatch(30, 5, w);
    }
    // Copies the lines into standard strings that own their text, since the game's vector ends
    // with this call.
    std::vector<std::u16string> Lines() const {
        KVector<KBasicString> lines;
        m_pBulletins->GetHistory(lines);
        std::vector<std::u16string> out;
        for (const KBasicString& line : lines) out.emplace_back(line.View());
        return out;
    }
    CBulletinManager* m_pBulletins = nullptr;
};

// The region is fixed first because the colon in the expected lines depends on it. With p = 1 the
// text "a_b" gives a[Sword]b, so the insertion takes the place of the cell's own character; with p
// = 2 and two cells there is no such element.
TEST_F(BulletinHistoryTest, TheTextIsBuiltFromTheCellsAndTheInsertedText) {
    Region().Set(3);
    struct Case {
        const char* why;
        std::vector<uint8_t> record;
        std::u16string line;
    } const cases[] = {
        {"plain cells", Record(u"Ann", u"hello"), u"\\NAnn\\: hello"},
        {"empty cells skipped", Record(u"Ann", std::u16string(u"he\0llo", 6)), u"\\NAnn\\: hello"},
        {"the inserted text at its element", Record(u"Ann", u"a_b", 1, u"[Sword]"), u"\\NAnn\\: a[Sword]b"},
        {"an element past n: nothing inserted", Record(u"Ann", u"ab", 2, u"[Sword]"), u"\\NAnn\\: ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case expects exactly one line, so the history is started anew, and the pointer has
        // to be fetched again after the old manager is gone.
        m_pBulletins->Destroy();
        m_pBulletins = CBulletinManager::Instance();
        EXPECT_EQ(Receive(c.record), 0);
        EXPECT_EQ(Lines(), std::vector<std::u16string>{c.line});
    }
    ASSERT_EQ(m_pBulletins->GetHistoryCount(), 1);
    // The 7 is Record's default value, read back from the last case's entry.
    EXPECT_EQ(m_pBulletins->GetHistoryEntry(0)->m_dwValue, 7u);
}

// Twelve bulletins with the texts a to l arrive, so a and b fall out, c is the first line and l
// the last.
TEST_F(BulletinHistoryTest, TenAreKeptOldestFirstAndEachRegionHasItsColon) {
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Receive(Record(u"Ann", std::u16string(1, char16_t(u'a' + i)))), 0);
    ASSERT_EQ(m_pBulletins->GetHistoryCount(), 10);
    // The region changes after the bulletins came in, and the same entries then show another
    // colon, so the lines are built when they are asked for. Region 2 has the full-width colon
    // with no space after it.
    Region().Set(2);
    std::vector<std::u16string> lines = Lines();
    EXPECT_EQ(lines.front(), u"\\NAnn\\\uFF1Ac");
    EXPECT_EQ(lines.back(), u"\\NAnn\\\uFF1Al");
    Region().Set(6);
    EXPECT_EQ(Lines().front(), u"\\NAnn\\: c");
}

// The preview state must not keep a received bulletin out of the history.
TEST_F(BulletinHistoryTest, ABulletinDuringAPreviewStillEntersTheHistory) {
    m_pBulletins->SetPreview(1);
    EXPECT_EQ(Receive(Record(u"Ann", u"hi")), 0);
    EXPECT_EQ(m_pBulletins->GetHistoryCount(), 1);
}

TEST_F(BulletinHistoryTest, ABadRecordIsDroppedWithALogLine) {
    std::vector<uint8_t> cut = Record(u"Ann", u"hello");
    // Room for four cells while the count still says five.
    cut.resize(348 + 12 * 4);
    // Seventeen characters fill the sender's field completely and leave no zero in it.
    std::vector<uint8_t> unterminated = Record(std::u16string(17, u'A'), u"hi");
    struct Case {
        const char* why;
        std::vector<uint8_t> record;
    } const cases[] = {
        {"shorter than the cells' start", std::vector<uint8_t>(347, 0)},
        {"cells past the data", cut},
        {"more than 513 cells", Record(u"Ann", u"hi", 255, u"", 7, 514)},
        {"a sender without its terminator", unterminated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // One capture for each case, so the line found below belongs to this record and not to an
        // earlier one.
        KLogCapture log;
        EXPECT_EQ(Receive(c.record), -1);
        // The history is not reset between the cases: a record that got in would also fail the
        // cases after it.
        EXPECT_EQ(m_pBulletins->GetHistoryCount(), 0);
        EXPECT_TRUE(log.Contains(u"SaveToHistory")) << log.Dump();
    }
}

}  // namespace

#include "WindowTestSupport.h"
#include "mail/KOrvanBulletinDlg.h"
#include "mail/KOrvanSimpleBulletinDlg.h"

namespace {

// Both windows are created up front, so an answer finds them there and a test can see which of the
// two it reached.
class BulletinKeyTest : public GameTestFixture {
protected:
    BulletinKeyTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pBulletin = static_cast<KOrvanBulletinDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBulletinDlg", 0, 0, 300, 200, 2, 0, 1));
        m_pSimple = static_cast<KOrvanSimpleBulletinDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanSimpleBulletinDlg", 0, 0, 300, 100, 2, 0, 1));
    }
    // Sends just the bytes given, so an answer can end before its key.
    int Answer(std::vector<uint8_t> bytes) {
        CMessageWriter w;
        w.WriteBytes(bytes.data(), bytes.size());
        return Dispatch(30, 1, w);
    }
    KOrvanBulletinDlg* m_pBulletin = nullptr;
    KOrvanSimpleBulletinDlg* m_pSimple = nullptr;
};

// Byte 0 is the result, byte 1 chooses the window and bytes 4 to 7 are the key with the low byte
// first: 0x34, 0x12, 0, 0 is 0x1234.
TEST_F(BulletinKeyTest, TheKeyAnswerOpensItsWindowWithTheKey) {
    constexpr uint32_t kNoKey = 0xFFFFFFFFu;
    ASSERT_NE(m_pBulletin, nullptr);
    ASSERT_NE(m_pSimple, nullptr);
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
        int result;
        uint32_t bulletinKey, simpleKey;
        int32_t typeFlag;
    } const cases[] = {
        // ResetData leaves the bulletin window without a key (-1).
        {"0/1 the bulletin window", {0, 1, 0, 0, 0x34, 0x12, 0, 0}, 0, 0x1234, 0, 0},
        {"0/2 the simple window", {0, 2, 0, 0, 0x78, 0x56, 0, 0}, 0, kNoKey, 0x5678, 0},
        {"0/3 the bulletin window, type 3", {0, 3, 0, 0, 0x21, 0, 0, 0}, 0, 0x21, 0, 1},
        {"0/4 is the server's error", {0, 4, 0, 0, 1, 0, 0, 0}, -1, kNoKey, 0, 0},
        {"an unknown answer", {7, 1, 0, 0}, -1, kNoKey, 0, 0},
        {"cut before the key", {0, 1}, -1, kNoKey, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The windows outlast a case, so the key and the type flag of the one before must go
        // first; otherwise the flag set by type 3 would still be 1 in the error case after it.
        m_pBulletin->ResetData();
        m_pSimple->m_dwBulletinKey = 0;
        EXPECT_EQ(Answer(c.bytes), c.result);
        // Both keys are checked each time, so an answer for one window that also changed the other
        // would fail.
        EXPECT_EQ(m_pBulletin->m_dwBulletinKey, c.bulletinKey);
        EXPECT_EQ(m_pSimple->m_dwBulletinKey, c.simpleKey);
        EXPECT_EQ(m_pBulletin->m_nSendTypeFlag, c.typeFlag);
    }
}

}  // namespace
