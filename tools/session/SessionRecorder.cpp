/*
 * Turns a person's play into a step list that a driver can replay. BeforePass, run ahead of a
 * pass's input, notes which dialogs, game state and server messages have changed; OnMessage then
 * turns mouse and key input into entries. An entry opens in Begin, which writes the waits that
 * must come before it, and stays open until its release or the end of the typing. Times are
 * counted in passes, and m_nFreePass estimates when the replay would be ready for another step.
 * Close saves the list as it grows, and Finish completes it.
 */
#include "SessionRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "PlatformText.h"
#include "PlatformWindow.h"

namespace {

// The Shift, Ctrl and Alt keys (scancodes): held around another key or a click.
bool IsModifier(uint32_t scancode) { return scancode >= 224 && scancode <= 230 && scancode != 227; }
bool IsShift(uint32_t scancode) { return scancode == 225 || scancode == 229; }
constexpr uint32_t kPrintScreen = 70;
// How far (pixels, across and down together) the mouse moves between a
// press and its release before the two are a drag.
constexpr int32_t kDragDistance = 6;

// A text a path segment can name a window by: one line, no quote.
bool UsableText(const std::string& text) {
    // The limit is 60 bytes, not characters, so a text in a multi-byte encoding reaches it sooner.
    if (text.empty() || text.size() > 60) return false;
    for (char c : text)
        if (c == '"' || c == '\n' || c == '\\') return false;
    return true;
}

// Searches depth first. A row is never the answer, even when its index matches, but the search
// still goes into its children. Null when no window has the index.
const SSessionWindow* FindByDump(const std::vector<std::unique_ptr<SSessionWindow>>& windows, int32_t index) {
    for (const auto& w : windows) {
        if (!w->bRow && w->nDumpIndex == index) return w.get();
        if (const SSessionWindow* found = FindByDump(w->vecChildren, index)) return found;
    }
    return nullptr;
}

// The right and bottom edges are outside: with x = 10 and w = 5 the window holds 10 to 14, so two
// windows side by side never both claim a point.
bool Holds(const SSessionWindow& w, int32_t x, int32_t y) { return x >= w.x && y >= w.y && x < w.x + w.w && y < w.y + w.h; }

// Looks at direct children only and returns the first row that holds the point, or null when the
// point is on none.
const SSessionWindow* RowAt(const SSessionWindow& list, int32_t x, int32_t y) {
    for (const auto& child : list.vecChildren)
        if (child->bRow && Holds(*child, x, y)) return child.get();
    return nullptr;
}

// The segment that names 'child' below 'parent': row"text" or row#n for a
// row, Class#n (the n-th shown child of its class in reading order) for a
// window; "" when it is not among them (a hidden window).
std::string ChildSegment(const SSessionWindow& parent, const SSessionWindow& child) {
    // A text names the row only if this is the first row that has it. When an earlier row shares
    // the text, the row's next text is tried, and after the last one the row falls back to its
    // number.
    if (child.bRow) {
        for (const std::string& text : child.vecTexts) {
            if (!UsableText(text)) continue;
            for (const auto& row : parent.vecChildren)
                if (row->bRow && row->HasText(text)) {
                    if (row.get() == &child) return "row\"" + text + "\"";
                    break;
                }
        }
    }
    std::vector<const SSessionWindow*> same;
    for (const auto& c : parent.vecChildren)
        if (c->strClass == child.strClass && c->bShown) same.push_back(c.get());
    // Reading order is top to bottom, then left to right, and numbers start at 0: of two buttons
    // at the same y, the one at x = 10 is #0 and the one at x = 100 is #1. Rows go by their row
    // number instead of their place.
    std::stable_sort(same.begin(), same.end(), [&child](const SSessionWindow* a, const SSessionWindow* b) {
        if (child.bRow) return a->nRow < b->nRow;
        return a->y != b->y ? a->y < b->y : a->x < b->x;
    });
    for (size_t i = 0; i < same.size(); ++i)
        if (same[i] == &child) return child.strClass + "#" + std::to_string(i);
    return {};
}

// A top-level dialog's path: its class, with #n for the n-th of that class.
std::string TopPath(const CSessionWindowTree& tree, const SSessionWindow& top) {
    // Counts the dialogs of the same class that come earlier in the tree, hidden ones too. The
    // first has no suffix and the third gets "#2".
    int32_t index = 0;
    for (const auto& w : tree.TopLevel()) {
        if (w.get() == &top) break;
        if (w->strClass == top.strClass) ++index;
    }
    return index ? top.strClass + "#" + std::to_string(index) : top.strClass;
}

bool IsTip(const std::string& cls) { return cls == "KTip" || cls == "KTip2"; }

// Puts a backslash before a quote or a backslash, so that the closing quote can be told from one
// inside the text: a"b becomes "a\"b".
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

}  // namespace

