// The mission message file (MissionMsg.xml) is outside input: any bytes must
// load or be refused with a line, never read or write out of bounds, and the
// records it leaves must answer the queries.
//
// Input: the file itself. The tables it is checked against hold a small set.
#include <memory>
#include <string>

#include "FileFuzzSupport.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/QuestMsgManager.h"
#include "world/NPCManager.h"

namespace {

const char* MissionMsgSeed() {
    return "<?xml version=\"1.0\"?>\n<MissionXML><ExportVersion>1</ExportVersion>"
           "<quest msg=\"Q1\" id=\"7\" level=\"2\"><timer enable=\"1\" max_minute=\"5\"/>"
           "<bonus enable=\"1\" reward_percent=\"50\"/>"
           "<monsterkey enable=\"1\" req_monsterkey_count_index=\"1001001\" req_monsterkey_count=\"2\" "
           "rew_dietykeychip_count=\"3\"/><class type=\"1\">Q1</class><expression>Q1</expression>"
           "<request_kill count=\"3\">10</request_kill><request_kill count=\"1\">10</request_kill>"
           "<request_gold count=\"5\" GoldType=\"0\"/><request_mapkill count=\"2\">9</request_mapkill>"
           "<reward_exp>10</reward_exp><reward_check_gold count=\"1\" GoldType=\"1\" counttype=\"0\" "
           "countvalue=\"0\"/><request_bg_join>18446744073709551615</request_bg_join></quest>"
           "<quest msg=\"Q1\" id=\"8\"><request_magin counttype=\"1\">3</request_magin></quest></MissionXML>\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::string seed = MissionMsgSeed();
    FileFuzz::PlantSeeds(*argc, *argv, {GameTreeWriter::Bytes(seed.begin(), seed.end())});
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("missionmsg");
    // The string tables (mission key "Q1" among them) the file's keys are looked up in.
    const FileFuzz::TextTables strings = {
        {"RiriData/ClientSide2/StringInfo.KDat", "#id\tnote\ttype\tcentre\n1\tx\t0\t0\n"},
        {"RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/StringInfo_R0_L0.KDat", "#id\ttext\n1\tHello\n"},
        {"RiriData/ClientSide1/BRXStringInfo.KDat", "1\t1\tnote\n"},
        {"RiriData/ClientSide1/ScriptStringInfo.KDat", "1\tGo\n"},
        {"RiriData/ClientSide1/OtherLang/ScriptStringInfo.tran", "1\tG1\tG2\tG3\tG4\tG5\tG6\tG7\tG8\n"},
        {"RiriData/ClientSide2/Mission/MissionStringInfo.dat", "Q1\t100\n"},
        {"RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/MissionStringTrans_R0_L0.dat", "100\tA mission\t1\t2\t3\n"},
        {"RiriData/ClientSide2/UIStringInfo.KDat", "0\tx\n"},
        {"RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/UIStringInfo_R0_L0.KDat", "0\tZero\n"},
    };
    for (size_t i = 0; i < strings.size(); ++i) FileFuzz::WriteTable(root, strings, i);
    KObject::SystemStaticInit();
    KSystemConfig::Instance()->m_nRegionNo = 0;
    KSystemConfig::Instance()->m_nOpenVersion = 1;
    CStringInfoManager::Instance()->Init();
    CNPCManager* npcs = CNPCManager::Instance();
    npcs->m_vecNPCData.Resize(11);
    for (SNPCData*& npc : npcs->m_vecNPCData) npc = nullptr;
    npcs->m_vecNPCData[10] = new SNPCData();
    auto attr = std::make_unique<SMISSIONATTR>();
    attr->nMissionID = 7;
    attr->nOpen = 1;
    CMissionManager::Instance()->SetMissionAttr(std::move(attr));
    // The mission files of the seeds carry export version 1.
    CQuestMsgManager::Instance()->ParseQuestMsg("<Quest><ExportVersion>1</ExportVersion></Quest>");
    // The seed loads whole, so the inputs near it reach the checks.
    if (CMissionMsgManager::Instance()->LoadQuestMsgText(seed.data(), seed.size()) != 0) __builtin_trap();
    CMissionMsgManager::Instance()->ClearMsgTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMissionMsgManager* messages = CMissionMsgManager::Instance();
    try {
        messages->LoadQuestMsgText(reinterpret_cast<const char*>(data), size);
        for (uint32_t id : {0u, 7u, 8u, 65535u}) {
            const SQuestMsgData* record = nullptr;
            if (messages->GetQuestData(id, record) == 0 &&
                (record->vecRequest.Count() < 0 || record->vecReward.Count() < 0))
                __builtin_trap();
            KBasicString name;
            uint32_t colour = 0;
            messages->GetQuestMsg(id, name);
            messages->GetQuestMsgColor(id, colour);
            messages->GetMissionAccepType(uint16_t(id));
        }
    } catch (const char16_t*) {
        ResetExceptionHistory();
    }
    messages->ClearMsgTable();
    return 0;
}
