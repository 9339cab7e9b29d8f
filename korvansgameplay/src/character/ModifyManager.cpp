/*
 * Turns a numbered update about a pawn into refreshes of the windows that show the changed data.
 * Each update is logged first, then dropped unless it concerns the main player and both the record
 * and NPC talk dialogs exist. StepsOf maps the update number to an ordered list of steps, and
 * RunStep carries them out one by one through hook classes, dialogs looked up by kind number and
 * function pointers that may be unset. The steps that report success are kept in m_vecLastSteps.
 */
#include "character/ModifyManager.h"

#include "base/AppearanceWindowHooks.h"
#include "base/CharacterSkillHooks.h"
#include "base/PawnHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/KOrvanDressUpDlg.h"
#include "character/KRolePage.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "base/MinimapHooks.h"
#include "base/OrvansDialogKinds_Maps.h"
#include "base/CharacterPawnHooks.h"
#include "base/KPlayerFace.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CModifyManager);

namespace {

using S = CModifyManager::EStep;

// Null while there is no window manager, so callers need only one null check. A dialog already
// marked destroyed is still returned; use Live where that matters.
KDialogBase* Present(uint16_t kind) {
    return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
}

// Narrows Present to dialogs not marked destroyed; a hidden one still counts.
KDialogBase* Live(uint16_t kind) {
    KDialogBase* dialog = Present(kind);
    return dialog && !dialog->IsDestroyed() ? dialog : nullptr;
}

// A live dialog that is on screen, or null.
KDialogBase* Shown(uint16_t kind) {
    KDialogBase* dialog = Live(kind);
    return dialog && !dialog->IsHidden() ? dialog : nullptr;
}

}  // namespace

// Asks the switch on each call instead of caching the kind, so the character-state steps follow
// its current setting.
uint16_t CModifyManager::CharStateDialogKind() {
    K_GUARD_BEGIN
    return CSysFunctionManager::IsSwitchOn(FO_ENABLEEXTNEWGAMEUI) ? 286 : 256;
    K_GUARD_END(u"CModifyManager::CharStateDialogKind")
}

// The order within each list is the order in which RecvAllUpdateMessage runs the steps, so
// rearranging one changes behaviour.
std::vector<CModifyManager::EStep> CModifyManager::StepsOf(int32_t type) {
    const std::vector<EStep> questsDirty{S::eStep_QuestMarks, S::eStep_DirtyBoth};
    switch (type) {
        case 0:
        case 1:
            return {S::eStep_StatePageHpMp, S::eStep_StateRenderString, S::eStep_Shortcut};
        case 2:
            return {S::eStep_Shortcut, S::eStep_EquipHole, S::eStep_PetFuseIcons, S::eStep_PetBot2Count};
        case 3:
            return {S::eStep_Shortcut, S::eStep_MapEquipDamage, S::eStep_StatePortrait, S::eStep_RingBar};
        case 4:
        case 6:
            return {S::eStep_Shortcut};
        case 5:
            // Type 5 is the list of type 9 with the record text colour put in front.
            return {S::eStep_RecordTextColour, S::eStep_QuestMarks, S::eStep_MapLevelPrompt, S::eStep_DirtyBoth};
        case 7:
            return {S::eStep_Shortcut, S::eStep_MobControl};
        case 9:
            return {S::eStep_QuestMarks, S::eStep_MapLevelPrompt, S::eStep_DirtyBoth};
        case 8:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 22:
        case 23:
        case 29:
        case 31:
        case 32:
            return questsDirty;
        case 15:
            return {S::eStep_QuestMarks, S::eStep_DirtyBoth, S::eStep_QuestSweep01};
        case 21:
            return {S::eStep_QuestMarks, S::eStep_MonsterQuests, S::eStep_DirtyBoth};
        case 25:
        case 26:
        case 27:
            return {S::eStep_BattleDetail};
        case 28:
            return {S::eStep_LifeSkillPage};
        case 30:
            // Type 30 does the work of types 40 and 41 together, the look first and the role
            // page's doll after it.
            return {S::eStep_LookRefresh, S::eStep_RolePageDoll};
        case 33:
            return {S::eStep_RecordTextColour, S::eStep_QuestMarks, S::eStep_DirtyBoth, S::eStep_QuestSweep01};
        case 34:
        case 35:
        case 36:
        case 37:
        case 38:
        case 39:
            // No DirtyBoth here: the TeamQuests step notifies the talk dialog itself, and the
            // record dialog gets no dirty notice for these types.
            return {S::eStep_QuestMarks, S::eStep_TeamQuests};
        case 40:
            return {S::eStep_LookRefresh};
        case 41:
            return {S::eStep_RolePageDoll};
        case 42:
            return {S::eStep_PetBots};
        case 43:
            return {S::eStep_QuestMarks, S::eStep_DirtyBoth, S::eStep_QuestSweep11};
        default:
            // Numbers without a case, such as 24, are accepted but run nothing.
            return {};
    }
}

