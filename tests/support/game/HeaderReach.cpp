#include "HeaderReach.h"

#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

#include "TestPaths.h"

namespace {

// The name a line's `#include "name"` gives (blanks allowed before and after
// the '#'), or none: an angle-bracket include, an empty or unclosed name, or
// any other line. Read by hand rather than through <regex>, whose automaton
// g++ 12 warns about (-Wmaybe-uninitialized) under the sanitizers' -O1.
std::optional<std::string> QuotedIncludeName(std::string_view line) {
    const auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\v' ||
                                 line.front() == '\f' || line.front() == '\r')) {
            line.remove_prefix(1);
        }
    };
    skipBlanks();
    if (line.empty() || line.front() != '#') return std::nullopt;
    line.remove_prefix(1);
    skipBlanks();
    constexpr std::string_view kInclude = "include";
    if (line.substr(0, kInclude.size()) != kInclude) return std::nullopt;
    line.remove_prefix(kInclude.size());
    skipBlanks();
    if (line.empty() || line.front() != '"') return std::nullopt;
    line.remove_prefix(1);
    const auto close = line.find('"');
    if (close == std::string_view::npos || close == 0) return std::nullopt;
    return std::string(line.substr(0, close));
}

}  // namespace

std::set<std::string> HeadersReachedFrom(const std::string& header, const std::vector<std::filesystem::path>& folders) {
    std::set<std::string> seen;
    std::vector<std::string> pending{header};
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        if (!seen.insert(name).second) continue;
        for (const auto& folder : folders) {
            std::ifstream in(folder / name);
            if (!in) continue;
            std::string line;
            while (std::getline(in, line)) {
                if (auto name = QuotedIncludeName(line)) pending.push_back(std::move(*name));
            }
            break;
        }
    }
    return seen;
}

std::vector<std::filesystem::path> LibraryIncludeFolders() {
    const std::filesystem::path root = KorvansSourceDir();
    return {root / "korvansgameplay" / "inc", root / "kengine" / "inc", root / "platform" / "inc"};
}
