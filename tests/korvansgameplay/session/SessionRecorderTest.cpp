// The session recorder (tools/session/SessionRecorder.h): window messages
// as a person's input makes them, over a window tree that changes as the
// game answers, become the steps the driver replays: a click by the path
// the driver resolves back to the same control, typing, keys with their
// holds, the waits for what opened and what the client sent, the passes
// the person let go by, the stage and the end. What it writes reads with
// the session reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "PlatformWindow.h"
#include "ScriptedWindow.h"
#include "SessionDriver.h"
#include "SessionRecorder.h"
#include "SessionScript.h"
#include "SessionWindowTree.h"

namespace {

// The game as the recorder sees it: a window tree the case sets, the
// window a click reaches found in it (the deepest shown window under the
// point, the later dialog on top), the ground's point the screen point
// itself, and the state the case sets.
class FakeRecordedClient : public ISessionClient {
public:
    Platform::Window* Window() override { return nullptr; }
    std::string WindowTree() override { return m_strTree; }
    bool WorldToScreen(float, float, float, bool, int32_t*, int32_t*) override { return false; }
    bool ScreenShot(const std::string&) override { return false; }
    std::string GameStateName() override { return m_strState; }
    int32_t WindowAtPoint(int32_t x, int32_t y) override {
        CSessionWindowTree tree;
        tree.Read(m_strTree);
        std::function<int32_t(const SSessionWindow&)> deepest = [&](const SSessionWindow& w) -> int32_t {
            if (!w.bVisible || w.bRow || x < w.x || y < w.y || x >= w.x + w.w || y >= w.y + w.h) return -1;
            for (auto it = w.vecChildren.rbegin(); it != w.vecChildren.rend(); ++it)
                if (const int32_t found = deepest(**it); found >= 0) return found;
            return w.nDumpIndex;
        };
        for (auto it = tree.TopLevel().rbegin(); it != tree.TopLevel().rend(); ++it)
            if (const int32_t found = deepest(**it); found >= 0) return found;
        return -1;
    }
    bool ScreenToWorld(int32_t sx, int32_t sy, float* x, float* y, float* z) override {
        if (!m_bGround) return false;
        *x = float(sx) / 2.0f;
        *y = float(sy) / 2.0f;
        *z = 11.0f;
        return true;
    }
    std::string m_strTree;
    std::string m_strState = "login";
    bool m_bGround = true;
};

constexpr char kLogin[] =
    "KOrvanVerIDDlg kind=0x0007 layer=2 shown pos=362,440 size=300x160\n"
    "  KEdit shown pos=452,470 size=180x20 focus edit=\"\"\n"
    "  KEdit shown pos=452,500 size=180x20 edit=\"\"\n"
    "  KButton shown pos=472,560 size=85x24 \"OK\"\n";
constexpr char kLoginPassword[] =
    "KOrvanVerIDDlg kind=0x0007 layer=2 shown pos=362,440 size=300x160\n"
    "  KEdit shown pos=452,470 size=180x20 edit=\"ab\"\n"
    "  KEdit shown pos=452,500 size=180x20 focus edit=\"*\"\n"
    "  KButton shown pos=472,560 size=85x24 \"OK\"\n";
constexpr char kWorlds[] =
    "KOrvanVerIDDlg kind=0x0007 layer=2 hidden pos=362,440 size=300x160\n"
    "KOrvanSelectVWDlg kind=0x0009 layer=0 shown pos=312,200 size=400x360\n"
    "  KListCtrl shown pos=322,210 size=180x300\n"
    "    row 0 pos=322,210 size=84x27 \"Sample\"\n"
    "    row 1 pos=322,237 size=61x27 \"Sample\" \"PK\"\n"
    "  KButton shown pos=600,500 size=60x20 \"OK\"\n"
    "  KButton shown pos=520,500 size=60x20 \"OK\"\n";
constexpr char kMap[] =
    "KOrvanStateDlg kind=0x0102 layer=2 shown pos=4,5 size=300x120\n"
    "KOrvanBackpackMainDlg kind=0x0103 layer=2 hidden pos=600,100 size=300x400\n"
    "  KItemSlot shown pos=610,110 size=32x32\n"
    "  KItemSlot shown pos=650,110 size=32x32\n";
constexpr char kMapBackpack[] =
    "KOrvanStateDlg kind=0x0102 layer=2 shown pos=4,5 size=300x120\n"
    "KOrvanBackpackMainDlg kind=0x0103 layer=2 shown pos=600,100 size=300x400\n"
    "  KItemSlot shown pos=610,110 size=32x32\n"
    "  KItemSlot shown pos=650,110 size=32x32\n"
    "  KButton shown pos=700,460 size=40x20 \"Sort\"\n";
constexpr char kMapTip[] =
    "KOrvanStateDlg kind=0x0102 layer=2 shown pos=4,5 size=300x120\n"
    "KOrvanBackpackMainDlg kind=0x0103 layer=2 shown pos=600,100 size=300x400\n"
    "  KItemSlot shown pos=610,110 size=32x32\n"
    "  KItemSlot shown pos=650,110 size=32x32\n"
    "  KButton shown pos=700,460 size=40x20 \"Sort\"\n"
    "KTip kind=0x0000 layer=15 shown pos=620,150 size=100x40\n";

// One thing that happens: a pass begins (with the tree, the state and the
// record lines it brings), or a window message is taken.
struct SEvent {
    enum EKind { Pass, Move, Down, Up, Double, KeyDown, KeyUp, Char, Wheel, Close } eKind;
    int32_t a = 0, b = 0, c = 0;
    const char* pszTree = nullptr;   // Pass: the tree from now on (null: as it was)
    const char* pszState = nullptr;  // Pass: the state from now on
    const char* pszRecord = nullptr; // Pass: lines the server recorded meanwhile
};

SEvent P(const char* tree = nullptr, const char* state = nullptr, const char* record = nullptr) {
    return {SEvent::Pass, 0, 0, 0, tree, state, record};
}
SEvent Ev(SEvent::EKind kind, int32_t a = 0, int32_t b = 0, int32_t c = 0) { return {kind, a, b, c}; }
// n passes with nothing new.
std::vector<SEvent> Passes(int n) { return std::vector<SEvent>(size_t(n), P()); }
// A click (press and release in the passes a person's quick click takes).
std::vector<SEvent> Click(int32_t x, int32_t y, int32_t button = 1) {
    return {Ev(SEvent::Move, x, y), Ev(SEvent::Down, button, x, y), P(), Ev(SEvent::Up, button, x, y)};
}
// A key pressed, held for 'hold' passes and let go.
std::vector<SEvent> Key(uint32_t scancode, int hold = 1) {
    std::vector<SEvent> out{Ev(SEvent::KeyDown, int32_t(scancode))};
    for (int i = 0; i < hold; ++i) out.push_back(P());
    out.push_back(Ev(SEvent::KeyUp, int32_t(scancode)));
    return out;
}
// Text typed as a keyboard types it: each key down, its character, the key up.
std::vector<SEvent> Typed(const std::string& text) {
    std::vector<SEvent> out;
    for (char c : text) {
        const int32_t scancode = c >= 'a' && c <= 'z' ? 4 + (c - 'a') : 44;
        out.push_back(Ev(SEvent::KeyDown, scancode));
        out.push_back(Ev(SEvent::Char, c));
        out.push_back(P());
        out.push_back(Ev(SEvent::KeyUp, scancode));
    }
    return out;
}

std::vector<SEvent> Join(std::initializer_list<std::vector<SEvent>> parts) {
    std::vector<SEvent> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Plays the events into a recorder; its step list after Finish, without
// blank lines.
std::string Record(const std::vector<SEvent>& events, bool ground = true) {
    FakeRecordedClient client;
    client.m_bGround = ground;
    const std::filesystem::path record = std::filesystem::temp_directory_path() /
                                         ("korvans-recorder-record-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(record);
    {
        std::ofstream touch(record);
    }
    SSessionRecorderOptions options;
    options.strRecordFile = record.string();
    CSessionRecorder recorder(options, &client);
    for (const SEvent& e : events) {
        Platform::WindowMessage m;
        m.window = reinterpret_cast<Platform::Window*>(&client);  // the game window: any non-null
        switch (e.eKind) {
            case SEvent::Pass:
                if (e.pszTree) client.m_strTree = e.pszTree;
                if (e.pszState) client.m_strState = e.pszState;
                if (e.pszRecord) std::ofstream(record, std::ios::app) << e.pszRecord;
                recorder.BeforePass();
                continue;
            case SEvent::Move: m.message = Platform::WindowMsg::MouseMove, m.x = e.a, m.y = e.b; break;
            case SEvent::Down: m.message = Platform::WindowMsg::ButtonDown, m.wParam = uint64_t(e.a), m.x = e.b, m.y = e.c; break;
            case SEvent::Double: m.message = Platform::WindowMsg::DoubleClick, m.wParam = 1, m.x = e.a, m.y = e.b; break;
            case SEvent::Up: m.message = Platform::WindowMsg::ButtonUp, m.wParam = uint64_t(e.a), m.x = e.b, m.y = e.c; break;
            case SEvent::KeyDown: m.message = Platform::WindowMsg::KeyDown, m.wParam = uint64_t(e.a); break;
            case SEvent::KeyUp: m.message = Platform::WindowMsg::KeyUp, m.wParam = uint64_t(e.a); break;
            case SEvent::Char: m.message = Platform::WindowMsg::Char, m.wParam = uint64_t(e.a); break;
            case SEvent::Wheel: m.message = Platform::WindowMsg::MouseWheel, m.lParam = e.a; break;
            case SEvent::Close: m.message = Platform::WindowMsg::Close; break;
        }
        recorder.OnMessage(m);
    }
    recorder.Finish();
    std::filesystem::remove(record);
    std::string out;
    const std::string text = recorder.Text();
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty()) out += line + "\n";
    }
    return out;
}

constexpr uint32_t kTab = 43, kEnter = 40, kW = 26, kI = 12, kP = 19, kLeftShift = 225, kPrintScreen = 70;

struct SRecordCase {
    const char* pszName;
    std::vector<SEvent> vecEvents;
    const char* pszSteps;
    bool bGround = true;
};

}  // namespace

