// The name plates' PvP look-ups: for 500 pawns the stage, the title, the
// totem and the name colour of each one's prestige (the sample's three
// stage pairs and three colours), against reading the 500 prestige values
// alone, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchRatio.h"
#include "pvp/PVPManager.h"

namespace {

constexpr int32_t kPawns = 500;

CPVPManager* Tables() {
    CPVPManager* pvp = CPVPManager::Instance();
    auto stage = [](int32_t threshold, const char16_t* title, const char16_t* totem) {
        SPVPPrestigeStage s;
        s.m_nThreshold = threshold;
        s.m_strTitle = KBasicString(title);
        s.m_strTotem = KBasicString(totem);
        return s;
    };
    pvp->SetStageTables({stage(100, u"Brave", u"P1"), stage(1000, u"Valiant", u"P2"), stage(5000, u"Champion", u"P3")},
                        {stage(-100, u"Rogue", u"N1"), stage(-1000, u"Outlaw", u"N2"), stage(-5000, u"Villain", u"N3")},
                        {{-100, {255, 255, 160, 160}}, {-1000, {255, 255, 80, 80}}, {-5000, {255, 200, 0, 0}}});
    pvp->m_bPVPFlag = 1;
    return pvp;
}

std::vector<int16_t> Prestige() {
    std::vector<int16_t> values;
    for (int32_t i = 0; i < kPawns; ++i) values.push_back(int16_t((i * 7919) % 20001 - 10000));
    return values;
}

void BM_PvpLookUps(benchmark::State& state) {
    const CPVPManager* pvp = Tables();
    const std::vector<int16_t> values = Prestige();
    uint64_t sum = 0;
    for (auto _ : state) {
        for (int16_t v : values) {
            const int32_t stage = pvp->GetPVPStagePrestige(v);
            const KBasicString* title = pvp->GetPVPStagePrestigeTitle(stage, v > 0);
            const KBasicString* totem = pvp->GetPVPStagePrestigeTotem(stage, v > 0);
            const KColor* colour = pvp->CalcNameColor(v);
            sum += uint64_t(stage) + (title ? 1 : 0) + (totem ? 2 : 0) + (colour ? colour->r : 0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPawns);
}

void BM_PrestigeRead(benchmark::State& state) {
    const std::vector<int16_t> values = Prestige();
    uint64_t sum = 0;
    for (auto _ : state) {
        for (int16_t v : values) {
            benchmark::DoNotOptimize(v);
            sum += uint64_t(int64_t(v));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPawns);
}

BENCHMARK(BM_PvpLookUps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrestigeRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_PvpLookUps", "BM_PrestigeRead", 0.05}});
}
