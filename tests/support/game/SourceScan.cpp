/*
 * Finds the PendingOperation calls ("seams") in C++ sources and reports those that name a method
 * some source already defines. SeamReadTree loads the files and SeamSource makes two blanked
 * copies of each, equal in length, so an offset found in one is valid in the other. SeamCollect
 * lists the seams, the two definition collectors index method bodies by "Class::Method", and
 * SeamFaults compares both. All of it matches brackets and identifiers in text; nothing is
 * preprocessed or parsed as a language.
 */
#include "SourceScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "bridge/PendingOperationName.h"

namespace fs = std::filesystem;

// Blanks comments in both copies and the contents of literals in 'code' alone: f("a;"); keeps its
// text in 'text' but reads f("  "); in 'code'. Bracket and semicolon searches therefore use
// 'code', and names are read from 'text'. Newlines stay, so line numbers still match the file.
SSeamSource SeamSource(std::string path, const std::string& raw) {
    SSeamSource out{std::move(path), raw, raw};
    const size_t n = raw.size();
    auto blank = [&](std::string& s, size_t from, size_t to) {
        // The bound on n matters: an escape at the very end of the file can push 'to' one past it.
        for (size_t i = from; i < to && i < n; ++i)
            if (s[i] != '\n') s[i] = ' ';
    };
    for (size_t i = 0; i < n;) {
        const char c = raw[i];
        // Each branch jumps over its whole token, so a "//" inside a literal starts no comment and
        // a quote inside a comment opens no literal.
        if (c == '/' && i + 1 < n && raw[i + 1] == '/') {
            size_t end = raw.find('\n', i);
            if (end == std::string::npos) end = n;
            blank(out.text, i, end);
            blank(out.code, i, end);
            i = end;
        } else if (c == '/' && i + 1 < n && raw[i + 1] == '*') {
            size_t end = raw.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
            blank(out.text, i, end);
            blank(out.code, i, end);
            i = end;
        } else if (c == 'R' && i + 1 < n && raw[i + 1] == '"' && (i == 0 || !std::isalnum(static_cast<unsigned char>(raw[i - 1])) || raw[i - 1] == 'u' || raw[i - 1] == '8')) {
            const size_t open = raw.find('(', i + 2);
            if (open == std::string::npos) break;
            // A raw string ends only at its own delimiter, R"x(...)x" at )x", so quotes and
            // backslashes inside it have no effect.
            const std::string close = ")" + raw.substr(i + 2, open - i - 2) + "\"";
            size_t end = raw.find(close, open);
            end = end == std::string::npos ? n : end + close.size();
            // The delimiter and its parentheses are blanked too, or they would upset the bracket
            // matching; the outer quotes stay.
            blank(out.code, i + 2, end - 1);
            i = end;
        } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(raw[i - 1]))))) {
            // An apostrophe after a hex digit does not get here, as it is taken for a digit
            // separator (1'000). The scan steps over escaped characters and stops at a line end,
            // so an unclosed quote cannot swallow the following lines.
            size_t end = i + 1;
            while (end < n && raw[end] != c && raw[end] != '\n') end += raw[end] == '\\' ? 2 : 1;
            blank(out.code, i + 1, end);
            i = end + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// The cast is needed because std::isalnum is undefined for negative char values.
bool SeamIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

static size_t SeamSkipSpace(const std::string& s, size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    // At the end of the text this is s.size(), so callers check the range before they read the
    // character.
    return i;
}

// The offset past the bracket that closes the one at 'open' (npos when the
// file ends first).
static size_t SeamMatching(const std::string& code, size_t open, char opening, char closing) {
    // Counts one kind of bracket only and expects 'open' to be on an opening one: for "(a(b))" and
    // offset 0 the result is 6. Give it 'code', since brackets in literals would be counted.
    int depth = 0;
    for (size_t i = open; i < code.size(); ++i) {
        if (code[i] == opening) ++depth;
        if (code[i] == closing && --depth == 0) return i + 1;
    }
    return std::string::npos;
}

int SeamLine(const std::string& s, size_t offset) {
    return 1 + int(std::count(s.begin(), s.begin() + std::ptrdiff_t(std::min(offset, s.size())), '\n'));
}

// After a parameter list: the offset of the body's '{' when what follows is
// a definition (qualifiers, a constructor's initialisers, a trailing return
// type), else npos.
static size_t SeamBodyAfter(const std::string& code, size_t i) {
    static const char* const kQualifiers[] = {"const", "noexcept", "override", "final", "volatile", "&&", "&"};
    // Repeats until a pass strips nothing, so qualifiers may come in any order and number, as in
    // "const noexcept override".
    for (bool again = true; again;) {
        again = false;
        i = SeamSkipSpace(code, i);
        for (const char* q : kQualifiers) {
            const size_t len = std::char_traits<char>::length(q);
            // A word must end where the qualifier ends, so that "constant" is not read as "const";
            // "&" and "&&" need no such check.
            if (code.compare(i, len, q) == 0 && (std::ispunct(static_cast<unsigned char>(q[0])) || i + len >= code.size() || !SeamIdentChar(code[i + len]))) {
                i += len;
                again = true;
                // The condition of noexcept(...) is skipped whole; if it is unclosed, i becomes
                // npos and the check after the loop gives up.
                if (std::string(q) == "noexcept" && SeamSkipSpace(code, i) < code.size() && code[SeamSkipSpace(code, i)] == '(')
                    i = SeamMatching(code, SeamSkipSpace(code, i), '(', ')');
                break;
            }
        }
        if (i == std::string::npos) return std::string::npos;
    }
    if (i >= code.size()) return std::string::npos;
    if (code[i] == '{') return i;
    // A single colon opens the initialisers, while "::" belongs to a name.
    const bool initialisers = code[i] == ':' && (i + 1 >= code.size() || code[i + 1] != ':');
    const bool trailing = code.compare(i, 2, "->") == 0;
    if (!initialisers && !trailing) return std::string::npos;
    // A constructor's initialisers or a trailing type run to the body.
    for (size_t j = i + 1; j < code.size(); ++j) {
        // A semicolon before any body means this was no definition. It also rejects c ? A::B() :
        // d; where the colon looks like the start of initialisers.
        if (code[j] == ';') return std::string::npos;
        // Stops on the closing parenthesis, since the loop steps on by one. An unclosed one leaves
        // npos - 1, which the end of the loop body catches.
        if (code[j] == '(') j = SeamMatching(code, j, '(', ')') - 1;
        else if (code[j] == '{') {
            if (initialisers) {
                // "member{value}" initialises; the body follows the last one.
                size_t back = j;
                while (back > i && std::isspace(static_cast<unsigned char>(code[back - 1]))) --back;
                // In ": a{1}, b(2) {" the first brace follows a name and is skipped with its
                // contents; the second follows ")" and is the body. After a trailing return type
                // the first brace is taken directly.
                if (back > i && (SeamIdentChar(code[back - 1]) || code[back - 1] == '>')) {
                    j = SeamMatching(code, j, '{', '}') - 1;
                    continue;
                }
            }
            return j;
        }
        if (j == std::string::npos - 1) return std::string::npos;
    }
    return std::string::npos;
}

// Every "A::B(...) {" of a file: out-of-class definitions by their names.
void SeamCollectDefinitions(const SSeamSource& source, std::multimap<std::string, SSeamDefinition>& out) {
    // Searching 'code' keeps names in comments and literals out of the index.
    const std::string& code = source.code;
    for (size_t i = code.find("::"); i != std::string::npos; i = code.find("::", i + 2)) {
        size_t a = i;
        while (a > 0 && SeamIdentChar(code[a - 1])) --a;
        size_t b = i + 2;
        while (b < code.size() && SeamIdentChar(code[b])) ++b;
        // Drops a "::" without an identifier on both sides, such as a global "::f" or a
        // destructor's "A::~A". For ns::A::B( the pair "ns::A" fails the parenthesis test below
        // and "A::B" is the one recorded.
        if (a == i || b == i + 2 || std::isdigit(static_cast<unsigned char>(code[a]))) continue;
        const size_t open = SeamSkipSpace(code, b);
        if (open >= code.size() || code[open] != '(') continue;
        const size_t close = SeamMatching(code, open, '(', ')');
        if (close == std::string::npos) continue;
        const size_t body = SeamBodyAfter(code, close);
        // Calls and declarations such as "A::B(x);" drop out here.
        if (body == std::string::npos) continue;
        const size_t end = SeamMatching(code, body, '{', '}');
        // The multimap keeps every overload under the one name.
        out.emplace(code.substr(a, b - a), SSeamDefinition{source.path, SeamLine(code, a), body, end});
    }
}

// The methods a class defines inside its own body ("void F() { ... }").
void SeamCollectInlineDefinitions(const SSeamSource& source, const std::string& cls,
                                  std::multimap<std::string, SSeamDefinition>& out) {
    const std::string& code = source.code;
    for (const char* keyword : {"class ", "struct "}) {
        const std::string head = std::string(keyword);
        for (size_t at = code.find(head); at != std::string::npos; at = code.find(head, at + 1)) {
            // Skips a longer word that merely ends in the keyword.
            if (at > 0 && SeamIdentChar(code[at - 1])) continue;
            size_t name = SeamSkipSpace(code, at + head.size());
            // The whole name must match: looking for "KFoo" must not stop at "KFooBar".
            if (code.compare(name, cls.size(), cls) != 0 || (name + cls.size() < code.size() && SeamIdentChar(code[name + cls.size()])))
                continue;
            // Whichever comes first decides: "{" opens the class body, ";" ends a forward
            // declaration, and "(" means the class is only mentioned in a function's signature.
            const size_t open = code.find_first_of("{;(", name);
            if (open == std::string::npos || code[open] != '{') continue;
            const size_t end = SeamMatching(code, open, '{', '}');
            if (end == std::string::npos) continue;
            for (size_t i = open + 1; i + 1 < end; ++i) {
                // Method bodies and nested types are jumped over, so only names at the class's own
                // level are considered.
                if (code[i] == '{') {
                    i = SeamMatching(code, i, '{', '}') - 1;
                    continue;
                }
                // Goes on only at the first character of an identifier; i - 1 is valid because i
                // starts after the opening brace.
                if (!SeamIdentChar(code[i]) || SeamIdentChar(code[i - 1])) continue;
                size_t b = i;
                while (b < end && SeamIdentChar(code[b])) ++b;
                const size_t paren = SeamSkipSpace(code, b);
                if (paren >= end || code[paren] != '(') {
                    i = b - 1;
                    continue;
                }
                const size_t close = SeamMatching(code, paren, '(', ')');
                if (close == std::string::npos || close > end) break;
                const size_t body = SeamBodyAfter(code, close);
                if (body != std::string::npos && body < end)
                    out.emplace(cls + "::" + code.substr(i, b - i),
                                SSeamDefinition{source.path, SeamLine(code, i), body, SeamMatching(code, body, '{', '}')});
                // Resumes at the closing parenthesis, so parameter names are not taken for
                // methods; a following body is then skipped by the brace branch.
                i = close - 1;
            }
        }
    }
}

// The u"..." literals that start at 'i' in the text, joined; 'i' moves past them.
static bool SeamReadLiterals(const std::string& text, size_t& i, std::string& out) {
    bool any = false;
    for (;;) {
        // Adjacent literals join as they do in the language: u"A::" u"B" gives "A::B". The result
        // is false when no literal stands here or one is unclosed.
        i = SeamSkipSpace(text, i);
        if (text.compare(i, 2, "u\"") != 0) return any;
        const size_t end = text.find('"', i + 2);
        if (end == std::string::npos) return false;
        out += text.substr(i + 2, end - i - 2);
        i = end + 1;
        any = true;
    }
}

// The seams of the game library's sources.
std::vector<SSeam> SeamCollect(const std::vector<SSeamSource>& sources) {
    std::vector<SSeam> seams;
    struct SMacro {
        std::string name;
        std::string prefix;
        const SSeamSource* source;
        size_t define;     // "#define"
        size_t defineEnd;  // the end of its last line
    };
    // Macros are gathered first and expanded in a second pass, because a use may be in a source
    // listed before the definition.
    std::vector<SMacro> macros;
    const std::string call = "PendingOperation(";
    for (const SSeamSource& source : sources) {
        const std::string& text = source.text;
        // The call is looked for in 'code', so one quoted in a literal does not count, but its
        // name has to be read from 'text' at the same offset.
        for (size_t at = source.code.find(call); at != std::string::npos; at = source.code.find(call, at + 1)) {
            if (at > 0 && SeamIdentChar(source.code[at - 1])) continue;
            size_t i = at + call.size();
            const size_t first = SeamSkipSpace(text, i);
            if (text.compare(first, 21, "CPendingOperationName") == 0) continue;  // its own declaration
            // A forwarder of a name it was handed ("CPendingOperationName name").
            size_t word = first;
            while (word < text.size() && SeamIdentChar(text[word])) ++word;
            if (word > first && text.find("CPendingOperationName " + text.substr(first, word - first)) != std::string::npos)
                continue;
            SSeam seam{source.path, SeamLine(text, at), "", at, ""};
            std::string name;
            if (!SeamReadLiterals(text, i, name)) {
                // Kept in the list with its problem, which SeamFaults turns into a fault, so an
                // unreadable name is not silently passed over.
                seam.problem = "its name is not a literal";
                seams.push_back(seam);
                continue;
            }
            i = SeamSkipSpace(text, i);
            if (i < text.size() && text[i] == '#') {
                // A macro's seam: u"Class::" #Name, named by each use of the macro.
                size_t lineStart = text.rfind("#define", at);
                // The 7 is the length of "#define"; the macro's name follows it.
                size_t p = lineStart == std::string::npos ? lineStart : SeamSkipSpace(text, lineStart + 7);
                size_t q = p;
                while (q != std::string::npos && q < text.size() && SeamIdentChar(text[q])) ++q;
                if (p == std::string::npos || q == p) {
                    seam.problem = "a '#' name outside a macro";
                    seams.push_back(seam);
                    continue;
                }
                // Moves on line by line while the last character before the newline, blanks aside,
                // is a backslash. A definition that runs to the end of the file leaves npos, which
                // still works as an upper bound.
                size_t defineEnd = lineStart;
                do {
                    defineEnd = text.find('\n', defineEnd + 1);
                } while (defineEnd != std::string::npos && text.find_last_not_of(" \t\r", defineEnd - 1) != std::string::npos &&
                         text[text.find_last_not_of(" \t\r", defineEnd - 1)] == '\\');
                // The source pointer refers into the caller's vector, which stays unchanged during
                // this call.
                macros.push_back({text.substr(p, q - p), name, &source, lineStart, defineEnd});
                continue;
            }
            seam.name = name;
            seams.push_back(seam);
        }
    }
    for (const SMacro& macro : macros) {
        for (const SSeamSource& source : sources) {
            const std::string& code = source.code;
            const std::string use = macro.name + "(";
            for (size_t at = code.find(use); at != std::string::npos; at = code.find(use, at + 1)) {
                if (at > 0 && SeamIdentChar(code[at - 1])) continue;
                if (&source == macro.source && at > macro.define && at < macro.defineEnd) continue;  // the definition
                const size_t close = code.find(')', at);
                // With the prefix "KFoo::" a use such as SEAM( Bar ) names the seam "KFoo::Bar";
                // the blanks around the argument must go for the name to match a definition.
                std::string argument = code.substr(at + use.size(), close - at - use.size());
                argument.erase(std::remove_if(argument.begin(), argument.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                               argument.end());
                // The seam is placed at the macro's use, with npos as its offset, so SeamIsOwnStub
                // does not accept it as a stub.
                seams.push_back({source.path, SeamLine(code, at), macro.prefix + argument, std::string::npos, ""});
            }
        }
    }
    return seams;
}

// Whether the definition is the seam's own stub: its body holds the seam's
// call and nothing else ("(void)argument;" aside).
bool SeamIsOwnStub(const SSeamSource& source, const SSeamDefinition& definition, size_t seamOffset) {
    if (seamOffset == std::string::npos || seamOffset < definition.bodyBegin || seamOffset >= definition.bodyEnd) return false;
    // bodyEnd lies past the closing brace, hence the 2: for "{ f(); }" at 0 to 8 this takes the 6
    // characters between the braces.
    std::string body = source.code.substr(definition.bodyBegin + 1, definition.bodyEnd - definition.bodyBegin - 2);
    // Every match is erased before the next search from the start, so the loop ends.
    for (size_t v = body.find("(void)"); v != std::string::npos; v = body.find("(void)")) {
        const size_t end = body.find(';', v);
        body.erase(v, end == std::string::npos ? std::string::npos : end - v + 1);
    }
    // { (void)a; return PendingOperation(u"A::B"); } has one semicolon left and passes; a further
    // statement or a nested block fails.
    return std::count(body.begin(), body.end(), ';') == 1 && body.find('{') == std::string::npos;
}

// The faults of the seams in the game library's sources, against the
// definitions in every library's sources.
std::vector<std::string> SeamFaults(const std::vector<SSeamSource>& game, const std::vector<SSeamSource>& libraries,
                                    std::vector<SSeam>* listed) {
    std::vector<std::string> faults;
    const std::vector<SSeam> seams = SeamCollect(game);
    // The caller's list also gets the seams whose name could not be read.
    if (listed) *listed = seams;
    std::multimap<std::string, SSeamDefinition> defined;
    for (const SSeamSource& source : libraries) SeamCollectDefinitions(source, defined);
    // Only classes named by a seam are searched for inline methods, and only in headers, which
    // keeps the scan small.
    std::set<std::string> classes;
    for (const SSeam& seam : seams)
        if (seam.problem.empty() && seam.name.find("::") != std::string::npos) classes.insert(seam.name.substr(0, seam.name.find("::")));
    for (const SSeamSource& source : libraries)
        if (source.path.size() > 2 && source.path.compare(source.path.size() - 2, 2, ".h") == 0)
            for (const std::string& cls : classes) SeamCollectInlineDefinitions(source, cls, defined);
    std::map<std::string, const SSeamSource*> byPath;
    for (const SSeamSource& source : libraries) byPath[source.path] = &source;
    for (const SSeam& seam : seams) {
        const std::string where = seam.file + ":" + std::to_string(seam.line) + ": ";
        if (!seam.problem.empty()) {
            faults.push_back(where + "a seam whose name cannot be read: " + seam.problem);
            continue;
        }
        // Widens character by character, which suits ASCII identifiers.
        const std::u16string name16(seam.name.begin(), seam.name.end());
        if (!CPendingOperationName::IsClassMethodName(name16)) {
            faults.push_back(where + "the seam \"" + seam.name + "\" is not a Class::Method name");
            continue;
        }
        auto [from, to] = defined.equal_range(seam.name);
        for (auto it = from; it != to; ++it) {
            const SSeamSource* home = byPath.count(seam.file) ? byPath[seam.file] : nullptr;
            // A seam inside its own stub is no fault. This needs the seam's file to be among the
            // libraries too, under the same path, since the stub's body is read from there.
            if (home && it->second.file == seam.file && SeamIsOwnStub(*home, it->second, seam.offset)) continue;
            faults.push_back(where + "the seam \"" + seam.name + "\" stands for a method that is defined (" + it->second.file +
                             ":" + std::to_string(it->second.line) + "): call it there and remove the seam");
            // One fault per seam is enough, however many overloads are defined.
            break;
        }
    }
    return faults;
}

std::vector<SSeamSource> SeamReadTree(const std::vector<std::string>& folders) {
    std::vector<SSeamSource> out;
    const fs::path root = KorvansSourceDir();
    for (const std::string& folder : folders) {
        // A folder that does not exist is skipped without an error and adds no sources.
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            // Binary mode keeps the bytes as they are on disk, without line-end translation.
            std::ifstream in(entry.path(), std::ios::binary);
            std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Paths are relative to the root with forward slashes, so they compare equal on every
            // platform.
            out.push_back(SeamSource(fs::relative(entry.path(), root).generic_string(), raw));
        }
    }
    // Directory iteration has no fixed order; sorting keeps the order of seams and faults the same
    // from run to run.
    std::sort(out.begin(), out.end(), [](const SSeamSource& a, const SSeamSource& b) { return a.path < b.path; });
    return out;
}


void ExpectOneFaultOrNone(const std::vector<std::string>& faults, const char* name, const char* fault) {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    // A null 'fault' means the case must give no faults at all.
    if (!fault) {
        EXPECT_TRUE(faults.empty()) << name << "\n" << all;
        return;
    }
    // A failed ASSERT returns from this helper, so faults[0] is read only when it exists; the
    // calling test carries on.
    ASSERT_EQ(faults.size(), 1u) << name << "\n" << all;
    EXPECT_NE(faults[0].find(fault), std::string::npos) << name << "\n" << all;
}
