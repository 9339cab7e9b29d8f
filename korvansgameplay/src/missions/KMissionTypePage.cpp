/*
 * Connects a list of missions with a pane that shows the selected one. InitWindow must bind both
 * children first; afterwards InsertMission and RemoveMission maintain the list, and
 * UpdateMissionDetailByClick rebuilds the pane from the selected line, the quest record and the
 * player's progress. That rebuild also stores the mission as the player's current quest, which the
 * reward view's bonus check reads later. Ids added by InsertMission are remembered, so that
 * RemoveMissionNotYetAccept can take out those the player did not accept.
 */
#include "missions/KMissionTypePage.h"

#include <cmath>

#include "core/KException.h"
#include "MissionViewText.h"
#include "missions/KMissionDetail.h"
#include "missions/KMissionListBox.h"
#include "missions/KMissionRequire.h"
#include "missions/KMissionReward.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/NPCClientQuestManager.h"
#include "missions/PlayerMissionState.h"
#include "base/KPlayerFace.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMissionTypePage, KPropertyPageBase, 0)

namespace {
// Put in front of the mission's name in the announcement of InsertMission.
constexpr uint32_t kInsertedString = 7008;
// The label that introduces the completing NPC under the objective.
constexpr uint32_t kCompleteNpcString = 7096;
}  // namespace

void KMissionTypePage::class_PropertiesSetup() {}

// The children are found by position, list first and detail second, so the layout must keep that
// order. Each is also checked for its kind before the cast. A child that is missing or of another
// kind leaves its pointer as it was, which is why the other methods test both pointers.
void KMissionTypePage::InitWindow() {
    K_GUARD_BEGIN
    if (m_vecChild.Count() > 0 && m_vecChild[0]->IsKindOf(KRUNTIME_CLASS(KMissionListBox)))
        m_pMissionListBox = static_cast<KMissionListBox*>(m_vecChild[0]);
    if (m_vecChild.Count() > 1 && m_vecChild[1]->IsKindOf(KRUNTIME_CLASS(KMissionDetail)))
        m_pMissionDetail = static_cast<KMissionDetail*>(m_vecChild[1]);
    // Read once here and reused each time an objective is composed.
    m_strCompleteNpcLabel = MissionViews::Text(kCompleteNpcString);
    K_GUARD_END(u"KMissionTypePage::InitWindow")
}

void KMissionTypePage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KMissionTypePage::RenderWindow")
}

int KMissionTypePage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    // The list's scroll position is reset only while the pane shows no mission, which is id 0.
    // With a mission on display the player returns to the place where the list was left.
    if (shown && m_pMissionDetail && m_pMissionDetail->m_nMissionID == 0 && m_pMissionListBox)
        m_pMissionListBox->ResetScrollPos();
    return result;
    K_GUARD_END(u"KMissionTypePage::OnShowWindow")
}

// The line belongs to the list box. The result is null when there is no list or when the list
// reports no selected line.
SMISSIONLISTBOXINFO* KMissionTypePage::GetSelectedMission() {
    K_GUARD_BEGIN
    return m_pMissionListBox ? m_pMissionListBox->GetSelectLine() : nullptr;
    K_GUARD_END(u"KMissionTypePage::GetSelectedMission")
}

// A mission without a quest record is neither listed nor announced, since class, level and name
// all come from that record.
void KMissionTypePage::InsertMission(uint32_t missionId, int32_t state, int32_t announce) {
    K_GUARD_BEGIN
    const SQuestMsgData* quest = nullptr;
    if (!CMissionMsgManager::Exists() || CMissionMsgManager::Instance()->GetQuestData(missionId, quest) != 0 || !quest)
        return;
    // A result of 0 means that the list took the line. Only then is the id remembered, so
    // RemoveMissionNotYetAccept later deals with just the lines that were really added through
    // here.
    if (m_pMissionListBox &&
        m_pMissionListBox->AddMission(quest->strClass, missionId, quest->nLevel, quest->strName, quest->nClassType,
                                      state) == 0)
        m_vecInsertedMissionID.PushBack(missionId);
    // The announcement does not depend on the list: it appears even if the list refused the line
    // or the page has no list.
    if (announce && CStringInfoManager::Exists()) {
        const KBasicString line = MissionViews::Text(kInsertedString) + quest->strName;
        CStringInfoManager::Instance()->ShowColorGameMessage(0xFFFFFF, line.c_str());
    }
    K_GUARD_END(u"KMissionTypePage::InsertMission")
}

