// The local test server from the command line:
//
//   testserver --keys FILE [--table-folder DIR] [--port N] [--scramble]
//              [--no-keepalive] [--identity-permutation]
//
// FILE holds section [NETWORK] with DISPATCHDESKEY and
// TRANSPORTSCRAMBLETABLE, the same values the client's system configuration
// holds. Listens on 127.0.0.1 only, performs the dispatch handshake and
// prints every message the client sends, until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TestServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    testserver::Config config;
    config.permutation = testserver::ScrambledPermutation();
    std::string keys, tableFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--keys") keys = next();
        else if (a == "--table-folder") tableFolder = next();
        else if (a == "--port") config.port = uint16_t(std::atoi(next().c_str()));
        else if (a == "--scramble") config.scramble = true;
        else if (a == "--no-keepalive") config.keepAlive = false;
        else if (a == "--identity-permutation") config.permutation = testserver::IdentityPermutation();
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (keys.empty()) {
        std::fprintf(stderr, "usage: testserver --keys FILE [--table-folder DIR] [--port N] [--scramble] [--no-keepalive]\n");
        return 2;
    }
    if (tableFolder.empty()) {
        const size_t slash = keys.find_last_of('/');
        tableFolder = slash == std::string::npos ? "." : keys.substr(0, slash);
    }
    std::string error;
    if (!testserver::LoadKeyFile(keys, tableFolder, &config, &error)) {
        std::fprintf(stderr, "testserver: %s\n", error.c_str());
        return 1;
    }
    testserver::Server server(config);
    if (!server.Start()) {
        std::fprintf(stderr, "testserver: cannot listen on 127.0.0.1:%u\n", unsigned(config.port));
        return 1;
    }
    std::printf("testserver listening on 127.0.0.1:%u\n", unsigned(server.Port()));
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    size_t shown = 0;
    while (!g_stop) {
        server.WaitUntil([&](const testserver::Stats&, const std::vector<testserver::Message>& r) { return r.size() > shown; }, 200);
        const auto received = server.Received();
        for (; shown < received.size(); ++shown) {
            const auto& m = received[shown];
            std::printf("recv route %u main %u sub %u, %zu bytes\n", m.route(), m.mainType(), m.subCommand(), m.bytes.size());
        }
        if (received.size() < shown) shown = received.size();  // a new client
        std::fflush(stdout);
    }
    server.Stop();
    return 0;
}