// The client may be null: BeforePass then does little more than count passes, and presses, wheel
// turns and typed text are dropped.
CSessionRecorder::CSessionRecorder(SSessionRecorderOptions options, ISessionClient* client)
    : m_Options(std::move(options)), m_pClient(client) {}

std::string CSessionRecorder::PathOf(const CSessionWindowTree& tree, const SSessionWindow& window) {
    std::vector<const SSessionWindow*> chain;
    for (const SSessionWindow* w = &window; w; w = w->pParent) chain.insert(chain.begin(), w);
    const std::string top = TopPath(tree, *chain.front());
    // A button by its text where that names it, as a person reads it.
    if (chain.size() > 1 && window.strClass.find("Button") != std::string::npos)
        for (const std::string& text : window.vecTexts)
            if (UsableText(text)) {
                // The short form leaves out the windows between the dialog and the button. If
                // another window answers to it first, the next text is tried, then the full path
                // below.
                const std::string path = top + "/\"" + text + "\"";
                if (tree.Find(path) == &window) return path;
            }
    std::string path = top;
    for (size_t i = 1; i < chain.size(); ++i) {
        const std::string segment = ChildSegment(*chain[i - 1], *chain[i]);
        // One link without a name spoils the whole path, since the driver could not get past it.
        if (segment.empty()) return {};
        path += "/" + segment;
    }
    return tree.Find(path) == &window ? path : std::string();
}

// Tries the row under the point, then the window as a whole, then a point within it or a parent.
// The result is empty when the index is unknown or no path can be made.
std::string CSessionRecorder::ClickStep(const CSessionWindowTree& tree, int32_t dumpIndex, int32_t x, int32_t y,
                                        const std::string& suffix) {
    const SSessionWindow* w = FindByDump(tree.TopLevel(), dumpIndex);
    if (!w) return {};
    if (const SSessionWindow* row = RowAt(*w, x, y)) {
        const std::string path = PathOf(tree, *row);
        if (!path.empty()) return "click " + path + suffix;
    }
    // A control (a window with nothing shown inside it) by its path; a
    // point of a window's own face (a board it draws itself, a list's
    // empty part) keeps its place.
    bool face = false;
    for (const auto& child : w->vecChildren) face = face || child->bShown;
    if (!face) {
        const std::string path = PathOf(tree, *w);
        if (!path.empty()) return "click " + path + suffix;
    }
    // Climbs until a parent both has a path and holds the point, as the offset is counted from
    // that window's corner: a click at x = 130 on a window at x = 100 gives 30. The " right"
    // suffix is kept here, but " shift" is dropped.
    for (const SSessionWindow* a = w; a; a = a->pParent) {
        const std::string path = PathOf(tree, *a);
        if (path.empty() || !Holds(*a, x, y)) continue;
        return "click-at " + path + " " + std::to_string(x - a->x) + " " + std::to_string(y - a->y) +
               (suffix == " right" ? suffix : std::string());
    }
    return {};
}

// Like ClickStep, but gives a bare path and settles for the closest named parent, whether or not
// that holds the point. Hovers, wheel turns and both ends of a drag use it.
std::string CSessionRecorder::NearestPath(const CSessionWindowTree& tree, int32_t dumpIndex, int32_t x, int32_t y) {
    const SSessionWindow* w = FindByDump(tree.TopLevel(), dumpIndex);
    if (!w) return {};
    if (const SSessionWindow* row = RowAt(*w, x, y)) {
        const std::string path = PathOf(tree, *row);
        if (!path.empty()) return path;
    }
    for (const SSessionWindow* a = w; a; a = a->pParent) {
        const std::string path = PathOf(tree, *a);
        if (!path.empty()) return path;
    }
    return {};
}

