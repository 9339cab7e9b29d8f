// The jewel sniper's game, beside references measured in the same run:
// - a game tick (production, cannon, hit test, push, pull-back, flight and
//   insertion) with a 150-ball chain, against placing the same 150 balls
//   32 apart by a linear scan of the track (target: at least 0.8x: the
//   whole tick costs about what that placement alone would by linear search);
// - GetPointFromDistance by its binary search on the 2,000-point spiral,
//   against a linear scan of the same track for the same points (target: at
//   least 3x; a ball spacing is about 91 points of the track).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "SniperTrackWriter.h"
#include "core/LogManager.h"
#include "minigames/JewelSniperGame.h"
#include "minigames/JewelSniperManager.h"
#include "minigames/LittleGameTables.h"

namespace {

constexpr int kChainBalls = 150;

struct SBenchGame {
    CJewelSniperGame game;
    std::vector<std::unique_ptr<KSniperBallData>> balls;
    SJewelSniperConfig row;

    explicit SBenchGame(const GameTreeWriter::SniperTrack& track) {
        const auto bytes = GameTreeWriter::SniperTrackFile(track);
        game.LoadTrack(bytes.data(), bytes.size());
        for (int i = 0; i < CJewelSniperGame::kPoolSize; ++i) {
            balls.push_back(std::make_unique<KSniperBallData>());
            game.AddToPool(balls.back().get());
        }
        row.nHighScore = 999999;
        row.nBallSpeed = 0;  // the chain stands: every tick does the same work
        row.nCannonSpeed = 900;
        row.vecOutletKind = {0, 1, 2, 3, 11, 12};
        row.vecOutletProbability = {25, 25, 25, 25, 0, 0};
        row.vecCannonKind = row.vecOutletKind;
        row.vecCannonProbability = row.vecOutletProbability;
        game.SetConfig({&row});
        game.SetDefaultProp();
        game.m_dRollIn = 10.0;
        game.m_ChanceEffect.Start(CJewelSniperGame::kStopChain, 1e9);  // nothing enters
        int32_t point = int32_t(game.m_vecTrack.size()) - 200;
        for (int i = 0; i < kChainBalls; ++i) {
            KSniperBallData* ball = game.GetBallFromPool(i % 4);
            ball->MapPoint = float(point);
            ball->ConnectBack = ball->ConnectFront = 1;
            game.m_vecChain.insert(game.m_vecChain.begin(), ball);
            int32_t behind = 0;
            game.GetPointFromDistance(point, behind, 0, 32.0f);
            point = behind;
        }
    }
};

// The point 'distance' from the source by walking the track.
int32_t LinearPoint(const CJewelSniperGame& game, int32_t source, bool forward, float distance) {
    const int32_t count = int32_t(game.m_vecTrack.size());
    for (int32_t i = source; i >= 0 && i < count; i += forward ? 1 : -1)
        if (std::fabs(game.Distance(i, source) - distance) <= CJewelSniperGame::kSearchTolerance) return i;
    return forward ? count - 1 : 0;
}

GameTreeWriter::SniperTrack LongSpiral() { return GameTreeWriter::SniperSpiral(16000, 500, 500, 420, 40, 0.35f); }

void Sniper_Tick150(benchmark::State& state) {
    SBenchGame bench(LongSpiral());
    LittleGameTables::SetRandom([] { return 17; });
    for (auto _ : state) {
        bench.game.TickGame(1.0 / 60);
        benchmark::DoNotOptimize(bench.game.m_vecChain.data());
    }
    if (bench.game.m_vecChain.size() != size_t(kChainBalls)) state.SkipWithError("the chain changed");
    LittleGameTables::SetRandom({});
    state.SetItemsProcessed(state.iterations());
}

void Linear_Place150(benchmark::State& state) {
    SBenchGame bench(LongSpiral());
    for (auto _ : state) {
        int32_t point = bench.game.m_vecChain.front()->Point();
        for (int i = 1; i < kChainBalls; ++i) point = LinearPoint(bench.game, point, true, 32.0f);
        benchmark::DoNotOptimize(point);
    }
    state.SetItemsProcessed(state.iterations());
}

std::vector<int32_t> Sources(const CJewelSniperGame& game) {
    std::vector<int32_t> sources;
    for (int32_t i = 0; i < int32_t(game.m_vecTrack.size()); i += 37) sources.push_back(i);
    return sources;
}

void Sniper_PointFromDistance(benchmark::State& state) {
    SBenchGame bench(GameTreeWriter::SniperSpiral(2000));
    const auto sources = Sources(bench.game);
    for (auto _ : state) {
        for (int32_t s : sources) {
            int32_t result = 0;
            bench.game.GetPointFromDistance(s, result, 1, 32.0f);
            benchmark::DoNotOptimize(result);
            bench.game.GetPointFromDistance(s, result, 0, 32.0f);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(sources.size()) * 2);
}

void Linear_PointFromDistance(benchmark::State& state) {
    SBenchGame bench(GameTreeWriter::SniperSpiral(2000));
    const auto sources = Sources(bench.game);
    for (auto _ : state) {
        for (int32_t s : sources) {
            benchmark::DoNotOptimize(LinearPoint(bench.game, s, true, 32.0f));
            benchmark::DoNotOptimize(LinearPoint(bench.game, s, false, 32.0f));
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(sources.size()) * 2);
}

}  // namespace

BENCHMARK(Sniper_Tick150);
BENCHMARK(Linear_Place150);
BENCHMARK(Sniper_PointFromDistance);
BENCHMARK(Linear_PointFromDistance);

int main(int argc, char** argv) {
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    return KBenchRatioMain(argc, argv,
                           {
                               {"Sniper_Tick150", "Linear_Place150", 0.8},
                               {"Sniper_PointFromDistance", "Linear_PointFromDistance", 3.0},
                           });
}
