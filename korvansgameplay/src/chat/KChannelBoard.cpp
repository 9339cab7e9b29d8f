/*
 * Displays one channel's messages in a rich-text viewer with a scroll bar, a blinking mark for
 * unread messages and a button that jumps to the end. The viewer's m_wCurrentPos holds the scroll
 * place: ApplyScrollBarRule copies it to the bar after the text or the size changes, and wheel and
 * bar movements go the other way through OnScrollBarNotify. The fade is split too: FadeIn and
 * FadeOut choose a step, and RenderWindow applies it to the background's alpha. While a tab drags
 * the board, m_bDragged keeps it out of the normal drawing.
 */
#include "chat/KChannelBoard.h"

#include <algorithm>

#include "chat/KOrvanChannelSetDlg.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KChannelBoard, KDialogBase, 0)

void KChannelBoard::class_PropertiesSetup() {}

void KChannelBoard::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pViewer = nullptr;
    m_pScrollBar = nullptr;
    m_pNewMessageMark = nullptr;
    m_pScrollBottomButton = nullptr;
    // The children by position; the first missing or unfit one ends the
    // assignment and leaves what needs the rest inert.
    const int32_t count = m_vecChild.Count();
    KWindowBase* child = count > 0 ? m_vecChild[0] : nullptr;
    if (child && child->IsKindOf(KRUNTIME_CLASS(KOrvanRichEditor))) {
        m_pViewer = static_cast<KOrvanRichEditor*>(child);
        child = count > 1 ? m_vecChild[1] : nullptr;
        if (child && child->IsKindOf(KRUNTIME_CLASS(KScrollBarBase))) {
            m_pScrollBar = static_cast<KScrollBarBase*>(child);
            child = count > 2 ? m_vecChild[2] : nullptr;
            if (child) {
                m_pNewMessageMark = child;
                child = count > 3 ? m_vecChild[3] : nullptr;
                if (child) m_pScrollBottomButton = child;
            }
        }
    }
    // The button is the last link of the chain, so its absence means the chain broke somewhere.
    // The number passed on is the position of the child that failed: with a viewer and a bar but
    // no mark it is 2.
    if (!m_pScrollBottomButton)
        KOrvanChannelSetDlg::LogLayoutFault(u"KChannelBoard", count, m_pViewer ? (m_pScrollBar ? (m_pNewMessageMark ? 3 : 2) : 1) : 0);
    int32_t sw = 0, sh = 0;
    GetScreenSize(sw, sh);
    // Agrees with OnAdjustLayout on a screen 1024 wide: 1024 - 684 and 380 - 40 are both 340.
    if (m_pViewer) m_pViewer->m_nWidth = sw - 684;
    // The bar scrolls by rows: its view range is the viewer's visible rows.
    if (m_pScrollBar && m_pViewer) m_pScrollBar->SetViewRange(int32_t(m_pViewer->m_byShowRows));
    if (m_pNewMessageMark) m_pNewMessageMark->m_bHidden = 1;
    // Must follow SetViewRange, since the rule subtracts the bar's view range from the line count.
    ApplyScrollBarRule();
    if (m_pScrollBottomButton)
        m_pScrollBottomButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) {
            OnScrollBottomCallBack();
        };
    K_GUARD_END(u"KChannelBoard::InitWindow")
}

// Walks the whole window tree. KChannelTab calls it before it draws the board with a dragged tab,
// so that nothing in the tree leaves its drawing to a cache. The flags are not set back here.
void KChannelBoard::ClearCachedMarks(KWindowBase* w) {
    K_GUARD_BEGIN
    if (!w) return;
    w->m_bCached = 0;
    for (int32_t i = 0; i < w->m_vecChild.Count(); ++i) ClearCachedMarks(w->m_vecChild[i]);
    K_GUARD_END(u"KChannelBoard::ClearCachedMarks")
}

bool KChannelBoard::IsAtBottom() const {
    K_GUARD_BEGIN
    if (!m_pViewer) return true;
    const int32_t lines = m_pViewer->GetLineCount();
    const int32_t rows = int32_t(m_pViewer->m_byShowRows);
    // With 50 lines and 10 visible rows the bottom is position 40. Fewer lines than rows cannot
    // scroll, so that counts as the bottom whatever the position.
    return lines < rows || int32_t(m_pViewer->m_wCurrentPos) == lines - rows;
    K_GUARD_END(u"KChannelBoard::IsAtBottom")
}

// Makes the bar follow the viewer, so call it after anything that changes the line count or the
// visible rows. With 50 lines and a view range of 10 the range is 40 and the page step 5; with 4
// lines the range is held at 0. The position is set last, against the new range.
void KChannelBoard::ApplyScrollBarRule() {
    K_GUARD_BEGIN
    if (!m_pScrollBar || !m_pViewer) return;
    const int32_t lines = m_pViewer->GetLineCount();
    m_pScrollBar->SetRange(std::max(0, lines - m_pScrollBar->m_nViewRange));
    m_pScrollBar->m_nPage = lines / 10;
    m_pScrollBar->SetPosition(int32_t(m_pViewer->m_wCurrentPos));
    K_GUARD_END(u"KChannelBoard::ApplyScrollBarRule")
}

