// The function bar's list of tracked mission tips: adding, removing and
// moving missions, laying the tips out in the outer panel, refreshing their
// lines and completion marks, and telling the server (56/22) or saving the
// order (QUESTTIPSAVE).
#include "hud/KOrvanFunctionDlg.h"

#include "base/GamePlaySettings.h"
#include "base/KPlayerFace.h"
#include "base/MissionTipHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KConfigTokenBase.h"
#include "hud/KMissionTip.h"
#include "hud/KTotalMissionTipControlPanel.h"
#include "input/InputManager.h"
#include "ui/KWindowManager.h"

namespace {

// The switch decides where the list is kept. While it is on, SendMissionTipChange and
// SendAllMissionTip report to the server and SaveOpenedTipQuestID does nothing; while it is off it
// is the other way round. Callers can therefore call both ways without testing it.
bool ListNewTips() { return CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMISSIONTIP); }

void ListShowTip(KWindowBase* tip, bool show) {
    if (tip) tip->ShowWindow(show ? eShow_Show : eShow_Hide, 0);
}

// The record of 56/22 holds at most this many ids.
constexpr size_t kListTipRecordIds = 128;

}  // namespace

// Single changes are held back while the delay set by EnableSendAllMissionTipTimer is running.
void KOrvanFunctionDlg::SendMissionTipChange(uint8_t kind, int32_t missionId) {
    K_GUARD_BEGIN
    if (!ListNewTips() || m_dSendAllTipsTimer > 0.0) return;
    // The record carries 16-bit ids. An id that passed the range check of SetMissionTipData fits
    // without loss.
    KPlayerFace::C2SSetMissionTip(kind, std::vector<uint16_t>{uint16_t(missionId)});
    K_GUARD_END(u"KOrvanFunctionDlg::SendMissionTipChange")
}

// -1 marks a free tip in the list, so a question for -1 is answered with no even while free tips
// exist.
int32_t KOrvanFunctionDlg::IsMissionTip(int32_t missionId) const {
    K_GUARD_BEGIN
    for (KMissionTip* tip : m_vecMissionTip)
        if (tip && tip->GetMissionID() == missionId && missionId != -1) return 1;
    return 0;
    K_GUARD_END(u"KOrvanFunctionDlg::IsMissionTip")
}

// Used tips stand before free ones, so the index of the first free tip is also the number of used
// ones. With the ids 12, 40, -1, -1 the result is 2; with no free tip it is the length of the
// list.
int32_t KOrvanFunctionDlg::GetMissionTipCount() const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecMissionTip.Count(); ++i)
        if (!m_vecMissionTip[i] || m_vecMissionTip[i]->GetMissionID() == -1) return i;
    return m_vecMissionTip.Count();
    K_GUARD_END(u"KOrvanFunctionDlg::GetMissionTipCount")
}

int32_t KOrvanFunctionDlg::GetMissionTipIndex(const KWindowBase* tip) const {
    K_GUARD_BEGIN
    if (!tip) return -1;
    for (int32_t i = 0; i < m_vecMissionTip.Count(); ++i)
        if (m_vecMissionTip[i] == tip) return i;
    return -1;
    K_GUARD_END(u"KOrvanFunctionDlg::GetMissionTipIndex")
}