void CModifyManager::UpdateUI(KPawnBase* pawn, int32_t updateType) {
    K_GUARD_BEGIN
    RecvAllUpdateMessage(pawn, updateType, 0);
    K_GUARD_END(u"CModifyManager::UpdateUI")
}

void CModifyManager::Destroy() {
    K_GUARD_BEGIN
    DeleteSelf();
    K_GUARD_END(u"CModifyManager::Destroy")
}

void CModifyManager::RecvAllUpdateMessage(KPawnBase* pawn, int32_t updateType, int32_t argument) {
    K_GUARD_BEGIN
    if (m_vecUpdates.size() >= kKeptUpdates) m_vecUpdates.erase(m_vecUpdates.begin());
    // Both logs are trimmed at the same limit and grow by one entry per call, so an index in one
    // matches the same index in the other. The oldest entry goes first.
    if (m_vecUpdateArguments.size() >= kKeptUpdates) m_vecUpdateArguments.erase(m_vecUpdateArguments.begin());
    m_vecUpdates.emplace_back(pawn, updateType);
    m_vecUpdateArguments.push_back(argument);
    // This check comes after the logging, so updates for null or other pawns are still in the log.
    if (!pawn || !SCharacterPawnHooks::MainPlayer(pawn)) return;
    if (!Present(kRecordDlg) || !Present(kNPCTalkDlg)) return;
    // Cleared only once the checks above have passed: an ignored update leaves the previous list
    // standing, while an out-of-range type leaves it empty.
    m_vecLastSteps.clear();
    if (updateType < 0 || updateType > kMaxUpdateType) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG: CModifyManager::RecvAllUpdateMessage() eUpdateType");
        return;
    }
    // A step that returns false is merely left out of the list; the steps after it still run.
    for (EStep step : StepsOf(updateType))
        if (RunStep(step, pawn, updateType, argument)) m_vecLastSteps.push_back(step);
    K_GUARD_END(u"CModifyManager::RecvAllUpdateMessage")
}

