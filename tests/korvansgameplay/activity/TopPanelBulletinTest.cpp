// The top panel's bulletin line: a received bulletin (30/5) is shown there
// as well as kept in the history, except during a preview; a panel without
// its line, or a bad record, leaves the line as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../chat/ChatTestSupport.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "activity/KOrvanTopPanel.h"
#include "mail/BulletinManager.h"
#include "ui/KOrvanBulletin.h"

namespace {

// The constructor creates the panel first and then adds the line to it, and either step can leave
// its pointer null. The tests therefore assert the pointers they need before using them.
class TopPanelBulletinTest : public ChatWorldFixture {
protected:
    TopPanelBulletinTest() {
        m_pBulletins = Singletons().Fresh<CBulletinManager>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pPanel = static_cast<KOrvanTopPanel*>(UI().Manager()->CreateKDialog(u"KOrvanTopPanel", 0, 0, 400, 40, 2, 0, 1));
        if (m_pPanel) m_pLine = dynamic_cast<KOrvanBulletin*>(m_pPanel->AddClientWindow(u"KOrvanBulletin", 0, 0, 300, 20, 0, 1));
    }
    // A bulletin record: each character a cell that blinks by its index
    // modulo 3, 5.5 pixels wide, in (255, 10, 20, 30).
    static std::vector<uint8_t> Record(const std::u16string& sender, const std::u16string& cells, uint32_t value) {
        // Cells start at byte 348 and take 12 bytes each, so 6504 bytes leave room for (6504 -
        // 348) / 12 = 513 of them. Bytes not written below stay zero.
        std::vector<uint8_t> r(6504, 0);
        r[0] = uint8_t(cells.size());
        r[2] = 255;
        // The value is stored low byte first: 41 becomes 41, 0, 0, 0.
        for (int i = 0; i < 4; ++i) r[size_t(4 + i)] = uint8_t(value >> (8 * i));
        for (size_t i = 0; i < sender.size(); ++i) {
            // The sender's UTF-16 units start at byte 8, low byte first. Nothing checks the
            // length: more than (348 - 8) / 2 = 170 units would run into the cells.
            r[8 + 2 * i] = uint8_t(sender[i]);
            r[9 + 2 * i] = uint8_t(sender[i] >> 8);
        }
        const float width = 5.5f;
        uint8_t widthBytes[4];
        std::memcpy(widthBytes, &width, 4);
        for (size_t i = 0; i < cells.size(); ++i) {
            // Cell 2, for example, starts at 348 + 24 = 372: blink at 0, the character at 2 and 3,
            // the width at 4 to 7, the colour at 8 to 11.
            uint8_t* c = r.data() + 348 + 12 * i;
            c[0] = uint8_t(i % 3);
            c[2] = uint8_t(cells[i]);
            c[3] = uint8_t(cells[i] >> 8);
            std::memcpy(c + 4, widthBytes, 4);
            c[8] = 255, c[9] = 10, c[10] = 20, c[11] = 30;
        }
        return r;
    }
    int Receive(const std::vector<uint8_t>& record) {
        CMessageWriter w;
        w.WriteBytes(record.data(), record.size());
        return Dispatch(30, 5, w);
    }
    // Joins the texts of the line's cells in order. It reads through m_pLine, so it must not be
    // called once the line is deleted.
    std::u16string Shown() const {
        std::u16string out;
        for (int32_t i = 0; i < m_pLine->GetCellCount(); ++i) out += m_pLine->GetCell(i).m_strText.View();
        return out;
    }
    CBulletinManager* m_pBulletins = nullptr;
    KOrvanTopPanel* m_pPanel = nullptr;
    KOrvanBulletin* m_pLine = nullptr;
};

TEST_F(TopPanelBulletinTest, ABulletinReachesTheLineUnlessAPreviewRuns) {
    ASSERT_NE(m_pPanel, nullptr);
    ASSERT_NE(m_pLine, nullptr);
    // The rows run in order on one panel: the preview row expects the text and number the row
    // before it left behind.
    struct Case {
        const char* why;
        bool preview;
        std::u16string text;
        uint32_t value;
        std::u16string shown;
        uint32_t number;
    } const cases[] = {
        {"shown with its number", false, u"hello", 41, u"hello", 41},
        {"a preview keeps the line", true, u"other", 42, u"hello", 41},
        {"the next one replaces it", false, u"again", 43, u"again", 43},
    };
    int32_t kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_pBulletins->SetPreview(c.preview ? 1 : 0);
        // The line in the middle of its show: a new bulletin starts afresh.
        m_pLine->m_nOffset = 77;
        m_pLine->m_nCycleCount = 5;
        EXPECT_EQ(Receive(Record(u"Ann", c.text, c.value)), 0);
        // 77 and 5 differ from a fresh start's 0 and 1, so the checks tell a restarted line from
        // an untouched one.
        EXPECT_EQ(m_pLine->m_nOffset, c.preview ? 77 : 0);
        EXPECT_EQ(m_pLine->m_nCycleCount, c.preview ? 5 : 1);
        // The count grows in every row, the preview's included.
        EXPECT_EQ(m_pBulletins->GetHistoryCount(), ++kept);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(m_pPanel->GetCurrBulletinNum(), c.number);
        EXPECT_EQ(U(m_pLine->m_strName), u"Ann");
    }
    const KOrvanBulletin::SCell& cell = m_pLine->GetCell(2);
    EXPECT_EQ(cell.m_byBlink, 2);
    EXPECT_FLOAT_EQ(cell.m_fWidth, 5.5f);
    EXPECT_EQ(cell.m_Color.a, 255);
    EXPECT_EQ(cell.m_Color.r, 10);
    EXPECT_EQ(cell.m_Color.g, 20);
    EXPECT_EQ(cell.m_Color.b, 30);
}

