// The pet tables: the sample shapes load and answer their look-ups, the
// region columns and region files, the hunger and familiarity levels of a
// value, the pet skills and the pet bot's commands with its decision, the
// evolution, fusion and talent tables, the feeding caps and predictions,
// and each damaged table failing Init with its line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../character/CharacterTableFixture.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "pawn/KPet.h"
#include "base/PetAttrInfo.h"
#include "files/EngineManagers.h"
#include "pets/PetManager.h"
#include "skills/SkillManager.h"

namespace {

// One PetAttr row: the same block in both region column groups unless
// `regionOneBlock` differs (then columns 17-28 hold HP `regionOneHP`).
std::string AttrRow(int pet, int level, int hp, const std::string& skills, int regionOneHP = -1) {
    // Columns not set below stay "0". The 42 cells matter as much as their contents, because
    // LoadPetData rejects a row of another width; a row of 3 cells is one of the damaged cases
    // further down.
    std::vector<std::string> c(42, "0");
    c[0] = std::to_string(pet);
    c[1] = "pet";
    c[3] = "7";
    c[4] = std::to_string(level);
    // The two region groups are 12 columns wide and lie side by side: 5-16 and 17-28. Within a
    // group come HP, MP, the egg item, eight attribute coefficients and last the skill list, so
    // the list sits in column 16 or 28.
    for (int base : {5, 17}) {
        // The default of -1 means "same HP in both groups". The test is >= 0, so a caller can
        // still ask for a region HP of 0.
        c[size_t(base)] = std::to_string(base == 17 && regionOneHP >= 0 ? regionOneHP : hp);
        c[size_t(base + 1)] = "50";
        c[size_t(base + 2)] = "2001.9";
        for (int k = 0; k < 8; ++k) c[size_t(base + 3 + k)] = std::to_string(k + 1);
        c[size_t(base + 11)] = skills;
    }
    // The display values start at column 29, so this cell is read back as afDisplay[2].
    c[31] = "1.5";
    std::string line;
    for (size_t i = 0; i < c.size(); ++i) line += (i ? "\t" : "") + c[i];
    return line + "\n";
}

// Each test gets its own fixture and with it a fresh pet manager that has loaded nothing. A test
// therefore writes its files first, and then calls Init for the whole set or a single Load
// function for one table.
class PetTablesTest : public CharacterTableTest {
protected:
    // Registers the two skills that the sample pets may name. Init looks a pet's skills up in the
    // skill manager, so a list with an id outside 108 and 109, such as 777, makes the load fail.
    PetTablesTest() {
        m_pPets = Singletons().Fresh<CPetManager>();
        CSkillManager* skills = Singletons().Fresh<CSkillManager>();
        for (uint16_t id : {108, 109}) {
            auto* attr = new SSkillAttr;  // the manager owns its records
            attr->wSkillID = id;
            attr->byLev = 1;
            // The map key packs the skill id above four bits of level. Skill 108 at level 1 is 108
            // x 16 + 1 = 1729, and 109 gives 1745.
            skills->m_mapSkill.InsertUnique((uint32_t(id) << 4) | 1, attr);
        }
    }
    // Writes a complete set that Init accepts. Tests call it first and then overwrite or remove
    // one file, so a failure can be traced to that file. The command extension is not written,
    // which Init accepts, so a test that creates one must also take it away again.
    void WriteGood() {
        // Kind 54 is split on purpose: levels 1 and 2, then kind 55, then level 3, which gives it
        // two runs. Skill 999 is not registered, yet the load succeeds, because the skill list
        // counts only in a kind's first row. Skill 110 does no harm either, since it stands behind
        // the 0 that ends the list.
        Write("RiriData/Common1/Pet/PetAttr.KDat",
              "# kinds\n" + AttrRow(54, 1, 100, "108,109,0,110", 900) + AttrRow(54, 2, 120, "999") +
                  "0\tskipped like a comment\n" + AttrRow(55, 2, 200, "109") + AttrRow(54, 3, 140, "999"));
        std::string hunger = "# hunger\n";
        // The hunger table has a row for each level from 1 to 7, all of rank 0. Only level 7 has a
        // speech list with a 0 inside, to show that the 0 is dropped and the ids on both sides of
        // it are kept.
        for (int lv = 1; lv <= 7; ++lv)
            hunger += "0\tnote\t" + std::to_string(lv) + "\t1\t2\t0\t" + (lv == 7 ? "6720;0;6721" : "6720") + "\t3\n";
        Write("RiriData/Common1/Pet/PetHunger.KDat", hunger);
        std::string familiar = "# familiarity\n";
        // These rows have rank 1, where the hunger rows have rank 0, so a look-up that mixed up
        // rank and level would miss them.
        for (int lv = 1; lv <= 5; ++lv) familiar += "1\tnote\t" + std::to_string(lv) + "\t0\t6721\t4\n";
        Write("RiriData/Common1/Pet/PetFamiliar.KDat", familiar);
        // The last column marks a question that may start. Questions 1 and 3 have it and question
        // 2 does not, so a draw among two candidates gives 1 or 3, while 2 is found only by its
        // id.
        Write("RiriData/Common1/Pet/PetEvoQuest.KDat",
              "# test\n0\tq\t1\t6720\t2\t3\t0\t0\t1\n0\tq\t2\t6721\t0\t0\t1\t1\t0\n0\tq\t3\t6721\t0\t0\t1\t2\t1\n");
        Write("RiriData/Common1/Pet/PetExp.KDat", "# exp\n1\t100\t0\n2\t400\t0\n3\t900\t0\n");
        Write("RiriData/Common1/Pet/PetMainType.KDat", "# types\n1\tbeasts\t54,55\n3\tbirds\t60\n");
        Write("RiriData/Common1/Pet/PetSkill.KDat", "# skills\n" + SkillRow(108, 108, 1, 10) + SkillRow(108, 108, 2, 20));
        Write("RiriData/ClientSide1/PetBotAISkillCmd.KDat", "# commands\n" + CmdRow(1, 108, 1, 30));
        // Column 3 is the kind, 4 the kind it becomes and 5 the evolution type; the last three are
        // the level needed, an unchecked 5000 and the money. The rates written next are found by
        // the new kind and the type, here 55 and 1.
        Write("RiriData/Common1/Pet/PetEvolution.KDat",
              "# evolution\ne\tn\tn\t54\t55\t1\t0\t0\t0\t0\t0\t3\t5000\t1000\n");
        Write("RiriData/Common1/Pet/PetEvolution2.KDat",
              "# rates\nr\t55\tn\t1\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\n");
        // Talent 300 is stored under its low byte, 300 - 256 = 44, which is why the group row
        // below names 44. A bonus column holding 0 adds no entry to its list.
        Write("RiriData/Common1/Pet/PetTalent.KDat", "# talents\n1\t0\t5\n300\t7\t0\n");
        Write("RiriData/Common1/Pet/PetFuse.KDat", "# fusion\n" + FuseRow(10, 1) + FuseRow(20, 2));
        Write("RiriData/Common1/Pet/PetGroupTalent.KDat", "# groups\n4\t1,44\tIcon\t3\n");
    }
    static std::string Cells(std::vector<std::string> c) {
        std::string line;
        for (size_t i = 0; i < c.size(); ++i) line += (i ? "\t" : "") + c[i];
        return line + "\n";
    }
    // Columns 0 and 1 both hold a skill id, and the region decides which one counts. Giving them
    // different values shows which column was read. The three item and count pairs fill columns 6
    // to 11.
    static std::string SkillRow(int id0, int id1, int level, int value) {
        return Cells({std::to_string(id0), std::to_string(id1), "s", "n", std::to_string(level),
                      std::to_string(value), "2001", "1", "2002", "2", "2003", "3", "n"});
    }
    // Only the columns a test varies are parameters: index 0, skill 2, condition 4, threshold 5,
    // target flag 9 and group flag 12. The flags are text because the loader accepts several
    // spellings of true.
    static std::string CmdRow(int index, int skill, int condition, int percent, const std::string& needTarget = "0",
                              const std::string& groupCheck = "0") {
        return Cells({std::to_string(index), "c", std::to_string(skill), "0", std::to_string(condition),
                      std::to_string(percent), "0", "0", "0", needTarget, "0", "0", groupCheck});
    }
    // The key sits in column 8, away from the level in column 0. Columns 1 to 3 become one value
    // list, while 4 and 5 are kept as single fields.
    static std::string FuseRow(int level, int key) {
        return Cells({std::to_string(level), "1", "2", "3", "4", "5", "2001", "7", std::to_string(key), "9", "10", "n"});
    }
    // Nothing in this class deletes the manager. Code that calls Fresh again must store the new
    // pointer here, or later calls would go to the earlier manager.
    CPetManager* m_pPets = nullptr;
};

TEST_F(PetTablesTest, TheTablesLoadAndAnswerTheirLookUps) {
    WriteGood();
    ASSERT_EQ(m_pPets->Init(), 0);
    // Level 0 asks for the kind's first record, whatever its level, while other values name a
    // level. Kind 54 has no level 4, so that look-up gives null.
    const SPetLevelData* first = m_pPets->GetPetInfoByPetID(54, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->byLevel, 1);
    EXPECT_FLOAT_EQ(first->fHP, 100.0f) << "region 0 reads the block from column 5";
    EXPECT_EQ(first->nEggItemID, 2001);
    EXPECT_FLOAT_EQ(first->afAttr[7], 8.0f);
    EXPECT_FLOAT_EQ(first->afDisplay[2], 1.5f);
    EXPECT_EQ(m_pPets->GetPetInfoByPetID(54, 4), nullptr);
    EXPECT_EQ(m_pPets->GetPetInfoByPetID(99, 1), nullptr);
    // The skills of the kind's first row, up to the first 0.
    EXPECT_EQ(m_pPets->GetPetInfoByPetID(54), (std::vector<uint32_t>{108, 109}));
    EXPECT_TRUE(m_pPets->GetPetInfoByPetID(99).empty());
    // Kind 54's second run (level 3 after kind 55) starts its minimum anew.
    EXPECT_EQ(m_pPets->GetMaxRankLevByPetID(54), 3);
    // The first run covers levels 1 and 2. The second run consists of level 3 alone and replaces
    // the minimum of 1, so minimum and maximum are both 3.
    EXPECT_EQ(m_pPets->GetMinRankLevByPetID(54), 3);
    EXPECT_EQ(m_pPets->GetMinRankLevByPetID(55), 2);
    // An unknown kind gives -1, which cannot be mistaken for a level of the table.
    EXPECT_EQ(m_pPets->GetMaxRankLevByPetID(99), -1);
    // The experience table covers levels 1 to 3. A level on either side of it, here -1, 0 and 4,
    // gives 0 and no failure.
    const struct {
        int32_t level, exp;
    } exps[] = {{-1, 0}, {0, 0}, {1, 100}, {3, 900}, {4, 0}};
    for (const auto& e : exps) EXPECT_EQ(m_pPets->GetLevMaxGetExp(e.level), e.exp) << e.level;
    // Types are returned counted from 0: file type 1 becomes 0 and file type 3 becomes 2. A kind
    // that no row lists also gives 0, so the result alone cannot tell an unlisted kind from one of
    // type 1.
    EXPECT_EQ(m_pPets->GetPetMainType(54), 0);
    EXPECT_EQ(m_pPets->GetPetMainType(60), 2);
    EXPECT_EQ(m_pPets->GetPetMainType(61), 0);
    // The level argument counts from 0 while the file counts from 1, so 6 reaches the row of level
    // 7. The same holds for familiarity, where 4 reaches level 5 and 5 is already past the end.
    const SPetHungerData* hunger = m_pPets->GetPetHungerData(0, 6);
    ASSERT_NE(hunger, nullptr);
    EXPECT_EQ(hunger->vecSpeech, (std::vector<int32_t>{6720, 6721}));
    EXPECT_EQ(m_pPets->GetPetHungerData(5, 0), nullptr);
    EXPECT_EQ(m_pPets->GetPetHungerData(0, 7), nullptr);
    ASSERT_NE(m_pPets->GetPetFamiliarData(1, 4), nullptr);
    EXPECT_EQ(m_pPets->GetPetFamiliarData(1, 4)->vecSpeech, (std::vector<int32_t>{6721}));
    EXPECT_EQ(m_pPets->GetPetFamiliarData(1, 5), nullptr);
    // The start question is drawn among the questions that may start.
    ValueScope<CPetManager::RandomIndex> draw(CPetManager::s_pfnRandomIndex, [](int32_t count) { return count - 1; });
    // Two questions may start, so the stub returns 1 and picks the second of them, question 3. Had
    // question 2 been counted too, the last index would still give 3; the pre-drawn number test
    // covers that count with its remainder.
    ASSERT_NE(m_pPets->GetFamiliarLev(), nullptr);
    EXPECT_EQ(m_pPets->GetFamiliarLev()->nQuestID, 3);
    CPetManager::s_pfnRandomIndex = [](int32_t count) { return count; };  // out of range: the first
    EXPECT_EQ(m_pPets->GetFamiliarLev()->nQuestID, 1);
    // With an argument the function looks the question up by id and draws nothing, so question 2
    // is found although it may not start. An unknown id gives null.
    EXPECT_EQ(m_pPets->GetFamiliarLev(2)->nYesEnd, 1);
    EXPECT_EQ(m_pPets->GetFamiliarLev(9), nullptr);
}

// The egg item id is a number truncated towards zero; one past an int is
// taken as int32's lowest, as the processor converts it.
TEST_F(PetTablesTest, AnEggItemIdPastAnIntIsInt32sLowest) {
    // A too large positive number also gives the lowest int32 and is not clamped to the highest. A
    // plain C++ cast of such a value is undefined, so the loader has to produce this result
    // deliberately.
    struct Case {
        const char* text;
        int32_t egg;
    } const cases[] = {{"2001.9", 2001}, {"99999999999", INT32_MIN}, {"-99999999999", INT32_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteGood();
        std::string row = AttrRow(54, 1, 100, "108,109,0,110");
        const std::string egg = c.text;
        // The egg cell stands in both region groups, so each occurrence is replaced. The search
        // goes on behind the inserted text; in the first case that text is "2001.9" itself, and
        // searching from the same place would never end.
        for (size_t at = row.find("2001.9"); at != std::string::npos; at = row.find("2001.9", at + egg.size()))
            row.replace(at, 6, egg);
        Write("RiriData/Common1/Pet/PetAttr.KDat", "# kinds\n" + row);
        // A new manager for each case means that the record checked below can only come from the
        // row just written.
        m_pPets = Singletons().Fresh<CPetManager>();
        ASSERT_EQ(m_pPets->Init(), 0);
        const SPetLevelData* first = m_pPets->GetPetInfoByPetID(54, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->nEggItemID, c.egg);
    }
}

TEST_F(PetTablesTest, TheStartQuestionComesFromTheGamesPreDrawnNumbers) {
    WriteGood();
    ASSERT_EQ(m_pPets->Init(), 0);
    // Without the pre-drawn numbers the test starts with the first question.
    ASSERT_FALSE(CProbabilityManager::Exists());
    // The result depends on no CProbabilityManager existing yet, hence the assertion before it. A
    // manager left over from elsewhere would supply the draw and could change the question.
    const SPetEvoQuestData* first = m_pPets->GetFamiliarLev();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nQuestID, 1);
    CProbabilityManager* numbers = Singletons().Fresh<CProbabilityManager>();
    // The cursor moves on before the number is read, so with the cursor at 0 the draw uses entry 1
    // and not this one. Reading entry 0 would give 0 % 2 = 0 and question 1, so the two orders
    // give different results.
    numbers->m_vecNumbers.PushBack(0);
    numbers->m_vecNumbers.PushBack(5);  // entry 1: 5 % 2 start questions picks the second
    numbers->m_nNumberCursor = 0;
    const SPetEvoQuestData* drawn = m_pPets->GetFamiliarLev();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->nQuestID, 3);
    EXPECT_EQ(numbers->m_nNumberCursor, 1) << "one draw per start";
}

