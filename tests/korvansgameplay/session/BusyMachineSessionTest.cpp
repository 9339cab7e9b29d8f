// The busy-machine check: a played session's frames do not depend on how
// fast the machine draws them. busy-machine.session (the character screen
// after its camera glide, and a fight on the map) is played twice through
// tools/session/run-session: once as the machine is, once with the client
// held to a few cores that threads of this test keep busy the whole time
// (the client then draws its frames several times slower, as beside other
// work). Both runs pass their assert-shot steps against the references in
// busy-machine.refs/, and the two runs' frames at each of those steps, and
// at its screenshot of the character screen's camera half-way through its
// glide, are the same within the step's shot tolerance. A glide or a fade
// that moved by the wall clock would stand elsewhere in the slowed run's
// half-way frame than in the quiet one's.
//
// The load costs CPU time while the slowed run lasts, so it takes only as
// many cores as it saturates (kLoadedCores), not the machine's all.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "GfxImage.h"
#include "SessionImage.h"
#include "SessionScript.h"
#include "SanitizerReports.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLoadedCores = 2;

// A sanitizer build's client draws several times slower: each step's
// wall-clock limit grows with it, in both runs.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSlowBuildScale = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr int kSlowBuildScale = 4;
#else
constexpr int kSlowBuildScale = 1;
#endif
#else
constexpr int kSlowBuildScale = 1;
#endif

std::string TimeoutScale(int scale) {
    return "KORVANS_SESSION_TIMEOUT_SCALE=" + std::to_string(scale * kSlowBuildScale) + " ";
}

fs::path SessionFile() { return KorvansSourceDir() / "tests" / "korvansgameplay" / "session" / "busy-machine.session"; }

// Runs the session in its own tree; the runner's output, and whether it passed.
bool RunSession(const fs::path& tree, const std::string& environment, std::string* output) {
    std::error_code ec;
    fs::remove_all(tree, ec);
    fs::create_directories(tree.parent_path(), ec);
    // The thread sanitizer build's programs read the test binaries'
    // suppressions.
    const std::string command = SanitizerProgramEnvironment() + environment + "'" +
                                (KorvansSourceDir() / "tools" / "session" / "run-session").string() + "' --build '" +
                                KorvansBinaryDir().string() + "' --tree '" + tree.string() + "' '" +
                                SessionFile().string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        output->append(buffer);
        // The client's progress lines go on at once: a run stopped by the
        // test's time limit still shows the step it reached.
        if (std::strncmp(buffer, "session: step ", 14) == 0) {
            std::fputs(buffer, stderr);
            std::fflush(stderr);
        }
    }
    const int status = ::pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && output->find("run-session: PASSED") != std::string::npos;
}

// A screenshot of the run as the comparisons see it: at half size.
bool ReadShot(const fs::path& file, SSessionImage* out, std::string* error) {
    Platform::GfxImage image;
    if (!Platform::GfxLoadImageFile(file, &image, error)) return false;
    SSessionImage frame;
    frame.nWidth = int32_t(image.width);
    frame.nHeight = int32_t(image.height);
    frame.vecArgb.resize(size_t(image.width) * image.height);
    for (size_t i = 0; i < frame.vecArgb.size(); ++i) {
        const uint8_t* p = image.bgra.data() + i * 4;
        frame.vecArgb[i] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[0]);
    }
    *out = HalveSessionImage(frame);
    return true;
}

// Threads that spin on the given cores until stopped, and this thread held to
// the same cores meanwhile, so that what it starts (the runner, the client,
// the server) runs there too.
class CoreLoad {
public:
    explicit CoreLoad(int cores) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
        m_Previous = allowed;
        CPU_ZERO(&m_Loaded);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &m_Loaded);
                ++taken;
                m_vecThreads.emplace_back([this, cpu] {
                    cpu_set_t one;
                    CPU_ZERO(&one);
                    CPU_SET(cpu, &one);
                    ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one);
                    volatile uint64_t spins = 0;
                    while (!m_bStop.load(std::memory_order_relaxed)) spins = spins + 1;
                });
            }
        m_bHeld = ::sched_setaffinity(0, sizeof m_Loaded, &m_Loaded) == 0;
    }
    ~CoreLoad() {
        m_bStop = true;
        for (std::thread& t : m_vecThreads) t.join();
        if (m_bHeld) ::sched_setaffinity(0, sizeof m_Previous, &m_Previous);
    }
    bool Held() const { return m_bHeld && !m_vecThreads.empty(); }

private:
    std::atomic<bool> m_bStop{false};
    std::vector<std::thread> m_vecThreads;
    cpu_set_t m_Previous{}, m_Loaded{};
    bool m_bHeld = false;
};

TEST(PlayedSessionBusyMachine, TheShotsAreTheSameFramesOnAQuietAndOnASaturatedMachine) {
    std::ifstream in(SessionFile());
    ASSERT_TRUE(in) << SessionFile();
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ParseSessionScript(text, &steps, &error)) << error;

    const fs::path trees = KorvansBinaryDir() / "session-trees";
    const fs::path quietTree = trees / "busy-machine-quiet", busyTree = trees / "busy-machine-busy";
    std::string quiet, busy;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(RunSession(quietTree, TimeoutScale(1), &quiet)) << quiet;
    const auto quietEnded = std::chrono::steady_clock::now();
    {
        CoreLoad load(kLoadedCores);
        ASSERT_TRUE(load.Held()) << "the test could not hold itself to " << kLoadedCores << " cores";
        // The steps' wall-clock limits are for a client that stopped drawing,
        // not for a slow one.
        EXPECT_TRUE(RunSession(busyTree, TimeoutScale(8), &busy)) << busy;
    }
    EXPECT_EQ(SanitizerErrors(quiet), "");
    EXPECT_EQ(SanitizerErrors(busy), "");
    // For the reader of the log only: how much slower the loaded run was.
    const std::chrono::duration<double> quietTook = quietEnded - started,
                                        busyTook = std::chrono::steady_clock::now() - quietEnded;
    std::printf("busy-machine.session: %.0f s quiet, %.0f s on %d loaded cores\n", quietTook.count(), busyTook.count(),
                kLoadedCores);
    if (HasFailure()) return;

    int shots = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const SSessionStep& step = steps[i];
        if (step.strVerb != "assert-shot" && step.strVerb != "screenshot") continue;
        ++shots;
        char number[8];
        std::snprintf(number, sizeof number, "%02d", int(i + 1));
        const std::string file = std::string("session-") + number + "-" + step.vecArgs[0] + ".jpg";
        SCOPED_TRACE(file);
        SSessionImage a, b;
        ASSERT_TRUE(ReadShot(quietTree / "Game" / "Screenshots" / file, &a, &error)) << error;
        ASSERT_TRUE(ReadShot(busyTree / "Game" / "Screenshots" / file, &b, &error)) << error;
        SSessionShotCompare how;
        if (const std::string* tolerance = step.Option("tolerance")) how.nTolerance = std::stoi(*tolerance);
        if (const std::string* share = step.Option("share")) how.dShare = std::stod(*share);
        EXPECT_TRUE(step.Option("mask") == nullptr) << "a shot of this check leaves nothing out";
        const SSessionShotResult result = CompareSessionShot(b, a, how);
        EXPECT_TRUE(result.bPassed) << "the saturated run's frame against the quiet one's: " << result.strWhy;
    }
    EXPECT_EQ(shots, 3);
    std::error_code ec;
    if (!HasFailure()) {
        fs::remove_all(quietTree, ec);
        fs::remove_all(busyTree, ec);
    }
}

}  // namespace
