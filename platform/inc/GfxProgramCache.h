#pragma once
// The OpenGL device's cache of linked programs on disk: a program the
// driver linked once is kept as the driver's own binary (glGetProgramBinary)
// in a per-user folder and given back to the driver (glProgramBinary) the
// next time the same sources are built by the same driver, instead of being
// compiled and linked again. Each file is keyed by a hash of the driver's
// identity and the program's sources and holds both again, checked in full
// on reading; a file that does not match, is damaged, or that the driver
// refuses is removed and the program is compiled as without a cache.
//
// Off until a folder is set (the client sets DefaultGfxProgramCacheFolder()
// at its start; tests and tools leave it off or set their own).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform {

// The folder the device keeps its programs in; empty turns the cache off.
void SetGfxProgramCacheFolder(const std::filesystem::path& folder);
const std::filesystem::path& GfxProgramCacheFolder();

// $KORVANS_PROGRAM_CACHE when set ("off": none), else
// $XDG_CACHE_HOME/korvans/gl-programs, else ~/.cache/korvans/gl-programs;
// empty when none of them can be named.
std::filesystem::path DefaultGfxProgramCacheFolder();

// What the device did with the cache since the process started: programs
// taken from it, programs written to it, and kept ones the driver refused.
struct GfxProgramCacheCounts {
    uint64_t loaded = 0;
    uint64_t saved = 0;
    uint64_t refused = 0;
};
GfxProgramCacheCounts& GfxProgramCacheCountsSlot();

// One kept program: the driver's binary and its format.
struct SGfxProgramBinary {
    uint32_t format = 0;
    std::vector<uint8_t> bytes;
};

// The files of one cache folder. `driver` names the driver exactly (vendor,
// renderer and version strings); `sources` is everything that went into the
// program (its shader texts and the bindings made before linking).
class CGfxProgramBinaryStore {
public:
    // A binary larger than this is neither kept nor read.
    static constexpr uint32_t kMaxBinaryBytes = 64u << 20;

    explicit CGfxProgramBinaryStore(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    // The kept binary of these sources from this driver; false when there is
    // none or the file does not match in full (such a file is removed).
    bool Load(const std::string& driver, const std::string& sources, SGfxProgramBinary* out) const;
    // Keeps the binary (written to a temporary file, then renamed, so that a
    // reader never sees half a file). False when it could not be written.
    bool Save(const std::string& driver, const std::string& sources, const SGfxProgramBinary& binary) const;
    // Removes the kept binary of these sources (the driver refused it).
    void Forget(const std::string& driver, const std::string& sources) const;

    // The file of these sources from this driver.
    std::filesystem::path FileFor(const std::string& driver, const std::string& sources) const;

private:
    std::filesystem::path m_folder;
};

}  // namespace Platform
