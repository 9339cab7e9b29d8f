// CGuildManager: the guild-house furniture data. The furniture table with
// its language file, the room table, the pieces' resource files (".ft"), the
// guild's furniture records in their category and UI lists, the placement
// geometry (extents, room test, collision pairs, footprints) and the
// furniture list messages of the server.
//
// Every byte of a table, a resource file or a message is outside input: each
// count and length is checked against what is left before it is used.
#include <algorithm>
#include <cstring>
#include <vector>

#include "furniture/FurnitureWindowRefresh.h"
#include "actors/KActor.h"
#include "actors/KMeshActor.h"
#include "base/StringInfoManager.h"
#include "base/WorldTables.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "furniture/KFurnitureActor.h"
#include "guild/GuildManager.h"
#include "guild/GuildMessages.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KTerrain.h"

namespace {

// The column counts are exact: the Produce methods refuse a row with any other number. The loaders
// split into arrays one longer than this, so that a surplus column shows up as a wrong count and
// is not quietly dropped.
constexpr int32_t kFurnitureColumns = 49, kFurnitureLanguageColumns = 3, kRoomColumns = 7;
constexpr int32_t kFurnitureLineUnits = 2048;
// A list message is a 16-byte header followed by 12-byte entries. The cap itself is refused, so
// 149 entries, or 1804 bytes, is the longest list accepted.
constexpr size_t kFurnitureListHeader = 16, kFurnitureEntryBytes = 12, kFurnitureListCap = 150;
// Three offset floats (12 bytes), three colours of 3 bytes (9) and four more floats (16) make 37.
// It must match what the light loop of ParseFurnitureRes reads, since the light count is checked
// with it.
constexpr size_t kLightRecordBytes = 37;
constexpr int32_t kMaxRoomId = 31;

void LogFurniture(int level, const char16_t* format, int32_t a = 0, int32_t b = 0) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, a, b);
}

// Parses in 64 bits and keeps the low 32, so values above 2147483647 survive. Callers often narrow
// further without a range check: a cell of 300 stored in a byte field becomes 44.
uint32_t ColumnU32(const KBasicString& text) { return uint32_t(KWtoi64(text.c_str())); }

// A little-endian reader over a file's bytes that refuses to run past them.
struct SResReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Sticky: once a read fails, Take refuses the later ones too. This lets a caller read several
    // values in a row and test the flag once at the end.
    bool failed = false;

    // Cannot wrap below zero, because the position is advanced only after the wanted length was
    // compared with what is left.
    size_t Left() const { return size - at; }
    bool Take(void* out, size_t bytes) {
        // Compares with the bytes left instead of adding to the position, so a huge length cannot
        // overflow the sum and slip through.
        if (failed || bytes > Left()) {
            failed = true;
            return false;
        }
        // The copy is skipped for zero bytes, where the target may be the null data pointer of an
        // empty vector.
        if (bytes) std::memcpy(out, data + at, bytes);
        at += bytes;
        return true;
    }
    // Gives 0 when the file has run out, which is also a legal value, so the caller must look at
    // the failed flag to tell them apart. Bytes 01 02 00 00 read as 513.
    int32_t I32() {
        uint8_t b[4] = {};
        if (!Take(b, 4)) return 0;
        return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    // Copies the bit pattern, as a numeric conversion would change the value. A failed read gives
    // 0.0 with the flag set.
    float F32() {
        const int32_t bits = I32();
        float value = 0.0f;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    // Logs where a file ended early; false.
    bool Ended() {
        LogFurniture(LOG_ERROR, u"CGuildManager::ParseFurnitureRes: the file ends at byte %d\n", int32_t(size));
        failed = true;
        return false;
    }
    // A name is a 4-byte count of 16-bit units followed by the units, with no terminator expected:
    // three units take 10 bytes. The count is checked against the name limit and against the file
    // before the buffer is made.
    bool String(KBasicString& out) {
        const int32_t length = I32();
        if (failed) return Ended();
        if (length < 0 || length > SFurnitureRes::kMaxNameUnits || size_t(length) * 2 > Left()) {
            LogFurniture(LOG_ERROR, u"CGuildManager::ParseFurnitureRes: a name of %d units at byte %d\n", length,
                         int32_t(at));
            failed = true;
            return false;
        }
        std::vector<char16_t> units(static_cast<size_t>(length));
        // Each unit is put together from two bytes because the position can be odd, for example
        // after a footprint of side 3, and reading char16_t in place would then be misaligned.
        for (int32_t i = 0; i < length; ++i) units[size_t(i)] = char16_t(data[at + 2 * i] | data[at + 2 * i + 1] << 8);
        at += size_t(length) * 2;
        out = KBasicString(units.data(), length);
        return true;
    }
    bool StringList(std::vector<KBasicString>& out) {
        const int32_t count = I32();
        if (failed) return Ended();
        // Each string takes at least its 4-byte length.
        if (count < 0 || size_t(count) > Left() / 4) {
            LogFurniture(LOG_ERROR, u"CGuildManager::ParseFurnitureRes: a list of %d names at byte %d\n", count,
                         int32_t(at));
            failed = true;
            return false;
        }
        // The size is bounded by the check above: with 40 bytes left at most 10 names can be
        // claimed, so a damaged count cannot ask for a huge allocation.
        out.resize(size_t(count));
        for (KBasicString& name : out)
            if (!String(name)) return false;
        return true;
    }
};

}  // namespace

// ---- the furniture table ----

uint32_t CGuildManager::FurnitureEnabledValue(const KBasicString* columns, int32_t count, int32_t region,
                                              int32_t openVersion) {
    K_GUARD_BEGIN
    int32_t column = -1;
    // The open version picks one of three columns in the region's group. Region 2 with version 4
    // reads column 23 + 6 = 29; region 8 with version 5 reads the last one, 48. Versions 1 and 2
    // enable the row without looking at the table, and an unknown version gives 0.
    switch (openVersion) {
    case 1:
    case 2: return 1;
    case 3: column = 22 + 3 * region; break;
    case 4: column = 23 + 3 * region; break;
    case 5:
    case 6: column = 24 + 3 * region; break;
    default: return 0;
    }
    // Columns 22..48 hold nine regions; another region reads 0.
    if (region < 0 || column < 22 || column >= kFurnitureColumns || column >= count) return 0;
    return ColumnU32(columns[column]);
    K_GUARD_END(u"CGuildManager::FurnitureEnabledValue")
}

