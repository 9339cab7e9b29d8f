// The guild-house furniture files are outside input: the furniture table
// (FurnitureList.KDat) with its language file, the room table
// (GuildTerriorRoom.KDat), the manufacture formulas (FurnitureManufact.KDat)
// and a piece's resource file (".ft"). Any bytes in any of them must load or
// be refused with a line, never read or write out of bounds, and the
// look-ups after a load stay inside their tables.
//
// Input: one control byte (0 the furniture table, 1 its language file, 2 the
// room table, 3 the formulas, 4 a resource file), then the file.
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "furniture/FurnitureManufactureManager.h"
#include "guild/GuildManager.h"

namespace {

// Builds a row of 49 columns: thirteen written out, with the category in column 7 counting from 0,
// then 1 in columns 13 to 48, except column 21, which holds a list of two values.
std::string Row(int id, int category) {
    std::string line = std::to_string(id) + "\tn\tICON\t1\t1\t0\t1\t" + std::to_string(category) + "\t1\t0\t0\t100\t0";
    for (int c = 13; c < 49; ++c) line += c == 21 ? "\t1,2" : "\t1";
    return line + "\n";
}

const FileFuzz::TextTables& Tables() {
    // Control bytes 0 to 3 index this list directly, so its order must follow them. The resource
    // file, kind 4, has no entry and is handled by path.
    static const FileFuzz::TextTables tables = {
        {"RiriData/Common1/FurnitureList.KDat", "# pieces\n" + Row(5, 0) + Row(301, 2)},
        {"RiriData/Common2/MultiLangData_Common/R0/L0/FurnitureList_R0_L0.KDat", "# names\n5\ta\tb\n301\tc\td\n"},
        {"RiriData/ClientSide1/GuildTerriorRoom.KDat", "# rooms\n1\tr\t0\t-240\t-600\t-600\t-240\n"},
        {"RiriData/Common1/FurnitureManufact.KDat", "# formulas\n0\tn\t-\t301:1000\t1\t10\t0\t0\t0\t0\t0\t0\t0\t0\t0\t5\n"},
    };
    return tables;
}

// Assembles a small resource file in memory, field by field in the order the parser reads them, so
// that mutations start from a file with every kind of section.
GameTreeWriter::Bytes ValidFt() {
    GameTreeWriter::Bytes b;
    // Writes four bytes, low byte first: 4 becomes 04 00 00 00. The cast to unsigned keeps the
    // shifts free of sign bits.
    auto i32 = [&b](int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    };
    // The prefix counts UTF-16 units, not bytes: "FURN.BENCH" writes the length 10 and then 20
    // bytes. An empty string is just a zero length.
    auto str = [&](const std::u16string& s) {
        i32(int32_t(s.size()));
        for (char16_t c : s) {
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
        }
    };
    i32(4), i32(2), i32(1), i32(1);
    // Four cells make a 2 by 2 footprint, in line with the nSize * nSize rule checked after
    // parsing.
    for (uint8_t cell : {0, 1, 1, 0}) b.push_back(cell);
    i32(1), str(u"FURN.BENCH"), i32(1), str(u"FURN.SKIN"), i32(0);
    i32(1);
    // Byte 24 is the top byte of a little-endian float in bytes 21 to 24: 0x42000000 is 32.0.
    for (int i = 0; i < 37; ++i) b.push_back(i == 24 ? 0x42 : 0);  // range 32.0
    i32(1), str(u"SYSTEM.SHINE"), str(u""), i32(0), i32(0), i32(0);
    return b;
}

// The number in the name is the id of the second valid piece, and the same id is asked for after
// the table load.
const char* const kFtPath = "RiriData/ClientSide1/Furniture/301.ft";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<GameTreeWriter::Bytes> seeds = FileFuzz::TableSeeds(Tables());
    seeds.push_back(FileFuzz::Prefixed(4, ValidFt()));
    FileFuzz::PlantSeeds(*argc, *argv, seeds);
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("furniturefiles");
    // Only the four tables are planted here; the resource file exists just while an input of kind
    // 4 runs.
    for (size_t i = 0; i < Tables().size(); ++i) FileFuzz::WriteTable(root, Tables(), i);
    KObject::SystemStaticInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("furniturefiles");
    const uint8_t kind = uint8_t(data[0] % 5);
    const std::filesystem::path file = kind == 4 ? root / kFtPath : root / Tables()[kind].first;
    FileFuzz::WriteFile(file, data + 1, size - 1);
    try {
        // Neither manager is destroyed between inputs, so each load has to cope with what earlier
        // loads left behind.
        CGuildManager* guild = CGuildManager::Instance();
        if (kind == 4) {
            SFurnitureRes direct;
            // The same bytes go through the parser twice: directly from memory, where the result
            // can be inspected, and then from disk through the piece's table row.
            if (CGuildManager::ParseFurnitureRes(data + 1, size - 1, direct) == 0) {
                // The operands are widened before multiplying, so a large size read from the file
                // cannot overflow a 32-bit product. A size of zero is exempt from the rule.
                if (direct.nSize > 0 && direct.vecFootprint.size() != size_t(direct.nSize) * size_t(direct.nSize))
                    __builtin_trap();
                for (const KBasicString& name : direct.m_vecpModelName1)
                    if (name.Length() > SFurnitureRes::kMaxNameUnits) __builtin_trap();
                for (uint8_t facing = 0; facing <= 5; ++facing)
                    CGuildManager::FurnitureBlockedCells(1000, facing, direct, 1024, 256 * 256);
            }
            // The table must be loaded first so that piece 301 has a row; its files are the valid
            // ones, as this kind replaces only the resource file.
            guild->LoadFurnitureTable();
            SFurnitureRes* res = nullptr;
            guild->GetFurnitureRes(301, res);
        } else if (kind <= 1) {
            if (guild->LoadFurnitureTable() == 0) {
                const SFurnitureData* row = nullptr;
                // Ids 5 and 301 are the valid pieces; 0, 65534 and 65535 try the edges. A look-up
                // that reports success must deliver a row with at most 32 allowed rooms.
                for (uint32_t id : {0u, 5u, 301u, 65534u, 65535u})
                    if (guild->GetFurnitureDataByID(id, row) == 0 && (!row || row->vecAllowedRooms.size() > 32))
                        __builtin_trap();
            }
        } else if (kind == 2) {
            if (guild->LoadGuildTerriorRoomTable() == 0) {
                const SGuildTerriorRoomData* room = nullptr;
                // Ids 0 and 32 lie just outside the range 1 to 31 and must be refused, even when
                // the file contains such rows.
                for (uint32_t id = 0; id <= 32; ++id)
                    if (guild->GetGuildTerriorRoomData(id, room) == 0 && (id < 1 || id > 31)) __builtin_trap();
            }
        } else {
            // The formulas are read with the valid furniture table already in place.
            guild->LoadFurnitureTable();
            CFurnitureManufactureManager* manufacture = CFurnitureManufactureManager::Instance();
            if (manufacture->LoadFurnitureManufactData() == 0) {
                const SFurnitureManufactData* formula = nullptr;
                // Walks past the one valid formula's index 0 to 10, so missing entries are looked
                // up too.
                for (int32_t kindIndex = 0; kindIndex <= 10; ++kindIndex)
                    manufacture->GetManufactDataByIDIndex(0, kindIndex, 0, formula);
                if (manufacture->GroupCount() > 256) __builtin_trap();
            }
        }
    } catch (const char16_t*) {
        ResetExceptionHistory();
    }
    KObject::RoutineWork(1.0);
    // No valid resource file is kept to put back, so it is removed, whereas a table gets its valid
    // text again for the next input.
    if (kind == 4) std::filesystem::remove(file);
    else FileFuzz::WriteTable(root, Tables(), kind);
    return 0;
}
