// A recorded session replays as it was played. recorded-play.session (the
// login, the world list, the key pad and the entry, a click walk, W held,
// the wolf targeted and fought, a window key opened and closed, the system
// menu's logout, the close) drives a client that records what is done to
// it (tools/session/run-session --record: orvans --record, the same input
// a person's play gives); the recorded step list then plays through the
// runner on its own. Both runs send the test server the same messages in
// the same order (its record), and end in the same state: the recording's
// last steps name the state and the dialogs shown when the window was
// closed, and the replay passes them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SanitizerReports.h"
#include "SessionDriver.h"
#include "SessionScript.h"
#include "TestPaths.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVANS_RECORDED_SLOW_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KORVANS_RECORDED_SLOW_BUILD 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

// A sanitizer build's passes are slower: every limit four times as long.
#ifdef KORVANS_RECORDED_SLOW_BUILD
constexpr const char* kScale = "KORVANS_SESSION_TIMEOUT_SCALE=4 ";
#else
constexpr const char* kScale = "";
#endif

// Runs the runner on a step list; its output, and whether it passed.
bool RunSession(const fs::path& tree, const fs::path& session, const std::string& extra, std::string* output) {
    std::error_code ec;
    fs::remove_all(tree, ec);
    fs::create_directories(tree.parent_path(), ec);
    const std::string command = std::string(kScale) + SanitizerProgramEnvironment() + "'" + (KorvansSourceDir() / "tools" / "session" / "run-session").string() +
                                "' --build '" + KorvansBinaryDir().string() + "' --tree '" + tree.string() + "' " +
                                extra + " '" + session.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && output->find("run-session: PASSED") != std::string::npos;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The messages of a server's record, in order: "game 43 0 0300..." (the
// server, the kinds and the bytes; the session number differs by run, and
// so does the entry's (1/5) port of the client's own link, bytes 8 to 11,
// which the system chooses).
std::vector<std::string> Messages(const fs::path& record) {
    std::vector<std::string> out;
    std::istringstream lines(ReadText(record));
    std::string line;
    while (std::getline(lines, line)) {
        CSessionDriver::SRecordLine r;
        if (!CSessionDriver::ReadRecordLine(line, &r)) continue;
        std::string text = r.strServer + " " + std::to_string(r.nMain) + " " + std::to_string(r.nSub);
        char hex[4];
        for (size_t i = 0; i < r.vecBytes.size(); ++i) {
            const bool port = r.strServer == "game" && r.nMain == 1 && r.nSub == 5 && i >= 8 && i < 12;
            std::snprintf(hex, sizeof hex, "%02x", unsigned(r.vecBytes[i]));
            text += port ? ".." : hex;
        }
        out.push_back(text);
    }
    return out;
}

}  // namespace

TEST(PlayedSessionRecorder, ARecordedPlayReplaysWithTheSameMessagesAndEnd) {
    const fs::path work = KorvansBinaryDir() / "session-trees" / ("recorded-" + std::to_string(::getpid()));
    const fs::path recorded = work / "recorded.session";
    const fs::path script = KorvansSourceDir() / "tests" / "korvansgameplay" / "session" / "recorded-play.session";
    std::string played;
    ASSERT_TRUE(RunSession(work / "played", script, "--record '" + recorded.string() + "'", &played)) << played;
    ASSERT_TRUE(fs::exists(recorded)) << played;
    const std::string text = ReadText(recorded);

    // It reads as a step list, and it is written in the session's steps:
    // the controls by their paths, the ground by its point, the keys with
    // their holds, the waits for windows and messages, the stages.
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ReadSessionScriptFile(recorded.string(), &steps, &error)) << error << "\n" << text;
    for (const char* expected :
         {"click KOrvanVerIDDlg/KEdit#0\n", "type \"tester\"\n", "key Tab\n", "type \"secret\"\n", "key Enter\n",
          "wait-message login 0 0\n", "wait-window KOrvanSelectVWDlg\n", "click KOrvanSelectVWDlg/KListCtrl#0/row\"Sample\"\n",
          "click KOrvanSelectVWDlg/\"OK\"\n", "wait-window KOrvanPopupInputDlg\n", "click KKeyPad/", "stage playing\n",
          "click-ground ", "key W hold=20\n", "key I\n", "wait-window KOrvanBackpackMainDlg\n",
          "wait-window KOrvanBackpackMainDlg hidden\n", "key Tab\n", "key Q\n", "key Escape\n",
          "click KOrvanSystemDlg/\"Server list\"\n", "close-window\nend\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << "no \"" << expected << "\" in\n" << text;
    // The end: the state and the dialogs shown at the close.
    const size_t close = text.rfind("close-window\n");
    ASSERT_NE(close, std::string::npos);
    const std::string before = text.substr(0, close);
    EXPECT_NE(before.rfind("assert-state login\n"), std::string::npos) << text;
    EXPECT_NE(before.rfind("wait-window KOrvanSelectVWDlg\n"), std::string::npos) << text;

    std::string replayed;
    ASSERT_TRUE(RunSession(work / "replayed", recorded, "", &replayed)) << replayed << "\nthe recording:\n" << text;
    const std::vector<std::string> first = Messages(work / "played" / "session-record.txt");
    const std::vector<std::string> second = Messages(work / "replayed" / "session-record.txt");
    ASSERT_FALSE(first.empty());
    for (size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
        const std::string played = i < first.size() ? first[i] : "(none)";
        const std::string replay = i < second.size() ? second[i] : "(none)";
        ASSERT_EQ(played, replay) << "message " << i + 1 << " of the played run (" << first.size()
                                  << ") and of the replayed one (" << second.size() << ") differ";
    }
    std::error_code ec;
    fs::remove_all(work, ec);
}