// Turns one table row and its language row into an entry of the furniture map. The entry is built
// in a local and stored as the last step, so a refused row leaves the map as it was.
int CGuildManager::ProduceFurnitureData(const KBasicString* columns, int32_t count, const KBasicString* language,
                                        int32_t languageCount) {
    K_GUARD_BEGIN
    if (count != kFurnitureColumns || languageCount != kFurnitureLanguageColumns) {
        LogFurniture(LOG_ERROR, u"CGuildManager::ProduceFurnitureData() Column=%d, LangColumn=%d\n", count,
                     languageCount);
        return -1;
    }
    const uint32_t id = ColumnU32(columns[0]);
    // Id 0 is kept out because a record with id 0 means an empty slot throughout the record lists.
    // GetFurnitureRes accepts the same range, 1 to 65534.
    if (id == 0 || id >= 0xFFFF) {
        LogFurniture(LOG_ERROR, u"CGuildManager::ProduceFurnitureData() Item=%d out of range\n", int32_t(id));
        return -1;
    }
    SFurnitureData row;
    row.wFurnitureID = uint16_t(id);
    row.strIconName = columns[2];
    row.byKind = uint8_t(ColumnU32(columns[3]));
    row.byWallPaperGroup = uint8_t(ColumnU32(columns[4]));
    row.byColumn5 = uint8_t(ColumnU32(columns[5]));
    row.byUseKind = uint8_t(ColumnU32(columns[6]));
    row.byCategory = uint8_t(ColumnU32(columns[7]));
    row.byCanStand = uint8_t(ColumnU32(columns[8]));
    row.byColumn9 = uint8_t(ColumnU32(columns[9]));
    row.byColumn10 = uint8_t(ColumnU32(columns[10]));
    row.wValue16 = uint16_t(ColumnU32(columns[11]));
    row.dwColumn12 = ColumnU32(columns[12]);
    row.dwValue32 = ColumnU32(columns[17]);
    KBasicString rooms[SFurnitureData::kMaxAllowedRooms];
    const int32_t roomCount =
        KParseWideStringToToken(columns[21].c_str(), rooms, u',', SFurnitureData::kMaxAllowedRooms);
    // Column 21 holds the allowed rooms separated by commas: "3,7" gives the two rooms 3 and 7.
    // The token array's size limits how many are taken.
    for (int32_t i = 0; i < roomCount; ++i) row.vecAllowedRooms.push_back(uint16_t(ColumnU32(rooms[i])));
    const int32_t region = WorldTables::Region();
    row.dwEnabled = FurnitureEnabledValue(columns, count, region, WorldTables::OpenVersion());
    // With a negative region the language row is not compared and the name and description stay
    // empty. Otherwise both rows must carry the same id, which catches two files that have slipped
    // out of step.
    if (region >= 0) {
        const uint32_t number = ColumnU32(language[0]);
        if (number != id) {
            LogFurniture(LOG_ERROR, u"CGuildManager::ProduceFurnitureData() Item=%d != TransNo=%d\n", int32_t(id),
                         int32_t(number));
            return -1;
        }
        row.strName = language[1];
        row.strDescription = language[2];
    }
    // An id that appears twice keeps the later row. The replaced row also gives up its hold on a
    // resource it had loaded.
    m_mapFurnitureData[row.wFurnitureID] = std::move(row);
    return 0;
    K_GUARD_END(u"CGuildManager::ProduceFurnitureData")
}

// Reads the furniture table and its language file side by side, one line of each per turn. The map
// is emptied first, so after a failure it holds just the rows accepted before the bad line.
int CGuildManager::LoadFurnitureTable() {
    K_GUARD_BEGIN
    m_mapFurnitureData.clear();
    const int32_t region = WorldTables::Region(), language = WorldTables::Language();
    const KBasicString languagePath = MakeLanguageTablePath(u"..\\RiriData\\Common2\\MultiLangData_Common\\",
                                                            u"FurnitureList", u".KDat", region, language);
    CU16TableReader main(kFurnitureLineUnits), translated(kFurnitureLineUnits);
    if (main.Open(u"..\\RiriData\\Common1\\FurnitureList.KDat") != 0) {
        LogFurniture(LOG_ERROR, u"CGuildManager::LoadFurnitureTable: FurnitureList.KDat does not open\n");
        return -1;
    }
    if (translated.Open(languagePath.c_str()) != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CGuildManager::LoadFurnitureTable: %s does not open\n",
                                            languagePath);
        return -1;
    }
    for (;;) {
        // Both files advance before either result is tested. That keeps line N of one paired with
        // line N of the other, which the id comparison in ProduceFurnitureData depends on.
        const int a = main.ReadLine(false);
        const int b = translated.ReadLine(false);
        if (a < 0 || b < 0) return -1;  // an over-long line, logged by the reader
        // The end of either file ends the load as a success; lines left over in the longer file
        // are not read.
        if (a == 1 || b == 1) break;
        // A comment in one file skips the line of both, so the two must have their comments on
        // matching lines or a data row is lost.
        if (main.IsComment() || translated.IsComment()) continue;
        KBasicString columns[kFurnitureColumns + 1], languageColumns[kFurnitureLanguageColumns + 1];
        const int32_t count = main.Split(columns, kFurnitureColumns + 1);
        const int32_t languageCount = translated.Split(languageColumns, kFurnitureLanguageColumns + 1);
        if (ProduceFurnitureData(columns, count, languageColumns, languageCount) < 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s line %d: a damaged furniture row\n",
                                                main.GetPath(), main.LineNumber());
            return -1;
        }
    }
    return 0;
    K_GUARD_END(u"CGuildManager::LoadFurnitureTable")
}

// ---- the room table ----

int CGuildManager::ProduceGuildTerriorRoomData(const KBasicString* columns, int32_t count) {
    K_GUARD_BEGIN
    if (count != kRoomColumns) {
        LogFurniture(LOG_ERROR, u"CGuildManager::ProduceGuildTerriorRoomData() Column=%d, Correct Column=%d\n", count,
                     kRoomColumns);
        return -1;
    }
    // The id stays in 64 bits until its range is checked, so a value such as 4294967297 is refused
    // and not cut down to room 1.
    const int64_t id = KWtoi64(columns[0].c_str());
    if (id < 1 || id > kMaxRoomId) {
        LogFurniture(LOG_ERROR, u"CGuildManager::ProduceGuildTerriorRoomData() RoomID=%d out of range\n", int32_t(id));
        return -1;
    }
    SGuildTerriorRoomData room;
    room.wRoomID = uint16_t(id);
    KBasicString name;
    // The table gives a string id, not the name itself. Without the string manager the room is
    // still stored, with an empty name.
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(KWtol(columns[2].c_str())), name);
    room.strName = name;
    // The columns run max X, min Y, min X, max Y and not in min/max pairs. FurnitureFitsRoom
    // relies on each landing in its own field.
    room.nMaxX = KWtol(columns[3].c_str());
    room.nMinY = KWtol(columns[4].c_str());
    room.nMinX = KWtol(columns[5].c_str());
    room.nMaxY = KWtol(columns[6].c_str());
    // A repeated room id overwrites the known entry in place, so the list holds one room per id
    // and keeps its order.
    for (SGuildTerriorRoomData& known : m_Rooms)
        if (known.wRoomID == room.wRoomID) {
            known = room;
            return 0;
        }
    m_Rooms.push_back(room);
    return 0;
    K_GUARD_END(u"CGuildManager::ProduceGuildTerriorRoomData")
}

// Replaces the whole room list. The list is cleared before the file is opened, so a missing file
// leaves no rooms, and a bad row leaves those read before it.
int CGuildManager::LoadGuildTerriorRoomTable() {
    K_GUARD_BEGIN
    m_Rooms.clear();
    CU16TableReader table(kFurnitureLineUnits);
    if (table.Open(u"..\\RiriData\\ClientSide1\\GuildTerriorRoom.KDat") != 0) {
        LogFurniture(LOG_ERROR, u"CGuildManager::LoadGuildTerriorRoomTable: GuildTerriorRoom.KDat does not open\n");
        return -1;
    }
    for (;;) {
        const int rc = table.ReadLine(true);
        // The reader returns 1 at the end of the file and a negative value on an error; only the
        // first counts as a finished load.
        if (rc == 1) break;
        if (rc < 0) return -1;
        KBasicString columns[kRoomColumns + 1];
        if (ProduceGuildTerriorRoomData(columns, table.Split(columns, kRoomColumns + 1)) < 0) return -1;
    }
    return 0;
    K_GUARD_END(u"CGuildManager::LoadGuildTerriorRoomTable")
}