TEST_F(PetTablesTest, RegionsPickTheColumnBlockAndTheBaseRegionTheFile) {
    WriteGood();
    // Regions 1 and 2 read the second column group, regions 0 and 3 the first. A base region of 4
    // switches to the _R4 file when it exists; the last case shows that without it the load falls
    // back to the common file.
    const struct {
        int32_t regionNo, baseRegion;
        bool regionFile;
        float hp;
    } cases[] = {
        {0, 0, false, 100.0f}, {1, 0, false, 900.0f}, {2, 0, false, 900.0f}, {3, 0, false, 100.0f},
        {0, 4, true, 555.0f},  {0, 4, false, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "region " << c.regionNo << " base " << c.baseRegion);
        Region().Set(c.regionNo);
        Switches().Set(FO_BASETABLEREGION, c.baseRegion);
        // The file from an earlier case would still be there, and the last case needs it gone.
        // Removing a file that does not exist is not an error.
        std::filesystem::remove(m_Tree.Path("RiriData/Common1/Pet_R4/PetAttr_R4.KDat"));
        if (c.regionFile) Write("RiriData/Common1/Pet_R4/PetAttr_R4.KDat", AttrRow(54, 1, 555, "108"));
        // The manager is the same for all cases, so each load has to replace the records of the
        // one before. Otherwise the second case would still find HP 100 where 900 is expected.
        ASSERT_EQ(m_pPets->LoadPetData(), 0);
        ASSERT_NE(m_pPets->GetPetInfoByPetID(54, 1), nullptr);
        EXPECT_FLOAT_EQ(m_pPets->GetPetInfoByPetID(54, 1)->fHP, c.hp);
    }
}

