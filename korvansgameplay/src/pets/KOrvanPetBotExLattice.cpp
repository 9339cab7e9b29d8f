// KOrvanPetBotExLattice, the pet-bot pet lattice (pets/KOrvanPetBotExLattice.h).
#include "pets/KOrvanPetBotExLattice.h"

#include <algorithm>
#include <vector>

#include "base/KPlayerFace.h"
#include "base/PetAttrInfo.h"
#include "core/KException.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pets/PetManager.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPetBotExLattice, KDialogBase, 0)

void KOrvanPetBotExLattice::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    for (int32_t i = 0; i < kButtons; ++i) {
        m_apButton[i] = nullptr;
        m_aqwPetID[i] = 0;
    }
    K_GUARD_END(u"KOrvanPetBotExLattice::Init")
}

void KOrvanPetBotExLattice::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < n ? m_vecChild[i] : nullptr; };
    m_pBack2 = child(0);
    m_pBack3 = child(1);
    // Each button's click runs its own handler.
    static constexpr void (KOrvanPetBotExLattice::*kHandlers[kButtons])() = {
        &KOrvanPetBotExLattice::OnBtnPetLatticeCallBackPet0, &KOrvanPetBotExLattice::OnBtnPetLatticeCallBackPet1,
        &KOrvanPetBotExLattice::OnBtnPetLatticeCallBackPet2};
    for (int32_t i = 0; i < kButtons; ++i) {
        m_apButton[i] = dynamic_cast<KButtonBase*>(child(2 + i));
        if (m_apButton[i])
            m_apButton[i]->m_pfnClickHandler = [this, handler = kHandlers[i]](const KPoint&, const KPoint&, int32_t) {
                (this->*handler)();
            };
    }
    K_GUARD_END(u"KOrvanPetBotExLattice::InitWindow")
}

void KOrvanPetBotExLattice::SetLatticeIndex(int32_t index) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || index < 0 || index >= kButtons || !m_aqwPetID[index]) return;
    if (SPetAttrInfo* pet = main.GetPetAttrInfo(m_aqwPetID[index])) main.C2SChangeInCmdPet(pet->qwPetID);
    K_GUARD_END(u"KOrvanPetBotExLattice::SetLatticeIndex")
}

int32_t KOrvanPetBotExLattice::UpdataBtn() {
    K_GUARD_BEGIN
    KOrvanPetBotDlg2* bot2 = KOrvanPetBotDlg2::Find();
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!bot2) return -1;
    std::vector<SPetAttrInfo*> callable;
    bot2->GetCallPet(callable);
    if (!main || !main.GetOnDutyPet()) return -1;
    for (int32_t i = 0; i < kButtons; ++i) {
        if (m_apButton[i]) m_apButton[i]->ShowWindow(eShow_Hide, 0);
        m_astrName[i].Empty();
        m_aqwPetID[i] = 0;
    }
    if (m_pBack2) m_pBack2->ShowWindow(eShow_Hide, 0);
    if (m_pBack3) m_pBack3->ShowWindow(eShow_Hide, 0);
    const int32_t count = std::min<int32_t>(int32_t(callable.size()), kButtons);
    for (int32_t i = 0; i < count; ++i) {
        SPetAttrInfo* pet = callable[size_t(i)];
        if (!pet || !m_apButton[i]) continue;
        KOrvanPetBotDlg2::SetBtnPetIcon(m_apButton[i],
                                        CPetManager::Exists() ? CPetManager::Instance()->GetPetMainType(pet->wKindID) : 0);
        m_astrName[i] = pet->Name();
        m_aqwPetID[i] = pet->qwPetID;
        m_apButton[i]->ShowWindow(eShow_Show, 0);
    }
    if (count == 2 && m_pBack2) m_pBack2->ShowWindow(eShow_Show, 0);
    if (count == 3 && m_pBack3) m_pBack3->ShowWindow(eShow_Show, 0);
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOrvanPetBotExLattice::UpdataBtn")
}

int KOrvanPetBotExLattice::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KWindowBase::OnShowWindow(shown);
    if (shown) UpdataBtn();
    return result;
    K_GUARD_END(u"KOrvanPetBotExLattice::OnShowWindow")
}

void KOrvanPetBotExLattice::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    DrawCacheBackPic(0, float(m_pParent ? origin.x : at.x), float(m_pParent ? origin.y : at.y), 1.0f, 1.0f, 0, nullptr, 0,
                     0, 0);
    for (KWindowBase* child : {m_pBack2, m_pBack3, static_cast<KWindowBase*>(m_apButton[0]),
                               static_cast<KWindowBase*>(m_apButton[1]), static_cast<KWindowBase*>(m_apButton[2])})
        if (child && !child->IsHidden()) child->RenderWindow(at, mode);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanPetBotExLattice::RenderWindow")
}

int KOrvanPetBotExLattice::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                        int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (data) *data = nullptr;
    m_Tip.ClearTipData();
    // The tip belongs to the pet-bot window the lattice folds out of.
    if (hovered && CTipManager::Exists())
        if (KWindowBase* root = GetRootParentDialog()) CTipManager::Instance()->m_pTipOwner = root;
    if (index != -1 || !hovered) return 1;
    for (int32_t i = 0; i < kButtons; ++i)
        if (m_apButton[i] && hovered == m_apButton[i]) {
            m_Tip.AddNewLineTipString(m_astrName[i], KColor{255, 255, 255, 255}, 0, 0);
            if (data) *data = &m_Tip;
            return 0;
        }
    return 1;
    K_GUARD_END(u"KOrvanPetBotExLattice::QueryTipData")
}
