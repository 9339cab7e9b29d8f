// The tip dialogs, the trigger-tip window and the tip manager.
#include "ui/KTip.h"

#include <algorithm>
#include <utility>
#include <tinyxml.h>

#include "actors/KActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTipContentViewer.h"
#include "ui/KWindowManager.h"

// KTip2 is registered with KTip as its base, so the IsKindOf test in KWindowManager::GetTip
// accepts either class, while the one in InitTip2 accepts a KTip2 but not a plain KTip.
IMPLEMENT_KRUNTIME_CLASS(KTip, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KTip2, KTip, 0)
IMPLEMENT_KRUNTIME_CLASS(KTriggerTipWindow, KWindowBase, 0)

namespace {
constexpr int32_t kTipStep = 3;        // GetTipPos and the start distances
constexpr int32_t kTipFlipGap = 5;     // flipped past the anchor
constexpr int32_t kTipScreenCentreFix = 31;
constexpr int kTipLogCategory = 13;
}  // namespace

// --- KTip --------------------------------------------------------------------------

void KTip::class_PropertiesSetup() {}

void KTip2::class_PropertiesSetup() {}

// Drops the viewer pointer before the base teardown, so SetTip, RecalcSize and RenderWindow, which
// test it for null, cannot reach a viewer that is gone.
void KTip::Destroy() {
    m_TextTip.Clear();
    m_pViewer = nullptr;
    KDialogBase::Destroy();
}

// Shared set-up of both tip classes, which differ here only in the frame picture. The tip takes no
// key focus, so opening one does not pull typing away from another window.
void KTip::InitTipWindow(const char16_t* framePicture) {
    K_GUARD_BEGIN
    m_bNeedKeyFocus = 0;
    m_bHandleKeyInputList = 0;
    if (m_pSpellTile) {
        m_pSpellTile->CutPicSetName(framePicture);
        m_pSpellTile->CutPicWidth(32.0f);
        m_pSpellTile->CutPicHeight(32.0f);
        m_pSpellTile->CutPicJambWidth(12.0f);
        m_pSpellTile->CutPicJambHeight(12.0f);
    }
    // Made with no size, because UpdateViewerData sets width and height from the content. The
    // offset of 5 keeps the content off the frame's edge.
    m_pViewer = static_cast<KTipContentViewer*>(AddClientWindow(u"KTipContentViewer", 5, 5, 0, 0, 0, 1));
    K_GUARD_END(u"KTip::InitWindow")
}

void KTip::InitWindow() { InitTipWindow(u"NALLIANCE.ALS019"); }
void KTip2::InitWindow() { InitTipWindow(u"NALLIANCE.ALS0191"); }

// Copies the data, rebuilds the viewer and shows the tip, or returns -1 without showing it if the
// viewer rejects the data. The tip's own size is still the old one afterwards, so callers follow
// up with RecalcSize or SetPosition.
int KTip::SetTip(const KFormattedTextData* data) {
    K_GUARD_BEGIN
    if (!data || !m_pViewer) return -1;
    if (data != &m_TipData) m_TipData = *data;
    if (m_pViewer->UpdateViewerData(&m_TipData) == -1) return -1;
    // Makes MouseCursorInWindow answer 0. A tip that took the mouse could get OnIntoWindow when it
    // opens under the cursor, and that hides it.
    m_bMouseThrough = 1;
    ShowWindow(eShow_Show, 0);
    return 0;
    K_GUARD_END(u"KTip::SetTip")
}

// Wraps plain text as formatted data, white and cut at kTextWidth. The list is cleared first,
// otherwise each call would add its text to the previous one.
int KTip::SetTip(const KBasicString& text) {
    m_TextTip.Clear();
    m_TextTip.AddString(text, kTextWidth, 0, KColor{255, 255, 255, 255}, 1, 0);
    return SetTip(&m_TextTip);
}

