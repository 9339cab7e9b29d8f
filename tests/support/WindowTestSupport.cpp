/*
 * Gives UI tests windows that log their events, a scope that sets up the window manager, and
 * helpers that load layouts and render frames. The test windows and dialogs append "name.event"
 * strings to one shared list, which WindowTestScope empties when it begins and when it ends. Input
 * is simulated by setting the cursor in the input manager and the window manager, then calling the
 * handlers directly. WindowGLTest puts a GLRendererFixture on top of the scope, so dialogs can be
 * drawn and their pixels checked. Its parts are opened in a fixed order and torn down in reverse.
 */
#include "WindowTestSupport.h"

#include "TestIsolation.h"

#include "resources/CommonResource.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "PackageWriter.h"
#include "PlatformText.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "render/KD3DInterface.h"
#include "ui/KDragDrop.h"
#include "ui/KLayoutReader.h"

#include "core/ClassPropertiesRiri.h"
#include "input/InputManager.h"
#include "ui/KPopupMenu.h"
#include "TestPaths.h"

// Windows are made from class-name strings: AddChild and Dialog pass them, and LoadLayoutText
// takes them from a layout's Class attribute. Renaming a class means changing those strings as
// well.
IMPLEMENT_KRUNTIME_CLASS(KTestWindow, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KTestDialog, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KDemoDialog, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KDemoExclusiveA, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KDemoExclusiveB, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KDemoExclusiveC, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KDemoTipDialog, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KTestPlainWindow, KWindowBase, 0)

uint16_t KTestDialog::s_wNextKind = 0xFF00;
// Tests set it for the dialogs they make; each test begins with the default.
const bool kNextKindKept = TestIsolation::Keep("KTestDialog::s_wNextKind", KTestDialog::s_wNextKind);

// A function-local static, built on first use, so it is ready whichever caller comes first. It
// outlives the scopes, which is why they clear it.
std::vector<std::string>& WindowTestEvents() {
    static std::vector<std::string> events;
    return events;
}

namespace {
// A window named "ok" that gets a left press adds "ok.LDown"; one without a name adds ".LDown".
void WindowTestLog(const std::string& name, const char* event) { WindowTestEvents().push_back(name + "." + event); }
}  // namespace

void KTestWindow::GetDrawnTexts(KVector<KBasicString>& out) {
    for (const std::u16string& text : m_vecDrawn) out.PushBack(KBasicString(text.c_str()));
}

void KTestWindow::class_PropertiesSetup() {}
// The entry is written before the base handler runs, so whatever the base sets off is logged after
// it. The base stands left of the ||, so it runs whatever m_nAnswer holds; a non-zero m_nAnswer
// then makes the window claim an event the base refused. The mouse handlers below work the same
// way.
int KTestWindow::OnLButtonDown(const KPoint& o, const KPoint& c) {
    WindowTestLog(m_strName, "LDown");
    return KWindowBase::OnLButtonDown(o, c) || m_nAnswer;
}
int KTestWindow::OnLButtonUp(const KPoint& o, const KPoint& c) {
    WindowTestLog(m_strName, "LUp");
    return KWindowBase::OnLButtonUp(o, c) || m_nAnswer;
}
int KTestWindow::OnRButtonDown(const KPoint& o, const KPoint& c) {
    WindowTestLog(m_strName, "RDown");
    return KWindowBase::OnRButtonDown(o, c) || m_nAnswer;
}
int KTestWindow::OnLButtonClick(const KPoint& o, const KPoint& c) {
    WindowTestLog(m_strName, "LClick");
    return KWindowBase::OnLButtonClick(o, c) || m_nAnswer;
}
int KTestWindow::OnMouseMove(const KPoint& o, const KPoint& c, int32_t dx, int32_t dy) {
    WindowTestLog(m_strName, "Move");
    return KWindowBase::OnMouseMove(o, c, dx, dy) || m_nAnswer;
}
int KTestWindow::OnMouseWheel(int32_t delta) {
    WindowTestLog(m_strName, "Wheel");
    return KWindowBase::OnMouseWheel(delta) || m_nAnswer;
}
// Keys and characters skip the base class, and m_nAnswer is returned as it is, not reduced to 0 or
// 1.
int KTestWindow::OnKey(uint8_t) {
    WindowTestLog(m_strName, "Key");
    return m_nAnswer;
}
int KTestWindow::OnChar(const char16_t*) {
    WindowTestLog(m_strName, "Char");
    return m_nAnswer;
}
// Entering and the two focus events are only logged, while leaving and the capture events also
// reach the base.
void KTestWindow::OnIntoWindow() { WindowTestLog(m_strName, "Into"); }
void KTestWindow::OnLeaveWindow() {
    WindowTestLog(m_strName, "Leave");
    KWindowBase::OnLeaveWindow();
}
void KTestWindow::OnObtainFocus() { WindowTestLog(m_strName, "GotFocus"); }
void KTestWindow::OnLoseFocus() { WindowTestLog(m_strName, "LostFocus"); }
void KTestWindow::OnObtainCapture() {
    WindowTestLog(m_strName, "GotCapture");
    KWindowBase::OnObtainCapture();
}
int KTestWindow::OnLoseCapture() {
    WindowTestLog(m_strName, "LostCapture");
    return KWindowBase::OnLoseCapture();
}
// Keeps just the latest command; KTestDialog below also keeps the full list in m_vecCommand.
int KTestWindow::OnCommand(uint32_t command, intptr_t param) {
    m_uLastCommand = command;
    m_nLastParam = param;
    WindowTestLog(m_strName, "Command");
    return 1;
}

