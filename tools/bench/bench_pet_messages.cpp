// The pet messages (main type 82) to a main player with six pets, against
// receiving and releasing the same messages alone.
//
// One step is a mix of four messages through the bridge's pet dispatcher:
// 82/0 (one attribute, the hunger of the fourth pet), 82/2 (a whole pet
// block updating the fifth pet, reason 1), 82/19 (a pet pawn's display
// data, its pawn not in view) and 82/21 (eight cool-downs of the pet on
// duty). The reference copies each message into a fresh buffer, as the
// transport hands it over, reads its sub command and frees it.
//
// Target: >= 0.05x (medians of three in one run).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/LogManager.h"
#include "pawn/KPlayerBase.h"
#include "pets/PetMessages.h"
#include "pets/PlayerPetState.h"

namespace {

class BenchPlayer : public KPlayerBase {
public:
    BenchPlayer() {
        m_bDestroyed = 0;
        m_bMainPlayer = 1;
    }
};

struct SPetMessage {
    uint8_t sub = 0;
    std::vector<uint8_t> payload;
};

SPetBlock BenchBlock(uint64_t id) {
    SPetBlock b;
    b.qwPetID = id;
    b.wKindID = 54;
    b.byLevel = 10;
    b.byState = 1;
    b.byNameLen = 5;
    std::memcpy(b.szName, u"Ember", 10);
    b.bySkillCount = 4;
    for (uint32_t i = 0; i < 4; ++i) {
        b.adwSkillID[i] = 100 + i;
        b.abySkillLev[i] = 1;
    }
    for (float& f : b.afAttr) f = 2.5f;
    return b;
}

std::vector<SPetMessage> Mix() {
    std::vector<SPetMessage> mix;
    std::vector<uint8_t> attr(28, 0);
    attr[8] = 4;
    attr[17] = 3;
    attr[20] = 0x10;
    mix.push_back({0, attr});
    SPetBlock update = BenchBlock(5);
    update.byOperation = 1;
    update.byReason = 1;
    mix.push_back({2, update.Bytes()});
    std::vector<uint8_t> pawn(24 + 10, 0);
    pawn[0] = 0x99;
    pawn[17] = 5;
    mix.push_back({19, pawn});
    std::vector<uint8_t> cds(16 + 8 * 8, 0);
    cds[8] = 8;
    for (size_t i = 0; i < 8; ++i) {
        cds[16 + 8 * i] = uint8_t(i + 1);
        cds[18 + 8 * i] = 25;
    }
    mix.push_back({21, cds});
    return mix;
}

struct PetBenchWorld {
    PetBenchWorld() {
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        previous = CSysFunctionManager::Instance()->m_pFunctionOption;
        options.SetValue(FO_ENABLEPETSYS, 1);
        CSysFunctionManager::Instance()->m_pFunctionOption = &options;
        KPlayerBase::s_pMainPlayer = &player;
        std::vector<SPetBlock> pets;
        for (uint64_t id = 1; id <= 6; ++id) pets.push_back(BenchBlock(id));
        ReplaceAllPetAttrInfo(player, pets, 3);
        player.PetState().m_qwSummonPetID = 1;
        mix = Mix();
    }
    ~PetBenchWorld() {
        KPlayerBase::s_pMainPlayer = nullptr;
        CSysFunctionManager::Instance()->m_pFunctionOption = previous;
        player.m_bDestroyed = 1;
    }
    CFunctionOption options{};
    CFunctionOption* previous = nullptr;
    BenchPlayer player;
    GameClientBridge bridge;
    std::vector<SPetMessage> mix;
};

void Game_PetMessages(benchmark::State& state) {
    PetBenchWorld world;
    if (world.player.PetState().m_PetList.Count() != 6) {
        state.SkipWithError("the six pets were not built");
        return;
    }
    for (auto _ : state) {
        for (const SPetMessage& m : world.mix) {
            auto received = std::make_unique<std::vector<uint8_t>>(m.payload);
            CMessageReader reader(received->data(), received->size());
            benchmark::DoNotOptimize(world.bridge.ProcessPetCommand(m.sub, reader));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(world.mix.size()));
}

void Reference_ReceiveAndRelease(benchmark::State& state) {
    const std::vector<SPetMessage> mix = Mix();
    for (auto _ : state) {
        for (const SPetMessage& m : mix) {
            auto received = std::make_unique<std::vector<uint8_t>>(m.payload);
            CMessageReader reader(received->data(), received->size());
            uint8_t first = 0;
            reader.ReadU8(first);
            benchmark::DoNotOptimize(first);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(mix.size()));
}

}  // namespace

BENCHMARK(Game_PetMessages);
BENCHMARK(Reference_ReceiveAndRelease);

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"Game_PetMessages", "Reference_ReceiveAndRelease", 0.05}});
}