TEST_F(TopPanelBulletinTest, BadRecordsAndAPanelWithoutItsLineLeaveTheLine) {
    ASSERT_NE(m_pLine, nullptr);
    ASSERT_EQ(Receive(Record(u"Ann", u"hello", 1)), 0);
    // The record still claims three cells but is cut to 372 bytes, which hold two. The third would
    // end at 384.
    std::vector<uint8_t> cut = Record(u"Bob", u"cut", 2);
    cut.resize(348 + 12 * 2);
    struct Case {
        const char* why;
        std::vector<uint8_t> record;
        int result;
    } const cases[] = {
        {"shorter than the cells", std::vector<uint8_t>(100, 0), -1},
        {"cells past the data", cut, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A capture for each row, so an earlier row's log cannot satisfy the check.
        KLogCapture log;
        EXPECT_EQ(Receive(c.record), c.result);
        EXPECT_EQ(Shown(), u"hello");
        EXPECT_EQ(m_pPanel->GetCurrBulletinNum(), 1u);
        EXPECT_FALSE(log.Dump().empty());
    }
    // The line refuses a record handed to it directly that the history
    // would not have taken either.
    KLogCapture log;
    EXPECT_EQ(m_pLine->ShowBulletinRecord(cut.data(), cut.size(), 0), -1);
    EXPECT_TRUE(log.Contains(u"ShowBulletinRecord")) << log.Dump();
    EXPECT_EQ(Shown(), u"hello");

    // Without its line the panel logs and the history still keeps it.
    ASSERT_EQ(m_pPanel->DelClientWindow(m_pLine), 1);
    // The deleted line must not be reached through this pointer again.
    m_pLine = nullptr;
    KLogCapture lineless;
    EXPECT_EQ(Receive(Record(u"Cy", u"hi", 3)), 0);
    EXPECT_TRUE(lineless.Contains(u"no bulletin line")) << lineless.Dump();
    // Two are kept: the first bulletin and this one. The refused records added nothing.
    EXPECT_EQ(m_pBulletins->GetHistoryCount(), 2);
}

}  // namespace
