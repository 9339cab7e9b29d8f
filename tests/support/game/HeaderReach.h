// The headers one header brings into every file that includes it, read from
// the include lines of the source tree (nothing is compiled): the tests
// that keep a header off another one (the player's reader face off the
// player, the player off its areas' states) walk them here.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// The header and every header its "..." include lines reach, by the names
// the lines give; each name is read from the first of the folders that
// holds it (a name no folder holds is kept, not followed).
std::set<std::string> HeadersReachedFrom(const std::string& header, const std::vector<std::filesystem::path>& folders);

// The game, engine and platform libraries' include folders of the source
// tree the tests were built from.
std::vector<std::filesystem::path> LibraryIncludeFolders();
