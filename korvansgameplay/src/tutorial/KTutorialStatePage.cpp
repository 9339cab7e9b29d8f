/*
 * Lets the player try out spending attribute points, with the free points and the points added
 * held in the page itself. A click changes m_wWorkingPoint and m_anPending, then the costs are
 * renewed and UpdateRenderString rebuilds all texts and button states. That method compares the
 * trial with a saved copy to decide what counts as changed. Setting m_bSnapshot before calling it
 * makes the current state the new saved copy, which is how opening the page and confirming work.
 */
#include "tutorial/KTutorialStatePage.h"

#include "base/KPlayerFace.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerBase.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanTipReferenceData.h"

IMPLEMENT_KRUNTIME_CLASS(KTutorialStatePage, KStatePage, 0)

namespace tutorial_state {

KBasicString Decimal(int32_t v) {
    KBasicString text;
    text.sprintf(u"%d", v);
    return text;
}

// An attribute of a point set by its index in the set's order (STR, INT,
// CON, AGI, SPR).
int16_t& Attribute(SConstPoint& p, int32_t k) {
    switch (k) {
        case 1: return p.INT;
        case 2: return p.CON;
        case 3: return p.AGI;
        case 4: return p.SPR;
        default: return p.STR;
    }
}

void SetState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

}  // namespace tutorial_state

void KTutorialStatePage::class_PropertiesSetup() {}

// Points and flag are set before the base set-up, so a refresh made during it would already find
// them.
void KTutorialStatePage::InitWindow() {
    K_GUARD_BEGIN
    m_wWorkingPoint = kFreePoints;
    m_bSnapshot = 1;
    KStatePage::InitWindow();
    K_GUARD_END(u"KTutorialStatePage::InitWindow")
}

// Each showing starts again with kFreePoints and takes a new snapshot, so the free points appear
// as unchanged.
int KTutorialStatePage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    if (shown) {
        m_wWorkingPoint = kFreePoints;
        m_bSnapshot = 1;
        RefreshCosts();
        UpdateRenderString(0);
    }
    return result;
    K_GUARD_END(u"KTutorialStatePage::OnShowWindow")
}

// The cost depends on how many points the attribute has already been given, so this must follow
// every change to m_anPending.
void KTutorialStatePage::RefreshCosts() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kAttributes; ++i) {
        m_anCost[i] = CostOf(m_anPending[i]);
        m_astrCost[i] = tutorial_state::Decimal(m_anCost[i]);
    }
    K_GUARD_END(u"KTutorialStatePage::RefreshCosts")
}

// Handles left clicks on plus, minus and confirm. It returns 0 if nothing was changed and 1 after
// a refresh.
int KTutorialStatePage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFFu) != uint32_t(eCmd_LClick)) return 0;
    const int32_t sub = int32_t(command >> 16);
    const int32_t i = int32_t(param);
    if (sub == eSub_Plus || sub == eSub_Minus) {
        // The index comes from the command's parameter and is used on the arrays below, so it is
        // checked first.
        if (i < 0 || i >= kAttributes) return 0;
        if (sub == eSub_Plus) {
            const int32_t cost = CostOf(m_anPending[i]);
            // The free points are an unsigned 16-bit number; without this test a cost above them
            // would wrap round to a large value.
            if (m_wWorkingPoint < cost) return 0;
            m_wWorkingPoint = uint16_t(m_wWorkingPoint - cost);
            ++m_anPending[i];
        } else {
            if (m_anPending[i] <= 0) return 0;
            // The point taken back gives back what it cost.
            --m_anPending[i];
            // The count is lowered before the cost is asked for: the step from 3 to 4 cost
            // CostOf(3), and going back from 4 to 3 asks for CostOf(3) again.
            m_wWorkingPoint = uint16_t(m_wWorkingPoint + CostOf(m_anPending[i]));
        }
    } else if (sub == eSub_Confirm) {
        // Confirming changes no numbers; the refresh below saves the pending points, and minus
        // then has nothing unsaved to take back.
        m_bSnapshot = 1;
    } else {
        return 0;
    }
    RefreshCosts();
    UpdateRenderString(0);
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KTutorialStatePage::OnCommand")
}

