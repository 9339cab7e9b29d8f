#pragma once
// File objects over byte sources.
//
// A byte source (CIOBase) delivers raw bytes: CNormalIO from a plain file,
// CEncryedIO from a single scrambled file (".INC" and the like), and
// CEncryFileSetIO from an entry of the data pack ("../RiriData_pak"). A file
// object (CFileIOBase) owns one source and gives it a format: CU16TextFileIO
// reads UTF-16 text line by line and writes whole UTF-16 texts,
// CBinaryFileIO reads and writes raw blocks. The caller picks the source, so
// one reader serves plain, scrambled and packed data alike:
//
//     CU16TextFileIO file(CreateFileSource(EFileSource::DataTable));
//     if (file.Open(u"..\\RiriData\\Common1\\Foo.KDat", u"rb") != 0) ...
//
// Paths are game paths (backslashes, relative to the game folder). Plain and
// scrambled files are found through the case-insensitive game-path resolver;
// data-pack entries are looked up by their exact text.
//
// Data tables are normally read through CU16TableReader (below), which skips
// comments, reports over-long lines and splits lines into columns.
//
// File objects are not shared between threads; each user makes its own.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/FileReadStops.h"
#include "core/KBasicString.h"

struct SRiriDataPackOpenEntry;

// The size of an open file in bytes, with its position back at the start;
// -1 when it cannot be measured.
int64_t MeasureFile(std::FILE* f);

// --- byte sources -----------------------------------------------------------

class CIOBase {
public:
    virtual ~CIOBase() = default;
    // Opens a game path with a C mode ("rb", "wb", ...). 0 or -1.
    virtual int Open(const char16_t* path, const char16_t* mode) = 0;
    virtual void Flush() = 0;
    // Bytes transferred, 0 at the end, -1 when nothing is open.
    virtual int Read(void* buffer, int count) = 0;
    virtual int Write(const void* buffer, int count) = 0;
    virtual void Close() = 0;
    // The size of the data in bytes, -1 when nothing is open.
    virtual int GetFileSize() = 0;
};

// A plain file.
class CNormalIO : public CIOBase {
public:
    CNormalIO() = default;
    ~CNormalIO() override;
    int Open(const char16_t* path, const char16_t* mode) override;
    void Flush() override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    void Close() override;
    int GetFileSize() override;

    std::FILE* m_pFile = nullptr;
    int32_t m_nFileSize = 0;  // measured at Open
};

// A single scrambled file: a 7-byte header (plain size u32, rotation key u8,
// table key u16, little-endian) and then the plain bytes as scrambled 32-bit
// little-endian words (FileScramble.h); the last word may carry up to three
// bytes past the plain size, which are ignored. Read only.
class CEncryedIO : public CIOBase {
public:
    static constexpr int kHeaderSize = 7;

    CEncryedIO() = default;
    ~CEncryedIO() override;
    // Opens for reading whatever the mode says. Checks the header too: a file shorter than 7 bytes, or one
    // whose words cannot hold the plain size it announces, is refused (-1,
    // logged).
    int Open(const char16_t* path, const char16_t* mode) override;
    void Flush() override {}
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override { return 0; }
    void Close() override;
    int GetFileSize() override;

    std::FILE* m_pFile = nullptr;
    uint32_t m_dwPlainSize = 0;
    uint16_t m_wTableKey = 0;
    uint8_t m_byRotationKey = 0;
    uint32_t m_dwCurrentWord = 0;   // already descrambled
    uint32_t m_dwWordBytesLeft = 0; // bytes of the current word not yet delivered
    uint32_t m_dwPosition = 0;      // bytes delivered so far
};

// An entry of the data pack, decoded whole into memory at Open. Read only.
class CEncryFileSetIO : public CIOBase {
public:
    CEncryFileSetIO();
    ~CEncryFileSetIO() override;
    // Looks the path up in the data pack by its exact text (the mode is
    // ignored): 0 when the entry exists and decoded, -1 otherwise.
    int Open(const char16_t* path, const char16_t* mode) override;
    void Flush() override {}
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override { return 0; }
    void Close() override;
    int GetFileSize() override;

    std::unique_ptr<SRiriDataPackOpenEntry> m_pEntry;
};

// --- file objects ----------------------------------------------------------

class CFileIOBase {
public:
    // Takes ownership of the source (may be null; see SetIOBase).
    explicit CFileIOBase(CIOBase* source = nullptr) : m_pIOBase(source) {}
    virtual ~CFileIOBase();
    CFileIOBase(const CFileIOBase&) = delete;
    CFileIOBase& operator=(const CFileIOBase&) = delete;

