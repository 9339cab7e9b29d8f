#pragma once
// Game paths. The data names files the Windows way: backslashes, any letter
// case, relative to the game folder ("..\RiriData\x.KDat" from Game/). The
// resolver maps such a path to the real file on disk.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The folder holding the running executable.
std::filesystem::path ExecutableFolder();

// The engine's game folder, against which relative game paths resolve.
// Default: the current working folder (the program starts in Game/ of its
// tree). The process never changes its working folder; every place that
// moves the game folder goes through SetGameFolder.
//
// SetGameFolder records the folder as given, made absolute and lexically
// normal; it need not exist yet.
void SetGameFolder(const std::filesystem::path& folder);
std::filesystem::path GetGameFolder();
// Moves the game folder to the folder a game path names, resolved against
// the current game folder: "..\Game" at the engine's start-up, the
// ARCHIVEPATH setting later. The folder is recorded by its canonical path
// (links and "." / ".." resolved). False, with the game folder unchanged,
// when the path does not name an existing folder.
bool ChangeGameFolder(std::u16string_view gamePath);

// Maps a game path to a real path: separators normalised, relative paths
// joined to the game folder, "." and ".." folded, and every component that
// does not exist with its exact case matched case-insensitively against the
// folder's entries. Components that match nothing are kept as given, so the
// result can name a file to be created.
std::filesystem::path ResolveGamePath(std::u16string_view gamePath);
std::filesystem::path ResolveGamePath(std::string_view gamePath);

// A name that comes from data or a server and will become one path
// component (account, character, map or music name): not empty, no
// separators, not "." or "..", no drive colon, no control characters.
bool IsSafePathComponent(std::u16string_view name);
// A relative game path from data that must stay inside the game tree: no
// absolute path, no drive, and no ".." that climbs above the tree's root
// (one leading "..\" is how the data names sibling folders of Game, so the
// check is against the tree root: the game folder's parent).
bool IsSafeRelativeGamePath(std::u16string_view path);

// fopen of a game path (modes as for fopen). Returns nullptr on failure.
std::FILE* OpenGameFile(std::u16string_view gamePath, const char* mode);
bool GameFileExists(std::u16string_view gamePath);
bool CreateGameDirectory(std::u16string_view gamePath);  // true when it exists afterwards
bool RemoveGameFile(std::u16string_view gamePath);
bool RenameGameFile(std::u16string_view from, std::u16string_view to);  // replaces 'to'
// Gives the owner write permission on an existing file (clears its
// read-only state). true when the file exists and is writable afterwards.
bool MakeGameFileWritable(std::u16string_view gamePath);
// Names (not paths) of the files in a game folder that match a pattern with
// '*' and '?' wildcards, compared case-insensitively; sorted.
std::vector<std::u16string> FindGameFiles(std::u16string_view folder, std::u16string_view pattern);

// Writes a whole file safely: to a temporary name beside it, then renamed
// over the old one, so a failure never loses the saved file.
bool WriteFileAtomically(const std::filesystem::path& path, const void* data, size_t size);

}  // namespace Platform
