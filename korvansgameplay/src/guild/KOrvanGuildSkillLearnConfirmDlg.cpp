// KOrvanGuildSkillLearnConfirmDlg: the guild skill learn confirmation.
#include "guild/KOrvanGuildSkillLearnConfirmDlg.h"

#include "ui/DialogCacheDraw.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "guild/KGuildSkillPanels.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"

// Asks the player to confirm learning a guild skill, with the requirements listed above the
// question when there are any. The opener stores an owner and a callback before the window is
// shown; OK runs the callback and then closes through OnCancel, which also clears both. Showing
// the window recomputes its height from the requirement panel, so the panel has to be filled
// first. The texts are drawn into the dialog cache and redrawn only when that cache is no longer
// valid.
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildSkillLearnConfirmDlg, KDialogBase, 0)

namespace {

// Gives an empty string while no string manager exists, so callers can draw or measure the result
// without a check.
KBasicString GuildConfirmText(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

}  // namespace

void KOrvanGuildSkillLearnConfirmDlg::class_PropertiesSetup() {}

KOrvanGuildSkillLearnConfirmDlg* KOrvanGuildSkillLearnConfirmDlg::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanGuildSkillLearnConfirmDlg>(kKind)
                                    : nullptr;
    K_GUARD_END(u"KOrvanGuildSkillLearnConfirmDlg::Find")
}

void KOrvanGuildSkillLearnConfirmDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are taken by position: 0 is the requirement panel, 1 is OK and 2 is cancel. A
    // missing child or one of another class leaves a null pointer, which the other methods test
    // for.
    const int32_t n = m_vecChild.Count();
    m_pRequire = n > 0 ? dynamic_cast<KGuildSkillRequire*>(m_vecChild[0]) : nullptr;
    m_pOkBtn = n > 1 ? dynamic_cast<KButtonBase*>(m_vecChild[1]) : nullptr;
    m_pCancelBtn = n > 2 ? dynamic_cast<KButtonBase*>(m_vecChild[2]) : nullptr;
    if (m_pOkBtn) m_pOkBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOK(); };
    if (m_pCancelBtn) m_pCancelBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancel(); };
    K_GUARD_END(u"KOrvanGuildSkillLearnConfirmDlg::InitWindow")
}

// Fits the window to the requirement panel and keeps the buttons at a fixed distance from the
// bottom edge. The cache is released only when the height really changes, because it was made for
// the old size.
void KOrvanGuildSkillLearnConfirmDlg::RefreshUI() {
    K_GUARD_BEGIN
    const int32_t height = (m_pRequire ? m_pRequire->GetHeight() : 0) + kBaseHeight;
    if (height != m_nHeight) {
        m_nHeight = height;
        ReleaseCache();
    }
    for (KButtonBase* button : {m_pOkBtn, m_pCancelBtn})
        if (button) button->MoveToY(height - kButtonsFromBottom, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildSkillLearnConfirmDlg::RefreshUI")
}

void KOrvanGuildSkillLearnConfirmDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    if (!m_bCacheValid) {
        StartCache();
        KColor back{GetAlphaLevel(0), 255, 255, 255};
        DrawCacheBackPic(0, 0.0f, 0.0f, 1.0f, 1.0f, 0, &back, 1, -1, 1);
        const KColor white{GetAlphaLevel(0), 255, 255, 255};
        const KBasicString question = GuildConfirmText(3111);
        // With requirements the text is laid out from the top: the heading at 50, the panel at 76
        // and the question 10 below the panel's end. A panel 40 high ends at 116, so the question
        // stands at 126.
        if (m_pRequire && !m_pRequire->IsEmpty()) {
            if (renderer) renderer->DrawText(60, 50, GuildConfirmText(3110).c_str(), &white, int32_t(0), 1, 14);
            m_pRequire->MoveToY(76, 0);
            if (renderer)
                renderer->DrawText(60, m_pRequire->GetHeight() + 86, question.c_str(), &white, int32_t(0), 1, 14);
        } else if (renderer) {
            // Without requirements only the question is drawn, centred by its measured width. In a
            // window 300 wide, a text 100 wide starts at 150 - 50 = 100.
            const int32_t width = int32_t(renderer->CalcTextWidth(question.c_str(), 14, 0));
            renderer->DrawText(m_nWidth / 2 - width / 2, m_nHeight / 2 - 50, question.c_str(), &white, int32_t(0), 1,
                               14);
        }
        RenderChilds(KPoint{0, 0}, 1);
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
        RenderChilds(abs, mode);
    }
    K_GUARD_END(u"KOrvanGuildSkillLearnConfirmDlg::RenderWindow")
}

// Lists the texts in the order RenderWindow draws them and under the same condition. Change the
// two together, or the list will no longer match the picture.
void KOrvanGuildSkillLearnConfirmDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_pRequire && !m_pRequire->IsEmpty()) out.PushBack(GuildConfirmText(3110));
    out.PushBack(GuildConfirmText(3111));
    K_GUARD_END(u"KOrvanGuildSkillLearnConfirmDlg::GetDrawnTexts")
}

// Reports the click as handled whatever the base class returns; the button release below does the
// same.
int KOrvanGuildSkillLearnConfirmDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanGuildSkillLearnConfirmDlg::OnLButtonDown")
}

int KOrvanGuildSkillLearnConfirmDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonUp(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanGuildSkillLearnConfirmDlg::OnLButtonUp")
}

int KOrvanGuildSkillLearnConfirmDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int r = KDialogBase::OnShowWindow(shown);
    if (shown) {
        RefreshUI();
    } else if (KWindowManager::Exists()) {
        // When the window closes, focus goes back to the setup window if that is still visible.
        // The switch selects the kind, as in KOrvanGuildSetupDlg::FindInUse.
        const uint16_t setup = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWGUILDSETUPUI) ? KOrvanGuildSetupDlg_CN::kKind
                                                                                        : KOrvanGuildSetupDlg::kKind;
        if (KWindowBase* window = KWindowManager::Instance()->GetDialog(setup); window && !window->IsHidden())
            window->ObtainFocus();
    }
    return r;
    K_GUARD_END(u"KOrvanGuildSkillLearnConfirmDlg::OnShowWindow")
}

void KOrvanGuildSkillLearnConfirmDlg::OnOK() {
    K_GUARD_BEGIN
    // The callback is always stored before the window shows; without one
    // OK closes like cancel.
    if (m_pfnConfirm && m_pOwner) m_pfnConfirm(m_pOwner);
    OnCancel();
    K_GUARD_END(u"KOrvanGuildSkillLearnConfirmDlg::OnOK")
}

// Both ways out end here. The requirements, owner and callback are dropped so that the next
// opening cannot run an earlier confirmation.
void KOrvanGuildSkillLearnConfirmDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    if (m_pRequire) m_pRequire->ClearRequire();
    m_pOwner = nullptr;
    m_pfnConfirm = nullptr;
    K_GUARD_END(u"KOrvanGuildSkillLearnConfirmDlg::OnCancel")
}
