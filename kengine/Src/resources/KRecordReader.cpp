/*
 * Reads one resource record out of an archive's loaded block with bounds checks, and runs a kind's
 * reader so that a failure leaves no half-built resource behind. RunRecordReader builds a
 * KRecordReader at the archive's current position and passes it to the reader function, which
 * pulls fields from it in stored order. The first failure is logged and latched, and the reads
 * then refuse to go on. When the reader object dies, it moves the archive's position past the
 * bytes consumed. An exception is added to the history and passed on as a null const char16_t*.
 */
#include "resources/KRecordReader.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "resources/KMaterial.h"
#include "resources/KResource.h"

namespace {

// The unread part of the archive's loaded block; nothing when it holds none.
KByteReader BlockReader(const CKArchive* archive) {
    if (!archive || archive->m_nBlockState != CKArchive::BLOCK_LOADED || !archive->GetBlock()) return KByteReader();
    const int32_t size = archive->GetBlockSize();
    const int32_t pos = archive->GetBlockPosition();
    if (size <= 0 || pos < 0 || pos >= size) return KByteReader();
    // A block of 100 bytes at position 20 gives a reader over the last 80, so positions in
    // m_Reader count from there and not from the block's start.
    return KByteReader(archive->GetBlock() + pos, size_t(size - pos));
}

}  // namespace

KRecordReader::KRecordReader(CKArchive* archive, const char16_t* readerName)
    : m_pArchive(archive), m_pszReaderName(readerName), m_Reader(BlockReader(archive)) {}

KRecordReader::~KRecordReader() {
    // Position is relative to where this reader began, so it is added to the archive's position,
    // not assigned. This also happens after a refused record. An empty reader has nothing to add.
    if (m_pArchive && m_Reader.Size() != 0) m_pArchive->m_nBlockPos += int32_t(m_Reader.Position());
}

bool KRecordReader::Bytes(void* out, int64_t n) {
    if (m_bFailed) return false;
    // A negative count must stop here, as the cast to size_t would turn it into a huge one.
    if (n < 0) return Short();
    return m_Reader.ReadBytes(out, size_t(n)) || Short();
}

// Hands the whole block to the caller instead of copying n bytes. *bytes points inside that block,
// so it is valid only while the returned block is kept.
KBlockPtr KRecordReader::TakeBlock(int64_t n, uint8_t** bytes) {
    if (m_bFailed) return nullptr;
    if (n < 0 || n > Remaining() || !m_pArchive || !m_pArchive->GetBlock() || m_Reader.Size() == 0) {
        Short();
        return nullptr;
    }
    // Taken before DetachBlock, while the archive can still tell where its block starts.
    const size_t offset = size_t(m_Reader.Current() - m_pArchive->GetBlock());
    if (!m_Reader.Skip(size_t(n))) {
        Short();
        return nullptr;
    }
    KBlockPtr block = m_pArchive->DetachBlock();
    if (!block) {
        Short();
        return nullptr;
    }
    if (bytes) *bytes = block.get() + offset;
    return block;
}

bool KRecordReader::String(KBasicString& text, const char16_t* what) {
    if (m_bFailed) return false;
    uint32_t bytes = 0;
    if (!U32(bytes)) return false;
    // A count past the archive's limit is damaged data to refuse, not a
    // reason to stop the game.
    if (bytes > kMaxRecordStringBytes || bytes > m_Reader.Remaining()) {
        m_strDetail.sprintf(u"%s holds a text of %u bytes", what, bytes);
        return Fail(m_strDetail);
    }
    const uint8_t* units = m_Reader.Current();
    const uint32_t count = bytes / 2;
    // The order of the tests matters: a count of 0 or 1 byte gives no whole unit, and count - 1
    // would wrap. "ab" is stored as 6 bytes, so count is 3 and unit 2 must be the zero.
    if (bytes == 0 || (bytes & 1) != 0 || LoadLe16(units + 2 * (count - 1)) != 0) {
        m_strDetail.sprintf(u"%s is not a terminated text", what);
        return Fail(m_strDetail);
    }
    // The terminator checked above bounds this search. A zero earlier in the text ends it there,
    // and the Skip below still passes over all the stored bytes.
    uint32_t length = 0;
    while (LoadLe16(units + 2 * length) != 0) ++length;
    char16_t buffer[kMaxRecordStringBytes / 2];
    for (uint32_t i = 0; i < length; ++i) buffer[i] = char16_t(LoadLe16(units + 2 * i));
    text.Assign(buffer, int32_t(length));
    return m_Reader.Skip(bytes) || Short();
}

