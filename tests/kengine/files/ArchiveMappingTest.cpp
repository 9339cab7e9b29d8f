// Stored package blocks served from a private mapping of the package file:
// the same bytes as a read, the same refusal past the end, blocks that
// outlive their archive, file and mapping, writes that stay private, and
// the read a file that cannot be mapped falls back to.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files/Archive.h"
#include "FileTestTree.h"
#include "GameTreeWriter.h"
#include "core/KException.h"
#include "KLogCapture.h"
#include "PlatformFileMapping.h"

using GameTreeWriter::ArchiveObject;
using GameTreeWriter::Bytes;

namespace {

Bytes Pattern(size_t n, uint32_t seed) {
    Bytes out(n);
    uint32_t x = seed * 2654435761u + 7;
    for (uint8_t& b : out) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    return out;
}

Bytes BlockBytes(const CKArchive& a) { return Bytes(a.GetBlock(), a.GetBlock() + a.GetBlockSize()); }

class ArchiveMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CArchiveManager::Instance()->Init(), 0);
        ResetExceptionHistory();
        // Blocks of several sizes, one empty, two sharing a page.
        m_Objects = {{u"A", Pattern(100, 1)}, {u"B", Pattern(3000, 2)}, {u"EMPTY", {}},
                     {u"C", Pattern(70000, 3)}, {u"D", Pattern(17, 4)}};
        m_Tree.Write("Archives/Sounds/MAP.kwsu", GameTreeWriter::BuildArchivePackage(4999, m_Objects));
    }
    void TearDown() override {
        for (std::FILE* f : m_Files) std::fclose(f);
        CArchiveManager::Destroy();
        ResetExceptionHistory();
    }

    // The package's file, open (closed at the end) with its catalogue read.
    std::FILE* OpenPackage(std::vector<SArchiveCatalogRecord>& records) {
        std::FILE* file = CArchiveManager::Instance()->GetFileHandle(ARCHIVE_SOUND, u"MAP", false);
        EXPECT_NE(file, nullptr);
        if (!file) return nullptr;
        m_Files.push_back(file);
        int32_t count = 0, version = 0;
        EXPECT_EQ(CArchiveManager::GetArchiveCatalog(file, records, &count, &version), 0);
        EXPECT_EQ(version, 4999);
        return file;
    }

    std::vector<ArchiveObject> m_Objects;
    std::vector<std::FILE*> m_Files;
    FileTestTree m_Tree;
};

TEST_F(ArchiveMappingTest, MappedBlocksHoldTheBytesAReadGives) {
    std::vector<SArchiveCatalogRecord> records;
    std::FILE* file = OpenPackage(records);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(records.size(), m_Objects.size());
    std::shared_ptr<Platform::FileMapping> mapping = CKArchive::MapPackageFile(file);
    ASSERT_NE(mapping, nullptr);
    CKArchive read, mapped, seekMapped;
    read.Attach(4999, CKArchive::MODE_LOAD, file);
    mapped.Attach(4999, CKArchive::MODE_LOAD, file, mapping);
    seekMapped.Attach(4999, CKArchive::MODE_LOAD, file, mapping);
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const int32_t offset = int32_t(records[i].dwBlockOffset);
        read.m_nBlockSize = mapped.m_nBlockSize = seekMapped.m_nBlockSize = int32_t(records[i].dwBlockSize);
        ASSERT_EQ(read.Seek(offset), 0);
        ASSERT_EQ(read.ReadBlock(), 0);
        ASSERT_EQ(mapped.ReadBlockAt(offset), 0);
        // ReadBlock after a Seek takes the mapping too.
        ASSERT_EQ(seekMapped.Seek(offset), 0);
        ASSERT_EQ(seekMapped.ReadBlock(), 0);
        EXPECT_EQ(BlockBytes(read), m_Objects[i].block);
        EXPECT_EQ(BlockBytes(mapped), m_Objects[i].block);
        EXPECT_EQ(BlockBytes(seekMapped), m_Objects[i].block);
        // The empty block is one of its own, as a read gives; the others
        // lie in the mapping, which a read never uses.
        const bool empty = m_Objects[i].block.empty();
        EXPECT_EQ(mapped.GetBlock() == seekMapped.GetBlock(), !empty);
        EXPECT_EQ(mapped.GetBlock() == mapping->Data() + offset, !empty);
        KBlockPtr taken = mapped.DetachBlock();
        EXPECT_EQ(IsMappedBlock(taken), !empty);
        EXPECT_FALSE(IsMappedBlock(read.DetachBlock()));
        EXPECT_EQ(seekMapped.FreeBlock(), 0);
    }
    // A compressed archive with a mapping still reads and decodes.
    m_Tree.Write("Archives/Sounds/PACKED.kwsu", GameTreeWriter::BuildArchivePackage(5000, m_Objects));
    std::FILE* packed = CArchiveManager::Instance()->GetFileHandle(ARCHIVE_SOUND, u"PACKED", false);
    ASSERT_NE(packed, nullptr);
    m_Files.push_back(packed);
    std::vector<SArchiveCatalogRecord> packedRecords;
    ASSERT_EQ(CArchiveManager::GetArchiveCatalog(packed, packedRecords, nullptr, nullptr), 0);
    CKArchive decoded;
    decoded.Attach(5000, CKArchive::MODE_LOAD, packed, CKArchive::MapPackageFile(packed));
    decoded.m_nBlockSize = int32_t(packedRecords[3].dwBlockSize);
    ASSERT_EQ(decoded.ReadBlockAt(int32_t(packedRecords[3].dwBlockOffset)), 0);
    EXPECT_EQ(BlockBytes(decoded), m_Objects[3].block);
    EXPECT_FALSE(IsMappedBlock(decoded.DetachBlock()));
}

