// The platform layer's process-wide state that every test gets back at its
// start (TestIsolation.h): the random sources begin each test with the
// sequence a fresh process begins with, so that what a test draws does not
// depend on how many numbers the tests before it drew (a ghost's dance
// path, a weather effect's show).
#include <cstdlib>

#include "PlatformClock.h"
#include "TestIsolation.h"

namespace {

void ReseedRandomSources() {
    Platform::SRand(1);
    std::srand(1);
}

const bool kHooked = TestIsolation::AddHooks("random sources", ReseedRandomSources, nullptr);

}  // namespace
