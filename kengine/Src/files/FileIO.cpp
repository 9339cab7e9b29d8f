/*
 * Reads and writes game files through two layers and builds line-based table reading on top. The
 * lower layer is a set of byte sources: plain files, scrambled files decoded word by word, and
 * pack entries already held in memory. The upper layer owns one source, turns its bytes into
 * UTF-16 lines or binary blocks, and records how far reading got so that this can be reported when
 * the file is left. CU16TableReader combines a source and a text file into a reader with line
 * numbers, comment skipping and column splitting. CreateFileSource picks the source, and the
 * closing helpers build region and language variants of table paths.
 */
#include "files/FileIO.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include <sys/stat.h>

#include "files/FileScramble.h"
#include "KByteOrder.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "core/LogManager.h"
#include "PlatformPath.h"
#include "files/RiriDataPackManager.h"

namespace {

// C modes are ASCII ("rb", "wb", "r+b"...).
std::string NarrowMode(const char16_t* mode) {
    std::string m;
    // Masking to 7 bits keeps each character within ASCII whatever the input holds.
    for (const char16_t* p = mode; p && *p; ++p) m += char(*p & 0x7F);
    return m;
}

// Returns null for a missing or empty path or mode, for a file that cannot be opened, and for a
// folder. The caller owns the returned handle.
std::FILE* OpenGamePath(const char16_t* path, const char16_t* mode) {
    if (!path || !*path || !mode || !*mode) return nullptr;
    std::FILE* f = Platform::OpenGameFile(std::u16string_view(path), NarrowMode(mode).c_str());
    // fopen succeeds on folders here; a folder is never a readable file. The
    // opened file is asked, which costs one call where resolving the path
    // again costs one per component.
    struct stat info;
    if (f && fstat(fileno(f), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

}  // namespace

// Finds the size by seeking to the end, then rewinds so the caller can read from the first byte.
// Any failure, including one from ftell, comes back as a negative value.
int64_t MeasureFile(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(f);
    if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
    return size;
}

// --- CNormalIO ---------------------------------------------------------------

CNormalIO::~CNormalIO() { Close(); }

// Closes whatever was open before, so one object can be opened repeatedly. The size is measured
// once here, and later writes do not change what GetFileSize reports.
int CNormalIO::Open(const char16_t* path, const char16_t* mode) {
    K_GUARD_BEGIN
    Close();
    m_pFile = OpenGamePath(path, mode);
    if (!m_pFile) return -1;
    const int64_t size = MeasureFile(m_pFile);
    // Sizes and counts are passed as int in this interface, so a file above INT32_MAX bytes is
    // refused.
    if (size < 0 || size > INT32_MAX) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CNormalIO::Open %s: size not usable\n", path);
        Close();
        return -1;
    }
    m_nFileSize = int32_t(size);
    return 0;
    K_GUARD_END(u"CNormalIO::Open")
}

void CNormalIO::Flush() {
    K_GUARD_BEGIN
    if (m_pFile) std::fflush(m_pFile);
    K_GUARD_END(u"CNormalIO::Flush")
}

// Returns -1 only when no file is open. A result of 0 can mean the end, a read error, or a null
// buffer or non-positive count.
int CNormalIO::Read(void* buffer, int count) {
    K_GUARD_BEGIN
    if (!m_pFile) return -1;
    if (!buffer || count <= 0) return 0;
    return int(std::fread(buffer, 1, size_t(count), m_pFile));
    K_GUARD_END(u"CNormalIO::Read")
}

// A result below count means that not everything was accepted. Accepted bytes may sit in the C
// library's buffer until Flush or Close.
int CNormalIO::Write(const void* buffer, int count) {
    K_GUARD_BEGIN
    if (!m_pFile) return -1;
    if (!buffer || count <= 0) return 0;
    return int(std::fwrite(buffer, 1, size_t(count), m_pFile));
    K_GUARD_END(u"CNormalIO::Write")
}

void CNormalIO::Close() {
    K_GUARD_BEGIN
    if (m_pFile) std::fclose(m_pFile);
    // Nulling the handle makes a second Close, such as the one from the destructor, do nothing.
    m_pFile = nullptr;
    m_nFileSize = 0;
    K_GUARD_END(u"CNormalIO::Close")
}

int CNormalIO::GetFileSize() {
    K_GUARD_BEGIN
    return m_pFile ? m_nFileSize : -1;
    K_GUARD_END(u"CNormalIO::GetFileSize")
}

// --- CEncryedIO --------------------------------------------------------------

CEncryedIO::~CEncryedIO() { Close(); }

// Reads the header and keeps the values Read needs: bytes 0 to 3 are the plain size in
// little-endian order, byte 4 is the rotation key and bytes 5 and 6 are the table key. The file is
// left positioned at the first stored word.
int CEncryedIO::Open(const char16_t* path, const char16_t* mode) {
    K_GUARD_BEGIN
    Close();
    // Read only, whatever the mode asks: a write mode would truncate the file.
    m_pFile = OpenGamePath(path, u"rb");
    if (!m_pFile) return -1;
    const int64_t size = MeasureFile(m_pFile);
    uint8_t header[kHeaderSize];
    if (size < kHeaderSize || std::fread(header, 1, kHeaderSize, m_pFile) != size_t(kHeaderSize)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CEncryedIO::Open %s: short header\n", path);
        Close();
        return -1;
    }
    m_dwPlainSize = LoadLe32(header);
    m_byRotationKey = header[4];
    m_wTableKey = LoadLe16(header + 5);
    // Every byte announced must lie in a whole stored word.
    const uint64_t wordBytes = (uint64_t(m_dwPlainSize) + 3) & ~uint64_t(3);
    if (wordBytes > uint64_t(size - kHeaderSize) || m_dwPlainSize > uint32_t(INT32_MAX)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CEncryedIO::Open %s: plain size %u beyond the file\n", path,
                                            m_dwPlainSize);
        Close();
        return -1;
    }
    m_dwCurrentWord = 0;
    m_dwWordBytesLeft = 0;
    m_dwPosition = 0;
    return 0;
    K_GUARD_END(u"CEncryedIO::Open")
}

// Decodes forward one 4-byte word at a time and keeps the unused part of the current word for the
// next call, so callers may ask for any count. Reading 3 bytes first leaves 1 in the word; the
// next call delivers that byte before fetching another word.
int CEncryedIO::Read(void* buffer, int count) {
    K_GUARD_BEGIN
    if (!m_pFile || !buffer || count <= 0) return -1;
    if (m_dwPosition >= m_dwPlainSize) return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t wanted = std::min<uint32_t>(uint32_t(count), m_dwPlainSize - m_dwPosition);
    int delivered = 0;
    // Copies n bytes of the current word and moves all counters together. n must not exceed wanted
    // or m_dwWordBytesLeft; both callers take the minimum of the two.
    auto deliver = [&](uint32_t n) {
        // Words start at multiples of 4 in the plain bytes.
        const uint32_t start = m_dwPosition % 4;
        // The lowest byte comes first. At plain position 3, start is 3 and the shift is 24, which
        // picks the word's last byte.
        for (uint32_t k = 0; k < n; ++k) out[delivered + int(k)] = uint8_t(m_dwCurrentWord >> (8 * (start + k)));
        m_dwWordBytesLeft -= n;
        m_dwPosition += n;
        delivered += int(n);
        wanted -= n;
    };
    // Using up the leftover first puts the position on a word boundary whenever the loop below
    // runs, and the word index passed to the descrambler depends on that.
    if (m_dwWordBytesLeft > 0) deliver(std::min(wanted, m_dwWordBytesLeft));
    while (wanted > 0) {
        uint8_t raw[4];
        // A stored word that cannot be read whole ends the call with the bytes delivered so far.
        if (std::fread(raw, 1, 4, m_pFile) != 4) break;
        m_dwCurrentWord = DescrambleFileWord(LoadLe32(raw), m_dwPosition / 4, m_byRotationKey, m_wTableKey);
        // Bytes of the last word past the plain size are never delivered.
        m_dwWordBytesLeft = std::min<uint32_t>(4, m_dwPlainSize - m_dwPosition);
        deliver(std::min(wanted, m_dwWordBytesLeft));
    }
    return delivered;
    K_GUARD_END(u"CEncryedIO::Read")
}

// The keys are left as they are, since Open sets them again before any word is decoded.
void CEncryedIO::Close() {
    K_GUARD_BEGIN
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
    m_dwPlainSize = 0;
    m_dwWordBytesLeft = 0;
    m_dwPosition = 0;
    K_GUARD_END(u"CEncryedIO::Close")
}

// Reports the decoded length from the header, not the size of the file on disk.
int CEncryedIO::GetFileSize() {
    K_GUARD_BEGIN
    return m_pFile ? int(m_dwPlainSize) : -1;
    K_GUARD_END(u"CEncryedIO::GetFileSize")
}

// --- CEncryFileSetIO ---------------------------------------------------------

CEncryFileSetIO::CEncryFileSetIO() = default;
CEncryFileSetIO::~CEncryFileSetIO() { Close(); }

// Asks the pack manager for the entry by path. The mode is ignored, and there is no file handle
// here because Read copies from the entry's memory buffer.
int CEncryFileSetIO::Open(const char16_t* path, const char16_t* mode) {
    K_GUARD_BEGIN
    Close();
    if (!path) return -1;
    m_pEntry = CRiriDataPackManager::Instance()->GetEncryFileSetFP(path);
    return m_pEntry ? 0 : -1;
    K_GUARD_END(u"CEncryFileSetIO::Open")
}

int CEncryFileSetIO::Read(void* buffer, int count) {
    K_GUARD_BEGIN
    if (!m_pEntry || !buffer || count <= 0) return -1;
    SRiriDataPackOpenEntry& e = *m_pEntry;
    // The copy is bounded by the buffer's real size rather than by the recorded unpacked size. The
    // read position is kept in the entry, not in this object.
    const uint32_t size = uint32_t(e.buffer.size());
    if (e.dwPosition >= size) return 0;
    const uint32_t n = std::min<uint32_t>(uint32_t(count), size - e.dwPosition);
    std::memcpy(buffer, e.buffer.data() + e.dwPosition, n);
    e.dwPosition += n;
    return int(n);
    K_GUARD_END(u"CEncryFileSetIO::Read")
}

void CEncryFileSetIO::Close() {
    K_GUARD_BEGIN
    m_pEntry.reset();
    K_GUARD_END(u"CEncryFileSetIO::Close")
}

int CEncryFileSetIO::GetFileSize() {
    K_GUARD_BEGIN
    return m_pEntry ? int(m_pEntry->dwUnpackedSize) : -1;
    K_GUARD_END(u"CEncryFileSetIO::GetFileSize")
}

// --- CFileIOBase -------------------------------------------------------------

// --- where reading stopped ---------------------------------------------------

namespace {

// Set while a reader tries a candidate that another one follows
// (CU16TableReader::OpenFirst): such a candidate missing is no failure.
thread_local bool t_bProbingOpen = false;

// A mode that only reads ("rb", "r").
bool ReadingMode(const char16_t* mode) {
    bool reads = false;
    for (const char16_t* p = mode; p && *p; ++p) {
        // A '+' anywhere also allows writing, so "r+b" is rejected even though its 'r' was seen
        // first. A null mode counts as not reading.
        if (*p == u'w' || *p == u'a' || *p == u'+') return false;
        if (*p == u'r') reads = true;
    }
    return reads;
}

}  // namespace

// Adds lines or bytes, depending on the derived class, to the progress of the current read. Once
// the end has been seen, the flag stays set until the next successful open for reading.
void CFileIOBase::CountRead(int64_t units, bool atEnd) {
    if (!m_bReading) return;
    m_nReadUnits += units;
    if (atEnd) m_bReadToEnd = true;
}

void CFileIOBase::LeaveRead() {
    if (!m_bReading) return;
    // Cleared before reporting so that Close followed by the destructor leaves one record, not
    // two.
    m_bReading = false;
    SFileReadStop stop;
    stop.strPath = m_strReadPath;
    stop.nPosition = m_nReadUnits;
    stop.bLines = m_bCountsLines;
    stop.bAtEnd = m_bReadToEnd;
    LeaveFileReadStop(stop);
}

// --- file objects ---------------------------------------------------------------

CFileIOBase::~CFileIOBase() {
    // During destruction a virtual call resolves to this class, so CFileIOBase::Close runs here
    // and not a derived override.
    if (m_pIOBase) Close();
    LeaveRead();
}

// Takes ownership of the source: a different one already held is closed and deleted. Passing the
// same pointer again changes nothing.
void CFileIOBase::SetIOBase(CIOBase* source) {
    if (m_pIOBase && m_pIOBase != source) Close();
    m_pIOBase = source;
}

// Finishes the record of any earlier read, then opens the source. A successful open for reading
// starts a new record, while a failed one is reported at once with the probe flag. Modes that can
// write leave no record. A source that failed to open stays owned here.
int CFileIOBase::Open(const char16_t* path, const char16_t* mode) {
    K_GUARD_BEGIN
    LeaveRead();
    const int rc = m_pIOBase ? m_pIOBase->Open(path, mode) : -1;
    if (path && ReadingMode(mode)) {
        if (rc == 0) {
            m_strReadPath = path;
            m_nReadUnits = 0;
            m_bReadToEnd = false;
            m_bReading = true;
        } else {
            SFileReadStop stop;
            stop.strPath = path;
            stop.bOpenFailed = true;
            stop.bProbe = t_bProbingOpen;
            LeaveFileReadStop(stop);
        }
    }
    return rc;
    K_GUARD_END(u"CFileIOBase::Open")
}

int CFileIOBase::GetFileSize() {
    K_GUARD_BEGIN
    return m_pIOBase ? m_pIOBase->GetFileSize() : -1;
    K_GUARD_END(u"CFileIOBase::GetFileSize")
}

void CFileIOBase::Flush() {
    K_GUARD_BEGIN
    if (m_pIOBase) m_pIOBase->Flush();
    K_GUARD_END(u"CFileIOBase::Flush")
}

// Deletes the source as well as closing it, so another Open on this object returns -1 until
// SetIOBase supplies a new one.
void CFileIOBase::Close() {
    K_GUARD_BEGIN
    LeaveRead();
    if (!m_pIOBase) return;
    m_pIOBase->Close();
    delete m_pIOBase;
    m_pIOBase = nullptr;
    K_GUARD_END(u"CFileIOBase::Close")
}

// --- CU16TextFileIO ----------------------------------------------------------

int CU16TextFileIO::Open(const char16_t* path, const char16_t* mode) {
    // Bytes buffered from the previous file would otherwise appear at the start of the new one.
    DropReadAhead();
    m_bAfterHighSurrogate = false;
    m_bBadTextReported = false;
    return CFileIOBase::Open(path, mode);
}

void CU16TextFileIO::Close() {
    DropReadAhead();
    CFileIOBase::Close();
}

void CU16TextFileIO::ReportBadText() {
    m_bBadTextReported = true;
    CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                        u"%s: line %lld holds bytes that are not UTF-16 text (the file may be in another "
                                        u"encoding)\n",
                                        m_bReading ? m_strReadPath.c_str() : u"(a text file)",
                                        static_cast<long long>(m_nReadUnits + 1));
}

