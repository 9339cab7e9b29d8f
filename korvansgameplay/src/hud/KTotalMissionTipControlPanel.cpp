/*
 * Runs the panel above the mission tips: a title strip that slides open on hover, a row of
 * buttons, and a grip that changes the panel's height. The hit test in MouseCursorInWindow sets
 * the hover, TickWindow waits out a delay and then fades m_dAlpha between 0 and 255, and
 * AdjustWidth turns that alpha into the title's position, which decides what buttons show. Grip
 * drags go from OnLButtonDown through OnMouseMove to ChangeHeight, and the fade stands still
 * meanwhile. The tips themselves belong to the bar found by PanelBar, which may be absent.
 */
#include "hud/KTotalMissionTipControlPanel.h"

#include <algorithm>

#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "hud/KMissionTip.h"
#include "hud/KOrvanFunctionDlg.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"
#include "ui/KButtonBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KTotalMissionTipControlPanel, KDialogBase, 0)

namespace {

// Looked up afresh at each use and possibly null, so callers check the result before using it.
KOrvanFunctionDlg* PanelBar() { return KOrvanFunctionDlg::Find(); }

// The kind check must come before the static_cast, because the children come from the layout and
// may be some other window. Null and other kinds are ignored.
void PanelSetState(KWindowBase* button, int32_t state) {
    if (button && button->IsKindOf(KRUNTIME_CLASS(KButtonBase)))
        static_cast<KButtonBase*>(button)->SetButtonDefaultState(state);
}

void PanelShow(KWindowBase* window, bool show) {
    if (window) window->ShowWindow(show ? eShow_Display : eShow_Hide, 0);
}

}  // namespace

void KTotalMissionTipControlPanel::class_PropertiesSetup() {}

void KTotalMissionTipControlPanel::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are found by position, so the layout's order must match the indexes below. A
    // missing one gives null, which the rest of the class allows for.
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pRecoverBtn = child(0);
    m_pReductionBtn = child(1);
    m_pExpandBtn = child(2);
    m_pCloseBtn = child(3);
    m_pOpenBtn = child(4);
    m_pHideBtn = child(5);
    m_pGrip = child(6);
    KWindowBase* tip = child(7);
    m_pRemainTimeTip = tip && tip->IsKindOf(KRUNTIME_CLASS(KMissionTip)) ? static_cast<KMissionTip*>(tip) : nullptr;
    if (m_pRemainTimeTip) m_pRemainTimeTip->SetShowRemainTime(1);
    // The handler keeps a raw pointer to this panel, so it must not run once the panel is gone.
    auto click = [this](KWindowBase* b, void (KTotalMissionTipControlPanel::*handler)()) {
        if (b) b->m_pfnClickHandler = [this, handler](const KPoint&, const KPoint&, int32_t) { (this->*handler)(); };
    };
    click(m_pRecoverBtn, &KTotalMissionTipControlPanel::OnRecover);
    click(m_pReductionBtn, &KTotalMissionTipControlPanel::OnReduction);
    click(m_pExpandBtn, &KTotalMissionTipControlPanel::OnExpand);
    click(m_pCloseBtn, &KTotalMissionTipControlPanel::OnClose);
    click(m_pOpenBtn, &KTotalMissionTipControlPanel::OnOpen);
    click(m_pHideBtn, &KTotalMissionTipControlPanel::OnHide);
    // The wide layout makes the panel 60 wider. The six buttons move right by that much, while the
    // grip and the remaining-time tip start at the same place and grow instead. The amounts are
    // added to the current sizes, so this must run once per panel.
    if (KMissionTip::WideLayout()) {
        m_nWidth += 60;
        for (int32_t i = 0; i < 6; ++i)
            if (KWindowBase* b = child(i)) b->MoveToDelta(60, 0);
        if (m_pGrip) m_pGrip->m_nWidth += 60;
        if (m_pRemainTimeTip) m_pRemainTimeTip->m_nWidth += 60;
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(25043, &m_strTitle);
    // Measured at size 14, the size RenderStaticText draws with. Title and width must both be
    // ready before HideControlPanel below, which works out the resting position from them.
    m_fTitleWidth = g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(m_strTitle.c_str(), 14, 0) : 0.0f;
    // The title strip's text: "<<" and the title at its resting place.
    if (GetStaticTextCount() == 0) {
        const KColor white{255, 255, 255, 255};
        AddStaticText(KBasicString(u"<<") + m_strTitle, 0, 3, white, white);
    }
    HideControlPanel();
    // The bar hands this same tip back through RemainTimeTip, where RenderWindow looks for a
    // running countdown.
    if (KOrvanFunctionDlg* bar = PanelBar()) bar->SetRemainTimeTip(m_pRemainTimeTip);
    K_GUARD_END(u"KTotalMissionTipControlPanel::InitWindow")
}

