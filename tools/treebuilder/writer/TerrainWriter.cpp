#include "TerrainWriter.h"

namespace fs = std::filesystem;

namespace GameTreeWriter {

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

Bytes BuildCodeBookFile(int32_t version, const Bytes& body) {
    Bytes out(kCodeBookHeaderSize, 0);
    const uint32_t v = uint32_t(version);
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
    return {grass, rock, blend};
}

Bytes TerrainAtlasTexels(uint32_t seed) {
    constexpr int kTile = 16, kSide = 4 * kTile;
    Bytes out;
    out.reserve(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint32_t tile = uint32_t((y / kTile) * 4 + x / kTile);
            const uint32_t h = (tile + 1) * 2654435761u ^ seed * 40503u;
            out.push_back(uint8_t(64 + (h & 0x7F)));
            out.push_back(uint8_t(64 + ((h >> 8) & 0x7F)));
            out.push_back(uint8_t(64 + ((h >> 16) & 0x7F)));
            out.push_back(255);
        }
    return out;
}

Bytes SampleFootstepTable() {
    return Utf16Text(u"Grass\tFOOTSTEP_GRASS\nSand\tFOOTSTEP_SAND\nRock\tFOOTSTEP_ROCK\n");
}

bool WriteTerrainSamples(const fs::path& treeRoot, int32_t version) {
    const Bytes book = BuildCodeBookFile(version, CodeBookBody(SampleCodeBooks()));
    for (const fs::path folder :
         {treeRoot / "RiriData" / "ClientSide1" / "MatCodeBook", treeRoot / "EngineResource" / "MatCodeBook"})
        if (!WriteFileBytes(folder / "TERRAIN.sav", book)) return false;
    return WriteFileBytes(treeRoot / "RiriData" / "ClientSide" / "TerrainFootstep.dat", SampleFootstepTable());
}

}  // namespace GameTreeWriter
