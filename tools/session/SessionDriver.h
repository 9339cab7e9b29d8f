#pragma once
// The driver of a played session: runs a step list (SessionScript.h)
// against the running client, one main-loop pass at a time. Everything it
// does to the client goes through the platform layer's scripted input
// (Platform::ScriptedInput: the same window messages SDL's events become);
// what it looks at is the window tree's dump, the camera (to find a world
// point on the screen), the drawn frame (screenshots, and its pixels for the
// screen checks assert-visible and assert-shot) and the test server's record
// file. It never calls game code to make something happen.
//
//     CSessionDriver driver(steps, options, client);
//     run.fnBeforePass = [&](int32_t) { driver.BeforePass(); };
//     run.fnAfterRender = [&] { driver.AfterRender(); };
//     RunMainLoop(...);
//     driver.Finish(true);   // the loop ended
//     driver.PrintSummary(stdout);
//
// A step that waits (for a window, a text, a message, a settled screen)
// has a limit in passes: its timeout=S, or the default, in seconds of game
// time (S / kSessionFrameStepMs passes; both times
// KORVANS_SESSION_TIMEOUT_SCALE when set); `frames N` has none. A slow
// machine draws its passes later but as many, so no limit of a step
// depends on its speed. The one wall-clock limit is the no-frame watch
// (StartWatch): a client that runs no main-loop pass for
// dNoFrameSeconds (times the scale) is stuck. A step that fails ends the
// session: the rest are not run, and the driver posts the platform's quit
// message.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SessionImage.h"
#include "SessionScript.h"
#include "SessionWindowTree.h"

namespace Platform {
class Window;
class StartUpWatchdog;
}

// What the driver needs of the client; the game's is SessionGameClient.h,
// tests give their own.
class ISessionClient {
public:
    virtual ~ISessionClient() = default;
    // The game window (null until it exists).
    virtual Platform::Window* Window() = 0;
    // KWindowManager::DumpWindowTree of the current layout ("" without one).
    virtual std::string WindowTree() = 0;
    // The screen point of a world point through the active camera; false
    // without a camera or behind it. With 'useGroundHeight' z is the main
    // player's height (the ground it stands on).
    virtual bool WorldToScreen(float x, float y, float z, bool useGroundHeight, int32_t* sx, int32_t* sy) = 0;
    // Saves the frame just drawn under the game path's file name; false
    // when it could not be written.
    virtual bool ScreenShot(const std::string& fileName) = 0;
    // The frame just drawn, read back from the device; false without one.
    virtual bool ReadFrame(SSessionImage* out) {
        (void)out;
        return false;
    }
    // Draws the frame again with the window of the dump's window line
    // 'dumpIndex' (SSessionWindow::nDumpIndex) left out, then once more as
    // it is, and reads both back; the window and the game are left as they
    // were. False when it cannot (no such window shown, nothing drawn).
    virtual bool DrawWithout(int32_t dumpIndex, SSessionImage* with, SSessionImage* without) {
        (void)dumpIndex, (void)with, (void)without;
        return false;
    }
    // Draws the frame again with the main player's figure (and what it
    // draws over itself: its plate, the click mark) left out, then once more
    // as it is, and reads both back; the player and the game are left as
    // they were. False when it cannot (no main player, nothing drawn).
    virtual bool DrawWithoutPlayer(SSessionImage* with, SSessionImage* without) {
        (void)with, (void)without;
        return false;
    }
    // Draws the frame again with the tutorial's pointing effect 'index'
    // (CTutorialManager's effect list, in the order shown) left out, then
    // once more as it is, and reads both back; *rect is the effect's square
    // on the screen. False (and why) when there is no such effect alive.
    virtual bool DrawWithoutTutorialEffect(int32_t index, SSessionRect* rect, SSessionImage* with,
                                           SSessionImage* without, std::string* why) {
        (void)index, (void)rect, (void)with, (void)without;
        if (why) *why = "no game to look in";
        return false;
    }
    // Draws the frame again with the main player's scene mark 'name' left
    // out ("click-marker": where a ground click sent it; "target-mark" and
    // "enemy-mark": under its target and its enemy), then once more as it
    // is, and reads both back; *rect is the mark's square on the screen.
    // False (and why) when the mark is not shown.
    virtual bool DrawWithoutSceneMark(const std::string& name, SSessionRect* rect, SSessionImage* with,
                                      SSessionImage* without, std::string* why) {
        (void)name, (void)rect, (void)with, (void)without;
        if (why) *why = "no game to look in";
        return false;
    }
    // Whether the screen has what it is about to show: no picture or mesh
    // still loading ("" or what it waits for in *why). assert-shot compares
    // only such a frame: what the loaders bring in is timed by the machine.
    virtual bool Settled(std::string* why) {
        (void)why;
        return true;
    }
    // Where the active camera stands and looks, and where the main player
    // stands, for a failed step's summary ("" when unknown).
    virtual std::string ViewText() { return {}; }
    // Whether another player of that name stands in the main player's level
    // among those a range chat line goes to (CChatManager::RangeRecipients,
    // with the main player itself); otherwise what is missing in *why.
    virtual bool PlayerInSayRange(const std::string& name, std::string* why) {
        (void)name;
        if (why) *why = "no game to look in";
        return false;
    }
    // The game's state (assert-state, and the recorder's stage lines):
    // "start", "login", "spawn", "playing", "logout", "tutorial" or
    // "shutdown"; "" when unknown.
    virtual std::string GameStateName() { return {}; }
    // The recorder's (SessionRecorder.h): the dump's window line of the
    // window a click at the point reaches, as the window manager routes it
    // (the deepest shown window there), or -1 for none (the ground).
    virtual int32_t WindowAtPoint(int32_t x, int32_t y) {
        (void)x, (void)y;
        return -1;
    }
    // The world point a click at the screen point reaches (the ground or
    // an actor, as the player's click finds it); false for none.
    virtual bool ScreenToWorld(int32_t sx, int32_t sy, float* x, float* y, float* z) {
        (void)sx, (void)sy, (void)x, (void)y, (void)z;
        return false;
    }
};