void KTip::SetPosition(const KPoint& point, int32_t startMode, int32_t direction, int32_t anchorWidth,
                       int32_t anchorHeight) {
    // Stored before CaculatePos runs, since SetStartPos and FixPos read the mode, direction and
    // anchor size from these fields.
    m_nStartMode = startMode;
    m_nDirection = direction;
    m_nAnchorWidth = anchorWidth;
    m_nAnchorHeight = anchorHeight;
    CaculatePos(point);
}

// The size must come first: both the start position and the screen check use m_nWidth and
// m_nHeight. The start is preset to the point for the modes SetStartPos leaves alone.
void KTip::CaculatePos(const KPoint& point) {
    RecalcSize();
    KPoint start = point;
    SetStartPos(point, start);
    FixPos(point, start.x, start.y);
}

// Fits the tip to its content: a viewer of 200 by 50 gives a tip of 206 by 56. The frame cache is
// made for one size, so a change releases it and RenderWindow builds another; an unchanged size
// keeps it.
void KTip::RecalcSize() {
    if (!m_pViewer) return;
    const int32_t w = m_pViewer->GetViewerWidth() + 6;
    const int32_t h = m_pViewer->m_nHeight + 6;
    if (w == m_nWidth && h == m_nHeight) return;
    ReleaseCache();
    m_nWidth = w;
    m_nHeight = h;
    OnDirtyNotify();
}

// Picks a base point from the mode, then moves it by dx and dy towards the direction. m_nWidth and
// m_nHeight must already match the content.
void KTip::SetStartPos(const KPoint& anchor, KPoint& out) {
    int32_t sw = 0, sh = 0;
    GetScreenSize(sw, sh);
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    const int32_t w = m_nWidth, h = m_nHeight, aw = m_nAnchorWidth, ah = m_nAnchorHeight;
    int32_t dx = 0, dy = 0;
    switch (m_nStartMode) {
    case eTipStart_Cursor:
        out = cursor;
        dx = w + kTipStep;
        dy = h + kTipStep;
        break;
    case eTipStart_ScreenCentre:
        out = KPoint{sw / 2, sh / 2};
        dx = sw / 2 + kTipStep;
        dy = sh / 2 + kTipStep;
        break;
    case eTipStart_AnchorCentre:
        // Centres the tip on the anchor; the distances then clear both halves plus the gap. For an
        // anchor at (100, 200) of 40 by 20 and a tip of 80 by 60, the base is (80, 180) and dy is
        // 43. Going up gives y = 137, so the tip's bottom is at 197, three pixels above the
        // anchor.
        out = KPoint{anchor.x - (w - aw) / 2, anchor.y - (h - ah) / 2};
        dx = (aw + w) / 2 + kTipStep;
        dy = (h + ah) / 2 + kTipStep;
        break;
    case eTipStart_CursorColumn:
        // The tip's left edge follows the cursor while its height is taken from the anchor, so
        // moving along a wide window shifts the tip only sideways.
        out = KPoint{cursor.x, anchor.y - (h - ah) / 2};
        dx = (aw + w) / 2 + kTipStep;
        dy = (h + ah) / 2 + kTipStep;
        break;
    case eTipStart_LeftOfCursor:
        // As above, but the tip's right edge is at the cursor.
        out = KPoint{cursor.x - w, anchor.y - (h - ah) / 2};
        dx = (aw + w) / 2 + kTipStep;
        dy = (h + ah) / 2 + kTipStep;
        break;
    case eTipStart_AnchorPoint:
        out = anchor;
        dx = kTipStep;
        dy = kTipStep;
        break;
    default:  // 4 stays, others likewise
        return;
    }
    switch (m_nDirection) {
    case eTipDir_Up: out.y -= dy; break;
    case eTipDir_Down: out.y += dy; break;
    case eTipDir_Left: out.x -= dx; break;
    case eTipDir_LeftUp: out.x -= dx; out.y -= dy; break;
    case eTipDir_LeftDown: out.x -= dx; out.y += dy; break;
    case eTipDir_Right: out.x += dx; break;
    case eTipDir_RightUp: out.x += dx; out.y -= dy; break;
    case eTipDir_RightDown: out.x += dx; out.y += dy; break;
    default: break;
    }
}

