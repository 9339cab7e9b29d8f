#pragma once
// Writers of the game's binary file forms: the data pack, the scrambled
// single-file form (".INC") and archive packages. The sample-tree builder
// uses them, and so do the tests to make their fixtures; they write exactly
// what the engine's readers read (kengine FileIO.h, RiriDataPackManager.h,
// Archive.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace GameTreeWriter {

using Bytes = std::vector<uint8_t>;

// --- data pack -----------------------------------------------------------------

struct DataPackSource {
    std::string name;  // as stored: 8-bit text such as "..\\RiriData\\Common1\\Foo.KDat"
    Bytes data;        // the plain bytes of the file
};

// The keys the writer gives entry number i (any keys work: they are stored
// in the index).
uint8_t DataPackRotationKey(size_t index);
uint16_t DataPackTableKey(size_t index);

// The whole pack in memory: header, scrambled index, then each entry's
// Lzma86 bytes padded to whole words and scrambled with its keys. Empty when
// a name does not fit its 253-byte field or there are more than 8192 entries.
Bytes BuildDataPack(const std::vector<DataPackSource>& entries);
bool WriteDataPack(const std::filesystem::path& out, const std::vector<DataPackSource>& entries);
// Every regular file under 'folder' (sorted), named namePrefix + its path
// below the folder with backslashes: (RiriData, "..\\RiriData\\") gives
// "..\\RiriData\\Common1\\Foo.KDat".
std::vector<DataPackSource> CollectDataPackFolder(const std::filesystem::path& folder, const std::string& namePrefix);

// --- scrambled single file (".INC") ----------------------------------------------

// Header (plain size u32, rotation key u8, table key u16) and the plain
// bytes as scrambled words, the last one zero-padded.
Bytes BuildScrambledFile(const uint8_t* data, size_t size, uint8_t rotationKey = 0x2B, uint16_t tableKey = 0x0513);
inline Bytes BuildScrambledFile(const Bytes& plain, uint8_t rotationKey = 0x2B, uint16_t tableKey = 0x0513) {
    return BuildScrambledFile(plain.data(), plain.size(), rotationKey, tableKey);
}

// --- UTF-16 text -----------------------------------------------------------------

// UTF-16 little-endian bytes, with the byte-order mark FF FE first when asked.
Bytes Utf16Text(std::u16string_view text, bool withMark = true);
// The same from UTF-8 source text.
Bytes Utf16TextFromUtf8(std::string_view utf8, bool withMark = true);

// --- archives --------------------------------------------------------------------

constexpr int32_t kArchiveCompressedVersion = 5000;

// Builds the bytes of one object block field by field (little-endian).
class ArchiveBlock {
public:
    ArchiveBlock& U8(uint8_t v);
    ArchiveBlock& U16(uint16_t v);
    ArchiveBlock& U32(uint32_t v);
    ArchiveBlock& I32(int32_t v) { return U32(uint32_t(v)); }
    ArchiveBlock& F32(float v);
    ArchiveBlock& Raw(const void* data, size_t size);
    // The archive string form: u32 byte count (terminator included), then the
    // UTF-16 units and a zero unit.
    ArchiveBlock& String(std::u16string_view text);
    const Bytes& bytes() const { return m_Bytes; }
    Bytes& bytes() { return m_Bytes; }

private:
    Bytes m_Bytes;
};

// A block as the archive stores it: as it is below version 5000, Lzma86
// (level 9, 8 MB dictionary, no filter) from 5000 on.
Bytes EncodeArchiveBlock(int32_t version, const Bytes& plain);

struct ArchiveObject {
    std::u16string name;  // at most 11 units (24-byte field with its terminator)
    Bytes block;          // the plain object bytes
};

// A package: the 104-byte catalogue header (version at 0, count at 100),
// count records of 32 bytes (name, block size as stored, block offset), then
// the blocks. Empty when a name is too long.
Bytes BuildArchivePackage(int32_t version, const std::vector<ArchiveObject>& objects);

// A whole-file archive (scene files and the like): the version word and one
// block holding the rest of the file.
Bytes BuildArchiveFile(int32_t version, const Bytes& body);

// --- files -------------------------------------------------------------------------

// Writes bytes to a file, creating its folders.
bool WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace GameTreeWriter
