/*
 * Shows a scrolling column of lines, each a row of child windows set side by side. Content is
 * placed with GetSubLine, which reuses the last line while there is room.
 * KTextImageViewerBase::RenderWindow draws the visible lines into a render texture, which cuts
 * them off at the edges, then puts that texture on screen and the scroll bar beside it. The scroll
 * bar reports back through OnScrollBarNotify, which sets the offset for the next drawing.
 * InitWindow should come before the first line, because line widths depend on the bar width it
 * sets.
 */
#include "ui/KTextImageViewer.h"

#include <algorithm>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KViewerLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KTextImageViewerBase, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KTextImageViewer, KTextImageViewerBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KTextImageEditor, KTextImageViewerBase, 0)

namespace {
bool g_bViewerLineWidthLogged = false;

void ViewerLineLogOverflow(KViewerLine* line, KWindowBase* sub, int32_t x) {
    if (g_bViewerLineWidthLogged) return;
    // Set before the version test, so the first overflow uses up the one report even where nothing
    // is logged. Without the flag, a line that is too full would write these messages at every
    // drawing.
    g_bViewerLineWidthLogged = true;
    if (KSystemConfig::Instance()->m_nOpenVersion > 5) return;
    const KBasicString text = line->GetString();
    const char16_t* dashes = u"-------------------------------------------------------------\n";
    CLogManager* log = CLogManager::Instance();
    log->LogMessage(4, 0, KBasicString(dashes));
    log->LogMessage(4, 0, KBasicString(dashes));
    log->LogMessage(4, 0,
                    u"KViewerLine::RenderWindow 請注意, 子元件的寬度(X=%d)不可>=父元件寬度(X=%d). 起始座標X=%d, "
                    u"內容=[%s]\n",
                    sub->m_nWidth, line->m_nWidth, x, text);
    log->LogMessage(4, 0, KBasicString(dashes));
    log->LogMessage(4, 0, KBasicString(dashes));
}
}  // namespace

// --- KViewerLine -------------------------------------------------------------------

void KViewerLine::class_PropertiesSetup() {}

void KViewerLine::AddSubWindow(KWindowBase* window) {
    if (!window) return;
    m_vecSubWindows.PushBack(window);
    // The line becomes as tall as its tallest child, replacing the height it was created with.
    m_nHeight = GetMaxHeight();
}

int32_t KViewerLine::GetTotalWidth() const {
    int32_t total = 0;
    for (KWindowBase* sub : m_vecSubWindows)
        if (sub) total += sub->m_nWidth;
    return total;
}

int32_t KViewerLine::GetMaxHeight() const {
    int32_t most = 0;
    for (KWindowBase* sub : m_vecSubWindows)
        if (sub) most = std::max(most, sub->m_nHeight);
    return most;
}

// Joins the first static text of each child; further texts of the same child are left out.
KBasicString KViewerLine::GetString() {
    KBasicString joined;
    for (KWindowBase* sub : m_vecSubWindows)
        if (sub && sub->GetStaticTextCount() > 0) joined += sub->GetStaticText(0);
    return joined;
}

void KViewerLine::ClearSubWindow() {
    for (KWindowBase* sub : m_vecSubWindows) DelClientWindow(sub);
    m_vecSubWindows.Resize(0);
}

void KViewerLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    const KPoint place{origin.x + m_nX, origin.y + m_nY};
    int32_t x = 0;
    for (KWindowBase* sub : m_vecSubWindows) {
        if (!sub) continue;
        // A child is hidden only if it starts outside the line; one that starts inside and runs
        // over the edge is still drawn. In a line of 100 with children of 60, 50 and 20, the third
        // would start at 110 and is hidden.
        if (x + sub->m_nWidth < 0 || x >= m_nWidth) {
            sub->ShowWindow(eShow_Hide, 0);
            ViewerLineLogOverflow(this, sub, x);
            continue;
        }
        // Children stand on the bottom edge of the line: in a line of height 24, a child of height
        // 16 goes to y 8.
        sub->SetRelativePos(x, m_nHeight - sub->m_nHeight);
        sub->ShowWindow(eShow_Show, 0);
        sub->RenderWindow(place, mode);
        x += sub->m_nWidth;
    }
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KViewerLine::RenderWindow")
}