void KTotalMissionTipControlPanel::AdjustWidth() {
    K_GUARD_BEGIN
    const int32_t alpha = int32_t(m_byAlphaLevel);
    if (KMissionTip::WideLayout())
        m_nTitleX = int32_t((255 - alpha) * (220.0f - m_fTitleWidth) / 255.0f);
    else
        m_nTitleX = (255 - alpha) * (100 - 6 * m_strTitle.Length()) / 255;
    if (GetStaticTextCount() > 0) SetStaticTextPos(m_nTitleX, GetStaticTextPos(0).y, 0);
    // Must follow the new m_nTitleX, since the buttons are shown by comparing their places with
    // it.
    ShowControlPanel();
    K_GUARD_END(u"KTotalMissionTipControlPanel::AdjustWidth")
}

void KTotalMissionTipControlPanel::RefreshCloseOpenButton() {
    K_GUARD_BEGIN
    PanelShow(m_pOpenBtn, m_bClosed != 0);
    PanelShow(m_pCloseBtn, m_bClosed == 0);
    K_GUARD_END(u"KTotalMissionTipControlPanel::RefreshCloseOpenButton")
}

void KTotalMissionTipControlPanel::ShowControlPanel() {
    K_GUARD_BEGIN
    const int32_t t = m_nTitleX;
    // A button shows once the title's left edge has reached or passed it: with the edge at 40, a
    // button at 50 shows and one at 30 does not. The close button's place decides for the open
    // button too, as just one of the pair is shown at a time.
    if (m_pCloseBtn && m_pCloseBtn->m_nX >= t) {
        RefreshCloseOpenButton();
    } else {
        PanelShow(m_pCloseBtn, false);
        PanelShow(m_pOpenBtn, false);
    }
    if (m_pHideBtn) PanelShow(m_pHideBtn, m_pHideBtn->m_nX >= t);
    // The null test here protects the read of m_nX; PanelShow itself accepts null.
    for (KWindowBase* b : {m_pRecoverBtn, m_pReductionBtn, m_pExpandBtn}) PanelShow(b, b && b->m_nX >= t);
    K_GUARD_END(u"KTotalMissionTipControlPanel::ShowControlPanel")
}

void KTotalMissionTipControlPanel::HideControlPanel() {
    K_GUARD_BEGIN
    m_nTitleX = KMissionTip::WideLayout() ? int32_t(220.0f - m_fTitleWidth) : 100 - 6 * m_strTitle.Length();
    // The byte is the truncated copy of m_dAlpha used for drawing; both are reset together so that
    // the next fade-in starts from zero.
    m_byAlphaLevel = 0;
    m_dAlpha = 0.0;
    for (KWindowBase* b : {m_pRecoverBtn, m_pReductionBtn, m_pExpandBtn, m_pCloseBtn, m_pOpenBtn, m_pHideBtn})
        PanelShow(b, false);
    if (GetStaticTextCount() > 0) {
        SetStaticText(KBasicString(u"<<") + m_strTitle, 0);
        SetStaticTextPos(m_nTitleX, GetStaticTextPos(0).y, 0);
    }
    PanelSetState(m_pGrip, 0);
    if (m_pGrip) m_pGrip->m_bHovered = 0;
    K_GUARD_END(u"KTotalMissionTipControlPanel::HideControlPanel")
}

