#include "GameTreeWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#include "files/FileScramble.h"
#include "files/Lzma86.h"
#include "PlatformText.h"
#include "files/RiriDataPackManager.h"

namespace fs = std::filesystem;

namespace GameTreeWriter {

namespace {

void PutLe32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void SetLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

Bytes EncodeLzma86(const Bytes& plain) {
    return Lzma86_EncodeToVector(plain.data(), plain.size(), LZMA86_SAVE_LEVEL, LZMA86_SAVE_DICTIONARY,
                                 LZMA86_FILTER_NONE);
}

}  // namespace

// --- data pack -----------------------------------------------------------------

uint8_t DataPackRotationKey(size_t index) { return uint8_t(index * 37 + 11); }
uint16_t DataPackTableKey(size_t index) { return uint16_t(index * 613 + 97); }

Bytes BuildDataPack(const std::vector<DataPackSource>& entries) {
    if (entries.size() > RIRIDATAPACK_MAX_ENTRIES) return {};
    const size_t count = entries.size();
    const size_t indexBytes = count * RIRIDATAPACK_INDEX_ENTRY_SIZE;
    Bytes pack(RIRIDATAPACK_HEADER_SIZE + indexBytes, 0);
    SetLe32(pack.data(), uint32_t(count));
    SetLe32(pack.data() + 4, 0);

    for (size_t i = 0; i < count; ++i) {
        const DataPackSource& src = entries[i];
        if (src.name.size() >= size_t(RIRIDATAPACK_NAME_SIZE)) return {};
        Bytes stored = EncodeLzma86(src.data);
        if (stored.empty()) return {};
        const uint32_t packedSize = uint32_t(stored.size());
        stored.resize((stored.size() + 3) & ~size_t(3), 0);
        const uint8_t rot = DataPackRotationKey(i);
        const uint16_t key = DataPackTableKey(i);
        ScrambleFileWords(stored.data(), stored.size() / 4, rot, key);

        SRiriDataPackIndexEntry entry{};
        std::memcpy(entry.szFileName, src.name.data(), src.name.size());
        entry.byRotationKey = rot;
        entry.wTableKey = key;
        entry.dwOffset = uint32_t(pack.size());
        entry.dwUnpackedSize = uint32_t(src.data.size());
        entry.dwPackedSize = packedSize;
        WriteRiriDataPackIndexEntry(entry, pack.data() + RIRIDATAPACK_HEADER_SIZE + i * RIRIDATAPACK_INDEX_ENTRY_SIZE);
        pack.insert(pack.end(), stored.begin(), stored.end());
    }
    // The index is one run of words: word i with rotation count i, table index i.
    ScrambleFileWords(pack.data() + RIRIDATAPACK_HEADER_SIZE, indexBytes / 4, 0, 0);
    return pack;
}

bool WriteDataPack(const fs::path& out, const std::vector<DataPackSource>& entries) {
    const Bytes pack = BuildDataPack(entries);
    return !pack.empty() && WriteFileBytes(out, pack);
}

std::vector<DataPackSource> CollectDataPackFolder(const fs::path& folder, const std::string& namePrefix) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    std::vector<DataPackSource> entries;
    for (const fs::path& file : files) {
        std::string rel = file.lexically_relative(folder).generic_string();
        std::replace(rel.begin(), rel.end(), '/', '\\');
        DataPackSource src;
        src.name = namePrefix + rel;
        std::ifstream in(file, std::ios::binary);
        src.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        entries.push_back(std::move(src));
    }
    return entries;
}

// --- scrambled single file -----------------------------------------------------

Bytes BuildScrambledFile(const uint8_t* data, size_t size, uint8_t rotationKey, uint16_t tableKey) {
    Bytes out;
    PutLe32(out, uint32_t(size));
    out.push_back(rotationKey);
    out.push_back(uint8_t(tableKey));
    out.push_back(uint8_t(tableKey >> 8));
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
    if (withMark) {
        out.push_back(0xFF);
        out.push_back(0xFE);
    }
    for (char16_t c : text) {
        out.push_back(uint8_t(c));
        out.push_back(uint8_t(c >> 8));
    }
    return out;
}

Bytes Utf16TextFromUtf8(std::string_view utf8, bool withMark) { return Utf16Text(Platform::Utf8ToUtf16(utf8), withMark); }

// --- archives ------------------------------------------------------------------

ArchiveBlock& ArchiveBlock::U8(uint8_t v) {
    m_Bytes.push_back(v);
    return *this;
}

ArchiveBlock& ArchiveBlock::U16(uint16_t v) {
    m_Bytes.push_back(uint8_t(v));
    m_Bytes.push_back(uint8_t(v >> 8));
    return *this;
}

ArchiveBlock& ArchiveBlock::U32(uint32_t v) {
    PutLe32(m_Bytes, v);
    return *this;
}

ArchiveBlock& ArchiveBlock::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return U32(bits);
}

ArchiveBlock& ArchiveBlock::Raw(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_Bytes.insert(m_Bytes.end(), p, p + size);
    return *this;
}

ArchiveBlock& ArchiveBlock::String(std::u16string_view text) {
    U32(uint32_t((text.size() + 1) * 2));
    for (char16_t c : text) U16(c);
    return U16(0);
}

Bytes EncodeArchiveBlock(int32_t version, const Bytes& plain) {
    return version >= kArchiveCompressedVersion ? EncodeLzma86(plain) : plain;
}

Bytes BuildArchivePackage(int32_t version, const std::vector<ArchiveObject>& objects) {
    constexpr size_t kHeader = 104, kRecord = 32, kNameUnits = 12;
    std::vector<Bytes> blocks;
    for (const ArchiveObject& obj : objects) {
        if (obj.name.size() >= kNameUnits) return {};
        blocks.push_back(EncodeArchiveBlock(version, obj.block));
    }
    Bytes out(kHeader + objects.size() * kRecord, 0);
    SetLe32(out.data(), uint32_t(version));
    SetLe32(out.data() + 100, uint32_t(objects.size()));
    for (size_t i = 0; i < objects.size(); ++i) {
        uint8_t* rec = out.data() + kHeader + i * kRecord;
        for (size_t u = 0; u < objects[i].name.size(); ++u) {
            rec[u * 2] = uint8_t(objects[i].name[u]);
            rec[u * 2 + 1] = uint8_t(objects[i].name[u] >> 8);
        }
        SetLe32(rec + 24, uint32_t(blocks[i].size()));
        SetLe32(rec + 28, uint32_t(out.size()));
        out.insert(out.end(), blocks[i].begin(), blocks[i].end());
    }
    return out;
}

Bytes BuildArchiveFile(int32_t version, const Bytes& body) {
    Bytes out;
    PutLe32(out, uint32_t(version));
    const Bytes block = EncodeArchiveBlock(version, body);
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

// --- files -------------------------------------------------------------------

bool WriteFileBytes(const fs::path& path, const Bytes& bytes) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace GameTreeWriter