// The id is checked at its full 32 bits before it is narrowed, otherwise 65537 would find room 1.
// The out pointer is written in both cases, null when the room is not known.
int32_t CGuildManager::GetGuildTerriorRoomData(uint32_t roomId, const SGuildTerriorRoomData*& out) const {
    K_GUARD_BEGIN
    out = roomId >= 1 && roomId <= uint32_t(kMaxRoomId) ? FindRoom(uint16_t(roomId)) : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CGuildManager::GetGuildTerriorRoomData")
}

// ---- resources ----

KBasicString CGuildManager::FurnitureResPath(uint16_t furnitureId, uint8_t category, int32_t territoryLevel) {
    K_GUARD_BEGIN
    KBasicString path;
    // A wallpaper has one file per territory level, other pieces one file in all: id 120 at level
    // 2 reads 120_2.ft as a wallpaper and 120.ft otherwise.
    if (category == eFurnitureCategory_WallPaper)
        path.sprintf(u"..\\RiriData\\ClientSide1\\Furniture\\%d_%d.ft", int32_t(furnitureId), territoryLevel);
    else
        path.sprintf(u"..\\RiriData\\ClientSide1\\Furniture\\%d.ft", int32_t(furnitureId));
    return path;
    K_GUARD_END(u"CGuildManager::FurnitureResPath")
}

// Reads the fields strictly in file order: header, footprint, names, lights, shine. It returns 0
// when complete, -1 when damaged, and kOtherFurnitureResKind when only the header and footprint
// could be read. After -1 the output may be partly filled, so the caller has to throw it away.
int CGuildManager::ParseFurnitureRes(const uint8_t* bytes, size_t size, SFurnitureRes& out) {
    K_GUARD_BEGIN
    out = SFurnitureRes{};
    if (!bytes) return -1;
    SResReader r{bytes, size};
    out.nKind = r.I32();
    out.nSize = r.I32();
    out.m_nFWidth = r.I32();
    out.m_nFHeight = r.I32();
    // One test covers the four reads above, since a failed read makes the following ones fail too.
    if (r.failed) {
        LogFurniture(LOG_ERROR, u"CGuildManager::ParseFurnitureRes: a header of %d bytes\n", int32_t(size));
        return -1;
    }
    // A side of 0 or less means no footprint, and no bytes are consumed for it.
    // FurnitureBlockedCells then blocks nothing for such a piece.
    if (out.nSize > 0) {
        // Squared in 64 bits: a side of 70000 gives 4900000000 cells, which would wrap in 32 bits
        // and could pass the comparison with the bytes left.
        const uint64_t cells = uint64_t(out.nSize) * uint64_t(out.nSize);
        if (cells > r.Left()) {
            LogFurniture(LOG_ERROR, u"CGuildManager::ParseFurnitureRes: a footprint of side %d past the file\n",
                         out.nSize);
            return -1;
        }
        out.vecFootprint.resize(size_t(cells));
        r.Take(out.vecFootprint.data(), size_t(cells));
    }
    // The kind is judged only after the footprint was read, because GetFurnitureRes keeps that
    // part for a piece of another kind.
    if (out.nKind != eFurnitureRes_StaticMesh && out.nKind != eFurnitureRes_SkeletalMesh) {
        LogFurniture(LOG_ERROR, u"CGuildManager::ParseFurnitureRes: kind %d has no reading\n", out.nKind);
        return kOtherFurnitureResKind;
    }
    if (!r.StringList(out.m_vecpModelName1)) return -1;
    // The second model list is in the file for skeletal pieces only. Reading it for a static mesh
    // would swallow the material list and shift all that follows.
    if (out.nKind == eFurnitureRes_SkeletalMesh && !r.StringList(out.m_vecpModelName2)) return -1;
    if (!r.StringList(out.m_vecpMaterialName)) return -1;
    const int32_t lights = r.I32();
    if (r.failed) return r.Ended(), -1;
    // Divides the bytes left instead of multiplying the count, so nothing can overflow. With 100
    // bytes left, two lights of 37 bytes fit and three are refused. The reads in the loop below
    // need no test of their own after this.
    if (lights < 0 || size_t(lights) > r.Left() / kLightRecordBytes) {
        LogFurniture(LOG_ERROR, u"CGuildManager::ParseFurnitureRes: %d lights past the file\n", lights);
        return -1;
    }
    out.m_vecpLightAttr.resize(size_t(lights));
    for (SFurnitureLightRec& light : out.m_vecpLightAttr) {
        light.vOffset.x = r.F32();
        light.vOffset.y = r.F32();
        light.vOffset.z = r.F32();
        r.Take(light.abyDiffuse, 3);
        r.Take(light.abySpecular, 3);
        r.Take(light.abyAmbient, 3);
        light.fRange = r.F32();
        light.fAttenuation0 = r.F32();
        light.fAttenuation1 = r.F32();
        light.fAttenuation2 = r.F32();
    }
    out.m_bShowShine = r.I32();
    if (r.failed) return r.Ended(), -1;
    // Both shine names and the offset are read even when the shine flag is 0; the layout does not
    // depend on the flag.
    if (!r.String(out.m_strShineMeshName) || !r.String(out.m_strShineMaterialName)) return -1;
    out.m_vShineOffset.x = r.F32();
    out.m_vShineOffset.y = r.F32();
    out.m_vShineOffset.z = r.F32();
    if (r.failed) return r.Ended(), -1;
    // Bytes after the shine offset are ignored, so a longer file still loads.
    return 0;
    K_GUARD_END(u"CGuildManager::ParseFurnitureRes")
}

// Gives a piece's resource, loading its file on the first request and keeping it with the table
// row. The out pointer is null unless the result is 0. The row owns the resource; callers and
// spawned pieces get a plain pointer that is good only while the row holds it.
int CGuildManager::GetFurnitureRes(uint32_t furnitureId, SFurnitureRes*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    // The range is checked before the id is cut to 16 bits, otherwise 65537 would find furniture
    // 1.
    const auto it = furnitureId > 0 && furnitureId < 0xFFFF ? m_mapFurnitureData.find(uint16_t(furnitureId))
                                                            : m_mapFurnitureData.end();
    if (it == m_mapFurnitureData.end()) return -1;
    SFurnitureData& row = it->second;
    if (row.pRes) {
        out = row.pRes.get();
        return 0;
    }
    const KBasicString path = FurnitureResPath(row.wFurnitureID, row.byCategory, TerritoryLevel());
    CBinaryFileIO file(CreateFileSource(EFileSource::DataTable));
    if (file.Open(path.c_str(), u"rb") != 0) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory, u"CGuildManager::GetFurnitureRes: %s does not open\n",
                                            path);
        return -1;
    }
    const int fileSize = file.GetFileSize();
    if (fileSize <= 0) return -1;
    // The buffer has two zero bytes beyond the file, but the parser is given the file's own size
    // and does not count them as data.
    std::vector<uint8_t> bytes(size_t(fileSize) + 2, 0);
    int got = 0;
    // A read that succeeds but delivers fewer bytes than the file size is refused as well; the
    // zeroed rest would otherwise be parsed as content.
    if (file.Read(bytes.data(), fileSize, &got) != 0 || got != fileSize) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory, u"CGuildManager::GetFurnitureRes: %s does not read\n",
                                            path);
        return -1;
    }
    auto res = std::make_shared<SFurnitureRes>();
    if (const int parsed = ParseFurnitureRes(bytes.data(), size_t(fileSize), *res); parsed != 0) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory, u"CGuildManager::GetFurnitureRes: %s refused\n",
                                            path);
        // A file of another kind keeps its header and footprint with the
        // row: later requests take it as loaded, without names or lights.
        if (parsed == kOtherFurnitureResKind) row.pRes = std::move(res);
        return -1;
    }
    row.pRes = std::move(res);
    out = row.pRes.get();
    return 0;
    K_GUARD_END(u"CGuildManager::GetFurnitureRes")
}

