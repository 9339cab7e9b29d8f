/*
 * Implements what windows have in common: drawing, alpha, mouse routing, capture and focus,
 * placement, children and static texts. Positions are relative to the parent, and drawing and
 * mouse calls add the window's own place to the origin before they go on to the children. Children
 * are drawn from first to last with the focused one at the end, and mouse events are offered from
 * last to first. Button and wheel events reach only children marked as hovered, which OnMouseMove
 * keeps up to date, so the hover must be right before a click arrives. Destroy takes down the
 * children first and then removes the window from the manager.
 */
#include "ui/KWindowBase.h"
#include "ui/KWindowPictureAt.h"

#include <algorithm>
#include <cstdint>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "ui/KDialogBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KWindowBase, KObject, 0)

KPoint KWindowBase::s_ptLastOrigin;

namespace {
// Static texts are 14 pixels high unless fitted to the window.
constexpr int32_t kWindowBaseTextHeight = 14;

// A width of 0 without a renderer means that no text is found too wide for a positive room.
int32_t WindowBaseTextWidth(const KBasicString& text, int32_t height) {
    if (!g_KRenderInterface) return 0;
    return int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), height, 0));
}
}  // namespace

KWindowBase::KWindowBase() = default;

// Frees only the texts, the parameter map and the tile. Children are not touched here; Destroy
// deals with them.
KWindowBase::~KWindowBase() noexcept(false) { FreeOwned(); }

// Runs in Destroy and again in the destructor, so each pointer is cleared and the list emptied
// after the delete; the second run then finds nothing.
void KWindowBase::FreeOwned() {
    for (SStaticText* text : m_vecStaticText) delete text;
    m_vecStaticText.Resize(0);
    delete m_pParamMap;
    m_pParamMap = nullptr;
    delete m_pSpellTile;
    m_pSpellTile = nullptr;
}

void KWindowBase::class_PropertiesSetup() {}

void KWindowBase::Init() {
    K_GUARD_BEGIN
    KObject::Init();
    // The test keeps a second Init from replacing, and so losing, the tile made by the first.
    if (!m_pSpellTile) {
        m_pSpellTile = new KSpellTileFun(this);
    }
    K_GUARD_END(u"KWindowBase::Init")
}

void KWindowBase::Destroy() {
    K_GUARD_BEGIN
    // Children first; a child destroyed by someone else is only dropped.
    KVector<KWindowBase*> children;
    // The list is moved out before the loop, so a child that calls back into this window while it
    // goes down finds no children and cannot disturb the loop.
    children.Swap(m_vecChild);
    for (KWindowBase* child : children)
        if (child && !child->IsDestroyed()) child->Destroy();
    // Must come while the parent pointer is still in place, because ReleaseFocus looks among the
    // ancestors for the next window to get the focus.
    if (HasFocus()) ReleaseFocus();
    // No pointer to a destroyed window may stay with the manager.
    if (KWindowManager::Exists()) KWindowManager::Instance()->ForgetWindow(this);
    m_vecKeyInput.Resize(0);
    // The tile is closed down while it still exists; FreeOwned deletes it right after.
    if (m_pSpellTile) m_pSpellTile->Destroy();
    FreeOwned();
    KObject::Destroy();
    K_GUARD_END(u"KWindowBase::Destroy")
}

// --- drawing -----------------------------------------------------------------------

void KWindowBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    // The texts come after the children and so lie on top of them.
    RenderChilds(abs, mode);
    RenderStaticText(abs, mode, 0, 0);
    // Makes the next unforced request work the alpha out again, so a change in the parent or the
    // manager is picked up.
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KWindowBase::RenderWindow")
}

// The child with the focus is held back and drawn at the end, on top of its siblings, without
// changing the order of the list. A focused window deeper down has no effect at this level.
void KWindowBase::RenderChilds(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KWindowBase* focus = KWindowManager::GetFocus();
    KWindowBase* focusChild = nullptr;
    for (int32_t i = 0; i < m_vecChild.Count(); ++i) {
        KWindowBase* child = m_vecChild[i];
        if (!child || child->m_bHidden) continue;
        if (child == focus) {
            focusChild = child;
            continue;
        }
        child->RenderWindow(origin, mode);
        // After a pass into the cache (mode 1) the child's texts are part of it, and this flag
        // keeps RenderStaticText from drawing them again in the other modes.
        if (mode == 1) child->m_bCached = 1;
    }
    if (focusChild) {
        focusChild->RenderWindow(origin, mode);
        if (mode == 1) focusChild->m_bCached = 1;
    }
    K_GUARD_END(u"KWindowBase::RenderChilds")
}

void KWindowBase::RenderStaticTextLive(const KPoint& at) {
    K_GUARD_BEGIN
    const int32_t cached = m_bCached;
    m_bCached = 0;
    RenderStaticText(at, 0, 0, 0);
    m_bCached = cached;
    K_GUARD_END(u"KWindowBase::RenderStaticTextLive")
}

