#pragma once
// The tree builder's command line and its output folder.
//
// Options are read strictly: every option of a command is declared with what
// it takes, and anything else (an unknown or misspelt option, a value that is
// not a whole number where one is wanted, a missing value, a stray argument)
// is an error, so "--regoin 3" or "--region abc" never pass silently.
//
//     const TreeBuilderOptionSpec spec[] = {{"--out", TreeBuilderOptionKind::Text},
//                                           {"--region", TreeBuilderOptionKind::Number},
//                                           {"--inc", TreeBuilderOptionKind::Flag}};
//     TreeBuilderArgs args;
//     std::string error;
//     if (!ParseTreeBuilderArgs(arguments, spec, false, &args, &error)) ... usage, exit 2
//
// The output folder of a whole tree carries a marker file. The builder
// writes only into a folder that is missing, empty or marked, and removes
// (--fresh) only a marked one: a folder it did not make is never written
// into or deleted.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace GameTreeWriter {

enum class TreeBuilderOptionKind { Flag, Text, Number };

struct TreeBuilderOptionSpec {
    const char* name;  // with its dashes: "--region"
    TreeBuilderOptionKind kind;
};

struct TreeBuilderArgs {
    std::vector<std::pair<std::string, std::string>> values;  // options with a value, in order
    std::vector<std::string> flags;
    std::vector<std::string> positional;

    const std::string* Get(const std::string& name) const;
    // A Number option's value (already checked by the parser).
    std::optional<int32_t> GetNumber(const std::string& name) const;
    bool Has(const std::string& flag) const;
};

// Reads 'arguments' (without the program and command names) against the
// command's options. Positional arguments are taken only when allowed; an
// argument "--" ends the options. False with the reason in *error.
bool ParseTreeBuilderArgs(std::span<const std::string> arguments, std::span<const TreeBuilderOptionSpec> spec,
                          bool positionalAllowed, TreeBuilderArgs* args, std::string* error);

// The file in a tree's root that says the builder wrote the tree.
constexpr const char* kSampleTreeMarker = ".korvans-sample-tree";

enum class TreeFolderKind {
    Free,        // missing, or an empty folder
    SampleTree,  // a folder with the marker
    Foreign,     // anything else: a file, or a folder with other contents
};
TreeFolderKind ClassifyTreeFolder(const std::filesystem::path& folder);

// Makes 'folder' ready for a whole tree: refuses a foreign one (nothing is
// changed); with 'fresh', removes a marked tree first; creates the folder
// and writes the marker. False with the reason in *error.
bool PrepareTreeFolder(const std::filesystem::path& folder, bool fresh, std::string* error);

}  // namespace GameTreeWriter