TEST(SessionRecorder, APersonsInputBecomesTheStepsTheDriverReplays) {
    const std::vector<SRecordCase> cases = {
        {"the login: a click on an edit, typing, Tab, typing, Enter, the message and the window it brought",
         Join({{P(kLogin, "login")},
               Passes(9),
               Click(460, 475),
               {P()},
               Typed("ab"),
               Key(kTab),
               {P(kLoginPassword)},
               Typed("c"),
               Key(kEnter),
               {P(kWorlds, nullptr, "login 1 0 0 -\n")},
               Passes(4),
               Click(330, 215)}),
         "stage login\n"
         "assert-state login\n"
         "wait-window KOrvanVerIDDlg\n"
         // The window is there at pass 1 and pressed at pass 10: the
         // driver's click moves the mouse a pass before it presses.
         "frames 8\n"
         "click KOrvanVerIDDlg/KEdit#0\n"
         "type \"ab\"\n"
         // The driver types as the person did, two passes a key (down with
         // its text, then up): no pass is left over before Tab.
         "key Tab\n"
         "type \"c\"\n"
         "key Enter\n"
         "wait-message login 0 0\n"
         "wait-window KOrvanSelectVWDlg\n"
         "wait-window KOrvanVerIDDlg hidden\n"
         // Counted from the pass the driver begins after Enter (down, up,
         // then the next), not from when the world list came.
         "frames 2\n"
         "click KOrvanSelectVWDlg/KListCtrl#0/row\"Sample\"\n"},
        {"a row by a text no earlier row shows, a button by a text that names it first, else by its number; a right click; "
         "a point of a dialog's own face",
         Join({{P(kWorlds, "login")},
               Click(330, 240),
               Click(610, 505),
               Click(530, 505, 2),
               Click(700, 300)}),
         "stage login\n"
         "assert-state login\n"
         "wait-window KOrvanSelectVWDlg\n"
         "click KOrvanSelectVWDlg/KListCtrl#0/row\"PK\"\n"
         "click KOrvanSelectVWDlg/\"OK\"\n"
         "click KOrvanSelectVWDlg/KButton#0 right\n"
         "click-at KOrvanSelectVWDlg 388 100\n"},
        {"on the map: the ground, W held, a window key that opens and closes its window, Shift+P, a screenshot",
         Join({{P(kMap, "playing")},
               Click(400, 300),
               Passes(3),
               Key(kW, 20),
               {P()},
               Key(kI),
               {P(kMapBackpack)},
               Passes(5),
               Key(kI),
               {P(kMap)},
               {Ev(SEvent::KeyDown, int32_t(kLeftShift)), P()},
               Key(kP),
               {Ev(SEvent::KeyUp, int32_t(kLeftShift)), P()},
               Key(kPrintScreen)}),
         "stage playing\n"
         "assert-state playing\n"
         "wait-window KOrvanStateDlg\n"
         "click-ground 200.0 150.0 11.0\n"
         "frames 2\n"
         "key W hold=20\n"
         "key I\n"
         "wait-window KOrvanBackpackMainDlg\n"
         "frames 4\n"
         "key I\n"
         "wait-window KOrvanBackpackMainDlg hidden\n"
         "key LeftShift+P\n"
         "screenshot shot-1\n"},
        {"a double click, a drag from slot to slot, wheel notches over a control, a hover that brought a tip",
         Join({{P(kMapBackpack, "playing")},
               Click(620, 120),
               {Ev(SEvent::Double, 620, 120), P(), Ev(SEvent::Up, 1, 620, 120), P()},
               {Ev(SEvent::Move, 620, 120), Ev(SEvent::Down, 1, 620, 120), P(), Ev(SEvent::Move, 640, 120), P(),
                Ev(SEvent::Move, 660, 120), Ev(SEvent::Up, 1, 660, 120), P()},
               {Ev(SEvent::Move, 710, 465), Ev(SEvent::Wheel, 120), P(), Ev(SEvent::Wheel, 240), P()},
               {Ev(SEvent::Move, 712, 466), P(), P(kMapTip)}}),
         "stage playing\n"
         "assert-state playing\n"
         "wait-window KOrvanBackpackMainDlg\n"
         "wait-window KOrvanStateDlg\n"
         "double-click KOrvanBackpackMainDlg/KItemSlot#0\n"
         "drag KOrvanBackpackMainDlg/KItemSlot#0 KOrvanBackpackMainDlg/KItemSlot#1\n"
         "wheel KOrvanBackpackMainDlg/\"Sort\" 3\n"
         "hover KOrvanBackpackMainDlg/\"Sort\"\n"},
        {"a capital typed with Shift is text, not a key; a click with Shift held is a shift click",
         Join({{P(kLogin, "login")},
               Click(460, 475),
               {Ev(SEvent::KeyDown, int32_t(kLeftShift)), P(), Ev(SEvent::KeyDown, 23), Ev(SEvent::Char, 'T'), P(),
                Ev(SEvent::KeyUp, 23), Ev(SEvent::KeyUp, int32_t(kLeftShift)), P()},
               {Ev(SEvent::KeyDown, int32_t(kLeftShift)), P()},
               Click(500, 570),
               {P(), Ev(SEvent::KeyUp, int32_t(kLeftShift))}}),
         "stage login\n"
         "assert-state login\n"
         "wait-window KOrvanVerIDDlg\n"
         "click KOrvanVerIDDlg/KEdit#0\n"
         "type \"T\"\n"
         "click KOrvanVerIDDlg/\"OK\" shift\n"},
        {"a click where the ground has no point is no bare screen point; the close writes the end state",
         Join({{P(kMap, "playing")}, Click(400, 300), Passes(2), {Ev(SEvent::Close)}}),
         "stage playing\n"
         "assert-state playing\n"
         "wait-window KOrvanStateDlg\n"
         "# a click on no window and no ground (not replayed)\n"
         "frames 2\n"
         "wait-window KOrvanStateDlg\n"
         "assert-state playing\n"
         "close-window\n"
         "end\n",
         false},
    };
    for (const SRecordCase& c : cases) {
        const std::string steps = Record(c.vecEvents, c.bGround);
        EXPECT_EQ(steps, c.pszSteps) << c.pszName;
        // What it writes reads as a step list.
        std::vector<SSessionStep> read;
        std::string error;
        EXPECT_TRUE(ParseSessionScript(steps, &read, &error)) << c.pszName << ": " << error << "\n" << steps;
    }
}