// The id is not taken out of m_vecInsertedMissionID, which lets RemoveMissionNotYetAccept call
// this while it walks that list.
void KMissionTypePage::RemoveMission(uint32_t missionId) {
    K_GUARD_BEGIN
    if (!m_pMissionListBox) return;
    SMISSIONLISTBOXINFO* selected = m_pMissionListBox->GetSelectLine();
    // The selected line is examined before the discard, because the pointer refers to an entry of
    // the list that may be about to go. The pane is emptied only if it belongs to the mission
    // being removed.
    if (selected && selected->dwMissionID == missionId && m_pMissionDetail) m_pMissionDetail->ClearDetailData();
    m_pMissionListBox->DiscardMission(missionId);
    m_pMissionListBox->ResetScrollPos();
    K_GUARD_END(u"KMissionTypePage::RemoveMission")
}

// Takes back the lines of missions that were inserted but not accepted.
void KMissionTypePage::RemoveMissionNotYetAccept() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    for (int32_t i = m_vecInsertedMissionID.Count() - 1; i >= 0; --i) {
        const uint32_t id = m_vecInsertedMissionID[i];
        // Accepted missions keep their line. Without a player nothing can count as accepted, so
        // all remembered lines are removed.
        if (player && player.CheckMissionID(uint16_t(id))) continue;
        RemoveMission(id);
    }
    // The ids of accepted missions are forgotten too, so a later call no longer considers them.
    m_vecInsertedMissionID.Resize(0);
    K_GUARD_END(u"KMissionTypePage::RemoveMissionNotYetAccept")
}

// Names the player whose progress the detail shows. It may be null, and the rebuild then leaves
// out the requirements and the timer and shows the rewards unscaled.
KPlayerBase* KMissionTypePage::DetailPlayer() const {
    K_GUARD_BEGIN
    return KPlayerFace::MainPlayer().Get();
    K_GUARD_END(u"KMissionTypePage::DetailPlayer")
}