// The client's tree is read at most once a pass, on first need, and BeforePass marks it stale.
// Input of one pass is therefore judged against one picture of the windows. Entries keep paths and
// numbers, not window pointers, because the tree is read anew later.
const CSessionWindowTree& CSessionRecorder::Tree() {
    if (!m_bTreeFresh) {
        m_Tree.Read(m_pClient ? m_pClient->WindowTree() : std::string());
        m_bTreeFresh = true;
    }
    return m_Tree;
}

// The offset and the unfinished tail are members, so each call goes on where the last one stopped.
// A message is stamped with the pass in which it was read, and Begin measures its wait from that.
void CSessionRecorder::ReadRecord() {
    CSessionDriver::ReadNewRecordLines(
        m_Options.strRecordFile, m_nRecordOffset, m_strRecordTail, [this](CSessionDriver::SRecordLine&& line) {
            m_vecMessages.push_back(
                {line.strServer + " " + std::to_string(line.nMain) + " " + std::to_string(line.nSub), m_nPass});
        });
}

std::string CSessionRecorder::WaitTimeout(int64_t passes) {
    // A wait that took more than half the driver's default limit gets
    // twice what it took.
    const double seconds = double(passes) * double(kSessionFrameStepMs) / 1000.0;
    // A negative or short wait adds nothing to the line. One of 40 seconds gives " timeout=80",
    // and from 1800 seconds on the limit stays at 3600.
    if (seconds <= 30.0) return {};
    return " timeout=" + std::to_string(std::min<int64_t>(3600, int64_t(std::ceil(seconds * 2.0))));
}

// Must run once before the input of each pass. The count goes up first, so that whatever is
// noticed now carries this pass's number, and the tree is marked stale before it is read.
void CSessionRecorder::BeforePass() {
    ++m_nPass;
    m_bTreeFresh = false;
    if (!m_pClient) return;
    const CSessionWindowTree& tree = Tree();
    std::set<std::string> shown;
    bool tip = false;
    for (const auto& top : tree.TopLevel()) {
        if (!top->bVisible) continue;
        if (IsTip(top->strClass)) {
            tip = true;
            continue;
        }
        shown.insert(TopPath(tree, *top));
    }
    // Keeps the pass in which a dialog was first seen. The loop below drops a closed dialog, so
    // one that opens again gets a new pass.
    for (const std::string& path : shown)
        if (!m_mapShown.count(path)) m_mapShown[path] = m_nPass;
    for (auto it = m_mapShown.begin(); it != m_mapShown.end();) {
        if (shown.count(it->first)) {
            ++it;
            continue;
        }
        m_mapClosed[it->first] = m_nPass;
        it = m_mapShown.erase(it);
    }
    const std::string state = m_pClient->GameStateName();
    if (state != m_strState) {
        m_strState = state;
        m_nStatePass = m_nPass;
    }
    // Comes before the hover check, because a hover calls Begin, which turns the messages read so
    // far into waits.
    ReadRecord();
    // A tip that the resting mouse brought up over a control: a hover.
    bool button = false;
    for (const SEntry& e : m_vecEntries) button = button || (e.eKind == EKind::Click && e.bOpen);
    // Only the pass in which a tip appears counts; one that stays up makes no second hover.
    const bool newTip = tip && !m_bTipShown;
    m_bTipShown = tip;
    const int64_t lastStart = m_vecEntries.empty() ? 0 : m_vecEntries.back().nStartPass;
    // The mouse must have moved since the last step began. Otherwise the tip belongs to that step,
    // and a hover would repeat what the replay does anyway. A held mouse button rules a hover out
    // too.
    if (newTip && !button && m_nMousePass > lastStart) {
        const std::string path = NearestPath(tree, m_pClient->WindowAtPoint(m_nMouseX, m_nMouseY), m_nMouseX, m_nMouseY);
        if (!path.empty()) {
            // The driver moves the mouse just outside, then onto the control.
            SEntry& e = Begin(EKind::Other, m_nMousePass, 1, "hover " + path);
            Close(e, m_nMousePass, 2);
        }
    }
}

// Null when nothing is recorded yet. After a Begin or a pop_back the pointer no longer stands for
// the newest step and must be fetched again.
CSessionRecorder::SEntry* CSessionRecorder::Last() { return m_vecEntries.empty() ? nullptr : &m_vecEntries.back(); }

