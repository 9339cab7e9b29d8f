#pragma once
// Puts back, after every test, the process-wide state a test may leave
// behind: the binaries run all their tests in one process (shuffled, too),
// and a pointer to an object a finished test freed, or a switch it turned,
// must not reach the next test.
//
// Each test support library files what its layer owns, at start-up:
//
//     static const bool kept = TestIsolation::Keep("g_pActiveLevel", g_pActiveLevel);
//     static const bool hooked = TestIsolation::AddHooks("singletons", BeforeFn, AfterFn);
//
// Keep saves the variable's value when a test starts and writes it back when
// the test ends; AddHooks runs its functions at those two points. The test
// binaries' main installs the listener that runs them (Install). After a
// test, the hooks run first, newest filed first, then the kept values are
// written back, so that a hook that tears down objects still sees the
// pointers the test left.
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace TestIsolation {

using HookFn = void (*)();

// Files a pair of functions run when each test starts and ends (either may
// be null); returns true.
bool AddHooks(const char* name, HookFn before, HookFn after);

// Files a variable of plain data (a pointer, a switch, a record of such)
// whose value each test gets back at its end; returns true.
bool KeepBytes(const char* name, void* address, size_t size);
template <class T>
bool Keep(const char* name, T& variable) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain data is copied back");
    return KeepBytes(name, &variable, sizeof(T));
}

// Appends the listener to GoogleTest's listeners (after InitGoogleTest).
void Install();

}  // namespace TestIsolation