bool KRecordReader::MaterialName(KMaterialProperity* property, const char16_t* what) {
    KBasicString name;
    if (!String(name, what)) return false;
    // Without a property the name has been consumed all the same, which keeps the following fields
    // aligned.
    if (property) property->SetFullPkgName(name);
    return true;
}

bool KRecordReader::Head(KResource* resource) {
    uint32_t size = 0;
    if (!String(resource->m_strPkgName, u"the package name") || !String(resource->m_strObjName, u"the object name") ||
        !U32(size))
        return false;
    resource->SetResourceSize(size);
    return true;
}

// Negative counts become 0. The product is formed in 64 bits, so a large stored count cannot wrap
// and slip under the limit.
bool KRecordReader::Count(int32_t& count, int64_t minBytes, const char16_t* what) {
    int32_t stored = 0;
    if (!I32(stored)) return false;
    count = stored > 0 ? stored : 0;
    if (int64_t(count) * minBytes > Remaining()) {
        m_strDetail.sprintf(u"%d %s cannot fit in the %d bytes left", count, what, int32_t(Remaining()));
        return Fail(m_strDetail);
    }
    return true;
}

bool KRecordReader::Fail(const char16_t* reason) {
    // Only the first reason is logged; later failures follow from it. The result is false in
    // either case, so callers can return Fail directly.
    if (!m_bFailed) {
        m_bFailed = true;
        const KBasicString name = m_pArchive ? m_pArchive->GetName() : KBasicString();
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s: %s refused: %s\n", m_pszReaderName, name,
                                            reason);
    }
    return false;
}

void DiscardRecordObject(KObject* object) {
    // KResource::Destroy asserts on an object already destroyed, hence the test.
    if (object && !object->IsDestroyed()) object->Destroy();
}

namespace {

// Used inside the exception handlers: a const char16_t* thrown by the cleanup is dropped, so the
// first exception still reaches the history.
void DiscardQuietly(KObject* object) {
    try {
        DiscardRecordObject(object);
    } catch (const char16_t*) {
    }
}

}  // namespace

int RunRecordReader(const SRecordReader& reader, CKArchive* archive, KResource** outResource,
                    std::unique_ptr<KRecordPrepared> prepared) {
    if (outResource) *outResource = nullptr;
    // Declared outside the try block so that the handlers can discard what the reader had created.
    KObject* created = nullptr;
    const char16_t* name = reader.m_pszName ? reader.m_pszName : u"RunRecordReader";
    try {
        if (!archive || !reader.m_pfnRead) return -1;
        KRecordReader record(archive, name);
        record.SetPrepared(std::move(prepared));
        KResource* resource = reader.m_pfnRead(record, created);
        if (!resource) {
            DiscardRecordObject(created);
            return -1;
        }
        if (outResource) *outResource = resource;
        return 0;
    } catch (const char16_t* caught) {
        DiscardQuietly(created);
        AppendExceptionHistory(caught, name);
        // The text is already in the history, so a null pointer of the same type is thrown for the
        // outer handlers of const char16_t*.
        throw static_cast<const char16_t*>(nullptr);
    } catch (...) {
        DiscardQuietly(created);
        AppendExceptionHistory(u"Unexpected Exception!", name);
        throw static_cast<const char16_t*>(nullptr);
    }
}