// Writes the gathered text or notches as a finished step. Notches that cancel out, two up and two
// down, leave an empty step, which Text skips while still writing the waits before it.
void CSessionRecorder::CloseOpenTyping() {
    for (SEntry& e : m_vecEntries)
        if (e.bOpen && (e.eKind == EKind::Type || e.eKind == EKind::Wheel)) {
            if (e.eKind == EKind::Type)
                e.strStep = "type " + Quoted(Platform::Utf16ToUtf8(e.strTyped));
            else
                e.strStep = e.nNotches ? "wheel " + e.strPath + " " + std::to_string(e.nNotches) : std::string();
            e.bOpen = false;
            // The driver types two passes a character (its key down with
            // its text, then up) and turns the wheel a notch a pass.
            const int64_t passes = e.eKind == EKind::Wheel ? 1 + std::abs(e.nNotches)
                                                           : CSessionDriver::TypePasses(Platform::Utf16ToUtf8(e.strTyped));
            // Example: three notches begun at replay pass 100 take 1 + 3 passes, so the driver is
            // free at 104.
            m_nFreePass = std::max(m_nFreePass, e.nReplayPass + passes);
        }
}

// Starts a step and writes what the replay must wait for first: everything that changed since the
// step before. startPass is when the player acted, and lead is how many passes the driver needs
// before its own action lands. The caller fills in the other fields through the reference and
// later closes the entry.
CSessionRecorder::SEntry& CSessionRecorder::Begin(EKind kind, int64_t startPass, int32_t lead, const std::string& step) {
    // A key may still turn out to type; anything else ends the typing.
    if (kind != EKind::Key && kind != EKind::Modifier) CloseOpenTyping();
    SEntry entry;
    entry.eKind = kind;
    entry.nStartPass = startPass;
    entry.bOpen = true;
    entry.strStep = step;
    // anchor is the pass at which the replay can go on. It starts where the last step left the
    // driver free, and moves past typing that is still open, whose passes m_nFreePass does not
    // hold yet.
    int64_t anchor = m_nFreePass;
    for (const SEntry& e : m_vecEntries)
        if (e.bOpen && e.eKind == EKind::Type)
            anchor = std::max(anchor, e.nReplayPass + CSessionDriver::TypePasses(Platform::Utf16ToUtf8(e.strTyped)));
    // Fixed before the waits move anchor on, so each timeout is measured from the end of the
    // previous step and not from the wait before it.
    const int64_t waitFrom = anchor;
    std::vector<std::string>& lines = entry.vecLines;
    const bool newStage = !m_strState.empty() && m_strState != m_strStage;
    if (newStage) {
        lines.push_back("");
        lines.push_back("stage " + m_strState);
        m_strStage = m_strState;
    }
    // The cursor is a member, so a message is waited for once, in the order of arrival, by the
    // first step begun after it.
    for (; m_nMessageCursor < m_vecMessages.size(); ++m_nMessageCursor) {
        const SMessage& m = m_vecMessages[m_nMessageCursor];
        lines.push_back("wait-message " + m.strLine + WaitTimeout(m.nPass - waitFrom));
        anchor = std::max(anchor, m.nPass);
    }
    if (newStage) {
        lines.push_back("assert-state " + m_strState + WaitTimeout(m_nStatePass - waitFrom));
        anchor = std::max(anchor, m_nStatePass);
    }
    // Compares the dialogs shown now with those at the previous step. One that opened and closed
    // again in between is in neither map and leaves no line.
    for (const auto& [path, opened] : m_mapShown)
        if (!m_mapShownAtStep.count(path)) {
            lines.push_back("wait-window " + path + WaitTimeout(opened - waitFrom));
            anchor = std::max(anchor, opened);
        }
    for (const auto& [path, opened] : m_mapShownAtStep)
        if (!m_mapShown.count(path)) {
            const auto closed = m_mapClosed.find(path);
            const int64_t at = closed == m_mapClosed.end() ? anchor : closed->second;
            lines.push_back("wait-window " + path + " hidden" + WaitTimeout(at - waitFrom));
            anchor = std::max(anchor, at);
        }
    // Must follow both loops, which still need the previous step's dialogs.
    m_mapShownAtStep = m_mapShown;
    // What the waits do not explain is the player's own pause. With startPass 100, lead 1 and
    // anchor 90 this gives "frames 9" and a replay pass of 99. With anchor 105 no line is written
    // and the step is reckoned from 105, as the replay is running behind the player.
    const int64_t frames = startPass - lead - anchor;
    if (frames >= 1) lines.push_back("frames " + std::to_string(frames));
    entry.nReplayPass = std::max(anchor, startPass - lead);
    m_vecEntries.push_back(std::move(entry));
    return m_vecEntries.back();
}

