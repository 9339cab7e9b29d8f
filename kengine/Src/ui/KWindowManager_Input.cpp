// KWindowManager: input routing, hover, focus and capture.
#include "core/KException.h"
#include "input/InputManager.h"
#include "ui/KDialogBase.h"
#include "ui/KDragDrop.h"
#include "ui/KRichEditorInput.h"
#include "ui/KWindowManager.h"
#include "ui/KEdit.h"

KWindowBase* KWindowManager::GetTargetWindow(const KPoint& point) {
    if (m_pCapture) return m_pCapture;
    if (!m_pCurrentLayout) return nullptr;
    const uint16_t kind = m_pCurrentLayout->TestHitWindow(point);
    if (kind == kNoKind) return nullptr;
    return GetDialog(kind);
}

int32_t KWindowManager::RouteButton(const KPoint& point, int (KWindowBase::*handler)(const KPoint&, const KPoint&)) {
    K_GUARD_BEGIN
    if (!m_bUIEnable) return 0;
    KWindowBase* target = GetTargetWindow(point);
    if (target && target->m_bEnable) {
        if ((target->*handler)(target->GetParentPos(), point)) return 1;
        return m_pCapture ? 1 : 0;
    }
    return IsLockActive(0);
    K_GUARD_END(u"KWindowManager::RouteButton")
}

int32_t KWindowManager::OnLButtonDown(const KPoint& point) { return RouteButton(point, &KWindowBase::OnLButtonDown); }
int32_t KWindowManager::OnLButtonUp(const KPoint& point) { return RouteButton(point, &KWindowBase::OnLButtonUp); }
int32_t KWindowManager::OnRButtonDown(const KPoint& point) { return RouteButton(point, &KWindowBase::OnRButtonDown); }
int32_t KWindowManager::OnRButtonUp(const KPoint& point) { return RouteButton(point, &KWindowBase::OnRButtonUp); }
int32_t KWindowManager::OnLButtonClick(const KPoint& point) {
    return RouteButton(point, &KWindowBase::OnLButtonClick);
}
int32_t KWindowManager::OnRButtonClick(const KPoint& point) {
    return RouteButton(point, &KWindowBase::OnRButtonClick);
}
int32_t KWindowManager::OnLButtonDBClick(const KPoint& point) {
    return RouteButton(point, &KWindowBase::OnLButtonDBClick);
}
int32_t KWindowManager::OnRButtonDBClick(const KPoint& point) {
    return RouteButton(point, &KWindowBase::OnRButtonDBClick);
}

int32_t KWindowManager::OnMouseMove(const KPoint& point, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    if (!m_bUIEnable) return 0;
    m_nPrevHoverCount = m_nHoverCount;
    m_nHoverCount = 0;
    KWindowBase* target = GetTargetWindow(point);
    // A leave handler may destroy or hide dialogs: walk a copy.
    KVector<KDialogBase*> dialogs = s_vecDialog;
    for (KDialogBase* dialog : dialogs) {
        if (!dialog || static_cast<KWindowBase*>(dialog) == target || !dialog->m_bHovered) continue;
        if (dialog->IsDestroyed()) continue;
        dialog->m_bHovered = 0;
        dialog->OnLeaveWindow();
    }
    if (m_pCapture && m_pCapture != target) return 1;
    if (!target) return IsLockActive(0);
    if (!target->m_bHovered) {
        target->m_bHovered = 1;
        target->OnIntoWindow();
    }
    ++m_nHoverCount;
    if (target->OnMouseMove(target->GetParentPos(), point, dx, dy)) return 1;
    return m_pCapture ? 1 : 0;
    K_GUARD_END(u"KWindowManager::OnMouseMove")
}

int32_t KWindowManager::OnMouseWheel(const KPoint& point, int32_t delta) {
    K_GUARD_BEGIN
    if (!m_bUIEnable) return 0;
    KWindowBase* target = GetTargetWindow(point);
    if (target && target->m_bEnable) {
        if (target->OnMouseWheel(delta)) return 1;
        return m_pCapture ? 1 : 0;
    }
    return IsLockActive(0);
    K_GUARD_END(u"KWindowManager::OnMouseWheel")
}