void KWindowBase::RenderStaticText(const KPoint& origin, int32_t mode, int32_t outline, int32_t fitHeight) {
    K_GUARD_BEGIN
    if (mode != 1 && m_bCached) return;
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    // Into a dialog's cache (mode 1) the texts write alpha, so that the
    // cache composes over the screen as the texts would drawn directly.
    for (int32_t i = 0; i < m_vecStaticText.Count(); ++i) {
        SStaticText* text = m_vecStaticText[i];
        // A null entry ends the drawing, unlike a hidden or empty text, which is only passed over.
        if (!text) break;
        if (!text->m_bShow || text->m_strText.IsEmpty()) continue;
        // The fitted height leaves the text's y as a margin above and below: a window 30 high with
        // y at 5 gives 20.
        const int32_t height = fitHeight ? m_nHeight - 2 * text->m_nY : kWindowBaseTextHeight;
        const uint8_t alpha = GetAlphaLevel(1);
        if (outline) {
            // The colour is a copy, so the alpha set on it does not reach the stored text.
            KColor color = text->m_Color2;
            color.a = alpha;
            const KColor outlineColor{alpha, 255, 255, 255};
            renderer->DrawText(origin.x + text->m_nX, origin.y + text->m_nY, text->m_strText.c_str(), &color,
                               outlineColor.ToARGB(), mode == 1 ? 1 : 0, height);
        } else {
            KColor color = text->m_Color;
            color.a = alpha;
            renderer->DrawText(origin.x + text->m_nX, origin.y + text->m_nY, text->m_strText.c_str(), &color,
                               int32_t(text->m_byEffect), mode == 1 ? 1 : 0, height);
        }
    }
    K_GUARD_END(u"KWindowBase::RenderStaticText")
}

void KWindowBase::DrawCacheBackPic(int32_t picture, float x, float y, float scaleX, float scaleY, int32_t rotation,
                                   KColor* color, int32_t alphaWrite, int32_t alphaRef, int32_t blend) {
    K_GUARD_BEGIN
    m_bNeedCalculateAlpha = 1;
    KColor local{255, 255, 255, 255};
    KColor* c = color ? color : &local;
    // A colour passed in is written to: its alpha is replaced by that of the window. Callers who
    // need their value afterwards must pass a copy.
    c->a = GetAlphaLevel(0);
    if (!m_pSpellTile) return;
    // A window with a parent adds its own place to x and y, a root window does not.
    // DrawWindowPictureAt relies on exactly this rule, so the two must change together.
    const float px = m_pParent ? float(m_nX) : 0.0f;
    const float py = m_pParent ? float(m_nY) : 0.0f;
    // The indexed form puts the draw index back to the current picture.
    m_pSpellTile->DrawSpellTile(picture, x + px, y + py, float(m_nWidth), float(m_nHeight), scaleX, scaleY, rotation,
                                *c, alphaWrite, alphaRef, blend);
    K_GUARD_END(u"KWindowBase::DrawCacheBackPic")
}

void DrawWindowPictureAt(KWindowBase& window, int32_t picture, float x, float y, float scaleX, float scaleY,
                         int32_t rotation, KColor* color, int32_t alphaWrite, int32_t alphaRef, int32_t blend) {
    // DrawCacheBackPic adds the window's own place when it has a parent:
    // taken off here, so the picture lands at (x, y).
    const float ownX = window.m_pParent ? float(window.m_nX) : 0.0f;
    // With a parent and the window at y = 30, a wanted 100 is passed on as 70, and
    // DrawCacheBackPic adds the 30 again.
    const float ownY = window.m_pParent ? float(window.m_nY) : 0.0f;
    window.DrawCacheBackPic(picture, x - ownX, y - ownY, scaleX, scaleY, rotation, color, alphaWrite, alphaRef, blend);
}

// The colour comes by value because the call overwrites its alpha.
void DrawWindowPictureAt(KWindowBase& window, float x, float y, KColor colour) {
    DrawWindowPictureAt(window, 0, x, y, 1.0f, 1.0f, 0, &colour, 0, -1, 1);
}

