/*
 * Opens a pack file, keeps its index in a table by name and hands out single entries unpacked.
 * RegReadPackFile reads the header and index and files one heap entry for each name;
 * GetEncryFileSetFP later finds the entry, reads its bytes, descrambles them with the entry's own
 * keys and decompresses them. Entries borrow the FILE handle that m_vecPackFiles owns, so they are
 * freed before the packs are closed. m_ReadLock covers the file position that entries of one pack
 * share.
 */
#include "files/RiriDataPackManager.h"

#include <cstring>
#include <string>

#include "files/FileIO.h"
#include "files/FileScramble.h"
#include "KByteOrder.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Lzma86.h"
#include "PlatformPath.h"

namespace {

// Byte-by-byte widening: each byte becomes the unit of the same value.
KBasicString WidenName(const char* name) {
    char16_t wide[RIRIDATAPACK_NAME_SIZE + 1];
    NarrowToWideString(wide, name, RIRIDATAPACK_NAME_SIZE + 1);
    return KBasicString(wide);
}

}  // namespace

// Needs at least 268 readable bytes: the last field starts at 264 and takes four. A name without a
// terminator still fills the entry, with its last character cut, and only the return value tells.
bool ReadRiriDataPackIndexEntry(const uint8_t* bytes, SRiriDataPackIndexEntry& entry) {
    std::memcpy(entry.szFileName, bytes, RIRIDATAPACK_NAME_SIZE);
    // Tested before the next line forces a terminator, which would make this true for any name.
    const bool terminated = std::memchr(entry.szFileName, 0, RIRIDATAPACK_NAME_SIZE) != nullptr;
    entry.szFileName[RIRIDATAPACK_NAME_SIZE - 1] = '\0';
    entry.byRotationKey = bytes[253];
    entry.wTableKey = LoadLe16(bytes + 254);
    entry.dwOffset = LoadLe32(bytes + 256);
    entry.dwUnpackedSize = LoadLe32(bytes + 260);
    entry.dwPackedSize = LoadLe32(bytes + 264);
    return terminated;
}

// Uses the same offsets and little-endian order as the reader. The name field is copied whole,
// with what follows its terminator, and no terminator is added.
void WriteRiriDataPackIndexEntry(const SRiriDataPackIndexEntry& entry, uint8_t* bytes) {
    std::memcpy(bytes, entry.szFileName, RIRIDATAPACK_NAME_SIZE);
    bytes[253] = entry.byRotationKey;
    StoreLe16(bytes + 254, entry.wTableKey);
    StoreLe32(bytes + 256, entry.dwOffset);
    StoreLe32(bytes + 260, entry.dwUnpackedSize);
    StoreLe32(bytes + 264, entry.dwPackedSize);
}

CRiriDataPackManager::~CRiriDataPackManager() {
    FreeAllEntries();
    CloseAllPacks();
}

void CRiriDataPackManager::CloseAllPacks() {
    for (std::FILE* f : m_vecPackFiles)
        if (f) std::fclose(f);
    m_vecPackFiles.Resize(0);
}

