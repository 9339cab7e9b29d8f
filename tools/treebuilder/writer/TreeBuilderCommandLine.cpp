/*
 * Turns argument strings into values, flags and positionals in one pass over a command's option
 * table, and decides from what is on disk whether a folder may take a tree. Parsing stops at the
 * first error and leaves in *args what was read up to then, so args is complete only after true.
 * Number text is checked while parsing and converted again in GetNumber, since args stores text
 * alone. PrepareTreeFolder asks ClassifyTreeFolder before it changes anything on disk.
 */
#include "TreeBuilderCommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace GameTreeWriter {

namespace {

const TreeBuilderOptionSpec* FindTreeBuilderOption(std::span<const TreeBuilderOptionSpec> spec, const std::string& name) {
    for (const TreeBuilderOptionSpec& s : spec)
        if (name == s.name) return &s;
    return nullptr;
}

// Leading blanks and a sign pass, as strtoll takes them, and base 10 reads "010" as 10. On failure
// *out keeps its old value.
bool ParseWholeNumber(const std::string& text, int32_t* out) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so a stale error would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // For "12x" end stops at the x; 3000000000 fits long long but not int32_t.
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
    *out = int32_t(value);
    return true;
}

}  // namespace

// The pointer leads into values, so adding another option can invalidate it.
const std::string* TreeBuilderArgs::Get(const std::string& name) const {
    for (const auto& v : values)
        if (v.first == name) return &v.second;
    return nullptr;
}

std::optional<int32_t> TreeBuilderArgs::GetNumber(const std::string& name) const {
    const std::string* text = Get(name);
    int32_t value = 0;
    if (!text || !ParseWholeNumber(*text, &value)) return std::nullopt;
    return value;
}

bool TreeBuilderArgs::Has(const std::string& flag) const {
    for (const auto& f : flags)
        if (f == flag) return true;
    return false;
}

bool ParseTreeBuilderArgs(std::span<const std::string> arguments, std::span<const TreeBuilderOptionSpec> spec,
                          bool positionalAllowed, TreeBuilderArgs* args, std::string* error) {
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Only the first "--" is dropped; a later one becomes a positional argument.
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" or an empty string counts as positional, while "-5" in this place is looked
        // up as an option.
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            if (!positionalAllowed) {
                *error = "unexpected argument '" + a + "'";
                return false;
            }
            args->positional.push_back(a);
            continue;
        }
        const TreeBuilderOptionSpec* option = FindTreeBuilderOption(spec, a);
        if (!option) {
            *error = "unknown option '" + a + "'";
            return false;
        }
        if (option->kind == TreeBuilderOptionKind::Flag) {
            args->flags.push_back(a);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            *error = a + " needs a value";
            return false;
        }
        // The value is taken whatever it begins with, so "--region -3" yields -3.
        const std::string& value = arguments[++i];
        int32_t number = 0;
        if (option->kind == TreeBuilderOptionKind::Number && !ParseWholeNumber(value, &number)) {
            *error = a + " needs a whole number, not '" + value + "'";
            return false;
        }
        if (args->Get(a)) {
            *error = a + " is given twice";
            return false;
        }
        args->values.emplace_back(a, value);
    }
    return true;
}

TreeFolderKind ClassifyTreeFolder(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status)) return TreeFolderKind::Free;
    if (!fs::is_directory(status)) return TreeFolderKind::Foreign;
    // Tested before emptiness: a marked folder holds at least its marker and would otherwise end
    // as Foreign.
    if (fs::is_regular_file(folder / kSampleTreeMarker, ec)) return TreeFolderKind::SampleTree;
    // A folder that cannot be listed sets ec and counts as Foreign.
    return fs::is_empty(folder, ec) && !ec ? TreeFolderKind::Free : TreeFolderKind::Foreign;
}

bool PrepareTreeFolder(const fs::path& folder, bool fresh, std::string* error) {
    const TreeFolderKind kind = ClassifyTreeFolder(folder);
    if (kind == TreeFolderKind::Foreign) {
        *error = folder.string() + " is not a game tree this builder wrote (it has no " + kSampleTreeMarker +
                 "); it is left as it is: give a new or empty folder";
        return false;
    }
    std::error_code ec;
    if (fresh && kind == TreeFolderKind::SampleTree) {
        fs::remove_all(folder, ec);
        if (ec) {
            *error = "cannot remove " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    // ec decides, not the return value, which is also false when the folder already exists.
    fs::create_directories(folder, ec);
    if (ec) {
        *error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    // Written before the caller adds any content, so a build that stops halfway leaves a folder
    // the next run still recognises.
    std::ofstream marker(folder / kSampleTreeMarker, std::ios::binary | std::ios::trunc);
    marker << "This game tree was written by the tree builder (scripts/run); scripts/run --fresh may remove it.\n";
    if (!marker) {
        *error = "cannot write " + (folder / kSampleTreeMarker).string();
        return false;
    }
    return true;
}

}  // namespace GameTreeWriter
