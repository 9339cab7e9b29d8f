/*
 * Lets a dialog switch between pages that share its space. A manager holds pages in numbered slots
 * and shows one at a time through ChangePage, while each page keeps a pointer back to its manager.
 * Either side may go first: a destroyed page has itself forgotten, and a destroyed manager clears
 * the pointers of its pages.
 */
#include "ui/KPropertyPage.h"

#include "audio/SystemSoundManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KPropertyPageBase, KWindowBase, 0)

void KPropertyPageBase::class_PropertiesSetup() {}

void KPropertyPageBase::Destroy() {
    K_GUARD_BEGIN
    if (m_pManager) m_pManager->ForgetPage(this);
    m_pManager = nullptr;
    KWindowBase::Destroy();
    K_GUARD_END(u"KPropertyPageBase::Destroy")
}

void KPropertyPageBase::BeginPage() { ShowWindow(eShow_Show, 0); }
void KPropertyPageBase::EndPage() { ShowWindow(eShow_Hide, 0); }

KPropertyPageManager::~KPropertyPageManager() {
    for (KPropertyPageBase*& page : m_apPage) {
        // A page may since have been added to another manager, whose pointer must stay.
        if (page && page->m_pManager == this) page->m_pManager = nullptr;
        page = nullptr;
    }
}

// Puts the page in the first unused slot and returns the count before adding, or kNoPage for a
// null page or a full manager.
uint16_t KPropertyPageManager::AddPage(KPropertyPageBase* page) {
    K_GUARD_BEGIN
    if (!page || m_wPageCount >= kMaxPage || m_wUsedMask == kAllSlots) return kNoPage;
    for (uint16_t slot = 0; slot < kMaxPage; ++slot) {
        if (m_wUsedMask & (1u << slot)) continue;
        m_apPage[slot] = page;
        m_wUsedMask = uint16_t(m_wUsedMask | (1u << slot));
        page->m_wPageIndex = slot;
        page->m_pManager = this;
        return m_wPageCount++;
    }
    return kNoPage;
    K_GUARD_END(u"KPropertyPageManager::AddPage")
}

int KPropertyPageManager::ChangePage(uint16_t index, int32_t begin) {
    K_GUARD_BEGIN
    if (m_wPageCount == 0 || index >= kMaxPage || !(m_wUsedMask & (1u << index)) || !m_apPage[index]) return 0;
    // Asking for the shown page succeeds without ending it, beginning it again or playing the
    // sound.
    if (index == m_wCurrentIndex) return 1;
    // With no page shown yet there is nothing to end, and the first page appears silently.
    if (m_wCurrentIndex != kNoPage) {
        if (KPropertyPageBase* shown = GetCurrentPage()) shown->EndPage();
        CSystemSoundManager::Instance()->PlaySystemSound(kSwitchSound);
    }
    // Ending the shown page may have let the new one go.
    KPropertyPageBase* page = m_apPage[index];
    if (!page) return 0;
    if (begin) page->BeginPage();
    else page->ShowWindow(eShow_Show, 0);
    m_wCurrentIndex = index;
    return 1;
    K_GUARD_END(u"KPropertyPageManager::ChangePage")
}

int KPropertyPageManager::HideAllPage() {
    K_GUARD_BEGIN
    if (m_wPageCount == 0) return 0;
    if (m_wUsedMask == 0) {
        m_wPageCount = 0;
        return 0;
    }
    if (KPropertyPageBase* shown = GetCurrentPage()) shown->EndPage();
    m_wCurrentIndex = kNoPage;
    return 1;
    K_GUARD_END(u"KPropertyPageManager::HideAllPage")
}

// Moves each page to the child position equal to its slot. With children A, P0, P1 the first pass
// gives P0, A, P1 and the second P0, P1, A.
void KPropertyPageManager::RenderButtomProcess(KWindowBase* dialog) {
    K_GUARD_BEGIN
    if (!dialog) return;
    KVector<KWindowBase*>& children = dialog->m_vecChild;
    for (int32_t slot = 0; slot < int32_t(m_wPageCount) && slot < kMaxPage; ++slot) {
        KWindowBase* page = m_apPage[slot];
        if (!page) continue;
        for (int32_t j = 0; j < children.Count(); ++j) {
            if (children[j] != page) continue;
            if (j != slot && slot < children.Count()) {
                children.EraseAt(j);
                *children.InsertAt(slot) = page;
            }
            break;
        }
    }
    K_GUARD_END(u"KPropertyPageManager::RenderButtomProcess")
}

// The slot's used bit and the page count stay, so other pages keep their indices and AddPage does
// not fill the gap. ChangePage refuses the slot because its pointer is null.
void KPropertyPageManager::ForgetPage(KPropertyPageBase* page) {
    if (!page) return;
    for (uint16_t slot = 0; slot < kMaxPage; ++slot) {
        if (m_apPage[slot] != page) continue;
        m_apPage[slot] = nullptr;
        if (m_wCurrentIndex == slot) m_wCurrentIndex = kNoPage;
    }
}
