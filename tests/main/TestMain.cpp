// The test binaries' entry point. The suites run headless and silent unless
// the caller asks otherwise: SDL renders offscreen and OpenAL uses its null
// back end when those variables are not set already. Set here rather than as
// ctest properties so that a test binary run by hand behaves as under ctest.
// Every test ends with the process-wide state it found (TestIsolation.h).
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestIsolation.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing::InitGoogleMock(&argc, argv);
    // What one test leaves in process-wide state is put back before the next.
    TestIsolation::Install();
    return RUN_ALL_TESTS();
}
