#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "GameFolderTestSupport.h"
#include "PlatformClock.h"
#include "PlatformPath.h"
#include "PlatformStartUp.h"
#include "PlatformSystem.h"
#include "PlatformText.h"
#include "PlatformThread.h"

namespace fs = std::filesystem;

namespace {

class GameTreeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_root / "Game" / "log");
        fs::create_directories(m_root / "RiriData" / "ClientSide1");
        std::ofstream(m_root / "RiriData" / "ClientSide1" / "FontInfo.KDat") << "x";
    }
    ScratchGameTree m_tree{"platform"};
    const fs::path m_root = m_tree.Root();
};

TEST_F(GameTreeFixture, ResolvesWindowsStylePathsCaseInsensitively) {
    struct Case {
        const char16_t* gamePath;
        fs::path expected;
    } cases[] = {
        {u"..\\RiriData\\ClientSide1\\FontInfo.KDat", m_root / "RiriData/ClientSide1/FontInfo.KDat"},
        {u"..\\riridata\\CLIENTSIDE1\\fontinfo.kdat", m_root / "RiriData/ClientSide1/FontInfo.KDat"},
        {u"../RiriData/./ClientSide1//FontInfo.KDat", m_root / "RiriData/ClientSide1/FontInfo.KDat"},
        {u"..\\Game\\LOG\\new.log", m_root / "Game/log/new.log"},             // missing file keeps its name
        {u"..\\Missing\\Sub\\File.txt", m_root / "Missing/Sub/File.txt"},      // nothing below a miss is searched
    };
    for (const auto& c : cases) EXPECT_EQ(Platform::ResolveGamePath(c.gamePath), c.expected);
    EXPECT_TRUE(Platform::GameFileExists(u"..\\RIRIDATA\\clientside1\\FONTINFO.KDAT"));
}

// A folder matched by letter case keeps its listing while it is unchanged;
// an entry added, renamed or removed afterwards is seen at the next look-up.
// The folder's stamp is set well back so its listing is kept at all (a
// folder changed within the last seconds is read again every time).
TEST_F(GameTreeFixture, ResolvesCaseMatchesAgainstTheFolderAsItIsNow) {
    const fs::path folder = m_root / "RiriData" / "ClientSide1";
    const fs::path font = folder / "FontInfo.KDat";
    auto settle = [&] { fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1)); };
    settle();
    struct Step {
        const char* change;  // what happens to the folder before the look-up
        const char16_t* gamePath;
        fs::path expected;
    } steps[] = {
        {"", u"..\\RiriData\\ClientSide1\\MissingExt_R0.Scp", folder / "MissingExt_R0.Scp"},
        {"", u"..\\RiriData\\ClientSide1\\fontinfo.kdat", font},
        {"add", u"..\\RiriData\\ClientSide1\\missingext_r0.scp", folder / "MissingExt_R0.Scp"},
        {"rename", u"..\\RiriData\\ClientSide1\\missingext_r0.scp", folder / "MISSINGEXT_R0.SCP"},
        {"remove", u"..\\RiriData\\ClientSide1\\missingext_r0.scp", folder / "missingext_r0.scp"},
        {"", u"..\\RiriData\\ClientSide1\\FONTINFO.KDAT", font},
    };
    for (const Step& step : steps) {
        const std::string change = step.change;
        if (change == "add") {
            std::ofstream(folder / "MissingExt_R0.Scp") << "s";
        } else if (change == "rename") {
            fs::rename(folder / "MissingExt_R0.Scp", folder / "MISSINGEXT_R0.SCP");
        } else if (change == "remove") {
            fs::remove(folder / "MISSINGEXT_R0.SCP");
        }
        // Each look-up twice: the second answers from what the first kept.
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_EQ(Platform::ResolveGamePath(step.gamePath), step.expected.lexically_normal())
                << change << " " << Platform::Utf16ToUtf8(step.gamePath) << " pass " << pass;
        std::FILE* f = Platform::OpenGameFile(step.gamePath, "rb");
        EXPECT_EQ(f != nullptr, fs::exists(step.expected)) << Platform::Utf16ToUtf8(step.gamePath);
        if (f) std::fclose(f);
        settle();
    }
}

