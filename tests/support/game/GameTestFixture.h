#pragma once
// The base of the game's test fixtures. It composes the small scopes of the
// test support, each of which a test may also use alone:
//
//     KSingletonScope     every manager the test creates is deleted at its end
//     FeatureSwitchScope  the feature switches, all 0 (Switches().Set(FO_..., 1))
//     DebugMessageLevelScope  debug texts off (DebugLevel().Show(true))
//     RegionScope         the region, untouched until Region().Set(n)
//     GameBridgeScope     an open bridge over a recording sender, on first use
//     WindowTestScope     a window manager on a 1024 x 768 screen, on first use
//
// and puts everything back at the end.
//
//     class TeamTest : public GameTestFixture {};
//
//     TEST_F(TeamTest, AJoinRequestIsAnswered) {
//         EXPECT_EQ(Dispatch(eMainFuncType_Team, 3, STeamJoinRecord{0x1122334455667788ull, 41}), 0);
//         EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, eMainFuncType_Team, 8, {...}}}));
//     }
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EngineScopes.h"
#include "GameMessageTestSupport.h"
#include "GameScopes.h"
#include "KSingletonScope.h"
#include "ValueScope.h"
#include "core/EngineSettings.h"

class WindowTestScope;

class GameTestFixture : public ::testing::Test {
protected:
    GameTestFixture();
    ~GameTestFixture() override;

    // The bridge, opened on first use, and what it sent.
    GameClientBridge& Bridge() { return BridgeScope().Bridge(); }
    RecordingGameMessageSender& Sent() { return BridgeScope().Sent(); }
    // Hands a payload (a writer's bytes or one record) to the handler of a
    // main type through the bridge's dispatcher (GameBridgeScope::Dispatch).
    int Dispatch(uint8_t mainType, uint8_t byCmdType, const CMessageWriter& payload) {
        return BridgeScope().Dispatch(mainType, byCmdType, payload);
    }
    template <GameMessageRecord R>
    int Dispatch(uint8_t mainType, uint8_t byCmdType, const R& record) {
        return BridgeScope().Dispatch(mainType, byCmdType, record);
    }
    GameBridgeScope& BridgeScope();

    KSingletonScope& Singletons() { return m_Singletons; }
    FeatureSwitchScope& Switches() { return m_Switches; }
    DebugMessageLevelScope& DebugLevel() { return m_DebugLevel; }
    RegionScope& Region() { return m_Region; }

    // The window manager's scope, made on first use.
    WindowTestScope& UI();
    // The window manager's UI-string callback answers these ids (and no
    // other) until the test ends. Makes the window scope when there is none.
    void SetUIStrings(std::vector<std::pair<int32_t, std::u16string>> strings);
    // The engine's network mode (g_bConnectToServer) for this test: the
    // name plates of NPCs and interactive actors are drawn only with it on.
    // The mode the test began with is put back at its end.
    void SetNetworkMode(int32_t on) { g_bConnectToServer = on ? 1 : 0; }

private:
    // In this order: what a later member changed is put back before the
    // singletons it may have created are deleted.
    KSingletonScope m_Singletons;
    ValueScope<int32_t> m_NetworkMode{g_bConnectToServer};
    RegionScope m_Region;
    FeatureSwitchScope m_Switches;
    DebugMessageLevelScope m_DebugLevel;
    std::unique_ptr<GameBridgeScope> m_pBridge;
    std::unique_ptr<WindowTestScope> m_pUI;
    std::vector<std::pair<int32_t, std::u16string>> m_UIStrings;
};