// Keeps the tip on the screen and places it. The stay mode and values outside 0 to 6 return before
// PlaceAt, so the tip remains where it was. Otherwise a tip that leaves the screen in its own
// direction flips to the other side of the anchor, and one that leaves it sideways slides back
// along the edge.
void KTip::FixPos(const KPoint& anchor, int32_t x, int32_t y) {
    if (m_nStartMode == eTipStart_Stay || m_nStartMode < 0 || m_nStartMode > 6) return;
    int32_t sw = 0, sh = 0;
    GetScreenSize(sw, sh);
    const int32_t w = m_nWidth, h = m_nHeight;
    if (m_nStartMode == eTipStart_ScreenCentre) {
        if (y + h > sh) y = y - h - kTipScreenCentreFix;
    } else {
        const bool overRight = x + w > sw;
        const bool overLeft = !overRight && x < 0;
        const bool overTop = y < 0;
        const bool overBottom = y + h > sh;
        const int32_t d = m_nDirection;
        const bool horizontal = d == eTipDir_Left || d == eTipDir_Right;
        const bool vertical = d == eTipDir_Up || d == eTipDir_Down;
        // A diagonal tip flips only when it leaves the screen on both sides of the corner it
        // points to. If it leaves on one side only, sliding is enough, as the other axis still
        // keeps it off the anchor. A right-up tip past the right edge alone moves to sw - w and
        // stays above.
        const bool diagonalA = d == eTipDir_LeftDown || d == eTipDir_RightUp;
        const bool diagonalB = d == eTipDir_LeftUp || d == eTipDir_RightDown;
        // On a screen 1024 wide, a tip of 200 going right from an anchor at 950 with width 40
        // starts at 993 and would end at 1193. It flips to 950 - 200 - 5 = 745 and ends five
        // pixels left of the anchor.
        if (overRight)
            x = (horizontal || (diagonalA && overTop) || (diagonalB && overBottom)) ? anchor.x - w - kTipFlipGap
                                                                                   : sw - w;
        else if (overLeft)
            x = (horizontal || (diagonalA && overBottom) || (diagonalB && overTop))
                    ? anchor.x + m_nAnchorWidth + kTipFlipGap
                    : 0;
        // The same choice for the vertical axis. It uses the flags taken before x was changed, so
        // both axes of a corner case decide from the same start position.
        if (overTop)
            y = (vertical || (diagonalA && overRight) || (diagonalB && overLeft))
                    ? anchor.y + m_nAnchorHeight + kTipFlipGap
                    : 0;
        else if (overBottom)
            y = (vertical || (diagonalA && overLeft) || (diagonalB && overRight)) ? anchor.y - h - kTipFlipGap
                                                                                 : sh - h;
    }
    PlaceAt(x, y);
}

void KTip::PlaceAt(int32_t x, int32_t y) {
    SetRelativePos(x, y);
    OnMoved(x, y);
}

