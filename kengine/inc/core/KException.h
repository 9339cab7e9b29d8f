#pragma once
// The engine's error convention.
//
// Anything unexpected travels as an exception whose object is a pointer to a
// wide C text (const char16_t*). Every function body is guarded: the
// innermost handler writes the message into the process-wide exception
// history, every handler appends its own function name, and each throws a
// null pointer onward so the message is recorded only once. The program's
// entry shows the history to the player as its last act.
//
//     int CFoo::Bar(int x)
//     {
//         K_GUARD_BEGIN
//             ...body...
//         K_GUARD_END(u"CFoo::Bar")
//     }
//
// Fatal conditions (broken invariants) use K_FATAL_ASSERT, which logs
// "(%s:%d) %s\n" at level FATAL and throws "%s (at :%d)".
#include <cstdint>
#include <string>
#include <string_view>

// The thrown object of the convention.
using KExceptionText = const char16_t*;

// The history buffer holds 1024 units: at most 1023 characters survive.
constexpr int kExceptionHistorySize = 1024;
// The shared buffer container and string errors format their message into.
constexpr int kExceptionMessageSize = 128;

// Appends to the history: the message (when not null or empty) followed by
// two line feeds, then the name (when not null or empty), preceded by " -> "
// unless it is the first name. Does nothing once the history is locked.
// Safe to call from any thread.
void AppendExceptionHistory(const char16_t* message, const char16_t* functionName);
// Freezes the history: later appends do nothing.
void LockExceptionHistory();
// The top-level report: debug output, one ERROR log line, log shutdown (so
// every queued line reaches the file), then a message box with the caption
// ("Exception detected" when null or empty). Never throws.
void ShowExceptionHistory(const char16_t* caption);

// The current history text ("Exception History: " and what was appended).
std::u16string GetExceptionHistory();
// Back to the initial state (header only, first-entry flag set, unlocked).
// For tests and for tools that run many independent jobs in one process.
void ResetExceptionHistory();

// The shared message buffer of the container and string errors. It is per
// thread, so a message formatted on one thread is never overwritten by
// another before its handler has recorded it.
char16_t* GetExceptionMessageBuffer();

// Copies a message into the shared buffer (at most 127 characters) and
// throws it as a wide-string exception. A literal can be thrown directly
// (throw u"..."); this is for composed texts.
[[noreturn]] void ThrowWideException(std::u16string_view text);

// The container's index error: formats "KVector Error!! mArraySize=%d <= %d"
// into the shared buffer, records it in the history under an empty function
// name (as the access operation's own handler does) and throws null onward.
[[noreturn]] void ThrowKVectorIndexError(int32_t arraySize, int32_t index);

// The fatal assertion: logs "(%s:%d) %s\n" at level 0, category 13, with the
// source path (such as u"Src\\KObject"), the line and the message; formats
// "%s (at :%d)" into this thread's fatal-text buffer and throws it.
// A null message counts as empty.
[[noreturn]] void KFatalAssert(const char16_t* sourcePath, int line, const char16_t* message);

// Source path and line are those the engine's own error texts name, given
// explicitly so the texts stay the same whatever the layout of our sources.
#define K_FATAL_ASSERT(sourcePath, line, message) ::KFatalAssert((sourcePath), (line), (message))
// Checks a condition; raises the fatal assertion when it does not hold.
#define K_FATAL_CHECK(condition, sourcePath, line, message)          \
    do {                                                             \
        if (!(condition)) ::KFatalAssert((sourcePath), (line), (message)); \
    } while (0)

// The function guard. The wide-text handler records the caught message, the
// catch-all handler records "Unexpected Exception!"; both add the function's
// name and throw a null wide text onward.
#define K_GUARD_BEGIN try {
#define K_GUARD_END(functionName)                                                   \
    }                                                                               \
    catch (const char16_t* kGuardCaught_) {                                         \
        ::AppendExceptionHistory(kGuardCaught_, (functionName));                    \
        throw static_cast<const char16_t*>(nullptr);                                \
    }                                                                               \
    catch (...) {                                                                   \
        ::AppendExceptionHistory(u"Unexpected Exception!", (functionName));         \
        throw static_cast<const char16_t*>(nullptr);                                \
    }

// The same convention for a callable: runs body() guarded under the name.
template <class Body>
decltype(auto) KGuarded(const char16_t* functionName, Body&& body) {
    K_GUARD_BEGIN
    return body();
    K_GUARD_END(functionName)
}
