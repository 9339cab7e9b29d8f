// The pet tables: the sample shapes load and answer their look-ups, the
// region columns and region files, the hunger and familiarity levels of a
// value, and each damaged table failing Init with its line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../character/CharacterTableFixture.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "pets/PetManager.h"
#include "skills/SkillManager.h"

namespace {

// One PetAttr row: the same block in both region column groups unless
// `regionOneBlock` differs (then columns 17-28 hold HP `regionOneHP`).
std::string AttrRow(int pet, int level, int hp, const std::string& skills, int regionOneHP = -1) {
    std::vector<std::string> c(42, "0");
    c[0] = std::to_string(pet);
    c[1] = "pet";
    c[3] = "7";
    c[4] = std::to_string(level);
    for (int base : {5, 17}) {
        c[size_t(base)] = std::to_string(base == 17 && regionOneHP >= 0 ? regionOneHP : hp);
        c[size_t(base + 1)] = "50";
        c[size_t(base + 2)] = "2001.9";
        for (int k = 0; k < 8; ++k) c[size_t(base + 3 + k)] = std::to_string(k + 1);
        c[size_t(base + 11)] = skills;
    }
    c[31] = "1.5";
    std::string line;
    for (size_t i = 0; i < c.size(); ++i) line += (i ? "\t" : "") + c[i];
    return line + "\n";
}

class PetTablesTest : public CharacterTableTest {
protected:
    PetTablesTest() {
        m_pPets = Singletons().Fresh<CPetManager>();
        CSkillManager* skills = Singletons().Fresh<CSkillManager>();
        for (uint16_t id : {108, 109}) {
            auto* attr = new SSkillAttr;  // the manager owns its records
            attr->wSkillID = id;
            attr->byLev = 1;
            skills->m_mapSkill.InsertUnique((uint32_t(id) << 4) | 1, attr);
        }
    }
    void WriteGood() {
        Write("RiriData/Common1/Pet/PetAttr.KDat",
              "# kinds\n" + AttrRow(54, 1, 100, "108,109,0,110", 900) + AttrRow(54, 2, 120, "999") +
                  "0\tskipped like a comment\n" + AttrRow(55, 2, 200, "109") + AttrRow(54, 3, 140, "999"));
        std::string hunger = "# hunger\n";
        for (int lv = 1; lv <= 7; ++lv)
            hunger += "0\tnote\t" + std::to_string(lv) + "\t1\t2\t0\t" + (lv == 7 ? "6720;0;6721" : "6720") + "\t3\n";
        Write("RiriData/Common1/Pet/PetHunger.KDat", hunger);
        std::string familiar = "# familiarity\n";
        for (int lv = 1; lv <= 5; ++lv) familiar += "1\tnote\t" + std::to_string(lv) + "\t0\t6721\t4\n";
        Write("RiriData/Common1/Pet/PetFamiliar.KDat", familiar);
        Write("RiriData/Common1/Pet/PetEvoQuest.KDat",
              "# test\n0\tq\t1\t6720\t2\t3\t0\t0\t1\n0\tq\t2\t6721\t0\t0\t1\t1\t0\n0\tq\t3\t6721\t0\t0\t1\t2\t1\n");
        Write("RiriData/Common1/Pet/PetExp.KDat", "# exp\n1\t100\t0\n2\t400\t0\n3\t900\t0\n");
        Write("RiriData/Common1/Pet/PetMainType.KDat", "# types\n1\tbeasts\t54,55\n3\tbirds\t60\n");
    }
    CPetManager* m_pPets = nullptr;
};

TEST_F(PetTablesTest, TheTablesLoadAndAnswerTheirLookUps) {
    WriteGood();
    ASSERT_EQ(m_pPets->Init(), 0);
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
    EXPECT_EQ(m_pPets->GetMinRankLevByPetID(54), 3);
    EXPECT_EQ(m_pPets->GetMinRankLevByPetID(55), 2);
    EXPECT_EQ(m_pPets->GetMaxRankLevByPetID(99), -1);
    const struct {
        int32_t level, exp;
    } exps[] = {{-1, 0}, {0, 0}, {1, 100}, {3, 900}, {4, 0}};
    for (const auto& e : exps) EXPECT_EQ(m_pPets->GetLevMaxGetExp(e.level), e.exp) << e.level;
    EXPECT_EQ(m_pPets->GetPetMainType(54), 0);
    EXPECT_EQ(m_pPets->GetPetMainType(60), 2);
    EXPECT_EQ(m_pPets->GetPetMainType(61), 0);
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
    ASSERT_NE(m_pPets->GetFamiliarLev(), nullptr);
    EXPECT_EQ(m_pPets->GetFamiliarLev()->nQuestID, 3);
    CPetManager::s_pfnRandomIndex = [](int32_t count) { return count; };  // out of range: the first
    EXPECT_EQ(m_pPets->GetFamiliarLev()->nQuestID, 1);
    EXPECT_EQ(m_pPets->GetFamiliarLev(2)->nYesEnd, 1);
    EXPECT_EQ(m_pPets->GetFamiliarLev(9), nullptr);
}

TEST_F(PetTablesTest, RegionsPickTheColumnBlockAndTheBaseRegionTheFile) {
    WriteGood();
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
        std::filesystem::remove(m_Tree.Path("RiriData/Common1/Pet_R4/PetAttr_R4.KDat"));
        if (c.regionFile) Write("RiriData/Common1/Pet_R4/PetAttr_R4.KDat", AttrRow(54, 1, 555, "108"));
        ASSERT_EQ(m_pPets->LoadPetData(), 0);
        ASSERT_NE(m_pPets->GetPetInfoByPetID(54, 1), nullptr);
        EXPECT_FLOAT_EQ(m_pPets->GetPetInfoByPetID(54, 1)->fHP, c.hp);
    }
}

TEST_F(PetTablesTest, HungerAndFamiliarityValuesGiveTheirLevels) {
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
         u"CPetManager::LoadPetMainTypeData() ERROR PetMainType[6] outside 1-5 (line 1)"},
        {"main type 0", "PetMainType.KDat", "0\tx\t54\n",
         u"CPetManager::LoadPetMainTypeData() ERROR PetMainType[0] outside 1-5 (line 1)"},
        {"main type pet id past the table", "PetMainType.KDat", "1\tx\t65536\n",
         u"CPetManager::LoadPetMainTypeData() ERROR PetID[65536] out of range (line 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteGood();
        const std::string path = std::string("RiriData/Common1/Pet/") + c.file;
        if (c.text.empty()) std::filesystem::remove(m_Tree.Path(path));
        else Write(path, c.text);
        KLogCapture log;
        EXPECT_EQ(m_pPets->Init(), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
}

}  // namespace