// Draws the frame from a cached texture, then the window's own parts and the viewer on top. The
// order matters, since the frame would otherwise cover the text.
void KTip::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The first component is the alpha: a level of 255 with m_fBackAlpha at 0.5 gives 127. It
    // applies to the frame and is not handed to the viewer.
    KColor frame{uint8_t(float(GetAlphaLevel(0)) * m_fBackAlpha), 255, 255, 255};
    const float w = float(m_nWidth + 5), h = float(m_nHeight + 5);
    if (!m_pCacheTexture || !m_bCacheValid) {
        // The frame reaches 5 pixels past the tip's size: the cache is made
        // that large, so nothing is read outside it when it is drawn.
        if (!m_pCacheTexture) {
            m_pCacheTexture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
            if (m_pCacheTexture) {
                m_pCacheTexture->Initial(m_nWidth + 5, m_nHeight + 5);
                m_pCacheTexture->m_nAlphaRef = 0;
                m_pCacheTexture->m_nBlendingType = 1;
            }
        }
        StartCache();
        if (m_pSpellTile) m_pSpellTile->DrawSpellTile(0.0f, 0.0f, w, h, 1.0f, 1.0f, 0, frame, 1, -1, 1);
        EndCache();
        // Without a valid cache nothing is drawn in this pass, not even the text; the next pass
        // tries to build it again.
        if (!m_pCacheTexture || !m_bCacheValid) return;
    }
    if (g_KRenderInterface)
        g_KRenderInterface->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(origin.x + m_nX),
                                     float(origin.y + m_nY), w, h, 1.0f, 1.0f, 0, &frame, 0, uint32_t(-1),
                                     kTileBlendPremultiplied);
    KWindowBase::RenderWindow(origin, mode);
    // The viewer's place is relative to the tip, so the tip's own position is added to the origin.
    if (m_pViewer) m_pViewer->RenderWindow(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
    K_GUARD_END(u"KTip::RenderWindow")
}

void KTip::OnIntoWindow() { KWindowManager::Instance()->HideTip(); }

void KTip::OnLeaveWindow() {
    KDialogBase::OnLeaveWindow();
    KWindowManager::Instance()->HideTip();
}

// Answers 0, not inside, while m_bMouseThrough is set, so the mouse reaches what lies under the
// tip.
int KTip::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    if (m_bMouseThrough) return 0;
    return KDialogBase::MouseCursorInWindow(ox, oy, px, py);
}

// --- KTriggerTipWindow -------------------------------------------------------------

void KTriggerTipWindow::class_PropertiesSetup() {}

int KTriggerTipWindow::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    int32_t v = 0;
    // A layout without ShowIndex keeps the index the window already has. The index goes to ShowTip
    // as tipIndex and tells the answering window which tip is meant.
    if (LayoutReadInt(element, "ShowIndex", v)) m_nShowIndex = v;
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KTriggerTipWindow::XMLSetProperties")
}

// A window that has no tip is not logged: ShowTip returns 0 when nobody answers the query, and
// nonzero when the tip could not be shown.
void KTriggerTipWindow::OnIntoWindow() {
    K_GUARD_BEGIN
    if (CTipManager::Instance()->ShowTip(GetWindowPos(), this, m_nShowIndex, m_nWidth, m_nHeight) != 0)
        CLogManager::Instance()->LogMessage(1, kTipLogCategory, KBasicString(u"KTriggerTipWindow ShowTip\n"));
    OnDirtyNotify();
    K_GUARD_END(u"KTriggerTipWindow::OnIntoWindow")
}

void KTriggerTipWindow::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    CTipManager::Instance()->HideTip(this);
    OnDirtyNotify();
    K_GUARD_END(u"KTriggerTipWindow::OnLeaveWindow")
}

// --- CTipManager -------------------------------------------------------------------

void CTipManager::Destroy() {
    K_GUARD_BEGIN
    DeleteSelf();
    K_GUARD_END(u"CTipManager::Destroy")
}

// Moves the point three pixels towards the direction. SetStartPos adds its own three, so a tip
// going up from an anchor ends six pixels above it.
void CTipManager::GetTipPos(KPoint& out, const KPoint& point, int32_t direction) {
    out = point;
    switch (direction) {
    case eTipDir_Up: out.y -= kTipStep; break;
    case eTipDir_Down: out.y += kTipStep; break;
    case eTipDir_Left: out.x -= kTipStep; break;
    case eTipDir_LeftUp: out.x -= kTipStep; out.y -= kTipStep; break;
    case eTipDir_LeftDown: out.x -= kTipStep; out.y += kTipStep; break;
    case eTipDir_Right: out.x += kTipStep; break;
    case eTipDir_RightUp: out.x += kTipStep; out.y -= kTipStep; break;
    case eTipDir_RightDown: out.x += kTipStep; out.y += kTipStep; break;
    default: break;
    }
}

