// The mission data's answers to the areas at the pawns' level
// (base/MissionHooks.h), set when the program loads.
#include "base/KPlayerFace.h"
#include "base/MissionHooks.h"
#include "character/ModifyManager.h"
#include "missions/KOrvanRecordDlg.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "pawn/MissionRequire.h"

static_assert(SMissionHooks::kNoQuestState == CMissionManager::kNoQuestState, "one no-quest state");

namespace {

const bool g_bMissionHooksSet =
    (SMissionHooks::s_pfnHasMission =
         [](int32_t missionId) {
             const SMISSIONATTR* attr = nullptr;
             return CMissionManager::Exists() && CMissionManager::GetMissionAttrByID(missionId, attr) == 0 && attr;
         },
     SMissionHooks::s_pfnGoldTypeText = &CMissionManager::GetMissionGoldTypeString,
     SMissionHooks::s_pfnHasFollowMissionOfNpc =
         [](uint16_t npcId) {
             return CMissionManager::Exists() && CMissionManager::Instance()->CheckExistFollowMissionByNPCID(npcId) == 100;
         },
     SMissionHooks::s_pfnIsQuestStatus =
         [](int32_t npcId, uint8_t state) {
             return CMissionManager::Exists() && CMissionManager::Instance()->IsQuestStatus(npcId, state) != 0;
         },
     SMissionHooks::s_pfnNpcQuestState =
         [](int32_t index) -> uint8_t {
             return CMissionManager::Exists() ? CMissionManager::Instance()->GetNpcQuestState(index)
                                              : SMissionHooks::kNoQuestState;
         },
     SMissionHooks::s_pfnSetNpcQuestState =
         [](int32_t index, uint8_t state) {
             if (CMissionManager::Exists()) CMissionManager::Instance()->SetNpcQuestState(index, state);
         },
     SMissionHooks::s_pfnNpcQuestStateTmp =
         [](int32_t index) -> uint8_t {
             return CMissionManager::Exists() ? CMissionManager::Instance()->GetNpcQuestStateTmp(index)
                                              : SMissionHooks::kNoQuestState;
         },
     SMissionHooks::s_pfnQuestMatchLines =
         [](uint16_t npcId, std::vector<KBasicString>& lines) {
             if (CMissionManager::Exists()) CMissionManager::Instance()->DebugCheckMatchQuest(npcId, lines);
         },
     true);

}  // namespace

// ---------------------------------------------------------------- the character data's mission steps

namespace {

// The quest log's line of a quest takes the quest's requirement state again
// (a fresh record from the player's stored progress). A quest that does not
// evaluate (no quest data, a requirement that cannot be counted) is told
// too, with the record as the evaluation left it: not complete, so a line
// never keeps reading complete after its quest stopped evaluating.
void RefreshQuestLine(KPlayerFace player, KOrvanRecordDlg& log, uint16_t quest, int32_t quiet, int32_t redraw) {
    SMissionRequireState state;
    player.QueryMissionCompleteByQuest(quest, nullptr, state);
    log.UpdateMissionComplete(quest, state.nOverallState, quiet, redraw);
}

// Every quest of the player's three mission lists (free slots skipped).
template <class F>
void EachQuest(KPlayerFace player, F&& each) {
    for (int32_t list = 0; list < 3; ++list) {
        const SPlayerMissionData* missions = player.GetMissionData(list);
        if (!missions) continue;
        for (uint16_t quest : missions->wMissionID)
            if (quest != 0) each(quest);
    }
}

bool RunMissionStep(CModifyManager::EStep step, KPlayerBase* pawn, int32_t argument) {
    const KPlayerFace player(pawn);
    using S = CModifyManager::EStep;
    KOrvanRecordDlg* log = KOrvanRecordDlg::Find();
    switch (step) {
        case S::eStep_QuestMarks:
            if (!CMissionManager::Exists()) return false;
            CMissionManager::Instance()->UpdateAllNpcQuestState();
            return true;
        case S::eStep_RecordTextColour:
            if (!log) return false;
            log->RefreshTextBtnColor();
            return true;
        case S::eStep_QuestSweep01:
        case S::eStep_QuestSweep11: {
            if (!log || !player) return false;
            const int32_t quiet = step == S::eStep_QuestSweep11 ? 1 : 0;
            EachQuest(player, [&](uint16_t quest) { RefreshQuestLine(player, *log, quest, quiet, 1); });
            return true;
        }
        case S::eStep_MonsterQuests: {
            // The quests that count the monster (requirement entries 20 to
            // 29 of kind 4 or 5).
            if (!log || !player) return false;
            SMissionRequireState monster;
            if (player.QueryMissionCompleteByMonster(argument, monster) != 0) return true;
            for (int32_t e = 20; e < 30; ++e) {
                const int32_t kind = monster.arrEntry[size_t(e)].nKind;
                if (kind == 4 || kind == 5) RefreshQuestLine(player, *log, monster.wMissionID, 0, 1);
            }
            return true;
        }
        case S::eStep_TeamQuests: {
            // The quests with a team, raid or guild requirement (kinds 6 to
            // 11); the log is redrawn once when one was refreshed.
            if (!player || !log || !CMissionMsgManager::Exists()) return false;
            bool refreshed = false;
            EachQuest(player, [&](uint16_t quest) {
                SMissionRequireState state;
                player.QueryMissionCompleteByQuest(quest, nullptr, state);
                const SQuestMsgData* data = nullptr;
                if (CMissionMsgManager::Instance()->GetQuestData(quest, data) != 0 || !data) return;
                for (const SQuestCondition& condition : data->vecRequest)
                    if (condition.byType >= 6 && condition.byType <= 11) {
                        log->UpdateMissionComplete(quest, state.nOverallState, 1, 0);
                        refreshed = true;
                    }
            });
            if (refreshed) log->OnDirtyNotify();
            return true;
        }
        default:
            return false;
    }
}

const bool g_bMissionStepsSet = (CModifyManager::s_pfnRunMissionStep = &RunMissionStep, true);

}  // namespace
