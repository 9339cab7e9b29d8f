/*
 * Three pictures that animate or react to the mouse. For the circle and the flash, TickWindow
 * advances a clock and derives the drawing state, and RenderWindow only draws that state; the
 * symbol has no clock and is drawn with a fixed rotation value. The flash and the symbol report
 * clicks to their parent as packed commands. All three show m_strTip when the mouse enters and
 * hide the tip when it leaves.
 */
#include "ui/KGamePictures.h"

#include "core/KException.h"

#include <cmath>

#include "render/KRenderInterface.h"
#include "ui/KFormattedTextData.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KCirclePicture, KSimplePicture, 0)
IMPLEMENT_KRUNTIME_CLASS(KFlashPicture, KSimplePicture, 0)
IMPLEMENT_KRUNTIME_CLASS(KSymbolPicture, KSimplePicture, 0)

namespace {

// The tip text as a plain tip at the window's screen position.
void GamePictureShowTip(KWindowBase* window, const KBasicString& tip) {
    // An empty tip opens nothing, so a picture without one needs no check of its own.
    if (!KWindowManager::Exists() || tip.IsEmpty()) return;
    KFormattedTextData data;
    data.AddNewLineString(tip, KColor(255, 255, 255, 255), 0, 0);
    KWindowManager::Instance()->ShowTip(window->GetWindowPos(), &data, 0, 0, window->m_nWidth, window->m_nHeight);
}

}  // namespace

void KCirclePicture::class_PropertiesSetup() {}
void KFlashPicture::class_PropertiesSetup() {}
void KSymbolPicture::class_PropertiesSetup() {}

// ---- circle ----

void KCirclePicture::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KSimplePicture::TickWindow(viewport, elapsed);
    if (!m_bActive) return;
    const float t = m_fElapsed + float(elapsed);
    // The end is tested before m_fElapsed is stored, so the clock keeps its last value from inside
    // the duration. Clearing m_bActive also stops RenderWindow from drawing.
    if (t >= m_fDuration) {
        m_bActive = 0;
        ShowWindow(1, 0);
        return;
    }
    m_fElapsed = t;
    // The scale is the fraction of the current second in hundredths, so the circle grows from 0 to
    // 0.99 and starts over each second: t = 1.25 gives 125 % 100 = 25, a scale of 0.25.
    const float s = float(int32_t(100.0f * t) % 100) / 100.0f;
    m_fScale = s;
    // Shifts the shrunken picture so that it stays centred: width 64 at scale 0.25 gives 64 * 0.75
    // / 2 = 24.
    m_nOffsetX = int32_t(float(m_nWidth) * (1.0f - s) / 2.0f);
    m_nOffsetY = int32_t(float(m_nHeight) * (1.0f - s) / 2.0f);
    // The argument runs from 0 to 39 once per second, in step with the scale: t = 1.25 gives 50 %
    // 40 = 10. Without a window manager the picture keeps full brightness.
    m_fBrightness = KWindowManager::Exists()
                        ? KWindowManager::Instance()->GetDisappearAlpha(uint8_t(int32_t(40.0f * t) % 40))
                        : 255.0f;
    K_GUARD_END(u"KCirclePicture::TickWindow")
}

void KCirclePicture::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !m_bActive) return;
    const float b = m_fBrightness;
    // Brightness dims the colour channels and also scales the window's alpha: alpha 200 at
    // brightness 127.5 gives 100.
    const KColor color(uint8_t(std::lround(float(GetAlphaLevel(0)) * b / 255.0f)), uint8_t(std::lround(b)),
                       uint8_t(std::lround(b)), uint8_t(std::lround(b)));
    if (m_pSpellTile)
        m_pSpellTile->DrawSpellTile(float(origin.x + m_nX + m_nOffsetX), float(origin.y + m_nY + m_nOffsetY),
                                    float(m_nWidth), float(m_nHeight), m_fScale, m_fScale, 0, color, m_bTextAlphaWrite,
                                    -1, 1);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KCirclePicture::RenderWindow")
}

void KCirclePicture::OnIntoWindow() { K_GUARD_BEGIN GamePictureShowTip(this, m_strTip);  K_GUARD_END(u"KCirclePicture::OnIntoWindow") }

void KCirclePicture::OnLeaveWindow() {
    K_GUARD_BEGIN
    KSimplePicture::OnLeaveWindow();
    CTipManager::Instance()->HideTip(this);
    K_GUARD_END(u"KCirclePicture::OnLeaveWindow")
}

// ---- flash ----

void KFlashPicture::StartFlash() {
    m_bFlashing = 1;
    m_fElapsed = 0.0f;
    m_nStepMark = 0;
}

void KFlashPicture::StartFlashHalfway() {
    m_bFlashing = 1;
    // Starting half an interval in shortens the first phase: with an interval of 1 second the
    // second picture appears after 0.5 seconds. Two pictures, one started each way, therefore
    // flash out of step.
    m_fElapsed = m_fInterval / 2.0f;
    m_nStepMark = 0;
}

