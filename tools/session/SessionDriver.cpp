#include "SessionDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "PlatformInput.h"
#include "PlatformStartUp.h"
#include "SessionWindowTree.h"
#include "PlatformWindow.h"

namespace {

// Passes a click with until=TEXT waits for its text before clicking again.
constexpr int32_t kUntilPasses = 10;
// assert-visible: the share of a window's pixels that must change when it
// is left out of the drawing, and by how much a channel must change.
constexpr double kVisibleShare = 0.2;
constexpr double kVisibleTolerance = 16;
// How long a screen holds still before --update-references takes it: a
// second of game time, in passes (so the same frame on a quiet and a busy
// machine).
constexpr int kStillPasses = 30;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// KORVANS_SESSION_TIMEOUT_SCALE: every limit that many times as long (a
// slow build), 1 to 100; 1 otherwise.
double TimeoutScale() {
    const char* scale = std::getenv("KORVANS_SESSION_TIMEOUT_SCALE");
    if (!scale) return 1.0;
    const double factor = std::strtod(scale, nullptr);
    return factor >= 1.0 && factor <= 100.0 ? factor : 1.0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const char* ResultWord(ESessionStepResult r) {
    switch (r) {
        case ESessionStepResult::Passed: return "pass";
        case ESessionStepResult::Failed: return "FAIL";
        case ESessionStepResult::NotRun: return "not run";
        default: return "pending";
    }
}

}  // namespace

double SessionTimeoutScale() { return TimeoutScale(); }

CSessionDriver::CSessionDriver(std::vector<SSessionStep> steps, SSessionOptions options, ISessionClient* client)
    : m_vecSteps(std::move(steps)), m_Options(std::move(options)), m_pClient(client), m_vecReports(m_vecSteps.size()) {
    if (!m_Options.fnClock) m_Options.fnClock = SteadySeconds;
    m_Options.dDefaultTimeoutSeconds *= TimeoutScale();
    m_Options.dNoFrameSeconds *= TimeoutScale();
    for (size_t i = 0; i < m_vecSteps.size(); ++i) {
        const SSessionStep& step = m_vecSteps[i];
        std::string text = step.strText;
        if (text.size() > 100) text = text.substr(0, 97) + "...";
        m_vecStepLabels.push_back("step " + std::to_string(i + 1) + " of " + std::to_string(m_vecSteps.size()) +
                                  (step.strStage.empty() ? "" : ", stage " + step.strStage) + ", " + step.Where() +
                                  ": " + text);
    }
    // The watch's clock starts now: the first pass is due within its limit.
    m_pWatch = std::make_unique<Platform::StartUpWatchdog>(
        m_Options.dNoFrameSeconds, m_Options.fnClock, [this](double silent, const char* at) {
            char head[96];
            std::snprintf(head, sizeof head, "no main-loop pass for %.0f s (the client is stuck) at ", silent);
            m_strStuck = head + std::string(at && *at ? at : "the session's start");
            if (m_Options.fnStuck) m_Options.fnStuck(m_strStuck);
        });
    if (const char* update = std::getenv("KORVANS_SESSION_UPDATE_REFERENCES"))
        if (std::string(update) == "1") m_Options.bUpdateReferences = true;
    // The references of a step list are kept beside it: login.session's in login.refs/.
    const std::string& script = m_Options.strScriptName;
    const std::string suffix = ".session";
    if (m_Options.strReferenceFolder.empty() && script.size() > suffix.size() &&
        script.compare(script.size() - suffix.size(), suffix.size(), suffix) == 0)
        m_Options.strReferenceFolder = script.substr(0, script.size() - suffix.size()) + ".refs";
}

uint32_t CSessionDriver::KeyScancode(const std::string& name) {
    static const struct {
        const char* name;
        uint32_t code;
    } kKeys[] = {{"Enter", 40},  {"Escape", 41}, {"Backspace", 42}, {"Tab", 43},   {"Space", 44},
                 {"Right", 79},  {"Left", 80},   {"Down", 81},      {"Up", 82},    {"PrintScreen", 70},
                 {"Insert", 73}, {"Home", 74},   {"PageUp", 75},    {"Delete", 76}, {"End", 77},
                 {"PageDown", 78}, {"LeftShift", 225}, {"LeftCtrl", 224}, {"LeftAlt", 226},
                 {"RightShift", 229}, {"RightCtrl", 228}, {"RightAlt", 230}};
    for (const auto& k : kKeys)
        if (name == k.name) return k.code;
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return uint32_t(4 + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') return uint32_t(30 + (name[0] - '1'));
    if (name == "0") return 39;
    if (name.size() >= 2 && name[0] == 'F') {
        const int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 12 && name == "F" + std::to_string(n)) return uint32_t(58 + n - 1);
    }
    return 0;
}

std::vector<CSessionDriver::STypedStroke> CSessionDriver::TypedStrokes(const std::string& utf8) {
    // The US layout's printable keys: unshifted, then shifted.
    static const struct {
        char plain, shifted;
        uint32_t scancode;
    } kPunctuation[] = {{' ', 0, 44},    {'-', '_', 45},  {'=', '+', 46}, {'[', '{', 47}, {']', '}', 48},
                        {'\\', '|', 49}, {';', ':', 51},  {'\'', '"', 52}, {'`', '~', 53}, {',', '<', 54},
                        {'.', '>', 55},  {'/', '?', 56}};
    static const char kShiftedDigits[] = ")!@#$%^&*(";  // over 0, 1, ..., 9
    std::vector<STypedStroke> strokes;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        for (size_t k = 1; k < length; ++k)
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) length = 1;
        STypedStroke stroke;
        stroke.strText = utf8.substr(i, length);
        i += length;
        if (length == 1 && lead < 0x80) {
            const char c = char(lead);
            if (c >= 'a' && c <= 'z') stroke.nScancode = uint32_t(4 + (c - 'a'));
            if (c >= 'A' && c <= 'Z') {
                stroke.nScancode = uint32_t(4 + (c - 'A'));
                stroke.bShift = true;
            }
            if (c >= '1' && c <= '9') stroke.nScancode = uint32_t(30 + (c - '1'));
            if (c == '0') stroke.nScancode = 39;
            for (int d = 0; d < 10; ++d)
                if (c == kShiftedDigits[d]) {
                    stroke.nScancode = d == 0 ? 39u : uint32_t(30 + d - 1);
                    stroke.bShift = true;
                }
            for (const auto& k : kPunctuation) {
                if (c == k.plain) stroke.nScancode = k.scancode;
                if (k.shifted && c == k.shifted) {
                    stroke.nScancode = k.scancode;
                    stroke.bShift = true;
                }
            }
        }
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

int64_t CSessionDriver::TypePasses(const std::string& utf8) {
    const int64_t strokes = int64_t(TypedStrokes(utf8).size());
    return strokes ? 2 * strokes + 1 : 0;
}

std::string CSessionDriver::KeyName(uint32_t scancode) {
    static const char* const kNamed[] = {"Enter",  "Escape", "Backspace", "Tab",       "Space",     "Right",
                                         "Left",   "Down",   "Up",        "PrintScreen", "Insert",  "Home",
                                         "PageUp", "Delete", "End",       "PageDown",  "LeftShift", "LeftCtrl",
                                         "LeftAlt", "RightShift", "RightCtrl", "RightAlt"};
    for (const char* name : kNamed)
        if (KeyScancode(name) == scancode) return name;
    if (scancode >= 4 && scancode < 4 + 26) return std::string(1, char('A' + (scancode - 4)));
    if (scancode >= 30 && scancode < 39) return std::string(1, char('1' + (scancode - 30)));
    if (scancode == 39) return "0";
    if (scancode >= 58 && scancode < 70) return "F" + std::to_string(scancode - 58 + 1);
    return {};
}

bool CSessionDriver::ReadRecordLine(const std::string& line, SRecordLine* out) {
    char server[16] = {};
    unsigned long long session = 0;
    unsigned main = 0, sub = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "%15s %llu %u %u %n", server, &session, &main, &sub, &used) < 4 || used <= 0)
        return false;
    out->strServer = server;
    if (out->strServer != "game" && out->strServer != "login") return false;
    out->nMain = main;
    out->nSub = sub;
    out->vecBytes.clear();
    const std::string hex = line.substr(size_t(used));
    if (hex == "-") return true;
    if (hex.size() % 2 != 0) return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out->vecBytes.push_back(uint8_t(hi * 16 + lo));
    }
    return true;
}

