#pragma once
// A scratch game tree for the mission files, with the managers they need:
//
//     MissionFilesTest: tree (region 0, open version 1), switch record,
//     singletons deleted at the end, a main player of its own.
//     WriteAttr / WriteQuest / WriteScript / WriteQuestMsg write the files
//     where the managers read them; AttrRow builds a 39-column row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "base/StringInfoManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/NPCClientQuestManager.h"
#include "missions/QuestMsgManager.h"
#include "pawn/KPlayerBase.h"
#include "world/NPCManager.h"

// One row of MissionAttr.KDat: 39 columns of "0" with the named ones set.
struct MissionAttrRow {
    std::vector<std::string> cols = std::vector<std::string>(39, "0");
    MissionAttrRow(int id, int flags = 0, int level = 1, int accept = 0) {
        cols[0] = std::to_string(id);
        cols[1] = "m" + std::to_string(id);
        cols[2] = std::to_string(accept);
        cols[3] = std::to_string(flags);
        cols[8] = std::to_string(level);
        for (int c = 12; c < 39; ++c) cols[size_t(c)] = "1";
    }
    MissionAttrRow& Set(int c, const std::string& v) {
        if (c >= int(cols.size())) cols.resize(size_t(c) + 1, "0");
        cols[size_t(c)] = v;
        return *this;
    }
    MissionAttrRow& Cut(int n) {
        cols.resize(size_t(n));
        return *this;
    }
    std::string Line() const {
        std::string s;
        for (size_t i = 0; i < cols.size(); ++i) s += (i ? "\t" : "") + cols[i];
        return s + "\n";
    }
};

class MissionFilesTest : public GameTestFixture {
protected:
    static constexpr int kVersion = 1207;
    static constexpr const char* kAttrPath = "RiriData/Common2/Mission/MissionAttr.KDat";
    static constexpr const char* kQuestPath = "RiriData/ClientSide2/Mission/NPCClientQuest.dat";
    static constexpr const char* kScriptPath = "RiriData/ClientSide2/Mission/NPCQuestScript.dat";
    static constexpr const char* kQuestMsgPath = "RiriData/ClientSide2/Mission/QuestMsg.xml";
    static constexpr const char* kCmdPath = "RiriData/Common1/MissionCmd.dat";
    static constexpr const char* kMissionScriptPath = "RiriData/Common2/Mission/MissionScripts.txt";

    MissionFilesTest()
        : m_Tree("missions"),
          m_Region(KSystemConfig::Instance()->m_nRegionNo, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1),
          m_pPlayer(new KPlayerBase()) {
        Switches().Set(FO_MAXPLAYERLEV, 100);
        Switches().Set(FO_MAXPLAYERJOBLEV, 50);
    }