void KFlashPicture::SetFlashInterval(float seconds) {
    m_fInterval = seconds >= kMinInterval ? seconds : kMinInterval;  // also NaN
}

void KFlashPicture::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KSimplePicture::TickWindow(viewport, elapsed);
    // A hidden picture does not advance its clock, so it resumes at the same phase when shown
    // again.
    if (m_bHidden || !m_bFlashing) return;
    const float t = m_fElapsed + float(elapsed);
    // A flash that does not loop ends once its clock reaches 100 seconds. A halfway start counts
    // towards that, so with an interval of 1 second it runs for 99.5.
    if (!m_bLoop && t >= 100.0f) {
        m_bFlashing = 0;
        ShowWindow(1, 0);
        return;
    }
    m_fElapsed = t;
    // Whole tenths: an interval set directly below 0.1 s still counts one.
    int32_t tenths = int32_t(10.0f * m_fInterval);
    // This also keeps the division below from dividing by zero.
    if (tenths < 1) tenths = 1;
    // Mark 0 shows the first picture and mark 1 the second. With an interval of 0.5 seconds, t =
    // 0.75 gives 7 / 5 = 1, and t = 1.25 gives 12 / 5 = 2, which is mark 0 again.
    m_nStepMark = (int32_t(10.0f * t) / tenths) % 2;
    K_GUARD_END(u"KFlashPicture::TickWindow")
}

void KFlashPicture::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint place{origin.x + m_nX, origin.y + m_nY};
    const KColor color(GetAlphaLevel(0), 255, 255, 255);
    // m_bAlwaysShow takes priority over the flash and holds the first picture. With neither flag
    // set, no picture is drawn.
    if (m_bAlwaysShow || (m_bFlashing && m_nStepMark == 0)) {
        if (m_pSpellTile)
            m_pSpellTile->DrawSpellTile(float(place.x), float(place.y), float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0,
                                        color, m_bTextAlphaWrite, -1, 1);
    } else if (m_bFlashing && m_nStepMark == 1) {
        if (g_KRenderInterface)
            g_KRenderInterface->DrawTile(m_strSecondPic, 0.0f, 0.0f, float(place.x), float(place.y), float(m_nWidth),
                                         float(m_nHeight), 1.0f, 1.0f, 0, &color, m_bTextAlphaWrite, 0, 1);
    } else if (m_bFlashing) {
        // Reached only if the mark is neither 0 nor 1, which the % 2 in TickWindow does not
        // produce for a clock that counts up from 0.
        if (IsDebugOutputOn())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug: KFlashPicture::RenderWindow() m_nStepMark");
        return;
    }
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KFlashPicture::RenderWindow")
}

// Sent on release, while KSymbolPicture sends on press. The command has 4 in its high word and 1
// in its low word, the same layout the symbol uses.
int KFlashPicture::OnLButtonUp(const KPoint&, const KPoint&) {
    K_GUARD_BEGIN
    if (m_pParent) m_pParent->OnCommand(0x40001, m_nCommandParam);
    return 1;
    K_GUARD_END(u"KFlashPicture::OnLButtonUp")
}

void KFlashPicture::OnIntoWindow() { K_GUARD_BEGIN GamePictureShowTip(this, m_strTip);  K_GUARD_END(u"KFlashPicture::OnIntoWindow") }

void KFlashPicture::OnLeaveWindow() {
    K_GUARD_BEGIN
    KSimplePicture::OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    K_GUARD_END(u"KFlashPicture::OnLeaveWindow")
}

// ---- symbol ----

void KSymbolPicture::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KColor color(GetAlphaLevel(0), 255, 255, 255);
    if (m_pSpellTile)
        m_pSpellTile->DrawSpellTile(float(origin.x + m_nX), float(origin.y + m_nY), float(m_nWidth), float(m_nHeight),
                                    1.0f, 1.0f, m_nRotation, color, m_bTextAlphaWrite, -1, 1);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KSymbolPicture::RenderWindow")
}

// The command carries m_nSubCommand in the high word and 1 in the low word. The cursor is packed
// with y high and x low, so x 5, y 2 becomes 0x00020005. The mask keeps a negative x from
// overwriting the y half.
int KSymbolPicture::OnLButtonDown(const KPoint&, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_pParent)
        m_pParent->OnCommand((uint32_t(m_nSubCommand) << 16) | 1u,
                             intptr_t((uint32_t(cursor.y) << 16) | (uint32_t(cursor.x) & 0xFFFFu)));
    return 1;
    K_GUARD_END(u"KSymbolPicture::OnLButtonDown")
}

void KSymbolPicture::OnIntoWindow() { K_GUARD_BEGIN GamePictureShowTip(this, m_strTip);  K_GUARD_END(u"KSymbolPicture::OnIntoWindow") }

void KSymbolPicture::OnLeaveWindow() {
    K_GUARD_BEGIN
    KSimplePicture::OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    K_GUARD_END(u"KSymbolPicture::OnLeaveWindow")
}