// ---- the records ----

int32_t CGuildManager::GetFurnitureInfoByIdx(uint32_t listKind, int32_t index, SFurnitureInfo*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    // The kind is unsigned, so a negative number cast by a caller becomes very large and fails the
    // same upper bound.
    if (!m_pFurnitureLists || listKind >= uint32_t(kFurnitureUILists) || index < 0) return -1;
    const std::vector<SFurnitureInfo*>& list = m_pFurnitureLists->ui[listKind];
    if (size_t(index) >= list.size() || !list[size_t(index)]) return -1;
    out = list[size_t(index)];
    return 0;
    K_GUARD_END(u"CGuildManager::GetFurnitureInfoByIdx")
}

// Rebuilds the window lists and the stored count from the category lists. The window lists hold
// plain pointers to records the category lists own, so this must run after records are added,
// blanked or freed, before a window reads the lists again.
void CGuildManager::GenerateUIFurnitureInfo() {
    K_GUARD_BEGIN
    if (!m_pFurnitureLists) return;
    for (auto& list : m_pFurnitureLists->ui) list.clear();
    m_wStoredFurnitureCount = 0;
    for (auto& category : m_pFurnitureLists->category)
        for (const auto& record : category) {
            // Leaves out freed slots, blank fillers with id 0, and kinds that have no list, which
            // would index past the array.
            if (!record || record->wFurnitureID == 0 || record->byListKind >= kFurnitureUILists) continue;
            // A kind-0 record is listed twice in list 0, as the windows expect.
            m_pFurnitureLists->ui[0].push_back(record.get());
            // A record of kind 3 is thus found in list 0, which gathers all kinds, and in list 3.
            m_pFurnitureLists->ui[record->byListKind].push_back(record.get());
            // Counted afresh here; between rebuilds the put and take answers adjust the number by
            // one.
            if (record->byStored == 1) ++m_wStoredFurnitureCount;
        }
    K_GUARD_END(u"CGuildManager::GenerateUIFurnitureInfo")
}

// Takes down the spawned pieces, then the records and the counters that belong to them. The
// storage serial goes back to 0 so that the next storage list with a nonzero serial counts as new.
// The lists themselves become null afterwards, and whoever fills them next has to create them.
void CGuildManager::ClearAllFurnitureInfo() {
    K_GUARD_BEGIN
    m_dwFurnitureStorageSerial = 0;
    // The spawned pieces and their lights go before the records they point to.
    // A piece its level has already taken away (a map change) is no longer
    // in the object registry and is passed over without being touched.
    for (KFurnitureActor* actor : m_FurnitureActors) {
        if (!actor || !KObject::IsObjectFiled(actor)) continue;
        if (actor == m_pSelectedFurniture) m_pSelectedFurniture = nullptr;
        if (actor == m_pHoverFurniture) m_pHoverFurniture = nullptr;
        // The piece's links to its record and resource are cut before it is destroyed, so nothing
        // that runs during the destruction can follow them.
        actor->m_pFurnitureInfo = nullptr;
        actor->m_pFurnitureRes = nullptr;
        // The light is a separate actor that the level does not remove along with the piece here,
        // so it is unlinked and destroyed on its own.
        if (KDynamicLight* light = actor->m_pDLightActor) {
            actor->m_pDLightActor = nullptr;
            if (light->m_pLevel) light->m_pLevel->DestroyKActor(light);
        }
        if (actor->m_pLevel) actor->m_pLevel->DestroyKActor(actor);
    }
    m_FurnitureActors.clear();
    // The lights counted went with their pieces.
    m_nLitFurnitureCount = 0;
    m_pTakeOutRecord = nullptr;
    m_pFurnitureLists.reset();
    m_wStoredFurnitureCount = 0;
    K_GUARD_END(u"CGuildManager::ClearAllFurnitureInfo")
}

// Blanks the stored records and leaves placed ones alone. The records stay in their vectors
// because a record's position is its slot: erasing one would shift the slots behind it. Id 0 makes
// GenerateUIFurnitureInfo skip them, and the window lists still contain them until it has run.
void CGuildManager::ClearAllStorageFurnitureInfo() {
    K_GUARD_BEGIN
    if (!m_pFurnitureLists) return;
    for (auto& category : m_pFurnitureLists->category)
        for (const auto& record : category)
            if (record && record->byStored == 1) {
                record->wFurnitureID = 0;
                record->wCondition = 0;
                record->dwSlotIndex = uint32_t(-1);
            }
    K_GUARD_END(u"CGuildManager::ClearAllStorageFurnitureInfo")
}

// The slot is the index in the category's list. The result may be null for a slot beyond the end
// or one that was freed, and it may also be a blank record with id 0, so a caller expecting a
// certain piece has to compare the id.
SFurnitureInfo* CGuildManager::FindFurnitureInfo(uint32_t category, uint32_t slot) const {
    K_GUARD_BEGIN
    if (!m_pFurnitureLists || category >= uint32_t(kFurnitureCategories)) return nullptr;
    const auto& list = m_pFurnitureLists->category[category];
    return slot < list.size() ? list[slot].get() : nullptr;
    K_GUARD_END(u"CGuildManager::FindFurnitureInfo")
}

KFurnitureActor* CGuildManager::GetFurnitureActor(uint32_t furnitureId, uint32_t slot) const {
    K_GUARD_BEGIN
    const SFurnitureData* row = nullptr;
    if (GetFurnitureDataByID(furnitureId, row) != 0) return nullptr;
    // The furniture id serves only to find the category; category and slot then name the record. A
    // piece is matched by the address of its record, so two pieces with the same furniture id are
    // told apart.
    const SFurnitureInfo* record = FindFurnitureInfo(row->byCategory, slot);
    if (!record) return nullptr;
    for (KFurnitureActor* actor : m_FurnitureActors)
        if (actor && actor->m_pFurnitureInfo == record) return actor;
    return nullptr;
    K_GUARD_END(u"CGuildManager::GetFurnitureActor")
}

// ---- placement geometry ----

void CGuildManager::FurnitureHalfExtents(const SFurnitureRes& res, uint8_t facing, int32_t& hx, int32_t& hy) {
    // The sizes are doubled to give half extents, which fits the four units per cell that
    // FurnitureBlockedCells divides by. With width 3 and height 5, facing 1 or 3 gives hx 10 and
    // hy 6, and facing 2 or 4 swaps them.
    const int32_t alongWidth = 2 * res.m_nFWidth, alongLength = 2 * res.m_nFHeight;
    if (facing == 2 || facing == 4) {
        hx = alongWidth;
        hy = alongLength;
    } else {
        hx = alongLength;
        hy = alongWidth;
    }
}

// Compares the rectangles on x and y; height plays no part. With half widths 4 and 6 and centres
// 10 apart, the edges meet at 4 and count as an overlap on that axis; 11 apart they do not.
bool CGuildManager::FurnitureRectsOverlap(const KVector3& a, int32_t ahx, int32_t ahy, const KVector3& b, int32_t bhx,
                                          int32_t bhy) {
    K_GUARD_BEGIN
    // Closed rectangles: touching edges meet.
    return a.x - float(ahx) <= b.x + float(bhx) && b.x - float(bhx) <= a.x + float(ahx) &&
           a.y - float(ahy) <= b.y + float(bhy) && b.y - float(bhy) <= a.y + float(ahy);
    K_GUARD_END(u"CGuildManager::FurnitureRectsOverlap")
}

