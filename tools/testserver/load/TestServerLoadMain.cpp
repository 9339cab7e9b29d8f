// Load on a running local test server (scripts/testserver-load starts one):
//
//   testserver_load --keys FILE --game-port N --login-port N [--pid PID]
//                   [--clients N] [--rounds N] [--account NAME:PASSWORD]
//                   [--character ID] [--creator NAME:PASSWORD]
//   testserver_load --help
//
// A crowd of clients (LoadCrowd.h) enters the world and holds its sessions,
// floods the game server, logs in wrongly and fills the creator account
// with characters, while a good client logs in, enters and walks into the
// sample warp. Prints what each side did and, with --pid, the server
// process's memory (resident now and at its peak, from /proc) before, with
// the crowd in the world, after the load and after the crowd left. Exits 0
// when the good client was served at every step and the crowd saw nothing
// it did not expect.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "LoadCrowd.h"
#include "TestServer.h"

namespace {

const char kLoadUsage[] =
    "usage: testserver_load --keys FILE --game-port N --login-port N [--pid PID] [--clients N]\n"
    "                       [--rounds N] [--account NAME:PASSWORD] [--character ID]\n"
    "                       [--creator NAME:PASSWORD]\n"
    "\n"
    "  --keys FILE              the server's key file ([NETWORK] DISPATCHDESKEY, LOGINDESKEY,\n"
    "                           TRANSPORTSCRAMBLETABLE)\n"
    "  --game-port N            the game server's port on 127.0.0.1\n"
    "  --login-port N           the login service's port on 127.0.0.1\n"
    "  --pid PID                the server's process: its memory is reported\n"
    "  --clients N              the crowd besides the good client (default 100)\n"
    "  --rounds N               junk blocks each flooder sends (default 48)\n"
    "  --account NAME:PASSWORD  the good client's account (default tester:secret)\n"
    "  --character ID           the good client's character (default 1001)\n"
    "  --creator NAME:PASSWORD  the account the creators fill (default crowd:crowd)\n";

// "VmRSS 12345 kB, VmHWM 23456 kB" of a process, or why not.
std::string LoadMemoryOf(long pid) {
    if (pid <= 0) return "(no --pid)";
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    if (!status) return "(no process " + std::to_string(pid) + ")";
    std::string line, out;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0 && line.rfind("VmHWM:", 0) != 0) continue;
        std::istringstream words(line);
        std::string key, value, unit;
        words >> key >> value >> unit;
        if (!out.empty()) out += ", ";
        out += (key == "VmRSS:" ? "resident " : "peak ") + value + " " + unit;
    }
    return out.empty() ? "(no memory lines)" : out;
}

bool LoadSplitPair(const std::string& v, std::string* a, std::string* b) {
    const size_t colon = v.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    *a = v.substr(0, colon);
    *b = v.substr(colon + 1);
    return true;
}

long LoadNumber(const std::string& v, long least, long most, bool* ok) {
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end != '\0' || n < least || n > most) *ok = false;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    testserver::LoadPlan plan;
    std::string keys, account = "tester", password = "secret";
    long pid = 0;
    uint64_t character = 1001;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--help" || a == "-h") {
            std::fputs(kLoadUsage, stdout);
            return 0;
        } else if (a == "--keys") {
            keys = next();
        } else if (a == "--game-port") {
            plan.gamePort = uint16_t(LoadNumber(next(), 1, 65535, &ok));
        } else if (a == "--login-port") {
            plan.loginPort = uint16_t(LoadNumber(next(), 1, 65535, &ok));
        } else if (a == "--pid") {
            pid = LoadNumber(next(), 1, 1L << 30, &ok);
        } else if (a == "--clients") {
            plan.clients = size_t(LoadNumber(next(), 4, 250, &ok));
        } else if (a == "--rounds") {
            plan.floodRounds = int(LoadNumber(next(), 0, 100000, &ok));
        } else if (a == "--account") {
            ok = LoadSplitPair(next(), &account, &password) && ok;
        } else if (a == "--character") {
            character = uint64_t(LoadNumber(next(), 1, 0x7FFFFFFF, &ok));
        } else if (a == "--creator") {
            ok = LoadSplitPair(next(), &plan.creatorAccount, &plan.creatorPassword) && ok;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "testserver_load: bad argument %s\n%s", a.c_str(), kLoadUsage);
            return 2;
        }
    }
    if (keys.empty() || !plan.gamePort || !plan.loginPort) {
        std::fputs(kLoadUsage, stderr);
        return 2;
    }
    testserver::Config keyed;
    std::string error;
    const size_t slash = keys.find_last_of('/');
    if (!testserver::LoadKeyFile(keys, slash == std::string::npos ? "." : keys.substr(0, slash), &keyed, &error)) {
        std::fprintf(stderr, "testserver_load: %s\n", error.c_str());
        return 1;
    }
    plan.dispatchKeys = keyed.dispatchKeys;
    plan.loginKeys = keyed.loginKeys;

    int failures = 0;
    auto step = [&](const char* what, bool passed, const std::string& why) {
        std::printf("%-44s %s%s%s\n", what, passed ? "ok" : "FAILED", passed ? "" : ": ", passed ? "" : why.c_str());
        if (!passed) ++failures;
        std::fflush(stdout);
        return passed;
    };
    std::printf("server memory before:        %s\n", LoadMemoryOf(pid).c_str());
    std::string why;
    testserver::LoadGoodClient good(plan, account, password, character);
    if (!step("good client: login", good.LogIn(&why), why) || !step("good client: enters", good.Enter(&why), why))
        return 1;
    testserver::LoadCrowd crowd(plan);
    crowd.Start();
    const bool entered = crowd.WaitEntered(plan.timeoutMs * 2);
    step("crowd: every client entered", entered, "see the failures below");
    std::printf("server memory, crowd in:     %s\n", LoadMemoryOf(pid).c_str());
    step("good client: warp during the load", good.Warp(&why), why);
    crowd.WaitDone();
    std::vector<std::u16string> names;
    step("good client: its characters after the load", good.ListCharacters(&names, &why), why);
    step("good client: warp after the load", good.Warp(&why), why);
    std::printf("server memory after the load: %s\n", LoadMemoryOf(pid).c_str());
    const testserver::LoadTally tally = crowd.Tally();
    crowd.Close();
    std::printf("crowd: %zu entered of %zu; %llu bytes flooded; %zu wrong logins refused; %zu characters created, "
                "%zu creations refused as the list was full; %zu lists read (the largest %zu characters)\n",
                tally.entered, plan.clients, static_cast<unsigned long long>(tally.floodBytes), tally.wrongLoginsRefused,
                tally.created, tally.createRefusedFull, tally.listsRead, tally.largestList);
    for (const std::string& failure : tally.failures) std::printf("crowd failure: %s\n", failure.c_str());
    failures += int(tally.failures.size());
    step("good client: warp with the crowd gone", good.Warp(&why), why);
    std::printf("server memory, crowd gone:   %s\n", LoadMemoryOf(pid).c_str());
    std::printf("testserver_load: %s\n", failures ? "FAILED" : "PASSED");
    return failures ? 1 : 0;
}