// Draws the picture as a grid of three by three tiles. The corners keep their size, the edges
// stretch along one axis and the middle along both. A source 30 wide with borders of 10, drawn in
// a window 100 wide, has a middle of 10 stretched by (100 - 20) / 10 = 8, with columns at 0, 10
// and 90.
void KWindowBase::DrawNinePic(const SCutPicData& record, float x, float y, KColor* color, int32_t rotation,
                              int32_t alphaWrite, int32_t alphaRef, int32_t blend) {
    K_GUARD_BEGIN
    m_bNeedCalculateAlpha = 1;
    KColor local{255, 255, 255, 255};
    KColor* c = color ? color : &local;
    c->a = GetAlphaLevel(0);
    // The alpha is set before this test, so a colour passed in is changed even when nothing is
    // drawn.
    if (c->a == 0 || !g_KRenderInterface || record.m_strPicName.IsEmpty()) return;
    const float left = (m_pParent ? float(m_nX) : 0.0f) + x;
    const float top = (m_pParent ? float(m_nY) : 0.0f) + y;
    const float jw = record.m_fBorderX;
    const float jh = record.m_fBorderY;
    const float w = float(m_nWidth);
    const float h = float(m_nHeight);
    // What remains of the source between its two borders; it becomes the divisor of the stretch
    // factors and so has to be above zero.
    const float midSrcW = record.m_fSrcWidth - 2.0f * jw;
    const float midSrcH = record.m_fSrcHeight - 2.0f * jh;
    // A cut picture without a middle cannot be stretched: nothing is drawn
    // rather than dividing by zero.
    if (!(midSrcW > 0.0f) || !(midSrcH > 0.0f)) return;
    const float sx = (w - 2.0f * jw) / midSrcW;
    const float sy = (h - 2.0f * jh) / midSrcH;
    const float srcX[3] = {record.m_fSrcX, record.m_fSrcX + jw, record.m_fSrcX + record.m_fSrcWidth - jw};
    const float srcY[3] = {record.m_fSrcY, record.m_fSrcY + jh, record.m_fSrcY + record.m_fSrcHeight - jh};
    const float srcW[3] = {jw, midSrcW, jw};
    const float srcH[3] = {jh, midSrcH, jh};
    const float dstX[3] = {left, left + jw, left + w - jw};
    const float dstY[3] = {top, top + jh, top + h - jh};
    const float scX[3] = {1.0f, sx, 1.0f};
    const float scY[3] = {1.0f, sy, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            g_KRenderInterface->DrawTile(record.m_strPicName, srcX[col], srcY[row], dstX[col], dstY[row], srcW[col],
                                         srcH[row], scX[col], scY[row], rotation, c, alphaWrite, uint32_t(alphaRef),
                                         blend);
    K_GUARD_END(u"KWindowBase::DrawNinePic")
}

void KWindowBase::CheckOriginMoved(const KPoint& origin) {
    // The comparison is with a static value shared by all windows, not one for each. The flag is
    // only raised here, never lowered.
    if (!m_bRefresh && (origin.x != s_ptLastOrigin.x || origin.y != s_ptLastOrigin.y)) m_bRefresh = 1;
    s_ptLastOrigin = origin;
}

// Returns the stored level unless it is forced or m_bNeedCalculateAlpha is set, and lowers that
// flag after working it out. Mode 0 scales the window's own level by the parent's, mode 1 by that
// of the manager, mode 2 takes the own level as it is, and other modes keep the stored value. A
// parent at 128 and an own level of 128 give 128 * 128 / 255, cut to 64.
uint8_t KWindowBase::GetAlphaLevel(int32_t force) {
    if (!force && !m_bNeedCalculateAlpha) return m_byCachedAlpha;
    double a = 0.0;
    switch (m_byAlphaMode) {
    case 0:
        // The parent is asked without force, so it may answer with its stored level. A parent in
        // mode 0 asks its own parent in turn, and a root falls back to the manager's alpha.
        a = m_pParent ? double(m_pParent->GetAlphaLevel(0)) : double(KWindowManager::GetUIAlpha());
        break;
    case 1:
        a = double(KWindowManager::GetUIAlpha());
        break;
    case 2:
        m_byCachedAlpha = m_byAlphaLevel;
        m_bNeedCalculateAlpha = 0;
        return m_byCachedAlpha;
    default:
        m_bNeedCalculateAlpha = 0;
        return m_byCachedAlpha;
    }
    // 1/255 as the float it always was, widened: 255 x 255 gives 255.
    m_byCachedAlpha = uint8_t(int32_t(a * double(0.003921568859368563) * double(m_byAlphaLevel)));
    m_bNeedCalculateAlpha = 0;
    return m_byCachedAlpha;
}

// --- ticking and mouse -------------------------------------------------------------

void KWindowBase::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    // Backwards by index: a child's tick may remove itself.
    for (int32_t i = m_vecChild.Count() - 1; i >= 0; --i) {
        // A tick may remove more than one child, so the index can lie past the end of the
        // shortened list. Hidden children are ticked as well.
        if (i >= m_vecChild.Count()) continue;
        KWindowBase* child = m_vecChild[i];
        if (child) child->TickWindow(viewport, elapsed);
    }
    K_GUARD_END(u"KWindowBase::TickWindow")
}

// One loop serves the eight button events, with the handler passed as a member pointer. The
// children are asked from the top down, and the first that returns non-zero ends the search.
// Hidden, disabled and unhovered children are passed over.
int KWindowBase::OfferButtonEvent(int (KWindowBase::*handler)(const KPoint&, const KPoint&), const KPoint& origin,
                                  const KPoint& cursor, bool toTop) {
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    for (int32_t i = m_vecChild.Count() - 1; i >= 0; --i) {
        if (i >= m_vecChild.Count()) continue;  // a handler may have removed children
        KWindowBase* child = m_vecChild[i];
        if (!child || child->m_bHidden || !child->m_bEnable || !child->m_bHovered) continue;
        if ((child->*handler)(abs, cursor)) {
            // The handler may already have removed the child. MoveClientToTop only compares
            // pointers and does nothing when the child is no longer in the list.
            if (toTop) MoveClientToTop(child);
            return 1;
        }
    }
    return 0;
}

int KWindowBase::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    // The only button event that brings the child which handled it to the top.
    return OfferButtonEvent(&KWindowBase::OnLButtonDown, origin, cursor, true);
}
int KWindowBase::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    return OfferButtonEvent(&KWindowBase::OnLButtonUp, origin, cursor, false);
}
int KWindowBase::OnRButtonDown(const KPoint& origin, const KPoint& cursor) {
    return OfferButtonEvent(&KWindowBase::OnRButtonDown, origin, cursor, false);
}
int KWindowBase::OnRButtonUp(const KPoint& origin, const KPoint& cursor) {
    return OfferButtonEvent(&KWindowBase::OnRButtonUp, origin, cursor, false);
}
int KWindowBase::OnLButtonClick(const KPoint& origin, const KPoint& cursor) {
    return OfferButtonEvent(&KWindowBase::OnLButtonClick, origin, cursor, false);
}
int KWindowBase::OnRButtonClick(const KPoint& origin, const KPoint& cursor) {
    return OfferButtonEvent(&KWindowBase::OnRButtonClick, origin, cursor, false);
}
int KWindowBase::OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) {
    return OfferButtonEvent(&KWindowBase::OnLButtonDBClick, origin, cursor, false);
}
int KWindowBase::OnRButtonDBClick(const KPoint& origin, const KPoint& cursor) {
    return OfferButtonEvent(&KWindowBase::OnRButtonDBClick, origin, cursor, false);
}

