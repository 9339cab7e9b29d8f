// Mesh streams and the buffer caches: static and vertex-animated sections
// upload once (positions every call) and draw from cached buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "render/KD3DInterface.h"
#include "KLogCapture.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "actors/KMesh.h"
#include "MaterialTestSupport.h"
#include "PlatformText.h"
#include "RendererTestSupport.h"

using namespace Platform;

namespace {

// A stream record over heap copies of the given bytes (as a mesh builds it).
SStreamBuffer Record(uint32_t kind, const std::vector<uint8_t>& vertices, const std::vector<uint16_t>& indices,
                     uint32_t stride) {
    // Copies both arrays onto the heap because the renderer may delete them after an upload. The
    // caller owns whatever is left and passes the record to Free. An empty vector skips its
    // allocation, so that pointer keeps its default from the constructor.
    SStreamBuffer s;
    s.m_dwStreamType = kind;
    s.m_dwStride = stride;
    if (!vertices.empty()) {
        s.m_pVertexData = new uint8_t[vertices.size()];
        std::memcpy(s.m_pVertexData, vertices.data(), vertices.size());
    }
    s.m_dwVertexDataSize = uint32_t(vertices.size());
    if (!indices.empty()) {
        s.m_pIndexData = new uint16_t[indices.size()];
        std::memcpy(s.m_pIndexData, indices.data(), indices.size() * 2);
    }
    // Both sizes are in bytes, not elements: three 16-bit indices give 6, the size the tests
    // expect in CreateIndexBuffer.
    s.m_dwIndexDataSize = uint32_t(indices.size() * 2);
    return s;
}

// Works whether or not the renderer has already taken the data, since delete[] accepts null.
// Clearing the pointers makes a second call harmless.
void Free(SStreamBuffer& s) {
    delete[] s.m_pVertexData;
    delete[] s.m_pIndexData;
    s.m_pVertexData = nullptr;
    s.m_pIndexData = nullptr;
}

// Fills n bytes counting up from seed and wrapping past 255. The first byte equals the seed, which
// lets a test recognise an upload by Data()[0] alone.
std::vector<uint8_t> StreamBytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(seed + i);
    return b;
}

class MeshStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(r.Build(), 0);
        // Forgets the calls recorded while the renderer was built, so the call counts in each test
        // cover only its own sections.
        r.Device().ClearCalls();
    }
    // The switch is static and would leak into later tests. Resetting it here also covers a test
    // that returns early from a failed ASSERT.
    void TearDown() override { KD3DInterface::s_bKeepData = 0; }

    // Returns the buffer bound to stream i, or null if none is bound. The pointer is borrowed: the
    // reference that GetStreamSource adds is given back at once, so it stays valid only while the
    // device, the cache or the test holds one.
    GfxVertexBuffer* Stream(uint32_t i) {
        GfxVertexBuffer* b = nullptr;
        uint32_t offset = 0, stride = 0;
        r->GetDevice()->GetStreamSource(i, &b, &offset, &stride);
        if (b) b->Release();
        return b;
    }

    NullRendererFixture r;
};

