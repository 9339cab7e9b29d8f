// The start on a sample tree with one damaged table: every table the
// offline start opens is damaged in turn, once with a bad row in place of
// its first row, once cut in the middle and once emptied to its byte-order
// mark, and the engine's start runs on it. A start that fails names the damaged file in its log, with the line
// where reading stopped; a start that goes on is fine too (the table's
// loader passes over what it cannot use).
//
// The tables the start opens are those the kernel reports opened under
// RiriData during a start on the whole tree (every table of the tree where
// it cannot report them).
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameEngineTestBase.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "core/KException.h"
#include "core/ManagerManagerer.h"
#include "engine/KGamePlayEngine.h"
#include "files/FileIO.h"

namespace {

namespace fs = std::filesystem;

// The files opened under the folders watched, by path relative to the root.
class OpenedFiles {
public:
    explicit OpenedFiles(const fs::path& root) : m_Root(root) {
        m_nFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_nFd < 0) return;
        std::error_code ec;
        Watch(root / "RiriData");
        for (const auto& entry : fs::recursive_directory_iterator(root / "RiriData", ec))
            if (entry.is_directory(ec)) Watch(entry.path());
    }
    ~OpenedFiles() {
        if (m_nFd >= 0) ::close(m_nFd);
    }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    bool Watching() const { return m_nFd >= 0 && !m_Folders.empty(); }
    // Every file opened since the watch began.
    std::set<std::string> Take() {
        std::set<std::string> opened;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(m_nFd, buffer, sizeof(buffer));
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const auto folder = m_Folders.find(event->wd);
                if ((event->mask & IN_OPEN) && !(event->mask & IN_ISDIR) && event->len && folder != m_Folders.end())
                    opened.insert(fs::relative(folder->second / event->name, m_Root).generic_string());
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return opened;
    }

private:
    void Watch(const fs::path& folder) {
        const int wd = inotify_add_watch(m_nFd, folder.c_str(), IN_OPEN);
        if (wd >= 0) m_Folders[wd] = folder;
    }

    fs::path m_Root;
    int m_nFd = -1;
    std::map<int, fs::path> m_Folders;
};

// UTF-16 text tables (the builder writes them with the mark FF FE).
bool IsTextTable(const std::vector<uint8_t>& bytes) { return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE; }

// The table with its first row that is not a comment replaced by a row
// that holds no column the table asks for.
std::vector<uint8_t> WithABadRow(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out(bytes.begin(), bytes.begin() + 2);
    bool replaced = false, lineStart = true, skipping = false;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(bytes[i] | bytes[i + 1] << 8);
        if (lineStart && !replaced && unit != u'#' && unit != u'\r' && unit != u'\n') {
            for (char c : std::string("damaged row")) {
                out.push_back(uint8_t(c));
                out.push_back(0);
            }
            replaced = true;
            skipping = true;
        }
        lineStart = unit == u'\n';
        if (skipping && unit != u'\r' && unit != u'\n') continue;
        skipping = false;
        out.push_back(bytes[i]);
        out.push_back(bytes[i + 1]);
    }
    return out;
}

// The first half of the file, on a character's boundary.
std::vector<uint8_t> CutInHalf(const std::vector<uint8_t>& bytes) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 4 * 2));
}

// Nothing but the byte-order mark: an emptied table (its reader names it as
// holding no rows, whatever its owner makes of a table of nothing).
std::vector<uint8_t> Emptied(const std::vector<uint8_t>& bytes) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2);
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether a line of the log names the file (its game path, in any case)
// with a line or byte of it.
bool NamesWhereReadingStopped(const std::string& log, const std::string& gamePath) {
    const std::string file = Lower(gamePath);
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = Lower(log.substr(start, end - start));
        const size_t named = line.find(file);
        if (named != std::string::npos &&
            (line.find("line ", named) != std::string::npos || line.find("byte ", named) != std::string::npos))
            return true;
        start = end + 1;
    }
    return false;
}

class DamagedTableStartTest : public GameEngineTestBase {
protected:
    // The engine's start on the tree as it is now: 0 when it started. The
    // managers and singletons it made go with it.
    int Start(std::string& log) {
        int rc = 0;
        {
            KSingletonScope singletons;
            KLogCapture capture;
            std::string raised;
            {
                KGamePlayEngine engine;
                ResetExceptionHistory();
                try {
                    rc = engine.InitEngine(nullptr);
                } catch (...) {
                    // A fatal error: the program ends with the exception
                    // history, which the log is followed by here.
                    rc = -2;
                    for (char16_t c : GetExceptionHistory()) raised.push_back(c < 0x80 ? char(c) : '?');
                }
                ResetExceptionHistory();
                engine.Destroy();
            }
            CManagerManagerer::DestroyAllManager();
            log = capture.Dump() + (raised.empty() ? "" : "Exception History: " + raised + "\n");
        }
        return rc;
    }
};

TEST_F(DamagedTableStartTest, EveryStartThatStopsOnADamagedTableNamesItAndWhereReadingStopped) {
    std::string log;
    OpenedFiles watch(m_Tree.Root());
    ASSERT_EQ(Start(log), 0) << log;
    // Where the kernel cannot report the opened files, every table of the
    // tree is damaged in turn.
    std::set<std::string> opened = watch.Take();
    if (!watch.Watching()) {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(m_Tree.Path("RiriData"), ec))
            if (entry.is_regular_file(ec)) opened.insert(fs::relative(entry.path(), m_Tree.Root()).generic_string());
    }
    std::vector<std::string> tables;
    for (const std::string& file : opened)
        if (IsTextTable(m_Tree.Read(file))) tables.push_back(file);
    ASSERT_GT(tables.size(), 20u) << "the start reads the sample's tables";

    struct Damage {
        const char* name;
        std::vector<uint8_t> (*make)(const std::vector<uint8_t>&);
    } const damages[] = {{"a bad row", WithABadRow}, {"cut in half", CutInHalf}, {"emptied", Emptied}};
    int stops = 0;
    for (const std::string& table : tables) {
        const std::vector<uint8_t> whole = m_Tree.Read(table);
        std::string gamePath = table;
        std::replace(gamePath.begin(), gamePath.end(), '/', '\\');
        for (const Damage& damage : damages) {
            SCOPED_TRACE(table + ", " + damage.name);
            m_Tree.Write(table, damage.make(whole));
            if (Start(log) != 0) {
                ++stops;
                EXPECT_TRUE(NamesWhereReadingStopped(log, gamePath)) << log;
            }
            m_Tree.Write(table, whole);
        }
    }
    EXPECT_GT(stops, 0) << "some damage stops the start";
    ASSERT_EQ(Start(log), 0) << "the tree is whole again\n" << log;
}

}  // namespace
