// KRecordReader over an archive's loaded block: texts, counts, the single
// refusal line, and the archive position it leaves behind.
#include <gtest/gtest.h>

#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "MaterialTestSupport.h"
#include "files/Archive.h"
#include "resources/KRecordReader.h"
#include "resources/KResourceKind.h"
#include "core/KException.h"

namespace {

using GameTreeWriter::ArchiveBlock;
using GameTreeWriter::Bytes;

// Every block goes in under the same archive name, the one the refusal lines are expected to
// repeat.
void LoadBlock(CKArchive& archive, const Bytes& bytes) { LoadRecordBlock(archive, bytes, u"TEST.READER"); }

TEST(RecordReader, TextsAreReadOrRefusedWithOneLine) {
    ArchiveBlock atLimit;  // 1023 units and the terminator: the archive's limit exactly
    // The count in front of a text is in bytes: 1023 units and the terminator make 2048. The
    // refused case with 2050 bytes is just one unit longer.
    atLimit.String(std::u16string(1023, u'x'));
    // The count of 8 covers four units: A, zero, B, zero. The text read is only A, yet all 8 bytes
    // must be consumed, or the next field would start in the middle of this one.
    Bytes midZero = ArchiveBlock().U32(8).bytes();
    for (uint8_t b : {0x41, 0, 0, 0, 0x42, 0, 0, 0}) midZero.push_back(b);  // "A", 0, "B", 0

    // A case with logged set must be refused and its text is ignored. With both pointers null the
    // text must be read, and only its length of 1023 is compared.
    const struct {
        const char* name;
        Bytes block;
        const char16_t* text;    // the text read, or null when refused
        const char16_t* logged;  // part of the refusal line
    } cases[] = {
        {"plain", ArchiveBlock().String(u"BOX.LID").bytes(), u"BOX.LID", nullptr},
        {"empty text", ArchiveBlock().String(u"").bytes(), u"", nullptr},
        {"at the limit", atLimit.bytes(), nullptr, nullptr},
        {"ends at its first zero unit", midZero, u"A", nullptr},
        {"no count", Bytes{1, 0}, nullptr, u"ends inside a field"},
        {"past the limit", ArchiveBlock().U32(2050).Raw(Bytes(2050, 0).data(), 2050).bytes(), nullptr,
         u"the name holds a text of 2050 bytes"},
        {"past the block", ArchiveBlock().U32(8).U32(0x41).bytes(), nullptr, u"the name holds a text of 8 bytes"},
        {"zero count", ArchiveBlock().U32(0).bytes(), nullptr, u"the name is not a terminated text"},
        {"odd count", ArchiveBlock().U32(3).Raw("a\0\0", 3).bytes(), nullptr, u"the name is not a terminated text"},
        {"no terminator", ArchiveBlock().U32(4).Raw("abcd", 4).bytes(), nullptr, u"the name is not a terminated text"},
    };
    for (const auto& c : cases) {
        CKArchive archive;
        LoadBlock(archive, c.block);
        KLogCapture log;
        KBasicString text;
        bool ok;
        {
            // The reader lives in a block of its own, so the position checked further down is the
            // one the archive is left with once the reader is gone.
            KRecordReader reader(&archive, u"Reader");
            ok = reader.String(text, u"the name");
            EXPECT_EQ(reader.Failed(), !ok) << c.name;
        }
        if (c.logged) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(log.Count(u"refused"), 1u) << c.name << "\n" << log.Dump();
            EXPECT_TRUE(log.Contains(c.logged)) << c.name << "\n" << log.Dump();
            EXPECT_TRUE(log.Contains(u"Reader: TEST.READER refused")) << c.name << "\n" << log.Dump();
            // Where the archive stands after a refusal is not checked; only texts that were read
            // must end at the block's end.
            continue;
        }
        ASSERT_TRUE(ok) << c.name << "\n" << log.Dump();
        if (c.text) EXPECT_EQ(text, c.text) << c.name;
        else EXPECT_EQ(text.Length(), 1023) << c.name;
        // The whole text was taken: the archive stands at the block's end.
        EXPECT_EQ(archive.GetBlockPosition(), archive.GetBlockSize()) << c.name;
    }
}

