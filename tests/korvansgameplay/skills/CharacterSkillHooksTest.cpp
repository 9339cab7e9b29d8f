// What the character area reads of a state record through
// base/CharacterSkillHooks.h: a state's id is the record's own, no state's
// is 0.
#include <gtest/gtest.h>

#include "base/CharacterSkillHooks.h"
#include "skills/StateManager.h"

TEST(CharacterSkillHooks, AStatesIdIsTheRecordsOwnAndNoStatesIsZero) {
    for (uint16_t id : {uint16_t(1), uint16_t(812), uint16_t(0xFFFF)}) {
        SStateData state;
        state.wStateID = id;
        EXPECT_EQ(SCharacterSkillHooks::StateID(&state), state.wStateID) << id;
    }
    EXPECT_EQ(SCharacterSkillHooks::StateID(nullptr), 0);
}
