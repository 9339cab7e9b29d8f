// The name plates' PvP look-ups: for 500 pawns the stage, the title, the
// totem and the name colour of each one's prestige (the sample's three
// stage pairs and three colours), against the same four look-ups written
// plainly over fixed arrays, measured in the same run. (A loop that only
// reads the values is no reference: the compiler turns it into a few
// vector adds, so its time says nothing about the look-ups' work.)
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

// The same answers from arrays a programmer would write by hand: the
// thresholds side by side, the names as pointers, one walk a table.
void BM_PlainLookUps(benchmark::State& state) {
    static constexpr int32_t kPositive[] = {100, 1000, 5000}, kNegative[] = {-100, -1000, -5000};
    static constexpr int32_t kColourBelow[] = {-100, -1000, -5000};
    static const KBasicString kTitles[2][3] = {{KBasicString(u"Rogue"), KBasicString(u"Outlaw"), KBasicString(u"Villain")},
                                               {KBasicString(u"Brave"), KBasicString(u"Valiant"), KBasicString(u"Champion")}};
    static const KBasicString kTotems[2][3] = {{KBasicString(u"N1"), KBasicString(u"N2"), KBasicString(u"N3")},
                                               {KBasicString(u"P1"), KBasicString(u"P2"), KBasicString(u"P3")}};
    static const KColor kColours[] = {{255, 255, 160, 160}, {255, 255, 80, 80}, {255, 200, 0, 0}};
    const std::vector<int16_t> values = Prestige();
    uint64_t sum = 0;
    for (auto _ : state) {
        for (int16_t value : values) {
            const int32_t v = value;
            int32_t stage = 0;
            if (v >= kPositive[0] || v <= kNegative[0]) {
                const int32_t* table = v > 0 ? kPositive : kNegative;
                stage = 3;
                for (int32_t i = 1; i < 3; ++i)
                    if (v > 0 ? v < table[i] : v > table[i]) {
                        stage = i;
                        break;
                    }
            }
            const KBasicString* title = stage > 0 ? &kTitles[v > 0][stage - 1] : nullptr;
            const KBasicString* totem = stage > 0 ? &kTotems[v > 0][stage - 1] : nullptr;
            const KColor* colour = nullptr;
            if (v <= kColourBelow[0]) {
                colour = &kColours[2];
                for (int32_t i = 1; i < 3; ++i)
                    if (v > kColourBelow[i]) {
                        colour = &kColours[i - 1];
                        break;
                    }
            }
            sum += uint64_t(stage) + (title ? 1 : 0) + (totem ? 2 : 0) + (colour ? colour->r : 0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPawns);
}

BENCHMARK(BM_PvpLookUps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLookUps)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_PvpLookUps", "BM_PlainLookUps", 0.05}});
}
