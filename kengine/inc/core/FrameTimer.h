#pragma once
// The engine's clocks: the frame timer that gives every frame its time step,
// the performance-counter clock of the main loop, the audio thread's clock,
// and sleeping. All of them read time through PlatformClock.h, so tests drive
// them with a Platform::TestClock.
#include <cstdint>

#include "core/KSingleton.h"

// The frame timer: one process-wide instance, updated once per frame.
class CFrameTimer : public KSingleton<CFrameTimer> {
    friend class KSingleton<CFrameTimer>;

public:
    // Deletes the instance (program exit); a later Instance() makes a new one.
    static void Release();

    // The longest step of the first frame after work that is not a frame
    // (Resume): one frame at 30 frames a second.
    static constexpr uint32_t kResumeStepMs = 33;

    // Starts counting from now. Returns 0.
    int Init();
    // Work that is not a frame has just ended (the start-up, a level load, a
    // window rebuild): the next step counts from now and is at most
    // kResumeStepMs, however long the machine stood still before that
    // update. Without it the first frame after a slow start would step the
    // whole start at once, and every timed thing (boards, fades, the
    // manager wheels) would jump to its end.
    void Resume();
    // Takes the time since the previous update as this frame's step (after
    // a Resume, at most kResumeStepMs); with a fixed step, that step.
    void Update();
    // Every later update steps 'stepMs' milliseconds of game time, however
    // much time the clock says went by (0: the clock's time again). A
    // scripted run so sees the same game time at the same pass on a fast
    // and on a slow machine; Init keeps the setting.
    void SetFixedStep(uint32_t stepMs) { m_dwFixedStepMs = stepMs; }

    uint32_t m_dwCurTick = 0;    // tick count (ms) of the last update
    uint32_t m_dwPrevTick = 0;   // tick count the next delta is taken from
    uint32_t m_dwRemainMs = 0;   // milliseconds not yet counted as whole seconds
    uint32_t m_dwSeconds = 0;    // whole seconds since Init
    double m_dTotalTime = 0.0;   // seconds since Init
    double m_dDeltaTime = 0.0;   // seconds of the last frame
    int32_t m_nDeltaMicro = 0;   // the last frame's milliseconds x 1000
    bool m_bResumed = false;     // the next step is bounded (Resume)
    uint32_t m_dwFixedStepMs = 0;  // each update's step (0: the clock's time)
};

// The scene's clock: the frame timer's total seconds (0 while there is no
// frame timer). What a frame shows that is timed rather than ticked (texture
// scrolls and texture animations, a movie's position, a battle's remaining
// time) reads it, so the picture moves only by the frame timer's steps: a
// scripted run on a fixed step draws the same picture at the same pass on a
// fast and on a slow machine, and a player's game, whose steps are the wall
// clock's, sees them move in real time. Main thread only.
double GetSceneSeconds();

// Seconds since the first call, from the performance counter, with
// millisecond resolution. Main thread only.
double GetElapsedSeconds();
// Seconds accumulated from the tick count since the first call; the audio
// thread's clock, with state of its own.
double GetGameSeconds();
// Forgets the first-call state of both clocks above, so that the next call
// starts them afresh (tests that install a clock of their own).
void ResetEngineClocks();

// The performance counter's frequency (low 32 bits) and value; 0 on failure.
uint32_t GetPerformanceFrequency();
int64_t GetPerformanceCounter();

// Sleeps whole milliseconds: microseconds / 1000.
void SleepMicroseconds(uint32_t microseconds);