// Decides whether category s may share ground with category o. The test is not symmetric:
// otherCanStand belongs to the second piece and matters only when s has the higher number. The
// order of the lines is part of the rule, as each one assumes that the earlier ones did not apply.
bool CGuildManager::FurnitureCategoriesCollide(uint8_t s, uint8_t o, bool otherCanStand) {
    if (s == eFurnitureCategory_Wall) return o == eFurnitureCategory_Wall;
    if (s == eFurnitureCategory_WallPaper) return true;
    // A higher category may rest on a lower one if that piece can be stood on. Below this line s
    // is equal to or lower than o.
    if (s > o) return !otherCanStand;
    if (s == eFurnitureCategory_FloorCover) return o == eFurnitureCategory_FloorCover;
    return o != eFurnitureCategory_Wall;
}

// Touching the room's edge still fits: in a room from x 0 to 100 a piece with hx 10 may stand from
// 10 to 90.
bool CGuildManager::FurnitureFitsRoom(const SGuildTerriorRoomData& room, const KVector3& p, int32_t hx, int32_t hy) {
    K_GUARD_BEGIN
    return float(room.nMaxX) >= p.x + float(hx) && float(room.nMinX) <= p.x - float(hx) &&
           float(room.nMinY) <= p.y - float(hy) && float(room.nMaxY) >= p.y + float(hy);
    K_GUARD_END(u"CGuildManager::FurnitureFitsRoom")
}

// Goes from the centre cell to the footprint's first corner by stepping back half a side in rows
// and in columns, each step being one row plus one cell. With 400 units there are 100 cells in a
// row, so centre 505 and side 3 start at 505 - 101 = 404. A start before the grid gives -1.
int32_t CGuildManager::GetFootprintStartIndex(int32_t centre, int32_t side, int32_t gridWidthUnits) {
    K_GUARD_BEGIN
    const int64_t start = int64_t(centre) - int64_t(side / 2) * (int64_t(gridWidthUnits / 4) + 1);
    return start < 0 ? -1 : int32_t(start);
    K_GUARD_END(u"CGuildManager::GetFootprintStartIndex")
}

// Turns a square footprint to the piece's facing. The side is the largest whole one the data
// fills, so 10 bytes are taken as 3 by 3. The cells 1 2 / 3 4 become 3 1 / 4 2 for facing 2, 4 3 /
// 2 1 for facing 3 and 2 4 / 1 3 for facing 4. The output must be a different vector from the
// source, as it is overwritten before the source is read.
void CGuildManager::TransFurnitureWalkableInfo(uint8_t facing, const std::vector<uint8_t>& src,
                                               std::vector<uint8_t>& out) {
    K_GUARD_BEGIN
    size_t n = 0;
    while ((n + 1) * (n + 1) <= src.size()) ++n;
    out.assign(n * n, 0);
    if (n == 0) return;
    auto at = [n](size_t row, size_t column) { return row * n + column; };
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) switch (facing) {
            case 1: out[at(i, j)] = src[at(i, j)]; break;
            case 2: out[at(i, j)] = src[at(n - 1 - j, i)]; break;
            case 3: out[at(j, i)] = src[at(n - 1 - j, n - 1 - i)]; break;
            case 4: out[at(i, j)] = src[at(j, n - 1 - i)]; break;
            default: break;
            }
    K_GUARD_END(u"CGuildManager::TransFurnitureWalkableInfo")
}

// Lists the grid cells a piece makes impassable. In the footprint a 0 byte blocks its cell and any
// other value leaves it open. The list is empty when there is no footprint, the grid has no width,
// or the footprint would begin before the grid.
std::vector<int32_t> CGuildManager::FurnitureBlockedCells(int32_t centre, uint8_t facing, const SFurnitureRes& res,
                                                          int32_t gridWidthUnits, int32_t gridCells) {
    K_GUARD_BEGIN
    std::vector<int32_t> cells;
    const int32_t side = res.nSize;
    const int32_t rowCells = gridWidthUnits / 4;
    // The footprint must be exactly side by side cells; the row and column arithmetic below
    // divides by that side.
    if (side <= 0 || rowCells <= 0 || res.vecFootprint.size() != size_t(side) * size_t(side)) return cells;
    const int32_t start = GetFootprintStartIndex(centre, side, gridWidthUnits);
    if (start < 0) return cells;
    std::vector<uint8_t> turned;
    TransFurnitureWalkableInfo(facing, res.vecFootprint, turned);
    // The start index is split so that rows and columns can be checked separately. With start 404,
    // 100 cells in a row and side 3, cell k = 5 is row 1, column 2 of the footprint and lands on 5
    // * 100 + 6 = 506.
    const int32_t startRow = start / rowCells, startColumn = start % rowCells;
    for (size_t k = 0; k < turned.size(); ++k) {
        if (turned[k] != 0) continue;
        const int32_t r = int32_t(k) / side, c = int32_t(k) % side;
        // A cell past the row's end or the grid's is skipped, never wrapped
        // onto the next row.
        if (startColumn + c >= rowCells) continue;
        const int64_t cell = int64_t(startRow + r) * rowCells + startColumn + c;
        if (cell >= gridCells) continue;
        cells.push_back(int32_t(cell));
    }
    return cells;
    K_GUARD_END(u"CGuildManager::FurnitureBlockedCells")
}

// ---- spawning ----

int32_t CGuildManager::GetFurnitureCenterPos(const KVector3& point, KVector3& snapped, int32_t& index) const {
    K_GUARD_BEGIN
    KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
    // Returns 1 for success and 0 for failure, unlike the 0 and -1 of most methods here. The
    // snapped position is written only on success; the index may be left negative otherwise.
    if (!terrain) return 0;
    index = terrain->GetWalkableGridIndex(point);
    if (index < 0) return 0;
    snapped = terrain->GetWalkableGridPos(index, 0.0f);
    // The cell gives x and y only; SpawnPieceAt finds the height by letting the piece fall.
    snapped.z = 0.0f;
    return 1;
    K_GUARD_END(u"CGuildManager::GetFurnitureCenterPos")
}

// Spawns the piece of a placed record and enters it in the list of spawned pieces. The resource
// must load and the grid must have a cell for the piece; otherwise null is returned and no piece
// is kept.
KFurnitureActor* CGuildManager::SpawnFurniture(SFurnitureInfo& record) {
    K_GUARD_BEGIN
    SFurnitureRes* res = nullptr;
    if (GetFurnitureRes(record.wFurnitureID, res) != 0 || !g_pActiveLevel) return nullptr;
    KLevel* level = g_pActiveLevel;
    KVector3 start{0.0f, 0.0f, 0.0f};
    // A wallpaper does not use its grid index: it starts from the origin, and its collision box is
    // later set to the size of the room.
    if (level->m_pTerrain && record.byCategory != eFurnitureCategory_WallPaper)
        start = level->m_pTerrain->GetWalkableGridPos(int32_t(record.dwGridIndex), 0.0f);
    KVector3 snapped;
    int32_t index = -1;
    if (!GetFurnitureCenterPos(start, snapped, index)) return nullptr;
    KFurnitureActor* actor = SpawnPieceAt(record, *res, snapped, index, true);
    if (!actor) return nullptr;
    m_FurnitureActors.push_back(actor);
    // Has to come after SpawnPieceAt, which writes the snapped cell into the record; the blocked
    // cells are reckoned from that index.
    SetFurnitureWalkableInfo(record, *res);
    return actor;
    K_GUARD_END(u"CGuildManager::SpawnFurniture")
}

int32_t CGuildManager::FurnitureMeshType(uint8_t category) {
    switch (category) {
    case eFurnitureCategory_FloorCover: return 1;
    case eFurnitureCategory_Top: return 3;
    case eFurnitureCategory_Floor:
    case eFurnitureCategory_Wall: return 2;
    default: return 0;
    }
}

