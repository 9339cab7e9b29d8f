// The instance table, the world map, team-search options and the
// battleground map look-ups of the map manager.
#include "core/KException.h"
#include "files/FileIO.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowBase.h"
#include "world/MapManager.h"
#include "base/WorldTables.h"

namespace {

template <class... A>
void TableLog(int level, const char16_t* format, const A&... args) {
    WorldTables::Log(level, format, args...);
}

}  // namespace

// --- instances ---------------------------------------------------------------------------

int CMapManager::LoadInstanceInfoData() {
    // The map table must be loaded before this runs, because GetParserToken looks up the maps of
    // each row and ties them to the instance. The regional extension rows are applied last, over
    // the finished main table.
    K_GUARD_BEGIN
    CU16TableReader table(1024);
    const int32_t base = WorldTables::BaseTableRegion();
    if (base != 0) {
        // Outside base region 0 the regional file is listed ahead of the common one, and the load
        // fails only if neither can be opened.
        const KBasicString regional = MakeRegionTablePath(kInstancePath, base);
        if (table.OpenFirst({regional.c_str(), kInstancePath}) < 0) {
            TableLog(LOG_ERROR, u"CMapManager::LoadInstanceInfoData() open file %s  Region=%d error...\n", kInstancePath,
                     base);
            return -1;
        }
    } else if (table.Open(kInstancePath) != 0) {
        TableLog(LOG_ERROR, u"CMapManager::LoadInstanceInfoData() Error!! MapInstanceInfo.KDat\n");
        return -1;
    }
    KBasicString cols[kInstanceColumns];
    int32_t lastId = 0;
    const int rc = WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kInstanceColumns);
        if (count != kInstanceColumns) {
            TableLog(LOG_ERROR, u"CMapManager::LoadInstanceInfoData() Error!! nSize=%d, MAPINSTANCEINFOCOLSIZE=%d\n",
                     count, kInstanceColumns);
            return false;
        }
        auto* info = new SMapInstanceInfo;
        // GetParserToken reads the row through this member, which points at the local array above.
        // It is set back to null after the read so that it can't outlive the array.
        m_pCurCols = cols;
        if (GetParserToken(info, 0) != 0) {
            // Maps claimed before the failure must not keep a pointer to it.
            for (SMapData* map : m_vecMapData)
                if (map && map->m_pInstance == info) {
                    map->m_pInstance = nullptr;
                    map->m_eInstanceType = eMapInstanceType_None;
                }
            delete info;
            TableLog(LOG_ERROR, u"CMapManager::LoadInstanceInfoData() GetParserToken Error!!\n");
            return false;
        }
        // Ids must rise strictly, and the first must be at least 1 because lastId starts at 0:
        // after 5, both 5 and 4 end the load. The test comes after parsing because GetParserToken
        // is what sets the id.
        if (info->m_nInstanceID <= lastId) {
            TableLog(LOG_DEBUG, u"CMapManager::LoadInstanceInfoData() error nInstanceID=%d\n", info->m_nInstanceID);
            // Its maps point at it: keep it with the others until Destroy.
            m_vecInstance.PushBack(info);
            return false;
        }
        lastId = info->m_nInstanceID;
        m_vecInstance.PushBack(info);
        return true;
    });
    m_pCurCols = nullptr;
    // The extension rows are tried only when the whole main table was read.
    if (rc != 0) return -1;
    return LoadInstanceInfoExtendData();
    K_GUARD_END(u"CMapManager::LoadInstanceInfoData")
}

