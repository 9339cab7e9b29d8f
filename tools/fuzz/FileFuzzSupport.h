#pragma once
// Shared by the file-layer fuzz targets: a scratch game tree (on tmpfs when
// there is one) and seed corpora written by the game-tree writers.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "GameTreeWriter.h"
#include "PlatformPath.h"

namespace FileFuzz {

// <scratch>/korvans_fuzz_<tag>_<pid>/Game becomes the game folder.
inline const std::filesystem::path& ScratchRoot(const char* tag) {
    static const std::filesystem::path root = [tag] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::filesystem::path r = base / ("korvans_fuzz_" + std::string(tag) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(r / "Game", ec);
        Platform::SetGameFolder(r / "Game");
        return r;
    }();
    return root;
}

inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// Writes the seeds into the first corpus folder named on the command line
// when that folder is empty (or missing).
inline void PlantSeeds(int argc, char** argv, const std::vector<GameTreeWriter::Bytes>& seeds) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') continue;
        std::error_code ec;
        const std::filesystem::path dir(argv[i]);
        if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) return;
        std::filesystem::create_directories(dir, ec);
        if (!std::filesystem::is_empty(dir, ec)) return;
        for (size_t n = 0; n < seeds.size(); ++n)
            GameTreeWriter::WriteFileBytes(dir / ("seed" + std::to_string(n)), seeds[n]);
        return;
    }
}

inline GameTreeWriter::Bytes Prefixed(uint8_t first, const GameTreeWriter::Bytes& rest) {
    GameTreeWriter::Bytes out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// The valid text tables of a table target: each a path below the root and
// its UTF-8 text.
using TextTables = std::vector<std::pair<std::string, std::string>>;

// Table `index` written below `root` as UTF-16 with its mark, its folders
// made first.
inline void WriteTable(const std::filesystem::path& root, const TextTables& tables, size_t index) {
    const auto& [path, text] = tables[index];
    std::filesystem::create_directories((root / path).parent_path());
    GameTreeWriter::WriteFileBytes(root / path, GameTreeWriter::Utf16TextFromUtf8(text, true));
}

// The seeds of a table target: each table as written, behind its index byte.
inline std::vector<GameTreeWriter::Bytes> TableSeeds(const TextTables& tables) {
    std::vector<GameTreeWriter::Bytes> seeds;
    for (size_t i = 0; i < tables.size(); ++i)
        seeds.push_back(Prefixed(uint8_t(i), GameTreeWriter::Utf16TextFromUtf8(tables[i].second, true)));
    return seeds;
}

}  // namespace FileFuzz
