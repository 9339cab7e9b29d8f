#pragma once
// Captures the engine log in memory for tests.
//
//     KLogCapture log;                       // level DEBUG: every line
//     ...code under test...
//     EXPECT_TRUE(log.Contains(u"cannot open"));
//     EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u);
//
// While it lives, every line the log accepts reaches it, whether or not a
// log file is open (no CLogManager::Init needed). It sets the log level for
// its lifetime and restores the previous level and line sink afterwards;
// captures nest (the innermost one receives the lines).
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/LogManager.h"

struct KLogCaptureEntry {
    int level = 0;
    std::u16string line;     // stamp, level tag and message, as written to the file
    std::u16string message;  // the formatted message alone (with its "\n")
};

class KLogCapture {
public:
    explicit KLogCapture(int level = LOG_DEBUG);
    ~KLogCapture();
    KLogCapture(const KLogCapture&) = delete;
    KLogCapture& operator=(const KLogCapture&) = delete;

    std::vector<KLogCaptureEntry> Entries() const;
    // The messages in order (stamp and tag left out).
    std::vector<std::u16string> Messages() const;
    // True when some message contains the text.
    bool Contains(std::u16string_view text) const;
    // Messages that contain the text.
    size_t Count(std::u16string_view text) const;
    size_t CountAtLevel(int level) const;
    size_t Size() const;
    void Clear();
    // Every captured line in UTF-8, one per row (for assertion messages).
    std::string Dump() const;

private:
    mutable std::mutex m_Lock;
    std::vector<KLogCaptureEntry> m_Entries;
    int m_nPreviousLevel;
    CLogManager::LineSink m_PreviousSink;
};