void KTestDialog::class_PropertiesSetup() {}
// Unlike KTestWindow, the dialog passes entering on to its base as well as leaving.
void KTestDialog::OnIntoWindow() {
    WindowTestLog(m_strName, "Into");
    KDialogBase::OnIntoWindow();
}
void KTestDialog::OnLeaveWindow() {
    WindowTestLog(m_strName, "Leave");
    KDialogBase::OnLeaveWindow();
}
int KTestDialog::OnKey(uint8_t key) {
    WindowTestLog(m_strName, "Key");
    return KDialogBase::OnKey(key);
}
// Characters stop here with the answer 0, whereas OnKey lets the base decide.
int KTestDialog::OnChar(const char16_t*) {
    WindowTestLog(m_strName, "Char");
    return 0;
}
// Only an entry: the handling of Cancel and OK in KDialogBase does not run.
void KTestDialog::OnCancel() { WindowTestLog(m_strName, "Cancel"); }
void KTestDialog::OnOK() { WindowTestLog(m_strName, "OK"); }
void KTestDialog::OnScrollBarNotify(int32_t position, KWindowBase*) {
    m_nLastScroll = position;
    WindowTestLog(m_strName, "Scroll");
}
void KTestDialog::OnObtainFocus() { WindowTestLog(m_strName, "GotFocus"); }
void KTestDialog::OnLoseFocus() { WindowTestLog(m_strName, "LostFocus"); }
int KTestDialog::OnCommand(uint32_t command, intptr_t param) {
    m_uLastCommand = command;
    m_nLastParam = param;
    m_vecCommand.emplace_back(command, param);
    WindowTestLog(m_strName, "Command");
    return 1;
}
void KTestDialog::OnGameUIEvent(int32_t) { WindowTestLog(m_strName, "UIEvent"); }

// The code becomes part of the event name, so code 3 on a dialog "d" logs "d.Edit3".
void KTestDialog::OnEditNotify(int32_t code, KWindowBase*) {
    m_vecEditNotify.push_back(code);
    WindowTestLog(m_strName, ("Edit" + std::to_string(code)).c_str());
}
// The count goes up before the hook runs, so the hook sees the current tick included, and its
// changes are in place when the base ticks.
void KTestDialog::TickWindow(KViewport* viewport, double elapsed) {
    ++m_nTicks;
    if (m_fnOnTick) m_fnOnTick();
    KDialogBase::TickWindow(viewport, elapsed);
}
// Answers 0 when it supplies a tip and 1 when it has none. A refused query is counted too, and its
// index kept.
int KTestDialog::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                              int32_t index) {
    ++m_nTipQueries;
    m_nLastTipIndex = index;
    if (!m_bAnswerTip) return 1;
    // Asks for the second tip while the first is being answered. The line below picks m_Tip2 when
    // the tip manager says it is querying that one.
    if (m_bAskTip2After) CTipManager::Instance()->RequestTip2AfterQuery();
    if (data) *data = CTipManager::Instance()->IsQueryingTip2() ? &m_Tip2 : &m_Tip;
    // A negative start mode or direction means "not set" and leaves the caller's value alone.
    if (startMode && m_nTipStartMode >= 0) *startMode = m_nTipStartMode;
    if (direction && m_nTipDirection >= 0) *direction = m_nTipDirection;
    return 0;
}

