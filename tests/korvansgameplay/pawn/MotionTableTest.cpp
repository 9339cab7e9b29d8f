// The emotion table's rows as the chat's battle-message links read them:
// the sample tree's table loads, and damaged tables are refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameConfigTestTree.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "base/WorldTables.h"
#include "files/KSystemConfig.h"
#include "pawn/MotionManager.h"

namespace {

// Writes emotion tables into a temporary configuration tree and loads each one with a fresh
// CMotionManager. The system configuration is initialised before any table is loaded. One test
// reads a good row back by its id, one feeds in damaged or absent tables and expects -1, and one
// compares the exact log message and level of a load that stops.
class MotionTableTest : public ::testing::Test {
protected:
    GameConfigTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
};

TEST_F(MotionTableTest, TheSampleBattleMessageLoadsWithItsSound) {
    m_Tree.BuildSample(0, false, false);
    KLogCapture log;
    ASSERT_EQ(KSystemConfig::Instance()->Init(), 0) << log.Dump();
    CMotionManager* motions = m_Singletons.Fresh<CMotionManager>();
    ASSERT_EQ(motions->LoadMotionData(), 0) << log.Dump();
    SMotionData* row = nullptr;
    ASSERT_EQ(motions->GetMotionDatabyMotionID(40, row), 0);
    EXPECT_EQ(row->m_byKind, eMotionKind_BattleMessage);
    EXPECT_EQ(std::u16string(row->m_strCode.View()), u"charge");
    EXPECT_EQ(row->m_nMessageID, 4711);
    EXPECT_EQ(motions->GetMotionCount(), 3) << "a body motion, a symbol and a battle message";
    EXPECT_EQ(std::u16string(row->m_strSound.View()), u"SYSSOUND.CHIME");
    // An id that the table lacks gives -1 instead of a neighbouring row.
    EXPECT_EQ(motions->GetMotionDatabyMotionID(41, row), -1);
}

TEST_F(MotionTableTest, DamagedTablesAreRefused) {
    m_Tree.BuildSample(0, false, false);
    ASSERT_EQ(KSystemConfig::Instance()->Init(), 0);
    // A valid row has eleven tab-separated columns: the id comes first, the kind is the sixth.
    const std::string good = "40\tc\t4710\tcharge\t4711\t2\t0\t0\tNONE\tNONE\tNONE\n";
    // The short row has six columns and the long one twelve. The repeated and the long row both
    // follow a good one, which shows that one bad row makes the whole load fail.
    for (const std::string& table : {good + good,                                   // an id that does not rise
                                     std::string("40\tc\t4710\tcharge\t4711\t2\n"),  // too few columns
                                     std::string("40\tc\t4710\tcharge\t4711\t3\t0\t0\tNONE\tNONE\tNONE\n"),  // kind 3
                                     good + "41\tc\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\n"}) {  // too many
        m_Tree.WriteText("RiriData/Common1/MotionWord.KDat", table);
        // A new manager for each table, so that rows from an earlier load cannot affect the id
        // order or the result.
        CMotionManager* motions = m_Singletons.Fresh<CMotionManager>();
        EXPECT_EQ(motions->LoadMotionData(), -1) << table;
    }
    // A file that does not exist is answered with -1 as well.
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/MotionWord.KDat"));
    EXPECT_EQ(m_Singletons.Fresh<CMotionManager>()->LoadMotionData(), -1);
}

// A load that stops says why: an id that does not rise at debug level, a
// name string the table lacks as an error, each with the row's id.
TEST_F(MotionTableTest, AStoppedLoadLogsTheRowsId) {
    m_Tree.BuildSample(0, false, false);
    ASSERT_EQ(KSystemConfig::Instance()->Init(), 0);
    // Stands in for the string table: each id gets the same name except 999, which fails. The
    // second case's row 41 has valid columns and a rising id, so its name is the only thing that
    // can stop the load.
    const WorldTables::FStringLookup previous = WorldTables::SetStringLookup([](int32_t id, KBasicString& out) {
        out = KBasicString(u"Name");
        return id == 999 ? -1 : 0;
    });
    const std::string good = "40\tc\t4710\tcharge\t4711\t2\t0\t0\tNONE\tNONE\tNONE\n";
    struct Case {
        const char* why;
        std::string table;
        int level;
        std::u16string message;
    } const cases[] = {
        {"an id that does not rise", good + good, LOG_DEBUG, u"CMotionManager::LoadMotionData error unMotionCmdID=40\n"},
        {"a name the string table lacks", good + "41\tc\t999\tcheer\t4711\t0\t0\t6\tNONE\tNONE\tNONE\n", LOG_ERROR,
         u"CMotionManager::LoadMotionData A1 unMotionCmdID=41\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_Tree.WriteText("RiriData/Common1/MotionWord.KDat", c.table);
        KLogCapture log;
        // The checks in this loop are EXPECTs, which carry on after a failure, so the lookup is
        // still put back at the end.
        EXPECT_EQ(m_Singletons.Fresh<CMotionManager>()->LoadMotionData(), -1);
        bool found = false;
        for (const KLogCaptureEntry& entry : log.Entries())
            if (entry.message == c.message) {
                found = true;
                EXPECT_EQ(entry.level, c.level);
            }
        EXPECT_TRUE(found) << log.Dump();
    }
    // The lookup is shared by the whole program, so leaving this one installed would give later
    // tests the made-up names.
    WorldTables::SetStringLookup(previous);
}

}  // namespace
