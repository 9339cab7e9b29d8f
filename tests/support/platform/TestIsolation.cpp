/*
 * Keeps two lists, hook pairs and memory ranges, and a GoogleTest listener that walks both around
 * each test. Filing only appends to a list, so entries made at start-up wait there until Install
 * has added the listener and a test starts. The saved bytes live in the list entry itself.
 */
#include "TestIsolation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TestIsolation {
namespace {

struct SHook {
    const char* name;
    HookFn before;
    HookFn after;
};

struct SKept {
    const char* name;
    void* address;
    size_t size;
    std::vector<unsigned char> saved;
};

// Function-local, so that the support libraries' start-up registrations
// find them made whatever the order of static initialisation.
std::vector<SHook>& Hooks() {
    static std::vector<SHook> hooks;
    return hooks;
}
std::vector<SKept>& Kept() {
    static std::vector<SKept> kept;
    return kept;
}

class IsolationListener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        for (SKept& k : Kept()) {
            k.saved.resize(k.size);
            std::memcpy(k.saved.data(), k.address, k.size);
        }
        for (const SHook& h : Hooks())
            if (h.before) h.before();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        std::vector<SHook>& hooks = Hooks();
        for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
            if (it->after) it->after();
        // A variable filed while a test runs has an empty buffer at that test's end; the size
        // check leaves it untouched.
        for (SKept& k : Kept())
            if (k.saved.size() == k.size) std::memcpy(k.address, k.saved.data(), k.size);
    }
};

}  // namespace

bool AddHooks(const char* name, HookFn before, HookFn after) {
    Hooks().push_back(SHook{name, before, after});
    return true;
}

bool KeepBytes(const char* name, void* address, size_t size) {
    Kept().push_back(SKept{name, address, size, {}});
    return true;
}

void Install() {
    // A second listener would run each hook twice per test. GoogleTest owns the appended one and
    // deletes it.
    static bool installed = false;
    if (installed) return;
    installed = true;
    testing::UnitTest::GetInstance()->listeners().Append(new IsolationListener);
}

}  // namespace TestIsolation