// Returns whether the step's work was done, false when a needed window, player or callback is
// absent. The update type matters only to the level prompt and the shortcuts, the argument only to
// the mission steps.
bool CModifyManager::RunStep(EStep step, KPawnBase* pawn, int32_t updateType, int32_t argument) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::Of(SPawnHooks::ActorOf(pawn));
    switch (step) {
        case S::eStep_StateRenderString:
            return s_pfnRefreshStateWindow && s_pfnRefreshStateWindow(kStateWindowRenderString);
        case S::eStep_StatePortrait:
            return s_pfnRefreshStateWindow && s_pfnRefreshStateWindow(kStateWindowDoll);
        case S::eStep_LookRefresh: {
            // The look's dolls in order: the gender change, the fitting
            // room, the state window's portrait, the hair-style window.
            SAppearanceWindowHooks::RefreshGenderChangeDoll();
            if (auto* room = dynamic_cast<KOrvanDressUpDlg*>(Live(KOrvanDressUpDlg::kKind))) room->OnPlayerLookChanged();
            // Held in a local so that the hair-style doll is refreshed whatever the outcome here.
            // The step's result reflects the portrait alone.
            const bool portrait = s_pfnRefreshStateWindow && s_pfnRefreshStateWindow(kStateWindowDoll);
            SAppearanceWindowHooks::RefreshHairStyleDoll();
            return portrait;
        }
        case S::eStep_DirtyBoth: {
            KDialogBase* record = Present(kRecordDlg);
            KDialogBase* talk = Present(kNPCTalkDlg);
            if (record) record->OnDirtyNotify();
            if (talk) talk->OnDirtyNotify();
            return record || talk;
        }
        case S::eStep_TeamQuests: {
            // The NPC talk dialog first, then the quests of the team and
            // guild requirements.
            if (KDialogBase* talk = Present(kNPCTalkDlg)) talk->OnDirtyNotify();
            // The result covers the mission callback only; the talk dialog has been notified even
            // when this is false.
            return player && s_pfnRunMissionStep && s_pfnRunMissionStep(step, player.Get(), argument);
        }
        case S::eStep_QuestMarks:
        case S::eStep_RecordTextColour:
        case S::eStep_QuestSweep01:
        case S::eStep_QuestSweep11:
        case S::eStep_MonsterQuests:
            // One callback serves all these steps and tells them apart by the step value passed to
            // it.
            return player && s_pfnRunMissionStep && s_pfnRunMissionStep(step, player.Get(), argument);
        case S::eStep_StatePageHpMp:
        case S::eStep_BattleDetail:
        case S::eStep_LifeSkillPage: {
            // The pages of the character-state dialog of the feature switch.
            KDialogBase* dialog = Live(CharStateDialogKind());
            return dialog && s_pfnRunHudStep && s_pfnRunHudStep(step, dialog);
        }
        case S::eStep_RolePageDoll: {
            KOrvanCharStateDlg* dialog = KOrvanCharStateDlg::Find();
            KRolePage* page = dialog ? dialog->GetRolePage() : nullptr;
            if (!page) return false;
            page->UpdatePlayerDoll(1);
            return true;
        }
        case S::eStep_RingBar: {
            KDialogBase* ring = Live(279);
            return ring && s_pfnRunHudStep && s_pfnRunHudStep(step, ring);
        }
        case S::eStep_MapEquipDamage: {
            return SMinimapHooks::UpdateEquipDamage(Present(eDialog_MapDlg));
        }
        // StepsOf lists this step for types 5 and 9 only, so testing for 9 is enough: 5 passes 0
        // and 9 passes 1. Another type given this step would pass 0.
        case S::eStep_MapLevelPrompt: {
            // A new level brings attribute points (type 5), a new job
            // level skill points (type 9).
            return SMinimapHooks::UpdateLevelUpPromptKind(Present(eDialog_MapDlg), updateType == 9 ? 1 : 0, 1);
        }
        case S::eStep_MobControl:
            return s_pfnRefreshPetWindows && s_pfnRefreshPetWindows(kMobControl, Live(1039), nullptr);
        case S::eStep_EquipHole: {
            // The window's kind depends on the region. A null result is still handed to the
            // callback, unlike in the ring bar step.
            KDialogBase* punch = Live(KSystemConfig::Instance()->IsEnglishRegion() ? 817 : 801);
            return s_pfnUpdateEquipHole && s_pfnUpdateEquipHole(punch);
        }
        case S::eStep_PetFuseIcons: {
            // The pet merge and soul-pact windows that exist, shown or not.
            if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE)) return false;
            return s_pfnRefreshPetWindows && s_pfnRefreshPetWindows(kPetFuseIcons, Live(1055), Live(1056));
        }
        case S::eStep_PetBot2Count: {
            // The pet bot's icon count only while the window is on screen;
            // a hidden one counts again as it shows.
            return s_pfnRefreshPetWindows && s_pfnRefreshPetWindows(kPetBot2Count, Shown(1051), nullptr);
        }
        case S::eStep_PetBots: {
            // Uses Present, so window 1051 is passed on even when hidden, whereas the count step
            // above passes it only while shown.
            return s_pfnRefreshPetWindows && s_pfnRefreshPetWindows(kPetBots, Present(1040), Present(1051));
        }
        // The cast loses nothing, since StepsOf gives this step only to types 0 to 4, 6 and 7.
        case S::eStep_Shortcut: {
            // The shortcut slots that follow this kind of data.
            return SCharacterSkillHooks::RefreshShortcutStateAll(player.GetPlayerShortcut(), uint16_t(updateType));
        }
    }
    // Every case above returns, so only a step value without a case gets here.
    return false;
    K_GUARD_END(u"CModifyManager::RunStep")
}
