// The player's move and the ghosts' approach check: the check measures the
// main player, so only the main player's moves run it; another player's
// step leaves the ghosts' interval clocks alone.
#include <gtest/gtest.h>

#include "../world/GhostTestSupport.h"
#include "TestPlayer.h"
#include "actors/KActor.h"
#include "base/KPlayerFace.h"

namespace {

class PlayerGhostDangerTest : public GhostTestFixture {};

TEST_F(PlayerGhostDangerTest, OnlyTheMainPlayersMoveRunsTheApproachCheck) {
    KGhostNPC* ghost = MakeGhost(u"G");
    ghost->m_strScriptName_B = u"Near";
    ghost->m_fCheckDangerRange = 300.0f;
    TestPlayer main, other;
    m_Main.Set(main.Get());
    main.Face().AsActor()->m_Pos = KVector3{10.0f, 0.0f, 0.0f};  // in range, standing
    const struct {
        const char* what;
        KActor* mover;
        bool starts;
    } cases[] = {{"another player steps", other.Face().AsActor(), false}, {"the main player steps", main.Face().AsActor(), true}};
    for (const auto& c : cases) {
        ghost->m_eScriptState = eGhostScript_Main;
        ghost->m_bApproached = 0;
        ghost->m_fCheckDangerElapsed = 2.0f;  // due
        c.mover->SetPosition(KVector3{12.0f, 0.0f, 0.0f});
        EXPECT_EQ(ghost->m_eScriptState == eGhostScript_StartApproach, c.starts) << c.what;
        EXPECT_FLOAT_EQ(ghost->m_fCheckDangerElapsed, c.starts ? 1.0f : 2.0f) << c.what;
    }
    m_Main.Set(nullptr);
}

}  // namespace
