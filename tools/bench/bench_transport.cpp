// Transport throughput:
//   - BM_TransportScramble: scrambling and descrambling whole 8200-byte
//     blocks (bytes per second of both steps together);
//   - BM_SmallMessagesLoopback: small game messages from the client's
//     transport to the local test server over loopback, flushed once per
//     batch like a frame (messages per second, delivery included).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "BenchRatio.h"
#include "MessageService.h"
#include "NetScramble.h"
#include "TestServer.h"
#include "TransportSettings.h"

namespace {

// The table comes from a fixed seed, so every run scrambles with the same words. The seed must not
// be zero, since these shifts and xors would then give nothing but zeros.
STransportSettings BenchSettings() {
    STransportSettings s;
    uint32_t x = 0xBEEF1234u;
    for (auto& w : s.scrambleTable) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        w = x;
    }
    // The cast wraps at 256: index 36 gives 253 and index 37 gives 4.
    for (size_t i = 0; i < s.dispatchKeys.size(); ++i) s.dispatchKeys[i] = uint8_t(i * 7 + 1);
    s.loginKeys = s.dispatchKeys;
    return s;
}

void BM_TransportScramble(benchmark::State& state) {
    InstallTransportSettings(BenchSettings());
    std::vector<uint8_t> block(8200);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i);
    // Both directions start from the same value and cover the same 2050 words per pass, each with
    // its own variable passed by address.
    uint16_t send = 17, recv = 17;
    for (auto _ : state) {
        TransportScrambleWords(block.data(), block.size() / 4, &send);
        TransportDescrambleWords(block.data(), block.size() / 4, &recv);
        benchmark::DoNotOptimize(block.data());
    }
    // A block counts once per iteration although it is both scrambled and descrambled.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}
BENCHMARK(BM_TransportScramble);

void BM_SmallMessagesLoopback(benchmark::State& state) {
    const bool scramble = state.range(0) != 0;
    const int perFrame = int(state.range(1));
    const STransportSettings settings = BenchSettings();
    InstallTransportSettings(settings);
    testserver::Config config;
    // The server takes the table and keys the client side has installed, so both ends work from
    // the same settings.
    config.scramble = scramble;
    config.table = settings.scrambleTable;
    config.dispatchKeys = settings.dispatchKeys;
    config.permutation = testserver::IdentityPermutation();
    config.keepMessages = false;
    testserver::Server server(config);
    if (!server.Start()) {
        state.SkipWithError("test server did not start");
        return;
    }
    CMessageService service;
    service.Start();
    CMessageConnection* conn = nullptr;
    if (service.Connect("127.0.0.1", server.Port(), &conn, 1000) != 1) {
        state.SkipWithError("no connection");
        return;
    }
    uint8_t message[32] = {3, 0, 35, 1};
    // A running total over all iterations, because the server's count is compared with it: at 100
    // messages a batch, the third wait is for 300.
    uint64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i) {
            // The index wraps at 256, so a batch of 1000 repeats values in this byte.
            message[4] = uint8_t(i);
            conn->PutMessage(message, sizeof(message));
        }
        conn->Flush();
        sent += uint64_t(perFrame);
        // Delivery is part of what is measured.
        server.WaitUntil([sent](const testserver::Stats& s, const auto&) { return s.messages >= sent; }, 10000);
    }
    state.SetItemsProcessed(int64_t(sent));
    conn->Close();
    service.Stop();
    server.Stop();
}
// The first argument switches scrambling, the second is the batch size. Wall time is used because
// the loop waits for delivery, which this thread's CPU time would largely miss.
BENCHMARK(BM_SmallMessagesLoopback)->Args({0, 1})->Args({0, 100})->Args({1, 100})->Args({0, 1000})->Args({1, 1000})->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return KBenchMain(argc, argv); }