// Opening for reading tries the path as written first and the resolver
// after it; both find the same file, and writing never takes the shortcut
// (it would make a second file beside one of another case).
TEST_F(GameTreeFixture, OpensGameFilesAsWrittenOrResolved) {
    struct Case {
        const char16_t* gamePath;
        const char* mode;
        bool opens;
    } cases[] = {
        {u"..\\RiriData\\ClientSide1\\FontInfo.KDat", "rb", true},
        {u"..\\riridata\\CLIENTSIDE1\\fontinfo.kdat", "rb", true},
        {u"../RiriData/./ClientSide1//../ClientSide1/FontInfo.KDat", "rb", true},
        {u"..\\RiriData\\ClientSide1\\Missing.KDat", "rb", false},
        {u"..\\RiriData\\ClientSide1", "rb+", false},  // a folder
    };
    for (const auto& c : cases) {
        std::FILE* f = Platform::OpenGameFile(c.gamePath, c.mode);
        EXPECT_EQ(f != nullptr, c.opens) << Platform::Utf16ToUtf8(c.gamePath);
        if (!f) continue;
        EXPECT_EQ(std::fgetc(f), 'x');
        std::fclose(f);
    }
    std::FILE* w = Platform::OpenGameFile(u"..\\RIRIDATA\\clientside1\\FONTINFO.KDAT", "wb");
    ASSERT_NE(w, nullptr);
    std::fputc('y', w);
    std::fclose(w);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root / "RiriData" / "ClientSide1"), fs::directory_iterator()), 1);
    std::ifstream in(m_root / "RiriData" / "ClientSide1" / "FontInfo.KDat");
    EXPECT_EQ(in.get(), 'y');
}

TEST_F(GameTreeFixture, ChangeGameFolderTakesExistingFoldersOnly) {
    fs::create_directories(m_root / "Other" / "Game");
    fs::create_directory_symlink(m_root / "Other", m_root / "Link");
    const fs::path cwd = fs::current_path();
    const fs::path game = m_tree.Game();
    struct Case {
        const char16_t* gamePath;
        bool changed;
        fs::path folder;  // the game folder afterwards
    } cases[] = {
        {u"..\\OTHER\\game", true, fs::canonical(m_root / "Other" / "Game")},  // resolved case-insensitively
        {u"..\\Link\\Game", true, fs::canonical(m_root / "Other" / "Game")},   // recorded by its real path
        {u".", true, fs::canonical(game)},
        {u"..\\Missing", false, game},
        {u"..\\RiriData\\ClientSide1\\FontInfo.KDat", false, game},  // a file, not a folder
        {u"", true, fs::canonical(game)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Platform::Utf16ToUtf8(c.gamePath));
        m_tree.SetGameFolder(game);
        EXPECT_EQ(Platform::ChangeGameFolder(c.gamePath), c.changed);
        EXPECT_EQ(Platform::GetGameFolder(), c.folder);
        EXPECT_EQ(fs::current_path(), cwd);  // the working folder never moves
    }
    // Later game paths resolve against the new folder.
    m_tree.SetGameFolder(game);
    ASSERT_TRUE(Platform::ChangeGameFolder(u"..\\Other\\Game"));
    EXPECT_EQ(Platform::ResolveGamePath(u"..\\x.txt"), fs::canonical(m_root / "Other") / "x.txt");
}

TEST_F(GameTreeFixture, FindsFilesByWildcardAndRemovesOnlyFiles) {
    for (const char* name : {"2009_1_1.log", "2010_1_1.log", "20091.LOG"}) std::ofstream(m_root / "Game/log" / name) << "x";
    fs::create_directory(m_root / "Game/log/2009dir.log");
    auto found = Platform::FindGameFiles(u"log", u"2009*.log");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], u"20091.LOG");
    EXPECT_EQ(found[1], u"2009_1_1.log");
    EXPECT_FALSE(Platform::RemoveGameFile(u"log\\2009dir.log"));
    EXPECT_TRUE(fs::is_directory(m_root / "Game/log/2009dir.log"));
}

