#pragma once
// Archives: the binary stream of the engine's resource packages, scene files
// and the terrain code book.
//
// CKArchive is a serialisation stream over an open file or over one object's
// block held in memory. Blocks of archives of version 5000 and above are
// stored in the Lzma86 form and decoded whole by ReadBlock; older archives
// store them as they are. CArchiveManager knows where each kind of archive
// lives, opens it and runs a reader or writer callback over its one archive.
//
// Where a code's files live: the scene files and the code book are this
// layer's own; the package codes of the resource kinds are the resource
// layer's (their folder and extension stand in the kinds' rows,
// resources/KResourceKind.h), which it installs with SetPackageLocator.
//
// File forms (little-endian):
//   packages (the codes of the resource kinds): a 104-byte catalogue header
//       (version at 0, entry count at 100), count records of 32 bytes (UTF-16
//       name in 24 bytes, block size as stored, block offset), then the blocks
//   scene and full-path archives (5, 9): the version word, then the content
//   code book (8): a 128-byte header whose first word is the version, then
//       the content
//   string: u32 byte count (terminator included, even, at most 2048), then
//       that many bytes of UTF-16 text ending in a zero unit
//
// Paths are game paths, resolved against the engine's game folder; the
// working folder is never changed (loader threads share it).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "files/KBlockPtr.h"
#include "PlatformThread.h"

constexpr int32_t ARCHIVE_COMPRESSED_VERSION = 5000;
constexpr int ARCHIVE_MAX_STRING_SIZE = 1024;                 // UTF-16 units, terminator included
constexpr int32_t ARCHIVE_SAVE_BLOCK_SIZE = 67108864;         // 64 MB
constexpr int ARCHIVE_CATALOG_HEADER_SIZE = 104;
constexpr int ARCHIVE_CATALOG_COUNT_OFFSET = 100;
constexpr int ARCHIVE_CATALOG_RECORD_SIZE = 32;
constexpr int ARCHIVE_CATALOG_NAME_UNITS = 12;
constexpr int ARCHIVE_CODEBOOK_HEADER_SIZE = 128;

// Archive codes of CArchiveManager::GetFileHandle. A package code names the
// packages of one resource kind: ..\Archives\<folder>\<name><extension>, as
// the kind's row says.
enum EArchiveCode : int {
    ARCHIVE_TEXTURE = 0,       // packages of materials
    ARCHIVE_STATICMESH = 1,    // packages of static meshes
    ARCHIVE_ANIMATEDMESH = 2,  // packages of vertex-animated meshes
    ARCHIVE_SKELETALMESH = 3,  // packages of skeletal meshes
    ARCHIVE_SOUND = 4,         // packages of sounds
    ARCHIVE_SCENE = 5,         // ..\Archives\Scenes\<name>.kwsc (the old file kept as .bak on saving)
    ARCHIVE_ANIMATION = 6,     // packages of skeletal animations
    ARCHIVE_EMITTER = 7,       // packages of particle packages
    ARCHIVE_CODEBOOK = 8,      // <code-book folder>TERRAIN.sav (old file kept as TERRAIN.bak)
    ARCHIVE_FULLPATH = 9,      // the name is the path
};

// Where the files of an archive code live: the folder below "..\Archives"
// ("Textures") and the extension (".kwtx").
struct SArchivePlace {
    const char16_t* m_pszFolder = nullptr;
    const char16_t* m_pszExtension = nullptr;
};
// Answers the place of a package code, or false for a code that names no
// packages.
using ArchivePackageLocator = bool (*)(int code, SArchivePlace& place);

// One catalogue record as stored (32 bytes).
struct SArchiveCatalogRecord {
    char16_t szName[ARCHIVE_CATALOG_NAME_UNITS];  // zero-terminated inside the field
    uint32_t dwBlockSize;                          // as stored
    uint32_t dwBlockOffset;                        // from the start of the file
};
static_assert(sizeof(SArchiveCatalogRecord) == ARCHIVE_CATALOG_RECORD_SIZE, "catalogue record is 32 bytes");

// Block decodes of all archives together.
struct SArchiveDecodeStats {
    int32_t nInFlight = 0;      // decodes running now
    int32_t nPeakInFlight = 0;  // the most that ran at once
    uint64_t qwBlocks = 0;      // decodes finished (damaged blocks included)
};

class CKArchive {
public:
    enum : int32_t { MODE_SAVE = 0, MODE_LOAD = 1 };
    enum : int32_t { BLOCK_NONE = 0, BLOCK_SAVE = 1, BLOCK_LOADED = 2 };

