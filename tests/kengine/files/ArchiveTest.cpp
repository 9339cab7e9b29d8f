/*
 * Exercises CKArchive and CArchiveManager end to end against real files in a temporary game tree.
 * A test writes raw bytes or a built package into the tree, opens it through the manager and reads
 * blocks back, or saves through a callback and inspects the stored bytes. The manager, its
 * archive, the exception history and the decode figures are shared by the whole process, so the
 * fixture resets the first three around each test and the threading test compares figures before
 * and after. Loading a block has a fixed order: attach a handle, seek, set m_nBlockSize to the
 * stored size, then call ReadBlock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

#include "files/Archive.h"
#include "FileTestTree.h"
#include "GameTreeWriter.h"
#include "core/KException.h"
#include "KByteOrder.h"
#include "KLogCapture.h"
#include "files/KSystemConfig.h"
#include "files/Lzma86.h"
#include "PlatformText.h"

using GameTreeWriter::ArchiveBlock;
using GameTreeWriter::ArchiveObject;
using GameTreeWriter::Bytes;

namespace {

Bytes Le32(uint32_t v) {
    Bytes out;
    KByteWriter(out).WriteU32(v);
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Reads four bytes starting at 'at' with no bounds check, so the buffer must hold at least at + 4
// bytes.
uint32_t WordAt(const Bytes& b, size_t at) { return LoadLe32(b.data() + at); }

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This setting lives in a process-wide object and is not put back in TearDown. The code
        // book tests rely on it: it resolves to RiriData/ClientSide1/MatCodeBook in the tree.
        KSystemConfig::Instance()->m_pszMatCodeBookPath = u"..\\RiriData\\ClientSide1\\MatCodeBook\\";
        ASSERT_EQ(CArchiveManager::Instance()->Init(), 0);
        ResetExceptionHistory();
    }
    void TearDown() override {
        // The manager holds state between calls, such as m_nCodeBookVersion, so it is destroyed
        // after each test and SetUp starts again with Init.
        CArchiveManager::Destroy();
        ResetExceptionHistory();
    }
    CArchiveManager* Manager() { return CArchiveManager::Instance(); }

    // A load-mode archive over a file of the tree holding 'bytes'.
    std::FILE* OpenBytes(const Bytes& bytes) {
        // The same file is rewritten on each call, so a handle from an earlier call should be
        // closed first. The caller owns the returned handle and ends it with fclose, or through
        // Close on the archive it was attached to.
        m_Tree.Write("Game/raw.bin", bytes);
        return Manager()->GetFileHandle(ARCHIVE_FULLPATH, u"raw.bin", false);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the files outlive the
    // manager that opens them.
    FileTestTree m_Tree;
};

TEST_F(ArchiveTest, PackageBlocksReadAtVersions4999And5000) {
    Bytes big(100000);
    // Each period of 251 bytes holds 128 'k's, then 123 bytes taken from the index modulo 256. The
    // two periods differ, so the varying runs shift: the first starts at 128, the second at index
    // 379, stored as 123. The long runs are what lets the block shrink below half at version 5000.
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i % 251 < 128 ? 'k' : i);
    ArchiveBlock first;
    // The two final bytes matter: they are what is left when an 8-byte load is refused further
    // down.
    first.U32(7).F32(1.5f).String(u"hello").String(u"").U16(0xBEEF);
    for (int32_t version : {4999, 5000}) {
        SCOPED_TRACE(version);
        const Bytes package = GameTreeWriter::BuildArchivePackage(
            version, {ArchiveObject{u"SYS.001", first.bytes()}, ArchiveObject{u"BIG", big}});
        m_Tree.Write("Archives/Textures/SYS.kwtx", package);

        std::FILE* file = Manager()->GetFileHandle(ARCHIVE_TEXTURE, u"SYS", false);
        ASSERT_NE(file, nullptr);
        std::vector<SArchiveCatalogRecord> records;
        int32_t count = 0, fileVersion = 0;
        // Reading the catalogue leaves the handle open, and the same handle is then attached to
        // the archive.
        ASSERT_EQ(CArchiveManager::GetArchiveCatalog(file, records, &count, &fileVersion), 0);
        EXPECT_EQ(fileVersion, version);
        ASSERT_EQ(count, 2);
        EXPECT_EQ(std::u16string(records[0].szName), u"SYS.001");
        EXPECT_EQ(std::u16string(records[1].szName), u"BIG");
        // Stored as they are below 5000, compressed from 5000.
        if (version < ARCHIVE_COMPRESSED_VERSION)
            EXPECT_EQ(records[1].dwBlockSize, big.size());
        else
            EXPECT_LT(records[1].dwBlockSize, big.size() / 2);

        CKArchive archive;
        archive.Attach(version, CKArchive::MODE_LOAD, file);
        ASSERT_EQ(archive.Seek(int32_t(records[0].dwBlockOffset)), 0);
        // ReadBlock takes the number of stored bytes from this field, so it must be set from the
        // catalogue record before the call.
        archive.m_nBlockSize = int32_t(records[0].dwBlockSize);
        ASSERT_EQ(archive.ReadBlock(), 0);
        EXPECT_EQ(archive.GetBlockSize(), int32_t(first.bytes().size()));
        // After ReadBlock the two sizes mean different things: GetBlockSize is the unpacked
        // length, while m_nPackedSize keeps the length in the file. They can agree at 4999, where
        // blocks are stored as they are.
        EXPECT_EQ(archive.m_nPackedSize, int32_t(records[0].dwBlockSize));
        uint32_t u = 0;
        float f = 0;
        KBasicString s1, s2;
        uint16_t tail = 0;
        EXPECT_TRUE(archive.LoadU32(u));
        EXPECT_TRUE(archive.LoadF32(f));
        EXPECT_EQ(archive.KWStringLoad(s1), 0);
        EXPECT_EQ(archive.KWStringLoad(s2), 0);
        EXPECT_EQ(u, 7u);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(s1, u"hello");
        EXPECT_TRUE(s2.IsEmpty());
        // 8 bytes wanted, 2 left: nothing is read.
        uint8_t eight[8];
        EXPECT_EQ(archive.SerializeLoad(eight, 8), 0);
        // Succeeds only if the refused 8-byte load left the read position alone; a partial read
        // would have used up these two bytes.
        EXPECT_TRUE(archive.LoadU16(tail));
        EXPECT_EQ(tail, 0xBEEF);
        // The block is now used up, so even a single byte is refused.
        EXPECT_EQ(archive.SerializeLoad(eight, 1), 0);

        ASSERT_EQ(archive.Seek(int32_t(records[1].dwBlockOffset)), 0);
        archive.m_nBlockSize = int32_t(records[1].dwBlockSize);
        // The first block is still held here, so this also covers reading a new block over an old
        // one without calling FreeBlock.
        ASSERT_EQ(archive.ReadBlock(), 0);
        ASSERT_EQ(archive.GetBlockSize(), int32_t(big.size()));
        EXPECT_EQ(Bytes(archive.GetBlock(), archive.GetBlock() + big.size()), big);
        // Ownership of the buffer moves to 'taken'. The archive then holds no block, so GetBlock
        // gives null and FreeBlock reports -1 as there is nothing to free.
        KBlockPtr taken = archive.DetachBlock();
        EXPECT_NE(taken, nullptr);
        EXPECT_EQ(archive.GetBlock(), nullptr);
        EXPECT_EQ(archive.FreeBlock(), -1);
        archive.Close();
    }
}

TEST_F(ArchiveTest, SavedBlocksRoundTripThroughTheManager) {
    for (int32_t version : {4999, 5000}) {
        SCOPED_TRACE(version);
        Bytes payload(5000);
        // The pattern repeats every 256 bytes, so 5000 bytes compress well and the size check
        // below can hold.
        for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i * 7);
        ASSERT_EQ(Manager()->Save(ARCHIVE_FULLPATH, u"..\\Archives\\Levels\\Test.kwsc",
                                  [&](CKArchive* a) {
                                      // The version is written before BeginSaveBlock so that it
                                      // stays uncompressed at the front of the file, where a
                                      // reader needs it to know how to treat the rest.
                                      a->SaveI32(version);
                                      const bool block = version >= ARCHIVE_COMPRESSED_VERSION;
                                      if (block) a->BeginSaveBlock();
                                      a->KWStringSave(KBasicString(u"Level One"));
                                      a->SaveU32(uint32_t(payload.size()));
                                      a->SerializeSaveBlock(payload.data(), int(payload.size()));
                                      a->SaveF32(-2.25f);
                                      // The callback's result becomes the result of Save, so a
                                      // failed EndSaveBlock fails the save. Below 5000 the values
                                      // went out unpacked and there is no block to end.
                                      return block ? a->EndSaveBlock() : 0;
                                  }),
                  0);
        const Bytes stored = m_Tree.Read("Archives/Levels/Test.kwsc");
        EXPECT_EQ(int32_t(WordAt(stored, 0)), version);
        if (version >= ARCHIVE_COMPRESSED_VERSION) {
            // The packed file is laid out as version in bytes 0 to 3, filter byte at 4, LZMA
            // properties at 5 and dictionary size in bytes 6 to 9.
            EXPECT_LT(stored.size(), payload.size());
            EXPECT_EQ(stored[4], 0);     // no branch filter
            // LZMA packs its three settings as (pb * 5 + lp) * 9 + lc, here (2 * 5 + 0) * 9 + 3 =
            // 93 = 0x5D.
            EXPECT_EQ(stored[5], 0x5D);  // lc 3, lp 0, pb 2
            EXPECT_EQ(WordAt(stored, 6), LZMA86_SAVE_DICTIONARY);
        }

        KBasicString name;
        Bytes read(payload.size());
        float tail = 0;
        const int result = Manager()->Open(ARCHIVE_FULLPATH, u"..\\Archives\\Levels\\Test.kwsc", [&](CKArchive* a) {
            // The reader sees the whole file; the block is the rest after the version.
            int32_t v = 0;
            // Open has already read the version into m_nVersion, yet the callback still starts at
            // byte 0 and must load the word itself before calling ReadBlock.
            if (!a->LoadI32(v) || v != version || a->m_nVersion != version) return -1;
            // Open presets the block size to the file size less the 4-byte version, so a file with
            // a single block needs no catalogue. Each failing step returns its own negative
            // number, which shows up in the check of 'result'.
            if (a->m_nBlockSize != int32_t(stored.size()) - 4) return -2;
            if (a->ReadBlock() != 0) return -3;
            uint32_t n = 0;
            if (a->KWStringLoad(name) != 0 || !a->LoadU32(n) || n != payload.size()) return -4;
            if (a->SerializeLoadBlock(read.data(), int(n)) != int(n) || !a->LoadF32(tail)) return -5;
            return 42;
        });
        // 42 is neither of the usual 0 and -1, so it proves that Open hands back the callback's
        // own result.
        EXPECT_EQ(result, 42);
        EXPECT_EQ(name, u"Level One");
        EXPECT_EQ(read, payload);
        EXPECT_EQ(tail, -2.25f);
    }
}

TEST_F(ArchiveTest, StringFormAndItsLimits) {
    // An empty string is the count 2 and one zero unit.
    ASSERT_EQ(Manager()->Save(ARCHIVE_FULLPATH, u"s.bin",
                              [](CKArchive* a) {
                                  a->KWStringSave(KBasicString(u""));
                                  a->KWStringSave(KBasicString(u"ab"));
                                  a->KWStringSave(KBasicString(std::u16string(1023, u'x')));
                                  return 0;
                              }),
              0);
    const Bytes stored = m_Tree.Read("Game/s.bin");
    // The count is in bytes and includes the terminator: 4 + 2 for the empty string, 4 + 6 for
    // "ab", and 4 + 2048 for 1023 characters plus the zero unit.
    ASSERT_EQ(stored.size(), 6u + 10u + 4u + 2048u);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 16), (Bytes{2, 0, 0, 0, 0, 0, 6, 0, 0, 0, 'a', 0, 'b', 0, 0, 0}));
    // The third string starts at 6 + 10 = 16. Its 2048 bytes are the largest count accepted; one
    // more character would make 2050.
    EXPECT_EQ(WordAt(stored, 16), 2048u);

    // 1024 characters plus the terminator do not fit: fatal.
    KLogCapture log;
    EXPECT_THROW(Manager()->Save(ARCHIVE_FULLPATH, u"t.bin",
                                 [](CKArchive* a) {
                                     a->KWStringSave(KBasicString(std::u16string(1024, u'x')));
                                     return 0;
                                 }),
                 const char16_t*);
    std::u16string history = GetExceptionHistory();
    // The number in the text is part of what is compared, so changing the position reported by the
    // archive code breaks this check and the log check below.
    EXPECT_NE(history.find(u"KWString size > MAX_STRING_SIZE (at :350)"), std::u16string::npos);
    // The history lists the call chain from the innermost function outwards.
    EXPECT_NE(history.find(u"CKArchive::KWStringSave -> CArchiveManager::Save"), std::u16string::npos);
    EXPECT_TRUE(log.Contains(u"(kengine\\inc\\Archive:350) KWString size > MAX_STRING_SIZE")) << log.Dump();
    // Clears the save failure so that the later search of the history sees only what loading
    // added.
    ResetExceptionHistory();

    // Loading: good strings pass; damaged ones are refused with a log line.
    struct Case {
        const char* name;
        Bytes bytes;
        int result;
    } cases[] = {
        {"two units", Concat({Le32(6), {'o', 0, 'k', 0, 0, 0}}), 0},
        {"odd count", Concat({Le32(5), {'o', 0, 'k', 0, 0}}), -1},
        {"count zero", Le32(0), -1},
        {"no terminator", Concat({Le32(4), {'o', 0, 'k', 0}}), -1},
        {"text past the block", Concat({Le32(8), {'o', 0, 'k', 0}}), -1},
        {"no count", Bytes{1, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* file = OpenBytes(c.bytes);
        CKArchive archive;
        // Version 4999 stores blocks as they are, so the damaged bytes reach KWStringLoad
        // unchanged and ReadBlock itself succeeds.
        archive.Attach(4999, CKArchive::MODE_LOAD, file);
        archive.m_nBlockSize = int32_t(c.bytes.size());
        ASSERT_EQ(archive.ReadBlock(), 0);
        // Starts with text in it to show that a refused load clears the string and does not leave
        // the old value behind.
        KBasicString text(u"old");
        KLogCapture capture;
        EXPECT_EQ(archive.KWStringLoad(text), c.result);
        if (c.result == 0) {
            EXPECT_EQ(text, u"ok");
        } else {
            EXPECT_TRUE(text.IsEmpty());
            EXPECT_EQ(capture.CountAtLevel(LOG_ERROR), 1u) << capture.Dump();
        }
        archive.Close();
    }

    // A count of 2049 is fatal.
    std::FILE* file = OpenBytes(Concat({Le32(2049), Bytes(2050, 1)}));
    CKArchive archive;
    archive.Attach(4999, CKArchive::MODE_LOAD, file);
    KBasicString text;
    // No ReadBlock came before this, so the string is loaded straight from the file.
    EXPECT_THROW(archive.KWStringLoad(text), const char16_t*);
    history = GetExceptionHistory();
    EXPECT_NE(history.find(u"KWString size > MAX_STRING_SIZE (at :367)"), std::u16string::npos);
    archive.Close();

    // The wrong mode does nothing.
    CKArchive saver;
    // No file is needed, since the load calls turn back on the mode alone.
    saver.Attach(0, CKArchive::MODE_SAVE, nullptr);
    EXPECT_EQ(saver.KWStringLoad(text), -1);
    uint8_t b = 0;
    EXPECT_EQ(saver.SerializeLoad(&b, 1), 0);
}

TEST_F(ArchiveTest, SavingNeverPassesTheSaveBlock) {
    ASSERT_EQ(Manager()->Save(ARCHIVE_FULLPATH, u"big.bin",
                              [](CKArchive* a) {
                                  a->BeginSaveBlock();
                                  // Fills the block to 4 bytes below its 67108864-byte limit, so
                                  // the next 8 bytes would pass it by 4.
                                  std::vector<uint8_t> chunk(ARCHIVE_SAVE_BLOCK_SIZE - 4, 0x11);
                                  // The callback returns a value, and gtest's ASSERT macros work
                                  // only in functions returning void, hence EXPECT here.
                                  EXPECT_EQ(a->SerializeSave(chunk.data(), int(chunk.size())), int(chunk.size()));
                                  KLogCapture log;
                                  EXPECT_EQ(a->SerializeSave(chunk.data(), 8), 0);
                                  // Two bytes would fit in the 4 that remain. They are refused
                                  // because one overflow marks the whole block as failed, which
                                  // keeps a block with a gap from being written.
                                  EXPECT_EQ(a->SerializeSave(chunk.data(), 2), 0);  // the block stays refused
                                  EXPECT_TRUE(log.Contains(u"larger than the 67108864-byte save block")) << log.Dump();
                                  return a->EndSaveBlock();
                              }),
              -1);
    // EndSaveBlock returned -1, so none of the buffered bytes reached the file.
    EXPECT_TRUE(m_Tree.Read("Game/big.bin").empty());
    CKArchive archive;
    EXPECT_EQ(archive.EndSaveBlock(), -1);  // no block open
}

TEST_F(ArchiveTest, ReadBlockRefusesDamage) {
    const Bytes packed = GameTreeWriter::EncodeArchiveBlock(5000, Bytes(300, 'q'));
    struct Case {
        const char* name;
        int32_t version;
        Bytes bytes;
        // The size claimed to ReadBlock, which may differ from the real length: 11 claims one byte
        // more than the 10 in the file.
        int32_t blockSize;
    } cases[] = {
        {"past the end", 4999, Bytes(10, 1), 11},
        {"negative size", 4999, Bytes(10, 1), -1},
        {"short header", 5000, Bytes(packed.begin(), packed.begin() + 10), 10},
        {"cut stream", 5000, Bytes(packed.begin(), packed.begin() + packed.size() / 2), int32_t(packed.size() / 2)},
        {"bad filter byte", 5000, Concat({Bytes{9}, Bytes(packed.begin() + 1, packed.end())}), int32_t(packed.size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKArchive archive;
        archive.Attach(c.version, CKArchive::MODE_LOAD, OpenBytes(c.bytes));
        archive.m_nBlockSize = c.blockSize;
        EXPECT_EQ(archive.ReadBlock(), -1);
        // A refused read leaves no partial block behind, so the archive looks as if nothing had
        // been read.
        EXPECT_EQ(archive.GetBlock(), nullptr);
        EXPECT_EQ(archive.m_nBlockState, CKArchive::BLOCK_NONE);
        EXPECT_EQ(archive.FreeBlock(), -1);
        archive.Close();
    }
    // The same packed bytes undamaged decode to 300 bytes, so the 5000 cases above fail because of
    // their damage and not because of the input. A second FreeBlock finds nothing and reports -1.
    CKArchive archive;
    archive.Attach(5000, CKArchive::MODE_LOAD, OpenBytes(packed));
    archive.m_nBlockSize = int32_t(packed.size());
    ASSERT_EQ(archive.ReadBlock(), 0);
    EXPECT_EQ(archive.GetBlockSize(), 300);
    EXPECT_EQ(archive.FreeBlock(), 0);
    EXPECT_EQ(archive.FreeBlock(), -1);
    archive.Close();
}

TEST_F(ArchiveTest, SceneSaveKeepsThePreviousFileAsBak) {
    m_Tree.Write("Archives/Scenes/MAP01.kwsc", Bytes{'o', 'l', 'd'});
    m_Tree.Write("Archives/Scenes/MAP01.bak", Bytes{'o', 'l', 'd', 'e', 'r'});
    // The inner lambda keeps only the pointer, so the text must outlive the save; string literals
    // do. Writing no bytes counts as failure.
    auto writeText = [](const char* text) {
        return [text](CKArchive* a) { return a->SerializeSave(text, int(std::strlen(text))) > 0 ? 0 : -1; };
    };
    ASSERT_EQ(Manager()->Save(ARCHIVE_SCENE, u"MAP01", writeText("new")), 0);
    EXPECT_EQ(m_Tree.Read("Archives/Scenes/MAP01.kwsc"), (Bytes{'n', 'e', 'w'}));
    // The save replaces the existing backup: "older" is gone and "old" takes its place. The next
    // save moves "new" there in turn, so just one earlier version is kept.
    EXPECT_EQ(m_Tree.Read("Archives/Scenes/MAP01.bak"), (Bytes{'o', 'l', 'd'}));
    ASSERT_EQ(Manager()->Save(ARCHIVE_SCENE, u"MAP01", writeText("newer")), 0);
    EXPECT_EQ(m_Tree.Read("Archives/Scenes/MAP01.bak"), (Bytes{'n', 'e', 'w'}));
    // Other kinds keep no backup.
    ASSERT_EQ(Manager()->Save(ARCHIVE_EMITTER, u"FX", writeText("a")), 0);
    // The second save is the one that matters, as the first has no earlier file that could become
    // a backup.
    ASSERT_EQ(Manager()->Save(ARCHIVE_EMITTER, u"FX", writeText("b")), 0);
    EXPECT_FALSE(m_Tree.Exists("Archives/Emitter/FX.bak"));
}

TEST_F(ArchiveTest, AFileShorterThanItsHeaderIsRefusedNamingTheFile) {
    // A code book read as empty would draw the map with the wrong materials
    // and say nothing: the refusal names the file.
    struct Case {
        const char* name;
        int code;
        // For code books this name plays no part in the path: T001 still leads to TERRAIN.sav.
        const char16_t* archive;
        const char* file;
        // 127 and 3 are each one byte below the header size, which pins the limit exactly.
        size_t size;
        const char16_t* line;
    } const cases[] = {
        {"empty code book", ARCHIVE_CODEBOOK, u"T001", "RiriData/ClientSide1/MatCodeBook/TERRAIN.sav", 0,
         u"CArchiveManager::Open ..\\RiriData\\ClientSide1\\MatCodeBook\\TERRAIN.sav: shorter than its 128-byte "
         u"header\n"},
        {"code book of 127 bytes", ARCHIVE_CODEBOOK, u"T001", "RiriData/ClientSide1/MatCodeBook/TERRAIN.sav", 127,
         u"CArchiveManager::Open ..\\RiriData\\ClientSide1\\MatCodeBook\\TERRAIN.sav: shorter than its 128-byte "
         u"header\n"},
        {"package of 3 bytes", ARCHIVE_FULLPATH, u"short.bin", "Game/short.bin", 3,
         u"CArchiveManager::Open short.bin: shorter than its 4-byte header\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Tree.Write(c.file, Bytes(c.size, 7));
        bool read = false;
        KLogCapture log;
        EXPECT_EQ(Manager()->Open(c.code, c.archive,
                                  [&](CKArchive*) {
                                      read = true;
                                      return 0;
                                  }),
                  -1);
        // The refusal must come before the callback runs, so that a reader never sees a truncated
        // header.
        EXPECT_FALSE(read);
        EXPECT_EQ(log.Count(c.line), 1u) << log.Dump();
    }
}

TEST_F(ArchiveTest, CodeBookVersionAdvancesAsHeldAndWritesAtLeast5000) {
    Bytes header(ARCHIVE_CODEBOOK_HEADER_SIZE);
    // Each byte after the version holds its own index, so a lost or shifted header byte shows up
    // when the saved header is compared.
    for (size_t i = 4; i < header.size(); ++i) header[i] = uint8_t(i);
    StoreLe32(header.data(), 12);
    m_Tree.Write("RiriData/ClientSide1/MatCodeBook/TERRAIN.sav", Concat({header, Bytes{'b', 'o', 'd', 'y'}}));

    int32_t seenVersion = -1, seenBlock = -1;
    Bytes body(4);
    ASSERT_EQ(Manager()->Open(ARCHIVE_CODEBOOK, u"ignored",
                              [&](CKArchive* a) {
                                  seenVersion = a->m_nVersion;
                                  // The file is 128 + 4 bytes long, and the block size counts only
                                  // what follows the header.
                                  seenBlock = a->m_nBlockSize;
                                  // For a code book the callback starts just after the header,
                                  // unlike a plain file, where it starts at byte 0.
                                  return a->SerializeLoad(body.data(), 4) == 4 ? 0 : -1;
                              }),
              0);
    EXPECT_EQ(seenVersion, 12);
    EXPECT_EQ(seenBlock, 4);
    EXPECT_EQ(body, (Bytes{'b', 'o', 'd', 'y'}));
    EXPECT_EQ(Manager()->m_nCodeBookVersion, 12);

    // The callback writes nothing, so the saved file is the header alone, rebuilt by the manager
    // from the one it last read.
    auto save = [&] { return Manager()->Save(ARCHIVE_CODEBOOK, u"", [](CKArchive*) { return 0; }); };
    ASSERT_EQ(save(), 0);
    Bytes stored = m_Tree.Read("RiriData/ClientSide1/MatCodeBook/TERRAIN.sav");
    ASSERT_EQ(stored.size(), size_t(ARCHIVE_CODEBOOK_HEADER_SIZE));
    // The held version goes from 12 to 13, but the file gets the larger of that and 5000. The held
    // value stays 13, so the next save moves it to 14 and writes 5000 again.
    EXPECT_EQ(WordAt(stored, 0), 5000u);
    EXPECT_EQ(Bytes(stored.begin() + 4, stored.end()), Bytes(header.begin() + 4, header.end()));
    EXPECT_EQ(Manager()->m_nCodeBookVersion, 13);
    // The file that was replaced, still at version 12, is kept as the .bak.
    EXPECT_EQ(WordAt(m_Tree.Read("RiriData/ClientSide1/MatCodeBook/TERRAIN.bak"), 0), 12u);
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(WordAt(m_Tree.Read("RiriData/ClientSide1/MatCodeBook/TERRAIN.sav"), 0), 5000u);
    EXPECT_EQ(Manager()->m_nCodeBookVersion, 14);

    // After reading a file of version 5000, a save writes 5001.
    StoreLe32(header.data(), 5000);
    m_Tree.Write("RiriData/ClientSide1/MatCodeBook/TERRAIN.sav", header);
    // Reading replaces the held version with 5000, so the next save has 5001, which is above the
    // minimum and is written as it is. A null name is accepted because code books ignore it, and a
    // file with no body after its header still opens.
    ASSERT_EQ(Manager()->Open(ARCHIVE_CODEBOOK, nullptr, [](CKArchive*) { return 0; }), 0);
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(WordAt(m_Tree.Read("RiriData/ClientSide1/MatCodeBook/TERRAIN.sav"), 0), 5001u);

    // A header cut short is refused.
    m_Tree.Write("RiriData/ClientSide1/MatCodeBook/TERRAIN.sav", Bytes(100, 0));
    EXPECT_EQ(Manager()->Open(ARCHIVE_CODEBOOK, nullptr, [](CKArchive*) { return 0; }), -1);
}

TEST_F(ArchiveTest, FilePlacementAndRefusedNames) {
    const struct {
        int code;
        const char16_t* path;
    } placements[] = {
        {0, u"..\\Archives\\Textures\\P.kwtx"}, {1, u"..\\Archives\\Mesh\\P.kwsm"},
        {2, u"..\\Archives\\Mesh\\P.kwam"},     {3, u"..\\Archives\\Skeletal\\P.kwsk"},
        {4, u"..\\Archives\\Sounds\\P.kwsu"},   {5, u"..\\Archives\\Scenes\\P.kwsc"},
        {6, u"..\\Archives\\Skeletal\\P.kwan"}, {7, u"..\\Archives\\Emitter\\P.kwea"},
        {8, u"..\\RiriData\\ClientSide1\\MatCodeBook\\TERRAIN.sav"}, {9, u"P"},
    };
    // The kinds are written as plain numbers to pin each one to its folder and extension. Kind 8
    // ignores the name and kind 9 returns it unchanged.
    for (const auto& p : placements) EXPECT_EQ(Manager()->GetArchivePath(p.code, u"P"), p.path) << p.code;
    EXPECT_EQ(Manager()->GetFileHandle(10, u"P", false), nullptr);
    EXPECT_EQ(Manager()->GetFileHandle(-1, u"P", false), nullptr);
    // A name placed in a folder must be a plain file name: separators, "..", a drive colon and an
    // empty name all give an empty path. ARCHIVE_FULLPATH does accept "..\\", as the save tests
    // use it.
    for (const char16_t* bad : {u"..\\x", u"a\\b", u"a/b", u"..", u"", u"c:x"})
        EXPECT_TRUE(Manager()->GetArchivePath(ARCHIVE_SCENE, bad).IsEmpty()) << Platform::Utf16ToUtf8(bad);
    EXPECT_EQ(Manager()->GetFileHandle(ARCHIVE_TEXTURE, u"Missing", false), nullptr);
    EXPECT_EQ(Manager()->Open(ARCHIVE_TEXTURE, u"Missing", [](CKArchive*) { return 0; }), -1);
    // Files are found case-insensitively, like every game path.
    m_Tree.Write("archives/textures/sys.KWTX", Le32(5000));
    std::FILE* f = Manager()->GetFileHandle(ARCHIVE_TEXTURE, u"SYS", false);
    EXPECT_NE(f, nullptr);
    // EXPECT does not stop the test, so the handle is checked again before closing; fclose on null
    // is undefined.
    if (f) std::fclose(f);
    // A file shorter than its version word is refused.
    m_Tree.Write("Game/short.bin", Bytes{1, 2});
    EXPECT_EQ(Manager()->Open(ARCHIVE_FULLPATH, u"short.bin", [](CKArchive*) { return 0; }), -1);
}

TEST_F(ArchiveTest, CatalogueRefusesCountsPastTheFileAndForcesNames) {
    Bytes package = GameTreeWriter::BuildArchivePackage(4999, {ArchiveObject{u"A", Bytes{1}}});
    // Name without a terminator inside its 24 bytes.
    for (size_t i = 104; i < 104 + 24; i += 2) package[i] = 'N', package[i + 1] = 0;
    std::vector<SArchiveCatalogRecord> records;
    // Starting at -1 makes it visible that the call really set both values.
    int32_t count = -1, version = -1;
    std::FILE* file = OpenBytes(package);
    ASSERT_EQ(CArchiveManager::GetArchiveCatalog(file, records, &count, &version), 0);
    std::fclose(file);
    ASSERT_EQ(count, 1);
    // The 24-byte name field holds 12 units. The last is forced to zero, leaving 11 of the 12
    // 'N's.
    EXPECT_EQ(std::u16string(records[0].szName), std::u16string(11, u'N'));

    // The count sits at offset 100, just before the first record at 104. The file has room for one
    // record and a byte of data, so 2 cannot fit.
    StoreLe32(package.data() + 100, 2);
    file = OpenBytes(package);
    KLogCapture log;
    EXPECT_EQ(CArchiveManager::GetArchiveCatalog(file, records, &count, &version), -1);
    EXPECT_TRUE(log.Contains(u"count 2 beyond the file")) << log.Dump();
    // The version is delivered even though the count is refused.
    EXPECT_EQ(version, 4999);
    std::fclose(file);
    // This is 2 to the power of 27. The 24-byte names alone would come to 3221225472 bytes, more
    // than a signed 32-bit product can hold, so the size check must not be fooled by wraparound.
    StoreLe32(package.data() + 100, 134217728);
    file = OpenBytes(package);
    EXPECT_EQ(CArchiveManager::GetArchiveCatalog(file, records, &count, &version), -1);
    std::fclose(file);

    // The count word needs bytes 100 to 103, so 103 bytes is one short. Here the version comes
    // back as 0.
    file = OpenBytes(Bytes(package.begin(), package.begin() + 103));
    EXPECT_EQ(CArchiveManager::GetArchiveCatalog(file, records, &count, &version), -1);
    EXPECT_EQ(version, 0);
    std::fclose(file);
}

TEST_F(ArchiveTest, ReaderExceptionsCloseTheArchiveAndPassOn) {
    // Four bytes are just enough to pass the header check, so Open gets as far as calling the
    // reader.
    m_Tree.Write("Game/a.bin", Le32(1));
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which gives Open no int result.
    EXPECT_THROW(Manager()->Open(ARCHIVE_FULLPATH, u"a.bin", [](CKArchive*) -> int { throw u"reader failed"; }),
                 const char16_t*);
    // The manager keeps its archive object after the exception, so the file must already be
    // detached for the next Open to start from a closed state.
    EXPECT_EQ(Manager()->m_pArchive->m_pFile, nullptr);
    const std::u16string history = GetExceptionHistory();
    EXPECT_NE(history.find(u"reader failed"), std::u16string::npos);
    EXPECT_NE(history.find(u"CArchiveManager::Open"), std::u16string::npos);
}

}  // namespace

// Blocks decode side by side on many threads, at most one per hardware
// thread at once; every block comes out whole, the shared figures count
// each decode once, and a thread holding the decompression lock keeps a
// decode from finishing.
TEST_F(ArchiveTest, BlocksDecodeSideBySideWithinTheHardwareBound) {
    constexpr int kThreads = 12;
    constexpr int kBlocksPerThread = 6;
    std::vector<ArchiveObject> objects;
    std::vector<Bytes> contents;
    for (int i = 0; i < 4; ++i) {
        Bytes bytes(60000);
        // The letter and the multiplier both depend on i, so the four contents differ and a block
        // decoded into the wrong place is noticed.
        for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = uint8_t((k * (i + 3)) % 97 < 40 ? 'a' + i : k % 13);
        contents.push_back(bytes);
        objects.push_back(ArchiveObject{u"B" + std::u16string(1, char16_t(u'0' + i)), bytes});
    }
    m_Tree.Write("Archives/Textures/PAR.kwtx", GameTreeWriter::BuildArchivePackage(5000, objects));
    std::vector<SArchiveCatalogRecord> records;
    {
        std::FILE* file = Manager()->GetFileHandle(ARCHIVE_TEXTURE, u"PAR", false);
        ASSERT_NE(file, nullptr);
        int32_t count = 0, version = 0;
        ASSERT_EQ(CArchiveManager::GetArchiveCatalog(file, records, &count, &version), 0);
        std::fclose(file);
        ASSERT_EQ(count, 4);
    }
    // The figures cover the whole process, including decodes by earlier tests, so the block count
    // is checked as a difference.
    const SArchiveDecodeStats before = CKArchive::GetDecodeStats();
    // Worker threads count failures here and the main thread checks the total once they have
    // joined.
    std::atomic<int> wrong{0};
    auto decodeSome = [&](int thread, int blocks) {
        // Each thread opens its own handle and archive, because seeking moves a position that
        // threads sharing one handle would disturb.
        std::FILE* file = Manager()->GetFileHandle(ARCHIVE_TEXTURE, u"PAR", false);
        if (!file) {
            ++wrong;
            return;
        }
        CKArchive archive;
        archive.Attach(5000, CKArchive::MODE_LOAD, file);
        for (int b = 0; b < blocks; ++b) {
            // Threads start at different blocks and wrap round: thread 5 begins with 5 % 4 = 1,
            // then takes 2, 3 and 0. Different blocks, and the same block, are thus decoded at
            // once.
            const size_t which = size_t(thread + b) % records.size();
            archive.Seek(int32_t(records[which].dwBlockOffset));
            archive.m_nBlockSize = int32_t(records[which].dwBlockSize);
            // The comparison runs only after a successful read, so GetBlock is not used when there
            // is no block.
            if (archive.ReadBlock() != 0 ||
                Bytes(archive.GetBlock(), archive.GetBlock() + archive.GetBlockSize()) != contents[which])
                ++wrong;
            archive.FreeBlock();
        }
        archive.Close();
    };
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) threads.emplace_back(decodeSome, t, kBlocksPerThread);
        for (std::thread& t : threads) t.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    SArchiveDecodeStats after = CKArchive::GetDecodeStats();
    // 12 threads with 6 blocks each make 72 decodes; a lost update or a double count would change
    // the sum.
    EXPECT_EQ(after.qwBlocks - before.qwBlocks, uint64_t(kThreads * kBlocksPerThread));
    EXPECT_EQ(after.nInFlight, 0);
    EXPECT_GE(after.nPeakInFlight, 1);
    EXPECT_LE(after.nPeakInFlight, CKArchive::GetDecodeSlotCount());

    // While the lock is held, a decode cannot finish.
    std::atomic<bool> done{false};
    // Declared outside the locked scope so that it can be joined after the lock is released.
    // Joining inside would deadlock, as the reader cannot finish without the lock.
    std::thread reader;
    {
        Platform::ScopedLock hold(CKArchive::GetDecompressionLock());
        reader = std::thread([&] {
            decodeSome(0, 1);
            done = true;
        });
        // The yields only give the reader a chance to run. The check below holds however far it
        // got, so it does not depend on timing.
        for (int i = 0; i < 20; ++i) std::this_thread::yield();
        // Must stay an EXPECT: an ASSERT would return here with the thread still joinable, and its
        // destructor would end the program.
        EXPECT_FALSE(done.load());
        EXPECT_EQ(CKArchive::GetDecodeStats().qwBlocks, after.qwBlocks);  // the lock is recursive
    }
    reader.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(wrong.load(), 0);
    // The held-up decode is counted once the lock is free, exactly one more than before.
    EXPECT_EQ(CKArchive::GetDecodeStats().qwBlocks, after.qwBlocks + 1);
}
