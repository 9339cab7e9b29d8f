/*
 * Reads and writes the game's archive files, either straight through a stream or by blocks held in
 * memory. CArchiveManager turns a code and a name into a path, opens the file, reads its version
 * and lends its one CKArchive to a callback, closing it afterwards; Open and Save share that
 * object, so one call must end before the next begins. While loading, the typed Load methods draw
 * from the current block if there is one and from the file otherwise. Blocks below
 * ARCHIVE_COMPRESSED_VERSION are stored plain and may be mapped, later ones are LZMA-packed. While
 * saving, data between BeginSaveBlock and EndSaveBlock is collected in memory and written packed.
 * Decodes on several threads share a semaphore and a set of figures under one lock.
 */
#include "files/Archive.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <string>
#include <thread>

#include "files/FileIO.h"
#include "KByteOrder.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "core/LogManager.h"
#include "files/Lzma86.h"
#include "PlatformFileMapping.h"
#include "PlatformPath.h"

namespace {

// Bytes between the file's current position and its end, or -1. The size
// comes from the file itself, so the stream neither seeks nor drops its
// buffer.
int64_t RemainingBytes(std::FILE* f) {
    const long pos = std::ftell(f);
    struct stat st {};
    if (pos < 0 || ::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        // Not a plain file (a pipe, a device): measure by seeking.
        if (pos < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
        // The end is just a position to subtract from: the stream must return to pos, or the
        // caller's next read would start at the end of the file. If it cannot return, the result
        // is -1.
        const long end = std::ftell(f);
        if (std::fseek(f, pos, SEEK_SET) != 0 || end < pos) return -1;
        return end - pos;
    }
    // A position beyond the end gives -1, not a negative distance; size 100 at position 40 gives
    // 60.
    return st.st_size < pos ? -1 : int64_t(st.st_size) - pos;
}

// For callers that cannot go on without memory: a null from AllocateBlockBytes becomes a fatal
// assert, and line is the number that report carries.
KBlockPtr AllocateBlock(size_t size, int line) {
    KBlockPtr p = AllocateBlockBytes(size);
    if (!p) K_FATAL_ASSERT(u"Src\\Archive", line, u"Fatal error!!");
    return p;
}

void LogPastTheEnd(const KBasicString& name, int32_t size) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                        u"CKArchive::ReadBlock %s: block of %d bytes past the end of the file\n", name,
                                        size);
}

std::atomic<bool> g_bMappingRefusalLogged{false};

}  // namespace

// A size of 0 still allocates one byte, so an empty block has a pointer of its own and null means
// failure and nothing else. The nothrow form turns a failed allocation into that null instead of
// an exception.
KBlockPtr AllocateBlockBytes(size_t size) { return KBlockPtr(new (std::nothrow) uint8_t[size ? size : 1]); }

// --- CKArchive ---------------------------------------------------------------

CKArchive::CKArchive() { m_szStringBuffer[0] = 0; }

// Lets go of the block but does not close m_pFile; that is the work of Close. SaveToBytes relies
// on this, as it closes its temporary file itself after the archive has gone.
CKArchive::~CKArchive() { m_pBlock = nullptr; }

Platform::CriticalSection& CKArchive::GetDecompressionLock() {
    static Platform::CriticalSection lock;
    return lock;
}

// Makes the archive read from memory that is already unpacked, with no file needed, and takes over
// the block. size must not exceed the memory behind it, because SerializeLoad checks its reads
// against this number alone.
void CKArchive::AttachLoadedBlock(const KBasicString& name, KBlockPtr block, int32_t size) {
    m_nMode = MODE_LOAD;
    m_strName = name;
    m_pBlock = std::move(block);
    m_nBlockSize = size;
    m_nPackedSize = size;
    m_nBlockPos = 0;
    m_nBlockState = BLOCK_LOADED;
}

void CKArchive::AttachLoadedCopy(const KBasicString& name, const uint8_t* data, size_t size) {
    // The bytes are copied, so the caller may release data as soon as this returns. With size 0
    // the copy is skipped and data may be null.
    KBlockPtr copy = AllocateBlock(size, 71);
    if (size) std::memcpy(copy.get(), data, size);
    AttachLoadedBlock(name, std::move(copy), int32_t(size));
}

