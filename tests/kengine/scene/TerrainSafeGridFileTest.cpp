// The safe grid file of a map: a file of another size than the map's cells
// marks nothing, with a line naming the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "scene/KTerrain.h"

namespace {

// Loads the safe grid of one terrain again and again from the same path, with the file rewritten
// before each load. Each wrong size must give a grid of 256 zeros and one exact log line, and the
// last load, at the right size, must bring the file's ones through with no error logged.
TEST(TerrainSafeGridFile, AFileOfAnotherSizeMarksNothingAndIsNamed) {
    KObjectSystemScope objects{true};
    ScratchGameTree tree("terrain-safe-size");
    auto* terrain = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
    ASSERT_NE(terrain, nullptr);
    ASSERT_EQ(terrain->SetTerrainSize(64, 64, 8), 0);  // 16 x 16 cells of 4 units
    const int32_t cells = 256;

    struct Case {
        const char* name;
        // The file's length, one byte for each cell: 257 is the smallest excess over 256.
        size_t bytes;
        const char16_t* line;
    } const cases[] = {
        {"short", 3,
         u"KTerrain::LoadSafeGridServerData ..\\RiriData\\Common1\\SafeGrid\\S001R003-SafeGrid.dat holds 3 of 256 "
         u"cells\n"},
        {"one byte too many", 257,
         u"KTerrain::LoadSafeGridServerData ..\\RiriData\\Common1\\SafeGrid\\S001R003-SafeGrid.dat holds more than "
         u"its 256 cells; no cell is safe\n"},
        {"a larger map's", 1024,
         u"KTerrain::LoadSafeGridServerData ..\\RiriData\\Common1\\SafeGrid\\S001R003-SafeGrid.dat holds more than "
         u"its 256 cells; no cell is safe\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every byte is 1, so a byte copied from a refused file would show up in the zero check
        // below.
        ASSERT_TRUE(GameTreeWriter::WriteFileBytes(tree.Path("RiriData/Common1/SafeGrid/S001R003-SafeGrid.dat"),
                                                   std::vector<uint8_t>(c.bytes, 1)));
        // A fresh capture for each case, as both oversized files expect the same text.
        KLogCapture log;
        // A wrong size still returns 0, so only the log line and the grid tell it from a good
        // load.
        ASSERT_EQ(terrain->LoadSafeGridServerData(KBasicString(u"S001R003")), 0);
        EXPECT_EQ(log.Count(c.line), 1u) << log.Dump();
        // Checked before the loop, which would pass over an empty grid without testing anything.
        ASSERT_EQ(terrain->m_vecSafeGrid.Count(), cells);
        for (uint8_t b : terrain->m_vecSafeGrid) ASSERT_EQ(b, 0);
    }
    // The map's own size is read as it is, with no line.
    ASSERT_TRUE(GameTreeWriter::WriteFileBytes(tree.Path("RiriData/Common1/SafeGrid/S001R003-SafeGrid.dat"),
                                               std::vector<uint8_t>(size_t(cells), 1)));
    KLogCapture log;
    ASSERT_EQ(terrain->LoadSafeGridServerData(KBasicString(u"S001R003")), 0);
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();
    for (uint8_t b : terrain->m_vecSafeGrid) ASSERT_EQ(b, 1);
}

}  // namespace