KVector<int32_t> WindowTestLayouts(int32_t layout) {
    KVector<int32_t> layouts;
    layouts.PushBack(layout);
    return layouts;
}
// Bit 0 of m_bCanDragDrop makes the dialog a drag source and bit 1 a drop target: 1 is source
// only, 2 target only, 3 both. Without the bit the base answers and no entry is written here.
int KTestDialog::AskDragData(int32_t element, SDragData* data) {
    if (!(m_bCanDragDrop & 1)) return KDialogBase::AskDragData(element, data);
    WindowTestLog(m_strName, "AskDragData");
    if (data) {
        data->m_wSlotIndex = uint16_t(element);
        data->m_pSourceWindow = this;
    }
    return 1;
}
// The dock is the dialog's centre: x 100 and width 50 give 125. This query leaves no entry in the
// log.
int KTestDialog::AskDragDock(SDragData* data, KPoint* dock) {
    if (!(m_bCanDragDrop & 2)) return KDialogBase::AskDragDock(data, dock);
    if (dock) *dock = KPoint{m_nX + m_nWidth / 2, m_nY + m_nHeight / 2};
    return 1;
}
// The drop is logged even when the dialog is no target and the base decides.
int KTestDialog::OnDrop(SDragData* data) {
    WindowTestLog(m_strName, "Drop");
    return (m_bCanDragDrop & 2) ? 1 : KDialogBase::OnDrop(data);
}
// A cancelled drag logs "Cancelled" whatever the result says; the result only tells "Dropped" from
// "NotTaken".
void KTestDialog::OnDropped(SDragData*, const KPoint&, int32_t result, int32_t cancelled) {
    WindowTestLog(m_strName, cancelled ? "Cancelled" : (result ? "Dropped" : "NotTaken"));
}

int KTestDialog::OnDirtyNotify() {
    ++m_nDirty;
    return KDialogBase::OnDirtyNotify();
}

// The name is set after creation, so events logged while AddClientWindow runs do not carry it.
// Null when the window could not be made.
KTestWindow* KTestDialog::AddChild(const std::string& name, int32_t x, int32_t y, int32_t width, int32_t height) {
    auto* child = static_cast<KTestWindow*>(AddClientWindow(u"KTestWindow", x, y, width, height, 0, 1));
    if (child) child->m_strName = name;
    return child;
}

void KTestPlainWindow::class_PropertiesSetup() {}

// The order matters: the objects come up first, then the active viewport, then the managers that
// work with both.
WindowTestScope::WindowTestScope(int32_t screenWidth, int32_t screenHeight, bool ownObjects)
    : m_pPreviousViewport(g_pActiveViewport) {
    if (ownObjects) m_Objects.emplace(true);
    KWindowRecord record;
    record.nWidth = screenWidth;
    record.nHeight = screenHeight;
    m_Viewport.SetWindowRecord(record);
    SetActiveViewport(&m_Viewport);
    m_pPreviousBackground = CCommonResource::s_pLoadingBackgroundMaterial;
    // Ends a manager left from before, so that Instance() below makes a new one for Init().
    KWindowManager::Destroy();
    m_Singletons.Fresh<CInputManager>();
    m_pManager = KWindowManager::Instance();
    m_pManager->Init();
    m_pManager->m_nScreenWidth = screenWidth;
    m_pManager->m_nScreenHeight = screenHeight;
    g_bySceneOverlayAlpha = 255;
    // Last, so that a test does not see events from the set-up.
    ClearEvents();
}

// The manager goes first, while the viewport and the objects its windows use still exist; members
// such as m_Objects end only after this body. The log is cleared last because closing windows may
// still write to it.
WindowTestScope::~WindowTestScope() noexcept {
    KWindowManager::Destroy();
    // The loading background that AdjustAllLayout makes goes with this
    // scope's objects: the next test must not find it.
    CCommonResource::s_pLoadingBackgroundMaterial = m_pPreviousBackground;
    SetActiveViewport(m_pPreviousViewport);
    ClearEvents();
}

// Each inner list is one layout's group sizes. Entries past the tenth are ignored, and a shorter
// list leaves the remaining groups at the record's defaults.
void WindowTestScope::Layouts(std::initializer_list<std::vector<uint8_t>> records) {
    std::vector<SLayoutRecord> table;
    for (const std::vector<uint8_t>& r : records) {
        SLayoutRecord record;
        for (size_t g = 0; g < r.size() && g < 10; ++g) record.abyGroupSize[g] = r[g];
        table.push_back(record);
    }
    m_pManager->SetDlgSize(uint32_t(table.size()), table.data());
}