// after is how many passes the driver is still busy past this one. m_nFreePass never goes back,
// even when an older entry closes late. Saving here means that a run which never reaches Finish
// still leaves its closed steps in the file.
void CSessionRecorder::Close(SEntry& entry, int64_t pass, int32_t after) {
    entry.bOpen = false;
    m_nFreePass = std::max(m_nFreePass, pass + after);
    Save();
}

bool CSessionRecorder::FocusInEdit() {
    std::function<bool(const SSessionWindow&)> focused = [&](const SSessionWindow& w) {
        if (w.bFocus && w.bVisible && w.strClass.find("Edit") != std::string::npos) return true;
        for (const auto& child : w.vecChildren)
            if (focused(*child)) return true;
        return false;
    };
    for (const auto& top : Tree().TopLevel())
        if (focused(*top)) return true;
    return false;
}

void CSessionRecorder::OnMessage(const Platform::WindowMessage& message) {
    switch (message.message) {
        case Platform::WindowMsg::MouseMove:
            // A move message that repeats the same place does not count as movement, since
            // BeforePass takes this pass for the start of a hover.
            if (message.x != m_nMouseX || message.y != m_nMouseY) m_nMousePass = m_nPass;
            m_nMouseX = message.x;
            m_nMouseY = message.y;
            return;
        case Platform::WindowMsg::ButtonDown: OnButton(message, true, false); return;
        case Platform::WindowMsg::DoubleClick: OnButton(message, true, true); return;
        case Platform::WindowMsg::ButtonUp: OnButton(message, false, false); return;
        case Platform::WindowMsg::MouseWheel: OnWheel(message); return;
        case Platform::WindowMsg::KeyDown: OnKey(message, true); return;
        case Platform::WindowMsg::KeyUp: OnKey(message, false); return;
        case Platform::WindowMsg::Char: OnChar(char16_t(message.wParam)); return;
        case Platform::WindowMsg::Close: {
            if (!message.window) {  // the process was asked to end, not by the player
                m_bSystemQuit = true;
                return;
            }
            // Begin writes waits only for dialogs that opened since the last step; the loop below
            // adds the ones that were already up.
            SEntry& e = Begin(EKind::Other, m_nPass, 0, "close-window");
            // The state the run ends in: every dialog shown, and the game's state.
            for (const auto& shown : m_mapShown) {
                const std::string line = "wait-window " + shown.first;
                if (std::find(e.vecLines.begin(), e.vecLines.end(), line) == e.vecLines.end()) e.vecLines.push_back(line);
            }
            if (!m_strState.empty()) e.vecLines.push_back("assert-state " + m_strState);
            Close(e, m_nPass, 1);
            return;
        }
        default: return;
    }
}

