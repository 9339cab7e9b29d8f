#pragma once
// Shared helpers of the network tests (transport and game-client bridge):
// the shared network settings installed on both ends and condition waits
// that end as soon as the condition holds (no fixed sleeps). The network
// thread reads the platform clock; tests drive it with a PlatformClockScope
// (ClockTestSupport.h).
//
// Header-only: it includes the local test server's header, which only the
// test binaries that link the server core (transport_tests,
// korvansgameplay_tests) can see.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "MessageService.h"
#include "TestServer.h"
#include "TransportSettings.h"
#include "TripleDES.h"

namespace nettest {

// Settings of our own for the tests: a table and two key triples drawn from
// a fixed generator. They stand for what a configuration would hold.
inline STransportSettings MakeTestSettings(uint32_t seed = 0x5EED1234u) {
    STransportSettings s;
    uint32_t x = seed;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    for (auto& w : s.scrambleTable) w = next();
    for (auto& b : s.dispatchKeys) b = uint8_t(next());
    for (auto& b : s.loginKeys) b = uint8_t(next());
    return s;
}

// Installs the test settings into the client's transport and returns a
// server configuration that holds the same values.
inline testserver::Config InstallTestNetwork(bool scramble, bool keepAlive = true) {
    const STransportSettings s = MakeTestSettings();
    InstallTransportSettings(s);
    testserver::Config c;
    c.scramble = scramble;
    c.keepAlive = keepAlive;
    c.table = s.scrambleTable;
    c.dispatchKeys = s.dispatchKeys;
    c.permutation = testserver::ScrambledPermutation();
    c.sendCounter = 2040;  // near the wrap, so the counters wrap during the tests
    c.recvCounter = 2045;
    return c;
}

// Polls a condition until it holds or the (generous) time limit passes.
// It yields between reads and never sleeps a fixed time.
inline bool WaitFor(const std::function<bool()>& ready, int timeoutMs = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) return ready();
        std::this_thread::yield();
    }
    return true;
}

// A game message: header then payload.
inline std::vector<uint8_t> GameMessage(uint8_t route, uint8_t mainType, uint8_t sub, const std::vector<uint8_t>& payload = {}) {
    std::vector<uint8_t> m = {route, 0, mainType, sub};
    m.insert(m.end(), payload.begin(), payload.end());
    return m;
}

// Takes every message the connection has received so far, oldest first.
inline std::vector<std::vector<uint8_t>> PopAllReceived(CMessageConnection* c) {
    std::vector<std::vector<uint8_t>> out;
    CMessageBlock* b = nullptr;
    while (c->PopRecv(&b) == 1) {
        out.emplace_back(b->rd_ptr(), b->rd_ptr() + b->length());
        b->Release();
    }
    return out;
}

inline std::u16string Utf16Decimal(int value) {
    const std::string narrow = std::to_string(value);
    return std::u16string(narrow.begin(), narrow.end());
}

}  // namespace nettest