int32_t KWindowManager::IsBlockMouseMsg() {
    if (!m_bUIEnable) return 0;
    if (m_nHoverCount > 0 || m_nPrevHoverCount != 0 || IsLockActive(0) || IsDragging()) return 1;
    return 0;
}

KWindowBase* KWindowManager::GetTargetClientWindow(KWindowBase* window, const KPoint& point) {
    if (!window) return nullptr;
    for (int32_t i = window->m_vecChild.Count() - 1; i >= 0; --i) {
        KWindowBase* child = window->m_vecChild[i];
        if (!child || child->m_bHidden || !child->MouseCursorInWindow(point.x, point.y)) continue;
        KWindowBase* deeper = GetTargetClientWindow(child, point);
        return deeper ? deeper : child;
    }
    return nullptr;
}

KWindowBase* KWindowManager::GetMouseClientWindow() {
    if (!m_pCurrentLayout) return nullptr;
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    const uint16_t kind = m_pCurrentLayout->TestHitWindow(cursor);
    if (kind == kNoKind) return nullptr;
    KWindowBase* dialog = GetDialog(kind);
    if (!dialog) return nullptr;
    KWindowBase* child = GetTargetClientWindow(dialog, cursor);
    return child ? child : dialog;
}

void KWindowManager::RefreshMouseOver() {
    K_GUARD_BEGIN
    if (s_bRefreshingMouseOver) return;
    s_bRefreshingMouseOver = 1;
    try {
        OnMouseMove(m_ptCursor, 0, 0);
    } catch (...) {
        s_bRefreshingMouseOver = 0;
        throw;
    }
    s_bRefreshingMouseOver = 0;
    K_GUARD_END(u"KWindowManager::RefreshMouseOver")
}

int32_t KWindowManager::Drag(KWindowBase* window, int32_t offsetX, int32_t offsetY, int32_t element) {
    K_GUARD_BEGIN
    // The drag window starts drags; without one (or under a lock, or while
    // a drag runs) nothing starts.
    KDragDrop* drag = DragWindow();
    if (!drag || !window || IsLockActive(0) || IsDragging()) return 0;
    return drag->Drag(window, offsetX, offsetY, element);
    K_GUARD_END(u"KWindowManager::Drag")
}

int32_t KWindowManager::OnKeyDown(uint8_t key) {
    K_GUARD_BEGIN
    if (!m_bUIEnable) return 0;
    KWindowBase* focus = m_pFocus;
    if (IsLockActive(0)) {
        KDialogBase* lock = m_pCurrentLayout->GetLockDialog();
        if (lock && focus && focus->m_bEnable && focus->GetRootParentDialog() == lock) focus->OnKey(key);
        return 1;
    }
    if (focus && focus->m_bEnable) return focus->OnKey(key);
    return 0;
    K_GUARD_END(u"KWindowManager::OnKeyDown")
}

int32_t KWindowManager::OnChar(const char16_t* text) {
    K_GUARD_BEGIN
    if (!m_bUIEnable || !text) return 0;
    KWindowBase* focus = m_pFocus;
    if (IsLockActive(0)) {
        KDialogBase* lock = m_pCurrentLayout->GetLockDialog();
        if (lock && focus && focus->m_bEnable && focus->GetRootParentDialog() == lock) focus->OnChar(text);
        return 1;
    }
    if (focus && focus->m_bEnable) return focus->OnChar(text);
    return 0;
    K_GUARD_END(u"KWindowManager::OnChar")
}

int32_t KWindowManager::IsLockActive(int32_t) {
    if (!Exists()) return 0;
    LayerManager* layout = Instance()->m_pCurrentLayout;
    return layout && layout->IsLockActive() ? 1 : 0;
}

void KWindowManager::SetFocus(KWindowBase* window) {
    K_GUARD_BEGIN
    KWindowBase* old = m_pFocus;
    if (old && !old->IsDestroyed()) old->OnLoseFocus();
    m_pFocus = window;
    if (window) window->OnObtainFocus();
    K_GUARD_END(u"KWindowManager::SetFocus")
}