void CSessionRecorder::OnButton(const Platform::WindowMessage& message, bool down, bool twice) {
    const int32_t x = message.x, y = message.y;
    const uint32_t button = uint32_t(message.wParam);
    m_nMouseX = x;
    m_nMouseY = y;
    if (button != 1 && button != 2) return;
    if (!down) {
        // A release belongs to the newest open press of the same button. Without one, as when the
        // press came while there was no client, it is ignored.
        SEntry* press = nullptr;
        for (auto it = m_vecEntries.rbegin(); it != m_vecEntries.rend() && !press; ++it)
            if (it->bOpen && it->eKind == EKind::Click && it->nButton == button) press = &*it;
        if (!press) return;
        // 4 across and 3 down make 7, a drag; 3 and 3 make 6, still a click.
        const bool moved = std::abs(x - press->nPressX) + std::abs(y - press->nPressY) > kDragDistance;
        // The space in "click " matters: it leaves out click-at and click-ground, which name a
        // point and not a control. A drag that ends on the control it began on stays a click.
        if (moved && button == 1 && !press->strPath.empty() && StartsWith(press->strStep, "click ")) {
            const std::string to = NearestPath(Tree(), m_pClient->WindowAtPoint(x, y), x, y);
            if (to.empty())
                press->strStep = "# a drag from " + press->strPath + " onto no window (not replayed)";
            else if (to != press->strPath)
                press->strStep = "drag " + press->strPath + " " + to;
        }
        // The driver's click lets go in its last pass; a shift click lets
        // the Shift key go a pass later.
        Close(*press, m_nPass, StartsWith(press->strStep, "click ") && press->strStep.size() > 6 &&
                                       press->strStep.compare(press->strStep.size() - 6, 6, " shift") == 0
                                   ? 2
                                   : 1);
        return;
    }
    if (!m_pClient) return;
    // The second press of a double click on the control just clicked.
    if (twice && button == 1)
        if (SEntry* last = Last(); last && last->eKind == EKind::Click && !last->bOpen && last->nButton == 1 &&
                                   StartsWith(last->strStep, "click ") && !last->strPath.empty() &&
                                   last->strStep == "click " + last->strPath &&
                                   std::abs(x - last->nPressX) + std::abs(y - last->nPressY) <= kDragDistance) {
            // The first press's entry is opened again instead of a second one being made, and the
            // second release closes it. The exact match above keeps right and shift clicks out of
            // this.
            last->strStep = "double-click " + last->strPath;
            last->bOpen = true;
            return;
        }
    bool shift = false;
    for (const auto& held : m_mapHeld) shift = shift || IsShift(held.first);
    // The right button wins over a held Shift, so a step has at most one suffix.
    const std::string suffix = button == 2 ? " right" : shift ? " shift" : "";
    const CSessionWindowTree& tree = Tree();
    const int32_t index = m_pClient->WindowAtPoint(x, y);
    std::string step, path;
    int32_t lead = 1;
    if (index >= 0) {
        step = ClickStep(tree, index, x, y, suffix);
        path = NearestPath(tree, index, x, y);
        // Steps that begin with "#" do nothing in the replay, but they keep their place in the
        // list and the waits written before them.
        if (step.empty()) step = "# a click on a window no path names (not replayed)";
    } else if (button == 1) {
        float wx = 0, wy = 0, wz = 0;
        if (m_pClient->ScreenToWorld(x, y, &wx, &wy, &wz)) {
            char text[96];
            std::snprintf(text, sizeof text, "click-ground %.1f %.1f %.1f", double(wx), double(wy), double(wz));
            step = text;
            lead = 2;  // the driver looks at a frame first: the player's figure must not cover the point
        } else {
            step = "# a click on no window and no ground (not replayed)";
        }
    } else {
        step = "# the right button on no window (a camera turn: not replayed)";
    }
    // A Shift key pressed just before, for this click: one step.
    SEntry* last = Last();
    SEntry* entry = nullptr;
    if (suffix == " shift" && last && last->eKind == EKind::Modifier && last->bOpen && StartsWith(step, "click ")) {
        // Shift's own entry becomes the click and keeps its waits and start. Because its kind is
        // now Click, the later release of Shift finds no open key entry and adds no step.
        entry = last;
        entry->eKind = EKind::Click;
        entry->strStep = step;
    } else {
        entry = &Begin(EKind::Click, m_nPass, lead, step);
    }
    entry->nButton = button;
    entry->nPressX = x;
    entry->nPressY = y;
    entry->nDumpIndex = index;
    entry->strPath = path;
    // A "#" line has no release to wait for, so it is closed at once. click, click-at and
    // click-ground all stay open until the button comes up.
    if (!StartsWith(step, "click") && !StartsWith(step, "double-click")) Close(*entry, m_nPass, 1);
}

void CSessionRecorder::OnWheel(const Platform::WindowMessage& message) {
    if (!m_pClient) return;
    const int64_t delta = message.lParam;
    // A notch is 120 units: 240 gives 2, and a smaller turn such as -60 still counts as one notch,
    // -1.
    const int32_t notches = int32_t(delta / 120) != 0 ? int32_t(delta / 120) : (delta > 0 ? 1 : -1);
    const std::string path = NearestPath(Tree(), m_pClient->WindowAtPoint(m_nMouseX, m_nMouseY), m_nMouseX, m_nMouseY);
    SEntry* last = Last();
    // Turns over the same window add up in one step for as long as no other step comes between.
    if (last && last->eKind == EKind::Wheel && last->bOpen && last->strPath == path) {
        last->nNotches += notches;
        return;
    }
    if (path.empty()) {
        SEntry& e = Begin(EKind::Other, m_nPass, 0, "# the wheel over no window (the camera's zoom: not replayed)");
        Close(e, m_nPass, 0);
        return;
    }
    // The step text stays empty until CloseOpenTyping knows the total number of notches.
    SEntry& e = Begin(EKind::Wheel, m_nPass, 1, "");
    e.strPath = path;
    e.nNotches = notches;
}

