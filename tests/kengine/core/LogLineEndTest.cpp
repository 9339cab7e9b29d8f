// Every log text of the programs ends its line. The logger adds no line end
// of its own, so a format without "\n" glues the next entry to its line.
//
// The test reads the sources: each LogMessage call whose format is written
// in place (one or more adjacent literals, also either side of a "?:") must
// end in "\n". A format of "%s" passes a text that carries its own line end;
// the few formats that are the head of a line finished by the next call are
// listed below with their reason. A function of a source that hands its own
// format parameter on to LogMessage (a file's "GrowLog(format, args...)")
// is held to the same rule at each of its calls in that source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Heads of a line that the next LogMessage call ends.
const std::set<std::string> kLineHeads = {
    // The refusal's reason follows with its own format (and line end).
    "SetSkelMeshVertexBuffer: [%s] skinning refused: ",
};

struct SLogCall {
    std::string file;
    int line = 0;
    std::string arguments;  // the text between the call's parentheses
    size_t formatIndex = 2;  // the argument that is the format
};

// The text between the parentheses opened at 'open', without its comments
// (quotes and character literals kept whole); empty when the file ends first.
std::string CallArguments(const std::string& text, size_t open) {
    std::string out;
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const size_t start = i;
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\') ++i;
            out += text.substr(start, i - start + 1);
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) return {};
            out += '\n';
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) return {};
            ++i;
            out += ' ';
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return out.substr(1);
        out += c;
    }
    return {};
}

