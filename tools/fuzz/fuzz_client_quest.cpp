// The client quest files (NPCClientQuest.dat with its conditions,
// NPCQuestScript.dat) and the mission attribute table are outside input:
// any bytes in any one of them must load, be refused with a line or end
// start-up with the fatal report, never read or write out of bounds; every
// condition loaded is then evaluated for a main player.
//
// Input: one control byte (which file, modulo three), then the file. The
// other files hold a small valid set: four missions (plain, timed, follow,
// monster key), NPCs 5, 7 and 10, item 500.
#include <memory>
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/NPCClientQuestManager.h"
#include "missions/PlayerMissionState.h"
#include "missions/QuestMsgManager.h"
#include "pawn/KPlayerBase.h"
#include "world/NPCManager.h"

namespace {

// Builds a full row of 39 columns: twelve written out, with the flags in column 3 counting from 0,
// then columns 12 to 38 filled with 1.
std::string MissionAttrLine(int id, int flags) {
    std::string s = std::to_string(id) + "\tm\t0\t" + std::to_string(flags) + "\t0\t0\t0\t0\t5\t0\t0\t0";
    for (int c = 12; c < 39; ++c) s += "\t1";
    return s + "\n";
}

const FileFuzz::TextTables& ClientQuestTables() {
    // The order here fixes the control byte's meaning, since the byte modulo three indexes this
    // list. A byte of 4 picks entry 1, the script file.
    static const FileFuzz::TextTables tables = {
        {"RiriData/ClientSide2/Mission/NPCClientQuest.dat",
         "v1207\n5\t1\t0\t0\t6\t1\t0\t0\n5\t1\t1\t0\t10\t1\n5\t2\t0\t0\t7\t0\t0\t0\n7\t3\t0\t0\t11\t500\t2\t0\n"
         "7\t3\t1\t1\t18\t500\t1\t0\n7\t4\t0\t0\t13\t10\t3\t0\n7\t4\t1\t0\t25\t1001001\t0\t0\n7\t4\n"},
        {"RiriData/ClientSide2/Mission/NPCQuestScript.dat", "v1207\n1\tHello\n2\tBye\n"},
        {"RiriData/Common2/Mission/MissionAttr.KDat",
         MissionAttrLine(1, 0) + MissionAttrLine(2, 0x01) + MissionAttrLine(3, 0x04) + MissionAttrLine(4, 0x80)},
    };
    return tables;
}

// The function manager keeps a pointer to these options, so they need static lifetime.
CFunctionOption s_ClientQuestOptions{};
// Created once at start-up and reused by every input, so mission state set by one input is still
// there for the next.
KPlayerBase* s_pClientQuestPlayer = nullptr;

// Supplies the NPCs, quest messages and item that the valid files refer to. It runs for each input
// but adds only what is missing, because these managers are not destroyed between inputs.
void ClientQuestWorld() {
    CNPCManager* npcs = CNPCManager::Instance();
    while (npcs->m_vecNPCData.Count() <= 10) npcs->m_vecNPCData.PushBack(nullptr);
    for (int id : {5, 7, 10}) {
        if (npcs->m_vecNPCData[id]) continue;
        auto* npc = new SNPCData();
        npc->wNpcID = uint16_t(id);
        npc->m_byKind = id == 10 ? 12 : 51;
        npcs->m_vecNPCData[id] = npc;
    }
    CMissionMsgManager* messages = CMissionMsgManager::Instance();
    for (uint32_t id : {1u, 2u, 3u, 4u}) {
        const SQuestMsgData* known = nullptr;
        // A non-zero result means the message is not there yet; ids 1 to 4 match the four
        // missions.
        if (messages->GetQuestData(id, known) != 0)
            messages->SetQuestMsg(id, 1, KBasicString(), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
    }
    CItemManager* items = CItemManager::Instance();
    // Index 500 needs 501 slots, so a table of exactly 500 entries must still grow.
    if (items->m_arrpItemAttr.size() <= 500) items->m_arrpItemAttr.resize(501);
    if (!items->m_arrpItemAttr[500]) {
        items->m_arrpItemAttr[500] = std::make_unique<SITEMATTR>();
        items->m_arrpItemAttr[500]->unItemID = 500;
    }
    CQuestMsgManager::Instance()->ParseQuestMsg("<Quest><ExportVersion>1207</ExportVersion></Quest>");
}

// Walks the conditions of the three known NPCs and of the two extreme ids, 0 and 65535. Results
// are ignored, since the point is that evaluation stays in bounds.
void EvaluateAll(CMissionManager* missions, CNPCClientQuestManager* quests) {
    for (uint16_t npc : {uint16_t(0), uint16_t(5), uint16_t(7), uint16_t(10), uint16_t(65535)}) {
        std::vector<SNPCClientQuest> list;
        // An NPC without a list also skips the script look-up at the end of the loop body.
        if (quests->GetNPCClientQuestByNPCID(npc, list) != 0) continue;
        // Declared outside the inner loop, so whatever one check leaves in them reaches the next
        // condition of the same NPC; the next NPC starts from zero.
        int32_t satisfied = 0, killSlot = 0;
        for (const SNPCClientQuest& c : list) {
            // The player's checked mission is set to the condition's own before each check, so no
            // check runs with the mission of the previous condition.
            s_pClientQuestPlayer->MissionState().m_wCheckMissionID = c.wQuestID;
            missions->CheckMissionCondition(c, satisfied, killSlot, c.wQuestID);
        }
        const SNPCQuestScript* script = nullptr;
        // The NPC id doubles as a message id. The small valid script holds only messages 1 and 2,
        // so there these look-ups miss; a mutated file can make them hit.
        quests->GetNPCClientScriptByMsgID(npc, script);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FileFuzz::PlantSeeds(*argc, *argv, FileFuzz::TableSeeds(ClientQuestTables()));
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("clientquest");
    // All files start out valid, so an input that replaces one finds the others usable.
    for (size_t i = 0; i < ClientQuestTables().size(); ++i) FileFuzz::WriteTable(root, ClientQuestTables(), i);
    KObject::SystemStaticInit();
    KSystemConfig::Instance()->m_nRegionNo = 0;
    KSystemConfig::Instance()->m_nOpenVersion = 1;
    s_ClientQuestOptions.SetValue(FO_MAXPLAYERLEV, 100);
    s_ClientQuestOptions.SetValue(FO_MAXPLAYERJOBLEV, 50);
    s_ClientQuestOptions.SetValue(FO_ENABLECHINAMOBCOLLECT, 1);
    CSysFunctionManager::Instance()->m_pFunctionOption = &s_ClientQuestOptions;
    s_pClientQuestPlayer = new KPlayerBase();
    s_pClientQuestPlayer->CreateUnfixDBData();
    KPlayerBase::s_pMainPlayer = s_pClientQuestPlayer;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("clientquest");
    const size_t index = data[0] % ClientQuestTables().size();
    // A one-byte input writes an empty file, which is a case the loaders must handle too.
    FileFuzz::WriteFile(root / ClientQuestTables()[index].first, data + 1, size - 1);
    try {
        ClientQuestWorld();
        CMissionManager* missions = CMissionManager::Instance();
        // A refused attribute table ends the run here, and the quest files are not read.
        if (missions->LoadMissionAttrData() == 0) {
            CNPCClientQuestManager* quests = CNPCClientQuestManager::Instance();
            // The result is deliberately unused: evaluation also runs after a refused load, so the
            // look-ups must cope with whatever tables that leaves.
            quests->Init();
            EvaluateAll(missions, quests);
            for (uint16_t id : {1, 2, 3, 4}) quests->IsTimerMission(id);
        }
    } catch (const char16_t*) {
        // The fatal report of a short attribute row, an id past the table or
        // a bad script version.
        ResetExceptionHistory();
    }
    // After a throw or a refusal the quest manager may not have been made, so Exists is asked
    // first. Destroying both makes the next input load from the start.
    if (CNPCClientQuestManager::Exists()) CNPCClientQuestManager::Instance()->Destroy();
    if (CMissionManager::Exists()) CMissionManager::Instance()->Destroy();
    KObject::RoutineWork(1.0);
    // Placed after the catch, so the valid file comes back on the fatal path as well.
    FileFuzz::WriteTable(root, ClientQuestTables(), index);
    return 0;
}