void CSessionRecorder::OnKey(const Platform::WindowMessage& message, bool down) {
    const uint32_t code = uint32_t(message.wParam);
    if (down) {
        if (message.lParam != 0 || m_mapHeld.count(code)) return;  // a repeat
        m_mapHeld[code] = m_nPass;
        // Recorded as complete on the press. The release then only takes the key out of m_mapHeld.
        if (code == kPrintScreen) {
            SEntry& e = Begin(EKind::Other, m_nPass, 0, "screenshot shot-" + std::to_string(++m_nShots));
            Close(e, m_nPass, 1);
            return;
        }
        const std::string name = CSessionDriver::KeyName(code);
        if (name.empty()) {
            SEntry& e = Begin(EKind::Other, m_nPass, 0,
                              "# a key the step list does not name (scancode " + std::to_string(code) + ")");
            Close(e, m_nPass, 0);
            return;
        }
        // Provisional: it turns into a shift click or a key combination if one follows, and is a
        // key step of its own only if it is released first.
        if (IsModifier(code)) {
            SEntry& e = Begin(EKind::Modifier, m_nPass, 0, "key " + name);
            e.nScancode = code;
            e.nKeyPass = m_nPass;
            return;
        }
        // A key pressed while a modifier key is held: "LeftShift+G", the
        // modifier's own step becoming it when it is the last one.
        SEntry* last = Last();
        if (last && last->eKind == EKind::Modifier && last->bOpen && m_mapHeld.count(last->nScancode)) {
            last->strStep = "key " + CSessionDriver::KeyName(last->nScancode) + "+" + name;
            last->eKind = EKind::Key;
            // The entry now waits for the release of this key and not of the modifier, whose own
            // release finds nothing to close.
            last->nScancode = code;
            last->nKeyPass = m_nPass;
            return;
        }
        // For a further key under the same modifier, such as H after LeftShift+G. With several
        // modifiers held, only the last one the loop meets is named. The lead of 1 below is the
        // pass in which the modifier goes down first.
        std::string held;
        for (const auto& h : m_mapHeld)
            if (IsModifier(h.first)) held = CSessionDriver::KeyName(h.first);
        SEntry& e = Begin(EKind::Key, m_nPass, held.empty() ? 0 : 1, "key " + (held.empty() ? name : held + "+" + name));
        e.nScancode = code;
        e.nKeyPass = m_nPass;
        return;
    }
    const auto heldAt = m_mapHeld.find(code);
    if (heldAt == m_mapHeld.end()) return;
    m_mapHeld.erase(heldAt);
    // Finds the newest open entry for this key. A key that typed text has none left, since OnChar
    // turned it into typing or removed it, so its release does not end the typing.
    for (auto it = m_vecEntries.rbegin(); it != m_vecEntries.rend(); ++it) {
        if (!it->bOpen || (it->eKind != EKind::Key && it->eKind != EKind::Modifier) || it->nScancode != code) continue;
        // The passes it was held, from its own press (a combination's key
        // goes down a pass after its modifier).
        const int64_t hold = m_nPass - it->nKeyPass;
        // A key pressed in pass 200 and released in 212 gets " hold=12". A hold of one pass or
        // less is left out, and longer ones stop at 10000.
        if (hold > 1) it->strStep += " hold=" + std::to_string(std::min<int64_t>(hold, 10000));
        it->eKind = EKind::Key;
        // Typing before this key ends with it.
        CloseOpenTyping();
        // The driver lets the key go after its hold and begins the next
        // step a pass after that.
        Close(*it, m_nPass, 2);
        return;
    }
}

