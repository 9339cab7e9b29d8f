#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/KBasicString.h"
#include "core/KException.h"
#include "KLogCapture.h"
#include "core/LogManager.h"
#include "GameFolderTestSupport.h"
#include "PlatformClock.h"
#include "PlatformText.h"

namespace fs = std::filesystem;

namespace {

const char16_t kStamp[] = u"[2012-7-3  9: 5:41]";

// A game tree in a temporary folder (deep enough for the old-log rule),
// a test clock at 2012-07-03 09:05:41, and a fresh log for each test.
class KLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        CLogManager::Destroy();
        ResetExceptionHistory();
        m_Root = m_Tree.Root();
        m_Game = m_Tree.Game();
        m_Clock.SetLocalTime(Platform::SystemTime{2012, 7, 2, 3, 9, 5, 41, 0});
        Platform::SetTestClock(&m_Clock);
        UpdateEngineLocalTime();
    }
    void TearDown() override {
        CLogManager::Destroy();
        ResetExceptionHistory();
        Platform::SetTestClock(nullptr);
        UpdateEngineLocalTime();
    }

    CLogManager* Log() { return CLogManager::Instance(); }
    fs::path LogFile() const { return m_Game / "log" / "2012_7_3_9_5_41.log"; }

    // The file's text after its mark; fails the test when the mark is missing.
    static std::u16string ReadUtf16(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GE(bytes.size(), 2u);
        if (bytes.size() < 2) return {};
        EXPECT_EQ(uint8_t(bytes[0]), 0xFF);
        EXPECT_EQ(uint8_t(bytes[1]), 0xFE);
        EXPECT_EQ(bytes.size() % 2, 0u);
        std::u16string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += char16_t(uint8_t(bytes[i]) | (uint16_t(uint8_t(bytes[i + 1])) << 8));
        return text;
    }
    static std::vector<std::u16string> SplitLines(const std::u16string& text) {
        std::vector<std::u16string> lines;
        size_t start = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n') {
                lines.push_back(text.substr(start, i - start));
                start = i + 1;
            }
        }
        if (start < text.size()) lines.push_back(text.substr(start));
        return lines;
    }
    static void Touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }

    // Moves the wall clock of the test clock; the engine's clock follows
    // at the next UpdateEngineLocalTime.
    template <class Edit>
    void EditWallClock(Edit edit) {
        Platform::SystemTime t = m_Clock.GetLocalTime();
        edit(t);
        m_Clock.SetLocalTime(t);
    }

    ScratchGameTree m_Tree{"klog", "tree/orvans/Game"};
    fs::path m_Root, m_Game;
    Platform::TestClock m_Clock;
};

// --- the log file -----------------------------------------------------------

TEST_F(KLogTest, WritesUtf16FileWithMarkStampTagAndNoAddedLineEnd) {
    Log()->SetLogLevel(LOG_DEBUG);
    ASSERT_EQ(Log()->Init(), 0);
    EXPECT_TRUE(Log()->IsFileOpen());
    EXPECT_EQ(Log()->GetLogFilePath(), LogFile());

    const std::u16string first = std::u16string(kStamp) + u" [ERROR:1] open SYS.kwtx failed (3)\n";
    const std::u16string second = std::u16string(kStamp) + u" [NOTICE:3] \u4e2d\u6587 no line end";
    EXPECT_EQ(Log()->LogMessage(LOG_ERROR, kLogCategory, u"open %s failed (%d)\n", u"SYS.kwtx", 3),
              int(first.size()));
    EXPECT_EQ(Log()->LogMessage(LOG_NOTICE, kLogCategory, KBasicString(u"\u4e2d\u6587 no line end")),
              int(second.size()));
    EXPECT_EQ(CLogManager::Destroy(), 0);
    EXPECT_FALSE(Log()->IsFileOpen());

    EXPECT_EQ(ReadUtf16(LogFile()), first + second);
}

