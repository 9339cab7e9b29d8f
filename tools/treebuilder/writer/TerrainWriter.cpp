/*
 * Produces the terrain samples: the material code book, its atlas texels, the footstep table, the
 * walkable and safe grids, and the carrier point table. Most functions only build bytes in memory;
 * the two Write functions place finished files under the tree root. A code book passes from
 * SampleCodeBooks through CodeBookBody to BuildCodeBookFile, which adds the header. Both grids
 * share one row-by-row index, row * kSampleWalkColumns + column, so a cell has the same index in
 * each.
 */
#include "TerrainWriter.h"

namespace fs = std::filesystem;

namespace GameTreeWriter {

// The calls on the block follow the file's field order, so moving one changes the format. Each
// extra is four words, and the count before them is the number of such groups, not of words.
Bytes CodeBookBody(const std::vector<CodeBookRecord>& books) {
    ArchiveBlock b;
    b.String(u"KMATCODEBOOKTAG").U32(uint32_t(books.size()));
    for (const CodeBookRecord& book : books) {
        b.String(u"KMatCodeBook").String(book.resource).U32(book.elementType).U32(book.reserved);
        b.String(book.aElement).String(book.aGroup).String(book.bElement).String(book.bGroup);
        b.U32(uint32_t(book.extras.size()));
        for (const auto& extra : book.extras)
            for (uint32_t v : extra) b.U32(v);
    }
    return b.bytes();
}

// The same version goes into the header and into EncodeArchiveBlock, so the header names the
// version the body was stored for.
Bytes BuildCodeBookFile(int32_t version, const Bytes& body) {
    Bytes out(kCodeBookHeaderSize, 0);
    const uint32_t v = uint32_t(version);
    // Low byte first on any machine: 5000 is 0x1388 and is stored as 88 13 00 00. The other 124
    // header bytes stay zero.
    for (int i = 0; i < 4; ++i) out[size_t(i)] = uint8_t(v >> (8 * i));
    const Bytes stored = EncodeArchiveBlock(version, body);
    out.insert(out.end(), stored.begin(), stored.end());
    return out;
}

std::vector<CodeBookRecord> SampleCodeBooks() {
    CodeBookRecord grass;
    grass.resource = u"TERRAIN.GRASS";
    grass.elementType = 0;
    grass.aElement = u"Grass";
    grass.aGroup = u"Green";
    grass.bElement = u"Sand";
    grass.bGroup = u"Dry";
    CodeBookRecord rock;
    rock.resource = u"TERRAIN.ROCK";
    rock.elementType = 0;
    rock.reserved = 7;  // read and dropped
    rock.aElement = u"Rock";
    rock.aGroup = u"Dry";
    rock.extras = {{1, 2, 3, 4}};
    CodeBookRecord blend;
    blend.resource = u"TERRAIN.GRASSSAND";
    blend.elementType = 1;
    blend.aElement = u"Grass";
    blend.aGroup = u"Green";
    blend.bElement = u"Sand";
    blend.bGroup = u"Dry";
    // Appended, so the paint indices of the books above stay: the hole
    // material. Cells painted with it are not drawn (the clear colour shows
    // through) and lend no triangles to projectors.
    CodeBookRecord hole;
    hole.resource = u"TERRAIN.000";
    hole.elementType = 0;
    hole.aElement = u"Hole";
    hole.aGroup = u"Void";
    // A book's place in this list is its paint index: grass 0, rock 1, blend 2, hole 3. Inserting
    // a book before another would repaint terrain that already uses the later indices.
    return {grass, rock, blend, hole};
}

Bytes TerrainAtlasTexels(uint32_t seed) {
    constexpr int kTile = 16, kSide = 4 * kTile;
    Bytes out;
    out.reserve(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Tiles are numbered 0 to 15 row by row: the texel at x 20, y 40 lies in tile 2 * 4 +
            // 1 = 9.
            const uint32_t tile = uint32_t((y / kTile) * 4 + x / kTile);
            // The hash depends only on tile and seed, so a tile is one flat colour and the same
            // seed gives the same atlas again. The unsigned product is meant to wrap.
            const uint32_t h = (tile + 1) * 2654435761u ^ seed * 40503u;
            // Seven hash bits on a base of 64 keep each colour channel between 64 and 191, neither
            // black nor glaring.
            out.push_back(uint8_t(64 + (h & 0x7F)));
            out.push_back(uint8_t(64 + ((h >> 8) & 0x7F)));
            out.push_back(uint8_t(64 + ((h >> 16) & 0x7F)));
            out.push_back(255);
        }
    return out;
}

Bytes SampleFootstepTable() {
    // The footstep packages of data/Archives/Emitter/FFX.txt.
    return Utf16Text(u"Grass\tFFX001.001\nSand\tFFX001.002\nRock\tFFX001.003\n");
}

// One set of bytes serves both code-book folders, so the two copies cannot differ. The first
// failed write ends the run, and files written before it stay on the disk.
bool WriteTerrainSamples(const fs::path& treeRoot, int32_t version) {
    const Bytes book = BuildCodeBookFile(version, CodeBookBody(SampleCodeBooks()));
    for (const fs::path& folder :
         {treeRoot / "RiriData" / "ClientSide1" / "MatCodeBook", treeRoot / "EngineResource" / "MatCodeBook"})
        if (!WriteFileBytes(folder / "TERRAIN.sav", book)) return false;
    return WriteFileBytes(treeRoot / "RiriData" / "ClientSide" / "TerrainFootstep.dat", SampleFootstepTable());
}

Bytes SampleWalkableGrid() {
    // Every cell starts walkable at level 2; the loops below then carve out the obstacles with 0.
    Bytes grid(size_t(kSampleWalkColumns) * kSampleWalkColumns, 2);
    auto at = [&](int32_t column, int32_t row) -> uint8_t& { return grid[size_t(row) * kSampleWalkColumns + column]; };
    for (int32_t row = 40; row <= 87; ++row)
        for (int32_t column = 40; column <= 87; ++column) at(column, row) = 0;
    // The wall crosses all 128 rows, and row 122 gets its 2 back in each of the four columns. The
    // opening's first cell, column 98, has index 122 * 128 + 98 = 15714.
    for (int32_t row = 0; row < kSampleWalkColumns; ++row)
        for (int32_t column = 98; column <= 101; ++column) at(column, row) = row == 122 ? 2 : 0;
    return grid;
}

Bytes SampleSafeGrid() {
    Bytes grid(size_t(kSampleWalkColumns) * kSampleWalkColumns, 0);
    // These 16 by 16 cells lie clear of the block and the wall of SampleWalkableGrid, so all the
    // safe ground can be walked on.
    for (int32_t row = 4; row <= 19; ++row)
        for (int32_t column = 4; column <= 19; ++column) grid[size_t(row) * kSampleWalkColumns + column] = 1;
    return grid;
}

// The first field is a point's number and the eleventh holds the number of another point in this
// table. Renumbering a point therefore means changing each line that refers to it. The references
// need not be mutual: 3 names 201, but 201 names 101.
Bytes SampleCarrierPointFile() {
    return Utf16Text(
        u"1,S000R000,-200.000000,-200.000000,0.000000,10,10,0,0,0,2,WARP.EFFECT,0\n"
        u"2,S000R000,200.000000,200.000000,0.000000,10,10,0,0,32768,1,NONE,0\n"
        // The sample map's warp into S002R000 (LevelWriter::kSampleWarpPointName).
        u"3,S000R000,-40.000000,-240.000000,0.000000,10,10,0,0,0,201,WARP.EFFECT,0\n"
        u"6400,S064R000,0.000000,0.000000,0.000000,10,10,0,0,0,6401,NONE,0\n"
        u"6401,S064R000,100.000000,0.000000,0.000000,10,10,0,0,0,6400,NONE,0\n"
        u"4203,S042R000,-40.000000,-80.000000,0.000000,10,10,0,0,0,4204,WARP.EFFECT,1\n"
        u"4204,S042R000,40.000000,-80.000000,0.000000,10,10,0,0,0,4203,NONE,1\n"
        u"101,S001R000,200.000000,-100.000000,0.000000,10,10,0,0,0,201,WARP.EFFECT,0\n"
        u"201,S002R000,-200.000000,100.000000,0.000000,10,10,0,0,16384,101,WARP.EFFECT,0\n"
        u"202,S002R000,200.000000,100.000000,0.000000,10,10,0,0,0,301,WARP.EFFECT,0\n"
        // A layered point (warp attribute layer 0x0203): shown to players of
        // layer 0x02xx with bit 1 or 2 of the low byte.
        u"203,S002R000,0.000000,200.000000,0.000000,10,10,0,0,0,101,WARP.EFFECT,1\n"
        u"301,S003R000,-200.000000,-100.000000,0.000000,10,10,0,0,49152,202,WARP.EFFECT,0\n");
}

bool WriteCarrierPointSample(const fs::path& treeRoot) {
    return WriteFileBytes(treeRoot / "RiriData" / "Common1" / "CarrierPointInfo.dat", SampleCarrierPointFile());
}

}  // namespace GameTreeWriter
