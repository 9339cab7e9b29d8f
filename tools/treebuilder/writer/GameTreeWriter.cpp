/*
 * Builds the engine's packed files as byte vectors: data packs, scrambled single files, UTF-16
 * text and archives. Pack entries and newer archive blocks share one cached compressor. Packs and
 * packages reserve their header and index first, then append each block and record its offset from
 * the buffer's current size. Their builders return an empty vector when an input does not fit, so
 * callers must check for that before writing.
 */
#include "GameTreeWriter.h"

#include <lzma.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#include "EncodingCache.h"
#include "files/FileScramble.h"
#include "files/Lzma86.h"
#include "KByteOrder.h"
#include "PlatformText.h"
#include "files/RiriDataPackManager.h"

namespace fs = std::filesystem;

namespace GameTreeWriter {

namespace {

// The dictionary is fitted to the block (the next power of two, 4 KB at
// least, the engine's 8 MB at most): a dictionary at least as long as the
// data gives the same compressed stream, and the encoder's tables for 8 MB
// (about 90 MB, cleared on every call) would cost far more than the
// sample's small blocks themselves, in every test that writes a tree.
// The encoding is kept between processes (EncodingCache.h).
Bytes EncodeLzma86(const Bytes& plain) {
    // A block of 5000 bytes does not fit in 4096, so it gets a dictionary of 8192.
    uint32_t dictionary = 4096;
    while (dictionary < plain.size() && dictionary < LZMA86_SAVE_DICTIONARY) dictionary <<= 1;
    EncodingCache::Key key("lzma86");
    // Another version of the library may compress the same input to different bytes, so its
    // version is part of the key.
    key.Value(uint32_t(lzma_version_number()));
    // Every setting passed to the encoder below must also be added here, or a changed setting
    // would bring back an encoding made with the old one.
    key.Value(int32_t(LZMA86_SAVE_LEVEL)).Value(dictionary).Value(int32_t(LZMA86_FILTER_NONE)).Add(plain.data(), plain.size());
    return EncodingCache::Encoded(key, [&] {
        return Lzma86_EncodeToVector(plain.data(), plain.size(), LZMA86_SAVE_LEVEL, dictionary, LZMA86_FILTER_NONE);
    });
}

}  // namespace

// --- data pack -----------------------------------------------------------------

uint8_t DataPackRotationKey(size_t index) { return uint8_t(index * 37 + 11); }
// The product wraps at 16 bits: index 107 gives 65688, kept as 152. Both keys are stored in the
// entry, and they depend only on its position.
uint16_t DataPackTableKey(size_t index) { return uint16_t(index * 613 + 97); }

// The pack is a plain header, a scrambled index and then the scrambled blocks. The index is
// scrambled last, once every record has been filled in. Too many entries, a name that is too long
// or a failed encoding gives an empty result, while an empty list gives a header alone.
Bytes BuildDataPack(const std::vector<DataPackSource>& entries) {
    if (entries.size() > RIRIDATAPACK_MAX_ENTRIES) return {};
    const size_t count = entries.size();
    const size_t indexBytes = count * RIRIDATAPACK_INDEX_ENTRY_SIZE;
    Bytes pack(RIRIDATAPACK_HEADER_SIZE + indexBytes, 0);
    StoreLe32(pack.data(), uint32_t(count));
    StoreLe32(pack.data() + 4, 0);

    for (size_t i = 0; i < count; ++i) {
        const DataPackSource& src = entries[i];
        // A name must be shorter than its field, so that the zeroed entry leaves at least one zero
        // byte after it.
        if (src.name.size() >= size_t(RIRIDATAPACK_NAME_SIZE)) return {};
        Bytes stored = EncodeLzma86(src.data);
        if (stored.empty()) return {};
        // The size is taken before padding, since scrambling works on whole 32-bit words: a block
        // of 10 bytes is stored as 12 but recorded as 10.
        const uint32_t packedSize = uint32_t(stored.size());
        stored.resize((stored.size() + 3) & ~size_t(3), 0);
        const uint8_t rot = DataPackRotationKey(i);
        const uint16_t key = DataPackTableKey(i);
        ScrambleFileWords(stored.data(), stored.size() / 4, rot, key);

        SRiriDataPackIndexEntry entry{};
        std::memcpy(entry.szFileName, src.name.data(), src.name.size());
        entry.byRotationKey = rot;
        entry.wTableKey = key;
        // Offsets count from the start of the pack, so this must be read before the block is
        // appended.
        entry.dwOffset = uint32_t(pack.size());
        entry.dwUnpackedSize = uint32_t(src.data.size());
        entry.dwPackedSize = packedSize;
        // The address is worked out afresh for each entry because the insertion below may move the
        // buffer.
        WriteRiriDataPackIndexEntry(entry, pack.data() + RIRIDATAPACK_HEADER_SIZE + i * RIRIDATAPACK_INDEX_ENTRY_SIZE);
        pack.insert(pack.end(), stored.begin(), stored.end());
    }
    // The index is one run of words: word i with rotation count i, table index i.
    ScrambleFileWords(pack.data() + RIRIDATAPACK_HEADER_SIZE, indexBytes / 4, 0, 0);
    return pack;
}

bool WriteDataPack(const fs::path& out, const std::vector<DataPackSource>& entries) {
    const Bytes pack = BuildDataPack(entries);
    // A failed build writes nothing, so a pack already at that path is left as it was.
    return !pack.empty() && WriteFileBytes(out, pack);
}

std::vector<DataPackSource> CollectDataPackFolder(const fs::path& folder, const std::string& namePrefix) {
    std::vector<fs::path> files;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory order is unspecified, and an entry's position decides its keys and offset. Sorting
    // makes the same folder give the same pack.
    std::sort(files.begin(), files.end());
    std::vector<DataPackSource> entries;
    for (const fs::path& file : files) {
        std::string rel = file.lexically_relative(folder).generic_string();
        std::replace(rel.begin(), rel.end(), '/', '\\');
        DataPackSource src;
        // The prefix is joined as it stands, so it must bring its own separator: "A\" and the file
        // b/c.txt give "A\b\c.txt".
        src.name = namePrefix + rel;
        std::ifstream in(file, std::ios::binary);
        src.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        entries.push_back(std::move(src));
    }
    return entries;
}

// --- scrambled single file -----------------------------------------------------

Bytes BuildScrambledFile(const uint8_t* data, size_t size, uint8_t rotationKey, uint16_t tableKey) {
    // The 7 header bytes stay plain and hold the size without padding, along with both keys. Five
    // bytes of data therefore give a file of 7 + 8 = 15 bytes.
    Bytes out;
    KByteWriter header(out);
    header.WriteU32(uint32_t(size));
    header.WriteU8(rotationKey);
    header.WriteU16(tableKey);
    Bytes words(data, data + size);
    words.resize((size + 3) & ~size_t(3), 0);
    ScrambleFileWords(words.data(), words.size() / 4, rotationKey, tableKey);
    out.insert(out.end(), words.begin(), words.end());
    return out;
}

// --- UTF-16 text ---------------------------------------------------------------

Bytes Utf16Text(std::u16string_view text, bool withMark) {
    Bytes out;
    out.reserve(text.size() * 2 + 2);
    KByteWriter w(out);
    if (withMark) w.WriteU16(0xFEFF);
    // Units are copied one by one, so a surrogate pair passes through as its two halves.
    for (char16_t c : text) w.WriteU16(c);
    return out;
}

Bytes Utf16TextFromUtf8(std::string_view utf8, bool withMark) { return Utf16Text(Platform::Utf8ToUtf16(utf8), withMark); }

// --- archives ------------------------------------------------------------------

ArchiveBlock& ArchiveBlock::U8(uint8_t v) {
    KByteWriter(m_Bytes).WriteU8(v);
    return *this;
}

ArchiveBlock& ArchiveBlock::U16(uint16_t v) {
    KByteWriter(m_Bytes).WriteU16(v);
    return *this;
}

ArchiveBlock& ArchiveBlock::U32(uint32_t v) {
    KByteWriter(m_Bytes).WriteU32(v);
    return *this;
}

ArchiveBlock& ArchiveBlock::F32(float v) {
    KByteWriter(m_Bytes).WriteF32(v);
    return *this;
}

ArchiveBlock& ArchiveBlock::Raw(const void* data, size_t size) {
    KByteWriter(m_Bytes).WriteBytes(data, size);
    return *this;
}

ArchiveBlock& ArchiveBlock::String(std::u16string_view text) {
    // The length counts bytes and includes the closing zero unit: "ab" is stored as 6, followed by
    // three 16-bit units.
    U32(uint32_t((text.size() + 1) * 2));
    for (char16_t c : text) U16(c);
    return U16(0);
}

Bytes EncodeArchiveBlock(int32_t version, const Bytes& plain) {
    // Packages and single archive files both decide here, so the version alone tells whether a
    // block is compressed.
    return version >= kArchiveCompressedVersion ? EncodeLzma86(plain) : plain;
}

Bytes BuildArchivePackage(int32_t version, const std::vector<ArchiveObject>& objects) {
    // A record is 12 name units (24 bytes), a 4-byte size and a 4-byte offset. Names may have at
    // most 11 units, which leaves room for a closing zero.
    constexpr size_t kHeader = 104, kRecord = 32, kNameUnits = 12;
    std::vector<Bytes> blocks;
    for (const ArchiveObject& obj : objects) {
        if (obj.name.size() >= kNameUnits) return {};
        blocks.push_back(EncodeArchiveBlock(version, obj.block));
    }
    Bytes out(kHeader + objects.size() * kRecord, 0);
    StoreLe32(out.data(), uint32_t(version));
    StoreLe32(out.data() + 100, uint32_t(objects.size()));
    for (size_t i = 0; i < objects.size(); ++i) {
        KByteWriter rec(out.data() + kHeader + i * kRecord, kRecord);
        rec.WriteWideField(kNameUnits, objects[i].name);
        rec.WriteU32(uint32_t(blocks[i].size()));
        // The first block lands right after the records: with two objects that is 104 + 64 = 168.
        // The record must be complete before the insertion, which may move the buffer it is
        // written into.
        rec.WriteU32(uint32_t(out.size()));
        out.insert(out.end(), blocks[i].begin(), blocks[i].end());
    }
    return out;
}

Bytes BuildArchiveFile(int32_t version, const Bytes& body) {
    Bytes out;
    // The version stays outside the compressed block because it decides how the rest is to be
    // read.
    KByteWriter(out).WriteU32(uint32_t(version));
    const Bytes block = EncodeArchiveBlock(version, body);
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

// --- files -------------------------------------------------------------------

bool WriteFileBytes(const fs::path& path, const Bytes& bytes) {
    std::error_code ec;
    // A bare file name has no parent folder to create. An error here is not tested, since opening
    // the file then fails and reports it.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace GameTreeWriter
