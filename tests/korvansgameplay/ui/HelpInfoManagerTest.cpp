/*
 * Writes small help tables into a scratch tree, loads them through a fresh CHelpInfoManager and
 * checks the groups, texts, links and visibility flags that come out, or the log line a broken
 * table leaves. A test fills the strings of m_Tables (and the open version, where it matters)
 * first and then calls Load(), which writes the tables and starts the string table before the help
 * manager, because link rows name their texts by string id. m_pHelp is null until Load() has run,
 * so lookups and GroupTitles() come after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "HelpTestTables.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "files/KSystemConfig.h"
#include "ui/HelpInfoManager.h"
#include "base/StringInfoManager.h"

namespace {

class HelpInfoManagerTest : public GameTestFixture {
protected:
    HelpInfoManagerTest() : m_Tree("help"), m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1) {}
    // Returns -100 when the string table itself fails, so that a test expecting -1 from a broken
    // help table cannot pass for that reason.
    int Load() {
        m_Tables.Write(m_Tree);
        if (Singletons().Fresh<CStringInfoManager>()->Init() != 0) return -100;
        m_pHelp = Singletons().Fresh<CHelpInfoManager>();
        return m_pHelp->Init();
    }
    std::vector<std::u16string> GroupTitles() const {
        std::vector<std::u16string> titles;
        for (const auto& group : m_pHelp->m_vecGroups) titles.emplace_back(group->m_strTitle.View());
        return titles;
    }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_OpenVersion;
    HelpTestTables m_Tables;
    CHelpInfoManager* m_pHelp = nullptr;
};

TEST_F(HelpInfoManagerTest, RowsFormGroupsByKeyAndTextsAndLinksAreFound) {
    // Six rows give five groups: both rows of key 5 join group "A", which keeps the title of its
    // first row, so "ignored" appears nowhere.
    m_Tables.m_strHelp = HelpTestTables::Row(5, "A", 1, "a1", "one") + HelpTestTables::Row(5, "ignored", 2, "a2", "two") +
                         HelpTestTables::Row(6, "B", 3, "b1", "three") + HelpTestTables::Row(0, "C", 4, "c1", "") +
                         HelpTestTables::Row(0, "D", 5, "d1", "five") + HelpTestTables::Row(0, "E", 6, "e1", "six");
    ASSERT_EQ(Load(), 0);
    // Key 0 makes a group of every row.
    EXPECT_EQ(GroupTitles(), (std::vector<std::u16string>{u"A", u"B", u"C", u"D", u"E"}));
    ASSERT_EQ(m_pHelp->m_vecGroups[0]->m_vecItems.size(), 2u);
    EXPECT_EQ(m_pHelp->m_vecGroups[0]->m_vecItems[1]->m_nIndex, 2);
    EXPECT_EQ(std::u16string(m_pHelp->m_vecGroups[0]->m_vecItems[1]->m_strTitle.View()), u"a2");

    // Starting from "old" shows that a lookup replaces the text instead of adding to it; index 4
    // then empties it again.
    KBasicString text(u"old");
    EXPECT_EQ(m_pHelp->GetHelpText(3, text), 0);
    EXPECT_EQ(std::u16string(text.View()), u"three");
    EXPECT_EQ(m_pHelp->GetHelpText(4, text), 0);  // an empty text is a text
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(m_pHelp->GetHelpText(7, text), -1);

    KBasicString link;
    EXPECT_EQ(m_pHelp->GetHelpLink(KBasicString(u"Moving tip"), link), 0);
    EXPECT_EQ(std::u16string(link.View()), u"Basics\\Moving");
    // One letter short of the key: a link is found by its whole key, not by a prefix.
    EXPECT_EQ(m_pHelp->GetHelpLink(KBasicString(u"Moving ti"), link), -1);
}

TEST_F(HelpInfoManagerTest, VisibilityFollowsTheOpenVersion) {
    // Columns 6, 7 and 8: visible for versions 3, 4 and 5-6.
    m_Tables.m_strHelp = HelpTestTables::Row(1, "G1", 1, "x", "t", "1\t0\t0") +
                         HelpTestTables::Row(2, "G2", 2, "y", "t", "0\t1\t0") +
                         HelpTestTables::Row(3, "G3", 3, "z", "t", "0\t0\t1");
    struct Case {
        int32_t version;
        std::vector<int32_t> visible;  // per group
    };
    // Versions 1 and 2 show every group whatever the flags say; from 3 on a group needs the flag
    // of its version, and 7 has no column, so nothing is visible.
    for (const Case& c : std::vector<Case>{{1, {1, 1, 1}}, {2, {1, 1, 1}}, {3, {1, 0, 0}}, {4, {0, 1, 0}},
                                           {5, {0, 0, 1}}, {6, {0, 0, 1}}, {7, {0, 0, 0}}}) {
        KSystemConfig::Instance()->m_nOpenVersion = c.version;
        ASSERT_EQ(Load(), 0) << c.version;
        std::vector<int32_t> visible;
        for (const auto& group : m_pHelp->m_vecGroups) {
            visible.push_back(group->m_bVisible);
            EXPECT_EQ(group->m_vecItems[0]->m_bVisible, group->m_bVisible);
        }
        EXPECT_EQ(visible, c.visible) << c.version;
    }
}

TEST_F(HelpInfoManagerTest, BrokenTablesFailInitWithTheirLine) {
    struct Case {
        const char* name;
        std::string help;
        std::string link;
        std::u16string line;
    };
    const std::string good = HelpTestTables::Row(1, "G", 1, "x", "t");
    // Each row breaks one thing. In the first, 15 follows 20, so the order check names 15; the
    // "help columns" row has 8 fields instead of 9.
    const std::vector<Case> cases = {
        {"indexes 10, 20, 15",
         HelpTestTables::Row(1, "G", 10, "a", "t") + HelpTestTables::Row(1, "G", 20, "b", "t") +
             HelpTestTables::Row(1, "G", 15, "c", "t"),
         "", u"CHelpInfoManager::Init() nNowIndex=15 Order"},
        {"help columns", "1\t-\tG\t1\tx\tt\t1\t1\n", "", u"CHelpInfoManager::Init() Column=8, Correct Column=9"},
        {"empty line", good + "\n" + HelpTestTables::Row(1, "G", 2, "y", "t"), "",
         u"CHelpInfoManager::Init() Column=0, Correct Column=9"},
        {"over-long help line", HelpTestTables::Row(1, "G", 1, "x", std::string(4100, 'a')), "", u"longer than"},
        {"link columns", good, "-\t14000\t14001\n", u"CHelpInfoManager::Init()LinkHelpInfo nIndex=3, Correct Column=19"},
        {"unknown key", good, HelpTestTables::LinkRow(14999, 14001), u"CHelpInfoManager::Init() strKey StringInfoID=14999"},
        {"unknown link", good, HelpTestTables::LinkRow(14000, 14999),
         u"CHelpInfoManager::Init() strLink StringInfoID=14999"},
        {"over-long link line", good, "-" + std::string(300, 'x') + HelpTestTables::LinkRow(14000, 14001),
         u"wszBuff is too short"},
    };
    for (const Case& c : cases) {
        m_Tables.m_strHelp = c.help;
        // An empty link stands for a valid row, so a case about the help table fails for that
        // table alone.
        m_Tables.m_strLink = c.link.empty() ? HelpTestTables::LinkRow(14000, 14001) : c.link;
        KLogCapture log;
        EXPECT_EQ(Load(), -1) << c.name;
        EXPECT_TRUE(log.Contains(c.line)) << c.name << "\n" << log.Dump();
    }
}

// The row after the zero key holds id 14999, which fails Init() in the test above; Load()
// returning 0 therefore proves that reading stopped.
TEST_F(HelpInfoManagerTest, AKeyOfZeroEndsTheLinkTable) {
    m_Tables.m_strLink = HelpTestTables::LinkRow(14000, 14001) + HelpTestTables::LinkRow(0, 0) +
                         HelpTestTables::LinkRow(14999, 14999);  // never read
    ASSERT_EQ(Load(), 0);
    KBasicString link;
    EXPECT_EQ(m_pHelp->GetHelpLink(KBasicString(u"Moving tip"), link), 0);
    // Region 1 reads columns 3 and 4 (its own help table too).
    std::string row = "-\t0\t0\t14001\t14000";
    // Five fields and these fourteen zeros make the 19 columns Init() asks for.
    for (int i = 0; i < 14; ++i) row += "\t0";
    GameTreeWriter::WriteFileBytes(m_Tree.Path(HelpTestTables::kLink), GameTreeWriter::Utf16TextFromUtf8(row + "\n"));
    GameTreeWriter::WriteFileBytes(
        m_Tree.Path("RiriData/ClientSide2/MultiLangData_ClientSide/R1/L0/HelpInfo_R1_L0.KDat"),
        GameTreeWriter::Utf16TextFromUtf8(HelpTestTables::Row(1, "G", 1, "x", "t")));
    Region().Set(1);
    m_pHelp = Singletons().Fresh<CHelpInfoManager>();
    ASSERT_EQ(m_pHelp->Init(), 0);
    // The row holds the two ids in reverse order, so key and link have changed places.
    EXPECT_EQ(m_pHelp->GetHelpLink(KBasicString(u"Basics\\Moving"), link), 0);
    EXPECT_EQ(std::u16string(link.View()), u"Moving tip");
}

}  // namespace