// --- KTextImageViewerBase ----------------------------------------------------------

void KTextImageViewerBase::class_PropertiesSetup() {}

void KTextImageViewer::class_PropertiesSetup() {}

void KTextImageEditor::class_PropertiesSetup() {}

void KTextImageViewerBase::Destroy() {
    // The texture was created by this class, so it is destroyed here. The lines and the scroll bar
    // are child windows, so only the pointers to them are dropped before the base class takes
    // over.
    if (m_pRenderTexture && !m_pRenderTexture->IsDestroyed()) m_pRenderTexture->Destroy();
    m_pRenderTexture = nullptr;
    m_pScrollBar = nullptr;
    m_vecLines.Resize(0);
    KWindowBase::Destroy();
}

void KTextImageViewerBase::InitWindow() {
    K_GUARD_BEGIN
    if (m_vecChild.Count() == 0) {
        m_nScrollBarWidth = 0;
        return;
    }
    // Only the first child is considered as scroll bar, and the kind test guards the cast. The
    // bar's width is reserved even when that child turns out to be something else.
    KWindowBase* first = m_vecChild[0];
    m_pScrollBar = first && first->IsKindOf(KRUNTIME_CLASS(KScrollBarBase)) ? static_cast<KScrollBarBase*>(first)
                                                                             : nullptr;
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    m_nScrollBarWidth = kScrollBarWidth;
    K_GUARD_END(u"KTextImageViewerBase::InitWindow")
}

KViewerLine* KTextImageViewerBase::MakeLine(int32_t height) {
    auto* line = static_cast<KViewerLine*>(
        AddClientWindow(u"KViewerLine", 0, 0, m_nWidth - m_nScrollBarWidth, height, 0, 1));
    if (!line) return nullptr;
    // The gap is copied into the line, so changing m_nLineGap later affects only lines made after
    // that.
    line->m_nGap = m_nLineGap;
    m_vecLines.PushBack(line);
    return line;
}

KViewerLine* KTextImageViewerBase::AddNewLine() { return MakeLine(kNewLineHeight); }

KViewerLine* KTextImageViewerBase::GetSubLine(int32_t width) {
    if (m_vecLines.Count() == 0) return MakeLine(kFreshLineHeight);
    KViewerLine* last = m_vecLines[m_vecLines.Count() - 1];
    // With room for 180 and 150 already used, a width of 30 still fits and 31 starts a new line. A
    // piece wider than the whole room gets a line of its own.
    if (last->GetTotalWidth() + width > m_nWidth - m_nScrollBarWidth) return MakeLine(kFreshLineHeight);
    return last;
}

void KTextImageViewerBase::AddEmptyWindow(int32_t width, int32_t height) {
    KViewerLine* line = GetSubLine(width);
    if (!line) return;
    // An empty label serves as a spacer of the given size. AddSubWindow ignores a null label, so a
    // failed creation adds nothing.
    line->AddSubWindow(line->AddClientWindow(u"KSimpleLabel", 0, 0, width, height, 0, 1));
}

void KTextImageViewerBase::ClearSubWindow() {
    for (KViewerLine* line : m_vecLines) {
        // The line's children go first, while the line that holds them still exists.
        line->ClearSubWindow();
        DelClientWindow(line);
    }
    m_vecLines.Resize(0);
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0);
        m_pScrollBar->SetPosition(0);
    }
}

int32_t KTextImageViewerBase::GetLastLineWidth() const {
    return m_vecLines.Count() ? m_vecLines[m_vecLines.Count() - 1]->GetTotalWidth() : 0;
}

// Adds the line heights without the gaps between them, so it can be less than the height
// RenderWindow uses for the scroll range.
int32_t KTextImageViewerBase::GetTotalHeight() const {
    int32_t total = 0;
    for (KViewerLine* line : m_vecLines) total += line->m_nHeight;
    return total;
}