void CU16TextFileIO::DropReadAhead() {
    m_nReadAheadPos = m_nReadAheadEnd = 0;
    m_pReadAheadSource = nullptr;
}

// Delivers the next little-endian 16-bit unit from a block buffer, refilling it when fewer than 2
// bytes remain. Returns false at the end or when the source fails. The caller must have checked
// that m_pIOBase is set.
bool CU16TextFileIO::NextUnit(char16_t& unit) {
    // Bytes taken from another source (SetIOBase) are not this one's.
    if (m_pReadAheadSource != m_pIOBase) DropReadAhead();
    if (m_nReadAheadEnd - m_nReadAheadPos < 2) {
        if (!m_pReadAhead) m_pReadAhead = std::make_unique_for_overwrite<uint8_t[]>(kReadBlock);
        // A byte left over from the last block goes in front of the next.
        int kept = m_nReadAheadEnd - m_nReadAheadPos;
        if (kept > 0) m_pReadAhead[0] = m_pReadAhead[m_nReadAheadPos];
        m_nReadAheadPos = 0;
        m_nReadAheadEnd = kept;
        m_pReadAheadSource = m_pIOBase;
        // A source may return a single byte, so reading goes on until a whole unit is present. A
        // count larger than the room offered is treated like the end, which keeps the end index
        // inside the buffer.
        while (m_nReadAheadEnd < 2) {
            const int n = m_pIOBase->Read(m_pReadAhead.get() + m_nReadAheadEnd, kReadBlock - m_nReadAheadEnd);
            if (n <= 0 || n > kReadBlock - m_nReadAheadEnd) {
                // The end: a lone odd byte is dropped, as a two-byte read
                // that came back short would have dropped it.
                m_nReadAheadPos = m_nReadAheadEnd = 0;
                return false;
            }
            m_nReadAheadEnd += n;
        }
    }
    const uint8_t* raw = m_pReadAhead.get() + m_nReadAheadPos;
    // The low byte comes first: 0x41 followed by 0x00 gives 0x0041, the letter A.
    unit = char16_t(raw[0] | raw[1] << 8);
    m_nReadAheadPos += 2;
    return true;
}

