/*
 * Raises errors as thrown pointers to wide text and gathers a history of messages and function
 * names. The throw helpers format into per-thread buffers, while one process-wide text behind a
 * mutex takes what AppendExceptionHistory adds. ShowExceptionHistory copies that text out, logs it
 * and displays it. After LockExceptionHistory, additions are ignored until ResetExceptionHistory
 * starts the text again.
 */
#include "core/KException.h"

#include <mutex>

#include "core/KWideChar.h"
#include "core/KWideFormat.h"
#include "core/LogManager.h"
#include "PlatformSystem.h"

namespace {

constexpr char16_t kHistoryHeader[] = u"Exception History: ";
constexpr int kFatalTextSize = 512;

// Guarded functions on loader and writer threads append while the main
// thread does, so the history has its own lock.
struct ExceptionHistory {
    std::mutex lock;
    char16_t text[kExceptionHistorySize] = {};
    int length = 0;
    bool firstEntry = true;
    bool frozen = false;

    ExceptionHistory() { ResetLocked(); }
    // The caller must hold the lock; the constructor is exempt because no other thread can reach
    // the object yet.
    void ResetLocked() {
        length = 0;
        text[0] = 0;
        Append(kHistoryHeader);
        firstEntry = true;
        frozen = false;
    }
    // Whatever would pass 1023 characters is dropped.
    void Append(std::u16string_view part) {
        for (char16_t c : part) {
            // The last slot is kept for the terminator written after the loop.
            if (length >= kExceptionHistorySize - 1) break;
            text[length++] = c;
        }
        text[length] = 0;
    }
};

ExceptionHistory& History() {
    // Built on first use: guarded functions may run during static start-up.
    static ExceptionHistory* history = new ExceptionHistory;
    // The object is not deleted, so code running during static destruction can still append to it.
    return *history;
}

// Thrown pointers refer to this storage, so a handler must read the text on the throwing thread,
// before that thread formats another message.
thread_local char16_t t_messageBuffer[kExceptionMessageSize];
thread_local char16_t t_fatalText[kFatalTextSize];

}  // namespace

void AppendExceptionHistory(const char16_t* message, const char16_t* functionName) {
    ExceptionHistory& h = History();
    std::lock_guard<std::mutex> guard(h.lock);
    if (h.frozen) return;
    if (message && message[0]) {
        h.Append(std::u16string_view(message, KWcsnlen(message, kExceptionHistorySize)));
        h.Append(u"\n\n");
    }
    // A message with an empty name leaves firstEntry set. Message "M" with no name, then names "A"
    // and "B", gives "M", a blank line and "A -> B" after the header.
    if (!functionName || !functionName[0]) return;
    if (!h.firstEntry) h.Append(u" -> ");
    h.Append(std::u16string_view(functionName, KWcsnlen(functionName, kExceptionHistorySize)));
    h.firstEntry = false;
}

void LockExceptionHistory() {
    ExceptionHistory& h = History();
    std::lock_guard<std::mutex> guard(h.lock);
    h.frozen = true;
}

std::u16string GetExceptionHistory() {
    ExceptionHistory& h = History();
    std::lock_guard<std::mutex> guard(h.lock);
    return std::u16string(h.text, size_t(h.length));
}

void ResetExceptionHistory() {
    ExceptionHistory& h = History();
    std::lock_guard<std::mutex> guard(h.lock);
    h.ResetLocked();
}

void ShowExceptionHistory(const char16_t* caption) {
    try {
        // Working on a copy means the history lock is not held while logging or while the message
        // box waits.
        const std::u16string text = GetExceptionHistory();
        Platform::DebugOutput(text);
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, KBasicString(std::u16string_view(text)));
        CLogManager::Destroy();
        const char16_t* title = (caption && caption[0]) ? caption : u"Exception detected";
        Platform::MessageBox(title, text);
    } catch (...) {
        // The report is the program's last act; nothing may escape it.
    }
}

char16_t* GetExceptionMessageBuffer() { return t_messageBuffer; }

void ThrowWideException(std::u16string_view text) {
    char16_t* buf = GetExceptionMessageBuffer();
    size_t n = text.size() < size_t(kExceptionMessageSize - 1) ? text.size() : size_t(kExceptionMessageSize - 1);
    for (size_t i = 0; i < n; ++i) buf[i] = text[i];
    buf[n] = 0;
    throw static_cast<const char16_t*>(buf);
}

void ThrowKVectorIndexError(int32_t arraySize, int32_t index) {
    char16_t* buf = GetExceptionMessageBuffer();
    FormatWideString(buf, kExceptionMessageSize, u"KVector Error!! mArraySize=%d <= %d", arraySize, index);
    // The access operation's own handler: record under an empty name, pass on.
    AppendExceptionHistory(buf, u"");
    // The text is already in the history. A null pointer keeps the thrown type the same, and
    // AppendExceptionHistory skips a null message, so passing it on does not record the text
    // twice.
    throw static_cast<const char16_t*>(nullptr);
}

void KFatalAssert(const char16_t* sourcePath, int line, const char16_t* message) {
    const char16_t* text = message ? message : u"";
    CLogManager::Instance()->LogMessage(LOG_FATAL, kLogCategory, u"(%s:%d) %s\n", sourcePath ? sourcePath : u"", line,
                                        text);
    // A separate buffer lets message point into the exception message buffer without being
    // overwritten while it is read.
    FormatWideString(t_fatalText, kFatalTextSize, u"%s (at :%d)", text, line);
    throw static_cast<const char16_t*>(t_fatalText);
}