// There is no cursor position here, so the hover flags alone lead the event down to the right
// window.
int KWindowBase::OnMouseWheel(int32_t delta) {
    for (int32_t i = m_vecChild.Count() - 1; i >= 0; --i) {
        if (i >= m_vecChild.Count()) continue;
        KWindowBase* child = m_vecChild[i];
        if (!child || child->m_bHidden || !child->m_bEnable || !child->m_bHovered) continue;
        if (child->OnMouseWheel(delta)) return 1;
    }
    return 0;
}

int KWindowBase::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    // The topmost child under the cursor becomes the target. All other shown children lose their
    // hover, also those that lie under the cursor below the target, and they are told to leave
    // before the target is entered.
    KWindowBase* target = nullptr;
    for (int32_t i = m_vecChild.Count() - 1; i >= 0; --i) {
        if (i >= m_vecChild.Count()) continue;
        KWindowBase* child = m_vecChild[i];
        if (!child || child->m_bHidden) continue;
        if (!target && child->MouseCursorInWindow(abs.x, abs.y, cursor.x, cursor.y)) {
            target = child;
            continue;
        }
        if (child->m_bHovered) {
            child->m_bHovered = 0;
            child->OnLeaveWindow();
        }
    }
    KWindowBase* capture = KWindowManager::GetCapture();
    // While a window other than the first child holds the capture, the move ends here as handled.
    // Old hovers have been cleared by then, but no child is entered.
    if (capture && (m_vecChild.Count() == 0 || m_vecChild[0] != capture)) return 1;
    if (!target) return 0;
    // OnIntoWindow is called only when the hover begins, not on each move, and the flag is up
    // before the call.
    if (!target->m_bHovered) {
        target->m_bHovered = 1;
        target->OnIntoWindow();
    }
    return target->OnMouseMove(abs, cursor, dx, dy);
    K_GUARD_END(u"KWindowBase::OnMouseMove")
}

void KWindowBase::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase* capture = KWindowManager::GetCapture();
    for (int32_t i = 0; i < m_vecChild.Count(); ++i) {
        KWindowBase* child = m_vecChild[i];
        // The window with the capture keeps its hover although the cursor has left, as it still
        // receives the mouse.
        if (!child || child == capture || !child->m_bHovered) continue;
        child->m_bHovered = 0;
        child->OnLeaveWindow();
    }
    K_GUARD_END(u"KWindowBase::OnLeaveWindow")
}

int KWindowBase::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (!shown && HasFocus()) ReleaseFocus();
    for (int32_t i = 0; i < m_vecChild.Count(); ++i) {
        KWindowBase* child = m_vecChild[i];
        // Children hidden on their own account are not told, since nothing changes for them when
        // the parent is shown or hidden.
        if (child && !child->m_bHidden) child->OnShowWindow(shown);
    }
    return 0;
    K_GUARD_END(u"KWindowBase::OnShowWindow")
}

void KWindowBase::OnSize(int32_t, int32_t width, int32_t height) {
    m_nWidth = width;
    m_nHeight = height;
}

// --- notifications up to the parent -----------------------------------------------

int KWindowBase::OnDirtyNotify() { return m_pParent ? m_pParent->OnDirtyNotify() : 0; }
// This and the notices that follow go up one parent at a time until a class with its own version
// takes them. At a root without one they end, and those with a result give 0.
void KWindowBase::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    if (m_pParent) m_pParent->OnScrollBarNotify(position, sender);
}
void KWindowBase::OnScrollBarNotify(int32_t position) {
    if (m_pParent) m_pParent->OnScrollBarNotify(position);
}
void KWindowBase::OnEditNotify(int32_t code, KWindowBase* sender) {
    if (m_pParent) m_pParent->OnEditNotify(code, sender);
}
int KWindowBase::OnCommand(uint32_t command, intptr_t param) {
    return m_pParent ? m_pParent->OnCommand(command, param) : 0;
}
int KWindowBase::AskDragData(int32_t element, SDragData* data) {
    return m_pParent ? m_pParent->AskDragData(element, data) : 0;
}
void KWindowBase::OnDragMove(const KPoint& position) {
    if (m_pParent) m_pParent->OnDragMove(position);
}
int KWindowBase::AskDragDock(SDragData* data, KPoint* dock) {
    return m_pParent ? m_pParent->AskDragDock(data, dock) : 0;
}
void KWindowBase::OnDock(SDragData* data, int32_t docked) {
    if (m_pParent) m_pParent->OnDock(data, docked);
}
int KWindowBase::OnDrop(SDragData* data) { return m_pParent ? m_pParent->OnDrop(data) : 0; }
void KWindowBase::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    if (m_pParent) m_pParent->OnDropped(data, point, result, cancelled);
}

// --- key-input list ----------------------------------------------------------------

void KWindowBase::RegKeyInput(KWindowBase* window) {
    // A window that keeps no list passes the request up, so the nearest ancestor with
    // m_bHandleKeyInputList collects it; without such an ancestor nothing is registered.
    if (!m_bHandleKeyInputList) {
        if (m_pParent) m_pParent->RegKeyInput(window);
        return;
    }
    // A window is listed once, and the order of registration is the order in which
    // OnTurnNextKeyInputNotify moves the focus.
    for (KWindowBase* listed : m_vecKeyInput)
        if (listed == window) return;
    m_vecKeyInput.PushBack(window);
}

