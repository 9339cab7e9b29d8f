// EngineSettings() and EngineServices() are defined in core and ask the
// engine area for the running engine: each call answers the engine that
// g_pKEngine names at that moment, as its settings and as its services.
#include <gtest/gtest.h>

#include <iterator>

#include "core/EngineServices.h"
#include "core/EngineSettings.h"
#include "engine/KEngine.h"

namespace {

TEST(EngineAccessTest, SettingsAndServicesFollowTheInstalledEngine) {
    KEngine first;
    KEngine second;
    KEngine* const saved = g_pKEngine;
    // In this order, so that a cached answer or a pointer set once shows.
    KEngine* const installed[] = {nullptr, &first, &second, nullptr, &first};
    for (size_t i = 0; i < std::size(installed); ++i) {
        g_pKEngine = installed[i];
        EXPECT_EQ(EngineSettings(), static_cast<SEngineSettings*>(installed[i])) << i;
        EXPECT_EQ(EngineServices(), static_cast<SEngineServices*>(installed[i])) << i;
    }
    g_pKEngine = saved;
}

TEST(EngineAccessTest, TheRunningEngineAnswersItsOwnSettings) {
    KEngine engine;
    KEngine* const saved = g_pKEngine;
    g_pKEngine = &engine;
    engine.m_bBump = 1;
    engine.m_fDOFFarOffset = 250.0f;
    ASSERT_NE(EngineSettings(), nullptr);
    EXPECT_EQ(EngineSettings()->m_bBump, 1);
    EXPECT_FLOAT_EQ(EngineSettings()->m_fDOFFarOffset, 250.0f);
    g_pKEngine = saved;
}

}  // namespace