// Reads one line into buffer without its line end and terminates it with a zero. Returns 0 for a
// line, 1 at the end of the file, and -1 for bad arguments or a line that does not fit. outLength
// is in bytes and includes the terminator, so "ab" reports 6.
int CU16TextFileIO::Read(void* buffer, int size, int* outLength) {
    K_GUARD_BEGIN
    if (outLength) *outLength = 0;
    if (!m_pIOBase || !buffer || size < 2) return -1;
    m_bLastLineUnended = false;
    char16_t* line = static_cast<char16_t*>(buffer);
    const int capacity = size / 2;
    int stored = 0;
    bool any = false;
    for (;;) {
        char16_t unit;
        if (!NextUnit(unit)) {
            if (!any) {
                CountRead(0, true);
                return 1;  // end of file (a lone odd byte is no character)
            }
            m_bLastLineUnended = true;
            break;
        }
        any = true;
        // A high surrogate must be followed by a low one, and a low one
        // must follow a high one: anything else is not UTF-16 text (a file
        // saved in another encoding), said once per file.
        const bool high = (unit & 0xFC00) == 0xD800;
        const bool low = (unit & 0xFC00) == 0xDC00;
        // One comparison covers both errors: a low surrogate with no high one before it, and a
        // high one followed by anything else.
        if (low != m_bAfterHighSurrogate && !m_bBadTextReported) ReportBadText();
        m_bAfterHighSurrogate = high;
        // Byte order marks and carriage returns are dropped wherever they occur. They still count
        // as input, so a file holding just a mark reads as one empty line before the end.
        if (unit == 0xFEFF || unit == 0x000D) continue;
        if (unit == 0x000A) break;
        line[stored++] = unit;
        if (stored == capacity) {
            // No room for the terminator: the line does not fit.
            if (outLength) *outLength = stored * 2;
            // An overlong line is counted at its first piece. The flag keeps later pieces, and the
            // one that finishes the line, from being counted again.
            if (!m_bInLongLine) CountRead(1, false);
            m_bInLongLine = true;
            return -1;
        }
    }
    if (!m_bInLongLine) CountRead(1, false);
    m_bInLongLine = false;
    line[stored] = 0;
    if (outLength) *outLength = (stored + 1) * 2;
    return 0;
    K_GUARD_END(u"CU16TextFileIO::Read")
}

