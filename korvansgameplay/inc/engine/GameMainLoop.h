#pragma once
// The program's main loop with its sample scene, shared by the program
// entry (Game/GameBrowser.cpp) and the tests, which run it on the null
// device with a test clock.
//
// The engine's frame runs the current game state (start, spawn, playing,
// ... shutdown) until the shutdown state sets the quit flag or the window
// is closed. Once the game plays, the entering board fades out over the
// level (the fade-out of the default boards that entering the map asks
// for), with a screenshot half-way through its fade-out; the loop then ends
// by itself after the scene's seconds (0: when the window is closed).
//
// The frame timer starts with the loop and is resumed there (CFrameTimer::
// Resume), as after every level load and window rebuild: however long the
// start-up took, the first frame steps one frame, so the board's fade and
// the scene's time run from the first frame of play.
//
//     SSampleSceneRun run;
//     run.dSceneSeconds = 4.5;
//     const int exitCode = RunMainLoop(engine, viewport, &run);
//     if (exitCode != 0 && !run.strFailure.empty()) ... tell the player
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "core/KBasicString.h"

class KGamePlayEngine;
class KViewport;

struct SSampleSceneRun {
    // The scene's length in seconds of the frame timer (0: until the window
    // is closed).
    double dSceneSeconds = 4.5;
    // The frame step in milliseconds of game time, the same every pass
    // (CFrameTimer::SetFixedStep), or 0: each pass steps the time the clock
    // says went by. A played session fixes it, so that what it sees at a
    // pass (where a walk of N passes ends, the time of day that lights the
    // scene) does not depend on how fast the machine draws.
    uint32_t dwFixedStepMs = 0;
    // Called at the start of every pass with the pass's number (0 first),
    // before the window's messages: tests move their clock and post
    // messages here. Empty in the program.
    std::function<void(int32_t pass)> fnBeforePass;
    // Called once a pass's frame is drawn, before it is shown (a played
    // session takes its screenshots here). Empty in the program.
    std::function<void()> fnAfterRender;
    // Asked after fnBeforePass: whether this pass's frame is drawn (empty:
    // every one is). A frame not drawn is played as ever (the game ticks,
    // every render call runs, so what is updated while drawing still is),
    // but the device clears, draws and presents nothing into the back
    // buffer (KRenderInterface::SetFramesDrawn). A played session draws only
    // the frames its steps look at.
    std::function<bool()> fnDrawFrame;
    // With a fixed step: each pass takes at least that step of wall-clock
    // time (the loop sleeps what is left), as on a machine that draws
    // 1000 / dwFixedStepMs frames a second; the wall-clock times of the
    // world around (the servers, the loaders, what the engine times with
    // the performance counter) then keep their pace against the game's.
    bool bPaceToFixedStep = false;
    // With bPaceToFixedStep: asked after fnBeforePass, whether this pass
    // keeps that pace (empty: every one does). A played session lets the
    // stretch that waits for no server run unpaced.
    std::function<bool()> fnPacePass;

    // ---- what the run did ----
    // The screenshot's file name (empty: none was taken).
    KBasicString strScreenShot;
    // The scene's time and the board's alpha when the screenshot was taken.
    double dShotSceneTime = 0.0;
    int32_t nShotBoardAlpha = 0;
    // The board was gone (faded out) when the loop ended.
    bool bBoardFadedOut = false;
    // Why the loop failed (already logged), for the player.
    std::u16string strFailure;
};

// Runs the main loop until the quit flag, a quit message or the scene's
// end. The exit code: 0 (or a quit message's code), or 1 when the
// screenshot could not be written or the window could not be rebuilt (the
// reason in run->strFailure).
int RunMainLoop(KGamePlayEngine* engine, KViewport& viewport, SSampleSceneRun* run);
