// Seams that cannot go stale. A seam is a call of
// GameClientBridge::PendingOperation: the step it stands in for is a method
// "Class::Method" that is not built yet. The compiler takes only a literal of
// that form (bridge/PendingOperationName.h); this test reads the sources of
// the libraries, lists every seam of the game library (the calls and the
// stubs whose whole body is their own seam) and fails
// when a seam names a method that is defined: the change that builds the
// method calls it there and removes the seam (docs/architecture.md, "Seams").
//
// A method whose whole body is the seam of its own name is the seam itself
// (a stub), not a built method.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SourceScan.h"
#include "TestPaths.h"
#include "bridge/PendingOperationName.h"

namespace {

static_assert(CPendingOperationName::IsClassMethodName(u"KOrvanStateDlg::OnDirtyNotify"));
static_assert(!CPendingOperationName::IsClassMethodName(u"KOrvanStateDlg slot 32"));

TEST(PendingOperationSeamTest, OnlyAClassMethodNameIsASeamName) {
    const struct {
        const char16_t* name;
        bool accepted;
    } cases[] = {
        {u"KPlayerBase::S2CPlayMotion", true},
        {u"CGuildManager::S2COpenStorage", true},
        {u"_K2::_m9", true},
        {u"KOrvanStateDlg slot 32", false},
        {u"KOrvanStateDlg::DNA key effect", false},
        {u"KWindowManager::MessageBox 8525", false},
        {u"ReleaseAllSkelBufferResource", false},
        {u"A::B::C", false},
        {u"::Method", false},
        {u"Class::", false},
        {u"2Class::Method", false},
        {u"Class::Method()", false},
        {u"", false},
    };
    for (const auto& c : cases) {
        const std::u16string_view name(c.name);
        EXPECT_EQ(CPendingOperationName::IsClassMethodName(name), c.accepted) << std::string(name.begin(), name.end());
    }
}

// The scanner itself, on small sources: what it must flag and what it must
// leave alone.
TEST(PendingOperationSeamTest, TheScanFlagsFreeTextAndBuiltMethodsAndLeavesStubsAndCallsAlone) {
    const struct {
        const char* name;
        const char* game;     // the seam's file
        const char* library;  // another file of the libraries
        const char* fault;    // a text of the one fault, or null for none
    } cases[] = {
        {"free text", "void F() { GameClientBridge::PendingOperation(u\"KOrvanStateDlg slot 32\", n); }", "",
         "is not a Class::Method name"},
        {"defined out of its class",
         "int G() { return PendingOperation(u\"CFoo::Bar\", n); }",
         "int CFoo::Bar(int32_t value) const {\n    return value;\n}\n", "defined (lib.cpp:1)"},
        {"defined in its class",
         "int G() { return PendingOperation(u\"CFoo::Bar\", n); }",
         "class CFoo : public CBase {\npublic:\n    int Other();\n    void Bar() { m_n = 1; }\n    int m_n = 0;\n};\n",
         "defined (lib.h:4)"},
        {"a constructor's initialisers",
         "int G() { return PendingOperation(u\"CFoo::CFoo\", n); }", "CFoo::CFoo(int a) : m_a(a), m_b{2} { }", "defined"},
        {"only declared and called",
         "int G() { CFoo::Bar(1); if (CFoo::Bar(2)) {} return PendingOperation(u\"CFoo::Bar\", n); }",
         "class CFoo {\n    int Bar(int);\n};\n// int CFoo::Bar(int) { }\nconst char16_t* k = u\"CFoo::Bar() { }\";\n", nullptr},
        {"its own stub", "void KPlayerBase::SetHPPotentialLev(uint8_t level) {\n    (void)level;\n    GameClientBridge::PendingOperation(u\"KPlayerBase::SetHPPotentialLev\", level);\n}\n",
         "", nullptr},
        {"inside a built method of its name",
         "void KPlayerBase::MessageDlgCallBack(int code) {\n    Close();\n    GameClientBridge::PendingOperation(u\"KPlayerBase::MessageDlgCallBack\", code);\n}\n",
         "", "defined (game.cpp:1)"},
        {"a macro's stubs",
         "#define KPAWN_PENDING_OPERATION(Name) \\\n    int KPawnBase::Name(int32_t n) { return GameClientBridge::PendingOperation(u\"KPawnBase::\" #Name, n); }\nKPAWN_PENDING_OPERATION(S2CUseSkill)\nKPAWN_PENDING_OPERATION(S2CState)\n",
         "int KPawnBase::S2CState(CMessageReader& message) {\n    return 0;\n}\n", "\"KPawnBase::S2CState\" stands for a method that is defined (lib.cpp:1)"},
        {"a name that is not a literal", "int G(const char16_t* name) { return PendingOperation(name, 0); }", "",
         "cannot be read"},
    };
    for (const auto& c : cases) {
        const std::vector<SSeamSource> game = {SeamSource("game.cpp", c.game)};
        std::vector<SSeamSource> libraries = game;
        const bool header = std::string(c.library).find("class ") != std::string::npos;
        libraries.push_back(SeamSource(header ? "lib.h" : "lib.cpp", c.library));
        const std::vector<std::string> faults = SeamFaults(game, libraries);
        ExpectOneFaultOrNone(faults, c.name, c.fault);
    }
}

// Every step of the game library is built: no seam is left, and one that a
// change adds must name a method that is not built.
TEST(PendingOperationSeamTest, TheGameLibraryHasNoSeamLeft) {
    const std::vector<SSeamSource> game = SeamReadTree({"korvansgameplay"});
    const std::vector<SSeamSource> libraries = SeamReadTree({"platform", "kengine", "transport", "korvansgameplay"});
    ASSERT_FALSE(game.empty()) << "no sources under " << KorvansSourceDir();
    std::vector<SSeam> seams;
    const std::vector<std::string> faults = SeamFaults(game, libraries, &seams);
    for (const SSeam& seam : seams) ADD_FAILURE() << seam.file << ":" << seam.line << " seam " << seam.name;
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