// Every path the recorder writes for a window resolves back to it, and a
// window that no path names alone is reached through the nearest one above.
TEST(SessionRecorder, PathsResolveBackToTheirWindow) {
    CSessionWindowTree tree;
    tree.Read(std::string(kWorlds) + kMapBackpack +
              "KOrvanSelectVWDlg kind=0x0010 layer=0 shown pos=0,0 size=100x100\n"
              "  KButton shown pos=10,10 size=20x20 \"OK\"\n");
    std::function<void(const SSessionWindow&)> check = [&](const SSessionWindow& w) {
        if (w.bVisible) {
            const std::string path = CSessionRecorder::PathOf(tree, w);
            ASSERT_FALSE(path.empty()) << w.strClass << " at " << w.x << "," << w.y;
            EXPECT_EQ(tree.Find(path), &w) << path;
        }
        for (const auto& child : w.vecChildren) check(*child);
    };
    for (const auto& top : tree.TopLevel()) check(*top);
    // The second dialog of a class is named by its number.
    EXPECT_EQ(CSessionRecorder::PathOf(tree, *tree.TopLevel().back()->vecChildren[0]), "KOrvanSelectVWDlg#1/\"OK\"");
    // A hidden window has no path of its own: a click there goes to the
    // point of its dialog.
    tree.Read("KOrvanBackpackMainDlg kind=0x0103 layer=2 shown pos=600,100 size=300x400\n"
              "  KItemSlot hidden pos=610,110 size=32x32\n");
    EXPECT_EQ(CSessionRecorder::ClickStep(tree, 1, 615, 115, ""), "click-at KOrvanBackpackMainDlg 15 15");
}

