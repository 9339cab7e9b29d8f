// The world-data tables (maps, carrier points, warps, instances, the world
// map, team search, warp records, NPC tables, describes, pre-loaded NPCs)
// are outside input: any bytes in any one of them must load or be refused
// with a line, never read or write out of bounds, and the look-ups after a
// load must stay inside their tables.
//
// Input: one control byte (which table, modulo their count), then the file.
// The other tables hold a small valid set.
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "world/KNPCDescribe.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "world/PreLoadNPCManager.h"
#include "world/WarpRecordManager.h"

namespace {


struct STable {
    const char* path;  // below the tree's root
    const char* valid;
};

// Builds one tab-separated line of n cells: every cell starts as fill, then sets overrides single
// columns by zero-based index. Row(4, {{1, "7"}}) gives "0\t7\t0\t0" and a newline. A column index
// must be below n, because c is indexed without a check; if a column is listed twice, the last
// value stays.
std::string Row(int n, std::vector<std::pair<int, std::string>> sets, const std::string& fill = "0") {
    std::vector<std::string> c(size_t(n), fill);
    for (auto& [k, v] : sets) c[size_t(k)] = v;
    std::string s;
    for (size_t i = 0; i < c.size(); ++i) s += (i ? "\t" : "") + c[i];
    return s + "\n";
}

// The order of this list is a contract: the entry point picks its checks by position, 0 to 7 for
// the map tables, 8 for the warp records, 9 to 15 for the NPC tables and 16 for the pre-loaded
// NPCs. A table inserted in the middle shifts those ranges, and changes which table a stored
// input's control byte selects.
std::vector<std::pair<std::string, std::string>> ValidTables() {
    auto map = [](const char* scene) {
        return Row(56, {{0, scene}, {2, scene}, {3, "1"}, {4, "2"}, {5, "1024"}, {10, "NONE"}, {52, "-1"}, {55, "NONE"}},
                   "1");
    };
    auto npc = [](int id, int kind) {
        return Row(114, {{0, std::to_string(id)}, {39, "1"}, {79, "1"}, {81, std::to_string(kind)}, {98, "NONE"},
                         {110, "NONE"}});
    };
    // The rows refer to each other, so ids must be changed together: the carrier ids 101, 201, 202
    // and 301 return in the warp, path and record tables, and NPC 20 has the describe file 20.Des.
    return {
        {"RiriData/Common2/MapInfo.KDat", map("S001R000") + map("S002R000") + map("S003R000")},
        {"RiriData/Common1/CarrierPointInfo.dat",
         "101,S001R000,1,2,0,10,10,0,0,0,201,NONE,0\n201,S002R000,1,2,0,10,10,0,0,0,101,NONE,0\n"
         "202,S002R000,1,2,0,10,10,0,0,0,301,NONE,0\n301,S003R000,1,2,0,10,10,0,0,0,202,NONE,0\n"},
        {"RiriData/ClientSide1/WarpAttr.KDat", "101\tw\t1\t1\t0\t0\n201\tw\t1\t1\t0\t0\n202\tw\t1\t1\t0\t0\n301\tw\t1\t1\t0\t0\n"},
        {"RiriData/ClientSide1/WorldMapPath.KDat", "1\tp\t101\t201\t0,0,10,0\n"},
        {"RiriData/Common2/MapInstanceInfo.KDat",
         Row(26, {{0, "1"}, {2, "5"}, {3, "4"}, {8, "S003R000"}, {18, "1!0,0,2,30"}})},
        {"RiriData/ClientSide1/WorldMap.KDat",
         Row(40, {{0, "1"}, {10, "W.P"}}, "1") + Row(40, {{0, "100"}, {2, "1"}}, "1")},
        {"RiriData/ClientSide1/TeamSearchOption.KDat", Row(31, {}, "1")},
        {"RiriData/Common2/MapInstanceInfoExt_R0.KDat", "# none\n"},
        {"RiriData/Common1/WarpRecord.KDat", "20\tx\t100:0!201,301\t\t\n"},
        {"RiriData/Common2/NPCAttr.KDat", npc(10, 12) + npc(20, 30) + npc(30, 51)},
        {"RiriData/Common2/MultiLangData_Common/R0/L0/NPCAttr_R0_L0.tran", "10\ta\tb\tc\td\n20\ta\tb\tc\td\n30\ta\tb\tc\td\n"},
        {"RiriData/Common2/NPCAttrExt_R0.KDat", "# none\n"},
        {"RiriData/Common1/InterActorAttr.KDat",
         Row(51, {{0, "1"}, {4, "1"}, {7, "NONE"}, {8, "NONE"}, {48, "1,0,2"}})},
        {"RiriData/ClientSide1/NPCLink.KDat", "1\tA.B,x,y,1,2,3,4,5,6\tNONE\tNONE\tNONE\tNONE\n"},
        {"RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/LimitNPCFunction_R0_L0.KDat", "20\t29\t5\t1,2\n"},
        {"RiriData/Common1/NPCDescribe/20.Des", "[WARP]\nENABLE=TRUE\n"},
        {"RiriData/ClientSide1/PreLoadMob/S001R000-PreLoadMob_R0.dat", "NPC=10,x\nPosition=(1,2,3)\nActive Type=1\n"},
    };
}

// Built on the first call and kept, so the references handed out stay valid for the whole run.
const std::vector<std::pair<std::string, std::string>>& Tables() {
    static const std::vector<std::pair<std::string, std::string>> tables = ValidTables();
    return tables;
}

void WriteValid(const std::filesystem::path& root, size_t index) { FileFuzz::WriteTable(root, Tables(), index); }

// Has static storage because the function manager keeps a pointer to it across all inputs.
CFunctionOption s_Options{};

// Walks what the map manager holds after a load and traps on a broken link: a null map, a carrier
// point filed under another map's id, or a world map entry without its map.
void CheckMaps(CMapManager* maps) {
    for (SMapData* map : maps->m_vecMapData) {
        if (!map) __builtin_trap();
        for (SCarrierPointInfo* point : map->m_vecCarrierPoint)
            if (!point || point->m_dwMapNo != map->m_dwMapID) __builtin_trap();
    }
    KVector<uint32_t> route;
    // Each ordered pair is searched, a map to itself included: three maps make nine searches.
    for (SMapData* from : maps->m_vecMapData)
        for (SMapData* to : maps->m_vecMapData) maps->SearchWarpRoute(from->m_dwMapID, to->m_dwMapID, route);
    for (SWorldMapL1Data* area : maps->m_vecWorldMap)
        for (SWorldMapL2Data* entry : area->m_vecEntry)
            if (!entry->m_pMapData) __builtin_trap();
    int32_t reverse = 0;
    maps->GetWorldMapPathDataByID(101, 201, reverse);
    // The two ends of the int32_t range; the lowest is written as a subtraction because 2147483648
    // does not fit an int.
    maps->CheckIsOnShelfByToCarrierID(-2147483647 - 1);
    maps->CheckIsOnShelfByToCarrierID(2147483647);
}

void CheckNPCs(CNPCManager* npcs) {
    // The NPC table is either empty or has its full number of slots; a slot may be null, hence the
    // test in the loop below.
    if (npcs->m_vecNPCData.Count() != 0 && npcs->m_vecNPCData.Count() != CNPCManager::kIdSlots) __builtin_trap();
    for (SNPCData* npc : npcs->m_vecNPCData)
        if (npc) {
            if (npc->m_vecID.Count() > 64) __builtin_trap();
            npcs->GetNPCPawnIconType(*npc);
        }
    SNPCData* npc = nullptr;
    npcs->GetNPCData(65535, npc);
    SNPCLinkData* link = nullptr;
    npcs->GetNPCLinkData(65535, link);
    KNPCDescribe* describe = nullptr;
    // The describe is used only when the look-up returns 0; otherwise the pointer may still be
    // null.
    if (npcs->GetNPCDescribe(20, describe) == 0) {
        describe->QueryNpcMenuCount_L1();
        describe->GetNpcMenuSingleItem_L1();
        describe->CheckNpcMenuItemExist(2, 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FileFuzz::PlantSeeds(*argc, *argv, FileFuzz::TableSeeds(Tables()));
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("worldtables");
    // The whole valid set must be on disk before the first input, since each run replaces just one
    // file of it.
    for (size_t i = 0; i < Tables().size(); ++i) WriteValid(root, i);
    KObject::SystemStaticInit();
    // Region 0 goes with the R0 in the names of the files written above.
    KSystemConfig::Instance()->m_nRegionNo = 0;
    KSystemConfig::Instance()->m_nOpenVersion = 1;
    s_Options.SetValue(FO_ENABLELIMITNPCFUNCTION, 1);
    CSysFunctionManager::Instance()->m_pFunctionOption = &s_Options;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("worldtables");
    // With the 17 tables listed, a control byte of 25 selects index 8, the warp records.
    const size_t index = data[0] % Tables().size();
    // An input of the control byte alone writes an empty table, which is a case of its own.
    FileFuzz::WriteFile(root / Tables()[index].first, data + 1, size - 1);
    try {
        CMapManager* maps = CMapManager::Instance();
        // Init runs for every input, as it stands first in the condition. When the damaged file is
        // a map table, the checks run even after a refused load, so what a failed Init leaves
        // behind is walked too.
        if (maps->Init() == 0 || index <= 7) CheckMaps(maps);
        if (index == 8) CWarpRecordManager::Instance()->Init();
        if (index >= 9 && index <= 15) {
            CNPCManager* npcs = CNPCManager::Instance();
            // The result is not looked at: the checks must hold after a refused load as well.
            npcs->Init();
            CheckNPCs(npcs);
            npcs->Destroy();
        }
        if (index == 16) {
            PreLoadNPCManager* preload = PreLoadNPCManager::Instance();
            // The scene name must match the file name of table 16, and NPC 10 below is the one in
            // its valid row.
            preload->LoadNPC(KBasicString(u"S001R000"), 0);
            int32_t x = 0, y = 0;
            preload->GetPreLoadNPCPos(10, x, y);
            preload->Destroy();
        }
    } catch (const char16_t*) {
        // The program's fatal report (a describe table without its default).
        ResetExceptionHistory();
    }
    // Stands after the catch so that a load ended by an exception is cleaned up too. Exists is
    // asked first, so a manager this input did not use is left alone; the maps, loaded first, go
    // last.
    if (CWarpRecordManager::Exists()) CWarpRecordManager::Instance()->Destroy();
    if (CNPCManager::Exists()) CNPCManager::Instance()->Destroy();
    if (CMapManager::Exists()) CMapManager::Instance()->Destroy();
    KObject::RoutineWork(1.0);
    // Puts the valid file back, so the next input again differs from the valid set in one table
    // only and a finding can be repeated from its input alone.
    WriteValid(root, index);
    return 0;
}
