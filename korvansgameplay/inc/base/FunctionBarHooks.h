#pragma once
// What the window manager (ui/, below the hud/ area) asks of the function
// bar at the bottom of the screen without including it: the bar of the
// current layout, and the refresh of its texts and of its mission tip's
// place when the main player's values change. The function bar's source
// (hud/KOrvanFunctionDlg_Hooks.cpp) sets the hooks when the program loads;
// without them the layout has no function bar and a refresh does nothing.
//
//     if (KDialogBase* bar = SFunctionBarHooks::FunctionBar()) SFunctionBarHooks::RefreshTexts(bar);
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"

class KDialogBase;
struct SMissionRequireEntry;
struct SMapData;

struct SFunctionBarHooks {
    // The function bar of the current layout as found by its kind and class
    // (KWindowManager::FindDialog), or null.
    static KDialogBase* FunctionBar() { return s_pfnFunctionBar ? s_pfnFunctionBar() : nullptr; }
    // The bar's texts of the main player's values (UpdateRenderString) and
    // its mission tip's place (RefreshMissionTipPos) and the tip panel's
    // contents (ResetMissionTipPanel); null does nothing.
    static void RefreshTexts(KDialogBase* bar) {
        if (bar && s_pfnRefreshTexts) s_pfnRefreshTexts(bar);
    }
    static void RefreshMissionTipPos(KDialogBase* bar) {
        if (bar && s_pfnRefreshMissionTipPos) s_pfnRefreshMissionTipPos(bar);
    }
    static void ResetMissionTipPanel(KDialogBase* bar) {
        if (bar && s_pfnResetMissionTipPanel) s_pfnResetMissionTipPanel(bar);
    }

    // The tracked mission tips (the quest log's calls): toggle a mission
    // (save: rewrite the saved order; front: at the top), remove one, pass
    // a changed requirement, ask whether one is tracked, restore a saved
    // order (1 when every id was tracked) and start the 5-s send-all timer.
    static void SetMissionTipData(int32_t missionId, const KBasicString& name, int32_t save, int32_t front) {
        if (KDialogBase* bar = FunctionBar(); bar && s_pfnSetMissionTipData)
            s_pfnSetMissionTipData(bar, missionId, name, save, front);
    }
    static void DelMissionTipData(int32_t missionId, int32_t save) {
        if (KDialogBase* bar = FunctionBar(); bar && s_pfnDelMissionTipData) s_pfnDelMissionTipData(bar, missionId, save);
    }
    static void AddMissionTipRequire(int32_t missionId, const SMissionRequireEntry& entry) {
        if (KDialogBase* bar = FunctionBar(); bar && s_pfnAddMissionTipRequire)
            s_pfnAddMissionTipRequire(bar, missionId, entry);
    }
    static bool IsMissionTip(int32_t missionId) {
        KDialogBase* bar = FunctionBar();
        return bar && s_pfnIsMissionTip && s_pfnIsMissionTip(bar, missionId);
    }
    static int32_t UpdateOpenedTipQuestID(const std::vector<int32_t>& ids) {
        KDialogBase* bar = FunctionBar();
        return bar && s_pfnUpdateOpenedTipQuestID ? s_pfnUpdateOpenedTipQuestID(bar, ids) : 0;
    }
    static void EnableSendAllMissionTipTimer() {
        if (KDialogBase* bar = FunctionBar(); bar && s_pfnEnableSendAllMissionTipTimer)
            s_pfnEnableSendAllMissionTipTimer(bar);
    }

    static inline void (*s_pfnSetMissionTipData)(KDialogBase* bar, int32_t missionId, const KBasicString& name,
                                                 int32_t save, int32_t front) = nullptr;
    static inline void (*s_pfnDelMissionTipData)(KDialogBase* bar, int32_t missionId, int32_t save) = nullptr;
    static inline void (*s_pfnAddMissionTipRequire)(KDialogBase* bar, int32_t missionId,
                                                    const SMissionRequireEntry& entry) = nullptr;
    static inline bool (*s_pfnIsMissionTip)(KDialogBase* bar, int32_t missionId) = nullptr;
    static inline int32_t (*s_pfnUpdateOpenedTipQuestID)(KDialogBase* bar, const std::vector<int32_t>& ids) = nullptr;
    static inline void (*s_pfnEnableSendAllMissionTipTimer)(KDialogBase* bar) = nullptr;

