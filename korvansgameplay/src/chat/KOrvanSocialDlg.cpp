#include "chat/KOrvanSocialDlg.h"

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

KGuildPage* KOrvanSocialDlg::GetGuildPage() { return m_pGuildPage ? m_pGuildPage : SocialFindGuildPage(this); }

KOrvanSocialDlg* KOrvanSocialDlg::Find() {
    return KWindowManager::Find<KOrvanSocialDlg>(kKind);
}


void KOrvanSocialDlg::TickWindow(KViewport* viewport, double elapsed) {
    if (IsHidden()) return;
    KDialogBase::TickWindow(viewport, elapsed);
}

void KOrvanSocialDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    if (IsHidden()) return;
    if (!m_bCacheValid) m_PageManager.RenderButtomProcess(this);
    KDialogBase::RenderWindow(origin, mode);
}
