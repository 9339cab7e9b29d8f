#pragma once
// The terrain's sample files: the material code book "TERRAIN.sav" (a
// 128-byte header whose first word is the version, then the body, Lzma86
// from version 5000), the footstep table and the code-book atlases.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GameTreeWriter.h"

namespace GameTreeWriter {

constexpr int kCodeBookHeaderSize = 128;

struct CodeBookRecord {
    std::u16string resource;  // PACKAGE.OBJECT of the atlas texture
    uint32_t elementType = 0; // 0 single, 1 double, 2 multiple
    uint32_t reserved = 0;
    std::u16string aElement, aGroup, bElement, bGroup;
    std::vector<std::array<uint32_t, 4>> extras;
};

// The body field by field: the tag, the count, then each book.
Bytes CodeBookBody(const std::vector<CodeBookRecord>& books);
// The whole file: the header (version, then zeros) and the stored body.
Bytes BuildCodeBookFile(int32_t version, const Bytes& body);

// The sample's books: two single-element books and one double-element book
// whose atlases are the TERRAIN texture package's GRASS, ROCK and GRASSSAND,
// then the hole book "TERRAIN.000" (element "Hole", paint index 3).
std::vector<CodeBookRecord> SampleCodeBooks();
// The TERRAIN package's atlases: 4 x 4 tiles of 16 x 16 texels, each tile
// one flat colour (B, G, R, A texels).
Bytes TerrainAtlasTexels(uint32_t seed);
// "element<TAB>package" lines.
Bytes SampleFootstepTable();

// Writes "TERRAIN.sav" into both code-book folders
// (RiriData/ClientSide1/MatCodeBook and EngineResource/MatCodeBook) and the
// footstep table (RiriData/ClientSide/TerrainFootstep.dat). False on a
// write error.
bool WriteTerrainSamples(const std::filesystem::path& treeRoot, int32_t version = 5000);

// The sample map "S000R000" (512 x 512 units): its walkable grid of
// 128 x 128 cells, row by row. Walkable (level 2) but for a block at
// columns and rows 40 to 87 and a wall at columns 98 to 101 whose only
// opening is a corridor one cell wide in row 122; the walk from one side of
// the wall to the other is the map's longest detour.
constexpr int32_t kSampleMapWidth = 512;
constexpr int32_t kSampleWalkColumns = kSampleMapWidth / 4;
Bytes SampleWalkableGrid();
// Its safe grid: a safe area at columns and rows 4 to 19.
Bytes SampleSafeGrid();
// "CarrierPointInfo.dat": ten points, two of them the 6400 and 6401 that
// only regions 0 to 2 know, two the warp point 4203 and door 4204 of the
// level "T001", and the pairs 101<->201 and 202<->301 that link the sample
// maps S001R000, S002R000 and S003R000 (UTF-16LE with its byte-order mark).
Bytes SampleCarrierPointFile();
// Writes it to RiriData/Common1/CarrierPointInfo.dat. False on a write error.
bool WriteCarrierPointSample(const std::filesystem::path& treeRoot);

}  // namespace GameTreeWriter