TEST_F(MeshStreamTest, StaticStreamsUploadOnceUnderFreshIdsAndFreeTheirData) {
    // The data is deliberately 30 bytes, not a whole number of 44-byte vertices, and the buffer
    // made for it is expected to be 36 bytes long.
    SStreamBuffer s = Record(0, StreamBytes(30, 1), {0, 1, 2}, 44);
    ASSERT_EQ(r->SetStaticStreamBuffer(&s), 0);
    // Id 0 is the first id; vertex and index buffers share one counter.
    EXPECT_EQ(s.m_nVertexBufferID, 0);
    EXPECT_EQ(s.m_nIndexBufferID, 1);
    EXPECT_TRUE(r.Device().HasCall("CreateVertexBuffer(36,0x8,0x352,1)"));
    EXPECT_TRUE(r.Device().HasCall("CreateIndexBuffer(6,0x8,7,1)"));
    // After the upload the system copy is gone, so from here on the record can be drawn only
    // through its ids.
    EXPECT_EQ(s.m_pVertexData, nullptr);
    EXPECT_EQ(s.m_pIndexData, nullptr);
    GfxVertexBuffer* vb = Stream(0);
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->GetLength(), 36u);
    // Only the 30 supplied bytes are compared; the last six of the 36 have no source data.
    EXPECT_EQ(std::memcmp(vb->Data(), StreamBytes(30, 1).data(), 30), 0);
    EXPECT_EQ(r->GetDevice()->GetVertexDeclaration(),
              KD3DInterfaceTestAccess::Declarations(r.Renderer())->m_pDecl[0]);

    // Drawn again: looked up, nothing made.
    ASSERT_EQ(r->SetStaticStreamBuffer(&s), 0);
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer"), 1u);
    EXPECT_EQ(r.Device().CountCalls("CreateIndexBuffer"), 1u);
    EXPECT_EQ(s.m_nVertexBufferID, 0);

    // Another section gets ids of its own.
    SStreamBuffer t = Record(1, StreamBytes(56, 9), {0, 1, 2}, 56);
    ASSERT_EQ(r->SetStaticStreamBuffer(&t), 0);
    EXPECT_EQ(t.m_nVertexBufferID, 2);
    EXPECT_EQ(t.m_nIndexBufferID, 3);
    // Kind 1 creates its buffer with vertex format 0, so the layout comes from the declaration
    // checked next.
    EXPECT_TRUE(r.Device().HasCall("CreateVertexBuffer(56,0x8,0x0,1)"));
    EXPECT_EQ(r->GetDevice()->GetVertexDeclaration(),
              KD3DInterfaceTestAccess::Declarations(r.Renderer())->m_pDecl[1]);
    Free(s);
    Free(t);
}

TEST_F(MeshStreamTest, KindFiveAndTheKeepDataSwitchKeepTheSystemCopy) {
    SStreamBuffer five = Record(5, StreamBytes(44, 3), {0, 1, 2}, 44);
    ASSERT_EQ(r->SetStaticStreamBuffer(&five), 0);
    // The keep-data switch is still off here, so the copy survives because of the kind alone.
    EXPECT_NE(five.m_pVertexData, nullptr);
    EXPECT_NE(five.m_pIndexData, nullptr);
    // The kind is not always the declaration index: kinds 0, 1 and 2 use the slots of the same
    // number, but kind 5 uses slot 4.
    EXPECT_EQ(r->GetDevice()->GetVertexDeclaration(),
              KD3DInterfaceTestAccess::Declarations(r.Renderer())->m_pDecl[4]);
    // Has to be set before the upload, because that is when the copy would be freed. Kind 0 loses
    // its data without it, as the first test shows.
    KD3DInterface::s_bKeepData = 1;
    SStreamBuffer zero = Record(0, StreamBytes(44, 3), {0, 1, 2}, 44);
    ASSERT_EQ(r->SetStaticStreamBuffer(&zero), 0);
    EXPECT_NE(zero.m_pVertexData, nullptr);
    Free(five);
    Free(zero);
}

