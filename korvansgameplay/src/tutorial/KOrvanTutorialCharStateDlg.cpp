// KOrvanTutorialCharStateDlg: the lessons' character window. It binds its
// pages and buttons by position, opens on the role page and takes
// equipment off into the tutorial backpack locally.
#include "tutorial/KOrvanTutorialCharStateDlg.h"

#include <vector>

#include "ui/DialogCacheDraw.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"
#include "tutorial/KTutorialRolePage.h"
#include "tutorial/TutorialForms.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialCharStateDlg, KOrvanCharStateDlg, 0)

namespace TutorialCharStateDetail {

// The result of GetDollEquip that UnuseEquip4Tutorial requires before it treats a slot as holding
// a worn piece.
constexpr int32_t kCharFormWorn = 100;
constexpr int32_t kCharFormDetachAll = 17;
// Positions in m_vecChild after the pages, which start at 0. They have to match the order of
// children in the window layout, because nothing is looked up by name.
constexpr int32_t kCharFormUnusedChild = 3, kCharFormCloseChild = 4, kCharFormFirstTab = 5, kCharFormHelpChild = 10;

// Only the upper bound is tested, so index must not be negative and window must not be null. A
// position past the end gives null.
KWindowBase* CharFormChild(KWindowBase* window, int32_t index) {
    return index < window->m_vecChild.Count() ? window->m_vecChild[index] : nullptr;
}

// Gives null for a missing child and for one that is no button, so a layout mismatch leaves a
// control unbound instead of casting it wrongly.
KButtonBase* CharFormButton(KWindowBase* window, int32_t index) {
    KWindowBase* child = CharFormChild(window, index);
    return child && child->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(child) : nullptr;
}

}  // namespace TutorialCharStateDetail

using namespace TutorialCharStateDetail;

void KOrvanTutorialCharStateDlg::class_PropertiesSetup() {}

// Narrower than the test in UnuseEquip4Tutorial: a role page of the ordinary KRolePage class gives
// null here, and the demo picture calls are then skipped.
KTutorialRolePage* KOrvanTutorialCharStateDlg::TutorialRolePage() const {
    K_GUARD_BEGIN
    KPropertyPageBase* page = m_apPage[ePage_Role];
    return page && page->IsKindOf(KRUNTIME_CLASS(KTutorialRolePage)) ? static_cast<KTutorialRolePage*>(page) : nullptr;
    K_GUARD_END(u"KOrvanTutorialCharStateDlg::TutorialRolePage")
}

// Starts from KDialogBase::InitWindow, not the direct parent's, so every page and button this
// window uses must be bound below.
void KOrvanTutorialCharStateDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    for (int32_t p = 0; p < kPages; ++p) {
        KWindowBase* child = CharFormChild(this, p);
        if (!child || !child->IsKindOf(KRUNTIME_CLASS(KPropertyPageBase))) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                                u"KOrvanTutorialCharStateDlg::InitWindow() child %d is not a page\n", p);
            // Ends the page loop only; the buttons after it are still bound. Pages from this
            // position on are not registered, which is why later code tests m_apPage before using
            // it.
            break;
        }
        auto* page = static_cast<KPropertyPageBase*>(child);
        m_apPage[p] = page;
        m_PageManager.AddPage(page);
        // Pages begin hidden; OnShowWindow brings up the role page.
        page->ShowWindow(eShow_Hide, 0);
    }
    (void)kCharFormUnusedChild;
    m_pCloseBtn = CharFormButton(this, kCharFormCloseChild);
    if (m_pCloseBtn) m_pCloseBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancel(); };
    // The tabs are drawn but switch nothing.
    for (int32_t t = 0; t < kTabs; ++t) {
        m_apTab[t] = CharFormButton(this, kCharFormFirstTab + t);
        // An empty handler is installed so that a click on a tab has something to call and still
        // changes no page.
        if (m_apTab[t]) m_apTab[t]->m_pfnClickHandler = [](const KPoint&, const KPoint&, int32_t) {};
    }
    m_pHelpBtn = CharFormButton(this, kCharFormHelpChild);
    if (m_pHelpBtn) {
        m_pHelpBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOpenHelpDlg(); };
        const int32_t region = KSystemConfig::Instance()->m_nOpenVersion;
        // The help button is shown for the values 1 and 2 of m_nOpenVersion and hidden for any
        // other. Its handler is bound either way.
        m_pHelpBtn->ShowWindow(region == 1 || region == 2 ? eShow_Show : eShow_Hide, 0);
    }
    K_GUARD_END(u"KOrvanTutorialCharStateDlg::InitWindow")
}

int KOrvanTutorialCharStateDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // Every opening returns to the role page, which suits tabs that cannot switch. The test
        // covers a layout whose first child was rejected in InitWindow.
        if (m_apPage[ePage_Role]) m_PageManager.ShowPage(uint16_t(ePage_Role), 1);
    } else {
        if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
        // Closing the window also ends the demo picture, so it is not still showing at the next
        // opening.
        if (KTutorialRolePage* role = TutorialRolePage()) role->SetShowDemoPic(0);
    }
    return rc;
    K_GUARD_END(u"KOrvanTutorialCharStateDlg::OnShowWindow")
}