    // Replaces the source (an old one is closed and deleted) and owns the new one.
    void SetIOBase(CIOBase* source);
    CIOBase* GetIOBase() const { return m_pIOBase; }

    // The source's Open; -1 without a source.
    virtual int Open(const char16_t* path, const char16_t* mode);
    virtual int Read(void* buffer, int size, int* outCount) = 0;
    virtual int Write(const void* buffer, int size, int* outCount) = 0;
    // The source's size; -1 without a source.
    virtual int GetFileSize();
    virtual void Flush();
    // Closes and deletes the source; a second Close does nothing.
    virtual void Close();

    CIOBase* m_pIOBase = nullptr;

protected:
    // What a file opened for reading has given so far, for the record of
    // where its reading stopped (see LastFileReadStop): lines for text,
    // bytes for raw blocks.
    void CountRead(int64_t units, bool atEnd);
    void LeaveRead();
    KBasicString m_strReadPath;
    int64_t m_nReadUnits = 0;
    bool m_bReading = false;
    bool m_bReadToEnd = false;
    bool m_bCountsLines = false;
};

// UTF-16 little-endian text.
class CU16TextFileIO : public CFileIOBase {
public:
    explicit CU16TextFileIO(CIOBase* source = nullptr) : CFileIOBase(source) { m_bCountsLines = true; }

    // Reads one line into 'buffer' (size in bytes): the byte-order mark and
    // carriage returns are skipped wherever they occur, a line feed ends the
    // line, and the line is stored zero-terminated. Results:
    //    0  a line; *outLength = its bytes including the terminator
    //    1  end of file, nothing read (*outLength = 0)
    //   -1  no source or buffer, or the line does not fit with its terminator
    //       (size / 2 units were read; *outLength = their bytes)
    // A last line without a line feed is still returned with 0.
    int Read(void* buffer, int size, int* outLength) override;
    // Writes the byte-order mark and then the text (size bytes) in one write.
    // *outCount = bytes written. 0 when all size + 2 bytes were written.
    int Write(const void* text, int size, int* outCount) override;

    // Whether the line the last Read returned ended at the end of the file
    // rather than with a line feed.
    bool LastLineUnended() const { return m_bLastLineUnended; }

    // The source's bytes are taken in blocks (kReadBlock) and the lines cut
    // from them: the same lines as two bytes at a time, without a call into
    // the source per character. Opening, closing or a write drops what was
    // taken and not yet read.
    int Open(const char16_t* path, const char16_t* mode) override;
    void Close() override;

    static constexpr int kReadBlock = 16384;

private:
    // The next two bytes of the source into 'unit'; false at its end (a lone
    // odd byte left over is no character).
    bool NextUnit(char16_t& unit);
    void DropReadAhead();
    // One WARNING per file that holds units no UTF-16 text holds (a lone
    // surrogate), naming the file and the line.
    void ReportBadText();

    bool m_bInLongLine = false;  // the last Read stopped inside a line too long for its buffer
    bool m_bLastLineUnended = false;
    bool m_bAfterHighSurrogate = false;  // the last unit read was a high surrogate
    bool m_bBadTextReported = false;
    std::unique_ptr<uint8_t[]> m_pReadAhead;  // kReadBlock bytes once the first line is read
    CIOBase* m_pReadAheadSource = nullptr;    // the source the bytes came from
    int m_nReadAheadPos = 0;
    int m_nReadAheadEnd = 0;
};

// Raw bytes.
class CBinaryFileIO : public CFileIOBase {
public:
    using CFileIOBase::CFileIOBase;

    // 0 when at least one byte was read; -1 when none was, without a source
    // or with a null buffer. *outCount = bytes read.
    int Read(void* buffer, int count, int* outCount) override;
    // 0 when all count bytes were written, else -1. *outCount = bytes written.
    int Write(const void* buffer, int count, int* outCount) override;
};

// --- where reading stopped -------------------------------------------------

// Where reading stopped: core/FileReadStops.h (every file object below
// leaves its record there when it closes).

// --- choosing the source ---------------------------------------------------

enum class EFileSource {
    DataTable,  // the data pack when the system configuration's DATAENCRYPTED is on, else a plain file
    Plain,      // CNormalIO
    Scrambled,  // CEncryedIO
    Pack,       // CEncryFileSetIO
};

// A new source of the kind (the caller hands it to a file object).
CIOBase* CreateFileSource(EFileSource source);

// --- data tables -----------------------------------------------------------