    CKArchive();
    // Frees the block; the attached file belongs to whoever attached it.
    virtual ~CKArchive();
    CKArchive(const CKArchive&) = delete;
    CKArchive& operator=(const CKArchive&) = delete;

    // Save mode only: the byte count and the units with their terminator. A
    // string of more than 1024 units with its terminator is a fatal error
    // ("KWString size > MAX_STRING_SIZE").
    virtual void KWStringSave(const KBasicString& text);
    // Load mode only. A count above 2048 bytes is a fatal error; an odd count,
    // a count of 0, text without a zero last unit or a short read is refused
    // (logged; the string is emptied) with -1. 0 on success.
    virtual int KWStringLoad(KBasicString& text);

    // The same for outside data that must not stop the program: a count
    // above 2048 bytes is refused like the other faults (logged, -1) instead
    // of being fatal.
    int KWStringLoadChecked(KBasicString& text);
    // Load mode: the bytes a load can still take (of the loaded block, else
    // of the file from its position); 0 in save mode.
    int64_t RemainingLoadBytes() const;

    // mapping, when given, is a mapping of the whole file: blocks of a
    // stored archive (version below 5000) are then served from it instead
    // of read (see ReadBlock).
    void Attach(int32_t version, int32_t mode, std::FILE* file,
                std::shared_ptr<Platform::FileMapping> mapping = nullptr);
    // Maps a package file for Attach: null when the file cannot be mapped
    // (the reads take the file then; the first refusal of the process is
    // logged with its reason).
    static std::shared_ptr<Platform::FileMapping> MapPackageFile(std::FILE* file);
    // Load mode over a block already in memory (a loader thread's result, a
    // record under test): the archive takes the block, named for the log.
    void AttachLoadedBlock(const KBasicString& name, KBlockPtr block, int32_t size);
    // The same over a copy of the bytes (an empty block is allowed).
    void AttachLoadedCopy(const KBasicString& name, const uint8_t* data, size_t size);
    // Runs a writer on a save-mode archive over a temporary file and hands
    // back the bytes it wrote (tools, tests and fuzz targets compare and
    // replay records this way). Empty when no temporary file can be made.
    static std::vector<uint8_t> SaveToBytes(const std::function<void(CKArchive*)>& writer);
    // Remembers the offset and seeks the file to it. 0 or -1.
    int Seek(int32_t offset);

    // Reads the current object's block of m_nBlockSize bytes from the file's
    // current position and, from version 5000, decodes it (as many blocks
    // at once as there are hardware threads). A size the file cannot hold, a short read or a
    // damaged stream gives -1 and leaves no block. 0 on success.
    // A stored archive with a mapping attached reads nothing: the block is
    // the mapping's bytes at that position (bounded by the mapped size as a
    // read is by the file's).
    int ReadBlock();
    // The same for the block at offset: Seek, then ReadBlock; a stored
    // archive with a mapping neither seeks nor reads.
    int ReadBlockAt(int32_t offset);
    // 0 when a loaded block was freed, else -1.
    int FreeBlock();
    // Hands the loaded block to the caller; the archive then holds no block.
    KBlockPtr DetachBlock();

    // Collects every later write in a 64 MB block. 0.
    int BeginSaveBlock();
    // Encodes the collected bytes (Lzma86, level 9, 8 MB dictionary, no
    // filter) and writes them to the file. -1 without an open save block,
    // when the writes overflowed the block, or on a failed encode or write.
    int EndSaveBlock();

    // Load mode: n bytes from the loaded block (n, or 0 when fewer remain;
    // nothing is copied then) or, without a block, from the file (the bytes
    // read). Save mode: 0.
    int SerializeLoad(void* buffer, int n);
    int SerializeLoadBlock(void* buffer, int n) { return SerializeLoad(buffer, n); }
    // Save mode: n bytes into the open save block or, without one, to the
    // file; the bytes taken. A write that would pass the end of the save
    // block is refused and fails the block's EndSaveBlock. Load mode: 0.
    int SerializeSave(const void* buffer, int n);
    int SerializeSaveBlock(const void* buffer, int n) { return SerializeSave(buffer, n); }

    // Little-endian fields. The loads answer false when the bytes were not there.
    bool LoadU8(uint8_t& v);
    bool LoadU16(uint16_t& v);
    bool LoadU32(uint32_t& v);
    bool LoadI32(int32_t& v);
    bool LoadF32(float& v);
    void SaveU8(uint8_t v);
    void SaveU16(uint16_t v);
    void SaveU32(uint32_t v);
    void SaveI32(int32_t v) { SaveU32(uint32_t(v)); }
    void SaveF32(float v);

