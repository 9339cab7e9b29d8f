#pragma once
// A scratch game tree for the mission files: the command file, the script
// file and the mission messages written where the managers read them, with
// the game tables they check against filled in by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameConfigTestTree.h"
#include "GameTextTablesTestSupport.h"
#include "GameScopes.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/CareerManager.h"
#include "deity/DeityKeyManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/QuestMsgManager.h"
#include "world/NPCManager.h"
#include "base/WorldTables.h"

// A command file with one word of each argument shape.
inline const char* MissionTestCommands() {
    return "[KEYWORD_IF]\n"
           "IF=1,0\n"
           "IFNOT=2,0\n"
           "[KEYWORD_CHECK]\n"
           "LEVEL=105,1\n"
           "HASITEM=110,2\n"
           "KILLCOUNT=112,3\n"
           "MONSTERMISSION=135,1\n"
           "FOURARGS=102,4\n"
           "[KEYWORD_DO]\n"
           "TALK=200,1\n"
           "GIVE=206,2\n"
           "NOARGS=201,0\n"
           "TIMER=232,1\n"
           "BROKEN=232\n"
           "[KEYWORD_ARGU]\n"
           "ANY=303,0\n"
           "FIRST=304,0\n"
           "SIXTH=309,0\n"
           "ODD=310,0\n";
}

class MissionDataTest : public ::testing::Test {
protected:
    MissionDataTest() {
        KSystemConfig::Instance()->m_nRegionNo = 0;
        KSystemConfig::Instance()->m_nOpenVersion = 1;
        m_Switches.Set(FO_MAXPLAYERLEV, 100);
        m_Switches.Set(FO_MAXPLAYERJOBLEV, 50);
        CNPCManager* npcs = m_Singletons.Fresh<CNPCManager>();
        npcs->m_vecNPCData.Resize(200);
        for (SNPCData*& npc : npcs->m_vecNPCData) npc = nullptr;
        m_Singletons.Fresh<CItemManager>()->m_arrpItemAttr.resize(1000);
        m_Singletons.Fresh<CDeityKeyManager>();
        m_Singletons.Fresh<CStringInfoManager>();
        m_Singletons.Fresh<CMissionManager>();
        m_Singletons.Fresh<CMissionMsgManager>();
        // The mission files of these tests carry export version 1.
        m_Singletons.Fresh<CQuestMsgManager>()->ParseQuestMsg("<Quest><ExportVersion>1</ExportVersion></Quest>");
        WriteAttrRows();
        m_pPreviousLookup = WorldTables::SetStringLookup(&AnyString);
    }
    ~MissionDataTest() override { WorldTables::SetStringLookup(m_pPreviousLookup); }
    static int AnyString(int32_t, KBasicString& out) {
        out = u"text";
        return 0;
    }