// The table holds raw pointers, so each entry is deleted before Clear drops them. Pointers
// returned by FindEntry are invalid after this.
void CRiriDataPackManager::FreeAllEntries() {
    for (auto it = m_NameTable.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    m_NameTable.Clear();
}

int CRiriDataPackManager::Init() {
    K_GUARD_BEGIN
    // Entries hold their pack's file handle, so they go with the packs.
    FreeAllEntries();
    CloseAllPacks();
    return RegReadPackFile(RIRIDATAPACK_FILE_NAME) == 0 ? 0 : -1;
    K_GUARD_END(u"CRiriDataPackManager::Init")
}

void CRiriDataPackManager::Destroy() {
    K_GUARD_BEGIN
    FreeAllEntries();
    CloseAllPacks();
    DeleteSelf();
    K_GUARD_END(u"CRiriDataPackManager::Destroy")
}

// The entry stays owned by the table; callers must not delete it. A null or unknown name gives
// null.
const SRiriDataPackEntry* CRiriDataPackManager::FindEntry(const char16_t* name) {
    if (!name) return nullptr;
    SRiriDataPackEntry** found = m_NameTable.FindValue(KBasicString(std::u16string_view(name)));
    return found ? *found : nullptr;
}

std::vector<KBasicString> CRiriDataPackManager::GetEntryNames() {
    std::vector<KBasicString> names;
    for (auto it = m_NameTable.Begin(); !it.IsEnd(); it.Next()) names.push_back(it.Key());
    return names;
}

// Registers a whole pack or none of it. Until the file is pushed to m_vecPackFiles this function
// owns it, so a failure after the open goes through refuse, which closes it.
int CRiriDataPackManager::RegReadPackFile(const char16_t* path) {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    std::FILE* file = path ? Platform::OpenGameFile(path, "rb") : nullptr;
    if (!file) {
        log->LogMessage(LOG_DEBUG, kLogCategory, u"CRiriDataPackManager::RegReadPackFile error - 1\n");
        return -1;
    }
    // Entries filed so far from this pack, withdrawn again if the pack is refused.
    std::vector<KBasicString> filed;
    // Removes only names this call filed; entries from another pack stay, including one that a
    // duplicate name ran into.
    auto refuse = [&]() {
        for (const KBasicString& name : filed) {
            auto it = m_NameTable.Find(name);
            if (!it.IsEnd()) {
                delete it.Value();
                m_NameTable.Erase(it);
            }
        }
        std::fclose(file);
        return -1;
    };

    const int64_t fileSize = MeasureFile(file);
    uint8_t header[RIRIDATAPACK_HEADER_SIZE];
    if (fileSize < RIRIDATAPACK_HEADER_SIZE || std::fread(header, 1, sizeof(header), file) != sizeof(header)) {
        log->LogMessage(LOG_DEBUG, kLogCategory, u"CRiriDataPackManager::RegReadPackFile error - 2\n");
        return refuse();
    }
    const uint32_t count = LoadLe32(header);
    // Checked before the index is allocated, so that a damaged count cannot ask for a huge buffer.
    if (count > RIRIDATAPACK_MAX_ENTRIES) {
        log->LogMessage(LOG_DEBUG, kLogCategory,
                        u"CRiriDataPackManager::RegReadPackFile entry count %u above %u\n", count,
                        RIRIDATAPACK_MAX_ENTRIES);
        return refuse();
    }
    const size_t indexBytes = size_t(count) * RIRIDATAPACK_INDEX_ENTRY_SIZE;
    std::vector<uint8_t> index(indexBytes);
    if (int64_t(indexBytes) > fileSize - RIRIDATAPACK_HEADER_SIZE ||
        std::fread(index.data(), 1, indexBytes, file) != indexBytes) {
        log->LogMessage(LOG_DEBUG, kLogCategory, u"CRiriDataPackManager::RegReadPackFile error - 3\n");
        return refuse();
    }
    m_dwEntryCount = count;
    m_dwUnused = LoadLe32(header + 4);
    // The index is descrambled as one block of 32-bit words with both keys 0; the data of an entry
    // uses the keys stored in the index.
    DescrambleFileWords(index.data(), indexBytes / 4, 0, 0);

    for (uint32_t i = 0; i < count; ++i) {
        SRiriDataPackIndexEntry entry;
        if (!ReadRiriDataPackIndexEntry(&index[size_t(i) * RIRIDATAPACK_INDEX_ENTRY_SIZE], entry))
            log->LogMessage(LOG_WARNING, kLogCategory,
                            u"CRiriDataPackManager::RegReadPackFile entry %u has an unterminated name\n", i);
        KBasicString name = WidenName(entry.szFileName);
        // Added in 64 bits. Offset 0xFFFFFFF0 with size 0x20 gives 0x100000010; in 32 bits it
        // would wrap to 0x10 and pass.
        if (uint64_t(entry.dwOffset) + entry.dwPackedSize > uint64_t(fileSize)) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CRiriDataPackManager::RegReadPackFile entry[%s] lies outside the pack\n", name);
            return refuse();
        }
        if (!m_NameTable.Find(name).IsEnd()) {
            log->LogMessage(LOG_DEBUG, kLogCategory, u"PackFile FileName[%s] 已經存在, 請檢查!!!\n", name);
            return refuse();
        }
        m_NameTable.InsertUniqueResize(name, new SRiriDataPackEntry{entry, file, uint64_t(fileSize)});
        filed.push_back(name);
    }
    m_vecPackFiles.PushBack(file);
    return 0;
    K_GUARD_END(u"CRiriDataPackManager::RegReadPackFile")
}