    void WriteUtf16(const std::string& relative, const std::string& utf8) {
        ASSERT_TRUE(GameTreeWriter::WriteFileBytes(m_Tree.Path(relative), GameTreeWriter::Utf16TextFromUtf8(utf8)));
    }
    // The files CMissionManager::Init reads after the attribute table: a
    // command file of one word per section, a script file of only its
    // [SYSTEM] section.
    void WriteMissionScriptFiles() {
        WriteUtf16(kCmdPath, "[KEYWORD_IF]\nIF=1,0\n[KEYWORD_CHECK]\nLEVEL=105,1\n[KEYWORD_DO]\nTALK=200,1\n"
                             "[KEYWORD_ARGU]\nANY=303,0\n");
        WriteUtf16(kMissionScriptPath, "[SYSTEM]\nEXPORTVERSION=1207\nCHECKMISSIONFLOW=TRUE\n");
    }
    void WriteBytes(const std::string& relative, const std::string& bytes) {
        ASSERT_TRUE(GameTreeWriter::WriteFileBytes(m_Tree.Path(relative), std::vector<uint8_t>(bytes.begin(), bytes.end())));
    }
    void WriteAttr(const std::vector<MissionAttrRow>& rows, const std::string& path = kAttrPath) {
        std::string s = "# missions\n";
        for (const MissionAttrRow& r : rows) s += r.Line();
        WriteUtf16(path, s);
    }
    void WriteQuest(const std::string& lines, int version = kVersion) {
        WriteUtf16(kQuestPath, "v" + std::to_string(version) + "\n" + lines);
    }
    void WriteScript(const std::string& lines, int version = kVersion) {
        WriteUtf16(kScriptPath, "v" + std::to_string(version) + "\n" + lines);
    }
    // QuestMsg.xml with the version and the msg elements given as XML.
    void WriteQuestMsg(const std::string& msgs, int version = kVersion) {
        WriteBytes(kQuestMsgPath, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Quest>\n  <ExportVersion>" +
                                      std::to_string(version) + "</ExportVersion>\n" + msgs + "</Quest>\n");
    }
    // The mission string table with keys Q1 (coloured 10, 20, 30) and Q2.
    void LoadMissionStrings() {
        GameTextTables tables;
        tables.Set(GameTextTables::MissionTrans(0, 0), "100\tFind the key\t10\t20\t30\n101\tGo home\t0\t255\t0\n");
        tables.Set(GameTextTables::kMissionKeys, "Q1\t100\nQ2\t101\n");
        tables.Write(m_Tree);
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    }
    // The quest-message manager at the test version.
    CQuestMsgManager* LoadQuestMsg() {
        WriteQuestMsg("");
        CQuestMsgManager* messages = Singletons().Fresh<CQuestMsgManager>();
        EXPECT_EQ(messages->Init(), 0);
        return messages;
    }
    // NPC records for the ids (kind 51 unless given).
    void AddNpcs(std::initializer_list<int> ids, uint8_t kind = 51) {
        CNPCManager* npcs = CNPCManager::Exists() ? CNPCManager::Instance() : Singletons().Fresh<CNPCManager>();
        for (int id : ids) {
            while (npcs->m_vecNPCData.Count() <= id) npcs->m_vecNPCData.PushBack(nullptr);
            auto* npc = new SNPCData();
            npc->wNpcID = uint16_t(id);
            npc->m_byKind = kind;
            delete npcs->m_vecNPCData[id];
            npcs->m_vecNPCData[id] = npc;
        }
    }
    // Quest data for the missions (the mission-message table).
    void AddQuestData(std::initializer_list<int> ids) {
        CMissionMsgManager* messages =
            CMissionMsgManager::Exists() ? CMissionMsgManager::Instance() : Singletons().Fresh<CMissionMsgManager>();
        for (int id : ids) {
            const SQuestMsgData* known = nullptr;
            if (messages->GetQuestData(uint32_t(id), known) == 0) continue;
            messages->SetQuestMsg(uint32_t(id), 1, KBasicString(), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
        }
    }
    SITEMATTR& AddItem(uint32_t id) {
        CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : Singletons().Fresh<CItemManager>();
        if (items->m_arrpItemAttr.size() <= id) items->m_arrpItemAttr.resize(id + 1);
        items->m_arrpItemAttr[id] = std::make_unique<SITEMATTR>();
        items->m_arrpItemAttr[id]->unItemID = id;
        return *items->m_arrpItemAttr[id];
    }
    // A main player of level 30 with its per-login block.
    KPlayerBase& StartPlayer(uint8_t level = 30) {
        m_MainPlayer.Set(m_pPlayer.get());
        if (!m_pPlayer->m_pUnfixDBData) EXPECT_EQ(m_pPlayer->CreateUnfixDBData(), 0);
        m_pPlayer->SetPlayerLev(level);
        return *m_pPlayer;
    }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_Region;
    ValueScope<int32_t> m_OpenVersion;
    std::unique_ptr<KPlayerBase> m_pPlayer;
    MainPlayerScope m_MainPlayer;
};
