// The sample tree's guild territory as the tree builder writes it: every
// piece's resource file reads back as its kind and lists with its light,
// under the name the guild manager asks for; the territory's walkable grid
// marks the rooms' edges with the wall floor bit and leaves the floors
// plain.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KLogCapture.h"
#include "TerritoryWriter.h"
#include "base/FurnitureData.h"
#include "guild/GuildManager.h"

namespace {

TEST(SampleTerritoryTest, EveryPiecesFileReadsBackUnderTheNameTheManagerAsksFor) {
    const struct {
        uint16_t id;
        int32_t kind, side;
        size_t list1, list2, materials, lights;
        const char* file;
    } cases[] = {
        {101, 1, 0, 1, 0, 1, 0, "101_1.ft"}, {102, 1, 0, 1, 0, 1, 0, "102_1.ft"}, {201, 1, 8, 1, 0, 1, 0, "201.ft"},
        {301, 1, 7, 1, 0, 1, 0, "301.ft"},   {302, 4, 5, 1, 1, 1, 0, "302.ft"},   {303, 1, 3, 1, 0, 1, 1, "303.ft"},
        {401, 1, 1, 1, 0, 1, 0, "401.ft"},   {501, 1, 3, 1, 0, 1, 0, "501.ft"},
    };
    const auto& files = TerritoryWriter::SampleFurnitureFiles();
    ASSERT_EQ(files.size(), std::size(cases));
    for (size_t i = 0; i < files.size(); ++i) {
        const auto& c = cases[i];
        const TerritoryWriter::SFurnitureFile& f = files[i];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(f.id, c.id);
        EXPECT_EQ(TerritoryWriter::FurnitureFileName(f), c.file);
        // The manager's own path for the piece (territory level 1).
        const KBasicString path = CGuildManager::FurnitureResPath(f.id, f.category, 1);
        const std::u16string wanted(c.file, c.file + std::strlen(c.file));
        EXPECT_TRUE(path.View().ends_with(u"\\" + wanted)) << std::string(c.file);
        const std::vector<uint8_t> bytes = TerritoryWriter::FurnitureFileBytes(f);
        SFurnitureRes res;
        ASSERT_EQ(CGuildManager::ParseFurnitureRes(bytes.data(), bytes.size(), res), 0);
        EXPECT_EQ(res.nKind, c.kind);
        EXPECT_EQ(res.nSize, c.side);
        EXPECT_EQ(res.vecFootprint.size(), size_t(c.side) * size_t(c.side));
        EXPECT_EQ(res.m_vecpModelName1.size(), c.list1);
        EXPECT_EQ(res.m_vecpModelName2.size(), c.list2);
        EXPECT_EQ(res.m_vecpMaterialName.size(), c.materials);
        ASSERT_EQ(res.m_vecpLightAttr.size(), c.lights);
        if (c.lights) {
            EXPECT_FLOAT_EQ(res.m_vecpLightAttr[0].fRange, 120.0f);
            EXPECT_FLOAT_EQ(res.m_vecpLightAttr[0].vOffset.z, 30.0f);
        }
        // Cut short, the file is refused.
        KLogCapture quiet;
        SFurnitureRes cut;
        EXPECT_EQ(CGuildManager::ParseFurnitureRes(bytes.data(), bytes.size() - 1, cut), -1);
    }
    // The bench seats the player: its footprint blocks no cell.
    const TerritoryWriter::SFurnitureFile& bench = files[4];
    EXPECT_EQ(bench.list1.front(), u"FURNMESH.BENCHANIM");
    EXPECT_EQ(bench.list2.front(), u"FURNMESH.BENCH");
    for (uint8_t cell : bench.footprint) EXPECT_NE(cell, 0);
}

TEST(SampleTerritoryTest, TheRoomsEdgesCarryTheWallFloorBitAndTheirFloorsNone) {
    const std::vector<uint8_t> grid = TerritoryWriter::TerritoryWalkableGrid();
    const int32_t columns = TerritoryWriter::kTerritoryLevelSize / 4;
    ASSERT_EQ(grid.size(), size_t(columns) * size_t(columns));
    auto at = [&](int32_t x, int32_t y) {
        const int32_t half = TerritoryWriter::kTerritoryLevelSize / 2;
        return grid[size_t((y + half) / 4) * size_t(columns) + size_t((x + half) / 4)];
    };
    ASSERT_EQ(TerritoryWriter::SampleRooms().size(), 9u);
    for (const TerritoryWriter::SRoom& room : TerritoryWriter::SampleRooms()) {
        SCOPED_TRACE(room.id);
        const int32_t midX = (room.xMin + room.xMax) / 2, midY = (room.yMin + room.yMax) / 2;
        EXPECT_EQ(at(midX, midY), 2);
        EXPECT_EQ(at(room.xMin, midY), 2 | TerritoryWriter::kWallFloorBit);
        EXPECT_EQ(at(room.xMax - 4, midY), 2 | TerritoryWriter::kWallFloorBit);
        EXPECT_EQ(at(midX, room.yMin), 2 | TerritoryWriter::kWallFloorBit);
        EXPECT_EQ(at(midX, room.yMax - 4), 2 | TerritoryWriter::kWallFloorBit);
    }
    // Outside every room the ground is plain.
    EXPECT_EQ(at(800, 800), 2);
}

}  // namespace