    void Write(const std::string& relative, const std::string& utf8) { m_Tree.WriteText(relative, utf8); }
    void WriteRaw(const std::string& relative, const std::string& bytes) {
        m_Tree.Write(relative, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    void WriteCommands(const std::string& text = MissionTestCommands()) {
        Write("RiriData/Common1/MissionCmd.dat", text);
    }
    void WriteScripts(const std::string& text) { Write("RiriData/Common2/Mission/MissionScripts.txt", text); }
    // The command table loaded, then the script file read.
    int LoadScripts(const std::string& text) {
        WriteCommands();
        if (Missions()->LoadMissionCmd() != 0) return -2;
        WriteScripts(text);
        return Missions()->LoadMissionScript();
    }

    void AddNpc(int id) { CNPCManager::Instance()->m_vecNPCData[id] = new SNPCData(); }
    void AddItem(uint32_t id) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        CItemManager::Instance()->m_arrpItemAttr[id] = std::move(attr);
    }
    // The deity-key table with these keys (the table is read from its files).
    void SetDeityKeys(const std::vector<int>& ids) {
        std::string keys;
        for (int id : ids) {
            std::vector<std::string> cols(17, "0");
            cols[0] = std::to_string(id);
            cols[1] = "k";
            for (size_t i = 0; i < cols.size(); ++i) keys += (i ? "\t" : "") + cols[i];
            keys += "\n";
        }
        Write("RiriData/Common1/KeyAttr.KDat", keys);
        std::string elf;
        std::vector<std::string> cols(14, "0");
        cols[0] = "3";
        cols[5] = "900,2";
        cols[13] = "ELF";
        for (size_t i = 0; i < cols.size(); ++i) elf += (i ? "\t" : "") + cols[i];
        Write("RiriData/Common1/DeityKeyElfAttr.KDat", elf + "\n");
        AddItem(900);  // the elf's item
        KLogCapture log;
        ASSERT_EQ(m_Singletons.Fresh<CDeityKeyManager>()->Init(), 0) << log.Dump();
    }
    // An open mission record in the table and in MissionAttr.KDat (so that
    // a start reads it back); an open record counts as enabled.
    SMISSIONATTR& AddMission(uint16_t id, int32_t flag = 0, int32_t acceptType = 0) {
        auto attr = std::make_unique<SMISSIONATTR>();
        attr->nMissionID = id;
        attr->nFlags = flag;
        attr->nAcceptType = acceptType;
        attr->nOpen = 1;
        Missions()->SetMissionAttr(std::move(attr));
        std::vector<std::string> cols(SMISSIONATTR::kColumns, "1");
        cols[0] = std::to_string(id);
        cols[2] = std::to_string(acceptType);
        cols[3] = std::to_string(flag);
        for (size_t i = 0; i < cols.size(); ++i) m_strAttrRows += (i ? "\t" : "") + cols[i];
        m_strAttrRows += "\n";
        WriteAttrRows();
        return *Missions()->GetMissionAttrForWrite(id);
    }
    // Every record taken out of the file and the table.
    void ClearMissions() {
        m_strAttrRows.clear();
        WriteAttrRows();
        ASSERT_EQ(Missions()->LoadMissionAttrData(), 0);
    }
    void WriteAttrRows() {
        Write("RiriData/Common2/Mission/MissionAttr.KDat", "# the missions AddMission added\n" + m_strAttrRows);
    }
    // Mission strings: key, text and the three colour bytes (red, green,
    // blue); LoadStrings reads them into a new string table.
    void AddMissionString(const std::string& key, const std::string& text, const std::string& rgb = "1\t2\t3") {
        const int row = 100 + m_nMissionStrings++;
        m_strMissionKeys += key + "\t" + std::to_string(row) + "\n";
        m_strMissionTrans += std::to_string(row) + "\t" + text + "\t" + rgb + "\n";
    }
    void LoadStrings() {
        GameTextTables tables;
        tables.Set(GameTextTables::kMissionKeys, m_strMissionKeys);
        tables.Set(GameTextTables::MissionTrans(0, 0), m_strMissionTrans);
        tables.Write(m_Tree);
        ASSERT_EQ(m_Singletons.Fresh<CStringInfoManager>()->Init(), 0);
    }

    static CMissionManager* Missions() { return CMissionManager::Instance(); }
    static CMissionMsgManager* Messages() { return CMissionMsgManager::Instance(); }
    static std::vector<SMissionScriptCmd> Commands(const MissionScriptList* list) {
        std::vector<SMissionScriptCmd> out;
        if (list)
            for (const SMissionScriptCmd& c : *list) out.push_back(c);
        return out;
    }

    GameConfigTestTree m_Tree;
    KObjectSystemScope m_Objects;
    std::string m_strMissionKeys, m_strMissionTrans, m_strAttrRows;
    int m_nMissionStrings = 0;
    WorldTables::FStringLookup m_pPreviousLookup = nullptr;
    KSingletonScope m_Singletons;
    FeatureSwitchScope m_Switches;
};

inline bool operator==(const SMissionScriptCmd& a, const SMissionScriptCmd& b) {
    return a.nFuncType1 == b.nFuncType1 && a.nFuncType2 == b.nFuncType2 && a.nArguCount == b.nArguCount &&
           a.i64Argu[0] == b.i64Argu[0] && a.i64Argu[1] == b.i64Argu[1] && a.i64Argu[2] == b.i64Argu[2] &&
           a.i64Argu[3] == b.i64Argu[3];
}
inline std::ostream& operator<<(std::ostream& os, const SMissionScriptCmd& c) {
    return os << "{" << c.nFuncType1 << "," << c.nFuncType2 << "," << c.nArguCount << ": " << c.i64Argu[0] << ","
              << c.i64Argu[1] << "," << c.i64Argu[2] << "," << c.i64Argu[3] << "}";
}
