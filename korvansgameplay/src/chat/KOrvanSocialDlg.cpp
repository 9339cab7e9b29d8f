/*
 * Handles the social window's lookup and its per-frame tick and draw, both of which stop early
 * while the window is hidden. GetGuildPage prefers the page bound by InitWindow and otherwise
 * searches the whole child tree depth first, so it can answer before binding too. It returns null
 * when neither way finds a page.
 */
#include "chat/KOrvanSocialDlg.h"

#include "core/KException.h"

#include "base/OrvansDialogKinds_Guild.h"
#include "guild/GuildManager.h"
#include "guild/KGuildPage.h"
#include "guild/KOrvanGuildMemberStateDlg.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanSocialDlg, KDialogBase, 0)

const uint16_t KOrvanSocialDlg::kKind = eDialog_SocialDlg;

void KOrvanSocialDlg::class_PropertiesSetup() {}

namespace {
KGuildPage* SocialFindGuildPage(KWindowBase* window) {
    for (KWindowBase* child : window->m_vecChild) {
        if (!child) continue;
        if (child->IsKindOf(KRUNTIME_CLASS(KGuildPage))) return static_cast<KGuildPage*>(child);
        if (KGuildPage* page = SocialFindGuildPage(child)) return page;
    }
    return nullptr;
}
}  // namespace

KGuildPage* KOrvanSocialDlg::GetGuildPage() { K_GUARD_BEGIN return m_pGuildPage ? m_pGuildPage : SocialFindGuildPage(this);  K_GUARD_END(u"KOrvanSocialDlg::GetGuildPage") }

KOrvanSocialDlg* KOrvanSocialDlg::Find() {
    return KWindowManager::Find<KOrvanSocialDlg>(kKind);
}


void KOrvanSocialDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanSocialDlg::TickWindow")
}

void KOrvanSocialDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The pages move to the front of m_vecChild before the cache is rebuilt. InitWindow binds
    // children by position, so it must run before this reordering.
    if (!m_bCacheValid) m_PageManager.RenderButtomProcess(this);
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanSocialDlg::RenderWindow")
}