TEST_F(MeshStreamTest, RecordsThatCannotBeUploadedBindNothingAndMakeNothing) {
    SStreamBuffer animated = Record(2, StreamBytes(40, 1), {0, 1, 2}, 40);
    // Kind 2 is the animated layout, which the static path refuses even though the record holds
    // valid data.
    EXPECT_EQ(r->SetStaticStreamBuffer(&animated), -1);
    SStreamBuffer empty = Record(0, {}, {}, 44);
    EXPECT_EQ(r->SetStaticStreamBuffer(&empty), -1);
    // Asking again checks that the first refusal left nothing in the record that a second call
    // could mistake for an uploaded buffer.
    EXPECT_EQ(r->SetStaticStreamBuffer(&empty), -1);
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer"), 0u);
    EXPECT_EQ(Stream(0), nullptr);
    // Uploaded, removed, its data gone: it cannot come back.
    SStreamBuffer once = Record(0, StreamBytes(44, 1), {0, 1, 2}, 44);
    ASSERT_EQ(r->SetStaticStreamBuffer(&once), 0);
    EXPECT_EQ(r->RemoveVertexStreamBuffer(once.m_nVertexBufferID), 1);
    // The first upload freed the vertex data and the removal dropped the buffer, so there is
    // neither a cached copy nor a source to rebuild from.
    EXPECT_EQ(r->SetStaticStreamBuffer(&once), -1);
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer"), 1u);
    Free(animated);
    Free(once);
}

TEST_F(MeshStreamTest, RemovingDropsTheBufferOnceAndIdsAreNeverReused) {
    // Kind 5 keeps its system copy, which is what allows the same record to be uploaded again at
    // the end of this test.
    SStreamBuffer s = Record(5, StreamBytes(44, 3), {0, 1, 2}, 44);
    ASSERT_EQ(r->SetStaticStreamBuffer(&s), 0);
    GfxVertexBuffer* vb = Stream(0);
    // The test takes its own reference so that the buffer outlives its removal and RefCount can
    // still be read.
    vb->AddRef();
    // Unbinding drops the device's reference. That leaves the cache's and the test's, hence the
    // count of 2.
    r->GetDevice()->SetStreamSource(0, nullptr, 0, 0);
    EXPECT_EQ(vb->RefCount(), 2u);
    EXPECT_EQ(r->RemoveVertexStreamBuffer(s.m_nVertexBufferID), 1);
    EXPECT_EQ(vb->RefCount(), 1u);  // the cache's reference is gone
    EXPECT_EQ(r->RemoveVertexStreamBuffer(s.m_nVertexBufferID), 0);
    EXPECT_EQ(r->RemoveIndexStreamBuffer(s.m_nVertexBufferID), 0);  // an id of the other table
    EXPECT_EQ(r->RemoveIndexStreamBuffer(s.m_nIndexBufferID), 1);
    EXPECT_EQ(r->RemoveVertexStreamBuffer(12345), 0);
    vb->Release();
    // Marks the record as having no buffers. The next upload takes ids 2 and 3 although 0 and 1
    // are no longer in use.
    s.m_nVertexBufferID = s.m_nIndexBufferID = -1;
    ASSERT_EQ(r->SetStaticStreamBuffer(&s), 0);
    EXPECT_EQ(s.m_nVertexBufferID, 2);
    EXPECT_EQ(s.m_nIndexBufferID, 3);
    Free(s);
}

// A holder that counts its own end.
struct CountedVertexHolder : CVertexBufferMap {
    explicit CountedVertexHolder(int* freed) : m_pFreed(freed) {}
    // Runs when the table deletes the holder through its base type, so the counter shows when
    // holder memory is freed, independently of the buffer's reference count.
    ~CountedVertexHolder() override { ++*m_pFreed; }
    // Borrowed: the counter must outlive the holder, so the test declares it outside the table's
    // scope.
    int* m_pFreed;
};

