#pragma once
// The NPC talk dialog (dialog 1024), least form: what the mission code asks
// of it. It registers itself in s_pTalkDlg while it exists and records the
// calls (the timer refreshes and the list of reportable missions); its
// drawing and talk pages come with the dialog.
#include <cstdint>
#include <vector>

class KOrvanNPCTalkDlg {
public:
    static constexpr int32_t kDialogKind = 1024;
    // The open dialog, or null.
    static KOrvanNPCTalkDlg* s_pTalkDlg;

    // Refreshes the timer text of a timed mission.
    void UpdateTimer(uint16_t missionId) { m_vecTimerUpdates.push_back(missionId); }
    // The missions the NPC may take reports of.
    void AddCompletedQuestID(uint16_t missionId);
    void DelCompletedQuestID(uint16_t missionId);

    std::vector<uint16_t> m_vecTimerUpdates;
    std::vector<uint16_t> m_vecCompletedQuest;
};
