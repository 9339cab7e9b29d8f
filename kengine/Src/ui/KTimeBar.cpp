/*
 * Counts down a time limit as a picture that shrinks to nothing, and sends the parent kTimeUpEvent
 * when the limit is reached. TickWindow turns the elapsed time into the bar's width, and
 * RenderWindow draws that bar by hand when the window is cached. Both the countdown and the text
 * centring measure against m_nBarWidth, the full width. While the cursor is over the window, its
 * tip is shown through CTipManager.
 */
#include "ui/KTimeBar.h"

#include <tinyxml.h>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "ui/KLayoutReader.h"
#include "ui/KPictureBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KTimeBar, KWindowBase, 0)

namespace {
constexpr int32_t kTimeBarFullWidth = 208;
constexpr int32_t kTimeBarFontSize = 14;
}  // namespace

void KTimeBar::class_PropertiesSetup() {}

void KTimeBar::InitWindow() {
    K_GUARD_BEGIN
    if (m_vecChild.Count() > 0) {
        // Children already present are kept: only m_pBar is looked up, and a first child of
        // another class leaves it null, which the later code tests for.
        KWindowBase* first = m_vecChild[0];
        m_pBar = first && first->IsKindOf(KRUNTIME_CLASS(KSimplePicture)) ? static_cast<KSimplePicture*>(first)
                                                                           : nullptr;
        return;
    }
    m_pBack = static_cast<KSimplePicture*>(AddClientWindow(u"KSimplePicture", 0, 0, 214, 12, 0, 1));
    if (m_pBack) m_pBack->SetPic(KBasicString(u"NWINDOW.UIBACK"), 0.0f, 0.0f, 24.0f, 24.0f, 8.0f, 8.0f);
    m_pBar = static_cast<KSimplePicture*>(AddClientWindow(u"KSimplePicture", 3, 3, kTimeBarFullWidth, 6, 0, 1));
    if (m_pBar) {
        m_pBar->SetPic(KBasicString(u"NCOMPO.UIBUT"), 71.0f, 52.0f, 24.0f, 9.0f, 8.0f, 0.0f);
        // Hidden as a child window; RenderWindow draws it itself through DrawCacheBackPic.
        m_pBar->m_bHidden = 1;
    }
    m_BarColor = KColor{0xFF, 0xFF, 0xCA, 0x8C};  // 0x8CCAFFFF
    m_nBarWidth = kTimeBarFullWidth;
    K_GUARD_END(u"KTimeBar::InitWindow")
}

void KTimeBar::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (KWindowManager::GetPauseTimeBar()) return;
    if (m_bRunning) {
        m_fElapsed += float(elapsed);
        if (m_fElapsed < m_fTimeMax) {
            float ratio = 1.0f;
            // The bar is empty m_fTailTime before the limit. With a limit of 10, a tail of 2 and a
            // width of 208, it is 104 wide at 4 and 0 from 8 on. A tail as long as the limit makes
            // run 0, and the test below then skips the division.
            const float run = m_fTimeMax - m_fTailTime;
            if (m_fElapsed < run) ratio = m_fElapsed / run;
            if (m_pBar) m_pBar->m_nWidth = int32_t(float(m_nBarWidth) * (1.0f - ratio));
        } else {
            // Cleared before the parent is told, so a handler that starts the bar again is not
            // undone here.
            m_bRunning = 0;
            if (m_pParent) m_pParent->OnCommand(kTimeUpEvent, 0);
        }
        if (m_bNotifyEachTick) OnDirtyNotify();
    }
    KWindowBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KTimeBar::TickWindow")
}

void KTimeBar::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (!m_bCached || mode == 1) {
        KWindowBase::RenderWindow(origin, mode);
        return;
    }
    if (!m_bRunning) return;
    m_BarColor.a = GetAlphaLevel(0);
    if (m_nBarWidth >= 3 && m_pBar)
        m_pBar->DrawCacheBackPic(float(origin.x + m_nX), float(origin.y + m_nY), 1.0f, 1.0f, 0, &m_BarColor, 0, -1,
                                 1);
    // The texts over the bar, drawn as a window without a cache draws them
    // (at its own place): the cached flag would keep them out of this pass,
    // and the bar drawn here would cover the ones in the dialog's picture.
    RenderStaticTextLive(KPoint{origin.x + m_nX, origin.y + m_nY});
    K_GUARD_END(u"KTimeBar::RenderWindow")
}

int KTimeBar::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    int32_t v = 0;
    if (LayoutReadInt(element, "TimeMax", v)) m_fTimeMax = float(v);
    const int result = KWindowBase::XMLSetProperties(element);
    if (LayoutReadInt(element, "Width", v)) m_nBarWidth = v;
    return result;
    K_GUARD_END(u"KTimeBar::XMLSetProperties")
}

void KTimeBar::SetTimeBarWidth(int32_t width) {
    m_nBarWidth = width;
    if (m_pBack) m_pBack->m_nWidth = width + 4;
    OnDirtyNotify();
}

void KTimeBar::SetStaticText(const KBasicString& text, int32_t index) {
    K_GUARD_BEGIN
    if (index >= 0 && index < GetStaticTextCount()) {
        const int32_t w = KWindowManager::MeasureText(text.c_str(), text.Length(), kTimeBarFontSize);
        // A text 100 wide on a bar of 208 starts at (208 - 100) / 2 + 1 = 55; one that does not
        // fit starts at 0.
        const int32_t x = w < m_nBarWidth ? (m_nBarWidth - w) / 2 + 1 : 0;
        SetStaticTextPos(x, GetStaticTextPos(index).y, index);
    }
    KWindowBase::SetStaticText(text, index);
    K_GUARD_END(u"KTimeBar::SetStaticText")
}

void KTimeBar::OnIntoWindow() {
    K_GUARD_BEGIN
    if (!IsVisible()) return;
    CTipManager::Instance()->ShowTip(GetWindowPos(), this, -1, m_nWidth, m_nHeight);
    OnDirtyNotify();
    K_GUARD_END(u"KTimeBar::OnIntoWindow")
}

void KTimeBar::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    CTipManager::Instance()->HideTip(this);
    OnDirtyNotify();
    K_GUARD_END(u"KTimeBar::OnLeaveWindow")
}