// Puts a UTF-16 little-endian byte order mark in front of the text on each call, so a file is
// meant to be written in one go. outCount includes the mark: 6 bytes of text report 8.
int CU16TextFileIO::Write(const void* text, int size, int* outCount) {
    K_GUARD_BEGIN
    if (outCount) *outCount = 0;
    // The upper limit leaves room for the 2 mark bytes, so the total still fits an int.
    if (!m_pIOBase || size < 0 || (size > 0 && !text) || size > INT32_MAX - 2) return -1;
    DropReadAhead();
    std::vector<uint8_t> bytes(size_t(size) + 2);
    bytes[0] = 0xFF;
    bytes[1] = 0xFE;
    if (size > 0) std::memcpy(bytes.data() + 2, text, size_t(size));
    const int written = m_pIOBase->Write(bytes.data(), int(bytes.size()));
    if (outCount) *outCount = written > 0 ? written : 0;
    return written == int(bytes.size()) ? 0 : -1;
    K_GUARD_END(u"CU16TextFileIO::Write")
}

// --- CBinaryFileIO -----------------------------------------------------------

int CBinaryFileIO::Read(void* buffer, int count, int* outCount) {
    K_GUARD_BEGIN
    if (outCount) *outCount = 0;
    if (!m_pIOBase || !buffer) return -1;
    const int n = m_pIOBase->Read(buffer, count);
    if (outCount) *outCount = n > 0 ? n : 0;
    // Getting fewer bytes than asked is taken as having reached the end.
    CountRead(n > 0 ? n : 0, n < count);
    // A partial read still returns 0, so callers that need an exact amount must check outCount.
    // The end of the file and a failed read both return -1.
    return n > 0 ? 0 : -1;
    K_GUARD_END(u"CBinaryFileIO::Read")
}

