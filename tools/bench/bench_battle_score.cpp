// The score answer's cost: reading a 29/7 of 80 entries from its bytes and
// putting them in the score window's order (mode 0, by place; mode 2, own
// side first), against reading it alone, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchRatio.h"
#include "team/BattleGroundMessages.h"

namespace {

constexpr int32_t kBenchEntries = 80;

std::vector<uint8_t> AnswerBytes(uint8_t mode) {
    SBattleScoreAnswer answer;
    answer.byMode = mode;
    answer.byCount = uint8_t(kBenchEntries);
    for (int32_t i = 0; i < kBenchEntries; ++i) {
        SBattleScoreEntry e;
        e.bySide = uint8_t(i % 2);
        e.wPlace = uint16_t((i * 37) % 50 + 1);  // ties included
        e.wValue1 = uint16_t(i);
        e.strName = u"Player name";
        answer.vecEntry.push_back(e);
    }
    CMessageWriter writer;
    answer.Write(writer);
    return std::vector<uint8_t>(writer.Data(), writer.Data() + size_t(writer.Length()));
}

void BM_ScoreAnswer(benchmark::State& state, uint8_t mode, bool order) {
    const std::vector<uint8_t> bytes = AnswerBytes(mode);
    uint64_t sum = 0;
    for (auto _ : state) {
        CMessageReader reader(bytes.data(), bytes.size());
        SBattleScoreAnswer answer;
        answer.Read(reader);
        if (order) {
            const std::vector<uint32_t> rows = BattleScoreOrder(answer.vecEntry, answer.byMode, 0);
            sum += rows.empty() ? 0 : rows.front();
        }
        sum += answer.vecEntry.size();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK_CAPTURE(BM_ScoreAnswer, ReadAndSortByPlace, uint8_t(0), true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScoreAnswer, ReadAndOrderBySide, uint8_t(2), true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScoreAnswer, ReadOnly, uint8_t(0), false)->Unit(benchmark::kMicrosecond);

}  // namespace

// Seven repetitions: the order is about 3 % of a figure, and reading the
// 80 names (an allocation each, and the entry list's growth through the
// pool's size classes) swings a repetition by a fifth at load 35, so a
// median of three could land on one bad draw on either side.
constexpr int kScoreRepetitions = 7;

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {{"BM_ScoreAnswer/ReadAndSortByPlace", "BM_ScoreAnswer/ReadOnly", 0.8},
                            {"BM_ScoreAnswer/ReadAndOrderBySide", "BM_ScoreAnswer/ReadOnly", 0.8}},
                           kScoreRepetitions);
}