void KTextImageViewerBase::InitRenderTemp(int32_t width, int32_t height) {
    // The texture is made once, and its size is fixed by the first drawing. At least one pixel
    // each way is requested, even if the bar takes up the whole width.
    if (m_pRenderTexture) return;
    m_pRenderTexture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
    if (!m_pRenderTexture) return;
    m_pRenderTexture->Initial(std::max(width, 1), std::max(height, 1));
    m_pRenderTexture->m_nAlphaRef = 0;
    m_pRenderTexture->m_nBlendingType = 1;
}

void KTextImageViewerBase::StartTempRender() {
    InitRenderTemp(m_nWidth - m_nScrollBarWidth, m_nHeight);
    if (!m_pRenderTexture) return;
    m_pRenderTexture->SetRenderTarget(0, 0);
    // Clearing to full transparency lets what lies behind the viewer show between the lines, and
    // removes the previous drawing. EndTempRender has to follow to bring the old target back.
    static const KColor clear{0, 0, 0, 0};
    if (g_KRenderInterface) g_KRenderInterface->Clear(g_pActiveWindowRecord, 0, 1, 0, &clear, 1.0f);
}

void KTextImageViewerBase::EndTempRender() {
    if (m_pRenderTexture) m_pRenderTexture->RestoreRenderTarget(0, 0);
}

void KTextImageViewerBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    const KPoint place{origin.x + m_nX, origin.y + m_nY};
    StartTempRender();
    int32_t y = -m_nScrollOffset;
    for (KViewerLine* line : m_vecLines) {
        if (y + line->m_nHeight < 0 || y >= m_nHeight) {
            line->ShowWindow(eShow_Hide, 0);
        } else {
            line->SetRelativePos(line->m_nX, y);
            line->ShowWindow(eShow_Show, 0);
            // The origin is 0,0 because the line is drawn into the texture, not at the viewer's
            // place on screen.
            line->RenderWindow(KPoint{0, 0}, 1);
        }
        y += line->m_nHeight + line->m_nGap;
    }
    // After the loop, y plus the offset is the full content height with gaps, whatever the scroll
    // position. With content of 500, a viewer of 200 and, say, a step of 20, the range is 15;
    // content that fits gives 0.
    if (m_pScrollBar) m_pScrollBar->SetRange(std::max(0, (m_nScrollOffset + y - m_nHeight) / kScrollStep));
    // The old target must be back before the texture is drawn, or the texture would be drawn onto
    // itself.
    EndTempRender();
    if (m_pRenderTexture && g_KRenderInterface) {
        const KColor white{255, 255, 255, 255};
        g_KRenderInterface->DrawTile(static_cast<KTexture*>(m_pRenderTexture), 0.0f, 0.0f, float(place.x),
                                     float(place.y), float(m_nWidth - m_nScrollBarWidth), float(m_nHeight), 1.0f,
                                     1.0f, 0, &white, 1, uint32_t(-1), 1);
    }
    if (m_pScrollBar) m_pScrollBar->RenderWindow(place, 0);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KTextImageViewerBase::RenderWindow")
}

void KTextImageViewerBase::OnScrollBarNotify(int32_t position) {
    // Positions count steps and the offset counts pixels, the reverse of the division used for the
    // range in RenderWindow.
    m_nScrollOffset = position * kScrollStep;
    OnDirtyNotify();
}

int KTextImageViewerBase::OnMouseWheel(int32_t delta) {
    if (m_pScrollBar && delta != 0) {
        int32_t position = m_pScrollBar->GetPosition();
        // Only the sign of delta matters, so each event moves one step, forward for negative
        // values, and stays between 0 and the range. The offset is left to OnScrollBarNotify.
        if (delta < 0)
            position = std::min(position + 1, m_pScrollBar->m_nRange);
        else
            position = std::max(position - 1, 0);
        m_pScrollBar->SetPosition(position);
    }
    return 1;
}

int KTextImageViewerBase::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    // The bar is asked first, so a cursor over it counts as inside even where the base test would
    // say no.
    if (m_pScrollBar && m_pScrollBar->MouseCursorInWindow(px, py)) return 1;
    return KWindowBase::MouseCursorInWindow(ox, oy, px, py);
}
