// GamePlaySettings() is defined in base: it answers the running engine seen
// as the game's settings, so only a game engine answers, and a plain engine
// or none answers null.
#include <gtest/gtest.h>

#include "base/GamePlaySettings.h"
#include "engine/KEngine.h"
#include "engine/KGamePlayEngine.h"

namespace {

TEST(GamePlaySettingsTest, OnlyARunningGameEngineAnswers) {
    KEngine plain;
    KGamePlayEngine game;
    KEngine* const saved = g_pKEngine;
    const struct {
        KEngine* installed;
        SGamePlaySettings* expected;
    } cases[] = {
        {nullptr, nullptr},
        {&plain, nullptr},
        {&game, static_cast<SGamePlaySettings*>(&game)},
        {&plain, nullptr},
    };
    for (const auto& c : cases) {
        g_pKEngine = c.installed;
        EXPECT_EQ(GamePlaySettings(), c.expected) << (&c - cases);
    }
    g_pKEngine = saved;
}

TEST(GamePlaySettingsTest, TheGameEnginesValuesAreReadThroughTheFace) {
    KGamePlayEngine game;
    KEngine* const saved = g_pKEngine;
    g_pKEngine = &game;
    game.m_nTitleMin = 7;
    game.m_aInterfaceOptions[SGamePlaySettings::eIO_FreePvpMode] = 1;
    SGamePlaySettings* settings = GamePlaySettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->m_nTitleMin, 7);
    EXPECT_EQ(settings->GetInterfaceOption(SGamePlaySettings::eIO_FreePvpMode), 1);
    EXPECT_EQ(settings->GetGameBridge(), game.m_pBridge);
    g_pKEngine = saved;
}

}  // namespace
