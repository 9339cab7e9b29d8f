// The score answer (29/7) and the notice board's page (58/36) as the server
// sends them: the score window's lines in the answer's order (by place, or
// the own side first), its totals, finish and clock, and the window shown;
// the board's page, its buttons and where a bad notice ends it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "options/InputCommandTargets.h"
#include "pawn/KPlayerBase.h"
#include "team/BattleGroundMessages.h"
#include "team/KOrvanBattleGroundScoreDlg.h"
#include "trade/KOrvanAuctionBBCallDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KListCtrl.h"

namespace {

class ScorePlayer : public KPlayerBase {
public:
    ScorePlayer() { m_bDestroyed = 0; }
    ~ScorePlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class BattleScoreAnswerTest : public GameTestFixture {
protected:
    ~BattleScoreAnswerTest() noexcept override {}
    KOrvanBattleGroundScoreDlg* MakeScore() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        // The window's children in their order: the close, hide and leave
        // buttons, the three filters, the scroll bar, the header, score
        // and total lists.
        std::string t = R"(<Layout><Dialog Class="KOrvanBattleGroundScoreDlg" Width="500" Height="400">)";
        for (int i = 0; i < 6; ++i) t += R"(<Child Kind="KButton" X="0" Y="0" Width="20" Height="20"/>)";
        t += R"(<Child Kind="KScrollBar" X="480" Y="60" Width="16" Height="240"/>)";
        for (int y : {40, 60, 320}) t += R"(<Child Kind="KListCtrl" X="10" Y=")" + std::to_string(y) + R"(" Width="460" Height="200"/>)";
        t += "</Dialog></Layout>";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
        auto* score = made.empty() ? nullptr : dynamic_cast<KOrvanBattleGroundScoreDlg*>(made[0]);
        if (score) score->ShowWindow(1, 0);
        return score;
    }
    int Answer(const SBattleScoreAnswer& answer) {
        CMessageWriter writer;
        answer.Write(writer);
        std::vector<uint8_t> bytes(writer.Data(), writer.Data() + size_t(writer.Length()));
        CMessageReader reader(bytes.data(), bytes.size());
        return m_Player.S2CBattleInfoRes(reader);
    }
    static SBattleScoreEntry Entry(uint8_t side, uint16_t place, const char16_t* name, uint16_t value1 = 1) {
        SBattleScoreEntry e;
        e.bySide = side;
        e.wPlace = place;
        e.wValue1 = value1;
        e.strName = name;
        return e;
    }
    static std::vector<std::u16string> Names(const KOrvanBattleGroundScoreDlg& score) {
        std::vector<std::u16string> out;
        for (const SBattleScoreRow& row : score.m_vecScore) out.emplace_back(row.strName.View());
        return out;
    }
    // The names the score window's list shows, top row first.
    static std::vector<std::u16string> ListNames(KOrvanBattleGroundScoreDlg& score) {
        std::vector<std::u16string> out;
        if (!score.m_pListScore) return out;
        for (int32_t i = 0; i < score.m_pListScore->GetItemCount(); ++i) {
            KBasicString name;
            if (KListItemContent* cell = score.m_pListScore->GetListItem(i)->GetContent(0)) cell->GetString(name);
            out.emplace_back(name.View());
        }
        return out;
    }
    ScorePlayer m_Player;
    MainPlayerScope m_Scope{&m_Player};
};

TEST_F(BattleScoreAnswerTest, LinesComeByPlaceOrOwnSideFirst) {
    KOrvanBattleGroundScoreDlg* score = MakeScore();
    ASSERT_NE(score, nullptr);
    m_Player.m_nCampMask = 2;  // own side: 1
    ASSERT_NE(score->m_pListScore, nullptr);
    // shown: the list's names after the answer, from its first row; the
    // mode-0 answer lists in order and turns the list for the later ones.
    struct Case {
        const char* name;
        uint8_t mode;
        std::vector<SBattleScoreEntry> entries;
        std::vector<std::u16string> order;
        std::vector<std::u16string> shown;
    } const cases[] = {
        {"by place", 0, {Entry(0, 3, u"c"), Entry(1, 1, u"a"), Entry(0, 2, u"b")}, {u"a", u"b", u"c"}, {u"a", u"b", u"c"}},
        {"no place: own side first, each in message order",
         1,
         {Entry(0, 0, u"x"), Entry(1, 0, u"m"), Entry(0, 0, u"y"), Entry(1, 0, u"n")},
         {u"m", u"n", u"x", u"y"},
         {u"y", u"x", u"n", u"m"}},
        {"mode 2 lists by side even with places",
         2,
         {Entry(0, 1, u"x"), Entry(1, 9, u"m"), Entry(1, 2, u"n")},
         {u"m", u"n", u"x"},
         {u"x", u"n", u"m"}},
        {"a side past 1 is no line", 2, {Entry(2, 0, u"q"), Entry(0, 0, u"x")}, {u"x"}, {u"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score->ShowWindow(1, 0);
        SBattleScoreAnswer answer;
        answer.byMode = c.mode;
        answer.byScoreType = 3;
        answer.byCount = uint8_t(c.entries.size());
        answer.vecEntry = c.entries;
        answer.dPassedTime = 3725.9;
        ASSERT_EQ(Answer(answer), 0);
        EXPECT_EQ(Names(*score), c.order);
        EXPECT_EQ(ListNames(*score), c.shown);
        EXPECT_EQ(score->m_byScoreType, 3);
        EXPECT_FALSE(score->IsHidden());
        EXPECT_EQ(score->m_bFinished, c.mode == 1 ? 1 : 0);
        EXPECT_EQ(score->m_byHour, 1);
        EXPECT_EQ(score->m_byMinute, 2);
        EXPECT_EQ(score->m_bySecond, 5);
    }
    EXPECT_EQ(score->m_bReverse, 1);  // set by the mode-0 answer, cleared by none
}

TEST_F(BattleScoreAnswerTest, TotalsCountEachSide) {
    KOrvanBattleGroundScoreDlg* score = MakeScore();
    ASSERT_NE(score, nullptr);
    SBattleScoreAnswer answer;
    answer.byMode = 2;
    answer.vecEntry = {Entry(0, 4, u"a", 10), Entry(1, 5, u"b", 20), Entry(0, 6, u"c", 30)};
    answer.byCount = 3;
    ASSERT_EQ(Answer(answer), 0);
    EXPECT_EQ(score->m_bySideCount[0], 2);
    EXPECT_EQ(score->m_bySideCount[1], 1);
    EXPECT_EQ(score->m_vecTotal[0].wValue1, 40u);
    EXPECT_EQ(score->m_vecTotal[0].dwPlace, 10u);
    EXPECT_EQ(score->m_vecTotal[1].wValue1, 20u);
    // A cut answer changes nothing and logs.
    KLogCapture log;
    CMessageWriter writer;
    answer.Write(writer);
    std::vector<uint8_t> bytes(writer.Data(), writer.Data() + size_t(writer.Length()) - 1);
    CMessageReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(m_Player.S2CBattleInfoRes(reader), -1);
    EXPECT_EQ(score->m_vecScore.size(), 3u);
    EXPECT_FALSE(log.Dump().empty());
    // A clock the server cannot mean: no clock.
    score->SetPassedTime(-5.0);
    EXPECT_LT(score->m_dSyncPassedTime, 0.0);
    EXPECT_EQ(score->m_byHour, 0);
}

// The score key's request: 29/7 on the game route, its four spare bytes
// zero; nothing without a main player.
TEST_F(BattleScoreAnswerTest, TheScoreKeyAsksForTheScore) {
    KInputCommandTargets targets;
    ASSERT_TRUE(Sent().Sent().empty());  // the bridge open before the key
    EXPECT_TRUE(targets.BattleInfoRequest());
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 29, 7, {0, 0, 0, 0}}}));
    MainPlayerScope none(nullptr);
    EXPECT_FALSE(targets.BattleInfoRequest());
    EXPECT_EQ(Sent().Sent().size(), 1u);
}