bool CSessionDriver::MatchBytes(const std::string& pattern, const std::vector<uint8_t>& bytes) {
    std::string hex;
    for (char c : pattern)
        if (c != ' ' && c != '_') hex += c;
    if (hex.size() % 2 != 0 || hex.size() / 2 > bytes.size()) return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        if (hex[i] == '.' && hex[i + 1] == '.') continue;
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0 || bytes[i / 2] != uint8_t(hi * 16 + lo)) return false;
    }
    return true;
}

CSessionDriver::~CSessionDriver() { StopWatch(); }

void CSessionDriver::StartWatch() { m_pWatch->Start(1.0, false); }

void CSessionDriver::StopWatch() { m_pWatch->Stop(); }

bool CSessionDriver::CheckWatch(std::string* why) {
    const bool stuck = m_pWatch->Check();
    if (stuck && why) *why = m_strStuck;
    return stuck;
}

double CSessionDriver::Now() const { return m_Options.fnClock(); }

double CSessionDriver::Elapsed() const { return Now() - m_dStepStart; }

double CSessionDriver::TimeoutOf(const SSessionStep& step) const {
    return step.dTimeoutSeconds > 0.0 ? step.dTimeoutSeconds * TimeoutScale() : m_Options.dDefaultTimeoutSeconds;
}

int64_t CSessionDriver::PassLimitOf(const SSessionStep& step) const {
    return std::max<int64_t>(1, int64_t(std::ceil(TimeoutOf(step) * 1000.0 / double(kSessionFrameStepMs))));
}

void CSessionDriver::Start(size_t index) {
    m_nCurrent = index;
    m_dStepStart = Now();
    m_nStepPasses = 0;
    if (index < m_vecStepLabels.size()) {
        m_pWatch->Progress(m_vecStepLabels[index].c_str());
        if (m_Options.pProgress) {
            std::fprintf(m_Options.pProgress, "session: %s\n", m_vecStepLabels[index].c_str());
            std::fflush(m_Options.pProgress);
        }
    }
    m_nPhase = 0;
    m_nFramesLeft = 0;
    m_bShotDue = m_bShotDone = m_bShotOk = m_bShotRetry = false;
    m_bLoadWait = false;
    m_StillFrame = SSessionImage{};
    m_vecKeys.clear();
    m_vecKeyModifiers.clear();
    m_vecTypedStrokes.clear();
}

void CSessionDriver::Fail(SSessionStepReport& report, const std::string& why) {
    report.eResult = ESessionStepResult::Failed;
    report.strDetail = why;
    m_bFailed = true;
    m_strFailTree = m_pClient ? m_pClient->WindowTree() : std::string();
    for (size_t i = m_nCurrent + 1; i < m_vecReports.size(); ++i) m_vecReports[i].eResult = ESessionStepResult::NotRun;
    if (!m_bQuitPosted) {
        m_bQuitPosted = true;
        Platform::PostQuitMessage(1);
    }
}

void CSessionDriver::ReadRecord() {
    ReadNewRecordLines(m_Options.strRecordFile, m_nRecordOffset, m_strRecordTail,
                       [this](SRecordLine&& line) { m_vecRecord.push_back(std::move(line)); });
}

bool CSessionDriver::ClickAt(int32_t x, int32_t y, uint32_t button, bool twice) {
    Platform::Window* window = m_pClient->Window();
    // One message a pass, so every frame sees the mouse where a player's
    // would be: over the control first, then pressed, then let go.
    switch (m_nPhase++) {
        case 0: Platform::ScriptedInput::MouseMove(window, x, y); return false;
        case 1: Platform::ScriptedInput::Button(window, button, true, x, y); return false;
        case 2: Platform::ScriptedInput::Button(window, button, false, x, y); return !twice;
        case 3: Platform::ScriptedInput::DoubleClick(window, button, x, y); return false;
        default: Platform::ScriptedInput::Button(window, button, false, x, y); return true;
    }
}

