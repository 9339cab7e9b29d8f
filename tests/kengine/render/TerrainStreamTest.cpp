// Terrain sector, walkable and safe-grid streams: overlay slots keep one
// buffer each and are redrawn every frame; the sector entry draws a list once.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "render/KD3DInterface.h"
#include "KLogCapture.h"
#include "PlatformText.h"
#include "RendererTestSupport.h"
#include "core/KException.h"
#include "core/LogManager.h"

using namespace Platform;

namespace {

// Makes a plain list of the given length, which need not be a multiple of three; some tests pass 5
// or 7 to leave a partial triangle. Each vertex is five floats, 20 bytes.
KVector<SOverlayVertex> Triangles(int32_t vertices, float z = 0.0f) {
    KVector<SOverlayVertex> list;
    for (int32_t i = 0; i < vertices; ++i) list.PushBack(SOverlayVertex{float(i), float(i % 3), z, 0.5f, 0.25f});
    return list;
}

class TerrainStreams : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(r.Build(), 0);
        r.Device().ClearCalls();
    }
    NullRendererFixture r;
};

// Setting slot 5 on an empty list makes six slots, 0 to 5, of which only the last has a buffer.
// Rendering passes over the empty ones, so a single draw results.
TEST_F(TerrainStreams, SettingASlotGrowsTheListWithEmptySlotsThatDrawNothing) {
    r->SetTerrainWalkableStream(Triangles(6), 5);
    // The first argument picks the overlay: 0 is the walkable list, 1 the safe grid and 2 the
    // furniture.
    EXPECT_EQ(r->GetOverlaySlotCount(0), 6);
    for (int32_t s = 0; s < 5; ++s) EXPECT_EQ(r->GetOverlayTriangleCount(0, s), 0u) << s;
    EXPECT_EQ(r->GetOverlayTriangleCount(0, 5), 2u);
    // Six vertices of 20 bytes give the 120 bytes. The buffer is sized to the list, and 0x102
    // stands for a position with one set of texture coordinates.
    EXPECT_TRUE(r.Device().HasCall("CreateVertexBuffer(120,0x0,0x102,1)"));
    EXPECT_EQ(r->RenderTerrainWalkable(nullptr), 0);
    ASSERT_EQ(r.Device().Draws().size(), 1u);
    const auto& draw = r.Device().Draws().back();
    EXPECT_EQ(draw.draw.primitiveCount, 2u);
    EXPECT_EQ(draw.state.fvf, 0x102u);
    EXPECT_EQ(draw.state.streams[0].stride, 20u);
    // The other overlays are lists of their own.
    EXPECT_EQ(r->GetOverlaySlotCount(1), 0);
    EXPECT_EQ(r->RenderTerrainSafeGrid(nullptr), 0);
    EXPECT_EQ(r->RenderFurnitureWalkable(nullptr, 1), 0);
    EXPECT_EQ(r.Device().Draws().size(), 1u);
}

// The triangle count is the vertex count divided by three, rounded down: seven vertices give two
// triangles and one vertex goes undrawn. An empty list empties its slot but does not remove it, so
// the slots after it keep their numbers.
TEST_F(TerrainStreams, PartialTrianglesAreDroppedAndEmptyListsEmptyTheirSlot) {
    r->SetTerrainSafeGridStream(Triangles(7), 0);
    r->SetTerrainSafeGridStream(Triangles(3), 1);
    EXPECT_EQ(r->GetOverlayTriangleCount(1, 0), 2u);
    EXPECT_EQ(r->RenderTerrainSafeGrid(nullptr), 0);
    ASSERT_EQ(r.Device().Draws().size(), 2u);
    EXPECT_EQ(r.Device().Draws()[0].draw.primitiveCount, 2u);
    EXPECT_EQ(r.Device().Draws()[1].draw.primitiveCount, 1u);

    r->SetTerrainSafeGridStream(KVector<SOverlayVertex>(), 0);
    EXPECT_EQ(r->GetOverlaySlotCount(1), 2);
    EXPECT_EQ(r->GetOverlayTriangleCount(1, 0), 0u);
    r.Device().ClearCalls();
    EXPECT_EQ(r->RenderTerrainSafeGrid(nullptr), 0);
    // Slot 0 is now empty, and the one draw left comes from slot 1.
    EXPECT_EQ(r.Device().Draws().size(), 1u);
}

// Slots 0 and 2 are set, which also creates an empty slot 1. Clearing keeps all three, so later
// calls can use the same numbers.
TEST_F(TerrainStreams, ClearingKeepsTheSlotsAndDrawsNothing) {
    r->SetFurnitureWalkableStream(Triangles(3), 0);
    r->SetFurnitureWalkableStream(Triangles(6), 2);
    r->ClearFurnitureWalkableStream();
    EXPECT_EQ(r->GetOverlaySlotCount(2), 3);
    EXPECT_EQ(r->RenderFurnitureWalkable(nullptr, 0), 0);
    EXPECT_TRUE(r.Device().Draws().empty());
    r->SetTerrainWalkableStream(Triangles(3), 0);
    r->ClearTerrainWalkableStream();
    // This overlay never had a slot, so clearing an empty list has to be harmless too.
    r->ClearTerrainSafeGridStream();
    EXPECT_EQ(r->RenderTerrainWalkable(nullptr), 0);
    EXPECT_TRUE(r.Device().Draws().empty());
}

// Since setting a slot grows the list up to its number, 1 << 20 would ask for over a million
// slots. Both that and a negative number are refused before the list grows, with one log line
// each.
TEST_F(TerrainStreams, WildSlotNumbersAreRefused) {
    KLogCapture log;
    r->SetTerrainWalkableStream(Triangles(3), -1);
    r->SetTerrainWalkableStream(Triangles(3), 1 << 20);
    EXPECT_EQ(r->GetOverlaySlotCount(0), 0);
    EXPECT_EQ(log.Count(u"Overlay slot"), 2u) << log.Dump();
}