int CMapManager::LoadInstanceInfoExtendData() {
    K_GUARD_BEGIN
    CU16TableReader table(512);
    const KBasicString path = MakeExtensionTablePath(kInstancePath, WorldTables::Region());
    // The extension table is optional: a region without one keeps the main table's values and the
    // load still succeeds.
    if (table.Open(path.c_str()) != 0) return 0;
    KBasicString cols[kInstanceColumns];
    int32_t lastId = 0;
    const int rc = WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kInstanceColumns);
        if (count != kInstanceColumns) {
            TableLog(LOG_ERROR, u"CMapManager::LoadInstanceInfoExtendData() Error!! nSize=%d, MAPINSTANCEINFOCOLSIZE=%d\n",
                     count, kInstanceColumns);
            return false;
        }
        const int32_t id = cols[0].ToInt();
        SMapInstanceInfo* info = nullptr;
        // An extension row can only change an instance that the main table made; an unknown id
        // fails the load instead of adding one.
        if (GetInstanceInfoByInstanceID(id, info) != 0) {
            TableLog(LOG_ERROR, u"CMapManager::LoadInstanceInfoExtendData() GetInstanceInfoByInstanceID Error!!\n");
            return false;
        }
        // ParserDNAInstanceDate appends to the day list, so the main table's days must go first or
        // they would remain beside those of the extension row.
        ClearDNAInstanceDate(info);
        m_pCurCols = cols;
        if (GetParserToken(info, 1) != 0) {
            TableLog(LOG_ERROR, u"CMapManager::LoadInstanceInfoExtendData() GetParserToken error nInstanceID=%d\n", id);
            return false;
        }
        if (id <= lastId) {
            TableLog(LOG_DEBUG, u"CMapManager::LoadInstanceInfoExtendData() error nInstanceID=%d\n", id);
            return false;
        }
        lastId = id;
        return true;
    });
    m_pCurCols = nullptr;
    return rc;
    K_GUARD_END(u"CMapManager::LoadInstanceInfoExtendData")
}

// Fills an instance from the row in m_pCurCols. With extension 0 it takes the id from the row;
// otherwise the row must carry the id the instance already has. A failure can leave maps already
// pointing at the instance, so a caller that deletes it must release those maps first, as
// LoadInstanceInfoData does.
int CMapManager::GetParserToken(SMapInstanceInfo* info, int32_t extension) {
    K_GUARD_BEGIN
    const KBasicString* cols = m_pCurCols;
    if (!info || !cols) return -1;
    const int32_t id = cols[0].ToInt();
    if (extension) {
        if (id != info->m_nInstanceID) {
            TableLog(LOG_ERROR, u"CMapManager::GetParserToken BattleGroundExt nInstanceID=%d\n", id);
            return -1;
        }
    } else {
        info->m_nInstanceID = id;
    }
    const int32_t nameId = cols[2].ToInt();
    if (WorldTables::GetStringText(nameId, info->m_strName) != 0) {
        TableLog(LOG_ERROR, u"CMapManager::GetParserToken, nInstanceID[%d] GetStringInfoData[%d] error\n",
                 info->m_nInstanceID, nameId);
        return -1;
    }
    info->m_eInstanceType = WideStringToInt(cols[3].c_str());
    KBasicString maps[100];
    // Column 8 is a comma-separated list of scene names, read up to 100 of them; each name is
    // turned into a map id and must be in the map table.
    const int mapCount = KParseWideStringToToken(cols[8].c_str(), maps, u',', 100);
    for (int i = 0; i < mapCount; ++i) {
        const uint32_t mapId = TransSceneNameToMapID(maps[i].c_str());
        SMapData* map = nullptr;
        if (GetMapDataByIDNum(mapId, map) != 0) {
            TableLog(LOG_ERROR, u"錯誤!! unMapID[%d] ，並不存在.\n", int32_t(mapId));
            return -1;
        }
        // In the main table a map may belong to one instance only, so a map that already has a
        // type fails the row. Extension rows skip this test because they normally name maps the
        // main table has already claimed.
        if (!extension && map->m_eInstanceType != eMapInstanceType_None) {
            TableLog(LOG_ERROR, u"錯誤!! unMapID[%d] eMapInstanceType error...  nInstanceID=%d\n", int32_t(mapId),
                     info->m_nInstanceID);
            return -1;
        }
        // The map gets a copy of the type beside the pointer, so both must be reset together when
        // an instance is thrown away after a failed row.
        map->m_eInstanceType = info->m_eInstanceType;
        map->m_pInstance = info;
    }
    if (ParserDNAInstanceDate(info, cols[18]) != 0) {
        // Days read before the error are dropped, so an instance never keeps half a timetable.
        ClearDNAInstanceDate(info);
        return -1;
    }
    info->m_nValue20 = cols[20].ToInt();
    info->m_wDescTextID = uint16_t(cols[23].ToInt());
    info->m_wFirstTextID = uint16_t(cols[24].ToInt());
    info->m_wSecondTextID = uint16_t(cols[25].ToInt());
    return 0;
    K_GUARD_END(u"CMapManager::GetParserToken")
}

