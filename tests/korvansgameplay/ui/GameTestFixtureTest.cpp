// The game fixture base puts back everything a test changes through it: the
// feature switches, the debug message level, the region, the managers it
// created, the bridge it opened and the window manager with its UI strings.
#include <gtest/gtest.h>

#include "core/KBasicString.h"
#include "GameTestFixture.h"
#include "team/TeamManager.h"
#include "WindowTestSupport.h"

namespace {

// A fixture made by hand, so that the test can look at what it leaves.
class GameFixtureProbe : public GameTestFixture {
public:
    void TestBody() override {}
    using GameTestFixture::Bridge;
    using GameTestFixture::DebugLevel;
    using GameTestFixture::Dispatch;
    using GameTestFixture::Region;
    using GameTestFixture::SetUIStrings;
    using GameTestFixture::Switches;
    using GameTestFixture::UI;
};

TEST(GameTestFixture, PutsBackWhatATestChangedThroughIt) {
    const CFunctionOption* switchesBefore = CSysFunctionManager::Instance()->m_pFunctionOption;
    const int32_t debugBefore = DebugMessageLevel;
    const int32_t regionBefore = KSystemConfig::Instance()->m_nRegionNo;
    const bool teamBefore = CTeamManager::Exists();
    {
        GameFixtureProbe probe;
        probe.Switches().Set(FO_ENABLECOUNTRYWAR, 1);
        EXPECT_EQ(CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(FO_ENABLECOUNTRYWAR), 1);
        probe.DebugLevel().Show(true);
        EXPECT_EQ(DebugMessageLevel, kDebugMessageLevelOn);
        probe.Region().Set(regionBefore + 6);
        EXPECT_EQ(KSystemConfig::Instance()->m_nRegionNo, regionBefore + 6);
        CMessageWriter payload;
        EXPECT_EQ(probe.Dispatch(eMainFuncType_Team, 1, payload), -1);  // not built yet
        EXPECT_TRUE(CTeamManager::Exists());
        EXPECT_EQ(GameClientBridge::Dispatching(), nullptr);

        probe.SetUIStrings({{1001, u"Demo"}, {1002, u"Second"}});
        KBasicString text;
        EXPECT_EQ(probe.UI().Manager()->GetUIStringbyID(1002, &text), 0);
        EXPECT_EQ(text, u"Second");
        EXPECT_NE(probe.UI().Manager()->GetUIStringbyID(1003, &text), 0);
    }
    EXPECT_EQ(CSysFunctionManager::Instance()->m_pFunctionOption, switchesBefore);
    EXPECT_EQ(DebugMessageLevel, debugBefore);
    EXPECT_EQ(KSystemConfig::Instance()->m_nRegionNo, regionBefore);
    EXPECT_EQ(CTeamManager::Exists(), teamBefore);
    EXPECT_EQ(SendGameMessage(CMessageWriter{}, false), -1);  // no bridge is open any more
}

}  // namespace