// Works as a toggle: a mission that already has a tip loses it, and front plays no part then. A
// new mission is added only after the player's mission check has passed.
void KOrvanFunctionDlg::SetMissionTipData(int32_t missionId, const KBasicString& questName, int32_t save,
                                          int32_t front) {
    K_GUARD_BEGIN
    if (IsMissionTip(missionId)) {
        DelMissionTipData(missionId, save);
        return;
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The range is tested before the cast to 16 bits. Without that, 65537 would be cut to 1 and
    // checked as a different mission.
    if (!player || missionId < 0 || missionId > 0xFFFF || !player.CheckMissionID(uint16_t(missionId))) {
        CLogManager::Instance()->LogMessage(
            LOG_WARNING, kLogCategory,
            u"KOrvanFunctionDlg::SetMissionTipData()  CheckMissionID( MissionID=%d ), MissionTip Add Mission ERROR! \n",
            missionId);
        return;
    }
    AddMissionTipData(missionId, questName, save, front);
    if (DebugMessageLevel != kDebugMessageLevelOff && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG.KOrvanFunctionDlg::SetMissionTipData FULL()");
    K_GUARD_END(u"KOrvanFunctionDlg::SetMissionTipData")
}

// Takes the first free tip of the list and makes a new window only when all are in use. The result
// is 1 on each path, also when no tip could be made, so it does not tell whether the mission was
// added.
int32_t KOrvanFunctionDlg::AddMissionTipData(int32_t missionId, const KBasicString& questName, int32_t save,
                                             int32_t front) {
    K_GUARD_BEGIN
    // A timed mission is the one the remaining-time tip counts down.
    if (m_pRemainTimeTip && SMissionTipHooks::IsTimedMission(missionId)) m_pRemainTimeTip->SetMissionID(missionId);
    const int32_t free = GetMissionTipCount();
    if (free < m_vecMissionTip.Count()) {
        KMissionTip* tip = m_vecMissionTip[free];
        tip->SetMissionID(missionId);
        tip->SetQuestName(questName);
        // The tip is filled first and then moved to the front, which pushes the other used tips
        // back by one place.
        if (front) MoveMissionTipIndexTo(free, 0);
        RefreshMissionTipPos();
        SendMissionTipChange(front ? eMissionTipPacket_AddFront : eMissionTipPacket_AddBack, missionId);
    } else if (m_pMissionTipPanel) {
        // The window is made with height 0; RefreshMissionTipPos works out its height and place
        // once it is in the list.
        KWindowBase* made = m_pMissionTipPanel->AddClientWindow(u"KMissionTip", 0, 0, 206, 0, 0, 1);
        if (!made || !made->IsKindOf(KRUNTIME_CLASS(KMissionTip))) {
            // A window of another class must not reach the cast below, so it is taken out of the
            // panel again.
            if (made) m_pMissionTipPanel->DelClientWindow(made);
            return 1;
        }
        auto* tip = static_cast<KMissionTip*>(made);
        tip->SetMissionID(missionId);
        tip->SetQuestName(questName);
        // InsertAt gives the address of the newly opened place, which is filled through that
        // pointer. Adding at the back is right here because this branch runs only when there is no
        // free tip the new one would land behind.
        if (front)
            *m_vecMissionTip.InsertAt(0) = tip;
        else
            m_vecMissionTip.PushBack(tip);
        SendMissionTipChange(front ? eMissionTipPacket_AddFront : eMissionTipPacket_AddBack, missionId);
        RefreshMissionTipPos();
    }
    if (save) SaveOpenedTipQuestID();
    return 1;
    K_GUARD_END(u"KOrvanFunctionDlg::AddMissionTipData")
}

// The tip's window is not destroyed. It is emptied and put at the end of the list, where
// AddMissionTipData finds it for the next mission. A mission without a tip changes nothing.
void KOrvanFunctionDlg::DelMissionTipData(int32_t missionId, int32_t save) {
    K_GUARD_BEGIN
    int32_t at = -1;
    for (int32_t i = 0; i < m_vecMissionTip.Count() && at < 0; ++i)
        if (m_vecMissionTip[i]->GetMissionID() == missionId) at = i;
    // -1 would match a free tip, so it is turned away before anything is sent.
    if (at < 0 || missionId == -1) return;
    SendMissionTipChange(eMissionTipPacket_Remove, missionId);
    KMissionTip* tip = m_vecMissionTip[at];
    tip->ClearData();
    // Taking the tip out and adding it at the end closes the gap, which keeps the used tips in
    // front as GetMissionTipCount needs. Removing 5 from 5, 7, 9 leaves 7, 9 and the emptied tip.
    m_vecMissionTip.RemoveAt(at);
    m_vecMissionTip.PushBack(tip);
    if (save) SaveOpenedTipQuestID();
    K_GUARD_END(u"KOrvanFunctionDlg::DelMissionTipData")
}

// Moves by inserting a second entry at the target and then removing the old one. The target counts
// places before the removal: in A B C D, moving 2 to 0 gives C A B D, while moving 0 to 2 gives B
// A C D. A negative target means behind the last used tip.
void KOrvanFunctionDlg::MoveMissionTipIndexTo(int32_t from, int32_t to) {
    K_GUARD_BEGIN
    const int32_t length = m_vecMissionTip.Count();
    if (from == to || from < 0 || from >= length) return;
    if (to < 0) to = GetMissionTipCount();
    if (to > length) return;
    KMissionTip* moved = m_vecMissionTip[from];
    *m_vecMissionTip.InsertAt(to) = moved;
    // An insertion before the old entry shifts that entry back by one, so the index to remove has
    // to follow it.
    if (to < from) ++from;
    m_vecMissionTip.RemoveAt(from);
    SaveOpenedTipQuestID();
    K_GUARD_END(u"KOrvanFunctionDlg::MoveMissionTipIndexTo")
}

void KOrvanFunctionDlg::RefreshMissionTipPos() {
    K_GUARD_BEGIN
    ++m_nMissionTipRefreshes;
    if (!m_pMissionTipPanel) return;
    const int32_t bottom = m_pMissionTipPanel->m_nHeight;
    // The layout starts at 21 and runs downwards, with the remaining-time tip first. A tip is
    // shown only if its lower edge lies above the panel's bottom. In a panel 100 high, a time tip
    // of 40 ends at 61, a mission tip of 30 ends at 91 and is shown, and the next one of 30 would
    // end at 121 and is hidden.
    int32_t y = 21;
    if (m_pRemainTimeTip && m_pRemainTimeTip->m_pControlPanel && m_pRemainTimeTip->m_pControlPanel->m_bExpanded) {
        if (m_pRemainTimeTip->m_bShowRemainTime) {
            m_pRemainTimeTip->CalcHeight();
            if (KWindowManager::Exists() && CInputManager::Exists()) {
                const SClientPoint cursor = CInputManager::Instance()->m_ptCursor;
                KWindowManager::Instance()->m_ptCursor = KPoint{cursor.x, cursor.y};
            }
            m_pRemainTimeTip->MoveTo(0, 21, 0);
            y = 21 + m_pRemainTimeTip->m_nHeight;
            ListShowTip(m_pRemainTimeTip, y < bottom);
        } else {
            ListShowTip(m_pRemainTimeTip, false);
        }
    }
    for (KMissionTip* tip : m_vecMissionTip) {
        if (tip->GetMissionID() == -1) {
            ListShowTip(tip, false);
            continue;
        }
        // The height is worked out first, because the place of the next tip and the test against
        // the bottom both build on it.
        tip->CalcHeight();
        tip->MoveTo(0, y, 0);
        y += tip->m_nHeight;
        ListShowTip(tip, y < bottom);
    }
    RefreshMissionTipComplete();
    K_GUARD_END(u"KOrvanFunctionDlg::RefreshMissionTipPos")
}

void KOrvanFunctionDlg::RefreshMissionTipComplete() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t used = GetMissionTipCount();
    for (int32_t i = 0; i < used; ++i) {
        KMissionTip* tip = m_vecMissionTip[i];
        SMissionRequireState state;
        // The query answers 0 on success, and the state is read only then. Without a player, or
        // after a failed query, the mission counts as not complete.
        const bool filled = player && player.QueryMissionCompleteByQuest(uint16_t(tip->GetMissionID()), nullptr,
                                                                           state) == 0;
        tip->m_bComplete = filled && state.nOverallState == 1 ? 1 : 0;
        // Cleared on each refresh, so that a tip whose mission is no longer complete does not keep
        // the mark from an earlier one.
        tip->m_bShowCompleteNpc = 0;
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLEMISSIONTIPSHOWCOMPLETENPC) && tip->m_bComplete)
            tip->AddCompleteMissionNpc();
    }
    K_GUARD_END(u"KOrvanFunctionDlg::RefreshMissionTipComplete")
}