int CBinaryFileIO::Write(const void* buffer, int count, int* outCount) {
    K_GUARD_BEGIN
    if (outCount) *outCount = 0;
    if (!m_pIOBase) return -1;
    const int n = m_pIOBase->Write(buffer, count);
    if (outCount) *outCount = n > 0 ? n : 0;
    // A partial write counts as a failure, though outCount still tells how many bytes went out.
    return n == count ? 0 : -1;
    K_GUARD_END(u"CBinaryFileIO::Write")
}

// --- sources -----------------------------------------------------------------

CIOBase* CreateFileSource(EFileSource source) {
    // Returns a new unopened source that the caller must own, normally by handing it to a file
    // object. DataTable follows the configuration's encryption switch; the other kinds are fixed.
    switch (source) {
        case EFileSource::DataTable:
            if (KSystemConfig::Instance()->m_bDataEncrypted) return new CEncryFileSetIO();
            return new CNormalIO();
        case EFileSource::Plain:
            return new CNormalIO();
        case EFileSource::Scrambled:
            return new CEncryedIO();
        case EFileSource::Pack:
            return new CEncryFileSetIO();
    }
    return new CNormalIO();
}

// --- CU16TableReader ---------------------------------------------------------

CU16TableReader::CU16TableReader(int lineUnits) : m_Line(size_t(std::max(lineUnits, 2)), u'\0') {}

