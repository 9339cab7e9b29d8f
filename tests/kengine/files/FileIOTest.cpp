/*
 * Checks the engine's file reading and writing against real files in a temporary game tree. The
 * layers build on each other: a byte source (plain, scrambled or pack) hands out raw bytes, a file
 * object owns one source and turns its counts into status codes, and the table reader cuts UTF-16
 * text into rows and columns. Raw sources return a byte count, 0 at the end and -1 on failure;
 * text and table reads return 0 for a line, 1 at the end and -1 on failure. Relative paths start
 * in the tree's Game folder, so data tables are reached through "..\\RiriData".
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/FileIO.h"
#include "FileTestTree.h"
#include "GameTreeWriter.h"
#include "core/KException.h"
#include "KLogCapture.h"
#include "files/KSystemConfig.h"

using GameTreeWriter::Bytes;

namespace {

// With the mark on, even empty text gives two bytes, the byte-order mark alone; with it off, five
// letters give exactly 10 bytes.
Bytes U16(std::u16string_view text, bool mark = true) { return GameTreeWriter::Utf16Text(text, mark); }

// Every line of a text file through CU16TextFileIO with a buffer of 'units'.
struct LineRead {
    std::vector<std::u16string> lines;
    // Byte lengths as the reader reports them, terminator included: "first" gives (5 + 1) * 2 =
    // 12.
    std::vector<int> lengths;
    // The code that ended the loop: 1 for a normal end of file, -1 for a line that could not be
    // delivered.
    int last = 0;
};
// A failed open is recorded but does not stop the helper, which must return a value and so cannot
// use ASSERT. Lines are copied up to their terminator, so the buffer can be reused for the next
// one.
LineRead ReadAllLines(const char16_t* path, int units) {
    LineRead r;
    CU16TextFileIO file(new CNormalIO());
    EXPECT_EQ(file.Open(path, u"rb"), 0);
    std::vector<char16_t> buf(static_cast<size_t>(units));
    int len = 0;
    // Read takes the buffer's room in bytes, not in characters, hence units * 2.
    while ((r.last = file.Read(buf.data(), units * 2, &len)) == 0) {
        r.lines.emplace_back(buf.data());
        r.lengths.push_back(len);
    }
    return r;
}

TEST(FileIOTest, PlainSourceOpensReadsWritesAndMeasures) {
    FileTestTree tree;
    tree.Write("RiriData/Common1/Data.bin", Bytes{1, 2, 3, 4, 5});

    CNormalIO io;
    // Before any successful Open, size, read and write all answer -1 rather than 0, so a closed
    // source is not mistaken for an empty file.
    EXPECT_EQ(io.GetFileSize(), -1);
    uint8_t buf[8] = {};
    EXPECT_EQ(io.Read(buf, 4), -1);
    EXPECT_EQ(io.Write(buf, 4), -1);
    EXPECT_EQ(io.Open(u"..\\RiriData\\Common1\\Missing.bin", u"rb"), -1);
    EXPECT_EQ(io.Open(u"..\\RiriData\\Common1", u"rb"), -1);  // a folder is no file
    // Game paths resolve with any letter case.
    ASSERT_EQ(io.Open(u"..\\ririDATA\\common1\\data.BIN", u"rb"), 0);
    EXPECT_EQ(io.GetFileSize(), 5);
    // Asking for more than is left is no failure: 8 wanted, 5 there, 5 returned. Only the next
    // read answers 0.
    EXPECT_EQ(io.Read(buf, 8), 5);
    EXPECT_EQ(io.Read(buf, 8), 0);
    io.Close();
    EXPECT_EQ(io.GetFileSize(), -1);

    CBinaryFileIO writer(new CNormalIO());
    ASSERT_EQ(writer.Open(u"..\\RiriData\\Out.bin", u"wb"), 0);
    int n = -1;
    EXPECT_EQ(writer.Write("abc", 3, &n), 0);
    EXPECT_EQ(n, 3);
    // The file is closed before the tree reads it back, so the check sees what really reached the
    // disk.
    writer.Close();
    EXPECT_EQ(tree.Read("RiriData/Out.bin"), (Bytes{'a', 'b', 'c'}));

    CBinaryFileIO reader(new CNormalIO());
    ASSERT_EQ(reader.Open(u"..\\RiriData\\Out.bin", u"rb"), 0);
    // The file object splits the source's single result in two: the status is returned and the
    // count goes to n. A short read of 3 out of 8 is still a success, but reading zero bytes at
    // the end is a failure.
    EXPECT_EQ(reader.Read(buf, 8, &n), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(reader.Read(buf, 8, &n), -1);  // nothing left
    EXPECT_EQ(n, 0);
    EXPECT_EQ(reader.Read(nullptr, 8, &n), -1);
}

TEST(FileIOTest, FileObjectOwnsAndDeletesItsSource) {
    FileTestTree tree;
    tree.Write("Game/a.txt", Bytes{'x'});
    // Without a source each call fails cleanly with -1, so callers need no check of their own
    // before Open.
    CBinaryFileIO none;
    int n = 0;
    uint8_t b;
    EXPECT_EQ(none.Open(u"a.txt", u"rb"), -1);
    EXPECT_EQ(none.GetFileSize(), -1);
    EXPECT_EQ(none.Read(&b, 1, &n), -1);
    EXPECT_EQ(none.Write(&b, 1, &n), -1);

    CBinaryFileIO file(new CNormalIO());
    ASSERT_EQ(file.Open(u"a.txt", u"rb"), 0);
    EXPECT_EQ(file.GetFileSize(), 1);
    file.Close();
    // Close gives up the source itself, not just the open file. The object therefore cannot be
    // opened again, unlike a bare source, which the scrambled test reopens after Close.
    EXPECT_EQ(file.GetIOBase(), nullptr);
    file.Close();  // nothing left to close
    EXPECT_EQ(file.GetFileSize(), -1);
    EXPECT_EQ(file.Open(u"a.txt", u"rb"), -1);
}

TEST(FileIOTest, TextWriteAddsTheByteOrderMark) {
    FileTestTree tree;
    CU16TextFileIO file(new CNormalIO());
    ASSERT_EQ(file.Open(u"Out.txt", u"wb"), 0);
    const Bytes text = U16(u"abcde", false);  // 10 bytes
    int written = 0;
    // The caller passes text without a mark and the count includes the one added: 2 + 10 = 12.
    // Code comparing the count with what it passed in must allow for those two bytes.
    EXPECT_EQ(file.Write(text.data(), int(text.size()), &written), 0);
    EXPECT_EQ(written, 12);
    file.Close();
    const Bytes stored = tree.Read("Game/Out.txt");
    ASSERT_EQ(stored.size(), 12u);
    EXPECT_EQ(stored[0], 0xFF);
    EXPECT_EQ(stored[1], 0xFE);
    EXPECT_EQ(Bytes(stored.begin() + 2, stored.end()), text);
    EXPECT_EQ(file.Write(text.data(), int(text.size()), &written), -1);  // source gone
}

TEST(FileIOTest, TextLinesSkipMarkAndCarriageReturns) {
    FileTestTree tree;
    // The mark inside "second" must vanish just like the one at the start. The hex escape ends at
    // the 'o' because that is no hex digit; a letter from a to f there would become part of the
    // number.
    Bytes content = U16(u"first\r\n\r\nsec\xFEFFond\r\n#\nlast");
    content.push_back('z');  // a lone odd byte at the end is no character
    tree.Write("Game/t.txt", content);
    const LineRead r = ReadAllLines(u"t.txt", 1024);
    // An empty line is still a line, and "last" is delivered although no line feed follows it. The
    // "#" line is kept too, since skipping comments is the table reader's work, not this layer's.
    EXPECT_EQ(r.lines, (std::vector<std::u16string>{u"first", u"", u"second", u"#", u"last"}));
    EXPECT_EQ(r.lengths, (std::vector<int>{12, 2, 14, 4, 10}));
    EXPECT_EQ(r.last, 1);
}

// A source that hands out its bytes at most 'piece' at a time, counting its
// reads: the text reader takes its bytes in blocks, whatever pieces come.
class PieceSource : public CIOBase {
public:
    PieceSource(Bytes bytes, int piece) : m_Bytes(std::move(bytes)), m_nPiece(piece) {}
    // Nothing needs opening: the bytes are there from construction, and the test reads without
    // calling Open first.
    int Open(const char16_t*, const char16_t*) override { return 0; }
    void Flush() override {}
    int Read(void* buffer, int count) override {
        ++reads;
        // The smallest of the request, the piece size and what is left. At the end the last term
        // is 0, so Read returns 0 and goes on doing so.
        const size_t n = std::min({size_t(count), size_t(m_nPiece), m_Bytes.size() - m_nAt});
        std::memcpy(buffer, m_Bytes.data() + m_nAt, n);
        m_nAt += n;
        return int(n);
    }
    int Write(const void*, int) override { return -1; }
    void Close() override {}
    int GetFileSize() override { return int(m_Bytes.size()); }
    // Public so that the test can look at it through its own pointer while the file object owns
    // the source.
    int reads = 0;

private:
    Bytes m_Bytes;
    // Never passes m_Bytes.size(), which keeps the unsigned subtraction in Read from wrapping.
    size_t m_nAt = 0;
    int m_nPiece;
};

TEST(FileIOTest, TextLinesAreTheSameAcrossTheReadBlocksEdges) {
    // Lines around the read block's edges (a carriage return, a mark and
    // a line feed falling on them), then a last line with a lone odd byte.
    const int block = CU16TextFileIO::kReadBlock / 2;  // units
    std::vector<std::u16string> expected;
    std::u16string text;
    for (int length : {block - 2, 1, block - 1, 0, block, 3, 2 * block + 1, 5}) {
        std::u16string line(size_t(length), u'a');
        // Letters run through the alphabet instead of repeating one, so a character lost, doubled
        // or moved at a block edge changes the line and not only its length.
        for (size_t i = 0; i < line.size(); ++i) line[i] = char16_t(u'a' + i % 26);
        expected.push_back(line);
        // Lines longer than two letters get a carriage return and a mark after the second one. The
        // expected line has neither, so the reader must drop both wherever they fall; "abc" is
        // stored as "ab", the two extra units, then "c".
        text += line.size() > 2 ? line.substr(0, 2) + u"\r\xFEFF" + line.substr(2) : line;
        text += u"\r\n";
    }
    expected.push_back(u"end");
    text += u"end";
    Bytes content = U16(text);
    content.push_back('z');
    struct Case {
        int piece;
        const char* what;
    };
    // Pieces of 1 and 3 bytes split characters in half between two reads, so the reader has to
    // carry the odd byte over. The last size is larger than a block, so the piece limit does not
    // cut a block short.
    for (const Case& c : {Case{1, "a byte at a time"}, Case{3, "odd pieces"}, Case{4096, "pages"},
                          Case{CU16TextFileIO::kReadBlock + 1, "whole blocks"}}) {
        SCOPED_TRACE(c.what);
        // The file object takes ownership. The raw pointer is good only while the file is alive
        // and not closed, which covers the check of the read count below.
        auto* source = new PieceSource(content, c.piece);
        CU16TextFileIO file(source);
        // Room for the longest line, 2 * block + 1 units, and its terminator.
        std::vector<char16_t> buf(size_t(3 * block));
        std::vector<std::u16string> lines;
        int len = 0, rc = 0;
        while ((rc = file.Read(buf.data(), int(buf.size() * 2), &len)) == 0) {
            lines.emplace_back(buf.data());
            EXPECT_EQ(len, int(lines.back().size() + 1) * 2);
        }
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(file.Read(buf.data(), int(buf.size() * 2), &len), 1);  // the end stays the end
        // Small pieces need many reads whatever the reader does, so the count is bounded only for
        // large ones.
        if (c.piece > 1000) EXPECT_LT(source->reads, 40);  // blocks, not a call per character
    }
}

TEST(FileIOTest, LineMustFitTheBufferWithItsTerminator) {
    FileTestTree tree;
    // 1023 letters and the terminator fill the 1024 units exactly; one letter more needs 1025.
    tree.Write("Game/fits.txt", U16(std::u16string(1023, u'a') + u"\n"));
    tree.Write("Game/long.txt", U16(std::u16string(1024, u'a') + u"\n"));
    LineRead fits = ReadAllLines(u"fits.txt", 1024);
    ASSERT_EQ(fits.lines.size(), 1u);
    EXPECT_EQ(fits.lines[0].size(), 1023u);
    EXPECT_EQ(fits.last, 1);
    LineRead tooLong = ReadAllLines(u"long.txt", 1024);
    // An overlong line is not cut to size or handed out in parts: nothing is delivered and the
    // result is -1, not the 1 of a normal end.
    EXPECT_TRUE(tooLong.lines.empty());
    EXPECT_EQ(tooLong.last, -1);

    CU16TextFileIO none;
    char16_t buf[4];
    // Starts at 7 so that the reset to 0 on failure can be seen.
    int len = 7;
    EXPECT_EQ(none.Read(buf, 8, &len), -1);
    EXPECT_EQ(len, 0);
}

TEST(FileIOTest, ScrambledSourceDeliversThePlainBytes) {
    FileTestTree tree;
    Bytes plain(37);
    // The step 11 is odd, so the 37 values are all different even after wrapping at 256, and a
    // byte delivered from the wrong place shows.
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t(i * 11 + 3);
    tree.Write("Game/s.inc", GameTreeWriter::BuildScrambledFile(plain, 0xF3, 0x07FE));

    // Data is scrambled in words of 4 bytes, and these sizes lie below, on and above that. With 3,
    // the second read covers bytes 3 to 5, so it starts in one word and ends in the next; 64 takes
    // the whole file at once.
    for (int chunk : {1, 2, 3, 4, 5, 7, 8, 64}) {
        SCOPED_TRACE(chunk);
        CEncryedIO io;
        ASSERT_EQ(io.Open(u"s.inc", u"rb"), 0);
        // The plain size, not the stored one, which also has the header and the padding of the
        // last word.
        EXPECT_EQ(io.GetFileSize(), 37);
        Bytes got;
        uint8_t buf[64];
        int n;
        while ((n = io.Read(buf, chunk)) > 0) got.insert(got.end(), buf, buf + n);
        // The loop also stops on -1, so this tells a proper end from a failed read.
        EXPECT_EQ(n, 0);
        EXPECT_EQ(got, plain);
    }

    // Plain size 5: 3 bytes, then the 2 left (the read ends inside the last
    // word and still returns its bytes), then the end.
    tree.Write("Game/five.inc", GameTreeWriter::BuildScrambledFile(Bytes{10, 20, 30, 40, 50}));
    CEncryedIO io;
    ASSERT_EQ(io.Open(u"five.inc", u"rb"), 0);
    uint8_t buf[8];
    EXPECT_EQ(io.Read(buf, 3), 3);
    EXPECT_EQ(io.Read(buf + 3, 3), 2);
    EXPECT_EQ(Bytes(buf, buf + 5), (Bytes{10, 20, 30, 40, 50}));
    EXPECT_EQ(io.Read(buf, 3), 0);
    EXPECT_EQ(io.Read(nullptr, 3), -1);
    // A write on the open source reports 0 bytes instead of failing, and the size read after
    // reopening shows that the file did not grow.
    EXPECT_EQ(io.Write(buf, 3), 0);
    io.Close();
    EXPECT_EQ(io.Read(buf, 3), -1);
    EXPECT_EQ(io.GetFileSize(), -1);
    // The source is read only: a write mode does not truncate the file.
    ASSERT_EQ(io.Open(u"five.inc", u"wb"), 0);
    EXPECT_EQ(io.GetFileSize(), 5);
}

TEST(FileIOTest, ScrambledSourceRefusesDamagedHeaders) {
    FileTestTree tree;
    // Nine bytes do not fill whole words, so three words (12 bytes) are stored with 3 bytes to
    // spare. That leaves room for a size that is wrong yet close.
    const Bytes good = GameTreeWriter::BuildScrambledFile(Bytes(9, 0x41));  // 7 + 12 bytes
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"short header", Bytes(good.begin(), good.begin() + 6)},
        {"words cut short", Bytes(good.begin(), good.end() - 1)},
        {"size past the words", [&] {
             Bytes b = good;
             // Claims 13 plain bytes while the three stored words hold at most 12. Sizes from 10
             // to 12 would still fit the words, so 13 is the first that must be refused.
             b[0] = 13;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.Write("Game/bad.inc", c.bytes);
        KLogCapture log;
        CEncryedIO io;
        EXPECT_EQ(io.Open(u"bad.inc", u"rb"), -1);
        // Exactly one error for each refusal; the capture is made anew in each round, so earlier
        // cases do not add to the count.
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u) << log.Dump();
        EXPECT_EQ(io.GetFileSize(), -1);
    }
}

TEST(FileIOTest, TableReaderSkipsCommentsAndFailsOnOverlongLines) {
    FileTestTree tree;
    tree.Write("RiriData/T.KDat", U16(u"#id\tname\n#\n1\tone\r\n2\ttwo\n"));
    CU16TableReader table;
    ASSERT_EQ(table.Open(u"..\\RiriData\\T.KDat"), 0);
    KBasicString cols[4];
    ASSERT_EQ(table.ReadLine(), 0);
    EXPECT_EQ(table.LineNumber(), 3);
    // Returns the columns found, not the room offered: 2 of 4.
    EXPECT_EQ(table.Split(cols, 4), 2);
    EXPECT_EQ(cols[0], u"1");
    EXPECT_EQ(cols[1], u"one");
    ASSERT_EQ(table.ReadLine(), 0);
    EXPECT_EQ(std::u16string(table.Line()), u"2\ttwo");
    // Counted in characters without the terminator, unlike the byte lengths of the text reader
    // below it.
    EXPECT_EQ(table.LineLength(), 5);
    EXPECT_EQ(table.ReadLine(), 1);

    // A line longer than the buffer fails the load with a message naming the file.
    tree.Write("RiriData/Long.KDat", U16(u"1\tok\n" + std::u16string(40, u'x') + u"\n3\tafter\n"));
    // A buffer of 32 units holds 31 characters and the terminator, which is where the 31 in the
    // message comes from.
    CU16TableReader small(32);
    ASSERT_EQ(small.Open(u"..\\RiriData\\Long.KDat"), 0);
    EXPECT_EQ(small.ReadLine(), 0);
    KLogCapture log;
    EXPECT_EQ(small.ReadLine(), -1);
    EXPECT_TRUE(log.Contains(u"..\\RiriData\\Long.KDat: line 2 is longer than 31 characters")) << log.Dump();

    int rows = 0;
    // One bad line fails the whole table, even though the callback has already been given row 1.
    // Callers that fill a store row by row can be left with a partly filled one after -1.
    EXPECT_EQ(ReadU16Table(u"..\\RiriData\\Long.KDat", 32, [&](CU16TableReader&) { return ++rows, true; }), -1);
    // A callback returning false ends the reading with -1, here at the row that starts with '2'.
    EXPECT_EQ(ReadU16Table(u"..\\RiriData\\T.KDat", 1024, [&](CU16TableReader& t) { return t.Line()[0] != u'2'; }), -1);
    EXPECT_EQ(ReadU16Table(u"..\\RiriData\\Missing.KDat", 1024, [&](CU16TableReader&) { return true; }), -1);
    // Reset because the failed load above had already counted its first row.
    rows = 0;
    EXPECT_EQ(ReadU16Table(u"..\\RiriData\\T.KDat", 1024, [&](CU16TableReader&) { return ++rows, true; }), 0);
    EXPECT_EQ(rows, 2);
}

// Each file read leaves where its reading stopped; a failed step names
// every file it could not open and every file it read since it began (a
// candidate another followed only when nothing else is named), and a last
// row without a line end is logged as a cut.
TEST(FileIOTest, AFailedStepNamesTheFilesItReadAndWhereReadingStopped) {
    FileTestTree tree;
    tree.Write("RiriData/T.KDat", U16(u"#id\tname\n1\tone\n2\ttwo\n3\tthree\n"));
    tree.Write("RiriData/Cut.KDat", U16(u"1\tone\n2\tt"));
    tree.Write("RiriData/B.bin", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    struct Case {
        const char* what;
        // A void function, as ASSERT needs: a failed ASSERT leaves only the step, and the checks
        // after it still run. The step's readers are destroyed when it returns, so what is logged
        // later must come from a record that outlives them.
        std::function<void()> step;
        std::vector<std::u16string> named;  // the step's lines
        std::u16string read;                // a line of the reading itself
    };
    const Case cases[] = {
        {"a table left at its third line",
         [] {
             CU16TableReader table;
             ASSERT_EQ(table.Open(u"..\\RiriData\\T.KDat"), 0);
             ASSERT_EQ(table.ReadLine(), 0);
             ASSERT_EQ(table.ReadLine(), 0);
         },
         {u"S failed after reading ..\\RiriData\\T.KDat, reading stopped at line 3\n"},
         u""},
        {"a table read whole, then a binary file left after 4 bytes",
         [] {
             EXPECT_EQ(ReadU16Table(u"..\\RiriData\\T.KDat", 1024, [](CU16TableReader&) { return true; }), 0);
             CBinaryFileIO file(new CNormalIO());
             ASSERT_EQ(file.Open(u"..\\RiriData\\B.bin", u"rb"), 0);
             uint8_t bytes[4];
             int n = 0;
             ASSERT_EQ(file.Read(bytes, 4, &n), 0);
         },
         {u"S failed after reading ..\\RiriData\\T.KDat, read to its end (line 4)\n",
          u"S failed after reading ..\\RiriData\\B.bin, reading stopped at byte 4\n"},
         u""},
        {"a missing table, then one read whole",
         [] {
             CU16TableReader table;
             // Returns the index of the candidate that opened. The missing first one is an
             // expected miss and is not named, because the file that followed it is.
             EXPECT_EQ(table.OpenFirst({u"..\\RiriData\\T_R3.KDat", u"..\\RiriData\\Cut.KDat"}), 1);
             while (table.ReadLine() == 0) {
             }
         },
         {u"S failed after reading ..\\RiriData\\Cut.KDat, read to its end (line 2)\n"},
         u"..\\RiriData\\Cut.KDat: line 2 ends the file without a line end (the file may be cut)\n"},
        {"only a missing table",
         [] {
             CU16TableReader table;
             EXPECT_EQ(table.Open(u"..\\RiriData\\Missing.KDat"), -1);
         },
         {u"S failed after reading ..\\RiriData\\Missing.KDat, which cannot be opened\n"},
         u""},
        // The missing one is named first, though a whole file was read too.
        {"a missing table beside one read whole",
         [] {
             EXPECT_EQ(ReadU16Table(u"..\\RiriData\\T.KDat", 1024, [](CU16TableReader&) { return true; }), 0);
             CU16TableReader table;
             EXPECT_EQ(table.Open(u"..\\RiriData\\Missing.KDat"), -1);
         },
         {u"S failed after reading ..\\RiriData\\Missing.KDat, which cannot be opened\n",
          u"S failed after reading ..\\RiriData\\T.KDat, read to its end (line 4)\n"},
         u""},
        {"every candidate missing: the last is named",
         [] {
             CU16TableReader table;
             EXPECT_EQ(table.OpenFirst({u"..\\RiriData\\T_R3.KDat", u"..\\RiriData\\None.KDat"}), -1);
         },
         {u"S failed after reading ..\\RiriData\\None.KDat, which cannot be opened\n"},
         u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KLogCapture log;
        // Taken before the step, so files read by earlier cases stay out of this one's report.
        const uint64_t serial = FileReadSerial();
        c.step();
        if (!c.read.empty()) EXPECT_TRUE(log.Contains(c.read)) << log.Dump();
        // Must be checked before the report is logged: at this point the capture may hold only
        // what the reading itself wrote.
        EXPECT_EQ(log.Size(), c.read.empty() ? 0u : 1u) << log.Dump();
        EXPECT_EQ(LogFileReadStopSince(serial, u"S", 13), int(c.named.size()));
        for (const std::u16string& line : c.named) EXPECT_TRUE(log.Contains(line)) << log.Dump();
        // Together with the search for each expected line, this count rules out extra files being
        // named.
        EXPECT_EQ(log.Count(u"S failed after reading"), c.named.size());
    }
    // A step that read nothing names nothing.
    KLogCapture log;
    // The serial is taken at the moment of the call, so no read can fall after it.
    EXPECT_EQ(LogFileReadStopSince(FileReadSerial(), u"S", 13), 0);
    EXPECT_EQ(log.Size(), 0u);
}

// A table whose file ends before its first row (emptied, cut after its
// byte-order mark or its comment head, blank lines only) is named once as
// holding no rows; a table with a row, or one of its comments read as
// lines, is not.
TEST(FileIOTest, ATableThatEndsBeforeAnyRowIsNamedOnce) {
    FileTestTree tree;
    struct Case {
        const char* what;
        Bytes bytes;
        bool skipComments;
        std::u16string logged;  // empty: nothing logged
    };
    const Bytes mark = U16(u"");
    // The number in each message is the count of lines the file held. No bytes at all give 0, a
    // lone mark gives 1, and "\r\n\n" gives 2, as the end after the last line feed is not counted
    // as a further line.
    const Case cases[] = {
        {"emptied", Bytes{}, true, u"..\\RiriData\\E.KDat holds no rows (line 0 ends it)\n"},
        {"only its byte-order mark", mark, true, u"..\\RiriData\\E.KDat holds no rows (line 1 ends it)\n"},
        {"blank lines", U16(u"\r\n\n"), true, u"..\\RiriData\\E.KDat holds no rows (line 2 ends it)\n"},
        {"cut after its comment head", U16(u"# id\tname\n# note\n"), true,
         u"..\\RiriData\\E.KDat holds no rows (line 2 ends it)\n"},
        {"comments read as lines", U16(u"# id\tname\n"), false, u""},
        {"one row", U16(u"# id\n1\tone\n"), true, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree.Write("RiriData/E.KDat", c.bytes);
        KLogCapture log;
        CU16TableReader table;
        ASSERT_EQ(table.Open(u"..\\RiriData\\E.KDat"), 0);
        while (table.ReadLine(c.skipComments) == 0) {
        }
        // Asked again at the end: still the end, and no second line.
        EXPECT_EQ(table.ReadLine(c.skipComments), 1);
        EXPECT_EQ(log.Count(u"holds no rows"), c.logged.empty() ? 0u : 1u) << log.Dump();
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.logged)) << log.Dump();
            EXPECT_EQ(log.CountAtLevel(LOG_WARNING), 1u) << log.Dump();
        }
        // Opened again, the table is named again.
        ASSERT_EQ(table.Open(u"..\\RiriData\\E.KDat"), 0);
        while (table.ReadLine(c.skipComments) == 0) {
        }
        // The same capture now holds both messages: the warning is given once for each Open, not
        // once for each reader object or path.
        EXPECT_EQ(log.Count(u"holds no rows"), c.logged.empty() ? 0u : 2u) << log.Dump();
    }
}

TEST(FileIOTest, TableReadsTheSameFromPlainFilesAndFromThePack) {
    FileTestTree tree;
    // Mixes what the two sources must treat alike: a comment between rows, carriage returns, and a
    // last row whose third column is empty.
    const Bytes table = U16(u"#id\tname\tvalue\r\n10\tsword\t1.5\r\n11\tshield\t2\r\n# note\r\n12\thelm\t\r\n");
    const Bytes region = U16(u"10\tsabre\t9\n");
    tree.Write("RiriData/Common1/Item.KDat", table);
    tree.Write("RiriData/Common1/Item_R3.KDat", region);
    // The pack is built from the folder as it stands now, so both tables have to be written first.
    // The prefix makes the stored names match the game paths used to open them.
    ASSERT_TRUE(GameTreeWriter::WriteDataPack(
        tree.Root() / "RiriData_pak", GameTreeWriter::CollectDataPackFolder(tree.Root() / "RiriData", "..\\RiriData\\")));

    auto readTable = [](const char16_t* path) {
        std::vector<std::vector<std::u16string>> rows;
        EXPECT_EQ(ReadU16Table(path, 1024, [&](CU16TableReader& t) {
                      KBasicString cols[3];
                      // A row with any other number of columns fails the table. Columns are copied
                      // into strings of their own because cols is gone when the callback returns.
                      if (t.Split(cols, 3) != 3) return false;
                      rows.push_back({std::u16string(cols[0].View()), std::u16string(cols[1].View()),
                                      std::u16string(cols[2].View())});
                      return true;
                  }),
                  0);
        return rows;
    };
    // One shared object for the whole process, so a test sets the switch itself before it depends
    // on it.
    KSystemConfig* config = KSystemConfig::Instance();
    config->m_bDataEncrypted = 0;
    const auto plain = readTable(u"..\\RiriData\\Common1\\Item.KDat");
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[1][1], u"shield");
    // A trailing tab still makes a column: "12\thelm\t" splits into 3, the last one empty.
    EXPECT_EQ(plain[2][2], u"");

    // The pack manager is set up before the switch sends table reads to the pack.
    ASSERT_EQ(CRiriDataPackManager::Instance()->Init(), 0);
    config->m_bDataEncrypted = 1;
    EXPECT_EQ(readTable(u"..\\RiriData\\Common1\\Item.KDat"), plain);

    // The region form is tried first, the plain table is the fallback; both
    // sources agree on which exists.
    for (int encrypted : {0, 1}) {
        config->m_bDataEncrypted = encrypted;
        CU16TableReader reader;
        // Only the _R3 table exists, so region 3 opens candidate 0 and region 4 falls back to
        // candidate 1, the plain table.
        const KBasicString r3 = MakeRegionTablePath(u"..\\RiriData\\Common1\\Item.KDat", 3);
        const KBasicString r4 = MakeRegionTablePath(u"..\\RiriData\\Common1\\Item.KDat", 4);
        EXPECT_EQ(reader.OpenFirst({r3.c_str(), u"..\\RiriData\\Common1\\Item.KDat"}), 0);
        ASSERT_EQ(reader.ReadLine(), 0);
        EXPECT_EQ(std::u16string(reader.Line()), u"10\tsabre\t9");
        EXPECT_EQ(reader.OpenFirst({r4.c_str(), u"..\\RiriData\\Common1\\Item.KDat"}), 1);
    }
    // Pack names are exact: another spelling finds nothing in the pack.
    config->m_bDataEncrypted = 1;
    CU16TableReader reader;
    // The same difference in letter case is accepted for plain files, so a misspelt path can work
    // from the folder and fail only once the pack is in use.
    EXPECT_EQ(reader.Open(u"..\\RiriData\\common1\\Item.KDat"), -1);
    EXPECT_EQ(reader.Open(u"../RiriData/Common1/Item.KDat"), -1);
}

TEST(FileIOTest, CompanionTableNames) {
    EXPECT_EQ(MakeRegionTablePath(u"..\\RiriData\\Common2\\NPCAttr.KDat", 6), u"..\\RiriData\\Common2\\NPCAttr_R6.KDat");
    // "Ext" goes directly after the name and the region after that, both ahead of the extension.
    EXPECT_EQ(MakeExtensionTablePath(u"..\\RiriData\\Common2\\NPCAttr.KDat", 3),
              u"..\\RiriData\\Common2\\NPCAttrExt_R3.KDat");
    // The dot in the folder name is not taken for an extension; a file name without one gets its
    // suffix at the very end.
    EXPECT_EQ(MakeRegionTablePath(u"..\\Ri.riData\\Table", 2), u"..\\Ri.riData\\Table_R2");
    // Region and language appear twice, as the folders R3\\L1 and again in the file name.
    EXPECT_EQ(MakeLanguageTablePath(u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide", u"StringInfo", u".KDat", 3, 1),
              u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\R3\\L1\\StringInfo_R3_L1.KDat");
}

TEST(FileIOTest, SourceFollowsTheDataPackSwitch) {
    FileTestTree tree;
    KSystemConfig* config = KSystemConfig::Instance();
    config->m_bDataEncrypted = 0;
    // The caller owns the source it gets. The kind is chosen when it is created, so each change of
    // the switch is followed by a new call.
    std::unique_ptr<CIOBase> plain(CreateFileSource(EFileSource::DataTable));
    EXPECT_NE(dynamic_cast<CNormalIO*>(plain.get()), nullptr);
    config->m_bDataEncrypted = 1;
    std::unique_ptr<CIOBase> packed(CreateFileSource(EFileSource::DataTable));
    EXPECT_NE(dynamic_cast<CEncryFileSetIO*>(packed.get()), nullptr);
    // The switch is still 1 here, yet this kind gets its own source and is not sent to the pack.
    std::unique_ptr<CIOBase> scrambled(CreateFileSource(EFileSource::Scrambled));
    EXPECT_NE(dynamic_cast<CEncryedIO*>(scrambled.get()), nullptr);
}

}  // namespace