void KTotalMissionTipControlPanel::RefreshButtonState() {
    K_GUARD_BEGIN
    PanelSetState(m_pReductionBtn, 2);
    PanelSetState(m_pExpandBtn, 2);
    // Reduction and expand keep state 2 while the panel is closed and go back to 0 when it is
    // open.
    if (!m_bClosed) {
        PanelSetState(m_pReductionBtn, 0);
        PanelSetState(m_pExpandBtn, 0);
    }
    // Hiding the grip also rules out resizing a closed panel, because GripUnder and CursorOverGrip
    // refuse a hidden grip.
    PanelShow(m_pGrip, !m_bClosed);
    K_GUARD_END(u"KTotalMissionTipControlPanel::RefreshButtonState")
}

void KTotalMissionTipControlPanel::SetTitleHovered(int32_t hovered) {
    // The hit test calls this over and over. Without this return each call would start the delay
    // again and the fade-in would never begin. The values are compared as yes or no, so 1 and 5
    // count as the same.
    if ((hovered != 0) == (m_bTitleHovered != 0)) return;
    m_bTitleHovered = hovered ? 1 : 0;
    m_fHoverDelay = hovered ? kHoverDelay : 0.0f;
}

void KTotalMissionTipControlPanel::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    // During a drag neither the delay nor the fade moves on, so the strip stays open even if the
    // cursor slips off it.
    if (m_bHeightAdjusting) return;
    // A full fade takes kFadeSeconds whatever the frame rate: a tick lasting a tenth of that time
    // moves the alpha by 25.5. The fraction is kept in the double and would be lost in the byte.
    const double step = elapsed * 255.0 / kFadeSeconds;
    if (m_bTitleHovered && m_fHoverDelay <= 0.0f) {
        if (m_dAlpha < 255.0) {
            m_dAlpha = std::min(255.0, m_dAlpha + step);
            m_byAlphaLevel = uint8_t(m_dAlpha);
            AdjustWidth();
            if (m_dAlpha >= 255.0) {
                ShowControlPanel();
                if (GetStaticTextCount() > 0) {
                    // Fully open, the title drops its "<<" mark and stands at the left edge.
                    // HideControlPanel puts the mark back.
                    SetStaticText(m_strTitle, 0);
                    SetStaticTextPos(0, GetStaticTextPos(0).y, 0);
                }
                m_nTitleX = 0;
            }
        }
        // Asked on each tick, so the grip reacts even when the mouse does not move. This only
        // switches the cursor on; OnMouseMove and OnLeaveWindow switch it off.
        if (CursorOverGrip()) SetHeightAdjustingCursor(1);
    } else if (m_bTitleHovered) {
        m_fHoverDelay = std::max(0.0f, m_fHoverDelay - float(elapsed));
        // The buttons are made ready as the delay runs out, and the fade starts on the next tick.
        // If the hover returns in the middle of a fade-out, the alpha holds its value while this
        // delay runs.
        if (m_fHoverDelay <= 0.0f) RefreshButtonState();
    } else if (m_dAlpha > 0.0) {
        m_dAlpha = std::max(0.0, m_dAlpha - step);
        m_byAlphaLevel = uint8_t(m_dAlpha);
        AdjustWidth();
        if (m_dAlpha <= 0.0) HideControlPanel();
        // Each step of the fade-out lets go of the grip: its hover and its
        // pressed look.
        PanelSetState(m_pGrip, 0);
        if (m_pGrip) m_pGrip->m_bHovered = 0;
    }
    K_GUARD_END(u"KTotalMissionTipControlPanel::TickWindow")
}

