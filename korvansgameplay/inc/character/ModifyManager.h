#pragma once
// CModifyManager: the one place that turns a change of the main player's
// data into the refresh of every window that shows it (docs/head-info.md).
//
// Handlers call RecvAllUpdateMessage (pawn, update type 0-43, argument)
// instead of refreshing windows themselves. Nothing happens for another
// pawn than the main player, nor before the main layout exists (the
// quest-record dialog 1030 and the NPC talk dialog 1024). Each type runs a
// fixed list of steps (StepsOf); a step whose window is missing is skipped.
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KDialogBase;
class KPawnBase;
class KPlayerBase;

class CModifyManager : public CManagerBase, public KSingleton<CModifyManager> {
    friend class KSingleton<CModifyManager>;

public:
    static constexpr int32_t kMaxUpdateType = 43;
    static constexpr uint16_t kRecordDlg = 1030;
    static constexpr uint16_t kNPCTalkDlg = 1024;

    // The refresh steps, in the order a type performs them.
    enum EStep : int32_t {
        eStep_StatePageHpMp,        // state page of the character-state dialog: UpdateHpMp
        eStep_StateRenderString,    // state window 258: UpdateRenderString
        eStep_Shortcut,             // the shortcut bar: RefreshShortcutStateAll (type)
        eStep_EquipHole,            // hole-punch dialog 801 / 817: UpdateEquipHole
        eStep_PetFuseIcons,         // pet merge 1055 and soul pact 1056 (ENABLEPETFUSE)
        eStep_PetBot2Count,         // pet-bot dialog 1051: RefreshIconCount
        eStep_MapEquipDamage,       // map 1793: UpdateEquipDamage
        eStep_StatePortrait,        // state window 258: doll reload and UpdatePlayerDoll
        eStep_RingBar,              // ring bar 279: RefreshUI
        eStep_RecordTextColour,     // quest record 1030: RefreshTextBtnColor
        eStep_QuestMarks,           // every NPC's quest mark
        eStep_MapLevelPrompt,       // map 1793: UpdateLevelUpPrompt (0 or 1 by type, 1)
        eStep_DirtyBoth,            // quest record and NPC talk dialogs dirty
        eStep_MobControl,           // mob control 1039: RefreshShortcutPic
        eStep_QuestSweep01,         // quest sweep (0, 1)
        eStep_QuestSweep11,         // quest sweep (1, 1)
        eStep_MonsterQuests,        // type 21: the quests of the monster argument
        eStep_TeamQuests,           // types 34-39: the team and guild requirement quests
        eStep_BattleDetail,         // life-skill or battlefield page: UpdateSubDetailData
        eStep_LifeSkillPage,        // life-skill page (or its extended form): OnUpdate
        eStep_LookRefresh,          // dolls of 271, 269, 258 and 261
        eStep_RolePageDoll,         // role page of the character-state dialog: UpdatePlayerDoll (1)
        eStep_PetBots,              // pet-bot dialogs 1040 and 1051: RefreshUI
    };
    // The steps of an update type, in order (docs/head-info.md); types 24
    // and those above 43 have none.
    static std::vector<EStep> StepsOf(int32_t updateType);
    // The character-state dialog of the feature switch ENABLEEXTNEWGAMEUI:
    // 286 when on, 256 when off.
    static uint16_t CharStateDialogKind();

    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // Refreshes the windows that show the data of the given type.
    void RecvAllUpdateMessage(KPawnBase* pawn, int32_t updateType, int32_t argument = 0);
    void UpdateUI(KPawnBase* pawn, int32_t updateType);
    void Destroy() override;

    // The calls received (pawn, type), the last 64 kept, and the steps the
    // last accepted call ran (the windows that were found).
    static constexpr size_t kKeptUpdates = 64;
    std::vector<std::pair<const void*, int32_t>> m_vecUpdates;
    std::vector<EStep> m_vecLastSteps;
    // The arguments of the kept calls, one per entry of m_vecUpdates.
    std::vector<int32_t> m_vecUpdateArguments;

    // The state window's refreshes the steps ask for: its part
    // kStateWindowRenderString (the render strings) or kStateWindowDoll
    // (the player's doll); true when the window was open. The window's source
    // (hud/KOrvanStateDlg.cpp) sets it when the program loads.
    static constexpr int32_t kStateWindowRenderString = 0;
    static constexpr int32_t kStateWindowDoll = 1;
    static inline bool (*s_pfnRefreshStateWindow)(int32_t part) = nullptr;
    // The pet windows' refreshes the steps ask for, of the dialogs the step
    // found (null when absent): kPetFuseIcons the fusion window's (first)
    // and the soul pact's (second) icons, kPetBot2Count the second bot
    // window's (first) counts, kPetBots both bot windows (first and second);
    // true when a window given was one to refresh. The pet windows' area
    // (pets/PetWindowRefresh_Set.cpp) sets it when the program loads.
    static constexpr int32_t kPetFuseIcons = 0;
    static constexpr int32_t kPetBot2Count = 1;
    static constexpr int32_t kPetBots = 2;
    static inline bool (*s_pfnRefreshPetWindows)(int32_t part, KDialogBase* first, KDialogBase* second) = nullptr;
    // kMobControl: the mob-control window's (first) shortcut pictures.
    static constexpr int32_t kMobControl = 3;
    // The mission steps (eStep_QuestMarks, eStep_RecordTextColour,
    // eStep_QuestSweep01, eStep_QuestSweep11, eStep_MonsterQuests,
    // eStep_TeamQuests) for the main player and the call's argument; true
    // when the service or window was there. The mission area
    // (missions/MissionManager_Hooks.cpp) sets it when the program loads.
    static inline bool (*s_pfnRunMissionStep)(EStep step, KPlayerBase* player, int32_t argument) = nullptr;
    // The steps of the character-state pages and the ring bar
    // (eStep_StatePageHpMp, eStep_BattleDetail, eStep_LifeSkillPage,
    // eStep_RingBar) on the dialog the step found (the character-state
    // dialog of the switch, or the ring bar); true when the page or window
    // was there. The windows' area (hud/KOrvanStateDlg.cpp) sets it.
    static inline bool (*s_pfnRunHudStep)(EStep step, KDialogBase* dialog) = nullptr;
    // eStep_EquipHole on the dialog the step found (the punch-hole window of
    // the region, or null): its UpdateEquipHole; true when it was that
    // window. The item area (items/EquipHoleStep_Set.cpp) sets it when the
    // program loads.
    static inline bool (*s_pfnUpdateEquipHole)(KDialogBase* dialog) = nullptr;

private:
    CModifyManager() = default;
    // One step: true when its window (or service) was there.
    bool RunStep(EStep step, KPawnBase* pawn, int32_t updateType, int32_t argument);
};
