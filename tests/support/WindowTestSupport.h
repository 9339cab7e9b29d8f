#pragma once
// Support for the UI toolkit's suites: a dialog and a widget class that
// record what reaches them, and a scope that gives a test a fresh window
// manager on a screen of a chosen size.
//
//     WindowTestScope ui(1024, 768);          // object system, manager, screen
//     ui.Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
//     KTestDialog* a = ui.Dialog(0x0201, 10, 10, 100, 80, 2);   // shown in layer 2
//     KTestWindow* button = a->AddChild(5, 5, 20, 10);
//     ui.Manager()->OnLButtonDown({15, 15});
//     EXPECT_EQ(ui.Events(), (std::vector<std::string>{"A.Into", ...}));
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "scene/KViewport.h"
#include "ui/KButtonBase.h"
#include "ui/KDialogBase.h"
#include "ui/KFormattedTextData.h"
#include "ui/KWindowManager.h"

class GLRendererFixture;
class KMaterialProperity;
class KTexture;
class SpriteFallbackScope;

// The event log the test classes write to ("<name>.<event>").
std::vector<std::string>& WindowTestEvents();

// The text typed into `target` (an edit, a window manager: anything with
// OnChar), one unit at a time as the window's character messages bring it.
template <class Target>
void TypeChars(Target* target, const char16_t* text) {
    for (const char16_t* p = text; *p; ++p) {
        const char16_t unit[2] = {*p, 0};
        target->OnChar(unit);
    }
}

// A widget that records its events and answers as told.
class KTestWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KTestWindow)
public:
    void class_PropertiesSetup() override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonClick(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnMouseWheel(int32_t delta) override;
    int OnKey(uint8_t key) override;
    int OnChar(const char16_t* text) override;
    void OnIntoWindow() override;
    void OnLeaveWindow() override;
    void OnObtainFocus() override;
    void OnLoseFocus() override;
    void OnObtainCapture() override;
    int OnLoseCapture() override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int32_t GetWindowKind() override { return m_nWindowKind; }
    // Answers m_vecDrawn.
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    std::string m_strName = "W";
    std::vector<std::u16string> m_vecDrawn;  // the texts it says it draws
    int m_nAnswer = 1;  // what the button, wheel and key handlers answer
    int32_t m_nWindowKind = 0;
    uint32_t m_uLastCommand = 0;
    intptr_t m_nLastParam = 0;
};

// A dialog of any kind: the kind is taken from s_wNextKind when it is made.
class KTestDialog : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KTestDialog)
public:
    static uint16_t s_wNextKind;

    KTestDialog() : m_wKind(s_wNextKind) {}
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return m_wKind; }
    void OnIntoWindow() override;
    void OnLeaveWindow() override;
    int OnKey(uint8_t key) override;
    int OnChar(const char16_t* text) override;
    void OnOK() override;
    void OnCancel() override;
    using KDialogBase::OnScrollBarNotify;
    // Logs "Scroll" and keeps the position (the form with the sender).
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    void OnObtainFocus() override;
    void OnLoseFocus() override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnGameUIEvent(int32_t event) override;
    // Logs "Edit<code>" and keeps the code.
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnDirtyNotify() override;
    // With m_bAnswerTip: answers m_Tip (m_Tip2 while the tip manager asks
    // for the second tip) for any index and keeps the index asked; with
    // m_bAskTip2After it asks the tip manager for the second tip too.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // Drag and drop by "CanDragDrop": 1 gives its elements (logs
    // "AskDragData"), 2 takes drops and docks them at its centre. Drops are
    // logged ("Drop"); the end of its own drags as "Dropped", "NotTaken" or
    // "Cancelled".
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    // Counts the calls (m_nHideLinkTips).
    void HideHyperLinkTip() override { ++m_nHideLinkTips; }

    // A child widget at (x, y) of the given size.
    KTestWindow* AddChild(const std::string& name, int32_t x, int32_t y, int32_t width, int32_t height);

    uint16_t m_wKind;
    std::string m_strName = "D";
    int32_t m_nTicks = 0;
    // Run by every tick when set (a test that times the frame moves its clock here).
    std::function<void()> m_fnOnTick;
    int32_t m_nDirty = 0;
    int32_t m_nLastScroll = -1;
    uint32_t m_uLastCommand = 0;
    intptr_t m_nLastParam = 0;
    int32_t m_bAnswerTip = 0;
    int32_t m_bAskTip2After = 0;  // answering, also asks for the second tip after its own
    int32_t m_nTipStartMode = -1;  // >= 0: written to the start mode asked
    int32_t m_nTipDirection = -1;  // >= 0: written to the direction asked
    int32_t m_nLastTipIndex = -100;
    int32_t m_nTipQueries = 0;
    KFormattedTextData m_Tip;
    KFormattedTextData m_Tip2;
    std::vector<std::pair<uint32_t, intptr_t>> m_vecCommand;  // every OnCommand, in order
    std::vector<int32_t> m_vecEditNotify;                      // every OnEditNotify code, in order
    int32_t m_nHideLinkTips = 0;                               // HideHyperLinkTip calls
};