bool KTotalMissionTipControlPanel::GripUnder(const KPoint& origin, const KPoint& cursor) const {
    K_GUARD_BEGIN
    return m_pGrip && !m_pGrip->IsHidden() &&
           m_pGrip->MouseCursorInWindow(origin.x + m_nX, origin.y + m_nY, cursor.x, cursor.y);
    K_GUARD_END(u"KTotalMissionTipControlPanel::GripUnder")
}

bool KTotalMissionTipControlPanel::TitleStripUnder(const KPoint& origin, const KPoint& cursor) const {
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    // The strip is 21 high, rows y to y + 20, and starts at the title's current left edge. At rest
    // just the part from the title rightwards reacts; fully open it is the whole width.
    return cursor.x >= x + m_nTitleX && cursor.x < x + m_nWidth && cursor.y >= y && cursor.y < y + 21;
}

int KTotalMissionTipControlPanel::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (m_bHidden) return 0;
    const int32_t x = ox + m_nX, y = oy + m_nY;
    const bool overTitle = TitleStripUnder(KPoint{ox, oy}, KPoint{px, py});
    const bool overGrip = GripUnder(KPoint{ox, oy}, KPoint{px, py});
    // This hit test also changes state. The hover must be set before any return below, or leaving
    // the title for a tip would never start the fade-out.
    SetTitleHovered(overTitle || overGrip);
    if (overTitle || overGrip) return 1;
    // The tips are tested against the panel's own corner and count as part of it, even where they
    // reach outside its rectangle.
    if (KOrvanFunctionDlg* bar = PanelBar())
        for (KMissionTip* tip : bar->MissionTips())
            if (tip && !tip->IsHidden() && tip->MouseCursorInWindow(x, y, px, py)) return 1;
    return KDialogBase::MouseCursorInWindow(ox, oy, px, py);
    K_GUARD_END(u"KTotalMissionTipControlPanel::MouseCursorInWindow")
}

bool KTotalMissionTipControlPanel::CursorOverGrip() {
    K_GUARD_BEGIN
    if (!m_pGrip || m_pGrip->IsHidden() || !CInputManager::Exists()) return false;
    const KPoint at = GetWindowPos();
    const auto& c = CInputManager::Instance()->m_ptCursor;
    return m_pGrip->MouseCursorInWindow(at.x, at.y, int32_t(c.x), int32_t(c.y)) != 0;
    K_GUARD_END(u"KTotalMissionTipControlPanel::CursorOverGrip")
}

void KTotalMissionTipControlPanel::SetHeightAdjustingCursor(int32_t on) {
    K_GUARD_BEGIN
    const int32_t state = on ? 1 : 0;
    // Acts on changes only; otherwise each mouse move over the grip would rebuild and show the tip
    // again.
    if (state == m_nCursorState) return;
    m_nCursorState = state;
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (state) {
        if (g_pActiveViewport) g_pActiveViewport->SetCursorType(kHeightCursor);
        if (m_pGrip) m_pGrip->OnIntoWindow();
        if (!windows) return;
        windows->HideTip();
        // The same tip data serves QueryTipData, so old lines have to go before the new one is
        // added.
        m_TipData.ClearTipData();
        m_TipData.AddNewLineTipString(kHeightTipString, KOrvanTipReferenceData::kTipWidth,
                                      KOrvanTipReferenceData::kTipWidth, KColor{255, 255, 255, 255}, 1, 0);
        KPoint cursor{0, 0};
        if (CInputManager::Exists())
            cursor = KPoint{int32_t(CInputManager::Instance()->m_ptCursor.x), int32_t(CInputManager::Instance()->m_ptCursor.y)};
        windows->ShowTip(cursor, &m_TipData, 3, 0, 0, 0);
    } else {
        if (g_pActiveViewport) g_pActiveViewport->SetCursorType(0);
        // Switching the cursor off also ends a running drag, which is how leaving the window stops
        // it.
        m_bHeightAdjusting = 0;
        if (windows) windows->HideTip();
    }
    K_GUARD_END(u"KTotalMissionTipControlPanel::SetHeightAdjustingCursor")
}