// Creates one piece with its light at a given cell. It does not enter the piece in
// m_FurnitureActors or mark the grid, which SpawnFurniture does afterwards. countLight says
// whether the light adds to the count of lit pieces.
KFurnitureActor* CGuildManager::SpawnPieceAt(SFurnitureInfo& record, SFurnitureRes& res, const KVector3& snapped,
                                             int32_t index, bool countLight) {
    K_GUARD_BEGIN
    KLevel* level = g_pActiveLevel;
    if (!level) return nullptr;
    if (record.byFacing < 1 || record.byFacing > 4) {
        LogFurniture(LOG_WARNING, u"CGuildManager::SpawnFurniture: furniture %d faces %d\n", record.wFurnitureID,
                     record.byFacing);
        return nullptr;
    }
    // Each facing adds 16384 rotation units, so facing 1 is unturned and facing 3 is turned by
    // 32768. The facing was checked to be 1 to 4 above.
    const KRotation rotation{0, 0, (int32_t(record.byFacing) - 1) * 16384};
    auto* actor = static_cast<KFurnitureActor*>(
        level->SpawnKActor(KRUNTIME_CLASS(KFurnitureActor), snapped, rotation, 1, 0, 0));
    if (!actor) return nullptr;
    record.dwGridIndex = uint32_t(index);
    // Plain pointers: the record and the resource have to outlive the piece, or the link must be
    // cut first, as ClearAllFurnitureInfo does for both and FreeFurnitureRecord for the record.
    actor->m_pFurnitureInfo = &record;
    actor->m_pFurnitureRes = &res;
    actor->SetCanbeStand(record.byCanStand != 0 ? 1 : 0);
    actor->m_bCanbeProject =
        record.byCategory == eFurnitureCategory_WallPaper || record.byCategory == eFurnitureCategory_FloorCover ? 1 : 0;
    actor->m_bShowShine = uint8_t(res.m_bShowShine != 0 ? 1 : 0);
    actor->m_strShineMeshName = res.m_strShineMeshName;
    actor->m_strShineMaterialName = res.m_strShineMaterialName;
    actor->m_vShineOffset = res.m_vShineOffset;
    // It stands on what is below its cell (the ground or a standable piece).
    actor->FallingDown();
    actor->InitProperties();
    // A piece flagged as off the collision map is taken away again at once, before a light is made
    // for it, so no light is left behind.
    if (actor->m_bOffCollisionMap) {
        level->DestroyKActor(actor);
        return nullptr;
    }
    // A wallpaper covers its room: its collision box is the room's size.
    if (record.byCategory == eFurnitureCategory_WallPaper)
        actor->SetupCollectionData(kWallPaperHalfSide, kWallPaperHalfHeight, kWallPaperHalfSide, 0.0f, 0.0f, 0.0f);
    else if (actor->m_pVisionActor && actor->m_pVisionActor->IsKindOf(KRUNTIME_CLASS(KMeshActor)))
        static_cast<KMeshActor*>(actor->m_pVisionActor)->SetFurnitureType(FurnitureMeshType(record.byCategory));
    // Only the first light of a resource lights the piece.
    if (actor->m_pVisionActor && !res.m_vecpLightAttr.empty()) {
        const SFurnitureLightRec& first = res.m_vecpLightAttr.front();
        // The light sits at the visible mesh's position plus the offset, so it can be placed only
        // after the fall has settled the piece. The offset is added as stored and is not turned
        // with the facing.
        auto* light = static_cast<KDynamicLight*>(level->SpawnKActor(
            KRUNTIME_CLASS(KDynamicLight), actor->m_pVisionActor->m_Pos + first.vOffset, KRotation{}, 1, 0, 0));
        if (light) {
            if (countLight) ++m_nLitFurnitureCount;
            light->m_bEnable = 1;
            light->m_oDColor = KColor{255, first.abyDiffuse[0], first.abyDiffuse[1], first.abyDiffuse[2]};
            light->m_oSColor = KColor{255, first.abySpecular[0], first.abySpecular[1], first.abySpecular[2]};
            light->m_oAColor = KColor{255, first.abyAmbient[0], first.abyAmbient[1], first.abyAmbient[2]};
            light->SetDiffuseColor();
            light->SetSpecularColor();
            light->SetAmbientColor();
            light->m_fAttenuation0 = first.fAttenuation0;
            light->m_fRangePty = first.fRange;
            // A range of 0 or less derives nothing: the light keeps its own.
            if (first.fRange > 0.0f) {
                // The second and third attenuation come from the range, not from the values in the
                // resource: a range of 50 gives 0.2 and 0.002. The range test above also keeps the
                // division away from zero.
                light->m_fRange = first.fRange;
                light->m_fAttenuation1 = 10.0f / first.fRange;
                light->m_fAttenuation2 = light->m_fAttenuation1 / 100.0f;
            } else {
                LogFurniture(LOG_WARNING, u"CGuildManager::SpawnFurniture: furniture %d has a light of no range\n",
                             record.wFurnitureID);
            }
            light->m_vDirection = KVector3{0.0f, 0.0f, 0.0f};
            // The update: the current colours from the colours just set.
            light->UpdateColor();
            // The piece keeps the link to its light, through which ClearAllFurnitureInfo later
            // destroys it.
            actor->m_pDLightActor = light;
        }
    }
    return actor;
    K_GUARD_END(u"CGuildManager::SpawnPieceAt")
}

// Spawns the records that hold a furniture and are not in storage. Pieces already spawned are not
// looked for, so they must be gone before this runs, or they would stand twice; mode 0 of
// S2CUpdateFurnitureInfo clears them first. A piece that fails to spawn is passed over.
void CGuildManager::SpawnAllFurniture() {
    K_GUARD_BEGIN
    m_nLitFurnitureCount = 0;
    if (!m_pFurnitureLists) return;
    for (auto& category : m_pFurnitureLists->category)
        for (const auto& record : category)
            if (record && record->wFurnitureID != 0 && record->byStored == 0) SpawnFurniture(*record);
    K_GUARD_END(u"CGuildManager::SpawnAllFurniture")
}

void CGuildManager::SetFurnitureWalkableInfo(const SFurnitureInfo& record, const SFurnitureRes& res) {
    K_GUARD_BEGIN
    KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
    if (!terrain) return;
    // The grid's cell count is the upper limit for the footprint, so SetWalkableAttr2 gets no
    // index past the grid.
    const int32_t cells = terrain->m_vecWalkableGrid.Count();
    for (int32_t cell : FurnitureBlockedCells(int32_t(record.dwGridIndex), record.byFacing, res,
                                              terrain->m_nTerrainWidth, cells))
        terrain->SetWalkableAttr2(cell, 0);
    K_GUARD_END(u"CGuildManager::SetFurnitureWalkableInfo")
}

// Clears the marks of the guild house and sets them again from the placed records. Marks carry no
// note of which piece set them, so removing one piece's marks alone could open a cell that another
// piece also blocks.
void CGuildManager::ResetAllFurnitureWalkableInfo() {
    K_GUARD_BEGIN
    KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
    if (!terrain) return;
    terrain->ClearGuildTerriorWalkableGrid();
    if (!m_pFurnitureLists) return;
    for (auto& category : m_pFurnitureLists->category)
        for (const auto& record : category) {
            SFurnitureRes* res = nullptr;
            if (record && record->wFurnitureID != 0 && record->byStored == 0 &&
                GetFurnitureRes(record->wFurnitureID, res) == 0)
                SetFurnitureWalkableInfo(*record, *res);
        }
    K_GUARD_END(u"CGuildManager::ResetAllFurnitureWalkableInfo")
}