namespace {

// Every block decodes in a decoder state of its own, so decodes run side by
// side; the decompression lock guards only the shared figures below. At most
// one decode per hardware thread runs at once, which bounds the memory that
// decoders and half-filled blocks hold however many loaders read.
int32_t ArchiveDecodeSlots() {
    // hardware_concurrency may answer 0 when the count is unknown, and a semaphore without slots
    // would stop every decode, hence the lower bound of 1. Eight threads give 8 slots, 300 give
    // 256.
    const unsigned threads = std::thread::hardware_concurrency();
    return int32_t(std::clamp<unsigned>(threads, 1u, 256u));
}

Platform::Semaphore& ArchiveDecodeSemaphore() {
    static Platform::Semaphore semaphore(ArchiveDecodeSlots(), ArchiveDecodeSlots());
    return semaphore;
}

SArchiveDecodeStats g_ArchiveDecodeStats;  // under the decompression lock

// Holds one decode slot for a scope and keeps the shared figures.
class ArchiveDecodeSlot {
public:
    ArchiveDecodeSlot() {
        // The slot is awaited before the lock is taken. The other way round, a thread waiting for
        // a slot would hold the lock that finishing decodes need in the destructor, no slot would
        // be released and all would stand still.
        ArchiveDecodeSemaphore().Wait();
        Platform::ScopedLock lock(CKArchive::GetDecompressionLock());
        SArchiveDecodeStats& s = g_ArchiveDecodeStats;
        ++s.nInFlight;
        s.nPeakInFlight = std::max(s.nPeakInFlight, s.nInFlight);
    }
    ~ArchiveDecodeSlot() {
        {
            // The figures are brought up to date before the slot is released, so nInFlight cannot
            // count more decodes than there are slots. The inner scope ends the lock before
            // Release. Damaged blocks are counted in qwBlocks too, since the destructor also runs
            // on the failing return.
            Platform::ScopedLock lock(CKArchive::GetDecompressionLock());
            --g_ArchiveDecodeStats.nInFlight;
            ++g_ArchiveDecodeStats.qwBlocks;
        }
        ArchiveDecodeSemaphore().Release();
    }
    ArchiveDecodeSlot(const ArchiveDecodeSlot&) = delete;
    ArchiveDecodeSlot& operator=(const ArchiveDecodeSlot&) = delete;
};

}  // namespace

SArchiveDecodeStats CKArchive::GetDecodeStats() {
    // The figures are copied under the lock, so the caller gets a set that belongs together.
    Platform::ScopedLock lock(GetDecompressionLock());
    return g_ArchiveDecodeStats;
}

int32_t CKArchive::GetDecodeSlotCount() { return ArchiveDecodeSlots(); }

// Runs a writer against a temporary file, because CKArchive saves to a stream, and returns what
// was written. An empty vector stands for a writer that wrote nothing as well as for a failed
// temporary file or read.
std::vector<uint8_t> CKArchive::SaveToBytes(const std::function<void(CKArchive*)>& writer) {
    std::FILE* file = std::tmpfile();
    if (!file) return {};
    std::vector<uint8_t> out;
    {
        CKArchive archive;
        archive.Attach(0, MODE_SAVE, file);
        writer(&archive);
        std::fflush(file);
        // The position after the last write is taken as the size, so the writer has to leave the
        // stream at the end of its data.
        const long size = std::ftell(file);
        if (size > 0) {
            out.resize(size_t(size));
            std::rewind(file);
            if (std::fread(out.data(), 1, out.size(), file) != out.size()) out.clear();
        }
    }
    std::fclose(file);
    return out;
}

void CKArchive::Attach(int32_t version, int32_t mode, std::FILE* file,
                       std::shared_ptr<Platform::FileMapping> mapping) {
    // Only stores what it is given: a file attached earlier is not closed and the block state is
    // not reset, which is why Open and Save end with Close. A mapping must belong to the same
    // file, because ReadBlock applies the stream's position to it.
    m_nVersion = version;
    m_nMode = mode;
    m_pFile = file;
    m_pMapping = std::move(mapping);
}

std::shared_ptr<Platform::FileMapping> CKArchive::MapPackageFile(std::FILE* file) {
    std::string why;
    // A refused mapping is no error, as the blocks are then read through the stream. The atomic
    // exchange lets the first refusal log its reason and keeps later ones quiet, whichever thread
    // they come from. Relaxed order is enough because the flag guards no other data.
    std::shared_ptr<Platform::FileMapping> mapping = Platform::FileMapping::Map(file, &why);
    if (!mapping && !g_bMappingRefusalLogged.exchange(true, std::memory_order_relaxed)) {
        KBasicString reason;
        Utf8ToKBasicString(why.c_str(), reason);
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"CKArchive: a package file cannot be mapped (%s); its blocks are read\n",
                                            reason);
    }
    return mapping;
}

// Notes the requested offset before testing it, so m_nFileOffset holds the last request even when
// the result is -1.
int CKArchive::Seek(int32_t offset) {
    K_GUARD_BEGIN
    m_nFileOffset = offset;
    if (!m_pFile || offset < 0) return -1;
    return std::fseek(m_pFile, offset, SEEK_SET) == 0 ? 0 : -1;
    K_GUARD_END(u"CKArchive::Seek")
}

