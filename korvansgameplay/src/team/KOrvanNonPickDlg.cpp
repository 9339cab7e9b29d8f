/*
 * Shows items waiting for the player to take them, in rows near the bottom right of the screen.
 * The receive button sends the row's buffer type, item id and key to the server through the player
 * face. Handling of the rows themselves comes from the base classes; this code adds the button,
 * the tip texts, the placement and the opening sound.
 */
#include "team/KOrvanNonPickDlg.h"

#include "base/KPlayerFace.h"
#include "core/KException.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSubNonPick, KSubItemBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanNonPickDlg, KOrvanBufferDlgBase, 0)

namespace {
constexpr int32_t kNpButtonDisabled = 2;
constexpr uint32_t kNpReceiveTip = 14065;
constexpr uint32_t kNpGiveUpTip = 14064;
}  // namespace

void KSubNonPick::InitWindow() {
    K_GUARD_BEGIN
    KSubItemBase::InitWindow();
    if (m_pFirstButton)
        m_pFirstButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnReceive(); };
    K_GUARD_END(u"KSubNonPick::InitWindow")
}

// Sends the request but does not remove the row or disable the button. Without a valid main player
// nothing is sent.
void KSubNonPick::OnBtnReceive() {
    K_GUARD_BEGIN
    if (!m_pFirstButton || m_pFirstButton->m_nButtonState == kNpButtonDisabled) return;
    m_pFirstButton->OnLeaveWindow();
    if (const KPlayerFace player = KPlayerFace::MainPlayer())
        player.C2SDecideNonPack(m_nBufferType, 0, m_dwItemID, uint8_t(m_nKey), 0);
    K_GUARD_END(u"KSubNonPick::OnBtnReceive")
}

int KSubNonPick::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                              int32_t index) {
    K_GUARD_BEGIN
    return QueryLootTip(hovered, data, startMode, direction, index, kNpReceiveTip, kNpGiveUpTip);
    K_GUARD_END(u"KSubNonPick::QueryTipData")
}

void KOrvanNonPickDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanBufferDlgBase::InitWindow();
    // The base set-up comes before the rows are taken.
    TakeRows(kMaxRows);
    int32_t width = 0, height = 0;
    GetScreenSize(width, height);
    OnAdjustLayout(width, height);
    K_GUARD_END(u"KOrvanNonPickDlg::InitWindow")
}

void KOrvanNonPickDlg::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    K_GUARD_BEGIN
    MoveTo(screenWidth - kRightGap, screenHeight - kBottomGap, 1);
    K_GUARD_END(u"KOrvanNonPickDlg::OnAdjustLayout")
}

int KOrvanNonPickDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanBufferDlgBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanNonPickDlg::OnShowWindow")
}