// The kind reaches the new dialog through the static s_wNextKind, which is set just before
// creation and put back to 0xFF00 right after, so a later dialog does not inherit it. A value the
// test stored there itself is lost.
KTestDialog* WindowTestScope::Dialog(uint16_t kind, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t layer,
                                     int32_t hidden, const std::vector<int32_t>& layouts, const std::string& name) {
    KTestDialog::s_wNextKind = kind;
    KVector<int32_t> list;
    for (int32_t i : layouts) list.PushBack(i);
    auto* dialog = static_cast<KTestDialog*>(
        m_pManager->CreateKDialog(u"KTestDialog", x, y, width, height, layer, hidden, 1, list));
    KTestDialog::s_wNextKind = 0xFF00;
    if (dialog && !name.empty()) dialog->m_strName = name;
    return dialog;
}

// Both managers keep a cursor of their own, and the two have to agree. No event is sent;
// WindowGLTest::Move does that.
void WindowTestScope::Cursor(int32_t x, int32_t y) {
    CInputManager::Instance()->m_ptCursor = SClientPoint{x, y};
    m_pManager->m_ptCursor = SClientPoint{x, y};
}

// Presses at the button's centre, bypassing the window manager's dispatch: a corner of (10, 20)
// and a size of 40 x 16 give (30, 28). The point is returned for use with ReleaseButton.
KPoint HoldButton(KButtonBase* button) {
    const KPoint corner = button->GetWindowPos();
    const KPoint at{corner.x + button->m_nWidth / 2, corner.y + button->m_nHeight / 2};
    CInputManager* input = CInputManager::Instance();
    input->m_ptCursor = SClientPoint{at.x, at.y};
    // Bit 0 is the held left button. It is set before the handlers run, so one that polls the
    // input state finds the button down.
    input->m_byInputState |= 0x01;
    KWindowManager::Instance()->m_ptCursor = at;
    // A press follows an entry, but a button already hovered must not get a second OnIntoWindow.
    if (!button->m_bHovered) {
        button->m_bHovered = 1;
        button->OnIntoWindow();
    }
    button->OnLButtonDown(button->GetParentPos(), at);
    return at;
}

// The point need not be the one that was pressed: one outside the button plays a release after
// dragging off. The hover flag is left as it was.
void ReleaseButton(KButtonBase* button, const KPoint& at) {
    CInputManager* input = CInputManager::Instance();
    input->m_ptCursor = SClientPoint{at.x, at.y};
    input->m_byInputState &= uint8_t(~0x01);
    KWindowManager::Instance()->m_ptCursor = at;
    button->OnLButtonUp(button->GetParentPos(), at);
}

// Returns a copy, so events that come later do not change a list the test already holds.
std::vector<std::string> WindowTestScope::Events() { return WindowTestEvents(); }
void WindowTestScope::ClearEvents() { WindowTestEvents().clear(); }

void KDemoTipDialog::class_PropertiesSetup() {}

// The menu data belongs to this dialog but may have been destroyed before it, hence the check.
// Clearing the pointer makes a second Destroy() skip it.
void KDemoTipDialog::Destroy() {
    if (m_pMenuData && !m_pMenuData->IsDestroyed()) m_pMenuData->Destroy();
    m_pMenuData = nullptr;
    KDialogBase::Destroy();
}

// Only indices 1 to 3 have a tip. m_Tip is reused, so without Clear() the text of earlier queries
// would pile up, and a pointer handed out before shows the newest text.
int KDemoTipDialog::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t*, int32_t*, int32_t index) {
    if (index < 1 || index > 3) return 1;
    m_Tip.Clear();
    KBasicString text;
    text.sprintf(u"Demo tip %d", index);
    m_Tip.AddString(text, 0, 0, KColor{255, 255, 255, 255}, 0, 0);
    if (data) *data = &m_Tip;
    return 0;
}

