#include "core/LogManager.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

#include "core/KException.h"
#include "PlatformPath.h"
#include "PlatformStartUp.h"
#include "PlatformSystem.h"
#include "PlatformText.h"

namespace {

std::mutex g_engineClockLock;
Platform::SystemTime g_engineLocalTime{};

std::atomic<CLogManager*> g_pLogManager{nullptr};

// Lines queued before the log file exists wait for Init; past this many the
// newest are dropped, so a process that never opens its log cannot grow
// without bound.
constexpr size_t kMaxLinesBeforeInit = 4096;

constexpr char16_t kLogFolder[] = u"..\\Game\\log";

}  // namespace

Platform::SystemTime GetEngineLocalTime() {
    std::lock_guard<std::mutex> guard(g_engineClockLock);
    return g_engineLocalTime;
}

void UpdateEngineLocalTime() {
    const Platform::SystemTime now = Platform::LocalTime();
    std::lock_guard<std::mutex> guard(g_engineClockLock);
    g_engineLocalTime = now;
}

CLogManager* CLogManager::Instance() {
    static CLogManager* instance = [] {
        CLogManager* p = new CLogManager;
        g_pLogManager.store(p);
        return p;
    }();
    return instance;
}

CLogManager::CLogManager() {
    static const char16_t* const kTags[5] = {u" [FATAL:0] ", u" [ERROR:1] ", u" [WARNING:2] ", u" [NOTICE:3] ",
                                             u" [DEBUG:4] "};
    for (int i = 0; i < 5; ++i) m_aLevelTags[i] = kTags[i];
    UpdateEngineLocalTime();
}

int CLogManager::Destroy() {
    CLogManager* p = g_pLogManager.load();
    if (!p) return 0;
    return p->Shutdown();
}

int CLogManager::Init() {
    K_GUARD_BEGIN
    Platform::ScopedLock logger(m_LoggerLock);
    if (m_pFile) return 0;  // already open: keep the file

    if (m_nLevel.load() == LOG_OFF) {
        DeleteOldLogs();
        return 0;
    }

    const Platform::SystemTime t = GetEngineLocalTime();
    char16_t name[96];
    WideSnprintf(name, 96, u"..\\Game\\log\\%d_%d_%d_%d_%d_%d.log", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                 t.wSecond);
    Platform::CreateGameDirectory(kLogFolder);
    const std::filesystem::path path = Platform::ResolveGamePath(std::u16string_view(name));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        // Say where and why: the player is not sent to a log that does not
        // exist.
        const int error = errno;
        std::error_code ec;
        const std::filesystem::path folder = Platform::ResolveGamePath(std::u16string_view(kLogFolder));
        const std::string why = std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)
                                    ? std::string("it is not a folder")
                                    : std::string(std::strerror(error));
        Platform::MessageBox(u"", u"LOG SYSTEM INIT FAILED..\nthe log folder " + std::u16string(kLogFolder) +
                                      u" cannot be written (" + Platform::Utf8ToUtf16(why) + u")");
        return -1;
    }
    static const unsigned char kBom[2] = {0xFF, 0xFE};
    std::fwrite(kBom, 1, 2, f);
    Platform::ScopedLock write(m_WriteLock);
    m_pFile = f;
    m_LogFilePath = path;
    WriteQueuedLines();
    m_bRunning.store(true);
    return 0;
    K_GUARD_END(u"CLogManager::Init")
}

