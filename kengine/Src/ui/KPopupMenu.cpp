#include "ui/KPopupMenu.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMenu, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KPopupMenu, KMenu, 0)

void KMenu::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KMenu");
    K_GUARD_END(u"KMenu::class_PropertiesSetup")
}

void KMenu::InitWindow() {
    KDialogBase::InitWindow();
    m_bCanMove = 0;
}

void KMenu::OnCancel() { KWindowManager::Instance()->ShowDialog(eShow_Hide, GetDialogKind(), 0); }

void KPopupMenu::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KPopupMenu");
    K_GUARD_END(u"KPopupMenu::class_PropertiesSetup")
}

void KPopupMenu::OnMenuItemTriggered(SMenuItem* item) {
    KWindowManager::Instance()->PopupMenuCallBack(m_nOwnerKind, m_pOwner, eCmd_MenuItem,
                                                  reinterpret_cast<intptr_t>(item));
}