// Asks the parent first, so a container can answer for its children, and then the window itself.
// An answer of 0 means data was given. The window must not be null; both callers check this.
int CTipManager::QueryWindowTip(KWindowBase* window, KFormattedTextData** data, int32_t* startMode,
                                int32_t* direction, int32_t tipIndex) {
    // The tip is the window's root dialog's: its kind is the owner kind the
    // answer is built under (0xFFFF without a root dialog), so no kind an
    // earlier query left standing reaches it. A window that names another
    // owner sets its own while it answers.
    auto* root = dynamic_cast<KDialogBase*>(window->GetRootParentDialog());
    m_nTipDialogKind = root ? root->GetDialogKind() : 0xFFFFu;
    if (window->m_pParent && window->m_pParent->QueryTipData(window, data, startMode, direction, tipIndex) == 0)
        return 0;
    return window->QueryTipData(window, data, startMode, direction, tipIndex);
}

// Asks the window for its tip, shows it, and adds the second tip if the owner's kind is listed or
// the answer asked for it. Returns 0 also when nobody answers, and -1 for a null window or a tip
// that could not be shown.
int CTipManager::ShowTip(const KPoint& point, KWindowBase* window, int32_t tipIndex, int32_t anchorWidth,
                         int32_t anchorHeight) {
    K_GUARD_BEGIN
    if (m_pTip2 && !m_pTip2->m_bHidden) HideTip2();
    KFormattedTextData* data = nullptr;
    int32_t startMode = eTipStart_CursorColumn, direction = eTipDir_Up;
    if (!window) return -1;
    // Cleared before the query because the answering window may set it while it answers; a value
    // left from earlier would ask for a second tip nobody wanted.
    m_bTip2AfterQuery = 0;
    const int32_t answered = QueryWindowTip(window, &data, &startMode, &direction, tipIndex);
    // The request holds for this query only.
    const int32_t tip2Asked = std::exchange(m_bTip2AfterQuery, 0);
    if (answered != 0) return 0;
    // HideTip compares against this root dialog, so windows of the same dialog can close each
    // other's tips.
    m_pTipOwner = window->GetRootParentDialog();
    KWindowManager* manager = KWindowManager::Instance();
    if (manager->ShowTip(point, data, startMode, direction, anchorWidth, anchorHeight) != 0) return -1;
    // Recorded only once the manager has accepted the tip, so ReshowOpenTip does not repeat a
    // failed request.
    m_LastShown = SReshowTip{1, point, window, tipIndex, anchorWidth, anchorHeight};
    // The window kind is tested first because the cast to KDialogBase is valid only for a dialog.
    const bool ownerListed = m_pTipOwner && m_pTipOwner->GetWindowKind() == eWindowKind_Dialog &&
                             FindTip2Dialog(static_cast<KDialogBase*>(m_pTipOwner)->GetDialogKind()) != -1;
    if (m_bTip2InUse && (ownerListed || tip2Asked))
        ShowTip2_AfterQuery(point, window, startMode, direction, anchorWidth, anchorHeight, tipIndex);
    if (KDialogBase* tip = manager->m_pTip) tip->ShowWindow(eShow_Show, 0);
    return 0;
    K_GUARD_END(u"CTipManager::ShowTip")
}

