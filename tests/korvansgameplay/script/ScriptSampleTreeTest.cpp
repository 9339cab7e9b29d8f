// The sample tree's script list and scene scripts load without a refused
// line, in the plain and the packed form, and use every keyword.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "SampleTreeTestSupport.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "files/KSystemConfig.h"
#include "files/RiriDataPackManager.h"
#include "script/OrvansScriptManager.h"
#include "script/ScriptManager.h"
#include "base/StringInfoManager.h"
#include "pawn/KGhostManager.h"

namespace {

// Runs on the sample tree without ScriptTestFixture, so the registry holds no Probe and the
// keyword check below covers just the registered game and engine commands.
class ScriptSampleTree : public SampleTreeTest {
protected:
    ScriptSampleTree() : SampleTreeTest(true) {}
};

TEST_P(ScriptSampleTree, TheMapsScriptsLoadAndUseEveryKeyword) {
    KLogCapture log;
    ASSERT_TRUE(LoadSampleBase(log, false));
    // The string manager comes first because text tokens take their ids from it while a file
    // loads. Both Init calls must precede the load too: a keyword with no prototype is skipped
    // silently and would show up only as a smaller command count.
    m_Singletons.Fresh<CStringInfoManager>();
    CScriptManager* scripts = m_Singletons.Fresh<CScriptManager>();
    ASSERT_EQ(scripts->Init(), 0);
    ASSERT_EQ(KOrvansScriptManager::Init(), 0);
    // Drops what the setup logged, so that the error count below belongs to the map load alone.
    log.Clear();

    KGhostManager* ghosts = m_Singletons.Fresh<KGhostManager>();
    ASSERT_EQ(ghosts->LoadGhost(KBasicString(u"S000R000")), 0) << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();
    EXPECT_TRUE(log.Contains(u"CScriptManager::LoadScript ..\\RiriData\\ClientSide1\\ScriptList.sav: 37 scripts, 61 commands, 0 errors\n"))  // the NPC scripts, six login scripts per race and the tutorial's three movies
        << log.Dump();
    EXPECT_TRUE(log.Contains(u"CScriptManager::LoadScript ..\\RiriData\\ClientSide1\\SceneScript\\S000R000.Scp: 16 scripts, 104 commands, 0 errors\n"))
        << log.Dump();
    std::set<std::u16string> used;
    for (const auto& [name, list] : scripts->m_mapScript)
        for (KScriptCmd* cmd : *list) used.insert(std::u16string(cmd->GetName().View()));
    // Goes from the registry to the files: a newly registered keyword fails here until one of the
    // sample scripts uses it.
    for (const auto& [keyword, prototype] : scripts->m_mapScriptCmd)
        EXPECT_EQ(used.count(keyword), 1u) << std::string(keyword.begin(), keyword.end());

    log.Clear();
    ASSERT_EQ(ghosts->LoadGhost(KBasicString(u"S053R000")), 0) << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();
    EXPECT_NE(scripts->FindScript(KBasicString(u"LOGIN_CHOOSE")), nullptr);
    // The second load empties the table first, so a script of the previous map is gone while the
    // new map's are there.
    EXPECT_EQ(scripts->FindScript(KBasicString(u"S000_INTRO")), nullptr);
}

// The same expectations run for both forms, so packing must not change a single script or command
// count.
INSTANTIATE_TEST_SUITE_P(Forms, ScriptSampleTree,
                         ::testing::Values(SSampleTreeForm{"Plain", 0, false}, SSampleTreeForm{"DataPack", 0, true}),
                         SampleTreeFormName);

}  // namespace