// A played session's frame step in milliseconds of game time (about 1/30 s):
// every main-loop pass of the client run with --session steps this much
// (SSampleSceneRun::dwFixedStepMs), whatever the wall clock says, so a key
// held for N passes walks as far, and the day's clock that lights the scene
// reads the same at the same pass, on a fast and on a slow machine. The
// steps' limits count passes too; only the no-frame watch reads the wall
// clock.
constexpr uint32_t kSessionFrameStepMs = 33;

struct SSessionOptions {
    std::string strScriptName;     // for the summary
    std::string strRecordFile;     // the test server's record file ("" none)
    std::string strShotFolder = "../Game/Screenshots/";  // game path the screenshots go to
    // Where assert-shot's references are (NAME.png); "" for the step list's
    // own: beside it, its name with ".refs" for ".session"
    // (tools/session/login.refs/).
    std::string strReferenceFolder;
    // assert-shot writes its frame as the reference instead of comparing
    // (run-session --update-references; KORVANS_SESSION_UPDATE_REFERENCES=1).
    bool bUpdateReferences = false;
    // The session runs in lock step with the test server (orvans
    // --session-sync): every run shows the same frame at a step, so a
    // reference is the step's first settled frame, not the first that has
    // held still for a second (which a shot of a passing moment, a hit's
    // number, never reaches).
    bool bLockStep = false;
    // A waiting step's limit in seconds of game time (its passes times
    // kSessionFrameStepMs), unless it has its own timeout=S.
    double dDefaultTimeoutSeconds = 60.0;
    // The no-frame watch's limit in wall-clock seconds: no main-loop pass
    // for so long and the client is stuck.
    double dNoFrameSeconds = 60.0;
    // The wall clock in seconds, any origin (empty: the steady clock); the
    // tests give their own.
    std::function<double()> fnClock;
    // Called once, from the watch's thread, when the client is stuck: the
    // line saying for how long and at which step (empty: nothing is called;
    // CheckWatch still says so).
    std::function<void(const std::string& why)> fnStuck;
    // Each step's start is written here as one line and flushed ("session:
    // step 12 of 300, stage fight, line 45: click ..."; the stage when the
    // step list names one, an included file's step by its file and line:
    // "walk.steps line 2"; null: nowhere), so a run stopped from outside (a
    // test's time limit, the runner's stop) still shows the step it reached.
    std::FILE* pProgress = nullptr;
};

enum class ESessionStepResult { Pending, Passed, Failed, NotRun };

struct SSessionStepReport {
    ESessionStepResult eResult = ESessionStepResult::Pending;
    std::string strDetail;       // why it failed, or what it saw
    std::string strScreenShot;   // the file of a screenshot step
    double dSeconds = 0.0;       // wall-clock time it took
};

