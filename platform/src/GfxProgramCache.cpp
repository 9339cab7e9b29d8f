// The on-disk program cache's files (GfxProgramCache.h).
//
// A file: "KVGP", the layout version (1), the driver's identity (length and
// bytes), the sources' length and two 64-bit hashes of them, the binary's
// format and length, then the binary. Every number is little-endian
// 32 or 64 bits. Reading checks each field against what is asked for and
// the length against the file's size.
#include "GfxProgramCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Platform {

namespace {

// Keeps program binaries on disk, one file for a pair of driver identity and sources, so that a
// program can be loaded instead of compiled. The file's name comes from a hash of the pair; since
// names can collide, Load compares the header with the driver and sources before it hands out the
// binary, and removes a file that doesn't match. Save writes the same fields in the same order to
// a temporary file and renames it into place, so the two must change together. An empty folder
// turns the store off.
constexpr char kProgramFileMagic[4] = {'K', 'V', 'G', 'P'};
// Has to change with the layout: Load then rejects and removes the files of the former one.
constexpr uint32_t kProgramFileVersion = 1;
// Load checks this before it resizes the string, so a damaged length can't ask for gigabytes.
constexpr uint32_t kMaxDriverBytes = 4096;

// FNV-1a with the seed mixed into the starting value. Seeds 0 and 1 go into the file name, 2 and 3
// into the header, so the check doesn't repeat the hash that chose the name. Changing the function
// makes existing files useless.
uint64_t ProgramCacheHash(const std::string& text, uint64_t seed) {
    uint64_t h = 1469598103934665603ull ^ seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // A final mix, so that both hashes differ in every bit position.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

// Writes the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void ProgramCachePut32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
void ProgramCachePut64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

// Reads fields one after another from a string it refers to but doesn't own, so the string must
// outlive it. The position never passes the end, which keeps the subtraction in Take from
// wrapping.
struct ProgramCacheReader {
    const std::string& data;
    size_t at = 0;
    bool Take(void* to, size_t n) {
        // Compares with what is left; adding n to the position could overflow.
        if (n > data.size() - at) return false;
        std::memcpy(to, data.data() + at, n);
        at += n;
        return true;
    }
    bool U32(uint32_t* v) {
        uint8_t b[4];
        if (!Take(b, 4)) return false;
        *v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    // The low half comes first, as ProgramCachePut64 writes it. If the high half is missing the
    // position has already moved by 4, so a failed read can't be repeated.
    bool U64(uint64_t* v) {
        uint32_t lo = 0, hi = 0;
        if (!U32(&lo) || !U32(&hi)) return false;
        *v = uint64_t(hi) << 32 | lo;
        return true;
    }
};

// A function-local static is built on first use, so the folder can be set or read during the
// start-up of other static objects.
std::filesystem::path& ProgramCacheFolderSlot() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

GfxProgramCacheCounts& GfxProgramCacheCountsSlot() {
    static GfxProgramCacheCounts counts;
    return counts;
}

void SetGfxProgramCacheFolder(const std::filesystem::path& folder) { ProgramCacheFolderSlot() = folder; }
const std::filesystem::path& GfxProgramCacheFolder() { return ProgramCacheFolderSlot(); }

// The program's own variable comes first, and there "off" or an empty value disables the cache.
// Then follow XDG_CACHE_HOME and HOME, where a relative path is passed over. With nothing usable
// the result is empty, which also means no cache.
std::filesystem::path DefaultGfxProgramCacheFolder() {
    if (const char* own = std::getenv("KORVANS_PROGRAM_CACHE")) {
        if (std::strcmp(own, "off") == 0 || !*own) return {};
        return std::filesystem::path(own);
    }
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "korvans" / "gl-programs";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".cache" / "korvans" / "gl-programs";
    return {};
}

std::filesystem::path CGfxProgramBinaryStore::FileFor(const std::string& driver, const std::string& sources) const {
    // The factor makes the two hashes enter the key differently. The name is 16 hex digits and the
    // 5 characters of the extension, 21 in all, and fits the buffer.
    const uint64_t key = ProgramCacheHash(driver, 0) ^ (ProgramCacheHash(sources, 1) * 31u);
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.kvgp", static_cast<unsigned long long>(key));
    return m_folder / name;
}

// A false return leaves *out unchanged, whether the file was absent or rejected.
bool CGfxProgramBinaryStore::Load(const std::string& driver, const std::string& sources, SGfxProgramBinary* out) const {
    if (m_folder.empty() || !out) return false;
    const std::filesystem::path file = FileFor(driver, sources);
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ProgramCacheReader r{data};
    char magic[4];
    uint32_t version = 0, driverBytes = 0, sourceBytes = 0, format = 0, binaryBytes = 0;
    uint64_t hashA = 0, hashB = 0;
    std::string storedDriver;
    bool ok = r.Take(magic, 4) && std::memcmp(magic, kProgramFileMagic, 4) == 0 && r.U32(&version) &&
              version == kProgramFileVersion && r.U32(&driverBytes) && driverBytes <= kMaxDriverBytes;
    if (ok) {
        storedDriver.resize(driverBytes);
        // The chain stops at the first field that is wrong, so later reads rely on the earlier
        // ones. The binary must fill the rest exactly: the header takes 40 bytes plus the driver
        // text, so a 20 byte driver and a 1000 byte binary need a file of 1060 bytes; one byte
        // more or less is rejected.
        ok = r.Take(storedDriver.data(), driverBytes) && storedDriver == driver && r.U32(&sourceBytes) &&
             sourceBytes == sources.size() && r.U64(&hashA) && hashA == ProgramCacheHash(sources, 2) &&
             r.U64(&hashB) && hashB == ProgramCacheHash(sources, 3) && r.U32(&format) && r.U32(&binaryBytes) &&
             binaryBytes > 0 && binaryBytes <= kMaxBinaryBytes && data.size() - r.at == binaryBytes;
    }
    if (!ok) {
        // Another driver's, other sources under a colliding name, or damaged:
        // the program is compiled and the file written again.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return false;
    }
    out->format = format;
    out->bytes.assign(data.begin() + std::ptrdiff_t(r.at), data.end());
    return true;
}

bool CGfxProgramBinaryStore::Save(const std::string& driver, const std::string& sources,
                                  const SGfxProgramBinary& binary) const {
    // The same limits as in Load, so no file is written that it would refuse for its size.
    if (m_folder.empty() || binary.bytes.empty() || binary.bytes.size() > kMaxBinaryBytes ||
        driver.size() > kMaxDriverBytes || sources.size() > 0xffffffffu)
        return false;
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error) return false;
    std::string data(kProgramFileMagic, 4);
    ProgramCachePut32(data, kProgramFileVersion);
    ProgramCachePut32(data, uint32_t(driver.size()));
    data += driver;
    ProgramCachePut32(data, uint32_t(sources.size()));
    ProgramCachePut64(data, ProgramCacheHash(sources, 2));
    ProgramCachePut64(data, ProgramCacheHash(sources, 3));
    ProgramCachePut32(data, binary.format);
    ProgramCachePut32(data, uint32_t(binary.bytes.size()));
    data.append(reinterpret_cast<const char*>(binary.bytes.data()), binary.bytes.size());
    const std::filesystem::path file = FileFor(driver, sources);
    std::filesystem::path temporary = file;
    // The process id keeps two running processes from writing into the same temporary file.
    temporary += "." + std::to_string(::getpid()) + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data.data(), std::streamsize(data.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    // On POSIX systems a rename replaces the old file in one step, so a reader finds either the
    // former file or the new one, not a half-written one.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

// An absent file counts as forgotten, and other errors are ignored too.
void CGfxProgramBinaryStore::Forget(const std::string& driver, const std::string& sources) const {
    if (m_folder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(FileFor(driver, sources), ignored);
}

}  // namespace Platform
