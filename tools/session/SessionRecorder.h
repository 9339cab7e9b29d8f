#pragma once
// The session recorder: while a person plays (orvans --record FILE), the
// window messages the main loop takes (SetWindowMessageObserver, before the
// game handles each) become a step list in the played session's own
// language (SessionScript.h), which tools/session/run-session replays
// against the test server.
//
//     CSessionRecorder recorder(options, client);
//     run.fnBeforePass = [&](int32_t) { recorder.BeforePass(); };
//     SetWindowMessageObserver([&](const Platform::WindowMessage& m) { recorder.OnMessage(m); });
//     RunMainLoop(...);
//     recorder.Finish();
//
// What becomes what:
// - a press and release of the left or right button on a control:
//   `click PATH` (`right`; `shift` with a Shift key held around it), its
//   path the one the driver resolves back to the same window
//   (CSessionWindowTree::Find): a button or a row by its text where that
//   names it, else Class#n; a point on a window's own face (not on a child),
//   or a window no path names alone, `click-at PATH X Y` on the nearest
//   window that has one; a second press as a double click turns the click
//   into `double-click PATH`; a press on one control let go on another
//   after the mouse moved is `drag PATH PATH`; wheel notches over a control
//   `wheel PATH N`; the mouse resting over a control until a tip shows
//   `hover PATH`;
// - a press on no window: `click-ground X Y Z`, the world point the
//   player's click reaches there (the driver clicks wherever the camera
//   then shows it);
// - a key: `key NAME` with `hold=N` for the passes it was held, a key
//   pressed while a Shift, Ctrl or Alt key is held `key LeftShift+NAME`;
//   the screenshot key (Print Screen) `screenshot shot-N`; text typed into
//   an edit that has the focus `type "TEXT"` (its keys are not written
//   apart); the window's close button `close-window`; `end` when the
//   client ended on that close or shut itself down (its Quit button),
//   not when the process was asked to end.
// Before each step: a `stage NAME` and `assert-state NAME` line when the
// game's state changed since the step before; a `wait-message` line for
// each message the client sent (the test server's record, when it is
// given) since the step before began; a `wait-window DIALOG` for each
// dialog that opened since then and is still shown (`wait-window DIALOG
// hidden` for one that closed); and `frames N` for the passes the person
// let go by after the last of those before acting, counted as the driver
// will replay them, so a replay reaches each step at the same pass of the
// fixed game step. Before the close: `wait-window` for every dialog shown
// then and `assert-state`: the state the run ended in.
//
// The file is written afresh after every step, so a client that fails
// mid-way leaves the steps up to there. Main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SessionDriver.h"
#include "SessionWindowTree.h"

namespace Platform {
struct WindowMessage;
}

struct SSessionRecorderOptions {
    // The step list written ("" keeps it in memory only: Text()).
    std::string strOutFile;
    // The test server's record of what the client sent (its --record; ""
    // none: no wait-message lines).
    std::string strRecordFile;
    // Lines written first (comments, the runner's lines).
    std::vector<std::string> vecHeader;
};

class CSessionRecorder {
public:
    CSessionRecorder(SSessionRecorderOptions options, ISessionClient* client);

    // At the start of every main-loop pass, before its messages.
    void BeforePass();
    // Each window message the main loop takes, before the game handles it.
    void OnMessage(const Platform::WindowMessage& message);
    // The loop has ended: an open step is closed, `end` follows a
    // close-window that the client ended on, and the file is written.
    // False (with why) when the file could not be written.
    bool Finish(std::string* error = nullptr);
    // The step list as it stands.
    std::string Text() const;