void KWindowBase::UnregKeyInput(KWindowBase* window) {
    // Climbs by the same rule as RegKeyInput, so it ends at the same list as long as the parents
    // have not changed.
    if (!m_bHandleKeyInputList) {
        if (m_pParent) m_pParent->UnregKeyInput(window);
        return;
    }
    for (int32_t i = 0; i < m_vecKeyInput.Count(); ++i)
        if (m_vecKeyInput[i] == window) {
            m_vecKeyInput.EraseAt(i);
            return;
        }
}

void KWindowBase::OnTurnNextKeyInputNotify() {
    K_GUARD_BEGIN
    if (!m_bHandleKeyInputList) {
        if (m_pParent) m_pParent->OnTurnNextKeyInputNotify();
        return;
    }
    const int32_t count = m_vecKeyInput.Count();
    if (count == 0) return;
    // Stays 0 when no listed window has the focus, so the first one gets it. With three entries
    // and the focus at index 2, the next index 3 is out of range and wraps to 0.
    int32_t next = 0;
    for (int32_t i = 0; i < count; ++i)
        if (m_vecKeyInput[i] && m_vecKeyInput[i]->HasFocus()) {
            next = i + 1 < count ? i + 1 : 0;
            break;
        }
    if (m_vecKeyInput[next]) m_vecKeyInput[next]->ObtainFocus();
    K_GUARD_END(u"KWindowBase::OnTurnNextKeyInputNotify")
}

// --- show, hide, hit ---------------------------------------------------------------

void KWindowBase::ShowWindow(int32_t flags, int32_t) {
    K_GUARD_BEGIN
    if ((flags & eShow_Display) && m_bHidden == 1) {
        // Cleared before the hit test below, because MouseCursorInWindow reports a miss while the
        // root is hidden, and this window may itself be the root.
        m_bHidden = 0;
        if (!m_bHovered) {
            const KPoint cursor = CInputManager::Instance()->m_ptCursor;
            KWindowManager* manager = KWindowManager::Instance();
            KWindowBase* root = GetRootParentDialog();
            // While the manager has a lock and this dialog is not the locked one, the window is
            // shown but does not take the hover, even with the cursor over it.
            if (manager->IsLockActive(0) && root && root->GetWindowKind() == eWindowKind_Dialog &&
                !manager->IsLockedDialog(manager->DialogKindOf(root))) {
                OnShowWindow(1);
                return;
            }
            if (MouseCursorInWindow(cursor.x, cursor.y)) {
                m_bHovered = 1;
                OnIntoWindow();
            }
        }
        OnShowWindow(1);
    } else if ((flags & eShow_Hide) && m_bHidden == 0) {
        // Set before the manager looks for the window under the cursor again, since OnMouseMove
        // skips hidden children and so can reach what lies behind.
        m_bHidden = 1;
        if (m_bHovered) {
            m_bHovered = 0;
            OnLeaveWindow();
            KWindowManager::Instance()->RefreshMouseOver();
        }
        OnShowWindow(0);
        // A hidden window with the capture would go on holding the mouse.
        if (HasCapture()) KWindowManager::Instance()->SetCapture(nullptr);
    }
    K_GUARD_END(u"KWindowBase::ShowWindow")
}

void KWindowBase::ToggleShow() {
    if (m_bHidden)
        ShowWindow(eShow_Show, 0);
    else
        ShowWindow(eShow_Hide, 0);
}

int KWindowBase::IsVisible() const {
    // One hidden ancestor is enough to make the window invisible, whatever its own flag says.
    for (const KWindowBase* w = this; w; w = w->m_pParent)
        if (w->m_bHidden) return 0;
    return 1;
}

int KWindowBase::MouseCursorInWindow(int32_t px, int32_t py) {
    // For callers without an origin: the parent's place is summed up from the parent chain.
    const KPoint p = GetParentPos();
    return MouseCursorInWindow(p.x, p.y, px, py);
}

int KWindowBase::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    KWindowBase* root = GetRootParentDialog();
    if (root && root->m_bHidden) return 0;
    // The sums are made in 64 bits so that far-off positions cannot overflow. Both edges count as
    // inside: at 10 with a width of 20, the values 10 to 30 hit. Only the root's hidden flag is
    // tested here, not the window's own.
    const int64_t left = int64_t(ox) + m_nX;
    const int64_t top = int64_t(oy) + m_nY;
    return px >= left && px <= left + m_nWidth && py >= top && py <= top + m_nHeight ? 1 : 0;
}

// --- capture and focus -------------------------------------------------------------

void KWindowBase::ObtainCapture() { KWindowManager::Instance()->SetCapture(this); }
int KWindowBase::HasCapture() const { return KWindowManager::GetCapture() == this ? 1 : 0; }
int KWindowBase::HasFocus() const { return KWindowManager::GetFocus() == this ? 1 : 0; }
void KWindowBase::ObtainFocus() { KWindowManager::Instance()->SetFocus(this); }

void KWindowBase::OnObtainCapture() {
    // A window that gets the capture counts as hovered even when the cursor is elsewhere; one that
    // is hovered already is not entered twice.
    if (m_bHovered) return;
    m_bHovered = 1;
    OnIntoWindow();
}

int KWindowBase::OnLoseCapture() {
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    // With the cursor still over the window the hover simply goes on; otherwise the hover that the
    // capture had kept up ends here.
    if (MouseCursorInWindow(cursor.x, cursor.y)) return 0;
    m_bHovered = 0;
    OnLeaveWindow();
    return 0;
}