int CKArchive::ReadBlockAt(int32_t offset) {
    K_GUARD_BEGIN
    if (m_pMapping && m_nVersion < ARCHIVE_COMPRESSED_VERSION && offset >= 0) {
        // A plain block in a mapped file needs no seek, so the stream stays where it was. The
        // remaining cases go through Seek and ReadBlock.
        m_nFileOffset = offset;
        return MapBlock(offset);
    }
    if (Seek(offset) != 0) return -1;
    return ReadBlock();
    K_GUARD_END(u"CKArchive::ReadBlockAt")
}

int CKArchive::MapBlock(int64_t offset) {
    // The old block is dropped before the checks, so a failure leaves no block at all rather than
    // stale data that still looks loaded.
    m_pBlock = nullptr;
    m_nBlockState = BLOCK_NONE;
    m_nBlockPos = 0;
    if (m_nBlockSize < 0 || offset < 0) return -1;
    const uint64_t size = m_pMapping->Size();
    // The offset is compared first so that the subtraction cannot wrap below zero, and no sum is
    // formed that could overflow. In a mapping of 100 bytes, offset 90 with a block of 20 is
    // refused because only 10 remain.
    if (uint64_t(offset) > size || size - uint64_t(offset) < uint64_t(m_nBlockSize)) {
        LogPastTheEnd(m_strName, m_nBlockSize);
        return -1;
    }
    if (m_nBlockSize == 0) {
        m_pBlock = AllocateBlock(0, 66);  // an empty block of its own, as a read gives
    } else {
        // This method copies no bytes. The address goes to MappedBlock together with the mapping,
        // since it means something only while the file stays mapped.
        m_pBlock = MappedBlock(m_pMapping->Data() + offset, m_pMapping);
    }
    m_nPackedSize = m_nBlockSize;
    m_nBlockState = BLOCK_LOADED;
    return 0;
}

// Loads the block at the stream's position. The caller puts the stored size into m_nBlockSize
// beforehand and must set it again for the next block, because unpacking replaces it with the
// unpacked size.
int CKArchive::ReadBlock() {
    K_GUARD_BEGIN
    m_pBlock = nullptr;
    m_nBlockState = BLOCK_NONE;
    m_nBlockPos = 0;
    if (!m_pFile || m_nBlockSize < 0) return -1;
    if (m_pMapping && m_nVersion < ARCHIVE_COMPRESSED_VERSION) {
        // The stream serves only to tell the position here and does not move past the block, so
        // the next mapped block needs a new Seek or ReadBlockAt.
        const long pos = std::ftell(m_pFile);
        if (pos < 0) return -1;
        return MapBlock(int64_t(pos));
    }
    const int64_t remaining = RemainingBytes(m_pFile);
    // The size is held against the file before memory is allocated, so a damaged size is refused
    // without a huge allocation. An unmeasurable file reports -1, which is below any size admitted
    // above and is refused as well.
    if (remaining < m_nBlockSize) {
        LogPastTheEnd(m_strName, m_nBlockSize);
        return -1;
    }
    KBlockPtr stored = AllocateBlock(size_t(m_nBlockSize), 66);
    if (std::fread(stored.get(), 1, size_t(m_nBlockSize), m_pFile) != size_t(m_nBlockSize)) return -1;

    // The stored size is kept here because m_nBlockSize is overwritten below: a block of 4000
    // bytes that unpacks to 10000 ends with 4000 here and 10000 there.
    m_nPackedSize = m_nBlockSize;
    if (m_nVersion < ARCHIVE_COMPRESSED_VERSION) {
        m_pBlock = std::move(stored);
        m_nBlockState = BLOCK_LOADED;
        return 0;
    }
    std::vector<uint8_t> unpacked;
    {
        // The slot covers the decode and nothing else; reading the file and copying the result
        // need none. unpacked is declared outside the scope so that it outlives the slot.
        ArchiveDecodeSlot slot;
        uint64_t size = 0;
        // The decode is given the size of the save buffer as its limit, the same constant that
        // BeginSaveBlock allocates by, so the two must change together.
        if (Lzma86_GetUnpackSize(stored.get(), size_t(m_nBlockSize), &size) != 0 ||
            Lzma86_DecodeToVector(stored.get(), size_t(m_nBlockSize), uint64_t(ARCHIVE_SAVE_BLOCK_SIZE), unpacked) != 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"CKArchive::ReadBlock %s: damaged block of %d bytes\n", m_strName,
                                                m_nBlockSize);
            return -1;
        }
    }
    KBlockPtr block = AllocateBlock(unpacked.size(), 95);
    if (!unpacked.empty()) std::memcpy(block.get(), unpacked.data(), unpacked.size());
    m_pBlock = std::move(block);
    // SerializeLoad checks its reads against m_nBlockSize, so from here on it has to be the
    // unpacked length.
    m_nBlockSize = int32_t(unpacked.size());
    m_nBlockState = BLOCK_LOADED;
    return 0;
    K_GUARD_END(u"CKArchive::ReadBlock")
}

