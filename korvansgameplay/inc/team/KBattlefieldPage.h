#pragma once
// KBattlefieldPage: the battlefield page of the extended character window
// (page id 6 of dialog 286): the player's exploit rank, battle score and
// bonus points in three labels, refreshed whenever the page is shown.
//
// Children by position: 3 the rank label, 5 the score label, 7 the bonus
// label (each only when the layout has that many children); the others are
// the layout's captions and frames.
#include "ui/KPropertyPage.h"

class KLabel;

class KBattlefieldPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KBattlefieldPage)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    // The rank name (only with a battle score and a rank record), the score
    // and the bonus in decimal (empty when 0).
    void UpdateSubDetailData();

    KLabel* m_pLabelRank = nullptr;
    KLabel* m_pLabelScore = nullptr;
    KLabel* m_pLabelBonus = nullptr;
};
