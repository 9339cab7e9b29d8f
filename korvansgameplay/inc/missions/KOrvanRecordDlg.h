#pragma once
// KOrvanRecordDlg: the quest log (dialog kind 0x406), toggled by
// TOGGLE_MISSION. Up to four tabbed pages (normal, monster-collection,
// guild and random missions), each a KMissionTypePage; the give-up button
// asks for confirmation and the answer (function code 16) gives the
// mission up (56/2 action 2). Page 4 lists the offered random missions
// (56/34), accepts (56/32) and hands in (56/33) without an NPC.
//
// The player's mission code tells the window of every change through
// InsertMission, RemoveMission, UpdateMissionComplete and
// SetFailMissionInfo.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "missions/KMissionTypePage.h"
#include "ui/KDialogBase.h"
#include "ui/KPropertyPage.h"

class CMessageReader;
class KButtonBase;
class KCheckBox;

class KOrvanRecordDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanRecordDlg)
public:
    static const uint16_t kKind;  // eDialog_RecordDlg, defined in its source
    static constexpr int32_t kPages = 4;
    static constexpr uint16_t kGiveUpFunctionCode = 16;
    static constexpr uint32_t kChooseRewardMessage = 51602;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The back picture goes into the cached picture in white and fully
    // opaque, whatever the interface's alpha.
    uint8_t CacheBackPicAlpha() override { return 255; }
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;
    virtual void RenderDebugInfo(const KPoint& origin);
    // The debug lines by row (an empty text is an empty row): the mission
    // manager's key and the current mission, then, with its quest data, its
    // bonus state in the fixed and guild lists and its timer values.
    KVector<KBasicString> DebugRows();
    // Puts the mission on its page.
    virtual void InsertMission(uint32_t missionId, int32_t state, int32_t newlyAccepted, int32_t toTop);
    virtual void UpdateMissionComplete(uint32_t missionId, int32_t state, int32_t quiet, int32_t redraw);

    // The open quest log, or null.
    static KOrvanRecordDlg* Find();

    void RemoveMission(uint32_t missionId);
    void SetFailMissionInfo(uint32_t missionId);
    void UpdateMissionTip(uint32_t missionId, const KBasicString& name, int32_t toTop);
    void UpdateShowMissionTiplByClick(uint32_t missionId);
    // Hands the saved tip list to the function bar once the mission lists
    // are in; the list is emptied when the bar took it.
    void UpdateOpenedTipQuestID();
    // The payload of 56/34 after the header: count, two bytes, the ids.
    void UpdateRandomMissionPage(CMessageReader& message);
    void OpenMissionDetial(uint32_t missionId);
    void DisableGuildMissionPage();
    void RefreshTextBtnColor();
    KMissionListBox* GetMissionListBox();
    KMissionTypePage* GetSelectPage();
    // The page of a mission, or null.
    KMissionTypePage* GetUpdatePage(uint32_t missionId);
    void UpdateMissionDetailByClick(int32_t state, uint32_t missionId);

    void OnDropCallBack();
    void OnAcceptMission();
    void OnGiveupMission();
    void OnOpenHelpDlg();
    void OnSwitchPage(int32_t page);
    void RefreshSwitchBtnState();
    void RefreshBtnState();
    void SetPageButtonShow(int32_t page);
    // The saved tip list of Interface.ini (QUESTTIPSAVE), read once; at
    // most kMaxSavedTips keys are read.
    void LoadOpenedTipQuestID();
    static constexpr int32_t kMaxSavedTips = 127;

    KWindowBase* m_pLayoutChild0 = nullptr;
    KButtonBase* m_pDropBtn = nullptr;
    KWindowBase* m_pLayoutChild2 = nullptr;
    KWindowBase* m_pShowTipCaption = nullptr;
    KCheckBox* m_pShowTipCheck = nullptr;
    KButtonBase* m_pSwitchBtn[kPages] = {};
    KPropertyPageManager m_PageManager;
    KMissionTypePage* m_pMissionTypePage[kPages] = {};
    int32_t m_bShowMissionTip = 1;
    KVector<uint32_t> m_vecOpenedTipQuestID;
    KButtonBase* m_pHelpBtn = nullptr;
    KButtonBase* m_pAcceptBtn = nullptr;
    KButtonBase* m_pGiveupBtn = nullptr;
    int32_t m_bBackToNpcMenu = 0;
    int32_t m_bOpenRandomPage = 0;

private:
    static int SendRandomMission(uint8_t command, uint8_t choice, uint16_t missionId, uint32_t itemId);
    bool IsShown(int32_t page);
};