// Releases a loaded block. A save block in progress is left alone and gives -1, as does an archive
// without a block.
int CKArchive::FreeBlock() {
    K_GUARD_BEGIN
    if (m_nBlockState != BLOCK_LOADED) return -1;
    m_pBlock = nullptr;
    m_nBlockState = BLOCK_NONE;
    return 0;
    K_GUARD_END(u"CKArchive::FreeBlock")
}

KBlockPtr CKArchive::DetachBlock() {
    if (m_nBlockState != BLOCK_LOADED) return nullptr;
    // The state is cleared along with handing over the memory; otherwise SerializeLoad would still
    // read through the pointer that was moved away. m_nBlockSize stays, so the caller can still
    // take the length from it.
    m_nBlockState = BLOCK_NONE;
    return std::move(m_pBlock);
}

// From here until EndSaveBlock, SerializeSave fills this buffer instead of the file. The buffer
// has a fixed size and does not grow, and a save block still open is discarded.
int CKArchive::BeginSaveBlock() {
    K_GUARD_BEGIN
    m_pBlock = AllocateBlock(size_t(ARCHIVE_SAVE_BLOCK_SIZE), 0);
    m_nSaveFill = 0;
    m_bSaveOverflow = false;
    m_nBlockState = BLOCK_SAVE;
    return 0;
    K_GUARD_END(u"CKArchive::BeginSaveBlock")
}

int CKArchive::EndSaveBlock() {
    K_GUARD_BEGIN
    if (m_nBlockState != BLOCK_SAVE) return -1;
    // The state is reset and the buffer taken out before anything can fail, so every return below
    // leaves the archive without an open save block.
    m_nBlockState = BLOCK_NONE;
    KBlockPtr block = std::move(m_pBlock);
    // An object that did not fit is given up as a whole: nothing reaches the file and the caller
    // gets -1.
    if (m_bSaveOverflow) {
        m_bSaveOverflow = false;
        return -1;
    }
    // Packed data can come out larger than its input, so the output gets a twentieth more and
    // 65536 bytes on top: 1000000 bytes filled give room for 1115536.
    std::vector<uint8_t> out(size_t(m_nSaveFill) / 20 * 21 + 65536);
    size_t outLen = out.size();
    if (Lzma86_Encode(out.data(), &outLen, block.get(), size_t(m_nSaveFill), LZMA86_SAVE_LEVEL,
                      LZMA86_SAVE_DICTIONARY, LZMA86_FILTER_NONE) != 0)
        return -1;
    block = nullptr;
    // Only the packed bytes are written, without a length. A reader must learn the size elsewhere,
    // such as from a catalog record or from the body size that Open sets.
    if (!m_pFile || std::fwrite(out.data(), 1, outLen, m_pFile) != outLen) return -1;
    return 0;
    K_GUARD_END(u"CKArchive::EndSaveBlock")
}

// Returns the number of bytes delivered. A block gives all n or 0 and does not move on a refusal,
// while a file may give a part, so callers compare the result with n.
int CKArchive::SerializeLoad(void* buffer, int n) {
    K_GUARD_BEGIN
    if (m_nMode != MODE_LOAD || n <= 0 || !buffer) return 0;
    if (m_nBlockState == BLOCK_LOADED) {
        // The sum is formed in 64 bits, so a large n cannot overflow it and slip past the check.
        // At position 90 of 100, ten bytes are read and eleven are refused.
        if (int64_t(m_nBlockPos) + n > m_nBlockSize) return 0;
        std::memcpy(buffer, m_pBlock.get() + m_nBlockPos, size_t(n));
        m_nBlockPos += n;
        return n;
    }
    if (!m_pFile) return 0;
    return int(std::fread(buffer, 1, size_t(n), m_pFile));
    K_GUARD_END(u"CKArchive::SerializeLoad")
}

int CKArchive::SerializeSave(const void* buffer, int n) {
    K_GUARD_BEGIN
    if (m_nMode != MODE_SAVE || n <= 0 || !buffer) return 0;
    if (m_nBlockState == BLOCK_SAVE) {
        // The overflow mark sticks until the block ends: a later, smaller piece that would still
        // fit is refused too, as it would otherwise land where the missing one belongs. The error
        // is logged for the first refused piece only.
        if (m_bSaveOverflow || int64_t(m_nSaveFill) + n > ARCHIVE_SAVE_BLOCK_SIZE) {
            if (!m_bSaveOverflow)
                CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                    u"CKArchive::SerializeSave %s: object larger than the %d-byte save block\n",
                                                    m_strName, ARCHIVE_SAVE_BLOCK_SIZE);
            m_bSaveOverflow = true;
            return 0;
        }
        std::memcpy(m_pBlock.get() + m_nSaveFill, buffer, size_t(n));
        m_nSaveFill += n;
        return n;
    }
    if (!m_pFile) return 0;
    return int(std::fwrite(buffer, 1, size_t(n), m_pFile));
    K_GUARD_END(u"CKArchive::SerializeSave")
}