bool CSessionDriver::Click(const SSessionStep& step, SSessionStepReport& report) {
    if (m_nPhase == 0) {
        CSessionWindowTree tree;
        tree.Read(m_pClient->WindowTree());
        std::string why;
        const SSessionWindow* w = tree.Find(step.vecArgs[0], &why);
        if (!w || !w->bVisible || w->w <= 0 || w->h <= 0) {
            report.strDetail = w ? step.vecArgs[0] + " is not shown" : why;
            return false;
        }
        // A player waits for a button to become enabled before clicking it.
        if (w->bDisabled) {
            report.strDetail = step.vecArgs[0] + " is disabled";
            return false;
        }
        m_nTargetX = w->x + w->w / 2;
        m_nTargetY = w->y + w->h / 2;
        if (step.strVerb == "click-at") {
            // A point of the control's own: a board square, a corner.
            const int32_t x = std::atoi(step.vecArgs[1].c_str()), y = std::atoi(step.vecArgs[2].c_str());
            if (x >= w->w || y >= w->h) {
                report.strDetail = step.vecArgs[0] + " is smaller than the point";
                return false;
            }
            m_nTargetX = w->x + x;
            m_nTargetY = w->y + y;
        }
        report.strDetail = "at " + std::to_string(m_nTargetX) + "," + std::to_string(m_nTargetY);
    }
    if (step.strVerb == "click-at")
        return ClickAt(m_nTargetX, m_nTargetY, step.vecArgs.size() > 3 && step.vecArgs[3] == "right" ? 2 : 1, false);
    const bool right = step.vecArgs.size() > 1 && step.vecArgs[1] == "right";
    if (step.vecArgs.size() > 1 && step.vecArgs[1] == "shift") return ShiftClick(report);
    const std::string* until = step.Option("until");
    if (!until) return ClickAt(m_nTargetX, m_nTargetY, right ? 2 : 1, step.strVerb == "double-click");
    if (m_nPhase < 3) {
        ClickAt(m_nTargetX, m_nTargetY, right ? 2 : 1, false);
        return false;
    }
    // until=TEXT: the click counts once its dialog shows the text; a click
    // the client let pass (a screen still in its pause) is made again, as a
    // player clicks again.
    CSessionWindowTree tree;
    tree.Read(m_pClient->WindowTree());
    std::vector<std::string> segments;
    const SSessionWindow* dialog = SplitSessionPath(step.vecArgs[0], &segments) ? tree.Find(segments[0]) : nullptr;
    // "A|B": any of the texts.
    size_t from = 0;
    while (dialog && from <= until->size()) {
        const size_t bar = until->find('|', from);
        if (dialog->HasTextBelow(until->substr(from, bar == std::string::npos ? std::string::npos : bar - from))) return true;
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    report.strDetail = "no \"" + *until + "\" after the click";
    if (++m_nPhase > 3 + kUntilPasses) m_nPhase = 0;
    return false;
}

bool CSessionDriver::ShiftClick(SSessionStepReport&) {
    // The left Shift key goes down a pass before the mouse moves and comes
    // up a pass after the button, as a player holds it around the click.
    // m_nPhase stays above 0 (the target is found once); the click's own
    // passes are counted in m_nShiftClickPhase.
    Platform::Window* window = m_pClient->Window();
    const uint32_t shift = KeyScancode("LeftShift");
    if (m_nPhase == 0) {
        Platform::ScriptedInput::Key(window, shift, true);
        m_nShiftClickPhase = 0;
        m_bShiftClicked = false;
        m_nPhase = 1;
        return false;
    }
    if (!m_bShiftClicked) {
        m_nPhase = m_nShiftClickPhase;
        m_bShiftClicked = ClickAt(m_nTargetX, m_nTargetY, 1, false);
        m_nShiftClickPhase = m_nPhase;
        m_nPhase = 1;
        return false;
    }
    Platform::ScriptedInput::Key(window, shift, false);
    return true;
}

bool CSessionDriver::Drag(const SSessionStep& step, SSessionStepReport& report) {
    constexpr int32_t kDragMoves = 8;
    if (m_nPhase == 0) {
        CSessionWindowTree tree;
        tree.Read(m_pClient->WindowTree());
        int32_t centre[2][2] = {};
        for (int32_t i = 0; i < 2; ++i) {
            std::string why;
            // The target may be hidden (an empty slot); its dialog is shown.
            const SSessionWindow* w = tree.Find(step.vecArgs[size_t(i)], &why, i == 1);
            std::vector<std::string> segments;
            const SSessionWindow* dialog =
                SplitSessionPath(step.vecArgs[size_t(i)], &segments) ? tree.Find(segments[0]) : nullptr;
            const bool shown = w && (i == 1 ? dialog && dialog->bVisible : w->bVisible);
            if (!shown || w->w <= 0 || w->h <= 0) {
                report.strDetail = w ? step.vecArgs[size_t(i)] + " is not shown" : why;
                return false;
            }
            centre[i][0] = w->x + w->w / 2;
            centre[i][1] = w->y + w->h / 2;
        }
        m_nDragFromX = centre[0][0];
        m_nDragFromY = centre[0][1];
        m_nTargetX = centre[1][0];
        m_nTargetY = centre[1][1];
        report.strDetail = "from " + std::to_string(m_nDragFromX) + "," + std::to_string(m_nDragFromY) + " to " +
                           std::to_string(m_nTargetX) + "," + std::to_string(m_nTargetY);
    }
    Platform::Window* window = m_pClient->Window();
    const int32_t phase = m_nPhase++;
    if (phase == 0) {
        Platform::ScriptedInput::MouseMove(window, m_nDragFromX, m_nDragFromY);
        return false;
    }
    if (phase == 1) {
        Platform::ScriptedInput::Button(window, 1, true, m_nDragFromX, m_nDragFromY);
        return false;
    }
    // The moves, the last one onto the target (a pass each, so each frame
    // sees the mouse where a player's hand would be), then one more pass
    // over the target before the button is let go.
    const int32_t move = phase - 1;
    if (move <= kDragMoves) {
        const int32_t x = m_nDragFromX + (m_nTargetX - m_nDragFromX) * move / kDragMoves;
        const int32_t y = m_nDragFromY + (m_nTargetY - m_nDragFromY) * move / kDragMoves;
        Platform::ScriptedInput::MouseMove(window, x, y);
        return false;
    }
    if (move == kDragMoves + 1) {
        Platform::ScriptedInput::MouseMove(window, m_nTargetX, m_nTargetY);
        return false;
    }
    Platform::ScriptedInput::Button(window, 1, false, m_nTargetX, m_nTargetY);
    return true;
}

bool CSessionDriver::Hover(const SSessionStep& step, SSessionStepReport& report) {
    Platform::Window* window = m_pClient->Window();
    if (m_nPhase == 0) {
        CSessionWindowTree tree;
        tree.Read(m_pClient->WindowTree());
        std::string why;
        const SSessionWindow* w = tree.Find(step.vecArgs[0], &why);
        if (!w || !w->bVisible || w->w <= 0 || w->h <= 0) {
            report.strDetail = w ? step.vecArgs[0] + " is not shown" : why;
            return false;
        }
        m_nTargetX = w->x + w->w / 2;
        m_nTargetY = w->y + w->h / 2;
        // First just outside the control's corner, so that the mouse comes
        // into it on the next pass (a mouse already over it would show no
        // new tip).
        Platform::ScriptedInput::MouseMove(window, std::max(0, w->x - 2), std::max(0, w->y - 2));
        m_nPhase = 1;
        return false;
    }
    if (m_nPhase == 1) {
        Platform::ScriptedInput::MouseMove(window, m_nTargetX, m_nTargetY);
        m_nPhase = 2;
        return false;
    }
    // The tip: a shown tip window (KTip, or the second tip KTip2).
    CSessionWindowTree tree;
    tree.Read(m_pClient->WindowTree());
    for (const char* tip : {"KTip", "KTip2"})
        if (const SSessionWindow* w = tree.Find(tip); w && w->bVisible) {
            report.strDetail = std::string(tip) + " at " + std::to_string(w->x) + "," + std::to_string(w->y);
            return true;
        }
    report.strDetail = "no tip shown over " + step.vecArgs[0] + " at " + std::to_string(m_nTargetX) + "," +
                       std::to_string(m_nTargetY);
    return false;
}

bool CSessionDriver::Run(const SSessionStep& step, SSessionStepReport& report) {
    const std::string& verb = step.strVerb;
    Platform::Window* window = m_pClient->Window();
    if (verb == "wait-window" || verb == "assert-text" || verb == "assert-rows" || verb == "assert-no-text" ||
        verb == "assert-focus" || verb == "assert-button") {
        CSessionWindowTree tree;
        tree.Read(m_pClient->WindowTree());
        std::string why;
        const SSessionWindow* w = tree.Find(step.vecArgs[0], &why);
        if (verb == "wait-window") {
            const bool wantShown = step.vecArgs.size() < 2 || step.vecArgs[1] == "shown";
            const bool shown = w && w->bVisible;
            report.strDetail = shown ? step.vecArgs[0] + " is shown" : (w ? step.vecArgs[0] + " is hidden" : why);
            return shown == wantShown;
        }
        if (verb == "assert-no-text") {
            if (w && w->bVisible && w->HasTextBelow(step.vecArgs[1])) {
                Fail(report, step.vecArgs[0] + " shows \"" + step.vecArgs[1] + "\"");
                return true;
            }
            return true;
        }
        if (!w || !w->bVisible) {
            report.strDetail = w ? step.vecArgs[0] + " is not shown" : why;
            return false;
        }
        if (verb == "assert-focus") {
            report.strDetail = step.vecArgs[0] + " has no focus";
            return w->bFocus;
        }
        if (verb == "assert-button") {
            const bool wantDisabled = step.vecArgs[1] == "disabled";
            report.strDetail = step.vecArgs[0] + (w->bDisabled ? " is disabled" : " is enabled");
            return w->bDisabled == wantDisabled;
        }
        if (verb == "assert-rows") {
            const int32_t want = std::atoi(step.vecArgs[1].c_str());
            report.strDetail = std::to_string(w->RowCount()) + " rows";
            return w->RowCount() == want;
        }
        const bool part = step.Option("part") != nullptr;
        report.strDetail = std::string(part ? "no text holding \"" : "no text \"") + step.vecArgs[1] + "\" in " + step.vecArgs[0];
        if (!w->HasTextBelow(step.vecArgs[1], part)) return false;
        report.strDetail.clear();
        return true;
    }
    if (verb == "assert-state") {
        const std::string state = m_pClient->GameStateName();
        report.strDetail = "the game is in the state '" + state + "'";
        return state == step.vecArgs[0];
    }
    if (verb == "wait-player") {
        std::string why;
        if (m_pClient->PlayerInSayRange(step.vecArgs[0], &why)) return true;
        report.strDetail = why;
        return false;
    }
    if (verb == "click" || verb == "double-click" || verb == "click-at") return Click(step, report);
    if (verb == "drag") return Drag(step, report);
    if (verb == "hover") return Hover(step, report);
    if (verb == "wheel") {
        if (m_nPhase == 0) {
            CSessionWindowTree tree;
            tree.Read(m_pClient->WindowTree());
            std::string why;
            const SSessionWindow* w = tree.Find(step.vecArgs[0], &why);
            if (!w || !w->bVisible) {
                report.strDetail = w ? step.vecArgs[0] + " is not shown" : why;
                return false;
            }
            m_nTargetX = w->x + w->w / 2;
            m_nTargetY = w->y + w->h / 2;
            m_nFramesLeft = std::atoi(step.vecArgs[1].c_str());
            Platform::ScriptedInput::MouseMove(window, m_nTargetX, m_nTargetY);
            m_nPhase = 1;
            return false;
        }
        // One notch a pass, as a wheel turns.
        const int32_t notch = m_nFramesLeft < 0 ? -1 : 1;
        Platform::ScriptedInput::Wheel(window, notch);
        m_nFramesLeft -= notch;
        ++m_nPhase;
        return m_nFramesLeft == 0;
    }
    if (verb == "click-ground") {
        if (m_nPhase == 0) {
            const float x = float(std::strtod(step.vecArgs[0].c_str(), nullptr));
            const float y = float(std::strtod(step.vecArgs[1].c_str(), nullptr));
            const bool ground = step.vecArgs.size() < 3;
            const float z = ground ? 0.0f : float(std::strtod(step.vecArgs[2].c_str(), nullptr));
            if (!m_bShotDue && !m_bShotDone) {
                if (LoadsPending(report)) return false;
                if (!m_pClient->WorldToScreen(x, y, z, ground, &m_nTargetX, &m_nTargetY)) {
                    report.strDetail = "no camera shows the point";
                    const std::string view = m_pClient->ViewText();
                    if (!view.empty()) report.strDetail += " (" + view + ")";
                    return false;
                }
                // A player clicks what the screen shows: a point that the
                // main player's own figure covers is no click on what lies
                // behind it. This pass's frame is looked at (AfterRender).
                m_bShotDue = true;
                return false;
            }
            if (!m_bShotDone) return false;
            if (!m_bShotOk) {
                // The player may still be walking out of the way: looked at
                // again on the next pass, up to the step's time-out.
                report.strDetail = m_strShotWhy;
                const std::string view = m_pClient->ViewText();
                if (!view.empty()) report.strDetail += " (" + view + ")";
                m_bShotDone = false;
                return false;
            }
            report.strDetail = "at " + std::to_string(m_nTargetX) + "," + std::to_string(m_nTargetY);
        }
        return ClickAt(m_nTargetX, m_nTargetY, 1, false);
    }
    if (verb == "type") {
        // As a person types: each character's key goes down with the text
        // it types (the platform drops the text while text input is off, as
        // SDL does) and comes up on the next pass; Shift is held around a
        // capital or a shifted sign. A character no key types comes as its
        // text alone.
        if (m_nPhase == 0) m_vecTypedStrokes = TypedStrokes(step.vecArgs[0]);
        const size_t index = size_t(m_nPhase / 2);
        if (index >= m_vecTypedStrokes.size()) return true;
        const STypedStroke& stroke = m_vecTypedStrokes[index];
        const uint32_t shift = KeyScancode("LeftShift");
        bool queued = true;
        if (m_nPhase % 2 == 0) {
            if (stroke.nScancode && stroke.bShift) queued = Platform::ScriptedInput::Key(window, shift, true) && queued;
            if (stroke.nScancode) queued = Platform::ScriptedInput::Key(window, stroke.nScancode, true) && queued;
            queued = Platform::ScriptedInput::Text(window, stroke.strText) && queued;
        } else if (stroke.nScancode) {
            queued = Platform::ScriptedInput::Key(window, stroke.nScancode, false) && queued;
            if (stroke.bShift) queued = Platform::ScriptedInput::Key(window, shift, false) && queued;
        }
        if (!queued) {
            Fail(report, "the typing could not be queued");
            return true;
        }
        ++m_nPhase;
        return false;
    }
    if (verb == "compose") {
        // The cursor stands after the composed text unless the step says
        // where (in UTF-16 units).
        const std::string* cursor = step.Option("cursor");
        int32_t units = 0;
        for (unsigned char c : step.vecArgs[0]) units += (c & 0xC0) != 0x80 ? (c >= 0xF0 ? 2 : 1) : 0;
        const int32_t at = cursor ? std::atoi(cursor->c_str()) : units;
        if (!Platform::ScriptedInput::Composition(window, step.vecArgs[0], at))
            Fail(report, "the composition could not be queued");
        return true;
    }
    if (verb == "key") {
        if (m_nPhase == 0)
            for (const std::string& name : step.vecArgs) {
                // "LeftShift+G": the first key held around the second.
                const size_t plus = name.find('+');
                const std::string held = plus == std::string::npos ? std::string() : name.substr(0, plus);
                const std::string pressed = plus == std::string::npos ? name : name.substr(plus + 1);
                const uint32_t code = KeyScancode(pressed);
                const uint32_t modifier = held.empty() ? 0 : KeyScancode(held);
                if (!code || (!held.empty() && !modifier)) {
                    Fail(report, "no key is named '" + name + "'");
                    return true;
                }
                m_vecKeys.push_back(code);
                m_vecKeyModifiers.push_back(modifier);
            }
        // Each key down for one pass (hold=N: N passes), then up: the
        // keyboard is read once a frame, as the player's would be; a key the
        // game polls (the movement keys) is seen only while it is held over
        // a frame.
        // A held key ("LeftShift+G") goes down a pass before its key, so
        // that the frame reading the key already sees it held.
        const std::string* holdOption = step.Option("hold");
        const int32_t hold = holdOption ? std::max(1, std::atoi(holdOption->c_str())) : 1;
        bool held = false;
        for (uint32_t modifier : m_vecKeyModifiers) held = held || modifier != 0;
        const int32_t lead = held ? 1 : 0;
        const int32_t span = hold + 1 + lead;
        const size_t key = size_t(m_nPhase / span);
        if (key >= m_vecKeys.size()) return true;
        const int32_t at = m_nPhase % span;
        const uint32_t modifier = key < m_vecKeyModifiers.size() ? m_vecKeyModifiers[key] : 0;
        if (at == 0 && modifier) Platform::ScriptedInput::Key(window, modifier, true);
        if (at == lead) {
            Platform::ScriptedInput::Key(window, m_vecKeys[key], true);
        } else if (at == hold + lead) {
            Platform::ScriptedInput::Key(window, m_vecKeys[key], false);
            if (modifier) Platform::ScriptedInput::Key(window, modifier, false);
        }
        ++m_nPhase;
        return false;
    }
    if (verb == "wait-message") {
        ReadRecord();
        const std::string& server = step.vecArgs[0];
        const uint32_t main = uint32_t(std::atoi(step.vecArgs[1].c_str()));
        const uint32_t sub = uint32_t(std::atoi(step.vecArgs[2].c_str()));
        const std::string key = server + " " + step.vecArgs[1] + " " + step.vecArgs[2];
        size_t* cursor = nullptr;
        for (auto& c : m_vecRecordCursor)
            if (c.first == key) cursor = &c.second;
        if (!cursor) {
            m_vecRecordCursor.emplace_back(key, 0);
            cursor = &m_vecRecordCursor.back().second;
        }
        const std::string* pattern = step.Option("match");
        int32_t passedOver = 0;
        const SRecordLine* lastOther = nullptr;
        for (size_t i = *cursor; i < m_vecRecord.size(); ++i) {
            const SRecordLine& r = m_vecRecord[i];
            if (r.strServer != server || r.nMain != main || r.nSub != sub) continue;
            if (pattern && !MatchBytes(*pattern, r.vecBytes)) {
                ++passedOver;
                lastOther = &r;
                continue;
            }
            *cursor = i + 1;
            report.strDetail = r.vecBytes.size() ? std::to_string(r.vecBytes.size()) + " bytes" : "";
            if (passedOver) report.strDetail += (report.strDetail.empty() ? "" : ", ") + std::string("after ") +
                                                std::to_string(passedOver) + " other" + (passedOver > 1 ? "s" : "");
            return true;
        }
        report.strDetail = m_Options.strRecordFile.empty() ? "no record file" : "not received";
        if (passedOver) {
            // The first bytes of the last one passed over: what came instead.
            std::string head;
            char hex[4];
            for (size_t b = 0; lastOther && b < lastOther->vecBytes.size() && b < 16; ++b) {
                std::snprintf(hex, sizeof hex, b ? " %02x" : "%02x", unsigned(lastOther->vecBytes[b]));
                head += hex;
            }
            report.strDetail += " (" + std::to_string(passedOver) + " others did not match; the last began \"" + head + "\")";
        }
        return false;
    }
    if (verb == "screenshot") {
        if (!m_bShotDue && !m_bShotDone) {
            if (LoadsPending(report)) return false;
            char number[8];
            std::snprintf(number, sizeof number, "%02d", int(m_nCurrent + 1));
            m_strShotName = m_Options.strShotFolder + "session-" + number + "-" + step.vecArgs[0] + ".jpg";
            m_bShotDue = true;
            return false;
        }
        if (!m_bShotDone) return false;
        report.strScreenShot = m_strShotName;
        if (!m_bShotOk) Fail(report, "the screenshot could not be written");
        return true;
    }
    if (verb == "assert-visible" || verb == "assert-shot") {
        // The check is made on the frame this pass draws (AfterRender).
        if (!m_bShotDue && !m_bShotDone) {
            if (LoadsPending(report)) return false;
            std::string why;
            if (verb == "assert-shot" && !m_pClient->Settled(&why)) {
                report.strDetail = "the screen is not settled: " + why;
                return false;
            }
            if (verb == "assert-shot") {
                char number[8];
                std::snprintf(number, sizeof number, "%02d", int(m_nCurrent + 1));
                m_strShotName = m_Options.strShotFolder + "session-" + number + "-" + step.vecArgs[0] + ".jpg";
            }
            m_bShotDue = true;
            return false;
        }
        if (!m_bShotDone) return false;
        report.strDetail = m_strShotWhy;
        if (verb == "assert-shot") {
            report.strScreenShot = m_strShotName;
            if (m_bShotOk) return true;
            // A frame unlike the reference is followed by the next one, up to
            // the step's time-out: a fade or a title that a slower machine
            // shows a moment longer passes, a wrong screen does not.
            if (!m_bShotRetry || m_bFailed) {
                Fail(report, m_strShotWhy);
                return true;
            }
            m_bShotDone = false;
            return false;
        }
        // A window that fades in, or whose pictures are still loading, is
        // looked at again on the next frame, up to the step's time-out.
        if (m_bShotOk) return true;
        m_bShotDone = false;
        return false;
    }
    if (verb == "pace") {
        m_bPaced = step.vecArgs[0] == "on";
        return true;
    }
    if (verb == "frames") {
        if (m_nPhase == 0) {
            m_nFramesLeft = std::atoll(step.vecArgs[0].c_str());
            m_nPhase = 1;
        }
        return --m_nFramesLeft <= 0;
    }
    if (verb == "close-window") {
        if (!Platform::ScriptedInput::Close(window)) Fail(report, "the close could not be queued");
        return true;
    }
    if (verb == "end") {
        report.strDetail = "the client has not ended";
        return false;
    }
    Fail(report, "the driver has no step '" + verb + "'");
    return true;
}

bool CSessionDriver::LoadsPending(SSessionStepReport& report) {
    m_bLoadWait = false;
    std::string why;
    if (m_bPaced || m_pClient->Settled(&why)) return false;
    m_bLoadWait = true;
    report.strDetail = "unpaced, waiting for the loaders: " + why;
    return true;
}

void CSessionDriver::BeforePass() {
    if (Done()) {
        // Every step passed and none waits for the client's end: the driver
        // ends it as the desktop would.
        if (!m_bFailed && !m_bQuitPosted) {
            m_bQuitPosted = true;
            Platform::PostQuitMessage(0);
        }
        return;
    }
    // A pass: the client is not stuck (the watch names the current step).
    m_pWatch->Progress(m_bStarted && m_nCurrent < m_vecStepLabels.size() ? m_vecStepLabels[m_nCurrent].c_str()
                                                                         : nullptr);
    Platform::Window* window = m_pClient->Window();
    if (!window) return;
    if (!m_bFocusGiven) {
        // The window system gives a new window the keyboard focus.
        m_bFocusGiven = true;
        Platform::ScriptedInput::Focus(window, true);
    }
    if (!m_bStarted) {
        m_bStarted = true;
        Start(0);
    }
    // A step that passes at once lets the next one start in the same pass,
    // as long as it queued nothing for the client to take first.
    for (int32_t guard = 0; guard < 64 && !Done(); ++guard) {
        const SSessionStep& step = m_vecSteps[m_nCurrent];
        SSessionStepReport& report = m_vecReports[m_nCurrent];
        const bool finished = Run(step, report);
        if (m_bFailed) return;
        if (!finished) {
            // The limit counts the passes the step has waited: a slow
            // machine runs them later, not fewer. A `frames N` step ends by
            // its own count.
            if (step.strVerb != "frames" && ++m_nStepPasses > PassLimitOf(step)) {
                const std::string seen = report.strDetail;
                char limit[96];
                std::snprintf(limit, sizeof limit, "time-out after %lld passes (%.1f s of game time)",
                              static_cast<long long>(PassLimitOf(step)), TimeoutOf(step));
                Fail(report, std::string(limit) + (seen.empty() ? "" : ": " + seen));
            }
            return;
        }
        report.eResult = ESessionStepResult::Passed;
        report.dSeconds = Elapsed();
        const bool queuedInput = step.strVerb == "compose" ||
                                 step.strVerb == "close-window" || m_nPhase > 0;
        Start(m_nCurrent + 1);
        if (queuedInput) return;
    }
}

void CSessionDriver::AfterRender() {
    if (!m_bShotDue || Done()) return;
    m_bShotDue = false;
    m_bShotDone = true;
    m_bShotOk = false;
    m_strShotWhy.clear();
    const SSessionStep& step = m_vecSteps[m_nCurrent];
    if (step.strVerb == "assert-visible")
        CheckVisible(step);
    else if (step.strVerb == "assert-shot")
        CheckShot(step);
    else if (step.strVerb == "click-ground")
        CheckPlayerCover();
    else
        m_bShotOk = m_pClient->ScreenShot(m_strShotName);
}

namespace {

double NumberOption(const SSessionStep& step, const char* name, double fallback) {
    const std::string* text = step.Option(name);
    return text ? std::strtod(text->c_str(), nullptr) : fallback;
}

// Whether 'share' of the square 'rect' differs between the two frames,
// and the line that says how much (a scene effect's assert-visible).
bool SquareShows(const std::string& path, const SSessionImage& with, const SSessionImage& without,
                 const SSessionRect& rect, int32_t tolerance, double need, std::string* why) {
    const double share = SessionDifferingShare(with, without, rect, tolerance);
    if (share < 0.0) {
        *why = path + " lies off the screen";
        return false;
    }
    char text[256];
    std::snprintf(text, sizeof text, "%s at (%d, %d) differs from the frame without it in %.1f%% of its %dx%d pixels (needs %.1f%%)",
                  path.c_str(), int(rect.x + rect.w / 2), int(rect.y + rect.h / 2), share * 100.0, int(rect.w),
                  int(rect.h), need * 100.0);
    *why = text;
    return share >= need;
}

}  // namespace

void CSessionDriver::CheckVisible(const SSessionStep& step) {
    const std::string& path = step.vecArgs[0];
    const double need = NumberOption(step, "share", kVisibleShare);
    const int32_t tolerance = int32_t(NumberOption(step, "tolerance", kVisibleTolerance));
    static const std::string kEffectPath = "tutorial-effect#";
    if (path.compare(0, kEffectPath.size(), kEffectPath) == 0) {
        // A pointing effect of the tutorial: its square on the screen
        // against the frame drawn without it.
        const int32_t index = int32_t(std::atol(path.c_str() + kEffectPath.size()));
        SSessionRect rect;
        SSessionImage with, without;
        std::string why;
        if (!m_pClient->DrawWithoutTutorialEffect(index, &rect, &with, &without, &why)) {
            m_strShotWhy = path + ": " + why;
            return;
        }
        m_bShotOk = SquareShows(path, with, without, rect, tolerance, need, &m_strShotWhy);
        return;
    }
    if (path == "click-marker" || path == "target-mark" || path == "enemy-mark") {
        // A mark the main player puts in the scene: its square on the
        // screen against the frame drawn without it.
        SSessionRect rect;
        SSessionImage with, without;
        std::string why;
        if (!m_pClient->DrawWithoutSceneMark(path, &rect, &with, &without, &why)) {
            m_strShotWhy = path + ": " + why;
            return;
        }
        m_bShotOk = SquareShows(path, with, without, rect, tolerance, need, &m_strShotWhy);
        return;
    }
    CSessionWindowTree tree;
    tree.Read(m_pClient->WindowTree());
    std::string why;
    const SSessionWindow* w = tree.Find(path, &why);
    if (!w || !w->bVisible || w->w <= 0 || w->h <= 0) {
        m_strShotWhy = w ? path + " is not shown" : why;
        return;
    }
    if (w->bRow) {
        m_strShotWhy = path + " is a list row, not a window";
        return;
    }
    SSessionImage with, without;
    if (!m_pClient->DrawWithout(w->nDumpIndex, &with, &without)) {
        m_strShotWhy = "the frame could not be drawn without " + path;
        return;
    }
    const double share = SessionDifferingShare(with, without, SSessionRect{w->x, w->y, w->w, w->h}, tolerance);
    if (share < 0.0) {
        m_strShotWhy = path + " lies off the screen";
        return;
    }
    char text[256];
    std::snprintf(text, sizeof text, "%s differs from the frame without it in %.1f%% of its %dx%d pixels (needs %.1f%%)",
                  path.c_str(), share * 100.0, int(w->w), int(w->h), need * 100.0);
    m_strShotWhy = text;
    m_bShotOk = share >= need;
}

void CSessionDriver::CheckPlayerCover() {
    SSessionImage with, without;
    // Without a main player or a frame to read nothing can cover the point.
    m_bShotOk = true;
    if (!m_pClient->DrawWithoutPlayer(&with, &without)) return;
    // The point and the pixels round it (a figure's edge a pixel away is
    // still under the mouse's tip).
    const SSessionRect around{m_nTargetX - 2, m_nTargetY - 2, 5, 5};
    const double share = SessionDifferingShare(with, without, around, int32_t(kVisibleTolerance));
    if (share <= 0.0) return;
    m_bShotOk = false;
    m_strShotWhy = "the main player's figure covers the point at " + std::to_string(m_nTargetX) + "," +
                   std::to_string(m_nTargetY) + " (a click there is a click on the player)";
}

void CSessionDriver::CheckShot(const SSessionStep& step) {
    const std::string& name = step.vecArgs[0];
    m_bShotRetry = false;
    SSessionImage frame;
    if (!m_pClient->ReadFrame(&frame)) {
        m_strShotWhy = "the frame could not be read";
        return;
    }
    if (!m_pClient->ScreenShot(m_strShotName)) {
        m_strShotWhy = "the screenshot could not be written";
        return;
    }
    // The references are kept at half size: small files, and a pixel's
    // neighbours evened out.
    const SSessionImage half = HalveSessionImage(frame);
    const std::filesystem::path reference = std::filesystem::path(m_Options.strReferenceFolder) / (name + ".png");
    SSessionShotCompare how;
    how.nTolerance = int32_t(NumberOption(step, "tolerance", how.nTolerance));
    how.dShare = NumberOption(step, "share", how.dShare);
    if (const std::string* mask = step.Option("mask")) {
        std::vector<SSessionRect> rects;
        ReadSessionRects(*mask, &rects);
        // Written in the frame's pixels; the comparison is at half size.
        for (const SSessionRect& r : rects)
            how.vecMask.push_back(SSessionRect{r.x / 2, r.y / 2, (r.x + r.w + 1) / 2 - r.x / 2, (r.y + r.h + 1) / 2 - r.y / 2});
    }
    std::string error;
    if (m_Options.bUpdateReferences) {
        // A reference is a still screen: the frame is written once it has
        // matched (as a comparison would) the one of a second before. A
        // camera that glides to its place or a fade would otherwise be
        // caught half-way, and no later run would match it. In a lock step
        // every run shows the same frame here: the first is written.
        SSessionShotCompare still = how;  // stricter than a comparison: a slow glide is no still screen
        still.nTolerance = how.nTolerance / 2;
        still.dShare = how.dShare / 2;
        if (m_StillFrame.Empty() || !CompareSessionShot(half, m_StillFrame, still).bPassed) {
            m_StillFrame = half;
            m_nStillSincePass = m_nStepPasses;
        }
        if (!m_Options.bLockStep && m_nStepPasses - m_nStillSincePass < kStillPasses) {
            m_bShotRetry = true;
            m_strShotWhy = "the screen has not held still for a second";
            return;
        }
        m_StillFrame = SSessionImage{};
        m_bShotOk = WriteSessionPng(reference, half, &error);
        m_strShotWhy = m_bShotOk ? "the reference written: " + reference.string() : error;
        return;
    }
    SSessionImage expected;
    if (!ReadSessionPng(reference, &expected, &error)) {
        m_strShotWhy = error + " (run-session --update-references writes it)";
        return;
    }
    const SSessionShotResult result = CompareSessionShot(half, expected, how);
    m_bShotRetry = !result.Difference.Empty();  // the sizes agree: another frame may match
    m_bShotOk = result.bPassed;
    m_strShotWhy = "against " + reference.string() + ": " + result.strWhy;
    if (result.bPassed || result.Difference.Empty()) return;
    std::string difference = m_strShotName;
    if (difference.size() > 4 && difference.compare(difference.size() - 4, 4, ".jpg") == 0) difference.resize(difference.size() - 4);
    difference += "-diff.png";
    if (WriteSessionPng(difference, result.Difference, &error, ESessionPngUse::Difference))
        m_strShotWhy += "; the difference (red) in " + difference;
    else
        m_strShotWhy += "; " + error;
}

void CSessionDriver::Finish(bool loopEnded) {
    if (m_bFailed || m_nCurrent >= m_vecSteps.size()) return;
    SSessionStepReport& report = m_vecReports[m_nCurrent];
    if (loopEnded && m_vecSteps[m_nCurrent].strVerb == "end" && m_nCurrent + 1 == m_vecSteps.size()) {
        report.eResult = ESessionStepResult::Passed;
        report.strDetail.clear();
        report.dSeconds = Elapsed();
        m_nCurrent = m_vecSteps.size();
        return;
    }
    m_bQuitPosted = true;  // the loop is over: nothing to post
    Fail(report, "the client ended before this step");
}

void CSessionDriver::PrintSummary(std::FILE* out) const {
    std::fprintf(out, "session %s: %zu steps\n", m_Options.strScriptName.c_str(), m_vecSteps.size());
    std::string stage;
    size_t passed = 0;
    for (size_t i = 0; i < m_vecSteps.size(); ++i) {
        const SSessionStep& step = m_vecSteps[i];
        const SSessionStepReport& r = m_vecReports[i];
        if (step.strStage != stage) {
            stage = step.strStage;
            std::fprintf(out, "  [%s]\n", stage.c_str());
        }
        if (r.eResult == ESessionStepResult::Passed) ++passed;
        std::string line = step.strText;
        if (line.size() > 60) line = line.substr(0, 57) + "...";
        std::fprintf(out, "  %3zu %-7s %-60s", i + 1, ResultWord(r.eResult), line.c_str());
        if (!r.strScreenShot.empty()) std::fprintf(out, " %s", r.strScreenShot.c_str());
        if (r.eResult == ESessionStepResult::Failed) std::fprintf(out, " (%s: %s)", step.Where().c_str(), r.strDetail.c_str());
        std::fputc('\n', out);
        if (r.eResult == ESessionStepResult::Failed && !m_strFailTree.empty())
            std::fprintf(out, "  the window tree when it failed:\n%s", m_strFailTree.c_str());
    }
    std::fprintf(out, "session %s: %zu of %zu steps passed: %s\n", m_Options.strScriptName.c_str(), passed,
                 m_vecSteps.size(), Passed() ? "PASSED" : "FAILED");
    std::fflush(out);
}
