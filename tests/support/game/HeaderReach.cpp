#include "HeaderReach.h"

#include <fstream>
#include <regex>

#include "TestPaths.h"

std::set<std::string> HeadersReachedFrom(const std::string& header, const std::vector<std::filesystem::path>& folders) {
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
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
                std::smatch m;
                if (std::regex_search(line, m, include)) pending.push_back(m[1]);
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