// The buffer keeps the size of the largest list so far, while the draw count follows the current
// list. Nine vertices make the buffer, five reuse it and draw 5 / 3 = 1 triangle, and twelve make
// a larger one and draw four.
TEST_F(TerrainStreams, TheSectorBufferGrowsToTheLargestListAndDrawsItOnce) {
    // An empty list is refused with -1 and draws nothing, which the single draw counted after the
    // next call confirms.
    EXPECT_EQ(r->RenderTerrainSector(nullptr, KVector<SOverlayVertex>()), -1);
    EXPECT_EQ(r->RenderTerrainSector(nullptr, Triangles(9, 4.0f)), 0);
    ASSERT_EQ(r.Device().Draws().size(), 1u);
    EXPECT_EQ(r.Device().Draws().back().draw.primitiveCount, 3u);
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer"), 1u);
    // A smaller list reuses the buffer, a larger one makes it anew.
    EXPECT_EQ(r->RenderTerrainSector(nullptr, Triangles(5)), 0);
    EXPECT_EQ(r.Device().Draws().back().draw.primitiveCount, 1u);
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer"), 1u);
    EXPECT_EQ(r->RenderTerrainSector(nullptr, Triangles(12)), 0);
    EXPECT_EQ(r.Device().CountCalls("CreateVertexBuffer"), 2u);
    EXPECT_EQ(r.Device().Draws().back().draw.primitiveCount, 4u);
    GfxMatrix world;
    // Direct3D gives the world transform the number 256. The values checked are those of an
    // identity matrix, so the sector's vertices are taken as world positions.
    r->GetDevice()->GetTransform(GfxTransform(256), &world);
    EXPECT_FLOAT_EQ(world.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(world.m[3][0], 0.0f);
}

// A buffer the device cannot make is fatal: the message at level 3, the
// fatal line of the terrain source at the step's own line, and the text
// thrown under the operation's name. The slot and the sector buffer stay
// empty.
TEST_F(TerrainStreams, ABufferTheDeviceCannotMakeIsFatalWithItsOwnLine) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // renderer as their argument.
        void (*call)(KD3DInterface*);
        // The line number that the log and the exception history must both name. It is fixed per
        // operation and differs between the four, so a report tells which step failed.
        int line;
        const char16_t* guard;
    };
    const Case cases[] = {
        {"walkable", [](KD3DInterface* d) { d->SetTerrainWalkableStream(Triangles(3), 0); }, 54,
         u"KD3DInterface::SetTerrainWalkableStream"},
        {"safe grid", [](KD3DInterface* d) { d->SetTerrainSafeGridStream(Triangles(3), 0); }, 150,
         u"KD3DInterface::SetTerrainSafeGridStream"},
        {"furniture", [](KD3DInterface* d) { d->SetFurnitureWalkableStream(Triangles(3), 0); }, 297,
         u"KD3DInterface::SetFurnitureWalkableStream"},
        {"sector", [](KD3DInterface* d) { d->RenderTerrainSector(nullptr, Triangles(3)); }, 216,
         u"KD3DInterface::RenderTerrainSector"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string line = Platform::Utf8ToUtf16(std::to_string(c.line));
        // The history gathers text from one failure to the next, so it has to be emptied before
        // each case for the exact comparison below to hold.
        ResetExceptionHistory();
        // Created anew in each pass, so its entries hold only the lines of the current case.
        KLogCapture log;
        r.Device().FailCalls("CreateVertexBuffer", 0);
        EXPECT_THROW(c.call(&r.Renderer()), const char16_t*);
        // The failure is lifted straight after the call, so the next case and the checks after the
        // loop start from a working device.
        r.Device().ClearFailures();
        std::vector<std::pair<int, std::u16string>> lines;
        for (const KLogCaptureEntry& e : log.Entries()) lines.emplace_back(e.level, e.message);
        // Comparing the whole list fixes the order as well as the text: first the notice about the
        // buffer, then the fatal line, and nothing else.
        EXPECT_EQ(lines, (std::vector<std::pair<int, std::u16string>>{
                             {LOG_NOTICE, u"CreateVertexBuffer error.\n"},
                             {LOG_FATAL, u"(Src\\KD3DInterface_Terrain:" + line + u") Fatal error!!\n"}}))
            << log.Dump();
        // The history starts with the error and its line and ends with the operation's name, added
        // as the exception passes through that operation.
        EXPECT_EQ(GetExceptionHistory(),
                  u"Exception History: Fatal error!! (at :" + line + u")\n\n" + std::u16string(c.guard));
    }
    ResetExceptionHistory();
    // The failed calls left slot 0 of each overlay without triangles, so the three render calls
    // below succeed and draw nothing.
    for (int32_t overlay = 0; overlay < 3; ++overlay) EXPECT_EQ(r->GetOverlayTriangleCount(overlay, 0), 0u);
    r.Device().ClearCalls();
    EXPECT_EQ(r->RenderTerrainWalkable(nullptr), 0);
    EXPECT_EQ(r->RenderTerrainSafeGrid(nullptr), 0);
    EXPECT_EQ(r->RenderFurnitureWalkable(nullptr, 0), 0);
    EXPECT_TRUE(r.Device().Draws().empty());
    // The device works again: the sector buffer is made for the next list.
    EXPECT_EQ(r->RenderTerrainSector(nullptr, Triangles(3)), 0);
    EXPECT_EQ(r.Device().Draws().size(), 1u);
}

}  // namespace
