#include "maps/KOrvanMapDlg.h"

#include <algorithm>
#include <cmath>

#include "maps/MapMarkIcons.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanMapDlg, KDialogBase, 0)

void KOrvanMapDlg::class_PropertiesSetup() {}

void KOrvanMapDlg::SetZoomLevel(int32_t level) { m_nZoomLevel = std::clamp(level, 0, kMaxZoomLevel); }

SFLASHICON2& KOrvanMapDlg::PutFlashIcon(int32_t id, int32_t flashType, const KBasicString& name, float x, float y) {
    auto found = std::find_if(m_vecFlashIcon.begin(), m_vecFlashIcon.end(),
                              [id](const SFLASHICON2& icon) { return icon.nKey == id; });
    if (found == m_vecFlashIcon.end()) {
        m_vecFlashIcon.emplace_back();
        found = m_vecFlashIcon.end() - 1;
    }
    SFLASHICON2& icon = *found;
    int32_t width = 0, height = 0;
    MapMarkFlashSize(flashType, width, height);
    icon = SFLASHICON2(0, 0, flashType, width, height, name, KBasicString(), KBasicString(), x, y);
    icon.nKey = id;
    MapMarkRefreshFlash(m_vecFlashIcon, uint16_t(found - m_vecFlashIcon.begin()));
    return icon;
}

void KOrvanMapDlg::SetFlashIcon(uint32_t word1, uint32_t word2, int32_t id, float x, float y,
                                const KBasicString& name, int32_t flashType) {
    SFLASHICON2& icon = PutFlashIcon(id, flashType, name, x, y);
    icon.dwWord1 = word1;
    icon.dwWord2 = word2;
}

void KOrvanMapDlg::SetFlashIcon(uint64_t objectId, int32_t id, float x, float y, const KBasicString& name,
                                int32_t flashType) {
    SFLASHICON2& icon = PutFlashIcon(id, flashType, name, x, y);
    icon.dwWord1 = uint32_t(objectId);
    icon.dwWord2 = uint32_t(objectId >> 32);
}

int KOrvanMapDlg::DelFlashIcon(int32_t id) {
    return std::erase_if(m_vecFlashIcon, [id](const SFLASHICON2& icon) { return icon.nKey == id; }) ? 1 : 0;
}

const SFLASHICON2* KOrvanMapDlg::FindFlashIcon(int32_t id) const {
    for (const SFLASHICON2& icon : m_vecFlashIcon)
        if (icon.nKey == id) return &icon;
    return nullptr;
}

void KOrvanMapDlg::AddCircleIcon(int32_t circleType, float x, float y, float seconds) {
    int32_t width = 0, height = 0;
    MapMarkCircleSize(circleType, width, height);
    SCIRCLEICON2 circle(circleType, width, height, KBasicString());
    circle.fMapX = x;
    circle.fMapY = y;
    circle.fDuration = std::isfinite(seconds) ? seconds : 0.0f;
    m_vecCircleIcon.push_back(circle);
    MapMarkRefreshCircle(m_vecCircleIcon, uint16_t(m_vecCircleIcon.size() - 1));
    m_vecCircleIcon.back().Reset();
}

void KOrvanMapDlg::UpdateMapData() {
    KOrvanMapMarkDlg::UpdateMapData();
    m_vecFlashIcon.clear();
    m_vecCircleIcon.clear();
}

void KOrvanMapDlg::TickWindow(KViewport* viewport, double elapsed) {
    KDialogBase::TickWindow(viewport, elapsed);
    for (SCIRCLEICON2& circle : m_vecCircleIcon) circle.Tick(elapsed);
    std::erase_if(m_vecCircleIcon, [](const SCIRCLEICON2& circle) { return !circle.bActive; });
    for (SFLASHICON2& flash : m_vecFlashIcon) flash.Tick(elapsed);
}

void KOrvanMapDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    KDialogBase::RenderWindow(origin, mode);
    if (m_bHidden) return;
    const uint8_t alpha = GetAlphaLevel(0);
    for (const SCIRCLEICON2& circle : m_vecCircleIcon)
        circle.Render(KPoint{origin.x + m_nX + int32_t(circle.fMapX), origin.y + m_nY + int32_t(circle.fMapY)}, alpha);
    for (const SFLASHICON2& flash : m_vecFlashIcon)
        flash.Render(KPoint{origin.x + m_nX + int32_t(flash.fMapX), origin.y + m_nY + int32_t(flash.fMapY)}, alpha, 1);
}