KDialogBase* KWindowManager::GetNextNeedFocusDialog(KWindowBase* skip, int32_t) {
    K_GUARD_BEGIN
    if (!m_bUIEnable) return nullptr;
    const uint16_t skipKind = skip ? DialogKindOf(skip) : kNoKind;
    auto search = [&](LayerManager* layout) -> KDialogBase* {
        for (int n = kLayoutLayerCount - 1; n >= 1; --n) {
            const KVector<uint16_t>& kinds = layout->m_aLayer[n].m_vecKinds;
            for (int32_t i = kinds.Count() - 1; i >= 0; --i) {
                if (skip && kinds[i] == skipKind) continue;
                KDialogBase* d = GetDialog(kinds[i]);
                if (d && !d->m_bHidden && d->m_bNeedKeyFocus) return d;
            }
        }
        return nullptr;
    };
    if (m_pCurrentLayout)
        if (KDialogBase* d = search(m_pCurrentLayout)) return d;
    for (LayerManager* layout : m_vecLayout) {
        if (!layout || layout == m_pCurrentLayout) continue;
        if (KDialogBase* d = search(layout)) return d;
    }
    return nullptr;
    K_GUARD_END(u"KWindowManager::GetNextNeedFocusDialog")
}

void KWindowManager::SetCapture(KWindowBase* window) {
    K_GUARD_BEGIN
    KWindowBase* old = m_pCapture;
    m_pCapture = window;
    if (old && !old->IsDestroyed()) old->OnLoseCapture();
    if (window) window->OnObtainCapture();
    CInputManager::Instance()->SetWin32MouseCapture(m_pCapture ? 1 : 0);
    K_GUARD_END(u"KWindowManager::SetCapture")
}

int32_t KWindowManager::OnKeyUp(uint8_t) { return IsLockActive(0); }

namespace {
IIMEDisplay* WindowManagerIMEDisplay(KDialogBase* ime) { return ime ? dynamic_cast<IIMEDisplay*>(ime) : nullptr; }
}  // namespace

void KWindowManager::ClearIME() {
    if (IIMEDisplay* ime = WindowManagerIMEDisplay(m_pIME)) ime->ClearText();
}

void KWindowManager::ShowComposition(const KBasicString& text) {
    if (IIMEDisplay* ime = WindowManagerIMEDisplay(m_pIME)) ime->SetComposition(text);
}

void KWindowManager::ShowReading(const KBasicString& text) {
    if (IIMEDisplay* ime = WindowManagerIMEDisplay(m_pIME)) ime->SetReading(text);
}

void KWindowManager::ShowCandidate(SIMECandidateList* list) {
    if (IIMEDisplay* ime = WindowManagerIMEDisplay(m_pIME)) ime->SetCandidateList(list);
}

void KWindowManager::HideCandidate() {
    if (IIMEDisplay* ime = WindowManagerIMEDisplay(m_pIME)) ime->HideCandidateList();
}

void KWindowManager::SetIMEPos(const KPoint& point) {
    if (IIMEDisplay* ime = WindowManagerIMEDisplay(m_pIME)) ime->SetPosition(point);
}

void KWindowManager::SetIMECursorPos(int32_t index) {
    if (IIMEDisplay* ime = WindowManagerIMEDisplay(m_pIME)) ime->SetCursorPos(index);
}

// Edit boxes and rich text inputs add their cursor's pixel offset once they
// are built; until then the cursor stands at the window's own place.
int32_t KWindowManager::GetEditCursorPos(KPoint* out) {
    KWindowBase* focus = m_pFocus;
    if (!focus || !out || focus->IsDestroyed()) return 0;
    const int32_t kind = focus->GetWindowKind();
    if (kind != eWindowKind_Edit && kind != eWindowKind_RichEditorInput) return 0;
    *out = focus->GetWindowPos();
    if (auto* rich = kind == eWindowKind_RichEditorInput ? dynamic_cast<KRichEditorInput*>(focus) : nullptr) {
        KPoint cursor;
        rich->GetCursorPixelPos(cursor);
        out->x += cursor.x;
        out->y += cursor.y;
    }
    if (kind == eWindowKind_Edit && focus->IsKindOf(KRUNTIME_CLASS(KEdit)))
        out->x += static_cast<KEdit*>(focus)->GetCursorPixelX();
    return 1;
}

int32_t KWindowManager::HideTip() {
    K_GUARD_BEGIN
    if (!m_pTip) return 0;
    ShowDialog(eShow_Hide, 0, 0);
    ShowDialog(eShow_Hide, 1, 0);
    return 0;
    K_GUARD_END(u"KWindowManager::HideTip")
}
