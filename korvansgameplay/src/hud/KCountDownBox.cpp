/*
 * Shows a titled countdown with a time bar and a text of the time left. InitWindow fetches the
 * unit words and sets up the bar, TickWindow works out the time left from m_dStart and m_fTotal
 * and hands the bar its text, and RenderWindow draws a cached picture that it rebuilds only while
 * m_bCacheValid is 0. A total of 0 means that no countdown is running.
 */
#include "hud/KCountDownBox.h"

#include "ui/DialogCacheDraw.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KCountDownBox, KDialogBase, 0)

void KCountDownBox::class_PropertiesSetup() {}

double KCountDownBox::TimerNow() {
    K_GUARD_BEGIN
    return CFrameTimer::Instance()->m_dTotalTime;
    K_GUARD_END(u"KCountDownBox::TimerNow")
}

void KCountDownBox::InitWindow() {
    K_GUARD_BEGIN
    if (m_pSpellTile) {
        m_pSpellTile->CutPicSetName(u"NWINDOW.UIBACK");
        m_pSpellTile->CutPicY(24.0f);
        m_pSpellTile->CutPicWidth(64.0f);
        m_pSpellTile->CutPicHeight(64.0f);
        m_pSpellTile->CutPicJambWidth(28.0f);
        m_pSpellTile->CutPicJambHeight(28.0f);
    }
    if (KWindowManager::Exists()) {
        KWindowManager* manager = KWindowManager::Instance();
        manager->GetUIStringbyID(kHoursUnitString, &m_strHoursUnit);
        manager->GetUIStringbyID(kMinutesUnitString, &m_strMinutesUnit);
        manager->GetUIStringbyID(kSecondsUnitString, &m_strSecondsUnit);
    }
    // The bar is created only once; a repeated InitWindow keeps it and sets its values again. The
    // class is tested before the cast, so m_pTimeBar stays null if another kind of window comes
    // back.
    if (!m_pTimeBar) {
        KWindowBase* bar = AddClientWindow(u"KTimeBar", 14, 26, 0, 0, 0, 1);
        if (bar && bar->IsKindOf(KRUNTIME_CLASS(KTimeBar))) m_pTimeBar = static_cast<KTimeBar*>(bar);
    }
    if (m_pTimeBar) {
        if (m_pTimeBar->m_pBar) m_pTimeBar->m_pBar->m_nHeight = 6;
        m_pTimeBar->SetTimeBarWidth(150);
        m_pTimeBar->StartTimer();
        m_pTimeBar->SetTimeMax(m_fTotal);
        // The bar counts up while the box counts down: a total of 60 with 45 remaining starts the
        // bar at 15.
        m_pTimeBar->SetElapsedTime(m_fTotal - m_fRemaining);
        // TickWindow writes to text 0 and skips the write if it is not there, so one empty text is
        // added here unless the bar already has some.
        if (m_pTimeBar->GetStaticTextCount() == 0)
            m_pTimeBar->AddStaticText(KBasicString(), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 0, 0, 0});
    }
    K_GUARD_END(u"KCountDownBox::InitWindow")
}

// Leading zero units are dropped, later ones are kept: 3725 gives 1, 2 and 5 with their units, and
// 3600 gives 1, 0 and 0. For 0 or less the string is empty. The three parts also stay behind in
// the members.
KBasicString KCountDownBox::FormatRemaining(int32_t s) {
    K_GUARD_BEGIN
    m_nHours = s / 3600;
    m_nMinutes = (s % 3600) / 60;
    m_nSeconds = s % 60;
    KBasicString text;
    if (m_nHours > 0)
        text.sprintf(u"%d%s%d%s%d%s", m_nHours, m_strHoursUnit.c_str(), m_nMinutes, m_strMinutesUnit.c_str(),
                     m_nSeconds, m_strSecondsUnit.c_str());
    else if (m_nMinutes > 0)
        text.sprintf(u"%d%s%d%s", m_nMinutes, m_strMinutesUnit.c_str(), m_nSeconds, m_strSecondsUnit.c_str());
    else if (m_nSeconds > 0)
        text.sprintf(u"%d%s", m_nSeconds, m_strSecondsUnit.c_str());
    return text;
    K_GUARD_END(u"KCountDownBox::FormatRemaining")
}

void KCountDownBox::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_fTotal == 0.0f) return;
    KWindowBase::TickWindow(viewport, elapsed);
    // The text is made from the whole seconds held before this tick: on going from 9.4 to 9.3,
    // before is 9, which differs from 9.3, and 9 is formatted. The text is left alone only when
    // the new time is exactly that whole number.
    const int32_t before = int32_t(m_fRemaining);
    float remaining = m_fTotal - float(TimerNow() - m_dStart);
    if (remaining < 0.0f) remaining = 0.0f;
    m_fRemaining = remaining;
    if (float(before) != remaining) {
        m_strTimeText = FormatRemaining(before);
        if (m_pTimeBar && m_pTimeBar->GetStaticTextCount() > 0) m_pTimeBar->SetStaticText(m_strTimeText, 0);
        // The time bar writes its text only into the box's cached picture,
        // and a child dialog's dirty notice goes up to the state window
        // without dropping that picture: the box drops it itself, so that
        // its next draw shows the new text.
        RefreshTimeText();
    }
    // Stops the countdown through the test at the top of this method; the bar and its last text
    // stay as they are.
    if (remaining == 0.0f) m_fTotal = 0.0f;
    K_GUARD_END(u"KCountDownBox::TickWindow")
}

void KCountDownBox::RefreshTimeText() {
    K_GUARD_BEGIN
    m_bCacheValid = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KCountDownBox::RefreshTimeText")
}

void KCountDownBox::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_bCacheValid) {
        StartCache();
        KColor back{GetAlphaLevel(0), 255, 255, 255};
        DrawOwnBackground(back);
        // The children are drawn into the picture relative to the box, hence the origin of 0, 0;
        // the pass below draws them again at their screen position with the caller's mode.
        RenderChilds(KPoint{0, 0}, 1);
        if (renderer) {
            // The title in opaque white over the back picture at the window's alpha.
            const KColor white{255, 255, 255, 255};
            renderer->DrawText(16, 11, m_strTitle.c_str(), &white, int32_t(0), 1, 14);
        }
        EndCache();
    }
    // The flag is read again after the rebuild, so that the picture is used only if it is valid by
    // now and has a texture.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
        RenderChilds(abs, mode);
    }
    K_GUARD_END(u"KCountDownBox::RenderWindow")
}