// Splits the text by ';' into days, '!' between weekday and periods, ':' between periods, and ','
// between the four numbers of a period. "1!9,0,11,30:20,0,22,0;3!8,0,9,0" gives day 1 the periods
// 9:00 to 11:30 and 20:00 to 22:00, and day 3 the period 8:00 to 9:00.
int CMapManager::ParserDNAInstanceDate(SMapInstanceInfo* info, const KBasicString& text) {
    K_GUARD_BEGIN
    if (!info) return -1;
    // No timetable is a valid setting: the call succeeds and adds no days.
    if (WorldTables::IsNone(text)) return 0;
    const int32_t id = info->m_nInstanceID;
    KBasicString days[32];
    const int dayCount = KParseWideStringToToken(text.c_str(), days, u';', 32);
    for (int d = 0; d < dayCount; ++d) {
        KBasicString halves[2];
        const int n = KParseWideStringToToken(days[d].c_str(), halves, u'!', 2);
        if (n != 2) {
            TableLog(LOG_ERROR,
                     u"CInstanceManager::ParserDNAInstanceDate 錯誤!! 限時時間設定錯誤 InstanceID[%d] nSparCount[%d]\n", id,
                     n);
            return -1;
        }
        const int32_t weekDay = WideStringToInt(halves[0].c_str());
        if (weekDay < 0 || weekDay > 6) {
            TableLog(LOG_ERROR, u"錯誤!! InstanceID[%d] 限時時間 Day設定錯誤(Day 0~6)\n", id);
            return -1;
        }
        auto* day = new SDNAInstanceDay;
        day->nWeekDay = weekDay;
        // The day is handed to the instance before its periods are read, so that on the error
        // returns below it is already in the list that ClearDNAInstanceDate empties.
        info->m_vecDNADay.PushBack(day);
        KBasicString periods[32];
        const int periodCount = KParseWideStringToToken(halves[1].c_str(), periods, u':', 32);
        for (int p = 0; p < periodCount; ++p) {
            KBasicString numbers[32];
            const int parts = KParseWideStringToToken(periods[p].c_str(), numbers, u',', 32);
            if (parts != 4) {
                TableLog(LOG_ERROR, u"錯誤!! 限時時間設定錯誤 nReleaseTokenCount[%d]\n", parts);
                return -1;
            }
            int32_t v[4];
            for (int k = 0; k < 4; ++k) v[k] = WideStringToInt(numbers[k].c_str());
            // Positions 0 and 2 hold the hours and 1 and 3 the minutes, so each pair is checked
            // against its own range.
            for (int k : {0, 2})
                if (v[k] < 0 || v[k] > 23) {
                    TableLog(LOG_ERROR, u"錯誤!! InstanceID[%d] 限時時間 Hour設定錯誤(Hour 0~23)\n", id);
                    return -1;
                }
            for (int k : {1, 3})
                if (v[k] < 0 || v[k] > 59) {
                    TableLog(LOG_ERROR, u"錯誤!! InstanceID[%d] 限時時間 Min設定錯誤(Hour 0~59)\n", id);
                    return -1;
                }
            // Hour 0 is stored as 24 at either end, so 0,30,2,0 is kept as 24:30 to 2:00. Stored
            // hours therefore run from 1 to 24, and code that compares them with a clock must
            // treat midnight the same way.
            auto* time = new SDNAInstanceTime{v[0] == 0 ? 24 : v[0], v[1], v[2] == 0 ? 24 : v[2], v[3]};
            day->vecTime.PushBack(time);
        }
    }
    return 0;
    K_GUARD_END(u"CMapManager::ParserDNAInstanceDate")
}

void CMapManager::ClearDNAInstanceDate(SMapInstanceInfo* info) {
    K_GUARD_BEGIN
    if (info) WorldTables::DeleteAll(info->m_vecDNADay);
    K_GUARD_END(u"CMapManager::ClearDNAInstanceDate")
}

// Searches the list from the front; on a miss it returns -1 and leaves out untouched, so callers
// must test the result first.
int CMapManager::GetInstanceInfoByInstanceID(int32_t id, SMapInstanceInfo*& out) {
    K_GUARD_BEGIN
    for (SMapInstanceInfo* info : m_vecInstance)
        if (info && info->m_nInstanceID == id) {
            out = info;
            return 0;
        }
    return -1;
    K_GUARD_END(u"CMapManager::GetInstanceInfoByInstanceID")
}

