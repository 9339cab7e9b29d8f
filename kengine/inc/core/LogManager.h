#pragma once
// The log manager and the system-information object.
//
// CLogManager::LogMessage formats one line on the caller's thread, stamps it
// with the engine clock and a level tag, and writes it to
// "..\Game\log\<y>_<m>_<d>_<h>_<min>_<s>.log", a UTF-16 little-endian file
// that begins with FF FE. No line end is added: callers end their formats
// with "\n".
//
//     CLogManager::Instance()->LogMessage(1, 13, u"cannot open %s\n", name);
//
// Every line is handed to the operating system before LogMessage returns
// (written and flushed; no sync to the disk): the file can be followed while
// the client runs (`tail -f` through iconv, scripts/log), and a crash keeps
// every line logged before it.
//
// Levels: 0 FATAL, 1 ERROR, 2 WARNING, 3 NOTICE, 4 DEBUG. A line is written
// when its level is not above the level setting; a level setting of 10
// turns logging off. The category is accepted and not used (callers pass 13).
//
// Threads: any thread may log at any time. The logger lock serialises
// formatting and writing, so lines never interleave.
//   - Before Init: the formatting form returns -1 and writes nothing (0 when
//     logging is off); the prepared-text form queues its line, which Init
//     writes first.
//   - After Destroy: logging is off again (level 10, no file) until the next
//     Init, so later lines are dropped (the call returns 0). The instance
//     object itself stays alive for the rest of the process, so a thread
//     that logs while another shuts the log down never touches freed memory.
//
// Tests: SetLineSink() hands each accepted line to a callback (see
// tests/support/KLogCapture.h).
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/KBasicString.h"
#include "core/KDeque.h"
#include "core/KWideFormat.h"
#include "PlatformClock.h"
#include "PlatformThread.h"

// The log levels and the usual category.
enum : int {
    LOG_FATAL = 0,
    LOG_ERROR = 1,
    LOG_WARNING = 2,
    LOG_NOTICE = 3,
    LOG_DEBUG = 4,
    LOG_OFF = 10,
};
constexpr int kLogCategory = 13;
constexpr int kLogLevelCount = 11;

// The engine clock: the local time the log stamps its lines with. It is set
// when the log manager is built and refreshed once per frame by the engine
// (KEngine::TickAll), not read per line. Any thread may read it.
Platform::SystemTime GetEngineLocalTime();
// Reads Platform::LocalTime() into the engine clock.
void UpdateEngineLocalTime();

class CLogManager {
public:
    // Called with every line the log accepts (stamp, tag and message), on
    // the logging thread, under the logger lock.
    using LineSink = std::function<void(int level, std::u16string_view line, std::u16string_view message)>;

    static CLogManager* Instance();
    // Stops the writer after it has written every queued line, closes the
    // file and turns logging off. 0 (also when there is no instance).
    static int Destroy();

    // Opens the log file and writes the lines queued before it: 0 on
    // success, -1 when the file cannot be created ("LOG SYSTEM INIT
    // FAILED.." is shown). With logging off it only removes the old
    // "2009*.log" files of the game folder's log folder and returns 0.
    int Init();

    // Formats with the engine's wide printf (at most 1023 characters) and
    // writes the line. Returns the line's length in characters, 0 when the
    // level filters it out or logging is off, -1 when no log file is open.
    template <class... A>
    int LogMessage(int level, int category, const char16_t* format, const A&... args) {
        return LogMessageArgs(level, category, format, KWideFormatPack<A...>(args...));
    }
    int LogMessageArgs(int level, int category, const char16_t* format, KWideFormatArgs args);
    // The same with a prepared text; tests the level but not the file.
    int LogMessage(int level, int category, const KBasicString& text);

    void SetLogLevel(int level) { m_nLevel.store(level); }
    int GetLogLevel() const { return m_nLevel.load(); }
    bool IsRunning() const { return m_bRunning.load(); }
    bool IsFileOpen();
    // The real path of the open log file (empty when none).
    std::filesystem::path GetLogFilePath();

    // Writes every queued line to the file now and flushes it. Lines logged
    // while the file is open are already there; this matters only for a
    // caller that wrote to the file behind the log's back.
    void Flush();
    // Lines queued before Init and not yet written.
    size_t GetQueuedLineCount();
    // Installs (or, with an empty function, removes) the line sink. While a
    // sink is set, lines that pass the level filter reach it even when no
    // file is open; the formatting form then returns the line's length.
    void SetLineSink(LineSink sink);
    LineSink GetLineSink();

private:
    CLogManager();
    ~CLogManager() = delete;  // lives for the whole process (see above)
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    int Shutdown();
    // Stamps, tags and writes one line (hands it to the sink first).
    // Without a file the line is queued for Init only when asked.
    int EmitLine(int level, const KBasicString& text, bool queueWithoutFile);
    void RefreshStamp();
    // Writes the lines queued before the file opened (under the write lock).
    void WriteQueuedLines();
    // Writes one line's units and flushes them to the operating system.
    void WriteLine(std::u16string_view line);
    void DeleteOldLogs();

    std::FILE* m_pFile = nullptr;
    KBasicString m_aLevelTags[kLogLevelCount];
    KBasicString m_strMessage;
    KBasicString m_strTimeStamp;
    Platform::SystemTime m_StampTime{};
    bool m_bStampValid = false;
    Platform::CriticalSection m_QueueLock;
    KDeque<KStringStream> m_Queue;  // lines waiting for Init
    std::atomic<bool> m_bRunning{false};
    std::atomic<int> m_nLevel{LOG_OFF};
    Platform::CriticalSection m_LoggerLock;
    // Held while a line goes to the file and while the file is opened or
    // closed (always taken after the logger lock when both are).
    Platform::CriticalSection m_WriteLock;
    std::filesystem::path m_LogFilePath;
    LineSink m_Sink;
};

// The system-information object: memory figures and the processor's
// feature word, queried once before the program's entry runs.
class CSystemInfo {
public:
    CSystemInfo();
    void QuerySystemInformation();
    void readCpuFlags();
    // Logs at NOTICE the physical, total (available physical plus page file)
    // and available memory in KB, each queried afresh.
    void DumpSystemInfo();

    uint32_t GetCpuFeatures() const { return m_dwCpuFeatures; }
    uint64_t GetTotalPhysical() const { return m_qwTotalPhysical; }
    uint64_t GetAvailable() const { return m_qwAvailable; }
    uint64_t GetAvailablePhysical() const { return m_qwAvailablePhysical; }

private:
    uint32_t m_dwCpuFeatures = 0;
    uint64_t m_qwTotalPhysical = 0;
    uint64_t m_qwAvailable = 0;  // available physical plus available page file
    uint64_t m_qwAvailablePhysical = 0;
};

extern CSystemInfo g_SystemInfo;