TEST_F(PetTablesTest, HungerAndFamiliarityValuesGiveTheirLevels) {
    // A high value means a low level. The two scales treat their limits differently: 9500 still
    // belongs to hunger level 0 and 9499 to level 1, while familiarity moves on at the limit
    // itself, with 9001 giving 0 and 9000 giving 1. The results count from 0, like the level
    // argument of the table look-ups. Both functions are static and need no tables.
    const struct {
        uint16_t value;
        int32_t hunger, familiar;
    } cases[] = {{10000, 0, 0}, {9500, 0, 0}, {9499, 1, 0}, {9001, 1, 0}, {9000, 1, 1}, {7500, 2, 2},
                 {5501, 3, 2},  {5500, 3, 3}, {3001, 4, 3}, {3000, 4, 4}, {1499, 6, 4}, {0, 6, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(CPetManager::GetHungerLevByValue(c.value), c.hunger) << c.value;
        EXPECT_EQ(CPetManager::GetFamiliarLevByValue(c.value), c.familiar) << c.value;
    }
}

TEST_F(PetTablesTest, EachDamagedTableFailsInitWithItsLine) {
    // Each case replaces one file of the good set. The expected text is only a part of the log, so
    // it must be specific enough to point to its own failure. The over-long case uses 2100
    // characters because the line buffer holds 2048.
    const struct {
        const char* what;
        const char* file;
        std::string text;  // empty: the file is missing
        const char16_t* line;
    } cases[] = {
        {"missing PetAttr", "PetAttr.KDat", "",
         u"CPetManager::LoadPetData() Error!! Open File Error FileName[..\\RiriData\\Common1\\Pet\\PetAttr.KDat]"},
        {"PetAttr column count", "PetAttr.KDat", "54\tpet\t0\n",
         u"CPetManager::LoadPetData() Error!! Column = 3, Correct Column = 42 (line 1)"},
        {"unknown skill", "PetAttr.KDat", AttrRow(54, 1, 100, "108,777"),
         u"CPetManager::GetPetDataParserToken Error!! unKnowSkill PetID(54), SkillID(777)"},
        {"over-long line", "PetAttr.KDat", "# x\n" + std::string(2100, 'x') + "\n", u"PetAttr.KDat"},
        {"hunger rank 5", "PetHunger.KDat", "5\tn\t1\t0\t0\t0\t6720\t0\n",
         u"CPetManager::GetPetHungerParserToken() nPetRank=5 OUT OF RANGE"},
        {"hunger without speech", "PetHunger.KDat", "0\tn\t1\t0\t0\t0\t\t0\n",
         u"CPetManager::GetPetHungerParserToken() error Column=0, Correct Column=20"},
        {"familiarity level 6", "PetFamiliar.KDat", "0\tn\t6\t0\t6720\t0\n",
         u"CPetManager::GetPetFamaliarParserToken() nFamiliarLev=6 OUT OF RANGE"},
        {"duplicate start question", "PetEvoQuest.KDat", "0\tq\t1\t6720\t0\t0\t1\t1\t1\n0\tq\t1\t6720\t0\t0\t1\t1\t1\n",
         u"CPetManager::LoadPetEvoQuest() Error!! QuestID(1) twice (line 2)"},
        {"experience column count", "PetExp.KDat", "1\t100\n",
         u"CPetManager::LoadPetExpData() Error!! nTokenCount(2), PETEXPSIZE(3) (line 1)"},
        {"main type 6", "PetMainType.KDat", "6\tx\t54\n",
         u"CPetManager::LoadPetMainTypeData() ERROR PetMainType[6] > ePetMainType_Max[5] !!"},
        {"main type 0", "PetMainType.KDat", "0\tx\t54\n",
         u"CPetManager::LoadPetMainTypeData() ERROR PetMainType[0] below 1 (line 1)"},
        {"main type pet id past the table", "PetMainType.KDat", "1\tx\t65536\n",
         u"CPetManager::LoadPetMainTypeData() ERROR PetID[65536] out of range (line 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the file that the previous case damaged or removed. Without this the faults
        // would add up, and Init could stop at an older one with another message.
        WriteGood();
        const std::string path = std::string("RiriData/Common1/Pet/") + c.file;
        if (c.text.empty()) std::filesystem::remove(m_Tree.Path(path));
        else Write(path, c.text);
        // The capture starts after the files are written and is new for each case, so a line
        // logged by an earlier case cannot satisfy the check.
        KLogCapture log;
        EXPECT_EQ(m_pPets->Init(), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
}

TEST_F(PetTablesTest, PetSkillsTakeTheirIdColumnByRegionAndKeepTheFirstOfAKey) {
    // Region 0 matches ids in column 0, where the first two rows say 108, so the earlier value 10
    // wins over 11. Region 3 matches column 1, where only the last row says 108, which gives 30.
    const struct {
        int32_t regionNo;
        int32_t value;  // of skill 108 level 1
    } cases[] = {{0, 10}, {3, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regionNo);
        Region().Set(c.regionNo);
        // Column 0 says 108 in the first rows, column 1 in the third.
        Write("RiriData/Common1/Pet/PetSkill.KDat", SkillRow(108, 500, 1, 10) + SkillRow(108, 501, 1, 11) +
                                                        "0\tskipped\n" + SkillRow(600, 108, 1, 30));
        ASSERT_EQ(m_pPets->LoadPetSkill(), 0);
        const SPetSkillData* skill = nullptr;
        ASSERT_EQ(m_pPets->GetPetSkill(skill, 108, 1), 0);
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->nValue, c.value) << "the first row of a key is found";
        EXPECT_EQ(skill->anItemID[2], 2003);
        EXPECT_EQ(skill->anItemCount[1], 2);
        // A level that is not in the table returns -1 and also sets the out pointer to null, so
        // the record found before does not remain in it.
        EXPECT_EQ(m_pPets->GetPetSkill(skill, 108, 2), -1);
        EXPECT_EQ(skill, nullptr);
        // Rows with a repeated key stay in the list and are only hidden from the look-up. The row
        // starting with 0 is not counted. A count of 3 on the second pass also shows that loading
        // empties the list first.
        EXPECT_EQ(m_pPets->m_vecPetSkill.size(), 3u);
    }
}

TEST_F(PetTablesTest, TheCommandFileFollowsTheRegionAndTheExtensionOverwritesInPlace) {
    // Each file holds one command with its own index, so the index that can be found tells which
    // file was read.
    Write("RiriData/ClientSide1/PetBotAISkillCmd.KDat", CmdRow(1, 108, 1, 30));
    Write("RiriData/ClientSide1/PetBotAISkillCmdRx.KDat", CmdRow(2, 108, 1, 30));
    Write("RiriData/ClientSide1/PetBotAISkillCmd_R4.KDat", CmdRow(3, 108, 1, 30));
    // Regions 1 and 2 take the Rx file even when a base region is set. Region 3 follows base
    // region 4 to the _R4 file, but region 0 stays with the plain file under the same base region.
    const struct {
        int32_t regionNo, baseRegion, index;
    } files[] = {{0, 4, 1}, {1, 0, 2}, {2, 4, 2}, {3, 4, 3}, {5, 0, 1}};
    for (const auto& c : files) {
        SCOPED_TRACE(testing::Message() << "region " << c.regionNo << " base " << c.baseRegion);
        Region().Set(c.regionNo);
        Switches().Set(FO_BASETABLEREGION, c.baseRegion);
        ASSERT_EQ(m_pPets->LoadPetBotAISkillCmd(), 0);
        EXPECT_NE(m_pPets->GetPetBotAISkillCmdbyIndex(c.index), nullptr);
        // One command after each load means that the commands of the file read before are gone.
        EXPECT_EQ(m_pPets->m_vecAICmd.size(), 1u);
    }
    Region().Set(0);
    Switches().Set(FO_BASETABLEREGION, 0);
    // Index 7 twice keeps the first under its index; both join skill 108.
    Write("RiriData/ClientSide1/PetBotAISkillCmd.KDat", "0\tskipped\n" + CmdRow(7, 108, 1, 30, "TRUE") +
                                                             CmdRow(8, 109, 5, 0, "1", "True") + CmdRow(7, 108, 2, 40));
    // The extension changes the skill, condition, threshold and target flag of command 7. Its "no"
    // counts as false, whereas "TRUE", "True" and "1" in the main file count as true.
    Write("RiriData/ClientSide1/PetBotAISkillCmdExt_R0.KDat", CmdRow(7, 109, 3, 55, "no"));
    ASSERT_EQ(m_pPets->LoadPetBotAISkillCmd(), 0);
    const SPetBotAISkillCmd* seven = m_pPets->GetPetBotAISkillCmdbyIndex(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->nCondition, 3);
    EXPECT_EQ(seven->awValue[0], 55);
    EXPECT_EQ(seven->wSkillID, 109);
    EXPECT_FALSE(seven->bNeedTarget);
    const SPetBotAISkillCmd* eight = m_pPets->GetPetBotAISkillCmdbyIndex(8);
    ASSERT_NE(eight, nullptr);
    EXPECT_TRUE(eight->bNeedTarget);
    EXPECT_TRUE(eight->bStateGroupCheck);
    EXPECT_EQ(eight->nCondition, 5) << "only index 7 changes";
    ASSERT_NE(m_pPets->GetPetBotAISkillCmds(108), nullptr);
    // Both rows with index 7 were filed under skill 108 before the extension was applied. Command
    // 7 now says skill 109, yet it stays in the list of 108, and the list of 109 still holds
    // command 8 alone.
    EXPECT_EQ(m_pPets->GetPetBotAISkillCmds(108)->size(), 2u) << "the skill map is not rebuilt";
    // The addresses are compared: the extension writes into the existing record, so pointers to it
    // in the skill lists stay valid and see the new values.
    EXPECT_EQ(m_pPets->GetPetBotAISkillCmds(108)->front(), seven);
    EXPECT_EQ(m_pPets->GetPetBotAISkillCmds(109)->size(), 1u);
    EXPECT_EQ(m_pPets->GetPetBotAISkillCmds(110), nullptr);
}

TEST_F(PetTablesTest, ConditionsCompareTheRatioToTheirThreshold) {
    SPetLevelData level;
    level.fHP = 100.0f;
    level.fMP = 120.0f;
    // Coefficients of zero or below must not be divided by. With the negative record, -100 / -50 =
    // 2 would pass condition 2, and 10 / -50 = -0.2 would pass condition 3, although neither ratio
    // means anything.
    SPetLevelData zero = level;
    zero.fHP = zero.fMP = 0.0f;
    SPetLevelData negative = level;
    negative.fHP = negative.fMP = -50.0f;
    // Conditions 1 and 2 look at HP and 3 and 4 at MP; odd ones fire below the threshold and even
    // ones above it. Equality never fires: 36 / 120 is exactly 30 percent and fails, while 35 /
    // 120 is about 0.29 and passes. Condition 5 needs no level record, the others cannot fire
    // without one.
    const struct {
        const char* what;
        int32_t condition;
        uint16_t percent;
        const SPetLevelData* level;
        int32_t hp, mp;
        bool fires;
    } cases[] = {
        {"condition 1 at 0.29", 1, 30, &level, 29, 0, true},
        {"condition 1 at 0.30", 1, 30, &level, 30, 0, false},
        {"condition 2 at 0.71", 2, 70, &level, 71, 0, true},
        {"condition 2 at 0.70", 2, 70, &level, 70, 0, false},
        {"condition 3 at 36 of 120", 3, 30, &level, 0, 35, true},
        {"condition 3 exactly 0.30", 3, 30, &level, 0, 36, false},
        {"condition 4 above", 4, 50, &level, 0, 61, true},
        {"condition 4 at", 4, 50, &level, 0, 60, false},
        {"condition 5 always", 5, 0, nullptr, 0, 0, true},
        {"condition 6 never", 6, 0, &level, 100, 100, false},
        {"condition 0 never", 0, 0, &level, 100, 100, false},
        {"no level record", 1, 30, nullptr, 0, 0, false},
        {"HP coefficient 0", 1, 30, &zero, 0, 0, false},
        {"MP coefficient 0", 4, 10, &zero, 0, 100, false},
        {"negative coefficient", 2, 10, &negative, -100, 0, false},
        {"negative MP coefficient", 3, 90, &negative, 0, 10, false},
    };
    for (const auto& c : cases) {
        SPetBotAISkillCmd cmd;
        cmd.nCondition = c.condition;
        cmd.awValue[0] = c.percent;
        EXPECT_EQ(CPetManager::PetBotConditionHolds(cmd, c.level, c.hp, c.mp), c.fires) << c.what;
    }
}

TEST_F(PetTablesTest, APetUsesASkillWhenTheFirstFittingCommandFires) {
    WriteGood();
    Write("RiriData/ClientSide1/PetBotAISkillCmd.KDat",
          CmdRow(1, 108, 1, 30) + CmdRow(2, 108, 3, 50) + CmdRow(3, 109, 1, 30, "0", "0"));
    ASSERT_EQ(m_pPets->Init(), 0);
    // Stands in for the player's pet list and knows one pet. An id it does not know gives null,
    // which is how the case with id 78 is refused.
    struct Pets : IPetAttrList {
        SPetAttrInfo pet;
        const SPetAttrInfo* FindPet(uint64_t id) const override { return id == pet.qwPetID ? &pet : nullptr; }
    } pets;
    pets.pet.qwPetID = 77;
    pets.pet.wKindID = 54;
    pets.pet.byLevel = 1;  // HP coefficient 100, MP 50
    ValueScope<const IPetAttrList*> list(SPetAttrLists::s_pCurrent, &pets);
    // The finder is a plain function pointer, so its lambda cannot capture anything. The pawn has
    // to be reached through a variable of static lifetime.
    static KPet* s_pPawn = nullptr;
    auto pawn = std::make_unique<KPet>();
    s_pPawn = pawn.get();
    // The finder ignores the id and returns the same pawn for all of them. The case with pet 78
    // can therefore fail only because of the pet list, not because of a missing pawn.
    ValueScope<CPetManager::FindPetPawn> find(CPetManager::s_pfnFindPetPawn, [](uint64_t) { return s_pPawn; });
    // The skill costs 5 MP and carries flag 0x08. A pawn's ban state blocks it only when the two
    // share a bit, so 0x08 blocks it and 0x20 does not.
    SSkillAttr skill;
    skill.wSkillID = 108;
    skill.wCostMP = 5;
    skill.byUseFlag = 0x08;
    // Level 1 has HP 100 and MP 50. HP 29 is below 30 percent and fires command 1. With HP 30 that
    // command fails, and MP 20 of 50 is 40 percent, below the 50 of command 2. MP 30 is 60
    // percent, so neither fires. The refused cases from the MP cost on have HP 10, which would
    // fire command 1 if the check under test did not stop it.
    const struct {
        const char* what;
        uint64_t petId;
        int32_t hp, mp;
        uint8_t ban;
        bool pawnThere;
        int32_t result;
        uint16_t index;  // of the command that fired
    } cases[] = {
        {"HP low: the first command", 77, 29, 40, 0, true, 0, 1},
        {"HP fine, MP low: the second", 77, 30, 20, 0, true, 0, 2},
        {"neither fires", 77, 30, 30, 0, true, -1, 0},
        {"MP below the cost", 77, 10, 4, 0, true, -1, 0},
        {"banned by the skill's flags", 77, 10, 40, 0x08, true, -1, 0},
        {"other ban bits", 77, 10, 40, 0x20, true, 0, 1},
        {"no pawn", 77, 10, 40, 0, false, -1, 0},
        {"not the player's pet", 78, 10, 40, 0, true, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pets.pet.nCurHP = c.hp;
        pets.pet.nCurMP = c.mp;
        pawn->m_byBanState = c.ban;
        s_pPawn = c.pawnThere ? pawn.get() : nullptr;
        // Starts as null in each pass, so a refused call that wrote to it would be noticed.
        const SPetBotAISkillCmd* fired = nullptr;
        EXPECT_EQ(m_pPets->CanUsePetSkillAutoly(&skill, fired, c.petId), c.result);
        if (c.result == 0) {
            ASSERT_NE(fired, nullptr);
            EXPECT_EQ(fired->wAIIndex, c.index);
        } else {
            EXPECT_EQ(fired, nullptr) << "out stays untouched";
        }
    }
    // A level the kind lacks: conditions 1-4 never fire.
    pets.pet.byLevel = 9;
    // HP 1 and MP 40 would satisfy command 1 and the cost, and the last case left the pawn present
    // and not banned. What remains to refuse the skill is the missing record for level 9.
    pets.pet.nCurHP = 1;
    pets.pet.nCurMP = 40;
    const SPetBotAISkillCmd* fired = nullptr;
    EXPECT_EQ(m_pPets->CanUsePetSkillAutoly(&skill, fired, 77), -1);
    skill.wSkillID = 110;  // no commands
    EXPECT_EQ(m_pPets->CanUsePetSkillAutoly(&skill, fired, 77), -1);
}

TEST_F(PetTablesTest, EvolutionFusionAndTalentTablesLoadWithTheirSwitch) {
    WriteGood();
    for (bool fuse : {false, true}) {
        SCOPED_TRACE(fuse);
        Switches().Set(FO_ENABLEPETFUSE, fuse ? 1 : 0);
        // Empties the tables that depend on the switch before each pass, so what is found or
        // missing below comes from this pass's Init alone.
        m_pPets->ClearPetTalentInfo();
        m_pPets->ClearPetFuseInfo();
        m_pPets->ClearPetGroupTalentInfo();
        ASSERT_EQ(m_pPets->Init(), 0);
        // The evolution tables load with the switch on or off, so these checks stand before the
        // branch.
        ASSERT_NE(m_pPets->GetPetEvoInfo(54), nullptr);
        EXPECT_EQ(m_pPets->GetPetEvoInfo(54)->nEvoKind, 55);
        EXPECT_EQ(m_pPets->GetPetEvoInfo(54)->nMoney, 1000);
        EXPECT_EQ(m_pPets->GetPetEvoInfo(54)->nNeedLevel, 3);
        EXPECT_EQ(m_pPets->GetPetEvoInfo(55), nullptr);
        ASSERT_NE(m_pPets->GetPetEvoAttrInfo(55, 1), nullptr);
        EXPECT_FLOAT_EQ(m_pPets->GetPetEvoAttrInfo(55, 1)->afRate[9], 10.0f);
        EXPECT_EQ(m_pPets->GetPetEvoAttrInfo(55, 2), nullptr);
        // The fixture's own address serves as a marker that is neither null nor a real record. It
        // is only compared, never followed, and so shows whether the call wrote to the pointer.
        const SPetFuseData* fused = reinterpret_cast<const SPetFuseData*>(this);
        EXPECT_EQ(m_pPets->GetPetFuseDataByFuseKey(2, fused), fuse ? 0 : -1);
        if (!fuse) {
            EXPECT_EQ(fused, reinterpret_cast<const SPetFuseData*>(this)) << "out untouched with the switch off";
            EXPECT_TRUE(m_pPets->m_mapPetTalent.empty());
            continue;
        }
        ASSERT_NE(fused, nullptr);
        EXPECT_EQ(fused->nNeedLevel, 20);
        EXPECT_EQ(fused->vecValue, (std::vector<int32_t>{1, 2, 3}));
        EXPECT_EQ(fused->nCol4, 4);
        EXPECT_EQ(fused->nCol5, 5);
        EXPECT_EQ(fused->nNeedItemID, 2001);
        EXPECT_EQ(m_pPets->GetPetFuseDataByFuseKey(3, fused), -1);
        // With the switch on, an unknown key returns -1 and sets the pointer to null. With the
        // switch off the return value is the same but the pointer is left alone, so callers cannot
        // rely on null in both cases.
        EXPECT_EQ(fused, nullptr);
        const SPetGroupTalentData* group = nullptr;
        ASSERT_EQ(m_pPets->GetPetGroupTalentInfo(4, group), 0);
        ASSERT_EQ(group->vecTalent.size(), 2u);
        EXPECT_EQ(group->vecTalent[1]->byTalentID, 44) << "talent 300 keeps its low byte";
        EXPECT_EQ(group->vecTalent[0]->vecBonus2, (std::vector<std::pair<int32_t, int32_t>>{{1, 5}}));
        EXPECT_TRUE(group->vecTalent[0]->vecBonus1.empty());
        EXPECT_EQ(group->vecTalent[1]->vecBonus1, (std::vector<std::pair<int32_t, int32_t>>{{44, 7}}));
        EXPECT_EQ(group->strText, u"Icon");
        EXPECT_EQ(group->nGroupKind, 3);
    }
}

TEST_F(PetTablesTest, DamagedEvolutionFusionAndCommandTablesFailInit) {
    // Talent and rates lines are read into 2048 characters, fusion and group lines into 4096. The
    // fusion line of 4000 characters therefore gets through the reader and fails only because it
    // forms one column where 12 are needed. In the duplicate talent case the ids 44 and 300
    // collide because 300 is stored as 44.
    const struct {
        const char* what;
        const char* file;
        std::string text;  // empty: the file is missing
        const char16_t* line;
    } cases[] = {
        {"PetSkill column count", "Common1/Pet/PetSkill.KDat", "108\t108\t1\n",
         u"CPetManager::LoadPetSkill() Column = 3, Correct Column = 13 (line 1)"},
        {"missing PetSkill", "Common1/Pet/PetSkill.KDat", "", u"CPetManager::LoadPetSkill() PetSkillFileName"},
        {"missing commands", "ClientSide1/PetBotAISkillCmd.KDat", "",
         u"CPetManager::LoadPetBotAISkillCmd() Error!! Load File(..\\RiriData\\ClientSide1\\PetBotAISkillCmd.KDat)  Region=0"},
        {"command column count", "ClientSide1/PetBotAISkillCmd.KDat", "1\tc\t108\n",
         u"CPetManager::LoadPetBotAISkillCmd() Error!! nTokenCount(3), PETFAMILIARCOLSIZE(13) (line 1)"},
        {"extension of an unknown command", "ClientSide1/PetBotAISkillCmdExt_R0.KDat", CmdRow(9, 108, 1, 30),
         u"CPetManager::LoadPetBotAISkillCmdExtend() GetParserToken error wPetAIIndex=9"},
        {"evolution column count", "Common1/Pet/PetEvolution.KDat", "e\tn\n",
         u"CPetManager::LoadPetEvoData() Error!! nTokenCount(2), PETATTRREQPOINTCOLSIZE(14) (line 1)"},
        {"missing evolution", "Common1/Pet/PetEvolution.KDat", "", u"CPetManager::LoadPetEvoData() Error!! PetEvoFileName"},
        {"rates column count", "Common1/Pet/PetEvolution2.KDat", "r\t55\n",
         u"CPetManager::LoadPetEvoAttrData() Error!! nTokenCount(2), PETEVOATTRRATESIZE(14) (line 1)"},
        {"over-long rates line", "Common1/Pet/PetEvolution2.KDat", std::string(2100, 'x') + "\n", u"PetEvolution2.KDat"},
        {"over-long rates line, named", "Common1/Pet/PetEvolution2.KDat", std::string(2100, 'x') + "\n",
         u"wszBuff is too short 91, nReadLen = 2048"},
        {"over-long talent line", "Common1/Pet/PetTalent.KDat", std::string(2100, 'x') + "\n",
         u"wszBuff is too short 93, nReadLen = 2048"},
        {"over-long fuse line", "Common1/Pet/PetFuse.KDat", std::string(4100, 'x') + "\n",
         u"wszBuff is too short 93, nReadLen = 4096"},
        {"a fuse line of 4000 fits, then its columns fail", "Common1/Pet/PetFuse.KDat", std::string(4000, 'x') + "\n",
         u"CPetManager::LoadPetFuseData() Error!! 程式需求欄位[12] != 表格欄位(1) (line 1)"},
        {"over-long group line", "Common1/Pet/PetGroupTalent.KDat", std::string(4100, 'x') + "\n",
         u"wszBuff is too short 93, nReadLen = 4096"},
        {"duplicate talent", "Common1/Pet/PetTalent.KDat", "44\t1\t0\n300\t0\t2\n",
         u"CPetManager::LoadPetTalentData() 有重複TalentID[44]!! (line 2)"},
        {"talent column count", "Common1/Pet/PetTalent.KDat", "1\t2\n",
         u"CPetManager::LoadPetTalentData() Error!! 程式需求欄位[3] != 表格欄位(2) (line 1)"},
        {"duplicate fuse key", "Common1/Pet/PetFuse.KDat", FuseRow(10, 1) + FuseRow(30, 1),
         u"CPetManager::LoadPetFuseData() 有重複等級融合資料[30]!! (line 2)"},
        {"missing fuse table", "Common1/Pet/PetFuse.KDat", "",
         u"CPetManager::LoadPetFuseData() Error!! Can`t Find File[..\\RiriData\\Common1\\Pet\\PetFuse.KDat]"},
        {"group with an unknown talent", "Common1/Pet/PetGroupTalent.KDat", "4\t1,45\tIcon\t3\n",
         u"CPetManager::GetPetGrouoTalentParserToken() 無法識別的寵物Talent群組[4] ID!!"},
        {"group twice", "Common1/Pet/PetGroupTalent.KDat", "4\t1\tIcon\t3\n4\t44\tIcon\t1\n",
         u"CPetManager::LoadPetGroupTalentData() 有重複ID 寵物轉盤群組資料[4]!! (line 2)"},
    };
    // Fusion, talent and group tables are read only with this switch on. Without it their damaged
    // files would go unnoticed and Init would succeed.
    Switches().Set(FO_ENABLEPETFUSE, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteGood();
        // The good set does not include this file, so writing that set again does not undo the
        // extension case. Left in place, it would make Init fail for the later cases too.
        std::filesystem::remove(m_Tree.Path("RiriData/ClientSide1/PetBotAISkillCmdExt_R0.KDat"));
        const std::string path = std::string("RiriData/") + c.file;
        if (c.text.empty()) std::filesystem::remove(m_Tree.Path(path));
        else Write(path, c.text);
        KLogCapture log;
        EXPECT_EQ(m_pPets->Init(), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
}

TEST_F(PetTablesTest, CapsAndPredictions) {
    // Kind 54 of levels 1-3 (HP coefficient 100, 120, 140; MP 50; the
    // attribute coefficients 1-8 in table order), evolving into 55 (level 2
    // only, HP 200) by type 1 (rates 1-10).
    WriteGood();
    ASSERT_EQ(m_pPets->Init(), 0);
    SPetAttrInfo pet;
    pet.wKindID = 54;
    pet.fQuality = 1.5f;
    // The growth factors run from 0.1 to 1.0 and the current values from 10 to 100. All ten
    // differ, so reading a wrong index changes the result.
    for (int32_t k = 0; k < 10; ++k) {
        pet.afGrowthFactor[k] = float(k + 1) / 10.0f;
        pet.afAttrValue[k] = float(10 * (k + 1));
    }
    float caps[10];
    ASSERT_EQ(m_pPets->GetMaxFeedAttFoodValue(&pet, caps), 0);
    // Kind 54 starts at level 3 (its second run): min = max, one tenth of
    // the starting coefficients, unscaled.
    const float startOnly[10] = {0.1f, 0.3f, 0.7f, 0.5f, 0.2f, 0.4f, 0.8f, 0.6f, 14.0f, 5.0f};
    // The results are not in table order: the coefficients appear as 1, 3, 7, 5, 2, 4, 8, 6,
    // followed by HP and MP. HP is 140 / 10 = 14 from level 3, the only level of the second run.
    for (int32_t k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(caps[k], startOnly[k]) << k;
    // A kind of levels 1-3 in one run: each level above the first adds its
    // coefficient x growth x quality; a missing level fails with all 0.
    Write("RiriData/Common1/Pet/PetAttr.KDat", AttrRow(54, 1, 100, "108") + AttrRow(54, 2, 120, "108") +
                                                   AttrRow(54, 3, 140, "108") + AttrRow(55, 2, 200, "109") +
                                                   AttrRow(56, 1, 100, "108") + AttrRow(56, 3, 100, "108"));
    ASSERT_EQ(m_pPets->LoadPetData(), 0);
    ASSERT_EQ(m_pPets->GetMaxFeedAttFoodValue(&pet, caps), 0);
    // Physical attack: coefficient 1, growth 0.1: (1 + 2 x 1 x 0.1 x 1.5) / 10.
    EXPECT_FLOAT_EQ(caps[0], (1.0f + 2 * 1.0f * 0.1f * 1.5f) / 10.0f);
    // Physical accuracy (record 2): coefficient 7, growth order 3 (0.4).
    EXPECT_FLOAT_EQ(caps[2], (7.0f + 2 * 7.0f * 0.4f * 1.5f) / 10.0f);
    // HP takes the coefficient of each level: (100 + 260 x 0.9 x 1.5) / 10 = 45.1. MP is the same
    // at every level and gives (50 + 150) / 10 = 20.
    EXPECT_FLOAT_EQ(caps[8], (100.0f + (120.0f + 140.0f) * 0.9f * 1.5f) / 10.0f);
    EXPECT_FLOAT_EQ(caps[9], (50.0f + 2 * 50.0f * 1.0f * 1.5f) / 10.0f) << "MP sums MP x MP growth";
    // Kind 56 has levels 1 and 3 but no level 2. The array still holds the results for kind 54, so
    // the zeros checked next must have been written by the failing call.
    pet.wKindID = 56;
    EXPECT_EQ(m_pPets->GetMaxFeedAttFoodValue(&pet, caps), -1);
    for (float cap : caps) EXPECT_EQ(cap, 0.0f);
    EXPECT_EQ(m_pPets->GetMaxFeedAttFoodValue(nullptr, caps), -1);

    // The prediction of evolution type 1 into kind 55 at its first level 2.
    pet.wKindID = 54;
    pet.byPotentialLev = 5;
    pet.awFeedLev[0] = 50;
    // The first element always uses the factor 1.2. The second uses 1.2 x 2/3 = 0.8 without an
    // item bonus, and a bonus of 400 adds 0.4, which closes the gap between the two.
    const struct {
        int32_t itemBonus;
        double lowShare;  // the second element's rate part against the first's
    } bonuses[] = {{400, 1.0}, {0, 2.0 / 3.0}};
    for (const auto& b : bonuses) {
        SCOPED_TRACE(b.itemBonus);
        // The output is ten pairs, a high and a low value for each attribute, with HP as the first
        // pair.
        double out[20] = {};
        ASSERT_EQ(m_pPets->GetPetPredictValue(1, b.itemBonus, &pet, out), 0);
        // HP pair: rate 1 x 200 x 1.5, no bonuses.
        const double hpRate = double(1.0f * 1200.0f / 1000.0f * 200.0f * 1.5f);
        // HP comes to 1 x 1.2 x 200 x 1.5 = 360, plus the pet's present 90, so 450. Without an
        // item bonus the low value is 240 + 90 = 330; the share applies to the rate part and not
        // to the present value.
        EXPECT_NEAR(out[0], hpRate + 90.0, 1e-3);
        EXPECT_NEAR(out[1] - 90.0, hpRate * b.lowShare, 1e-3);
        // Physical attack (pair 2): rate 3 x coefficient 1 x 1.5 + 10, the
        // step bonus 10 x 5 / 10 x 0.2 and the feeding bonus twice
        // (cap (1 + 0.3) / 10 x 50 / 100).
        const double paRate = double(3.0f * 1200.0f / 1000.0f * 1.0f * 1.5f);
        const double fed = double((1.0f + 2 * 1.0f * 0.1f * 1.5f) / 10.0f) * 50.0 / 100.0;
        // The parts are 5.4 + 10 + 1 + 2 x 0.065 = 16.53. Only the 5.4 shrinks in the low value:
        // without an item bonus it becomes 3.6, giving 14.73.
        EXPECT_NEAR(out[4], paRate + 10.0 + 1.0 + 2 * fed, 1e-4);
        EXPECT_NEAR(out[5] - 10.0 - 1.0 - 2 * fed, paRate * b.lowShare, 1e-4);
    }
    double out[20] = {};
    // With the potential level and the feeding level both 0, their two bonuses vanish and 5.4 + 10
    // = 15.4 remains.
    pet.byPotentialLev = 0;
    pet.awFeedLev[0] = 0;
    ASSERT_EQ(m_pPets->GetPetPredictValue(1, 400, &pet, out), 0);
    EXPECT_NEAR(out[4], double(3.0f * 1200.0f / 1000.0f * 1.0f * 1.5f) + 10.0, 1e-4) << "no step, no feeding";
    EXPECT_EQ(m_pPets->GetPetPredictValue(2, 0, &pet, out), -1) << "no rates for type 2";
    // Kind 55 is where the evolution leads and has rates, but no row starts from it. The
    // prediction needs the row of the present kind first, so it fails here.
    pet.wKindID = 55;
    EXPECT_EQ(m_pPets->GetPetPredictValue(1, 0, &pet, out), -1) << "kind 55 has no evolution row";
    EXPECT_EQ(m_pPets->GetPetPredictValue(1, 0, nullptr, out), -1);
}

}  // namespace
