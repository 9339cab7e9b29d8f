#pragma once
// The data pack "../RiriData_pak": the game's data tables packed into one
// file, each entry LZMA-compressed (Lzma86 form) and scrambled.
//
// Layout (little-endian):
//   0            u32   entry count N (at most 8192)
//   4            u32   not used
//   8            N x 268 bytes  the index, scrambled as one run of words
//                (word i: rotation count i, table index i)
//   anywhere     the entries' data at their offsets
// Index entry (268 bytes): name[253] (8-bit, zero-terminated, a relative
// path such as "..\RiriData\Common1\BoundingBox.KDat"), rotation key u8,
// table key u16, offset u32, unpacked size u32, packed size u32.
// Entry data: the packed size rounded up to whole words, scrambled with the
// entry's keys; once restored it is an Lzma86 stream.
//
// Names are matched by their exact text (letter case included), never
// through the case-insensitive path resolver.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "PlatformThread.h"

constexpr int RIRIDATAPACK_HEADER_SIZE = 8;
constexpr int RIRIDATAPACK_INDEX_ENTRY_SIZE = 268;
constexpr int RIRIDATAPACK_NAME_SIZE = 253;
constexpr uint32_t RIRIDATAPACK_MAX_ENTRIES = 8192;
// No entry may unpack to more than this (the largest table a loader is
// expected to hold); a larger announced size marks a damaged entry.
constexpr uint32_t RIRIDATAPACK_MAX_UNPACKED_SIZE = 64u * 1024u * 1024u;
constexpr const char16_t* RIRIDATAPACK_FILE_NAME = u"../RiriData_pak";

// One index entry as stored (after descrambling).
struct SRiriDataPackIndexEntry {
    char szFileName[RIRIDATAPACK_NAME_SIZE];
    uint8_t byRotationKey;
    uint16_t wTableKey;
    uint32_t dwOffset;
    uint32_t dwUnpackedSize;
    uint32_t dwPackedSize;
};
static_assert(sizeof(SRiriDataPackIndexEntry) == RIRIDATAPACK_INDEX_ENTRY_SIZE, "pack index entry is 268 bytes");

// Reads one descrambled 268-byte entry field by field. The name is forced to
// end inside its field; false when it had no terminator there.
bool ReadRiriDataPackIndexEntry(const uint8_t* bytes, SRiriDataPackIndexEntry& entry);
// Writes one entry (not yet scrambled) into 268 bytes.
void WriteRiriDataPackIndexEntry(const SRiriDataPackIndexEntry& entry, uint8_t* bytes);

// Registered entry: the index entry and the pack file it lies in.
struct SRiriDataPackEntry {
    SRiriDataPackIndexEntry index;
    std::FILE* pPackFile;
    uint64_t qwPackFileSize;
};

// An opened entry, decoded whole; owned by the CEncryFileSetIO that opened it.
struct SRiriDataPackOpenEntry {
    uint32_t dwOffset = 0;
    uint32_t dwPosition = 0;  // read position
    uint32_t dwUnpackedSize = 0;
    uint16_t wTableKey = 0;
    uint8_t byRotationKey = 0;
    std::vector<uint8_t> buffer;  // the unpacked bytes
};

class CRiriDataPackManager : public CManagerBase, public KSingleton<CRiriDataPackManager> {
    friend class KSingleton<CRiriDataPackManager>;

public:
    // Closes every pack file still open and registers "../RiriData_pak".
    // 0 or -1.
    int Init() override;
    // Closes every pack file, frees every entry, deletes the instance and
    // clears the instance pointer.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Registers one pack file: reads and checks its header and index and
    // files every entry under its name. 0, or -1 (logged) for a pack that
    // cannot be read, is damaged or names an entry twice; a refused pack
    // leaves nothing of itself registered.
    int RegReadPackFile(const char16_t* path);
    // The named entry, read, restored and decoded; null when the name is not
    // registered (exact text) or the entry's data is damaged.
    std::unique_ptr<SRiriDataPackOpenEntry> GetEncryFileSetFP(const char16_t* name);

    // Registered entries and open pack files.
    int GetEntryCount() const { return int(m_NameTable.Count()); }
    int GetPackFileCount() const { return m_vecPackFiles.Count(); }
    // The registered entry of a name, or null (exact text).
    const SRiriDataPackEntry* FindEntry(const char16_t* name);
    // The names of every registered entry (hash-table order).
    std::vector<KBasicString> GetEntryNames();

private:
    CRiriDataPackManager() = default;
    ~CRiriDataPackManager() override;

    void CloseAllPacks();
    void FreeAllEntries();

    uint32_t m_dwEntryCount = 0;  // of the last pack read
    uint32_t m_dwUnused = 0;
    KHashMap<KBasicString, SRiriDataPackEntry*> m_NameTable;
    KVector<std::FILE*> m_vecPackFiles;
    // Entries share their pack's file handle; reading one is seek + read.
    Platform::CriticalSection m_ReadLock;
};