TEST_F(MeshStreamTest, BufferTablesKeepTheFirstHolderAndReleaseOnlyWhenAsked) {
    int freed = 0;
    GfxVertexBuffer* a = nullptr;
    GfxVertexBuffer* b = nullptr;
    ASSERT_TRUE(GfxSucceeded(r->GetDevice()->CreateVertexBuffer(64, 0, GfxFvf::XYZ, GfxPool::Managed, &a)));
    ASSERT_TRUE(GfxSucceeded(r->GetDevice()->CreateVertexBuffer(64, 0, GfxFvf::XYZ, GfxPool::Managed, &b)));
    // With the creation reference this makes 2, so the buffer stays readable after a table has
    // released its share.
    a->AddRef();
    {
        CVertexBufferHashTable table;
        auto* first = new CountedVertexHolder(&freed);
        // A plain assignment adds no reference; the holder takes over the one from creation.
        first->m_pVB = a;
        auto* second = new CVertexBufferMap;
        second->m_pVB = b;
        EXPECT_EQ(table.SetResource(first, 0), 1);
        // A duplicate id also answers 1, so the return value does not tell the caller whether the
        // holder was stored. Only the lookup shows that the first one stayed.
        EXPECT_EQ(table.SetResource(second, 0), 1);
        CVertexBufferMap* found = nullptr;
        EXPECT_EQ(table.LookupResource(0, &found), 1);
        EXPECT_EQ(found, first);
        EXPECT_EQ(table.LookupResource(1, &found), 0);
        EXPECT_EQ(found, first);  // untouched
        // The second holder stayed with the caller.
        second->Destroy();
        delete second;
        // Release flag 0: the table frees its holders' memory only.
    }
    EXPECT_EQ(freed, 1);
    // Leaving the scope deleted the holder but did not release the buffer, so the same reference
    // can be handed to the next table.
    EXPECT_EQ(a->RefCount(), 2u);
    {
        CVertexBufferHashTable table;
        auto* holder = new CountedVertexHolder(&freed);
        holder->m_pVB = a;
        table.SetResource(holder, 7);
        // An explicit Destroy does both: it deletes the holder, taking freed from 1 to 2, and
        // releases the buffer, taking its count from 2 to 1.
        table.Destroy();
        EXPECT_EQ(freed, 2);
        // A miss must not write through the result pointer, so null is accepted here.
        EXPECT_EQ(table.LookupResource(7, nullptr), 0);
        table.Destroy();  // an empty table: nothing
    }
    EXPECT_EQ(a->RefCount(), 1u);
    a->Release();
}

TEST_F(MeshStreamTest, AnimatedPositionsUploadEveryCallTheStablePartOnlyWhenChanged) {
    // Three vertices split over two streams: 12 bytes each for the position and 40 for the rest,
    // giving buffers of 36 and 120 bytes. The indices travel with the stable record.
    SStreamBuffer positions = Record(2, StreamBytes(12 * 3, 5), {}, 12);
    SStreamBuffer stable = Record(2, StreamBytes(40 * 3, 7), {0, 1, 2}, 40);
    ASSERT_EQ(r->SetAnimStreamBuffer(&positions, &stable, 0), 0);
    EXPECT_EQ(r->GetDevice()->GetVertexDeclaration(),
              KD3DInterfaceTestAccess::Declarations(r.Renderer())->m_pDecl[2]);
    EXPECT_TRUE(r.Device().HasCall("CreateVertexBuffer(36,0x8,0x2,1)"));
    EXPECT_TRUE(r.Device().HasCall("CreateVertexBuffer(120,0x8,0x350,1)"));
    GfxVertexBuffer* position = Stream(0);
    GfxVertexBuffer* rest = Stream(1);
    ASSERT_TRUE(position && rest);

    // Changing the system copies in place shows which of them the next call uploads again.
    positions.m_pVertexData[0] = 0xAB;
    stable.m_pVertexData[0] = 0xCD;
    ASSERT_EQ(r->SetAnimStreamBuffer(&positions, &stable, 0), 0);
    EXPECT_EQ(position->Data()[0], 0xAB);
    // With the last argument 0 the stable buffer still holds 7, its seed, although the record now
    // says 0xCD. Passing 1 below sends the new byte.
    EXPECT_EQ(rest->Data()[0], 7);
    ASSERT_EQ(r->SetAnimStreamBuffer(&positions, &stable, 1), 0);
    EXPECT_EQ(rest->Data()[0], 0xCD);
    // Later uploads rewrite the existing buffers, so the counts stay at one per stream and one for
    // the indices.
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer"), 2u);
    EXPECT_EQ(r.Device().CountCalls("CreateIndexBuffer"), 1u);
    // The renderer never frees animated data.
    EXPECT_NE(positions.m_pVertexData, nullptr);
    EXPECT_NE(stable.m_pIndexData, nullptr);
    Free(positions);
    Free(stable);
}

