#pragma once
// KOrvanAllocateDlg: the leader's allocation window (dialog kind 772): the
// team's or raid's loot waiting for the leader, one KSubAllocate row each
// (at most five). The allocate button opens a pop-up menu of the members
// (a sub-menu per raid team in a raid); the chosen member's id goes to the
// server. The window hides itself in every frame in which the main player
// leads neither a team nor a raid.
//
// Main thread only.
#include <cstdint>

#include "team/KOrvanBufferDlgBase.h"
#include "base/OrvansDialogKinds_Team_Allocate.h"

class KMenuItemData;

class KSubAllocate : public KSubItemBase {
    DECLARE_KRUNTIME_CLASS(KSubAllocate)
public:
    static constexpr int32_t kMemberCommand = 1;
    static constexpr int32_t kCloseCommand = 2;

    void class_PropertiesSetup() override {}
    void Destroy() override;
    // The row's children, the allocate button's click and the member menu.
    void InitWindow() override;
    // Event 6 (a menu item chosen): a member item sends decision 0 with the
    // member's id; an id of 0 is logged and ignored.
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Rebuilds the member menu and opens it at the allocate button's
    // top-right corner (a second click closes it).
    void OnBtnAlloc();
    // The member menu as the team or raid is now: false (logged, the menu
    // left empty) when the main player leads nothing or is in no team.
    bool UpdateMenuData();
    bool UpdateTeamMenuData();
    void UpdateRaidMenuData();

    KMenuItemData* m_pMenu = nullptr;
};

class KOrvanAllocateDlg : public KOrvanBufferDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanAllocateDlg)
public:
    static constexpr uint16_t kKind = eDialog_AllocateDlg;

    void class_PropertiesSetup() override {}
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    uint16_t GetDialogKind() override { return kKind; }
};
