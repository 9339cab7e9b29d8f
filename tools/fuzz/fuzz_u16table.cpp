// UTF-16 tables and scrambled files are outside input: any bytes must read
// as lines (or be refused) without an out-of-bounds access, through the
// plain and the scrambled source.
//
// Input: one control byte (line buffer size, comment handling, chunk size),
// then the file.
#include "FileFuzzSupport.h"
#include "files/FileIO.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace GameTreeWriter;
    const Bytes table = Utf16Text(u"#id\tname\r\n1\tone\r\n\r\n#\n2\ttwo\tthree\n" + std::u16string(70, u'x'));
    FileFuzz::PlantSeeds(*argc, *argv,
                         {FileFuzz::Prefixed(0x13, table), FileFuzz::Prefixed(0x00, BuildScrambledFile(table)),
                          FileFuzz::Prefixed(0x42, BuildScrambledFile(Bytes{1, 2, 3, 4, 5}))});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("u16table");
    FileFuzz::WriteFile(root / "Game" / "t.KDat", data + 1, size - 1);
    const uint8_t control = data[0];
    static const int kUnits[] = {2, 3, 17, 64, 1024, 1, 0, 2048};
    const int units = kUnits[control & 7];
    const int bufferUnits = units < 2 ? 2 : units;  // the reader's smallest buffer
    const bool skipComments = (control & 8) != 0;

    CU16TableReader table(units);
    if (table.Open(u"t.KDat", EFileSource::Plain) == 0) {
        KBasicString parts[16];
        int rc;
        while ((rc = table.ReadLine(skipComments)) == 0) {
            if (table.LineLength() < 0 || table.LineLength() >= bufferUnits || table.Line()[table.LineLength()] != 0)
                __builtin_trap();
            if (table.Split(parts, 16) > 16) __builtin_trap();
        }
    }

    // The same bytes as a scrambled file, read in chunks and as text lines.
    CEncryedIO scrambled;
    if (scrambled.Open(u"t.KDat", u"rb") == 0) {
        const int plainSize = scrambled.GetFileSize();
        const int chunk = 1 + (control >> 4);
        uint8_t buf[16];
        int total = 0, n;
        while ((n = scrambled.Read(buf, chunk)) > 0) {
            if (n > chunk) __builtin_trap();
            total += n;
        }
        if (n < 0 || total != plainSize) __builtin_trap();
    }
    CU16TextFileIO text(new CEncryedIO());
    if (text.Open(u"t.KDat", u"rb") == 0) {
        char16_t line[33];
        int length = 0;
        while (text.Read(line, int(sizeof(line)), &length) == 0)
            if (length > int(sizeof(line))) __builtin_trap();
    }
    return 0;
}