// The tip of the changed mission takes the entry as it was passed in. The other used tips are
// asked for their own state, and those of their entries that share the key are refreshed, since
// one change can count for several missions.
void KOrvanFunctionDlg::AddMissionTipRequire(int32_t missionId, const SMissionRequireEntry& changed) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The group of ten entries a requirement kind is kept in.
    int32_t first = -1;
    switch (changed.nKind) {
        case 1: first = 0; break;
        case 0: first = 10; break;
        case 2: case 4: case 5: first = 20; break;
        case 6: case 7: case 8: case 9: case 10: case 11: first = 30; break;
        case 13: case 14: case 15: first = 50; break;
        case 30: first = 60; break;
        // A kind that is not listed, such as 12, leaves the group at -1, and then only the changed
        // mission's own tip is touched.
        default: break;
    }
    const int32_t used = GetMissionTipCount();
    for (int32_t i = 0; i < used; ++i) {
        KMissionTip* tip = m_vecMissionTip[i];
        if (tip->GetMissionID() == missionId) {
            tip->AddRequire(changed, 1);
            continue;
        }
        if (first < 0 || !player) continue;
        SMissionRequireState state;
        if (player.QueryMissionCompleteByQuest(uint16_t(tip->GetMissionID()), nullptr, state) != 0) continue;
        // Only the ten entries of the kind's group are compared: for kind 4 these are the entries
        // 20 to 29.
        for (int32_t e = first; e < first + 10; ++e)
            if (state.arrEntry[size_t(e)].nKey == changed.nKey) tip->AddRequire(state.arrEntry[size_t(e)], 0);
    }
    RefreshMissionTipComplete();
    K_GUARD_END(u"KOrvanFunctionDlg::AddMissionTipRequire")
}

