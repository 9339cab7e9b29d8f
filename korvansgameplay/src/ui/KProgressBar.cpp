/*
 * Draws a bar whose fill child is as wide as the share that a count has of a maximum.
 * SetProgressMax and SetProgressCount store the numbers and size the fill through FillWidth;
 * RenderWindow then decides again whether the fill shows and, for a cached bar, draws the fill
 * alone. InitWindow has to supply m_pFill before progress can be seen, either from an existing
 * child or from pictures it adds. Hovering the bar shows its tip, and leaving hides it.
 */
#include "ui/KProgressBar.h"

#include <algorithm>

#include "actors/KActor.h"
#include "core/KException.h"
#include "ui/KPictureBase.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"
#include <tinyxml.h>

IMPLEMENT_KRUNTIME_CLASS(KProgressBar, KWindowBase, 0)

void KProgressBar::class_PropertiesSetup() {}

int KProgressBar::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    const int result = KWindowBase::XMLSetProperties(element);
    int value = 0;
    // An absent or non-numeric Width leaves m_nFillWidth as it was.
    if (element && element->QueryIntAttribute("Width", &value) == TIXML_SUCCESS) m_nFillWidth = value;
    return result;
    K_GUARD_END(u"KProgressBar::XMLSetProperties")
}

void KProgressBar::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // Children that already exist win: the first one becomes the fill, and the default pictures,
    // the width of 208 and the default colour below are all skipped.
    if (m_vecChild.Count() > 0) {
        m_pFill = m_vecChild[0];
        return;
    }
    m_pBack = AddClientWindow(u"KSimplePicture", 0, 0, 214, 12, 0, 1);
    if (auto* back = dynamic_cast<KSimplePicture*>(m_pBack))
        back->SetPic(KBasicString(u"NWINDOW.UIBACK"), 0.0f, 0.0f, 24.0f, 24.0f, 8.0f, 8.0f);
    // The fill leaves a border of 3 pixels inside the back picture: 3 + 208 + 3 = 214 across and 3
    // + 6 + 3 = 12 down.
    m_pFill = AddClientWindow(u"KSimplePicture", 3, 3, 208, 6, 0, 1);
    if (auto* fill = dynamic_cast<KSimplePicture*>(m_pFill)) {
        fill->SetPic(KBasicString(u"NCOMPO.UIBUT"), 71.0f, 52.0f, 24.0f, 9.0f, 8.0f, 0.0f);
        fill->m_bHidden = 1;
    }
    m_nFillWidth = 208;
    m_dwColor = 0x8CCAFFFF;
    K_GUARD_END(u"KProgressBar::InitWindow")
}

int32_t KProgressBar::FillWidth() const {
    K_GUARD_BEGIN
    if (m_fMax <= 0.0f) return 0;
    // The cast drops the fraction: 50 of 200 over a width of 208 gives 52, while 1 of 200 gives 1,
    // which is too narrow to be shown.
    return std::min(m_nFillWidth, int32_t(m_fCount / m_fMax * float(m_nFillWidth)));
    K_GUARD_END(u"KProgressBar::FillWidth")
}

// The maximum has to be set before the count, because the count is cut to it here: with a maximum
// of 0, a count of 50 is stored as 0.
void KProgressBar::SetProgressCount(float value) {
    K_GUARD_BEGIN
    m_fCount = std::min(value, m_fMax);
    if (m_pFill) {
        m_pFill->m_nWidth = FillWidth();
        // The fill shows while it is wanted and at least 3 pixels wide.
        m_pFill->m_bHidden = m_bShowFill && m_pFill->m_nWidth >= 3 ? 0 : 1;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KProgressBar::SetProgressCount")
}

void KProgressBar::SetProgressMax(float value) {
    K_GUARD_BEGIN
    m_fMax = value;
    // Sending the old count through SetProgressCount caps it at the new maximum and resizes the
    // fill. The cut is lasting: a count of 80 becomes 50 under a maximum of 50 and stays 50 when
    // the maximum returns to 100.
    SetProgressCount(m_fCount);
    K_GUARD_END(u"KProgressBar::SetProgressMax")
}

int32_t KProgressBar::GetProgressPercent() const {
    K_GUARD_BEGIN
    if (m_fMax <= 0.0f) return 0;
    // Rounds towards zero, so 2 of 3 is reported as 66.
    return int32_t(m_fCount / m_fMax * 100.0f);
    K_GUARD_END(u"KProgressBar::GetProgressPercent")
}

KColor KProgressBar::FillColor() {
    K_GUARD_BEGIN
    // The colour word keeps its alpha in the lowest byte; the bar's own
    // alpha takes its place.
    KColor color = KActor::ColorOf(m_dwColor);
    color.a = GetAlphaLevel(0);
    return color;
    K_GUARD_END(u"KProgressBar::FillColor")
}

void KProgressBar::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const bool fillDrawn = m_bShowFill && m_pFill && m_pFill->m_nWidth >= 3;
    // Repeats the test of SetProgressCount, so a change of m_bShowFill alone takes effect at the
    // next draw.
    if (m_pFill) m_pFill->m_bHidden = fillDrawn ? 0 : 1;
    if (m_bCached && mode != 1) {
        // The background is in the dialog's cached picture: only the fill,
        // which changes with the count, is drawn over it, in the bar's
        // colour.
        if (fillDrawn) {
            KColor color = FillColor();
            m_pFill->DrawCacheBackPic(0, float(origin.x + m_nX), float(origin.y + m_nY), 1.0f, 1.0f, 0, &color, 0, -1,
                                      1);
        }
        m_bNeedCalculateAlpha = 1;
        return;
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KProgressBar::RenderWindow")
}

void KProgressBar::OnIntoWindow() {
    K_GUARD_BEGIN
    if (!IsVisible() || !CTipManager::Exists()) return;
    CTipManager::Instance()->ShowTip(GetWindowPos(), this, -1, m_nWidth, m_nHeight);
    OnDirtyNotify();
    K_GUARD_END(u"KProgressBar::OnIntoWindow")
}

void KProgressBar::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    OnDirtyNotify();
    K_GUARD_END(u"KProgressBar::OnLeaveWindow")
}
