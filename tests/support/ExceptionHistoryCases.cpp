// The function-guard table's runner (ExceptionHistoryCases.h).
#include "ExceptionHistoryCases.h"

#include <gtest/gtest.h>

#include "PlatformText.h"
#include "core/KException.h"

// The checks are EXPECTs, so a case that fails still runs to its end and returns its history.
std::u16string ExpectOperationRecorded(const SOperationCase& c, std::u16string_view fault) {
    SCOPED_TRACE(c.label ? std::string(c.label) : Platform::Utf16ToUtf8(c.operation));
    ResetExceptionHistory();
    // The thrown type must match: a call that throws nothing, or a std::u16string, fails here.
    EXPECT_THROW(c.call(), const char16_t*);
    // Copied before the second reset, which clears the history for the next case.
    const std::u16string history = GetExceptionHistory();
    ResetExceptionHistory();
    auto expectHeld = [&history](std::u16string_view text) {
        EXPECT_NE(history.find(text), std::u16string::npos)
            << Platform::Utf16ToUtf8(text) << " is not in the history: " << Platform::Utf16ToUtf8(history);
    };
    // An empty text is found in any string, so checking it would prove nothing.
    if (!fault.empty()) expectHeld(fault);
    expectHeld(c.operation);
    for (const std::u16string& name : c.alsoRecorded) expectHeld(name);
    return history;
}

void ExpectEachOperationRecorded(const std::vector<SOperationCase>& cases, std::u16string_view fault) {
    for (const SOperationCase& c : cases) ExpectOperationRecorded(c, fault);
}