void CLogManager::DeleteOldLogs() {
    // Only when the game folder is where the client runs from ("...\Game",
    // at least three levels deep), and only the log folder's own old files.
    std::u16string folder = Platform::Utf8ToUtf16(Platform::GetGameFolder().generic_string());
    while (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
    KBasicString parts[10];
    const int count = KParseWideStringToToken(folder.c_str(), parts, u'/', 10);
    if (count <= 3) return;
    KBasicString last = parts[count - 1];
    last.MakeUpper();
    if (!(last == u"GAME")) return;
    for (const std::u16string& fileName : Platform::FindGameFiles(u"log", u"2009*.log"))
        Platform::RemoveGameFile(u"log\\" + fileName);
}

void CLogManager::RefreshStamp() {
    const Platform::SystemTime now = GetEngineLocalTime();
    if (m_bStampValid && now.wSecond == m_StampTime.wSecond && now.wMinute == m_StampTime.wMinute) return;
    m_StampTime = now;
    m_strTimeStamp.sprintf(u"[%d-%d-%d %2d:%2d:%2d]", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                           now.wSecond);
    m_bStampValid = true;
}

int CLogManager::EmitLine(int level, const KBasicString& text, bool queueWithoutFile) {
    RefreshStamp();
    KStringStream line;
    line << m_strTimeStamp;
    if (level >= 0 && level < kLogLevelCount) line << m_aLevelTags[level];
    line << text;
    const int length = line.Length();
    if (m_Sink) m_Sink(level, line.View(), text.View());
    {
        Platform::ScopedLock write(m_WriteLock);
        if (m_pFile) {
            WriteLine(line.View());
            return length;
        }
    }
    if (queueWithoutFile) {
        Platform::ScopedLock queue(m_QueueLock);
        if (m_Queue.Size() < kMaxLinesBeforeInit) m_Queue.PushBack(new KStringStream(line));
    }
    return length;
}

int CLogManager::LogMessageArgs(int level, int category, const char16_t* format, KWideFormatArgs args) {
    K_GUARD_BEGIN
    const int setting = m_nLevel.load();
    if (setting == LOG_OFF) return 0;
    Platform::ScopedLock logger(m_LoggerLock);
    if (!m_pFile && !m_Sink) return -1;
    if (setting < level) return 0;
    m_strMessage.vsprintf(format, args);
    // Before Init only a sink sees the line: this form writes nothing then.
    return EmitLine(level, m_strMessage, false);
    K_GUARD_END(u"CLogManager::LogMessage")
}

int CLogManager::LogMessage(int level, int category, const KBasicString& text) {
    K_GUARD_BEGIN
    const int setting = m_nLevel.load();
    if (setting == LOG_OFF || setting < level) return 0;
    Platform::ScopedLock logger(m_LoggerLock);
    return EmitLine(level, text, true);
    K_GUARD_END(u"CLogManager::LogMessage")
}

void CLogManager::WriteLine(std::u16string_view line) {
    if (!m_pFile) return;
    if constexpr (std::endian::native == std::endian::little) {
        std::fwrite(line.data(), sizeof(char16_t), line.size(), m_pFile);
    } else {
        for (const char16_t unit : line) {
            const unsigned char b[2] = {static_cast<unsigned char>(unit & 0xFF), static_cast<unsigned char>(unit >> 8)};
            std::fwrite(b, 1, 2, m_pFile);
        }
    }
    // To the operating system now: readable while the client runs, and kept
    // when the process dies.
    std::fflush(m_pFile);
    // A line written is a start-up that still moves (the client's watchdog).
    Platform::NoteStartUpProgress(nullptr);
}

void CLogManager::WriteQueuedLines() {
    if (!m_pFile) return;  // lines queued before Init wait for the file
    for (;;) {
        KStringStream* line;
        {
            Platform::ScopedLock queue(m_QueueLock);
            line = m_Queue.PopFront();
        }
        if (!line) break;
        WriteLine(line->View());
        delete line;
    }
}

void CLogManager::Flush() {
    Platform::ScopedLock write(m_WriteLock);
    WriteQueuedLines();
    if (m_pFile) std::fflush(m_pFile);
}

int CLogManager::Shutdown() {
    K_GUARD_BEGIN
    m_bRunning.store(false);
    Platform::ScopedLock logger(m_LoggerLock);
    Platform::ScopedLock write(m_WriteLock);
    WriteQueuedLines();
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    // Lines that waited for a file that never opened go with it.
    {
        Platform::ScopedLock queue(m_QueueLock);
        while (KStringStream* line = m_Queue.PopFront()) delete line;
    }
    m_LogFilePath.clear();
    // As a freshly made instance: logging off until configured again.
    m_nLevel.store(LOG_OFF);
    m_bStampValid = false;
    return 0;
    K_GUARD_END(u"CLogManager::Destroy")
}

bool CLogManager::IsFileOpen() {
    Platform::ScopedLock write(m_WriteLock);
    return m_pFile != nullptr;
}

std::filesystem::path CLogManager::GetLogFilePath() {
    Platform::ScopedLock write(m_WriteLock);
    return m_LogFilePath;
}

size_t CLogManager::GetQueuedLineCount() {
    Platform::ScopedLock queue(m_QueueLock);
    return m_Queue.Size();
}

void CLogManager::SetLineSink(LineSink sink) {
    Platform::ScopedLock logger(m_LoggerLock);
    m_Sink = std::move(sink);
}

CLogManager::LineSink CLogManager::GetLineSink() {
    Platform::ScopedLock logger(m_LoggerLock);
    return m_Sink;
}

// --- CSystemInfo ---------------------------------------------------------

CSystemInfo g_SystemInfo;

CSystemInfo::CSystemInfo() {
    try {
        QuerySystemInformation();
    } catch (...) {
        // Already in the exception history; static start-up must go on.
    }
}

void CSystemInfo::QuerySystemInformation() {
    K_GUARD_BEGIN
    const Platform::MemoryStatus ms = Platform::GetMemoryStatus();
    m_qwTotalPhysical = ms.dwTotalPhys;
    m_qwAvailablePhysical = ms.dwAvailPhys;
    const uint64_t freePageFile = ms.dwAvailVirtual > ms.dwAvailPhys ? ms.dwAvailVirtual - ms.dwAvailPhys : 0;
    m_qwAvailable = ms.dwAvailPhys + freePageFile;
    readCpuFlags();
    // No probe of SSE/SSE2 to switch the C library's maths to SSE2 code:
    // every 64-bit x86 has both and the compiler already uses them.
    K_GUARD_END(u"CSystemInfo::QuerySystemInformation")
}

void CSystemInfo::readCpuFlags() { m_dwCpuFeatures = Platform::ProcessorFeatureWord(); }

void CSystemInfo::DumpSystemInfo() {
    const Platform::MemoryStatus ms = Platform::GetMemoryStatus();
    const uint64_t freePageFile = ms.dwAvailVirtual > ms.dwAvailPhys ? ms.dwAvailVirtual - ms.dwAvailPhys : 0;
    auto kb = [](uint64_t bytes) {
        const uint64_t k = bytes / 1024;
        return int32_t(k > uint64_t(INT32_MAX) ? INT32_MAX : k);
    };
    CLogManager* log = CLogManager::Instance();
    log->LogMessage(LOG_NOTICE, kLogCategory, u"PhysicalMemory = %d\n", kb(ms.dwTotalPhys));
    log->LogMessage(LOG_NOTICE, kLogCategory, u"TotalMemory = %d\n", kb(ms.dwAvailPhys + freePageFile));
    log->LogMessage(LOG_NOTICE, kLogCategory, u"AvailableMemory = %d\n", kb(ms.dwAvailPhys));
}
