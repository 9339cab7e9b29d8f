#pragma once
// The sample guild territory: its level and the resources of the sample
// furniture (FurnitureList.KDat's eight pieces).
//
// - The level "S009R000" (map 90000, instance type 9 in MapInstanceInfo.KDat):
//   a 2048 x 2048 flat terrain of tile size 32 with its collision map,
//   the nine rooms of GuildTerriorRoom.KDat walled by cells of floor bit
//   0x20 (the walls furniture hangs on), the rest walkable.
// - "RiriData/ClientSide1/Furniture/<id>.ft" for the pieces of categories 1
//   to 4 and "<id>_1.ft" for the wallpapers (category 0, territory level
//   1): kind 1 (a static mesh of FURNMESH) for all but the bench 302, which
//   is kind 4 (the skeletal FURNMESH.BENCH with its seat bones POS_01 and
//   POS_02); kind 1 files hold two name lists (meshes and materials), the
//   kind-4 file three; the standing lamp 303 carries a light.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class KLevelBase;

namespace TerritoryWriter {

constexpr const char16_t* kTerritoryLevelName = u"S009R000";
constexpr int32_t kTerritoryLevelSize = 2048;
constexpr int32_t kTerritoryLevelTile = 32;
constexpr uint8_t kWallFloorBit = 0x20;

// One room of the sample room table (x max, y min, x min, y max as there).
struct SRoom {
    int32_t id, xMax, yMin, xMin, yMax;
};
const std::vector<SRoom>& SampleRooms();

// The walkable grid of the territory: 2 everywhere, the rooms' edges 2 |
// kWallFloorBit.
std::vector<uint8_t> TerritoryWalkableGrid();
int FillTerritoryLevel(KLevelBase* level);
bool WriteTerritoryLevel(const std::filesystem::path& treeRoot, std::string* error);

// One .ft file: the kind, the footprint side and its cells, the name lists
// (kind 4 has three: animation, skeletal mesh, materials; kind 1 two:
// meshes, materials) and at most one light.
struct SFurnitureFile {
    uint16_t id = 0;
    uint8_t category = 0;
    int32_t kind = 1;
    int32_t side = 0;
    std::vector<uint8_t> footprint;
    std::vector<std::u16string> list1, list2, materials;
    bool lit = false;
    float lightRange = 0.0f;
    uint8_t lightColor[3] = {0, 0, 0};
    float lightOffsetZ = 0.0f;
};
const std::vector<SFurnitureFile>& SampleFurnitureFiles();
std::vector<uint8_t> FurnitureFileBytes(const SFurnitureFile& file);
// Its name below RiriData/ClientSide1/Furniture ("<id>.ft", "<id>_1.ft").
std::string FurnitureFileName(const SFurnitureFile& file);
bool WriteFurnitureFiles(const std::filesystem::path& treeRoot, std::string* error);

}  // namespace TerritoryWriter