    // A map load or warp: the hide-players button follows the map (maps of
    // instance types 1, 7, 8 and 12 clear the flag); nothing without a bar.
    static void UpdateHidePlayerForMap(const SMapData* map) {
        if (KDialogBase* bar = FunctionBar(); bar && s_pfnUpdateHidePlayerForMap) s_pfnUpdateHidePlayerForMap(bar, map);
    }
    // Shows or hides the battleground status window.
    static void ShowBattleGroundStatus(int32_t show) {
        if (KDialogBase* bar = FunctionBar(); bar && s_pfnShowBattleGroundStatus) s_pfnShowBattleGroundStatus(bar, show);
    }
    // The battleground time (29/23, or 0 and 0 to stop): the status
    // window's clock takes total and remaining seconds.
    static void SetBattleTime(uint32_t total, uint32_t remaining) {
        if (KDialogBase* bar = FunctionBar(); bar && s_pfnSetBattleTime) s_pfnSetBattleTime(bar, total, remaining);
    }
    // The battleground score window's clock (seconds passed in the battle):
    // the status window's remaining time follows it.
    static void SetRemainTimeByPassedTime(double passed) {
        if (KDialogBase* bar = FunctionBar(); bar && s_pfnSetRemainTimeByPassedTime)
            s_pfnSetRemainTimeByPassedTime(bar, passed);
    }
    static inline void (*s_pfnSetBattleTime)(KDialogBase* bar, uint32_t total, uint32_t remaining) = nullptr;
    static inline void (*s_pfnSetRemainTimeByPassedTime)(KDialogBase* bar, double passed) = nullptr;
    static inline void (*s_pfnUpdateHidePlayerForMap)(KDialogBase* bar, const SMapData* map) = nullptr;
    static inline void (*s_pfnShowBattleGroundStatus)(KDialogBase* bar, int32_t show) = nullptr;
    // Whether the battleground status window is shown (false without a bar).
    static bool IsBattleGroundStatusShown() {
        KDialogBase* bar = FunctionBar();
        return bar && s_pfnIsBattleGroundStatusShown && s_pfnIsBattleGroundStatusShown(bar);
    }
    static inline bool (*s_pfnIsBattleGroundStatusShown)(KDialogBase* bar) = nullptr;

    // The item mall's balance refresh: the bar shows the BRX money.
    static void SetBRXMoney(int32_t amount) {
        if (KDialogBase* bar = FunctionBar(); bar && s_pfnSetBRXMoney) s_pfnSetBRXMoney(bar, amount);
    }
    static inline void (*s_pfnSetBRXMoney)(KDialogBase* bar, int32_t amount) = nullptr;

    static inline KDialogBase* (*s_pfnFunctionBar)() = nullptr;
    static inline void (*s_pfnRefreshTexts)(KDialogBase* bar) = nullptr;
    static inline void (*s_pfnRefreshMissionTipPos)(KDialogBase* bar) = nullptr;
    static inline void (*s_pfnResetMissionTipPanel)(KDialogBase* bar) = nullptr;

    // The battleground status window's total seconds (0 while its clock
    // does not run, and without a bar); the score window's clock runs only
    // while it is above 0.
    static double BattleGroundTotalTime() {
        KDialogBase* bar = FunctionBar();
        return bar && s_pfnBattleGroundTotalTime ? s_pfnBattleGroundTotalTime(bar) : 0.0;
    }
    static inline double (*s_pfnBattleGroundTotalTime)(KDialogBase* bar) = nullptr;
};