// Every device failure of a static section is fatal: its own line at level
// 3, then the fatal line with the source and line number, and "Fatal
// Error!!" thrown with the line, under the function's name.
TEST_F(MeshStreamTest, StaticStreamDeviceFailuresAreFatalWithTheirOwnLines) {
    struct Case {
        uint32_t kind;
        const char* operation;
        uint32_t succeedFirst;  // calls of the operation that still succeed
        const char16_t* message;
        int line;
    };
    // The cases follow the upload from the vertex buffer to the indices. Vertex buffer creation
    // appears three times because kinds 0, 1 and 5 each report a different line. For Lock,
    // succeedFirst picks the buffer: 0 fails the vertex lock, 1 lets it pass and fails the index
    // lock.
    for (const Case& c : {Case{0, "CreateVertexBuffer", 0, u"CreateVertexBuffer error.\n", 56},
                          Case{1, "CreateVertexBuffer", 0, u"CreateVertexBuffer error.\n", 65},
                          Case{5, "CreateVertexBuffer", 0, u"CreateVertexBuffer error.\n", 74},
                          Case{0, "Lock", 0, u"Lock memory error error.\n", 87},
                          Case{0, "SetStreamSource", 0, u"SetStreamSource error.\n", 121},
                          Case{0, "CreateIndexBuffer", 0, u"CreateIndexBuffer error.\n", 143},
                          Case{1, "Lock", 1, u"Lock memory error.\n", 155},
                          Case{5, "SetIndices", 0, u"SetIndices error.\n", 187}}) {
        SCOPED_TRACE(testing::Message() << c.operation << " of kind " << c.kind << ", line " << c.line);
        SStreamBuffer s = Record(c.kind, StreamBytes(48, 1), {0, 1, 2}, 48);
        // The history is shared by all cases, so it is emptied to make the exact comparison below
        // see one throw only.
        ResetExceptionHistory();
        KLogCapture log;
        r.Device().FailCalls(c.operation, c.succeedFirst);
        EXPECT_THROW(r->SetStaticStreamBuffer(&s), const char16_t*);
        r.Device().ClearFailures();
        const std::u16string lineText = u"(Src\\KD3DInterface_StaticMesh:" + Platform::Utf8ToUtf16(std::to_string(c.line)) +
                                        u") Fatal Error!!\n";
        std::vector<std::pair<int, std::u16string>> lines;
        for (const KLogCaptureEntry& e : log.Entries()) lines.emplace_back(e.level, e.message);
        // Comparing the whole list checks the order of the two entries and also that nothing else
        // was logged.
        EXPECT_EQ(lines, (std::vector<std::pair<int, std::u16string>>{{LOG_NOTICE, c.message}, {LOG_FATAL, lineText}}))
            << log.Dump();
        EXPECT_EQ(GetExceptionHistory(), u"Exception History: Fatal Error!! (at :" + Platform::Utf8ToUtf16(std::to_string(c.line)) +
                                             u")\n\nKD3DInterface::SetStaticStreamBuffer");
        // The throw may come before or after the renderer frees the vertex data; Free copes with
        // either.
        Free(s);
    }
    ResetExceptionHistory();
    // Injected failures are used up: the next section uploads.
    SStreamBuffer s = Record(0, StreamBytes(48, 1), {0, 1, 2}, 48);
    EXPECT_EQ(r->SetStaticStreamBuffer(&s), 0);
    Free(s);
}

