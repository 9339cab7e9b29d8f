// The game's message dispatch: 100,000 received messages in the mix of a
// play session (moves and information updates most, then skills, spawns and
// destructions, chat, game information, the backpack, and a few of the
// rest), each decoded (header, main-type unmapping) and handed through the
// routing table to the handler attached for its main type, against reading
// the same bytes with the bounded reader alone (the header, then the
// payload the way the handlers read it).
//
// The handlers attached here stand in for the game's: each reads its whole
// payload in 32-bit words and answers 0, so the figure is the cost of the
// dispatch itself and stays comparable as the game's handlers are built.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "BenchRatio.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KObject.h"

namespace {

// One kind of message of the mix: main type, sub command, payload bytes,
// and its share in percent.
struct SDispatchMix {
    uint8_t mainType, byCmdType;
    uint16_t payload;
    int32_t percent;
};
constexpr SDispatchMix kDispatchMix[] = {
    {35, 1, 24, 40},  // moves
    {36, 2, 16, 14},  // information updates
    {42, 3, 32, 10},  // skills
    {7, 1, 120, 8},   // spawns
    {8, 1, 8, 6},     // destructions
    {20, 1, 80, 5},   // chat
    {9, 4, 40, 4},    // game information
    {46, 2, 48, 4},   // backpack
    {22, 1, 24, 2},   // team
    {82, 1, 32, 2},   // pets
    {56, 5, 40, 2},   // missions
    {54, 1, 64, 2},   // NPC talk
    {61, 1, 16, 1},   // PvP
};
constexpr int32_t kDispatchMessages = 100000;

uint64_t g_uDispatchSink = 0;

// What every handler (and the reference) does with a payload.
inline void DispatchReadPayload(KByteReader& message) {
    uint32_t word = 0, sum = 0;
    while (message.ReadU32(word)) sum += word;
    uint8_t byte = 0;
    while (message.ReadU8(byte)) sum += byte;
    g_uDispatchSink += sum;
}

int DispatchStandIn(uint8_t, CMessageReader& message) {
    DispatchReadPayload(message);
    return 0;
}

struct DispatchWorld {
    GameClientBridge bridge;
    std::vector<uint8_t> bytes;                   // the messages one after another, as received
    std::vector<std::pair<size_t, size_t>> spans;  // offset and length of each
    bool ready = true;

    DispatchWorld() {
        KObject::SystemStaticInit();
        for (const SDispatchMix& kind : kDispatchMix) {
            const char16_t* receiver = nullptr;
            for (const SMainTypeRoute& route : GameClientBridge::Routes())
                if (route.mainType == kind.mainType && route.gate < 0 && route.pickSwitch < 0) receiver = route.receiver;
            if (!receiver) {
                ready = false;
                return;
            }
            GameMessageReceivers::Attach(kind.mainType, receiver, &DispatchStandIn);
        }
        // A deterministic interleaving of the mix, with payload bytes that
        // vary from message to message.
        uint32_t x = 0x2545F491u;
        for (int32_t i = 0; i < kDispatchMessages; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            int32_t pick = int32_t(x % 100);
            const SDispatchMix* kind = &kDispatchMix[0];
            for (const SDispatchMix& k : kDispatchMix) {
                if (pick < k.percent) {
                    kind = &k;
                    break;
                }
                pick -= k.percent;
            }
            const size_t at = bytes.size();
            bytes.push_back(uint8_t(eDestServerType_Client));
            bytes.push_back(0);
            bytes.push_back(uint8_t(bridge.EncodeMainType(kind->mainType)));
            bytes.push_back(kind->byCmdType);
            for (uint16_t b = 0; b < kind->payload; ++b) bytes.push_back(uint8_t(x >> (b % 24)));
            spans.emplace_back(at, bytes.size() - at);
        }
    }
};

DispatchWorld& TheDispatchWorld() {
    static DispatchWorld world;
    return world;
}

void Engine_DispatchSessionMix(benchmark::State& state) {
    DispatchWorld& w = TheDispatchWorld();
    if (!w.ready) {
        state.SkipWithError("a main type of the mix has no plain route");
        return;
    }
    for (auto _ : state) {
        for (const auto& [at, length] : w.spans) {
            CMessageReader message(w.bytes.data() + at, length);
            SProtoHeader header{};
            if (!ReadProtoHeader(message, header) || header.byDestServerType != eDestServerType_Client) {
                state.SkipWithError("bad header");
                return;
            }
            const int mainType = w.bridge.DecodeMainType(header.yMainFuncType);
            if (w.bridge.DispatchMessage(uint8_t(mainType), header.byCmdType, message) != 0) {
                state.SkipWithError("not handled");
                return;
            }
        }
    }
    benchmark::DoNotOptimize(g_uDispatchSink);
    state.SetItemsProcessed(int64_t(state.iterations()) * kDispatchMessages);
}
BENCHMARK(Engine_DispatchSessionMix)->Unit(benchmark::kMicrosecond);

void Reference_ReadSessionMix(benchmark::State& state) {
    DispatchWorld& w = TheDispatchWorld();
    for (auto _ : state) {
        for (const auto& [at, length] : w.spans) {
            CMessageReader message(w.bytes.data() + at, length);
            SProtoHeader header{};
            if (!ReadProtoHeader(message, header)) {
                state.SkipWithError("bad header");
                return;
            }
            g_uDispatchSink += header.yMainFuncType;
            DispatchReadPayload(message);
        }
    }
    benchmark::DoNotOptimize(g_uDispatchSink);
    state.SetItemsProcessed(int64_t(state.iterations()) * kDispatchMessages);
}
BENCHMARK(Reference_ReadSessionMix)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"Engine_DispatchSessionMix", "Reference_ReadSessionMix", 0.5}});
}