// The list of layouts {0} (or the one given) for the manager's creators.
KVector<int32_t> WindowTestLayouts(int32_t layout = 0);

// A class that is a window but no dialog, for refusal tests.
class KTestPlainWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KTestPlainWindow)
public:
    void class_PropertiesSetup() override;
};

// The dialogs of the demo layout (data/RiriData/UI/DemoLayout.xml), kinds
// 0x0204 to 0x0207.
class KDemoDialog : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KDemoDialog)
public:
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return 0x0204; }
};
class KDemoExclusiveA : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KDemoExclusiveA)
public:
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return 0x0205; }
};
class KDemoExclusiveB : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KDemoExclusiveB)
public:
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return 0x0206; }
};
class KDemoExclusiveC : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KDemoExclusiveC)
public:
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return 0x0207; }
};

// The demo layout's tip dialog (kind 0x0208): answers the tip of index n
// with "Demo tip n" and opens a menu of two items and a sub-menu for itself.
class KDemoTipDialog : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KDemoTipDialog)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;
    uint16_t GetDialogKind() override { return 0x0208; }
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // Opens the shared menu at the point (the manager's menu must exist).
    int32_t OpenDemoMenu(const KPoint& point);

    KFormattedTextData m_Tip;
    KMenuItemData* m_pMenuData = nullptr;  // owned
};

// Creates the demo layout's dialogs hidden in layer 2 of layout 0 (the
// manager's layouts must exist), reads their elements and runs InitWindow.
// The title's UI string 1001 answers "Demo". Empty when the file does not
// read.
std::vector<KDialogBase*> LoadDemoLayout(KWindowManager* manager);
// Any layout file of data/RiriData/UI, read the same way; a dialog's "Kind"
// attribute gives a KTestDialog its kind and "Name" its log name
// (GalleryLayout.xml: kinds 0x0210 to 0x0213 and the list's 0x021C, hidden in layer 2).
std::vector<KDialogBase*> LoadSampleLayout(KWindowManager* manager, const char* fileName);
// The same for layout text held by the test ("<Layout><Dialog Class=...>
// ...</Dialog></Layout>"); 'sourceName' names it in the reader's log lines.
// Each dialog reads its element (XMLSetProperties, which creates and reads
// its child windows by their "Class") and runs InitWindow. The dialogs go
// into layout 0, or into the layouts listed.
std::vector<KDialogBase*> LoadLayoutText(KWindowManager* manager, const std::string& text,
                                         const char* sourceName = "test layout",
                                         const std::vector<int32_t>& layouts = {});

// A player's hold of a button: the cursor (input and window manager) goes
// to the button's centre, the left button goes down (held in the input's
// button state too) and the button takes the press there. Returns the
// centre. The window manager must exist (the press takes its capture).
KPoint HoldButton(KButtonBase* button);
// The left button comes up at the point: the button's click when the point
// lies in it; outside, a click only for a button with "OutWindowIgnoreAct"
// 0 (a doll's turn button).
void ReleaseButton(KButtonBase* button, const KPoint& at);

class WindowTestScope {
public:
    // ownObjects: bring the object system up and down too (a test whose
    // fixture already holds a KObjectSystemScope passes false).
    WindowTestScope(int32_t screenWidth = 1024, int32_t screenHeight = 768, bool ownObjects = true);
    ~WindowTestScope() noexcept;
    WindowTestScope(const WindowTestScope&) = delete;
    WindowTestScope& operator=(const WindowTestScope&) = delete;

    KWindowManager* Manager() { return m_pManager; }
    KViewport& Viewport() { return m_Viewport; }
    // Builds the layouts from records of ten group sizes each.
    void Layouts(std::initializer_list<std::vector<uint8_t>> records);
    // A KTestDialog of the kind, created through the manager (layout 0, or
    // the list given); shown unless hidden. Null when the manager refused.
    KTestDialog* Dialog(uint16_t kind, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t layer,
                        int32_t hidden = 0, const std::vector<int32_t>& layouts = {0},
                        const std::string& name = "");
    // Places the cursor (input manager and window manager).
    void Cursor(int32_t x, int32_t y);
    std::vector<std::string> Events();
    void ClearEvents();

private:
    std::optional<KObjectSystemScope> m_Objects;
    KSingletonScope m_Singletons;
    KViewport m_Viewport;
    KViewport* m_pPreviousViewport;
    KWindowManager* m_pManager;
    KMaterialProperity* m_pPreviousBackground = nullptr;
};