TEST_F(GameTreeFixture, AtomicWriteReplacesWholeFile) {
    fs::path p = m_root / "Game" / "Option.ini";
    std::ofstream(p) << "old contents";
    ASSERT_TRUE(Platform::WriteFileAtomically(p, "new", 3));
    std::ifstream in(p);
    std::string s((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(s, "new");
    EXPECT_FALSE(Platform::WriteFileAtomically(m_root / "nofolder" / "x", "a", 1));
}

TEST(PlatformPath, SafeNamesAndPaths) {
    for (auto bad : {u"", u".", u"..", u"a/b", u"a\\b", u"C:x", u"a\x01"}) EXPECT_FALSE(Platform::IsSafePathComponent(bad));
    for (auto good : {u"Player01", u"map.ogg", u"..a"}) EXPECT_TRUE(Platform::IsSafePathComponent(good));
    for (auto bad : {u"/etc/passwd", u"\\x", u"..\\..\\x", u"a\\..\\..\\..\\x", u"C:\\x"}) EXPECT_FALSE(Platform::IsSafeRelativeGamePath(bad)) << Platform::Utf16ToUtf8(bad);
    for (auto good : {u"..\\RiriData\\a.KDat", u"log\\x.log", u"a\\..\\b"}) EXPECT_TRUE(Platform::IsSafeRelativeGamePath(good));
}

TEST(PlatformText, ConvertsBetweenUtf8Utf16AndCodePages) {
    std::u16string wide = u"A\u00e9\u4e2d\U0001F600";
    EXPECT_EQ(Platform::Utf8ToUtf16(Platform::Utf16ToUtf8(wide)), wide);
    EXPECT_EQ(Platform::MultiByteToWide(1252, "\xe9"), u"\u00e9");
    EXPECT_EQ(Platform::MultiByteToWide(936, "\xd6\xd0"), u"\u4e2d");
    EXPECT_EQ(Platform::WideToMultiByte(936, u"\u4e2d"), "\xd6\xd0");
    EXPECT_EQ(Platform::Utf8ToUtf16("\xff" "a"), u"\xfffd" u"a");  // invalid byte replaced, rest kept
}

// The classic malformed sequences: each maximal ill-formed part becomes one
// U+FFFD and decoding goes on at the byte that could not continue it, so
// nothing after the damage is lost; well-formed edges decode to themselves.
TEST(PlatformText, Utf8ToUtf16RefusesEveryIllFormedSequence) {
    constexpr char16_t R = 0xFFFD;
    struct Case {
        const char* what;
        std::string_view bytes;
        std::u16string wide;
    } cases[] = {
        {"ASCII with an embedded NUL", std::string_view("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"two-byte e acute", "\xC3\xA9", u"\u00E9"},
        {"three-byte euro sign", "\xE2\x82\xAC", u"\u20AC"},
        {"four-byte emoji", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"last before the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
        {"first after the surrogates", "\xEE\x80\x80", u"\uE000"},
        {"U+FFFF", "\xEF\xBF\xBF", u"\uFFFF"},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"an encoded U+FFFD", "\xEF\xBF\xBD", {R}},
        {"overlong slash, two bytes", "\xC0\xAF", {R, R}},
        {"overlong slash, three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong slash, four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"overlong NUL", "\xC0\x80", {R, R}},
        {"largest overlong, two bytes", "\xC1\xBF", {R, R}},
        {"largest overlong, three bytes", "\xE0\x9F\xBF", {R, R, R}},
        {"largest overlong, four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        {"high surrogate", "\xED\xA0\x80", {R, R, R}},
        {"low surrogate", "\xED\xBF\xBF", {R, R, R}},
        {"surrogate pair encoded one by one", "\xED\xA0\x80\xED\xB0\x80", {R, R, R, R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead byte F5", "\xF5\x80\x80\x80", {R, R, R, R}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"six-byte form", "\xFC\x84\x80\x80\x80\x80", {R, R, R, R, R, R}},
        {"bytes FE and FF", "\xFE\xFF", {R, R}},
        {"lone continuation bytes", "\x80\xBF", {R, R}},
        {"two-byte lead before a space", "\xC3 x", {R, u' ', u'x'}},
        {"three-byte form cut at the end", "a\xE2\x82", {u'a', R}},
        {"four-byte form cut before ASCII", "\xF0\x9F\x98z", {R, u'z'}},
        {"lead byte after a cut form", "\xE2\x82\xC3\xA9", {R, u'\u00E9'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Platform::Utf8ToUtf16(c.bytes), c.wide);
        const bool wellFormed = Platform::Utf8ToUtf16(c.bytes).find(R) == std::u16string::npos ||
                                c.bytes == "\xEF\xBF\xBD";
        EXPECT_EQ(Platform::IsWellFormedUtf8(c.bytes), wellFormed);
        // Whatever was read comes back as well-formed UTF-8.
        EXPECT_TRUE(Platform::IsWellFormedUtf8(Platform::Utf16ToUtf8(Platform::Utf8ToUtf16(c.bytes))));
    }
}

TEST(PlatformClock, TestClockDrivesTimeAndSleep) {
    Platform::TestClock clock;
    clock.tickMs = 0xFFFFFFF0u;
    Platform::SetTestClock(&clock);
    uint32_t before = Platform::TickCountMs();
    Platform::SleepMs(32);
    uint32_t after = Platform::TickCountMs();
    EXPECT_EQ(uint32_t(after - before), 32u);  // the wrap still gives the right delta
    EXPECT_EQ(Platform::PerformanceCounter(), 32000);
    EXPECT_EQ(clock.sleepCalls, 1u);
    Platform::SetTestClock(nullptr);
}

// Other threads read the clock while a test installs, moves and removes
// test clocks; each clock is freed right after it is removed. Under the
// sanitizers this shows any read of a freed clock or any data race; the
// reader checks that it never sees half of a local-time update.
TEST(PlatformClock, OtherThreadsReadTestClocksWhileTheyMoveAndGo) {
    std::atomic<bool> stop{false};
    std::atomic<int> tornReads{0};
    std::atomic<uint64_t> reads{0};
    Platform::Thread reader;
    ASSERT_TRUE(reader.Start([&] {
        while (!stop.load()) {
            Platform::TickCountMs();
            Platform::PerformanceCounter();
            const Platform::SystemTime t = Platform::LocalTime();
            if (t.wYear == 2100 && (t.wMinute != t.wSecond || t.wHour != t.wSecond % 24)) tornReads.fetch_add(1);
            reads.fetch_add(1);
        }
    }));
    for (uint16_t round = 0; round < 200; ++round) {
        auto clock = std::make_unique<Platform::TestClock>();
        clock->tickMs = 1000u * round;
        Platform::SetTestClock(clock.get());
        for (uint16_t step = 0; step < 60; ++step) {
            clock->Advance(1);
            clock->SetLocalTime(Platform::SystemTime{2100, 1, 0, 1, uint16_t(step % 24), step, step, 0});
            Platform::SleepMs(1);  // advances this clock, does not sleep
        }
        EXPECT_EQ(clock->tickMs.load(), 1000u * round + 120u);
        EXPECT_EQ(clock->sleepCalls.load(), 60u);
        Platform::SetTestClock(nullptr);
        clock.reset();
    }
    // Let the reader finish at least one read after the last clock went.
    const uint64_t seen = reads.load();
    while (reads.load() < seen + 2) std::this_thread::yield();
    stop.store(true);
    reader.Join();
    EXPECT_EQ(tornReads.load(), 0);
}

TEST(PlatformThread, EventWaitUntilEndsWhenTheConditionHolds) {
    Platform::Event event;
    EXPECT_TRUE(event.WaitUntil(0, [] { return true; }));
    EXPECT_FALSE(event.WaitUntil(0, [] { return false; }));

    // Set by another thread: the waiter looks again at once. The time limit
    // is only a guard for a broken build.
    std::atomic<bool> ready{false};
    Platform::Thread setter;
    ASSERT_TRUE(setter.Start([&] {
        ready.store(true);
        event.Set();
    }));
    EXPECT_TRUE(event.WaitUntil(60000, [&] { return ready.load(); }));
    setter.Join();

    // A test clock does not stop a wait from ending: the limit is real time.
    Platform::TestClock clock;
    Platform::SetTestClock(&clock);
    EXPECT_FALSE(event.WaitUntil(1, [] { return false; }));
    Platform::SetTestClock(nullptr);
}

TEST(PlatformSystem, ProcessorFeatureWordIsTheLeafOneWord) {
    const uint32_t word = Platform::ProcessorFeatureWord();
#if defined(__x86_64__)
    // Every 64-bit x86 has the FPU, SSE and SSE2.
    EXPECT_NE(word & (1u << 0), 0u);
    EXPECT_NE(word & (1u << 25), 0u);
    EXPECT_NE(word & (1u << 26), 0u);
#elif !defined(__i386__)
    EXPECT_EQ(word, 0u);
#endif
    EXPECT_EQ(Platform::ProcessorFeatureWord(), word);
}

// Sets environment variables for the length of a test and restores them.
class ScopedEnvironment {
public:
    void Set(const char* name, const char* value) {
        if (m_Saved.find(name) == m_Saved.end()) {
            const char* old = std::getenv(name);
            m_Saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : m_Saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_Saved;
};

// A message box waits for a player only where one can see it: never
// without a display, never under the screenless video drivers automation
// uses, never outside the game executable. (No case here opens a box: the
// answer is read, MessageBox is called only where it writes to standard
// error alone.)
TEST(PlatformSystem, AMessageBoxOpensAWindowOnlyForAPlayerAtAScreen) {
    struct Case {
        const char* what;
        bool interactive;
        const char* display;
        const char* wayland;
        const char* driver;
        bool opens;
    } cases[] = {
        {"the game on an X display", true, ":0", nullptr, nullptr, true},
        {"the game on Wayland", true, nullptr, "wayland-0", nullptr, true},
        {"the game on X with its driver named", true, ":0", nullptr, "x11", true},
        {"no display", true, nullptr, nullptr, nullptr, false},
        {"an empty display name", true, "", nullptr, nullptr, false},
        {"the offscreen driver on a display", true, ":0", nullptr, "offscreen", false},
        {"the dummy driver on a display", true, ":0", "wayland-0", "dummy", false},
        {"a tool or a test on a display", false, ":0", nullptr, nullptr, false},
    };
    ScopedEnvironment environment;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        environment.Set("DISPLAY", c.display);
        environment.Set("WAYLAND_DISPLAY", c.wayland);
        environment.Set("SDL_VIDEODRIVER", c.driver);
        Platform::SetInteractive(c.interactive);
        EXPECT_EQ(Platform::MessageBoxOpensWindow(), c.opens);
        if (!c.opens) {
            testing::internal::CaptureStderr();
            Platform::MessageBox(u"Exception detected", u"Exception History: \u4e2d at the end");
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "[Exception detected] Exception History: \xE4\xB8\xAD at the end\n");
        }
    }
    Platform::SetInteractive(false);
}

// An offscreen start and a test's start ask nothing of the desktop's bus:
// both bus addresses become "disabled:" (no "dbus-launch" fork, no socket);
// a player's start on a screen keeps its environment.
TEST(PlatformStartUp, OffscreenAndTestStartsKeepSdlOffTheDesktopBus) {
    struct Case {
        const char* what;
        bool interactive;
        const char* driver;
        bool changed;
    } const cases[] = {
        {"the client offscreen", true, "offscreen", true},
        {"the client on the dummy driver", true, "dummy", true},
        {"a test on a display", false, nullptr, true},
        {"a test naming x11", false, "x11", true},
        {"the player at a screen", true, nullptr, false},
        {"the player on x11", true, "x11", false},
    };
    ScopedEnvironment environment;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        environment.Set("DISPLAY", ":0");
        environment.Set("SDL_VIDEODRIVER", c.driver);
        environment.Set("DBUS_SESSION_BUS_ADDRESS", nullptr);
        environment.Set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/run/dbus/system_bus_socket");
        Platform::SetInteractive(c.interactive);
        EXPECT_EQ(Platform::IsScreenlessStart(), c.changed);
        EXPECT_EQ(Platform::PrepareScreenlessStart(), c.changed);
        const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        const char* system = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
        if (c.changed) {
            EXPECT_STREQ(session, "disabled:");
            EXPECT_STREQ(system, "disabled:");
        } else {
            EXPECT_EQ(session, nullptr);
            EXPECT_STREQ(system, "unix:path=/run/dbus/system_bus_socket");
        }
    }
    Platform::SetInteractive(false);
}

// The client's heap settings, in a fresh process of their own (they hold
// for the whole process, and a process that ran other tests may hold freed
// heap blocks big enough to serve the block below): a large block made
// after a larger one was freed is still mapped on its own (the C library
// would otherwise have raised its threshold past it and carved it from the
// heap) and goes back to the system when freed.
namespace {
constexpr char kClientHeapChild[] = "KORVANS_CLIENT_HEAP_CHILD";

int ClientHeapChild() {
    if (!Platform::SetUpClientHeap()) return 77;
    static void* volatile s_pBlock = nullptr;
    s_pBlock = std::malloc(16 * Platform::kClientHeapMapThreshold);
    std::free(s_pBlock);
    const struct mallinfo2 before = ::mallinfo2();
    s_pBlock = std::malloc(4 * Platform::kClientHeapMapThreshold);
    const struct mallinfo2 during = ::mallinfo2();
    const bool mapped = during.hblks == before.hblks + 1 &&
                        during.hblkhd >= before.hblkhd + 4 * Platform::kClientHeapMapThreshold;
    int code = mapped ? 0 : 1;
    std::free(s_pBlock);
    const struct mallinfo2 after = ::mallinfo2();
    if (code == 0 && (after.hblks != before.hblks || after.hblkhd != before.hblkhd)) code = 2;
    return code;
}
}  // namespace

TEST(PlatformStartUp, TheClientHeapMapsLargeBlocksAndReturnsThemWhenFreed) {
    if (std::getenv(kClientHeapChild)) ::_exit(ClientHeapChild());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The test binary again, running this test alone: a heap that no
        // other test has used.
        ::setenv(kClientHeapChild, "1", 1);
        ::execl("/proc/self/exe", "platform_tests",
                "--gtest_filter=PlatformStartUp.TheClientHeapMapsLargeBlocksAndReturnsThemWhenFreed",
                static_cast<char*>(nullptr));
        ::_exit(78);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no heap settings in this build (a sanitizer's allocator)";
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: the block came from the heap; 2: it stayed mapped after its free; 78: the test binary did not start";
}

// The watchdog on an injected clock: progress keeps it quiet, a silence of
// the limit ends the start-up once with the last step, a stopped watch or
// a limit of 0 never ends anything.
TEST(PlatformStartUp, TheWatchdogEndsAStartUpSilentForItsLimitOnce) {
    double now = 1000.0;
    std::vector<std::pair<double, std::string>> ended;
    Platform::StartUpWatchdog watchdog(
        60.0, [&now] { return now; },
        [&ended](double silent, const char* step) { ended.emplace_back(silent, step); });
    now += 59.0;
    EXPECT_FALSE(watchdog.Check());
    watchdog.Progress("engine start");
    now += 59.9;
    EXPECT_FALSE(watchdog.Check());
    watchdog.Progress(nullptr);  // a log line: progress, the step stays
    now += 59.0;
    EXPECT_FALSE(watchdog.Check());
    now += 1.0;
    EXPECT_TRUE(watchdog.Check());
    EXPECT_TRUE(watchdog.Check());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_DOUBLE_EQ(ended[0].first, 60.0);
    EXPECT_EQ(ended[0].second, "engine start");
    EXPECT_TRUE(watchdog.Expired());

    Platform::StartUpWatchdog stopped(60.0, [&now] { return now; }, [&ended](double, const char*) {
        ended.emplace_back(0.0, "stopped");
    });
    stopped.Stop();
    now += 1000.0;
    EXPECT_FALSE(stopped.Check());
    Platform::StartUpWatchdog off(0.0, [&now] { return now; }, [&ended](double, const char*) {
        ended.emplace_back(0.0, "off");
    });
    now += 1000.0;
    EXPECT_FALSE(off.Check());
    EXPECT_EQ(ended.size(), 1u);
}

// The watching thread: the clock runs ahead of any limit, and the thread
// ends the start-up on its own; progress reaches the running watchdog
// through NoteStartUpProgress until it stops.
TEST(PlatformStartUp, TheWatchingThreadEndsASilentStartUp) {
    std::atomic<double> now{0.0};
    std::mutex lock;
    std::condition_variable done;
    std::string step;
    Platform::StartUpWatchdog watchdog(
        60.0, [&now] { return now.load(); },
        [&](double, const char* last) {
            std::lock_guard<std::mutex> guard(lock);
            step = last;
            done.notify_all();
        });
    watchdog.Start(0.001);
    Platform::NoteStartUpProgress("game window");
    now = 61.0;
    std::unique_lock<std::mutex> guard(lock);
    ASSERT_TRUE(done.wait_for(guard, std::chrono::seconds(120), [&] { return !step.empty(); }));
    EXPECT_EQ(step, "game window");
    guard.unlock();
    watchdog.Stop();
    Platform::NoteStartUpProgress("after");  // no watchdog runs: nothing happens
}

TEST(PlatformClock, RandIsSeedableInRange) {
    Platform::SRand(1);
    int first[3] = {Platform::Rand(), Platform::Rand(), Platform::Rand()};
    EXPECT_EQ(first[0], 41);  // the C run-time's sequence for seed 1
    EXPECT_EQ(first[1], 18467);
    EXPECT_EQ(first[2], 6334);
    Platform::SRand(1);
    EXPECT_EQ(Platform::Rand(), 41);
    for (int i = 0; i < 1000; ++i) {
        int v = Platform::Rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, Platform::kRandMax);
    }
}

TEST(PlatformThread, AutoResetEventKeepsEarlySignalAndWakesOne) {
    Platform::Event ev(false, false);
    ev.Set();                    // signalled before anyone waits
    EXPECT_TRUE(ev.Wait(0));     // not lost
    EXPECT_FALSE(ev.Wait(0));    // and reset by the wait
    Platform::Event manual(true, false);
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));  // manual reset stays set
    manual.Reset();
    EXPECT_FALSE(manual.Wait(0));

    std::atomic<int> woken{0};
    Platform::Event go(false, false);
    Platform::Thread a, b;
    a.Start([&] { if (go.Wait(2000)) ++woken; });
    b.Start([&] { if (go.Wait(200)) ++woken; });
    go.Set();
    a.Join();
    b.Join();
    EXPECT_EQ(woken.load(), 1);
}

TEST(PlatformThread, CriticalSectionIsRecursiveAndSemaphoreHasMaximum) {
    Platform::CriticalSection cs;
    cs.Enter();
    EXPECT_TRUE(cs.TryEnter());
    cs.Leave();
    cs.Leave();
    Platform::Semaphore sem(0, 2);
    EXPECT_TRUE(sem.Release(2));
    EXPECT_FALSE(sem.Release(1));
    EXPECT_TRUE(sem.Wait(0));
    EXPECT_TRUE(sem.Wait(0));
    EXPECT_FALSE(sem.Wait(0));
}

}  // namespace
