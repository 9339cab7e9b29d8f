// The jewel sniper's track file is outside input: any bytes must load as a
// track of two points or more or be refused with a line, never read out of
// bounds or hang; a loaded track must keep every search inside it and let a
// short game run on it (production, pushes, shots and clears) with every
// ball in exactly one place.
//
// Input: the track file itself, written where the game reads it.
#include <memory>
#include <vector>

#include "FileFuzzSupport.h"
#include "SniperTrackWriter.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "minigames/JewelSniperGame.h"
#include "minigames/JewelSniperManager.h"
#include "minigames/LittleGameTables.h"

namespace {

constexpr const char* kTrackFile = "RiriData/ClientSide1/JewelSniperMap.smf";

SJewelSniperConfig& Row() {
    static SJewelSniperConfig row = [] {
        SJewelSniperConfig r;
        r.nHighScore = 999999;
        r.byChainRate = 50;
        r.nBallSpeed = 120;
        r.nCannonSpeed = 900;
        r.vecOutletKind = {0, 1, 2, 11, 12};
        r.vecOutletProbability = {30, 30, 30, 5, 5};
        r.vecCannonKind = {0, 1, 2, 8, 9, 10};
        r.vecCannonProbability = {20, 20, 20, 10, 10, 20};
        return r;
    }();
    return row;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<GameTreeWriter::Bytes> seeds;
    seeds.push_back(GameTreeWriter::SniperTrackFile(GameTreeWriter::SniperSpiral(400)));
    GameTreeWriter::SniperTrack small = GameTreeWriter::SniperSpiral(40, 100, 100, 60, 40, 2);
    small.firstRecords = 1;
    small.secondRecords = 2;
    seeds.push_back(GameTreeWriter::SniperTrackFile(small));
    FileFuzz::PlantSeeds(*argc, *argv, seeds);
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("snipertrack");
    std::filesystem::create_directories(root / "RiriData" / "ClientSide1");
    KObject::SystemStaticInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = FileFuzz::ScratchRoot("snipertrack");
    FileFuzz::WriteFile(root / kTrackFile, data, size);
    uint32_t seed = uint32_t(size);
    LittleGameTables::SetRandom([&seed] { return int32_t((seed = seed * 1103515245u + 12345u) & 0x7fffffffu); });
    try {
        CJewelSniperGame game;
        const int rc = game.LoadingFile(CJewelSniperGame::kTrackPath);
        Check((rc == 0) == game.HasTrack());
        const int32_t count = int32_t(game.m_vecTrack.size());
        if (rc == 0) {
            Check(!game.m_vecSampledTrack.empty() && game.m_strMapName.size() < CJewelSniperGame::kNameUnits);
            for (int32_t source : {0, count / 2, count - 1}) {
                for (int32_t forward : {0, 1}) {
                    int32_t result = -2;
                    game.GetPointFromDistance(source, result, forward, 32.0f);
                    Check(result >= 0 && result < count);
                }
                int32_t touch = -1, failed = 0;
                game.CalcIsConnect(0, source, touch, failed, 0);
                Check(touch >= -1 && touch < count);
            }
        }
        std::vector<std::unique_ptr<KSniperBallData>> balls;
        for (int i = 0; i < 60; ++i) {
            balls.push_back(std::make_unique<KSniperBallData>());
            game.AddToPool(balls.back().get());
        }
        game.SetConfig({&Row()});
        game.SetDefaultProp();
        game.m_nCannonX = 300;
        game.MoveCannonBy(0);
        for (int tick = 0; tick < 240; ++tick) {
            game.TickGame(1.0 / 30);
            if (tick % 7 == 0) game.ShootBall();
            Check(game.m_vecPool.size() + game.m_vecChain.size() + game.m_vecFlying.size() + game.m_vecTracing.size() ==
                  balls.size());
            for (const KSniperBallData* ball : game.m_vecChain) Check(ball->Point() >= 0 && ball->Point() < count);
        }
        game.ReturnAllBalls();
    } catch (const char16_t*) {
        ResetExceptionHistory();
    }
    LittleGameTables::SetRandom({});
    return 0;
}
