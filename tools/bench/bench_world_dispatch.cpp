// The world's messages to 500 NPCs: a 35/1 (move), 36/4 (information
// update) and 43/1 (attack) for each pawn, every message received into its
// own block, decoded and handed through the dispatcher to the bridge's
// handlers, which find the pawn by its id and apply the message, against
// receiving and releasing the same blocks alone (header read), measured in
// the same run (target >= 0.25x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchLevel.h"
#include "BenchRatio.h"
#include "MessageBlockQueue.h"
#include "bridge/GameClientBridge.h"
#include "core/LogManager.h"
#include "core/KMath.h"
#include "items/WeaponManager.h"
#include "pawn/KAIController.h"
#include "pawn/KNPCBase.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"
#include "world/NPCManager.h"

namespace {

constexpr int kWorldPawns = 500;
uint64_t g_uWorldSink = 0;

struct WorldDispatchBench {
    KLevel* level = nullptr;
    GameClientBridge bridge;
    std::vector<KNPCBase*> npcs;
    std::vector<std::vector<uint8_t>> messages;

    static std::vector<uint8_t> Message(GameClientBridge& bridge, uint8_t main, uint8_t sub, uint64_t id,
                                        const std::vector<uint8_t>& rest) {
        std::vector<uint8_t> m = {uint8_t(eDestServerType_Client), 0, uint8_t(bridge.EncodeMainType(main)), sub};
        for (int i = 0; i < 8; ++i) m.push_back(uint8_t(id >> (8 * i)));
        m.insert(m.end(), rest.begin(), rest.end());
        return m;
    }

    WorldDispatchBench() {
        level = BenchGrassLevel(u"FLAT", 1024, 1024);
        // NPC id 0's record and the default weapon effect the pawns are
        // built from (a pawn without them is refused and has no controller).
        AddBenchNpcRecords();
        for (int i = 0; i < kWorldPawns; ++i) {
            auto* npc = static_cast<KNPCBase*>(KObject::CreateObject(KRUNTIME_CLASS(KNPCBase)));
            const float x = float((i % 25) * 32 - 400), y = float((i / 25) * 32 - 320);
            npc->SetPosition(KVector3{x, y, 0.0f});
            level->RegKActor(npc, 1);
            npc->m_nNPCID = 0;  // the bench's NPC record
            npc->InitProperties();
            if (!npc->GetController()) {
                std::fprintf(stderr, "bench_world_dispatch: NPC %d was refused\n", i);
                std::exit(1);
            }
            npcs.push_back(npc);
            const uint64_t id = 0x100000000ull + uint64_t(i);
            bridge.BindKActor(uint32_t(id), uint32_t(id >> 32), npc);
            // Server coordinates: world + 512, times 8 for the move record.
            const uint16_t sx = uint16_t((x + 512.0f) * 8.0f), sy = uint16_t((y + 512.0f) * 8.0f);
            const uint16_t dx = uint16_t(sx + 160);
            messages.push_back(Message(bridge, 35, 1, id,
                                       {0, 0, 0, 0, uint8_t(sx), uint8_t(sx >> 8), uint8_t(sy), uint8_t(sy >> 8),
                                        uint8_t(dx), uint8_t(dx >> 8), uint8_t(sy), uint8_t(sy >> 8)}));
            messages.push_back(Message(bridge, 36, 4, id, {10, 0, 0, 0, 1, 0, 0, 0}));
            const uint16_t ax = uint16_t(x + 512.0f), ay = uint16_t(y + 512.0f);
            std::vector<uint8_t> atk = {0, 1, 0, 0, uint8_t(ax), uint8_t(ax >> 8), uint8_t(ay), uint8_t(ay >> 8)};
            for (int b = 0; b < 8; ++b) atk.push_back(uint8_t(0x100000000ull >> (8 * b)));
            messages.push_back(Message(bridge, 43, 1, id, atk));
        }
    }
};

WorldDispatchBench& World() {
    static WorldDispatchBench world;
    return world;
}

// What the network thread hands the owner: one block per message.
CMessageBlock* Receive(const std::vector<uint8_t>& bytes) {
    CMessageBlock* block = CMessageBlock::Create(uint32_t(bytes.size()));
    block->Append(bytes.data(), uint32_t(bytes.size()));
    return block;
}

void Engine_DispatchWorldMessagesTo500Pawns(benchmark::State& state) {
    WorldDispatchBench& w = World();
    CLogManager::Instance()->SetLogLevel(10);  // logging off: the figure is the dispatch
    for (auto _ : state) {
        for (const std::vector<uint8_t>& bytes : w.messages) {
            CMessageBlock* block = Receive(bytes);
            CMessageReader message(block);
            SProtoHeader header{};
            ReadProtoHeader(message, header);
            block->m_nRead += kProtoHeaderBytes;
            CMessageReader payload(block);
            g_uWorldSink += uint64_t(w.bridge.DispatchMessage(uint8_t(w.bridge.DecodeMainType(header.yMainFuncType)),
                                                              header.byCmdType, payload) + 2);
            block->Release();
        }
        state.PauseTiming();
        for (KNPCBase* npc : w.npcs) npc->GetController()->ClearCmd();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(g_uWorldSink);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.messages.size()));
}
BENCHMARK(Engine_DispatchWorldMessagesTo500Pawns)->Unit(benchmark::kMicrosecond);

void Reference_ReceiveAndReleaseAlone(benchmark::State& state) {
    WorldDispatchBench& w = World();
    for (auto _ : state) {
        for (const std::vector<uint8_t>& bytes : w.messages) {
            CMessageBlock* block = Receive(bytes);
            CMessageReader message(block);
            SProtoHeader header{};
            ReadProtoHeader(message, header);
            g_uWorldSink += header.yMainFuncType;
            block->Release();
        }
        state.PauseTiming();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(g_uWorldSink);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.messages.size()));
}
BENCHMARK(Reference_ReceiveAndReleaseAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {{"Engine_DispatchWorldMessagesTo500Pawns", "Reference_ReceiveAndReleaseAlone", 0.25}});
}
