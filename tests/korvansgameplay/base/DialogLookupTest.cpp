// A window of the game is found as its class through
// `KWindowManager::FindDialog<T>(kind)`: null when no layout has the kind,
// and one ERROR line per kind when the layout holds a dialog of another
// class. A `GetDialog` wrapped in a cast by hand either crashes on such a
// layout (a static cast) or goes silently null (a dynamic one), so a
// mismatched layout or kind table is never reported.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "SourceScan.h"

namespace {

// A cast whose operand, within one statement, calls GetDialog.
const std::regex& HandCast() {
    static const std::regex rx(R"(\b(?:dynamic|static|reinterpret)_cast\s*<[^<>;]*>\s*\([^;{}]*\bGetDialog\s*\()");
    return rx;
}

TEST(DialogLookupTest, NoSourceCastsTheResultOfGetDialogByHand) {
    const std::vector<SSeamSource> sources = SeamReadTree({"kengine", "korvansgameplay", "Game", "tools"});
    ASSERT_FALSE(sources.empty());
    const std::regex& handCast = HandCast();
    for (const SSeamSource& source : sources)
        for (std::sregex_iterator it(source.code.begin(), source.code.end(), handCast), end; it != end; ++it)
            ADD_FAILURE() << source.path << ":" << SeamLine(source.code, size_t(it->position()))
                          << ": a cast of GetDialog by hand; use FindDialog<T>(kind)";
}

TEST(DialogLookupTest, TheScanSeesACastInEachForm) {
    const std::regex& handCast = HandCast();
    struct SCase {
        const char* code;
        bool found;
    } const cases[] = {
        {"auto* a = dynamic_cast<KFoo*>(windows->GetDialog(kKind));", true},
        {"auto* a = static_cast<KFoo*>(KWindowManager::Instance()->GetDialog(\n    kKind));", true},
        {"return e ? dynamic_cast<KFoo*>(m->GetDialog(\n  e ? 1 : 2)) : nullptr;", true},
        {"auto* a = windows->FindDialog<KFoo>(kKind);", false},
        {"KDialogBase* d = windows->GetDialog(kKind); int n = static_cast<int>(x);", false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(std::regex_search(std::string(c.code), handCast), c.found) << c.code;
}

}  // namespace