int KWindowBase::ReleaseCapture() {
    K_GUARD_BEGIN
    if (!HasCapture()) return 0;
    // The capture falls back to the nearest ancestor with m_bKeepCapture. If there is none, the
    // walk ends at null and the capture is given up altogether.
    KWindowBase* keeper = m_pParent;
    while (keeper && !keeper->m_bKeepCapture) keeper = keeper->m_pParent;
    KWindowManager::Instance()->SetCapture(keeper);
    return 1;
    K_GUARD_END(u"KWindowBase::ReleaseCapture")
}

int KWindowBase::ReleaseFocus() {
    K_GUARD_BEGIN
    if (!HasFocus()) return 0;
    KWindowManager* manager = KWindowManager::Instance();
    // The nearest shown ancestor that wants keys comes first. The search starts at the parent, so
    // the window cannot give the focus back to itself.
    for (KWindowBase* a = m_pParent; a; a = a->m_pParent)
        if (!a->m_bHidden && a->m_bNeedKeyFocus) {
            manager->SetFocus(a);
            return 1;
        }
    KWindowBase* root = GetRootParentDialog();
    // Without such an ancestor the manager picks a dialog, and it is given this window's root only
    // if that is a dialog, else null.
    if (root && root->GetWindowKind() != eWindowKind_Dialog) root = nullptr;
    manager->SetFocus(manager->GetNextNeedFocusDialog(root, 2));
    return 1;
    K_GUARD_END(u"KWindowBase::ReleaseFocus")
}

// --- placement ---------------------------------------------------------------------

KWindowBase* KWindowBase::GetRootParentDialog() {
    // Never null: a window without a parent is its own root.
    KWindowBase* w = this;
    while (w->m_pParent) w = w->m_pParent;
    return w;
}

KWindowBase* KWindowBase::GetParentDialog() {
    // Starts at the parent, so a dialog does not find itself, and the result can be null.
    for (KWindowBase* w = m_pParent; w; w = w->m_pParent)
        if (w->GetWindowKind() == eWindowKind_Dialog) return w;
    return nullptr;
}

// Adds up the places of all ancestors without the window's own, which GetWindowPos adds.
KPoint KWindowBase::GetParentPos() const {
    KPoint p;
    for (const KWindowBase* w = m_pParent; w; w = w->m_pParent) {
        p.x += w->m_nX;
        p.y += w->m_nY;
    }
    return p;
}

KPoint KWindowBase::GetWindowPos() const {
    KPoint p = GetParentPos();
    p.x += m_nX;
    p.y += m_nY;
    return p;
}

void KWindowBase::GetScreenSize(int32_t& width, int32_t& height) {
    // The record of the active window is used only when both its sizes are above zero; otherwise
    // the manager's screen size stands in.
    if (g_pActiveWindowRecord && g_pActiveWindowRecord->nWidth > 0 && g_pActiveWindowRecord->nHeight > 0) {
        width = g_pActiveWindowRecord->nWidth;
        height = g_pActiveWindowRecord->nHeight;
        return;
    }
    KWindowManager* manager = KWindowManager::Instance();
    width = manager->m_nScreenWidth;
    height = manager->m_nScreenHeight;
}

void KWindowBase::MoveTo(int32_t x, int32_t y, int32_t clamp) {
    K_GUARD_BEGIN
    if (clamp || GetWindowKind() == eWindowKind_Dialog) {
        // Dialogs are held on the screen even when the caller did not ask for it. The test works
        // on the screen position, the result is relative to the parent. With a screen of 800, a
        // width of 300 and the parent at 100, an x of 700 would end at 1100 and becomes 800 - 300
        // - 100 = 400.
        int32_t sw = 0, sh = 0;
        GetScreenSize(sw, sh);
        const KPoint p = GetParentPos();
        // In 64 bits: a window's own numbers may lie anywhere in 32 bits.
        int64_t vx = x;
        if (int64_t(p.x) + vx < 0) vx = -int64_t(p.x);
        // Comes after the test for the left edge and so has the last word: a window 1000 wide on a
        // screen of 800 goes to -200, with its right edge at the border.
        if (int64_t(p.x) + vx + m_nWidth >= sw) vx = int64_t(sw) - m_nWidth - p.x;
        x = int32_t(std::clamp<int64_t>(vx, INT32_MIN, INT32_MAX));
        int64_t vy = y;
        if (int64_t(p.y) + vy < 0) vy = -int64_t(p.y);
        if (int64_t(p.y) + vy + m_nHeight >= sh) vy = int64_t(sh) - m_nHeight - p.y;
        y = int32_t(std::clamp<int64_t>(vy, INT32_MIN, INT32_MAX));
    }
    m_nX = x;
    m_nY = y;
    // Needs the new position already stored, since the hit test reads it.
    RefreshHoverAfterMove();
    OnMoved(x, y);
    K_GUARD_END(u"KWindowBase::MoveTo")
}

void KWindowBase::RefreshHoverAfterMove() {
    if (m_bHidden) return;
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    // Both sides are reduced to true or false before they are compared. The manager is troubled
    // only when the hover no longer agrees with the cursor, either way round.
    if ((m_bHovered != 0) != (MouseCursorInWindow(cursor.x, cursor.y) != 0))
        KWindowManager::Instance()->RefreshMouseOver();
}

