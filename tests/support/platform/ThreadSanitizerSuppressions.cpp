// ThreadSanitizer suppressions built into every test binary of a
// -DKORVANS_TSAN=ON build, so a test run directly or through ctest sees the
// same ones. The text is tools/sanitize/tsan.supp's, copied in by the build
// (tests/CMakeLists.txt); the tests hand the same file to the programs they
// run (SanitizerProgramEnvironment, SanitizerReports.h).
//
// Only races inside system libraries that are not built with the sanitizer
// belong there; a race in this project's code is mended, never suppressed.
#include "SanitizerReports.h"

#ifdef KORVANS_TEST_TSAN
extern "C" const char* __tsan_default_suppressions() {
    return
#include "ThreadSanitizerSuppressions.inc"
        ;
}
#endif
