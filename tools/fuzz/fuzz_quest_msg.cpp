// The quest message file (QuestMsg.xml) is outside input: any bytes must
// load, be refused with a line or end start-up with the fatal report, never
// read or write out of bounds; the look-ups after a load stay in the tables.
//
// Input: the file's bytes. The mission string table holds keys Q1 and Q2.
#include <string>

#include "FileFuzzSupport.h"
#include "GameTextTablesTestSupport.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "missions/QuestMsgManager.h"

namespace {

const char* const kQuestMsgSeeds[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Quest>\n<ExportVersion>1207</ExportVersion>\n"
    "<msg id=\"1\">Q1</msg>\n<msg id=\"2\">Q2</msg>\n</Quest>\n",
    "<Quest><ExportVersion>7</ExportVersion><msg id=\"12ab\">Q1</msg><msg id=\"12\">Q2</msg></Quest>",
    "<Quest><ExportVersion>7</ExportVersion><msg id=\"3\">NOPE</msg></Quest>",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<GameTreeWriter::Bytes> seeds;
    for (const char* seed : kQuestMsgSeeds) seeds.emplace_back(seed, seed + std::char_traits<char>::length(seed));
    FileFuzz::PlantSeeds(*argc, *argv, seeds);
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("questmsg");
    GameTextTables tables;
    tables.Set(GameTextTables::MissionTrans(0, 0), "100\tFind the key\t10\t20\t30\n101\tGo home\t0\t255\t0\n");
    tables.Set(GameTextTables::kMissionKeys, "Q1\t100\nQ2\t101\n");
    for (const auto& [relative, text] : tables.m_Files) {
        std::filesystem::create_directories((root / relative).parent_path());
        GameTreeWriter::WriteFileBytes(root / relative, GameTreeWriter::Utf16TextFromUtf8(text, true));
    }
    std::filesystem::create_directories(root / "RiriData/ClientSide2/Mission");
    KObject::SystemStaticInit();
    KSystemConfig::Instance()->m_nRegionNo = 0;
    KSystemConfig::Instance()->m_nNowLanguage = 0;
    KSystemConfig::Instance()->m_nOpenVersion = 1;
    CStringInfoManager::Instance()->Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = FileFuzz::ScratchRoot("questmsg");
    FileFuzz::WriteFile(root / "RiriData/ClientSide2/Mission/QuestMsg.xml", data, size);
    try {
        CQuestMsgManager* messages = CQuestMsgManager::Instance();
        messages->Init();
        KBasicString text;
        uint32_t colour = 0;
        for (uint32_t id : {0u, 1u, 2u, 12u, 0xFFFFFFFFu}) {
            if (messages->GetMsg(id, text) == 0) CQuestMsgManager::ReplaceMsgKeyWord(text);
            messages->GetMsgColor(id, colour);
        }
        messages->CheckVersion(messages->GetVersion());
    } catch (const char16_t*) {
        // The fatal report of a file without version, id or text.
        ResetExceptionHistory();
    }
    if (CQuestMsgManager::Exists()) CQuestMsgManager::Instance()->Destroy();
    KObject::RoutineWork(1.0);
    return 0;
}
