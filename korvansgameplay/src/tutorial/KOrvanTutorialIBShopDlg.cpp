// KOrvanTutorialIBShopDlg: the lessons' one-picture item mall.
#include "tutorial/KOrvanTutorialIBShopDlg.h"

#include "core/KException.h"
#include "tutorial/TutorialForms.h"
#include "ui/KButtonBase.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialIBShopDlg, KOrvanIBShopDlg, 0)

void KOrvanTutorialIBShopDlg::class_PropertiesSetup() {}

void KOrvanTutorialIBShopDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The order of the take() calls below is the binding itself: moving, adding or removing one
    // shifts every later member to another child.
    int32_t next = 0;
    // Past the last child this gives null instead of reading out of range: with four children the
    // fifth call returns null, and m_pStuffListPage and all later members are null.
    auto take = [this, &next]() -> KWindowBase* { return next < m_vecChild.Count() ? m_vecChild[next++] : nullptr; };
    // A child of another class still uses up its place in the order, but is bound as null.
    auto button = [](KWindowBase* window) -> KButtonBase* {
        return window && window->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(window) : nullptr;
    };
    // The handler keeps the bare dialog pointer, so it must not be called once the dialog is gone.
    auto bind = [this](KWindowBase* window, void (KOrvanIBShopDlg::*handler)()) {
        if (window) window->m_pfnClickHandler = [this, handler](const KPoint&, const KPoint&, int32_t) { (this->*handler)(); };
    };
    m_pCartTab = button(take());
    bind(m_pCartTab, &KOrvanIBShopDlg::OnShowCartList);
    m_pCartTempTab = button(take());
    bind(m_pCartTempTab, &KOrvanIBShopDlg::OnShowCartTemp);
    m_pStuffTab = button(take());
    bind(m_pStuffTab, &KOrvanIBShopDlg::OnShowHistory);
    m_pResumeBtn = button(take());
    if (m_pResumeBtn)
        m_pResumeBtn->m_pfnClickHandler = [](const KPoint&, const KPoint&, int32_t) {
            TutorialForms::Debug(u"Debug: KOrvanTutorialIBShopDlg::OnResumeGame() offline");
        };
    m_pStuffListPage = take();
    m_pLuckyBarPage = take();
    m_pCartPage = take();
    m_pCartTempPage = take();
    m_pHistoryPage = take();
    m_pMustBuyPic = take();
    // An existing tile is kept and only renamed, so a repeated call does not create a second one.
    if (!m_pSpellTile) m_pSpellTile = new KSpellTileFun(this);
    m_pSpellTile->CutPicSetName(kPicture);
    K_GUARD_END(u"KOrvanTutorialIBShopDlg::InitWindow")
}
