/*
 * Loads small tab-separated tables through three mall managers and checks the lists, check values
 * and log lines that come out. Each case writes its text into the fixture's scratch tree before
 * calling Init, which reads the file as it then stands, and afterwards asks the manager's getters
 * or the captured log. The prize tables stop at an empty line, while the advertisement table
 * refuses one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MallTestFixture.h"
#include "base/SysFunctionManager.h"
#include "items/BlueBoxManager.h"
#include "ui/AdvManager.h"

namespace {

class MallTablesTest : public MallTest {};

constexpr const char* kBarTable = "RiriData/Common1/IBLuckyBar_R0.KDat";

// Seven tab-separated columns, of which three vary: BarRow(2, 2001, 3) gives 2, n, 2001, -, -, 3,
// -. The closing newline lets rows be joined by plain addition.
std::string BarRow(int bar, int item, int count) {
    return std::to_string(bar) + "\tn\t" + std::to_string(item) + "\t-\t-\t" + std::to_string(count) + "\t-\n";
}

// Bar 2's rows first build the same lists as a sorted table; each bar's
// check value is the sum of its ids and counts.
TEST_F(MallTablesTest, LuckyBarListsAndCheckValuesComeFromTheTable) {
    // The rows of bars 1 and 2 alternate, yet each bar must collect all of its own, in file order:
    // item 100 stays before item 7.
    Write(kBarTable, "# bars\n" + BarRow(2, 2001, 3) + BarRow(1, 100, 1) + BarRow(2, 2502, 1) + BarRow(1, 7, 3) +
                         BarRow(5, 1, 1));
    ASSERT_EQ(m_pBars->Init(), 0);
    const IBLuckyBarList* list = nullptr;
    ASSERT_EQ(m_pBars->GetIBLuckyBarInfo(1, list), 0);
    EXPECT_EQ(*list, (IBLuckyBarList{{100, 1}, {7, 3}}));
    ASSERT_EQ(m_pBars->GetIBLuckyBarInfo(2, list), 0);
    EXPECT_EQ(*list, (IBLuckyBarList{{2001, 3}, {2502, 1}}));
    // 100 + 1 + 7 + 3 = 111, and for bar 2 2001 + 3 + 2502 + 1 = 4507.
    EXPECT_EQ(m_pBars->GetLuckyBarCheckSum(1), 111u);
    EXPECT_EQ(m_pBars->GetLuckyBarCheckSum(2), 4507u);
    EXPECT_EQ(m_pBars->GetLuckyBarCheckSum(3), 0u) << "a bar without a list";
    EXPECT_EQ(m_pBars->GetLuckyBarCheckSum(5), 0u) << "stored, never offered";
    // The packed word keeps the item in its low 24 bits and the count in the byte above them.
    EXPECT_EQ(CIBLuckyBarManager::UnpackItemID(5u << 24 | 74565u), 74565u);
    EXPECT_EQ(CIBLuckyBarManager::UnpackCount(5u << 24 | 74565u), 5u);
    EXPECT_EQ(m_pBars->SetOfferedBars(0), 0) << "the stored mask";
    EXPECT_EQ(m_pBars->SetOfferedBars(2), 1);
    EXPECT_EQ(m_pBars->IsBarOffered(2), 1);
    EXPECT_EQ(m_pBars->IsBarOffered(4), 0);
    // The region mall reads nothing.
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    // With the switch on, Init returns 0 although this row would be refused if it were read.
    Write(kBarTable, "broken\n");
    EXPECT_EQ(m_pBars->Init(), 0);
}

// A damaged table never loads as a shorter one: Init fails naming the line.
TEST_F(MallTablesTest, BrokenTablesFailInitNamingTheLine) {
    struct SCase {
        const char* path;
        std::string text;
        // A plain function pointer takes only lambdas without captures, so each fetches its
        // manager through Instance() when called, after the loop has renewed it.
        int (*init)();
        const char16_t* line;
    };
    // In the two damaged bar tables a good row stands first, so the line named must be 2. A
    // blue-box row needs six columns; the one with five is reported as [5][6].
    const SCase cases[] = {
        {kBarTable, BarRow(1, 5, 1) + "1\tshort\n", [] { return CIBLuckyBarManager::Instance()->Init(); },
         u"IBLuckyBar_R0.KDat line 2 refused"},
        {kBarTable, BarRow(1, 5, 1) + OverLongLine() + BarRow(2, 6, 1),
         [] { return CIBLuckyBarManager::Instance()->Init(); }, u"line 2 is too long"},
        {"RiriData/Common1/none.KDat", "", [] { return CIBLuckyBarManager::Instance()->Init(); },
         u"CIBLuckyBarManager::LoadIBLuckyBarData open file error!"},
        {"RiriData/Common1/BlueBox.KDat", "1\tbox\t9999\t-\t-\t1\n", [] { return CBlueBoxManager::Instance()->Init(); },
         u"line 1: item 9999 is not in the item table"},
        {"RiriData/Common1/BlueBox.KDat", "1\tbox\t2001\t-\t-\n", [] { return CBlueBoxManager::Instance()->Init(); },
         u"KParseWideStringToToken. error! [5][6]"},
        {"RiriData/Common1/BlueBox.KDat", OverLongLine(), [] { return CBlueBoxManager::Instance()->Init(); },
         u"line 1 is too long"},
    };
    for (const SCase& c : cases) {
        Singletons().Fresh<CIBLuckyBarManager>();
        Singletons().Fresh<CBlueBoxManager>();
        // Empty text marks the missing-file case: the bar table left by the rounds before must go,
        // or Init would find it. That case's path serves only as a label.
        if (c.text.empty())
            std::filesystem::remove(m_Tree.Path(kBarTable));
        else
            Write(c.path, c.text);
        KLogCapture log;
        EXPECT_EQ(c.init(), -1) << c.path;
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
}

// A blue-box row whose item is not released is skipped, the load goes on.
TEST_F(MallTablesTest, BlueBoxesKeepOnlyReleasedItems) {
    CBlueBoxManager* boxes = Singletons().Fresh<CBlueBoxManager>();
    // Item 2704 is in the item table but not released, so box 1 keeps just the potion. An item the
    // table lacks, such as 9999, fails the whole load instead.
    Write("RiriData/Common1/BlueBox.KDat", "# boxes\n1\tbox\t2001\t-\t-\t5\n1\tbox\t2704\t-\t-\t1\n2\tbox\t3203\t-\t-\t2\n");
    ASSERT_EQ(boxes->Init(), 0);
    const SBlueBoxData* box = nullptr;
    ASSERT_EQ(boxes->GetBlueBoxData(1, box), 0);
    EXPECT_EQ(box->vecItems, (std::vector<SBlueBoxItem>{{kPotion, 0, 5}}));
    ASSERT_EQ(boxes->GetBlueBoxData(2, box), 0);
    EXPECT_EQ(boxes->GetBlueBoxData(3, box), -1);
}

// An empty line ends a prize table: the rows above it load, the load
// succeeds, and what follows is not read.
TEST_F(MallTablesTest, AnEmptyLineEndsThePrizeTables) {
    // The broken row would fail Init if it were read, so a result of 0 shows that reading stopped
    // at the empty line.
    Write(kBarTable, BarRow(1, 100, 1) + "\n" + "broken\n" + BarRow(2, 7, 1));
    ASSERT_EQ(m_pBars->Init(), 0);
    const IBLuckyBarList* list = nullptr;
    ASSERT_EQ(m_pBars->GetIBLuckyBarInfo(1, list), 0);
    EXPECT_EQ(*list, (IBLuckyBarList{{100, 1}}));
    EXPECT_EQ(m_pBars->GetIBLuckyBarInfo(2, list), -1);
    EXPECT_EQ(m_pBars->GetLuckyBarCheckSum(1), 101u);

    CBlueBoxManager* boxes = Singletons().Fresh<CBlueBoxManager>();
    Write("RiriData/Common1/BlueBox.KDat", "1\tbox\t2001\t-\t-\t5\n\n2\tbox\t9999\t-\t-\t2\n");
    ASSERT_EQ(boxes->Init(), 0);
    const SBlueBoxData* box = nullptr;
    ASSERT_EQ(boxes->GetBlueBoxData(1, box), 0);
    EXPECT_EQ(box->vecItems, (std::vector<SBlueBoxItem>{{kPotion, 0, 5}}));
    EXPECT_EQ(boxes->GetBlueBoxData(2, box), -1);
}

// Fills the 35 columns the loader asks for: eight written out, with the weight at index 7, then 27
// dashes for indices 8 to 34.
std::string AdvRow(int group, int weight) {
    std::string row = std::to_string(group) + "\tnote\tSHOP.ADV\t256\t128\t300\t200\t" + std::to_string(weight);
    for (int i = 8; i < 35; ++i) row += "\t-";
    return row + "\n";
}

// Advertisements: rows of a group agree on its weight, groups come in
// order, an index is never negative; no group is ever on shelf.
TEST_F(MallTablesTest, AdvertisementGroupsAreValidatedAndNeverShown) {
    struct SCase {
        std::string text;
        int result;
        const char16_t* line;
    };
    const SCase cases[] = {
        {AdvRow(0, 30) + AdvRow(0, 30) + AdvRow(1, 5), 0, nullptr},
        {AdvRow(0, 30) + AdvRow(0, 40), -1, u"AdvPic nProbability=40, Correct nProbability=30"},
        {AdvRow(2, 10) + AdvRow(1, 5), -1, u"AdvPic nProbability=5, Correct nProbability=0"},
        {AdvRow(-1, 10), -1, u"group index -1 is not between 0 and 9999"},
        {AdvRow(20000000, 10), -1, u"group index 20000000 is not between 0 and 9999"},
        {"0\tnote\tSHOP.ADV\n", -1, u"AdvData nIndex=3, Correct Column=35"},
        {std::string(36, '\t') + "\n", -1, u"AdvData nIndex=37, Correct Column=35"},
        {"\n", -1, u"AdvData nIndex=1, Correct Column=35"},
        {OverLongLine(), -1, u"AdvData.KDat line 2 is too long"},
    };
    for (const SCase& c : cases) {
        CAdvManager* adv = Singletons().Fresh<CAdvManager>();
        Write("RiriData/ClientSide1/AdvData.KDat", "# ads\n" + c.text);
        KLogCapture log;
        EXPECT_EQ(adv->Init(), c.result) << c.text.substr(0, 20);
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        EXPECT_EQ(adv->GetShowAdvPics(), nullptr);
    }
    CAdvManager* adv = Singletons().Fresh<CAdvManager>();
    Write("RiriData/ClientSide1/AdvData.KDat", AdvRow(2, 10));
    ASSERT_EQ(adv->Init(), 0);
    ASSERT_EQ(adv->Groups().size(), 3u);
    EXPECT_EQ(adv->Groups()[0]->nProbability, 0);
    EXPECT_EQ(adv->Groups()[2]->vecPics.size(), 1u);
    EXPECT_EQ(adv->Groups()[2]->vecPics[0]->nX, 300);
    // A group made shown is drawn by its weight.
    adv->Groups()[2]->vecPics[0]->bShow = 1;
    // Has to run after bShow is set, since the shelf takes in the groups shown at that moment.
    adv->MakeAdvDataOnShelf();
    // A fixed 7 replaces the random draw; it lies below the weight 10 of the one shown group.
    ValueScope<int (*)()> chance(CAdvManager::s_pfnRand, [] { return 7; });
    EXPECT_EQ(adv->GetShowAdvPics(), adv->Groups()[2].get());
}

}  // namespace
