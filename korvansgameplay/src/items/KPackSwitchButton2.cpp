#include "items/KPackSwitchButton2.h"

#include <tinyxml.h>

#include "base/GamePlaySettings.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanBackpackSubDlgBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KPackSwitchButton2, KTabButton, 0)

namespace {

bool PackSwitchInTutorial() {
    const SGamePlaySettings* game = GamePlaySettings();
    return game && game->CurrentGameStateKind() == SGamePlaySettings::eGameState_Tutorial;
}

// The left button held now (the live button state), not merely the last
// button pressed, which stays after it is let go.
bool PackSwitchLeftHeld() { return CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x01); }

}  // namespace

void KPackSwitchButton2::class_PropertiesSetup() {}

int KPackSwitchButton2::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    return KTabButton::XMLSetProperties(element);
    K_GUARD_END(u"KPackSwitchButton2::XMLSetProperties")
}

int KPackSwitchButton2::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    const int result = KTabButton::OnMouseMove(origin, cursor, dx, dy);
    if (PackSwitchInTutorial() || !PackSwitchLeftHeld()) return result;
    KOrvanBackpackMainDlg* main = KOrvanBackpackSubDlgBase::MainDlg();
    if (!main || KOrvansWindowManager::IsMouseSelectItemMode()) return result;
    auto* page = dynamic_cast<KOrvanBackpackSubDlgBase*>(main->GetItemSubDlg(GetPage()));
    if (!page) return result;
    const KPoint at = GetWindowPos();
    const bool inside = cursor.x >= at.x && cursor.x < at.x + m_nWidth && cursor.y >= at.y && cursor.y < at.y + m_nHeight;
    if (!page->IsHidden() || (!inside && main->GetInsideBoardCount() > 1)) {
        page->ShowWindow(eShow_Show, 0);
        page->m_bMoving = 1;
        page->ObtainCapture();
    }
    // The page window follows the cursor (it stays hidden while the tab
    // has not been dragged out).
    const KPoint parent = page->GetParentPos();
    page->MoveTo(cursor.x + kTearOffDX - parent.x, cursor.y + kTearOffDY - parent.y, 0);
    if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(page);
    return result;
    K_GUARD_END(u"KPackSwitchButton2::OnMouseMove")
}