// An animated section logs its failure and answers -1; nothing is thrown.
TEST_F(MeshStreamTest, AnimatedStreamDeviceFailuresLogAndAnswerMinusOne) {
    struct Case {
        const char* operation;
        uint32_t succeedFirst;
        const char16_t* message;
    };
    // Three groups: the position stream, the stable stream, then the indices. succeedFirst selects
    // the group, so Lock fails on positions with 0, on the stable part with 1 and on the indices
    // with 2.
    for (const Case& c : {Case{"CreateVertexBuffer", 0, u"CreateVertexBuffer error.\n"},
                          Case{"Lock", 0, u"Lock memory error error.\n"},
                          Case{"SetStreamSource", 0, u"SetStreamSource error.\n"},
                          Case{"CreateVertexBuffer", 1, u"CreateStableVertexBuffer error.\n"},
                          Case{"Lock", 1, u"Lock memory error error.\n"},
                          Case{"SetStreamSource", 1, u"SetStreamSource error.\n"},
                          Case{"CreateIndexBuffer", 0, u"CreateIndexBuffer error.\n"},
                          Case{"Lock", 2, u"Lock memory error.\n"},
                          Case{"SetIndices", 0, u"SetIndices error.\n"}}) {
        SCOPED_TRACE(testing::Message() << c.operation << " after " << c.succeedFirst);
        SStreamBuffer positions = Record(2, StreamBytes(12, 5), {}, 12);
        SStreamBuffer stable = Record(2, StreamBytes(40, 7), {0, 1, 2}, 40);
        ResetExceptionHistory();
        KLogCapture log;
        r.Device().FailCalls(c.operation, c.succeedFirst);
        // The changed flag is 1, so the stable part is sent as well and its lock can be made to
        // fail.
        EXPECT_EQ(r->SetAnimStreamBuffer(&positions, &stable, 1), -1);
        r.Device().ClearFailures();
        std::vector<std::pair<int, std::u16string>> lines;
        for (const KLogCaptureEntry& e : log.Entries()) lines.emplace_back(e.level, e.message);
        EXPECT_EQ(lines, (std::vector<std::pair<int, std::u16string>>{{LOG_NOTICE, c.message}})) << log.Dump();
        // Only the bare prefix is left, which shows that this path added nothing to the exception
        // history.
        EXPECT_EQ(GetExceptionHistory(), u"Exception History: ");
        Free(positions);
        Free(stable);
    }
}

TEST(MeshStreamSampleTest, TheSampleBoxDrawsEachSectionFromItsCachedStreams) {
    RecordTestEnvironment env;  // before the renderer: it outlives every device texture
    env.WriteSamplePackages();
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    KStaticMesh* box = env.Load<KStaticMesh>(eResKind_StaticMesh, u"STATICMESH5000", u"BOX");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->m_vecSection.Count(), 2);
    for (int frame = 0; frame < 2; ++frame) {
        for (const SMeshSection& section : box->m_vecSection) {
            // Both sections use the mesh's one stream record, so the first of the four calls
            // uploads and the other three find the cached buffers.
            ASSERT_EQ(r->SetStaticStreamBuffer(&box->m_StreamBuffer), 0);
            KMaterial* material = box->m_vecpMaterial[int32_t(section.m_dwMaterialIndex)]->DirectGetResource();
            ASSERT_EQ(r->SetCurrentState(nullptr, material, nullptr), 0);
            // The base vertex and start index pick the section's own range out of the shared
            // buffers.
            ASSERT_EQ(r->DrawPrimitiveIB(4, int32_t(section.m_dwBaseVertex), section.m_dwMinIndex,
                                         section.m_dwVertexCount, section.m_dwStartIndex, section.m_dwPrimitiveCount,
                                         1),
                      0);
        }
    }
    // Two frames of two sections each.
    EXPECT_EQ(r.Device().Draws().size(), 4u);
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer(1056"), 1u);  // 24 wedges x 44 bytes, once
    // The data was freed by the first upload, so the later draws cannot have read from it.
    EXPECT_EQ(box->m_StreamBuffer.m_pVertexData, nullptr);
}

}  // namespace
