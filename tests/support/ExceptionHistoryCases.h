#pragma once
// The table of a function-guard test: each case makes one operation throw a
// wide text and expects the operation's name, and any further names, in the
// exception history on the way out.
//
//     ExpectEachOperationRecorded({
//         {u"CManager::Lookup", [&] { manager->Lookup(99); }},
//         {u"CManager::Load", [&] { manager->Load(); }, {u"CManager::ReadRow"}},
//     });
//
// The history is cleared before and after each case, so a case sees only
// what its own call left and no test hands a history on to the next; a
// failure names the case (its label, or else its operation) and shows the
// history the call left.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SOperationCase {
    SOperationCase(const char16_t* operation, std::function<void()> call, std::vector<std::u16string> alsoRecorded = {},
                   const char* label = nullptr)
        : operation(operation), call(std::move(call)), alsoRecorded(std::move(alsoRecorded)), label(label) {}

    const char16_t* operation;               // the name the history must hold
    std::function<void()> call;              // makes the operation throw a wide text
    std::vector<std::u16string> alsoRecorded;  // further names (an inner step, a caller) the history must hold
    const char* label;                       // names a failure; the operation when null
};

// Runs one case and returns the history its call left (for a test's own
// further checks); `fault`, when not empty, is the text the call throws and
// is looked for in the history as well.
std::u16string ExpectOperationRecorded(const SOperationCase& c, std::u16string_view fault = {});

// Runs the cases in order, each as ExpectOperationRecorded does.
void ExpectEachOperationRecorded(const std::vector<SOperationCase>& cases, std::u16string_view fault = {});

// What the failing stand-ins below throw.
inline constexpr char16_t kOperationFault[] = u"operation failed";

// Stand-ins for the step an operation calls that fails: a window whose
// redraw notice throws, and a button whose default-state change or hover
// reset throws (Button is KButtonBase or a kind of it).
template <class Window>
struct SFailsWhenDirty : Window {
    int OnDirtyNotify() override { throw kOperationFault; }
};
template <class Button>
struct SFailsOnDefaultState : Button {
    void SetButtonDefaultState(int32_t) override { throw kOperationFault; }
};
template <class Button>
struct SFailsOnLeave : Button {
    void OnLeaveWindow() override { throw kOperationFault; }
};
