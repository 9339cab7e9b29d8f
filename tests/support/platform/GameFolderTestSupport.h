#pragma once
// The game folder in tests. Every test that moves the game folder does it
// through these two, so the folder is always put back:
//
//     GameFolderScope folder(root / "Game");   // the game folder until the scope ends
//     folder.Set(root / "Other");              // moved again; still put back at the end
//
//     ScratchGameTree tree("files");           // <tmp>/korvans_files_<pid>_<suite>_<test>/Game
//     tree.Game(), tree.Root(), tree.Path("RiriData/x.KDat")
//     tree.SetGameFolder(tree.Path("Other"));  // put back when the tree goes
//
// Both call Platform::SetGameFolder, the one routine that sets the folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class GameFolderScope {
public:
    GameFolderScope();  // keeps the current folder, puts it back at the end
    explicit GameFolderScope(const std::filesystem::path& folder);
    ~GameFolderScope();
    GameFolderScope(const GameFolderScope&) = delete;
    GameFolderScope& operator=(const GameFolderScope&) = delete;

    void Set(const std::filesystem::path& folder);

private:
    std::filesystem::path m_Previous;
};

// A game tree in a fresh temporary folder, named after the kind and the
// running test: its game folder (Game/ unless another path below the root
// is given) exists and is the game folder for the tree's lifetime. At the
// end the previous game folder is back and the tree is removed.
class ScratchGameTree {
public:
    explicit ScratchGameTree(const std::string& kind, const std::string& gameFolder = "Game");
    ~ScratchGameTree();
    ScratchGameTree(const ScratchGameTree&) = delete;
    ScratchGameTree& operator=(const ScratchGameTree&) = delete;

    const std::filesystem::path& Root() const { return m_Root; }
    const std::filesystem::path& Game() const { return m_Game; }
    std::filesystem::path Path(const std::string& relative) const { return m_Root / relative; }
    // The bytes of a file below the root (empty when it cannot be read).
    std::vector<uint8_t> Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // Moves the game folder elsewhere for the rest of the tree's lifetime.
    void SetGameFolder(const std::filesystem::path& folder) { m_Folder.Set(folder); }

private:
    std::filesystem::path m_Root;
    std::filesystem::path m_Game;
    GameFolderScope m_Folder;
};