// Reads a UTF-16 table (".KDat" and the like) line by line.
//
//     CU16TableReader table;
//     if (table.Open(path) != 0) { log; fail; }
//     KBasicString cols[12];
//     int rc;
//     while ((rc = table.ReadLine()) == 0) {
//         if (table.Split(cols, 12) != 12) { log; fail; }
//         ...
//     }
//     if (rc < 0) fail;   // an over-long line, already logged
//
// A line that does not fit the line buffer makes the table damaged: ReadLine
// logs it with the file name and line number and answers -1, so the owner
// fails its load instead of taking the lines before it as the whole table.
class CU16TableReader {
public:
    // The line buffer holds lineUnits UTF-16 units, terminator included:
    // 1024 for most tables (lines of at most 1023 characters).
    explicit CU16TableReader(int lineUnits = 1024);
    ~CU16TableReader();
    CU16TableReader(const CU16TableReader&) = delete;
    CU16TableReader& operator=(const CU16TableReader&) = delete;

    // Opens the table through a new source of the kind. 0 or -1; a missing
    // file is not logged here (the owner names it in its own message).
    int Open(const char16_t* path, EFileSource source = EFileSource::DataTable);
    // Opens the first of the paths that opens (a region form, then the plain
    // one...). The index of the path that opened, or -1 when none did.
    int OpenFirst(std::initializer_list<const char16_t*> paths, EFileSource source = EFileSource::DataTable);
    void Close();
    bool IsOpen() const;

    // Reads the next line; with skipComments, lines whose first unit is '#'
    // are passed over. 0 a line (Line()), 1 end of the table, -1 a line longer
    // than the buffer (logged) or no table open. A last line without a line
    // end (a cut file) is logged as a warning with its number, and so is a
    // table that ends before any row (an emptied or cut file), once.
    int ReadLine(bool skipComments = true);
    // After ReadLine answered -1 for an over-long line: reads on to the end
    // of that line, so that the next ReadLine starts at the line after it.
    // 0, or 1 at the end of the table.
    int SkipRestOfLine();
    // ReadLine for tables that pass over an over-long line (already logged)
    // and go on with the next one: 0 a line, 1 the end of the table.
    int ReadLineSkippingLong(bool skipComments = true);
    // The line just read (zero-terminated) and its length in characters.
    const char16_t* Line() const { return m_Line.data(); }
    int LineLength() const { return m_nLineLength; }
    // 1-based number of the line just read in the file, comments counted.
    int LineNumber() const { return m_nLineNumber; }
    bool IsComment() const { return m_Line[0] == u'#'; }
    // Splits the current line at the delimiter into parts[0..maxParts-1]
    // (KParseWideStringToToken); the part count.
    int Split(KBasicString* parts, int maxParts, char16_t delimiter = u'\t') const;

    const KBasicString& GetPath() const { return m_strPath; }

private:
    std::unique_ptr<CU16TextFileIO> m_pFile;
    std::vector<char16_t> m_Line;
    int m_nLineLength = 0;
    int m_nLineNumber = 0;
    int m_nRows = 0;             // rows (not comments, not blank) handed out since the table opened
    bool m_bEndLogged = false;   // the warning of a table without rows was logged
    KBasicString m_strPath;
};

// The whole-table pattern: opens the table, hands every line that is not a
// comment to onLine, and stops at the end. 0 when every line was accepted;
// -1 when the table cannot be opened, a line is too long, or onLine answers
// false for a line (the owner logs why).
int ReadU16Table(const char16_t* path, int lineUnits, const std::function<bool(CU16TableReader&)>& onLine,
                 EFileSource source = EFileSource::DataTable);

// Names of a table's companion files.
//   region form:    "..\X\Foo.KDat" -> "..\X\Foo_R3.KDat"   (read in place of the plain table)
//   extension form: "..\X\Foo.KDat" -> "..\X\FooExt_R3.KDat" (adds or overrides rows)
// The extension is everything from the last '.' of the file name; a name
// without one gets the suffix at its end.
KBasicString MakeRegionTablePath(const char16_t* tablePath, int region);
KBasicString MakeExtensionTablePath(const char16_t* tablePath, int region);
// Translated tables live in folders per region and language:
//   folder + "R<r>\L<l>\" + name + "_R<r>_L<l>" + extension
// e.g. (u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\", u"StringInfo", u".KDat", 3, 1)
//   -> "..\RiriData\ClientSide2\MultiLangData_ClientSide\R3\L1\StringInfo_R3_L1.KDat"
KBasicString MakeLanguageTablePath(const char16_t* folder, const char16_t* name, const char16_t* extension, int region,
                                   int language);
