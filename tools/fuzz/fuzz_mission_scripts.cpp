// The mission command file and the mission scripts are outside input: any
// bytes in either must load or be refused with a line, never read or write
// out of bounds, and every stored command must keep at most four arguments
// in a list the look-ups hand out.
//
// Input: one control byte (0 the command file, 1 the script file, modulo
// two), then the file. The other file holds a small valid set.
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "missions/MissionManager.h"
#include "world/NPCManager.h"

namespace {

const FileFuzz::TextTables& MissionScriptTables() {
    static const FileFuzz::TextTables tables = {
        {"RiriData/Common1/MissionCmd.dat",
         "[KEYWORD_IF]\nIF=1,0\nIFNOT=2,0\n[KEYWORD_CHECK]\nLEVEL=105,1\nHASITEM=110,2\nKILLCOUNT=112,3\n"
         "FOURARGS=102,4\n[KEYWORD_DO]\nTALK=200,1\nGIVE=206,2\nTIMER=232,1\nKILLMAP=434,2\n"
         "[KEYWORD_ARGU]\nANY=303,0\nFIRST=304,0\nODD=310,0\n"},
        {"RiriData/Common2/Mission/MissionScripts.txt",
         "[SYSTEM]\nEXPORTVERSION=1\nCHECKMISSIONFLOW=TRUE\n[N100000]\nIF=LEVEL,1\nTALK=5\n[Q12302]\nTIMER=5\n"
         "[Q12303]\nIF=KILLCOUNT,FIRST,0,3\nKILLMAP=,9,2\n[Q12308]\nTALK=1,,,,,2\n"},
    };
    return tables;
}

CFunctionOption s_MissionScriptOptions{};

void CheckMissionScripts(CMissionManager* missions) {
    for (int32_t key : {100000, 12302, 12303, 12308, 0, -1}) {
        const MissionScriptList* list = nullptr;
        for (int npc = 0; npc < 2; ++npc) {
            if ((npc ? missions->GetScript4Npc(key, list) : missions->GetScript4Quest(key, list)) != 0) continue;
            for (const SMissionScriptCmd& cmd : *list)
                if (cmd.nArguCount < 0 || cmd.nArguCount > 4) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FileFuzz::PlantSeeds(*argc, *argv, FileFuzz::TableSeeds(MissionScriptTables()));
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("missionscripts");
    for (size_t i = 0; i < MissionScriptTables().size(); ++i) FileFuzz::WriteTable(root, MissionScriptTables(), i);
    KObject::SystemStaticInit();
    KSystemConfig::Instance()->m_nRegionNo = 0;
    KSystemConfig::Instance()->m_nOpenVersion = 1;
    s_MissionScriptOptions.SetValue(FO_MAXPLAYERLEV, 100);
    CSysFunctionManager::Instance()->m_pFunctionOption = &s_MissionScriptOptions;
    CNPCManager* npcs = CNPCManager::Instance();
    npcs->m_vecNPCData.Resize(11);
    for (SNPCData*& npc : npcs->m_vecNPCData) npc = nullptr;
    npcs->m_vecNPCData[10] = new SNPCData();
    // The attribute table (not fuzzed here): mission 123, a monster-key one.
    std::string attrRow = "123\tm\t0\t128";
    for (int c = 4; c < SMISSIONATTR::kColumns; ++c) attrRow += "\t1";
    FileFuzz::WriteTable(root, {{"RiriData/Common2/Mission/MissionAttr.KDat", attrRow + "\n"}}, 0);
    CMissionManager* missions = CMissionManager::Instance();
    // The valid set loads whole, so the inputs near it reach the checks.
    if (missions->Init() != 0) __builtin_trap();
    missions->ClearMissionScript();
    missions->ClearMissionCmd();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("missionscripts");
    const size_t index = data[0] % MissionScriptTables().size();
    FileFuzz::WriteFile(root / MissionScriptTables()[index].first, data + 1, size - 1);
    CMissionManager* missions = CMissionManager::Instance();
    try {
        if (missions->Init() == 0) missions->AutoGenerateMissionScriptCommand();
        CheckMissionScripts(missions);
    } catch (const char16_t*) {
        ResetExceptionHistory();
    }
    missions->ClearMissionScript();
    missions->ClearMissionCmd();
    FileFuzz::WriteTable(root, MissionScriptTables(), index);
    return 0;
}