// Packs its arguments the way OnCommand unpacks them, so the call passes the same checks as a real
// click.
void KTutorialStatePage::TweakPoint(int32_t sub, int32_t index) {
    K_GUARD_BEGIN
    OnCommand((uint32_t(sub) << 16) | uint32_t(eCmd_LClick), intptr_t(index));
    K_GUARD_END(u"KTutorialStatePage::TweakPoint")
}

// Rebuilds the page's texts, gauges and button states from the trial points. A nonzero reset drops
// the pending points and returns to the saved free points; this happens before any text is made,
// so the rows show the restored state.
void KTutorialStatePage::UpdateRenderString(int32_t reset) {
    K_GUARD_BEGIN
    const bool snapshot = m_bSnapshot != 0;
    if (snapshot) {
        m_wSavedFree = m_wWorkingPoint;
        for (int32_t i = 0; i < kAttributes; ++i) m_anSaved[i] = m_anPending[i];
    }
    const KPlayerFace player(CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr);
    SConstSet base, total, bonus;
    // The bonus is what the total holds beyond the base: total 25 and base 20 give 5.
    if (player) {
        base = player.AsPawn()->m_BaseConst;
        total = player.AsPawn()->m_TotalConst;
        for (int32_t t = 0; t < SConstSet::kWideTypes; ++t) bonus.m_nValue[t] = total.m_nValue[t] - base.m_nValue[t];
        for (size_t t = 0; t < std::size(bonus.m_sValue); ++t)
            bonus.m_sValue[t] = int16_t(total.m_sValue[t] - base.m_sValue[t]);
    }
    // Every line is emptied first, so a row that nothing fills below does not show old text.
    for (int32_t l = 0; l < kStatLines; ++l) {
        m_aShown[l] = SText{};
        m_aBase[l] = SText{};
        m_aBonus[l] = SText{};
    }
    if (reset) {
        m_wWorkingPoint = m_wSavedFree;
        for (int32_t& added : m_anPending) added = 0;
        RefreshCosts();
    }
    m_aShown[0].text = tutorial_state::Decimal(m_wWorkingPoint);
    m_aBase[0].text = m_aShown[0].text;
    m_aShown[0].colour = m_aBase[0].colour = m_wWorkingPoint == m_wSavedFree ? kLightGreen : m_dwModifyColour;

    SCareerBaseConst career;
    if (player && CCareerManager::Exists()) CCareerManager::Instance()->GetBaseConst(career, player.GetCareer());
    SConstPoint trial;
    for (int32_t i = 0; i < kAttributes; ++i) {
        // Two orders meet here: i is the row on the page, k the attribute's index in the career
        // table and the point set.
        const int32_t k = kDisplayConst[i];
        const int32_t value = career.awValue[k];
        const int32_t extra = bonus.GetValue(kDisplayBonusType[i]);
        // Points added since the snapshot are passed separately, so the row can show them as a
        // change. Otherwise they are merged: value 10, bonus 2 and 3 points give a single 15.
        if (m_anPending[i] > m_anSaved[i] && m_anPending[i] > 0 && !snapshot)
            UpdateSingleConstInfo(i + 1, m_anPending[i], value, extra);
        else
            UpdateSingleConstInfo(i + 1, 0, value + extra + m_anPending[i], 0);
        // The equipment bonus is left out, so the preview is worked out from career value and
        // added points.
        tutorial_state::Attribute(trial, k) = int16_t(value + m_anPending[i]);
    }
    // A level-1 character: its bars from the page's own attributes.
    SConstSet preview;
    int32_t maxHp = 0, maxMp = 0;
    if (player) player.CalcPreviewConst(trial, preview, maxHp, maxMp);
    const int32_t con = tutorial_state::Attribute(trial, kDisplayConst[1]);
    const int32_t spr = tutorial_state::Attribute(trial, kDisplayConst[2]);
    // Entries 0 to 3 are current values, and the maximum of each lies four places further on.
    m_anGauge[0] = player ? player.GetHP() : 0;
    // A con of 10 gives (10 + 1 - 2) * 70 = 630, and below an spr of 10 gives 350 + 15 = 365.
    m_anGauge[4] = (con + 1 - 2) * 70;
    m_anGauge[1] = player ? player.GetMP() : 0;
    m_anGauge[5] = spr * 35 + 15 * 1;
    m_anGauge[2] = 600;
    m_anGauge[6] = 1000;
    m_anGauge[3] = 500;
    m_anGauge[7] = 1000;
    for (int32_t g = 0; g < 8; ++g) m_astrGauge[g] = tutorial_state::Decimal(m_anGauge[g]);
    for (int32_t e = 0; e < 2; ++e) {
        const int32_t current = m_anGauge[2 + e], maximum = m_anGauge[6 + e];
        // Avoids a division by zero. With the values above, the two texts are 60.00% and 50.00%.
        if (maximum == 0) m_astrPercent[e] = KBasicString(u"0%");
        else m_astrPercent[e].sprintf(u"%3.2f%%", double(current) / double(maximum) * 100.0);
    }
    // The remaining rows as the game page fills them, from the preview and
    // the equipment's bonus: the preview is the shown value, the base under
    // it the preview less the bonus. Rows 10 and 15 stay empty.
    if (player) {
        SConstSet under = preview;
        for (int32_t t = 0; t < SConstSet::kWideTypes; ++t) under.m_nValue[t] = preview.m_nValue[t] - bonus.m_nValue[t];
        for (size_t t = 0; t < std::size(under.m_sValue); ++t)
            under.m_sValue[t] = int16_t(preview.m_sValue[t] - bonus.m_sValue[t]);
        FillStatLines(preview, preview, under, bonus, kUnfilledRows);
    }

    // After a snapshot nothing is unsaved, so minus and confirm go to state 2. The flag is cleared
    // here, and later refreshes compare with the saved copy until it is set again.
    if (snapshot) {
        for (KButtonBase* minus : m_apMinus) tutorial_state::SetState(minus, 2);
        tutorial_state::SetState(m_pConfirmBtn, 2);
        m_bSnapshot = 0;
    } else {
        RefreshConstBtn();
        // Runs after RefreshConstBtn so that it has the last word: a row with no points beyond the
        // saved ones has its minus put in state 2.
        for (int32_t i = 0; i < kAttributes; ++i)
            if (m_anSaved[i] >= m_anPending[i]) tutorial_state::SetState(m_apMinus[i], 2);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KTutorialStatePage::UpdateRenderString")
}

void KTutorialStatePage::RenderPotentialLevels(int32_t x0, int32_t y0, uint8_t alpha) {
    K_GUARD_BEGIN
    (void)alpha;
    const KPlayerBase* player = CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr;
    if (!player) return;
    DrawRightAligned(tutorial_state::Decimal(player->m_byMPPotentialLev), x0 + kLevelRight, y0 + kLevelY,
                     TipColor(kLightGreen));
    K_GUARD_END(u"KTutorialStatePage::RenderPotentialLevels")
}

// Zero counts as positive and is drawn in green.
void KTutorialStatePage::RenderPrestige(int32_t x0, int32_t y0, uint8_t alpha) {
    K_GUARD_BEGIN
    const KPlayerBase* player = CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr;
    if (!player) return;
    const int32_t value = player->GetPVPInfo();
    KColor colour = TipColor(value >= 0 ? kGreen : kRed);
    colour.a = alpha;
    DrawRightAligned(tutorial_state::Decimal(value), x0 + kPrestigeRight, y0 + kPrestigeY, colour);
    if (m_pPrestigeMarker) {
        // Maps -10000, 0 and 10000 to x 170, 211 and 252. Multiplying before dividing keeps the
        // integer division from cutting the fraction to 0.
        const int32_t x = (value + 10000) * 82 / 20000 + 170;
        if (m_pPrestigeMarker->m_nX != x) m_pPrestigeMarker->MoveToX(x, 0);
    }
    K_GUARD_END(u"KTutorialStatePage::RenderPrestige")
}
