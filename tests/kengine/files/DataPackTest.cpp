/*
 * Builds data packs in a scratch tree, registers them with the shared CRiriDataPackManager and
 * reads entries back through CEncryFileSetIO, both directly and in chunks through CBinaryFileIO. A
 * pack has to be written before Init or RegReadPackFile reads it, and the entries can be looked up
 * after that. Damage is made by altering a well-formed pack: raw bytes are cut or changed, or the
 * index is descrambled, edited and scrambled again. Faults in the header or index layout stop
 * registration, while faults in an entry's data show only when that entry is fetched.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/FileIO.h"
#include "files/FileScramble.h"
#include "FileTestTree.h"
#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "files/Lzma86.h"
#include "files/RiriDataPackManager.h"

using GameTreeWriter::Bytes;
using GameTreeWriter::DataPackSource;

namespace {

// Every 13th byte depends on the seed and the others cycle through 'a' to 'g', so the data
// compresses yet differs between seeds. Sample(3, 1) is 1, 'b', 'c'.
Bytes Sample(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t((i % 13 == 0) ? seed + i : 'a' + i % 7);
    return b;
}

// Edits index entry i of a built pack in place: descrambles the index, lets
// 'edit' change the entry and then 'editRaw' its stored bytes, scrambles again.
template <class Edit, class EditRaw>
void EditIndex(Bytes& pack, size_t i, Edit edit, EditRaw editRaw) {
    uint32_t count = 0;
    std::memcpy(&count, pack.data(), 4);
    uint8_t* index = pack.data() + RIRIDATAPACK_HEADER_SIZE;
    // The scramble works on 32-bit words over the index as a whole, so all entries are descrambled
    // together even when only one is edited. The same word count and arguments must be used to
    // scramble it again.
    const size_t words = size_t(count) * RIRIDATAPACK_INDEX_ENTRY_SIZE / 4;
    uint8_t* raw = index + i * RIRIDATAPACK_INDEX_ENTRY_SIZE;
    DescrambleFileWords(index, words, 0, 0);
    SRiriDataPackIndexEntry entry;
    ReadRiriDataPackIndexEntry(raw, entry);
    edit(entry);
    WriteRiriDataPackIndexEntry(entry, raw);
    // This runs after the entry has been written back. In the other order, the structure would
    // overwrite the raw bytes just placed there.
    editRaw(raw);
    ScrambleFileWords(index, words, 0, 0);
}
template <class Edit>
void EditIndexEntry(Bytes& pack, size_t i, Edit edit) {
    EditIndex(pack, i, edit, [](uint8_t*) {});
}

// Reads a whole entry through CEncryFileSetIO in chunks of 'chunk' bytes.
Bytes ReadEntry(const char16_t* name, int chunk) {
    CBinaryFileIO file(new CEncryFileSetIO());
    // A failed open returns the same empty result as an empty entry, so callers compare against
    // data that isn't empty.
    if (file.Open(name, u"rb") != 0) return {};
    Bytes out;
    std::vector<uint8_t> buf(static_cast<size_t>(chunk));
    // The last chunk may be short, and only the n bytes delivered are appended: 300 bytes in
    // chunks of 64 arrive as four full reads and one of 44.
    int n = 0;
    while (file.Read(buf.data(), chunk, &n) == 0) out.insert(out.end(), buf.begin(), buf.begin() + n);
    return out;
}

class DataPackTest : public ::testing::Test {
protected:
    void WritePack(const std::string& relative, const Bytes& pack) { m_Tree.Write(relative, pack); }
    // The instance is fetched anew on each call and never stored, because Destroy removes it and a
    // kept pointer would dangle.
    CRiriDataPackManager* Pack() { return CRiriDataPackManager::Instance(); }
    FileTestTree m_Tree;
};

TEST_F(DataPackTest, EntriesRoundTripByExactName) {
    const std::vector<DataPackSource> sources = {
        {"..\\RiriData\\Common1\\BoundingBox.KDat", Sample(5000, 1)},
        {"..\\RiriData\\ClientSide1\\Empty.KDat", {}},
        {"..\\RiriData\\ClientSide1\\Odd.bin", Sample(7, 2)},
        {std::string("..\\RiriData\\Caf\xE9.KDat"), Sample(300, 3)},
    };
    WritePack("RiriData_pak", GameTreeWriter::BuildDataPack(sources));
    ASSERT_EQ(Pack()->Init(), 0);
    EXPECT_EQ(Pack()->GetEntryCount(), 4);
    EXPECT_EQ(Pack()->GetPackFileCount(), 1);

    // The sizes cover single bytes, chunks not aligned to words, a split inside the 5000-byte
    // entry (4096 + 904) and a buffer larger than any entry.
    for (int chunk : {1, 3, 4096, 100000}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(ReadEntry(u"..\\RiriData\\Common1\\BoundingBox.KDat", chunk), sources[0].data);
        EXPECT_EQ(ReadEntry(u"..\\RiriData\\ClientSide1\\Odd.bin", chunk), sources[2].data);
    }
    // Bytes 0x80-0xFF of a name widen to the units of the same value.
    EXPECT_EQ(ReadEntry(u"..\\RiriData\\Caf\u00E9.KDat", 64), sources[3].data);

    CEncryFileSetIO io;
    EXPECT_EQ(io.GetFileSize(), -1);
    uint8_t b;
    EXPECT_EQ(io.Read(&b, 1), -1);
    ASSERT_EQ(io.Open(u"..\\RiriData\\ClientSide1\\Empty.KDat", u"rb"), 0);
    EXPECT_EQ(io.GetFileSize(), 0);
    // On an open empty entry a read succeeds with 0 bytes. The value -1 is kept for misuse: no
    // open entry, a length of zero or a null buffer.
    EXPECT_EQ(io.Read(&b, 1), 0);
    EXPECT_EQ(io.Read(&b, 0), -1);
    EXPECT_EQ(io.Read(nullptr, 1), -1);
    EXPECT_EQ(io.Write(&b, 1), 0);
    io.Close();
    EXPECT_EQ(io.GetFileSize(), -1);

    // Lookups are by exact text: no case folding, no separator mapping.
    for (const char16_t* other : {u"..\\RiriData\\Common1\\boundingbox.KDat", u"../RiriData/Common1/BoundingBox.KDat",
                                  u"..\\RiriData\\Common1\\BoundingBox.KDat ", u"RiriData\\Common1\\BoundingBox.KDat"}) {
        EXPECT_EQ(io.Open(other, u"rb"), -1);
        EXPECT_EQ(Pack()->GetEncryFileSetFP(other), nullptr);
    }
}

TEST_F(DataPackTest, EmptyPackRegistersAndFindsNothing) {
    WritePack("RiriData_pak", GameTreeWriter::BuildDataPack({}));
    ASSERT_EQ(Pack()->Init(), 0);
    EXPECT_EQ(Pack()->GetEntryCount(), 0);
    EXPECT_EQ(Pack()->GetEncryFileSetFP(u"..\\RiriData\\x.KDat"), nullptr);
}

TEST_F(DataPackTest, DuplicateNameFailsInitAndLeavesNothingOfThatPack) {
    WritePack("Good_pak", GameTreeWriter::BuildDataPack({{"..\\A.KDat", Sample(10, 1)}}));
    WritePack("RiriData_pak",
              GameTreeWriter::BuildDataPack({{"..\\B.KDat", Sample(10, 2)}, {"..\\B.KDat", Sample(10, 3)}}));
    ASSERT_EQ(Pack()->RegReadPackFile(u"../Good_pak"), 0);
    KLogCapture log;
    EXPECT_EQ(Pack()->RegReadPackFile(u"../RiriData_pak"), -1);
    EXPECT_TRUE(log.Contains(u"PackFile FileName[..\\B.KDat] 已經存在, 請檢查!!!")) << log.Dump();
    // The count is back to the one entry of Good_pak. The first B.KDat of the refused pack was
    // unique when it was read, but it is not left behind.
    EXPECT_EQ(Pack()->GetEntryCount(), 1);
    EXPECT_EQ(Pack()->GetPackFileCount(), 1);
    EXPECT_EQ(Pack()->FindEntry(u"..\\B.KDat"), nullptr);
    EXPECT_EQ(ReadEntry(u"..\\A.KDat", 64), Sample(10, 1));
    // A name already registered by another pack is a duplicate too.
    WritePack("Again_pak", GameTreeWriter::BuildDataPack({{"..\\A.KDat", Sample(10, 1)}}));
    EXPECT_EQ(Pack()->RegReadPackFile(u"../Again_pak"), -1);
    // Init starts afresh: packs and entries of before are gone.
    EXPECT_EQ(Pack()->Init(), -1);
    // Init reads RiriData_pak, which still holds the duplicate, and fails. A.KDat from Good_pak is
    // gone as well, because the clearing doesn't depend on the outcome.
    EXPECT_EQ(Pack()->GetEntryCount(), 0);
    EXPECT_EQ(Pack()->GetPackFileCount(), 0);
}

TEST_F(DataPackTest, DamagedPacksAreRefusedWithALogLine) {
    const Bytes good = GameTreeWriter::BuildDataPack({{"..\\A.KDat", Sample(100, 1)}, {"..\\B.KDat", Sample(50, 2)}});
    // Only the leading count changes while the two real entries stay, so the announced index no
    // longer agrees with the file.
    auto withCount = [&](uint32_t count) {
        Bytes b = good;
        std::memcpy(b.data(), &count, 4);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        const char16_t* message;
    } cases[] = {
        {"short header", Bytes(good.begin(), good.begin() + 7), u"RegReadPackFile error - 2"},
        {"index past the file", withCount(3), u"RegReadPackFile error - 3"},
        {"count over the index room", withCount(8193), u"entry count 8193 above 8192"},
        {"huge count", withCount(0xFFFFFFFFu), u"entry count"},
        {"entry data past the file", Bytes(good.begin(), good.end() - 40), u"lies outside the pack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePack("RiriData_pak", c.bytes);
        KLogCapture log;
        EXPECT_EQ(Pack()->Init(), -1);
        EXPECT_TRUE(log.Contains(c.message)) << log.Dump();
        EXPECT_EQ(Pack()->GetEntryCount(), 0);
    }
    KLogCapture log;
    EXPECT_EQ(Pack()->RegReadPackFile(u"../NoSuchPack"), -1);
    EXPECT_TRUE(log.Contains(u"RegReadPackFile error - 1"));
}

TEST_F(DataPackTest, NamesAreForcedToEndInsideTheirField) {
    Bytes pack = GameTreeWriter::BuildDataPack({{"..\\A.KDat", Sample(20, 1)}});
    // Filling 253 bytes leaves the name without a terminator. Registration goes on with a warning
    // and forces an end inside the field, so the entry answers to the first 252 characters.
    EditIndex(pack, 0, [](SRiriDataPackIndexEntry&) {}, [](uint8_t* raw) { std::memset(raw, 'n', 253); });
    WritePack("RiriData_pak", pack);
    KLogCapture log;
    ASSERT_EQ(Pack()->Init(), 0);
    EXPECT_TRUE(log.Contains(u"unterminated name")) << log.Dump();
    const std::u16string name(252, u'n');
    EXPECT_EQ(ReadEntry(name.c_str(), 64), Sample(20, 1));
}

TEST_F(DataPackTest, DamagedEntriesAreNotDelivered) {
    const Bytes data = Sample(3000, 9);
    const Bytes good = GameTreeWriter::BuildDataPack({{"..\\A.KDat", data}});
    auto expectRefused = [&](const char* what, const Bytes& pack) {
        SCOPED_TRACE(what);
        WritePack("RiriData_pak", pack);
        // Init must succeed here, since the index itself is well formed. The refusal belongs to
        // the fetch, and the log line has to name the entry.
        ASSERT_EQ(Pack()->Init(), 0);
        KLogCapture log;
        EXPECT_EQ(Pack()->GetEncryFileSetFP(u"..\\A.KDat"), nullptr);
        EXPECT_TRUE(log.Contains(u"CRiriDataPackManager::GetEncryFileSetFP [..\\A.KDat]")) << log.Dump();
        CEncryFileSetIO io;
        EXPECT_EQ(io.Open(u"..\\A.KDat", u"rb"), -1);
    };
    // The index's unpacked size differs from the one in the Lzma86 header.
    Bytes b = good;
    EditIndexEntry(b, 0, [](SRiriDataPackIndexEntry& e) { e.dwUnpackedSize -= 1; });
    expectRefused("size mismatch", b);
    // An announced size beyond the limit allocates nothing.
    b = good;
    EditIndexEntry(b, 0, [](SRiriDataPackIndexEntry& e) { e.dwUnpackedSize = 0x7FFFFFFF; });
    expectRefused("size beyond the limit", b);
    // Wrong keys: the restored bytes are noise.
    b = good;
    EditIndexEntry(b, 0, [](SRiriDataPackIndexEntry& e) { e.wTableKey ^= 1; });
    expectRefused("wrong keys", b);
    // Too short to hold an Lzma86 header.
    b = good;
    EditIndexEntry(b, 0, [](SRiriDataPackIndexEntry& e) { e.dwPackedSize = 10; });
    expectRefused("packed size 10", b);
    // Damaged compressed bytes.
    b = good;
    // XOR with a nonzero value is certain to change each of these 100 bytes, and the pack's length
    // stays as it was.
    for (size_t i = b.size() - 200; i < b.size() - 100; ++i) b[i] ^= 0xA5;
    expectRefused("damaged data", b);
    // Stored words are read whole: a pack cut inside the last word's padding.
    Bytes odd = GameTreeWriter::BuildDataPack({{"..\\A.KDat", Sample(3, 1)}});
    SRiriDataPackIndexEntry e{};
    // The editor serves as a reader here: it copies the entry out and writes it back unchanged.
    EditIndexEntry(odd, 0, [&](SRiriDataPackIndexEntry& entry) { e = entry; });
    // With a packed size that is a multiple of 4 there would be no padding to cut, and the last
    // check would test nothing.
    ASSERT_NE(e.dwPackedSize % 4, 0u);
    WritePack("RiriData_pak", odd);
    ASSERT_EQ(Pack()->Init(), 0);
    EXPECT_EQ(ReadEntry(u"..\\A.KDat", 64), Sample(3, 1));
    // The cut keeps every packed byte and drops only the filler: a packed size of 30 would be
    // stored as 32, and the last 2 bytes would go. The intact pack was read just before, so the
    // missing padding alone causes the refusal.
    expectRefused("padding cut off", Bytes(odd.begin(), odd.begin() + e.dwOffset + e.dwPackedSize));
}

TEST_F(DataPackTest, DestroyClosesEverythingAndClearsTheInstance) {
    WritePack("RiriData_pak", GameTreeWriter::BuildDataPack({{"..\\A.KDat", Sample(20, 1)}}));
    ASSERT_EQ(Pack()->Init(), 0);
    // An entry opened before Destroy keeps its own decoded copy.
    CBinaryFileIO file(new CEncryFileSetIO());
    ASSERT_EQ(file.Open(u"..\\A.KDat", u"rb"), 0);
    Pack()->Destroy();
    EXPECT_FALSE(CRiriDataPackManager::Exists());
    uint8_t buf[32];
    int n = 0;
    // Asking for 32 bytes of a 20-byte entry is a success that reports 20, even though the manager
    // is already gone.
    EXPECT_EQ(file.Read(buf, 32, &n), 0);
    EXPECT_EQ(n, 20);
    // A fresh instance knows nothing until it is initialised.
    EXPECT_EQ(Pack()->GetEntryCount(), 0);
}

}  // namespace