void KChannelBoard::AddMessage(const KBasicString& text, const KColor& color) {
    K_GUARD_BEGIN
    if (!m_pViewer) return;
    // Has to be asked before the paragraph is added. Afterwards the line count has grown, and a
    // reader who was at the end would look scrolled up and not be taken along.
    m_pViewer->m_bShowLastLine = IsAtBottom() ? 1 : 0;
    // Set even for a reader at the end; TickWindow drops it again when it finds the board at the
    // bottom.
    m_bNewMessage = 1;
    m_pViewer->AddParagraph(text, color, 0, 0);
    ApplyScrollBarRule();
    OnDirtyNotify();
    K_GUARD_END(u"KChannelBoard::AddMessage")
}

void KChannelBoard::ClearMessage() {
    K_GUARD_BEGIN
    if (m_pViewer) m_pViewer->ClearData(1);
    ApplyScrollBarRule();
    OnDirtyNotify();
    K_GUARD_END(u"KChannelBoard::ClearMessage")
}

void KChannelBoard::ChangeHeight(int32_t d) {
    K_GUARD_BEGIN
    int32_t sw = 0, sh = 0;
    GetScreenSize(sw, sh);
    const int32_t base = sh - KOrvanChannelSetDlg::FunctionBarHeight() - d;
    // The three heights come from one base: with 500 pixels left, the board gets 462, the viewer
    // 457 and the bar 438.
    m_nHeight = base - 38;
    if (m_pViewer) m_pViewer->ChangeHeight(base - 43);
    if (m_pScrollBar) {
        m_pScrollBar->SetSize(m_pScrollBar->m_nWidth, base - 62);
        // The viewer has its new height by now, so this reads the new row count. IsAtBottom uses
        // the viewer's rows and the bottom button the bar's view range; the two have to stay
        // equal.
        if (m_pViewer) m_pScrollBar->SetViewRange(int32_t(m_pViewer->m_byShowRows));
        ApplyScrollBarRule();
        // The mark and the button sit right under the bar, so they move down with its lower edge.
        const int32_t bottom = m_pScrollBar->m_nY + m_pScrollBar->m_nHeight;
        if (m_pNewMessageMark) m_pNewMessageMark->SetRelativePos(m_pNewMessageMark->m_nX, bottom);
        if (m_pScrollBottomButton) m_pScrollBottomButton->SetRelativePos(m_pScrollBottomButton->m_nX, bottom);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KChannelBoard::ChangeHeight")
}

void KChannelBoard::OnAdjustLayout(int32_t screenWidth, int32_t) {
    K_GUARD_BEGIN
    m_nWidth = screenWidth * 380 / 1024;
    if (m_pViewer) {
        m_pViewer->m_nWidth = m_nWidth - 40;
        m_pViewer->RefreshData();
    }
    ApplyScrollBarRule();
    K_GUARD_END(u"KChannelBoard::OnAdjustLayout")
}

void KChannelBoard::TickWindow(KViewport* viewport, double elapsed) {
    // The mark blinks as long as there is an unseen message and the reader is scrolled up.
    // Reaching the bottom by any route ends it, so the scrolling methods need not clear the flag
    // themselves.
    K_GUARD_BEGIN
    if (m_bNewMessage && !IsAtBottom()) {
        m_fBlinkTimer -= float(elapsed);
        if (m_fBlinkTimer < 0.0f) {
            m_fBlinkTimer = kBlinkSeconds;
            // Through the window's own show and hide, so that a mark that
            // appears or vanishes under the cursor keeps its hover right.
            if (m_pNewMessageMark) m_pNewMessageMark->ToggleShow();
        }
    } else {
        m_bNewMessage = 0;
        if (m_pNewMessageMark && !m_pNewMessageMark->m_bHidden) m_pNewMessageMark->ShowWindow(eShow_Hide, 0);
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KChannelBoard::TickWindow")
}

int KChannelBoard::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar) return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    // One row for each call, whatever the size of delta. Negative goes down the text, and the
    // result stays between 0 and the bar's range.
    const int32_t next = delta < 0 ? std::min(position + 1, m_pScrollBar->m_nRange) : std::max(position - 1, 0);
    m_pScrollBar->SetPosition(next);
    // Moves the viewer to the position the bar really took.
    OnScrollBarNotify(m_pScrollBar->GetPosition());
    return 1;
    K_GUARD_END(u"KChannelBoard::OnMouseWheel")
}

void KChannelBoard::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (!m_pViewer) return;
    m_pViewer->SetCurrentPos(position);
    OnDirtyNotify();
    K_GUARD_END(u"KChannelBoard::OnScrollBarNotify")
}

void KChannelBoard::OnScrollBottomCallBack() {
    K_GUARD_BEGIN
    if (!m_pScrollBar || !m_pViewer) return;
    m_pScrollBar->SetPosition(m_pViewer->GetLineCount() - m_pScrollBar->m_nViewRange);
    // Read back from the bar rather than computed again, so that viewer and bar agree even if the
    // bar adjusts the value.
    m_pViewer->SetCurrentPos(m_pScrollBar->GetPosition());
    OnDirtyNotify();
    K_GUARD_END(u"KChannelBoard::OnScrollBottomCallBack")
}