CU16TableReader::~CU16TableReader() = default;

// The file is stored in the reader after it has opened, so a failure leaves the reader closed and
// frees the new file and its source.
int CU16TableReader::Open(const char16_t* path, EFileSource source) {
    Close();
    if (!path) return -1;
    auto file = std::make_unique<CU16TextFileIO>(CreateFileSource(source));
    if (file->Open(path, u"rb") != 0) return -1;
    m_pFile = std::move(file);
    m_strPath = path;
    return 0;
}

// Tries the paths in order and returns the index of the first that opens, or -1 when none does or
// the list is empty.
int CU16TableReader::OpenFirst(std::initializer_list<const char16_t*> paths, EFileSource source) {
    int index = 0;
    for (const char16_t* path : paths) {
        // Set for every candidate but the last: with 3 paths, failures at indexes 0 and 1 are
        // marked as probes and one at index 2 as a real failure. It is cleared right after the
        // attempt so that unrelated opens on this thread are not marked.
        t_bProbingOpen = index + 1 < int(paths.size());
        const int rc = Open(path, source);
        t_bProbingOpen = false;
        if (rc == 0) return index;
        ++index;
    }
    return -1;
}

void CU16TableReader::Close() {
    m_pFile.reset();
    m_nLineLength = 0;
    m_nLineNumber = 0;
    m_nRows = 0;
    m_bEndLogged = false;
    m_Line[0] = 0;
}