    // The path of a window of the tree that CSessionWindowTree::Find
    // resolves back to that same window ("" when none does).
    static std::string PathOf(const CSessionWindowTree& tree, const SSessionWindow& window);
    // The step of a click at the point on the window of the dump's window
    // line (SSessionWindow::nDumpIndex) : "click PATH" for a control or a
    // row, "click-at PATH X Y" for a point of a window's own face or on a
    // window with no path of its own (the nearest window above with one);
    // "" when the tree has no such window. 'suffix' follows the path of a
    // "click" (" right", " shift").
    static std::string ClickStep(const CSessionWindowTree& tree, int32_t dumpIndex, int32_t x, int32_t y,
                                 const std::string& suffix);
    // The path of the window at a dump line (or a row under the point of
    // a list there), going up to the nearest window that has one; "".
    static std::string NearestPath(const CSessionWindowTree& tree, int32_t dumpIndex, int32_t x, int32_t y);

private:
    enum class EKind { Key, Modifier, Type, Click, Wheel, Other };
    struct SEntry {
        std::vector<std::string> vecLines;  // the waits before it, then its step
        EKind eKind = EKind::Other;
        bool bOpen = false;                 // still taking input (a held key, a pressed button, typing)
        std::string strStep;                // the step line, without options filled in later
        uint32_t nScancode = 0;             // a key's
        int64_t nKeyPass = 0;               // the pass the key itself went down (after its modifier's)
        int64_t nStartPass = 0;
        int64_t nReplayPass = 0;            // the pass its replay begins it (after the waits and frames)
        // A click's press.
        uint32_t nButton = 0;
        int32_t nPressX = 0, nPressY = 0;
        int32_t nDumpIndex = -1;
        std::string strPath;                // its control's path ("" the ground)
        std::u16string strTyped;            // typed text
        int32_t nNotches = 0;               // wheel
    };

    // Opens a step that begins now: its stage, waits and frames, then the
    // step line. 'lead' is the passes the driver spends before its first
    // input of the step (a click's move onto the control); 'startPass' the
    // pass of that input here.
    SEntry& Begin(EKind kind, int64_t startPass, int32_t lead, const std::string& step);
    // Closes an entry; the next step may begin 'after' passes after 'pass'
    // in a replay (the driver's passes once the step's last input is in).
    void Close(SEntry& entry, int64_t pass, int32_t after);
    void CloseOpenTyping();
    SEntry* Last();
    const CSessionWindowTree& Tree();
    void ReadRecord();
    void Save();
    void OnButton(const Platform::WindowMessage& message, bool down, bool twice);
    void OnKey(const Platform::WindowMessage& message, bool down);
    void OnChar(char16_t unit);
    void OnWheel(const Platform::WindowMessage& message);
    bool FocusInEdit();
    static std::string WaitTimeout(int64_t passes);

    SSessionRecorderOptions m_Options;
    ISessionClient* m_pClient;
    int64_t m_nPass = 0;
    bool m_bTreeFresh = false;
    CSessionWindowTree m_Tree;
    std::vector<SEntry> m_vecEntries;

    // The shown top-level dialogs by path, with the pass each opened; those
    // shown when the last step began; when each closed.
    std::map<std::string, int64_t> m_mapShown;
    std::map<std::string, int64_t> m_mapShownAtStep;
    std::map<std::string, int64_t> m_mapClosed;
    std::string m_strState;
    int64_t m_nStatePass = 0;
    std::string m_strStage;  // the last stage written
    // The record as read, with the pass each line was seen.
    struct SMessage {
        std::string strLine;  // "game 43 0" / "login 0 0"
        int64_t nPass = 0;
    };
    std::vector<SMessage> m_vecMessages;
    size_t m_nMessageCursor = 0;
    size_t m_nRecordOffset = 0;
    std::string m_strRecordTail;
    // The first pass at which the driver would begin the next step.
    int64_t m_nFreePass = 0;
    // Keys held now (scancode to the pass it went down), modifiers among them.
    std::map<uint32_t, int64_t> m_mapHeld;
    int32_t m_nShots = 0;
    int32_t m_nMouseX = 0, m_nMouseY = 0;
    int64_t m_nMousePass = 0;
    bool m_bTipShown = false;
    bool m_bSystemQuit = false;  // the process was asked to end (a signal): no end of its own
};
