// The item messages of the local test server through the real connection
// into the game on the sample tree: the game clock (73/4) is taken once the
// player is in and dropped before, the item notice (46/47) shows its chat
// line by kind and count, a dice round that nobody wins shows the rolls and
// no winner, and the NPC shop's answers (55/0) show their results.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameEngineTestBase.h"
#include "ItemNoticeWorld.h"
#include "SessionWorld.h"
#include "TestServer.h"
#include "WorldMessages.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "KByteOrder.h"
#include "items/CompItemData.h"
#include "items/RentManager.h"
#include "base/KPlayerFace.h"
#include "trade/KOrvanNPCTradeDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint64_t kNoticeMainId = 0x1000000000000001ull;

class ItemNoticeEndToEndTest : public GameEngineTestBase {
public:
    ~ItemNoticeEndToEndTest() noexcept override {}

protected:
    void Enter() {
        ASSERT_NO_FATAL_FAILURE(EnterWith(m_Engine, m_pServer, kNoticeMainId, LoginRecord(0, 106.0f, 106.0f), m_pMain));
        ASSERT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    }
    void TearDown() override {
        if (m_pServer) m_pServer->Stop();
        m_Engine.Destroy();
        GameEngineTestBase::TearDown();
    }
    std::vector<std::u16string> Lines() const {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }
    // The lines the messages add to the chat window.
    std::vector<std::u16string> LinesAfter(const std::vector<std::vector<uint8_t>>& messages) {
        const size_t before = Lines().size();
        Deliver(m_Engine, *m_pServer, messages);
        const std::vector<std::u16string> all = Lines();
        return std::vector<std::u16string>(all.begin() + long(before), all.end());
    }
    // The item of the line's link code (its chat form after "\\T"), or 0.
    static uint32_t LinkedItem(const std::u16string& line) {
        const size_t at = line.find(u"\\T");
        constexpr size_t kUnits = CCompItemData::kChatLinkSize / 2;
        if (at == std::u16string::npos || line.size() < at + 2 + kUnits) return 0;
        uint8_t packed[CCompItemData::kChatLinkSize + 2] = {};  // with its zero terminator
        for (size_t i = 0; i < kUnits; ++i) StoreLe<uint16_t>(packed + 2 * i, uint16_t(line[at + 2 + i]));
        CCompItemData item;
        if (item.UnpackInChat_New3(packed, CCompItemData::kChatLinkSize) < 0) return 0;
        return item.GetItemID();
    }
    static bool Has(const std::u16string& line, const std::u16string& part) {
        return line.find(part) != std::u16string::npos;
    }
    static std::string Text(const std::vector<std::u16string>& lines) {
        std::string out;
        for (const auto& line : lines) out += std::string(line.begin(), line.end()) + "\n";
        return out;
    }

    KGamePlayEngine m_Engine;
    std::unique_ptr<testserver::Server> m_pServer;
    KPlayerBase* m_pMain = nullptr;
};

// Until the main player exists there is no one to act on what the server
// sends (a clock sent early, what arrived during the tutorial): a clock
// before the spawn is reported and dropped, and the spawn after it is taken.
TEST_F(ItemNoticeEndToEndTest, AGameClockBeforeTheSpawnIsDroppedUnread) {
    WriteLevels();
    ASSERT_NO_FATAL_FAILURE(StartConnected(m_Engine, m_pServer));
    ASSERT_TRUE(CRentManager::Exists());
    const uint32_t before = CRentManager::Instance()->GetNowPassedMinute();
    Deliver(m_Engine, *m_pServer,
            {testserver::GameClock(before + 1000), testserver::SpawnLoginPlayer(kNoticeMainId, LoginRecord(0, 106.0f, 106.0f))});
    EXPECT_EQ(CRentManager::Instance()->GetNowPassedMinute(), before);
    EXPECT_TRUE(m_Log.Contains(u"ProcessSpawnKPlayer drops [73,4,9,0] before the spawn")) << m_Log.Dump();
    EXPECT_TRUE(KPlayerFace::MainPlayer()) << m_Log.Dump();
}