// Makes typing out of key steps. Control characters are left out, so keys such as Enter and
// Backspace stay key steps, and so does any key pressed while no edit field has the focus.
void CSessionRecorder::OnChar(char16_t unit) {
    if (unit < 0x20 || unit == 0x7F || !m_pClient) return;
    if (!FocusInEdit()) return;
    // The key whose press typed it: the newest step, a key pressed this
    // pass or the one before.
    SEntry* last = Last();
    const bool fromKey = last && last->bOpen && (last->eKind == EKind::Key || last->eKind == EKind::Modifier) &&
                         m_nPass - last->nKeyPass <= 1;
    SEntry* before = m_vecEntries.size() >= 2 ? &m_vecEntries[m_vecEntries.size() - 2] : nullptr;
    if (fromKey) {
        bool onlyFrames = true;
        // The key's entry can be merged only if it waited for nothing but time. A message, a
        // window or a new stage in between must stay ahead of the text that followed it.
        for (const std::string& line : last->vecLines) onlyFrames = onlyFrames && StartsWith(line, "frames ");
        if (before && before->eKind == EKind::Type && before->bOpen && onlyFrames) {
            before->strTyped += unit;
            m_vecEntries.pop_back();
            return;
        }
        if (before && before->eKind == EKind::Type && before->bOpen) {
            // Something came between (a window opened): the typing so far
            // is one step, this key's text another.
            std::vector<std::string> lines = last->vecLines;
            // Copied before pop_back, which destroys the entry that last points to. The new entry
            // is built by hand because the key's Begin has already used up the pending messages
            // and window changes; a second Begin would not write them again.
            const int64_t start = last->nStartPass, replay = last->nReplayPass;
            m_vecEntries.pop_back();
            CloseOpenTyping();
            SEntry entry;
            entry.eKind = EKind::Type;
            entry.bOpen = true;
            entry.nStartPass = start;
            entry.nReplayPass = replay;
            entry.vecLines = std::move(lines);
            entry.strTyped = std::u16string(1, unit);
            m_vecEntries.push_back(std::move(entry));
            return;
        }
        // The first character of a text: the key's entry becomes the typing and keeps its waits. A
        // capital letter comes this way too, its "LeftShift+" step replaced by the text.
        last->eKind = EKind::Type;
        last->strTyped = std::u16string(1, unit);
        last->strStep.clear();
        return;
    }
    // Text with no fresh key press, such as the repeats of a held key, which OnKey drops, joins
    // the typing that is open.
    if (last && last->eKind == EKind::Type && last->bOpen) {
        last->strTyped += unit;
        return;
    }
    SEntry& e = Begin(EKind::Type, m_nPass, 0, "");
    e.strTyped = std::u16string(1, unit);
}

bool CSessionRecorder::Finish(std::string* error) {
    CloseOpenTyping();
    // Keys still held get the hold they have reached so far; other open steps are closed as they
    // stand.
    for (SEntry& e : m_vecEntries) {
        if (!e.bOpen) continue;
        if (e.eKind == EKind::Key || e.eKind == EKind::Modifier) {
            const int64_t hold = m_nPass - e.nKeyPass;
            if (hold > 1) e.strStep += " hold=" + std::to_string(std::min<int64_t>(hold, 10000));
        }
        e.bOpen = false;
    }
    // The client ended on the window's close (or shut itself down): the
    // replay's last step waits for the same.
    const SEntry* last = Last();
    const std::string state = m_pClient ? m_pClient->GameStateName() : m_strState;
    // Also covers a client that shut itself down, but not a process that was asked to end, which
    // is no part of the play.
    if (last && (last->strStep == "close-window" || (state == "shutdown" && !m_bSystemQuit))) {
        SEntry end;
        end.strStep = "end";
        m_vecEntries.push_back(std::move(end));
    }
    if (m_Options.strOutFile.empty()) return true;
    std::ofstream out(m_Options.strOutFile, std::ios::trunc);
    out << Text();
    // Closed before the test, so that a failure in writing out the last buffered text is seen as
    // well.
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + m_Options.strOutFile;
        return false;
    }
    return true;
}

// Rewrites the whole file, because steps already in it can still change, as when a click becomes a
// double click. Errors are ignored here; Finish reports them.
void CSessionRecorder::Save() {
    if (m_Options.strOutFile.empty()) return;
    std::ofstream(m_Options.strOutFile, std::ios::trunc) << Text();
}

std::string CSessionRecorder::Text() const {
    std::string text;
    for (const std::string& line : m_Options.vecHeader) text += line + "\n";
    for (const SEntry& e : m_vecEntries) {
        // An open step is written as it stands (a key still held: no hold yet).
        for (const std::string& line : e.vecLines) text += line + "\n";
        std::string step = e.strStep;
        // Open typing has no step text yet, so it is made here from the characters so far, without
        // closing the entry.
        if (e.eKind == EKind::Type && e.bOpen) step = "type " + Quoted(Platform::Utf16ToUtf8(e.strTyped));
        if (!step.empty()) text += step + "\n";
    }
    return text;
}
