// The appearance windows' doll preview: per-tick turning with wrap, the
// release stopping the turn, and the projection built once.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "npc/KPlayerDollPreview.h"

namespace {

// Turning is a small state: 0 still, 1 forward, 2 backward. The tick that sees the press only sets
// the state, and each later tick moves the yaw by 1024 even with no button held. So three forward
// ticks from 16384 give two steps, 18432.
TEST(PlayerDollPreviewTest, TurningIsPerTickAndWraps) {
    struct Tick {
        bool forward;
        bool backward;
        bool release;  // a turn button's click before the tick
    };
    struct Case {
        const char* name;
        int32_t startYaw;
        std::vector<Tick> ticks;
        int32_t yaw;
        int32_t state;
    };
    // A release entry is a whole tick with neither button held, preceded by the release call.
    const Tick fwd{true, false, false}, back{false, true, false}, idle{false, false, false}, release{false, false, true};
    const std::vector<Case> cases = {
        {"press starts the turn, the next tick turns", 16384, {fwd}, 16384, 1},
        {"held forward", 16384, {fwd, fwd, fwd}, 16384 + 2048, 1},
        {"held backward", 16384, {back, back}, 16384 - 1024, 2},
        {"forward wins", 0, {{true, true, false}, idle}, 1024, 1},
        {"turning goes on until the release", 0, {fwd, idle, idle}, 2048, 1},
        {"release stops at once", 0, {fwd, fwd, release, idle}, 1024, 0},
        {"past 65535 continues from 0", 64512, {fwd, fwd}, 0, 1},
        {"just below the top", 63488, {fwd, fwd}, 64512, 1},
        {"below 0 continues from the top", 512, {back, back}, 65024, 2},
        {"a full turn in 64 ticks", 100, std::vector<Tick>(65, fwd), 100, 1},
    };
    for (const Case& c : cases) {
        KPlayerDollPreview preview(c.startYaw);
        for (const Tick& t : c.ticks) {
            // The release has to come before the tick. From 0 with two forward ticks the yaw is
            // 1024; ticking first would add another step and end at 2048.
            if (t.release) preview.ReleaseTurn();
            preview.TickTurn(t.forward, t.backward);
            // Checked after each tick, so a yaw that leaves 0 to 65535 in the middle of a sequence
            // fails even when the final value is right.
            EXPECT_GE(preview.m_nYaw, 0) << c.name;
            EXPECT_LE(preview.m_nYaw, 65535) << c.name;
        }
        EXPECT_EQ(preview.m_nYaw, c.yaw) << c.name;
        EXPECT_EQ(preview.m_nTurnState, c.state) << c.name;
    }
}

TEST(PlayerDollPreviewTest, ProjectionIsLeftHandedVerticalAndBuiltOnce) {
    struct Case {
        float width, height;
    };
    for (const Case& c : std::vector<Case>{{1024, 768}, {256, 256}}) {
        KPlayerDollPreview preview;
        EXPECT_FALSE(preview.HasProjection());
        // A copy, so the last comparison below is against the values of this first call.
        const KMatrix m = preview.Projection(c.width, c.height);
        EXPECT_TRUE(preview.HasProjection());
        // The angle is the full vertical field of view in radians, about 60 degrees, which makes
        // yScale about 1.732.
        const float yScale = 1.0f / std::tan(1.0471731f / 2.0f);
        EXPECT_FLOAT_EQ(m.m[1][1], yScale);
        // The horizontal scale shrinks with the aspect ratio: 1024 by 768 gives about 1.299, while
        // a square view gives the same scale both ways.
        EXPECT_FLOAT_EQ(m.m[0][0], yScale * c.height / c.width);
        // This is far / (far - near) with near 1 and far 11000; the entry checked next is the same
        // value times -near.
        EXPECT_FLOAT_EQ(m.m[2][2], 11000.0f / 10999.0f);
        EXPECT_FLOAT_EQ(m.m[3][2], -11000.0f / 10999.0f);
        // A positive 1 copies the view depth into w, which is what makes the matrix left-handed; a
        // right-handed one has -1 here.
        EXPECT_FLOAT_EQ(m.m[2][3], 1.0f);
        EXPECT_FLOAT_EQ(m.m[3][3], 0.0f);
        // A depth at the near plane maps to 0, at the far plane to 1.
        for (auto [z, depth] : std::vector<std::pair<float, float>>{{1.0f, 0.0f}, {11000.0f, 1.0f}})
            EXPECT_NEAR((z * m.m[2][2] + m.m[3][2]) / z, depth, 1e-5f);
        // Built once: a later size does not rebuild it.
        EXPECT_FLOAT_EQ(preview.Projection(10, 1000).m[0][0], m.m[0][0]);
    }
}

}  // namespace