// The top-level arguments of a call.
std::vector<std::string> SplitArguments(const std::string& args) {
    std::vector<std::string> out(1);
    int depth = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const char c = args[i];
        if (c == '"' || c == '\'') {
            const size_t start = i;
            for (++i; i < args.size() && args[i] != c; ++i)
                if (args[i] == '\\') ++i;
            out.back() += args.substr(start, i - start + 1);
            continue;
        }
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') --depth;
        if (c == ',' && depth == 0) {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

// Each run of adjacent string literals of an argument, joined (escapes kept
// as written).
std::vector<std::string> LiteralRuns(const std::string& argument) {
    std::vector<std::string> runs;
    bool inRun = false;
    for (size_t i = 0; i < argument.size(); ++i) {
        const char c = argument[i];
        if (std::isspace(static_cast<unsigned char>(c))) continue;  // between adjacent literals
        for (const char* prefix : {"u8\"", "u\"", "L\""})
            if (argument.compare(i, std::strlen(prefix), prefix) == 0) {
                i += std::strlen(prefix) - 1;
                break;
            }
        if (argument[i] != '"') {
            inRun = false;
            continue;
        }
        size_t end = i + 1;
        for (; end < argument.size() && argument[end] != '"'; ++end)
            if (argument[end] == '\\') ++end;
        if (!inRun) runs.emplace_back();
        runs.back() += argument.substr(i + 1, end - i - 1);
        inRun = true;
        i = end;
    }
    return runs;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsIdentifier(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// A function of the source that hands its parameter 'format' on to
// LogMessage as the format: its name and the parameter's index.
struct SLogForwarder {
    std::string name;
    size_t formatIndex = 0;
};

// The function around the LogMessage call at 'at' whose parameter the call
// takes as its format, if the call's format is a bare parameter name.
bool FindForwarder(const std::string& text, size_t at, const std::string& format, SLogForwarder& out) {
    if (!IsIdentifier(format)) return false;
    // The last function head before the call: "Name(parameters) {".
    const size_t from = at > 800 ? at - 800 : 0;
    const std::string before = text.substr(from, at - from);
    static const std::regex head(R"(([A-Za-z_]\w*)\s*\(([^()]*)\)\s*(const\s*)?\{)");
    std::smatch last;
    for (auto it = std::sregex_iterator(before.begin(), before.end(), head); it != std::sregex_iterator(); ++it)
        last = *it;
    if (last.empty()) return false;
    const std::vector<std::string> parameters = SplitArguments(last[2].str());
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string p = Trimmed(parameters[i]);
        if (p.find("char16_t") == std::string::npos || p.size() < format.size() ||
            p.compare(p.size() - format.size(), format.size(), format) != 0)
            continue;
        const char c = p.size() > format.size() ? p[p.size() - format.size() - 1] : ' ';
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') continue;
        out.name = last[1].str();
        out.formatIndex = i;
        return true;
    }
    return false;
}

// Every call of 'name(' in the text but its definition.
void AddCallsOf(const std::string& text, const std::string& file, const std::string& name, size_t formatIndex,
                std::vector<SLogCall>& calls) {
    const std::string call = name + "(";
    for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
        SLogCall c;
        c.file = file;
        c.line = 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
        c.arguments = CallArguments(text, at + call.size() - 1);
        c.formatIndex = formatIndex;
        // The definition (and a declaration) names a parameter, not a format.
        const size_t close = at + call.size() + c.arguments.size() + 1;
        const size_t next = text.find_first_not_of(" \t\r\n", close);
        if (next != std::string::npos && (text[next] == '{' || text[next] == ';') &&
            c.arguments.find("char16_t") != std::string::npos)
            continue;
        calls.push_back(std::move(c));
    }
}

// The LogMessage calls of one source, and the calls of its functions that
// hand their format on to LogMessage.
void SourceLogCalls(const std::string& text, const std::string& file, std::vector<SLogCall>& calls) {
    const std::string name = "LogMessage(";
    std::vector<SLogForwarder> forwarders;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
        SLogCall call;
        call.file = file;
        call.line = 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
        call.arguments = CallArguments(text, at + name.size() - 1);
        const std::vector<std::string> args = SplitArguments(call.arguments);
        SLogForwarder forwarder;
        if (args.size() >= 3 && FindForwarder(text, at, Trimmed(args[2]), forwarder) && forwarder.name != "LogMessage")
            forwarders.push_back(forwarder);
        calls.push_back(std::move(call));
    }
    for (const SLogForwarder& f : forwarders) AddCallsOf(text, file, f.name, f.formatIndex, calls);
}

std::vector<SLogCall> LogCalls(const fs::path& root) {
    std::vector<SLogCall> calls;
    for (const char* folder : {"kengine", "korvansgameplay", "platform", "transport", "Game"}) {
        if (!fs::exists(root / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SourceLogCalls(text, fs::relative(entry.path(), root).string(), calls);
        }
    }
    return calls;
}

TEST(LogLineEnd, EveryLogFormatWrittenInPlaceEndsItsLine) {
    const std::vector<SLogCall> calls = LogCalls(KorvansSourceDir());
    ASSERT_GT(calls.size(), 100u) << "the sources were not found under " << KorvansSourceDir();
    size_t checked = 0;
    for (const SLogCall& call : calls) {
        const std::vector<std::string> args = SplitArguments(call.arguments);
        if (args.size() <= call.formatIndex) continue;
        for (const std::string& format : LiteralRuns(args[call.formatIndex])) {
            ++checked;
            if (format == "%s" || kLineHeads.count(format)) continue;
            const bool ends = format.size() >= 2 && format.compare(format.size() - 2, 2, "\\n") == 0;
            EXPECT_TRUE(ends) << call.file << ":" << call.line << ": \"" << format << "\" does not end its line";
        }
    }
    EXPECT_GT(checked, 100u);
}

TEST(LogLineEnd, TheReaderFindsFormatsOfEveryShape) {
    // The shapes the sources use, so a reader that misses one cannot pass
    // the check above by finding nothing.
    const std::string text =
        "Log()->LogMessage(LOG_ERROR, 2, u\"a %s\\n\", x);\n"
        "log->LogMessage(level, kCat,\n    u\"two \" // note\n    u\"parts\\n\", f(a, b));\n"
        "LogMessage(LOG_WARNING, 1, fatal ? u\"one\\n\" : u\"other\", g(\"(\"));\n";
    std::vector<std::vector<std::string>> formats;
    for (size_t at = text.find("LogMessage("); at != std::string::npos; at = text.find("LogMessage(", at + 1))
        formats.push_back(LiteralRuns(SplitArguments(CallArguments(text, at + 10))[2]));
    ASSERT_EQ(formats.size(), 3u);
    EXPECT_EQ(formats[0], (std::vector<std::string>{"a %s\\n"}));
    EXPECT_EQ(formats[1], (std::vector<std::string>{"two parts\\n"}));
    EXPECT_EQ(formats[2], (std::vector<std::string>{"one\\n", "other"}));
}

TEST(LogLineEnd, TheReaderFindsTheCallsOfAFunctionThatHandsItsFormatOn) {
    // A source's own forwarder (its definition is no call), a call of it
    // with its format second, and a function whose LogMessage takes a
    // format of its own (no forwarder).
    const std::string text =
        "template <class... A>\n"
        "void WarpLog(int level, const char16_t* format, const A&... args) {\n"
        "    CLogManager::Instance()->LogMessage(level, 13, format, args...);\n"
        "}\n"
        "void Other(const char16_t* text) { Log()->LogMessage(LOG_ERROR, 13, u\"%s\\n\", text); }\n"
        "int f() { WarpLog(LOG_ERROR, u\"cut \" u\"short\"); Other(u\"no format\"); return 0; }\n";
    std::vector<SLogCall> calls;
    SourceLogCalls(text, "sample.cpp", calls);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].line, 6);
    ASSERT_EQ(calls[2].formatIndex, 1u);
    EXPECT_EQ(LiteralRuns(SplitArguments(calls[2].arguments)[1]), (std::vector<std::string>{"cut short"}));
}

}  // namespace
