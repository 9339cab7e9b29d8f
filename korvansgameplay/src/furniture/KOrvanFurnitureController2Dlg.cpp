// KFurnitureControllerMenu and KOrvanFurnitureController2Dlg
// (furniture/KOrvanFurnitureController2Dlg.h): the edit mode's camera menu
// and the small window that holds it.
#include "furniture/KOrvanFurnitureController2Dlg.h"

#include "FurnitureWindowSupport.h"
#include "base/KPlayerFace.h"
#include "core/KException.h"
#include "guild/GuildManager.h"
#include "input/InputManager.h"
#include "pawn/KPlayerController.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KFurnitureControllerMenu, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanFurnitureController2Dlg, KDialogBase, 0)

void KFurnitureControllerMenu::class_PropertiesSetup() {}
void KOrvanFurnitureController2Dlg::class_PropertiesSetup() {}

namespace FW = FurnitureWindows;

namespace {

// The first two codes go to SetPressKeyBoardDir, the last two to SetPressKeyBoardCamera; they
// happen to equal the button numbers below but are a separate numbering.
constexpr int32_t kMoveKeyLeft = 2, kMoveKeyRight = 3, kCameraKeyLeft = 4, kCameraKeyRight = 5;
// The button of each held key: pan left 2, pan right 3, turn left 4, turn right 5.
constexpr int32_t kHeldButton[KFurnitureControllerMenu::eHeld_Count] = {2, 3, 4, 5};

// Adapts a handler that wants only the cursor, the second point, to the button's three-argument
// click signature. A null button is skipped, so a layout with fewer children can be bound with the
// same calls.
template <class F>
void Bind(KButtonBase* button, F handler) {
    if (button)
        button->m_pfnClickHandler = [handler](const KPoint&, const KPoint& cursor, int32_t) { handler(cursor); };
}

}  // namespace

// ---- the menu ----

KFurnitureControllerMenu::KFurnitureControllerMenu() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
KFurnitureControllerMenu::~KFurnitureControllerMenu() = default;

// The controller comes from the static hook s_pfnController. With no hook set the result is null,
// which both the click handlers and SetKey take as nothing to drive.
KMainPlayerController* KFurnitureControllerMenu::Controller() { K_GUARD_BEGIN return s_pfnController ? s_pfnController() : nullptr;  K_GUARD_END(u"KFurnitureControllerMenu::Controller") }

// Goes through the main player's face, and gives null while there is no main player.
KMainPlayerController* KFurnitureControllerMenu::MainPlayerController() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? main.GetMainController() : nullptr;
    K_GUARD_END(u"KFurnitureControllerMenu::MainPlayerController")
}

void KFurnitureControllerMenu::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Buttons are taken from the first children in layout order. The first child that is not a
    // KButtonBase stores null in its slot and ends the loop, so a wrong child in the middle also
    // keeps the later buttons from being picked up.
    for (int32_t k = 0; k < kButtons && k < n; ++k) {
        if (!(m_apButton[k] = dynamic_cast<KButtonBase*>(m_vecChild[k]))) break;
    }
    Bind(m_apButton[0], [this](const KPoint& cursor) { OnZoomIn(cursor); });
    Bind(m_apButton[1], [this](const KPoint& cursor) { OnZoomOut(cursor); });
    Bind(m_apButton[2], [this](const KPoint&) { OnPanLeft(); });
    Bind(m_apButton[3], [this](const KPoint&) { OnPanRight(); });
    Bind(m_apButton[4], [this](const KPoint&) { OnRotateLeft(); });
    Bind(m_apButton[5], [this](const KPoint&) { OnRotateRight(); });
    K_GUARD_END(u"KFurnitureControllerMenu::InitWindow")
}

// A null element is answered with 0 before the base would see it.
int KFurnitureControllerMenu::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    return element ? KWindowBase::XMLSetProperties(element) : 0;
    K_GUARD_END(u"KFurnitureControllerMenu::XMLSetProperties")
}

// The gate for every click in this menu: it yields a controller only while the menu is shown and
// the button is not disabled. A button that is missing or out of range does not block the action.
KMainPlayerController* KFurnitureControllerMenu::Acting(int32_t button) {
    K_GUARD_BEGIN
    if (m_bHidden) return nullptr;
    if (button >= 0 && button < kButtons && m_apButton[button] &&
        m_apButton[button]->m_nButtonState == eButtonState_Disabled)
        return nullptr;
    return Controller();
    K_GUARD_END(u"KFurnitureControllerMenu::Acting")
}

void KFurnitureControllerMenu::OnZoomIn(const KPoint& cursor) {
    K_GUARD_BEGIN
    if (KMainPlayerController* controller = Acting(0)) {
        // Zoom takes the controller's mouse wheel path, with the click's cursor as the wheel
        // position. Zooming out sends the same delta negated, so one click each way cancels out in
        // wheel travel.
        SClientPoint point{cursor.x, cursor.y};
        controller->OnMouseWheel(&point, kWheelDelta);
    }
    K_GUARD_END(u"KFurnitureControllerMenu::OnZoomIn")
}