void KOrvanFunctionDlg::SaveOpenedTipQuestID() {
    K_GUARD_BEGIN
    if (ListNewTips()) return;
    KConfigTokenBase* config = SGamePlaySettings::InterfaceSettings();
    if (!config) return;
    const KBasicString section(u"QUESTTIPSAVE");
    // Free tips are written too, with -1, so that a place emptied since the last save does not
    // keep its old mission id in the settings.
    for (int32_t i = 0; i < m_vecMissionTip.Count(); ++i) {
        KBasicString key, value;
        key.sprintf(u"QUESTTIPINDEX%dTIPOPENEDQUESTID", i);
        value.sprintf(u"%d", m_vecMissionTip[i]->GetMissionID());
        config->SetVarValue(section, key, value);
    }
    SGamePlaySettings::SaveInterfaceSettings();
    K_GUARD_END(u"KOrvanFunctionDlg::SaveOpenedTipQuestID")
}

// Tests all ids before the first move, so a list with an unknown id leaves the order untouched.
// Then each id is brought to its own index: tips 5, 7, 9 with the ids 9, 5 become 9, 5, 7, and
// tips that are not named follow behind.
int32_t KOrvanFunctionDlg::UpdateOpenedTipQuestID(const KVector<int32_t>& ids) {
    K_GUARD_BEGIN
    if (ListNewTips()) return 0;
    for (int32_t id : ids)
        if (!IsMissionTip(id)) return 0;
    for (int32_t j = 0; j < ids.Count(); ++j)
        for (int32_t k = 0; k < m_vecMissionTip.Count(); ++k)
            if (m_vecMissionTip[k]->GetMissionID() == ids[j]) MoveMissionTipIndexTo(k, j);
    return 1;
    K_GUARD_END(u"KOrvanFunctionDlg::UpdateOpenedTipQuestID")
}

// Sends the whole list in its order, with the free tips as well; their -1 becomes 65535 in 16
// bits. The free tips therefore count towards the limit too.
void KOrvanFunctionDlg::SendAllMissionTip() {
    K_GUARD_BEGIN
    if (!ListNewTips() || m_vecMissionTip.IsEmpty()) return;
    // The record holds 128 ids and the server takes at most 127: a longer
    // list is not sent at all.
    if (size_t(m_vecMissionTip.Count()) >= kListTipRecordIds) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KOrvanFunctionDlg::SendAllMissionTip: %d tips, at most 127 sent; none sent\n",
                                            m_vecMissionTip.Count());
        return;
    }
    std::vector<uint16_t> ids;
    for (KMissionTip* tip : m_vecMissionTip) ids.push_back(uint16_t(tip->GetMissionID()));
    KPlayerFace::C2SSetMissionTip(eMissionTipPacket_All, ids);
    K_GUARD_END(u"KOrvanFunctionDlg::SendAllMissionTip")
}

// A delay that is already running is not started again, so repeated calls do not push the sending
// further away.
void KOrvanFunctionDlg::EnableSendAllMissionTipTimer() {
    K_GUARD_BEGIN
    if (ListNewTips() && m_dSendAllTipsTimer <= 0.0) m_dSendAllTipsTimer = kSendAllTipsDelay;
    K_GUARD_END(u"KOrvanFunctionDlg::EnableSendAllMissionTipTimer")
}

// Returns the panel after showing it if it was hidden, or null while there is none.
KTotalMissionTipControlPanel* KOrvanFunctionDlg::ResetMissionTipPanel() {
    K_GUARD_BEGIN
    ++m_nMissionTipPanelResets;
    if (m_pMissionTipPanel && m_pMissionTipPanel->m_bHidden) m_pMissionTipPanel->ShowWindow(eShow_Display, 0);
    return m_pMissionTipPanel;
    K_GUARD_END(u"KOrvanFunctionDlg::ResetMissionTipPanel")
}

// Without a panel the bar's own position is the answer, so callers need no test.
KPoint KOrvanFunctionDlg::GetMissionTipPanelPos() const {
    return m_pMissionTipPanel ? KPoint{m_pMissionTipPanel->m_nX, m_pMissionTipPanel->m_nY} : KPoint{m_nX, m_nY};
}

int32_t KOrvanFunctionDlg::IsMissionTipPanelOpen() const {
    return m_pMissionTipPanel && !m_pMissionTipPanel->m_bClosed ? 1 : 0;
}
