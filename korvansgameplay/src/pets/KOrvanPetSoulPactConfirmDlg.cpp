// KOrvanPetSoulPactConfirmDlg: the soul-pact confirmation window.
#include "pets/KOrvanPetSoulPactConfirmDlg.h"

#include <algorithm>

#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pets/KOrvanPetSoulPactDlg.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

// Lets the player settle a soul pact with one of three buttons, each of which looks up the
// KOrvanPetSoulPactDlg at click time, acts through it and hides this window. One button sends a
// give-up message for that window's pet, and the others call its AddSoulPact or
// StartSeletSoulPace. This window holds no pet id of its own, so it relies on the pact window
// still having one. Scrolling is led by the scroll bar: the wheel moves the bar, and
// OnScrollBarNotify hands the position to the text.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetSoulPactConfirmDlg, KDialogBase, 0)

void KOrvanPetSoulPactConfirmDlg::class_PropertiesSetup() {}

void KOrvanPetSoulPactConfirmDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // An index past the layout gives null, and dynamic_cast also gives null for a control of
    // another type. With 3 children the scroll bar and the text are null, so later code must test
    // each member.
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pExitBtn = dynamic_cast<KButtonBase*>(child(0));
    m_pYesBtn = dynamic_cast<KButtonBase*>(child(1));
    m_pAgainBtn = dynamic_cast<KButtonBase*>(child(2));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(3));
    m_pText = dynamic_cast<KRichEditorBase*>(child(4));
    if (count < 5)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetSoulPactConfirmDlg::InitWindow() the layout gives %d of 5 children\n",
                                            count);
    if (m_pExitBtn) m_pExitBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnExit(); };
    if (m_pYesBtn) m_pYesBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnYes(); };
    if (m_pAgainBtn) m_pAgainBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnAgain(); };
    K_GUARD_END(u"KOrvanPetSoulPactConfirmDlg::InitWindow")
}

// Does not check the id itself; OnExit rules out zero and a vanished pet before calling.
int KOrvanPetSoulPactConfirmDlg::C2SGiveUpSoulPact(uint64_t petId) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 82, 38);
    message.WriteU64(petId);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanPetSoulPactConfirmDlg::C2SGiveUpSoulPact")
}

// Gives up the pact before hiding, unlike OnCancel, which only hides the window.
void KOrvanPetSoulPactConfirmDlg::OnExit() {
    K_GUARD_BEGIN
    if (KOrvanPetSoulPactDlg* pact = KOrvanPetSoulPactDlg::Find()) {
        // A non-zero id is not enough, because Pet() can still return null when the player no
        // longer has that pet.
        if (pact->GetPetID() != 0 && pact->Pet())
            C2SGiveUpSoulPact(pact->GetPetID());
        else
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                                u"KOrvanPetSoulPactConfirmDlg::OnExit() the soul pact's pet is gone\n");
    }
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanPetSoulPactConfirmDlg::OnExit")
}

void KOrvanPetSoulPactConfirmDlg::OnYes() {
    K_GUARD_BEGIN
    if (KOrvanPetSoulPactDlg* pact = KOrvanPetSoulPactDlg::Find()) pact->AddSoulPact();
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanPetSoulPactConfirmDlg::OnYes")
}

void KOrvanPetSoulPactConfirmDlg::OnAgain() {
    K_GUARD_BEGIN
    if (KOrvanPetSoulPactDlg* pact = KOrvanPetSoulPactDlg::Find()) pact->StartSeletSoulPace();
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanPetSoulPactConfirmDlg::OnAgain")
}

void KOrvanPetSoulPactConfirmDlg::OnCancel() { K_GUARD_BEGIN ShowWindow(eShow_Hide, 0);  K_GUARD_END(u"KOrvanPetSoulPactConfirmDlg::OnCancel") }

// Returns 0 without reaching the base class when the switch is off or the scroll bar is missing.
int KOrvanPetSoulPactConfirmDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE) || !m_pScrollBar) return 0;
    if (m_pText) m_pText->SetCurrentPos(0);
    const int32_t rows = m_pText ? int32_t(m_pText->m_byShowRows) : 0;
    // The range is the number of lines that do not fit: 20 lines with 8 rows give 12, and 5 lines
    // give 0.
    m_pScrollBar->SetRange(std::max(0, (m_pText ? m_pText->GetLineCount() : 0) - rows));
    m_pScrollBar->m_bReachEnd = 1;
    m_pScrollBar->SetPosition(0);
    return KDialogBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanPetSoulPactConfirmDlg::OnShowWindow")
}

// Moves one line per call whatever the size of delta, down when it is negative. With range 12,
// position 12 stays at min(13, 12) = 12.
int KOrvanPetSoulPactConfirmDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar || m_pScrollBar->IsHidden()) return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    m_pScrollBar->SetPosition(delta < 0 ? std::min(position + 1, std::max(0, m_pScrollBar->m_nRange))
                                        : std::max(position - 1, 0));
    return 1;
    K_GUARD_END(u"KOrvanPetSoulPactConfirmDlg::OnMouseWheel")
}

void KOrvanPetSoulPactConfirmDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pText) m_pText->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanPetSoulPactConfirmDlg::OnScrollBarNotify")
}

void KOrvanPetSoulPactConfirmDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    if (!m_bCacheValid) {
        StartCache();
        DrawOwnBackground(KColor{GetAlphaLevel(0), 255, 255, 255});
        EndCache();
    }
    // The cached background already carries the window's alpha, so the tile is drawn in opaque
    // white to avoid applying it twice.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(at.x), float(at.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
    }
    // Comes last so that the base class draws over the background.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanPetSoulPactConfirmDlg::RenderWindow")
}
