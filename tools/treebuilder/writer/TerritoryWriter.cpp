/*
 * Generates the guild territory's sample data: a level whose room outlines are marked in the
 * walkable grid, and one file per piece of furniture. For the level, SampleRooms feeds
 * TerritoryWalkableGrid, and FillTerritoryLevel copies that grid into a new terrain when
 * LevelWriter::WriteLevel is handed it as a callback. For the furniture, SampleFurnitureFiles
 * describes the pieces, FurnitureFileBytes serialises each one and WriteFurnitureFiles stores it.
 * The two halves share no state.
 */
#include "TerritoryWriter.h"

#include <cstring>
#include <fstream>
#include <system_error>

#include "LevelWriter.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"

namespace TerritoryWriter {

// Nine squares of 360 units, three by three with gaps of 40: the first covers -600 to -240 on both
// axes, and its neighbour starts at -200. The list is built on the first call and the reference
// stays valid afterwards.
const std::vector<SRoom>& SampleRooms() {
    // As RiriData/ClientSide1/GuildTerriorRoom.KDat lists them.
    static const std::vector<SRoom> rooms = {
        {1, -240, -600, -600, -240}, {2, 160, -600, -200, -240}, {3, 560, -600, 200, -240},
        {4, -240, -200, -600, 160},  {5, 160, -200, -200, 160},  {6, 560, -200, 200, 160},
        {7, -240, 200, -600, 560},   {8, 160, 200, -200, 560},   {9, 560, 200, 200, 560},
    };
    return rooms;
}

std::vector<uint8_t> TerritoryWalkableGrid() {
    const int32_t columns = kTerritoryLevelSize / 4;
    std::vector<uint8_t> grid(size_t(columns) * size_t(columns), 2);
    // Turns level coordinates, whose origin is the middle of the level, into a grid index at 4
    // units a cell. It gives -1 outside the grid, and the callers below skip such cells.
    auto cell = [&](int32_t x, int32_t y) -> int64_t {
        const int32_t c = (x + kTerritoryLevelSize / 2) / 4, r = (y + kTerritoryLevelSize / 2) / 4;
        if (c < 0 || r < 0 || c >= columns || r >= columns) return -1;
        return int64_t(r) * columns + c;
    };
    for (const SRoom& room : SampleRooms()) {
        // The far wall is drawn at yMax - 4 because a cell is named by its low edge: in a room
        // ending at -240, the last row of cells starts at -244.
        for (int32_t x = room.xMin; x <= room.xMax; x += 4)
            for (int32_t y : {room.yMin, room.yMax - 4})
                if (const int64_t i = cell(x, y); i >= 0) grid[size_t(i)] = uint8_t(2 | kWallFloorBit);
        // The other two sides. Corner cells are visited by both loops, which does no harm since
        // each visit stores the same value.
        for (int32_t y = room.yMin; y <= room.yMax; y += 4)
            for (int32_t x : {room.xMin, room.xMax - 4})
                if (const int64_t i = cell(x, y); i >= 0) grid[size_t(i)] = uint8_t(2 | kWallFloorBit);
    }
    return grid;
}

// Returns 0 on success and -1 for a null level, a failed NewTerrain or a level left without a
// terrain. NewTerrain has to come first, because the grids are written into the terrain it leaves
// in the level.
int FillTerritoryLevel(KLevelBase* level) {
    if (!level) return -1;
    if (level->NewTerrain(KBasicString(kTerritoryLevelName), kTerritoryLevelTile, kTerritoryLevelSize,
                          kTerritoryLevelSize, KBasicString(u"Grass")) != 0 ||
        !level->m_pTerrain)
        return -1;
    KTerrain* terrain = level->m_pTerrain;
    const std::vector<uint8_t> walkable = TerritoryWalkableGrid();
    // Resizing comes before the copy so that GetData has room for it. The copy counts bytes, so it
    // relies on cells of one byte.
    terrain->m_vecWalkableGrid.Resize(int32_t(walkable.size()));
    std::memcpy(terrain->m_vecWalkableGrid.GetData(), walkable.data(), walkable.size());
    terrain->m_vecSafeGrid.Resize(int32_t(walkable.size()));
    // The safe grid gets as many cells as the walkable one, all zero: no ground here is safe.
    std::memset(terrain->m_vecSafeGrid.GetData(), 0, walkable.size());
    return 0;
}

bool WriteTerritoryLevel(const std::filesystem::path& treeRoot, std::string* error) {
    return LevelWriter::WriteLevel(treeRoot, kTerritoryLevelName, &FillTerritoryLevel, false, error);
}

const std::vector<SFurnitureFile>& SampleFurnitureFiles() {
    static const std::vector<SFurnitureFile> files = [] {
        std::vector<SFurnitureFile> out;
        // Adds a piece with the common defaults and returns a pointer for adjusting it. The next
        // add may move the vector's contents, so a returned pointer must be used up before add is
        // called again, as is done for the bench and the lamp.
        auto add = [&](uint16_t id, uint8_t category, int32_t side, uint8_t cell, std::u16string mesh) {
            SFurnitureFile f;
            f.id = id;
            f.category = category;
            f.side = side;
            // One byte per cell, side by side squared: the carpet's side of 8 gives 64. A side of
            // 0 leaves the footprint empty.
            f.footprint.assign(size_t(side) * size_t(side), cell);
            f.list1 = {u"FURNMESH." + mesh};
            f.materials = {u"CHARSKIN.ATLAS"};
            out.push_back(f);
            return &out.back();
        };
        add(101, 0, 0, 1, u"OAK");
        add(102, 0, 0, 1, u"STONE");
        add(201, 1, 8, 1, u"CARPET");
        add(301, 2, 7, 0, u"TABLE");
        // The bench: the player sits on it, so its cells stay walkable.
        SFurnitureFile* bench = add(302, 2, 5, 1, u"BENCH");
        // Kind 4 is what makes FurnitureFileBytes write list2; for other kinds that list is left
        // out of the file.
        bench->kind = 4;
        bench->list1 = {u"FURNMESH.BENCHANIM"};
        bench->list2 = {u"FURNMESH.BENCH"};
        bench->materials = {u"FURNMESH.BENCHMAT"};
        SFurnitureFile* lamp = add(303, 2, 3, 0, u"LAMP");
        lamp->lit = true;
        lamp->lightRange = 120.0f;
        lamp->lightColor[0] = 255, lamp->lightColor[1] = 220, lamp->lightColor[2] = 150;
        lamp->lightOffsetZ = 30.0f;
        add(401, 3, 1, 1, u"VASE");
        add(501, 4, 3, 1, u"PAINTING");
        return out;
    }();
    return files;
}

namespace {

void PutI32(std::vector<uint8_t>& out, int32_t v) {
    // Shifting the unsigned value writes the low byte first whatever the machine's byte order; -1
    // becomes four FF bytes.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    PutI32(out, int32_t(bits));
}
void PutString(std::vector<uint8_t>& out, const std::u16string& s) {
    // The length counts UTF-16 units, not bytes, and no terminator follows: "NONE" is a 4 and then
    // 8 bytes.
    PutI32(out, int32_t(s.size()));
    for (char16_t c : s) {
        out.push_back(uint8_t(c));
        out.push_back(uint8_t(c >> 8));
    }
}
void PutList(std::vector<uint8_t>& out, const std::vector<std::u16string>& list) {
    PutI32(out, int32_t(list.size()));
    for (const auto& s : list) PutString(out, s);
}

}  // namespace

// The fields have no tags, so a reader depends on their order. The footprint is written without a
// count of its own and must therefore hold exactly side * side bytes, as SampleFurnitureFiles
// ensures.
std::vector<uint8_t> FurnitureFileBytes(const SFurnitureFile& f) {
    std::vector<uint8_t> out;
    PutI32(out, f.kind);
    PutI32(out, f.side);
    PutI32(out, f.side);
    PutI32(out, f.side);
    out.insert(out.end(), f.footprint.begin(), f.footprint.end());
    PutList(out, f.list1);
    if (f.kind == 4) PutList(out, f.list2);
    PutList(out, f.materials);
    // This flag tells whether the light block follows; an unlit piece goes straight on to the next
    // field.
    PutI32(out, f.lit ? 1 : 0);
    if (f.lit) {
        PutF32(out, 0.0f);
        PutF32(out, 0.0f);
        PutF32(out, f.lightOffsetZ);
        // Three colours of three bytes: the light's colour twice, then a quarter of it. The lamp's
        // 255, 220, 150 ends as 63, 55, 37.
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 3; ++c) out.push_back(k == 2 ? uint8_t(f.lightColor[c] / 4) : f.lightColor[c]);
        PutF32(out, f.lightRange);
        PutF32(out, 1.0f);
        PutF32(out, 0.0f);
        PutF32(out, 0.0f);
    }
    PutI32(out, 0);                  // no shine
    PutString(out, u"NONE");
    PutString(out, u"NONE");
    for (int k = 0; k < 3; ++k) PutF32(out, 0.0f);
    return out;
}

std::string FurnitureFileName(const SFurnitureFile& f) {
    // Category 0 gets a suffix: piece 101 is "101_1.ft", while 201 is "201.ft".
    return std::to_string(f.id) + (f.category == 0 ? "_1.ft" : ".ft");
}

bool WriteFurnitureFiles(const std::filesystem::path& treeRoot, std::string* error) {
    const std::filesystem::path folder = treeRoot / "RiriData" / "ClientSide1" / "Furniture";
    std::error_code ec;
    // The error code is not examined here: without the folder the stream below cannot open, and
    // that is reported.
    std::filesystem::create_directories(folder, ec);
    for (const SFurnitureFile& f : SampleFurnitureFiles()) {
        const std::vector<uint8_t> bytes = FurnitureFileBytes(f);
        std::ofstream out(folder / FurnitureFileName(f), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // A stream that failed to open stays failed through the write, so this one test covers
        // both. The first failure stops the run, leaving earlier files in place; error may be
        // null.
        if (!out) {
            if (error) *error = "cannot write " + (folder / FurnitureFileName(f)).string();
            return false;
        }
    }
    return true;
}

}  // namespace TerritoryWriter