// Rebuilds the pane for the selected line. A missionId of 0 accepts whatever line is selected;
// another value must match it. With mission 120 selected, 0 and 120 rebuild the pane while 121
// changes nothing.
void KMissionTypePage::UpdateMissionDetailByClick(int32_t state, uint32_t missionId) {
    K_GUARD_BEGIN
    SMISSIONLISTBOXINFO* line = GetSelectedMission();
    if (!line || (missionId != 0 && missionId != line->dwMissionID) || !m_pMissionDetail) return;
    const uint16_t id = uint16_t(line->dwMissionID);
    const KPlayerFace player(DetailPlayer());
    // Stored before the quest record is looked up, so the current quest follows the selection even
    // if there is no record. IsRightSelectedItemIDBonus judges the chosen reward against this id.
    if (player) player.MissionState()->m_wCurrentQuestID = id;
    KMissionDetail* detail = m_pMissionDetail;
    if (detail->m_pReward) detail->m_pReward->m_wMissionID = id;
    const SQuestMsgData* quest = nullptr;
    if (CMissionMsgManager::Exists() && CMissionMsgManager::Instance()->GetQuestData(id, quest) == 0 && quest) {
        // The calls below add to the pane, so the previous mission's entries have to be cleared
        // first.
        detail->ClearDetailData();
        detail->m_nMissionID = id;
        // Set a second time so that the reward view names this mission whatever the clear left in
        // it.
        if (detail->m_pReward) detail->m_pReward->m_wMissionID = id;
        // The line takes the same state as the mark beside the name, which keeps list and pane in
        // agreement.
        line->nState = state;
        detail->SetName(quest->strName, SMISSIONLISTBOXINFO::CompletionMark(state));
        detail->SetDescript(quest->strExpression);

        // The objective, with where the completing NPC stands.
        KBasicString objective = quest->strObjective;
        // A random group mission has no completing NPC named while missions can be accepted
        // without one, so the objective then stays as written.
        const bool randomNoNpc = MissionViews::SwitchOn(FO_ENABLENONPCMISSIONACCEPT) && CMissionManager::Exists() &&
                                 CMissionManager::Instance()->IsRandomGroupMission(id);
        if (LinksMissionPlaces() && MissionViews::SwitchOn(FO_ENABLEMISSIONAUTOFINDPATH) && !randomNoNpc &&
            CMissionManager::Exists() && CNPCManager::Exists()) {
            SNPCData* npc = nullptr;
            const uint16_t npcId = CMissionManager::Instance()->GetCompleteMissionNpcID(id);
            if (CNPCManager::Instance()->GetNPCData(npcId, npc) == 0 && npc) {
                SMapData* map = nullptr;
                // The label is added as soon as the NPC is known. With map data the name becomes a
                // link carrying scene and coordinates; otherwise the plain name follows.
                objective += KBasicString(u"\n\n") + m_strCompleteNpcLabel;
                if (CMapManager::Exists() &&
                    CMapManager::Instance()->GetMapDataByIDNum(uint32_t(npc->m_nSceneID), map) == 0 && map) {
                    if (MissionViews::IsEnglishRegion()) objective += u"  ";
                    objective += KMissionRequire::MapLink(uint32_t(npc->m_nSceneID), npc->m_nX, npc->m_nY, npc->m_strName);
                } else {
                    objective += npc->m_strName;
                }
            }
        }
        detail->SetObjective(objective);

        // Requirements, entry by entry across the groups. An evaluation that
        // stops at a requirement it cannot answer keeps the entries it
        // filled before, and those are listed.
        if (player) {
            SMissionRequireState require;
            player.QueryMissionCompleteByQuest(id, nullptr, require);
            {
                // Both the page and the path-finding switch must allow links. If either does not,
                // kinds 0 and 30 are written as composed text instead.
                const bool links = LinksMissionPlaces() && MissionViews::SwitchOn(FO_ENABLEMISSIONAUTOFINDPATH);
                // An entry whose text can't be composed is left out without a message.
                auto composed = [&](const SMissionRequireEntry& e, int32_t required, int32_t current) {
                    KBasicString text;
                    if (player.ComposeMissionCompleteByQuest(text, id, e, 0, -1) == 0)
                        detail->AddRequire(text, required, current, e.bComplete == 1);
                };
                // The outer loop runs over positions and the inner one over groups, so the first
                // entry of each group comes before the second entry of any. Groups hold ten
                // entries each: position 2 of group 6 is entry 62.
                for (int32_t i = 0; i < 10; ++i) {
                    for (int32_t group : {0, 1, 6, 2, 3, 5}) {
                        const SMissionRequireEntry& e = require.arrEntry[size_t(group * 10 + i)];
                        // Only the value 1 counts as fulfilled; other values are shown as open.
                        const int32_t done = e.bComplete == 1;
                        if (!ShowsRequireEntry(group, e.nKind)) continue;
                        switch (e.nKind) {
                            case 1:
                                // Item requirements are listed from group 0 alone. In the other
                                // groups this kind is passed over.
                                if (group == 0) detail->AddRequireItem(uint32_t(e.nKey), e.nRequired, e.nCurrent, done);
                                break;
                            case 0:
                                if (links) detail->AddRequire(e.nKey, e.nRequired, e.nCurrent, done);
                                else composed(e, e.nRequired, e.nCurrent);
                                break;
                            case 30:
                                if (links) detail->AddRequire_MapKill(uint32_t(e.nKey), e.nRequired, e.nCurrent, done);
                                else composed(e, e.nRequired, e.nCurrent);
                                break;
                            case 2: case 10: case 11: case 13: case 14: case 15:
                                composed(e, e.nRequired, e.nCurrent);
                                break;
                            case 4: case 5: case 6: case 7: case 8: case 9:
                                // These kinds are listed with 0 of 0, so no counts from the entry
                                // reach the pane.
                                composed(e, 0, 0);
                                break;
                            default: break;
                        }
                    }
                }
            }
        }

        // Rewards.
        detail->ClearReward();
        KMissionReward* reward = detail->m_pReward;
        // Applies the player's mission bonus if it is granted for this kind of reward, and
        // otherwise returns the amount unchanged. The kinds used below are 0 for items, 1 for
        // experience, 2 for job experience and 3 for money. For items the item id is passed along
        // as well.
        auto scaled = [&](int32_t amount, int32_t kind, int32_t value) {
            if (player && player.GetBonusRemunration(kind, value)) return int32_t(player.GetMissionBonus(uint32_t(amount)));
            return amount;
        };
        for (const SQuestCondition& c : quest->vecReward) {
            const int32_t value = int32_t(c.nValue);
            const int32_t count = int32_t(c.nCount);
            // A reward kind this page does not show is skipped, with a debug message as the only
            // trace.
            if (!ShowsRewardKind(c.byType)) {
                MissionViews::Debug(u"DEBUG: KMissionListBox::OnCommand()");
                continue;
            }
            switch (c.byType) {
                case 16:
                case 17:
                    // An item that is currently disabled as a reward is left out. Type 16 is one
                    // the player chooses from; type 17 is given in any case.
                    if (!CMissionManager::CheckEnableMissionRewardItem(uint32_t(value))) break;
                    if (c.byType == 16)
                        detail->AddSelectGetItem(uint32_t(value), uint16_t(scaled(count, 0, value)), 0, 0, 0);
                    else
                        detail->AddAlwaysGetItem(uint32_t(value), uint16_t(scaled(count, 0, value)), 0, 0, 0);
                    break;
                case 18: detail->SetMoney(scaled(value, 3, 0), count); break;
                case 19:
                case 20: {
                    int32_t amount = scaled(value, c.byType == 19 ? 1 : 2, 0);
                    // The difficulty reduction works on the amount that already includes the
                    // bonus, for both kinds of experience.
                    if (CMissionManager::Exists())
                        amount = CMissionManager::Instance()->MinusMissionExp4Difficulty(amount, id);
                    if (c.byType == 19) detail->SetExp(amount);
                    else detail->SetJobExp(amount);
                    break;
                }
                case 21:
                    // Here the bonus applies whenever there is a player, without the question per
                    // kind that scaled asks.
                    detail->SetDeityKeyChip(player ? int32_t(player.GetMissionBonus(uint32_t(value))) : value);
                    break;
                case 22:
                    detail->AddDeityKeyID(player ? int32_t(player.GetMissionBonus(uint32_t(value))) : value);
                    break;
                case 23: detail->SetMargin(value, count, c.byCountType); break;
                case 24: detail->SetBonusMonsterBookLevelUp(1); break;
                case 25:
                    // The extra bonuses go straight to the reward view and not through the pane,
                    // so each of these cases has to test the pointer itself.
                    if (reward) reward->SetBonusExp(scaled(value, 1, 0), count, c.byCountType);
                    break;
                case 26:
                    if (reward) reward->SetBonusJobExp(scaled(value, 2, 0), count, c.byCountType);
                    break;
                case 27:
                    if (reward) {
                        reward->SetBonusMoney(scaled(value, 3, 0), c.byCountType, c.byCountValue);
                        reward->SetBonusMoneyKind(0);
                    }
                    break;
                case 28:
                    if (reward)
                        reward->AddAlwaysGetItem(uint32_t(value), uint16_t(scaled(count, 0, value)), 1, c.byCountType,
                                                 c.byCountValue);
                    break;
                case 29:
                    // Hands over to the random round bonus, which shows nothing while its switch
                    // is off.
                    if (MissionViews::SwitchOn(FO_ENABLENEWRANDOMMISSION))
                        detail->SetMissionRandomBonusReward(value, detail->m_nMissionID);
                    break;
                default: MissionViews::Debug(u"DEBUG: KMissionListBox::OnCommand()"); break;
            }
        }

        // Remaining time of a timed mission.
        const SMISSIONATTR* attr = nullptr;
        const bool timed = CNPCClientQuestManager::Exists() && CNPCClientQuestManager::Instance()->IsTimerMission(id);
        // The time is shown only while the mission's timer runs. Accept types below 2 use timer 0
        // with the fixed record; higher types use timer 1 with the record in slot type - 2, so
        // type 2 reads slot 0. The float is rounded to the nearest whole number: 59.6 becomes 60.
        if (player && timed && CMissionManager::GetMissionAttrByID(id, attr) == 0 && attr) {
            if (attr->nAcceptType < 2) {
                if (player.MissionState()->m_FixMissionDataExt.byTimerRunning)
                    detail->SetTimeRemain(uint32_t(std::lround(player.MissionState()->m_afMissionTimer[0])));
            } else if (const SMissionDataExt* ext = player.GetUnfixMissionDataExt(attr->nAcceptType - 2)) {
                if (ext->byTimerRunning)
                    detail->SetTimeRemain(uint32_t(std::lround(player.MissionState()->m_afMissionTimer[1])));
            }
        }
    }
    // Runs after everything has been added, since the height depends on the entries. It also runs
    // when no quest record was found.
    detail->CalcTotalHeight();
    OnDirtyNotify();
    K_GUARD_END(u"KMissionTypePage::UpdateMissionDetailByClick")
}
