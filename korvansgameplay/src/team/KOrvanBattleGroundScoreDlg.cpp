#include "team/KOrvanBattleGroundScoreDlg.h"

#include <algorithm>
#include <cmath>

#include "base/FunctionBarHooks.h"
#include "core/KException.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBattleGroundScoreDlg, KDialogBase, 0)

void KOrvanBattleGroundScoreDlg::class_PropertiesSetup() {}

void KOrvanBattleGroundScoreDlg::TickWindow(double passed) {
    K_GUARD_BEGIN
    m_dPassedTime = passed;
    SFunctionBarHooks::SetRemainTimeByPassedTime(passed);
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::TickWindow")
}

KOrvanBattleGroundScoreDlg* KOrvanBattleGroundScoreDlg::Find() {
    if (!KWindowManager::Exists()) return nullptr;
    return dynamic_cast<KOrvanBattleGroundScoreDlg*>(KWindowManager::Instance()->GetDialog(kKind));
}

void KOrvanBattleGroundScoreDlg::AddScore(const SBattleScoreEntry& entry) {
    if (entry.bySide > 1) return;
    SBattleScoreRow row;
    row.strName = KBasicString(std::u16string_view(entry.strName));
    row.dwPlace = entry.wPlace;
    row.wValue1 = entry.wValue1;
    row.wValue2 = entry.wValue2;
    row.wValue3 = entry.wValue3;
    row.wValue4 = entry.wValue4;
    row.bySide = entry.bySide;
    row.wValue5 = entry.wValue5;
    row.wValue6 = entry.byValue6;
    m_vecScore.push_back(row);
    OnDirtyNotify();
}

void KOrvanBattleGroundScoreDlg::SetPassedTime(double seconds) {
    // A time the server cannot mean (not a number, negative, past a year)
    // is no clock.
    const bool valid = std::isfinite(seconds) && seconds >= 0.0 && seconds < 366.0 * 86400.0;
    m_dSyncPassedTime = valid ? seconds : -1.0;
    const uint32_t whole = valid ? uint32_t(seconds) : 0;
    m_byHour = uint8_t(std::min<uint32_t>(whole / 3600, 255));
    m_byMinute = uint8_t(whole % 3600 / 60);
    m_bySecond = uint8_t(whole % 60);
    if (valid) TickWindow(seconds);
}

void KOrvanBattleGroundScoreDlg::CalculateTotalScore() {
    for (size_t side = 0; side < 2; ++side) {
        const KBasicString name = m_vecTotal[side].strName;
        m_vecTotal[side] = SBattleScoreRow{};
        m_vecTotal[side].strName = name;
        m_vecTotal[side].bySide = uint8_t(side);
        m_bySideCount[side] = 0;
    }
    for (const SBattleScoreRow& row : m_vecScore) {
        SBattleScoreRow& total = m_vecTotal[row.bySide & 1];
        if (m_bySideCount[row.bySide & 1] < 255) ++m_bySideCount[row.bySide & 1];
        total.dwPlace += row.dwPlace;
        total.wValue1 += row.wValue1;
        total.wValue2 += row.wValue2;
        total.wValue3 += row.wValue3;
        total.wValue4 += row.wValue4;
        total.wValue5 += row.wValue5;
        total.wValue6 += row.wValue6;
    }
}