void KWindowBase::MoveToX(int32_t x, int32_t clamp) {
    K_GUARD_BEGIN
    if (clamp || GetWindowKind() == eWindowKind_Dialog) {
        // The same limits as in MoveTo for one axis; y stays as it is, and OnMoved still gets
        // both.
        int32_t sw = 0, sh = 0;
        GetScreenSize(sw, sh);
        const KPoint p = GetParentPos();
        // In 64 bits: a window's own numbers may lie anywhere in 32 bits.
        int64_t v = x;
        if (int64_t(p.x) + v < 0) v = -int64_t(p.x);
        if (int64_t(p.x) + v + m_nWidth >= sw) v = int64_t(sw) - m_nWidth - p.x;
        x = int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    }
    m_nX = x;
    RefreshHoverAfterMove();
    OnMoved(m_nX, m_nY);
    K_GUARD_END(u"KWindowBase::MoveToX")
}

void KWindowBase::MoveToY(int32_t y, int32_t clamp) {
    K_GUARD_BEGIN
    if (clamp || GetWindowKind() == eWindowKind_Dialog) {
        int32_t sw = 0, sh = 0;
        GetScreenSize(sw, sh);
        const KPoint p = GetParentPos();
        // In 64 bits: a window's own numbers may lie anywhere in 32 bits.
        int64_t v = y;
        // The upper edge first and the lower one after it, so for a window taller than the screen
        // the lower edge decides, as in MoveTo.
        if (int64_t(p.y) + v < 0) v = -int64_t(p.y);
        if (int64_t(p.y) + v + m_nHeight >= sh) v = int64_t(sh) - m_nHeight - p.y;
        y = int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    }
    m_nY = y;
    RefreshHoverAfterMove();
    OnMoved(m_nX, m_nY);
    K_GUARD_END(u"KWindowBase::MoveToY")
}

void KWindowBase::AutoMoveWindow() {
    if (m_nHAlign != 4 || m_nVAlign != 4) return;
    int32_t sw = 0, sh = 0;
    GetScreenSize(sw, sh);
    // Centres the window: a width of 300 on a screen of 1024 gives x = 362. The division happens
    // in whole pixels.
    MoveTo((sw - m_nWidth) / 2, (sh - m_nHeight) / 2, 0);
}

// --- children ----------------------------------------------------------------------

KWindowBase* KWindowBase::AddClientWindow(const char16_t* className, int32_t x, int32_t y, int32_t width,
                                          int32_t height, uint8_t order, int32_t initWindow) {
    K_GUARD_BEGIN
    if (!className || KRuntimeClass::ISA(className, u"KWindowBase") != 200) return nullptr;
    // The cast rests on the class test before it, which turns away names that are not a
    // KWindowBase.
    KWindowBase* child = static_cast<KWindowBase*>(KObject::CreateObject(className));
    if (!child) return nullptr;
    // The parent, place and size are set before InitWindow, which may read them. The child joins
    // the list only afterwards, so during InitWindow the parent does not list it yet.
    child->m_pParent = this;
    child->m_nX = x;
    child->m_nY = y;
    child->m_nWidth = width;
    child->m_nHeight = height;
    child->m_byOrder = order;
    if (initWindow) child->InitWindow();
    m_vecChild.PushBack(child);
    return child;
    K_GUARD_END(u"KWindowBase::AddClientWindow")
}

void KWindowBase::AttachClientWindow(KWindowBase* child) {
    if (!child) return;
    // Place, size and order are left as they are, and a former parent is not told, so the child
    // has to be out of its old list before. From here on Destroy takes it down with the others.
    child->m_pParent = this;
    m_vecChild.PushBack(child);
}

namespace {
// A window that goes leaves the key-input list it joined, with its subtree.
void WindowBaseUnregKeyInputTree(KWindowBase* owner, KWindowBase* window) {
    owner->UnregKeyInput(window);
    for (KWindowBase* child : window->m_vecChild)
        if (child) WindowBaseUnregKeyInputTree(owner, child);
}
}  // namespace

