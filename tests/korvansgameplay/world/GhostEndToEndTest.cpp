// Ghost NPCs as a new player meets them, on an offline start of the sample
// map (an offscreen window): the map's ghosts stand there under their
// names, each with its name plate; the player walking up to the guard
// starts its approach script; a click on the band walks the player there
// and starts its click script;
// a ghost sent across the map's unwalkable block walks round it, no step
// of it touching a forbidden cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "GameMessageTestSupport.h"
#include "EngineTestTree.h"
#include "GameEngineTestBase.h"
#include "GfxGLDeviceFixture.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "LevelWriter.h"
#include "MaterialTestSupport.h"
#include "NetTestSupport.h"
#include "ValueScope.h"
#include "character/HeadInfo.h"
#include "core/FrameTimer.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "engine/KGamePlayEngine.h"
#include "input/KControllerBase.h"
#include "options/KGraphicManager.h"
#include "pawn/ControllerCmd.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "pawn/KPlayerController.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "script/OrvansScriptCmds.h"
#include "pawn/KGhostManager.h"
#include "pawn/KGhostNPC.h"
#include "PlatformText.h"
#include "PlatformWindow.h"

namespace {

class GhostEndToEndTest : public GameEngineTestBase {
public:
    ~GhostEndToEndTest() noexcept override {}

protected:
    void Frame(KGamePlayEngine& engine, uint32_t ms = 100) {
        m_Clock.AdvanceMs(ms);
        engine.Process();
    }
    static KGhostNPC* Ghost(const char16_t* name) {
        return static_cast<KGhostNPC*>(KGhostManager::Instance()->FindKActorByName(KBasicString(name)));
    }

};

TEST_F(GhostEndToEndTest, NamedGhostsAnswerThePlayerAndWalkRoundTheWall) {
    KGamePlayEngine engine;
    KViewport* viewport = nullptr;
    StartOnScreen(engine, 320, 240, viewport, "120,-200,0");
    if (IsSkipped() || HasFatalFailure()) return;
    for (int i = 0; i < 4; ++i) Frame(engine, 20);
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    const KPlayerFace face = KPlayerFace::MainPlayer();
    KPawnBase* player = face.AsPawn();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(g_pActiveLevel && g_pActiveLevel->m_pTerrain);
    KTerrain* terrain = g_pActiveLevel->m_pTerrain;

    // The map's ghosts, each under its name and with its name plate.
    std::vector<std::u16string> names, plates;
    for (KGhostNPC* ghost : KGhostManager::Instance()->m_vecGhost) {
        names.emplace_back(ghost->m_strNickName.View());
        plates.emplace_back(ghost->GetHeadInfo() ? std::u16string(ghost->GetHeadInfo()->m_strName.View()) : u"");
    }
    const std::vector<std::u16string> expected{u"Gate guard", u"Band leader", u"Band walker", u"Band walker",
                                               u"Old fisher"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(plates, expected);
    KGhostNPC* guard = Ghost(u"Guard");
    KGhostNPC* band = Ghost(u"Band");
    ASSERT_TRUE(guard && band);
    for (int i = 0; i < 10; ++i) Frame(engine);  // their main scripts start by themselves
    EXPECT_EQ(guard->m_strScriptName, u"GHOST_GUARD_MAIN");
    EXPECT_EQ(band->m_strScriptName, u"GHOST_BAND_MAIN");

    // The player walks up to the guard, five units a frame, from 300 away.
    const KVector3 towards = guard->m_Pos;
    KVector3 at = towards + KVector3{300.0f, 0.0f, 0.0f};
    bool approached = false;
    for (int i = 0; i < 60 && !approached; ++i) {
        at.x -= 5.0f;
        player->SetPosition(at);
        Frame(engine, 20);
        approached = guard->m_strScriptName == u"GHOST_GUARD_NEAR";
    }
    EXPECT_TRUE(approached) << m_Log.Dump();
    EXPECT_LE((at - towards).Length(), guard->m_fCheckDangerRange + 10.0f);

    // A click on the band out of reach: the player walks to within the
    // talk gap and the talk command talks on arrival. The band dances along
    // its path, so the player clicks again each second until it gets there;
    // then the band's click script runs.
    for (int i = 0; i < 30; ++i) Frame(engine);  // the guard's approach script is over
    player->SetPosition(band->m_Pos + KVector3{80.0f, 0.0f, 0.0f});
    auto* controller = dynamic_cast<KMainPlayerController*>(face.GetPlayerController());
    ASSERT_NE(controller, nullptr);
    // The left button over the band (the input manager hands it to the
    // controller when no window takes it): the hit test finds the ghost and
    // gives the talk cursor, and its click event walks the player there.
    auto clickBand = [&]() {
        // Seen from above (the chasing camera behind the player would look
        // at the band through the player), near enough to load it.
        viewport->SetCamera(band->m_Pos, KRotation{0, -2500, 8192}, 150.0f);
        float screen[4] = {};
        viewport->WorldToScreen(nullptr, band->m_Pos + KVector3{0.0f, 0.0f, 10.0f}, screen);
        SClientPoint point;
        point.x = int32_t(screen[0]);
        point.y = int32_t(screen[1]);
        controller->OnLButtonDown(&point);
        controller->OnLButtonUp(&point);
    };
    // The band's body loaded (a player clicks what is drawn): frames with
    // the camera over it until the loaders, at the machine's pace, are done.
    ASSERT_TRUE(nettest::WaitFor(
        [&] {
            if (band->PossessResource()) return true;
            viewport->SetCamera(band->m_Pos, KRotation{0, -2500, 8192}, 150.0f);
            Frame(engine, 20);
            return false;
        },
        60000));
    // A gap of 80 between the bodies (the distance less both collision
    // radii): out of the talk gap of 25.
    player->SetPosition(band->m_Pos +
                        KVector3{80.0f + band->GetCollisionRadius() + player->GetCollisionRadius(), 0.0f, 0.0f});
    clickBand();
    EXPECT_EQ(controller->m_pHoverActor, band)
        << (controller->m_pHoverActor ? Platform::Utf16ToUtf8(std::u16string(controller->m_pHoverActor->m_ActorName.View()))
                                      : std::string("nothing"))
        << " under the cursor";
    EXPECT_EQ(controller->m_nCursorType, KMainPlayerController::kCursorTalk);
    EXPECT_NE(dynamic_cast<TalkGhostCmd*>(controller->GetTargetCmd()), nullptr);
    // (The loaders run at the machine's pace: a click is made only on the
    // band's loaded body, and frames run by the clock, not by a count.)
    int frame = 0;
    const bool clicked = nettest::WaitFor(
        [&] {
            if (band->m_eScriptState == eGhostScript_Click) return true;
            if (++frame % 10 == 0 && band->PossessResource()) clickBand();
            Frame(engine);
            return band->m_eScriptState == eGhostScript_Click;
        },
        60000);
    EXPECT_TRUE(clicked) << "script state " << band->m_eScriptState << ", player at " << player->m_Pos.x << ","
                         << player->m_Pos.y << m_Log.Dump();

    // A ghost of no script south of the map's unwalkable block (x and y
    // -96 to 96), sent north of it: it walks round the block, no step of it
    // touching a forbidden cell.
    auto* walker = static_cast<KGhostNPC*>(
        g_pActiveLevel->SpawnKActor(KRUNTIME_CLASS(KGhostNPC), KVector3{0.0f, -150.0f, 0.0f}, KRotation{}, 1, 0, 0));
    ASSERT_NE(walker, nullptr);
    walker->SetActorName(KBasicString(u"Walker"));
    walker->m_nNPCID = 50001;
    walker->InitProperties();
    walker->m_bGravity = 1;
    const KVector3 goal{0.0f, 150.0f, 0.0f};
    ASSERT_TRUE(terrain->CheckLineTouchForbidGrid(walker->m_Pos, goal, 1, 0));  // the block is in the way
    SSpawnMoveRecord order;
    order.wTargetX = ScriptMapValue(goal.x, 256);
    order.wTargetY = ScriptMapValue(goal.y, 256);
    uint8_t bytes[12];
    order.Pack(bytes);
    ASSERT_EQ(walker->S2CSpawnMove(MessageOver(bytes, 12)), 0);
    EXPECT_GE(walker->m_vecPathNode.Count(), 2);  // a detour, not the straight line
    KVector3 last{walker->m_Pos.x, walker->m_Pos.y, 0.0f};
    float widest = 0.0f;
    int touching = 0;
    for (int i = 0; i < 600 && !walker->m_vecPathNode.IsEmpty(); ++i) {
        Frame(engine);
        const KVector3 now{walker->m_Pos.x, walker->m_Pos.y, 0.0f};
        touching += terrain->CheckLineTouchForbidGrid(last, now, 1, 0) ? 1 : 0;
        widest = std::max(widest, std::fabs(now.x));
        last = now;
    }
    EXPECT_TRUE(walker->m_vecPathNode.IsEmpty());
    EXPECT_NEAR(walker->m_Pos.x, goal.x, 1.0f);
    EXPECT_NEAR(walker->m_Pos.y, goal.y, 1.0f);
    EXPECT_EQ(touching, 0);
    EXPECT_GT(widest, 96.0f);  // beside the block

    ASSERT_EQ(ReleaseWindow(viewport), 0);
    viewport->Destroy();
    engine.Destroy();
    Platform::ShutdownVideo();
}

}  // namespace