int CTipManager::ShowTip(const KPoint& point, KActor* actor, int32_t anchorWidth, int32_t anchorHeight) {
    K_GUARD_BEGIN
    if (!actor) return 0;
    KFormattedTextData* data = nullptr;
    int32_t startMode = eTipStart_ScreenCentre, direction = eTipDir_RightDown;
    if (actor->QueryTipData(actor, &data, &startMode, &direction) != 0 || !data) return 0;
    // An actor's tip cannot be repeated from a window, so the record is emptied; otherwise
    // ReshowOpenTip would replace this tip with the last window's.
    m_LastShown = SReshowTip{};
    return KWindowManager::Instance()->ShowTip(point, data, startMode, direction, anchorWidth, anchorHeight) != 0
               ? -1
               : 0;
    K_GUARD_END(u"CTipManager::ShowTip")
}

// Does nothing before InitTip2 has succeeded, or for empty data; the second tip then keeps its
// earlier content.
void CTipManager::ShowTip2(const KPoint& point, const KFormattedTextData* data, int32_t startMode, int32_t direction,
                           int32_t anchorWidth, int32_t anchorHeight) {
    K_GUARD_BEGIN
    if (!m_pTip2 || !data || data->IsEmpty()) return;
    m_pTip2->SetTip(data);
    m_pTip2->SetPosition(point, startMode, direction, anchorWidth, anchorHeight);
    K_GUARD_END(u"CTipManager::ShowTip2")
}

// Asks the same window again with m_bQueryingTip2 set, so it can tell the two queries apart, and
// puts the second tip to the right of the first. The flag must be cleared on every way out, or the
// next ordinary query would look like one for the second tip.
int CTipManager::ShowTip2_AfterQuery(const KPoint& point, KWindowBase* window, int32_t startMode, int32_t direction,
                                     int32_t anchorWidth, int32_t anchorHeight, int32_t tipIndex) {
    K_GUARD_BEGIN
    if (!window) return 0;
    m_bQueryingTip2 = 1;
    KFormattedTextData* data = nullptr;
    if (QueryWindowTip(window, &data, &startMode, &direction, tipIndex) != 0) {
        m_bQueryingTip2 = 0;
        return 0;
    }
    if (!data) {
        m_bQueryingTip2 = 0;
        return -1;
    }
    // HideTip and HideTip2 do nothing while this is 0, so nothing called during the placing can
    // close either tip.
    m_bHideAllowed = 0;
    ShowTip2(point, data, startMode, direction, anchorWidth, anchorHeight);
    KDialogBase* first = KWindowManager::Instance()->m_pTip;
    if (first && m_pTip2) {
        int32_t sw = 0, sh = 0;
        KWindowBase::GetScreenSize(sw, sh);
        const int32_t w1 = first->m_nWidth, h1 = first->m_nHeight;
        const int32_t w2 = m_pTip2->m_nWidth, h2 = m_pTip2->m_nHeight;
        // Both tips share one top edge, so the taller one decides. On a screen 768 high, a first
        // tip at y = 700 and heights of 60 and 100 give 800, and both move up to 668. If either is
        // as high as the screen, y stays 0.
        const int32_t tallest = std::max(h1, h2);
        int32_t y = 0, x = 0;
        if (h1 < sh && h2 < sh) {
            y = first->m_nY;
            if (y + tallest > sh) y = sh - tallest;
        }
        // The pair moves as one. Widths of 200 and 180 from x = 700 would end at 1080; on a screen
        // of 1024 the first goes to 644 and the second to 844. A pair that does not fit starts at
        // 0.
        if (w1 + w2 < sw) {
            x = first->m_nX;
            if (x + w1 + w2 > sw) x = sw - w1 - w2;
        }
        first->SetRelativePos(x, y);
        m_pTip2->PlaceAt(x + w1, y);
    }
    m_bHideAllowed = 1;
    m_bQueryingTip2 = 0;
    return 0;
    K_GUARD_END(u"CTipManager::ShowTip2_AfterQuery")
}

