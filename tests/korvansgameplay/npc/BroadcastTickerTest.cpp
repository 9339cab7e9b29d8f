// The broadcast ticker: messages start in arrival order, each on the first
// tick in which the scrolling line is idle; the kind-32 rule at the head;
// the counts clamped to 512; the queue's bound; the scroll speed (1.15 for
// ordinary kinds); the line's width by the screen's. Ticks are the
// injected elapsed seconds.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../chat/ChatLinesSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "npc/KOrvanGMBroadcastDlg.h"
#include "ui/KOrvanBulletin.h"

namespace {

KVector<SGMTextCell> Cells(const std::u16string& text) {
    KVector<SGMTextCell> cells;
    for (char16_t c : text) {
        SGMTextCell cell;
        cell.wChar = uint16_t(c);
        cell.fWidth = 7.0f;
        cell.dwColor = 0xFFFFFFFFu;
        cells.PushBack(cell);
    }
    return cells;
}

class BroadcastTickerTest : public ChatLinesFixture {
protected:
    void SetUp() override {
        ChatLinesFixture::SetUp();
        const char* line = std::string_view(::testing::UnitTest::GetInstance()->current_test_info()->name()) ==
                                   "WithoutItsLineMessagesWait"
                               ? ""
                               : R"(<Child Kind="KOrvanBulletin" Width="600" Height="20"/>)";
        const std::vector<KDialogBase*> made = LoadLayoutText(
            UI().Manager(), std::string(R"(<Layout><Dialog Class="KOrvanGMBroadcastDlg" Width="600" Height="20">)") +
                                line + "</Dialog></Layout>");
        m_pTicker = made.size() == 1 ? dynamic_cast<KOrvanGMBroadcastDlg*>(made[0]) : nullptr;
    }
    // The text the line shows now.
    std::u16string Shown() {
        std::u16string out;
        KOrvanBulletin* line = m_pTicker->GetBulletin();
        for (int32_t i = 0; i < line->GetCellCount(); ++i) out += line->GetCell(i).m_strText.View();
        return out;
    }
    void Add(const std::u16string& text, int32_t preview, int32_t kind) {
        const KVector<SGMTextCell> cells = Cells(text);
        m_pTicker->AddMessage(cells, cells.Count(), preview, kind);
    }
    // Ticks of 0.1 s until `seconds` went by.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.1) m_pTicker->TickWindow(nullptr, 0.1);
    }
    KOrvanGMBroadcastDlg* m_pTicker = nullptr;
};

TEST_F(BroadcastTickerTest, MessagesStartInArrivalOrderEachAfterThePreviousEnds) {
    ASSERT_NE(m_pTicker, nullptr);
    ASSERT_NE(m_pTicker->GetBulletin(), nullptr);
    Add(u"one", 0, 33);
    Add(u"two", 0, 33);
    Add(u"three", 1, 0);
    EXPECT_EQ(m_pTicker->Messages().size(), 3u);
    m_pTicker->TickWindow(nullptr, 0.0);
    EXPECT_EQ(Shown(), u"one");
    EXPECT_EQ(m_pTicker->Messages().size(), 2u);
    // An ordinary message: 600 / 9 x 1.15 pixels a second, about 13.8 s on
    // the screen (its 7.8 s of scrolling and 6 s of rest).
    EXPECT_DOUBLE_EQ(m_pTicker->GetBulletin()->m_dScrollSpeed, 600.0 / 9.0 * 1.15);
    Run(13.0);
    EXPECT_EQ(Shown(), u"one");
    Run(1.0);
    EXPECT_EQ(Shown(), u"two");
    Run(14.0);
    EXPECT_EQ(Shown(), u"three");
    EXPECT_TRUE(m_pTicker->Messages().empty());
}