bool CU16TableReader::IsOpen() const { return m_pFile != nullptr; }

// Advances to the next line and returns 0, or 1 at the end, or -1 when closed or when the line
// does not fit. After an overlong line its remainder is still unread, and SkipRestOfLine must
// consume it before the next line can be read properly.
int CU16TableReader::ReadLine(bool skipComments) {
    if (!m_pFile) return -1;
    for (;;) {
        int bytes = 0;
        const int rc = m_pFile->Read(m_Line.data(), int(m_Line.size() * 2), &bytes);
        if (rc == 1) {
            m_Line[0] = 0;
            m_nLineLength = 0;
            // A table whose file ends before any row was emptied or cut
            // (its owner may still take it as a table of nothing).
            if (m_nRows == 0 && !m_bEndLogged) {
                // Remembered so that calling again at the end does not repeat the warning.
                m_bEndLogged = true;
                CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                    u"%s holds no rows (line %d ends it)\n", m_strPath, m_nLineNumber);
            }
            return 1;
        }
        // Counted before comments are skipped, so the number matches the line's position in the
        // file.
        ++m_nLineNumber;
        if (rc != 0) {
            m_Line[0] = 0;
            m_nLineLength = 0;
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"%s: line %d is longer than %d characters\n", m_strPath,
                                                m_nLineNumber, int(m_Line.size()) - 1);
            return -1;
        }
        // Converts bytes to characters without the terminator: 6 bytes give 3 units and a length
        // of 2.
        m_nLineLength = bytes / 2 - 1;
        // A table's rows end with a line end; a last row without one is
        // where a cut file stops.
        if (m_pFile->LastLineUnended() && m_nLineLength > 0)
            CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                u"%s: line %d ends the file without a line end (the file may be cut)\n",
                                                m_strPath, m_nLineNumber);
        // A '#' marks a comment only as the very first character. Skipped comments do not count as
        // rows, and blank lines are returned but not counted either.
        if (skipComments && m_Line[0] == u'#') continue;
        if (m_nLineLength > 0) ++m_nRows;
        return 0;
    }
}

// Consumes the remaining pieces of an overlong line. Returns 0 once its line end is reached and 1
// at the end of the file or on failure. With 4 units of room and the line "abcdefghij", ReadLine
// used up "abcd"; this takes "efgh", which is again too long, and then "ij", which ends the line.
int CU16TableReader::SkipRestOfLine() {
    if (!m_pFile) return 1;
    for (;;) {
        int bytes = 0;
        const int rc = m_pFile->Read(m_Line.data(), int(m_Line.size() * 2), &bytes);
        // An overlong piece reports a nonzero byte count and keeps the loop going. An error with 0
        // bytes made no progress, so it has to end the loop.
        if (rc == 0 || rc == 1 || bytes == 0) {
            m_Line[0] = 0;
            m_nLineLength = 0;
            return rc == 0 ? 0 : 1;
        }
    }
}