// KORVANS_SESSION_TIMEOUT_SCALE as every session limit takes it: 1 to 100
// (a slow build's limits that many times as long), 1 when unset or out of
// range.
double SessionTimeoutScale();

class CSessionDriver {
public:
    CSessionDriver(std::vector<SSessionStep> steps, SSessionOptions options, ISessionClient* client);
    ~CSessionDriver();

    // At the start of every main-loop pass.
    void BeforePass();
    // After the pass's frame was drawn, before it is shown.
    void AfterRender();
    // The main loop has ended: an "end" step waiting passes; any other step
    // not done fails ("the client ended").
    void Finish(bool loopEnded);
    bool Done() const { return m_nCurrent >= m_vecSteps.size() || m_bFailed; }
    // Whether the frame this pass draws is looked at (asked after
    // BeforePass): a screen check's, a screenshot's, a ground click's check
    // that the player does not cover its point. A session draws only those
    // frames; the others are played (ticked) but not drawn.
    bool WantsFrame() const { return m_bShotDue && !Done(); }
    // Whether this pass takes at least the fixed step of wall-clock time
    // (asked after BeforePass). Yes, unless a `pace off` step stands before
    // the current step (and no `pace on` since): the stretch of a session
    // that waits for no server plays as fast as the machine runs. Even
    // there, a step that looks at a frame first waits, on paced passes,
    // until no resource is loading (the loaders run on the wall clock), so
    // the frame it looks at shows what a paced pass would.
    bool WantsPace() const { return m_bPaced || m_bLoadWait || Done(); }
    // The no-frame watch on a thread of its own (polled each second), until
    // the driver goes or StopWatch.
    void StartWatch();
    void StopWatch();
    // True once no pass has come for the limit (fnStuck has then been
    // called, once, with the line also in *why); the watch's thread calls it,
    // the tests call it with their clock.
    bool CheckWatch(std::string* why = nullptr);
    bool Passed() const { return !m_bFailed && m_nCurrent >= m_vecSteps.size(); }
    // The summary: one line per step (number, pass/FAIL/not run, the step,
    // its screenshot's file), then the total. The failing step's window tree
    // follows it.
    void PrintSummary(std::FILE* out) const;

    const std::vector<SSessionStepReport>& Reports() const { return m_vecReports; }
    const std::vector<SSessionStep>& Steps() const { return m_vecSteps; }

    // One line of the record file: "game SESSION MAIN SUB HEX" or
    // "login SESSION TYPE 0 -".
    struct SRecordLine {
        std::string strServer;
        uint32_t nMain = 0, nSub = 0;
        std::vector<uint8_t> vecBytes;
    };
    static bool ReadRecordLine(const std::string& line, SRecordLine* out);
    // The record file's lines written since the last call: read from
    // 'offset' on, a line still being written kept in 'tail' for the next
    // call; each whole line that reads is handed to 'take'.
    template <class Take>
    static void ReadNewRecordLines(const std::string& file, size_t& offset, std::string& tail, Take take);
    // A match pattern ("03..2301", spaces allowed) against the bytes: each
    // pair of hex digits must equal its byte, ".." takes any.
    static bool MatchBytes(const std::string& pattern, const std::vector<uint8_t>& bytes);
    // The USB usage id (SDL scancode) of a key name; 0 for none.
    static uint32_t KeyScancode(const std::string& name);
    // The key name of a scancode (KeyScancode's inverse); "" for a key
    // the step list does not name.
    static std::string KeyName(uint32_t scancode);
    // One key stroke of a typed text: the key of a US keyboard that types
    // the character (scancode 0 for a character no key types: it comes as
    // the text alone, as an input method's result does), whether Shift is
    // held for it, and the character's UTF-8 bytes.
    struct STypedStroke {
        uint32_t nScancode = 0;
        bool bShift = false;
        std::string strText;
    };
    // The strokes of a text, one a character (malformed UTF-8 bytes are
    // typed as they are, one stroke each, without a key).
    static std::vector<STypedStroke> TypedStrokes(const std::string& utf8);
    // The passes from a `type` step's first to the next step's first: two
    // a stroke (down with its text, then up), and the pass that finds the
    // typing done; 0 for an empty text.
    static int64_t TypePasses(const std::string& utf8);

private:
    void Start(size_t index);
    // Runs the current step for this pass: true when it has finished (passed
    // or failed).
    bool Run(const SSessionStep& step, SSessionStepReport& report);
    bool Click(const SSessionStep& step, SSessionStepReport& report);
    // A left click with the left Shift key held around it.
    bool ShiftClick(SSessionStepReport& report);
    bool ClickAt(int32_t x, int32_t y, uint32_t button, bool twice);
    // drag FROM TO: pressed on FROM's centre, moved in steps to TO's
    // centre (one mouse message a pass), let go there.
    bool Drag(const SSessionStep& step, SSessionStepReport& report);
    // hover PATH: the mouse just outside the control, then onto its centre;
    // passes once a tip window is shown.
    bool Hover(const SSessionStep& step, SSessionStepReport& report);
    void ReadRecord();
    // The screen checks, after the frame was drawn.
    void CheckVisible(const SSessionStep& step);
    void CheckShot(const SSessionStep& step);
    // click-ground's check that the main player's figure does not cover the
    // point to be clicked (m_nTargetX, m_nTargetY).
    void CheckPlayerCover();
    void Fail(SSessionStepReport& report, const std::string& why);
    // Unpaced (`pace off`), whether a step about to look at a frame waits
    // for resources still loading (the pass is then paced: m_bLoadWait).
    bool LoadsPending(SSessionStepReport& report);
    double Elapsed() const;
    double Now() const;
    double TimeoutOf(const SSessionStep& step) const;
    // A waiting step's limit in passes (TimeoutOf in game time).
    int64_t PassLimitOf(const SSessionStep& step) const;