void CMapManager::ClearInstanceInfoData() {
    K_GUARD_BEGIN
    for (SMapData* map : m_vecMapData)
        if (map) map->m_pInstance = nullptr;
    WorldTables::DeleteAll(m_vecInstance);
    K_GUARD_END(u"CMapManager::ClearInstanceInfoData")
}

// --- world map ---------------------------------------------------------------------------

int CMapManager::LoadWorldMapData() {
    // Needs the map table loaded first, since ProduceWorldMap ties each entry to its map.
    K_GUARD_BEGIN
    CU16TableReader table(1024);
    if (table.Open(kWorldMapPath) != 0) {
        TableLog(LOG_ERROR, u"CMapManager::LoadWorldMapData() OPEN\n");
        return -1;
    }
    if (WorldTables::Region() > 7) {
        TableLog(LOG_ERROR, u"CMapManager::LoadWorldMapData() 未設定多國版本資源EXT名稱\n");
        return -1;
    }
    KBasicString cols[kWorldMapColumns];
    // Kept outside the row function so that ProduceWorldMap can compare each id with that of the
    // row before.
    int32_t lastId = 0;
    return WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kWorldMapColumns);
        if (count != kWorldMapColumns) {
            TableLog(LOG_ERROR, u"CMapManager::LoadWorldMapData() nCount[%d] != MAX[%d]\n", count, kWorldMapColumns);
            return false;
        }
        return ProduceWorldMap(cols, lastId) == 0;
    });
    K_GUARD_END(u"CMapManager::LoadWorldMapData")
}

// Turns one row into an area (id below 100) or an entry of an area (id 100 and up). Because ids
// must rise, the areas all come before the first entry, which needs its area to be in the list.
int CMapManager::ProduceWorldMap(const KBasicString* cols, int32_t& lastId) {
    K_GUARD_BEGIN
    const int32_t id = cols[0].ToInt();
    if (id <= lastId) {
        // A repeated or falling id is a damaged table: the load fails (the
        // id line is a DEBUG line; Init's ERROR line names the step).
        TableLog(LOG_DEBUG, u"CMapManager::LoadWorldMapData() error nID=%d\n", id);
        return -1;
    }
    lastId = id;
    if (id >= 100) {
        const int32_t scene = cols[2].ToInt();
        SMapData* map = nullptr;
        // The map id is the scene number times 10000, so scene 12 looks for map 120000.
        if (GetMapDataByIDNum(uint32_t(scene) * 10000u, map) != 0) {
            TableLog(LOG_ERROR, u"CMapManager::LoadWorldMapData() error nSceneID=%d\n", scene);
            return -1;
        }
        // The area is found by its place in the list, not by its id: entry 305 gives 305 / 100 - 1
        // = 2, the third area. Areas must therefore be numbered 1, 2, 3 and on without a gap, or
        // entries would land under the wrong one.
        const int32_t areaIndex = id / 100 - 1;
        if (areaIndex < 0 || areaIndex >= m_vecWorldMap.Count() || !m_vecWorldMap[areaIndex]) {
            TableLog(LOG_ERROR, u"CMapManager::LoadWorldMapData() error nID=%d has no area\n", id);
            return -1;
        }
        auto* entry = new SWorldMapL2Data;
        entry->m_nID = id;
        entry->m_nSceneID = scene;
        entry->m_pMapData = map;
        for (int k = 0; k < 7; ++k) entry->m_nValue[k] = cols[3 + k].ToInt();
        entry->m_strText = cols[11];
        m_vecWorldMap[areaIndex]->m_vecEntry.PushBack(entry);
        return 0;
    }
    auto* area = new SWorldMapL1Data;
    area->m_nID = id;
    for (int k = 0; k < 7; ++k) area->m_nValue[k] = cols[3 + k].ToInt();
    area->m_strText = cols[11];
    ResolveRegionalPicture(area, cols[10]);
    const int32_t region = WorldTables::Region();
    const int32_t version = WorldTables::OpenVersion();
    // Each region has three switch columns starting at 3 * region + 13, one each for versions 3, 4
    // and 5; version 6 shares the one of version 5. Region 2 at version 4 reads column 3 * 2 + 4 +
    // 10 = 20. For other versions the column stays -1 and the area is left as read.
    int32_t column = -1;
    if (version >= 3 && version <= 5) column = 3 * region + version + 10;
    else if (version == 6) column = 3 * region + 15;
    if (column >= 0 && column < kWorldMapColumns && !ParseBoolString(cols[column])) {
        // An area that is switched off is blanked but still added below, because leaving it out
        // would shift the later areas and break the look-up by position.
        for (int k = 0; k < 6; ++k) area->m_nValue[k] = 1300;
        area->m_strPicture = u"NONE";
        area->m_strText = u"NONE";
    }
    m_vecWorldMap.PushBack(area);
    return 0;
    K_GUARD_END(u"CMapManager::ProduceWorldMap")
}