bool CKArchive::LoadU8(uint8_t& v) { return SerializeLoad(&v, 1) == 1; }

bool CKArchive::LoadU16(uint16_t& v) {
    uint8_t b[2];
    // The value is assigned only after both bytes arrived, so a failed load leaves the caller's
    // variable as it was. The low byte comes first: 0x34, 0x12 gives 0x1234.
    if (SerializeLoad(b, 2) != 2) return false;
    v = uint16_t(b[0] | b[1] << 8);
    return true;
}

bool CKArchive::LoadU32(uint32_t& v) {
    uint8_t b[4];
    if (SerializeLoad(b, 4) != 4) return false;
    v = LoadLe32(b);
    return true;
}

bool CKArchive::LoadI32(int32_t& v) {
    uint32_t u;
    if (!LoadU32(u)) return false;
    v = int32_t(u);
    return true;
}

bool CKArchive::LoadF32(float& v) {
    uint32_t u;
    if (!LoadU32(u)) return false;
    // Copies the bit pattern; an assignment would convert the integer to a float of the same
    // value. SaveF32 does the reverse.
    std::memcpy(&v, &u, 4);
    return true;
}

// The typed Save methods return nothing. Inside a save block an overflow is remembered and comes
// out as the -1 of EndSaveBlock.
void CKArchive::SaveU8(uint8_t v) { SerializeSave(&v, 1); }

void CKArchive::SaveU16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    SerializeSave(b, 2);
}

void CKArchive::SaveU32(uint32_t v) {
    uint8_t b[4];
    StoreLe32(b, v);
    SerializeSave(b, 4);
}

void CKArchive::SaveF32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    SaveU32(u);
}

void CKArchive::KWStringSave(const KBasicString& text) {
    K_GUARD_BEGIN
    if (m_nMode != MODE_SAVE) return;
    // The terminator is counted and stored. "ab" has 3 units, so the count written is 6 and the
    // whole text takes 10 bytes with the count itself.
    const int32_t units = text.Length() + 1;
    if (units > ARCHIVE_MAX_STRING_SIZE)
        K_FATAL_ASSERT(u"kengine\\inc\\Archive", 350, u"KWString size > MAX_STRING_SIZE");
    std::vector<uint8_t> bytes(size_t(units) * 2 + 4);
    StoreLe32(bytes.data(), uint32_t(units * 2));
    const char16_t* p = text.c_str();
    // Copies the units before the terminator, low byte first. The terminator needs no write
    // because the vector starts out filled with zeros.
    for (int32_t i = 0; i < units - 1; ++i) {
        bytes[4 + size_t(i) * 2] = uint8_t(p[i]);
        bytes[5 + size_t(i) * 2] = uint8_t(p[i] >> 8);
    }
    SerializeSave(bytes.data(), int(bytes.size()));
    K_GUARD_END(u"CKArchive::KWStringSave")
}

int CKArchive::KWStringLoad(KBasicString& text) {
    K_GUARD_BEGIN
    if (m_nMode != MODE_LOAD) return -1;
    // Common exit for damaged text: logs the reason, empties the caller's string so that no old
    // content remains, and returns -1.
    auto refuse = [&](const char16_t* why, uint32_t count) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CKArchive::KWStringLoad %s: %s (%u bytes)\n",
                                            m_strName, why, count);
        text.Empty();
        return -1;
    };
    uint32_t count = 0;
    if (!LoadU32(count)) return refuse(u"no byte count", 0);
    // Must come before the read, since the buffer below holds exactly this many bytes. An odd
    // count is rounded up to whole units, 5 to 6, and the 64-bit sum keeps the largest 32-bit
    // count from wrapping to 0.
    if (((uint64_t(count) + 1) & ~uint64_t(1)) > uint64_t(ARCHIVE_MAX_STRING_SIZE) * 2)
        K_FATAL_ASSERT(u"kengine\\inc\\Archive", 367, u"KWString size > MAX_STRING_SIZE");
    uint8_t bytes[ARCHIVE_MAX_STRING_SIZE * 2];
    if (count > 0 && SerializeLoad(bytes, int(count)) != int(count)) return refuse(u"text past the end", count);
    // Tested after the read, so that an odd-sized text has already been passed over when it is
    // refused. A count of 0 is refused as well, because KWStringSave stores the terminator even
    // for an empty string and never writes less than 2.
    if (count == 0 || (count & 1) != 0) return refuse(u"byte count not a whole number of units", count);
    const uint32_t units = count / 2;
    for (uint32_t i = 0; i < units; ++i) m_szStringBuffer[i] = char16_t(bytes[i * 2] | bytes[i * 2 + 1] << 8);
    // The assignment below takes the buffer as a zero-terminated string, so without this check it
    // could run on into units left by an earlier, longer text.
    if (m_szStringBuffer[units - 1] != 0) return refuse(u"text without its terminator", count);
    text = m_szStringBuffer;
    return 0;
    K_GUARD_END(u"CKArchive::KWStringLoad")
}

