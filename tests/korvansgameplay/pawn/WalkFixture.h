#pragma once
// The walking tests' world: the sample map's walkable grid (512 x 512 units,
// a wall at columns 98-101 with one opening in row 122) on a flat level, a
// main player with its KMainPlayerController at a point, online, over a
// recording sender, and more players on request.
//
//     class MyTest : public WalkFixture {};
//     TEST_F(MyTest, Walks) {
//         Main()->ClickFloor(KVector3{200, 0, 0}, nullptr);  // behind the wall
//         Run(0.5);            // frames of 20 ms
//         ... Moves() ...      // the 35/1 messages sent
//     }
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineScopes.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "LevelTestSupport.h"
#include "TerrainWriter.h"
#include "ValueScope.h"
#include "engine/KEngine.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"

class WalkFixture : public GameTestFixture {
protected:
    static constexpr uint64_t kMainId = 0x1000000000000001ull;

    void SetUp() override {
        Singletons().Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_pActive = std::make_unique<ActiveLevelScope>(m_pLevel);
        ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"WALK"), 16, 512, 512, KBasicString(u"Grass")), 0);
        KTerrain* terrain = m_pLevel->m_pTerrain;
        const GameTreeWriter::Bytes grid = GameTreeWriter::SampleWalkableGrid();
        terrain->m_vecWalkableGrid.Resize(int32_t(grid.size()));
        for (size_t k = 0; k < grid.size(); ++k) terrain->m_vecWalkableGrid[int32_t(k)] = grid[k];
        terrain->m_vecSafeGrid.Resize(0);
        terrain->GenerateRoughTerrainWalkableGrid();
        m_pMain = MakePlayer(kMainId, KVector3{-150.0f, -150.0f, 0.0f}, true);  // left of the wall
    }
    void TearDown() override {
        for (KPlayerBase* player : m_vecPlayers) {
            Bridge().UnBind(uint32_t(player->m_nObjectID), uint32_t(uint64_t(player->m_nObjectID) >> 32));
            if (auto* main = dynamic_cast<KMainPlayerController*>(player->GetPlayerController())) main->Destroy();
            player->m_pLevel = nullptr;
            player->Destroy();
            delete player;
        }
        m_vecPlayers.clear();
        m_pActive.reset();
        // The object system's sweep deletes the level it made.
        if (m_pLevel) m_pLevel->Destroy();
        m_pLevel = nullptr;
    }
    // A player at the point; the main player gets the main controller.
    KPlayerBase* MakePlayer(uint64_t id, const KVector3& at, bool main) {
        auto* player = new KPlayerBase;
        player->m_bDestroyed = 0;  // live, as CreateObject leaves it
        player->InitProperties();
        player->m_pLevel = m_pLevel;
        player->m_Pos = at;
        player->m_vDestPos = at;
        player->m_nObjectID = int64_t(id);
        player->m_fMoveSpeed = 40.0f;
        KPlayerController* controller = main ? new KMainPlayerController : new KPlayerController;
        if (main) {
            player->m_bMainPlayer = 1;
            KPlayerBase::s_pMainPlayer = player;
        }
        controller->SetPawn(player);
        player->SetController(controller);
        controller->Init();
        Bridge().BindKActor(uint32_t(id), uint32_t(id >> 32), player);
        m_vecPlayers.push_back(player);
        return player;
    }
    KMainPlayerController* Main() { return static_cast<KMainPlayerController*>(m_pMain->GetPlayerController()); }
    // Frames of 20 ms for the given seconds: every player's controller.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.02)
            for (KPlayerBase* player : m_vecPlayers) player->GetPlayerController()->Tick(0.02);
    }
    // The 35/1 messages sent so far.
    std::vector<SSentGameMessage> Moves() {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 35 && m.byCmdType == 1) out.push_back(m);
        return out;
    }
    // The world point of a packed map value (eighths from the map's corner).
    static float World(const std::vector<uint8_t>& payload, size_t at) {
        return float(uint16_t(payload[at] | (payload[at + 1] << 8))) / 8.0f - 256.0f;
    }

    KLevel* m_pLevel = nullptr;
    std::unique_ptr<ActiveLevelScope> m_pActive;
    KPlayerBase* m_pMain = nullptr;
    std::vector<KPlayerBase*> m_vecPlayers;
    MainPlayerScope m_MainPlayer;
    ValueScope<int32_t> m_Online{g_bConnectToServer, 1};
    ValueScope<GameClientBridge*> m_BridgeScope{KOrvansController::s_pBridge, &Bridge()};
};
