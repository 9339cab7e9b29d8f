// The sample scene's screenshot and end follow the frame times alone, as
// the client's main loop hands them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/SampleSceneSchedule.h"

namespace {

struct SceneRun {
    int shotFrame = -1;  // index of the frame the screenshot was due on
    int shots = 0;
    int lastFrame = -1;  // the frame after which the scene was over
};

// The scene's frames (the board's 0.5 s in, 1 s hold, 2 s out) until it is
// over or the frame times run out; the last frame time repeats 'tail' times.
SceneRun RunScene(const std::vector<double>& frames, int tail, double sceneSeconds) {
    CSampleSceneSchedule schedule(0.5, 1.0, 2.0, sceneSeconds);
    SceneRun run;
    const int count = int(frames.size()) + tail;
    for (int i = 0; i < count && !schedule.Over(); ++i) {
        if (schedule.AfterFrame(frames[std::min(size_t(i), frames.size() - 1)])) {
            ++run.shots;
            if (run.shotFrame < 0) run.shotFrame = i;
        }
        if (schedule.Over()) run.lastFrame = i;
    }
    return run;
}

TEST(SampleSceneSchedule, TheScreenshotIsDueOnTheFirstFrameAtOrPastTheHalfWayFadeWhateverTheFrameTimes) {
    const double kFrame = 1.0 / 64.0;  // exact in binary
    std::vector<double> slowOverTheFade(96, kFrame);  // 1.5 s: the hold has just ended
    slowOverTheFade.push_back(3.0);
    slowOverTheFade.push_back(kFrame);
    struct Case {
        const char* what;
        std::vector<double> frames;
        int tail;
        double sceneSeconds;
        int shotFrame, lastFrame;
    } cases[] = {
        // 2.5 s after 160 frames, 4.5 s after 288.
        {"steady frames", {kFrame}, 400, 4.5, 159, 287},
        // Half a second a frame (a machine at a load of 30).
        {"two frames a second", {0.5}, 20, 4.5, 4, 8},
        // One frame spans the whole scene (the board is still in its first
        // phase: it steps one phase a frame).
        {"one slow first frame", {10.0, kFrame}, 20, 4.5, 0, 0},
        // One frame from the end of the hold over the whole fade-out.
        {"one slow frame over the fade", slowOverTheFade, 20, 4.5, 96, 96},
        // A scene shorter than the fade still waits for its screenshot.
        {"a one-second scene", {0.25}, 20, 1.0, 9, 9},
        // A scene of no length runs until the window is closed.
        {"until the window is closed", {0.25}, 4000, 0.0, 9, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SceneRun run = RunScene(c.frames, c.tail, c.sceneSeconds);
        EXPECT_EQ(run.shots, 1);
        EXPECT_EQ(run.shotFrame, c.shotFrame);
        EXPECT_EQ(run.lastFrame, c.lastFrame);
    }
}

TEST(SampleSceneSchedule, FramesOfNoTimeOrNegativeTimeDoNotMoveTheScene) {
    CSampleSceneSchedule schedule(0.5, 1.0, 2.0, 4.5);
    for (double dt : {0.0, -3.0, 0.0}) EXPECT_FALSE(schedule.AfterFrame(dt));
    EXPECT_EQ(schedule.Elapsed(), 0.0);
    EXPECT_FALSE(schedule.Over());
    EXPECT_TRUE(schedule.AfterFrame(2.5));
}

}  // namespace
