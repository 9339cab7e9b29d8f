// Every member function that a source of the game library defines out of
// its class, and that calls other code, loops or indexes a container, adds
// its name to the exception history (docs/errors-and-logging.md, "Which
// bodies carry a guard"): an exception passing through it then names it in
// the history the top level shows. Constructors, destructors, operators,
// `class_PropertiesSetup` and bodies that only return or store a value are
// left out, as the convention leaves them out.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "SourceScan.h"

namespace {

// The game library's sources, held to the rule in full.
const std::vector<std::string> kGuardedAreas = {"korvansgameplay/src"};

bool IsKeyword(const std::string& word) {
    static const char* const kKeywords[] = {"if",       "for",     "while",         "switch", "return",  "sizeof",
                                            "catch",    "alignof", "decltype",      "static_assert", "noexcept",
                                            "throw",    "case",    "new",           "delete", "typeid",  "defined",
                                            "alignas"};
    for (const char* k : kKeywords)
        if (word == k) return true;
    return false;
}

// Whether a body (its code, literals and comments blanked) calls out, loops
// or indexes.
bool CallsOut(const std::string& body) {
    static const std::regex kLoop(R"(\b(for|while|do)\b)");
    if (std::regex_search(body, kLoop)) return true;
    if (body.find('[') != std::string::npos) return true;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '(') continue;
        size_t end = i;
        while (end > 0 && std::isspace(static_cast<unsigned char>(body[end - 1]))) --end;
        size_t begin = end;
        while (begin > 0 && SeamIdentChar(body[begin - 1])) --begin;
        if (begin == end || std::isdigit(static_cast<unsigned char>(body[begin]))) continue;
        if (!IsKeyword(body.substr(begin, end - begin))) return true;
    }
    return false;
}

// The definitions of one source that call out without a guard, as
// "file:line: Class::Method".
std::vector<std::string> UnguardedBodies(const SSeamSource& source) {
    std::vector<std::string> faults;
    std::multimap<std::string, SSeamDefinition> defined;
    SeamCollectDefinitions(source, defined);
    // A definition's name stands on a line of its own declaration, at the
    // file's level: a line that starts indented is code inside a body (a
    // call such as "X::Instance()->F(a) {").
    std::vector<size_t> lineStart{0};
    for (size_t i = 0; i < source.code.size(); ++i)
        if (source.code[i] == '\n') lineStart.push_back(i + 1);
    for (const auto& [name, definition] : defined) {
        if (definition.line < 1 || size_t(definition.line) > lineStart.size()) continue;
        const size_t start = lineStart[size_t(definition.line) - 1];
        if (start < source.code.size() && std::isspace(static_cast<unsigned char>(source.code[start]))) continue;
        const size_t colon = name.rfind("::");
        const std::string cls = name.substr(0, colon), method = name.substr(colon + 2);
        if (method == cls || method.rfind("operator", 0) == 0 || method == "class_PropertiesSetup") continue;
        if (definition.bodyEnd == std::string::npos || definition.bodyEnd <= definition.bodyBegin + 1) continue;
        const std::string body = source.code.substr(definition.bodyBegin + 1, definition.bodyEnd - definition.bodyBegin - 2);
        if (body.find("K_GUARD_BEGIN") != std::string::npos || body.find("KGuarded") != std::string::npos) continue;
        if (!CallsOut(body)) continue;
        faults.push_back(definition.file + ":" + std::to_string(definition.line) + ": " + name);
    }
    return faults;
}

std::vector<std::string> UnguardedBodies(const std::string& path, const std::string& raw) {
    return UnguardedBodies(SeamSource(path, raw));
}

TEST(GuardedBodiesTest, TheCheckTellsAGuardedOrPlainBodyFromAnUnguardedOneThatCallsOut) {
    const struct {
        const char* name;
        const char* source;
        const char* fault;
    } cases[] = {
        {"a guarded body", "void A::F() {\n    K_GUARD_BEGIN\n    G();\n    K_GUARD_END(u\"A::F\")\n}\n", nullptr},
        {"an unguarded call", "void A::F() {\n    G();\n}\n", "A::F"},
        {"an unguarded loop", "int A::F() {\n    int n = 0;\n    for (;;) break;\n    return n;\n}\n", "A::F"},
        {"an unguarded index", "int A::F(int i) const {\n    return m_a[i];\n}\n", "A::F"},
        {"a body that returns a member", "int A::F() const {\n    return m_n;\n}\n", nullptr},
        {"a body that stores a value", "void A::F(int n) {\n    m_n = n;\n}\n", nullptr},
        {"a constructor", "A::A() {\n    G();\n}\n", nullptr},
        {"a destructor", "A::~A() {\n    G();\n}\n", nullptr},
        {"an operator", "A& A::operator=(const A& o) {\n    G();\n    return *this;\n}\n", nullptr},
        {"a call named only in a comment or text", "void A::F() {\n    // G();\n    const char* s = \"G()\";\n}\n", nullptr},
        {"a condition without a call", "int A::F(int n) {\n    if (n) return 1;\n    return 0;\n}\n", nullptr},
        {"a call inside a guarded body", "void A::F() {\n    K_GUARD_BEGIN\n    if (B::Instance()->G(1)) {\n        H();\n    }\n    K_GUARD_END(u\"A::F\")\n}\n",
         nullptr},
    };
    for (const auto& c : cases) ExpectOneFaultOrNone(UnguardedBodies("case.cpp", c.source), c.name, c.fault);
}

TEST(GuardedBodiesTest, EveryBodyOfTheGameLibraryThatCallsOutAddsItsName) {
    std::vector<std::string> faults;
    for (const SSeamSource& source : SeamReadTree(kGuardedAreas)) {
        if (source.path.size() < 4 || source.path.compare(source.path.size() - 4, 4, ".cpp") != 0) continue;
        for (const std::string& fault : UnguardedBodies(source)) faults.push_back(fault);
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " bodies call out without the exception-history guard:\n" << all;
}

}  // namespace