TEST_F(KLogTest, LevelSettingFiltersLines) {
    Log()->SetLogLevel(LOG_DEBUG);
    ASSERT_EQ(Log()->Init(), 0);
    struct Case {
        int setting, level;
        const char16_t* tag;  // null: filtered out
    };
    const Case cases[] = {
        {4, 4, u" [DEBUG:4] "}, {3, 4, nullptr},         {3, 3, u" [NOTICE:3] "}, {0, 1, nullptr},
        {0, 0, u" [FATAL:0] "}, {2, 2, u" [WARNING:2] "}, {9, 6, u""},            {9, 10, nullptr},
        {10, 0, nullptr},
    };
    std::u16string expected;
    for (const Case& c : cases) {
        Log()->SetLogLevel(c.setting);
        const int result = Log()->LogMessage(c.level, kLogCategory, u"setting %d level %d\n", c.setting, c.level);
        KBasicString msg;
        msg.sprintf(u"setting %d level %d\n", c.setting, c.level);
        if (c.tag) {
            const std::u16string line = std::u16string(kStamp) + c.tag + std::u16string(msg.View());
            EXPECT_EQ(result, int(line.size())) << c.setting << "/" << c.level;
            expected += line;
        } else {
            EXPECT_EQ(result, 0) << c.setting << "/" << c.level;
        }
    }
    Log()->Flush();
    EXPECT_EQ(ReadUtf16(LogFile()), expected);
}

TEST_F(KLogTest, StampFollowsTheEngineClockOnlyWhenRefreshed) {
    Log()->SetLogLevel(LOG_DEBUG);
    ASSERT_EQ(Log()->Init(), 0);
    Log()->LogMessage(LOG_DEBUG, kLogCategory, u"a\n");
    EditWallClock([](Platform::SystemTime& t) { t.wSecond = 42; });  // the wall clock moved, the engine clock not yet
    Log()->LogMessage(LOG_DEBUG, kLogCategory, u"b\n");
    UpdateEngineLocalTime();  // once per frame in the engine
    Log()->LogMessage(LOG_DEBUG, kLogCategory, u"c\n");
    // Only a change of second or minute rebuilds the stamp.
    EditWallClock([](Platform::SystemTime& t) { t.wHour = 10; });
    UpdateEngineLocalTime();
    Log()->LogMessage(LOG_DEBUG, kLogCategory, u"d\n");
    EditWallClock([](Platform::SystemTime& t) { t.wMinute = 6; });
    UpdateEngineLocalTime();
    Log()->LogMessage(LOG_DEBUG, kLogCategory, u"e\n");
    CLogManager::Destroy();

    EXPECT_EQ(SplitLines(ReadUtf16(LogFile())), (std::vector<std::u16string>{
                                                    u"[2012-7-3  9: 5:41] [DEBUG:4] a",
                                                    u"[2012-7-3  9: 5:41] [DEBUG:4] b",
                                                    u"[2012-7-3  9: 5:42] [DEBUG:4] c",
                                                    u"[2012-7-3  9: 5:42] [DEBUG:4] d",
                                                    u"[2012-7-3 10: 6:42] [DEBUG:4] e",
                                                }));
}

TEST_F(KLogTest, DestroyReturnsOnlyAfterEveryQueuedLineIsWritten) {
    Log()->SetLogLevel(LOG_DEBUG);
    ASSERT_EQ(Log()->Init(), 0);
    for (int i = 0; i < 1000; ++i) Log()->LogMessage(LOG_DEBUG, kLogCategory, u"line %d\n", i);
    EXPECT_EQ(CLogManager::Destroy(), 0);

    const auto lines = SplitLines(ReadUtf16(LogFile()));
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines[0], std::u16string(kStamp) + u" [DEBUG:4] line 0");
    EXPECT_EQ(lines[999], std::u16string(kStamp) + u" [DEBUG:4] line 999");

    // After shutdown logging is off: lines are dropped, nothing reopens the file.
    EXPECT_EQ(Log()->GetLogLevel(), LOG_OFF);
    EXPECT_EQ(Log()->LogMessage(LOG_FATAL, kLogCategory, u"late\n"), 0);
    EXPECT_EQ(Log()->LogMessage(LOG_FATAL, kLogCategory, KBasicString(u"late\n")), 0);
    EXPECT_EQ(SplitLines(ReadUtf16(LogFile())).size(), 1000u);
}