// Swaps in a region's own picture when there is one. In region 5, "Pack.Map" becomes
// "Pack2.MapSEA". The table's picture is stored first, so every early return and every failed
// check leaves that one in place.
void CMapManager::ResolveRegionalPicture(SWorldMapL1Data* area, const KBasicString& picture) {
    K_GUARD_BEGIN
    area->m_strPicture = picture;
    const char16_t* objectSuffix = nullptr;
    switch (WorldTables::Region()) {
    case 4: objectSuffix = u"CN"; break;
    case 5: objectSuffix = u"SEA"; break;
    case 6: objectSuffix = u"TK"; break;
    default: return;
    }
    // The split is at the first dot, so "A.B.C" has package "A" and object "B.C"; a name without a
    // dot can't be split and stays as it is.
    const int32_t dot = picture.Find(u".");
    if (dot < 0) return;
    KBasicString package = picture.Mid(0, dot);
    KBasicString object = picture.Mid(dot + 1, picture.Length());
    package += u"2";
    object += objectSuffix;
    // The hook may be unset, in which case nothing can confirm the regional picture and the
    // table's own is kept.
    if (s_pfnResourceExists && s_pfnResourceExists(package, object)) {
        KBasicString name = package;
        name += u".";
        name += object;
        area->m_strPicture = name;
    }
    K_GUARD_END(u"CMapManager::ResolveRegionalPicture")
}

// Returns the first entry with this scene id together with the area that holds it. On a miss
// neither output is written.
int CMapManager::GetWorldMapDataByID(int32_t sceneId, SWorldMapL1Data*& area, SWorldMapL2Data*& entry) {
    K_GUARD_BEGIN
    for (SWorldMapL1Data* a : m_vecWorldMap) {
        if (!a) continue;
        for (SWorldMapL2Data* e : a->m_vecEntry)
            if (e && e->m_nSceneID == sceneId) {
                area = a;
                entry = e;
                return 0;
            }
    }
    return -1;
    K_GUARD_END(u"CMapManager::GetWorldMapDataByID")
}

void CMapManager::ClearWorldMapData() { K_GUARD_BEGIN WorldTables::DeleteAll(m_vecWorldMap);  K_GUARD_END(u"CMapManager::ClearWorldMapData") }

// --- team search -------------------------------------------------------------------------