// Every key the recorder names is the key the driver presses for that name.
TEST(SessionRecorder, KeyNamesReadBackToTheirKeys) {
    int32_t named = 0;
    for (uint32_t code = 0; code < 256; ++code) {
        const std::string name = CSessionDriver::KeyName(code);
        if (name.empty()) continue;
        ++named;
        EXPECT_EQ(CSessionDriver::KeyScancode(name), code) << name;
    }
    for (const char* name : {"Enter", "Tab", "W", "0", "9", "F12", "PrintScreen", "LeftShift", "RightAlt"})
        EXPECT_EQ(CSessionDriver::KeyName(CSessionDriver::KeyScancode(name)), name);
    EXPECT_GT(named, 0);
}

// assert-state waits for the game's state and passes once it is there.
TEST(SessionRecorder, AssertStateWaitsForTheState) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no video";
    class StateClient : public FakeRecordedClient {
    public:
        explicit StateClient(Platform::Window* w) : m_pWindow(w) {}
        Platform::Window* Window() override { return m_pWindow; }
        Platform::Window* m_pWindow;
    } client(window.Get());
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ParseSessionScript("assert-state playing timeout=1\n", &steps, &error)) << error;
    CSessionDriver driver(steps, SSessionOptions{}, &client);
    client.m_strState = "spawn";
    driver.BeforePass();
    EXPECT_EQ(driver.Reports()[0].eResult, ESessionStepResult::Pending);
    EXPECT_EQ(driver.Reports()[0].strDetail, "the game is in the state 'spawn'");
    client.m_strState = "playing";
    driver.BeforePass();
    EXPECT_TRUE(driver.Passed());
    window.Pump();  // the focus the driver gave the window
}
