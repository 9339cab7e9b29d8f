// The sample map as a new user's tree holds it: its ghost files place named
// ghosts (a timed guard, a band of three, and the region's fisher) whose
// scripts start by themselves; a player walking near the guard starts its
// approach script, a click on the band its click script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineScopes.h"
#include "GameConfigTestTree.h"
#include "GameScopes.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "TestPlayer.h"
#include "files/KSystemConfig.h"
#include "actors/KActor.h"
#include "base/KPlayerFace.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"
#include "script/OrvansScriptManager.h"
#include "script/ScriptManager.h"
#include "base/StringInfoManager.h"
#include "pawn/KGhostManager.h"
#include "pawn/KGhostNPC.h"
#include "world/NPCManager.h"

namespace {

class GhostSampleTree : public ::testing::Test {
protected:
    GameConfigTestTree m_Tree;
    KObjectSystemScope m_Objects{true};
    KSingletonScope m_Singletons;
    ActiveLevelScope m_Active;
    MainPlayerScope m_Main;
};

TEST_F(GhostSampleTree, TheSampleMapShowsNamedGhostsThatAnswerThePlayer) {
    m_Tree.BuildSample(0, false, false);
    KLogCapture log;
    ASSERT_EQ(KSystemConfig::Instance()->Init(), 0) << log.Dump();
    m_Singletons.Fresh<CTerrainMaterialRiri>();
    ASSERT_EQ(m_Singletons.Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CNPCManager>()->Init(), 0) << log.Dump();
    CScriptManager* scripts = m_Singletons.Fresh<CScriptManager>();
    ASSERT_EQ(scripts->Init(), 0);
    ASSERT_EQ(KOrvansScriptManager::Init(), 0);
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    m_Active.Set(level);
    level->LoadMap(KBasicString(u"S000R000"));
    KGhostManager* ghosts = m_Singletons.Fresh<KGhostManager>();
    log.Clear();
    ASSERT_EQ(ghosts->LoadGhost(KBasicString(u"S000R000")), 0) << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();

    std::vector<std::u16string> names;
    for (KGhostNPC* ghost : ghosts->m_vecGhost) names.emplace_back(ghost->m_strNickName.View());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Gate guard", u"Band leader", u"Band walker", u"Band walker",
                                                  u"Old fisher"}));
    auto* guard = static_cast<KGhostNPC*>(ghosts->FindKActorByName(KBasicString(u"Guard")));
    auto* band = static_cast<KGhostNPC*>(ghosts->FindKActorByName(KBasicString(u"Band")));
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(guard->m_vecTimerScript.Count(), 2);
    EXPECT_EQ(ghosts->m_vecTimerGhost.Count(), 1);

    // Their scripts start by themselves.
    for (int i = 0; i < 3; ++i)
        for (KGhostNPC* ghost : ghosts->m_vecGhost) ghost->Tick(0.4);
    EXPECT_EQ(guard->m_eScriptState, eGhostScript_Main);
    EXPECT_EQ(guard->m_strScriptName, u"GHOST_GUARD_MAIN");
    EXPECT_EQ(band->m_strScriptName, u"GHOST_BAND_MAIN");

    // A player walking up to the guard starts its approach script.
    TestPlayer player;
    m_Main.Set(player.Get());
    player.Face().AsActor()->SetPosition(guard->m_Pos + KVector3{50.0f, 0.0f, 0.0f});
    EXPECT_EQ(guard->m_eScriptState, eGhostScript_StartApproach);
    guard->Tick(0.1);
    EXPECT_EQ(guard->m_strScriptName, u"GHOST_GUARD_NEAR");
    // A click on the band, once the player has reached it, its click script.
    band->OnPlayerClick();
    band->Tick(0.1);
    EXPECT_EQ(band->m_eScriptState, eGhostScript_Click);
    m_Main.Set(nullptr);
}

}  // namespace
