// What the character data asks of the skills area through
// base/CharacterSkillHooks.h answers the skill area's own states, shortcut
// set and state records, and nothing without them.
#include <gtest/gtest.h>

#include <initializer_list>

#include "base/CharacterSkillHooks.h"
#include "skills/PlayerShortcut.h"
#include "skills/PlayerSkillState.h"
#include "skills/StateManager.h"

namespace {

using SkillHooks = SCharacterSkillHooks;

// Builds small skill states by hand and checks what the hooks read from them, with a null pointer
// tried on each hook as well. StatesOf appends one entry per id in the order given, keeping
// duplicates, and an empty list gives a state with no entries. Only wStateID is filled in, as the
// lookups are by id.
SPlayerSkillAreaState StatesOf(std::initializer_list<uint16_t> ids) {
    SPlayerSkillAreaState state;
    for (uint16_t id : ids) {
        SPlayerSkillState entry;
        entry.wStateID = id;
        state.m_vecSkillState.PushBack(entry);
    }
    return state;
}

TEST(CharacterSkillHooksTest, StatesAnswerTheSkillAreasList) {
    struct SCase {
        // The list does not own its ids; their array lives as long as the cases array initialised
        // from it, so an SCase must not be copied out of this test.
        std::initializer_list<uint16_t> held;
        uint16_t asked;
        bool has;
    };
    // The ids asked for sit in the middle, at the end, or in a gap: 4 falls between 3 and 9. In
    // the last case 0 counts as an ordinary id once it is held.
    const SCase cases[] = {
        {{}, 5, false},
        {{5}, 5, true},
        {{3, 9, 12}, 9, true},
        {{3, 9, 12}, 12, true},
        {{3, 9, 12}, 4, false},
        {{0}, 0, true},
    };
    for (const SCase& c : cases) {
        const SPlayerSkillAreaState state = StatesOf(c.held);
        EXPECT_EQ(SkillHooks::SkillStateCount(&state), int32_t(c.held.size()));
        EXPECT_EQ(SkillHooks::HasSkillState(&state, c.asked), c.has) << c.asked;
    }
    EXPECT_EQ(SkillHooks::SkillStateCount(nullptr), 0);
    // Asks for 0, which {0} does hold, so null must read as an empty list and not as a zero entry.
    EXPECT_FALSE(SkillHooks::HasSkillState(nullptr, 0));
}

TEST(CharacterSkillHooksTest, RefreshNeedsAShortcutSet) {
    EXPECT_FALSE(SkillHooks::RefreshShortcutStateAll(nullptr, 1));
    CPlayerShortcut shortcuts;
    EXPECT_TRUE(SkillHooks::RefreshShortcutStateAll(&shortcuts, 1));
}

TEST(CharacterSkillHooksTest, AStatesIdIsTheRecordsOwnAndNoStatesIsZero) {
    // 0xFFFF is the top of the range and would come back as -1 through a signed 16-bit value.
    for (uint16_t id : {uint16_t(1), uint16_t(812), uint16_t(0xFFFF)}) {
        SStateData state;
        state.wStateID = id;
        EXPECT_EQ(SkillHooks::StateID(&state), state.wStateID) << id;
    }
    EXPECT_EQ(SkillHooks::StateID(nullptr), 0);
}

}  // namespace