// Closes the tips and resets what was set for them. A null window closes whatever is open.
int CTipManager::HideTip(KWindowBase* window) {
    K_GUARD_BEGIN
    if (!m_bHideAllowed) return 0;
    if (!KWindowManager::IsTipShown()) return 0;
    // A leave event from one dialog must not close a tip that another dialog has opened since.
    if (window && window->GetRootParentDialog() != m_pTipOwner) return 0;
    m_bTipContextC = 0;
    m_bTipContextD = 0;
    m_bFollowCursor = 0;
    m_nTipDialogKind = 0xFFFF;
    m_pTipContext = nullptr;
    // What the window that asked for the tip told the item tips holds for
    // that tip only.
    m_nMobDropBindProb = 0;
    m_bBackpackItem = 0;
    m_bItemLink = 0;
    KWindowManager::Instance()->HideTip();
    m_pTipOwner = nullptr;
    m_LastShown = SReshowTip{};
    if (m_pTip2 && !m_pTip2->m_bHidden) HideTip2();
    return 0;
    K_GUARD_END(u"CTipManager::HideTip")
}

// Obeys m_bHideAllowed like HideTip, because ShowTip and SetTip2Enable call it directly.
int CTipManager::HideTip2() {
    K_GUARD_BEGIN
    if (m_bHideAllowed && m_pTip2) KWindowManager::Instance()->ShowDialog(eShow_Hide, KTip2::kKind, 0);
    return 0;
    K_GUARD_END(u"CTipManager::HideTip2")
}

void CTipManager::InitTip2(const KVector<int32_t>& layouts) {
    K_GUARD_BEGIN
    KDialogBase* dialog = KWindowManager::Instance()->CreateKDialog(u"KTip2", 0, 0, 1, 1,
                                                                   KWindowManager::kMessageLayer, 1, 1, layouts);
    // A dialog of another class leaves the pointer null, and the second tip is then simply not
    // shown.
    m_pTip2 = dialog && dialog->IsKindOf(KRUNTIME_CLASS(KTip2)) ? static_cast<KTip2*>(dialog) : nullptr;
    K_GUARD_END(u"CTipManager::InitTip2")
}

// Lists or unlists a dialog kind whose tips get a second one. 0xFFFF is refused because
// QueryWindowTip uses it for no root dialog. Enabling a kind twice keeps one entry, so one disable
// is enough to remove it.
void CTipManager::SetTip2Enable(int32_t enable, uint32_t dialogKind) {
    K_GUARD_BEGIN
    if (dialogKind > 0xFFFE) return;
    const int32_t found = FindTip2Dialog(dialogKind);
    if (enable) {
        if (found == -1) m_vecTip2DialogKinds.PushBack(int32_t(dialogKind));
    } else {
        if (found != -1) m_vecTip2DialogKinds.EraseAt(found);
        HideTip2();
    }
    m_bTip2InUse = m_vecTip2DialogKinds.Count() > 0 ? 1 : 0;
    K_GUARD_END(u"CTipManager::SetTip2Enable")
}

int32_t CTipManager::FindTip2Dialog(uint32_t dialogKind) const {
    for (int32_t i = 0; i < m_vecTip2DialogKinds.Count(); ++i)
        if (uint32_t(m_vecTip2DialogKinds[i]) == dialogKind) return i;
    return -1;
}

// Only stores the request; nothing is shown here. The window is held as a plain pointer, so
// ForgetWindow has to be called before it goes away.
void CTipManager::SetReshowTip(int32_t x, int32_t y, KWindowBase* window, int32_t tipIndex, int32_t anchorWidth,
                               int32_t anchorHeight) {
    m_bReshowTip = 1;
    m_Reshow.m_bReshow = 1;
    m_Reshow.m_Point = KPoint{x, y};
    m_Reshow.m_pWindow = window;
    m_Reshow.m_nParam = tipIndex;
    m_Reshow.m_nAnchorWidth = anchorWidth;
    m_Reshow.m_nAnchorHeight = anchorHeight;
}

