// The pet tables' face for the player's sums (base/PetTalentHooks.h): a
// group talent's kind and the column-1 pairs of its talents, in order.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "KSingletonScope.h"
#include "base/PetTalentHooks.h"
#include "pets/PetManager.h"

namespace {

using BonusPairs = std::vector<std::pair<int32_t, int32_t>>;

TEST(PetTalentHooksTest, AnswersAGroupsKindAndTheColumnOneBonusesOfItsTalents) {
    KSingletonScope singletons;
    CPetManager* pets = singletons.Fresh<CPetManager>();
    auto talent = [pets](uint32_t id, BonusPairs first, BonusPairs second) {
        auto t = std::make_unique<SPetTalentData>();
        t->vecBonus1 = std::move(first);
        t->vecBonus2 = std::move(second);
        const SPetTalentData* raw = t.get();
        pets->m_mapPetTalent[id] = std::move(t);
        return raw;
    };
    const SPetTalentData* strong = talent(1, {{45, 250}, {12, 4}}, {{11, 99}});
    const SPetTalentData* swift = talent(2, {{44, 7}}, {{13, 1}});
    auto group = std::make_unique<SPetGroupTalentData>();
    group->nGroupKind = 3;
    group->vecTalent = {swift, nullptr, strong};  // a missing talent is skipped
    pets->m_mapPetGroupTalent[20] = std::move(group);
    pets->m_mapPetGroupTalent[21] = nullptr;  // a row without its record

    const struct {
        uint32_t m_nGroup;
        bool m_bKnown;
        int32_t m_nKind;
        BonusPairs m_vecWant;
    } cases[] = {
        {20, true, 3, {{44, 7}, {45, 250}, {12, 4}}},
        {21, false, 0, {}},
        {99, false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_nGroup);
        int32_t kind = -1;
        BonusPairs bonuses{{1, 1}};  // what an earlier group left
        EXPECT_EQ(SPetTalentHooks::GroupTalentBonuses1(c.m_nGroup, kind, bonuses), c.m_bKnown);
        EXPECT_EQ(kind, c.m_nKind);
        EXPECT_EQ(bonuses, c.m_vecWant);
    }
}

}  // namespace
