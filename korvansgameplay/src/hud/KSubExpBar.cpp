/*
 * Shows experience and job experience as two fill rows in one window and asks for a tip about the
 * half under the cursor. UpdateRenderString copies the player's numbers into clamped fields, and
 * RenderWindow draws from those fields without asking the player again. Both rows use one fill
 * picture, taken from the first child window. The mouse methods share m_nHoveredHalf, which
 * leaving resets to -1, so a tip is asked for on entering or on crossing the middle, not on each
 * move.
 */
#include "hud/KSubExpBar.h"

#include "base/KPlayerFace.h"
#include "core/KException.h"
#include "hud/HudMeasures.h"
#include "input/InputManager.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include <tinyxml.h>

IMPLEMENT_KRUNTIME_CLASS(KSubExpBar, KWindowBase, 0)

void KSubExpBar::class_PropertiesSetup() {}

int KSubExpBar::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (element)
        if (const TiXmlElement* cell = element->FirstChildElement("CellPic")) XMLSetCutPicProperties(this, 1, cell);
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KSubExpBar::XMLSetProperties")
}

void KSubExpBar::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // RenderWindow checks this pointer, so a layout without children costs the two fills but not
    // the background or the ticks.
    if (m_vecChild.Count() > 0) m_pFillPic = m_vecChild[0];
    K_GUARD_END(u"KSubExpBar::InitWindow")
}

void KSubExpBar::UpdateRenderString() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Without a main player the last numbers stay and OnDirtyNotify is not called.
    if (!player) return;
    // Limits a 64-bit amount before narrowing it: -5 becomes 0, and 3000000000 becomes 2147483647
    // instead of wrapping.
    auto atLeastZero = [](int64_t v) { return v < 0 ? 0 : int32_t(v > INT32_MAX ? INT32_MAX : v); };
    m_nExp = atLeastZero(int64_t(player.GetExp()));
    m_nNeedExp = atLeastZero(player.GetMaxExp());
    m_nJobExp = atLeastZero(int64_t(player.GetJobExp()));
    m_nNeedJobExp = atLeastZero(player.GetMaxJobExp());
    OnDirtyNotify();
    K_GUARD_END(u"KSubExpBar::UpdateRenderString")
}

void KSubExpBar::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (mode == 0 && m_bCached) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const KColor white{255, 255, 255, 255};
    // The background covers the bar's own size (the painter draws nothing
    // for a target of no size).
    if (m_pSpellTile)
        m_pSpellTile->DrawSpellTile(0, float(origin.x + 2), float(origin.y - 1), float(m_nWidth), float(m_nHeight), 1.0f,
                                    1.0f, 0, white, 0, 0, 1);
    KSpellTileFun* fill = m_pFillPic ? m_pFillPic->m_pSpellTile : nullptr;
    const int32_t expFill = HudMeasures::ExpFillWidth(m_nShift, m_nExp, m_nNeedExp);
    // A row needs both numbers above zero; the width above is worked out even when they are not.
    if (fill && m_nExp > 0 && m_nNeedExp > 0) {
        m_pFillPic->m_nWidth = expFill;
        fill->DrawSpellTile(0, float(x + 10), float(y + 2), float(expFill), float(m_pFillPic->m_nHeight), 1.0f, 1.0f, 0,
                            KColor{255, 142, 49, 254}, 0, 0, 1);
    }
    const int32_t jobFill = HudMeasures::ExpFillWidth(m_nShift, m_nJobExp, m_nNeedJobExp);
    if (fill && m_nJobExp > 0 && m_nNeedJobExp > 0) {
        // The rows share one child, so its width is overwritten here and ends as that of the last
        // row drawn.
        m_pFillPic->m_nWidth = jobFill;
        fill->DrawSpellTile(0, float(x + 10), float(y + 11), float(jobFill), float(m_pFillPic->m_nHeight), 1.0f, 1.0f,
                            0, KColor{255, 66, 209, 254}, 0, 0, 1);
    }
    if (m_pSpellTile && m_pSpellTile->Count() > 1) {
        const KColor tick{GetAlphaLevel(0), 255, 255, 255};
        // Nineteen marks split the bar into twenty parts. They use tile 1, hence the count check
        // above.
        for (int32_t i = 1; i <= 19; ++i)
            m_pSpellTile->DrawSpellTile(1, float(HudMeasures::ExpTickX(x, m_nShift, i)), float(y), 2.0f, 16.0f, 1.0f,
                                        1.0f, 0, tick, 0, 0, 1);
    }
    // Drawn: the next draw works the bar's alpha out afresh.
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KSubExpBar::RenderWindow")
}

int32_t KSubExpBar::HalfAt(int32_t cursorY) const {
    K_GUARD_BEGIN
    const KPoint at = GetWindowPos();
    // With a height of 16, an offset of 8 still gives 0 (upper half) and 9 gives 1.
    return cursorY - at.y > m_nHeight / 2 ? 1 : 0;
    K_GUARD_END(u"KSubExpBar::HalfAt")
}

void KSubExpBar::AskTip(int32_t cursorX) {
    K_GUARD_BEGIN
    ++m_nTipRequests;
    if (!CTipManager::Exists()) return;
    const KPoint at = GetWindowPos();
    // The tip follows the cursor sideways but is anchored to the window's top; the hovered half
    // goes along as the index.
    CTipManager::Instance()->ShowTip(KPoint{cursorX, at.y}, this, m_nHoveredHalf, 0, 0);
    K_GUARD_END(u"KSubExpBar::AskTip")
}

int KSubExpBar::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    (void)origin;
    (void)dx;
    (void)dy;
    const int32_t half = HalfAt(cursor.y);
    if (half == m_nHoveredHalf) return 1;
    m_nHoveredHalf = half;
    AskTip(cursor.x);
    return 1;
    K_GUARD_END(u"KSubExpBar::OnMouseMove")
}

void KSubExpBar::OnIntoWindow() {
    K_GUARD_BEGIN
    KPoint cursor{0, 0};
    if (CInputManager::Exists()) cursor = KPoint{CInputManager::Instance()->m_ptCursor.x, CInputManager::Instance()->m_ptCursor.y};
    m_nHoveredHalf = HalfAt(cursor.y);
    AskTip(cursor.x);
    K_GUARD_END(u"KSubExpBar::OnIntoWindow")
}

void KSubExpBar::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    // HalfAt never returns -1, so the next move inside the window counts as a change and asks for
    // a tip again.
    m_nHoveredHalf = -1;
    K_GUARD_END(u"KSubExpBar::OnLeaveWindow")
}
