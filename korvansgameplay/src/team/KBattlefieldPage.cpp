/*
 * Shows the main player's battleground rank, score and bonus points on a property page. The labels
 * are picked out of the child windows once at initialisation, and their texts are filled anew each
 * time the page is shown. A label that was not found is skipped, so the update must come after the
 * initialisation to have an effect.
 */
#include "team/KBattlefieldPage.h"

#include "base/KPlayerFace.h"
#include "core/KException.h"
#include "team/BattleGroundManager.h"
#include "ui/KLabel.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KBattlefieldPage, KPropertyPageBase, 0)

void KBattlefieldPage::class_PropertiesSetup() {}

void KBattlefieldPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // Gives null both for an index past the last child and for a child that is not a label. The
    // indexes depend on the order of the children in the window's layout.
    auto label = [&](int32_t index) { return count > index ? dynamic_cast<KLabel*>(m_vecChild[index]) : nullptr; };
    m_pLabelRank = label(3);
    m_pLabelScore = label(5);
    m_pLabelBonus = label(7);
    K_GUARD_END(u"KBattlefieldPage::InitWindow")
}

int KBattlefieldPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KPropertyPageBase::OnShowWindow(shown);
    if (shown) UpdateSubDetailData();
    return rc;
    K_GUARD_END(u"KBattlefieldPage::OnShowWindow")
}

void KBattlefieldPage::UpdateSubDetailData() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const uint32_t score = player.GetBattleScore();
    const uint32_t bonus = player.GetBonusPoint();
    KBasicString rank, scoreText, bonusText;
    // The rank hangs on the score: with a score of 0 both labels are blanked, whatever rank the
    // player holds.
    if (score != 0) {
        SExploitRankData* record = nullptr;
        if (CBattleGroundManager::Exists())
            CBattleGroundManager::Instance()->GetExploitRank(player.GetExploitRank(), record);
        // Stays null when there is no manager or no entry was delivered; the score then appears
        // without a rank name.
        if (record) rank = record->strName;
        scoreText.sprintf(u"%u", score);
    }
    if (bonus != 0) bonusText.sprintf(u"%u", bonus);
    if (m_pLabelRank) m_pLabelRank->SetText(rank);
    if (m_pLabelScore) m_pLabelScore->SetText(scoreText);
    if (m_pLabelBonus) m_pLabelBonus->SetText(bonusText);
    OnDirtyNotify();
    K_GUARD_END(u"KBattlefieldPage::UpdateSubDetailData")
}

void KBattlefieldPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (!m_bHidden && mode == 1 && m_pSpellTile) {
        // The tile is drawn before the base class renders, so the page's contents land on top of
        // it.
        const KColor colour{GetAlphaLevel(0), 255, 255, 255};
        m_pSpellTile->DrawSpellTile(float(origin.x + m_nX), float(origin.y + m_nY), float(m_nWidth), float(m_nHeight),
                                    1.0f, 1.0f, 0, colour, 0, 0, 1);
    }
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KBattlefieldPage::RenderWindow")
}
