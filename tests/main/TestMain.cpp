// The test binaries' entry point. The suites run headless and silent unless
// the caller asks otherwise: SDL renders offscreen and OpenAL uses its null
// back end when those variables are not set already. Set here rather than as
// ctest properties so that a test binary run by hand behaves as under ctest.
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