int CMapManager::LoadTeamSearchOptionData() {
    K_GUARD_BEGIN
    CU16TableReader table(1024);
    if (table.Open(kTeamSearchPath) != 0) {
        TableLog(LOG_ERROR, u"CMapManager::LoadTeamSearchOptionData() Error!! TeamSearchOption.KDat\n");
        return -1;
    }
    KBasicString cols[kTeamSearchColumns];
    const int32_t region = WorldTables::Region();
    const int32_t version = WorldTables::OpenVersion();
    return WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kTeamSearchColumns);
        if (count != kTeamSearchColumns) {
            TableLog(LOG_ERROR, u"CMapManager::LoadTeamSearchOptionData() Error!! nSize=%d, TEAMSEARCHOPTIONCOLSIZE=%d\n",
                     count, kTeamSearchColumns);
            return false;
        }
        int32_t enabled = 0;
        // Each region has three columns starting at 4. Versions 1 to 3 read the first, 4 the
        // second, 5 and 6 the third: region 2 at version 5 reads 3 * 2 + 4 + 2 = 12. An unlisted
        // region or version reads none, so enabled stays 0.
        const int32_t first = 3 * region + 4;
        if (region >= 0 && region <= 8) {
            // Versions 1 and 2 read the column as a yes or no, later ones as a number, so
            // m_nEnabled can hold values other than 0 and 1.
            if (version == 1 || version == 2) enabled = ParseBoolString(cols[first]) ? 1 : 0;
            else if (version == 3) enabled = cols[first].ToInt();
            else if (version == 4) enabled = cols[first + 1].ToInt();
            else if (version == 5 || version == 6) enabled = cols[first + 2].ToInt();
        }
        // An option that is off is no error: returning true goes on to the next row without
        // storing it.
        if (enabled == 0) return true;
        auto* option = new STeamSearchOption;
        option->m_nKind = cols[0].ToInt();
        option->m_nNumber = cols[1].ToInt();
        option->m_nStringID = cols[2].ToInt();
        option->m_nValue = cols[3].ToInt();
        option->m_nEnabled = enabled;
        m_vecTeamSearchOption.PushBack(option);
        return true;
    });
    K_GUARD_END(u"CMapManager::LoadTeamSearchOptionData")
}

// Replaces the contents of out with the options of one kind, in table order. The pointers still
// belong to the manager, so the caller must not delete them or use them after
// ClearTeamSearchOptionData.
void CMapManager::GetTeamSearchOptionData(int32_t kind, KVector<STeamSearchOption*>& out) {
    K_GUARD_BEGIN
    out.Resize(0);
    for (STeamSearchOption* option : m_vecTeamSearchOption)
        if (option && option->m_nKind == kind) out.PushBack(option);
    K_GUARD_END(u"CMapManager::GetTeamSearchOptionData")
}

void CMapManager::ClearTeamSearchOptionData() { K_GUARD_BEGIN WorldTables::DeleteAll(m_vecTeamSearchOption);  K_GUARD_END(u"CMapManager::ClearTeamSearchOptionData") }

// --- battleground maps -------------------------------------------------------------------

int CMapManager::GetBattleGroundMapSize(KWindowBase* window) {
    // Finds the map whose minimap picture the window shows and makes the window and its picture
    // square at that map's size. Without a window, a picture or a matching map it returns -1 and
    // changes no size.
    K_GUARD_BEGIN
    if (!window || !window->m_pSpellTile) return -1;
    const SCutPicData* cut = window->m_pSpellTile->CutPicSetName(u"");
    if (!cut) return -1;
    const KBasicString& name = cut->m_strPicName;
    for (SMapData* map : m_vecMapData) {
        if (!map) continue;
        // A map also matches when the shown picture is its own name with an "A" at the end, so
        // "Field" is found by both "Field" and "FieldA".
        KBasicString withA = map->m_strMiniMapPic;
        withA += u"A";
        if (map->m_strMiniMapPic.View() != name.View() && withA.View() != name.View()) continue;
        // The side is an eighth of the map size in whole numbers: 2048 gives 256, and so does
        // 2050.
        const int32_t size = map->m_nMapSize / 8;
        window->m_nWidth = size;
        window->m_nHeight = size;
        window->m_pSpellTile->CutPicWidth(float(size));
        window->m_pSpellTile->CutPicHeight(float(size));
        return 0;
    }
    return -1;
    K_GUARD_END(u"CMapManager::GetBattleGroundMapSize")
}

// Turns a point on the map picture into fractions of its side. Unlike GetBattleGroundMapSize, it
// matches the exact picture name only, without the "A" form.
int CMapManager::GetBattleGroundMapScale(const KBasicString& picture, int32_t x, int32_t y, float& outX, float& outY) {
    K_GUARD_BEGIN
    for (SMapData* map : m_vecMapData) {
        if (!map || map->m_strMiniMapPic.View() != picture.View()) continue;
        // This divides x by an eighth of the map size, the side GetBattleGroundMapSize gives the
        // window: x = 128 on a map of 2048 gives 0.5. The casts come first because whole-number
        // division would cut most results to 0.
        outX = float(x) / float(map->m_nMapSize) * 8.0f;
        outY = float(y) / float(map->m_nMapSize) * 8.0f;
        return 0;
    }
    return -1;
    K_GUARD_END(u"CMapManager::GetBattleGroundMapScale")
}
