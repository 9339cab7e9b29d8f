#pragma once
// KOrvanTutorialNPCTalkDlg: the NPC talk window of the tutorial layout
// (lessons 3 and 4). Its pages are filled from fixed string ids and the
// client's quest texts at the lesson's command; it passes no command on
// and sends nothing: the lesson moves on through its own script.
//
// Main thread only.
#include <cstdint>

#include "missions/KOrvanNPCTalkDlg.h"

class KOrvanTutorialNPCTalkDlg : public KOrvanNPCTalkDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialNPCTalkDlg)
public:
    static constexpr uint32_t kDescription = 17905;
    static constexpr uint32_t kTalkLines[3] = {17906, 17907, 17908};
    static constexpr uint16_t kQuest = 10001;
    static constexpr uint16_t kTalkCommand = 203;
    static constexpr uint16_t kOfferCommand = 201;
    static constexpr uint16_t kReadyCommand = 202;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // The lesson moves on through its own script: a chosen line does nothing.
    bool ActsOnContentLines() const override { return false; }

    static KOrvanTutorialNPCTalkDlg* FindTutorial();

    void UpdateTutorialData_Lesson3();
    void UpdateTutorialData_Lesson4_Accept();
    void UpdateTutorialData_Lesson4_Process();
    void UpdateTutorialData_Lesson4_Complete();

private:
    // The common start: the quest NPC's name as the title, the talk page
    // cleared, the description.
    void BeginPage();
    void AddTalkLine(int32_t index, uint32_t stringId);
    // The quest line in a state (0 offered, 2 ready); false when quest
    // 10001 has no text.
    bool AddQuestLine(int32_t state, uint16_t command);
    void EndPage();
};