    // Frees the block, lets the mapping go and closes the file.
    void Close();

    KBasicString GetName() const { return m_strName; }
    const uint8_t* GetBlock() const { return m_pBlock.get(); }
    int32_t GetBlockSize() const { return m_nBlockSize; }
    int32_t GetBlockPosition() const { return m_nBlockPos; }

    // The resource manager's decompression lock. ReadBlock holds it only
    // around the shared decode figures, as a decode starts and ends; the
    // decode itself runs outside it, each block in its own decoder state.
    static Platform::CriticalSection& GetDecompressionLock();
    // The decode figures so far (read under the lock).
    static SArchiveDecodeStats GetDecodeStats();
    // How many decodes may run at once: one per hardware thread.
    static int32_t GetDecodeSlotCount();

    char16_t m_szStringBuffer[ARCHIVE_MAX_STRING_SIZE];
    int32_t m_nMode = MODE_LOAD;
    int32_t m_nVersion = 0;
    std::FILE* m_pFile = nullptr;
    std::shared_ptr<Platform::FileMapping> m_pMapping;  // of m_pFile's whole file, or null
    KBlockPtr m_pBlock;
    KBasicString m_strName;
    int32_t m_nBlockPos = 0;
    int32_t m_nPackedSize = 0;  // size of the block as stored
    int32_t m_nBlockSize = 0;   // size in memory; set by the caller to the stored size before ReadBlock
    int32_t m_nFileOffset = 0;
    int32_t m_nSaveFill = 0;
    int32_t m_nBlockState = BLOCK_NONE;
    bool m_bSaveOverflow = false;

private:
    // The stored block of m_nBlockSize bytes at offset of the mapping.
    int MapBlock(int64_t offset);
};

class CArchiveManager : public KSingleton<CArchiveManager> {
    friend class KSingleton<CArchiveManager>;

public:
    using ArchiveCallback = std::function<int(CKArchive*)>;

    // Deletes the archive and the instance.
    static void Destroy();

    // Creates the archive. 0.
    int Init();

    // Installs the locator of the package codes (the resource layer's, at
    // start-up). Until then only the scene, code-book and full-path codes
    // have files.
    static void SetPackageLocator(ArchivePackageLocator locator);
    // The place of the files of a package code or of the scene code; false
    // for the other codes.
    static bool FindArchivePlace(int code, SArchivePlace& place);

    // The game path of an archive code (empty for an unknown code, a name
    // that is not a plain file name for a package or scene code, or no
    // code-book folder).
    KBasicString GetArchivePath(int code, const char16_t* name) const;
    // Opens the archive file ("rb", or "wb" when writing, after moving an old
    // scene or code book to its ".bak"). The file or null.
    std::FILE* GetFileHandle(int code, const char16_t* name, bool write);
    // Reads a package catalogue at the file's current position: the header's
    // version and count, then the records (names forced to end inside their
    // field). A count the file cannot hold is refused. 0 or -1; after a short
    // header the version is reported as 0.
    static int GetArchiveCatalog(std::FILE* file, std::vector<SArchiveCatalogRecord>& records, int32_t* count,
                                 int32_t* version);
    // Opens the archive for reading, attaches it, runs the reader and closes
    // it. The reader's result, or -1 when the file cannot be opened or its
    // header is short (logged with the file's path). A code book's header is kept, and its version
    // becomes m_nCodeBookVersion (the reader sees it as the archive's
    // version).
    int Open(int code, const char16_t* name, const ArchiveCallback& reader);
    // Opens the archive for writing (code book: m_nCodeBookVersion advanced
    // by one and the header written first with at least version 5000), runs
    // the writer and closes it. The writer's result or -1.
    int Save(int code, const char16_t* name, const ArchiveCallback& writer);

    CKArchive* m_pArchive = nullptr;
    // The header of the last code book read, carried into the next save.
    uint8_t m_abyCodeBookHeader[ARCHIVE_CODEBOOK_HEADER_SIZE] = {};
    // The version of the last code book read, advanced by each save.
    int32_t m_nCodeBookVersion = 0;

private:
    int RefuseShortArchive(int code, const char16_t* name, int32_t headerSize) const;

    CArchiveManager() = default;
    ~CArchiveManager();
};