int KWindowBase::DelClientWindow(KWindowBase* child) {
    K_GUARD_BEGIN
    if (!child) return 0;
    for (int32_t i = m_vecChild.Count() - 1; i >= 0; --i) {
        if (m_vecChild[i] != child) continue;
        // Has to come before Destroy, which empties the child lists that this walk goes through. A
        // window left in the key-input list would later be asked for its focus after it is gone.
        WindowBaseUnregKeyInputTree(this, child);
        // Taken out before it is destroyed, so calls that come back during Destroy do not find it
        // here. A window that is not a child of this one is left alone, and the result is 0.
        m_vecChild.EraseAt(i);
        // The child no longer belongs here: its walks up must not reach us.
        child->m_pParent = nullptr;
        if (!child->IsDestroyed()) child->Destroy();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KWindowBase::DelClientWindow")
}

// The end of the list is the top: it is drawn last and asked first for mouse events. The other
// children keep their order.
void KWindowBase::MoveClientToTop(KWindowBase* child) {
    const int32_t count = m_vecChild.Count();
    if (count == 0 || m_vecChild[count - 1] == child) return;
    for (int32_t i = 0; i < count; ++i)
        if (m_vecChild[i] == child) {
            m_vecChild.EraseAt(i);
            m_vecChild.PushBack(child);
            return;
        }
}

// --- static texts ------------------------------------------------------------------

void KWindowBase::FitStaticTextOnButton(SStaticText& text, int32_t clearFlag) {
    // The text height is what remains of the button after a margin of y above and below, and the
    // same amount is kept free of the width. A button of 100 by 24 with y at 5 has a height of 14
    // and a room of 86; a text 60 wide is then centred at x = 20.
    const int32_t f = m_nHeight - 2 * text.m_nY;
    const int32_t room = m_nWidth - f;
    int32_t width = WindowBaseTextWidth(text.m_strText, f);
    if (clearFlag) text.m_bShortened = 0;
    if (width > room && !text.m_strText.IsEmpty()) {
        KBasicString shown;
        int32_t cut = 0;
        // Shortens from the original text, not the shown one, so a text cut before is not cut a
        // second time.
        StringTooLongProcess1(shown, room, f, cut, KBasicString(u"..."), text.m_strOriginal);
        text.m_strText = shown;
        text.m_bShortened = cut;
        // Measured again, because the centring must go by the text that is really shown.
        width = WindowBaseTextWidth(text.m_strText, f);
    }
    const int32_t x = (m_nWidth - width) / 2;
    text.m_nX = x < 0 ? 0 : x;
}

SStaticText* KWindowBase::AddStaticText(const KBasicString& text, int32_t x, int32_t y, const KColor& color,
                                        const KColor& color2) {
    K_GUARD_BEGIN
    SStaticText* record = new SStaticText();
    record->m_bShow = 1;
    record->m_strText = text;
    record->m_strOriginal = text;
    record->m_Color = color;
    record->m_Color2 = color2;
    record->m_nX = x;
    record->m_nY = y;
    // Only buttons in the English region are fitted, and for them the x given by the caller is
    // replaced by the centred one.
    if (KSystemConfig::Instance()->IsEnglishRegion() && GetWindowKind() == eWindowKind_Button)
        FitStaticTextOnButton(*record, 0);
    m_vecStaticText.PushBack(record);
    return record;
    K_GUARD_END(u"KWindowBase::AddStaticText")
}

void KWindowBase::ClearStaticText() {
    for (SStaticText* text : m_vecStaticText) delete text;
    m_vecStaticText.Resize(0);
}

void KWindowBase::SetStaticText(const KBasicString& text, int32_t fitWidth, int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= m_vecStaticText.Count() || !m_vecStaticText[index]) return;
    SStaticText& record = *m_vecStaticText[index];
    record.m_strOriginal = text;
    record.m_strText = text;
    if (KSystemConfig::Instance()->IsEnglishRegion() && GetWindowKind() == eWindowKind_Button)
        FitStaticTextOnButton(record, 1);
    if (fitWidth) {
        int32_t widest = 0;
        for (SStaticText* t : m_vecStaticText) {
            if (!t || !t->m_bShow) continue;
            // Takes the text's x as the margin on both sides: x at 8 and a text of 50 need 66. The
            // widest of the shown texts sets the window's width, and with none shown it becomes 0.
            const int32_t w = 2 * t->m_nX + WindowBaseTextWidth(t->m_strText, kWindowBaseTextHeight);
            if (w > widest) widest = w;
        }
        m_nWidth = widest;
    }
    K_GUARD_END(u"KWindowBase::SetStaticText")
}

void KWindowBase::SetStaticText(const KColor& color, int32_t index) {
    if (index < 0 || index >= m_vecStaticText.Count() || !m_vecStaticText[index]) return;
    m_vecStaticText[index]->m_Color = color;
}

void KWindowBase::SetStaticText(const KBasicString& text, int32_t x, int32_t y, int32_t index) {
    SetStaticTextPos(x, y, index);
    SetStaticText(text, index);
}

void KWindowBase::SetStaticTextPos(int32_t x, int32_t y, int32_t index) {
    if (index < 0 || index >= m_vecStaticText.Count() || !m_vecStaticText[index]) return;
    m_vecStaticText[index]->m_nX = x;
    m_vecStaticText[index]->m_nY = y;
}

KPoint KWindowBase::GetStaticTextPos(int32_t index) {
    // A missing text gives a default point, which a caller cannot tell apart from a text that is
    // really there.
    if (index < 0 || index >= m_vecStaticText.Count() || !m_vecStaticText[index]) return KPoint{};
    return KPoint{m_vecStaticText[index]->m_nX, m_vecStaticText[index]->m_nY};
}

// Never returns null, so the getters can hand out references. An empty list gets a first blank
// text, an index out of range falls back to 0, and an empty slot is filled with a new record.
// Merely reading a text can therefore add one to the window.
SStaticText* KWindowBase::StaticTextOrFirst(int32_t index) {
    if (m_vecStaticText.Count() == 0) AddStaticText(KBasicString(), 0, 0, KColor{255, 255, 255, 255},
                                                    KColor{255, 255, 255, 255});
    if (index < 0 || index >= m_vecStaticText.Count()) index = 0;
    if (!m_vecStaticText[index]) m_vecStaticText[index] = new SStaticText();
    return m_vecStaticText[index];
}

// The reference points into the window's record, so it must not be kept beyond ClearStaticText or
// Destroy.
const KBasicString& KWindowBase::GetStaticText(int32_t index) { return StaticTextOrFirst(index)->m_strText; }

const KBasicString& KWindowBase::AccessStaticTextOriginal(int32_t index) {
    return StaticTextOrFirst(index)->m_strOriginal;
}

float& KWindowBase::AddParamter(const KBasicString& name) {
    // The map is made at the first use, so windows without parameters carry only a null pointer;
    // FreeOwned deletes it.
    if (!m_pParamMap) m_pParamMap = new KHashMap<KBasicString, float>();
    // A new name starts with m_fNoneValue, while a known one keeps its value. The caller gets a
    // reference and can write through it, so one method serves to read and to set.
    auto result = m_pParamMap->InsertUnique(name, m_fNoneValue);
    return result.it.Value();
}