TEST_F(ItemNoticeEndToEndTest, TheGameClockIsTakenOnceThePlayerIsIn) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    Deliver(m_Engine, *m_pServer, {testserver::GameClock(testserver::SessionWorld::kSampleGameMinute)});
    EXPECT_EQ(CRentManager::Instance()->GetNowPassedMinute(), testserver::SessionWorld::kSampleGameMinute);
    // Minute 0 is refused: the clock keeps its minute.
    Deliver(m_Engine, *m_pServer, {testserver::GameClock(0)});
    EXPECT_EQ(CRentManager::Instance()->GetNowPassedMinute(), testserver::SessionWorld::kSampleGameMinute);
}

TEST_F(ItemNoticeEndToEndTest, TheItemNoticeShowsItsLineByKindAndCount) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    struct Case {
        uint8_t kind;
        int32_t count;
        const char16_t* start;  // null: no line
        const char16_t* amount;
    } const cases[] = {
        {0, 5, u"You got", u"x5."},   {1, -3, u"You lost", u"x3."}, {2, -1, nullptr, u"was used up."},
        {2, 4, u"You got", u"x4."},   {0, -5, nullptr, nullptr},    {1, 2, nullptr, nullptr},
        {2, 0, nullptr, nullptr},     {3, 5, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.count);
        const std::vector<std::u16string> lines =
            LinesAfter({testserver::ItemNotice(c.kind, c.count, testserver::SessionWorld::kLootItemId)});
        if (!c.start && !c.amount) {
            EXPECT_TRUE(lines.empty()) << Text(lines);
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << Text(lines) << m_Log.Dump();
        EXPECT_EQ(LinkedItem(lines[0]), testserver::SessionWorld::kLootItemId) << Text(lines);
        if (c.start) EXPECT_EQ(lines[0].rfind(c.start, 0), 0u) << Text(lines);
        EXPECT_TRUE(Has(lines[0], c.amount)) << Text(lines);
    }
}

TEST_F(ItemNoticeEndToEndTest, ADiceRoundThatNobodyWinsShowsTheRollsAndNoWinner) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    const std::vector<std::u16string> lines = LinesAfter(testserver::SessionWorld::LootDiceRound());
    ASSERT_FALSE(lines.empty()) << m_Log.Dump();
    EXPECT_EQ(lines[0], u"Ann rolled 40.");
    for (const auto& line : lines) EXPECT_FALSE(Has(line, u"won")) << Text(lines);
    // With the feature switch on, the roller who gave up is told too.
    if (lines.size() > 1) EXPECT_EQ(lines[1], u"Bram gave up on Traveller's Sword x1.");
    EXPECT_LE(lines.size(), 2u) << Text(lines);
}

TEST_F(ItemNoticeEndToEndTest, TheShopsAnswersShowTheirResults) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    // The answers go to the shop window, which an NPC's menu opens.
    KWindowManager* windows = KWindowManager::Instance();
    if (!windows->FindDialog<KOrvanNPCTradeDlg>(KOrvanNPCTradeDlg::kKind))
        windows->CreateKDialog(u"KOrvanNPCTradeDlg", 0, 0, 10, 10, 5, 1, 1);
    ASSERT_NE(windows->FindDialog<KOrvanNPCTradeDlg>(KOrvanNPCTradeDlg::kKind), nullptr);
    struct Case {
        uint8_t kind, result;
        const char16_t* line;  // null: no line
    } const cases[] = {
        {0, 1, u"You do not have enough money."},   {1, 2, u"You do not have enough gold."},
        {2, 3, u"Your backpack is full."},          {0, 12, u"The shop is closed."},
        {0, 13, u"This item cannot be sold."},      {0, 22, u"The limited goods are sold out."},
        {0, 24, u"The limited sale has ended."},    {0, 16, nullptr},
        {0, 25, nullptr},                           {1, 0, nullptr},
        {2, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << int(c.result));
        SNpcTradeAnswerRecord answer;
        answer.byTradeKind = c.kind;
        answer.byResult = c.result;
        const std::vector<std::u16string> lines = LinesAfter({testserver::NpcTradeAnswer(answer)});
        if (!c.line) {
            EXPECT_TRUE(lines.empty()) << Text(lines);
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << Text(lines);
        EXPECT_EQ(lines[0], c.line);
    }
}

}  // namespace
