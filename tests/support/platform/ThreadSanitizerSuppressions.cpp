// ThreadSanitizer suppressions built into every test binary of a
// -DKORVANS_TSAN=ON build, so a test run directly or through ctest sees the
// same ones.
//
// Only races inside system libraries that are not built with the sanitizer
// belong here; a race in this project's code is mended, never suppressed.
//
// Mesa's software rasteriser (llvmpipe, in swrast_dri.so) hands work to its
// own threads and waits for it through futex-based fences the sanitizer
// cannot see, so freeing a query or a texture after the wait looks like a
// race with the rasteriser thread that last touched it.
#if defined(__SANITIZE_THREAD__)
#define KORVANS_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KORVANS_TEST_TSAN 1
#endif
#endif

#ifdef KORVANS_TEST_TSAN
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\n";
}
#endif