int CKArchive::KWStringLoadChecked(KBasicString& text) {
    K_GUARD_BEGIN
    if (m_nMode != MODE_LOAD) return -1;
    // Looks at the count ahead of KWStringLoad, so that an oversized text is refused with -1
    // instead of reaching the fatal assert there. With fewer than 4 bytes left the look is
    // skipped, and KWStringLoad reports the missing count itself.
    if (RemainingLoadBytes() >= 4) {
        uint8_t word[4];
        const int32_t pos = m_nBlockPos;
        long filePos = 0;
        if (m_nBlockState == BLOCK_LOADED) {
            std::memcpy(word, m_pBlock.get() + pos, 4);
        } else {
            // A stream has to be set back after the look, because KWStringLoad reads the same 4
            // bytes again. In a block the copy above does not move m_nBlockPos, so nothing needs
            // restoring.
            filePos = std::ftell(m_pFile);
            if (std::fread(word, 1, 4, m_pFile) != 4 || std::fseek(m_pFile, filePos, SEEK_SET) != 0) return -1;
        }
        const uint32_t count = LoadLe32(word);
        if (count > uint32_t(ARCHIVE_MAX_STRING_SIZE) * 2) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"CKArchive::KWStringLoad %s: %s (%u bytes)\n", m_strName,
                                                u"text longer than 1024 units", count);
            text.Empty();
            return -1;
        }
    }
    return KWStringLoad(text);
    K_GUARD_END(u"CKArchive::KWStringLoadChecked")
}

int64_t CKArchive::RemainingLoadBytes() const {
    if (m_nMode != MODE_LOAD) return 0;
    // Inside a block the rest of the block counts, not the rest of the file. Without one the
    // answer comes from the stream and may be -1 if it cannot be measured.
    if (m_nBlockState == BLOCK_LOADED) return int64_t(m_nBlockSize) - int64_t(m_nBlockPos);
    if (!m_pFile) return 0;
    return RemainingBytes(m_pFile);
}

void CKArchive::Close() {
    K_GUARD_BEGIN
    m_pBlock = nullptr;
    m_pMapping = nullptr;
    m_nBlockState = BLOCK_NONE;
    m_bSaveOverflow = false;
    // Clearing m_pFile after closing lets Close be called repeatedly, as the manager's destructor
    // does for an archive that Open or Save has already closed.
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
    K_GUARD_END(u"CKArchive::Close")
}

// --- CArchiveManager -----------------------------------------------------------

void CArchiveManager::Destroy() {
    K_GUARD_BEGIN
    DestroyInstance();
    K_GUARD_END(u"CArchiveManager::Destroy")
}

CArchiveManager::~CArchiveManager() {
    if (m_pArchive) m_pArchive->Close();
    delete m_pArchive;
}

int CArchiveManager::Init() {
    K_GUARD_BEGIN
    if (!m_pArchive) m_pArchive = new CKArchive();
    return 0;
    K_GUARD_END(u"CArchiveManager::Init")
}

namespace {

// The scene files are this layer's own; the package codes come from the
// locator the resource layer installs (null until then).
constexpr SArchivePlace kSceneArchivePlace{u"Scenes", u".kwsc"};
constinit ArchivePackageLocator g_pfnArchivePackageLocator = nullptr;

}  // namespace

void CArchiveManager::SetPackageLocator(ArchivePackageLocator locator) { g_pfnArchivePackageLocator = locator; }

bool CArchiveManager::FindArchivePlace(int code, SArchivePlace& place) {
    if (code == ARCHIVE_SCENE) {
        place = kSceneArchivePlace;
        return true;
    }
    // A locator's answer counts only with both folder and extension set, because GetArchivePath
    // appends the two without testing them. When this returns false, place may still have been
    // written to.
    return g_pfnArchivePackageLocator && g_pfnArchivePackageLocator(code, place) && place.m_pszFolder &&
           place.m_pszExtension;
}

