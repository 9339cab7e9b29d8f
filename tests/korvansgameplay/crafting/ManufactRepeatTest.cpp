#include <gtest/gtest.h>

#include <cstdint>

#include "crafting/ManufactRepeat.h"

namespace {

TEST(ManufactRepeatTest, RepetitionsFromTheRunsTheMaterialsAllow) {
    struct Case {
        int32_t runs;
        SManufactRepeat expected;
    };
    const Case cases[] = {
        {250, {1, 99}},  // plenty of materials: capped at 99
        {999, {1, 99}},  // a formula without materials
        {100, {1, 99}},
        {99, {1, 99}},
        {7, {1, 7}},
        {1, {1, 1}},
        {0, {0, 0}},  // a material short
        {-1, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(ManufactRepeatFromRuns(c.runs), c.expected) << "runs " << c.runs;
}

TEST(ManufactRepeatTest, CountButtonStates) {
    struct Case {
        int32_t times, max;
        SManufactCountButtons expected;  // plus, minus, max
    };
    const Case cases[] = {
        {99, 99, {2, 0, 2}},  // at the maximum: only minus
        {1, 99, {0, 2, 0}},   // at one: plus and max
        {5, 9, {0, 0, 0}},
        {1, 1, {2, 2, 2}},
        {0, 0, {2, 2, 2}},  // nothing to make
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManufactCountButtons(c.times, c.max), c.expected) << c.times << "/" << c.max;
}

TEST(ManufactRepeatTest, SiegeAnswersByResult) {
    struct Case {
        int32_t result;
        bool special;
        SSiegeManufactAnswer expected;
    };
    const Case cases[] = {
        // Result 0 ends the run after its message instead of leaving it waiting.
        {0, false, {2350, false, -1, true, true}},
        {2, false, {2354, true, 0, false, true}},
        {2, true, {2354, true, 1, false, true}},
        {3, false, {2356, true, 0, false, true}},
        {4, false, {2360, false, -1, true, true}},
        {5, false, {2362, false, -1, true, true}},
        {6, false, {2364, false, 2, false, true}},
        {7, false, {2366, false, -1, true, true}},
        {1, false, {0, false, -1, true, false}},  // unknown: a log line and the run ends
        {8, false, {0, false, -1, true, false}},
        {255, true, {0, false, -1, true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SiegeManufactAnswer(c.result, c.special), c.expected) << "result " << c.result;
}

}  // namespace