// Returns null both for an unknown name, without a log line here, and for damaged data, with one.
// The result belongs to the caller and holds its own unpacked copy, so it does not need the pack
// any more.
std::unique_ptr<SRiriDataPackOpenEntry> CRiriDataPackManager::GetEncryFileSetFP(const char16_t* name) {
    K_GUARD_BEGIN
    const SRiriDataPackEntry* entry = FindEntry(name);
    if (!entry) return nullptr;  // not in the pack: the reader reports the missing file
    const SRiriDataPackIndexEntry& ix = entry->index;
    // A registered entry that cannot be delivered is damaged data: say so.
    auto damaged = [&](const char16_t* why) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CRiriDataPackManager::GetEncryFileSetFP [%s] %s\n", name, why);
        return nullptr;
    };
    // The stored bytes are a whole number of words.
    const uint64_t rounded = (uint64_t(ix.dwPackedSize) + 3) & ~uint64_t(3);
    if (ix.dwPackedSize < LZMA86_HEADER_SIZE) return damaged(u"packed size too small");
    if (ix.dwUnpackedSize > RIRIDATAPACK_MAX_UNPACKED_SIZE) return damaged(u"unpacked size over the limit");
    // Registration checked the exact size, this line checks the rounded one. 4097 packed bytes are
    // read as 4100, so the padding has to lie in the file too.
    if (uint64_t(ix.dwOffset) + rounded > entry->qwPackFileSize) return damaged(u"data past the end of the pack");

    auto open = std::make_unique<SRiriDataPackOpenEntry>();
    open->dwOffset = ix.dwOffset;
    open->dwUnpackedSize = ix.dwUnpackedSize;
    open->wTableKey = ix.wTableKey;
    open->byRotationKey = ix.byRotationKey;

    std::vector<uint8_t> packed(static_cast<size_t>(rounded));
    {
        // Seek and read share one file position, which another thread could move between them. The
        // lock ends before the descrambling and decompression, so other readers do not wait for
        // those.
        Platform::ScopedLock lock(m_ReadLock);
        if (std::fseek(entry->pPackFile, long(ix.dwOffset), SEEK_SET) != 0 ||
            std::fread(packed.data(), 1, packed.size(), entry->pPackFile) != packed.size())
            return damaged(u"short read");
    }
    DescrambleFileWords(packed.data(), packed.size() / 4, ix.byRotationKey, ix.wTableKey);

    uint64_t announced = 0;
    // The header can be read only after descrambling. Its size must match the index, whose figure
    // is then also the decoder's upper limit.
    if (Lzma86_GetUnpackSize(packed.data(), ix.dwPackedSize, &announced) != 0 || announced != ix.dwUnpackedSize)
        return damaged(u"unpacked size differs from the index");
    if (Lzma86_DecodeToVector(packed.data(), packed.size(), ix.dwUnpackedSize, open->buffer) != 0)
        return damaged(u"damaged compressed data");
    return open;
    K_GUARD_END(u"CRiriDataPackManager::GetEncryFileSetFP")
}
