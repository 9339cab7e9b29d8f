// The mission area's answers to the HUD's mission tips
// (base/MissionTipHooks.h), set when the program loads.
#include "base/MissionTipHooks.h"
#include "missions/KMissionListBox.h"
#include "missions/KOrvanRecordDlg.h"
#include "ui/KWindowManager.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "ui/KWindowBase.h"

namespace {

// Stores a captureless lambda in each hook. This runs during static initialization, so a lambda
// looks for its manager or the log window when it is called and has an answer ready for when there
// is none.
void InstallMissionTipHooks() {
    SMissionTipHooks::s_pfnMissionAttrType = [](int32_t missionId) -> int32_t {
        const SMISSIONATTR* attr = nullptr;
        // attr is read only after a look-up that returned 0 and left it non-null; otherwise the
        // answer is -1.
        if (!CMissionManager::Exists() || CMissionManager::GetMissionAttrByID(missionId, attr) != 0 || !attr) return -1;
        return attr->nAcceptType;
    };
    SMissionTipHooks::s_pfnIsTimedMission = [](int32_t missionId) {
        const SMISSIONATTR* attr = nullptr;
        if (!CMissionManager::Exists() || CMissionManager::GetMissionAttrByID(missionId, attr) != 0 || !attr) return false;
        return (attr->nFlags & SMISSIONATTR::kFlagTimer) != 0;
    };
    SMissionTipHooks::s_pfnCompleteMissionNpc = [](int32_t missionId) -> int32_t {
        // The range is tested before the cast to 16 bits: 65537 would be cut to 1 and answer for
        // another mission.
        if (!CMissionManager::Exists() || missionId < 0 || missionId > 0xFFFF) return -1;
        const uint16_t npc = CMissionManager::Instance()->GetCompleteMissionNpcID(uint16_t(missionId));
        // NPC id 0 stands for none and goes out as -1.
        return npc == 0 ? -1 : int32_t(npc);
    };
    SMissionTipHooks::s_pfnIsRandomMission = [](int32_t missionId) {
        return CMissionManager::Exists() && CMissionManager::Instance()->IsRandomGroupMission(missionId) != 0;
    };
    SMissionTipHooks::s_pfnQuestName = [](int32_t missionId) {
        const SQuestMsgData* quest = nullptr;
        // A negative id is refused before the unsigned cast, which would turn -1 into 4294967295.
        if (missionId < 0 || !CMissionMsgManager::Exists() ||
            CMissionMsgManager::Instance()->GetQuestData(uint32_t(missionId), quest) != 0 || !quest)
            return KBasicString();
        return quest->strName;
    };
    SMissionTipHooks::s_pfnQuestLogOpenMission = [](int32_t missionId) {
        KOrvanRecordDlg* log = KOrvanRecordDlg::Find();
        if (!log || missionId < 0) return;
        // Shown on this mission already: only brought up again with key focus.
        KMissionListBox* list = log->IsHidden() ? nullptr : log->GetMissionListBox();
        // Stays null when the log is hidden, so a hidden log takes the full opening path below
        // even if the mission is still selected in it.
        const SMISSIONLISTBOXINFO* selected = list ? list->GetSelectLine() : nullptr;
        // Shown through the window manager, which brings up the layout that
        // holds the log when the current one does not.
        auto show = [] { KWindowManager::Instance()->ShowDialog(eShow_Show, KOrvanRecordDlg::kKind, 0); };
        if (selected && selected->dwMissionID == uint32_t(missionId)) {
            show();
            return;
        }
        log->OpenMissionDetial(uint32_t(missionId));
        show();
        log->OpenMissionDetial(uint32_t(missionId));
    };
    SMissionTipHooks::s_pfnQuestLogOpenRandomPage = [] {
        KOrvanRecordDlg* log = KOrvanRecordDlg::Find();
        if (!log) return false;
        // Sets the mark without showing the log; false tells the caller that there was no log to
        // mark.
        log->m_bOpenRandomPage = 1;
        return true;
    };
    SMissionTipHooks::s_pfnQuestLogRefreshCheckBoxes = [] {
        KOrvanRecordDlg* log = KOrvanRecordDlg::Find();
        if (!log) return;
        if (KMissionListBox* list = log->GetMissionListBox()) list->RefreshAllCheckBox();
    };
}

// The initializer is here for its side effect. The order of static initialization between source
// files is not fixed, so initializers elsewhere cannot count on the hooks being set.
const bool g_bMissionTipHooksSet = (InstallMissionTipHooks(), true);

}  // namespace