// A suite that draws windows on the OpenGL device (SDL_VIDEODRIVER=offscreen)
// and reads them back as pixels:
//
//     class MyGLTest : public WindowGLTest {
//         void SetUp() override {
//             OpenWindowGL(440, 240, {8, 0, 32});  // skips the test without a device
//             FallBackToButtonPicture();           // every named picture: NCOMPO.UIBUT
//             if (!Opened()) return;
//             ...
//         }
//     };
//     ExpectPixel(Frame(), 52, 44, PackageWriter::UiButtonStateColor(3));
class WindowGLTest : public ::testing::Test {
protected:
    WindowGLTest();
    ~WindowGLTest() noexcept override;

    // A window manager on a screen of the size (WindowTestScope), the OpenGL
    // renderer of the same size with its window record active, and the
    // layouts of the record. Skips the test when there is no device.
    void OpenWindowGL(int32_t width, int32_t height, std::vector<uint8_t> layouts);
    // Not skipped and no fatal failure so far.
    bool Opened() const { return !IsSkipped() && !HasFatalFailure(); }
    // Every named picture falls back to the picture (kept in m_pPicture)
    // under the name, through the sprite's slot. Nothing unless Opened().
    void FallBackTo(KTexture* picture, const char16_t* name);
    // The sample tree's button picture itself as NCOMPO.UIBUT, so that each
    // cut shows its colour; a picture that cannot be made fails.
    void FallBackToButtonPicture();
    // The sprite's slot, the renderer and the window manager go, in this order.
    void TearDown() override;

    // One frame: the back buffer cleared to the background, the draw, the
    // back buffer read back (A8R8G8B8 words, rows from the top).
    std::vector<uint32_t> FrameOf(const std::function<void()>& draw, uint32_t background = 0xFF000000u);
    // One frame of every dialog over the background.
    std::vector<uint32_t> Frame(uint32_t background = 0xFF000000u);
    // The cursor to the point (input and window manager), then the manager's mouse move.
    void Move(int32_t x, int32_t y, int32_t dx = 0, int32_t dy = 0);
    // Red, green and blue of the pixel (alpha dropped); 0 when the pixels
    // are not a whole frame.
    uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) const;
    // The pixels are a whole frame and the pixel is the colour within 2 per
    // channel (alpha not compared); `what` names it in a failure.
    void ExpectPixel(const std::vector<uint32_t>& pixels, int32_t x, int32_t y, const KColor& color,
                     const std::string& what = "") const;

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    std::unique_ptr<WindowTestScope> m_pUI;
    std::unique_ptr<GLRendererFixture> m_pGL;
    KTexture* m_pPicture = nullptr;
    std::unique_ptr<SpriteFallbackScope> m_pSprite;
};
// The first child of a window with the given window kind (GetWindowKind),
// cast to the class the kind stands for; null when there is none.
template <class T>
T* ChildOfKind(KWindowBase* parent, int32_t kind) {
    if (!parent) return nullptr;
    for (KWindowBase* w : parent->m_vecChild)
        if (w && w->GetWindowKind() == kind) return static_cast<T*>(w);
    return nullptr;
}

class GLRendererFixture;
class KMaterialProperity;
// One frame of the scope's dialogs drawn by the OpenGL renderer on a back
// buffer cleared to `background` (A8R8G8B8): the read-back pixels.
std::vector<uint32_t> RenderDialogsFrame(GLRendererFixture& gl, WindowTestScope& ui, uint32_t background);

// A backpack window's layout text with its children in order: close, 8
// tabs, 4 upgrade (or spare) buttons, drop, sort, 20 icons of `iconClass`,
// the forbidden board, help, the mall link; `children` cuts the list short.
inline std::string BackpackWindowLayout(const char* dialogClass = "KOrvanBackpackMainDlg",
                                        const char* iconClass = "KAcceleratePicture", int32_t children = 38) {
    std::string out = std::string(R"(<Layout><Dialog Class=")") + dialogClass +
                      R"(" X="600" Y="100" Width="260" Height="340">)";
    for (int32_t i = 0; i < children; ++i) {
        if (i == 0 || (i >= 13 && i <= 14) || i >= 36)
            out += R"(<Child Kind="KButton" X="230" Y="4" Width="20" Height="20"/>)";
        else if (i <= 8)
            out += R"(<Child Kind="KTabButton" X="0" Y="0" Width="49" Height="21"/>)";
        else if (i <= 12)
            out += R"(<Child Kind="KButton" X="0" Y="40" Width="30" Height="20"/>)";
        else if (i <= 34)
            out += std::string(R"(<Child Kind=")") + iconClass + R"(" X="0" Y="0" Width="32" Height="32"/>)";
        else
            out += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="260" Height="340"/>)";
    }
    return out + "</Dialog></Layout>";
}