// An empty result means that no file belongs to the code and name, and GetFileHandle then opens
// nothing. As an example, ARCHIVE_SCENE with "town" gives ..\Archives\Scenes\town.kwsc.
KBasicString CArchiveManager::GetArchivePath(int code, const char16_t* name) const {
    SArchivePlace place;
    if (FindArchivePlace(code, place)) {
        // Package and map names come from data and the server: one plain name only.
        if (!name || !Platform::IsSafePathComponent(name)) return KBasicString();
        KBasicString path(u"..\\Archives\\");
        path += place.m_pszFolder;
        path += u"\\";
        path += name;
        path += place.m_pszExtension;
        return path;
    }
    if (code == ARCHIVE_CODEBOOK) {
        // The code book has a fixed file name and ignores the name passed in. The configured
        // folder must end with its separator, as none is added.
        const char16_t* folder = KSystemConfig::Instance()->m_pszMatCodeBookPath;
        if (!folder) return KBasicString();
        KBasicString path(folder);
        path += u"TERRAIN.sav";
        return path;
    }
    if (code == ARCHIVE_FULLPATH && name) return KBasicString(name);
    return KBasicString();
}

std::FILE* CArchiveManager::GetFileHandle(int code, const char16_t* name, bool write) {
    K_GUARD_BEGIN
    const KBasicString path = GetArchivePath(code, name);
    if (path.IsEmpty()) return nullptr;
    if (write && (code == ARCHIVE_SCENE || code == ARCHIVE_CODEBOOK) && Platform::GameFileExists(path.View())) {
        // Keep the previous file as ".bak" in place of its extension
        // (replacing an older one).
        std::u16string bak(path.View());
        // Cuts at the last dot, so town.kwsc becomes town.bak. The paths of both codes let in here
        // end in an extension, so the dot found belongs to the file name and not to the leading
        // "..".
        bak.resize(bak.find_last_of(u'.'));
        bak += u".bak";
        Platform::RemoveGameFile(bak);
        // A failed rename is logged and the save goes on.
        if (!Platform::RenameGameFile(path.View(), bak))
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"CArchiveManager::GetFileHandle cannot keep %s as .bak\n", path);
    }
    if (write) {
        // The folder is created on demand before writing. An error lands in ec and is not looked
        // at: if the folder is still missing, the open below fails and returns null.
        const size_t slash = path.View().find_last_of(u"\\/");
        std::error_code ec;
        if (slash != std::u16string_view::npos)
            std::filesystem::create_directories(Platform::ResolveGamePath(path.View().substr(0, slash)), ec);
    }
    return Platform::OpenGameFile(path.View(), write ? "wb" : "rb");
    K_GUARD_END(u"CArchiveManager::GetFileHandle")
}

int CArchiveManager::GetArchiveCatalog(std::FILE* file, std::vector<SArchiveCatalogRecord>& records, int32_t* count,
                                       int32_t* version) {
    K_GUARD_BEGIN
    records.clear();
    if (count) *count = 0;
    if (version) *version = 0;
    if (!file) return -1;
    uint8_t header[ARCHIVE_CATALOG_HEADER_SIZE];
    if (std::fread(header, 1, sizeof(header), file) != sizeof(header)) return -1;
    const int32_t fileVersion = int32_t(LoadLe32(header));
    const uint32_t entries = LoadLe32(header + ARCHIVE_CATALOG_COUNT_OFFSET);
    if (version) *version = fileVersion;
    const int64_t remaining = RemainingBytes(file);
    // The product is formed in 64 bits and compared with what the file still holds, so a damaged
    // count is refused before the table is allocated.
    if (remaining < 0 || uint64_t(entries) * ARCHIVE_CATALOG_RECORD_SIZE > uint64_t(remaining)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CArchiveManager::GetArchiveCatalog count %u beyond the file\n", entries);
        return -1;
    }
    std::vector<uint8_t> raw(size_t(entries) * ARCHIVE_CATALOG_RECORD_SIZE);
    if (!raw.empty() && std::fread(raw.data(), 1, raw.size(), file) != raw.size()) return -1;
    records.resize(entries);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* p = raw.data() + size_t(i) * ARCHIVE_CATALOG_RECORD_SIZE;
        SArchiveCatalogRecord& r = records[i];
        for (int u = 0; u < ARCHIVE_CATALOG_NAME_UNITS; ++u) r.szName[u] = char16_t(p[u * 2] | p[u * 2 + 1] << 8);
        // A name that fills its whole field has no terminator in the file; the last unit is
        // therefore set to 0 and given up.
        r.szName[ARCHIVE_CATALOG_NAME_UNITS - 1] = 0;
        r.dwBlockSize = LoadLe32(p + 24);
        r.dwBlockOffset = LoadLe32(p + 28);
    }
    if (count) *count = int32_t(entries);
    return 0;
    K_GUARD_END(u"CArchiveManager::GetArchiveCatalog")
}