void KTotalMissionTipControlPanel::StartGripDrag(int32_t cursorY) {
    K_GUARD_BEGIN
    m_bHeightAdjusting = 1;
    m_bGripCapture = 1;
    // Keeps the distance from the cursor to the bottom edge so that the edge does not jump to the
    // cursor. With top 100, height 200 and cursor 295 it is 5.
    m_nGrabOffset = m_nY + m_nHeight - cursorY;
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    K_GUARD_END(u"KTotalMissionTipControlPanel::StartGripDrag")
}

void KTotalMissionTipControlPanel::DragGripTo(int32_t cursorY, int32_t gameWindowHeight) {
    K_GUARD_BEGIN
    int32_t bottom = m_nGrabOffset + cursorY;
    if (bottom < m_nY + kMinHeight) bottom = m_nY + kMinHeight;
    // A bottom inside the game window is applied; one past it is not.
    if (bottom <= gameWindowHeight) ChangeHeight(bottom);
    K_GUARD_END(u"KTotalMissionTipControlPanel::DragGripTo")
}

void KTotalMissionTipControlPanel::ChangeHeight(int32_t bottom) {
    K_GUARD_BEGIN
    if (!m_bGripCapture) return;
    const int32_t height = bottom - m_nY;
    if (height == m_nHeight) return;
    m_nHeight = height;
    // Keeps the grip's lower edge on the panel's new bottom, in coordinates relative to the panel.
    if (m_pGrip) m_pGrip->MoveTo(m_pGrip->m_nX, height - m_pGrip->m_nHeight, 0);
    ReleaseCache();
    // The bar is told last, when the new height is already in m_nHeight.
    if (KOrvanFunctionDlg* bar = PanelBar()) bar->RefreshMissionTipPos();
    K_GUARD_END(u"KTotalMissionTipControlPanel::ChangeHeight")
}

int KTotalMissionTipControlPanel::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    SetHeightAdjustingCursor((m_byAlphaLevel != 0 && GripUnder(origin, cursor)) || m_bHeightAdjusting);
    // The drag: the panel holds the grip's capture, the left button is down
    // and the grip shows pressed.
    const bool leftDown = CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x01) != 0;
    const bool gripPressed = m_pGrip && m_pGrip->IsKindOf(KRUNTIME_CLASS(KButtonBase)) &&
                             static_cast<KButtonBase*>(m_pGrip)->m_nDisplayState == eButtonState_Pressed;
    if (m_bGripCapture && leftDown && gripPressed) {
        // The first move with the grip held only records the offset; the height follows from the
        // next move on.
        if (!m_bHeightAdjusting) {
            StartGripDrag(cursor.y);
        } else {
            int32_t w = 1024, h = 768;
            GetScreenSize(w, h);
            DragGripTo(cursor.y, h);
        }
        return 1;
    }
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KTotalMissionTipControlPanel::OnMouseMove")
}

int KTotalMissionTipControlPanel::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_fHoverDelay > 0.0f) {
        if (m_bTitleHovered) m_fHoverDelay = kHoverDelay;
        return 0;
    }
    if (GripUnder(origin, cursor)) {
        // The base handles the press first, because OnMouseMove wants the grip shown as pressed as
        // well as m_bGripCapture set. Its result is not used.
        KDialogBase::OnLButtonDown(origin, cursor);
        m_bGripCapture = 1;
        ObtainCapture();
        if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
        return 1;
    }
    const int rc = KDialogBase::OnLButtonDown(origin, cursor);
    // The panel is moved only by its title strip.
    if (!TitleStripUnder(origin, cursor) && HasCapture()) ReleaseCapture();
    return rc;
    K_GUARD_END(u"KTotalMissionTipControlPanel::OnLButtonDown")
}

