/*
 * Adds tips, sounds and dialog closing to the basic button. KButton shows its tip when the cursor
 * enters and hides it when the cursor leaves or capture is lost outside the button. The OK and
 * Cancel buttons let KButtonBase::OnAction send the command first, then play their sound and call
 * OnOK or OnCancel on the root dialog, if there is one.
 */
#include "ui/KButton.h"

#include <tinyxml.h>

#include "audio/SystemSoundManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "ui/KDialogBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KButton, KButtonBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOKButton, KButton, 0)
IMPLEMENT_KRUNTIME_CLASS(KCancelButton, KButton, 0)
IMPLEMENT_KRUNTIME_CLASS(KSimpleButton, KButtonBase, 0)

namespace {
constexpr int kButtonLogCategory = 13;

// The top-most ancestor as a dialog, or null when it is none (a button
// without a parent is its own top-most ancestor).
KDialogBase* ButtonRootDialog(KWindowBase* button) {
    KWindowBase* root = button->GetRootParentDialog();
    if (!root || root == button || root->GetWindowKind() != eWindowKind_Dialog) return nullptr;
    return static_cast<KDialogBase*>(root);
}
}  // namespace

void KButton::class_PropertiesSetup() {}

void KOKButton::class_PropertiesSetup() {}

void KCancelButton::class_PropertiesSetup() {}

void KSimpleButton::class_PropertiesSetup() {}

int KButton::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KButtonBase::XMLSetProperties(element);
    int32_t v = 0;
    // Without the attribute the member keeps its earlier value, as LayoutReadInt reports failure.
    if (LayoutReadInt(element, "TipIndex", v)) m_nTipIndex = v;
    return 1;
    K_GUARD_END(u"KButton::XMLSetProperties")
}

void KButton::OnIntoWindow() {
    K_GUARD_BEGIN
    KButtonBase::OnIntoWindow();
    CTipManager* tips = CTipManager::Instance();
    if (IsVisible()) {
        // A result other than 0 means the tip was not shown; it is logged and the method carries
        // on.
        if (tips->ShowTip(GetWindowPos(), this, m_nTipIndex, m_nWidth, m_nHeight) != 0)
            CLogManager::Instance()->LogMessage(LOG_ERROR, kButtonLogCategory, u"KButton ShowTip\n");
    }
    tips->HideTip2();
    K_GUARD_END(u"KButton::OnIntoWindow")
}

void KButton::OnLeaveWindow() {
    K_GUARD_BEGIN
    KButtonBase::OnLeaveWindow();
    CTipManager::Instance()->HideTip(this);
    K_GUARD_END(u"KButton::OnLeaveWindow")
}

int KButton::OnLoseCapture() {
    K_GUARD_BEGIN
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    // Losing capture with the cursor still inside keeps the tip, since the hover goes on.
    if (MouseCursorInWindow(cursor.x, cursor.y)) return 0;
    CTipManager::Instance()->HideTip(this);
    return 0;
    K_GUARD_END(u"KButton::OnLoseCapture")
}

void KOKButton::OnAction(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KButtonBase::OnAction(origin, cursor);
    KDialogBase* dialog = ButtonRootDialog(this);
    // Tested after the base action, so a parent that disables the button while handling the
    // command stops both the sound and OnOK.
    if (m_nDisplayState == eButtonState_Disabled) return;
    CSystemSoundManager::Instance()->PlaySystemSound(kOKSound);
    if (dialog) dialog->OnOK();
    K_GUARD_END(u"KOKButton::OnAction")
}

void KCancelButton::OnAction(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KButtonBase::OnAction(origin, cursor);
    KDialogBase* dialog = ButtonRootDialog(this);
    if (m_nDisplayState == eButtonState_Disabled) return;
    // The base action has already played the button's own click sound if it has one; the default
    // cancel sound would come on top of it.
    if (m_strLClickSound.IsEmpty()) CSystemSoundManager::Instance()->PlaySystemSound(kCancelSound);
    if (dialog) dialog->OnCancel();
    K_GUARD_END(u"KCancelButton::OnAction")
}