// Repeats the last window tip while a tip is still shown, querying the window again so that
// changed data appears. Returns 1 if there was nothing to repeat.
int CTipManager::ReshowOpenTip() {
    K_GUARD_BEGIN
    if (!KWindowManager::IsTipShown() || !m_LastShown.m_bReshow || !m_LastShown.m_pWindow) return 1;
    // A copy, because ShowTip takes the point by reference and overwrites m_LastShown while it
    // runs.
    const SReshowTip last = m_LastShown;
    ShowTip(last.m_Point, last.m_pWindow, last.m_nParam, last.m_nAnchorWidth, last.m_nAnchorHeight);
    return 0;
    K_GUARD_END(u"CTipManager::ReshowOpenTip")
}

// Drops the pointers the manager holds to this window. They are only compared, not followed, so
// this also works while the window is being torn down.
void CTipManager::ForgetWindow(KWindowBase* window) {
    if (!window) return;
    if (m_pTipOwner == window) m_pTipOwner = nullptr;
    if (m_Reshow.m_pWindow == window) {
        m_Reshow.m_pWindow = nullptr;
        m_bReshowTip = 0;
    }
    if (m_LastShown.m_pWindow == window) m_LastShown = SReshowTip{};
    if (static_cast<KWindowBase*>(m_pTip2) == window) m_pTip2 = nullptr;
}

// --- KWindowManager's tip services ---------------------------------------------------

KTip* KWindowManager::GetTip() {
    // Null for a missing tip or one of another class; the ShowTip overloads turn that into -1.
    return m_pTip && m_pTip->IsKindOf(KRUNTIME_CLASS(KTip)) ? static_cast<KTip*>(m_pTip) : nullptr;
}

// Swaps the content of the tip in place. Empty data returns 0 and leaves the tip as it is.
int32_t KWindowManager::ShowTip(const KFormattedTextData* data) {
    K_GUARD_BEGIN
    KTip* tip = GetTip();
    if (!tip) return -1;
    if (!data || data->IsEmpty()) return 0;
    tip->SetTip(data);
    tip->RecalcSize();  // the frame follows the content; the place stays
    return 0;
    K_GUARD_END(u"KWindowManager::ShowTip")
}

int32_t KWindowManager::ShowTip(const KPoint& point, const KFormattedTextData* data) {
    K_GUARD_BEGIN
    KTip* tip = GetTip();
    if (!tip) return -1;
    if (!data || data->IsEmpty()) return 0;
    tip->SetTip(data);
    // An anchor without size centres the tip over the point: 80 by 60 at (100, 200) goes to (60,
    // 137).
    tip->SetPosition(point, eTipStart_AnchorCentre, eTipDir_Up, 0, 0);
    return 0;
    K_GUARD_END(u"KWindowManager::ShowTip")
}

int32_t KWindowManager::ShowTip(const KPoint& point, const KFormattedTextData* data, int32_t startMode,
                                int32_t direction, int32_t anchorWidth, int32_t anchorHeight) {
    K_GUARD_BEGIN
    KTip* tip = GetTip();
    if (!tip) return -1;
    if (!data || data->IsEmpty()) return 0;
    tip->SetTip(data);
    KPoint moved;
    // SetPosition gets the moved point, so FixPos also measures its flip from there.
    CTipManager::GetTipPos(moved, point, direction);
    tip->SetPosition(moved, startMode, direction, anchorWidth, anchorHeight);
    return 0;
    K_GUARD_END(u"KWindowManager::ShowTip")
}

int32_t KWindowManager::ShowTip(const KPoint& point, const KBasicString& text) {
    K_GUARD_BEGIN
    KTip* tip = GetTip();
    if (!tip) return -1;
    if (text.IsEmpty()) return 0;
    tip->SetTip(text);
    KPoint moved;
    CTipManager::GetTipPos(moved, point, eTipDir_Up);
    tip->SetPosition(moved, eTipStart_AnchorCentre, eTipDir_Up, 0, 0);
    return 0;
    K_GUARD_END(u"KWindowManager::ShowTip")
}