int KTotalMissionTipControlPanel::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bGripCapture = 0;
    // Giving the capture back may already end the adjusting (the cursor off
    // the panel leaves it); the release ends a drag all the same.
    const bool adjusting = m_bHeightAdjusting != 0;
    if (HasCapture()) ReleaseCapture();
    if (adjusting) {
        m_bHeightAdjusting = 0;
        if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
        return 1;
    }
    const int rc = KDialogBase::OnLButtonUp(origin, cursor);
    // The base still sees the release, but its result is reported only when no hover delay is
    // running, matching the swallowed press in OnLButtonDown.
    return m_fHoverDelay <= 0.0f ? rc : 0;
    K_GUARD_END(u"KTotalMissionTipControlPanel::OnLButtonUp")
}

void KTotalMissionTipControlPanel::OnLeaveWindow() {
    K_GUARD_BEGIN
    KDialogBase::OnLeaveWindow();
    // Hover and delay are cleared directly, so the next tick goes straight to the fade-out.
    m_fHoverDelay = 0.0f;
    m_bTitleHovered = 0;
    SetHeightAdjustingCursor(0);
    // The flags are cleared before the capture is given back, so anything that release sets off
    // finds the drag already over.
    m_bGripCapture = 0;
    if (HasCapture()) ReleaseCapture();
    K_GUARD_END(u"KTotalMissionTipControlPanel::OnLeaveWindow")
}

void KTotalMissionTipControlPanel::OnIntoWindow() {
    K_GUARD_BEGIN
    KDialogBase::OnIntoWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    if (HasCapture()) ReleaseCapture();
    K_GUARD_END(u"KTotalMissionTipControlPanel::OnIntoWindow")
}

void KTotalMissionTipControlPanel::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KOrvanFunctionDlg* bar = PanelBar();
    KMissionTip* timed = bar ? bar->RemainTimeTip() : nullptr;
    // Without tracked tips the panel hides itself, unless the remaining-time
    // tip still shows its countdown (shown and unfolded): then the panel
    // stays and draws it (docs/hud-strip.md).
    const bool timerShows = timed && !timed->IsHidden() && timed->m_pControlPanel &&
                            timed->m_pControlPanel->m_bExpanded;
    // Tested before m_bHidden and mode, so any draw call can hide the panel. Without a bar this
    // test is skipped and the panel stays.
    if (bar && bar->GetMissionTipCount() == 0 && !timerShows) {
        ShowWindow(eShow_Hide, 0);
        return;
    }
    if (m_bHidden || mode == 1) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    if (!m_bClosed) {
        // The back never gets fainter than 20: at rest, with alpha 0, it is still drawn at 20,
        // while at 128 it uses 128.
        const KColor back{uint8_t(std::max<int32_t>(m_byAlphaLevel, 20)), 255, 255, 255};
        KSpellTileFun::DrawSpellTile(KBasicString(u"NCHAT.CHS01"), 0, 0, 256, 133, float(x - 8), float(y),
                                     float(m_nWidth + 7), float(m_nHeight), 16, 16, 1, 1, 0, back, 0, 0, 1);
    }
    if (m_byAlphaLevel != 0) {
        const KColor strip{m_byAlphaLevel, 255, 255, 255};
        // The strip begins just left of the title and ends at the panel's right side, so it grows
        // as m_nTitleX falls to 0.
        KSpellTileFun::DrawSpellTile(KBasicString(u"NWINDOW.UIBACK"), 0, 228, 172, 28, float(x + m_nTitleX - 8),
                                     float(y - 5), float(m_nWidth - m_nTitleX + 7), 27, 82, 0, 1, 1, 0, strip, 0, 0, 1);
    }
    // The base comes last so that what it draws lies over the back and the strip.
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KTotalMissionTipControlPanel::RenderWindow")
}