// ---- messages ----

SFurnitureInfo* CGuildManager::FillFurnitureInfo(const uint8_t* entry) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload e{entry, kFurnitureEntryBytes};
    // Entry layout: id at 0, condition at 2, facing at 4, stored flag at 5, slot at 6 and grid
    // index at 8; byte 7 is not read. The furniture lists must exist before this is called, which
    // the callers see to.
    const uint16_t id = e.U16(0);
    const SFurnitureData* row = nullptr;
    if (GetFurnitureDataByID(id, row) != 0 || row->byCategory >= kFurnitureCategories) return nullptr;
    const uint8_t slot = e.U8(6);
    auto& list = m_pFurnitureLists->category[row->byCategory];
    // Grows the list with blank records until the slot is a valid index: slot 5 in a list of two
    // adds slots 2 to 5. The slot is one byte, so a category cannot grow past 256 records this
    // way.
    while (list.size() <= slot) {
        auto blank = std::make_unique<SFurnitureInfo>();
        blank->wFurnitureID = 0;
        blank->dwSlotIndex = uint32_t(list.size());
        list.push_back(std::move(blank));
    }
    // A slot emptied by a sale or deletion gets a new record. An existing record is overwritten in
    // place, so pointers already held to it stay good.
    if (!list[slot]) list[slot] = std::make_unique<SFurnitureInfo>();
    SFurnitureInfo& record = *list[slot];
    record.wFurnitureID = id;
    record.wCondition = e.U16(2);
    record.byFacing = e.U8(4);
    record.byStored = e.U8(5);
    record.dwSlotIndex = slot;
    record.dwGridIndex = e.U32(8);
    // The kind, category and use fields come from the table row, not from the message, so later
    // code can read them from the record without a lookup.
    record.byListKind = row->byKind;
    record.byColumn5 = row->byColumn5;
    record.byUseKind = row->byUseKind;
    record.byCategory = row->byCategory;
    record.byCanStand = row->byCanStand;
    record.byColumn9 = row->byColumn9;
    record.byColumn10 = row->byColumn10;
    return &record;
    K_GUARD_END(u"CGuildManager::FillFurnitureInfo")
}

// Handles the furniture list in three modes: 0 replaces everything and spawns the placed pieces, 1
// changes placed records already known, 2 brings storage contents for a window. The header holds
// mode, window, count and storage capacity in bytes 0 to 3, the territory level in 4, the storage
// serial at 8 and the value total at 12.
int CGuildManager::S2CUpdateFurnitureInfo(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload p{payload, size};
    if (!p.Has(0, kFurnitureListHeader))
        return LogFurniture(LOG_ERROR, u"CGuildManager::S2CUpdateFurnitureInfo: %d bytes\n", int32_t(size)), -1;
    const uint8_t mode = p.U8(0), window = p.U8(1), count = p.U8(2);
    // The size is checked first, then the count's cap.
    if (size < kFurnitureListHeader + kFurnitureEntryBytes * count)
        return LogFurniture(LOG_ERROR, u"CGuildManager::S2CUpdateFurnitureInfo: %d entries in %d bytes\n", count,
                            int32_t(size)),
               -1;
    if (count >= kFurnitureListCap)
        return LogFurniture(LOG_ERROR, u"CGuildManager::S2CUpdateFurnitureInfo: %d entries refused\n", count), -1;
    const uint8_t* entries = payload + kFurnitureListHeader;
    switch (mode) {
    case 0: {
        ClearAllFurnitureInfo();
        if (!m_pFurnitureLists) m_pFurnitureLists = std::make_unique<SFurnitureLists>();
        // The territory level is stored before the pieces spawn, since it selects the resource
        // file of a wallpaper.
        if (m_pGuildInfo) m_pGuildInfo->m_byTerritoryLevel = p.U8(4);
        m_wFurnitureStorageCapacity = p.U8(3);
        // An empty list is a valid answer: the old pieces are gone and the new lists exist with
        // nothing in them.
        if (count == 0) return 0;
        for (size_t i = 0; i < count; ++i) FillFurnitureInfo(entries + i * kFurnitureEntryBytes);
        GenerateUIFurnitureInfo();
        SpawnAllFurniture();
        return 0;
    }
    case 1: {
        m_wFurnitureStorageCapacity = p.U8(3);
        if (count == 0 || !m_pFurnitureLists) return 0;
        for (size_t i = 0; i < count; ++i) {
            const GuildWire::SGuildPayload e{entries + i * kFurnitureEntryBytes, kFurnitureEntryBytes};
            const SFurnitureData* row = nullptr;
            if (GetFurnitureDataByID(e.U16(0), row) != 0) continue;
            SFurnitureInfo* record = FindFurnitureInfo(row->byCategory, e.U8(6));
            // Only a placed record with the same id is changed; nothing is created here. The kinds
            // stay the same, so the window lists need no rebuild.
            if (!record || record->byStored != 0 || record->wFurnitureID != e.U16(0)) continue;
            record->wCondition = e.U16(2);
            record->byFacing = e.U8(4);
            record->dwGridIndex = e.U32(8);
        }
        return 0;
    }
    case 2: {
        // The window it names is checked first: an unknown one changes nothing.
        if (window > 2) return FurnitureWindowRefresh::ShowNamedWindow(window);
        m_wFurnitureStorageCapacity = p.U8(3);
        const uint32_t serial = p.U32(8);
        // A list too long for one message can come in parts under one serial. With serial 7 known,
        // the first message with 8 blanks the old storage and later ones with 8 only add to it. An
        // equal or lower serial clears nothing, but its entries are still filled in.
        if (serial > m_dwFurnitureStorageSerial) {
            m_dwFurnitureStorageSerial = serial;
            m_nFurnitureValueTotal = int32_t(p.U32(12));
            ClearAllStorageFurnitureInfo();
        }
        if (!m_pFurnitureLists) m_pFurnitureLists = std::make_unique<SFurnitureLists>();
        for (size_t i = 0; i < count; ++i) FillFurnitureInfo(entries + i * kFurnitureEntryBytes);
        // The rebuild comes before the window is refreshed, because the windows read their pieces
        // from these lists.
        GenerateUIFurnitureInfo();
        return FurnitureWindowRefresh::ShowNamedWindow(window);
    }
    default: return 0;
    }
    K_GUARD_END(u"CGuildManager::S2CUpdateFurnitureInfo")
}

namespace {

// The record a storage answer names: lists, row, category, slot and id.
SFurnitureInfo* AnsweredRecord(const CGuildManager& guild, uint16_t id, uint8_t slot) {
    const SFurnitureData* row = nullptr;
    if (guild.GetFurnitureDataByID(id, row) != 0) return nullptr;
    SFurnitureInfo* record = guild.FindFurnitureInfo(row->byCategory, slot);
    // The slot may have been blanked or given to another piece since the request, so the id must
    // still match. Null makes the callers here ignore the answer and return 0.
    return record && record->wFurnitureID == id ? record : nullptr;
}

}  // namespace

// Frees the record at a slot and empties the slot. A sale or a deletion
// may name a piece that is still spawned (the server decides): no spawned
// piece and no pending take-out is left pointing at the freed record. A
// piece its level has already taken away is passed over untouched.
void CGuildManager::FreeFurnitureRecord(uint32_t category, uint32_t slot) {
    K_GUARD_BEGIN
    SFurnitureInfo* gone = FindFurnitureInfo(category, slot);
    if (!gone) return;
    for (KFurnitureActor* actor : m_FurnitureActors)
        if (actor && KObject::IsObjectFiled(actor) && actor->m_pFurnitureInfo == gone) actor->m_pFurnitureInfo = nullptr;
    if (m_pTakeOutRecord == gone) m_pTakeOutRecord = nullptr;
    // The slot is emptied but not erased, so the records behind it keep their index. The window
    // lists still point at the freed record, so the caller must run GenerateUIFurnitureInfo before
    // they are read.
    m_pFurnitureLists->category[category][slot].reset();
    K_GUARD_END(u"CGuildManager::FreeFurnitureRecord")
}

