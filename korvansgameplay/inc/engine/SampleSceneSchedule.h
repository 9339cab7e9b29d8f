#pragma once
// When the client's sample scene takes its screenshot and when it ends.
//
// The scene: the loading board fades in over the level, holds and fades out
// again (the entering board of the game is already in: its in and hold
// phases are 0). The screenshot is taken on the first frame at or past the half-way
// point of the fade-out, and the scene ends once its time has run and the
// screenshot is taken. Only the frame times the main loop hands in count,
// never the wall clock, so a loaded machine whose one slow frame spans the
// whole fade still gets its screenshot (of what that frame drew) and its
// clean end:
//
//     CSampleSceneSchedule schedule(0.5, 1.0, 2.0, 4.5);
//     while (!schedule.Over()) {
//         ... Process, TickAll(dt), RenderAll ...
//         if (schedule.AfterFrame(dt)) ScreenShot();
//     }
//
// The scene's time, not the board's phase, decides: the board steps at most
// one phase per frame, so after a slow frame it lags behind the time (its
// own half-way point can come after the scene's end), and it is never
// ahead of it.
//
// Main thread only.
class CSampleSceneSchedule {
public:
    // The board's phase durations and the scene's length in seconds; a
    // length of 0 or less keeps the scene until the window is closed.
    CSampleSceneSchedule(double boardIn, double boardHold, double boardOut, double sceneSeconds);

    // Counts one frame. True on the one frame the screenshot is due: the
    // first at which the scene's time has reached the half-way point of the
    // fade-out.
    bool AfterFrame(double frameSeconds);
    // The scene's time has run and the screenshot was due.
    bool Over() const;

    double Elapsed() const { return m_dElapsed; }
    // Scene time of the fade-out's half-way point: in + hold + out / 2.
    double HalfOutTime() const { return m_dHalfOut; }

private:
    double m_dHalfOut;
    double m_dSceneSeconds;
    double m_dElapsed = 0.0;
    bool m_bShotDue = false;
};
