// The sample tree's manufacture, siege and poison tables load with the item
// table and keep the rows a player of the sample may make; each siege
// formula's guild skill has its row at the formula's level.
#include <gtest/gtest.h>

#include "SampleTreeTestSupport.h"
#include "KLogCapture.h"
#include "base/StringInfoManager.h"
#include "character/CareerManager.h"
#include "guild/GuildSkillManager.h"
#include "items/ItemManager.h"
#include "items/ItemManufactureManager.h"
#include "items/PoisonManufactureManager.h"
#include "items/SiegeManufactureManager.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"

namespace {

class ManufactureSampleTree : public SampleTreeTest {};

TEST_P(ManufactureSampleTree, TheTablesLoadWithTheItemsAndKeepThePlayableRows) {
    KLogCapture log;
    ASSERT_TRUE(LoadSampleBase(log));
    // The item table names skills, talents and careers.
    ASSERT_EQ(m_Singletons.Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CCareerManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CStateManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CTalentManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CSkillManager>()->Init(), 0) << log.Dump();
    CItemManufactureManager* manufact = m_Singletons.Fresh<CItemManufactureManager>();
    CSiegeManufactureManager* siege = m_Singletons.Fresh<CSiegeManufactureManager>();
    ASSERT_EQ(m_Singletons.Fresh<CItemManager>()->Init(), 0) << log.Dump();
    CPoisonManufactureManager* poison = m_Singletons.Fresh<CPoisonManufactureManager>();
    ASSERT_EQ(poison->Init(), 0) << log.Dump();

    // Smithing (flag 8) with its sub product; the life skill of flag 17
    // without the charm of a race the sample does not release; the
    // blueprint's row (open in version 1); one talent formula.
    EXPECT_EQ(manufact->GetManufactFormulaSize(1, 8, 1), 1);
    const SItemManufactData* row = nullptr;
    ASSERT_EQ(manufact->GetManufactDataByIDIndex(1, 0, 1, 0, row), 0);
    EXPECT_EQ(row->vecSubProduct.Count(), 1);
    EXPECT_EQ(manufact->GetManufactFormulaSize(1, 17, 2), 2);
    ASSERT_EQ(manufact->GetManufactDataByIDIndex(1, 0, 2, 1, row), 0);
    EXPECT_EQ(row->vecMainProduct.Count(), 2);
    EXPECT_EQ(row->nOptionCount, 2);
    EXPECT_EQ(manufact->GetManufactFormulaSize(1, 18, 2), 1);
    EXPECT_EQ(manufact->GetManufactFormulaSize(1, 22, 3), 1);
    EXPECT_EQ(manufact->FormulaCount(), 5);

    // The rams (guild skill 900) and the ballistae (901), each named in the
    // combo by a string of its own; the rams' second formula needs level 3.
    ASSERT_EQ(siege->KindSkillIds().Count(), 2);
    ASSERT_EQ(siege->KindStringIds().Count(), 2);
    CStringInfoManager* strings = CStringInfoManager::Instance();
    const struct {
        uint16_t skill;
        const char16_t* name;
        std::vector<std::pair<int32_t, int32_t>> levelsAndCounts;
        std::vector<uint32_t> products;
    } kinds[] = {{900, u"Rams", {{0, 0}, {1, 1}, {2, 1}, {3, 2}}, {2705, 2706}},
                 {901, u"Ballistae", {{0, 0}, {1, 1}, {3, 1}}, {2707}}};
    CGuildSkillManager* guildSkills = m_Singletons.Fresh<CGuildSkillManager>();
    ASSERT_EQ(guildSkills->LoadGuildSkillInfo(), 0) << log.Dump();
    for (int32_t kind = 1; kind <= 2; ++kind) {
        const auto& want = kinds[kind - 1];
        EXPECT_EQ(siege->KindSkillIds()[kind - 1], want.skill);
        KBasicString name;
        ASSERT_EQ(strings->GetStringInfoData(uint32_t(siege->KindStringIds()[kind - 1]), name), 0) << kind;
        EXPECT_EQ(name.View(), want.name);
        for (const auto& [level, count] : want.levelsAndCounts)
            EXPECT_EQ(siege->CountFormulasUpToLevel(kind, level), count) << "kind " << kind << " level " << level;
        for (int32_t index = 0; index < int32_t(want.products.size()); ++index) {
            const SSiegeManufactData* formula = nullptr;
            ASSERT_EQ(siege->GetManufactDataByIDIndex(kind, 0, 0, index, formula), 0) << kind << "/" << index;
            ASSERT_EQ(formula->vecMainProduct.Count(), 1);
            EXPECT_EQ(formula->vecMainProduct[0].unItemID, want.products[size_t(index)]);
            const SITEMATTR* product = nullptr;
            EXPECT_EQ(CItemManager::Instance()->GetItemData(formula->vecMainProduct[0].unItemID, product), 0);
            EXPECT_GE(formula->nOptionCount, 1);
            EXPECT_TRUE(guildSkills->IsGuildSkill(want.skill, formula->byReqGuildSkillLev))
                << "no guild skill row " << want.skill << " level " << int(formula->byReqGuildSkillLev);
        }
    }

    const SPoisonManufactData* formula = nullptr;
    ASSERT_EQ(poison->GetPosionManuFactureData(2, 0, formula), 0);
    EXPECT_EQ(formula->vecpPosionRequire.Count(), 2);
    EXPECT_EQ(poison->FormulaCount(), 2);
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();
}

// The forms whose string tables the sample carries (region 3 has none).
INSTANTIATE_TEST_SUITE_P(Forms, ManufactureSampleTree,
                         ::testing::Values(SSampleTreeForm{"Plain", 0, false}, SSampleTreeForm{"Region1", 1, false},
                                           SSampleTreeForm{"Region2", 2, false}, SSampleTreeForm{"Region6", 6, false},
                                           SSampleTreeForm{"DataPack", 0, true}),
                         SampleTreeFormName);

}  // namespace
