/*
 * Writes small EffectUI tables to a scratch tree, loads them with a fresh manager and checks both
 * the lookups and the refusals. A lookup takes a kind and a position within that kind and answers
 * with the resource name of the current region. Load can be called again within a test, and each
 * call replaces the file and the manager. The refusal cases read the captured log, because the
 * return value is -1 for each of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineScopes.h"
#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "ui/EffectUIManager.h"

namespace {

// A row of EffectUI.KDat: the same name for every region unless given.
std::string EffectRow(int kind, int id, const std::string& name, const std::string& region4 = "") {
    // Three leading columns and nine names, for regions 0 to 8, make the 12 columns the loader
    // asks for. The name for region 4 therefore lands in column 7, counted from 0.
    std::string row = std::to_string(kind) + "\t" + std::to_string(id) + "\tnote";
    for (int region = 0; region <= 8; ++region) row += "\t" + (region == 4 && !region4.empty() ? region4 : name);
    return row + "\n";
}

class EffectUIManagerTest : public ::testing::Test {
protected:
    EffectUIManagerTest() { m_Env.WriteSamplePackages(); }
    // The table must be on disk before Init reads it. The result is Init's own: 0 when the table
    // loads, -1 when it is refused.
    int Load(const std::string& table) {
        GameTreeWriter::WriteFileBytes(m_Env.Tree().Path("RiriData/ClientSide1/EffectUI.KDat"),
                                       GameTreeWriter::Utf16TextFromUtf8(table));
        m_pEffects = m_Singletons.Fresh<CEffectUIManager>();
        return m_pEffects->Init();
    }

    // Members are destroyed in reverse order, so the singleton scope goes before the environment
    // whose files the manager was loaded from.
    RecordTestEnvironment m_Env;
    KSingletonScope m_Singletons;
    RegionScope m_Region;
    CEffectUIManager* m_pEffects = nullptr;
};

TEST_F(EffectUIManagerTest, EntriesAreFoundByKindAndPosition) {
    m_Region.Set(4);
    // Positions start again at 1 in each kind, and kinds go upwards. The "NONE" row still takes
    // position 2, which is why the next row has to be number 3.
    ASSERT_EQ(Load("# kind\tid\tnote\tnames\n" + EffectRow(300, 1, "SYS.042") + EffectRow(300, 2, "NONE") +
                   EffectRow(300, 3, "SYS.030", "SYS.044") + EffectRow(811, 1, "SYS.045") +
                   EffectRow(65537, 1, "FFX001.001")),
              0);
    struct Case {
        uint32_t kind;
        int32_t n;
        int result;
        std::u16string name;
    };
    for (const Case& c : std::vector<Case>{{300, 1, 0, u"SYS.042"},
                                           {300, 2, -1, u""},          // "NONE"
                                           {300, 3, 0, u"SYS.044"},    // region 4: column 7
                                           {300, 0, -1, u""},
                                           {300, 4, -1, u""},
                                           {300, 0x101, 0, u"SYS.042"},  // the low byte counts
                                           {301, 1, -1, u""},
                                           {65537, 1, 0, u"FFX001.001"}}) {
        // The old text shows that a failed lookup empties the name instead of leaving it as it
        // was.
        KBasicString name(u"old");
        EXPECT_EQ(m_pEffects->GetEffectUIData(c.kind, c.n, name), c.result) << c.kind << "/" << c.n;
        EXPECT_EQ(std::u16string(name.View()), c.name) << c.kind << "/" << c.n;
    }
    // Kinds in the order they first appear.
    ASSERT_EQ(m_pEffects->m_vecKindData.size(), 3u);
    EXPECT_EQ(m_pEffects->m_vecKindData[0]->m_unKind, 300u);
    EXPECT_EQ(m_pEffects->m_vecKindData[2]->m_unKind, 65537u);
}

TEST_F(EffectUIManagerTest, BrokenTablesStopTheLoad) {
    struct Case {
        const char* name;
        std::string table;
        std::u16string line;
    };
    const std::vector<Case> cases = {
        {"ids 1, 3", EffectRow(300, 1, "SYS.042") + EffectRow(300, 3, "SYS.042"),
         u"CEffectUIManager::LoadEffectUIData() unKind=300  byID=3, Correct ID=2"},
        {"kind going down", EffectRow(768, 1, "SYS.042") + EffectRow(512, 1, "SYS.042"),
         u"CEffectUIManager::LoadEffectUIData() unKind=512, nMaxKind=768"},
        {"kind too large", EffectRow(65538, 1, "NONE"), u"CEffectUIManager::LoadEffectUIData() unKind=65538 >= 65538"},
        {"columns", "300\t1\tnote\tSYS.042\n", u"CEffectUIManager::LoadEffectUIData() EffectUIData nIndex=4, Correct Column=12"},
        {"emitter as material", EffectRow(811, 1, "FFX001.001"),
         u"CEffectUIManager::LoadEffectUIData() unKind=811  byID=1  ResourceName[FFX001.001] not Existed"},
        {"material as emitter", EffectRow(65537, 1, "SYS.042"),
         u"CEffectUIManager::LoadEffectUIData() unKind=65537  byID=1  ResourceName[SYS.042] not Existed"},
        {"line over the buffer", EffectRow(300, 1, "SYS.042") + std::string(1100, 'x') + "\n",
         u"line 2 is longer than 1023 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps a line logged by an earlier case from satisfying this
        // one.
        KLogCapture log;
        EXPECT_EQ(Load(c.table), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        EXPECT_TRUE(log.Contains(u"CEffectUIManager::Init() LoadEffectUIData!")) << log.Dump();
    }
}

}  // namespace