int CGuildManager::S2CPutFurnitureIntoStorage(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload p{payload, size};
    if (!p.Has(0, 3)) return -1;
    SFurnitureInfo* record = AnsweredRecord(*this, p.U16(0), p.U8(2));
    if (!record) return 0;
    record->byStored = 1;
    // No rebuild is needed: the window lists hold stored and placed records alike, so only the
    // count changes.
    ++m_wStoredFurnitureCount;
    FurnitureWindowRefresh::ControllerChanged(false);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CPutFurnitureIntoStorage")
}

int CGuildManager::S2CTakeFurnitureOutOfStorage(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload p{payload, size};
    if (!p.Has(0, 3)) return -1;
    SFurnitureInfo* record = AnsweredRecord(*this, p.U16(0), p.U8(2));
    if (!record) return 0;
    record->byStored = 0;
    // Stops at zero, so an answer that does not fit the count cannot drive it below.
    if (m_wStoredFurnitureCount > 0) --m_wStoredFurnitureCount;
    FurnitureWindowRefresh::ControllerChanged(false);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CTakeFurnitureOutOfStorage")
}

// Takes a sold piece out of the records, lowers the value total, shows the proceeds and refreshes
// the storage window. The message holds the id at 0, the slot at 2 and the amount at 4.
int CGuildManager::S2CSellFurniture(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload p{payload, size};
    if (!p.Has(0, 8)) return -1;
    const uint16_t id = p.U16(0);
    const uint8_t slot = p.U8(2);
    if (!AnsweredRecord(*this, id, slot)) return 0;
    const SFurnitureData* row = nullptr;
    // The result needs no test: AnsweredRecord has just found the same row.
    GetFurnitureDataByID(id, row);
    // Subtracted in 64 bits and held at zero: a total of 500 less a value of 800 gives 0.
    const int64_t total = int64_t(m_nFurnitureValueTotal) - int64_t(row->dwValue32);
    m_nFurnitureValueTotal = total < 0 ? 0 : int32_t(total);
    FreeFurnitureRecord(row->byCategory, slot);
    GenerateUIFurnitureInfo();
    if (CStringInfoManager::Exists()) {
        KBasicString format, text;
        // The amount is set into the first text, and the finished text is then passed as the
        // argument of the second message.
        CStringInfoManager::Instance()->GetStringInfoData(18456, format);
        text.sprintf(format.c_str(), int32_t(p.U32(4)));
        CStringInfoManager::Instance()->ShowGameMessage(18453, text);
    }
    FurnitureWindowRefresh::StorageChanged();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CSellFurniture")
}

// Frees the record as a sale does, but leaves the value total alone, shows no message and
// refreshes no window.
int CGuildManager::S2CDelFurniture(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload p{payload, size};
    if (!p.Has(0, 3)) return -1;
    const uint16_t id = p.U16(0);
    const uint8_t slot = p.U8(2);
    if (!AnsweredRecord(*this, id, slot)) return 0;
    const SFurnitureData* row = nullptr;
    GetFurnitureDataByID(id, row);
    FreeFurnitureRecord(row->byCategory, slot);
    GenerateUIFurnitureInfo();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CDelFurniture")
}

int CGuildManager::S2CFurnitureManufactUpdateOthers(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    if (!payload || size < kFurnitureEntryBytes) return -1;
    // The payload is one bare entry without the list header. The lists are created here because
    // FillFurnitureInfo uses them without a test.
    if (!m_pFurnitureLists) m_pFurnitureLists = std::make_unique<SFurnitureLists>();
    // An entry without its row (or of no category) changes nothing and
    // refreshes nothing.
    if (!FillFurnitureInfo(payload)) return 0;
    GenerateUIFurnitureInfo();
    FurnitureWindowRefresh::StorageChanged();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CFurnitureManufactUpdateOthers")
}

int CGuildManager::S2CChangeWallPaper(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload p{payload, size};
    if (!p.Has(0, 3)) return -1;
    const uint16_t id = p.U16(0);
    const uint8_t slot = p.U8(2);
    const SFurnitureData* chosen = nullptr;
    if (GetFurnitureDataByID(id, chosen) != 0 || !m_pFurnitureLists) return 0;
    // Marks the chosen wallpaper as placed and the others of its group as stored, so one group has
    // one wallpaper up at a time. Wallpapers of other groups keep their state, and blank records
    // fall out because id 0 has no table row.
    for (const auto& record : m_pFurnitureLists->category[eFurnitureCategory_WallPaper]) {
        if (!record) continue;
        if (record->dwSlotIndex == slot && record->wFurnitureID == id) {
            record->byStored = 0;
            continue;
        }
        const SFurnitureData* row = nullptr;
        if (GetFurnitureDataByID(record->wFurnitureID, row) == 0 && row->byWallPaperGroup == chosen->byWallPaperGroup)
            record->byStored = 1;
    }
    // True also ends the controller window's wait for the wallpaper answer.
    FurnitureWindowRefresh::ControllerChanged(true);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CChangeWallPaper")
}

int CGuildManager::S2CGetFurnitureInfo(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload p{payload, size};
    if (!p.Has(0, 8)) return -1;
    // The order differs from the other answers: slot at 0, id at 4 and condition at 6.
    SFurnitureInfo* record = AnsweredRecord(*this, p.U16(4), p.U8(0));
    if (!record) return 0;
    record->wCondition = p.U16(6);
    FurnitureWindowRefresh::PieceDataArrived();
    // The hovered piece showed its bar before the answer came: the bar is
    // reckoned again from the condition just received.
    KFurnitureActor* hovered = m_pHoverFurniture;
    if (hovered && KObject::IsObjectFiled(hovered) && hovered->IsShowHeadInfo()) hovered->SetShowHeadInfo(1);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CGetFurnitureInfo")
}

// Hands a furniture message to its handler by sub-type. The result 1 means the sub-type is not one
// of these, which sets it apart from a handler's 0 or -1. The payload is passed on unchecked, so a
// handler must test the size before it reads.
int CGuildManager::ProcRecvFurnitureCommand(uint8_t byCmdType, const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    switch (byCmdType) {
    case 72: return S2CUpdateFurnitureInfo(payload, size);
    case 84: return S2CPreCheckUseFurniture(payload, size);
    case 86: return S2CUseFurniture(payload, size);
    case 90: return S2CNotUseFurniture(payload, size);
    case 92: return S2CAtkFurniture(payload, size);
    case 75: return S2CSellFurniture(payload, size);
    case 77: return S2CPutFurnitureIntoStorage(payload, size);
    case 79: return S2CTakeFurnitureOutOfStorage(payload, size);
    case 82: return S2CFurnitureManufact(payload, size);
    case 94: return S2CChangeWallPaper(payload, size);
    case 96: return S2CGuildTerriorInvitation(payload, size);
    case 100: return S2CGetFurnitureInfo(payload, size);
    case 101: return S2CUpdateUseFurniturePos(payload, size);
    case 105: return S2CDelFurniture(payload, size);
    case 106: return S2CFurnitureManufactUpdateOthers(payload, size);
    default: return 1;
    }
    K_GUARD_END(u"CGuildManager::ProcRecvFurnitureCommand")
}
