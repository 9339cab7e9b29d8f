#pragma once
// Reading what the address and undefined-behaviour sanitizers print into the
// output of a program a test ran (the client, the tree builder, the test
// server), for the tests that run the built programs:
//
//     const std::string output = ...;   // the programs' standard error
//     EXPECT_EQ(SanitizerErrors(output), "");
//     EXPECT_EQ(LeakRecordsOfOurs(output), "");
//
// Such a test runs the programs with leak checks on and the sanitizers'
// exit code at 0 (kSanitizerLeakCheckEnvironment), so that a finding is
// read from the output rather than guessed from an exit code, and a leak
// of a system library's does not fail the run.
//
// Every test that runs a program puts SanitizerProgramEnvironment() before
// its command line: under the thread sanitizer the program then reads the
// same suppressions as the test binaries (tools/sanitize/tsan.supp).
#include <string>

#if defined(__SANITIZE_THREAD__)
#define KORVANS_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KORVANS_TEST_TSAN 1
#endif
#endif

// The environment a test puts before a program's command line.
inline constexpr char kSanitizerLeakCheckEnvironment[] = "ASAN_OPTIONS=detect_leaks=1:exitcode=0";

// Shell assignments (ending in a space) that a test puts before the command
// line of a program it runs: in the thread sanitizer build, TSAN_OPTIONS as
// the caller set it plus the suppressions file the test binaries carry;
// empty in every other build.
std::string SanitizerProgramEnvironment();

// The leak records of a LeakSanitizer report (each from its "leak of " to
// the next) that have a frame in this project's sources; empty when there
// are none. System libraries keep a few blocks of their own to the end (the
// session bus's, the graphics driver's); those records name no file of
// ours and are left out.
std::string LeakRecordsOfOurs(const std::string& output);

// Every AddressSanitizer report ("ERROR: AddressSanitizer", up to the end
// of its summary), every ThreadSanitizer report ("WARNING:
// ThreadSanitizer", likewise) and every undefined-behaviour line ("runtime
// error:"); empty when there are none.
std::string SanitizerErrors(const std::string& output);
