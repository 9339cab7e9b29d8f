/*
 * Gives three buttons their game behaviour. The plus/minus and arrow buttons play a sound after
 * the base action, and the plus/minus and mission buttons take commands and pictures from layout
 * XML. A mission button can also be dragged, in three steps: OnLButtonDown releases the capture,
 * OnLeaveWindow starts the drag if the button is still held, and RenderWindow in mode 2 draws the
 * drag picture.
 */
#include "ui/KGameButtons.h"

#include "core/KException.h"

#include <tinyxml.h>

#include "audio/SystemSoundManager.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "ui/KLayoutReader.h"
#include "ui/KTabButton.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KPlusMinusButton, KButton, 0)
IMPLEMENT_KRUNTIME_CLASS(KArrowButton, KButton, 0)
IMPLEMENT_KRUNTIME_CLASS(KMissionButton, KTextButton, 0)

namespace {

// The button's own sound, when its top-most ancestor is a dialog and it is
// not disabled.
void GameButtonSound(KButtonBase* button, int32_t slot) {
    // Climbs to the top-most ancestor. A button without a parent ends up at itself and stays
    // silent.
    KWindowBase* top = button;
    while (top->m_pParent) top = top->m_pParent;
    if (top == button || top->GetWindowKind() != eWindowKind_Dialog) return;
    // The callers run the base action first, so a button that its own action has just disabled
    // makes no sound.
    if (button->m_nButtonState == eButtonState_Disabled) return;
    CSystemSoundManager::Instance()->PlaySystemSound(slot);
}

}  // namespace

void KPlusMinusButton::class_PropertiesSetup() {}
void KArrowButton::class_PropertiesSetup() {}
void KMissionButton::class_PropertiesSetup() {}

void KPlusMinusButton::OnAction(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KButtonBase::OnAction(origin, cursor);
    GameButtonSound(this, kSound);
    K_GUARD_END(u"KPlusMinusButton::OnAction")
}

void KArrowButton::OnAction(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KButtonBase::OnAction(origin, cursor);
    GameButtonSound(this, kSound);
    K_GUARD_END(u"KArrowButton::OnAction")
}

int KPlusMinusButton::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    // The base class reads its properties first, so the command and picture set below win over
    // what it stored.
    KButton::XMLSetProperties(element);
    KBasicString word;
    if (LayoutReadText(element, "Cmd", word)) m_wCommand = uint16_t(KOrvanWords::GetWindowCommandEnum(word));
    KBasicString flag, picture;
    // Only the exact word "Complete" selects CompletePic; a missing flag or any other word selects
    // InprogressPic. If the chosen element is absent, picture 0 stays as it was.
    const bool complete = LayoutReadText(element, "CompleteFlag", flag) && flag == u"Complete";
    if (LayoutReadText(element, complete ? "CompletePic" : "InprogressPic", picture)) SetPic(0, picture);
    return 1;
    K_GUARD_END(u"KPlusMinusButton::XMLSetProperties")
}

// ---- mission button ----

void KMissionButton::SetDragPic(const KBasicString& name, int32_t width, int32_t height) {
    m_strDragPic = name;
    m_nDragPicWidth = width;
    m_nDragPicHeight = height;
}

void KMissionButton::InitWindow() {
    K_GUARD_BEGIN
    KTextButton::InitWindow();
    SetDragPic(KBasicString(u"SYS.030"), 32, 32);
    // Centres the picture vertically: a height of 40 with a 32 high picture gives 4. It is worked
    // out once here, so a later change of either height does not move the picture.
    m_nPicY = (m_nHeight - m_nPicHeight) / 2;
    K_GUARD_END(u"KMissionButton::InitWindow")
}

int KMissionButton::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KTextButton::XMLSetProperties(element);
    int32_t number = 0;
    KBasicString word;
    // Cmd is read twice, as a number and then as a word. The word's code replaces the number
    // unless it is 60, in which case the number stands. SubCmd works the same way with 30.
    if (LayoutReadInt(element, "Cmd", number)) m_wCommand = uint16_t(number);
    if (LayoutReadText(element, "Cmd", word)) {
        const int32_t code = KOrvanWords::GetWindowCommandEnum(word);
        if (code != 60) m_wCommand = uint16_t(code);
    }
    if (LayoutReadInt(element, "SubCmd", number)) m_wSubCommand = uint16_t(number);
    if (LayoutReadText(element, "SubCmd", word)) {
        const int32_t code = KOrvanWords::GetWindowSubCommandEnum(word);
        if (code != 30) m_wSubCommand = uint16_t(code);
    }
    // Without a CompleteFlag the value is 3. Only 1 picks CompletePic below, so a missing flag
    // shows the in-progress picture.
    m_nCompleteFlag = LayoutReadText(element, "CompleteFlag", word) ? KOrvanWords::GetMissionCompleteFlagEnum(word) : 3;
    KBasicString picture;
    if (LayoutReadText(element, m_nCompleteFlag == 1 ? "CompletePic" : "InprogressPic", picture)) SetPic(0, picture);
    // Writes the same slot 0 as the line above, so EnabledPic wins when both are given.
    if (LayoutReadText(element, "EnabledPic", picture)) SetPic(0, picture);
    return 1;
    K_GUARD_END(u"KMissionButton::XMLSetProperties")
}

// The base handler runs before the release, so a capture it takes does not outlast the press on a
// draggable button.
int KMissionButton::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KTextButton::OnLButtonDown(origin, cursor);
    // Leaving the button with the button held starts a drag.
    if (m_bCanDragDrop) ReleaseCapture();
    return 1;
    K_GUARD_END(u"KMissionButton::OnLButtonDown")
}

void KMissionButton::OnLeaveWindow() {
    K_GUARD_BEGIN
    KTextButton::OnLeaveWindow();
    // Dragged only with the left button held now (the live button state):
    // the last button pressed stays the left one after it is let go.
    const bool held = CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x01);
    // A drag needs a picture, permission and the held button. The negative half sizes centre the
    // picture on the drag point: 32 by 32 gives an offset of -16, -16.
    if (!m_strDragPic.IsEmpty() && m_bCanDragDrop && held && KWindowManager::Exists())
        KWindowManager::Instance()->Drag(this, -m_nDragPicWidth / 2, -m_nDragPicHeight / 2, m_nParam);
    CTipManager::Instance()->HideTip(this);
    K_GUARD_END(u"KMissionButton::OnLeaveWindow")
}

// Mode 2 draws just the drag picture and skips the normal button. If no drag picture is set, mode
// 2 falls through to the normal drawing.
void KMissionButton::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (mode == 2 && !m_strDragPic.IsEmpty()) {
        const KColor color(GetAlphaLevel(0), 255, 255, 255);
        if (g_KRenderInterface)
            g_KRenderInterface->DrawTile(m_strDragPic, 0.0f, 0.0f, float(origin.x + m_nX), float(origin.y + m_nY),
                                         float(m_nDragPicWidth), float(m_nDragPicHeight), 1.0f, 1.0f, 0, &color, 0, 0,
                                         1);
        return;
    }
    KTextButton::RenderWindow(origin, mode);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KMissionButton::RenderWindow")
}
