/*
 * Diverts the log manager's lines into a list for as long as the object lives, then puts back the
 * sink and level it found. The sink and the readers share one mutex, so lines may arrive from
 * other threads while a test looks at the list. Readers get copies, which later lines do not
 * change.
 */
#include "KLogCapture.h"

#include "PlatformText.h"

KLogCapture::KLogCapture(int level) {
    CLogManager* log = CLogManager::Instance();
    m_nPreviousLevel = log->GetLogLevel();
    m_PreviousSink = log->GetLineSink();
    // The sink holds this object's address, so it must be taken out before the object dies. The
    // views are copied into strings because the entries outlive the call.
    log->SetLineSink([this](int lineLevel, std::u16string_view line, std::u16string_view message) {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Entries.push_back({lineLevel, std::u16string(line), std::u16string(message)});
    });
    log->SetLogLevel(level);
}

// Captures that overlap must end in reverse order, or an ended capture's sink would be put back.
KLogCapture::~KLogCapture() {
    CLogManager* log = CLogManager::Instance();
    log->SetLineSink(m_PreviousSink);
    log->SetLogLevel(m_nPreviousLevel);
}

std::vector<KLogCaptureEntry> KLogCapture::Entries() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Entries;
}

std::vector<std::u16string> KLogCapture::Messages() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    std::vector<std::u16string> out;
    for (const auto& e : m_Entries) out.push_back(e.message);
    return out;
}

// Takes no lock itself: Count does, and std::mutex cannot be locked twice by one thread.
bool KLogCapture::Contains(std::u16string_view text) const { return Count(text) > 0; }

size_t KLogCapture::Count(std::u16string_view text) const {
    std::lock_guard<std::mutex> guard(m_Lock);
    size_t n = 0;
    // Counts entries, not occurrences: a message holding the text twice adds one.
    for (const auto& e : m_Entries)
        if (e.message.find(text) != std::u16string::npos) ++n;
    return n;
}

size_t KLogCapture::CountAtLevel(int level) const {
    std::lock_guard<std::mutex> guard(m_Lock);
    size_t n = 0;
    for (const auto& e : m_Entries)
        if (e.level == level) ++n;
    return n;
}

size_t KLogCapture::Size() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Entries.size();
}

void KLogCapture::Clear() {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Entries.clear();
}

std::string KLogCapture::Dump() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    std::string out;
    for (const auto& e : m_Entries) {
        out += Platform::Utf16ToUtf8(e.line);
        // Adds a line end just where the line brought none; the empty test guards back().
        if (out.empty() || out.back() != '\n') out += '\n';
    }
    return out;
}