void KFurnitureControllerMenu::OnZoomOut(const KPoint& cursor) {
    K_GUARD_BEGIN
    if (KMainPlayerController* controller = Acting(1)) {
        SClientPoint point{cursor.x, cursor.y};
        controller->OnMouseWheel(&point, -kWheelDelta);
    }
    K_GUARD_END(u"KFurnitureControllerMenu::OnZoomOut")
}

// Translates a held index into the matching controller call, with pressed 1 for down and 0 for up.
// Panning uses the movement keys and turning the camera keys. The null check matters to
// TickWindow, which passes the hook's result on untested.
void KFurnitureControllerMenu::SetKey(KMainPlayerController* controller, int32_t held, int32_t pressed) {
    K_GUARD_BEGIN
    if (!controller) return;
    switch (held) {
    case eHeld_PanLeft: controller->SetPressKeyBoardDir(kMoveKeyLeft, pressed); break;
    case eHeld_PanRight: controller->SetPressKeyBoardDir(kMoveKeyRight, pressed); break;
    case eHeld_RotateLeft: controller->SetPressKeyBoardCamera(kCameraKeyLeft, pressed); break;
    case eHeld_RotateRight: controller->SetPressKeyBoardCamera(kCameraKeyRight, pressed); break;
    default: break;
    }
    K_GUARD_END(u"KFurnitureControllerMenu::SetKey")
}

void KFurnitureControllerMenu::OnPanLeft() {
    K_GUARD_BEGIN
    Press(eHeld_PanLeft);
    K_GUARD_END(u"KFurnitureControllerMenu::OnPanLeft")
}

void KFurnitureControllerMenu::OnPanRight() {
    K_GUARD_BEGIN
    Press(eHeld_PanRight);
    K_GUARD_END(u"KFurnitureControllerMenu::OnPanRight")
}

void KFurnitureControllerMenu::OnRotateLeft() {
    K_GUARD_BEGIN
    Press(eHeld_RotateLeft);
    K_GUARD_END(u"KFurnitureControllerMenu::OnRotateLeft")
}

void KFurnitureControllerMenu::OnRotateRight() {
    K_GUARD_BEGIN
    Press(eHeld_RotateRight);
    K_GUARD_END(u"KFurnitureControllerMenu::OnRotateRight")
}

// Turns one click into a timed key press: the key goes down here and TickWindow lets it go later.
// held must be a valid eHeld_ index, since kHeldButton is read without a range check. When Acting
// refuses, nothing is marked, so no release follows for a press that was never sent.
void KFurnitureControllerMenu::Press(int32_t held) {
    K_GUARD_BEGIN
    KMainPlayerController* controller = Acting(kHeldButton[held]);
    if (!controller) return;
    m_abHeld[held] = 1;
    SetKey(controller, held, 1);
    K_GUARD_END(u"KFurnitureControllerMenu::Press")
}

void KFurnitureControllerMenu::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KWindowBase::TickWindow(viewport, elapsed);
    // Time gathers only while a key is marked. With one key held, its release comes on the first
    // tick that carries the timer past kPressSeconds; reaching it exactly is not enough.
    for (int32_t held = 0; held < eHeld_Count; ++held) {
        if (!m_abHeld[held]) continue;
        m_dPressTimer += elapsed;
        if (m_dPressTimer <= kPressSeconds) continue;
        m_abHeld[held] = 0;
        m_dPressTimer = 0.0;
        // The controller is fetched anew, and without Acting's checks: a key pressed before the
        // menu was hidden or its button disabled must still come up, or the camera would go on
        // moving.
        SetKey(Controller(), held, 0);
    }
    K_GUARD_END(u"KFurnitureControllerMenu::TickWindow")
}

int KFurnitureControllerMenu::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KWindowBase::OnShowWindow(shown);
    // Showing forgets marks from an earlier time and empties the timer, so the first press gets
    // its full duration. Hiding leaves both as they are.
    if (shown) {
        for (int32_t& held : m_abHeld) held = 0;
        m_dPressTimer = 0.0;
    }
    return result;
    K_GUARD_END(u"KFurnitureControllerMenu::OnShowWindow")
}

int KFurnitureControllerMenu::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode,
                                           int32_t* direction, int32_t index) {
    // Returns 0 when a tip was filled in and 1 when there is none. The tip object belongs to the
    // menu and is cleared on each query, so a pointer handed out earlier shows whatever the latest
    // query left in it.
    K_GUARD_BEGIN
    m_pTip->Clear();
    if (index < 1 || index > kButtons) return 1;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // Index 1 gives string 18435; 18434 itself is the tip of the dialog around this menu.
    m_pTip->AddNewLineTipString(FW::Text(uint32_t(18434 + index)), FW::kWhite, 0, 0);
    if (m_pTip->IsEmpty()) return 1;
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KFurnitureControllerMenu::QueryTipData")
}