// The file can be read while the client runs, and a process that dies
// keeps every line it logged: each line is in the file when LogMessage
// returns, with no Flush or Destroy.
TEST_F(KLogTest, EachLineIsInTheFileWhenLogMessageReturnsEvenWhenTheProcessDies) {
    Log()->SetLogLevel(LOG_DEBUG);
    ASSERT_EQ(Log()->Init(), 0);
    EXPECT_TRUE(Log()->IsRunning());
    const std::u16string first = std::u16string(kStamp) + u" [NOTICE:3] line 1\n";
    const std::u16string last = std::u16string(kStamp) + u" [FATAL:0] last words\n";
    Log()->LogMessage(LOG_NOTICE, kLogCategory, u"line %d\n", 1);
    EXPECT_EQ(ReadUtf16(LogFile()), first);
    EXPECT_EQ(Log()->GetQueuedLineCount(), 0u);
    EXPECT_DEATH(
        {
            Log()->LogMessage(LOG_FATAL, kLogCategory, KBasicString(u"last words\n"));
            std::abort();
        },
        "");
    EXPECT_EQ(ReadUtf16(LogFile()), first + last);
}

TEST_F(KLogTest, LinesBeforeInit) {
    Log()->SetLogLevel(LOG_DEBUG);
    // The formatting form needs the file; the prepared text waits for it.
    EXPECT_EQ(Log()->LogMessage(LOG_DEBUG, kLogCategory, u"too early %d\n", 1), -1);
    const int n = Log()->LogMessage(LOG_DEBUG, kLogCategory, KBasicString(u"queued early\n"));
    EXPECT_GT(n, 0);
    EXPECT_EQ(Log()->GetQueuedLineCount(), 1u);
    Log()->Flush();  // no file yet: the line stays queued
    EXPECT_EQ(Log()->GetQueuedLineCount(), 1u);

    ASSERT_EQ(Log()->Init(), 0);
    CLogManager::Destroy();
    EXPECT_EQ(ReadUtf16(LogFile()), std::u16string(kStamp) + u" [DEBUG:4] queued early\n");
}

TEST_F(KLogTest, ManyThreadsLogWholeLinesInTheirOwnOrder) {
    Log()->SetLogLevel(LOG_DEBUG);
    ASSERT_EQ(Log()->Init(), 0);
    constexpr int kThreads = 4, kLines = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, u"thread %d line %d\n", t, i);
        });
    for (auto& th : threads) th.join();
    CLogManager::Destroy();

    const auto lines = SplitLines(ReadUtf16(LogFile()));
    ASSERT_EQ(lines.size(), size_t(kThreads * kLines));
    std::map<int, int> nextOf;
    const std::u16string prefix = std::u16string(kStamp) + u" [NOTICE:3] thread ";
    for (const auto& line : lines) {
        ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << Platform::Utf16ToUtf8(line);
        int t = 0, i = 0;
        ASSERT_EQ(std::sscanf(Platform::Utf16ToUtf8(line.substr(prefix.size())).c_str(), "%d line %d", &t, &i), 2);
        EXPECT_EQ(i, nextOf[t]++);
    }
}

TEST_F(KLogTest, InitFailsWhenTheFileCannotBeCreated) {
    Touch(m_Game / "log");  // a file where the folder should be
    Log()->SetLogLevel(LOG_DEBUG);
    EXPECT_EQ(Log()->Init(), -1);
    EXPECT_FALSE(Log()->IsFileOpen());
    EXPECT_FALSE(Log()->IsRunning());
    EXPECT_EQ(Log()->LogMessage(LOG_ERROR, kLogCategory, u"nowhere\n"), -1);
}

// --- logging off ------------------------------------------------------------

TEST_F(KLogTest, LevelTenTurnsLoggingOff) {
    EXPECT_EQ(Log()->GetLogLevel(), LOG_OFF);
    EXPECT_EQ(Log()->LogMessage(LOG_FATAL, kLogCategory, u"x %d\n", 1), 0);
    EXPECT_EQ(Log()->Init(), 0);
    EXPECT_EQ(Log()->LogMessage(LOG_FATAL, kLogCategory, u"x %d\n", 1), 0);
    EXPECT_EQ(Log()->LogMessage(LOG_FATAL, kLogCategory, KBasicString(u"x\n")), 0);
    EXPECT_FALSE(Log()->IsFileOpen());
    EXPECT_FALSE(fs::exists(m_Game / "log"));
}

