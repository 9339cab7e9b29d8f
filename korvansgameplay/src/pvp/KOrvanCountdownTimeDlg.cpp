/*
 * Shows a lead text followed by a running countdown. SetMsgID builds the lead; TickWindow takes
 * the elapsed time off m_dTimeLeft, picks a color band and rewrites the label, and RenderWindow
 * draws the children through a cached picture. The last applied band is static, so it is shared by
 * all dialogs of this class and outlives each of them.
 */
#include "pvp/KOrvanCountdownTimeDlg.h"

#include "ui/DialogCacheDraw.h"
#include "activity/ActivityManager.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KLabel.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCountdownTimeDlg, KDialogBase, 0)

int32_t KOrvanCountdownTimeDlg::s_nAppliedBand = 0;

void KOrvanCountdownTimeDlg::class_PropertiesSetup() {}

KOrvanCountdownTimeDlg* KOrvanCountdownTimeDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanCountdownTimeDlg>(kKind);
    K_GUARD_END(u"KOrvanCountdownTimeDlg::Find")
}

void KOrvanCountdownTimeDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    if (m_vecChild.Count() > 0) m_pLabel = dynamic_cast<KLabel*>(m_vecChild[0]);
    K_GUARD_END(u"KOrvanCountdownTimeDlg::InitWindow")
}

void KOrvanCountdownTimeDlg::SetMsgID(uint32_t messageID, int32_t activityID) {
    K_GUARD_BEGIN
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(messageID, text);
    // Without an activity the string is the lead as it stands; with one it is a format that takes
    // the title. If the activity is not found, the earlier lead stays.
    if (activityID == 0) {
        m_strLead = text;
        return;
    }
    SActivityData* data = nullptr;
    if (!CActivityManager::Exists() || CActivityManager::Instance()->GetActivityDataByID(uint32_t(activityID), data) != 0 ||
        !data)
        return;
    // The activity's title is the game string its row names, as every other
    // reader of the activity's name takes it.
    KBasicString title;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(data->m_dwNameStringID, title);
    m_strLead.sprintf(text.c_str(), title);
    K_GUARD_END(u"KOrvanCountdownTimeDlg::SetMsgID")
}

// Each limit belongs to the band below it: 180.5 gives band 1, 180 gives 2 and 60 gives 3.
int32_t KOrvanCountdownTimeDlg::BandOf(double timeLeft) { return timeLeft > 180.0 ? 1 : timeLeft > 60.0 ? 2 : 3; }

KColor KOrvanCountdownTimeDlg::BandColor(int32_t band) {
    switch (band) {
    case 2: return KColor{255, 255, 255, 0};
    case 3: return KColor{255, 255, 0, 0};
    default: return KColor{255, 255, 255, 255};
    }
}

// Fractions are cut, not rounded: 75.5 gives 75 whole seconds and 50 hundredths, shown as
// 01:15.50. Minutes are not split into hours, so 3725 seconds read 62:05.00.
KBasicString KOrvanCountdownTimeDlg::TimeText(const KBasicString& lead, double timeLeft) {
    K_GUARD_BEGIN
    const int32_t whole = int32_t(timeLeft);
    const int32_t hundredths = int32_t(timeLeft * 100.0) % 100;
    KBasicString text;
    text.sprintf(u"%s %02d:%02d.%02d", lead, whole / 60, whole % 60, hundredths);
    return text;
    K_GUARD_END(u"KOrvanCountdownTimeDlg::TimeText")
}

void KOrvanCountdownTimeDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    m_dTimeLeft -= elapsed;
    const int32_t band = BandOf(m_dTimeLeft);
    m_LabelColor = BandColor(band);
    // s_nAppliedBand starts at 0, which BandOf never returns, so the first tick sets the color. On
    // a change the cached picture still shows the old color and has to be dropped.
    if (band != s_nAppliedBand) {
        if (m_pLabel) {
            m_pLabel->SetFontColor(m_LabelColor);
            m_pLabel->SetTextSize(m_nTextSize);
        }
        ReleaseCache();
        m_bCacheValid = 0;
    }
    s_nAppliedBand = band;
    // The time is held at 0 instead of running negative, and the return leaves the label on the
    // text of an earlier tick.
    if (m_dTimeLeft <= 0.0) {
        m_dTimeLeft = 0.0;
        ShowWindow(1, 0);
        return;
    }
    if (m_pLabel) {
        m_pLabel->SetText(TimeText(m_strLead, m_dTimeLeft));
        OnDirtyNotify();
    }
    K_GUARD_END(u"KOrvanCountdownTimeDlg::TickWindow")
}

void KOrvanCountdownTimeDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    if (!m_bCacheValid) {
        StartCache();
        // The children are drawn from 0,0 because the cache is relative to the window; abs adds
        // the position when the picture is drawn.
        RenderChilds(KPoint{0, 0}, 1);
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
        return;
    }
    // Without a valid cache, its texture or a renderer, the base class draws the window directly.
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanCountdownTimeDlg::RenderWindow")
}