int KChannelBoard::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    return KWindowBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KChannelBoard::OnLButtonDown")
}

int KChannelBoard::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    return KWindowBase::OnLButtonUp(origin, cursor);
    K_GUARD_END(u"KChannelBoard::OnLButtonUp")
}

// Just picks the direction. The alpha moves in RenderWindow, so the fade advances by drawn frames,
// not by time, and a board already at full alpha gets step 0.
void KChannelBoard::FadeIn() { m_nAlphaStep = m_dwBoardColor.a >= kFullAlpha ? 0 : kFadeInStep; }

void KChannelBoard::FadeOut() { m_nAlphaStep = m_dwBoardColor.a <= kRestAlpha ? 0 : kFadeOutStep; }

void KChannelBoard::OnIntoWindow() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    FadeIn();
    K_GUARD_END(u"KChannelBoard::OnIntoWindow")
}

void KChannelBoard::OnLeaveWindow() {
    K_GUARD_BEGIN
    KDialogBase::OnLeaveWindow();
    FadeOut();
    K_GUARD_END(u"KChannelBoard::OnLeaveWindow")
}

void KChannelBoard::HideHyperLinkTip() {
    K_GUARD_BEGIN
    if (m_pParent) m_pParent->HideHyperLinkTip();
    K_GUARD_END(u"KChannelBoard::HideHyperLinkTip")
}

int KChannelBoard::OnCommand(uint32_t command, intptr_t param) {
    // The board handles no command itself; without a parent the answer is 0.
    K_GUARD_BEGIN
    return m_pParent ? m_pParent->OnCommand(command, param) : 0;
    K_GUARD_END(u"KChannelBoard::OnCommand")
}

int KChannelBoard::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // 1 means no tip. The scroll button, asked for with index -1, is the one case that has one.
    if (!hovered || hovered != m_pScrollBottomButton || index != -1 || !data) return 1;
    m_TipData.ClearTipData();
    m_TipData.AddNewLineTipString(kScrollBottomTip, KOrvanTipReferenceData::kTipWidth,
                                  KOrvanTipReferenceData::kTipWidth, KColor{255, 255, 255, 255}, 1, 0);
    *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KChannelBoard::QueryTipData")
}

void KChannelBoard::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden && mode == 0) return;
    // A dragged board is drawn by its tab in mode 2. Without this test it would also appear at its
    // old place.
    if (m_bDragged && mode != 2) return;
    const bool markShown = m_pNewMessageMark && !m_pNewMessageMark->m_bHidden;
    // Hidden for the length of RenderChilds, so the children's pass skips the mark. The flag is
    // set directly because ShowWindow would count as a real hide; it is put back below, so no
    // return may come in between.
    if (m_pNewMessageMark) m_pNewMessageMark->m_bHidden = 1;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    if (mode != 1) {
        // The fade steps once per drawn frame (never in the cache pass); a
        // board in its window's cache has that cache drawn again.
        const int32_t level = std::clamp<int32_t>(int32_t(m_dwBoardColor.a) + m_nAlphaStep, kRestAlpha, kFullAlpha);
        // The fade has arrived at one of its ends, so the step is cleared.
        if (level == kRestAlpha || level == kFullAlpha) m_nAlphaStep = 0;
        // Compared before the new alpha is stored; afterwards the two would be equal and the cache
        // would keep the old shade.
        if (level != m_dwBoardColor.a && m_bCached && mode == 0) OnDirtyNotify();
        m_dwBoardColor.a = uint8_t(level);
    }
    if ((mode != 0 || !m_bCached) && m_pSpellTile) {
        // The window's alpha and the board's fade multiply: 200 and 128 give 200 * 128 / 255 =
        // 100.
        const KColor color{uint8_t(int32_t(GetAlphaLevel(0)) * m_dwBoardColor.a / 255), 255, 255, 255};
        m_pSpellTile->DrawSpellTile(float(abs.x + 20), float(abs.y - 2), float(m_nWidth - 25), float(m_nHeight - 2),
                                    1.0f, 1.0f, 0, color, 1, -1, 1);
    }
    RenderChilds(abs, mode);
    m_bNeedCalculateAlpha = 1;
    if (markShown) {
        // Drawn over everything, and never into the cache: it blinks.
        m_pNewMessageMark->m_bHidden = 0;
        if (mode != 1 && m_pNewMessageMark->m_pSpellTile)
            m_pNewMessageMark->m_pSpellTile->DrawSpellTile(
                float(abs.x + m_pNewMessageMark->m_nX), float(abs.y + m_pNewMessageMark->m_nY),
                float(m_pNewMessageMark->m_nWidth), float(m_pNewMessageMark->m_nHeight), 1.0f, 1.0f, 0,
                KColor{GetAlphaLevel(0), 255, 255, 255}, 1, -1, 1);
    }
    K_GUARD_END(u"KChannelBoard::RenderWindow")
}