void KFurnitureControllerMenu::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Its own picture at its place in white, then the buttons. Once drawn
    // into its dialog's cache, the cache holds the picture.
    const SCutPicData* own = m_pSpellTile ? m_pSpellTile->AccessCutPic() : nullptr;
    if (own && !own->m_strPicName.IsEmpty() && (mode != 0 || !m_bCached)) {
        const KColor white{255, 255, 255, 255};
        m_pSpellTile->DrawSpellTile(float(origin.x + m_nX), float(origin.y + m_nY), float(m_nWidth), float(m_nHeight),
                                    1.0f, 1.0f, 0, white, 1, -1, 1);
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KFurnitureControllerMenu::RenderWindow")
}

// ---- the second window ----

KOrvanFurnitureController2Dlg::KOrvanFurnitureController2Dlg() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
KOrvanFurnitureController2Dlg::~KOrvanFurnitureController2Dlg() = default;

// Tests Exists first, so looking for the dialog does not call Instance while there is no window
// manager. Callers must be ready for null.
KOrvanFurnitureController2Dlg* KOrvanFurnitureController2Dlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanFurnitureController2Dlg>(kKind);
    K_GUARD_END(u"KOrvanFurnitureController2Dlg::Find")
}

void KOrvanFurnitureController2Dlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The children are known by position: 0 opens, 1 closes, 2 is the menu. One that is absent or
    // of another type leaves its pointer null, and every later use tests for that.
    const int32_t n = m_vecChild.Count();
    m_pOpen = n > 0 ? dynamic_cast<KButtonBase*>(m_vecChild[0]) : nullptr;
    m_pClose = n > 1 ? dynamic_cast<KButtonBase*>(m_vecChild[1]) : nullptr;
    m_pMenu = n > 2 ? dynamic_cast<KFurnitureControllerMenu*>(m_vecChild[2]) : nullptr;
    Bind(m_pOpen, [this](const KPoint&) { OnOpen(); });
    Bind(m_pClose, [this](const KPoint&) { OnClose(); });
    // The window starts folded, with the close button and the menu hidden until OnOpen.
    if (m_pClose) m_pClose->m_bHidden = 1;
    if (m_pMenu) m_pMenu->m_bHidden = 1;
    K_GUARD_END(u"KOrvanFurnitureController2Dlg::InitWindow")
}

// Unfolds the window by swapping the open button for the close button and revealing the menu.
// OnClose is its exact mirror, so the three flags must be changed together in both.
void KOrvanFurnitureController2Dlg::OnOpen() {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_pOpen) m_pOpen->m_bHidden = 1;
    if (m_pClose) m_pClose->m_bHidden = 0;
    if (m_pMenu) m_pMenu->m_bHidden = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureController2Dlg::OnOpen")
}

void KOrvanFurnitureController2Dlg::OnClose() {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_pOpen) m_pOpen->m_bHidden = 0;
    if (m_pClose) m_pClose->m_bHidden = 1;
    // The flag is set directly, so the menu's OnShowWindow does not run from here and a key still
    // held keeps its mark for TickWindow.
    if (m_pMenu) m_pMenu->m_bHidden = 1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureController2Dlg::OnClose")
}

int KOrvanFurnitureController2Dlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key == 1) {
        // Code 1 calls the storage step before the step that stops the move, and returns 1 even
        // when there is no guild manager.
        if (CGuildManager* guild = FW::Guild()) {
            guild->OnPutFurnitureIntoStorage();
            guild->OnStopMoveSelectedFurniture();
        }
        return 1;
    }
    // These codes return 1 without doing anything: 7 and 59 are caught, 8 and 58 are not.
    if ((key >= 2 && key <= 7) || (key >= 59 && key <= 68)) return 1;
    // These two return 1 only while kAltBit is set in the input state, and 0 otherwise or with no
    // input manager.
    if (key == 200 || key == 208)
        return CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & kAltBit) ? 1 : 0;
    return 0;
    K_GUARD_END(u"KOrvanFurnitureController2Dlg::OnKey")
}

int KOrvanFurnitureController2Dlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode,
                                                int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    m_pTip->Clear();
    // Index 1 alone has a tip here. The result codes and the ownership of the tip follow the
    // menu's QueryTipData.
    if (index != 1) return 1;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_pTip->AddNewLineTipString(FW::Text(18434), FW::kWhite, 0, 0);
    if (m_pTip->IsEmpty()) return 1;
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanFurnitureController2Dlg::QueryTipData")
}

void KOrvanFurnitureController2Dlg::RenderWindow(const KPoint& origin, int32_t mode) {
    // A hidden dialog stops before the base draw, so its children are not drawn through it either.
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanFurnitureController2Dlg::RenderWindow")
}