int KOrvanTutorialCharStateDlg::OnCommand(uint32_t, intptr_t) { return 1; }

void KOrvanTutorialCharStateDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    // The cache holds the window's own picture and the children, no text:
    // the game window's caption (the main player's name) has no place
    // here, and neither has the layout's title.
    if (!m_bCacheValid) {
        // Runs only when the cache is rebuilt, and ahead of StartCache, so its effect is in place
        // before the children are drawn into the picture.
        m_PageManager.RenderButtomProcess(this);
        StartCache();
        DrawBackPicInCache(KColor{GetAlphaLevel(0), 255, 255, 255});
        RenderChilds(origin, 1);
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
        RenderChilds(abs, mode);
        m_bNeedCalculateAlpha = 1;
    }
    K_GUARD_END(u"KOrvanTutorialCharStateDlg::RenderWindow")
}

// Strips the player for a fresh lesson: attachments are detached first, then every equipment slot
// is overwritten with an empty item. Nothing is moved to the backpack, so the worn pieces are gone
// afterwards.
void KOrvanTutorialCharStateDlg::ClearTutorialData() {
    K_GUARD_BEGIN
    KPlayerBase* player = TutorialForms::Player();
    if (!player) return;
    if (KTutorialRolePage* role = TutorialRolePage()) role->SetShowDemoPic(0);
    player->DeteachAllEquipAttachment();
    const CCompItemData empty;
    for (int32_t slot = 0; slot < kEquipSlots; ++slot) player->SetDollEquip(slot, &empty, 1);
    K_GUARD_END(u"KOrvanTutorialCharStateDlg::ClearTutorialData")
}

// Takes off one worn piece and puts it into the backpack, returning 0 on success and -1 if it
// could not. All checks come first, then the backpack, and only then the player, so each -1 leaves
// the piece worn.
int32_t KOrvanTutorialCharStateDlg::UnuseEquip4Tutorial(int32_t slot) {
    K_GUARD_BEGIN
    KPlayerBase* player = TutorialForms::Player();
    CItemAreaMain* area = player ? player->GetItemAreaMain() : nullptr;
    if (!area) return -1;
    CCompItemData* worn = nullptr;
    // The slot must report itself as worn and also hold a real item; an item ID of 0 marks an
    // empty one.
    if (player->GetDollEquip(slot, worn) != kCharFormWorn || !worn || worn->GetItemID() == 0) return -1;
    const SITEMATTR* attr = nullptr;
    // The attributes are fetched before anything changes, because their class is needed for the
    // detach and the sound once the piece is already off.
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(worn->GetItemID(), attr) != 0 || !attr)
        return -1;
    // One record into any free slot; the backpack simulates it first, so a
    // full backpack changes nothing.
    std::vector<SItemTransCmd> list{SItemTransCmd{0xFF, -1, int32_t(worn->GetCount()), worn->Head()}};
    // The record was built from the worn piece's count and data, so this must stay ahead of
    // emptying the slot. A nonzero result leaves before the player is touched.
    if (KOrvanTutorialBackpackMainDlg::ApplyList(*area, list) != 0) return -1;
    const int32_t itemClass = attr->wClassify;
    // The slot the piece was read from is emptied: a class maps to one slot
    // only (a ring's is 12, a hand weapon's 6), and clearing that one would
    // leave a piece worn in 13 or 8 both worn and in the backpack.
    const CCompItemData empty;
    player->SetDollEquip(slot, &empty, 1);
    player->DeteachEquip4Type(itemClass, kCharFormDetachAll);
    player->PlayDeteachEquipSound(itemClass);
    player->SetWeaponToRemainImage();
    // Any KRolePage will do here, since only UpdateActiveEquipment is called, to make the role
    // page show the emptied slot.
    if (KRolePage* role = m_apPage[ePage_Role] && m_apPage[ePage_Role]->IsKindOf(KRUNTIME_CLASS(KRolePage))
                              ? static_cast<KRolePage*>(m_apPage[ePage_Role])
                              : nullptr)
        role->UpdateActiveEquipment();
    // The item has already moved by now, so a missing backpack window only means there is nothing
    // to redraw, and the result is still 0.
    if (auto* pack = dynamic_cast<KOrvanTutorialBackpackMainDlg*>(TutorialForms::Dialog(TutorialForms::kBackpackKind))) {
        pack->UpdateBackPackBtn();
        pack->RefreshSortBtn();
        pack->UpdateRenderString();
        pack->RefreshSwitchPage(pack->GetCurrentPage());
        pack->RefreshDockPage();
    }
    return 0;
    K_GUARD_END(u"KOrvanTutorialCharStateDlg::UnuseEquip4Tutorial")
}