// The centre server's result (29/100) through the bridge, on the main
// player: codes 6 and 7 show and hide the battleground window (none here:
// nothing), a known code its line, an unknown one a line and -1.
TEST_F(BattleScoreAnswerTest, TheCentreServersResultsByCode) {
    struct Case {
        uint8_t code;
        int result;
        const char16_t* line;
    } const cases[] = {{6, 0, nullptr}, {7, 0, nullptr}, {8, 0, nullptr}, {55, 0, nullptr}, {99, -1, u"byResult = 99"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        KLogCapture log;
        CMessageWriter payload;
        payload.WriteU8(0);
        payload.WriteU8(c.code);
        EXPECT_EQ(Dispatch(29, 100, payload), c.result);
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        EXPECT_FALSE(log.Contains(u"not built yet")) << log.Dump();
    }
    KLogCapture log;
    CMessageWriter cut;
    cut.WriteU8(0);
    EXPECT_EQ(Dispatch(29, 100, cut), -1);
    EXPECT_TRUE(log.Contains(u"S2CBattleCentralServerResult")) << log.Dump();
}

// ---- the notice board ----

std::vector<uint8_t> Page(uint8_t index, uint8_t count, const std::vector<std::pair<uint8_t, uint32_t>>& notices) {
    std::vector<uint8_t> p = {index, count, uint8_t(notices.size()), 0};
    for (const auto& [type, item] : notices) {
        const uint8_t e[12] = {type, 4, 9, 13, 45, 0, 126, 0, uint8_t(item), uint8_t(item >> 8), uint8_t(item >> 16),
                               uint8_t(item >> 24)};
        p.insert(p.end(), e, e + 12);
    }
    return p;
}

class AuctionNoticeBoardTest : public GameTestFixture {
protected:
    ~AuctionNoticeBoardTest() noexcept override {}
    void SetUp() override {
        CItemManager* items = Singletons().Fresh<CItemManager>();
        items->m_arrpItemAttr.resize(3000);
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = 2001;
        attr->strItemName = u"Herb";
        items->m_arrpItemAttr[2001] = std::move(attr);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pBoard = dynamic_cast<KOrvanAuctionBBCallDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanAuctionBBCallDlg", 0, 0, 376, 232, 2, 0, 1));
        ASSERT_NE(m_pBoard, nullptr);
        for (const char16_t* kind : {u"KWindowBase", u"KRichEditor", u"KRichEditor", u"KButton", u"KButton", u"KButton",
                                     u"KButton", u"KWindowBase"})
            m_pBoard->AddClientWindow(kind, 0, 0, 100, 40, 0, 1);
        m_pBoard->InitWindow();
        m_pBoard->ShowWindow(1, 0);
    }
    int Dispatch58(const std::vector<uint8_t>& payload) {
        CMessageWriter writer;
        writer.WriteBytes(payload.data(), payload.size());
        return Dispatch(58, 36, writer);
    }
    int32_t State(int32_t child) {
        auto* button = dynamic_cast<KButtonBase*>(m_pBoard->m_vecChild[child]);
        return button ? button->m_nButtonState : -1;
    }
    KOrvanAuctionBBCallDlg* m_pBoard = nullptr;
};

TEST_F(AuctionNoticeBoardTest, APageFillsTheBoardAndShowsIt) {
    ASSERT_EQ(Dispatch58(Page(1, 3, {{1, 2001}, {6, 2001}, {15, 2001}})), 0);
    EXPECT_FALSE(m_pBoard->IsHidden());
    EXPECT_EQ(m_pBoard->m_nPageIndex, 1);
    EXPECT_EQ(m_pBoard->m_nPageCount, 3);
    EXPECT_EQ(m_pBoard->m_bTwoNotices, 1);
    ASSERT_EQ(m_pBoard->m_vecShown.size(), 2u);  // the third is built, not shown
    EXPECT_EQ(m_pBoard->m_vecShown[0].color, KColor(255, 255, 245, 0));
    EXPECT_EQ(m_pBoard->m_vecShown[1].color, KColor(255, 158, 109, 219));
    EXPECT_EQ(State(5), 0);  // previous
    EXPECT_EQ(State(6), 0);  // next
    EXPECT_EQ(State(4), 0);  // clear
    // The last page: next disabled and sends nothing.
    ASSERT_EQ(Dispatch58(Page(2, 3, {{2, 2001}})), 0);
    EXPECT_EQ(m_pBoard->m_bTwoNotices, 0);
    EXPECT_EQ(State(6), 2);
    const size_t sent = Sent().Sent().size();
    m_pBoard->OnNextPage();
    EXPECT_EQ(Sent().Sent().size(), sent);
    // Previous asks for page 1 (58/0 code 35, open 0).
    m_pBoard->OnPrePage();
    ASSERT_EQ(Sent().Sent().size(), sent + 1);
    EXPECT_EQ(Sent().Sent().back(), (SSentGameMessage{3, 58, 0, {35, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}}));
}

TEST_F(AuctionNoticeBoardTest, ABadNoticeEndsThePageAndACutPageShowsWhatArrived) {
    ASSERT_EQ(Dispatch58(Page(0, 0, {})), 0);
    EXPECT_EQ(State(4), 2);  // nothing to clear
    EXPECT_EQ(State(6), 2);
    KLogCapture log;
    // Type 16, then an unknown item: the page stops at the first.
    ASSERT_EQ(Dispatch58(Page(0, 2, {{3, 2001}, {16, 2001}, {1, 9999}})), 0);
    EXPECT_EQ(m_pBoard->m_vecShown.size(), 1u);
    EXPECT_TRUE(log.Contains(u"type 16")) << log.Dump();
    EXPECT_EQ(State(6), 2);  // the label and the buttons kept their state
    // A page cut inside its only notice: the notice is absent, the page is
    // taken with what arrived (none), with its warning line.
    std::vector<uint8_t> cut = Page(0, 1, {{1, 2001}});
    cut.pop_back();
    Dispatch58(cut);
    EXPECT_TRUE(log.Contains(u"0 of 1 notices")) << log.Dump();
    EXPECT_TRUE(m_pBoard->m_vecShown.empty());
    // A message too short for the page's head is dropped.
    EXPECT_EQ(Dispatch58(std::vector<uint8_t>(cut.begin(), cut.begin() + 2)), -1);
    EXPECT_TRUE(log.Contains(u"do not hold")) << log.Dump();
}

}  // namespace
