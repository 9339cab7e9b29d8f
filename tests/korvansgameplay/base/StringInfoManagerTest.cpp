#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "ConfigTreeWriter.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "files/KSystemConfig.h"
#include "base/StringInfoManager.h"

namespace {

class StringInfoManagerTest : public GameTestFixture {
protected:
    StringInfoManagerTest()
        : m_Tree("strings"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 2),
          m_Lenient(KSystemConfig::Instance()->m_bTolerateLangMismatch, 0) {
        Region().Set(0);
    }

    // Writes the tables and runs Init on a fresh manager.
    int Load() {
        m_Tables.Write(m_Tree);
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        return m_pStrings->Init();
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<int32_t> m_Lenient;
    CStringInfoManager* m_pStrings = nullptr;
};

TEST_F(StringInfoManagerTest, TheSampleSetLoadsAndAnswersEveryLookup) {
    ASSERT_EQ(Load(), 0);
    KBasicString text;
    EXPECT_EQ(m_pStrings->GetStringInfoData(1, text), 0);
    EXPECT_EQ(text, u"Hello %s");
    const SStringInfo* entry = nullptr;
    EXPECT_EQ(m_pStrings->GetStringInfo(2, entry), 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_byMessageType, 1);
    EXPECT_EQ(entry->m_byCenterMessageType, 3);
    EXPECT_EQ(m_pStrings->GetStringInfo(3, entry), -1);
    EXPECT_EQ(entry, nullptr);

    EXPECT_EQ(m_pStrings->GetBRXStringInfoData(1, text), 0);
    EXPECT_EQ(text, u"Hello %s");
    EXPECT_EQ(m_pStrings->GetBRXStringInfoData(1024, text), -1);
    EXPECT_EQ(m_pStrings->GetBRXStringInfoData(2, text), -1);

    EXPECT_EQ(m_pStrings->GetScriptStringbyID(1, text), 0);
    EXPECT_EQ(text, u"Go");
    EXPECT_EQ(m_pStrings->GetScriptStringbyID(3, text), 0);
    EXPECT_EQ(text, u"[ERRORSTRING]");
    EXPECT_EQ(m_pStrings->GetScriptStringbyID(0, text), -1);
    m_pStrings->SetScriptStringbyID(32767, u"no");
    m_pStrings->SetScriptStringbyID(0, u"no");
    m_pStrings->SetScriptStringbyID(3, u"Three");
    EXPECT_EQ(m_pStrings->GetScriptStringbyID(3, text), 0);
    EXPECT_EQ(text, u"Three");
    EXPECT_EQ(m_pStrings->GetFreeScriptStringID(), 32766);

    EXPECT_EQ(m_pStrings->GetMissionStringInfoData(KBasicString(u"Q1"), text), 0);
    EXPECT_EQ(text, u"Find the key");
    uint32_t color = 0;
    EXPECT_EQ(m_pStrings->GetMissionStringInfoDataColor(KBasicString(u"Q1"), color), 0);
    EXPECT_EQ(color, 0x1E140AFFu);
    EXPECT_EQ(m_pStrings->GetMissionStringInfoData(KBasicString(u"Q2"), text), -1);
}

TEST_F(StringInfoManagerTest, AnIdWithoutTextAnswersByOpenVersion) {
    ASSERT_EQ(Load(), 0);
    struct Case {
        int32_t version;
        std::u16string expected;
    };
    for (const Case& c : std::vector<Case>{{2, u"[ERRORSTRING=90000]"}, {6, u"ERRORSTRING"}, {7, u"old"}}) {
        KSystemConfig::Instance()->m_nOpenVersion = c.version;
        KBasicString text(u"old");
        EXPECT_EQ(m_pStrings->GetStringInfoData(90000, text), 0);
        EXPECT_EQ(std::u16string(text.View()), c.expected) << c.version;
    }
    KLogCapture log;
    KBasicString text(u"old");
    EXPECT_EQ(m_pStrings->GetStringInfoData(90000, text, 1), -1);
    EXPECT_EQ(text, u"old");
    EXPECT_TRUE(log.Contains(u"CStringInfoManager::GetStringInfoData Notfound ID=90000"));
}

TEST_F(StringInfoManagerTest, CorruptTablesGiveTheirLineAndResult) {
    const std::string base = GameTextTables::kBase;
    const std::string home = GameTextTables::kHome;
    const std::string longLine = "9\t" + std::string(5000, 'a') + "\t0\t0\n";
    struct Case {
        const char* name;
        int32_t region;
        std::vector<std::pair<std::string, std::string>> files;
        std::u16string line;
        int result;
    };
    const std::string homeTexts = "1\tHello %s\n2\tDone\n1199\tx\n1296\tOK\n1297\tC\n1298\tY\n1299\tN\n";
    const std::string baseRows = "1\tx\t0\t0\n2\tx\t1\t3\n1199\tx\t0\t0\n1296\tx\t0\t0\n1297\tx\t0\t0\n1298\tx\t0\t0\n1299\tx\t0\t0\n";
    const std::vector<Case> cases = {
        {"too few columns", 0, {{base, baseRows + "5\tx\t0\n"}},
         u"CStringInfoManager::Init() StringInfo.KDat 欄位數不符!! nTokenCount=3, MAX=4, ID=5", -1},
        {"id 90000", 0, {{base, baseRows + "90000\tx\t0\t0\n"}},
         u"CStringInfoManager::Init() StringInfo.KDat ID超過範圍, nNowIndex=90000", -1},
        {"id 5 after 7", 0, {{base, "7\tx\t0\t0\n5\tx\t0\t0\n"}, {home, "5\ta\n7\tb\n"}},
         u"CStringInfoManager::Init() StringInfo.KDat ID順序有誤, nNowIndex=5", -1},
        {"base id without text", 0, {{base, baseRows + "8000\tx\t0\t0\n"}},
         u"CStringInfoManager::Init() StringInfo.KDat 翻譯檔案找不到. ID = 8000", -1},
        {"percent count in region 3", 3,
         {{GameTextTables::Foreign(3, 0), "#id\ttext\n1\tHello %s %d\n2\tDone\n1199\tx\n1296\tOK\n1297\tC\n1298\tY\n1299\tN\n"}},
         u"CStringInfoManager::Init(), StringInfo_Rn_Ln.KDat 本國檔和外國檔％數量不符. StringID[1] Count[2] != CountOrigin[3]", 0},
        {"BRX index 0", 0, {{GameTextTables::kBRX, "0\t1\tnote\n"}}, u"CStringInfoManager::ParserBRXString error nIndex=0", -1},
        {"mission key without record", 0, {{GameTextTables::kMissionKeys, "Q1\t100\nQ2\t77\n"}},
         u"ID[77] 找不道多國翻譯字串 請確認任務字串資料", -1},
        {"line over the buffer", 0, {{base, baseRows + longLine}}, u"line 8 is longer than 4095 characters", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTextTables tables;
        for (const auto& [path, text] : c.files) tables.Set(path, text);
        if (c.region) tables.AddLanguage(c.region, 0);
        for (const auto& [path, text] : c.files) tables.Set(path, text);
        if (c.region) tables.Set(GameTextTables::kScriptTrans, tables.m_Files[GameTextTables::kScriptTrans]);
        ScratchGameTree tree(std::string("corrupt") + std::to_string(&c - cases.data()));
        tables.Write(tree);
        Region().Set(c.region);
        KLogCapture log;
        CStringInfoManager* strings = Singletons().Fresh<CStringInfoManager>();
        EXPECT_EQ(strings->Init(), c.result);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        if (c.region == 3) EXPECT_TRUE(log.Contains(u"bLoadCheckOK=FALSE")) << log.Dump();
    }
}

TEST_F(StringInfoManagerTest, AnUnconfirmedTranslationIsNotCheckedForPlaceholders) {
    Region().Set(3);
    m_Tables.AddLanguage(3, 0);
    m_Tables.Set(GameTextTables::Foreign(3, 0), "#id\ttext\n1\t(未確認)\n2\tDone\n1199\tx\n1296\tOK\n1297\tC\n1298\tY\n1299\tN\n");
    m_Tables.Set(GameTextTables::kHome, "#id\ttext\n1\tHello %s %d\n2\tDone\n1199\tx\n1296\tOK\n1297\tC\n1298\tY\n1299\tN\n");
    KLogCapture log;
    ASSERT_EQ(Load(), 0);
    EXPECT_FALSE(log.Contains(u"％數量不符")) << log.Dump();
    KBasicString text;
    m_pStrings->GetStringInfoData(1, text);
    EXPECT_EQ(text, u"(未確認)");
    // Region 3 takes the script texts of its column.
    m_pStrings->GetScriptStringbyID(2, text);
    EXPECT_EQ(text, u"S3");
}

TEST_F(StringInfoManagerTest, TheSampleTablesLoadInEveryEdition) {
    std::string error;
    ASSERT_TRUE(GameTreeWriter::WriteRiriData(KorvansSourceDir() / "data" / "RiriData",
                                              m_Tree.Path("RiriData"), &error))
        << error;
    struct Case {
        int32_t region, language;
        std::u16string ok, script, mission;
    };
    for (const Case& c : std::vector<Case>{{0, 0, u"確定", u"你好", u"找到鑰匙"},
                                           {1, 0, u"確定", u"你好", u"找到鑰匙"},
                                           {2, 0, u"確定", u"你好", u"找到鑰匙"},
                                           {6, 1, u"OK", u"Hello", u"Find the key"}}) {
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        KSystemConfig::Instance()->m_nNowLanguage = c.language;
        KLogCapture log(LOG_ERROR);
        CStringInfoManager* strings = Singletons().Fresh<CStringInfoManager>();
        ASSERT_EQ(strings->Init(), 0) << log.Dump();
        EXPECT_EQ(log.Size(), 0u) << log.Dump();
        KBasicString text;
        strings->GetStringInfoData(1296, text);
        EXPECT_EQ(std::u16string(text.View()), c.ok);
        strings->GetScriptStringbyID(1, text);
        EXPECT_EQ(std::u16string(text.View()), c.script);
        strings->GetMissionStringInfoData(KBasicString(u"Q_KEY"), text);
        EXPECT_EQ(std::u16string(text.View()), c.mission);
        for (uint32_t id : {16231u, 65000u, 65200u}) EXPECT_EQ(strings->GetStringInfoData(id, text, 1), 0) << id;
    }
}

TEST_F(StringInfoManagerTest, GameMessageChannelsFollowTheIdRanges) {
    struct Case {
        uint32_t id;
        int32_t channel;
    };
    for (const Case& c : std::vector<Case>{{50400, 3},  {53100, 16}, {53300, 16}, {53400, 17}, {47500, 11},
                                           {48500, -1}, {31000, 11}, {49500, 11}, {100, -1},   {59999, 49}})
        EXPECT_EQ(CStringInfoManager::GetStringChannel(c.id), c.channel) << c.id;
}

}  // namespace