TEST(RecordReader, AfterTheFirstRefusalEveryReadAnswersFalse) {
    CKArchive archive;
    // The count of 1000 is followed by just 8 bytes, room for two elements of 4 bytes.
    LoadBlock(archive, ArchiveBlock().I32(1000).U32(7).U32(8).bytes());
    KLogCapture log;
    KRecordReader reader(&archive, u"Reader");
    int32_t count = 0;
    EXPECT_FALSE(reader.Count(count, 4, u"values"));  // 1000 x 4 bytes cannot be in 8
    EXPECT_TRUE(log.Contains(u"1000 values cannot fit in the 8 bytes left")) << log.Dump();
    uint32_t value = 99;
    EXPECT_FALSE(reader.U32(value));  // the bytes are there, the record is refused
    // Fail answers false like the reads do, and a later reason is not logged, so the one line that
    // remains tells what went wrong first.
    EXPECT_FALSE(reader.Fail(u"a second reason"));
    EXPECT_EQ(log.Count(u"refused"), 1u) << log.Dump();
}

TEST(RecordReader, CountsOfNoneAndListsReadInPlace) {
    CKArchive archive;
    // Holds two counts in a row: -5 with no elements after it, then 2 with two shorts.
    LoadBlock(archive, ArchiveBlock().I32(-5).I32(2).U16(7).U16(9).bytes());
    KRecordReader reader(&archive, u"Reader");
    int32_t none = 1;
    // The variable starts at 1, so the 0 below must have been written by the call. The 1000 bytes
    // given per element do not matter when there are none.
    ASSERT_TRUE(reader.Count(none, 1000, u"things"));
    EXPECT_EQ(none, 0);  // a negative count means no elements
    KVector<uint16_t> list;
    // The element size of 2 is what the count is measured against: 2 x 2 bytes fit exactly into
    // the 4 that are left, and the callback then reads one element per call.
    ASSERT_TRUE(reader.List(list, 2, u"shorts", [&](uint16_t& v) { return reader.U16(v); }));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], 7);
    EXPECT_EQ(list[1], 9);
    EXPECT_EQ(reader.Remaining(), 0);
}

TEST(RecordReader, AnArchiveWithoutALoadedBlockGivesNothing) {
    CKArchive archive;
    // No block is loaded here, so the archive is given its name directly.
    archive.m_strName = u"TEST.READER";
    KLogCapture log;
    KRecordReader reader(&archive, u"Reader");
    uint8_t byte = 1;
    EXPECT_EQ(reader.Remaining(), 0);
    EXPECT_FALSE(reader.U8(byte));
    EXPECT_TRUE(log.Contains(u"ends inside a field")) << log.Dump();
}

// A fault thrown inside a kind's reader passes on with the name of the kind's
// open callback added to the exception history.
KResource* ThrowingRecord(KRecordReader&, KObject*&) {
    // The assertion throws, so the return below is not reached; it is there for the function's
    // signature.
    K_FATAL_ASSERT(u"Src\\Test", 1, u"broken record");
    return nullptr;
}

TEST(RecordReader, AFaultInsideAReaderNamesTheKindsCallbackInTheHistory) {
    // The history is shared by the whole process. It is cleared first so that older entries cannot
    // satisfy the searches, and again at the end so that this fault does not reach later tests.
    ResetExceptionHistory();
    // This is a copy of the row's reader. Changing its function leaves the shared row alone, while
    // the copy keeps the sound kind's callback name that the history must show.
    SRecordReader reader = GetResourceKindDescriptor(eResKind_Sound)->m_Reader;
    reader.m_pfnRead = &ThrowingRecord;
    CKArchive archive;
    LoadBlock(archive, ArchiveBlock().U32(1).bytes());
    KLogCapture log;
    KResource* out = nullptr;
    EXPECT_THROW(RunRecordReader(reader, &archive, &out), const char16_t*);
    // A fault must not leave a half-made resource with the caller.
    EXPECT_EQ(out, nullptr);
    const std::u16string history = GetExceptionHistory();
    EXPECT_NE(history.find(u"broken record"), std::u16string::npos);
    EXPECT_NE(history.find(u"CResourceManager::OpenSoundCallBackForResourceRiri"), std::u16string::npos);
    ResetExceptionHistory();
}

}  // namespace