// The menu is built at the first call and reused afterwards. Item 21 goes into the submenu of item
// 2 by way of the pointer AddMenuItem returned. Answers 0 when the data object cannot be made.
int32_t KDemoTipDialog::OpenDemoMenu(const KPoint& point) {
    if (!m_pMenuData) {
        m_pMenuData = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
        if (!m_pMenuData) return 0;
        const KColor white{255, 255, 255, 255};
        m_pMenuData->AddMenuItem(1, KBasicString(u"First"), 0, 0, 0, 0, 1, white);
        SMenuItem* more = m_pMenuData->AddMenuItem(2, KBasicString(u"More"), 0, 0, 2, 0, 1, white);
        m_pMenuData->AddMenuItem(21, more, KBasicString(u"Inner"), 0, 0, 0, 1, 1, white);
    }
    return KWindowManager::Instance()->ShowPopupMenu(0, this, &point, m_pMenuData, 0.7f);
}

void KDemoDialog::class_PropertiesSetup() {}
void KDemoExclusiveA::class_PropertiesSetup() {}
void KDemoExclusiveB::class_PropertiesSetup() {}
void KDemoExclusiveC::class_PropertiesSetup() {}

namespace {
// Knows the single id 1001; for others it answers -1 and leaves the output untouched.
int32_t DemoLayoutUIString(int32_t id, KBasicString* out) {
    if (id != 1001) return -1;
    *out = u"Demo";
    return 0;
}
}  // namespace

// A missing file gives an empty list, as does a null manager, so callers should check the result
// before using a dialog.
std::vector<KDialogBase*> LoadSampleLayout(KWindowManager* manager, const char* fileName) {
    const std::filesystem::path path = KorvansSourceDir() / "data" / "RiriData" / "UI" / fileName;
    std::ifstream file(path, std::ios::binary);
    if (!file || !manager) return {};
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return LoadLayoutText(manager, text, fileName);
}

// Makes one dialog for each Dialog element directly below the root. Elements without a Class, or
// whose class cannot be created, are skipped, so the result can be shorter than the layout and its
// positions need not match the elements.
std::vector<KDialogBase*> LoadLayoutText(KWindowManager* manager, const std::string& text, const char* sourceName,
                                         const std::vector<int32_t>& layouts) {
    std::vector<KDialogBase*> dialogs;
    if (!manager) return dialogs;
    TiXmlDocument document;
    const std::u16string source = Platform::Utf8ToUtf16(sourceName);
    if (!LayoutParseText(document, text.c_str(), source.c_str()) || !document.RootElement()) return dialogs;
    // Set before any dialog reads its properties, and left in the manager after the return.
    manager->SetUIStringCallback(&DemoLayoutUIString);
    for (TiXmlElement* e = document.RootElement()->FirstChildElement("Dialog"); e;
         e = e->NextSiblingElement("Dialog")) {
        const char* cls = e->Attribute("Class");
        if (!cls) continue;
        const std::u16string name = Platform::Utf8ToUtf16(cls);
        int32_t kind = 0;
        const bool kinded = LayoutReadInt(e, "Kind", kind);
        if (kinded) KTestDialog::s_wNextKind = uint16_t(kind);
        KVector<int32_t> list;
        for (int32_t layout : layouts) list.PushBack(layout);
        // Position, size and layer are starting values, and the dialog begins hidden.
        // XMLSetProperties then applies the element, and InitWindow has to come after it to see
        // those properties.
        KDialogBase* d = layouts.empty() ? manager->CreateKDialog(name.c_str(), 0, 0, 8, 8, 2, 1, 0)
                                         : manager->CreateKDialog(name.c_str(), 0, 0, 8, 8, 2, 1, 0, list);
        KTestDialog::s_wNextKind = 0xFF00;
        if (!d) continue;
        // Only KTestDialog has m_strName, so the class is checked before the cast; for other
        // classes the Name is not stored here.
        if (const char* shown = e->Attribute("Name"); shown && d->IsKindOf(KRUNTIME_CLASS(KTestDialog)))
            static_cast<KTestDialog*>(d)->m_strName = shown;
        d->XMLSetProperties(e);
        d->InitWindow();
        dialogs.push_back(d);
    }
    return dialogs;
}

std::vector<uint32_t> RenderDialogsFrame(GLRendererFixture& gl, WindowTestScope& ui, uint32_t background) {
    Platform::GfxDevice* device = gl.Renderer().GetDevice();
    device->BeginScene();
    device->Clear(0, nullptr, Platform::GfxClear::Target | Platform::GfxClear::ZBuffer, background, 1.0f, 0);
    ui.Manager()->RenderAllDialog(&ui.Viewport());
    device->EndScene();
    return gl.ReadBack();
}

