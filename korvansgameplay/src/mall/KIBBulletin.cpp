/*
 * Scrolls a line of coloured characters from right to left, holds it once at the left edge and
 * then lets it run out. SetContent turns the text into measured cells and starts the scroll,
 * TickWindow moves one shared pixel offset through three phases, and RenderWindow places the cells
 * from that offset. Rendering also detects the end of a pass and starts the next or resets the
 * bulletin, so passes are not counted while it is not drawn.
 */
#include "mall/KIBBulletin.h"

#include <algorithm>

#include "core/KException.h"
#include "render/KRenderInterface.h"

IMPLEMENT_KRUNTIME_CLASS(KIBBulletin_CN, KOrvanBulletin, 0)

void KIBBulletin_CN::class_PropertiesSetup() {}

void KIBBulletin_CN::Destroy() { K_GUARD_BEGIN KOrvanBulletin::Destroy();  K_GUARD_END(u"KIBBulletin_CN::Destroy") }

void KIBBulletin_CN::InitWindow() { K_GUARD_BEGIN KOrvanBulletin::InitWindow();  K_GUARD_END(u"KIBBulletin_CN::InitWindow") }

int KIBBulletin_CN::ResetData() {
    K_GUARD_BEGIN
    KOrvanBulletin::ResetData();
    m_dPauseTimer = 0.0;
    m_nPhase = 0;
    return 0;
    K_GUARD_END(u"KIBBulletin_CN::ResetData")
}

void KIBBulletin_CN::SetContent(const SBulletinContent& content, int32_t) {
    K_GUARD_BEGIN
    const int32_t n = std::min<int32_t>(content.m_wCount, SBulletinContent::kMaxCells);
    m_nCellCount = n;
    for (int32_t i = 0; i < n; ++i) {
        const SColorTextChar& cell = content.m_aCells[i];
        SCell& piece = m_aCells[i];
        piece.m_byBlink = cell.m_byBlink;
        const char16_t one[2] = {cell.m_wChar, 0};
        piece.m_strText = KBasicString(one);
        piece.m_Color = cell.m_Color;
        // Measured at this window's own font size, since RenderWindow adds up these widths to
        // place the cells. The width that came with the cell serves only when there is no
        // renderer.
        piece.m_fWidth = g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(one, m_nFontSize, 0) : cell.m_fWidth;
    }
    m_strName.Empty();
    m_strPrefix.Empty();
    m_nPrefixWidth = 0;
    // An empty text is not shown: the feed goes on with the next.
    m_bScrolling = n > 0 ? 1 : 0;
    m_bFinished = 0;
    m_dElapsed = 0.0;
    m_nOffset = 0;
    m_dPauseTimer = 0.0;
    m_nPhase = 0;
    K_GUARD_END(u"KIBBulletin_CN::SetContent")
}

void KIBBulletin_CN::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KWindowBase::TickWindow(viewport, elapsed);
    if (!m_bScrolling) return;
    switch (m_nPhase) {
    case 0:
        m_dElapsed += elapsed;
        m_nOffset = int32_t(m_dElapsed * m_dScrollSpeed);
        // At width 300 and speed 60 the first cell reaches the left edge after 5 seconds.
        // m_dElapsed stands still during the pause, so phase 2 goes on from there.
        if (m_nWidth - m_nOffset <= 0) {
            m_nOffset = m_nWidth;
            m_nPhase = 1;
            m_dPauseTimer = 0.0;
        }
        break;
    case 1:
        m_dPauseTimer += elapsed;
        if (m_dPauseTimer >= kPauseTime) {
            m_nPhase = 2;
            m_dPauseTimer = 0.0;
        }
        break;
    case 2:
        m_dElapsed += elapsed;
        m_nOffset = int32_t(m_dElapsed * m_dScrollSpeed);
        break;
    default: ResetData(); break;
    }
    K_GUARD_END(u"KIBBulletin_CN::TickWindow")
}

void KIBBulletin_CN::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (mode == 1 || !m_bScrolling || m_bHidden) return;
    const int32_t left = origin.x + m_nX, y = origin.y + m_nY, w = m_nWidth;
    const uint8_t alpha = GetAlphaLevel(0);
    const int32_t n = std::min<int32_t>(m_nCellCount, SBulletinContent::kMaxCells);
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t width = int32_t(m_aCells[i].m_fWidth);
        const int32_t x = left + w + sum - m_nOffset;
        sum += width;
        // Only cells wholly inside the window are drawn: with left 0 and w 300, a cell 10 wide at
        // x 295 waits until x is 290.
        if (x + width > left + w) continue;
        if (x >= left) {
            KColor color = m_aCells[i].m_Color;
            color.a = alpha;
            if (g_KRenderInterface)
                g_KRenderInterface->DrawText(x, y, m_aCells[i].m_strText.c_str(), &color, 0, 0, m_nFontSize);
            continue;
        }
        if (i + 1 < n) continue;
        // The whole text has passed the left edge.
        if (m_nCycleCount >= m_nMaxCycle) {
            ResetData();
            return;
        }
        // m_nPhase stays 2, so the following passes run through without a pause.
        m_dElapsed = 0.0;
        ++m_nCycleCount;
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KIBBulletin_CN::RenderWindow")
}