// Passes over overlong lines, which ReadLine has already logged. It never returns -1: a closed
// reader or a failed skip gives 1, so callers can loop until the result is nonzero.
int CU16TableReader::ReadLineSkippingLong(bool skipComments) {
    for (;;) {
        const int rc = ReadLine(skipComments);
        if (rc >= 0) return rc;
        if (!m_pFile || SkipRestOfLine() != 0) return 1;
    }
}

// Splits the current line and returns the number of parts found. The array must have room for
// maxParts strings.
int CU16TableReader::Split(KBasicString* parts, int maxParts, char16_t delimiter) const {
    return KParseWideStringToToken(m_Line.data(), parts, delimiter, maxParts);
}

// Calls onLine for each line until the end. Returns 0 when the whole file was read, and -1 when
// opening fails, a line is too long, or onLine returns false to stop early.
int ReadU16Table(const char16_t* path, int lineUnits, const std::function<bool(CU16TableReader&)>& onLine,
                 EFileSource source) {
    CU16TableReader table(lineUnits);
    if (table.Open(path, source) != 0) return -1;
    int rc;
    while ((rc = table.ReadLine()) == 0)
        if (!onLine(table)) return -1;
    return rc == 1 ? 0 : -1;
}

// --- companion file names ----------------------------------------------------

namespace {

// Index of the extension's '.' in the last path component, or the length.
size_t ExtensionStart(std::u16string_view path) {
    const size_t slash = path.find_last_of(u"\\/");
    const size_t dot = path.rfind(u'.');
    // A dot before the last separator belongs to a folder: in "..\data\list" the last dot is at
    // index 1, so the name has no extension and the suffix goes at the end.
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash)) return path.size();
    return dot;
}

// Inserting "_R2" into "data\Item.dat" gives "data\Item_R2.dat". A null path yields the suffix
// alone.
KBasicString InsertBeforeExtension(const char16_t* tablePath, std::u16string_view suffix) {
    const std::u16string_view path = tablePath ? std::u16string_view(tablePath) : std::u16string_view();
    const size_t at = ExtensionStart(path);
    std::u16string result(path.substr(0, at));
    result += suffix;
    result += path.substr(at);
    return KBasicString(std::u16string_view(result));
}

std::u16string Number(int n) {
    // A decimal int needs at most 11 characters and a terminator, well within this buffer.
    char16_t digits[66];
    IntToWideString(n, digits, 10);
    return std::u16string(digits);
}

}  // namespace

KBasicString MakeRegionTablePath(const char16_t* tablePath, int region) {
    return InsertBeforeExtension(tablePath, u"_R" + Number(region));
}

// Region 2 turns "Item.dat" into "ItemExt_R2.dat".
KBasicString MakeExtensionTablePath(const char16_t* tablePath, int region) {
    return InsertBeforeExtension(tablePath, u"Ext_R" + Number(region));
}

// Folder "Data", name "Item", extension ".dat", region 2 and language 3 give
// "Data\R2\L3\Item_R2_L3.dat". The extension must bring its own dot. Null parts count as empty.
KBasicString MakeLanguageTablePath(const char16_t* folder, const char16_t* name, const char16_t* extension, int region,
                                   int language) {
    std::u16string path(folder ? folder : u"");
    // A separator is added only where the folder lacks one; an empty folder gets none, so the path
    // stays relative.
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path += u'\\';
    const std::u16string r = Number(region), l = Number(language);
    path += u"R" + r + u"\\L" + l + u"\\";
    path += name ? name : u"";
    path += u"_R" + r + u"_L" + l;
    path += extension ? extension : u"";
    return KBasicString(std::u16string_view(path));
}
