#pragma once
// KOrvanTutorialFunctionDlg: the function bar of the offline lessons (the
// tutorial layout's form of KOrvanFunctionDlg, dialog 514). It shows fixed
// play values, binds only the random-mission, pet and guild buttons to
// their actions (the others click into nothing), lets the lessons enable
// or disable its buttons, neither ticks nor talks to the server.
//
// Children by position: random mission, character state, backpack, skill,
// (pet, guild while ENABLEPETGUILDFUNCBTN is on), social, quest log,
// emotion, help, system, item mall; then experience bar, mission-tip panel,
// battleground status, backpack-use label, mission-count label, gold,
// silver, network light. A shorter layout leaves the later roles empty.
//
// Main thread only.
#include <cstdint>

#include "hud/KOrvanFunctionDlg.h"

class KOrvanTutorialFunctionDlg : public KOrvanFunctionDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialFunctionDlg)
public:
    static constexpr int32_t kBackpackCapacity = 80;
    static constexpr int32_t kMissionCount = 2, kMissionMax = 20;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnCommand(uint32_t command, intptr_t param) override { return 0; }
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // State 0 (flag on) or 2 (off) on every bound button but the random
    // mission's.
    void EnalbedDialogFunction(int32_t enable);
    // A count >= 0 is kept; the backpack-use label shows the kept count and
    // "/80".
    void UpdateItemNum(int32_t count);
    int32_t GetItemNum() const { return m_nItemNum; }

private:
    void BindTutorialChildren();
    int32_t m_nItemNum = 8;
};
