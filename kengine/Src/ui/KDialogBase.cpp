#include "ui/KDialogBase.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KDialogBase, KWindowBase, 0)

KDialogBase::KDialogBase() {
    m_bNeedKeyFocus = 1;
    m_bHandleKeyInputList = 1;
}

void KDialogBase::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KDialogBase");
    K_GUARD_END(u"KDialogBase::class_PropertiesSetup")
}

void KDialogBase::Destroy() {
    K_GUARD_BEGIN
    m_vecExceptDlg.Resize(0);
    KWindowBase::Destroy();
    K_GUARD_END(u"KDialogBase::Destroy")
}

void KDialogBase::ShowWindow(int32_t flags, int32_t arg) {
    K_GUARD_BEGIN
    KWindowManager* manager = KWindowManager::Instance();
    if (!(flags & eShow_Lock) && (flags & eShow_Display) && manager->CheckWindowExclusive(this, 0)) {
        OnShowWindow(0);
        return;
    }
    if (!m_pParent) {
        flags = manager->CaculateDialogLayer(this, flags, arg);
        if ((flags & eShow_Display) && (flags & eShow_Focus) && m_bNeedKeyFocus) ObtainFocus();
    }
    if ((flags & eShow_Hide) && !m_bHidden) m_bMoving = 0;
    KWindowBase::ShowWindow(flags, arg);
    K_GUARD_END(u"KDialogBase::ShowWindow")
}

int KDialogBase::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    KWindowManager* manager = KWindowManager::Instance();
    if (!m_pParent) {
        manager->CalculateLayoutBlock(this, 0);
        if (shown)
            manager->RegisterTickDialog(this);
        else
            manager->UnRegisterTickDialog(this);
    }
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    if (!m_bHidden && MouseCursorInWindow(cursor.x, cursor.y)) manager->m_nHoverCount = shown ? 1 : 0;
    return KWindowBase::OnShowWindow(shown);
    K_GUARD_END(u"KDialogBase::OnShowWindow")
}

int KDialogBase::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (!m_pParent) KWindowManager::Instance()->MoveToTop(this);
    const int result = KWindowBase::OnLButtonDown(origin, cursor);
    if (!result && m_bCanMove && MouseCursorInWindow(origin.x, origin.y, cursor.x, cursor.y)) {
        m_bMoving = 1;
        ObtainCapture();
    }
    return result;
    K_GUARD_END(u"KDialogBase::OnLButtonDown")
}

int KDialogBase::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    if (m_bMoving) {
        m_bMoving = 0;
        ReleaseCapture();
        return 1;
    }
    return KWindowBase::OnLButtonUp(origin, cursor);
}

int KDialogBase::OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) {
    KWindowBase::OnLButtonDBClick(origin, cursor);
    return 1;
}

int KDialogBase::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    if (m_bMoving)
        MoveToDelta(dx, dy);
    else
        KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    return 1;
}

int KDialogBase::OnKey(uint8_t key) {
    if (key == 1) {
        OnCancel();
        return 1;
    }
    return 0;
}

void KDialogBase::OnIntoWindow() { KWindowManager::Instance()->HideTip(); }

void KDialogBase::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    if (m_pParent) return;
    if (m_nX + m_nWidth > screenWidth) MoveToX(screenWidth - m_nWidth, 0);
    if (m_nY + m_nHeight > screenHeight) MoveToY(screenHeight - m_nHeight, 0);
}

void KDialogBase::DoModel(int32_t modal) {
    K_GUARD_BEGIN
    if (modal == 1) {
        m_bCanMove = 0;
        ShowWindow(eShow_Lock, 0);
    } else {
        m_bCanMove = 1;
        ShowWindow(eShow_Unlock, 0);
    }
    KWindowManager::Instance()->m_bModal = modal;
    K_GUARD_END(u"KDialogBase::DoModel")
}

int KDialogBase::IsExceptDlg(uint16_t kind) const {
    for (uint16_t k : m_vecExceptDlg)
        if (k == kind) return 1;
    return 0;
}

void KDialogBase::PushExclusiveExceptDlg(uint16_t kind) {
    if (!IsExceptDlg(kind)) m_vecExceptDlg.PushBack(kind);
}