TEST_F(KLogTest, LevelTenDeletesOnlyOldLogFilesOfTheLogFolder) {
    const fs::path log = m_Game / "log";
    const std::vector<fs::path> deleted = {log / "2009_1_1_0_0_0.log", log / "2009abc.LOG"};
    const std::vector<fs::path> kept = {
        log / "2010_1_1_0_0_0.log",      // another year
        log / "2009.txt",                // another extension
        log / "2009dir.log" / "a.txt",   // inside a folder that matches the pattern
        log / "sub" / "2009_1.log",      // below the log folder
        m_Game / "2009_top.log",         // the game folder itself
        m_Game.parent_path() / "2009_up.log",
    };
    for (const auto& p : deleted) Touch(p);
    for (const auto& p : kept) Touch(p);

    ASSERT_EQ(Log()->Init(), 0);
    for (const auto& p : deleted) EXPECT_FALSE(fs::exists(p)) << p;
    for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::is_directory(log / "2009dir.log"));
}

TEST_F(KLogTest, LevelTenDeletesNothingOutsideAGameFolder) {
    const fs::path client = m_Root / "tree" / "orvans" / "Client";
    Touch(client / "log" / "2009_1.log");
    m_Tree.SetGameFolder(client);
    ASSERT_EQ(Log()->Init(), 0);
    EXPECT_TRUE(fs::exists(client / "log" / "2009_1.log"));
}

// --- the capture hook -------------------------------------------------------

TEST_F(KLogTest, CaptureSeesLinesWithoutAFile) {
    {
        KLogCapture capture;
        const int n = Log()->LogMessage(LOG_WARNING, kLogCategory, u"%d items in %s\n", 3, u"SYS");
        EXPECT_GT(n, 0);
        Log()->LogMessage(LOG_ERROR, kLogCategory, KBasicString(u"prepared\n"));
        ASSERT_EQ(capture.Size(), 2u);
        EXPECT_EQ(capture.Messages(), (std::vector<std::u16string>{u"3 items in SYS\n", u"prepared\n"}));
        EXPECT_EQ(capture.Entries()[0].line, std::u16string(kStamp) + u" [WARNING:2] 3 items in SYS\n");
        EXPECT_EQ(int(capture.Entries()[0].line.size()), n);
        EXPECT_TRUE(capture.Contains(u"items"));
        EXPECT_EQ(capture.CountAtLevel(LOG_ERROR), 1u);
        // The formatting form queued nothing for a file that does not exist.
        EXPECT_EQ(Log()->GetQueuedLineCount(), 1u);
    }
    // The level and the sink are restored.
    EXPECT_EQ(Log()->GetLogLevel(), LOG_OFF);
    EXPECT_EQ(Log()->LogMessage(LOG_FATAL, kLogCategory, u"x\n"), 0);
}

TEST_F(KLogTest, SystemInfoDumpsThreeMemoryLines) {
    EXPECT_GT(g_SystemInfo.GetTotalPhysical(), 0u);
    KLogCapture capture(LOG_NOTICE);
    g_SystemInfo.DumpSystemInfo();
    const auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].rfind(u"PhysicalMemory = ", 0), 0u);
    EXPECT_EQ(messages[1].rfind(u"TotalMemory = ", 0), 0u);
    EXPECT_EQ(messages[2].rfind(u"AvailableMemory = ", 0), 0u);
    EXPECT_EQ(capture.CountAtLevel(LOG_NOTICE), 3u);
}

// --- exception history ------------------------------------------------------

const char16_t* CatchWide(void (*f)()) {
    try {
        f();
    } catch (const char16_t* p) {
        return p;
    }
    return u"<nothing thrown>";
}

void ParseRow() {
    K_GUARD_BEGIN
    throw u"bad row 7";
    K_GUARD_END(u"CTable::ParseRow")
}
void LoadTable() {
    K_GUARD_BEGIN
    ParseRow();
    K_GUARD_END(u"CTable::Load")
}
void InitEngine() {
    K_GUARD_BEGIN
    LoadTable();
    K_GUARD_END(u"KEngine::InitEngine")
}
void ThrowsForeign() {
    K_GUARD_BEGIN
    throw std::runtime_error("not ours");
    K_GUARD_END(u"CFoo::Bar")
}
void DestroyTwice() {
    K_GUARD_BEGIN
    K_FATAL_ASSERT(u"Src\\KObject", 37, u"");
    K_GUARD_END(u"KObject::Destroy")
}