// A file shorter than its header is refused with its path named: a code
// book read as empty draws the map with the wrong materials and nothing
// else would tell why.
int CArchiveManager::RefuseShortArchive(int code, const char16_t* name, int32_t headerSize) const {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                        u"CArchiveManager::Open %s: shorter than its %d-byte header\n",
                                        GetArchivePath(code, name), headerSize);
    return -1;
}

// Returns the reader's own result, or -1 if the file cannot be opened, is too short or no reader
// was passed. The archive is valid only during the callback.
int CArchiveManager::Open(int code, const char16_t* name, const ArchiveCallback& reader) {
    K_GUARD_BEGIN
    std::FILE* file = GetFileHandle(code, name, false);
    if (!file) return -1;
    if (!m_pArchive) Init();
    CKArchive& archive = *m_pArchive;
    archive.m_strName = name ? name : u"";
    const int64_t size = MeasureFile(file);
    int32_t version = 0;
    int64_t headerSize = 4;
    if (code == ARCHIVE_CODEBOOK) {
        uint8_t header[ARCHIVE_CODEBOOK_HEADER_SIZE];
        if (std::fread(header, 1, sizeof(header), file) != sizeof(header)) {
            // Until Attach the file belongs to this method and has to be closed by hand on each
            // way out; after it, archive.Close does that.
            std::fclose(file);
            return RefuseShortArchive(code, name, int32_t(sizeof(header)));
        }
        // The whole header is kept, not just the version, because Save writes these bytes back in
        // front of the new code book.
        std::memcpy(m_abyCodeBookHeader, header, sizeof(header));
        version = int32_t(LoadLe32(header));
        m_nCodeBookVersion = version;
        headerSize = ARCHIVE_CODEBOOK_HEADER_SIZE;
    } else {
        uint8_t word[4];
        // The version is read ahead and the stream set back to 0, so the reader meets the version
        // word again. For a code book it starts behind the header instead.
        if (std::fread(word, 1, 4, file) != 4 || std::fseek(file, 0, SEEK_SET) != 0) {
            std::fclose(file);
            return RefuseShortArchive(code, name, 4);
        }
        version = int32_t(LoadLe32(word));
    }
    archive.Attach(version, CKArchive::MODE_LOAD, file);
    // The body is offered as one block, so a reader of a single-block file can call ReadBlock
    // directly. A file of 1000 bytes with a 4-byte header gives 996; the clamp keeps the result
    // within int32_t and not below 0.
    const int64_t body = std::clamp<int64_t>(size - headerSize, 0, INT32_MAX);
    archive.m_nPackedSize = int32_t(body);
    archive.m_nBlockSize = int32_t(body);
    int result;
    try {
        result = reader ? reader(&archive) : -1;
    } catch (...) {
        // The archive outlives this call, so the file must be closed before the exception travels
        // on, or it would stay open until the next Close.
        archive.Close();
        throw;
    }
    archive.Close();
    return result;
    K_GUARD_END(u"CArchiveManager::Open")
}

int CArchiveManager::Save(int code, const char16_t* name, const ArchiveCallback& writer) {
    K_GUARD_BEGIN
    std::FILE* file = GetFileHandle(code, name, true);
    if (!file) return -1;
    if (!m_pArchive) Init();
    CKArchive& archive = *m_pArchive;
    archive.m_strName = name ? name : u"";
    if (code == ARCHIVE_CODEBOOK) {
        // The held version advances by one; the file gets at least 5000.
        m_nCodeBookVersion += 1;
        // The larger of the two goes to the file: a held version of 12 becomes 13 here while the
        // header gets 5000, which marks the body as packed, the form EndSaveBlock writes. The
        // other header bytes are those of the last Open.
        StoreLe32(m_abyCodeBookHeader, uint32_t(std::max(m_nCodeBookVersion, ARCHIVE_COMPRESSED_VERSION)));
        if (std::fwrite(m_abyCodeBookHeader, 1, sizeof(m_abyCodeBookHeader), file) != sizeof(m_abyCodeBookHeader)) {
            std::fclose(file);
            return -1;
        }
    }
    archive.Attach(0, CKArchive::MODE_SAVE, file);
    int result;
    try {
        // The file has been opened for writing by now, so a failing writer leaves behind what it
        // wrote so far. For scenes and the code book the earlier content is then in the .bak file,
        // if the rename succeeded.
        result = writer ? writer(&archive) : -1;
    } catch (...) {
        archive.Close();
        throw;
    }
    archive.Close();
    return result;
    K_GUARD_END(u"CArchiveManager::Save")
}
