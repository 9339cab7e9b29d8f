// A player's progression against the local test server, as a player meets
// it: the world's level reports raise and lower the level (the state
// window shows it, the points left follow, a drop clears the invested
// points), a job level in career slot 1 has one and a half times the
// experience limit, a career advances and goes back, a life-skill list one
// entry short is refused, a gold rise above 2^31 is told whole, a chat ban
// counts down on the game clock, and the points and stir requests reach
// the server as it reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameEngineTestBase.h"
#include "NetTestSupport.h"
#include "ProgressWorld.h"
#include "TestServer.h"
#include "base/SysFunctionManager.h"
#include "character/CareerManager.h"
#include "character/PlayerAttrManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "chat/PlayerChatState.h"
#include "hud/KOrvanStateDlg.h"
#include "items/KOrvanStirPotentialDlg.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "pawn/PlayerJobState.h"
#include "pawn/UnfixDBData.h"

namespace {

constexpr uint64_t kProgressMainId = 0x1000000000000001ull;

class ProgressEndToEndTest : public GameEngineTestBase {
protected:
    // The chat lines added since the last call (every channel).
    std::vector<std::u16string> NewChatLines() {
        std::vector<std::u16string> out;
        KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg;
        if (!chat) return out;
        const auto lines = chat->Lines();
        for (size_t i = m_nSeen; i < lines.size(); ++i) out.emplace_back(lines[i].m_strText.View());
        m_nSeen = lines.size();
        return out;
    }
    // The main player entered, a camera over it in its level (a level
    // without a camera ticks nothing).
    void Enter(KGamePlayEngine& engine, std::unique_ptr<testserver::Server>& server) {
        ASSERT_NO_FATAL_FAILURE(EnterWith(engine, server, kProgressMainId, LoginRecord(0, 106.0f, 106.0f), m_pMain));
        ASSERT_NO_FATAL_FAILURE(PointCameraDown(m_pViewport, m_pMain->m_Pos.x, m_pMain->m_Pos.y));
        ASSERT_NE(m_pMain->m_pLevel, nullptr);
        m_pMain->m_pLevel->AddKViewport(m_pViewport);
        NewChatLines();
    }
    void End(KGamePlayEngine& engine, testserver::Server& server) { EndConnected(engine, server, m_pViewport); }
    KViewport* m_pViewport = nullptr;
    KPlayerBase* m_pMain = nullptr;
    size_t m_nSeen = 0;
};

TEST_F(ProgressEndToEndTest, LevelsCareersLifeSkillsAndGoldFromTheServer) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, started));
    testserver::Server& server = *started;
    KPlayerBase* main = m_pMain;
    using testserver::ProgressWorld;

    // Up to level 5: the texts, 25 points to spend, the state window's level.
    Deliver(engine, server, {ProgressWorld::Exp(kProgressMainId, 5, 300, 300)});
    EXPECT_EQ(main->GetLev(), 5) << m_Log.Dump();
    EXPECT_EQ(main->m_dwExp, 300u);
    EXPECT_EQ(main->GetRemainConstPoint(), 25);
    EXPECT_EQ(NewChatLines(),
              (std::vector<std::u16string>{u"You gained 300 experience.", u"You reached a new level."}));
    auto* state = KWindowManager::Instance()->FindDialog<KOrvanStateDlg>(KOrvanStateDlg::kKind);
    ASSERT_NE(state, nullptr);
    EXPECT_NE(state->m_strLevelText.View().find(u"5"), std::u16string::npos) << std::u16string(state->m_strLevelText.View()).size();

    // 11 points invested (they cost 12), then down to level 3: the points
    // are cleared and 15 remain.
    const int16_t invested[5] = {11, 0, 0, 0, 0};
    Deliver(engine, server, {ProgressWorld::Points(kProgressMainId, invested, 13)});
    EXPECT_EQ(main->GetInvestConstPoint().STR, 11);
    Deliver(engine, server, {ProgressWorld::Exp(kProgressMainId, 3, -250, 50)});
    EXPECT_EQ(main->GetLev(), 3);
    EXPECT_EQ(main->GetInvestConstPoint(), SConstPoint{});
    EXPECT_EQ(main->GetRemainConstPoint(), 15);
    EXPECT_NE(state->m_strLevelText.View().find(u"3"), std::u16string::npos);
    EXPECT_TRUE(NewChatLines().empty());

    // Career slot 1 (multi-career on): its job level's limit is 1.5 times
    // the table's.
    CFunctionOption* options = CSysFunctionManager::Instance()->m_pFunctionOption;
    ASSERT_NE(options, nullptr);
    const int32_t multiJob = options->GetValue(FO_ENABLEMULTIPLEJOB);
    options->SetValue(FO_ENABLEMULTIPLEJOB, 1);
    Deliver(engine, server, {ProgressWorld::AddCareerSlot(kProgressMainId, 1, 2),
                             ProgressWorld::SetCareerSlot(kProgressMainId, 1, 2, 0),
                             ProgressWorld::JobExp(kProgressMainId, 61, 40, 40)});
    EXPECT_EQ(main->JobState().m_nMultiJobIndex, 1) << m_Log.Dump();
    EXPECT_EQ(main->GetJobLev(), 61);
    const double table = double(CPlayerAttrManager::Instance()->GetJobLevExp(61));
    EXPECT_EQ(main->JobState().m_nMaxJobExp, int32_t(std::trunc(table + table * 0.5)));
    EXPECT_GT(table, 0.0);

    // The career advances (2 to its child 4) and goes back (7102, no effect).
    CCareerManager* careers = CCareerManager::Instance();
    NewChatLines();
    Deliver(engine, server, {ProgressWorld::ChangeCareer(kProgressMainId, 4, 1)});
    EXPECT_EQ(main->GetCareer(), 4);
    Deliver(engine, server, {ProgressWorld::ChangeCareer(kProgressMainId, 2, 1)});
    EXPECT_EQ(main->GetCareer(), 2);
    KBasicString advanced, back;
    advanced.sprintf(u"You became a %s.", careers->GetCareerName(4).c_str());
    back.sprintf(u"You are a %s again.", careers->GetCareerName(2).c_str());
    EXPECT_EQ(NewChatLines(), (std::vector<std::u16string>{std::u16string(advanced.View()), std::u16string(back.View())}));
    // A career the table lacks is refused: the slot keeps its own.
    Deliver(engine, server, {ProgressWorld::AddCareerSlot(kProgressMainId, 1, 250)});
    EXPECT_EQ(main->GetCareer(), 2);
    EXPECT_EQ(m_Log.Count(u"career 250 is not in the career table"), 1u);
    options->SetValue(FO_ENABLEMULTIPLEJOB, multiJob);

    // One learned life skill: a report of all life skills one entry short
    // is refused as a whole; the right one is applied.
    ASSERT_NE(main->m_pUnfixDBData, nullptr);
    ASSERT_GT(main->m_pUnfixDBData->vecLifeSkill.Count(), 0);
    main->m_pUnfixDBData->vecLifeSkill[0] = SLifeSkillEntry{0, 1, 0, 0};
    const int32_t learned = main->GetLifeSkillCount();
    std::vector<ProgressWorld::LifeSkillEntry> entries(static_cast<size_t>(learned));
    for (int32_t i = 0; i < learned; ++i) entries[size_t(i)] = {uint8_t(main->TransLearnedIndex2ProductType(i)), 7, 70};
    std::vector<ProgressWorld::LifeSkillEntry> oneShort(entries.begin(), entries.end() - 1);
    Deliver(engine, server, {ProgressWorld::AllLifeSkillExp(uint8_t(learned - 1), oneShort)});
    EXPECT_EQ(main->GetLifeSkillLev(0), 1);
    Deliver(engine, server, {ProgressWorld::AllLifeSkillExp(uint8_t(learned), entries)});
    EXPECT_EQ(main->GetLifeSkillLev(0), 7);
    EXPECT_EQ(main->GetLifeSkillExp(0), 70u);

    // Gold from -2,000,000,000 to 2,000,000,000: the rise, 4,000,000,000, whole.
    Deliver(engine, server, {ProgressWorld::Gold(kProgressMainId, 0, -2000000000)});
    NewChatLines();
    Deliver(engine, server, {ProgressWorld::Gold(kProgressMainId, 0, 2000000000)});
    EXPECT_EQ(main->m_nGold, 2000000000);
    EXPECT_EQ(NewChatLines(), (std::vector<std::u16string>{u"You received 4000000000 gold."}));

    // Bad input: a short experience report and an unknown gold type are
    // logged and change nothing.
    Deliver(engine, server, {testserver::WorldMessage(36, 4, testserver::IdPayload(kProgressMainId, {0}, 9)),
                             ProgressWorld::Gold(kProgressMainId, 5, 1)});
    EXPECT_EQ(main->GetLev(), 3);
    EXPECT_EQ(main->m_nGold, 2000000000);
    EXPECT_EQ(m_Log.Count(u"KPlayerBase::S2CSetExp: short update"), 1u) << m_Log.Dump();
    EXPECT_EQ(m_Log.Count(u"KPlayerBase::S2CSetGold: gold type 5 refused"), 1u);

    // The requests the server reads: points to invest (36/4 sub-code 2)
    // and a potential stir (50/25 with stone 100042).
    server.ClearReceived();
    const uint16_t points[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(main->C2SSetConst(points, 9), 0);
    EXPECT_EQ(KOrvanStirPotentialDlg::C2SStirPotential(25, 100042, 0), 0);
    Frame(engine);
    std::vector<ProgressWorld::Request> requests;
    EXPECT_TRUE(nettest::WaitFor(
        [&] {
            Frame(engine);
            requests = ProgressWorld::Requests(server.Received());
            return requests.size() >= 2;
        },
        10000));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].code, 2);
    EXPECT_EQ(requests[0].points[4], 5);
    EXPECT_EQ(requests[0].value, 9);
    EXPECT_EQ(requests[1].sub, 25);
    EXPECT_EQ(requests[1].itemId, 100042u);
    EXPECT_EQ(requests[1].code, 25);
    End(engine, server);
}

TEST_F(ProgressEndToEndTest, AChatBanCountsDownOnTheGameClock) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, started));
    testserver::Server& server = *started;
    Deliver(engine, server, {testserver::ProgressWorld::ChatBan(kProgressMainId, 1, 2)});
    EXPECT_EQ(m_pMain->ChatState().m_byChatBanState, 1) << m_Log.Dump();
    // One second of game time (the injected clock), in tenths.
    for (int i = 0; i < 10; ++i) Frame(engine, 100);
    EXPECT_EQ(m_pMain->ChatState().m_byChatBanState, 1);
    EXPECT_GT(m_pMain->ChatState().m_dChatBanTime, 0.5);
    EXPECT_LT(m_pMain->ChatState().m_dChatBanTime, 1.5);
    for (int i = 0; i < 15; ++i) Frame(engine, 100);
    EXPECT_EQ(m_pMain->ChatState().m_byChatBanState, 0);
    EXPECT_EQ(m_pMain->ChatState().m_dChatBanTime, 0.0);
    End(engine, server);
}

}  // namespace