void KTotalMissionTipControlPanel::RenderStaticText(const KPoint& origin, int32_t mode, int32_t outline,
                                                    int32_t fitHeight) {
    (void)outline;
    (void)fitHeight;
    K_GUARD_BEGIN
    if (mode != 1 && m_bCached) return;
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || m_vecStaticText.Count() == 0) return;
    // Text 0 is the title and the only one drawn here; further static texts would not appear.
    const SStaticText* title = m_vecStaticText[0];
    if (!title || !title->m_bShow || title->m_strText.IsEmpty()) return;
    // DrawText takes a pointer to the colour, so it gets a local copy and the stored text, which
    // is const here, stays as it is.
    KColor color = title->m_Color;
    renderer->DrawText(origin.x + title->m_nX, origin.y + title->m_nY, title->m_strText.c_str(), &color,
                       int32_t(title->m_byEffect), mode == 1 ? 1 : 0, 14);
    K_GUARD_END(u"KTotalMissionTipControlPanel::RenderStaticText")
}

int KTotalMissionTipControlPanel::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                               int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)startMode;
    (void)direction;
    (void)index;
    int32_t id = 0;
    if (!hovered) return 1;
    if (hovered == m_pRecoverBtn) id = 7082;
    else if (hovered == m_pReductionBtn) id = 7083;
    else if (hovered == m_pExpandBtn) id = 7084;
    else if (hovered == m_pCloseBtn || hovered == m_pOpenBtn) id = m_bClosed ? 7085 : 7086;
    else return 1;
    // A tip already on screen may be showing m_TipData, for instance the grip's, so it is hidden
    // before the data is rewritten.
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    m_TipData.ClearTipData();
    m_TipData.AddNewLineTipString(uint32_t(id), 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    // The caller gets a pointer into this panel, not a copy; its content lasts until the next tip
    // is built. A result of 0 means the data was filled, 1 that there is nothing for this window.
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KTotalMissionTipControlPanel::QueryTipData")
}

void KTotalMissionTipControlPanel::OnReduction() {
    K_GUARD_BEGIN
    RefreshButtonState();
    // Passes the command on to each tip that has a control panel of its own; this panel keeps its
    // height.
    if (KOrvanFunctionDlg* bar = PanelBar())
        for (KMissionTip* tip : bar->MissionTips())
            if (tip && tip->m_pControlPanel) tip->m_pControlPanel->OnReduction();
    K_GUARD_END(u"KTotalMissionTipControlPanel::OnReduction")
}

void KTotalMissionTipControlPanel::OnExpand() {
    K_GUARD_BEGIN
    RefreshButtonState();
    if (KOrvanFunctionDlg* bar = PanelBar())
        for (KMissionTip* tip : bar->MissionTips())
            if (tip && tip->m_pControlPanel) tip->m_pControlPanel->OnExpand();
    K_GUARD_END(u"KTotalMissionTipControlPanel::OnExpand")
}

void KTotalMissionTipControlPanel::OnClose() {
    K_GUARD_BEGIN
    m_bClosed = 1;
    RefreshCloseOpenButton();
    RefreshButtonState();
    K_GUARD_END(u"KTotalMissionTipControlPanel::OnClose")
}

void KTotalMissionTipControlPanel::OnOpen() {
    K_GUARD_BEGIN
    m_bClosed = 0;
    RefreshCloseOpenButton();
    RefreshButtonState();
    K_GUARD_END(u"KTotalMissionTipControlPanel::OnOpen")
}

void KTotalMissionTipControlPanel::OnRecover() { K_GUARD_BEGIN RefreshButtonState();  K_GUARD_END(u"KTotalMissionTipControlPanel::OnRecover") }

void KTotalMissionTipControlPanel::OnHide() { K_GUARD_BEGIN ShowWindow(eShow_Hide, 0);  K_GUARD_END(u"KTotalMissionTipControlPanel::OnHide") }