    std::vector<SSessionStep> m_vecSteps;
    SSessionOptions m_Options;
    ISessionClient* m_pClient;
    std::vector<SSessionStepReport> m_vecReports;
    size_t m_nCurrent = 0;
    bool m_bStarted = false;
    bool m_bFailed = false;
    bool m_bQuitPosted = false;
    bool m_bFocusGiven = false;
    std::string m_strFailTree;

    // "step N of M, line L: TEXT", one per step: the progress lines, and
    // what the watch names (its texts live as long as the driver).
    std::vector<std::string> m_vecStepLabels;
    std::unique_ptr<Platform::StartUpWatchdog> m_pWatch;
    std::string m_strStuck;

    // The current step's progress.
    double m_dStepStart = 0.0;
    int64_t m_nStepPasses = 0;  // the passes it has waited
    int32_t m_nPhase = 0;
    int32_t m_nShiftClickPhase = 0;  // the passes of a shift click's own click
    bool m_bShiftClicked = false;
    int32_t m_nTargetX = 0, m_nTargetY = 0;
    int32_t m_nDragFromX = 0, m_nDragFromY = 0;
    int64_t m_nFramesLeft = 0;
    bool m_bPaced = true;        // `pace on|off`: each pass takes the fixed step
    bool m_bLoadWait = false;    // unpaced: a looking step waits for the loaders
    bool m_bShotDue = false;     // the frame drawn after this pass is the step's
    bool m_bShotDone = false;
    bool m_bShotOk = false;
    bool m_bShotRetry = false;   // a failed assert-shot may look at the next frame
    SSessionImage m_StillFrame;  // --update-references: the frame the screen holds
    int64_t m_nStillSincePass = 0;  // the step's pass that frame came at
    std::string m_strShotName;
    std::string m_strShotWhy;    // a screen check's finding
    std::vector<uint32_t> m_vecKeys;
    std::vector<uint32_t> m_vecKeyModifiers;  // a key held around each key (0 none)
    std::vector<STypedStroke> m_vecTypedStrokes;  // the `type` step's

    // The record file as read so far, and how far each server, main type
    // and sub command has been taken by wait-message steps.
    std::vector<SRecordLine> m_vecRecord;
    size_t m_nRecordOffset = 0;
    std::string m_strRecordTail;
    std::vector<std::pair<std::string, size_t>> m_vecRecordCursor;
};

template <class Take>
void CSessionDriver::ReadNewRecordLines(const std::string& file, size_t& offset, std::string& tail, Take take) {
    if (file.empty()) return;
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    in.seekg(std::streamoff(offset));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    offset += chunk.size();
    tail += chunk;
    size_t at = 0, end;
    while ((end = tail.find('\n', at)) != std::string::npos) {
        SRecordLine line;
        if (ReadRecordLine(tail.substr(at, end - at), &line)) take(std::move(line));
        at = end + 1;
    }
    tail.erase(0, at);
}
