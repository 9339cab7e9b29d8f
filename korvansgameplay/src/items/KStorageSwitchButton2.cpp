#include "items/KStorageSwitchButton2.h"

#include <tinyxml.h>

#include "core/KException.h"
#include "input/InputManager.h"
#include "items/KOrvanStorageMainDlg.h"
#include "items/KOrvanStorageSubDlgBase.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KStorageSwitchButton2, KTabButton, 0)

void KStorageSwitchButton2::class_PropertiesSetup() {}

int KStorageSwitchButton2::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    return KTabButton::XMLSetProperties(element);
    K_GUARD_END(u"KStorageSwitchButton2::XMLSetProperties")
}

int KStorageSwitchButton2::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    const int result = KTabButton::OnMouseMove(origin, cursor, dx, dy);
    KOrvanStorageMainDlg* main = KOrvanStorageSubDlgBase::MainDlg();
    if (!main) return 0;
    // The left button held now (the live button state), not merely the last
    // button pressed, which stays after it is let go.
    if (!CInputManager::Exists() || !(CInputManager::Instance()->m_byInputState & 0x01)) return result;
    KOrvanStorageSubDlgBase* page = main->GetItemSubDlg(GetPage());
    if (!page) return result;
    PullOutPage(page, cursor, main->IsInsidePage(GetPage()) != 0, main->GetInsideBoardCount());
    return result;
    K_GUARD_END(u"KStorageSwitchButton2::OnMouseMove")
}

void KStorageSwitchButton2::PullOutPage(KDialogBase* page, const KPoint& cursor, bool inside, int32_t insideCount) {
    K_GUARD_BEGIN
    if (!page) return;
    if (inside) {
        // The last page that can hold items stays inside.
        if (insideCount < 2) return;
        const KPoint parent = page->GetParentPos();
        page->MoveTo(cursor.x + kPullDX - parent.x, cursor.y + kPullDY - parent.y, 0);
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(page);
    page->ShowWindow(0x12, 0);
    page->m_bMoving = 1;
    page->ObtainCapture();
    K_GUARD_END(u"KStorageSwitchButton2::PullOutPage")
}