std::vector<KDialogBase*> LoadDemoLayout(KWindowManager* manager) { return LoadSampleLayout(manager, "DemoLayout.xml"); }

// ---- WindowGLTest --------------------------------------------------------------------

WindowGLTest::WindowGLTest() = default;
WindowGLTest::~WindowGLTest() noexcept = default;

// GTEST_SKIP and ASSERT_TRUE leave only this function, and the caller goes on. That is why the
// FallBack methods begin by asking Opened().
void WindowGLTest::OpenWindowGL(int32_t width, int32_t height, std::vector<uint8_t> layouts) {
    m_nWidth = width;
    m_nHeight = height;
    m_pUI = std::make_unique<WindowTestScope>(width, height);
    m_pGL = std::make_unique<GLRendererFixture>(uint32_t(width), uint32_t(height), true);
    if (m_pGL->NoDevice()) GTEST_SKIP() << m_pGL->Why();
    ASSERT_TRUE(m_pGL->Ready()) << m_pGL->Why();
    m_pUI->Layouts({std::move(layouts)});
}

void WindowGLTest::FallBackTo(KTexture* picture, const char16_t* name) {
    if (!Opened()) return;
    m_pPicture = picture;
    m_pSprite = std::make_unique<SpriteFallbackScope>(picture, name);
}

void WindowGLTest::FallBackToButtonPicture() {
    if (!Opened()) return;
    KTexture* picture = MakeTestTexture(PackageWriter::kUiButtonPictureWidth, PackageWriter::kUiButtonPictureHeight,
                                        PackageWriter::UiButtonTexels());
    // Returns before a null picture could be installed as the fallback.
    ASSERT_NE(picture, nullptr);
    FallBackTo(picture, u"NCOMPO.UIBUT");
}

// The reverse of the opening order: the sprite fallback, then the renderer, then the windows.
// Resetting a part that was never opened does nothing, so this also works after a skip.
void WindowGLTest::TearDown() {
    m_pSprite.reset();
    m_pGL.reset();
    m_pUI.reset();
}

// The draw runs inside the scene, after colour and depth are cleared; the pixels are read once the
// scene has ended.
std::vector<uint32_t> WindowGLTest::FrameOf(const std::function<void()>& draw, uint32_t background) {
    Platform::GfxDevice* device = m_pGL->Renderer().GetDevice();
    device->BeginScene();
    device->Clear(0, nullptr, Platform::GfxClear::Target | Platform::GfxClear::ZBuffer, background, 1.0f, 0);
    draw();
    device->EndScene();
    return m_pGL->ReadBack();
}

std::vector<uint32_t> WindowGLTest::Frame(uint32_t background) {
    return FrameOf([&] { m_pUI->Manager()->RenderAllDialog(&m_pUI->Viewport()); }, background);
}

// The cursor is moved first, so handlers that ask for it find the new place. The deltas are passed
// on as given, not worked out from the old position.
void WindowGLTest::Move(int32_t x, int32_t y, int32_t dx, int32_t dy) {
    m_pUI->Cursor(x, y);
    m_pUI->Manager()->OnMouseMove(KPoint{x, y}, dx, dy);
}

// Alpha is stripped. A place outside the frame, or a buffer of the wrong size, answers 0, which
// looks like black. In a frame 160 wide, (3, 2) is index 323.
uint32_t WindowGLTest::At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) const {
    if (pixels.size() != size_t(m_nWidth) * size_t(m_nHeight) || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return 0;
    return pixels[size_t(y) * size_t(m_nWidth) + size_t(x)] & 0x00FFFFFFu;
}

// The size is asserted first, because At() would answer 0 for a bad buffer and an expected black
// would pass. Each channel may be off by 2 for rounding: 128 accepts 126 to 130.
void WindowGLTest::ExpectPixel(const std::vector<uint32_t>& pixels, int32_t x, int32_t y, const KColor& color,
                               const std::string& what) const {
    ASSERT_EQ(pixels.size(), size_t(m_nWidth) * size_t(m_nHeight));
    const uint32_t p = At(pixels, x, y);
    EXPECT_NEAR(int((p >> 16) & 0xFF), color.r, 2) << what << " at " << x << "," << y;
    EXPECT_NEAR(int((p >> 8) & 0xFF), color.g, 2) << what << " at " << x << "," << y;
    EXPECT_NEAR(int(p & 0xFF), color.b, 2) << what << " at " << x << "," << y;
}