TEST_F(ArchiveMappingTest, AMappedBlockPastTheEndIsRefusedAsARead) {
    std::vector<SArchiveCatalogRecord> records;
    std::FILE* file = OpenPackage(records);
    ASSERT_NE(file, nullptr);
    std::shared_ptr<Platform::FileMapping> mapping = CKArchive::MapPackageFile(file);
    ASSERT_NE(mapping, nullptr);
    const int32_t size = int32_t(mapping->Size());
    const SArchiveCatalogRecord& last = records.back();
    struct Case {
        const char* name;
        int32_t offset;
        int32_t blockSize;
    } cases[] = {
        {"one byte past the end", int32_t(last.dwBlockOffset), int32_t(last.dwBlockSize) + 1},
        {"starting past the end", size + 1, 0},
        {"a huge size", 0, 0x7FFFFFF0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKArchive archive;
        archive.Attach(4999, CKArchive::MODE_LOAD, file, mapping);
        archive.m_strName = u"MAP.LAST";
        archive.m_nBlockSize = c.blockSize;
        KLogCapture log;
        EXPECT_EQ(archive.ReadBlockAt(c.offset), -1);
        EXPECT_EQ(log.Count(u"CKArchive::ReadBlock MAP.LAST: block of"), 1u) << log.Dump();
        EXPECT_TRUE(log.Contains(u"bytes past the end of the file"));
        EXPECT_EQ(archive.GetBlock(), nullptr);
        EXPECT_EQ(archive.m_nBlockState, CKArchive::BLOCK_NONE);
        EXPECT_EQ(archive.FreeBlock(), -1);
    }
    // The last block exactly to the end is fine.
    CKArchive archive;
    archive.Attach(4999, CKArchive::MODE_LOAD, file, mapping);
    archive.m_nBlockSize = int32_t(last.dwBlockSize);
    ASSERT_EQ(archive.ReadBlockAt(int32_t(last.dwBlockOffset)), 0);
    EXPECT_EQ(BlockBytes(archive), m_Objects.back().block);
}

TEST_F(ArchiveMappingTest, ATakenBlockOutlivesItsArchiveFileMappingAndManager) {
    KBlockPtr kept;
    const uint8_t* where = nullptr;
    {
        std::vector<SArchiveCatalogRecord> records;
        std::FILE* file = OpenPackage(records);
        ASSERT_NE(file, nullptr);
        CKArchive archive;
        archive.Attach(4999, CKArchive::MODE_LOAD, file, CKArchive::MapPackageFile(file));
        archive.m_nBlockSize = int32_t(records[3].dwBlockSize);
        ASSERT_EQ(archive.ReadBlockAt(int32_t(records[3].dwBlockOffset)), 0);
        where = archive.GetBlock();
        kept = archive.DetachBlock();
        archive.m_pFile = nullptr;
        archive.Close();  // lets the archive's share of the mapping go
    }
    for (std::FILE* f : m_Files) std::fclose(f);
    m_Files.clear();
    CArchiveManager::Destroy();
    ASSERT_TRUE(IsMappedBlock(kept));
    EXPECT_EQ(kept.get(), where);
    EXPECT_EQ(Bytes(kept.get(), kept.get() + m_Objects[3].block.size()), m_Objects[3].block);
    // Moving it on moves its hold on the mapping; freeing the last holder
    // ends the mapping (the sanitizer build would report a leak or a bad
    // unmap).
    KBlockPtr moved = std::move(kept);
    EXPECT_FALSE(IsMappedBlock(kept));
    EXPECT_EQ(moved[0], m_Objects[3].block[0]);
    moved = nullptr;
    EXPECT_FALSE(IsMappedBlock(moved));
    moved = AllocateBlockBytes(4);  // an allocated block after a mapped one is freed as allocated
    ASSERT_NE(moved, nullptr);
    EXPECT_FALSE(IsMappedBlock(moved));
}

TEST_F(ArchiveMappingTest, WritingIntoAMappedBlockChangesNeitherTheFileNorAnotherBlock) {
    std::vector<SArchiveCatalogRecord> records;
    std::FILE* file = OpenPackage(records);
    ASSERT_NE(file, nullptr);
    std::shared_ptr<Platform::FileMapping> first = CKArchive::MapPackageFile(file);
    std::shared_ptr<Platform::FileMapping> second = CKArchive::MapPackageFile(file);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto load = [&](const std::shared_ptr<Platform::FileMapping>& mapping, size_t i) {
        CKArchive archive;
        archive.Attach(4999, CKArchive::MODE_LOAD, file, mapping);
        archive.m_nBlockSize = int32_t(records[i].dwBlockSize);
        EXPECT_EQ(archive.ReadBlockAt(int32_t(records[i].dwBlockOffset)), 0);
        return archive.DetachBlock();
    };
    // A and B are neighbours on one page.
    KBlockPtr a = load(first, 0);
    KBlockPtr b = load(first, 1);
    KBlockPtr otherA = load(second, 0);
    ASSERT_TRUE(IsMappedBlock(a) && IsMappedBlock(b) && IsMappedBlock(otherA));
    std::memset(a.get(), 0xEE, m_Objects[0].block.size());
    EXPECT_EQ(Bytes(a.get(), a.get() + m_Objects[0].block.size()), Bytes(m_Objects[0].block.size(), 0xEE));
    EXPECT_EQ(Bytes(b.get(), b.get() + m_Objects[1].block.size()), m_Objects[1].block);
    EXPECT_EQ(Bytes(otherA.get(), otherA.get() + m_Objects[0].block.size()), m_Objects[0].block);
    // The file is as it was: a read through a new handle and a new mapping.
    std::vector<SArchiveCatalogRecord> again;
    std::FILE* fresh = OpenPackage(again);
    ASSERT_NE(fresh, nullptr);
    CKArchive read;
    read.Attach(4999, CKArchive::MODE_LOAD, fresh);
    read.m_nBlockSize = int32_t(again[0].dwBlockSize);
    ASSERT_EQ(read.ReadBlockAt(int32_t(again[0].dwBlockOffset)), 0);
    EXPECT_EQ(BlockBytes(read), m_Objects[0].block);
    KBlockPtr freshA = load(CKArchive::MapPackageFile(fresh), 0);
    EXPECT_EQ(Bytes(freshA.get(), freshA.get() + m_Objects[0].block.size()), m_Objects[0].block);
}

TEST_F(ArchiveMappingTest, AStreamThatCannotBeMappedIsReadAndTheRefusalLoggedOnce) {
    const Bytes package = GameTreeWriter::BuildArchivePackage(4999, m_Objects);
    // A stream over memory has no file to map.
    std::vector<uint8_t> memory(package);
    std::FILE* stream = ::fmemopen(memory.data(), memory.size(), "rb");
    ASSERT_NE(stream, nullptr);
    m_Files.push_back(stream);
    KLogCapture log;
    EXPECT_EQ(CKArchive::MapPackageFile(stream), nullptr);
    EXPECT_EQ(CKArchive::MapPackageFile(stream), nullptr);
    // Once for the process (an earlier refusal in this run logged it already).
    EXPECT_LE(log.Count(u"a package file cannot be mapped"), 1u) << log.Dump();
    std::vector<SArchiveCatalogRecord> records;
    ASSERT_EQ(CArchiveManager::GetArchiveCatalog(stream, records, nullptr, nullptr), 0);
    CKArchive archive;
    archive.Attach(4999, CKArchive::MODE_LOAD, stream, CKArchive::MapPackageFile(stream));
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        archive.m_nBlockSize = int32_t(records[i].dwBlockSize);
        ASSERT_EQ(archive.ReadBlockAt(int32_t(records[i].dwBlockOffset)), 0);
        EXPECT_EQ(BlockBytes(archive), m_Objects[i].block);
        EXPECT_FALSE(IsMappedBlock(archive.DetachBlock()));
    }
    archive.m_nBlockSize = int32_t(records.back().dwBlockSize) + 1;
    EXPECT_EQ(archive.ReadBlockAt(int32_t(records.back().dwBlockOffset)), -1);
    EXPECT_TRUE(log.Contains(u"bytes past the end of the file"));
}

}  // namespace