TEST_F(BroadcastTickerTest, KindThirtyTwoTakesOnlyAnOrdinaryHeadsPlace) {
    ASSERT_NE(m_pTicker, nullptr);
    const struct {
        const char* name;
        std::vector<std::pair<std::u16string, int32_t>> added;  // text, kind
        std::vector<std::u16string> queued;
        int32_t headKind;
    } cases[] = {
        {"an empty queue takes it", {{u"blank", 32}}, {u"blank"}, 32},
        {"an ordinary preview at the head is replaced", {{u"preview", 0}, {u"later", 33}, {u"blank", 32}}, {u"blank", u"later"}, 32},
        {"a kind-33 head keeps its place", {{u"notice", 33}, {u"blank", 32}}, {u"notice"}, 33},
        {"a kind-32 head keeps its place", {{u"first", 32}, {u"second", 32}}, {u"first"}, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_pTicker->ClearMessages();
        for (const auto& [text, kind] : c.added) Add(text, kind == 0 ? 1 : 0, kind);
        ASSERT_EQ(m_pTicker->Messages().size(), c.queued.size());
        for (size_t i = 0; i < c.queued.size(); ++i) {
            std::u16string text;
            for (const SGMTextCell& cell : m_pTicker->Messages()[i].cells) text += char16_t(cell.wChar);
            EXPECT_EQ(text, c.queued[i]);
        }
        EXPECT_EQ(m_pTicker->Messages().front().kind, c.headKind);
    }
    // A kind-32 message keeps the line's own speed.
    m_pTicker->ClearMessages();
    Add(u"blank", 0, 32);
    m_pTicker->TickWindow(nullptr, 0.0);
    EXPECT_DOUBLE_EQ(m_pTicker->GetBulletin()->m_dScrollSpeed, 600.0 / 9.0);
}

TEST_F(BroadcastTickerTest, CountsAreClampedAndTheQueueIsBounded) {
    ASSERT_NE(m_pTicker, nullptr);
    const KVector<SGMTextCell> long600 = Cells(std::u16string(600, u'x'));
    const struct {
        int32_t count;
        size_t kept;
    } counts[] = {{-5, 0}, {0, 0}, {512, 512}, {513, 512}, {600, 512}, {700, 512}};
    for (const auto& c : counts) {
        m_pTicker->ClearMessages();
        m_pTicker->AddMessage(long600, c.count, 0, 33);
        ASSERT_EQ(m_pTicker->Messages().size(), 1u);
        const SGMBroadcastMessage& record = m_pTicker->Messages().front();
        EXPECT_EQ(record.cells.size(), c.kept) << c.count;
        EXPECT_EQ(size_t(record.count), c.kept) << "the record's count";
    }
    // A count past the cells given takes the cells there are.
    m_pTicker->ClearMessages();
    m_pTicker->AddMessage(Cells(u"abc"), 10, 0, 33);
    EXPECT_EQ(m_pTicker->Messages().front().cells.size(), 3u);
    m_pTicker->TickWindow(nullptr, 0.0);
    EXPECT_EQ(Shown(), u"abc");
    // Sixty-four wait at most; the next is dropped with a line.
    m_pTicker->ClearMessages();
    for (size_t i = 0; i < KOrvanGMBroadcastDlg::kMaxMessages; ++i) Add(u"m", 0, 33);
    KLogCapture log;
    Add(u"late", 0, 33);
    EXPECT_EQ(m_pTicker->Messages().size(), KOrvanGMBroadcastDlg::kMaxMessages);
    EXPECT_TRUE(log.Contains(u"dropped")) << log.Dump();
}

TEST_F(BroadcastTickerTest, TheLineLeavesTheScreenMargin) {
    ASSERT_NE(m_pTicker, nullptr);
    const struct {
        int32_t screen, width;
    } cases[] = {{1024, 510}, {1280, 766}, {800, 286}};
    for (const auto& c : cases) {
        m_pTicker->OnAdjustLayout(c.screen, 768);
        EXPECT_EQ(m_pTicker->GetBulletin()->m_nWidth, c.width) << c.screen;
    }
}

// The strip draws itself and its line every frame as a plain window: a
// cached picture would hold the line where it stood when it was taken.
TEST_F(BroadcastTickerTest, TheStripDrawsItsMovingLineWithoutACachedPicture) {
    ASSERT_NE(m_pTicker, nullptr);
    EngineTestRenderer renderer;
    m_pTicker->ShowWindow(eShow_Show, 0);
    Add(u"moving", 0, 33);
    m_pTicker->TickWindow(nullptr, 0.0);
    std::vector<double> xs;
    for (int frame = 0; frame < 2; ++frame) {
        renderer.ClearCalls();
        m_pTicker->RenderWindow(KPoint{0, 0}, 0);
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == u"m") xs.push_back(call.args[0]);  // the line's first character
        EXPECT_EQ(m_pTicker->m_bCacheValid, 0) << "no cache was taken";
        EXPECT_EQ(m_pTicker->m_pCacheTexture, nullptr);
        Run(1.0);
    }
    ASSERT_EQ(xs.size(), 2u) << "the line is drawn once a frame";
    EXPECT_LT(xs[1], xs[0]) << "and where it has moved to";
}

TEST_F(BroadcastTickerTest, WithoutItsLineMessagesWait) {
    ASSERT_NE(m_pTicker, nullptr);
    EXPECT_EQ(m_pTicker->GetBulletin(), nullptr);
    Add(u"wait", 0, 33);
    m_pTicker->TickWindow(nullptr, 1.0);
    m_pTicker->OnAdjustLayout(1024, 768);
    EXPECT_EQ(m_pTicker->Messages().size(), 1u);
}

}  // namespace