TEST_F(KLogTest, NestedGuardsRecordTheMessageOnceAndNamesInnermostFirst) {
    EXPECT_EQ(GetExceptionHistory(), u"Exception History: ");
    EXPECT_EQ(CatchWide(InitEngine), nullptr);
    EXPECT_EQ(GetExceptionHistory(),
              u"Exception History: bad row 7\n\nCTable::ParseRow -> CTable::Load -> KEngine::InitEngine");

    ResetExceptionHistory();
    EXPECT_EQ(CatchWide([] { KGuarded(u"CBar::Outer", ThrowsForeign); }), nullptr);
    EXPECT_EQ(GetExceptionHistory(), u"Exception History: Unexpected Exception!\n\nCFoo::Bar -> CBar::Outer");
}

TEST_F(KLogTest, FatalAssertionLogsAndThrowsItsText) {
    KLogCapture capture;
    // Unguarded, the thrown text is "%s (at :%d)".
    const char16_t* thrown = CatchWide([] { K_FATAL_ASSERT(u"Src\\Archive", 66, u"Fatal error!!"); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(std::u16string(thrown), u"Fatal error!! (at :66)");
    ASSERT_EQ(capture.Size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, LOG_FATAL);
    EXPECT_EQ(capture.Messages()[0], u"(Src\\Archive:66) Fatal error!!\n");
    EXPECT_EQ(capture.Entries()[0].line, std::u16string(kStamp) + u" [FATAL:0] (Src\\Archive:66) Fatal error!!\n");

    // Guarded, the history gets the text once and the function's name.
    EXPECT_EQ(CatchWide(DestroyTwice), nullptr);
    EXPECT_EQ(capture.Messages()[1], u"(Src\\KObject:37) \n");
    EXPECT_EQ(GetExceptionHistory(), u"Exception History:  (at :37)\n\nKObject::Destroy");
}

TEST_F(KLogTest, HistoryKeepsItsFirst1023CharactersAndFreezes) {
    const std::u16string longMessage(2000, u'x');
    AppendExceptionHistory(longMessage.c_str(), u"CLong::Name");
    const std::u16string header = u"Exception History: ";
    const std::u16string expected = header + longMessage.substr(0, 1023 - header.size());
    EXPECT_EQ(GetExceptionHistory(), expected);
    AppendExceptionHistory(nullptr, u"CMore::Name");
    EXPECT_EQ(GetExceptionHistory(), expected);

    ResetExceptionHistory();
    AppendExceptionHistory(u"m", nullptr);
    AppendExceptionHistory(nullptr, u"");
    AppendExceptionHistory(u"", u"A::B");
    LockExceptionHistory();
    AppendExceptionHistory(u"after", u"C::D");
    EXPECT_EQ(GetExceptionHistory(), u"Exception History: m\n\nA::B");
}

TEST_F(KLogTest, HistoryFromSeveralThreadsStaysWhole) {
    constexpr int kThreads = 8, kEach = 20;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            const char16_t name[3] = {u'T', char16_t(u'a' + t), 0};
            for (int i = 0; i < kEach; ++i) AppendExceptionHistory(nullptr, name);
        });
    for (auto& th : threads) th.join();

    const std::u16string text = GetExceptionHistory();
    const std::u16string header = u"Exception History: ";
    ASSERT_EQ(text.compare(0, header.size(), header), 0);
    // Every name whole, joined by " -> ", none lost.
    std::map<std::u16string, int> counts;
    size_t pos = header.size();
    for (;;) {
        const size_t sep = text.find(u" -> ", pos);
        counts[text.substr(pos, sep == std::u16string::npos ? std::u16string::npos : sep - pos)]++;
        if (sep == std::u16string::npos) break;
        pos = sep + 4;
    }
    ASSERT_EQ(counts.size(), size_t(kThreads));
    for (const auto& [name, n] : counts) EXPECT_EQ(n, kEach) << Platform::Utf16ToUtf8(name);
}

TEST_F(KLogTest, ShowExceptionHistoryLogsItAndClosesTheLog) {
    Log()->SetLogLevel(LOG_DEBUG);
    ASSERT_EQ(Log()->Init(), 0);
    EXPECT_EQ(CatchWide(InitEngine), nullptr);
    LockExceptionHistory();
    ShowExceptionHistory(nullptr);
    EXPECT_FALSE(Log()->IsFileOpen());
    EXPECT_EQ(ReadUtf16(LogFile()),
              std::u16string(kStamp) +
                  u" [ERROR:1] Exception History: bad row 7\n\nCTable::ParseRow -> CTable::Load -> KEngine::InitEngine");
}

}  // namespace
